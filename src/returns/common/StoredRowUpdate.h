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
    // Whether `where` can select more than one row (OneRow: it names the
    // table's key).
    enum class Selects { SeveralRows, OneRow };

    // `columns` are the columns a row's values set, in their order; `where`
    // (the program's own text) selects the row, with its own "?" marks.
    StoredRowUpdate(db::Connection& c, const QString& table, const QStringList& columns, const QString& where,
                    Selects selects = Selects::SeveralRows);

    // Brings the rows `where` selects (bound to `whereParams`) in line with
    // `values`. Returns the number of rows it selects: what an UPDATE of
    // every column would report. Once 64 rows are compared and fewer than
    // one in four of them stored as they stood, the rest are written
    // without a comparison: where `where` selects one row, by an UPDATE
    // leaving out the indexed columns that no compared row changed, on the
    // condition that they store as their values (the UPDATE of every
    // column where they do not); otherwise by the UPDATE of every column.
    // Throws DbError.
    int update(db::Params values, const db::Params& whereParams);

    // The full UPDATE of every column (for tests and the few rows that
    // differ in many ways).
    const QString& fullUpdate() const { return fullUpdate_; }

private:
    const QString& updateFor(const std::vector<bool>& differs);
    int writeUncompared(const db::Params& p);

    db::Connection& c_;
    QString table_;
    QStringList columns_;
    QString where_;
    Selects selects_;
    // Per column: the test that it stores as its value ("?i" its mark).
    QStringList tests_;
    QString compare_;
    QString fullUpdate_;
    // The UPDATE texts by the columns they set; kept so that the connection
    // finds its prepared statement by the text's storage.
    std::map<std::vector<bool>, QString> updates_;
    // Rows compared, and those of them that stored as they stood: where
    // fewer than one in four did, the rest are written whole (see update).
    int compared_ = 0, unchanged_ = 0;
    // The columns that differed in any compared row, and the UPDATE of
    // every column but the indexed ones among the others, on the condition
    // that those store as they stand (empty until the compared rows are
    // judged; empty too where it would set every column). Rows written by
    // it, and those whose condition failed: where more than one in four
    // fail, the rest get the UPDATE of every column at once.
    std::vector<bool> everDiffered_;
    QString conditional_;
    bool conditionalBuilt_ = false;
    int conditionalTried_ = 0, conditionalFailed_ = 0;
};

} // namespace tds::returns
