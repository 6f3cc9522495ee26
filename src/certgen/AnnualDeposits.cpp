#include "certgen/AnnualDeposits.h"

#include "platform/db/connection.h"
#include "platform/db/dbutil.h"

namespace tds::certgen {

using tds::db::Value;

std::vector<StatementDeposit> StatementDeposits(tds::db::Connection& db, int drCode, const QString& year,
                                                long long deCode) {
    std::vector<StatementDeposit> out;
    tds::db::Recordset r = db.query(
        QStringLiteral("SELECT * FROM [24_DEDUCTEE_TRANS] WHERE DrCode = ? AND Prev_Year = ? AND DeCode = ? ORDER BY SRNO"),
        {Value(drCode), Value(year), Value(deCode)});
    for (; !r.eof(); r.moveNext()) {
        auto amount = [&r](const char* column) -> std::optional<Decimal> {
            const Value& v = r.field(QLatin1String(column));
            if (v.isNull()) return std::nullopt;
            return v.toDecimal();
        };
        StatementDeposit d;
        d.tax = amount("TDSITax");
        d.surcharge = amount("TDSSChg");
        d.cess = amount("EducationCess");
        d.total = amount("TotTaxDep");
        // A deposit of surcharge or cess alone is a deposit all the same.
        auto paid = [](const std::optional<Decimal>& a) { return a && !a->isZero(); };
        if (!paid(d.tax) && !paid(d.surcharge) && !paid(d.cess)) continue;
        d.date = r.text(QStringLiteral("DtDeposit"));
        d.bsrCode = r.text(QStringLiteral("BSRCode"));
        d.chalNo = r.text(QStringLiteral("ChNo"));
        const Value fq = r.field(QStringLiteral("FQuarter"));
        const Value chSrNo = r.field(QStringLiteral("ChSrNo"));
        d.quarter = fq.toInt64();
        if (!fq.isNull() && !chSrNo.isNull()) {
            const tds::db::Recordset ch = db.query(
                QStringLiteral("SELECT ChqNo, RecNo24G, DDOSeqNo FROM CHALLAN_TRANS WHERE DrCode = ? AND Prev_Year = ? "
                               "AND FQuarter = ? AND ChSrNo = ? AND FMNo = '24' LIMIT 1"),
                {Value(drCode), Value(year), fq, chSrNo});
            if (!ch.eof()) {
                d.chqNo = ch.text(QStringLiteral("ChqNo"));
                d.recNo24G = ch.text(QStringLiteral("RecNo24G"));
                d.ddoSeqNo = ch.text(QStringLiteral("DDOSeqNo"));
            }
        }
        out.push_back(d);
    }
    return out;
}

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
