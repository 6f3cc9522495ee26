#pragma once
// What a salary certificate states of an employee besides the worksheet's
// own lines: the deductions of the year with their deposits, and the
// worksheet entry of an employee's salary row (the certificate's lines from
// the one Part B computation, the tax deducted over the year, the
// tax-deposited rows). The 24Q editor's and the 24Q correction's Form 16
// take their employees so; the certificate generator's deposit rows come
// from the same reader.
#include <array>
#include <optional>
#include <vector>
#include <QString>
#include <QStringList>

#include "certificates/Form16Worksheet.h"
#include "platform/core/decimal.h"
#include "returns/salary/SalaryDetailsData.h"

namespace tds::db { class Connection; }

namespace tds::certificates {

// One deduction of the year with tax, surcharge or cess, completed from its
// 24Q challan: what a tax-deposit row holds. The amounts are as stored
// (nullopt for NULL): the total is what was deposited, not their sum.
struct StatementDeposit {
    std::optional<Decimal> tax, surcharge, cess, total;
    QString date;       // as stored (ISO)
    QString bsrCode, chqNo, chalNo, recNo24G, ddoSeqNo;
    long long quarter = 0;
};

// Where the deductions of a quarter under correction are read.
struct CorrectedQuarter {
    int quarter = 0;
};

// The employee's deductions of the year with tax, surcharge or cess, in
// their order (a deduction whose three amounts are 0 or NULL gives no row).
// With `corrected`, that quarter's rows are the correction's
// (24_Deductee_Trans_CORR, rows marked for deletion left out) where the
// correction has rows of the quarter, the filed ones otherwise.
std::vector<StatementDeposit> StatementDeposits(tds::db::Connection& db, int drCode, const QString& year,
                                                long long deCode, std::optional<CorrectedQuarter> corrected = {});

// The amount paid or credited to the employee in each quarter (1 to 4), over
// the same deduction rows.
std::array<Decimal, 4> AmountsPaid(tds::db::Connection& db, int drCode, const QString& year, long long deCode,
                                   std::optional<CorrectedQuarter> corrected = {});

// The deposits as rows of the quarterly worksheet's tax-deposited grid
// (form16::quarterlyDeposits: tax, surcharge, cess, total, cheque, bank
// (BSR code), date dd/mm/yyyy, challan number).
std::vector<QStringList> QuarterlyDepositRows(const std::vector<StatementDeposit>& deposits);

// The worksheet entry of an employee's salary row (SD:: columns) in the
// quarterly worksheet: every line of the certificate (quarterlyCells of
// the row's SalaryPartB), the surcharge and cess of its tax, the tax,
// surcharge and cess deducted over all its deductions of the year, and the
// rows those were deposited with; all of it worked out by the entry's
// `complete` when the employee is chosen (the connection must outlive the
// entry). `chSrNo` is the challan serial of its first deduction row (""
// for none: the entry is then listed without one).
form16::EmployeeEntry SalaryRowEntry(tds::db::Connection& db, int drCode, const QString& year,
                                     const tds::salary::SalaryRow& row, const QString& chSrNo,
                                     std::optional<CorrectedQuarter> corrected = {});

} // namespace tds::certificates
