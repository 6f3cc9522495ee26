// The .xls (Excel 97-2003) reader, over FreeXL, which runs in a child
// process of its own (isolated.h) after the stream has been walked here.
#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <vector>
#include <QFile>
#include <freexl.h>
#include "platform/files/isolated.h"
#include "platform/files/importbounds.h"
#include "platform/files/workbook.h"

namespace tds::files {

namespace {

QString freexlError(int rc) {
    switch (rc) {
    case FREEXL_FILE_NOT_FOUND: return QStringLiteral("the file cannot be opened");
    case FREEXL_INSUFFICIENT_MEMORY: return QStringLiteral("it is too large");
    case FREEXL_INVALID_CFBF_HEADER:
    case FREEXL_CFBF_INVALID_SIGNATURE:
    case FREEXL_CFBF_INVALID_SECTOR_SIZE:
    case FREEXL_CFBF_EMPTY_FAT_CHAIN:
    case FREEXL_CFBF_ILLEGAL_FAT_ENTRY:
    case FREEXL_INVALID_MINI_STREAM:
    case FREEXL_CFBF_ILLEGAL_MINI_FAT_ENTRY:
    case FREEXL_CFBF_READ_ERROR:
    case FREEXL_CFBF_SEEK_ERROR: return QStringLiteral("the file is damaged (its container is broken)");
    // The reader gives up on a sheet it cannot lay out (a size beyond its
    // means, cells outside the sheet) and leaves no handle behind.
    case FREEXL_NULL_HANDLE:
    case FREEXL_INVALID_HANDLE:
    case FREEXL_ILLEGAL_CELL_ROW_COL:
    case FREEXL_BIFF_INVALID_BOF:
    case FREEXL_BIFF_INVALID_SST:
    case FREEXL_BIFF_ILLEGAL_SST_INDEX:
    case FREEXL_ILLEGAL_RK_VALUE:
    case FREEXL_CRAFTED_FILE: return QStringLiteral("the file is damaged (its sheets are broken)");
    case FREEXL_BIFF_WORKBOOK_NOT_FOUND: return QStringLiteral("it holds no workbook");
    case FREEXL_INVALID_CHARACTER:
    case FREEXL_UNSUPPORTED_CHARSET: return QStringLiteral("its texts are in an unknown character set");
    default: return QStringLiteral("the file is damaged (the Excel reader's error %1)").arg(rc);
    }
}

struct Failure {
    int rc;
};

// The reader takes a sheet that ends before the rows its dimension record
// declares as it comes: the cells after a damaged record are simply empty.
// Such a sheet is told from one whose last rows are only formatted (blank
// cells count in the dimension) by walking the sheet's records again here:
// the sheet is whole when its records run to its end record, its cells
// (blank ones too) reach its declared last row, no value lies beyond the
// rows read, and the rows that hold cells are the rows its row records
// announce (a damaged record that swallows the cells after it leaves a row
// announced without cells).

quint16 u16(const QByteArray& b, qsizetype at) {
    return quint16(quint8(b[at]) | (quint8(b[at + 1]) << 8));
}
quint32 u32(const QByteArray& b, qsizetype at) {
    return quint32(u16(b, at)) | (quint32(u16(b, at + 2)) << 16);
}

// The "Workbook" (or "Book") stream of the compound file `file`; empty when
// it cannot be found.
QByteArray workbookStream(const QByteArray& file) {
    if (file.size() < 512 || !file.startsWith(QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8))) return {};
    const quint16 shift = u16(file, 0x1E);
    if (shift != 9 && shift != 12) return {};
    const qsizetype sector = qsizetype(1) << shift;
    const qsizetype sectors = file.size() / sector - 1;
    if (sectors <= 0) return {};
    auto sectorAt = [&](quint32 n) { return qsizetype(n + 1) * sector; };
    // The allocation table, from the sectors the header and its chain name.
    std::vector<quint32> fatSectors;
    for (int i = 0; i < 109; ++i) fatSectors.push_back(u32(file, 0x4C + 4 * i));
    quint32 more = u32(file, 0x44);
    for (quint32 n = 0; more < quint32(sectors) && n < u32(file, 0x48) && n <= quint32(sectors); ++n) {
        const qsizetype at = sectorAt(more);
        for (qsizetype i = 0; i + 4 < sector; i += 4) fatSectors.push_back(u32(file, at + i));
        more = u32(file, at + sector - 4);
    }
    std::vector<quint32> fat;
    for (quint32 f : fatSectors) {
        if (f >= quint32(sectors)) continue;
        for (qsizetype i = 0; i < sector; i += 4) fat.push_back(u32(file, sectorAt(f) + i));
    }
    // A chain of sectors of `unit` bytes within `in` (sector n at n * unit,
    // after `skip` bytes), as one run of bytes; empty when it breaks.
    auto chain = [](const QByteArray& in, const std::vector<quint32>& table, quint32 start, qsizetype unit,
                    qsizetype skip, qsizetype size) {
        QByteArray out;
        for (quint32 n = start, steps = 0; n != 0xFFFFFFFE; n = table[n], ++steps) {
            const qsizetype at = skip + qsizetype(n) * unit;
            if (n >= table.size() || steps > table.size() || at + unit > in.size()) return QByteArray();
            out += in.mid(at, unit);
            if (size >= 0 && out.size() >= size) break;
        }
        if (size >= 0) {
            if (out.size() < size) return QByteArray();
            out.truncate(size);
        }
        return out;
    };
    const QByteArray dir = chain(file, fat, u32(file, 0x30), sector, sector, -1);
    if (dir.size() < 128) return {};
    for (qsizetype e = 0; e + 128 <= dir.size(); e += 128) {
        if (dir[e + 66] != 2) continue;   // a stream
        const int nameBytes = u16(dir, e + 64);
        if (nameBytes < 2 || nameBytes > 64) continue;
        QString name;
        for (int i = 0; i + 2 < nameBytes; i += 2) name += QChar(u16(dir, e + i));
        if (name != QLatin1String("Workbook") && name != QLatin1String("Book")) continue;
        const quint32 start = u32(dir, e + 116);
        const qsizetype size = u32(dir, e + 120);
        if (size >= qsizetype(u32(file, 0x38))) return chain(file, fat, start, sector, sector, size);
        // A small stream lives in the root entry's stream, in 64-byte
        // sectors of its own table.
        const QByteArray mini = chain(file, fat, u32(dir, 116), sector, sector, -1);
        const QByteArray miniTable = chain(file, fat, u32(file, 0x3C), sector, sector, -1);
        std::vector<quint32> miniFat;
        for (qsizetype i = 0; i + 4 <= miniTable.size(); i += 4) miniFat.push_back(u32(miniTable, i));
        // The format has one mini-sector size, 64 bytes; a damaged header's
        // other shift is refused rather than shifted by.
        if (u16(file, 0x20) != 6) return {};
        return chain(mini, miniFat, start, 64, 0, size);
    }
    return {};
}

// A check of every record of the workbook stream before the reader sees
// it. The reader trusts the lengths and positions it finds: one length
// byte changed (a number cell of 237 bytes) made it read past its buffer
// and end the program. So the stream is walked here first, and refused
// unless every record lies whole within it, has the length its kind has,
// points (sheet positions, shared-text indexes, formats) at what is there,
// and every sheet runs from its start to its end record. The walk also
// gives each sheet's cells, to hold the reader's result against.

bool isValueRecord(quint16 t) {
    return t == 0x0203 || t == 0x027E || t == 0x00BD || t == 0x00FD || t == 0x0204 || t == 0x00D6 || t == 0x0205 ||
           t == 0x0006;
}
bool isBlankRecord(quint16 t) { return t == 0x0201 || t == 0x00BE; }

// The records a sheet's cell table holds between its first row or cell and
// its last cell: rows, cells, formula parts, block indexes, and the drawing
// and note records some writers put among them.
bool belongsAmongCells(quint16 t) {
    switch (t) {
    case 0x0208:   // ROW
    case 0x0207:   // STRING (a formula's text)
    case 0x0221:   // ARRAY
    case 0x04BC:   // SHRFMLA
    case 0x0236:   // TABLE
    case 0x00D7:   // DBCELL
    case 0x003C:   // CONTINUE
    case 0x001C:   // NOTE
    case 0x005D:   // OBJ
    case 0x00EC:   // MSODRAWING
    case 0x01B6:   // TXO
    case 0x00E5:   // MERGECELLS
        return true;
    default: return isValueRecord(t) || isBlankRecord(t);
    }
}

// Record numbers run to 0x08FF, chart records from 0x1000 to 0x10FF; any
// other is a damaged header.
bool knownRange(quint16 t) { return t <= 0x08FF || (t >= 0x1000 && t <= 0x10FF); }

struct SheetRecords {
    QString name;
    qsizetype start = 0;
    bool whole = false;        // its records run to its end record
    int lastValueRow = -1;     // the last row with a value record
    int lastCellRow = -1;      // the last row with a cell record, blank ones too
    std::set<int> announced;   // rows that a row record says hold cells
    std::set<int> withCells;   // rows with a cell record
    // Cells the reader must give (numbers and texts), cells it may give
    // (formulas, booleans and errors), by row and column.
    std::set<std::pair<int, int>> values, mayHold;
    // Cells whose value is an error (an error constant, or a formula whose
    // kept result is one), as the spreadsheet shows it.
    std::map<std::pair<int, int>, QString> errors;
};

// An error value's code as a spreadsheet shows it.
QString errorShown(quint8 code) {
    switch (code) {
    case 0x00: return QStringLiteral("#NULL!");
    case 0x07: return QStringLiteral("#DIV/0!");
    case 0x0F: return QStringLiteral("#VALUE!");
    case 0x17: return QStringLiteral("#REF!");
    case 0x1D: return QStringLiteral("#NAME?");
    case 0x24: return QStringLiteral("#NUM!");
    case 0x2A: return QStringLiteral("#N/A");
    default: return QStringLiteral("#ERROR %1").arg(code);
    }
}

struct StreamCheck {
    QString damage;                   // what is wrong; empty when whole
    bool protectedWorkbook = false;   // enciphered: not walked further
    bool olderFormat = false;         // before Excel 97 (not walked)
    QString oversized;                // a sheet claiming more than an import reads
    quint32 claimedRows = 0;
    int claimedColumns = 0;
    std::vector<SheetRecords> sheets;
};

// The shared texts of an SST record and the CONTINUE records after it:
// the number of texts found whole, or -1 when one runs past the records.
qint64 sharedTexts(const QByteArray& s, qsizetype at, quint32 unique) {
    // The parts: the SST's data after its two counts, then each CONTINUE's.
    std::vector<std::pair<qsizetype, qsizetype>> parts;   // start, end
    qsizetype rec = at;
    parts.push_back({rec + 4 + 8, rec + 4 + u16(s, rec + 2)});
    rec += 4 + u16(s, rec + 2);
    while (rec + 4 <= s.size() && u16(s, rec) == 0x003C) {
        parts.push_back({rec + 4, rec + 4 + u16(s, rec + 2)});
        rec += 4 + u16(s, rec + 2);
    }
    size_t part = 0;
    qsizetype p = parts[0].first;
    auto take = [&](qsizetype n) -> bool {   // n bytes of the header or runs, within the parts
        while (n > 0) {
            if (p >= parts[part].second) {
                if (++part >= parts.size()) return false;
                p = parts[part].first;
                continue;
            }
            const qsizetype here = std::min(n, parts[part].second - p);
            p += here;
            n -= here;
        }
        return true;
    };
    for (quint32 i = 0; i < unique; ++i) {
        if (p >= parts[part].second && (++part >= parts.size() || (p = parts[part].first, false))) return i;
        if (p + 3 > parts[part].second) return -1;
        qsizetype chars = u16(s, p);
        quint8 flags = quint8(s[p + 2]);
        p += 3;
        qsizetype runs = 0, ext = 0;
        if (flags & 0x08) { if (p + 2 > parts[part].second) return -1; runs = u16(s, p); p += 2; }
        if (flags & 0x04) { if (p + 4 > parts[part].second) return -1; ext = u32(s, p); p += 4; }
        // The characters may go on in the next part, which starts with
        // their width again.
        while (chars > 0) {
            if (p >= parts[part].second) {
                if (++part >= parts.size()) return -1;
                p = parts[part].first;
                if (p >= parts[part].second) return -1;
                flags = quint8(s[p]);
                ++p;
            }
            const qsizetype width = (flags & 1) ? 2 : 1;
            const qsizetype fit = std::min(chars, (parts[part].second - p) / width);
            if (fit == 0) return -1;
            p += fit * width;
            chars -= fit;
        }
        if (!take(4 * runs) || !take(ext)) return -1;
    }
    return unique;
}

StreamCheck checkStream(const QByteArray& s) {
    StreamCheck out;
    auto fail = [&out](const QString& why) {
        out.damage = why;
        return out;
    };
    auto at = [](qsizetype offset) { return QStringLiteral("at byte %1 of its workbook stream").arg(offset); };
    if (s.size() < 8 || u16(s, 0) != 0x0809) return fail(QStringLiteral("its workbook stream does not begin a workbook"));
    if (u16(s, 4) != 0x0600) {
        out.olderFormat = true;
        return out;
    }

    // First the globals, to their end record: the sheets' names and starts,
    // the count of shared texts and of cell formats.
    std::vector<SheetRecords> sheets;
    qsizetype pos = 0;
    quint32 uniqueTexts = 0;
    bool sst = false;
    int formats = 0;
    for (;;) {
        if (pos + 4 > s.size()) return fail(QStringLiteral("its workbook part ends without its end record"));
        const quint16 type = u16(s, pos), len = u16(s, pos + 2);
        if (!knownRange(type)) return fail(QStringLiteral("a record of unknown kind %1 %2").arg(type, 4, 16, QLatin1Char('0')).arg(at(pos)));
        if (len > 8224 || pos + 4 + len > s.size())
            return fail(QStringLiteral("a record runs past the end of the stream %1").arg(at(pos)));
        const qsizetype d = pos + 4;
        bool bad = false;
        switch (type) {
        case 0x0809: bad = len < 8 || (pos != 0); break;
        // A protected workbook's records are enciphered past this point.
        case 0x002F: out.protectedWorkbook = true; return out;
        case 0x0022: case 0x0042: bad = len != 2; break;
        case 0x00E0: bad = len != 20; ++formats; break;
        case 0x0085: {
            bad = len < 8 || 8 + qsizetype(quint8(s[d + 6])) * ((quint8(s[d + 7]) & 1) ? 2 : 1) > len;
            if (bad) break;
            SheetRecords sheet;
            sheet.start = u32(s, d);
            const int chars = quint8(s[d + 6]);
            const bool wide = quint8(s[d + 7]) & 1;
            for (int i = 0; i < chars; ++i)
                sheet.name += wide ? QChar(u16(s, d + 8 + 2 * i)) : QChar(quint8(s[d + 8 + i]));
            // A Visual Basic module (kind 6) has no part in this stream.
            if (quint8(s[d + 5]) != 6) sheets.push_back(std::move(sheet));
            break;
        }
        case 0x00FC:
            bad = len < 8 || sst;
            if (bad) break;
            sst = true;
            uniqueTexts = u32(s, d + 4);
            if (sharedTexts(s, pos, uniqueTexts) != qint64(uniqueTexts))
                return fail(QStringLiteral("its shared texts are cut short %1").arg(at(pos)));
            break;
        default: break;
        }
        if (bad) return fail(QStringLiteral("a record of kind %1 has the wrong length %2").arg(type, 4, 16, QLatin1Char('0')).arg(at(pos)));
        pos += 4 + len;
        if (type == 0x000A) break;
    }

    for (SheetRecords& sheet : sheets) {
        if (sheet.start < pos || sheet.start + 4 > s.size() || u16(s, sheet.start) != 0x0809)
            return fail(QStringLiteral("the sheet \"%1\" does not begin where the workbook says").arg(sheet.name));
        int depth = 0, dimensions = 0;
        qsizetype firstCell = -1, lastCell = -1;
        std::map<int, std::pair<int, int>> rowSpan;            // row: first column, one past the last
        std::map<int, std::pair<int, int>> cellSpan;           // the same, from the cells
        std::vector<std::pair<qsizetype, quint16>> records;    // start, kind, at depth 1
        for (qsizetype p = sheet.start;;) {
            if (p + 4 > s.size()) return fail(QStringLiteral("the sheet \"%1\" ends without its end record").arg(sheet.name));
            const quint16 type = u16(s, p), len = u16(s, p + 2);
            if (!knownRange(type))
                return fail(QStringLiteral("the sheet \"%1\" holds a record of unknown kind %2 %3")
                                .arg(sheet.name).arg(type, 4, 16, QLatin1Char('0')).arg(at(p)));
            if (len > 8224 || p + 4 + len > s.size())
                return fail(QStringLiteral("a record of the sheet \"%1\" runs past the end of the stream %2").arg(sheet.name, at(p)));
            const qsizetype d = p + 4;
            if (type == 0x0809) ++depth;
            if (depth == 1) records.push_back({p, type});
            bool bad = false;
            // Row and column of a cell record, its first column and its last.
            int row = -1, first = -1, last = -1;
            if (depth == 1) switch (type) {
            case 0x0809: bad = len < 8; break;
            case 0x0200:
                bad = len != 14 || ++dimensions > 1;
                if (!bad && (u32(s, d + 4) > quint32(kMaxImportRows) || u16(s, d + 10) > kMaxImportColumns)) {
                    out.oversized = sheet.name;
                    out.claimedRows = u32(s, d + 4);
                    out.claimedColumns = u16(s, d + 10);
                    return out;
                }
                break;
            case 0x0208: {
                bad = len != 16;
                if (bad) break;
                const int r = u16(s, d), from = u16(s, d + 2), to = u16(s, d + 4);
                bad = to < from || to > 256 || rowSpan.count(r);
                if (!bad) rowSpan[r] = {from, to};
                break;
            }
            case 0x0203: bad = len != 14; break;
            case 0x027E: case 0x00FD: bad = len != 10; break;
            case 0x0201: bad = len != 6; break;
            case 0x0205: bad = len != 8; break;
            case 0x0204: bad = len < 9 || 9 + qsizetype(u16(s, d + 6)) * ((quint8(s[d + 8]) & 1) ? 2 : 1) > len; break;
            case 0x00D6: bad = len < 9; break;
            case 0x0006: bad = len < 22 || 22 + qsizetype(u16(s, d + 20)) > len; break;
            case 0x00BD: bad = len < 12 || (len - 6) % 6 != 0 ||
                               u16(s, d + len - 2) != u16(s, d + 2) + (len - 6) / 6 - 1; break;
            case 0x00BE: bad = len < 8 || (len - 6) % 2 != 0 ||
                               u16(s, d + len - 2) != u16(s, d + 2) + (len - 6) / 2 - 1; break;
            default: break;
            }
            if (bad)
                return fail(QStringLiteral("a record of kind %1 of the sheet \"%2\" is damaged %3")
                                .arg(type, 4, 16, QLatin1Char('0')).arg(sheet.name, at(p)));
            if (depth == 1 && (isValueRecord(type) || isBlankRecord(type))) {
                row = u16(s, d);
                first = u16(s, d + 2);
                last = (type == 0x00BD || type == 0x00BE) ? u16(s, d + len - 2) : first;
                if (last > 255)
                    return fail(QStringLiteral("a cell of the sheet \"%1\" lies beyond its last column %2").arg(sheet.name, at(p)));
                // The cell's format must be one the workbook has.
                if (type == 0x00BD) {
                    for (qsizetype i = 0; i < (len - 6) / 6; ++i) bad |= u16(s, d + 4 + 6 * i) >= formats;
                } else if (type == 0x00BE) {
                    for (qsizetype i = 0; i < (len - 6) / 2; ++i) bad |= u16(s, d + 4 + 2 * i) >= formats;
                } else {
                    bad = u16(s, d + 4) >= formats;
                }
                if (type == 0x00FD) bad |= u32(s, d + 6) >= uniqueTexts;
                if (bad)
                    return fail(QStringLiteral("a cell of the sheet \"%1\" names a text or format the workbook lacks %2")
                                    .arg(sheet.name, at(p)));
                if (firstCell < 0) firstCell = qsizetype(records.size()) - 1;
                lastCell = qsizetype(records.size()) - 1;
                auto [it, added] = cellSpan.try_emplace(row, first, last + 1);
                if (!added) it->second = {std::min(it->second.first, first), std::max(it->second.second, last + 1)};
                const bool value = isValueRecord(type);
                if (value) sheet.lastValueRow = std::max(sheet.lastValueRow, row);
                sheet.lastCellRow = std::max(sheet.lastCellRow, row);
                sheet.withCells.insert(row);
                const bool must = type == 0x0203 || type == 0x027E || type == 0x00BD || type == 0x00FD;
                for (int c = first; c <= last; ++c) {
                    if (must) sheet.values.insert({row, c});
                    else if (value) sheet.mayHold.insert({row, c});
                }
                // BOOLERR with its error flag; FORMULA whose result bytes
                // end in FFFF with the kind 2 (an error) in the first.
                if (type == 0x0205 && quint8(s[d + 7]) == 1) sheet.errors[{row, first}] = errorShown(quint8(s[d + 6]));
                if (type == 0x0006 && u16(s, d + 12) == 0xFFFF && quint8(s[d + 6]) == 2)
                    sheet.errors[{row, first}] = errorShown(quint8(s[d + 8]));
            }
            p += 4 + len;
            if (type == 0x000A && --depth == 0) break;
        }
        sheet.whole = true;
        // Between its first row or cell and its last cell, a sheet holds only
        // what a cell table holds: a record of another kind there is a cell
        // whose kind was damaged.
        qsizetype from = firstCell;
        for (qsizetype i = 0; i < qsizetype(records.size()); ++i)
            if (records[size_t(i)].second == 0x0208 && (from < 0 || i < from)) { from = i; break; }
        for (qsizetype i = std::max<qsizetype>(from, 0); from >= 0 && i <= lastCell; ++i)
            if (!belongsAmongCells(records[size_t(i)].second))
                return fail(QStringLiteral("the sheet \"%1\" holds a record of kind %2 among its cells %3")
                                .arg(sheet.name)
                                .arg(records[size_t(i)].second, 4, 16, QLatin1Char('0'))
                                .arg(at(records[size_t(i)].first)));
        // Row records, where the sheet has them, give each row's first
        // column and one past its last: the cells must agree.
        for (const auto& [r, span] : rowSpan)
            if (span.first < span.second) sheet.announced.insert(r);
        if (!rowSpan.empty()) {
            for (const auto& [r, span] : cellSpan) {
                auto it = rowSpan.find(r);
                if (it == rowSpan.end() || it->second != span)
                    return fail(QStringLiteral("the cells of row %1 of the sheet \"%2\" disagree with the columns its row "
                                               "record gives")
                                    .arg(r + 1).arg(sheet.name));
            }
            for (const auto& [r, span] : rowSpan)
                if (span.first < span.second && !cellSpan.count(r))
                    return fail(QStringLiteral("row %1 of the sheet \"%2\" is announced with cells but has none")
                                    .arg(r + 1).arg(sheet.name));
        }
    }
    out.sheets = std::move(sheets);
    return out;
}

// What FreeXL gives for the workbook at `path`, written for the parent:
// 'E' and the reader's error, 'P' for a protected workbook, or per sheet
// 'S' (name, rows, columns) and its cells 'C' (row, column, kind, value),
// then 'Z'. A sheet beyond the bound is named and not read.
void readRaw(const char* path, IsolatedOutput& out) {
    const void* h = nullptr;
    auto text = [&out](const char* t) {
        const std::size_t n = t ? std::strlen(t) : 0;
        out.u32(std::uint32_t(n));
        out.bytes(t, n);
    };
    auto failed = [&out](int rc) {
        if (rc == FREEXL_OK) return false;
        out.u8('E');
        out.u32(std::uint32_t(rc));
        return true;
    };
    if (failed(freexl_open(path, &h))) return;
    unsigned int info = 0;
    if (failed(freexl_get_info(h, FREEXL_BIFF_PASSWORD, &info))) return;
    if (info == FREEXL_BIFF_OBFUSCATED) {
        out.u8('P');
        return;
    }
    unsigned int sheets = 0;
    if (failed(freexl_get_info(h, FREEXL_BIFF_SHEET_COUNT, &sheets))) return;
    for (unsigned short i = 0; i < sheets; ++i) {
        const char* name = nullptr;
        if (failed(freexl_get_worksheet_name(h, i, &name)) || failed(freexl_select_active_worksheet(h, i))) return;
        unsigned int rows = 0;
        unsigned short cols = 0;
        if (failed(freexl_worksheet_dimensions(h, &rows, &cols))) return;
        out.u8('S');
        text(name);
        out.u32(rows);
        out.u16(cols);
        if (rows > unsigned(kMaxImportRows) || cols > unsigned(kMaxImportColumns)) break;
        for (unsigned int r = 0; r < rows; ++r)
            for (unsigned short c = 0; c < cols; ++c) {
                FreeXL_CellValue v;
                if (failed(freexl_get_cell_value(h, r, c, &v))) return;
                if (v.type == FREEXL_CELL_NULL) continue;
                out.u8('C');
                out.u32(r);
                out.u16(c);
                out.u8(std::uint8_t(v.type));
                if (v.type == FREEXL_CELL_INT) out.u32(std::uint32_t(v.value.int_value));
                else if (v.type == FREEXL_CELL_DOUBLE) out.f64(v.value.double_value);
                else text(v.value.text_value);
            }
    }
    freexl_close(h);
    out.u8('Z');
}

// The parent's reading of what readRaw wrote.
class RawReader {
public:
    explicit RawReader(const QByteArray& b) : b_(b) {}
    bool atEnd() const { return at_ >= b_.size(); }
    template <typename T> T take() {
        if (at_ + qsizetype(sizeof(T)) > b_.size()) throw Failure{FREEXL_CRAFTED_FILE};
        T v;
        std::memcpy(&v, b_.constData() + at_, sizeof v);
        at_ += sizeof v;
        return v;
    }
    QString text() {
        const std::uint32_t n = take<std::uint32_t>();
        if (at_ + qsizetype(n) > b_.size()) throw Failure{FREEXL_CRAFTED_FILE};
        const QString t = QString::fromUtf8(b_.constData() + at_, qsizetype(n));
        at_ += n;
        return t;
    }

private:
    const QByteArray& b_;
    qsizetype at_ = 0;
};

// A cell as FreeXL gives it.
Cell cellOf(std::uint8_t type, RawReader& in) {
    switch (type) {
    case FREEXL_CELL_INT: return Cell::number(std::int32_t(in.take<std::uint32_t>()));
    case FREEXL_CELL_DOUBLE: return Cell::number(in.take<double>());
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME: {
        // FreeXL gives "yyyy-mm-dd[ hh:mm:ss]"; the cell keeps the serial
        // number a workbook stores.
        const QString t = in.text();
        const QDate d = QDate::fromString(t.left(10), Qt::ISODate);
        if (!d.isValid()) return Cell::text(t);
        double serial = Cell::date(d).toNumber();
        if (t.size() >= 19) {
            const QTime tm = QTime::fromString(t.mid(11, 8), QStringLiteral("HH:mm:ss"));
            if (tm.isValid()) serial += tm.msecsSinceStartOfDay() / 86400000.0;
        }
        return Cell::dateSerial(serial);
    }
    default: {
        const QString t = in.text();
        return type == FREEXL_CELL_TEXT || type == FREEXL_CELL_SST_TEXT || type == FREEXL_CELL_TIME ? Cell::text(t) : Cell();
    }
    }
}

} // namespace

Workbook readXls(const QString& path) {
    const QByteArray local = QFile::encodeName(path);
    auto damaged = [&path](const QString& why) {
        return FileError(path, QStringLiteral("The workbook %1 cannot be read: the file is damaged (%2).").arg(path, why));
    };
    auto oversized = [&path](const QString& sheet, quint32 rows, int cols) {
        return FileError(path, QStringLiteral("The workbook %1 cannot be read: the sheet \"%2\" claims %3 rows and "
                                              "%4 columns, beyond the %5 an import reads.")
                                   .arg(path, sheet).arg(rows).arg(cols).arg(importBoundText()));
    };
    try {
        // The whole stream is checked before the reader opens the file.
        QByteArray stream;
        {
            QFile f(path);
            if (!f.open(QIODevice::ReadOnly))
                throw FileError(path, QStringLiteral("The workbook %1 cannot be opened: %2").arg(path, f.errorString()));
            stream = workbookStream(f.readAll());
        }
        if (stream.isEmpty()) throw damaged(QStringLiteral("its container is broken or holds no workbook"));
        const StreamCheck walked = checkStream(stream);
        if (walked.protectedWorkbook)
            throw FileError(path, QStringLiteral("The workbook %1 cannot be read: it is protected with a password.").arg(path));
        if (walked.olderFormat)
            throw FileError(path, QStringLiteral("The workbook %1 cannot be read: it is in a format older than Excel 97-2003; "
                                                 "save it again as an Excel 97-2003 workbook.").arg(path));
        if (!walked.oversized.isEmpty()) throw oversized(walked.oversized, walked.claimedRows, walked.claimedColumns);
        if (!walked.damage.isEmpty()) throw damaged(walked.damage);

        // The reader itself runs in a child: should a damage the walk does
        // not know still make it fail, the child ends, not the program.
        const IsolatedRun run = runIsolated([&local](IsolatedOutput& out) { readRaw(local.constData(), out); });
        // A reader that did not finish says nothing of the file itself (it
        // may have been stopped from outside, or run out of memory): the
        // user is told what happened, not that the file is damaged.
        if (run.end == IsolatedRun::End::NotStarted)
            throw FileError(path, QStringLiteral("The workbook %1 cannot be read: the Excel reader cannot be started.").arg(path));
        if (run.end != IsolatedRun::End::Finished)
            throw FileError(path, QStringLiteral("The workbook %1 could not be read: the Excel reader %2 while it read "
                                                 "the file. Try the import again; should it end the same way, open the "
                                                 "workbook in the spreadsheet program, save it again and import that copy.")
                                      .arg(path, run.why()));

        Workbook wb;
        wb.path_ = path;
        RawReader in(run.output);
        std::vector<std::vector<Cell>> grid;   // the sheet being read, by row
        Sheet s;
        unsigned int rows = 0;
        bool open = false;
        // The sheet read: rows end at their last cell with a value and the
        // sheet at its last row with one, as the .xlsx reader leaves them;
        // then it is held against the records the walk found.
        auto finish = [&]() {
            if (!open) return;
            open = false;
            const SheetRecords* records = nullptr;
            for (const SheetRecords& w : walked.sheets)
                if (w.name == s.name) {
                    if (records) throw damaged(QStringLiteral("two sheets are named \"%1\"").arg(s.name));
                    records = &w;
                }
            if (!records) throw damaged(QStringLiteral("the sheet \"%1\" is not where the workbook lists it").arg(s.name));
            // The reader gives an error as nothing or a number: the cell
            // holds the error.
            for (const auto& [at, shown] : records->errors) {
                if (at.first >= int(rows)) continue;
                if (grid.size() <= size_t(at.first)) grid.resize(size_t(at.first) + 1);
                std::vector<Cell>& row = grid[size_t(at.first)];
                if (row.size() <= size_t(at.second)) row.resize(size_t(at.second) + 1);
                row[size_t(at.second)] = Cell::error(shown);
            }
            for (size_t r = 0; r < grid.size(); ++r) {
                std::vector<Cell>& out = grid[r];
                while (!out.empty() && out.back().isEmpty()) out.pop_back();
                if (out.empty()) continue;
                s.rows.resize(r);
                s.rows.push_back(std::move(out));
            }
            grid.clear();
            // The reader drops what it cannot take without a word: every
            // number and text the walk found must be in the rows read, and
            // nothing else.
            for (const auto& [r, c] : records->values)
                if (s.cell(r, c).isEmpty())
                    throw damaged(QStringLiteral("the cell %1%2 of the sheet \"%3\" cannot be read")
                                      .arg(columnLetters(c)).arg(r + 1).arg(s.name));
            for (size_t r = 0; r < s.rows.size(); ++r)
                for (size_t c = 0; c < s.rows[r].size(); ++c)
                    if (!s.rows[r][c].isEmpty() && !records->values.count({int(r), int(c)}) &&
                        !records->mayHold.count({int(r), int(c)}))
                        throw damaged(QStringLiteral("the cell %1%2 of the sheet \"%3\" is not among its records")
                                          .arg(columnLetters(int(c))).arg(r + 1).arg(s.name));
            if (s.rows.size() < rows) {
                if (records->lastCellRow + 1 != qint64(rows) || records->lastValueRow >= int(s.rows.size()) ||
                    records->announced.empty() || records->announced != records->withCells)
                    throw FileError(path, QStringLiteral("The workbook %1 cannot be read: the sheet \"%2\" ends at row %3 "
                                                         "although it declares %4 rows; the file is damaged.")
                                              .arg(path, s.name).arg(s.rows.size()).arg(rows));
            }
            wb.sheets_.push_back(std::move(s));
            s = Sheet();
        };
        for (;;) {
            const char tag = char(in.take<std::uint8_t>());
            if (tag == 'E') throw Failure{int(in.take<std::uint32_t>())};
            if (tag == 'P')
                throw FileError(path, QStringLiteral("The workbook %1 cannot be read: it is protected with a password.").arg(path));
            if (tag == 'Z') break;
            if (tag == 'S') {
                finish();
                s.name = in.text();
                rows = in.take<std::uint32_t>();
                const unsigned cols = in.take<std::uint16_t>();
                if (rows > unsigned(kMaxImportRows) || cols > unsigned(kMaxImportColumns)) throw oversized(s.name, rows, int(cols));
                open = true;
                continue;
            }
            if (tag != 'C' || !open) throw Failure{FREEXL_CRAFTED_FILE};
            const std::uint32_t r = in.take<std::uint32_t>();
            const std::uint16_t c = in.take<std::uint16_t>();
            const std::uint8_t type = in.take<std::uint8_t>();
            if (r >= rows || c >= kMaxImportColumns) throw Failure{FREEXL_CRAFTED_FILE};
            if (grid.size() <= r) grid.resize(size_t(r) + 1);
            std::vector<Cell>& row = grid[r];
            if (row.size() <= c) row.resize(size_t(c) + 1);
            row[c] = cellOf(type, in);
        }
        finish();
        return wb;
    } catch (const Failure& f) {
        throw FileError(path, QStringLiteral("The workbook %1 cannot be read: %2.").arg(path, freexlError(f.rc)));
    } catch (const std::bad_alloc&) {
        throw FileError(path, QStringLiteral("The workbook %1 cannot be read: it is too large.").arg(path));
    }
}

} // namespace tds::files
