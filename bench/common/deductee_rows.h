#pragma once
// A 26Q statement's deductee rows as the benchmarks of the deductee grid
// build them: its deductor and deductees stored, its challan grid, and its
// deductee grid as typed.
#include <vector>
#include <QStringList>
#include <QTemporaryDir>

#include "common/bench_common.h"
#include "shell/DIZO_Main.h"

#include "platform/db/connection.h"
#include "platform/ui/grid.h"
#include "returns/nonsalary/DeducteeRows.h"

namespace tds::bench {

using tds::nonsalary::ChallanGridColumns;
using tds::ui::FlexGrid;

inline const tds::nonsalary::DeducteeStatement& deducteeStatement() {
    static const tds::nonsalary::DeducteeStatement st{1, QStringLiteral("2024"), QStringLiteral("26"),
                                                      QStringLiteral("Y"), 1};
    return st;
}

// The read baseline of the statement's rows: every column, in the load's
// order (for plainSelectMs).
inline const char* deducteeStatementSelect() {
    return "SELECT * FROM Deductee_Trans WHERE DRCODE = 1 AND PREV_YEAR = '2024' AND FMNo = '26' "
           "AND QUARTER = 'Y' AND FQUARTER = 1 ORDER BY CHSRNO, DDRecNo, RowNo";
}

// Deductor 1 and deductees 1 to deducteeCount, in one transaction.
inline void storeDeductorAndDeductees(tds::db::Connection& c, int deducteeCount) {
    tds::db::Transaction tx(c);
    c.execute(QStringLiteral("INSERT INTO DEDUCTOR_MASTER (DRCODE, DNAME) VALUES (1, 'Bench Deductor')"));
    for (int d = 1; d <= deducteeCount; ++d)
        c.execute(QStringLiteral("INSERT INTO DEDUCTEE_MASTER (DECODE, DNAME, PAN, DrCode, DeducteeType) "
                                 "VALUES (?, ?, ?, 1, '1')"),
                  {d, QStringLiteral("Deductee %1").arg(d), QStringLiteral("AAAPA%1A").arg(d, 4, 10, QLatin1Char('0'))});
    tx.commit();
}

// The challan grid of challans 1 to challanCount.
inline void fillChallanGrid(FlexGrid& challans, int challanCount) {
    challans.setCols(30);
    challans.setRows(challanCount + 1);
    const ChallanGridColumns cc;
    for (int r = 1; r <= challanCount; ++r) {
        challans.setTextMatrix(r, cc.srNo, QString::number(r));
        challans.setTextMatrix(r, cc.section, QStringLiteral("194C"));
        challans.setTextMatrix(r, cc.sectionCode, QStringLiteral("94C"));
        challans.setTextMatrix(r, cc.tds, QStringLiteral("500000.00"));
        challans.setTextMatrix(r, cc.bankBranchCode, QStringLiteral("0510001"));
        challans.setTextMatrix(r, cc.depositDate, QStringLiteral("07/07/2024"));
        challans.setTextMatrix(r, cc.challanNo, QString::number(10000 + r));
    }
}

// A 26Q grid of rowCount rows as a user leaves it after typing, every row
// new: deductee 1 + i % deducteeCount, challan 1 + i % challanCount.
inline void fillDeducteeGrid(FlexGrid& g, int rowCount, int challanCount, int deducteeCount) {
    tds::nonsalary::LayOutDeducteeGrid(g, QStringLiteral("26"));
    std::vector<QStringList> rows(rowCount + 1);
    for (int i = 0; i < rowCount; ++i) {
        QStringList c;
        for (int k = 0; k < tds::nonsalary::kDeducteeGridCols; ++k) c << QString();
        const int deCode = 1 + i % deducteeCount;
        const QString amount = QString::number(10000 + i) + QStringLiteral(".00");
        const QString tds = QString::number(1000 + i / 10) + QStringLiteral(".00");
        c[tds::nonsalary::ColChallanSrNo] = QString::number(1 + i % challanCount);
        c[tds::nonsalary::ColSectionCode] = QStringLiteral("194C");
        c[tds::nonsalary::ColTdsCode] = QStringLiteral("94C");
        c[tds::nonsalary::ColDeducteeName] = QStringLiteral("Deductee %1").arg(deCode);
        c[tds::nonsalary::ColDeCode] = QString::number(deCode);
        c[tds::nonsalary::ColPan] = QStringLiteral("AAAPA%1A").arg(deCode, 4, 10, QLatin1Char('0'));
        c[tds::nonsalary::ColDeducteeCode] = QStringLiteral("02");
        c[tds::nonsalary::ColAmountPaid] = amount;
        c[tds::nonsalary::ColPaymentDate] = QStringLiteral("15/06/2024");
        c[tds::nonsalary::ColRate] = QStringLiteral("10.00");
        c[tds::nonsalary::ColTds] = tds;
        c[tds::nonsalary::ColSurcharge] = QStringLiteral("0.00");
        c[tds::nonsalary::ColCess] = QStringLiteral("40.00");
        c[tds::nonsalary::ColTotalTaxDeducted] = tds;
        c[tds::nonsalary::ColTotalTaxDeposited] = tds;
        c[tds::nonsalary::ColDeductionDate] = QStringLiteral("15/06/2024");
        c[tds::nonsalary::ColTaxDepositedDate] = QStringLiteral("07/07/2024");
        c[tds::nonsalary::ColChallanDepositDate] = QStringLiteral("07/07/2024");
        c[tds::nonsalary::ColBankBranchCode] = QStringLiteral("0510001");
        c[tds::nonsalary::ColChallanNo] = QStringLiteral("00011");
        c[tds::nonsalary::ColSecId] = QStringLiteral("14");
        rows[size_t(i)] = std::move(c);
    }
    g.setData(std::move(rows));
}

// The program's shared connection opened on a new database in dir with
// deductor 1, deductees 1 to deducteeCount and the challan grid of
// challans 1 to challanCount; with storedRows > 0 that many rows typed and
// saved through the editor's save.
inline tds::db::Connection& openDeducteeStatement(const QTemporaryDir& dir, FlexGrid& challans, int challanCount,
                                                   int deducteeCount, int storedRows = 0) {
    tds::db::Connection& c = DIZO_Main::Connection();
    openBenchDatabase(dir, c, QStringLiteral("bench-key-0123456789"), QStringLiteral("VDB.mdb"));
    storeDeductorAndDeductees(c, deducteeCount);
    fillChallanGrid(challans, challanCount);
    if (storedRows > 0) {
        FlexGrid typed;
        fillDeducteeGrid(typed, storedRows, challanCount, deducteeCount);
        tds::nonsalary::SaveDeducteeDetails(typed, c, deducteeStatement());
    }
    return c;
}

} // namespace tds::bench
