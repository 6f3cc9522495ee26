#include "returns/etds/record.h"

#include <algorithm>
#include <stdexcept>

namespace tds::etds {

namespace {
thread_local bool tOriginsKept = true;
} // namespace

bool originsKept() { return tOriginsKept; }

KeptOrigins::KeptOrigins(bool keep) : previous_(tOriginsKept) { tOriginsKept = keep; }
KeptOrigins::~KeptOrigins() { tOriginsKept = previous_; }

Record::Record(const QString& type, int fieldCount) : type_(type), values_(std::size_t(std::max(fieldCount, 2))) {
    values_[1] = QString(type);
}

void Record::outOfRange(int field) const {
    throw std::out_of_range("field " + std::to_string(field) + " outside a record of " +
                            std::to_string(values_.size()) + " fields");
}

// Copied by construction and moved in (QString's copy assignment is a call).
void Record::set(int field, const QString& value, const QString& origin) {
    values_[std::size_t(index(field))] = QString(value);
    addOrigin(field, origin);
}

void Record::set(int field, QString&& value, const QString& origin) {
    values_[std::size_t(index(field))] = std::move(value);
    addOrigin(field, origin);
}

void Record::setSource(const QString& source) {
    if (tOriginsKept) source_ = source;
}

void Record::addOrigin(int field, const QString& origin) {
    if (!tOriginsKept) return;
    if (origins_.empty()) origins_.reserve(std::min<std::size_t>(values_.size(), 32));
    origins_.emplace_back(field, origin);
}

QString Record::origin(int field) const {
    index(field);
    for (auto it = origins_.rbegin(); it != origins_.rend(); ++it)
        if (it->first == field) return it->second;
    return QString();
}

QString Record::text() const {
    qsizetype size = qsizetype(values_.size());
    for (const QString& v : values_) size += v.size();
    QString out;
    out.reserve(size);
    for (std::size_t i = 0; i < values_.size(); ++i) {
        if (i) out += u'^';
        out += values_[i];
    }
    return out;
}

bool holdsBreakingCharacter(const QString& text) {
    for (QChar c : text)
        if (c == u'^' || c == u'\r' || c == u'\n') return true;
    return false;
}

std::optional<BadValue> findBadValue(const Record& record) {
    for (int f = 1; f <= record.fieldCount(); ++f) {
        const QString& v = record.value(f);
        for (QChar c : v) {
            if (c != u'^' && c != u'\r' && c != u'\n') continue;
            BadValue bad;
            bad.source = record.source();
            bad.recordType = record.type();
            bad.field = f;
            bad.origin = record.origin(f);
            bad.value = v;
            bad.what = c == u'^' ? QStringLiteral("a \"^\"")
                     : c == u'\r' ? QStringLiteral("a carriage return")
                                  : QStringLiteral("a line feed");
            return bad;
        }
    }
    return std::nullopt;
}

QString describe(const BadValue& bad) {
    QString where = bad.source.isEmpty() ? QStringLiteral("The %1 record").arg(bad.recordType) : bad.source;
    QString what = bad.origin.isEmpty() ? QStringLiteral("field %1 of its %2 record").arg(bad.field).arg(bad.recordType)
                                        : QStringLiteral("\"%1\"").arg(bad.origin);
    QString shown = bad.value;
    shown.replace(u'\r', QStringLiteral("<CR>")).replace(u'\n', QStringLiteral("<LF>"));
    return QStringLiteral("%1: %2 holds %3 (%4).\nThe file is not written: the statement file cannot carry "
                          "this character inside a value. Please correct the value and generate the file again.")
        .arg(where, what, bad.what, shown);
}

} // namespace tds::etds
