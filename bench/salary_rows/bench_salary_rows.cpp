// 10,000 employee deduction rows of one 24Q statement saved (as new rows,
// then as stored rows) and loaded through the deduction grid's save and
// load, beside a bulk insert of the same rows with one prepared statement
// and a plain select of them, measured in the same run on the same file.
#include <sqlite3.h>
#include <cstdio>
#include <vector>
#include <QApplication>
#include <QTemporaryDir>
#include "common/bench_common.h"
#include "platform/db/connection.h"
#include "platform/db/schema.h"
#include "platform/ui/grid.h"
#include "returns/salary/Grid24Columns.h"
#include "returns/salary/Grid24Data.h"

namespace {

namespace g24 = tds::salary::grid24;
namespace Ded = tds::salary::grid24::Ded;
using tds::db::Value;

const int kRows = tds::bench::benchSize(10000, 100);
const int kEmployees = tds::bench::benchSize(500, 20);
const int kPerChallan = tds::bench::benchSize(500, 20);   // 20 challans
const g24::Statement kStatement{7, QStringLiteral("2025"), 2};

std::vector<QStringList> gridRows() {
    std::vector<QStringList> rows;
    rows.reserve(kRows + 1);
    for (int i = 0; i < kRows; ++i) {
        QStringList r;
        for (int c = 0; c < Ded::Count; ++c) r << QString();
        const int employee = 1 + i % kEmployees;
        r[Ded::ChSrNo] = QString::number(1 + i / kPerChallan);
        r[Ded::SecCode] = QStringLiteral("92B");
        r[Ded::Name] = QStringLiteral("Employee %1").arg(employee);
        r[Ded::RefNo] = QString::number(employee);
        r[Ded::PAN] = QStringLiteral("ABCDE%1F").arg(employee % 10000, 4, 10, QLatin1Char('0'));
        r[Ded::DtPayCredit] = QStringLiteral("15/07/2024");
        r[Ded::AmtPaid] = QStringLiteral("%1.00").arg(50000 + i);
        r[Ded::TDS] = QStringLiteral("%1.00").arg(5000 + i % 100);
        r[Ded::Cess] = QStringLiteral("200.00");
        r[Ded::TotDeposited] = QStringLiteral("%1.00").arg(5200 + i % 100);
        r[Ded::DtDeduction] = QStringLiteral("15/07/2024");
        r[Ded::HiddenDecode] = QString::number(employee);
        rows.push_back(std::move(r));
    }
    QStringList blank;
    for (int c = 0; c < Ded::Count; ++c) blank << QString();
    rows.push_back(blank);
    return rows;
}

// The same rows with one prepared insert, bound and stepped row by row.
double bulkInsert(tds::db::Connection& c, int drCode) {
    c.execute(QStringLiteral("DELETE FROM [24_DEDUCTEE_TRANS] WHERE DrCode = ?"), {Value(drCode)});
    tds::bench::BulkInsert insert(c);
    sqlite3_stmt* st =
        insert.prepare("INSERT INTO [24_DEDUCTEE_TRANS] (SRNO, DeCode, Prev_Year, DrCode, EmpSrNo, TDSITax, TDSSChg, "
                       "Remark, EducationCess, DtPayCredit, ChNo, TotTaxDep, DtDeduct, DtDeposit, FQUARTER, ChSrNo, "
                       "BSRCode, SecCode, ChInterest, ChOthers, AmtPayCredit, TotIncDed, PAN, RowNo, DDRecNo, "
                       "CertNoIssuedAssngOffc, ChFee, DeRefNo) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,"
                       "?,?,?,?)");
    sqlite3_int64 srno = c.scalar(QStringLiteral("SELECT COALESCE(MAX(SRNO), 0) FROM [24_DEDUCTEE_TRANS]")).toInt64();
    for (int i = 0; i < kRows; ++i) {
        const int employee = 1 + i % kEmployees;
        int k = 0;
        tds::bench::bindDeductionRowKey(st, k, srno, employee, drCode, i);
        tds::bench::bindDeductionRowPayment(st, k, i, kPerChallan);
        sqlite3_bind_double(st, ++k, 5200 + i % 100);
        const QByteArray pan = QStringLiteral("ABCDE%1F").arg(employee, 4, 10, QLatin1Char('0')).toLatin1();
        sqlite3_bind_text(st, ++k, pan.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(st, ++k, i + 1);
        sqlite3_bind_int(st, ++k, 1 + i % kPerChallan);
        sqlite3_bind_text(st, ++k, "", -1, SQLITE_STATIC);
        sqlite3_bind_int(st, ++k, 0);
        sqlite3_bind_text(st, ++k, "", -1, SQLITE_STATIC);
        insert.step(st);
    }
    return insert.commitMs();
}

// Every column of the statement's rows, read as text.
double plainSelect(tds::db::Connection& c) {
    return tds::bench::plainSelectMs(c,
                                     "SELECT * FROM [24_DEDUCTEE_TRANS] WHERE DrCode = 7 AND Prev_Year = '2025' AND "
                                     "FQUARTER = 2 ORDER BY ChSrNo, DDRecNo, RowNo",
                                     kRows);
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    tds::db::Connection c;
    tds::bench::openBenchDatabase(dir, c, QStringLiteral("bench-key-123456"));
    {
        tds::db::Transaction t(c);
        tds::bench::insertDeductorEmployeesAndChallans(c, kEmployees, kRows / kPerChallan, QStringLiteral("CHALLAN_TRANS"));
        t.commit();
    }

    tds::ui::FlexGrid flx;
    tds::bench::Series saveNew, saveStored, load, bulk, select;
    tds::bench::alternate({&saveNew, &saveStored, &load, &bulk, &select}, [&](int run) {
        c.execute(QStringLiteral("DELETE FROM [24_DEDUCTEE_TRANS] WHERE DrCode = 7"));
        g24::SetGrdCols(flx);
        // Rows of the grid's own, as typed or imported rows are: rows shared
        // with a copy kept here would be copied by the save's first write
        // into each of them, a cost no window's grid pays.
        flx.setData(gridRows());
        saveNew.time([&] { g24::SaveDeducteeDetails(c, kStatement, flx); });
        saveStored.time([&] { g24::SaveDeducteeDetails(c, kStatement, flx); });
        load.time([&] { g24::LoadDeducteeDetails(c, kStatement, flx); });
        if (flx.Rows() != kRows + 2) std::printf("  (load gave %d grid rows)\n", flx.Rows());
        select.keep(plainSelect(c));
        bulk.keep(bulkInsert(c, 99));
    });

    std::printf("24Q employee deduction rows: %d rows of %d challans, %d employees (medians of %d alternated runs)\n", kRows,
                kRows / kPerChallan, kEmployees, tds::bench::benchRuns());
    using tds::bench::printBesideBaseline;
    printBesideBaseline(21, "save, new rows", saveNew, 29, "bulk insert baseline", bulk);
    printBesideBaseline(21, "save, stored rows", saveStored, 29, "bulk insert baseline", bulk);
    printBesideBaseline(21, "load into the grid", load, 29, "plain select baseline", select);
    std::fflush(stdout);
    return 0;
}
