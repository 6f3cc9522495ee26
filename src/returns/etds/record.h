#pragma once
// One record of an e-TDS statement file: a fixed number of text fields that
// the file joins with "^" on one line. Field 1 is the line number (the file
// writer fills it in), field 2 the record type.
//
// A value is written unchanged: there is no quoting and no escaping in the
// format, so a value holding "^", a carriage return or a line feed would
// shift every later field of its record. findBadValue() finds such a value
// and the file writer refuses the record; for that message every field can
// carry the name of the box, cell or column it came from (its origin), and
// the record the name of the row it was built from (its source).
#include <optional>
#include <utility>
#include <vector>
#include <QString>

namespace tds::etds {

// Whether the records built on this thread keep the origins and the source
// they are given (they do unless a KeptOrigins scope says otherwise). The
// file writer builds the records of many items without them, since they
// are read only for a refused record, and builds a refused item again with
// them; a builder that makes a source text for each record makes it only
// when they are kept.
bool originsKept();
class KeptOrigins {
public:
    explicit KeptOrigins(bool keep);
    ~KeptOrigins();
    KeptOrigins(const KeptOrigins&) = delete;
    KeptOrigins& operator=(const KeptOrigins&) = delete;

private:
    bool previous_;
};

class Record {
public:
    // A record of `fieldCount` empty fields with field 2 set to `type`.
    Record(const QString& type, int fieldCount);

    const QString& type() const { return type_; }
    int fieldCount() const { return int(values_.size()); }

    // Fields are numbered from 1, as the file formats number them. A number
    // outside the record throws std::out_of_range.
    // (Copied by construction and moved in: inline, where QString's copy
    // assignment is a call.)
    void set(int field, const QString& value) { values_[std::size_t(index(field))] = QString(value); }
    void set(int field, const QString& value, const QString& origin);
    // A value made for the record is moved in (no reference count taken:
    // a statement sets millions of fields).
    void set(int field, QString&& value) { values_[std::size_t(index(field))] = std::move(value); }
    void set(int field, QString&& value, const QString& origin);
    const QString& value(int field) const { return values_[std::size_t(index(field))]; }
    // The name of what the field was taken from; "" when none was given
    // (or the record was built while origins were not kept).
    QString origin(int field) const;

    // The row or part of the statement the record was built from ("Challan
    // row 2", "Deductee row 7", "Deductor details"); not kept while origins
    // are not.
    void setSource(const QString& source);
    const QString& source() const { return source_; }

    // The fields joined by "^" (no line end).
    QString text() const;
    // Every field's value, field 1 first.
    const std::vector<QString>& values() const { return values_; }

private:
    // Inline: a statement sets millions of fields; only the throw is not.
    int index(int field) const {
        if (field < 1 || field > int(values_.size())) [[unlikely]] outOfRange(field);
        return field - 1;
    }
    [[noreturn]] void outOfRange(int field) const;
    void addOrigin(int field, const QString& origin);
    QString type_;
    std::vector<QString> values_;
    // (field, origin) in the order given, the last for a field counting:
    // most fields of a record name one, but a record is built for every
    // line and its origins read only when it is refused.
    std::vector<std::pair<int, QString>> origins_;
    QString source_;
};

// A value that cannot be written because it holds a separator or a line
// break.
struct BadValue {
    QString source;      // the record's source
    QString recordType;  // "BH", "CD", ...
    int field = 0;
    QString origin;      // "" when the field has none
    QString value;
    QString what;        // "a \"^\"", "a carriage return", "a line feed"
};

// True when the text holds "^", a carriage return or a line feed.
bool holdsBreakingCharacter(const QString& text);
// The first field of the record (field 1 included) that holds one.
std::optional<BadValue> findBadValue(const Record& record);
// The user's message for a refused value: which value of which row, and why
// nothing was written.
QString describe(const BadValue& bad);

} // namespace tds::etds
