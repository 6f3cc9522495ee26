#include "returns/salary/ResponsibleBoxes.h"

#include <QComboBox>

namespace tds::salary {

tds::etds::ResponsiblePerson ResponsibleFromBoxes(const std::function<QString(int)>& text, const QComboBox* states,
                                                  const QComboBox* addressChanged) {
    tds::etds::ResponsiblePerson p;
    p.name = text(10);
    p.designation = text(11);
    p.address = {text(2), text(4), text(5), text(6), text(12)};
    p.stateCode = states->currentIndex() >= 0 ? states->currentData().toString() : QString();
    p.pin = text(7);
    p.email = text(15);
    p.stdCode = text(18);
    p.phone = text(8);
    p.addressChanged = addressChanged->currentText();
    return p;
}

} // namespace tds::salary
