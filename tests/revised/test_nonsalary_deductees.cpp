// The deductee page of the 26Q/27Q/27EQ correction window: rows seeded from
// the filed statement and stored in Deductee_Trans_CORR with their modes and
// DD record numbers, typing by mode, the challan totals by mode, and a save
// that fails half way.
#include <gtest/gtest.h>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QFrame>
#include <QLabel>
#include <QTest>
#include <chrono>
#include <memory>
#include <thread>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "returns/common/CorrectionModes.h"
#include "platform/db/datafolder.h"
#include "platform/process/process.h"
#include "revised/CorrectionFile.h"
#include "platform/ui/grid.h"
#include "returns/nonsalary/EditorServices.h"
#include "returns/nonsalary/DeducteeGrid.h"
#include "revised/Frm2627CorrDeductees.h"
#include "revised/Frm2627CorrWindow.h"
#include "revised_support.h"
#include "support/child_process.h"
#include "shell/frmMain.h"
#include "support/typing.h"
#include "support/window_keys.h"
#include "masters/frmLister.h"

using namespace tds::revised;
using revised_test::Dialogs;
using tds::db::Value;

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// The deductee page's pick lists as they were, given back when the test
// that answered them itself ends.
struct PickListsKept {
    tds::nonsalary::DeducteePickLists lists = tds::nonsalary::deducteePickLists();
    ~PickListsKept() { tds::nonsalary::deducteePickLists() = lists; }
};

class CorrDeductees : public revised_test::RunTest {
protected:
    CorrDeductees() : RunTest("2024") {}
    void SetUp() override {
        RunTest::SetUp();
        answerDeductorList().showDeductors = [](int, int, bool) { return QStringLiteral("70000"); };
        db().execute(QStringLiteral("INSERT INTO DEDUCTOR_MASTER (DRCODE, DNAME, TAN, PAN, DedType) VALUES "
                                    "(70000, 'ACME TRADERS', 'MUMA01234B', 'AAACA1234F', 9)"));
        db().execute(QStringLiteral("INSERT INTO DEDUCTEE_MASTER (DECODE, DRCODE, DNAME, PAN, DeRefNo, DEDUCTEETYPE) VALUES "
                                    "(501, 70000, 'Sunil Rao', 'ABCPR1234K', 'ref-9', '2'), "
                                    "(502, 70000, 'Beta Ltd', 'AABCB1234L', '', 'C')"));
    }
    void TearDown() override {
        w.reset();
        RunTest::TearDown();
    }
    int count(const QString& sql) { return db().scalar(sql).toInt(); }

    // A fresh database and window with a filed statement of `form` (26Q and
    // 27EQ statements are kept under the quarter "Y").
    // The correction window of the form shown, its deductor picked and its
    // answers given on the deductor page.
    void openOnTheDeductor(const char* form) {
        State().FormNo = QString::fromLatin1(form);
        w = std::make_unique<Frm2627_Q_NewLatest>();
        w->setProperty("Tag", QString::fromLatin1(form));
        w->show();
        QApplication::setActiveWindow(w.get());
        w->Text1[0]->setFocus();
        QTest::keyClick(w->Text1[0], Qt::Key_A);
        w->Combo1[0]->setCurrentIndex(1);
        w->Combo1[5]->setCurrentIndex(1);
    }
    void refile(const char* form) {
        TearDown();
        SetUp();
        fileStatement(QString::fromLatin1(form), qstrcmp(form, "27") ? QStringLiteral("Y") : QStringLiteral("Q1"));
    }

    // A filed 27Q statement of quarter 1: one challan and three entries, the
    // third of a deductee no longer in the master.
    // (A 26Q's, under a section of 26Q: 195 is a 27Q section only.)
    void fileStatement(const QString& form = QStringLiteral("27"), const QString& quarter = QStringLiteral("Q1")) {
        const QString section = form == QLatin1String("27") ? QStringLiteral("195") : QStringLiteral("194C");
        db().execute(QStringLiteral("INSERT INTO DEDUCTOR_TRANS (SRNO, DRCODE, prev_year, FMNo, quarter, FQUARTER, StDed, "
                                    "ACKNO, RESPSTATE) VALUES (5, 70000, '2024', ?, ?, 1, 'K', 'MUMA01234B', '27')"),
                     {form, quarter});
        db().execute(QStringLiteral("INSERT INTO CHALLAN_TRANS (SRNO, DRCODE, PREV_YEAR, FMNO, QUARTER, FQUARTER, CHSRNO, "
                                    "SecCode, AmtDed, SurChg, Cess, Interest, Others, TotDeposit, BBC, DtTrans, ChNo) VALUES "
                                    "(11, 70000, '2024', ?, ?, 1, 1, ?, 300, 0, 12, 5, 0, 317, '0510001', "
                                    "'2023-05-07', '00021')"),
                     {form, quarter, section});
        const char* sql = "INSERT INTO Deductee_Trans (SRNO, DRCODE, PREV_YEAR, FMNO, QUARTER, FQUARTER, CHSRNO, DDRecNo, "
                          "RowNo, SECCODE, DEDUCTCODE, DECODE, AMTPAY, AmtDed, DedSChg, DedCess, DEDTOTTAXDEPO, PAN, "
                          "DeRefNo, DtAmtPaid) VALUES (?, 70000, '2024', ?, ?, 1, 1, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, "
                          "'', '2023-04-30')";
        db().execute(QString::fromLatin1(sql), {21, form, quarter, 1, 1, section, QStringLiteral("02"), 501, 1000, 100, 4, 104,
                                                QStringLiteral("ABC")});
        db().execute(QString::fromLatin1(sql), {22, form, quarter, 2, 2, section, QStringLiteral("01"), 502, 2000, 200, 8, 208,
                                                QStringLiteral("AABCB9999Z")});
        db().execute(QString::fromLatin1(sql), {23, form, quarter, 3, 3, section, QStringLiteral("05"), 999, 50, 0, 0, 0,
                                                QStringLiteral("AAAPZ1111Q")});
    }

    CorrectionDeducteePage& page() { return static_cast<CorrectionDeducteePage&>(w->deductees()); }
    // Two "Add" rows of challan 1 below the filed ones, "Sunil Rao" and
    // "Beta Ltd"; the first one's row.
    int twoAddedRows() {
        auto& p = page();
        tds::ui::FlexGrid& g = *w->Flx;
        const int a = g.Rows() - 1, b = a + 1;
        g.setRows(b + 1);
        for (int r : {a, b}) {
            g.setTextMatrix(r, p.ColUpdtMode, QStringLiteral("Add"));
            g.setTextMatrix(r, p.ColChSrNo, QStringLiteral("1"));
            g.setTextMatrix(r, p.ColDeName, r == a ? QStringLiteral("Sunil Rao") : QStringLiteral("Beta Ltd"));
        }
        return a;
    }

    // The rates of the section `secId` for 2024: companies 1.5 % with 10 %
    // surcharge and 3 % cess; others 30 %, no surcharge, 4 % cess.
    void addRates(const QString& secId) {
        db().execute(QStringLiteral("INSERT INTO RATES_MASTER (Sec_Id, TaxPerc_Comp, SurPerc_Comp, EdCessPerc_Comp, "
                                    "TaxPerc_Others, SurPerc_Others, EdCessrPerc_Others, Prev_Year) VALUES "
                                    "(?, 1.5, 10, 3, 30, 0, 4, '2024')"),
                     {secId.toInt()});
    }
    // Types `text` into the deductee grid's cell; false when no editor opened.
    bool typeCell(int row, int col, const QString& text) {
        auto* g = w->Flx;
        g->setFocus();
        g->select(row, col);
        QTest::keyClicks(g, text.left(1));
        if (!w->TxtGrd->isOpen()) return false;
        QTest::keyClicks(w->TxtGrd->lineEdit(), text.mid(1));
        QTest::keyClick(w->TxtGrd->lineEdit(), Qt::Key_Return);
        return true;
    }

    // Opens the window and walks to the deductee page of quarter 1.
    void toDeductees(Dialogs& d, const QString& tag = QStringLiteral("27"), bool orphanMessage = true) {
        State().FormNo = tag;
        w = std::make_unique<Frm2627_Q_NewLatest>();
        w->setProperty("Tag", tag);
        w->show();
        QApplication::setActiveWindow(w.get());
        w->Text1[0]->setFocus();
        QTest::keyClick(w->Text1[0], Qt::Key_A);
        w->Combo1[0]->setCurrentIndex(1);
        w->Combo1[5]->setCurrentIndex(1);
        if (orphanMessage) d.ok();   // told once, as the challans open
        tds::test::mousePress(w->CmdPrevious);
        tds::test::mousePress(w->CmdNext);
        ASSERT_EQ(w->SSTab->currentIndex(), 1);
    }

    std::unique_ptr<Frm2627_Q_NewLatest> w;
};

TEST_F(CorrDeductees, FiledRowsSeedThePageAndAreStoredWithTheirNumbers) {
    fileStatement();
    Dialogs d;
    toDeductees(d);
    EXPECT_TRUE(d.messages().value(0).contains(QStringLiteral("no longer in the deductee master")));
    auto& p = page();
    auto* g = w->Flx;
    EXPECT_EQ(g->Cols(), 60);
    EXPECT_EQ(g->TextMatrix(0, p.ColTotal), QStringLiteral("Total"));
    EXPECT_EQ(g->TextMatrix(0, p.ColRemitName), QStringLiteral("Nature of Remittance"));
    // Row 1: the master's name and reference, its PAN for a short one.
    EXPECT_EQ(g->TextMatrix(1, p.ColDeName), QStringLiteral("Sunil Rao"));
    EXPECT_EQ(g->TextMatrix(1, p.ColPAN), QStringLiteral("ABCPR1234K"));
    EXPECT_EQ(g->TextMatrix(1, p.ColDeRefNo), QStringLiteral("REF-9"));
    EXPECT_EQ(g->TextMatrix(1, p.ColDeducteeCode), QStringLiteral("10"));   // 27Q shows "02" as 10
    EXPECT_EQ(g->TextMatrix(1, p.ColSurcharge), QString());
    EXPECT_EQ(g->TextMatrix(1, p.ColTotTaxDed), QStringLiteral("104.00"));
    EXPECT_EQ(g->TextMatrix(1, p.ColLastTotTaxDed), QStringLiteral("104.00"));
    EXPECT_EQ(g->TextMatrix(1, p.ColLastSurcharge), QStringLiteral("0.00"));
    EXPECT_EQ(g->TextMatrix(1, p.ColUpdtMode), QString());
    EXPECT_EQ(g->TextMatrix(1, p.ColInternalSrNo), QString());
    EXPECT_EQ(g->TextMatrix(1, p.ColDtPaid), QStringLiteral("30/04/2023"));
    // The challan's values copied in.
    EXPECT_EQ(g->TextMatrix(1, p.ColTotAlloc), QStringLiteral("312.00"));
    EXPECT_EQ(g->TextMatrix(1, p.ColTotal), QStringLiteral("317.00"));
    EXPECT_EQ(g->TextMatrix(1, p.ColBSRCode), QStringLiteral("0510001"));
    // Row 2 keeps its own ten-letter PAN; row 3's deductee left the master.
    EXPECT_EQ(g->TextMatrix(2, p.ColPAN), QStringLiteral("AABCB9999Z"));
    EXPECT_EQ(g->TextMatrix(2, p.ColDeducteeCode), QStringLiteral("1"));
    EXPECT_EQ(g->TextMatrix(3, p.ColDeName), QString());
    EXPECT_EQ(g->TextMatrix(3, p.ColDeCode), QStringLiteral("999"));

    // Marked, and one entry added under the challan.
    g->setTextMatrix(1, p.ColUpdtMode, QStringLiteral("Update"));
    g->setTextMatrix(2, p.ColUpdtMode, QStringLiteral("Delete"));
    g->setTextMatrix(4, p.ColUpdtMode, QStringLiteral("Add"));
    g->setTextMatrix(4, p.ColChSrNo, QStringLiteral("1"));
    g->setTextMatrix(4, p.ColDeName, QStringLiteral("Sunil Rao"));
    g->setTextMatrix(4, p.ColDeCode, QStringLiteral("501"));
    g->setTextMatrix(4, p.ColSecCode, QStringLiteral("195"));
    g->setTextMatrix(4, p.ColDeducteeCode, QStringLiteral("10"));
    g->setTextMatrix(4, p.ColTDS, QStringLiteral("40.00"));
    tds::test::mousePress(w->CmdSaveDed);
    EXPECT_EQ(value(QStringLiteral("SELECT group_concat(SRNO || ':' || COALESCE(Updt_Code, '') || ':' || DDRecNo || ':' || "
                                   "DECODE || ':' || RowNo || ':' || LasttotDed, ' ') FROM (SELECT * FROM "
                                   "Deductee_Trans_CORR ORDER BY SRNO)")),
              QStringLiteral("1:Update:1:501:1:104 2:Delete:2:502:2:208 3::3:999:3:0 4:Add:4:501:4:0"));
    // The new entry's number lies above every number of its challan, the
    // grid's included; the row whose deductee left the master is kept.
    EXPECT_EQ(g->TextMatrix(4, p.ColDDRecNo), QStringLiteral("4"));
    EXPECT_EQ(g->TextMatrix(4, p.ColInternalSrNo), QStringLiteral("4"));

    // Totals in correction: the records carried (updated, deleted, added);
    // the sums leave the deleted row out.
    tds::test::mousePress(w->CmdPrevious);
    ASSERT_EQ(w->SSTab->currentIndex(), 2);
    EXPECT_EQ(w->Flx1->TextMatrix(1, w->ChColDedIncomeTax), QStringLiteral("140.00"));
    EXPECT_EQ(w->Flx1->TextMatrix(1, w->ChColCorrIncomeTax), QStringLiteral("340.00"));

    // Reopened: the stored rows, in their row order, with their modes.
    w.reset();
    Dialogs d2;
    toDeductees(d2, QStringLiteral("27"));
    g = w->Flx;
    EXPECT_EQ(g->TextMatrix(1, page().ColUpdtMode), QStringLiteral("Update"));
    EXPECT_EQ(g->TextMatrix(4, page().ColUpdtMode), QStringLiteral("Add"));
    EXPECT_EQ(g->TextMatrix(4, page().ColInternalSrNo), QStringLiteral("4"));
    EXPECT_EQ(g->TextMatrix(1, page().ColLastTotTaxDed), QStringLiteral("104.00"));
}

// Each tab's Save, pressed with the mouse, tells in the status line how
// many rows it stored, in the form's words: the filed rows, the one marked
// Delete and the one whose deductee left the master among them, not the
// empty rows below.
TEST_F(CorrDeductees, EachSaveTellsHowManyRowsItStored) {
    const struct {
        const char* tag;
        const char* deducteesSaved;
    } cases[] = {{"26", "3 deductee rows saved."}, {"27E", "3 buyer rows saved."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        refile(c.tag);
        const bool ownMain = !frmMain::exists();
        frmMain::instance()->show();
        QStatusBar* line = frmMain::instance()->statusBar();
        Dialogs d;
        toDeductees(d, QString::fromLatin1(c.tag));
        tds::ui::FlexGrid& g = *w->Flx;
        tds::test::clickCell(g, 2, page().ColUpdtMode);
        tds::test::typeOnWindow(&g, QStringLiteral("d"));
        tds::test::pressOnWindow(&g, Qt::Key_Return);
        ASSERT_EQ(g.TextMatrix(2, page().ColUpdtMode), QStringLiteral("Delete"));
        line->clearMessage();
        QTest::mouseClick(w->CmdSaveDed, Qt::LeftButton);
        EXPECT_EQ(line->currentMessage(), QLatin1String(c.deducteesSaved));
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Deductee_Trans_CORR")), 3);

        QTest::mouseClick(w->CmdPrevious, Qt::LeftButton);
        ASSERT_EQ(w->SSTab->currentIndex(), 2);
        line->clearMessage();
        QTest::mouseClick(w->CmdSaveChl, Qt::LeftButton);
        EXPECT_EQ(line->currentMessage(), QStringLiteral("1 challan row saved."));
        w.reset();
        if (ownMain) frmMain::destroyInstance();
    }
}

// A challan of one section pays rows of several: each row shows, and a
// saved correction keeps, the section and code its filed row has. 194I's
// text has three codes; the filed 4IB stays 4IB.
TEST_F(CorrDeductees, EachRowShowsAndKeepsItsOwnSectionAndCode) {
    db().execute(QStringLiteral("INSERT INTO DEDUCTOR_TRANS (SRNO, DRCODE, prev_year, FMNo, quarter, FQUARTER, StDed, "
                                "ACKNO, RESPSTATE) VALUES (5, 70000, '2024', '26', 'Y', 1, 'K', 'MUMA01234B', '27')"));
    db().execute(QStringLiteral("INSERT INTO CHALLAN_TRANS (SRNO, DRCODE, PREV_YEAR, FMNO, QUARTER, FQUARTER, CHSRNO, "
                                "SecCode, AmtDed, TotDeposit, BBC, DtTrans, ChNo) VALUES (11, 70000, '2024', '26', 'Y', 1, "
                                "1, '194C', 400, 400, '0510001', '2023-05-07', '00021')"));
    struct Filed { int srno; const char* section; const char* code; const char* secId; };
    const Filed filed[] = {{21, "194C", "94C", "14"}, {22, "194J", "94J", "26"}, {23, "194H", "94H", "20"},
                           {24, "194I", "4IB", "23"}};
    for (const Filed& f : filed)
        db().execute(QStringLiteral("INSERT INTO Deductee_Trans (SRNO, DRCODE, PREV_YEAR, FMNO, QUARTER, FQUARTER, CHSRNO, "
                                    "DDRecNo, RowNo, SECCODE, COLLCODE, DEDUCTCODE, DECODE, AMTPAY, AmtDed, PAN) VALUES "
                                    "(?, 70000, '2024', '26', 'Y', 1, 1, ?, ?, ?, ?, '01', 502, 1000, 100, 'AABCB1234L')"),
                     {f.srno, f.srno - 20, f.srno - 20, QString::fromLatin1(f.section), QString::fromLatin1(f.code)});
    Dialogs d;
    toDeductees(d, QStringLiteral("26"), false);
    auto& p = page();
    auto* g = w->Flx;
    for (int r = 1; r <= 4; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(g->TextMatrix(r, p.ColSecCode), QString::fromLatin1(filed[r - 1].section));
        EXPECT_EQ(g->TextMatrix(r, p.ColTdsCode), QString::fromLatin1(filed[r - 1].code));
        EXPECT_EQ(g->TextMatrix(r, p.ColSecID), QString::fromLatin1(filed[r - 1].secId));
        EXPECT_EQ(g->TextMatrix(r, p.ColBSRCode), QStringLiteral("0510001"));   // the challan's own values still come in
    }
    g->setTextMatrix(2, p.ColUpdtMode, QStringLiteral("Update"));
    tds::test::mousePress(w->CmdSaveDed);
    EXPECT_EQ(value(QStringLiteral("SELECT group_concat(SECCODE || ':' || COLLCODE || ':' || Sec_Id, ' ') FROM "
                                   "(SELECT * FROM Deductee_Trans_CORR ORDER BY RowNo)")),
              QStringLiteral("194C:94C:14 194J:94J:26 194H:94H:20 194I:4IB:23"));
}

TEST_F(CorrDeductees, ChallanTotalsByMode) {
    Dialogs d;
    State().FormNo = QStringLiteral("26");
    w = std::make_unique<Frm2627_Q_NewLatest>();
    auto& p = page();
    p.LoadDeducteeDetails();   // the page holds this (empty) statement
    auto* g = w->Flx;
    auto* ch = w->Flx1;
    ch->setTextMatrix(1, w->ChColSrNo, QStringLiteral("1"));
    ch->setTextMatrix(2, w->ChColSrNo, QStringLiteral("2"));
    // "in Correction": the sums of the records the deductee batch carries,
    // never below zero.
    struct Case { const char* mode; const char* tds; const char* last; const char* sum; const char* change; } cases[] = {
        {"Add", "50", "", "50.00", "50.00"},
        {"Update", "120", "100", "120.00", "120.00"},
        {"update", "80", "100", "80.00", "80.00"},
        {"Delete", "70", "70", "", "70.00"},   // out of the statement, its record carried
        {"PAN Update", "60", "60", "60.00", ""},
        {"", "30", "30", "30.00", ""},
        {"Update", "100", "100", "100.00", "100.00"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.mode);
        g->setTextMatrix(1, p.ColChSrNo, QStringLiteral("1"));
        g->setTextMatrix(1, p.ColUpdtMode, QString::fromLatin1(k.mode));
        g->setTextMatrix(1, p.ColTDS, QString::fromLatin1(k.tds));
        g->setTextMatrix(1, p.ColLastTDS, QString::fromLatin1(k.last));
        p.SetChallanTotalsByMode();
        EXPECT_EQ(ch->TextMatrix(1, w->ChColDedIncomeTax), QString::fromLatin1(k.sum));
        EXPECT_EQ(ch->TextMatrix(1, w->ChColCorrIncomeTax), QString::fromLatin1(k.change));
        EXPECT_EQ(ch->TextMatrix(2, w->ChColDedIncomeTax), QString());
    }
    // Another statement's rows never overwrite the stored totals.
    ch->setTextMatrix(1, w->ChColDedIncomeTax, QStringLiteral("999.00"));
    w->CurDrCode = 12;
    p.SetChallanTotalsByMode();
    EXPECT_EQ(ch->TextMatrix(1, w->ChColDedIncomeTax), QStringLiteral("999.00"));
}

TEST_F(CorrDeductees, TypingFollowsTheRowsMode) {
    fileStatement();
    Dialogs d;
    toDeductees(d);
    auto& p = page();
    auto* g = w->Flx;
    p.Flx_BeforeEdit(1, p.ColUpdtMode);
    EXPECT_EQ(g->ColComboList(p.ColUpdtMode), QStringLiteral("Update|Delete|PAN Update"));
    p.Flx_BeforeEdit(5, p.ColUpdtMode);
    EXPECT_EQ(g->ColComboList(p.ColUpdtMode), QStringLiteral("Add"));
    auto type = [&](int row, int col, const QString& text) { typeCell(row, col, text); };
    struct Case { const char* mode; int row; bool takes; } cases[] = {
        {"", 1, false}, {"Update", 1, true}, {"Delete", 2, true}, {"PAN Update", 2, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.mode);
        g->setTextMatrix(k.row, p.ColUpdtMode, QString::fromLatin1(k.mode));
        const QString before = g->TextMatrix(k.row, p.ColTDS);
        type(k.row, p.ColTDS, QStringLiteral("77"));
        EXPECT_EQ(g->TextMatrix(k.row, p.ColTDS), k.takes ? QStringLiteral("77.00") : before);
    }
    // The total deducted follows the edited amount: the chain from the
    // surcharge on, with the row's own percentages (no rate row here).
    EXPECT_EQ(g->TextMatrix(2, p.ColTotTaxDed), QStringLiteral("77.00"));
}

TEST_F(CorrDeductees, TheTaxChainOfAnEditedRowUsesItsOwnPercentages) {
    fileStatement();
    Dialogs d;
    toDeductees(d);
    auto& p = page();
    auto* g = w->Flx;
    const QString secId = g->TextMatrix(1, p.ColSecID);
    ASSERT_FALSE(secId.isEmpty());
    addRates(secId);
    auto type = [&](int row, int col, const QString& text) { EXPECT_TRUE(typeCell(row, col, text)) << "no editor"; };
    auto taxes = [&](int row) {
        QStringList t;
        for (int c : {p.ColTDS, p.ColSurcharge, p.ColCess, p.ColTotTaxDed, p.ColTotTaxDep}) t << g->TextMatrix(row, c);
        return t.join(u' ');
    };
    g->setTextMatrix(1, p.ColUpdtMode, QStringLiteral("Update"));   // code "10": not a company
    g->setTextMatrix(2, p.ColUpdtMode, QStringLiteral("Update"));   // code "1": a company
    ASSERT_EQ(g->TextMatrix(2, p.ColDeducteeCode), QStringLiteral("1"));

    // Amount 10000 at 1.5 %: 150, surcharge 15, cess 4.95 rounded to 5.
    type(2, p.ColRate, QStringLiteral("1.5"));
    type(2, p.ColAmtPaid, QStringLiteral("10000"));
    EXPECT_EQ(taxes(2), QStringLiteral("150.00 15.00 5.00 170.00 170.00"));

    // The TDS of the other row typed after the company's look-up: its own
    // surcharge (none) and cess (4 %) apply.
    type(1, p.ColTDS, QStringLiteral("100"));
    EXPECT_EQ(taxes(1), QStringLiteral("100.00 0.00 4.00 104.00 104.00"));
    type(1, p.ColCess, QStringLiteral("7"));
    EXPECT_EQ(taxes(1), QStringLiteral("100.00 0.00 7.00 107.00 107.00"));

    // A new deductee code on a row without a rate takes the table's rate.
    g->setTextMatrix(1, p.ColRate, QString());
    type(1, p.ColDeducteeCode, QStringLiteral("1"));
    EXPECT_EQ(g->TextMatrix(1, p.ColRate), QStringLiteral("1.50"));
    EXPECT_EQ(taxes(1), QStringLiteral("15.00 2.00 1.00 18.00 18.00"));   // 1000 at 1.5 %; 1.5 goes to 2
}

TEST_F(CorrDeductees, AFailedSaveLeavesTableAndGridAsTheyWere) {
    fileStatement();
    Dialogs d;
    toDeductees(d);
    auto& p = page();
    auto* g = w->Flx;
    db().execute(QStringLiteral("CREATE TRIGGER stop AFTER INSERT ON Deductee_Trans_CORR WHEN NEW.RowNo = 2 "
                                "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    d.ok();
    tds::test::mousePress(w->CmdSaveDed);
    EXPECT_TRUE(d.messages().value(1).contains(QStringLiteral("disk full")));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Deductee_Trans_CORR")), 0);
    EXPECT_EQ(g->TextMatrix(1, p.ColInternalSrNo), QString());
    EXPECT_EQ(g->TextMatrix(1, p.ColDDRecNo), QStringLiteral("1"));

    // A named row without its deductee's code fails the save, naming it.
    db().execute(QStringLiteral("DROP TRIGGER stop"));
    g->setTextMatrix(1, p.ColDeCode, QString());
    d.ok();
    tds::test::mousePress(w->cmd27ANew);
    EXPECT_EQ(w->SSTab->currentIndex(), 1);
    EXPECT_TRUE(d.messages().value(2).contains(QStringLiteral("Row 1 (\"Sunil Rao\") has no deductee code")));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Deductee_Trans_CORR")), 0);
}

TEST_F(CorrDeductees, DuplicateDDRecordNumbersStopTheMove) {
    fileStatement();
    Dialogs d;
    toDeductees(d);
    auto& p = page();
    w->Flx->setTextMatrix(2, p.ColDDRecNo, QStringLiteral("1"));
    d.ok();
    tds::test::mousePress(w->cmd27ANew);
    EXPECT_EQ(d.messages().value(1), QStringLiteral("Duplicate DD Record Number Found.\nPlease enter another DD Record Number."));
    EXPECT_EQ(w->SSTab->currentIndex(), 1);
    EXPECT_EQ(w->Flx->Row(), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Deductee_Trans_CORR")), 0);
}

} // namespace

TEST_F(CorrDeductees, LookUpsFillTheRowAndTheRemarkShowsItsTip) {
    fileStatement();
    Dialogs d;
    toDeductees(d);
    auto& p = page();
    auto* g = w->Flx;
    const QString secId = g->TextMatrix(1, p.ColSecID);
    addRates(secId);
    const QString challanKey = value(QStringLiteral("SELECT SRNO FROM CHALLAN_TRANS_CORR WHERE CHSRNO = 1"));
    ASSERT_FALSE(challanKey.isEmpty());
    const PickListsKept kept;
    auto& lists = tds::nonsalary::deducteePickLists();
    QStringList asked;
    lists.showChSrNos = [&](int, int, int drCode, const QString& year, const QString& quarter, const QString& tag,
                            tds::masters::StatementTables tables) {
        asked << QStringLiteral("%1 %2 %3 %4").arg(drCode).arg(year, quarter, tag) +
                     (tables == tds::masters::StatementTables::Correction ? QStringLiteral(" correction") : QString());
        return challanKey;
    };
    lists.showDeductees = [](int, int, bool, int) { return QStringLiteral("502"); };
    lists.showReasonCodes = [](int, int, const QString&, const QString&) { return QStringLiteral("A"); };

    const int row = 4;
    g->setTextMatrix(row, p.ColUpdtMode, QStringLiteral("Add"));
    g->setFocus();
    auto typeAt = [&](int col) {
        g->select(row, col);
        QTest::keyClicks(g, QStringLiteral("x"));
    };
    typeAt(p.ColChSrNo);
    EXPECT_EQ(asked, QStringList{QStringLiteral("70000 2024 1 27 correction")});
    EXPECT_EQ(g->TextMatrix(row, p.ColChSrNo), QStringLiteral("1"));
    EXPECT_EQ(g->TextMatrix(row, p.ColBSRCode), QStringLiteral("0510001"));
    EXPECT_EQ(g->TextMatrix(row, p.ColDtTaxDep), QStringLiteral("07/05/2023"));
    EXPECT_EQ(g->TextMatrix(row, p.ColDtDepGovt), QStringLiteral("07/05/2023"));
    EXPECT_EQ(g->TextMatrix(row, p.ColSecCode), QStringLiteral("195"));
    EXPECT_EQ(g->TextMatrix(row, p.ColTotAlloc), QStringLiteral("312.00"));
    EXPECT_EQ(g->TextMatrix(row, p.ColTotal), QStringLiteral("317.00"));
    EXPECT_EQ(g->TextMatrix(row, p.ColSecID), secId);
    // The rate step of the challan's section, before the row has a company.
    EXPECT_EQ(g->TextMatrix(row, p.ColRate), QStringLiteral("30.00"));

    // The deductee: its master's name, code and PAN, the code of its type;
    // a row with a rate keeps it.
    typeAt(p.ColDeName);
    EXPECT_EQ(g->TextMatrix(row, p.ColDeName), QStringLiteral("Beta Ltd"));
    EXPECT_EQ(g->TextMatrix(row, p.ColDeCode), QStringLiteral("502"));
    EXPECT_EQ(g->TextMatrix(row, p.ColPAN), QStringLiteral("AABCB1234L"));
    EXPECT_EQ(g->TextMatrix(row, p.ColDeducteeCode), QStringLiteral("1"));
    EXPECT_EQ(g->TextMatrix(row, p.ColRate), QStringLiteral("30.00"));

    // The remark: its list, and the tip while the cell is current.
    typeAt(p.ColRemark);
    EXPECT_EQ(g->TextMatrix(row, p.ColRemark), QStringLiteral("A"));
    EXPECT_NE(g->Col(), p.ColRemark);   // the choice ended the cell
    g->select(row, p.ColRemark);
    EXPECT_TRUE(w->picTip->isVisible());
    EXPECT_TRUE(w->lblTip->text().startsWith(QStringLiteral("Reason for Non Deduction")));
    g->select(row, p.ColPAN);
    EXPECT_FALSE(w->picTip->isVisible());

    // Enter follows the form's order: 27Q goes from the certificate number
    // to the rate act; the last column leads to the next row's mode.
    g->select(row, p.ColCert197No);
    QTest::keyClick(g, Qt::Key_Return);
    EXPECT_EQ(g->Col(), p.ColRateAct);
    g->select(row, p.ColDDRecNo);
    QTest::keyClick(g, Qt::Key_Return);
    EXPECT_EQ(g->Row(), row + 1);
    EXPECT_EQ(g->Col(), p.ColUpdtMode);

    // A row below one without a challan opens no list.
    asked.clear();
    g->setTextMatrix(row + 2, p.ColUpdtMode, QStringLiteral("Add"));
    g->select(row + 2, p.ColChSrNo);
    QTest::keyClicks(g, QStringLiteral("x"));
    EXPECT_TRUE(asked.isEmpty());
}

// A row the correction adds, typed by hand, names one of the correction's
// own challans as its challan page numbers them: its serial typed into the
// challan list and Enter (keys on the window that has the keyboard) fill
// the row's challan cells, and the row is stored naming that challan. The
// second challan exists only in the correction.
TEST_F(CorrDeductees, AnAddedRowTakesTheCorrectionsChallanTypedIntoItsList) {
    fileStatement();
    Dialogs d;
    toDeductees(d);
    auto& p = page();
    auto* g = w->Flx;
    db().execute(QStringLiteral("INSERT INTO CHALLAN_TRANS_CORR (SRNO, DRCODE, PREV_YEAR, FMNO, QUARTER, FQUARTER, CHSRNO, "
                                "SecCode, AmtDed, SurChg, Cess, Interest, Others, Fee, BBC, DtTrans, ChNo, Updt_Code) "
                                "VALUES (97, 70000, '2024', '27', 'Q1', 1, 2, '195', 1000, 0, 40, 0, 0, 0, '6390340', "
                                "'2023-06-07', '00042', 'Add')"));
    ASSERT_GT(g->Rows(), 6);
    struct Pick { int row; const char* serial; const char* cells; const char* stored; } picks[] = {
        {4, "1", "1 0510001 07/05/2023 00021 195 312.00 317.00", "1 0510001 00021 2023-05-07 312 317"},
        {5, "2", "2 6390340 07/06/2023 00042 195 1040.00 1040.00", "2 6390340 00042 2023-06-07 1040 1040"},
    };
    for (const Pick& k : picks) {
        SCOPED_TRACE(k.serial);
        tds::test::typeIntoDropDown(*g, k.row, p.ColUpdtMode, QStringLiteral("a"));
        ASSERT_EQ(g->TextMatrix(k.row, p.ColUpdtMode), QStringLiteral("Add"));
        ASSERT_TRUE(tds::test::typeIntoPickList(*g, k.row, p.ColChSrNo, QString::fromLatin1(k.serial)));
        EXPECT_EQ(QStringList({g->TextMatrix(k.row, p.ColChSrNo), g->TextMatrix(k.row, p.ColBSRCode),
                               g->TextMatrix(k.row, p.ColDtTaxDep), g->TextMatrix(k.row, p.ColChNo),
                               g->TextMatrix(k.row, p.ColSecCode), g->TextMatrix(k.row, p.ColTotAlloc),
                               g->TextMatrix(k.row, p.ColTotal)})
                      .join(u' ')
                      .toStdString(),
                  std::string(k.cells));
        ASSERT_TRUE(tds::test::typeIntoPickList(*g, k.row, p.ColDeName, QStringLiteral("be")));
        ASSERT_EQ(g->TextMatrix(k.row, p.ColDeName), QStringLiteral("Beta Ltd"));
        tds::test::typeIntoCellOnWindow(*g, k.row, p.ColAmtPaid, QStringLiteral("700"));
    }
    EXPECT_EQ(tds::ui::DialogScript::messages().size(), 1) << tds::ui::DialogScript::messages().join(u'|').toStdString();
    QTest::mouseClick(w->CmdSaveDed, Qt::LeftButton);
    EXPECT_EQ(value(QStringLiteral("SELECT group_concat(CHSRNO || ' ' || BBC || ' ' || ChNo || ' ' || CHDTTAXDEPO || ' ' || "
                                   "CHTOTTDS || ' ' || CHTOTAL, '|') FROM (SELECT * FROM Deductee_Trans_CORR "
                                   "WHERE Updt_Code = 'Add' ORDER BY RowNo)")),
              QStringLiteral("%1|%2").arg(QString::fromLatin1(picks[0].stored), QString::fromLatin1(picks[1].stored)));
}

TEST_F(CorrDeductees, RowKeysActByTheRowsMode) {
    fileStatement();
    Dialogs d;
    toDeductees(d);
    auto& p = page();
    auto* g = w->Flx;
    auto key = [&](int row, int col, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        g->setFocus();
        g->select(row, col);
        QTest::keyClick(g, k, m);
    };
    const int rows = g->Rows();

    // A row without a mode answers none of the keys that change it.
    const QString tds = g->TextMatrix(1, p.ColTDS);
    QApplication::clipboard()->setText(QStringLiteral("x\ry"));
    for (Qt::Key k : {Qt::Key_Delete, Qt::Key_F4, Qt::Key_F5, Qt::Key_F8}) {
        SCOPED_TRACE(int(k));
        key(1, p.ColTDS, k);
        EXPECT_EQ(g->TextMatrix(1, p.ColTDS), tds);
        EXPECT_EQ(g->Rows(), rows);
    }

    // Delete: the cell emptied and the total deducted made again of TDS,
    // surcharge and cess, whichever cell it was; never right of the
    // certificate number. Ctrl+Shift+Delete is a Delete too.
    g->setTextMatrix(1, p.ColUpdtMode, QStringLiteral("Update"));
    g->setTextMatrix(1, p.ColSurcharge, QStringLiteral("2.50"));
    key(1, p.ColTotTaxDed, Qt::Key_Delete);
    EXPECT_EQ(g->TextMatrix(1, p.ColTotTaxDed), QStringLiteral("106.50"));
    key(1, p.ColSurcharge, Qt::Key_Delete, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(g->TextMatrix(1, p.ColSurcharge), QString());
    EXPECT_EQ(g->TextMatrix(1, p.ColTotTaxDed), QStringLiteral("104.00"));
    key(1, p.ColPAN, Qt::Key_Delete);
    EXPECT_EQ(g->TextMatrix(1, p.ColPAN), QStringLiteral("ABCPR1234K"));

    // Ctrl+C in the challan grid, Ctrl+V here: one buffer for both grids,
    // and no paste into the PAN.
    w->Flx1->select(1, w->ChColBSRCode);
    w->Flx1_KeyDown(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(w->CopiedCellText, QStringLiteral("0510001"));
    key(1, p.ColRemark, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(g->TextMatrix(1, p.ColRemark), QStringLiteral("0510001"));
    key(1, p.ColPAN, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(g->TextMatrix(1, p.ColPAN), QStringLiteral("ABCPR1234K"));

    // F3 on a filed row, F4 only into an "Add" row: the 48 carried columns
    // come over, the row's own reference, keys and Last values stay.
    key(2, p.ColDeName, Qt::Key_F3);
    g->setTextMatrix(1, p.ColUpdtMode, QStringLiteral("Update"));
    const QString name1 = g->TextMatrix(1, p.ColDeName);
    key(1, p.ColDeName, Qt::Key_F4);
    EXPECT_EQ(g->TextMatrix(1, p.ColDeName), name1);
    const int last = g->Rows() - 1;
    g->setTextMatrix(last, p.ColUpdtMode, QStringLiteral("Add"));
    g->setTextMatrix(last, p.ColDeRefNo, QStringLiteral("own-ref"));
    g->setTextMatrix(last, p.ColDDRecNo, QStringLiteral("9"));
    key(last, p.ColDeName, Qt::Key_F4);
    ASSERT_EQ(p.CarriedColumns().size(), 48u);
    for (int c : p.CarriedColumns()) EXPECT_EQ(g->TextMatrix(last, c), g->TextMatrix(2, c)) << "column " << c;
    EXPECT_EQ(g->TextMatrix(last, p.ColDeRefNo), QStringLiteral("own-ref"));
    EXPECT_EQ(g->TextMatrix(last, p.ColDDRecNo), QStringLiteral("9"));
    EXPECT_EQ(g->TextMatrix(last, p.ColLastTotTaxDed), QString());
    EXPECT_EQ(g->TextMatrix(last, p.ColUpdtMode), QStringLiteral("Add"));
    EXPECT_EQ(g->Rows(), last + 2);   // a blank row after the last

    // F5 inserts a blank row above; F8 pastes the clipboard's lines down the
    // column, adding a row for each line break.
    const int before = g->Rows();
    key(1, p.ColDeName, Qt::Key_F5);
    EXPECT_EQ(g->Rows(), before + 1);
    EXPECT_EQ(g->TextMatrix(1, p.ColUpdtMode), QString());
    EXPECT_EQ(g->TextMatrix(2, p.ColDeName), name1);
    key(2, p.ColRemark, Qt::Key_F8);
    EXPECT_EQ(g->Rows(), before + 2);
    EXPECT_EQ(g->TextMatrix(2, p.ColRemark), QStringLiteral("x"));
    EXPECT_EQ(g->TextMatrix(3, p.ColRemark), QStringLiteral("y"));
    QApplication::clipboard()->setText(QStringLiteral("  "));
    key(2, p.ColRemark, Qt::Key_F8);
    EXPECT_EQ(g->Rows(), before + 2);
    // F7 puts the selection on the clipboard.
    g->select(2, p.ColRemark, 3, p.ColRemark);
    QTest::keyClick(g, Qt::Key_F7);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("x\ry"));
}

TEST_F(CorrDeductees, ShiftDeleteDeletesTheStoredRowAtOnceOrKeepsIt) {
    fileStatement();
    Dialogs d;
    toDeductees(d);
    auto& p = page();
    auto* g = w->Flx;
    tds::test::mousePress(w->CmdSaveDed);
    ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Deductee_Trans_CORR")), 3);
    auto shiftDelete = [&](int row) {
        g->setFocus();
        g->select(row, p.ColDeName);
        QTest::keyClick(g, Qt::Key_Delete, Qt::ShiftModifier);
    };
    // No: nothing changes.
    d.no();
    shiftDelete(1);
    EXPECT_EQ(d.messages().last(), QStringLiteral("Do you want to delete the row?"));
    EXPECT_EQ(g->TextMatrix(1, p.ColDeName), QStringLiteral("Sunil Rao"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Deductee_Trans_CORR")), 3);

    // A failed delete is told, rolled back, and the row stays.
    db().execute(QStringLiteral("CREATE TRIGGER stop BEFORE DELETE ON Deductee_Trans_CORR "
                                "BEGIN SELECT RAISE(ABORT, 'locked'); END"));
    d.yes();
    d.ok();
    shiftDelete(1);
    EXPECT_TRUE(d.messages().last().contains(QStringLiteral("locked")));
    EXPECT_EQ(g->TextMatrix(1, p.ColDeName), QStringLiteral("Sunil Rao"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Deductee_Trans_CORR")), 3);
    EXPECT_FALSE(db().inTransaction());
    db().execute(QStringLiteral("DROP TRIGGER stop"));

    // Yes: the stored row goes at once and the row leaves the grid; the
    // totals shrink by its amounts.
    d.yes();
    shiftDelete(1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Deductee_Trans_CORR WHERE DECODE = 501")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Deductee_Trans_CORR")), 2);
    EXPECT_EQ(g->TextMatrix(1, p.ColDeName), QStringLiteral("Beta Ltd"));
    EXPECT_TRUE(w->lblDedTaxDed->text().endsWith(QStringLiteral("208.00")));

    // The last row: a blank row stays at the foot of the grid.
    const int last = g->Rows() - 1;
    g->setTextMatrix(last, p.ColDeName, QStringLiteral("typed"));
    d.yes();
    shiftDelete(last);
    EXPECT_EQ(g->Rows(), last + 1);
    EXPECT_EQ(g->TextMatrix(last, p.ColDeName), QString());
}

TEST_F(CorrDeductees, AddNewDeducteeOpensTheMasterOnTheRowsDeductee) {
    fileStatement();
    Dialogs d;
    toDeductees(d);
    auto& lists = tds::nonsalary::deducteePickLists();
    const tds::nonsalary::DeducteePickLists saved = lists;
    QStringList opened;
    lists.showDeducteeMaster = [&](long drCode, QWidget* owner, long deCode, const QString&) {
        opened << QStringLiteral("%1 %2 %3").arg(drCode).arg(owner == w.get()).arg(deCode);
    };
    w->Flx->select(2, page().ColDeName);
    tds::test::mousePress(w->CmdNewD);
    w->Flx->select(6, page().ColDeName);
    tds::test::mousePress(w->CmdNewD);
    lists = saved;
    EXPECT_EQ(opened, (QStringList{QStringLiteral("70000 1 502"), QStringLiteral("70000 1 0")}));
}

// The window deleted while it is shown with the focus in its deductee grid
// (and with the grid's editor open): the page's handlers are gone before the
// grid hands the focus on, so nothing runs on a deleted page.
TEST_F(CorrDeductees, DeletedWhileTheGridHasTheFocus) {
#ifdef __GLIBC__
    // Freed memory is overwritten at once, so that a handler running on a
    // deleted page fails rather than reading what was left there. Whether
    // hiding the window hands the grid's focus on depends on the platform's
    // activation, so the window goes many times: with the handlers left
    // connected, 4 runs in 5 crashed.
    mallopt(M_PERTURB, 0xa5);
#endif
    fileStatement();
    for (int i = 0; i < 200; ++i) {
        SCOPED_TRACE(i);
        Dialogs d;
        toDeductees(d);
        w->Flx->setTextMatrix(1, page().ColUpdtMode, QStringLiteral("Update"));
        w->Flx->select(1, page().ColTDS);
        w->Flx->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), w->Flx);
        if (i % 2) {
            QTest::keyClick(w->Flx, Qt::Key_5);   // and its editor open
            ASSERT_TRUE(w->TxtGrd->isOpen());
        }
        w.reset();
        QApplication::processEvents();
    }
#ifdef __GLIBC__
    mallopt(M_PERTURB, 0);
#endif
}

// Enter in the deductee grid's cell editor goes on by the form's move table;
// the columns that end a row's entry go on one row down.
TEST_F(CorrDeductees, EnterInTheCellEditorFollowsTheFormsMoveTable) {
    struct Move {
        const char* form;
        int CorrectionDeducteePage::*from;
        const char* typed;
        int rowStep;
        int CorrectionDeducteePage::*to;
    };
    using P = CorrectionDeducteePage;
    const Move moves[] = {
        {"26", &P::ColDDRecNo, "7", 1, &P::ColUpdtMode},       {"27", &P::ColDDRecNo, "7", 1, &P::ColUpdtMode},
        {"27E", &P::ColDDRecNo, "7", 1, &P::ColUpdtMode},      {"26", &P::ColCert197No, "C1", 1, &P::ColCash194N},
        {"27", &P::ColCert197No, "C1", 0, &P::ColRateAct},     {"27E", &P::ColCert197No, "C1", 1, &P::ColOpt115BAC},
        {"27", &P::ColAck15CA, "A1", 1, &P::ColCountryName},   {"26", &P::ColAmtPaid, "5", 0, &P::ColDtPaid},
        {"27", &P::ColDeducteeCode, "1", 0, &P::ColAmtPaid},   {"27E", &P::ColDeducteeCode, "1", 0, &P::ColPurchaseValue},
        {"27E", &P::ColPurchaseValue, "5", 0, &P::ColAmtPaid}, {"26", &P::ColDtPaid, "07062024", 0, &P::ColBookEntry},
        {"26", &P::ColRate, "1", 0, &P::ColTDS},               {"27", &P::ColTDS, "5", 0, &P::ColSurcharge},
        {"27", &P::ColSurcharge, "5", 0, &P::ColCess},         {"27", &P::ColCess, "5", 0, &P::ColTotTaxDep},
        {"26", &P::ColTotTaxDep, "5", 0, &P::ColDtTaxDed},     {"26", &P::ColTotTaxDed, "5", 0, &P::ColDtTaxDed},
        {"26", &P::ColDtTaxDed, "07062024", 0, &P::ColDtDepGovt},
        {"26", &P::ColDtDepGovt, "07062024", 0, &P::ColDtCertFurnished},
        {"26", &P::ColDtCertFurnished, "07062024", 0, &P::ColGrossingUp},
        {"26", &P::ColCash194N_b, "5", 0, &P::ColCash194N_Coop}, {"26", &P::ColCash194N_Coop_b, "5", 0, &P::ColUpdtMode},
        {"27", &P::ColCash194N_Coop_b, "5", 0, &P::ColOpt115BAC}, {"27", &P::ColPAN, "ABCPR1234K", 0, &P::ColLastPAN},
        {"27", &P::ColLastPAN, "ABCPR1234K", 0, &P::ColUpdtMode},
    };
    for (const char* form : {"26", "27", "27E"}) {
        SCOPED_TRACE(form);
        refile(form);
        Dialogs d;
        toDeductees(d, QString::fromLatin1(form));
        auto& p = page();
        auto* g = w->Flx;
        for (const Move& m : moves) {
            if (qstrcmp(m.form, form) != 0) continue;
            SCOPED_TRACE(g->TextMatrix(0, p.*m.from).toStdString());
            g->setTextMatrix(1, p.ColUpdtMode, QStringLiteral("Update"));
            ASSERT_TRUE(typeCell(1, p.*m.from, QString::fromLatin1(m.typed)));
            EXPECT_EQ(g->Row(), 1 + m.rowStep);
            EXPECT_EQ(g->Col(), p.*m.to);
        }
    }
}

// A committed date of payment is the row's date of deduction; a total tax
// deducted is an amount.
TEST_F(CorrDeductees, DateOfPaymentCarriedAndTotalTaxDeductedFormatted) {
    fileStatement(QStringLiteral("26"), QStringLiteral("Y"));
    Dialogs d;
    toDeductees(d, QStringLiteral("26"));
    auto& p = page();
    auto* g = w->Flx;
    g->setTextMatrix(1, p.ColUpdtMode, QStringLiteral("Update"));
    ASSERT_TRUE(g->TextMatrix(1, p.ColDtTaxDed).isEmpty());
    ASSERT_TRUE(typeCell(1, p.ColDtPaid, QStringLiteral("07062024")));
    EXPECT_EQ(g->TextMatrix(1, p.ColDtPaid), QStringLiteral("07/06/2024"));
    EXPECT_EQ(g->TextMatrix(1, p.ColDtTaxDed), QStringLiteral("07/06/2024"));
    const QString deposited = g->TextMatrix(1, p.ColTotTaxDep);
    ASSERT_TRUE(typeCell(1, p.ColTotTaxDed, QStringLiteral("999")));
    EXPECT_EQ(g->TextMatrix(1, p.ColTotTaxDed), QStringLiteral("999.00"));
    EXPECT_EQ(g->TextMatrix(1, p.ColTotTaxDep), deposited);   // the deposit is its own figure
    ASSERT_TRUE(typeCell(1, p.ColTotTaxDed, QStringLiteral("9a.5")));   // a letter is no amount key
    EXPECT_EQ(g->TextMatrix(1, p.ColTotTaxDed), QStringLiteral("9.50"));
}

// A surcharge or a cess typed on a row of a 26Q correction (tax deducted
// from a payment other than salary to a resident, 2023-24) is told as not
// applying, and kept as typed; in a 27Q correction it is taken without a
// word. Keys go to the window as the window system sends them.
TEST_F(CorrDeductees, ASurchargeOrCessTypedOnAResidentsRowIsToldAndKept) {
    for (const char* form : {"26", "27"}) {
        SCOPED_TRACE(form);
        const bool resident = qstrcmp(form, "26") == 0;
        refile(form);
        Dialogs d;
        toDeductees(d, QString::fromLatin1(form));
        auto& p = page();
        auto* g = w->Flx;
        g->setTextMatrix(1, p.ColUpdtMode, QStringLiteral("Update"));
        const struct { int col; const char* typed; const char* figure; } typed[] = {
            {p.ColSurcharge, "500", "surcharge of 500.00"}, {p.ColCess, "220", "cess of 220.00"}};
        for (const auto& t : typed) {
            SCOPED_TRACE(t.typed);
            const qsizetype told = d.messages().size();
            if (resident) d.ok();
            tds::test::typeIntoCellOnWindow(*g, 1, t.col, QString::fromLatin1(t.typed));
            ASSERT_EQ(d.messages().size(), told + (resident ? 1 : 0));
            if (resident)
                EXPECT_TRUE(d.messages().back().startsWith(
                                QStringLiteral("Tax deducted from payments other than salary to residents carries no "
                                               "surcharge and no cess from 2009-10 on (Finance (No. 2) Act, 2009).")) &&
                            d.messages().back().contains(QString::fromLatin1(t.figure)))
                    << d.messages().back().toStdString();
            EXPECT_EQ(g->TextMatrix(1, t.col), QString::fromLatin1(t.typed) + QStringLiteral(".00"));
        }
        EXPECT_EQ(g->TextMatrix(1, p.ColTotTaxDed), QStringLiteral("820.00"));   // 100 + 500 + 220
        w.reset();
    }
}

// The page's date cells and list cells typed as the user types them:
// dates with the slashes, without, over what the cell holds; the mode and
// the Yes/No and rate-act cells from the grid's drop-down lists; the
// challan, section, deductee and reason from their pick lists by the value
// typed from the first key (a value that begins no entry is told and
// changes nothing).
TEST_F(CorrDeductees, DateAndListCellsTakeWhatIsTyped) {
    fileStatement();
    Dialogs d;
    toDeductees(d);
    auto& p = page();
    auto* g = w->Flx;
    struct Drop { int col; const char* typed; const char* stored; } drops[] = {
        {p.ColUpdtMode, "p", "PAN Update"}, {p.ColUpdtMode, "u", "Update"}, {p.ColRateAct, "b", "B"},
        {p.ColRateAct, "a", "A"},           {p.ColGrossingUp, "n", "N"},    {p.ColGrossingUp, "y", "Y"},
    };
    for (const Drop& k : drops) {
        SCOPED_TRACE(std::to_string(k.col) + " " + k.typed);
        tds::test::typeIntoDropDown(*g, 1, k.col, QString::fromLatin1(k.typed));
        EXPECT_EQ(g->TextMatrix(1, k.col), QString::fromLatin1(k.stored));
    }

    tds::test::typeDatesIntoCells(*g, *w->TxtGrd, 1, {p.ColDtPaid, p.ColDtTaxDed, p.ColDtCertFurnished, p.ColDtDepGovt},
                                  QStringLiteral("05/2023"));

    tds::test::typeChoicesIntoPickLists(*g, 1, {
        {p.ColChSrNo, "1", "1"},         {p.ColChSrNo, "7", nullptr},
        {p.ColSecCode, "194e", "194E"},  {p.ColSecCode, "x", nullptr},     {p.ColSecCode, "195", "195"},
        {p.ColDeName, "be", "Beta Ltd"}, {p.ColDeName, "z", nullptr},      {p.ColDeName, "sun", "Sunil Rao"},
        {p.ColRemark, "a", "A"},         {p.ColRemark, "q", nullptr},
    });
}

// No key ends the program: Delete, Backspace and typing on every column of
// the correction's deductee and challan grids, the keys sent as an X server
// sends them, in a child process so that a crash is reported.
TEST_F(CorrDeductees, EveryKeyOnEveryColumnChild) {
    if (tds::test::childSetting("TDS_EVERY_KEY_CHILD").isEmpty()) GTEST_SKIP() << "run by NoKeyOnAnyColumnEndsTheProgram";
    fileStatement();
    Dialogs d;
    toDeductees(d);
    auto* g = w->Flx;
    g->setTextMatrix(1, page().ColUpdtMode, QStringLiteral("Update"));
    tds::test::pressKeysOnEveryColumn(*g, 1);
    tds::test::pressKeysOnEveryColumn(*g, 2);
    w->SSTab->setCurrentIndex(2);
    tds::test::pressKeysOnEveryColumn(*w->Flx1, 1);
}

TEST(EveryKey, NoKeyOnAnyColumnOfTheCorrectionsGridsEndsTheProgram) {
    EXPECT_EQ(tds::test::runChild(QStringLiteral("CorrDeductees.EveryKeyOnEveryColumnChild"),
                                  {{QStringLiteral("TDS_EVERY_KEY_CHILD"), QStringLiteral("1")}}),
              tds::test::ChildEnd::Passed);
}

// The challan page reached from the deductor page totals the statement's
// own rows (104 + 208 + 0 filed), not an empty grid; the row without a
// master is told once, not again on the way to the rows.
TEST_F(CorrDeductees, TheChallanPageTotalsTheRowsOfTheStatementShown) {
    fileStatement();
    Dialogs d;
    openOnTheDeductor("27");
    d.ok();
    tds::test::mousePress(w->CmdPrevious);
    ASSERT_EQ(w->SSTab->currentIndex(), 2);
    EXPECT_EQ(w->lblChTotTaxDed->text().toStdString(), "Total Tax Deducted as per Deductee Details : 312.00");
    EXPECT_EQ(w->Flx1->TextMatrix(1, w->ChColDedIncomeTax).toStdString(), "300.00");
    tds::test::mousePress(w->CmdNext);
    ASSERT_EQ(w->SSTab->currentIndex(), 1);
    EXPECT_EQ(d.messages().size(), 1);
}

// A 27EQ correction's deductee page totals the amounts received and the
// tax collected, and its remark tip speaks of collection; a 26Q's keeps
// the deduction's words.
TEST_F(CorrDeductees, ACollectionPageTotalsAndTipsInTheCollectorsWords) {
    const struct {
        const char* form;
        const char* paid;
        const char* taxed;
        const char* tip;
    } forms[] = {
        {"27E", "Total Amount Received / Debited : ", "Total Tax Collected : ", "Reason for Non Collection / Lower Collection."},
        {"26", "Total Amount Paid / Credited : ", "Total Tax Deducted : ", "Reason for Non-Deduction / Lower Deduction"},
    };
    for (const auto& f : forms) {
        SCOPED_TRACE(f.form);
        TearDown();
        SetUp();
        fileStatement(QString::fromLatin1(f.form), QStringLiteral("Y"));
        Dialogs d;
        toDeductees(d, QString::fromLatin1(f.form));
        auto& p = page();
        EXPECT_TRUE(w->lblDedAmtPaid->text().startsWith(QString::fromLatin1(f.paid))) << w->lblDedAmtPaid->text().toStdString();
        EXPECT_TRUE(w->lblDedTaxDed->text().startsWith(QString::fromLatin1(f.taxed))) << w->lblDedTaxDed->text().toStdString();
        tds::test::clickCell(*w->Flx, 1, p.ColRemark);
        EXPECT_TRUE(w->picTip->isVisible());
        EXPECT_TRUE(w->lblTip->text().startsWith(QString::fromLatin1(f.tip))) << w->lblTip->text().toStdString();
    }
}

// A row marked Delete counts in no total: not in the page's amounts paid
// and deducted, nor in the challan's sums as per the deductee rows (only
// its change shows, taken off); a PAN Update shows its new PAN, also when
// the correction is opened again.
TEST_F(CorrDeductees, ARowMarkedDeleteCountsNowhereAndAPanUpdateShowsItsPan) {
    fileStatement();
    Dialogs d;
    toDeductees(d);
    auto& p = page();
    auto* g = w->Flx;
    auto totals = [&] {
        return (w->lblDedAmtPaid->text() + u'|' + w->lblDedTaxDed->text() + u'|' + w->lblChTotTaxDed->text())
            .toStdString();
    };
    EXPECT_EQ(totals(), "Total Amount Paid / Credited : 3050.00|Total Tax Deducted : 312.00|"
                        "Total Tax Deducted as per Deductee Details : 312.00");
    tds::test::typeIntoDropDown(*g, 2, p.ColUpdtMode, QStringLiteral("d"));
    ASSERT_EQ(g->TextMatrix(2, p.ColUpdtMode), QStringLiteral("Delete"));
    EXPECT_EQ(totals(), "Total Amount Paid / Credited : 1050.00|Total Tax Deducted : 104.00|"
                        "Total Tax Deducted as per Deductee Details : 104.00");

    tds::test::typeIntoDropDown(*g, 1, p.ColUpdtMode, QStringLiteral("p"));
    ASSERT_EQ(g->TextMatrix(1, p.ColUpdtMode), QStringLiteral("PAN Update"));
    ASSERT_TRUE(typeCell(1, p.ColPAN, QStringLiteral("abcpr5555k")));
    EXPECT_EQ(g->TextMatrix(1, p.ColPAN), QStringLiteral("ABCPR5555K"));
    EXPECT_EQ(g->TextMatrix(1, p.ColLastPAN), QStringLiteral("ABCPR1234K"));
    tds::test::mousePress(w->CmdSaveDed);

    tds::test::mousePress(w->CmdPrevious);
    ASSERT_EQ(w->SSTab->currentIndex(), 2);
    EXPECT_EQ(w->Flx1->TextMatrix(1, w->ChColDedIncomeTax).toStdString(), "100.00");
    EXPECT_EQ(w->Flx1->TextMatrix(1, w->ChColCorrIncomeTax).toStdString(), "200.00");

    w.reset();
    Dialogs d2;
    toDeductees(d2, QStringLiteral("27"));
    g = w->Flx;
    EXPECT_EQ(g->TextMatrix(1, page().ColUpdtMode), QStringLiteral("PAN Update"));
    EXPECT_EQ(g->TextMatrix(1, page().ColPAN), QStringLiteral("ABCPR5555K"));
    EXPECT_EQ(g->TextMatrix(1, page().ColLastPAN), QStringLiteral("ABCPR1234K"));
    EXPECT_EQ(g->TextMatrix(2, page().ColUpdtMode), QStringLiteral("Delete"));
    EXPECT_EQ(totals(), "Total Amount Paid / Credited : 1050.00|Total Tax Deducted : 104.00|"
                        "Total Tax Deducted as per Deductee Details : 104.00");
}

// The correction's deductee code cell takes the form's codes only, as the
// statement editor's does: "25" is told and the cell keeps its code.
TEST_F(CorrDeductees, TheDeducteeCodeCellTakesTheFormsCodesOnly) {
    fileStatement();
    Dialogs d;
    toDeductees(d);
    auto& p = page();
    auto* g = w->Flx;
    g->setTextMatrix(1, p.ColUpdtMode, QStringLiteral("Update"));
    ASSERT_EQ(g->TextMatrix(1, p.ColDeducteeCode), QStringLiteral("10"));
    d.ok();
    ASSERT_TRUE(typeCell(1, p.ColDeducteeCode, QStringLiteral("25")));
    EXPECT_TRUE(d.messages().last().startsWith(
        QStringLiteral("\"25\" is no Deductee Code of this form. Type one of these:\n01 - Company")))
        << d.messages().last().toStdString();
    ASSERT_TRUE(w->TxtGrd->isOpen());
    QTest::keyClick(w->TxtGrd->lineEdit(), Qt::Key_Escape);
    EXPECT_EQ(g->TextMatrix(1, p.ColDeducteeCode), QStringLiteral("10"));
    const qsizetype told = d.messages().size();
    ASSERT_TRUE(typeCell(1, p.ColDeducteeCode, QStringLiteral("03")));
    EXPECT_EQ(g->TextMatrix(1, p.ColDeducteeCode), QStringLiteral("3"));
    EXPECT_EQ(d.messages().size(), told);
}

// A key typed into a filed row whose mode is still blank, F4 pasting a
// copied row over it, Delete, F5 and the block keys F7 and F8 change
// nothing there and say in the tip that the mode comes first, for every
// form (the 27EQ collectee grid among them).
TEST_F(CorrDeductees, AKeyIntoARowWithoutAModeSaysTheModeComesFirst) {
    for (const char* form : {"26", "27", "27E"}) {
        SCOPED_TRACE(form);
        refile(form);
        Dialogs d;
        toDeductees(d, QString::fromLatin1(form));
        auto& p = page();
        auto* g = w->Flx;
        ASSERT_TRUE(g->TextMatrix(1, p.ColUpdtMode).trimmed().isEmpty());
        // A copied row to paste: F4 over the row waits for its mode too.
        g->setTextMatrix(2, p.ColAmtPaid, QStringLiteral("75000.00"));
        g->setFocus();
        g->select(2, p.ColAmtPaid);
        QTest::keyClick(g->window()->windowHandle(), Qt::Key_F3);
        struct Case {
            int col;
            int key;
            Qt::KeyboardModifiers modifiers = Qt::NoModifier;
        };
        for (const Case& c : {Case{p.ColAmtPaid, '5'}, Case{p.ColTDS, '5'}, Case{p.ColDeName, '5'},
                              Case{p.ColAmtPaid, Qt::Key_F4}, Case{p.ColDeName, Qt::Key_F4},
                              Case{p.ColAmtPaid, Qt::Key_Delete}, Case{p.ColAmtPaid, Qt::Key_F5},
                              Case{p.ColAmtPaid, Qt::Key_F7},
                              Case{p.ColAmtPaid, Qt::Key_F8}}) {
            const int col = c.col;
            SCOPED_TRACE(g->TextMatrix(0, col).toStdString() + " key " + std::to_string(c.key));
            const QString before = g->TextMatrix(1, col);
            const int rows = g->Rows();
            w->picTip->hide();
            g->setFocus();
            g->select(1, col);
            if (c.key > 0xff) QTest::keyClick(g->window()->windowHandle(), Qt::Key(c.key), c.modifiers);
            else QTest::keyClick(g->window()->windowHandle(), char(c.key), c.modifiers);
            EXPECT_EQ(g->TextMatrix(1, col), before);
            EXPECT_EQ(g->Rows(), rows);
            EXPECT_FALSE(w->TxtGrd->isOpen());
            EXPECT_TRUE(w->picTip->isVisible());
            EXPECT_EQ(w->lblTip->text(), tds::returns::ModeComesFirstTip());
        }
    }
}

// What the window's correction file is written against, in `folder`; the
// window's e-file command installed.
void filesForACorrection(const QString& folder) {
    revised_test::correctionInputs(folder, "MUMA01234B");
    Frm2627_Q_NewLatest::SetCommandHandler(Frm2627_Q_NewLatest::Command::EFile,
                                           [](Frm2627_Q_NewLatest& win) { GenerateCorrectionFile(win); });
}

// From the deductee page to Form 27A, then "Generate e-File" pressed with
// the mouse, its questions answered and `folder`/`name`.txt chosen; `told`
// is the message expected at the end.
void pressGenerateEFile(Frm2627_Q_NewLatest& w, Dialogs& d, const QString& folder, const QString& told,
                        const QString& name = QStringLiteral("corr")) {
    QTest::mouseClick(w.cmd27ANew, Qt::LeftButton);
    ASSERT_EQ(w.SSTab->currentIndex(), 3);
    d.yes();
    tds::ui::DialogScript::answerOpenFile(folder + QStringLiteral("/filed.tds"));
    d.yes();
    tds::ui::DialogScript::answerOpenFile(folder + QStringLiteral("/challans.csi"));
    tds::ui::DialogScript::answerSaveFile(folder + u'/' + name);
    d.ok();
    QTest::mouseClick(w.cmdEFile, Qt::LeftButton);
    EXPECT_EQ(d.messages().value(d.messages().size() - 1), told);
}

// A correction of each form that deletes a filed row, written from the
// window with the mouse: the file is kept and passes the whole-file check,
// and its challan record totals the records the batch carries (the deleted
// one's amounts), none below zero.
TEST_F(CorrDeductees, ACorrectionDeletingARowIsWrittenKeptAndPassesTheCheck) {
    struct Case { const char* tag; const char* quarter; } cases[] = {{"26", "Y"}, {"27", "Q1"}, {"27E", "Y"}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.tag);
        TearDown();
        SetUp();
        const revised_test::JavaOnPath java(*dir_);
        ASSERT_TRUE(java.ok());
        const QString returns = dir_->file(QStringLiteral("My Returns"));
        filesForACorrection(returns);
        fileStatement(QString::fromLatin1(k.tag), QString::fromLatin1(k.quarter));
        Dialogs d;
        toDeductees(d, QString::fromLatin1(k.tag));
        auto* g = w->Flx;
        tds::test::typeIntoDropDown(*g, 2, page().ColUpdtMode, QStringLiteral("d"));
        ASSERT_EQ(g->TextMatrix(2, page().ColUpdtMode), QStringLiteral("Delete"));
        QTest::mouseClick(w->CmdSaveDed, Qt::LeftButton);

        tds::process::RecordingScope rec;
        const QString name = QStringLiteral("corr") + QLatin1String(k.tag);
        const QString out = returns + u'/' + name + QStringLiteral(".txt");
        pressGenerateEFile(*w, d, returns, QStringLiteral("File generated - ") + out, name);
        EXPECT_EQ(revised_test::checkedFault(out), QString());
        QFile f(out);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QList<QByteArray> challan, deleted;
        for (const QByteArray& l : f.readAll().split('\n')) {
            const QList<QByteArray> fields = l.trimmed().split('^');
            if (fields.value(1) == "CD") challan = fields;
            if (fields.value(1) == "DD") deleted = fields;
        }
        ASSERT_EQ(challan.size(), 41);
        // Fields 29 to 33: deposited, tax, surcharge, cess and their sum in
        // correction, those of the one record carried.
        EXPECT_EQ(challan.mid(28, 5), (QList<QByteArray>{"208.00", "200.00", "0.00", "8.00", "208.00"}));
        ASSERT_GT(deleted.size(), 20);
        EXPECT_EQ(deleted[5], QByteArray("D"));
        EXPECT_EQ(deleted[13], QByteArray("200.00"));
        EXPECT_EQ(rec.requests().size(), 1u);
    }
}

// After a correction file is written, the quarter opened again says its
// rows still carry that file's marks: kept when the user says No (the same
// correction written again), taken in on Yes, after which the rows marked
// Delete are gone, the others are as filed, and a further correction has
// nothing of the first to carry.
TEST_F(CorrDeductees, MarksOfAWrittenCorrectionFileAreToldAndTakenInOnReopening) {
    const revised_test::JavaOnPath java(*dir_);
    ASSERT_TRUE(java.ok());
    const QString returns = dir_->file(QStringLiteral("My Returns"));
    filesForACorrection(returns);
    fileStatement(QStringLiteral("26"), QStringLiteral("Y"));
    tds::process::RecordingScope rec;
    {
        Dialogs d;
        toDeductees(d, QStringLiteral("26"));
        tds::test::typeIntoDropDown(*w->Flx, 1, page().ColUpdtMode, QStringLiteral("u"));
        ASSERT_TRUE(typeCell(1, page().ColTDS, QStringLiteral("150")));
        tds::test::typeIntoDropDown(*w->Flx, 2, page().ColUpdtMode, QStringLiteral("d"));
        QTest::mouseClick(w->CmdSaveDed, Qt::LeftButton);
        pressGenerateEFile(*w, d, returns, QStringLiteral("File generated - ") + returns + QStringLiteral("/corr.txt"));
        EXPECT_FALSE(d.messages().join(u'|').contains(QStringLiteral("was written on")));
    }
    auto stored = [this] {
        return db().scalar(QStringLiteral("SELECT GROUP_CONCAT(DDRecNo || ':' || COALESCE(Updt_Code, '') || ':' || "
                                          "COALESCE(LastAmtDed, ''), ' ') FROM (SELECT * FROM Deductee_Trans_CORR "
                                          "ORDER BY SRNO)"))
            .toText()
            .toStdString();
    };
    const QString told = QStringLiteral("A correction file of this quarter was written on ") +
                         QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    struct Case { bool takeIn; const char* rows; const char* mode1; } cases[] = {
        {false, "1:Update:100 2:Delete:200 3::0", "Update"},
        {true, "1::150 3::0", ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.takeIn);
        w.reset();
        Dialogs d;
        k.takeIn ? d.yes() : d.no();
        toDeductees(d, QStringLiteral("26"));
        EXPECT_TRUE(d.messages().value(0).startsWith(told)) << d.messages().value(0).toStdString();
        EXPECT_EQ(stored(), k.rows);
        EXPECT_EQ(w->Flx->TextMatrix(1, page().ColUpdtMode), QString::fromLatin1(k.mode1));
    }
    // Taken in: the quarter opens without the question, and nothing of the
    // first correction is written again.
    w.reset();
    Dialogs d;
    toDeductees(d, QStringLiteral("26"));
    EXPECT_FALSE(d.messages().join(u'|').contains(QStringLiteral("was written on")));
    EXPECT_EQ(w->Flx->TextMatrix(1, page().ColLastTDS), QStringLiteral("150.00"));
    pressGenerateEFile(*w, d, returns, QStringLiteral("No Correction Found in this File."));
}

// Enter on an empty list cell of an entry with its mode opens the cell's
// list (nothing chosen); on a filled one, a blank reason (a normal
// deduction) or a cell without a list, it moves on.
TEST_F(CorrDeductees, EnterOnAnEmptyListCellOpensItsList) {
    fileStatement();
    Dialogs d;
    toDeductees(d);
    auto& p = page();
    w->Flx->setTextMatrix(1, p.ColUpdtMode, QStringLiteral("Update"));
    tds::test::enterOnCells(*w->Flx, 1, {
        {p.ColChSrNo, "", true},    {p.ColChSrNo, "1", false},        {p.ColSecCode, "", true},
        {p.ColSecCode, "195", false}, {p.ColDeName, "", true},        {p.ColDeName, "Sunil Rao", false},
        {p.ColRemark, "", false},   {p.ColRemark, "A", false},        {p.ColRemitName, "", true},
        {p.ColDtPaid, "", false},
    });
    EXPECT_EQ(tds::ui::DialogScript::pending(), 0);
}

// Enter and Tab on a row's mode cell go on to its challan serial, the mode
// chosen by its letter or in the list Space opened, on both pages.
TEST_F(CorrDeductees, EnterAndTabOnTheModeCellGoOnToTheRowsFirstEntry) {
    fileStatement(QStringLiteral("26"), QStringLiteral("Y"));
    Dialogs d;
    toDeductees(d, QStringLiteral("26"));
    auto& p = page();
    tds::test::modeCellGoesOn(*w->Flx, 1, p.ColUpdtMode, p.ColChSrNo, QStringLiteral("Update"), {"u", " u"});
    QTest::mouseClick(w->CmdPrevious, Qt::LeftButton);
    ASSERT_EQ(w->SSTab->currentIndex(), 2);
    tds::test::modeCellGoesOn(*w->Flx1, 1, w->ChColUpdtMode, w->ChColSrNo, QStringLiteral("Update"), {"u", " u"});
    EXPECT_EQ(tds::ui::DialogScript::pending(), 0);
}

// Enter walks a filed row marked "PAN Update" from its mode along every
// entry of the row to the next row's mode, as in any other mode: a blank
// reason is a normal deduction, passed without its list.
TEST_F(CorrDeductees, EnterWalksAPanUpdateRowPastItsBlankReasonToTheNextRow) {
    fileStatement(QStringLiteral("26"), QStringLiteral("Y"));
    Dialogs d;
    toDeductees(d, QStringLiteral("26"));
    auto& p = page();
    tds::ui::FlexGrid& g = *w->Flx;
    ASSERT_TRUE(g.TextMatrix(1, p.ColRemark).isEmpty());
    tds::test::clickCell(g, 1, p.ColUpdtMode);
    tds::test::typeOnWindow(&g, QStringLiteral("p"));
    ASSERT_EQ(g.TextMatrix(1, p.ColUpdtMode), QStringLiteral("PAN Update"));
    const std::vector<int> walk = tds::test::enterWalk(g);
    const auto remark = std::find(walk.begin(), walk.end(), p.ColRemark);
    ASSERT_NE(remark, walk.end());
    ASSERT_NE(remark + 1, walk.end()) << "Enter stopped at the reason";
    EXPECT_EQ(*(remark + 1), p.ColCert197No);
    EXPECT_NE(std::find(walk.begin(), walk.end(), p.ColPAN), walk.end());
    EXPECT_EQ(walk.back(), p.ColDDRecNo);
    EXPECT_EQ(g.Row(), 2);
    EXPECT_EQ(g.Col(), p.ColUpdtMode);
    EXPECT_TRUE(g.TextMatrix(1, p.ColRemark).isEmpty());
    EXPECT_EQ(g.TextMatrix(1, p.ColUpdtMode), QStringLiteral("PAN Update"));
    EXPECT_EQ(tds::ui::DialogScript::pending(), 0);
}

// A box shown over the deductee page, on "Add" rows, and answered as the user does (F4's question
// over a filled row, a date refused, Shift+Delete's question answered No)
// leaves the window not yet the active one again: what is typed next is
// stored however the cell is left, the total following it.
TEST_F(CorrDeductees, ACellTypedAfterABoxIsStoredHoweverItIsLeft) {
    fileStatement();
    for (const auto& [box, leave] : tds::test::boxThenTypeCases()) {
        Dialogs d;
        toDeductees(d);
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        auto& p = page();
        tds::ui::FlexGrid& g = *w->Flx;
        const int a = twoAddedRows(), b = a + 1;
        tds::test::typeIntoCellOnWindow(g, a, p.ColAmtPaid, QStringLiteral("75000"));
        tds::test::typeIntoCellOnWindow(g, b, p.ColAmtPaid, QStringLiteral("50000"));
        // The filed rows paid 1000, 2000 and 50.
        tds::test::typeAfterABox({&g, w->TxtGrd, a, b, p.ColAmtPaid, p.ColDtPaid, QStringLiteral("31062023"),
                                  QStringLiteral("30062023"), QStringLiteral("30/06/2023"),
                                  [&] { return w->lblDedAmtPaid->text().section(QLatin1Char(':'), -1).trimmed().toStdString(); },
                                  "128050.00", "79284.00", "78050.00"},
                                 box, leave);
        w.reset();
    }
}

// Shift+Delete with an amount's editor open on an "Add" row deletes the
// row, as from the resting cell, and drops the editor with it.
TEST_F(CorrDeductees, ShiftDeleteWithTheEditorOpenDeletesTheRowAndItsEditor) {
    fileStatement();
    Dialogs d;
    toDeductees(d);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    tds::test::shiftDeleteWithTheEditorOpen(*w->Flx, *w->TxtGrd, twoAddedRows(), page().ColAmtPaid, page().ColDeName);
}

// The country of residence of a 27Q correction row is corrected from the
// country list: a letter typed on the cell opens it at that letter, Space
// opens it too, and the country chosen is stored with the row.
TEST_F(CorrDeductees, TheCountryCellTakesACountryFromItsList) {
    fileStatement();
    Dialogs d;
    toDeductees(d);
    auto& p = page();
    auto* g = w->Flx;
    const tds::nonsalary::DeducteePickLists saved = tds::nonsalary::deducteePickLists();
    struct Restore {
        tds::nonsalary::DeducteePickLists s;
        ~Restore() { tds::nonsalary::deducteePickLists() = s; }
    } restore{saved};
    tds::nonsalary::deducteePickLists().showCountries = [](int left, int top) {
        return tds::masters::frmLister::ShowCountries(left, top);
    };
    g->setTextMatrix(1, p.ColUpdtMode, QStringLiteral("Update"));
    ASSERT_TRUE(tds::test::typeIntoPickList(*g, 1, p.ColCountryName, QStringLiteral("eg")));
    EXPECT_EQ(g->TextMatrix(1, p.ColCountryName), QStringLiteral("Egypt"));
    EXPECT_EQ(g->TextMatrix(1, p.ColCountryCode), QStringLiteral("75"));

    tds::nonsalary::deducteePickLists().showCountries = [](int, int) { return QStringLiteral("15"); };
    tds::test::clickCell(*g, 1, p.ColCountryName);
    tds::test::pressOnWindow(g, Qt::Key_Space);
    EXPECT_EQ(g->TextMatrix(1, p.ColCountryName), QStringLiteral("Australia"));
    ASSERT_TRUE(p.SaveDeducteeDetails());
    EXPECT_EQ(value(QStringLiteral("SELECT Remit_CtryCode FROM Deductee_Trans_CORR WHERE CHSRNO = 1 ORDER BY SRNO LIMIT 1")),
              QStringLiteral("15"));
}

namespace {

// The rule of the grids in the 26Q correction's deductee page: the kinds of
// row a correction of filed rows takes, typed as one sequence straight
// after the Deductee button at 12 ms a key and slowly, give the same grid,
// totals and stored rows, and they are the rows meant. Row 1 is marked
// "PAN Update" from its mode list by "p" and its new PAN typed in small
// letters (shown and stored in capitals); row 2 is marked "Update" by "u"
// and its amount paid typed, then a date of payment the cell refuses
// ("Invalid Date", answered) typed again; row 3 is marked "Delete" by "d".
// Shift+Tab from row 2's first cell goes back along row 1 to its PAN.
// Then the rows a correction adds: row 2 copied by F3 and pasted by F4
// into two new rows, each first marked "Add" by "a" (F4 pastes only
// there), the first given the amount 9999; F5 on that row and, typed at
// once into the inserted row, "Add", its challan by "1" and Tab in the
// challan list, Enter past the section it brings, its deductee by its whole
// name and Tab in the deductee list (the master's PAN), the amount 2500 and the date of
// payment; Shift+Delete of the 9999 row, now between the inserted row and
// the second pasted one (answered Yes).
TEST_F(CorrDeductees, EveryKindOfDeducteeRowTypedAtTwelveMsIsTheRowTypedSlowly) {
    // From an "Add" row's challan serial to its amount paid past the
    // columns this form hides.
    QString toAmount;
    for (int i = 0; i < 14; ++i) toAmount += QStringLiteral("{Right}");
    const QStringList keys = tds::test::keysOf(QStringLiteral(
        "p\r{Down}{Home}{S+Tab}{S+Tab}{S+Tab}{S+Tab}{S+Tab}{S+Tab}{S+Tab}{S+Tab}{S+Tab}abcpr5555k\r"
        "{Down}{Home}u\r\r\r\r\r\r1500\r31042024\r\b\b\b\b\b\b\b\b\b\b07062024\r{Down}{Home}d\r"
        "{Up}{F3}{Down}{Down}{Home}a{Right}{F4}") + toAmount + QStringLiteral("9999\r{Down}{Home}a{Right}{F4}{Up}{Home}{F5}a{Right}") +
        QStringLiteral("1{Tab}\rbeta ltd{Tab}\r\r2500\r07062024\r{Down}{S+Del}"));
    tds::test::sameRowsAtEverySpeed([&](int ms, tds::test::TypedRows& got) {
        refile("26");
        Dialogs d;
        openOnTheDeductor("26");
        d.ok();   // the row of a deductee no longer in the master, told as the challans open
        QTest::mouseClick(w->CmdPrevious, Qt::LeftButton);
        ASSERT_EQ(w->SSTab->currentIndex(), 2);
        tds::ui::DialogScript::answerMessage(tds::ui::MsgResult::OK);    // the refused date
        tds::test::listsClosedByTheirKeys(2);                            // the typed row's challan and deductee
        tds::ui::DialogScript::answerMessage(tds::ui::MsgResult::Yes);   // Shift+Delete's question
        tds::test::clickThenTypeKeys(w->CmdNext, keys, ms);
        EXPECT_EQ(tds::ui::DialogScript::pending(), 0);
        ASSERT_EQ(w->SSTab->currentIndex(), 1);
        auto& p = page();
        const tds::ui::FlexGrid& g = *w->Flx;
        EXPECT_EQ(tds::test::filledRows(g, p.ColDDRecNo,
                                        {p.ColUpdtMode, p.ColDDRecNo, p.ColPAN, p.ColLastPAN, p.ColAmtPaid, p.ColDtPaid}),
                  (QStringList{QStringLiteral("PAN Update 1 ABCPR5555K ABCPR1234K 1000.00 30/04/2023"),
                               QStringLiteral("Update 2 AABCB9999Z AABCB9999Z 1500.00 07/06/2024"),
                               QStringLiteral("Delete 3 AAAPZ1111Q AAAPZ1111Q 50.00 30/04/2023")}));
        // The pasted row carries row 2's deductee and date, the typed one
        // its master's; their record numbers are given as they are stored.
        EXPECT_EQ(tds::test::filledRows(g, p.ColUpdtMode, {p.ColUpdtMode, p.ColChSrNo, p.ColDeName, p.ColPAN, p.ColAmtPaid, p.ColDtPaid})
                      .mid(3),
                  (QStringList{QStringLiteral("Add 1 Beta Ltd AABCB1234L 2500.00 07/06/2024"),
                               QStringLiteral("Add 1 Beta Ltd AABCB9999Z 1500.00 07/06/2024")}));
        got.rows = tds::test::shownRows(g);
        got.totals << w->lblDedAmtPaid->text() << w->lblDedTaxDed->text() << w->lblChTotTaxDed->text();
        QTest::mouseClick(w->CmdSaveDed, Qt::LeftButton);
        got.stored = value(QStringLiteral("SELECT group_concat(COALESCE(Updt_Code, '') || ':' || DDRecNo || ':' || PAN || ':' || "
                                          "AMTPAY, '|') FROM (SELECT * FROM Deductee_Trans_CORR ORDER BY DDRecNo)"))
                         .split(u'|');
        EXPECT_EQ(got.stored, (QStringList{QStringLiteral("PAN Update:1:ABCPR5555K:1000"), QStringLiteral("Update:2:AABCB9999Z:1500"),
                                           QStringLiteral("Delete:3:AAAPZ1111Q:50"), QStringLiteral("Add:4:AABCB1234L:2500"),
                                           QStringLiteral("Add:5:AABCB9999Z:1500")}));
    });
}

}  // namespace


// After the deductee's pick the correction's grid goes on as the editor's
// does: from the name to the reference number, the deductee code, then the
// amount paid, so the keys a typist types after the pick in the editor
// fill the same cells here ("20000" the amount, not the date of payment).
TEST_F(CorrDeductees, AfterTheNamePickEnterGoesOnAsInTheEditor) {
    fileStatement();
    Dialogs d;
    toDeductees(d);
    auto& p = page();
    auto* g = w->Flx;
    const QString challanKey = value(QStringLiteral("SELECT SRNO FROM CHALLAN_TRANS_CORR WHERE CHSRNO = 1"));
    const PickListsKept kept;
    auto& lists = tds::nonsalary::deducteePickLists();
    lists.showChSrNos = [&](int, int, int, const QString&, const QString&, const QString&, tds::masters::StatementTables) {
        return challanKey;
    };
    lists.showDeductees = [](int, int, bool, int) { return QStringLiteral("502"); };
    const int row = 4;
    g->setTextMatrix(row, p.ColUpdtMode, QStringLiteral("Add"));
    tds::test::clickCell(*g, row, p.ColChSrNo);
    tds::test::typeOnWindow(g, QStringLiteral("x"));
    ASSERT_EQ(g->TextMatrix(row, p.ColChSrNo), QStringLiteral("1"));
    tds::test::clickCell(*g, row, p.ColDeName);
    tds::test::typeOnWindow(g, QStringLiteral("b"));
    ASSERT_EQ(g->TextMatrix(row, p.ColDeName), QStringLiteral("Beta Ltd"));
    EXPECT_EQ(g->Col(), p.ColDeRefNo);   // the pick ends the cell, as in the editor
    tds::test::pressOnWindow(g, Qt::Key_Return);
    EXPECT_EQ(g->Col(), p.ColDeducteeCode);
    tds::test::pressOnWindow(g, Qt::Key_Return);
    EXPECT_EQ(g->Col(), p.ColAmtPaid);
    tds::test::typeOnWindow(g, QStringLiteral("20000"));
    tds::test::pressOnWindow(g, Qt::Key_Return);
    EXPECT_EQ(g->TextMatrix(row, p.ColAmtPaid), QStringLiteral("20000.00"));
    EXPECT_NE(g->TextMatrix(row, p.ColDtPaid), QStringLiteral("20/00/0"));
}

// The deductee page's save killed (kill -9) at each step, the window run in a
// child on this test's program folder: before its commit the file is as it
// was and the next start tells the save undone; from its commit on every row
// is in the file, and a start that finds the save's mark tells it done.
TEST_F(CorrDeductees, KilledSaveChild) {
    const QString dir = tds::test::childSetting("TDS_CORR_DED_KILL_DIR");
    if (dir.isEmpty()) GTEST_SKIP() << "started by ASaveKilledAtEachStepIsToldDoneExactlyWhenItsRowsAreInTheFile";
    const QString step = tds::test::childSetting("TDS_CORR_DED_KILL_AT");
    // The component's run on the parent's data file, as the program starts
    // it there.
    scope_.reset();
    run_.reset();
    tds::settings::setProgramDir(dir);
    run_ = std::make_unique<tds::revised::Run>();
    run_->OpenDataPath(databasePath());
    run_->state.PrevEnd = QStringLiteral("2024");
    scope_ = std::make_unique<tds::revised::RunScope>(*run_);
    Dialogs d;
    toDeductees(d);
    if (step == QLatin1String("walk")) return;
    auto& p = page();
    auto* g = w->Flx;
    g->setTextMatrix(1, p.ColUpdtMode, QStringLiteral("Update"));
    g->setTextMatrix(1, p.ColTDS, QStringLiteral("90.00"));
    const int a = g->Rows() - 1;
    g->setRows(a + 2);
    for (int r : {a, a + 1}) {
        g->setTextMatrix(r, p.ColUpdtMode, QStringLiteral("Add"));
        g->setTextMatrix(r, p.ColChSrNo, QStringLiteral("1"));
        g->setTextMatrix(r, p.ColDeName, r == a ? QStringLiteral("Sunil Rao") : QStringLiteral("Beta Ltd"));
        g->setTextMatrix(r, p.ColDeCode, r == a ? QStringLiteral("501") : QStringLiteral("502"));
        g->setTextMatrix(r, p.ColDeRefNo, r == a ? QStringLiteral("REF-10") : QStringLiteral("REF-11"));
        g->setTextMatrix(r, p.ColSecCode, QStringLiteral("195"));
        g->setTextMatrix(r, p.ColDeducteeCode, QStringLiteral("10"));
        g->setTextMatrix(r, p.ColTDS, QStringLiteral("40.00"));
    }
    const QString main = tds::settings::mainDatabasePath();
    const QString mark = QDir(tds::settings::dataDir()).filePath(QStringLiteral("VDB.job"));
    if (step.startsWith(QLatin1String("row"))) {
        // Killed as the save reaches the row asked for, before it is written.
        const int at = step.mid(3).toInt();
        QObject::connect(w->pbr, &QProgressBar::valueChanged, [at](int v) {
            if (v == at) tds::test::killSelf();
        });
    } else if (step == QLatin1String("before commit")) {
        tds::test::killJustBeforeCommitTo(main);
    } else if (step == QLatin1String("commit")) {
        tds::test::killAtCommitTo(main);
    } else if (step == QLatin1String("after")) {
        // The moment the save's mark is gone: the save has ended.
        tds::test::killWhen([mark, seen = false]() mutable {
            if (QFileInfo::exists(mark)) seen = true;
            return seen && !QFileInfo::exists(mark);
        });
    }
    QTest::mouseClick(w->CmdSaveDed, Qt::LeftButton);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Deductee_Trans_CORR")), 5);
    if (step == QLatin1String("after")) {
        for (int i = 0; i < 500; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ADD_FAILURE() << "not killed after the save";
    }
}

TEST_F(CorrDeductees, ASaveKilledAtEachStepIsToldDoneExactlyWhenItsRowsAreInTheFile) {
    fileStatement();
    scope_.reset();
    run_.reset();
    const QString main = tds::settings::mainDatabasePath(), key = tds::settings::databasePassword();
    const QString data = tds::settings::dataDir();
    auto child = [&](const char* step) {
        return tds::test::runChild(QStringLiteral("CorrDeductees.KilledSaveChild"),
                                   {{QStringLiteral("TDS_CORR_DED_KILL_DIR"), dir_->path()},
                                    {QStringLiteral("TDS_CORR_DED_KILL_AT"), QString::fromLatin1(step)}});
    };
    // The file as the window leaves it on the deductee page, unsaved.
    ASSERT_EQ(child("walk"), tds::test::ChildEnd::Passed);
    ASSERT_EQ(tds::db::interruptedJob(data), "");
    const QString asBefore = dir_->file(QStringLiteral("Data/before.mdb"));
    ASSERT_TRUE(QFile::copy(main, asBefore));
    tds::db::Connection c;
    c.open(main, key);
    const QStringList before = tds::test::everyRow(c);
    auto putBack = [&] {
        c.close();
        ASSERT_TRUE(QFile::remove(main) && QFile::copy(asBefore, main));
        c.open(main, key);
    };
    // The save left to end: the rows it stores, and no mark.
    ASSERT_EQ(child("end"), tds::test::ChildEnd::Passed);
    EXPECT_EQ(tds::db::interruptedJob(data), "");
    const QStringList saved = tds::test::everyRow(c);
    ASSERT_NE(saved, before);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT group_concat(COALESCE(Updt_Code, '') || ':' || DECODE || ':' || AmtDed, ' ') "
                                      "FROM (SELECT * FROM Deductee_Trans_CORR ORDER BY SRNO)"))
                  .toText(),
              QStringLiteral("Update:501:90 :502:200 :999:0 Add:501:40 Add:502:40"));
    putBack();

    // Killed at the first row, at the last, and with every page written but
    // the journal still there: nothing of it kept, and told undone.
    for (const char* step : {"row1", "row5", "before commit"}) {
        ASSERT_EQ(child(step), tds::test::ChildEnd::Killed) << step;
        EXPECT_TRUE(tds::test::everyRow(c) == before) << step;
        EXPECT_EQ(tds::db::interruptedJob(data), "correction save") << step;
        EXPECT_FALSE(tds::db::interruptedJobKept(data, c)) << step;
        tds::db::clearInterruptedJob(data);
    }
    // Killed the moment it committed, its mark still there: every row is in
    // the file, and the file shows it kept.
    ASSERT_EQ(child("commit"), tds::test::ChildEnd::Killed);
    EXPECT_TRUE(tds::test::everyRow(c) == saved);
    EXPECT_EQ(tds::db::interruptedJob(data), "correction save");
    EXPECT_TRUE(tds::db::interruptedJobKept(data, c));
    tds::db::clearInterruptedJob(data);
    putBack();
    // Killed just after, its mark removed: every row, and nothing to tell.
    ASSERT_EQ(child("after"), tds::test::ChildEnd::Killed);
    EXPECT_TRUE(tds::test::everyRow(c) == saved);
    EXPECT_EQ(tds::db::interruptedJob(data), "");
}
