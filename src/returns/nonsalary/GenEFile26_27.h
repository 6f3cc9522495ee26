#pragma once
// The quarterly statement file of Forms 26Q, 27Q and 27EQ, written from what
// the non-salary editor shows: its deductor and Form 27A pages, its challan
// grid and its deductee (buyer) grid, saved or not, with the deductor's
// master row.
//
// The writer works on a plain copy of those values (StatementFileInput),
// which StatementFileInputFromWindow takes from an editor window and a test
// can fill directly. It writes FH, BH, then for each challan row its CD
// record followed by the DD records of the challan's deductee rows, and
// nothing unless the whole file can be written:
//  - the challans are the challan grid's rows down to the first one without
//    a serial number; the batch header's challan count and deposit total are
//    taken from exactly these rows;
//  - two of them with the same serial are refused (their deductee rows would
//    be written under both);
//  - a value holding "^", a carriage return or a line feed is refused, with
//    the row and the value named;
//  - a file that cannot be written completely is removed.
#include <vector>
#include <QDate>
#include <QString>
#include <QStringList>

#include "returns/etds/deductee.h"
#include "returns/etds/masters.h"

class Frm2627_Q_NewLatest;
namespace tds::db { class Connection; }

namespace tds::nonsalary {

// The columns of the rows the writer reads (StatementFileInput): the
// editor's grid layouts, which other windows fill their rows in.
namespace statementcols {

// Challan rows.
enum ChallanCol {
    ChSrNo = 0, ChSection = 1, ChSectionCode = 2, ChTax = 3, ChSurcharge = 4, ChCess = 5, ChInterest = 6,
    ChFee = 7, ChOthers = 8, ChTotal = 9, ChCheque = 10, ChBsr = 11, ChDate = 12, ChChallanNo = 13,
    ChBookEntry = 14, ChReceipt = 15, ChDdoSeq = 16, ChMinorHead = 18, ChRemarks = 19, ChDedTotal = 25,
    ChDedTax = 26, ChDedSurcharge = 27, ChDedCess = 28
};

// Deductee rows.
enum DeducteeCol {
    DdChallanSrNo = 0, DdSection = 4, DdTdsCode = 5, DdName = 12, DdDeCode = 13, DdRefNo = 15, DdCode = 16, DdPurchases = 17,
    DdAmountPaid = 18, DdPaymentDate = 19, DdBookEntry = 20, DdRate = 21, DdTds = 22, DdSurcharge = 23,
    DdCess = 24, DdTotalDeducted = 25, DdTotalDeposited = 26, DdDeductionDate = 27, DdGrossingUp = 32,
    DdRemark = 33, DdNonResident = 34, DdPermanentEstablishment = 35, DdCert197 = 36, DdRateActOrDtaa = 38,
    DdAck15CA = 40, DdCashFirst = 42, DdOptOut = 48, DdRecNo = 49, DdRemittance = 50, DdCountry = 51
};

} // namespace statementcols

struct StatementFileInput {
    QString formTag;                 // "26", "27", "27E"
    QString yearEnd;                 // the editor's year end (four digits)
    // Deductor page
    QString deductorName;            // Text1(0)
    QString assessmentYear;          // Text1(1), e.g. 2024-25
    QString branch;                  // Text1(17)
    QString deductorAddressChanged;  // text shown by Combo1(0)
    int quarterIndex = -1;           // Combo1(3): 0..3, -1 none
    tds::etds::ResponsiblePerson responsible;
    // Form 27A page
    int returnTypeIndex = 0;         // cmbTypeReturn: 0 "Regular", other "Revised Return" / none
    int filedEarlierIndex = -1;      // cmbRetrnFiledEarlier: 0 "Yes", 1 "No", -1 unanswered
    QString previousToken;           // txtF27(12)
    // The deductor's category (DIZO_Main after SetDeductorCategory)
    QString typeCode;
    int isOtherDeductor = 1;
    tds::etds::DeductorMaster master;
    // The grids' data rows (row 1 onwards), every cell as text; a short row
    // reads as empty cells.
    std::vector<QStringList> challanRows;    // Flx1, 30 columns
    std::vector<QStringList> deducteeRows;   // flx, 52 columns
    QDate created;                   // the file's creation date
};

// The record cells of a deductee row (the layout above) under the challan
// of `challanSerial`.
tds::etds::DeducteeCells DeducteeCellsOfRow(const QStringList& row, const QString& challanSerial);

// The deductor's DEDUCTOR_MASTER row with its ministry code; not found: all
// empty. Throws tds::db::DbError.
tds::etds::DeductorMaster ReadDeductorMaster(tds::db::Connection& db, qint64 drCode);

// The editor's values, with the master row of the deductor kept with its
// name box (read on the shared connection) and the category globals.
// Throws tds::db::DbError.
StatementFileInput StatementFileInputFromWindow(Frm2627_Q_NewLatest& w);

struct StatementFileResult {
    enum class Outcome { Written, Refused, Failed };
    Outcome outcome = Outcome::Failed;
    QString message;   // why it was refused or failed ("" when written)
    qint64 lines = 0;
    qint64 bytes = 0;
    bool written() const { return outcome == Outcome::Written; }
};

// Why the rows of `in` cannot make a file (two challans with one serial, a
// row without its section code or, in a 27Q, its nature of remittance;
// with `db`, a row whose deductee master holds no PAN), or "" when they
// can: told before anything is asked or written. Throws tds::db::DbError
// (only with `db`).
QString StatementRowsRefusal(const StatementFileInput& in, tds::db::Connection* db = nullptr);

// Writes the file at `path`. Reads DEDUCTEE_MASTER (the deductees' PAN and
// contacts) and, for year ends up to 2013, NTR_PAY_Master (the challans'
// section codes) on `db`. Never throws.
StatementFileResult WriteStatementFile(const StatementFileInput& in, const QString& path, tds::db::Connection& db);

// The editor's writer: takes the window's values, writes the file and tells
// the user: "File generated - " and the path when it is written, the reason
// when it is refused, the failure through the error logger otherwise.
// True only when the file was written.
bool GenEFile26_27(Frm2627_Q_NewLatest& w, const QString& path);

} // namespace tds::nonsalary
