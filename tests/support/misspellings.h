#pragma once
// Words the program once showed or printed misspelt. A caption, message or
// printed text holding one of them is a fault of the text; the tests that
// read what the program shows look for them.
#include <QString>
#include <QStringList>

namespace tds::test {

inline const QStringList& misspellings() {
    static const QStringList words = {
        "Altenate", "Dedited", "perecentage", "Invlid", "Downlaoded", "Compulsory required", "Date of Paid",
        "Dedction", "whereever", "TAX AND DEPOSITED", "SuccessFully", "Total TDS :  Total TDS :",
        "Backs-up", "CHHATISHGARH", "Fourty", "Corrosponding", "Certficate", "Cerificate", "Permanant", "Dedcutor",
        "Derails", "Qaualifying", "an deductee", "Assesse ", "Desription", "delete the row.", "Paid / Debited",
    };
    return words;
}

// The misspelt words in `text` (case-sensitive, as shown).
inline QStringList misspeltIn(const QString& text) {
    QStringList found;
    for (const QString& w : misspellings())
        if (text.contains(w)) found << w;
    return found;
}

} // namespace tds::test
