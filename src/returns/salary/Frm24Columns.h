#pragma once
// Column numbers of the grids of the salary statement editor. Every
// procedure of the window, and every page that plugs into it, addresses a
// grid cell through these; the grid layouts write their captions at these
// places. Row 0 of each grid holds the captions, data rows start at row 1.
#include <optional>

#include "returns/etds/challan.h"

namespace tds::salary {

// Employee deduction grid `flx` (60 columns).
namespace DedCol {
inline constexpr int ChSrNo = 0;          // "Challan Sr.No."
inline constexpr int SecCode = 1;         // "Section  Code"
inline constexpr int Name = 2;            // "Employee Name"
inline constexpr int RefNo = 3;           // "Employee Reference Number"
inline constexpr int PAN = 4;             // "Employee PAN Number"
inline constexpr int PanRefNo = 5;        // "PAN Ref Number"
inline constexpr int DtPayCredit = 6;     // "Date of Payment / credit"
inline constexpr int AmtPaid = 7;         // "Amount Paid / Credit"
inline constexpr int TDS = 8;             // "TDS"
inline constexpr int Surcharge = 9;       // "Surcharge"
inline constexpr int Cess = 10;           // "Health and Education Cess"
inline constexpr int TotTaxDeducted = 11; // "Total Tax Deducted (TDS + Surcharge +Ed. Cess)"
inline constexpr int TotTaxDeposited = 12;// "Total Tax Deposited"
inline constexpr int DtDeduction = 13;    // "Date of Deduction"
inline constexpr int Remarks = 14;        // "Remarks"
inline constexpr int CertNo = 15;         // "Certificate No. issued by the Assessing Officer u/s 197"
inline constexpr int Category = 16;       // "330" (hidden): the employee's category text
inline constexpr int FirstField = 16;     // hidden field columns 16 to 55
inline constexpr int LastField = 55;
inline constexpr int HiddenDecode = 56;   // "Hidden Decode": the employee's DeCode
inline constexpr int InternalSrNo = 57;   // "InternalSrNo": SRNO of the stored row
inline constexpr int YearTDS = 58;        // whole-year tax of the employee
inline constexpr int DDRecNo = 59;        // "DD Record No"
inline constexpr int Count = 60;
} // namespace DedCol

// Challan grid `Flx1` (29 columns).
namespace ChlCol {
inline constexpr int SrNo = 0;            // "Sr. No."
inline constexpr int SecCode = 1;         // "Section Code"
inline constexpr int TDS = 2;             // "TDS Rs"
inline constexpr int Surcharge = 3;       // "SurCharge Rs"
inline constexpr int Cess = 4;            // "Education Cess"
inline constexpr int Interest = 5;        // "Interest"
inline constexpr int Fee = 6;             // "Fee"
inline constexpr int Others = 7;          // "Others"
inline constexpr int TotDeposit = 8;      // "Total Tax Deposit"
inline constexpr int ChqNo = 9;           // "Cheque / DD No."
inline constexpr int BSRCode = 10;        // "BSR Code"
inline constexpr int DtDeposit = 11;      // "Date on which Tax Deposited"
inline constexpr int ChallanNo = 12;      // "Challan No."
inline constexpr int BookEntry = 13;      // "TDS deposited by Book Entry"
inline constexpr int RecNo24G = 14;       // "Receipt No of  24G"
inline constexpr int DDOSeqNo = 15;       // "DDO Sequence No"
inline constexpr int MinorHead = 16;      // "Minor Head of Challan"
inline constexpr int MinorHeadCode = 17;  // "Minor Head of Challan Code"
inline constexpr int Remarks = 18;        // "Remarks"
inline constexpr int ChqDate = 19;        // "Bank Cheque Date"
inline constexpr int BankName = 20;       // "Bank Name"
inline constexpr int TaxAppl = 21;        // "Type of Tax Applicable"
inline constexpr int TDSInterest = 22;    // "TDS Interest Amount" (hidden)
inline constexpr int TDSOthers = 23;      // "TDS Others Amount" (hidden)
inline constexpr int DedTotTaxDep = 24;   // "Total Tax Deposit Amount as per Deductee Annexure"
inline constexpr int DedIncomeTax = 25;   // "TDS Income Tax"
inline constexpr int DedSurcharge = 26;   // "TDS Surcharge"
inline constexpr int DedCess = 27;        // "TDS Cess"
inline constexpr int InternalSrNo = 28;   // "Internal SerialNo" (hidden): SRNO of the stored row
inline constexpr int Count = 29;

// The challan figure a column holds; none for another column.
inline std::optional<tds::etds::ChallanPart> partOf(int col) {
    using P = tds::etds::ChallanPart;
    switch (col) {
    case TDS: return P::Tax;
    case Surcharge: return P::Surcharge;
    case Cess: return P::Cess;
    case Interest: return P::Interest;
    case Fee: return P::Fee;
    case Others: return P::Others;
    case TotDeposit: return P::Total;
    default: return std::nullopt;
    }
}
} // namespace ChlCol

// Salary details grid `flxSal` (130 columns; the full model belongs to the
// salary page, these are the ones the window itself uses).
namespace SalCol {
inline constexpr int EmpRefNo = 1;        // "314"
inline constexpr int Name = 2;            // "Name of Employee"
inline constexpr int Regime = 3;          // "332(B)": Yes old regime, No new regime
inline constexpr int PAN = 4;             // "PAN" (331)
inline constexpr int Category = 14;       // "Deductee Category" (333)
inline constexpr int EmpFrom = 15;        // "Employment From Date"
inline constexpr int EmpTo = 16;          // "Employment To Date"
inline constexpr int HiddenDecode = 98;   // "Hidden Decode"
inline constexpr int InternalSrNo = 99;   // "InternalSrNo"
inline constexpr int SDRecNo = 129;       // "SD Record No"
inline constexpr int Count = 130;
} // namespace SalCol

} // namespace tds::salary
