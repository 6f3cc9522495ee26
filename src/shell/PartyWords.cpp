#include "shell/PartyWords.h"

#include <QRegularExpression>

#include "shell/DIZO_Main.h"

namespace tds::shell {

namespace {

const PartyWords& deduction() {
    static const PartyWords w{QStringLiteral("Deductor"), QStringLiteral("Deductee"), QStringLiteral("TDS"),
                              QStringLiteral("deducted"), QStringLiteral("Deduction"), QStringLiteral("Form 16A")};
    return w;
}

const PartyWords& collection() {
    static const PartyWords w{QStringLiteral("Seller"), QStringLiteral("Buyer"), QStringLiteral("TCS"),
                              QStringLiteral("collected"), QStringLiteral("Collection"), QStringLiteral("Form 27D")};
    return w;
}

// Both, as the pick lists name them: "Deductor/Seller", "Deductee/Buyer".
const PartyWords& both() {
    static const PartyWords w = [] {
        const PartyWords& d = deduction();
        const PartyWords& c = collection();
        const auto join = [](const QString& a, const QString& b) { return a + QLatin1Char('/') + b; };
        return PartyWords{join(d.deductor, c.deductor), join(d.deductee, c.deductee), join(d.tax, c.tax),
                          join(d.deducted, c.deducted), join(d.deduction, c.deduction),
                          d.certificate + QLatin1Char('/') + c.certificate.mid(c.certificate.lastIndexOf(u' ') + 1)};
    }();
    return w;
}

} // namespace

QString PartyWords::reword(const QString& text) const {
    static const QRegularExpression word(
        QStringLiteral("\\b(?:[Dd]eductor|[Dd]eductee|TDS|[Dd]educted|[Dd]eduction)\\b"));
    QString out;
    qsizetype from = 0;
    for (auto it = word.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString found = m.captured();
        const QString key = found.toLower();
        QString to = key == QLatin1String("deductor")   ? deductor
                     : key == QLatin1String("deductee") ? deductee
                     : key == QLatin1String("tds")      ? tax
                     : key == QLatin1String("deducted") ? deducted
                                                        : deduction;
        if (found.at(0).isLower()) to = to.toLower();
        else if (!to.isEmpty()) to[0] = to.at(0).toUpper();
        out += text.mid(from, m.capturedStart() - from) + to;
        from = m.capturedEnd();
    }
    return out + text.mid(from);
}

const PartyWords& wordsOfForm(const QString& formCode) {
    return formCode == QLatin1String("27E") ? collection() : deduction();
}

const PartyWords& sharedWords() { return DIZO_Main::TCSEnabled ? both() : deduction(); }

} // namespace tds::shell
