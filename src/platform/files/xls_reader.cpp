// The .xls (Excel 97-2003) reader, over FreeXL.
#include <algorithm>
#include <optional>
#include <set>
#include <vector>
#include <QFile>
#include <freexl.h>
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

struct Handle {
    const void* h = nullptr;
    ~Handle() { if (h) freexl_close(h); }
};

struct Failure {
    int rc;
};

void check(int rc) {
    if (rc != FREEXL_OK) throw Failure{rc};
}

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

struct SheetRecords {
    bool whole = false;        // its records run to its end record
    int lastValueRow = -1;     // the last row with a value record
    int lastCellRow = -1;      // the last row with a cell record, blank ones too
    std::set<int> announced;   // rows that a row record says hold cells
    std::set<int> withCells;   // rows with a cell record
};

// The records of the sheet named `name` in the workbook stream.
SheetRecords sheetRecords(const QByteArray& stream, const QString& name) {
    SheetRecords out;
    // The sheets' starts, from the BOUNDSHEET records of the globals.
    qsizetype start = -1;
    int found = 0;
    for (qsizetype at = 0; at + 4 <= stream.size();) {
        const quint16 type = u16(stream, at), len = u16(stream, at + 2);
        if (at + 4 + len > stream.size() || type == 0x000A) break;
        if (type == 0x0085 && len >= 8) {
            const QByteArray d = stream.mid(at + 4, len);
            const int chars = quint8(d[6]);
            const bool wide = quint8(d[7]) & 1;
            QString sheet;
            for (int i = 0; i < chars && 8 + (wide ? 2 * i + 1 : i) < d.size(); ++i)
                sheet += wide ? QChar(u16(d, 8 + 2 * i)) : QChar(quint8(d[8 + i]));
            if (sheet == name) {
                start = u32(d, 0);
                ++found;
            }
        }
        at += 4 + len;
    }
    if (found != 1 || start < 0 || start + 4 > stream.size() || u16(stream, start) != 0x0809) return out;
    int depth = 0;   // charts inside a sheet have BOF and EOF records of their own
    for (qsizetype at = start; at + 4 <= stream.size();) {
        const quint16 type = u16(stream, at), len = u16(stream, at + 2);
        if (len > 8224 || at + 4 + len > stream.size()) return out;
        if (type == 0x0809) ++depth;
        else if (type == 0x000A && --depth == 0) {
            out.whole = true;
            return out;
        }
        const bool value = type == 0x0203 || type == 0x027E || type == 0x00BD || type == 0x00FD || type == 0x0204 ||
                           type == 0x00D6 || type == 0x0205 || type == 0x0006;
        const bool blank = type == 0x0201 || type == 0x00BE;
        if (depth == 1 && (value || blank) && len >= 2) {
            const int row = u16(stream, at + 4);
            if (value) out.lastValueRow = std::max(out.lastValueRow, row);
            out.lastCellRow = std::max(out.lastCellRow, row);
            out.withCells.insert(row);
        }
        // ROW: its row, then the first column and one past the last with a cell.
        if (depth == 1 && type == 0x0208 && len >= 6 && u16(stream, at + 8) > u16(stream, at + 6))
            out.announced.insert(u16(stream, at + 4));
        at += 4 + len;
    }
    return out;
}

} // namespace

Workbook readXls(const QString& path) {
    const QByteArray local = QFile::encodeName(path);
    Handle h;
    try {
        check(freexl_open(local.constData(), &h.h));
        unsigned int info = 0;
        check(freexl_get_info(h.h, FREEXL_BIFF_PASSWORD, &info));
        if (info == FREEXL_BIFF_OBFUSCATED)
            throw FileError(path, QStringLiteral("The workbook %1 cannot be read: it is protected with a password.").arg(path));
        unsigned int sheets = 0;
        check(freexl_get_info(h.h, FREEXL_BIFF_SHEET_COUNT, &sheets));

        Workbook wb;
        wb.path_ = path;
        std::optional<QByteArray> stream;   // read only for a sheet shorter than it declares
        for (unsigned short i = 0; i < sheets; ++i) {
            const char* name = nullptr;
            check(freexl_get_worksheet_name(h.h, i, &name));
            check(freexl_select_active_worksheet(h.h, i));
            unsigned int rows = 0;
            unsigned short cols = 0;
            check(freexl_worksheet_dimensions(h.h, &rows, &cols));
            Sheet s;
            s.name = QString::fromUtf8(name ? name : "");
            if (rows > unsigned(kMaxImportRows) || cols > unsigned(kMaxImportColumns))
                throw FileError(path, QStringLiteral("The workbook %1 cannot be read: the sheet \"%2\" claims %3 rows and "
                                                     "%4 columns, beyond the %5 an import reads.")
                                          .arg(path, s.name).arg(rows).arg(cols).arg(importBoundText()));
            // Rows end at their last cell with a value and the sheet at its
            // last row with one, as the .xlsx reader leaves them.
            for (unsigned int r = 0; r < rows; ++r) {
                std::vector<Cell> out;
                for (unsigned short c = 0; c < cols; ++c) {
                    FreeXL_CellValue v;
                    check(freexl_get_cell_value(h.h, r, c, &v));
                    if (v.type == FREEXL_CELL_NULL) continue;
                    if (out.size() <= c) out.resize(size_t(c) + 1);
                    switch (v.type) {
                    case FREEXL_CELL_INT: out[c] = Cell::number(v.value.int_value); break;
                    case FREEXL_CELL_DOUBLE: out[c] = Cell::number(v.value.double_value); break;
                    case FREEXL_CELL_TEXT:
                    case FREEXL_CELL_SST_TEXT: out[c] = Cell::text(QString::fromUtf8(v.value.text_value)); break;
                    case FREEXL_CELL_DATE:
                    case FREEXL_CELL_DATETIME: {
                        // FreeXL gives "yyyy-mm-dd[ hh:mm:ss]"; the cell keeps
                        // the serial number a workbook stores.
                        const QString t = QString::fromUtf8(v.value.text_value);
                        const QDate d = QDate::fromString(t.left(10), Qt::ISODate);
                        if (!d.isValid()) { out[c] = Cell::text(t); break; }
                        double serial = Cell::date(d).toNumber();
                        if (t.size() >= 19) {
                            const QTime tm = QTime::fromString(t.mid(11, 8), QStringLiteral("HH:mm:ss"));
                            if (tm.isValid()) serial += tm.msecsSinceStartOfDay() / 86400000.0;
                        }
                        out[c] = Cell::dateSerial(serial);
                        break;
                    }
                    case FREEXL_CELL_TIME: out[c] = Cell::text(QString::fromUtf8(v.value.text_value)); break;
                    default: break;
                    }
                }
                while (!out.empty() && out.back().isEmpty()) out.pop_back();
                if (out.empty()) continue;
                s.rows.resize(size_t(r));
                s.rows.push_back(std::move(out));
            }
            if (s.rows.size() < rows) {
                if (!stream) {
                    QFile f(path);
                    stream = workbookStream(f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray());
                }
                const SheetRecords records = sheetRecords(*stream, s.name);
                if (!records.whole || records.lastCellRow + 1 != qint64(rows) ||
                    records.lastValueRow >= int(s.rows.size()) || records.announced.empty() ||
                    records.announced != records.withCells)
                    throw FileError(path, QStringLiteral("The workbook %1 cannot be read: the sheet \"%2\" ends at row %3 "
                                                     "although it declares %4 rows; the file is damaged.")
                                              .arg(path, s.name).arg(s.rows.size()).arg(rows));
            }
            wb.sheets_.push_back(std::move(s));
        }
        return wb;
    } catch (const Failure& f) {
        throw FileError(path, QStringLiteral("The workbook %1 cannot be read: %2.").arg(path, freexlError(f.rc)));
    } catch (const std::bad_alloc&) {
        throw FileError(path, QStringLiteral("The workbook %1 cannot be read: it is too large.").arg(path));
    }
}

} // namespace tds::files
