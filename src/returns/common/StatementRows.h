#pragma once
// The words the statement windows use for the rows a statement holds, when
// they ask before an import adds to them or replaces them: one wording for
// the workbook imports and the statement-file import.
#include <QString>

namespace tds::db { class Connection; }

namespace tds::returns {

// A statement as a question names it.
struct StatementName {
    QString deductorName;
    QString form;      // "24Q", "26Q", "27Q", "27EQ"
    QString quarter;   // "1st Quarter" .. "4th Quarter"
    int yearEnd = 0;   // the year's end: 2024 for 2023-24
};

// "1st Quarter" .. "4th Quarter"; "Unknown" for any other number.
QString quarterCaption(int quarterNo);
// "2023-24" for the year ending in 2024.
QString financialYearText(int yearEnd);
// "26Q", "27Q", "27EQ" and "24Q" for the editors' form tags "26", "27", "27E", "24".
QString formLabel(const QString& tag);

// The statement of a deductor (its name from DEDUCTOR_MASTER), form tag,
// quarter and year end.
StatementName statementName(tds::db::Connection& c, long long drCode, const QString& formTag, int quarterNo,
                            int yearEnd);

// "ACME TRADERS already holds the 26Q statement of the 1st Quarter of 2023-24".
QString holdsStatementText(const StatementName& s);
// "1 challan row", "200 deduction rows".
QString rowsText(long long n, const QString& called);

// The question an import asks before it adds `added` rows to the `held`
// rows of the statement.
QString addRowsQuestion(const StatementName& s, const QString& called, long long held, long long added);

} // namespace tds::returns

namespace tds::db { class Recordset; }

namespace tds::returns {

// The DEDUCTOR_TRANS row a new statement of the deductor starts from: its
// latest statement of `formTag` before quarter `quarterNo` of the year
// ending `yearEnd` (quarter 5 takes the year's last) that names a
// responsible person, else its latest one before; none when there is none.
// A quarter left unfiled or stored without the person is passed over, so
// the person and the change-of-address answers carry on to the next
// quarter for the user to change.
tds::db::Recordset lastStatementBefore(tds::db::Connection& c, long long drCode, const QString& formTag, int quarterNo,
                                       const QString& yearEnd);

} // namespace tds::returns
