#pragma once
// The update modes ("marks") a correction file carries stay on the stored
// correction rows once the file is written. A further correction of the
// quarter corrects the statement as that file left it, and must not carry
// them again: the day the file was written is kept with the statement's
// correction header, and the window opening the quarter again offers to
// take the marks in.
#include <QDate>
#include <QString>
#include <optional>
#include <vector>

#include "revised/CorrWindowParts.h"

class QWidget;
namespace tds::db { class Connection; }

namespace tds::revised {

// Notes on the statement's correction header (DEDUCTOR_TRANS_CORR) the day
// a correction file of it was written and kept.
void NoteCorrectionFileWritten(tds::db::Connection& c, const corrwin::CorrRowsKey& key, const QDate& day);

// A correction table whose rows carry marks: its rows of the statement, and
// what a kept row's corrected values become as filed ("Last" = current).
struct CorrMarkedRows {
    QString table;
    corrwin::CorrRowsKey key;
    QString asFiled;
};
// The statement's correction header and the tables of its marked rows.
struct CorrMarkSet {
    corrwin::CorrRowsKey header;
    std::vector<CorrMarkedRows> rows;
};
// A non-salary statement's challan and deductee rows, all under its key.
CorrMarkSet NonSalaryCorrMarks(const corrwin::CorrRowsKey& key);
// A 24Q statement's challan rows (kept by form) and its deduction and
// salary rows (kept by deductor, year and quarter).
CorrMarkSet Salary24CorrMarks(int drCode, const QString& prevYear, const QString& formTag, int fQuarter);

// The day of the written file, when the statement's rows still carry
// marks; none otherwise.
std::optional<QDate> WrittenMarksPending(tds::db::Connection& c, const CorrMarkSet& marks);

// Takes the marks in as the statement now filed, in one transaction: rows
// marked Delete leave the correction tables; the others lose their mark and
// their corrected values become their values as filed ("Last"); the note of
// the written file goes. Throws with nothing changed.
void TakeInWrittenMarks(tds::db::Connection& c, const CorrMarkSet& marks);

// Leaving the deductor page of a quarter whose rows still carry a written
// file's marks: says so and, on Yes, takes them in. False (logged under
// `place`) when the rows could not be read or taken in.
bool OfferToTakeInWrittenMarks(const CorrMarkSet& marks, const QString& caption, QWidget* parent,
                               const QString& place);

} // namespace tds::revised
