#pragma once
// Every table of a data file of this program, in one list, with what each
// part of the system does with it: which tables the backup takes deductor
// by deductor or leaves with the template's own rows, which every data file
// must hold before a restore or merge takes it, and which the conversion of
// an old data file carries over (in the list's order). Names as the old
// files spell them; every caller compares them without regard to case, as
// the database does.
//
// A table of the current layout missing here would be taken by no backup:
// the tests hold the list against a new data file's tables.
#include <QString>
#include <QStringList>
#include "platform/db/valuecheck.h"

namespace tds::transfer {

enum TableRole : unsigned {
    // Every data file of any layout has it: the deductor master and the
    // statement, challan and deduction tables of the regular statement.
    InEveryFile = 1u << 0,
    // Every data file of the current layout has it as well: the correction
    // statement's tables and the salary deduction tables.
    InEveryCurrentFile = 1u << 1,
    // Carried over from an old data file by the conversion.
    Converted = 1u << 2,
    // Taken by the backup's first passes, by deductor or group (groups,
    // deductors, deductees, Form 12BA), not with the other tables.
    BackupMaster = 1u << 3,
    // Reference rows: a backup holds the template's own, nothing is copied.
    TemplateRows = 1u << 4,
};

struct DataTable {
    QString name;
    unsigned roles = 0;
    // Columns a file must hold in this table before a restore or merge
    // takes it (the keys the merge reads and writes by).
    QStringList keys;
    // Of the columns the merge fills, those that the program's older
    // layouts lacked: a file may lack them, and its rows then come in with
    // a missing value's default (empty text or 0). A file that lacks any
    // other column the merge fills is refused. "X" is one column, "X.." the
    // column and every one after it in the current layout, "X..Y" the
    // columns from X to Y (newer columns were added after the older ones).
    QStringList later;
};

// The tables in order: those the conversion carries first, in its order.
const std::vector<DataTable>& DataTables();
// The names of the tables with any of `roles`, in list order.
QStringList TablesWith(unsigned roles);
// Whether `column` of the table is one its older layouts lacked (`later`),
// `layout` being the table's columns in the current layout, in order.
bool AddedLater(const DataTable& t, const QStringList& layout, const QString& column);
// The list's entry for a table (letter case ignored); nullptr when unlisted.
const DataTable* FindDataTable(const QString& table);

// The kind a column's values are checked for when they come from another
// file: the kind of its declared type, and for the number columns of the
// statements' challan, deduction and salary tables (their corrections
// among them) an amount, not below zero but for the incomes and taxes
// that may honestly be (a loss from a house, the totals built on it, the
// tax due or refunded). The rates among those columns stay numbers.
db::ValueKind CheckedKind(const QString& table, const QString& column, const QString& declared);

} // namespace tds::transfer
