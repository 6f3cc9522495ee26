#pragma once
// The update modes ("marks") a correction file carries stay on the stored
// correction rows once the file is written. A further correction of the
// quarter corrects the statement as that file left it, and must not carry
// them again: the day the file was written is kept with the statement's
// correction header, and the window opening the quarter again offers to
// take the marks in.
#include <QDate>
#include <optional>

#include "revised/CorrWindowParts.h"

namespace tds::db { class Connection; }

namespace tds::revised {

// Notes on the statement's correction header (DEDUCTOR_TRANS_CORR) the day
// a correction file of it was written and kept.
void NoteCorrectionFileWritten(tds::db::Connection& c, const corrwin::CorrRowsKey& key, const QDate& day);

// The day of the written file, when the statement's challan or deductee
// rows still carry marks; none otherwise.
std::optional<QDate> WrittenMarksPending(tds::db::Connection& c, const corrwin::CorrRowsKey& key);

// Takes the marks in as the statement now filed, in one transaction: rows
// marked Delete leave the correction tables; the others lose their mark and
// their corrected values become their values as filed ("Last"); the note of
// the written file goes. Throws with nothing changed.
void TakeInWrittenMarks(tds::db::Connection& c, const corrwin::CorrRowsKey& key);

} // namespace tds::revised
