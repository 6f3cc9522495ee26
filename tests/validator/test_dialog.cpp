// Retcheck's window driven offscreen through its widgets.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>
#include "platform/ui/dialogs.h"
#include "platform/ui/testing.h"
#include "statements.h"
#include "validator/CValidateDlg.h"

using namespace rc;
using tds::ui::DialogScript;
using tds::ui::MsgResult;
using tds::validator::CValidateDlg;
namespace uitest = tds::ui::uitest;

namespace {

TEST(RetcheckDialog, EmptyPathBrowseAndValidate) {
    tds::ui::ScriptedDialogs scripted([](const QString& t) { ADD_FAILURE() << t.toStdString(); });
    CValidateDlg dlg;
    dlg.show();
    EXPECT_EQ(dlg.windowTitle(), "Retcheck");
    QStringList labels;
    for (QLabel* l : dlg.findChildren<QLabel*>()) labels << l->text();
    EXPECT_TRUE(labels.contains("2.052"));

    // Blanks only count as empty.
    dlg.edit(CValidateDlg::Field::Input)->setText("   ");
    DialogScript::answerMessage(MsgResult::OK);
    ASSERT_TRUE(uitest::clickButton(&dlg, "Validate"));
    EXPECT_EQ(DialogScript::messages(), QStringList{"Invalid Input or Error/Response or Upload file"});
    EXPECT_EQ(DialogScript::log().last().title, "Retcheck");

    QTemporaryDir dir;
    writeAll(dir.filePath("in.txt"), ns3File().text());
    auto click = [&](const char* name) {
        QPushButton* b = dlg.findChild<QPushButton*>(name);
        ASSERT_NE(b, nullptr);
        b->click();
    };
    DialogScript::answerOpenFile(dir.filePath("in.txt"));
    click("inputBrowse");
    DialogScript::answerSaveFile(dir.filePath("resp"));   // the save dialogs add ".txt"
    click("responseBrowse");
    DialogScript::answerSaveFile(dir.filePath("up.txt"));
    click("uploadBrowse");
    DialogScript::answerSaveFile("");                      // cancelled: nothing changes
    click("uploadBrowse");
    EXPECT_EQ(dlg.edit(CValidateDlg::Field::Input)->text(), dir.filePath("in.txt"));
    EXPECT_EQ(dlg.edit(CValidateDlg::Field::Response)->text(), dir.filePath("resp.txt"));
    EXPECT_EQ(dlg.edit(CValidateDlg::Field::Upload)->text(), dir.filePath("up.txt"));

    for (int i = 0; i < 6; ++i) DialogScript::answerMessage(MsgResult::OK);
    ASSERT_TRUE(uitest::clickButton(&dlg, "Validate"));
    const QStringList m = DialogScript::messages();
    ASSERT_EQ(m.size(), 7);
    EXPECT_EQ(m[1], "Valid File");
    EXPECT_EQ(m.last(), "Validation Completed");
    EXPECT_TRUE(QFile::exists(dir.filePath("up.txt")));
    EXPECT_TRUE(dlg.isVisible());   // the window stays for the next file
}

} // namespace
