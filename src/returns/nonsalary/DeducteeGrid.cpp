#include "returns/nonsalary/DeducteeGrid.h"
#include "masters/DeducteeCategories.h"
#include "returns/common/CorrectionModes.h"
#include "returns/common/EditorNames.h"
#include "returns/nonsalary/GridTyping.h"
#include "returns/nonsalary/CellValues.h"
#include "returns/nonsalary/DeducteeLookups.h"
#include "returns/nonsalary/DeducteeGridKeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <algorithm>
#include <array>

#include "masters/SectionLists.h"
#include "masters/frmLister.h"
#include "platform/core/values.h"
#include "platform/db/connection.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/grid.h"
#include "platform/ui/units.h"
#include "platform/ui/typinglimit.h"
#include "shell/DIZO_Input.h"
#include "shell/DIZO_Lookups.h"
#include "shell/DIZO_Main.h"
#include "shell/PartyWords.h"
#include "shell/frmFind.h"
#include "shell/modError.h"

using tds::db::Recordset;

namespace tds::nonsalary {

using namespace tds::editornames;

// ===========================================================================
// Layout

namespace {

constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kCentre = Qt::AlignHCenter | Qt::AlignVCenter;
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;

struct ColumnSpec {
    int col;
    const char* caption;
};

// Captions every form shows.
constexpr ColumnSpec kCommonFirst[] = {
    {ColChallanSrNo, "Challan SrNo."},         {ColBankBranchCode, "Bank Branch Code"},
    {ColChallanDepositDate, "Date on which tax deposited"}, {ColChallanNo, "Challan No."},
    {ColSectionCode, "Section Code"},
};
constexpr ColumnSpec kCommonLast[] = {
    {ColChallanInterest, "Interest"},
    {ColChallanFee, "Fee"},
    {ColChallanOthers, "Others"},
    {ColChallanTotal, "Total"},
    {ColSrNo, "Sr. No."},
    {ColDeCode, "DeCode"},
    {ColPan, "PAN"},
    {ColTotalValuePurchases, "Total Value of Purchases"},
    {ColBookEntry, "Paid by Book Entry"},
    {ColSurcharge, "Surcharge"},
    {ColCess, "Health & Education Cess"},
    {ColTotalTaxDeposited, "Total tax Deposited"},
    {ColTaxDepositedDate, "Tax Deposited Date to Central Govt."},
    {ColSecId, "SecID"},
    {ColCertNo, "Cert No"},
    {ColGrossingUp, "Grossing Up"},
    {ColRemark, "Remark"},
    {ColCertNoIssuedByAO, "Certificate No. issued by the Assessing Officer u/s 197"},
    {ColInternalSrNo, "InternalSrNo"},
    {ColDDRecNo, "DD Record No"},
};
// Forms 26Q and 27Q.
constexpr ColumnSpec kTds[] = {
    {ColTdsCode, "TDS Code"},
    {ColChallanTds, "Total TDS Allocated among deductees"},
    {ColDeducteeName, "Deductee Name"},
    {ColDeducteeRefNo, "Deductee Reference Number"},
    {ColDeducteeCode, "Deductee Code"},
    {ColAmountPaid, "Amount of Payment/ Credited"},
    {ColPaymentDate, "Date of Payment/ Credit"},
    {ColRate, "Rate at which deducted"},
    {ColTds, "TDS"},
    {ColTotalTaxDeducted, "Total Tax Deducted"},
    {ColDeductionDate, "Date of Deduction"},
    {ColCertificateDate, "Tax Ded. Certificate Furnishing Date"},
    {ColCashOver1Cr, "Amount of cash withdrawal in excess of Rs. 1 crore as referred to in section 194N"},
    {ColCash20LTo1CrA, "Amount of cash withdrawal which is in excess of Rs. 20 lakh but does not exceed Rs. 1 crore "
                       "for cases covered by sub- clause (a) of clause (ii) of first proviso to section 194N"},
    {ColCashOver1CrB, "Amount of cash withdrawal in excess of Rs. 1 crore for cases covered by sub clause (b) of "
                      "clause (ii) of first proviso to section 194N"},
    {ColCashCoopOver3Cr, "Amount of cash withdrawal in excess of Rs. 3 crore in case of co-operative societies as "
                         "covered by third proviso to section 194N"},
    {ColCash20LTo3CrA, "Amount of cash withdrawal which is in excess of Rs. 20 lakh but does not exceed Rs. 3 crore "
                       "for cases covered by sub-clause (a) of clause (ii) of first proviso read with third proviso "
                       "to section 194N"},
    {ColCashOver3CrB, "Amount of cash withdrawal which is in excess of Rs. 3 crore for cases covered by sub-clause "
                      "(b) of clause (ii) of first proviso read with third proviso to section 194N"},
};
// Form 27Q in addition.
constexpr ColumnSpec kNonResident[] = {
    {ColRateActOrDtaa, "Whether the TDS rate is as per the Income-tax Act (a) or the DTAA (b)"},
    {ColRemittanceName, "Nature of Remittance"},
    {ColRemittanceCode, "Nature of Remittance Code"},
    {ColAck15CA, "Unique Acknowledgement of the Corresponding Form No 15CA (if available)"},
    {ColCountryName, "Country of Residence of the Deductee"},
    {ColCountryCode, "Country Code of Residence of the Deductee"},
    {ColOptOut115BAC, "Whether deductee opting out of taxation regime u/s 115BAC (1A)? (Y/N)"},
};
// Form 27EQ.
constexpr ColumnSpec kTcs[] = {
    {ColChallanTds, "Total TCS Allocated among buyers"},
    {ColDeducteeName, "Buyer Name"},
    {ColDeducteeCode, "Buyer Code"},
    {ColAmountPaid, "Amount of Payment/ Debited"},
    {ColTds, "TCS"},
    {ColTotalTaxDeducted, "Total Tax Collected"},
    {ColDeductionDate, "Date of Collection"},
    {ColRate, "Rate at which Collected"},
    {ColCertificateDate, "Tax Coll. Certificate Furnishing Date"},
    {ColPaymentDate, "Date of Receipt/ Debit"},
    {ColTdsCode, "TCS Code"},
    {ColDeducteeRefNo, "Buyer Reference Number"},
    {ColNonResident, "Whether resident or non resident (Y/N)"},
    {ColPermanentEstablishment, "Deductee is having Permanent Establishment in India"},
    {ColOptOut115BAC, "Whether deductee opting out of taxation regime u/s 115BAC (1A)? (Y/N)"},
};

struct Layout {
    int col;
    Qt::Alignment align;   // 0: the grid's default
    int width;             // -1: not set by the common widths
};

constexpr Layout kLayout[] = {
    {ColChallanSrNo, kCentre, 800},      {ColBankBranchCode, kCentre, 1000}, {ColChallanDepositDate, kLeft, 1300},
    {ColChallanNo, kLeft, 1000},         {ColSectionCode, kLeft, 1000},      {ColTdsCode, kLeft, -1},
    {ColChallanTds, kRight, 1300},       {ColChallanInterest, kRight, 1300}, {ColChallanFee, kRight, 1300},
    {ColChallanOthers, kRight, 1300},    {ColChallanTotal, kRight, 1300},    {ColSrNo, kLeft, 0},
    {ColDeducteeName, kLeft, 3500},      {ColDeCode, kLeft, 0},              {ColPan, kLeft, 1400},
    {ColDeducteeRefNo, kLeft, 2000},     {ColDeducteeCode, kCentre, 1200},   {ColTotalValuePurchases, kRight, -1},
    {ColAmountPaid, kRight, 1800},       {ColPaymentDate, kLeft, 1400},      {ColBookEntry, kCentre, 1000},
    {ColRate, kRight, 1400},             {ColTds, kRight, 1400},             {ColSurcharge, kRight, 1400},
    {ColCess, kRight, 1400},             {ColTotalTaxDeducted, kRight, 1400}, {ColTotalTaxDeposited, kRight, 1400},
    {ColDeductionDate, kRight, 1400},    {ColTaxDepositedDate, kRight, 2000}, {ColCertificateDate, kLeft, 2000},
    {ColSecId, kLeft, 0},                {ColCertNo, kLeft, 0},              {ColGrossingUp, kCentre, 1000},
    {ColRemark, kCentre, 800},           {ColNonResident, kCentre, 1000},    {ColPermanentEstablishment, kCentre, 1000},
    {ColCertNoIssuedByAO, kLeft, 2500},  {ColInternalSrNo, {}, 0},           {ColRateActOrDtaa, kCentre, -1},
    {ColRemittanceName, kLeft, -1},      {ColAck15CA, kLeft, -1},            {ColCountryName, kLeft, -1},
    {ColCashOver1Cr, {}, 3000},          {ColCash20LTo1CrA, {}, 3000},       {ColCashOver1CrB, {}, 3000},
    {ColCashCoopOver3Cr, {}, 3000},      {ColCash20LTo3CrA, {}, 3000},       {ColCashOver3CrB, {}, 3000},
    {ColOptOut115BAC, kCentre, 2000},    {ColDDRecNo, kLeft, 1300},          {ColRemittanceCode, {}, 0},
    {ColCountryCode, {}, 0},
};

// The captions in the words of the grid's form (a 27EQ's buyer is no
// deductee).
template <size_t N>
void writeCaptions(FlexGrid& g, const ColumnSpec (&specs)[N], const tds::shell::PartyWords& words) {
    for (const ColumnSpec& s : specs) g.setTextMatrix(0, s.col, words.reword(QString::fromUtf8(s.caption)));
}

} // namespace

void LayOutDeducteeGrid(FlexGrid& g, const QString& formNo) {
    g.clear();
    g.setCols(kDeducteeGridCols);
    g.setRows(15);
    g.setRowHeight(0, 1050);
    g.setHeaderWordWrap(true);
    for (int c = 0; c < kDeducteeGridCols; ++c) g.setFixedAlignment(c, kCentre);

    const bool q26 = formNo == QLatin1String("26"), q27 = formNo == QLatin1String("27"),
               q27e = formNo == QLatin1String("27E");
    const tds::shell::PartyWords& words = tds::shell::wordsOfForm(formNo);
    writeCaptions(g, kCommonFirst, words);
    if (q26 || q27) {
        writeCaptions(g, kTds, words);
        if (q27) writeCaptions(g, kNonResident, words);
    } else if (q27e) {
        writeCaptions(g, kTcs, words);
    }
    writeCaptions(g, kCommonLast, words);

    for (const Layout& l : kLayout) {
        if (l.align) g.setColAlignment(l.col, l.align);
        if (l.width >= 0) g.setColWidth(l.col, l.width);
    }
    if (!q27e) {
        g.setColWidth(ColTotalValuePurchases, 0);
        g.setColWidth(ColNonResident, 0);
        g.setColWidth(ColPermanentEstablishment, 0);
    } else {
        g.setColWidth(ColTotalValuePurchases, 1500);
        g.setColWidth(ColNonResident, 2000);
        g.setColWidth(ColPermanentEstablishment, 2000);
        for (int c = ColCashOver1Cr; c <= ColCashOver3CrB; ++c) g.setColWidth(c, 0);
    }
    static constexpr std::array<std::pair<int, int>, 4> kNonResidentWidths{
        {{ColRateActOrDtaa, 1500}, {ColRemittanceName, 3000}, {ColAck15CA, 2500}, {ColCountryName, 3000}}};
    for (const auto& [col, width] : kNonResidentWidths) g.setColWidth(col, q27 ? width : 0);
    if (q26) g.setColWidth(ColOptOut115BAC, 0);
    g.setColWidth(ColRemittanceCode, 0);
    g.setColWidth(ColCountryCode, 0);

    for (const int c : {int(ColBookEntry), int(ColGrossingUp), int(ColNonResident), int(ColPermanentEstablishment),
                        int(ColOptOut115BAC)})
        g.setColComboList(c, QStringLiteral("Y|N"));
    g.setColComboList(ColRateActOrDtaa, QStringLiteral("A|B"));
}

// ===========================================================================
// Pick lists

DeducteePickLists& deducteePickLists() {
    static DeducteePickLists lists = [] {
        using tds::masters::frmLister;
        DeducteePickLists l;
        l.showChSrNos = [](int left, int top, int drCode, const QString& prevYear, const QString& fQuarter,
                           const QString& formTag, tds::masters::StatementTables tables) {
            return frmLister::ShowChSrNos(left, top, drCode, prevYear, fQuarter, formTag, tables);
        };
        l.showSection = [](int left, int top, const QString& yearEnd, const QString& formTag) {
            return frmLister::ShowSection(left, top, yearEnd, formTag);
        };
        l.showDeductees = [](int left, int top, bool byName, int drCode) {
            return frmLister::ShowDeductees(left, top, byName, drCode);
        };
        l.showReasonCodes = [](int left, int top, const QString& yearEnd, const QString& formTag) {
            return frmLister::ShowReasonCodes(left, top, formTag, yearEnd);
        };
        l.showRemittances = [](int left, int top) { return frmLister::ShowRemittances(left, top); };
        l.showCountries = [](int left, int top) { return frmLister::ShowCountries(left, top); };
        return l;
    }();
    return lists;
}

// ===========================================================================
// Host defaults

QString DeducteeHost::formNo() const { return DIZO_Main::FormNo; }

QString DeducteeHost::rateYear() const {
    const QString y = statement().prevYear.trimmed();
    return y.isEmpty() ? DIZO_Main::PrevEnd : y;
}

tds::db::Connection& DeducteeHost::connection() { return DIZO_Main::Connection(); }

// ===========================================================================
// The grid

namespace {

// The most the cell editor takes typed into a column; 0: no limit.
int editorLengthOf(int col) {
    switch (col) {
    case ColTotalValuePurchases: case ColAmountPaid: case ColTds: case ColSurcharge: case ColCess:
    case ColTotalTaxDeposited: case ColCashOver1Cr: case ColCash20LTo1CrA: case ColCashOver1CrB:
    case ColCashCoopOver3Cr: case ColCash20LTo3CrA: case ColCashOver3CrB: case ColAck15CA:
        return 15;
    case ColRate: return 5;
    case ColPaymentDate: case ColDeductionDate: case ColTaxDepositedDate: case ColCertificateDate:
    case ColDDRecNo: case ColDeducteeRefNo:
        return 10;
    case ColDeducteeCode: return 2;
    case ColCertNoIssuedByAO: return 100;
    default: return 0;
    }
}

bool isDateColumn(int col) {
    return col == ColPaymentDate || col == ColDeductionDate || col == ColTaxDepositedDate || col == ColCertificateDate;
}

bool isDropDownColumn(int col) {
    return col == ColBookEntry || col == ColGrossingUp || col == ColNonResident || col == ColPermanentEstablishment ||
           col == ColRateActOrDtaa || col == ColOptOut115BAC;
}


// The columns a row is entered in, in the order Enter walks them (in the
// grid and in the cell editor alike): every column the form shows that takes
// typing or a list, the 27Q country of residence too. After the last comes
// the next row's challan.
const std::vector<int>& entryOrder(const QString& tag) {
    static const std::vector<int> q26{ColChallanSrNo, ColSectionCode, ColDeducteeName, ColDeducteeRefNo,
                                      ColDeducteeCode, ColAmountPaid, ColPaymentDate, ColBookEntry, ColRate, ColTds,
                                      ColSurcharge, ColCess, ColTotalTaxDeposited, ColDeductionDate,
                                      ColTaxDepositedDate, ColCertificateDate, ColGrossingUp, ColRemark,
                                      ColCertNoIssuedByAO, ColCashOver1Cr, ColCash20LTo1CrA, ColCashOver1CrB,
                                      ColCashCoopOver3Cr, ColCash20LTo3CrA, ColCashOver3CrB, ColDDRecNo};
    static const std::vector<int> q27{ColChallanSrNo, ColSectionCode, ColDeducteeName, ColDeducteeRefNo,
                                      ColDeducteeCode, ColAmountPaid, ColPaymentDate, ColBookEntry, ColRate, ColTds,
                                      ColSurcharge, ColCess, ColTotalTaxDeposited, ColDeductionDate,
                                      ColTaxDepositedDate, ColCertificateDate, ColGrossingUp, ColRemark,
                                      ColCertNoIssuedByAO, ColRateActOrDtaa, ColRemittanceName, ColAck15CA,
                                      ColCountryName, ColCashOver1Cr, ColCash20LTo1CrA, ColCashOver1CrB,
                                      ColCashCoopOver3Cr, ColCash20LTo3CrA, ColCashOver3CrB, ColOptOut115BAC,
                                      ColDDRecNo};
    static const std::vector<int> q27e{ColChallanSrNo, ColSectionCode, ColDeducteeName, ColDeducteeRefNo,
                                       ColDeducteeCode, ColTotalValuePurchases, ColAmountPaid, ColPaymentDate,
                                       ColBookEntry, ColRate, ColTds, ColSurcharge, ColCess, ColTotalTaxDeposited,
                                       ColDeductionDate, ColTaxDepositedDate, ColCertificateDate, ColGrossingUp,
                                       ColRemark, ColNonResident, ColPermanentEstablishment, ColCertNoIssuedByAO,
                                       ColOptOut115BAC, ColDDRecNo};
    if (tag == QLatin1String("27")) return q27;
    if (tag == QLatin1String("27E")) return q27e;
    return q26;
}

constexpr int kRowRemoved = -1;   // purchasesChanged: no cell, a row removed
constexpr int kRowInserted = -2;  // or inserted

constexpr int kNextRow = -1;   // Enter goes on to the next row's challan
constexpr int kStay = -2;      // Enter does not move

// Where Enter goes from `col`: the next entry column, the next row after the
// last, and the challan's own columns on to the next of them.
int enterTarget(const QString& tag, int col) {
    const std::vector<int>& order = entryOrder(tag);
    const auto at = std::find(order.begin(), order.end(), col);
    if (at != order.end()) return at + 1 == order.end() ? kNextRow : *(at + 1);
    switch (col) {
    case ColBankBranchCode: case ColChallanDepositDate: case ColTdsCode: case ColChallanTds: case ColChallanInterest:
    case ColChallanFee: case ColChallanOthers:
        return col + 1;
    case ColChallanNo: return ColSectionCode;
    case ColChallanTotal: return ColDeducteeName;
    case ColTotalTaxDeducted: return ColTotalTaxDeposited;
    default: return kStay;
    }
}

// A text that reads as a number written "#0.00"; any other as it stands.
QString asAmount(const QString& text) {
    return Decimal::parse(text.trimmed()) ? formatAmount(text) : text;
}

} // namespace

DeducteeGrid::DeducteeGrid(DeducteeHost& host, QObject* parent) : QObject(parent), host_(host) {}

DeducteeGrid::~DeducteeGrid() = default;

FlexGrid& DeducteeGrid::g() const { return *host_.grid(); }

QString DeducteeGrid::tag() const { return host_.statement().formTag; }

void DeducteeGrid::logError(const std::exception& e, const char* place) const {
    modError::LogError(QString::fromUtf8(e.what()), host_.placeName() + QString::fromUtf8(place));
}

const std::vector<int>& DeducteeGrid::CarriedColumns() {
    const auto lastPasted = [](int c) {
        return c == ColDeCode || c == ColAmountPaid || c == ColPaymentDate || c == ColRate;
    };
    static const std::vector<int> cols = [&] {
        std::vector<int> v;
        for (int c = 0; c < kDeducteeGridCols; ++c)
            // The TDS code goes with the section it belongs to: a pasted
            // row without it would be written with an empty section code.
            if (c != ColTotalValuePurchases && c != ColInternalSrNo && c != ColDDRecNo && !lastPasted(c))
                v.push_back(c);
        // The seller, amount, date and rate go in after the row's tax: a
        // pasted 194Q row's tax is then worked for its own place among the
        // seller's purchases, not carried from the row it was copied from.
        for (int c : {int(ColDeCode), int(ColAmountPaid), int(ColPaymentDate), int(ColRate)}) v.push_back(c);
        return v;
    }();
    return cols;
}

void DeducteeGrid::attach() {
    if (attached_) return;
    attached_ = true;
    FlexGrid* grid = host_.grid();
    CellEditor* ed = host_.editor();
    sums();
    connect(grid, &FlexGrid::leaveCell, this, [this] { flx_LeaveCell(); });
    connect(grid, &FlexGrid::enterCell, this, [this] { flx_EnterCell(); });
    connect(grid, &FlexGrid::gotFocus, this, [this] {
        try {
            flx_EnterCell();
        } catch (...) {
        }
    });
    connect(grid, &FlexGrid::lostFocus, this, [this] { flx_LostFocus(); });
    // A deductee chosen without a PAN asks for its reference number: the
    // cell looks as an entry cell from then on (and shaded again with a PAN).
    // So does a 27Q row without a nature of remittance for it.
    connect(grid, &FlexGrid::cellChanged, this, [this](int row, int col) {
        // Whatever key or command changed a row's tax (the editor, Ctrl+F1,
        // a look-up, Ctrl+V, F4, Delete, the menu's commands), its totals
        // follow here; a load or a save writes stored figures as they are.
        if (!busy_ && row >= 1 && (col == ColTds || col == ColSurcharge || col == ColCess)) RowTaxChanged(g(), row);
        if (!busy_ && !reworking_ && row >= 1) purchasesChanged(row, col);
        if (col == ColPan || col == ColDeducteeName) ShowDeducteeRefNoAsked(g(), row);
        if (col == ColDeducteeName || col == ColRemittanceCode) ShowDeducteeRemittanceAsked(g(), row, tag());
    });
    // A row removed or inserted changes whose purchases come before whose.
    connect(grid, &FlexGrid::rowRemoved, this, [this](int row) {
        if (!busy_ && !reworking_) purchasesChanged(row, kRowRemoved);
    });
    connect(grid, &FlexGrid::rowInserted, this, [this](int row) {
        if (!busy_ && !reworking_) purchasesChanged(row, kRowInserted);
    });
    connect(grid, &FlexGrid::dblClick, this, [this] { flx_DblClick(); });
    connect(grid, &FlexGrid::mouseDown, this,
            [this](Qt::MouseButton b, int x, int y) { flx_MouseDown(b == Qt::RightButton ? 2 : b == Qt::LeftButton ? 1 : 4, x, y); });
    connect(grid, &FlexGrid::keyDown, this, [this, grid](int key, Qt::KeyboardModifiers mods) {
        int code = VirtualKeyOf(key);
        flx_KeyDown(code, ShiftMaskOf(mods));
        if (code == 0) grid->cancelKey();
    });
    connect(grid, &FlexGrid::keyPress, this, [this, grid](QKeyEvent* e) {
        int k = KeyAsciiOf(e);
        if (k == 0 || k == 9) return;
        flx_KeyPress(k);
        // The grid's own editing takes a key only where it was switched on
        // for a drop-down column; every other key has been handled here.
        if (k == 0 || !grid->editable()) grid->cancelKey();
    });
    connect(ed, &CellEditor::keyPress, this, [this](QKeyEvent* e) { editorKey(e); });
    ed->setEnterOrder([this](int row, int col) { return std::max(enterTargetOf(row, col), -1); });
    grid->setTypedCells([this](int row, int col) {
        if (col == ColTotalValuePurchases && tag() == QLatin1String("26")) return row >= 1 && IsPurchaseRow(g(), row);
        const std::vector<int>& order = entryOrder(tag());
        return std::find(order.begin(), order.end(), col) != order.end();
    });
    connect(ed, &CellEditor::lostFocus, this, [this] {
        if (QApplication::focusWidget() == host_.editor()->widget()) return;
        TxtGrd_LostFocus();
    });
}

// ---------------------------------------------------------------------------
// Layout, rows and totals

void DeducteeGrid::SetGrdCols() {
    try {
        LayOutDeducteeGrid(g(), host_.formNo());
    } catch (const std::exception& e) {
        logError(e, "- SetGrdCols");
    }
}

void DeducteeGrid::LoadDeducteeDetails() {
    // The load lets the window handle its events as it goes: a second load
    // or a save asked for meanwhile waits for the next click.
    if (busy_) return;
    busy_ = true;
    try {
        if (editing_) closeEditor();
        // The rows shown before are freed first, the window painting
        // between the slices: the load then reuses their memory.
        const DeducteeProgress progress = host_.progress();
        LayOutDeducteeGrid(g(), host_.formNo());
        while (g().freeClearedCells(20))
            if (progress.yield) progress.yield();
        tds::nonsalary::LoadDeducteeDetails(g(), *host_.challanGrid(), host_.challanColumns(), host_.connection(),
                                            host_.statement(), host_.formNo(), progress);
    } catch (const std::exception& e) {
        logError(e, "- LoadDeducteeDetails");
    }
    mayHavePurchases_ = true;   // the rows loaded are looked through at the next change
    busy_ = false;
}

bool DeducteeGrid::SaveDeducteeDetails() {
    if (busy_) return false;
    busy_ = true;
    try {
        tds::nonsalary::SaveDeducteeDetails(g(), host_.connection(), host_.statement(), host_.progress());
    } catch (const std::exception& e) {
        busy_ = false;
        modError::ReportError(e, host_.placeName() + QStringLiteral("- SaveDeducteeDetails"), &SaveErrorText);
        return false;
    }
    busy_ = false;
    SetChlDedTotals();
    return true;
}

bool DeducteeGrid::CheckDupDDRecNo() {
    const int row = FindDuplicateDDRecNo(g());
    if (row == 0) return true;
    return RefuseAtCell(g(), row, ColDDRecNo,
                        QStringLiteral("Duplicate DD Record Number Found.\nPlease enter another DD Record Number."),
                        host_.window());
}

void DeducteeGrid::SetDedChallanDetails() {
    tds::nonsalary::SetDedChallanDetails(g(), *host_.challanGrid(), host_.challanColumns());
}

KeptDeducteeSums& DeducteeGrid::sums() {
    // Made on the grid the first time it is asked for, and kept with it:
    // from then on every change of a row moves the sums by the row's
    // difference.
    if (!sums_ || sumsOf_ != &g()) {
        sumsOf_ = &g();
        sums_ = new KeptDeducteeSums(g());
        // Whatever changed a row (a key, a paste, a list, a load), the
        // totals shown follow once the event loop turns, once for all the
        // cells the change wrote.
        sums_->setChanged([this] {
            if (totalsDue_) return;
            totalsDue_ = true;
            QMetaObject::invokeMethod(this, [this] {
                totalsDue_ = false;
                SetTotals_Deductee();
            }, Qt::QueuedConnection);
        });
    }
    return *sums_;
}

void DeducteeGrid::SetTotals_Deductee() {
    try {
        host_.showTotals(ComputeDeducteeTotals(sums().statement(), *host_.challanGrid(), host_.challanColumns(), tag()));
    } catch (const std::exception& e) {
        logError(e, " - SetTotals_Deductee");
    }
}

void DeducteeGrid::SetChlDedTotals() {
    tds::nonsalary::SetChlDedTotals(sums().byChallan(), *host_.challanGrid(), host_.challanColumns());
}

void DeducteeGrid::SetGrdColor() {
    ShadeDeducteeColumns(g());
    showPurchaseColumn();
    ShowDeducteeRemittancesAsked(g(), tag());
}

bool DeducteeGrid::DeleteRow(int row) {
    try {
        DeleteDeductee(host_.connection(), g().TextMatrix(row, ColInternalSrNo));
        for (int c = 0; c < g().Cols(); ++c) g().setTextMatrix(row, c, QString());
        return true;
    } catch (const std::exception& e) {
        logError(e, "- mnuDelRows_Click");
        return false;
    }
}

void DeducteeGrid::rateFromMaster(int row) {
    FlexGrid& grid = g();
    const QString year = host_.rateYear();
    if (!ReadDeducteeRate(host_.connection(), CellNumber(grid, row, ColSecId), year,
                          IsCompanyDeducteeCode(grid.TextMatrix(row, ColDeducteeCode)))) {
        // Nothing to load: the user is told which rate is missing and where
        // it is entered, and the row keeps what it holds.
        const QString section = grid.TextMatrix(row, ColSectionCode).trimmed();
        const int yearEnd = year.trimmed().toInt();
        tds::ui::msgBox(QStringLiteral("The rate master holds no rate of section %1 for the year %2-%3.\n"
                                       "Enter it under Masters, TDS Rates, then press Ctrl+F1 again.")
                            .arg(section.isEmpty() ? QStringLiteral("(none chosen)") : section)
                            .arg(yearEnd - 1)
                            .arg(yearEnd % 100, 2, 10, QLatin1Char('0')),
                        MsgButtons::OK, MsgIcon::Information, QString(), host_.window());
        return;
    }
    CalcDeducteeTax(row);
}

void DeducteeGrid::CalcDeducteeTax(int row) {
    RateBasis basis;
    LastRatePercents = tds::nonsalary::CalcDeducteeTax(g(), row, host_.connection(), host_.rateYear(), {}, &basis);
    const QString purchases = purchaseTax(row);
    host_.showStatus(purchases.isEmpty() ? basis.text
                                         : basis.text.isEmpty() ? purchases : basis.text + u' ' + purchases);
}

QString DeducteeGrid::purchaseTax(int row) {
    FlexGrid& grid = g();
    if (tag() != QLatin1String("26") || !IsPurchaseRow(grid, row)) return QString();
    const Decimal seller = CellNumber(grid, row, ColDeCode);
    reworkPurchases(&seller);
    const Decimal rate = CellNumber(grid, row, ColRate);
    if (rate.isZero()) return QString();
    return PurchasesText(PurchasesOfTheYear(grid, row, host_.connection(), host_.statement()), rate);
}

void DeducteeGrid::purchasesChanged(int row, int col) {
    if (tag() != QLatin1String("26")) return;
    FlexGrid& grid = g();
    try {
        const bool purchase = row < grid.Rows() && IsPurchaseRow(grid, row);
        const Decimal seller = purchase ? CellNumber(grid, row, ColDeCode) : Decimal(0);
        if (purchase) mayHavePurchases_ = true;
        switch (col) {
        case kRowRemoved:
            reworkPurchases(nullptr);
            break;
        case ColSectionCode: case ColTdsCode:
            // A row made a purchase counts with its seller's; a row that is
            // one no more may have been one of any seller's.
            if (purchase) reworkPurchases(&seller);
            else reworkPurchases(nullptr);
            break;
        case ColDeCode:
            // The seller before is not known: every seller's rows.
            if (purchase) reworkPurchases(nullptr);
            break;
        case kRowInserted: case ColTotalValuePurchases: case ColAmountPaid: case ColPaymentDate: case ColRate:
        case ColInternalSrNo:
            if (purchase) reworkPurchases(&seller);
            break;
        default:
            break;
        }
    } catch (const std::exception& e) {
        logError(e, "- purchasesChanged");
    }
}

void DeducteeGrid::reworkPurchases(const Decimal* seller) {
    FlexGrid& grid = g();
    std::vector<Decimal> sellers;
    if (seller) {
        sellers.push_back(*seller);
    } else {
        // A grid found without a purchase row is not looked through again
        // until a row becomes one (a typed section, a load): a statement of
        // other sections pays nothing for it.
        if (!mayHavePurchases_) return;
        for (int r = 1; r < grid.Rows(); ++r) {
            if (!IsPurchaseRow(grid, r)) continue;
            const Decimal s = CellNumber(grid, r, ColDeCode);
            if (std::find(sellers.begin(), sellers.end(), s) == sellers.end()) sellers.push_back(s);
        }
        mayHavePurchases_ = !sellers.empty();
    }
    if (sellers.empty()) return;
    reworking_ = true;
    struct Reset {
        bool& b;
        ~Reset() { b = false; }
    } reset{reworking_};
    for (const Decimal& s : sellers) {
        for (const auto& [r, y] : SellerPurchases(grid, s, host_.connection(), host_.statement())) {
            const Decimal rate = CellNumber(grid, r, ColRate);
            if (rate.isZero()) continue;
            // Each write goes through cellChanged: the row's totals, its
            // deposit and the footer follow.
            grid.setTextMatrix(r, ColTds, formatAmount(PercentInRupees(rate, y.taxable)));
            RunTaxChain(grid, r, 2, RowTaxPercents(grid, r, host_.connection(), host_.rateYear()));
        }
    }
}

void DeducteeGrid::showPurchaseColumn() {
    FlexGrid& grid = g();
    if (tag() != QLatin1String("26")) return;
    const int width = AnyPurchaseRow(grid) ? 1500 : 0;
    if (grid.ColWidth(ColTotalValuePurchases) != width) grid.setColWidth(ColTotalValuePurchases, width);
}

int DeducteeGrid::enterTargetOf(int row, int col) const {
    // A 26Q purchase row asks for the purchases from its seller bought
    // before the program's rows of him, after the deductee code.
    if (tag() == QLatin1String("26") && row >= 1 && IsPurchaseRow(g(), row)) {
        if (col == ColDeducteeCode) return ColTotalValuePurchases;
        if (col == ColTotalValuePurchases) return ColAmountPaid;
    }
    return enterTarget(tag(), col);
}

// ---------------------------------------------------------------------------
// Typing and look-ups

void DeducteeGrid::flx_KeyPress(int& keyAscii) {
    if (busy_) return;
    if (keyAscii == 3 || keyAscii == 22 || keyAscii == 27) return;
    FlexGrid& grid = g();
    const int row = grid.Row(), col = grid.Col();
    const bool guardP = row >= 1 && !grid.TextMatrix(row - 1, ColChallanSrNo).trimmed().isEmpty();
    const bool guardC = row >= 1 && !grid.TextMatrix(row, ColChallanSrNo).trimmed().isEmpty();
    // Enter on an empty list cell of a row that has its challan opens the
    // list, as a Space does. The reason may stay blank (a normal
    // deduction), and a blank row begins at its challan: Enter goes on
    // past those.
    keyAscii = tds::returns::EnterOnListCell(
        keyAscii, grid,
        guardC && (col == ColDeducteeName || (guardP && (col == ColSectionCode || col == ColRemittanceName))));
    if (keyAscii == 13) {
        keyAscii = 0;
        moveOnEnter(row, col);
        return;
    }
    grid.setEditable(false);
    if (row < 1) return;
    // The look-ups run the totals themselves when they do not end early; an
    // entry chosen from the list ends the cell, and the cursor goes on by
    // the Enter order as after typing.
    const auto look = [&](bool guard, void (DeducteeGrid::*lookup)(int)) {
        if (!guard) return;
        listChose_ = false;
        (this->*lookup)(row);
        if (listChose_ && grid.Row() == row && grid.Col() == col) moveOnEnter(row, col);
    };
    switch (col) {
    case ColChallanSrNo: look(guardP, &DeducteeGrid::challanLookup); return;
    case ColSectionCode: look(guardP, &DeducteeGrid::sectionLookup); return;
    case ColDeducteeName: look(guardC, &DeducteeGrid::deducteeLookup); return;
    case ColRemark: look(guardP, &DeducteeGrid::reasonLookup); return;
    case ColRemittanceName: look(guardP, &DeducteeGrid::remittanceLookup); return;
    case ColDeducteeRefNo:
    case ColDeducteeCode:
    case ColPaymentDate:
    case ColDeductionDate:
    case ColCertificateDate:
    case ColCertNoIssuedByAO:
    case ColAck15CA:
    case ColDDRecNo:
        if (!guardC) return;
        Set_Text(keyAscii, false);
        break;
    case ColTotalValuePurchases:
        // On a 26Q only a purchase row (194Q) counts purchases.
        if (tag() == QLatin1String("26") && !IsPurchaseRow(grid, row)) break;
        [[fallthrough]];
    case ColAmountPaid:
    case ColRate:
    case ColTds:
    case ColSurcharge:
    case ColCess:
    case ColTotalTaxDeposited:
    case ColTaxDepositedDate:
    case ColCashOver1Cr:
    case ColCash20LTo1CrA:
    case ColCashOver1CrB:
    case ColCashCoopOver3Cr:
    case ColCash20LTo3CrA:
    case ColCashOver3CrB:
        if (!guardC) return;
        Set_Text(keyAscii, true);
        break;
    case ColSrNo:
        Set_Text(keyAscii, true);
        break;
    default:
        if (isDropDownColumn(col)) grid.setEditable(true);
        break;
    }
    SetTotals_Deductee();
}

void DeducteeGrid::moveOnEnter(int row, int col) {
    FlexGrid& grid = g();
    // Enter never leaves the grid: a row without its challan goes on to
    // the next column of the Enter order.
    const int to = enterTargetOf(row, col);
    if (to == kStay) return;
    if (to == kNextRow) grid.select(row < grid.Rows() - 1 ? row + 1 : row, ColChallanSrNo);
    else grid.setCol(to);
    grid.showCell(grid.Row(), grid.Col());
}

void DeducteeGrid::lookupPlace(int& left, int& top) const {
    const FlexGrid& grid = g();
    QRect cell = grid.cellRect(grid.Row(), grid.Col());
    const QPoint p = grid.mapToGlobal(cell.isEmpty() ? QPoint(0, 0) : cell.topLeft());
    left = tds::ui::twipsFromPixels(p.x(), &grid, Qt::Horizontal);
    top = tds::ui::twipsFromPixels(p.y(), &grid, Qt::Vertical);
}

DeducteeLookupContext DeducteeGrid::lookupContext() {
    DeducteeLookupContext ctx;
    ctx.grid = &g();
    ctx.connection = &host_.connection();
    ctx.statement = host_.statement();
    lookupPlace(ctx.left, ctx.top);
    ctx.calcTax = [this](int row) { CalcDeducteeTax(row); };
    ctx.chosen = [this] { listChose_ = true; };
    return ctx;
}

void DeducteeGrid::challanLookup(int row) {
    if (ChallanLookup(lookupContext(), {}, row)) SetTotals_Deductee();
}

void DeducteeGrid::sectionCheck(int row, bool setSecId) { SectionCheck(lookupContext(), {}, row, setSecId); }

void DeducteeGrid::deducteeLookup(int row) {
    if (DeducteeLookup(lookupContext(), {}, row)) SetTotals_Deductee();
}

void DeducteeGrid::sectionLookup(int row) {
    if (SectionLookup(lookupContext(), {}, row)) SetTotals_Deductee();
}

void DeducteeGrid::reasonLookup(int row) {
    if (ReasonLookup(lookupContext(), {}, row)) SetTotals_Deductee();
}

void DeducteeGrid::remittanceLookup(int row) {
    if (RemittanceLookup(lookupContext(), {}, row)) SetTotals_Deductee();
}

void DeducteeGrid::flx_LeaveCell() {
    try {
        EditCol = g().Col();
        EditRow = g().Row();
        // The grid's own editing serves the drop-down cell it was switched
        // on for, and no other: a typed cell is edited only through the
        // cell editor and its checks.
        g().setEditable(false);
    } catch (const std::exception& e) {
        logError(e, "- Flx_LeaveCell");
    }
}

void DeducteeGrid::flx_EnterCell() {
    try {
        SetToolTip_Flx(g().Col(), true);
        g().setCellForeColor(0, 0, 0, g().Cols() - 1, QColor(192, 0, 0));
    } catch (const std::exception& e) {
        logError(e, " - Flx_EnterCell");
    }
}

void DeducteeGrid::flx_LostFocus() {
    try {
        if (!host_.editor()->isOpen()) host_.hideTip();
    } catch (const std::exception& e) {
        logError(e, "- Flx_LostFocus");
    }
}

void DeducteeGrid::SetToolTip_Flx(int col, bool visible) {
    try {
        if (host_.currentTab() != 1) return;
        if (!visible) {
            host_.hideTip();
            return;
        }
        QString text = TipText(col);
        if (col == ColDeducteeRefNo && DeducteeRefNoAsked(g(), g().Row()))
            text = tds::shell::wordsOfForm(tag()).reword(refNoAskedLine()) + QLatin1Char('\n') + text;
        if (col == ColRemittanceName && DeducteeRemittanceAsked(g(), g().Row(), tag()))
            text = remittanceAskedLine() + QLatin1Char('\n') + text;
        // The tip shown takes the place of the one before: hidden first,
        // it would be hidden and shown again at every cell entered.
        host_.showTip(text, g().cellRect(g().Row(), col));
    } catch (const std::exception& e) {
        logError(e, "- SetToolTip_Flx");
    }
}

namespace {

// The tip of a column, in the deductor's words.
QString deductorTip(int col, const QString& t, const QString& yearEnd) {
    const bool q26 = t == QLatin1String("26"), q27 = t == QLatin1String("27"), q27e = t == QLatin1String("27E");
    const auto lines = [](std::initializer_list<const char*> l) {
        QStringList out;
        for (const char* s : l) out << QString::fromUtf8(s);
        return out.join(QLatin1Char('\n'));
    };
    switch (col) {
    case ColChallanSrNo: return QStringLiteral("Select Challan Serial No. entered in Challan Details");
    case ColBankBranchCode: return QStringLiteral("Bank Branch Code entered in Challan Details");
    case ColChallanDepositDate: return QStringLiteral("Date on which tax deposited entered in Challan Details");
    case ColChallanNo: return QStringLiteral("Challan Number.");
    case ColSectionCode:
        // The sections the column's list offers, from the list's own table.
        return tds::masters::sectionHint(QStringLiteral("Section No / Nature of Payment"), t, yearEnd);
    case ColTdsCode: return QStringLiteral("Short Description of Section No / Nature of Payment");
    case ColChallanTds: return QStringLiteral("Total TDS entered in Challan Details");
    case ColChallanInterest: return QStringLiteral("Interest entered in Challan Details");
    case ColChallanFee: return QStringLiteral("Fee for Late Challan Deposit");
    case ColChallanOthers: return QStringLiteral("Other Amount entered in Challan Details");
    case ColChallanTotal: return QStringLiteral("Total of Challan");
    case ColSrNo: return QStringLiteral("Serial Number for Deductee Entries");
    case ColDeducteeName: return QStringLiteral("Enter Deductee Name");
    case ColPan: return QStringLiteral("PAN No of Deductee");
    case ColDeducteeRefNo:
        return lines({"Deductee Ref. No - The PAN Ref No is a unique identifier to identify a deductee Assessee where "
                      "PAN is not available.",
                      "This is quoted by the deductor. (A deductee may have multiple entries in a Statement)."});
    case ColDeducteeCode:
        if (q26) return lines({"01 - Companies", "02 - Others than Companies"});
        // The kinds of the form's list, from the one table of them.
        return tds::masters::gridKindLines(t).join(QLatin1Char('\n'));
    // A collection is received from the buyer or debited to him, not paid.
    case ColAmountPaid:
        return q27e ? QStringLiteral("Amount Received / Debited") : QStringLiteral("Amount of Payment / Credit");
    case ColPaymentDate:
        return q27e ? QStringLiteral("Date of Receipt / Debit in dd/mm/yyyy format")
                    : QStringLiteral("Date of Payment in dd/mm/yyyy format");
    case ColBookEntry: return QStringLiteral("If Government Deductor then Type 'Y' Otherwise 'N'");
    case ColRate:
        return lines({"Only two digits after decimal ", "Eg.: 5.25, 10.5", "Do not type the percentage ('%') character ",
                      "", "Press Ctrl+F1 to load Rates from Master"});
    case ColTds: return QStringLiteral("TDS - Income tax for the period");
    case ColSurcharge: return QStringLiteral("TDS - Surcharge for the period");
    case ColCess: return QStringLiteral("TDS - Cess");
    case ColTotalTaxDeducted: return QStringLiteral("Amount of Tax deducted.");
    case ColTotalTaxDeposited: return QStringLiteral("Total Tax Deposited");
    case ColDeductionDate: return lines({"Date on which Tax deducted.", "", "Date must be in dd/mm/yyyy format"});
    case ColTaxDepositedDate:
        return lines({"Date on which TDS credited to the credit on central Govt.", "", "Date must be in dd/mm/yyyy format"});
    case ColCertificateDate:
        return lines({"Date of Furnishing Tax Deduction Certificate.", "", "Date must be in dd/mm/yyyy format"});
    case ColGrossingUp:
        // Only a 27Q statement files the grossing up.
        if (q27e) return QStringLiteral("Leave Blank: a collection statement files no grossing up");
        return lines({"For Form 26 Leave Blank", "", "For Form 27 Y or N"});
    case ColRemark:
        return lines({"Reason for Non-Deduction / Lower Deduction/ Higher Deduction", "Leave Blank for Normal Deduction"});
    case ColNonResident:
        return lines({"(If Non-resident select 'Y', if resident select 'N')",
                      "Left blank, the file writes the buyer master's answer: 'N' for a buyer in India, 'Y' for one "
                      "whose country is another."});
    case ColPermanentEstablishment:
        return QStringLiteral("(If Permanent establishment in India select 'Y', if Not Permanent Establishment in India "
                              "select 'N')");
    case ColCertNoIssuedByAO:
        return lines({"Certificate number issued by the Assessing Officer u/s 197 for non-deduction/lower deduction.",
                      "If Remark Field is 'A' then this field is mandatory."});
    case ColRateActOrDtaa:
        return lines({"Whether the TDS rate is as per the Income-tax Act (a) or the DTAA (b)", "", "A - If TDS rate is as per Income Tax Act",
                      "", "B - If TDS rate is as per DTAA"});
    case ColRemittanceName: return QStringLiteral("Nature of remittance");
    case ColAck15CA: return QStringLiteral("Unique acknowledgement of the corresponding form no 15CA (if available)");
    case ColCountryName: return QStringLiteral("Country of residence of the deductee");
    case ColOptOut115BAC: return QStringLiteral("Select value either 'Y' or 'N'");
    default: return QString();
    }
}

} // namespace

// The first line of the reference number's tip in a row that asks for it.
QString DeducteeGrid::refNoAskedLine() {
    return QStringLiteral("Asked for: this deductee has no PAN, so the statement names the deductee by this "
                          "reference number.");
}

// The first line of the nature of remittance's tip in a row that asks for it.
QString DeducteeGrid::remittanceAskedLine() {
    return QStringLiteral("Asked for: every row of the statement names its nature of remittance; "
                          "the file is not written without it.");
}

// A code that is none of the form's: the codes the cell takes.
QString DeducteeGrid::deducteeCodeRefusal(const QString& typed) const {
    return tds::shell::wordsOfForm(tag()).reword(DeducteeCodeRefusal(typed, deductorTip(ColDeducteeCode, tag(), QString())));
}

// The tips name the parties, the tax and the reasons for a lower or no
// deduction (collection) in the form's words.
QString DeducteeGrid::TipText(int col) const {
    return tds::shell::wordsOfForm(tag()).reword(deductorTip(col, tag(), host_.statement().prevYear.trimmed()));
}

// ---------------------------------------------------------------------------
// The cell editor

void DeducteeGrid::Set_Text(int keyAscii, bool rightAlign) {
    FlexGrid& grid = g();
    CellEditor* ed = host_.editor();
    try {
        const int row = grid.Row(), col = grid.Col();
        QString text;
        // Only a date keeps its text (or takes the one above) when the
        // editor opens; every other column starts empty.
        if (isDateColumn(col)) {
            text = grid.TextMatrix(row, col);
            if (text.trimmed().isEmpty() && row != 1) text = grid.TextMatrix(row - 1, col);
        }
        editing_ = true;
        ++editSerial_;
        // The column's limit, set before the editor takes the cell's text:
        // the first key then replaces the selected text.
        tds::ui::setTypingLimit(ed->lineEdit(), editorLengthOf(col));
        ed->open(row, col, text, rightAlign ? kRight : kLeft, QColor(251, 200, 79));
        if (QLineEdit* le = ed->lineEdit()) le->selectAll();
        if (keyAscii != 32)
            ed->typeOpeningKey(QString(QChar(keyAscii == 8 ? u'\b' : char16_t(keyAscii))), grid.TextMatrix(row, col));
    } catch (const std::exception& e) {
        logError(e, "- Set_Text");
    }
}

void DeducteeGrid::editorKey(QKeyEvent* e) {
    int k = KeyAsciiOf(e);
    if (k == 0 || k == 9) return;
    const int before = k;
    TxtGrd_KeyPress(k);
    CellEditor* ed = host_.editor();
    TypeFilteredKey(ed, ed->lineEdit(), k, before);
}

void DeducteeGrid::TxtGrd_KeyPress(int& keyAscii) {
    CellEditor* ed = host_.editor();
    QLineEdit* le = ed->lineEdit();
    FlexGrid& grid = g();
    try {
        if (keyAscii == 27) {
            keyAscii = 0;
            ed->hide();
            editing_ = false;
            grid.setFocus();
            closeEditor();
            return;
        }
        const int col = ed->col();
        switch (col) {
        // Every amount takes digits and one decimal point, the total tax
        // deposited too.
        case ColTotalValuePurchases: case ColAmountPaid: case ColTds: case ColSurcharge: case ColCess:
        case ColTotalTaxDeposited: case ColCashOver1Cr: case ColCash20LTo1CrA: case ColCashOver1CrB:
        case ColCashCoopOver3Cr: case ColCash20LTo3CrA: case ColCashOver3CrB: case ColRate:
            DIZO_Main::NumericKey(keyAscii, 1, ed->text(), 0);
            break;
        case ColPaymentDate: case ColDeductionDate: case ColTaxDepositedDate: case ColCertificateDate:
            if (le) DIZO_Main::DateMaskKey(le, keyAscii);
            break;
        case ColDeducteeCode: case ColDDRecNo:
            DIZO_Main::NumericKey(keyAscii, 0, ed->text(), 0);
            break;
        case ColDeducteeRefNo: case ColCertNoIssuedByAO: case ColAck15CA:
            if (keyAscii > 0) keyAscii = QChar(keyAscii).toUpper().unicode();
            break;
        default:
            break;
        }
        if (keyAscii != 13) return;
        keyAscii = 0;
        if (col == ColSrNo) return;   // the editor keeps the focus
        // The grid's Enter order: the cursor moves first, the commit then
        // writes into the editor's own cell.
        const int row = ed->row();
        const int to = enterTargetOf(row, col);
        if (to == kNextRow) grid.select(row < grid.Rows() - 1 ? row + 1 : row, ColChallanSrNo);
        else if (to >= 0) grid.setCol(to);
        if (TxtGrd_LostFocus()) {
            grid.setFocus();
            if (!grid.ColIsVisible(grid.Col())) grid.setLeftCol(grid.Col());
        }
    } catch (const std::exception& e) {
        logError(e, "- TxtGrd_KeyPress");
    }
}

bool DeducteeGrid::checkDate(const QString& text, int col) {
    QString message;
    if (text.size() < 10) message = QStringLiteral("Enter Date in dd/mm/yyyy format");
    else if (!tds::values::parseDmy(text))
        message = (col == ColPaymentDate || col == ColDeductionDate) ? QStringLiteral("Invalid Date ")
                                                                      : QStringLiteral("Invalid Date");
    if (message.isEmpty()) return true;
    tds::ui::msgBox(message, MsgButtons::OK, MsgIcon::Information, QString(), host_.window());
    return false;
}

void DeducteeGrid::refuseDate(int row, int col) {
    FlexGrid& grid = g();
    CellEditor* ed = host_.editor();
    const auto back = [this, row, col, serial = editSerial_] {
        if (!editing_ || serial != editSerial_) return;
        FlexGrid& grid = g();
        if (grid.Row() != row || grid.Col() != col) grid.select(row, col);
        host_.editor()->place(row, col);
        host_.editor()->widget()->setFocus();
    };
    grid.select(row, col);
    ed->keepRefused();
    // A click on another cell moves the cursor after the editor has lost the
    // focus: the cursor comes back once the click is done.
    QTimer::singleShot(0, this, back);
}

bool DeducteeGrid::TxtGrd_LostFocus() {
    if (!editing_ || committing_) return true;
    committing_ = true;
    struct Reset {
        bool& b;
        ~Reset() { b = false; }
    } reset{committing_};
    CellEditor* ed = host_.editor();
    FlexGrid& grid = g();
    try {
        if (!ed->isOpen()) {
            editing_ = false;
            closeEditor();
            return true;
        }
        const int row = ed->row(), col = ed->col();
        EditRow = row;
        EditCol = col;
        const QString text = ed->text();
        const auto newRow = [&] {
            if (grid.Row() == grid.Rows() - 1) grid.setRows(grid.Rows() + 1);
        };
        // The deposited figure follows the deducted through RowTaxChanged.
        const auto chain = [&](int from) {
            RunTaxChain(grid, row, from, RowTaxPercents(grid, row, host_.connection(), host_.rateYear()));
        };
        switch (col) {
        case ColSrNo: case ColDeducteeRefNo: case ColAck15CA:
            grid.setTextMatrix(row, col, text);
            newRow();
            break;
        case ColTotalValuePurchases:
            grid.setTextMatrix(row, col, text);
            newRow();
            host_.showStatus(purchaseTax(row));
            break;
        case ColDeducteeCode: {
            QString code;
            if (!IsDeducteeCodeOfForm(text, tag(), &code)) {
                tds::ui::msgBox(deducteeCodeRefusal(text), MsgButtons::OK, MsgIcon::Information, QString(),
                                host_.window());
                refuseDate(row, col);   // the editor stays on the cell, as for a refused date
                return false;
            }
            grid.setTextMatrix(row, col, code);
            const bool tcs = tag() == QLatin1String("27E");
            const Recordset rs = host_.connection().query(
                tcs ? QStringLiteral("SELECT Sec_Id FROM NTR_PAY_Master WHERE tds_code = ?")
                    : QStringLiteral("SELECT Sec_Id FROM NTR_PAY_Master WHERE m_section = ?"),
                {Value(grid.TextMatrix(row, tcs ? ColTdsCode : ColSectionCode))});
            if (!rs.eof() && CellNumber(grid, row, ColRate).isZero()) CalcDeducteeTax(row);
            newRow();
            break;
        }
        case ColAmountPaid:
            grid.setTextMatrix(row, col, asAmount(text));
            chain(1);
            host_.showStatus(purchaseTax(row));
            newRow();
            break;
        case ColRate: {
            grid.setTextMatrix(row, col, text);
            chain(1);
            host_.showStatus(purchaseTax(row));
            newRow();
            // A rate below the one the Act takes without a PAN is said, and kept.
            const QString notice = LowerRateWithoutPan(grid, row, host_.connection(), host_.rateYear());
            if (!notice.isEmpty())
                tds::ui::msgBox(notice, MsgButtons::OK, MsgIcon::Information, QString(), host_.window());
            break;
        }
        case ColTds: case ColSurcharge: case ColCess: {
            grid.setTextMatrix(row, col, asAmount(text));
            chain(col == ColTds ? 2 : col == ColSurcharge ? 3 : 4);
            newRow();
            // A figure the row carries none of is said, and kept.
            const QString notice =
                col == ColTds ? QString() : SurchargeCessNotApplied(tag(), host_.rateYear(), col == ColSurcharge, text);
            if (!notice.isEmpty())
                tds::ui::msgBox(notice, MsgButtons::OK, MsgIcon::Information, QString(), host_.window());
            break;
        }
        case ColTotalTaxDeposited: {
            grid.setTextMatrix(row, col, asAmount(text));
            newRow();
            // A deposit unlike the deduction is said, and kept.
            const QString notice = DepositedUnlikeDeducted(grid, row, tag());
            if (!notice.isEmpty())
                tds::ui::msgBox(notice, MsgButtons::OK, MsgIcon::Information, QString(), host_.window());
            break;
        }
        case ColCashOver1Cr: case ColCash20LTo1CrA: case ColCashOver1CrB:
        case ColCashCoopOver3Cr: case ColCash20LTo3CrA: case ColCashOver3CrB:
            grid.setTextMatrix(row, col, asAmount(text));
            newRow();
            break;
        case ColPaymentDate: case ColDeductionDate: case ColTaxDepositedDate: case ColCertificateDate:
            if (!checkDate(text, col)) {
                refuseDate(row, col);
                return false;
            }
            grid.setTextMatrix(row, col, text);
            if (col == ColPaymentDate) grid.setTextMatrix(row, ColDeductionDate, text);
            newRow();
            break;
        case ColCertNoIssuedByAO: case ColDDRecNo:
            // Enter goes on along the row (after the last column to the next
            // row) by the grid's order; a commit moves no cursor.
            grid.setTextMatrix(row, col, text);
            newRow();
            break;
        default:
            break;
        }
        editing_ = false;
        ed->hide();
        closeEditor();
        return true;
    } catch (const std::exception& e) {
        // What was written stays; the editor stays open where it was.
        logError(e, "- TxtGrd_LostFocus");
        return false;
    }
}

void DeducteeGrid::closeEditor() {
    CellEditor* ed = host_.editor();
    editing_ = false;
    ed->hide();
    tds::ui::setTypingLimit(ed->lineEdit(), 0);
    SetTotals_Deductee();
    // A commit changes its own row, and may add the last one: the other
    // rows keep their shades.
    for (const int row : {ed->row(), EditRow, g().Rows() - 1}) ShadeDeducteeRow(g(), row, tag());
    SetChlDedTotals();
}

// ---------------------------------------------------------------------------
// Keys, mouse, menu and buttons

void DeducteeGrid::flx_KeyDown(int& keyCode, int shift) {
    if (busy_) return;
    FlexGrid& grid = g();
    try {
        DeducteeKeySetup s;
        s.window = host_.window();
        s.grid = &grid;
        s.cols.carried = CarriedColumns();
        s.cellClipboard = &host_.cellClipboard();
        s.rowClipboard = &CopiedDeducteeRow;
        s.deleteStored = [this, &grid](int row) {
            DeleteDeductee(host_.connection(), grid.TextMatrix(row, ColInternalSrNo));
            return true;
        };
        // The entries of the challan of the row now current are numbered again.
        s.afterRowRemoved = [&grid](int now) {
            SetDedDetRecNo(grid, int(tds::values::roundRupees(CellNumber(grid, now, ColChallanSrNo)).units() / Decimal::kUnit));
        };
        s.recomputeTotal = [&grid](int row) { RecomputeTotalTaxDeducted(grid, row); };
        s.rateKey = [this](int row) { rateFromMaster(row); };
        s.totals = [this] { SetTotals_Deductee(); };
        s.colours = [this] { SetGrdColor(); };
        DeducteeGridKeyDown(s, keyCode, shift);
    } catch (const std::exception& e) {
        logError(e, "- flx_KeyDown");
    }
}

void DeducteeGrid::flx_DblClick() {
    try {
        int k = 32;
        flx_KeyPress(k);
    } catch (const std::exception& e) {
        logError(e, "- flx_DblClick");
    }
}

void DeducteeGrid::flx_MouseDown(int button, int x, int y) {
    if (button != 2) return;
    if (g().MouseRow() == 0) return;
    try {
        host_.showMenu(QPoint(x, y));
    } catch (...) {
    }
}

void DeducteeGrid::mnufuncRound_Click() {
    if (host_.currentTab() != 1) return;
    FlexGrid& grid = g();
    try {
        const FlexGrid::Range r = grid.selectedRange();
        if (r.row1 < 1) return;
        for (int row = r.row1; row <= r.row2; ++row) {
            for (int col = r.col1; col <= r.col2; ++col) {
                // Only amounts are rounded; codes, dates, names and serials
                // in the selection keep their text.
                if (!IsDeducteeAmountColumn(col)) continue;
                const auto v = Decimal::parse(grid.TextMatrix(row, col).trimmed());
                if (!v) continue;
                grid.setTextMatrix(row, col, tds::values::roundRupees(*v).toString(0));   // whole rupees, no decimals
            }
        }
        SetTotals_Deductee();
        SetChlDedTotals();
    } catch (const std::exception& e) {
        logError(e, "- mnufuncRound_Click");
    }
}

void DeducteeGrid::mnuVerifyPan_Click() {
    try {
        if (g().Row() > 0) DIZO_Main::OpenJurisdictionPage();
    } catch (const std::exception& e) {
        logError(e, "- mnuVerifyPan_Click");
    }
}

void DeducteeGrid::CmdNewD_Click() {
    try {
        const FlexGrid& grid = g();
        const Decimal deCode = CellNumber(grid, grid.Row(), ColDeCode);
        const long code = deCode > Decimal(0) ? long(tds::values::roundRupees(deCode).units() / Decimal::kUnit) : 0;
        const auto& show = deducteePickLists().showDeducteeMaster;
        if (show) show(host_.statement().drCode, host_.window(), code, tag());
    } catch (const std::exception& e) {
        logError(e, "- CmdNewD_Click");
    }
}

void DeducteeGrid::CmdSaveDed_Click() {
    try {
        if (!CheckDupDDRecNo()) return;
        SaveDeducteeDetails();
    } catch (const std::exception& e) {
        logError(e, "- cmdSaveDed_Click");
    }
}

} // namespace tds::nonsalary
