// Loads 100,000 rows of 30 columns into the editors' grid, shows it and
// scrolls through it, beside the time to build the same strings in memory.
#include <cstdio>
#include <functional>
#include <vector>
#include <QAbstractTableModel>
#include <QApplication>
#include <QScrollBar>
#include <QHeaderView>
#include <QTableView>
#include <QStringList>
#include "common/timing.h"
#include "platform/ui/grid.h"

namespace {

const int kRows = tds::bench::benchSize(100000, 200);
// Painted jumps a run (kept small enough for the alternated runs to take
// about a minute).
const int kJumps = 100;
constexpr int kCols = 30;

using tds::bench::Clock;
using tds::bench::msSince;

std::vector<QStringList> makeRows() {
    std::vector<QStringList> rows;
    rows.reserve(kRows);
    for (int r = 0; r < kRows; ++r) {
        QStringList row;
        row.reserve(kCols);
        for (int c = 0; c < kCols; ++c) row.append(QString::number(r * 31 + c) + QStringLiteral(".00"));
        rows.push_back(std::move(row));
    }
    return rows;
}

// The least a table can do with the same rows: a bare model and view, for the
// scrolling baseline.
class BareModel : public QAbstractTableModel {
public:
    explicit BareModel(std::vector<QStringList>&& rows) : rows_(std::move(rows)) {}
    int rowCount(const QModelIndex& = {}) const override { return int(rows_.size()); }
    int columnCount(const QModelIndex& = {}) const override { return kCols; }
    QVariant data(const QModelIndex& i, int role) const override {
        if (role != Qt::DisplayRole) return {};
        return rows_[size_t(i.row())].at(i.column());
    }
private:
    std::vector<QStringList> rows_;
};

double scrollPainted(QTableView& view, const std::function<void(int)>& toRow) {
    const auto t0 = Clock::now();
    for (int i = 0; i < kJumps; ++i) {
        toRow(1 + (i * 499) % kRows);
        view.repaint();
    }
    return msSince(t0);
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    tds::ui::FlexGrid grid;
    grid.resize(1000, 700);
    grid.setCols(kCols);
    grid.setRows(1);
    for (int c = 0; c < kCols; ++c) {
        grid.setTextMatrix(0, c, QStringLiteral("Column %1").arg(c));
        grid.setColWidth(c, 1200);
    }
    grid.setCellBackColor(1, 9, kRows, 9, QColor(230, 230, 230));   // a shaded column, as the editors do
    grid.show();
    app.processEvents();

    BareModel bare(makeRows());
    QTableView plain;
    plain.setModel(&bare);
    plain.resize(grid.size());
    plain.horizontalHeader()->setDefaultSectionSize(grid.columnWidth(0));
    plain.verticalHeader()->hide();
    plain.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    plain.verticalHeader()->setDefaultSectionSize(grid.rowHeight(0));
    plain.show();
    app.processEvents();

    // Each job beside its baseline, alternated: the bulk load (building the
    // strings, handing them to the grid, painting the first screen) and the
    // cell-by-cell load of the same rows through setTextMatrix beside
    // building the strings alone; kJumps jumps through the grid, each painted,
    // beside a bare table view over the same strings.
    tds::bench::Series build, load, cell, scroll, bareScroll;
    tds::bench::alternate({&build, &load, &cell, &scroll, &bareScroll}, [&](int run) {
        tds::bench::inOrder(run,
            [&] {
                build.time([&] { std::vector<QStringList> baseline = makeRows(); });
                bareScroll.keep(scrollPainted(plain, [&](int r) {
                    plain.scrollTo(bare.index(r - 1, 0), QAbstractItemView::PositionAtTop);
                }));
            },
            [&] {
                load.time([&] {
                    grid.setData(makeRows());
                    grid.repaint();
                    app.processEvents();
                });
                tds::ui::FlexGrid cells;
                cells.setCols(kCols);
                cell.time([&] {
                    cells.setRows(kRows + 1);
                    for (int r = 1; r <= kRows; ++r)
                        for (int c = 0; c < kCols; ++c)
                            cells.setTextMatrix(r, c, QString::number((r - 1) * 31 + c) + QStringLiteral(".00"));
                });
                scroll.keep(scrollPainted(grid, [&](int r) { grid.setTopRow(r); }));
            });
    });
    const double buildMs = build.ms(), loadMs = load.ms(), cellMs = cell.ms(), scrollMs = scroll.ms(),
                 plainMs = bareScroll.ms();

    std::printf("grid rows=%d cols=%d (check: %s)\n", grid.Rows() - 1, grid.Cols(),
                qPrintable(grid.TextMatrix(kRows, kCols - 1)));
    std::printf("build strings in memory : %9.1f ms\n", buildMs);
    std::printf("build + bulk load grid  : %9.1f ms  ratio %.2f\n", loadMs, loadMs / buildMs);
    std::printf("cell-by-cell load       : %9.1f ms  ratio %.2f\n", cellMs, cellMs / buildMs);
    std::printf("%d scroll jumps painted: %9.1f ms  (%.2f ms each)\n", kJumps, scrollMs, scrollMs / kJumps);
    std::printf("  bare table view, same : %9.1f ms  ratio %.2f\n", plainMs, scrollMs / plainMs);
    tds::bench::printSpread("bulk load / strings", load, build);
    tds::bench::printSpread("cell-by-cell / strings", cell, build);
    tds::bench::printSpread("scroll / bare view", scroll, bareScroll);
    return 0;
}
