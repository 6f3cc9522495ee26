#pragma once
// The writer of one statement file. Lines go to a temporary file beside the
// target; only commit() puts the file in place, so the target never holds a
// half-written statement: a file that cannot be written completely is
// removed and the failure is reported instead (an existing file of that name
// stays as it was).
//
// Every record gets its line number in field 1 as it is written (1, 2, 3...
// in writing order; a 64-bit counter, so a statement of any size the format
// allows is written) and ends with carriage return and line feed, the last
// line included. A record holding a value that would break the layout
// ("^", CR, LF; see record.h) is refused and the whole file abandoned.
//
// Text is written in Windows-1252, the single-byte code page the validation
// utility reads; a character outside it is written as "?".
#include <functional>
#include <optional>
#include <vector>
#include <QByteArray>
#include <QString>
#include <memory>
#include "returns/etds/record.h"

class QSaveFile;

namespace tds::etds {

QByteArray toAnsi(const QString& text);

class StatementFile {
public:
    enum class Failure { None, BadValue, Io };

    explicit StatementFile(const QString& path);
    ~StatementFile();   // abandons a file that was not committed
    StatementFile(const StatementFile&) = delete;
    StatementFile& operator=(const StatementFile&) = delete;

    const QString& path() const { return path_; }

    // Creates the temporary file. False on failure (see errorText()).
    bool open();
    // Sets field 1 to the next line number and appends the record. False
    // (and nothing more is written) after any failure.
    bool write(Record& record);
    // Writes the records that `make` gives for the items 0..count-1, in item
    // order (an item may give several records, or none), as write() would
    // one after the other: consecutive line numbers, the first refused value
    // or failure ends the file. The records are built and checked on a few
    // threads at once, so `make` must only read what it shares (rows,
    // masters, contexts). The records are built without origins or source
    // (see originsKept()); the item of a refused record is built again with
    // them, so `make` gives the same records each time it is asked. An
    // exception from `make` abandons the file and is thrown again here.
    using RecordMaker = std::function<void(qint64 item, std::vector<Record>& records)>;
    bool writeItems(qint64 count, const RecordMaker& make);
    // Puts the complete file in place. False when the last writes or the
    // rename fail; the temporary file is then removed.
    bool commit();
    // Gives up: the temporary file is removed, the target is not touched.
    void abandon();

    // The number the next record gets (1 before the first).
    qint64 nextLineNumber() const { return lines_ + 1; }
    qint64 linesWritten() const { return lines_; }
    qint64 bytesWritten() const { return bytes_; }

    Failure failure() const { return failure_; }
    const std::optional<BadValue>& badValue() const { return bad_; }
    // What went wrong, for the user and the error log: the refused value's
    // message, or the system's description of the I/O failure with the path.
    QString errorText() const { return error_; }

private:
    void failIo(const QString& what);
    bool flushBuffer();
    bool refuse(Record& record);
    QString path_;
    // Lines not yet handed to the file: a statement of a hundred thousand
    // lines goes out in a few large writes.
    QByteArray buffer_;
    std::unique_ptr<QSaveFile> file_;
    qint64 lines_ = 0;
    qint64 bytes_ = 0;
    Failure failure_ = Failure::None;
    std::optional<BadValue> bad_;
    QString error_;
    bool committed_ = false;
};

} // namespace tds::etds
