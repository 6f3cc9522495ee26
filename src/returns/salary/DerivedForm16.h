#pragma once
// The Form 16 row an employee's salary figures derive, kept in step by the
// saves of the salary rows (the quarterly FORM_16 rows of the older deduction
// grid, the correction's FORM_16_CORR rows of the salary annexure): one row
// per key, created with the certificate's fixed texts and the figures, or
// only its figures refreshed, so that what the Form 16 worksheet stored in
// the row's other columns stays. The table, its key, its columns and its
// rebate rows are the caller's; everything runs inside the caller's
// transaction.
#include <memory>
#include <optional>
#include <vector>
#include <QString>
#include "platform/db/connection.h"

namespace tds::salary {

struct DerivedForm16Column {
    QString column;
    db::Value value;
};

struct DerivedForm16Row {
    QString table;                               // e.g. "FORM_16_CORR"
    // The columns that find the row, compared as given (a column named with
    // `trimmed` is compared with its blanks removed); written on insert.
    struct Key {
        QString column;
        db::Value value;
        bool trimmed = false;
    };
    std::vector<Key> key;
    std::vector<DerivedForm16Column> insertOnly;   // fixed texts of a new row
    std::vector<DerivedForm16Column> onInsert;     // figures of a new row
    std::vector<DerivedForm16Column> onUpdate;     // figures written into a found row
    // A row that is not found is created only when this is true (an
    // employee code is known).
    bool mayInsert = true;
    // When given, the row's rebate rows (SRNO, RNO, DESCR, AMT) are replaced
    // by these, numbered from 1.
    QString rebateTable;
    std::optional<std::vector<DerivedForm16Column>> rebates;   // description, amount
};

enum class DerivedForm16Result { Inserted, Updated, Skipped };

// Looks the row up by its key (the first by SRNO when there are several),
// updates its figures or inserts it under the table's next SRNO; the SRNO
// in `srNo` (0 when skipped). Throws db::DbError.
DerivedForm16Result WriteDerivedForm16(db::Connection& c, const DerivedForm16Row& row, long long* srNo = nullptr);

// The same for the many rows of one save, inside its transaction: the
// statements made once for rows of one shape, the table's next SRNO read
// once and counted on (nothing else inserts into the table meanwhile), and
// a found row's figures written only where they differ from its stored
// ones (returns/common/StoredRowUpdate; `onlyDiffering` false writes them
// all, for a save of a row or two).
class DerivedForm16Writer {
public:
    explicit DerivedForm16Writer(db::Connection& c, bool onlyDiffering = true);
    ~DerivedForm16Writer();
    DerivedForm16Writer(const DerivedForm16Writer&) = delete;
    DerivedForm16Writer& operator=(const DerivedForm16Writer&) = delete;
    DerivedForm16Result write(const DerivedForm16Row& row, long long* srNo = nullptr);

private:
    struct Kept;
    db::Connection& c_;
    std::unique_ptr<Kept> kept_;
};

// Deletes the rows of the key and, when a rebate table is named, their
// rebate rows. Throws db::DbError.
void DeleteDerivedForm16(db::Connection& c, const QString& table, const std::vector<DerivedForm16Row::Key>& key,
                         const QString& rebateTable = {});

} // namespace tds::salary
