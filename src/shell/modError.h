#pragma once
// The one error logger: every procedure that traps an unexpected failure
// hands it a message ("number  description") and the place it happened.
#include <QDateTime>
#include <QString>
#include <exception>
#include <functional>

namespace modError {

// Shows the warning box and appends a line to errors.log in the program
// folder; silent != 0 does nothing at all. Never throws. A log that cannot
// be written is told in a box and the program goes on.
void LogError(const QString& message, const QString& place, int silent = 0);

// Appends a line to errors.log without a box: what the program did on
// its own that the user is told in a box of its own (a start-up that
// tidied what a killed run left). Never throws.
void LogNote(const QString& message, const QString& place);

// A caught failure logged and told. One the user can mend himself (a full
// disk, a data file held by another program) is told in his words, with
// `consequence` ("nothing was saved."), and no call to the vendor; the log
// keeps its technical text. Any other goes to LogError(wording(e), place).
void ReportError(const std::exception& e, const QString& place,
                 QString (*wording)(const std::exception&) = nullptr,
                 const QString& consequence = QStringLiteral("nothing was saved."));

// The log line for a moment: "dd/MM/yyyy hh:mm:ss message place".
QString FormatLogLine(const QDateTime& when, const QString& message, const QString& place);

// Title of the warning box; the components set their own.
void SetTitle(const QString& title);
QString Title();

// The message of a caught failure: its number, two blanks, its description
// (a database error's code, 0 for others).
QString ErrorText(const std::exception& e);

// Makes the running tds::ui::Application log and tell, as ReportError
// does, every failure an event handler lets out, the place the class of
// the window it happened in; the program goes on. Every program with
// windows calls it at start.
void CatchEscapedErrors();

// The moment stamped on log lines; tests put in their own.
void SetNow(std::function<QDateTime()> now);

} // namespace modError
