// The logger, the system helpers and the start-up rules that need no window.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTableWidget>
#include <QThread>
#include <QVBoxLayout>

#include "platform/process/process.h"
#include "shell/WindowHelpers.h"
#include "shell/modError.h"
#include "shell/modetds.h"
#include "shellfixture.h"

using namespace shelltest;
using tds::ui::DialogScript;
using tds::ui::MsgResult;

namespace {

QStringList logLines() {
    QFile f(tds::settings::programPath(QStringLiteral("errors.log")));
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QString all = QString::fromLocal8Bit(f.readAll());
    QStringList lines = all.split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

class Helpers : public ShellTest {
    bool withDatabase() const override { return false; }
};

} // namespace

// ---------------------------------------------------------------- logger

TEST_F(Helpers, LogLineHasDayBeforeMonthAndTwentyFourHourTime) {
    const QDateTime morning(QDate(2024, 3, 5), QTime(9, 7, 3));
    EXPECT_EQ(modError::FormatLogLine(morning, QStringLiteral("3021  No current record."), QStringLiteral("frmX- Save")),
              QStringLiteral("05/03/2024 09:07:03 3021  No current record. frmX- Save"));
    const QDateTime evening(QDate(2024, 12, 11), QTime(21, 30, 0));
    EXPECT_TRUE(modError::FormatLogLine(evening, QStringLiteral("m"), QStringLiteral("p")).startsWith("11/12/2024 21:30:00 "));
}

TEST_F(Helpers, LogErrorShowsTheBoxThenAppendsOneLine) {
    modError::SetNow([] { return QDateTime(QDate(2025, 1, 2), QTime(10, 11, 12)); });
    ASSERT_FALSE(QFile::exists(tds::settings::programPath("errors.log")));
    DialogScript::answerMessage(MsgResult::OK);
    DialogScript::answerMessage(MsgResult::OK);
    modError::LogError(QStringLiteral("5  Invalid procedure call"), QStringLiteral("frmA- Form_Load"));
    modError::LogError(QStringLiteral("7  Out of memory"), QStringLiteral("Sub - Main "));
    modError::SetNow({});
    EXPECT_EQ(logLines(), (QStringList{"02/01/2025 10:11:12 5  Invalid procedure call frmA- Form_Load",
                                       "02/01/2025 10:11:12 7  Out of memory Sub - Main "}));
    ASSERT_EQ(DialogScript::log().size(), 2);
    EXPECT_EQ(DialogScript::log()[0].text, QStringLiteral(" Error: 5  Invalid procedure call\n\n"
                                                          "Please contact the program vendor to inform them of this error."));
    EXPECT_EQ(DialogScript::log()[0].title, QStringLiteral("Velmar e-TDS"));
}

TEST_F(Helpers, SilentLogErrorDoesNothing) {
    modError::LogError(QStringLiteral("1  x"), QStringLiteral("here"), 1);
    EXPECT_TRUE(DialogScript::log().isEmpty());
    EXPECT_FALSE(QFile::exists(tds::settings::programPath("errors.log")));
}

TEST_F(Helpers, AnUnwritableLogIsToldAndTheProgramGoesOn) {
    // A folder where the log should be: it cannot be opened for appending.
    ASSERT_TRUE(QDir(dir_->path()).mkdir(QStringLiteral("errors.log")));
    DialogScript::answerMessage(MsgResult::OK);   // the error box
    DialogScript::answerMessage(MsgResult::OK);   // the could-not-log box
    modError::LogError(QStringLiteral("5  x"), QStringLiteral("p"));
    const QStringList msgs = DialogScript::messages();
    ASSERT_EQ(msgs.size(), 2);
    EXPECT_TRUE(msgs[1].startsWith(QStringLiteral("Fatal Error: Could not log error.\n"
                                                   "Please contact the program vendor With the following error information:\n\nErr #")))
        << msgs[1].toStdString();
    EXPECT_EQ(endings, 0);
    EXPECT_FALSE(DIZO_Main::Ending());
    // The logger still works once the log can be written again.
    QDir(dir_->path()).rmdir(QStringLiteral("errors.log"));
    DialogScript::answerMessage(MsgResult::OK);
    modError::LogError(QStringLiteral("6  y"), QStringLiteral("q"));
    ASSERT_EQ(logLines().size(), 1);
    EXPECT_TRUE(logLines()[0].endsWith(QStringLiteral(" 6  y q")));
}

// ---------------------------------------------------------------- PadText

TEST_F(Helpers, PadTextAlignsCutsAndRefusesUnknownAlignments) {
    struct Case { const char* text; int width; const char* fill; int align; const char* want; };
    const Case cases[] = {
        {"ABCD", 10, "0", 0, "ABCD000000"},
        {"ABCD", 10, "0", 1, "000000ABCD"},
        {"ABCD", 10, "0", 2, "000ABCD000"},
        {"ABC", 10, "*", 2, "***ABC****"},          // odd gap: the extra fill on the right
        {"ABCDEFG", 10, "*", 2, "*ABCDEFG**"},
        {"ABCDEFGHIJKL", 10, " ", 0, "ABCDEFGHIJ"},
        {"ABCDEFGHIJKL", 10, " ", 1, "ABCDEFGHIJ"},
        {"ABCDEFGHIJKL", 10, " ", 2, "ABCDEFGHIJ"},
        {"ABCDEFGHIJ", 10, " ", 5, "ABCDEFGHIJ"},   // exact width: unchanged
        {"AB", 10, " ", 5, ""},
        {"AB", 4, "", 0, "AB"},                     // an empty fill makes it shorter
        {"AB", 4, "xy", 1, "xyxyAB"},               // a longer fill makes it longer
    };
    for (const Case& c : cases)
        EXPECT_EQ(modetds::PadText(QString::fromUtf8(c.text), c.width, QString::fromUtf8(c.fill), c.align),
                  QString::fromUtf8(c.want))
            << c.text << " " << c.width << " " << c.align;
}

// ---------------------------------------------------------------- registry and paths

TEST_F(Helpers, RegistryReadsErrorForAMissingValueAndEmptyForAnEmptyOne) {
    EXPECT_EQ(modetds::RegRead(QStringLiteral("CloseBtn")), QStringLiteral("ERROR"));
    modetds::RegWrite(QStringLiteral("CloseBtn"), QString());
    EXPECT_EQ(modetds::RegRead(QStringLiteral("CloseBtn")), QString());
    modetds::RegWrite(QStringLiteral("CloseBtn"), QStringLiteral("Stop"));
    EXPECT_EQ(modetds::RegRead(QStringLiteral("CloseBtn")), QStringLiteral("Stop"));
    DIZO_Main::SaveVersionToRegistry();
    EXPECT_EQ(modetds::RegRead(QStringLiteral("Version")), QStringLiteral("16.3.0"));
}

TEST_F(Helpers, ShortPathOfAMissingPathIsEmpty) {
    EXPECT_EQ(modetds::GetShortPath(dir_->file("nothing/here.txt")), QString());
    EXPECT_EQ(modetds::GetShortPath(dir_->path() + "/Data/../Data"), QDir(dir_->file("Data")).absolutePath());
}

TEST_F(Helpers, ShellOpenOfNothingOrAMissingFileFailsQuietly) {
    EXPECT_FALSE(modetds::ShellOpen(QString()));
    EXPECT_FALSE(modetds::ShellOpen(dir_->file("Missing.exe"), 0));
    EXPECT_EQ(modetds::LastShellError().number, 53);
    EXPECT_EQ(modetds::LastShellError().description, QStringLiteral("File not found"));
    EXPECT_FALSE(modetds::ShellOpen(dir_->file("no/folder/x.exe"), 1));
    EXPECT_EQ(modetds::LastShellError().number, 76);
    EXPECT_TRUE(DialogScript::log().isEmpty());
}

TEST_F(Helpers, ShellOpenStartsAProgramWithAnArgumentListAndOpensOnlyWebAddresses) {
    const QString script = dir_->file("tool.sh");
    QFile f(script);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\n");
    f.close();
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QFile doc(dir_->file("notes.txt"));
    ASSERT_TRUE(doc.open(QIODevice::WriteOnly));
    doc.close();

    tds::process::RecordingScope recording;
    EXPECT_TRUE(modetds::ShellOpen(script, 1, QStringLiteral("\"a b\" ;rm $HOME"), dir_->file("Data")));
    EXPECT_TRUE(modetds::ShellOpen(QStringLiteral("https://example.org/login"), 3));
    EXPECT_TRUE(modetds::ShellOpen(dir_->file("notes.txt")));
    EXPECT_FALSE(modetds::ShellOpen(QStringLiteral("javascript:alert(1)")));
    EXPECT_FALSE(modetds::ShellOpen(script, 1, QString(), dir_->file("no-folder")));
    const auto r = recording.requests();
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].kind, tds::process::Request::Kind::StartDetached);
    EXPECT_EQ(r[0].program, QFileInfo(script).absoluteFilePath());
    EXPECT_EQ(r[0].args, (QStringList{"a b", ";rm", "$HOME"}));
    EXPECT_EQ(r[0].workingDir, dir_->file("Data"));
    EXPECT_EQ(r[1].kind, tds::process::Request::Kind::Url);
    EXPECT_EQ(r[1].url, QUrl(QStringLiteral("https://example.org/login")));
    EXPECT_EQ(r[2].kind, tds::process::Request::Kind::Document);
}

// ---------------------------------------------------------------- start-up rules

TEST_F(Helpers, DefaultYearEndTurnsOnTwentySixthApril) {
    struct Case { QDate day; const char* year; };
    const Case cases[] = {
        {QDate(2024, 1, 1), "2024"},  {QDate(2024, 4, 25), "2024"}, {QDate(2024, 4, 26), "2025"},
        {QDate(2024, 12, 31), "2025"}, {QDate(2025, 3, 31), "2025"}, {QDate(2025, 5, 1), "2026"},
    };
    for (const Case& c : cases) EXPECT_EQ(DIZO_Main::GetDefaultYearEnd(c.day), c.year) << c.day.toString().toStdString();
    DIZO_Main::SetClock([] { return QDate(2023, 4, 26); });
    EXPECT_EQ(DIZO_Main::GetDefaultYearEnd(), QStringLiteral("2024"));
}

TEST_F(Helpers, SwitchesAreFoundAnywhereAndCaseSensitively) {
    auto sw = DIZO_Main::ParseSwitches({"x/tcsy", "/GrtrWinXP"});
    EXPECT_TRUE(sw.tcs);
    EXPECT_TRUE(sw.grtrWinXP);
    EXPECT_FALSE(sw.zel);
    sw = DIZO_Main::ParseSwitches({"/TCS", "/grtrwinxp", "/zel"});
    EXPECT_FALSE(sw.tcs);
    EXPECT_FALSE(sw.grtrWinXP);
    EXPECT_TRUE(sw.zel);
}

TEST_F(Helpers, GeneralDateLeavesOutMidnight) {
    DIZO_Main::SetSystemDateFormat(QString());   // changes nothing
    EXPECT_EQ(DIZO_Main::ShortDateFormat(), QStringLiteral("dd/MM/yyyy"));
    EXPECT_EQ(DIZO_Main::FormatGeneralDate(QDateTime(QDate(2024, 7, 3), QTime(0, 0))), QStringLiteral("03/07/2024"));
    EXPECT_EQ(DIZO_Main::FormatGeneralDate(QDateTime(QDate(2024, 7, 3), QTime(14, 5, 9))),
              QStringLiteral("03/07/2024 14:05:09"));
}

TEST_F(Helpers, ProgramListLinesAndTheirWorkingFolders) {
    const QString list = dir_->file("Velmr.vlr");
    QFile f(list);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("C:\\DIZO\\pdf.exe\r\n\r\nD:\\Tools\\conv.exe\r\nC:\\Program Files\\X\\conv.exe\r\nfive\r\nsix\r\n");
    f.close();
    EXPECT_EQ(DIZO_Main::GenFirstExeFile(list, 1), QStringLiteral("C:\\DIZO\\pdf.exe"));
    EXPECT_EQ(DIZO_Main::GenFirstExeFile(list, 2), QString());
    EXPECT_EQ(DIZO_Main::GenFirstExeFile(list, 4), QStringLiteral("C:\\Program Files\\X\\conv.exe"));
    EXPECT_EQ(DIZO_Main::GenFirstExeFile(list, 7), QString());   // six lines: nothing, no message
    EXPECT_TRUE(DialogScript::log().isEmpty());

    using tds::shell::Dispatcher;
    EXPECT_EQ(Dispatcher::programFolder(QStringLiteral("C:\\DIZO\\x.exe")), QStringLiteral("C:\\DIZO"));
    EXPECT_EQ(Dispatcher::programFolder(QStringLiteral("D:\\Tools\\conv.exe")), QStringLiteral("D:\\Tools"));
    EXPECT_EQ(Dispatcher::programFolder(QStringLiteral("C:\\Program Files\\X\\conv.exe")),
              QStringLiteral("C:\\Program Files"));
    EXPECT_EQ(Dispatcher::programFolder(QStringLiteral("conv.exe")), QString());
    EXPECT_EQ(Dispatcher::programFolder(QStringLiteral("/opt/tools/conv")), QStringLiteral("/opt"));

    // A missing list is reported.
    DialogScript::answerMessage(MsgResult::OK);
    EXPECT_EQ(DIZO_Main::GenFirstExeFile(dir_->file("none.vlr"), 1), QString());
    ASSERT_EQ(logLines().size(), 1);
    EXPECT_TRUE(logLines()[0].endsWith(QStringLiteral(" modetds- GenFirstExeFile")));
}

// ---------------------------------------------------------------- window helpers

TEST_F(Helpers, SetFormFontChangesTheNameOnlyAndSkipsTaggedControls) {
    QWidget w;
    auto* layout = new QVBoxLayout(&w);
    auto* label = new QLabel(QStringLiteral("a"));
    auto* box = new QLineEdit;
    auto* tagged = new QLabel(QStringLiteral("b"));
    tagged->setProperty("Tag", QStringLiteral("N"));
    auto* grid = new QTableWidget(2, 2);
    grid->setProperty("keepFont", true);
    QFont big(QStringLiteral("Courier"));
    big.setPointSize(14);
    big.setBold(true);
    for (QWidget* c : std::initializer_list<QWidget*>{label, box, tagged, grid}) {
        c->setFont(big);
        layout->addWidget(c);
    }
    DIZO_Main::SetFormFont(&w, QStringLiteral("Arial"));
    EXPECT_EQ(label->font().family(), QStringLiteral("Arial"));
    EXPECT_EQ(label->font().pointSize(), 14);
    EXPECT_TRUE(label->font().bold());
    EXPECT_EQ(box->font().family(), QStringLiteral("Arial"));
    EXPECT_EQ(tagged->font().family(), QStringLiteral("Courier"));
    EXPECT_EQ(grid->font().family(), QStringLiteral("Courier"));
    DIZO_Main::SetFormFont(&w, QString());
    EXPECT_EQ(label->font().family(), QStringLiteral("Tahoma"));

    // The grid "flx" of "frm16A_Q" keeps its font with an empty name.
    QWidget f16;
    f16.setObjectName(QStringLiteral("frm16A_Q"));
    auto* flx = new QTableWidget(&f16);
    flx->setObjectName(QStringLiteral("flx"));
    flx->setFont(big);
    DIZO_Main::SetFormFont(&f16, QString());
    EXPECT_EQ(flx->font().family(), QStringLiteral("Courier"));
}

TEST_F(Helpers, CenterFormKeepsALargeWindowInsideTheWorkArea) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget small;
    small.resize(200, 100);
    ASSERT_TRUE(DIZO_Main::CenterForm(&small));
    EXPECT_NEAR(small.x(), area.left() + (area.width() - 200) / 2, 1);
    EXPECT_NEAR(small.y(), area.top() + (area.height() - 100) / 2, 1);
    QWidget large;
    large.resize(area.width() + 400, area.height() + 300);
    ASSERT_TRUE(DIZO_Main::CenterForm(&large));
    EXPECT_EQ(large.pos(), area.topLeft());
}

// A column's tip goes to the free place nearest the cell it is about,
// clear of every control by a gap: here just past the end of a box below
// the grid (worked out by hand on the raster the panel is placed on), and,
// for a cell clear of every control, level with it where it begins (the
// first place of the raster that reaches the cell's top).
TEST_F(Helpers, ShowTipTakesTheNearestFreePlacePastTheControlsInTheWay) {
    QWidget page;
    page.resize(400, 300);
    auto* grid = new QWidget(&page);
    grid->setGeometry(0, 0, 300, 100);
    auto* box = new QWidget(&page);
    box->setGeometry(0, 100, 51, 100);   // x 0 to 50
    auto* tip = new QLabel(QStringLiteral("What the column takes"), &page);
    tip->resize(80, 30);
    const int gap = std::max(3, DIZO_Main::TwipsToPixelsX(60)), step = std::max(4, DIZO_Main::TwipsToPixelsX(60));
    // The first place of the raster more than a gap past an edge.
    const auto past = [&](int edge) { return (edge + gap) / step * step + step; };

    DIZO_Main::ShowTip(tip, tip->text(), QRect(10, 10, 20, 20));
    EXPECT_TRUE(tip->isVisibleTo(&page));
    EXPECT_EQ(tip->pos(), QPoint(past(50), past(99)));
    EXPECT_FALSE(tip->geometry().adjusted(-gap, -gap, gap, gap).intersects(grid->geometry()));
    EXPECT_FALSE(tip->geometry().adjusted(-gap, -gap, gap, gap).intersects(box->geometry()));

    box->setGeometry(0, 100, 51, 60);    // y 100 to 159
    grid->setGeometry(0, 0, 300, 60);
    DIZO_Main::ShowTip(tip, tip->text(), QRect(150, 200, 20, 20));
    EXPECT_EQ(tip->pos(), QPoint(150 / step * step, (200 - 30) / step * step + step));
}
