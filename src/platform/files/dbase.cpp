#include "platform/files/dbase.h"

#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <shapefil.h>
#include "platform/files/importbounds.h"
#include "platform/files/passingfile.h"

namespace tds::files {

namespace {

// Code page 1252 where it differs from Latin-1 (0x80-0x9F); the five bytes
// the code page leaves unassigned keep their control-character values.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

QString fromCp1252(const char* s) {
    QString out;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(s); *p; ++p)
        out += (*p >= 0x80 && *p < 0xA0) ? QChar(kCp1252High[*p - 0x80]) : QChar(*p);
    return out;
}

std::optional<QByteArray> toCp1252(const QString& s) {
    QByteArray out;
    out.reserve(s.size());
    for (const QChar c : s) {
        const char16_t u = c.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) { out += char(u); continue; }
        int found = -1;
        for (int i = 0; i < 32; ++i)
            if (kCp1252High[i] == u) { found = i; break; }
        if (found < 0) return std::nullopt;
        out += char(0x80 + found);
    }
    return out;
}

// The library names its files itself (the table's name with .dbf, .cpg
// beside it); these hooks send the table to the exact path asked for and
// collect its complaints.
thread_local QByteArray tTablePath;
thread_local QString tLastError;

SAFile hookOpen(const char* filename, const char* access) {
    const QByteArray name(filename);
    const QByteArray target = name.toLower().endsWith(".dbf") ? tTablePath : name;
    return reinterpret_cast<SAFile>(std::fopen(target.constData(), access));
}

void hookError(const char* message) { tLastError = QString::fromUtf8(message); }

SAHooks hooks() {
    SAHooks h;
    SASetupDefaultHooks(&h);
    h.FOpen = hookOpen;
    h.Error = hookError;
    return h;
}

quint32 le32(const QByteArray& b, int at) {
    return quint32(quint8(b[at])) | quint32(quint8(b[at + 1])) << 8 | quint32(quint8(b[at + 2])) << 16 |
           quint32(quint8(b[at + 3])) << 24;
}
quint16 le16(const QByteArray& b, int at) { return quint16(quint8(b[at]) | quint8(b[at + 1]) << 8); }

// The header's own account of the file, checked against its size before
// the library reads a record.
QString headerProblem(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return f.errorString();
    const QByteArray h = f.read(32);
    if (h.size() < 32) return QStringLiteral("it is too short to be a dBase file");
    const quint8 version = quint8(h[0]);
    const quint32 records = le32(h, 4);
    const quint16 headerLen = le16(h, 8);
    const quint16 recordLen = le16(h, 10);
    const int month = quint8(h[2]), day = quint8(h[3]);
    const bool knownVersion = (version & 0x07) == 0x03 || version == 0x30 || version == 0x31 || version == 0x04;
    if (!knownVersion || month < 1 || month > 12 || day < 1 || day > 31 || headerLen < 33 || recordLen < 1)
        return QStringLiteral("it is not a dBase file");
    if (quint64(f.size()) < quint64(headerLen) + quint64(records) * recordLen)
        return QStringLiteral("it is shorter than its %1 records (the file is cut off)").arg(records);
    // Each field takes 32 bytes of the header after its first 32 and before
    // its closing byte.
    const int fields = (headerLen - 33) / 32;
    if (records > quint32(kMaxImportRows) || fields > kMaxImportColumns)
        return QStringLiteral("it holds %1 records of %2 fields, beyond the %3 an import reads")
            .arg(records).arg(fields).arg(importBoundText());
    return QString();
}

} // namespace

DbfValue DbfValue::date(const QDate& d) {
    if (!d.isValid()) return DbfValue();
    DbfValue v;
    v.null_ = false;
    v.text_ = d.toString(QStringLiteral("yyyyMMdd"));
    return v;
}

Decimal DbfValue::toDecimal() const {
    if (auto d = Decimal::parse(text_.trimmed())) return *d;
    bool ok = false;
    const double v = text_.trimmed().toDouble(&ok);   // "1.5E+3" in float fields
    return ok ? Decimal::fromDouble(v) : Decimal();
}

QDate DbfValue::toDate() const { return QDate::fromString(text_, QStringLiteral("yyyyMMdd")); }

int DbfTable::fieldIndex(const QString& name) const {
    for (size_t i = 0; i < fields.size(); ++i)
        if (fields[i].name.compare(name, Qt::CaseInsensitive) == 0) return int(i);
    return -1;
}

const DbfValue& DbfTable::value(int row, const QString& field) const {
    const int f = fieldIndex(field);
    if (f < 0 || row < 0 || row >= int(rows.size())) throw std::out_of_range("no such dBase value");
    return rows[size_t(row)][size_t(f)];
}

DbfTable readDbf(const QString& path) {
    auto fail = [&](const QString& why) {
        return FileError(path, QStringLiteral("The dBase file %1 cannot be read: %2.").arg(path, why));
    };
    if (!QFileInfo(path).isFile()) throw FileError(path, QStringLiteral("The dBase file %1 does not exist.").arg(path));
    if (const QString p = headerProblem(path); !p.isEmpty()) throw fail(p);

    tTablePath = QFile::encodeName(path);
    tLastError.clear();
    SAHooks h = hooks();
    DBFHandle dbf = DBFOpenLL(tTablePath.constData(), "rb", &h);
    if (!dbf) throw fail(tLastError.isEmpty() ? QStringLiteral("it is not a dBase file") : tLastError);
    struct Closer { DBFHandle d; ~Closer() { DBFClose(d); } } closer{dbf};

    const char* cpg = DBFGetCodePage(dbf);
    const bool utf8 = cpg && QByteArray(cpg).toUpper().replace("-", "").startsWith("UTF8");
    auto decode = [&](const char* s) { return utf8 ? QString::fromUtf8(s) : fromCp1252(s); };

    DbfTable t;
    const int nFields = DBFGetFieldCount(dbf);
    std::vector<char> native;
    for (int i = 0; i < nFields; ++i) {
        char name[XBASE_FLDNAME_LEN_READ + 1] = {};
        int width = 0, decimals = 0;
        DBFGetFieldInfo(dbf, i, name, &width, &decimals);
        const char type = DBFGetNativeFieldType(dbf, i);
        DbfField f;
        f.name = QString::fromLatin1(name).trimmed();
        f.width = width;
        f.decimals = decimals;
        switch (type) {
        case 'N': case 'F': f.type = DbfField::Type::Number; break;
        case 'D': f.type = DbfField::Type::Date; break;
        case 'L': f.type = DbfField::Type::Logical; break;
        default: f.type = DbfField::Type::Text; break;
        }
        native.push_back(type);
        t.fields.push_back(f);
    }

    const int nRecords = DBFGetRecordCount(dbf);
    for (int r = 0; r < nRecords; ++r) {
        tLastError.clear();
        if (DBFIsRecordDeleted(dbf, r)) continue;
        std::vector<DbfValue> row;
        row.reserve(size_t(nFields));
        for (int i = 0; i < nFields; ++i) {
            const char* raw = DBFReadStringAttribute(dbf, r, i);
            if (!raw || !tLastError.isEmpty())
                throw fail(QStringLiteral("record %1 cannot be read%2").arg(r + 1)
                               .arg(tLastError.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(tLastError)));
            const DbfField& f = t.fields[size_t(i)];
            const bool isNull = DBFIsAttributeNULL(dbf, r, i);
            switch (f.type) {
            case DbfField::Type::Text:
                row.push_back(DbfValue::text(decode(raw)));
                break;
            case DbfField::Type::Number: {
                if (isNull) { row.push_back(DbfValue()); break; }
                const QString s = QString::fromLatin1(raw).trimmed();
                bool isNumber = Decimal::parse(s).has_value();
                if (!isNumber) s.toDouble(&isNumber);
                if (!isNumber)
                    throw fail(QStringLiteral("record %1 holds \"%2\" in the number field %3").arg(r + 1).arg(s, f.name));
                row.push_back(DbfValue::text(s));
                break;
            }
            case DbfField::Type::Date: {
                const QString s = QString::fromLatin1(raw).trimmed();
                const QDate d = QDate::fromString(s, QStringLiteral("yyyyMMdd"));
                row.push_back(isNull || s.isEmpty() || !d.isValid() ? DbfValue() : DbfValue::date(d));
                break;
            }
            case DbfField::Type::Logical: {
                const char c = raw[0];
                if (c == 'T' || c == 't' || c == 'Y' || c == 'y') row.push_back(DbfValue::logical(true));
                else if (c == 'F' || c == 'f' || c == 'N' || c == 'n') row.push_back(DbfValue::logical(false));
                else row.push_back(DbfValue());
                break;
            }
            }
        }
        t.rows.push_back(std::move(row));
    }
    return t;
}

void writeDbf(const QString& path, const DbfTable& table) {
    auto fail = [&](const QString& why) {
        return FileError(path, QStringLiteral("The dBase file %1 cannot be written: %2.").arg(path, why));
    };
    if (table.fields.empty()) throw fail(QStringLiteral("it has no field"));
    static const QRegularExpression nameRe(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,9}$"));
    for (const DbfField& f : table.fields) {
        if (!nameRe.match(f.name).hasMatch()) throw fail(QStringLiteral("\"%1\" cannot name a field").arg(f.name));
        const bool ok = f.type == DbfField::Type::Text     ? f.width >= 1 && f.width <= 254
                        : f.type == DbfField::Type::Number ? f.width >= 1 && f.width <= 20 && f.decimals >= 0 &&
                                                                 f.decimals <= Decimal::kScale &&
                                                                 (f.decimals == 0 || f.decimals < f.width - 1)
                                                           : true;
        if (!ok) throw fail(QStringLiteral("the field %1 has an impossible width").arg(f.name));
    }
    for (size_t r = 0; r < table.rows.size(); ++r)
        if (table.rows[r].size() != table.fields.size())
            throw fail(QStringLiteral("row %1 has %2 values for %3 fields").arg(r + 1).arg(table.rows[r].size()).arg(table.fields.size()));

    const QFileInfo target(path);
    PassingFile passing(target, target.completeBaseName(), QStringLiteral(".dbf"));
    if (!passing.error().isEmpty()) throw fail(passing.error());

    tTablePath = QFile::encodeName(passing.name());
    tLastError.clear();
    SAHooks h = hooks();
    // LDID 87: ANSI code page 1252, written into the header.
    DBFHandle dbf = DBFCreateLL(tTablePath.constData(), "LDID/87", &h);
    if (!dbf) throw fail(tLastError.isEmpty() ? QStringLiteral("the file cannot be created") : tLastError);

    QString problem;
    for (const DbfField& f : table.fields) {
        const QByteArray name = f.name.toLatin1();
        int rc = -1;
        switch (f.type) {
        case DbfField::Type::Text: rc = DBFAddNativeFieldType(dbf, name.constData(), 'C', f.width, 0); break;
        case DbfField::Type::Number: rc = DBFAddNativeFieldType(dbf, name.constData(), 'N', f.width, f.decimals); break;
        case DbfField::Type::Date: rc = DBFAddNativeFieldType(dbf, name.constData(), 'D', 8, 0); break;
        case DbfField::Type::Logical: rc = DBFAddNativeFieldType(dbf, name.constData(), 'L', 1, 0); break;
        }
        if (rc < 0) { problem = QStringLiteral("the field %1 cannot be added").arg(f.name); break; }
    }
    for (size_t r = 0; r < table.rows.size() && problem.isEmpty(); ++r) {
        for (size_t i = 0; i < table.fields.size(); ++i) {
            const DbfField& f = table.fields[i];
            const DbfValue& v = table.rows[r][i];
            const int row = int(r), col = int(i);
            auto bad = [&](const QString& why) {
                return QStringLiteral("row %1, field %2: %3").arg(r + 1).arg(f.name, why);
            };
            int ok = 1;
            if (v.isNull()) {
                ok = DBFWriteNULLAttribute(dbf, row, col);
            } else if (f.type == DbfField::Type::Text) {
                const auto bytes = toCp1252(v.toText());
                if (!bytes) { problem = bad(QStringLiteral("\"%1\" has a character outside the ANSI code page").arg(v.toText())); break; }
                if (bytes->size() > f.width) { problem = bad(QStringLiteral("\"%1\" is longer than %2 characters").arg(v.toText()).arg(f.width)); break; }
                ok = DBFWriteStringAttribute(dbf, row, col, bytes->constData());
            } else if (f.type == DbfField::Type::Number) {
                const auto d = Decimal::parse(v.toText().trimmed());
                if (!d) { problem = bad(QStringLiteral("\"%1\" is not a number").arg(v.toText())); break; }
                const QByteArray s = d->toString(f.decimals).toLatin1();
                if (s.size() > f.width) { problem = bad(QStringLiteral("%1 does not fit in %2 places").arg(QString::fromLatin1(s)).arg(f.width)); break; }
                QByteArray padded = QByteArray(f.width - s.size(), ' ') + s;
                ok = DBFWriteAttributeDirectly(dbf, row, col, padded.data());
            } else if (f.type == DbfField::Type::Date) {
                const QDate d = v.toDate();
                if (!d.isValid()) { problem = bad(QStringLiteral("\"%1\" is not a date").arg(v.toText())); break; }
                QByteArray ymd = d.toString(QStringLiteral("yyyyMMdd")).toLatin1();
                ok = DBFWriteAttributeDirectly(dbf, row, col, ymd.data());
            } else {
                ok = DBFWriteLogicalAttribute(dbf, row, col, v.toBool() ? 'T' : 'F');
            }
            if (!ok) { problem = bad(tLastError.isEmpty() ? QStringLiteral("the value cannot be written") : tLastError); break; }
        }
    }
    DBFClose(dbf);
    if (!problem.isEmpty()) throw fail(problem);
    if (!tLastError.isEmpty()) throw fail(tLastError);
    if (const QString why = passing.replaceTarget(); !why.isEmpty()) throw fail(why);
}

} // namespace tds::files
