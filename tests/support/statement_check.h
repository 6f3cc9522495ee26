#pragma once
// The whole-file check's verdict on a statement file the program kept:
// empty when it passes, else its first fault as the user is told it.
#include <QString>
#include "returns/etds/statementcheck.h"

namespace tds::test {

inline QString checkedFault(const QString& path) {
    tds::etds::StatementLines in(path);
    if (!in.open()) return QStringLiteral("cannot open ") + path;
    tds::etds::StatementChecker check;
    QString line;
    qint64 tooLong = 0;
    bool ok = true;
    while (ok && in.next(line, &tooLong)) {
        if (tooLong) check.tooLong(tooLong);
        ok = !tooLong && check.line(line);
    }
    if (ok) check.finish();
    return check.fault() ? check.fault()->describe(path) : QString();
}

} // namespace tds::test
