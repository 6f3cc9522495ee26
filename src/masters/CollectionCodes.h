#pragma once
// The sub-section of section 206C of the Income-tax Act, 1961 that each
// collection code of Form 27EQ (the codes of the Collection_Code table)
// falls under, and the words in which a collection's section is named:
// "206C(1) - 6CE". Every window and certificate that names a collection's
// section takes the words from here.
#include <QString>
#include <QStringList>

namespace tds::masters {

// "206C(1)", "206C(1C)", ... for a collection code ("6CE", any case, outer
// blanks ignored); empty for a code the table does not know.
QString collectionSubSection(const QString& code);

// The section of one collection row as it is named: the sub-section of its
// code and the code ("206C(1F) - 6CL"); a code the table does not know
// keeps the row's section ("206C - 6CZ"); a row without a code, its section.
QString collectionNature(const QString& section, const QString& code);

// The sections of a certificate's collection rows, each once, in the order
// of their codes, separated by ", ": "206C(1) - 6CE, 206C(1F) - 6CL". With
// no code, the section.
QString collectionNatures(const QString& section, const QStringList& codes);

} // namespace tds::masters
