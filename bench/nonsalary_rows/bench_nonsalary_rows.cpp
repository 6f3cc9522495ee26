// A 26Q statement of 10,000 deductee rows against 20 challans, 2,000
// deductees: the editor's save (new rows, then every row stored again) and
// its load into the deductee grid, each printed beside the least the
// database layer can do with the same rows in the same run: one bound
// insert per row inside one transaction, and one select of the statement.
#include <cstdio>
#include <vector>
#include <QApplication>
#include <QTemporaryDir>

#include "common/bench_common.h"
#include "common/deductee_rows.h"
#include "platform/db/connection.h"
#include "platform/db/schema.h"
#include "platform/ui/grid.h"
#include "returns/nonsalary/DeducteeRows.h"
#include "shell/DIZO_Main.h"

using namespace tds::nonsalary;
using tds::db::Value;
using tds::ui::FlexGrid;

namespace {

const int kRows = tds::bench::benchSize(10000, 100);
const int kChallans = tds::bench::benchSize(20, 2);
const int kDeductees = tds::bench::benchSize(2000, 20);


const DeducteeStatement& kStatement = tds::bench::deducteeStatement();

// The same rows as the bulk insert writes them: every column the save
// writes, one bound insert per row, one transaction.
void bulkInsert(tds::db::Connection& c, const FlexGrid& g) {
    struct Column {
        const char* name;
        int col;   // grid column, -1 for a value of the statement
    };
    static const Column kColumns[] = {
        {"SECCODE", ColSectionCode}, {"DEDUCTCODE", ColDeducteeCode}, {"DECODE", ColDeCode},
        {"AMTPAY", ColAmountPaid}, {"DtAmtPaid", -1}, {"TaxDed", ColRate}, {"GInd", ColGrossingUp},
        {"AmtDed", ColTds}, {"DtTaxDed", -1}, {"DtTaxPaid", -1}, {"BBC", ColBankBranchCode},
        {"ChNo", ColChallanNo}, {"DtTaxCert", ColCertificateDate}, {"NLDed", ColRemark}, {"Sec_Id", ColSecId},
        {"BookEntry", ColBookEntry}, {"CertNo", ColCertNo}, {"CHSRNO", ColChallanSrNo}, {"CHDTTAXDEPO", -1},
        {"CHTOTTDS", ColChallanTds}, {"CHINTEREST", ColChallanInterest}, {"CHOTHERS", ColChallanOthers},
        {"CHTOTAL", ColChallanTotal}, {"DEDSRNO", ColSrNo}, {"DEDSCHG", ColSurcharge}, {"DEDCESS", ColCess},
        {"DEDTOTTAXDEPO", ColTotalTaxDeposited}, {"Pan", ColPan}, {"TOTVALPUR", ColTotalValuePurchases},
        {"COLLCODE", ColTdsCode}, {"CertNoIssuedAssngOffc", ColCertNoIssuedByAO},
        {"TDSRatebyIT_DTAA", ColRateActOrDtaa}, {"Natr_Remit_ID", ColRemittanceCode}, {"Ack_15CCA", ColAck15CA},
        {"Remit_CtryCode", ColCountryCode}, {"DeRefNo", ColDeducteeRefNo}, {"AmtCashWitdrwlExces1Cr", ColCashOver1Cr},
        {"AmtCshWitdrwlExces20LkNotExd1CrSubClasAofClasii", ColCash20LTo1CrA},
        {"AmtCshWitdrwlAcces1CrSubClasBofClasii", ColCashOver1CrB}, {"NonResident", ColNonResident},
        {"PermntEstblshmntIndia", ColPermanentEstablishment}, {"AmtCashWitdrwlExces3Cr", ColCashCoopOver3Cr},
        {"AmtCshWitdrwlExces20LkNotExd3CrSubClasAofClasii", ColCash20LTo3CrA},
        {"AmtCshWitdrwlAcces3CrSubClasBofClasii", ColCashOver3CrB},
        {"CollctOptOutTaxReg115BAC1A", ColOptOut115BAC},
    };
    QStringList names{QStringLiteral("SRNO"), QStringLiteral("FMNo"), QStringLiteral("DRCODE"),
                      QStringLiteral("PREV_YEAR"), QStringLiteral("QUARTER"), QStringLiteral("FQUARTER"),
                      QStringLiteral("RowNo"), QStringLiteral("DDRecNo")};
    for (const Column& col : kColumns) names << QString::fromLatin1(col.name);
    QStringList marks;
    for (int i = 0; i < names.size(); ++i) marks << QStringLiteral("?");
    const QString sql = QStringLiteral("INSERT INTO Deductee_Trans (%1) VALUES (%2)")
                            .arg(names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    tds::db::Transaction tx(c);
    for (int r = 1; r <= kRows; ++r) {
        tds::db::Params p{r, QStringLiteral("26"), 1, QStringLiteral("2024"), QStringLiteral("Y"), 1, r,
                          1 + (r - 1) / kChallans};
        for (const Column& col : kColumns)
            p.push_back(col.col >= 0 ? Value(g.TextMatrix(r, col.col).trimmed()) : Value(QStringLiteral("2024-06-15")));
        c.execute(sql, p);
    }
    tx.commit();
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    FlexGrid challans;
    tds::db::Connection& c = tds::bench::openDeducteeStatement(dir, challans, kChallans, kDeductees);
    const ChallanGridColumns cc;

    // The save, the load and their baselines alternated, each run from an
    // empty table and a grid of typed rows of its own.
    tds::bench::Series insert, select, saveNew, load, saveStored;
    int selected = 0, loadedRows = 0;
    const auto selectAll = [&] {
        const tds::db::Recordset rs = c.query(QStringLiteral("SELECT * FROM Deductee_Trans WHERE DRCODE = ? AND PREV_YEAR = ? "
                                                             "AND FMNo = ? AND QUARTER = ? AND FQUARTER = ? "
                                                             "ORDER BY CHSRNO, DDRecNo, RowNo"),
                                              {1, QStringLiteral("2024"), QStringLiteral("26"), QStringLiteral("Y"), 1});
        selected = rs.recordCount();
    };
    tds::bench::alternate({&insert, &select, &saveNew, &load, &saveStored}, [&](int run) {
        FlexGrid grid;
        tds::bench::fillDeducteeGrid(grid, kRows, kChallans, kDeductees);
        tds::bench::inOrder(run,
            [&] {
                c.execute(QStringLiteral("DELETE FROM Deductee_Trans"));
                insert.time([&] { bulkInsert(c, grid); });
                select.time(selectAll);
            },
            [&] {
                c.execute(QStringLiteral("DELETE FROM Deductee_Trans"));
                saveNew.time([&] { SaveDeducteeDetails(grid, c, kStatement); });
                FlexGrid loaded;
                load.time([&] { LoadDeducteeDetails(loaded, challans, cc, c, kStatement, QStringLiteral("26")); });
                // Every row written over with what it holds (a cell given
                // another text and its own again), so that the save compares
                // and updates every stored row, as it does after edits.
                for (int r = 1; r < loaded.Rows(); ++r) {
                    const QString t = loaded.TextMatrix(r, ColRemark);
                    loaded.setTextMatrix(r, ColRemark, t + QStringLiteral("x"));
                    loaded.setTextMatrix(r, ColRemark, t);
                }
                saveStored.time([&] { SaveDeducteeDetails(loaded, c, kStatement); });
                loadedRows = loaded.Rows() - 1;
            });
    });
    const double insertMs = insert.ms(), selectMs = select.ms(), saveNewMs = saveNew.ms(), loadMs = load.ms(),
                 saveStoredMs = saveStored.ms();

    const int stored = c.scalar(QStringLiteral("SELECT count(*) FROM Deductee_Trans")).toInt();
    std::printf("deductee rows: %d (selected %d, stored %d, loaded into %d grid rows; medians of %d alternated runs)\n",
                kRows, selected, stored, loadedRows, tds::bench::benchRuns());
    std::printf("%-44s %10.1f ms\n", "baseline: bulk insert (bound, one transaction)", insertMs);
    std::printf("%-44s %10.1f ms  (%.1fx)\n", "save, every row new", saveNewMs, saveNewMs / insertMs);
    std::printf("%-44s %10.1f ms  (%.1fx)\n", "save, every row stored (updates)", saveStoredMs, saveStoredMs / insertMs);
    std::printf("%-44s %10.1f ms\n", "baseline: plain select of the statement", selectMs);
    std::printf("%-44s %10.1f ms  (%.1fx)\n", "load into the grid", loadMs, loadMs / selectMs);
    tds::bench::printSpread("save, every row new / bulk insert", saveNew, insert);
    tds::bench::printSpread("save, every row stored / bulk insert", saveStored, insert);
    tds::bench::printSpread("load / plain select", load, select);
    c.close();
    return stored == kRows && selected == kRows ? 0 : 1;
}
