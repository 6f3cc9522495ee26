// The main window, its ribbon, the dispatcher and the report launcher.
#include <QAbstractButton>
#include <QCloseEvent>
#include <QMdiSubWindow>
#include <QPointer>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QMdiArea>
#include <QMenu>
#include <QProcess>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTest>
#include <QUrl>
#include <QToolButton>

#include "platform/process/process.h"
#include "platform/ui/ribbon.h"
#include "platform/ui/testing.h"
#include "shell/WindowHelpers.h"
#include "shell/frmAbout.h"
#include "shell/frmYearSel.h"
#include "shell/modetds.h"
#include "shellfixture.h"
#include "support/window_keys.h"

using namespace shelltest;
using tds::shell::ComponentRun;
using tds::shell::Dispatcher;
using tds::shell::EditorRequest;
using tds::ui::DialogScript;
using tds::ui::MsgResult;

namespace {

class MainWindow : public ShellTest {
protected:
    void TearDown() override {
        for (int id : Dispatcher::commands()) Dispatcher::unregisterCommand(id);
        Dispatcher::unregisterEditor(Dispatcher::Editor::Salary);
        Dispatcher::unregisterEditor(Dispatcher::Editor::NonSalary);
        Dispatcher::unregisterComponent(Dispatcher::kRevisedReturns);
        Dispatcher::unregisterComponent(Dispatcher::kCertificateGenerator);
        ShellTest::TearDown();
    }
};

struct Btn {
    QString caption;
    int command;
    QString tooltip;       // the title of the tip ("" for none)
    QString description;
};
struct Grp {
    QString caption;
    QList<Btn> buttons;
};

// The ribbon as the window shows it: tab -> groups -> buttons.
QList<QPair<QString, QList<Grp>>> ribbonContents(tds::ui::Ribbon* r) {
    QList<QPair<QString, QList<Grp>>> out;
    const QStringList tabs = r->tabCaptions();
    auto* pages = r->findChild<QStackedWidget*>();
    for (int t = 0; t < tabs.size(); ++t) {
        QList<Grp> groups;
        const auto frames =
            pages->widget(t)->findChildren<QFrame*>(QStringLiteral("ribbonGroup"), Qt::FindDirectChildrenOnly);
        int frame = 0;
        for (const QString& g : r->groupCaptions(t)) {
            Grp grp{g, {}};
            QFrame* f = frames.value(frame++);
            if (f) {
                EXPECT_EQ(f->findChild<QLabel*>()->text(), g);
                for (QToolButton* b : f->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly)) {
                    const QString tip = b->toolTip();
                    QString title = tip;
                    if (tip.startsWith(QLatin1String("<b>"))) title = tip.mid(3, tip.indexOf(QLatin1String("</b>")) - 3);
                    grp.buttons.append(Btn{b->text(), b->property("commandId").toInt(), title, b->statusTip()});
                }
            }
            groups.append(grp);
        }
        out.append({tabs[t], groups});
    }
    return out;
}

QList<QPair<QString, QList<Grp>>> expectedRibbon(bool tcs) {
    const QString cert16 = QStringLiteral(
        "Certificate under section 203 of the Income-tax Act, 1961 for tax deducted at source from income "
        "chargeable under the head \"Salaries\"");
    const QString cert16a =
        QStringLiteral("Certificate of deduction of tax at source under section 203 of the Income-tax Act, 1961");
    const QString cert16aa = QStringLiteral(
        "Certificate for tax deducted at sources from  income chargeable under the head \"Salaries\" - cum - "
        "Return of  income");
    // With collections filed too, the non-salary certificate button names
    // Form 27D beside Form 16A, and its description the certificate of
    // collection under section 206C beside that of deduction.
    const QString cert27d = QStringLiteral(
        "Certificate of deduction of tax at source under section 203, or of collection of tax at source under "
        "section 206C, of the Income-tax Act, 1961");
    const Btn cert16aButton = tcs ? Btn{"Form 16&A/27D Certificate", 4020, "TDS/TCS Certificate", cert27d}
                                  : Btn{"Form 16&A Certificate", 4020, "TDS Certificate", cert16a};
    QList<Grp> forms = {
        {"Salary", {{"Form No. 2&4Q", 4009, "Form No. 24Q", "Quarter TDS Return for Employee"},
                    {"Form No. 12BA", 5008, "Form No. 12BA", "Perquisites"}}},
        {"Non-Salary", {{"Form No. 2&6Q", 4010, "", ""}}},
        {"Non-Salary for NRIs", {{"Form No. 2&7Q", 4012, "", ""}}},
    };
    if (tcs) forms.append({"TCS", {{"Form No. 27&EQ", 4013, "", ""}}});
    // A collection's correction only where the program files collections.
    Grp corrections{"Correction", {{"Correction 2&4Q", 5003, "", ""},
                                   {"Correction 2&6Q", 5002, "", ""},
                                   {"Correction 2&7Q", 5009, "", ""}}};
    if (tcs) corrections.buttons.append({"Correction 27&EQ", 5010, "", ""});
    forms.append(corrections);
    // With collections filed too, the Print tab prints Form 27EQ beside the TDS forms.
    QList<Grp> prints = {{"Print Certificate", {{"Form &16 Certificate", 4019, "TDS Certificate for Employee", cert16},
                                                cert16aButton,
                                                {"Form &16AA Certificate", 5007, "TDS Certificate for Employee", cert16aa}}},
                         {"TDS Forms", {{"Form No. 2&4Q", 5004, "TDS Salary Form", "TDS Salary Form"},
                                        {"Form No. 2&6Q", 5005, "TDS Non Salary Form", "TDS Non Salary Form"},
                                        {"Form No. 2&7Q", 5006, "TDS Non Salary Form for NRIs",
                                         "TDS Non Salary Form for NRIs"}}}};
    if (tcs) prints.append({"TCS Forms", {{"Form No. 27&EQ", 5011, "TCS Form", "TCS Collection Form"}}});
    // The masters serve every form: with collections filed too they name the sellers, buyers and TCS.
    const QList<Grp> masters =
        tcs ? QList<Grp>{{"Deductor/Seller", {{"&Group", 4015, "", ""}, {"&Deductor/Seller", 4016, "", ""}}},
                         {"Deductee/Buyer", {{"D&eductee/Buyer", 4017, "", ""}}},
                         {"TDS/TCS", {{"&TDS/TCS Rates", 4018, "", ""}}}}
            : QList<Grp>{{"Deductor", {{"&Group", 4015, "", ""}, {"&Deductor", 4016, "", ""}}},
                         {"Deductee", {{"D&eductee", 4017, "", ""}}},
                         {"TDS", {{"&TDS Rates", 4018, "", ""}}}};
    return {
        {"&Forms", forms},
        {"&Masters", masters},
        {"&Print", prints},
        {"&Tools", {{"Utilities", {{"&Import FVU, TDS and Text File", 4023, "", ""},
                                   {"&NSDL - File Validation Utility", 4024, "", ""},
                                   {"&Acknowledgement Details", 4029, "", ""},
                                   {"&Update Setup", 4030, "", ""}}},
                    {"Data Management", {{"&Backup", 4025, "", ""}, {"&Restore", 4026, "", ""}}}}},
        {"&Extra Utilities", {{"Links", {{"&Login With TAN", 6001, "", ""},
                                         {"&Filled Quarterly Statement", 6002, "", ""},
                                         {"&PDF Converter", 6003, "", ""},
                                         {"&Online TAN Activity", 6005, "", ""},
                                         {"&Qtly Bulk Pan Verify", 6009, "", ""},
                                         {"&Challan e-Payment", 6006, "", ""},
                                         {"&Gen Justification Repo.", 6007, "", ""},
                                         {"&Form 16 B Converter.", 6008, "", ""},
                                         {"&Form 27 D Converter.", 6010, "", ""}}}}},
        {"&Change Year", {{"Year", {{"Change Year", 4014, "Change Year", "Press F5 to change the year"}}}}},
    };
}

void expectRibbon(tds::ui::Ribbon* r, bool tcs) {
    const auto got = ribbonContents(r);
    const auto want = expectedRibbon(tcs);
    ASSERT_EQ(got.size(), want.size());
    for (int t = 0; t < want.size(); ++t) {
        EXPECT_EQ(got[t].first, want[t].first);
        ASSERT_EQ(got[t].second.size(), want[t].second.size()) << want[t].first.toStdString();
        for (int g = 0; g < want[t].second.size(); ++g) {
            const Grp& wg = want[t].second[g];
            const Grp& gg = got[t].second[g];
            EXPECT_EQ(gg.caption, wg.caption);
            ASSERT_EQ(gg.buttons.size(), wg.buttons.size()) << wg.caption.toStdString();
            for (int b = 0; b < wg.buttons.size(); ++b) {
                const Btn& w = wg.buttons[b];
                const Btn& x = gg.buttons[b];
                EXPECT_EQ(x.caption, w.caption);
                EXPECT_EQ(x.command, w.command) << w.caption.toStdString();
                EXPECT_EQ(x.tooltip, w.tooltip.toHtmlEscaped()) << w.caption.toStdString();
                EXPECT_EQ(x.description, w.description) << w.caption.toStdString();
            }
        }
    }
}

void writeFile(const QString& path, const QByteArray& text, bool executable = false) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
    f.close();
    if (executable) f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}


} // namespace

// ---------------------------------------------------------------- ribbon

TEST_F(MainWindow, RibbonHoldsTheTableOfCommandsWithoutTcs) {
    expectRibbon(frmMain::instance()->RibbonBar(), false);
}

TEST_F(MainWindow, RibbonWithTcsHasTheTcsGroupBeforeCorrection) {
    DIZO_Main::TCSEnabled = true;
    expectRibbon(frmMain::instance()->RibbonBar(), true);
}

TEST_F(MainWindow, StyleMenuAboutAndExitStandAtTheRightOfTheTabRow) {
    tds::ui::Ribbon* r = frmMain::instance()->RibbonBar();
    QAbstractButton* exit = r->button(4001);
    ASSERT_NE(exit, nullptr);
    EXPECT_EQ(exit->text(), QStringLiteral("E&xit"));
    EXPECT_TRUE(exit->toolTip().contains(QStringLiteral("Quit Velmar e-TDS")));
    EXPECT_EQ(exit->statusTip(), QStringLiteral("Exit the application"));
    ASSERT_NE(r->button(4000), nullptr);
    EXPECT_EQ(r->button(4000)->text(), QStringLiteral("&About"));

    QMenu* styles = nullptr;
    for (QMenu* m : r->findChildren<QMenu*>())
        if (m->title() == QLatin1String("Styles")) styles = m;
    ASSERT_NE(styles, nullptr);
    QStringList looks;
    QList<int> ids;
    for (QAction* a : styles->actions()) {
        looks << a->text();
        ids << a->data().toInt();
    }
    EXPECT_EQ(looks, (QStringList{"Blue", "Black", "Silver", "Aqua"}));
    EXPECT_EQ(ids, (QList<int>{3000, 3001, 3003, 3002}));
    // The application menu's one command is Exit too.
    ASSERT_EQ(r->applicationMenu()->actions().size(), 1);
    EXPECT_EQ(r->applicationMenu()->actions()[0]->text(), QStringLiteral("E&xit"));
    EXPECT_EQ(r->applicationMenu()->actions()[0]->data().toInt(), 4001);
}

TEST_F(MainWindow, ExitFromEitherPlaceEndsTheProgram) {
    frmMain* m = frmMain::instance();
    m->RibbonBar()->button(4001)->click();
    EXPECT_EQ(endings, 1);
    m->RibbonBar()->applicationMenu()->actions()[0]->trigger();
    EXPECT_EQ(endings, 2);
}

TEST_F(MainWindow, ClosingTheMainWindowClosesItsEditorsAndEndsUnlessOneStays) {
    frmMain* m = frmMain::instance();
    m->show();
    // An editor that refuses to close (unsaved rows, say) keeps the program.
    struct Stubborn : QWidget {
        bool allow = false;
        void closeEvent(QCloseEvent* e) override { allow ? e->accept() : e->ignore(); }
    };
    auto* editor = new Stubborn;
    auto* other = new QWidget;
    QPointer<QWidget> otherAlive(other);
    m->showChild(editor);
    m->showChild(other);
    QMdiSubWindow* again = m->showChild(editor);   // brought forward, not added again
    EXPECT_EQ(again, m->workspace()->activeSubWindow());
    EXPECT_EQ(again->widget(), editor);
    EXPECT_EQ(m->workspace()->subWindowList().size(), 2);
    m->close();
    QCoreApplication::processEvents();
    EXPECT_EQ(endings, 0);
    EXPECT_TRUE(m->isVisible());
    editor->allow = true;
    m->close();
    QCoreApplication::processEvents();
    EXPECT_EQ(endings, 1);
    EXPECT_TRUE(m->workspace()->subWindowList().isEmpty());

    // An editor placed under the ribbon fills the workspace.
    auto* third = new QWidget;
    QMdiSubWindow* sub = m->showChild(third);
    DIZO_Main::PlaceUnderRibbon(third);
    EXPECT_EQ(sub->geometry(), m->workspace()->viewport()->rect());
}

TEST_F(MainWindow, StatusBarAndBottomPanelAtStartUp) {
    frmMain* m = frmMain::instance();
    const QString status = m->statusLabel()->text();
    EXPECT_TRUE(status.startsWith(QStringLiteral("Velmar e-TDS :: Released on "))) << status.toStdString();
    EXPECT_TRUE(status.endsWith(QStringLiteral("                 Press F5 to Change Year")));
    EXPECT_EQ(m->bottomPanel()->palette().color(QPalette::Window), QColor(164, 195, 235));
    EXPECT_EQ(m->RibbonBar()->themeColor(), QColor(164, 195, 235));
}

TEST_F(MainWindow, SavedThemeColoursThePanelAndOnlyAnExactLookRestylesTheRibbon) {
    struct Case { const char* theme; QColor panel; bool restyles; };
    const Case cases[] = {
        {"4605510", QColor(70, 70, 70), true},
        {"11906730", QColor(170, 174, 181), true},
        {"13219760", QColor(176, 183, 201), true},
        {" 4605510", QColor(70, 70, 70), false},     // blanks around it: no look
        {"255", QColor(255, 0, 0), false},
    };
    for (const Case& c : cases) {
        frmMain::destroyInstance();
        DIZO_Main::ThemeColor = QStringLiteral("15451044");
        frmMain* m = frmMain::instance();
        const QColor blue = m->RibbonBar()->themeColor();
        DIZO_Main::ThemeColor = QString::fromLatin1(c.theme);
        m->ApplySavedTheme();
        EXPECT_EQ(m->bottomPanel()->palette().color(QPalette::Window), c.panel) << c.theme;
        EXPECT_EQ(m->RibbonBar()->themeColor() != blue, c.restyles) << c.theme;
    }
}

TEST_F(MainWindow, StyleCommandsStoreTheThemeAndRecolour) {
    struct Case { int id; const char* theme; QColor panel; };
    const Case cases[] = {
        {3001, "4605510", QColor(70, 70, 70)},
        {3003, "11906730", QColor(170, 174, 181)},
        {3002, "13219760", QColor(176, 183, 201)},
        {3000, "15451044", QColor(164, 195, 235)},
    };
    frmMain* m = frmMain::instance();
    QMenu* styles = nullptr;
    for (QMenu* menu : m->RibbonBar()->findChildren<QMenu*>())
        if (menu->title() == QLatin1String("Styles")) styles = menu;
    ASSERT_NE(styles, nullptr);
    QSet<QRgb> ribbonColours;
    for (const Case& c : cases) {
        for (QAction* a : styles->actions())
            if (a->data().toInt() == c.id) a->trigger();
        EXPECT_EQ(DIZO_Main::ThemeColor, QString::fromLatin1(c.theme));
        EXPECT_EQ(DIZO_Main::GetParameter(QStringLiteral("PTHEME")), QString::fromLatin1(c.theme));
        EXPECT_EQ(m->bottomPanel()->palette().color(QPalette::Window), c.panel);
        ribbonColours.insert(m->RibbonBar()->themeColor().rgb());
    }
    EXPECT_EQ(ribbonColours.size(), 4);
    auto rs = DIZO_Main::Connection().query(QStringLiteral("SELECT PR_VALUE, PR_DESCRIPTION FROM SYSPARAM WHERE PR_CODE = 'PTHEME'"));
    EXPECT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.text(QStringLiteral("PR_DESCRIPTION")), QStringLiteral("Project Theme"));

    // When storing fails the look still applies, and the failure is told.
    DIZO_Main::OpenConnection(0);
    DialogScript::answerMessage(MsgResult::OK);
    m->CommandBars_Execute(3001);
    EXPECT_EQ(DialogScript::pending(), 0);
    ASSERT_FALSE(DialogScript::messages().isEmpty());
    EXPECT_TRUE(DialogScript::messages().last().contains(QStringLiteral("connection is not open")))
        << DialogScript::messages().last().toStdString();
    EXPECT_EQ(DIZO_Main::ThemeColor, QStringLiteral("4605510"));
    EXPECT_EQ(m->bottomPanel()->palette().color(QPalette::Window), QColor(70, 70, 70));
}

TEST_F(MainWindow, F5AndChangeYearBringTheYearWindowBack) {
    modetds::RegWrite(QStringLiteral("CloseBtn"), QStringLiteral("Start"));
    DIZO_Main::PrevEnd = QStringLiteral("2024");
    frmMain* m = frmMain::instance();
    m->show();
    m->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m));
    DialogScript::answerModal([](QDialog& d) {
        auto& w = static_cast<frmYearSel&>(d);
        EXPECT_EQ(w.txtYear->text(), QStringLiteral("2024"));
        w.txtYear->setText(QStringLiteral("2021"));
        tds::test::mousePress(w.cmdDone);
    });
    QTest::keyClick(m, Qt::Key_F5);
    EXPECT_EQ(DialogScript::pending(), 0);
    EXPECT_EQ(DIZO_Main::PrevEnd, QStringLiteral("2021"));
    EXPECT_EQ(m->windowTitle(), QStringLiteral(":: Velmar e-TDS :: [Year end on 31/03/2021]"));

    DialogScript::answerModal([](QDialog& d) { static_cast<frmYearSel&>(d).cmdClose->click(); });
    m->RibbonBar()->button(4014)->click();
    EXPECT_EQ(DialogScript::pending(), 0);
    EXPECT_EQ(DIZO_Main::PrevEnd, QStringLiteral("2021"));
}

// ---------------------------------------------------------------- dispatcher

TEST_F(MainWindow, DispatcherKnowsEveryCommandAndRunsRegisteredSlots) {
    const QList<int> all = {3000, 3001, 3002, 3003, 4000, 4001, 4009, 4010, 4012, 4013, 4014, 4015, 4016,
                            4017, 4018, 4019, 4020, 4023, 4024, 4025, 4026, 4029, 4030, 5001, 5002, 5003, 5004,
                            5005, 5006, 5007, 5008, 5009, 5010, 5011, 6001, 6002, 6003, 6005, 6006, 6007, 6008,
                            6009, 6010};
    EXPECT_EQ(Dispatcher::commands(), all);

    // Unfilled slots do nothing, visibly or otherwise.
    for (int id : {4015, 4016, 4017, 4018, 4020, 4023, 4025, 4026, 4029, 5004, 5005, 5006, 5008, 5011, 9999})
        Dispatcher::execute(id);
    EXPECT_TRUE(DialogScript::log().isEmpty());
    EXPECT_EQ(endings, 0);

    QList<int> ran;
    for (int id : {4016, 5005}) Dispatcher::registerCommand(id, [&ran, id] { ran << id; });
    Dispatcher::registerCommand(4017, [] { throw std::runtime_error("window failed"); });
    frmMain* m = frmMain::instance();
    m->RibbonBar()->button(4016)->click();
    m->RibbonBar()->button(5005)->click();
    EXPECT_EQ(ran, (QList<int>{4016, 5005}));

    // A command that fails, pressed with the mouse on the ribbon, is told
    // and logged with its number, and the program goes on. (Its failure was
    // dropped: the press did nothing visible.)
    m->show();
    QApplication::setActiveWindow(m);
    ASSERT_TRUE(QTest::qWaitForWindowActive(m));
    tds::ui::Ribbon* ribbon = m->RibbonBar();
    QAbstractButton* failing = ribbon->button(4017);
    for (int t = 0; t < ribbon->tabCount() && !failing->isVisible(); ++t) ribbon->setCurrentTab(t);
    ASSERT_TRUE(failing->isVisible());
    DialogScript::answerMessage(MsgResult::OK);
    QTest::mouseClick(failing, Qt::LeftButton);
    EXPECT_EQ(DialogScript::pending(), 0) << "the failure is told";
    ASSERT_FALSE(DialogScript::messages().isEmpty());
    EXPECT_TRUE(DialogScript::messages().last().contains(QStringLiteral("window failed")))
        << DialogScript::messages().last().toStdString();
    QFile log(tds::settings::programPath(QStringLiteral("errors.log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString logged = QString::fromLocal8Bit(log.readAll()).trimmed();
    EXPECT_TRUE(logged.contains(QStringLiteral("window failed")) && logged.endsWith(QStringLiteral("Dispatcher.execute 4017")))
        << logged.toStdString();
    EXPECT_TRUE(m->isVisible());
    Dispatcher::execute(4016);
    EXPECT_EQ(ran, (QList<int>{4016, 5005, 4016}));
}

TEST_F(MainWindow, QuarterlyEditorCommandsSetTheFormAndAskForTheirLayout) {
    QList<EditorRequest> salary, nonSalary;
    Dispatcher::registerEditor(Dispatcher::Editor::Salary, [&](const EditorRequest& r) { salary << r; });
    Dispatcher::registerEditor(Dispatcher::Editor::NonSalary, [&](const EditorRequest& r) {
        nonSalary << r;
        EXPECT_EQ(DIZO_Main::FormNo, r.tag);   // set before the window opens
    });
    DIZO_Main::FormNo = QStringLiteral("x");
    Dispatcher::execute(4009);
    ASSERT_EQ(salary.size(), 1);
    EXPECT_EQ(salary[0].tag, QStringLiteral("24"));
    EXPECT_EQ(salary[0].caption, QStringLiteral(" Form No 24Q"));
    EXPECT_EQ(DIZO_Main::FormNo, QStringLiteral("x"));

    struct Case { int id; const char* year; const char* tag; const char* caption; bool quarter; bool print27; };
    const Case cases[] = {
        {4010, "2024", "26", " Form No 26Q", false, false},
        {4012, "2006", "27", "Form No 27Q", false, false},
        {4012, "2005", "27", "Form No 27", true, true},
        {4012, "2004", "27", "Form No 27", true, true},
        {4013, "2024", "27E", "Form No 27EQ", true, false},
    };
    for (const Case& c : cases) {
        nonSalary.clear();
        DIZO_Main::PrevEnd = QString::fromLatin1(c.year);
        Dispatcher::execute(c.id);
        ASSERT_EQ(nonSalary.size(), 1) << c.id;
        EXPECT_EQ(nonSalary[0].tag, QString::fromLatin1(c.tag));
        EXPECT_EQ(nonSalary[0].caption, QString::fromLatin1(c.caption)) << c.id << " " << c.year;
        EXPECT_EQ(nonSalary[0].showQuarterBox, c.quarter) << c.id << " " << c.year;
        EXPECT_EQ(nonSalary[0].print27, c.print27) << c.id << " " << c.year;
    }
}

namespace {
struct FakeRun : ComponentRun {
    QStringList* calls;
    QString year;
    bool failStart = false;
    explicit FakeRun(QStringList* c) : calls(c) {}
    void setDataPath(const QString& p) override { *calls << "DataPath=" + p; }
    void setClientApp(int v) override { *calls << "ClientApp=" + QString::number(v); }
    void setPrevEnd(const QString& y) override { *calls << "PrevEnd=" + y; year = y; }
    void setFormName(const QString& f) override {
        *calls << "FormName=" + f;
        if (f == QLatin1String("FORM27Q")) throw std::runtime_error("property failed");
    }
    void setMainBgColor(const QString& c) override { *calls << "MainBgColor=" + c; }
    void setOSHigherXP(const QString& v) override { *calls << "OSHigherXP=" + v; }
    void start() override {
        *calls << "start";
        year = QStringLiteral("2019");   // the user chose another year inside
    }
    QString prevEnd() const override { return year; }
    ~FakeRun() override { *calls << "released"; }
};
} // namespace

TEST_F(MainWindow, ComponentRunsSetTheirPropertiesInOrderAndHandTheYearBack) {
    QStringList calls;
    int made = 0;
    auto factory = [&] {
        ++made;
        return std::make_unique<FakeRun>(&calls);
    };
    Dispatcher::registerComponent(Dispatcher::kRevisedReturns, factory);
    Dispatcher::registerComponent(Dispatcher::kCertificateGenerator, factory);
    DIZO_Main::DatabasePath = QStringLiteral("/data/VDB.mdb");
    DIZO_Main::ThemeColor = QStringLiteral("4605510");
    DIZO_Main::OSHigherXP = true;

    struct Case { int id; const char* form; };
    for (const Case& c : {Case{5002, "FORM26Q"}, Case{5003, "FORM24Q4"}, Case{5009, "FORM27Q"}, Case{5010, "FORM27EQ"},
                          Case{4019, "16"}, Case{5007, "16AA"}}) {
        calls.clear();
        DIZO_Main::PrevEnd = QStringLiteral("2024");
        // The property that fails (FORM27Q) is told, and the next runs.
        const bool fails = c.id == 5009;
        if (fails) DialogScript::answerMessage(MsgResult::OK);
        // The collection's correction has no button where the program files
        // no collections; its command still runs the component.
        if (QAbstractButton* b = frmMain::instance()->RibbonBar()->button(c.id)) b->click();
        else if (c.id == 5010) Dispatcher::execute(c.id);
        else ADD_FAILURE() << "no button " << c.id;
        EXPECT_EQ(DialogScript::pending(), 0) << c.id;
        if (fails) {
            ASSERT_FALSE(DialogScript::messages().isEmpty());
            EXPECT_TRUE(DialogScript::messages().last().contains(QStringLiteral("property failed"))) << c.id;
        }
        EXPECT_EQ(calls, (QStringList{"DataPath=/data/VDB.mdb", "ClientApp=0", "PrevEnd=2024",
                                      QStringLiteral("FormName=") + c.form, "MainBgColor=4605510", "OSHigherXP=True",
                                      "start", "released"}))
            << c.id;
        EXPECT_EQ(DIZO_Main::PrevEnd, QStringLiteral("2019")) << c.id;
        EXPECT_EQ(Dispatcher::componentFormName(c.id), QString::fromLatin1(c.form));
    }
    EXPECT_EQ(made, 6);   // a fresh instance for every command

    // Without the component nothing opens and the year stays.
    Dispatcher::unregisterComponent(Dispatcher::kRevisedReturns);
    DIZO_Main::PrevEnd = QStringLiteral("2024");
    Dispatcher::execute(5002);
    EXPECT_EQ(DIZO_Main::PrevEnd, QStringLiteral("2024"));
}

TEST_F(MainWindow, ProgramListCommandsStartTheirLineWithoutAShell) {
    QDir(dir_->path()).mkpath(QStringLiteral("tools/bin"));
    const QString pdf = dir_->file("tools/bin/pdf conv.sh");
    const QString f16b = dir_->file("tools/bin/f16b");
    writeFile(pdf, "#!/bin/sh\n", true);
    writeFile(f16b, "#!/bin/sh\n", true);
    writeFile(dir_->file("Velmr.vlr"), (pdf + "\r\nline2\r\n" + dir_->file("none") + "\r\n" + f16b + "\r\n" +
                                        "5\r\n6\r\n").toLocal8Bit());
    tds::process::RecordingScope recording;
    // Line 3 names no program there, line 7 is missing: the user is told.
    DialogScript::answerMessage(MsgResult::OK);
    DialogScript::answerMessage(MsgResult::OK);
    Dispatcher::execute(6007);
    Dispatcher::execute(6010);
    EXPECT_TRUE(recording.requests().empty());
    ASSERT_EQ(DialogScript::messages().size(), 2);
    EXPECT_TRUE(DialogScript::messages()[0].startsWith(dir_->file("none") + QStringLiteral(" could not be opened: ")))
        << DialogScript::messages()[0].toStdString();
    EXPECT_EQ(DialogScript::messages()[1],
              QStringLiteral("No program is listed for this command: it is line 7 of Velmr.vlr in the program folder."));
    DialogScript::begin();
    frmMain::instance()->RibbonBar()->button(6003)->click();   // line 1
    Dispatcher::execute(6008);                                 // line 4
    const auto r = recording.requests();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].program, pdf);
    EXPECT_TRUE(r[0].args.isEmpty());
    // The working folder: the path up to the first separator from its
    // fifth character on.
    EXPECT_EQ(r[0].workingDir, Dispatcher::programFolder(pdf));
    EXPECT_EQ(r[1].program, f16b);
}

TEST_F(MainWindow, WebPagesAndSupportProgramsComeFromTheInstallationSettings) {
    tds::process::RecordingScope recording;
    // Nothing is set: nothing opens, and the user is told where it is set.
    for (int i = 0; i < 6; ++i) DialogScript::answerMessage(MsgResult::OK);
    for (int id : {4030, 6001, 6002, 6005, 6009, 6006}) frmMain::instance()->RibbonBar()->button(id)->click();
    EXPECT_TRUE(recording.requests().empty());
    const QStringList told = DialogScript::messages();
    ASSERT_EQ(told.size(), 6);
    EXPECT_EQ(told[1], QStringLiteral("No web address is set for this command: it is the line PortalLogin=https://... "
                                      "under [Web] in installation.ini in the program folder."));
    EXPECT_EQ(told[3], QStringLiteral("No program is set for this command: it is the line "
                                      "OnlineTanActivity=/path/to/program under [Programs] in installation.ini in "
                                      "the program folder."));
    EXPECT_TRUE(told[5].startsWith(QStringLiteral("Challan e-Payment opens no page of its own")));
    DialogScript::begin();

    tds::settings::setInstallationValue(Dispatcher::kUpdateSetupUrl, QStringLiteral("https://example.com/setup"));
    tds::settings::setInstallationValue(Dispatcher::kPortalLoginUrl, QStringLiteral("https://portal.example/login"));
    tds::settings::setInstallationValue(Dispatcher::kStatementStatusUrl, QStringLiteral("https://status.example/q"));
    const QString tan = dir_->file("TDS.sh");
    writeFile(tan, "#!/bin/sh\n", true);
    tds::settings::setInstallationValue(Dispatcher::kOnlineTanActivity, tan);
    tds::settings::setInstallationValue(Dispatcher::kBulkPanVerify, dir_->file("missing"));
    DialogScript::answerMessage(MsgResult::OK);   // the program set that is not there
    for (int id : {4030, 6001, 6002, 6005, 6009}) frmMain::instance()->RibbonBar()->button(id)->click();
    const auto r = recording.requests();
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(r[0].url, QUrl(QStringLiteral("https://example.com/setup")));
    EXPECT_EQ(r[1].url, QUrl(QStringLiteral("https://portal.example/login")));
    EXPECT_EQ(r[2].url, QUrl(QStringLiteral("https://status.example/q")));
    EXPECT_EQ(r[3].program, tan);
    ASSERT_EQ(DialogScript::messages().size(), 1);
    EXPECT_TRUE(DialogScript::messages()[0].startsWith(dir_->file("missing") + QStringLiteral(" could not be opened: ")));
}

TEST_F(MainWindow, ValidationUtilityCommandStartsTheUtilityOfTheYear) {
    tds::process::RecordingScope recording;
    DIZO_Main::PrevEnd = QStringLiteral("2005");   // the program folder's Retcheck, not installed here
    DialogScript::answerMessage(MsgResult::OK);
    frmMain::instance()->RibbonBar()->button(4024)->click();
    ASSERT_EQ(DialogScript::messages().size(), 1);
    EXPECT_EQ(DialogScript::messages()[0],
              "e-TDS file validation utility is not found.\n\nRetcheck is not in the folder " +
                  QDir::toNativeSeparators(tds::settings::programDir()) +
                  " (the setting FVUFolder of installation.ini; the program folder when it is not set).");
    EXPECT_TRUE(recording.requests().empty());
}

TEST_F(MainWindow, MissingProgramListIsLogged) {
    tds::process::RecordingScope recording;
    DialogScript::answerMessage(MsgResult::OK);
    DialogScript::answerMessage(MsgResult::OK);
    Dispatcher::execute(6003);
    ASSERT_EQ(DialogScript::messages().size(), 2);
    EXPECT_TRUE(DialogScript::messages()[0].startsWith(QStringLiteral(" Error: ")));
    EXPECT_TRUE(DialogScript::messages()[1].startsWith(QStringLiteral("No program is listed for this command")));
    EXPECT_TRUE(recording.requests().empty());
}

TEST_F(MainWindow, AboutShowsTheProductAndTheInstallationsPublisher) {
    tds::settings::setInstallationValue(Dispatcher::kCompanyName, QStringLiteral("Vavav Software"));
    tds::settings::setInstallationValue(Dispatcher::kCompanyAddress1, QStringLiteral("1 Main Road"));
    tds::settings::setInstallationValue(Dispatcher::kCompanyAddress2, QStringLiteral("Pune 411001"));
    tds::settings::setInstallationValue(frmAbout::kSystemInfoSetting, dir_->file("no-such-program"));
    DialogScript::answerModal([](QDialog& d) {
        auto& box = static_cast<frmAbout&>(d);
        EXPECT_EQ(box.windowTitle(), QStringLiteral("About Velmar e-TDS"));
        EXPECT_EQ(box.lblSoftComp[1]->text(), QStringLiteral("Vavav Software"));
        EXPECT_EQ(box.lblSoftComp[0]->text(), QStringLiteral("1 Main Road\nPune 411001"));
        EXPECT_EQ(box.lbl_AppName->text(), QStringLiteral("Velmar e-TDS"));
        EXPECT_EQ(box.lbl_Version->text(), QStringLiteral("Version : 16.3.0"));
        EXPECT_EQ(box.lbl_Des->text(), QStringLiteral("TDS Return e-Filing"));
        EXPECT_TRUE(box.Lbl_Release->text().startsWith(QStringLiteral("Release : ")));
        // A system-information program that cannot be started.
        DialogScript::answerMessage(MsgResult::OK);
        tds::test::mousePress(box.CMD_SysInfo);
        EXPECT_TRUE(box.isVisible());
        tds::test::mousePress(box.CMD_OK);
    });
    frmMain::instance()->RibbonBar()->button(4000)->click();
    EXPECT_EQ(DialogScript::messages(), (QStringList{"System Information Is Unavailable At This Time"}));
}

TEST_F(MainWindow, WithoutAnySystemInformationProgramTheBoxSaysSo) {
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", dir_->path().toLocal8Bit());
    EXPECT_EQ(frmAbout::SystemInfoProgram(), QString());
    frmAbout box;
    DialogScript::answerMessage(MsgResult::OK);
    box.StartSysInfo();
    qputenv("PATH", path);
    EXPECT_EQ(DialogScript::messages(), (QStringList{"System Information Is Unavailable At This Time"}));
}

// ---------------------------------------------------------------- report launcher

TEST_F(MainWindow, SetReportRendersAReportToPdfThroughTheProgramsConnection) {
    DIZO_Main::SetParameter(QStringLiteral("ZZTEST"), QStringLiteral("Shown value"), QStringLiteral("d"));
    DIZO_Main::SetParameter(QStringLiteral("ZZHIDE"), QStringLiteral("Hidden value"), QStringLiteral("d"));
    writeFile(dir_->file("Report/Params.html"),
              "<!--report\nquery rows: SELECT PR_CODE, PR_VALUE FROM SYSPARAM {where} ORDER BY PR_CODE\n-->\n"
              "<html><body><h1>{{title}}</h1><p>Year {{formula.Prev_Year}}</p>"
              "{{#rows}}<p>{{PR_CODE}} = {{PR_VALUE}}</p>{{/rows}}</body></html>\n");
    frmMain* m = frmMain::instance();
    ReportControl& crpt = m->crpt();
    crpt.Reset();
    m->Set_Report(QStringLiteral("\\Report\\Params.rpt"), QStringLiteral("Settings List"), true, true,
                  QStringLiteral("{SYSPARAM.PR_CODE} = 'ZZTEST'"));
    EXPECT_EQ(crpt.request().title, QStringLiteral("Settings List"));
    EXPECT_EQ(crpt.request().destination, tds::report::Destination::Preview);
    // An empty formula leaves the one already set.
    m->Set_Report(QStringLiteral("\\Report\\Params.rpt"), QStringLiteral("Settings List"), false, false, QString());
    EXPECT_EQ(crpt.request().selectionFormula, QStringLiteral("{SYSPARAM.PR_CODE} = 'ZZTEST'"));
    EXPECT_EQ(crpt.request().destination, tds::report::Destination::Printer);
    crpt.SetFormula(QStringLiteral("Prev_Year='2024'"));
    const QString pdf = dir_->file("out.pdf");
    crpt.request().destination = tds::report::Destination::PdfFile;
    crpt.request().pdfPath = pdf;
    crpt.PrintReport(m);
    ASSERT_TRUE(QFile::exists(pdf));
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.read(5).startsWith("%PDF"));
    f.close();
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    if (text.waitForFinished(20000) && text.exitCode() == 0) {
        const QString out = QString::fromUtf8(text.readAllStandardOutput());
        EXPECT_TRUE(out.contains(QStringLiteral("Settings List")));
        EXPECT_TRUE(out.contains(QStringLiteral("Year 2024")));
        EXPECT_TRUE(out.contains(QStringLiteral("ZZTEST = Shown value")));
        EXPECT_FALSE(out.contains(QStringLiteral("Hidden value")));
    }
    // Reset clears the previous report's settings.
    crpt.Reset();
    EXPECT_TRUE(crpt.request().selectionFormula.isEmpty());
    EXPECT_TRUE(crpt.request().formulas.isEmpty());
}

// ---------------------------------------------------------------- picture

// Writes a picture of the main window when TDS_SHELL_SCREENSHOT names a file.
TEST_F(MainWindow, Screenshot) {
    const QString path = qEnvironmentVariable("TDS_SHELL_SCREENSHOT");
    if (path.isEmpty()) GTEST_SKIP() << "TDS_SHELL_SCREENSHOT not set";
    DIZO_Main::TCSEnabled = true;
    DIZO_Main::PrevEnd = QStringLiteral("2025");
    frmMain* m = frmMain::instance();
    m->setWindowTitle(QStringLiteral(":: Velmar e-TDS :: [Year end on 31/03/2025]"));
    m->resize(1280, 800);
    m->show();
    QTest::qWait(200);
    ASSERT_TRUE(m->grab().save(path));
}
