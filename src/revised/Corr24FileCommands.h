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
//    grid;
//  - "P&rint Form 27A" (Report/f27A_Corr.html, the batches' counts) and
//    "Prin&t Form No 24Q" (Report/dos/f24Q4.html, the correction tables).
#include <QString>
#include <QStringList>
#include <utility>

#include "platform/core/decimal.h"
#include "returns/common/StatementPrints.h"
#include <vector>

namespace tds::revised {

class Frm24_Q_NewLatest;
struct CorrectionFileInput;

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

// ---- "P&rint Form 27A" and "Prin&t Form No 24Q"

// The counters of the correction's Form 27A, from the file's selection;
// each batch's challan total added exactly and rounded once.
struct Corr24Form27ACounts {
    int c2Count = 0, c3Count = 0, c4Count = 0, c5Count = 0, c9Count = 0;
    qint64 c2Challans = 0, c3Challans = 0, c9Challans = 0;   // whole rupees
    tds::Decimal c3Paid, c3Tax, c9Paid, c9Tax;
};
Corr24Form27ACounts CountForm27A(const CorrectionFileInput& in);
// The print's 34 formulas in their order.
QStringList Form27ACorrFormulas(const Corr24Form27ACounts& k, int drCode, const QString& prevYear, int yearEnd,
                                int quarterIndex);
// Where the two prints go (the preview; tests set a PDF file).
tds::returns::ReportOutput& Corr24ReportOutput();
void cmdPrint27A24Corr(Frm24_Q_NewLatest& w);
void CmdPrintForm24Corr(Frm24_Q_NewLatest& w);

void RegisterSalaryCorrectionCommands();

} // namespace tds::revised
