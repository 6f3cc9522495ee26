#pragma once
// A non-resident deductee without PAN escapes the higher rate when the
// deductor holds the deductee's own contacts: e-mail address, contact
// number, address in the country of residence and tax identification
// number there. The 27Q statement carries these four, from the deductee
// master, only for the deduction rows of such a deductee. The rule lives
// here, below the masters and the statement writers alike, so that the
// writer and the master's tips can never tell two stories.
#include <QString>
#include <QStringList>

namespace tds::masters {

// The first year end whose 27Q statement carries the contacts (2016-17).
constexpr int kNonResidentContactsFirstYearEnd = 2017;

// The remark of a deduction at a lower rate than the higher one for want of
// a PAN, the rate (in percent) the deduction stays below, and the natures of
// remittance the contacts go with (codes of the published list).
QString nonResidentContactsRemark();
int nonResidentContactsRateBelow();
const QStringList& nonResidentContactsRemittances();

// Whether a 27Q deduction row carries the contacts: year end 2017 or later,
// the remark exactly "C", the rate as written below 20 and the nature of
// remittance one of the codes above.
bool nonResidentContactsCarried(int yearEnd, const QString& remark, const QString& writtenRate,
                                const QString& remittanceCode);

// The tip of a master box whose value is one of the contacts (`what`: "The
// e-mail address", ...): when the statement file carries it.
QString nonResidentContactsTip(const QString& what);

} // namespace tds::masters
