#include "returns/common/ListFlags.h"

#include <QComboBox>

namespace tds::returns {

namespace {

// The letter of the list's first or second item, "" for none.
QString flagOf(const QComboBox* c, QLatin1StringView first, QLatin1StringView second) {
    switch (c->currentIndex()) {
    case 0: return QString(first);
    case 1: return QString(second);
    default: return QString();
    }
}

void selectFlag(QComboBox* c, const QString& flag, QLatin1StringView first, QLatin1StringView second) {
    if (flag == first) c->setCurrentIndex(0);
    else if (flag == second) c->setCurrentIndex(1);
}

} // namespace

QString yesNoFlag(const QComboBox* c) { return flagOf(c, QLatin1StringView("Y"), QLatin1StringView("N")); }
void selectYesNo(QComboBox* c, const QString& flag) { selectFlag(c, flag, QLatin1StringView("Y"), QLatin1StringView("N")); }

QString statusFlag(const QComboBox* c) { return flagOf(c, QLatin1StringView("C"), QLatin1StringView("O")); }
void selectStatus(QComboBox* c, const QString& flag) { selectFlag(c, flag, QLatin1StringView("C"), QLatin1StringView("O")); }

} // namespace tds::returns
