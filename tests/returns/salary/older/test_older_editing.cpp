// Typing in the older 24Q editor's grids through the shown window: the cell
// editor's key filters, lengths and checks by column, Enter along the
// grids' entry orders, rows of the challan grid that start in their serial,
// the pop-up menu (Delete Rows at once in the tables, Find), F12 and the
// import menu's DBF item.
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include "older_fixture.h"
#include "returns/salary/Grid24Older.h"
#include "shell/frmFind.h"
#include "support/typing.h"
#include "support/window_keys.h"

using namespace oldertest;
namespace O = tds::salary::older;
using tds::ui::CellEditor;
using tds::ui::FlexGrid;

namespace {

class OlderEditing : public OlderEditorTest {
protected:
    void SetUp() override {
        OlderEditorTest::SetUp();
        db().execute(QStringLiteral(
            "INSERT INTO DEDUCTEE_MASTER (DECODE, DRCODE, DNAME, PAN) VALUES (11, 1, 'Asha Rao', 'ABCPR1234K')"));
        w().resize(1400, 800);
        w().show();
        QApplication::setActiveWindow(&w());
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w()));
    }
    int count(const char* table) {
        return db().scalar(QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromLatin1(table)).toInt();
    }
    // A stored challan and the deduction page showing.
    void deductionPage() {
        openChallans();
        auto& c = *w().Flx1;
        c.setTextMatrix(1, O::Chl::SrNo, QStringLiteral("1"));
        c.setTextMatrix(1, O::Chl::Section, QStringLiteral("192"));
        c.setTextMatrix(1, O::Chl::TDS, QStringLiteral("1000"));
        c.setTextMatrix(1, O::Chl::DepDate, QStringLiteral("07/05/2023"));
        c.setTextMatrix(1, O::Chl::ChallanNo, QStringLiteral("00101"));
        c.setTextMatrix(1, O::Chl::BookEntry, QStringLiteral("N"));
        press(w().CmdNext);
        ASSERT_EQ(w().currentPage(), 1);
        w().flx->setTextMatrix(1, O::Ded::ChSrNo, QStringLiteral("1"));
    }
    // The first key on the grid opens the editor, the rest go into it.
    void open(FlexGrid& g, CellEditor& e, int row, int col, const QString& keys) {
        g.setFocus();
        g.select(row, col);
        QTest::keyClicks(&g, keys.left(1));
        ASSERT_TRUE(e.isOpen()) << "column " << col;
        if (keys.size() > 1) QTest::keyClicks(e.lineEdit(), keys.mid(1));
    }
    void type(FlexGrid& g, CellEditor& e, int row, int col, const QString& keys) {
        open(g, e, row, col, keys);
        QTest::keyClick(e.lineEdit(), Qt::Key_Return);
    }
    void enter(FlexGrid& g, int row, int col) {
        g.setFocus();
        g.select(row, col);
        QTest::keyClick(&g, Qt::Key_Return);
    }
};

} // namespace

TEST_F(OlderEditing, TheDeductionEditorFiltersLimitsAndChecksByColumn) {
    deductionPage();
    FlexGrid& g = *w().flx;
    CellEditor& e = *w().TxtGrd;

    // Amounts: a second "." and letters never get in; written "#0.00".
    type(g, e, 1, O::Ded::AmtPaid, QStringLiteral("12.5.x"));
    EXPECT_FALSE(e.isOpen());
    EXPECT_EQ(g.TextMatrix(1, O::Ded::AmtPaid), QStringLiteral("12.50"));
    EXPECT_EQ(g.Col(), O::Ded::TDS);   // Enter moved on
    // A hidden salary amount likewise; the length stops at 15.
    type(g, e, 1, O::Ded::C331, QStringLiteral("12345678901234567"));
    EXPECT_EQ(g.TextMatrix(1, O::Ded::C331), QStringLiteral("123456789012345.00"));
    // The reference number takes any key, ten of them; the reason one capital.
    type(g, e, 1, O::Ded::EmpRefNo, QStringLiteral("EMP-0001/ABC"));
    EXPECT_EQ(g.TextMatrix(1, O::Ded::EmpRefNo), QStringLiteral("EMP-0001/A"));
    type(g, e, 1, O::Ded::Reason, QStringLiteral("ab"));
    EXPECT_EQ(g.TextMatrix(1, O::Ded::Reason), QStringLiteral("A"));
    EXPECT_EQ(g.Col(), O::Ded::ChSrNo);   // from the reason, back to the row's start

    // The payment date: too short, then no date; the editor stays open on
    // its text and nothing is written.
    const struct {
        const char* text;
        const char* message;
    } refused[] = {{"3/4/2023", "Enter Date in dd/mm/yyyy format"}, {"30/02/2006", "Invalid Date "}};
    for (const auto& r : refused) {
        open(g, e, 1, O::Ded::PayDate, QStringLiteral("0"));
        e.lineEdit()->setText(QString::fromLatin1(r.text));
        DialogScript::answerMessage(MsgResult::OK);
        QTest::keyClick(e.lineEdit(), Qt::Key_Return);
        EXPECT_EQ(DialogScript::messages().last(), QString::fromLatin1(r.message));
        EXPECT_TRUE(e.isOpen());
        EXPECT_EQ(e.text(), QString::fromLatin1(r.text));
        EXPECT_EQ(g.TextMatrix(1, O::Ded::PayDate), QString());
        QTest::keyClick(e.lineEdit(), Qt::Key_Escape);   // Esc: no write
        EXPECT_FALSE(e.isOpen());
        EXPECT_EQ(g.TextMatrix(1, O::Ded::PayDate), QString());
    }
    // Typed through the mask, a good date is also the date of deduction.
    g.setTextMatrix(1, O::Ded::DedDate, QStringLiteral("01/01/2023"));
    type(g, e, 1, O::Ded::PayDate, QStringLiteral("30042023"));
    EXPECT_EQ(g.TextMatrix(1, O::Ded::PayDate), QStringLiteral("30/04/2023"));
    EXPECT_EQ(g.TextMatrix(1, O::Ded::DedDate), QStringLiteral("30/04/2023"));
    // "330" is written as typed, without a check.
    type(g, e, 1, O::Ded::C330, QStringLiteral("0104"));
    EXPECT_EQ(g.TextMatrix(1, O::Ded::C330), QStringLiteral("01/04/"));

    // The computed total follows; a write on the last row adds a row.
    type(g, e, 1, O::Ded::TDS, QStringLiteral("900"));
    EXPECT_EQ(g.TextMatrix(1, O::Ded::TotTaxDed), QStringLiteral("900.00"));
    const int rows = g.Rows();
    g.setTextMatrix(rows - 1, O::Ded::ChSrNo, QString());
    type(g, e, rows - 1, O::Ded::EmpRefNo, QStringLiteral("E9"));
    EXPECT_EQ(g.Rows(), rows + 1);
    // A computed column opens no editor.
    g.select(1, O::Ded::TotTaxDed);
    QTest::keyClicks(&g, QStringLiteral("5"));
    EXPECT_FALSE(e.isOpen());
}

TEST_F(OlderEditing, EnterFollowsEachGridsEntryOrder) {
    deductionPage();
    FlexGrid& g = *w().flx;
    namespace D = O::Ded;
    // Row 1 has its employee: Enter on an empty one opens the list (below).
    g.setTextMatrix(1, D::Name, QStringLiteral("Asha Rao"));
    const struct {
        int from, row, col;   // Enter on row 1 in `from` goes to (row, col)
    } moves[] = {
        {D::ChSrNo, 1, D::EmpRefNo},   {D::EmpRefNo, 1, D::Name},     {D::PAN, 1, D::Name},
        {D::Name, 1, D::PayDate},      {D::EdCess, 1, D::TotTaxDed},  {D::TotTaxDed, 1, D::TotTaxDep},
        {D::DedDate, 1, D::Reason},    {D::Reason, 2, D::ChSrNo},     {D::C330, 1, D::C330_1},
        {D::C337, 1, D::C338},         {D::C352, 1, D::C350_1},       {D::C350_3, 1, D::NetTax},
        {D::NetTax, 2, D::ChSrNo},     {D::FlagOI, 1, D::FlagOI},     {D::DeCode, 1, D::DeCode},
        {D::SrNo, 1, D::SrNo},
    };
    for (const auto& m : moves) {
        enter(g, 1, m.from);
        EXPECT_EQ(g.Row(), m.row) << "from column " << m.from;
        EXPECT_EQ(g.Col(), m.col) << "from column " << m.from;
    }
    // On the last row the order wraps within the row.
    const int last = g.Rows() - 1;
    enter(g, last, D::Reason);
    EXPECT_EQ(g.Row(), last);
    EXPECT_EQ(g.Col(), D::ChSrNo);
    // A row without a challan: Enter leaves the grid.
    enter(g, 2, D::ChSrNo);
    EXPECT_NE(QApplication::focusWidget(), &g);

    FlexGrid& c = *w().Flx1;
    DialogScript::answerMessage(MsgResult::No);   // "C&hallan" leaves the deductions typed unsaved
    press(w().CmdPrevious);
    ASSERT_EQ(w().currentPage(), 2);
    namespace C = O::Chl;
    const struct {
        int from, row, col;
    } chl[] = {{C::SrNo, 1, C::Section},   {C::Others, 1, C::TotDeposit}, {C::TotDeposit, 1, C::ChqNo},
               {C::BSR, 1, C::DepDate},    {C::BookEntry, 2, C::SrNo},    {C::DedTotDep, 1, C::DedTotDep},
               {C::InternalSrNo, 1, C::InternalSrNo}};
    for (const auto& m : chl) {
        enter(c, 1, m.from);
        EXPECT_EQ(c.Row(), m.row) << "from column " << m.from;
        EXPECT_EQ(c.Col(), m.col) << "from column " << m.from;
    }
    // Without a challan number the serial's Enter leaves the grid.
    c.setTextMatrix(1, C::ChallanNo, QString());
    enter(c, 1, C::SrNo);
    EXPECT_NE(QApplication::focusWidget(), &c);
}

// Enter (and Tab, the grid's Enter) on an empty list cell of a row being
// entered opens its list, as a Space does: the deduction's employee under
// its challan, its challan once the row holds an entry, the challan's
// section under its serial. The entry is chosen by typed letters and Return
// on the window while the list shows, and the row holds it. On a blank row
// Enter keeps its move: from the employee to the date, and out of the grid
// from the challan.
TEST_F(OlderEditing, EnterOnAnEmptyListCellOfARowBeingEnteredOpensItsList) {
    db().execute(QStringLiteral("UPDATE DEDUCTEE_MASTER SET GCODE = 3"));
    deductionPage();
    namespace D = O::Ded;
    namespace C = O::Chl;
    // `key` on the window over the cell clicked; the list that shows (with
    // nothing typed in its find box) gets `typed` and Return on the window.
    const auto chooseByKeys = [](FlexGrid& grid, int row, int col, Qt::Key key, const QString& typed) {
        QWindow* window = tds::test::windowOf(&grid);
        bool shown = false;
        QString find = QStringLiteral("?");
        DialogScript::answerModal([&](QDialog& d) {
            auto* list = dynamic_cast<tds::masters::PickListWindow*>(&d);
            ASSERT_NE(list, nullptr) << d.windowTitle().toStdString();
            shown = true;
            find = list->findBox()->text();
            for (QChar ch : typed) tds::test::keyToWindow(window, ch);
            tds::test::keyToWindow(window, u'\r');
            if (list->isVisible()) {
                ADD_FAILURE() << "the list stayed open, its find box holding " << list->findBox()->text().toStdString();
                list->reject();
            }
        });
        tds::test::clickCell(grid, row, col);
        tds::test::pressOnWindow(&grid, key);
        EXPECT_TRUE(shown) << "no list on column " << col << "; the cursor went to " << grid.Row() << ", "
                           << grid.Col();
        EXPECT_EQ(find, QString()) << "column " << col;
        EXPECT_EQ(DialogScript::pending(), 0);
        return shown;
    };

    FlexGrid& g = *w().flx;
    // Row 1 has its challan: Enter on its empty employee.
    ASSERT_TRUE(chooseByKeys(g, 1, D::Name, Qt::Key_Return, QStringLiteral("asha")));
    EXPECT_EQ(g.TextMatrix(1, D::Name), QStringLiteral("Asha Rao"));
    EXPECT_EQ(g.TextMatrix(1, D::PAN), QStringLiteral("ABCPR1234K"));
    // Row 2 begins with its reference number: Enter on its empty challan,
    // then Tab on its empty employee.
    tds::test::typeIntoCellOnWindow(g, 2, D::EmpRefNo, QStringLiteral("E2"));
    ASSERT_EQ(g.TextMatrix(2, D::EmpRefNo), QStringLiteral("E2"));
    ASSERT_TRUE(chooseByKeys(g, 2, D::ChSrNo, Qt::Key_Return, QStringLiteral("1")));
    EXPECT_EQ(g.TextMatrix(2, D::ChSrNo), QStringLiteral("1"));
    ASSERT_TRUE(chooseByKeys(g, 2, D::Name, Qt::Key_Tab, QStringLiteral("asha")));
    EXPECT_EQ(g.TextMatrix(2, D::Name), QStringLiteral("Asha Rao"));
    EXPECT_EQ(QApplication::focusWidget(), &g);
    // Row 3 is blank: the employee goes on to the date, the challan out of the grid.
    tds::test::clickCell(g, 3, D::Name);
    tds::test::pressOnWindow(&g, Qt::Key_Return);
    EXPECT_EQ(g.Row(), 3);
    EXPECT_EQ(g.Col(), D::PayDate);
    tds::test::clickCell(g, 3, D::ChSrNo);
    tds::test::pressOnWindow(&g, Qt::Key_Return);
    EXPECT_NE(QApplication::focusWidget(), &g);

    // The challan grid: a serial typed, then Enter on its empty section.
    DialogScript::answerMessage(MsgResult::No);   // "C&hallan" leaves the deductions typed unsaved
    press(w().CmdPrevious);
    ASSERT_EQ(w().currentPage(), 2);
    FlexGrid& c = *w().Flx1;
    tds::test::typeIntoCellOnWindow(c, 2, C::SrNo, QStringLiteral("2"));
    ASSERT_EQ(c.TextMatrix(2, C::SrNo), QStringLiteral("2"));
    ASSERT_TRUE(chooseByKeys(c, 2, C::Section, Qt::Key_Return, QStringLiteral("92b")));
    EXPECT_EQ(c.TextMatrix(2, C::Section), QStringLiteral("92B"));
    // A row without its serial takes no entry: Enter goes on.
    tds::test::clickCell(c, 3, C::Section);
    tds::test::pressOnWindow(&c, Qt::Key_Return);
    EXPECT_EQ(c.Row(), 3);
    EXPECT_EQ(c.Col(), C::TDS);
    EXPECT_EQ(DialogScript::unexpected(), QStringList());
}

// Enter stops once on the totals the program works out (the order above);
// Tab and Shift+Tab pass over them, on a resting cell and from the open
// editor, so that the next entry typed lands in a cell that takes it.
TEST_F(OlderEditing, TabAndShiftTabPassOverTheTotalsTheProgramWorksOut) {
    deductionPage();
    namespace D = O::Ded;
    namespace C = O::Chl;
    struct Case {
        bool challans;
        int from, to;         // Tab on row 1 from `from` comes to `to`
        const char* typed;    // typed into `from` first ("" the resting cell)
        bool back = true;     // Shift+Tab then comes back to `from`
    };
    const Case cases[] = {
        {false, D::EdCess, D::TotTaxDep, ""},  {false, D::EdCess, D::TotTaxDep, "7"},
        {false, D::TotTaxDed, D::TotTaxDep, "", false}, {false, D::EmpRefNo, D::Name, "E1"},
        {true, C::Others, C::ChqNo, ""},       {true, C::Others, C::ChqNo, "25"},
        {true, C::TotDeposit, C::ChqNo, "", false},
    };
    for (const bool challans : {false, true}) {
        if (challans) {
            DialogScript::answerMessage(MsgResult::No);   // the deductions typed are left unsaved
            press(w().CmdPrevious);
            ASSERT_EQ(w().currentPage(), 2);
        }
        FlexGrid& g = challans ? *w().Flx1 : *w().flx;
        CellEditor& e = challans ? *w().TxtGrd1 : *w().TxtGrd;
        for (const Case& c : cases) {
            if (c.challans != challans) continue;
            const QString typed = QString::fromLatin1(c.typed);
            g.setFocus();
            g.select(1, c.from);
            tds::test::typeOnWindow(&g, typed);
            ASSERT_EQ(e.isOpen(), !typed.isEmpty()) << c.from;
            tds::test::pressOnWindow(&g, Qt::Key_Tab);
            EXPECT_FALSE(e.isOpen()) << c.from;
            EXPECT_EQ(g.Row(), 1) << "Tab from column " << c.from;
            EXPECT_EQ(g.Col(), c.to) << "Tab from column " << c.from;
            if (!typed.isEmpty()) EXPECT_TRUE(g.TextMatrix(1, c.from).startsWith(typed)) << c.from;
            // Back: the typed cell before, never the total between.
            if (c.back) {
                tds::test::pressOnWindow(&g, Qt::Key_Tab, Qt::ShiftModifier);
                EXPECT_EQ(g.Col(), c.from) << "Shift+Tab from column " << c.to;
            }
        }
        // From the open editor too.
        const int before = challans ? C::ChqNo : D::TotTaxDep, back = challans ? C::Others : D::EdCess;
        g.setFocus();
        g.select(1, before);
        tds::test::typeOnWindow(&g, QStringLiteral("1"));
        ASSERT_TRUE(e.isOpen());
        tds::test::pressOnWindow(&g, Qt::Key_Tab, Qt::ShiftModifier);
        EXPECT_EQ(g.Col(), back) << "Shift+Tab in the editor on column " << before;
    }
}

TEST_F(OlderEditing, AChallanRowStartsInItsSerialAndItsEntriesAreChecked) {
    openChallans();
    FlexGrid& g = *w().Flx1;
    CellEditor& e = *w().TxtGrd1;
    namespace C = O::Chl;
    // Nothing opens in a row without a serial, nor in a serial under one without.
    for (const auto& [row, col] : {std::pair{1, C::TDS}, std::pair{2, C::SrNo}, std::pair{1, C::ChqNo}}) {
        g.setFocus();
        g.select(row, col);
        QTest::keyClicks(&g, QStringLiteral("5"));
        EXPECT_FALSE(e.isOpen()) << row << "/" << col;
    }
    // The serial takes digits (and "-") only.
    type(g, e, 1, C::SrNo, QStringLiteral("1a2"));
    EXPECT_EQ(g.TextMatrix(1, C::SrNo), QStringLiteral("12"));
    type(g, e, 1, C::BSR, QStringLiteral("051003299"));
    EXPECT_EQ(g.TextMatrix(1, C::BSR), QStringLiteral("0510032"));
    type(g, e, 1, C::ChallanNo, QStringLiteral("1234567890"));
    EXPECT_EQ(g.TextMatrix(1, C::ChallanNo), QStringLiteral("123456789"));
    type(g, e, 1, C::Interest, QStringLiteral("7.5"));
    EXPECT_EQ(g.TextMatrix(1, C::Interest), QStringLiteral("7.50"));

    // The deposit date and the book entry are checked when the editor closes.
    const struct {
        int col;
        const char* text;
        const char* message;
    } refused[] = {{C::DepDate, "7/5/2023", "Enter Date in dd/mm/yyyy format"},
                   {C::DepDate, "31/04/2023", "Invalid Date "},
                   {C::BookEntry, "x", "Enter Y or N"}};
    for (const auto& r : refused) {
        open(g, e, 1, r.col, QStringLiteral("1"));
        e.lineEdit()->setText(QString::fromLatin1(r.text));
        DialogScript::answerMessage(MsgResult::OK);
        QTest::keyClick(e.lineEdit(), Qt::Key_Return);
        EXPECT_EQ(DialogScript::messages().last(), QString::fromLatin1(r.message));
        EXPECT_TRUE(e.isOpen());
        QTest::keyClick(e.lineEdit(), Qt::Key_Escape);
    }
    EXPECT_EQ(g.TextMatrix(1, C::DepDate), QString());
    type(g, e, 1, C::DepDate, QStringLiteral("07052023"));
    EXPECT_EQ(g.TextMatrix(1, C::DepDate), QStringLiteral("07/05/2023"));
    // "n" is written "N", and the cursor goes on to the next challan.
    type(g, e, 1, C::BookEntry, QStringLiteral("n"));
    EXPECT_EQ(g.TextMatrix(1, C::BookEntry), QStringLiteral("N"));
    EXPECT_EQ(g.Row(), 2);
    EXPECT_EQ(g.Col(), C::SrNo);
}

TEST_F(OlderEditing, ThePopUpMenuDeletesRowsAtOnceAndFinds) {
    deductionPage();
    QStringList items;
    for (QAction* a : w().mnuShort->actions())
        if (!a->isSeparator()) items << a->text();
    EXPECT_EQ(items, (QStringList{"Print Challan", "F&ill", "&Delete Rows", "&Clear", "&Find...", "Paste from Excel"}));
    auto action = [this](const char* name) {
        QAction* a = w().mnuShort->findChild<QAction*>(QLatin1String(name));
        if (!a)
            for (QAction* b : w().mnuShort->actions())
                if (b->objectName() == QLatin1String(name)) a = b;
        return a;
    };
    QAction* del = action("mnuDelRows");
    QAction* find = action("mnuFind");
    ASSERT_NE(del, nullptr);
    ASSERT_NE(find, nullptr);

    // Two stored rows of Asha.
    FlexGrid& g = *w().flx;
    for (int r : {1, 2}) {
        g.setTextMatrix(r, O::Ded::ChSrNo, QStringLiteral("1"));
        g.setTextMatrix(r, O::Ded::DeCode, QStringLiteral("11"));
        g.setTextMatrix(r, O::Ded::PayDate, QStringLiteral("30/04/2023"));
        g.setTextMatrix(r, O::Ded::TDS, QStringLiteral("100"));
    }
    press(w().CmdNext);
    ASSERT_EQ(count("[24_DEDUCTEE_TRANS]"), 2);
    ASSERT_EQ(count("FORM_16"), 1);
    const int rows = g.Rows();

    // The challan those rows name stays, told, with its grid row.
    press(w().CmdPrevious);
    ASSERT_EQ(w().currentPage(), 2);
    w().Flx1->select(1, O::Chl::TDS);
    DialogScript::answerMessage(MsgResult::Yes);
    DialogScript::answerMessage(MsgResult::OK);
    del->trigger();
    EXPECT_TRUE(DialogScript::messages().last().contains(QStringLiteral("Deductee rows are entered against this challan")));
    EXPECT_EQ(count("CHALLAN_TRANS"), 1);
    EXPECT_EQ(w().Flx1->TextMatrix(1, O::Chl::SrNo), QStringLiteral("1"));
    press(w().CmdNext);
    ASSERT_EQ(w().currentPage(), 1);

    // No: nothing. Yes over one cell of each row: both rows, whole, from the
    // table at once; the employee's Form 16 row goes with the last of them.
    g.select(1, O::Ded::TDS, 2, O::Ded::TDS);
    DialogScript::answerMessage(MsgResult::No);
    del->trigger();
    EXPECT_EQ(count("[24_DEDUCTEE_TRANS]"), 2);
    EXPECT_EQ(g.TextMatrix(1, O::Ded::TDS), QStringLiteral("100.00"));
    g.select(1, O::Ded::TDS, 2, O::Ded::TDS);
    DialogScript::answerMessage(MsgResult::Yes);
    del->trigger();
    EXPECT_EQ(DialogScript::messages().last(),
              QStringLiteral("Are you sure you want to Delete the contents in selected row(s)."));
    EXPECT_EQ(count("[24_DEDUCTEE_TRANS]"), 0);
    EXPECT_EQ(count("FORM_16"), 0);
    EXPECT_EQ(g.Rows(), rows);
    for (int col : {O::Ded::ChSrNo, O::Ded::DeCode, O::Ded::SrNo}) EXPECT_EQ(g.TextMatrix(1, col), QString());

    // F12 and "&Find..." open the find window over the grid.
    int finds = 0;
    for (int i = 0; i < 2; ++i)
        DialogScript::answerModal([&finds](QDialog& d) {
            if (dynamic_cast<frmFind*>(&d)) ++finds;
            d.reject();
        });
    g.setFocus();
    g.select(1, 0);
    QTest::keyClick(&g, Qt::Key_F12);
    find->trigger();
    EXPECT_EQ(finds, 2);

    // The import menu's database item is not there yet.
    DialogScript::answerMessage(MsgResult::OK);
    w().mun_DBF->trigger();
    EXPECT_EQ(DialogScript::messages().last(), QStringLiteral("This facility will available with next updation."));
}

TEST_F(OlderEditing, CtrlF1WritesTheTaxSurchargeAndCessOfTheChallansSection) {
    db().execute(QStringLiteral("INSERT INTO RATES_MASTER (Sec_Id, Prev_Year, TaxPerc_Others, SurPerc_Others, "
                                "EdCessrPerc_Others) VALUES (2, '2024', 10, 0, 4)"));
    deductionPage();
    w().Flx1->setTextMatrix(1, O::Chl::Section, QStringLiteral("92B"));
    FlexGrid& g = *w().flx;
    g.setTextMatrix(1, O::Ded::AmtPaid, QStringLiteral("12345.00"));
    g.setFocus();
    g.select(1, O::Ded::AmtPaid);
    QTest::keyClick(&g, Qt::Key_F1, Qt::ControlModifier);   // only on "TDS"
    EXPECT_EQ(g.TextMatrix(1, O::Ded::TDS), QString());
    g.select(1, O::Ded::TDS);
    QTest::keyClick(&g, Qt::Key_F1, Qt::ControlModifier);
    EXPECT_EQ(g.TextMatrix(1, O::Ded::TDS), QStringLiteral("1234.50"));
    EXPECT_EQ(g.TextMatrix(1, O::Ded::Surcharge), QStringLiteral("0.00"));   // a zero rate
    EXPECT_EQ(g.TextMatrix(1, O::Ded::EdCess), QStringLiteral("49.38"));

    // "New &Deductee..." opens the deductee master on a new employee.
    DialogScript::answerModal([](QDialog& d) {
        EXPECT_EQ(d.objectName(), QStringLiteral("FrmDedtee"));
        d.reject();
    });
    press(w().CmdNewD);
    EXPECT_EQ(DialogScript::pending(), 0);
}

TEST_F(OlderEditing, RowsNeverStoredAreDeletedFromTheGridOnly) {
    deductionPage();
    FlexGrid& g = *w().flx;
    const int rows = g.Rows();
    const int stored = count("CHALLAN_TRANS");
    // Shift+Delete on the last row: answered No nothing, Yes leaves a blank
    // row in its place.
    const int last = rows - 1;
    g.setTextMatrix(last, O::Ded::EmpRefNo, QStringLiteral("E1"));
    g.setFocus();
    g.select(last, O::Ded::EmpRefNo);
    DialogScript::answerMessage(MsgResult::No);
    QTest::keyClick(&g, Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_EQ(g.TextMatrix(last, O::Ded::EmpRefNo), QStringLiteral("E1"));
    DialogScript::answerMessage(MsgResult::Yes);
    QTest::keyClick(&g, Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_EQ(g.Rows(), rows);
    EXPECT_EQ(g.TextMatrix(last, O::Ded::EmpRefNo), QString());
    // "Delete Rows" over a row never saved: the grid row is emptied, no table changes.
    g.setTextMatrix(2, O::Ded::EmpRefNo, QStringLiteral("E2"));
    g.select(2, O::Ded::EmpRefNo);
    QAction* del = nullptr;
    for (QAction* a : w().mnuShort->actions())
        if (a->objectName() == QLatin1String("mnuDelRows")) del = a;
    ASSERT_NE(del, nullptr);
    DialogScript::answerMessage(MsgResult::Yes);
    del->trigger();
    EXPECT_EQ(g.TextMatrix(2, O::Ded::EmpRefNo), QString());
    EXPECT_EQ(g.TextMatrix(1, O::Ded::ChSrNo), QStringLiteral("1"));   // the rows around stay
    EXPECT_EQ(g.Rows(), rows);
    EXPECT_EQ(count("CHALLAN_TRANS"), stored);
}

TEST_F(OlderEditing, ClearAndFillDownLeaveTheRowsKeys) {
    deductionPage();
    FlexGrid& g = *w().flx;
    auto action = [this](const char* name) {
        for (QAction* a : w().mnuShort->actions())
            if (a->objectName() == QLatin1String(name)) return a;
        for (QMenu* m : w().mnuShort->findChildren<QMenu*>())
            for (QAction* a : m->actions())
                if (a->objectName() == QLatin1String(name)) return a;
        return static_cast<QAction*>(nullptr);
    };
    QAction* clear = action("mnuClear");
    QAction* down = action("mnuFill_Down");
    ASSERT_NE(clear, nullptr);
    ASSERT_NE(down, nullptr);
    for (int r : {1, 2}) {
        g.setTextMatrix(r, O::Ded::EmpRefNo, QStringLiteral("E%1").arg(r));
        g.setTextMatrix(r, O::Ded::DeCode, QStringLiteral("1%1").arg(r));
        g.setTextMatrix(r, O::Ded::SrNo, QStringLiteral("7%1").arg(r));
    }
    // Fill Down over whole rows: every cell but the keys takes the text of
    // the block's first cell (the challan serial).
    g.select(1, 0, 2, O::Ded::Count - 1);
    down->trigger();
    EXPECT_EQ(g.TextMatrix(1, O::Ded::EmpRefNo), QStringLiteral("1"));
    EXPECT_EQ(g.TextMatrix(2, O::Ded::EmpRefNo), QStringLiteral("1"));
    EXPECT_EQ(g.TextMatrix(1, O::Ded::DeCode), QStringLiteral("11"));
    EXPECT_EQ(g.TextMatrix(2, O::Ded::DeCode), QStringLiteral("12"));
    EXPECT_EQ(g.TextMatrix(2, O::Ded::SrNo), QStringLiteral("72"));
    // Clear likewise empties all but the keys, after its question.
    g.select(1, 0, 2, O::Ded::Count - 1);
    DialogScript::answerMessage(MsgResult::Yes);
    clear->trigger();
    EXPECT_EQ(DialogScript::messages().last(), QStringLiteral("Sure to Clear the details"));
    EXPECT_EQ(g.TextMatrix(1, O::Ded::EmpRefNo), QString());
    EXPECT_EQ(g.TextMatrix(1, O::Ded::ChSrNo), QString());
    EXPECT_EQ(g.TextMatrix(1, O::Ded::DeCode), QStringLiteral("11"));
    EXPECT_EQ(g.TextMatrix(1, O::Ded::SrNo), QStringLiteral("71"));
}

// Every date cell of both grids, key by key as the user types: with the
// slashes, without them, and over the date the cell holds.
TEST_F(OlderEditing, DateCellsTakeDatesTypedWithOrWithoutSlashesOverWhatTheyHold) {
    deductionPage();
    namespace D = O::Ded;
    namespace C = O::Chl;
    tds::test::typeDatesIntoCells(*w().flx, *w().TxtGrd, 1, {D::PayDate, D::DedDate, D::C330, D::C330_1},
                                  QStringLiteral("05/2023"));
    DialogScript::answerMessage(MsgResult::No);   // "C&hallan" leaves the deductions typed unsaved
    press(w().CmdPrevious);
    ASSERT_EQ(w().currentPage(), 2);
    tds::test::typeDatesIntoCells(*w().Flx1, *w().TxtGrd1, 1, {C::DepDate}, QStringLiteral("05/2023"));
}

// The list cells (the deduction's challan and employee, the challan's
// section) by typing: the key that opens the list is its first character,
// the typed value chooses the row it begins; one that begins none is
// refused with a message and the cell keeps what it held.
TEST_F(OlderEditing, ListCellsChooseTheRowTheTypedValueBegins) {
    // The deductor's group lists its employees.
    db().execute(QStringLiteral("INSERT INTO DEDUCTEE_MASTER (DECODE, DRCODE, DNAME, PAN) VALUES (12, 1, 'Bina Sen', 'ABCPS1234K')"));
    db().execute(QStringLiteral("UPDATE DEDUCTEE_MASTER SET GCODE = 3"));
    deductionPage();
    namespace D = O::Ded;
    namespace C = O::Chl;
    // The challan list opens on the stored challans: a second one.
    auto& c = *w().Flx1;
    DialogScript::answerMessage(MsgResult::No);   // "C&hallan" leaves the deductions typed unsaved
    press(w().CmdPrevious);
    c.setTextMatrix(2, C::SrNo, QStringLiteral("2"));
    c.setTextMatrix(2, C::Section, QStringLiteral("192"));
    c.setTextMatrix(2, C::TDS, QStringLiteral("500"));
    c.setTextMatrix(2, C::DepDate, QStringLiteral("07/06/2023"));
    c.setTextMatrix(2, C::ChallanNo, QStringLiteral("00102"));
    c.setTextMatrix(2, C::BookEntry, QStringLiteral("N"));
    press(w().CmdNext);
    ASSERT_EQ(w().currentPage(), 1);
    w().flx->setTextMatrix(1, D::ChSrNo, QString());

    tds::test::typeChoicesIntoPickLists(*w().flx, 1, {
        {D::ChSrNo, "2", "2"},       {D::ChSrNo, "1", "1"},        {D::ChSrNo, "7", nullptr},
        {D::Name, "bi", "Bina Sen"}, {D::Name, "asha", "Asha Rao"}, {D::Name, "z", nullptr},
    });
    DialogScript::answerMessage(MsgResult::No);   // "C&hallan" leaves the deductions typed unsaved
    press(w().CmdPrevious);
    ASSERT_EQ(w().currentPage(), 2);
    tds::test::typeChoicesIntoPickLists(*w().Flx1, 1, {{C::Section, "92b", "92B"}, {C::Section, "x", nullptr}});
}
