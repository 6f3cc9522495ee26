#pragma once
// Column numbers of the older 24Q correction window's grids: the deductee
// grid `Flx` (55 columns, the employee's annual salary figures "330" to
// "352" inside it), the challan grid `Flx1` (29 columns) and the perquisite
// grid `Flx2` (19 columns). Row 0 holds the captions; data rows start at
// row 1. The window's layouts, loads, saves, totals and the correction-file
// writers address every cell through these numbers.

namespace tds::revised::frm24q {

// Deductee grid `Flx`.
namespace Ded {
inline constexpr int Mode = 0;             // "Updation Mode for deductee (Add /Delete /Update /Pan Update)"
inline constexpr int ChSrNo = 1;           // "Challan SrNo"
inline constexpr int EmpSrNo = 2;          // "Employee Reference Number"
inline constexpr int PAN = 3;              // "Employee PAN Number"
inline constexpr int Name = 4;             // "Employee Name"
inline constexpr int DtPayCredit = 5;      // "Date of Payment / credit"
inline constexpr int AmtPaid = 6;          // "Amount Paid / Credit"
inline constexpr int TDS = 7;              // "TDS"
inline constexpr int Surcharge = 8;        // "Surcharge"
inline constexpr int Cess = 9;             // "Education Cess"
inline constexpr int TotDeducted = 10;     // "Total Tax Deducted (TDS + Surcharge +Ed. Cess)"
inline constexpr int TotDeposited = 11;    // "Total Tax Deposited"
inline constexpr int DtDeduct = 12;        // "Date of Deduction"
inline constexpr int Remark = 13;          // "Reason for Non-Deduction / Lower Deduction"
inline constexpr int EmpFrom = 14;         // "330"     DtEmpFrom
inline constexpr int EmpTo = 15;           // "330(1)"  DtEmpTo
inline constexpr int AmtSal = 16;          // "331"     AmtSal
inline constexpr int AmtHRA = 17;          // "332"     AmtHRA
inline constexpr int ValPerq = 18;         // "333"     ValPerq
inline constexpr int AmtAllow = 19;        // "334"     AmtAllow
inline constexpr int Tot = 20;             // "335"     Tot
inline constexpr int Ded16_1 = 21;         // "336(1)"  Ded16_1
inline constexpr int Ded16_2 = 22;         // "336(2)"  Ded16_2
inline constexpr int Ded16_3 = 23;         // "336(3)"  Ded16_3
inline constexpr int TotDed = 24;          // "336"     TotDed
inline constexpr int IncChg = 25;          // "337"     IncChg
inline constexpr int FlgOI = 26;           // "Flag O I" (hidden)
inline constexpr int IncHP = 27;           // "338"     IncHP
inline constexpr int GrInc = 28;           // "339"     GrInc
inline constexpr int AmtDed80G = 29;       // "340"     AmtDed80G
inline constexpr int AmtDed80GG = 30;      // "341"     AmtDed80GG
inline constexpr int AmtDedVIA = 31;       // "342"     AmtDedVIA
inline constexpr int TotAmtDed = 32;       // "343"     TotAmtDed
inline constexpr int TotTaxInc = 33;       // "344"     TotTaxInc
inline constexpr int IncTaxonTot = 34;     // "345"     IncTaxonTot
inline constexpr int IncReb88 = 35;        // "346"     IncReb88
inline constexpr int IncReb88B = 36;       // "347"     IncReb88B
inline constexpr int IncReb88C = 37;       // "348"     IncReb88C
inline constexpr int IncReb88D = 38;       // "349"     IncReb88D
inline constexpr int TotIncPay = 39;       // "350"     TotIncPay
inline constexpr int IncSChg = 40;         // "350(1)"  IncSChg
inline constexpr int IncEdCess = 41;       // "350(2)"  IncEdCess
inline constexpr int IncTotal = 42;        // "350(3)"  IncTotal
inline constexpr int IncRel89 = 43;        // "351"     IncRel89
inline constexpr int NetTax = 44;          // "352"     NetTax
inline constexpr int FlgTaxPay = 45;       // "Flag Tax Pay/Refund" (hidden)
inline constexpr int TaxPayRef = 46;       // "Net Tax Payable / Refundable"
inline constexpr int HiddenDecode = 47;    // "Hidden Decode" (hidden): the employee's DeCode
inline constexpr int InternalSrNo = 48;    // "InternalSrNo" (hidden): SRNO of the correction row
inline constexpr int LastPAN = 49;         // "Last PAN of Deductee"
inline constexpr int LastTotDed = 50;      // "Last Total Tax Deducted"
inline constexpr int LastTotDep = 51;      // "Last Total Tax Deposited"
inline constexpr int LastTDS = 52;         // "Last TDS"
inline constexpr int LastSurcharge = 53;   // "Last Surcharge"
inline constexpr int LastCess = 54;        // "Last EducationCess"
inline constexpr int FirstSalary = EmpFrom;
inline constexpr int LastSalary = NetTax;
inline constexpr int Count = 55;
} // namespace Ded

// Challan grid `Flx1`.
namespace Chl {
inline constexpr int Mode = 0;             // "Updation Mode for Challan (Add/Update)"
inline constexpr int SrNo = 1;             // "Sr. No."
inline constexpr int SecCode = 2;          // "Section Code"
inline constexpr int TDS = 3;              // "TDS Rs"
inline constexpr int Surcharge = 4;        // "SurCharge Rs"
inline constexpr int Cess = 5;             // "Education Cess"
inline constexpr int Interest = 6;         // "Interest"
inline constexpr int Others = 7;           // "Others"
inline constexpr int TotDeposit = 8;       // "Total Tax Deposit"
inline constexpr int ChqNo = 9;            // "Cheque / DD No."
inline constexpr int BSR = 10;             // "BSR Code"
inline constexpr int DtTrans = 11;         // "Date on which Tax Deposited"
inline constexpr int ChNo = 12;            // "Challan No."
inline constexpr int BookEntry = 13;       // "TDS deposited by Book Entry"
inline constexpr int DedInterest = 14;     // "TDS Interest Amount" (hidden)
inline constexpr int DedOthers = 15;       // "TDS Others Amount" (hidden)
inline constexpr int DedTotTaxDep = 16;    // "Total Tax Deposit Amount as per Deductee Annexure"
inline constexpr int DedIncomeTax = 17;    // "TDS Income Tax"
inline constexpr int DedSurcharge = 18;    // "TDS Surcharge"
inline constexpr int DedCess = 19;         // "TDS Cess"
inline constexpr int InternalSrNo = 20;    // "Internal SerialNo" (hidden): SRNO of the correction row
inline constexpr int LastTotTaxDep = 21;   // "Last Total Tax Deposited"
inline constexpr int LastBSR = 22;         // "Last Bank-Branch Code"
inline constexpr int LastDtTrans = 23;     // "Last Date of Bank Challan No / Transfer Voucher No"
inline constexpr int LastChNo = 24;        // "Last Transfer Voucher No"
inline constexpr int CorrTotTaxDep = 25;   // "Total Tax Deposit Amount as per Deductee Annexure in Correction"
inline constexpr int CorrIncomeTax = 26;   // "TDS Income Tax in Correction"
inline constexpr int CorrSurcharge = 27;   // "TDS Surcharge in Correction"
inline constexpr int CorrCess = 28;        // "TDS Cess in Correction"
inline constexpr int Count = 29;
} // namespace Chl

// Perquisite grid `Flx2`: held only while the window is open.
namespace Perq {
inline constexpr int ChSrNo = 0;           // "Challan Sr. No"
inline constexpr int EmpSrNo = 1;          // "Employee's SrNo"
inline constexpr int Name = 2;             // "Name of Employee"
inline constexpr int FirstValue = 3;       // "355"; column c is captioned c + 352
inline constexpr int LastValue = 16;       // "368"
inline constexpr int C356 = 4;
inline constexpr int C357 = 5;
inline constexpr int C358 = 6;
inline constexpr int C359 = 7;
inline constexpr int C360 = 8;
inline constexpr int C361 = 9;
inline constexpr int C362 = 10;
inline constexpr int Hidden1 = 17;         // hidden, no caption
inline constexpr int Hidden2 = 18;         // hidden, no caption
inline constexpr int Count = 19;
} // namespace Perq

// Rows of a fresh layout: the caption row and 19 empty rows.
inline constexpr int kFreshRows = 20;

} // namespace tds::revised::frm24q
