// The year window, driven through its widgets, and the start-up around it.
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QLockFile>
#include <QPushButton>
#include <QTest>

#include "platform/db/datafolder.h"
#include "platform/db/schema.h"
#include "platform/ui/testing.h"
#include "shell/DIZO_Validators.h"
#include "shell/frmSplash.h"
#include "shell/frmYearSel.h"
#include "shell/modetds.h"
#include "shellfixture.h"
#include "support/window_keys.h"

using namespace shelltest;
using tds::ui::DialogScript;
using tds::ui::MsgResult;

namespace {

class YearWindow : public ShellTest {};

// Runs the year window with a driver and returns what its box showed.
QString shownYear;
void queueYearWindow(std::function<void(frmYearSel&)> drive) {
    DialogScript::answerModal([drive](QDialog& d) {
        auto& w = static_cast<frmYearSel&>(d);
        shownYear = w.txtYear->text();
        drive(w);
    });
}
void runYearWindow(std::function<void(frmYearSel&)> drive) {
    queueYearWindow(std::move(drive));
    frmYearSel::ShowForm();
}

void typeYear(frmYearSel& w, const QString& text) {
    w.txtYear->selectAll();
    w.txtYear->del();
    QTest::keyClicks(w.txtYear, text);
}

const QString kRange = QStringLiteral("Enter the year between 2004 and 2026.");
const QString kFormat = QStringLiteral("Invalid Year.\nPlease enter in 'yyyy' Format");
const QString kExit = QStringLiteral("Do you want to exit Velmar e-TDS.");

} // namespace

TEST_F(YearWindow, ProposesTheYearByTheTwentySixthOfApril) {
    struct Case { QDate today; const char* year; };
    for (const Case& c : {Case{QDate(2025, 4, 25), "2025"}, Case{QDate(2025, 4, 26), "2026"}}) {
        DIZO_Main::PrevEnd.clear();
        DIZO_Main::SetClock([d = c.today] { return d; });
        runYearWindow([](frmYearSel& w) { w.reject(); });
        EXPECT_EQ(shownYear, QString::fromLatin1(c.year));
    }
    // After the last year end the program accepts, that year is proposed,
    // and Done pressed with the mouse takes it without a message.
    modetds::RegWrite(QStringLiteral("CloseBtn"), QStringLiteral("Stop"));
    for (const QDate today : {QDate(2026, 4, 26), QDate(2026, 12, 19), QDate(2031, 1, 2)}) {
        DIZO_Main::PrevEnd.clear();
        DIZO_Main::SetClock([today] { return today; });
        DialogScript::begin();
        bool closed = false;
        runYearWindow([&](frmYearSel& w) {
            QTest::mouseClick(w.cmdDone, Qt::LeftButton);
            closed = !w.isVisible();
            if (!closed) w.reject();
        });
        EXPECT_EQ(shownYear, QStringLiteral("2026")) << today.toString(Qt::ISODate).toStdString();
        EXPECT_TRUE(closed) << today.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(DIZO_Main::PrevEnd, QStringLiteral("2026"));
        EXPECT_TRUE(DialogScript::messages().isEmpty());
    }
    // A year once chosen is shown again.
    DIZO_Main::PrevEnd = QStringLiteral("2019");
    runYearWindow([](frmYearSel& w) { w.reject(); });
    EXPECT_EQ(shownYear, QStringLiteral("2019"));
}

TEST_F(YearWindow, RefusesYearsOutsideTheRangeAndBadTexts) {
    modetds::RegWrite(QStringLiteral("CloseBtn"), QStringLiteral("Stop"));
    DIZO_Main::PrevEnd = QStringLiteral("2024");
    struct Case { const char* typed; QStringList messages; };
    const Case cases[] = {
        {"2027", {kRange}},
        {"2003", {kRange}},
        {"999", {kFormat}},
        {"", {}},   // blanks: refused without a message
    };
    for (const Case& c : cases) {
        DialogScript::begin();
        bool stayedOpen = false;
        queueYearWindow([&](frmYearSel& w) {
            typeYear(w, QString::fromLatin1(c.typed));
            tds::test::mousePress(w.cmdDone);
            stayedOpen = w.isVisible();
            w.reject();
        });
        for (int i = 0; i < c.messages.size(); ++i) DialogScript::answerMessage(MsgResult::OK);
        frmYearSel::ShowForm();
        EXPECT_TRUE(stayedOpen) << c.typed;
        EXPECT_EQ(DialogScript::messages(), c.messages) << c.typed;
        EXPECT_EQ(DIZO_Main::PrevEnd, QStringLiteral("2024")) << c.typed;
        EXPECT_EQ(modetds::RegRead(QStringLiteral("CloseBtn")), QStringLiteral("Stop")) << c.typed;
    }
    EXPECT_FALSE(frmMain::exists() && frmMain::instance()->isVisible());
    // Two blanks pass the key filter only as a paste; the check itself is silent.
    DialogScript::begin();
    EXPECT_FALSE(DIZO_Main::IsValidYear(QStringLiteral("  ")));
    EXPECT_TRUE(DialogScript::messages().isEmpty());
}

TEST_F(YearWindow, DoneWithAGoodYearShowsTheMainWindowWithTheYear) {
    modetds::RegWrite(QStringLiteral("CloseBtn"), QStringLiteral("Stop"));
    bool closed = false;
    runYearWindow([&](frmYearSel& w) {
        typeYear(w, QStringLiteral("2025"));
        QTest::keyClick(w.txtYear, Qt::Key_Return);   // Enter in the box runs Done
        closed = !w.isVisible();
    });
    EXPECT_TRUE(closed);
    EXPECT_EQ(DIZO_Main::PrevEnd, QStringLiteral("2025"));
    EXPECT_EQ(modetds::RegRead(QStringLiteral("CloseBtn")), QStringLiteral("Start"));
    ASSERT_TRUE(frmMain::exists());
    EXPECT_TRUE(frmMain::instance()->isVisible());
    EXPECT_EQ(frmMain::instance()->windowTitle(), QStringLiteral(":: Velmar e-TDS :: [Year end on 31/03/2025]"));
    EXPECT_TRUE(frmMain::instance()->windowTitle().endsWith(QStringLiteral(" [Year end on 31/03/2025]")));
}

TEST_F(YearWindow, TheYearBoxTakesDigitsAndMinusOnly) {
    runYearWindow([](frmYearSel& w) {
        typeYear(w, QStringLiteral("2a0.2 4x"));
        EXPECT_EQ(w.txtYear->text(), QStringLiteral("2024"));
        typeYear(w, QStringLiteral("-12345"));
        EXPECT_EQ(w.txtYear->text(), QStringLiteral("-123"));   // at most four characters
        w.reject();
    });
}

TEST_F(YearWindow, CloseAtStartUpAsksAndYesEndsTheProgram) {
    modetds::RegWrite(QStringLiteral("CloseBtn"), QStringLiteral("Stop"));
    queueYearWindow([&](frmYearSel& w) {
        QTest::keyClick(w.txtYear, Qt::Key_Escape);   // Escape runs Close
        EXPECT_TRUE(w.isVisible());                   // No keeps the window
        EXPECT_EQ(endings, 0);
        tds::test::mousePress(w.cmdClose);
        EXPECT_FALSE(w.isVisible());
    });
    DialogScript::answerMessage(MsgResult::No);
    DialogScript::answerMessage(MsgResult::Yes);
    frmYearSel::ShowForm();
    EXPECT_EQ(DialogScript::messages(), (QStringList{kExit, kExit}));
    EXPECT_EQ(endings, 1);
    EXPECT_FALSE(frmMain::exists() && frmMain::instance()->isVisible());
}

TEST_F(YearWindow, CloseFromChangeYearKeepsTheYearWithoutAQuestion) {
    modetds::RegWrite(QStringLiteral("CloseBtn"), QStringLiteral("Start"));
    DIZO_Main::PrevEnd = QStringLiteral("2022");
    runYearWindow([](frmYearSel& w) {
        typeYear(w, QStringLiteral("2023"));
        tds::test::mousePress(w.cmdClose);
    });
    EXPECT_EQ(DIZO_Main::PrevEnd, QStringLiteral("2022"));
    EXPECT_TRUE(DialogScript::messages().isEmpty());
    EXPECT_EQ(endings, 0);
    // A value never written reads "ERROR": Close only closes.
    QFile::remove(tds::settings::programPath(QStringLiteral("registry.ini")));
    runYearWindow([](frmYearSel& w) { tds::test::mousePress(w.cmdClose); });
    EXPECT_TRUE(DialogScript::messages().isEmpty());
}

// ---------------------------------------------------------------- start-up

namespace {
class StartUp : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        DIZO_Main::OpenConnection(0);   // start-up opens it itself
        DIZO_Main::DatabasePath.clear();
        DIZO_Main::SetClock([] { return QDate(2025, 6, 1); });
    }
};
} // namespace

TEST_F(StartUp, ZelStartGoesStraightToTheYearWindowThenTheMainWindow) {
    queueYearWindow([](frmYearSel& w) {
        EXPECT_EQ(frmSplash::current(), nullptr);
        EXPECT_EQ(modetds::RegRead(QStringLiteral("CloseBtn")), QStringLiteral("Stop"));
        tds::test::mousePress(w.cmdDone);
    });
    EXPECT_TRUE(DIZO_Main::Main({QStringLiteral("/zel"), QStringLiteral("/tcs")}));
    EXPECT_EQ(shownYear, QStringLiteral("2026"));   // the proposal on 1 June 2025
    EXPECT_EQ(DIZO_Main::PrevEnd, QStringLiteral("2026"));
    EXPECT_TRUE(DIZO_Main::ZelEdition);
    EXPECT_TRUE(DIZO_Main::TCSEnabled);
    EXPECT_FALSE(DIZO_Main::OSHigherXP);
    EXPECT_EQ(DIZO_Main::ThemeColor, QStringLiteral("15451044"));   // no PTHEME stored
    EXPECT_EQ(DIZO_Main::DatabasePath, tds::settings::mainDatabasePath());
    EXPECT_TRUE(DIZO_Main::Connection().isOpen());
    EXPECT_EQ(modetds::RegRead(QStringLiteral("ProdctLook")), QStringLiteral("zel"));
    EXPECT_EQ(modetds::RegRead(QStringLiteral("Version")), QStringLiteral("16.3.0"));
    EXPECT_EQ(modetds::RegRead(QStringLiteral("CloseBtn")), QStringLiteral("Start"));
    ASSERT_TRUE(frmMain::exists());
    EXPECT_TRUE(frmMain::instance()->isVisible());
    EXPECT_EQ(frmMain::instance()->windowTitle(), QStringLiteral(":: Velmar e-TDS :: [Year end on 31/03/2026]"));
}

TEST_F(StartUp, TheSplashShowsTheVersionThenRunsTheYearWindowOnTheThirdTick) {
    DIZO_Main::DatabasePath = tds::settings::mainDatabasePath();
    DIZO_Main::OpenConnection(1);
    DIZO_Main::SetParameter(QStringLiteral("PTHEME"), QStringLiteral("4605510"), QStringLiteral("Project Theme"));
    DIZO_Main::OpenConnection(0);
    EXPECT_TRUE(DIZO_Main::Main({QStringLiteral("/GrtrWinXP")}));
    frmSplash* splash = frmSplash::current();
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(splash->isVisible());
    EXPECT_FALSE(splash->CmdContinue->isVisible());
    EXPECT_EQ(splash->lblVersion->text(), QStringLiteral("Version 16.3.0"));
    EXPECT_EQ(splash->lblEdition->text(), QStringLiteral("Velmar e-TDS"));
    EXPECT_EQ(modetds::RegRead(QStringLiteral("ProdctLook")), QStringLiteral("kop"));
    EXPECT_EQ(DIZO_Main::ThemeColor, QStringLiteral("4605510"));
    EXPECT_TRUE(DIZO_Main::OSHigherXP);
    EXPECT_FALSE(frmMain::exists());
    EXPECT_TRUE(splash->Timer1->isActive());
    splash->Timer1->stop();   // the test ticks it by hand
    splash->Timer1_Timer();
    splash->Timer1_Timer();
    EXPECT_TRUE(splash->isVisible());
    EXPECT_EQ(DialogScript::log().size(), 0);
    queueYearWindow([](frmYearSel& w) {
        typeYear(w, QStringLiteral("2023"));
        tds::test::mousePress(w.cmdDone);
    });
    splash->Timer1_Timer();
    EXPECT_EQ(frmSplash::current(), nullptr);
    EXPECT_EQ(DIZO_Main::PrevEnd, QStringLiteral("2023"));
    ASSERT_TRUE(frmMain::exists());
    EXPECT_TRUE(frmMain::instance()->isVisible());
    EXPECT_EQ(endings, 0);
}

// A start after a killed backup finds its working copy in the Data folder:
// it goes, and the user is told what went and that the data file is as it
// was; the log keeps it. (The start tidied the folder without a word.)
TEST_F(StartUp, WhatAKilledRunLeftIsTidiedToldAndLogged) {
    const QString left = tds::settings::backupWorkingCopyPath();
    ASSERT_TRUE(QFile::copy(tds::settings::mainDatabasePath(), left));
    DialogScript::answerMessage(MsgResult::OK);
    queueYearWindow([](frmYearSel& w) { tds::test::mousePress(w.cmdDone); });
    EXPECT_TRUE(DIZO_Main::Main({QStringLiteral("/zel")}));
    EXPECT_FALSE(QFile::exists(left));
    ASSERT_EQ(DialogScript::messages().size(), 1);
    const QString told = DialogScript::messages()[0];
    EXPECT_TRUE(told.contains(QStringLiteral("has been removed or made empty again: ") + left)) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("Your data file ") + tds::settings::mainDatabasePath() +
                              QStringLiteral(" is as it was; nothing else was changed.")))
        << told.toStdString();
    QFile log(tds::settings::programPath(QStringLiteral("errors.log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromLocal8Bit(log.readAll()).contains(told));
}

// A start after a run killed during a job on the data file (its mark left
// in the Data folder): the user is told which job was undone and that
// nothing of it was kept, the log keeps it, and the mark goes; a killed
// conversion's part copy of the data file goes with it and is named. (The
// start said nothing of the work undone, and left the part copy.)
namespace {
void startAfterAKilledJob(const QString& job, const QString& words, bool partCopy) {
    const QString data = tds::settings::dataDir(), mark = QDir(data).filePath(QStringLiteral("VDB.job"));
    {
        // The mark as the killed run left it: made by the job, never removed.
        const tds::db::JobMark running(job);
        ASSERT_TRUE(QFile::copy(mark, mark + QStringLiteral(".left")));
    }
    ASSERT_TRUE(QFile::rename(mark + QStringLiteral(".left"), mark));
    ASSERT_EQ(tds::db::interruptedJob(data), job);
    const QString part = tds::db::conversionKeepCopyPath();
    if (partCopy) ASSERT_TRUE(QFile::copy(tds::settings::mainDatabasePath(), part));
    DialogScript::answerMessage(MsgResult::OK);
    queueYearWindow([](frmYearSel& w) { tds::test::mousePress(w.cmdDone); });
    EXPECT_TRUE(DIZO_Main::Main({QStringLiteral("/zel")}));
    ASSERT_EQ(DialogScript::messages().size(), 1);
    const QString told = DialogScript::messages()[0];
    EXPECT_TRUE(told.startsWith(QStringLiteral("The last run of the program ended before %1 was done (it was stopped, "
                                               "or the power failed). It has been undone: nothing of it was kept, and "
                                               "your data file %2 is as it was before it began.")
                                    .arg(words, tds::settings::mainDatabasePath())))
        << told.toStdString();
    EXPECT_EQ(told.contains(QStringLiteral("has been removed or made empty again: ") + part), partCopy) << told.toStdString();
    EXPECT_FALSE(QFile::exists(part));
    EXPECT_EQ(tds::db::interruptedJob(data), QString());
    QFile log(tds::settings::programPath(QStringLiteral("errors.log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromLocal8Bit(log.readAll()).contains(told));
}
} // namespace

TEST_F(StartUp, AnImportAKilledRunLeftUndoneIsToldAtTheNextStart) {
    startAfterAKilledJob(QStringLiteral("import"), QStringLiteral("the import of a statement file"), false);
}

TEST_F(StartUp, AConversionAKilledRunLeftUndoneIsToldWithItsPartCopyRemoved) {
    startAfterAKilledJob(QStringLiteral("conversion"), QStringLiteral("the conversion of the data file"), true);
}

// A run killed after its job committed, before the job removed its mark:
// the start tells the job as done, its rows in the file, since the file
// shows the job's commit (it was told as undone, "nothing of it was
// kept"). A mark of a data file replaced since (as the advice to restore
// it tells) is not told about the file there now, nor is a folder that
// happens to bear the mark's name.
TEST_F(StartUp, AJobKilledAfterItsCommitIsToldAsDoneAndAMarkOfAnotherFileNotAtAll) {
    const QString data = tds::settings::dataDir(), mark = QDir(data).filePath(QStringLiteral("VDB.job"));
    const QString main = tds::settings::mainDatabasePath(), key = tds::settings::databasePassword();
    {
        tds::db::Connection c;
        c.open(main, key);
        const tds::db::JobMark running(QStringLiteral("correction save"));
        tds::db::Transaction t(c);
        c.execute(QStringLiteral("INSERT INTO SYSPARAM (PR_CODE, PR_VALUE) VALUES ('KILLTEST', 'kept')"));
        t.commit();
        ASSERT_TRUE(QFile::copy(mark, mark + QStringLiteral(".left")));
    }
    ASSERT_TRUE(QFile::rename(mark + QStringLiteral(".left"), mark));
    DialogScript::answerMessage(MsgResult::OK);
    queueYearWindow([](frmYearSel& w) { tds::test::mousePress(w.cmdDone); });
    EXPECT_TRUE(DIZO_Main::Main({QStringLiteral("/zel")}));
    ASSERT_EQ(DialogScript::messages().size(), 1);
    const QString told = DialogScript::messages()[0];
    EXPECT_TRUE(told.startsWith(QStringLiteral("The last run of the program ended just after the save of a correction "
                                               "statement was done, before it could say so (it was stopped, or the "
                                               "power failed). It is done: all of it was kept in your data file %1.")
                                    .arg(main)))
        << told.toStdString();
    EXPECT_FALSE(told.contains(QStringLiteral("undone"))) << told.toStdString();
    EXPECT_EQ(DIZO_Main::Connection().scalar(QStringLiteral("SELECT PR_VALUE FROM SYSPARAM WHERE PR_CODE = 'KILLTEST'")).toText(),
              QStringLiteral("kept"));
    EXPECT_FALSE(QFile::exists(mark));
    DIZO_Main::OpenConnection(0);
    SingleInstance::release();
    frmMain::destroyInstance();

    // The mark of a job killed before its commit, then the data file
    // replaced by an empty one, as the advice to restore it says.
    {
        const tds::db::JobMark running(QStringLiteral("merge"));
        ASSERT_TRUE(QFile::copy(mark, mark + QStringLiteral(".left")));
    }
    ASSERT_TRUE(QFile::rename(mark + QStringLiteral(".left"), mark));
    ASSERT_TRUE(QFile::remove(main));
    tds::db::schema::createDatabase(main, key, tds::db::schema::Kind::Main);
    EXPECT_EQ(tds::db::interruptedJob(data), QString());
    ASSERT_TRUE(QFile::remove(mark) && QDir().mkpath(mark));
    EXPECT_EQ(tds::db::interruptedJob(data), QString());
    queueYearWindow([](frmYearSel& w) { tds::test::mousePress(w.cmdDone); });
    const qsizetype shownBefore = DialogScript::messages().size();
    EXPECT_TRUE(DIZO_Main::Main({QStringLiteral("/zel")}));
    EXPECT_EQ(DialogScript::messages().size(), shownBefore) << DialogScript::messages().join(u'|').toStdString();
    EXPECT_TRUE(QFileInfo(mark).isDir());
    QDir(mark).removeRecursively();
}

TEST_F(StartUp, ASecondInstanceIsToldAndEnds) {
    QLockFile other(tds::settings::programPath(QStringLiteral("Tdsdesk.lock")));
    ASSERT_TRUE(other.tryLock(0));
    DialogScript::answerMessage(MsgResult::OK);
    EXPECT_FALSE(DIZO_Main::Main({QStringLiteral("/zel")}));
    EXPECT_EQ(DialogScript::messages(), (QStringList{QStringLiteral("Already another instance of applications is running. \n"
                                                                    "Close the opened application and try again.")}));
    EXPECT_FALSE(DIZO_Main::Connection().isOpen());
    EXPECT_EQ(modetds::RegRead(QStringLiteral("CloseBtn")), QStringLiteral("ERROR"));
}

TEST_F(StartUp, ADatabaseThatWillNotOpenIsLoggedAndEnds) {
    QFile::remove(tds::settings::mainDatabasePath());
    DialogScript::answerMessage(MsgResult::OK);
    EXPECT_FALSE(DIZO_Main::Main({QStringLiteral("/zel")}));
    ASSERT_EQ(DialogScript::messages().size(), 1);
    EXPECT_TRUE(DialogScript::messages()[0].startsWith(QStringLiteral(" Error: ")));
    QFile log(tds::settings::programPath(QStringLiteral("errors.log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString line = QString::fromLocal8Bit(log.readAll());
    EXPECT_TRUE(line.endsWith(QStringLiteral(" Sub - Main \r\n"))) << line.toStdString();
    EXPECT_FALSE(line.contains(tds::settings::databasePassword()));
    EXPECT_FALSE(frmMain::exists());
}

TEST_F(StartUp, ADataFileWithoutTheTablesIsRefusedByName) {
    const QString path = tds::settings::mainDatabasePath();
    const QString key = tds::settings::databasePassword();
    struct Case { const char* name; std::function<void()> spoil; const char* why; };
    const std::vector<Case> cases = {
        {"cut to 0 bytes", [&] { QFile f(path); ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)); }, "is empty"},
        {"keyed but no tables", [&] {
             QFile::remove(path);
             tds::db::Connection c;
             c.create(path, key);
             c.execute(QStringLiteral("PRAGMA user_version = 1"));
         }, "holds no tables"},
        {"a table lost", [&] {
             tds::db::Connection c;
             c.open(path, key);
             c.execute(QStringLiteral("DROP TABLE DEDUCTOR_MASTER"));
         }, "lacks the tables DEDUCTOR_MASTER"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(path);
        tds::db::schema::createDatabase(path, key, tds::db::schema::Kind::Main);
        c.spoil();
        const QByteArray before = [&] { QFile f(path); f.open(QIODevice::ReadOnly); return f.readAll(); }();
        const qsizetype shownBefore = DialogScript::messages().size();
        DialogScript::answerMessage(MsgResult::OK);
        EXPECT_FALSE(DIZO_Main::Main({QStringLiteral("/zel")}));
        ASSERT_EQ(DialogScript::messages().size(), shownBefore + 1);
        const QString shown = DialogScript::messages().last();
        EXPECT_TRUE(shown.contains(path)) << shown.toStdString();
        EXPECT_TRUE(shown.contains(QLatin1String(c.why))) << shown.toStdString();
        EXPECT_FALSE(frmMain::exists());
        // The file is left as it was, for the user to restore.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), before);
        f.close();
        DIZO_Main::OpenConnection(0);
        SingleInstance::release();
    }
}

TEST_F(StartUp, YesOnCloseAtStartUpEndsWithoutTheMainWindow) {
    DialogScript::answerModal([](QDialog& d) { tds::test::mousePress(static_cast<frmYearSel&>(d).cmdClose); });
    DialogScript::answerMessage(MsgResult::Yes);
    EXPECT_FALSE(DIZO_Main::Main({QStringLiteral("/zel")}));
    EXPECT_EQ(endings, 1);
    EXPECT_FALSE(frmMain::exists() && frmMain::instance()->isVisible());
}
