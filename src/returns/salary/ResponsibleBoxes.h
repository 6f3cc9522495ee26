#pragma once
// The responsible person of a 24Q statement file as the deductor pages of
// the salary editor and of the older 24Q windows hold it: the same boxes on
// each (Text1 10 name, 11 designation, 2, 4, 5, 6 and 12 the address, 7
// pin, 15 e-mail, 18 STD code, 8 telephone), the state list and the list of
// the person's change of address. A page's other boxes (mobile, PAN, the
// alternate contacts) are its own.
#include <functional>
#include <QString>

#include "returns/etds/masters.h"

class QComboBox;

namespace tds::salary {

// `text(i)` is the text of the page's box Text1(i).
tds::etds::ResponsiblePerson ResponsibleFromBoxes(const std::function<QString(int)>& text, const QComboBox* states,
                                                  const QComboBox* addressChanged);

} // namespace tds::salary
