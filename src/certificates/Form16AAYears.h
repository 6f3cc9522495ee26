#pragma once
// The years Form No. 16AA is offered and printed for, which the 24Q editor,
// the 24Q correction and the certificate generator all ask.
#include <QString>

namespace tds::certificates {

// Form No. 16AA, the salary certificate-cum-return of income of a resident
// whose salary before the deductions of section 16 did not exceed one lakh
// fifty thousand rupees, stood in rule 31(1)(a) of the Income-tax Rules,
// 1962 for the year ends 2004 to 2010:
//  - the Income-tax (5th Amendment) Rules, 2004 (Notification No. 12/2004
//    of 12 January 2004, in force from 1 April 2004) inserted the proviso to
//    rule 31(1)(a) naming it, and the form in Appendix II;
//  - the Income-tax (First Amendment) Rules, 2010 (Notification No. 9/2010
//    of 18 February 2010, in force from 1 April 2009) substituted rule 31
//    with the proviso kept and gave the forms of the year 2009-10, Form No.
//    16AA among them (the CBDT's Circular No. 1/2010 of 11 January 2010 on
//    the salaries of 2009-10 still annexes the form);
//  - the Income-tax (6th Amendment) Rules, 2010 (Notification No. 41/2010,
//    S.O. 1261(E) of 31 May 2010, in force from 1 April 2010) substituted
//    rule 31 again: its sub-rule (1) names Form No. 16 for every deduction
//    under section 192 and Form No. 16A for the others, and Form No. 16AA is
//    named no more (the CBDT's Circular No. 8/2010 of 13 December 2010 on
//    the salaries of 2010-11 annexes Form No. 16 of that notification only).
// The year ending 31 March 2010 is therefore the last one of Form No. 16AA;
// the program's first year end (2004) is its first.
inline constexpr int kForm16AALastYearEnd = 2010;
bool Form16AAInForce(const QString& yearEnd);
// What the user is told when Form 16AA is asked for a later year.
QString Form16AANotInForceText(const QString& yearEnd);
// True for a year the form stands in; else says so (a message box) and
// returns false.
bool OfferForm16AA(const QString& yearEnd);

} // namespace tds::certificates
