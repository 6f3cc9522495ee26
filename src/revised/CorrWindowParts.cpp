#include "revised/CorrWindowParts.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include "platform/core/values.h"
#include "platform/db/connection.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/grid.h"
#include "platform/ui/typinglimit.h"
#include "revised/RevisedState.h"

using tds::db::DbError;
using tds::db::Value;

namespace tds::revised::corrwin {

QString errorText(const std::exception& e) {
    if (const auto* db = dynamic_cast<const DbError*>(&e)) return QStringLiteral("%1-%2").arg(db->code()).arg(db->message());
    return QString::fromUtf8(e.what());
}

QString yesNo(const QComboBox* c) {
    if (c->currentIndex() == 0) return QStringLiteral("Y");
    if (c->currentIndex() == 1) return QStringLiteral("N");
    return QString();
}

void selectYesNo(QComboBox* c, const QString& v) {
    if (v == QLatin1String("Y")) c->setCurrentIndex(0);
    else if (v == QLatin1String("N")) c->setCurrentIndex(1);
}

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

int dedTypeNo(const QString& code) {
    const tds::db::Recordset rs =
        Connection().query(QStringLiteral("SELECT Srno FROM DeductorType_Master WHERE dtypCode = ?"), {code});
    if (rs.eof()) return -1;
    return int(tds::values::numericValueDouble(rs.text(QStringLiteral("Srno"))));
}

int keyAsciiOf(const QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Backspace: return 8;
    default: break;
    }
    const QString t = e->text();
    return t.isEmpty() ? 0 : t.at(0).unicode();
}

QLineEdit* box(QWidget* parent, int maxLength) {
    auto* e = new QLineEdit(parent);
    if (maxLength > 0) tds::ui::setTypingLimit(e, maxLength);
    return e;
}

QComboBox* combo(QWidget* parent, const QStringList& items) {
    auto* c = new QComboBox(parent);
    c->addItems(items);
    c->setCurrentIndex(-1);
    return c;
}

QPushButton* button(QWidget* parent, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setAutoDefault(false);
    return b;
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

QLabel* addCaptionRow(QGridLayout* g, QWidget* parent, int& row, const QString& caption, QWidget* w, QWidget* w2) {
    auto* l = new QLabel(caption, parent);
    g->addWidget(l, row, 0);
    g->addWidget(w, row, 1);
    if (w2) g->addWidget(w2, row, 2);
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
