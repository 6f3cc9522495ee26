#include "returns/common/GridImport.h"

#include <QApplication>
#include <QRegularExpression>

#include "platform/core/values.h"
#include "platform/files/workbook.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/grid.h"
#include "shell/DIZO_Main.h"

namespace tds::returns {

using tds::db::Value;

namespace {

struct BusyPointer {
    BusyPointer() { QApplication::setOverrideCursor(Qt::BusyCursor); }
    ~BusyPointer() { QApplication::restoreOverrideCursor(); }
};

} // namespace

QString sheetText(const tds::files::Sheet& sheet, int row, int col, int length) {
    const QString t = sheet.cell(row, col).toText().trimmed();
    return length < 0 ? t : t.left(length);
}

int firstEmptyRow(const tds::ui::FlexGrid* grid, const std::vector<int>& keyColumns) {
    for (int r = 1; r < grid->Rows(); ++r) {
        bool empty = true;
        for (int c : keyColumns)
            if (!grid->TextMatrix(r, c).trimmed().isEmpty()) { empty = false; break; }
        if (empty) return r;
    }
    return grid->Rows();
}

void insertRows(tds::ui::FlexGrid* grid, int at, const std::vector<QStringList>& rows, bool keepBlankRow) {
    const bool hadEmptyRow = at < grid->Rows();
    const int cols = grid->Cols();
    for (size_t i = 0; i < rows.size(); ++i) {
        const int r = at + int(i);
        grid->addItem(QString(), r);
        for (int c = 0; c < cols && c < rows[i].size(); ++c)
            if (!rows[i][c].isEmpty()) grid->setTextMatrix(r, c, rows[i][c]);
    }
    if (keepBlankRow && !hadEmptyRow && !rows.empty()) grid->addItem(QString());
}

int importSheetRows(QWidget* parent, tds::ui::FlexGrid* grid, const SheetImport& import,
                    const std::function<QStringList(const tds::files::Sheet&, int)>& buildRow) {
    BusyPointer busy;
    // The filter names the old format; the reader takes both by content.
    const QString path = tds::ui::openFileDialog(QStringLiteral("Open"), QStringLiteral("Excel Files|*.xls;*.xlsx"),
                                                 QString(), QString(), parent)
                             .trimmed();
    if (path.isEmpty()) return -1;
    const tds::files::Workbook book = tds::files::Workbook::read(path);
    const tds::files::Sheet& sheet = book.requireSheet(import.sheetName);

    int last = 1;
    while (last < sheet.rowCount() && !sheet.cell(last, 0).toText().trimmed().isEmpty()) ++last;
    const int total = last - 1;

    std::vector<QStringList> rows;
    rows.reserve(size_t(total));
    tds::db::Connection& conn = DIZO_Main::Connection();
    tds::db::Transaction t(conn);
    for (int r = 1; r < last; ++r) {
        rows.push_back(buildRow(sheet, r));
        if (import.progress) import.progress(r, total);
    }
    t.commit();

    insertRows(grid, firstEmptyRow(grid, import.keyColumns), rows, import.keepBlankRow);
    return int(rows.size());
}

FoundDeductee findDeductee(tds::db::Connection& conn, const DeducteeMatch& m) {
    const QString pan = m.pan.trimmed().toUpper();
    if (pan.isEmpty()) return {};
    QString sql = QStringLiteral("SELECT DeCode, Ded_Category FROM DEDUCTEE_MASTER WHERE UPPER(PAN) = ?");
    tds::db::Params p{Value(pan)};
    if (m.byName) {
        sql += QStringLiteral(" AND UPPER(TRIM(DName)) = ?");
        p.push_back(Value(m.name.trimmed().toUpper()));
    }
    if (m.includeGroup && m.groupCode != 0) {
        sql += QStringLiteral(" AND (DrCode = ? OR GCODE = ?)");
        p.push_back(Value(m.drCode));
        p.push_back(Value(m.groupCode));
        // The deductor's own deductee before one of another member.
        sql += QStringLiteral(" ORDER BY CASE WHEN DrCode = ? THEN 0 ELSE 1 END, DeCode LIMIT 1");
        p.push_back(Value(m.drCode));
    } else {
        sql += QStringLiteral(" AND DrCode = ? ORDER BY DeCode LIMIT 1");
        p.push_back(Value(m.drCode));
    }
    const tds::db::Recordset rs = conn.query(sql, p);
    if (rs.eof()) return {};
    return {rs.field(QStringLiteral("DeCode")).toInt64(), rs.text(QStringLiteral("Ded_Category"))};
}

long long addDeductee(tds::db::Connection& conn, const std::vector<std::pair<QString, Value>>& columns) {
    static const QRegularExpression name(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    const Decimal next = tds::values::numericValue(DIZO_Main::GetNextNo(QStringLiteral("DeCode"),
                                                                        QStringLiteral("DEDUCTEE_MASTER")));
    const long long code = next.truncate().units() / Decimal::kUnit;
    QStringList names{QStringLiteral("DeCode")};
    QStringList marks{QStringLiteral("?")};
    tds::db::Params p{Value(code)};
    for (const auto& [column, value] : columns) {
        // The column names are the callers' own, never a sheet's.
        Q_ASSERT(name.match(column).hasMatch());
        names << column;
        marks << QStringLiteral("?");
        p.push_back(value);
    }
    conn.execute(QStringLiteral("INSERT INTO DEDUCTEE_MASTER (%1) VALUES (%2)")
                     .arg(names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                 p);
    return code;
}

} // namespace tds::returns
