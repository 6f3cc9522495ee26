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

// The log line for a moment: "dd/MM/yyyy hh:mm:ss message place".
QString FormatLogLine(const QDateTime& when, const QString& message, const QString& place);

// Title of the warning box; the components set their own.
void SetTitle(const QString& title);
QString Title();

// The message of a caught failure: its number, two blanks, its description
// (a database error's code, 0 for others).
QString ErrorText(const std::exception& e);

// The moment stamped on log lines; tests put in their own.
void SetNow(std::function<QDateTime()> now);

} // namespace modError
