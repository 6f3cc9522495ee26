#include "certgen/frmDed16.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "masters/frmLister.h"
#include "platform/core/values.h"
#include "platform/db/connection.h"
#include "platform/db/dbutil.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/grid.h"
#include "platform/ui/units.h"
#include "shell/Color_Schemes.h"
#include "shell/DIZO_Input.h"
#include "shell/DIZO_Main.h"
#include "shell/WindowHelpers.h"
#include "shell/modError.h"

namespace tds::certgen {

using tds::db::Value;
using tds::ui::MsgButtons;
using tds::ui::MsgIcon;
using tds::ui::MsgResult;

namespace {
const QColor kEditorBack(192, 255, 192);
tds::db::Connection& conn() { return DIZO_Main::Connection(); }
Decimal amountOf(const QString& t) { return tds::values::numericValue(t); }
QString fmt(Decimal v) { return tds::values::formatAmount(v); }
QString fmtOrEmpty(Decimal v) { return v.isZero() ? QString() : fmt(v); }
} // namespace

DetailListParams ded80CParams() {
    DetailListParams p;
    p.windowName = QStringLiteral("frmDed16");
    p.table = QStringLiteral("Form_16_Deduct_Annual");
    p.lineCaption = QStringLiteral("(a) Section 80C");
    p.captions = {QStringLiteral("Amount"), QStringLiteral("Deductible Amount")};
    p.columns = {QStringLiteral("GrossAMT"), QString()};   // the deductible column is for typing only
    p.totals = DetailListParams::Totals::Ded80C;
    p.pickList = [] { return tds::masters::frmLister::ShowSection_80(0, 0); };
    return p;
}

DetailListParams dedOthersParams(int yearEnd) {
    DetailListParams p;
    p.windowName = QStringLiteral("frmDed16_Others");
    p.table = QStringLiteral("Form_16_Deduct_Others_Annual");
    p.lineCaption = yearEnd >= 2018 ? QStringLiteral("B) Other Sections under Chapter VIA")
                                    : QStringLiteral("B) Other Sections (for e.g., 80E, 80G etc) under Chapter VIA");
    p.captions = {QStringLiteral("Gross Amount"), QStringLiteral("Qualifying Amount"), QStringLiteral("Deductible Amount")};
    p.columns = {QStringLiteral("GrossAmt"), QStringLiteral("QualAmt"), QStringLiteral("DeductAmt")};
    p.totals = DetailListParams::Totals::Others;
    p.pickList = [] { return tds::masters::frmLister::ShowSection_80G(0, 0); };
    return p;
}

DetailListParams gridOthersParams(const QString& code) {
    DetailListParams p;
    p.windowName = QStringLiteral("frm16Grid_Others");
    p.table = QStringLiteral("Form_16_GridDet_Annual");
    p.code = code.toUpper();
    p.captions = {QStringLiteral("Amount")};
    p.columns = {QStringLiteral("mAMT")};
    p.amountColumn = QStringLiteral("mAMT");
    p.totals = DetailListParams::Totals::Detail;
    const QString c = p.code;
    p.pickList = [c] { return tds::masters::frmLister::ShowSection_10(0, 0, false, false, c); };
    return p;
}

std::optional<QStringList> frmDed16::ShowForm(DetailListParams params, int drCode, long long deCode, const QString& year,
                                              Decimal lineAmount, QWidget* parent) {
    const QString name = params.windowName;
    try {
        frmDed16 d(std::move(params), drCode, deCode, year, lineAmount, parent);
        tds::ui::showModal(d);
        return d.result();
    } catch (const std::exception& e) {
        modError::LogError(modError::ErrorText(e), name + QStringLiteral(" - ShowForm"));
        return std::nullopt;
    }
}

frmDed16::frmDed16(DetailListParams params, int drCode, long long deCode, QString year, Decimal lineAmount,
                   QWidget* parent)
    : QDialog(parent), p_(std::move(params)), drCode_(drCode), deCode_(deCode), year_(std::move(year)),
      lineAmount_(lineAmount) {
    setObjectName(p_.windowName);
    setModal(true);
    setWindowTitle(p_.lineCaption.isEmpty() ? QStringLiteral("Details") : p_.lineCaption);
    auto* outer = new QVBoxLayout(this);
    flxDeduct = new tds::ui::FlexGrid(this);
    flxDeduct->setObjectName(QStringLiteral("flxDeduct"));
    outer->addWidget(flxDeduct);
    txtGrd = new tds::ui::CellEditor(flxDeduct);
    // Amounts take digits, one point and one minus sign, judged on the text
    // being typed; descriptions any key.
    DIZO_Main::InstallKeyFilter(txtGrd->lineEdit(), [this](QLineEdit* b, int& key) {
        if (txtGrd->col() >= 2) DIZO_Main::NumericKey(key, 1, b->text());
    });
    auto* boxes = new QHBoxLayout;
    outer->addLayout(boxes);
    lblStatus = new QLabel(p_.totals == DetailListParams::Totals::Detail ? QStringLiteral("F3 - List") : QString(), this);
    lblStatus->setStyleSheet(QStringLiteral("color: blue"));
    boxes->addWidget(lblStatus);
    boxes->addStretch();
    for (QLineEdit** b : {&txtGrsTot, &txtQlfTot, &txtDedTot}) {
        *b = new QLineEdit(this);
        (*b)->setReadOnly(true);
        (*b)->setAlignment(Qt::AlignRight);
        boxes->addWidget(*b);
    }
    txtGrsTot->setObjectName(QStringLiteral("txtGrsTot"));
    txtQlfTot->setVisible(p_.totals == DetailListParams::Totals::Others);
    txtDedTot->setVisible(p_.totals != DetailListParams::Totals::Detail);
    auto* buttons = new QHBoxLayout;
    outer->addLayout(buttons);
    buttons->addStretch();
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdDedDone = new QPushButton(QStringLiteral("D&one"), this);
    for (QPushButton* b : {cmdCancel, cmdDedDone}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    connect(cmdCancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(cmdDedDone, &QPushButton::clicked, this, [this] {
        if (!commitEdit()) return;
        if (SaveDetails()) {
            result_ = totals();
            accept();
        } else {
            reject();   // told; the worksheet keeps its line
        }
    });
    connect(flxDeduct, &tds::ui::FlexGrid::keyDown, this,
            [this](int k, Qt::KeyboardModifiers m) { flx_KeyDown(k, m); });
    connect(flxDeduct, &tds::ui::FlexGrid::keyPress, this, [this](QKeyEvent* e) { flx_KeyPress(e); });
    connect(flxDeduct, &tds::ui::FlexGrid::dblClick, this, [this] {
        const int r = flxDeduct->Row(), c = flxDeduct->Col();
        if (r < firstDataRow() || c < 1) return;
        txtGrd->open(r, c, flxDeduct->TextMatrix(r, c), (c >= 2 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter,
                     kEditorBack);
    });
    connect(txtGrd, &tds::ui::CellEditor::keyPress, this, [this](QKeyEvent* e) { txtGrd_KeyPress(e); });
    connect(txtGrd, &tds::ui::CellEditor::lostFocus, this, [this] {
        QWidget* w = txtGrd->widget();
        if (w->window()->focusWidget() == w && txtGrd->isOpen()) return;
        commitEdit();
    });
    DIZO_Main::SetFormFont(this, QString());
    SetGrdCols();
    LoadDetails();
    Color_Schemes::ApplyColorScheme(this, false, false);
    resize(tds::ui::pixelsFromTwips(p_.totals == DetailListParams::Totals::Others ? 9825 : 8625, this), height());
}

frmDed16::~frmDed16() = default;

void frmDed16::logFailure(const std::exception& e, const char* place) const {
    modError::LogError(modError::ErrorText(e), p_.windowName + QLatin1String(place));
}

int frmDed16::firstDataRow() const { return p_.lineCaption.isEmpty() ? 1 : 2; }

void frmDed16::SetGrdCols() {
    try {
        flxDeduct->clear();
        flxDeduct->setRows(0);
        flxDeduct->setCols(2 + int(p_.captions.size()));
        flxDeduct->setFixedCols(0);
        flxDeduct->setRows(firstDataRow() + (p_.totals == DetailListParams::Totals::Detail ? 9 : 8));
        flxDeduct->setFixedRows(firstDataRow());
        flxDeduct->setColWidth(0, 0);
        flxDeduct->setColWidth(1, 5000);
        flxDeduct->setTextMatrix(0, 1, QStringLiteral("Description"));
        for (int i = 0; i < p_.captions.size(); ++i) {
            flxDeduct->setTextMatrix(0, amountCol(i), p_.captions.at(i));
            flxDeduct->setColWidth(amountCol(i), 1500);
            flxDeduct->setColAlignment(amountCol(i), Qt::AlignRight | Qt::AlignVCenter);
        }
        if (!p_.lineCaption.isEmpty()) flxDeduct->setTextMatrix(1, 1, p_.lineCaption);
    } catch (const std::exception& e) {
        logFailure(e, " - SetGrdCols");
    }
}

void frmDed16::LoadDetails() {
    bool any = false;
    try {
        QString sql = QStringLiteral("SELECT * FROM [%1] WHERE DrCode = ? AND DeCode = ? AND Prev_Year = ?").arg(p_.table);
        tds::db::Params params = {Value(drCode_), Value(deCode_), Value(year_)};
        if (!p_.code.isEmpty()) {
            sql += QStringLiteral(" AND m_Code = ?");
            params.push_back(Value(p_.code));
        }
        tds::db::Recordset r = conn().query(sql + QStringLiteral(" ORDER BY RNO, Srno"), params);
        int row = firstDataRow();
        for (; !r.eof(); r.moveNext(), ++row) {
            any = true;
            if (row >= flxDeduct->Rows() - 1) flxDeduct->setRows(row + 2);
            flxDeduct->setTextMatrix(row, 0, r.text(QStringLiteral("Srno")));
            flxDeduct->setTextMatrix(row, 1, r.text(QStringLiteral("DESCR")));
            for (int i = 0; i < p_.columns.size(); ++i) {
                if (p_.columns.at(i).isEmpty()) continue;
                // A NULL amount loads as 0 (an empty cell).
                flxDeduct->setTextMatrix(row, amountCol(i), fmtOrEmpty(r.field(p_.columns.at(i)).toDecimal()));
            }
        }
    } catch (const std::exception& e) {
        logFailure(e, " - LoadDetails");
    }
    SetTotals();
    const QString passed = fmt(lineAmount_);
    if (p_.totals == DetailListParams::Totals::Detail) {
        // The line's own amount until rows make it up.
        if (!any) txtGrsTot->setText(passed);
        return;
    }
    txtDedTot->setText(passed);
    if (amountOf(txtQlfTot->text()).isZero()) txtQlfTot->setText(passed);
    if (amountOf(txtGrsTot->text()).isZero()) txtGrsTot->setText(passed);
}

void frmDed16::SetTotals() {
    Decimal gross, qual;
    for (int r = firstDataRow(); r < flxDeduct->Rows(); ++r) {
        const Decimal a = amountOf(flxDeduct->TextMatrix(r, amountCol(0)));
        switch (p_.totals) {
        case DetailListParams::Totals::Ded80C:
            if (a > Decimal()) gross += a;
            break;
        case DetailListParams::Totals::Others:
            gross += a;
            qual += amountOf(flxDeduct->TextMatrix(r, amountCol(1)));
            break;
        case DetailListParams::Totals::Detail: gross += a; break;
        }
    }
    if (p_.totals == DetailListParams::Totals::Detail) {
        txtGrsTot->setText(fmt(gross));
        return;
    }
    txtGrsTot->setText(fmtOrEmpty(gross));
    txtQlfTot->setText(p_.totals == DetailListParams::Totals::Ded80C ? txtGrsTot->text() : fmtOrEmpty(qual));
}

QStringList frmDed16::totals() const {
    if (p_.totals == DetailListParams::Totals::Detail) return {txtGrsTot->text()};
    return {txtGrsTot->text(), txtQlfTot->text(), txtDedTot->text()};
}

bool frmDed16::SaveDetails() {
    try {
        tds::db::Transaction t(conn());
        int rno = 0;
        for (int r = firstDataRow(); r < flxDeduct->Rows(); ++r) {
            const QString descr = flxDeduct->TextMatrix(r, 1).trimmed();
            const long long key = amountOf(flxDeduct->TextMatrix(r, 0)).units() / Decimal::kUnit;
            if (descr.isEmpty()) {
                // A description cleared: its stored row goes.
                if (key != 0) conn().execute(QStringLiteral("DELETE FROM [%1] WHERE Srno = ?").arg(p_.table), {Value(key)});
                continue;
            }
            ++rno;
            QStringList cols = {QStringLiteral("RNO"), QStringLiteral("DESCR")};
            tds::db::Params values = {Value(rno), Value(descr)};
            switch (p_.totals) {
            case DetailListParams::Totals::Ded80C:
                cols << QStringLiteral("GrossAMT") << QStringLiteral("QualAmt") << QStringLiteral("DeductAmt");
                values.push_back(Value(amountOf(flxDeduct->TextMatrix(r, amountCol(0)))));
                values.push_back(Value(amountOf(txtQlfTot->text())));
                values.push_back(Value(amountOf(txtDedTot->text())));
                break;
            case DetailListParams::Totals::Others:
            case DetailListParams::Totals::Detail:
                for (int i = 0; i < p_.columns.size(); ++i) {
                    cols << p_.columns.at(i);
                    values.push_back(Value(amountOf(flxDeduct->TextMatrix(r, amountCol(i)))));
                }
                break;
            }
            if (!p_.code.isEmpty()) {
                cols << QStringLiteral("m_Code");
                values.push_back(Value(p_.code));
            }
            const bool stored =
                key != 0 &&
                !conn().scalar(QStringLiteral("SELECT Srno FROM [%1] WHERE Srno = ?").arg(p_.table), {Value(key)}).isNull();
            if (stored) {
                QStringList sets;
                for (const QString& c : cols) sets << c + QStringLiteral(" = ?");
                values.push_back(Value(key));
                conn().execute(
                    QStringLiteral("UPDATE [%1] SET %2 WHERE Srno = ?").arg(p_.table, sets.join(QStringLiteral(", "))), values);
            } else {
                cols = QStringList{QStringLiteral("Srno"), QStringLiteral("DrCode"), QStringLiteral("DeCode"),
                                   QStringLiteral("Prev_Year")} +
                       cols;
                values.insert(values.begin(), {Value(tds::db::getNextNo(conn(), QStringLiteral("Srno"), p_.table).toLongLong()),
                                               Value(drCode_), Value(deCode_), Value(year_)});
                QStringList marks;
                for (int i = 0; i < cols.size(); ++i) marks << QStringLiteral("?");
                conn().execute(QStringLiteral("INSERT INTO [%1] (%2) VALUES (%3)")
                                   .arg(p_.table, cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                               values);
            }
        }
        t.commit();
        return true;
    } catch (const std::exception& e) {
        logFailure(e, "- SaveDetails");
        return false;
    }
}

void frmDed16::DeleteRow(int row) {
    const long long key = amountOf(flxDeduct->TextMatrix(row, 0)).units() / Decimal::kUnit;
    try {
        QString sql = QStringLiteral("DELETE FROM [%1] WHERE Srno = ?").arg(p_.table);
        tds::db::Params params = {Value(key)};
        if (!p_.code.isEmpty()) {
            sql += QStringLiteral(" AND m_Code = ?");
            params.push_back(Value(p_.code));
        }
        if (key != 0) conn().execute(sql, params);
    } catch (const std::exception& e) {
        logFailure(e, " - flxDeduct_KeyDown");
        return;   // the row stays, in the grid as in the table
    }
    if (row == flxDeduct->Rows() - 1) flxDeduct->addItem(QString());
    flxDeduct->removeItem(row);
    SetTotals();
}

void frmDed16::flx_KeyDown(int key, Qt::KeyboardModifiers mods) {
    const int r = flxDeduct->Row();
    if (key == Qt::Key_Delete && mods == Qt::ShiftModifier) {
        flxDeduct->cancelKey();
        if (r < firstDataRow() || flxDeduct->TextMatrix(r, 1).trimmed().isEmpty()) return;
        if (tds::ui::msgBox(QStringLiteral("Do you want to Delete the row."), MsgButtons::YesNo, MsgIcon::Question,
                            QStringLiteral("Delete"), this) == MsgResult::Yes)
            DeleteRow(r);
        return;
    }
    if (key == Qt::Key_F3 && flxDeduct->Col() == 1 && r >= firstDataRow()) {
        flxDeduct->cancelKey();
        const QString chosen = p_.pickList ? p_.pickList() : QString();
        if (!chosen.isEmpty()) flxDeduct->setTextMatrix(r, 1, chosen);
    }
}

void frmDed16::flx_KeyPress(QKeyEvent* event) {
    const int code = DIZO_Main::KeyCodeOf(event->key(), event->text(), event->modifiers() & Qt::ControlModifier);
    if (code == 0) return;
    flxDeduct->cancelKey();
    event->accept();
    const int r = flxDeduct->Row(), c = flxDeduct->Col();
    if (code == 27) return;
    if (code == 13) {
        if (c == 1 && flxDeduct->TextMatrix(r, 1).trimmed().isEmpty()) cmdDedDone->setFocus();
        return;
    }
    if (r < firstDataRow() || c < 1) return;
    txtGrd->open(r, c, flxDeduct->TextMatrix(r, c), (c >= 2 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter,
                 kEditorBack);
    if (code != 32) {
        txtGrd->typeOpeningKey(QString(QChar(code)), flxDeduct->TextMatrix(r, c));
    }
}

void frmDed16::txtGrd_KeyPress(QKeyEvent* event) {
    const int code = DIZO_Main::KeyCodeOf(event->key(), event->text(), event->modifiers() & Qt::ControlModifier);
    if (code == 27) {
        txtGrd->cancelKey();
        txtGrd->hide();
        flxDeduct->setFocus();
        return;
    }
    if (code != 13) return;
    txtGrd->cancelKey();
    const int row = txtGrd->row(), col = txtGrd->col();
    if (!commitEdit()) return;
    moveAfterEnter(row, col);
}

void frmDed16::moveAfterEnter(int row, int col) {
    // Description, then each amount, then the next row's description; a row
    // is added below the last.
    if (row == flxDeduct->Rows() - 1) flxDeduct->addItem(QString());
    if (col < flxDeduct->Cols() - 1) flxDeduct->select(row, col + 1);
    else flxDeduct->select(row + 1, 1);
    SetTotals();
    flxDeduct->setFocus();
}

bool frmDed16::commitEdit() {
    if (committing_ || !txtGrd->isOpen()) return true;
    committing_ = true;
    const int row = txtGrd->row(), col = txtGrd->col();
    const QString text = txtGrd->text();
    txtGrd->hide();
    if (col >= 2) {
        const auto d = Decimal::parse(text.trimmed());
        flxDeduct->setTextMatrix(row, col, d ? fmtOrEmpty(*d) : (text.trimmed().isEmpty() ? QString() : fmt(amountOf(text))));
    } else {
        flxDeduct->setTextMatrix(row, col, text);
    }
    SetTotals();
    committing_ = false;
    return true;
}

void frmDed16::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace tds::certgen
