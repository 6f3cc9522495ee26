#pragma once
// The sections each non-salary form's "Section No." list offers, and the
// tip of the section columns, from one table: the tip names exactly the
// sections the list shows (those of the form that the section master
// holds), so a section is never hinted at without being there to choose.
#include <QString>
#include <QStringList>

namespace tds::masters {

// The sections (m_Section of NTR_PAY_Master) of a form's list: "26", "27";
// an empty list for any other form.
const QStringList& sectionsOfForm(const QString& form);

// Of those, the ones the section master holds, each once, in the list's
// order (by section). The table's own when the master cannot be read.
QStringList sectionsListed(const QString& form);

// The tip of a section column: `heading`, an empty line, then the listed
// sections a few to a line, "194E / 195 / 196A ...". Empty for a form
// without a list of its own.
QString sectionHint(const QString& heading, const QString& form);

} // namespace tds::masters
