#pragma once
// Building the e-TDS files a test expects, record by record: a record line
// of `count` fields ("^" between them), empty but for the ones given by
// their number from 1; a field list with others laid over it; the lines as
// a file ("\r\n" after each); a file's bytes; today as the files date it.
#include <QByteArray>
#include <QDate>
#include <QFile>
#include <QString>
#include <QStringList>
#include <map>

namespace tds::test {

using RecordFields = std::map<int, QString>;

inline QString line(int count, const RecordFields& set) {
    QStringList f;
    for (int i = 0; i < count; ++i) f << QString();
    for (const auto& [k, v] : set) f[k - 1] = v;
    return f.join(u'^');
}
inline RecordFields with(RecordFields a, const RecordFields& b) {
    for (const auto& [k, v] : b) a[k] = v;
    return a;
}
inline QByteArray fileOf(const QStringList& lines) { return (lines.join(QStringLiteral("\r\n")) + "\r\n").toLatin1(); }
inline QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
inline QString today() { return QDate::currentDate().toString(QStringLiteral("ddMMyyyy")); }

} // namespace tds::test
