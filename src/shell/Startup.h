#pragma once
// Start-up of the main program: the single-instance test, the database, the
// registry values, the switches, the splash and the year selection.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

namespace DIZO_Main {

// The program's entry procedure. `arguments` are the command-line arguments
// after the program name. Returns true when a window is up and the event
// loop should run; false when the program is to end (a second instance, a
// failed start, or the user chose to exit).
bool Main(const QStringList& arguments);

// Runs the year selection after the splash: the year window, then the main
// window once a year is accepted.
void ContinuePro();

// Today's date for the year proposal; tests put in their own clock.
using Clock = std::function<QDate()>;
void SetClock(Clock clock);     // an empty clock restores the system's
QDate Today();

// The proposed year end: the current calendar year up to 25 April, the next
// one from 26 April; never later than the last year end accepted.
QString GetDefaultYearEnd();
QString GetDefaultYearEnd(const QDate& today);

// The program's version: major.minor.revision ("16.3.0").
QString ProgramVersion();
// Writes the registry value "Version".
void SaveVersionToRegistry();

// Waits the given number of seconds while window events go on being handled.
void WaitSeconds(int seconds);

// The short-date format of the program ("dd/MM/yyyy" from start-up). It is
// the program's own: the system's locale is left alone. An empty format
// changes nothing.
void SetSystemDateFormat(const QString& format);
QString ShortDateFormat();
// A date and time as the status bar and the About box show them: the short
// date, and the time when it is not midnight.
QString FormatGeneralDate(const QDateTime& when);

// The command-line switches, each found anywhere in the command line by a
// case-sensitive search for its text.
struct Switches {
    bool tcs = false;          // "/tcs"
    bool grtrWinXP = false;    // "/GrtrWinXP"
    bool zel = false;          // "/zel"
};
Switches ParseSwitches(const QStringList& arguments);

// Ends the program at once: open windows are not asked to close. Tests put
// in their own handler to see it happen.
void EndProgram();
using EndHandler = std::function<void()>;
void SetEndProgramHandler(EndHandler handler);   // empty restores the default
// True once EndProgram ran.
bool Ending();
void ResetEnding();   // for tests

// The look code written to "ProdctLook".
inline const char* kLookZel = "zel";
inline const char* kLookKop = "kop";
// The default theme colour, RGB(164, 195, 235) as decimal text.
inline const char* kDefaultTheme = "15451044";

} // namespace DIZO_Main
