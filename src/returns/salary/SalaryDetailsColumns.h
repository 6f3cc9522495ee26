#pragma once
// The column model of the salary details grid (Annexure II of the last
// quarter's salary statement): 130 columns addressed by 0-based index, row 0
// holding the headings, one employee per data row. Every procedure of the
// salary page, its save and the statement file writer address a cell only
// through these constants.
//
// A shown column carries a serial (1 to 102, the last line of its heading,
// used in the formulas of other headings) and mostly a statutory field
// number; comments give both as "serial (field)".
#include <QString>
#include <QStringList>

namespace tds::salary::SD {

inline constexpr int Count = 130;

inline constexpr int ChallanSrNo = 0;        // "313" hidden
inline constexpr int EmpSrNo = 1;            // "314" hidden: EmpSrNo
inline constexpr int Name = 2;               // 1 (332)
inline constexpr int Regime = 3;             // 2 (332(B)): "Yes" old regime, "No" new regime
inline constexpr int PAN = 4;                // 3 (331)
inline constexpr int PayDate = 5;            // "317" hidden
inline constexpr int DedCess = 9;            // "321" hidden
inline constexpr int DedDate = 12;           // "324" hidden
inline constexpr int DedReason = 13;         // "326" hidden
inline constexpr int Category = 14;          // 4 (333): category text
inline constexpr int EmpFrom = 15;           // 5 (334(1))
inline constexpr int EmpTo = 16;             // 6 (334(2))
inline constexpr int Sal17_1 = 17;           // 7 (335)
inline constexpr int Perq17_2 = 18;          // 8 (336)
inline constexpr int Profit17_3 = 19;        // 9 (337)
inline constexpr int CurrEmplrSal = 20;      // 10 (338) = 7 + 8 + 9
inline constexpr int PrevEmplrSal = 21;      // 11 (339)
inline constexpr int TotalSalary = 22;       // 12 = 10 + 11
inline constexpr int Travel10_5 = 23;        // 13 (340)
inline constexpr int Gratuity10_10 = 24;     // 14 (341)
inline constexpr int Pension10_10A = 25;     // 15 (342)
inline constexpr int Leave10_10AA = 26;      // 16 (343)
inline constexpr int HRA10_13A = 27;         // 17 (344)
inline constexpr int Special10_14 = 28;      // 18 (345)
inline constexpr int Other10 = 29;           // 19 (346)
inline constexpr int Sec10Total = 30;        // 20 (347) = 13 .. 19
inline constexpr int AmtAllow = 33;          // hidden
inline constexpr int Tot = 34;               // hidden
inline constexpr int Ded16_1 = 35;           // hidden
inline constexpr int Ded16_2 = 36;           // 21 (348)
inline constexpr int Ded16_3 = 37;           // 22 (349)
inline constexpr int Ded16_ia = 38;          // 23 (350)
inline constexpr int Ded16Total = 39;        // 24 = 21 + 22 + 23
inline constexpr int IncomeSalary = 40;      // 25 (351)
inline constexpr int FlagOI = 41;            // hidden "Flag O I"
inline constexpr int IncomeOther = 42;       // 26 (352)
inline constexpr int IncomeOtherSrc = 43;    // 27 (354)
inline constexpr int GrossTotal = 44;        // 28 (355)
inline constexpr int C80Gross = 45;          // 29 (356(1))
inline constexpr int C80 = 46;               // 30 (356(2))
inline constexpr int CCC80Gross = 47;        // 31
inline constexpr int CCC80 = 48;             // 32
inline constexpr int CCD80Gross = 49;        // 33
inline constexpr int CCD80 = 50;             // 34
inline constexpr int CCH80Gross = 51;        // 35
inline constexpr int CCH80 = 52;             // 36
inline constexpr int CCH1_80Gross = 53;      // 37
inline constexpr int CCH1_80 = 54;           // 38
inline constexpr int CCE80 = 55;             // 39: sum of the 80C family
inline constexpr int C80Family = 56;         // 40: the sum limited to 150000
inline constexpr int CCD1B80Gross = 57;      // 41
inline constexpr int CCD1B80 = 58;           // 42
inline constexpr int CCD2_80Gross = 59;      // 43
inline constexpr int CCD2_80 = 60;           // 44
inline constexpr int CCF80 = 61;             // 45
inline constexpr int CCG80 = 62;             // 46
inline constexpr int D80Gross = 63;          // 47
inline constexpr int D80 = 64;               // 48
inline constexpr int E80Gross = 65;          // 49
inline constexpr int E80 = 66;               // 50
inline constexpr int G80Gross = 67;          // 51
inline constexpr int G80Qual = 68;           // 52
inline constexpr int G80 = 69;               // 53
inline constexpr int TTA80Gross = 70;        // 54
inline constexpr int TTA80Qual = 71;         // 55
inline constexpr int TTA80 = 72;             // 56
inline constexpr int GG80 = 74;              // hidden
inline constexpr int VIAGross = 75;          // 57
inline constexpr int VIAQual = 76;           // 58
inline constexpr int VIA = 77;               // 59
inline constexpr int VIATotal = 78;          // 60 (366)
inline constexpr int TaxableIncome = 79;     // 61 (367)
inline constexpr int IncomeTax = 80;         // 62 (368)
inline constexpr int Reb88 = 81;             // hidden
inline constexpr int Reb88B = 82;            // hidden
inline constexpr int Reb88C = 83;            // hidden
inline constexpr int Reb88D = 84;            // hidden
inline constexpr int TotIncPay = 85;         // hidden
inline constexpr int Surcharge = 86;         // 63 (370)
inline constexpr int Cess = 87;              // 64 (371)
inline constexpr int TaxPayable = 88;        // 65 = 62 + 63 + 64
inline constexpr int Rebate87A = 89;         // 66 (369)
inline constexpr int Relief89 = 90;          // 67 (372)
inline constexpr int NetTax = 91;            // 68 (373)
inline constexpr int TDSYear = 92;           // 69 (374)
inline constexpr int PrevEmplrTDS = 93;      // 70 (375)
inline constexpr int TotalTDS = 94;          // 71 (376) = 69 + 70 + 100
inline constexpr int FlagTaxPay = 95;        // hidden "Flag Tax Pay/Refund"
inline constexpr int Shortfall = 96;         // 72 (377) = 68 - 71
inline constexpr int HigherRate = 97;        // 73 (345(1))
inline constexpr int HiddenDecode = 98;      // hidden: the employee's DeCode
inline constexpr int InternalSrNo = 99;      // hidden: SRNO of the stored row
inline constexpr int YearTDS = 100;          // hidden: whole-year TDS looked up
inline constexpr int RentAbove1Lac = 101;    // 74 (345(2))
inline constexpr int LandlordCount = 102;    // 75 (345(3))
inline constexpr int LandlordPAN1 = 103;     // 76; PAN and name pairs to 110
inline constexpr int LandlordName4 = 110;    // 83
inline constexpr int LenderInterest = 111;   // 84 (353(1))
inline constexpr int LenderCount = 112;      // 85 (353(2))
inline constexpr int LenderPAN1 = 113;       // 86; PAN and name pairs to 120
inline constexpr int LenderName4 = 120;      // 93
inline constexpr int SAF = 121;              // 94: "Yes" / "No"
inline constexpr int SAFName = 122;          // 95
inline constexpr int SAFFrom = 123;          // 96
inline constexpr int SAFTo = 124;            // 97
inline constexpr int SAFRepaid = 125;        // 98
inline constexpr int SAFAvgRate = 126;       // 99
inline constexpr int SAFTax = 127;           // 100
inline constexpr int GrossInclSAF = 128;     // 101 = 28 + 98
inline constexpr int SDRecNo = 129;          // 102 "SD Record No"

// The heading cell of a column in a year end: its text lines, field number,
// an empty line and its serial, each line ended by a carriage return except
// the last. The regime column's lines are regimeHeading's.
QString heading(int col, int yearEnd);
// The words of the regime column of every salary grid (the statement
// editor's and the correction's) in a year end, and what its "Yes" and "No"
// mean there: from the year end 2024 the new regime of section 115BAC(1A)
// is the default and "Yes" opts out of it, for the old regime; before, "Yes"
// opted for section 115BAC, the new regime.
QStringList regimeHeading(int yearEnd);
// Width in twips (0: hidden) and cell alignment ('L', 'C' or 'R').
int width(int col);
char alignment(int col);
// The serial of a shown column ("" for a hidden one).
QString serial(int col);
// The fixed tip text of a column, lines joined by carriage returns ("" for
// none). Column 96's tip is built from the row (see the grid).
QString tipText(int col);
// The tip of a column in a year end: the regime column's says what "Yes"
// means in the year (as regimeHeading) and which regime a blank cell is
// taken as; every other tip is the fixed one.
QString tipText(int col, int yearEnd);
// That line on the blank cell ("" for a year end without the new regime).
QString blankRegimeText(int yearEnd);

// The columns whose cell offers "Yes|No".
bool isYesNoColumn(int col);

} // namespace tds::salary::SD
