#include "masters/CollectionCodes.h"

#include <algorithm>

namespace tds::masters {

namespace {

struct SubSection {
    const char* code;
    const char* subSection;
};

// Section 206C of the Income-tax Act, 1961: the goods of the table of
// sub-section (1) (liquor, timber, forest produce, scrap, tendu leaves, and
// coal, lignite and iron ore inserted by the Finance Act, 2012); the
// parking lots, toll plazas, mines and quarries let out under (1C); the
// sales in cash of bullion and jewellery, of other goods and of services
// under (1D); the motor vehicles of (1F); the remittances under the
// Liberalised Remittance Scheme and the overseas tour packages of (1G);
// the sale of goods of (1H).
constexpr SubSection kSubSections[] = {
    {"6CA", "206C(1)"},  {"6CB", "206C(1)"},  {"6CC", "206C(1)"},  {"6CD", "206C(1)"},  {"6CE", "206C(1)"},
    {"6CI", "206C(1)"},  {"6CJ", "206C(1)"},  {"6CF", "206C(1C)"}, {"6CG", "206C(1C)"}, {"6CH", "206C(1C)"},
    {"6CK", "206C(1D)"}, {"6CM", "206C(1D)"}, {"6CN", "206C(1D)"}, {"6CL", "206C(1F)"}, {"6CO", "206C(1G)"},
    {"6CP", "206C(1G)"}, {"6CQ", "206C(1G)"}, {"6CT", "206C(1G)"}, {"6CR", "206C(1H)"},
};

} // namespace

QString collectionSubSection(const QString& code) {
    const QString c = code.trimmed().toUpper();
    for (const SubSection& s : kSubSections)
        if (c == QLatin1String(s.code)) return QString::fromLatin1(s.subSection);
    return QString();
}

QString collectionNature(const QString& section, const QString& code) {
    const QString c = code.trimmed().toUpper();
    if (c.isEmpty()) return section;
    const QString sub = collectionSubSection(c);
    return (sub.isEmpty() ? section : sub) + QStringLiteral(" - ") + c;
}

QString collectionNatures(const QString& section, const QStringList& codes) {
    QStringList kept;
    for (const QString& code : codes) {
        const QString c = code.trimmed().toUpper();
        if (!c.isEmpty() && !kept.contains(c)) kept << c;
    }
    if (kept.isEmpty()) return section;
    std::sort(kept.begin(), kept.end());
    QStringList out;
    for (const QString& c : kept) out << collectionNature(section, c);
    return out.join(QStringLiteral(", "));
}

} // namespace tds::masters
