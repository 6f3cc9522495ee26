// Imports the three sheets of the salary editor (20,000 deduction rows of
// 20,000 new employees, 20 challans, and the 20,000 employees' salary rows)
// from their workbooks into grids of the editor's shape, as the editor's
// import does: the workbook read, each employee looked up by PAN and added
// to the deductee master (the salary sheet finding the ones the deductee
// sheet added), the rows built in one transaction and put into the grid.
// Beside it, in the same run, the least the same rows need: a bulk insert of
// them, one prepared statement per table in one transaction, into a data
// file of its own (the employees' masters, the deduction, challan and
// salary rows, every sheet cell in a column).
#include <cstdio>
#include <QApplication>
#include <QTemporaryDir>

#include "common/bench_common.h"
#include "platform/db/connection.h"
#include "platform/db/schema.h"
#include "platform/files/workbook.h"
#include "platform/ui/grid.h"
#include "returns/common/GridImport.h"
#include "returns/salary/Frm24Columns.h"
#include "returns/salary/Frm24_Import.h"
#include "shell/DIZO_Main.h"

namespace {

const int kEmployees = tds::bench::benchSize(20000, 40);
const int kChallans = tds::bench::benchSize(20, 2);

using tds::bench::Clock;
using tds::bench::msSince;

using tds::files::Cell;
using Row = std::vector<Cell>;
Cell t(const QString& s) { return Cell::text(s); }
Cell n(double v) { return Cell::number(v); }

// A PAN of its own for each employee (ten characters up to 260,000 of them):
// the fifth letter counts the ten thousands, the digits the rest.
QString pan(int i) {
    return QStringLiteral("AAAP%1%2A").arg(QChar(u'A' + (i / 10000) % 26)).arg(i % 10000, 4, 10, QLatin1Char('0'));
}

tds::files::Sheet sheet(const char* name, int width, std::vector<Row> rows) {
    tds::files::Sheet s;
    s.name = QString::fromLatin1(name);
    Row head;
    for (int i = 0; i < width; ++i) head.push_back(t(QStringLiteral("Col%1").arg(i)));
    s.rows.push_back(head);
    for (Row& r : rows) s.rows.push_back(std::move(r));
    return s;
}

void openDatabase(tds::db::Connection& db, const QString& path) {
    tds::bench::openNewDatabase(path, db, QStringLiteral("bench-key-0123456789"));
    db.execute(QStringLiteral("INSERT INTO DEDUCTOR_MASTER (DRCODE, DNAME, TAN, GCODE) VALUES (1, 'ACME', "
                              "'DELA01234B', 3)"));
}

// One prepared insert of `rows` into `table`: the key column numbered, then
// each cell's text in the next column.
void bulkInsert(tds::db::Connection& db, const QString& table, const std::vector<Row>& rows) {
    const tds::db::Recordset info = db.query(QStringLiteral("PRAGMA table_info(%1)").arg(tds::db::quoteName(table)));
    QStringList names;
    for (const auto& r : info.rows()) names << r[1].toText();
    const int width = int(std::min<std::size_t>(rows.front().size() + 1, std::size_t(names.size())));
    QStringList marks;
    for (int i = 0; i < width; ++i) marks << QStringLiteral("?");
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(tds::db::quoteName(table), QStringList(names.mid(0, width)).join(u','), marks.join(u','));
    tds::db::Params p(static_cast<std::size_t>(width));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        p[0] = tds::db::Value(static_cast<long long>(i + 1));
        for (int c = 1; c < width; ++c) p[std::size_t(c)] = tds::db::Value(rows[i][std::size_t(c - 1)].toText());
        db.execute(sql, p);
    }
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    namespace S = tds::salary;
    QTemporaryDir dir;

    // The three workbooks.
    std::vector<Row> deductions, challans, salaries;
    for (int i = 1; i <= kEmployees; ++i) {
        const QString name = QStringLiteral("Employee %1").arg(i);
        deductions.push_back({n(i % kChallans + 1), t("92B"), t(QStringLiteral("E%1").arg(i)), t(pan(i)), t(""), t(name),
                              t("Flat 1"), t("Block A"), t("MG Road"), t("Karol Bagh"), t("New Delhi"), t("9"),
                              t("110005"), t("31/03/2025"), n(75000), n(500), n(0), n(20), n(520), n(520),
                              t("07/04/2025"), t(""), t("")});
        Row s = {t(QStringLiteral("E%1").arg(i)), t(pan(i)), t(name), t(i % 3 ? "G" : "W"), t("01/04/2024"),
                 t("31/03/2025")};
        for (int c = int(s.size()); c < S::SalCol::Count - 28; ++c) s.push_back(n((i * 7 + c) % 90000));
        salaries.push_back(std::move(s));
    }
    for (int c = 1; c <= kChallans; ++c)
        challans.push_back({n(c), t("92B"), n(500000), n(0), n(20000), n(0), n(0), n(0), n(520000), t(""),
                            t("0510308"), t("07/04/2025"), t(QString::number(10000 + c)), t("N"), t(""), t(""),
                            n(200), t(""), t(""), t("State Bank"), n(1)});
    struct Import { int kind; const char* sheetName; int cols; std::vector<Row>* rows; QString path; };
    Import imports[] = {{1, "deductee", S::DedCol::Count, &deductions, dir.filePath(QStringLiteral("deductee.xlsx"))},
                        {2, "challan", S::ChlCol::Count, &challans, dir.filePath(QStringLiteral("challan.xlsx"))},
                        {3, "salary", S::SalCol::Count, &salaries, dir.filePath(QStringLiteral("salary.xlsx"))}};
    for (const Import& im : imports)
        tds::files::writeXlsx(im.path, {sheet(im.sheetName, int(im.rows->front().size()), *im.rows)});

    // The import, on the editor's connection, and its baseline, alternated,
    // each into a new database.
    tds::bench::Series importRuns, insertRuns;
    std::size_t imported = 0;
    int masters = 0, copy = 0;
    tds::bench::alternate({&importRuns, &insertRuns}, [&](int run) {
        ++copy;
        tds::bench::inOrder(run,
            [&] {
                tds::db::Connection db;
                openDatabase(db, dir.filePath(QStringLiteral("import%1.mdb").arg(copy)));
                tds::db::Recordset shared;
                DIZO_Main::ComponentScope scope({&db, &shared, QString(), false});
                imported = 0;
                importRuns.time([&] {
                    for (const Import& im : imports) {
                        tds::ui::FlexGrid grid;
                        grid.setCols(im.cols);
                        grid.setRows(2);
                        const tds::files::Workbook book = tds::files::Workbook::read(im.path);
                        tds::returns::SheetImport import;
                        import.sheetName = QString::fromLatin1(im.sheetName);
                        import.keyColumns = im.kind == 2 ? std::vector<int>{0, 1} : std::vector<int>{0, 1, 2};
                        import.keepBlankRow = true;
                        S::SalaryImportRows build({im.kind, 1, 3, QStringLiteral("2025"), 4, im.cols});
                        const auto rows =
                            tds::returns::buildSheetRows(db, book.requireSheet(import.sheetName), import, std::ref(build));
                        tds::returns::insertRows(&grid, tds::returns::firstEmptyRow(&grid, import.keyColumns), rows, true);
                        imported += rows.size();
                    }
                });
                masters = db.scalar(QStringLiteral("SELECT COUNT(*) FROM DEDUCTEE_MASTER")).toInt();
            },
            [&] {
                tds::db::Connection plain;
                openDatabase(plain, dir.filePath(QStringLiteral("plain%1.mdb").arg(copy)));
                insertRuns.time([&] {
                    tds::db::Transaction tr(plain);
                    std::vector<Row> employees;
                    for (const Row& d : deductions)
                        employees.push_back({d[5], d[3], d[6], d[7], d[8], d[9], d[10], d[12], d[11]});
                    bulkInsert(plain, QStringLiteral("DEDUCTEE_MASTER"), employees);
                    bulkInsert(plain, QStringLiteral("24_DEDUCTEE_TRANS"), deductions);
                    bulkInsert(plain, QStringLiteral("CHALLAN_TRANS"), challans);
                    bulkInsert(plain, QStringLiteral("24_Salary_Trans"), salaries);
                    tr.commit();
                });
            });
    });
    const double importMs = importRuns.ms(), insertMs = insertRuns.ms();

    std::printf("24Q workbook import, %d employees: %zu rows imported, %d employee masters\n", kEmployees, imported,
                masters);
    std::printf("  import (read the workbooks, find or add employees, rows, grids)  %9.1f ms\n", importMs);
    std::printf("  baseline: bulk insert of the same rows                             %9.1f ms\n", insertMs);
    std::printf("  import / baseline                                                  %9.2f x\n", importMs / insertMs);
    tds::bench::printSpread("import / baseline", importRuns, insertRuns);
    return imported == std::size_t(2 * kEmployees + kChallans) && masters == kEmployees ? 0 : 1;
}
