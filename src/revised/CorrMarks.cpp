#include "revised/CorrMarks.h"

#include "platform/db/connection.h"
#include "platform/ui/dialogs.h"
#include "revised/RevisedState.h"
#include "shell/modError.h"
#include "platform/db/datafolder.h"

namespace tds::revised {

using tds::db::Params;
using tds::db::Value;

namespace {

// The rows whose mark a written file carried.
const QString kMarked = QStringLiteral(" AND TRIM(COALESCE(Updt_Code, '')) <> ''");
const QString kDeleted = QStringLiteral(" AND UPPER(TRIM(COALESCE(Updt_Code, ''))) LIKE 'D%'");
// A kept challan's corrected values as filed.
const QString kChallanAsFiled = QStringLiteral("LastTotTaxDep = TotDeposit, LastBSRCode = BBC, "
                                               "LastDateTaxDepo = DTTRANS, LastTrChNo = CHNO, "
                                               "LastRecNo24G = RecNo24G, LastDDOSeqNo = DDOSeqNo");

} // namespace

void NoteCorrectionFileWritten(tds::db::Connection& c, const corrwin::CorrRowsKey& key, const QDate& day) {
    Params p{Value(day.toString(Qt::ISODate))};
    const QString where = corrwin::CorrRowsWhere(key, p);
    c.execute(QStringLiteral("UPDATE DEDUCTOR_TRANS_CORR SET CorrFileDate = ?") + where, p);
}

CorrMarkSet NonSalaryCorrMarks(const corrwin::CorrRowsKey& key) {
    return {key,
            {{QStringLiteral("CHALLAN_TRANS_CORR"), key, kChallanAsFiled},
             {QStringLiteral("Deductee_Trans_CORR"), key,
              QStringLiteral("LastPAN = Pan, LastDeRefNo = DeRefNo, "
                             "LasttotDed = COALESCE(AmtDed, 0) + COALESCE(DEDSCHG, 0) + COALESCE(DEDCESS, 0), "
                             "LasttotDep = DEDTOTTAXDEPO, LastAmtDed = AmtDed, LastDedSChg = DEDSCHG, "
                             "LastDedCess = DEDCESS")}}};
}

CorrMarkSet Salary24CorrMarks(int drCode, const QString& prevYear, const QString& formTag, int fQuarter) {
    const corrwin::CorrRowsKey byForm{drCode, prevYear, formTag, std::nullopt, fQuarter};
    const corrwin::CorrRowsKey byQuarter{drCode, prevYear, std::nullopt, std::nullopt, fQuarter};
    return {byForm,
            {{QStringLiteral("CHALLAN_TRANS_CORR"), byForm, kChallanAsFiled},
             {QStringLiteral("[24_Deductee_Trans_CORR]"), byQuarter,
              QStringLiteral("LastPAN = PAN, LastDeRefNo = DeRefNo, "
                             "LasttotDed = COALESCE(TDSITax, 0) + COALESCE(TDSSChg, 0) + COALESCE(EducationCess, 0), "
                             "LasttotDep = TotTaxDep, LastTDSITax = TDSITax, LastTDSSChg = TDSSChg, "
                             "LastEducationCess = EducationCess")},
             {QStringLiteral("[24_Salary_Trans_CORR]"), byQuarter, QStringLiteral("LastPAN = PAN, LastGrInc = GrInc")}}};
}

std::optional<QDate> WrittenMarksPending(tds::db::Connection& c, const CorrMarkSet& marks) {
    Params p;
    const QString where = corrwin::CorrRowsWhere(marks.header, p);
    const QString day =
        c.scalar(QStringLiteral("SELECT MAX(CorrFileDate) FROM DEDUCTOR_TRANS_CORR") + where, p).toText();
    if (day.isEmpty()) return std::nullopt;
    int marked = 0;
    for (const CorrMarkedRows& t : marks.rows) {
        Params q;
        const QString rows = corrwin::CorrRowsWhere(t.key, q);
        marked += c.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + t.table + rows + kMarked, q).toInt();
    }
    if (marked == 0) return std::nullopt;
    return QDate::fromString(day.left(10), Qt::ISODate);
}

void TakeInWrittenMarks(tds::db::Connection& c, const CorrMarkSet& marks) {
    const tds::db::JobMark jobMark(QStringLiteral("correction save"));
    tds::db::Transaction t(c);
    for (const CorrMarkedRows& rows : marks.rows) {
        Params p;
        const QString where = corrwin::CorrRowsWhere(rows.key, p);
        c.execute(QStringLiteral("DELETE FROM ") + rows.table + where + kDeleted, p);
        c.execute(QStringLiteral("UPDATE ") + rows.table + QStringLiteral(" SET Updt_Code = '', ") + rows.asFiled +
                      where + kMarked,
                  p);
    }
    Params p;
    const QString where = corrwin::CorrRowsWhere(marks.header, p);
    c.execute(QStringLiteral("UPDATE DEDUCTOR_TRANS_CORR SET CorrFileDate = NULL") + where, p);
    t.commit();
}

bool OfferToTakeInWrittenMarks(const CorrMarkSet& marks, const QString& caption, QWidget* parent,
                               const QString& place) {
    using namespace tds::ui;
    try {
        const std::optional<QDate> written = WrittenMarksPending(Connection(), marks);
        if (!written) return true;
        const QString question =
            QStringLiteral("A correction file of this quarter was written on %1, and its rows still carry the "
                           "Add, Update and Delete marks of that file. A further correction must carry only its "
                           "own changes.\n\nTake that correction in now? Rows marked Delete are removed, the "
                           "others lose their marks and their corrected values become the values as filed. "
                           "Answer No to write that correction again.")
                .arg(written->toString(QStringLiteral("dd/MM/yyyy")));
        if (msgBox(question, MsgButtons::YesNo, MsgIcon::Question, caption, parent) != MsgResult::Yes) return true;
        TakeInWrittenMarks(Connection(), marks);
        return true;
    } catch (const std::exception& e) {
        modError::LogError(modError::ErrorText(e), place);
        return false;
    }
}

} // namespace tds::revised
