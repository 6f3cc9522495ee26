// 5,000 deductee rows of an older 24Q correction (the employees' salary
// figures in the row) saved new into 24_Deductee_Trans_CORR through the
// window's own save (with each employee's FORM_16_CORR row and rebates) and
// loaded back through its own load, beside a bulk insert of the same
// columns with one prepared statement per table and a plain select of the
// same columns, in the same run on the same file.
#include <sqlite3.h>
#include <cstdio>
#include <vector>
#include <QApplication>
#include <QTemporaryDir>
#include "common/bench_common.h"
#include "platform/db/connection.h"
#include "platform/db/schema.h"
#include "platform/ui/grid.h"
#include "revised/Frm24qData.h"

namespace {

namespace Q = tds::revised::frm24q;
namespace Ded = tds::revised::frm24q::Ded;
using tds::db::Value;

const int kRows = tds::bench::benchSize(5000, 50);
const int kPerChallan = tds::bench::benchSize(250, 10);   // 20 challans
const Q::Key kKey{70000, QStringLiteral("2008"), 2};

// One employee a row, every salary figure filled.
std::vector<QStringList> gridRows() {
    std::vector<QStringList> rows;
    rows.reserve(kRows + 1);
    for (int i = 0; i < kRows; ++i) {
        QStringList r(Ded::Count, QString());
        r[Ded::Mode] = QStringLiteral("Add");
        r[Ded::ChSrNo] = QString::number(1 + i / kPerChallan);
        r[Ded::EmpSrNo] = QString::number(i + 1);
        r[Ded::PAN] = QStringLiteral("ABCDE%1F").arg(i % 10000, 4, 10, QLatin1Char('0'));
        r[Ded::Name] = QStringLiteral("Employee %1").arg(i + 1);
        r[Ded::DtPayCredit] = QStringLiteral("15/07/2007");
        r[Ded::DtDeduct] = QStringLiteral("15/07/2007");
        r[Ded::EmpFrom] = QStringLiteral("01/04/2007");
        r[Ded::EmpTo] = QStringLiteral("31/03/2008");
        for (int c = Ded::AmtPaid; c <= Ded::TotDeposited; ++c) r[c] = QStringLiteral("%1.00").arg(100 + i % 50 + c);
        for (int c = Ded::AmtSal; c <= Ded::TaxPayRef; ++c)
            if (c != Ded::FlgOI && c != Ded::FlgTaxPay) r[c] = QStringLiteral("%1.00").arg(1000 + i % 70 + c);
        // The rebates under sections 88B to 88D (senior citizens, women,
        // the disabled) on one employee in ten.
        if (i % 10 != 0)
            for (int c : {Ded::IncReb88B, Ded::IncReb88C, Ded::IncReb88D}) r[c] = QStringLiteral("0.00");
        r[Ded::HiddenDecode] = QString::number(i + 1);
        r[Ded::LastPAN] = r[Ded::PAN];
        for (int c = Ded::LastTotDed; c <= Ded::LastCess; ++c) r[c] = QStringLiteral("%1.00").arg(50 + c);
        rows.push_back(std::move(r));
    }
    rows.push_back(QStringList(Ded::Count, QString()));
    return rows;
}

// The save's columns with one prepared insert per table: the deductee
// rows' 56 and, `withForm16`, each row's Form 16 correction row (24
// columns) and its rebate rows.
double bulkInsert(tds::db::Connection& c, const std::vector<QStringList>& rows, bool withForm16) {
    c.execute(QStringLiteral("DELETE FROM [24_Deductee_Trans_CORR] WHERE DrCode = 99"));
    c.execute(QStringLiteral("DELETE FROM FORM_16_REB_CORR WHERE SRNO > 100000"));
    c.execute(QStringLiteral("DELETE FROM FORM_16_CORR WHERE DRCODE = 99"));
    tds::bench::BulkInsert insert(c);
    const char* cols =
        "SRNO, DrCode, Prev_Year, FQUARTER, ChSrNo, EmpSrNo, DtPayCredit, AmtPayCredit, TDSITax, TDSSChg, EducationCess, "
        "TotTaxDep, DtDeduct, Remark, DtEmpFrom, DtEmpTo, AmtSal, AmtHRA, ValPerq, AmtAllow, Tot, Ded16_1, Ded16_2, "
        "Ded16_3, TotDed, IncChg, FlgOI, IncHP, GrInc, AmtDed80G, AmtDed80GG, AmtDedVIA, TotAmtDed, TotTaxInc, "
        "IncTaxonTot, IncReb88, IncReb88B, IncReb88C, IncReb88D, TotIncPay, IncSChg, IncEdCess, IncTotal, IncRel89, "
        "NetTax, FlgTaxPay, TaxPayRef, DeCode, Updt_Code, LastPAN, LasttotDed, LasttotDep, LastTDSITax, LastTDSSChg, "
        "LastEducationCess, TotIncDed";
    const int n = 56;
    sqlite3_stmt* st = insert.prepare(tds::bench::insertSql("[24_Deductee_Trans_CORR]", cols, n).constData());
    sqlite3_stmt* f16 =
        insert.prepare("INSERT INTO FORM_16_CORR (SRNO, DRCODE, PREV_YEAR, DECODE, FQUARTER, f9a, f9B, Sex, Retrn, "
                       "TDSCIRC, PERFROM, PERTO, f1a, f9a3, f9b3, f12, f13a3, f132a, f16, Surchrg, IncSChg, IncEdCess, "
                       "IncTot, TDSEdCess) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    sqlite3_stmt* reb = insert.prepare("INSERT INTO FORM_16_REB_CORR (SRNO, RNO, DESCR, AMT) VALUES (?,?,?,?)");
    int srno = 100000;
    for (const QStringList& r : rows) {
        if (r[Ded::HiddenDecode].isEmpty()) continue;
        int k = 0;
        sqlite3_bind_int(st, ++k, ++srno);
        sqlite3_bind_int(st, ++k, 99);
        sqlite3_bind_text(st, ++k, "2008", -1, SQLITE_STATIC);
        sqlite3_bind_int(st, ++k, 2);
        const int cells[] = {Ded::ChSrNo, Ded::EmpSrNo, Ded::DtPayCredit, Ded::AmtPaid, Ded::TDS, Ded::Surcharge,
                             Ded::Cess, Ded::TotDeposited, Ded::DtDeduct, Ded::Remark};
        for (int col : cells) {
            const QByteArray t = r[col].toUtf8();
            sqlite3_bind_text(st, ++k, t.constData(), -1, SQLITE_TRANSIENT);
        }
        for (int col = Ded::EmpFrom; col <= Ded::HiddenDecode; ++col) {
            const QByteArray t = r[col].toUtf8();
            sqlite3_bind_text(st, ++k, t.constData(), -1, SQLITE_TRANSIENT);
        }
        for (int col : {Ded::Mode, Ded::LastPAN, Ded::LastTotDed, Ded::LastTotDep, Ded::LastTDS, Ded::LastSurcharge,
                        Ded::LastCess, Ded::Cess}) {
            const QByteArray t = r[col].toUtf8();
            sqlite3_bind_text(st, ++k, t.constData(), -1, SQLITE_TRANSIENT);
        }
        insert.step(st);
        if (!withForm16) continue;
        // The employee's Form 16 correction row: key, fixed texts and figures.
        k = 0;
        sqlite3_bind_int(f16, ++k, srno);
        sqlite3_bind_int(f16, ++k, 99);
        sqlite3_bind_text(f16, ++k, "2008", -1, SQLITE_STATIC);
        const QByteArray deCode = r[Ded::HiddenDecode].toUtf8();
        sqlite3_bind_text(f16, ++k, deCode.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(f16, ++k, 2);
        for (const char* t : {"u/s 80 G", "u/s 80 GG", "-1", "-1", ""}) sqlite3_bind_text(f16, ++k, t, -1, SQLITE_STATIC);
        for (int col : {Ded::EmpFrom, Ded::EmpTo, Ded::AmtSal, Ded::AmtDed80G, Ded::AmtDed80GG, Ded::IncTaxonTot,
                        Ded::IncReb88, Ded::IncReb88B, Ded::IncRel89, Ded::IncSChg, Ded::Surcharge, Ded::IncEdCess,
                        Ded::IncTotal, Ded::Cess}) {
            const QByteArray t = r[col].toUtf8();
            sqlite3_bind_text(f16, ++k, t.constData(), -1, SQLITE_TRANSIENT);
        }
        insert.step(f16);
        int rno = 0;
        for (int col : {Ded::IncReb88B, Ded::IncReb88C, Ded::IncReb88D}) {
            if (r[col] == QLatin1String("0.00")) continue;
            const QByteArray t = r[col].toUtf8();
            sqlite3_bind_int(reb, 1, srno);
            sqlite3_bind_int(reb, 2, ++rno);
            sqlite3_bind_text(reb, 3, "u/s 88", -1, SQLITE_STATIC);
            sqlite3_bind_text(reb, 4, t.constData(), -1, SQLITE_TRANSIENT);
            insert.step(reb);
        }
    }
    return insert.commitMs();
}

// The load's columns (the row's and the master's PAN and name), read as text.
double plainSelect(tds::db::Connection& c) {
    return tds::bench::plainSelectMs(c,
                                     "SELECT d.*, m.PAN, m.DNAME FROM [24_Deductee_Trans_CORR] d LEFT JOIN "
                                     "DEDUCTEE_MASTER m ON m.DECODE = d.DeCode WHERE d.DrCode = 70000 AND "
                                     "d.Prev_Year = '2008' AND d.FQUARTER = 2 ORDER BY d.SRNO",
                                     kRows);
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
        c.execute(QStringLiteral("INSERT INTO DEDUCTOR_MASTER (DRCODE, DNAME) VALUES (70000, 'Deductor')"));
        for (int e = 1; e <= kRows; ++e)
            c.execute(QStringLiteral("INSERT INTO DEDUCTEE_MASTER (DECODE, DNAME, PAN, DrCode) VALUES (?, ?, ?, 70000)"),
                      {Value(e), Value(QStringLiteral("Employee %1").arg(e)), Value(rows[size_t(e - 1)][Ded::PAN])});
        t.commit();
    }

    tds::ui::FlexGrid flx;
    tds::bench::Series save, load, bulk, bulkRows, select, loadRead;
    tds::bench::alternate({&save, &load, &bulk, &bulkRows, &select, &loadRead}, [&](int run) {
        c.execute(QStringLiteral("DELETE FROM [24_Deductee_Trans_CORR] WHERE DrCode = 70000"));
        c.execute(QStringLiteral("DELETE FROM FORM_16_REB_CORR"));
        c.execute(QStringLiteral("DELETE FROM FORM_16_CORR"));
        Q::SetGrdCols(flx);
        flx.setData(std::vector<QStringList>(rows));
        save.time([&] { Q::SaveDeducteeRows(c, kKey, flx); });
        load.time([&] {
            Q::DeducteeRows read = Q::ReadDeducteeRows(c, kKey);
            Q::SetGrdCols(flx);
            tds::revised::PutCorrRows(flx, std::move(read.rows), Ded::Count);
        });
        if (flx.Rows() != kRows + 2) std::printf("  (load gave %d grid rows)\n", flx.Rows());
        // The read of the same load alone, its rows dropped untimed: what of
        // the load's time is the read, and what the grid's put.
        {
            Q::DeducteeRows read;
            loadRead.time([&] { read = Q::ReadDeducteeRows(c, kKey); });
        }
        select.keep(plainSelect(c));
        bulk.keep(bulkInsert(c, rows, true));
        bulkRows.keep(bulkInsert(c, rows, false));
    });

    std::printf("Older 24Q correction deductee rows: %d rows with their salary figures (medians of %d alternated runs)\n", kRows, tds::bench::benchRuns());
    tds::bench::printBesideBaseline(34, "save, new rows (with FORM_16_CORR)", save, 30, "bulk insert baseline", bulk);
    std::printf("    (the deductee rows alone, bulk   %8.1f ms                               x%.1f)\n", bulkRows.ms(),
                save.ms() / bulkRows.ms());
    tds::bench::printBesideBaseline(34, "load, correction rows", load, 30, "plain select baseline", select);
    tds::bench::printBesideBaseline(34, "  (its read alone)", loadRead, 30, "plain select baseline", select);
    std::fflush(stdout);
    return 0;
}
