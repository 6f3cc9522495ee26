#include "revised/CorrMarks.h"

#include "platform/db/connection.h"

namespace tds::revised {

using tds::db::Params;
using tds::db::Value;

namespace {

// The rows whose mark a written file carried.
const QString kMarked = QStringLiteral(" AND TRIM(COALESCE(Updt_Code, '')) <> ''");
const QString kDeleted = QStringLiteral(" AND UPPER(TRIM(COALESCE(Updt_Code, ''))) LIKE 'D%'");

} // namespace

void NoteCorrectionFileWritten(tds::db::Connection& c, const corrwin::CorrRowsKey& key, const QDate& day) {
    Params p{Value(day.toString(Qt::ISODate))};
    const QString where = corrwin::CorrRowsWhere(key, p);
    c.execute(QStringLiteral("UPDATE DEDUCTOR_TRANS_CORR SET CorrFileDate = ?") + where, p);
}

std::optional<QDate> WrittenMarksPending(tds::db::Connection& c, const corrwin::CorrRowsKey& key) {
    Params p;
    const QString where = corrwin::CorrRowsWhere(key, p);
    const QString day =
        c.scalar(QStringLiteral("SELECT MAX(CorrFileDate) FROM DEDUCTOR_TRANS_CORR") + where, p).toText();
    if (day.isEmpty()) return std::nullopt;
    int marked = 0;
    for (const char* table : {"CHALLAN_TRANS_CORR", "Deductee_Trans_CORR"})
        marked += c.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table)) + where + kMarked, p).toInt();
    if (marked == 0) return std::nullopt;
    return QDate::fromString(day.left(10), Qt::ISODate);
}

void TakeInWrittenMarks(tds::db::Connection& c, const corrwin::CorrRowsKey& key) {
    Params p;
    const QString where = corrwin::CorrRowsWhere(key, p);
    tds::db::Transaction t(c);
    c.execute(QStringLiteral("DELETE FROM Deductee_Trans_CORR") + where + kDeleted, p);
    c.execute(QStringLiteral("UPDATE Deductee_Trans_CORR SET Updt_Code = '', LastPAN = Pan, LastDeRefNo = DeRefNo, "
                             "LasttotDed = COALESCE(AmtDed, 0) + COALESCE(DEDSCHG, 0) + COALESCE(DEDCESS, 0), "
                             "LasttotDep = DEDTOTTAXDEPO, LastAmtDed = AmtDed, LastDedSChg = DEDSCHG, "
                             "LastDedCess = DEDCESS") +
                  where + kMarked,
              p);
    c.execute(QStringLiteral("UPDATE CHALLAN_TRANS_CORR SET Updt_Code = '', LastTotTaxDep = TotDeposit, "
                             "LastBSRCode = BBC, LastDateTaxDepo = DTTRANS, LastTrChNo = CHNO, "
                             "LastRecNo24G = RecNo24G, LastDDOSeqNo = DDOSeqNo") +
                  where + kMarked,
              p);
    c.execute(QStringLiteral("UPDATE DEDUCTOR_TRANS_CORR SET CorrFileDate = NULL") + where, p);
    t.commit();
}

} // namespace tds::revised
