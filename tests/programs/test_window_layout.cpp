// Every window and page of the program as a user sees it on a 1366 x 768
// screen (the smallest the program is made for) and on larger ones: each
// window wholly on the screen, each control inside its window and frame, no
// two visible controls of one frame over each other, no caption cut short,
// no stray '&'.
//
// The screen comes from one of the screen_*.json files (see
// CMakeLists.txt). A window is added as one row of kWindows: its name and
// the steps that open it the way the program does and call look() on each
// page worth seeing (look.modal() before the step that opens a modal one).
#include <gtest/gtest.h>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QTest>
#include <functional>
#include <memory>

#include "layout_check.h"
#include "program_commands.h"
#include "certificates/CertificateCommands.h"
#include "masters/MasterCommands.h"
#include "masters/frmBSR.h"
#include "masters/frmNewBSR.h"
#include "masters/deductee/DeducteeCommands.h"
#include "masters/deductee/FrmDedtee.h"
#include "masters/deductee/frm_clntRep.h"
#include "platform/core/settings.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/grid.h"
#include "platform/ui/testing.h"
#include "returns/nonsalary/EFileCommand.h"
#include "returns/nonsalary/Frm2627_Q_NewLatest.h"
#include "returns/nonsalary/NonSalaryCommands.h"
#include "returns/salary/Frm24_Q_NewLatest.h"
#include "returns/salary/SalaryCommands.h"
#include "revised/Frm24CorrWindow.h"
#include "revised/Frm2627CorrWindow.h"
#include "revised/RevisedCommands.h"
#include "certgen/CertgenCommands.h"
#include "certgen/frm_16_Generator.h"
#include "shell/DIZO_Main.h"
#include "shell/Dispatcher.h"
#include "shell/SingleInstance.h"
#include "shell/Startup.h"
#include "shell/frmMain.h"
#include "shell/frmSplash.h"
#include "shell/frmYearSel.h"
#include "support/testsupport.h"
#include "validator/CValidateDlg.h"

using tds::shell::Dispatcher;
using tds::ui::DialogScript;

namespace {

// What one window case saw: the faults of every page it looked at.
class Look {
public:
    explicit Look(QString window) : window_(std::move(window)) {}

    // Checks the window of `w` as it shows now; `page` names the state.
    void operator()(QWidget* w, const QString& page = QString()) {
        const QString where = page.isEmpty() ? window_ : window_ + QStringLiteral(" / ") + page;
        ++looked_;
        if (!w || !w->isVisible()) {
            ADD_FAILURE() << where.toStdString() << ": not shown";
            return;
        }
        QCoreApplication::processEvents();
        for (const QString& f : layoutcheck::faultsOf(w)) ADD_FAILURE() << where.toStdString() << ": " << f.toStdString();
        // TDS_LAYOUT_SHOTS=<folder> keeps a picture of each page to look at.
        const QString shots = qEnvironmentVariable("TDS_LAYOUT_SHOTS");
        if (!shots.isEmpty()) {
            QString file = where;
            file.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("_"));
            QDir().mkpath(shots);
            w->window()->grab().save(shots + QLatin1Char('/') + file + QStringLiteral(".png"));
            // and the whole of each scrolled canvas
            int n = 0;
            for (auto* area : w->window()->findChildren<QScrollArea*>())
                if (area->isVisible() && area->widget())
                    area->widget()->grab().save(
                        QStringLiteral("%1/%2_canvas%3.png").arg(shots, file).arg(n++));
        }
    }
    // A modal window's look, queued before the step that opens it; the
    // window is closed afterwards.
    void modal(const QString& page = QString()) {
        DialogScript::answerModal([this, page](QDialog& d) {
            (*this)(&d, page);
            d.reject();
        });
    }
    int looked() const { return looked_; }

private:
    QString window_;
    int looked_ = 0;
};

// The shown top-level window of that object name.
QWidget* shownWindow(const char* name) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName() == QLatin1String(name)) return w;
    for (QWidget* w : QApplication::allWidgets())
        if (w->isVisible() && w->objectName() == QLatin1String(name)) return w;
    ADD_FAILURE() << "no window " << name << " is shown";
    return nullptr;
}

frmMain* mainWindow() {
    frmMain* m = frmMain::instance();
    m->show();
    QApplication::setActiveWindow(m);
    return m;
}

void openNonSalaryEditor(Look& look, int command) {
    mainWindow();
    Dispatcher::execute(command);
    Frm2627_Q_NewLatest* w = Frm2627_Q_NewLatest::instance();
    ASSERT_NE(w, nullptr);
    look(w, QStringLiteral("deductor page, empty"));
    w->ChooseDeductor(QStringLiteral("1"));
    w->Combo1[0]->setCurrentIndex(1);
    w->Combo1[5]->setCurrentIndex(0);
    look(w, QStringLiteral("deductor page"));
    // The page buttons show without scrolling the editor.
    QWidget* shown = w->findChild<QScrollArea*>()->viewport();
    for (QWidget* b : {static_cast<QWidget*>(w->cmdDeductorDet), static_cast<QWidget*>(w->CmdPrevious),
                       static_cast<QWidget*>(w->CmdNext), static_cast<QWidget*>(w->CmdDone)})
        EXPECT_TRUE(shown->rect().contains(QRect(b->mapTo(shown, QPoint()), b->size())))
            << b->objectName().toStdString() << " below the fold of " << shown->height() << " px";
    w->CmdPrevious->click();
    ASSERT_EQ(w->SSTab->currentIndex(), 2);
    look(w, QStringLiteral("challan page"));
    w->Flx1->setFocus();
    w->Flx1->select(1, w->ChlColTax);
    look(w, QStringLiteral("challan page, tip shown"));
    w->CmdNext->click();
    ASSERT_EQ(w->SSTab->currentIndex(), 1);
    look(w, QStringLiteral("deductee page"));
    w->flx->setFocus();
    w->flx->select(1, 5);
    look(w, QStringLiteral("deductee page, tip shown"));
    w->cmd27ANew->click();
    ASSERT_EQ(w->SSTab->currentIndex(), 3);
    look(w, QStringLiteral("Form 27A page"));
    w->cmbRetrnFiledEarlier->setCurrentIndex(0);
    look(w, QStringLiteral("Form 27A page, filed earlier"));
    w->EnableTab(4);
    look(w, QStringLiteral("error page"));
}

struct WindowCase {
    const char* name;
    std::function<void(Look&)> open;
};
void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.name; }

const WindowCase kWindows[] = {
    {"MainWindow", [](Look& look) { look(mainWindow()); }},
    {"Splash",
     [](Look& look) {
         frmSplash::showSplash();
         look(frmSplash::current());
         look.modal(QStringLiteral("year window after the splash"));
         frmSplash::CmdContinue_Click();
         look(frmMain::instance(), QStringLiteral("main window after the year"));
     }},
    {"YearWindow",
     [](Look& look) {
         mainWindow();
         look.modal();
         frmYearSel::ShowForm();
     }},
    {"About",
     [](Look& look) {
         mainWindow();
         look.modal();
         Dispatcher::execute(4000);
     }},
    {"DeductorMaster",
     [](Look& look) {
         mainWindow();
         Dispatcher::execute(tds::masters::kDeductorsCommand);
         look(shownWindow("FrmDedtr"));
     }},
    {"GroupMaster",
     [](Look& look) {
         mainWindow();
         Dispatcher::execute(tds::masters::kGroupsCommand);
         look(shownWindow("frmMasterGroup"));
     }},
    {"BankPicker",
     [](Look& look) {
         mainWindow();
         tds::db::Connection bank;
         bank.open(tds::settings::bankDatabasePath(), tds::settings::databasePassword());
         bank.execute(QStringLiteral("INSERT INTO BANKMASTER VALUES (1, 'STATE BANK OF INDIA')"));
         bank.execute(QStringLiteral("INSERT INTO BSR VALUES (1, '0001234', 'MAIN BRANCH, FORT, MUMBAI')"));
         bank.close();
         look.modal(QStringLiteral("banks"));
         tds::masters::frmBSR::ShowBanks(0, 0, false);
         // A branch list asked for at a cell near the screen's right end.
         look.modal(QStringLiteral("branches"));
         tds::masters::frmBSR::ShowBranches(19000, 10500, true, 1);
     }},
    {"NewBSR",
     [](Look& look) {
         look.modal();
         tds::masters::frmNewBSR::ShowForm(QStringLiteral("NEW"), 0, mainWindow());
     }},
    {"DeducteeMaster",
     [](Look& look) {
         mainWindow();
         Dispatcher::execute(tds::masters::deductee::kCmdDeducteeMaster);
         FrmDedtee* w = FrmDedtee::instance();
         look(w);
         ASSERT_TRUE(tds::ui::uitest::clickButton(w, QStringLiteral("&New")));
         look(w, QStringLiteral("new entry"));
         for (int box : {8, 11}) {
             w->box(box)->setFocus();
             look(w, QStringLiteral("new entry, tip of box %1").arg(box));
         }
     }},
    {"PickList",
     [](Look& look) {
         mainWindow();
         Dispatcher::execute(tds::masters::deductee::kCmdDeducteeMaster);
         // "Edit" with no deductee shown lists the deductees beside the name.
         look.modal(QStringLiteral("deductees of the deductee master"));
         ASSERT_TRUE(tds::ui::uitest::clickButton(FrmDedtee::instance(), QStringLiteral("&Edit")));
     }},
    {"PickListsOfTheEditor",
     [](Look& look) {
         mainWindow();
         Dispatcher::execute(4010);
         Frm2627_Q_NewLatest* w = Frm2627_Q_NewLatest::instance();
         ASSERT_NE(w, nullptr);
         // A key in the deductor box lists the deductors under it.
         look.modal(QStringLiteral("deductors"));
         w->Text1[0]->setFocus();
         QTest::keyClick(w->Text1[0], Qt::Key_A);
         w->ChooseDeductor(QStringLiteral("1"));
         w->Combo1[0]->setCurrentIndex(1);
         w->Combo1[5]->setCurrentIndex(0);
         w->CmdPrevious->click();
         ASSERT_EQ(w->SSTab->currentIndex(), 2);
         // A key in a section cell lists the sections by the cell.
         look.modal(QStringLiteral("sections"));
         w->Flx1->setTextMatrix(1, w->ChlColSrNo, QStringLiteral("1"));
         w->Flx1->setFocus();
         w->Flx1->select(1, w->ChlColSection);
         QTest::keyClicks(w->Flx1, QStringLiteral("s"));
     }},
    {"RateEditor",
     [](Look& look) {
         mainWindow();
         Dispatcher::execute(tds::masters::deductee::kCmdTdsRates);
         look(shownWindow("frmNTRPY_Custom"));
     }},
    {"ClientReport",
     [](Look& look) {
         mainWindow();
         look.modal();
         frm_clntRep::ShowModal();
     }},
    {"FindAndSeries",
     [](Look& look) {
         mainWindow();
         Dispatcher::execute(4010);
         Frm2627_Q_NewLatest* w = Frm2627_Q_NewLatest::instance();
         ASSERT_NE(w, nullptr);
         w->ChooseDeductor(QStringLiteral("1"));
         w->Combo1[0]->setCurrentIndex(1);
         w->Combo1[5]->setCurrentIndex(0);
         w->CmdPrevious->click();
         w->CmdNext->click();
         ASSERT_EQ(w->SSTab->currentIndex(), 1);
         look.modal(QStringLiteral("find"));
         w->mnuFind_Click();
         look.modal(QStringLiteral("series"));
         w->mnuFill_Series_Click();
     }},
    {"ReportPreview",
     [](Look& look) {
         frmMain* m = mainWindow();
         ASSERT_TRUE(QFile::copy(tds::test::sourceDir() + QStringLiteral("/resources/Report/Sysparam_List.html"),
                                 tds::settings::programPath(QStringLiteral("Report/Sysparam_List.html"))));
         m->Set_Report(QStringLiteral("\\Report\\Sysparam_List.rpt"), QStringLiteral("System Parameters"), true, false,
                       QString());
         m->crpt().PrintReport(m);
         look(shownWindow("reportPreview"));
     }},
    {"AcknowledgementDetails",
     [](Look& look) {
         mainWindow();
         look.modal();
         Dispatcher::execute(tds::certificates::kAcknowledgementCommand);
     }},
    {"Form12BA",
     [](Look& look) {
         mainWindow();
         Dispatcher::execute(tds::certificates::kForm12BACommand);
         look(shownWindow("frm12BA"));
     }},
    {"StatementPrintSelection",
     [](Look& look) {
         mainWindow();
         Dispatcher::execute(tds::certificates::kStatementPrint26Command);
         look(shownWindow("frmSelDed"));
     }},
    {"Retcheck",
     [](Look& look) {
         // The statement checker's one window, as its program shows it.
         tds::validator::CValidateDlg dialog;
         dialog.show();
         look(&dialog);
     }},
    {"Correction26Q",
     [](Look& look) {
         mainWindow();
         DIZO_Main::DatabasePath = tds::settings::mainDatabasePath();
         DialogScript::answerModal([&look](QDialog& d) {
             look(&d, QStringLiteral("deductor page"));
             auto* w = dynamic_cast<tds::revised::Frm2627_Q_NewLatest*>(&d);
             ASSERT_NE(w, nullptr);
             const char* pages[] = {nullptr, "deductee page", "challan page", "Form 27A page", "error page"};
             for (int tab : {2, 1, 3, 4}) {
                 w->EnableTab(tab);
                 look(&d, QString::fromLatin1(pages[tab]));
             }
             d.reject();
         });
         Dispatcher::execute(5002);
     }},
    {"Correction24Q",
     [](Look& look) {
         mainWindow();
         DIZO_Main::DatabasePath = tds::settings::mainDatabasePath();
         DialogScript::answerModal([&look](QDialog& d) {
             look(&d, QStringLiteral("deductor tab"));
             auto* w = dynamic_cast<tds::revised::Frm24_Q_NewLatest*>(&d);
             ASSERT_NE(w, nullptr);
             const char* tabs[] = {nullptr, "deductee tab", "challan tab", "Form 27A tab", nullptr, "error tab",
                                   "salary tab"};
             for (int tab : {2, 1, 3, 5, 6}) {
                 w->EnableTab(tab);
                 look(&d, QString::fromLatin1(tabs[tab]));
             }
             d.reject();
         });
         Dispatcher::execute(5003);
     }},
    {"CertificateGenerator",
     [](Look& look) {
         mainWindow();
         DIZO_Main::Connection().execute(QStringLiteral(
             "INSERT INTO [24_Salary_Trans] (SRNO, DeCode, Prev_Year, DrCode, FQUARTER) VALUES (1, 11, '2024', 1, 4)"));
         auto saved = tds::certgen::frm_16_Generator::deductorList();
         tds::certgen::frm_16_Generator::deductorList() = [](int, int, bool) { return QStringLiteral("1"); };
         DialogScript::answerModal([&look](QDialog& d) {
             look(&d, QStringLiteral("empty"));
             auto* w = dynamic_cast<tds::certgen::frm_16_Generator*>(&d);
             ASSERT_NE(w, nullptr);
             w->ChooseDeductor();
             look(&d, QStringLiteral("employees"));
             d.reject();
         });
         Dispatcher::execute(4019);
         tds::certgen::frm_16_Generator::deductorList() = saved;
     }},
    {"Form26Q", [](Look& look) { openNonSalaryEditor(look, 4010); }},
    {"Form27Q", [](Look& look) { openNonSalaryEditor(look, 4012); }},
    {"Form27EQ", [](Look& look) { openNonSalaryEditor(look, 4013); }},
    {"Form24Q",
     [](Look& look) {
         mainWindow();
         Dispatcher::execute(4009);
         auto* w = tds::salary::Frm24_Q_NewLatest::openWindow();
         ASSERT_NE(w, nullptr);
         look(w, QStringLiteral("deductor page, empty"));
         w->cmbQuarter->setCurrentIndex(3);
         w->DeductorPicked(QStringLiteral("1"));
         look(w, QStringLiteral("deductor page"));
         const char* pages[] = {nullptr, "deductee page", "challan page", "Form 27A page", nullptr, nullptr,
                                "salary details page"};
         for (int page : {2, 1, 3, 6}) {
             w->EnableTab(page);
             look(w, QString::fromLatin1(pages[page]));
             tds::ui::FlexGrid* grid = page == 1 ? w->flx : page == 2 ? w->Flx1 : page == 6 ? w->flxSal : nullptr;
             if (!grid) continue;
             // A cell entered shows its tip.
             grid->setFocus();
             grid->select(1, grid->FixedCols() + 2);
             look(w, QString::fromLatin1(pages[page]) + QStringLiteral(", tip shown"));
         }
     }},
};

class WindowLayout : public ::testing::TestWithParam<WindowCase> {
protected:
    void SetUp() override {
        QScreen* screen = QGuiApplication::primaryScreen();
        ASSERT_GE(screen->geometry().width(), 1366)
            << "run with QT_QPA_PLATFORM=offscreen:configfile=tests/programs/screen_1366x768.json";
        ASSERT_GE(screen->geometry().height(), 768);
        dir_ = std::make_unique<tds::test::TempProgramDir>();
        dir_->makeDatabases();
        DIZO_Main::DatabasePath = tds::settings::mainDatabasePath();
        DIZO_Main::OpenConnection(1);
        DIZO_Main::PrevEnd = QStringLiteral("2024");
        DIZO_Main::TCSEnabled = true;
        DIZO_Main::ResetEnding();
        DIZO_Main::SetEndProgramHandler([] {});
        dialogs_ = std::make_unique<tds::ui::ScriptedDialogs>(
            [](const QString& t) { ADD_FAILURE() << "dialog: " << t.toStdString(); });
        programtest::registerEveryCommand();
        auto& db = DIZO_Main::Connection();
        db.execute(QStringLiteral(
            "INSERT INTO DEDUCTOR_MASTER (DRCODE, DNAME, TAN, PAN, ADD1, ADD2, ADD5, STATE, PIN, PHONE, EMAIL, "
            "STDCode, DedType) VALUES (1, 'ACME TRADERS PRIVATE LIMITED', 'MUMA01234B', 'AAACA1234F', '12 MG Road', "
            "'Fort', 'Mumbai', '27', '400001', '22001100', 'accounts@acme.in', '022', 9)"));
        db.execute(QStringLiteral("INSERT INTO DEDUCTEE_MASTER (DECODE, DNAME, PAN, DrCode, GCODE, Ded_Category) "
                                  "VALUES (11, 'MEENA SUBRAMANIAM', 'AAAPM1111A', 1, 0, 'W')"));
    }
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible()) d->reject();
        frmMain::destroyInstance();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        dialogs_.reset();
        DIZO_Main::SetEndProgramHandler({});
        DIZO_Main::ResetEnding();
        SingleInstance::release();
        DIZO_Main::OpenConnection(0);
        DIZO_Main::DatabasePath.clear();
        QCoreApplication::processEvents();
        dir_.reset();
    }

    std::unique_ptr<tds::test::TempProgramDir> dir_;
    std::unique_ptr<tds::ui::ScriptedDialogs> dialogs_;
};

TEST_P(WindowLayout, EveryControlShowsWhole) {
    Look look(QString::fromLatin1(GetParam().name));
    GetParam().open(look);
    EXPECT_GT(look.looked(), 0);
    EXPECT_EQ(DialogScript::pending(), 0) << "a window that should have opened did not";
}

INSTANTIATE_TEST_SUITE_P(OnScreen, WindowLayout, ::testing::ValuesIn(kWindows),
                         [](const ::testing::TestParamInfo<WindowCase>& i) { return std::string(i.param.name); });

} // namespace
