#pragma once
// The update of a stored row by a grid's save, writing only the columns
// whose stored values differ from the row's.
//
// A save that sets every column rewrites the row and every index on the
// table even where the user changed one amount or nothing at all. Here the
// stored row is first compared with the values inside SQLite (each column
// `IS` its value under binary collation, with the type compared too where
// the column has no type affinity), so "the same" means exactly what storing
// the value would leave: a row that compares equal is left as it stands,
// any other gets an UPDATE of the differing columns alone (one prepared
// statement per set of columns). The table ends as an UPDATE of every
// column leaves it.
#include <map>
#include <vector>
#include <QString>
#include <QStringList>
#include "platform/db/connection.h"

namespace tds::returns {

class StoredRowUpdate {
public:
    // `columns` are the columns a row's values set, in their order; `where`
    // (the program's own text) selects the row, with its own "?" marks.
    StoredRowUpdate(db::Connection& c, const QString& table, const QStringList& columns, const QString& where);

    // Brings the rows `where` selects (bound to `whereParams`) in line with
    // `values`. Returns the number of rows it selects: what an UPDATE of
    // every column would report. Once 64 rows are compared and fewer than
    // one in four of them stored as they stood, the rest get the UPDATE of
    // every column without a comparison. Throws DbError.
    int update(const db::Params& values, const db::Params& whereParams);

    // The full UPDATE of every column (for tests and the few rows that
    // differ in many ways).
    const QString& fullUpdate() const { return fullUpdate_; }

private:
    const QString& updateFor(const std::vector<bool>& differs);

    db::Connection& c_;
    QString table_;
    QStringList columns_;
    QString where_;
    QString compare_;
    QString fullUpdate_;
    // The UPDATE texts by the columns they set; kept so that the connection
    // finds its prepared statement by the text's storage.
    std::map<std::vector<bool>, QString> updates_;
    // Rows compared, and those of them that stored as they stood: where
    // fewer than one in four did, the rest are written whole (see update).
    int compared_ = 0, unchanged_ = 0;
};

} // namespace tds::returns
