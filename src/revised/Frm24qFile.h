#pragma once
// The files of the older 24Q correction window (Frm24_q), written from a
// plain copy of the window so that tests fill it directly:
//  - the correction file of the one type chosen before the window opened
//    (C1, C2, C3, C5, C9 or Y): one batch per file, in the older record
//    layout of the record library (returns/etds/older24.h: FH 16, BH 53,
//    CD 39, DD 33 fields);
//  - for a cancellation ("Y") the whole regular statement beside it, under
//    the companion name the validation start gives it (the path less its
//    last four characters, "R.txt"), with one salary block per employee
//    (SD 52 fields with its S16, S10, C6A and S88 lines) in every quarter.
//
// Every file is all or nothing: a file that cannot be written completely
// leaves nothing in place (an older file of that name is not left to pass
// for the new one), and a cancellation puts both files in place or
// neither. A writer that refuses or fails says why; only a file in place
// is reported as generated and handed to the validation utility.
//
// Rows: a challan row takes part when its "Sr. No." is not blank; a
// deductee row belongs to it when its "Challan SrNo" is not blank and
// has the same non-zero numeric value (01 matches 1). A batch's header
// counts and totals exactly the challans it writes; two challans of a
// batch under one serial refuse the file (their rows would be written
// twice).
#include <functional>
#include <map>
#include <vector>
#include <QDate>
#include <QString>
#include <QStringList>
#include "returns/etds/masters.h"
#include "returns/etds/older24.h"

class QWidget;

namespace tds::db { class Connection; }
namespace tds::revised { class Frm24_q; }

namespace tds::revised::frm24q {

struct FileInput {
    QString correctionType;            // the type chosen before the window opened
    QString yearEnd;                   // Text1(3), for the validation utility
    QString tan, lastTan;              // Text1(14), Text1(17)
    int typeOfReturnIndex = 1;         // cmbTypeReturn: 0 "Regular" writes upload type "R"
    QString originalToken;             // txtF27(2) "Reciept No. of Original Return"
    QString previousToken;             // txtF27(1) "Reciept No. of Previous Return"
    // The deductor tab (name, assessment year, quarter, branch, e-mail,
    // the two lists, the responsible person with the STD code Text1(18),
    // telephone Text1(8) and the address-change list Combo1(5) text) and the
    // deductor's master row.
    tds::etds::older24::BatchHeader header;
    // The grids' rows 1.. by the columns of Frm24qColumns.h.
    std::vector<QStringList> challanRows, deducteeRows, perquisiteRows;
    // The employees' master rows (PAN, designation) by "Hidden Decode".
    std::map<qint64, tds::etds::DeducteeMaster> deductees;
    QDate created;
};

struct FileResult {
    enum class Outcome { Written, Refused, Failed };
    Outcome outcome = Outcome::Failed;
    QString message;        // why not written
    QString writer;         // the writer's name, for the error log ("GenEFile24_C3")
    QString companionPath;  // of a cancellation
    qint64 lines = 0;       // of the file at the path
    qint64 companionLines = 0;
    bool written() const { return outcome == Outcome::Written; }
};

// The masters of every deductee row's employee (PAN and designation), each
// read once. Throws tds::db::DbError.
void ReadEmployeeMasters(FileInput& in, tds::db::Connection& db);

// GenCorrEFile's writing: the one batch of in.correctionType at `path`
// (exact codes); "Y" with the regular statement at the companion path.
FileResult WriteCorrectionFile(const FileInput& in, const QString& path);
// GenEFile24: the regular statement (file type "SL1", upload "R") at `path`.
FileResult WriteRegularStatement(const FileInput& in, const QString& path);

// GenCorrEFile: writes and tells the user, "File generated - " with the
// path (and a second box with the companion of a cancellation) only when
// written; a refusal's reason in a box; a failure logged at
// "Frm24_q - <writer>". True when the files are in place.
bool GenCorrEFile(const FileInput& in, const QString& path, QWidget* window);

// cmdEFile_Click after the window's copy: the "Save e-TDS file" dialog
// (the name as DIZO_Main::StatementFileName makes it), the file,
// then the component's validation start on it (and on the companion of a
// cancellation) only when written. `copy` is taken after the dialog.
void RunEFileCommand(const std::function<FileInput()>& copy, QWidget* window);

// The window's copy: its boxes, the three grids, the deductor's master row
// (NULL columns read as empty) and the employees' masters. Throws DbError.
FileInput FileInputFromWindow(Frm24_q& w);
// Makes RunEFileCommand over the window's copy the Form 27A tab's e-TDS
// command (Frm24_q::cmdEFile_Click); RegisterRevisedCommands calls it.
void RegisterEFileCommand();

} // namespace tds::revised::frm24q
