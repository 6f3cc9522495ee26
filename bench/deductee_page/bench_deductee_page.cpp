// A 26Q statement of 100,000 deductee rows (50 challans, 5,000 deductees)
// loaded into the deductee grid as the page loads it (its rows, their
// deductees, the challans copied in), beside reading the statement's rows
// in the same run (one select of every column as text), alternated; and the
// memory the process holds with the grid loaded and after it is gone.
#include <cstdio>
#include <memory>
#include <malloc.h>
#include <unistd.h>
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include "common/bench_common.h"
#include "common/deductee_rows.h"
#include "platform/db/connection.h"
#include "returns/nonsalary/DeducteeRows.h"
#include "shell/DIZO_Main.h"

using namespace tds::nonsalary;
using tds::ui::FlexGrid;

namespace {

using tds::bench::residentMb;

const int kRows = tds::bench::benchSize(100000, 200);
const int kChallans = tds::bench::benchSize(50, 2);
const int kDeductees = tds::bench::benchSize(5000, 20);

// The highest resident memory since the last resetPeak(), in MB.
void resetPeak() {
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly)) f.write("5");
}
double peakMb() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}
} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    FlexGrid challans;
    tds::db::Connection& c = tds::bench::openDeducteeStatement(dir, challans, kChallans, kDeductees, kRows);
    const ChallanGridColumns cc;
    const DeducteeStatement& st = tds::bench::deducteeStatement();

    const char* readSql = tds::bench::deducteeStatementSelect();
    tds::bench::Series load, read;
    double before = 0, loadedMb = 0, afterMb = 0, peak = 0;
    int shown = 0;
    tds::bench::alternate({&load, &read}, [&](int run) {
        tds::bench::inOrder(run,
            [&] {
                malloc_trim(0);   // what the set-up and the runs before freed, given back first
                before = residentMb();
                resetPeak();
                auto grid = std::make_unique<FlexGrid>();
                load.time([&] { LoadDeducteeDetails(*grid, challans, cc, c, st, QStringLiteral("26")); });
                loadedMb = residentMb();
                peak = peakMb();
                shown = 0;
                for (int r = 1; r < grid->Rows(); ++r) shown += !grid->TextMatrix(r, ColDeducteeName).isEmpty();
                grid.reset();
                malloc_trim(0);
                afterMb = residentMb();
            },
            [&] { read.keep(tds::bench::plainSelectMs(c, readSql, kRows)); });
    });
    std::printf("26Q deductee page of %d rows (%d shown): load %.1f ms; reading the rows %.1f ms; ratio %.2f "
                "(target at most 2)\n",
                kRows, shown, load.ms(), read.ms(), load.ms() / read.ms());
    tds::bench::printSpread("load / reading the rows", load, read);
    // Each run's pair, in the order run: a load that swings from run to run
    // shows here, though the medians hide it.
    std::printf("  each run (load / reading the rows):");
    for (size_t i = 0; i < load.runs().size() && i < read.runs().size(); ++i)
        std::printf(" %.0f/%.0f", load.runs()[i], read.runs()[i]);
    std::printf(" ms\n");
    std::printf("  resident memory: %.0f MB before the last load, at most %.0f MB during it, %.0f MB with the grid "
                "loaded, %.0f MB after the grid is gone\n",
                before, peak, loadedMb, afterMb);
    c.close();
    return shown == kRows ? 0 : 1;
}
