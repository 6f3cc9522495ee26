#include "platform/report/reporthost.h"

#include <sqlite3.h>
#include <kainjow/mustache.hpp>

#include <algorithm>
#include <functional>

#include <QAbstractTextDocumentLayout>
#include <QDate>
#include <QPainter>
#include <QBuffer>
#include <QGuiApplication>
#include <QScreen>
#include <QTextFrame>
#include <QDir>
#include <QFileInfo>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextDocument>
#include "platform/core/settings.h"
#include "platform/core/values.h"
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

// The rows of a recordset for the template; `nested` adds a row's own lists
// (its nested queries) to it.
mu::data rowsData(const db::Recordset& rs, const QString& name, mu::data& ctx,
                  const std::function<void(mu::data& row, const std::vector<db::Value>& values)>& nested = {}) {
    mu::data list{mu::data::type::list};
    const QStringList& names = rs.fieldNames();
    std::vector<Decimal> totals(size_t(names.size()));
    std::vector<bool> numeric(size_t(names.size()), true), seen(size_t(names.size()), false);
    int n = 0;
    for (const auto& row : rs.rows()) {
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
            if (isNumber(v)) {
                amount.set(key, u8(values::formatAmount(v.toDecimal())));
                totals[size_t(i)] += v.toDecimal();
                seen[size_t(i)] = true;
            } else {
                amount.set(key, std::string());
                if (!v.isNull()) numeric[size_t(i)] = false;
            }
            dmy.set(key, v.type() == db::Value::Type::Text ? u8(values::isoToDmy(v.toText())) : std::string());
        }
        r.set("_amount", amount);
        r.set("_dmy", dmy);
        r.set("_n", std::to_string(++n));
        // For page breaks between groups: {{^_first}}...{{/_first}}.
        r.set("_first", mu::data(n == 1 ? mu::data::type::bool_true : mu::data::type::bool_false));
        r.set("_last", mu::data(n == rs.recordCount() ? mu::data::type::bool_true : mu::data::type::bool_false));
        if (nested) nested(r, row);
        list.push_back(r);
    }
    mu::data total{mu::data::type::object};
    for (int i = 0; i < names.size(); ++i)
        if (numeric[size_t(i)] && seen[size_t(i)]) total.set(u8(names[i]), u8(values::formatAmount(totals[size_t(i)])));
    ctx.set(u8(name + QStringLiteral("_count")), std::to_string(n));
    ctx.set(u8(name + QStringLiteral("_total")), total);
    return list;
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
QPaintDevice* layoutDevice() {
    // A PDF writer that is never painted on: text is measured as the PDF
    // and the printers draw it (unhinted), so it wraps where it is printed.
    struct Device {
        QBuffer buffer;
        QPdfWriter writer{&buffer};
        Device() { writer.setResolution(int(kLayoutDpi)); }
    };
    static Device device;
    return &device.writer;
}

// The margin inside the printable area on every side, as the report
// control printed its pages (the page number stands in the bottom one).
qreal innerMargin() { return 2 / 2.54 * layoutDpi(); }

// The pages of the document: the layout's printable area, in the
// document's own units.
QSizeF pageSizeOf(const QPageLayout& layout) {
    const QRectF paint = layout.paintRect(QPageLayout::Point);
    const qreal k = layoutDpi() / 72.0;
    return QSizeF(paint.width() * k, paint.height() * k);
}

// Frame margins are given at the screen's resolution; the layout scales
// them to its device.
qreal screenDpi() {
    if (QCoreApplication::testAttribute(Qt::AA_Use96Dpi)) return 96;
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? qRound(s->logicalDotsPerInchY()) : 100;
}

void setInnerMargins(QTextDocument& doc) {
    QTextFrameFormat fmt = doc.rootFrame()->frameFormat();
    const qreal m = int(2 / 2.54 * screenDpi());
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

void printDocuments(const std::vector<const QTextDocument*>& docs, QPagedPaintDevice& device) {
    if (docs.size() == 1 && !docs.front()->property(kPagedProp).toBool()) {
        docs.front()->print(&device);
        return;
    }
    QPainter p(&device);
    if (!p.isActive()) throw ReportError(QStringLiteral("The report cannot be printed: the printer did not start."));
    int printed = 0;
    for (const QTextDocument* d : docs) {
    const QTextDocument& doc = *d;
    const QSizeF page = doc.pageSize();
    const qreal scale = std::min(qreal(device.width()) / page.width(), qreal(device.height()) / page.height());
    const int pages = doc.pageCount();
    QFont numberFont = doc.defaultFont();
    numberFont.setPixelSize(std::max(1, qRound(numberFont.pointSizeF() * layoutDpi() / 72.0)));
    const QFontMetricsF fm(numberFont);
    for (int i = 0; i < pages; ++i) {
        if (printed++ > 0 && !device.newPage()) throw ReportError(QStringLiteral("The report cannot be printed: no new page."));
        p.save();
        p.scale(scale, scale);
        const QRectF view(0, i * page.height(), page.width(), page.height());
        p.save();
        p.translate(0, -view.top());
        p.setClipRect(view);
        QAbstractTextDocumentLayout::PaintContext ctx;
        ctx.clip = view;
        ctx.palette.setColor(QPalette::Text, Qt::black);
        doc.documentLayout()->draw(&p, ctx);
        p.restore();
        const QString number = QString::number(printed);
        p.setFont(numberFont);
        p.setPen(Qt::black);
        p.drawText(QPointF(page.width() - innerMargin() - fm.horizontalAdvance(number),
                           page.height() - innerMargin() + fm.ascent() + 5 * layoutDpi() / 72.0),
                   number);
        p.restore();
    }
    }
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
    if (!t.layoutOf.isEmpty()) {
        const QString file = QFileInfo(t.path).path() + u'/' + t.layoutOf + QStringLiteral(".html");
        const QString from = t.path;
        t = loadTemplate(file);
        if (!t.layoutOf.isEmpty())
            throw ReportError(QStringLiteral("The report layout %1 prints as %2, which prints as another layout in turn.")
                                  .arg(from, file));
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
    return t;
}

QString ReportHost::renderHtml(const ReportRequest& request) const {
    return fill(loadLayout(request.reportFile), request);
}

QStringList ReportHost::fillParts(const ReportTemplate& t, const ReportRequest& request, bool split) const {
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
    for (auto it = t.parts.cbegin(); it != t.parts.cend(); ++it) ctx.set(u8(it.key()), u8(it.value()));

    try {
        if (!sel.isEmpty()) checkFields(conn_, sel, request.title);
        bool selectionUsed = false;
        // A query's list; the queries nested in it run once per row.
        std::function<mu::data(const ReportQuery&, const ParentRow&, mu::data&)> listOf =
            [&](const ReportQuery& q, const ParentRow& parent, mu::data& owner) {
                const BoundQuery b = bindQuery(q, t, sel, request.formulas, parent);
                selectionUsed = selectionUsed || b.usesSelection;
                checkReadOnly(conn_, b.sql, q.name, t.path);
                const db::Recordset rs = conn_.query(b.sql, b.params);
                return rowsData(rs, q.name, owner, [&](mu::data& row, const std::vector<db::Value>& values) {
                    for (const ReportQuery& child : t.queries)
                        if (child.parent == q.name) row.set(u8(child.name), listOf(child, {&rs.fieldNames(), &values}, row));
                });
            };
        for (const ReportQuery& q : t.queries)
            if (q.parent.isEmpty()) ctx.set(u8(q.name), listOf(q, {}, ctx));
        if (!sel.isEmpty() && !selectionUsed)
            throw ReportError(QStringLiteral("The report layout %1 takes no selection formula, but the request gives one.").arg(t.path));
    } catch (const db::DbError& e) {
        throw ReportError(QStringLiteral("The report \"%1\" (%2) cannot read its data: %3").arg(request.title, t.path, e.message()));
    }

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
    const mu::data* rows = split && !t.pagesOf.isEmpty() ? ctx.get(u8(t.pagesOf)) : nullptr;
    if (!rows || !rows->is_list() || rows->list_value().size() < 2) return {render(ctx)};
    // One part per row of the paged query, the list holding that row alone.
    const mu::list all = rows->list_value();
    QStringList parts;
    for (const mu::data& row : all) {
        // A document of its own begins on a page of its own: the row is
        // the first (and last) of its list, so no break is written.
        mu::data alone = row;
        alone.set("_first", mu::data(mu::data::type::bool_true));
        alone.set("_last", mu::data(mu::data::type::bool_true));
        mu::data one{mu::data::type::list};
        one.push_back(alone);
        ctx.set(u8(t.pagesOf), one);
        parts << render(ctx);
    }
    return parts;
}

QString ReportHost::fill(const ReportTemplate& t, const ReportRequest& request) const {
    return fillParts(t, request, false).join(QString());
}

namespace {
// A layout without "pages:" is one document that the printers lay out
// afresh at their resolution (QTextDocument::print); each document of a
// paged layout is laid out here, once, into its pages.
std::unique_ptr<QTextDocument> documentOf(const ReportTemplate& t, const QString& html, const QString& title, bool paged) {
    auto doc = std::make_unique<QTextDocument>();
    doc->setProperty(kPageSizeProp, int(t.pageSize));
    doc->setProperty(kOrientationProp, int(t.orientation));
    doc->setProperty(kPagedProp, paged);
    // Device, font and pages first: the HTML is then laid out once.
    if (paged) doc->documentLayout()->setPaintDevice(layoutDevice());
    QFont f = doc->defaultFont();
    f.setPointSizeF(9.5);
    doc->setDefaultFont(f);
    if (paged) doc->setPageSize(pageSizeOf(layoutOf(*doc)));
    doc->setHtml(html);
    if (paged) setInnerMargins(*doc);   // the HTML brings margins of its own
    doc->setMetaInformation(QTextDocument::DocumentTitle, title);
    return doc;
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
    for (const QString& html : parts) {
        docs.push_back(documentOf(t, html, request.title, !t.pagesOf.isEmpty()));
        if (!t.pagesOf.isEmpty()) docs.back()->pageCount();   // laid out here, where the progress is told
        if (request.progress) request.progress(int(docs.size()), int(parts.size()));
    }
    return docs;
}

void writeDocumentPdf(const QTextDocument& doc, const QString& path) { writeDocumentsPdf({&doc}, path); }

void writeDocumentsPdf(const std::vector<const QTextDocument*>& docs, const QString& path) {
    if (docs.empty()) throw ReportError(QStringLiteral("The PDF file %1 has nothing to hold.").arg(path));
    const QTextDocument& doc = *docs.front();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw ReportError(QStringLiteral("The PDF file %1 cannot be written: %2").arg(path, file.errorString()));
    {
        QPdfWriter writer(&file);
        writer.setTitle(doc.metaInformation(QTextDocument::DocumentTitle));
        writer.setCreator(QStringLiteral("tds report"));
        writer.setPageLayout(layoutOf(doc));
        writer.setResolution(300);
        printDocuments(docs, writer);
    }
    if (!file.commit())
        throw ReportError(QStringLiteral("The PDF file %1 cannot be written: %2").arg(path, file.errorString()));
}

void ReportHost::writePdf(const ReportRequest& request, const QString& path) const {
    const Documents docs = renderDocuments(request);
    writeDocumentsPdf(pointers(docs), path);
}

void ReportHost::print(const ReportRequest& request, QPrinter& printer) const {
    const Documents docs = renderDocuments(request);
    printer.setPageLayout(layoutOf(*docs.front()));
    printer.setDocName(request.title);
    printDocuments(pointers(docs), printer);
}

PreviewWindow* ReportHost::run(const ReportRequest& request, QWidget* parent) const {
    switch (request.destination) {
    case Destination::PdfFile:
        if (request.pdfPath.isEmpty()) throw ReportError(QStringLiteral("The report \"%1\" has no PDF file to go to.").arg(request.title));
        writePdf(request, request.pdfPath);
        return nullptr;
    case Destination::Printer: {
        const Documents docs = renderDocuments(request);
        QPrinter printer(QPrinter::HighResolution);
        printer.setPageLayout(layoutOf(*docs.front()));
        printer.setDocName(request.title);
        QPrintDialog dlg(&printer, parent);
        dlg.setWindowTitle(request.title);
        if (dlg.exec() == QDialog::Accepted) printDocuments(pointers(docs), printer);
        return nullptr;
    }
    case Destination::Preview:
    default: {
        auto* w = new PreviewWindow(renderDocuments(request), request.title, parent);
        w->showMaximized();
        return w;
    }
    }
}

QPageLayout documentPageLayout(const QTextDocument& doc) { return layoutOf(doc); }

} // namespace tds::report
