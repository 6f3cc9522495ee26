#include "shell/ModInWords.h"

#include <QStringList>

namespace ModInWords {

namespace {

const char* const kUnits[20] = {"Zero",    "One",     "Two",       "Three",    "Four",
                                "Five",    "Six",     "Seven",     "Eight",    "Nine",
                                "Ten",     "Eleven",  "Twelve",    "Thirteen", "Fourteen",
                                "Fifteen", "Sixteen", "Seventeen", "Eighteen", "Nineteen"};
const char* const kTens[10] = {"",      "Ten",   "Twenty",  "Thirty", "Forty",
                               "Fifty", "Sixty", "Seventy", "Eighty", "Ninety"};

// 1 to 99.
void twoDigits(int n, QStringList& out) {
    if (n < 20) {
        out << QString::fromLatin1(kUnits[n]);
        return;
    }
    out << QString::fromLatin1(kTens[n / 10]);
    if (n % 10) out << QString::fromLatin1(kUnits[n % 10]);
}

// 1 to 999.
void threeDigits(int n, QStringList& out) {
    if (n < 100) {
        twoDigits(n, out);
        return;
    }
    out << QString::fromLatin1(kUnits[n / 100]) << QStringLiteral("Hundred");
    if (n % 100) twoDigits(n % 100, out);
}

bool allDigits(const QString& s) {
    for (QChar c : s)
        if (c < u'0' || c > u'9') return false;
    return true;
}

// Words of the whole rupees; nothing for eleven digits or more.
void rupeeWords(const QString& digits, QStringList& out) {
    QString d = digits;
    while (d.size() > 1 && d.front() == u'0') d.remove(0, 1);
    if (d.size() > 10) return;
    const qint64 r = d.isEmpty() ? 0 : d.toLongLong();
    if (r == 0) {
        out << QStringLiteral("Zero");
        return;
    }
    const int crore = int(r / 10000000);
    const int lac = int((r / 100000) % 100);
    const int thousand = int((r / 1000) % 100);
    const int hundred = int((r / 100) % 10);
    const int rest = int(r % 100);
    if (crore) { threeDigits(crore, out); out << QStringLiteral("Crore"); }
    if (lac) { twoDigits(lac, out); out << QStringLiteral("Lac"); }
    if (thousand) { twoDigits(thousand, out); out << QStringLiteral("Thousand"); }
    if (hundred) out << QString::fromLatin1(kUnits[hundred]) << QStringLiteral("Hundred");
    if (rest) twoDigits(rest, out);
}

} // namespace

QString AmountInWords(const QString& amount) {
    const QString text = amount.trimmed();
    const qsizetype point = text.indexOf(u'.');
    const QString rupees = point < 0 ? text : text.left(point);
    const QString fraction = point < 0 ? QString() : text.mid(point + 1);
    if (!allDigits(rupees) || !allDigits(fraction)) return QString();
    if (rupees.isEmpty() && fraction.isEmpty()) return QString();

    QStringList words;
    rupeeWords(rupees, words);
    if (point >= 0) {
        // One digit after the point counts tens of paise: 1250.5 is fifty paise.
        QString p = fraction.left(2);
        while (p.size() < 2) p += u'0';
        const int paise = p.toInt();
        if (paise > 0) {
            words << QStringLiteral("And");
            twoDigits(paise, words);
            words << QStringLiteral("Paise");
        }
        words << QStringLiteral("Only");
    }
    return words.join(u' ');
}

} // namespace ModInWords
