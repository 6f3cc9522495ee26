#pragma once
// The years Form No. 16AA is offered and printed for, which the 24Q editor,
// the 24Q correction and the certificate generator all ask.
#include <QString>

namespace tds::certificates {

// Form No. 16AA, the salary certificate-cum-return of a small salary, is
// offered and printed for the year ends up to 2019 only. Rule 31(1)(a) of
// the Income-tax Rules, 1962 has named Form No. 16 alone for salaries since
// the Income-tax (Sixth Amendment) Rules, 2010; the Income-tax (3rd
// Amendment) Rules, 2019 (Notification No. 36/2019, G.S.R. 304(E) of 12
// April 2019, in force from 12 May 2019) recast Form No. 16 with the Part B
// that every later year prints, and no later year has a Form No. 16AA.
// 2019 is also the last year end the form's worksheets keep.
inline constexpr int kForm16AALastYearEnd = 2019;
bool Form16AAInForce(const QString& yearEnd);
// What the user is told when Form 16AA is asked for a later year.
QString Form16AANotInForceText(const QString& yearEnd);
// True for a year the form stands in; else says so (a message box) and
// returns false.
bool OfferForm16AA(const QString& yearEnd);

} // namespace tds::certificates
