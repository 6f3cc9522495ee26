#include "shell/PartyWords.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QRegularExpression>
#include <QTabWidget>

#include "shell/DIZO_Main.h"

namespace tds::shell {

namespace {

const PartyWords& deduction() {
    static const PartyWords w{QStringLiteral("Deductor"),        QStringLiteral("Deductee"),  QStringLiteral("TDS"),
                              QStringLiteral("deducted"),        QStringLiteral("Deduction"), QStringLiteral("Form 16A"),
                              QStringLiteral("Paid / Credited"), QStringLiteral("27A"),       QStringLiteral("Tax Ded.")};
    return w;
}

const PartyWords& collection() {
    static const PartyWords w{QStringLiteral("Seller"),             QStringLiteral("Buyer"),      QStringLiteral("TCS"),
                              QStringLiteral("collected"),          QStringLiteral("Collection"), QStringLiteral("Form 27D"),
                              QStringLiteral("Received / Debited"), QStringLiteral("27B"),        QStringLiteral("Tax Coll."),
                              QStringLiteral("u/s 206C(9)")};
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
                          d.certificate + QLatin1Char('/') + c.certificate.mid(c.certificate.lastIndexOf(u' ') + 1),
                          d.paid + QStringLiteral(" / ") + c.paid, join(d.statementForm, c.statementForm),
                          d.taxDed + QLatin1Char('/') + c.taxDed.mid(c.taxDed.lastIndexOf(u' ') + 1),
                          d.lowerCertificate + QLatin1Char('/') + c.lowerCertificate.mid(c.lowerCertificate.lastIndexOf(u' ') + 1)};
    }();
    return w;
}

} // namespace

QString PartyWords::reword(const QString& text) const {
    static const QRegularExpression word(QStringLiteral(
        "\\b(?:[Dd]eductor|[Dd]eductee|TDS|[Dd]educted|[Dd]eduction|27A)\\b|Paid / Credited|Tax Ded\\.|u/s 197(?![0-9A-Za-z(])"));
    QString out;
    qsizetype from = 0;
    for (auto it = word.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString found = m.captured();
        const QString key = found.toLower();
        const bool phrase = key == QLatin1String("27a") || key == QLatin1String("paid / credited") ||
                            key == QLatin1String("tax ded.") || key == QLatin1String("u/s 197");
        QString to = key == QLatin1String("deductor")          ? deductor
                     : key == QLatin1String("deductee")        ? deductee
                     : key == QLatin1String("tds")             ? tax
                     : key == QLatin1String("deducted")        ? deducted
                     : key == QLatin1String("deduction")       ? deduction
                     : key == QLatin1String("27a")             ? statementForm
                     : key == QLatin1String("paid / credited") ? paid
                     : key == QLatin1String("u/s 197")         ? lowerCertificate
                                                               : taxDed;
        if (phrase) {
            // written as the set has it
        } else if (found.at(0).isLower()) {
            to = to.toLower();
        } else if (!to.isEmpty()) {
            to[0] = to.at(0).toUpper();
        }
        out += text.mid(from, m.capturedStart() - from) + to;
        from = m.capturedEnd();
    }
    return out + text.mid(from);
}

void RewordTexts(QWidget* root, const PartyWords& words) {
    if (!root) return;
    for (QLabel* l : root->findChildren<QLabel*>()) l->setText(words.reword(l->text()));
    for (QAbstractButton* b : root->findChildren<QAbstractButton*>()) b->setText(words.reword(b->text()));
    for (QGroupBox* g : root->findChildren<QGroupBox*>()) g->setTitle(words.reword(g->title()));
    for (QTabWidget* t : root->findChildren<QTabWidget*>())
        for (int i = 0; i < t->count(); ++i) t->setTabText(i, words.reword(t->tabText(i)));
}

const PartyWords& wordsOfForm(const QString& formCode) {
    return formCode == QLatin1String("27E") ? collection() : deduction();
}

const PartyWords& sharedWords() { return DIZO_Main::TCSEnabled ? both() : deduction(); }

} // namespace tds::shell
