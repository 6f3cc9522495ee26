/*
 * Runs the page on which the deductee rows of a salary return are typed, looked up, totalled,
 * saved and deleted. A key pressed on the grid goes through flx_KeyPress to typed, which moves the
 * cursor, opens a pick list or opens the cell editor according to the column. Text finished in the
 * editor reaches the grid through storeTyped, which also fills the cells that depend on it. The
 * grid itself holds the working data: InternalSrNo ties a row to its stored record and
 * HiddenDecode to its employee, and a row's challan comes before its employee. Loading, saving and
 * deleting hand that grid to free functions of the same namespace.
 */
#include "returns/salary/Grid24Deductees.h"
#include "returns/common/CorrectionModes.h"
#include "returns/common/GridRows.h"

#include <algorithm>
#include <QKeyEvent>
#include <QLineEdit>
#include "platform/core/values.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/grid.h"
#include "returns/salary/Grid24Columns.h"
#include "returns/salary/Grid24EditKeys.h"
#include "returns/salary/SalaryDetailsData.h"
#include "shell/DIZO_Input.h"
#include "shell/DIZO_Validators.h"

namespace tds::salary::grid24 {

using tds::ui::FlexGrid;
using tds::ui::MsgButtons;
using tds::ui::MsgIcon;
using tds::values::formatAmount;
using tds::values::numericValue;

namespace {

// ---- what a typed character does in each column

enum class Action { None, Challan, Section, Employee, Reason, EditLeft, EditRight };

bool in(int col, std::initializer_list<int> cols) { return std::find(cols.begin(), cols.end(), col) != cols.end(); }

// The hidden salary amount columns of the older layout that take typing.
bool hiddenAmountColumn(int col) {
    // Among the numbers left out are 23, 31 and 47, whose tips describe totals, so typing opens no
    // editor there. The list is used in three places: actionOf opens the editor by it, columnRule
    // gives the key rule, and storeTyped accepts the text. A column added here therefore becomes
    // typable in all three at once.
    return in(col, {19, 20, 21, 22, 24, 25, 26, 27, 30, 32, 33, 34, 35, 36, 37, 38, 39, 42, 43, 44, 45, 46, 48, 49,
                    51, 53});
}

// Decides what typed does with a character. Columns neither named here nor listed in
// hiddenAmountColumn give None, so a character typed there changes no cell directly and only leads
// to SetTotals. EditLeft and EditRight differ just in the flag handed to openEditor.
Action actionOf(int col) {
    switch (col) {
    case Ded::ChSrNo: return Action::Challan;
    case Ded::SecCode: return Action::Section;
    case Ded::Name: return Action::Employee;
    case Ded::Remarks: return Action::Reason;
    case Ded::DtPayCredit:
    case Ded::DtDeduction:
    case Ded::PanRefNo:
    case Ded::CertNo:
    case Ded::DDRecNo:
    case Ded::EmpFrom:
    case Ded::EmpTo: return Action::EditLeft;
    case Ded::AmtPaid:
    case Ded::TDS:
    case Ded::Surcharge:
    case Ded::Cess:
    case Ded::TotDeposited: return Action::EditRight;
    default: return hiddenAmountColumn(col) ? Action::EditRight : Action::None;
    }
}

// ---- the editor's key rule of each column

using Keys = EditKeys;

// The last value of a rule is a column, or -1 for none. For the cells that enterMove also handles
// it is the same column that enterMove goes to, for example AmtPaid to TDS and CertNo to DDRecNo,
// so a change to the Enter order has to be made in both places.
EditRule columnRule(int col) {
    switch (col) {
    case Ded::DtPayCredit: return {true, 10, Keys::Date, Ded::AmtPaid};
    case Ded::AmtPaid: return {true, 15, Keys::Amount, Ded::TDS};
    case Ded::TDS: return {true, 15, Keys::Amount, Ded::Surcharge};
    case Ded::Surcharge: return {true, 15, Keys::Amount, Ded::Cess};
    case Ded::Cess: return {true, 15, Keys::Amount, Ded::TotDeposited};
    case Ded::TotDeposited: return {true, 15, Keys::Amount, Ded::DtDeduction};
    case Ded::DtDeduction: return {true, 10, Keys::Date, Ded::Remarks};
    case Ded::CertNo: return {true, 100, Keys::Free, Ded::DDRecNo};
    case Ded::PanRefNo: return {true, 10, Keys::Free, Ded::DtPayCredit};
    // The next column is ChSrNo, the start of a row. The step down to the following row is made by
    // storeTyped, which sets moveDown for this column.
    case Ded::DDRecNo: return {true, 9, Keys::Whole, Ded::ChSrNo};
    case Ded::EmpFrom:
    case Ded::EmpTo: return {true, 10, Keys::Date, -1};
    default:
        // Every amount cell takes digits and one decimal point, the surcharge,
        // cess and whole year's tax too.
        if (hiddenAmountColumn(col)) return {true, 15, Keys::Amount, -1};
        // An empty rule is the answer for a column that takes no typing.
        return {};
    }
}

// ---- tips

const char* const kTips[Ded::Count] = {
    /* 0 */ "Serial Number of Challan Entries.",
    /* 1 */ "Section Code under which payment made",
    /* 2 */ "Employee Name",
    /* 3 */ "Employee Reference Number",
    /* 4 */ "Employee PAN Number",
    /* 5 */ "PAN Ref. No - The PAN Ref No is a unique identifier to identify a deductee Assessee where PAN is not "
            "available This is quoted by the deductor.",
    /* 6 */ "Date of Payment / credit",
    /* 7 */ "Amount Paid / Credit (Taxable Amount on which Tax Deducted)",
    /* 8 */ "TDS\r\nPress Ctrl+F1 to calculate the Amount from Rate Master.",
    /* 9 */ "Surcharge",
    /* 10 */ "Education Cess",
    /* 11 */ "Total Tax Deducted (TDS + Surcharge + Education Cess)",
    /* 12 */ "Total Tax Deposited Rs.",
    /* 13 */ "Date of Deduction",
    /* 14 */ "Reason for Non-Deduction / Lower Deduction/ Higher Deduction\rLeave Blank for Normal Deduction",
    /* 15 */ "Certificate number issued by the Assessing Officer u/s 197 for non-deduction/lower deduction.\rIf "
             "Remark Field is 'A' then this field is mandatory.",
    /* 16 */ "Deductee Category W - Woman \rS - Senior Citizen \r G - Others ",
    /* 17 */ "Period of Employment From Date (dd/MM/yyyy)",
    /* 18 */ "Period of Employment To Date (dd/mm/yyyy)",
    /* 19 */ "Total amount of salary",
    /* 20 */ "Total amount of house rent allowance and other allowances to the extent chargeable to tax (see "
             "section 10(13A) read with rule 2A and section 10(14)",
    /* 21 */ "Value of perquisites and amount of accretion to Employee's Provident Fund Account as per Annexure",
    /* 22 */ "Amount of allowances and perquisites claimed as exempt and not included in columns 332 and 333",
    /* 23 */ "Total of columns 331, 332 and 333",
    /* 24 */ "Deduction u/s 16(i)",
    /* 25 */ "Deduction u/s 16(ii)",
    /* 26 */ "Deduction u/s 16(iii)",
    /* 27 */ "Total deductions under section  16(ii) and 16(iii)",
    /* 28 */ "Income chargeable under the head 'Salaries' (Column 332 - 333)",
    /* 29 */ "",
    /* 30 */ "Income (including loss from house property) under any head other than Income under the head "
             "'Salaries' offered for TDS [Section 192(2B)]",
    /* 31 */ "Gross Total Income (334 + 335)",
    /* 32 */ "Amount of deductions under sections 80C\r\r(Note : aggregate amount deductible under section 80C "
             "shall not exceed one lakh rupees)",
    /* 33 */ "Amount of deductions under sections 80CCC\r(Note : aggregate amount deductible under the three "
             "sections, i.e., 80C, 80CCC and 80CCD, shall not exceed one lakh rupees",
    /* 34 */ "Amount of deductions under sections 80CCD\r(Note : aggregate amount deductible under the three "
             "sections, i.e., 80C, 80CCC and 80CCD, shall not exceed one lakh rupees",
    /* 35 */ "Amount of deductions under sections 80CCE",
    /* 36 */ "Aggregate amount of deductions under sections 80C, 80CCC and 80CCD (Total to be limited to amount "
             "specified in section 80CCE)",
    /* 37 */ "Amount deductible under section 80G in respect of donations to certain funds, charitable "
             "institutions",
    /* 38 */ "Amount deductible under section 80GG in respect of rents paid",
    /* 39 */ "Amount deductible under any other provision of Chapter VI-A",
    /* 40 */ "Total amount deductible under Chapter VI-A (337 + 338)",
    /* 41 */ "Total Taxable Income (336 - 339)",
    /* 42 */ "Income-tax on total income",
    /* 43 */ "Income Tax rebate under section 88 on life insurance premium, contribution to provident fund etc",
    /* 44 */ "Income Tax Rebate under section 88B",
    /* 45 */ "Income Tax Rebate under section 88C",
    /* 46 */ "Income Tax Rebate under section 88D",
    /* 47 */ "Total Income-tax payable (345 - (346 + 347 + 348 + 349))",
    /* 48 */ "Income Tax - Surcharge Amount",
    /* 49 */ "Income Tax - Education Cess Amount",
    /* 50 */ "Total Income tax payable including Surcharge and Education Cess (341 + 342 + 343)",
    /* 51 */ "Income tax relief under section 89 when salary etc is paid in arrear or in advance",
    /* 52 */ "Net tax payable (columns 343(1) - 344)",
    /* 53 */ "Total amount of tax deducted at source for the whole year [aggregate of the amount in column 322 of "
             "Annexure I for all the four quarters in respect of each employee]",
    /* 54 */ "",
    /* 55 */ "",   // built with the row's figures
    /* 56 */ "",
    /* 57 */ "",
    /* 58 */ "",
    /* 59 */ "",
};

// The columns F3 copies and F4 pastes: the visible ones but "DD Record No",
// and the employee's code; never the row's key.
constexpr int kCopiedColumns[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, Ded::HiddenDecode};

// Rounds to a whole number first and only then divides the scaled units, so the division has no
// fraction left to cut off. Halves go to the even neighbour: 12.5 gives 12 and 13.5 gives 14.
// Serial numbers and employee codes read from grid cells pass through here.
long long whole(Decimal d) { return d.roundHalfEven(0).units() / Decimal::kUnit; }

// These strings are matched to the fields of EditPagePlaces by position alone, so they must stay
// in the order in which that type declares its fields.
constexpr EditPagePlaces kPlaces = {
    " - Flx_EnterCell", " - Flx_LostFocus", " - flx_DblClick", " - flx_KeyDown", " - TxtGrd_LostFocus",
    " - TxtGrd_KeyPress",
};

} // namespace

// The base receives pointers to members of Grid24Controls, which tell it which grid and which
// editor of the control set belong to this page. The two signals connected here are the ones this
// class handles with slots of its own.
Grid24Deductees::Grid24Deductees(Grid24Host& host, const Grid24Controls& controls, QObject* parent)
    : Grid24EditPage(host, controls, &Grid24Controls::flx, &Grid24Controls::TxtGrd, kPlaces, parent) {
    connect(grid_, &FlexGrid::keyPress, this, &Grid24Deductees::flx_KeyPress);
    connect(editor_, &CellEditor::gotFocus, this, &Grid24Deductees::TxtGrd_GotFocus);
}

EditRule Grid24Deductees::ruleOf(int col) const { return columnRule(col); }

// ---------------------------------------------------------------- layout, load, save

void Grid24Deductees::SetGrdCols() {
    try {
        grid24::SetGrdCols(*c_.flx);
    } catch (const std::exception& e) {
        logError(e, " - SetGrdCols");
    }
}

void Grid24Deductees::LoadDeducteeDetails() {
    loadRows(" - LoadDeducteeDetails", [this] {
        grid24::LoadDeducteeDetails(host_.connection(), host_.statement(), *c_.flx, progress());
    });
}

// The totals on the challan grid are worked out again only after a save that succeeded, so a
// failed save leaves them as they were. Flx1 may be null, and then that step is passed over while
// the result is still true.
bool Grid24Deductees::SaveDeducteeDetails() {
    if (!saveRows("- SaveDeducteeDetails", [this] {
            grid24::SaveDeducteeDetails(host_.connection(), host_.statement(), *c_.flx, progress());
        }))
        return false;
    if (c_.Flx1) grid24::SetChlDedTotals(*c_.Flx1, *c_.flx);
    return true;
}

// The search runs on the grid and not on the database, so it also sees numbers typed since the
// last save.
bool Grid24Deductees::CheckDupDDRecNo() {
    return noDuplicate(FindDuplicateDDRecNo(*c_.flx), Ded::DDRecNo,
                       QStringLiteral("Duplicate DD Record Number Found.\nPlease enter another DD Record Number."));
}

bool Grid24Deductees::CmdSaveDed_Click() {
    // The order matters: && stops at a duplicate DD record number, so nothing is written until the
    // check has passed. The caller gets true only if both steps succeed.
    return logged("- CmdSaveDed_Click", [this] { return CheckDupDDRecNo() && SaveDeducteeDetails(); });
}

void Grid24Deductees::CmdNewD_Click() {
    try {
        // The employee code of the current row selects whom to edit. A row whose code is zero or
        // negative passes 0, which stands for no employee chosen on the row.
        const long long deCode = whole(cellNumber(*c_.flx, c_.flx->Row(), Ded::HiddenDecode));
        host_.editEmployee(deCode > 0 ? int(deCode) : 0);
    } catch (const std::exception& e) {
        logError(e, " - CmdNewD_Click");
    }
}

// ---------------------------------------------------------------- rows

bool Grid24Deductees::DeleteCurrentDeducteeRow() {
    // Removes only the stored record, found by the row's InternalSrNo. The grid row stays until
    // shiftDelete calls dropRow, which it does only when this returns true. The delete uses the
    // connection handed to the lambda, so that it belongs to the transaction opened around it.
    return deleteInTransaction(" - flx_KeyDown", [this](db::Connection& c) {
        grid24::DeleteDeductee(c, host_.statement(), c_.flx->TextMatrix(c_.flx->Row(), Ded::InternalSrNo));
    });
}

// Works on any given row, not just the current one, and passes the caller's error pointer on to
// deleteStored. The grid is left unchanged, so taking the row out of it is up to the caller.
bool Grid24Deductees::DeleteDeductee(int row, QString* error) {
    return deleteStored(
        [&] {
            grid24::DeleteDeductee(host_.connection(), host_.statement(), c_.flx->TextMatrix(row, Ded::InternalSrNo));
        },
        error);
}

void Grid24Deductees::SetDedDetRecNo(long long challanSerial) {
    try {
        // An exception ends here in the log, so shiftDelete still goes on to its totals when
        // renumbering fails.
        grid24::SetDedDetRecNo(*c_.flx, challanSerial);
    } catch (const std::exception& e) {
        logError(e, " - SetDedDetRecNo");
    }
}

// ---------------------------------------------------------------- tips

QString Grid24Deductees::TipText(int col, int row) const {
    // This test guards the index into kTips, which has exactly Ded::Count entries. An out-of-range
    // column gives an empty text.
    if (col < 0 || col >= Ded::Count) return QString();
    // The shortfall tip quotes the row's own net tax and whole year's TDS, so it has to be built
    // on each call and its entry in kTips is not used.
    if (col == Ded::ShortFall)
        return QStringLiteral("Shortfall in tax deduction (+) / Excess tax deduction (-) [column 345 minus column 346] "
                              "\r\rCol. 345 = ") +
               c_.flx->TextMatrix(row, Ded::NetTax) + QStringLiteral("\rCol. 346 = ") +
               c_.flx->TextMatrix(row, Ded::WholeYearTDS);
    return QString::fromUtf8(kTips[col]);
}

void Grid24Deductees::showCellTip() { SetToolTipDed_Flx(c_.flx->Col(), true); }

void Grid24Deductees::SetToolTipDed_Flx(int col, bool show) {
    if (!host_.pageShowing(1)) return;
    try {
        // The old tip goes first in either case, so a call with show set to false serves just to
        // hide it.
        hideTip();
        const QString text = TipText(col, c_.flx->Row());
        if (show) showTip(*c_.flx, text, true);
    } catch (const std::exception& e) {
        logError(e, " - SetToolTip_Flx");
    }
}

// ---------------------------------------------------------------- grid events

void Grid24Deductees::flx_KeyPress(QKeyEvent* event) {
    const int code = DIZO_Main::KeyCodeOf(event->key(), event->text(), event->modifiers() & Qt::ControlModifier);
    // Code 0 means the key yields no character, and the event is left untouched for other
    // handling. Any other key is cancelled on the grid and accepted before typed runs, so it is
    // not handled a second time.
    if (code == 0) return;
    c_.flx->cancelKey();
    event->accept();
    typed(code);
}

bool Grid24Deductees::rowAboveHasChallan(int row) const {
    // Above row 1 stands the caption row, which is never blank.
    return !isBlank(c_.flx->TextMatrix(row - 1, Ded::ChSrNo));
}

void Grid24Deductees::typed(int code) {
    // These are the control characters of Ctrl+C (3) and Ctrl+V (22), and Esc (27). Without this
    // return they would open an editor or a list as if they were text.
    if (code == 3 || code == 22 || code == 27) return;
    FlexGrid& g = *c_.flx;
    const int row = g.Row(), col = g.Col();
    // Enter on an empty employee or section of a row that has its challan
    // opens the list, as a Space does. The reason may stay blank, and a
    // blank row begins at its challan: Enter goes on past those.
    const Action action = actionOf(col);
    // The test row >= 1 must come first, because rowAboveHasChallan reads row - 1. A section also
    // needs a challan in the row above, since listLookup would refuse to open the list without
    // one. The code may come back changed, so the Enter test below has to follow this call.
    code = tds::returns::EnterOnListCell(
        code, g,
        row >= 1 && !isBlank(g.TextMatrix(row, Ded::ChSrNo)) &&
            (action == Action::Employee || (action == Action::Section && rowAboveHasChallan(row))));
    if (code == 13) {
        enterMove();
        return;
    }
    // An entry chosen from a list ends the cell: the cursor goes on by the
    // Enter order, as after typing.
    const auto moveOn = [&](bool chosen) {
        // The cursor moves on only if it still stands on the cell where the key was typed. If it
        // has moved in the meantime, a further step would skip a cell.
        if (chosen && g.Row() == row && g.Col() == col) enterMove();
    };
    // The list actions return at once because the look-ups call SetTotals themselves once
    // something has been picked. The editor actions and None break out to the SetTotals below.
    switch (actionOf(col)) {
    case Action::Challan: moveOn(challanLookup()); return;
    case Action::Section: moveOn(listLookup(Ded::SecCode, &Grid24Host::pickSection)); return;
    case Action::Employee: moveOn(employeeLookup()); return;
    case Action::Reason: moveOn(listLookup(Ded::Remarks, &Grid24Host::pickReason)); return;
    case Action::EditLeft: openEditor(code, false); break;
    case Action::EditRight: openEditor(code, true); break;
    case Action::None: break;
    }
    SetTotals();
}

// Sets the path of Enter along a row. RefNo and PAN are passed over because employeeLookup fills
// them, and TotDeducted because storeTyped computes it. Columns without a case leave the cursor
// where it is.
void Grid24Deductees::enterMove() {
    FlexGrid& g = *c_.flx;
    const int row = g.Row();
    const int col = g.Col();
    switch (col) {
    case Ded::ChSrNo: g.setCol(Ded::SecCode); return;
    case Ded::SecCode: g.setCol(Ded::Name); return;
    case Ded::Name:
    case Ded::RefNo:
    case Ded::PAN: g.setCol(Ded::PanRefNo); return;
    case Ded::PanRefNo: g.setCol(Ded::DtPayCredit); return;
    case Ded::DtPayCredit: g.setCol(Ded::AmtPaid); return;
    case Ded::AmtPaid: g.setCol(Ded::TDS); return;
    case Ded::TDS: g.setCol(Ded::Surcharge); return;
    case Ded::Surcharge: g.setCol(Ded::Cess); return;
    case Ded::Cess:
    case Ded::TotDeducted: g.setCol(Ded::TotDeposited); return;
    case Ded::TotDeposited: g.setCol(Ded::DtDeduction); return;
    case Ded::DtDeduction: g.setCol(Ded::Remarks); return;
    case Ded::Remarks: g.setCol(Ded::CertNo); return;
    case Ded::CertNo: g.setCol(Ded::DDRecNo); return;
    // The last cell leads to the challan of the next row. On the bottom row the cursor goes back
    // to the challan of the same row, so it never leaves the grid.
    case Ded::DDRecNo: g.select(row < g.Rows() - 1 ? row + 1 : row, Ded::ChSrNo); return;
    default: return;
    }
}

// ---------------------------------------------------------------- look-ups
// A step that fails is logged and passed over: the row keeps what it was
// not given.

bool Grid24Deductees::challanLookup() {
    FlexGrid& g = *c_.flx;
    const int row = g.Row();
    if (!rowAboveHasChallan(row)) return false;   // rows take their challans in order
    QString picked;
    try {
        picked = pickAt(g, [this](int left, int top) { return host_.pickChallan(left, top); }).trimmed();
    } catch (const std::exception& e) {
        logError(e, " - challanLookup");
    }
    if (picked.isEmpty()) return false;
    try {
        // The list gives the challan's SRNO key, while the grid shows its chsrno, so the row is
        // read again to get the number to display. The section code comes along with it and
        // replaces the one in the row.
        const db::Recordset rs = host_.connection().query(
            QStringLiteral("SELECT chsrno, SecCode FROM CHALLAN_TRANS WHERE SRNO = ?"), {db::Value(numericValue(picked))});
        if (!rs.eof()) {
            g.setTextMatrix(row, Ded::ChSrNo, rs.text(QStringLiteral("chsrno")));
            g.setTextMatrix(row, Ded::SecCode, rs.text(QStringLiteral("SecCode")));
        } else if (isBlank(g.TextMatrix(row, Ded::ChSrNo))) {
            g.setTextMatrix(row, Ded::SecCode, QString());
        }
    } catch (const std::exception& e) {
        logError(e, " - challanLookup");
    }
    SetTotals();
    // True means that something was picked, not that the query worked. After a logged failure the
    // cursor still moves on from the cell.
    return true;
}

bool Grid24Deductees::employeeLookup() {
    FlexGrid& g = *c_.flx;
    const int row = g.Row();
    if (isBlank(g.TextMatrix(row, Ded::ChSrNo))) return false;   // an employee only for a row with its challan
    QString picked;
    try {
        picked = pickAt(g, [this](int left, int top) { return host_.pickEmployee(left, top); }).trimmed();
    } catch (const std::exception& e) {
        logError(e, " - employeeLookup");
    }
    if (picked.isEmpty()) return false;
    const Statement s = host_.statement();
    db::Connection& c = host_.connection();
    try {
        const long long code = whole(numericValue(picked));
        const db::Recordset rs = c.query(QStringLiteral("SELECT DNAME, PAN, DeCode, Ded_Category, DeRefNo, CertNoIssued "
                                                        "FROM DEDUCTEE_MASTER WHERE DECODE = ?"),
                                         {db::Value(code)});
        if (!rs.eof()) {
            // The employee's stored row without a challan, if any, becomes
            // this row, so the save gives it this row's challan instead of
            // adding a second row for the employee. It goes to one grid row
            // only, and never to a row that already stands for a stored one.
            try {
                // A zero InternalSrNo marks a row that has no stored record yet. This step has its
                // own try block so that a failed search does not prevent the employee's details
                // from being filled in below.
                if (cellNumber(g, row, Ded::InternalSrNo).isZero()) {
                    const QString srno = FindChallanlessRow(c, s, code, g);
                    if (!srno.isEmpty()) g.setTextMatrix(row, Ded::InternalSrNo, srno);
                }
            } catch (const std::exception& e) {
                logError(e, " - employeeLookup");
            }
            g.setTextMatrix(row, Ded::Name, rs.text(QStringLiteral("DNAME")));
            g.setTextMatrix(row, Ded::PAN, rs.text(QStringLiteral("PAN")));
            g.setTextMatrix(row, Ded::HiddenDecode, rs.text(QStringLiteral("DeCode")));
            g.setTextMatrix(row, Ded::Category, deductionCategoryText(rs.text(QStringLiteral("Ded_Category"))));
            // Cell names and field names do not run in parallel here: DeCode fills both
            // HiddenDecode and RefNo, while DeRefNo goes into PanRefNo.
            g.setTextMatrix(row, Ded::RefNo, rs.text(QStringLiteral("DeCode")));
            g.setTextMatrix(row, Ded::PanRefNo, rs.text(QStringLiteral("DeRefNo")));
            g.setTextMatrix(row, Ded::CertNo, rs.text(QStringLiteral("CertNoIssued")));
        } else if (cellNumber(g, row, Ded::HiddenDecode).isZero()) {
            for (int col : {Ded::Name, Ded::PAN, Ded::HiddenDecode, Ded::RefNo, Ded::PanRefNo, Ded::CertNo})
                g.setTextMatrix(row, col, QString());
            g.setTextMatrix(row, Ded::Category, QStringLiteral("Others"));
        }
    } catch (const std::exception& e) {
        logError(e, " - employeeLookup");
    }
    try {
        // The code is read back from the grid rather than taken from the pick. The year's TDS is
        // therefore refreshed for whichever employee the row now holds, including an earlier one
        // that was kept because the picked one was not found.
        const QString deCode = g.TextMatrix(row, Ded::HiddenDecode);
        if (!isBlank(deCode))
            g.setTextMatrix(row, Ded::YearTDS,
                            tds::salary::GetYearTDS(c, {s.drCode, s.prevYear, s.quarter}, whole(numericValue(deCode)))
                                .toShortString());
    } catch (const std::exception& e) {
        logError(e, " - employeeLookup");
    }
    SetTotals();
    return true;
}

// One routine serves both section and reason: the caller names the column to fill and the host
// method that shows the list. An empty pick leaves the cell unchanged and returns false, so the
// cursor stays.
bool Grid24Deductees::listLookup(int col, QString (Grid24Host::*pick)(int left, int top)) {
    FlexGrid& g = *c_.flx;
    const int row = g.Row();
    if (!rowAboveHasChallan(row)) return false;
    bool chosen = false;
    try {
        const QString picked = pickAt(g, [&](int left, int top) { return (host_.*pick)(left, top); });
        chosen = !picked.isEmpty();
        if (chosen) g.setTextMatrix(row, col, picked);
    } catch (...) {
    }
    SetTotals();
    return chosen;
}

// ---------------------------------------------------------------- the editor

void Grid24Deductees::TxtGrd_GotFocus() {
    try {
        if (!in(c_.flx->Col(), {Ded::DtPayCredit, Ded::EmpFrom, Ded::EmpTo}))
            DIZO_Main::SelectText(c_.flx->window(), editor_->lineEdit());
    } catch (const std::exception& e) {
        logError(e, " - txtGrd_GotFocus");
    }
}

void Grid24Deductees::afterEditorEnter() {
    FlexGrid& g = *c_.flx;
    // Enter can lead to a column outside the visible part of the grid, and this scrolls it into
    // view as the leftmost one.
    if (!g.ColIsVisible(g.Col())) g.setLeftCol(g.Col());
    SetTotals();
}

void Grid24Deductees::growAfterWrite() {
    FlexGrid& g = *c_.flx;
    // Keeps an empty row below the last one written to, so there is always a place for the next
    // entry.
    if (g.Row() == g.Rows() - 1) g.addItem(QString());
}

// Writes the finished text and everything that follows from it. The set and v helpers work on the
// given row, and v reads the grid again on each call, so it sees values set a moment earlier. The
// order of the set calls therefore matters throughout.
bool Grid24Deductees::storeTyped(int row, int col, const QString& text) {
    FlexGrid& g = *c_.flx;
    const auto set = [&](int c, const QString& t) { g.setTextMatrix(row, c, t); };
    const auto v = [&](int c) { return cellNumber(g, row, c); };
    bool moveDown = false;
    bool stored = true;
    switch (col) {
    case Ded::DtPayCredit: {
        // An empty refusal means the date is accepted. A refused date returns before any cell is
        // written, so both dates keep their old values. An accepted one also overwrites the date
        // of deduction, which can then be changed in its own cell.
        const QString refusal = DateRefusal(text);
        if (!refusal.isEmpty()) return refuse(refusal, col);
        set(col, text);
        set(Ded::DtDeduction, text);
        break;
    }
    case Ded::TDS:
    case Ded::Surcharge:
    case Ded::Cess: {
        set(col, amountText(text));
        // With TDS 10000, surcharge 500 and cess 315, both totals become 10815. TotDeposited may
        // also be typed by hand, but that figure lasts only until one of these three amounts is
        // typed again.
        const QString total = formatAmount(tds::values::roundRupees(v(Ded::TDS) + v(Ded::Surcharge) + v(Ded::Cess)));
        set(Ded::TotDeducted, total);
        set(Ded::TotDeposited, total);
        break;
    }
    case Ded::Ded80C:
    case Ded::Ded80CCC:
    case Ded::Ded80CCD: {
        set(col, amountText(text));
        // Each limit applies only to the cell being typed, before the sum is taken. Ded80CCD has
        // no limit of its own and is held only by the joint cap below.
        if (col == Ded::Ded80C && v(col) > Decimal(150000)) set(col, QStringLiteral("150000"));
        if (col == Ded::Ded80CCC && v(col) > Decimal(10000)) set(col, QStringLiteral("10000"));
        set(Ded::Ded80Total, formatAmount(v(Ded::Ded80C) + v(Ded::Ded80CCC) + v(Ded::Ded80CCD)));
        const Decimal cap(150000);
        // Above the joint cap the typed cell gives way and the other two stay. With 80CCC at
        // 10000, typing 160000 in 80C is first cut to 150000; the sum of 160000 still exceeds the
        // cap, so 80C becomes 150000 - 10000 = 140000 and both total cells show 150000.
        if (v(Ded::Ded80Total) > cap) {
            set(Ded::Ded80CCE, formatAmount(cap));
            set(Ded::Ded80Total, formatAmount(cap));
            Decimal others;
            for (int c : {Ded::Ded80C, Ded::Ded80CCC, Ded::Ded80CCD})
                if (c != col) others += v(c);
            if (cap - v(col) > cap) set(col, QStringLiteral("0.00"));
            else set(col, (cap - others).toShortString());
        } else {
            set(Ded::Ded80CCE, amountText(g.TextMatrix(row, Ded::Ded80Total)));
        }
        break;
    }
    case Ded::PanRefNo:
    case Ded::DtDeduction:
    case Ded::CertNo:
    case Ded::EmpFrom:
    case Ded::EmpTo: set(col, text); break;
    case Ded::DDRecNo:
        set(col, text);
        moveDown = true;
        break;
    case Ded::WholeYearTDS:
        set(col, amountText(text));
        moveDown = true;
        break;
    default:
        // Columns the editor never opens on take nothing.
        stored = col == Ded::AmtPaid || col == Ded::TotDeposited || hiddenAmountColumn(col);
        if (stored) set(col, amountText(text));
        break;
    }
    if (stored) {
        growAfterWrite();
        // The grid has to grow before the cursor steps down. On the last of 6 rows, index 5,
        // growAfterWrite adds a seventh, and the cursor can then go to index 6. The min keeps the
        // index inside the grid in any case.
        if (moveDown) g.setRow(std::min(g.Row() + 1, g.Rows() - 1));
    }
    return true;
}

// ---------------------------------------------------------------- keys

bool Grid24Deductees::pageKey(int key, Qt::KeyboardModifiers modifiers) {
    FlexGrid& g = *c_.flx;
    // Ctrl+F1 is consumed on every column but calculates only on the TDS cell. The modifier must
    // be Ctrl alone, while F3 and F4 below work with any modifiers. False tells the caller that
    // the key was not used here.
    if (key == Qt::Key_F1 && modifiers == Qt::ControlModifier) {
        g.cancelKey();
        if (g.Col() == Ded::TDS) taxAmountsFromRates();
        return true;
    }
    switch (key) {
    case Qt::Key_F3: g.cancelKey(); copyRow(); return true;
    case Qt::Key_F4: g.cancelKey(); pasteRow(); return true;
    default: return false;
    }
}

void Grid24Deductees::taxAmountsFromRates() {
    FlexGrid& g = *c_.flx;
    if (!c_.Flx1) return;
    const int row = g.Row();
    const long long serial = whole(cellNumber(g, row, Ded::ChSrNo));
    const QString rates = GetTDSRates(host_.connection(), host_.ratesYear(), *c_.Flx1, Chl::SrNo, Chl::SecCode, serial);
    // The text "#" is the answer when no rate exists. It must be caught before the split, since it
    // is not a list of rates.
    if (rates == QLatin1String("#")) {
        tds::ui::msgBox(QStringLiteral("Rate entry does not exist in Rate Master."), MsgButtons::OK,
                        MsgIcon::Information, QString(), host_.window());
        return;
    }
    const QStringList part = rates.split(u';');
    const auto rate = [&part](int i) { return numericValue(part.value(i)); };
    const auto percentOf = [](Decimal pct, Decimal base) {
        return pct.isZero() ? Decimal() : pct * base / Decimal(100);
    };
    // Each amount builds on cells written just before, so the order is fixed. With 100000 paid and
    // rates 10;5;3, TDS is 10000, surcharge is 5% of that, or 500, and cess is 3% of 10500, or
    // 315.
    g.setTextMatrix(row, Ded::TDS, formatAmount(percentOf(rate(0), cellNumber(g, row, Ded::AmtPaid))));
    g.setTextMatrix(row, Ded::Surcharge, formatAmount(percentOf(rate(1), cellNumber(g, row, Ded::TDS))));
    g.setTextMatrix(row, Ded::Cess,
                    formatAmount(percentOf(rate(2), cellNumber(g, row, Ded::Surcharge) + cellNumber(g, row, Ded::TDS))));
}

void Grid24Deductees::shiftDelete() {
    FlexGrid& g = *c_.flx;
    const int row = askDeleteRow();
    // A negative row means there is nothing to delete, and the grid stays as it is.
    if (row < 0) return;
    const int col = g.Col();
    if (row == g.Rows() - 1) g.addItem(QString());   // an empty last row stays
    // The stored record goes before the grid row. If the database refuses, the row stays on screen
    // and still matches its record.
    if (!DeleteCurrentDeducteeRow()) return;
    dropRow(row, col);
    SetDedDetRecNo(whole(cellNumber(g, g.Row(), Ded::ChSrNo)));
    SetTotals();
}

void Grid24Deductees::copyRow() {
    // The buffer is filled in the order of kCopiedColumns, and pasteRow reads it back by the same
    // order, not by column number. It is not emptied by a paste, so one copy can be pasted into
    // several rows.
    rowBuffer_.clear();
    for (int c : kCopiedColumns) rowBuffer_ << c_.flx->TextMatrix(c_.flx->Row(), c);
}

void Grid24Deductees::pasteRow() {
    const std::vector<int> cols(std::begin(kCopiedColumns), std::end(kCopiedColumns));
    if (!tds::ui::confirmRowPaste(*c_.flx, c_.flx->Row(), cols)) return;
    int i = 0;
    for (int c : kCopiedColumns) c_.flx->setTextMatrix(c_.flx->Row(), c, rowBuffer_.value(i++));
    // The pasted row keeps its own DD record number, but its challan may have changed. Under the
    // new challan that number may already be taken, so this has to run after the cells are filled.
    tds::returns::freeRepeatedRecordNumber(*c_.flx, c_.flx->Row(), Ded::ChSrNo, Ded::DDRecNo);
}

} // namespace tds::salary::grid24
