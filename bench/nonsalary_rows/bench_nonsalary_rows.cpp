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


const DeducteeStatement kStatement{1, QStringLiteral("2024"), QStringLiteral("26"), QStringLiteral("Y"), 1};

// The grid as a user leaves it after typing: every row new.
void fillGrid(FlexGrid& g) {
    LayOutDeducteeGrid(g, QStringLiteral("26"));
    std::vector<QStringList> rows(kRows + 1);
    for (int i = 0; i < kRows; ++i) {
        QStringList c;
        for (int k = 0; k < kDeducteeGridCols; ++k) c << QString();
        const int deCode = 1 + i % kDeductees;
        const QString amount = QString::number(10000 + i) + QStringLiteral(".00");
        const QString tds = QString::number(1000 + i / 10) + QStringLiteral(".00");
        c[ColChallanSrNo] = QString::number(1 + i % kChallans);
        c[ColSectionCode] = QStringLiteral("194C");
        c[ColTdsCode] = QStringLiteral("94C");
        c[ColDeducteeName] = QStringLiteral("Deductee %1").arg(deCode);
        c[ColDeCode] = QString::number(deCode);
        c[ColPan] = QStringLiteral("AAAPA%1A").arg(deCode, 4, 10, QLatin1Char('0'));
        c[ColDeducteeCode] = QStringLiteral("02");
        c[ColAmountPaid] = amount;
        c[ColPaymentDate] = QStringLiteral("15/06/2024");
        c[ColRate] = QStringLiteral("10.00");
        c[ColTds] = tds;
        c[ColSurcharge] = QStringLiteral("0.00");
        c[ColCess] = QStringLiteral("40.00");
        c[ColTotalTaxDeducted] = tds;
        c[ColTotalTaxDeposited] = tds;
        c[ColDeductionDate] = QStringLiteral("15/06/2024");
        c[ColTaxDepositedDate] = QStringLiteral("07/07/2024");
        c[ColChallanDepositDate] = QStringLiteral("07/07/2024");
        c[ColBankBranchCode] = QStringLiteral("0510001");
        c[ColChallanNo] = QStringLiteral("00011");
        c[ColSecId] = QStringLiteral("14");
        rows[size_t(i)] = std::move(c);
    }
    g.setData(std::move(rows));
}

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
    tds::db::Connection& c = DIZO_Main::Connection();
    tds::bench::openBenchDatabase(dir, c, QStringLiteral("bench-key-0123456789"), QStringLiteral("VDB.mdb"));

    {
        tds::db::Transaction tx(c);
        c.execute(QStringLiteral("INSERT INTO DEDUCTOR_MASTER (DRCODE, DNAME) VALUES (1, 'Bench Deductor')"));
        for (int d = 1; d <= kDeductees; ++d)
            c.execute(QStringLiteral("INSERT INTO DEDUCTEE_MASTER (DECODE, DNAME, PAN, DrCode, DeducteeType) "
                                     "VALUES (?, ?, ?, 1, '1')"),
                      {d, QStringLiteral("Deductee %1").arg(d), QStringLiteral("AAAPA%1A").arg(d, 4, 10, QLatin1Char('0'))});
        tx.commit();
    }
    FlexGrid challans;
    challans.setCols(30);
    challans.setRows(kChallans + 1);
    const ChallanGridColumns cc;
    for (int r = 1; r <= kChallans; ++r) {
        challans.setTextMatrix(r, cc.srNo, QString::number(r));
        challans.setTextMatrix(r, cc.section, QStringLiteral("194C"));
        challans.setTextMatrix(r, cc.sectionCode, QStringLiteral("94C"));
        challans.setTextMatrix(r, cc.tds, QStringLiteral("500000.00"));
        challans.setTextMatrix(r, cc.bankBranchCode, QStringLiteral("0510001"));
        challans.setTextMatrix(r, cc.depositDate, QStringLiteral("07/07/2024"));
        challans.setTextMatrix(r, cc.challanNo, QString::number(10000 + r));
    }

    // Best of three rounds for every figure, the baselines included, so that
    // one slow moment of a busy machine decides no ratio. Each round starts
    // from an empty table and a grid of typed rows of its own.
    const int kRounds = tds::bench::benchSize(3, 1);
    tds::bench::Best insert, select, saveNew, load, saveStored;
    int selected = 0, loadedRows = 0;
    for (int round = 0; round < kRounds; ++round) {
        c.execute(QStringLiteral("DELETE FROM Deductee_Trans"));
        FlexGrid grid;
        fillGrid(grid);
        insert.time([&] { bulkInsert(c, grid); });
        select.time([&] {
            const tds::db::Recordset rs = c.query(QStringLiteral("SELECT * FROM Deductee_Trans WHERE DRCODE = ? AND PREV_YEAR = ? "
                                                                 "AND FMNo = ? AND QUARTER = ? AND FQUARTER = ? "
                                                                 "ORDER BY CHSRNO, DDRecNo, RowNo"),
                                                  {1, QStringLiteral("2024"), QStringLiteral("26"), QStringLiteral("Y"), 1});
            selected = rs.recordCount();
        });
        c.execute(QStringLiteral("DELETE FROM Deductee_Trans"));
        saveNew.time([&] { SaveDeducteeDetails(grid, c, kStatement); });
        FlexGrid loaded;
        load.time([&] { LoadDeducteeDetails(loaded, challans, cc, c, kStatement, QStringLiteral("26")); });
        saveStored.time([&] { SaveDeducteeDetails(loaded, c, kStatement); });
        loadedRows = loaded.Rows() - 1;
    }
    const double insertMs = insert.ms, selectMs = select.ms, saveNewMs = saveNew.ms, loadMs = load.ms,
                 saveStoredMs = saveStored.ms;

    const int stored = c.scalar(QStringLiteral("SELECT count(*) FROM Deductee_Trans")).toInt();
    std::printf("deductee rows: %d (selected %d, stored %d, loaded into %d grid rows; best of %d rounds)\n", kRows,
                selected, stored, loadedRows, kRounds);
    std::printf("%-44s %10.1f ms\n", "baseline: bulk insert (bound, one transaction)", insertMs);
    std::printf("%-44s %10.1f ms  (%.1fx)\n", "save, every row new", saveNewMs, saveNewMs / insertMs);
    std::printf("%-44s %10.1f ms  (%.1fx)\n", "save, every row stored (updates)", saveStoredMs, saveStoredMs / insertMs);
    std::printf("%-44s %10.1f ms\n", "baseline: plain select of the statement", selectMs);
    std::printf("%-44s %10.1f ms  (%.1fx)\n", "load into the grid", loadMs, loadMs / selectMs);
    c.close();
    return stored == kRows && selected == kRows ? 0 : 1;
}
