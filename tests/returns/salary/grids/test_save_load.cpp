// Loading and saving the deduction, challan and perquisite grids against a
// real database: DD record numbering and the duplicate checks, saves that
// roll back, keys of other statements, and what a load shows.
#include <vector>
#include "grids_support.h"
#include "platform/core/values.h"

using namespace grids_test;

namespace {

QStringList column(const FlexGrid& g, int col, int rows) {
    QStringList out;
    for (int r = 1; r <= rows; ++r) out << g.TextMatrix(r, col);
    return out;
}

// Every row of the grid, the caption row included, cell by cell.
std::vector<QStringList> everyCell(const FlexGrid& g) {
    std::vector<QStringList> out;
    for (int r = 0; r < g.Rows(); ++r) {
        QStringList cells;
        for (int c = 0; c < g.Cols(); ++c) cells << g.TextMatrix(r, c);
        out.push_back(cells);
    }
    return out;
}

} // namespace

TEST(GridChecks, AmountTextsShowNumbersAsAmountsAndOtherTextAsTyped) {
    const std::pair<const char*, const char*> cases[] = {
        {"1.5", "1.50"},   {"-.5", "-0.50"}, {"12.", "12.00"}, {"+3", "3.00"}, {" 7 ", "7.00"},
        {"0012", "12.00"}, {"12a", "12a"},   {"-", "-"},       {".", "."},     {"1e5", "1e5"},
        {"1.2.3", "1.2.3"}, {"", ""},        {"  ", "  "},     {"- 5", "- 5"},
    };
    for (const auto& [text, shown] : cases)
        EXPECT_EQ(g24::amountText(QString::fromUtf8(text)), QString::fromUtf8(shown)) << text;
    // Digits of other scripts are no number of the grid's.
    const QString arabicIndic = QString(QChar(0x0661)) + QChar(0x0662);
    EXPECT_EQ(g24::amountText(arabicIndic), arabicIndic);
}

TEST(GridChecks, DuplicateNumbersAndRenumbering) {
    struct DupCase {
        const char* name;
        std::vector<std::pair<const char*, const char*>> rows;   // challan serial, DD record number
        int expected;                                            // row the cursor goes to, 0 none
    } dd[] = {
        // The cursor goes to the row that repeats the number.
        {"a repeat below the challan's first row", {{"1", "1"}, {"1", "2"}, {"1", "2"}}, 3},
        {"two rows of one number", {{"1", "1"}, {"1", "1"}}, 2},
        {"rows of a challan apart from each other", {{"1", "1"}, {"2", "1"}, {"1", "1"}}, 3},
        {"the topmost number's repeat", {{"1", "2"}, {"1", "3"}, {"1", "3"}, {"1", "2"}}, 4},
        {"the same number in two challans", {{"1", "1"}, {"2", "1"}}, 0},
        {"unnumbered rows and rows without challan", {{"1", "0"}, {"1", ""}, {"", "3"}, {"0", "3"}}, 0},
        {"numbers compare by value", {{"1", "2"}, {"01", "2.0"}}, 2},
    };
    FlexGrid flx;
    // The deductee grid laid out afresh with rows of a challan serial and a
    // DD record number each.
    auto fill = [&flx](const std::vector<std::pair<const char*, const char*>>& rows) {
        g24::SetGrdCols(flx);
        int r = 0;
        for (const auto& [serial, number] : rows) {
            ++r;
            flx.setTextMatrix(r, Ded::ChSrNo, QString::fromUtf8(serial));
            flx.setTextMatrix(r, Ded::DDRecNo, QString::fromUtf8(number));
        }
    };
    for (const DupCase& c : dd) {
        SCOPED_TRACE(c.name);
        fill(c.rows);
        EXPECT_EQ(g24::FindDuplicateDDRecNo(flx), c.expected);
    }

    struct SerialCase {
        std::vector<const char*> serials;
        int expected;
    } chl[] = {{{"1", "2", "1"}, 3}, {{"3", "03", "3.00"}, 2}, {{"", "", "0", "0"}, 0}, {{"1", "2", "2", "1"}, 4}};
    FlexGrid flx1;
    for (const SerialCase& c : chl) {
        g24::SetChlCols(flx1);
        for (size_t i = 0; i < c.serials.size(); ++i)
            flx1.setTextMatrix(int(i) + 1, Chl::SrNo, QString::fromUtf8(c.serials[i]));
        EXPECT_EQ(g24::FindDuplicateChSrNo(flx1), c.expected) << c.serials.size();
    }

    struct RenumberCase {
        std::vector<std::pair<const char*, const char*>> rows;
        std::vector<const char*> after;
    } renumber[] = {
        {{{"2", "2"}, {"1", "7"}, {"2", "3"}, {"2", "5"}}, {"1", "7", "2", "3"}},
        {{{"2", "1"}, {"2", "0"}, {"2", "3"}}, {"1", "0", "3"}},
    };
    for (const RenumberCase& c : renumber) {
        fill(c.rows);
        g24::SetDedDetRecNo(flx, 2);
        QStringList expected;
        for (const char* a : c.after) expected << QString::fromUtf8(a);
        EXPECT_EQ(column(flx, Ded::DDRecNo, int(c.after.size())), expected);
    }
}

TEST_F(GridsTest, NewRowsAreNumberedAboveTheChallansStoredAndTypedNumbers) {
    challan(100, 1);
    for (int e = 1; e <= 5; ++e) employee(e, QStringLiteral("Employee %1").arg(e));
    stored(10, 1, 1, 1);
    stored(11, 2, 1, 2);
    FlexGrid flx;
    g24::LoadDeducteeDetails(db, kStatement, flx);
    ASSERT_EQ(column(flx, Ded::InternalSrNo, 2), (QStringList{"10", "11"}));
    dedRow(flx, 3, "1", "");             // no employee: numbered, not stored
    dedRow(flx, 4, "1", "3");
    dedRow(flx, 5, "1", "4", "", "7");   // typed
    dedRow(flx, 6, "1", "5");
    dedRow(flx, 7, "2", "5", "", "2.6");   // a challan not yet saved; 2.6 is 3
    // The employee master takes a row's PAN reference and certificate numbers.
    flx.setTextMatrix(4, Ded::PanRefNo, QStringLiteral(" PR-3 "));
    flx.setTextMatrix(4, Ded::CertNo, QStringLiteral("C3"));
    g24::SaveDeducteeDetails(db, kStatement, flx);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT DEREFNO || '/' || CERTNOISSUED FROM DEDUCTEE_MASTER WHERE DECODE = 3"))
                  .toText(),
              QStringLiteral("PR-3/C3"));

    EXPECT_EQ(column(flx, Ded::DDRecNo, 7), (QStringList{"1", "2", "8", "9", "7", "10", "3"}));
    EXPECT_EQ(column(flx, Ded::InternalSrNo, 7), (QStringList{"10", "11", "", "12", "13", "14", "15"}));
    EXPECT_EQ(g24::FindDuplicateDDRecNo(flx), 0);
    EXPECT_EQ(statementRows(), 6);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM (SELECT ChSrNo, DDRecNo FROM [24_DEDUCTEE_TRANS] "
                                   "GROUP BY ChSrNo, DDRecNo HAVING COUNT(*) > 1)")),
              0);
    // Each row carries its challan's details; a challan not saved gives none.
    const tds::db::Recordset rs = db.query(QStringLiteral("SELECT ChNo, DtDeposit, BSRCode, ChInterest, ChOthers, "
                                                          "ChFee, RowNo FROM [24_DEDUCTEE_TRANS] WHERE SRNO IN (12, 15) "
                                                          "ORDER BY SRNO"));
    ASSERT_EQ(rs.recordCount(), 2);
    EXPECT_EQ(rs.rows()[0][0].toText(), QStringLiteral("CH1"));
    EXPECT_EQ(rs.rows()[0][1].toText(), QStringLiteral("2024-08-07"));
    EXPECT_EQ(rs.rows()[0][2].toText(), QStringLiteral("0510308"));
    EXPECT_EQ(rs.rows()[0][5].toInt(), 200);
    EXPECT_EQ(rs.rows()[0][6].toInt(), 4);
    EXPECT_EQ(rs.rows()[1][0].toText(), QString());
    EXPECT_EQ(rs.rows()[1][3].toInt(), 0);
}

TEST_F(GridsTest, ARolledBackSaveLeavesTheGridAndTheNextSaveStoresEveryRowOnce) {
    challan(100, 1);
    for (int e = 1; e <= 6; ++e) employee(e, QStringLiteral("Employee %1").arg(e));
    PagesWindow w(db);
    for (int r = 1; r <= 6; ++r) dedRow(w.flx(), r, "1", QString::number(r), QStringLiteral("%1.00").arg(r * 10));
    db.execute(QStringLiteral("CREATE TRIGGER fail_fifth BEFORE INSERT ON [24_DEDUCTEE_TRANS] WHEN NEW.RowNo = 5 "
                              "BEGIN SELECT RAISE(ABORT, 'disk is full'); END"));

    answer(tds::ui::MsgResult::OK);   // the logger's box
    EXPECT_FALSE(w.deductees().SaveDeducteeDetails());
    ASSERT_FALSE(messages().isEmpty());
    EXPECT_TRUE(messages().back().contains(QStringLiteral("disk is full")));
    EXPECT_EQ(statementRows(), 0);
    EXPECT_EQ(column(w.flx(), Ded::InternalSrNo, 6), QStringList(6, QString()));
    EXPECT_EQ(column(w.flx(), Ded::DDRecNo, 6), QStringList(6, QString()));

    db.execute(QStringLiteral("DROP TRIGGER fail_fifth"));
    ASSERT_TRUE(w.deductees().SaveDeducteeDetails());
    EXPECT_EQ(statementRows(), 6);
    EXPECT_EQ(column(w.flx(), Ded::DDRecNo, 6), (QStringList{"1", "2", "3", "4", "5", "6"}));
    EXPECT_EQ(column(w.flx(), Ded::InternalSrNo, 6), (QStringList{"1", "2", "3", "4", "5", "6"}));
    // The challan grid shows what its rows add up to once they are saved.
    w.challans().grid()->setTextMatrix(1, Chl::SrNo, QStringLiteral("1"));
    ASSERT_TRUE(w.deductees().SaveDeducteeDetails());
    EXPECT_EQ(w.flx1().TextMatrix(1, Chl::DedIncomeTax), QStringLiteral("210.00"));

    w.flx().setTextMatrix(2, Ded::TDS, QStringLiteral("99.00"));
    ASSERT_TRUE(w.deductees().SaveDeducteeDetails());
    EXPECT_EQ(statementRows(), 6);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT TDSITax FROM [24_DEDUCTEE_TRANS] WHERE SRNO = 2")).toInt(), 99);

    // The challans' save the same way.
    FlexGrid& c = w.flx1();
    g24::SetChlCols(c);
    for (int r = 1; r <= 3; ++r) c.setTextMatrix(r, Chl::SrNo, QString::number(r + 1));
    db.execute(QStringLiteral("CREATE TRIGGER fail_third BEFORE INSERT ON CHALLAN_TRANS WHEN NEW.CHSRNO = 4 "
                              "BEGIN SELECT RAISE(ABORT, 'locked'); END"));
    answer(tds::ui::MsgResult::OK);
    EXPECT_FALSE(w.challans().SaveChallanDetails());
    EXPECT_EQ(column(c, Chl::InternalSrNo, 3), QStringList(3, QString()));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CHALLAN_TRANS")), 1);
    db.execute(QStringLiteral("DROP TRIGGER fail_third"));
    ASSERT_TRUE(w.challans().SaveChallanDetails());
    ASSERT_TRUE(w.challans().SaveChallanDetails());
    EXPECT_EQ(column(c, Chl::InternalSrNo, 3), (QStringList{"101", "102", "103"}));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CHALLAN_TRANS")), 4);
}

TEST_F(GridsTest, ALongSaveStoresEveryRowInGridOrderAndALongFailedSaveStoresNone) {
    // Enough rows for the save to make their values beside the writing.
    constexpr int kRows = 1500;
    challan(100, 1);
    challan(101, 2, QStringLiteral("92A"));
    for (int e = 1; e <= 30; ++e) employee(e, QStringLiteral("Employee %1").arg(e));
    FlexGrid flx;
    g24::SetGrdCols(flx);
    flx.setRows(kRows + 2);
    const auto tdsOf = [](int r) { return QStringLiteral("%1.50").arg(r); };
    for (int r = 1; r <= kRows; ++r) {
        dedRow(flx, r, r % 3 == 0 ? QStringLiteral("2") : QStringLiteral("1"), QString::number(1 + r % 30), tdsOf(r));
        flx.setTextMatrix(r, Ded::PAN, QStringLiteral(" ABCDE%1F ").arg(r, 4, 10, QLatin1Char('0')));
        flx.setTextMatrix(r, Ded::RefNo, QStringLiteral("E%1").arg(r));
        flx.setTextMatrix(r, Ded::AmtPaid, QStringLiteral("%1.25").arg(1000 + r));
        flx.setTextMatrix(r, Ded::DtPayCredit, QStringLiteral("%1/07/2024").arg(1 + r % 28, 2, 10, QLatin1Char('0')));
        if (r % 7 == 0) flx.setTextMatrix(r, Ded::Remarks, QStringLiteral("A"));
    }
    std::vector<int> steps;
    g24::SaveDeducteeDetails(db, kStatement, flx, [&](int value, int maximum) {
        EXPECT_EQ(maximum, kRows + 1);
        steps.push_back(value);
    });
    // Told once a row, in order.
    ASSERT_EQ(steps.size(), size_t(kRows + 1));
    for (int i = 0; i <= kRows; ++i) ASSERT_EQ(steps[size_t(i)], i);

    ASSERT_EQ(statementRows(), kRows);
    int dd[3] = {0, 0, 0};
    int r = 0;
    db.forEachRow(QStringLiteral("SELECT SRNO, RowNo, ChSrNo, DDRecNo, DeCode, TDSITax, PAN, EmpSrNo, AmtPayCredit, "
                                 "DtPayCredit, Remark, ChNo, SecCode FROM [24_DEDUCTEE_TRANS] ORDER BY SRNO"),
                  {}, [&](const tds::db::RowView& row) {
                      ++r;
                      const int serial = r % 3 == 0 ? 2 : 1;
                      SCOPED_TRACE(r);
                      EXPECT_EQ(row.toInt64(0), r);
                      EXPECT_EQ(row.toInt64(1), r);
                      EXPECT_EQ(row.toInt64(2), serial);
                      EXPECT_EQ(row.toInt64(3), ++dd[serial]);
                      EXPECT_EQ(row.toInt64(4), 1 + r % 30);
                      EXPECT_EQ(row.toDecimal(5), tds::values::numericValue(tdsOf(r)));
                      EXPECT_EQ(row.text(6), QStringLiteral("ABCDE%1F").arg(r, 4, 10, QLatin1Char('0')));
                      EXPECT_EQ(row.text(7), QStringLiteral("E%1").arg(r));
                      EXPECT_EQ(row.toDecimal(8), tds::values::numericValue(QStringLiteral("%1.25").arg(1000 + r)));
                      EXPECT_EQ(row.text(9), QStringLiteral("2024-07-%1").arg(1 + r % 28, 2, 10, QLatin1Char('0')));
                      EXPECT_EQ(row.text(10), r % 7 == 0 ? QStringLiteral("A") : QString());
                      EXPECT_EQ(row.text(11), QStringLiteral("CH%1").arg(serial));
                      EXPECT_EQ(row.text(12), QString());
                  });
    EXPECT_EQ(r, kRows);
    EXPECT_EQ(flx.TextMatrix(kRows, Ded::InternalSrNo), QString::number(kRows));
    EXPECT_EQ(flx.TextMatrix(kRows, Ded::DDRecNo), QString::number(kRows / 3));

    // The stored rows again, two of them changed, and new rows below them;
    // a key far down that names no row fails the save: nothing is stored and
    // the grid keeps its cells.
    flx.setTextMatrix(700, Ded::TDS, QStringLiteral("7.00"));
    flx.setRows(kRows + 12);
    for (int n = kRows + 1; n <= kRows + 10; ++n) dedRow(flx, n, QStringLiteral("1"), QStringLiteral("3"));
    const auto table = [&] {
        return db.scalar(QStringLiteral("SELECT group_concat(SRNO || ':' || DDRecNo || ':' || TDSITax, ',') FROM "
                                        "(SELECT * FROM [24_DEDUCTEE_TRANS] ORDER BY SRNO)"))
            .toText();
    };
    const QString before = table();
    const std::vector<QStringList> cells = everyCell(flx);
    for (const int wrong : {1200, 5}) {   // late, and while the rows below are still being made
        flx.setTextMatrix(wrong, Ded::InternalSrNo, QStringLiteral("999999"));
        EXPECT_THROW(g24::SaveDeducteeDetails(db, kStatement, flx), tds::db::DbError);
        EXPECT_EQ(table(), before);
        flx.setTextMatrix(wrong, Ded::InternalSrNo, QString::number(wrong));
        EXPECT_EQ(everyCell(flx), cells);
    }

    g24::SaveDeducteeDetails(db, kStatement, flx);
    EXPECT_EQ(statementRows(), kRows + 10);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT TDSITax FROM [24_DEDUCTEE_TRANS] WHERE SRNO = 700")).toInt(), 7);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT TDSITax FROM [24_DEDUCTEE_TRANS] WHERE SRNO = 701")).toDecimal(),
              tds::values::numericValue(tdsOf(701)));
    EXPECT_EQ(flx.TextMatrix(kRows + 10, Ded::InternalSrNo), QString::number(kRows + 10));
    EXPECT_EQ(flx.TextMatrix(kRows + 10, Ded::DDRecNo), QString::number(kRows - kRows / 3 + 10));
}

TEST_F(GridsTest, AKeyOfAnotherStatementNeverTouchesItsRow) {
    const g24::Statement otherQuarter{kStatement.drCode, kStatement.prevYear, 3};
    employee(1, QStringLiteral("Asha"));
    challan(100, 1);
    challan(200, 1, QStringLiteral("92B"), otherQuarter);
    stored(50, 1, 1, 1, otherQuarter);

    FlexGrid flx;
    g24::SetGrdCols(flx);
    dedRow(flx, 1, "1", "1", "999.00");
    flx.setTextMatrix(1, Ded::InternalSrNo, QStringLiteral("50"));
    dedRow(flx, 2, "1", "1", "5.00");
    EXPECT_THROW(g24::SaveDeducteeDetails(db, kStatement, flx), tds::db::DbError);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT TDSITax FROM [24_DEDUCTEE_TRANS] WHERE SRNO = 50")).toInt(), 10);
    EXPECT_EQ(statementRows(), 0);
    EXPECT_EQ(flx.TextMatrix(2, Ded::InternalSrNo), QString());
    EXPECT_EQ(g24::DeleteDeductee(db, kStatement, QStringLiteral("50")), 0);

    FlexGrid flx1;
    g24::SetChlCols(flx1);
    flx1.setTextMatrix(1, Chl::SrNo, QStringLiteral("1"));
    flx1.setTextMatrix(1, Chl::InternalSrNo, QStringLiteral("200"));
    EXPECT_THROW(g24::SaveChallanDetails(db, kStatement, flx1), tds::db::DbError);
    EXPECT_EQ(g24::DeleteChallan(db, kStatement, QStringLiteral("200")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT FQUARTER FROM CHALLAN_TRANS WHERE SRNO = 200")), 3);
}

TEST_F(GridsTest, LoadShowsTheStatementsRowsCompletedFromTheMasterAndChallans) {
    employee(1, QStringLiteral("Asha"), QStringLiteral("ws"), QStringLiteral("AAAPA1111A"));
    employee(2, QStringLiteral("Ravi"), QStringLiteral("w"), QStringLiteral("BBBPB2222B"));
    employee(3, QStringLiteral("Mira"), QStringLiteral("ABV80"), QStringLiteral("CCCPC3333C"));
    db.execute(QStringLiteral("UPDATE DEDUCTEE_MASTER SET DeRefNo = 'REF1' WHERE DECODE = 1"));
    challan(100, 1, QStringLiteral("92A"));
    const auto insert = [&](int srno, Value deCode, Value serial, Value dd, int rowNo, Value pan, Value sec,
                            Value tds) {
        db.execute(QStringLiteral("INSERT INTO [24_DEDUCTEE_TRANS] (SRNO, DrCode, Prev_Year, FQUARTER, DeCode, "
                                  "ChSrNo, DDRecNo, RowNo, PAN, SecCode, TDSITax, DtPayCredit, DeRefNo) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '2024-07-31', 'OWN')"),
                   {Value(srno), Value(kStatement.drCode), Value(kStatement.prevYear), Value(kStatement.quarter),
                    deCode, serial, dd, Value(rowNo), pan, sec, tds});
    };
    insert(1, Value(2), Value(2), Value(1), 1, Value(QStringLiteral("XXXPX9999X")), Value(QStringLiteral("92B")),
           Value(12.5));
    insert(2, Value(1), Value(1), Value(2), 2, Value(QStringLiteral("SHORT")), Value(), Value());
    insert(3, Value(3), Value(0), Value(1), 3, Value(), Value(), Value());     // challan-less: not shown
    insert(4, Value(9), Value(1), Value(), 4, Value(QStringLiteral("ZZZPZ0000Z")), Value(), Value(0));   // no master

    FlexGrid flx;
    // The progress counts every stored row of the statement, the hidden
    // challan-less one too, and changes nothing of what is shown.
    std::vector<std::pair<int, int>> steps;
    g24::LoadDeducteeDetails(db, kStatement, flx, [&](int value, int maximum) { steps.emplace_back(value, maximum); });
    EXPECT_EQ(steps, (std::vector<std::pair<int, int>>{{1, 4}, {2, 4}, {3, 4}, {4, 4}}));
    const std::vector<QStringList> withProgress = everyCell(flx);
    g24::LoadDeducteeDetails(db, kStatement, flx);
    EXPECT_EQ(everyCell(flx), withProgress);
    EXPECT_EQ(flx.Rows(), 20);
    // Ordered by challan serial, then DD record number.
    EXPECT_EQ(column(flx, Ded::InternalSrNo, 4), (QStringList{"4", "2", "1", ""}));
    EXPECT_EQ(column(flx, Ded::Name, 3), (QStringList{"", "Asha", "Ravi"}));
    EXPECT_EQ(column(flx, Ded::Category, 3), (QStringList{"", "Senior Citizen", "Woman"}));
    EXPECT_EQ(column(flx, Ded::PAN, 3), (QStringList{"ZZZPZ0000Z", "AAAPA1111A", "XXXPX9999X"}));
    EXPECT_EQ(column(flx, Ded::PanRefNo, 3), (QStringList{"OWN", "REF1", ""}));
    EXPECT_EQ(column(flx, Ded::SecCode, 3), (QStringList{"92A", "92A", "92B"}));
    EXPECT_EQ(column(flx, Ded::TDS, 3), (QStringList{"0.00", "", "12.50"}));
    EXPECT_EQ(column(flx, Ded::DDRecNo, 3), (QStringList{"0", "2", "1"}));
    EXPECT_EQ(flx.TextMatrix(1, Ded::DtPayCredit), QStringLiteral("31/07/2024"));

    // A long statement keeps one empty row below its last row.
    for (int i = 0; i < 25; ++i) stored(10 + i, 1, 1, 10 + i);
    g24::LoadDeducteeDetails(db, kStatement, flx);
    EXPECT_EQ(flx.Rows(), 1 + 28 + 1);
    EXPECT_TRUE(flx.TextMatrix(29, Ded::ChSrNo).isEmpty());
}

TEST_F(GridsTest, ChallansComeBackAsSavedAndOnlyThoseOfTheStatementsForm) {
    FlexGrid flx1;
    g24::SetChlCols(flx1);
    const auto set = [&](int r, int c, const char* t) { flx1.setTextMatrix(r, c, QString::fromUtf8(t)); };
    set(1, Chl::SrNo, "2");
    set(1, Chl::SecCode, "92B");
    set(1, Chl::TDS, "1000.00");
    set(1, Chl::Interest, "12.50");
    set(1, Chl::DtDeposit, "07/08/2024");
    set(1, Chl::BSRCode, " 0510308 ");
    set(1, Chl::MinorHead, "TDS/TCS Payable by Taxpayer");
    set(1, Chl::MinorHeadCode, "200");
    set(2, Chl::TDS, "500.00");   // no serial: not saved
    set(3, Chl::SrNo, "1");
    set(3, Chl::MinorHead, "TDS/TCS Payable by Taxpayer");   // the code decides
    set(3, Chl::MinorHeadCode, "400");
    g24::SaveChallanDetails(db, kStatement, flx1);
    challan(50, 3, QStringLiteral("92B"), {kStatement.drCode, kStatement.prevYear, kStatement.quarter, "26"});

    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CHALLAN_TRANS WHERE FMNO = '24'")), 2);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT DTTRANS FROM CHALLAN_TRANS WHERE CHSRNO = 2")).toText(),
              QStringLiteral("2024-08-07"));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT BBC FROM CHALLAN_TRANS WHERE CHSRNO = 2")).toText(),
              QStringLiteral("0510308"));

    g24::LoadChallanDetails(db, kStatement, flx1);
    EXPECT_EQ(column(flx1, Chl::SrNo, 3), (QStringList{"1", "2", ""}));
    EXPECT_EQ(column(flx1, Chl::MinorHead, 2), (QStringList{"TDS/TCS Regular Assessment", "TDS/TCS Payable by Taxpayer"}));
    EXPECT_EQ(column(flx1, Chl::MinorHeadCode, 2), (QStringList{"400", "200"}));
    EXPECT_EQ(flx1.TextMatrix(2, Chl::TDS), QStringLiteral("1000.00"));
    EXPECT_EQ(flx1.TextMatrix(2, Chl::Interest), QStringLiteral("12.50"));
    EXPECT_EQ(flx1.TextMatrix(2, Chl::Surcharge), QStringLiteral("0.00"));
    EXPECT_EQ(flx1.TextMatrix(2, Chl::DtDeposit), QStringLiteral("07/08/2024"));
    EXPECT_EQ(flx1.TextMatrix(2, Chl::InternalSrNo), QStringLiteral("1"));
    // The computed columns are tinted on the data rows only.
    EXPECT_EQ(flx1.CellBackColor(1, Chl::TotDeposit), QColor(201, 201, 228));
    EXPECT_EQ(flx1.CellBackColor(flx1.Rows() - 1, Chl::MinorHeadCode), QColor(201, 201, 228));
    EXPECT_NE(flx1.CellBackColor(0, Chl::TotDeposit), QColor(201, 201, 228));
    EXPECT_NE(flx1.CellBackColor(1, Chl::TDS), QColor(201, 201, 228));
}

TEST_F(GridsTest, PerquisiteGridShowsTheStatementsStoredRows) {
    const auto perq = [&](int srno, int quarter, const char* value) {
        db.execute(QStringLiteral("INSERT INTO [24_PERQ_TRANS] (SrNo, DeCode, Prev_Year, EmpSrNo, ValFurn, TotCol, "
                                  "DrCode, FQuarter, ChSrNo) VALUES (?, 4, ?, 'E4', ?, ?, ?, ?, 1)"),
                   {Value(srno), Value(kStatement.prevYear), Value(QString::fromUtf8(value)),
                    Value(QString::fromUtf8(value)), Value(kStatement.drCode), Value(quarter)});
    };
    perq(1, kStatement.quarter, "1500");
    perq(2, 4, "900");
    FlexGrid flx2;
    g24::LoadPerqDetails(db, kStatement, flx2);
    EXPECT_EQ(flx2.Cols(), tds::salary::grid24::Perq::Count);
    EXPECT_EQ(flx2.TextMatrix(0, 2), QStringLiteral("ValFurn"));
    EXPECT_EQ(flx2.TextMatrix(1, 2), QStringLiteral("1500"));
    EXPECT_EQ(flx2.TextMatrix(1, tds::salary::grid24::Perq::SrNo), QStringLiteral("1"));
    EXPECT_TRUE(flx2.TextMatrix(2, 2).isEmpty());
    EXPECT_TRUE(flx2.ColHidden(tds::salary::grid24::Perq::DeCode));
}
