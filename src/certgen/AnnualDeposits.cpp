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
            tds::db::Recordset r = db.query(
                QStringLiteral("SELECT * FROM [24_DEDUCTEE_TRANS] WHERE DrCode = ? AND Prev_Year = ? AND DeCode = ? ORDER BY SRNO"),
                {Value(s.drCode), Value(s.year), Value(deCode)});
            for (; !r.eof(); r.moveNext()) {
                // A NULL amount counts 0: no line, as for a row without tax.
                const Decimal tax = r.field(QStringLiteral("TDSITax")).toDecimal();
                if (tax.isZero()) continue;
                auto amount = [&r](const char* c) { return Value(r.field(QLatin1String(c)).toDecimal()); };
                auto text = [&r](const char* c) { return Value(r.text(QLatin1String(c))); };
                const Value fq = r.field(QStringLiteral("FQuarter"));
                const Value chSrNo = r.field(QStringLiteral("ChSrNo"));
                QString chqNo, recNo24G, ddoSeqNo;
                if (!fq.isNull() && !chSrNo.isNull()) {
                    const tds::db::Recordset ch = db.query(
                        QStringLiteral("SELECT ChqNo, RecNo24G, DDOSeqNo FROM CHALLAN_TRANS WHERE DrCode = ? AND Prev_Year = ? "
                                       "AND FQuarter = ? AND ChSrNo = ? AND FMNo = '24' LIMIT 1"),
                        {Value(s.drCode), Value(s.year), fq, chSrNo});
                    if (!ch.eof()) {
                        chqNo = ch.text(QStringLiteral("ChqNo"));
                        recNo24G = ch.text(QStringLiteral("RecNo24G"));
                        ddoSeqNo = ch.text(QStringLiteral("DDOSeqNo"));
                    }
                }
                db.execute(insert, {Value(srno), text("Prev_Year"), Value(r.field(QStringLiteral("DrCode")).toInt64()),
                                    Value(r.field(QStringLiteral("DeCode")).toInt64()), Value(tax), text("DtDeposit"),
                                    text("BSRCode"), amount("TDSSChg"), amount("EducationCess"), amount("TotTaxDep"),
                                    Value(chqNo), text("ChNo"), Value(fq.toInt64()), Value(recNo24G), Value(ddoSeqNo)});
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
