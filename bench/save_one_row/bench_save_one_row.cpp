// A 26Q statement of 100,000 deductee rows (50 challans, 5,000 deductees)
// loaded into the deductee grid, one row's amount changed and the grid
// saved (what the Save, Form 27A and page buttons run), beside reading the
// statement's rows in the same run: one select of every column as text.
#include <cstdio>
#include <QApplication>
#include <QTemporaryDir>

#include "common/bench_common.h"
#include "common/deductee_rows.h"
#include "platform/db/connection.h"
#include "returns/nonsalary/DeducteeRows.h"
#include "shell/DIZO_Main.h"

using namespace tds::nonsalary;
using tds::ui::FlexGrid;

namespace {
const int kRows = tds::bench::benchSize(100000, 200);
const int kChallans = tds::bench::benchSize(50, 2);
const int kDeductees = tds::bench::benchSize(5000, 20);
} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    FlexGrid challans;
    tds::db::Connection& c = tds::bench::openDeducteeStatement(dir, challans, kChallans, kDeductees, kRows);
    const ChallanGridColumns cc;
    const DeducteeStatement& st = tds::bench::deducteeStatement();
    FlexGrid grid;
    LoadDeducteeDetails(grid, challans, cc, c, st, QStringLiteral("26"));

    const char* readSql = tds::bench::deducteeStatementSelect();
    // Beside it, the same save with every row counted as changed since the
    // load: what a save cost when it visited every row.
    tds::bench::Series save, read, everyRow;
    const int row = 1 + kRows / 2;
    int edits = 0;
    tds::bench::alternate({&save, &read, &everyRow}, [&](int run) {
        tds::bench::inOrder(run,
            [&] {
                ++edits;
                grid.setTextMatrix(row, ColAmountPaid, QStringLiteral("%1.00").arg(20000 + edits));
                save.time([&] { SaveDeducteeDetails(grid, c, st); });
                ++edits;
                grid.setTextMatrix(row, ColAmountPaid, QStringLiteral("%1.00").arg(20000 + edits));
                for (int r = 1; r < grid.Rows(); ++r) grid.unmarkRow(r);
                everyRow.time([&] { SaveDeducteeDetails(grid, c, st); });
            },
            [&] { read.keep(tds::bench::plainSelectMs(c, readSql, kRows)); });
    });
    const QString stored = c.scalar(QStringLiteral("SELECT AMTPAY FROM Deductee_Trans WHERE SRNO = ?"),
                                    {grid.TextMatrix(row, ColInternalSrNo)})
                               .toText();
    std::printf("save of one changed row of %d deductee rows: %.1f ms; reading the rows: %.1f ms; ratio %.2f "
                "(target: the save within 500 ms)\n",
                kRows, save.ms(), read.ms(), save.ms() / read.ms());
    tds::bench::printSpread("save of one row / reading the rows", save, read);
    std::printf("  the same save visiting every row: %.1f ms (ratio %.2f to reading the rows)\n", everyRow.ms(),
                everyRow.ms() / read.ms());
    c.close();
    return stored == QStringLiteral("%1").arg(20000 + edits) ? 0 : tds::bench::failed("save", QStringLiteral("row not stored: ") + stored);
}
