#pragma once
// Checks of the values users type: dates, PAN, TAN, e-mail addresses, year
// ends, and the grid check that marks bad date and PAN cells in red.
#include <QList>
#include <QString>

class QWidget;
namespace tds::ui { class FlexGrid; }

namespace DIZO_Main {

// dd/mm/yyyy with one or two digits for the day, one to three for the month
// (the whole text is ten characters) and a real calendar day. Digits only in
// each part. Unless quiet != 0, a failure is shown ("Please Enter Date" for
// an empty text, else "Please Enter Valid Date") in a box titled
// "Date Validation".
bool IsValidDate(const QString& text, int quiet = 0);

// A PAN (five letters, four digits, a letter; the fourth a holder status
// letter C P H F A T B L J G) or one of the PAN status words. Never shows a
// message. The revised-returns component's rule knows the six status words
// PANNOTAVBL, PANAPPLIED, PANINVALID, NOTAPPLIED, APPLIEDFOR and PANNOTREQD
// and no holder-status letter. Both compare exactly (no trimming, capitals).
enum class PanRule {
    Program,     // as above
    Component,   // the revised returns: six status words or AAAAA9999A, any fourth letter
};
bool IsValidPAN(QStringView text, PanRule rule = PanRule::Program);
// The ten-character form of a PAN alone, without the status words.
bool IsPanForm(QStringView text, PanRule rule = PanRule::Program);

// A TAN (four letters, five digits, a letter) or one of the TAN status words.
// Never shows a message.
bool IsValidTAN(QStringView text);

// A PIN code: six digits. Never shows a message.
bool IsValidPIN(QStringView text);

// True when the text holds both "." and "@"; else the "Invalid E-mail ID"
// warning and false.
bool IsValidEmail(const QString& text);

// The range of year ends the program accepts.
constexpr int kFirstYearEnd = 2004;
constexpr int kLastYearEnd = 2026;

// A year end the program accepts (2004 to 2026). Blanks alone: false without
// a message; fewer than four characters: the format message; out of range:
// the range message.
bool IsValidYear(const QString& text);

// A date box of a Form 27A page left with `text`: an empty box is allowed
// (the statement's checks ask for the dates it needs); anything else must be
// a real dd/mm/yyyy day, else the window is told why and false returned.
bool CheckForm27ADate(QWidget* window, const QString& text);

} // namespace DIZO_Main

namespace MOD_Validator {

// Marks the bad cells of a statement grid: mode 1 checks dates (the year of
// the cell must be the year end or the one before), mode 2 PANs. A bad cell
// turns red and bold, a good one black and normal. Rows whose check column
// (2 for dates, 1 for PANs) is empty are skipped. The last entry of
// `columns` is not checked (callers list n + 1 entries for n columns).
// Returns true when no bad cell was found; another mode returns true and
// touches nothing.
bool ValidateGridDates(int mode, int yearEnd, tds::ui::FlexGrid& grid, const QList<int>& columns);

} // namespace MOD_Validator
