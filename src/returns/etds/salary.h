#pragma once
// The records of the salary statement (24Q) that the other forms do not
// have: its deductee record (DD, taken from the employee deduction grid
// rather than the deductee master), and, in the last quarter, one salary
// detail record (SD) per employee followed by the employee's deduction
// sub-records (S16, C6A).
//
// An SD record carries the number of S16 and C6A records that follow it;
// both counts are taken from the sub-records themselves (buildSalarySubRecords),
// so they cannot disagree with what is written. The header, challan and
// value-form rules are the shared ones (headers.h, challan.h, forms.h).
#include <array>
#include <vector>
#include <QString>
#include "returns/etds/deductee.h"
#include "returns/etds/record.h"

namespace tds::etds {

inline constexpr int kSalaryDeducteeFields = 54;
inline constexpr int kSalaryDetailFields = 88;
inline constexpr int kSection16Fields = 8;
inline constexpr int kChapterVIAFields = 10;
inline constexpr int kChapterVIA80CCEFields = 8;

// ---- DD of the 24Q: an employee deduction grid row, as text.
struct SalaryDeducteeCells {
    QString ddRecNo, refNo, pan, name;
    QString tds, surcharge, cess, totalDeducted, totalDeposited, amountPaid;   // (field 17 is the sum of the three, not totalDeducted)
    QString paymentDate, deductionDate, remarks, sectionCode, certNo197;
};

// The challan the deduction was paid through.
struct SalaryDeducteeContext {
    QString batchNumber = QStringLiteral("1");
    int yearEnd = 0;
    QString challanSerial;        // the challan row's "Sr. No." (written as a number)
    QString challanDepositDate;   // its "Date on which Tax Deposited"
};

// 54 fields: 4 challan serial, 5 DD record number, 6 "O", 7 reference
// number, 10 PAN, 13 name, 14-17 and 19 the tax amounts with paise, 22 the
// amount paid, 23-25 the payment, deduction and deposit dates, 30 remarks;
// from the year end 2014 33 the section code and 34 the lower-deduction
// certificate.
Record buildSalaryDeducteeRecord(const SalaryDeducteeCells& c, const SalaryDeducteeContext& ctx);

// ---- DD of a 24Q correction batch (C3): a deduction row with its mode and
// the values as filed.
struct SalaryCorrectionCells {
    SalaryDeducteeCells cells;   // refNo: "Employee Reference Number"
    QString mode;                // "Add", "Update", "Delete"
    QString panRefNo, lastPan, lastPanRefNo, lastTotalDeducted, lastTotalDeposited;
};
// 54 fields. A deductee batch (C3): 6 the mode letter; an added row ("A")
// carries no filed values (9, 11, 18, 20), a deleted one ("D") no reference
// number, name, payment, dates (7, 13, 22-25) or section and certificate
// (33, 34); 17 is the sum of 14-16 as written, not the grid's total.
// A PAN update (C5): only the row's numbers (4, 5), its new PAN (10) and
// the filed totals (18, 20). A row of an added challan (C9): as an added
// row of C3 with mode "O".
Record buildSalaryCorrectionDeducteeRecord(const SalaryCorrectionCells& c, const SalaryDeducteeContext& ctx,
                                           CorrectionDeducteeKind kind = CorrectionDeducteeKind::DeducteeDetails);

// ---- SD and its sub-records: a salary details grid row, as text.
struct SalaryCells {
    QString sdRecNo, name, pan, regime;       // regime: "Yes" old, "No" new
    QString employedFrom, employedTo;
    QString salary17_1, perquisites17_2, profits17_3;
    QString currentEmployerTaxable, previousEmployerTaxable, totalSalary;
    QString travel10_5, gratuity10_10, pension10_10A, leave10_10AA, hra10_13A, special10_14, other10, total10;
    QString section16Total, incomeSalaries, incomeOtherHeads, incomeOtherSources, grossTotal;
    // Section 16 deductions 16(ii), 16(iii), 16(ia).
    QString ded16_ii, ded16_iii, ded16_ia;
    // Chapter VI-A: gross and deductible amounts per section.
    QString c80Gross, c80, ccc80Gross, ccc80, ccd1Gross, ccd1, cch80Gross, cch80, cch1Gross, cch1;
    QString cce80;          // the sum of the five deductible amounts above
    QString aggregate80C;   // that sum limited to 150000
    QString ccd1bGross, ccd1b, ccd2Gross, ccd2, ccf80, ccg80, d80Gross, d80, e80Gross, e80;
    QString g80Gross, g80Qualifying, g80, tta80Gross, tta80Qualifying, tta80;
    QString otherVIAGross, otherVIAQualifying, otherVIA;
    QString totalVIA, taxableIncome, incomeTax, surcharge, cess, rebate87A, relief89, netTax;
    QString tdsFourQuarters, previousEmployerTds, totalTds, shortfall;
    QString higherRate, rentAboveLakh, landlordCount;
    std::array<QString, 8> landlords;   // PAN 1, name 1, ... PAN 4, name 4
    QString lenderInterest, lenderCount;
    std::array<QString, 8> lenders;
    QString superannuation, fundName, fundFrom, fundTo, fundRepaid, fundAverageRate, fundTax, grossWithRepayment;
    // The gross total income as filed (a correction's deleted row and PAN
    // update name the filed row by it).
    QString lastGrossTotal;
};

// The employee category of the SD record from the deductee master's
// Ded_Category: W, S or G (masters/DeducteeCategories.h).
QString employeeCategoryLetter(const QString& storedCategory);

// The forms of the superannuation fund's fields of the SD record (59 "Y").
// The validation utility wants dates as ddmmyyyy and amounts with paise;
// the average rate (64) is a plain number either way.
struct SuperannuationForms {
    bool datesWithoutSlashes = true;   // 61, 62: "01/04/2010" -> 01042010
    bool amountsWithPaise = true;      // 63, 65, 66: "#0.00" (else the plain number)
};

// What an SD record reports: an employee's salary details (a regular
// statement, or a row a correction adds: mode "A"), a row a correction
// deletes (mode "D": only the record number, the gross total income and
// the filed one, fields 4, 5, 19, 20), or a PAN update (fields 4, 7, 20).
enum class SalaryDetailKind { Added, Deleted, PanUpdate };

struct SalaryContext {
    QString batchNumber = QStringLiteral("1");
    int yearEnd = 0;
    QString category;   // employeeCategoryLetter of the employee's master row
    SuperannuationForms fundForms;
    SalaryDetailKind kind = SalaryDetailKind::Added;
    // Field 81 ("0.00") only from this year end (the correction batch
    // writes it from 2019).
    int lastFieldFromYear = 0;
};

// The employee's S16 records (16(ii), 16(iii), 16(ia), each when not 0)
// followed by the C6A records of the sections the year end knows, in the
// fixed order, with serials from 1 in each kind. Field 1 is left for the
// file writer.
std::vector<Record> buildSalarySubRecords(const SalaryCells& c, const SalaryContext& ctx);

// The SD record; `subRecords` are the ones buildSalarySubRecords gave for
// the same row, whose S16 and C6A records fields 15 and 21 count.
Record buildSalaryDetailRecord(const SalaryCells& c, const SalaryContext& ctx, const std::vector<Record>& subRecords);

} // namespace tds::etds
