// The group master, the bank and branch picker and the new-BSR-code dialog,
// driven through their widgets with scripted boxes and lists.
#include <gtest/gtest.h>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTreeWidget>
#include "masters/frmBSR.h"
#include "masters/frmMasterGroup.h"
#include "masters/frmNewBSR.h"
#include "masters_support.h"
#include "platform/core/product.h"
#include "platform/ui/testing.h"
#include "shell/frmMain.h"
#include "support/window_keys.h"

using namespace tds::masters;
using masters_test::Dialogs;
using masters_test::MastersTest;
using masters_test::column;
using masters_test::pick;
using masters_test::typeAndChoose;
using tds::ui::uitest::clickButton;

namespace {

// The main window, whose status line tells what a save did, for a test's
// life.
struct MainWindow {
    MainWindow() { frmMain::instance()->show(); }
    ~MainWindow() { frmMain::destroyInstance(); }
};
QString statusLine() { return frmMain::instance()->statusBar()->currentMessage(); }

class BankTest : public MastersTest {
protected:
    void SetUp() override {
        MastersTest::SetUp();
        bank.open(tds::settings::bankDatabasePath(), tds::settings::databasePassword());
    }
    void TearDown() override {
        bank.close();
        MastersTest::TearDown();
    }
    tds::db::Connection bank;
};

} // namespace

TEST_F(MastersTest, GroupSavedWithoutAMessage) {
    const MainWindow main;
    Dialogs dialogs;
    frmMasterGroup g;
    g.show();
    EXPECT_FALSE(g.Text1(2)->isEnabled());
    ASSERT_TRUE(clickButton(&g, QStringLiteral("&New")));
    EXPECT_EQ(g.Text1(0)->text(), QStringLiteral("1"));
    EXPECT_FALSE(g.Command1(0)->isEnabled());
    EXPECT_EQ(g.Command1(2)->text(), QStringLiteral("&Cancel"));
    g.Text1(2)->setText(QStringLiteral(" O'BRIEN TRADERS "));
    g.Text1(3)->setText(QStringLiteral("LINE 1"));
    // Another group takes code 1 meanwhile: the save draws the code afresh.
    addGroup(1, QStringLiteral("EARLIER"));
    ASSERT_TRUE(tds::test::pressButton(&g, QStringLiteral("Save")));
    EXPECT_TRUE(dialogs.messages().isEmpty());
    EXPECT_EQ(statusLine(), QStringLiteral("Group \"O'BRIEN TRADERS\" saved."));   // said, not asked
    EXPECT_EQ(g.Command1(1)->text(), QStringLiteral("&New"));
    EXPECT_TRUE(g.Text1(2)->text().isEmpty());
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT GNAME FROM GroupMaster WHERE GCODE = 2")).toText(),
              QStringLiteral("O'BRIEN TRADERS"));
}

TEST_F(MastersTest, GroupNameRefusedOnSaveAndOnUpdate) {
    const MainWindow main;
    Dialogs dialogs;
    addGroup(1, QStringLiteral("ABC"));
    addGroup(2, QStringLiteral("XYZ"));
    frmMasterGroup g;
    g.show();
    ASSERT_TRUE(clickButton(&g, QStringLiteral("&New")));
    struct Case {
        const char* name;
        const char* message;
    } cases[] = {{"   ", "Please enter the Group Name"}, {"abc", "Group Name already exist Please try another Group Name"}};
    for (const Case& c : cases) {
        g.Text1(2)->setText(QString::fromUtf8(c.name));
        dialogs.ok();
        ASSERT_TRUE(clickButton(&g, QStringLiteral("&Save")));
        EXPECT_EQ(dialogs.messages().last(), QString::fromUtf8(c.message));
        EXPECT_EQ(g.Command1(1)->text(), QStringLiteral("&Save"));   // still new
    }
    ASSERT_TRUE(clickButton(&g, QStringLiteral("&Cancel")));

    // Edit through the group list; an edited name passes the same checks.
    pick([](PickListWindow& w) { typeAndChoose(w, QStringLiteral("2")); });
    ASSERT_TRUE(clickButton(&g, QStringLiteral("&Edit")));
    EXPECT_EQ(g.Text1(2)->text(), QStringLiteral("XYZ"));
    EXPECT_EQ(g.Command1(0)->text(), QStringLiteral("&Update"));
    for (const Case& c : cases) {
        g.Text1(2)->setText(QString::fromUtf8(c.name));
        dialogs.ok();
        ASSERT_TRUE(clickButton(&g, QStringLiteral("&Update")));
        EXPECT_EQ(dialogs.messages().last(), QString::fromUtf8(c.message));
        EXPECT_EQ(g.Command1(0)->text(), QStringLiteral("&Update"));
    }
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT GNAME FROM GroupMaster WHERE GCODE = 2")).toText(), QStringLiteral("XYZ"));
    // Its own name, in another case, is no duplicate.
    g.Text1(2)->setText(QStringLiteral("xyz ltd"));
    const qsizetype asked = dialogs.messages().size();
    ASSERT_TRUE(tds::test::pressButton(&g, QStringLiteral("Update")));
    EXPECT_EQ(dialogs.messages().size(), asked);
    EXPECT_EQ(statusLine(), QStringLiteral("Group \"xyz ltd\" updated."));
    EXPECT_EQ(g.Command1(0)->text(), QStringLiteral("&Edit"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT GNAME FROM GroupMaster WHERE GCODE = 2")).toText(),
              QStringLiteral("xyz ltd"));

    // Edit with the list cancelled stays in browse mode.
    pick([](PickListWindow& w) { QTest::keyClick(w.findBox(), Qt::Key_Escape); });
    ASSERT_TRUE(clickButton(&g, QStringLiteral("&Edit")));
    EXPECT_EQ(g.Command1(0)->text(), QStringLiteral("&Edit"));
}

TEST_F(MastersTest, GroupDeletionGuards) {
    Dialogs dialogs;
    addGroup(1, QStringLiteral("ABC TRADERS"));
    addGroup(2, QStringLiteral("DEDUCTEES ONLY"));
    addDeductor(1, QStringLiteral("D"), 1);
    addDeductee(1, 1, 2);
    frmMasterGroup g;
    struct Case {
        const char* code;
        const char* question;
        const char* refusal;
    } cases[] = {
        {"1", "Are you sure you want to Delete the group 'Abc Traders'",
         "Can't delete this group. Deductor's existing under this group."},
        {"2", "Are you sure you want to Delete the group 'Deductees Only'",
         "Can't delete this group. Deductee's existing under this group."},
    };
    for (const Case& c : cases) {
        pick([&c](PickListWindow& w) { typeAndChoose(w, QString::fromUtf8(c.code)); });
        ASSERT_TRUE(clickButton(&g, QStringLiteral("&Edit")));
        dialogs.yes();
        dialogs.ok();
        ASSERT_TRUE(clickButton(&g, QStringLiteral("&Delete")));
        const QStringList m = dialogs.messages();
        ASSERT_GE(m.size(), 2);
        EXPECT_EQ(m[m.size() - 2], QString::fromUtf8(c.question));
        EXPECT_EQ(m.last(), QString::fromUtf8(c.refusal));
        EXPECT_EQ(dialogs.lastTitle(), QStringLiteral("Delete"));
        ASSERT_TRUE(clickButton(&g, QStringLiteral("&Cancel")));
    }
    db().execute(QStringLiteral("DELETE FROM DEDUCTEE_MASTER"));
    pick([](PickListWindow& w) { typeAndChoose(w, QStringLiteral("2")); });
    ASSERT_TRUE(clickButton(&g, QStringLiteral("&Edit")));
    dialogs.no();   // No keeps it
    ASSERT_TRUE(clickButton(&g, QStringLiteral("&Delete")));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM GroupMaster")), 2);
    dialogs.yes();
    dialogs.ok();
    ASSERT_TRUE(clickButton(&g, QStringLiteral("&Delete")));
    EXPECT_EQ(dialogs.messages().last(), QStringLiteral("Group Deleted."));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM GroupMaster")), 1);
    EXPECT_EQ(g.Command1(0)->text(), QStringLiteral("&Edit"));
}

TEST_F(BankTest, BanksAndBranchesPicked) {
    Dialogs dialogs;
    dialogs.ok();
    EXPECT_EQ(frmBSR::ShowBanks(0, 0, true), QString());
    EXPECT_EQ(dialogs.messages().last(), QStringLiteral("No Bank's defined."));

    bank.execute(QStringLiteral("INSERT INTO BANKMASTER VALUES (1, 'State Bank of India'), (2, 'Canara Bank')"));
    bank.execute(QStringLiteral("INSERT INTO BSR VALUES (1, '0510002', 'ZOO ROAD'), (1, '0510001', 'FORT'), "
                                "(1, '0510003', 'ANDHERI')"));
    pick([](PickListWindow& w) {
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Enter Bank Name"));
        EXPECT_EQ(column(w, 0), (QStringList{QStringLiteral("Canara Bank"), QStringLiteral("State Bank of India")}));
        typeAndChoose(w, QStringLiteral("st"));
    });
    EXPECT_EQ(frmBSR::ShowBanks(0, 0, true), QStringLiteral("State Bank of India"));   // as stored
    pick([](PickListWindow& w) { typeAndChoose(w, QStringLiteral("st")); });
    EXPECT_EQ(frmBSR::ShowBanks(0, 0, false), QStringLiteral("1"));

    // Branches by name; F2 lists by code, F3 by name again, the caption the bank's.
    pick([](PickListWindow& w) {
        auto& b = dynamic_cast<frmBSR&>(w);
        EXPECT_EQ(w.windowTitle(), QStringLiteral("State Bank of India Branches"));
        EXPECT_TRUE(b.newButton()->isVisibleTo(&b));
        EXPECT_TRUE(b.messageLabel()->isVisibleTo(&b));
        EXPECT_EQ(column(w, 0), (QStringList{"ANDHERI", "FORT", "ZOO ROAD"}));
        QTest::keyClick(w.findBox(), Qt::Key_F2);
        EXPECT_EQ(column(w, 0), (QStringList{"0510003", "0510001", "0510002"}));   // still by branch name
        EXPECT_EQ(w.list()->headerItem()->text(0), QStringLiteral("BSR Code"));
        QTest::keyClick(w.findBox(), Qt::Key_F3);
        EXPECT_EQ(w.list()->headerItem()->text(0), QStringLiteral("Branch Name"));
        typeAndChoose(w, QStringLiteral("fo"));
    });
    EXPECT_EQ(frmBSR::ShowBranches(0, 0, true, 1), QStringLiteral("0510001"));

    // Shift+Ctrl+Delete deletes the branch in the list.
    pick([&](PickListWindow& w) {
        EXPECT_EQ(w.windowTitle(), QStringLiteral("State Bank of India Branches"));
        w.list()->setCurrentItem(w.list()->topLevelItem(2));
        tds::ui::DialogScript::answerMessage(tds::ui::MsgResult::Yes);
        tds::ui::DialogScript::answerMessage(tds::ui::MsgResult::OK);
        QTest::keyClick(w.list(), Qt::Key_Delete, Qt::ShiftModifier | Qt::ControlModifier);
        EXPECT_EQ(w.itemCount(), 2);
        QTest::keyClick(w.findBox(), Qt::Key_Escape);
    });
    EXPECT_EQ(frmBSR::ShowBranches(0, 0, false, 1), QString());
    EXPECT_EQ(dialogs.messages().mid(dialogs.messages().size() - 2),
              (QStringList{QStringLiteral("Are you sure you want to delete the branch '0510002'"),
                           QStringLiteral("Record deleted.")}));
    EXPECT_EQ(bank.scalar(QStringLiteral("SELECT count(*) FROM BSR WHERE BSRCODE = '0510002'")).toInt(), 0);

    dialogs.ok();
    EXPECT_EQ(frmBSR::ShowBranches(0, 0, true, 2), QString());
    EXPECT_EQ(dialogs.messages().last(), QStringLiteral("No Branche(s) found."));
}

TEST_F(BankTest, NewBranchFromTheBranchList) {
    const MainWindow main;
    Dialogs dialogs;
    bank.execute(QStringLiteral("INSERT INTO BANKMASTER VALUES (4, 'Canara Bank')"));
    bank.execute(QStringLiteral("INSERT INTO BSR VALUES (4, '0240001', 'MAIN')"));
    pick([&](PickListWindow& w) {
        auto& b = dynamic_cast<frmBSR&>(w);
        tds::ui::DialogScript::answerModal([](QDialog& d) {
            auto* n = dynamic_cast<frmNewBSR*>(&d);
            ASSERT_NE(n, nullptr);
            EXPECT_EQ(n->bankBox()->currentText(), QStringLiteral("Canara Bank"));
            EXPECT_FALSE(n->bankBox()->isEnabled());   // chosen and fixed
            n->branchBox()->setText(QStringLiteral("fort"));
            QTest::keyClicks(n->bsrBox(), QStringLiteral("02400x02"));   // letters never get in
            EXPECT_EQ(n->bsrBox()->text(), QStringLiteral("0240002"));
            ASSERT_TRUE(tds::test::pressButton(n, QStringLiteral("Save")));
            EXPECT_EQ(statusLine(), QStringLiteral("BSR Code 0240002 added."));   // said, not asked
            EXPECT_TRUE(n->branchBox()->text().isEmpty());
            EXPECT_TRUE(n->bsrBox()->text().isEmpty());
            EXPECT_EQ(n->bankBox()->currentText(), QStringLiteral("Canara Bank"));
            n->close();
        });
        ASSERT_TRUE(clickButton(&b, QStringLiteral("&New")));
        EXPECT_EQ(w.itemCount(), 1);   // shown only after F2 or F3
        QTest::keyClick(w.findBox(), Qt::Key_F3);
        EXPECT_EQ(column(w, 0), (QStringList{"FORT", "MAIN"}));
        QTest::keyClick(w.findBox(), Qt::Key_Escape);
    });
    EXPECT_EQ(frmBSR::ShowBranches(0, 0, true, 4), QString());
}

TEST_F(BankTest, NewBsrCodeChecks) {
    Dialogs dialogs;
    bank.execute(QStringLiteral("INSERT INTO BANKMASTER VALUES (1, 'State Bank')"));
    bank.execute(QStringLiteral("INSERT INTO BSR VALUES (1, '0510001', 'FORT')"));
    frmNewBSR n;
    struct Case {
        const char* bankName;
        const char* branch;
        const char* bsr;
        const char* message;
        const char* title;
    } cases[] = {
        {"", "X", "0510009", "Please enter Bank Name", "BSR Code Entry"},
        {"State Bank", " ", "0510009", "Please enter Branch Name", "BSR Code Entry"},
        {"State Bank", "X", "", "Enter BSR Code", "BSR Code Entry"},
        {"Unknown Bank", "X", "0510009", "Please select the bank.", "BSR Code Entry"},
        {"state bank", "X", "051000", "Invalid BSR Code.\nBSR Code must be 7 digits", "BSR Code Entry"},
        {"State Bank", "X", "05-1000", "Invalid BSR Code.\nBSR Code must be 7 digits", "BSR Code Entry"},
        {"State Bank", "X", "0510001", "BSR Code already exists.", ""},
    };
    for (const Case& c : cases) {
        n.bankBox()->setEditText(QString::fromUtf8(c.bankName));
        n.branchBox()->setText(QString::fromUtf8(c.branch));
        n.bsrBox()->setText(QString::fromUtf8(c.bsr));
        dialogs.ok();
        n.Save();
        EXPECT_EQ(dialogs.messages().last(), QString::fromUtf8(c.message)) << c.bsr;
        EXPECT_EQ(dialogs.lastTitle(), *c.title ? QString::fromUtf8(c.title) : tds::kProductName) << c.bsr;
    }
    EXPECT_EQ(bank.scalar(QStringLiteral("SELECT count(*) FROM BSR")).toInt(), 1);
}

TEST_F(BankTest, UnknownBankOfferedForAdding) {
    Dialogs dialogs;
    bank.execute(QStringLiteral("INSERT INTO BANKMASTER VALUES (1, 'State Bank')"));
    frmNewBSR n;
    // An empty box and a listed name in another case raise no question.
    for (const char* typed : {"", "   ", "STATE bank"}) {
        n.bankBox()->setEditText(QString::fromUtf8(typed));
        n.CheckBankName();
    }
    EXPECT_TRUE(dialogs.messages().isEmpty());

    n.bankBox()->setEditText(QStringLiteral("Bank of O'Hara"));
    dialogs.no();
    n.CheckBankName();
    EXPECT_EQ(dialogs.messages().last(), QStringLiteral("Bank Name is not found.\nDo you want to Add 'Bank of O'Hara' to the list"));
    EXPECT_EQ(dialogs.lastTitle(), QStringLiteral("BSR Entry"));
    EXPECT_EQ(n.bankBox()->currentText(), QStringLiteral("Bank of O'Hara"));
    EXPECT_EQ(bank.scalar(QStringLiteral("SELECT count(*) FROM BANKMASTER")).toInt(), 1);

    dialogs.yes();
    n.CheckBankName();
    EXPECT_EQ(n.bankBox()->currentText(), QString());   // the list is reloaded, the box empty
    EXPECT_EQ(n.bankBox()->count(), 2);
    EXPECT_EQ(bank.scalar(QStringLiteral("SELECT BCODE FROM BANKMASTER WHERE BANKNAME = ?"),
                          {QStringLiteral("Bank of O'Hara")}).toInt(), 2);

    // A failed insert leaves the table as it was.
    bank.execute(QStringLiteral("CREATE TRIGGER no_banks BEFORE INSERT ON BANKMASTER BEGIN SELECT RAISE(ABORT, 'no'); END"));
    n.bankBox()->setEditText(QStringLiteral("Third Bank"));
    dialogs.yes();
    EXPECT_THROW(n.CheckBankName(), tds::db::DbError);
    EXPECT_EQ(bank.scalar(QStringLiteral("SELECT count(*) FROM BANKMASTER")).toInt(), 2);
    EXPECT_FALSE(bank.inTransaction());
}
