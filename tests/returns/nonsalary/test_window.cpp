// The editor window: opening per form, pages and navigation, the deductor
// and Form 27A pages and the statement header they store.
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPushButton>
#include <QHeaderView>
#include <map>
#include <QTabWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QThread>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>

#include <QMdiArea>
#include <QMdiSubWindow>

#include "masters/FrmDedtr.h"
#include "platform/ui/ribbon.h"
#include "platform/ui/units.h"
#include <QAbstractItemView>
#include "shell/frmMain.h"

#include "editor_fixture.h"
#include "support/window_keys.h"
#include "returns/nonsalary/DeducteeColumns.h"
#include <tuple>

using namespace nonsalary_test;

namespace {

struct FormCase {
    int command;
    const char* tag;
    const char* title;
    const char* next;
    const char* deductorButton;
    const char* heading;
    const char* addButton;
    const char* deducteeHeading;
    const char* form27Heading;
    const char* assessee;
    const char* earlier;
    const char* print16A;
    const char* taxColumn;
    const char* status;
};

const FormCase kForms[] = {
    {4010, "26", " Form No 26Q", "&Deductee", "D&eductor", "Deductor Details", "New Deductor...", "Deductee Entries",
     "Form 27A Details", "Whether existing TDS Assessee", "Whether regular statement for Form 26Q filed for earlier period:",
     "Print &Form 16A", "TDS Rs", "Status of Deductor"},
    {4013, "27E", "Form No 27EQ", "Buyer", "Selle&r", "S&eller Details", "New Seller...", "Buyer Entries",
     "Form 27B Details", "Whether existing TCS Assessee",
     "Whether regular statement for Form 27EQ filed for earlier period:", "Print &Form 27D", "TCS Rs", "Status of Seller"},
    {4012, "27", "Form No 27Q", "&Deductee", "D&eductor", "Deductor Details", "New Deductor...", "Deductee Entries",
     "Form 27A Details", "Whether existing TDS Assessee", "Whether regular statement for Form 27Q filed for earlier period:",
     "Print &Form 16A", "TDS Rs", "Status of Deductor"},
};

} // namespace

// One window serves the three forms; a command for another form while it is
// open loads it afresh with that form's captions, columns and quarter code.
TEST_F(EditorTest, EachFormCommandShowsTheOneWindowWithItsCaptions) {
    Frm2627_Q_NewLatest* first = nullptr;
    for (const FormCase& f : kForms) {
        SCOPED_TRACE(f.tag);
        Frm2627_Q_NewLatest* w = open(f.command);
        ASSERT_NE(w, nullptr);
        if (!first) first = w;
        EXPECT_EQ(w, first);
        EXPECT_EQ(w->Tag(), QString::fromLatin1(f.tag));
        EXPECT_EQ(w->windowTitle(), QString::fromLatin1(f.title));
        EXPECT_EQ(w->CmdNext->text(), QString::fromLatin1(f.next));
        EXPECT_EQ(w->cmdDeductorDet->text(), QString::fromLatin1(f.deductorButton));
        EXPECT_EQ(w->Label1->text(), QString::fromLatin1(f.heading));
        EXPECT_EQ(w->CmdAdd->text(), QString::fromLatin1(f.addButton));
        EXPECT_EQ(w->Label3[0]->text(), QString::fromLatin1(f.deducteeHeading));
        EXPECT_EQ(w->Label5->text(), QString::fromLatin1(f.form27Heading));
        EXPECT_EQ(w->Label4[5]->text(), QString::fromLatin1(f.assessee));
        EXPECT_EQ(w->Label4[16]->text(), QString::fromLatin1(f.earlier));
        EXPECT_EQ(w->cmdPrint16A->text(), QString::fromLatin1(f.print16A));
        EXPECT_EQ(w->Label2[11]->text(), QString::fromLatin1(f.status));
        EXPECT_EQ(w->Flx1->TextMatrix(0, w->ChlColTax), QString::fromLatin1(f.taxColumn));
        EXPECT_EQ(w->Flx1->Cols(), 30);
        EXPECT_EQ(w->Flx1->Rows(), 20);
        EXPECT_EQ(w->flx->Cols(), 52);
        EXPECT_EQ(w->CurQuarterCode, QString::fromLatin1(f.command == 4012 ? "" : "Y"));

        // Just opened: the deductor page only, the program's year end, the
        // first quarter, no way forward but the challan button.
        EXPECT_EQ(w->SSTab->currentIndex(), 0);
        for (int i = 1; i < 5; ++i) EXPECT_FALSE(w->SSTab->isTabEnabled(i));
        EXPECT_FALSE(w->CmdNext->isEnabled());
        EXPECT_TRUE(w->CmdPrevious->isEnabled());
        EXPECT_FALSE(w->cmdValidation->isVisible());
        EXPECT_EQ(w->Text1[3]->text(), QStringLiteral("2024"));
        EXPECT_EQ(w->Text1[1]->text(), QStringLiteral("2024-25"));
        EXPECT_EQ(w->Combo1[3]->currentText(), QStringLiteral("Apr - Jun"));
    }
}

// Choosing the deductor loads a new statement from the deductor master;
// leaving the page stores the header once and updates it afterwards; a
// reopened window shows it all again.
TEST_F(EditorTest, DeductorPageIsStoredAsTheStatementHeaderAndComesBack) {
    DIZO_Main::DeductorTypeCode = QStringLiteral("S");   // left over from another statement
    Frm2627_Q_NewLatest* w = open(4010);
    ASSERT_NE(w, nullptr);
    pickDeductor(w, QStringLiteral("1"));
    EXPECT_EQ(w->Text1[0]->text(), QStringLiteral("ACME TRADERS"));
    EXPECT_EQ(w->Text1Tag(0), QStringLiteral("1"));
    EXPECT_EQ(w->Combo1[1]->currentText(), QStringLiteral("Company"));
    EXPECT_FALSE(w->Combo1[1]->isEnabled());
    EXPECT_EQ(w->Text1[13]->text(), QStringLiteral("12 MG Road"));
    EXPECT_EQ(w->Text1Tag(3), QStringLiteral("0"));
    EXPECT_TRUE(w->windowTitle().startsWith(QStringLiteral("Form No 26Q     ACME TRADERS           F.Y. - 2023-2024  [")));

    answerLists(w);
    w->Text1[10]->setFocus();
    QTest::keyClicks(w->Text1[10], QStringLiteral("ravi o'brien"));   // a capital after each blank
    w->Text1[18]->setText(QStringLiteral("022"));
    w->Text1[25]->setText(QStringLiteral("ABCPK1234F"));
    w->Text1[17]->setText(QStringLiteral("  Head Office  "));
    ASSERT_TRUE(tds::ui::uitest::clickButton(w, QStringLiteral("Challan")));
    EXPECT_EQ(w->SSTab->currentIndex(), 2);
    EXPECT_TRUE(w->CmdNext->isEnabled());

    ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DEDUCTOR_TRANS")), 1);
    const auto rs = db().query(QStringLiteral("SELECT * FROM DEDUCTOR_TRANS"));
    EXPECT_EQ(rs.field(QStringLiteral("SRNO")).toInt(), 1);
    EXPECT_EQ(w->Text1Tag(3), QStringLiteral("1"));
    EXPECT_EQ(rs.text(QStringLiteral("DRCODE")), QStringLiteral("1"));
    EXPECT_EQ(rs.text(QStringLiteral("FMNo")), QStringLiteral("26"));
    EXPECT_EQ(rs.text(QStringLiteral("quarter")), QStringLiteral("Y"));
    EXPECT_EQ(rs.field(QStringLiteral("FQUARTER")).toInt(), 1);
    EXPECT_EQ(rs.text(QStringLiteral("prev_year")), QStringLiteral("2024"));
    EXPECT_EQ(rs.text(QStringLiteral("ASTYR")), QStringLiteral("2024-25"));
    EXPECT_EQ(rs.text(QStringLiteral("StDed")), QStringLiteral("K"));   // the statement's own deductor
    EXPECT_EQ(rs.text(QStringLiteral("ChAddr")), QStringLiteral("N"));
    EXPECT_EQ(rs.text(QStringLiteral("ChResAddr")), QStringLiteral("Y"));
    EXPECT_EQ(rs.text(QStringLiteral("PerName")), QStringLiteral("Ravi O'brien"));
    EXPECT_EQ(rs.text(QStringLiteral("STDCODE")), QStringLiteral("022"));   // as typed
    EXPECT_EQ(rs.text(QStringLiteral("BranchDiv")), QStringLiteral("Head Office"));
    EXPECT_EQ(rs.text(QStringLiteral("RESPSTATE")), QStringLiteral("27"));
    EXPECT_EQ(rs.text(QStringLiteral("ACKNO")), w->Text1[15]->text());
    EXPECT_EQ(rs.text(QStringLiteral("RetType")), QStringLiteral("0"));

    // Back and out again: the same row is updated.
    tds::test::mousePress(w->cmdDeductorDet);
    EXPECT_EQ(w->SSTab->currentIndex(), 0);
    EXPECT_TRUE(w->CmdNext->isEnabled());   // the deductee page is still reached from here
    w->Text1[11]->setText(QStringLiteral("Manager"));
    tds::test::mousePress(w->CmdPrevious);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DEDUCTOR_TRANS")), 1);
    EXPECT_EQ(value(QStringLiteral("SELECT Desig FROM DEDUCTOR_TRANS")), QStringLiteral("Manager"));

    closeEditor(w);
    w = open(4010);
    pickDeductor(w, QStringLiteral("1"));
    EXPECT_EQ(w->Text1Tag(3), QStringLiteral("1"));
    EXPECT_EQ(w->Text1[10]->text(), QStringLiteral("Ravi O'brien"));
    EXPECT_EQ(w->Text1[11]->text(), QStringLiteral("Manager"));
    EXPECT_EQ(w->Text1[18]->text(), QStringLiteral("022"));
    EXPECT_EQ(w->Combo1[0]->currentText(), QStringLiteral("No"));
    EXPECT_EQ(w->Combo1[5]->currentText(), QStringLiteral("Yes"));
}

// Values longer than their boxes' typing limits, from the deductor master
// and from the stored statement, are shown whole and stored back whole: an
// address of 46 characters in a box of 25, the assessment year "2099-100" in
// a box of 7.
TEST_F(EditorTest, StoredValuesLongerThanTheirBoxesComeBackWhole) {
    const QString address = QStringLiteral("12 MG Road, opposite the old general post office");
    db().execute(QStringLiteral("UPDATE DEDUCTOR_MASTER SET ADD1 = ? WHERE DRCODE = 1"), {address});
    DIZO_Main::PrevEnd = QStringLiteral("2099");
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "from the deductor master" : "from the stored statement");
        Frm2627_Q_NewLatest* w = open(4010);
        ASSERT_NE(w, nullptr);
        pickDeductor(w, QStringLiteral("1"));
        EXPECT_EQ(w->Text1[13]->text(), address);
        EXPECT_EQ(w->Text1[1]->text(), QStringLiteral("2099-100"));
        answerLists(w);
        w->Text1[10]->setText(QStringLiteral("Ravi"));
        w->Text1[18]->setText(QStringLiteral("022"));
        w->Text1[25]->setText(QStringLiteral("ABCPK1234F"));
        ASSERT_TRUE(tds::ui::uitest::clickButton(w, QStringLiteral("Challan")));
        ASSERT_EQ(w->SSTab->currentIndex(), 2);
        EXPECT_EQ(value(QStringLiteral("SELECT RESPADD1 FROM DEDUCTOR_TRANS")), address);
        EXPECT_EQ(value(QStringLiteral("SELECT ASTYR FROM DEDUCTOR_TRANS")), QStringLiteral("2099-100"));
        closeEditor(w);
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DEDUCTOR_TRANS")), 1);
}

// The checks of the deductor page, in their order, with the seller wording
// for Form 27EQ.
TEST_F(EditorTest, LeavingTheDeductorPageChecksItFirst) {
    Frm2627_Q_NewLatest* w = open(4013);
    ASSERT_NE(w, nullptr);
    ok();
    tds::test::mousePress(w->CmdPrevious);
    EXPECT_EQ(lastMessage(), QStringLiteral("Select the Seller."));
    pickDeductor(w, QStringLiteral("1"));
    ok();
    tds::test::mousePress(w->CmdPrevious);
    EXPECT_EQ(lastMessage(), QStringLiteral("Select Yes or No for \"Change of Address of TAN since last Return\"."));
    answerLists(w);
    w->Combo1[1]->setCurrentIndex(-1);
    ok();
    tds::test::mousePress(w->CmdPrevious);
    EXPECT_EQ(lastMessage(), QStringLiteral("Select Status of Seller. (Change Seller Status from Deductor Master)"));
    EXPECT_EQ(w->SSTab->currentIndex(), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DEDUCTOR_TRANS")), 0);

    // A pick list that is cancelled changes nothing; Delete empties the name
    // but keeps the chosen deductor.
    QTest::keyClick(w->Text1[0], Qt::Key_B);
    EXPECT_EQ(w->Text1[0]->text(), QStringLiteral("ACME TRADERS"));
    QTest::keyClick(w->Text1[0], Qt::Key_Delete);
    EXPECT_EQ(w->Text1[0]->text(), QString());
    EXPECT_EQ(w->Text1Tag(0), QStringLiteral("1"));

    // Dropping the quarter list down and closing it changes nothing.
    w->Combo1[3]->showPopup();
    w->Combo1[3]->hidePopup();
    EXPECT_EQ(w->CurDrCode, 1);
    EXPECT_EQ(w->Text1Tag(0), QStringLiteral("1"));
}

// A new 27Q statement takes the responsible person from the quarter before
// (stored as "Q2"), and nothing else of that statement's Form 27A details.
// A quarter changed from the keyboard loads that quarter's statement.
TEST_F(EditorTest, NewStatementIsSeededFromTheQuarterBefore) {
    db().execute(QStringLiteral("INSERT INTO DEDUCTOR_TRANS (SRNO, DRCODE, FMNo, quarter, prev_year, FQUARTER, PerName, "
                                "Desig, CITAddr, QtrAckNo, RecptNo, Place, ChAddr, ChResAddr, RESPSTATE) VALUES (7, 1, "
                                "'27', 'Q2', '2024', 2, 'Meera Shah', 'CFO', 'Aayakar Bhavan', 'OLDRCPT', 'OLDTOKEN', "
                                "'Pune', 'Y', 'N', '27')"));
    Frm2627_Q_NewLatest* w = open(4012);
    ASSERT_NE(w, nullptr);
    w->Combo1[3]->setCurrentIndex(2);
    pickDeductor(w, QStringLiteral("1"));
    EXPECT_EQ(w->CurQuarterCode, QStringLiteral("Q3"));
    EXPECT_EQ(w->Text1Tag(3), QStringLiteral("0"));
    EXPECT_EQ(w->Text1[10]->text(), QStringLiteral("Meera Shah"));
    EXPECT_EQ(w->Text1[11]->text(), QStringLiteral("CFO"));
    EXPECT_EQ(w->F27(8), QStringLiteral("Aayakar Bhavan"));
    EXPECT_EQ(w->Combo1[0]->currentText(), QStringLiteral("Yes"));
    EXPECT_EQ(w->Combo1[5]->currentText(), QStringLiteral("No"));
    EXPECT_EQ(w->txtAckQtr->text(), QString());
    EXPECT_EQ(w->F27(11), QString());
    EXPECT_EQ(w->F27(5), QString());

    tds::test::mousePress(w->CmdPrevious);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DEDUCTOR_TRANS WHERE quarter = 'Q3' AND FQUARTER = 3 AND "
                                   "QtrAckNo = '' AND Place = '' AND PerName = 'Meera Shah'")),
              1);

    tds::test::mousePress(w->cmdDeductorDet);
    w->Combo1[3]->setFocus();
    QTest::keyClick(w->Combo1[3], Qt::Key_Up);   // to "Jul - Sep"
    EXPECT_EQ(w->Text1Tag(3), QStringLiteral("7"));
    w->Text1[11]->setText(QStringLiteral("Director"));
    tds::test::mousePress(w->CmdPrevious);
    EXPECT_EQ(value(QStringLiteral("SELECT Desig FROM DEDUCTOR_TRANS WHERE SRNO = 7")), QStringLiteral("Director"));
    EXPECT_EQ(value(QStringLiteral("SELECT quarter || FQUARTER FROM DEDUCTOR_TRANS WHERE SRNO = 7")), QStringLiteral("Q22"));
    EXPECT_EQ(value(QStringLiteral("SELECT Desig FROM DEDUCTOR_TRANS WHERE quarter = 'Q3'")), QStringLiteral("CFO"));
}

// A header save that fails leaves no row and the tag at "0", so the next
// save inserts; an update that finds no row is told, not taken as done.
TEST_F(EditorTest, FailedHeaderSavesAreToldAndLeaveNothingHalfDone) {
    Frm2627_Q_NewLatest* w = open(4010);
    ASSERT_NE(w, nullptr);
    pickDeductor(w, QStringLiteral("1"));
    answerLists(w);
    db().execute(QStringLiteral("CREATE TRIGGER no_headers BEFORE INSERT ON DEDUCTOR_TRANS "
                                "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    ok();
    EXPECT_FALSE(w->SaveDeductorDetails());
    EXPECT_TRUE(lastMessage().contains(QStringLiteral("disk full")));
    EXPECT_EQ(w->Text1Tag(3), QStringLiteral("0"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DEDUCTOR_TRANS")), 0);

    db().execute(QStringLiteral("DROP TRIGGER no_headers"));
    EXPECT_TRUE(w->SaveDeductorDetails());
    EXPECT_EQ(w->Text1Tag(3), QStringLiteral("1"));

    db().execute(QStringLiteral("DELETE FROM DEDUCTOR_TRANS"));
    ok();
    EXPECT_FALSE(w->SaveDeductorDetails());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DEDUCTOR_TRANS")), 0);
}

// The Form 27A page: reached from the deductee page, filled from the header
// with the quarter's end date, stored on leaving; a bad date keeps the focus
// and is never stored; E-File stores the page before its handler runs.
TEST_F(EditorTest, Form27APageIsLoadedCheckedAndStored) {
    QString storedBeforeEFile;
    Frm2627_Q_NewLatest::SetCommandHandler(Frm2627_Q_NewLatest::Command::EFile, [&](Frm2627_Q_NewLatest&) {
        storedBeforeEFile = value(QStringLiteral("SELECT QtrAckNo FROM DEDUCTOR_TRANS"));
    });
    Frm2627_Q_NewLatest* w = open(4010);
    ASSERT_NE(w, nullptr);
    w->Combo1[3]->setCurrentIndex(2);
    pickDeductor(w, QStringLiteral("1"));
    answerLists(w);
    w->CmdPrevious->click();
    w->CmdNext->click();
    ASSERT_EQ(w->SSTab->currentIndex(), 1);
    EXPECT_EQ(w->F27(0), QStringLiteral("31/12/2023"));
    w->cmd27ANew->click();
    ASSERT_EQ(w->SSTab->currentIndex(), 3);
    EXPECT_EQ(w->F27(0), QStringLiteral("31/12/2023"));
    EXPECT_EQ(w->cmbTypeReturn->currentText(), QStringLiteral("Regular"));
    EXPECT_EQ(w->cmbRetrnFiledEarlier->currentText(), QStringLiteral("No"));
    EXPECT_FALSE(w->txtF27[2]->isVisibleTo(w));

    auto* date = qobject_cast<QLineEdit*>(w->txtF27[6]);
    date->setFocus();
    QTest::keyClicks(date, QStringLiteral("31022024"));
    EXPECT_EQ(date->text(), QStringLiteral("31/02/2024"));
    ok();
    w->txtF27[5]->setFocus();
    EXPECT_EQ(lastMessage(), QStringLiteral("Invalid Date"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(date->hasFocus());
    w->CmdNext->click();   // told already: stays, no second box
    EXPECT_EQ(w->SSTab->currentIndex(), 3);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DEDUCTOR_TRANS WHERE RDate IS NOT NULL")), 0);

    // Typed over with its slashes, as a user types a date.
    QTest::keyClick(date, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(date, QStringLiteral("15/07/2024"));
    EXPECT_EQ(date->text(), QStringLiteral("15/07/2024"));
    w->cmbRetrnFiledEarlier->setCurrentIndex(0);
    EXPECT_TRUE(w->txtF27[12]->isVisibleTo(w));
    w->setF27(12, QStringLiteral("123456789012345"));
    w->setF27(7, QStringLiteral("Reg'd office"));
    w->txtAckQtr->setFocus();
    QTest::keyClicks(w->txtAckQtr, QStringLiteral("rcpt9"));
    w->cmbMedia->setFocus();   // leaving the receipt box stores the page
    EXPECT_EQ(value(QStringLiteral("SELECT QtrAckNo FROM DEDUCTOR_TRANS")), QStringLiteral("RCPT9"));
    const auto rs = db().query(QStringLiteral("SELECT * FROM DEDUCTOR_TRANS"));
    EXPECT_EQ(rs.text(QStringLiteral("RDate")), QStringLiteral("2024-07-15"));
    EXPECT_EQ(rs.text(QStringLiteral("DtPeriod")), QStringLiteral("2023-12-31"));
    EXPECT_EQ(rs.text(QStringLiteral("RetrnFiledEarlier")), QStringLiteral("Y"));
    EXPECT_EQ(rs.text(QStringLiteral("ToknNoFiledEarlier")), QStringLiteral("123456789012345"));
    EXPECT_EQ(rs.text(QStringLiteral("OthInfo")), QStringLiteral("Reg'd office"));
    EXPECT_EQ(rs.text(QStringLiteral("NoMedia")), QStringLiteral("0"));

    w->txtAckQtr->setText(QStringLiteral("RCPT10"));
    w->cmdEFile->click();
    EXPECT_EQ(storedBeforeEFile, QStringLiteral("RCPT10"));

    w->CmdPrevious->click();
    EXPECT_EQ(w->SSTab->currentIndex(), 2);
}

namespace {

// A deductee tab that records what the window asks of it.
class RecordingTab : public DeducteeTabHooks {
public:
    RecordingTab(QStringList& calls, bool& dupFound) : calls_(calls), dupFound_(dupFound) {}
    void attach() override { calls_ << QStringLiteral("attach"); }
    void SetGrdCols() override { calls_ << QStringLiteral("SetGrdCols"); }
    void LoadDeducteeDetails() override { calls_ << QStringLiteral("Load"); }
    bool SaveDeducteeDetails() override {
        calls_ << QStringLiteral("Save");
        return true;
    }
    bool CheckDupDDRecNo() override {
        calls_ << QStringLiteral("CheckDup");
        return !dupFound_;
    }
    void SetDedChallanDetails() override { calls_ << QStringLiteral("Link"); }
    void SetTotals_Deductee() override { calls_ << QStringLiteral("Totals"); }
    void SetChlDedTotals() override { calls_ << QStringLiteral("ChlTotals"); }

private:
    QStringList& calls_;
    bool& dupFound_;
};

} // namespace

// The deductee tab is reached through its hooks where the navigation needs
// it; a duplicate it reports keeps the page.
TEST_F(EditorTest, NavigationCallsTheDeducteeTabHooks) {
    QStringList calls;
    bool dupFound = false;
    Frm2627_Q_NewLatest::SetDeducteeTabFactory(
        [&](Frm2627_Q_NewLatest&) { return std::make_unique<RecordingTab>(calls, dupFound); });
    Frm2627_Q_NewLatest* w = open(4010);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(calls, (QStringList{QStringLiteral("attach"), QStringLiteral("SetGrdCols")}));
    pickDeductor(w, QStringLiteral("1"));
    answerLists(w);
    tds::test::mousePress(w->CmdPrevious);
    calls.clear();
    tds::test::mousePress(w->CmdNext);
    // The load copies the challans' cells itself: no pass linking them after it.
    EXPECT_EQ(calls, (QStringList{QStringLiteral("Load"), QStringLiteral("Totals"), QStringLiteral("Totals"),
                                  QStringLiteral("ChlTotals")}));
    calls.clear();
    dupFound = true;
    tds::test::mousePress(w->CmdPrevious);
    EXPECT_EQ(w->SSTab->currentIndex(), 1);
    EXPECT_EQ(calls, QStringList{QStringLiteral("CheckDup")});
    dupFound = false;
    calls.clear();
    tds::test::mousePress(w->cmd27ANew);
    EXPECT_EQ(calls, (QStringList{QStringLiteral("CheckDup"), QStringLiteral("Save")}));
    EXPECT_EQ(w->SSTab->currentIndex(), 3);
}

// With the program's own pick lists: a key in the deductor box opens the
// deductor list, and "New Deductor..." shows the deductor master modally.
TEST_F(EditorTest, TheProgramsPickListsAndDeductorMasterAreUsed) {
    RegisterNonSalaryCommands();   // the real lists in place of the fixture's
    Frm2627_Q_NewLatest* w = open(4010);
    ASSERT_NE(w, nullptr);
    QString listTitle;
    DialogScript::answerModal([&](QDialog& d) {
        listTitle = d.windowTitle();
        auto* find = d.findChild<QLineEdit*>();
        ASSERT_NE(find, nullptr);
        QTest::keyClicks(find, QStringLiteral("acme"));
        QTest::keyClick(find, Qt::Key_Return);
    });
    w->Text1[0]->setFocus();
    QTest::keyClick(w->Text1[0], Qt::Key_Down);
    EXPECT_FALSE(listTitle.isEmpty());
    EXPECT_EQ(w->Text1[0]->text(), QStringLiteral("ACME TRADERS"));
    EXPECT_EQ(w->CurDrCode, 1);

    bool masterShown = false;
    DialogScript::answerModal([&](QDialog& d) {
        auto* master = d.findChild<tds::masters::FrmDedtr*>();
        masterShown = master != nullptr;
        if (master) tds::test::mousePress(master->CmdClose());
        if (d.isVisible()) d.reject();
    });
    tds::test::mousePress(w->CmdAdd);
    EXPECT_TRUE(masterShown);
}

// The layout follows its rules: the button rows under the grids end at the
// grids' right edges, the deductor rows stand one under the other, and Enter
// moves the focus on like Tab outside the grids.
TEST_F(EditorTest, LayoutAndEnterKey) {
    Frm2627_Q_NewLatest* w = open(4010);
    ASSERT_NE(w, nullptr);
    auto rightEdge = [](QWidget* x) { return x->geometry().x() + x->geometry().width(); };
    EXPECT_NEAR(rightEdge(w->cmdChallanImport), rightEdge(w->Flx1), 2);
    EXPECT_NEAR(rightEdge(w->cmdDeducteeImport), rightEdge(w->flx), 2);
    EXPECT_LT(w->Text1[0]->geometry().bottom(), w->Text1[15]->geometry().top());
    EXPECT_EQ(w->Text1[0]->geometry().left(), w->Text1[3]->geometry().left());
    EXPECT_LT(w->Label2[0]->geometry().right(), w->Text1[0]->geometry().left());

    w->Text1[14]->setFocus();
    QTest::keyClick(w->Text1[14], Qt::Key_Return);
    EXPECT_TRUE(w->Text1[11]->hasFocus());
    EXPECT_EQ(w->Text1[14]->text(), QString());
}

namespace {

// A turn of the mouse wheel over a widget, as the window system delivers it
// (spontaneous, so that a widget that does not take it hands it on).
void turnWheel(QWidget* over, int angle) {
    const QPoint at = over->rect().center();
    QWheelEvent e(QPointF(at), QPointF(over->mapToGlobal(at)), QPoint(), QPoint(0, angle), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&e);
    QApplication::instance()->notify(over, &e);
}

} // namespace

// The wheel over a combo the user did not choose scrolls the page; once the
// user has clicked it, the wheel is the combo's.
// The responsible person's state of a window just opened is no one's
// choice yet: the list shows none, never its first state.
TEST_F(EditorTest, TheResponsiblePersonsStateStartsUnchosen) {
    Frm2627_Q_NewLatest* w = open(4010);
    ASSERT_NE(w, nullptr);
    ASSERT_GT(w->Combo1[4]->count(), 0);
    EXPECT_EQ(w->Combo1[4]->currentIndex(), -1) << w->Combo1[4]->currentText().toStdString();
    closeEditor(w);
}

TEST_F(EditorTest, TheWheelChangesAComboOnlyOnceTheUserHasChosenIt) {
    Frm2627_Q_NewLatest* w = open(4010);
    ASSERT_NE(w, nullptr);
    pickDeductor(w, QStringLiteral("1"));
    QComboBox* state = w->Combo1[4];
    const QString chosen = state->currentText();   // the deductor's
    ASSERT_FALSE(chosen.isEmpty());
    w->resize(w->width(), 300);   // a page taller than the window scrolls
    auto* area = w->findChild<QScrollArea*>();
    ASSERT_NE(area, nullptr);
    QScrollBar* bar = area->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    bar->setValue(bar->maximum());
    const int before = bar->value();
    w->Text1[0]->setFocus();
    for (int angle : {120, -120, 120, 120}) turnWheel(state, angle);   // mostly up, from the bottom
    EXPECT_EQ(state->currentText(), chosen);
    EXPECT_FALSE(state->hasFocus());
    EXPECT_LT(bar->value(), before) << "the page did not scroll";

    QTest::mouseClick(state, Qt::LeftButton);
    if (state->view()->isVisible()) QTest::keyClick(state->view(), Qt::Key_Escape);
    ASSERT_TRUE(state->hasFocus());
    const int index = state->currentIndex();
    turnWheel(state, -120);
    EXPECT_EQ(state->currentIndex(), index + 1);
    DialogScript::answerMessage(MsgResult::No);   // the state chosen is left unsaved
    closeEditor(w);
}

// What the grids' rows drew beyond the editor does not stay: the main window
// (its ribbon among it) is painted afresh when the challan page opens and
// when the editor closes.
TEST_F(EditorTest, TheMainWindowIsRepaintedWhenTheChallanPageOpensAndTheEditorCloses) {
    frmMain* main = frmMain::instance();
    main->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
    tds::shell::Dispatcher::execute(4010);
    Frm2627_Q_NewLatest* w = Frm2627_Q_NewLatest::instance();
    ASSERT_NE(w, nullptr);
    pickDeductor(w, QStringLiteral("1"));
    answerLists(w);
    struct PaintCount : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Paint) ++paints;
            return false;
        }
    } count;
    main->RibbonBar()->installEventFilter(&count);
    QCoreApplication::processEvents();
    count.paints = 0;
    QTest::mouseClick(w->CmdPrevious, Qt::LeftButton);
    ASSERT_EQ(w->SSTab->currentIndex(), 2);
    QCoreApplication::processEvents();
    EXPECT_GT(count.paints, 0) << "the ribbon was not painted after the challan page opened";
    count.paints = 0;
    QTest::mouseClick(w->CmdDone, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    EXPECT_EQ(Frm2627_Q_NewLatest::instance(), nullptr);
    EXPECT_GT(count.paints, 0) << "the ribbon was not painted after the editor closed";
    main->RibbonBar()->removeEventFilter(&count);
}

// An amount committed with Enter on a page of a few hundred rows repaints
// the cells that changed and the totals, through the window's own keys:
// never the whole grid, its headings or its view (each repaint of them
// costs as much as the commit itself), and the tip stays up, moved to the
// cell Enter goes to rather than hidden and shown again.
TEST_F(EditorTest, AnAmountCommittedRepaintsItsCellsAndTheTotalsNotTheWholeGrid) {
    db().execute(QStringLiteral("INSERT INTO DEDUCTEE_MASTER (DECODE, DNAME, PAN, DrCode, DeducteeType) "
                                "VALUES (101, 'Arun Traders', 'AAAPA1234A', 1, '9')"));
    db().execute(QStringLiteral("INSERT INTO CHALLAN_TRANS (SRNO, DRCODE, PREV_YEAR, FMNo, QUARTER, FQUARTER, CHSRNO, "
                                "SecCode, CollCode, BBC, DtTrans, ChNo, AmtDed, BookEntry) VALUES (1, 1, '2024', '26', "
                                "'Y', 1, 1, '194C', '94C', '0510001', '2024-07-07', '00011', 9000, 'N')"));
    const int rows = 300;
    {
        tds::db::Transaction tx(db());
        for (int r = 1; r <= rows; ++r)
            db().execute(QStringLiteral("INSERT INTO Deductee_Trans (SRNO, DRCODE, PREV_YEAR, FMNo, QUARTER, FQUARTER, "
                                        "CHSRNO, DDRecNo, RowNo, SECCODE, DECODE, AMTPAY) VALUES (?, 1, '2024', '26', "
                                        "'Y', 1, 1, ?, ?, '194C', 101, 1000)"),
                         {r, r, r});
        tx.commit();
    }
    Frm2627_Q_NewLatest* w = open(4010);
    ASSERT_NE(w, nullptr);
    pickDeductor(w, QStringLiteral("1"));
    answerLists(w);
    ASSERT_TRUE(tds::test::pressButton(w, QStringLiteral("Challan")));
    ASSERT_TRUE(tds::test::pressButton(w, QStringLiteral("Deductee")));
    ASSERT_EQ(w->SSTab->currentIndex(), 1);
    tds::ui::FlexGrid& g = *w->flx;
    ASSERT_EQ(g.Rows(), rows + 2);
    using namespace tds::nonsalary;
    const int row = rows / 2;

    // Each paint of a whole widget of the grid, and each time the tip hides.
    struct Repaints : QObject {
        std::vector<QWidget*> watched;
        QWidget* tip = nullptr;
        std::map<QWidget*, int> whole;
        int tipHidden = 0;
        bool eventFilter(QObject* o, QEvent* e) override {
            if (e->type() == QEvent::Paint) {
                auto* wd = static_cast<QWidget*>(o);
                if (std::find(watched.begin(), watched.end(), wd) != watched.end() &&
                    (QRegion(wd->rect()) - static_cast<QPaintEvent*>(e)->region()).isEmpty())
                    ++whole[wd];
            }
            if (e->type() == QEvent::Hide && o == tip) ++tipHidden;
            return false;
        }
    } seen;
    seen.watched = {&g, g.viewport(), g.horizontalHeader()->viewport()};
    seen.tip = w->picTip;
    for (int typed = 0; typed < 3; ++typed) {
        SCOPED_TRACE("amount " + std::to_string(typed));
        const QString amount = QString::number(50000 + typed);
        tds::test::clickCell(g, row, ColAmountPaid);
        tds::test::typeOnWindow(&g, amount);
        ASSERT_TRUE(tds::test::windowIdle());
        ASSERT_TRUE(w->TxtGrd->isOpen());
        ASSERT_TRUE(w->picTip->isVisible());
        seen.whole.clear();
        seen.tipHidden = 0;
        qApp->installEventFilter(&seen);
        tds::test::pressOnWindow(&g, Qt::Key_Return);
        ASSERT_TRUE(tds::test::windowIdle());
        qApp->removeEventFilter(&seen);
        EXPECT_FALSE(w->TxtGrd->isOpen());
        EXPECT_EQ(g.TextMatrix(row, ColAmountPaid), amount + QStringLiteral(".00"));
        EXPECT_EQ(w->lblDedAmtPaid->text(),
                  QStringLiteral("Total Amount Paid / Credited : %1.00").arg((rows - 1) * 1000 + 50000 + typed));
        EXPECT_EQ(seen.whole[&g], 0) << "the whole grid was repainted";
        EXPECT_EQ(seen.whole[g.viewport()], 0) << "the grid's whole view was repainted";
        EXPECT_EQ(seen.whole[g.horizontalHeader()->viewport()], 0) << "every heading was repainted";
        EXPECT_EQ(seen.tipHidden, 0) << "the tip was hidden and shown again";
        EXPECT_TRUE(w->picTip->isVisible());
    }
}

// In the running program the editor opens as a child of the main window's
// workspace, once, and goes with the main window.
TEST_F(EditorTest, OpensInsideTheMainWindowsWorkspace) {
    frmMain* main = frmMain::instance();
    tds::shell::Dispatcher::execute(4010);
    Frm2627_Q_NewLatest* w = Frm2627_Q_NewLatest::instance();
    ASSERT_NE(w, nullptr);
    auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->mdiArea(), main->workspace());
    tds::shell::Dispatcher::execute(4012);
    EXPECT_EQ(Frm2627_Q_NewLatest::instance(), w);
    EXPECT_EQ(main->workspace()->subWindowList().size(), 1);
    EXPECT_EQ(w->Tag(), QStringLiteral("27"));
    frmMain::destroyInstance();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Frm2627_Q_NewLatest::instance(), nullptr);
}

// The error page's grid: its two headings over 19 empty rows, no fixed
// column; Close shuts the window without asking.
TEST_F(EditorTest, ErrorGridAndCloseButton) {
    Frm2627_Q_NewLatest* w = open(4010);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->flxerr->Rows(), 20);
    EXPECT_EQ(w->flxerr->Cols(), 2);
    EXPECT_EQ(w->flxerr->FixedCols(), 0);
    EXPECT_EQ(w->flxerr->TextMatrix(0, 0), "Error Description");
    EXPECT_EQ(w->flxerr->TextMatrix(0, 1), "Field");
    for (int r = 1; r < 20; ++r) EXPECT_EQ(w->flxerr->TextMatrix(r, 0), QString()) << r;
    ASSERT_EQ(w->CmdDone->text(), "&Close");
    QTest::mouseClick(w->CmdDone, Qt::LeftButton);
    EXPECT_FALSE(w->isVisible());
}

namespace {
// A quarter chosen from the list opened by a click, by the arrow keys.
void chooseQuarterFromTheList(QComboBox* quarters, int index) {
    QTest::mouseClick(quarters, Qt::LeftButton);
    QAbstractItemView* view = quarters->view();
    ASSERT_TRUE(QTest::qWaitFor([view] { return view->isVisible(); }, 2000)) << "the quarter list did not open";
    for (int i = quarters->currentIndex(); i < index; ++i) QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClick(view, Qt::Key_Return);
}
} // namespace

// Back on the seller page the chosen seller shows whole: opening the quarter
// list and choosing another quarter keeps the name beside its TAN and PAN,
// loads that quarter's statement, and the title names the new quarter. The
// seller list opens under the box it was opened from.
TEST_F(EditorTest, TheSellerShowsWholeAndTheTitleFollowsTheQuarter) {
    Frm2627_Q_NewLatest* w = open(4013);
    ASSERT_NE(w, nullptr);
    QPoint listAt;
    tds::nonsalary::editorServices().showDeductors = [&](int left, int top, bool) {
        listAt = {left, top};
        return deductorPicks.isEmpty() ? QString() : deductorPicks.takeFirst();
    };
    pickDeductor(w, QStringLiteral("1"));
    const QPoint under = w->Text1[0]->mapToGlobal(QPoint(0, w->Text1[0]->height()));
    EXPECT_EQ(listAt, QPoint(tds::ui::twipsFromPixels(under.x(), w), tds::ui::twipsFromPixels(under.y(), w, Qt::Vertical)));
    answerLists(w);
    ASSERT_TRUE(w->windowTitle().endsWith(QStringLiteral("[Apr - Jun]"))) << w->windowTitle().toStdString();
    ASSERT_TRUE(tds::test::pressButton(w, QStringLiteral("Challan")));
    ASSERT_EQ(w->SSTab->currentIndex(), 2);
    ASSERT_TRUE(tds::test::pressButton(w, QStringLiteral("Buyer")));
    ASSERT_EQ(w->SSTab->currentIndex(), 1);
    ASSERT_TRUE(tds::test::pressButton(w, QStringLiteral("Seller")));
    ASSERT_EQ(w->SSTab->currentIndex(), 0);
    // Back on the Seller page the Buyer button still leads on.
    ASSERT_TRUE(tds::test::pressButton(w, QStringLiteral("Buyer")));
    ASSERT_EQ(w->SSTab->currentIndex(), 1);
    ASSERT_TRUE(tds::test::pressButton(w, QStringLiteral("Seller")));
    ASSERT_EQ(w->SSTab->currentIndex(), 0);

    chooseQuarterFromTheList(w->Combo1[3], 1);
    EXPECT_EQ(w->Combo1[3]->currentText(), QStringLiteral("Jul - Sep"));
    EXPECT_EQ(w->Text1[0]->text(), QStringLiteral("ACME TRADERS"));
    EXPECT_EQ(w->Text1[15]->text(), QStringLiteral("MUMA134B"));
    EXPECT_EQ(w->Text1[19]->text(), QStringLiteral("AAACA134F"));
    EXPECT_EQ(w->Text1Tag(0), QStringLiteral("1"));
    EXPECT_EQ(w->CurFQuarter, 2);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Form No 27EQ     ACME TRADERS           F.Y. - 2023-2024  [Jul - Sep]"));
}

// A right press on the challan grid of the editor in the main window's
// workspace opens the grid's menu alone, never the workspace's over it.
TEST_F(EditorTest, ARightPressOnTheChallanGridOpensItsMenuAlone) {
    frmMain* main = frmMain::instance();
    main->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
    tds::shell::Dispatcher::execute(4010);
    Frm2627_Q_NewLatest* w = Frm2627_Q_NewLatest::instance();
    ASSERT_NE(w, nullptr);
    pickDeductor(w, QStringLiteral("1"));
    answerLists(w);
    ASSERT_TRUE(tds::test::pressButton(w, QStringLiteral("Challan")));
    ASSERT_EQ(w->SSTab->currentIndex(), 2);
    QTest::qWait(50);
    QWidget* cells = w->Flx1->viewport();
    ASSERT_TRUE(cells->isVisible());
    QWindow* handle = main->windowHandle();
    const QRect first = w->Flx1->visualRect(w->Flx1->model()->index(1, 1));
    const QPoint at = handle->mapFromGlobal(cells->mapToGlobal(first.center()));
    QTest::mouseClick(handle, Qt::RightButton, {}, at);
    ASSERT_TRUE(QTest::qWaitFor([w] { return w->mnuShort->isVisible(); }, 2000)) << "no grid menu on a right press";
    QTest::qWait(50);
    EXPECT_FALSE(main->workspaceMenu()->isVisible()) << "the workspace's menu opened over the grid's";
    w->mnuShort->hide();
    frmMain::destroyInstance();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Every page opens with the keyboard in its first entry control: a key
// pressed at once (sent to the window, as the window system does) lands in
// the page's grid or its first box, whichever way the page was reached.
TEST_F(EditorTest, EveryPageOpensWithTheKeyboardInItsFirstEntry) {
    Frm2627_Q_NewLatest* w = open(4010);
    ASSERT_NE(w, nullptr);
    pickDeductor(w, QStringLiteral("1"));
    answerLists(w);
    QWindow* window = w->windowHandle();
    ASSERT_NE(window, nullptr);
    // A digit typed into a grid page opens its cell editor on the first
    // entry cell; Escape closes it with nothing stored.
    auto typesIntoGrid = [&](tds::ui::FlexGrid* grid, tds::ui::CellEditor* editor, int col) {
        QTest::qWaitFor([grid] { return QApplication::focusWidget() == grid; }, 1000);
        ASSERT_EQ(QApplication::focusWidget(), grid) << "the grid has no keyboard";
        EXPECT_EQ(grid->Row(), 1);
        EXPECT_EQ(grid->Col(), col);
        QTest::keyClick(window, Qt::Key_7, {}, -1);
        ASSERT_TRUE(editor->isOpen()) << "the key typed nothing";
        EXPECT_EQ(editor->lineEdit()->text(), QStringLiteral("7"));
        QTest::keyClick(window, Qt::Key_Escape);
    };
    // The deductee page's first cell is the challan's: a key there opens
    // the challans of the statement, of which there are none yet: the
    // status line says so, no box stops the typing.
    QStatusBar* line = frmMain::instance()->statusBar();
    auto typesIntoDeducteeGrid = [&] {
        QTest::qWaitFor([&] { return QApplication::focusWidget() == w->flx; }, 1000);
        ASSERT_EQ(QApplication::focusWidget(), w->flx) << "the grid has no keyboard";
        EXPECT_EQ(w->flx->Row(), 1);
        EXPECT_EQ(w->flx->Col(), 0);
        const qsizetype told = DialogScript::messages().size();
        line->clearMessage();
        QTest::keyClick(window, Qt::Key_7, {}, -1);
        EXPECT_EQ(DialogScript::messages().size(), told);
        EXPECT_EQ(line->currentMessage(), QStringLiteral("There are no challans of this statement to choose from."));
    };
    auto boxTakesKeys = [&](QWidget* page) {
        QTest::qWait(5);
        QWidget* f = QApplication::focusWidget();
        ASSERT_NE(f, nullptr) << "no control has the keyboard";
        EXPECT_TRUE(page->isAncestorOf(f)) << f->objectName().toStdString();
        EXPECT_TRUE(qobject_cast<QLineEdit*>(f) || qobject_cast<QComboBox*>(f)) << f->metaObject()->className();
    };
    ASSERT_TRUE(tds::test::pressButton(w, QStringLiteral("Challan")));
    typesIntoGrid(w->Flx1, w->TxtGrd1, w->ChlColSrNo);
    ASSERT_TRUE(tds::test::pressButton(w, QStringLiteral("Deductee")));
    ASSERT_EQ(w->SSTab->currentIndex(), 1);
    typesIntoDeducteeGrid();
    QTest::mouseClick(w->cmd27ANew, Qt::LeftButton);
    ASSERT_EQ(w->SSTab->currentIndex(), 3);
    boxTakesKeys(w->SSTab->widget(3));
    ASSERT_TRUE(tds::test::pressButton(w, QStringLiteral("Deductee")));
    typesIntoDeducteeGrid();
    ASSERT_TRUE(tds::test::pressButton(w, QStringLiteral("Challan")));
    ASSERT_EQ(w->SSTab->currentIndex(), 2);
    typesIntoGrid(w->Flx1, w->TxtGrd1, w->ChlColSrNo);
    ASSERT_TRUE(tds::test::pressButton(w, QStringLiteral("Deductor")));
    ASSERT_EQ(w->SSTab->currentIndex(), 0);
    boxTakesKeys(w->SSTab->widget(0));
}

// The same keys typed at 15 ms from the click on the Deductee button (the
// quarter's challans shown) give the same rows every time: the page opened
// for a quarter starts on its first empty row's first entry column,
// whatever cell the grid stood on in the quarter shown before, and the keys
// typed while the page loads reach it in order. Five runs, for a quarter
// that holds rows and one that does not.
TEST_F(EditorTest, TheSameKeysAfterTheDeducteeButtonGiveTheSameRowsEveryTime) {
    db().execute(QStringLiteral("INSERT INTO DEDUCTEE_MASTER (DECODE, DNAME, PAN, DrCode, DeducteeType) "
                                "VALUES (101, 'Arun Traders', 'AAAPA1234A', 1, '9')"));
    for (int quarter : {1, 2})
        db().execute(QStringLiteral("INSERT INTO CHALLAN_TRANS (SRNO, DRCODE, PREV_YEAR, FMNo, QUARTER, FQUARTER, "
                                    "CHSRNO, SecCode, CollCode, BBC, DtTrans, ChNo, AmtDed, BookEntry) VALUES (?, 1, "
                                    "'2024', '26', 'Y', ?, 1, '194C', '94C', '0510001', '2024-07-07', '00011', 9000, 'N')"),
                     {quarter, quarter});
    for (int r = 1; r <= 2; ++r)
        db().execute(QStringLiteral("INSERT INTO Deductee_Trans (SRNO, DRCODE, PREV_YEAR, FMNo, QUARTER, FQUARTER, "
                                    "CHSRNO, DDRecNo, RowNo, SECCODE, DECODE, AMTPAY) VALUES (?, 1, '2024', '26', 'Y', "
                                    "1, 1, ?, ?, '194C', 101, 20000)"),
                     {r, r, r});
    // The challan list (its first key "1"), the section as chosen with it,
    // the deductee list ("arun"), the reference and the code left, the
    // amount paid.
    const QString keys = QStringLiteral("1\r\rarun\r\r\r50000\r");
    for (int run = 1; run <= 5; ++run) {
        for (const auto& [quarter, other, firstEmpty] : {std::tuple{1, 2, 3}, std::tuple{2, 1, 1}}) {
            SCOPED_TRACE("run " + std::to_string(run) + ", quarter " + std::to_string(quarter));
            Frm2627_Q_NewLatest* w = open(4010);
            ASSERT_NE(w, nullptr);
            auto toQuarter = [&](int q) {
                w->Combo1[3]->setFocus();
                while (w->Combo1[3]->currentIndex() < q - 1) QTest::keyClick(w->Combo1[3], Qt::Key_Down);
                while (w->Combo1[3]->currentIndex() > q - 1) QTest::keyClick(w->Combo1[3], Qt::Key_Up);
            };
            // The other quarter's deductees first, the cursor left far in.
            toQuarter(other);
            pickDeductor(w, QStringLiteral("1"));
            answerLists(w);
            ASSERT_TRUE(tds::test::pressButton(w, QStringLiteral("Challan")));
            ASSERT_TRUE(tds::test::pressButton(w, QStringLiteral("Deductee")));
            ASSERT_EQ(w->SSTab->currentIndex(), 1);
            tds::test::clickCell(*w->flx, 4, tds::nonsalary::ColTds);
            ASSERT_EQ(w->flx->Row(), 4);
            ASSERT_TRUE(tds::test::pressButton(w, QStringLiteral("Deductor")));
            ASSERT_EQ(w->SSTab->currentIndex(), 0);
            toQuarter(quarter);
            answerLists(w);
            ASSERT_TRUE(tds::test::pressButton(w, QStringLiteral("Challan")));
            ASSERT_EQ(w->SSTab->currentIndex(), 2);

            for (int list = 0; list < 2; ++list)
                DialogScript::answerModal([](QDialog& d) { QTest::qWaitFor([&d] { return !d.isVisible(); }, 5000); });
            tds::test::clickThenType(w->CmdNext, keys);
            EXPECT_EQ(DialogScript::pending(), 0);
            ASSERT_EQ(w->SSTab->currentIndex(), 1);
            const tds::ui::FlexGrid& flx = *w->flx;
            using namespace tds::nonsalary;
            for (int r = 1; r < firstEmpty; ++r)
                EXPECT_EQ(flx.TextMatrix(r, ColAmountPaid), QStringLiteral("20000.00")) << "row " << r;
            EXPECT_EQ(flx.TextMatrix(firstEmpty, ColChallanSrNo), QStringLiteral("1"));
            EXPECT_EQ(flx.TextMatrix(firstEmpty, ColSectionCode), QStringLiteral("194C"));
            EXPECT_EQ(flx.TextMatrix(firstEmpty, ColDeducteeName), QStringLiteral("Arun Traders"));
            EXPECT_EQ(flx.TextMatrix(firstEmpty, ColAmountPaid), QStringLiteral("50000.00"));
            EXPECT_EQ(flx.TextMatrix(firstEmpty + 1, ColDeducteeName), QString());
            EXPECT_FALSE(w->TxtGrd->isOpen()) << w->TxtGrd->row() << "," << w->TxtGrd->col() << " " << w->TxtGrd->text().toStdString();
            delete w;
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            if (HasFailure()) return;
        }
    }
}

namespace {

// The kinds of rows, typed as one sequence after the Deductee button: each
// deductee picked from its list by the first letters of the name, the
// challan from its list by "1"; the reference and the code left; Down and
// Home go on to the next row's challan.
//  1 a plain row, each list left by Tab with its entry's whole name typed
//  and the amount by Tab; 2 a payee without PAN (the higher rate); 3 a payment
//  date refused ("Invalid Date", answered) and typed again, and the row
//  under section 197: remark "A" from its list by "a" and Tab, then (past
//  `remarkToCertificate`) the certificate number typed in small letters;
//  4 row 1 copied by F3 and pasted by F4 into the next row; 5 F5 on row 2
//  and a row typed into the new row at once; 6 Shift+Delete of row 3
//  (answered Yes).
QString typedRowKinds(const QString& toAmount, const QString& remarkToCertificate) {
    const QString next = QStringLiteral("{Down}{Home}");
    auto row = [&toAmount](const char* name, const char* amount) {
        return QStringLiteral("1\r\r") + QLatin1String(name) + toAmount + QLatin1String(amount) + u'\r';
    };
    const QString tabbed = QStringLiteral("1{Tab}\rarun traders{Tab}") + toAmount.mid(1) + QStringLiteral("50000{Tab}");
    return tabbed + next + row("nirmal", "10000") + next + row("arun", "20000") +
           QStringLiteral("31042024\r\b\b\b\b\b\b\b\b\b\b07072024\r\r\r\r\r\r\r\r\r\r\ra{Tab}") + remarkToCertificate +
           QStringLiteral("abcde1234f\r") + next +
           QStringLiteral("{Up}{Up}{Up}{F3}{Down}{Down}{Down}{F4}") + next + QStringLiteral("{Up}{Up}{Up}{F5}") +
           row("nirmal", "30000") + QStringLiteral("{Down}{S+Del}");
}

// What those keys mean, row by row: name, amount paid, remark and
// certificate number.
const QStringList kRowsMeant{QStringLiteral("Arun Traders 50000.00  "), QStringLiteral("Nirmal Kumar 30000.00  "),
                             QStringLiteral("Arun Traders 20000.00 A ABCDE1234F"),
                             QStringLiteral("Arun Traders 50000.00  ")};

} // namespace

// A form the typed-rows table runs on: its command, its section, and the
// keys from the name to the amount (the reference and the code left, and
// the purchase value of a collection) and from the remark to the
// certificate number (the resident and establishment answers of a
// collection left).
struct TypedRowsForm {
    int command;
    const char* form;
    const char* section;
    const char* toAmount;
    const char* remarkToCertificate;
    friend void PrintTo(const TypedRowsForm& f, std::ostream* os) { *os << f.form; }
};

class EditorTypedRows : public EditorTest, public ::testing::WithParamInterface<TypedRowsForm> {};

// The rule of the grids: the same keys give the same rows at any speed.
// Every kind of row, typed as one sequence straight after the Deductee
// button at 12 ms a key and slowly, gives the same grid, totals and stored
// rows, and they are the rows meant, for each form.
TEST_P(EditorTypedRows, EveryKindOfRowTypedAtTwelveMsIsTheRowTypedSlowly) {
    db().execute(QStringLiteral("INSERT INTO DEDUCTEE_MASTER (DECODE, DNAME, PAN, DrCode, DeducteeType) VALUES "
                                "(101, 'Arun Traders', 'AAAPA1234A', 1, '9'), (103, 'Nirmal Kumar', 'PANNOTAVBL', 1, '9')"));
    const auto& [command, form, section, toAmount, remarkToCertificate] = GetParam();
    const QStringList keys = tds::test::keysOf(
        typedRowKinds(QString::fromLatin1(toAmount), QString::fromLatin1(remarkToCertificate)));
    db().execute(QStringLiteral("DELETE FROM CHALLAN_TRANS"));
    db().execute(QStringLiteral("INSERT INTO CHALLAN_TRANS (SRNO, DRCODE, PREV_YEAR, FMNo, QUARTER, FQUARTER, "
                                "CHSRNO, SecCode, CollCode, BBC, DtTrans, ChNo, AmtDed, BookEntry) VALUES (1, 1, "
                                "'2024', ?, 'Y', 1, 1, ?, '94C', '0510001', '2024-07-07', '00011', 9000, 'N')"),
                 {QString::fromLatin1(form), QString::fromLatin1(section)});
    tds::test::sameRowsAtEverySpeed([&](int ms, tds::test::TypedRows& got) {
        SCOPED_TRACE(form);
        db().execute(QStringLiteral("DELETE FROM Deductee_Trans"));
        Frm2627_Q_NewLatest* w = open(command);
        ASSERT_NE(w, nullptr);
        pickDeductor(w, QStringLiteral("1"));
        answerLists(w);
        ASSERT_TRUE(tds::test::pressButton(w, QStringLiteral("Challan")));
        // The lists the keys open close by the keys: two for each row
        // typed; the refused date is answered OK.
        tds::test::listsClosedByTheirKeys(6);
        ok();
        tds::test::listsClosedByTheirKeys(3);   // the remark's list, then row 5's
        yes();   // Shift+Delete's question
        tds::test::clickThenTypeKeys(w->CmdNext, keys, ms);
        EXPECT_EQ(DialogScript::pending(), 0);
        const tds::ui::FlexGrid& g = *w->flx;
        got.rows = tds::test::shownRows(g);
        for (QLabel* l : {w->lblDedAmtPaid, w->lbltotTDS, w->lblDedTaxDed, w->lblTotChallan}) got.totals << l->text();
        QStringList meant;
        for (int r = 1; r < g.Rows(); ++r)
            if (!g.TextMatrix(r, tds::nonsalary::ColDeducteeName).isEmpty())
                meant << QStringList{g.TextMatrix(r, tds::nonsalary::ColDeducteeName),
                                     g.TextMatrix(r, tds::nonsalary::ColAmountPaid),
                                     g.TextMatrix(r, tds::nonsalary::ColRemark),
                                     g.TextMatrix(r, tds::nonsalary::ColCertNoIssuedByAO)}
                             .join(u' ');
        EXPECT_EQ(meant, kRowsMeant);
        QTest::mouseClick(w->CmdSaveDed, Qt::LeftButton);
        db().forEachRow(QStringLiteral("SELECT CHSRNO, DDRecNo, DECODE, AMTPAY, NLDed, CertNoIssuedAssngOffc "
                                       "FROM Deductee_Trans ORDER BY SRNO"),
                        {}, [&got](const tds::db::RowView& row) {
                            got.stored << QStringLiteral("%1 %2 %3 %4 %5 %6").arg(row.text(0), row.text(1), row.text(2),
                                                                                 row.text(3), row.text(4), row.text(5));
                        });
        EXPECT_EQ(got.stored.size(), kRowsMeant.size());
        delete w;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    });
}

INSTANTIATE_TEST_SUITE_P(Forms, EditorTypedRows,
                         ::testing::Values(TypedRowsForm{4010, "26", "194C", "\r\r\r", ""},
                                           TypedRowsForm{4012, "27", "195", "\r\r\r", ""},
                                           TypedRowsForm{4013, "27E", "206C", "\r\r\r\r", "\r\r"}),
                         [](const ::testing::TestParamInfo<TypedRowsForm>& i) {
                             return std::string("Form") + (i.param.form[2] == 'E' ? "27EQ" : std::string(i.param.form) + "Q");
                         });

// F5 (Change Year) pressed on the deductor page of an editor in the main
// window asks about the page's unsaved entries before the editor closes:
// Cancel keeps the editor, its page and what was typed. The status line
// offers F5 for the year only where F5 does that: not inside a grid, where
// it inserts a row.
TEST_F(EditorTest, F5OnTheDeductorPageAsksFirstAndTheStatusLineFollowsWhatF5Does) {
    frmMain* main = frmMain::instance();
    main->show();
    QApplication::setActiveWindow(main);
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    tds::shell::Dispatcher::execute(4010);
    Frm2627_Q_NewLatest* w = Frm2627_Q_NewLatest::instance();
    ASSERT_NE(w, nullptr);
    pickDeductor(w, QStringLiteral("1"));
    answerLists(w);
    const QString year = QStringLiteral("Press F5 to Change Year");
    tds::test::clickOnWindow(w->Text1[10]);
    ASSERT_EQ(QApplication::focusWidget(), w->Text1[10]);
    EXPECT_TRUE(main->statusLabel()->text().contains(year));
    tds::test::typeOnWindow(w->Text1[10], QStringLiteral("Ravi"));
    const QString typed = w->Text1[10]->text();
    ASSERT_TRUE(typed.contains(QStringLiteral("avi"))) << typed.toStdString();
    QWindow* window = main->windowHandle();
    tds::test::answerShownBox([window] { QTest::keyClick(window, Qt::Key_F5); }, QStringLiteral("Cancel"));
    ASSERT_EQ(Frm2627_Q_NewLatest::instance(), w);
    EXPECT_EQ(w->SSTab->currentIndex(), 0);
    EXPECT_EQ(w->Text1[10]->text(), typed);

    QApplication::setActiveWindow(main);
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    ASSERT_TRUE(tds::test::pressButton(w, QStringLiteral("Challan")));
    ASSERT_EQ(w->SSTab->currentIndex(), 2);
    tds::test::clickCell(*w->Flx1, 1, w->ChlColSrNo);
    ASSERT_EQ(QApplication::focusWidget(), w->Flx1);
    EXPECT_FALSE(main->statusLabel()->text().contains(year)) << main->statusLabel()->text().toStdString();
    tds::test::clickOnWindow(w->cmdDeductorDet);
    ASSERT_EQ(w->SSTab->currentIndex(), 0);
    EXPECT_TRUE(main->statusLabel()->text().contains(year)) << main->statusLabel()->text().toStdString();
    frmMain::destroyInstance();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The keys typed on after a deductor is picked from its list reach the
// page's next box that takes text, whole (the TAN the pick shows takes
// none, and the Yes/No answer of the change of address is passed over, as
// it would drop a typed name), at a typist's speed straight after the
// pick's Return as slowly.
TEST_F(EditorTest, KeysTypedAfterTheDeductorsPickReachThePagesNextTextBoxWhole) {
    for (int ms : {tds::test::kSlowTypistMs, 12}) {
        SCOPED_TRACE(std::to_string(ms) + " ms a key");
        TearDown();
        SetUp();
        RegisterNonSalaryCommands();   // the real lists in place of the fixture's
        Frm2627_Q_NewLatest* w = open(4010);
        ASSERT_NE(w, nullptr);
        ASSERT_EQ(w->Combo1[0]->currentIndex(), -1);
        w->Text1[17]->clear();
        tds::test::listsClosedByTheirKeys(1);
        tds::test::clickThenTypeKeys(w->Text1[0], tds::test::keysOf(QStringLiteral("acme\rMG Road")), ms);
        EXPECT_EQ(DialogScript::pending(), 0);
        EXPECT_EQ(w->Text1[0]->text(), QStringLiteral("ACME TRADERS"));
        EXPECT_EQ(w->Text1[15]->text(), value(QStringLiteral("SELECT TAN FROM DEDUCTOR_MASTER WHERE DRCODE = 1")));
        EXPECT_EQ(QApplication::focusWidget(), w->Text1[17]);
        EXPECT_EQ(w->Text1[17]->text().toUpper(), QStringLiteral("MG ROAD"));
        EXPECT_EQ(w->Combo1[0]->currentIndex(), -1) << "the change of address is answered by the user";
    }
}

namespace {

// Every key press the box is handed, by its key, each taking the program
// 30 ms: a machine so busy that the typist's next key is due before the
// one before is handled.
class SlowKeys : public QObject {
public:
    QList<int> pressed;

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::KeyPress) {
            pressed << static_cast<QKeyEvent*>(e)->key();
            QThread::msleep(30);
        }
        return false;
    }
};

} // namespace

// The typist of the typed-rows tables sends each key whole, as an X server
// hands the keys on: Ctrl+F1, Up, Shift+Tab and "x" typed at 12 ms a key
// into a program that is late at every key reach it as Ctrl, F1, Up,
// Shift, Shift+Tab, x, never a key between a modifier and its key.
TEST(TypedKeys, AKeyReachesTheWindowWholeThoughTheNextIsDueMeanwhile) {
    QWidget window;
    auto* button = new QPushButton(QStringLiteral("Go"), &window);
    auto* box = new QLineEdit(&window);
    box->move(0, 40);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    box->setFocus();
    button->setFocusPolicy(Qt::NoFocus);
    SlowKeys slow;
    box->installEventFilter(&slow);
    tds::test::clickThenTypeKeys(button, tds::test::keysOf(QStringLiteral("{C+F1}{Up}{S+Tab}x")), 12);
    EXPECT_EQ(slow.pressed, (QList<int>{Qt::Key_Control, Qt::Key_F1, Qt::Key_Up, Qt::Key_Shift, Qt::Key_Backtab,
                                        Qt::Key_X}));
}
