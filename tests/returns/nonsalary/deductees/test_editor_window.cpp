// The deductee tab inside the editor window, for each form: a challan
// typed on the challan page, then on the deductee page the challan and the
// deductee picked, the amount typed and taxed, the challan's annexure
// totals updated, the row saved, and the row back after the window was
// closed and opened again.
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTreeWidget>

#include "masters/PickListWindow.h"
#include "platform/core/values.h"
#include "masters/frmLister.h"
#include "returns/nonsalary/EditorServices.h"
#include "returns/nonsalary/GenEFile26_27.h"
#include "returns/nonsalary/DeducteeGrid.h"
#include "returns/nonsalary/editor_fixture.h"
#include "shell/frmMain.h"
#include "support/typing.h"
#include "support/window_keys.h"

using namespace nonsalary_test;
using namespace tds::nonsalary;
using tds::Decimal;
using tds::values::numericValue;

namespace {

class DeducteeTabInTheWindow : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        saved_ = deducteePickLists();
        auto& l = deducteePickLists();
        l.showChSrNos = [this](int, int, int dr, const QString& year, const QString& quarter, const QString& tag,
                               tds::masters::StatementTables tables) {
            // The editor's list is the statement's own challans.
            EXPECT_EQ(tables, tds::masters::StatementTables::Filed);
            challanAsks << QStringLiteral("%1/%2/%3/%4").arg(dr).arg(year, quarter, tag);
            return challanPicks.isEmpty() ? QString() : challanPicks.takeFirst();
        };
        l.showDeductees = [this](int, int, bool, int) {
            return deducteePicks.isEmpty() ? QString() : deducteePicks.takeFirst();
        };
        db().execute(QStringLiteral("INSERT INTO DEDUCTEE_MASTER (DECODE, DNAME, PAN, DrCode, DeducteeType) "
                                    "VALUES (101, 'Arun Traders', 'AAAPA1234A', 1, '2')"));
    }
    void TearDown() override {
        deducteePickLists() = saved_;
        EditorTest::TearDown();
    }

    void key(Frm2627_Q_NewLatest* w, int row, int col, Qt::Key k) {
        w->flx->setFocus();
        w->flx->select(row, col);
        QTest::keyClick(w->flx, k);
    }

    // Keys typed into an open list as the window system sends them, then Enter.
    static void typeIntoList(QDialog& d, const char* keys) {
        for (const char* k = keys; *k; ++k) QTest::keyClick(d.windowHandle(), *k);
        QTest::keyClick(d.windowHandle(), Qt::Key_Return);
    }

    // The sections the list opened by a key on the cell offers, each once,
    // in its order (a row named by its clause or code, "194I(b)" or "194N
    // 4NC", is one of its section's); the list is left with Esc.
    static QStringList listedSections(Frm2627_Q_NewLatest* w, tds::ui::FlexGrid* g, int col) {
        QStringList out;
        DialogScript::answerModal([&out](QDialog& d) {
            auto* list = dynamic_cast<tds::masters::PickListWindow*>(&d);
            ASSERT_NE(list, nullptr);
            for (int i = 0; i < list->itemCount(); ++i) {
                QString s = list->list()->topLevelItem(i)->text(0).section(u' ', 0, 0);
                if (const qsizetype b = s.indexOf(u'('); b > 0) s = s.left(b);
                if (!out.contains(s)) out << s;
            }
            QTest::keyClick(list->windowHandle(), Qt::Key_Escape);
        });
        tds::test::clickCell(*g, 1, col);
        QTest::keyClick(w->window()->windowHandle(), Qt::Key_1);
        return out;
    }

    DeducteePickLists saved_;
    QStringList challanPicks, deducteePicks, challanAsks;
};

} // namespace

TEST_F(DeducteeTabInTheWindow, RowsAreEnteredAgainstChallansAndComeBack) {
    DIZO_Main::TCSEnabled = true;
    struct Form {
        int command;
        const char* tag;
        const char* quarter;
        int secId;            // the challan's section
        const char* tds;      // of 10000 at the section's rate for others
    } forms[] = {
        {4010, "26", "1", 14, "500.00"},
        {4012, "27", "1", 42, "1000.00"},
        {4013, "27E", "1", 50, "100.00"},
    };
    db().execute(QStringLiteral("INSERT INTO RATES_MASTER (Sec_Id, TaxPerc_Comp, TaxPerc_Others, EdCessrPerc_Others, "
                                "Prev_Year) VALUES (14, 2, 5, 0, '2024'), (42, 20, 10, 4, '2024'), (50, 1, 1, 0, '2024')"));
    int serial = 0;
    for (const Form& f : forms) {
        SCOPED_TRACE(f.tag);
        Frm2627_Q_NewLatest* w = open(f.command);
        ASSERT_NE(w, nullptr);
        pickDeductor(w, QStringLiteral("1"));
        answerLists(w);
        tds::test::mousePress(w->CmdPrevious);
        ASSERT_EQ(w->SSTab->currentIndex(), 2);
        typeChallan(w, 1, QStringLiteral("1"), QString::number(f.secId), QStringLiteral("5000"));
        tds::test::mousePress(w->CmdNext);
        ASSERT_EQ(w->SSTab->currentIndex(), 1);
        ++serial;
        const QString challanKey = value(QStringLiteral("SELECT SRNO FROM CHALLAN_TRANS WHERE FMNo = ?"), {f.tag});

        challanPicks << challanKey;
        key(w, 1, ColChallanSrNo, Qt::Key_C);
        EXPECT_EQ(challanAsks.value(serial - 1),
                  QStringLiteral("1/2024/%1/%2").arg(QString::fromLatin1(f.quarter), QString::fromLatin1(f.tag)));
        EXPECT_EQ(w->flx->TextMatrix(1, ColChallanSrNo), QStringLiteral("1"));
        deducteePicks << QStringLiteral("101");
        key(w, 1, ColDeducteeName, Qt::Key_A);
        EXPECT_EQ(w->flx->TextMatrix(1, ColDeducteeName), QStringLiteral("Arun Traders"));

        key(w, 1, ColAmountPaid, Qt::Key_1);
        ASSERT_TRUE(w->TxtGrd->isOpen());
        QTest::keyClicks(w->TxtGrd->lineEdit(), QStringLiteral("0000"));
        QTest::keyClick(w->TxtGrd->lineEdit(), Qt::Key_Return);
        EXPECT_EQ(w->flx->TextMatrix(1, ColAmountPaid), QStringLiteral("10000.00"));
        EXPECT_EQ(w->flx->TextMatrix(1, ColTds), QString::fromLatin1(f.tds));
        // The challan's annexure columns follow the deductee rows.
        EXPECT_EQ(w->Flx1->TextMatrix(1, w->ChlColDedIncomeTax), QString::fromLatin1(f.tds));
        EXPECT_TRUE(w->lbltotTDS->text().contains(QString::fromLatin1(f.tds)));

        tds::test::mousePress(w->CmdSaveDed);
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Deductee_Trans WHERE FMNo = ?"), {f.tag}), 1);
        closeEditor(w);

        w = open(f.command);
        ASSERT_NE(w, nullptr);
        pickDeductor(w, QStringLiteral("1"));
        answerLists(w);
        tds::test::mousePress(w->CmdPrevious);
        tds::test::mousePress(w->CmdNext);
        ASSERT_EQ(w->SSTab->currentIndex(), 1);
        EXPECT_EQ(w->flx->TextMatrix(1, ColDeducteeName), QStringLiteral("Arun Traders"));
        EXPECT_EQ(w->flx->TextMatrix(1, ColAmountPaid), QStringLiteral("10000.00"));
        EXPECT_EQ(w->flx->TextMatrix(1, ColTds), QString::fromLatin1(f.tds));
        EXPECT_EQ(w->flx->TextMatrix(1, ColDDRecNo), QStringLiteral("1"));
        EXPECT_FALSE(w->flx->TextMatrix(1, ColSectionCode).isEmpty());
        closeEditor(w);
    }
    DIZO_Main::TCSEnabled = false;
}

// Each page's Save, pressed with the mouse, tells in the status line how
// many rows it stored, in the form's words: the rows typed (keys through the
// window), not the grid's empty rows, one row in the singular.
TEST_F(DeducteeTabInTheWindow, EachSaveTellsHowManyRowsItStored) {
    DIZO_Main::TCSEnabled = true;
    db().execute(QStringLiteral("INSERT INTO RATES_MASTER (Sec_Id, TaxPerc_Comp, TaxPerc_Others, EdCessrPerc_Others, "
                                "Prev_Year) VALUES (14, 2, 5, 0, '2024'), (50, 1, 1, 0, '2024')"));
    const bool ownMain = !frmMain::exists();
    frmMain::instance()->show();
    QStatusBar* line = frmMain::instance()->statusBar();
    const struct {
        int command;
        const char* secId;
        int challans, deductees;
        const char *challansSaved, *deducteesSaved;
    } cases[] = {
        {4010, "14", 2, 3, "2 challan rows saved.", "3 deductee rows saved."},
        {4013, "50", 1, 1, "1 challan row saved.", "1 buyer row saved."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        Frm2627_Q_NewLatest* w = openChallans(c.command);
        ASSERT_NE(w, nullptr);
        ASSERT_EQ(w->SSTab->currentIndex(), 2);
        tds::ui::FlexGrid& challans = *w->Flx1;
        for (int r = 1; r <= c.challans; ++r) {
            tds::test::typeIntoCellOnWindow(challans, r, w->ChlColSrNo, QString::number(r));
            sectionPicks << QString::fromLatin1(c.secId);
            tds::test::clickCell(challans, r, w->ChlColSection);
            tds::test::typeOnWindow(&challans, QStringLiteral("s"));
            tds::test::typeIntoCellOnWindow(challans, r, w->ChlColTax, QStringLiteral("5000"));
        }
        line->clearMessage();
        QTest::mouseClick(w->CmdSaveChl, Qt::LeftButton);
        EXPECT_EQ(line->currentMessage(), QLatin1String(c.challansSaved));

        QTest::mouseClick(w->CmdNext, Qt::LeftButton);
        ASSERT_EQ(w->SSTab->currentIndex(), 1);
        const QString challanKey =
            value(QStringLiteral("SELECT MIN(SRNO) FROM CHALLAN_TRANS WHERE DRCODE = 1 AND FMNo = ?"), {w->Tag()});
        tds::ui::FlexGrid& g = *w->flx;
        for (int r = 1; r <= c.deductees; ++r) {
            challanPicks << challanKey;
            tds::test::clickCell(g, r, ColChallanSrNo);
            tds::test::typeOnWindow(&g, QStringLiteral("c"));
            deducteePicks << QStringLiteral("101");
            tds::test::clickCell(g, r, ColDeducteeName);
            tds::test::typeOnWindow(&g, QStringLiteral("a"));
            tds::test::typeIntoCellOnWindow(g, r, ColAmountPaid, QStringLiteral("1000"));
        }
        line->clearMessage();
        QTest::mouseClick(w->CmdSaveDed, Qt::LeftButton);
        EXPECT_EQ(line->currentMessage(), QLatin1String(c.deducteesSaved));
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Deductee_Trans WHERE FMNo = ?"), {w->Tag()}), c.deductees);
        EXPECT_EQ(DialogScript::pending(), 0);
        closeEditor(w);
    }
    if (ownMain) frmMain::destroyInstance();
    DIZO_Main::TCSEnabled = false;
}

// The challan serial typed into the deductee row chooses that challan: the
// key that opens the list is its first character, so Enter takes challan 2,
// not the list's first row.
TEST_F(DeducteeTabInTheWindow, TheChallanSerialTypedChoosesItsChallan) {
    deducteePickLists().showChSrNos = saved_.showChSrNos;   // the program's own list
    Frm2627_Q_NewLatest* w = open(4010);
    ASSERT_NE(w, nullptr);
    pickDeductor(w, QStringLiteral("1"));
    answerLists(w);
    tds::test::mousePress(w->CmdPrevious);
    ASSERT_EQ(w->SSTab->currentIndex(), 2);
    typeChallan(w, 1, QStringLiteral("1"), QStringLiteral("14"), QStringLiteral("5000"));
    typeChallan(w, 2, QStringLiteral("2"), QStringLiteral("14"), QStringLiteral("700"));
    tds::test::mousePress(w->CmdNext);
    ASSERT_EQ(w->SSTab->currentIndex(), 1);
    DialogScript::answerModal([](QDialog& d) {
        auto* list = dynamic_cast<tds::masters::PickListWindow*>(&d);
        ASSERT_NE(list, nullptr) << d.windowTitle().toStdString();
        EXPECT_TRUE(list->findBox()->text().startsWith(QStringLiteral("2"))) << list->findBox()->text().toStdString();
        QTest::keyClick(list->findBox(), Qt::Key_Return);
    });
    key(w, 1, ColChallanSrNo, Qt::Key_2);
    EXPECT_EQ(w->flx->TextMatrix(1, ColChallanSrNo), QStringLiteral("2"));
    DialogScript::answerMessage(MsgResult::No);   // the row typed is left unsaved
    closeEditor(w);
}

// The tip under a clicked cell names the parties and the tax as the form
// does: buyers, sellers and TCS in Form 27EQ, deductees and TDS in 26Q; the
// reasons for a lower deduction keep their words.
TEST_F(DeducteeTabInTheWindow, TipsNameThePartiesOfTheForm) {
    DIZO_Main::TCSEnabled = true;
    struct Tip {
        int col;
        const char* deduction;
        const char* collection;
    } tips[] = {
        {ColDeducteeName, "Enter Deductee Name", "Enter Buyer Name"},
        {ColPan, "PAN No of Deductee", "PAN No of Buyer"},
        {ColDeducteeRefNo,
         "Deductee Ref. No - The PAN Ref No is a unique identifier to identify a deductee Assessee where PAN is not "
         "available.\nThis is quoted by the deductor. (A deductee may have multiple entries in a Statement).",
         "Buyer Ref. No - The PAN Ref No is a unique identifier to identify a buyer Assessee where PAN is not "
         "available.\nThis is quoted by the seller. (A buyer may have multiple entries in a Statement)."},
        {ColTds, "TDS - Income tax for the period", "TCS - Income tax for the period"},
        {ColTotalTaxDeducted, "Amount of Tax deducted.", "Amount of Tax collected."},
        {ColCertificateDate, "Date of Furnishing Tax Deduction Certificate.\n\nDate must be in dd/mm/yyyy format",
         "Date of Furnishing Tax Collection Certificate.\n\nDate must be in dd/mm/yyyy format"},
        {ColRemark, "Reason for Non-Deduction / Lower Deduction/ Higher Deduction\nLeave Blank for Normal Deduction",
         "Reason for Non-Collection / Lower Collection/ Higher Collection\nLeave Blank for Normal Collection"},
    };
    for (const auto& [command, collects] : {std::pair{4010, false}, std::pair{4013, true}}) {
        SCOPED_TRACE(command);
        Frm2627_Q_NewLatest* w = open(command);
        ASSERT_NE(w, nullptr);
        pickDeductor(w, QStringLiteral("1"));
        answerLists(w);
        QTest::mouseClick(w->CmdPrevious, Qt::LeftButton);
        ASSERT_EQ(w->SSTab->currentIndex(), 2);
        QTest::mouseClick(w->CmdNext, Qt::LeftButton);
        ASSERT_EQ(w->SSTab->currentIndex(), 1);
        for (const Tip& t : tips) {
            SCOPED_TRACE(t.col);
            tds::test::clickCell(*w->flx, 1, t.col);
            ASSERT_EQ(w->flx->Col(), t.col);
            EXPECT_TRUE(w->picTip->isVisible());
            EXPECT_EQ(w->lblTip->text(), QString::fromLatin1(collects ? t.collection : t.deduction));
        }
        // A cell with nothing to tell shows no tip, not an empty box.
        for (int col = w->flx->FixedCols(); col < w->flx->Cols(); ++col) {
            if (w->flx->ColHidden(col) || w->flx->ColWidth(col) <= 0) continue;
            SCOPED_TRACE(col);
            tds::test::clickCell(*w->flx, 1, col);
            if (w->picTip->isVisible()) EXPECT_FALSE(w->lblTip->text().trimmed().isEmpty());
        }
        closeEditor(w);
    }
    DIZO_Main::TCSEnabled = false;
}

// A section chosen from the open list, by the mouse (a click, then Enter)
// or by the arrow keys (then Enter), ends the cell: the cursor goes on by
// the Enter order, and the digits typed next go to the cell after it, not
// to the list again.
TEST_F(DeducteeTabInTheWindow, AChosenSectionEndsTheCellAndTheCursorGoesOn) {
    Frm2627_Q_NewLatest* w = open(4010);
    ASSERT_NE(w, nullptr);
    pickDeductor(w, QStringLiteral("1"));
    answerLists(w);
    tds::test::mousePress(w->CmdPrevious);
    typeChallan(w, 1, QStringLiteral("1"), QStringLiteral("14"), QStringLiteral("5000"));
    tds::test::mousePress(w->CmdNext);
    ASSERT_EQ(w->SSTab->currentIndex(), 1);
    w->flx->setTextMatrix(1, ColChallanSrNo, QStringLiteral("1"));
    for (bool mouse : {true, false}) {
        SCOPED_TRACE(mouse ? "mouse" : "arrow keys");
        QString chosen;
        tds::test::chooseThirdEntry(mouse, &chosen);
        w->flx->setFocus();
        w->flx->select(1, ColSectionCode);
        QTest::keyClick(w->flx, Qt::Key_Space);
        EXPECT_EQ(w->flx->TextMatrix(1, ColSectionCode), chosen);
        EXPECT_EQ(w->flx->Col(), int(ColDeducteeName));
        ASSERT_EQ(QApplication::focusWidget(), w->flx);   // the keys go to the grid at once
        deducteePicks << QStringLiteral("101");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_5);
        EXPECT_EQ(w->flx->TextMatrix(1, ColDeducteeName), QStringLiteral("Arun Traders"));
        EXPECT_EQ(w->flx->Col(), int(ColDeducteeRefNo));   // the deductee chosen moves on too
        EXPECT_EQ(DialogScript::pending(), 0);
    }
    DialogScript::answerMessage(MsgResult::No);   // the row typed is left unsaved
    closeEditor(w);
}

// The challan page's total of the buyer rows is the statement's own, however
// the page is reached: from the deductor page after the rows were saved, in
// another quarter (no rows), and in a window opened afresh.
TEST_F(DeducteeTabInTheWindow, TheChallanPageTotalsTheRowsOfTheStatementShown) {
    DIZO_Main::TCSEnabled = true;
    db().execute(QStringLiteral("INSERT INTO RATES_MASTER (Sec_Id, TaxPerc_Comp, TaxPerc_Others, EdCessrPerc_Others, "
                                "Prev_Year) VALUES (50, 1, 1, 0, '2024')"));
    const QString buyers = QStringLiteral("Total Tax Collected as per Buyer Details : ");
    Frm2627_Q_NewLatest* w = open(4013);
    ASSERT_NE(w, nullptr);
    pickDeductor(w, QStringLiteral("1"));
    answerLists(w);
    tds::test::mousePress(w->CmdPrevious);
    ASSERT_EQ(w->SSTab->currentIndex(), 2);
    typeChallan(w, 1, QStringLiteral("1"), QStringLiteral("50"), QStringLiteral("30000"));
    tds::test::mousePress(w->CmdNext);
    ASSERT_EQ(w->SSTab->currentIndex(), 1);
    const QString challanKey = value(QStringLiteral("SELECT SRNO FROM CHALLAN_TRANS WHERE FMNo = '27E'"));
    for (int row : {1, 2}) {
        challanPicks << challanKey;
        key(w, row, ColChallanSrNo, Qt::Key_C);
        deducteePicks << QStringLiteral("101");
        key(w, row, ColDeducteeName, Qt::Key_A);
        key(w, row, ColAmountPaid, Qt::Key_1);
        ASSERT_TRUE(w->TxtGrd->isOpen());
        QTest::keyClicks(w->TxtGrd->lineEdit(), QStringLiteral("500000"));
        QTest::keyClick(w->TxtGrd->lineEdit(), Qt::Key_Return);
    }
    ASSERT_EQ(w->flx->TextMatrix(2, ColTds), QStringLiteral("15000.00"));
    tds::test::mousePress(w->CmdSaveDed);

    struct Visit {
        const char* what;
        int quarterKeys;   // Down presses on the quarter list (negative: Up)
        const char* total;
    } visits[] = {{"the deductor page and back", 0, "30000.00"},
                  {"another quarter", 1, "0.00"},
                  {"the first quarter again", -1, "30000.00"}};
    for (const Visit& v : visits) {
        SCOPED_TRACE(v.what);
        tds::test::mousePress(w->cmdDeductorDet);
        ASSERT_EQ(w->SSTab->currentIndex(), 0);
        w->Combo1[3]->setFocus();
        for (int i = 0; i < std::abs(v.quarterKeys); ++i)
            QTest::keyClick(w->Combo1[3], v.quarterKeys > 0 ? Qt::Key_Down : Qt::Key_Up);
        tds::test::mousePress(w->CmdPrevious);
        ASSERT_EQ(w->SSTab->currentIndex(), 2);
        EXPECT_EQ(w->lblChTotTaxDed->text(), buyers + QString::fromLatin1(v.total));
    }
    closeEditor(w);

    w = open(4013);
    ASSERT_NE(w, nullptr);
    pickDeductor(w, QStringLiteral("1"));
    answerLists(w);
    tds::test::mousePress(w->CmdPrevious);
    ASSERT_EQ(w->SSTab->currentIndex(), 2);
    EXPECT_EQ(w->lblChTotTaxDed->text(), buyers + QStringLiteral("30000.00"));
    EXPECT_EQ(w->Flx1->TextMatrix(1, w->ChlColDedIncomeTax), QStringLiteral("30000.00"));
    closeEditor(w);
    DIZO_Main::TCSEnabled = false;
}

// Keys typed at a typist's speed while a list opens: the first key opens
// the list and the next ones, pressed before it has the keyboard, are still
// addressed by the window system to the editor's window; each reaches the
// list's find box in the order typed, and Enter, sent the same way,
// chooses what they spell: in the deductor box and in the section cell.
TEST_F(DeducteeTabInTheWindow, KeysTypedWhileAListOpensReachItInOrder) {
    const auto challanSections = editorServices().showSection;   // the challan's from the queue
    RegisterNonSalaryCommands();   // the program's own lists
    addDeductor(2, QStringLiteral("AAKASH EXPORTS"), 9);
    addDeductor(3, QStringLiteral("SHREE EXPORTS"), 9);
    addDeductor(4, QStringLiteral("SAHIL TRADERS"), 9);
    DIZO_Main::TCSEnabled = true;
    const struct {
        int command;
        const char* typed;
        const char* name;
    } pickers[] = {{4012, "Shr", "SHREE EXPORTS"}, {4013, "Shr", "SHREE EXPORTS"}, {4010, "ACME", "ACME TRADERS"}};
    Frm2627_Q_NewLatest* w = nullptr;
    QWindow* window = nullptr;
    QString found;
    for (const auto& p : pickers) {
        SCOPED_TRACE(p.command);
        w = open(p.command);
        ASSERT_NE(w, nullptr);
        window = w->window()->windowHandle();
        ASSERT_NE(window, nullptr);
        w->Text1[0]->setFocus();
        ASSERT_TRUE(tds::test::typeAheadIntoPickList(window, QString::fromLatin1(p.typed), &found));
        EXPECT_TRUE(found.startsWith(QString::fromLatin1(p.typed).toUpper())) << found.toStdString();
        EXPECT_EQ(w->Text1[0]->text(), QString::fromLatin1(p.name));
        if (p.command != 4010) closeEditor(w);
    }
    DIZO_Main::TCSEnabled = false;
    EXPECT_EQ(w->CurDrCode, 1);

    answerLists(w);
    tds::test::mousePress(w->CmdPrevious);
    editorServices().showSection = challanSections;
    typeChallan(w, 1, QStringLiteral("1"), QStringLiteral("14"), QStringLiteral("5000"));
    tds::test::mousePress(w->CmdNext);
    ASSERT_EQ(w->SSTab->currentIndex(), 1);
    for (const char* typed : {"194H", "194J"}) {
        SCOPED_TRACE(typed);
        w->flx->setFocus();
        w->flx->select(1, ColSectionCode);
        ASSERT_TRUE(tds::test::typeAheadIntoPickList(window, QString::fromLatin1(typed), &found));
        EXPECT_EQ(found, QString::fromLatin1(typed));
        EXPECT_EQ(w->flx->TextMatrix(1, ColSectionCode), QString::fromLatin1(typed));
    }
    DialogScript::answerMessage(MsgResult::No);   // the row typed is left unsaved
    closeEditor(w);
}

// The section columns' tips, on the challan page and on the deductee page,
// name exactly the sections their lists offer, in the lists' order; the
// 27Q lists offer 196A (income from units of a non-resident), and the
// section chosen from the deductee list carries its published code 96A.
TEST_F(DeducteeTabInTheWindow, TheSectionTipsNameWhatTheSectionListsOffer) {
    tds::nonsalary::editorServices().showSection = [](int left, int top, const QString& unused, const QString& form) {
        return tds::masters::frmLister::ShowSection(left, top, unused, form);
    };
    // The sections a tip names: its lines after the empty one.
    const auto tipSections = [](const QString& tip) {
        const QStringList lines = tip.split(u'\n');
        QStringList out;
        for (int i = int(lines.indexOf(QString())) + 1; i > 0 && i < lines.size(); ++i)
            out << lines.at(i).split(QStringLiteral(" / "));
        return out;
    };
    for (const auto& [command, form] : {std::pair{4012, "27"}, std::pair{4010, "26"}}) {
        SCOPED_TRACE(form);
        Frm2627_Q_NewLatest* w = open(command);
        ASSERT_NE(w, nullptr);
        pickDeductor(w, QStringLiteral("1"));
        answerLists(w);
        QTest::mouseClick(w->CmdPrevious, Qt::LeftButton);
        ASSERT_EQ(w->SSTab->currentIndex(), 2);
        typeCell(w, 1, w->ChlColSrNo, QStringLiteral("1"));
        tds::test::clickCell(*w->Flx1, 1, w->ChlColSection);
        const QStringList challanTip = tipSections(w->lblTip->text());
        const QStringList challanList = listedSections(w, w->Flx1, w->ChlColSection);
        EXPECT_FALSE(challanList.isEmpty());
        EXPECT_EQ(challanTip, challanList);
        EXPECT_EQ(challanList.contains(QStringLiteral("196A")), form == std::string("27"));

        // A challan of 195 (194C in a 26Q), its section chosen from the list.
        const char* rest = form == std::string("27") ? "95" : "94C";
        DialogScript::answerModal([rest](QDialog& d) { typeIntoList(d, rest); });
        tds::test::clickCell(*w->Flx1, 1, w->ChlColSection);
        QTest::keyClick(w->window()->windowHandle(), Qt::Key_1);
        typeCell(w, 1, w->ChlColTax, QStringLiteral("5000"));
        QTest::mouseClick(w->CmdNext, Qt::LeftButton);
        ASSERT_EQ(w->SSTab->currentIndex(), 1);
        w->flx->setTextMatrix(1, ColChallanSrNo, QStringLiteral("1"));
        tds::test::clickCell(*w->flx, 1, ColSectionCode);
        const QStringList deducteeTip = tipSections(w->lblTip->text());
        EXPECT_EQ(deducteeTip, challanList);
        EXPECT_EQ(listedSections(w, w->flx, ColSectionCode), challanList);
        if (form == std::string("27")) {
            // 196A chosen by typing it into the list the cell opens.
            DialogScript::answerModal([](QDialog& d) { typeIntoList(d, "96A"); });
            tds::test::clickCell(*w->flx, 1, ColSectionCode);
            QTest::keyClick(w->window()->windowHandle(), Qt::Key_1);
            EXPECT_EQ(w->flx->TextMatrix(1, ColSectionCode), QStringLiteral("196A"));
            EXPECT_EQ(w->flx->TextMatrix(1, ColTdsCode), QStringLiteral("96A"));
        }
        EXPECT_EQ(DialogScript::pending(), 0);
        DialogScript::answerMessage(MsgResult::No);   // the rows typed are left unsaved
        closeEditor(w);
    }
}

// The reasons for lower or no deduction that a statement's remark cell
// offers are its form's in force in its year: on a 27Q the letter P (a
// notification under section 197A(1F)) from the year ending 2025, on a 26Q
// P is a dividend to a business trust; the list opens on the key typed on
// the cell, and P chosen from it is the row's remark.
TEST_F(DeducteeTabInTheWindow, TheRemarkListOffersTheReasonsOfTheFormsYear) {
    struct Case {
        int command;
        const char* yearEnd;
        const char* wordsOfP;   // null: P is not offered
    } const cases[] = {{4012, "2024", nullptr}, {4012, "2026", "197A(1F)"}, {4010, "2026", "business trust"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.command) + " " + c.yearEnd);
        DIZO_Main::PrevEnd = QString::fromLatin1(c.yearEnd);
        Frm2627_Q_NewLatest* w = open(c.command);
        ASSERT_NE(w, nullptr);
        pickDeductor(w, QStringLiteral("1"));
        answerLists(w);
        QTest::mouseClick(w->CmdPrevious, Qt::LeftButton);
        ASSERT_EQ(w->SSTab->currentIndex(), 2);
        ASSERT_EQ(w->YearEnd(), QString::fromLatin1(c.yearEnd));
        typeCell(w, 1, w->ChlColSrNo, QStringLiteral("1"));
        QTest::mouseClick(w->CmdNext, Qt::LeftButton);
        ASSERT_EQ(w->SSTab->currentIndex(), 1);
        w->flx->setTextMatrix(1, ColChallanSrNo, QStringLiteral("1"));
        QStringList codes, words;
        DialogScript::answerModal([&](QDialog& d) {
            auto* list = dynamic_cast<tds::masters::PickListWindow*>(&d);
            ASSERT_NE(list, nullptr);
            for (int i = 0; i < list->itemCount(); ++i) {
                codes << list->list()->topLevelItem(i)->text(0);
                words << list->list()->topLevelItem(i)->text(2);
            }
            QTest::keyClick(list->windowHandle(), Qt::Key_Escape);
        });
        tds::test::clickCell(*w->flx, 1, ColRemark);
        QTest::keyClick(w->window()->windowHandle(), Qt::Key_P);
        EXPECT_TRUE(codes.contains(QStringLiteral("A")));
        EXPECT_EQ(codes.count(QStringLiteral("P")), c.wordsOfP ? 1 : 0);
        if (c.wordsOfP && codes.contains(QStringLiteral("P")))
            EXPECT_TRUE(words.at(codes.indexOf(QStringLiteral("P"))).contains(QString::fromLatin1(c.wordsOfP)));
        EXPECT_EQ(w->flx->TextMatrix(1, ColRemark), QString());
        if (c.wordsOfP) {
            // The key that opens the list is its first typed character.
            DialogScript::answerModal([](QDialog& d) { typeIntoList(d, ""); });
            tds::test::clickCell(*w->flx, 1, ColRemark);
            QTest::keyClick(w->window()->windowHandle(), Qt::Key_P);
            EXPECT_EQ(w->flx->TextMatrix(1, ColRemark), QStringLiteral("P"));
        }
        EXPECT_EQ(DialogScript::pending(), 0);
        DialogScript::answerMessage(MsgResult::No);   // the rows typed are left unsaved
        closeEditor(w);
    }
}

// Tab in the open reason list never leaves the keys to the list: the
// entry its typed text names whole ("A") is the remark, and the cursor goes
// on by the Enter order as Tab does; a text that names no entry ("9")
// closes the list unchosen and the Tab still moves on.
TEST_F(DeducteeTabInTheWindow, TabInAnOpenListTakesTheEntryNamedAndMovesOn) {
    DIZO_Main::PrevEnd = QStringLiteral("2026");
    Frm2627_Q_NewLatest* w = open(4010);
    ASSERT_NE(w, nullptr);
    pickDeductor(w, QStringLiteral("1"));
    answerLists(w);
    QTest::mouseClick(w->CmdPrevious, Qt::LeftButton);
    typeCell(w, 1, w->ChlColSrNo, QStringLiteral("1"));
    QTest::mouseClick(w->CmdNext, Qt::LeftButton);
    ASSERT_EQ(w->SSTab->currentIndex(), 1);
    w->flx->setTextMatrix(1, ColChallanSrNo, QStringLiteral("1"));
    QWindow* window = w->window()->windowHandle();
    for (const auto& [typed, stored] : {std::pair{Qt::Key_A, "A"}, std::pair{Qt::Key_9, ""}}) {
        SCOPED_TRACE(stored);
        w->flx->setTextMatrix(1, ColRemark, QString());
        bool closed = false;
        DialogScript::answerModal([&closed](QDialog& d) {
            QTest::keyClick(d.windowHandle(), Qt::Key_Tab);
            closed = !d.isVisible();
        });
        tds::test::clickCell(*w->flx, 1, ColRemark);
        QTest::keyClick(window, typed);
        QCoreApplication::sendPostedEvents();
        EXPECT_TRUE(closed) << "the list kept the Tab";
        EXPECT_EQ(w->flx->TextMatrix(1, ColRemark), QString::fromLatin1(stored));
        EXPECT_EQ(w->flx->Col(), int(ColCertNoIssuedByAO));
        EXPECT_EQ(QApplication::focusWidget(), w->flx);
        EXPECT_EQ(DialogScript::pending(), 0);
    }
    DialogScript::answerMessage(MsgResult::No);   // the rows typed are left unsaved
    closeEditor(w);
}

// A 27Q row of a deductee without PAN asks for its reference number: the
// cell looks as the other entry cells (shaded again for a deductee with a
// PAN), its tip says it is asked for, and Enter after the deductee goes
// there. The deductee code cell takes the form's codes only: "25" is
// refused and the cell keeps its code. Keys go to the window as the window
// system sends them.
TEST_F(DeducteeTabInTheWindow, ARowWithoutPanAsksForItsReferenceAndTheCodeCellTakesTheFormsCodes) {
    db().execute(QStringLiteral("INSERT INTO DEDUCTEE_MASTER (DECODE, DNAME, PAN, DrCode, DeducteeType) VALUES "
                                "(102, 'Hans Muller', 'PANNOTAVBL', 1, '1'), (103, 'Ana Silva', '', 1, '1')"));
    Frm2627_Q_NewLatest* w = open(4012);
    ASSERT_NE(w, nullptr);
    pickDeductor(w, QStringLiteral("1"));
    answerLists(w);
    tds::test::mousePress(w->CmdPrevious);
    typeChallan(w, 1, QStringLiteral("1"), QStringLiteral("42"), QStringLiteral("5000"));
    tds::test::mousePress(w->CmdNext);
    ASSERT_EQ(w->SSTab->currentIndex(), 1);
    const QString challanKey = value(QStringLiteral("SELECT SRNO FROM CHALLAN_TRANS WHERE FMNo = '27'"));
    FlexGrid* g = w->flx;
    const QColor entry = g->CellBackColor(1, ColAmountPaid), shaded(224, 224, 224);
    ASSERT_NE(entry, shaded);
    struct Row {
        const char* deCode;
        bool asked;
    } const rows[] = {{"101", false}, {"102", true}, {"103", true}};
    for (int r = 1; r <= 3; ++r) {
        const Row& k = rows[r - 1];
        SCOPED_TRACE(k.deCode);
        challanPicks << challanKey;
        key(w, r, ColChallanSrNo, Qt::Key_C);
        deducteePicks << QString::fromLatin1(k.deCode);
        tds::test::clickCell(*g, r, ColDeducteeName);
        tds::test::typeOnWindow(g, QStringLiteral("a"));
        ASSERT_FALSE(g->TextMatrix(r, ColDeducteeName).isEmpty());
        EXPECT_EQ(g->CellBackColor(r, ColDeducteeRefNo), k.asked ? entry : shaded);
        tds::test::clickCell(*g, r, ColDeducteeRefNo);
        ASSERT_TRUE(w->picTip->isVisible());
        EXPECT_EQ(w->lblTip->text().startsWith(QStringLiteral("Asked for: this deductee has no PAN")), k.asked)
            << w->lblTip->text().toStdString();
    }
    // Enter after the deductee goes to the reference number, the number
    // typed is the row's, Enter goes on to the code.
    tds::test::clickCell(*g, 2, ColDeducteeName);
    tds::test::pressOnWindow(g, Qt::Key_Return);
    ASSERT_EQ(g->Col(), int(ColDeducteeRefNo));
    tds::test::typeOnWindow(g, QStringLiteral("nr1"));
    tds::test::pressOnWindow(g, Qt::Key_Return);
    EXPECT_EQ(g->TextMatrix(2, ColDeducteeRefNo), QStringLiteral("NR1"));
    EXPECT_EQ(g->Col(), int(ColDeducteeCode));

    // The code cell: the form's codes only.
    ASSERT_EQ(g->TextMatrix(2, ColDeducteeCode), QStringLiteral("2"));   // an individual
    struct Code {
        const char* typed;
        const char* kept;
    } const codes[] = {{"25", nullptr}, {"0", nullptr}, {"10", "10"}, {"07", "7"}, {"3", "3"}};
    for (const Code& c : codes) {
        SCOPED_TRACE(c.typed);
        const QString before = g->TextMatrix(2, ColDeducteeCode);
        const qsizetype told = DialogScript::messages().size();
        if (!c.kept) ok();
        tds::test::typeIntoCellOnWindow(*g, 2, ColDeducteeCode, QString::fromLatin1(c.typed));
        if (c.kept) {
            EXPECT_EQ(DialogScript::messages().size(), told);
            EXPECT_EQ(g->TextMatrix(2, ColDeducteeCode), QString::fromLatin1(c.kept));
            continue;
        }
        ASSERT_EQ(DialogScript::messages().size(), told + 1);
        EXPECT_TRUE(lastMessage().startsWith(QStringLiteral("\"%1\" is no Deductee Code of this form. Type one of "
                                                            "these:\n01 - Company, other than domestic company")
                                                 .arg(QString::fromLatin1(c.typed))))
            << lastMessage().toStdString();
        EXPECT_TRUE(w->TxtGrd->isOpen());
        tds::test::pressOnWindow(g, Qt::Key_Escape);
        EXPECT_FALSE(w->TxtGrd->isOpen());
        EXPECT_EQ(g->TextMatrix(2, ColDeducteeCode), before);
    }

    // Another deductee, with a PAN, on the row: the cell is shaded again.
    deducteePicks << QStringLiteral("101");
    tds::test::clickCell(*g, 2, ColDeducteeName);
    tds::test::typeOnWindow(g, QStringLiteral("a"));
    EXPECT_EQ(g->CellBackColor(2, ColDeducteeRefNo), shaded);
    DialogScript::answerMessage(MsgResult::No);   // the rows typed are left unsaved
    closeEditor(w);
}

// The section lists of a statement offer the sections in force in its
// year: online games (194BA, code 9BA) from the year ending 2024, partners'
// remuneration (194T) from the year ending 2026; the challan page and the
// deductee page offer the same sections and their tips name them, and a
// section picked from the deductee list carries its published code.
TEST_F(DeducteeTabInTheWindow, TheSectionListsOfferTheSectionsOfTheStatementsYear) {
    tds::nonsalary::editorServices().showSection = [](int left, int top, const QString& yearEnd, const QString& form) {
        return tds::masters::frmLister::ShowSection(left, top, yearEnd, form);
    };
    struct Year {
        const char* end;
        bool onlineGames, partners;
    } years[] = {{"2023", false, false}, {"2025", true, false}, {"2026", true, true}};
    for (const Year& y : years) {
        SCOPED_TRACE(y.end);
        DIZO_Main::PrevEnd = QString::fromLatin1(y.end);
        Frm2627_Q_NewLatest* w = open(4010);
        ASSERT_NE(w, nullptr);
        pickDeductor(w, QStringLiteral("1"));
        answerLists(w);
        QTest::mouseClick(w->CmdPrevious, Qt::LeftButton);
        ASSERT_EQ(w->SSTab->currentIndex(), 2);
        ASSERT_EQ(w->YearEnd(), QString::fromLatin1(y.end));
        typeCell(w, 1, w->ChlColSrNo, QStringLiteral("1"));
        const QStringList challanList = listedSections(w, w->Flx1, w->ChlColSection);
        EXPECT_TRUE(challanList.contains(QStringLiteral("194C")));
        EXPECT_EQ(challanList.contains(QStringLiteral("194BA")), y.onlineGames);
        EXPECT_EQ(challanList.contains(QStringLiteral("194T")), y.partners);

        QTest::mouseClick(w->CmdNext, Qt::LeftButton);
        ASSERT_EQ(w->SSTab->currentIndex(), 1);
        w->flx->setTextMatrix(1, ColChallanSrNo, QStringLiteral("1"));
        tds::test::clickCell(*w->flx, 1, ColSectionCode);
        const QString tip = w->lblTip->text();
        EXPECT_EQ(tip.contains(QStringLiteral("194BA")), y.onlineGames) << tip.toStdString();
        EXPECT_EQ(listedSections(w, w->flx, ColSectionCode), challanList);
        if (y.onlineGames) {
            // The key that opens the list is its first typed character.
            DialogScript::answerModal([](QDialog& d) { typeIntoList(d, "94BA"); });
            tds::test::clickCell(*w->flx, 1, ColSectionCode);
            QTest::keyClick(w->window()->windowHandle(), Qt::Key_1);
            EXPECT_EQ(w->flx->TextMatrix(1, ColSectionCode), QStringLiteral("194BA"));
            EXPECT_EQ(w->flx->TextMatrix(1, ColTdsCode), QStringLiteral("9BA"));
        }
        EXPECT_EQ(DialogScript::pending(), 0);
        DialogScript::answerMessage(MsgResult::No);   // the rows typed are left unsaved
        closeEditor(w);
    }
}

// The sections whose codes the department's schemas publish are offered on
// the list of their form from their first year, and the row chosen carries
// the code the file writes: 194Q (94Q) on 26Q from the year ending 2022,
// 194R, its proviso, 194S and its proviso (94R, 4RP, 94S, 4SP) from 2023;
// on 27Q 196D(1A) (6DA) from 2021, the three clauses of 194LC(2) and
// 194LBA(c) (LC1 to LC3, BA3). A section's further rows are reached with
// Down from the first row the typing finds.
TEST_F(DeducteeTabInTheWindow, TheSectionsOfThePublishedCodesAreChosenAndWrittenWithThem) {
    tds::nonsalary::editorServices().showSection = [](int left, int top, const QString& yearEnd, const QString& form) {
        return tds::masters::frmLister::ShowSection(left, top, yearEnd, form);
    };
    struct Pick {
        int command;
        const char* yearEnd;
        const char* typed;   // after the key "1" that opens the list
        int downs;
        const char* section;
        const char* code;    // "": the year's list offers none
    } const picks[] = {
        {4010, "2022", "94Q", 0, "194Q", "94Q"},  {4010, "2021", "94Q", 0, "194Q", ""},
        {4010, "2023", "94R", 0, "194R", "94R"},  {4010, "2023", "94RP", 0, "194RP", "4RP"},
        {4010, "2023", "94S", 0, "194S", "94S"},  {4010, "2023", "94SP", 0, "194SP", "4SP"},
        {4010, "2022", "94R", 0, "194R", ""},     {4012, "2021", "96D", 1, "196D", "6DA"},
        {4012, "2020", "96D", 1, "196D", ""},     {4012, "2026", "94LC", 0, "194LC", "LC1"},
        {4012, "2026", "94LC", 1, "194LC", "LC2"}, {4012, "2026", "94LC", 2, "194LC", "LC3"},
        {4012, "2026", "94LBA", 3, "194LBA", "BA3"},
    };
    for (const Pick& p : picks) {
        SCOPED_TRACE(std::string(p.yearEnd) + " " + p.section + " " + p.code);
        DIZO_Main::PrevEnd = QString::fromLatin1(p.yearEnd);
        Frm2627_Q_NewLatest* w = open(p.command);
        ASSERT_NE(w, nullptr);
        pickDeductor(w, QStringLiteral("1"));
        answerLists(w);
        QTest::mouseClick(w->CmdPrevious, Qt::LeftButton);
        ASSERT_EQ(w->SSTab->currentIndex(), 2);
        ASSERT_EQ(w->YearEnd(), QString::fromLatin1(p.yearEnd));
        typeCell(w, 1, w->ChlColSrNo, QStringLiteral("1"));
        QTest::mouseClick(w->CmdNext, Qt::LeftButton);
        ASSERT_EQ(w->SSTab->currentIndex(), 1);
        w->flx->setTextMatrix(1, ColChallanSrNo, QStringLiteral("1"));
        // Which codes the list the cell opens offers, by the rows' keys.
        QStringList codes;
        DialogScript::answerModal([&](QDialog& d) {
            auto* list = dynamic_cast<tds::masters::PickListWindow*>(&d);
            ASSERT_NE(list, nullptr);
            for (int i = 0; i < list->itemCount(); ++i)
                codes << db().scalar(QStringLiteral("SELECT Tds_Code FROM NTR_PAY_Master WHERE Sec_Id = ?"),
                                     {list->keyOf(list->list()->topLevelItem(i)).mid(1)})
                             .toText();
            QTest::keyClick(list->windowHandle(), Qt::Key_Escape);
        });
        tds::test::clickCell(*w->flx, 1, ColSectionCode);
        QTest::keyClick(w->window()->windowHandle(), Qt::Key_1);
        if (!*p.code) {
            // None of the year's new codes is offered before its year (but
            // 94Q, in force in 2021-22, where 194R is not yet).
            const bool q2022 = QLatin1String(p.yearEnd) == QLatin1String("2022") && p.command == 4010;
            for (const char* code : {"94Q", "94R", "4RP", "94S", "4SP", "6DA"})
                EXPECT_EQ(codes.contains(QString::fromLatin1(code)), q2022 && QLatin1String(code) == QLatin1String("94Q"))
                    << code;
        } else {
            EXPECT_TRUE(codes.contains(QString::fromLatin1(p.code)));
            DialogScript::answerModal([&p](QDialog& d) {
                for (const char* k = p.typed; *k; ++k) QTest::keyClick(d.windowHandle(), *k);
                for (int i = 0; i < p.downs; ++i) QTest::keyClick(d.windowHandle(), Qt::Key_Down);
                QTest::keyClick(d.windowHandle(), Qt::Key_Return);
            });
            tds::test::clickCell(*w->flx, 1, ColSectionCode);
            QTest::keyClick(w->window()->windowHandle(), Qt::Key_1);
            EXPECT_EQ(w->flx->TextMatrix(1, ColSectionCode), QString::fromLatin1(p.section));
            EXPECT_EQ(w->flx->TextMatrix(1, ColTdsCode), QString::fromLatin1(p.code));
            // The statement file's deductee record carries the code.
            const tds::nonsalary::StatementFileInput in = tds::nonsalary::StatementFileInputFromWindow(*w);
            ASSERT_FALSE(in.deducteeRows.empty());
            tds::etds::DeducteeContext ctx;
            ctx.form = tds::etds::formOfTag(in.formTag);
            ctx.yearEnd = in.yearEnd.toInt();
            EXPECT_EQ(tds::etds::buildDeducteeRecord(tds::nonsalary::DeducteeCellsOfRow(in.deducteeRows[0], QStringLiteral("1")),
                                                     {}, ctx)
                          .value(33),
                      QString::fromLatin1(p.code));
        }
        EXPECT_EQ(DialogScript::pending(), 0);
        DialogScript::answerMessage(MsgResult::No);   // the rows typed are left unsaved
        closeEditor(w);
    }
}

// Tax deducted from payments other than salary to residents carries no
// surcharge and no cess from 2009-10 on: a 26Q row under 194C that is typed
// a surcharge or a cess is told so, and keeps what was typed, on the row,
// saved; a 27Q row (a non-resident, 195) takes them without a word, as does
// a 26Q figure of zero. Keys go to the window as the window system sends
// them.
TEST_F(DeducteeTabInTheWindow, ASurchargeOrCessTypedOnAResidentsRowIsToldAndKept) {
    db().execute(QStringLiteral("INSERT INTO RATES_MASTER (Sec_Id, TaxPerc_Comp, TaxPerc_Others, EdCessrPerc_Others, "
                                "Prev_Year) VALUES (14, 2, 1, 0, '2024'), (42, 20, 10, 4, '2024')"));
    const struct Form {
        int command;
        const char* tag;
        int secId;
        bool told;
    } forms[] = {{4010, "26", 14, true}, {4012, "27", 42, false}};
    for (const Form& f : forms) {
        SCOPED_TRACE(f.tag);
        Frm2627_Q_NewLatest* w = openChallans(f.command);
        ASSERT_NE(w, nullptr);
        typeChallan(w, 1, QStringLiteral("1"), QString::number(f.secId), QStringLiteral("5000"));
        QTest::mouseClick(w->CmdNext, Qt::LeftButton);
        ASSERT_EQ(w->SSTab->currentIndex(), 1);
        FlexGrid* g = w->flx;
        challanPicks << value(QStringLiteral("SELECT SRNO FROM CHALLAN_TRANS WHERE FMNo = ?"), {f.tag});
        key(w, 1, ColChallanSrNo, Qt::Key_C);
        deducteePicks << QStringLiteral("101");
        tds::test::clickCell(*g, 1, ColDeducteeName);
        tds::test::typeOnWindow(g, QStringLiteral("a"));
        ASSERT_EQ(g->TextMatrix(1, ColDeducteeName), QStringLiteral("Arun Traders"));
        tds::test::typeIntoCellOnWindow(*g, 1, ColAmountPaid, QStringLiteral("50000"));
        const struct Typed {
            int col;
            const char* amount;
            const char* figure;   // the figure the notice names; none for zero
        } typed[] = {{ColSurcharge, "0", nullptr}, {ColSurcharge, "500", "surcharge of 500.00"},
                     {ColCess, "220", "cess of 220.00"}};
        for (const Typed& t : typed) {
            SCOPED_TRACE(t.amount);
            const qsizetype told = DialogScript::messages().size();
            const bool tell = f.told && t.figure;
            if (tell) ok();
            tds::test::typeIntoCellOnWindow(*g, 1, t.col, QString::fromLatin1(t.amount));
            ASSERT_EQ(DialogScript::messages().size(), told + (tell ? 1 : 0)) << lastMessage().toStdString();
            if (tell) {
                EXPECT_TRUE(lastMessage().startsWith(
                    QStringLiteral("Tax deducted from payments other than salary to residents carries no surcharge "
                                   "and no cess from 2009-10 on (Finance (No. 2) Act, 2009).")))
                    << lastMessage().toStdString();
                EXPECT_TRUE(lastMessage().contains(QStringLiteral("The %1 typed stays in the row")
                                                       .arg(QString::fromLatin1(t.figure))))
                    << lastMessage().toStdString();
            }
            // The user's figure is the row's.
            EXPECT_EQ(numericValue(g->TextMatrix(1, t.col)), numericValue(QString::fromLatin1(t.amount)));
        }
        // The row's tax and the two figures typed.
        const Decimal tax = numericValue(g->TextMatrix(1, ColTds));
        EXPECT_EQ(numericValue(g->TextMatrix(1, ColTotalTaxDeducted)), tax + Decimal(720));
        tds::test::mousePress(w->CmdSaveDed);
        EXPECT_EQ(value(QStringLiteral("SELECT CAST(DEDSCHG AS REAL) || '/' || CAST(DEDCESS AS REAL) FROM Deductee_Trans "
                                       "WHERE FMNo = ?"),
                        {f.tag}),
                  QStringLiteral("500.0/220.0"));
        closeEditor(w);
    }
}

// Ctrl+F1 on the row of a deductee without a PAN takes the rate of section
// 206AA, sets the remark C and says so in the window's status line: 20 %
// of 50,000 = 10,000 in place of 1 % (500).
TEST_F(DeducteeTabInTheWindow, WithoutAPanTheStatusLineSaysWhichRateWasTaken) {
    db().execute(QStringLiteral("INSERT INTO DEDUCTEE_MASTER (DECODE, DNAME, PAN, DrCode, DeducteeType) "
                                "VALUES (102, 'Nanda Traders', 'PANNOTAVBL', 1, '2')"));
    db().execute(QStringLiteral("INSERT INTO RATES_MASTER (Sec_Id, TaxPerc_Comp, TaxPerc_Others, EdCessrPerc_Others, "
                                "Prev_Year) VALUES (14, 2, 1, 0, '2024')"));
    Frm2627_Q_NewLatest* w = openChallans(4010);
    ASSERT_NE(w, nullptr);
    typeChallan(w, 1, QStringLiteral("1"), QStringLiteral("14"), QStringLiteral("5000"));
    QTest::mouseClick(w->CmdNext, Qt::LeftButton);
    ASSERT_EQ(w->SSTab->currentIndex(), 1);
    FlexGrid* g = w->flx;
    challanPicks << value(QStringLiteral("SELECT SRNO FROM CHALLAN_TRANS WHERE FMNo = '26'"));
    key(w, 1, ColChallanSrNo, Qt::Key_C);
    deducteePicks << QStringLiteral("102");
    tds::test::clickCell(*g, 1, ColDeducteeName);
    tds::test::typeOnWindow(g, QStringLiteral("n"));
    ASSERT_EQ(g->TextMatrix(1, ColPan), QStringLiteral("PANNOTAVBL"));
    tds::test::typeIntoCellOnWindow(*g, 1, ColAmountPaid, QStringLiteral("50000"));
    tds::test::clickCell(*g, 1, ColRate);
    tds::test::pressOnWindow(g, Qt::Key_F1, Qt::ControlModifier);
    EXPECT_EQ(g->TextMatrix(1, ColRate), QStringLiteral("20.00"));
    EXPECT_EQ(g->TextMatrix(1, ColTds), QStringLiteral("10000.00"));
    EXPECT_EQ(g->TextMatrix(1, ColTotalTaxDeposited), QStringLiteral("10000.00"));
    EXPECT_EQ(g->TextMatrix(1, ColRemark), QStringLiteral("C"));
    EXPECT_EQ(w->lblStat->text(), QStringLiteral("No PAN (PANNOTAVBL): 20.00 per cent by section 206AA in place of "
                                                 "the 1.00 per cent of section 194C; remark C."));
    EXPECT_TRUE(w->lblStat->isVisibleTo(w));
    tds::test::mousePress(w->CmdSaveDed);
    EXPECT_EQ(value(QStringLiteral("SELECT NLDed || '/' || TaxDed || '/' || AmtDed FROM Deductee_Trans")),
              QStringLiteral("C/20/10000"));
    closeEditor(w);
}

// Closing the window asks about the deductee page's edits while the page
// shows what is not stored: after rows or an amount typed, and not after
// the page is saved, nor after a cell is typed back as it was stored.
TEST_F(DeducteeTabInTheWindow, UnsavedEditsAreAskedAboutOnlyWhileThePageDiffersFromItsStore) {
    db().execute(QStringLiteral("INSERT INTO RATES_MASTER (Sec_Id, TaxPerc_Comp, TaxPerc_Others, EdCessrPerc_Others, "
                                "Prev_Year) VALUES (14, 2, 5, 0, '2024')"));
    const auto typeAmount = [this](Frm2627_Q_NewLatest* w, int row, const QString& digits) {
        tds::test::typeIntoCellOnWindow(*w->flx, row, ColAmountPaid, digits);
    };
    const auto deducteePage = [this]() -> Frm2627_Q_NewLatest* {
        Frm2627_Q_NewLatest* w = open(4010);
        if (!w) return nullptr;
        pickDeductor(w, QStringLiteral("1"));
        answerLists(w);
        QTest::mouseClick(w->CmdPrevious, Qt::LeftButton);
        QTest::mouseClick(w->CmdNext, Qt::LeftButton);
        EXPECT_EQ(w->SSTab->currentIndex(), 1);
        return w;
    };
    Frm2627_Q_NewLatest* w = openChallans();
    ASSERT_NE(w, nullptr);
    typeChallan(w, 1, QStringLiteral("1"), QStringLiteral("14"), QStringLiteral("5000"));
    QTest::mouseClick(w->CmdNext, Qt::LeftButton);
    ASSERT_EQ(w->SSTab->currentIndex(), 1);
    const QString challanKey = value(QStringLiteral("SELECT SRNO FROM CHALLAN_TRANS WHERE FMNo = '26'"));
    for (int r = 1; r <= 2; ++r) {
        challanPicks << challanKey;
        tds::test::clickCell(*w->flx, r, ColChallanSrNo);
        tds::test::typeOnWindow(w->flx, QStringLiteral("c"));
        deducteePicks << QStringLiteral("101");
        tds::test::clickCell(*w->flx, r, ColDeducteeName);
        tds::test::typeOnWindow(w->flx, QStringLiteral("a"));
        typeAmount(w, r, QStringLiteral("10000"));
    }
    // Typed and not saved: closing asks, and Cancel keeps the window.
    DialogScript::answerMessage(MsgResult::Cancel);
    QTest::mouseClick(w->CmdDone, Qt::LeftButton);
    ASSERT_EQ(DialogScript::messages().size(), 1);
    EXPECT_TRUE(DialogScript::messages().back().contains(QStringLiteral("not saved yet")));
    ASSERT_EQ(Frm2627_Q_NewLatest::instance(), w);
    // Saved: closing asks nothing.
    QTest::mouseClick(w->CmdSaveDed, Qt::LeftButton);
    QTest::mouseClick(w->CmdDone, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(DialogScript::messages().size(), 1);
    ASSERT_EQ(Frm2627_Q_NewLatest::instance(), nullptr);

    // Loaded again: an amount typed over a stored row is asked about; a
    // record number typed over, too, and typed back as stored it is not.
    w = deducteePage();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->flx->TextMatrix(2, ColAmountPaid), QStringLiteral("10000.00"));
    ASSERT_EQ(w->flx->TextMatrix(2, ColDDRecNo), QStringLiteral("2"));
    typeAmount(w, 2, QStringLiteral("12500"));
    EXPECT_EQ(w->flx->TextMatrix(2, ColTds), QStringLiteral("625.00"));
    DialogScript::answerMessage(MsgResult::No);   // the amount left unsaved
    QTest::mouseClick(w->CmdDone, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(DialogScript::messages().size(), 2);
    ASSERT_EQ(Frm2627_Q_NewLatest::instance(), nullptr);
    EXPECT_EQ(value(QStringLiteral("SELECT AMTPAY FROM Deductee_Trans WHERE DDRecNo = 2")), QStringLiteral("10000"));

    w = deducteePage();
    ASSERT_NE(w, nullptr);
    tds::test::typeIntoCellOnWindow(*w->flx, 2, ColDDRecNo, QStringLiteral("7"));
    EXPECT_EQ(w->flx->TextMatrix(2, ColDDRecNo), QStringLiteral("7"));
    DialogScript::answerMessage(MsgResult::Cancel);
    QTest::mouseClick(w->CmdDone, Qt::LeftButton);
    ASSERT_EQ(DialogScript::messages().size(), 3);
    ASSERT_EQ(Frm2627_Q_NewLatest::instance(), w);
    tds::test::typeIntoCellOnWindow(*w->flx, 2, ColDDRecNo, QStringLiteral("2"));
    QTest::mouseClick(w->CmdDone, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(DialogScript::messages().size(), 3);
    EXPECT_EQ(Frm2627_Q_NewLatest::instance(), nullptr);
    EXPECT_EQ(DialogScript::pending(), 0);
}

// A double-click on a row of the reason list opened from a deductee row's
// remark cell by a key (Space, or a letter the list takes as its first
// typed) chooses that row, as Return does, in
// the 26Q, 27Q and 27EQ editor: the press and release of the first click,
// then the second press the window system marks as the double-click, sent
// to the list's window; and the same clicks sent to the list's rows.
TEST_F(DeducteeTabInTheWindow, ADoubleClickOnAReasonChoosesIt) {
    for (int command : {4010, 4012, 4013}) {
        for (const bool byWindow : {true, false}) {
            for (const Qt::Key opening : {Qt::Key_Space, Qt::Key_A}) {
                SCOPED_TRACE(std::to_string(command) + (byWindow ? " to the window" : " to the rows") +
                             (opening == Qt::Key_A ? " opened by A" : " opened by Space"));
                Frm2627_Q_NewLatest* w = open(command);
                ASSERT_NE(w, nullptr);
                pickDeductor(w, QStringLiteral("1"));
                answerLists(w);
                QTest::mouseClick(w->CmdPrevious, Qt::LeftButton);
                typeCell(w, 1, w->ChlColSrNo, QStringLiteral("1"));
                QTest::mouseClick(w->CmdNext, Qt::LeftButton);
                ASSERT_EQ(w->SSTab->currentIndex(), 1);
                w->flx->setTextMatrix(1, ColChallanSrNo, QStringLiteral("1"));
                QString meant, left;
                DialogScript::answerModal([&](QDialog& d) {
                    auto* list = dynamic_cast<tds::masters::PickListWindow*>(&d);
                    ASSERT_NE(list, nullptr);
                    ASSERT_GE(list->itemCount(), 2);
                    // A row the list shows, not the first (which stands selected).
                    QTreeWidgetItem* item = list->list()->topLevelItem(1);
                    meant = item->text(0);
                    QWidget* rows = list->list()->viewport();
                    // On its code, where the user sees the row (the row runs on
                    // past the list's right edge).
                    const QPoint at(list->list()->columnWidth(0) / 2, list->list()->visualItemRect(item).center().y());
                    if (byWindow) {
                        QTest::mouseDClick(list->windowHandle(), Qt::LeftButton, {}, rows->mapTo(list, at));
                    } else {
                        QTest::mouseClick(rows, Qt::LeftButton, {}, at);
                        QTest::mouseDClick(rows, Qt::LeftButton, {}, at);
                    }
                    QCoreApplication::processEvents();
                    if (d.isVisible()) {
                        left = list->findBox()->text();
                        QTest::keyClick(list->windowHandle(), Qt::Key_Escape);
                    }
                });
                tds::test::clickCell(*w->flx, 1, ColRemark);
                QTest::keyClick(w->window()->windowHandle(), opening);
                QCoreApplication::sendPostedEvents();
                EXPECT_EQ(DialogScript::pending(), 0) << "no list opened";
                EXPECT_TRUE(left.isNull()) << "the list stayed open, its find box holding \"" << left.toStdString() << "\"";
                EXPECT_EQ(w->flx->TextMatrix(1, ColRemark).toStdString(), meant.toStdString());
                DialogScript::answerMessage(MsgResult::No);   // the rows typed are left unsaved
                closeEditor(w);
                if (HasFailure()) return;
            }
        }
    }
}

namespace {

// The statement the 26Q or 27Q editor opens on for deductor 1 (its key as
// the window holds it), the window closed again.
DeducteeStatement statementOf(EditorTest& t, Frm2627_Q_NewLatest* w) {
    (void)t;
    DeducteeStatement st{w->CurDrCode, w->CurPrevYear, w->Tag(), w->CurQuarterCode, w->CurFQuarter};
    return st;
}

void storeChallan(tds::db::Connection& c, const DeducteeStatement& st, int srno, int serial, const char* bsr,
                  const char* date, const char* number, int tax, int surcharge, int cess, int interest, int others,
                  int fee) {
    c.execute(QStringLiteral("INSERT INTO CHALLAN_TRANS (SRNO, CHSRNO, SecCode, CollCode, FMNO, DRCODE, PREV_YEAR, "
                             "QUARTER, FQUARTER, ChNo, DtTrans, BBC, AmtDed, SurChg, Cess, Interest, Others, Fee, "
                             "TotDeposit, MinorHeadofChln) VALUES (?, ?, '194C', '94C', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                             "?, ?, ?, ?, ?, 200)"),
              {srno, serial, st.formTag, st.drCode, st.prevYear, st.quarter, st.fQuarter, QString::fromLatin1(number),
               QString::fromLatin1(date), QString::fromLatin1(bsr), tax, surcharge, cess, interest, others, fee,
               tax + surcharge + cess + interest + others + fee});
}

} // namespace

// The rows show their challans' cells on every way to the two pages, as the
// challan grid then holds them (the load copies them, and nothing copies
// them again after it): a row's stale stored copy, or a row's own section
// where it has one, whatever the row was saved with; a row naming no
// challan keeps its own; a challan changed on its page reaches its rows
// when the deductee page opens.
TEST_F(DeducteeTabInTheWindow, TheRowsShowTheirChallansCellsHoweverThePagesAreOpened) {
    Frm2627_Q_NewLatest* w = openChallans(4010);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->SSTab->currentIndex(), 2);
    const DeducteeStatement st = statementOf(*this, w);
    closeEditor(w);
    storeChallan(db(), st, 1, 1, "0510001", "2024-07-07", "10001", 1000, 10, 5, 7, 3, 2);
    storeChallan(db(), st, 2, 2, "0510002", "2024-07-08", "10002", 300, 0, 0, 0, 0, 0);
    // Rows saved with other challan cells than the challans hold now.
    const auto row = [&](int srno, const Value& serial, const char* section, const char* code, const char* bsr) {
        db().execute(QStringLiteral("INSERT INTO Deductee_Trans (SRNO, DRCODE, PREV_YEAR, FMNo, QUARTER, FQUARTER, "
                                    "DECODE, CHSRNO, SECCODE, COLLCODE, Sec_Id, BBC, ChNo, CHDTTAXDEPO, CHTOTTDS, "
                                    "CHINTEREST, CHOTHERS, CHTOTAL, AMTPAY, AmtDed, DEDTOTTAXDEPO, DDRecNo, RowNo) "
                                    "VALUES (?, ?, ?, ?, ?, ?, 101, ?, ?, ?, 14, ?, '99999', '2024-01-01', 1, 1, 1, "
                                    "1, 5000, 50, 50, ?, ?)"),
                     {srno, st.drCode, st.prevYear, st.formTag, st.quarter, st.fQuarter, serial,
                      QString::fromLatin1(section), QString::fromLatin1(code), QString::fromLatin1(bsr), srno, srno});
    };
    row(1, 1, "", "", "OLD");
    row(2, 2, "194J", "94J", "OLD");
    row(3, Value(), "194C", "94C", "OWN");

    struct Shown {
        const char* bsr;
        const char* date;
        const char* number;
        const char* section;
        const char* code;
        const char* tds;
        const char* interest;
        const char* others;
        const char* fee;
        const char* total;
    };
    const Shown first{"0510001", "07/07/2024", "10001", "194C", "94C", "1015.00", "7.00", "3.00", "2.00", "1027.00"},
        second{"0510002", "08/07/2024", "10002", "194J", "94J", "300.00", "0.00", "0.00", "0.00", "300.00"},
        firstChanged{"0510001", "07/07/2024", "10001", "194C", "94C", "1015.00", "9.00", "3.00", "2.00", "1029.00"};
    const auto expectRows = [&](Frm2627_Q_NewLatest* w, const Shown& one, const char* way) {
        SCOPED_TRACE(way);
        FlexGrid& g = *w->flx;
        // The grid row of the stored row `srno` (a row of no challan first).
        const auto rowOf = [&](int srno) {
            for (int r = 1; r < g.Rows(); ++r)
                if (g.TextMatrix(r, ColInternalSrNo) == QString::number(srno)) return r;
            ADD_FAILURE() << "no row " << srno;
            return 0;
        };
        for (const auto& [srno, s] : {std::pair{1, one}, std::pair{2, second}}) {
            SCOPED_TRACE(srno);
            const int r = rowOf(srno);
            EXPECT_EQ(g.TextMatrix(r, ColBankBranchCode), QString::fromLatin1(s.bsr));
            EXPECT_EQ(g.TextMatrix(r, ColChallanDepositDate), QString::fromLatin1(s.date));
            EXPECT_EQ(g.TextMatrix(r, ColChallanNo), QString::fromLatin1(s.number));
            EXPECT_EQ(g.TextMatrix(r, ColSectionCode), QString::fromLatin1(s.section));
            EXPECT_EQ(g.TextMatrix(r, ColTdsCode), QString::fromLatin1(s.code));
            EXPECT_EQ(g.TextMatrix(r, ColChallanTds), QString::fromLatin1(s.tds));
            EXPECT_EQ(g.TextMatrix(r, ColChallanInterest), QString::fromLatin1(s.interest));
            EXPECT_EQ(g.TextMatrix(r, ColChallanOthers), QString::fromLatin1(s.others));
            EXPECT_EQ(g.TextMatrix(r, ColChallanFee), QString::fromLatin1(s.fee));
            EXPECT_EQ(g.TextMatrix(r, ColChallanTotal), QString::fromLatin1(s.total));
        }
        // No challan: the row's own cells.
        EXPECT_EQ(g.TextMatrix(rowOf(3), ColBankBranchCode), QStringLiteral("OWN"));
        EXPECT_EQ(g.TextMatrix(rowOf(3), ColChallanNo), QStringLiteral("99999"));
    };

    // The deductor page, then the challan page (the rows loaded with it),
    // then the deductee page.
    w = openChallans(4010);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->SSTab->currentIndex(), 2);
    expectRows(w, first, "the challan page opened from the deductor page");
    // A challan's interest typed on its page: the deductee page shows it.
    typeCell(w, 1, w->ChlColInterest, QStringLiteral("9"));
    ASSERT_EQ(numericValue(w->Flx1->TextMatrix(1, w->ChlColInterest)), Decimal(9));
    tds::test::mousePress(w->CmdNext);
    ASSERT_EQ(w->SSTab->currentIndex(), 1);
    expectRows(w, firstChanged, "the deductee page opened from the challan page");
    // The deductee page straight from the deductor page.
    tds::test::mousePress(w->cmdDeductorDet);
    ASSERT_EQ(w->SSTab->currentIndex(), 0);
    tds::test::mousePress(w->CmdNext);
    ASSERT_EQ(w->SSTab->currentIndex(), 1);
    expectRows(w, firstChanged, "the deductee page opened from the deductor page");
    closeEditor(w);
}

// A statement of some thousands of rows (the pages read them in chunks at
// once) with the rows that are easy to get wrong among them: rows of no
// challan, an amount written with commas (read as the number before the
// first comma), rows whose deductee has no PAN (their reference number
// asked for), one purchase of goods near the end (the purchases column
// shown) and, in a 27Q, rows without a nature of remittance (asked for).
// The totals, each challan's annexure sums and the looks of every row are
// the figures and colours worked out here row by row.
TEST_F(DeducteeTabInTheWindow, TheSumsAndLooksOfALargeStatementAreThoseOfItsRows) {
    db().execute(QStringLiteral("INSERT INTO DEDUCTEE_MASTER (DECODE, DNAME, PAN, DrCode, DeducteeType) VALUES "
                                "(102, 'Hans Muller', 'PANNOTAVBL', 1, '1'), (103, 'Ana Silva', '', 1, '1')"));
    const int kRows = 9001;
    for (const int command : {4010, 4012}) {
        const bool q27 = command == 4012;
        SCOPED_TRACE(q27 ? "27Q" : "26Q");
        Frm2627_Q_NewLatest* w = openChallans(command);
        ASSERT_NE(w, nullptr);
        ASSERT_EQ(w->SSTab->currentIndex(), 2);
        const DeducteeStatement st = statementOf(*this, w);
        closeEditor(w);
        const int srBase = q27 ? 100000 : 0;
        for (int ch = 1; ch <= 3; ++ch)
            storeChallan(db(), st, srBase + ch, ch, "0510001", "2024-07-07", "10001", 100000, 0, 0, 0, 0, 0);

        // Row i: challan 1 + i % 3 but every tenth row none; deductee 101,
        // 102 (no PAN's form) or 103 (no PAN); amounts in paise.
        struct Sums {
            long long amount = 0, tds = 0, surcharge = 0, cess = 0, deposited = 0;
        } statement, byChallan[4];
        std::vector<char> refNoAsked(static_cast<size_t>(kRows)), remittanceAsked(static_cast<size_t>(kRows));
        {
            tds::db::Transaction tx(db());
            for (int i = 0; i < kRows; ++i) {
                const bool noChallan = i % 10 == 0;
                const int serial = 1 + i % 3;
                const int deductee = i % 7 == 3 ? 102 : i % 11 == 5 ? 103 : 101;
                const bool commas = i % 13 == 1;
                const bool purchase = i == kRows - 3;
                const long long amount = commas ? 100 : (1000 + i) * 100LL, tds = (10 + i % 7) * 100LL,
                                surcharge = i % 3 == 0 ? 100 : 0, cess = i % 4 == 0 ? 50 : 0,
                                deposited = tds + surcharge + cess;
                const bool remittanceMissing = q27 && i % 6 == 2;
                const auto rupees = [](long long paise) { return QString::number(paise / 100.0, 'f', 2); };
                db().execute(
                    QStringLiteral("INSERT INTO Deductee_Trans (SRNO, DRCODE, PREV_YEAR, FMNo, QUARTER, FQUARTER, "
                                   "DECODE, CHSRNO, SECCODE, COLLCODE, Sec_Id, AMTPAY, AmtDed, DEDSCHG, DEDCESS, "
                                   "DEDTOTTAXDEPO, Natr_Remit_ID, DDRecNo, RowNo) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                   "?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    {srBase * 10 + i + 1, st.drCode, st.prevYear, st.formTag, st.quarter, st.fQuarter, deductee,
                     noChallan ? Value() : Value(serial), purchase ? QStringLiteral("194Q") : QStringLiteral("194C"),
                     purchase ? QStringLiteral("94Q") : QStringLiteral("94C"), purchase ? 67 : 14,
                     commas ? Value(QStringLiteral("1,234.50")) : Value(rupees(amount)), rupees(tds),
                     rupees(surcharge), rupees(cess), rupees(deposited),
                     remittanceMissing ? Value() : Value(QStringLiteral("16")), i + 1, i + 1});
                refNoAsked[size_t(i)] = deductee != 101;
                remittanceAsked[size_t(i)] = remittanceMissing;
                if (noChallan) continue;
                for (Sums* s : {&statement, &byChallan[serial]}) {
                    s->amount += amount;
                    s->tds += tds;
                    s->surcharge += surcharge;
                    s->cess += cess;
                    s->deposited += deposited;
                }
            }
            tx.commit();
        }
        const auto shown = [](long long paise) { return tds::values::formatAmount(Decimal::fromUnits(paise * 100)); };
        const auto annexed = [&](long long paise) { return paise == 0 ? QString() : shown(paise); };

        w = openChallans(command);
        ASSERT_NE(w, nullptr);
        ASSERT_EQ(w->SSTab->currentIndex(), 2);
        // Each challan's annexure sums of its rows.
        for (int ch = 1; ch <= 3; ++ch) {
            SCOPED_TRACE(ch);
            int r = 1;
            while (r < w->Flx1->Rows() && w->Flx1->TextMatrix(r, w->ChlColSrNo) != QString::number(ch)) ++r;
            ASSERT_LT(r, w->Flx1->Rows());
            EXPECT_EQ(w->Flx1->TextMatrix(r, w->ChlColDedIncomeTax), annexed(byChallan[ch].tds));
            EXPECT_EQ(w->Flx1->TextMatrix(r, w->ChlColDedSurcharge), annexed(byChallan[ch].surcharge));
            EXPECT_EQ(w->Flx1->TextMatrix(r, w->ChlColDedCess), annexed(byChallan[ch].cess));
            EXPECT_EQ(w->Flx1->TextMatrix(r, w->ChlColDedTotal), annexed(byChallan[ch].deposited));
        }
        tds::test::mousePress(w->CmdNext);
        ASSERT_EQ(w->SSTab->currentIndex(), 1);
        FlexGrid& g = *w->flx;
        ASSERT_GE(g.Rows(), kRows + 1);
        // The totals under the grid.
        const auto startsWithFigure = [](QLabel* l, const QString& figure) {
            const QString t = l->text();
            const qsizetype at = t.indexOf(QStringLiteral(" : "));
            return at > 0 && (t.mid(at + 3) == figure || t.mid(at + 3).startsWith(figure + QStringLiteral(" (")));
        };
        EXPECT_TRUE(startsWithFigure(w->lblDedAmtPaid, shown(statement.amount))) << w->lblDedAmtPaid->text().toStdString();
        EXPECT_TRUE(startsWithFigure(w->lblDedTaxDed, shown(statement.deposited))) << w->lblDedTaxDed->text().toStdString();
        EXPECT_TRUE(startsWithFigure(w->lbltotTDS, shown(statement.tds))) << w->lbltotTDS->text().toStdString();
        EXPECT_TRUE(startsWithFigure(w->lbltotSurcharge, shown(statement.surcharge)))
            << w->lbltotSurcharge->text().toStdString();
        EXPECT_TRUE(startsWithFigure(w->lbltotEdCess, shown(statement.cess))) << w->lbltotEdCess->text().toStdString();
        // The looks of every row: its reference number an entry cell where
        // it is asked for, else shaded; a 27Q row's nature of remittance in
        // the colour of a cell asked for where it has none.
        const QColor shaded(224, 224, 224);
        int wrongRefNo = 0, wrongRemittance = 0;
        for (int r = 1; r <= kRows; ++r) {
            const int i = int(numericValue(g.TextMatrix(r, ColInternalSrNo)).units() / Decimal::kUnit) - srBase * 10 - 1;
            ASSERT_TRUE(i >= 0 && i < kRows) << r;
            wrongRefNo += g.CellBackColor(r, ColDeducteeRefNo) != (refNoAsked[size_t(i)] ? QColor() : shaded);
            wrongRemittance +=
                g.CellBackColor(r, ColRemittanceName) != (remittanceAsked[size_t(i)] ? DeducteeAskedColor() : QColor());
        }
        EXPECT_EQ(wrongRefNo, 0);
        EXPECT_EQ(wrongRemittance, 0);
        // The purchases column shows on the 26Q that has a purchase row.
        EXPECT_EQ(g.ColWidth(ColTotalValuePurchases) > 0, !q27);
        closeEditor(w);
    }
}
