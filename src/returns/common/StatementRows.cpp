#include "returns/common/StatementRows.h"

#include "platform/db/connection.h"

namespace tds::returns {

QString quarterCaption(int quarterNo) {
    static const char* names[] = {"Unknown", "1st Quarter", "2nd Quarter", "3rd Quarter", "4th Quarter"};
    return QString::fromLatin1(names[quarterNo >= 0 && quarterNo <= 4 ? quarterNo : 0]);
}

QString financialYearText(int yearEnd) {
    return QStringLiteral("%1-%2").arg(yearEnd - 1).arg(yearEnd % 100, 2, 10, QChar(u'0'));
}

QString formLabel(const QString& tag) {
    const QString t = tag.trimmed().toUpper();
    if (t == QLatin1String("27E")) return QStringLiteral("27EQ");
    return t.endsWith(u'Q') ? t : t + QLatin1Char('Q');
}

StatementName statementName(tds::db::Connection& c, long long drCode, const QString& formTag, int quarterNo,
                            int yearEnd) {
    StatementName s;
    s.deductorName = c.scalar(QStringLiteral("SELECT DNAME FROM DEDUCTOR_MASTER WHERE DRCODE = ?"), {drCode})
                         .toText()
                         .trimmed();
    s.form = formLabel(formTag);
    s.quarter = quarterCaption(quarterNo);
    s.yearEnd = yearEnd;
    return s;
}

QString holdsStatementText(const StatementName& s) {
    return QStringLiteral("%1 already holds the %2 statement of the %3 of %4")
        .arg(s.deductorName, s.form, s.quarter, financialYearText(s.yearEnd));
}

QString rowsText(long long n, const QString& called) {
    return QStringLiteral("%1 %2 row%3").arg(n).arg(called, QLatin1String(n == 1 ? "" : "s"));
}

QString addRowsQuestion(const StatementName& s, const QString& called, long long held, long long added) {
    return QStringLiteral("%1: %2.\r\nImporting this workbook adds its %3 to them, so that the statement holds %4.\r\n\r\n"
                          "Do you want to add them?")
        .arg(holdsStatementText(s), rowsText(held, called), rowsText(added, called), rowsText(held + added, called));
}

} // namespace tds::returns

namespace tds::returns {

tds::db::Recordset lastStatementBefore(tds::db::Connection& c, long long drCode, const QString& formTag, int quarterNo,
                                       const QString& yearEnd) {
    return c.query(QStringLiteral("SELECT * FROM DEDUCTOR_TRANS WHERE DRCODE = ? AND FMNO = ? AND "
                                  "(PREV_YEAR < ? OR (PREV_YEAR = ? AND FQUARTER < ?)) "
                                  "ORDER BY TRIM(COALESCE(PerName, '')) <> '' DESC, PREV_YEAR DESC, FQUARTER DESC, "
                                  "SRNO DESC LIMIT 1"),
                   {tds::db::Value(qint64(drCode)), tds::db::Value(formTag), tds::db::Value(yearEnd), tds::db::Value(yearEnd),
                    tds::db::Value(qint64(quarterNo))});
}

} // namespace tds::returns
