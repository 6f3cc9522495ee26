// 10,000 deductee rows of a 27Q correction saved as new rows into
// Deductee_Trans_CORR and loaded again through the correction window's own
// deductee page (its save and load), beside a bulk insert of the same
// columns with one prepared statement and a plain select of the same
// columns, measured in the same run on the same file.
#include <sqlite3.h>
#include <cstdio>
#include <memory>
#include <vector>
#include <QApplication>
#include <QTemporaryDir>

#include "common/bench_common.h"
#include "platform/core/settings.h"
#include "platform/db/connection.h"
#include "platform/db/schema.h"
#include "platform/ui/grid.h"
#include "revised/Frm2627CorrDeductees.h"
#include "revised/Frm2627CorrWindow.h"
#include "revised/RevisedState.h"

namespace {

using tds::db::Value;
using tds::revised::CorrectionDeducteePage;

const int kRows = tds::bench::benchSize(10000, 100);
const int kDeductees = tds::bench::benchSize(500, 20);
const int kPerChallan = tds::bench::benchSize(500, 20);   // 20 challans

using tds::bench::Clock;
using tds::bench::msSince;

std::vector<QStringList> gridRows(const CorrectionDeducteePage& p) {
    std::vector<QStringList> rows;
    rows.reserve(kRows + 1);
    for (int i = 0; i < kRows; ++i) {
        QStringList r(CorrectionDeducteePage::kCols, QString());
        const int d = 1 + i % kDeductees;
        r[p.ColUpdtMode] = QStringLiteral("Add");
        r[p.ColChSrNo] = QString::number(1 + i / kPerChallan);
        r[p.ColBSRCode] = QStringLiteral("0510308");
        r[p.ColDtTaxDep] = QStringLiteral("07/08/2024");
        r[p.ColChNo] = QStringLiteral("CH%1").arg(1 + i / kPerChallan);
        r[p.ColSecCode] = QStringLiteral("195");
        r[p.ColDeName] = QStringLiteral("Deductee %1").arg(d);
        r[p.ColDeCode] = QString::number(d);
        r[p.ColDeducteeCode] = QStringLiteral("10");
        r[p.ColPAN] = QStringLiteral("ABCDE%1F").arg(d, 4, 10, QLatin1Char('0'));
        r[p.ColAmtPaid] = QStringLiteral("%1.00").arg(50000 + i);
        r[p.ColDtPaid] = QStringLiteral("15/07/2024");
        r[p.ColRate] = QStringLiteral("10");
        r[p.ColTDS] = QStringLiteral("%1.00").arg(5000 + i % 100);
        r[p.ColCess] = QStringLiteral("200.00");
        r[p.ColTotTaxDed] = QStringLiteral("%1.00").arg(5200 + i % 100);
        r[p.ColTotTaxDep] = r[p.ColTotTaxDed];
        r[p.ColDtTaxDed] = QStringLiteral("15/07/2024");
        r[p.ColDtDepGovt] = QStringLiteral("07/08/2024");
        r[p.ColDDRecNo] = QString::number(1 + i % kPerChallan);
        rows.push_back(std::move(r));
    }
    rows.push_back(QStringList(CorrectionDeducteePage::kCols, QString()));
    return rows;
}

// The page's columns of Deductee_Trans_CORR, SRNO first.
const char* kColumns =
    "SRNO, SECCODE, DEDUCTCODE, DECODE, AMTPAY, DtAmtPaid, TaxDed, GInd, AmtDed, DtTaxDed, DtTaxPaid, BBC, ChNo, "
    "DtTaxCert, NLDed, FMNo, DRCODE, PREV_YEAR, QUARTER, Sec_Id, BookEntry, FQUARTER, CertNo, CHSRNO, CHDTTAXDEPO, "
    "CHTOTTDS, CHINTEREST, CHOTHERS, CHTOTAL, DEDSRNO, DEDSCHG, DEDCESS, DEDTOTTAXDEPO, LastPAN, LasttotDed, "
    "LasttotDep, Updt_Code, Pan, LastAmtDed, LastDedSChg, LastDedCess, TOTVALPUR, COLLCODE, RowNo, DDRecNo, "
    "CertNoIssuedAssngOffc, TDSRatebyIT_DTAA, Natr_Remit_ID, Ack_15CCA, Remit_CtryCode, LastDeRefNo, "
    "AmtCashWitdrwlExces1Cr, AmtCshWitdrwlExces20LkNotExd1CrSubClasAofClasii, AmtCshWitdrwlAcces1CrSubClasBofClasii, "
    "NonResident, PermntEstblshmntIndia, AmtCashWitdrwlExces3Cr, AmtCshWitdrwlExces20LkNotExd3CrSubClasAofClasii, "
    "AmtCshWitdrwlAcces3CrSubClasBofClasii, CollctOptOutTaxReg115BAC1A, DeRefNo";

// The same rows with one prepared insert of the same columns.
double bulkInsert(tds::db::Connection& c, const std::vector<QStringList>& rows, const CorrectionDeducteePage& p) {
    c.execute(QStringLiteral("DELETE FROM Deductee_Trans_CORR WHERE DRCODE = 99"));
    tds::bench::BulkInsert insert(c);
    int n = 1;
    for (const char* s = kColumns; *s; ++s) n += *s == ',';
    sqlite3_stmt* st = insert.prepare(tds::bench::insertSql("Deductee_Trans_CORR", kColumns, n).constData());
    sqlite3_int64 srno = c.scalar(QStringLiteral("SELECT COALESCE(MAX(SRNO), 0) FROM Deductee_Trans_CORR")).toInt64();
    auto text = [st](int k, const QString& v) {
        const QByteArray b = v.toUtf8();
        sqlite3_bind_text(st, k, b.constData(), int(b.size()), SQLITE_TRANSIENT);
    };
    for (int i = 0; i < kRows; ++i) {
        const QStringList& r = rows[size_t(i)];
        int k = 0;
        sqlite3_bind_int64(st, ++k, ++srno);
        text(++k, r[p.ColSecCode]);
        text(++k, r[p.ColDeducteeCode]);
        sqlite3_bind_int(st, ++k, r[p.ColDeCode].toInt());
        sqlite3_bind_double(st, ++k, r[p.ColAmtPaid].toDouble());
        text(++k, QStringLiteral("2024-07-15"));
        sqlite3_bind_double(st, ++k, r[p.ColRate].toDouble());
        text(++k, QString());
        sqlite3_bind_double(st, ++k, r[p.ColTDS].toDouble());
        text(++k, QStringLiteral("2024-07-15"));
        text(++k, QStringLiteral("2024-08-07"));
        text(++k, r[p.ColBSRCode]);
        text(++k, r[p.ColChNo]);
        sqlite3_bind_null(st, ++k);
        text(++k, QString());
        text(++k, QStringLiteral("27"));
        sqlite3_bind_int(st, ++k, 99);
        text(++k, QStringLiteral("2025"));
        text(++k, QStringLiteral("Q2"));
        sqlite3_bind_int(st, ++k, 0);
        text(++k, QString());
        sqlite3_bind_int(st, ++k, 2);
        text(++k, QString());
        sqlite3_bind_int(st, ++k, r[p.ColChSrNo].toInt());
        text(++k, QStringLiteral("2024-08-07"));
        for (int z = 0; z < 6; ++z) sqlite3_bind_int(st, ++k, 0);
        sqlite3_bind_double(st, ++k, r[p.ColCess].toDouble());
        sqlite3_bind_double(st, ++k, r[p.ColTotTaxDep].toDouble());
        text(++k, QString());
        sqlite3_bind_int(st, ++k, 0);
        sqlite3_bind_int(st, ++k, 0);
        text(++k, r[p.ColUpdtMode]);
        text(++k, r[p.ColPAN]);
        for (int z = 0; z < 4; ++z) sqlite3_bind_int(st, ++k, 0);
        text(++k, QString());
        sqlite3_bind_int(st, ++k, i + 1);
        sqlite3_bind_int(st, ++k, r[p.ColDDRecNo].toInt());
        while (k < n) text(++k, QString());
        insert.step(st);
    }
    return insert.commitMs();
}

// The same columns of the statement's rows, read as text.
double plainSelect(tds::db::Connection& c) {
    const auto t0 = Clock::now();
    const QByteArray sql = QByteArray("SELECT ") + kColumns +
                           " FROM Deductee_Trans_CORR WHERE DRCODE = 7 AND PREV_YEAR = '2025' AND FMNO = '27' AND "
                           "QUARTER = 'Q2' AND FQUARTER = 2 ORDER BY CHSRNO, DDRecNo, RowNo";
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(c.handle(), sql.constData(), -1, &st, nullptr);
    std::vector<QStringList> out;
    while (sqlite3_step(st) == SQLITE_ROW) {
        QStringList row;
        for (int col = 0; col < sqlite3_column_count(st); ++col) {
            const unsigned char* t = sqlite3_column_text(st, col);
            row << (t ? QString::fromUtf8(reinterpret_cast<const char*>(t)) : QString());
        }
        out.push_back(std::move(row));
    }
    sqlite3_finalize(st);
    const double ms = msSince(t0);
    if (int(out.size()) != kRows) std::printf("  (plain select read %d rows)\n", int(out.size()));
    return ms;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    tds::bench::programFolderWithDatabase(dir.path());
    const QString path = tds::settings::mainDatabasePath();

    tds::revised::Run run;
    run.OpenDataPath(path);
    tds::revised::RunScope scope(run);
    run.state.FormNo = QStringLiteral("27");
    run.state.PrevEnd = QStringLiteral("2025");
    tds::db::Connection& c = run.Connection();
    {
        tds::db::Transaction t(c);
        c.execute(QStringLiteral("INSERT INTO DEDUCTOR_MASTER (DRCODE, DNAME) VALUES (7, 'Deductor')"));
        for (int d = 1; d <= kDeductees; ++d)
            c.execute(QStringLiteral("INSERT INTO DEDUCTEE_MASTER (DECODE, DNAME, PAN, DrCode) VALUES (?, ?, ?, 7)"),
                      {Value(d), Value(QStringLiteral("Deductee %1").arg(d)),
                       Value(QStringLiteral("ABCDE%1F").arg(d, 4, 10, QLatin1Char('0')))});
        t.commit();
    }

    tds::revised::Frm2627_Q_NewLatest w;
    w.CurDrCode = 7;
    w.CurPrevYear = QStringLiteral("2025");
    w.CurQtr = QStringLiteral("Q2");
    w.CurFQuarter = 2;
    auto& page = static_cast<CorrectionDeducteePage&>(w.deductees());
    const std::vector<QStringList> rows = gridRows(page);

    tds::bench::Series save, load, bulk, select;
    bool ok = true;
    tds::bench::alternate({&save, &load, &bulk, &select}, [&](int) {
        c.execute(QStringLiteral("DELETE FROM Deductee_Trans_CORR WHERE DRCODE = 7"));
        ok = page.LoadDeducteeDetails() && ok;   // the statement's (empty) page
        w.Flx->setData(std::vector<QStringList>(rows));
        save.time([&] { ok = page.SaveDeducteeDetails() && ok; });
        load.time([&] { ok = page.LoadDeducteeDetails() && ok; });
        if (w.Flx->Rows() < kRows + 1) std::printf("  (load gave %d grid rows)\n", w.Flx->Rows());
        select.keep(plainSelect(c));
        bulk.keep(bulkInsert(c, rows, page));
    });
    if (!ok) std::printf("  (a save or load of the page failed)\n");

    std::printf("27Q correction deductee rows: %d rows of %d challans, %d deductees (medians of %d alternated runs)\n", kRows,
                kRows / kPerChallan, kDeductees, tds::bench::benchRuns());
    tds::bench::printBesideBaseline(19, "page save, new rows", save, 30, "bulk insert baseline", bulk);
    tds::bench::printBesideBaseline(19, "page load", load, 30, "plain select baseline", select);
    std::fflush(stdout);
    return 0;
}
