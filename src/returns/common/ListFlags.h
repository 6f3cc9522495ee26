#pragma once
// How the statements' two-item lists store their answer: "Yes" / "No" as
// "Y" / "N", and the older statements' status of deductor ("Central /
// State Govt." / "Others") as "C" / "O". A list with nothing chosen stores
// "", and a stored value that is neither letter leaves the list as it is.
#include <QString>

class QComboBox;

namespace tds::returns {

QString yesNoFlag(const QComboBox* c);
void selectYesNo(QComboBox* c, const QString& flag);

QString statusFlag(const QComboBox* c);
void selectStatus(QComboBox* c, const QString& flag);

} // namespace tds::returns
