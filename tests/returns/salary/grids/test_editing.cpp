// The deduction and challan grids driven through their widgets: the pick
// lists a typed key opens, the cell editors' rules and commits, the keys
// (rates, row deletion) and the pop-up commands.
#include <QAction>
#include <QMenu>
#include "returns/etds/challan.h"
#include "grids_support.h"
#include "support/window_keys.h"

using namespace grids_test;
using tds::ui::MsgResult;

namespace {

class EditingTest : public GridsTest {
protected:
    void SetUp() override {
        GridsTest::SetUp();
        challan(100, 1);
        challan(101, 2, QStringLiteral("92A"));
        employee(1, QStringLiteral("Asha"), QStringLiteral("s"), QStringLiteral("AAAPA1111A"));
        employee(2, QStringLiteral("Ravi"), QStringLiteral("WS"), QStringLiteral("BBBPB2222B"));
        db.execute(QStringLiteral("UPDATE DEDUCTEE_MASTER SET DeRefNo = 'R-1', CertNoIssued = 'C-9' WHERE DECODE = 1"));
    }
};

} // namespace

TEST_F(EditingTest, PickListsFillTheRowInOrder) {
    PagesWindow w(db);
    FlexGrid& g = w.flx();
    // A challan before anything else; rows take their challans in order.
    w.host.challans = {QStringLiteral("101")};
    w.key(g, 1, Ded::ChSrNo, Qt::Key_X);
    EXPECT_EQ(g.TextMatrix(1, Ded::ChSrNo), QStringLiteral("2"));
    EXPECT_EQ(g.TextMatrix(1, Ded::SecCode), QStringLiteral("92A"));
    w.host.challans = {QStringLiteral("100")};
    w.key(g, 3, Ded::ChSrNo, Qt::Key_X);   // row 2 has no challan yet
    EXPECT_EQ(w.host.challans.size(), 1);
    EXPECT_TRUE(g.TextMatrix(3, Ded::ChSrNo).isEmpty());
    w.key(g, 2, Ded::Name, Qt::Key_X);     // no challan of its own: no employee list
    w.key(g, 2, Ded::ChSrNo, Qt::Key_X);
    EXPECT_EQ(g.TextMatrix(2, Ded::ChSrNo), QStringLiteral("1"));

    // The employee with the stored challan-less row of the quarter: that row
    // is taken by the first grid row that picks the employee, and by no other.
    stored(40, 1, 0, 0);
    db.execute(QStringLiteral("INSERT INTO [24_DEDUCTEE_TRANS] (SRNO, DrCode, Prev_Year, FQUARTER, DeCode, TDSITax) "
                              "VALUES (41, ?, '2025', 1, 1, 250)"),   // a saved row of quarter 1
               {Value(kStatement.drCode)});
    w.host.employees = {QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("2")};
    w.key(g, 1, Ded::Name, Qt::Key_X);
    w.key(g, 2, Ded::Name, Qt::Key_X);
    EXPECT_EQ(g.TextMatrix(1, Ded::InternalSrNo), QStringLiteral("40"));
    EXPECT_EQ(g.TextMatrix(2, Ded::InternalSrNo), QString());
    EXPECT_EQ(g.TextMatrix(1, Ded::Name), QStringLiteral("Asha"));
    EXPECT_EQ(g.TextMatrix(1, Ded::PAN), QStringLiteral("AAAPA1111A"));
    EXPECT_EQ(g.TextMatrix(1, Ded::RefNo), QStringLiteral("1"));
    EXPECT_EQ(g.TextMatrix(1, Ded::PanRefNo), QStringLiteral("R-1"));
    EXPECT_EQ(g.TextMatrix(1, Ded::CertNo), QStringLiteral("C-9"));
    EXPECT_EQ(g.TextMatrix(1, Ded::Category), QStringLiteral("Senior Citizen"));
    EXPECT_EQ(g.TextMatrix(1, Ded::YearTDS), QStringLiteral("260"));   // saved rows of the year
    // A stored row that picks another employee keeps its own key.
    g.setTextMatrix(2, Ded::InternalSrNo, QStringLiteral("77"));
    w.key(g, 2, Ded::Name, Qt::Key_X);
    EXPECT_EQ(g.TextMatrix(2, Ded::InternalSrNo), QStringLiteral("77"));
    EXPECT_EQ(g.TextMatrix(2, Ded::Category), QStringLiteral("Senior Citizen"));

    // Saving hands the challan-less row the grid row's challan.
    g.setTextMatrix(2, Ded::InternalSrNo, QString());
    ASSERT_TRUE(w.deductees().SaveDeducteeDetails());
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT ChSrNo FROM [24_DEDUCTEE_TRANS] WHERE SRNO = 40")).toInt(), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [24_DEDUCTEE_TRANS] WHERE DeCode = 1")), 2);
}

TEST_F(EditingTest, TheEditorChecksFormatsAndTotalsWhatIsTyped) {
    PagesWindow w(db);
    FlexGrid& g = w.flx();
    tds::ui::CellEditor& e = *w.deductees().editor();
    g.setTextMatrix(1, Ded::ChSrNo, QStringLiteral("1"));

    w.type(g, e, 1, Ded::TDS, QStringLiteral("100.25"));
    EXPECT_FALSE(e.isOpen());
    EXPECT_EQ(g.Col(), Ded::Surcharge);   // Enter moves on
    w.type(g, e, 1, Ded::Cess, QStringLiteral("4.01"));
    // The typed total is rounded into what was deposited; the row total is exact.
    EXPECT_EQ(g.TextMatrix(1, Ded::TotDeposited), QStringLiteral("104.00"));
    EXPECT_EQ(g.TextMatrix(1, Ded::TotDeducted), QStringLiteral("104.26"));
    EXPECT_EQ(w.controls().lblTDSTot->text(), QStringLiteral("Total Tax Deducted : 104.26"));

    // A second "." and letters never reach an amount.
    w.type(g, e, 1, Ded::AmtPaid, QStringLiteral("12.5.x5"));
    EXPECT_EQ(g.TextMatrix(1, Ded::AmtPaid), QStringLiteral("12.55"));

    // Dates: the form first, then the calendar; the editor stays open until
    // a good date or Esc.
    const struct {
        const char* text;
        const char* message;
    } dates[] = {{"3/4/2023", "Enter Date in dd/mm/yyyy format"}, {"31/02/2023", "Invalid Date "}};
    for (const auto& d : dates) {
        w.key(g, 1, Ded::DtPayCredit, Qt::Key_0);
        ASSERT_TRUE(e.isOpen());
        answer(MsgResult::OK);
        e.lineEdit()->setText(QString::fromUtf8(d.text));
        QTest::keyClick(e.lineEdit(), Qt::Key_Return);
        EXPECT_EQ(messages().back(), QString::fromUtf8(d.message));
        EXPECT_TRUE(e.isOpen());
        QTest::keyClick(e.lineEdit(), Qt::Key_Escape);
        EXPECT_FALSE(e.isOpen());
        EXPECT_TRUE(g.TextMatrix(1, Ded::DtPayCredit).isEmpty());
    }
    w.type(g, e, 1, Ded::DtPayCredit, QStringLiteral("03042023"));
    EXPECT_EQ(g.TextMatrix(1, Ded::DtPayCredit), QStringLiteral("03/04/2023"));
    EXPECT_EQ(g.TextMatrix(1, Ded::DtDeduction), QStringLiteral("03/04/2023"));

    // The section 80C group of the older salary columns: Enter leaves the
    // editor open there, moving the focus commits it.
    w.type(g, e, 1, Ded::Ded80C, QStringLiteral("200000"));
    EXPECT_TRUE(e.isOpen());
    w.other->setFocus();
    EXPECT_FALSE(e.isOpen());
    EXPECT_EQ(g.TextMatrix(1, Ded::Ded80C), QStringLiteral("150000"));
    EXPECT_EQ(g.TextMatrix(1, Ded::Ded80Total), QStringLiteral("150000.00"));
    EXPECT_EQ(g.TextMatrix(1, Ded::Ded80CCE), QStringLiteral("150000.00"));
    w.type(g, e, 1, Ded::Ded80CCC, QStringLiteral("5000"));
    w.other->setFocus();
    EXPECT_EQ(g.TextMatrix(1, Ded::Ded80CCC), QStringLiteral("0"));
    EXPECT_EQ(g.TextMatrix(1, Ded::Ded80Total), QStringLiteral("150000.00"));

    // A DD record number on the last row adds a row and moves down onto it.
    const int last = g.Rows() - 1;
    g.setTextMatrix(last, Ded::ChSrNo, QStringLiteral("1"));
    w.type(g, e, last, Ded::DDRecNo, QStringLiteral("4a.2"));
    EXPECT_EQ(g.TextMatrix(last, Ded::DDRecNo), QStringLiteral("42"));
    EXPECT_EQ(g.Rows(), last + 2);
    EXPECT_EQ(g.Row(), last + 1);
}

TEST_F(EditingTest, CtrlF1TakesTheRatesOfTheRowsChallan) {
    db.execute(QStringLiteral("INSERT INTO RATES_MASTER (Sec_Id, Prev_Year, TaxPerc_Others, SurPerc_Others, "
                              "EdCessrPerc_Others) VALUES (2, '2025', 10, 0, 4)"));
    PagesWindow w(db);
    FlexGrid& g = w.flx();
    FlexGrid& c = w.flx1();
    c.setTextMatrix(1, Chl::SrNo, QStringLiteral("1"));
    c.setTextMatrix(1, Chl::SecCode, QStringLiteral("92B"));
    c.setTextMatrix(3, Chl::SrNo, QStringLiteral("2"));
    c.setTextMatrix(3, Chl::SecCode, QStringLiteral("92A"));
    g.setTextMatrix(1, Ded::ChSrNo, QStringLiteral("1"));
    g.setTextMatrix(1, Ded::AmtPaid, QStringLiteral("12345.00"));
    w.key(g, 1, Ded::AmtPaid, Qt::Key_F1, Qt::ControlModifier);   // only on "TDS"
    EXPECT_TRUE(g.TextMatrix(1, Ded::TDS).isEmpty());
    w.key(g, 1, Ded::TDS, Qt::Key_F1, Qt::ControlModifier);
    EXPECT_EQ(g.TextMatrix(1, Ded::TDS), QStringLiteral("1234.50"));
    // The column's tip shows under the cell while the grid has the focus.
    EXPECT_TRUE(w.controls().picTip->isVisible());
    EXPECT_EQ(w.controls().lblTip->text(), QStringLiteral("TDS\nPress Ctrl+F1 to calculate the Amount from Rate Master."));
    c.setFocus();
    c.select(1, Chl::DedCess);
    EXPECT_EQ(w.controls().lblTip->text(),
              QStringLiteral("Total TDS Cess as per Deductee Entries against the Serial Number 1"));
    w.other->setFocus();
    EXPECT_FALSE(w.controls().picTip->isVisible());
    EXPECT_EQ(g.TextMatrix(1, Ded::Surcharge), QStringLiteral("0.00"));
    EXPECT_EQ(g.TextMatrix(1, Ded::Cess), QStringLiteral("49.38"));

    // Its section without rates, and a serial no challan carries (below the
    // challan grid's blank row): the rate message, nothing written.
    for (const char* serial : {"2", "7"}) {
        g.setTextMatrix(2, Ded::ChSrNo, QString::fromUtf8(serial));
        answer(MsgResult::OK);
        w.key(g, 2, Ded::TDS, Qt::Key_F1, Qt::ControlModifier);
        EXPECT_EQ(messages().back(), QStringLiteral("Rate entry does not exist in Rate Master.")) << serial;
        EXPECT_TRUE(g.TextMatrix(2, Ded::TDS).isEmpty());
    }
}

TEST_F(EditingTest, ShiftDeleteTakesTheStoredRowAtOnceOrKeepsTheRowWhenItCannot) {
    for (int i = 0; i < 3; ++i) stored(10 + i, 1, 1, i + 1);
    stored(20, 2, 2, 1);
    PagesWindow w(db);
    FlexGrid& g = w.flx();
    w.deductees().LoadDeducteeDetails();
    ASSERT_EQ(g.TextMatrix(4, Ded::InternalSrNo), QStringLiteral("20"));

    answer(MsgResult::No);
    w.key(g, 2, Ded::Name, Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_EQ(statementRows(), 4);
    EXPECT_EQ(g.TextMatrix(2, Ded::InternalSrNo), QStringLiteral("11"));

    answer(MsgResult::Yes);
    w.key(g, 2, Ded::Name, Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [24_DEDUCTEE_TRANS] WHERE SRNO = 11")), 0);
    EXPECT_EQ(g.TextMatrix(2, Ded::InternalSrNo), QStringLiteral("12"));
    EXPECT_EQ(g.TextMatrix(1, Ded::DDRecNo), QStringLiteral("1"));
    EXPECT_EQ(g.TextMatrix(2, Ded::DDRecNo), QStringLiteral("2"));   // renumbered
    EXPECT_EQ(g.Row(), 2);

    // A delete the database refuses is rolled back and told; the row stays.
    db.execute(QStringLiteral("CREATE TRIGGER keep BEFORE DELETE ON [24_DEDUCTEE_TRANS] WHEN OLD.SRNO = 12 "
                              "BEGIN SELECT RAISE(ABORT, 'row is locked'); END"));
    const int rows = g.Rows();
    answer(MsgResult::Yes);
    answer(MsgResult::OK);
    w.key(g, 2, Ded::Name, Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_TRUE(messages().back().contains(QStringLiteral("row is locked")));
    EXPECT_EQ(g.TextMatrix(2, Ded::InternalSrNo), QStringLiteral("12"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [24_DEDUCTEE_TRANS] WHERE SRNO = 12")), 1);
    EXPECT_FALSE(db.inTransaction());
    EXPECT_GE(g.Rows(), rows);

    // "Delete Rows" empties only the rows whose stored row went.
    w.pages->menu()->setCommandGrid(&g);
    g.select(1, Ded::Name, 3, Ded::Name);
    answer(MsgResult::Yes);
    answer(MsgResult::OK);
    w.pages->menu()->mnuDelRows_Click();
    EXPECT_TRUE(messages().back().contains(QStringLiteral("rows kept: 2")));
    EXPECT_TRUE(g.TextMatrix(1, Ded::InternalSrNo).isEmpty());
    EXPECT_TRUE(g.TextMatrix(1, Ded::ChSrNo).isEmpty());
    EXPECT_EQ(g.TextMatrix(2, Ded::InternalSrNo), QStringLiteral("12"));
    EXPECT_TRUE(g.TextMatrix(3, Ded::InternalSrNo).isEmpty());
    EXPECT_EQ(statementRows(), 1);
}

TEST_F(EditingTest, ChallanGridEntryAndItsKeys) {
    PagesWindow w(db);
    FlexGrid& c = w.flx1();
    tds::ui::CellEditor& e = *w.challans().editor();
    w.type(c, e, 1, Chl::SrNo, QStringLiteral("5"));
    EXPECT_EQ(c.Col(), Chl::SecCode);
    w.host.sections = {QStringLiteral("92B")};
    w.host.government = true;
    w.key(c, 1, Chl::SecCode, Qt::Key_X);
    EXPECT_EQ(c.TextMatrix(1, Chl::SecCode), QStringLiteral("92B"));
    EXPECT_EQ(c.TextMatrix(1, Chl::BookEntry), QStringLiteral("Y"));
    // A challan's tax with paise is told and not taken (its record carries
    // whole rupees); the editor stays on the figure typed.
    answer(MsgResult::OK);
    w.type(c, e, 1, Chl::TDS, QStringLiteral("1234.56"));
    EXPECT_EQ(messages().value(messages().size() - 1), tds::etds::challanRupeesRefusal(QStringLiteral("1234.56")));
    ASSERT_TRUE(e.isOpen());
    QTest::keyClick(e.lineEdit(), Qt::Key_Escape);
    EXPECT_TRUE(c.TextMatrix(1, Chl::TDS).isEmpty());
    w.type(c, e, 1, Chl::TDS, QStringLiteral("1234"));
    EXPECT_EQ(c.TextMatrix(1, Chl::TDS), QStringLiteral("1234.00"));
    EXPECT_EQ(c.TextMatrix(1, Chl::TotDeposit), QStringLiteral("1234.00"));
    EXPECT_EQ(w.controls().lblChTotDed->text(), QStringLiteral("Total Amount Deposited as per Challan Details : 1234.00"));
    w.type(c, e, 1, Chl::BSRCode, QStringLiteral("ab12345x"));
    EXPECT_EQ(c.TextMatrix(1, Chl::BSRCode), QStringLiteral("AB12345"));
    // The minor head's code follows the name, however it is written.
    c.setTextMatrix(1, Chl::MinorHead, QStringLiteral("TDS/TCS Regular Assessment"));
    EXPECT_EQ(c.TextMatrix(1, Chl::MinorHeadCode), QStringLiteral("400"));
    // Nothing is typed into a row without its serial, nor below a blank one.
    w.key(c, 3, Chl::SrNo, Qt::Key_5);
    w.key(c, 2, Chl::TDS, Qt::Key_5);
    EXPECT_FALSE(e.isOpen());

    ASSERT_TRUE(w.challans().CmdSaveChl_Click());
    const QString key = c.TextMatrix(1, Chl::InternalSrNo);
    ASSERT_FALSE(key.isEmpty());
    answer(MsgResult::Yes);
    w.key(c, 1, Chl::SrNo, Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CHALLAN_TRANS WHERE SRNO = ?"), {Value(key)}), 0);
    EXPECT_TRUE(c.TextMatrix(1, Chl::SrNo).isEmpty());
    EXPECT_EQ(w.controls().lblChTotDed->text(), QStringLiteral("Total Amount Deposited as per Challan Details : 0.00"));

    // Two challans of one serial are refused with the cursor on the later.
    c.setTextMatrix(1, Chl::SrNo, QStringLiteral("1"));
    c.setTextMatrix(4, Chl::SrNo, QStringLiteral("1"));
    answer(MsgResult::OK);
    EXPECT_FALSE(w.challans().CmdSaveChl_Click());
    EXPECT_EQ(messages().back(), QStringLiteral("Duplicate Serial Number Found.\nPlease enter another Serial Number."));
    EXPECT_EQ(c.Row(), 4);
}

TEST_F(EditingTest, PopUpCommandsWorkOnTheSelection) {
    PagesWindow w(db);
    FlexGrid& g = w.flx();
    QMenu menu;
    auto* verify = new QAction(QStringLiteral("Verify PAN"), &menu);
    w.pages->menu()->attach(&menu, nullptr, nullptr, nullptr, verify);
    QStringList order;
    for (QAction* a : menu.actions()) order << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(order, (QStringList{"F&ill", "-", "&Delete Rows", "&Clear", "-", "&Find...", "-", "Functions", "-",
                                  "Verify PAN"}));

    for (int r = 2; r <= 5; ++r) g.setTextMatrix(r, Ded::DtDeduction, QStringLiteral("0%1/01/2025").arg(r));
    g.setTextMatrix(2, Ded::TDS, QStringLiteral("1234.50"));
    g.setTextMatrix(3, Ded::TDS, QStringLiteral("1235.50"));
    g.setTextMatrix(4, Ded::TDS, QStringLiteral("1234.51"));
    w.pages->menu()->setCommandGrid(&g);

    g.select(2, Ded::DtDeduction, 5, Ded::DtDeduction);
    w.pages->menu()->mnuFill_Down_Click();
    EXPECT_EQ(g.TextMatrix(5, Ded::DtDeduction), QStringLiteral("02/01/2025"));

    g.select(2, Ded::TDS, 5, Ded::TDS);
    w.pages->menu()->mnufuncRound_Click();
    EXPECT_EQ(g.TextMatrix(2, Ded::TDS), QStringLiteral("1234"));
    EXPECT_EQ(g.TextMatrix(3, Ded::TDS), QStringLiteral("1236"));
    EXPECT_EQ(g.TextMatrix(4, Ded::TDS), QStringLiteral("1235"));
    EXPECT_EQ(g.TextMatrix(5, Ded::TDS), QStringLiteral("0"));

    answer(MsgResult::No);
    w.pages->menu()->mnuClear_Click();
    EXPECT_EQ(g.TextMatrix(2, Ded::TDS), QStringLiteral("1234"));
    answer(MsgResult::Yes);
    w.pages->menu()->mnuClear_Click();
    EXPECT_TRUE(g.TextMatrix(2, Ded::TDS).isEmpty());
    EXPECT_EQ(g.TextMatrix(2, Ded::DtDeduction), QStringLiteral("02/01/2025"));

    // Round leaves the challans as deposited.
    w.flx1().setTextMatrix(1, Chl::TDS, QStringLiteral("10.50"));
    w.pages->menu()->setCommandGrid(&w.flx1());
    w.flx1().select(1, Chl::TDS);
    w.pages->menu()->mnufuncRound_Click();
    EXPECT_EQ(w.flx1().TextMatrix(1, Chl::TDS), QStringLiteral("10.50"));
}

// Every amount cell takes digits and one decimal point only, the surcharge,
// cess and whole year's tax cells of the older layout too.
TEST_F(EditingTest, AmountCellsTakeDigitsAndOnePointOnly) {
    PagesWindow w(db);
    FlexGrid& g = w.flx();
    g.setTextMatrix(1, Ded::ChSrNo, QStringLiteral("1"));
    for (int col : {int(Ded::AmtPaid), int(Ded::TDS), int(Ded::TotDeposited), 48, 49, int(Ded::WholeYearTDS)}) {
        SCOPED_TRACE(col);
        g.setFocus();
        g.select(1, col);
        QTest::keyClick(&g, Qt::Key_1);
        ASSERT_TRUE(w.deductees().editor()->isOpen());
        QTest::keyClicks(w.deductees().editor()->lineEdit(), QStringLiteral("SS2.3.4x"));
        EXPECT_EQ(w.deductees().editor()->text(), QStringLiteral("12.34"));
        QTest::keyClick(w.deductees().editor()->lineEdit(), Qt::Key_Escape);
    }
}

// Tab passes over the cells the program fills: from Others the cursor goes
// on to the cheque number, typed or only passed, and the BSR code typed
// after it lands in its own cell.
TEST_F(EditingTest, TabInTheChallanGridPassesOverTheTotalItFills) {
    PagesWindow w(db);
    FlexGrid& c = w.flx1();
    c.setTextMatrix(1, Chl::SrNo, QStringLiteral("5"));
    c.setFocus();
    c.select(1, Chl::TDS);
    for (const char* amount : {"1000", "0", "0", "0", "0", "25"}) {
        tds::test::typeOnWindow(&c, QString::fromLatin1(amount));
        tds::test::pressOnWindow(&c, Qt::Key_Tab);
    }
    EXPECT_EQ(c.TextMatrix(1, Chl::TotDeposit), QStringLiteral("1025.00"));
    EXPECT_EQ(c.Col(), Chl::ChqNo);
    tds::test::typeOnWindow(&c, QStringLiteral("0"));
    tds::test::pressOnWindow(&c, Qt::Key_Tab);
    tds::test::typeOnWindow(&c, QStringLiteral("0510308"));
    tds::test::pressOnWindow(&c, Qt::Key_Tab);
    EXPECT_EQ(c.TextMatrix(1, Chl::BSRCode), QStringLiteral("0510308"));
    EXPECT_EQ(c.TextMatrix(1, Chl::TotDeposit), QStringLiteral("1025.00"));
    EXPECT_EQ(c.Col(), Chl::DtDeposit);
    // Only passing the amounts by Tab goes the same way.
    c.select(1, Chl::Fee);
    tds::test::pressOnWindow(&c, Qt::Key_Tab);
    tds::test::pressOnWindow(&c, Qt::Key_Tab);
    EXPECT_EQ(c.Col(), Chl::ChqNo);
    // Shift+Tab goes back over it too, from the resting cell and from the
    // open editor.
    tds::test::pressOnWindow(&c, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(c.Col(), Chl::Others);
    c.select(1, Chl::ChqNo);
    tds::test::typeOnWindow(&c, QStringLiteral("7"));
    ASSERT_TRUE(w.challans().editor()->isOpen());
    tds::test::pressOnWindow(&c, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(c.Col(), Chl::Others);
    EXPECT_EQ(c.TextMatrix(1, Chl::ChqNo), QStringLiteral("7"));
}

// Enter on the empty employee or section of a row that has its challan
// opens the list, as a Space does; the reason may stay blank, and a row
// without its challan takes no entry: Enter goes on past those.
TEST_F(EditingTest, EnterOnAnEmptyListCellOfARowWithItsChallanOpensTheList) {
    PagesWindow w(db);
    FlexGrid& g = w.flx();
    auto& host = w.host;
    g.setTextMatrix(1, Ded::ChSrNo, QStringLiteral("1"));
    const struct {
        int row, col;
        QStringList* list;
        bool opens;
        int to;   // where Enter goes when no list opens
    } cases[] = {{1, Ded::Name, &host.employees, true, Ded::Name},
                 {1, Ded::SecCode, &host.sections, true, Ded::SecCode},
                 {1, Ded::Remarks, &host.reasons, false, Ded::CertNo},
                 {2, Ded::Name, &host.employees, false, Ded::PanRefNo}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.col);
        *c.list = QStringList{QString()};   // the list, when it opens, is cancelled
        g.setFocus();
        g.select(c.row, c.col);
        tds::test::pressOnWindow(&g, Qt::Key_Return);
        EXPECT_EQ(c.list->isEmpty(), c.opens);
        EXPECT_EQ(g.Row(), c.row);
        EXPECT_EQ(g.Col(), c.to);
        EXPECT_EQ(QApplication::focusWidget(), &g);
        c.list->clear();
    }
}

// A list closed without a choice (or with nothing in it) leaves the cell
// empty: the next Enter goes on along the Enter order instead of opening it
// again, so a deductor without employees yet never holds the cursor on the
// employee's cell.
TEST_F(EditingTest, EnterAfterAListClosedWithoutAChoiceGoesOn) {
    PagesWindow w(db);
    FlexGrid& g = w.flx();
    auto& host = w.host;
    g.setTextMatrix(1, Ded::ChSrNo, QStringLiteral("1"));
    const struct {
        int col;
        QStringList* list;
        int to;
    } cases[] = {{Ded::Name, &host.employees, Ded::PanRefNo}, {Ded::SecCode, &host.sections, Ded::Name}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.col);
        *c.list = QStringList{QString(), QString()};   // each list, when it opens, is cancelled
        g.setFocus();
        g.select(1, c.col);
        tds::test::pressOnWindow(&g, Qt::Key_Return);
        EXPECT_EQ(c.list->size(), 1);
        EXPECT_EQ(g.Col(), c.col);
        tds::test::pressOnWindow(&g, Qt::Key_Return);
        EXPECT_EQ(c.list->size(), 1) << "the list opened again";
        EXPECT_EQ(g.Row(), 1);
        EXPECT_EQ(g.Col(), c.to);
        EXPECT_EQ(QApplication::focusWidget(), &g);
        c.list->clear();
    }
}

// A challan row copied by F3 and pasted by F4 onto a new row takes typing
// as a typed row does: it gets the next serial, and its date and challan
// number are typed over, by a key or a double-click.
TEST_F(EditingTest, APastedChallanRowTakesTyping) {
    PagesWindow w(db);
    FlexGrid& c = w.flx1();
    c.setTextMatrix(1, Chl::SrNo, QStringLiteral("1"));
    c.setTextMatrix(1, Chl::SecCode, QStringLiteral("92B"));
    c.setTextMatrix(1, Chl::TDS, QStringLiteral("1000.00"));
    c.setTextMatrix(1, Chl::DtDeposit, QStringLiteral("07/05/2024"));
    c.setTextMatrix(1, Chl::ChallanNo, QStringLiteral("11111"));
    c.setFocus();
    c.select(1, Chl::SrNo);
    tds::test::pressOnWindow(&c, Qt::Key_F3);
    c.select(2, Chl::SrNo);
    tds::test::pressOnWindow(&c, Qt::Key_F4);
    EXPECT_EQ(c.TextMatrix(2, Chl::SecCode), QStringLiteral("92B"));
    EXPECT_EQ(c.TextMatrix(2, Chl::SrNo), QStringLiteral("2"));
    EXPECT_GE(c.Rows(), 4);   // a blank row after it

    tds::test::clickCell(c, 2, Chl::DtDeposit);
    tds::test::typeOnWindow(&c, QStringLiteral("07/06/2024"));
    tds::test::pressOnWindow(&c, Qt::Key_Return);
    EXPECT_EQ(c.TextMatrix(2, Chl::DtDeposit), QStringLiteral("07/06/2024"));
    const QRect cell = c.cellRect(2, Chl::ChallanNo);
    QTest::mouseDClick(c.viewport(), Qt::LeftButton, {}, c.viewport()->mapFrom(&c, cell.center()));
    ASSERT_TRUE(w.challans().editor()->isOpen());
    tds::test::typeOnWindow(&c, QStringLiteral("22222"));
    tds::test::pressOnWindow(&c, Qt::Key_Return);
    EXPECT_EQ(c.TextMatrix(2, Chl::ChallanNo), QStringLiteral("22222"));
    EXPECT_EQ(c.TextMatrix(1, Chl::ChallanNo), QStringLiteral("11111"));
}

// A challan row the user begins, its serial typed by keys into a new row,
// takes the minor head 200 (tax paid by the taxpayer); a minor head chosen
// before the serial stays, and a stored challan without one is shown and
// left without one, also when its serial is typed over.
TEST_F(EditingTest, ANewChallanRowTakesMinorHead200) {
    PagesWindow w(db);
    FlexGrid& c = w.flx1();
    w.challans().LoadChallanDetails();
    ASSERT_EQ(c.TextMatrix(1, Chl::SrNo), QStringLiteral("1"));
    EXPECT_EQ(c.TextMatrix(1, Chl::MinorHead), QString());
    tds::test::typeIntoCellOnWindow(c, 1, Chl::SrNo, QStringLiteral("5"));
    EXPECT_EQ(c.TextMatrix(1, Chl::SrNo), QStringLiteral("5"));
    EXPECT_EQ(c.TextMatrix(1, Chl::MinorHead), QString());
    EXPECT_EQ(c.TextMatrix(1, Chl::MinorHeadCode), QString());

    tds::test::typeIntoCellOnWindow(c, 3, Chl::SrNo, QStringLiteral("6"));
    EXPECT_EQ(c.TextMatrix(3, Chl::MinorHead).toStdString(), "TDS/TCS Payable by Taxpayer");
    EXPECT_EQ(c.TextMatrix(3, Chl::MinorHeadCode).toStdString(), "200");

    c.setFocus();
    c.select(4, Chl::MinorHead);
    tds::test::typeOnWindow(&c, QStringLiteral("4"));
    tds::test::pressOnWindow(&c, Qt::Key_Return);
    ASSERT_EQ(c.TextMatrix(4, Chl::MinorHeadCode).toStdString(), "400");
    tds::test::typeIntoCellOnWindow(c, 4, Chl::SrNo, QStringLiteral("7"));
    EXPECT_EQ(c.TextMatrix(4, Chl::SrNo), QStringLiteral("7"));
    EXPECT_EQ(c.TextMatrix(4, Chl::MinorHeadCode).toStdString(), "400");
}

// Tab stops at every cell a user types into, in the order Enter walks, and
// at none the program fills (the total, the minor head's code): a challan
// by book entry ("Y", its receipt and DDO number too, then the minor head
// and the remarks) or not.
TEST_F(EditingTest, TabInTheChallanGridStopsAtEveryCellTypedInto) {
    for (const char* book : {"N", "Y"}) {
        SCOPED_TRACE(std::string("book entry ") + book);
        PagesWindow w(db);
        FlexGrid& c = w.flx1();
        const std::pair<int, const char*> cells[] = {
            {Chl::SrNo, "1"},           {Chl::SecCode, "92B"},       {Chl::TDS, "100.00"},
            {Chl::Surcharge, "0.00"},   {Chl::Cess, "0.00"},         {Chl::Interest, "0.00"},
            {Chl::Fee, "0.00"},         {Chl::Others, "0.00"},       {Chl::ChqNo, "0"},
            {Chl::BSRCode, "0510001"},  {Chl::DtDeposit, "07/07/2024"}, {Chl::ChallanNo, "00011"},
            {Chl::BookEntry, book},     {Chl::RecNo24G, "1234567"},  {Chl::DDOSeqNo, "12345"},
            {Chl::MinorHead, "TDS/TCS Payable by Taxpayer"},         {Chl::Remarks, "Paid"},
            {Chl::ChqDate, "07/07/2024"}, {Chl::BankName, "Sbi"},    {Chl::TaxAppl, "Non Company Deductees"}};
        QStringList typed;
        for (const auto& [col, text] : cells) {
            c.setTextMatrix(1, col, QString::fromLatin1(text));
            if (qstrcmp(book, "Y") == 0 || (col != Chl::RecNo24G && col != Chl::DDOSeqNo)) typed << c.TextMatrix(0, col);
        }
        c.setFocus();
        c.select(1, Chl::SrNo);
        QStringList stops{c.TextMatrix(0, Chl::SrNo)};
        for (int guard = 0; guard < 40; ++guard) {
            tds::test::pressOnWindow(&c, Qt::Key_Tab);
            if (c.Row() != 1) break;
            stops << c.TextMatrix(0, c.Col());
        }
        EXPECT_EQ(stops.join(u'|').toStdString(), typed.join(u'|').toStdString());
        EXPECT_EQ(c.Row(), 2);
    }
}
