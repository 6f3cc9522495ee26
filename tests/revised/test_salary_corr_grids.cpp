// The challan and deductee tabs of the 24Q correction window: the loaders
// (correction rows win, seeding from the filed rows, the clean-up, grid
// growth), the saves read back column by column, DD numbering and the
// duplicate checks, the commit rules of the cell editors, the totals by
// mode, failed saves and row deletes leaving tables and grids as they were,
// and the moves of the window with its real tabs.
#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <memory>
#include "alike_rows.h"

#include "platform/core/settings.h"
#include "platform/core/values.h"
#include "masters/PickListWindow.h"
#include "platform/ui/grid.h"
#include "returns/nonsalary/EditorServices.h"
#include "returns/common/CorrectionModes.h"
#include "revised/CorrChallanGrid.h"
#include "revised/Frm24CorrPages.h"
#include "revised/Frm24CorrWindow.h"
#include "revised/StoredCellTexts.h"
#include "revised_support.h"
#include "shell/DIZO_Lookups.h"
#include "support/child_process.h"
#include "support/full_disk.h"
#include "support/testsupport.h"
#include "support/typing.h"
#include "support/window_keys.h"
#include "support/xserver.h"

using namespace tds::revised;
using revised_test::Dialogs;
using tds::db::Value;
using tds::ui::FlexGrid;
namespace D = tds::revised::Corr24Ded;

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace {

class Corr24Grids : public revised_test::RunTest {
public:
    Corr24Grids() : RunTest("2024") {}
    void SetUp() override {
        RunTest::SetUp();
        auto& s = answerDeductorList();
        s.showBanks = [this](int, int, bool name) { return name ? QStringLiteral("State Bank") : QStringLiteral("7"); };
        s.showBranches = [](int, int, bool, long bank) { return bank == 7 ? QStringLiteral("0510032") : QString(); };
        addDeductor();
        db().execute(QStringLiteral("INSERT INTO DEDUCTEE_MASTER (DECODE, DNAME, PAN, DrCode, GCODE, Ded_Category, "
                                    "DeRefNo, CertNoIssued) VALUES (501, 'ASHA RAO', 'ABCPR1234K', 70000, 3, 'W', 'R-1', ''), "
                                    "(502, 'VIJAY SHAH', 'ABCPS5678L', 70000, 3, 's', NULL, '')"));
        Frm24_Q_NewLatest::SetHooksFactory([](Frm24_Q_NewLatest& w) { return std::make_unique<Corr24Pages>(w); });
    }
    void TearDown() override {
        w.reset();
        Frm24_Q_NewLatest::SetHooksFactory({});
        RunTest::TearDown();
    }
    int count(const QString& table) { return db().scalar(QStringLiteral("SELECT COUNT(*) FROM [%1]").arg(table)).toInt(); }
    Corr24Key key() const { return {70000, QStringLiteral("2024"), 2}; }

    void fileHeader() {
        db().execute(QStringLiteral(
            "INSERT INTO DEDUCTOR_TRANS (SRNO, DRCODE, prev_year, FMNo, quarter, FQUARTER, ACKNO, DrPan, RetType, RESPSTATE, "
            "StDed) VALUES (5, 70000, '2024', '24', 'Y', 2, 'MUMA01234B', 'AAACA1234F', 'R', '27', 'K')"));
    }
    // The filed statement of quarter 2: header, two challans, three rows.
    void fileStatement() {
        fileHeader();
        db().execute(QStringLiteral(
            "INSERT INTO CHALLAN_TRANS (SRNO, DRCODE, PREV_YEAR, FMNO, FQUARTER, CHSRNO, SecCode, AmtDed, SurChg, Cess, "
            "Interest, Fee, Others, TotDeposit, BBC, DtTrans, ChNo, BookEntry, RecNo24G, DDOSeqNo, MinorHeadofChln, "
            "TypPay) VALUES "
            "(11, 70000, '2024', '24', 2, 1, '92A', 1500, 0, 60, 10, 0, 0, 1570, '0510032', '2023-07-07', '00123', 'N', "
            "'', '', 200, 'junk'), "
            "(12, 70000, '2024', '24', 2, 2, '92A', 900.5, NULL, 0, 0, 0, 0, 900.5, '0510033', '2023-08-07', '00124', "
            "'N', 'R24', '77', 999, ''), "
            "(13, 70000, '2024', '24', 3, 1, '92A', 5, 0, 0, 0, 0, 0, 5, '0510034', '2023-10-07', '00999', 'N', '', '', "
            "200, '')"));
        db().execute(QStringLiteral(
            "INSERT INTO [24_DEDUCTEE_TRANS] (SRNO, DeCode, DrCode, Prev_Year, FQUARTER, ChSrNo, EmpSrNo, PAN, DeRefNo, "
            "DtPayCredit, AmtPayCredit, TDSITax, TDSSChg, EducationCess, TotTaxDep, DtDeduct, Remark, DDRecNo, RowNo) "
            "VALUES "
            "(21, 501, 70000, '2024', 2, 1, 'E1', '', 'OLD-1', '2023-07-01', 50000, 1000, 0, 40, 1040, '2023-07-01', '', 1, 1), "
            "(22, 502, 70000, '2024', 2, 1, 'E2', 'ABCPS5678L', 'OLD-2', '2023-07-02', 30000, 500, NULL, 20, 520, "
            "'2023-07-02', 'A', 2, 2), "
            "(23, 501, 70000, '2024', 2, 0, 'E3', '', '', NULL, 0, 0, 0, 0, 0, NULL, '', 3, 3)"));
    }
    void open() { showWindow(w); }
    Corr24Pages& pages() { return static_cast<Corr24Pages&>(w->pages()); }
    // The window on the challan tab of quarter 2's statement.
    void toChallans() {
        open();
        w->cmbQuarter->setCurrentIndex(1);
        pickDeductor(*w);
        w->Combo1[0]->setCurrentIndex(1);
        w->Combo1[5]->setCurrentIndex(1);
        tds::test::mousePress(w->CmdPrevious);
        ASSERT_EQ(w->SSTab->currentIndex(), 2);
    }
    // On from the challan tab to the deductees (the challans stored).
    void toDeducteesAfterChallans() {
        toChallans();
        tds::test::mousePress(w->CmdNext);
        ASSERT_EQ(w->SSTab->currentIndex(), 1);
    }
    void typeCell(FlexGrid* g, tds::ui::CellEditor* ed, int row, int col, const QString& text) {
        g->setFocus();
        g->select(row, col);
        QTest::keyClicks(g, text.left(1));
        if (!ed->isOpen()) return;
        ed->lineEdit()->setText(text);
        QTest::keyClick(ed->lineEdit(), Qt::Key_Return);
    }

    std::unique_ptr<Frm24_Q_NewLatest> w;
};

// Picks the row whose first column reads `text` in the pick list opened next.
void choose(Dialogs& d, const QString& text) {
    d.modal([text](QDialog& dlg) {
        auto* w = dynamic_cast<tds::masters::PickListWindow*>(&dlg);
        ASSERT_NE(w, nullptr);
        QTreeWidget* list = w->list();
        const auto found = list->findItems(text, Qt::MatchExactly, 0);
        ASSERT_FALSE(found.isEmpty()) << text.toStdString();
        list->setCurrentItem(found.front());
        found.front()->setSelected(true);
        QTest::keyClick(list, Qt::Key_Return);
    });
}

FlexGrid& laidOutChallans(FlexGrid& g) {
    g.setCols(Frm24_Q_NewLatest::kChallanCols);
    g.setRows(20);
    return g;
}

// Each total of the deductee and challan tabs is one label, its caption
// before its figure: never the caption twice ("Total TDS :  Total TDS : ...").
TEST_F(Corr24Grids, EachTotalShowsItsCaptionOnceBeforeItsFigure) {
    fileStatement();
    Dialogs d;
    toDeducteesAfterChallans();
    auto shown = [this](const QString& caption) {
        QStringList found;
        for (QLabel* l : w->SSTab->currentWidget()->findChildren<QLabel*>())
            if (l->isVisible() && l->text().contains(caption)) found << l->text();
        return found;
    };
    const QStringList tds = shown(QStringLiteral("Total TDS :"));
    ASSERT_EQ(tds.size(), 1) << tds.join(u'|').toStdString();
    EXPECT_EQ(tds[0].count(QStringLiteral("Total TDS")), 1) << tds[0].toStdString();
    EXPECT_TRUE(tds[0].startsWith(QStringLiteral("Total TDS : "))) << tds[0].toStdString();
    tds::test::mousePress(w->CmdPrevious);
    ASSERT_EQ(w->SSTab->currentIndex(), 2);
    for (const char* caption : {"Total Amount of TDS as per Deductee Details", "Total Amount Deposited as per Challan Details"}) {
        const QStringList t = shown(QString::fromLatin1(caption));
        ASSERT_EQ(t.size(), 1) << caption << ": " << t.join(u'|').toStdString();
        EXPECT_EQ(t[0].count(QString::fromLatin1(caption)), 1) << t[0].toStdString();
    }
}

// The deductee grid's amount cells take digits and one decimal point only,
// the tax columns of the annexure among them.
TEST_F(Corr24Grids, DeducteeAmountCellsTakeDigitsAndOnePointOnly) {
    namespace D = Corr24Ded;
    fileStatement();
    Dialogs d;
    toDeducteesAfterChallans();
    FlexGrid* g = w->Flx;
    g->setTextMatrix(1, D::Updt_Code, QStringLiteral("Update"));
    for (int col : {int(D::AmtPayCredit), int(D::TDSITax), int(D::TotTaxDep), int(D::IncSChg), int(D::IncEdCess),
                    int(D::TDS_WholeYear)}) {
        SCOPED_TRACE(col);
        g->setFocus();
        g->select(1, col);
        QTest::keyClick(g, Qt::Key_1);
        ASSERT_TRUE(w->TxtGrd->isOpen());
        QTest::keyClicks(w->TxtGrd->lineEdit(), QStringLiteral("SS2.3.4x"));
        EXPECT_EQ(w->TxtGrd->lineEdit()->text(), QStringLiteral("12.34"));
        QTest::keyClick(w->TxtGrd->lineEdit(), Qt::Key_Escape);
    }
}

// ---- challans

TEST_F(Corr24Grids, ChallansAreSeededFromTheFiledRowsThenReadBackFromTheCorrection) {
    fileStatement();
    const CorrChallanColumns c = Corr24ChallanColumns();
    CorrChallanRows read = ReadCorrChallanRows(db(), key().challanKey(), c, Corr24ChallanOptions());
    ASSERT_FALSE(read.fromCorrection);
    ASSERT_EQ(read.rows.size(), 2u);
    const QStringList& r1 = read.rows[0];
    EXPECT_EQ(r1[c.mode], QString());
    EXPECT_EQ(r1[c.srNo], QStringLiteral("1"));
    EXPECT_EQ(r1[c.tds], QStringLiteral("1500.00"));
    EXPECT_EQ(r1[c.dtTrans], QStringLiteral("07/07/2023"));
    EXPECT_EQ(r1[c.internalSrNo], QString());
    EXPECT_EQ(r1[c.lastTotTaxDep], QStringLiteral("1570.00"));
    EXPECT_EQ(r1[c.lastBsr], QStringLiteral("0510032"));
    EXPECT_EQ(r1[c.lastDtTrans], QStringLiteral("07/07/2023"));
    EXPECT_EQ(r1[c.lastChNo], QStringLiteral("00123"));
    EXPECT_EQ(r1[c.minorHead], QStringLiteral("TDS/TCS Payable by Taxpayer"));
    EXPECT_EQ(r1[c.minorHeadCode], QStringLiteral("200"));
    EXPECT_EQ(read.rows[1][c.surcharge], QString());   // NULL
    EXPECT_EQ(read.rows[1][c.tds], QStringLiteral("900.50"));
    EXPECT_EQ(read.rows[1][c.lastRecNo24G], QStringLiteral("R24"));
    EXPECT_EQ(read.rows[1][c.lastDdoSeqNo], QStringLiteral("77"));
    EXPECT_EQ(read.rows[1][c.minorHead], QString());   // 999 is no minor head
    EXPECT_EQ(read.rows[1][c.minorHeadCode], QString());

    // Stored as new rows, then the correction's rows are what loads.
    FlexGrid g;
    laidOutChallans(g);
    PutCorrRows(g, std::move(read.rows), c.count);
    g.setTextMatrix(1, c.mode, QStringLiteral("Update"));
    g.setTextMatrix(1, c.tds, QStringLiteral("1600.00"));
    g.setTextMatrix(1, c.recNo24G, QStringLiteral("NEW24"));
    g.setTextMatrix(3, c.mode, QStringLiteral("Add"));
    g.setTextMatrix(3, c.srNo, QStringLiteral("3"));
    g.setTextMatrix(3, c.secCode, QStringLiteral(" 92A "));
    g.setTextMatrix(3, c.bankName, QStringLiteral("D'Souza Bank"));
    g.setTextMatrix(3, c.dtTrans, QStringLiteral("09/09/2023"));
    SaveCorrChallanRows(db(), key().challanKey(), c, Corr24ChallanOptions(), g);
    EXPECT_EQ(count(QStringLiteral("CHALLAN_TRANS_CORR")), 3);
    EXPECT_EQ(g.TextMatrix(1, c.internalSrNo), QStringLiteral("1"));
    EXPECT_EQ(g.TextMatrix(2, c.internalSrNo), QStringLiteral("2"));
    EXPECT_EQ(g.TextMatrix(3, c.internalSrNo), QStringLiteral("3"));
    struct Col { const char* column; const char* expected; } cols[] = {
        {"DRCODE", "70000"}, {"PREV_YEAR", "2024"}, {"FMNO", "24"}, {"FQUARTER", "2"}, {"CHSRNO", "1"},
        {"Updt_Code", "Update"}, {"AmtDed", "1600"}, {"Cess", "60"}, {"Interest", "10"}, {"TotDeposit", "1570"},
        {"BBC", "0510032"}, {"DtTrans", "2023-07-07"}, {"ChNo", "00123"}, {"RecNo24G", "NEW24"},
        {"LastTotTaxDep", "1570"}, {"LastBSRCode", "0510032"}, {"LastDateTaxDepo", "2023-07-07"},
        {"LastTrChNo", "00123"}, {"TypPay", "TDS/TCS Payable by Taxpayer"}, {"MinorHeadofChln", "200"},
        {"QUARTER", ""}, {"CollCode", ""},
    };
    for (const Col& k : cols)
        EXPECT_EQ(value(QStringLiteral("SELECT IFNULL(%1, '') FROM CHALLAN_TRANS_CORR WHERE SRNO = 1").arg(k.column)),
                  QString::fromLatin1(k.expected))
            << k.column;
    EXPECT_EQ(value(QStringLiteral("SELECT SecCode FROM CHALLAN_TRANS_CORR WHERE SRNO = 3")), QStringLiteral(" 92A "));
    EXPECT_EQ(value(QStringLiteral("SELECT BankName FROM CHALLAN_TRANS_CORR WHERE SRNO = 3")), QStringLiteral("D'Souza Bank"));

    // Saved again: updates only.
    g.setTextMatrix(2, c.mode, QStringLiteral("Update"));
    SaveCorrChallanRows(db(), key().challanKey(), c, Corr24ChallanOptions(), g);
    EXPECT_EQ(count(QStringLiteral("CHALLAN_TRANS_CORR")), 3);
    EXPECT_EQ(value(QStringLiteral("SELECT Updt_Code FROM CHALLAN_TRANS_CORR WHERE SRNO = 2")), QStringLiteral("Update"));

    read = ReadCorrChallanRows(db(), key().challanKey(), c, Corr24ChallanOptions());
    ASSERT_TRUE(read.fromCorrection);
    ASSERT_EQ(read.rows.size(), 3u);
    EXPECT_EQ(read.rows[0][c.mode], QStringLiteral("Update"));
    EXPECT_EQ(read.rows[0][c.internalSrNo], QStringLiteral("1"));
    EXPECT_EQ(read.rows[0][c.recNo24G], QStringLiteral("NEW24"));
    EXPECT_EQ(read.rows[0][c.lastRecNo24G], QString());
    EXPECT_EQ(read.rows[2][c.lastTotTaxDep], QStringLiteral("0.00"));
    EXPECT_EQ(read.rows[0][c.dedInterest], QString());   // not loaded in the 24Q grid
}

TEST_F(Corr24Grids, ChallanGridGrowsWithItsRows) {
    const CorrChallanColumns c = Corr24ChallanColumns();
    for (int n : {0, 18, 19, 25}) {
        SCOPED_TRACE(n);
        std::vector<QStringList> rows(size_t(n), QStringList(c.count, QStringLiteral("x")));
        FlexGrid g;
        laidOutChallans(g);
        PutCorrRows(g, std::move(rows), c.count);
        EXPECT_EQ(g.Rows(), std::max(20, n + 2));
        EXPECT_EQ(g.TextMatrix(g.Rows() - 1, 1), QString());
    }
}

TEST_F(Corr24Grids, ChallanSaveRefusesBadAmountsAndForeignKeysAndRollsBackOnFailure) {
    const CorrChallanColumns c = Corr24ChallanColumns();
    FlexGrid g;
    laidOutChallans(g);
    for (int r = 1; r <= 3; ++r) {
        g.setTextMatrix(r, c.srNo, QString::number(r));
        g.setTextMatrix(r, c.tds, QStringLiteral("100.00"));
    }
    struct Case { const char* name; std::function<void()> arrange; QString message; } cases[] = {
        {"amount", [&] { g.setTextMatrix(2, c.cess, QStringLiteral("1,500.00")); }, QStringLiteral("Row 2")},
        {"key of another statement", [&] {
             db().execute(QStringLiteral("INSERT INTO CHALLAN_TRANS_CORR (SRNO, DRCODE, PREV_YEAR, FMNO, FQUARTER, CHSRNO) "
                                         "VALUES (40, 1, '2024', '24', 2, 1)"));
             g.setTextMatrix(3, c.internalSrNo, QStringLiteral("40"));
         }, QStringLiteral("row 3")},
        {"trigger", [&] {
             db().execute(QStringLiteral("CREATE TRIGGER stop_third BEFORE INSERT ON CHALLAN_TRANS_CORR "
                                         "WHEN NEW.CHSRNO = 3 BEGIN SELECT RAISE(ABORT, 'refused'); END"));
         }, QStringLiteral("refused")},
    };
    for (Case& k : cases) {
        SCOPED_TRACE(k.name);
        g.setTextMatrix(2, c.cess, QString());
        g.setTextMatrix(3, c.internalSrNo, QString());
        db().execute(QStringLiteral("DROP TRIGGER IF EXISTS stop_third"));
        k.arrange();
        const int before = count(QStringLiteral("CHALLAN_TRANS_CORR"));
        try {
            SaveCorrChallanRows(db(), key().challanKey(), c, Corr24ChallanOptions(), g);
            ADD_FAILURE() << "saved";
        } catch (const std::exception& e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(k.message, Qt::CaseInsensitive)) << e.what();
        }
        EXPECT_EQ(count(QStringLiteral("CHALLAN_TRANS_CORR")), before);
        EXPECT_EQ(g.TextMatrix(1, c.internalSrNo), QString());   // no key reached the grid
        EXPECT_FALSE(db().inTransaction());
    }
}

TEST_F(Corr24Grids, ChallanDepositTotalsStopAtTheFirstEmptyTax) {
    const CorrChallanColumns c = Corr24ChallanColumns();
    FlexGrid g;
    laidOutChallans(g);
    g.setTextMatrix(1, c.tds, QStringLiteral("100.00"));
    g.setTextMatrix(1, c.fee, QStringLiteral("10.50"));
    g.setTextMatrix(1, c.others, QStringLiteral("1"));
    g.setTextMatrix(2, c.tds, QStringLiteral(" "));   // a blank does not stop the walk
    g.setTextMatrix(4, c.tds, QStringLiteral("999"));
    EXPECT_EQ(SetChallanDepositTotals(g, c, Corr24ChallanOptions()), tds::Decimal::parse("111.50").value());
    EXPECT_EQ(g.TextMatrix(1, c.totDeposit), QStringLiteral("111.50"));
    EXPECT_EQ(g.TextMatrix(2, c.totDeposit), QStringLiteral("0.00"));
    EXPECT_EQ(g.TextMatrix(4, c.totDeposit), QString());
}

TEST_F(Corr24Grids, ChallanTotalsByModeFollowEachDeducteeRowsMode) {
    FlexGrid ded;
    ded.setCols(D::Count);
    ded.setRows(8);
    FlexGrid ch;
    laidOutChallans(ch);
    const CorrChallanColumns c = Corr24ChallanColumns();
    ch.setTextMatrix(1, c.srNo, QStringLiteral("1"));
    ch.setTextMatrix(2, c.srNo, QStringLiteral("2"));
    ch.setTextMatrix(3, c.dedTotTaxDep, QStringLiteral("stale"));
    struct Row { const char* mode; const char* serial; int dep, tds, lastDep, lastTds; } rows[] = {
        {"Update", "1", 120, 100, 100, 90}, {"delete", "1", 50, 40, 50, 40}, {"Add", "01", 45, 30, 0, 0},
        {"PAN Update", "1", 10, 10, 10, 10}, {"", "1", 5, 5, 5, 5}, {"Add", "2", 7, 7, 0, 0}, {"Add", "", 1000, 1000, 0, 0},
    };
    int r = 1;
    for (const Row& x : rows) {
        ded.setTextMatrix(r, D::Updt_Code, QString::fromLatin1(x.mode));
        ded.setTextMatrix(r, D::ChSrNo, QString::fromLatin1(x.serial));
        ded.setTextMatrix(r, D::TotTaxDep, QString::number(x.dep));
        ded.setTextMatrix(r, D::TDSITax, QString::number(x.tds));
        ded.setTextMatrix(r, D::LasttotDep, QString::number(x.lastDep));
        ded.setTextMatrix(r, D::LastTDSITax, QString::number(x.lastTds));
        ++r;
    }
    SetChallanTotalsByMode(ded, Corr24ModeColumns(), ch, c);
    // Every mode but Delete: a deleted row is no longer in the statement.
    EXPECT_EQ(ch.TextMatrix(1, c.dedTotTaxDep), QStringLiteral("180.00"));
    EXPECT_EQ(ch.TextMatrix(1, c.dedIncomeTax), QStringLiteral("145.00"));
    // In correction: the records the batch carries, the deleted one's too.
    EXPECT_EQ(ch.TextMatrix(1, c.corrTotTaxDep), QStringLiteral("215.00"));   // 120 + 50 + 45
    EXPECT_EQ(ch.TextMatrix(1, c.corrIncomeTax), QStringLiteral("170.00"));   // 100 + 40 + 30
    EXPECT_EQ(ch.TextMatrix(2, c.dedTotTaxDep), QStringLiteral("7.00"));
    EXPECT_EQ(ch.TextMatrix(2, c.corrTotTaxDep), QStringLiteral("7.00"));
    EXPECT_EQ(ch.TextMatrix(3, c.dedTotTaxDep), QString());
}


// ---- deductee rows

TEST_F(Corr24Grids, DeducteeRowsAreSeededCompletedFromTheMasterThenStoredAndReadBack) {
    fileStatement();
    Corr24DeducteeRows read = ReadCorr24DeducteeRows(db(), key());
    ASSERT_FALSE(read.fromCorrection);
    ASSERT_EQ(read.rows.size(), 2u);   // the row of no challan is not shown
    const QStringList& a = read.rows[0];
    EXPECT_EQ(a[D::Updt_Code], QString());
    EXPECT_EQ(a[D::DNAME], QStringLiteral("ASHA RAO"));
    EXPECT_EQ(a[D::PAN], QStringLiteral("ABCPR1234K"));       // short PAN from the master
    EXPECT_EQ(a[D::LastPAN], QStringLiteral("ABCPR1234K"));
    EXPECT_EQ(a[D::DeRefNo], QStringLiteral("R-1"));          // the master's number
    EXPECT_EQ(a[D::LastDeRefNo], QStringLiteral("OLD-1"));    // the filed one
    EXPECT_EQ(a[D::Ded_Category], QStringLiteral("Woman"));
    EXPECT_EQ(a[D::LasttotDed], QStringLiteral("1040.00"));
    EXPECT_EQ(a[D::LastTDSITax], QStringLiteral("1000.00"));
    EXPECT_EQ(a[D::DtPayCredit], QStringLiteral("01/07/2023"));
    EXPECT_EQ(a[D::SRNO], QString());
    const QStringList& b = read.rows[1];
    EXPECT_EQ(b[D::DeRefNo], QStringLiteral("OLD-2"));        // the master has none: the row's own
    EXPECT_EQ(b[D::Ded_Category], QStringLiteral("Senior Citizen"));
    EXPECT_EQ(b[D::TDSSChg], QString());                       // NULL

    // The challans first, then the rows.
    FlexGrid ch;
    laidOutChallans(ch);
    PutCorrRows(ch, std::move(ReadCorrChallanRows(db(), key().challanKey(), Corr24ChallanColumns(), Corr24ChallanOptions()).rows),
                40);
    SaveCorrChallanRows(db(), key().challanKey(), Corr24ChallanColumns(), Corr24ChallanOptions(), ch);

    FlexGrid g;
    SetCorr24DeducteeCols(g);
    PutCorrRows(g, std::move(read.rows), D::Count);
    g.setTextMatrix(2, D::Updt_Code, QStringLiteral("PAN Update"));
    g.setTextMatrix(2, D::PAN, QStringLiteral("ABCPS9999Q"));
    g.setTextMatrix(3, D::Updt_Code, QStringLiteral("Add"));
    g.setTextMatrix(3, D::ChSrNo, QStringLiteral("1"));
    g.setTextMatrix(3, D::DeCode, QStringLiteral("502"));
    g.setTextMatrix(3, D::TDSITax, QStringLiteral("250.00"));
    g.setTextMatrix(3, D::AmtSal, QStringLiteral("300000"));
    g.setTextMatrix(4, D::ChSrNo, QStringLiteral("2"));          // no employee: nothing stored
    SaveCorr24DeducteeRows(db(), key(), g);
    EXPECT_EQ(count(QStringLiteral("24_Deductee_Trans_CORR")), 3);
    EXPECT_EQ(g.TextMatrix(1, D::SRNO), QStringLiteral("1"));
    EXPECT_EQ(g.TextMatrix(3, D::SRNO), QStringLiteral("3"));
    EXPECT_EQ(g.TextMatrix(4, D::SRNO), QString());
    // DD numbers: 1 kept; 0 drawn above the challan's numbers (1 in the grid).
    EXPECT_EQ(g.TextMatrix(1, D::DDRecNo), QStringLiteral("1"));
    EXPECT_EQ(g.TextMatrix(2, D::DDRecNo), QStringLiteral("2"));
    EXPECT_EQ(g.TextMatrix(3, D::DDRecNo), QStringLiteral("3"));
    struct Col { const char* column; const char* expected; } cols[] = {
        {"DeCode", "501"}, {"DrCode", "70000"}, {"Prev_Year", "2024"}, {"FQUARTER", "2"}, {"ChSrNo", "1"},
        {"EmpSrNo", "E1"}, {"TDSITax", "1000"}, {"EducationCess", "40"}, {"TotTaxDep", "1040"},
        {"DtPayCredit", "2023-07-01"}, {"DtDeposit", "2023-07-07"}, {"ChNo", "00123"}, {"BSRCode", "0510032"},
        {"SecCode", "92A"}, {"ChInterest", "10"}, {"LastPAN", "ABCPR1234K"}, {"LasttotDed", "1040"},
        {"LasttotDep", "1040"}, {"LastTDSITax", "1000"}, {"RowNo", "1"}, {"DDRecNo", "1"}, {"DeRefNo", "R-1"},
        {"LastDeRefNo", "OLD-1"}, {"Updt_Code", ""}, {"PAN", "ABCPR1234K"},
    };
    for (const Col& k : cols)
        EXPECT_EQ(value(QStringLiteral("SELECT IFNULL(%1, '') FROM [24_Deductee_Trans_CORR] WHERE SRNO = 1").arg(k.column)),
                  QString::fromLatin1(k.expected))
            << k.column;
    EXPECT_EQ(value(QStringLiteral("SELECT AmtSal FROM [24_Deductee_Trans_CORR] WHERE SRNO = 3")), QStringLiteral("300000"));

    // A reload shows the correction's rows and the PAN Update's new PAN.
    read = ReadCorr24DeducteeRows(db(), key());
    ASSERT_TRUE(read.fromCorrection);
    ASSERT_EQ(read.rows.size(), 3u);
    EXPECT_EQ(read.rows[1][D::Updt_Code], QStringLiteral("PAN Update"));
    EXPECT_EQ(read.rows[1][D::PAN], QStringLiteral("ABCPS9999Q"));
    EXPECT_EQ(read.rows[2][D::Updt_Code], QStringLiteral("Add"));
    EXPECT_EQ(read.rows[2][D::LastTDSITax], QStringLiteral("0.00"));
}

TEST_F(Corr24Grids, EmptyCorrectionRowsGoAtTheLoad) {
    db().execute(QStringLiteral(
        "INSERT INTO [24_Deductee_Trans_CORR] (SRNO, DeCode, DrCode, Prev_Year, FQUARTER, ChSrNo, AmtSal, RowNo) VALUES "
        "(1, 501, 70000, '2024', 2, 1, 0, 1), (2, 501, 70000, '2024', 2, 0, 0, 2), (3, 501, 70000, '2024', 2, 0, 500, 3), "
        "(4, 501, 70000, '2024', 3, 0, 0, 1)"));
    const Corr24DeducteeRows read = ReadCorr24DeducteeRows(db(), key());
    ASSERT_EQ(read.rows.size(), 1u);
    EXPECT_EQ(read.rows[0][D::DDRecNo], QStringLiteral("0"));   // NULL
    EXPECT_EQ(read.removed, 1);
    EXPECT_EQ(value(QStringLiteral("SELECT GROUP_CONCAT(SRNO) FROM [24_Deductee_Trans_CORR]")), QStringLiteral("1,3,4"));
}

// Rows in order whose cells repeat or differ from the row before's by a
// little (paise, one character, NULL): each row shows its own values,
// from the correction and seeded from the filed rows alike.
TEST_F(Corr24Grids, DeducteeRowsShowTheirOwnValuesWhereTheRowBeforeIsAlike) {
    namespace alike = revised_test::alike_rows;
    for (const QString table : {QStringLiteral("[24_Deductee_Trans_CORR]"), QStringLiteral("[24_DEDUCTEE_TRANS]")}) {
        SCOPED_TRACE(table.toStdString());
        alike::store(db(), table, QStringLiteral("2024"), QStringLiteral("2024"));
        const bool corr = table.contains(QStringLiteral("CORR"));
        const auto read = ReadCorr24DeducteeRows(db(), key());
        ASSERT_EQ(read.fromCorrection, corr);
        alike::expectShown(read.rows, corr,
                           {D::AmtPayCredit, D::TDSITax, D::DtPayCredit, D::EmpSrNo, D::SRNO, D::LasttotDed},
                           QStringLiteral("2024"));
        db().execute(QStringLiteral("DELETE FROM %1").arg(table));
    }
}

// More amounts than the kept texts have places, met twice over (the second
// time in the other order) and one after another paisa by paisa: each shows
// its own text, never one kept for another amount.
TEST(AmountTexts, EveryAmountShowsItsOwnTextHoweverManyAreMet) {
    tds::revised::AmountTexts texts;
    const int n = 3000;
    auto expected = [](int paise) {
        return QStringLiteral("%1%2.%3")
            .arg(paise < 0 ? QStringLiteral("-") : QString())
            .arg(std::abs(paise) / 100)
            .arg(std::abs(paise) % 100, 2, 10, QLatin1Char('0'));
    };
    for (int pass = 0; pass < 2; ++pass)
        for (int k = 0; k < n; ++k) {
            const int paise = (pass == 0 ? k : n - 1 - k) - n / 2;
            const QString shown = texts.of(tds::Decimal::fromUnits(std::int64_t(paise) * 100));
            if (shown != expected(paise)) {
                ADD_FAILURE() << "paise " << paise << ": " << shown.toStdString();
                return;
            }
        }
}

TEST_F(Corr24Grids, DeducteeSaveFailuresLeaveTablesAndGridAsTheyWere) {
    db().execute(QStringLiteral("INSERT INTO CHALLAN_TRANS_CORR (SRNO, DRCODE, PREV_YEAR, FMNO, FQUARTER, CHSRNO, ChNo) "
                                "VALUES (1, 70000, '2024', '24', 2, 1, '5')"));
    FlexGrid g;
    SetCorr24DeducteeCols(g);
    for (int r = 1; r <= 3; ++r) {
        g.setTextMatrix(r, D::ChSrNo, QStringLiteral("1"));
        g.setTextMatrix(r, D::DeCode, QStringLiteral("501"));
    }
    struct Case { const char* name; std::function<void()> arrange; QString message; } cases[] = {
        {"challan of no stored row", [&] { g.setTextMatrix(2, D::ChSrNo, QStringLiteral("9")); }, QStringLiteral("Row 2")},
        {"amount", [&] { g.setTextMatrix(3, D::TDSITax, QStringLiteral("1,500.00")); }, QStringLiteral("Row 3")},
        {"key of no row", [&] { g.setTextMatrix(3, D::SRNO, QStringLiteral("77")); }, QStringLiteral("Row 3")},
        {"trigger", [&] {
             db().execute(QStringLiteral("CREATE TRIGGER stop_ded BEFORE INSERT ON [24_Deductee_Trans_CORR] "
                                         "WHEN NEW.RowNo = 3 BEGIN SELECT RAISE(ABORT, 'refused'); END"));
         }, QStringLiteral("refused")},
    };
    for (Case& k : cases) {
        SCOPED_TRACE(k.name);
        g.setTextMatrix(2, D::ChSrNo, QStringLiteral("1"));
        g.setTextMatrix(3, D::TDSITax, QString());
        g.setTextMatrix(3, D::SRNO, QString());
        db().execute(QStringLiteral("DROP TRIGGER IF EXISTS stop_ded"));
        k.arrange();
        try {
            SaveCorr24DeducteeRows(db(), key(), g);
            ADD_FAILURE() << "saved";
        } catch (const std::exception& e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(k.message)) << e.what();
        }
        EXPECT_EQ(count(QStringLiteral("24_Deductee_Trans_CORR")), 0);
        EXPECT_EQ(g.TextMatrix(1, D::SRNO), QString());
        EXPECT_EQ(g.TextMatrix(1, D::DDRecNo), QString());
    }
}

TEST_F(Corr24Grids, DuplicateChecksAndDDNumbers) {
    struct Case { const char* name; std::vector<std::pair<int, int>> rows; int found; } cases[] = {
        {"none", {{1, 1}, {1, 2}, {2, 1}}, 0},
        // The row that repeats the number, as the challan serial check finds.
        {"same challan", {{1, 1}, {2, 1}, {1, 1}}, 3},
        {"apart, below", {{1, 3}, {1, 1}, {2, 5}, {1, 1}}, 4},
        {"zeros take no part", {{1, 0}, {1, 0}, {0, 4}, {0, 4}}, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        FlexGrid g;
        SetCorr24DeducteeCols(g);
        int r = 1;
        for (auto [s, d] : k.rows) {
            g.setTextMatrix(r, D::ChSrNo, QString::number(s));
            g.setTextMatrix(r++, D::DDRecNo, QString::number(d));
        }
        EXPECT_EQ(FindCorr24DuplicateDDRecNo(g), k.found);
    }
    FlexGrid ch;
    laidOutChallans(ch);
    for (int r = 1; r <= 4; ++r) ch.setTextMatrix(r, 1, QString::number(r == 4 ? 2 : r));
    EXPECT_EQ(FindCorr24DuplicateChSrNo(ch), 4);

    // Drawn numbers lie above the stored and the typed ones.
    db().execute(QStringLiteral("INSERT INTO CHALLAN_TRANS_CORR (SRNO, DRCODE, PREV_YEAR, FMNO, FQUARTER, CHSRNO) "
                                "VALUES (1, 70000, '2024', '24', 2, 2)"));
    db().execute(QStringLiteral("INSERT INTO [24_Deductee_Trans_CORR] (SRNO, DeCode, DrCode, Prev_Year, FQUARTER, ChSrNo, "
                                "DDRecNo) VALUES (9, 501, 70000, '2024', 2, 2, 4)"));
    FlexGrid g;
    SetCorr24DeducteeCols(g);
    const char* dd[] = {"", "7", "", "2.5"};
    for (int r = 1; r <= 4; ++r) {
        g.setTextMatrix(r, D::ChSrNo, QStringLiteral("2"));
        g.setTextMatrix(r, D::DeCode, QStringLiteral("501"));
        g.setTextMatrix(r, D::DDRecNo, QString::fromLatin1(dd[r - 1]));
    }
    SaveCorr24DeducteeRows(db(), key(), g);
    EXPECT_EQ(g.TextMatrix(1, D::DDRecNo), QStringLiteral("8"));
    EXPECT_EQ(g.TextMatrix(2, D::DDRecNo), QStringLiteral("7"));
    EXPECT_EQ(g.TextMatrix(3, D::DDRecNo), QStringLiteral("9"));
    EXPECT_EQ(g.TextMatrix(4, D::DDRecNo), QStringLiteral("2"));
}

TEST_F(Corr24Grids, DeducteeTotalsAndThe337Group) {
    FlexGrid g;
    SetCorr24DeducteeCols(g);
    g.setTextMatrix(1, D::ChSrNo, QStringLiteral("1"));
    g.setTextMatrix(1, D::TDSITax, QStringLiteral("10.25"));
    g.setTextMatrix(1, D::EducationCess, QStringLiteral("0.25"));
    g.setTextMatrix(2, D::ChSrNo, QStringLiteral("1"));
    g.setTextMatrix(4, D::ChSrNo, QStringLiteral("1"));
    g.setTextMatrix(4, D::TDSITax, QStringLiteral("99"));
    EXPECT_EQ(SetCorr24DeducteeTotals(g), tds::Decimal::parse("10.5").value());
    EXPECT_EQ(g.TextMatrix(1, D::TotIncDed), QStringLiteral("10.50"));
    EXPECT_EQ(g.TextMatrix(2, D::TotIncDed), QString());   // zero: blank
    EXPECT_EQ(g.TextMatrix(4, D::TotIncDed), QString());   // below the first row of no challan

    struct Case { const char* c80, *ccc, *ccd; int col; const char* cell, *ccE, *total; } cases[] = {
        {"200000", "", "", D::Ded_80C, "150000", "150000.00", "150000.00"},
        {"100000", "20000", "", D::Ded_80CCC, "10000", "110000.00", "110000.00"},
        {"100000", "", "70000", D::Ded_80CCD, "50000", "150000.00", "150000.00"},
        {"100000", "5000", "45000", D::Ded_80CCD, "45000", "150000.00", "150000.00"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.col);
        g.setTextMatrix(3, D::Ded_80C, QString::fromLatin1(k.c80));
        g.setTextMatrix(3, D::Ded_80CCC, QString::fromLatin1(k.ccc));
        g.setTextMatrix(3, D::Ded_80CCD, QString::fromLatin1(k.ccd));
        CapDeductionLimits(g, 3, k.col);
        EXPECT_EQ(g.TextMatrix(3, k.col), QString::fromLatin1(k.cell));
        EXPECT_EQ(g.TextMatrix(3, D::Ded_80CCE), QString::fromLatin1(k.ccE));
        EXPECT_EQ(g.TextMatrix(3, D::Ded80_Total), QString::fromLatin1(k.total));
        EXPECT_EQ(g.TextMatrix(2, D::Ded80_Total), QString());   // only the row given
    }
}

// ---- the window with its tabs

TEST_F(Corr24Grids, TheUserSeedsCorrectsAndFindsTheRowsAgain) {
    fileStatement();
    Dialogs d;
    toChallans();
    FlexGrid* ch = w->Flx1;
    EXPECT_EQ(ch->TextMatrix(1, 1), QStringLiteral("1"));
    EXPECT_EQ(ch->TextMatrix(1, 0), QString());
    EXPECT_EQ(ch->TextMatrix(1, 30), QStringLiteral("1570.00"));
    EXPECT_EQ(w->lblChTotDed->text(), QStringLiteral("Total Amount Deposited as per Challan Details : 2470.50"));

    // A row without mode takes nothing but its mode.
    typeCell(ch, w->TxtGrd1, 1, 3, QStringLiteral("7"));
    EXPECT_FALSE(w->TxtGrd1->isOpen());
    ch->setTextMatrix(1, 0, QStringLiteral("Update"));
    typeCell(ch, w->TxtGrd1, 1, 3, QStringLiteral("1600"));
    EXPECT_EQ(ch->TextMatrix(1, 3), QStringLiteral("1600.00"));
    EXPECT_EQ(ch->TextMatrix(1, 9), QStringLiteral("1670.00"));

    // The commit rules of the challan editor.
    struct Case { int col; const char* typed; const char* message; const char* stored; } cases[] = {
        {12, "1/1", "Enter Date in dd/mm/yyyy format", nullptr},
        {12, "31/04/2024", "Invalid Date ", nullptr},
        {12, "29/02/2000", nullptr, "29/02/2000"},
        {4, "12,5", "Enter a valid amount: a number not below zero, with at most two decimals.", nullptr},
        {11, "0510099", nullptr, "0510099"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.typed);
        const QString before = ch->TextMatrix(1, k.col);
        if (k.message) d.ok();
        typeCell(ch, w->TxtGrd1, 1, k.col, QString::fromLatin1(k.typed));
        if (k.message) {
            EXPECT_EQ(d.messages().back(), QString::fromLatin1(k.message));
            EXPECT_TRUE(w->TxtGrd1->isOpen());
            QTest::keyClick(w->TxtGrd1->lineEdit(), Qt::Key_Escape);
            EXPECT_EQ(ch->TextMatrix(1, k.col), before);
        } else {
            EXPECT_EQ(ch->TextMatrix(1, k.col), QString::fromLatin1(k.stored));
        }
    }

    // A new challan: mode "Add", serial, the section, the bank picker.
    ch->setTextMatrix(3, 0, QStringLiteral("Add"));
    typeCell(ch, w->TxtGrd1, 3, 1, QStringLiteral("3"));
    EXPECT_EQ(ch->TextMatrix(3, 1), QStringLiteral("3"));
    ch->setFocus();
    ch->select(3, 11);
    QTest::keyClick(ch, Qt::Key_F2);
    EXPECT_EQ(ch->TextMatrix(3, 11), QStringLiteral("0510032"));
    ch->setTextMatrix(3, 2, QStringLiteral("92A"));
    typeCell(ch, w->TxtGrd1, 3, 3, QStringLiteral("200"));

    // On to the deductees: the challans are stored, the filed rows shown.
    tds::test::mousePress(w->CmdNext);
    ASSERT_EQ(w->SSTab->currentIndex(), 1);
    EXPECT_EQ(count(QStringLiteral("CHALLAN_TRANS_CORR")), 3);
    EXPECT_EQ(value(QStringLiteral("SELECT Updt_Code FROM CHALLAN_TRANS_CORR WHERE CHSRNO = 3")), QStringLiteral("Add"));
    FlexGrid* g = w->Flx;
    EXPECT_EQ(g->TextMatrix(1, D::DNAME), QStringLiteral("ASHA RAO"));
    EXPECT_EQ(g->TextMatrix(2, D::DNAME), QStringLiteral("VIJAY SHAH"));
    EXPECT_EQ(w->lblTDSTot->text(), QStringLiteral("Total TDS : 1560.00"));

    // An edited row: the mode, TDS (totals rounded), the PAN refused then taken.
    g->setTextMatrix(1, D::Updt_Code, QStringLiteral("Update"));
    typeCell(g, w->TxtGrd, 1, D::TDSITax, QStringLiteral("1100.25"));
    EXPECT_EQ(g->TextMatrix(1, D::TDSITax), QStringLiteral("1100.25"));
    EXPECT_EQ(g->TextMatrix(1, D::TotTaxDep), QStringLiteral("1140.00"));
    EXPECT_EQ(g->TextMatrix(1, D::TotIncDed), QStringLiteral("1140.25"));
    EXPECT_EQ(ch->TextMatrix(1, 36), QStringLiteral("1140.00"));   // the updated record
    d.ok();
    typeCell(g, w->TxtGrd, 1, D::PAN, QStringLiteral("abc"));
    EXPECT_EQ(d.messages().back(), QStringLiteral("Enter ValID PAN FORMAT XXXXX9999X"));
    QTest::keyClick(w->TxtGrd->lineEdit(), Qt::Key_Escape);
    d.ok();
    typeCell(g, w->TxtGrd, 1, D::DtPayCredit, QStringLiteral("31/02/2023"));
    EXPECT_EQ(d.messages().back(), QStringLiteral("Invalid Date "));
    QTest::keyClick(w->TxtGrd->lineEdit(), Qt::Key_Escape);
    typeCell(g, w->TxtGrd, 1, D::DtPayCredit, QStringLiteral("15/07/2023"));
    EXPECT_EQ(g->TextMatrix(1, D::DtDeduct), QStringLiteral("15/07/2023"));
    // Key by key, with the slashes or without, over the date the cell holds.
    const std::pair<const char*, const char*> dates[] = {
        {"16/07/2023", "16/07/2023"}, {"17072023", "17/07/2023"}, {"15/07/2023", "15/07/2023"}};
    for (const auto& [typed, stored] : dates) {
        SCOPED_TRACE(typed);
        g->setFocus();
        g->select(1, D::DtPayCredit);
        QTest::keyClicks(g, QString::fromLatin1(typed).left(1));
        ASSERT_TRUE(w->TxtGrd->isOpen());
        QTest::keyClicks(w->TxtGrd->lineEdit(), QString::fromLatin1(typed).mid(1));
        QTest::keyClick(w->TxtGrd->lineEdit(), Qt::Key_Return);
        EXPECT_EQ(g->TextMatrix(1, D::DtPayCredit), QString::fromLatin1(stored));
    }

    // Stored by the move back to the challans, found again after reopening.
    tds::test::mousePress(w->CmdPrevious);
    ASSERT_EQ(w->SSTab->currentIndex(), 2);
    EXPECT_EQ(count(QStringLiteral("24_Deductee_Trans_CORR")), 2);
    EXPECT_EQ(value(QStringLiteral("SELECT TDSITax FROM [24_Deductee_Trans_CORR] WHERE DeCode = 501")),
              QStringLiteral("1100.25"));
    EXPECT_EQ(ch->TextMatrix(1, 0), QStringLiteral("Update"));
    tds::test::mousePress(w->CmdDone);
    w.reset();
    toChallans();
    EXPECT_EQ(w->Flx1->TextMatrix(1, 0), QStringLiteral("Update"));
    EXPECT_EQ(w->Flx1->TextMatrix(3, 0), QStringLiteral("Add"));
    tds::test::mousePress(w->CmdNext);
    EXPECT_EQ(w->Flx->TextMatrix(1, D::Updt_Code), QStringLiteral("Update"));
    EXPECT_EQ(w->Flx->TextMatrix(1, D::DtPayCredit), QStringLiteral("15/07/2023"));
    EXPECT_EQ(w->Flx->TextMatrix(1, D::LastTDSITax), QStringLiteral("1000.00"));
}

// Save with two rows of one challan numbered 1, 1: the message, the cursor
// on the second row's DD record number, nothing stored; with 1, 2, 2 on the
// third row.
TEST_F(Corr24Grids, ADuplicateDDRecordNumberPutsTheCursorOnTheRepeatingRow) {
    fileStatement();
    Dialogs d;
    toDeducteesAfterChallans();
    FlexGrid* g = w->Flx;
    ASSERT_EQ(g->TextMatrix(2, D::ChSrNo), QStringLiteral("1"));
    struct Case { std::vector<const char*> numbers; int row; } cases[] = {{{"1", "1"}, 2}, {{"1", "2", "2"}, 3}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.row);
        for (int r = 1; r <= int(k.numbers.size()); ++r) {
            g->setTextMatrix(r, D::ChSrNo, QStringLiteral("1"));
            g->setTextMatrix(r, D::DDRecNo, QString::fromLatin1(k.numbers[size_t(r - 1)]));
        }
        g->select(1, D::DNAME);
        d.ok();
        QTest::mouseClick(w->CmdSaveDed, Qt::LeftButton);
        EXPECT_EQ(d.messages().back(),
                  QStringLiteral("Duplicate DD Record Number Found.\rPlease enter another DD Record Number."));
        EXPECT_EQ(g->Row(), k.row);
        EXPECT_EQ(g->Col(), D::DDRecNo);
        EXPECT_EQ(count(QStringLiteral("24_Deductee_Trans_CORR")), 0);
    }
}

// A disk that fills up under the save of the deductee tab: the user is told
// that the disk holding the Data folder is full and that nothing was saved,
// not a statement's error number with a call to the vendor; every table is
// as it was.
TEST_F(Corr24Grids, AFullDiskUnderTheSaveSaysSoAndSavesNothing) {
    fileStatement();
    Dialogs d;
    toDeducteesAfterChallans();
    const QStringList before = tds::test::everyRow(db());
    const QString key = tds::settings::databasePassword();
    {
        // The shared connection opened again over a disk with no room for
        // the save's journal.
        tds::test::FullDisk disk("-journal", 0);
        db().close();
        db().open(databasePath(), key);
        d.ok();
        QTest::mouseClick(w->CmdSaveDed, Qt::LeftButton);
        EXPECT_GT(disk.refused, 0);
        db().close();
    }
    db().open(databasePath(), key);
    ASSERT_FALSE(d.messages().isEmpty());
    const QString shown = d.messages().back();
    const QString data = QDir::toNativeSeparators(QFileInfo(databasePath()).absolutePath());
    EXPECT_TRUE(shown.startsWith(QStringLiteral("The disk that holds the Data folder %1 is full: nothing was saved.").arg(data)))
        << shown.toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("vendor"))) << shown.toStdString();
    EXPECT_EQ(tds::test::everyRow(db()), before);
}

TEST_F(Corr24Grids, ShiftDeleteRemovesTheStoredRowOrKeepsTheRowWhenItCannot) {
    db().execute(QStringLiteral("INSERT INTO CHALLAN_TRANS_CORR (SRNO, DRCODE, PREV_YEAR, FMNO, FQUARTER, CHSRNO, Updt_Code, "
                                "AmtDed) VALUES (1, 70000, '2024', '24', 2, 1, 'Update', 10), "
                                "(2, 70000, '2024', '24', 2, 2, 'Update', 20)"));
    fileHeader();
    Dialogs d;
    toChallans();
    FlexGrid* ch = w->Flx1;
    ASSERT_EQ(ch->TextMatrix(2, 29), QStringLiteral("2"));
    db().execute(QStringLiteral("CREATE TRIGGER keep_two BEFORE DELETE ON CHALLAN_TRANS_CORR WHEN OLD.SRNO = 2 "
                                "BEGIN SELECT RAISE(ABORT, 'kept'); END"));
    d.yes();
    d.ok();   // the logger's box
    ch->setFocus();
    ch->select(2, 3);
    QTest::keyClick(ch, Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_EQ(ch->TextMatrix(2, 29), QStringLiteral("2"));
    EXPECT_EQ(count(QStringLiteral("CHALLAN_TRANS_CORR")), 2);
    EXPECT_FALSE(db().inTransaction());
    d.yes();
    ch->select(1, 3);
    QTest::keyClick(ch, Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_EQ(ch->TextMatrix(1, 29), QStringLiteral("2"));
    EXPECT_EQ(count(QStringLiteral("CHALLAN_TRANS_CORR")), 1);
    tds::test::mousePress(w->CmdDone);
}

TEST_F(Corr24Grids, SalaryArithmeticByYearEndAsInTheMainEditor) {
    namespace S = tds::revised::Corr24Sal;
    struct Case { int year; const char *taxable, *incomeSalary, *via; } cases[] = {
        {2011, "380000.00", "550000.00", "170000.00"},   // 80CCF counts, no exemption, no other sources
        {2013, "375000.00", "550000.00", "175000.00"},   // 80CCG from 2013
        {2018, "375000.00", "550000.00", "175000.00"},
        // Exemptions, other sources, 80D, 80TTA capped, 16(ia) at its 40000.
        {2019, "325000.00", "520000.00", "205000.00"},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.year);
        FlexGrid g;
        g.setCols(S::Count);
        g.setRows(4);
        auto put = [&g](int c, const char* v) { g.setTextMatrix(1, c, QString::fromLatin1(v)); };
        put(S::AmtSal, "600000.00");
        put(S::AmtHRA, "40000.00");
        put(S::Ded16_4, "50000.00");
        put(S::IncOtherSrcsSec192_2B, "10000.00");
        put(S::Ded_80C, "160000.00");
        put(S::Ded_80CCF, "25000.00");
        put(S::Ded_80CCG, "30000.00");
        put(S::Ded_80D, "20000.00");
        put(S::Ded_80TTA, "12000.00");
        put(S::IncTaxonTot, "12345.50");
        put(S::AmntRepdSAF, "1000");
        SetCorr24SalaryTotals(g, -1, t.year);
        EXPECT_EQ(g.TextMatrix(1, S::IncChg), QString::fromLatin1(t.incomeSalary));
        EXPECT_EQ(g.TextMatrix(1, S::TotAmtDed), QString::fromLatin1(t.via));
        EXPECT_EQ(g.TextMatrix(1, S::TotTaxInc), QString::fromLatin1(t.taxable));
        EXPECT_EQ(g.TextMatrix(1, S::Ded_80CCE), QStringLiteral("160000.00"));
        EXPECT_EQ(g.TextMatrix(1, S::Ded80_Total), QStringLiteral("150000.00"));
        EXPECT_EQ(g.TextMatrix(1, S::IncTotal), QStringLiteral("12346.00"));
        EXPECT_EQ(g.TextMatrix(1, S::Sec10_Total), QStringLiteral("40000.00"));
        // The gross total with the fund's repayment needs no answer here.
        const QString gross = g.TextMatrix(1, S::GrInc);
        EXPECT_EQ(tds::values::numericValue(g.TextMatrix(1, S::GrsTotalInclSAF)),
                  tds::values::numericValue(gross) + tds::Decimal(1000));
        // Empty rows stay empty: nothing to work a figure from.
        EXPECT_EQ(g.TextMatrix(2, S::Ded80_Total), QString());
        EXPECT_EQ(g.TextMatrix(2, S::TotTaxInc), QString());
        EXPECT_EQ(g.TextMatrix(2, S::GrsTotalInclSAF), QString());
    }
}

TEST_F(Corr24Grids, TheWindowShowsItsCorrectionTypeAndItsMenuPastesOneColumn) {
    State().CorrType = QStringLiteral("C3");
    Dialogs d;
    open();
    EXPECT_EQ(w->lblMsgRevised->text(), DIZO_Main::GetCorrTypeText(QStringLiteral("C3")));
    EXPECT_FALSE(w->lblMsgRevised->text().isEmpty());
    QStringList items;
    for (QAction* a : w->mnuShort->actions()) items << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(items, QStringList({"F&ill", "-", "&Delete Rows", "&Clear", "-", "&Find...", "-", "Paste from Excel"}));

    // Paste from Excel: the first column of the copied rows down the
    // current column, the grid grown by the rows copied.
    FlexGrid* g = w->Flx1;
    w->EnableTab(2);
    const int rows = g->Rows();
    QGuiApplication::clipboard()->setText(QStringLiteral("0510032\tx\r\n0510033\ty\r\n"));
    g->select(4, 11);
    w->setMenuGrid(g);
    w->mnuPasteExcel_Click();
    EXPECT_EQ(g->TextMatrix(4, 11), QStringLiteral("0510032"));
    EXPECT_EQ(g->TextMatrix(5, 11), QStringLiteral("0510033"));
    EXPECT_EQ(g->TextMatrix(4, 12), QString());
    EXPECT_GE(g->Rows(), rows);
    State().CorrType.clear();
}

TEST_F(Corr24Grids, AnAddedDeductionRowTakesItsChallanEmployeeSectionAndReasonFromTheLists) {
    fileStatement();
    tds::nonsalary::editorServices().showSection = [](int, int, const QString&, const QString& form) {
        return form == QLatin1String("24") ? QStringLiteral("92A") : QString();
    };
    Dialogs d;
    toChallans();
    tds::test::mousePress(w->CmdNext);   // the challans stored; their SRNOs 1 and 2
    ASSERT_EQ(w->SSTab->currentIndex(), 1);
    FlexGrid* g = w->Flx;
    g->setTextMatrix(3, D::Updt_Code, QStringLiteral("Add"));
    auto typeAt = [&](int col) {
        g->setFocus();
        g->select(3, col);
        QTest::keyClicks(g, QStringLiteral("x"));
    };
    choose(d, QStringLiteral("2"));
    typeAt(D::ChSrNo);
    EXPECT_EQ(g->TextMatrix(3, D::ChSrNo), QStringLiteral("2"));
    EXPECT_EQ(g->TextMatrix(3, D::SecCode), QStringLiteral("92A"));
    g->setTextMatrix(3, D::SecCode, QString());
    typeAt(D::SecCode);
    EXPECT_EQ(g->TextMatrix(3, D::SecCode), QStringLiteral("92A"));
    choose(d, QStringLiteral("VIJAY SHAH"));
    typeAt(D::DNAME);
    EXPECT_EQ(g->TextMatrix(3, D::DeCode), QStringLiteral("502"));
    EXPECT_EQ(g->TextMatrix(3, D::PAN), QStringLiteral("ABCPS5678L"));
    EXPECT_EQ(g->TextMatrix(3, D::Ded_Category), QStringLiteral("Senior Citizen"));
    EXPECT_EQ(g->TextMatrix(3, D::YearTDS), QStringLiteral("520"));   // the filed quarter's 500 + 20
    choose(d, QStringLiteral("A"));
    typeAt(D::Remark);
    EXPECT_EQ(g->TextMatrix(3, D::Remark), QStringLiteral("A"));
    // A row without mode takes no look-up.
    g->setTextMatrix(4, D::Updt_Code, QString());
    g->select(4, D::DNAME);
    QTest::keyClicks(g, QStringLiteral("x"));
    EXPECT_EQ(g->TextMatrix(4, D::DeCode), QString());
    // Stored with the challan's values and read again.
    tds::test::mousePress(w->CmdPrevious);
    ASSERT_EQ(w->SSTab->currentIndex(), 2);
    EXPECT_EQ(value(QStringLiteral("SELECT DeCode || '|' || ChSrNo || '|' || Updt_Code || '|' || Remark || '|' || ChNo "
                                   "FROM [24_Deductee_Trans_CORR] WHERE RowNo = 3")),
              QStringLiteral("502|2|Add|A|00124"));
}

// An entry chosen from a deduction row's list ends the cell: the cursor
// goes on by the Enter order, as after typing, and the next key typed goes
// to that column; a list closed without a choice leaves the cursor there.
TEST_F(Corr24Grids, AListChoiceEndsTheDeductionCellAndMovesOn) {
    fileStatement();
    tds::nonsalary::editorServices().showSection = [](int, int, const QString&, const QString& form) {
        return form == QLatin1String("24") ? QStringLiteral("92A") : QString();
    };
    Dialogs d;
    toChallans();
    tds::test::mousePress(w->CmdNext);
    ASSERT_EQ(w->SSTab->currentIndex(), 1);
    FlexGrid* g = w->Flx;
    g->setTextMatrix(3, D::Updt_Code, QStringLiteral("Add"));
    const struct {
        int col;
        const char* chosen;   // "" for a list closed without a choice
        int to;
    } cases[] = {{D::ChSrNo, "2", D::SecCode},       {D::SecCode, nullptr, D::DNAME},
                 {D::DNAME, "VIJAY SHAH", D::DtPayCredit}, {D::Remark, "A", D::Remark + 1},
                 {D::DNAME, "", D::DNAME}};
    for (const auto& c : cases) {
        SCOPED_TRACE(g->TextMatrix(0, c.col).toStdString() + " " + (c.chosen ? c.chosen : "(section)"));
        if (c.chosen && !*c.chosen) d.modal([](QDialog& dlg) { dlg.reject(); });
        else if (c.chosen) choose(d, QString::fromLatin1(c.chosen));
        tds::test::clickCell(*g, 3, c.col);
        ASSERT_EQ(g->Col(), c.col);
        tds::test::typeOnWindow(g, QStringLiteral("x"));
        EXPECT_EQ(g->Row(), 3);
        EXPECT_EQ(g->Col(), c.to);
        EXPECT_EQ(QApplication::focusWidget(), g);
    }
    EXPECT_EQ(g->TextMatrix(3, D::ChSrNo), QStringLiteral("2"));
    EXPECT_EQ(g->TextMatrix(3, D::SecCode), QStringLiteral("92A"));
    EXPECT_EQ(g->TextMatrix(3, D::DeCode), QStringLiteral("502"));
    EXPECT_EQ(g->TextMatrix(3, D::Remark), QStringLiteral("A"));
    EXPECT_EQ(tds::ui::DialogScript::pending(), 0);
}

TEST_F(Corr24Grids, SalaryGridLayoutAndItsSDRecordCheck) {
    namespace S = tds::revised::Corr24Sal;
    FlexGrid g;
    g.setCols(5);
    g.setRows(300);
    g.setTextMatrix(150, 2, QStringLiteral("x"));
    SetCorr24SalaryCols(g, 2024);
    EXPECT_EQ(g.Cols(), 128);
    EXPECT_EQ(g.Rows(), 20);
    EXPECT_EQ(g.TextMatrix(0, S::DNAME), QStringLiteral("Name of Employee\r332\r\r1"));
    EXPECT_EQ(g.TextMatrix(0, S::TaxSal), QStringLiteral("Total Amount of Salary (10+11)\r\r12"));
    EXPECT_EQ(g.TextMatrix(0, S::LastPAN), QStringLiteral("Last PAN of Employee"));
    EXPECT_TRUE(g.TextMatrix(0, S::GrsTotalInclSAF).endsWith(QStringLiteral("\r(27+93)\r\r96")));
    EXPECT_EQ(g.TextMatrix(0, S::SDRecNo), QStringLiteral("SD Record No\r\r7"));
    EXPECT_EQ(g.TextMatrix(0, S::HiddenYearTDS), QString());
    EXPECT_EQ(g.ColComboList(S::Updt_Code), QStringLiteral("Add|Delete|PAN Update"));
    EXPECT_EQ(g.ColComboList(S::TDSDeductHighrRate), QStringLiteral("Yes|No"));
    EXPECT_EQ(g.ColWidth(S::DeCode), 0);
    EXPECT_EQ(g.ColWidth(S::GrsTotalInclSAF), 3200);

    struct Case { const char* name; std::vector<std::pair<const char*, const char*>> rows; int found, dup; } cases[] = {
        {"none", {{"A", "1"}, {"B", "2"}}, 0, 0},
        {"repeated", {{"A", "1"}, {"B", "2"}, {"C", "1"}}, 1, 3},
        {"the repeat needs no name", {{"", "4"}, {"B", "4"}}, 2, 1},
        {"unnamed rows are not looked at", {{"", "5"}, {"", "5"}}, 0, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        SetCorr24SalaryCols(g, 2024);
        int r = 1;
        for (const auto& [name, sd] : k.rows) {
            g.setTextMatrix(r, S::DNAME, QString::fromLatin1(name));
            g.setTextMatrix(r++, S::SDRecNo, QString::fromLatin1(sd));
        }
        int dup = 0;
        EXPECT_EQ(FindCorr24DuplicateSDRecNo(g, &dup), k.found);
        if (k.found) EXPECT_EQ(dup, k.dup);
    }
}

} // namespace

// The deductee tab's remaining date cells and its list cells, typed as the
// user types them: dates with the slashes, without, over what the cell
// holds; the mode from the grid's drop-down list; the challan, section,
// employee and reason from their pick lists by the value typed from the
// first key (a value that begins no entry is told and changes nothing).
TEST_F(Corr24Grids, DeducteeDateAndListCellsTakeWhatIsTyped) {
    showTheSectionList();
    fileStatement();
    Dialogs d;
    toDeducteesAfterChallans();
    FlexGrid* g = w->Flx;

    // The mode's list holds what the row can be.
    const std::pair<const char*, const char*> modes[] = {{"p", "PAN Update"}, {"u", "Update"}};
    for (const auto& [typed, stored] : modes) {
        tds::test::typeIntoDropDown(*g, 1, D::Updt_Code, QString::fromLatin1(typed));
        EXPECT_EQ(g->TextMatrix(1, D::Updt_Code), QString::fromLatin1(stored)) << typed;
    }
    tds::test::typeIntoDropDown(*g, 4, D::Updt_Code, QStringLiteral("a"));
    EXPECT_EQ(g->TextMatrix(4, D::Updt_Code), QStringLiteral("Add"));

    tds::test::typeDatesIntoCells(*g, *w->TxtGrd, 1, {D::DtDeduct, D::DtEmpFrom, D::DtEmpTo}, QStringLiteral("07/2023"));

    tds::test::typeChoicesIntoPickLists(*g, 1, {
        // "9" alone would find the challan of section 92B: the list finds by every column it shows.
        {D::ChSrNo, "2", "2"},          {D::ChSrNo, "99", nullptr},       {D::ChSrNo, "1", "1"},
        {D::SecCode, "92b", "92B"},     {D::SecCode, "x", nullptr},
        {D::DNAME, "vi", "VIJAY SHAH"}, {D::DNAME, "z", nullptr},         {D::DNAME, "asha", "ASHA RAO"},
        {D::Remark, "a", "A"},          {D::Remark, "q", nullptr},
    });
}

// The challan tab typed as the user types it: the mode from the grid's
// drop-down list, the section from its pick list, the minor head from its
// list, and both dates with the slashes, without, over what they hold.
TEST_F(Corr24Grids, ChallanDateAndListCellsTakeWhatIsTyped) {
    showTheSectionList();
    fileStatement();
    Dialogs d;
    toChallans();
    FlexGrid* ch = w->Flx1;
    tds::test::typeIntoDropDown(*ch, 1, w->Updt_Code, QStringLiteral("u"));
    EXPECT_EQ(ch->TextMatrix(1, w->Updt_Code), QStringLiteral("Update"));
    tds::test::typeIntoDropDown(*ch, 3, w->Updt_Code, QStringLiteral("a"));
    EXPECT_EQ(ch->TextMatrix(3, w->Updt_Code), QStringLiteral("Add"));

    tds::test::typeDatesIntoCells(*ch, *w->TxtGrd1, 1, {w->DtTrans, w->ChqDt}, QStringLiteral("07/2023"));

    struct Case { const char* typed; const char* stored; } sections[] = {{"92b", "92B"}, {"x", nullptr}, {"92a", "92A"}};
    for (const Case& k : sections) {
        SCOPED_TRACE(k.typed);
        const QString before = ch->TextMatrix(1, w->SecCode);
        const int told = d.messages().size();
        EXPECT_TRUE(tds::test::typeIntoPickList(*ch, 1, w->SecCode, QString::fromLatin1(k.typed), !k.stored));
        if (w->TxtGrd1->isOpen()) QTest::keyClick(w->TxtGrd1->lineEdit(), Qt::Key_Escape);
        EXPECT_EQ(ch->TextMatrix(1, w->SecCode), k.stored ? QString::fromLatin1(k.stored) : before);
        EXPECT_EQ(d.messages().size(), told + (k.stored ? 0 : 1));
    }
    const Case heads[] = {{"4", "400"}, {"tds/tcs p", "200"}, {"9", "200"}};   // "9": refused, the head stays
    for (const Case& k : heads) {
        SCOPED_TRACE(k.typed);
        tds::test::typeIntoDropDown(*ch, 1, w->TypPay, QString::fromLatin1(k.typed));
        EXPECT_EQ(ch->TextMatrix(1, w->MinorHeadofChln), QString::fromLatin1(k.stored));
    }
}

// The challan tab's "Total Amount of TDS as per Deductee Details" is the
// total of the deduction rows of the statement it shows: on the way from
// the deductor tab (filed rows, then corrected ones), in a quarter without
// rows, and in a window opened afresh.
TEST_F(Corr24Grids, TheChallanTabTotalsTheDeductionRowsOfTheQuarterShown) {
    fileStatement();
    db().execute(QStringLiteral(
        "INSERT INTO DEDUCTOR_TRANS (SRNO, DRCODE, prev_year, FMNo, quarter, FQUARTER, ACKNO, DrPan, RetType, RESPSTATE, "
        "StDed) VALUES (6, 70000, '2024', '24', 'Y', 3, 'MUMA01234B', 'AAACA1234F', 'R', '27', 'K')"));
    Dialogs d;
    const QString deducted = QStringLiteral("Total Amount of TDS as per Deductee Details : ");
    toChallans();
    EXPECT_EQ(w->lblChTDSTot->text().toStdString(), (deducted + QStringLiteral("1560.00")).toStdString());   // 1040 + 520 filed

    tds::test::mousePress(w->CmdNext);
    ASSERT_EQ(w->SSTab->currentIndex(), 1);
    tds::test::typeIntoDropDown(*w->Flx, 1, D::Updt_Code, QStringLiteral("U"));
    ASSERT_EQ(w->Flx->TextMatrix(1, D::Updt_Code), QStringLiteral("Update"));
    typeCell(w->Flx, w->TxtGrd, 1, D::TDSITax, QStringLiteral("65440"));
    ASSERT_EQ(w->lblTDSTot->text(), QStringLiteral("Total TDS : 66000.00"));   // 65440 + 40 + 520
    tds::test::mousePress(w->CmdPrevious);
    ASSERT_EQ(w->SSTab->currentIndex(), 2);
    EXPECT_EQ(w->lblChTDSTot->text().toStdString(), (deducted + QStringLiteral("66000.00")).toStdString());

    const struct {
        int quarterIndex;
        const char* total;
    } visits[] = {{2, "0.00"}, {1, "66000.00"}};
    for (const auto& v : visits) {
        SCOPED_TRACE(v.quarterIndex);
        tds::test::mousePress(w->cmdDeductorDet);
        ASSERT_EQ(w->SSTab->currentIndex(), 0);
        w->cmbQuarter->setFocus();
        QTest::keyClick(w->cmbQuarter, v.quarterIndex > w->cmbQuarter->currentIndex() ? Qt::Key_Down : Qt::Key_Up);
        ASSERT_EQ(w->cmbQuarter->currentIndex(), v.quarterIndex);
        pickDeductor(*w);
        w->Combo1[0]->setCurrentIndex(1);
        w->Combo1[5]->setCurrentIndex(1);
        tds::test::mousePress(w->CmdPrevious);
        ASSERT_EQ(w->SSTab->currentIndex(), 2);
        EXPECT_EQ(w->lblChTDSTot->text().toStdString(), (deducted + QString::fromLatin1(v.total)).toStdString());
    }
    tds::test::mousePress(w->CmdDone);
    w.reset();
    toChallans();
    EXPECT_EQ(w->lblChTDSTot->text().toStdString(), (deducted + QStringLiteral("66000.00")).toStdString());
}

// A row marked Delete counts in no total of the 24Q correction: not in the
// deductee tab's TDS, nor in its challan's sums as per the deductee rows
// (only its change shows, taken off); a PAN Update shows its new PAN, also
// when the correction is opened again.
TEST_F(Corr24Grids, ARowMarkedDeleteCountsNowhereAndAPanUpdateShowsItsPan) {
    fileStatement();
    Dialogs d;
    toDeducteesAfterChallans();
    FlexGrid* g = w->Flx;
    auto totals = [&] { return (w->lblTDSTot->text() + u'|' + w->lblChTDSTot->text()).toStdString(); };
    EXPECT_EQ(totals(), "Total TDS : 1560.00|Total Amount of TDS as per Deductee Details : 1560.00");
    tds::test::typeIntoDropDown(*g, 2, D::Updt_Code, QStringLiteral("d"));
    ASSERT_EQ(g->TextMatrix(2, D::Updt_Code), QStringLiteral("Delete"));
    EXPECT_EQ(totals(), "Total TDS : 1040.00|Total Amount of TDS as per Deductee Details : 1040.00");

    tds::test::typeIntoDropDown(*g, 1, D::Updt_Code, QStringLiteral("p"));
    ASSERT_EQ(g->TextMatrix(1, D::Updt_Code), QStringLiteral("PAN Update"));
    g->setFocus();
    g->select(1, D::PAN);
    QTest::keyClicks(g, QStringLiteral("a"));
    ASSERT_TRUE(w->TxtGrd->isOpen());
    QTest::keyClicks(w->TxtGrd->lineEdit(), QStringLiteral("bcpr5555k"));
    QTest::keyClick(w->TxtGrd->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(g->TextMatrix(1, D::PAN), QStringLiteral("ABCPR5555K"));
    EXPECT_EQ(g->TextMatrix(1, D::LastPAN), QStringLiteral("ABCPR1234K"));

    tds::test::mousePress(w->CmdPrevious);
    ASSERT_EQ(w->SSTab->currentIndex(), 2);
    const CorrChallanColumns c = Corr24ChallanColumns();
    EXPECT_EQ(w->Flx1->TextMatrix(1, c.dedTotTaxDep).toStdString(), "1040.00");
    EXPECT_EQ(w->Flx1->TextMatrix(1, c.corrTotTaxDep).toStdString(), "520.00");
    tds::test::mousePress(w->CmdDone);
    w.reset();
    toDeducteesAfterChallans();
    g = w->Flx;
    EXPECT_EQ(g->TextMatrix(1, D::Updt_Code), QStringLiteral("PAN Update"));
    EXPECT_EQ(g->TextMatrix(1, D::PAN), QStringLiteral("ABCPR5555K"));
    EXPECT_EQ(g->TextMatrix(2, D::Updt_Code), QStringLiteral("Delete"));
    EXPECT_EQ(totals(), "Total TDS : 1040.00|Total Amount of TDS as per Deductee Details : 1040.00");
}

// A filed deduction or challan row without a mode takes no key that changes
// it: a digit typed, Delete, F4 and F5 leave it as it was, and the tip says
// that the mode comes first, naming the modes of the grid's filed rows.
TEST_F(Corr24Grids, KeysOnARowWithoutAModeSayTheModeComesFirst) {
    fileStatement();
    Dialogs d;
    toDeducteesAfterChallans();
    ASSERT_TRUE(w->Flx->TextMatrix(1, D::Updt_Code).isEmpty());
    tds::test::keysWaitForTheRowsMode(*w->Flx, 1, D::TDSITax, pages().tipLabel(), tds::returns::ModeComesFirstTip());
    tds::test::mousePress(w->CmdPrevious);
    ASSERT_EQ(w->SSTab->currentIndex(), 2);
    ASSERT_TRUE(w->Flx1->TextMatrix(1, w->Updt_Code).isEmpty());
    tds::test::keysWaitForTheRowsMode(*w->Flx1, 1, w->AmtDed, pages().tipLabel(),
                                      tds::returns::ModeComesFirstTip(QStringLiteral("Update")));
    EXPECT_EQ(tds::ui::DialogScript::pending(), 0);
}

// Enter on an empty list cell of a row with its mode opens the cell's list
// (nothing chosen); on a filled one, a blank reason (a normal deduction) or
// a cell without a list, it moves on.
TEST_F(Corr24Grids, EnterOnAnEmptyListCellOpensItsList) {
    showTheSectionList();
    fileStatement();
    Dialogs d;
    toDeducteesAfterChallans();
    w->Flx->setTextMatrix(1, D::Updt_Code, QStringLiteral("Update"));
    tds::test::enterOnCells(*w->Flx, 1, {
        {D::ChSrNo, "", true},      {D::ChSrNo, "1", false},     {D::SecCode, "", true},
        {D::SecCode, "92A", false}, {D::DNAME, "", true},        {D::DNAME, "ASHA RAO", false},
        {D::Remark, "", false},     {D::Remark, "A", false},     {D::AmtPayCredit, "", false},
    });
    tds::test::mousePress(w->CmdPrevious);
    ASSERT_EQ(w->SSTab->currentIndex(), 2);
    w->Flx1->setTextMatrix(1, w->Updt_Code, QStringLiteral("Update"));
    tds::test::enterOnCells(*w->Flx1, 1, {{w->SecCode, "", true}, {w->SecCode, "92A", false}, {w->AmtDed, "", false}});
    EXPECT_EQ(tds::ui::DialogScript::pending(), 0);
}

// Enter and Tab on a row's mode cell go on to its challan serial, the
// row's first entry, as in every correction grid with modes: the mode
// chosen by its letter, or in the list Space opened; on the challan tab to
// the challan's serial.
TEST_F(Corr24Grids, EnterAndTabOnTheModeCellGoOnToTheRowsFirstEntry) {
    fileStatement();
    Dialogs d;
    toDeducteesAfterChallans();
    ASSERT_EQ(w->Flx->TextMatrix(1, D::ChSrNo), QStringLiteral("1"));
    tds::test::modeCellGoesOn(*w->Flx, 1, D::Updt_Code, D::ChSrNo, QStringLiteral("Update"), {"u", " u"});
    tds::test::mousePress(w->CmdPrevious);
    ASSERT_EQ(w->SSTab->currentIndex(), 2);
    tds::test::modeCellGoesOn(*w->Flx1, 1, w->Updt_Code, w->ChSrNo, QStringLiteral("Update"), {"u", " u"});
    EXPECT_EQ(tds::ui::DialogScript::pending(), 0);
}

// Enter walks a filed row marked "PAN Update" from its mode along the
// row to the next row's mode: a blank reason is a normal deduction, passed
// without its list.
TEST_F(Corr24Grids, EnterWalksAPanUpdateRowPastItsBlankReasonToTheNextRow) {
    fileStatement();
    db().execute(QStringLiteral("UPDATE [24_DEDUCTEE_TRANS] SET SecCode = '92A'"));   // filed with its section
    Dialogs d;
    toDeducteesAfterChallans();
    FlexGrid& g = *w->Flx;
    ASSERT_TRUE(g.TextMatrix(1, D::Remark).isEmpty());
    tds::test::clickCell(g, 1, D::Updt_Code);
    tds::test::typeOnWindow(&g, QStringLiteral("p"));
    ASSERT_EQ(g.TextMatrix(1, D::Updt_Code), QStringLiteral("PAN Update"));
    EXPECT_EQ(tds::test::enterWalk(g), (std::vector<int>{D::Updt_Code, D::ChSrNo, D::SecCode, D::DNAME, D::DtPayCredit,
                                                         D::AmtPayCredit, D::TDSITax, D::TDSSChg, D::EducationCess,
                                                         D::TotIncDed, D::TotTaxDep, D::DtDeduct, D::Remark,
                                                         D::CertNoIssuedAssngOffc}));
    EXPECT_EQ(g.Row(), 2);
    EXPECT_EQ(g.Col(), int(D::Updt_Code));
    EXPECT_TRUE(g.TextMatrix(1, D::Remark).isEmpty());
    EXPECT_EQ(tds::ui::DialogScript::pending(), 0);
}

// A box shown over the deduction tab, on "Add" rows, and answered as the user does (F4's question
// over a filled row, a date refused, Shift+Delete's question answered No)
// leaves the window not yet the active one again: what is typed next is
// stored however the cell is left, the total following it.
TEST_F(Corr24Grids, ACellTypedAfterABoxIsStoredHoweverItIsLeft) {
    fileStatement();
    auto figure = [](double v) { return QString::number(v, 'f', 2).toStdString(); };
    for (const auto& [box, leave] : tds::test::boxThenTypeCases()) {
        Dialogs d;
        toDeducteesAfterChallans();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        FlexGrid& g = *w->Flx;
        auto tds = [&] { return w->lblTDSTot->text().section(QLatin1Char(':'), -1).trimmed().toStdString(); };
        const double filed = w->lblTDSTot->text().section(QLatin1Char(':'), -1).trimmed().toDouble();
        int a = 1;
        while (a < g.Rows() && !g.TextMatrix(a, D::ChSrNo).isEmpty()) ++a;
        const int b = a + 1;
        while (g.Rows() <= b + 1) g.setRows(g.Rows() + 1);
        for (int r : {a, b}) {
            g.setTextMatrix(r, D::Updt_Code, QStringLiteral("Add"));
            g.setTextMatrix(r, D::ChSrNo, QStringLiteral("1"));
            g.setTextMatrix(r, D::DNAME, r == a ? QStringLiteral("ASHA RAO") : QStringLiteral("VIJAY SHAH"));
        }
        tds::test::typeIntoCellOnWindow(g, a, D::TDSITax, QStringLiteral("7500"));
        tds::test::typeIntoCellOnWindow(g, b, D::TDSITax, QStringLiteral("5000"));
        tds::test::typeAfterABox({&g, w->TxtGrd, a, b, D::TDSITax, D::DtPayCredit, QStringLiteral("31092023"),
                                  QStringLiteral("30092023"), QStringLiteral("30/09/2023"), tds, figure(filed + 12500),
                                  figure(filed + 7500 + 1234), figure(filed + 7500)},
                                 box, leave);
        w.reset();
        db().execute(QStringLiteral("DELETE FROM [24_Deductee_Trans_CORR]"));
        db().execute(QStringLiteral("DELETE FROM CHALLAN_TRANS_CORR"));
    }
}

// As users meet the window: an X server of the test's own without a window
// manager, the clicks sent through it. A mode chosen with the mouse from the
// mode cell's list (a double click opens it, a click on its button drops
// it, a click on the entry chooses) is the row's mode.
namespace {
const char kOnX[] = "TDS_CORR24_GRIDS_ON_X";
}

TEST_F(Corr24Grids, OnX_AModeChosenWithTheMouseIsTheRowsMode) {
    if (tds::test::childSetting(kOnX).isEmpty()) GTEST_SKIP() << "run by Corr24GridsOnX.AsUsersMeetThem";
    fileStatement();
    Dialogs d;
    toDeducteesAfterChallans();
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    FlexGrid* g = w->Flx;
    g->showCell(1, D::Updt_Code);
    const QPoint cell = g->viewport()->mapToGlobal(
        g->viewport()->mapFrom(g, g->cellRect(1, D::Updt_Code).center()));
    tds::test::xdotoolOnX({QStringLiteral("mousemove"), QString::number(cell.x()), QString::number(cell.y()),
                           QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"),
                           QStringLiteral("--delay"), QStringLiteral("60"), QStringLiteral("1")});
    QComboBox* list = nullptr;
    for (QComboBox* c : g->viewport()->findChildren<QComboBox*>())
        if (c->isVisible()) list = c;
    ASSERT_NE(list, nullptr) << "the double click opened no list";
    tds::test::clickAndTypeOnX(list, {}, 12);
    QAbstractItemView* entries = list->view();
    ASSERT_TRUE(QTest::qWaitFor([entries] { return entries->isVisible(); }, 3000)) << "the list did not drop";
    const int at = list->findText(QStringLiteral("PAN Update"));
    ASSERT_GE(at, 0);
    tds::test::clickAndTypeOnX(entries->viewport(), entries->visualRect(entries->model()->index(at, 0)).center(), {}, 12);
    EXPECT_EQ(g->TextMatrix(1, D::Updt_Code).toStdString(), "PAN Update");
    // It stays as the user goes on with the mouse.
    g->showCell(1, D::AmtPayCredit);
    tds::test::clickAndTypeOnX(g->viewport(), g->viewport()->mapFrom(g, g->cellRect(1, D::AmtPayCredit).center()), {}, 12);
    EXPECT_EQ(g->TextMatrix(1, D::Updt_Code).toStdString(), "PAN Update");
    EXPECT_EQ(g->Col(), int(D::AmtPayCredit));
    // A row opened by a key that chooses nothing (Space), then the mouse.
    g->showCell(2, D::Updt_Code);
    const QPoint second = g->viewport()->mapFrom(g, g->cellRect(2, D::Updt_Code).center());
    tds::test::clickAndTypeOnX(g->viewport(), second, {QStringLiteral("space")}, 12);
    list = nullptr;
    for (QComboBox* c : g->viewport()->findChildren<QComboBox*>())
        if (c->isVisible()) list = c;
    ASSERT_NE(list, nullptr) << "Space opened no list";
    tds::test::clickAndTypeOnX(list, {}, 12);
    entries = list->view();
    ASSERT_TRUE(QTest::qWaitFor([entries] { return entries->isVisible(); }, 3000)) << "the list did not drop";
    const int del = list->findText(QStringLiteral("Delete"));
    ASSERT_GE(del, 0);
    tds::test::clickAndTypeOnX(entries->viewport(), entries->visualRect(entries->model()->index(del, 0)).center(), {}, 12);
    EXPECT_EQ(g->TextMatrix(2, D::Updt_Code).toStdString(), "Delete");
    tds::test::clickAndTypeOnX(g->viewport(), g->viewport()->mapFrom(g, g->cellRect(1, D::AmtPayCredit).center()), {}, 12);
    EXPECT_EQ(g->TextMatrix(2, D::Updt_Code).toStdString(), "Delete");
}

// The child above, run in an X server of its own.
TEST(Corr24GridsOnX, AsUsersMeetThem) {
    const auto end = tds::test::runChildOnX(QStringLiteral("Corr24Grids.OnX_AModeChosenWithTheMouseIsTheRowsMode"), kOnX);
    if (!end) GTEST_SKIP() << "no Xvfb or xdotool";
    EXPECT_EQ(*end, tds::test::ChildEnd::Passed);
}

// The rule of the grids in the 24Q correction's challan tab: every kind of
// challan row (`challanRowKinds`, each new row marked "Add" from its mode
// list by "a", the section by "92b", serials from 3 below the two filed
// challans), typed as one sequence straight after the Challan button at 12
// ms a key and slowly, gives the same grid, totals and stored challans, and
// they are the rows meant.
TEST_F(Corr24Grids, EveryKindOfChallanRowTypedAtTwelveMsIsTheRowTypedSlowly) {
    // The tab opens on the first filed challan: Down to the first empty row.
    const QStringList keys = tds::test::keysOf(QStringLiteral("{Down}{Down}{Home}") +
                                               tds::test::challanRowKinds(QStringLiteral("92b"), QStringLiteral("a\r"), 3));
    const QStringList meant{QStringLiteral("1 92A 1500.00 07/07/2023 00123"), QStringLiteral("2 92A 900.50 07/08/2023 00124"),
                            QStringLiteral("Add 3 92B 9000.00 07/07/2024 00013"),
                            QStringLiteral("Add 6 92B 7000.00 08/07/2024 00016"),
                            QStringLiteral("Add 5 92B 9000.00 07/07/2024 00013")};
    tds::test::sameRowsAtEverySpeed([&](int ms, tds::test::TypedRows& got) {
        TearDown();
        SetUp();
        showTheSectionList();
        fileStatement();
        Dialogs d;
        open();
        w->cmbQuarter->setCurrentIndex(1);
        pickDeductor(*w);
        w->Combo1[0]->setCurrentIndex(1);
        w->Combo1[5]->setCurrentIndex(1);
        tds::test::answerChallanRowKinds();
        tds::test::clickThenTypeKeys(w->CmdPrevious, keys, ms);
        EXPECT_EQ(tds::ui::DialogScript::pending(), 0);
        ASSERT_EQ(w->SSTab->currentIndex(), 2);
        const FlexGrid& g = *w->Flx1;
        EXPECT_EQ(tds::test::filledRows(g, w->ChSrNo, {w->Updt_Code, w->ChSrNo, w->SecCode, w->AmtDed, w->DtTrans, w->ChNo}),
                  meant);
        got.rows = tds::test::shownRows(g);
        got.totals << w->lblChTDSTot->text() << w->lblChTotDed->text();
        QTest::mouseClick(w->CmdSaveChl, Qt::LeftButton);
        got.stored = storedCorrectionChallans();
        EXPECT_EQ(got.stored.filter(QStringLiteral("Add ")).size(), 3) << got.stored.join(u'\n').toStdString();
    });
}

// The rule of the grids in the 24Q correction's deductee tab: the kinds of
// row a correction of filed rows takes, typed as one sequence straight
// after the Deductee button at 12 ms a key and slowly, give the same grid,
// totals and stored rows, and they are the rows meant. Row 1 is marked
// "PAN Update" from its mode list by "p" and its new PAN typed in small
// letters (shown and stored in capitals); row 2 is marked "Update" by "u",
// a date of payment the cell refuses ("Invalid Date", answered) typed
// again, then its amount. Then the rows a correction adds: row 2 copied by
// F3 and pasted by F4 into two new rows, each first marked "Add" by "a"
// (F4 pastes only there), the first given the amount 9999; F5 on that row
// and, typed at once into the inserted row, "Add", F4 and the amount 2500;
// Shift+Delete of the 9999 row, now between the inserted row and the
// second pasted one (answered Yes). The mode list is closed by Enter, which
// goes on to the row's first entry; the arrows reach the cells typed.
TEST_F(Corr24Grids, EveryKindOfDeducteeRowTypedAtTwelveMsIsTheRowTypedSlowly) {
    const QString toAmount = QStringLiteral("{Right}{Right}{Right}{Right}{Right}{Right}{Right}");
    const QStringList keys = tds::test::keysOf(QStringLiteral(
        "{Home}p{Tab}{Right}{Right}{Right}{Right}abcps9999q\r{Down}{Home}u\r{Right}{Right}{Right}{Right}{Right}{Right}"
        "31042023\r\b\b\b\b\b\b\b\b\b\b03072023\r45000\r{F3}{Down}{Home}a\r{F4}") + toAmount +
        QStringLiteral("9999\r{Down}{Home}a\r{F4}{Up}{Home}{F5}a\r{F4}") + toAmount + QStringLiteral("2500\r{Down}{S+Del}"));
    tds::test::sameRowsAtEverySpeed([&](int ms, tds::test::TypedRows& got) {
        TearDown();
        SetUp();
        fileStatement();
        Dialogs d;
        toChallans();
        tds::ui::DialogScript::answerMessage(tds::ui::MsgResult::OK);    // the refused date
        tds::ui::DialogScript::answerMessage(tds::ui::MsgResult::Yes);   // Shift+Delete's question
        tds::test::clickThenTypeKeys(w->CmdNext, keys, ms);
        EXPECT_EQ(tds::ui::DialogScript::pending(), 0);
        ASSERT_EQ(w->SSTab->currentIndex(), 1);
        const FlexGrid& g = *w->Flx;
        EXPECT_EQ(tds::test::filledRows(g, D::DDRecNo,
                                        {D::Updt_Code, D::DDRecNo, D::PAN, D::LastPAN, D::AmtPayCredit, D::DtPayCredit}),
                  (QStringList{QStringLiteral("PAN Update 1 ABCPS9999Q ABCPR1234K 50000.00 01/07/2023"),
                               QStringLiteral("Update 2 ABCPS5678L ABCPS5678L 45000.00 03/07/2023")}));
        // The added rows carry row 2's deductee and date.
        EXPECT_EQ(tds::test::filledRows(g, D::Updt_Code, {D::Updt_Code, D::ChSrNo, D::DNAME, D::PAN, D::AmtPayCredit, D::DtPayCredit})
                      .mid(2),
                  (QStringList{QStringLiteral("Add 1 VIJAY SHAH ABCPS5678L 2500.00 03/07/2023"),
                               QStringLiteral("Add 1 VIJAY SHAH ABCPS5678L 45000.00 03/07/2023")}));
        got.rows = tds::test::shownRows(g);
        got.totals << w->lblTDSTot->text();
        QTest::mouseClick(w->CmdSaveDed, Qt::LeftButton);
        got.stored = value(QStringLiteral("SELECT group_concat(COALESCE(Updt_Code, '') || ':' || DDRecNo || ':' || PAN || ':' || "
                                          "AmtPayCredit, '|') FROM (SELECT * FROM [24_Deductee_Trans_CORR] ORDER BY DDRecNo)"))
                         .split(u'|');
        EXPECT_EQ(got.stored, (QStringList{QStringLiteral("PAN Update:1:ABCPS9999Q:50000"),
                                           QStringLiteral("Update:2:ABCPS5678L:45000"), QStringLiteral("Add:3:ABCPS5678L:2500"),
                                           QStringLiteral("Add:4:ABCPS5678L:45000")}));
    });
}
