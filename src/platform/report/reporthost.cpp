#include "platform/report/reporthost.h"

#include <sqlite3.h>
#include <kainjow/mustache.hpp>

#include <algorithm>
#include <climits>
#include <limits>
#include <cmath>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <memory>

#include <QAbstractTextDocumentLayout>
#include <QDataStream>
#include <QDate>
#include <QPainter>
#include <QBuffer>
#include <QGuiApplication>
#include <QScreen>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextFrame>
#include <QTextTable>
#include <QDir>
#include <QFileInfo>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QElapsedTimer>
#include <QApplication>
#include <QRegularExpression>
#include <QSet>
#include <QTextDocument>
#include <QThread>
#include "platform/core/protect.h"
#include "platform/core/wholefile.h"
#include "platform/core/settings.h"
#include "platform/core/values.h"
#include "platform/report/pdfmerge.h"
#include "platform/report/previewwindow.h"

namespace tds::report {

namespace mu = kainjow::mustache;

namespace {

std::string u8(const QString& s) { return s.toStdString(); }

// Page layout travels with the document as two properties.
constexpr const char* kPageSizeProp = "tdsPageSize";
constexpr const char* kOrientationProp = "tdsOrientation";
// Laid out into its pages when rendered (a paged layout's document).
constexpr const char* kPagedProp = "tdsPaged";
// The pages of a paged document that are its row's (see documentOf): the
// first, and the one after its last.
constexpr const char* kFirstPageProp = "tdsFirstPage";
constexpr const char* kEndPageProp = "tdsEndPage";
// Where the page number stands from the page's right and bottom edges.
constexpr const char* kNumberMarginProp = "tdsNumberMargin";

bool isNumber(const db::Value& v) {
    return v.type() == db::Value::Type::Integer || v.type() == db::Value::Type::Real;
}

// The query text with its marks replaced and its parameters in order.
struct BoundQuery {
    QString sql;
    db::Params params;
    bool usesSelection = false;
};

// The enclosing row of a nested query: its field names and values.
struct ParentRow {
    const QStringList* names = nullptr;
    const std::vector<db::Value>* values = nullptr;
};

BoundQuery bindQuery(const ReportQuery& q, const ReportTemplate& t, const SqlCondition& sel,
                     const QMap<QString, db::Value>& formulas, const ParentRow& parent = {}) {
    BoundQuery out;
    const QString& s = q.sql;
    qsizetype i = 0;
    while (i < s.size()) {
        const QChar c = s[i];
        if (c == u'\'' || c == u'"') {   // literal texts of the layout pass untouched
            const qsizetype close = s.indexOf(c, i + 1);
            const qsizetype stop = close < 0 ? s.size() : close + 1;
            out.sql += s.mid(i, stop - i);
            i = stop;
            continue;
        }
        if (c == u'}' )
            throw ReportError(QStringLiteral("The query \"%1\" of the report layout %2 has a stray '}'.").arg(q.name, t.path));
        if (c != u'{') { out.sql += c; ++i; continue; }
        const qsizetype close = s.indexOf(u'}', i);
        if (close < 0)
            throw ReportError(QStringLiteral("The query \"%1\" of the report layout %2 has a '{' without '}'.").arg(q.name, t.path));
        const QString mark = s.mid(i + 1, close - i - 1).trimmed();
        i = close + 1;
        if (mark.compare(u"where", Qt::CaseInsensitive) == 0 || mark.compare(u"and", Qt::CaseInsensitive) == 0) {
            out.usesSelection = true;
            if (!sel.isEmpty()) {
                out.sql += (mark.compare(u"where", Qt::CaseInsensitive) == 0 ? QStringLiteral(" WHERE (") : QStringLiteral(" AND ("))
                           + sel.sql + QStringLiteral(") ");
                out.params.insert(out.params.end(), sel.params.begin(), sel.params.end());
            }
        } else if (mark.startsWith(QStringLiteral("@?")) && mark.size() > 2) {
            // A formula field some requests give and others do not: NULL
            // when absent.
            auto it = formulas.constFind(mark.mid(2));
            out.sql += u'?';
            out.params.push_back(it == formulas.constEnd() ? db::Value() : it.value());
        } else if (mark.startsWith(u'@') && mark.size() > 1) {
            const QString name = mark.mid(1);
            auto it = formulas.constFind(name);
            if (it == formulas.constEnd())
                throw ReportError(QStringLiteral("The report layout %1 needs the formula field %2, which the request does not give.")
                                      .arg(t.path, name));
            out.sql += u'?';
            out.params.push_back(it.value());
        } else if (mark.startsWith(u'.') && mark.size() > 1) {
            const QString field = mark.mid(1);
            const qsizetype at = parent.names ? parent.names->indexOf(field, 0) : -1;
            qsizetype found = at;
            if (found < 0 && parent.names)
                for (qsizetype k = 0; k < parent.names->size(); ++k)
                    if (parent.names->at(k).compare(field, Qt::CaseInsensitive) == 0) { found = k; break; }
            if (found < 0)
                throw ReportError(QStringLiteral("The query \"%1\" of the report layout %2 names {.%3}, which its enclosing "
                                                 "query \"%4\" does not give.")
                                      .arg(q.name, t.path, field, q.parent));
            out.sql += u'?';
            out.params.push_back(parent.values->at(size_t(found)));
        } else {
            throw ReportError(QStringLiteral("The query \"%1\" of the report layout %2 has the unknown mark {%3}.")
                                  .arg(q.name, t.path, mark));
        }
    }
    return out;
}

// Layout queries only read: one SELECT statement, nothing after it.
void checkReadOnly(db::Connection& conn, const QString& sql, const QString& name, const QString& path) {
    const QString head = sql.trimmed().section(QRegularExpression(QStringLiteral("\\s")), 0, 0).toUpper();
    bool ok = head == u"SELECT" || head == u"WITH";
    if (ok && conn.handle()) {
        const QByteArray q = sql.toUtf8();
        sqlite3_stmt* st = nullptr;
        const char* tail = nullptr;
        if (sqlite3_prepare_v2(conn.handle(), q.constData(), int(q.size()), &st, &tail) == SQLITE_OK && st) {
            ok = sqlite3_stmt_readonly(st) != 0;
            while (tail && *tail && (QChar::fromLatin1(*tail).isSpace() || *tail == ';')) ++tail;
            if (tail && *tail) ok = false;
        }
        // A statement that does not prepare is reported by the query itself.
        sqlite3_finalize(st);
    }
    if (!ok)
        throw ReportError(QStringLiteral("The query \"%1\" of the report layout %2 is not a single SELECT statement.").arg(name, path));
}

void checkFields(db::Connection& conn, const SqlCondition& sel, const QString& title) {
    for (const FieldRef& f : sel.fields) {
        bool known = conn.hasTable(f.table);
        if (known) known = conn.columnNames(f.table).contains(f.field, Qt::CaseInsensitive);
        if (!known)
            throw ReportError(QStringLiteral("The selection formula of the report \"%1\" names {%2.%3}, which is not a field of the database.")
                                  .arg(title, f.table, f.field));
    }
}

// The rows of a recordset for the template, its count and totals set in
// `ctx` first; `nested` adds a row's own lists (its nested queries) to it.
// `each`, when given, takes each row as it is made instead of the list
// (which comes back empty).
// The count and the totals of a query's rows, added up row by row.
class ColumnTotals {
public:
    explicit ColumnTotals(qsizetype columns)
        : totals_(size_t(columns)), numeric_(size_t(columns), true), seen_(size_t(columns), false) {}
    void add(const std::vector<db::Value>& row) {
        for (size_t i = 0; i < totals_.size() && i < row.size(); ++i) {
            const db::Value& v = row[i];
            if (isNumber(v)) {
                totals_[i] += v.toDecimal();
                seen_[i] = true;
            } else if (!v.isNull()) {
                numeric_[i] = false;
            }
        }
        ++count_;
    }
    int count() const { return count_; }
    // NAME_count and NAME_total set in `ctx`.
    void set(const QStringList& names, const QString& name, mu::data& ctx) const {
        mu::data total{mu::data::type::object};
        for (int i = 0; i < names.size() && size_t(i) < totals_.size(); ++i)
            if (numeric_[size_t(i)] && seen_[size_t(i)]) total.set(u8(names[i]), u8(values::formatAmount(totals_[size_t(i)])));
        ctx.set(u8(name + QStringLiteral("_count")), std::to_string(count_));
        ctx.set(u8(name + QStringLiteral("_total")), total);
    }

private:
    std::vector<Decimal> totals_;
    std::vector<bool> numeric_, seen_;
    int count_ = 0;
};

void setCountAndTotals(const db::Recordset& rs, const QString& name, mu::data& ctx) {
    ColumnTotals totals(rs.fieldNames().size());
    for (const auto& row : rs.rows()) totals.add(row);
    totals.set(rs.fieldNames(), name, ctx);
}

// Row `n` (from 1) of `count` for the template.
mu::data rowOf(const QStringList& names, const std::vector<db::Value>& row, int n, int count) {
    mu::data r{mu::data::type::object};
    mu::data amount{mu::data::type::object};
    mu::data dmy{mu::data::type::object};
    for (int i = 0; i < names.size(); ++i) {
        const db::Value& v = row[size_t(i)];
        const std::string key = u8(names[i]);
        // NULL prints nothing and is false in a section, so a layout can
        // print a block for the rows that have a value:
        // {{#Collected}}...{{/Collected}}.
        r.set(key, v.isNull() ? mu::data(false) : mu::data(u8(v.toText())));
        amount.set(key, isNumber(v) ? u8(values::formatAmount(v.toDecimal())) : std::string());
        dmy.set(key, v.type() == db::Value::Type::Text ? u8(values::isoToDmy(v.toText())) : std::string());
    }
    r.set("_amount", amount);
    r.set("_dmy", dmy);
    r.set("_n", std::to_string(n));
    // For page breaks between groups: {{^_first}}...{{/_first}}.
    r.set("_first", mu::data(n == 1 ? mu::data::type::bool_true : mu::data::type::bool_false));
    r.set("_last", mu::data(n == count ? mu::data::type::bool_true : mu::data::type::bool_false));
    return r;
}

mu::data rowsData(const db::Recordset& rs, const QString& name, mu::data& ctx,
                  const std::function<void(mu::data& row, const std::vector<db::Value>& values)>& nested = {},
                  const std::function<void(mu::data& row)>& each = {}) {
    mu::data list{mu::data::type::list};
    const QStringList& names = rs.fieldNames();
    setCountAndTotals(rs, name, ctx);
    int n = 0;
    for (const auto& row : rs.rows()) {
        mu::data r = rowOf(names, row, ++n, rs.recordCount());
        if (nested) nested(r, row);
        if (each) each(r);
        else list.push_back(r);
    }
    return list;
}

// How often a thread waiting for the workers asks whether the work is
// cancelled (where the window that asked repaints).
constexpr std::chrono::milliseconds kHeartbeat{40};

void throwIfCancelled(const std::function<bool()>& cancelled) {
    if (cancelled && cancelled()) throw ReportCancelled();
}

// While the calling thread waits: asks `cancelled` (where the window that
// asked repaints), or else, on the windows' thread, repaints them itself
// (keys and clicks wait; the progress is told once a document, as before).
void heartbeat(const std::function<bool()>& cancelled) {
    if (cancelled) {
        throwIfCancelled(cancelled);
        return;
    }
    const QCoreApplication* app = QCoreApplication::instance();
    if (app && QThread::currentThread() == app->thread())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// The windows' turn while the calling thread fills a paged report's parts
// ahead of the workers: a heartbeat every 20 ms at most. The filling runs
// hundreds of parts ahead while the first documents are laid out (seconds
// of a report of thousands), and the window paints all the while.
class FillPace {
public:
    explicit FillPace(const std::function<bool()>& cancelled) : cancelled_(cancelled) { since_.start(); }
    void beat() {
        if (since_.elapsed() < 20) return;
        since_.restart();
        heartbeat(cancelled_);
    }

private:
    const std::function<bool()>& cancelled_;
    QElapsedTimer since_;
};

// The paged query of a long report (thousands of certificates grouped out
// of a work table of a hundred thousand rows), and a long table's query
// while it sorts its rows before the first, is one long call: while it
// runs, SQLite calls back every few thousand of its steps and the windows
// get their turn every 20 ms through `cancelled`, as between the documents;
// a Cancel pressed meanwhile stops the query. Only where a long report's
// progress is shown (`cancelled` given), on the windows' thread.
class PaintWhileReading {
public:
    PaintWhileReading(sqlite3* h, const std::function<bool()>& cancelled) : cancelled_(cancelled) {
        const QCoreApplication* app = QCoreApplication::instance();
        if (!cancelled || !h || !app || QThread::currentThread() != app->thread()) return;
        h_ = h;
        since_.start();
        sqlite3_progress_handler(h_, 1000, &PaintWhileReading::step, this);
    }
    ~PaintWhileReading() {
        if (h_) sqlite3_progress_handler(h_, 0, nullptr, nullptr);
    }
    PaintWhileReading(const PaintWhileReading&) = delete;
    PaintWhileReading& operator=(const PaintWhileReading&) = delete;
    bool stopped() const { return stopped_; }

private:
    static int step(void* self) {
        auto* s = static_cast<PaintWhileReading*>(self);
        if (s->since_.elapsed() < 20) return 0;
        s->since_.restart();
        if (s->cancelled_()) s->stopped_ = true;
        return s->stopped_ ? 1 : 0;
    }
    const std::function<bool()>& cancelled_;
    sqlite3* h_ = nullptr;
    QElapsedTimer since_;
    bool stopped_ = false;
};

// Runs `work`, one long call that touches no window (the PDF file's last
// table and its flush to the disk), on a thread of its own while the
// windows' thread repaints as it does while it waits for the workers. A
// Cancel pressed meanwhile comes too late and is not taken; a failure of
// `work` is thrown here.
void whileRepainting(const std::function<void()>& work, const std::function<bool()>& cancelled) {
    const QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread()) {
        work();
        return;
    }
    std::exception_ptr failed;
    std::mutex m;
    std::condition_variable ended;
    bool done = false;
    std::thread aside([&] {
        try {
            work();
        } catch (...) {
            failed = std::current_exception();
        }
        {
            const std::lock_guard<std::mutex> lock(m);
            done = true;
        }
        ended.notify_all();
    });
    {
        std::unique_lock<std::mutex> lock(m);
        while (!ended.wait_for(lock, kHeartbeat, [&] { return done; })) {
            lock.unlock();
            if (cancelled) (void)cancelled();
            else QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            lock.lock();
        }
    }
    aside.join();
    if (failed) std::rethrow_exception(failed);
}

// A query of so many rows or more is not made into a list for the
// template: its section is filled in row by row as the template reaches
// it, each row's values made, filled in and let go (a statement's hundred
// thousand rows held as the template's values took gigabytes).
constexpr int kStreamedRows = 500;

// The section of `rs` (as rowsData makes its rows) for a template that
// places it as {{#NAME}}...{{/NAME}}: count and totals set in `ctx` first,
// the section's text filled in for each row in turn over the context it
// stands in (the row on top of `ctx`).
// Every so many rows `cancelled` is asked (the window that asked repaints).
mu::data streamedRows(std::shared_ptr<const db::Recordset> rs, const QString& name, mu::data& ctx,
                      const std::function<void(mu::data& row, const std::vector<db::Value>& values)>& nested,
                      const std::function<bool()>& cancelled) {
    setCountAndTotals(*rs, name, ctx);
    const mu::data* outer = &ctx;
    return mu::data(mu::lambda2([rs, name, outer, nested, cancelled](const std::string& text, const mu::renderer&) {
        mu::mustache section(text);
        if (!section.is_valid())
            throw ReportError(QStringLiteral("The section %1 of a report layout cannot be read: %2")
                                  .arg(name, QString::fromStdString(section.error_message())));
        std::string out;
        mu::data unused{mu::data::type::object};
        int filled = 0;
        try {
            rowsData(*rs, name, unused, nested, [&](mu::data& row) {
                if (++filled % 256 == 0) throwIfCancelled(cancelled);
                mu::context<std::string> c(outer);
                c.push(&row);
                out += section.render(c);
                if (!section.error_message().empty())
                    throw ReportError(QStringLiteral("The section %1 of a report layout cannot be filled in: %2")
                                          .arg(name, QString::fromStdString(section.error_message())));
            });
        } catch (const db::DbError& e) {
            throw ReportError(QStringLiteral("The report's rows of %1 cannot be read: %2").arg(name, e.message()));
        }
        return out;
    }));
}

QPageLayout layoutOf(const QTextDocument& doc) {
    const QVariant size = doc.property(kPageSizeProp);
    const QVariant orient = doc.property(kOrientationProp);
    const QPageSize ps(size.isValid() ? QPageSize::PageSizeId(size.toInt()) : QPageSize::A4);
    const auto o = orient.isValid() ? QPageLayout::Orientation(orient.toInt()) : QPageLayout::Portrait;
    return QPageLayout(ps, o, QMarginsF(12, 12, 12, 12), QPageLayout::Millimeter);
}

// The resolution the documents are laid out at: the PDF writer's, so that
// text is measured and wrapped as finely as it is printed (the screen's
// coarser measures squeeze narrow columns).
constexpr qreal kLayoutDpi = 300;
qreal layoutDpi() { return kLayoutDpi; }
// A PDF writer that is never painted on: text is measured as the PDF and
// the printers draw it (unhinted), so it wraps where it is printed. The
// calling thread's is `layoutDevice()`; each worker laying out documents
// has one of its own.
struct LayoutDevice {
    QBuffer buffer;
    QPdfWriter writer{&buffer};
    LayoutDevice() { writer.setResolution(int(kLayoutDpi)); }
};
QPaintDevice* layoutDevice() {
    static LayoutDevice device;
    return &device.writer;
}

// The pages of the document: the layout's printable area, in the
// document's own units, whole dots as the PDF writer (and so
// QTextDocument::print, which laid out the one document) measures it.
QSizeF pageSizeOf(const QPageLayout& layout) { return QSizeF(layout.paintRectPixels(int(layoutDpi())).size()); }

// Frame margins are given at the screen's resolution; the layout scales
// them to its device.
qreal screenDpi() {
    if (QCoreApplication::testAttribute(Qt::AA_Use96Dpi)) return 96;
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? qRound(s->logicalDotsPerInchY()) : 100;
}

// The inner margins of a paged document's pages, read on the GUI thread:
// the frame's at the screen's resolution (the layout scales it to its
// device) and the same in the document's units, where the page number
// stands. QTextDocument::print gave the one document these.
struct PageFrame {
    qreal margin = 0;
    qreal numberMargin = 0;
    qreal screenDpi = 96;   // the resolution the HTML's lengths are given at
};
PageFrame pageFrame() {
    const qreal dpi = screenDpi();
    const qreal margin = int(2 / 2.54 * dpi);
    return {margin, margin * layoutDpi() / dpi, dpi};
}

void setInnerMargins(QTextDocument& doc, qreal m) {
    QTextFrameFormat fmt = doc.rootFrame()->frameFormat();
    fmt.setLeftMargin(m);
    fmt.setRightMargin(m);
    fmt.setTopMargin(m);
    fmt.setBottomMargin(m);
    doc.rootFrame()->setFrameFormat(fmt);
}

} // namespace

std::vector<const QTextDocument*> pointers(const Documents& docs) {
    std::vector<const QTextDocument*> out;
    for (const auto& d : docs) out.push_back(d.get());
    return out;
}

void printDocument(const QTextDocument& doc, QPagedPaintDevice& device) { printDocuments({&doc}, device); }

namespace {
// A picture at the documents' own resolution: the layout draws into it as
// it would onto the PDF writer it was measured for.
class LayoutPicture : public QPicture {
protected:
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return int(layoutDpi());
        default: return QPicture::metric(m);
        }
    }
};
} // namespace

namespace {

// The pages of a paged document that print: its row's (documentOf).
struct PageSpan {
    int first = 0, end = 0;
};
PageSpan printedSpan(const QTextDocument& doc) {
    const QVariant first = doc.property(kFirstPageProp), end = doc.property(kEndPageProp);
    return {first.isValid() ? first.toInt() : 0, end.isValid() ? end.toInt() : doc.pageCount()};
}

// Page `i` of a paged document, in the document's units.
void drawPage(QPainter& p, const QTextDocument& doc, int i) {
    const QSizeF page = doc.pageSize();
    const QRectF view(0, i * page.height(), page.width(), page.height());
    p.save();
    p.translate(0, -view.top());
    p.setClipRect(view);
    QAbstractTextDocumentLayout::PaintContext ctx;
    ctx.clip = view;
    ctx.palette.setColor(QPalette::Text, Qt::black);
    doc.documentLayout()->draw(&p, ctx);
    p.restore();
}

// The running page number at the foot of a page of `size` (the painter
// in the document's units), in the document's font, where
// QTextDocument::print put it: measured at the documents' resolution, on
// whole dots, `margin` in from the right and bottom edges.
void drawPageNumber(QPainter& p, const QSizeF& size, const QFont& font, qreal margin, int number) {
    const QString text = QString::number(number);
    const LayoutPicture dots;
    const QFontMetrics fm(font, &dots);
    QFont shown = font;   // drawn as large as on a device of the documents' resolution
    shown.setPointSizeF(font.pointSizeF() * layoutDpi() / p.device()->logicalDpiY());
    p.setFont(shown);
    p.setPen(Qt::black);
    p.drawText(QPointF(qRound(size.width() - margin - fm.horizontalAdvance(text)),
                       qRound(size.height() - margin + fm.ascent() + 5 * layoutDpi() / 72.0)),
               text);
}

// The scale from a document's page to the device's.
qreal scaleTo(const QPaintDevice& device, const QSizeF& page) {
    return std::min(qreal(device.width()) / page.width(), qreal(device.height()) / page.height());
}

} // namespace

std::vector<PaintedPage> paintPages(const QTextDocument& doc) {
    const PageSpan span = printedSpan(doc);
    std::vector<PaintedPage> pages;
    for (int i = span.first; i < span.end; ++i) {
        PaintedPage out;
        out.size = doc.pageSize();
        out.numberFont = doc.defaultFont();
        out.numberMargin = doc.property(kNumberMarginProp).toReal();
        LayoutPicture picture;
        {
            QPainter p(&picture);
            drawPage(p, doc, i);
        }
        out.picture = picture;
        pages.push_back(std::move(out));
    }
    return pages;
}

int printedPageCount(const QTextDocument& doc) {
    const PageSpan span = printedSpan(doc);
    return span.end - span.first;
}

namespace {

// Replays painted pages onto a device one after the other, scaled to it,
// each with its running page number at the foot.
class PagePrinter {
public:
    explicit PagePrinter(QPagedPaintDevice& device) : device_(device), p_(&device) {
        if (!p_.isActive()) throw ReportError(QStringLiteral("The report cannot be printed: the printer did not start."));
    }
    void print(const PaintedPage& page) {
        if (printed_++ > 0 && !device_.newPage()) throw ReportError(QStringLiteral("The report cannot be printed: no new page."));
        const qreal scale = scaleTo(device_, page.size);
        p_.save();
        p_.scale(scale, scale);
        p_.save();
        // A picture plays itself scaled from its resolution to the device's;
        // its units are the document's already.
        QPicture picture = page.picture;   // play reads through the picture's own buffer
        p_.scale(qreal(picture.logicalDpiX()) / device_.logicalDpiX(), qreal(picture.logicalDpiY()) / device_.logicalDpiY());
        picture.play(&p_);
        p_.restore();
        drawPageNumber(p_, page.size, page.numberFont, page.numberMargin, printed_);
        p_.restore();
    }
    void print(const std::vector<PaintedPage>& pages) {
        for (const PaintedPage& page : pages) print(page);
    }
    // A document's pages: drawn straight onto a device of the documents'
    // resolution (a PDF file: fonts resolve as they were measured), else
    // painted at that resolution and replayed scaled.
    void print(const QTextDocument& doc) {
        if (device_.logicalDpiY() != int(layoutDpi())) {
            print(paintPages(doc));
            return;
        }
        const qreal scale = scaleTo(device_, doc.pageSize());
        const PageSpan span = printedSpan(doc);
        for (int i = span.first; i < span.end; ++i) {
            if (printed_++ > 0 && !device_.newPage()) throw ReportError(QStringLiteral("The report cannot be printed: no new page."));
            p_.save();
            p_.scale(scale, scale);
            drawPage(p_, doc, i);
            drawPageNumber(p_, doc.pageSize(), doc.defaultFont(), doc.property(kNumberMarginProp).toReal(), printed_);
            p_.restore();
        }
    }

private:
    QPagedPaintDevice& device_;
    QPainter p_;
    int printed_ = 0;
};

} // namespace

void printDocuments(const std::vector<const QTextDocument*>& docs, QPagedPaintDevice& device) {
    PagePrinter printer(device);
    for (const QTextDocument* d : docs) printer.print(*d);
}


void ReportRequest::setFormula(const QString& assignment) {
    // A name may begin with a digit: the statement prints flag sections
    // with formulas such as "194E=1".
    static const QRegularExpression re(QStringLiteral("^\\s*([A-Za-z0-9_-]*[A-Za-z0-9_])\\s*=\\s*(.*?)\\s*$"),
                                       QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = re.match(assignment);
    auto bad = [&]() {
        return ReportError(QStringLiteral("The formula field \"%1\" is not of the form name = value.").arg(assignment));
    };
    if (!m.hasMatch()) throw bad();
    const QString name = m.captured(1);
    const QString v = m.captured(2);
    if (v.size() >= 2 && (v.front() == u'\'' || v.front() == u'"') && v.back() == v.front()) {
        const QChar q = v.front();
        const QString inner = v.mid(1, v.size() - 2);
        // A lone quote inside means the text was not written for a formula.
        QString out;
        for (qsizetype i = 0; i < inner.size(); ++i) {
            if (inner[i] == q) {
                if (i + 1 < inner.size() && inner[i + 1] == q) { out += q; ++i; continue; }
                throw bad();
            }
            out += inner[i];
        }
        setFormula(name, db::Value(out));
        return;
    }
    if (v.compare(u"true", Qt::CaseInsensitive) == 0) { setFormula(name, db::Value(QStringLiteral("True"))); return; }
    if (v.compare(u"false", Qt::CaseInsensitive) == 0) { setFormula(name, db::Value(QStringLiteral("False"))); return; }
    bool ok = false;
    const qlonglong i = v.toLongLong(&ok);
    if (ok) { setFormula(name, db::Value(i)); return; }
    if (auto d = Decimal::parse(v)) { setFormula(name, db::Value(*d)); return; }
    throw bad();
}

ReportHost::ReportHost(db::Connection& conn, const QString& programDir)
    : conn_(conn),
      reportDir_(QDir::cleanPath((programDir.isEmpty() ? settings::programDir() : programDir) + QStringLiteral("/Report"))) {}

QString ReportHost::layoutPath(const QString& reportFile) const {
    QString p = reportFile.trimmed();
    const bool windowsRelative = p.startsWith(u'\\');
    p.replace(u'\\', u'/');
    const QString programDir = QFileInfo(reportDir_).path();
    if (windowsRelative || QDir::isRelativePath(p)) {
        while (p.startsWith(u'/')) p.remove(0, 1);
        p = programDir + u'/' + p;
    }
    p = QDir::cleanPath(p);
    QFileInfo fi(p);
    const QString suffix = fi.suffix();
    if (suffix.compare(u"html", Qt::CaseInsensitive) != 0) {
        p = fi.path() + u'/' + (suffix.isEmpty() ? fi.fileName() : fi.completeBaseName()) + QStringLiteral(".html");
        fi.setFile(p);
    }
    auto inside = [](const QString& file, const QString& dir) {
        return file.startsWith(dir + u'/', Qt::CaseSensitive);
    };
    if (!inside(p, reportDir_))
        throw ReportError(QStringLiteral("The report file %1 is not in the program's Report folder.").arg(reportFile));
    if (!fi.isFile()) throw ReportError(QStringLiteral("The report layout %1 is missing.").arg(p));
    // A link out of the folder does not count as inside it.
    const QString canonDir = QFileInfo(reportDir_).canonicalFilePath();
    if (!inside(fi.canonicalFilePath(), canonDir))
        throw ReportError(QStringLiteral("The report file %1 is not in the program's Report folder.").arg(reportFile));
    return p;
}

ReportTemplate ReportHost::loadLayout(const QString& reportFile) const {
    ReportTemplate t = loadTemplate(layoutPath(reportFile));
    requireMarkup(t);
    if (!t.layoutOf.isEmpty()) {
        // A report file is checked as a request's is; a bare name is of the
        // same folder.
        const QString file = t.layoutOf.startsWith(u'\\')
                                 ? layoutPath(t.layoutOf)
                                 : QFileInfo(t.path).path() + u'/' + t.layoutOf + QStringLiteral(".html");
        const ReportTemplate from = t;
        t = loadTemplate(file);
        requireMarkup(t);
        if (!t.layoutOf.isEmpty())
            throw ReportError(QStringLiteral("The report layout %1 prints as %2, which prints as another layout in turn.")
                                  .arg(from.path, file));
        if (!from.font.isEmpty()) {
            if (t.font.isEmpty())
                throw ReportError(QStringLiteral("The report layout %1 prints %2 in the font %3, but %2 takes no font.")
                                      .arg(from.path, file, from.font));
            t.font = from.font;
        }
    }
    // Shared blocks ({{>parts/NAME}}) come from Report/parts/NAME.html; a
    // part brings the queries of its own header, and may use other parts.
    static const QRegularExpression partRe(QStringLiteral("\\{\\{\\s*>\\s*([^}\\s]*)\\s*\\}\\}"));
    static const QRegularExpression nameRe(QStringLiteral("^parts/[A-Za-z0-9_]+$"));
    QStringList pending;
    auto collect = [&](const QString& body, const QString& from) {
        for (auto it = partRe.globalMatch(body); it.hasNext();) {
            const QString name = it.next().captured(1);
            if (!nameRe.match(name).hasMatch())
                throw ReportError(QStringLiteral("The report layout %1 names the part \"%2\"; a part is named parts/NAME "
                                                 "(letters, digits and _).").arg(from, name));
            if (!t.parts.contains(name) && !pending.contains(name)) pending << name;
        }
    };
    collect(t.body, t.path);
    while (!pending.isEmpty()) {
        const QString name = pending.takeFirst();
        const QString file = reportDir_ + u'/' + name + QStringLiteral(".html");
        if (!QFileInfo(file).isFile())
            throw ReportError(QStringLiteral("The report layout %1 uses the part %2, which is missing.").arg(t.path, file));
        QSet<QString> declared;
        for (const ReportQuery& q : t.queries) declared.insert(q.name);
        const ReportTemplate part = loadTemplate(file, declared);
        for (const ReportQuery& q : part.queries) {
            auto same = std::find_if(t.queries.begin(), t.queries.end(), [&](const ReportQuery& o) { return o.name == q.name; });
            if (same == t.queries.end()) {
                t.queries.push_back(q);
            } else if (same->sql != q.sql || same->parent != q.parent) {
                throw ReportError(QStringLiteral("The report layout %1 and its part %2 declare the query \"%3\" differently.")
                                      .arg(t.path, file, q.name));
            }
        }
        t.parts.insert(name, part.bodyWithoutHeader());
        collect(t.parts.value(name), file);
    }
    checkPagedQuery(t);
    // A font with no place to go would print the layout in its old look.
    static const QRegularExpression fontRe(QStringLiteral("\\{\\{\\s*font\\s*\\}\\}"));
    if (!t.font.isEmpty() && !t.bodyWithoutHeader().contains(fontRe)
        && std::none_of(t.parts.cbegin(), t.parts.cend(), [&](const QString& part) { return part.contains(fontRe); }))
        throw ReportError(QStringLiteral("The report layout %1 names the font %2 but places no {{font}}.").arg(t.path, t.font));
    return t;
}

QString ReportHost::renderHtml(const ReportRequest& request) const {
    return fill(loadLayout(request.reportFile), request);
}

// The rows of a long query filled in, one text a row, kept compressed a
// block of rows at a time: a statement's hundred thousand rows take a few
// megabytes, and a piece of them is read back as it is laid out (from any
// thread).
class RowStore {
public:
    void add(std::string&& text) {
        if (oneRowEach_) oneRowEach_ = holdsOneRow(text);
        open_ += text;
        openEnds_.push_back(int(open_.size()));
        if (int(openEnds_.size()) == kPerBlock) finish();
        ++count_;
    }
    // The last block compressed.
    void finish() {
        if (openEnds_.empty()) return;
        blocks_.push_back({qCompress(reinterpret_cast<const uchar*>(open_.data()), qsizetype(open_.size())), std::move(openEnds_)});
        open_.clear();
        openEnds_.clear();
    }
    int size() const { return count_; }
    // Each text is one table row (<tr>...</tr>) and nothing else.
    bool oneRowEach() const { return oneRowEach_; }
    // The texts of rows [a, b) one after the other.
    QString text(int a, int b) const {
        QByteArray out;
        for (int k = a / kPerBlock; k < int(blocks_.size()) && k * kPerBlock < b; ++k) {
            const Block& block = blocks_[size_t(k)];
            const QByteArray all = qUncompress(block.packed);
            const int first = std::max(a - k * kPerBlock, 0), end = std::min(b - k * kPerBlock, int(block.ends.size()));
            const int from = first == 0 ? 0 : block.ends[size_t(first - 1)];
            if (end > first) out += all.mid(from, block.ends[size_t(end - 1)] - from);
        }
        return QString::fromUtf8(out);
    }

private:
    static bool holdsOneRow(const std::string& text) {
        std::string low(text.size(), ' ');
        std::transform(text.begin(), text.end(), low.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        const size_t first = low.find_first_not_of(" \t\r\n");
        if (first == std::string::npos || low.compare(first, 3, "<tr") != 0) return false;
        int rows = 0;
        for (size_t at = low.find("<tr"); at != std::string::npos; at = low.find("<tr", at + 1)) {
            const char next = at + 3 < low.size() ? low[at + 3] : '>';
            if (next == '>' || std::isspace(static_cast<unsigned char>(next))) ++rows;
        }
        return rows == 1 && low.find("<table") == std::string::npos && low.find("</table") == std::string::npos &&
               low.find("<thead") == std::string::npos && low.find("<body") == std::string::npos;
    }
    struct Block {
        QByteArray packed;
        std::vector<int> ends;   // each row's end in the block's text
    };
    static constexpr int kPerBlock = 128;
    std::vector<Block> blocks_;
    std::string open_;
    std::vector<int> openEnds_;
    int count_ = 0;
    bool oneRowEach_ = true;
};

namespace {
// Where the rows of a RowStore stand in the part filled without them.
const QString& streamedRowsMark() {
    static const QString mark = QStringLiteral("<!--tds streamed rows-->");
    return mark;
}
} // namespace

void ReportHost::fillEach(const ReportTemplate& t, const ReportRequest& request, bool split, const PartCount& count,
                          const PartSink& part, RowStore* streamed) const {
    SqlCondition sel = translateSelection(request.selectionFormula);

    mu::data ctx{mu::data::type::object};
    ctx.set("title", u8(request.title));
    ctx.set("today", u8(values::formatDmy(QDate::currentDate())));
    mu::data formula{mu::data::type::object};
    for (auto it = request.formulas.cbegin(); it != request.formulas.cend(); ++it) {
        const QString text = it.value().toText();
        // True and False are the report language's truth values: a section
        // such as {{#formula.AQ1}} prints for True only.
        if (text == u"True" || text == u"False") formula.set(u8(it.key()), mu::data(text == u"True"));
        else formula.set(u8(it.key()), u8(text));
    }
    ctx.set("formula", formula);
    if (!t.font.isEmpty()) ctx.set("font", u8(t.font));
    for (auto it = t.parts.cbegin(); it != t.parts.cend(); ++it) ctx.set(u8(it.key()), u8(it.value()));

    mu::mustache tmpl(u8(t.body));
    if (!tmpl.is_valid())
        throw ReportError(QStringLiteral("The report layout %1 cannot be read: %2")
                              .arg(t.path, QString::fromStdString(tmpl.error_message())));
    auto render = [&](const mu::data& c) {
        const std::string html = tmpl.render(c);
        if (!tmpl.error_message().empty())
            throw ReportError(QStringLiteral("The report layout %1 cannot be filled in: %2")
                                  .arg(t.path, QString::fromStdString(tmpl.error_message())));
        return QString::fromStdString(html);
    };

    try {
        if (!sel.isEmpty()) checkFields(conn_, sel, request.title);
        bool selectionUsed = false;
        QSet<QString> readOnly;   // a nested query's text is checked once, not once a row
        const auto boundOf = [&](const ReportQuery& q, const ParentRow& parent) {
            BoundQuery b = bindQuery(q, t, sel, request.formulas, parent);
            selectionUsed = selectionUsed || b.usesSelection;
            if (!readOnly.contains(b.sql)) {
                checkReadOnly(conn_, b.sql, q.name, t.path);
                readOnly.insert(b.sql);
            }
            return b;
        };
        const auto recordsOf = [&](const ReportQuery& q, const ParentRow& parent) {
            const BoundQuery b = boundOf(q, parent);
            return conn_.query(b.sql, b.params);
        };
        // A query's list; the queries nested in it run once per row.
        std::function<mu::data(const ReportQuery&, const db::Recordset&, mu::data&, const std::function<void(mu::data&)>&)>
            listOf = [&](const ReportQuery& q, const db::Recordset& rs, mu::data& owner,
                         const std::function<void(mu::data&)>& each) {
                return rowsData(
                    rs, q.name, owner,
                    [&](mu::data& row, const std::vector<db::Value>& values) {
                        for (const ReportQuery& child : t.queries)
                            if (child.parent == q.name)
                                row.set(u8(child.name), listOf(child, recordsOf(child, {&rs.fieldNames(), &values}), row, {}));
                    },
                    each);
            };
        // The paged query runs last, so that its rows are filled in one by
        // one as they are read.
        const ReportQuery* paged = nullptr;
        // The long query of a part made with `streamed`: read once for its
        // count and totals (and its rows while they are few), then, the
        // part filled with the mark where its rows stand, read again row
        // by row into the store.
        struct Deferred {
            const ReportQuery* q = nullptr;
            BoundQuery b;
            QStringList names;
            int count = 0;
            std::string section;
            bool placed = false;
        };
        std::optional<Deferred> deferred;
        // The long query's rows read one by one; its sort (all the rows
        // before the first is given) lets the windows paint and stops at
        // Cancel, as the paged query does.
        const auto eachLongRow = [&](const BoundQuery& b, const std::function<void(const db::RowView&)>& each) {
            PaintWhileReading painting(conn_.handle(), request.cancelled);
            try {
                conn_.forEachRow(b.sql, b.params, each);
            } catch (const db::DbError&) {
                if (painting.stopped()) throw ReportCancelled();
                throw;
            }
        };
        const std::function<void(const std::string&, const std::function<void(std::string&&)>&)> fillRows =
            [&](const std::string& text, const std::function<void(std::string&&)>& sink) {
                mu::mustache section(text);
                if (!section.is_valid())
                    throw ReportError(QStringLiteral("The section %1 of a report layout cannot be read: %2")
                                          .arg(deferred->q->name, QString::fromStdString(section.error_message())));
                const Deferred& d = *deferred;
                int n = 0;
                eachLongRow(d.b, [&](const db::RowView& v) {
                    std::vector<db::Value> values(size_t(v.count()));
                    for (int i = 0; i < v.count(); ++i) values[size_t(i)] = v.value(i);
                    mu::data row = rowOf(d.names, values, ++n, d.count);
                    for (const ReportQuery& child : t.queries)
                        if (child.parent == d.q->name)
                            row.set(u8(child.name), listOf(child, recordsOf(child, {&d.names, &values}), row, {}));
                    mu::context<std::string> c(&ctx);
                    c.push(&row);
                    std::string out = section.render(c);
                    if (!section.error_message().empty())
                        throw ReportError(QStringLiteral("The section %1 of a report layout cannot be filled in: %2")
                                              .arg(d.q->name, QString::fromStdString(section.error_message())));
                    sink(std::move(out));
                    if (n % 256 == 0) throwIfCancelled(request.cancelled);
                });
            };
        for (const ReportQuery& q : t.queries) {
            if (!q.parent.isEmpty()) continue;
            if (split && q.name == t.pagesOf) paged = &q;
            else if (streamed && !split && !deferred) {
                Deferred d;
                d.q = &q;
                d.b = boundOf(q, {});
                std::vector<std::vector<db::Value>> few;
                std::optional<ColumnTotals> totals;
                eachLongRow(d.b, [&](const db::RowView& v) {
                    if (!totals) {
                        for (int i = 0; i < v.count(); ++i) d.names << v.name(i);
                        totals.emplace(d.names.size());
                    }
                    std::vector<db::Value> row(size_t(v.count()));
                    for (int i = 0; i < v.count(); ++i) row[size_t(i)] = v.value(i);
                    totals->add(row);
                    if (totals->count() < kStreamedRows) few.push_back(std::move(row));
                    else if (!few.empty()) few.clear();
                    if (totals->count() % 256 == 0) throwIfCancelled(request.cancelled);
                });
                if (!totals || totals->count() < kStreamedRows) {
                    const db::Recordset rs(d.names, std::move(few));
                    ctx.set(u8(q.name), listOf(q, rs, ctx, {}));
                    continue;
                }
                totals->set(d.names, q.name, ctx);
                d.count = totals->count();
                deferred.emplace(std::move(d));
                Deferred* held = &*deferred;
                const auto* rows = &fillRows;
                ctx.set(u8(q.name), mu::data(mu::lambda2([held, rows](const std::string& text, const mu::renderer&) {
                    if (!held->placed) {
                        held->placed = true;
                        held->section = text;
                        return streamedRowsMark().toStdString();
                    }
                    // Placed again: filled in where it stands.
                    std::string out;
                    (*rows)(text, [&](std::string&& row) { out += row; });
                    return out;
                })));
            } else {
                auto rs = std::make_shared<const db::Recordset>(recordsOf(q, {}));
                if (rs->recordCount() >= kStreamedRows)
                    ctx.set(u8(q.name), streamedRows(rs, q.name, ctx, [&, q, rs](mu::data& row, const std::vector<db::Value>& values) {
                                for (const ReportQuery& child : t.queries)
                                    if (child.parent == q.name)
                                        row.set(u8(child.name), listOf(child, recordsOf(child, {&rs->fieldNames(), &values}), row, {}));
                            }, request.cancelled));
                else ctx.set(u8(q.name), listOf(q, *rs, ctx, {}));
            }
        }
        const auto checkSelection = [&] {
            if (!sel.isEmpty() && !selectionUsed)
                throw ReportError(QStringLiteral("The report layout %1 takes no selection formula, but the request gives one.")
                                      .arg(t.path));
        };
        if (paged) {
            db::Recordset rs;
            {
                PaintWhileReading painting(conn_.handle(), request.cancelled);
                try {
                    rs = recordsOf(*paged, {});
                } catch (const db::DbError&) {
                    if (painting.stopped()) throw ReportCancelled();
                    throw;
                }
            }
            if (rs.recordCount() >= 2) {
                // One part per row of the paged query, the list holding that
                // row alone. A document of its own begins on a page of its
                // own: the row is the first (and last) of its list, so no
                // break is written.
                if (count) count(rs.recordCount());
                listOf(*paged, rs, ctx, [&](mu::data& row) {
                    row.set("_first", mu::data(mu::data::type::bool_true));
                    row.set("_last", mu::data(mu::data::type::bool_true));
                    mu::data one{mu::data::type::list};
                    one.push_back(row);
                    ctx.set(u8(t.pagesOf), one);
                    part(render(ctx));
                });
                checkSelection();
                return;
            }
            ctx.set(u8(paged->name), listOf(*paged, rs, ctx, {}));
        }
        checkSelection();
        if (deferred) {
            if (count) count(1);
            QString html = render(ctx);
            if (deferred->placed) fillRows(deferred->section, [&](std::string&& row) { streamed->add(std::move(row)); });
            streamed->finish();
            part(std::move(html));
            return;
        }
    } catch (const db::DbError& e) {
        throw ReportError(QStringLiteral("The report \"%1\" (%2) cannot read its data: %3").arg(request.title, t.path, e.message()));
    }
    if (count) count(1);
    part(render(ctx));
}

std::function<void(const ReportHost::PartCount&, const ReportHost::PartSink&)> ReportHost::partsOf(
    const ReportTemplate& t, const ReportRequest& request) const {
    return [this, &t, &request](const PartCount& count, const PartSink& part) { fillEach(t, request, true, count, part); };
}

QStringList ReportHost::fillParts(const ReportTemplate& t, const ReportRequest& request, bool split) const {
    QStringList parts;
    fillEach(t, request, split, {}, [&](QString&& html) { parts << html; });
    return parts;
}

QString ReportHost::fill(const ReportTemplate& t, const ReportRequest& request) const {
    return fillParts(t, request, false).join(QString());
}

namespace {
// Where a paged layout's row stands: after another row, before another.
struct RowPlace {
    bool afterRow = false, beforeRow = false;
};
RowPlace placeOf(int row, int rows) { return {row > 0, row + 1 < rows}; }

// A row's document prints its pages as the one document of all the rows
// printed them. A row after another began a new page there below its
// first block's top margin, which a document drops at its start: so the
// row's document starts with an empty block, on a page that does not
// print, and the row begins the next page. A row before another ended
// where the next row's first block began a page: so a block that begins
// a page follows the row, and that page does not print either.
// (Edits before the layout: Qt's layout of a paged document after an edit
// loses text.)
void placeRow(QTextDocument& doc, RowPlace place) {
    const auto breaking = [](QTextBlockFormat f) {
        f.setPageBreakPolicy(f.pageBreakPolicy() | QTextFormat::PageBreak_AlwaysBefore);
        return f;
    };
    if (place.afterRow) {
        QTextCursor c(&doc);
        c.insertBlock(breaking(c.blockFormat()), c.blockCharFormat());   // the row's first block moves on
        c.movePosition(QTextCursor::Start);
        c.setBlockFormat(QTextBlockFormat());
    }
    if (place.beforeRow) {
        QTextCursor c(&doc);
        c.movePosition(QTextCursor::End);
        c.insertBlock(breaking(QTextBlockFormat()));
    }
}

// The pages of a row's document that are its row's (placeRow).
void markRowPages(QTextDocument& doc, RowPlace place) {
    const auto pageOf = [&doc](const QTextBlock& b) {
        return int(doc.documentLayout()->blockBoundingRect(b).top() / doc.pageSize().height());
    };
    if (place.afterRow) doc.setProperty(kFirstPageProp, pageOf(doc.begin().next()));
    if (place.beforeRow) doc.setProperty(kEndPageProp, pageOf(doc.lastBlock()));
}

// Keeping table rows whole. Qt moves a table row to the next page only
// when none of its cells' first lines fits above the page's foot; a row
// whose one cell wraps onto two lines is cut, its first line ending a page
// and the rest beginning the next, while the other cells stay above. So
// every cell of a row that holds more than one line begins with an empty
// block as tall as the row's tallest cell, and the cell's own text is
// pulled back up over it: when the row does not fit, none of its spacers
// does, and Qt moves the whole row (with the table's heading, for its
// first row) to the next page; when it fits, nothing moves.
struct RowKeep {
    int table = 0;      // the table's place among the document's tables
    int row = 0;
    qreal height = 0;   // the row's tallest cell, in the document's units
};
struct RowKeeps {
    std::vector<RowKeep> rows;
    bool cut = false;   // some row was cut across a page
};

// Every table of the document, nested ones too, in the order they begin.
std::vector<QTextTable*> tablesOf(const QTextDocument& doc) {
    std::vector<QTextTable*> out;
    const std::function<void(QTextFrame*)> walk = [&](QTextFrame* f) {
        for (QTextFrame* c : f->childFrames()) {
            if (auto* t = qobject_cast<QTextTable*>(c)) out.push_back(t);
            walk(c);
        }
    };
    walk(doc.rootFrame());
    return out;
}

// A cell's lines, top to bottom, in the document's units; false when the
// cell holds a table of its own (its rows are kept whole by themselves).
struct LineSpan {
    qreal top = 0, bottom = 0;
};
bool cellLines(const QTextDocument& doc, const QTextTableCell& cell, std::vector<LineSpan>& lines) {
    const QAbstractTextDocumentLayout* layout = doc.documentLayout();
    for (QTextFrame::iterator it = cell.begin(); !it.atEnd(); ++it) {
        if (it.currentFrame()) return false;
        const QTextBlock b = it.currentBlock();
        const QTextLayout* tl = b.layout();
        if (!tl || tl->lineCount() == 0) continue;
        const qreal origin = layout->blockBoundingRect(b).top() - tl->boundingRect().top();
        for (int i = 0; i < tl->lineCount(); ++i) {
            const QTextLine l = tl->lineAt(i);
            lines.push_back({origin + l.y(), origin + l.y() + l.height()});
        }
    }
    return true;
}

// The rows of a laid-out paged document that must stand whole on one page,
// with the height each must find room for as it stands on one page, and
// whether any of them was cut (or parted from what it heads):
//  - a row that holds more than one line, with its own height;
//  - a heading row (text in its first cell only, the row's other cells
//    empty, as "7. Add: Any other income ..." over its (a) and (b)), with
//    the height of itself and the rows it heads down to the first that is
//    no heading, so that it never ends a page alone;
//  - the last row of a table that leads straight into a block of one row
//    (a table of one row right after it, nothing between but empty lines:
//    the verification under a certificate's last item), with the height of
//    itself and that block, so that the last item never stands on a page
//    apart from the block it leads into (unless it is the table's only row
//    under its heading rows).
RowKeeps rowsToKeep(const QTextDocument& doc) {
    RowKeeps out;
    doc.pageCount();   // the whole document laid out (Qt lays out lazily)
    const qreal pageHeight = doc.pageSize().height();
    const auto pageOf = [pageHeight](qreal y) { return int(y / pageHeight); };
    const std::vector<QTextTable*> tables = tablesOf(doc);
    struct RowSpan {
        bool keepable = true, heading = false;
        size_t lines = 0;
        qreal height = 0;
        int first = INT_MAX, last = -1;
        qreal top = 0, bottom = 0;   // its first line's top, its last line's bottom
    };
    std::vector<std::vector<RowSpan>> spans(tables.size());
    std::vector<qreal> betweenOf(tables.size(), 0);
    for (int ti = 0; ti < int(tables.size()); ++ti) {
        QTextTable* table = tables[size_t(ti)];
        std::vector<RowSpan>& rows = spans[size_t(ti)];
        rows.resize(size_t(table->rows()));
        for (int r = 0; r < table->rows(); ++r) {
            RowSpan& row = rows[size_t(r)];
            int cells = 0;
            bool othersEmpty = true, firstHolds = false;
            for (int c = 0; c < table->columns() && row.keepable; ++c) {
                const QTextTableCell cell = table->cellAt(r, c);
                if (cell.column() != c) continue;   // spanned from the left
                if (cell.row() != r || cell.rowSpan() > 1) { row.keepable = false; break; }
                ++cells;
                std::vector<LineSpan> lines;
                if (!cellLines(doc, cell, lines)) { row.keepable = false; break; }
                bool holds = false;
                for (QTextFrame::iterator it = cell.begin(); !it.atEnd() && !holds; ++it)
                    holds = !it.currentBlock().text().trimmed().isEmpty();
                if (c == 0) firstHolds = holds;
                else if (holds) othersEmpty = false;
                if (lines.empty()) continue;
                row.lines = std::max(row.lines, lines.size());
                // The cell's height on one page: a line that a page's foot
                // moved on counts its own height, not the jump.
                qreal h = lines.front().bottom - lines.front().top;
                for (size_t i = 1; i < lines.size(); ++i)
                    h += pageOf(lines[i].top) == pageOf(lines[i - 1].top) ? lines[i].bottom - lines[i - 1].bottom
                                                                          : lines[i].bottom - lines[i].top;
                row.height = std::max(row.height, h);
                if (row.last < 0 || lines.front().top < row.top) row.top = lines.front().top;
                if (row.last < 0 || lines.back().bottom > row.bottom) row.bottom = lines.back().bottom;
                row.first = std::min(row.first, pageOf(lines.front().top));
                row.last = std::max(row.last, pageOf(lines.back().top));
            }
            row.heading = row.keepable && cells >= 2 && firstHolds && othersEmpty;
        }
        // From one row's text to the next row's (the cells' padding, the
        // spacing and the border between them), as the table stands where
        // two rows share a page.
        for (size_t r = 1; r < rows.size(); ++r) {
            const RowSpan &a = rows[r - 1], &b = rows[r];
            if (a.last >= 0 && b.last >= 0 && a.last == a.first && b.first == a.last && b.top > a.bottom)
                betweenOf[size_t(ti)] = std::max(betweenOf[size_t(ti)], b.top - a.bottom);
        }
    }
    // The one-row block a table leads straight into (-1: none), and the
    // room from the table's last line to the block's first as they stand on
    // one page.
    const auto leadsInto = [&](int ti, qreal& gap) {
        const QTextTable* a = tables[size_t(ti)];
        for (int bi = ti + 1; bi < int(tables.size()); ++bi) {
            const QTextTable* b = tables[size_t(bi)];
            if (b->firstPosition() <= a->lastPosition()) continue;   // nested in it
            if (b->parentFrame() != a->parentFrame() || b->rows() != 1 || !spans[size_t(bi)][0].keepable) return -1;
            qreal blocks = 0;
            for (QTextBlock k = doc.findBlock(a->lastPosition() + 1); k.isValid() && k.position() < b->firstPosition();
                 k = k.next()) {
                QString text = k.text();   // a frame's own marks are no text
                text.remove(QChar(0xfdd0)).remove(QChar(0xfdd1)).remove(QChar::ObjectReplacementCharacter);
                if (!text.trimmed().isEmpty() || k.blockFormat().pageBreakPolicy() != QTextFormat::PageBreak_Auto)
                    return -1;
                blocks += doc.documentLayout()->blockBoundingRect(k).height();
            }
            if (b->format().pageBreakPolicy() != QTextFormat::PageBreak_Auto) return -1;
            const RowSpan &last = spans[size_t(ti)].back(), &block = spans[size_t(bi)][0];
            if (last.last >= 0 && block.last >= 0 && block.first == last.last && block.top > last.bottom) {
                gap = block.top - last.bottom;
            } else {
                // Parted by a page's foot: the room each side's borders,
                // padding and margins take, and the lines between.
                const QTextTableFormat fa = a->format(), fb = b->format();
                gap = fa.cellPadding() + fa.border() + fa.cellSpacing() + fa.bottomMargin() + blocks + fb.topMargin() +
                      fb.border() + fb.cellSpacing() + fb.cellPadding();
            }
            return bi;
        }
        return -1;
    };
    for (int ti = 0; ti < int(tables.size()); ++ti) {
        const std::vector<RowSpan>& rows = spans[size_t(ti)];
        const qreal between = betweenOf[size_t(ti)];
        for (int r = 0; r < int(rows.size()); ++r) {
            const RowSpan& row = rows[size_t(r)];
            if (!row.keepable || row.last < 0) continue;
            qreal height = row.height;
            bool parted = row.last > row.first;
            if (row.heading) {
                // Down to the first row it heads that is no heading itself.
                int s = r + 1;
                for (; s < int(rows.size()); ++s) {
                    const RowSpan& next = rows[size_t(s)];
                    if (!next.keepable) break;
                    height += between + next.height;
                    if (next.last >= 0 && next.first != row.first) parted = true;
                    if (!next.heading) break;
                }
                if (s >= int(rows.size()) || !rows[size_t(s)].keepable) {   // heads nothing it can keep with
                    height = row.height;
                    parted = row.last > row.first;
                }
            }
            // A last row that is the table's first under its heading rows
            // stays: carried on, it would leave the heading alone.
            qreal gap = 0;
            if (r + 1 == int(rows.size()) && r > std::max(0, tables[size_t(ti)]->format().headerRowCount())) {
                if (const int bi = leadsInto(ti, gap); bi >= 0) {
                    const RowSpan& block = spans[size_t(bi)][0];
                    if (block.last >= 0) {
                        height = std::max(height, row.height + gap + block.height);
                        if (block.first != row.last) parted = true;
                    }
                }
            }
            if (height <= row.height && row.lines < 2) continue;
            // A row (or heading with its rows) taller than half a page is
            // left to run on.
            if (height >= pageHeight / 2) continue;
            out.rows.push_back({ti, r, height});
            if (parted) out.cut = true;
        }
    }
    return out;
}

// Puts the spacers of `keeps` into a document that is not laid out yet:
// `scale` is the layout device's dots per screen dot (a fixed line height
// is given in screen dots and scaled; a negative margin is taken as it
// stands, in the device's dots).
void keepRowsWhole(QTextDocument& doc, const RowKeeps& keeps, qreal scale) {
    const std::vector<QTextTable*> tables = tablesOf(doc);
    for (const RowKeep& k : keeps.rows) {
        if (k.table >= int(tables.size())) continue;
        QTextTable* table = tables[size_t(k.table)];
        if (k.row >= table->rows()) continue;
        const qreal h = std::ceil(k.height) + 1;
        for (int c = 0; c < table->columns(); ++c) {
            const QTextTableCell cell = table->cellAt(k.row, c);
            if (cell.column() != c || cell.row() != k.row) continue;
            QTextCursor cur = cell.firstCursorPosition();
            QTextBlockFormat text = cur.blockFormat();
            text.setTopMargin(-h);
            cur.insertBlock(text, cur.charFormat());   // the cell's text moves into a block of its own
            cur.movePosition(QTextCursor::PreviousBlock);
            QTextBlockFormat spacer = text;
            spacer.setTopMargin(0);
            spacer.setBottomMargin(-h);
            spacer.setLineHeight(h / scale, QTextBlockFormat::FixedHeight);
            cur.setBlockFormat(spacer);
        }
    }
}

// Every document is laid out here, once, into its pages, on `device` (the
// calling thread's when null), with the margins of `frame` (the screen's
// page frame for a layout without "pages:"), and printed from that layout
// on every device; each document of a paged layout as its row printed in
// the one document of all the rows. A document with a table row cut
// across a page is laid out again with its rows kept whole.
// The rows a document's first layout kept whole, packed to be kept with
// its text (StoredDocument::keptRows), and read back.
QByteArray packKeeps(const RowKeeps& keeps) {
    QByteArray out;
    QDataStream ds(&out, QIODevice::WriteOnly);
    ds << keeps.cut << quint32(keeps.rows.size());
    for (const RowKeep& k : keeps.rows) ds << qint32(k.table) << qint32(k.row) << double(k.height);
    return out;
}
RowKeeps unpackKeeps(const QByteArray& packed) {
    RowKeeps keeps;
    QDataStream ds(packed);
    quint32 n = 0;
    ds >> keeps.cut >> n;
    for (quint32 i = 0; i < n && ds.status() == QDataStream::Ok; ++i) {
        qint32 table = 0, row = 0;
        double height = 0;
        ds >> table >> row >> height;
        keeps.rows.push_back({table, row, height});
    }
    return keeps;
}

// `known`: the rows an earlier layout of the same text on a device of the
// same resolution kept whole (laid out once, as that layout ended);
// `found`: told the rows this layout keeps whole.
std::unique_ptr<QTextDocument> documentOf(const ReportTemplate& t, const QString& html, const QString& title, bool paged,
                                          const PageFrame& frame = {}, QPaintDevice* device = nullptr,
                                          RowPlace place = {}, const RowKeeps* known = nullptr,
                                          RowKeeps* found = nullptr) {
    const PageFrame pf = paged ? frame : pageFrame();
    QPaintDevice* dev = device ? device : layoutDevice();
    const auto make = [&](const RowKeeps* keeps) {
        auto doc = std::make_unique<QTextDocument>();
        doc->setProperty(kPageSizeProp, int(t.pageSize));
        doc->setProperty(kOrientationProp, int(t.orientation));
        doc->setProperty(kPagedProp, true);
        QFont f = doc->defaultFont();
        f.setPointSizeF(9.5);
        // Words print as their letters: shaped, the fonts join "fi", "ffi"
        // and "ff" into single ligature glyphs, which a PDF's text then
        // carries as one character each, so that a search for
        // "Certificate" or "Office" finds nothing. Every family a layout
        // names takes this strategy from the default font; scripts that
        // need shaping to be read are shaped all the same.
        f.setStyleStrategy(QFont::StyleStrategy(f.styleStrategy() | QFont::PreferNoShaping));
        doc->setDefaultFont(f);
        // A document is laid out once, when its page is given: its contents,
        // margins and device first (no page, no layout).
        doc->setPageSize(QSizeF(0, 0));
        doc->setHtml(html);
        setInnerMargins(*doc, pf.margin);   // the HTML brings margins of its own
        doc->setProperty(kNumberMarginProp, pf.numberMargin);
        placeRow(*doc, place);
        if (keeps) keepRowsWhole(*doc, *keeps, dev->logicalDpiY() / pf.screenDpi);
        doc->documentLayout()->setPaintDevice(dev);
        doc->setPageSize(pageSizeOf(layoutOf(*doc)));
        markRowPages(*doc, place);
        doc->setMetaInformation(QTextDocument::DocumentTitle, title);
        return doc;
    };
    if (known) return make(known->cut ? known : nullptr);
    auto doc = make(nullptr);
    RowKeeps keeps = rowsToKeep(*doc);
    if (keeps.cut) doc = make(&keeps);
    if (found) *found = std::move(keeps);
    return doc;
}


} // namespace

// The long table of a layout without "pages:" (a statement's thousands of
// payment rows): where its body rows stand in the filled HTML. Laid out
// as one document, such a table costs ever more time and memory with each
// row; it is laid out in pieces instead, one after the other.
struct LongTable {
    qsizetype bodyEnd = 0;      // just after the <body ...> tag (0 when none)
    qsizetype tableStart = 0;   // its <table ...> tag
    int tablesBefore = 0;       // the tables that begin before it
    std::vector<qsizetype> rows;   // each body row's start in the text
    qsizetype rowsEnd = 0;      // its </table>
    // Where the rows of a RowStore stand among them (streamedRowsMark):
    // before rows[streamedAt], so many; -1 when none.
    int streamedAt = -1, streamed = 0;
    qsizetype markAt = 0, markEnd = 0;
    int rowCount() const { return int(rows.size()) + streamed; }
};

namespace {

// A piece of a long table holds so many rows when laid out, and a table of
// fewer than twice as many is laid out whole.
constexpr int kRowsPerPiece = 100;

// The longest table of `html` when it is long. With `store`, its rows
// stand where the mark is (once, inside a table, between its rows); a
// text with the mark anywhere else has no long table here (it is laid out
// with the rows put in its place).
std::optional<LongTable> longTableOf(const QString& html, const RowStore* store = nullptr) {
    static const QRegularExpression tag(QStringLiteral("<(/?)(table|tr|thead|body)\\b[^>]*>"),
                                        QRegularExpression::CaseInsensitiveOption);
    const qsizetype mark = store ? html.indexOf(streamedRowsMark()) : -1;
    if (store && (mark < 0 || html.indexOf(streamedRowsMark(), mark + 1) >= 0 || !store->oneRowEach())) return std::nullopt;
    std::optional<LongTable> best;
    LongTable cur;
    int depth = 0, tables = 0;
    bool inHead = false, markSeen = false;
    qsizetype bodyEnd = 0;
    const auto passMark = [&](qsizetype upto) {
        if (markSeen || mark < 0 || upto < mark) return;
        markSeen = true;
        if (depth == 1 && !inHead) {
            cur.streamedAt = int(cur.rows.size());
            cur.streamed = store->size();
            cur.markAt = mark;
            cur.markEnd = mark + streamedRowsMark().size();
        }
    };
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        passMark(m.capturedStart());
        const bool closing = !m.capturedView(1).isEmpty();
        const QString name = m.captured(2).toLower();
        if (name == u"body") {
            if (!closing) bodyEnd = m.capturedEnd();
        } else if (name == u"table") {
            if (!closing) {
                if (depth++ == 0) {
                    cur = LongTable();
                    cur.bodyEnd = bodyEnd;
                    cur.tableStart = m.capturedStart();
                    cur.tablesBefore = tables;
                    inHead = false;
                }
                ++tables;
            } else if (depth > 0 && --depth == 0) {
                cur.rowsEnd = m.capturedStart();
                if (!best || cur.rowCount() > best->rowCount()) best = cur;
            }
        } else if (name == u"thead" && depth == 1) {
            inHead = !closing;
        } else if (name == u"tr" && !closing && depth == 1 && !inHead) {
            cur.rows.push_back(m.capturedStart());
        }
    }
    if (!best || best->rowCount() < 2 * kRowsPerPiece) return std::nullopt;
    if (store && best->streamedAt < 0) return std::nullopt;
    return best;
}

// The text with the store's rows put in place of its mark.
QString withStreamedRows(const QString& html, const RowStore& store) {
    QString out = html;
    const qsizetype mark = out.indexOf(streamedRowsMark());
    if (mark >= 0) out.replace(mark, streamedRowsMark().size(), store.text(0, store.size()));
    return out;
}

// The text of a long table's pieces: rows [a, b) of the table under its
// heading (the first piece under what stands before the table, the last
// with what stands after it), closed where the piece ends. The rows of a
// store are read from it as a piece takes them.
struct PieceText {
    const QString& html;
    const LongTable& lt;
    const RowStore* store;
    QString restart;   // the head of the page and the table's heading
    PieceText(const QString& h, const LongTable& l, const RowStore* s = nullptr)
        : html(h), lt(l), store(s), restart(h.left(l.bodyEnd) + h.mid(l.tableStart, firstAt() - l.tableStart)) {}
    int rows() const { return lt.rowCount(); }
    // Where the first row begins.
    qsizetype firstAt() const { return lt.streamedAt == 0 ? lt.markAt : lt.rows.front(); }
    // Rows [a, b) with what stands between them, up to the start of row b
    // (the table's end when b is the last).
    QString rowsText(int a, int b) const {
        const int n = rows();
        if (lt.streamedAt < 0) {
            const qsizetype to = b < n ? lt.rows[size_t(b)] : lt.rowsEnd;
            return html.mid(lt.rows[size_t(a)], to - lt.rows[size_t(a)]);
        }
        const int s = lt.streamedAt, e = lt.streamedAt + lt.streamed;   // the store's rows are [s, e)
        QString out;
        if (a < s) {   // rows of the text before the mark
            const qsizetype to = b < s ? lt.rows[size_t(b)] : lt.markAt;
            out += html.mid(lt.rows[size_t(a)], to - lt.rows[size_t(a)]);
        }
        if (std::max(a, s) < std::min(b, e)) out += store->text(std::max(a, s) - s, std::min(b, e) - s);
        if (b > e || b == n) {   // rows of the text after the mark, or the table's end
            const qsizetype from = a < e ? lt.markEnd : lt.rows[size_t(a - lt.streamed)];
            const qsizetype to = b < n ? lt.rows[size_t(b - lt.streamed)] : lt.rowsEnd;
            out += html.mid(from, to - from);
        }
        return out;
    }
    // `head`: with what stands before the table (the first piece).
    QString piece(int a, int b, bool last, bool head) const {
        const int n = rows();
        return (head ? html.left(firstAt()) : restart) + rowsText(a, last ? n : b) +
               (last ? html.mid(lt.rowsEnd) : QStringLiteral("</table></body></html>"));
    }
};

// A piece laid out: its document, what is kept of it, and the row the next
// piece begins with (the rows' number after the last).
struct LaidPiece {
    std::unique_ptr<QTextDocument> doc;
    StoredDocument stored;
    int next = 0;
};

// The piece that begins with row `a`: it holds the rows that begin before
// its last page, which is left to the next piece; the next begins a page
// with the table's heading as the one document's page did. Laid out on
// `device` (the calling thread's when null) in the page frame `frame`.
LaidPiece layOutPiece(const ReportTemplate& t, const PieceText& text, const QString& title, int a, const PageFrame& frame,
                      QPaintDevice* device) {
    const int n = text.rows();
    int take = kRowsPerPiece;
    for (;;) {
        const int b = std::min(n, a + take);
        const bool last = b == n;
        const QString piece = text.piece(a, b, last, a == 0);
        RowKeeps keeps;
        auto doc = documentOf(t, piece, title, true, frame, device, {}, nullptr, &keeps);
        int printed = doc->pageCount(), next = b;
        if (!last) {
            // The first row that begins on the piece's last page goes on.
            const std::vector<QTextTable*> tables = tablesOf(*doc);
            const int ti = a == 0 ? text.lt.tablesBefore : 0;
            QTextTable* table = ti < int(tables.size()) ? tables[size_t(ti)] : nullptr;
            const int heading = table ? table->rows() - (b - a) : 0;
            const qreal pageHeight = doc->pageSize().height();
            int moved = -1;
            for (int r = table ? table->rows() - 1 : -1; r >= heading && r >= 0; --r) {
                const QTextBlock first = table->cellAt(r, 0).firstCursorPosition().block();
                const int page = int(doc->documentLayout()->blockBoundingRect(first).top() / pageHeight);
                if (page < printed - 1) break;
                moved = r;
            }
            if (moved < 0) {
                // Every row stands before the last page, which holds only
                // the end of the piece.
                printed = std::max(1, printed - 1);
            } else if (moved <= heading) {
                // No whole page before the last (rows taller than the piece
                // holds): a larger piece.
                if (b < n && take < n) {
                    take *= 2;
                    continue;
                }
            } else {
                next = a + (moved - heading);
                printed -= 1;
            }
        }
        LaidPiece out;
        out.stored = {qCompress(piece.toUtf8()), false, false, printed, packKeeps(keeps)};
        out.doc = std::move(doc);
        out.next = next;
        return out;
    }
}

} // namespace

// The last few documents of a paged report shown in its preview, laid out
// again on the calling thread.
struct PrintedReport::Shown {
    std::vector<int> firstPage;   // each stored document's first page in the report
    struct Laid {
        int index = -1;
        std::unique_ptr<QTextDocument> doc;
    };
    std::vector<Laid> laid;   // the most recent last
    static constexpr size_t kKept = 4;
};

int PrintedReport::pageCount() const {
    if (document) return printedPageCount(*document);
    int n = 0;
    for (const StoredDocument& d : documents) n += d.pages;
    return n;
}

QSizeF PrintedReport::pageSize() const {
    if (document) return document->pageSize();
    return pageSizeOf(pageLayout);
}

void PrintedReport::drawPage(QPainter& p, int page) const {
    if (document) {
        const PageSpan span = printedSpan(*document);
        report::drawPage(p, *document, span.first + page);
        drawPageNumber(p, document->pageSize(), document->defaultFont(), document->property(kNumberMarginProp).toReal(),
                       page + 1);
        return;
    }
    if (!shown_) {
        shown_ = std::make_unique<Shown>();
        int first = 0;
        for (const StoredDocument& d : documents) {
            shown_->firstPage.push_back(first);
            first += d.pages;
        }
    }
    if (page < int(firstPages.size())) {
        // Played as the page printer plays a painted page: scaled from the
        // picture's resolution to the device's, in the document's units.
        const PaintedPage& painted = firstPages[size_t(page)];
        QPicture picture = painted.picture;   // play reads through the picture's own buffer
        p.save();
        p.scale(qreal(picture.logicalDpiX()) / p.device()->logicalDpiX(), qreal(picture.logicalDpiY()) / p.device()->logicalDpiY());
        picture.play(&p);
        p.restore();
        drawPageNumber(p, painted.size, painted.numberFont, painted.numberMargin, page + 1);
        return;
    }
    const auto at = std::upper_bound(shown_->firstPage.begin(), shown_->firstPage.end(), page);
    if (at == shown_->firstPage.begin()) return;
    const int index = int(at - shown_->firstPage.begin()) - 1;
    auto& laid = shown_->laid;
    auto found = std::find_if(laid.begin(), laid.end(), [&](const Shown::Laid& l) { return l.index == index; });
    if (found == laid.end()) {
        const StoredDocument& d = documents[size_t(index)];
        const PageFrame frame{frameMargin, numberMargin, frameDpi};
        Shown::Laid l;
        l.index = index;
        const RowKeeps known = unpackKeeps(d.keptRows);
        l.doc = documentOf(layout, QString::fromUtf8(qUncompress(d.html)), title, true, frame, nullptr,
                           RowPlace{d.afterRow, d.beforeRow}, d.keptRows.isEmpty() ? nullptr : &known);
        if (laid.size() >= Shown::kKept) laid.erase(laid.begin());
        laid.push_back(std::move(l));
        found = laid.end() - 1;
    } else if (found != laid.end() - 1) {
        std::rotate(found, found + 1, laid.end());
        found = laid.end() - 1;
    }
    const QTextDocument& doc = *found->doc;
    report::drawPage(p, doc, printedSpan(doc).first + page - shown_->firstPage[size_t(index)]);
    drawPageNumber(p, doc.pageSize(), doc.defaultFont(), doc.property(kNumberMarginProp).toReal(), page + 1);
}

QImage PrintedReport::pageImage(int page, const QSize& size) const {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    LayoutPicture picture;
    {
        QPainter pp(&picture);
        drawPage(pp, page);
    }
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QSizeF page_ = pageSize();
    const qreal scale = std::min(qreal(size.width()) / page_.width(), qreal(size.height()) / page_.height());
    p.scale(scale, scale);
    // As PagePrinter replays a picture on a device of another resolution.
    p.scale(qreal(picture.logicalDpiX()) / image.logicalDpiX(), qreal(picture.logicalDpiY()) / image.logicalDpiY());
    picture.play(&p);
    return image;
}

PrintedReport::PrintedReport() = default;
PrintedReport::PrintedReport(PrintedReport&&) noexcept = default;
PrintedReport& PrintedReport::operator=(PrintedReport&&) noexcept = default;
PrintedReport::~PrintedReport() = default;

namespace {

QPageLayout pageLayoutOf(const ReportTemplate& t) {
    QTextDocument probe;
    probe.setProperty(kPageSizeProp, int(t.pageSize));
    probe.setProperty(kOrientationProp, int(t.orientation));
    return layoutOf(probe);
}

using PageSink = std::function<void(std::vector<PaintedPage>&&)>;

// The threads that lay a report's documents out: one per core but one (the
// calling thread fills their parts and takes what they finish), each
// running `work` until it returns. Qt's own threads: a document's layout
// starts timers of its own. When this ends, `stop` is set under `m`,
// `changed` is told and every thread is waited for. When the system gives
// none, the calling thread runs `work` once it has filled the parts.
class Workers {
public:
    Workers(int documents, const std::function<void()>& work, std::mutex& m, std::condition_variable& changed,
            std::atomic<bool>& stop)
        : m_(m), changed_(changed), stop_(stop) {
        const int wanted = count(documents);
        for (int k = 0; k < wanted; ++k) {
            std::unique_ptr<QThread> th(QThread::create(work));
            th->start();
            if (!th->isRunning() && !th->isFinished()) break;   // as many as the system gives
            threads_.push_back(std::move(th));
        }
    }
    bool started() const { return !threads_.empty(); }
    ~Workers() {
        {
            const std::lock_guard<std::mutex> lock(m_);
            stop_ = true;
        }
        changed_.notify_all();
        for (const auto& th : threads_) th->wait();
    }
    static int count(int documents) { return std::clamp(QThread::idealThreadCount() - 1, 1, std::max(documents, 1)); }

private:
    std::mutex& m_;
    std::condition_variable& changed_;
    std::atomic<bool>& stop_;
    std::vector<std::unique_ptr<QThread>> threads_;
};

// The filled parts of a paged report: the calling thread adds each in
// order, the workers take each (once) when it is there.
class FilledParts {
public:
    FilledParts(std::mutex& m, std::condition_variable& changed, const std::atomic<bool>& stop)
        : m_(m), changed_(changed), stop_(stop) {}
    void resize(int n) { parts_.resize(size_t(n)); }
    void add(QString&& html) {
        {
            const std::lock_guard<std::mutex> lock(m_);
            parts_[size_t(filled_++)] = std::move(html);
        }
        changed_.notify_all();
    }
    // Part `i` once it is filled; false when the work stopped first.
    bool take(int i, QString& html) {
        std::unique_lock<std::mutex> lock(m_);
        changed_.wait(lock, [&] { return stop_ || filled_ > i; });
        if (filled_ <= i) return false;
        html = std::move(parts_[size_t(i)]);
        ++taken_;
        return true;
    }
    // The parts filled and not taken yet (under the lock).
    int waiting() const { return filled_ - taken_; }

private:
    std::mutex& m_;
    std::condition_variable& changed_;
    const std::atomic<bool>& stop_;
    std::vector<QString> parts_;
    int filled_ = 0, taken_ = 0;
};

// Fills a paged report's parts on the calling thread: told their number,
// then each part in order (ReportHost::fillEach).
using PartSource = std::function<void(const std::function<void(int)>&, const std::function<void(QString&&)>&)>;

// The parts of stored documents, decompressed one by one as they are taken.
PartSource storedParts(const std::vector<StoredDocument>& docs) {
    return [&docs](const std::function<void(int)>& count, const std::function<void(QString&&)>& part) {
        count(int(docs.size()));
        for (const StoredDocument& d : docs) part(QString::fromUtf8(qUncompress(d.html)));
    };
}

// Where a document stands among the rows: a stored one's as it was laid
// out first (a piece of a long table stands among none).
RowPlace placeOf(int i, int n, const std::vector<StoredDocument>* stored) {
    if (!stored) return placeOf(i, n);
    const StoredDocument& d = (*stored)[size_t(i)];
    return {d.afterRow, d.beforeRow};
}
// A stored document laid out again prints the pages it printed first (a
// piece of a long table leaves its last page to the next piece).
void keepStoredPages(QTextDocument& doc, int i, const std::vector<StoredDocument>* stored) {
    if (!stored) return;
    doc.setProperty(kEndPageProp, printedSpan(doc).first + (*stored)[size_t(i)].pages);
}

// How far the filling runs ahead of the workers, and the workers ahead of
// the calling thread that takes their work in order: so many documents per
// worker. What is held at any time does not grow with the report.
constexpr int kAheadPerWorker = 4;

// Fills the parts while the workers lay them out: told the parts' number,
// `prepare` sets up what the workers fill in and the workers start on
// `work`, taking each part from `parts` as it is filled; after each part,
// `filled` (on the calling thread) may take in what the workers finished.
// A failed fill stops and waits for the workers before it goes on.
void fillWhileWorking(const PartSource& fill, FilledParts& parts, std::optional<Workers>& workers,
                      const std::function<void(int)>& prepare, const std::function<void()>& work, std::mutex& m,
                      std::condition_variable& changed, std::atomic<bool>& stop,
                      const std::function<void(bool working)>& filled) {
    try {
        fill(
            [&](int n) {
                parts.resize(n);
                prepare(n);
                workers.emplace(n, work, m, changed, stop);
            },
            [&](QString&& html) {
                parts.add(std::move(html));
                if (filled) filled(workers && workers->started());
            });
    } catch (...) {
        workers.reset();
        throw;
    }
    if (!workers->started()) work();   // none at all: the work is done here
}

// Lays out the documents of a paged layout on worker threads and hands
// what `job` makes of each (on its worker) to `sink` in the order of the
// parts, on the calling thread, as each is ready. Each document and its
// layout device live and die on the one worker that takes it; only what
// the job makes (painted pages, a stored document: text and fonts, not the
// worker's font engines) crosses to the calling thread. The workers run
// at most a few documents ahead of the sink, and the filling ahead of the
// workers, so that a report of any length holds a few documents at once.
template <class Result>
void onWorkers(const ReportTemplate& t, const PartSource& fill, const QString& title,
               const std::function<void(int, int)>& progress, const std::function<bool()>& cancelled,
               const std::function<Result(const QTextDocument&, QString&, RowPlace)>& job,
               const std::function<void(Result&&)>& sink, const std::vector<StoredDocument>* stored = nullptr) {
    int n = 0, window = 1;
    const PageFrame frame = pageFrame();
    struct Slot {
        Result result{};
        std::exception_ptr error;
        bool done = false;
    };
    std::vector<Slot> results;
    std::mutex m;
    std::condition_variable ready;
    std::atomic<int> next{0};
    std::atomic<bool> stop{false};
    int delivered = 0;   // under m
    FilledParts parts(m, ready, stop);
    const auto work = [&] {
        std::unique_ptr<LayoutDevice> device;
        QString html;
        for (int i = 0; !stop && (i = next++) < n;) {
            {
                std::unique_lock<std::mutex> lock(m);
                ready.wait(lock, [&] { return stop || i < delivered + window; });
                if (stop) break;
            }
            if (!parts.take(i, html)) break;
            Slot out;
            try {
                if (!device) device = std::make_unique<LayoutDevice>();
                const RowPlace place = placeOf(i, n, stored);
                const auto doc = documentOf(t, html, title, true, frame, &device->writer, place);
                keepStoredPages(*doc, i, stored);
                out.result = job(*doc, html, place);
            } catch (...) {
                out.error = std::current_exception();
            }
            html.clear();
            {
                const std::lock_guard<std::mutex> lock(m);
                results[size_t(i)] = std::move(out);
                results[size_t(i)].done = true;
            }
            ready.notify_all();
        }
    };
    // The next document in order to the sink; false when none is finished
    // and `wait` is false.
    const auto deliver = [&](bool wait) {
        Result r;
        {
            std::unique_lock<std::mutex> lock(m);
            if (delivered >= n) return false;
            Slot& slot = results[size_t(delivered)];
            if (!slot.done && !wait) return false;
            // Waiting, the caller's window repaints (`cancelled` is asked,
            // or else the progress told again).
            while (!ready.wait_for(lock, kHeartbeat, [&] { return slot.done; })) {
                lock.unlock();
                heartbeat(cancelled);
                lock.lock();
            }
            if (slot.error) std::rethrow_exception(slot.error);
            r = std::move(slot.result);
            slot = Slot();
            ++delivered;
        }
        ready.notify_all();
        if (progress) progress(delivered, n);
        sink(std::move(r));
        throwIfCancelled(cancelled);
        return true;
    };
    std::optional<Workers> workers;
    FillPace pace(cancelled);
    fillWhileWorking(
        fill, parts, workers,
        [&](int count) {
            n = count;
            results.resize(size_t(n));
            window = kAheadPerWorker * Workers::count(n);
        },
        work, m, ready, stop,
        [&](bool working) {
            pace.beat();
            if (!working) return;
            while (deliver(false)) {}
            for (;;) {
                {
                    const std::lock_guard<std::mutex> lock(m);
                    if (parts.waiting() <= window) break;
                }
                deliver(true);
            }
        });
    while (deliver(true)) {}
}

void paintOnWorkers(const ReportTemplate& t, const PartSource& fill, const QString& title,
                    const std::function<void(int, int)>& progress, const std::function<bool()>& cancelled,
                    const PageSink& sink, const std::vector<StoredDocument>* stored = nullptr) {
    onWorkers<std::vector<PaintedPage>>(
        t, fill, title, progress, cancelled,
        [](const QTextDocument& doc, QString&, RowPlace) { return paintPages(doc); }, sink, stored);
}

} // namespace

void printReport(const PrintedReport& report, QPagedPaintDevice& device) {
    PagePrinter printer(device);
    if (report.document) printer.print(*report.document);
    if (report.documents.empty()) return;
    paintOnWorkers(
        report.layout, storedParts(report.documents), report.title, {}, {},
        [&](std::vector<PaintedPage>&& pages) { printer.print(pages); }, &report.documents);
}

namespace {

// Sets up a PDF writer of the report's pages.
void setUpPdfWriter(QPdfWriter& writer, const QPageLayout& layout, const QString& title) {
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("tds report"));
    writer.setPageLayout(layout);
    writer.setResolution(300);
}

// The PDF file of a paged layout's documents, made on worker threads and
// written to `out` as it goes: each worker takes a block of consecutive
// documents, lays them out, waits until the blocks before it are laid out
// (its page numbers run on from theirs), then paints its block into a PDF
// of its own as the documents print everywhere; the calling thread joins
// the blocks' files in order into `out`. Blocks are of a few documents
// and only a few are made ahead of the join, so that what is held does not
// grow with the report.
void pdfOnWorkers(const ReportTemplate& t, const PartSource& fill, const QString& title,
                  const std::function<void(int, int)>& progress, const std::function<bool()>& cancelled,
                  const QPageLayout& layout, QIODevice& out, const std::vector<StoredDocument>* stored = nullptr) {
    int n = 0, blocks = 0, window = 1;
    const PageFrame frame = pageFrame();
    struct Block {
        int from = 0, to = 0;
        int pages = -1;   // laid out when known
        QByteArray pdf;
        std::exception_ptr error;
        bool done = false;
    };
    std::vector<Block> b;
    constexpr int kMostPerBlock = 24;
    // A few blocks per worker, so that none waits long for another.
    const auto prepare = [&](int count) {
        n = count;
        const int workers = Workers::count(n);
        blocks = std::min(n, std::max(workers * 3, (n + kMostPerBlock - 1) / kMostPerBlock));
        window = 2 * workers;
        b.resize(size_t(blocks));
        for (int k = 0; k < blocks; ++k) {
            b[size_t(k)].from = int(qint64(k) * n / blocks);
            b[size_t(k)].to = int(qint64(k + 1) * n / blocks);
        }
    };
    std::mutex m;
    std::condition_variable changed;
    std::atomic<int> next{0};
    std::atomic<bool> stop{false};
    int joined = 0;   // under m
    FilledParts parts(m, changed, stop);
    const auto work = [&] {
        std::unique_ptr<LayoutDevice> device;
        for (int k = 0; !stop && (k = next++) < blocks;) {
            {
                std::unique_lock<std::mutex> lock(m);
                changed.wait(lock, [&] { return stop || k < joined + window; });
                if (stop) break;
            }
            Block& block = b[size_t(k)];
            std::vector<std::unique_ptr<QTextDocument>> docs;
            std::exception_ptr error;
            int pages = 0;
            try {
                if (!device) device = std::make_unique<LayoutDevice>();
                QString html;
                for (int i = block.from; i < block.to && parts.take(i, html); ++i) {
                    docs.push_back(documentOf(t, html, title, true, frame, &device->writer, placeOf(i, n, stored)));
                    keepStoredPages(*docs.back(), i, stored);
                    pages += printedPageCount(*docs.back());
                }
            } catch (...) {
                error = std::current_exception();
            }
            int printed = 0;
            {
                std::unique_lock<std::mutex> lock(m);
                block.pages = pages;
                changed.notify_all();
                changed.wait(lock, [&] {
                    if (stop) return true;
                    for (int j = 0; j < k; ++j)
                        if (b[size_t(j)].pages < 0) return false;
                    return true;
                });
                for (int j = 0; j < k; ++j) printed += b[size_t(j)].pages;
            }
            QByteArray pdf;
            if (!error && !stop) {
                try {
                    QBuffer buffer(&pdf);
                    buffer.open(QIODevice::WriteOnly);
                    QPdfWriter writer(&buffer);
                    setUpPdfWriter(writer, layout, title);
                    QPainter p(&writer);
                    if (!p.isActive()) throw ReportError(QStringLiteral("The report cannot be printed: the PDF writer did not start."));
                    bool first = true;
                    for (const auto& doc : docs) {
                        const qreal scale = scaleTo(writer, doc->pageSize());
                        const PageSpan span = printedSpan(*doc);
                        for (int i = span.first; i < span.end; ++i) {
                            if (!first && !writer.newPage()) throw ReportError(QStringLiteral("The report cannot be printed: no new page."));
                            first = false;
                            p.save();
                            p.scale(scale, scale);
                            drawPage(p, *doc, i);
                            drawPageNumber(p, doc->pageSize(), doc->defaultFont(), frame.numberMargin, ++printed);
                            p.restore();
                        }
                    }
                } catch (...) {
                    error = std::current_exception();
                }
            }
            docs.clear();
            {
                const std::lock_guard<std::mutex> lock(m);
                block.pdf = std::move(pdf);
                block.error = error;
                block.done = true;
            }
            changed.notify_all();
        }
    };
    PdfJoiner joiner(out);
    // The next block in order into the file; false when none is finished
    // and `wait` is false.
    const auto join = [&](bool wait) {
        QByteArray pdf;
        int from = 0, to = 0;
        {
            std::unique_lock<std::mutex> lock(m);
            if (joined >= blocks) return false;
            Block& block = b[size_t(joined)];
            if (!block.done && !wait) return false;
            while (!changed.wait_for(lock, kHeartbeat, [&] { return block.done; })) {
                lock.unlock();
                heartbeat(cancelled);
                lock.lock();
            }
            if (block.error) std::rethrow_exception(block.error);
            pdf = std::move(block.pdf);
            block.pdf = QByteArray();
            from = block.from;
            to = block.to;
            ++joined;
        }
        changed.notify_all();
        joiner.add(pdf);
        if (progress)
            for (int i = from; i < to; ++i) progress(i + 1, n);
        throwIfCancelled(cancelled);
        return true;
    };
    {
        std::optional<Workers> workers;
        FillPace pace(cancelled);
        fillWhileWorking(fill, parts, workers, prepare, work, m, changed, stop, [&](bool working) {
            pace.beat();
            if (!working) return;
            while (join(false)) {}
            for (;;) {
                {
                    const std::lock_guard<std::mutex> lock(m);
                    if (parts.waiting() <= window * kMostPerBlock) break;
                }
                join(true);
            }
        });
        while (join(true)) {}
    }
    whileRepainting([&] { joiner.finish(); }, cancelled);
}

// A PDF file that could not be written whole: the cause, and that nothing
// of it was kept (the part written is removed).
QString pdfNotKept(const QString& path, const tds::WholeFile& file) {
    return QStringLiteral("The PDF file %1 cannot be written: %2. No file has been kept%3.")
        .arg(path, file.failure(), file.diskFull() ? QStringLiteral("; free some space on that disk and make it again") : QString());
}

// Opens a PDF file of the given pages for `paint`; the file appears whole
// or not at all.
void withPdfFile(const QString& path, const QPageLayout& layout, const QString& title,
                 const std::function<void(QPdfWriter&)>& paint) {
    tds::WholeFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw ReportError(QStringLiteral("The PDF file %1 cannot be written: %2").arg(path, file.errorString()));
    // A certificate or statement holds taxpayers' data: for its owner only,
    // from before its first byte.
    tds::protect::ownerOnly(file.handle());
    {
        QPdfWriter writer(&file);
        setUpPdfWriter(writer, layout, title);
        paint(writer);
    }
    if (!file.commit()) throw ReportError(pdfNotKept(path, file));
}


// ---- A long table's pages found on the workers ----
//
// Laid out one piece after the other, a statement of a hundred thousand
// rows takes as long as one thread lays out every row, since each piece
// begins where the one before ended. So its rows are first measured on the
// workers, in pieces of their own (each row's height, and where a page
// ends, as the pieces show it); the pages are worked out from those
// measures; then the pieces that begin on those pages are laid out on the
// workers, each checked against the pages foreseen (every row on the page
// it was foreseen on), and painted there for a PDF file. A piece that
// does not stand as foreseen, or pages that cannot be foreseen (a row cut
// across a page, measures that disagree), are laid out one after the
// other from there on, as before: what prints is the same either way.

// Runs job(k, device) for k from 0 to n - 1 on the workers (each with a
// layout device of its own), at most `ahead` jobs beyond the one taken
// next, and hands each result to take(k, result) in order on the calling
// thread; false from `take` stops the rest. While it waits the calling
// thread keeps its windows painting (heartbeat). With no worker at all,
// the calling thread runs the jobs.
template <class R>
void inOrderOnWorkers(int n, const std::function<R(int, QPaintDevice&)>& job, const std::function<bool(int, R&&)>& take,
                      const std::function<bool()>& cancelled) {
    if (n <= 0) return;
    struct Slot {
        std::optional<R> result;
        std::exception_ptr error;
        bool done = false;
    };
    std::vector<Slot> done(static_cast<size_t>(n));
    std::mutex m;
    std::condition_variable changed;
    std::atomic<int> next{0};
    std::atomic<bool> stop{false};
    const int ahead = 2 * Workers::count(n);
    int taken = 0;   // under m
    const auto work = [&] {
        std::unique_ptr<LayoutDevice> device;
        for (int k = 0; !stop && (k = next++) < n;) {
            {
                std::unique_lock<std::mutex> lock(m);
                changed.wait(lock, [&] { return stop || k < taken + ahead; });
                if (stop) break;
            }
            Slot out;
            try {
                if (!device) device = std::make_unique<LayoutDevice>();
                out.result.emplace(job(k, device->writer));
            } catch (...) {
                out.error = std::current_exception();
            }
            {
                const std::lock_guard<std::mutex> lock(m);
                done[size_t(k)] = std::move(out);
                done[size_t(k)].done = true;
            }
            changed.notify_all();
        }
    };
    Workers workers(n, work, m, changed, stop);
    if (!workers.started()) {
        for (int k = 0; k < n; ++k) {
            throwIfCancelled(cancelled);
            if (!take(k, job(k, *layoutDevice()))) return;
        }
        return;
    }
    for (int k = 0; k < n; ++k) {
        std::optional<R> r;
        {
            std::unique_lock<std::mutex> lock(m);
            Slot& slot = done[size_t(k)];
            while (!changed.wait_for(lock, kHeartbeat, [&] { return slot.done; })) {
                lock.unlock();
                heartbeat(cancelled);
                lock.lock();
            }
            if (slot.error) std::rethrow_exception(slot.error);
            r = std::move(slot.result);
            slot = Slot();
            ++taken;
        }
        changed.notify_all();
        if (!take(k, std::move(*r))) return;
        throwIfCancelled(cancelled);
    }
}

// The rows of a long table's piece as its document laid them out: each
// row's first line's top and last line's bottom (the document's units,
// down the pages). False when a row cannot be told (a cell spanning rows,
// a table in a cell).
struct RowLines {
    qreal top = 0, bottom = 0;
};
bool pieceRows(const QTextDocument& doc, int tableIndex, int count, std::vector<RowLines>& out) {
    const std::vector<QTextTable*> tables = tablesOf(doc);
    if (tableIndex >= int(tables.size())) return false;
    QTextTable* table = tables[size_t(tableIndex)];
    const int heading = table->rows() - count;
    if (heading < 0) return false;
    std::vector<LineSpan> lines;
    for (int r = heading; r < table->rows(); ++r) {
        RowLines row{std::numeric_limits<qreal>::max(), std::numeric_limits<qreal>::lowest()};
        for (int c = 0; c < table->columns(); ++c) {
            const QTextTableCell cell = table->cellAt(r, c);
            if (!cell.isValid() || cell.column() != c) continue;
            if (cell.row() != r || cell.rowSpan() > 1) return false;
            lines.clear();
            if (!cellLines(doc, cell, lines)) return false;
            for (const LineSpan& l : lines) {
                row.top = std::min(row.top, l.top);
                row.bottom = std::max(row.bottom, l.bottom);
            }
        }
        if (row.bottom < row.top) return false;
        out.push_back(row);
    }
    return true;
}

// What the measured pieces tell of the table's pages, in the document's
// units: each row's height (negative where it was cut across a page), the
// top of a page's first row (on a piece's first page, and on the pages
// after, under the repeated heading), the room from one row's last line
// to the next row's first, and the row bottoms seen to fit on a page and
// seen to go on to the next.
struct TableMeasure {
    std::vector<qreal> height;   // by row of the table
    qreal firstTop = -1, laterTop = -1, between = -1;
    qreal fits = std::numeric_limits<qreal>::lowest(), over = std::numeric_limits<qreal>::max();
    bool sound = true;
};

// The same quantity seen twice must agree (the layout is in whole 64ths).
bool agrees(qreal& kept, qreal seen) {
    if (kept < 0) {
        kept = seen;
        return true;
    }
    return std::abs(kept - seen) < 1e-3;
}

// The measures of rows [a, a + rows.size()), laid out as a piece of their
// own beginning a page.
TableMeasure measurePiece(const std::vector<RowLines>& rows, qreal pageHeight) {
    TableMeasure m;
    const auto pageOf = [pageHeight](qreal y) { return int(std::floor(y / pageHeight)); };
    std::vector<int> page(rows.size());
    std::vector<qreal> top(rows.size());
    m.height.resize(rows.size(), -1);
    for (size_t i = 0; i < rows.size(); ++i) {
        page[i] = pageOf(rows[i].top);
        top[i] = rows[i].top - page[i] * pageHeight;
        if (pageOf(rows[i].bottom - 1e-6) == page[i]) m.height[i] = rows[i].bottom - rows[i].top;
    }
    if (rows.empty() || page[0] != 0) {
        m.sound = false;
        return m;
    }
    m.firstTop = top[0];
    for (size_t i = 1; i < rows.size() && m.sound; ++i) {
        if (page[i] == page[i - 1]) {
            if (m.height[i - 1] >= 0 && m.height[i] >= 0) m.sound = agrees(m.between, rows[i].top - rows[i - 1].bottom);
        } else {   // a row beginning a page (the row before may have run on across pages)
            m.sound = agrees(m.laterTop, top[i]);
        }
    }
    for (size_t i = 0; i < rows.size() && m.sound; ++i) {
        if (m.height[i] < 0) continue;
        m.fits = std::max(m.fits, top[i] + m.height[i]);
        // A row that began the next page: where its bottom would have stood
        // on the page before.
        if (i > 0 && page[i] != page[i - 1] && m.height[i - 1] >= 0 && m.between >= 0)
            m.over = std::min(m.over, top[i - 1] + m.height[i - 1] + m.between + m.height[i]);
    }
    return m;
}

// The measures of the pieces, in order, as one. The rows of a piece that
// tells nothing for sure are not measured; pieces that disagree leave
// nothing foreseen.
bool joinMeasure(TableMeasure& all, TableMeasure&& piece) {
    if (!piece.sound) {
        all.height.insert(all.height.end(), piece.height.size(), -1);
        return all.sound;
    }
    all.sound = all.sound && agrees(all.firstTop, piece.firstTop) &&
                (piece.laterTop < 0 || agrees(all.laterTop, piece.laterTop)) &&
                (piece.between < 0 || agrees(all.between, piece.between));
    all.fits = std::max(all.fits, piece.fits);
    all.over = std::min(all.over, piece.over);
    all.height.insert(all.height.end(), piece.height.begin(), piece.height.end());
    return all.sound;
}

// A piece as the measures foresee it: the rows from `from` on, the row
// each of its pages begins with, and the row the next piece begins with
// (its rows' number for the last piece, which holds what follows the
// table).
struct ForeseenPiece {
    int from = 0, next = 0;
    std::vector<int> pageStarts;
    bool last = false;
    int pages() const { return int(pageStarts.size()); }
};

// The pieces from row `from` on (which begins a page), as far as the
// measures foresee them: each of about as many rows as a piece laid out
// one after the other holds. Where a page's end cannot be told for sure
// (a row's bottom between the highest seen to fit and the lowest seen to
// go on, a row cut), the foreseeing stops; `rest` is the first row not
// foreseen (the rows' number when all were).
std::vector<ForeseenPiece> foreseePieces(const TableMeasure& m, int from, int& rest) {
    std::vector<ForeseenPiece> out;
    const int n = int(m.height.size());
    rest = from;
    if (!m.sound || m.between < 0 || !(m.fits < m.over)) return out;
    int s = from;
    while (s < n) {
        ForeseenPiece p;
        p.from = s;
        for (;;) {
            const qreal pageTop = p.pageStarts.empty() ? m.firstTop : m.laterTop;
            if (pageTop < 0) return out;
            p.pageStarts.push_back(s);
            qreal y = pageTop;
            int r = s;
            for (; r < n; ++r) {
                const qreal h = m.height[size_t(r)];
                if (h < 0) return out;
                const qreal bottom = y + h;
                if (r > s && bottom > m.fits + 1e-6) {
                    if (bottom >= m.over - 1e-6) break;
                    return out;   // not for sure
                }
                y = bottom + m.between;
            }
            if (r == n) {
                p.last = true;
                p.next = n;
                out.push_back(std::move(p));
                rest = n;
                return out;
            }
            s = r;
            if (s - p.from >= kRowsPerPiece) break;
        }
        p.next = s;
        out.push_back(std::move(p));
        rest = s;
    }
    return out;
}

// A foreseen piece laid out: whether it stands as foreseen (every row on
// its page, and no more pages than foreseen), what is kept of it, and its
// pages painted into a PDF file of their own when one is asked for.
struct CheckedPiece {
    bool asForeseen = false;
    StoredDocument stored;
    QByteArray pdf;
};

// The PDF file of pages [0, pages) of a laid-out piece, numbered on from
// `number`.
QByteArray piecePdf(const QTextDocument& doc, int pages, int number, const QPageLayout& layout, const QString& title) {
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        setUpPdfWriter(writer, layout, title);
        QPainter p(&writer);
        if (!p.isActive()) throw ReportError(QStringLiteral("The report cannot be printed: the PDF writer did not start."));
        const qreal scale = scaleTo(writer, doc.pageSize());
        for (int i = 0; i < pages; ++i) {
            if (i > 0 && !writer.newPage()) throw ReportError(QStringLiteral("The report cannot be printed: no new page."));
            p.save();
            p.scale(scale, scale);
            drawPage(p, doc, i);
            drawPageNumber(p, doc.pageSize(), doc.defaultFont(), doc.property(kNumberMarginProp).toReal(), number + i);
            p.restore();
        }
    }
    return pdf;
}

CheckedPiece checkPiece(const ReportTemplate& t, const PieceText& text, const QString& title, const ForeseenPiece& f,
                        const PageFrame& frame, QPaintDevice& device, const QPageLayout* pdfLayout, int number) {
    CheckedPiece out;
    // A piece but the last holds the row its next page begins with, which
    // is left to the next piece (its page does not print).
    const int b = f.last ? text.rows() : f.next + 1;
    const QString piece = text.piece(f.from, b, f.last, false);
    RowKeeps keeps;
    const auto doc = documentOf(t, piece, title, true, frame, &device, {}, nullptr, &keeps);
    std::vector<RowLines> rows;
    if (!pieceRows(*doc, 0, b - f.from, rows)) return out;
    const qreal pageHeight = doc->pageSize().height();
    int page = 0;
    for (int i = 0; i < int(rows.size()); ++i) {
        const int r = f.from + i;
        while (page + 1 < f.pages() && f.pageStarts[size_t(page + 1)] <= r) ++page;
        const int expected = !f.last && r == f.next ? f.pages() : page;
        if (int(std::floor(rows[size_t(i)].top / pageHeight)) != expected) return out;
    }
    const int printed = f.last ? doc->pageCount() : f.pages();
    if (!f.last && doc->pageCount() != f.pages() + 1) return out;
    out.asForeseen = true;
    out.stored = {qCompress(piece.toUtf8()), false, false, printed, packKeeps(keeps)};
    if (pdfLayout) out.pdf = piecePdf(*doc, printed, number, *pdfLayout, title);
    return out;
}

// The pieces of a long table: laid out first, the piece that holds what
// stands before the table, one after the other; the rest measured,
// foreseen and checked on the workers, and laid out one after the other
// from the first piece that is not as foreseen. Each piece goes to `sink`
// in order with its pages painted into a PDF file of their own when
// `pdfLayout` is given (numbered on from the pages before it). Told the
// progress over twice the rows: measured, then laid out. The first
// piece's pages are painted on its worker into `firstPainted` when given.
void longTablePieces(const ReportTemplate& t, const QString& html, const LongTable& lt, const RowStore* store,
                     const QString& title, const std::function<void(int, int)>& progress,
                     const std::function<bool()>& cancelled, const QPageLayout* pdfLayout,
                     const std::function<void(StoredDocument&&, QByteArray&&)>& sink,
                     std::vector<PaintedPage>* firstPainted = nullptr) {
    const PieceText text(html, lt, store);
    const int n = text.rows();
    const PageFrame frame = pageFrame();
    int pages = 0;
    const auto deliver = [&](StoredDocument&& d, QByteArray&& pdf) {
        pages += d.pages;
        sink(std::move(d), std::move(pdf));
    };
    // From row `a` on, one piece after the other, until a piece begins
    // after row `past`; the row the next piece begins with.
    const auto oneByOne = [&](int a, int past) {
        do {
            throwIfCancelled(cancelled);
            LaidPiece p = layOutPiece(t, text, title, a, frame, nullptr);
            QByteArray pdf = pdfLayout ? piecePdf(*p.doc, p.stored.pages, pages + 1, *pdfLayout, title) : QByteArray();
            a = p.next;
            deliver(std::move(p.stored), std::move(pdf));
            if (progress) progress(n + a, 2 * n);
        } while (a < n && a <= past);
        return a;
    };
    throwIfCancelled(cancelled);
    // On the workers: the first piece (job 0, what stands before the
    // table with its first rows), and every row measured in pieces of
    // their own (jobs 1 on).
    struct Measured {
        TableMeasure m;
        StoredDocument first;
        QByteArray pdf;
        std::vector<PaintedPage> painted;
        int next = 0;
    };
    const int measured = (n + kRowsPerPiece - 1) / kRowsPerPiece;
    TableMeasure all;
    int from = n;
    inOrderOnWorkers<Measured>(
        measured + 1,
        [&](int k, QPaintDevice& device) {
            Measured out;
            if (k == 0) {
                LaidPiece p = layOutPiece(t, text, title, 0, frame, &device);
                if (pdfLayout) out.pdf = piecePdf(*p.doc, p.stored.pages, 1, *pdfLayout, title);
                if (firstPainted) {
                    out.painted = paintPages(*p.doc);
                    if (int(out.painted.size()) > p.stored.pages) out.painted.resize(size_t(p.stored.pages));
                }
                out.first = std::move(p.stored);
                out.next = p.next;
                return out;
            }
            const int a = (k - 1) * kRowsPerPiece, b = std::min(n, a + kRowsPerPiece);
            const auto doc = documentOf(t, text.piece(a, b, false, false), title, true, frame, &device);
            std::vector<RowLines> rows;
            if (pieceRows(*doc, 0, b - a, rows)) out.m = measurePiece(rows, doc->pageSize().height());
            else out.m.sound = false;
            out.m.height.resize(size_t(b - a), -1);
            return out;
        },
        [&](int k, Measured&& m) {
            if (k == 0) {
                from = m.next;
                if (firstPainted) *firstPainted = std::move(m.painted);
                deliver(std::move(m.first), std::move(m.pdf));
            } else {
                joinMeasure(all, std::move(m.m));
            }
            if (progress) progress(std::min(n, k * kRowsPerPiece), 2 * n);
            return from < n;   // a table of one piece is done
        },
        cancelled);
    if (from >= n) return;
    // The pieces foreseen from `from` on, checked; where they stop (a row
    // not measured, a piece not as foreseen), one piece laid out after the
    // other up to the first row past the stop, and foreseen again from
    // there.
    while (from < n) {
        int rest = from;
        const std::vector<ForeseenPiece> foreseen = foreseePieces(all, from, rest);
        // Each foreseen piece's first page number.
        std::vector<int> numbers;
        for (int k = 0, number = pages + 1; k < int(foreseen.size()); ++k) {
            numbers.push_back(number);
            number += foreseen[size_t(k)].pages();
        }
        int unchecked = rest;   // the first row of the pieces not laid out as foreseen
        inOrderOnWorkers<CheckedPiece>(
            int(foreseen.size()),
            [&](int k, QPaintDevice& device) {
                return checkPiece(t, text, title, foreseen[size_t(k)], frame, device, pdfLayout, numbers[size_t(k)]);
            },
            [&](int k, CheckedPiece&& c) {
                const ForeseenPiece& f = foreseen[size_t(k)];
                if (!c.asForeseen) {
                    unchecked = f.from;
                    rest = f.from;
                    return false;
                }
                deliver(std::move(c.stored), std::move(c.pdf));
                if (progress) progress(n + f.next, 2 * n);
                return true;
            },
            cancelled);
        from = unchecked < n ? oneByOne(unchecked, rest) : n;
    }
}

} // namespace

std::unique_ptr<QTextDocument> ReportHost::renderDocument(const ReportRequest& request) const {
    const ReportTemplate t = loadLayout(request.reportFile);
    return documentOf(t, fill(t, request), request.title, false);
}

Documents ReportHost::renderDocuments(const ReportRequest& request) const {
    const ReportTemplate t = loadLayout(request.reportFile);
    Documents docs;
    const QStringList parts = fillParts(t, request, true);
    const bool paged = !t.pagesOf.isEmpty();
    const PageFrame frame = pageFrame();
    for (const QString& html : parts) {
        const int i = int(docs.size());
        docs.push_back(documentOf(t, html, request.title, paged, frame, nullptr, placeOf(i, int(parts.size()))));
        if (paged) docs.back()->pageCount();   // laid out here, where the progress is told
        if (request.progress) request.progress(int(docs.size()), int(parts.size()));
    }
    return docs;
}

std::unique_ptr<QTextDocument> ReportHost::renderInto(const ReportTemplate& t, const ReportRequest& request,
                                                      const PageSink& pages) const {
    if (!t.pagesOf.isEmpty()) {
        paintOnWorkers(t, partsOf(t, request), request.title, request.progress, request.cancelled, pages);
        return nullptr;
    }
    auto doc = documentOf(t, fill(t, request), request.title, false);
    if (request.progress) request.progress(1, 1);
    return doc;
}

std::optional<LongTable> ReportHost::filledLongTable(const ReportTemplate& t, const ReportRequest& request, QString& html,
                                                    RowStore& store) const {
    fillEach(t, request, false, {}, [&](QString&& part) { html = std::move(part); }, &store);
    if (auto lt = longTableOf(html, &store)) return lt;
    if (store.size() > 0) {
        html = withStreamedRows(html, store);
        store = RowStore();
    }
    return longTableOf(html);
}

PrintedReport ReportHost::renderPrinted(const ReportRequest& request) const {
    const ReportTemplate t = loadLayout(request.reportFile);
    PrintedReport out;
    out.pageLayout = pageLayoutOf(t);
    out.title = request.title;
    const PageFrame frame = pageFrame();
    out.layout = t;
    out.frameMargin = frame.margin;
    out.numberMargin = frame.numberMargin;
    out.frameDpi = frame.screenDpi;
    if (t.pagesOf.isEmpty()) {
        RowStore store;
        QString html;
        const auto lt = filledLongTable(t, request, html, store);
        if (lt) {
            longTablePieces(t, html, *lt, &store, request.title, request.progress, request.cancelled, nullptr,
                            [&](StoredDocument&& d, QByteArray&&) { out.documents.push_back(std::move(d)); },
                            &out.firstPages);
            return out;
        }
        out.document = documentOf(t, html, request.title, false);
        if (request.progress) request.progress(1, 1);
        return out;
    }
    // Each document laid out once on a worker, for the pages it prints;
    // kept as its filled text until a page of it is shown or printed.
    onWorkers<StoredDocument>(
        t, partsOf(t, request), request.title, request.progress, request.cancelled,
        [](const QTextDocument& doc, QString& html, RowPlace place) {
            return StoredDocument{qCompress(html.toUtf8()), place.afterRow, place.beforeRow, printedPageCount(doc), {}};
        },
        [&](StoredDocument&& d) { out.documents.push_back(std::move(d)); });
    return out;
}

void writeDocumentPdf(const QTextDocument& doc, const QString& path) { writeDocumentsPdf({&doc}, path); }

void writeDocumentsPdf(const std::vector<const QTextDocument*>& docs, const QString& path) {
    if (docs.empty()) throw ReportError(QStringLiteral("The PDF file %1 has nothing to hold.").arg(path));
    const QTextDocument& doc = *docs.front();
    withPdfFile(path, layoutOf(doc), doc.metaInformation(QTextDocument::DocumentTitle),
                [&](QPdfWriter& writer) { printDocuments(docs, writer); });
}

namespace {
// A PDF file written as it goes by `write`; the file appears whole or not
// at all. `cancelled` is asked (and the windows repaint) while it is flushed.
void writeJoinedPdf(const QString& path, const std::function<void(QIODevice&)>& write,
                    const std::function<bool()>& cancelled) {
    tds::WholeFile file(path);
    const bool opened = file.open(QIODevice::WriteOnly);
    if (opened) tds::protect::ownerOnly(file.handle());
    if (!opened) throw ReportError(QStringLiteral("The PDF file %1 cannot be written: %2").arg(path, file.errorString()));
    try {
        write(file);
    } catch (const ReportCancelled&) {
        file.cancelWriting();
        throw;
    } catch (const ReportError&) {
        const bool written = !file.diskFull() && file.error() == QFileDevice::NoError;
        const QString notKept = written ? QString() : pdfNotKept(path, file);
        file.cancelWriting();
        if (!written) throw ReportError(notKept);
        throw;
    } catch (...) {
        file.cancelWriting();
        throw;
    }
    // (The flush of thousands of pages to the disk takes a while.)
    bool kept = false;
    whileRepainting([&] { kept = file.commit(); }, cancelled);
    if (!kept) throw ReportError(pdfNotKept(path, file));
}

// A paged layout's PDF file made on the workers from `fill`, written as it
// is joined; the file appears whole or not at all.
void writePagedPdf(const ReportTemplate& t, const PartSource& fill, const QString& title,
                   const std::function<void(int, int)>& progress, const std::function<bool()>& cancelled,
                   const QString& path, const std::vector<StoredDocument>* stored = nullptr) {
    writeJoinedPdf(
        path, [&](QIODevice& file) { pdfOnWorkers(t, fill, title, progress, cancelled, pageLayoutOf(t), file, stored); },
        cancelled);
}
} // namespace

void writeReportPdf(const PrintedReport& report, const QString& path) {
    if (report.document || report.documents.empty()) {
        withPdfFile(path, report.pageLayout, report.title, [&](QPdfWriter& writer) { printReport(report, writer); });
        return;
    }
    writePagedPdf(report.layout, storedParts(report.documents), report.title, {}, {}, path, &report.documents);
}

void ReportHost::writePdf(const ReportRequest& request, const QString& path) const {
    const ReportTemplate t = loadLayout(request.reportFile);
    if (t.pagesOf.isEmpty()) {
        RowStore store;
        QString html;
        const auto lt = filledLongTable(t, request, html, store);
        if (lt) {
            // Each piece painted into a PDF file of its own as it is laid
            // out, the files joined in order as they come.
            writeJoinedPdf(path, [&](QIODevice& file) {
                PdfJoiner joiner(file);
                const QPageLayout layout = pageLayoutOf(t);
                longTablePieces(t, html, *lt, &store, request.title, request.progress, request.cancelled, &layout,
                                [&](StoredDocument&&, QByteArray&& pdf) { joiner.add(pdf); });
                whileRepainting([&] { joiner.finish(); }, request.cancelled);
            }, request.cancelled);
            return;
        }
        withPdfFile(path, pageLayoutOf(t), request.title, [&](QPdfWriter& writer) {
            const auto doc = documentOf(t, html, request.title, false);
            if (request.progress) request.progress(1, 1);
            printDocuments({doc.get()}, writer);
        });
        return;
    }
    writePagedPdf(t, partsOf(t, request), request.title, request.progress, request.cancelled, path);
}

void ReportHost::print(const ReportRequest& request, QPrinter& printer) const {
    const ReportTemplate t = loadLayout(request.reportFile);
    printer.setPageLayout(pageLayoutOf(t));
    printer.setDocName(request.title);
    if (t.pagesOf.isEmpty()) {
        printReport(renderPrinted(request), printer);
        return;
    }
    std::optional<PagePrinter> pages;
    const auto doc = renderInto(t, request, [&](std::vector<PaintedPage>&& painted) {
        if (!pages) pages.emplace(printer);
        pages->print(painted);
    });
    if (doc) printDocuments({doc.get()}, printer);
}

PreviewWindow* ReportHost::run(const ReportRequest& given, QWidget* parent, const QRect& area) const {
    // A request without a progress of its own shows the host's, with its
    // Cancel, once the work has run half a second; between its steps the
    // windows repaint (their keys and clicks wait, but for the Cancel).
    ReportRequest request = given;
    std::unique_ptr<QProgressDialog> bar;
    QElapsedTimer since;
    if (!request.progress && !request.cancelled && qobject_cast<QApplication*>(QCoreApplication::instance())) {
        bar = std::make_unique<QProgressDialog>(QStringLiteral("Preparing %1 ...").arg(request.title),
                                                QStringLiteral("Cancel"), 0, 0, parent);
        bar->setObjectName(QStringLiteral("reportProgress"));
        bar->setWindowTitle(request.title);
        bar->setMinimumDuration(INT_MAX);   // shown here, modal, once the work has run half a second
        bar->setAutoReset(false);
        bar->setAutoClose(false);
        since.start();
        QProgressDialog* b = bar.get();
        // Until the bar shows, the windows repaint but take no keys or
        // clicks (those wait in the window system); once it shows, it is
        // modal and only its Cancel takes a click. Events are handled every
        // 20 ms at most: a report of thousands of documents is told each.
        auto lastEvents = std::make_shared<QElapsedTimer>();
        lastEvents->start();
        const auto handle = [b, &since, lastEvents] {
            if (lastEvents->elapsed() < 20) return;
            lastEvents->restart();
            if (!b->isVisible() && since.elapsed() >= 500) {
                b->setWindowModality(Qt::ApplicationModal);
                b->show();
            }
            QCoreApplication::processEvents(b->isVisible() ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
        };
        request.progress = [b, handle, lastEvents](int done, int all) {
            if (b->maximum() != all) b->setMaximum(all);
            // The bar moves when the events are handled (a modal dialog's
            // setValue handles them itself).
            if (lastEvents->elapsed() >= 20 || done >= all) b->setValue(std::min(done, all));
            handle();
        };
        request.cancelled = [b, handle] {
            handle();
            return b->wasCanceled();
        };
    }
    try {
        PreviewWindow* w = runRequest(request, parent, area);
        return w;
    } catch (const ReportCancelled&) {
        // The user's own choice: nothing was made, and nothing is told.
        return nullptr;
    }
}

PreviewWindow* ReportHost::runRequest(const ReportRequest& request, QWidget* parent, const QRect& area) const {
    switch (request.destination) {
    case Destination::PdfFile:
        if (request.pdfPath.isEmpty()) throw ReportError(QStringLiteral("The report \"%1\" has no PDF file to go to.").arg(request.title));
        writePdf(request, request.pdfPath);
        return nullptr;
    case Destination::Printer: {
        const PrintedReport report = renderPrinted(request);
        QPrinter printer(QPrinter::HighResolution);
        printer.setPageLayout(report.pageLayout);
        printer.setDocName(request.title);
        QPrintDialog dlg(&printer, parent);
        dlg.setWindowTitle(request.title);
        if (dlg.exec() == QDialog::Accepted) printReport(report, printer);
        return nullptr;
    }
    case Destination::Preview:
    default: {
        auto* w = new PreviewWindow(renderPrinted(request), parent);
        if (!area.isValid()) {
            w->showMaximized();
            return w;
        }
        // The frame fills the area: its title bar and borders come off
        // the room the pages get.
        w->resize(area.size());
        w->show();
        const QRect frame = w->frameGeometry(), inner = w->geometry();
        w->resize(area.width() - (frame.width() - inner.width()), area.height() - (frame.height() - inner.height()));
        w->move(area.topLeft());
        return w;
    }
    }
}

QPageLayout documentPageLayout(const QTextDocument& doc) { return layoutOf(doc); }

} // namespace tds::report
