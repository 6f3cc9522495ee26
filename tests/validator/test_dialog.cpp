// Retcheck's window driven offscreen through its widgets.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include "platform/ui/dialogs.h"
#include "platform/ui/testing.h"
#include "statements.h"
#include "validator/CValidateDlg.h"
#include "support/window_keys.h"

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
        tds::test::mousePress(b);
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

TEST(RetcheckDialog, AFileOfAnotherLayoutIsRefusedNamingTheTypesChecked) {
    // A statement of the current layout, as the program writes it: typed
    // into the boxes and validated with a click, as a user would.
    tds::ui::ScriptedDialogs scripted([](const QString& t) { ADD_FAILURE() << t.toStdString(); });
    CValidateDlg dlg;
    dlg.show();
    QTemporaryDir dir;
    writeAll(dir.filePath("in.txt"), "1^FH^NS1^R^19122026^1^D^DELA12345B^1^TDSDESK^^^^^^^^\r\n2^BH^1^1^26Q^^^\r\n");
    const struct {
        const char* box;
        QString path;
    } boxes[] = {{"input", dir.filePath("in.txt")}, {"response", dir.filePath("resp.txt")},
                 {"upload", dir.filePath("up.txt")}};
    for (const auto& b : boxes) {
        QLineEdit* edit = dlg.findChild<QLineEdit*>(b.box);
        ASSERT_NE(edit, nullptr) << b.box;
        QTest::mouseClick(edit, Qt::LeftButton);
        QTest::keyClicks(edit, b.path);
        EXPECT_EQ(edit->text(), b.path);
    }
    QPushButton* validate = nullptr;
    for (QPushButton* p : dlg.findChildren<QPushButton*>())
        if (p->text() == "Validate") validate = p;
    ASSERT_NE(validate, nullptr);
    DialogScript::answerMessage(MsgResult::OK);
    QTest::mouseClick(validate, Qt::LeftButton);
    EXPECT_EQ(DialogScript::messages(), QStringList{invalidTypeMessage(QDate::currentDate())});
    EXPECT_EQ(DialogScript::log().last().title, "Retcheck");
    // The response file keeps its layout.
    EXPECT_EQ(readAll(dir.filePath("resp.txt")), invalidTypeResponse());
    EXPECT_FALSE(QFile::exists(dir.filePath("up.txt")));
}

} // namespace

namespace {

// A refused file leaves no upload file and no work file beside it, empty
// or not: only the response file tells what was wrong. An empty statement
// left an empty upload file and its "_t.txt" work file.
TEST(RetcheckDialog, ARefusedFileLeavesNoUploadOrWorkFile) {
    tds::ui::ScriptedDialogs scripted([](const QString& t) { ADD_FAILURE() << t.toStdString(); });
    CValidateDlg dlg;
    dlg.show();
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"an empty file", ""},
        {"a file of another layout", "1^FH^NS1^R^19122026^1^D^DELA12345B^1^TDSDESK^^^^^^^^\r\n2^BH^1^1^26Q^^^\r\n"},
        {"a file header alone", ns3File().text().substr(0, ns3File().text().find('\n') + 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        writeAll(dir.filePath("in.txt"), c.text);
        dlg.edit(CValidateDlg::Field::Input)->setText(dir.filePath("in.txt"));
        dlg.edit(CValidateDlg::Field::Response)->setText(dir.filePath("resp.txt"));
        dlg.edit(CValidateDlg::Field::Upload)->setText(dir.filePath("up.fvu"));
        for (int i = 0; i < 4; ++i) DialogScript::answerMessage(MsgResult::OK);
        QPushButton* validate = nullptr;
        for (QPushButton* p : dlg.findChildren<QPushButton*>())
            if (p->text() == "Validate") validate = p;
        ASSERT_NE(validate, nullptr);
        QTest::mouseClick(validate, Qt::LeftButton);
        EXPECT_FALSE(DialogScript::messages().contains("Valid File")) << DialogScript::messages().join('|').toStdString();
        EXPECT_FALSE(QFile::exists(dir.filePath("up.fvu")));
        EXPECT_FALSE(QFile::exists(dir.filePath("up_t.txt")));
        DialogScript::end();
        DialogScript::begin();
    }
}

} // namespace
