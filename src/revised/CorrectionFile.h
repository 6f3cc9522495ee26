#pragma once
// The correction statement file of a 26Q, 27Q or 27EQ statement, written
// from a plain copy of the correction window (so tests fill it directly):
// which batches are due, the file header with the consolidated file's hash,
// and the batches. Records come from the one record library
// (returns/etds); the file is all-or-nothing.
//
// Built so far: the dispatch (one selection that decides, counts and
// writes the batches), the file header and the batches C1, C2 and C3. A
// file that needs a batch not built yet (C5, C9, or the cancellation "Y"
// with its regular statement) is refused before anything is written.
#include <QDate>
#include <QString>
#include <vector>
#include "returns/etds/challan.h"
#include "returns/etds/deductee.h"
#include "returns/etds/headers.h"

namespace tds::revised {

class Frm2627_Q_NewLatest;

struct CorrectionChallanRow {
    QString mode;      // as the grid holds it
    QString serial;    // "Sr. No."
    QString section;   // the first "Section Code"
    tds::etds::CorrectionChallanCells cells;
    QString sectionCode;   // the record's section code (26Q/27Q: the section's code; 27EQ: the second column)
};
struct CorrectionDeducteeRow {
    QString challanSerial;
    QString mode;
    tds::etds::CorrectionDeducteeCells cells;
    tds::etds::DeducteeMaster master;   // the row's deductee (read once per deductee)
};

struct CorrectionFileInput {
    QString tag;                    // "26", "27", "27E"
    int isOtherDeductor = 1;        // 0 government
    QString tan, lastTan;           // the TAN and Last TAN boxes
    bool detailsChanged = false;    // "Changes in Deductor or Responsible Person's Details " is "Yes"
    int typeOfReturnIndex = 1;      // cmbTypeReturn ("Regular" 0 writes upload type "R")
    QDate created;
    tds::etds::BatchHeader header;              // the deductor page and master
    tds::etds::CorrectionBatchFields correction; // tokens, last TAN, last type
    std::vector<CorrectionChallanRow> challans;
    std::vector<CorrectionDeducteeRow> deductees;
};

struct DueBatches {
    bool c1 = false, c2 = false, c3 = false, c5 = false, c9 = false;
    bool cancellation = false;      // the TAN changed
};
// The one selection: modes upper-cased, untrimmed; rows without a section
// take no part; a challan marked "ADD" calls for C9.
DueBatches DecideBatches(const CorrectionFileInput& in);
int CountBatches(const DueBatches& due);

struct CorrectionFileResult {
    enum class Outcome { Written, NothingToWrite, Refused, Failed };
    Outcome outcome = Outcome::Failed;
    QString message;                // why not written
    QString companionPath;          // of a cancellation
};

// Writes the file at `path` (nothing stays on failure). `hash` is the
// consolidated file's (field 18 of the header).
CorrectionFileResult WriteCorrectionFile(const CorrectionFileInput& in, const QString& path, const QString& hash);

// The window's values and the deductor's master row. Throws DbError.
CorrectionFileInput CorrectionFileInputFromWindow(Frm2627_Q_NewLatest& w);

// "&Generate e-File..." of the Form 27A page: checks, the consolidated
// (.tds), challan status (.csi) and output files, the file, the messages
// and the validation utility.
void GenerateCorrectionFile(Frm2627_Q_NewLatest& w);

} // namespace tds::revised
