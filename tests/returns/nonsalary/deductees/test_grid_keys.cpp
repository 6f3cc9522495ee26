// The deductee grid driven through its widgets: typing and look-ups, the
// cell editor with its tax recomputation and date checks, the keys of the
// grid (cell and row buffers, row insert and delete, Delete), the Round
// command and the Save and New Deductee buttons.
#include "deductee_grid_fixture.h"
#include "support/typing.h"
#include "support/window_keys.h"

using namespace deductee_grid_test;

namespace {

class DeducteeGridKeys : public DeducteeDb {
protected:
    void SetUp() override {
        DeducteeDb::SetUp();
        addDeductee(101, QStringLiteral("Arun Traders"), QStringLiteral("AAAPA1234A"), QStringLiteral("9"));
        addDeductee(102, QStringLiteral("Bharat Steel Ltd"), QStringLiteral("AAACB1234B"), QStringLiteral("0"));
        addRates(14, 2, 10, 4, 10, 0, 4);   // 194C
        addRates(8, 10, 0, 4, 10, 0, 4);    // 194A
        db().execute(QStringLiteral(
            "INSERT INTO CHALLAN_TRANS (SRNO, DRCODE, PREV_YEAR, FMNo, QUARTER, FQUARTER, CHSRNO, SecCode, CollCode, "
            "BBC, DtTrans, ChNo, AmtDed, SurChg, Cess, Interest, Others, Fee, BookEntry) VALUES (7, 1, '2024', '26', "
            "'Y', 1, 1, '194C', '94C', '0510001', '2024-07-07', '00011', 1000, NULL, 40, NULL, 5, 0, 'N')"));
        host = std::make_unique<TestHost>();
        dg = std::make_unique<DeducteeGrid>(*host);
        dg->attach();
        dg->SetGrdCols();
        host->window_.show();
        QApplication::setActiveWindow(&host->window_);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&host->window_));
        grid().setFocus();
    }
    void TearDown() override {
        dg.reset();
        host.reset();
        DeducteeDb::TearDown();
    }

    FlexGrid& grid() { return *host->flx; }
    QLineEdit* editorBox() { return host->TxtGrd->lineEdit(); }

    void key(int row, int col, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        grid().setFocus();
        grid().select(row, col);
        QTest::keyClick(&grid(), k, m);
    }
    // The first character opens the editor, the rest is typed into it.
    void type(int row, int col, const QString& text, bool enter = true) {
        grid().setFocus();
        grid().select(row, col);
        QTest::keyClicks(&grid(), text.left(1));
        ASSERT_TRUE(host->TxtGrd->isOpen()) << "no editor on column " << col;
        QTest::keyClicks(editorBox(), text.mid(1));
        if (enter) QTest::keyClick(editorBox(), Qt::Key_Return);
    }
    void stored(int row, const char* serial, const char* dd, const char* srno) {
        setRow(grid(), row, {{ColChallanSrNo, serial}, {ColDDRecNo, dd}, {ColInternalSrNo, srno},
                             {ColDeducteeName, "Arun Traders"}, {ColDeCode, "101"}});
    }

    std::unique_ptr<TestHost> host;
    std::unique_ptr<DeducteeGrid> dg;
    QueuedPickLists lists;
};

} // namespace

TEST_F(DeducteeGridKeys, ACellIsCopiedAndPastedThroughTheSharedBuffer) {
    grid().setTextMatrix(1, ColPan, QStringLiteral("AAAPA1234A"));
    key(1, ColPan, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(host->clipboard, QStringLiteral("AAAPA1234A"));
    key(2, ColAmountPaid, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(grid().TextMatrix(2, ColAmountPaid), QStringLiteral("AAAPA1234A"));
    // Both keys are taken: neither opens the editor nor reaches the grid.
    EXPECT_FALSE(host->TxtGrd->isOpen());
    // The buffer is the window's: the challan grid's copy pastes here.
    host->clipboard = QStringLiteral("from the challans");
    key(3, ColRemark, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(grid().TextMatrix(3, ColRemark), QStringLiteral("from the challans"));
}

TEST_F(DeducteeGridKeys, ShiftDeleteDeletesTheStoredRowAndRenumbersItsChallan) {
    for (int r = 1; r <= 3; ++r)
        setRow(grid(), r, {{ColChallanSrNo, "5"}, {ColDeducteeName, "Arun Traders"}, {ColDeCode, "101"},
                           {ColTds, "10.00"}});
    SaveDeducteeDetails(grid(), db(), host->st);
    const QString second = grid().TextMatrix(2, ColInternalSrNo);
    ASSERT_FALSE(second.isEmpty());

    no();
    key(2, ColDeducteeName, Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Deductee_Trans")), 3);
    EXPECT_EQ(grid().TextMatrix(2, ColInternalSrNo), second);

    yes();
    const int rows = grid().Rows();
    host->totalsRuns = 0;
    key(2, ColDeducteeName, Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Deductee_Trans WHERE SRNO = ?"), {second}), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Deductee_Trans")), 2);
    EXPECT_EQ(grid().Rows(), rows - 1);
    EXPECT_EQ(grid().TextMatrix(2, ColDDRecNo), QStringLiteral("2"));   // was 3
    EXPECT_GT(host->totalsRuns, 0);
    EXPECT_EQ(host->totals.totTDS, QStringLiteral("Total TDS : 20.00 ( -20.00 )"));

    // On the last row an empty row comes first: the grid keeps its size.
    yes();
    const int last = grid().Rows() - 1;
    key(last, ColDeducteeName, Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_EQ(grid().Rows(), last + 1);
}

TEST_F(DeducteeGridKeys, AFailedRowDeleteIsToldAndKeepsTheRow) {
    setRow(grid(), 1, {{ColChallanSrNo, "5"}, {ColDeducteeName, "Arun Traders"}, {ColDeCode, "101"}});
    SaveDeducteeDetails(grid(), db(), host->st);
    db().execute(QStringLiteral("CREATE TRIGGER keep BEFORE DELETE ON Deductee_Trans BEGIN SELECT RAISE(ABORT, 'kept'); END"));
    yes();
    ok();   // the failure, told
    key(1, ColDeducteeName, Qt::Key_Delete, Qt::ShiftModifier);
    ASSERT_EQ(DialogScript::messages().size(), 2);
    EXPECT_TRUE(DialogScript::messages().back().contains(QStringLiteral("kept")));
    EXPECT_EQ(grid().TextMatrix(1, ColDeducteeName), QStringLiteral("Arun Traders"));
    EXPECT_FALSE(db().inTransaction());

    // Delete Rows of the menu tells it too and stops there.
    ok();
    EXPECT_FALSE(dg->DeleteRow(1));
    EXPECT_EQ(grid().TextMatrix(1, ColDeducteeName), QStringLiteral("Arun Traders"));
    db().execute(QStringLiteral("DROP TRIGGER keep"));
    EXPECT_TRUE(dg->DeleteRow(1));
    EXPECT_EQ(grid().TextMatrix(1, ColDeducteeName), QString());
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Deductee_Trans")), 0);
}

TEST_F(DeducteeGridKeys, RowBuffersInsertAndDelete) {
    host->st.formTag = QStringLiteral("27");   // the remittance and country columns show
    dg->SetGrdCols();
    // F4 before any F3 empties the carried columns (over a row that holds
    // entries once the user answers Yes).
    setRow(grid(), 1, {{ColDeducteeName, "Kept?"}, {ColTdsCode, "94C"}});
    DialogScript::answerMessage(MsgResult::Yes);
    key(1, ColAmountPaid, Qt::Key_F4);
    EXPECT_EQ(grid().TextMatrix(1, ColDeducteeName), QString());
    EXPECT_EQ(grid().TextMatrix(1, ColTdsCode), QString());

    setRow(grid(), 2, {{ColChallanSrNo, "1"}, {ColDeducteeName, "Arun Traders"}, {ColDeCode, "101"}, {ColTdsCode, "94C"},
                       {ColAmountPaid, "100.00"}, {ColInternalSrNo, "9"}, {ColDDRecNo, "4"}, {ColCountryCode, "11"}});
    setRow(grid(), 3, {{ColTdsCode, "OWN"}, {ColTotalValuePurchases, "5.00"}, {ColInternalSrNo, "12"}, {ColDDRecNo, "7"}});
    key(2, ColPan, Qt::Key_F3);
    DialogScript::answerMessage(MsgResult::Yes);
    key(3, ColPan, Qt::Key_F4);
    EXPECT_EQ(grid().TextMatrix(3, ColDeducteeName), QStringLiteral("Arun Traders"));
    EXPECT_EQ(grid().TextMatrix(3, ColDeCode), QStringLiteral("101"));
    EXPECT_EQ(grid().TextMatrix(3, ColCountryCode), QStringLiteral("11"));
    EXPECT_EQ(grid().TextMatrix(3, ColTdsCode), QStringLiteral("94C"));   // with its section
    EXPECT_EQ(grid().TextMatrix(3, ColTotalValuePurchases), QStringLiteral("5.00"));
    EXPECT_EQ(grid().TextMatrix(3, ColInternalSrNo), QStringLiteral("12"));
    EXPECT_EQ(grid().TextMatrix(3, ColDDRecNo), QStringLiteral("7"));

    const int rows = grid().Rows();
    key(3, ColPan, Qt::Key_F5);
    EXPECT_EQ(grid().Rows(), rows + 1);
    EXPECT_EQ(grid().TextMatrix(3, ColDeducteeName), QString());
    EXPECT_EQ(grid().TextMatrix(4, ColInternalSrNo), QStringLiteral("12"));
    EXPECT_EQ(grid().CellBackColor(3, ColPan), QColor(224, 224, 224));

    // Delete empties the cell and recomputes the row's total tax deducted,
    // the sum of its parts to the paisa.
    setRow(grid(), 5, {{ColTds, "3.50"}, {ColRemittanceName, "Dividend"}, {ColRemittanceCode, "16"}, {ColPan, "X"}});
    setRow(grid(), 6, {{ColTds, "2.50"}, {ColCountryName, "Argentina"}, {ColCountryCode, "11"}});
    key(5, ColRemittanceName, Qt::Key_Delete);
    key(6, ColCountryName, Qt::Key_Delete);
    EXPECT_EQ(grid().TextMatrix(5, ColRemittanceCode), QString());
    EXPECT_EQ(grid().TextMatrix(5, ColTotalTaxDeducted), QStringLiteral("3.50"));
    EXPECT_EQ(grid().TextMatrix(6, ColCountryCode), QString());
    EXPECT_EQ(grid().TextMatrix(6, ColTotalTaxDeducted), QStringLiteral("2.50"));
    EXPECT_EQ(grid().TextMatrix(5, ColPan), QStringLiteral("X"));
}

TEST_F(DeducteeGridKeys, RoundChangesOnlyTheAmountsAndRecomputesTheTotals) {
    host->Flx1->setTextMatrix(1, 0, QStringLiteral("1"));
    setRow(grid(), 1, {{ColChallanSrNo, "1"}, {ColAmountPaid, "1234.50"}, {ColPaymentDate, "15/06/2024"},
                       {ColRate, "10.5"}, {ColTds, "1235.50"}, {ColSurcharge, "abc"}, {ColCess, ""}});
    setRow(grid(), 2, {{ColChallanSrNo, "1"}, {ColAmountPaid, "99.4"}, {ColBookEntry, "Y"}, {ColTds, "0.5"}});
    grid().select(1, ColAmountPaid, 2, ColCess);
    host->totalsRuns = 0;
    dg->mnufuncRound_Click();
    // Whole numbers, written without decimals.
    EXPECT_EQ(grid().TextMatrix(1, ColAmountPaid), QStringLiteral("1234"));
    EXPECT_EQ(grid().TextMatrix(1, ColTds), QStringLiteral("1236"));
    EXPECT_EQ(grid().TextMatrix(2, ColAmountPaid), QStringLiteral("99"));
    EXPECT_EQ(grid().TextMatrix(2, ColTds), QStringLiteral("0"));
    EXPECT_EQ(grid().TextMatrix(1, ColPaymentDate), QStringLiteral("15/06/2024"));
    EXPECT_EQ(grid().TextMatrix(1, ColRate), QStringLiteral("10.5"));
    EXPECT_EQ(grid().TextMatrix(1, ColSurcharge), QStringLiteral("abc"));
    EXPECT_EQ(grid().TextMatrix(1, ColCess), QString());
    EXPECT_EQ(grid().TextMatrix(2, ColBookEntry), QStringLiteral("Y"));
    EXPECT_EQ(host->totalsRuns, 1);
    EXPECT_EQ(host->totals.dedAmtPaid, QStringLiteral("Total Amount Paid / Credited : 1333.00"));
    EXPECT_EQ(host->Flx1->TextMatrix(1, ChallanGridColumns{}.annexTds), QStringLiteral("1236.00"));
}

TEST_F(DeducteeGridKeys, TypingPicksTheChallanAndTheDeducteeAndTheEditorComputesTheTax) {
    lists.challans << QStringLiteral("7");
    key(1, ColChallanSrNo, Qt::Key_X);
    EXPECT_EQ(grid().TextMatrix(1, ColChallanSrNo), QStringLiteral("1"));
    EXPECT_EQ(grid().TextMatrix(1, ColBankBranchCode), QStringLiteral("0510001"));
    EXPECT_EQ(grid().TextMatrix(1, ColChallanDepositDate), QStringLiteral("07/07/2024"));
    EXPECT_EQ(grid().TextMatrix(1, ColTaxDepositedDate), QStringLiteral("07/07/2024"));
    EXPECT_EQ(grid().TextMatrix(1, ColSectionCode), QStringLiteral("194C"));
    EXPECT_EQ(grid().TextMatrix(1, ColSecId), QString::number(secIdOf(QStringLiteral("194C"))));
    EXPECT_EQ(grid().TextMatrix(1, ColChallanTds), QStringLiteral("0.00"));   // a NULL surcharge
    EXPECT_EQ(grid().TextMatrix(1, ColChallanInterest), QString());
    EXPECT_EQ(grid().TextMatrix(1, ColChallanOthers), QStringLiteral("5.00"));
    EXPECT_EQ(grid().TextMatrix(1, ColChallanTotal), QStringLiteral("5.00"));
    EXPECT_EQ(grid().TextMatrix(1, ColBookEntry), QStringLiteral("N"));
    EXPECT_EQ(grid().TextMatrix(1, ColRate), QStringLiteral("10.00"));       // others' rate of 194C

    lists.deductees << QStringLiteral("102");
    key(1, ColDeducteeName, Qt::Key_B);
    EXPECT_EQ(grid().TextMatrix(1, ColDeducteeName), QStringLiteral("Bharat Steel Ltd"));
    EXPECT_EQ(grid().TextMatrix(1, ColDeCode), QStringLiteral("102"));
    EXPECT_EQ(grid().TextMatrix(1, ColPan), QStringLiteral("AAACB1234B"));
    EXPECT_EQ(grid().TextMatrix(1, ColDeducteeCode), QStringLiteral("01"));
    EXPECT_EQ(grid().TextMatrix(1, ColRate), QStringLiteral("10.00"));       // a rate present stays

    // The last rate look-up is of another row, a section without surcharge.
    setRow(grid(), 2, {{ColChallanSrNo, "1"}, {ColSecId, "8"}, {ColDeducteeCode, "02"}});
    key(2, ColRate, Qt::Key_F1, Qt::ControlModifier);
    EXPECT_EQ(dg->LastRatePercents, (TaxPercents{0, 4}));

    // The amount of row 1 is taxed with its own (company) surcharge.
    type(1, ColAmountPaid, QStringLiteral("12500"));
    EXPECT_FALSE(host->TxtGrd->isOpen());
    EXPECT_EQ(grid().TextMatrix(1, ColAmountPaid), QStringLiteral("12500.00"));
    EXPECT_EQ(grid().TextMatrix(1, ColTds), QStringLiteral("1250.00"));
    EXPECT_EQ(grid().TextMatrix(1, ColSurcharge), QStringLiteral("125.00"));
    EXPECT_EQ(grid().TextMatrix(1, ColCess), QStringLiteral("55.00"));
    EXPECT_EQ(grid().TextMatrix(1, ColTotalTaxDeducted), QStringLiteral("1430.00"));
    EXPECT_EQ(grid().TextMatrix(1, ColTotalTaxDeposited), QStringLiteral("1430.00"));
    EXPECT_EQ(grid().Col(), int(ColPaymentDate));
    EXPECT_EQ(host->Flx1->TextMatrix(1, ChallanGridColumns{}.annexTotal), QString());   // no challan row 1 serial
    // A rate typed as 2 stays 2.
    type(1, ColRate, QStringLiteral("2"));
    EXPECT_EQ(grid().TextMatrix(1, ColRate), QStringLiteral("2"));
    EXPECT_EQ(grid().TextMatrix(1, ColTds), QStringLiteral("250.00"));
    // Letters never reach an amount.
    type(1, ColTds, QStringLiteral("1x0"));
    EXPECT_EQ(grid().TextMatrix(1, ColTds), QStringLiteral("10.00"));
}

TEST_F(DeducteeGridKeys, GuardsOfTheTypedColumns) {
    lists.challans << QStringLiteral("7");
    host->totalsRuns = 0;
    // Row 3 below a row without challan: no list, no totals.
    key(3, ColChallanSrNo, Qt::Key_X);
    EXPECT_EQ(lists.challans.size(), 1);
    EXPECT_EQ(host->totalsRuns, 1);   // the key-down's, not the typing's
    // An editor column of a row without challan opens nothing.
    key(2, ColAmountPaid, Qt::Key_5);
    EXPECT_FALSE(host->TxtGrd->isOpen());
    // A filled-in column takes nothing but refreshes the totals.
    host->totalsRuns = 0;
    key(1, ColPan, Qt::Key_A);
    EXPECT_EQ(grid().TextMatrix(1, ColPan), QString());
    EXPECT_EQ(host->totalsRuns, 2);
    // A cancelled reason list keeps the remark and still refreshes.
    grid().setTextMatrix(1, ColRemark, QStringLiteral("A"));
    key(1, ColRemark, Qt::Key_R);
    EXPECT_EQ(grid().TextMatrix(1, ColRemark), QStringLiteral("A"));
    lists.reasons << QStringLiteral("B");
    key(1, ColRemark, Qt::Key_R);
    EXPECT_EQ(grid().TextMatrix(1, ColRemark), QStringLiteral("B"));
}

TEST_F(DeducteeGridKeys, DatesAreCheckedBeforeTheyAreStored) {
    grid().setTextMatrix(1, ColChallanSrNo, QStringLiteral("1"));
    grid().setTextMatrix(2, ColChallanSrNo, QStringLiteral("1"));
    struct Case {
        int col;
        const char* text;
        const char* message;
    } cases[] = {
        {ColPaymentDate, "1/6/2024", "Enter Date in dd/mm/yyyy format"},
        {ColPaymentDate, "31/02/2024", "Invalid Date "},
        {ColTaxDepositedDate, "31/02/2024", "Invalid Date"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        type(2, c.col, QStringLiteral("1"), false);
        host->TxtGrd->setText(c.text);
        ok();
        QTest::keyClick(editorBox(), Qt::Key_Return);
        ASSERT_FALSE(DialogScript::messages().isEmpty());
        EXPECT_EQ(DialogScript::messages().back(), c.message);
        EXPECT_TRUE(host->TxtGrd->isOpen());
        EXPECT_EQ(grid().Row(), 2);
        EXPECT_EQ(grid().Col(), c.col);
        QTest::keyClick(editorBox(), Qt::Key_Escape);
        EXPECT_FALSE(host->TxtGrd->isOpen());
        EXPECT_EQ(grid().TextMatrix(2, c.col), QString());
    }
    // A space opens a blank date with the date above; Enter stores it into
    // both dates of the row and moves on.
    grid().setTextMatrix(1, ColPaymentDate, QStringLiteral("15/06/2024"));
    key(2, ColPaymentDate, Qt::Key_Space);
    EXPECT_EQ(host->TxtGrd->text(), QStringLiteral("15/06/2024"));
    QTest::keyClick(editorBox(), Qt::Key_Return);
    EXPECT_EQ(grid().TextMatrix(2, ColPaymentDate), QStringLiteral("15/06/2024"));
    EXPECT_EQ(grid().TextMatrix(2, ColDeductionDate), QStringLiteral("15/06/2024"));
    EXPECT_EQ(grid().Col(), int(ColBookEntry));
}

// A date refused (answered) and typed again at once, without Home or
// Backspace, replaces the refused one: Tab stores it and moves on.
TEST_F(DeducteeGridKeys, ADateTypedAfterItsRefusalReplacesTheRefusedOne) {
    grid().setTextMatrix(1, ColChallanSrNo, QStringLiteral("1"));
    tds::test::clickCell(grid(), 1, ColPaymentDate);
    tds::test::typeOnWindow(&grid(), QStringLiteral("31/04/2025"));
    ASSERT_TRUE(host->TxtGrd->isOpen());
    DialogScript::answerMessage(MsgResult::OK);
    tds::test::pressOnWindow(&grid(), Qt::Key_Tab);
    ASSERT_EQ(DialogScript::messages().size(), 1);
    ASSERT_TRUE(host->TxtGrd->isOpen());
    tds::test::typeOnWindow(&grid(), QStringLiteral("10/04/2025"));
    tds::test::pressOnWindow(&grid(), Qt::Key_Tab);
    EXPECT_EQ(DialogScript::messages().size(), 1);
    EXPECT_FALSE(host->TxtGrd->isOpen());
    EXPECT_EQ(grid().TextMatrix(1, ColPaymentDate), QStringLiteral("10/04/2025"));
    EXPECT_EQ(grid().Col(), int(ColBookEntry));
}

TEST_F(DeducteeGridKeys, EnterFollowsThePathOfTheForm) {
    struct Case {
        const char* form;
        int fromRow, fromCol, toRow, toCol;
    } cases[] = {
        {"26", 3, ColChallanSrNo, 3, ColSectionCode},
        {"26", 3, ColCess, 3, ColTotalTaxDeposited},
        {"26", 3, ColCashOver3CrB, 3, ColDDRecNo},
        {"27", 3, ColCashOver3CrB, 3, ColOptOut115BAC},
        {"27", 3, ColCertNoIssuedByAO, 3, ColRateActOrDtaa},
        {"27E", 3, ColDeducteeCode, 3, ColTotalValuePurchases},
        {"27E", 3, ColRemark, 3, ColNonResident},
        {"26", 14, ColDDRecNo, 14, ColChallanSrNo},   // the last row: no row is added
        {"26", 3, ColDeducteeName, 3, ColDeducteeRefNo},   // a blank name goes on in the grid
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.form) + " from " + std::to_string(c.fromCol));
        host->st.formTag = QString::fromLatin1(c.form);
        dg->SetGrdCols();
        grid().select(c.fromRow, c.fromCol);
        int k = 13;
        dg->flx_KeyPress(k);
        EXPECT_EQ(k, 0);
        EXPECT_EQ(grid().Row(), c.toRow);
        EXPECT_EQ(grid().Col(), c.toCol);
        EXPECT_EQ(grid().Rows(), 15);
        QCoreApplication::sendPostedEvents(&grid());
    }
}

TEST_F(DeducteeGridKeys, SaveRefusesDuplicateRecordNumbersAndNewDeducteeOpensTheMaster) {
    stored(1, "1", "1", "");
    stored(2, "1", "2", "");
    stored(3, "1", "2", "");
    ok();
    dg->CmdSaveDed_Click();
    ASSERT_FALSE(DialogScript::messages().isEmpty());
    EXPECT_EQ(DialogScript::messages().back(),
              QStringLiteral("Duplicate DD Record Number Found.\nPlease enter another DD Record Number."));
    EXPECT_EQ(grid().Row(), 3);
    EXPECT_EQ(grid().Col(), int(ColDDRecNo));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Deductee_Trans")), 0);

    grid().setTextMatrix(3, ColDDRecNo, QString());
    dg->CmdSaveDed_Click();
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Deductee_Trans")), 3);
    EXPECT_EQ(grid().TextMatrix(3, ColDDRecNo), QStringLiteral("3"));

    grid().select(2, ColPan);
    dg->CmdNewD_Click();
    grid().select(5, ColPan);
    dg->CmdNewD_Click();
    EXPECT_EQ(lists.masterOpened, (QStringList{"1/101", "1/0"}));
}

// Every amount cell takes digits and one decimal point only: letters and a
// second point typed among the digits are refused, key by key.
TEST_F(DeducteeGridKeys, AmountCellsTakeDigitsAndOnePointOnly) {
    for (const char* form : {"26", "27", "27E"}) {
        host->st.formTag = QString::fromLatin1(form);
        dg->SetGrdCols();
        for (int col : {int(ColTotalValuePurchases), int(ColAmountPaid), int(ColTds), int(ColSurcharge), int(ColCess),
                        int(ColTotalTaxDeposited), int(ColCashOver1Cr), int(ColCashOver3CrB)}) {
            SCOPED_TRACE(std::string(form) + " column " + std::to_string(col));
            grid().setTextMatrix(1, ColChallanSrNo, QStringLiteral("1"));
            // A 26Q counts purchases on a purchase row (194Q) alone.
            grid().setTextMatrix(1, ColTdsCode, col == ColTotalValuePurchases ? QStringLiteral("94Q") : QString());
            // A surcharge or cess on a 26Q row is told as not applying.
            if (host->st.formTag == QLatin1String("26") && (col == ColSurcharge || col == ColCess))
                DialogScript::answerMessage(MsgResult::OK);
            // So is a deposit unlike the row's deduction.
            if (col == ColTotalTaxDeposited) DialogScript::answerMessage(MsgResult::OK);
            type(1, col, QStringLiteral("1SS2.3.4x"));
            EXPECT_EQ(grid().TextMatrix(1, col), QStringLiteral("12.34"));
        }
    }
}

// Enter alone walks a whole row through every column the form shows that
// takes typing or a list, the 27Q country of residence and every column
// after it included, then goes on to the next row's challan.
TEST_F(DeducteeGridKeys, EnterAloneWalksEveryEntryColumnOfTheRow) {
    const struct {
        const char* form;
        std::vector<int> walk;
    } forms[] = {
        {"26", {0, 4, 12, 15, 16, 18, 19, 20, 21, 22, 23, 24, 26, 27, 28, 29, 32, 33, 36, 42, 43, 44, 45, 46, 47, 49}},
        {"27", {0, 4, 12, 15, 16, 18, 19, 20, 21, 22, 23, 24, 26, 27, 28, 29, 32, 33, 36, 38, 39, 40, 41, 42, 43, 44,
                45, 46, 47, 48, 49}},
        {"27E", {0, 4, 12, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 26, 27, 28, 29, 32, 33, 34, 35, 36, 48, 49}},
    };
    for (const auto& f : forms) {
        SCOPED_TRACE(f.form);
        host->st.formTag = QString::fromLatin1(f.form);
        dg->SetGrdCols();
        setRow(grid(), 2, {{ColChallanSrNo, "1"}, {ColDeducteeName, "Arun Traders"}, {ColDeCode, "101"}});
        grid().setFocus();
        grid().select(2, ColChallanSrNo);
        std::vector<int> walked{grid().Col()};
        while (grid().Row() == 2 && walked.size() < 60) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCoreApplication::sendPostedEvents();
            if (grid().Row() == 2) walked.push_back(grid().Col());
        }
        EXPECT_EQ(walked, f.walk);
        EXPECT_EQ(grid().Row(), 3);
        EXPECT_EQ(grid().Col(), int(ColChallanSrNo));
        for (int col : f.walk) EXPECT_FALSE(grid().ColHidden(col)) << col;
    }
}

// Right walks the row past "Grossing Up" too, whatever the cell was given.
TEST_F(DeducteeGridKeys, RightGoesOnPastGrossingUp) {
    host->st.formTag = QStringLiteral("27");
    dg->SetGrdCols();
    setRow(grid(), 1, {{ColChallanSrNo, "1"}});
    tds::test::typeIntoDropDown(grid(), 1, ColGrossingUp, QStringLiteral("y"));
    EXPECT_EQ(grid().TextMatrix(1, ColGrossingUp), QStringLiteral("Y"));
    grid().setFocus();
    grid().select(1, ColGrossingUp);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Y);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    EXPECT_EQ(grid().Col(), int(ColRemark));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    EXPECT_EQ(grid().Col(), int(ColCertNoIssuedByAO));
}

// Ctrl+F1 on the rate loads it from the rate master; with no rate there for
// the row's section and year it says which rate is missing and where it is
// entered, and the row keeps what it holds.
TEST_F(DeducteeGridKeys, CtrlF1WithoutARateSaysWhichRateIsMissing) {
    setRow(grid(), 1, {{ColChallanSrNo, "1"}, {ColSectionCode, "194C"}, {ColSecId, QString::number(14)},
                       {ColDeducteeCode, "02"}, {ColAmountPaid, "1000.00"}});
    key(1, ColRate, Qt::Key_F1, Qt::ControlModifier);
    EXPECT_EQ(grid().TextMatrix(1, ColRate), QStringLiteral("10.00"));
    EXPECT_TRUE(DialogScript::messages().isEmpty());

    setRow(grid(), 2, {{ColChallanSrNo, "1"}, {ColSectionCode, "194J"}, {ColSecId, QString::number(secIdOf("194J"))},
                       {ColDeducteeCode, "02"}, {ColAmountPaid, "1000.00"}, {ColRate, "7.5"}});
    ok();
    key(2, ColRate, Qt::Key_F1, Qt::ControlModifier);
    ASSERT_EQ(DialogScript::messages().size(), 1);
    EXPECT_EQ(DialogScript::messages().back(),
              QStringLiteral("The rate master holds no rate of section 194J for the year 2023-24.\n"
                             "Enter it under Masters, TDS Rates, then press Ctrl+F1 again."));
    EXPECT_EQ(grid().TextMatrix(2, ColRate), QStringLiteral("7.5"));
}

namespace {
// A key as the window system sends it: to the window that has the keyboard.
void pressInWindow(QWidget& w, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
    QTest::keyClick(w.window()->windowHandle(), k, m);
    QCoreApplication::sendPostedEvents();
}
} // namespace

// Enter on an empty list cell of a row that has its challan opens the list,
// as a Space does, and the keyboard stays in the grid; the reason may stay
// blank, and a row without its challan takes no entry: Enter goes on past
// those to the next column of the Enter order, where the next keys are typed.
TEST_F(DeducteeGridKeys, EnterOnAnEmptyListCellOfARowWithItsChallanOpensTheList) {
    grid().setTextMatrix(1, ColChallanSrNo, QStringLiteral("1"));
    lists.deductees << QStringLiteral("102");
    grid().setFocus();
    grid().select(1, ColDeducteeName);
    pressInWindow(grid(), Qt::Key_Return);
    EXPECT_TRUE(lists.deductees.isEmpty());
    EXPECT_EQ(grid().TextMatrix(1, ColDeducteeName), QStringLiteral("Bharat Steel Ltd"));
    EXPECT_EQ(QApplication::focusWidget(), &grid());
    EXPECT_EQ(grid().Row(), 1);

    lists.sections << QString::number(secIdOf(QStringLiteral("194C")));
    grid().select(1, ColSectionCode);
    pressInWindow(grid(), Qt::Key_Return);
    EXPECT_TRUE(lists.sections.isEmpty());
    EXPECT_EQ(grid().TextMatrix(1, ColSectionCode), QStringLiteral("194C"));

    lists.reasons << QStringLiteral("B");
    grid().select(1, ColRemark);
    pressInWindow(grid(), Qt::Key_Return);
    EXPECT_EQ(lists.reasons.size(), 1);
    EXPECT_EQ(grid().TextMatrix(1, ColRemark), QString());
    EXPECT_NE(grid().Col(), int(ColRemark));
    lists.reasons.clear();

    lists.deductees << QStringLiteral("101");
    grid().select(2, ColDeducteeName);
    pressInWindow(grid(), Qt::Key_Return);
    EXPECT_EQ(lists.deductees.size(), 1);
    EXPECT_EQ(QApplication::focusWidget(), &grid());
    EXPECT_EQ(grid().Row(), 2);
    EXPECT_EQ(grid().Col(), int(ColDeducteeRefNo));
    pressInWindow(grid(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), &grid());
    EXPECT_EQ(grid().Col(), int(ColDeducteeCode));
    lists.deductees.clear();
}

// A list closed without a choice leaves its cell as it was: the next Enter
// goes on along the Enter order (a 27Q row reaches the columns after its
// nature of remittance) and never opens the list again; coming back to the
// cell offers it anew. The program's own list, closed by Esc on its window.
TEST_F(DeducteeGridKeys, EnterAfterAListClosedWithoutAChoiceGoesOn) {
    host->st.formTag = QStringLiteral("27");
    dg->SetGrdCols();
    deducteePickLists().showRemittances = lists.saved.showRemittances;
    grid().setTextMatrix(1, ColChallanSrNo, QStringLiteral("1"));
    int shown = 0;
    const auto closedByEsc = [&shown] {
        DialogScript::answerModal([&shown](QDialog& d) {
            ++shown;
            QTest::keyClick(d.windowHandle(), Qt::Key_Escape);
        });
    };
    grid().setFocus();
    grid().select(1, ColRemittanceName);
    closedByEsc();
    pressInWindow(grid(), Qt::Key_Return);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(grid().Col(), int(ColRemittanceName));
    EXPECT_EQ(grid().TextMatrix(1, ColRemittanceName), QString());
    pressInWindow(grid(), Qt::Key_Return);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(QApplication::focusWidget(), &grid());
    EXPECT_EQ(grid().Row(), 1);
    EXPECT_NE(grid().Col(), int(ColRemittanceName));
    // Back on the cell, Enter offers the list again; a Space closed without
    // a choice counts as the Enter did.
    grid().select(1, ColRemittanceName);
    closedByEsc();
    pressInWindow(grid(), Qt::Key_Return);
    EXPECT_EQ(shown, 2);
    grid().select(1, ColDeducteeName);
    grid().select(1, ColRemittanceName);
    closedByEsc();
    pressInWindow(grid(), Qt::Key_Space);
    EXPECT_EQ(shown, 3);
    pressInWindow(grid(), Qt::Key_Return);
    EXPECT_EQ(shown, 3);
    EXPECT_NE(grid().Col(), int(ColRemittanceName));
}

// Up and Down in an open cell editor store what it holds and move the
// cursor to the row above or below, the editor closed, as in a spreadsheet;
// the digit typed next opens that row's cell afresh.
TEST_F(DeducteeGridKeys, UpAndDownStoreTheCellAndMoveToTheNextRow) {
    const struct {
        Qt::Key key;
        int row, col;
        const char* typed;
        const char* stored;
        int toRow;
    } cases[] = {{Qt::Key_Down, 2, ColAmountPaid, "500", "500.00", 3},
                 {Qt::Key_Up, 2, ColAmountPaid, "700", "700.00", 1},
                 {Qt::Key_Down, 2, ColTds, "15", "15.00", 3},
                 {Qt::Key_Up, 3, ColCertNoIssuedByAO, "PNEM197001", "PNEM197001", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + (c.key == Qt::Key_Up ? " Up" : " Down"));
        for (int r : {1, 2, 3}) grid().setTextMatrix(r, ColChallanSrNo, QStringLiteral("1"));
        type(c.row, c.col, QString::fromLatin1(c.typed), false);
        pressInWindow(grid(), c.key);
        EXPECT_FALSE(host->TxtGrd->isOpen());
        EXPECT_EQ(grid().TextMatrix(c.row, c.col), QString::fromLatin1(c.stored));
        EXPECT_EQ(grid().Row(), c.toRow);
        EXPECT_EQ(grid().Col(), c.col);
        EXPECT_EQ(QApplication::focusWidget(), &grid());
    }
}

// F4 pastes the copied row at once over an empty or new row; over a row
// that holds entries it asks first, and No leaves the row as it was.
TEST_F(DeducteeGridKeys, PastingOverARowThatHoldsEntriesAsksFirst) {
    setRow(grid(), 1, {{ColChallanSrNo, "1"}, {ColDeducteeName, "Arun Traders"}, {ColDeCode, "101"},
                       {ColAmountPaid, "910000.00"}});
    setRow(grid(), 2, {{ColChallanSrNo, "1"}, {ColDeducteeName, "Bharat Steel Ltd"}, {ColDeCode, "102"},
                       {ColAmountPaid, "955000.00"}});
    key(1, ColAmountPaid, Qt::Key_F3);
    const struct {
        int row;
        std::optional<MsgResult> answer;   // none: no question
        const char* name;                  // after F4
    } cases[] = {{2, MsgResult::No, "Bharat Steel Ltd"}, {2, MsgResult::Yes, "Arun Traders"}, {3, std::nullopt, "Arun Traders"}};
    for (const auto& c : cases) {
        SCOPED_TRACE("row " + std::to_string(c.row));
        const qsizetype asked = DialogScript::messages().size();
        if (c.answer) DialogScript::answerMessage(*c.answer);
        const QString before = grid().TextMatrix(c.row, ColAmountPaid);
        grid().setFocus();
        grid().select(c.row, ColPan);
        pressInWindow(grid(), Qt::Key_F4);
        ASSERT_EQ(DialogScript::messages().size(), asked + (c.answer ? 1 : 0));
        if (c.answer)
            EXPECT_EQ(DialogScript::log().last().defaultButton, std::optional<MsgResult>(MsgResult::No));
        EXPECT_EQ(grid().TextMatrix(c.row, ColDeducteeName), QString::fromLatin1(c.name));
        EXPECT_EQ(grid().TextMatrix(c.row, ColAmountPaid),
                  c.answer == MsgResult::No ? before : QStringLiteral("910000.00"));
        EXPECT_EQ(DialogScript::pending(), 0);
    }
}

// A key a cell refuses (a letter in an amount) leaves the cell as it was:
// the filled number stays, and Enter stores it back unchanged.
TEST_F(DeducteeGridKeys, ARefusedKeyLeavesTheCellAsItWas) {
    for (int col : {int(ColAmountPaid), int(ColTds), int(ColCess)}) {
        SCOPED_TRACE(col);
        setRow(grid(), 1, {{ColChallanSrNo, "1"}, {col, "910000.00"}});
        grid().setFocus();
        grid().select(1, col);
        QTest::keyClick(grid().window()->windowHandle(), 'x');
        EXPECT_EQ(grid().TextMatrix(1, col), QStringLiteral("910000.00"));
        if (host->TxtGrd->isOpen()) {
            EXPECT_EQ(host->TxtGrd->text(), QStringLiteral("910000.00"));
            // A cess on a 26Q row is told as not applying, and kept.
            if (col == ColCess) DialogScript::answerMessage(MsgResult::OK);
            pressInWindow(grid(), Qt::Key_Return);
        }
        EXPECT_EQ(grid().TextMatrix(1, col), QStringLiteral("910000.00"));
    }
}

// F5 inserts a blank row between entries: the totals go on counting every
// row below it, however many blank rows stand between.
TEST_F(DeducteeGridKeys, TotalsCountEveryRowPastAnInsertedBlankRow) {
    const char* amounts[] = {"400000.00", "390000.00", "400000.00"};
    const char* taxes[] = {"4000.00", "13300.00", "27500.00"};
    for (int r = 1; r <= 3; ++r)
        setRow(grid(), r, {{ColChallanSrNo, "1"}, {ColDeducteeName, "Arun Traders"}, {ColDeCode, "101"},
                           {ColAmountPaid, amounts[r - 1]}, {ColTds, taxes[r - 1]},
                           {ColTotalTaxDeducted, taxes[r - 1]}});
    for (int at : {3, 2, 2}) {
        SCOPED_TRACE("F5 on row " + std::to_string(at));
        grid().setFocus();
        grid().select(at, ColPan);
        pressInWindow(grid(), Qt::Key_F5);
        EXPECT_EQ(host->totals.dedAmtPaid, QStringLiteral("Total Amount Paid / Credited : 1190000.00"));
        EXPECT_EQ(host->totals.dedTaxDed, QStringLiteral("Total Tax Deducted : 44800.00"));
    }
    EXPECT_EQ(grid().TextMatrix(6, ColAmountPaid), QStringLiteral("400000.00"));
}

// Tab in the cell editor is Enter: the cell is stored and the cursor goes
// on by the form's Enter order; Shift+Tab stores it and goes back to the
// column Enter comes from.
TEST_F(DeducteeGridKeys, TabAndShiftTabStoreTheCellAndMoveAlongTheEnterOrder) {
    const struct {
        int col;
        const char* typed;
        bool back;
        const char* stored;
        int to;
    } cases[] = {{ColAmountPaid, "500", false, "500.00", ColPaymentDate},
                 {ColTds, "15", false, "15.00", ColSurcharge},
                 {ColCess, "2", true, "2.00", ColSurcharge},
                 {ColAmountPaid, "700", true, "700.00", ColDeducteeCode},
                 {ColDeducteeCode, "2", false, "02", ColAmountPaid}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + (c.back ? " Shift+Tab" : " Tab"));
        setRow(grid(), 1, {{ColChallanSrNo, "1"}, {ColDeducteeName, "Arun Traders"}, {ColDeCode, "101"}});
        grid().setFocus();
        grid().select(1, c.col);
        tds::test::typeOnWindow(&grid(), QString::fromLatin1(c.typed));
        ASSERT_TRUE(host->TxtGrd->isOpen());
        // A cess on a 26Q row is told as not applying, and kept.
        if (c.col == ColCess) DialogScript::answerMessage(MsgResult::OK);
        if (c.back) pressInWindow(grid(), Qt::Key_Backtab, Qt::ShiftModifier);
        else pressInWindow(grid(), Qt::Key_Tab);
        EXPECT_FALSE(host->TxtGrd->isOpen());
        EXPECT_EQ(grid().TextMatrix(1, c.col), QString::fromLatin1(c.stored));
        EXPECT_EQ(grid().Row(), 1);
        EXPECT_EQ(grid().Col(), c.to);
        EXPECT_EQ(QApplication::focusWidget(), &grid());
    }
}

// Shift+Tab on a resting cell goes back the way Tab (Enter) came, from the
// challan serial on through the deductee's entries, never one shown column
// back.
TEST_F(DeducteeGridKeys, ShiftTabOnACellRetracesTheEnterOrder) {
    // The challan's section with it, as its pick brings (an empty one would
    // open its list on Tab).
    setRow(grid(), 1, {{ColChallanSrNo, "1"}, {ColSectionCode, "194C"}, {ColDeducteeName, "Arun Traders"}, {ColDeCode, "101"}});
    tds::test::shiftTabRetracesTab(grid(), 1, ColChallanSrNo, 8);
    EXPECT_FALSE(host->TxtGrd->isOpen());
}

// Shift+Tab from a cell the cursor was put on (no Tab came to it) goes back
// to the typed cell before, over the challan's cells the program fills.
TEST_F(DeducteeGridKeys, ShiftTabPassesOverTheChallansCellsTheProgramFills) {
    setRow(grid(), 1, {{ColChallanSrNo, "1"}, {ColSectionCode, "194C"}, {ColChallanTotal, "9000.00"},
                       {ColDeducteeName, "Arun Traders"}, {ColDeCode, "101"}});
    tds::test::clickCell(grid(), 1, ColDeducteeName);
    tds::test::pressOnWindow(&grid(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(grid().Row(), 1);
    EXPECT_EQ(grid().Col(), int(ColSectionCode));
    EXPECT_FALSE(host->TxtGrd->isOpen());
}

// Shift+Delete with the amount's editor open deletes the row, as from the
// resting cell, and drops the editor with it.
TEST_F(DeducteeGridKeys, ShiftDeleteWithTheEditorOpenDeletesTheRowAndItsEditor) {
    stored(1, "1", "1", "");
    setRow(grid(), 2, {{ColChallanSrNo, "1"}, {ColDeducteeName, "Bharat Steel Ltd"}, {ColDeCode, "102"}});
    tds::test::shiftDeleteWithTheEditorOpen(grid(), *host->TxtGrd, 1, ColAmountPaid, ColDeducteeName);
}

// F4 over a row that holds entries asks, in a real box. Once it is
// answered its window does not say it has the keyboard back until the
// window system tells it, which may come after the next keys. The amount
// typed then, after the paste or at 15 ms from the answer on, is stored
// however the cell is left (Up, Down, a click on another cell with either
// button or on another box), the totals follow it, and deleting the row
// leaves no editor.
TEST_F(DeducteeGridKeys, ACellTypedAfterTheQuestionOfF4IsStoredHoweverItIsLeft) {
    enum class Answer { ClickYes, KeyY, ClickYesTypeOn };
    enum class Leave { Up, Down, Click, RightClick, OtherBox };
    const struct {
        Answer answer;
        Leave leave;
    } cases[] = {{Answer::ClickYes, Leave::Up},    {Answer::KeyY, Leave::Up},
                 {Answer::ClickYesTypeOn, Leave::Up}, {Answer::ClickYes, Leave::Down},
                 {Answer::KeyY, Leave::Click},     {Answer::ClickYesTypeOn, Leave::RightClick},
                 {Answer::ClickYes, Leave::OtherBox}};
    QWindow* window = grid().window()->windowHandle();
    const QString amount = QStringLiteral("1234");
    for (const auto& c : cases) {
        SCOPED_TRACE("answer " + std::to_string(int(c.answer)) + ", leave " + std::to_string(int(c.leave)));
        for (int r : {1, 2, 3})
            setRow(grid(), r, {{ColChallanSrNo, "1"}, {ColDeducteeName, "Bharat Steel Ltd"}, {ColDeCode, "102"},
                               {ColAmountPaid, r == 3 ? "" : "75000.00"}});
        grid().setFocus();
        grid().select(1, ColAmountPaid);
        pressInWindow(grid(), Qt::Key_F3);
        grid().select(2, ColAmountPaid);
        // The question shown as to the user and answered as the user does.
        tds::test::answerShownBox([this] { pressInWindow(grid(), Qt::Key_F4); }, QStringLiteral("Yes"),
                                  c.answer == Answer::KeyY ? Qt::Key_Y : Qt::Key_unknown, window,
                                  c.answer == Answer::ClickYesTypeOn ? amount : QString());
        if (c.answer != Answer::ClickYesTypeOn) {
            ASSERT_EQ(grid().TextMatrix(2, ColAmountPaid), QStringLiteral("75000.00"));
            tds::test::typeOnWindow(&grid(), amount);
        }
        // Keys typed while the paste still ran are handed on one a turn of
        // the event loop: the editor is looked at once the window has
        // handled them all (a cell left while they wait: the test below).
        ASSERT_TRUE(tds::test::windowIdle());
        ASSERT_TRUE(host->TxtGrd->isOpen());
        ASSERT_EQ(host->TxtGrd->text(), amount);
        switch (c.leave) {
        case Leave::Up: pressInWindow(grid(), Qt::Key_Up); break;
        case Leave::Down: pressInWindow(grid(), Qt::Key_Down); break;
        case Leave::Click: tds::test::clickCell(grid(), 3, ColPan); break;
        case Leave::RightClick: {
            const QRect cell = grid().cellRect(3, ColPan);
            QTest::mouseClick(grid().viewport(), Qt::RightButton, {}, grid().viewport()->mapFrom(&grid(), cell.center()));
            break;
        }
        case Leave::OtherBox: tds::test::clickOnWindow(host->other); break;
        }
        EXPECT_FALSE(host->TxtGrd->isOpen());
        EXPECT_EQ(grid().TextMatrix(2, ColAmountPaid), QStringLiteral("1234.00"));
        EXPECT_EQ(host->totals.dedAmtPaid, QStringLiteral("Total Amount Paid / Credited : 76234.00"));

        yes();
        grid().setFocus();
        grid().select(2, ColPan);
        pressInWindow(grid(), Qt::Key_Delete, Qt::ShiftModifier);
        EXPECT_FALSE(host->TxtGrd->isOpen());
        EXPECT_EQ(host->totals.dedAmtPaid, QStringLiteral("Total Amount Paid / Credited : 75000.00"));
        EXPECT_EQ(DialogScript::pending(), 0);
    }
}
// The keys typed while the question of F4 is answered wait for the paste,
// and are handed on after it one a turn of the event loop. A cell left
// while some still wait (Up, a click on another cell with either button or
// on another box, each sent the moment the question is gone) is left after
// them, as they were typed: the cell holds the whole amount, the totals
// follow it.
TEST_F(DeducteeGridKeys, ACellLeftWhileTheKeysTypedAtTheQuestionOfF4WaitIsLeftAfterThem) {
    enum class Leave { Up, Click, RightClick, OtherBox };
    QWindow* window = grid().window()->windowHandle();
    const QString amount = QStringLiteral("123456789");
    for (Leave leave : {Leave::Up, Leave::Click, Leave::RightClick, Leave::OtherBox}) {
        SCOPED_TRACE("leave " + std::to_string(int(leave)));
        for (int r : {1, 2, 3})
            setRow(grid(), r, {{ColChallanSrNo, "1"}, {ColDeducteeName, "Bharat Steel Ltd"}, {ColDeCode, "102"},
                               {ColAmountPaid, r == 3 ? "" : "75000.00"}});
        grid().setFocus();
        grid().select(1, ColAmountPaid);
        pressInWindow(grid(), Qt::Key_F3);
        grid().select(2, ColAmountPaid);
        tds::test::answerShownBox([this] { pressInWindow(grid(), Qt::Key_F4); }, QStringLiteral("Yes"),
                                  Qt::Key_unknown, window, amount);
        ASSERT_TRUE(tds::ui::typedKeysWaiting()) << "every key typed was handled before the cell was left";
        // The clicks as the window system sends them, to the window, in
        // the order typed.
        const QPoint other = grid().viewport()->mapFrom(&grid(), grid().cellRect(3, ColPan).center());
        switch (leave) {
        case Leave::Up: pressInWindow(grid(), Qt::Key_Up); break;
        case Leave::Click: tds::test::clickOnWindow(grid().viewport(), other); break;
        case Leave::RightClick:
            QTest::mouseClick(window, Qt::RightButton, {}, grid().viewport()->mapTo(grid().window(), other));
            break;
        case Leave::OtherBox: tds::test::clickOnWindow(host->other); break;
        }
        ASSERT_TRUE(tds::test::windowIdle());
        EXPECT_FALSE(host->TxtGrd->isOpen());
        EXPECT_EQ(grid().TextMatrix(2, ColAmountPaid), QStringLiteral("123456789.00"));
        EXPECT_EQ(host->totals.dedAmtPaid, QStringLiteral("Total Amount Paid / Credited : 123531789.00"));
        EXPECT_EQ(grid().TextMatrix(3, ColAmountPaid), QString());

        yes();
        grid().setFocus();
        grid().select(2, ColPan);
        pressInWindow(grid(), Qt::Key_Delete, Qt::ShiftModifier);
        EXPECT_FALSE(host->TxtGrd->isOpen());
        EXPECT_EQ(DialogScript::pending(), 0);
    }
}

// A date the cell refuses is told in a real box; once it is answered the
// window is not yet the active one again, and the date typed over the
// refused one is stored however the cell is left (Up, a click on another
// cell or on another box), the editor closed.
TEST_F(DeducteeGridKeys, ADateTypedAgainAfterItsRefusalIsStoredHoweverTheCellIsLeft) {
    enum class Leave { Up, Cell, OtherBox };
    QWindow* window = grid().window()->windowHandle();
    for (Leave leave : {Leave::Up, Leave::Cell, Leave::OtherBox}) {
        SCOPED_TRACE("leave " + std::to_string(int(leave)));
        for (int r : {1, 2, 3}) grid().setTextMatrix(r, ColChallanSrNo, QStringLiteral("1"));
        grid().setTextMatrix(2, ColTaxDepositedDate, QString());
        grid().setFocus();
        grid().select(2, ColTaxDepositedDate);
        tds::test::typeOnWindow(&grid(), QStringLiteral("31022024"));
        tds::test::answerShownBox([window] { QTest::keyClick(window, Qt::Key_Return); }, QStringLiteral("OK"));
        ASSERT_TRUE(host->TxtGrd->isOpen());
        for (int i = 0; i < 10; ++i) QTest::keyClick(window, Qt::Key_Backspace);
        tds::test::typeOnWindow(&grid(), QStringLiteral("28022024"));
        ASSERT_EQ(host->TxtGrd->text(), QStringLiteral("28/02/2024"));
        switch (leave) {
        case Leave::Up: pressInWindow(grid(), Qt::Key_Up); break;
        case Leave::Cell:
            tds::test::clickOnWindow(grid().viewport(),
                                     grid().viewport()->mapFrom(&grid(), grid().cellRect(3, ColTaxDepositedDate).center()));
            break;
        case Leave::OtherBox: tds::test::clickOnWindow(host->other); break;
        }
        EXPECT_FALSE(host->TxtGrd->isOpen());
        EXPECT_EQ(grid().TextMatrix(2, ColTaxDepositedDate), QStringLiteral("28/02/2024"));
        EXPECT_EQ(DialogScript::pending(), 0);
    }
}

// F5 puts the cursor on the inserted row's first entry cell: what is typed
// at once fills the new row, never the filled row below it.
TEST_F(DeducteeGridKeys, WhatIsTypedAfterF5FillsTheInsertedRow) {
    for (int r = 1; r <= 2; ++r)
        setRow(grid(), r, {{ColChallanSrNo, "1"}, {ColDeducteeName, "Arun Traders"}, {ColDeCode, "101"},
                           {ColAmountPaid, "1000.00"}});
    grid().setFocus();
    grid().select(2, ColAmountPaid);
    pressInWindow(grid(), Qt::Key_F5);
    EXPECT_EQ(grid().Row(), 2);
    EXPECT_EQ(grid().Col(), ColChallanSrNo);
    EXPECT_EQ(grid().TextMatrix(2, ColDeducteeName), QString());
    EXPECT_EQ(grid().TextMatrix(3, ColAmountPaid), QStringLiteral("1000.00"));
    EXPECT_EQ(QApplication::focusWidget(), &grid());
}

// A row F4 pastes over keeps its own record number unless another row of
// the challan pasted holds it: the number is then emptied (the save gives
// the next free one) and the save is not refused for a column the user
// never typed.
TEST_F(DeducteeGridKeys, ARowPastedByF4HoldsNoRecordNumberAnotherRowHolds) {
    setRow(grid(), 1, {{ColChallanSrNo, "1"}, {ColDeducteeName, "Arun Traders"}, {ColDeCode, "101"},
                       {ColAmountPaid, "100.00"}, {ColInternalSrNo, "5"}, {ColDDRecNo, "1"}});
    setRow(grid(), 2, {{ColChallanSrNo, "2"}, {ColDeducteeName, "Arun Traders"}, {ColDeCode, "101"},
                       {ColAmountPaid, "200.00"}, {ColInternalSrNo, "6"}, {ColDDRecNo, "1"}});
    setRow(grid(), 3, {{ColChallanSrNo, "1"}, {ColInternalSrNo, "7"}, {ColDDRecNo, "2"}});
    key(1, ColPan, Qt::Key_F3);
    for (const auto& [row, kept] : {std::pair{3, "2"}, std::pair{2, ""}}) {
        SCOPED_TRACE("F4 on row " + std::to_string(row));
        DialogScript::answerMessage(MsgResult::Yes);
        key(row, ColPan, Qt::Key_F4);
        EXPECT_EQ(grid().TextMatrix(row, ColChallanSrNo), QStringLiteral("1"));
        EXPECT_EQ(grid().TextMatrix(row, ColDDRecNo), QString::fromLatin1(kept));
        EXPECT_TRUE(dg->CheckDupDDRecNo());
    }
}

namespace {
// The sums of the grid's columns over the rows that name a challan, worked
// here cell by cell.
struct ColumnSums {
    tds::Decimal amount, deducted, tds;
};
ColumnSums columnSums(const FlexGrid& g) {
    ColumnSums s;
    const auto add = [&g](tds::Decimal& sum, int r, int c) {
        if (const auto v = tds::Decimal::parse(g.TextMatrix(r, c).trimmed())) sum += *v;
    };
    for (int r = 1; r < g.Rows(); ++r) {
        if (g.TextMatrix(r, ColChallanSrNo).trimmed().isEmpty()) continue;
        add(s.amount, r, ColAmountPaid);
        add(s.deducted, r, ColTotalTaxDeducted);
        add(s.tds, r, ColTds);
    }
    return s;
}
} // namespace

// The totals under the grid are the sums of its columns after every kind of
// change of a row: an amount typed (and its tax worked again), a tax typed,
// a cell pasted with Ctrl+V, Delete, F5, F3 and F4, Shift+Delete, Ctrl+F1
// on the rate; in whatever order the changes come.
TEST_F(DeducteeGridKeys, TheTotalsAreTheColumnSumsAfterEveryChangeInAnyOrder) {
    struct Step {
        const char* name;
        std::function<void()> run;
    };
    const auto typeOnWindow = [this](int row, int col, const QString& text) {
        grid().setFocus();
        grid().select(row, col);
        for (const QChar ch : text) pressInWindow(grid(), Qt::Key(ch.toLatin1()));
        pressInWindow(grid(), Qt::Key_Return);
    };
    const auto keyOn = [this](int row, int col, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        grid().setFocus();
        grid().select(row, col);
        pressInWindow(grid(), k, m);
    };
    const std::vector<Step> steps = {
        {"an amount typed", [&] { typeOnWindow(1, ColAmountPaid, QStringLiteral("250000")); }},
        {"a tax typed", [&] { typeOnWindow(2, ColTds, QStringLiteral("777")); }},
        {"a tax pasted with Ctrl+V", [&] {
             keyOn(1, ColTds, Qt::Key_C, Qt::ControlModifier);
             keyOn(3, ColTds, Qt::Key_V, Qt::ControlModifier);
         }},
        {"a cess deleted", [&] { keyOn(3, ColCess, Qt::Key_Delete); }},
        {"a row inserted with F5", [&] { keyOn(2, ColPan, Qt::Key_F5); }},
        {"a row copied with F3 and pasted with F4", [&] {
             keyOn(1, ColPan, Qt::Key_F3);
             keyOn(grid().Rows() - 1, ColPan, Qt::Key_F4);
         }},
        {"a row deleted with Shift+Delete", [&] {
             yes();
             keyOn(2, ColDeducteeName, Qt::Key_Delete, Qt::ShiftModifier);
         }},
        {"the rate of the master with Ctrl+F1", [&] { keyOn(1, ColRate, Qt::Key_F1, Qt::ControlModifier); }},
    };
    const std::vector<std::vector<int>> orders = {{0, 1, 2, 3, 4, 5, 6, 7}, {7, 6, 5, 4, 3, 2, 1, 0}, {4, 2, 6, 0, 5, 1, 7, 3}};
    for (const auto& order : orders) {
        grid().setRows(1);
        grid().setRows(6);
        for (int r = 1; r <= 3; ++r)
            setRow(grid(), r, {{ColChallanSrNo, "1"}, {ColSectionCode, "194C"}, {ColTdsCode, "94C"}, {ColSecId, "14"},
                               {ColDeducteeName, "Arun Traders"}, {ColDeCode, "101"}, {ColPan, "AAAPA1234A"},
                               {ColDeducteeCode, "02"}, {ColAmountPaid, QStringLiteral("%1.00").arg(10000 * r)},
                               {ColRate, "1.00"}, {ColTds, QStringLiteral("%1.00").arg(100 * r)}, {ColSurcharge, "0.00"},
                               {ColCess, "4.00"}, {ColTotalTaxDeducted, QStringLiteral("%1.00").arg(100 * r + 4)},
                               {ColTotalTaxDeposited, QStringLiteral("%1.00").arg(100 * r + 4)}});
        dg->SetTotals_Deductee();
        for (const int i : order) {
            const Step& step = steps[size_t(i)];
            SCOPED_TRACE(step.name);
            step.run();
            QCoreApplication::processEvents();
            EXPECT_FALSE(host->TxtGrd->isOpen());
            const ColumnSums s = columnSums(grid());
            EXPECT_EQ(host->totals.dedAmtPaid, QStringLiteral("Total Amount Paid / Credited : ") + s.amount.toString(2));
            EXPECT_EQ(host->totals.dedTaxDed, QStringLiteral("Total Tax Deducted : ") + s.deducted.toString(2));
            EXPECT_EQ(host->totals.totTDS.section(QStringLiteral(" ( "), 0, 0),
                      QStringLiteral("Total TDS : ") + s.tds.toString(2));
            EXPECT_EQ(host->totals.chTotTaxDed,
                      QStringLiteral("Total Tax Deducted as per Deductee Details : ") + s.deducted.toString(2));
        }
        EXPECT_EQ(DialogScript::pending(), 0);
    }
    // The amounts of the first order, worked by hand: 250000 typed over row
    // 1's 10000, 20000 and 30000 kept, the blank row F5 put in counting
    // nothing, row 1 pasted at the foot (250000 again), the blank row
    // deleted.
    grid().setRows(1);
    grid().setRows(6);
    for (int r = 1; r <= 3; ++r)
        setRow(grid(), r, {{ColChallanSrNo, "1"}, {ColSectionCode, "194C"}, {ColTdsCode, "94C"}, {ColSecId, "14"},
                           {ColDeducteeName, "Arun Traders"}, {ColDeCode, "101"}, {ColPan, "AAAPA1234A"},
                           {ColDeducteeCode, "02"}, {ColAmountPaid, QStringLiteral("%1.00").arg(10000 * r)},
                           {ColRate, "1.00"}, {ColTds, QStringLiteral("%1.00").arg(100 * r)}, {ColSurcharge, "0.00"},
                           {ColCess, "4.00"}, {ColTotalTaxDeducted, QStringLiteral("%1.00").arg(100 * r + 4)},
                           {ColTotalTaxDeposited, QStringLiteral("%1.00").arg(100 * r + 4)}});
    for (const Step& step : steps) step.run();
    QCoreApplication::processEvents();
    EXPECT_EQ(host->totals.dedAmtPaid, QStringLiteral("Total Amount Paid / Credited : 550000.00"));
}
