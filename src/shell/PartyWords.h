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

class QWidget;

namespace tds::shell {

struct PartyWords {
    QString deductor;     // "Deductor", "Seller"
    QString deductee;     // "Deductee", "Buyer"
    QString tax;          // "TDS", "TCS"
    QString deducted;     // "deducted", "collected"
    QString deduction;    // "Deduction", "Collection"
    QString certificate;  // "Form 16A", "Form 27D"
    QString paid;         // "Paid / Credited", "Received / Debited"
    QString statementForm;  // the form filed with the statement: "27A", "27B"
    QString taxDed;       // the certificate's short word: "Tax Ded.", "Tax Coll."
    // The section of the Assessing Officer's certificate for a lower or no
    // deduction (collection): "u/s 197", "u/s 206C(9)".
    QString lowerCertificate = QStringLiteral("u/s 197");

    // A text written in the deductor's words, in these: the whole words
    // Deductor, Deductee, TDS, deducted and Deduction (capitalised or not),
    // "27A", and the phrases "Paid / Credited", "Tax Ded." and "u/s 197" (not
    // 197A) become this
    // set's; everything else stays as written. A text that already names
    // both (the "TDS/TCS" minor heads) is shown as it is.
    QString reword(const QString& text) const;
};

// The shown texts of a window in `words` (reword): its labels, buttons,
// check boxes, group boxes and page tabs. Boxes' contents are left alone.
void RewordTexts(QWidget* root, const PartyWords& words);

// The words of one statement, by its form code ("26", "27", "27E", "24").
const PartyWords& wordsOfForm(const QString& formCode);

// The words of the windows all forms share, by the program's variant.
const PartyWords& sharedWords();

} // namespace tds::shell
