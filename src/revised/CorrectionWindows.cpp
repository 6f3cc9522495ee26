#include "revised/CorrectionWindows.h"

#include <QHash>
#include "revised/RevisedState.h"

namespace tds::revised {

namespace {

QHash<QString, WindowOpening>& registry() {
    static QHash<QString, WindowOpening> r;
    return r;
}

// The steps of the names the main program passes.
std::optional<WindowOpening> standardOpening(const QString& formName) {
    auto nonSalary = [](const char* formNo, const char* caption) {
        const QString no = QString::fromLatin1(formNo);
        return WindowOpening{no, QString::fromLatin1(caption), [no] {
                                 State().FormNo = no;
                                 return true;
                             },
                             {}};
    };
    if (formName == QLatin1String("FORM24Q4"))
        return WindowOpening{QStringLiteral("24"), QStringLiteral(" Form No 24Q"),
                             [] {
                                 State().FromSalaryReturn = true;
                                 return true;
                             },
                             {}};
    if (formName == QLatin1String("FORM26Q")) return nonSalary("26", " Form No 26Q");
    if (formName == QLatin1String("FORM27Q")) return nonSalary("27", " Form No 27Q");
    if (formName == QLatin1String("FORM27EQ")) return nonSalary("27E", " Form No 27EQ");
    return std::nullopt;
}

} // namespace

void registerCorrectionWindow(const QString& formName, WindowFactory factory) {
    WindowOpening o = standardOpening(formName).value_or(WindowOpening{});
    o.factory = std::move(factory);
    registry().insert(formName, std::move(o));
}

void registerCorrectionWindow(const QString& formName, WindowOpening opening) {
    registry().insert(formName, std::move(opening));
}

void unregisterCorrectionWindow(const QString& formName) { registry().remove(formName); }

bool isCorrectionWindowRegistered(const QString& formName) { return correctionWindow(formName).has_value(); }

std::optional<WindowOpening> correctionWindow(const QString& formName) {
    auto it = registry().constFind(formName);
    if (it == registry().constEnd() || !it->factory) return std::nullopt;
    return *it;
}

} // namespace tds::revised
