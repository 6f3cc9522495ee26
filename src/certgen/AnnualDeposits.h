#pragma once
// The tax-deposit rows of the annual Form 16 (F16_GRD1_ANNUAL) that the
// generator's print makes sure of: an employee with none gets one row per
// salary deduction of the year with income tax, completed from its
// challan; an employee with rows keeps them, whoever wrote them.
#include <functional>
#include <optional>
#include <vector>
#include <QString>

#include "platform/core/decimal.h"

namespace tds::db { class Connection; }

namespace tds::certgen {

// One deduction of the year with tax, surcharge or cess, completed from its
// 24Q challan: what a tax-deposit row holds. The amounts are as stored
// (nullopt for NULL): the total is what was deposited, not their sum.
struct StatementDeposit {
    std::optional<Decimal> tax, surcharge, cess, total;
    QString date;       // as stored (ISO)
    QString bsrCode, chqNo, chalNo, recNo24G, ddoSeqNo;
    long long quarter = 0;
};
// The employee's deductions of the year with tax, surcharge or cess, in
// their order (a deduction whose three amounts are 0 or NULL gives no row).
std::vector<StatementDeposit> StatementDeposits(tds::db::Connection& db, int drCode, const QString& year,
                                                long long deCode);

struct DepositSeeding {
    int drCode = 0;
    QString year;                      // year end, four digits
    std::vector<long long> deCodes;    // 0 is passed over
    // Told after each employee: employees done, employees in all.
    std::function<void(int, int)> progress;
};

// One transaction: a failure throws and leaves no row of the run. Returns
// the rows written.
int SeedAnnualDeposits(tds::db::Connection& db, const DepositSeeding& seeding);

} // namespace tds::certgen
