// The challan page: typing through the cell editor, the stored challans,
// the totals, the duplicate-serial check, deletes and failed saves.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <tuple>

#include "editor_fixture.h"
#include "support/full_disk.h"
#include "support/typing.h"
#include "support/window_keys.h"
#include "returns/etds/challan.h"
#include "returns/nonsalary/ChallanGridEditor.h"
#include "masters/PickListWindow.h"
#include "masters/frmLister.h"
#include "shell/frmMain.h"

using namespace nonsalary_test;

namespace {

class ChallanTest : public EditorTest {
protected:
    int challans() { return count(QStringLiteral("SELECT COUNT(*) FROM CHALLAN_TRANS")); }
    // The challan page of a 26Q with row 1's serial and section filled.
    Frm2627_Q_NewLatest* openWithAChallanRow() {
        Frm2627_Q_NewLatest* w = openChallans();
        if (!w) return nullptr;
        w->Flx1->setTextMatrix(1, w->ChlColSrNo, QStringLiteral("1"));
        w->Flx1->setTextMatrix(1, w->ChlColSection, QStringLiteral("194C"));
        return w;
    }
};

} // namespace

// A challan typed through the grid is stored with every column mapped, and
// comes back after the window was closed and opened again; saving again
// updates the stored rows instead of adding new ones.
TEST_F(ChallanTest, TypedChallansAreStoredAndLoadedAgain) {
    Frm2627_Q_NewLatest* w = openChallans();
    ASSERT_NE(w, nullptr);
    typeChallan(w, 1, QStringLiteral("1"), QStringLiteral("14"), QStringLiteral("1500"));
    EXPECT_EQ(sectionForms, QStringList{QStringLiteral("26")});
    EXPECT_EQ(w->Flx1->TextMatrix(1, w->ChlColSection), QStringLiteral("194C"));
    EXPECT_EQ(w->Flx1->TextMatrix(1, w->ChlColSectionCode), QStringLiteral("94C"));
    EXPECT_EQ(w->Flx1->TextMatrix(1, w->ChlColBookEntry), QStringLiteral("N"));   // not a government deductor
    EXPECT_EQ(w->Flx1->TextMatrix(1, w->ChlColTax), QStringLiteral("1500.00"));
    EXPECT_EQ(w->Flx1->Col(), w->ChlColSurcharge);                             // Enter moved on
    typeCell(w, 1, w->ChlColSurcharge, QStringLiteral("12"));
    typeCell(w, 1, w->ChlColBSRCode, QStringLiteral("0510abc"));
    typeCell(w, 1, w->ChlColChallanDate, QStringLiteral("15042023"));
    typeCell(w, 1, w->ChlColChallanNo, QStringLiteral("00123"));
    typeCell(w, 1, w->ChlColRemarks, QStringLiteral("april tds"));
    w->Flx1->setTextMatrix(1, w->ChlColMinorHead, QStringLiteral("TDS/TCS Regular Assessment"));
    EXPECT_EQ(w->Flx1->TextMatrix(1, w->ChlColMinorHeadCode), QStringLiteral("400"));
    typeChallan(w, 2, QStringLiteral("02"), QStringLiteral("8"), QStringLiteral("99"));
    EXPECT_EQ(w->Flx1->TextMatrix(1, w->ChlColTotal), QStringLiteral("1512.00"));

    tds::test::mousePress(w->CmdSaveChl);
    ASSERT_EQ(challans(), 2);
    EXPECT_EQ(w->Flx1->TextMatrix(1, w->ChlColRowId), QStringLiteral("1"));
    EXPECT_EQ(w->Flx1->TextMatrix(2, w->ChlColRowId), QStringLiteral("2"));
    const auto rs = db().query(QStringLiteral("SELECT * FROM CHALLAN_TRANS WHERE SRNO = 1"));
    EXPECT_EQ(rs.text(QStringLiteral("CHSRNO")), QStringLiteral("1"));
    EXPECT_EQ(rs.text(QStringLiteral("SecCode")), QStringLiteral("194C"));
    EXPECT_EQ(rs.text(QStringLiteral("CollCode")), QStringLiteral("94C"));
    EXPECT_EQ(rs.field(QStringLiteral("AmtDed")).toDecimal(), tds::Decimal(1500));
    EXPECT_EQ(rs.field(QStringLiteral("SurChg")).toDecimal(), tds::Decimal(12));
    EXPECT_EQ(rs.field(QStringLiteral("TotDeposit")).toDecimal(), tds::Decimal(1512));
    EXPECT_EQ(rs.text(QStringLiteral("BBC")), QStringLiteral("0510ABC"));
    EXPECT_EQ(rs.text(QStringLiteral("DtTrans")), QStringLiteral("2023-04-15"));
    EXPECT_EQ(rs.text(QStringLiteral("ChNo")), QStringLiteral("00123"));
    EXPECT_EQ(rs.text(QStringLiteral("Remarks")), QStringLiteral("April Tds"));
    EXPECT_EQ(rs.text(QStringLiteral("MinorHeadofChln")), QStringLiteral("400"));
    EXPECT_EQ(rs.text(QStringLiteral("BookEntry")), QStringLiteral("N"));
    EXPECT_EQ(rs.text(QStringLiteral("FMNo")) + rs.text(QStringLiteral("QUARTER")) + rs.text(QStringLiteral("FQUARTER")) +
                  rs.text(QStringLiteral("PREV_YEAR")) + rs.text(QStringLiteral("DRCODE")),
              QStringLiteral("26Y120241"));
    EXPECT_EQ(value(QStringLiteral("SELECT CHSRNO FROM CHALLAN_TRANS WHERE SRNO = 2")), QStringLiteral("2"));
    EXPECT_TRUE(db().scalar(QStringLiteral("SELECT TDSINCOMETAX FROM CHALLAN_TRANS WHERE SRNO = 2")).toDecimal().isZero());

    typeCell(w, 2, w->ChlColTax, QStringLiteral("100"));
    tds::test::mousePress(w->CmdSaveChl);
    EXPECT_EQ(challans(), 2);
    EXPECT_EQ(value(QStringLiteral("SELECT TotDeposit FROM CHALLAN_TRANS WHERE SRNO = 2")), QStringLiteral("100"));

    closeEditor(w);
    w = openChallans();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Flx1->TextMatrix(1, w->ChlColSrNo), QStringLiteral("1"));
    EXPECT_EQ(w->Flx1->TextMatrix(1, w->ChlColTax), QStringLiteral("1500.00"));
    EXPECT_EQ(w->Flx1->TextMatrix(1, w->ChlColSurcharge), QStringLiteral("12.00"));
    EXPECT_EQ(w->Flx1->TextMatrix(1, w->ChlColChallanDate), QStringLiteral("15/04/2023"));
    EXPECT_EQ(w->Flx1->TextMatrix(1, w->ChlColMinorHead), QStringLiteral("TDS/TCS Regular Assessment"));
    EXPECT_EQ(w->Flx1->TextMatrix(1, w->ChlColDedTotal), QString());   // zero shows empty
    EXPECT_EQ(w->Flx1->TextMatrix(2, w->ChlColSrNo), QStringLiteral("2"));
    EXPECT_EQ(w->Flx1->TextMatrix(2, w->ChlColRowId), QStringLiteral("2"));
    EXPECT_EQ(w->lblChAmtDed->text(), QStringLiteral("Total Amount Deducted as per Challan Details : 1612.00"));
}

// Totals: each challan's total is the one its record carries, the tax,
// surcharge, cess, interest and others in whole rupees (the paise of a
// stored figure dropped, as the file drops them) and the fee to the paisa;
// rows without a section are passed over and the rows below count.
TEST_F(ChallanTest, TotalsAreTheChallanRecordsAndSkipBlankRows) {
    Frm2627_Q_NewLatest* w = openChallans(4013);
    ASSERT_NE(w, nullptr);
    struct Row { const char* section; const char* tax; const char* surcharge; const char* cess; const char* fee;
                 const char* total; };
    const Row rows[] = {
        {"206C", "1000", "100.25", "0.25", "", "1100.00"},      // 1000 + 100 + 0
        {"206C", "1001", "100.75", "0.75", "", "1101.00"},      // 1001 + 100 + 0
        {"", "500", "", "", "", ""},                            // no challan: not counted
        {"206C", "10.51", "", "", "200.40", "210.40"},          // 10 + fee 200.40
    };
    for (int i = 0; i < 4; ++i) {
        w->Flx1->setTextMatrix(i + 1, w->ChlColSection, QString::fromLatin1(rows[i].section));
        w->Flx1->setTextMatrix(i + 1, w->ChlColTax, QString::fromLatin1(rows[i].tax));
        w->Flx1->setTextMatrix(i + 1, w->ChlColSurcharge, QString::fromLatin1(rows[i].surcharge));
        w->Flx1->setTextMatrix(i + 1, w->ChlColCess, QString::fromLatin1(rows[i].cess));
        w->Flx1->setTextMatrix(i + 1, w->ChlColFee, QString::fromLatin1(rows[i].fee));
    }
    w->Flx1->setTextMatrix(4, w->ChlColDedIncomeTax, QStringLiteral("10"));
    w->Flx1->setTextMatrix(4, w->ChlColDedCess, QStringLiteral("0.40"));
    w->SetTotals_Challan();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(w->Flx1->TextMatrix(i + 1, w->ChlColTotal), QString::fromLatin1(rows[i].total)) << "row " << i + 1;
    EXPECT_EQ(w->lblChAmtDed->text(), QStringLiteral("Total Amount Collected as per Challan Details : 2411.40"));
    EXPECT_EQ(w->lblChTotTaxDed->text(), QStringLiteral("Total Tax Collected as per Buyer Details : 10.40"));
}

// Two rows with the same serial (compared as numbers) are refused before
// anything is saved, with the cursor on the repeat; empty and 0 never clash.
TEST_F(ChallanTest, DuplicateSerialsAreRefusedBeforeSaving) {
    Frm2627_Q_NewLatest* w = openChallans();
    ASSERT_NE(w, nullptr);
    const char* serials[] = {"", "7", "8", "8", "07", "0", ""};
    for (int i = 0; i < 7; ++i) {
        w->Flx1->setTextMatrix(i + 1, w->ChlColSrNo, QString::fromLatin1(serials[i]));
        w->Flx1->setTextMatrix(i + 1, w->ChlColSection, QStringLiteral("194C"));
    }
    ok();
    tds::test::mousePress(w->CmdSaveChl);
    EXPECT_EQ(lastMessage(), QStringLiteral("Duplicate Serial Number Found.\nPlease enter another Serial Number."));
    EXPECT_EQ(w->Flx1->Row(), 5);
    EXPECT_EQ(w->Flx1->Col(), w->ChlColSrNo);
    EXPECT_EQ(challans(), 0);
    ok();
    tds::test::mousePress(w->CmdNext);
    EXPECT_EQ(w->SSTab->currentIndex(), 2);

    w->Flx1->setTextMatrix(5, w->ChlColSrNo, QStringLiteral("9"));
    w->Flx1->setTextMatrix(4, w->ChlColSrNo, QStringLiteral("0"));
    EXPECT_TRUE(w->CheckDupChSrNo());
}

// A save that fails half way stores nothing; the rows it had numbered are
// new again, so the next save stores them all.
TEST_F(ChallanTest, FailedSaveLeavesTheTableAsItWas) {
    Frm2627_Q_NewLatest* w = openChallans();
    ASSERT_NE(w, nullptr);
    typeChallan(w, 1, QStringLiteral("1"), QStringLiteral("14"), QStringLiteral("100"));
    tds::test::mousePress(w->CmdSaveChl);
    ASSERT_EQ(challans(), 1);

    typeCell(w, 1, w->ChlColTax, QStringLiteral("250"));
    for (int r = 2; r <= 4; ++r)
        typeChallan(w, r, QString::number(r), QStringLiteral("14"), QStringLiteral("10"));
    db().execute(QStringLiteral("CREATE TRIGGER third_fails BEFORE INSERT ON CHALLAN_TRANS WHEN NEW.CHSRNO = 4 "
                                "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    ok();
    EXPECT_FALSE(w->SaveChallanDetails());
    EXPECT_TRUE(lastMessage().contains(QStringLiteral("disk full")));
    EXPECT_EQ(challans(), 1);
    EXPECT_EQ(value(QStringLiteral("SELECT AmtDed FROM CHALLAN_TRANS")), QStringLiteral("100"));
    for (int r = 2; r <= 4; ++r) EXPECT_EQ(w->Flx1->TextMatrix(r, w->ChlColRowId), QString()) << "row " << r;
    EXPECT_EQ(w->Flx1->TextMatrix(1, w->ChlColRowId), QStringLiteral("1"));

    db().execute(QStringLiteral("DROP TRIGGER third_fails"));
    EXPECT_TRUE(w->SaveChallanDetails());
    EXPECT_EQ(challans(), 4);
    EXPECT_EQ(value(QStringLiteral("SELECT group_concat(SRNO || ':' || CHSRNO) FROM (SELECT * FROM CHALLAN_TRANS ORDER "
                                   "BY SRNO)")),
              QStringLiteral("1:1,2:2,3:3,4:4"));
    EXPECT_EQ(value(QStringLiteral("SELECT AmtDed FROM CHALLAN_TRANS WHERE SRNO = 1")), QStringLiteral("250"));

    // A stored challan that has gone meanwhile is an error, not a silent
    // success.
    db().execute(QStringLiteral("DELETE FROM CHALLAN_TRANS WHERE SRNO = 3"));
    ok();
    EXPECT_FALSE(w->SaveChallanDetails());
    EXPECT_EQ(challans(), 3);
}

// A disk that fills up under the challan save: the editor says that the
// disk holding the Data folder is full and nothing was saved, as the
// correction windows do, not a statement's error with a call to the vendor.
TEST_F(ChallanTest, AFullDiskUnderTheSaveSaysSoAndSavesNothing) {
    Frm2627_Q_NewLatest* w = openChallans();
    ASSERT_NE(w, nullptr);
    typeChallan(w, 1, QStringLiteral("1"), QStringLiteral("14"), QStringLiteral("100"));
    const QString data = tds::settings::mainDatabasePath(), key = tds::settings::databasePassword();
    {
        tds::test::FullDisk disk("-journal", 0);
        db().close();
        db().open(data, key);
        ok();
        QTest::mouseClick(w->CmdSaveChl, Qt::LeftButton);
        EXPECT_GT(disk.refused, 0);
        db().close();
    }
    db().open(data, key);
    const QString shown = lastMessage();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("The disk that holds the Data folder %1 is full: nothing was saved.")
                                     .arg(QDir::toNativeSeparators(QFileInfo(data).absolutePath()))))
        << shown.toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("vendor")));
    EXPECT_EQ(challans(), 0);
}

// Shift+Delete removes a challan at once, but never one that deductee
// entries point to.
TEST_F(ChallanTest, LinkedChallansAreNotDeleted) {
    Frm2627_Q_NewLatest* w = openChallans();
    ASSERT_NE(w, nullptr);
    typeChallan(w, 1, QStringLiteral("1"), QStringLiteral("14"), QStringLiteral("100"));
    typeChallan(w, 2, QStringLiteral("2"), QStringLiteral("14"), QStringLiteral("200"));
    tds::test::mousePress(w->CmdSaveChl);
    ASSERT_EQ(challans(), 2);
    db().execute(QStringLiteral("INSERT INTO Deductee_Trans (SRNO, DRCODE, PREV_YEAR, FMNo, QUARTER, FQUARTER, CHSRNO) "
                                "VALUES (1, 1, '2024', '26', 'Y', 1, 1)"));

    const int rows = w->Flx1->Rows();
    w->Flx1->setFocus();
    w->Flx1->select(1, w->ChlColTax);
    yes();
    ok();
    QTest::keyClick(w->Flx1, Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_TRUE(lastMessage().startsWith(QStringLiteral("This challan cannot be deleted: deductee entries")));
    EXPECT_EQ(challans(), 2);
    EXPECT_EQ(w->Flx1->TextMatrix(1, w->ChlColSrNo), QStringLiteral("1"));

    w->Flx1->select(2, w->ChlColTax);
    yes();
    QTest::keyClick(w->Flx1, Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_EQ(challans(), 1);
    EXPECT_EQ(w->Flx1->Rows(), rows - 1);
    EXPECT_EQ(w->Flx1->TextMatrix(2, w->ChlColSrNo), QString());
    EXPECT_EQ(w->lblChAmtDed->text(), QStringLiteral("Total Amount Deducted as per Challan Details : 100.00"));

    // The menu's Delete Rows refuses the linked one the same way.
    w->Flx1->select(1, 0);
    yes();
    ok();
    w->mnuDelRows->trigger();
    EXPECT_EQ(challans(), 1);
    EXPECT_EQ(w->Flx1->TextMatrix(1, w->ChlColSrNo), QStringLiteral("1"));
}

// A challan's tax, surcharge, cess, interest and others are whole rupees,
// as its record carries them: a figure with paise, typed or pasted, is told
// and not taken; the fee keeps its paise; the total is the record's figure.
TEST_F(ChallanTest, PaiseInAChallansRupeeFiguresAreToldAndNotTaken) {
    Frm2627_Q_NewLatest* w = openChallans();
    ASSERT_NE(w, nullptr);
    typeChallan(w, 1, QStringLiteral("1"), QStringLiteral("14"), QStringLiteral("56851"));
    for (int col : {w->ChlColTax, w->ChlColSurcharge, w->ChlColCess, w->ChlColInterest, w->ChlColOthers}) {
        SCOPED_TRACE(col);
        const QString was = w->Flx1->TextMatrix(1, col);
        ok();
        typeCell(w, 1, col, QStringLiteral("56851.08"));
        EXPECT_EQ(lastMessage(), tds::etds::challanRupeesRefusal(QStringLiteral("56851.08")));
        ASSERT_TRUE(w->TxtGrd1->isOpen());
        QTest::keyClick(w->TxtGrd1->lineEdit(), Qt::Key_Escape);
        EXPECT_EQ(w->Flx1->TextMatrix(1, col), was);
        // Pasted (Ctrl+V) the same.
        w->GridCellClipboard = QStringLiteral("0.50");
        w->Flx1->select(1, col);
        ok();
        QTest::keyClick(w->Flx1, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(lastMessage(), tds::etds::challanRupeesRefusal(QStringLiteral("0.50")));
        EXPECT_EQ(w->Flx1->TextMatrix(1, col), was);
    }
    typeCell(w, 1, w->ChlColInterest, QStringLiteral("12.00"));   // no paise: taken
    typeCell(w, 1, w->ChlColFee, QStringLiteral("200.40"));
    EXPECT_EQ(w->Flx1->TextMatrix(1, w->ChlColInterest), QStringLiteral("12.00"));
    EXPECT_EQ(w->Flx1->TextMatrix(1, w->ChlColFee), QStringLiteral("200.40"));
    EXPECT_EQ(w->Flx1->TextMatrix(1, w->ChlColTotal), QStringLiteral("57063.40"));   // 56851 + 12 + 200.40
    EXPECT_EQ(w->lblChAmtDed->text(), QStringLiteral("Total Amount Deducted as per Challan Details : 57063.40"));
}

// The cell editor's checks: amounts are never negative and have at most
// two decimals, typed or pasted; dates must be whole dd/mm/yyyy days; a
// double-click opens an amount with its value, which Enter keeps.
TEST_F(ChallanTest, CellEditorRefusesBadAmountsAndDates) {
    Frm2627_Q_NewLatest* w = openChallans();
    ASSERT_NE(w, nullptr);
    typeChallan(w, 1, QStringLiteral("1"), QStringLiteral("14"), QStringLiteral("12"));
    typeCell(w, 1, w->ChlColFee, QStringLiteral("12.345"));
    EXPECT_EQ(w->Flx1->TextMatrix(1, w->ChlColFee), QStringLiteral("12.34"));
    typeCell(w, 1, w->ChlColCess, QStringLiteral("-x"));   // "-" opens the editor but is refused, as is "x"
    EXPECT_EQ(w->Flx1->TextMatrix(1, w->ChlColCess), QString());
    typeCell(w, 1, w->ChlColFee, QStringLiteral("7-x.25.1"));
    EXPECT_EQ(w->Flx1->TextMatrix(1, w->ChlColFee), QStringLiteral("7.25"));

    w->GridCellClipboard = QStringLiteral("-5");
    w->Flx1->select(1, w->ChlColSurcharge);
    ok();
    QTest::keyClick(w->Flx1, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(lastMessage(), QStringLiteral("Enter a valid amount: a number not below zero, with at most two decimals."));
    EXPECT_EQ(w->Flx1->TextMatrix(1, w->ChlColSurcharge), QString());

    // A typed serial is refused below a row without one, and told.
    ok();
    typeCell(w, 3, w->ChlColSrNo, QStringLiteral("3"));
    EXPECT_EQ(lastMessage(), tds::nonsalary::SerialFirstMessage(true));
    EXPECT_FALSE(w->TxtGrd1->isOpen());
    EXPECT_EQ(w->Flx1->TextMatrix(3, w->ChlColSrNo), QString());

    ok();
    typeCell(w, 1, w->ChlColChallanDate, QStringLiteral("1504202"));
    EXPECT_EQ(lastMessage(), QStringLiteral("Enter Date in dd/mm/yyyy format"));
    EXPECT_TRUE(w->TxtGrd1->isOpen());
    QTest::keyClick(w->TxtGrd1->lineEdit(), Qt::Key_Escape);
    EXPECT_FALSE(w->TxtGrd1->isOpen());
    EXPECT_EQ(w->Flx1->TextMatrix(1, w->ChlColChallanDate), QString());
    ok();
    typeCell(w, 1, w->ChlColChallanDate, QStringLiteral("31022023"));
    EXPECT_EQ(lastMessage(), QStringLiteral("Invalid Date"));
    QTest::keyClick(w->TxtGrd1->lineEdit(), Qt::Key_Escape);

    w->Flx1->setFocus();
    w->Flx1->select(1, w->ChlColTax);   // the first click of the two
    const QRect cell = w->Flx1->cellRect(1, w->ChlColTax);
    QTest::mouseDClick(w->Flx1->viewport(), Qt::LeftButton, {}, w->Flx1->viewport()->mapFrom(w->Flx1, cell.center()));
    ASSERT_TRUE(w->TxtGrd1->isOpen());
    EXPECT_EQ(w->TxtGrd1->text(), QStringLiteral("12.00"));
    QTest::keyClick(w->TxtGrd1->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(w->Flx1->TextMatrix(1, w->ChlColTax), QStringLiteral("12.00"));
}

// F3 / F4 copy a row, F5 inserts one; the tip follows the current column.
TEST_F(ChallanTest, RowKeysAndTips) {
    Frm2627_Q_NewLatest* w = openChallans();
    ASSERT_NE(w, nullptr);
    typeChallan(w, 1, QStringLiteral("5"), QStringLiteral("14"), QStringLiteral("100"));
    w->Flx1->setFocus();
    w->Flx1->select(1, w->ChlColDedIncomeTax);
    EXPECT_TRUE(w->picTip->isVisible());
    EXPECT_EQ(w->lblTip->text(), QStringLiteral("Total TDS Incometax as per Deductee Entries against the Serial Number 5"));
    QTest::keyClick(w->Flx1, Qt::Key_F3);
    w->Flx1->select(2, w->ChlColSrNo);
    QTest::keyClick(w->Flx1, Qt::Key_F4);
    EXPECT_EQ(w->Flx1->TextMatrix(2, w->ChlColSrNo), QString());
    EXPECT_EQ(w->Flx1->TextMatrix(2, w->ChlColSection), QStringLiteral("194C"));
    EXPECT_EQ(w->Flx1->TextMatrix(2, w->ChlColTax), QStringLiteral("100.00"));
    QTest::keyClick(w->Flx1, Qt::Key_F5);
    EXPECT_EQ(w->Flx1->TextMatrix(2, w->ChlColSection), QString());
    EXPECT_EQ(w->Flx1->TextMatrix(3, w->ChlColSection), QStringLiteral("194C"));

    // The rows typed are left unsaved.
    DialogScript::answerMessage(MsgResult::No);
    tds::test::mousePress(w->cmdDeductorDet);
    EXPECT_FALSE(w->picTip->isVisible());
}

// Choosing from a list cell by typing: the key that opens the section list
// is its first character, the typed value chooses the entry it begins, a
// value that begins none is refused with a message (never the first row in
// its place); the minor head's own list takes its name or its code.
TEST_F(ChallanTest, ListCellsTakeTheValueTypedFromItsFirstKey) {
    tds::nonsalary::editorServices().showSection = [](int left, int top, const QString& unused, const QString& form) {
        return tds::masters::frmLister::ShowSection(left, top, unused, form);
    };
    Frm2627_Q_NewLatest* w = openChallans();
    ASSERT_NE(w, nullptr);
    typeCell(w, 1, w->ChlColSrNo, QStringLiteral("1"));
    auto typeInList = [](const QString& rest, const QString& firstShown) {
        DialogScript::answerModal([rest, firstShown](QDialog& d) {
            auto* list = dynamic_cast<tds::masters::PickListWindow*>(&d);
            ASSERT_NE(list, nullptr) << d.windowTitle().toStdString();
            EXPECT_TRUE(list->findBox()->text().startsWith(firstShown)) << list->findBox()->text().toStdString();
            QTest::keyClicks(list->findBox(), rest);
            QTest::keyClick(list->findBox(), Qt::Key_Return);
            if (list->isVisible()) QTest::keyClick(list->findBox(), Qt::Key_Escape);
        });
    };
    auto typeSection = [w](const QString& first) {
        w->Flx1->setFocus();
        w->Flx1->select(1, w->ChlColSection);
        QTest::keyClicks(w->Flx1, first);
    };
    typeInList(QStringLiteral("94J"), QStringLiteral("1"));
    typeSection(QStringLiteral("1"));
    EXPECT_EQ(w->Flx1->TextMatrix(1, w->ChlColSection), QStringLiteral("194J"));
    EXPECT_EQ(w->Flx1->TextMatrix(1, w->ChlColSectionCode), QStringLiteral("94J"));
    // A value that begins no entry: told, the list stays, nothing is taken.
    typeInList(QStringLiteral("99"), QStringLiteral("9"));
    ok();
    typeSection(QStringLiteral("9"));
    EXPECT_EQ(DialogScript::messages().size(), 1);
    EXPECT_TRUE(lastMessage().contains(QStringLiteral("\"999\""))) << lastMessage().toStdString();
    EXPECT_EQ(w->Flx1->TextMatrix(1, w->ChlColSection), QStringLiteral("194J"));

    // The minor head's list by its code, and by its name.
    QApplication::setActiveWindow(w);
    struct Case { const char* typed; const char* head; const char* code; };
    const Case heads[] = {{"200", "TDS/TCS Payable by Taxpayer", "200"},
                          {"4", "TDS/TCS Regular Assessment", "400"},
                          {"tds/tcs p", "TDS/TCS Payable by Taxpayer", "200"},
                          {"9", "TDS/TCS Payable by Taxpayer", "200"}};   // refused: the cell keeps its head
    for (const Case& c : heads) {
        SCOPED_TRACE(c.typed);
        w->Flx1->setFocus();
        w->Flx1->select(1, w->ChlColMinorHead);
        // Each key goes where the focus is: the list while it is open, the
        // grid once the list has chosen.
        for (QChar ch : QString::fromLatin1(c.typed)) QTest::keyClicks(QApplication::focusWidget(), QString(ch));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(w->Flx1->TextMatrix(1, w->ChlColMinorHead), QString::fromLatin1(c.head));
        EXPECT_EQ(w->Flx1->TextMatrix(1, w->ChlColMinorHeadCode), QString::fromLatin1(c.code));
    }
    DialogScript::answerMessage(MsgResult::No);   // the row typed is left unsaved
    closeEditor(w);
}

// The amounts the grids' checks take: digits with an optional point and at
// most two decimals, 15 characters at most, blank allowed.
TEST(ChallanAmountText, DigitsWithAtMostTwoDecimals) {
    const std::pair<const char*, bool> cases[] = {
        {"", true},           {"   ", true},          {"0", true},          {"12", true},
        {"12.", true},        {"12.5", true},         {"12.50", true},      {".5", true},
        {".50", true},        {" 12.50 ", true},      {"123456789012345", true},
        {"1234567890123.4", true},                    {"1234567890123456", false},
        {"123456789012.345", false},                  {".", false},         {"12.505", false},
        {".505", false},      {"-12", false},         {"+12", false},       {"1,200", false},
        {"12a", false},       {"1.2.3", false},       {"1e5", false},       {"١٢", false},
        {"12 .5", false},     {"12.5\n", true},       {"12\n.5", false},
    };
    for (const auto& [text, ok] : cases)
        EXPECT_EQ(tds::nonsalary::IsValidAmountText(QString::fromUtf8(text)), ok) << text;
}

// The tip under a clicked challan cell names the tax as the form does: TCS
// and buyers in Form 27EQ, TDS and deductees in 26Q; the minor heads name
// both taxes in either.
TEST_F(ChallanTest, TipsNameTheTaxOfTheForm) {
    DIZO_Main::TCSEnabled = true;
    struct Tip {
        short Frm2627_Q_NewLatest::*col;
        const char* deduction;
        const char* collection;
    } tips[] = {
        {&Frm2627_Q_NewLatest::ChlColTax, "Amount of TDS -Incometax as shown in Challan",
         "Amount of TCS -Incometax as shown in Challan"},
        {&Frm2627_Q_NewLatest::ChlColDedIncomeTax, "Total TDS Incometax as per Deductee Entries against the Serial Number ",
         "Total TCS Incometax as per Buyer Entries against the Serial Number "},
        {&Frm2627_Q_NewLatest::ChlColTaxAppl, "Tax Applicable - Type of Tax Applicable.\n\nCompany Deductees\nNon Company Deductees",
         "Tax Applicable - Type of Tax Applicable.\n\nCompany Buyers\nNon Company Buyers"},
        {&Frm2627_Q_NewLatest::ChlColMinorHead,
         "Minor Head of Challan \n\n200 - TDS/TCS payable by taxpayer \n400 - TDS/TCS regular assessment",
         "Minor Head of Challan \n\n200 - TDS/TCS payable by taxpayer \n400 - TDS/TCS regular assessment"},
    };
    for (const auto& [command, collects] : {std::pair{4010, false}, std::pair{4013, true}}) {
        SCOPED_TRACE(command);
        Frm2627_Q_NewLatest* w = openChallans(command);
        ASSERT_NE(w, nullptr);
        for (const Tip& t : tips) {
            const int col = w->*t.col;
            SCOPED_TRACE(col);
            tds::test::clickCell(*w->Flx1, 1, col);
            ASSERT_EQ(w->Flx1->Col(), col);
            EXPECT_EQ(w->lblTip->text(), QString::fromLatin1(collects ? t.collection : t.deduction));
        }
        closeEditor(w);
    }
    DIZO_Main::TCSEnabled = false;
}

// Enter alone walks every entry column of a challan row, the computed ones
// (section code, totals, minor head code) passed over; the 24G receipt and
// DDO numbers are entries of a deposit by book entry only.
TEST_F(ChallanTest, EnterAloneWalksEveryEntryColumnOfTheRow) {
    for (int command : {4010, 4012, 4013}) {
        SCOPED_TRACE(command);
        Frm2627_Q_NewLatest* w = openChallans(command);
        ASSERT_NE(w, nullptr);
        typeChallan(w, 1, QStringLiteral("1"), QStringLiteral("14"), QStringLiteral("5000"));
        auto* g = w->Flx1;
        auto walk = [&](int from) {
            g->setFocus();
            g->select(1, from);
            std::vector<int> walked{g->Col()};
            while (walked.size() < 60) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                QCoreApplication::sendPostedEvents();
                if (g->Row() != 1) break;
                walked.push_back(g->Col());
            }
            return walked;
        };
        EXPECT_EQ(walk(w->ChlColSrNo), (std::vector<int>{0, 1, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 17, 19, 20, 21, 22}));
        g->setTextMatrix(1, w->ChlColBookEntry, QStringLiteral("Y"));
        EXPECT_EQ(walk(w->ChlColBookEntry), (std::vector<int>{14, 15, 16, 17, 19, 20, 21, 22}));
        DialogScript::answerMessage(MsgResult::No);   // the row typed is left unsaved
        closeEditor(w);
    }
}

namespace {
void pressInWindow(QWidget* w, Qt::Key k) {
    QTest::keyClick(w->window()->windowHandle(), k);
    QCoreApplication::sendPostedEvents();
}
} // namespace

// The challan grid's keys as the window system sends them: Enter on an empty
// section opens its list and the section chosen goes on; a letter over a filled Sr. No.
// leaves the number; Up and Down store the open cell and move a row; F4
// over a filled row asks first, and the cell typed after Yes is stored.
TEST_F(ChallanTest, TheKeysKeepTheCursorAndTheRowsInTheGrid) {
    Frm2627_Q_NewLatest* w = openChallans();
    ASSERT_NE(w, nullptr);
    tds::ui::FlexGrid* g = w->Flx1;
    typeChallan(w, 1, QStringLiteral("5"), QStringLiteral("14"), QStringLiteral("100"));
    typeChallan(w, 2, QStringLiteral("6"), QStringLiteral("14"), QStringLiteral("955000"));

    // Enter on an empty section opens its list; the section chosen there
    // ends the cell and the cursor goes on.
    typeCell(w, 3, w->ChlColSrNo, QStringLiteral("7"));
    ASSERT_EQ(g->Col(), w->ChlColSection);
    sectionPicks << QStringLiteral("14");
    pressInWindow(g, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), g);
    EXPECT_EQ(g->TextMatrix(3, w->ChlColSection), QStringLiteral("194C"));
    EXPECT_EQ(g->Row(), 3);
    EXPECT_EQ(g->Col(), w->ChlColTax);

    // A letter over the filled serial.
    g->setFocus();
    g->select(1, w->ChlColSrNo);
    QTest::keyClick(g->window()->windowHandle(), 'a');
    EXPECT_EQ(g->TextMatrix(1, w->ChlColSrNo), QStringLiteral("5"));
    if (w->TxtGrd1->isOpen()) pressInWindow(g, Qt::Key_Return);
    EXPECT_EQ(g->TextMatrix(1, w->ChlColSrNo), QStringLiteral("5"));

    // Up and Down in the open editor.
    typeCell(w, 2, w->ChlColInterest, QStringLiteral("25"), false);
    pressInWindow(g, Qt::Key_Down);
    EXPECT_FALSE(w->TxtGrd1->isOpen());
    EXPECT_EQ(g->TextMatrix(2, w->ChlColInterest), QStringLiteral("25.00"));
    EXPECT_EQ(g->Row(), 3);
    EXPECT_EQ(g->Col(), w->ChlColInterest);
    typeCell(w, 2, w->ChlColFee, QStringLiteral("10"), false);
    pressInWindow(g, Qt::Key_Up);
    EXPECT_FALSE(w->TxtGrd1->isOpen());
    EXPECT_EQ(g->TextMatrix(2, w->ChlColFee), QStringLiteral("10.00"));
    EXPECT_EQ(g->Row(), 1);

    // F4 over the second row: asked, No keeps it; on a new row no question.
    g->setFocus();
    g->select(1, w->ChlColTax);
    pressInWindow(g, Qt::Key_F3);
    const qsizetype asked = DialogScript::messages().size();
    DialogScript::answerMessage(MsgResult::No);
    g->select(2, w->ChlColTax);
    pressInWindow(g, Qt::Key_F4);
    EXPECT_EQ(DialogScript::messages().size(), asked + 1);
    EXPECT_EQ(g->TextMatrix(2, w->ChlColTax), QStringLiteral("955000.00"));
    g->select(4, w->ChlColTax);
    pressInWindow(g, Qt::Key_F4);
    EXPECT_EQ(DialogScript::messages().size(), asked + 1);
    EXPECT_EQ(g->TextMatrix(4, w->ChlColTax), QStringLiteral("100.00"));
    EXPECT_EQ(DialogScript::pending(), 0);

    // Yes in the box shown as to the user: an amount typed before the window
    // system has said the window has the keyboard back (the editor stores
    // only while its window is the active one) is stored by Up as any other.
    g->select(2, w->ChlColTax);
    tds::test::answerShownBox([g] { pressInWindow(g, Qt::Key_F4); }, QStringLiteral("Yes"));
    EXPECT_EQ(g->TextMatrix(2, w->ChlColTax), QStringLiteral("100.00"));
    tds::test::typeOnWindow(g, QStringLiteral("1234"));
    ASSERT_TRUE(w->TxtGrd1->isOpen());
    pressInWindow(g, Qt::Key_Up);
    EXPECT_FALSE(w->TxtGrd1->isOpen());
    EXPECT_EQ(g->TextMatrix(2, w->ChlColTax), QStringLiteral("1234.00"));
    EXPECT_EQ(g->Row(), 1);

    DialogScript::answerMessage(MsgResult::No);   // the rows typed are left unsaved
    tds::test::mousePress(w->cmdDeductorDet);
}

// Tab in the cell editor stores the cell and goes on to the next column of
// the Enter order, Shift+Tab (as the window system sends it) to the column
// before; the keys typed next go into that cell, never into the old text.
TEST_F(ChallanTest, TabAndShiftTabStoreTheCellAndMoveAlongTheEnterOrder) {
    Frm2627_Q_NewLatest* w = openChallans();
    ASSERT_NE(w, nullptr);
    tds::ui::FlexGrid* g = w->Flx1;
    QWindow* window = g->window()->windowHandle();
    const struct {
        int col;
        const char* typed;
        bool back;
        const char* stored;
        int to;
    } cases[] = {{w->ChlColSrNo, "1", false, "1", w->ChlColSection},
                 {w->ChlColTax, "100", false, "100.00", w->ChlColSurcharge},
                 {w->ChlColSurcharge, "5", false, "5.00", w->ChlColCess},
                 {w->ChlColCess, "4", true, "4.00", w->ChlColSurcharge},
                 {w->ChlColChallanNo, "00123", false, "00123", w->ChlColBookEntry},
                 {w->ChlColChallanNo, "00124", true, "00124", w->ChlColChallanDate},
                 {w->ChlColTax, "200", true, "200.00", w->ChlColSection}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + (c.back ? " Shift+Tab" : " Tab"));
        g->setFocus();
        g->select(1, c.col);
        tds::test::typeOnWindow(g, QString::fromLatin1(c.typed));
        ASSERT_TRUE(w->TxtGrd1->isOpen());
        if (c.back) QTest::keyClick(window, Qt::Key_Backtab, Qt::ShiftModifier);
        else QTest::keyClick(window, Qt::Key_Tab);
        EXPECT_FALSE(w->TxtGrd1->isOpen());
        EXPECT_EQ(g->TextMatrix(1, c.col), QString::fromLatin1(c.stored));
        EXPECT_EQ(g->Row(), 1);
        EXPECT_EQ(g->Col(), c.to);
        EXPECT_EQ(QApplication::focusWidget(), g);
    }
}

// Enter on the empty section cell of a row with its serial opens the
// section list, as Space does, in the 26Q and the 27EQ editor alike (the
// list closed without a choice leaves the cell empty, the cursor on it).
// On a filled section Enter moves on without a list.
TEST_F(ChallanTest, EnterOnAnEmptySectionCellOpensTheSectionList) {
    for (int command : {4010, 4013}) {
        SCOPED_TRACE(command);
        Frm2627_Q_NewLatest* w = openChallans(command);
        ASSERT_NE(w, nullptr);
        tds::ui::FlexGrid* g = w->Flx1;
        typeCell(w, 1, w->ChlColSrNo, QStringLiteral("1"));
        ASSERT_EQ(g->Col(), w->ChlColSection);
        sectionForms.clear();
        tds::test::pressOnWindow(g, Qt::Key_Return);
        EXPECT_EQ(sectionForms.size(), 1);
        EXPECT_EQ(g->TextMatrix(1, w->ChlColSection), QString());
        EXPECT_EQ(g->Col(), w->ChlColSection);
        g->setTextMatrix(1, w->ChlColSection, command == 4013 ? QStringLiteral("206C") : QStringLiteral("194C"));
        tds::test::pressOnWindow(g, Qt::Key_Return);
        EXPECT_EQ(sectionForms.size(), 1);
        EXPECT_EQ(g->Col(), w->ChlColTax);
        DialogScript::answerMessage(MsgResult::No);   // the row typed is left unsaved
        closeEditor(w);
    }
}

// The cheque's date may stay blank: its editor emptied again (a digit
// typed, then Backspace) is left by Enter without a word, the cell blank,
// the cursor on the bank's name; a date begun and left short is refused.
TEST_F(ChallanTest, ABlankChequeDateIsLeftBlank) {
    Frm2627_Q_NewLatest* w = openWithAChallanRow();
    ASSERT_NE(w, nullptr);
    tds::ui::FlexGrid* g = w->Flx1;
    const qsizetype told = DialogScript::messages().size();
    tds::test::clickCell(*g, 1, w->ChlColChequeDate);
    tds::test::typeOnWindow(g, QStringLiteral("1"));
    ASSERT_TRUE(w->TxtGrd1->isOpen());
    tds::test::pressOnWindow(g, Qt::Key_Backspace);
    tds::test::pressOnWindow(g, Qt::Key_Return);
    EXPECT_EQ(DialogScript::messages().size(), told) << DialogScript::messages().join(u'|').toStdString();
    EXPECT_FALSE(w->TxtGrd1->isOpen());
    EXPECT_EQ(g->TextMatrix(1, w->ChlColChequeDate), QString());
    EXPECT_EQ(g->Col(), w->ChlColBankName);
    tds::test::clickCell(*g, 1, w->ChlColChequeDate);
    tds::test::typeOnWindow(g, QStringLiteral("1"));
    DialogScript::answerMessage(MsgResult::OK);
    tds::test::pressOnWindow(g, Qt::Key_Return);
    ASSERT_EQ(DialogScript::messages().size(), told + 1);
    EXPECT_EQ(DialogScript::messages().back(), QStringLiteral("Enter Date in dd/mm/yyyy format"));
    EXPECT_TRUE(w->TxtGrd1->isOpen());
    QTest::keyClick(w->TxtGrd1->lineEdit(), Qt::Key_Escape);
    DialogScript::answerMessage(MsgResult::No);   // the row typed is left unsaved
    closeEditor(w);
}

// Shift+Tab on a resting cell of a filled row goes back the way Tab
// (Enter) came, also where the order passes over columns (the section's
// code, the total, the cheque number).
TEST_F(ChallanTest, ShiftTabOnACellRetracesTheEnterOrder) {
    Frm2627_Q_NewLatest* w = openWithAChallanRow();
    ASSERT_NE(w, nullptr);
    tds::test::shiftTabRetracesTab(*w->Flx1, 1, w->ChlColSrNo, 12);
    EXPECT_FALSE(w->TxtGrd1->isOpen());
}

// A section chosen from its list ends the cell, as in the deductee grid:
// the cursor goes on by the Enter order and the next keys type the tax.
TEST_F(ChallanTest, AChosenSectionEndsTheCellAndTheCursorGoesOn) {
    Frm2627_Q_NewLatest* w = openChallans();
    ASSERT_NE(w, nullptr);
    tds::ui::FlexGrid* g = w->Flx1;
    typeCell(w, 1, w->ChlColSrNo, QStringLiteral("1"));
    ASSERT_EQ(g->Col(), w->ChlColSection);
    sectionPicks << QStringLiteral("14");
    tds::test::typeOnWindow(g, QStringLiteral("s"));
    EXPECT_EQ(g->TextMatrix(1, w->ChlColSection), QStringLiteral("194C"));
    EXPECT_EQ(g->Row(), 1);
    EXPECT_EQ(g->Col(), w->ChlColTax);
    EXPECT_EQ(QApplication::focusWidget(), g);
    tds::test::typeOnWindow(g, QStringLiteral("250"));
    tds::test::pressOnWindow(g, Qt::Key_Return);
    EXPECT_EQ(g->TextMatrix(1, w->ChlColTax), QStringLiteral("250.00"));
    EXPECT_EQ(g->Col(), w->ChlColSurcharge);
}

// Each page's Save, pressed with the mouse, says in the status line what it
// stored, in the form's words, and asks nothing.
TEST_F(ChallanTest, EachSaveSaysSoInTheStatusLine) {
    DIZO_Main::TCSEnabled = true;
    const bool ownMain = !frmMain::exists();
    frmMain::instance()->show();
    QStatusBar* line = frmMain::instance()->statusBar();
    for (const auto& [command, deductees] :
         {std::pair{4010, "0 deductee rows saved."}, std::pair{4013, "0 buyer rows saved."}}) {
        SCOPED_TRACE(command);
        Frm2627_Q_NewLatest* w = openChallans(command);
        ASSERT_NE(w, nullptr);
        typeChallan(w, 1, QStringLiteral("1"), QStringLiteral("14"), QStringLiteral("100"));
        const int asked = int(DialogScript::messages().size());
        line->clearMessage();
        QTest::mouseClick(w->CmdSaveChl, Qt::LeftButton);
        EXPECT_EQ(challans(), 1);
        EXPECT_EQ(line->currentMessage(), QStringLiteral("1 challan row saved."));
        QTest::mouseClick(w->CmdNext, Qt::LeftButton);
        ASSERT_EQ(w->SSTab->currentIndex(), 1);
        line->clearMessage();
        QTest::mouseClick(w->CmdSaveDed, Qt::LeftButton);
        EXPECT_EQ(line->currentMessage(), QLatin1String(deductees));
        EXPECT_EQ(int(DialogScript::messages().size()), asked) << lastMessage().toStdString();
        closeEditor(w);
        db().execute(QStringLiteral("DELETE FROM CHALLAN_TRANS"));
    }
    if (ownMain) frmMain::destroyInstance();
    DIZO_Main::TCSEnabled = false;
}

// The type of tax applicable of a 27EQ challan is listed and shown in the
// buyer's words, chosen by the keys that begin it, and stored in the words
// every statement stores it in.
TEST_F(ChallanTest, TheTaxApplicableOfA27EQSpeaksOfBuyers) {
    DIZO_Main::TCSEnabled = true;
    const struct {
        int command;
        const char* list;
        const char* shown;
    } forms[] = {{4010, "Company Deductees|Non Company Deductees", "Non Company Deductees"},
                 {4013, "Company Buyers|Non Company Buyers", "Non Company Buyers"}};
    for (const auto& f : forms) {
        SCOPED_TRACE(f.command);
        Frm2627_Q_NewLatest* w = openChallans(f.command);
        ASSERT_NE(w, nullptr);
        typeChallan(w, 1, QStringLiteral("1"), QStringLiteral("14"), QStringLiteral("100"));
        EXPECT_EQ(w->Flx1->ColComboList(w->ChlColTaxAppl), QLatin1String(f.list));
        QApplication::setActiveWindow(w);
        tds::test::clickCell(*w->Flx1, 1, w->ChlColTaxAppl);
        ASSERT_EQ(w->Flx1->Col(), w->ChlColTaxAppl);
        for (QChar ch : QStringLiteral("non")) QTest::keyClicks(QApplication::focusWidget(), QString(ch));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(w->Flx1->TextMatrix(1, w->ChlColTaxAppl), QLatin1String(f.shown));
        QTest::mouseClick(w->CmdSaveChl, Qt::LeftButton);
        EXPECT_EQ(value(QStringLiteral("SELECT TaxAppl FROM CHALLAN_TRANS")), QStringLiteral("Non Company Deductees"));
        closeEditor(w);
        w = openChallans(f.command);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->Flx1->TextMatrix(1, w->ChlColTaxAppl), QLatin1String(f.shown));
        closeEditor(w);
        db().execute(QStringLiteral("DELETE FROM CHALLAN_TRANS"));
    }
    DIZO_Main::TCSEnabled = false;
}

// A key typed into a challan row that has no serial yet (and a serial
// typed below a row without one) is refused with a word, never dropped
// unseen; the row stays empty and the grid keeps the keyboard.
TEST_F(ChallanTest, AKeyRefusedForWantOfASerialIsTold) {
    Frm2627_Q_NewLatest* w = openChallans();
    ASSERT_NE(w, nullptr);
    tds::ui::FlexGrid& g = *w->Flx1;
    struct Case {
        int row, col;
        QString key, told;
    };
    const QString above = tds::nonsalary::SerialFirstMessage(true), self = tds::nonsalary::SerialFirstMessage(false);
    for (const Case& c : {Case{1, w->ChlColTax, QStringLiteral("5"), self}, Case{1, w->ChlColChallanNo, QStringLiteral("7"), self},
                          Case{1, w->ChlColSection, QStringLiteral("1"), self}, Case{2, w->ChlColSrNo, QStringLiteral("2"), above}}) {
        SCOPED_TRACE(c.col);
        const qsizetype before = DialogScript::messages().size();
        DialogScript::answerMessage(MsgResult::OK);
        tds::test::clickCell(g, c.row, c.col);
        tds::test::typeOnWindow(&g, c.key);
        ASSERT_EQ(DialogScript::messages().size(), before + 1);
        EXPECT_EQ(DialogScript::messages().last(), c.told);
        EXPECT_TRUE(g.TextMatrix(c.row, c.col).isEmpty());
        EXPECT_FALSE(w->TxtGrd1->isOpen());
        EXPECT_EQ(QApplication::focusWidget(), &g);
    }
    EXPECT_TRUE(sectionForms.isEmpty());
}

// A date the cell editor refuses ("Invalid Date" for 31 April) is typed
// again over the refused text, wiped with Backspace or selected whole with
// Ctrl+A, and taken without a second word.
TEST_F(ChallanTest, ARefusedDateTypedAgainIsTakenWithoutASecondWord) {
    Frm2627_Q_NewLatest* w = openChallans();
    ASSERT_NE(w, nullptr);
    typeCell(w, 1, w->ChlColSrNo, QStringLiteral("1"));
    QWindow* window = w->windowHandle();
    for (bool ctrlA : {false, true}) {
        SCOPED_TRACE(ctrlA ? "Ctrl+A" : "Backspace");
        w->Flx1->setTextMatrix(1, w->ChlColChallanDate, QString());
        tds::test::clickCell(*w->Flx1, 1, w->ChlColChallanDate);
        const qsizetype before = DialogScript::messages().size();
        DialogScript::answerMessage(MsgResult::OK);
        tds::test::typeOnWindow(w->Flx1, QStringLiteral("31/04/2025"));
        QTest::keyClick(window, Qt::Key_Return);
        ASSERT_EQ(DialogScript::messages().mid(before), QStringList{QStringLiteral("Invalid Date")});
        ASSERT_TRUE(w->TxtGrd1->isOpen());
        if (ctrlA) QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
        else
            for (int i = 0; i < 10; ++i) QTest::keyClick(window, Qt::Key_Backspace);
        tds::test::typeOnWindow(w->Flx1, QStringLiteral("30/04/2025"));
        QTest::keyClick(window, Qt::Key_Return);
        EXPECT_EQ(DialogScript::messages().size(), before + 1);
        EXPECT_EQ(w->Flx1->TextMatrix(1, w->ChlColChallanDate), QStringLiteral("30/04/2025"));
        EXPECT_FALSE(w->TxtGrd1->isOpen());
    }
    DialogScript::answerMessage(MsgResult::No);
    closeEditor(w);
}

// The rule of the grids in the challan grid: every kind of challan row
// (`challanRowKinds`), typed as one sequence straight after the Challan
// button at 12 ms a key and slowly, gives the same grid, totals and stored
// challans, and they are the rows meant, for each form.
struct ChallanTypedForm {
    int command;
    const char* section;   // as typed
    const char* shown;
    const char* name;
    friend void PrintTo(const ChallanTypedForm& f, std::ostream* os) { *os << f.name; }
};

class ChallanTypedRows : public ChallanTest, public ::testing::WithParamInterface<ChallanTypedForm> {};

TEST_P(ChallanTypedRows, EveryKindOfChallanRowTypedAtTwelveMsIsTheRowTypedSlowly) {
    tds::nonsalary::editorServices().showSection = [](int left, int top, const QString& yearEnd, const QString& form) {
        return tds::masters::frmLister::ShowSection(left, top, yearEnd, form);
    };
    const auto& [command, section, shown, name] = GetParam();
    SCOPED_TRACE(section);
    const QStringList keys = tds::test::keysOf(tds::test::challanRowKinds(QString::fromLatin1(section)));
    const QString sec = QString::fromLatin1(shown);
    const QStringList meant{QStringLiteral("1 %1 9000.00 07/07/2024 00011").arg(sec),
                            QStringLiteral("4 %1 7000.00 08/07/2024 00014").arg(sec),
                            QStringLiteral("3 %1 9000.00 07/07/2024 00011").arg(sec)};
    tds::test::sameRowsAtEverySpeed([&](int ms, tds::test::TypedRows& got) {
        db().execute(QStringLiteral("DELETE FROM CHALLAN_TRANS"));
        Frm2627_Q_NewLatest* w = open(command);
        ASSERT_NE(w, nullptr);
        pickDeductor(w, QStringLiteral("1"));
        answerLists(w);
        tds::test::answerChallanRowKinds();
        tds::test::clickThenTypeKeys(w->CmdPrevious, keys, ms);
        EXPECT_EQ(DialogScript::pending(), 0);
        ASSERT_EQ(w->SSTab->currentIndex(), 2);
        const tds::ui::FlexGrid& g = *w->Flx1;
        got.rows = tds::test::shownRows(g);
        got.totals << w->lblChAmtDed->text() << w->lblChTotTaxDed->text();
        EXPECT_EQ(tds::test::filledRows(g, w->ChlColSrNo,
                                        {w->ChlColSrNo, w->ChlColSection, w->ChlColTax, w->ChlColChallanDate,
                                         w->ChlColChallanNo}),
                  meant);
        QTest::mouseClick(w->CmdSaveChl, Qt::LeftButton);
        db().forEachRow(QStringLiteral("SELECT CHSRNO, SecCode, AmtDed, DtTrans, ChNo, BBC FROM CHALLAN_TRANS "
                                       "ORDER BY SRNO"),
                        {}, [&got](const tds::db::RowView& r) {
                            got.stored << QStringLiteral("%1 %2 %3 %4 %5 %6").arg(r.text(0), r.text(1), r.text(2),
                                                                                 r.text(3), r.text(4), r.text(5));
                        });
        EXPECT_EQ(got.stored.size(), meant.size());
        delete w;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    });
}

INSTANTIATE_TEST_SUITE_P(Forms, ChallanTypedRows,
                         ::testing::Values(ChallanTypedForm{4010, "194c", "194C", "Form26Q"},
                                           ChallanTypedForm{4012, "195", "195", "Form27Q"},
                                           ChallanTypedForm{4013, "206c", "206C", "Form27EQ"}),
                         [](const ::testing::TestParamInfo<ChallanTypedForm>& i) { return std::string(i.param.name); });

// Tab in a list cell whose list typing opened (Book Entry, Minor Head, Type
// of Tax) stores the entry typed and goes on along the Enter order, as Tab
// from any other cell: from Minor Head to Remarks, never to the computed
// code beside it, so the remark typed next lands in Remarks; in the 26Q and
// the 27EQ editor alike.
TEST_F(ChallanTest, TabFromAListCellGoesOnAlongTheEnterOrder) {
    for (int command : {4010, 4013}) {
        SCOPED_TRACE(command);
        Frm2627_Q_NewLatest* w = openChallans(command);
        ASSERT_NE(w, nullptr);
        tds::ui::FlexGrid* g = w->Flx1;
        QWindow* window = g->window()->windowHandle();
        typeCell(w, 1, w->ChlColSrNo, QStringLiteral("1"));
        g->setTextMatrix(1, w->ChlColSection, command == 4013 ? QStringLiteral("206C") : QStringLiteral("194C"));
        const struct {
            int col;
            const char* typed;
            int to;
        } cases[] = {{w->ChlColBookEntry, "N", w->ChlColMinorHead},
                     {w->ChlColMinorHead, "T", w->ChlColRemarks},
                     {w->ChlColRemarks, "paid late", w->ChlColChequeDate},
                     {w->ChlColTaxAppl, "N", -1}};
        for (const auto& c : cases) {
            SCOPED_TRACE(c.typed);
            g->setFocus();
            g->select(1, c.col);
            tds::test::typeOnWindow(g, QString::fromLatin1(c.typed));
            QTest::keyClick(window, Qt::Key_Tab);
            if (c.to >= 0) {
                EXPECT_EQ(g->Row(), 1);
                EXPECT_EQ(g->Col(), c.to) << g->TextMatrix(0, g->Col()).toStdString();
            } else {
                EXPECT_EQ(g->Row(), 2);   // the type of tax ends the row
            }
            EXPECT_FALSE(w->TxtGrd1->isOpen());
        }
        EXPECT_EQ(g->TextMatrix(1, w->ChlColBookEntry).toStdString(), "N");
        EXPECT_EQ(g->TextMatrix(1, w->ChlColMinorHead).toStdString(), "TDS/TCS Payable by Taxpayer");
        EXPECT_EQ(g->TextMatrix(1, w->ChlColMinorHeadCode).toStdString(), "200");
        EXPECT_EQ(g->TextMatrix(1, w->ChlColRemarks).toStdString(), "Paid Late");
        EXPECT_TRUE(g->TextMatrix(1, w->ChlColTaxAppl).startsWith(QLatin1String("Non Company"))) << g->TextMatrix(1, w->ChlColTaxAppl).toStdString();
        // A remark typed straight after the Minor Head's Tab is the remark.
        g->setTextMatrix(1, w->ChlColRemarks, QString());
        g->setFocus();
        g->select(1, w->ChlColMinorHead);
        tds::test::typeOnWindow(g, QStringLiteral("4"));
        QTest::keyClick(window, Qt::Key_Tab);
        tds::test::typeOnWindow(QApplication::focusWidget(), QStringLiteral("ok\r"));
        EXPECT_EQ(g->TextMatrix(1, w->ChlColMinorHeadCode).toStdString(), "400");
        EXPECT_EQ(g->TextMatrix(1, w->ChlColRemarks).toStdString(), "Ok");
        DialogScript::answerMessage(MsgResult::No);   // the row typed is left unsaved
        closeEditor(w);
    }
}

// A challan row the user begins, its serial typed by keys into a new row,
// takes the minor head 200 (tax paid by the taxpayer), in the 26Q, 27Q and
// 27EQ editor alike; a minor head chosen before the serial stays, and a
// stored challan without one is shown and left without one, also when its
// serial is typed over.
TEST_F(ChallanTest, ANewChallanRowTakesMinorHead200) {
    const struct {
        int command;
        const char* form;
        const char* quarter;   // the 27Q's quarters are its own
    } forms[] = {{4010, "26", "Y"}, {4012, "27", "Q1"}, {4013, "27E", "Y"}};
    for (const auto& f : forms) {
        SCOPED_TRACE(f.form);
        db().execute(QStringLiteral("DELETE FROM CHALLAN_TRANS"));
        db().execute(QStringLiteral("INSERT INTO CHALLAN_TRANS (SRNO, DRCODE, PREV_YEAR, FMNo, QUARTER, FQUARTER, CHSRNO, "
                                    "SecCode, BBC, DtTrans, ChNo, AmtDed, BookEntry) VALUES (1, 1, '2024', ?, ?, 1, 1, "
                                    "'194C', '0510001', '2024-07-07', '00011', 9000, 'N')"),
                     {QString::fromLatin1(f.form), QString::fromLatin1(f.quarter)});
        Frm2627_Q_NewLatest* w = openChallans(f.command);
        ASSERT_NE(w, nullptr);
        tds::ui::FlexGrid& g = *w->Flx1;
        ASSERT_EQ(g.TextMatrix(1, w->ChlColSrNo), QStringLiteral("1"));
        EXPECT_EQ(g.TextMatrix(1, w->ChlColMinorHead), QString());   // stored without one: shown without one
        tds::test::typeIntoCellOnWindow(g, 1, w->ChlColSrNo, QStringLiteral("5"));
        EXPECT_EQ(g.TextMatrix(1, w->ChlColSrNo), QStringLiteral("5"));
        EXPECT_EQ(g.TextMatrix(1, w->ChlColMinorHead), QString());
        EXPECT_EQ(g.TextMatrix(1, w->ChlColMinorHeadCode), QString());

        tds::test::typeIntoCellOnWindow(g, 2, w->ChlColSrNo, QStringLiteral("6"));
        EXPECT_EQ(g.TextMatrix(2, w->ChlColMinorHead).toStdString(), "TDS/TCS Payable by Taxpayer");
        EXPECT_EQ(g.TextMatrix(2, w->ChlColMinorHeadCode).toStdString(), "200");

        // The regular assessment chosen first stays the row's.
        g.setFocus();
        g.select(3, w->ChlColMinorHead);
        tds::test::typeOnWindow(&g, QStringLiteral("4"));
        tds::test::pressOnWindow(&g, Qt::Key_Return);
        ASSERT_EQ(g.TextMatrix(3, w->ChlColMinorHeadCode).toStdString(), "400");
        tds::test::typeIntoCellOnWindow(g, 3, w->ChlColSrNo, QStringLiteral("7"));
        EXPECT_EQ(g.TextMatrix(3, w->ChlColSrNo), QStringLiteral("7"));
        EXPECT_EQ(g.TextMatrix(3, w->ChlColMinorHeadCode).toStdString(), "400");
        EXPECT_EQ(g.TextMatrix(3, w->ChlColMinorHead).toStdString(), "TDS/TCS Regular Assessment");
        DialogScript::answerMessage(MsgResult::No);   // the rows typed are left unsaved
        closeEditor(w);
    }
}

namespace {
// The cells Tab stops at along a row, by their headings, from `from` until
// the cursor leaves the row; Tab pressed on the window as the user does.
QStringList tabStops(tds::ui::FlexGrid& g, int row, int from) {
    g.setFocus();
    g.select(row, from);
    QStringList stops{g.TextMatrix(0, from)};
    for (int guard = 0; guard < 40; ++guard) {
        tds::test::pressOnWindow(&g, Qt::Key_Tab);
        if (g.Row() != row) break;
        stops << g.TextMatrix(0, g.Col());
    }
    return stops;
}
} // namespace

// Tab stops at every cell a user types into, in the order Enter walks, and
// at none the program fills (the section's code, the total, the minor
// head's code): in the 26Q, 27Q and 27EQ editor, a challan by book entry
// ("Y", its receipt and DDO number too) or not.
TEST_F(ChallanTest, TabStopsAtEveryCellTypedInto) {
    for (int command : {4010, 4012, 4013}) {
        for (const char* book : {"N", "Y"}) {
            SCOPED_TRACE(std::to_string(command) + " book entry " + book);
            Frm2627_Q_NewLatest* w = openChallans(command);
            ASSERT_NE(w, nullptr);
            tds::ui::FlexGrid& g = *w->Flx1;
            const auto heading = [&g](int col) { return g.TextMatrix(0, col); };
            // A row whose every cell holds its entry, so that Tab only walks.
            const std::pair<int, const char*> cells[] = {
                {w->ChlColSrNo, "1"},          {w->ChlColSection, command == 4013 ? "206C" : "194C"},
                {w->ChlColTax, "100.00"},      {w->ChlColSurcharge, "0.00"},
                {w->ChlColCess, "0.00"},       {w->ChlColInterest, "0.00"},
                {w->ChlColFee, "0.00"},        {w->ChlColOthers, "0.00"},
                {w->ChlColChequeNo, "0"},      {w->ChlColBSRCode, "0510001"},
                {w->ChlColChallanDate, "07/07/2024"}, {w->ChlColChallanNo, "00011"},
                {w->ChlColBookEntry, book},    {w->ChlColReceipt24G, "1234567"},
                {w->ChlColDDOSeqNo, "12345"},  {w->ChlColMinorHead, "TDS/TCS Payable by Taxpayer"},
                {w->ChlColRemarks, "Paid"},    {w->ChlColChequeDate, "07/07/2024"},
                {w->ChlColBankName, "Sbi"},    {w->ChlColTaxAppl, "Non Company Deductees"}};
            for (const auto& [col, text] : cells) g.setTextMatrix(1, col, QString::fromLatin1(text));
            QStringList typed;
            for (const auto& [col, text] : cells)
                if (qstrcmp(book, "Y") == 0 || (col != w->ChlColReceipt24G && col != w->ChlColDDOSeqNo))
                    typed << heading(col);
            EXPECT_EQ(tabStops(g, 1, w->ChlColSrNo).join(u'|').toStdString(), typed.join(u'|').toStdString());
            EXPECT_EQ(g.Row(), 2);
            DialogScript::answerMessage(MsgResult::No);
            closeEditor(w);
        }
    }
}
