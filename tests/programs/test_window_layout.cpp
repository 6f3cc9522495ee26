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
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QTabBar>
#include <QTest>
#include <functional>
#include <map>
#include <QMap>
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
#include "platform/ui/ribbon.h"
#include "platform/ui/testing.h"
#include "platform/ui/units.h"
#include "returns/nonsalary/DeducteeColumns.h"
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
#include "support/misspellings.h"
#include "support/testsupport.h"
#include "validator/CValidateDlg.h"
#include "certgen/frm16_Annual_New.h"
#include "certificates/frm16AA_q.h"
#include "certificates/frm16A_Q.h"
#include "certificates/frm16Q.h"
#include "certificates/frm16Q_LastQ.h"
#include "certificates/frmCertNo.h"
#include "dbconvert/frmUpdateData.h"
#include "revised/Frm24qWindow.h"
#include "transfer/TransferCommands.h"
#include "transfer/frmFVUImport.h"
#include <QTimer>
#include "support/window_keys.h"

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
        // Captions spelt as a user reads them.
        QStringList texts{w->window()->windowTitle()};
        for (auto* l : w->window()->findChildren<QLabel*>()) texts << l->text();
        for (auto* b : w->window()->findChildren<QAbstractButton*>()) texts << b->text();
        for (auto* g : w->window()->findChildren<QGroupBox*>()) texts << g->title();
        for (auto* t : w->window()->findChildren<QTabBar*>())
            for (int i = 0; i < t->count(); ++i) texts << t->tabText(i);
        for (auto* c : w->window()->findChildren<QComboBox*>())
            for (int i = 0; i < c->count(); ++i) texts << c->itemText(i);
        for (auto* g : w->window()->findChildren<tds::ui::FlexGrid*>())
            for (int c = 0; c < g->Cols(); ++c) texts << g->TextMatrix(0, c);
        for (auto* x : w->window()->findChildren<QWidget*>()) texts << x->toolTip();
        for (const QString& t : texts) {
            QStringList wrong = tds::test::misspeltIn(t);
            if (t.contains(QLatin1String("Correction. "))) wrong << QStringLiteral("Correction. ");
            if (!wrong.isEmpty())
                ADD_FAILURE() << where.toStdString() << ": \"" << t.toStdString() << "\" misspelt ("
                              << wrong.join(u',').toStdString() << ")";
        }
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
    tds::test::mousePress(w->CmdPrevious);
    ASSERT_EQ(w->SSTab->currentIndex(), 2);
    look(w, QStringLiteral("challan page"));
    w->Flx1->setFocus();
    w->Flx1->select(1, w->ChlColTax);
    look(w, QStringLiteral("challan page, tip shown"));
    tds::test::mousePress(w->CmdNext);
    ASSERT_EQ(w->SSTab->currentIndex(), 1);
    look(w, QStringLiteral("deductee page"));
    w->flx->setFocus();
    w->flx->select(1, 5);
    look(w, QStringLiteral("deductee page, tip shown"));
    // A row of a large challan: its amounts, the challan's total among
    // them, show whole.
    {
        using namespace tds::nonsalary;
        tds::ui::FlexGrid& g = *w->flx;
        const int amounts[] = {ColChallanTds, ColChallanInterest, ColChallanFee, ColChallanOthers, ColChallanTotal,
                               ColAmountPaid, ColTds, ColSurcharge, ColCess, ColTotalTaxDeducted, ColTotalTaxDeposited};
        for (int col : amounts) g.setTextMatrix(1, col, QStringLiteral("27599200.00"));
        look(w, QStringLiteral("deductee page, a large challan"));
        for (int col : amounts) g.setTextMatrix(1, col, QString());
    }
    tds::test::mousePress(w->cmd27ANew);
    ASSERT_EQ(w->SSTab->currentIndex(), 3);
    look(w, QStringLiteral("Form 27A page"));
    w->cmbRetrnFiledEarlier->setCurrentIndex(0);
    look(w, QStringLiteral("Form 27A page, filed earlier"));
    w->EnableTab(4);
    look(w, QStringLiteral("error page"));
}

// A correction window of the component, shown modally by its command: each
// tab in turn.
void lookCorrection(Look& look, int command) {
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
    Dispatcher::execute(command);
}

// The employees a worksheet lists, as its calling editor gives them.
std::vector<tds::certificates::form16::EmployeeEntry> worksheetEmployees() {
    tds::certificates::form16::EmployeeEntry e;
    e.deCode = 11;
    e.chSrNo = QStringLiteral("1");
    e.tds = *tds::Decimal::parse(QStringLiteral("800"));
    return {e};
}

// The data rows a list shows at once, below its heading.
int rowsShown(tds::ui::FlexGrid& list) {
    const int rowHeight = list.cellRect(0, 0).height();
    return rowHeight > 0 ? list.viewport()->height() / rowHeight - 1 : 0;
}

// The cells of a grid's column that the window writes as captions (the
// worksheet's particulars, the deposit grid's headings in its first row)
// show whole: the cell's text fits its width.
void captionCellsFit(tds::ui::FlexGrid* g, int firstRow, int lastRow, int firstCol, int lastCol) {
    const QFontMetrics fm = g->fontMetrics();
    for (int r = firstRow; r <= lastRow && r < g->Rows(); ++r)
        for (int c = firstCol; c <= lastCol && c < g->Cols(); ++c) {
            if (g->ColHidden(c) || g->RowHeight(r) == 0) continue;
            QString text = g->TextMatrix(r, c);
            while (text.endsWith(u' ')) text.chop(1);   // the leading blanks indent it
            const int room = tds::ui::pixelsFromTwips(g->ColWidth(c), g) - 6;
            EXPECT_LE(fm.horizontalAdvance(text), room)
                << g->objectName().toStdString() << " (" << r << "," << c << ") \"" << text.toStdString() << "\" is cut";
        }
}

// A worksheet window: as it opens, and with its employee chosen.
void lookWorksheet(Look& look, tds::certificates::form16::Worksheet* w) {
    ASSERT_NE(w, nullptr);
    look(w, QStringLiteral("empty"));
    w->cmbDeductee->setCurrentIndex(0);
    look(w, QStringLiteral("employee chosen"));
    captionCellsFit(w->flx, 1, w->flx->Rows() - 1, 0, 0);
    captionCellsFit(w->Flx1, 0, 0, 0, w->Flx1->Cols() - 1);
    w->close();
}

// A window a command shows without being modal, looked at by its name.
std::function<void(Look&)> shownByCommand(int command, const char* window) {
    return [command, window](Look& look) {
        mainWindow();
        Dispatcher::execute(command);
        look(shownWindow(window));
    };
}

// A modal window a command opens.
std::function<void(Look&)> modalByCommand(int command) {
    return [command](Look& look) {
        mainWindow();
        look.modal();
        Dispatcher::execute(command);
    };
}

// Where each control a page shows stands in its window, by name (or by
// class and place among the page's controls): the grids' own parts and the
// tip panel, which follow the cell, left out.
QMap<QString, QRect> placesOnPage(QWidget* window, QWidget* page) {
    QMap<QString, QRect> out;
    int n = 0;
    for (QWidget* c : page->findChildren<QWidget*>()) {
        ++n;
        if (!c->isVisibleTo(window)) continue;
        bool part = false;
        for (QWidget* p = c->parentWidget(); p && p != page; p = p->parentWidget())
            if (qobject_cast<tds::ui::FlexGrid*>(p) || p->objectName() == QLatin1String("picTip")) part = true;
        if (part || c->objectName() == QLatin1String("picTip")) continue;
        const QString key = c->objectName().isEmpty()
                                ? QStringLiteral("%1 #%2").arg(QLatin1String(c->metaObject()->className())).arg(n)
                                : c->objectName();
        out.insert(key, QRect(c->mapTo(window, QPoint()), c->size()));
    }
    return out;
}

// The 24Q editor's pages, each entered twice in each quarter by the window's
// own buttons: every control stands where it stood when its page was first
// seen.
void pagesKeepTheirLayout(tds::salary::Frm24_Q_NewLatest* w) {
    std::map<int, QMap<QString, QRect>> first;
    auto seen = [&](const QString& visit) {
        const int page = w->currentPage();
        const QMap<QString, QRect> now = placesOnPage(w, w->Frame[size_t(page)]);
        auto [it, isFirst] = first.emplace(page, now);
        if (isFirst) return;
        for (auto at = it->second.cbegin(); at != it->second.cend(); ++at) {
            if (!now.contains(at.key()))
                ADD_FAILURE() << "page " << page << ", " << visit.toStdString() << ": " << at.key().toStdString()
                              << " no longer shows";
            else if (now.value(at.key()) != at.value())
                ADD_FAILURE() << "page " << page << ", " << visit.toStdString() << ": " << at.key().toStdString()
                              << " moved";
        }
        for (auto at = now.cbegin(); at != now.cend(); ++at)
            if (!it->second.contains(at.key()))
                ADD_FAILURE() << "page " << page << ", " << visit.toStdString() << ": " << at.key().toStdString()
                              << " shows only now";
    };
    auto click = [&](QPushButton* b, int page) {
        ASSERT_TRUE(b->isVisible() && b->isEnabled()) << b->objectName().toStdString();
        QTest::mouseClick(b, Qt::LeftButton);
        ASSERT_EQ(w->currentPage(), page) << "after " << b->objectName().toStdString();
    };
    for (int quarter = 0; quarter < 4; ++quarter) {
        w->cmbQuarter->setCurrentIndex(quarter);
        w->DeductorPicked(QStringLiteral("1"));
        w->Combo1[0]->setCurrentIndex(1);
        w->Combo1[5]->setCurrentIndex(0);
        for (int round = 1; round <= 2; ++round) {
            const QString visit = QStringLiteral("quarter %1, visit %2").arg(quarter + 1).arg(round);
            seen(visit);
            click(w->CmdPrevious, 2);
            seen(visit);
            click(w->CmdNext, 1);
            seen(visit);
            if (quarter == 3) {
                click(w->CmdSalary, 6);
                seen(visit);
                click(w->cmd27ANew, 3);
            } else {
                click(w->cmdDed27ANew, 3);
            }
            seen(visit);
            click(w->cmdDeductorDet, 0);
        }
    }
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
    {"About", modalByCommand(4000)},
    {"DeductorMaster", shownByCommand(tds::masters::kDeductorsCommand, "FrmDedtr")},
    {"GroupMaster", shownByCommand(tds::masters::kGroupsCommand, "frmMasterGroup")},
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
         // The names and the address boxes show a long name whole.
         for (int box : {0, 9, 12, 1, 2, 3, 4, 5})
             EXPECT_GE(w->box(box)->width(),
                       w->box(box)->fontMetrics().horizontalAdvance(QStringLiteral("SUBRAMANIAM VENKATARAMAN")) + 8)
                 << "box " << box << " is " << w->box(box)->width() << " px across";
         for (int box : {8, 11}) {
             w->box(box)->setFocus();
             look(w, QStringLiteral("new entry, tip of box %1").arg(box));
         }
     }},
    {"DeducteeMasterOverTheEditor",
     [](Look& look) {
         // Opened from an editor, the master leaves the editor's tab in the
         // workspace in view (a title bar of 32 pixels over each window
         // where this platform draws none).
         frmMain* main = mainWindow();
         Dispatcher::execute(4010);
         Frm2627_Q_NewLatest* editor = Frm2627_Q_NewLatest::instance();
         ASSERT_NE(editor, nullptr);
         QTabBar* tabs = nullptr;
         for (QTabBar* t : main->workspace()->findChildren<QTabBar*>())
             if (t->isVisible()) tabs = t;
         ASSERT_NE(tabs, nullptr);
         const int tabsBottom = tabs->mapToGlobal(QPoint(0, tabs->height())).y();
         DialogScript::answerModal([&look, tabsBottom](QDialog& d) {
             look(&d);
             const int title = 32;
             EXPECT_GE(d.geometry().top() - title, tabsBottom) << "the deductee master covers the editor's tab (" << d.height() << " high)";
             EXPECT_LE(d.geometry().bottom(), QGuiApplication::primaryScreen()->availableGeometry().bottom());
             d.reject();
         });
         editor->ChooseDeductor(QStringLiteral("1"));
         editor->Combo1[0]->setCurrentIndex(1);
         editor->Combo1[5]->setCurrentIndex(0);
         tds::test::mousePress(editor->CmdPrevious);
         tds::test::mousePress(editor->CmdNext);
         ASSERT_EQ(editor->SSTab->currentIndex(), 1);
         tds::test::mousePress(editor->CmdNewD);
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
         tds::test::mousePress(w->CmdPrevious);
         ASSERT_EQ(w->SSTab->currentIndex(), 2);
         // A key in a section cell lists the sections by the cell.
         look.modal(QStringLiteral("sections"));
         w->Flx1->setTextMatrix(1, w->ChlColSrNo, QStringLiteral("1"));
         w->Flx1->setFocus();
         w->Flx1->select(1, w->ChlColSection);
         QTest::keyClicks(w->Flx1, QStringLiteral("s"));
     }},
    {"RateEditor", shownByCommand(tds::masters::deductee::kCmdTdsRates, "frmNTRPY_Custom")},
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
         tds::test::mousePress(w->CmdPrevious);
         tds::test::mousePress(w->CmdNext);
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
         QWidget* preview = shownWindow("reportPreview");
         ASSERT_NE(preview, nullptr);
         look(preview);
         // The preview leaves the main window's ribbon in view.
         const QWidget* ribbon = m->RibbonBar();
         const int ribbonBottom = ribbon->mapToGlobal(QPoint(0, ribbon->height())).y();
         EXPECT_GE(preview->frameGeometry().top(), ribbonBottom) << "the preview covers the ribbon";
         EXPECT_GT(preview->height(), m->height() / 2);
     }},
    {"AcknowledgementDetails", modalByCommand(tds::certificates::kAcknowledgementCommand)},
    {"Form12BA",
     [](Look& look) {
         mainWindow();
         Dispatcher::execute(tds::certificates::kForm12BACommand);
         QWidget* w = shownWindow("frm12BA");
         look(w);
         // The perquisite grid takes the height the screen leaves: at
         // 1366 x 768 it shows a dozen of the items at least.
         auto* grid = w ? w->findChild<tds::ui::FlexGrid*>() : nullptr;
         ASSERT_NE(grid, nullptr);
         int shown = 0;
         for (int r = grid->FixedRows(); r < grid->Rows(); ++r) {
             const QRect cell = grid->cellRect(r, 1);
             if (cell.isValid() && cell.bottom() <= grid->viewport()->geometry().bottom()) ++shown;
         }
         EXPECT_GE(shown, 12) << "the grid is " << grid->viewport()->height() << " pixels high";
     }},
    {"StatementPrintSelection", shownByCommand(tds::certificates::kStatementPrint26Command, "frmSelDed")},
    {"Retcheck",
     [](Look& look) {
         // The statement checker's one window, as its program shows it.
         tds::validator::CValidateDlg dialog;
         dialog.show();
         look(&dialog);
     }},
    {"Correction26Q", [](Look& look) { lookCorrection(look, 5002); }},
    {"Correction26QWithFiledRows",
     [](Look& look) {
         // A filed statement's challan and row: their dates and PANs show
         // whole in the correction's grids.
         mainWindow();
         DIZO_Main::DatabasePath = tds::settings::mainDatabasePath();
         auto& db = DIZO_Main::Connection();
         db.execute(QStringLiteral("INSERT INTO DEDUCTOR_TRANS (SRNO, DRCODE, prev_year, FMNo, quarter, FQUARTER, StDed, "
                                   "ACKNO, RESPSTATE) VALUES (5, 1, '2024', '26', 'Y', 1, 'K', 'MUMA01234B', '27')"));
         db.execute(QStringLiteral("INSERT INTO CHALLAN_TRANS (SRNO, DRCODE, PREV_YEAR, FMNO, QUARTER, FQUARTER, CHSRNO, "
                                   "SecCode, AmtDed, TotDeposit, BBC, DtTrans, ChNo) VALUES (11, 1, '2024', '26', 'Y', 1, "
                                   "1, '194C', 300, 300, '0510001', '2023-05-07', '00021')"));
         db.execute(QStringLiteral("INSERT INTO Deductee_Trans (SRNO, DRCODE, PREV_YEAR, FMNO, QUARTER, FQUARTER, CHSRNO, "
                                   "DDRecNo, RowNo, SECCODE, DEDUCTCODE, DECODE, AMTPAY, AmtDed, DEDTOTTAXDEPO, PAN, "
                                   "DtAmtPaid, DtTaxDed, DtTaxPaid) VALUES (21, 1, '2024', '26', 'Y', 1, 1, 1, 1, '194C', "
                                   "'02', 11, 30000, 300, 300, 'AAPFR1234K', '2023-04-30', '2023-04-30', '2023-05-07')"));
         DialogScript::answerModal([&look](QDialog& d) {
             auto* w = dynamic_cast<tds::revised::Frm2627_Q_NewLatest*>(&d);
             ASSERT_NE(w, nullptr);
             w->Combo1[3]->setCurrentIndex(0);
             w->ChooseDeductor(QStringLiteral("1"));
             w->Combo1[0]->setCurrentIndex(1);
             w->Combo1[5]->setCurrentIndex(1);
             tds::test::mousePress(w->CmdPrevious);
             look(&d, QStringLiteral("challan page"));
             tds::test::mousePress(w->CmdNext);
             look(&d, QStringLiteral("deductee page"));
             d.reject();
         });
         Dispatcher::execute(5002);
     }},
    {"Correction27Q", [](Look& look) { lookCorrection(look, 5009); }},
    {"Correction27EQ", [](Look& look) { lookCorrection(look, 5010); }},
    {"OlderCorrection24Q",
     [](Look& look) {
         mainWindow();
         DIZO_Main::DatabasePath = tds::settings::mainDatabasePath();
         // The correction type first (only its Done closes it), then the window.
         DialogScript::answerModal([&look](QDialog& d) {
             look(&d, QStringLiteral("correction type"));
             auto* sel = dynamic_cast<tds::revised::frmRetTypSel*>(&d);
             ASSERT_NE(sel, nullptr);
             sel->CmdDone_Click();
         });
         DialogScript::answerModal([&look](QDialog& d) {
             look(&d, QStringLiteral("deductor tab"));
             auto* w = dynamic_cast<tds::revised::Frm24_q*>(&d);
             ASSERT_NE(w, nullptr);
             const char* tabs[] = {nullptr, "deductee tab", "challan tab", "Form 27A tab"};
             for (int tab : {1, 2, 3}) {
                 w->EnableTab(tab);
                 look(&d, QString::fromLatin1(tabs[tab]));
             }
             DialogScript::answerMessage(tds::ui::MsgResult::No);   // no Form 16 details
             d.reject();
         });
         Dispatcher::execute(5001);
     }},
    {"Form16Worksheet",
     [](Look& look) {
         mainWindow();
         lookWorksheet(look, tds::certificates::frm16Q_LastQ::ShowForm(QStringLiteral("2024"), 1, 0, QStringLiteral("16"),
                                                                      QStringLiteral("ACME TRADERS PRIVATE LIMITED"), 4,
                                                                      worksheetEmployees, nullptr));
     }},
    {"QuarterlyForm16Worksheet",
     [](Look& look) {
         mainWindow();
         // Form 16AA of the last year end the rules have it.
         for (const char* form : {"16", "16AA"})
             lookWorksheet(look, tds::certificates::frm16Q::ShowForm(QString::fromLatin1(form) == u"16AA"
                                                                        ? QStringLiteral("2010")
                                                                        : QStringLiteral("2024"),
                                                                    1, 0, QString::fromLatin1(form),
                                                                    QStringLiteral("ACME TRADERS PRIVATE LIMITED"), 3,
                                                                    worksheetEmployees));
     }},
    {"Form16AADetails",
     [](Look& look) {
         look.modal();
         tds::certificates::frm16AA_q::ShowCertgenAA(QStringLiteral("2010"), 1, 11,
                                                     QStringLiteral("ACME TRADERS PRIVATE LIMITED"), 3,
                                                     [] { return tds::Decimal(); }, mainWindow());
     }},
    {"AnnualForm16Worksheet",
     [](Look& look) {
         mainWindow();
         DIZO_Main::Connection().execute(QStringLiteral(
             "INSERT INTO [24_Salary_Trans] (SRNO, DeCode, Prev_Year, DrCode, FQUARTER) VALUES (1, 11, '2024', 1, 4)"));
         look.modal();
         tds::certgen::frm16_Annual_New::ShowForm(QStringLiteral("2024"), 1, 11, QStringLiteral("16"),
                                                  QStringLiteral("ACME TRADERS PRIVATE LIMITED"), 0, mainWindow());
     }},
    {"Form16ACertificate",
     [](Look& look) {
         mainWindow();
         for (const char* tag : {"26", "27E"}) {
             auto* w = tds::certificates::frm16A_Q::Show_16A(1, QStringLiteral("2024"), QString::fromLatin1(tag),
                                                             QStringLiteral("Q1"),
                                                             QStringLiteral("ACME TRADERS PRIVATE LIMITED"), 1);
             look(w, QString::fromLatin1(tag));
             if (w) w->close();
             QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
         }
     }},
    {"CertificateNumbers",
     [](Look& look) {
         mainWindow();
         Dispatcher::execute(tds::certificates::kCertificateNumbersCommand);
         look(tds::certificates::frmCertNo::instance());
     }},
    {"StatementImport",
     [](Look& look) {
         frmMain* main = mainWindow();
         DialogScript::answerModal([&look, main](QDialog& d) {
             look(&d);
             // Centred over the main window, as the desktop shows it (a
             // title bar of 32 pixels over each window where this platform
             // draws none), its frame stays clear of the ribbon's tabs.
             auto* tabs = main->findChild<QTabBar*>();
             ASSERT_NE(tabs, nullptr);
             const int title = 32;
             const int top = main->geometry().top() + title, height = main->geometry().height() - title;
             const int tabsBottom = top + tabs->mapTo(main, QPoint(0, tabs->height())).y();
             const int frameTop = top + height / 2 - d.height() / 2 - title;
             EXPECT_GE(frameTop, tabsBottom) << "the import window's top edge lies against the ribbon's tabs";
             d.reject();
         });
         Dispatcher::execute(tds::transfer::kFVUImportCommand);
     }},
    {"Backup",
     [](Look& look) {
         shownByCommand(tds::transfer::kBackupCommand, "frm_BackRestMain")(look);
         // The deductor list takes the screen's height: a firm's 30 and more
         // deductors show as many as fit, with the status details too.
         QWidget* w = shownWindow("frm_BackRestMain");
         ASSERT_NE(w, nullptr);
         auto* list = w->findChild<tds::ui::FlexGrid*>(QStringLiteral("VS_backUp"));
         ASSERT_NE(list, nullptr);
         const int screen = QGuiApplication::primaryScreen()->availableGeometry().height();
         EXPECT_GE(rowsShown(*list), (screen - 450) / list->cellRect(0, 0).height()) << "at a screen " << screen << " high";
         QAbstractButton* details = tds::ui::uitest::findButton(w, QStringLiteral("Show Process Status/Details"));
         ASSERT_NE(details, nullptr);
         tds::test::mousePress(details);
         EXPECT_GE(rowsShown(*list), (screen - 600) / list->cellRect(0, 0).height()) << "with the status details";
     }},
    {"Restore",
     [](Look& look) {
         mainWindow();
         DialogScript::answerModal([&look](QDialog& d) {
             look(&d);
             // Each of the two deductor lists shows well more than six rows.
             auto* list = d.findChild<tds::ui::FlexGrid*>(QStringLiteral("msNewData"));
             ASSERT_NE(list, nullptr);
             EXPECT_GE(rowsShown(*list), 10) << "the list is " << list->viewport()->height() << " pixels high";
             d.reject();
         });
         Dispatcher::execute(tds::transfer::kRestoreCommand);
     }},
    {"Dbconvert",
     [](Look& look) {
         // The converter's one window, as its program shows it, looked at
         // before its run starts.
         tds::dbconvert::frmUpdateData w;
         w.show();
         if (auto* t = w.findChild<QTimer*>(QStringLiteral("tmrUpd"))) t->stop();
         look(&w);
     }},
    {"OlderForm24Q",
     [](Look& look) {
         mainWindow();
         auto* w = tds::salary::Frm24_Q_NewLatest::ShowOlderEditor(QStringLiteral("24"), QStringLiteral("Form No 24"));
         ASSERT_NE(w, nullptr);
         look(w, QStringLiteral("deductor page"));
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
         w->EnableTab(0);
         pagesKeepTheirLayout(w);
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
