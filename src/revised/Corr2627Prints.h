#pragma once
// The prints of the 26Q/27Q/27EQ correction window's Form 27A page, plugged
// into its command hook by RegisterNonSalaryCorrectionWindow():
//
//  - the statement print of the form: "Print Form 2&6Q"
//    (Report/f26Q_R.html), "Print Form 2&7Q" (Report/dos/f27Q.html, the
//    regular 27Q print's layout) and "Print Form 27&EQ"
//    (Report/dos/f27EQ.html), each over the correction tables;
//  - "P&rint Form 27A": the Form 27A (27B for 27EQ) of the correction, its
//    batches C2, C3, C5 and C9 counted from the grids as they stand.
#include <QString>
#include <QStringList>

#include "platform/core/decimal.h"
#include "returns/common/StatementPrints.h"
#include "revised/CorrForm27A.h"

namespace tds::revised {

class Frm2627_Q_NewLatest;

// Where the prints go (the preview; tests set a PDF file).
tds::returns::ReportOutput& Corr2627ReportOutput();

// The statement print's formulas, its section flags read from the
// correction's challans.
QStringList CorrStatementFormulas(Frm2627_Q_NewLatest& w);
void CmdPrint26(Frm2627_Q_NewLatest& w);
void CmdPrint27(Frm2627_Q_NewLatest& w);
void CmdPrint27E(Frm2627_Q_NewLatest& w);
// The print of the window's form.
void CmdPrintStatement(Frm2627_Q_NewLatest& w);

// The Form 27A batches from the two grids. The challan totals are added
// exactly and rounded once, halves to the even rupee. Throws
// std::runtime_error for a challan with a section whose serial is no
// number, and for an added challan with added rows whose total deposited is
// no number.
struct Corr2627Form27ACounts {
    CorrBatchFigures c2, c3, c5, c9;
};
Corr2627Form27ACounts CountCorrForm27A(const Frm2627_Q_NewLatest& w);
void cmdPrint27A(Frm2627_Q_NewLatest& w);

} // namespace tds::revised
