#include "certgen/AnnualDeposits.h"

#include "platform/db/connection.h"
#include "platform/db/dbutil.h"

namespace tds::certgen {

using tds::db::Value;

int SeedAnnualDeposits(tds::db::Connection& db, const DepositSeeding& s) {
    tds::db::Transaction t(db);
    // The numbers go on from the table's largest, one per row written.
    long long srno = tds::db::getNextNo(db, QStringLiteral("SRNO"), QStringLiteral("F16_GRD1_ANNUAL")).toLongLong();
    const QString insert = QStringLiteral(
        "INSERT INTO F16_GRD1_ANNUAL (SRNO, PREV_YEAR, DRCODE, DECODE, M_AMOUNT, M_DATE, BBC, SChg, EdCess, TotTaxDepo, "
        "ChqNo, ChalNo, Fquarter, RecNo24G, DDOSeqNo) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    int written = 0;
    int done = 0;
    const int all = int(s.deCodes.size());
    for (const long long deCode : s.deCodes) {
        const bool has = deCode == 0 ||
                         !db.scalar(QStringLiteral("SELECT 1 FROM F16_GRD1_ANNUAL WHERE DRCODE = ? AND PREV_YEAR = ? AND "
                                                   "DECODE = ? LIMIT 1"),
                                    {Value(s.drCode), Value(s.year), Value(deCode)})
                              .isNull();
        if (!has) {
            for (const StatementDeposit& d : StatementDeposits(db, s.drCode, s.year, deCode)) {
                // The row's columns count a NULL amount 0.
                auto zero = [](const std::optional<Decimal>& a) { return Value(a.value_or(Decimal())); };
                db.execute(insert, {Value(srno), Value(s.year), Value(s.drCode), Value(deCode), zero(d.tax), Value(d.date),
                                    Value(d.bsrCode), zero(d.surcharge), zero(d.cess), zero(d.total), Value(d.chqNo),
                                    Value(d.chalNo), Value(d.quarter), Value(d.recNo24G), Value(d.ddoSeqNo)});
                ++srno;
                ++written;
            }
        }
        ++done;
        if (s.progress) s.progress(done, all);
    }
    t.commit();
    return written;
}

} // namespace tds::certgen
