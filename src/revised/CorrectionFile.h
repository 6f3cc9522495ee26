#pragma once
// The correction statement file of a 24Q, 26Q, 27Q or 27EQ statement,
// written from a plain copy of its correction window (so tests fill it
// directly); the forms' differences are parameters of one dispatch:
// which batches are due, the file header with the consolidated file's hash,
// and the batches. Records come from the one record library
// (returns/etds); the file is all-or-nothing.
//
// One selection of the challan and deductee rows decides which batches are
// due, counts and totals them and gives the lines written: C2 (or C1), C3,
// C5, C9 in that order. When the TAN changed, the file is the cancellation
// ("Y") of the statement filed under the last TAN, and the whole statement
// is written again beside it under the new TAN ("...R.txt", the regular
// writer of the statement editor); both files are put in place or neither.
#include <QDate>
#include <QString>
#include <vector>
#include "returns/etds/challan.h"
#include "returns/etds/deductee.h"
#include "returns/etds/headers.h"
#include "returns/etds/salary.h"
#include <QStringList>

namespace tds::db { class Connection; }

namespace tds::revised {

class Frm2627_Q_NewLatest;
class Frm24_Q_NewLatest;

struct CorrectionChallanRow {
    QString mode;      // as the grid holds it
    QString serial;    // "Sr. No."
    QString section;   // the first "Section Code"
    tds::etds::CorrectionChallanCells cells;
    QString sectionCode;   // the record's section code (26Q/27Q: the section's code; 27EQ: the second column)
};
struct CorrectionDeducteeRow {
    // (The three that the selection and the master reads look at for every
    // row stand first, together.)
    QString challanSerial;
    QString mode;
    QString deducteeCode;               // DECODE, whose master row `master` is
    tds::etds::CorrectionDeducteeCells cells;
    tds::etds::DeducteeMaster master;   // the row's deductee (read once per deductee)
    tds::etds::SalaryCorrectionCells salary;   // a 24Q deduction row's cells (its mode too)
};

// A row of the 24Q salary details grid.
struct CorrectionSalaryRow {
    QString mode;                       // "Add", "Delete", "PAN Update" as the grid holds it
    tds::etds::SalaryCells cells;       // with lastGrossTotal, the "Last Gross Total Income"
    // The row in the salary editor's layout (tds::salary::SD), whose regime
    // rules an added row's figures must keep.
    QStringList entered;
    QString deducteeCode;               // "Hidden Decode"
    // The employee's category letter from the deductee master (read for
    // added rows by ReadCorrectionDeducteeMasters); an added row without a
    // master row is refused by name.
    QString category;
    bool masterFound = false;
};

struct CorrectionFileInput {
    QString tag;                    // "24", "26", "27", "27E"
    int isOtherDeductor = 1;        // 0 government
    QString tan, lastTan;           // the TAN and Last TAN boxes
    bool detailsChanged = false;    // "Changes in Deductor or Responsible Person's Details " is "Yes"
    int typeOfReturnIndex = 1;      // cmbTypeReturn ("Regular" 0 writes upload type "R")
    QDate created;
    tds::etds::BatchHeader header;              // the deductor page and master
    tds::etds::CorrectionBatchFields correction; // tokens, last TAN, last type
    std::vector<CorrectionChallanRow> challans;
    std::vector<CorrectionDeducteeRow> deductees;
    std::vector<CorrectionSalaryRow> salaryRows;   // 24Q: the salary details grid, in grid order
    // The grids' rows in the regular statement writer's layout of the form
    // (tds::nonsalary::statementcols; for a 24Q the salary editor's ChlCol,
    // DedCol and SD), for the statement written beside a cancellation;
    // filled by the window's copy only when the TAN changed (the salary rows
    // only in the fourth quarter).
    std::vector<QStringList> companionChallanRows, companionDeducteeRows, companionSalaryRows;
};

struct DueBatches {
    bool c1 = false, c2 = false, c3 = false, c5 = false, c9 = false;
    bool cancellation = false;      // the TAN changed
    bool c4 = false;                // 24Q: salary rows added or deleted
};
// The one selection: modes upper-cased, untrimmed; rows without a section
// take no part; a challan marked "ADD" calls for C9.
DueBatches DecideBatches(const CorrectionFileInput& in);

// The rows that selection gives each batch, in grid order: what is due,
// counted, totalled and written (and what the Form 27A print counts).
using ChallanRows = std::pair<const CorrectionChallanRow*, std::vector<const CorrectionDeducteeRow*>>;
struct CorrectionSelection {
    std::vector<const CorrectionChallanRow*> c2;   // updated challans without changed deductee rows
    std::vector<ChallanRows> c3;                   // filed challans with added, updated or deleted rows
    std::vector<ChallanRows> c5;                   // challans with PAN updates
    std::vector<ChallanRows> c9;                   // added challans with their added rows
    std::vector<const CorrectionSalaryRow*> c4;    // 24Q: salary rows added or deleted
    std::vector<const CorrectionSalaryRow*> c5Salary;   // 24Q, fourth quarter: salary PAN updates
    int unnamedRow = 0;         // a challan row taking part without a serial (1-based), 0 none
    int duplicateRow = 0;       // a challan row taking part under another's serial (1-based), 0 none
};
CorrectionSelection SelectCorrectionRows(const CorrectionFileInput& in);
int CountBatches(const DueBatches& due);

struct CorrectionFileResult {
    enum class Outcome { Written, NothingToWrite, Refused, Failed };
    Outcome outcome = Outcome::Failed;
    QString message;                // why not written
    QString correctionType;         // the last batch's code ("Y" for a cancellation)
    QString companionPath;          // of a cancellation
    qint64 lines = 0;
};

// Writes the file at `path` (nothing stays on failure). `hash` is the
// consolidated file's (field 18 of the header). A cancellation's companion
// (DIZO_Main::CorrectionCompanionFile of the path, the name the validation
// start gives it too) reads the deductee masters and section codes on `db` (needed
// only then).
CorrectionFileResult WriteCorrectionFile(const CorrectionFileInput& in, const QString& path, const QString& hash,
                                         tds::db::Connection* db = nullptr);

// The masters of the rows that a batch writes with their deductee's
// details, read in one pass (each deductee once); for a 24Q the category of
// each employee whose salary row is added. Throws DbError.
void ReadCorrectionDeducteeMasters(CorrectionFileInput& in, tds::db::Connection& db);

// The window's values and the deductor's master row. Throws DbError.
CorrectionFileInput CorrectionFileInputFromWindow(Frm2627_Q_NewLatest& w);
CorrectionFileInput CorrectionFileInputFromWindow(Frm24_Q_NewLatest& w);

// "&Generate e-File..." of the Form 27A page: checks, the consolidated
// (.tds), challan status (.csi) and output files, the file, the messages
// and the validation utility.
void GenerateCorrectionFile(Frm2627_Q_NewLatest& w);
void GenerateCorrectionFile(Frm24_Q_NewLatest& w);

// "Export to E&xcel" of the challan and deductee pages: the grid as a
// workbook of its own columns, read back cell for cell before it is kept
// ("Form26ChRevExport.xlsx" without the row keys; "Form26DedRevExport.xlsx"
// after the deductee check and save).
void ExportCorrectionChallans(Frm2627_Q_NewLatest& w);
void ExportCorrectionDeductees(Frm2627_Q_NewLatest& w);

} // namespace tds::revised
