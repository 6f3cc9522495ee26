#pragma once
// The file and check commands of the 24Q correction window, plugged into its
// command hook by RegisterSalaryCorrectionCommands():
//
//  - "&Generate e-File..." (and the tabs' "Generate FV&U..." after their
//    save): the correction file of the shared dispatch (CorrectionFile.h)
//    with the 24Q's forms, then the validation utility;
//  - "&Validate e-File...": the utility's jar "TDS_FVU_STANDALONE.jar" by
//    itself, from the utility's folder;
//  - "&Validation": checkvalidation, the current tab's faults in the error
//    grid.
#include <QString>
#include <utility>
#include <vector>

namespace tds::revised {

class Frm24_Q_NewLatest;

struct Corr24Fault {
    QString description, field;
};
// The faults of the tab shown (0 deductor, 1 deductee, 2 challan; none on
// the other tabs) and the heading of their list.
std::vector<Corr24Fault> Corr24TabFaults(Frm24_Q_NewLatest& w, int tab, QString* heading);

// The checks of the tab shown: the deductor tab's own check first (when it
// refuses, nothing else happens); the faults listed in the error grid,
// which grows to hold them all, on the error tab; "No Error Found" when
// there are none.
void checkvalidation(Frm24_Q_NewLatest& w);
void cmdValidate24Corr(Frm24_Q_NewLatest& w);

void RegisterSalaryCorrectionCommands();

} // namespace tds::revised
