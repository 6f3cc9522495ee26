#pragma once
// The older 24Q editor's statement file (file type "SL1", upload "R") in the
// older layout of the record library (FH 16, BH 53, CD 39, DD 33): per
// challan row with a serial its CD and the DD records of the deduction rows
// naming that serial; no challan row gives the nil statement's one CD. No
// salary records. Written from a plain copy of the window, all or nothing:
//  - no deductor status refuses the file ("Select Status of Deductor."):
//    the challan number would be in neither CD field 12 nor 14;
//  - two challan rows with one serial refuse it (their rows would be
//    written twice);
//  - BH field 47 is the sum of the CD totals as written (whole rupees);
//  - a value holding "^", CR or LF refuses it, naming the row and value.
// Its e-file command stores the Form 27A page, asks for the file, writes it
// and only then starts the validation utility (its own jar and version).
#include <vector>
#include <QDate>
#include <QString>
#include <QStringList>
#include "returns/etds/masters.h"
#include "returns/salary/GenEFile24.h"

namespace tds::salary {

class Frm24_Q_NewLatest;

struct OlderStatementInput {
    QString yearEnd;                 // DIZO_Main::PrevEnd (the nil challan's date)
    int quarterIndex = -1;           // cmbQuarter 0..2
    QString deductorName, assessmentYear, branch, email;   // Text1(0), (1), (16), (15)
    int addressChangedIndex = -1;    // Combo1(0)
    int statusIndex = -1;            // Combo1(1): 0 government, 1 others
    tds::etds::ResponsiblePerson responsible;
    tds::etds::DeductorMaster master;
    std::vector<QStringList> challanRows;    // Flx1 rows 1.., 20 columns
    std::vector<QStringList> deducteeRows;   // flx rows 1.., 48 columns
    QDate created;
};

OlderStatementInput OlderStatementInputFromWindow(Frm24_Q_NewLatest& w);
StatementFile24Result WriteOlderStatementFile(const OlderStatementInput& in, const QString& path);
// Writes and tells the user ("File generated - " and the path, or why not);
// true only when the file is in place.
bool GenEFile24Older(Frm24_Q_NewLatest& w, const QString& path);
// "&Generate e-File..." of the older editor.
void cmdEFileOlder(Frm24_Q_NewLatest& w);
// Installs the command on every older editor.
void RegisterOlderEFileCommand();

} // namespace tds::salary
