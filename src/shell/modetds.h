#pragma once
#include <optional>
// Thin wrappers around the operating system and one text routine: a
// fixed-width field, opening a file, program or web address, and the
// program's registry values.
#include <QString>
#include <QStringList>

class QWidget;

namespace modetds {

// Alignments of PadText.
enum PadAlign { PadLeft = 0, PadRight = 1, PadCentre = 2 };

// The text cut or padded to exactly `width` characters with `fill`:
// 0 text then fill, 1 fill then text, 2 centred (an odd gap puts the extra
// fill on the right). A longer text is cut to its first `width` characters
// whatever the alignment; any other alignment gives "". The pad is made of
// blanks each replaced by `fill`, so a fill of other than one character
// changes the length accordingly.
QString PadText(const QString& text, int width, const QString& fill, int alignment);

// The path as the report and program starters take it: the absolute path of
// an existing file or folder, "" when there is none. Paths are used in full;
// there is no short form.
QString GetShortPath(const QString& path);

// Opens a web address in the browser, starts a program, or opens a document
// with the desktop's application for it. `parameters` are the program's
// arguments, separated by blanks (quotes group words); they reach the
// program as an argument list, never through a shell. `folder` is its
// working folder. Nothing is shown on failure: the result is false and
// LastShellError() tells why. `showMode`, `verb` and `parent` are kept for
// the callers' sake; windows open normally.
bool ShellOpen(const QString& file, int showMode = 1, const QString& parameters = QString(),
               const QString& folder = QString(), const QString& verb = QStringLiteral("open"),
               QWidget* parent = nullptr);
// Number and description of the last ShellOpen failure ("" after success).
struct ShellError {
    int number = 0;
    QString description;
    QString source;
};
ShellError LastShellError();

// Starts a program with an argument list (never through a shell) in the
// working folder (none: the program's own folder). False when it cannot be
// started.
bool StartProgram(const QString& program, const QStringList& arguments, const QString& folder);

// The hash of a consolidated statement file: field 15 of its first line
// ("" when the line has fewer fields). A file that cannot be read gives
// nullopt and `error` (naming the file); the caller stops and tells it.
std::optional<QString> GenTDSFileHashCode(const QString& path, QString* error = nullptr);

// The program's registry values: "ERROR" for a value never written.
QString RegRead(const QString& name);
// Failures are not reported.
void RegWrite(const QString& name, const QString& data);

} // namespace modetds
