// The component's way in: the properties, StartDIZO opening the window
// registered for the exact form name with the state its load reads, the
// run's one connection, and the Correction commands of the program.
#include <gtest/gtest.h>
#include <QDialog>
#include <QFile>
#include "dataaccess/CDataAccess.h"
#include "revised/RevisedCommands.h"
#include "revised/clsDIZO.h"
#include "revised_support.h"
#include "shell/DIZO_Main.h"
#include "shell/Dispatcher.h"
#include "shell/modError.h"

using namespace tds::revised;
using revised_test::Dialogs;
using revised_test::RevisedTest;

namespace {

class Component : public RevisedTest {
protected:
    // The main program's order of assignments.
    void prepare(clsDIZO& c, const QString& formName, const QString& osHigherXP = QStringLiteral("False")) {
        c.setDataPath(databasePath());
        c.setClientApp(0);
        c.setPrevEnd(QStringLiteral("2024"));
        c.setFormName(formName);
        c.setMainBgColor(QStringLiteral("15451044"));
        c.setOSHigherXP(osHigherXP);
    }
};

struct Loaded {
    QString formNo;
    bool fromSalary = false;
    QString tagAtLoad;
};

TEST_F(Component, StartOpensTheWindowOfTheFormNameWithItsState) {
    struct Case {
        const char* formName;
        const char* tag;
        const char* caption;
        const char* formNo;   // as the window's load sees it
        bool fromSalary;
    } cases[] = {
        {"FORM24Q4", "24", " Form No 24Q", "", true},
        {"FORM26Q", "26", " Form No 26Q", "26", false},
        {"FORM27Q", "27", " Form No 27Q", "27", false},
        {"FORM27EQ", "27E", " Form No 27EQ", "27E", false},
    };
    Loaded loaded;
    for (const char* name : {"FORM24Q4", "FORM26Q", "FORM27Q", "FORM27EQ"})
        registerStandIn(QString::fromLatin1(name), [&loaded] {
            loaded = {State().FormNo, State().FromSalaryReturn, QString()};
        });
    for (const Case& k : cases) {
        SCOPED_TRACE(k.formName);
        Dialogs d;
        clsDIZO c;
        prepare(c, QString::fromLatin1(k.formName));
        QString tag, caption;
        d.modal([&](QDialog& w) {
            tag = w.property("Tag").toString();
            caption = w.windowTitle();
            EXPECT_EQ(w.objectName(), QStringLiteral("StandIn"));
            w.reject();
        });
        c.StartDIZO();
        EXPECT_EQ(tag, QString::fromLatin1(k.tag));
        EXPECT_EQ(caption, QString::fromLatin1(k.caption));
        EXPECT_EQ(loaded.formNo, QString::fromLatin1(k.formNo));
        EXPECT_EQ(loaded.fromSalary, k.fromSalary);
        EXPECT_EQ(c.prevEnd(), QStringLiteral("2024"));
    }
}

TEST_F(Component, OnlyTheExactNameOpensAWindow) {
    registerStandIn(QStringLiteral("FORM24Q4"));
    for (const char* name : {"form24q4", " FORM24Q4", "FORM24Q4 ", "FORM24Q", ""}) {
        SCOPED_TRACE(name);
        Dialogs d;   // a window shown would be an unexpected modal
        clsDIZO c;
        prepare(c, QString::fromLatin1(name));
        c.StartDIZO();
        EXPECT_TRUE(tds::ui::DialogScript::log().isEmpty());
    }
    // A registered name without a window of its own opens nothing either.
    unregisterCorrectionWindow(QStringLiteral("FORM24Q4"));
    Dialogs d;
    clsDIZO c;
    prepare(c, QStringLiteral("FORM24Q4"));
    c.StartDIZO();
}

TEST_F(Component, Properties) {
    clsDIZO c;
    EXPECT_EQ(c.prevEnd(), QString());
    c.setMainBgColor(QStringLiteral("15451044"));
    EXPECT_EQ(c.mainBgColor(), QStringLiteral("15451044"));
    EXPECT_EQ(c.mainBgColor(), QStringLiteral("15451044"));

    const std::pair<const char*, const char*> words[] = {
        {"True", "True"}, {"False", "False"}, {"true", "True"}, {"FALSE", "False"}, {"-1", "True"}, {"0", "False"}};
    for (auto [in, out] : words) {
        c.setOSHigherXP(QString::fromLatin1(in));
        EXPECT_EQ(c.osHigherXP(), QString::fromLatin1(out)) << in;
    }
    c.setOSHigherXP(QStringLiteral("True"));
    for (const char* bad : {"Yes", "", "Truee"}) {
        EXPECT_THROW(c.setOSHigherXP(QString::fromLatin1(bad)), std::invalid_argument) << bad;
        EXPECT_EQ(c.osHigherXP(), QStringLiteral("True")) << bad;
    }
    EXPECT_EQ(c.run().state.QuoteChar, QString());
    c.setClientApp(0);
    EXPECT_EQ(c.run().state.QuoteChar, QStringLiteral("\""));
}

TEST_F(Component, ADatabaseThatCannotBeOpenedOpensNoWindowAndIsToldOnce) {
    registerStandIn(QStringLiteral("FORM26Q"));
    // A file keyed with another password than the installation's.
    const QString other = dir_->file(QStringLiteral("Data/Other.mdb"));
    {
        tds::db::Connection c;
        tds::test::makeDatabase(c, other, QStringLiteral("SomeOtherKey-0001"));
    }
    const QString missing = dir_->file(QStringLiteral("Data/Missing.mdb"));
    for (const QString& path : {missing, other}) {
        SCOPED_TRACE(path.toStdString());
        Dialogs d;
        clsDIZO c;
        EXPECT_THROW(c.setDataPath(path), tds::db::DbError);
        c.setPrevEnd(QStringLiteral("2024"));
        c.setFormName(QStringLiteral("FORM26Q"));
        d.ok();
        c.StartDIZO();
        ASSERT_EQ(d.messages().size(), 1);
        EXPECT_TRUE(d.messages().front().contains(path)) << d.messages().front().toStdString();
        EXPECT_FALSE(d.messages().front().contains(tds::settings::databasePassword()));
        EXPECT_EQ(d.lastTitle(), QStringLiteral("DIZO"));
    }
    // Opened on a good file afterwards, the window opens.
    Dialogs d;
    clsDIZO c;
    EXPECT_THROW(c.setDataPath(missing), tds::db::DbError);
    c.setDataPath(databasePath());
    c.setFormName(QStringLiteral("FORM26Q"));
    bool shown = false;
    d.modal([&](QDialog& w) {
        shown = true;
        w.reject();
    });
    c.StartDIZO();
    EXPECT_TRUE(shown);
}

// Inside the window every shared service runs on the run's connection: an
// uncommitted row of a save is seen by the next number, the program's
// shared connection and the data-access object alike.
TEST_F(Component, TheWindowsServicesRunOnTheRunsOneConnection) {
    tds::db::Connection& programs = DIZO_Main::Connection();
    const QString programTitle = modError::Title();
    const bool programXP = DIZO_Main::OSHigherXP;
    registerStandIn(QStringLiteral("FORM24Q4"));
    Dialogs d;
    clsDIZO c;
    prepare(c, QStringLiteral("FORM24Q4"), QStringLiteral("True"));
    d.modal([&](QDialog& w) {
        EXPECT_EQ(&DIZO_Main::Connection(), &Connection());
        EXPECT_NE(&DIZO_Main::Connection(), &programs);
        EXPECT_EQ(&DIZO_Main::Recordset(), &Recordset());
        EXPECT_EQ(modError::Title(), QStringLiteral("DIZO"));
        EXPECT_TRUE(DIZO_Main::OSHigherXP);
        EXPECT_EQ(State().PrevEnd, QStringLiteral("2024"));
        EXPECT_EQ(State().MainBgColor, QStringLiteral("15451044"));

        tds::db::Transaction t(Connection());
        Connection().execute(QStringLiteral("INSERT INTO GroupMaster (GCODE, GNAME) VALUES (41, 'NORTH')"));
        EXPECT_EQ(GetNextNo(QStringLiteral("GCODE"), QStringLiteral("GroupMaster")), QStringLiteral("42"));
        EXPECT_EQ(DIZO_Main::GetNextNo(QStringLiteral("GCODE"), QStringLiteral("GroupMaster")), QStringLiteral("42"));
        DatagateLib::RecordsetRef rs;
        ASSERT_TRUE(DataAccess().GetRecordset(QString(), QStringLiteral("SELECT GNAME FROM GroupMaster WHERE GCODE = 41"), rs));
        ASSERT_FALSE(rs->eof());
        EXPECT_EQ(rs->text(QStringLiteral("GNAME")), QStringLiteral("NORTH"));
        OpenRecordset(QStringLiteral("SELECT GNAME FROM GroupMaster WHERE GCODE = ?"), {41});
        EXPECT_EQ(DIZO_Main::Recordset().text(QStringLiteral("GNAME")), QStringLiteral("NORTH"));
        t.commit();
        w.accept();
    });
    c.StartDIZO();
    EXPECT_EQ(&DIZO_Main::Connection(), &programs);
    EXPECT_EQ(modError::Title(), programTitle);
    EXPECT_EQ(DIZO_Main::OSHigherXP, programXP);
    EXPECT_EQ(c.run().Connection().scalar(QStringLiteral("SELECT GNAME FROM GroupMaster WHERE GCODE = 41")).toText(),
              QStringLiteral("NORTH"));

    // A second DataPath closes the first connection before it opens again.
    c.setDataPath(databasePath());
    EXPECT_TRUE(c.run().IsOpen());
    DatagateLib::RecordsetRef rs;
    EXPECT_TRUE(c.run().DataAccess().GetRecordset(QString(), QStringLiteral("SELECT COUNT(*) AS n FROM GroupMaster"), rs));
}

TEST_F(Component, CorrectionCommandsOfTheProgramKeepItsYear) {
    RegisterRevisedCommands();
    DIZO_Main::DatabasePath = databasePath();
    DIZO_Main::PrevEnd = QStringLiteral("2024");
    DIZO_Main::ThemeColor = QStringLiteral("15451044");
    QString seen;
    registerStandIn(QStringLiteral("FORM27EQ"),
                    [&seen] { seen = State().FormNo + u'|' + State().PrevEnd + u'|' + State().MainBgColor; });
    {
        Dialogs d;
        d.modal([](QDialog& w) { w.reject(); });
        tds::shell::Dispatcher::execute(5010);
        EXPECT_EQ(seen, QStringLiteral("27E|2024|15451044"));
    }
    {
        Dialogs d;   // 5003 opens the 24Q correction window
        d.modal([](QDialog& w) { w.reject(); });
        tds::shell::Dispatcher::execute(5003);
    }
    for (const char* n : {"FORM24Q4", "FORM26Q", "FORM27Q"}) unregisterCorrectionWindow(QString::fromLatin1(n));
    EXPECT_EQ(DIZO_Main::PrevEnd, QStringLiteral("2024"));
    tds::shell::Dispatcher::unregisterComponent(tds::shell::Dispatcher::kRevisedReturns);
    DIZO_Main::DatabasePath.clear();
    DIZO_Main::PrevEnd.clear();
}

} // namespace
