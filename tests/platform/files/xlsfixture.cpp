#include "xlsfixture.h"

#include <cstring>
#include <map>
#include <QStringList>
#include <QtEndian>

namespace tds::test {

namespace {

void put16(QByteArray& b, quint16 v) { char c[2]; qToLittleEndian(v, c); b.append(c, 2); }
void put32(QByteArray& b, quint32 v) { char c[4]; qToLittleEndian(v, c); b.append(c, 4); }
void putDouble(QByteArray& b, double v) { quint64 u; std::memcpy(&u, &v, 8); char c[8]; qToLittleEndian(u, c); b.append(c, 8); }
void set32(QByteArray& b, int at, quint32 v) { qToLittleEndian(v, b.data() + at); }

void record(QByteArray& out, quint16 type, const QByteArray& data) {
    put16(out, type);
    put16(out, quint16(data.size()));
    out += data;
}

QByteArray bof(quint16 kind) {
    QByteArray d;
    put16(d, 0x0600);   // BIFF8
    put16(d, kind);     // 5 workbook globals, 0x10 worksheet
    put16(d, 0x0DBB);
    put16(d, 0x07CC);
    put32(d, 0);
    put32(d, 0x06);
    return d;
}

// Cell formats: 0-14 the usual style formats, 15 general, 16 a date.
constexpr quint16 kXfGeneral = 15;
constexpr quint16 kXfDate = 16;

QByteArray xf(quint16 format, bool style) {
    QByteArray d;
    put16(d, 0);                         // font
    put16(d, format);                    // number format
    put16(d, style ? 0xFFF5 : 0x0001);   // style / cell, parent style 0
    d.append(14, '\0');
    return d;
}

QByteArray utf16String(const QString& s, bool shortLength) {
    QByteArray d;
    if (shortLength) d.append(char(s.size()));
    else put16(d, quint16(s.size()));
    d.append(char(1));   // UTF-16LE characters
    for (QChar c : s) put16(d, c.unicode());
    return d;
}

QByteArray workbookStream(const std::vector<XlsSheet>& sheets) {
    QStringList sst;
    for (const XlsSheet& s : sheets)
        for (const XlsCell& c : s.cells)
            if (c.kind == XlsCell::Kind::Text && !sst.contains(c.text)) sst << c.text;

    QByteArray g;
    record(g, 0x0809, bof(0x0005));
    { QByteArray d; put16(d, 0x04B0); record(g, 0x0042, d); }   // CODEPAGE: UTF-16
    { QByteArray d; put16(d, 0); record(g, 0x0022, d); }        // DATEMODE: 1900
    for (int i = 0; i < 15; ++i) record(g, 0x00E0, xf(0, true));
    record(g, 0x00E0, xf(0, false));    // 15: general
    record(g, 0x00E0, xf(14, false));   // 16: built-in date format
    {
        QByteArray d;
        put32(d, quint32(sst.size()));
        put32(d, quint32(sst.size()));
        for (const QString& s : sst) d += utf16String(s, false);
        record(g, 0x00FC, d);
    }
    std::vector<int> boundAt;
    for (const XlsSheet& s : sheets) {
        boundAt.push_back(int(g.size()) + 4);
        QByteArray d;
        put32(d, 0);   // sheet position, set below
        d.append(char(0));
        d.append(char(0));
        d += utf16String(s.name, true);
        record(g, 0x0085, d);
    }
    // A drawing group record the readers pass over, so that the stream is
    // past the size below which a compound file keeps streams in its mini
    // stream.
    record(g, 0x00EB, QByteArray(4200, '\0'));
    record(g, 0x000A, {});

    QByteArray out = g;
    for (size_t i = 0; i < sheets.size(); ++i) {
        set32(out, boundAt[i], quint32(out.size()));
        const XlsSheet& s = sheets[i];
        record(out, 0x0809, bof(0x0010));
        int rows = 0, cols = 0;
        for (const XlsCell& c : s.cells) { rows = std::max(rows, c.row + 1); cols = std::max(cols, c.col + 1); }
        {
            QByteArray d;
            put32(d, 0);
            put32(d, s.claimedRows ? s.claimedRows : quint32(rows));
            put16(d, 0);
            put16(d, s.claimedCols ? s.claimedCols : quint16(cols));
            put16(d, 0);
            record(out, 0x0200, d);
        }
        if (s.rowRecords) {
            std::map<int, std::pair<int, int>> spans;   // row: first column, one past the last
            for (const XlsCell& c : s.cells) {
                auto [it, added] = spans.try_emplace(c.row, c.col, c.col + 1);
                if (!added) it->second = {std::min(it->second.first, c.col), std::max(it->second.second, c.col + 1)};
            }
            for (const auto& [row, span] : spans) {
                QByteArray d;
                put16(d, quint16(row));
                put16(d, quint16(span.first));
                put16(d, quint16(span.second));
                put16(d, 0x00FF);   // height
                put16(d, 0);
                put16(d, 0);
                put16(d, 0x0100);   // flags
                put16(d, kXfGeneral);
                record(out, 0x0208, d);
            }
        }
        for (const XlsCell& c : s.cells) {
            QByteArray d;
            put16(d, quint16(c.row));
            put16(d, quint16(c.col));
            switch (c.kind) {
            case XlsCell::Kind::Text:
                put16(d, kXfGeneral);
                put32(d, quint32(sst.indexOf(c.text)));
                record(out, 0x00FD, d);
                break;
            case XlsCell::Kind::Number:
            case XlsCell::Kind::Date:
                put16(d, c.kind == XlsCell::Kind::Date ? kXfDate : kXfGeneral);
                putDouble(d, c.number);
                record(out, 0x0203, d);
                break;
            case XlsCell::Kind::Blank:
                put16(d, kXfGeneral);
                record(out, 0x0201, d);
                break;
            case XlsCell::Kind::Bool:
            case XlsCell::Kind::Error:
                put16(d, kXfGeneral);
                d.append(char(c.kind == XlsCell::Kind::Error ? int(c.number) : c.number != 0 ? 1 : 0));
                d.append(char(c.kind == XlsCell::Kind::Error ? 1 : 0));
                record(out, 0x0205, d);
                break;
            case XlsCell::Kind::Formula: {
                // =1/0: its result kind 2 (an error) and code, then FFFF.
                put16(d, kXfGeneral);
                d.append(char(2));
                d.append(char(0));
                d.append(char(int(c.number)));
                d.append(QByteArray(3, '\0'));
                put16(d, 0xFFFF);
                put16(d, 0);                  // flags
                d.append(QByteArray(4, '\0'));
                const QByteArray parsed("\x1e\x01\x00\x1e\x00\x00\x06", 7);
                put16(d, quint16(parsed.size()));
                d.append(parsed);
                record(out, 0x0006, d);
                break;
            }
            }
        }
        record(out, 0x000A, {});
    }
    return out;
}

} // namespace

QByteArray makeXls(const std::vector<XlsSheet>& sheets) {
    const QByteArray stream = workbookStream(sheets);
    const int sector = 512;
    const int streamSectors = int((stream.size() + sector - 1) / sector);
    // Sector 0: the allocation table; 1..n: the stream; n+1: the directory.
    const quint32 endOfChain = 0xFFFFFFFE, freeSect = 0xFFFFFFFF, fatSect = 0xFFFFFFFD, noStream = 0xFFFFFFFF;
    const int dirSector = 1 + streamSectors;

    QByteArray header;
    header.append("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    header.append(16, '\0');
    put16(header, 0x003E);
    put16(header, 0x0003);
    put16(header, 0xFFFE);
    put16(header, 9);   // 512-byte sectors
    put16(header, 6);   // 64-byte mini sectors
    header.append(6, '\0');
    put32(header, 0);               // directory sectors (version 3: 0)
    put32(header, 1);               // allocation table sectors
    put32(header, quint32(dirSector));
    put32(header, 0);
    put32(header, 0x1000);          // mini stream cut-off
    put32(header, endOfChain);      // no mini allocation table
    put32(header, 0);
    put32(header, endOfChain);      // no further table of tables
    put32(header, 0);
    put32(header, 0);               // the allocation table is sector 0
    for (int i = 1; i < 109; ++i) put32(header, freeSect);

    QByteArray fat;
    put32(fat, fatSect);
    for (int i = 1; i <= streamSectors; ++i) put32(fat, i == streamSectors ? endOfChain : quint32(i + 1));
    put32(fat, endOfChain);   // directory
    while (fat.size() < sector) put32(fat, freeSect);

    QByteArray body = stream;
    body.append(streamSectors * sector - stream.size(), '\0');

    auto entry = [&](const QString& name, quint8 type, quint32 child, quint32 start, quint32 size) {
        QByteArray e;
        for (QChar c : name) put16(e, c.unicode());
        e.append(64 - e.size(), '\0');
        put16(e, quint16(name.isEmpty() ? 0 : (name.size() + 1) * 2));
        e.append(char(type));
        e.append(char(1));   // black
        put32(e, noStream);
        put32(e, noStream);
        put32(e, child);
        e.append(16 + 4 + 16, '\0');
        put32(e, start);
        put32(e, size);
        put32(e, 0);
        return e;
    };
    QByteArray dir;
    dir += entry(QStringLiteral("Root Entry"), 5, 1, endOfChain, 0);
    dir += entry(QStringLiteral("Workbook"), 2, noStream, 1, quint32(stream.size()));
    dir += entry(QString(), 0, noStream, 0, 0);
    dir += entry(QString(), 0, noStream, 0, 0);

    return header + fat + body + dir;
}

namespace sheets {

Row headings(Layout layout, size_t width) {
    static const char* const address[] = {"Flat/Door/Block No.", "Name of Premises/Building", "Road/Street/Lane",
                                          "Area/Locality", "Town/City/District"};
    std::vector<const char*> h;
    auto add = [&h](std::initializer_list<const char*> more) { h.insert(h.end(), more); };
    switch (layout) {
    case Layout::Deductee26:
    case Layout::Deductee27:
    case Layout::Deductee27E: {
        const bool tcs = layout == Layout::Deductee27E;
        add({"Challan Serial No", "Deductee Sr. No.", tcs ? "Collection Code" : "Section Code",
             "Deductee Code (01 Company, 02 Others)", "PAN of the Deductee", "Deductee Reference No.",
             "Name of the Deductee"});
        h.insert(h.end(), std::begin(address), std::end(address));
        add({"PIN Code", "Country Code"});
        if (layout == Layout::Deductee27E) add({"Total Value of Purchases"});
        if (layout == Layout::Deductee27) add({"(not used)"});
        add({"Amount Paid/Credited", "Date of Payment/Credit", "Paid by Book Entry", "Rate of Deduction", "Grossing Up",
             tcs ? "TCS" : "TDS", "Surcharge", "Health and Education Cess", "Total Tax Deducted", "Total Tax Deposited",
             "Date of Deduction", "Date of Deposit", "Date of Furnishing Certificate", "Remark",
             "Certificate No. u/s 197"});
        if (layout == Layout::Deductee27)
            add({"Rate as per IT Act or DTAA", "Nature of Remittance", "Acknowledgement No. of Form 15CA"});
        break;
    }
    case Layout::Challan:
        add({"Challan Serial No", "Section", "TDS", "Surcharge", "Education Cess", "Interest", "Fee", "Others",
             "Total Tax Deposited", "Cheque/DD No.", "BSR Code", "Date of Deposit", "Challan No / Transfer Voucher No",
             "Book Entry", "24G Receipt No", "DDO Sequence No", "Minor Head", "Remarks", "Cheque Date", "Bank Name",
             "Type of Tax"});
        break;
    case Layout::Deductee24:
        add({"Challan Serial No", "Section Code", "Employee Reference No", "PAN of Employee", "PAN Reference No",
             "Name of Employee"});
        h.insert(h.end(), std::begin(address), std::end(address));
        add({"State Code", "PIN Code", "Date of Payment/Credit", "Amount Paid/Credited", "TDS", "Surcharge",
             "Health and Education Cess", "Total Tax Deducted", "Total Tax Deposited", "Date of Deduction", "Remarks",
             "Certificate No. u/s 197"});
        break;
    case Layout::Salary24: add({"Employee Ref No", "PAN of Employee", "Name of Employee", "Category (W/S/G)"}); break;
    }
    Row out;
    for (size_t i = 0; i < std::max(width, h.size()); ++i)
        out.push_back(i < h.size() ? Cell::text(QString::fromUtf8(h[i])) : Cell::text(QStringLiteral("Column %1").arg(i)));
    return out;
}

tds::files::Sheet layoutSheet(const char* name, Layout layout, std::vector<Row> rows) {
    size_t width = 0;
    for (const Row& r : rows) width = std::max(width, r.size());
    return sheet(name, headings(layout, width), std::move(rows));
}

} // namespace sheets

} // namespace tds::test
