#include "certgen/clsCertgen.h"

#include "certgen/frm_16_Generator.h"

namespace tds::certgen {

namespace {
std::function<void()> generatorFor(const QString& formName) {
    if (formName != QLatin1String("16") && formName != QLatin1String("16AA")) return {};
    return [formName] { frm_16_Generator::ShowGenerator(formName); };
}
} // namespace

clsCertgen::clsCertgen() : ComponentRunFor(QStringLiteral("clsCertgen - StartF16"), generatorFor) {}

} // namespace tds::certgen
