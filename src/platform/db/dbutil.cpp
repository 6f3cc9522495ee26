#include "platform/db/dbutil.h"

#include <algorithm>

#include "platform/core/values.h"

namespace tds::db {

namespace {
QString nextFrom(const Value& max) {
    if (max.isNull()) return QStringLiteral("1");
    Decimal n = values::numericValue(max.toText()) + Decimal(1);
    return n.toShortString();
}
}

QString getNextNo(Connection& c, const QString& field, const QString& table) {
    return nextFrom(c.scalar(QStringLiteral("select max(%1) from %2").arg(field, table)));
}

QString getNextNoWhere(Connection& c, const QString& field, const QString& table,
                       const QString& condition, const Params& params) {
    return nextFrom(c.scalar(QStringLiteral("select max(%1) from %2 Where %3").arg(field, table, condition), params));
}

QString sqlQuote(const QString& text) {
    QString s = text.trimmed();
    s.replace(u'\'', QStringLiteral("''"));
    return s.trimmed();
}

QString getParameter(Connection& c, const QString& code) {
    Recordset rs = c.query(QStringLiteral("SELECT PR_VALUE FROM SYSPARAM WHERE PR_CODE = ?"), {code});
    if (rs.eof()) return QString();
    return rs.field(0).toText();
}

void setParameter(Connection& c, const QString& code, const QString& value, const QString& description) {
    c.execute(QStringLiteral("SAVEPOINT setparameter"));
    try {
        c.execute(QStringLiteral("DELETE FROM SYSPARAM WHERE PR_CODE = ?"), {code});
        c.execute(QStringLiteral("INSERT INTO SYSPARAM (PR_CODE,PR_VALUE,PR_DESCRIPTION) VALUES (?,?,?)"),
                  {code.trimmed(), value.trimmed(), description.trimmed()});
        c.execute(QStringLiteral("RELEASE setparameter"));
    } catch (...) {
        try {
            c.execute(QStringLiteral("ROLLBACK TO setparameter"));
            c.execute(QStringLiteral("RELEASE setparameter"));
        } catch (...) {}
        throw;
    }
}

QString keepValues(Connection& c, const QString& name, const std::vector<Value>& values) {
    const QString table = QStringLiteral("temp.") + quoteName(name);
    c.execute(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS %1 (v)").arg(quoteName(name)));
    c.execute(QStringLiteral("DELETE FROM %1").arg(table));
    constexpr std::size_t kRows = 250;
    for (std::size_t at = 0; at < values.size(); at += kRows) {
        const std::size_t n = std::min(kRows, values.size() - at);
        const QString marks = QStringLiteral(",(?)").repeated(int(n)).mid(1);
        c.execute(QStringLiteral("INSERT INTO %1 (v) VALUES %2").arg(table, marks),
                  Params(values.begin() + std::ptrdiff_t(at), values.begin() + std::ptrdiff_t(at + n)));
    }
    return QStringLiteral("SELECT v FROM ") + table;
}

void forEachRowOfKeys(Connection& c, const QString& select, const QString& keyColumn,
                      std::vector<std::int64_t> keys, const std::function<void(const RowView&)>& row) {
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    if (keys.empty()) return;
    const std::uint64_t span = std::uint64_t(keys.back()) - std::uint64_t(keys.front());
    if (span / 2 < keys.size()) {
        c.forEachRow(select + QStringLiteral(" WHERE ") + keyColumn + QStringLiteral(" BETWEEN ? AND ?"),
                     {Value(static_cast<long long>(keys.front())), Value(static_cast<long long>(keys.back()))}, row);
        return;
    }
    constexpr std::size_t kBatch = 400;
    for (std::size_t at = 0; at < keys.size(); at += kBatch) {
        const std::size_t n = std::min(kBatch, keys.size() - at);
        Params params;
        params.reserve(n);
        QString marks;
        for (std::size_t i = 0; i < n; ++i) {
            params.emplace_back(static_cast<long long>(keys[at + i]));
            marks += i ? QStringLiteral(",?") : QStringLiteral("?");
        }
        c.forEachRow(select + QStringLiteral(" WHERE ") + keyColumn + QStringLiteral(" IN (") + marks + u')', params,
                     row);
    }
}

void RowPlaces::read(Connection& c, const QString& orderedRowids, const Params& params,
                     const std::function<void(const RowView&)>& also) {
    places_.clear();
    c.forEachRow(orderedRowids, params, [&](const RowView& r) {
        places_.emplace(r.toInt64(0), places_.size());
        if (also) also(r);
    });
    ordered_ = next_ = places_.size();
}

size_t RowPlaces::placeOf(std::int64_t rowid) {
    const auto known = places_.find(rowid);
    return known != places_.end() ? known->second : next_++;
}

} // namespace tds::db
