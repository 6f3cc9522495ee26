#include "revised/CorrWindowParts.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QAction>
#include <QMenu>
#include <algorithm>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QLabel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QCoreApplication>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>

#include "platform/core/values.h"
#include "platform/db/connection.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/grid.h"
#include "platform/ui/pagefocus.h"
#include "platform/ui/typinglimit.h"
#include "returns/common/ListFlags.h"
#include "returns/nonsalary/ChallanGridEditor.h"
#include "revised/RevisedState.h"
#include "shell/modError.h"
#include "platform/db/datafolder.h"

using tds::db::DbError;
using tds::db::Value;

namespace tds::revised::corrwin {

QString errorText(const std::exception& e) {
    if (const auto* db = dynamic_cast<const DbError*>(&e)) return QStringLiteral("%1-%2").arg(db->code()).arg(db->message());
    return QString::fromUtf8(e.what());
}

QString numberedErrorText(const std::exception& e) {
    if (dynamic_cast<const DbError*>(&e)) return errorText(e);
    return modError::ErrorText(e);
}

QString yesNo(const QComboBox* c) { return tds::returns::yesNoFlag(c); }

void selectYesNo(QComboBox* c, const QString& v) { tds::returns::selectYesNo(c, v); }

void selectText(QComboBox* c, const QString& v, bool trim) {
    if ((trim ? v.trimmed() : v).isEmpty()) return;
    const int i = c->findText(v);
    if (i >= 0) c->setCurrentIndex(i);
}

QString shownDate(const Value& v) {
    const QString t = v.toText().trimmed();
    const QString dmy = tds::values::isoToDmy(t);
    return dmy.isEmpty() ? t : dmy;
}

Value dateValue(const QString& typed) {
    const QString t = typed.trimmed();
    if (t.isEmpty()) return Value();
    const QString iso = tds::values::dmyToIso(t);
    return iso.isEmpty() ? Value(t) : Value(iso);
}

qint64 whole(const QString& text) { return qint64(tds::values::numericValueDouble(text)); }

bool blank(QStringView t) {
    for (QChar c : t)
        if (!c.isSpace()) return false;
    return true;
}

int dedTypeNo(const QString& code) {
    const tds::db::Recordset rs =
        Connection().query(QStringLiteral("SELECT Srno FROM DeductorType_Master WHERE dtypCode = ?"), {code});
    if (rs.eof()) return -1;
    return int(tds::values::numericValueDouble(rs.text(QStringLiteral("Srno"))));
}

int keyAsciiOf(const QKeyEvent* e) { return tds::nonsalary::KeyAsciiOf(e); }

QLineEdit* box(QWidget* parent, int maxLength, bool cutsSetText) {
    auto* e = new QLineEdit(parent);
    if (maxLength > 0) {
        if (cutsSetText) e->setMaxLength(maxLength);
        else tds::ui::setTypingLimit(e, maxLength);
    }
    return e;
}

QComboBox* combo(QWidget* parent, const QStringList& items) {
    auto* c = new QComboBox(parent);
    c->addItems(items);
    c->setCurrentIndex(-1);
    return c;
}

QPushButton* button(QWidget* parent, const QString& caption, bool autoDefault) {
    auto* b = new QPushButton(caption, parent);
    if (!autoDefault) b->setAutoDefault(false);
    return b;
}

void ProgressLine::start(const QString& status, int maximum) const {
    label->setText(status);
    label->show();
    bar->setRange(0, qMax(0, maximum));
    bar->setValue(0);
    bar->show();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void ProgressLine::full(int count) const {
    bar->setMaximum(count);
    bar->setValue(count);
}

void ProgressLine::end() const {
    bar->hide();
    label->hide();
}

bool runStep(const QString& place, ErrorWording wording, const std::function<void()>& work, const ProgressLine* progress,
             const std::function<void()>& undo) {
    try {
        work();
        if (progress) progress->end();
        return true;
    } catch (const std::exception& e) {
        if (undo) undo();
        if (progress) progress->end();
        modError::ReportError(e, place, wording);
        return false;
    }
}

QString CorrRowsWhere(const CorrRowsKey& key, tds::db::Params& p) {
    p.push_back(Value(qint64(key.drCode)));
    p.push_back(key.prevYear);
    QString sql = QStringLiteral(" WHERE DRCODE = ? AND PREV_YEAR = ?");
    if (key.formTag) {
        sql += QStringLiteral(" AND FMNO = ?");
        p.push_back(*key.formTag);
    }
    if (key.quarter) {
        sql += QStringLiteral(" AND QUARTER = ?");
        p.push_back(*key.quarter);
    }
    sql += QStringLiteral(" AND FQUARTER = ?");
    p.push_back(key.fQuarter);
    return sql;
}

bool ClearCorrRows(const QString& table, const CorrRowsKey& key, const QString& place) {
    try {
        tds::db::Connection& c = Connection();
        const tds::db::JobMark jobMark(QStringLiteral("correction save"));
        tds::db::Transaction t(c);
        tds::db::Params p;
        const QString where = CorrRowsWhere(key, p);
        c.execute(QStringLiteral("DELETE FROM [%1]").arg(table) + where, p);
        t.commit();
        return true;
    } catch (const std::exception& e) {
        modError::LogError(errorText(e), place);
        return false;
    }
}

void BuildCorrGridMenu(const CorrGridMenu& out, QWidget* parent, const QString& title,
                       const CorrGridMenuCommands& commands) {
    out.menu = new QMenu(title, parent);
    QMenu* fill = out.menu->addMenu(QStringLiteral("F&ill"));
    out.fillDown = fill->addAction(QStringLiteral("&Down"));
    out.fillSeries = fill->addAction(QStringLiteral("&Series..."));
    out.menu->addSeparator();
    out.delRows = out.menu->addAction(QStringLiteral("&Delete Rows"));
    out.clear = out.menu->addAction(QStringLiteral("&Clear"));
    out.menu->addSeparator();
    out.find = out.menu->addAction(QStringLiteral("&Find..."));
    out.menu->addSeparator();
    out.pasteExcel = out.menu->addAction(QStringLiteral("Paste from Excel"));
    const std::pair<QAction*, const std::function<void()>*> entries[] = {
        {out.fillDown, &commands.fillDown}, {out.fillSeries, &commands.fillSeries}, {out.delRows, &commands.delRows},
        {out.clear, &commands.clear},       {out.find, &commands.find},             {out.pasteExcel, &commands.pasteExcel}};
    for (const auto& [action, command] : entries)
        if (*command) QObject::connect(action, &QAction::triggered, parent, *command);
}

bool PopupCorrGridMenu(QMenu* menu, QAction* pasteExcel, const tds::ui::FlexGrid& grid, Qt::MouseButton button, int x,
                       int y) {
    if (button != Qt::RightButton || grid.MouseRow() == 0) return false;
    const QClipboard* clip = QGuiApplication::clipboard();
    pasteExcel->setEnabled(clip && !clip->text().isEmpty());
    menu->popup(grid.mapToGlobal(QPoint(x, y)));
    return true;
}

CorrDialogKey DialogKeyOf(const QKeyEvent* e, std::span<const QWidget* const> gridParts) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        const QWidget* f = QApplication::focusWidget();
        if (!f || std::find(gridParts.begin(), gridParts.end(), f) == gridParts.end()) return CorrDialogKey::NextBox;
    }
    if (e->key() == Qt::Key_Escape) return CorrDialogKey::Taken;
    return CorrDialogKey::Pass;
}

bool CheckCorrYearEnd(QWidget* window, const std::array<QLineEdit*, 26>& Text1, bool tellTyped) {
    const QString year = Text1[3]->text().trimmed();
    if (year.size() < 4) {
        if ((tellTyped && !year.isEmpty()) || window->isVisible())
            tds::ui::msgBox(QStringLiteral("Invalid Previous Year Ending."), tds::ui::MsgButtons::OK,
                            tds::ui::MsgIcon::Exclamation, QString(), window);
        return false;
    }
    // The two digits of the next year: a year ended in ...99 is followed by ...00.
    const qint64 next = (whole(year.right(2)) + 1) % 100;
    Text1[1]->setText(year + u'-' + QString::number(next).rightJustified(2, u'0'));
    return true;
}

ProgressLine AddStatusLine(QWidget* window, QBoxLayout* outer, QWidget* hint) {
    auto* status = new QHBoxLayout;
    const ProgressLine line{new QLabel(window), new QProgressBar(window)};
    line.label->hide();
    line.bar->hide();
    status->addWidget(line.label);
    status->addWidget(line.bar, 1);
    if (hint) status->addWidget(hint);
    outer->addLayout(status);
    return line;
}

QWidget* GridPage(QVBoxLayout*& layout, tds::ui::FlexGrid*& grid, const QString& name, tds::ui::CellEditor*& editor,
                  int stretch) {
    auto* page = new QWidget;
    layout = new QVBoxLayout(page);
    grid = MakeGrid(page, name, editor);
    layout->addWidget(grid, stretch);
    return page;
}

tds::ui::FlexGrid* MakeGrid(QWidget* page, const QString& name, tds::ui::CellEditor*& editor) {
    auto* grid = new tds::ui::FlexGrid(page);
    grid->setObjectName(name);
    editor = new tds::ui::CellEditor(grid);
    return grid;
}

QWidget* ScrolledPage(QWidget* page, QGridLayout*& g) {
    auto* pl = new QVBoxLayout(page);
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    auto* inner = new QWidget;
    g = new QGridLayout(inner);
    scroll->setWidget(inner);
    pl->addWidget(scroll);
    return inner;
}

void showOnlyTab(QTabWidget* tabs, std::span<QWidget* const> frames, int tab) {
    for (int i = 0; i < tabs->count(); ++i) tabs->setTabEnabled(i, i == tab);
    tabs->setCurrentIndex(tab);
    enableOnlyFrame(frames, tab);
    tds::ui::focusPageEntry(tabs->currentWidget());
}

void enableOnlyFrame(std::span<QWidget* const> frames, int tab) {
    for (size_t i = 0; i < frames.size(); ++i) frames[i]->setEnabled(int(i) == tab);
}

bool refuse(QWidget* window, const QString& text, tds::ui::MsgIcon icon, QWidget* focus) {
    tds::ui::msgBox(text, tds::ui::MsgButtons::OK, icon, QString(), window);
    if (focus) focus->setFocus();
    return false;
}

bool CheckCorrYears(QWidget* window, const std::array<QLineEdit*, 26>& Text1) {
    if (Text1[3]->text().trimmed().isEmpty())
        return refuse(window, QStringLiteral("Enter Previous year ended on."), tds::ui::MsgIcon::Exclamation, Text1[3]);
    if (Text1[1]->text().trimmed().isEmpty())
        return refuse(window, QStringLiteral("Enter Assessment Year."), tds::ui::MsgIcon::Exclamation, nullptr);
    return true;
}

QLabel* addCaptionRow(QGridLayout* g, QWidget* parent, int& row, const QString& caption, QWidget* w, QWidget* w2,
                      const QString& caption2) {
    auto* l = new QLabel(caption, parent);
    g->addWidget(l, row, 0);
    g->addWidget(w, row, 1);
    if (w2 && !caption2.isEmpty()) {
        auto* h = new QHBoxLayout;
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(new QLabel(caption2, parent));
        h->addWidget(w2, 1);
        g->addLayout(h, row, 2);
    } else if (w2) {
        g->addWidget(w2, row, 2);
    }
    ++row;
    return l;
}

void BuildCorrDeductorBoxes(std::array<QLineEdit*, 26>& Text1, std::array<QComboBox*, 8>& Combo1,
                            std::initializer_list<int> lists, const std::array<int, 26>& limits, QWidget* parent,
                            QObject* filter) {
    for (size_t i = 0; i < Text1.size(); ++i) {
        Text1[i] = box(parent, limits[i]);
        Text1[i]->setObjectName(QStringLiteral("Text1_%1").arg(i));
        Text1[i]->installEventFilter(filter);
    }
    for (int i : lists) {
        Combo1[size_t(i)] = combo(parent);
        Combo1[size_t(i)]->setObjectName(QStringLiteral("Combo1_%1").arg(i));
    }
    for (int i : {0, 5, 6}) Combo1[size_t(i)]->addItems(kYesNo);
}

void SetCorrErrorGridCols(tds::ui::FlexGrid& grid) {
    grid.clear();
    grid.setRows(2);
    grid.setCols(2);
    grid.setTextMatrix(0, 0, QStringLiteral("Error Description"));
    grid.setTextMatrix(0, 1, QStringLiteral("Field"));
    grid.setColWidth(0, 7000);
    grid.setColWidth(1, 3000);
}

} // namespace tds::revised::corrwin
