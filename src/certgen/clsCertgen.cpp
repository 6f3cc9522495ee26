#include "certgen/clsCertgen.h"

#include "certgen/frm_16_Generator.h"

namespace tds::certgen {

QString Run::startPlace() { return QStringLiteral("clsCertgen - StartF16"); }

std::function<void()> Run::windowFor(const QString& formName) {
    if (formName != QLatin1String("16") && formName != QLatin1String("16AA")) return {};
    return [formName] { frm_16_Generator::ShowGenerator(formName); };
}

} // namespace tds::certgen
