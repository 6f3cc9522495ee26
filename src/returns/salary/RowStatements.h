#pragma once
// The INSERT and UPDATE texts the salary statement's savers build from
// their column lists: one bound "?" a column, in the list's order. The
// table, column and condition texts are the program's own names, never
// input; every value is bound.
#include <QString>
#include <QStringList>

namespace tds::salary {

// "INSERT INTO table (a, b) VALUES (?, ?)".
QString InsertStatement(const QString& table, const QStringList& columns);
// "UPDATE table SET a = ?, b = ? WHERE where".
QString UpdateStatement(const QString& table, const QStringList& columns, const QString& where);

} // namespace tds::salary
