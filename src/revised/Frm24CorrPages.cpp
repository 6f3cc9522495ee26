// The challan and employee deduction tabs of the 24Q correction window.
#include "revised/Frm24CorrPages.h"
#include "returns/common/GridRows.h"
#include "revised/Corr24Perqs.h"
#include "revised/Corr24Salary.h"
#include "returns/common/CellValueMemo.h"
#include "returns/common/StoredRowUpdate.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <algorithm>
#include <array>
#include <charconv>
#include <map>
#include <set>

#include "dataaccess/CDataAccess.h"
#include "masters/DeducteeCategories.h"
#include "masters/frmLister.h"
#include "platform/core/values.h"
#include "platform/db/dbutil.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/grid.h"
#include "platform/ui/typinglimit.h"
#include "platform/ui/units.h"
#include "returns/common/CorrectionModes.h"
#include "returns/common/EditorNames.h"
#include "returns/salary/Grid24EditKeys.h"
#include "returns/nonsalary/CellValues.h"
#include "returns/nonsalary/EditorServices.h"
#include "returns/salary/Grid24Data.h"
#include "returns/salary/SalaryDetailsData.h"
#include "revised/CorrWindowParts.h"
#include "revised/RevisedServices.h"
#include "revised/RevisedState.h"
#include "revised/StoredCellTexts.h"
#include "shell/DIZO_Input.h"
#include "shell/DIZO_Lookups.h"
#include "shell/DIZO_Validators.h"
#include "shell/frmFind.h"
#include "shell/modError.h"
#include "platform/db/datafolder.h"

namespace D = tds::revised::Corr24Ded;
namespace grid24 = tds::salary::grid24;

namespace tds::revised {

using namespace tds::editornames;

using corrwin::dateValue;
using corrwin::ProgressLine;
using corrwin::runStep;
using corrwin::errorText;
using corrwin::keyAsciiOf;
using corrwin::whole;
using corrwin::blank;

namespace {

const QColor kEditorBack(0xC0, 0xFF, 0xC0);
const QColor kHeaderText(192, 0, 0);
const QString kDedTable = QStringLiteral("[24_Deductee_Trans_CORR]");
const QString kKeyWhere = QStringLiteral("DRCODE = ? AND PREV_YEAR = ? AND FQUARTER = ?");
// The modes a filed deduction row (one that names its challan) can take.
const QString kFiledModes = QStringLiteral("Update|Delete|PAN Update");

Params keyParams(const Corr24Key& k) { return {Value(k.drCode), Value(k.prevYear), Value(k.fQuarter)}; }

qint64 wholeEven(const QString& text) {
    const Decimal d = numericValue(text).roundHalfEven(0);
    return d.units() / Decimal::kUnit;
}

// An amount cell as stored: NULL when blank, else its number.
Value storedAmount(const QString& cell) { return blank(cell) ? Value() : Value(numericValue(cell)); }
bool isAmountText(const QString& t) { return tds::nonsalary::IsValidAmountText(t); }
// Whether the text is the number as QString::number writes it.
bool isNumberText(QStringView text, qint64 n) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    return text == QLatin1StringView(digits, qsizetype(end - digits));
}

// The hidden salary columns of the older layout: grid column, table column,
// and whether it holds a date.
struct HiddenColumn {
    int col;
    const char* name;
    bool date;
};
const HiddenColumn kHidden[] = {
    {D::DtEmpFrom, "DtEmpFrom", true}, {D::DtEmpTo, "DtEmpTo", true},   {D::AmtSal, "AmtSal", false},
    {D::AmtHRA, "AmtHRA", false},      {D::ValPerq, "ValPerq", false},  {D::AmtAllow, "AmtAllow", false},
    {D::Tot, "Tot", false},            {D::TotDed, "TotDed", false},    {D::IncChg, "IncChg", false},
    {D::IncHP, "IncHP", false},        {D::GrInc, "GrInc", false},      {D::AmtDed80G, "AmtDed80G", false},
    {D::AmtDed80GG, "AmtDed80GG", false}, {D::AmtDedVIA, "AmtDedVIA", false}, {D::TotAmtDed, "TotAmtDed", false},
    {D::TotTaxInc, "TotTaxInc", false}, {D::IncTaxonTot, "IncTaxonTot", false}, {D::IncReb88, "IncReb88", false},
    {D::IncReb88B, "IncReb88B", false}, {D::IncReb88C, "IncReb88C", false}, {D::TotIncPay, "TotIncPay", false},
    {D::IncRel89, "IncRel89", false},  {D::NetTax, "NetTax", false},    {D::TaxPayRef, "TaxPayRef", false},
    {D::IncReb88D, "IncReb88D", false}, {D::IncSChg, "IncSChg", false}, {D::IncEdCess, "IncEdCess", false},
    {D::IncTotal, "IncTotal", false},  {D::Ded16_1, "Ded16_1", false},  {D::Ded16_2, "Ded16_2", false},
    {D::Ded16_3, "Ded16_3", false},    {D::TDS_WholeYear, "TDS_WholeYear", false}, {D::Ded_80C, "Ded_80C", false},
    {D::Ded_80CCC, "Ded_80CCC", false}, {D::Ded_80CCD, "Ded_80CCD", false}, {D::Ded_80CCE, "Ded_80CCE", false},
    {D::Ded80_Total, "Ded80_Total", false},
};

bool isDedAmountColumn(int col) {
    static const std::set<int> cols{D::AmtPayCredit, D::TDSITax, D::TDSSChg, D::EducationCess, D::TotTaxDep, 20, 21,
                                    22, 23, 25, 26, 27, 28, 31, 33, 34, 35, 36, 37, 38, 39, 40, 43, 44, 45, 46, 47,
                                    49, 50, 52, 54};
    return cols.count(col) > 0;
}

} // namespace

// ---------------------------------------------------------------------------
// Column maps

CorrChallanColumns Corr24ChallanColumns() {
    CorrChallanColumns c;
    c.mode = 0; c.srNo = 1; c.secCode = 2; c.tds = 3; c.surcharge = 4; c.cess = 5; c.interest = 6; c.fee = 7;
    c.others = 8; c.totDeposit = 9; c.chqNo = 10; c.bsr = 11; c.dtTrans = 12; c.chNo = 13; c.bookEntry = 14;
    c.recNo24G = 15; c.ddoSeqNo = 16; c.minorHead = 17; c.minorHeadCode = 18; c.remarks = 19; c.chqDt = 20;
    c.bankName = 21; c.taxAppl = 22; c.dedInterest = 23; c.dedOthers = 24; c.dedTotTaxDep = 25; c.dedIncomeTax = 26;
    c.dedSurcharge = 27; c.dedCess = 28; c.internalSrNo = 29; c.lastTotTaxDep = 30; c.lastBsr = 31;
    c.lastDtTrans = 32; c.lastChNo = 33; c.lastRecNo24G = 34; c.lastDdoSeqNo = 35; c.corrTotTaxDep = 36;
    c.corrIncomeTax = 37; c.corrSurcharge = 38; c.corrCess = 39;
    c.count = Frm24_Q_NewLatest::kChallanCols;
    return c;
}

CorrChallanOptions Corr24ChallanOptions() {
    CorrChallanOptions o;
    o.storedWhenFilled = 1;              // "Sr. No."
    o.storedSumsInCorrColumns = false;
    o.loadsDedInterestOthers = false;
    o.storesQuarterAndCollCode = false;
    o.totalsStopColumn = 3;              // "TDS Rs", exactly empty
    o.totalsStopExact = true;
    return o;
}

CorrModeColumns Corr24ModeColumns() {
    CorrModeColumns m;
    m.mode = D::Updt_Code; m.chSrNo = D::ChSrNo; m.totTaxDep = D::TotTaxDep; m.tds = D::TDSITax;
    m.surcharge = D::TDSSChg; m.cess = D::EducationCess;
    return m;
}

void SetCorr24SalaryCols(FlexGrid& flxSal, int yearEnd) {
    struct Heading {
        const char *text, *colNo, *serial;
    };
    static const Heading headings[Corr24Sal::Count] = {
        {"Updation Mode for Employee (Add /Delete /Pan Update)", "", ""},   // 0
        {"313", "", ""},   // 1
        {"314", "", ""},   // 2
        {"Name of Employee", "332", "1"},   // 3
        {"", "332(B)", "2"},   // 4: the words of the year, as the statement editor's
        {"PAN", "331", "3"},   // 5
        {"Last PAN of Employee", "", ""},   // 6
        {"317", "", ""},   // 7
        {"318", "", ""},   // 8
        {"319", "", ""},   // 9
        {"320", "", ""},   // 10
        {"321", "", ""},   // 11
        {"322", "", ""},   // 12
        {"323", "", ""},   // 13
        {"324", "", ""},   // 14
        {"326", "", ""},   // 15
        {"Deductee Category LIKE W or S or G", "333", "4"},   // 16
        {"Employment From Date", "334(1)", "5"},   // 17
        {"Employment To Date", "334(2)", "6"},   // 18
        {"(a) Gross Salary as per provisions contained in sec.17(1)", "335", "7"},   // 19
        {"(b) Value of perquisites [section 17(2)] (as per FormNo.12BA, wherever applicable)", "336", "8"},   // 20
        {"(c) Profits in lieu of salary [section 17(3)] (as per Form No.12BA, wherever applicable)", "337", "9"},   // 21
        {"Taxable Amount on which tax is deducted by the current employer (7+8+9)", "338", "10"},   // 22
        {"Reported Taxable Amount on which tax is deducted by previous employer(s)", "339", "11"},   // 23
        {"Total Amount of Salary (10+11)", "", "12"},   // 24
        {"Travel concession or assistance [section 10(5)]", "340", "13"},   // 25
        {"Death-cum-retirement gratuity [section 10(10)]", "341", "14"},   // 26
        {"Commuted value of pension [section 10(10A)]", "342", "15"},   // 27
        {"Cash equivalent of leave salary encashment [section 10(10AA)]", "343", "16"},   // 28
        {"House rent allowance [section 10(13A)]", "344", "17"},   // 29
        {"Amount of any other exemption under section 10", "346", "18"},   // 30
        {"Total amount of exemption claimed under section 10 (13+14+15+16+17+18)", "347", "19"},   // 31
        {"", "", ""},   // 32
        {"", "", ""},   // 33
        {"", "", ""},   // 34
        {"", "", ""},   // 35
        {"", "", ""},   // 36
        {"Deduction u/s 16(ii)", "349", "20"},   // 37
        {"Deduction u/s 16(iii)", "350", "21"},   // 38
        {"Deduction u/s 16(ia)", "348", "22"},   // 39
        {"Total deductions under section  16(ii),16(iii) and 16(ia)(20+21+22)", "", "23"},   // 40
        {"Income chargeable under the head 'Salaries' (12 - (19+23))", "351", "24"},   // 41
        {"Flag O I", "", ""},   // 42
        {"Income (including loss from house property) under any head other than income under the head salaries offered for TDS", "352", "25"},   // 43
        {"Income under the head other sources offered for TDS [section 192 (2B)]", "354", "26"},   // 44
        {"Gross Total Income (24+25+26)", "355", "27"},   // 45
        {"Last Gross Total Income", "", ""},   // 46
        {"Deduction 80C (Gross Amount)", "356(1)", "28"},   // 47
        {"Deduction 80C", "356(2)", "29"},   // 48
        {"Deduction 80CCC (Gross Amount)", "357(1)", "30"},   // 49
        {"Deduction 80CCC", "357(2)", "31"},   // 50
        {"Deduction 80CCD(1)", "358(1)", "32"},   // 51
        {"Deduction 80CCD(1)", "358(2)", "33"},   // 52
        {"Deduction 80CCE", "", "34"},   // 53
        {"Aggregate amount of deductions under sections 80C, 80CCC and 80CCD(1) (Total to be limited to amount specified in section 80CCE)", "", "35"},   // 54
        {"Deduction 80CCD(1B) (Gross Amount)", "359(1)", "36"},   // 55
        {"Deduction 80CCD(1B)", "359(2)", "37"},   // 56
        {"Deduction 80CCD(2) (Gross Amount)", "360(1)", "38"},   // 57
        {"Deduction 80CCD(2)", "360(2)", "39"},   // 58
        {"Deduction 80CCF (Applicable for FY 2010-11 and 2011-12 only)", "", "40"},   // 59
        {"Deduction 80CCG (Applicable from FY 2012-13 onwards)", "", "41"},   // 60
        {"Deduction 80D (Gross Amount)", "361(1)", "42"},   // 61
        {"Deduction 80D", "361(2)", "43"},   // 62
        {"Deduction 80E (Gross Amount)", "362(1)", "44"},   // 63
        {"Deduction 80E", "362(2)", "45"},   // 64
        {"Deduction 80G (Gross Amount)", "363(1)", "46"},   // 65
        {"Deduction 80G (Qualifying Amount)", "363(2)", "47"},   // 66
        {"Deduction 80G", "363(3)", "48"},   // 67
        {"Deduction 80TTA (Gross Amount)", "364(1)", "49"},   // 68
        {"Deduction 80TTA (Qualifying Amount)", "364(2)", "50"},   // 69
        {"Deduction 80TTA", "364(3)", "51"},   // 70
        {"", "", ""},   // 71
        {"", "", ""},   // 72
        {"Amount deductible under any other provisions of chapter VI-A (Gross Amount)", "365(1)", "52"},   // 73
        {"Amount deductible under any other provisions of chapter VI-A (Qualifying Amount)", "365(2)", "53"},   // 74
        {"Amount deductible under any other provisions of chapter VI-A", "365(3)", "54"},   // 75
        {"Total Amount deductible under chapter VI-A (35+37+39+40+41+43+45+48+51+54)", "366", "55"},   // 76
        {"Total Taxable Income (27-55)", "367", "56"},   // 77
        {"Income-tax on total income", "368", "57"},   // 78
        {"", "", ""},   // 79
        {"", "", ""},   // 80
        {"", "", ""},   // 81
        {"", "", ""},   // 82
        {"", "", ""},   // 83
        {"Income Tax - Surcharge", "370", "58"},   // 84
        {"Income Tax - Education Cess", "371", "59"},   // 85
        {"Total Income tax payable including Surcharge and Education Cess (57+58+59)", "", "60"},   // 86
        {"Rebate under section 87A, if applicable", "369", "61"},   // 87
        {"Income tax relief under section 89 when salary etc is paid in arrear or in advance", "372", "62"},   // 88
        {"Net tax payable (60-(61+62))", "373", "63"},   // 89
        {"Total amount of tax deducted at source for the whole year [aggregate of the amount in column 322 of Annexure I for all the four quarters in respect of each employee]", "374", "64"},   // 90
        {"Reported amount of Tax deducted at source by previous employer(s)/deductor(s) (income in respect of which included in computing total taxable income in column 367)", "375", "65"},   // 91
        {"Total Amount of Tax Deducted at Source for the Whole Year (64+65+95)", "376", "66"},   // 92
        {"Flag Tax Pay/Refund", "", ""},   // 93
        {"Shortfall in tax deduction (+) / Excess tax deduction (-) [63-66] ", "377", "67"},   // 94
        {"Whether tax deducted at Higher rate due to non furnishing of PAN by deductee", "345(1)", "68"},   // 95
        {"Hidden Decode", "", ""},   // 96
        {"InternalSrNo", "", ""},   // 97
        {"", "", ""},   // 98
        {"Whether aggregate rent payment exceeds rupees one lakh during previous year", "345(2)", "69"},   // 99
        {"Count of PAN of the landlord", "345(3)", "70"},   // 100
        {"PAN of landlord 1", "345(4)", "71"},   // 101
        {"Name of landlord 1", "345(5)", "72"},   // 102
        {"PAN of landlord 2", "345(6)", "73"},   // 103
        {"Name of landlord 2", "345(7)", "74"},   // 104
        {"PAN of landlord 3", "345(8)", "75"},   // 105
        {"Name of landlord 3", "345(9)", "76"},   // 106
        {"PAN of landlord 4", "345(10)", "77"},   // 107
        {"Name of landlord 4", "345(11)", "78"},   // 108
        {"Whether Interest paid  to the lender under the head 'Income from house property'.", "353(1)", "79"},   // 109
        {"Count of PAN of the lender", "353(2)", "80"},   // 110
        {"PAN of lender 1", "353(3)", "81"},   // 111
        {"Name of lender 1", "353(4)", "82"},   // 112
        {"PAN of lender 2", "353(5)", "83"},   // 113
        {"Name of lender 2", "353(6)", "84"},   // 114
        {"PAN of lender 3", "353(7)", "85"},   // 115
        {"Name of lender 3", "353(8)", "86"},   // 116
        {"PAN of lender 4", "353(9)", "87"},   // 117
        {"Name of lender 4", "353(10)", "88"},   // 118
        {"Whether contributions paid by the trustees of an approved superannuation fund", "", "89"},   // 119
        {"Name of the superannuation fund", "", "90"},   // 120
        {"Date from which the employee has contributed to the superannuation fund", "", "91"},   // 121
        {"Date to which the employee has contributed to the superannuation fund", "", "92"},   // 122
        {"The amount of contribution repaid on account of principal and interest from superannuation fund", "", "93"},   // 123
        {"The average rate of deduction of tax during the preceding three years", "", "94"},   // 124
        {"The amount of tax deducted on repayment of superannuation fund", "", "95"},   // 125
        {"Gross total income including contribution repaid on account of principal and interest from superannuation fund", "(27+93)", "96"},   // 126
        {"SD Record No", "", "7"},   // 127

    };
    grid24::resetGrid(flxSal, Corr24Sal::Count, 2500);
    flxSal.setEditable(false);
    static const std::set<int> unheaded{32, 33, 34, 35, 36, 71, 72, 79, 80, 81, 82, 83, 98};
    for (int c = 0; c < Corr24Sal::Count; ++c) {
        const Heading& h = headings[c];
        QString text = c == Corr24Sal::WhthrOptTx_1115BAC
                           ? tds::salary::SD::regimeHeading(yearEnd).join(u'\r')
                           : QString::fromLatin1(h.text);
        // The text, its column number and, after an empty line, its serial.
        if (*h.colNo) text += u'\r' + QString::fromLatin1(h.colNo);
        if (*h.serial) text += QStringLiteral("\r\r") + QString::fromLatin1(h.serial);
        flxSal.setTextMatrix(0, c, unheaded.count(c) ? QString() : text);
        flxSal.setColWidth(c, 1600);
        flxSal.setFixedAlignment(c, Qt::AlignCenter);
        flxSal.setColAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    }
    flxSal.setColComboList(Corr24Sal::Updt_Code, QStringLiteral("Add|Delete|PAN Update"));
    for (int c : {0, 4, 5, 6, 16, 17, 18, 99, 109, 119}) flxSal.setColAlignment(c, Qt::AlignCenter);
    for (int c : {3, 101, 102, 103, 104, 105, 106, 107, 108, 111, 112, 113, 114, 115, 116, 117, 118, 120, 127})
        flxSal.setColAlignment(c, Qt::AlignLeft | Qt::AlignVCenter);
    const std::pair<int, int> widths[] = {{3, 2500},   {43, 2500},  {123, 2500}, {125, 2500}, {54, 2650}, {90, 2750},
                                          {91, 2850},  {94, 2000},  {127, 2300}, {102, 3000}, {104, 3000}, {106, 3000},
                                          {108, 3000}, {112, 3000}, {114, 3000}, {116, 3000}, {118, 3000}, {120, 3000},
                                          {126, 3200}};
    for (const auto& [c, wd] : widths) flxSal.setColWidth(c, wd);
    for (int c : {1, 2, 7, 8, 9, 10, 11, 12, 13, 14, 15, 32, 33, 34, 35, 36, 42, 71, 72, 79, 80, 81, 82, 83, 93, 96,
                  97, 98})
        flxSal.setColWidth(c, 0);
    for (int c : {95, 99, 109, 119, 4}) flxSal.setColComboList(c, QStringLiteral("Yes|No"));
}

int FindCorr24DuplicateSDRecNo(const FlexGrid& flxSal, int* duplicateRow) {
    if (flxSal.Cols() < Corr24Sal::Count) return 0;
    tds::salary::SalaryRows rows;
    for (int r = 1; r < flxSal.Rows(); ++r) {
        QStringList row(Corr24Sal::Count, QString());
        row[Corr24Sal::DNAME] = flxSal.TextMatrix(r, Corr24Sal::DNAME);
        row[Corr24Sal::SDRecNo] = flxSal.TextMatrix(r, Corr24Sal::SDRecNo);
        rows.push_back(std::move(row));
    }
    const auto found = tds::salary::FindDuplicateSDRecNo(rows, Corr24Sal::DNAME, Corr24Sal::SDRecNo);
    if (!found) return 0;
    if (duplicateRow) *duplicateRow = found->second + 1;
    return found->first + 1;
}

void SetCorr24SalaryTotals(FlexGrid& flxSal, int row, int yearEnd) {
    if (flxSal.Cols() < Corr24Sal::Count || row == 0) return;
    static const tds::salary::SalaryArithmetic a = Corr24SalaryArithmetic();
    const int from = row < 0 ? 1 : row;
    const int to = row < 0 ? flxSal.Rows() - 1 : std::min(row, flxSal.Rows() - 1);
    // The row's cells shared with the grid, and only those that differ
    // written back, the view told once for the row.
    for (int r = from; r <= to; ++r) {
        QStringList cells = flxSal.rowCells(r);
        if (cells.size() < Corr24Sal::Count) cells.resize(Corr24Sal::Count);
        tds::salary::SetTotal_SalaryDetails(cells, yearEnd, a);
        flxSal.setRowCells(r, cells);
    }
}

// ---------------------------------------------------------------------------
// Deductee grid: layout, load, save, totals

void SetCorr24DeducteeCols(FlexGrid& flx) {
    grid24::resetGrid(flx, D::Count, 1000);
    flx.setEditable(false);
    static const std::map<int, const char*> headings = {
        {0, "Updation Mode for deductee (Add /Delete /Update /Pan Update)"}, {1, "Challan Sr.No."},
        {2, "Section  Code"}, {3, "Employee Name"}, {4, "Employee Reference Number"}, {5, "Employee PAN Number"},
        {6, "PAN Ref Number"}, {7, "Date of Payment / credit"}, {8, "Amount Paid / Credit"}, {9, "TDS"},
        {10, "Surcharge"}, {11, "Education Cess"}, {12, "Total Tax Deducted (TDS + Surcharge +Ed. Cess)"},
        {13, "Total Tax Deposited"}, {14, "Date of Deduction"}, {15, "Remarks"},
        {16, "Certificate No. issued by the Assessing Officer u/s 197"}, {17, "330"}, {18, "331"}, {19, "331(1)"},
        {20, "332"}, {26, "333(1)"}, {27, "333(2)"}, {28, "333"}, {29, "334"}, {30, "Flag O I"}, {31, "335"},
        {32, "336"}, {33, "337(1)"}, {34, "337(2)"}, {35, "337(3)"}, {36, "337(4)"}, {37, "337"}, {40, "338"},
        {41, "339"}, {42, "340"}, {43, "341"}, {49, "342"}, {50, "343"}, {51, "343(1)"}, {52, "344"}, {53, "345"},
        {54, "346"}, {55, "Flag Tax Pay/Refund"}, {56, "347"}, {57, "Hidden Decode"}, {58, "InternalSrNo"},
        {60, "Last PAN of Deductee"}, {61, "Last PAN Reference No."}, {62, "Last Total Tax Deducted"},
        {63, "Last Total Tax Deposited"}, {64, "Last TDS"}, {65, "Last Surcharge"}, {66, "Last EducationCess"},
        {67, "DD Record No"},
    };
    for (const auto& [c, h] : headings) flx.setTextMatrix(0, c, QString::fromLatin1(h));
    flx.setColComboList(D::Updt_Code, QStringLiteral("Add|Update|Delete|PAN Update"));
    const Qt::Alignment R = Qt::AlignRight | Qt::AlignVCenter, L = Qt::AlignLeft | Qt::AlignVCenter,
                        C = Qt::AlignCenter;
    for (int c = 0; c < D::Count; ++c) {
        flx.setColWidth(c, 1500);
        flx.setColAlignment(c, R);
        flx.setFixedAlignment(c, C);
    }
    for (int c : {3, 4, 6, 16, 67}) flx.setColAlignment(c, L);
    for (int c : {0, 2, 5, 7, 14, 15, 60}) flx.setColAlignment(c, C);
    for (int c = 17; c <= 59; ++c) flx.setColWidth(c, 0);
    flx.setColWidth(1, 1000);
    flx.setColWidth(3, 2500);
    flx.setColWidth(16, 2500);
}

namespace {

// The columns the loader reads, in this order; the filed table lacks the
// mode and the "Last" columns.
enum LoadCol {
    LSrno, LMode, LChSrNo, LSecCode, LEmpSrNo, LPan, LDeRefNo, LDtPay, LAmtPay, LTds, LSchg, LCess, LTotDep, LDtDed,
    LRemark, LCert, LDeCode, LDDRecNo, LLastPan, LLastRef, LLastDed, LLastDep, LLastTds, LLastSchg, LLastCess, LAmtSal,
    LCount
};
const char* const kCorrSelect =
    "SELECT SRNO, Updt_Code, ChSrNo, SecCode, EmpSrNo, PAN, DeRefNo, DtPayCredit, AmtPayCredit, TDSITax, TDSSChg, "
    "EducationCess, TotTaxDep, DtDeduct, Remark, CertNoIssuedAssngOffc, DeCode, DDRecNo, LastPAN, LastDeRefNo, "
    "LasttotDed, LasttotDep, LastTDSITax, LastTDSSChg, LastEducationCess, AmtSal FROM [24_Deductee_Trans_CORR] WHERE ";
const char* const kFiledSelect =
    "SELECT SRNO, NULL, ChSrNo, SecCode, EmpSrNo, PAN, DeRefNo, DtPayCredit, AmtPayCredit, TDSITax, TDSSChg, "
    "EducationCess, TotTaxDep, DtDeduct, Remark, CertNoIssuedAssngOffc, DeCode, DDRecNo, NULL, NULL, NULL, NULL, NULL, "
    "NULL, NULL, AmtSal FROM [24_DEDUCTEE_TRANS] WHERE ";

// A row read straight from its statement: each column looked up once, its
// amounts and the texts repeated from the row before made once for the
// whole load (the same cells as the row's values give).
struct StoredFields {
    std::array<tds::db::RowView::Field, LCount> f;
    AmountTexts* amounts;
    RepeatedCells* repeats;
    StoredFields(const tds::db::RowView& v, AmountTexts& a, RepeatedCells& r) : amounts(&a), repeats(&r) {
        for (int i = 0; i < LCount; ++i) f[size_t(i)] = v.field(i);
    }
};
QString amountOf(const StoredFields& v, int i) {
    const tds::db::RowView::Field& f = v.f[size_t(i)];
    return f.isNull() ? QString() : v.amounts->of(f);
}
QString amountOf(const std::vector<Value>& v, int i) { return tds::nonsalary::AmountCell(v[size_t(i)]); }
QString textOf(const StoredFields& v, int i) {
    return v.repeats->of(size_t(i), v.f[size_t(i)], [](const tds::db::RowView::Field& f) { return f.text(); });
}
QString textOf(const std::vector<Value>& v, int i) { return v[size_t(i)].toText(); }
bool nullOf(const StoredFields& v, int i) { return v.f[size_t(i)].isNull(); }
bool nullOf(const std::vector<Value>& v, int i) { return v[size_t(i)].isNull(); }
Decimal decOf(const StoredFields& v, int i) { return v.f[size_t(i)].value().toDecimal(); }
Decimal decOf(const std::vector<Value>& v, int i) { return v[size_t(i)].toDecimal(); }
QString dateOf(const QString& t) {
    const QString dmy = tds::values::isoToDmy(t.trimmed());
    return dmy.isEmpty() ? t.trimmed() : dmy;
}
QString dateOf(const std::vector<Value>& v, int i) { return dateOf(textOf(v, i)); }
QString dateOf(const StoredFields& v, int i) {
    return v.repeats->of(size_t(i), v.f[size_t(i)], [](const tds::db::RowView::Field& f) { return dateOf(f.text()); });
}

} // namespace

Corr24DeducteeRows ReadCorr24DeducteeRows(db::Connection& c, const Corr24Key& key) {
    Corr24DeducteeRows out;
    const Params p = keyParams(key);
    std::vector<qint64> codes;    // each shown row's employee
    std::vector<qint64> empty;    // correction rows of neither challan nor salary
    bool corr = false;
    // Each stored amount formatted once, a text repeated from the row
    // before not made again.
    AmountTexts amounts;
    RepeatedCells repeats{LCount};
    auto take = [&](const auto& v) {
        const Decimal serial = decOf(v, LChSrNo);
        if (corr && serial.isZero() && decOf(v, LAmtSal).isZero()) empty.push_back(whole(textOf(v, LSrno)));
        if (serial.isZero()) return;
        QStringList r(D::Count, QString());
        r[D::Updt_Code] = corr ? textOf(v, LMode) : QString();
        r[D::ChSrNo] = textOf(v, LChSrNo);
        r[D::SecCode] = textOf(v, LSecCode);
        r[D::EmpSrNo] = textOf(v, LEmpSrNo);
        r[D::PAN] = textOf(v, LPan);
        r[D::DeRefNo] = textOf(v, LDeRefNo);
        r[D::DtPayCredit] = dateOf(v, LDtPay);
        r[D::AmtPayCredit] = amountOf(v, LAmtPay);
        r[D::TDSITax] = amountOf(v, LTds);
        r[D::TDSSChg] = amountOf(v, LSchg);
        r[D::EducationCess] = amountOf(v, LCess);
        r[D::TotTaxDep] = amountOf(v, LTotDep);
        r[D::DtDeduct] = dateOf(v, LDtDed);
        r[D::Remark] = textOf(v, LRemark);
        r[D::CertNoIssuedAssngOffc] = textOf(v, LCert);
        r[D::DeCode] = textOf(v, LDeCode);
        r[D::DDRecNo] = nullOf(v, LDDRecNo) ? QStringLiteral("0") : textOf(v, LDDRecNo);
        if (corr) {
            r[D::SRNO] = textOf(v, LSrno);
            r[D::LastPAN] = textOf(v, LLastPan);
            r[D::LastDeRefNo] = textOf(v, LLastRef);
            r[D::LasttotDed] = amountOf(v, LLastDed);
            r[D::LasttotDep] = amountOf(v, LLastDep);
            r[D::LastTDSITax] = amountOf(v, LLastTds);
            r[D::LastTDSSChg] = amountOf(v, LLastSchg);
            r[D::LastEducationCess] = amountOf(v, LLastCess);
        } else {
            r[D::LastPAN] = r[D::PAN];
            r[D::LastDeRefNo] = r[D::DeRefNo];
            r[D::LasttotDed] = amounts.of(decOf(v, LTds) + decOf(v, LSchg) + decOf(v, LCess));
            r[D::LasttotDep] = r[D::TotTaxDep];
            r[D::LastTDSITax] = r[D::TDSITax];
            r[D::LastTDSSChg] = r[D::TDSSChg];
            r[D::LastEducationCess] = r[D::EducationCess];
        }
        codes.push_back(decOf(v, LDeCode).units() / Decimal::kUnit);
        out.rows.push_back(std::move(r));
    };
    // The whole statement is read before anything is shown or deleted.
    corr = true;
    c.forEachRow(QString::fromLatin1(kCorrSelect) + kKeyWhere + QStringLiteral(" ORDER BY RowNo"), p,
                 [&](const tds::db::RowView& v) { take(StoredFields(v, amounts, repeats)); });
    out.fromCorrection = !out.rows.empty() || !empty.empty();
    if (!out.fromCorrection) {
        corr = false;
        const QString sql = QString::fromLatin1(kFiledSelect) + kKeyWhere + QStringLiteral(" ORDER BY CHSRNO, DDRecNo, RowNo");
        if (Run::current()) {
            DatagateLib::RecordsetRef filed;
            DataAccess().GetRecordset(QString(), sql, filed, p);
            if (filed) {
                const db::Recordset rs = filed->rows();
                for (const auto& f : rs.rows()) take(f);
            }
        } else {
            c.forEachRow(sql, p, [&](const tds::db::RowView& v) { take(StoredFields(v, amounts, repeats)); });
        }
    }

    // The master rows of the statement's employees, read once.
    const auto masters = ReadEmployeeMasters(c, codes);
    for (size_t i = 0; i < out.rows.size(); ++i) {
        const auto m = masters.find(codes[i]);
        if (m == masters.end()) continue;
        QStringList& r = out.rows[i];
        auto completePan = [&m](QString& cell) {
            if (cell.size() < 10 || cell.trimmed().isEmpty()) cell = m->second.pan;
        };
        completePan(r[D::PAN]);
        if (!out.fromCorrection) completePan(r[D::LastPAN]);
        r[D::DNAME] = m->second.name;
        r[D::Ded_Category] = tds::masters::categoryWords(m->second.category, tds::masters::CategoryWords::Deduction);
        // The master's number where it has one; else the row's own.
        if (!m->second.refNo.trimmed().isEmpty()) r[D::DeRefNo] = m->second.refNo;
    }
    if (!empty.empty()) {
        const tds::db::JobMark jobMark(QStringLiteral("correction save"));
        db::Transaction tx(c);
        for (qint64 srno : empty)
            out.removed += c.execute(QStringLiteral("DELETE FROM [24_Deductee_Trans_CORR] WHERE SRNO = ? AND ") + kKeyWhere,
                                     {Value(srno), Value(key.drCode), Value(key.prevYear), Value(key.fQuarter)});
        tx.commit();
    }
    return out;
}

void SaveCorr24DeducteeRows(db::Connection& c, const Corr24Key& key, FlexGrid& flx,
                            const std::function<void(int, int)>& progress) {
    const int last = flx.Rows() - 1;
    if (progress) progress(0, std::max(0, last));
    struct CellWrite {
        int row, col;
        QString text;
    };
    std::vector<CellWrite> writes;
    const tds::db::JobMark jobMark(QStringLiteral("correction save"));
    db::Transaction t(c);
    const Params kp = keyParams(key);
    tds::returns::CellValueMemo date(&dateValue);
    auto dateOfCell = [&date](const QString& text) { return blank(text) ? Value() : date(text); };

    // The statement's challans by serial, with the values their rows take.
    struct Challan {
        Value serial, chNo, dtDeposit, secCode, bbc, interest, others, fee;
    };
    std::map<Decimal, Challan> challans;
    {
        const db::Recordset ch = c.query(
            QStringLiteral("SELECT CHSRNO, DtTrans, ChNo, SecCode, BBC, Interest, Others, Fee FROM CHALLAN_TRANS_CORR "
                           "WHERE DRCODE = ? AND PREV_YEAR = ? AND FQUARTER = ? AND FMNO = ? ORDER BY SRNO"),
            {Value(key.drCode), Value(key.prevYear), Value(key.fQuarter), Value(QStringLiteral("24"))});
        for (const auto& f : ch.rows()) {
            const Decimal serial = f[0].toDecimal();
            Challan x{Value(serial),           Value(f[2].toText()),      dateOfCell(f[1].toText()),
                      Value(f[3].toText()),    Value(f[4].toText()),      Value(f[5].toDecimal()),
                      Value(f[6].toDecimal()), Value(f[7].toDecimal())};
            challans.emplace(serial, std::move(x));
        }
    }

    // The rows of a challan, with the cells the passes below share, read once.
    struct GridRow {
        int row;
        Decimal serial, deCode;
        qint64 dd;
        QString ddText;
    };
    std::vector<GridRow> rows;
    bool drawsDD = false;
    for (int r = 1; r <= last; ++r) {
        const QString serialText = flx.TextMatrix(r, D::ChSrNo);
        if (blank(serialText)) continue;
        QString ddText = flx.TextMatrix(r, D::DDRecNo);
        const qint64 dd = wholeEven(ddText);
        drawsDD = drawsDD || dd == 0;
        rows.push_back({r, numericValue(serialText), numericValue(flx.TextMatrix(r, D::DeCode)), dd, std::move(ddText)});
    }
    writes.reserve(rows.size());
    // DD record numbers go on above every number the challan has, stored or
    // in the grid, so a drawn number never meets a typed one (read only
    // where a row needs one drawn).
    std::map<Decimal, qint64> lastDD;
    if (drawsDD) {
        const db::Recordset dd = c.query(QStringLiteral("SELECT ChSrNo, MAX(DDRecNo) FROM [24_Deductee_Trans_CORR] WHERE ") +
                                             kKeyWhere + QStringLiteral(" GROUP BY ChSrNo"),
                                         kp);
        for (const auto& f : dd.rows()) {
            qint64& m = lastDD[f[0].toDecimal()];
            m = std::max(m, qint64(f[1].toDecimal().units() / Decimal::kUnit));
        }
        for (const GridRow& g : rows) {
            qint64& m = lastDD[g.serial];
            m = std::max(m, g.dd);
        }
    }

    QStringList insertCols{QStringLiteral("SRNO")};
    QStringList sharedCols = {QStringLiteral("DeCode"),    QStringLiteral("Prev_Year"),   QStringLiteral("DrCode"),
                              QStringLiteral("EmpSrNo"),   QStringLiteral("TDSITax"),     QStringLiteral("TDSSChg"),
                              QStringLiteral("TotIncDed"), QStringLiteral("Remark"),      QStringLiteral("EducationCess"),
                              QStringLiteral("DtPayCredit"), QStringLiteral("ChNo"),      QStringLiteral("TotTaxDep"),
                              QStringLiteral("DtDeduct"),  QStringLiteral("DtDeposit"),   QStringLiteral("FQUARTER"),
                              QStringLiteral("ChSrNo"),    QStringLiteral("BSRCode"),     QStringLiteral("SecCode"),
                              QStringLiteral("ChInterest"), QStringLiteral("ChOthers"),   QStringLiteral("AmtPayCredit"),
                              QStringLiteral("LastPAN"),   QStringLiteral("LasttotDed"),  QStringLiteral("LasttotDep"),
                              QStringLiteral("Updt_Code"), QStringLiteral("LastTDSITax"), QStringLiteral("LastTDSSChg"),
                              QStringLiteral("LastEducationCess"), QStringLiteral("RowNo"), QStringLiteral("DDRecNo"),
                              QStringLiteral("CertNoIssuedAssngOffc"), QStringLiteral("ChFee"), QStringLiteral("DeRefNo"),
                              QStringLiteral("LastDeRefNo"), QStringLiteral("PAN")};
    insertCols << sharedCols << QStringLiteral("FlgOI") << QStringLiteral("FlgTaxPay");
    auto insertOf = [](const QStringList& cols) {
        return QStringLiteral("INSERT INTO [24_Deductee_Trans_CORR] (%1) VALUES (?%2)")
            .arg(cols.join(QStringLiteral(", ")), QStringLiteral(", ?").repeated(int(cols.size()) - 1));
    };
    // A new row whose hidden salary cells are all blank is inserted without
    // them: they are NULL all the same (the columns have no default), and
    // binding their NULLs would cost more than the row's own values.
    const QString insertLead = insertOf(insertCols);
    const size_t leadCount = size_t(insertCols.size());
    for (const HiddenColumn& h : kHidden) insertCols << QString::fromLatin1(h.name);
    const QString insertAll = insertOf(insertCols);
    tds::returns::StoredRowUpdate update(c, kDedTable, sharedCols, QStringLiteral("SRNO = ? AND ") + kKeyWhere);

    grid24::EmployeeReferences references;
    {
        std::vector<Decimal> codes;
        codes.reserve(rows.size());
        for (const GridRow& g : rows) codes.push_back(g.deCode);
        references.read(c, codes);
    }
    qint64 nextSrNo = db::getNextNo(c, QStringLiteral("SRNO"), kDedTable).toLongLong();
    int done = 0;
    auto cell = [&flx](int r, int col) { return flx.TextMatrix(r, col); };

    // One vector for a new row's values and one for a stored row's, each
    // value set in place: the statement's own once, a challan's when the
    // challan changes, the rest row by row.
    constexpr int kShared = 35;
    enum Shared {
        SDeCode, SYear, SDrCode, SEmpSrNo, STds, SSchg, STotIncDed, SRemark, SCess, SDtPay, SChNo, STotDep, SDtDed,
        SDtDeposit, SQuarter, SSerial, SBsr, SSecCode, SInterest, SOthers, SAmtPay, SLastPan, SLastDed, SLastDep, SMode,
        SLastTds, SLastSchg, SLastCess, SRowNo, SDD, SCert, SFee, SRefNo, SLastRefNo, SPan
    };
    static_assert(SPan + 1 == kShared);
    Params newRow(leadCount), storedRow(kShared);
    newRow.reserve(size_t(insertCols.size()));
    Params where{Value()};
    where.insert(where.end(), kp.begin(), kp.end());
    for (Params* p : {&newRow, &storedRow}) {
        Value* s = p == &newRow ? p->data() + 1 : p->data();
        s[SYear] = Value(key.prevYear);
        s[SDrCode] = Value(key.drCode);
        s[SQuarter] = Value(key.fQuarter);
    }
    newRow[1 + kShared] = Value(QString());       // FlgOI
    newRow[1 + kShared + 1] = Value(QString());   // FlgTaxPay
    Value hidden[std::size(kHidden)];
    const Challan* challanOf[2] = {nullptr, nullptr};   // whose values each vector holds

    const int amountCols[] = {D::AmtPayCredit, D::TDSITax, D::TDSSChg, D::EducationCess, D::TotTaxDep};
    QString amounts[std::size(amountCols)];
    for (const GridRow& g : rows) {
        const int r = g.row;
        if (progress) progress(++done, last);
        for (size_t i = 0; i < std::size(amountCols); ++i) {
            amounts[i] = cell(r, amountCols[i]);
            if (!isAmountText(amounts[i]))
                throw DbError(QStringLiteral("Row %1, \"%2\": \"%3\" is not an amount.")
                                  .arg(r)
                                  .arg(flx.TextMatrix(0, amountCols[i]), amounts[i]));
        }
        const QString& amtPay = amounts[0];
        const QString& tds = amounts[1];
        const QString& schg = amounts[2];
        const QString& cess = amounts[3];
        const QString& totDep = amounts[4];
        const auto ch = challans.find(g.serial);
        // A row of no stored challan would carry another challan's values.
        if (ch == challans.end())
            throw DbError(QStringLiteral("Row %1: challan Sr. No. %2 is not a challan of this statement; save the "
                                         "challans first or correct the row.")
                              .arg(r)
                              .arg(cell(r, D::ChSrNo).trimmed()));
        qint64 dd = g.dd;
        if (dd == 0) dd = ++lastDD[g.serial];
        if (!isNumberText(g.ddText, dd)) writes.push_back({r, D::DDRecNo, QString::number(dd)});

        const qint64 srno = whole(cell(r, D::SRNO));
        if (srno == 0 && g.deCode.isZero()) continue;
        const bool isNew = srno == 0;
        Params& p = isNew ? newRow : storedRow;
        Value* const s = isNew ? p.data() + 1 : p.data();
        const Challan& x = ch->second;
        if (challanOf[isNew] != &x) {
            challanOf[isNew] = &x;
            s[SChNo] = x.chNo;
            s[SDtDeposit] = x.dtDeposit;
            s[SSerial] = x.serial;
            s[SBsr] = x.bbc;
            s[SSecCode] = x.secCode;
            s[SInterest] = x.interest;
            s[SOthers] = x.others;
            s[SFee] = x.fee;
        }
        const QString refNo = cell(r, D::DeRefNo).trimmed();
        const QString certNo = cell(r, D::CertNoIssuedAssngOffc).trimmed();
        s[SDeCode] = Value(g.deCode);
        s[SEmpSrNo] = Value(cell(r, D::EmpSrNo));
        s[STds] = storedAmount(tds);
        s[SSchg] = storedAmount(schg);
        s[STotIncDed] = storedAmount(cell(r, D::TotIncDed));
        s[SRemark] = Value(cell(r, D::Remark));
        s[SCess] = storedAmount(cess);
        s[SDtPay] = dateOfCell(cell(r, D::DtPayCredit));
        s[STotDep] = Value(numericValue(totDep));
        s[SDtDed] = dateOfCell(cell(r, D::DtDeduct));
        s[SAmtPay] = Value(numericValue(amtPay));
        s[SLastPan] = Value(cell(r, D::LastPAN).trimmed());
        s[SLastDed] = Value(numericValue(cell(r, D::LasttotDed)));
        s[SLastDep] = Value(numericValue(cell(r, D::LasttotDep)));
        s[SMode] = Value(cell(r, D::Updt_Code).trimmed());
        s[SLastTds] = Value(numericValue(cell(r, D::LastTDSITax)));
        s[SLastSchg] = Value(numericValue(cell(r, D::LastTDSSChg)));
        s[SLastCess] = Value(numericValue(cell(r, D::LastEducationCess)));
        s[SRowNo] = Value(r);
        s[SDD] = Value(dd);
        s[SCert] = Value(certNo);
        s[SRefNo] = Value(refNo);
        s[SLastRefNo] = Value(cell(r, D::LastDeRefNo).trimmed());
        // A "PAN Update" row's new PAN, read back by the loader.
        s[SPan] = Value(cell(r, D::PAN).trimmed());
        if (isNew) {
            const qint64 k = nextSrNo++;
            p[0] = Value(k);
            bool anyHidden = false;
            for (size_t i = 0; i < std::size(kHidden); ++i) {
                const QString text = cell(r, kHidden[i].col);
                hidden[i] = kHidden[i].date ? dateOfCell(text) : storedAmount(text);
                anyHidden = anyHidden || !hidden[i].isNull();
            }
            if (anyHidden) {
                p.insert(p.end(), std::begin(hidden), std::end(hidden));
                c.execute(insertAll, p);
                p.resize(leadCount);
            } else {
                c.execute(insertLead, p);
            }
            writes.push_back({r, D::SRNO, QString::number(k)});
        } else {
            where[0] = Value(srno);
            if (update.update(p, where) != 1)
                throw DbError(QStringLiteral("Row %1: the stored deduction row %2 is not one of this statement's rows; "
                                             "reload the statement.")
                                  .arg(r)
                                  .arg(srno));
        }
        references.update(c, g.deCode, refNo, certNo);
    }
    t.commit();
    for (const CellWrite& w : writes) flx.setTextMatrix(w.row, w.col, w.text);
}

Decimal SetCorr24DeducteeTotals(FlexGrid& flx) {
    Decimal total;
    for (int r = 1; r < flx.Rows(); ++r) {
        if (flx.TextMatrix(r, D::ChSrNo).trimmed().isEmpty()) break;
        const Decimal sum = numericValue(flx.TextMatrix(r, D::TDSITax)) + numericValue(flx.TextMatrix(r, D::TDSSChg)) +
                            numericValue(flx.TextMatrix(r, D::EducationCess));
        const QString shown = sum.isZero() ? QString() : formatAmount(sum);
        if (flx.TextMatrix(r, D::TotIncDed) != shown) flx.setTextMatrix(r, D::TotIncDed, shown);
        if (!MarkedDelete(flx.TextMatrix(r, D::Updt_Code))) total += sum;
    }
    return total;
}

int FindCorr24DuplicateDDRecNo(const FlexGrid& flx) { return grid24::FindDuplicateDDRecNo(flx, D::ChSrNo, D::DDRecNo); }
int FindCorr24DuplicateChSrNo(const FlexGrid& flx1) { return grid24::FindDuplicateChSrNo(flx1, 1); }

void CapDeductionLimits(FlexGrid& flx, int row, int col) {
    if (col != D::Ded_80C && col != D::Ded_80CCC && col != D::Ded_80CCD) return;
    auto v = [&flx, row](int c) { return numericValue(flx.TextMatrix(row, c)); };
    if (col == D::Ded_80C && v(col) > Decimal(150000)) flx.setTextMatrix(row, col, QStringLiteral("150000"));
    if (col == D::Ded_80CCC && v(col) > Decimal(10000)) flx.setTextMatrix(row, col, QStringLiteral("10000"));
    const Decimal sum = v(D::Ded_80C) + v(D::Ded_80CCC) + v(D::Ded_80CCD);
    flx.setTextMatrix(row, D::Ded80_Total, formatAmount(sum));
    if (sum > Decimal(150000)) {
        flx.setTextMatrix(row, D::Ded_80CCE, formatAmount(Decimal(150000)));
        flx.setTextMatrix(row, D::Ded80_Total, formatAmount(Decimal(150000)));
        Decimal others;
        for (int c : {D::Ded_80C, D::Ded_80CCC, D::Ded_80CCD})
            if (c != col) others += v(c);
        const Decimal rest = Decimal(150000) - others;
        flx.setTextMatrix(row, col, v(col) < Decimal() ? QStringLiteral("0.00") : tds::salary::plainNumber(rest));
    } else {
        flx.setTextMatrix(row, D::Ded_80CCE, formatAmount(sum));
    }
}

// ---------------------------------------------------------------------------
// The tabs in the window

Corr24Pages::Corr24Pages(Frm24_Q_NewLatest& window) : QObject(&window), w_(window) {
    rowBuffer_ = QStringList(D::Count, QString());
}

Corr24Pages::~Corr24Pages() {
    delete salary_;   // before the host it reads goes
    salary_ = nullptr;
    delete perqs_;
    perqs_ = nullptr;
}

Corr24Key Corr24Pages::key() const { return {w_.CurDrCode, w_.CurPrevYear, w_.CurFQuarter}; }

namespace {
QString keyText(const Corr24Key& k) { return QStringLiteral("%1|%2|%3").arg(k.drCode).arg(k.prevYear).arg(k.fQuarter); }
} // namespace

bool Corr24Pages::deducteesLoaded() const { return !loadedKey_.isEmpty() && loadedKey_ == keyText(key()); }

// The salary page's view of the window.
class Corr24SalaryHost : public tds::salary::SalaryDetailsHost {
public:
    Corr24SalaryHost(Frm24_Q_NewLatest& w, Corr24Pages& p) : w_(w), p_(p) {}
    tds::salary::StatementKey statement() const override { return {w_.CurDrCode, w_.CurPrevYear, w_.CurFQuarter}; }
    db::Connection& connection() override { return Connection(); }
    QString taxYear() const override {
        const QString year = State().PrevEnd.trimmed();
        return year.isEmpty() ? w_.CurPrevYear : year;
    }
    bool salaryPageShowing() const override { return w_.SSTab->currentIndex() == 6; }
    QString pickEmployee(int left, int top) override {
        return tds::masters::frmLister::ShowDeductees(left, top, true, w_.CurDrCode);
    }
    void focusForm27AButton() override { w_.cmd27ANew->setFocus(); }
    void shadeGrids() override { p_.SetGrdColor(); }
    QString& copiedCellText() override { return p_.cellClipboard(); }

private:
    Frm24_Q_NewLatest& w_;
    Corr24Pages& p_;
};

void Corr24Pages::attach() {
    salaryHost_ = std::make_unique<Corr24SalaryHost>(w_, *this);
    // One tip panel for the window's grids, moved onto the page it speaks of.
    tip_ = grid24::MakeTipPanel(&w_, tipLabel_);
    tds::salary::SalaryDetailsControls sc;
    sc.tip = tip_;
    sc.tipLabel = tipLabel_;
    sc.grid = w_.flxSal;
    sc.editor = w_.txtGrd3;
    sc.totalSalary = w_.lbltotalsalary;
    sc.totalTaxable = w_.lbltottax;
    salary_ = new tds::salary::SalaryDetailsGrid(*salaryHost_, sc, Corr24SalaryEntryLayout(), this);
    Corr24PerqPage::Host ph;
    ph.key = [this] { return key(); };
    ph.cellClipboard = [this]() -> QString& { return copied_; };
    ph.showFind = [this] { frmFind::ShowFindWindow(&w_, perqs_->Flx2); };
    perqs_ = new Corr24PerqPage(w_.Frame[4], std::move(ph), this);

    // The challan grid types as the statements' challan grids do, with this
    // window's columns and its differences.
    const CorrChallanColumns cc = Corr24ChallanColumns();
    auto s = tds::nonsalary::ChallanGridSetup::of(&w_, QString(), w_.Flx1, w_.TxtGrd1, EntryColumnsOf(cc), kEditorBack,
                                                  &copied_);
    s.rowClipboard = &challanRowBuffer_;
    s.leftRow = &challanRow_;
    s.leftCol = &challanCol_;
    for (int c = cc.srNo; c <= cc.taxAppl; ++c) {
        s.rowCopyColumns.push_back(c);   // F3: "Sr. No." to the type of tax
        if (c != cc.srNo) s.rowPasteColumns.push_back(c);
    }
    s.listEditingEndsOnLeave = true;
    s.formTag = [] { return QStringLiteral("24"); };
    s.governmentDeductor = [] { return State().IsOtherDeductor == 0; };
    s.totals = [this] { SetTotals_Challan(); };
    s.colours = [this] { SetGrdColor(); };
    s.deleteRow = [this](int row) { return deleteRow(*w_.Flx1, row, " - Flx1_KeyDown"); };
    s.beforeEdit = [this](int row, int col) {
        if (col != 0) return;
        // A filed challan (it has a serial) can only be updated; a new one added.
        w_.Flx1->setColComboList(0, w_.Flx1->TextMatrix(row, 1).isEmpty() ? QStringLiteral("Add") : QStringLiteral("Update"));
    };
    s.sectionTakesCode = true;
    s.invalidDateMessage = QStringLiteral("Invalid Date ");
    s.modeFirst = [this](int row, int col) {
        tds::returns::ShowModeComesFirst(tip_, *w_.Flx1, row, col, QStringLiteral("Update"));
    };
    s.enterCell = [this] { tip_->hide(); };   // the challan grid has no column tips
    s.lostFocus = [this] { tip_->hide(); };
    challans_ = std::make_unique<tds::nonsalary::ChallanGridEditor>(s);
    challans_->connectSignals();

    FlexGrid* g = w_.Flx;
    connect(g, &FlexGrid::keyDown, this, [this, g](int key, Qt::KeyboardModifiers m) {
        if (Flx_KeyDown(key, m)) g->cancelKey();
    });
    tds::nonsalary::ConnectGridTyping(g, this, [this](int& k) { Flx_KeyPress(k); });
    // A mode chosen in the row's list (the grid's own editing) moves the
    // row into or out of the totals at once.
    connect(g, &FlexGrid::cellChanged, this, [this, g](int row, int col) {
        if (col != D::Updt_Code || row < 1 || !g->editable()) return;
        Settotals_Deductee();
        SetChallanTotalsByMode();
    });
    connect(g, &FlexGrid::leaveCell, this, [this] { Flx_LeaveCell(); });
    connect(g, &FlexGrid::enterCell, this, [this, g] {
        if (w_.SSTab->currentIndex() == 1) tip_->hide();   // a tip is about the cell it was shown by
        for (int c = 0; c < g->Cols(); ++c) g->setCellForeColor(0, c, kHeaderText);
    });
    connect(g, &FlexGrid::lostFocus, this, [this] {
        if (!w_.TxtGrd->isOpen() && w_.SSTab->currentIndex() == 1) tip_->hide();
    });
    connect(w_.TxtGrd, &CellEditor::keyPress, this, [this](QKeyEvent* e) { editorKey(e); });
    tds::nonsalary::ConnectEditorLeave(w_.TxtGrd, &w_, this, &committing_, [this] {
        try {
            TxtGrd_Commit();
        } catch (const std::exception& e) {
            modError::LogError(modError::ErrorText(e), Frm24_Q_NewLatest::kName + QStringLiteral(" - TxtGrd_LostFocus"));
        }
    });
}

void Corr24Pages::SetGrdCols() {
    try {
        w_.TxtGrd->hide();
        loadedKey_.clear();
        SetCorr24DeducteeCols(*w_.Flx);
    } catch (const std::exception& e) {
        modError::LogError(modError::ErrorText(e), Frm24_Q_NewLatest::kName + QStringLiteral(" - SetGrdCols"));
    }
}

bool Corr24Pages::LoadDeducteeDetails() {
    return w_.loadGrid("LoadDeducteeDetails", [this](const ProgressLine& line) {
        line.start(QStringLiteral("Loading..."), 1);
        SetGrdCols();
        Corr24DeducteeRows read = ReadCorr24DeducteeRows(Connection(), key());
        line.full(int(read.rows.size()));
        PutCorrRows(*w_.Flx, std::move(read.rows), D::Count);
        loadedKey_ = keyText(key());
        SetGrdColor();
    }, [this] { SetGrdCols(); });
}

bool Corr24Pages::SaveDeducteeDetails() {
    const ProgressLine line = w_.progress();
    line.start(QStringLiteral("Saving..."), w_.Flx->Rows() - 1);
    if (!runStep(Frm24_Q_NewLatest::kName + QStringLiteral("- SaveDeducteeDetails"), errorText, [this] {
            SaveCorr24DeducteeRows(Connection(), key(), *w_.Flx, [this](int v, int) { w_.pbr->setValue(v); });
        }, &line))
        return false;
    SetChallanTotalsByMode();
    return true;
}

bool Corr24Pages::LoadChallanDetails() {
    return w_.loadGrid("LoadChallanDetails", [this](const ProgressLine& line) {
        line.start(QStringLiteral("Loading..."), 1);
        w_.SetChlCols();
        CorrChallanRows read =
            ReadCorrChallanRows(Connection(), key().challanKey(), Corr24ChallanColumns(), Corr24ChallanOptions());
        line.full(int(read.rows.size()));
        PutCorrRows(*w_.Flx1, std::move(read.rows), Frm24_Q_NewLatest::kChallanCols);
        SetGrdColor();
    }, [this] { w_.SetChlCols(); });
}

bool Corr24Pages::SaveChallanDetails() {
    const ProgressLine line = w_.progress();
    line.start(QStringLiteral("Saving..."), w_.Flx1->Rows() - 1);
    return runStep(Frm24_Q_NewLatest::kName + QStringLiteral("- SaveChallanDetails"), errorText, [this] {
            SaveCorrChallanRows(Connection(), key().challanKey(), Corr24ChallanColumns(), Corr24ChallanOptions(),
                                *w_.Flx1, [this](int v, int) { w_.pbr->setValue(v); });
        }, &line);
}

bool Corr24Pages::CheckDupChSrNo() {
    const int row = FindCorr24DuplicateChSrNo(*w_.Flx1);
    if (row == 0) return true;
    return tds::nonsalary::RefuseAtCell(
        *w_.Flx1, row, 1, QStringLiteral("Duplicate Serial Number Found.\rPlease enter another Serial Number."), &w_);
}

bool Corr24Pages::CheckDupDDRecNo() {
    const int row = FindCorr24DuplicateDDRecNo(*w_.Flx);
    if (row == 0) return true;
    return tds::nonsalary::RefuseAtCell(
        *w_.Flx, row, D::DDRecNo,
        QStringLiteral("Duplicate DD Record Number Found.\rPlease enter another DD Record Number."), &w_);
}

void Corr24Pages::Settotals_Deductee() {
    try {
        const QString total = formatAmount(SetCorr24DeducteeTotals(*w_.Flx));
        w_.lblTDSTot->setText(QStringLiteral("Total TDS : ") + total);
        w_.lblChTDSTot->setText(QStringLiteral("Total Amount of TDS as per Deductee Details : ") + total);
    } catch (const std::exception& e) {
        modError::LogError(modError::ErrorText(e), Frm24_Q_NewLatest::kName + QStringLiteral(" - Settotals_Deductee"));
    }
}

void Corr24Pages::SetTotals_Challan() {
    try {
        const Decimal total = SetChallanDepositTotals(*w_.Flx1, Corr24ChallanColumns(), Corr24ChallanOptions());
        w_.lblChTotDed->setText(QStringLiteral("Total Amount Deposited as per Challan Details : ") + formatAmount(total));
    } catch (const std::exception& e) {
        modError::LogError(modError::ErrorText(e), Frm24_Q_NewLatest::kName + QStringLiteral(" - SetTotals_Challan"));
    }
}

void Corr24Pages::SetChallanTotalsByMode() {
    // The annexure totals stored with the challans stand until this very
    // statement's deduction rows are in the grid.
    if (!deducteesLoaded()) return;
    tds::revised::SetChallanTotalsByMode(*w_.Flx, Corr24ModeColumns(), *w_.Flx1, Corr24ChallanColumns());
}

void Corr24Pages::SetSal_GrdCols() {
    try {
        SetCorr24SalaryCols(*w_.flxSal, int(whole(salaryHost_ ? salaryHost_->taxYear() : w_.CurPrevYear)));
    } catch (const std::exception& e) {
        modError::LogError(modError::ErrorText(e), Frm24_Q_NewLatest::kName + QStringLiteral(" - SetSal_GrdCols"));
    }
}

// Half a grid would be saved over the stored rows: a failed load shows
// nothing.
bool Corr24Pages::LoadDeducteeDetails_Salary() {
    return w_.loadGrid("LoadDeducteeDetails_Salary", [this](const ProgressLine& line) {
        line.start(QStringLiteral("Loading..."), 1);
        SetSal_GrdCols();
        Corr24SalaryRows read = ReadCorr24SalaryRows(Connection(), key(), [this](int v, int m) {
            if (v % 256 != 0 && v != m) return;
            w_.pbr->setMaximum(m);
            w_.pbr->setValue(v);
        });
        PutCorrRows(*w_.flxSal, std::move(read.rows), Corr24Sal::Count);
    }, [this] { SetSal_GrdCols(); });
}

bool Corr24Pages::SaveSalaryDetails() {
    const ProgressLine line = w_.progress();
    line.start(QStringLiteral("Saving..."), std::max(0, w_.flxSal->Rows() - 1));
    int missing = 0;
    if (!runStep(Frm24_Q_NewLatest::kName + QStringLiteral("- SaveSalaryDetails"), errorText, [&] {
            missing = SaveCorr24SalaryRows(Connection(), key(), *w_.flxSal, [this](int v, int) {
                if (v % 256 == 0 || v == w_.pbr->maximum()) w_.pbr->setValue(v);
            });
        }, &line))
        return false;
    if (missing > 0)
        return tds::nonsalary::RefuseAtCell(
            *w_.flxSal, missing, Corr24Sal::DNAME,
            QStringLiteral("Row %1 names no employee of the master.\rChoose the employee in \"Name of Employee\" "
                           "or clear the row; nothing was saved.")
                .arg(missing),
            &w_);
    SetChallanTotalsByMode();
    return true;
}

bool Corr24Pages::StoredRow(const FlexGrid& grid, int row) const {
    const auto filled = [&](int col) { return !blank(grid.TextMatrix(row, col)); };
    // A deduction row names its challan, and its employee or its stored row.
    if (&grid == w_.Flx)
        return filled(D::ChSrNo) && (whole(grid.TextMatrix(row, D::SRNO)) != 0 ||
                                     !numericValue(grid.TextMatrix(row, D::DeCode)).isZero());
    if (&grid == w_.Flx1) return filled(Corr24ChallanOptions().storedWhenFilled);
    return !grid.TextMatrix(row, Corr24Sal::DNAME).trimmed().isEmpty();
}

bool Corr24Pages::CheckDupSDRecNo() {
    int dup = 0;
    if (FindCorr24DuplicateSDRecNo(*w_.flxSal, &dup) == 0) return true;
    return tds::nonsalary::RefuseAtCell(
        *w_.flxSal, dup, Corr24Sal::SDRecNo,
        QStringLiteral("Duplicate SD Record Number Found.\rPlease enter another SD Record Number."), &w_);
}

void Corr24Pages::SetTotals_Salary(bool wholeGrid) {
    try {
        // The salary page's own pass: each row's figures with the looks of
        // what its regime counts, as an entry works them.
        if (salary_ && w_.flxSal->Cols() >= Corr24Sal::Count) {
            salary_->SetTotals_Salary(wholeGrid ? -1 : w_.flxSal->Row());   // with the totals under the grid
        } else {
            SetCorr24SalaryTotals(*w_.flxSal, wholeGrid ? -1 : w_.flxSal->Row(), int(whole(w_.CurPrevYear)));
            if (salary_) salary_->ShowSalaryTotals();
        }
    } catch (const std::exception& e) {
        modError::LogError(modError::ErrorText(e), Frm24_Q_NewLatest::kName + QStringLiteral(" - SetTotals_Salary"));
    }
}

void Corr24Pages::SetGrdColor() {
    ShadeCorrColumns(*w_.Flx, {4, 5, 12, 60, 61, 62, 63, 64, 65, 66});
    ShadeCorrColumns(*w_.flxSal, {5, 6, 16, 22, 24, 35, 40, 41, 45, 46, 53, 54, 76, 77, 83, 86, 89, 92, 94, 126});
    ShadeCorrColumns(*w_.Flx1, {9, 18, 25, 26, 27, 28, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39});
}

bool Corr24Pages::deleteRow(FlexGrid& grid, int row, const char* place) {
    QString table;
    int keyCol = -1;
    if (&grid == w_.Flx) {
        table = kDedTable;
        keyCol = D::SRNO;
    } else if (&grid == w_.Flx1) {
        table = QStringLiteral("CHALLAN_TRANS_CORR");
        keyCol = 29;
    } else if (&grid == w_.flxSal) {
        table = QStringLiteral("[24_Salary_Trans_CORR]");
        keyCol = Corr24Sal::SRNO;
    } else {
        return true;
    }
    try {
        DeleteCorrRow(Connection(), table, grid.TextMatrix(row, keyCol));
        return true;
    } catch (const std::exception& e) {
        modError::LogError(modError::ErrorText(e), Frm24_Q_NewLatest::kName + QString::fromLatin1(place));
        return false;
    }
}

bool Corr24Pages::DeleteStoredRow(FlexGrid& grid, int row) { return deleteRow(grid, row, " - mnuDelRows_Click"); }

Decimal Corr24Pages::GetYearTDS(long long deCode) const {
    return tds::salary::GetYearTDS(Connection(), {w_.CurDrCode, w_.CurPrevYear, w_.CurFQuarter}, deCode);
}

// ---------------------------------------------------------------------------
// Deductee grid: typing

void Corr24Pages::Flx_BeforeEdit(int row, int col) {
    if (col != D::Updt_Code) return;
    w_.Flx->setColComboList(D::Updt_Code, w_.Flx->TextMatrix(row, D::ChSrNo).isEmpty() ? QStringLiteral("Add")
                                                                                      : kFiledModes);
}

void Corr24Pages::Flx_LeaveCell() { w_.Flx->setEditable(false); }

bool Corr24Pages::rowAboveHasChallan(int row) const {
    return row <= 1 || !w_.Flx->TextMatrix(row - 1, D::ChSrNo).trimmed().isEmpty();
}

bool Corr24Pages::listOpens(int row, int col) const {
    // The challan, section, employee and reason lists, in a row with its
    // mode under a row whose challan is in.
    if (row < 1 || w_.Flx->TextMatrix(row, D::Updt_Code).trimmed().isEmpty()) return false;
    return (col == D::ChSrNo || col == D::SecCode || col == D::DNAME || col == D::Remark) && rowAboveHasChallan(row);
}

void Corr24Pages::listAt(int row, int col, int& left, int& top) const {
    const QRect cell = w_.Flx->cellRect(row, col);
    const QPoint at = w_.Flx->mapToGlobal(cell.topLeft());
    left = tds::ui::twipsFromPixels(at.x(), w_.Flx, Qt::Horizontal);
    top = tds::ui::twipsFromPixels(at.y(), w_.Flx, Qt::Vertical);
}

bool Corr24Pages::challanLookup(int row) {
    FlexGrid* g = w_.Flx;
    int left = 0, top = 0;
    listAt(row, D::ChSrNo, left, top);
    const QString srno = ShowChSrNos(left, top, w_.CurDrCode, w_.CurPrevYear, QString::number(w_.CurFQuarter),
                                     QStringLiteral("24"));
    if (srno.isEmpty()) return false;
    const db::Recordset rs = Connection().query(
        QStringLiteral("SELECT CHSRNO, SecCode FROM %1 WHERE SRNO = ?")
                          .arg(tds::masters::challanTableOf(tds::masters::StatementTables::Correction)), {Value(whole(srno))});
    if (!rs.eof()) {
        g->setTextMatrix(row, D::ChSrNo, rs.text(QStringLiteral("CHSRNO")));
        g->setTextMatrix(row, D::SecCode, rs.text(QStringLiteral("SecCode")));
    } else if (g->TextMatrix(row, D::ChSrNo).trimmed().isEmpty()) {
        g->setTextMatrix(row, D::SecCode, QString());
    }
    Settotals_Deductee();
    return true;
}

bool Corr24Pages::employeeLookup(int row) {
    FlexGrid* g = w_.Flx;
    int left = 0, top = 0;
    listAt(row, D::DNAME, left, top);
    const QString code = tds::masters::frmLister::ShowDeductees(left, top, true, w_.CurDrCode);
    if (code.isEmpty()) return false;
    tds::db::Connection& c = Connection();
    const db::Recordset m = c.query(
        QStringLiteral("SELECT DECODE, DNAME, PAN, Ded_Category, DeRefNo, CertNoIssued FROM DEDUCTEE_MASTER WHERE DECODE = ?"),
        {Value(whole(code))});
    if (!m.eof()) {
        const db::Recordset stored = c.query(QStringLiteral("SELECT SRNO FROM [24_Deductee_Trans_CORR] WHERE ") + kKeyWhere +
                                                 QStringLiteral(" AND DECODE = ? AND ChSrNo = 0 ORDER BY SRNO"),
                                             {Value(w_.CurDrCode), Value(w_.CurPrevYear), Value(w_.CurFQuarter),
                                              Value(whole(code))});
        if (!stored.eof()) g->setTextMatrix(row, D::SRNO, stored.text(QStringLiteral("SRNO")));
        g->setTextMatrix(row, D::DNAME, m.text(QStringLiteral("DNAME")));
        g->setTextMatrix(row, D::PAN, m.text(QStringLiteral("PAN")));
        g->setTextMatrix(row, D::DeCode, m.text(QStringLiteral("DECODE")));
        g->setTextMatrix(row, D::Ded_Category, tds::masters::categoryWords(m.text(QStringLiteral("Ded_Category")),
                                                                   tds::masters::CategoryWords::Deduction));
        g->setTextMatrix(row, D::EmpSrNo, m.text(QStringLiteral("DECODE")));
        g->setTextMatrix(row, D::DeRefNo, m.text(QStringLiteral("DeRefNo")));
        g->setTextMatrix(row, D::CertNoIssuedAssngOffc, m.text(QStringLiteral("CertNoIssued")));
    } else if (numericValue(g->TextMatrix(row, D::DeCode)).isZero()) {
        for (int col : {D::DNAME, D::PAN, D::DeCode, D::EmpSrNo, D::DeRefNo, D::CertNoIssuedAssngOffc})
            g->setTextMatrix(row, col, QString());
        g->setTextMatrix(row, D::Ded_Category, QStringLiteral("Others"));
    }
    if (!g->TextMatrix(row, D::DeCode).isEmpty())
        g->setTextMatrix(row, D::YearTDS, tds::salary::plainNumber(GetYearTDS(whole(g->TextMatrix(row, D::DeCode)))));
    Settotals_Deductee();
    return true;
}

bool Corr24Pages::Flx_KeyDown(int key, Qt::KeyboardModifiers modifiers) {
    FlexGrid* g = w_.Flx;
    const Qt::KeyboardModifiers m = modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    try {
        const int row = g->Row();
        const int col = g->Col();
        if (row < 1) return false;
        const bool noMode = g->TextMatrix(row, D::Updt_Code).trimmed().isEmpty();
        if (key == Qt::Key_Delete && m == Qt::ShiftModifier) {
            if (msgBox(QStringLiteral("Do you want to delete the row?"), MsgButtons::YesNo, MsgIcon::Question, QString(),
                       &w_, MsgResult::No) != MsgResult::Yes)
                return true;
            if (row == g->Rows() - 1) g->addItem(QString());
            if (!deleteRow(*g, row, " - flx_KeyDown")) return true;   // the row stays
            g->removeItem(row);
            Settotals_Deductee();
            return true;
        }
        if ((key == Qt::Key_F && m == Qt::ControlModifier) || key == Qt::Key_F12) {
            frmFind::ShowFindWindow(&w_, g);
            return true;
        }
        if (key == Qt::Key_F3) {
            for (int c = D::ChSrNo; c <= D::CertNoIssuedAssngOffc; ++c) rowBuffer_[c] = g->TextMatrix(row, c);
            rowBuffer_[D::DeCode] = g->TextMatrix(row, D::DeCode);
            return true;
        }
        if (key == Qt::Key_C && m == Qt::ControlModifier) {
            copied_ = g->Text();
            return true;
        }
        if (key == Qt::Key_V && m == Qt::ControlModifier) {
            if (col > D::LastDeRefNo) return false;
            if (isDedAmountColumn(col) && !isAmountText(copied_)) {
                msgBox(QStringLiteral("Enter a valid amount: a number not below zero, with at most two decimals."),
                       MsgButtons::OK, MsgIcon::Information, QString(), &w_);
                return true;
            }
            g->setText(copied_);
            return true;
        }
        if (noMode) {
            // The keys that change a row wait for its mode, and say so.
            const bool changes = (key == Qt::Key_Delete && col <= D::LastDeRefNo) || key == Qt::Key_F4 || key == Qt::Key_F5;
            if (changes) tds::returns::ShowModeComesFirst(tip_, *g, row, col, kFiledModes);
            return key == Qt::Key_Delete || key == Qt::Key_F4 || key == Qt::Key_F5;
        }
        if (key == Qt::Key_Delete) {
            if (col > D::LastDeRefNo) return false;
            g->setText(QString());
            Settotals_Deductee();
            return true;
        }
        if (key == Qt::Key_F4) {
            if (g->TextMatrix(row, D::Updt_Code).compare(QLatin1String("Add"), Qt::CaseInsensitive) != 0) return true;
            std::vector<int> cols = tds::ui::columnRange(D::ChSrNo, D::CertNoIssuedAssngOffc);
            cols.push_back(D::DeCode);
            if (!tds::ui::confirmRowPaste(*g, row, cols)) return true;
            for (int c = D::ChSrNo; c <= D::CertNoIssuedAssngOffc; ++c) g->setTextMatrix(row, c, rowBuffer_.value(c));
            g->setTextMatrix(row, D::DeCode, rowBuffer_.value(D::DeCode));
            tds::returns::freeRepeatedRecordNumber(*g, row, D::ChSrNo, D::DDRecNo);
            if (row == g->Rows() - 1) {
                g->addItem(QString());
                SetGrdColor();
            }
            return true;
        }
        if (key == Qt::Key_F5) {
            g->insertBlankRow(row, D::Updt_Code);
            SetGrdColor();
            return true;
        }
    } catch (const std::exception& e) {
        modError::LogError(modError::ErrorText(e), Frm24_Q_NewLatest::kName + QStringLiteral(" - flx_KeyDown"));
        return true;
    }
    return false;
}

void Corr24Pages::enterMove(int col, bool fromEditor) {
    FlexGrid* g = w_.Flx;
    const int row = g->Row();
    auto nextRow = [g, row] {
        if (row < g->Rows() - 1) g->select(row + 1, D::Updt_Code);
        else g->setCol(D::Updt_Code);
    };
    if (fromEditor) {
        if (col == D::PAN || col == D::DeRefNo) g->setCol(D::DtPayCredit);
        else if (col >= D::DtPayCredit && col <= D::TDSSChg) g->setCol(col + 1);
        else if (col == D::EducationCess) g->setCol(D::TotTaxDep);
        else if (col == D::TotTaxDep || col == D::DtDeduct) g->setCol(col + 1);
        else if (col == D::CertNoIssuedAssngOffc) g->setCol(D::Updt_Code);
        else if (col == D::LastPAN) g->setCol(D::LastDeRefNo);
        else if (col == D::DDRecNo) g->setCol(D::ChSrNo);
        return;
    }
    if (const int to = tds::returns::EnterFromModeColumn(*g, D::Updt_Code, col); to >= 0) g->setCol(to);
    else if (col == D::ChSrNo) g->setCol(D::SecCode);
    else if (col == D::SecCode) g->setCol(D::DNAME);
    else if (col >= D::DNAME && col <= D::DeRefNo) g->setCol(D::DtPayCredit);
    else if (col >= D::DtPayCredit && col <= D::Remark) g->setCol(col + 1);
    else if (col == D::CertNoIssuedAssngOffc || col == D::DDRecNo) nextRow();
    else if (col >= D::LastPAN && col <= D::LastEducationCess) g->setCol(col + 1);
}

void Corr24Pages::Flx_KeyPress(int& keyAscii) {
    FlexGrid* g = w_.Flx;
    if (keyAscii == 3 || keyAscii == 22) return;
    g->setEditable(false);
    // The reason may stay blank (a normal deduction): Enter goes on past an
    // empty one, in every mode, as the row's other entries do.
    keyAscii = tds::returns::EnterOnListCell(keyAscii, *g, listOpens(g->Row(), g->Col()) && g->Col() != D::Remark);
    if (keyAscii == 13) {
        keyAscii = 0;
        enterMove(g->Col(), false);
        return;
    }
    if (keyAscii == 27) return;
    const int key = keyAscii;
    keyAscii = 0;
    const int row = g->Row();
    const int col = g->Col();
    if (row < 1 || col < 0) return;
    try {
        if (col != D::Updt_Code && g->TextMatrix(row, D::Updt_Code).trimmed().isEmpty()) {
            tds::returns::ShowModeComesFirst(tip_, *g, row, col, kFiledModes);   // a row takes its mode first
            return;
        }
        static const std::set<int> leftEditor{5, 6, 7, 14, 16, 18, 19, 60, 67};
        if (col == D::Updt_Code) {
            Flx_BeforeEdit(row, col);
            g->setEditable(true);
            keyAscii = key;
            return;
        }
        // An entry chosen from a list ends the cell: the cursor goes on by
        // the Enter order, as after typing.
        const auto moveOn = [&](bool chosen) {
            if (chosen && g->Row() == row && g->Col() == col) enterMove(col, false);
        };
        if (col == D::ChSrNo) {
            if (!rowAboveHasChallan(row)) return;
            moveOn(challanLookup(row));
            return;
        }
        if (col == D::SecCode) {
            if (!rowAboveHasChallan(row)) return;
            int left = 0, top = 0;
            listAt(row, col, left, top);
            const QString id = tds::nonsalary::ShowSection(left, top, QStringLiteral("24"), QStringLiteral("24"));
            if (!id.isEmpty()) g->setTextMatrix(row, D::SecCode, id);
            moveOn(!id.isEmpty());
        } else if (col == D::DNAME) {
            if (!rowAboveHasChallan(row)) return;
            moveOn(employeeLookup(row));
            return;
        } else if (col == D::Remark) {
            if (!rowAboveHasChallan(row)) return;
            int left = 0, top = 0;
            listAt(row, col, left, top);
            const QString code = tds::masters::frmLister::ShowReasonCodes(left, top, QStringLiteral("24"), this->key().prevYear);
            if (!code.isEmpty()) g->setTextMatrix(row, D::Remark, code);
            moveOn(!code.isEmpty());
        } else if (leftEditor.count(col)) {
            openEditor(key, false);
        } else if (isDedAmountColumn(col)) {
            openEditor(key, true);
        } else {
            return;
        }
        if (!g->ColIsVisible(col)) g->setLeftCol(col);
        Settotals_Deductee();
    } catch (...) {
    }
}

void Corr24Pages::openEditor(int keyAscii, bool rightAlign) {
    FlexGrid* g = w_.Flx;
    CellEditor* ed = w_.TxtGrd;
    const int col = g->Col();
    int limit = 0;
    if (col == D::PAN || col == D::LastPAN || col == D::DeRefNo || col == D::DtPayCredit || col == D::DtDeduct ||
        col == D::DtEmpFrom || col == D::DtEmpTo)
        limit = 10;
    else if (col == D::CertNoIssuedAssngOffc) limit = 100;
    else if (col == D::DDRecNo) limit = 9;
    else if (isDedAmountColumn(col) && col != 49 && col != 50 && col != 54) limit = 15;
    tds::ui::setTypingLimit(ed->lineEdit(), limit);
    tds::nonsalary::OpenCellEditor(g, ed, keyAscii, rightAlign, kEditorBack);
}

void Corr24Pages::editorKey(QKeyEvent* e) {
    CellEditor* ed = w_.TxtGrd;
    QLineEdit* le = ed->lineEdit();
    if (!le) return;
    int k = keyAsciiOf(e);
    if (k == 0) return;
    const int col = ed->col();
    if (k == 27) {
        ed->cancelKey();
        tds::nonsalary::HideCellEditor(ed, committing_);
        w_.Flx->setFocus();
        Settotals_Deductee();
        SetChallanTotalsByMode();
        SetGrdColor();
        return;
    }
    const int typed = k;
    if (col == D::PAN || col == D::LastPAN) k = k > 31 ? QChar(k).toUpper().unicode() : k;
    else if (col == D::DtPayCredit || col == D::DtDeduct || col == D::DtEmpFrom || col == D::DtEmpTo)
        DIZO_Main::DateMaskKey(le, k);
    else if (col == D::DDRecNo) DIZO_Main::NumericKey(k, 0, le->text());
    else if (isDedAmountColumn(col)) DIZO_Main::NumericKey(k, 1, le->text());
    if (k == 13) {
        ed->cancelKey();
        w_.Flx->setRow(ed->row());
        enterMove(col, true);
        if (TxtGrd_Commit()) w_.Flx->setFocus();
        return;
    }
    tds::nonsalary::TypeFilteredKey(ed, le, k, typed);
}

bool Corr24Pages::TxtGrd_Commit() {
    CellEditor* ed = w_.TxtGrd;
    FlexGrid* g = w_.Flx;
    if (ed->isOpen()) {
        const int row = ed->row();
        const int col = ed->col();
        const QString text = ed->text();
        auto keep = [&](const QString& message, MsgIcon icon) {
            tds::nonsalary::ReopenCellEditor(g, ed, col, committing_);
            msgBox(message, MsgButtons::OK, icon, QString(), &w_);
            return false;
        };
        if (col == D::PAN || col == D::LastPAN) {
            if (!IsValidPAN(text)) return keep(QStringLiteral("Enter ValID PAN FORMAT XXXXX9999X"), MsgIcon::None);
            g->setTextMatrix(row, col, text);
        } else if (col == D::DtPayCredit) {
            if (text.size() < 10) return keep(QStringLiteral("Enter Date in dd/mm/yyyy format"), MsgIcon::Information);
            if (!DIZO_Main::IsValidDate(text, 1)) return keep(QStringLiteral("Invalid Date "), MsgIcon::Information);
            g->setTextMatrix(row, col, text);
            g->setTextMatrix(row, D::DtDeduct, text);
        } else if (isDedAmountColumn(col)) {
            // Amounts: "1,500.00" is refused, never stored as the 1 it begins with.
            if (!isAmountText(text))
                return keep(QStringLiteral("Enter a valid amount: a number not below zero, with at most two decimals."),
                            MsgIcon::Information);
            g->setTextMatrix(row, col, text.trimmed().isEmpty() ? QString() : formatAmount(numericValue(text)));
            if (col == D::TDSITax || col == D::TDSSChg || col == D::EducationCess) {
                const Decimal sum = (numericValue(g->TextMatrix(row, D::TDSITax)) + numericValue(g->TextMatrix(row, D::TDSSChg)) +
                                     numericValue(g->TextMatrix(row, D::EducationCess)))
                                        .roundHalfEven(0);
                g->setTextMatrix(row, D::TotIncDed, formatAmount(sum));
                g->setTextMatrix(row, D::TotTaxDep, formatAmount(sum));
            }
            if (col == D::Ded_80C || col == D::Ded_80CCC || col == D::Ded_80CCD) CapDeductionLimits(*g, row, col);
        } else {
            g->setTextMatrix(row, col, text);
        }
        if (g->Row() == g->Rows() - 1) g->addItem(QString());
        if (col == D::TDS_WholeYear || col == D::DDRecNo) g->setRow(std::min(g->Row() + 1, g->Rows() - 1));
    }
    tds::nonsalary::HideCellEditor(ed, committing_);
    Settotals_Deductee();
    SetChallanTotalsByMode();
    SetGrdColor();
    return true;
}

} // namespace tds::revised
