// The .xls (Excel 97-2003) reader, over FreeXL.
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
            // The reader stops quietly where a record of the sheet is
            // damaged and leaves the cells after it empty; the sheet's own
            // size (its dimension record) tells such a sheet from a short one.
            if (s.rows.size() < rows)
                throw FileError(path, QStringLiteral("The workbook %1 cannot be read: the sheet \"%2\" ends at row %3 "
                                                     "although it declares %4 rows; the file is damaged.")
                                          .arg(path, s.name).arg(s.rows.size()).arg(rows));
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
