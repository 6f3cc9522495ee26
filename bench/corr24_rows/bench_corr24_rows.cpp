// 10,000 employee deduction rows of a 24Q correction saved into
// 24_Deductee_Trans_CORR (as new rows, then again as updates) and loaded
// (from the correction table, and seeded from the filed 24_DEDUCTEE_TRANS),
// and 10,000 salary rows saved into 24_Salary_Trans_CORR with their
// FORM_16_CORR rows and loaded back, each beside a bulk insert of the same
// rows with one prepared statement and a plain select of the table,
// measured in the same run on the same file.
#include <sqlite3.h>
#include <cstdio>
#include <vector>
#include <QApplication>
#include <QTemporaryDir>
#include "common/bench_common.h"
#include "platform/db/connection.h"
#include "platform/db/schema.h"
#include "platform/ui/grid.h"
#include "revised/Corr24Salary.h"
#include "revised/Frm24CorrPages.h"

namespace {

namespace D = tds::revised::Corr24Ded;
namespace S = tds::revised::Corr24Sal;
using tds::db::Value;

const int kRows = tds::bench::benchSize(10000, 100);
const int kEmployees = tds::bench::benchSize(500, 20);
const int kPerChallan = tds::bench::benchSize(500, 20);   // 20 challans
const tds::revised::Corr24Key kKey{7, QStringLiteral("2025"), 2};

std::vector<QStringList> gridRows() {
    std::vector<QStringList> rows;
    rows.reserve(kRows + 1);
    for (int i = 0; i < kRows; ++i) {
        QStringList r(D::Count, QString());
        const int employee = 1 + i % kEmployees;
        r[D::Updt_Code] = i % 2 ? QStringLiteral("Update") : QString();
        r[D::ChSrNo] = QString::number(1 + i / kPerChallan);
        r[D::DNAME] = QStringLiteral("Employee %1").arg(employee);
        r[D::EmpSrNo] = QString::number(employee);
        r[D::PAN] = QStringLiteral("ABCDE%1F").arg(employee, 4, 10, QLatin1Char('0'));
        r[D::DtPayCredit] = QStringLiteral("15/07/2024");
        r[D::AmtPayCredit] = QStringLiteral("%1.00").arg(50000 + i);
        r[D::TDSITax] = QStringLiteral("%1.00").arg(5000 + i % 100);
        r[D::EducationCess] = QStringLiteral("200.00");
        r[D::TotIncDed] = QStringLiteral("%1.00").arg(5200 + i % 100);
        r[D::TotTaxDep] = QStringLiteral("%1.00").arg(5200 + i % 100);
        r[D::DtDeduct] = QStringLiteral("15/07/2024");
        r[D::DeCode] = QString::number(employee);
        r[D::LastPAN] = r[D::PAN];
        r[D::LasttotDed] = r[D::TotIncDed];
        r[D::LastTDSITax] = r[D::TDSITax];
        r[D::DDRecNo] = QString::number(1 + i % kPerChallan);
        rows.push_back(std::move(r));
    }
    rows.push_back(QStringList(D::Count, QString()));
    return rows;
}

// The same rows with one prepared insert of the save's 74 columns.
double bulkInsert(tds::db::Connection& c, int drCode) {
    c.execute(QStringLiteral("DELETE FROM [24_Deductee_Trans_CORR] WHERE DrCode = ?"), {Value(drCode)});
    tds::bench::BulkInsert insert(c);
    const char* cols =
        "SRNO, DeCode, Prev_Year, DrCode, EmpSrNo, TDSITax, TDSSChg, TotIncDed, Remark, EducationCess, DtPayCredit, "
        "ChNo, TotTaxDep, DtDeduct, DtDeposit, FQUARTER, ChSrNo, BSRCode, SecCode, ChInterest, ChOthers, AmtPayCredit, "
        "LastPAN, LasttotDed, LasttotDep, Updt_Code, LastTDSITax, LastTDSSChg, LastEducationCess, RowNo, DDRecNo, "
        "CertNoIssuedAssngOffc, ChFee, DeRefNo, LastDeRefNo, PAN, DtEmpFrom, DtEmpTo, AmtSal, AmtHRA, ValPerq, AmtAllow, "
        "Tot, TotDed, IncChg, IncHP, GrInc, AmtDed80G, AmtDed80GG, AmtDedVIA, TotAmtDed, TotTaxInc, IncTaxonTot, "
        "IncReb88, IncReb88B, IncReb88C, TotIncPay, IncRel89, NetTax, TaxPayRef, IncReb88D, IncSChg, IncEdCess, "
        "IncTotal, Ded16_1, Ded16_2, Ded16_3, TDS_WholeYear, Ded_80C, Ded_80CCC, Ded_80CCD, Ded_80CCE, Ded80_Total, "
        "FlgOI, FlgTaxPay";
    const int n = 75;
    sqlite3_stmt* st = insert.prepare(tds::bench::insertSql("[24_Deductee_Trans_CORR]", cols, n).constData());
    sqlite3_int64 srno = c.scalar(QStringLiteral("SELECT COALESCE(MAX(SRNO), 0) FROM [24_Deductee_Trans_CORR]")).toInt64();
    for (int i = 0; i < kRows; ++i) {
        const int employee = 1 + i % kEmployees;
        int k = 0;
        tds::bench::bindDeductionRowKey(st, k, srno, employee, drCode, i);
        sqlite3_bind_double(st, ++k, 5200 + i % 100);
        tds::bench::bindDeductionRowPayment(st, k, i, kPerChallan);
        const QByteArray pan = QStringLiteral("ABCDE%1F").arg(employee, 4, 10, QLatin1Char('0')).toLatin1();
        sqlite3_bind_text(st, ++k, pan.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(st, ++k, 5200 + i % 100);
        sqlite3_bind_int(st, ++k, 0);
        sqlite3_bind_text(st, ++k, i % 2 ? "Update" : "", -1, SQLITE_STATIC);
        sqlite3_bind_double(st, ++k, 5000 + i % 100);
        sqlite3_bind_int(st, ++k, 0);
        sqlite3_bind_int(st, ++k, 0);
        sqlite3_bind_int(st, ++k, i + 1);
        sqlite3_bind_int(st, ++k, 1 + i % kPerChallan);
        sqlite3_bind_text(st, ++k, "", -1, SQLITE_STATIC);
        sqlite3_bind_int(st, ++k, 0);
        sqlite3_bind_text(st, ++k, "", -1, SQLITE_STATIC);
        sqlite3_bind_text(st, ++k, "", -1, SQLITE_STATIC);
        sqlite3_bind_text(st, ++k, pan.constData(), -1, SQLITE_TRANSIENT);
        while (k < n - 2) sqlite3_bind_null(st, ++k);
        sqlite3_bind_text(st, ++k, "", -1, SQLITE_STATIC);
        sqlite3_bind_text(st, ++k, "", -1, SQLITE_STATIC);
        insert.step(st);
    }
    return insert.commitMs();
}

// A grid's copy of the rows that shares no row with them, as a load or the
// user's typing leaves a grid: the save's writes of keys and numbers then
// copy no row (a row shared with the bench's own would be copied whole at
// its first write).
std::vector<QStringList> ownRows(const std::vector<QStringList>& rows) {
    std::vector<QStringList> out;
    out.reserve(rows.size());
    for (const QStringList& r : rows) out.emplace_back(r.begin(), r.end());
    return out;
}

// Every column of the statement's rows, read as text.
double plainSelect(tds::db::Connection& c, const char* sql) { return tds::bench::plainSelectMs(c, sql, kRows); }

// One employee a row, with the figures a salary row carries.
constexpr int kFirstEmployee = 1001;
const tds::revised::Corr24Key kSalaryKey{7, QStringLiteral("2025"), 4};

std::vector<QStringList> salaryRows() {
    std::vector<QStringList> rows;
    rows.reserve(kRows + 1);
    for (int i = 0; i < kRows; ++i) {
        QStringList r(S::Count, QString());
        const int employee = kFirstEmployee + i;
        r[S::Updt_Code] = i % 3 ? QString() : QStringLiteral("PAN Update");
        r[S::EmpSrNo] = QString::number(employee);
        r[S::DNAME] = QStringLiteral("Employee %1").arg(employee);
        r[S::WhthrOptTx_1115BAC] = QStringLiteral("No");
        r[S::PAN] = QStringLiteral("ABCPE%1F").arg(i, 4, 10, QLatin1Char('0'));
        r[S::LastPAN] = r[S::PAN];
        r[S::Ded_Category] = QStringLiteral("Male");
        r[S::DtEmpFrom] = QStringLiteral("01/04/2024");
        r[S::DtEmpTo] = QStringLiteral("31/03/2025");
        r[S::AmtSal] = QStringLiteral("%1.00").arg(600000 + i);
        r[S::TaxableCurrEmplr] = r[S::AmtSal];
        r[S::TaxSal] = r[S::AmtSal];
        r[S::Ded16_4] = QStringLiteral("75000.00");
        r[S::TotDed] = QStringLiteral("75000.00");
        r[S::IncChg] = QStringLiteral("%1.00").arg(525000 + i);
        r[S::GrInc] = r[S::IncChg];
        r[S::LastGrInc] = r[S::IncChg];
        r[S::Ded_80C] = QStringLiteral("50000.00");
        r[S::Ded_80CCE] = QStringLiteral("50000.00");
        r[S::Ded80_Total] = QStringLiteral("50000.00");
        r[S::TotAmtDed] = QStringLiteral("50000.00");
        r[S::TotTaxInc] = QStringLiteral("%1.00").arg(475000 + i);
        r[S::IncTaxonTot] = QStringLiteral("10000");
        r[S::IncEdCess] = QStringLiteral("400");
        r[S::IncTotal] = QStringLiteral("10400");
        r[S::NetTax] = QStringLiteral("10400.00");
        r[S::TDS_WholeYear] = QStringLiteral("10400.00");
        r[S::TotTDSCurr_PrevEmplyr_WholeYear] = QStringLiteral("10400.00");
        r[S::DeCode] = QString::number(employee);
        r[S::HiddenYearTDS] = QStringLiteral("10400");
        r[S::WhthrAggrRentExcd_1Lac] = QStringLiteral("No");
        r[S::WhthrIntrPaidLendrIncFrmHsPrpty] = QStringLiteral("No");
        r[S::WhthrContrPaidToTrustSAF] = QStringLiteral("No");
        rows.push_back(std::move(r));
    }
    rows.push_back(QStringList(S::Count, QString()));
    return rows;
}

// The same rows with one prepared insert of the save's 116 columns.
double bulkSalaryInsert(tds::db::Connection& c, int drCode) {
    c.execute(QStringLiteral("DELETE FROM [24_Salary_Trans_CORR] WHERE DrCode = ?"), {Value(drCode)});
    tds::bench::BulkInsert insert(c);
    QStringList cols = c.columnNames(QStringLiteral("24_Salary_Trans_CORR"));
    cols = cols.mid(0, 116);
    sqlite3_stmt* st = insert.prepare(tds::bench::insertSql("[24_Salary_Trans_CORR]",
                                                            cols.join(QStringLiteral(", ")).toLatin1().constData(),
                                                            int(cols.size()))
                                          .constData());
    sqlite3_int64 srno = c.scalar(QStringLiteral("SELECT COALESCE(MAX(SRNO), 0) FROM [24_Salary_Trans_CORR]")).toInt64();
    const int iSrno = int(cols.indexOf(QStringLiteral("SRNO"))) + 1, iDr = int(cols.indexOf(QStringLiteral("DrCode"))) + 1,
              iDe = int(cols.indexOf(QStringLiteral("DeCode"))) + 1, iPan = int(cols.indexOf(QStringLiteral("PAN"))) + 1,
              iYear = int(cols.indexOf(QStringLiteral("Prev_Year"))) + 1;
    for (int i = 0; i < kRows; ++i) {
        for (int k = 1; k <= cols.size(); ++k) {
            if (k == iSrno) sqlite3_bind_int64(st, k, ++srno);
            else if (k == iDr) sqlite3_bind_int(st, k, drCode);
            else if (k == iDe) sqlite3_bind_int(st, k, kFirstEmployee + i);
            else if (k == iYear) sqlite3_bind_text(st, k, "2025", -1, SQLITE_STATIC);
            else if (k == iPan) {
                const QByteArray pan = QStringLiteral("ABCPE%1F").arg(i, 4, 10, QLatin1Char('0')).toLatin1();
                sqlite3_bind_text(st, k, pan.constData(), -1, SQLITE_TRANSIENT);
            } else if (k % 3 == 0) sqlite3_bind_text(st, k, "No", -1, SQLITE_STATIC);
            else sqlite3_bind_double(st, k, 1000 + i + k);
        }
        insert.step(st);
    }
    return insert.commitMs();
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    tds::db::Connection c;
    tds::bench::openBenchDatabase(dir, c, QStringLiteral("bench-key-123456"));
    const std::vector<QStringList> rows = gridRows();
    {
        tds::db::Transaction t(c);
        tds::bench::insertDeductorEmployeesAndChallans(c, kEmployees, kRows / kPerChallan,
                                                       QStringLiteral("CHALLAN_TRANS_CORR"));
        for (int e = 0; e < kRows; ++e)
            c.execute(QStringLiteral("INSERT INTO DEDUCTEE_MASTER (DECODE, DNAME, PAN, DrCode, Ded_Category) "
                                     "VALUES (?, ?, ?, 7, 'M')"),
                      {Value(kFirstEmployee + e), Value(QStringLiteral("Employee %1").arg(kFirstEmployee + e)),
                       Value(QStringLiteral("ABCPE%1F").arg(e, 4, 10, QLatin1Char('0')))});
        // The filed statement the seeding reads.
        for (int i = 0; i < kRows; ++i)
            c.execute(QStringLiteral("INSERT INTO [24_DEDUCTEE_TRANS] (SRNO, DeCode, DrCode, Prev_Year, FQUARTER, "
                                     "ChSrNo, EmpSrNo, PAN, DtPayCredit, AmtPayCredit, TDSITax, EducationCess, "
                                     "TotTaxDep, DtDeduct, DDRecNo, RowNo) VALUES (?, ?, 8, '2025', 2, ?, ?, ?, "
                                     "'2024-07-15', ?, ?, 200, ?, '2024-07-15', ?, ?)"),
                      {Value(i + 1), Value(1 + i % kEmployees), Value(1 + i / kPerChallan), Value(1 + i % kEmployees),
                       Value(rows[size_t(i)][D::PAN]), Value(50000 + i), Value(5000 + i % 100), Value(5200 + i % 100),
                       Value(1 + i % kPerChallan), Value(i + 1)});
        t.commit();
    }

    tds::ui::FlexGrid flx;
    tds::bench::Series saveNew, saveStored, load, seed, bulk, select, selectFiled, loadRead, seedRead;
    tds::bench::alternate({&saveNew, &saveStored, &load, &seed, &bulk, &select, &selectFiled, &loadRead, &seedRead}, [&](int run) {
        c.execute(QStringLiteral("DELETE FROM [24_Deductee_Trans_CORR] WHERE DrCode = 7"));
        tds::revised::SetCorr24DeducteeCols(flx);
        flx.setData(ownRows(rows));
        saveNew.time([&] { tds::revised::SaveCorr24DeducteeRows(c, kKey, flx); });
        saveStored.time([&] { tds::revised::SaveCorr24DeducteeRows(c, kKey, flx); });
        // As the window loads: the grid laid out afresh (its rows dropped),
        // the rows read, then shown.
        load.time([&] {
            tds::revised::SetCorr24DeducteeCols(flx);
            auto read = tds::revised::ReadCorr24DeducteeRows(c, kKey);
            tds::revised::PutCorrRows(flx, std::move(read.rows), D::Count);
        });
        if (flx.Rows() != kRows + 2) std::printf("  (load gave %d grid rows)\n", flx.Rows());
        seed.time([&] {
            tds::revised::SetCorr24DeducteeCols(flx);
            auto read = tds::revised::ReadCorr24DeducteeRows(c, {8, QStringLiteral("2025"), 2});
            tds::revised::PutCorrRows(flx, std::move(read.rows), D::Count);
        });
        if (flx.Rows() != kRows + 2) std::printf("  (seeding gave %d grid rows)\n", flx.Rows());
        // The reads of the same loads alone, their rows dropped untimed: what
        // of a load's time is the read, and what the grid's put.
        tds::revised::SetCorr24DeducteeCols(flx);
        {
            tds::revised::Corr24DeducteeRows read, seeded;
            loadRead.time([&] { read = tds::revised::ReadCorr24DeducteeRows(c, kKey); });
            seedRead.time([&] { seeded = tds::revised::ReadCorr24DeducteeRows(c, {8, QStringLiteral("2025"), 2}); });
        }
        select.keep(plainSelect(c, "SELECT * FROM [24_Deductee_Trans_CORR] WHERE DrCode = 7 AND "
                                   "Prev_Year = '2025' AND FQUARTER = 2 ORDER BY RowNo"));
        selectFiled.keep(plainSelect(c, "SELECT * FROM [24_DEDUCTEE_TRANS] WHERE DrCode = 8 AND "
                                        "Prev_Year = '2025' AND FQUARTER = 2 ORDER BY ChSrNo, DDRecNo, RowNo"));
        bulk.keep(bulkInsert(c, 99));
    });

    // The salary tab's rows.
    const std::vector<QStringList> sal = salaryRows();
    tds::ui::FlexGrid flxSal;
    tds::bench::Series salNew, salStored, salLoad, salBulk, salSelect;
    tds::bench::alternate({&salNew, &salStored, &salLoad, &salBulk, &salSelect}, [&](int run) {
        c.execute(QStringLiteral("DELETE FROM [24_Salary_Trans_CORR] WHERE DrCode = 7"));
        c.execute(QStringLiteral("DELETE FROM FORM_16_CORR WHERE DrCode = 7"));
        tds::revised::SetCorr24SalaryCols(flxSal, 2025);
        flxSal.setData(ownRows(sal));
        salNew.time([&] {
            if (tds::revised::SaveCorr24SalaryRows(c, kSalaryKey, flxSal) != -1) std::printf("  (salary save refused)\n");
        });
        salStored.time([&] { tds::revised::SaveCorr24SalaryRows(c, kSalaryKey, flxSal); });
        salLoad.time([&] {
            tds::revised::SetCorr24SalaryCols(flxSal, 2025);
            auto read = tds::revised::ReadCorr24SalaryRows(c, kSalaryKey);
            tds::revised::PutCorrRows(flxSal, std::move(read.rows), S::Count);
        });
        if (flxSal.Rows() != kRows + 2) std::printf("  (salary load gave %d grid rows)\n", flxSal.Rows());
        salSelect.keep(plainSelect(c, "SELECT * FROM [24_Salary_Trans_CORR] WHERE DrCode = 7 AND "
                                      "Prev_Year = '2025' AND FQUARTER = 4 ORDER BY SDRecNo, RowNo"));
        salBulk.keep(bulkSalaryInsert(c, 99));
    });

    std::printf("24Q correction deduction rows: %d rows of %d challans, %d employees (medians of %d alternated runs)\n", kRows,
                kRows / kPerChallan, kEmployees, tds::bench::benchRuns());
    using tds::bench::printBesideBaseline;
    printBesideBaseline(21, "save, new rows", saveNew, 30, "bulk insert baseline", bulk);
    printBesideBaseline(21, "save, as updates", saveStored, 30, "bulk insert baseline", bulk);
    printBesideBaseline(21, "load, correction rows", load, 30, "plain select baseline", select);
    printBesideBaseline(21, "  (its read alone)", loadRead, 30, "plain select baseline", select);
    printBesideBaseline(21, "load, seeded (filed)", seed, 30, "plain select baseline", selectFiled);
    printBesideBaseline(21, "  (its read alone)", seedRead, 30, "plain select baseline", selectFiled);
    std::printf("24Q correction salary rows: %d employees, with their Form 16 correction rows (medians of %d alternated runs)\n",
                kRows, tds::bench::benchRuns());
    printBesideBaseline(21, "save, new rows", salNew, 30, "bulk insert baseline", salBulk);
    printBesideBaseline(21, "save, as updates", salStored, 30, "bulk insert baseline", salBulk);
    printBesideBaseline(21, "load, correction rows", salLoad, 30, "plain select baseline", salSelect);
    std::fflush(stdout);
    return 0;
}
