// The shared services in the component's form: codes, the PAN rule, the
// validation utility's batch file and starts, the colours of the run, and
// the pick lists over the correction tables.
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>
#include "masters/PickListWindow.h"
#include "platform/process/process.h"
#include "revised/RevisedServices.h"
#include "revised/RevisedState.h"
#include "revised_support.h"
#include "shell/DIZO_Lookups.h"
#include "shell/DIZO_Validators.h"
#include "shell/ValidationUtility.h"

using namespace tds::revised;
using revised_test::Dialogs;
using revised_test::RevisedTest;

namespace {

// Codes match exactly: lower case, a leading blank, the bare "C" and the unlisted "C4" each give
// an empty text, not an error or a nearest match. The text for "Y" carries no "Y - " prefix,
// unlike the C codes, so a caller can't cut the code back out of the text in the same way for
// both.
TEST(RevisedCodes, CorrectionTypeTexts) {
    const std::pair<const char*, const char*> cases[] = {
        {"C1", "C1 - Correction in Deductor Details"},
        {"C2", "C2 - Correction in Challan and Deductor Details"},
        {"C3", "C3 - Correction in Challan and Deductee and Deductor Details"},
        {"C5", "C5 - Correction in PAN of Deductee"},
        {"C9", "C9 - Correction Return, Add New Challan entry"},
        {"Y", "Cancellation of a Statement"},
        {"C4", ""}, {"c1", ""}, {"y", ""}, {" C1", ""}, {"", ""}, {"C", ""},
    };
    for (auto [code, text] : cases)
        EXPECT_EQ(DIZO_Main::GetCorrTypeText(QString::fromLatin1(code)), QString::fromLatin1(text)) << code;
}

// A value passes as five capital letters, four digits and a capital letter, or as one of the
// listed words. Ten capital letters alone aren't enough, as OTHERVALUE and GOVERNMENT show.
// Nothing is trimmed or upper-cased first, so "ABCDE1234F " with its trailing blank fails.
TEST(RevisedCodes, PanRuleOfTheComponent) {
    const std::pair<const char*, bool> cases[] = {
        {"ABCDE1234F", true},  {"ABCZE1234F", true},   // any fourth letter
        {"PANAPPLIED", true},  {"APPLIEDFOR", true},  {"PANNOTREQD", true},
        {"PANNOTAVBL", true},  {"PANINVALID", true},  {"NOTAPPLIED", true},
        {"OTHERVALUE", false}, {"GOVERNMENT", false}, {"abcde1234f", false},
        {"ABCDE1234", false},  {" ABCDE1234F", false}, {"ABCDE1234F ", false},
        {"ABCD11234F", false}, {"ABCDE12345", false}, {"", false}, {"panapplied", false},
    };
    for (auto [pan, valid] : cases) EXPECT_EQ(IsValidPAN(QString::fromLatin1(pan)), valid) << pan;
    // The program keeps its own rule.
    EXPECT_FALSE(DIZO_Main::IsValidPAN(QStringLiteral("ABCZE1234F")));
    // These two values get the opposite answers from the component's rule above, so replacing
    // either function by the other breaks the test in both directions.
    EXPECT_TRUE(DIZO_Main::IsValidPAN(QStringLiteral("OTHERVALUE")));
}

class Services : public RevisedTest {
protected:
    // The order matters: the base fixture comes first because databasePath() belongs to it, and
    // the scope comes last because it is built on *run_. The functions under test receive no run
    // as an argument, so a test that calls State() or Connection() depends on this scope.
    void SetUp() override {
        RevisedTest::SetUp();
        run_ = std::make_unique<tds::revised::Run>();
        run_->OpenDataPath(databasePath());
        run_->state.PrevEnd = QStringLiteral("2024");
        scope_ = std::make_unique<RunScope>(*run_);
    }
    // Teardown mirrors SetUp: the scope was built on *run_ and has to go while the run still
    // exists, and the run goes before the base fixture cleans up.
    void TearDown() override {
        scope_.reset();
        run_.reset();
        RevisedTest::TearDown();
    }
    void exec(const QString& sql, const tds::db::Params& p = {}) { Connection().execute(sql, p); }
    // Declared before scope_, so that even plain member destruction, which runs in reverse order,
    // drops the scope first.
    std::unique_ptr<tds::revised::Run> run_;
    std::unique_ptr<RunScope> scope_;
};

// Two failures stay apart: a code that is in the table with a NULL Srno gives "0", while a code
// that isn't found gives "-1". The lookup is exact, so "a" and "A " both count as not found
// although "A" gives "1".
TEST_F(Services, DeductorTypeNumbers) {
    exec(QStringLiteral("INSERT INTO DeductorType_Master (Srno, dtypCode, [Desc]) VALUES (NULL, 'Z', 'No number')"));
    const std::pair<const char*, const char*> cases[] = {
        {"A", "1"}, {"S", "2"}, {"K", "9"}, {"Z", "0"}, {"a", "-1"}, {"X", "-1"}, {"", "-1"}, {"A ", "-1"},
    };
    for (auto [code, srno] : cases)
        EXPECT_EQ(DIZO_Main::GetDedTypeNo(QString::fromLatin1(code)), QString::fromLatin1(srno)) << code;
}

TEST_F(Services, DeductorCategoryGoesIntoTheRunsState) {
    exec(QStringLiteral("INSERT INTO DEDUCTOR_MASTER (DRCODE, DNAME, DedType) VALUES (1, 'GOVT', 1), (2, 'CO', 9), "
                        "(3, 'NONE', 0)"));
    // The result is read from the run's state, not from a return value. DedType 1 leads to type
    // code A and DedType 9 to K, the same pairs that the number lookup gives the other way round.
    SetDeductorCategory(1);
    EXPECT_EQ(State().IsOtherDeductor, 0);
    EXPECT_EQ(State().DeductorTypeCode, QStringLiteral("A"));
    // A second call on the same run has to replace what the first one left: the flag moves from 0
    // to 1 and the type code from A to K.
    SetDeductorCategory(2);
    EXPECT_EQ(State().IsOtherDeductor, 1);
    EXPECT_EQ(State().DeductorTypeCode, QStringLiteral("K"));
    EXPECT_EQ(State().DeductorCategory, QStringLiteral("O"));
}

// ------------------------------------------------------------ validation utility

// A Java run time on the PATH and the jars in the program folder; the
// starts are recorded, never carried out.
class Utility : public Services {
protected:
    void SetUp() override {
        Services::SetUp();
        // Needs *dir_, so the base SetUp has to run before it. If the check below fails, the rest
        // of this SetUp and the test body are skipped, but TearDown still runs.
        java_ = std::make_unique<revised_test::JavaOnPath>(
            *dir_, std::initializer_list<const char*>{"TDS_STANDALONE_FVU.jar", "TDS_STANDALONE_FVU_2.172.jar"});
        ASSERT_TRUE(java_->ok());
        // The blank in the folder name is useful: every path in the tests' expected batch lines
        // then depends on the quotes round it.
        returns_ = dir_->file(QStringLiteral("My Returns"));
        QDir().mkpath(returns_);
    }
    void TearDown() override {
        java_.reset();
        Services::TearDown();
    }
    // "<missing>" keeps an absent batch file distinct from an empty one in a failure message. The
    // file is opened without text translation, so the "\r\n" line ends are compared as written.
    QByteArray rpuBat() {
        QFile f(dir_->file(QStringLiteral("rpu.bat")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    std::unique_ptr<revised_test::JavaOnPath> java_;
    QString returns_;
};

// Builds one expected batch line. The jar name stays bare and each argument is quoted, numbers
// included: jar x.jar with a and 0 gives start javaw -jar x.jar "a" "0" and a CR LF.
QByteArray line(const QByteArray& jar, const QList<QByteArray>& args) {
    QByteArray out = "start javaw -jar " + jar + ' ';
    QList<QByteArray> quoted;
    for (const QByteArray& a : args) quoted << '"' + a + '"';
    return out + quoted.join(' ') + "\r\n";
}

// A cancellation validates two statements: the given one and a second with R added to the base
// name, so 24QC.txt is followed by 24QCR.txt with its own .err and .fvu. Both share the same csi
// and tds files. The years 2011 and 2010 sit on either side of the change of jar.
TEST_F(Utility, OneStatementAndACancellationPair) {
    const QByteArray r = returns_.toLocal8Bit() + '/';
    const QString stmt = returns_ + QStringLiteral("/24QC.txt");
    const QString csi = returns_ + QStringLiteral("/CHALLAN.csi");
    const QString tds = returns_ + QStringLiteral("/FILED.tds");
    struct Case {
        const char* type;
        const char* year;
        QByteArray expected;
        int starts;
    } cases[] = {
        {"C3", "2024",
         line("TDS_STANDALONE_FVU.jar", {r + "24QC.txt", r + "24QC.err", r + "24QC.fvu", "0", "9.2", "1",
                                         r + "CHALLAN.csi", r + "FILED.tds"}),
         1},
        {"y", "2024",   // only a capital Y is a cancellation
         line("TDS_STANDALONE_FVU.jar", {r + "24QC.txt", r + "24QC.err", r + "24QC.fvu", "0", "9.2", "1",
                                         r + "CHALLAN.csi", r + "FILED.tds"}),
         1},
        {"Y", "2011",
         line("TDS_STANDALONE_FVU.jar", {r + "24QC.txt", r + "24QC.err", r + "24QC.fvu", "0", "9.2", "1",
                                         r + "CHALLAN.csi", r + "FILED.tds"}) +
             line("TDS_STANDALONE_FVU.jar", {r + "24QCR.txt", r + "24QCR.err", r + "24QCR.fvu", "0", "9.2", "1",
                                             r + "CHALLAN.csi", r + "FILED.tds"}),
         2},
        // Before 2011 both starts pass the version of the jar they start.
        {"Y", "2010",
         line("TDS_STANDALONE_FVU_2.172.jar", {r + "24QC.txt", r + "24QC.err", r + "24QC.fvu", "0", "2.172", "1",
                                               r + "CHALLAN.csi", r + "FILED.tds"}) +
             line("TDS_STANDALONE_FVU_2.172.jar", {r + "24QCR.txt", r + "24QCR.err", r + "24QCR.fvu", "0",
                                                   "2.172", "1", r + "CHALLAN.csi", r + "FILED.tds"}),
         2},
    };
    // The whole batch file is compared each time, so every call must replace the file and not
    // append to it: the second case expects one line, although the first has already written the
    // same one.
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.type) + " " + k.year);
        Dialogs d;
        tds::process::RecordingScope rec;
        ValidateGeneratedEFile(stmt, csi, tds, QString::fromLatin1(k.type), QString::fromLatin1(k.year), nullptr);
        EXPECT_EQ(rpuBat(), k.expected);
        const auto starts = rec.requests();
        ASSERT_EQ(int(starts.size()), k.starts);
        // Wrapping the literal in QByteArray makes this compare the characters; two const char
        // pointers would compare addresses.
        const QString jar = dir_->file(k.year == QByteArray("2010") ? QStringLiteral("TDS_STANDALONE_FVU_2.172.jar")
                                                                    : QStringLiteral("TDS_STANDALONE_FVU.jar"));
        // The ten arguments are -jar, the jar, then the eight values of the batch line. Index 2 is
        // therefore the statement, 6 the version, and 8 and 9 the csi and tds files. Unlike the
        // batch line, the start names java, not javaw, and gives the jar's full path.
        for (int i = 0; i < k.starts; ++i) {
            const auto& s = starts[size_t(i)];
            EXPECT_EQ(s.kind, tds::process::Request::Kind::StartDetached);
            EXPECT_TRUE(s.program.endsWith(QStringLiteral("/java")));
            ASSERT_EQ(s.args.size(), 10);
            EXPECT_EQ(s.args.mid(0, 2), (QStringList{QStringLiteral("-jar"), jar}));
            EXPECT_EQ(s.args[2], i == 0 ? stmt : returns_ + QStringLiteral("/24QCR.txt"));
            EXPECT_EQ(s.args[6], k.year == QByteArray("2010") ? QStringLiteral("2.172") : QStringLiteral("9.2"));
            EXPECT_EQ(s.args.mid(8), (QStringList{csi, tds}));
            EXPECT_EQ(s.workingDir, dir_->path());
        }
    }
}

// Year 2009 with type Y selects the jar removed here. Although a cancellation would need two
// starts, there is one message and no start at all.
TEST_F(Utility, AMissingJarStartsNothing) {
    QFile::remove(dir_->file(QStringLiteral("TDS_STANDALONE_FVU_2.172.jar")));
    Dialogs d;
    tds::process::RecordingScope rec;
    // The answer is set up before the call, because the message appears while
    // ValidateGeneratedEFile is still running.
    d.ok();
    ValidateGeneratedEFile(returns_ + QStringLiteral("/a.b.txt"), QStringLiteral("c.csi"), QStringLiteral("f.tds"),
                           QStringLiteral("Y"), QStringLiteral("2009"), nullptr);
    ASSERT_EQ(d.messages().size(), 1);
    EXPECT_TRUE(d.messages().front().startsWith(QStringLiteral("e-TDS file validation utility is not found.")));
    EXPECT_TRUE(d.messages().front().contains(QStringLiteral("TDS_STANDALONE_FVU_2.172.jar")));
    EXPECT_TRUE(rec.requests().empty());
    // The batch file is written even though nothing starts. The R goes in before the last dot
    // only: a.b.txt becomes a.bR.txt.
    EXPECT_TRUE(rpuBat().contains("a.bR.txt"));
    EXPECT_EQ(d.lastTitle(), QStringLiteral("DIZO"));
}

// ------------------------------------------------------------ colours

TEST_F(Services, ColoursFollowTheLookCodeOnTheRunsTheme) {
    // Red is the lowest byte: 164 + 195 * 256 + 235 * 65536 = 15451044.
    run_->state.MainBgColor = QStringLiteral("15451044");   // RGB(164, 195, 235)
    // In the same byte order 255 is pure red, so using this value by mistake would show up in the
    // "kop" and "tav" rows. Those two take the theme colour, "mib" and "zel" have fixed colours,
    // and anything else, including "Kop" and an empty code, gets grey with white text.
    DIZO_Main::ThemeColor = QStringLiteral("255");           // the program's own: not used
    const struct {
        const char* look;
        QColor window;
        QColor label;
    } cases[] = {
        {"kop", QColor(164, 195, 235), QColor(0, 0, 0)},
        {"tav", QColor(164, 195, 235), QColor(0, 0, 0)},
        {"Kop", QColor(128, 128, 128), QColor(255, 255, 255)},
        {"mib", QColor(172, 253, 176), QColor(0, 0, 0)},
        {"zel", QColor(182, 198, 243), QColor(0, 0, 0)},
        {"", QColor(128, 128, 128), QColor(255, 255, 255)},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.look);
        tds::settings::regWrite(QStringLiteral("ProdctLook"), QString::fromLatin1(k.look));
        QWidget w;
        // The label has to be a child of the window before the scheme is applied, since its text
        // colour is checked as well.
        auto* label = new QLabel(QStringLiteral("x"), &w);
        ApplyColorScheme(&w);
        EXPECT_EQ(w.palette().color(QPalette::Window), k.window);
        EXPECT_EQ(label->palette().color(QPalette::WindowText), k.label);
    }
    // ThemeColor isn't part of the run, so it would outlive this test and reach later ones.
    DIZO_Main::ThemeColor.clear();
}

// ------------------------------------------------------------ pick lists

// Picks the row whose first column is `text` and chooses it.
void choose(Dialogs& d, const QString& text, QStringList* shown = nullptr) {
    // The handler is only registered here and runs once a list opens, so choose() must come before
    // the call that shows it. The text is copied, but shown is a bare pointer and must outlive
    // that call. A failed ASSERT leaves just the handler, not the test.
    d.modal([text, shown](QDialog& dlg) {
        auto* w = dynamic_cast<tds::masters::PickListWindow*>(&dlg);
        ASSERT_NE(w, nullptr);
        QTreeWidget* list = w->list();
        // Rows are noted in display order, with a bar between columns, so blank cells stay
        // visible: a row with only its first of five columns filled reads "1||||".
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            QStringList row;
            for (int c = 0; c < list->columnCount(); ++c) row << list->topLevelItem(i)->text(c);
            if (shown) *shown << row.join(u'|');
        }
        const auto found = list->findItems(text, Qt::MatchExactly, 0);
        ASSERT_FALSE(found.isEmpty()) << text.toStdString();
        list->setCurrentItem(found.front());
        found.front()->setSelected(true);
        QTest::keyClick(list, Qt::Key_Return);
    });
}

TEST_F(Services, CorrectionPickListsReturnTheRowsSrno) {
    // A filed challan that must not show, and correction rows (one with
    // NULL columns) of two quarters.
    exec(QStringLiteral("INSERT INTO CHALLAN_TRANS (SRNO, DRCODE, PREV_YEAR, FQUARTER, FMNO, CHSRNO, SECCODE) "
                        "VALUES (900, 5, '2024', 1, '24', 1, 'FILED')"));
    // Row 33 belongs to quarter 2 and must stay out of the list for quarter 1. Row 32 is inserted
    // after row 31 but has the lower CHSRNO, which shows that the list is sorted by that column.
    exec(QStringLiteral("INSERT INTO CHALLAN_TRANS_CORR (SRNO, DRCODE, PREV_YEAR, FQUARTER, FMNO, CHSRNO, SECCODE, "
                        "CollCode, AMTDED, DTTRANS) VALUES (31, 5, '2024', 1, '24', 2, '92B', 'X', 1500.5, '2023-05-07'), "
                        "(32, 5, '2024', 1, '24', 1, NULL, NULL, NULL, NULL), "
                        "(33, 5, '2024', 2, '24', 3, '92B', NULL, 10, NULL)"));
    {
        Dialogs d;
        QStringList shown;
        choose(d, QStringLiteral("2"), &shown);
        // The user picks by CHSRNO 2, yet the call returns that row's SRNO, 31.
        EXPECT_EQ(ShowChSrNos(0, 0, 5, QStringLiteral("2024"), QStringLiteral("1"), QStringLiteral("24")),
                  QStringLiteral("31"));
        EXPECT_EQ(shown, (QStringList{QStringLiteral("1||||"), QStringLiteral("2|92B|X|1500.5|07/05/2023")}));
    }
    {
        Dialogs d;   // no correction challan in quarter 4: no list, and the user is told
        d.ok();
        EXPECT_EQ(ShowChSrNos(0, 0, 5, QStringLiteral("2024"), QStringLiteral("4"), QStringLiteral("24")), QString());
        EXPECT_EQ(d.messages().last(), QStringLiteral("There are no challans of this statement to choose from."));
    }

    // Two ways to have no name: deductee 71 exists with a NULL name, and 99, used by entry 13
    // below, has no master row at all. Both entries must still be listed, with a blank name.
    exec(QStringLiteral("INSERT INTO DEDUCTEE_MASTER (DECODE, DRCODE, DNAME) VALUES (70, 5, 'RAVI'), (71, 5, NULL)"));
    exec(QStringLiteral("INSERT INTO [24_Deductee_Trans_CORR] (SRNO, DRCODE, PREV_YEAR, FQUARTER, ChSrNo, DECODE) "
                        "VALUES (11, 5, '2024', 1, 2, 70), (12, 5, '2024', 1, 1, 71), (13, 5, '2024', 1, 4, 99)"));
    Dialogs d;
    QStringList shown;
    choose(d, QStringLiteral("4"), &shown);
    EXPECT_EQ(Show24DeducteeEntries(0, 0, 5, QStringLiteral("2024"), QStringLiteral("1"), QStringLiteral("24")),
              QStringLiteral("13"));
    // The order here follows SRNO 11, 12, 13 and not the challan number in the first column,
    // unlike the challan list above.
    EXPECT_EQ(shown, (QStringList{QStringLiteral("2|RAVI"), QStringLiteral("1|"), QStringLiteral("4|")}));
}

} // namespace
