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
//
// Every line is put through the whole-file check of the format
// (statementcheck.h) as it is handed to the file, and the end of the file
// at commit(): a file the check refuses is not kept, and the message names
// the line, the record, the field and the row of the statement it came from.
#include <functional>
#include <optional>
#include <vector>
#include <QByteArray>
#include <QString>
#include <memory>
#include "returns/etds/record.h"
#include "returns/etds/statementcheck.h"

class QSaveFile;

namespace tds::etds {

QByteArray toAnsi(const QString& text);

// One record written straight as the bytes of its line, for the builders
// of the many lines of a statement (see StatementFile::writeItemLines): no
// Record and no string per field is made. Fields are numbered as a
// Record's and set in increasing order (a field set out of order throws
// std::logic_error); a field not set stays empty. Each value is converted
// as the file writes it and looked at for "^", CR and LF; such a record is
// refused, and its item built again as Records that name their fields.
// The origins a builder gives are not kept (they are only read for a
// refused record): the parameter lets one builder fill a Record or a line.
class LineFields {
public:
    void set(int field, QStringView value, QStringView origin = {});
    // Appends to the value of the field set last.
    void append(QStringView more);
    void appendLatin1(const char* text, qsizetype size);
    // The value of plain ASCII text upper-cased ("a".."z" only; a value
    // holding any other character is the caller's to convert).
    void setAsciiUpper(int field, QStringView value, QStringView origin = {});

private:
    friend class ItemLines;
    LineFields() = default;
    // Room for `size` bytes of `field`'s value (the "^" before each field
    // from the last one set written): where they go.
    char* room(int field, qsizetype size);
    // Room for `size` more bytes: where they go.
    char* more(qsizetype size) {
        if (end_ - at_ < size) [[unlikely]] grow(size);
        char* p = at_;
        at_ += size;
        return p;
    }
    void grow(qsizetype size);
    void open(QByteArray* bytes, int fieldCount);
    // The line's bytes end at the last one written (the room beyond is
    // given back).
    void close();
    QByteArray* bytes_ = nullptr;
    // The line is written into room taken ahead in `bytes_`, not grown
    // field by field: `at_` is where the next byte goes, `end_` the room's end.
    char* at_ = nullptr;
    char* end_ = nullptr;
    int last_ = 0;       // the field set last
    int count_ = 0;
    bool breaking_ = false;
};

// Where the maker given to StatementFile::writeItemLines puts the records
// of one item: records built as Records (add), or lines written straight
// (line). While the names are kept (keepsNames(): a refused item built
// again) every record must be added as a Record, with its origins.
class ItemLines {
public:
    bool keepsNames() const { return records_ != nullptr; }
    void add(Record&& record);
    // A line of `fieldCount` fields with field 2 set to `type`; it ends with
    // the next line or record, or the item. Throws std::logic_error while
    // the names are kept.
    LineFields& line(QStringView type, int fieldCount);

private:
    friend class StatementFile;
    friend struct ChunkBuilder;
    explicit ItemLines(std::vector<Record>* records) : records_(records) {}
    ItemLines(QByteArray* bytes, std::vector<qsizetype>* lineEnds) : bytes_(bytes), lineEnds_(lineEnds) {}
    void endLine();
    std::vector<Record>* records_ = nullptr;   // keeping the names
    QByteArray* bytes_ = nullptr;
    std::vector<qsizetype>* lineEnds_ = nullptr;
    LineFields line_;
    bool open_ = false;
    int given_ = 0;          // records and lines given so far
    qsizetype lineStart_ = 0;
    std::optional<Record> refusedRecord_;
    int refused_ = -1;          // the first of them that holds a breaking value
    qsizetype refusedAt_ = 0;   // where its bytes began
};

class StatementFile {
public:
    // Invalid: the whole-file check refused a line or the file's end.
    enum class Failure { None, BadValue, Io, Invalid };
    // Whether the lines are checked as a statement file. Only a test of the
    // writing itself, whose records are no statement, goes without.
    enum class Check { Whole, None };

    explicit StatementFile(const QString& path, Check check = Check::Whole);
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
    // The same, the records of an item given to an ItemLines: lines written
    // straight into the file's bytes, or Records. The item of a refused
    // line or record is built again with the names kept, as Records.
    using LineMaker = std::function<void(qint64 item, ItemLines& lines)>;
    bool writeItemLines(qint64 count, const LineMaker& make);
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
    // A failure the user mends in the statement (a refused value or a
    // refusal of the check), as against one of the disk.
    bool refused() const { return failure_ == Failure::BadValue || failure_ == Failure::Invalid; }
    const std::optional<BadValue>& badValue() const { return bad_; }
    // The check's finding when it refused the file.
    const std::optional<StatementFault>& fault() const { return fault_; }
    // The row the refused line came from ("" when not known).
    const QString& faultSource() const { return faultSource_; }
    // What went wrong, for the user and the error log: the refused value's
    // message, or the system's description of the I/O failure ("No space
    // left on device") with the path and that nothing was kept.
    QString errorText() const { return error_; }

private:
    // `err`: the errno of the call that failed, 0 when not known.
    void failIo(const QString& what, int err = 0);
    bool flushBuffer();
    bool refuse(Record& record);
    // Puts the line just written (without its line end) through the check.
    bool checkLine(const char* bytes, qsizetype size);
    // Ends the file for the check's fault; `record` is the line's record
    // when it is at hand.
    bool invalid(const Record* record);
    // The rows of the declaring lines (FH, BH, CD, SD) written one by one:
    // a count that does not match is found later than its line.
    void keepSource(const Record& record);
    QString path_;
    std::unique_ptr<StatementChecker> checker_;
    std::vector<std::pair<qint64, QString>> sources_;
    std::optional<StatementFault> fault_;
    QString faultSource_;
    // Lines not yet handed to the file: a statement of a hundred thousand
    // lines goes out in a few large writes.
    QByteArray buffer_;
    std::unique_ptr<QSaveFile> file_;
    qint64 lines_ = 0;
    qint64 bytes_ = 0;
    qint64 flushed_ = 0;   // the bytes handed to the file
    Failure failure_ = Failure::None;
    std::optional<BadValue> bad_;
    QString error_;
    bool committed_ = false;
};

} // namespace tds::etds
