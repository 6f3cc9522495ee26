#pragma once
// What the certificate windows share besides their fills: the program's
// one connection, the one open copy of a window, the error log under the
// window's name, the dates as shown and stored, and finding where a control
// sits in a window's layouts.
#include <exception>
#include <QPointer>
#include <QString>

#include "platform/db/connection.h"
#include "platform/ui/dialogs.h"
#include "shell/DIZO_Main.h"
#include "shell/modError.h"

class QBoxLayout;
class QLayout;
class QWidget;

namespace tds::certificates {

using tds::db::Value;
using tds::ui::MsgButtons;
using tds::ui::MsgIcon;
using tds::ui::MsgResult;

inline tds::db::Connection& conn() { return DIZO_Main::Connection(); }

// Where window W keeps its one open copy (null when none is open); a
// window class that several openers show keeps one for each (`Opener`).
template <class W, class Opener = W>
QPointer<W>& openCopy() {
    static QPointer<W> w;
    return w;
}

// A window's failures in the error log: the caught failure's text, at the
// window's name followed by the step ("- SaveDetails").
struct WindowLog {
    const QString& window;
    void operator()(const std::exception& e, const char* place) const {
        modError::LogError(modError::ErrorText(e), window + QLatin1String(place));
    }
};

// A stored date as the windows show it: an ISO date as dd/mm/yyyy, an
// older text as stored.
QString shownDate(const QString& stored);
// A typed date as stored: ISO when it is a date, else as typed (trimmed).
QString storedDateText(const QString& typed);

// The box layout that holds `w`, searched through `layout` and the layouts
// nested in it, and `w`'s position there; null when none holds it.
QBoxLayout* boxLayoutHolding(QLayout* layout, QWidget* w, int* index);

} // namespace tds::certificates
