#include "jet_fixture.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <cstring>

namespace jetfixture {

namespace {

constexpr int kPage = kPageSize;

void put16(QByteArray& b, int at, int v) {
    b[at] = char(v & 0xff);
    b[at + 1] = char((v >> 8) & 0xff);
}
void put32(QByteArray& b, int at, quint32 v) {
    for (int i = 0; i < 4; ++i) b[at + i] = char((v >> (8 * i)) & 0xff);
}
void append16(QByteArray& b, int v) {
    b.append(char(v & 0xff));
    b.append(char((v >> 8) & 0xff));
}
void append32(QByteArray& b, quint32 v) {
    for (int i = 0; i < 4; ++i) b.append(char((v >> (8 * i)) & 0xff));
}
void append64(QByteArray& b, quint64 v) {
    for (int i = 0; i < 8; ++i) b.append(char((v >> (8 * i)) & 0xff));
}
QByteArray ucs2(const QString& s) {
    QByteArray out;
    for (QChar c : s) append16(out, c.unicode());
    return out;
}

// RC4, as the definition page's masked block is kept.
QByteArray rc4(const QByteArray& key, const QByteArray& data) {
    quint8 s[256];
    for (int i = 0; i < 256; ++i) s[i] = quint8(i);
    for (int i = 0, j = 0; i < 256; ++i) {
        j = (j + s[i] + quint8(key[i % key.size()])) & 0xff;
        std::swap(s[i], s[j]);
    }
    QByteArray out(data.size(), '\0');
    for (int n = 0, i = 0, j = 0; n < data.size(); ++n) {
        i = (i + 1) & 0xff;
        j = (j + s[i]) & 0xff;
        std::swap(s[i], s[j]);
        out[n] = char(quint8(data[n]) ^ s[(s[i] + s[j]) & 0xff]);
    }
    return out;
}

bool isFixed(Type t) { return t != Text && t != Ole; }
int fixedSize(Type t) {
    switch (t) {
    case Bool: return 0;   // the value is the row's null-mask bit
    case Byte: return 1;
    case Int: return 2;
    case Long: return 4;
    default: return 8;     // money, double, date
    }
}

// Days since 30 December 1899, as Jet keeps a date.
double jetDate(const QVariant& v) {
    const QDate day = v.typeId() == QMetaType::QDate ? v.toDate() : v.toDateTime().date();
    const QTime time = v.typeId() == QMetaType::QDate ? QTime(0, 0) : v.toDateTime().time();
    return double(QDate(1899, 12, 30).daysTo(day)) + time.msecsSinceStartOfDay() / 86400000.0;
}

QByteArray fixedValue(Type t, const QVariant& v) {
    QByteArray b;
    switch (t) {
    case Byte: b.append(char(v.toInt())); break;
    case Int: append16(b, v.toInt()); break;
    case Long: append32(b, quint32(v.toInt())); break;
    case Money: {
        // Currency: a 64-bit count of ten-thousandths.
        const QString s = v.toString();
        const int dot = s.indexOf(u'.');
        QString frac = dot < 0 ? QString() : s.mid(dot + 1);
        frac = (frac + QStringLiteral("0000")).left(4);
        const qint64 whole = (dot < 0 ? s : s.left(dot)).toLongLong();
        append64(b, quint64(whole * 10000 + (s.startsWith(u'-') ? -1 : 1) * frac.toLongLong()));
        break;
    }
    case Double:
    case DateTime: {
        const double d = t == Double ? v.toDouble() : jetDate(v);
        quint64 bits;
        std::memcpy(&bits, &d, 8);
        append64(b, bits);
        break;
    }
    default: break;
    }
    return b;
}

struct Layout {
    std::vector<int> fixedOffset, varIndex;
    int fixedTotal = 0, varCount = 0;
};
Layout layoutOf(const Table& t) {
    Layout l;
    for (const Column& c : t.columns) {
        if (isFixed(c.type)) {
            l.fixedOffset.push_back(l.fixedTotal);
            l.varIndex.push_back(0);
            l.fixedTotal += fixedSize(c.type);
        } else {
            l.fixedOffset.push_back(0);
            l.varIndex.push_back(l.varCount++);
        }
    }
    return l;
}

// A Jet 4 row: column count, fixed values, variable values, the end of the
// variable data, their offsets (last first), their count, the null mask.
QByteArray rowBytes(const Table& t, const Layout& l, const Row& r) {
    const int n = int(t.columns.size());
    QByteArray row;
    append16(row, n);
    QByteArray fixed(l.fixedTotal, '\0');
    QByteArray mask((n + 7) / 8, '\0');
    std::vector<int> varOffsets;
    QByteArray var;
    const int varStart = 2 + l.fixedTotal;
    for (int i = 0; i < n; ++i) {
        const Column& c = t.columns[std::size_t(i)];
        const QVariant& v = r[std::size_t(i)];
        const bool null = !v.isValid() || v.isNull();
        bool bit = !null;
        if (c.type == Bool) bit = !null && v.toBool();
        else if (isFixed(c.type) && !null) fixed.replace(l.fixedOffset[std::size_t(i)], fixedSize(c.type), fixedValue(c.type, v));
        if (!isFixed(c.type)) {
            varOffsets.push_back(varStart + int(var.size()));
            if (!null && c.type == Text) var.append(ucs2(v.toString()));
        }
        if (bit) mask[i / 8] = char(quint8(mask[i / 8]) | (1 << (i % 8)));
    }
    row.append(fixed);
    row.append(var);
    if (l.varCount > 0) {
        append16(row, varStart + int(var.size()));   // the end of the variable data
        for (int i = int(varOffsets.size()) - 1; i >= 0; --i) append16(row, varOffsets[std::size_t(i)]);
        append16(row, l.varCount);
    }
    row.append(mask);
    return row;
}

// A data page of `tdefPage` holding `rows`, stored from the end of the page.
QByteArray dataPage(quint32 tdefPage, const std::vector<QByteArray>& rows) {
    QByteArray p(kPage, '\0');
    p[0] = 0x01;
    p[1] = 0x01;
    put32(p, 4, tdefPage);
    put16(p, 12, int(rows.size()));
    int end = kPage;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int start = end - int(rows[i].size());
        p.replace(start, rows[i].size(), rows[i]);
        put16(p, 14 + 2 * int(i), start);
        end = start;
    }
    put16(p, 2, end - (14 + 2 * int(rows.size())));   // free space
    return p;
}

// A table definition page; `usageRow` points at the table's usage map (the
// row's page in the upper three bytes, its number in the low one).
QByteArray tdefPage(const Table& t, const Layout& l, bool system, quint32 usageRow) {
    const int n = int(t.columns.size());
    QByteArray p;
    p.append(char(0x02));
    p.append(char(0x01));
    append16(p, 0);        // free space, filled in below
    append32(p, 0);        // no next definition page
    append32(p, 0);        // the definition's length, filled in below
    append32(p, quint32(t.rows.size()));
    append32(p, quint32(t.rows.size()));   // number of rows
    append32(p, 0);        // autonumber
    p.append(char(0x01));
    p.append(QByteArray(3, '\0'));
    append32(p, 0);
    p.append(QByteArray(8, '\0'));
    p.append(char(system ? 0x53 : 0x4e));
    append16(p, n);        // max columns
    append16(p, l.varCount);
    append16(p, n);
    append32(p, 0);        // logical indexes
    append32(p, 0);        // index entries
    append32(p, usageRow); // used pages
    append32(p, usageRow); // pages with free space
    Q_ASSERT(p.size() == 63);
    for (int i = 0; i < n; ++i) {
        const Column& c = t.columns[std::size_t(i)];
        QByteArray e(25, '\0');
        e[0] = char(c.type);
        put16(e, 5, i);
        put16(e, 7, l.varIndex[std::size_t(i)]);
        put16(e, 9, i);
        if (c.type == Text) put16(e, 11, 0x409);   // general sort order
        e[15] = char((isFixed(c.type) ? 0x01 : 0x00) | 0x02);
        put16(e, 21, l.fixedOffset[std::size_t(i)]);
        put16(e, 23, c.type == Text ? 2 * c.textLength : c.type == Ole ? 0 : fixedSize(c.type));
        p.append(e);
    }
    for (const Column& c : t.columns) {
        const QByteArray name = ucs2(c.name);
        append16(p, int(name.size()));
        p.append(name);
    }
    put32(p, 8, quint32(p.size()));
    put16(p, 2, kPage - int(p.size()) - 8);
    p.append(QByteArray(kPage - int(p.size()), '\0'));
    return p;
}

// The definition page: the version byte and the masked block, in which the
// database password is set (masked with the creation date, as Jet 4 keeps it).
QByteArray definitionPage(const QString& password) {
    QByteArray p(kPage, '\0');
    p[1] = 0x01;
    p.replace(4, 15, QByteArray("Standard Jet DB"));
    p[0x14] = 0x01;   // Jet 4
    QByteArray block(128, '\0');
    put16(block, 0x3c - 0x18, 1252);     // code page
    put16(block, 0x6e - 0x18, 0x409);    // sort order
    const double created = 45000.5;       // the creation date (days since 1899-12-30)
    quint64 bits;
    std::memcpy(&bits, &created, 8);
    for (int i = 0; i < 8; ++i) block[0x72 - 0x18 + i] = char((bits >> (8 * i)) & 0xff);
    const quint32 dateMask = quint32(created);
    QByteArray pw = ucs2(password).leftJustified(40, '\0', true);
    for (int i = 0; i < 40; ++i) pw[i] = char(quint8(pw[i]) ^ quint8(dateMask >> (8 * (i % 4))));
    block.replace(0x42 - 0x18, 40, pw);
    p.replace(0x18, 128, rc4(QByteArray("\xc7\xda\x39\x6b", 4), block));
    return p;
}

} // namespace

QByteArray jet4File(const std::vector<Table>& tables, const QString& password) {
    // Pages: 0 definition, 1 usage maps, 2 catalogue definition, 3 its rows,
    // then a definition and a data page per table.
    const int count = int(tables.size());
    auto tdefOf = [](int table) { return quint32(4 + 2 * table); };
    auto usageMap = [](quint32 page) {
        QByteArray m;
        m.append(char(0x00));
        append32(m, 0);
        QByteArray bits(8, '\0');
        bits[int(page / 8)] = char(1 << (page % 8));
        m.append(bits);
        return m;
    };
    std::vector<QByteArray> maps = {usageMap(3)};
    for (int i = 0; i < count; ++i) maps.push_back(usageMap(tdefOf(i) + 1));

    Table catalogue{QStringLiteral("MSysObjects"),
                    {{QStringLiteral("Id"), Long}, {QStringLiteral("ParentId"), Long},
                     {QStringLiteral("Name"), Text, 128}, {QStringLiteral("Type"), Int},
                     {QStringLiteral("Flags"), Long}, {QStringLiteral("LvProp"), Ole}},
                    {}};
    for (int i = 0; i < count; ++i)
        catalogue.rows.push_back({int(tdefOf(i)), 0, tables[std::size_t(i)].name, 1, 0, QVariant()});
    const Layout cl = layoutOf(catalogue);
    std::vector<QByteArray> catalogueRows;
    for (const Row& r : catalogue.rows) catalogueRows.push_back(rowBytes(catalogue, cl, r));

    QByteArray file = definitionPage(password);
    file.append(dataPage(0, maps));
    file.append(tdefPage(catalogue, cl, true, (1u << 8) | 0u));
    file.append(dataPage(2, catalogueRows));
    for (int i = 0; i < count; ++i) {
        const Table& t = tables[std::size_t(i)];
        const Layout l = layoutOf(t);
        std::vector<QByteArray> rows;
        for (const Row& r : t.rows) rows.push_back(rowBytes(t, l, r));
        file.append(tdefPage(t, l, false, (1u << 8) | quint32(i + 1)));
        file.append(dataPage(tdefOf(i), rows));
    }
    return file;
}

QString storedPassword(const QByteArray& file) {
    const QByteArray block = rc4(QByteArray("\xc7\xda\x39\x6b", 4), file.mid(0x18, 128));
    double created;
    quint64 bits = 0;
    for (int i = 0; i < 8; ++i) bits |= quint64(quint8(block[0x72 - 0x18 + i])) << (8 * i);
    std::memcpy(&created, &bits, 8);
    const quint32 dateMask = quint32(created);
    QString out;
    for (int i = 0; i < 40; i += 2) {
        const int lo = quint8(block[0x42 - 0x18 + i]) ^ quint8(dateMask >> (8 * (i % 4)));
        const int hi = quint8(block[0x42 - 0x18 + i + 1]) ^ quint8(dateMask >> (8 * ((i + 1) % 4)));
        if (lo == 0 && hi == 0) break;
        out += QChar(char16_t(lo | (hi << 8)));
    }
    return out;
}

std::vector<Table> conversionTables(const QString& thirdChallanAmount, double thirdChallanRate) {
    const QVariant null;
    return {
        {QStringLiteral("GroupMaster"),
         {{QStringLiteral("GCode"), Long}, {QStringLiteral("GName"), Text, 100}, {QStringLiteral("gAddress"), Text, 255},
          {QStringLiteral("Closed"), Bool}},
         {{1, QStringLiteral("Alpha Group"), QStringLiteral("12 MG Road"), true},
          {2, null, null, false}}},
        // The tables every data file has: the deductor master and the statement's.
        {QStringLiteral("Deductor_Master"),
         {{QStringLiteral("DrCode"), Long}, {QStringLiteral("DName"), Text, 75}},
         {{1, QStringLiteral("Alpha Traders")}}},
        {QStringLiteral("Deductor_Trans"),
         {{QStringLiteral("SrNo"), Long}, {QStringLiteral("DrCode"), Long}},
         {{1, 1}}},
        {QStringLiteral("Challan_Trans"),
         {{QStringLiteral("SrNo"), Long}, {QStringLiteral("DrCode"), Long}, {QStringLiteral("AmtDed"), Money},
          {QStringLiteral("DtTrans"), DateTime}, {QStringLiteral("BBC"), Text, 7}, {QStringLiteral("FQuarter"), Byte},
          {QStringLiteral("Rate"), Double}, {QStringLiteral("ChqCount"), Int}},
         {{1, 1, QStringLiteral("1234.5600"), QDate(2008, 3, 31), QStringLiteral("0510308"), 4, 2.25, 3},
          {2, 1, null, null, null, null, null, null},
          {3, 2, thirdChallanAmount, QDateTime(QDate(2007, 12, 1), QTime(0, 0)), QStringLiteral("6390340"),
           1, thirdChallanRate, -2}}},
        {QStringLiteral("Deductee_Trans"),
         {{QStringLiteral("SrNo"), Long}, {QStringLiteral("DeCode"), Long}},
         {}},
    };
}

bool writeJetFixture(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    const QByteArray bytes = jet4File(conversionTables());
    return f.write(bytes) == bytes.size();
}

} // namespace jetfixture
