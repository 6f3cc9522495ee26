#pragma once
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include "platform/db/connection.h"

namespace tds::test {

// The key of databases that tests make; installations draw their own.
inline const QString kTestKey = QStringLiteral("TestKey-123456789");

// A temporary program folder (Data/, Report/, Styles/) that the settings
// layer points at for the life of the object.
class TempProgramDir {
public:
    TempProgramDir();
    ~TempProgramDir();
    QString path() const { return dir_.path(); }
    QString file(const QString& rel) const { return dir_.filePath(rel); }
    // Makes Data/VDB.mdb (and the bank database) from the schema, keyed with
    // the installation password written into this folder's settings.
    void makeDatabases();
    // Copies a shipped layout (a path under resources/Report, such as
    // "dos/f24.html") into this folder's Report/, with the shared parts the
    // layouts place and the layout it prints as ("layout:" in its header).
    // False when the layout cannot be copied.
    bool copyLayout(const QString& name) const;
private:
    QTemporaryDir dir_;
};

// A new database file from the full schema and reference rows, opened.
void makeDatabase(db::Connection& c, const QString& path, const QString& key = kTestKey);

// Every row of every table of `c`, one line each ("TABLE:a|b|<null>|..."),
// tables by name and rows in their stored order: "exactly as before".
QStringList everyRow(db::Connection& c);

// The source tree (for fixtures).
QString sourceDir();
// The text of a PDF file as pdftotext -layout reads it; empty when the
// tool cannot be run.
QString pdfText(const QString& pdf);
// The words of a PDF file where pdftotext -bbox finds them, one a line:
// "page x y word" (the word box's top left corner, in points, to a tenth);
// empty when the tool cannot be run.
QStringList pdfWords(const QString& pdf);
// The figures (amounts) of a PDF file that have a dark line within `gap`
// points of their left or right edge on the rendered page: a cell border
// they touch. "page N not drawn" when a page cannot be rendered.
QStringList figuresAtBorders(const QString& pdf, qreal gap);
// "" when two files' words (pdfWords) are the same, else the first that
// differs.
QString firstWordApart(const QStringList& printed, const QStringList& expected);

// The build's program folder (Report/ templates, Styles/ as shipped).
QString builtProgramDir();

// The usual umask (022) for the life of the object, so that a file meant to
// be its owner's only is checked as a user's session creates it.
class UsualUmask {
public:
    UsualUmask();
    ~UsualUmask();
    UsualUmask(const UsualUmask&) = delete;
    UsualUmask& operator=(const UsualUmask&) = delete;
private:
    unsigned was_;
};
// A file's permission bits (0644, 0600, ...); -1 when it is not there.
int fileMode(const QString& path);

// Limits the test process's address space to `bytes` (a corpus of damaged
// files must end in errors, not in runaway allocations); a tighter limit
// already in force stays. False when the limit could not be set. The limit
// is on what the program allocates: the C library's allocator keeps its
// reserve of address space for threads (64 MB for each thread alive at
// once, little of it used) to two such reserves, so that checks run on
// many threads at once do not meet the limit by chance.
bool limitAddressSpace(unsigned long long bytes);
// The most address space the test process has held so far, in bytes.
unsigned long long addressSpacePeak();

} // namespace tds::test
