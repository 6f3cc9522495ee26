#pragma once
// The tax-deposit rows of the annual Form 16 (F16_GRD1_ANNUAL) that the
// generator's print makes sure of: an employee with none gets one row per
// salary deduction of the year with income tax, completed from its
// challan; an employee with rows keeps them, whoever wrote them.
#include <functional>
#include <optional>
#include <vector>
#include <QString>

#include "certificates/Form16Sources.h"
#include "platform/core/decimal.h"

namespace tds::db { class Connection; }

namespace tds::certgen {

// The deductions of the year and their deposits: the one reader of the
// certificates (Form16Sources.h), which the 24Q editor's Form 16 reads too.
using tds::certificates::StatementDeposit;
using tds::certificates::StatementDeposits;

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
