#include "returns/salary/ResponsibleBoxes.h"

#include <QComboBox>

namespace tds::salary {

tds::etds::ResponsiblePerson ResponsibleFromBoxes(const std::function<QString(int)>& text, const QComboBox* states,
                                                  const QComboBox* addressChanged) {
    static constexpr tds::etds::ResponsibleBoxes kBoxes{10, 11, {2, 4, 5, 6, 12}, 7, 15, -1, 18, 8, -1, -1, -1, -1};
    return tds::etds::responsibleFromBoxes(text, kBoxes,
                                           states->currentIndex() >= 0 ? states->currentData().toString() : QString(),
                                           addressChanged->currentText());
}

} // namespace tds::salary
