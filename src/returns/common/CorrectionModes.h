#pragma once
// The update modes of a correction statement's rows, as every correction
// grid reads them.
#include <QString>

namespace tds::returns {

// A row marked Delete (its mode beginning with "D" in any case, blanks
// around ignored): it takes the filed row out of the statement, so it counts
// in none of the statement's totals; only the change a correction makes
// shows it, taken off.
inline bool MarkedDelete(const QString& mode) {
    const QStringView m = QStringView(mode).trimmed();
    return !m.isEmpty() && (m.front() == u'D' || m.front() == u'd');
}

} // namespace tds::returns
