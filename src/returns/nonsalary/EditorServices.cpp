#include "returns/nonsalary/EditorServices.h"

namespace tds::nonsalary {

EditorServices& editorServices() {
    static EditorServices s;
    return s;
}

QString ShowDeductors(int left, int top, bool byName) {
    const auto& f = editorServices().showDeductors;
    return f ? f(left, top, byName) : QString();
}

QString ShowSection(int left, int top, const QString& yearEnd, const QString& formCode) {
    const auto& f = editorServices().showSection;
    return f ? f(left, top, yearEnd, formCode) : QString();
}

QString ShowBanks(int left, int top, bool nameFlag) {
    const auto& f = editorServices().showBanks;
    return f ? f(left, top, nameFlag) : QString();
}

QString ShowBranches(int left, int top, bool byName, long bankCode) {
    const auto& f = editorServices().showBranches;
    return f ? f(left, top, byName, bankCode) : QString();
}

void ShowDeductorMaster(QWidget* owner) {
    const auto& f = editorServices().showDeductorMaster;
    if (f) f(owner);
}

} // namespace tds::nonsalary
