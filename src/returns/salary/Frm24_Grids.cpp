// The plain layouts the window's grids start with: each grid gets its
// columns and captions at the places of Frm24Columns.h, a caption row and 19
// empty rows. The grid pages replace these hooks with their full layouts
// (widths, alignments, lists, tips).
#include "returns/salary/Frm24_Q_NewLatest.h"

#include "platform/ui/grid.h"
#include "returns/salary/Frm24Columns.h"
#include "returns/salary/Grid24Older.h"

namespace tds::salary {

namespace {

void reset(tds::ui::FlexGrid* g, int cols) {
    g->clear();
    g->setFixedRows(1);
    g->setFixedCols(0);
    g->setCols(cols);
    g->setRows(20);
}

void captions(tds::ui::FlexGrid* g, std::initializer_list<std::pair<int, const char*>> list) {
    for (const auto& [col, text] : list) g->setTextMatrix(0, col, QString::fromUtf8(text));
}

void hideColumns(tds::ui::FlexGrid* g, int from, int to) {
    for (int c = from; c <= to; ++c) g->setColWidth(c, 0);
}

} // namespace

void Frm24_Q_NewLatest::installDefaultLayouts() {
    if (older()) {
        // The older grids' layouts are whole already.
        hooks.SetGrdCols = [this] { older::SetGrdCols(*flx); };
        hooks.SetChlCols = [this] { older::SetChlCols(*Flx1); };
        hooks.SetGrdColor = [this] { older::SetGrdColor(flx, Flx1); };
        return;
    }
    hooks.SetGrdCols = [this] {
        reset(flx, DedCol::Count);
        captions(flx, {{DedCol::ChSrNo, "Challan Sr.No."},
                       {DedCol::SecCode, "Section  Code"},
                       {DedCol::Name, "Employee Name"},
                       {DedCol::RefNo, "Employee Reference Number"},
                       {DedCol::PAN, "Employee PAN Number"},
                       {DedCol::PanRefNo, "PAN Ref Number"},
                       {DedCol::DtPayCredit, "Date of Payment / credit"},
                       {DedCol::AmtPaid, "Amount Paid / Credit"},
                       {DedCol::TDS, "TDS"},
                       {DedCol::Surcharge, "Surcharge"},
                       {DedCol::Cess, "Health and Education Cess"},
                       {DedCol::TotTaxDeducted, "Total Tax Deducted (TDS + Surcharge +Ed. Cess)"},
                       {DedCol::TotTaxDeposited, "Total Tax Deposited"},
                       {DedCol::DtDeduction, "Date of Deduction"},
                       {DedCol::Remarks, "Remarks"},
                       {DedCol::CertNo, "Certificate No Issued by the Assessing Officer u/s 197"},
                       {16, "330"},
                       {17, "331"},
                       {18, "331(1)"},
                       {19, "332"},
                       {25, "333(1)"},
                       {26, "333(2)"},
                       {27, "333"},
                       {28, "334"},
                       {29, "Flag O I"},
                       {30, "335"},
                       {31, "336"},
                       {32, "337(1)"},
                       {33, "337(2)"},
                       {34, "337(3)"},
                       {35, "337(4)"},
                       {36, "337"},
                       {39, "338"},
                       {40, "339"},
                       {41, "340"},
                       {42, "341"},
                       {48, "342"},
                       {49, "343"},
                       {50, "343(1)"},
                       {51, "344"},
                       {52, "345"},
                       {53, "346"},
                       {54, "Flag Tax Pay/Refund"},
                       {55, "347"},
                       {DedCol::HiddenDecode, "Hidden Decode"},
                       {DedCol::InternalSrNo, "InternalSrNo"},
                       {DedCol::DDRecNo, "DD Record No"}});
        hideColumns(flx, 16, 58);
    };
    hooks.SetChlCols = [this] {
        reset(Flx1, ChlCol::Count);
        captions(Flx1, {{ChlCol::SrNo, "Sr. No."},
                        {ChlCol::SecCode, "Section Code"},
                        {ChlCol::TDS, "TDS Rs"},
                        {ChlCol::Surcharge, "SurCharge Rs"},
                        {ChlCol::Cess, "Education Cess"},
                        {ChlCol::Interest, "Interest"},
                        {ChlCol::Fee, "Fee"},
                        {ChlCol::Others, "Others"},
                        {ChlCol::TotDeposit, "Total Tax Deposit"},
                        {ChlCol::ChqNo, "Cheque / DD No."},
                        {ChlCol::BSRCode, "BSR Code"},
                        {ChlCol::DtDeposit, "Date on which Tax Deposited"},
                        {ChlCol::ChallanNo, "Challan No."},
                        {ChlCol::BookEntry, "TDS deposited by Book Entry"},
                        {ChlCol::RecNo24G, "Receipt No of  24G"},
                        {ChlCol::DDOSeqNo, "DDO Sequence No"},
                        {ChlCol::MinorHead, "Minor Head of Challan"},
                        {ChlCol::MinorHeadCode, "Minor Head of Challan Code"},
                        {ChlCol::Remarks, "Remarks"},
                        {ChlCol::ChqDate, "Bank Cheque Date"},
                        {ChlCol::BankName, "Bank Name"},
                        {ChlCol::TaxAppl, "Type of Tax Applicable"},
                        {ChlCol::TDSInterest, "TDS Interest Amount"},
                        {ChlCol::TDSOthers, "TDS Others Amount"},
                        {ChlCol::DedTotTaxDep, "Total Tax Deposit Amount as per Deductee Annexure"},
                        {ChlCol::DedIncomeTax, "TDS Income Tax"},
                        {ChlCol::DedSurcharge, "TDS Surcharge"},
                        {ChlCol::DedCess, "TDS Cess"},
                        {ChlCol::InternalSrNo, "Internal SerialNo"}});
        hideColumns(Flx1, ChlCol::TDSInterest, ChlCol::TDSOthers);
        hideColumns(Flx1, ChlCol::InternalSrNo, ChlCol::InternalSrNo);
    };
    hooks.SetPerqCols = [this] { reset(Flx2, 20); };
    hooks.SetSal_GrdCols = [this] {
        reset(flxSal, SalCol::Count);
        captions(flxSal, {{0, "313"},
                          {SalCol::EmpRefNo, "314"},
                          {SalCol::Name, "Name of Employee"},
                          {SalCol::Regime, "332(B)"},
                          {SalCol::PAN, "PAN"},
                          {5, "317"},
                          {6, "318"},
                          {7, "319"},
                          {8, "320"},
                          {9, "321"},
                          {10, "322"},
                          {11, "323"},
                          {12, "324"},
                          {13, "326"},
                          {SalCol::Category, "Deductee Category"},
                          {SalCol::EmpFrom, "Employment From Date"},
                          {SalCol::EmpTo, "Employment To Date"},
                          {41, "Flag O I"},
                          {95, "Flag Tax Pay/Refund"},
                          {SalCol::HiddenDecode, "Hidden Decode"},
                          {SalCol::InternalSrNo, "InternalSrNo"},
                          {SalCol::SDRecNo, "SD Record No"}});
        hideColumns(flxSal, 0, 1);
        hideColumns(flxSal, 5, 13);
        hideColumns(flxSal, SalCol::HiddenDecode, SalCol::InternalSrNo);
    };
}

} // namespace tds::salary
