// The deductions of the year behind a salary certificate: the filed rows of
// every quarter, a quarter under correction read from the correction where
// it has rows of that quarter (rows marked for deletion left out), and the
// rows the quarterly worksheet's tax-deposited grid shows.
#include <gtest/gtest.h>
#include <QStringList>

#include "certificates/Form16Sources.h"
#include "platform/db/connection.h"
#include "shell/DIZO_Main.h"
#include "support/program_session.h"

using tds::certificates::CorrectedQuarter;
using tds::certificates::StatementDeposits;
using tds::db::Value;

namespace {

// "quarter:tax" of each deposit, in their order.
QString listed(const std::vector<tds::certificates::StatementDeposit>& d) {
    QStringList out;
    for (const auto& x : d) out << QStringLiteral("%1:%2").arg(x.quarter).arg(x.tax.value_or(tds::Decimal()).toShortString());
    return out.join(u' ');
}

} // namespace

TEST(Form16Sources, TheYearsDeductionsWithTheCorrectedQuarterAsCorrected) {
    tds::test::ProgramDatabase program;
    tds::db::Connection& db = DIZO_Main::Connection();
    // Employee 11: a deduction in each quarter; quarter 2 has a row of 0 and
    // employee 12 a row of his own.
    db.execute(QStringLiteral(
        "INSERT INTO [24_DEDUCTEE_TRANS] (SRNO, DeCode, DrCode, Prev_Year, FQUARTER, ChSrNo, TDSITax, TDSSChg, EducationCess, "
        "TotTaxDep, DtDeposit, BSRCode, ChNo) VALUES "
        "(1, 11, 1, '2026', 1, 1, 100, 0, 4, 104, '2025-07-07', '0510032', '00001'), "
        "(2, 11, 1, '2026', 2, 1, 0, 0, 0, 0, '2025-10-07', '0510032', '00002'), "
        "(3, 11, 1, '2026', 3, 1, 300, 0, 12, 312, '2026-01-07', '0510032', '00003'), "
        "(4, 11, 1, '2026', 4, 1, 400, 0, 16, 416, '2026-04-07', '0510032', '00004'), "
        "(5, 12, 1, '2026', 4, 1, 900, 0, 36, 936, '2026-04-07', '0510032', '00004')"));
    db.execute(QStringLiteral("INSERT INTO CHALLAN_TRANS (SRNO, DRCODE, PREV_YEAR, FMNO, FQUARTER, CHSRNO, ChqNo) VALUES "
                              "(1, 1, '2026', '24', 4, 1, '777')"));
    const QString year = QStringLiteral("2026");
    EXPECT_EQ(listed(StatementDeposits(db, 1, year, 11)), QStringLiteral("1:100 3:300 4:400"));
    // A correction of quarter 4 without rows of its own: the filed rows.
    EXPECT_EQ(listed(StatementDeposits(db, 1, year, 11, CorrectedQuarter{4})), QStringLiteral("1:100 3:300 4:400"));

    // The correction's quarter 4: employee 11's row corrected to 450 and a
    // second one marked for deletion; employee 12 has a row there.
    db.execute(QStringLiteral(
        "INSERT INTO [24_Deductee_Trans_CORR] (SRNO, DeCode, DrCode, Prev_Year, FQUARTER, ChSrNo, TDSITax, TDSSChg, "
        "EducationCess, TotTaxDep, DtDeposit, BSRCode, ChNo, Updt_Code) VALUES "
        "(1, 11, 1, '2026', 4, 1, 450, 0, 18, 468, '2026-04-07', '0510032', '00004', 'Update'), "
        "(2, 11, 1, '2026', 4, 1, 50, 0, 2, 52, '2026-04-07', '0510032', '00004', 'Delete'), "
        "(3, 12, 1, '2026', 4, 1, 900, 0, 36, 936, '2026-04-07', '0510032', '00004', '')"));
    const struct {
        long long deCode;
        std::optional<CorrectedQuarter> corrected;
        const char* want;
    } cases[] = {
        {11, CorrectedQuarter{4}, "1:100 3:300 4:450"},
        {11, std::nullopt, "1:100 3:300 4:400"},   // the filed certificate reads the filed rows
        {11, CorrectedQuarter{3}, "1:100 3:300 4:400"},   // no correction rows of quarter 3: the filed ones
        {12, CorrectedQuarter{4}, "4:900"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.want);
        EXPECT_EQ(listed(StatementDeposits(db, 1, year, c.deCode, c.corrected)), QString::fromLatin1(c.want));
    }

    // The grid's rows: amounts "#0.00", the total of the three, the cheque
    // of the challan, the BSR code, the date dd/mm/yyyy, the challan number.
    const auto rows = tds::certificates::QuarterlyDepositRows(StatementDeposits(db, 1, year, 11, CorrectedQuarter{4}));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[2], (QStringList{"450.00", "0.00", "18.00", "468.00", "777", "0510032", "07/04/2026", "00004"}));
}
