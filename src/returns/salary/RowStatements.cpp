#include "returns/salary/RowStatements.h"

namespace tds::salary {

QString InsertStatement(const QString& table, const QStringList& columns) {
    QStringList marks;
    for (qsizetype i = 0; i < columns.size(); ++i) marks << QStringLiteral("?");
    return QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + columns.join(QStringLiteral(", ")) +
           QStringLiteral(") VALUES (") + marks.join(QStringLiteral(", ")) + QStringLiteral(")");
}

QString UpdateStatement(const QString& table, const QStringList& columns, const QString& where) {
    QStringList sets;
    for (const QString& c : columns) sets << c + QStringLiteral(" = ?");
    return QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + sets.join(QStringLiteral(", ")) +
           QStringLiteral(" WHERE ") + where;
}

} // namespace tds::salary
