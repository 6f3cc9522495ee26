#pragma once
// Deduction rows in order whose cells repeat or differ from the row
// before's by a little (paise, one character, NULL), stored in a 24Q
// correction's table or the filed one, and what each row's cells show:
// a load that makes a cell again only where the stored value differs must
// still show each row's own values.
#include <gtest/gtest.h>
#include <iterator>
#include <vector>
#include <QString>
#include <QStringList>
#include "platform/db/connection.h"

namespace revised_test::alike_rows {

struct Case {
    const char *amount, *tds, *monthDay, *serial;   // as stored (SQL literals; monthDay "07-01", or NULL)
    const char *amountCell, *tdsCell, *serialCell;  // as shown
};
inline const Case kCases[] = {
    {"100.25", "10.25", "07-01", "'E1'", "100.25", "10.25", "E1"},
    {"100.75", "10.75", "07-01", "'E2'", "100.75", "10.75", "E2"},
    {"100.75", "10.75", "07-02", "'E2'", "100.75", "10.75", "E2"},
    {"NULL", "NULL", nullptr, "NULL", "", "", ""},
    {"100", "10", "07-02", "'E12'", "100.00", "10.00", "E12"},
    {"-100.75", "-10.75", "07-02", "'E1'", "-100.75", "-10.75", "E1"},
    {"0", "0", "07-02", "'E12'", "0.00", "0.00", "E12"},
};

// The cases as rows of deductee 501 of deductor 70000, quarter 2 of the
// year (its dates in that calendar year), serials and row numbers 1 up.
inline void store(tds::db::Connection& db, const QString& table, const QString& year, const QString& calendarYear) {
    int n = 0;
    for (const Case& k : kCases) {
        ++n;
        const QString date = k.monthDay ? QStringLiteral("'%1-%2'").arg(calendarYear, QString::fromLatin1(k.monthDay))
                                        : QStringLiteral("NULL");
        db.execute(QStringLiteral("INSERT INTO %1 (SRNO, DeCode, DrCode, Prev_Year, FQUARTER, ChSrNo, RowNo, "
                                  "AmtPayCredit, TDSITax, DtPayCredit, EmpSrNo) VALUES (%2, 501, 70000, '%3', 2, 1, %2, "
                                  "%4, %5, %6, %7)")
                       .arg(table)
                       .arg(n)
                       .arg(year, QString::fromLatin1(k.amount), QString::fromLatin1(k.tds), date,
                            QString::fromLatin1(k.serial)));
    }
}

// Where a layout shows the cells the cases look at.
struct Columns {
    int amount, tds, date, serial, srNo, lastTotDed;
};

// Each row read shows its case's cells; read from the correction it has
// its serial number, seeded from the filed rows its total deducted before
// (nil as 0.00).
inline void expectShown(const std::vector<QStringList>& rows, bool corr, const Columns& c,
                        const QString& calendarYear) {
    ASSERT_EQ(rows.size(), std::size(kCases));
    for (size_t i = 0; i < std::size(kCases); ++i) {
        SCOPED_TRACE(i);
        const Case& k = kCases[i];
        const QStringList& r = rows[i];
        const QString date = k.monthDay ? QStringLiteral("%1/%2/%3")
                                              .arg(QString::fromLatin1(k.monthDay).mid(3, 2),
                                                   QString::fromLatin1(k.monthDay).left(2), calendarYear)
                                        : QString();
        EXPECT_EQ(r[c.amount], QString::fromLatin1(k.amountCell));
        EXPECT_EQ(r[c.tds], QString::fromLatin1(k.tdsCell));
        EXPECT_EQ(r[c.date], date);
        EXPECT_EQ(r[c.serial], QString::fromLatin1(k.serialCell));
        EXPECT_EQ(r[c.srNo], corr ? QString::number(i + 1) : QString());
        if (!corr) EXPECT_EQ(r[c.lastTotDed], *k.tdsCell ? QString::fromLatin1(k.tdsCell) : QStringLiteral("0.00"));
    }
}

} // namespace revised_test::alike_rows
