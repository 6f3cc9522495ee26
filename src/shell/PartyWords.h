#pragma once
// The words a window uses for the parties, the tax and the certificate.
//
// A statement of tax collected at source (form code "27E", Form 27EQ) names
// the collector the seller and the collectee the buyer, its tax TCS and its
// certificate Form 27D; Forms 24Q, 26Q and 27Q speak of deductors,
// deductees, TDS and Form 16A. The windows that every form shares (the
// masters, the certificate numbers, the Print tab) name both kinds of party
// in the program started for collectors ("/tcs"), which files both kinds of
// statement, and the deductor's words alone otherwise.
//
// Only what a window shows comes from here: stored values, statement files
// and the names of stored rows never change with the words.
#include <QString>

namespace tds::shell {

struct PartyWords {
    QString deductor;     // "Deductor", "Seller"
    QString deductee;     // "Deductee", "Buyer"
    QString tax;          // "TDS", "TCS"
    QString deducted;     // "deducted", "collected"
    QString deduction;    // "Deduction", "Collection"
    QString certificate;  // "Form 16A", "Form 27D"

    // A text written in the deductor's words, in these: the whole words
    // Deductor, Deductee, TDS, deducted and Deduction (capitalised or not)
    // become this set's; everything else stays as written. A text that
    // already names both (the "TDS/TCS" minor heads) is shown as it is.
    QString reword(const QString& text) const;
};

// The words of one statement, by its form code ("26", "27", "27E", "24").
const PartyWords& wordsOfForm(const QString& formCode);

// The words of the windows all forms share, by the program's variant.
const PartyWords& sharedWords();

} // namespace tds::shell
