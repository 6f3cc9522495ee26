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

// The tip a correction grid shows when a key is typed into a row whose
// update mode is still blank: the key types nothing there, and says why.
inline QString ModeComesFirstTip() {
    return QStringLiteral("Choose the row's mode first: Update, Delete or PAN Update for a filed row "
                          "(Add for a new one), in its first column.");
}

} // namespace tds::returns
