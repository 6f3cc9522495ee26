// The perquisite rows of a 24Q correction: layout, totals, load, save, typing.
#include "revised/Corr24Perqs.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <map>
#include "masters/frmLister.h"
#include "platform/core/values.h"
#include "platform/db/dbutil.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/grid.h"
#include "platform/ui/typinglimit.h"
#include "platform/ui/units.h"
#include "returns/salary/Grid24EditKeys.h"
#include "revised/Corr24Salary.h"
#include "revised/CorrChallanGrid.h"
#include "revised/RevisedState.h"
#include "shell/DIZO_Input.h"
#include "shell/DIZO_Main.h"
#include "shell/modError.h"
#include "platform/db/datafolder.h"

namespace tds::revised {

using db::Params;
using db::Value;
using tds::ui::FlexGrid;
using tds::values::formatAmount;
using tds::values::numericValue;
namespace P = Corr24Perq;

namespace {

const QString kPlace = QStringLiteral("Frm24_Q_NewLatest");
const QString kTable = QStringLiteral("[24_Perq_Trans_CORR]");
const QColor kEditorBack(0xC0, 0xFF, 0xC0);
// The stored columns of grid columns 3 to 16, in order.
const char* const kAmounts[] = {"ValFurn", "ValUnFurn", "CostFurn", "PerqFurn", "Tot239",   "RentPaid", "ValPerq",
                                "ConvProv", "DomPer",   "ValFree",  "EstVal",   "EmpContr", "IntCr",    "TotCol"};

qint64 wholeOf(const QString& t) { return numericValue(t).roundHalfEven(0).units() / Decimal::kUnit; }
Params keyParams(const Corr24Key& k) { return {Value(k.drCode), Value(k.prevYear), Value(k.fQuarter)}; }
QString amountText(const QString& t) { return t.trimmed().isEmpty() ? QString() : formatAmount(numericValue(t)); }
void logError(const std::exception& e, const char* place) {
    modError::LogError(modError::ErrorText(e), kPlace + QString::fromLatin1(place));
}

} // namespace

void SetCorr24PerqCols(FlexGrid& g) {
    g.clear();
    g.setFixedRows(1);
    g.setFixedCols(0);
    g.setCols(P::Count);
    g.setRows(20);
    g.setRowHeight(0, 500);
    g.setEditable(false);
    g.setTextMatrix(0, P::ChSrNo, QStringLiteral("Challan Sr. No"));
    g.setTextMatrix(0, P::EmpSrNo, QStringLiteral("Employee's SrNo"));
    g.setTextMatrix(0, P::DNAME, QStringLiteral("Name of Employee"));
    for (int c = P::ValFurn; c <= P::TotCol; ++c) {
        g.setTextMatrix(0, c, QString::number(352 + c));
        g.setColWidth(c, 1500);
    }
    g.setColWidth(P::ChSrNo, 1000);
    g.setColWidth(P::EmpSrNo, 1500);
    g.setColWidth(P::DNAME, 2500);
    g.setColWidth(P::DeCode, 0);
    g.setColWidth(P::SRNO, 0);
    for (int c = 1; c <= P::TotCol; ++c) g.setColAlignment(c, Qt::AlignCenter);
}

void SetCorr24PerqTotals(FlexGrid& g) {
    auto n = [&](int r, int c) { return numericValue(g.TextMatrix(r, c)); };
    for (int r = 1; r < g.Rows(); ++r) {
        if (g.TextMatrix(r, P::DNAME).isEmpty()) break;
        if (!g.TextMatrix(r, P::ValUnFurn).isEmpty()) {
            g.setTextMatrix(r, P::CostFurn, QStringLiteral("0.00"));
            g.setTextMatrix(r, P::PerqFurn, QStringLiteral("0.00"));
        }
        const Decimal tot239 = n(r, P::PerqFurn) * Decimal(10) / Decimal(100);
        g.setTextMatrix(r, P::Tot239, formatAmount(tot239));
        g.setTextMatrix(r, P::RentPaid, formatAmount(tot239 + n(r, P::CostFurn)));
        const Decimal base = n(r, P::ValUnFurn) > Decimal() ? n(r, P::ValUnFurn) : n(r, P::RentPaid);
        g.setTextMatrix(r, P::ConvProv, formatAmount(base - n(r, P::ValPerq)));
    }
}

std::vector<QStringList> ReadCorr24PerqRows(db::Connection& c, const Corr24Key& key) {
    QString cols = QStringLiteral("ChSrNo, EmpSrNo, DeCode, ");
    for (const char* a : kAmounts) cols += QString::fromLatin1(a) + QStringLiteral(", ");
    const QString where = QStringLiteral(" WHERE DRCODE = ? AND Prev_Year = ? AND FQUARTER = ?");
    bool corr = true;
    db::Recordset rs = c.query(QStringLiteral("SELECT ") + cols + QStringLiteral("SRNO FROM ") + kTable + where +
                                   QStringLiteral(" ORDER BY SRNO"),
                               keyParams(key));
    if (rs.recordCount() == 0) {
        corr = false;
        rs = c.query(QStringLiteral("SELECT ") + cols + QStringLiteral("SrNo FROM [24_PERQ_TRANS]") + where +
                         QStringLiteral(" ORDER BY SrNo"),
                     keyParams(key));
    }
    std::vector<QStringList> rows;
    std::vector<qint64> codes;
    for (const auto& v : rs.rows()) {
        QStringList r(P::Count, QString());
        r[P::ChSrNo] = v[0].toText();
        r[P::EmpSrNo] = v[1].toText();
        r[P::DeCode] = v[2].toText();
        for (int i = 0; i < 14; ++i)
            r[P::ValFurn + i] = i == 0 ? v[size_t(3 + i)].toText() : amountText(v[size_t(3 + i)].toText());
        if (corr) r[P::SRNO] = v[17].toText();
        codes.push_back(wholeOf(r[P::DeCode]));
        rows.push_back(std::move(r));
    }
    const auto masters = ReadEmployeeMasters(c, codes);
    for (size_t i = 0; i < rows.size(); ++i)
        if (const auto m = masters.find(codes[i]); m != masters.end()) rows[i][P::DNAME] = m->second.name;
    return rows;
}

int SaveCorr24PerqRows(db::Connection& c, const Corr24Key& key, FlexGrid& g) {
    const int last = g.Rows() - 1;
    auto stored = [&](int r) { return !g.TextMatrix(r, P::ChSrNo).trimmed().isEmpty(); };
    for (int r = 1; r <= last; ++r)
        if (stored(r) && wholeOf(g.TextMatrix(r, P::DeCode)) == 0) return r;

    QStringList names{QStringLiteral("SRNO"), QStringLiteral("DeCode"), QStringLiteral("Prev_Year"),
                      QStringLiteral("EmpSrNo")};
    QStringList sets{QStringLiteral("DeCode = ?"), QStringLiteral("EmpSrNo = ?")};
    for (const char* a : kAmounts) {
        names << QString::fromLatin1(a);
        sets << QString::fromLatin1(a) + QStringLiteral(" = ?");
    }
    names << QStringLiteral("DRCODE") << QStringLiteral("FQUARTER") << QStringLiteral("ChSrNo");
    sets << QStringLiteral("ChSrNo = ?");
    QStringList marks;
    for (qsizetype i = 0; i < names.size(); ++i) marks << QStringLiteral("?");
    const QString insert = QStringLiteral("INSERT INTO ") + kTable + QStringLiteral(" (") + names.join(u',') +
                           QStringLiteral(") VALUES (") + marks.join(u',') + u')';
    const QString update = QStringLiteral("UPDATE ") + kTable + QStringLiteral(" SET ") + sets.join(u',') +
                           QStringLiteral(" WHERE SRNO = ? AND DRCODE = ? AND Prev_Year = ? AND FQUARTER = ?");
    std::vector<std::pair<int, QString>> keys;
    {
        const tds::db::JobMark jobMark(QStringLiteral("correction save"));
        db::Transaction t(c);
        qint64 next = wholeOf(db::getNextNo(c, QStringLiteral("SRNO"), kTable));
        for (int r = 1; r <= last; ++r) {
            if (!stored(r)) continue;
            auto text = [&](int col) { return Value(g.TextMatrix(r, col)); };
            const Value deCode(wholeOf(g.TextMatrix(r, P::DeCode)));
            const Value chSrNo(numericValue(g.TextMatrix(r, P::ChSrNo)));
            const qint64 srNo = wholeOf(g.TextMatrix(r, P::SRNO));
            bool done = false;
            if (srNo != 0) {
                Params p{deCode, text(P::EmpSrNo)};
                for (int col = P::ValFurn; col <= P::TotCol; ++col) p.push_back(text(col));
                p.push_back(chSrNo);
                p.push_back(Value(srNo));
                const Params kp = keyParams(key);
                p.insert(p.end(), kp.begin(), kp.end());
                done = c.execute(update, p) > 0;
            }
            if (done) continue;
            // A key that names no row of the statement is stored anew.
            const qint64 fresh = next++;
            Params p{Value(fresh), deCode, Value(key.prevYear), text(P::EmpSrNo)};
            for (int col = P::ValFurn; col <= P::TotCol; ++col) p.push_back(text(col));
            p.push_back(Value(key.drCode));
            p.push_back(Value(key.fQuarter));
            p.push_back(chSrNo);
            c.execute(insert, p);
            keys.emplace_back(r, QString::number(fresh));
        }
        t.commit();
    }
    for (const auto& [r, k] : keys) g.setTextMatrix(r, P::SRNO, k);
    return -1;
}

// ---------------------------------------------------------------- the page

Corr24PerqPage::Corr24PerqPage(QWidget* page, Host host, QObject* parent)
    : QObject(parent ? parent : page), host_(std::move(host)) {
    rowBuffer_ = QStringList(P::Count, QString());
    Flx2 = new FlexGrid(page);
    Flx2->setObjectName(QStringLiteral("Flx2"));
    TxtGrd2 = new tds::ui::CellEditor(Flx2);
    CmdSavePer = new QPushButton(QStringLiteral("&Save"), page);
    CmdSavePer->setObjectName(QStringLiteral("CmdSavePer"));
    if (auto* l = qobject_cast<QBoxLayout*>(page->layout())) {
        l->addWidget(Flx2, 1);
        l->addWidget(new QLabel(QStringLiteral("F3 - Copy Row, F4 - Paste Row, F5 - Insert Row, Shift + Delete - "
                                               "Delete Row"),
                                page));
        l->addWidget(CmdSavePer);
    }
    SetCorr24PerqCols(*Flx2);
    connect(CmdSavePer, &QPushButton::clicked, this, [this] {
        try {
            SavePerqDetails();
        } catch (const std::exception& e) {
            logError(e, "- CmdSavePer_Click");
        }
    });
    connect(Flx2, &FlexGrid::keyDown, this, [this](int key, Qt::KeyboardModifiers m) {
        if (Flx2_KeyDown(key, m)) Flx2->cancelKey();
    });
    connect(Flx2, &FlexGrid::keyPress, this, [this](QKeyEvent* e) {
        const int code = DIZO_Main::KeyCodeOf(e->key(), e->text(), e->modifiers() & Qt::ControlModifier);
        if (code == 0) return;
        e->accept();
        Flx2->cancelKey();
        Flx2_KeyPress(code);
    });
    connect(Flx2, &FlexGrid::dblClick, this, [this] { Flx2_KeyPress(32); });
    connect(Flx2, &FlexGrid::leaveCell, this, [this] { Flx2_LeaveCell(); });
    connect(TxtGrd2, &tds::ui::CellEditor::keyPress, this, [this](QKeyEvent* e) { editorKey(e); });
    connect(TxtGrd2, &tds::ui::CellEditor::lostFocus, this, [this] {
        if (committing_ || QApplication::focusWidget() == TxtGrd2->widget()) return;
        commit();
    });
}

bool Corr24PerqPage::LoadPerqDetails() {
    try {
        SetCorr24PerqCols(*Flx2);
        PutCorrRows(*Flx2, ReadCorr24PerqRows(Connection(), host_.key()), P::Count);
        return true;
    } catch (const std::exception& e) {
        SetCorr24PerqCols(*Flx2);
        logError(e, " - LoadPerqDetails");
        return false;
    }
}

bool Corr24PerqPage::SavePerqDetails() {
    try {
        const int missing = SaveCorr24PerqRows(Connection(), host_.key(), *Flx2);
        if (missing < 0) return true;
        tds::ui::msgBox(QStringLiteral("Row %1 names no employee entry.\rChoose the employee in \"Challan Sr. No\" or "
                                       "clear the row; nothing was saved.")
                            .arg(missing),
                        tds::ui::MsgButtons::OK, tds::ui::MsgIcon::Information);
        Flx2->select(missing, P::ChSrNo);
        Flx2->setFocus();
        return false;
    } catch (const std::exception& e) {
        const auto* db = dynamic_cast<const db::DbError*>(&e);
        modError::LogError(db ? QStringLiteral("%1-%2").arg(db->code()).arg(db->message()) : QString::fromUtf8(e.what()),
                           kPlace + QStringLiteral("- SavePerqDetails"));
        return false;
    }
}

void Corr24PerqPage::Flx2_LeaveCell() {
    PerqEditRow = Flx2->Row();
    PerqEditCol = Flx2->Col();
    Flx2->setEditable(false);
}

void Corr24PerqPage::enterMove() {
    const int row = Flx2->Row();
    const int col = Flx2->Col();
    static const std::map<int, int> next{{2, 3},   {3, 4},   {4, 5},   {5, 6},   {6, 9},   {7, 9},  {8, 9},
                                         {9, 11},  {10, 11}, {11, 12}, {12, 13}, {13, 14}, {14, 15}, {15, 16}};
    if (col == P::ChSrNo) {
        Flx2->setCol(P::DNAME);
    } else if (col == P::TotCol) {
        if (row < Flx2->Rows() - 1) Flx2->setRow(row + 1);
    } else if (const auto n = next.find(col); n != next.end()) {
        Flx2->setCol(n->second);
    }
}

void Corr24PerqPage::Flx2_KeyPress(int keyAscii) {
    if (keyAscii == 3 || keyAscii == 22) return;
    if (keyAscii == 13) {
        enterMove();
        return;
    }
    if (keyAscii == 27) return;
    const int row = Flx2->Row();
    const int col = Flx2->Col();
    if (row < 1) return;
    if (col == P::ChSrNo) {
        // An entry follows the rows above it.
        if (row >= 2 && Flx2->TextMatrix(row - 1, P::ChSrNo).trimmed().isEmpty()) return;
        employeeLookup(row);
        return;
    }
    const bool editable = col == P::ValFurn || (col >= P::ValUnFurn && col <= P::PerqFurn) || col == P::ValPerq ||
                          (col >= P::DomPer && col <= P::TotCol);
    if (editable) {
        if (Flx2->TextMatrix(row, P::ChSrNo).trimmed().isEmpty()) return;
        openEditor(keyAscii);
    }
    SetCorr24PerqTotals(*Flx2);
}

void Corr24PerqPage::employeeLookup(int row) {
    try {
        const Corr24Key k = host_.key();
        const QRect cell = Flx2->cellRect(row, P::ChSrNo);
        const QPoint at = Flx2->mapToGlobal(cell.topLeft());
        const QString srno = tds::masters::frmLister::Show24DeducteeEntries(
            tds::ui::twipsFromPixels(at.x(), Flx2, Qt::Horizontal), tds::ui::twipsFromPixels(at.y(), Flx2, Qt::Vertical),
            k.drCode, k.prevYear, QString::number(k.fQuarter), QStringLiteral("24"),
            tds::masters::StatementTables::Correction);
        if (srno.isEmpty()) return;
        db::Connection& c = Connection();
        const db::Recordset d = c.query(
            QStringLiteral("SELECT ChSrNo, EmpSrNo, DeCode FROM [24_Deductee_Trans_CORR] WHERE SRNO = ?"), {Value(wholeOf(srno))});
        if (!d.eof()) {
            Flx2->setTextMatrix(row, P::ChSrNo, d.text(QStringLiteral("ChSrNo")));
            Flx2->setTextMatrix(row, P::EmpSrNo, d.text(QStringLiteral("EmpSrNo")));
            Flx2->setTextMatrix(row, P::DeCode, d.text(QStringLiteral("DeCode")));
            const db::Recordset m = c.query(QStringLiteral("SELECT DNAME FROM DEDUCTEE_MASTER WHERE DECODE = ?"),
                                            {Value(wholeOf(d.text(QStringLiteral("DeCode"))))});
            if (!m.eof()) Flx2->setTextMatrix(row, P::DNAME, m.text(QStringLiteral("DNAME")));
        }
    } catch (const std::exception& e) {
        logError(e, " - Flx2_KeyPress");
    }
    SetCorr24PerqTotals(*Flx2);
}

void Corr24PerqPage::openEditor(int keyAscii) {
    const int row = Flx2->Row();
    const int col = Flx2->Col();
    QString text = Flx2->TextMatrix(row, col);
    if (text.isEmpty() && row > 1) text = Flx2->TextMatrix(row - 1, col);
    PerqEditRow = row;
    PerqEditCol = col;
    tds::ui::setTypingLimit(TxtGrd2->lineEdit(), col == P::ValFurn ? 5 : 15);
    TxtGrd2->open(row, col, text, Qt::AlignRight | Qt::AlignVCenter, kEditorBack);
    if (keyAscii != 32) {
        TxtGrd2->typeOpeningKey(QString(QChar(keyAscii)), Flx2->TextMatrix(row, col));
    }
}

void Corr24PerqPage::editorKey(QKeyEvent* e) {
    try {
        const int code = DIZO_Main::KeyCodeOf(e->key(), e->text(), e->modifiers() & Qt::ControlModifier);
        if (code == 0) return;
        const int col = TxtGrd2->col();
        if (code == 27) {
            TxtGrd2->cancelKey();
            TxtGrd2->hide();
            Flx2->setFocus();
            return;
        }
        if (code == 13) {
            TxtGrd2->cancelKey();
            // With an unfurnished value the furnished figures are not asked for.
            static const std::map<int, int> next{{3, 4},   {5, 6},   {6, 9},   {9, 11}, {11, 12},
                                                 {12, 13}, {13, 14}, {14, 15}, {15, 16}, {16, 0}};
            int to = -1;
            if (col == P::ValUnFurn) to = TxtGrd2->text().trimmed().isEmpty() ? P::CostFurn : P::ValPerq;
            else if (const auto n = next.find(col); n != next.end()) to = n->second;
            if (to < 0) return;
            Flx2->setCol(to);
            Flx2->setFocus();
            if (TxtGrd2->isOpen()) commit();
            if (!Flx2->ColIsVisible(Flx2->Col())) Flx2->setLeftCol(Flx2->Col());
            return;
        }
        tds::salary::grid24::FilterEditorKey(*TxtGrd2, col == P::ValFurn ? tds::salary::grid24::EditKeys::Whole
                                                                          : tds::salary::grid24::EditKeys::Amount,
                                             code);
    } catch (const std::exception& ex) {
        logError(ex, " - TxtGrd2_KeyPress");
    }
}

void Corr24PerqPage::commit() {
    if (committing_) return;
    committing_ = true;
    try {
        if (TxtGrd2->isOpen()) {
            const int row = TxtGrd2->row();
            const int col = TxtGrd2->col();
            const QString text = TxtGrd2->text();
            Flx2->setTextMatrix(row, col, col == P::ValFurn ? text : amountText(text));
            if (Flx2->Row() == Flx2->Rows() - 1) Flx2->addItem(QString());
            if (col == P::TotCol) Flx2->setRow(std::min(Flx2->Row() + 1, Flx2->Rows() - 1));
        }
        TxtGrd2->hide();
        tds::ui::setTypingLimit(TxtGrd2->lineEdit(), 0);
        SetCorr24PerqTotals(*Flx2);
        Flx2->setFocus();
    } catch (const std::exception& e) {
        logError(e, " - TxtGrd2_LostFocus");
    }
    committing_ = false;
}

void Corr24PerqPage::deleteRow(int row) {
    if (tds::ui::msgBox(QStringLiteral("Do you want to delete the row?"), tds::ui::MsgButtons::YesNo,
                        tds::ui::MsgIcon::Question, QString(), Flx2->window(),
                        tds::ui::MsgResult::No) != tds::ui::MsgResult::Yes)
        return;
    // The stored row goes first, in its own transaction: when it cannot,
    // the grid row stays.
    const Corr24Key k = host_.key();
    DeleteCorrRow(Connection(), kTable, Flx2->TextMatrix(row, P::SRNO),
                  QStringLiteral("DRCODE = ? AND Prev_Year = ? AND FQUARTER = ?"), keyParams(k));
    if (row == Flx2->Rows() - 1) Flx2->addItem(QString());
    Flx2->removeItem(row);
    SetCorr24PerqTotals(*Flx2);
}

bool Corr24PerqPage::Flx2_KeyDown(int key, Qt::KeyboardModifiers m) {
    const int row = Flx2->Row();
    const bool shift = m == Qt::ShiftModifier, ctrl = m == Qt::ControlModifier;
    try {
        switch (key) {
        case Qt::Key_Delete:
            if (shift) {
                deleteRow(row);
            } else {
                Flx2->setText(QString());
                SetCorr24PerqTotals(*Flx2);
            }
            return true;
        case Qt::Key_C:
            if (!ctrl) return false;
            host_.cellClipboard() = Flx2->Text();
            return true;
        case Qt::Key_V:
            if (!ctrl) return false;
            Flx2->setText(host_.cellClipboard());
            return true;
        case Qt::Key_F3:
            for (int c = 0; c < P::SRNO; ++c) rowBuffer_[c] = Flx2->TextMatrix(row, c);
            return true;
        case Qt::Key_F4:
            if (!tds::ui::confirmRowPaste(*Flx2, row, tds::ui::columnRange(0, P::SRNO - 1))) return true;
            for (int c = 0; c < P::SRNO; ++c) Flx2->setTextMatrix(row, c, rowBuffer_[c]);
            return true;
        case Qt::Key_F5:
            if (row >= 1) Flx2->insertBlankRow(row);
            return true;
        case Qt::Key_F12:
            if (host_.showFind) host_.showFind();
            return true;
        default: return false;
        }
    } catch (const std::exception& e) {
        logError(e, " - Flx2_KeyDown");
        return true;
    }
}

} // namespace tds::revised
