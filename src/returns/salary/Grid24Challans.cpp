#include "returns/salary/Grid24Challans.h"

#include <algorithm>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include "platform/core/values.h"
#include "platform/ui/grid.h"
#include "returns/etds/challan.h"
#include "returns/salary/Grid24Columns.h"
#include "returns/salary/Grid24EditKeys.h"
#include "shell/DIZO_Input.h"
#include "shell/DIZO_Lookups.h"
#include "shell/DIZO_Validators.h"

namespace tds::salary::grid24 {

using tds::ui::FlexGrid;
using tds::values::numericValue;

namespace {

bool in(int col, std::initializer_list<int> cols) { return std::find(cols.begin(), cols.end(), col) != cols.end(); }

// The columns edited through the grid's own drop-down lists.
bool listColumn(int col) { return in(col, {Chl::BookEntry, Chl::TaxAppl, Chl::MinorHead}); }

using Keys = EditKeys;

EditRule columnRule(int col) {
    switch (col) {
    case Chl::SrNo: return {true, 0, Keys::Whole, Chl::SecCode};
    case Chl::TDS: return {true, 15, Keys::Amount, Chl::Surcharge};
    case Chl::Surcharge: return {true, 15, Keys::Amount, Chl::Cess};
    case Chl::Cess: return {true, 15, Keys::Amount, Chl::Interest};
    case Chl::Interest: return {true, 15, Keys::Amount, Chl::Fee};
    case Chl::Fee: return {true, 15, Keys::Amount, Chl::Others};
    // The total after Others is the program's: Enter and Tab pass it by.
    case Chl::Others: return {true, 15, Keys::Amount, Chl::ChqNo};
    case Chl::ChqNo: return {true, 15, Keys::Free, Chl::BSRCode};
    case Chl::BSRCode: return {true, 7, Keys::Upper, Chl::DtDeposit};
    case Chl::DtDeposit: return {true, 10, Keys::Date, Chl::ChallanNo};
    case Chl::ChallanNo: return {true, 9, Keys::Free, Chl::BookEntry};
    case Chl::RecNo24G: return {true, 7, Keys::Upper, Chl::DDOSeqNo};
    case Chl::DDOSeqNo: return {true, 9, Keys::Whole, Chl::MinorHead};
    case Chl::Remarks: return {true, 14, Keys::Free, Chl::ChqDate};
    case Chl::ChqDate: return {true, 10, Keys::Date, Chl::BankName};
    case Chl::BankName: return {true, 100, Keys::Proper, Chl::TaxAppl};
    default: return {};
    }
}

const char* const kTips[Chl::Count] = {
    /* 0 */ "Serial Number\rCompulsory",
    /* 1 */ "Section Code",
    /* 2 */ "Amount of TDS -Incometax as shown in Challan",
    /* 3 */ "Amount of TDS - Surcharge as shown in Challan",
    /* 4 */ "Amount of TDS -Education Cess as shown in Challan",
    /* 5 */ "Amount of TDS -Interest as shown in Challan",
    /* 6 */ "Fee - Late Challan Payment Fee",
    /* 7 */ "Amount of TDS - Others (including Penalty) as shown in Challan",
    /* 8 */ "Total Tax Deposited Amount\r\r(TDS Income Tax + TDS Surcharge + TDS Cess + TDS Interest + Fee + TDS "
            "Others)",
    /* 9 */ "Enter the Cheque / DD No. (if any) \rIf CASH paid Value should Be '0'",
    /* 10 */ "Bank Branch code\r\rPress F2 to list Banks\r\rYou can find this code on the Challan where the bank "
             "stamps the date and the Challan Token Number",
    /* 11 */ "Date of Transfer Voucher Challan Number. ie. Challan deposited Date in the bank.\r\rDate must be in "
             "dd/MM/yyyy",
    /* 12 */ "Transfer voucher / Challan no. given by bank.  Normally this no. will be found in the bank stamp on "
             "the Challan.",
    /* 13 */ "If Government Deductor then Type 'Y' Otherwise 'N'",
    /* 14 */ "24G Receipt Number - Seven Digit Receipt Number Provided by Account Office(AO).\r\rApplicable for "
             "only Govt. Deductors/Collectors",
    /* 15 */ "DDO serial number of Form No. 24G - Five Digit DDO Serial Number Provided by Accounts Officer "
             "(AO).\r\rApplicable for only Govt. Deductors/Collectors",
    /* 16 */ "Minor Head of Challan \r\r200 - TDS/TCS payable by taxpayer \r400 - TDS/TCS regular assessment",
    /* 17 */ "Minor Head of Challan \r\r200 - TDS/TCS payable by taxpayer \r400 - TDS/TCS regular assessment",
    /* 18 */ "Remarks - Internal Challan Reference No. or Other comments.",
    /* 19 */ "Bank Cheque Date - Date of Challan Deposited to Bank",
    /* 20 */ "Bank Name - Bank Name of Challan Deposited to Bank\r\rPress F2 to list Banks",
    /* 21 */ "Tax Applicable - Type of Tax Applicable.\r\rCompany Deductees\rNon Company Deductees",
    /* 22 */ "",
    /* 23 */ "",
    /* 24 */ "Total Tax Deposited as per Deductee Entries against the Serial Number ",
    /* 25 */ "Total TDS Incometax as per Deductee Entries against the Serial Number ",
    /* 26 */ "Total TDS Surcharge as per Deductee Entries against the Serial Number ",
    /* 27 */ "Total TDS Cess as per Deductee Entries against the Serial Number ",
    /* 28 */ "",
};

constexpr EditPagePlaces kPlaces = {
    " - Flx1_EnterCell", " - Flx1_LostFocus", " - Flx1_DblClick", " - Flx1_KeyDown", " - TxtGrd1_LostFocus", nullptr,
};

} // namespace

Grid24Challans::Grid24Challans(Grid24Host& host, const Grid24Controls& controls, QObject* parent)
    : Grid24EditPage(host, controls, &Grid24Controls::Flx1, &Grid24Controls::TxtGrd1, kPlaces, parent) {
    FlexGrid* g = grid_;
    connect(g, &FlexGrid::keyPress, this, &Grid24Challans::Flx1_KeyPress);
    connect(g, &FlexGrid::leaveCell, this, &Grid24Challans::Flx1_LeaveCell);
    connect(g, &FlexGrid::cellChanged, this, &Grid24Challans::Flx1_CellChanged);
    connect(editor_, &CellEditor::keyDown, this, &Grid24Challans::TxtGrd1_KeyDown);
    connect(editor_, &CellEditor::gotFocus, this, &Grid24Challans::TxtGrd1_GotFocus);
    // Typed, a list of the grid's own, or the section's list; the totals
    // are the program's.
    g->setTypedCells([](int, int col) { return columnRule(col).has || listColumn(col) || col == Chl::SecCode; });
}

EditRule Grid24Challans::ruleOf(int col) const { return columnRule(col); }

// ---------------------------------------------------------------- layout, load, save, totals

void Grid24Challans::SetChlCols() {
    try {
        grid24::SetChlCols(*c_.Flx1);
    } catch (const std::exception& e) {
        logError(e, "- SetChlCols");
    }
}

void Grid24Challans::LoadChallanDetails() {
    loadRows(" - LoadChallanDetails", [this] {
        grid24::LoadChallanDetails(host_.connection(), host_.statement(), *c_.Flx1, progress());
        SetGrdColor();
    });
}

bool Grid24Challans::SaveChallanDetails() {
    return saveRows("- SaveChallanDetails", [this] {
        grid24::SaveChallanDetails(host_.connection(), host_.statement(), *c_.Flx1, progress());
    });
}

bool Grid24Challans::CheckDupChSrNo() {
    return noDuplicate(FindDuplicateChSrNo(*c_.Flx1), Chl::SrNo,
                       QStringLiteral("Duplicate Serial Number Found.\nPlease enter another Serial Number."));
}

bool Grid24Challans::CmdSaveChl_Click() {
    return logged("- CmdSaveChl_Click", [this] { return CheckDupChSrNo() && SaveChallanDetails(); });
}

void Grid24Challans::SetTotals_Challan() {
    try {
        const QString caption = grid24::SetTotals_Challan(*c_.Flx1);
        if (c_.lblChTotDed) c_.lblChTotDed->setText(caption);
    } catch (const std::exception& e) {
        logError(e, " - SetTotals_Challan");
    }
}

void Grid24Challans::SetChlDedTotals() {
    if (c_.flx) grid24::SetChlDedTotals(*c_.Flx1, *c_.flx);
}

bool Grid24Challans::DeleteChallan(int row, QString* error) {
    return deleteStored(
        [&] {
            grid24::DeleteChallan(host_.connection(), host_.statement(), c_.Flx1->TextMatrix(row, Chl::InternalSrNo));
        },
        error);
}

// ---------------------------------------------------------------- tips

QString Grid24Challans::TipText(int col, int row) const {
    if (col < 0 || col >= Chl::Count) return QString();
    QString tip = QString::fromUtf8(kTips[col]);
    if (col >= Chl::DedTotTaxDep && col <= Chl::DedCess) tip += c_.Flx1->TextMatrix(row, Chl::SrNo);
    return tip;
}

void Grid24Challans::SetToolTip1_Flx1() {
    if (!host_.pageShowing(2)) return;
    try {
        hideTip();
        showTip(*c_.Flx1, TipText(c_.Flx1->Col(), c_.Flx1->Row()), false);
    } catch (const std::exception& e) {
        logError(e, " - SetToolTip1_Flx1");
    }
}

// ---------------------------------------------------------------- grid events

void Grid24Challans::Flx1_LeaveCell() {
    try {
        if (!listColumn(c_.Flx1->Col())) c_.Flx1->setEditable(false);
    } catch (const std::exception& e) {
        logError(e, " - Flx1_LeaveCell");
    }
}

void Grid24Challans::Flx1_CellChanged(int row, int col) {
    if (col != Chl::MinorHead) return;
    // The code follows the chosen minor head, picked or written.
    c_.Flx1->setTextMatrix(row, Chl::MinorHeadCode,
                           DIZO_Main::GetTypeOfPaymentCode(c_.Flx1->TextMatrix(row, Chl::MinorHead)));
    c_.Flx1->setEditable(false);
}

void Grid24Challans::Flx1_KeyPress(QKeyEvent* event) {
    const int code = DIZO_Main::KeyCodeOf(event->key(), event->text(), event->modifiers() & Qt::ControlModifier);
    if (code == 0) return;
    const bool ownList = code != 13 && code != 27 && listColumn(c_.Flx1->Col());
    if (!ownList) {
        c_.Flx1->cancelKey();
        event->accept();
    }
    typed(code);
}

void Grid24Challans::typed(int code) {
    if (code == 3 || code == 22 || code == 27) return;
    FlexGrid& g = *c_.Flx1;
    if (code == 13) {
        enterMove();
        return;
    }
    g.setEditable(false);
    const int row = g.Row();
    const int col = g.Col();
    const bool noSerial = isBlank(g.TextMatrix(row, Chl::SrNo));
    try {
        switch (col) {
        case Chl::SrNo:
            if (row >= 2 && isBlank(g.TextMatrix(row - 1, Chl::SrNo))) return;
            openEditor(code, false);
            break;
        case Chl::SecCode:
            if (noSerial) return;
            // A section chosen ends the cell: the cursor goes on by the
            // Enter order, as after typing.
            if (sectionLookup() && g.Row() == row && g.Col() == col) enterMove();
            if (!g.ColIsVisible(g.Col())) g.setLeftCol(g.Col());
            return;
        case Chl::TDS:
        case Chl::Surcharge:
        case Chl::Cess:
        case Chl::Interest:
        case Chl::Others:
        case Chl::Fee:
            if (noSerial) return;
            openEditor(code, true);
            break;
        case Chl::ChqNo:
        case Chl::BSRCode:
        case Chl::DtDeposit:
        case Chl::ChallanNo:
        case Chl::ChqDate:
        case Chl::BankName:
        case Chl::Remarks:
            if (noSerial) return;
            openEditor(code, false);
            break;
        case Chl::RecNo24G:
        case Chl::DDOSeqNo:
            if (noSerial || g.TextMatrix(row, Chl::BookEntry).toUpper() == QLatin1String("N")) return;
            openEditor(code, false);
            break;
        case Chl::BookEntry:
        case Chl::TaxAppl:
        case Chl::MinorHead: g.setEditable(true); break;
        default: break;   // computed cells are never typed into
        }
    } catch (...) {
    }
    if (!g.ColIsVisible(g.Col())) g.setLeftCol(g.Col());
}

void Grid24Challans::enterMove() {
    FlexGrid& g = *c_.Flx1;
    const int row = g.Row();
    switch (g.Col()) {
    case Chl::SrNo: g.setCol(Chl::SecCode); return;
    case Chl::SecCode: g.setCol(Chl::TDS); return;
    case Chl::TDS: g.setCol(Chl::Surcharge); return;
    case Chl::Surcharge: g.setCol(Chl::Cess); return;
    case Chl::Cess: g.setCol(Chl::Interest); return;
    case Chl::Interest: g.setCol(Chl::Fee); return;
    case Chl::Fee: g.setCol(Chl::Others); return;
    case Chl::Others: g.setCol(Chl::ChqNo); return;
    case Chl::ChqNo: g.setCol(Chl::BSRCode); return;
    case Chl::BSRCode: g.setCol(Chl::DtDeposit); return;
    case Chl::DtDeposit: g.setCol(Chl::ChallanNo); return;
    case Chl::ChallanNo: g.setCol(Chl::BookEntry); return;
    case Chl::BookEntry:
        g.setCol(g.TextMatrix(row, Chl::BookEntry).toUpper() == QLatin1String("Y") ? Chl::RecNo24G : Chl::MinorHead);
        return;
    case Chl::RecNo24G: g.setCol(Chl::DDOSeqNo); return;
    case Chl::DDOSeqNo: g.setCol(Chl::MinorHead); return;
    case Chl::MinorHead:
    case Chl::MinorHeadCode: g.setCol(Chl::Remarks); return;
    case Chl::Remarks: g.setCol(Chl::ChqDate); return;
    case Chl::ChqDate: g.setCol(Chl::BankName); return;
    case Chl::BankName: g.setCol(Chl::TaxAppl); return;
    case Chl::TaxAppl: g.select(row < g.Rows() - 1 ? row + 1 : row, Chl::SrNo); return;
    default: return;
    }
}

bool Grid24Challans::sectionLookup() {
    FlexGrid& g = *c_.Flx1;
    const int row = g.Row();
    const QString picked = pickAt(g, [this](int left, int top) { return host_.pickSection(left, top); });
    if (picked.isEmpty()) return false;
    g.setTextMatrix(row, Chl::SecCode, picked);
    g.setTextMatrix(row, Chl::BookEntry, host_.governmentDeductor() ? QStringLiteral("Y") : QStringLiteral("N"));
    return true;
}

QString Grid24Challans::pickBsr() {
    const QString bank = host_.pickBank(0, 0, false);
    if (bank.isEmpty()) return QString();
    const int bankCode = int(numericValue(bank).units() / Decimal::kUnit);
    return pickAt(*c_.Flx1, [&](int left, int top) { return host_.pickBranch(left, top, bankCode); });
}

QString Grid24Challans::pickBankName() {
    return pickAt(*c_.Flx1, [this](int left, int top) { return host_.pickBank(left, top, true); });
}

// ---------------------------------------------------------------- the editor

void Grid24Challans::TxtGrd1_GotFocus() {
    try {
        if (c_.Flx1->Col() != Chl::DtDeposit) DIZO_Main::SelectText(c_.Flx1->window(), editor_->lineEdit());
    } catch (...) {
        // A selection that fails leaves the caret where it is.
    }
}

void Grid24Challans::TxtGrd1_KeyDown(int key, Qt::KeyboardModifiers) {
    if (key != Qt::Key_F2) return;
    QString picked;
    if (editor_->col() == Chl::BSRCode) picked = pickBsr();
    else if (editor_->col() == Chl::BankName) picked = pickBankName();
    else return;
    editor_->cancelKey();
    if (!picked.isEmpty()) editor_->setText(picked);
}

bool Grid24Challans::storeTyped(int row, int col, const QString& text) {
    FlexGrid& g = *c_.Flx1;
    QString refusal;
    QString value;
    bool store = true;
    bool moveDown = false;
    switch (col) {
    case Chl::SrNo:
    case Chl::ChallanNo:
    case Chl::ChqNo:
    case Chl::BSRCode:
    case Chl::BankName:
    case Chl::RecNo24G:
    case Chl::DDOSeqNo:
    case Chl::Remarks: value = text; break;
    case Chl::TDS:
    case Chl::Surcharge:
    case Chl::Cess:
    case Chl::Interest:
    case Chl::Others:
    case Chl::Fee:
        // As the challan's record carries them: whole rupees but the fee.
        refusal = tds::etds::challanPartRefusal(*Chl::partOf(col), text);
        value = amountText(text);
        break;
    case Chl::TotDeposit: value = amountText(text); break;
    case Chl::DtDeposit:
    case Chl::ChqDate:
        refusal = DateRefusal(text);
        value = text;
        break;
    case Chl::BookEntry: {
        refusal = YesNoRefusal(text);
        value = text;
        moveDown = true;
        break;
    }
    default: store = false; break;
    }
    if (!refusal.isEmpty()) return refuse(refusal, col);
    if (store) {
        // A serial typed into a row without one begins a challan.
        const bool begins = col == Chl::SrNo && isBlank(g.TextMatrix(row, col)) && !isBlank(value);
        g.setTextMatrix(row, col, value);
        if (begins) DIZO_Main::DefaultMinorHead(g, row, Chl::MinorHead, Chl::MinorHeadCode);
        if (row == g.Rows() - 1) g.addItem(QString());
        if (moveDown) g.setRow(std::min(g.Row() + 1, g.Rows() - 1));
    }
    return true;
}

// ---------------------------------------------------------------- keys

bool Grid24Challans::pageKey(int key, Qt::KeyboardModifiers) {
    FlexGrid& g = *c_.Flx1;
    switch (key) {
    case Qt::Key_F2: {
        g.cancelKey();
        QString picked;
        if (g.Col() == Chl::BSRCode) picked = pickBsr();
        else if (g.Col() == Chl::BankName) picked = pickBankName();
        if (!picked.isEmpty()) g.setText(picked);
        return true;
    }
    case Qt::Key_F3:
        g.cancelKey();
        rowBuffer_.clear();
        for (int c = Chl::SecCode; c <= Chl::TaxAppl; ++c) rowBuffer_ << g.TextMatrix(g.Row(), c);
        return true;
    case Qt::Key_F4:
        g.cancelKey();
        if (!tds::ui::confirmRowPaste(g, g.Row(), tds::ui::columnRange(Chl::SecCode, Chl::TaxAppl))) return true;
        for (int c = Chl::SecCode; c <= Chl::TaxAppl; ++c)
            g.setTextMatrix(g.Row(), c, rowBuffer_.value(c - Chl::SecCode));
        // The pasted row is a row like a typed one: it takes the next serial
        // when it has none (a row without one takes no typing), and a blank
        // row follows the last.
        if (isBlank(g.TextMatrix(g.Row(), Chl::SrNo))) {
            long long last = 0;
            for (int r = 1; r < g.Rows(); ++r) last = std::max(last, g.TextMatrix(r, Chl::SrNo).trimmed().toLongLong());
            g.setTextMatrix(g.Row(), Chl::SrNo, QString::number(last + 1));
        }
        if (g.Row() == g.Rows() - 1) g.addItem(QString());
        SetTotals_Challan();
        return true;
    default: return false;
    }
}

void Grid24Challans::shiftDelete() {
    FlexGrid& g = *c_.Flx1;
    const int row = askDeleteRow();
    if (row < 0) return;
    const int col = g.Col();
    if (!deleteInTransaction(" - Flx1_KeyDown", [&](db::Connection& c) {
            grid24::DeleteChallan(c, host_.statement(), g.TextMatrix(row, Chl::InternalSrNo));
        }))
        return;
    dropRow(row, col);
    SetTotals_Challan();
}

} // namespace tds::salary::grid24
