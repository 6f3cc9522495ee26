// The older 24Q correction window (Frm24_q): the correction type codes, the
// component run for "FORM24Q", the deductee and challan loads (correction
// rows win, seeding from the filed rows, grid growth), the grid totals, the
// Form 27A load, the Form 16 correction rows, the grid helpers, saves that
// fail half way, and the window's moves from the deductor tab to the saved
// correction and back.
#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QStatusBar>
#include <QTest>
#include <memory>
#include "alike_rows.h"

#include "certificates/Form16Worksheet.h"
#include "platform/ui/grid.h"
#include "revised/Frm16QCorr.h"
#include "returns/nonsalary/EditorServices.h"
#include "revised/CorrChallanGrid.h"
#include "revised/Frm24qData.h"
#include "revised/Frm24qWindow.h"
#include "revised/RevisedCommands.h"
#include "revised/clsDIZO.h"
#include "revised_support.h"
#include "shell/Dispatcher.h"
#include "shell/frmMain.h"
#include "support/child_process.h"
#include "support/typing.h"
#include "support/window_keys.h"

using namespace tds::revised;
using revised_test::Dialogs;
using tds::db::Value;
using tds::ui::FlexGrid;
namespace Q = tds::revised::frm24q;
namespace Ded = tds::revised::frm24q::Ded;
namespace Chl = tds::revised::frm24q::Chl;
namespace Perq = tds::revised::frm24q::Perq;

// GoogleTest finds PrintTo by looking in the namespace of the printed type, so the overload must
// stand where QString itself is declared. These macros open that namespace when Qt is built with
// one and expand to nothing otherwise. Without the overload a failed comparison would print the
// string as a container of characters.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace {

// Fixture for the tests of this window. SetUp supplies one deductor and two employees, and a test
// adds the filed statement with fileStatement() when it needs one. The load and save functions can
// then be called directly with key() and a bare grid, or through the window that pickQuarter2()
// and toDeductees() open.
class Older24 : public revised_test::RunTest {
public:
    Older24() : RunTest("2009") {}
    // The base class sets up first, since the inserts below go through db(). The master gets
    // employees 501 and 502 only; 999, which a filed row also uses, stays out so that the load of
    // an unknown employee can be checked.
    void SetUp() override {
        RunTest::SetUp();
        answerDeductorList();
        addDeductor();
        db().execute(QStringLiteral("INSERT INTO DEDUCTEE_MASTER (DECODE, DNAME, PAN, DrCode, GCODE) VALUES "
                                    "(501, 'ASHA RAO', 'ABCPR1234K', 70000, 3), (502, 'VIJAY SHAH', 'ABCPS5678L', 70000, 3)"));
    }
    // The window is destroyed before the base class takes down what it set up, because the window
    // works on that run and its database. Resetting an empty pointer does nothing, so tests that
    // open no window end here as well.
    void TearDown() override {
        w.reset();
        RunTest::TearDown();
    }
    // The table name is put into the SQL text as it stands, so a name that begins with a digit
    // must be passed with its square brackets, as in [24_Deductee_Trans_CORR].
    int count(const QString& table) { return db().scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt(); }
    // Deductor, year and quarter of the statement that fileStatement() stores. The quarter counts
    // from 1 here, while the window's quarter list counts from 0, so quarter 2 is index 1 there.
    Q::Key key() const { return {70000, QStringLiteral("2008"), 2}; }

    // The filed statement of quarter 2 of 2007-08: header, two challans,
    // three deduction rows (the second in challan 1 after the third's).
    void fileStatement() {
        // The window tests look for two of these values: StDed 'O' appears as "Others" in the
        // status list, and PerName appears in box 10.
        db().execute(QStringLiteral(
            "INSERT INTO DEDUCTOR_TRANS (SRNO, DRCODE, prev_year, FMNo, FQUARTER, ACKNO, StDed, PerName, RESPSTATE, "
            "ChAddr) VALUES (5, 70000, '2008', '24', 2, 'MUMA01234B', 'O', 'R K SHAH', '27', 'N')"));
        // In challan 1 the parts add up to the deposit, 1500 + 0 + 45 + 10 + 0 = 1555, while the
        // sum for its deductees, 1545, leaves out the interest of 10. Challan 2 has a NULL
        // surcharge and NULL sums. The two deposits together give the 2455.50 that the challan tab
        // shows.
        db().execute(QStringLiteral(
            "INSERT INTO CHALLAN_TRANS (SRNO, DRCODE, PREV_YEAR, FMNO, FQUARTER, CHSRNO, SecCode, AmtDed, SurChg, Cess, "
            "Interest, Others, TotDeposit, BBC, DtTrans, ChNo, BookEntry, TDSTotTaxDepo, TDSIncomeTax) VALUES "
            "(11, 70000, '2008', '24', 2, 1, '92B', 1500, 0, 45, 10, 0, 1555, '0510032', '2007-07-07', '00123', 'N', "
            "1545, 1500), "
            "(12, 70000, '2008', '24', 2, 2, '92B', 900.5, NULL, 0, 0, 0, 900.5, '0510033', '2007-08-07', '00124', 'N', "
            "NULL, NULL)"));
        // Row 21 holds 35 in TotIncDed and 30 in EducationCess, so a test can tell which of the
        // two columns a figure came from. With TDS, surcharge and education cess the rows come to
        // 1030, 15 and 515, the total of 1560 that the window tests expect. Employee 999 of row 23
        // has no master row.
        db().execute(QStringLiteral(
            "INSERT INTO [24_DEDUCTEE_TRANS] (SRNO, DeCode, DrCode, Prev_Year, FQUARTER, ChSrNo, RowNo, EmpSrNo, "
            "DtPayCredit, AmtPayCredit, TDSITax, TDSSChg, EducationCess, TotIncDed, TotTaxDep, DtDeduct, DtEmpFrom, "
            "DtEmpTo, AmtSal, AmtHRA, IncTaxonTot, IncReb88B, IncRel89) VALUES "
            "(21, 501, 70000, '2008', 2, 1, 2, 'E1', '2007-07-01', 50000, 1000, 0, 30, 35, 1030, '2007-07-01', "
            "'2007-04-01', '2008-03-31', 120000, 12.5, 9000, 100, 50), "
            "(22, 502, 70000, '2008', 2, 2, 1, 'E2', '2007-07-02', 30000, NULL, NULL, 15, NULL, 515, NULL, NULL, NULL, "
            "NULL, 0, NULL, NULL, NULL), "
            "(23, 999, 70000, '2008', 2, 1, 1, 'E3', NULL, 0, 500, 0, 15, 15, 515, NULL, NULL, NULL, NULL, NULL, NULL, "
            "NULL, NULL)"));
    }
    void open() { showWindow(w); }
    // The window on quarter 2 of 2007-08 with the deductor picked.
    void pickQuarter2() {
        open();
        // Year and quarter are set before the deductor is picked, so that the pick finds the
        // header of this statement and not that of the quarter the window opens on.
        w->Text1[3]->setText(QStringLiteral("2008"));
        w->cmbQuarter->setCurrentIndex(1);
        pickDeductor(*w);
    }
    // The window on the deductee tab of quarter 2's statement.
    void toDeductees() {
        pickQuarter2();
        // Next on the deductor tab stores the header and loads the deductees, and the tab changes
        // only if both succeed. The tab indexes used throughout are 0 for the deductor, 1 for the
        // deductees, 2 for the challans and 3 for Form 27A.
        tds::test::mousePress(w->CmdNext);
        ASSERT_EQ(w->SSTab->currentIndex(), 1);
    }
    // The filed statement's deductees, with row 1 put in update mode from
    // the mode's drop-down list as the user chooses it.
    void toDeducteesUpdatingRow1() {
        // The filed rows must be in the tables before the window moves to the deductee tab,
        // because that move is what reads them into the grid. Row 1 is then employee 999, the one
        // without a name or PAN.
        fileStatement();
        toDeductees();
        tds::test::typeIntoDropDown(*w->Flx, 1, Ded::Mode, QStringLiteral("u"));
        ASSERT_EQ(w->Flx->TextMatrix(1, Ded::Mode), QStringLiteral("Update"));
    }

    // Empty until open() fills it. A test may call open() again after closing the window, as the
    // reopening check does, and it then goes on with a fresh one.
    std::unique_ptr<Frm24_q> w;
};

// Gives a grid that has had only its column layout applied, with no window around it, for testing
// the functions that work on a grid. Row 0 holds the captions, so the tests write their data from
// row 1.
std::unique_ptr<FlexGrid> grid(void (*layout)(FlexGrid&)) {
    auto g = std::make_unique<FlexGrid>();
    layout(*g);
    return g;
}

// ---------------------------------------------------------------------------
// The type selection and the way in

TEST_F(Older24, TypeSelectionGivesTheCodeOfEachOption) {
    // The order matters as well as the codes: the position in this table is used both to compare
    // the option's text and to choose it in the dialog. Several options share a code, so a code
    // alone does not tell which option was chosen.
    const std::pair<const char*, const char*> expected[] = {
        {"Correction in Deductor Details", "C1"},
        {"Correction in Challan and Deductor Details", "C2"},
        {"Correction in Challan Details", "C2"},
        {"Correction in Challan and Deductee Details", "C3"},
        {"Correction in Deductee Details", "C3"},
        {"Correction in Deductor and Deductee Details", "C3"},
        {"Correction in Deductor Challan and Deductee Details", "C3"},
        {"Correction in PAN of Deductee", "C5"},
        {"Addition of Challan", "C9"},
        {"Cancellation of Statement", "Y"},
    };
    // Fatal on purpose of the loop below, which indexes options() by the positions of this table
    // and would run past its end if the list were shorter.
    ASSERT_EQ(frmRetTypSel::options().size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(expected[i].first);
        EXPECT_EQ(frmRetTypSel::options()[i].first, QString::fromLatin1(expected[i].first));
        frmRetTypSel s;
        EXPECT_EQ(s.chosenType(), QStringLiteral("C1"));   // chosen when it opens
        s.choose(int(i));
        // Neighbouring options can give the same code, such as C2 for the second and third.
        // Clearing the state first makes sure that the code found afterwards was written by this
        // press of Done and not left by the round before.
        State().CorrType.clear();
        s.CmdDone_Click();
        EXPECT_EQ(State().CorrType, QString::fromLatin1(expected[i].second));
    }
    // Only Done closes it.
    frmRetTypSel s;
    s.show();
    // The virtual reject() is what Escape calls on a dialog. Calling it through the base class
    // still runs the dialog's own version, which must leave it open, since the command needs a
    // type before it can go on.
    static_cast<QDialog&>(s).reject();
    EXPECT_TRUE(s.isVisible());
}

TEST_F(Older24, CommandOpensTheTypeSelectionThenTheWindow) {
    scope_.reset();   // the command makes a run of its own
    RegisterRevisedCommands();
    // The command reads the database and the year from these globals because no run is in force at
    // this point. The year set here is the "2008" that ends the text collected from the window.
    DIZO_Main::DatabasePath = databasePath();
    DIZO_Main::PrevEnd = QStringLiteral("2008");
    QString seen;
    {
        // The handlers are used up in the order they are queued, so the type selection must come
        // first and the correction window second.
        Dialogs d;
        d.modal([](QDialog& s) {
            auto* sel = dynamic_cast<frmRetTypSel*>(&s);
            ASSERT_NE(sel, nullptr);
            // Options count from 0, so 7 is "Correction in PAN of Deductee", whose code C5 is then
            // expected in the state when the window opens.
            sel->choose(7);
            sel->CmdDone_Click();
        });
        d.modal([&seen](QDialog& win) {
            auto* f = dynamic_cast<Frm24_q*>(&win);
            ASSERT_NE(f, nullptr);
            // The values are gathered while the window is open and compared after the command has
            // returned. If the window never opens, the text stays empty and the comparison fails.
            seen = win.property("Tag").toString() + u'|' + win.windowTitle() + u'|' + State().CorrType + u'|' +
                   f->cmbQuarter->currentText() + u'|' + f->cmbTypeReturn->currentText() + u'|' + f->Text1[3]->text();
            win.accept();
        });
        tds::shell::Dispatcher::execute(5001);
    }
    EXPECT_EQ(seen, QStringLiteral("24| Form No 24Q|C5|Apr - Jun|Revised Return|2008"));
    // The registrations and the two globals belong to the process and not to the fixture. They are
    // taken back here so that tests running later in the same process do not meet them.
    for (const char* n : {"FORM24Q", "FORM24Q4", "FORM26Q", "FORM27Q", "FORM27EQ"})
        unregisterCorrectionWindow(QString::fromLatin1(n));
    tds::shell::Dispatcher::unregisterComponent(tds::shell::Dispatcher::kRevisedReturns);
    DIZO_Main::DatabasePath.clear();
    DIZO_Main::PrevEnd.clear();
    // Puts the fixture's own run back in force, which was given up at the start, so that the
    // teardown finds the fixture as SetUp left it.
    scope_ = std::make_unique<RunScope>(*run_);
}

// ---------------------------------------------------------------------------
// Loads

TEST_F(Older24, DeducteesAreSeededFromTheFiledRowsThenReadFromTheCorrection) {
    fileStatement();
    // The read looks in the correction table first and turns to the filed rows only when the
    // statement has no correction row. fromCorrection tells the caller which of the two it got.
    Q::DeducteeRows read = Q::ReadDeducteeRows(db(), key());
    ASSERT_FALSE(read.fromCorrection);
    ASSERT_EQ(read.rows.size(), 3u);
    // Challan order, then row number: 23 (challan 1, row 1), 21, 22.
    EXPECT_EQ(read.rows[0][Ded::HiddenDecode], QStringLiteral("999"));
    const QStringList& r = read.rows[1];
    // A seeded row has neither a mode nor a correction key, because nothing has been changed or
    // stored yet. The first save gives it a key.
    EXPECT_EQ(r[Ded::Mode], QString());
    EXPECT_EQ(r[Ded::InternalSrNo], QString());
    EXPECT_EQ(r[Ded::ChSrNo], QStringLiteral("1"));
    EXPECT_EQ(r[Ded::EmpSrNo], QStringLiteral("E1"));
    EXPECT_EQ(r[Ded::PAN], QStringLiteral("ABCPR1234K"));
    EXPECT_EQ(r[Ded::Name], QStringLiteral("ASHA RAO"));
    // Dates are stored as year-month-day and shown as day/month/year, and amounts are shown with
    // two decimals.
    EXPECT_EQ(r[Ded::DtPayCredit], QStringLiteral("01/07/2007"));
    EXPECT_EQ(r[Ded::AmtPaid], QStringLiteral("50000.00"));
    EXPECT_EQ(r[Ded::TDS], QStringLiteral("1000.00"));
    EXPECT_EQ(r[Ded::Surcharge], QStringLiteral("0.00"));
    EXPECT_EQ(r[Ded::Cess], QStringLiteral("30.00"));   // EducationCess, not TotIncDed
    EXPECT_EQ(r[Ded::TotDeducted], QString());          // the totals fill it
    EXPECT_EQ(r[Ded::EmpFrom], QStringLiteral("01/04/2007"));
    EXPECT_EQ(r[Ded::EmpTo], QStringLiteral("31/03/2008"));
    EXPECT_EQ(r[Ded::AmtSal], QStringLiteral("120000.00"));
    EXPECT_EQ(r[Ded::AmtHRA], QStringLiteral("12.50"));
    EXPECT_EQ(r[Ded::ValPerq], QString());
    EXPECT_EQ(r[Ded::LastPAN], QStringLiteral("ABCPR1234K"));
    // 1000 + 0 + 35 = 1035. This column takes TotIncDed, while LastCess below takes the 30 of
    // EducationCess, so the parts shown in the Last columns need not add up to this total.
    EXPECT_EQ(r[Ded::LastTotDed], QStringLiteral("1035.00"));   // TDS + surcharge + TotIncDed
    EXPECT_EQ(r[Ded::LastTotDep], QStringLiteral("1030.00"));
    EXPECT_EQ(r[Ded::LastTDS], QStringLiteral("1000.00"));
    EXPECT_EQ(r[Ded::LastSurcharge], QStringLiteral("0.00"));
    EXPECT_EQ(r[Ded::LastCess], QStringLiteral("30.00"));
    // NULL amounts load empty; the seeded total deducted never is.
    const QStringList& n = read.rows[2];
    // An empty cell and "0.00" mean different things: NULL gives an empty cell, while a stored 0,
    // as in AmtHRA of this row, gives "0.00". LastTotDed is a sum, and a sum of three NULLs is
    // shown as zero.
    EXPECT_EQ(n[Ded::TDS], QString());
    EXPECT_EQ(n[Ded::Surcharge], QString());
    EXPECT_EQ(n[Ded::DtDeduct], QString());
    EXPECT_EQ(n[Ded::AmtHRA], QStringLiteral("0.00"));
    EXPECT_EQ(n[Ded::LastTotDed], QStringLiteral("0.00"));
    // An employee missing from the master loads with his code and no PAN or name.
    EXPECT_EQ(read.rows[0][Ded::PAN], QString());
    EXPECT_EQ(read.rows[0][Ded::Name], QString());
    EXPECT_EQ(read.rows[0][Ded::LastPAN], QString());

    // Once one correction row exists the filed rows are no longer read.
    db().execute(QStringLiteral(
        "INSERT INTO [24_Deductee_Trans_CORR] (SRNO, DeCode, DrCode, Prev_Year, FQUARTER, ChSrNo, EmpSrNo, Updt_Code, "
        "TDSITax, LastPAN, LasttotDed, LasttotDep, LastTDSITax, LastTDSSChg, LastEducationCess, TotIncDed, "
        "EducationCess) VALUES (7, 502, 70000, '2008', 2, 2, 'E2', 'Update', 700, 'ABCPS0000L', 515, 515, 500, NULL, "
        "15, 99, 15)"));
    read = Q::ReadDeducteeRows(db(), key());
    ASSERT_TRUE(read.fromCorrection);
    // One row comes back although three are filed: the two sources are never mixed. A correction
    // with a single row therefore hides the filed rows of the whole statement.
    ASSERT_EQ(read.rows.size(), 1u);
    const QStringList& c = read.rows[0];
    EXPECT_EQ(c[Ded::Mode], QStringLiteral("Update"));
    EXPECT_EQ(c[Ded::InternalSrNo], QStringLiteral("7"));
    // The present PAN is looked up through the employee code, and LastPAN comes from the
    // correction row. The two differ here, 5678 against 0000, so a load that swapped them would
    // fail.
    EXPECT_EQ(c[Ded::PAN], QStringLiteral("ABCPS5678L"));      // always the master's
    EXPECT_EQ(c[Ded::LastPAN], QStringLiteral("ABCPS0000L"));
    // For a correction row this is the stored LasttotDed. It is not worked out again as for a
    // filed row, where TDS, surcharge and TotIncDed would give 700 + 0 + 99 = 799.
    EXPECT_EQ(c[Ded::LastTotDed], QStringLiteral("515.00"));
    EXPECT_EQ(c[Ded::LastSurcharge], QString());
    EXPECT_EQ(c[Ded::TDS], QStringLiteral("700.00"));
}

// Rows in order whose cells repeat or differ from the row before's by a
// little (paise, one character, NULL): each row shows its own values, from
// the correction and seeded from the filed rows alike.
TEST_F(Older24, DeducteeRowsShowTheirOwnValuesWhereTheRowBeforeIsAlike) {
    namespace alike = revised_test::alike_rows;
    // The correction table is tried first and emptied at the end of its round. Any row left in it
    // would hide the filed rows that the second round has to read.
    for (const QString table : {QStringLiteral("[24_Deductee_Trans_CORR]"), QStringLiteral("[24_DEDUCTEE_TRANS]")}) {
        SCOPED_TRACE(table.toStdString());
        alike::store(db(), table, QStringLiteral("2008"), QStringLiteral("2007"));
        const bool corr = table.contains(QStringLiteral("CORR"));
        const auto read = Q::ReadDeducteeRows(db(), key());
        ASSERT_EQ(read.fromCorrection, corr);
        alike::expectShown(read.rows, corr,
                           {Ded::AmtPaid, Ded::TDS, Ded::DtPayCredit, Ded::EmpSrNo, Ded::InternalSrNo, Ded::LastTotDed},
                           QStringLiteral("2007"));
        db().execute(QStringLiteral("DELETE FROM %1").arg(table));
    }
}

TEST_F(Older24, GridsGrowToKeepOneEmptyRowBelowTheLoadedRows) {
    // Each pair is the number of stored rows and the grid rows expected. The grid starts with 20
    // rows, of which row 0 is the caption, so 18 loaded rows still leave one empty. With 19 it
    // needs 1 + 19 + 1 = 21 rows, and with 40 it needs 42.
    for (const auto& [n, rows] : std::vector<std::pair<int, int>>{{0, 20}, {18, 20}, {19, 21}, {40, 42}}) {
        SCOPED_TRACE(n);
        db().execute(QStringLiteral("DELETE FROM [24_DEDUCTEE_TRANS]"));
        for (int i = 1; i <= n; ++i)
            db().execute(QStringLiteral("INSERT INTO [24_DEDUCTEE_TRANS] (SRNO, DeCode, DrCode, Prev_Year, FQUARTER, "
                                        "ChSrNo, RowNo) VALUES (?, 501, 70000, '2008', 2, 1, ?)"),
                         {Value(i), Value(i)});
        auto g = grid(Q::SetGrdCols);
        PutCorrRows(*g, std::move(Q::ReadDeducteeRows(db(), key()).rows), Ded::Count);
        EXPECT_EQ(g->Rows(), rows);
        EXPECT_EQ(g->Cols(), Ded::Count);
        // The last row is the spare one in which the user can start a new entry, so it must hold
        // no employee code.
        EXPECT_TRUE(g->TextMatrix(rows - 1, Ded::HiddenDecode).isEmpty());
    }
}

TEST_F(Older24, ChallansAreSeededWithTheirSumsInThePlainColumns) {
    fileStatement();
    // The challan load is general: the columns and options passed in fit it to this grid and form.
    // Like the deductee load, it reports through fromCorrection whether the rows were seeded.
    const CorrChallanRows read = ReadCorrChallanRows(db(), key().challanKey(), Q::ChallanColumns(), Q::ChallanOptions());
    ASSERT_FALSE(read.fromCorrection);
    ASSERT_EQ(read.rows.size(), 2u);
    const QStringList& r = read.rows[0];
    EXPECT_EQ(r[Chl::Mode], QString());
    EXPECT_EQ(r[Chl::SrNo], QStringLiteral("1"));
    EXPECT_EQ(r[Chl::TDS], QStringLiteral("1500.00"));
    EXPECT_EQ(r[Chl::DtTrans], QStringLiteral("07/07/2007"));
    // The deductees' sums are taken from the filed challan row itself, from TDSTotTaxDepo and
    // TDSIncomeTax. They are not added up from the deductee rows at this point.
    EXPECT_EQ(r[Chl::DedTotTaxDep], QStringLiteral("1545.00"));
    EXPECT_EQ(r[Chl::DedIncomeTax], QStringLiteral("1500.00"));
    EXPECT_EQ(r[Chl::InternalSrNo], QString());
    // The last total is the whole deposit of 1555, with the interest of 10, and not the 1545
    // allotted to the deductees.
    EXPECT_EQ(r[Chl::LastTotTaxDep], QStringLiteral("1555.00"));
    EXPECT_EQ(r[Chl::LastBSR], QStringLiteral("0510032"));
    EXPECT_EQ(r[Chl::LastDtTrans], QStringLiteral("07/07/2007"));
    EXPECT_EQ(r[Chl::LastChNo], QStringLiteral("00123"));
    // These columns have nothing to be seeded from and must stay empty, not zero. The Corr columns
    // get their figures later, from the modes of the deductee rows.
    for (int c : {Chl::DedInterest, Chl::DedOthers, Chl::CorrTotTaxDep, Chl::CorrIncomeTax, Chl::CorrSurcharge, Chl::CorrCess})
        EXPECT_EQ(r[c], QString()) << c;
    EXPECT_EQ(read.rows[1][Chl::Surcharge], QString());   // NULL
}

// ---------------------------------------------------------------------------
// Totals

TEST_F(Older24, DeducteeTotalsFollowTheAnnexureLines) {
    // Both lists pair a column with a text: the cells typed into row 1, and the cells expected
    // after the totals have run. Only the columns listed as expected are checked.
    struct Case {
        const char* name;
        std::vector<std::pair<int, const char*>> cells;
        std::vector<std::pair<int, const char*>> expected;
    };
    // The chain in numbers: 100000 + 5000 + 1000 = 106000, less 150 is 105850, less 2000 is
    // 103850, less 501 is 103349. The 501 is 500 + 1, as reading "1,500.00" stops at the comma. On
    // the tax side, 9000 - 1000 = 8000, plus 80 and 20 is 8100, less the relief of 100 is 8000,
    // less the 10.12 deducted leaves 7989.88. In the second case 100 - 150 is held at zero, and so
    // is 0 - 30 + 10, but the last line may go negative: 0 - 5 = -5.00.
    const Case cases[] = {
        {"tax chain",
         {{Ded::ChSrNo, "1"}, {Ded::TDS, "10.1234"}, {Ded::AmtSal, "100000"}, {Ded::AmtHRA, "5000"}, {Ded::ValPerq, "1000"},
          {Ded::Ded16_1, "100"}, {Ded::Ded16_3, "50"}, {Ded::IncHP, "-2000"}, {Ded::AmtDed80G, "500"},
          {Ded::AmtDedVIA, "1,500.00"}, {Ded::IncTaxonTot, "9000"}, {Ded::IncReb88, "1000"}, {Ded::IncSChg, "80"},
          {Ded::IncEdCess, "20"}, {Ded::IncRel89, "100"}},
         {{Ded::TotDeducted, "10.12"}, {Ded::Tot, "106000.00"}, {Ded::TotDed, "150.00"}, {Ded::IncChg, "105850.00"},
          {Ded::GrInc, "103850.00"}, {Ded::TotAmtDed, "501.00"}, {Ded::TotTaxInc, "103349.00"},
          {Ded::TotIncPay, "8000.00"}, {Ded::IncTotal, "8100.00"}, {Ded::NetTax, "8000.00"}, {Ded::TaxPayRef, "7989.88"}}},
        {"rebates above the tax",
         {{Ded::ChSrNo, "1"}, {Ded::IncTaxonTot, "100"}, {Ded::IncReb88, "50"}, {Ded::IncReb88D, "100"},
          {Ded::IncSChg, "-30"}, {Ded::IncEdCess, "10"}, {Ded::TDS, "5"}},
         {{Ded::TotIncPay, "0.00"}, {Ded::IncTotal, "0.00"}, {Ded::NetTax, "0.00"}, {Ded::TaxPayRef, "-5.00"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto g = grid(Q::SetGrdCols);
        // The challan serial is among the cells of each case because a row without one ends the
        // walk, and nothing would be worked out.
        for (const auto& [col, t] : c.cells) g->setTextMatrix(1, col, QString::fromLatin1(t));
        Q::SetTotals(*g);
        for (const auto& [col, t] : c.expected) EXPECT_EQ(g->TextMatrix(1, col), QString::fromLatin1(t)) << col;
    }
    // The walk ends at the first row whose challan serial is blank; a
    // "Delete" row is out of the statement and counts in no total.
    auto g = grid(Q::SetGrdCols);
    g->setTextMatrix(1, Ded::ChSrNo, QStringLiteral("1"));
    g->setTextMatrix(1, Ded::Mode, QStringLiteral("Delete"));
    g->setTextMatrix(1, Ded::TDS, QStringLiteral("100"));
    // Blanks alone count as no serial, so the walk stops at row 2 and row 3 is not reached,
    // although it has a serial and an amount.
    g->setTextMatrix(2, Ded::ChSrNo, QStringLiteral("  "));
    g->setTextMatrix(3, Ded::ChSrNo, QStringLiteral("1"));
    g->setTextMatrix(3, Ded::TDS, QStringLiteral("50"));
    EXPECT_EQ(Q::SetTotals(*g), tds::Decimal());
    EXPECT_EQ(g->TextMatrix(3, Ded::TotDeducted), QString());
    g->setTextMatrix(1, Ded::Mode, QStringLiteral("Update"));
    // The sum is 100 and not 150. Changing the mode alone brought row 1 back into the total, and
    // row 3 still lies below the end of the walk.
    EXPECT_EQ(Q::SetTotals(*g), tds::Decimal(100));
    auto empty = grid(Q::SetGrdCols);
    EXPECT_EQ(Q::SetTotals(*empty), tds::Decimal());
}

TEST_F(Older24, PerquisiteAndChallanTotals) {
    // The fields beginning with c are typed into the column of that number, and those beginning
    // with e are expected after the totals have run. Column 357 is in both groups because the
    // totals may overwrite what was typed there.
    struct PerqCase {
        const char* c356;
        const char* c357;
        const char* c358;
        const char* c361;
        const char* e357;
        const char* e359;
        const char* e360;
        const char* e362;
    };
    // A value in 356, even "0", sets 357, 359 and 360 to zero: 0 - 50 = -50.00 and 2000 - 500 =
    // 1500.00. Only when 356 is empty do the others count. Then 357 keeps its typed text "100"
    // without reformatting, 359 is a tenth of 5000, and 360 is 100 + 500 = 600.
    const PerqCase perq[] = {
        {"0", "700", "900", "50", "0.00", "0.00", "0.00", "-50.00"},
        {"", "100", "5000", "0", "100", "500.00", "600.00", "600.00"},
        {"2000", "1", "1", "500", "0.00", "0.00", "0.00", "1500.00"},
    };
    for (const PerqCase& c : perq) {
        auto g = grid(Q::SetPerqCols);
        EXPECT_EQ(g->TextMatrix(0, Perq::FirstValue), QStringLiteral("355"));
        EXPECT_EQ(g->TextMatrix(0, Perq::LastValue), QStringLiteral("368"));
        g->setTextMatrix(1, Perq::Name, QStringLiteral("  "));   // blanks do not end the walk
        g->setTextMatrix(1, Perq::C356, QString::fromLatin1(c.c356));
        g->setTextMatrix(1, Perq::C357, QString::fromLatin1(c.c357));
        g->setTextMatrix(1, Perq::C358, QString::fromLatin1(c.c358));
        g->setTextMatrix(1, Perq::C361, QString::fromLatin1(c.c361));
        Q::SetTotals_Perq(*g);
        EXPECT_EQ(g->TextMatrix(1, Perq::C357), QString::fromLatin1(c.e357));
        EXPECT_EQ(g->TextMatrix(1, Perq::C359), QString::fromLatin1(c.e359));
        EXPECT_EQ(g->TextMatrix(1, Perq::C360), QString::fromLatin1(c.e360));
        EXPECT_EQ(g->TextMatrix(1, Perq::C362), QString::fromLatin1(c.e362));
    }
    // The parts of row 1 come to 100 + 10 + 3.333 + 1 + 2 = 116.333, shown and summed as 116.33.
    // Here the TDS cell decides how far the walk goes: a cell with a blank counts as zero and the
    // walk goes on, while an empty one ends it.
    auto ch = grid(Q::SetChlCols);
    ch->setTextMatrix(1, Chl::TDS, QStringLiteral("100"));
    ch->setTextMatrix(1, Chl::Surcharge, QStringLiteral("10"));
    ch->setTextMatrix(1, Chl::Cess, QStringLiteral("3.333"));
    ch->setTextMatrix(1, Chl::Interest, QStringLiteral("1"));
    ch->setTextMatrix(1, Chl::Others, QStringLiteral("2"));
    ch->setTextMatrix(2, Chl::TDS, QStringLiteral(" "));   // blanks go on
    ch->setTextMatrix(3, Chl::TDS, QString());
    ch->setTextMatrix(4, Chl::TDS, QStringLiteral("99"));
    EXPECT_EQ(Q::SetTotals_Challan(*ch), *tds::Decimal::parse(QStringLiteral("116.33")));
    EXPECT_EQ(ch->TextMatrix(1, Chl::TotDeposit), QStringLiteral("116.33"));
    EXPECT_EQ(ch->TextMatrix(2, Chl::TotDeposit), QStringLiteral("0.00"));
    // Row 4 lies below the empty TDS cell of row 3, so its 99 is neither totalled nor added to the
    // sum.
    EXPECT_EQ(ch->TextMatrix(4, Chl::TotDeposit), QString());
}

// ---------------------------------------------------------------------------
// Helpers

TEST_F(Older24, GridHelpers) {
    // The year is the one in which the statement's year ends, so for "2008" the first three
    // quarters close in 2007 and only the last in 2008. An index outside 0 to 3, such as -1 for a
    // list with nothing chosen, gives an empty text.
    const std::pair<int, const char*> dates[] = {{0, "30/06/2007"}, {1, "30/09/2007"}, {2, "31/12/2007"},
                                                 {3, "31/03/2008"}, {-1, ""},           {4, ""}};
    for (const auto& [i, d] : dates) EXPECT_EQ(Q::GetQtrEndDate(QStringLiteral("2008"), i), QString::fromLatin1(d)) << i;

    auto ch = grid(Q::SetChlCols);
    for (const auto& [r, s] : std::vector<std::pair<int, const char*>>{{1, "3"}, {2, ""}, {3, "1"}, {4, ""}, {5, "01"}, {6, "3"}})
        ch->setTextMatrix(r, Chl::SrNo, QString::fromLatin1(s));
    // The result is the later row of the first pair found, searching from the top. Row 1 matches
    // row 6 and is reported before the pair in rows 3 and 5. The two empty serials in rows 2 and 4
    // are not duplicates of each other.
    EXPECT_EQ(Q::FindDuplicateChSrNo(*ch), 6);
    ch->setTextMatrix(6, Chl::SrNo, QStringLiteral("4"));
    // Serials are compared as numbers, so "1" in row 3 and "01" in row 5 are the same challan.
    EXPECT_EQ(Q::FindDuplicateChSrNo(*ch), 5);
    ch->setTextMatrix(5, Chl::SrNo, QStringLiteral("5"));
    EXPECT_EQ(Q::FindDuplicateChSrNo(*ch), 0);

    // Totals by mode: challans 1 and 4 and 5.
    auto d = grid(Q::SetGrdCols);
    // Fills the cells of one deductee row that the totals by mode depend on. The serials left in
    // the challan grid above put challan 1 in row 3, challan 5 in row 5 and challan 4 in row 6,
    // which explains the row numbers checked below.
    auto row = [&](int r, const char* mode, const char* ch, const char* dep, const char* lastDep, const char* tds) {
        d->setTextMatrix(r, Ded::Mode, QString::fromLatin1(mode));
        d->setTextMatrix(r, Ded::ChSrNo, QString::fromLatin1(ch));
        d->setTextMatrix(r, Ded::TotDeposited, QString::fromLatin1(dep));
        d->setTextMatrix(r, Ded::LastTotDep, QString::fromLatin1(lastDep));
        d->setTextMatrix(r, Ded::TDS, QString::fromLatin1(tds));
    };
    row(1, "Update", "1", "1000", "800", "");
    row(2, "Delete", "4", "", "", "500");
    row(3, "PAN Update", "5", "70", "60", "70");
    row(4, "Add", "", "999", "", "999");   // no challan: counts nowhere
    // Two sets of sums are built for each challan. The Ded columns add up the rows that remain in
    // the statement, so a "Delete" row is left out. The Corr columns add up the records the
    // correction carries, so "Update" and "Delete" rows count there. Challan 1 carries the full
    // 1000, not the change of 200 from the last figure.
    Q::SetChallanTotalsByMode(*d, *ch);
    EXPECT_EQ(ch->TextMatrix(3, Chl::DedTotTaxDep), QStringLiteral("1000.00"));
    EXPECT_EQ(ch->TextMatrix(3, Chl::CorrTotTaxDep), QStringLiteral("1000.00"));   // the record as corrected
    EXPECT_EQ(ch->TextMatrix(6, Chl::DedIncomeTax), QString());   // deleted: out of the statement,
    EXPECT_EQ(ch->TextMatrix(6, Chl::CorrIncomeTax), QStringLiteral("500.00"));   // but its record is carried
    EXPECT_EQ(ch->TextMatrix(5, Chl::DedTotTaxDep), QStringLiteral("70.00"));
    // A "PAN Update" row changes no amount. Its 70 counts in the statement's sum but not in the
    // corrected one.
    EXPECT_EQ(ch->TextMatrix(5, Chl::CorrTotTaxDep), QString());
    // Row 2 has no serial, and neither has the "Add" row of 999. Two blanks must not be taken for
    // a match, or the amount would land here.
    EXPECT_EQ(ch->TextMatrix(2, Chl::DedTotTaxDep), QString());

    // Deletes of a blank key remove nothing; deletes touch only the
    // correction tables of this statement.
    db().execute(QStringLiteral("INSERT INTO CHALLAN_TRANS_CORR (SRNO, DRCODE, PREV_YEAR, FMNO, FQUARTER, CHSRNO) VALUES "
                                "(3, 70000, '2008', '24', 2, 1), (4, 70000, '2008', '24', 3, 1)"));
    EXPECT_EQ(Q::DeleteChallanCorr(db(), key(), QString()), 0);
    // Row 4 exists, but in quarter 3. The delete checks the statement's key along with the row
    // number, so it finds nothing and returns 0.
    EXPECT_EQ(Q::DeleteChallanCorr(db(), key(), QStringLiteral("4")), 0);
    EXPECT_EQ(Q::DeleteChallanCorr(db(), key(), QStringLiteral("3")), 1);
    EXPECT_EQ(count(QStringLiteral("CHALLAN_TRANS_CORR")), 1);
    db().execute(QStringLiteral("INSERT INTO [24_Perq_Trans_CORR] (SRNO, DRCODE, Prev_Year, FQUARTER) VALUES (8, 70000, "
                                "'2008', 2)"));
    EXPECT_EQ(Q::DeletePerqCorr(db(), key(), QStringLiteral("8")), 1);
}

// ---------------------------------------------------------------------------
// Saves and the Form 16 correction rows

TEST_F(Older24, SaveStoresTheRowsAndTheirForm16CorrectionRows) {
    fileStatement();
    auto g = grid(Q::SetGrdCols);
    PutCorrRows(*g, std::move(Q::ReadDeducteeRows(db(), key()).rows), Ded::Count);
    // Row 2 is employee 501, since the load puts row 23 of employee 999 first.
    g->setTextMatrix(2, Ded::Mode, QStringLiteral("Update"));
    g->setTextMatrix(2, Ded::AmtAllow, QStringLiteral("1000"));
    g->setTextMatrix(2, Ded::AmtDed80G, QStringLiteral("300"));
    g->setTextMatrix(2, Ded::IncReb88C, QStringLiteral("50"));
    g->setTextMatrix(2, Ded::IncReb88D, QStringLiteral("70"));
    // The filed row brought 100 into this cell. Emptying it leaves the rebates under 88C and 88D,
    // whose rows must then be numbered 1 and 2 without a gap.
    g->setTextMatrix(2, Ded::IncReb88B, QString());
    g->setTextMatrix(2, Ded::IncSChg, QStringLiteral("12"));
    g->setTextMatrix(2, Ded::IncTotal, QStringLiteral("8100"));
    Q::SetTotals(*g);
    // A row whose InternalSrNo is empty is inserted, and its new key is written back into the
    // grid. A row that has a key is updated. That is why the second save further down leaves three
    // rows and not six.
    Q::SaveDeducteeRows(db(), key(), *g);
    EXPECT_EQ(count(QStringLiteral("[24_Deductee_Trans_CORR]")), 3);
    EXPECT_EQ(g->TextMatrix(1, Ded::InternalSrNo), QStringLiteral("1"));
    EXPECT_EQ(g->TextMatrix(2, Ded::InternalSrNo), QStringLiteral("2"));
    const tds::db::Recordset s = db().query(QStringLiteral("SELECT * FROM [24_Deductee_Trans_CORR] WHERE SRNO = 2"));
    EXPECT_EQ(s.text(QStringLiteral("Updt_Code")), QStringLiteral("Update"));
    EXPECT_EQ(s.field(QStringLiteral("DrCode")).toInt64(), 70000);
    EXPECT_EQ(s.text(QStringLiteral("Prev_Year")), QStringLiteral("2008"));
    // The filed row had 35 here. The save writes the cess cell into both columns, so the two agree
    // afterwards, while LasttotDed keeps the 1035 that was worked out from the filed 35.
    EXPECT_EQ(s.field(QStringLiteral("TotIncDed")).toDecimal(), tds::Decimal(30));   // from "Education Cess"
    EXPECT_EQ(s.field(QStringLiteral("EducationCess")).toDecimal(), tds::Decimal(30));
    EXPECT_EQ(s.field(QStringLiteral("LasttotDed")).toDecimal(), tds::Decimal(1035));
    EXPECT_EQ(s.text(QStringLiteral("LastPAN")), QStringLiteral("ABCPR1234K"));
    EXPECT_EQ(s.text(QStringLiteral("DtPayCredit")), QStringLiteral("2007-07-01"));
    // An empty cell is stored as NULL and not as 0, so it comes back empty at the next load.
    EXPECT_TRUE(s.field(QStringLiteral("ValPerq")).isNull());

    // The derived row of employee 501: 24 columns with their fixed texts.
    const tds::db::Recordset f = db().query(QStringLiteral("SELECT * FROM FORM_16_CORR WHERE DECODE = 501"));
    ASSERT_EQ(f.recordCount(), 1);
    auto t = [&f](const char* c) { return f.text(QString::fromLatin1(c)); };
    auto n = [&f](const char* c) { return f.field(QString::fromLatin1(c)).toDecimal(); };
    EXPECT_EQ(t("f9a"), QStringLiteral("u/s 80 G"));
    EXPECT_EQ(t("f9B"), QStringLiteral("u/s 80 GG"));
    EXPECT_EQ(t("Sex"), QStringLiteral("-1"));
    EXPECT_EQ(t("Retrn"), QStringLiteral("-1"));
    EXPECT_EQ(t("PERFROM"), QStringLiteral("01/04/2007"));
    EXPECT_EQ(t("PERTO"), QStringLiteral("31/03/2008"));
    EXPECT_EQ(f.field(QStringLiteral("FQUARTER")).toInt64(), 2);
    // 120000 salary + 12.50 rent allowance + 1000 of other allowances typed above = 121012.50.
    EXPECT_EQ(n("f1a"), *tds::Decimal::parse(QStringLiteral("121012.50")));   // 331 + 332 + 334
    EXPECT_EQ(n("f9a3"), tds::Decimal(300));
    EXPECT_EQ(n("f12"), tds::Decimal(9000));
    // The rebates are added up in one figure, 50 + 70 = 120, and are also stored one by one in the
    // rebate table checked below.
    EXPECT_EQ(n("f132a"), tds::Decimal(120));
    EXPECT_EQ(n("f16"), tds::Decimal(50));   // 351: relief under section 89
    EXPECT_EQ(n("Surchrg"), tds::Decimal(12));
    EXPECT_EQ(n("TDSEdCess"), tds::Decimal(30));
    // Kept to show that the second save refreshes this same row. A new row would lose what the
    // user entered in the worksheet and leave its rebates behind.
    const qint64 srno = f.field(QStringLiteral("SRNO")).toInt64();
    EXPECT_EQ(value(QStringLiteral("SELECT group_concat(RNO || ':' || DESCR || ':' || AMT, ',') FROM FORM_16_REB_CORR "
                                   "WHERE SRNO = ?"),
                    {Value(srno)}),
              QStringLiteral("1:u/s 88C:50,2:u/s 88D:70"));

    // A second save refreshes the derived figures and replaces the rebate
    // rows; the worksheet's own columns stay.
    db().execute(QStringLiteral("UPDATE FORM_16_CORR SET Tel = '2222', Sex = '1', TDSCIRC = 'WARD 3', f80C3 = 77 WHERE "
                                "SRNO = ?"),
                 {Value(srno)});
    // The set of rebates changes and not just their amounts: 88C goes and 88B comes. Rows matched
    // by number alone would keep an old description, so the expected list starts again at 1 with
    // 88B.
    g->setTextMatrix(2, Ded::IncReb88C, QString());
    g->setTextMatrix(2, Ded::IncReb88B, QStringLiteral("10"));
    g->setTextMatrix(2, Ded::AmtDed80G, QStringLiteral("400"));
    Q::SaveDeducteeRows(db(), key(), *g);
    EXPECT_EQ(count(QStringLiteral("[24_Deductee_Trans_CORR]")), 3);
    const tds::db::Recordset f2 = db().query(QStringLiteral("SELECT * FROM FORM_16_CORR WHERE DECODE = 501"));
    ASSERT_EQ(f2.recordCount(), 1);
    EXPECT_EQ(f2.field(QStringLiteral("SRNO")).toInt64(), srno);
    EXPECT_EQ(f2.field(QStringLiteral("f9a3")).toDecimal(), tds::Decimal(400));
    EXPECT_EQ(f2.text(QStringLiteral("Tel")), QStringLiteral("2222"));
    // The fixed text "-1" is given only when the row is first made. Writing it on each save would
    // undo the user's choice in the worksheet.
    EXPECT_EQ(f2.text(QStringLiteral("Sex")), QStringLiteral("1"));
    EXPECT_EQ(f2.text(QStringLiteral("TDSCIRC")), QStringLiteral("WARD 3"));
    EXPECT_EQ(f2.field(QStringLiteral("f80C3")).toDecimal(), tds::Decimal(77));
    EXPECT_EQ(value(QStringLiteral("SELECT group_concat(RNO || ':' || DESCR || ':' || AMT, ',') FROM FORM_16_REB_CORR "
                                   "WHERE SRNO = ?"),
                    {Value(srno)}),
              QStringLiteral("1:u/s 88B:10,2:u/s 88D:70"));

    // Deleting the employee's only row of the quarter takes his Form 16 row
    // and its rebates; another quarter's row stays.
    db().execute(QStringLiteral("INSERT INTO FORM_16_CORR (SRNO, PREV_YEAR, DRCODE, DECODE, FQUARTER) VALUES (90, "
                                "'2008', 70000, 501, 3)"));
    db().execute(QStringLiteral("INSERT INTO FORM_16_REB_CORR (SRNO, RNO, DESCR, AMT) VALUES (90, 1, 'x', 1)"));
    // The employee code is passed along with the row number, as it is needed to find the Form 16
    // row that goes with the deductee row. The result counts deductee rows only.
    EXPECT_EQ(Q::DeleteDeducteeCorr(db(), key(), QStringLiteral("2"), 501), 1);
    EXPECT_EQ(count(QStringLiteral("FORM_16_CORR")), 3);   // 502, 999 and 501's third quarter
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM FORM_16_REB_CORR WHERE SRNO = ?"), {Value(srno)}), QStringLiteral("0"));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM FORM_16_REB_CORR WHERE SRNO = 90")), QStringLiteral("1"));
}

TEST_F(Older24, SaveFailingHalfWayLeavesTablesAndKeysAsTheyWere) {
    fileStatement();
    auto g = grid(Q::SetGrdCols);
    PutCorrRows(*g, std::move(Q::ReadDeducteeRows(db(), key()).rows), Ded::Count);
    // Employee 502 stands in the last grid row, so the failure comes after rows for 999 and 501
    // have been written. RAISE(ABORT) undoes just the statement that fired the trigger, so the
    // empty tables checked below depend on the save rolling back its whole transaction.
    db().execute(QStringLiteral("CREATE TRIGGER stop AFTER INSERT ON FORM_16_CORR WHEN NEW.DECODE = 502 BEGIN "
                                "SELECT RAISE(ABORT, 'disk full'); END"));
    EXPECT_THROW(Q::SaveDeducteeRows(db(), key(), *g), tds::db::DbError);
    EXPECT_EQ(count(QStringLiteral("[24_Deductee_Trans_CORR]")), 0);
    EXPECT_EQ(count(QStringLiteral("FORM_16_CORR")), 0);
    EXPECT_EQ(count(QStringLiteral("FORM_16_REB_CORR")), 0);
    // The keys handed out during the failed save must not stay in the grid. A row that kept one
    // would be taken for a stored row, and the next save would try to update a row that does not
    // exist.
    for (int r = 1; r <= 3; ++r) EXPECT_EQ(g->TextMatrix(r, Ded::InternalSrNo), QString()) << r;

    // An update whose row is gone fails the save.
    db().execute(QStringLiteral("DROP TRIGGER stop"));
    Q::SaveDeducteeRows(db(), key(), *g);
    db().execute(QStringLiteral("DELETE FROM [24_Deductee_Trans_CORR] WHERE SRNO = 3"));
    // Row 3 still has its key in the grid but no longer a row in the table. An update that touches
    // no row counts as an error, so the user's change is not lost without a word.
    EXPECT_THROW(Q::SaveDeducteeRows(db(), key(), *g), tds::db::DbError);
    EXPECT_EQ(count(QStringLiteral("[24_Deductee_Trans_CORR]")), 2);
}

// ---------------------------------------------------------------------------
// The window

TEST_F(Older24, Form27ALoadsTheStoredHeader) {
    open();
    // No deductor is picked here, so the key that the load searches by is set by hand.
    w->CurDrCode = 70000;
    w->CurPrevYear = QStringLiteral("2008");
    w->CurFQuarter = 2;
    // No header row: nothing changes.
    w->txtF27[5]->setText(QStringLiteral("kept"));
    // A statement without a header row is the normal state of a new correction. The load reports
    // success and leaves the boxes as they are.
    EXPECT_TRUE(w->Load27ADetails());
    EXPECT_EQ(w->txtF27[5]->text(), QStringLiteral("kept"));

    db().execute(QStringLiteral(
        "INSERT INTO DEDUCTOR_TRANS_CORR (SRNO, PREV_YEAR, DRCODE, FMNO, FQUARTER, MEDIAUSED, NOMEDIA, ETDSASS, ACODE, "
        "PLACE, RDATE, DTPERIOD, RetType, PrevYrRecNo, OthInfo, RRRNum, LastRRRNum) VALUES (4, '2008', 70000, '24', 2, "
        "'  ', NULL, 'Yes', NULL, 'PUNE', '2007-10-15', '2007-09-30', 0, '111', 'note', 12345, '0009')"));
    // The list is set to an entry other than the one it opens with, so that a load which reset it
    // for the blank MEDIAUSED would be noticed.
    w->cmbMedia->setCurrentIndex(2);
    w->txtF27[8]->setText(QStringLiteral("before"));
    // Tag 3 holds the row number of the stored header, and "0" means that none is known, so the
    // load searches by deductor, year and quarter.
    w->setText1Tag(3, QStringLiteral("0"));   // found by the statement's key
    EXPECT_TRUE(w->Load27ADetails());
    EXPECT_EQ(w->cmbMedia->currentText(), QStringLiteral("DVD"));   // blanks leave the list
    // NULL is shown in two ways: the number of media becomes "0", while the text of the box
    // checked after the next list stays empty.
    EXPECT_EQ(w->txtF27[3]->text(), QStringLiteral("0"));
    EXPECT_EQ(w->cmbTDSAsse->currentText(), QStringLiteral("Yes"));
    EXPECT_EQ(w->txtF27[4]->text(), QString());
    EXPECT_EQ(w->txtF27[5]->text(), QStringLiteral("PUNE"));
    EXPECT_EQ(w->txtF27[6]->text(), QStringLiteral("15/10/2007"));
    EXPECT_EQ(w->txtF27[0]->text(), QStringLiteral("30/09/2007"));
    EXPECT_EQ(w->cmbTypeReturn->currentText(), QStringLiteral("Revised Return"));
    EXPECT_EQ(w->txtF27[1]->text(), QStringLiteral("111"));
    EXPECT_EQ(w->txtF27[7]->text(), QStringLiteral("note"));
    // The number is filled with zeros on the left to fifteen digits, so 12345 gets ten of them.
    EXPECT_EQ(w->txtF27[2]->text(), QStringLiteral("000000000012345"));
    // The row holds '0009' in LastRRRNum, but this box is left alone as long as RRRNum has a
    // value. It is loaded only after RRRNum has been set to NULL below.
    EXPECT_EQ(w->txtF27[8]->text(), QStringLiteral("before"));
    w->setText1Tag(3, QStringLiteral("4"));   // found by its row number
    db().execute(QStringLiteral("UPDATE DEDUCTOR_TRANS_CORR SET RRRNum = NULL"));
    EXPECT_TRUE(w->Load27ADetails());
    EXPECT_EQ(w->txtF27[8]->text(), QStringLiteral("0009"));
    EXPECT_EQ(w->txtF27[2]->text(), QStringLiteral("000000000000000"));
    // A stored token of seventeen digits shows its first fifteen, never a
    // negative number.
    db().execute(QStringLiteral("UPDATE DEDUCTOR_TRANS_CORR SET RRRNum = 12345678901234567"));
    EXPECT_TRUE(w->Load27ADetails());
    EXPECT_EQ(w->txtF27[2]->text(), QStringLiteral("123456789012345"));
}

TEST_F(Older24, MovesSaveTheCorrectionAndReopenFindsIt) {
    fileStatement();
    toDeductees();
    EXPECT_EQ(w->CurDrCode, 70000);
    EXPECT_EQ(w->Text1[0]->text(), QStringLiteral("ACME TRADERS"));
    EXPECT_EQ(w->Combo1[1]->currentText(), QStringLiteral("Others"));   // the filed header's status
    EXPECT_EQ(w->Text1[10]->text(), QStringLiteral("R K SHAH"));
    // The header was stored and its row number reached the year box's tag.
    EXPECT_EQ(count(QStringLiteral("DEDUCTOR_TRANS_CORR")), 1);
    // The tag carries the new row number to the saves that follow. They can then update this
    // header, and the table still holds a single one after all the moves and the reopening.
    EXPECT_EQ(w->Text1Tag(3), value(QStringLiteral("SELECT SRNO FROM DEDUCTOR_TRANS_CORR")));
    EXPECT_EQ(w->Flx->TextMatrix(2, Ded::EmpSrNo), QStringLiteral("E1"));
    EXPECT_EQ(w->Flx->TextMatrix(2, Ded::TotDeducted), QStringLiteral("1030.00"));
    // 515 + 1030 + 15 = 1560. The third row has NULL for TDS and surcharge, so only its cess of 15
    // counts.
    EXPECT_EQ(w->lblTDSTot->text(), QStringLiteral("Total TDS : 1560.00"));

    // An edit in "Update" mode: the totals follow it.
    w->Flx->setTextMatrix(2, Ded::Mode, QStringLiteral("Update"));
    w->Flx->setFocus();
    w->Flx->select(2, Ded::TDS);
    // The first key opens the editor over the cell. The text is then replaced as a whole, and
    // Return writes it back to the grid with two decimals and runs the totals again: 1560 + 200 =
    // 1760.
    QTest::keyClick(w->Flx, Qt::Key_1);
    ASSERT_TRUE(w->TxtGrd->isOpen());
    w->TxtGrd->lineEdit()->setText(QStringLiteral("1200"));
    QTest::keyClick(w->TxtGrd->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(w->Flx->TextMatrix(2, Ded::TDS), QStringLiteral("1200.00"));
    EXPECT_EQ(w->lblTDSTot->text(), QStringLiteral("Total TDS : 1760.00"));

    // Previous stores the deductees and shows the challans with their totals by mode.
    tds::test::mousePress(w->CmdPrevious);
    ASSERT_EQ(w->SSTab->currentIndex(), 2);
    EXPECT_EQ(count(QStringLiteral("[24_Deductee_Trans_CORR]")), 3);
    // Challan 1 has employees 999 and 501, so its income tax is 500 + 1200 = 1700. Only the row of
    // 501 is in "Update" mode, so the corrected sum is 1200.
    EXPECT_EQ(w->Flx1->TextMatrix(1, Chl::DedIncomeTax), QStringLiteral("1700.00"));
    EXPECT_EQ(w->Flx1->TextMatrix(1, Chl::CorrIncomeTax), QStringLiteral("1200.00"));   // the updated record
    EXPECT_EQ(w->lblChTotDed->text(), QStringLiteral("Total Amount Deposited as per Challan Details : 2455.50"));
    w->Flx1->setTextMatrix(2, Chl::Mode, QStringLiteral("Update"));
    w->Flx1->setTextMatrix(2, Chl::ChNo, QStringLiteral("00777"));

    // Next stores the challans and reloads the deductees from the correction.
    tds::test::mousePress(w->CmdNext);
    ASSERT_EQ(w->SSTab->currentIndex(), 1);
    // Both challans are stored, also the first, which has no mode. A correction with only the
    // changed challan would hide the other one at the next load.
    EXPECT_EQ(count(QStringLiteral("CHALLAN_TRANS_CORR")), 2);
    EXPECT_EQ(value(QStringLiteral("SELECT Updt_Code || ChNo FROM CHALLAN_TRANS_CORR WHERE CHSRNO = 2")),
              QStringLiteral("Update00777"));
    EXPECT_EQ(w->Flx->TextMatrix(2, Ded::Mode), QStringLiteral("Update"));
    // A key in the grid shows that the rows were read again from the correction table.
    EXPECT_FALSE(w->Flx->TextMatrix(2, Ded::InternalSrNo).isEmpty());

    // Form 27A: the period ending date of the quarter, stored by the next move.
    tds::test::mousePress(w->cmd27ANew);
    ASSERT_EQ(w->SSTab->currentIndex(), 3);
    EXPECT_EQ(w->txtF27[0]->text(), QStringLiteral("30/09/2007"));
    w->txtF27[5]->setText(QStringLiteral("PUNE"));
    tds::test::mousePress(w->CmdNext);
    EXPECT_EQ(w->SSTab->currentIndex(), 1);
    EXPECT_EQ(value(QStringLiteral("SELECT PLACE || '|' || DTPERIOD FROM DEDUCTOR_TRANS_CORR")),
              QStringLiteral("PUNE|2007-09-30"));
    tds::test::mousePress(w->CmdDone);
    EXPECT_FALSE(w->isVisible());

    // Reopened: the saved correction, not the filed rows.
    toDeductees();
    EXPECT_EQ(count(QStringLiteral("DEDUCTOR_TRANS_CORR")), 1);
    EXPECT_EQ(w->Flx->TextMatrix(2, Ded::TDS), QStringLiteral("1200.00"));
    EXPECT_EQ(w->Flx->TextMatrix(2, Ded::Mode), QStringLiteral("Update"));
    EXPECT_EQ(w->lblTDSTot->text(), QStringLiteral("Total TDS : 1760.00"));
}

// The challan tab's Save, pressed with the mouse, tells in the status line
// how many challans it stored, the empty rows below them not counted.
TEST_F(Older24, TheChallanSaveTellsHowManyRowsItStored) {
    fileStatement();
    toDeductees();
    // The main window is shared by the whole process. The test remembers whether it was there
    // already, so that it destroys only one it made itself.
    const bool ownMain = !frmMain::exists();
    frmMain::instance()->show();
    QStatusBar* line = frmMain::instance()->statusBar();
    QTest::mouseClick(w->CmdPrevious, Qt::LeftButton);
    ASSERT_EQ(w->SSTab->currentIndex(), 2);
    tds::test::clickCell(*w->Flx1, 2, Chl::Mode);
    tds::test::typeOnWindow(w->Flx1, QStringLiteral("u"));
    tds::test::pressOnWindow(w->Flx1, Qt::Key_Return);
    ASSERT_EQ(w->Flx1->TextMatrix(2, Chl::Mode), QStringLiteral("Update"));
    // The line is cleared so that the text read afterwards can only come from this save.
    line->clearMessage();
    QTest::mouseClick(w->CmdSaveChl, Qt::LeftButton);
    EXPECT_EQ(line->currentMessage(), QStringLiteral("2 challan rows saved."));
    // GROUP_CONCAT leaves out NULL, so an empty mode is turned into an empty text first. The first
    // challan then still shows as the nothing before the bar.
    EXPECT_EQ(value(QStringLiteral("SELECT GROUP_CONCAT(COALESCE(Updt_Code, ''), '|') FROM CHALLAN_TRANS_CORR")),
              QStringLiteral("|Update"));
    // The correction window goes before the main window, whose status line it writes to.
    w.reset();
    if (ownMain) frmMain::destroyInstance();
}

TEST_F(Older24, AnotherQuarterShowsItsOwnHeader) {
    fileStatement();
    db().execute(QStringLiteral("INSERT INTO DEDUCTOR_TRANS_CORR (SRNO, PREV_YEAR, DRCODE, FMNO, FQUARTER, PerName) VALUES "
                                "(9, '2008', 70000, '24', 3, 'THIRD QUARTER')"));
    pickQuarter2();
    EXPECT_EQ(w->Text1[10]->text(), QStringLiteral("R K SHAH"));   // the filed header of quarter 2
    // Quarter 2 has a filed header but no correction header yet. The boxes are filled from the
    // filed one, and "0" makes the next save insert a new row.
    EXPECT_EQ(w->Text1Tag(3), QStringLiteral("0"));
    // Index 2 is the third quarter, which has a correction header of its own. Both the boxes and
    // the tag must change. A tag left over from another quarter would send the next save to the
    // wrong row.
    w->cmbQuarter->setCurrentIndex(2);
    EXPECT_EQ(w->Text1[10]->text(), QStringLiteral("THIRD QUARTER"));
    EXPECT_EQ(w->Text1Tag(3), QStringLiteral("9"));
    // The shading of the computed columns.
    EXPECT_EQ(w->Flx->CellBackColor(1, Ded::TotDeducted), QColor(201, 201, 228));
    EXPECT_EQ(w->Flx1->CellBackColor(1, Chl::CorrCess), QColor(201, 201, 228));
    EXPECT_NE(w->Flx->CellBackColor(1, Ded::TDS), QColor(201, 201, 228));
}

TEST_F(Older24, FailedLoadLeavesTheGridEmptyAndStopsTheMove) {
    fileStatement();
    pickQuarter2();
    // The deductee load needs the master for names and PANs, so it fails once the table is
    // renamed. This is done after the deductor has been picked, so the failure comes in the move
    // and not in opening the window.
    db().execute(QStringLiteral("ALTER TABLE DEDUCTEE_MASTER RENAME TO DEDUCTEE_MASTER_AWAY"));
    Dialogs d;
    d.ok();   // the logged failure
    tds::test::mousePress(w->CmdNext);
    EXPECT_EQ(w->SSTab->currentIndex(), 0);
    // 20 is the size the column layout gives an empty grid, so no part of the load was put in.
    EXPECT_EQ(w->Flx->Rows(), 20);
    EXPECT_TRUE(w->Flx->TextMatrix(1, Ded::HiddenDecode).isEmpty());
    EXPECT_EQ(d.messages().size(), 1);
    // Nothing of a half load can be saved over the correction.
    EXPECT_EQ(count(QStringLiteral("[24_Deductee_Trans_CORR]")), 0);
}

TEST_F(Older24, FailedHeaderSaveStopsTheMoveAndKeepsTheTag) {
    fileStatement();
    pickQuarter2();
    db().execute(QStringLiteral("CREATE TRIGGER stop BEFORE INSERT ON DEDUCTOR_TRANS_CORR BEGIN SELECT RAISE(ABORT, "
                                "'locked'); END"));
    Dialogs d;
    d.ok();   // the logged failure
    tds::test::mousePress(w->CmdNext);
    EXPECT_EQ(w->SSTab->currentIndex(), 0);
    // The tag may take a row number only after the insert has succeeded. Otherwise the next
    // attempt would try to update a header that was never stored.
    EXPECT_EQ(w->Text1Tag(3), QStringLiteral("0"));
    EXPECT_EQ(count(QStringLiteral("DEDUCTOR_TRANS_CORR")), 0);
    // Checked first because back() on an empty list is undefined.
    ASSERT_FALSE(d.messages().isEmpty());
    EXPECT_TRUE(d.messages().back().contains(QStringLiteral("locked")));
}

TEST_F(Older24, DeleteRowsEmptiesOnlyTheRowsWhoseStoredRowsWent) {
    fileStatement();
    toDeductees();
    tds::test::mousePress(w->CmdPrevious);   // stores the three seeded rows
    ASSERT_EQ(count(QStringLiteral("[24_Deductee_Trans_CORR]")), 3);
    // Going back to the deductees loads them from the correction, so the grid rows now have the
    // keys that the delete needs.
    tds::test::mousePress(w->CmdNext);
    ASSERT_EQ(w->SSTab->currentIndex(), 1);
    // Only the row of employee 501 refuses to go. It is the second of the two rows selected below,
    // so the first delete has already succeeded when this one fails.
    db().execute(QStringLiteral("CREATE TRIGGER stop BEFORE DELETE ON [24_Deductee_Trans_CORR] WHEN OLD.DeCode = 501 "
                                "BEGIN SELECT RAISE(ABORT, 'in use'); END"));
    w->Flx->select(1, Ded::EmpSrNo, 2, Ded::EmpSrNo);
    // The menu command works on the grid named here, as it does when the menu is opened over a
    // grid.
    w->setMenuGrid(w->Flx);
    Dialogs d;
    d.yes();   // "Are you sure ..."
    d.ok();    // the failed delete of row 2 is told
    w->mnuDelRows_Click();
    // Each row is deleted on its own, so the failure in row 2 does not bring row 1 back. A grid
    // row is emptied only when its stored row is gone, which keeps the two in step.
    EXPECT_EQ(count(QStringLiteral("[24_Deductee_Trans_CORR]")), 2);
    EXPECT_EQ(w->Flx->TextMatrix(1, Ded::HiddenDecode), QString());
    EXPECT_EQ(w->Flx->TextMatrix(2, Ded::HiddenDecode), QStringLiteral("501"));
}

TEST_F(Older24, DoneOnForm27AOpensTheForm16WorksheetOverTheDeductees) {
    fileStatement();
    toDeductees();
    // The worksheet reads this window's rows by their captions.
    const auto employees = frm16QCorr::gridEmployees(*w->Flx, QStringLiteral("16"));
    ASSERT_EQ(employees.size(), 3u);
    EXPECT_EQ(employees[1].deCode, 501);
    EXPECT_EQ(employees[1].chSrNo, QStringLiteral("1"));
    tds::test::mousePress(w->cmd27ANew);
    ASSERT_EQ(w->SSTab->currentIndex(), 3);
    w->txtF27[5]->setText(QStringLiteral("NASIK"));
    Dialogs d;
    // The answers are used in the order of the questions: first this one, then the worksheet,
    // which is handled by the function queued after it.
    d.yes();   // "Do you want to Save the Form 16 Details."
    QString worksheet;
    d.modal([&](QDialog& dlg) {
        auto* ws = dynamic_cast<tds::certificates::form16::Worksheet*>(&dlg);
        ASSERT_NE(ws, nullptr);
        worksheet = dlg.objectName();
        dlg.done(0);
    });
    tds::test::mousePress(w->CmdDone);
    EXPECT_FALSE(worksheet.isNull());
    // The Form 27A boxes were stored first; the window stays open.
    EXPECT_EQ(value(QStringLiteral("SELECT PLACE FROM DEDUCTOR_TRANS_CORR")), QStringLiteral("NASIK"));
    EXPECT_TRUE(w->isVisible());
    // "No" closes the window.
    d.no();
    tds::test::mousePress(w->CmdDone);
    EXPECT_FALSE(w->isVisible());
}

} // namespace

// The deductee tab typed as the user types it: the mode from the grid's
// drop-down list, the date cells with the slashes, without, over what they
// hold, and the employee from its pick list by the value typed from the
// first key (a value that begins no entry is told and
// changes nothing).
TEST_F(Older24, DeducteeDateAndListCellsTakeWhatIsTyped) {
    Dialogs d;
    toDeducteesUpdatingRow1();
    FlexGrid* g = w->Flx;

    // Row 1 starts with these four dates empty. The helper types into each column in turn, through
    // the cell editor that is passed along with the grid.
    tds::test::typeDatesIntoCells(*g, *w->TxtGrd, 1, {Ded::DtPayCredit, Ded::DtDeduct, Ded::EmpFrom, Ded::EmpTo},
                                  QStringLiteral("07/2007"));

    // Each entry gives the column, the text typed and the name expected. The case of the letters
    // does not matter. With nullptr no entry begins with the typed text, so the cell must keep
    // VIJAY SHAH from the step before.
    tds::test::typeChoicesIntoPickLists(*g, 1, {
        {Ded::Name, "vi", "VIJAY SHAH"}, {Ded::Name, "z", nullptr}, {Ded::Name, "asha", "ASHA RAO"},
    });
}

// A key typed into the challan cell while the statement has no challans
// saved (the challan tab never visited) opens no list: the user is told
// why, and the cell keeps what it holds.
TEST_F(Older24, AChallanCellTypedWithNoChallansSavedSaysWhy) {
    Dialogs d;
    toDeducteesUpdatingRow1();
    FlexGrid* g = w->Flx;
    // Makes sure that the statement has no saved challan, since the list for this cell is built
    // from the correction's challans.
    Connection().execute(QStringLiteral("DELETE FROM CHALLAN_TRANS_CORR"));
    const QString before = g->TextMatrix(1, Ded::ChSrNo);
    // The count is taken before the key is sent, so that a message box raised by the key would
    // show as one more.
    const qsizetype told = tds::ui::DialogScript::messages().size();
    // Said in the status line, not by a box that stops the typing.
    QStatusBar* line = frmMain::instance()->statusBar();
    line->clearMessage();
    g->setFocus();
    g->select(1, Ded::ChSrNo);
    QTest::keyClicks(g, QStringLiteral("1"));
    EXPECT_EQ(tds::ui::DialogScript::messages().size(), told);
    EXPECT_TRUE(line->currentMessage().contains(QStringLiteral("no challans"))) << line->currentMessage().toStdString();
    EXPECT_EQ(g->TextMatrix(1, Ded::ChSrNo), before);
}

namespace {

// An edit typed and not saved: Close asks first; Cancel keeps the window
// with the edit, No closes it and stores nothing.
TEST_F(Older24, CloseAsksAboutAnEditNotSaved) {
    fileStatement();
    toDeductees();
    Dialogs d;
    // Compared again at the end, to show that closing with No has stored nothing.
    const int stored = count(QStringLiteral("[24_Deductee_Trans_CORR]"));
    w->Flx->setTextMatrix(2, Ded::Mode, QStringLiteral("Update"));
    w->Flx->setFocus();
    w->Flx->select(2, Ded::TDS);
    QTest::keyClick(w->Flx, Qt::Key_1);
    ASSERT_TRUE(w->TxtGrd->isOpen());
    // The key before this opened the editor and is already in it as "1", so typing "200" makes
    // 1200.
    QTest::keyClicks(w->TxtGrd->lineEdit(), QStringLiteral("200"));
    QTest::keyClick(w->TxtGrd->lineEdit(), Qt::Key_Return);
    ASSERT_EQ(w->Flx->TextMatrix(2, Ded::TDS), QStringLiteral("1200.00"));

    tds::ui::DialogScript::answerMessage(tds::ui::MsgResult::Cancel);
    QTest::mouseClick(w->CmdDone, Qt::LeftButton);
    // Shows that the queued Cancel was used up. Without this check the test could not tell a
    // question answered with Cancel from a window that stayed open for another reason.
    EXPECT_EQ(tds::ui::DialogScript::pending(), 0) << "Close asked nothing";
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->Flx->TextMatrix(2, Ded::TDS), QStringLiteral("1200.00"));

    d.no();
    QTest::mouseClick(w->CmdDone, Qt::LeftButton);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(count(QStringLiteral("[24_Deductee_Trans_CORR]")), stored);
}

}  // namespace

namespace {

// No key ends the program: Delete, Backspace and typing on every column of
// the older correction's deductee, perquisite and challan grids, the keys
// sent as an X server sends them, in a child process so that a crash is
// reported.
TEST_F(Older24, EveryKeyOnEveryColumnChild) {
    // In an ordinary run of all tests this one is skipped. It does its work only in the child
    // process, where the setting is present, because a crash here would otherwise end the whole
    // test program.
    if (tds::test::childSetting("TDS_EVERY_KEY_CHILD").isEmpty()) GTEST_SKIP() << "run by NoKeyOnAnyColumnEndsTheProgram";
    Dialogs d;
    toDeducteesUpdatingRow1();
    tds::test::pressKeysOnEveryColumn(*w->Flx, 1);
    tds::test::pressKeysOnEveryColumn(*w->Flx2, 1);
    // The challan grid lies on another tab, which must be in front before keys sent to the window
    // can reach it.
    w->SSTab->setCurrentIndex(2);
    tds::test::pressKeysOnEveryColumn(*w->Flx1, 1);
}

TEST(EveryKey, NoKeyOnAnyColumnOfTheOlderCorrectionsGridsEndsTheProgram) {
    // The test name and the setting are plain strings that must match the child test above, so
    // renaming either means changing both places. Passed is required, so a child that crashes or
    // fails makes this test fail while the remaining tests still run.
    EXPECT_EQ(tds::test::runChild(QStringLiteral("Older24.EveryKeyOnEveryColumnChild"),
                                  {{QStringLiteral("TDS_EVERY_KEY_CHILD"), QStringLiteral("1")}}),
              tds::test::ChildEnd::Passed);
}

} // namespace
