#pragma once
// The statement print of a form, deductor, year end and quarter: the report
// file, the window title and the formulas the layout takes. One routine for
// the Print tab's statement print and each statement editor's own print
// button, so that both print the same statement.
#include <QString>
#include <QStringList>

namespace tds::db { class Connection; }

namespace tds::returns {

struct StatementReport {
    QString reportFile;
    QString title;
    QStringList formulas;
};

struct StatementChoice {
    QString form;             // "24", "26", "27", "27E"
    QString yearEnd;          // four digits
    qint64 drCode = 0;
    // The quarter list's position: 0 to 3 the quarters, 4 "All", -1 none
    // (a year end up to 2005 prints the year's statement).
    int quarterIndex = -1;
    bool summary = false;     // Form 26Q's summary of a quarter
};

// The statement's sections are read through `conn`; a failure throws.
StatementReport BuildStatementReport(tds::db::Connection& conn, const StatementChoice& choice);

} // namespace tds::returns
