// The fourth quarter of a 24Q statement of 5,000 employees (each with four
// quarters' deduction rows and a stored salary row) in the editor window:
// the deductor picked from its list and the deduction page reached by the
// window's buttons, then the salary page opened by its button, timed from
// the click to the last paint with the longest time without a repaint
// (window_paint.h), beside reading the stored salary rows in the same run
// (one select of every column as text), alternated. The page shows more
// than those rows: each employee's master row and the tax deducted over the
// year's deduction rows (four an employee). A second baseline reads every
// row the page shows, each read as text: the salary rows as above, and the
// columns the page takes of the master rows and of the year's deduction rows.
// Then the window closed by its Close button, and the memory the process
// holds before it opened, with the page loaded and after it closed.
#include <malloc.h>
#include <cstdio>
#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "common/bench_common.h"
#include "common/statement24_rows.h"
#include "common/window_paint.h"
#include "masters/PickListWindow.h"
#include "platform/core/settings.h"
#include "platform/db/connection.h"
#include "platform/db/schema.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/grid.h"
#include "platform/ui/testing.h"
#include "returns/salary/Frm24_Q_NewLatest.h"
#include "returns/salary/SalaryDetailsColumns.h"
#include "returns/salary/SalaryDetailsPlugin.h"
#include "shell/DIZO_Main.h"

using tds::bench::PaintWatch;
using tds::bench::Series;
using tds::salary::Frm24_Q_NewLatest;

namespace {
const int kEmployees = tds::bench::benchSize(5000, 40);
QString unexpected;
} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString key = tds::bench::programFolderWithDatabase(dir.path());
    tds::db::schema::createDatabase(tds::settings::bankDatabasePath(), key, tds::db::schema::Kind::Bank);
    DIZO_Main::DatabasePath = tds::settings::mainDatabasePath();
    DIZO_Main::OpenConnection(1);
    DIZO_Main::PrevEnd = QStringLiteral("2025");
    tds::ui::ScriptedDialogs dialogs([](const QString& text) {
        if (unexpected.isEmpty()) unexpected = text;
    });
    Frm24_Q_NewLatest::clearExtensions();
    tds::salary::InstallSalaryDetails();
    tds::db::Connection& c = DIZO_Main::Connection();
    tds::bench::insertSalaryQuarter(c, kEmployees);
    const char* readSql = "SELECT * FROM [24_Salary_Trans] WHERE DrCode = 1 AND Prev_Year = '2025' AND FQuarter = 4 "
                          "ORDER BY RowNo IS NULL, RowNo, SDRecNo";
    const char* mastersSql = "SELECT DECODE, PAN, DNAME, Ded_Category FROM DEDUCTEE_MASTER";
    const char* deductionsSql = "SELECT DeCode, TDSITax, TDSSChg, EducationCess FROM [24_DEDUCTEE_TRANS] "
                                "WHERE DrCode = 1 AND Prev_Year = '2025' AND FQuarter IN (1, 2, 3, 4)";

    Series page, gap, read, readAll;
    int shown = 0;
    double openMb = 0, loadedMb = 0, closedMb = 0;
    QString failure;
    tds::bench::alternate({&page, &gap, &read, &readAll}, [&](int run) {
        tds::bench::inOrder(run,
            [&] {
                malloc_trim(0);
                openMb = tds::bench::residentMb();
                QPointer<Frm24_Q_NewLatest> w = new Frm24_Q_NewLatest;
                w->resize(1400, 800);
                w->show();
                QApplication::setActiveWindow(w);
                (void)QTest::qWaitForWindowActive(w);
                w->cmbQuarter->setFocus();
                while (w->cmbQuarter->currentIndex() < 3) QTest::keyClick(w->cmbQuarter, Qt::Key_Down);
                tds::ui::DialogScript::answerModal([](QDialog& d) {
                    if (auto* list = dynamic_cast<tds::masters::PickListWindow*>(&d))
                        QTest::keyClick(list->findBox(), Qt::Key_Return);
                });
                w->Text1[0]->setFocus();
                QTest::keyClick(w->Text1[0], Qt::Key_E);
                if (w->DeductorCode != 1) {
                    failure = QStringLiteral("deductor %1 picked").arg(w->DeductorCode);
                    delete w;
                    return;
                }
                QTest::mouseClick(w->CmdPrevious, Qt::LeftButton);
                QTest::mouseClick(w->CmdNext, Qt::LeftButton);
                PaintWatch watch(w);
                const PaintWatch::Times t = watch.time([&] { QTest::mouseClick(w->CmdSalary, Qt::LeftButton); },
                                                       [&] { return w->currentPage() == 6; });
                page.keep(t.toLastPaint);
                gap.keep(t.longestUnpainted);
                shown = 0;
                for (int r = 1; r < w->flxSal->Rows(); ++r)
                    shown += !w->flxSal->TextMatrix(r, tds::salary::SD::Name).isEmpty();
                loadedMb = tds::bench::residentMb();
                QTest::mouseClick(w->CmdDone, Qt::LeftButton);
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                QApplication::processEvents();
                if (w) {
                    failure = QStringLiteral("the window stayed open after its Close button");
                    delete w;
                    return;
                }
                closedMb = tds::bench::residentMb();
            },
            [&] {
                read.keep(tds::bench::plainSelectMs(c, readSql, kEmployees));
                readAll.keep(tds::bench::plainSelectMs(c, readSql, kEmployees) +
                             tds::bench::plainSelectMs(c, mastersSql, kEmployees) +
                             tds::bench::plainSelectMs(c, deductionsSql, 4 * kEmployees));
            });
    });
    if (!failure.isEmpty()) return tds::bench::failed("salary page", failure);
    std::printf("24Q salary page of %d employees (%d shown) opened by its button, from the click to the last paint: "
                "%.1f ms; reading the stored rows %.1f ms; ratio %.2f (target at most 2)\n",
                kEmployees, shown, page.ms(), read.ms(), page.ms() / read.ms());
    std::printf("  longest time without a repaint: median %.0f ms, highest %.0f ms (target at most 200 ms)\n", gap.ms(),
                gap.highest());
    std::printf("  reading every row the page shows (salary, master and the year's deduction rows) %.1f ms; "
                "ratio %.2f (target at most 2)\n",
                readAll.ms(), page.ms() / readAll.ms());
    std::printf("  resident memory: %.0f MB before the window opened, %.0f MB with the page loaded, %.0f MB after it "
                "closed (target: the page's memory given back)\n",
                openMb, loadedMb, closedMb);
    tds::bench::printSpread("salary page / reading the rows", page, read);
    tds::bench::printSpread("salary page / reading every row it shows", page, readAll);
    if (!unexpected.isEmpty()) return tds::bench::failed("a box no one expected", unexpected);
    return shown == kEmployees ? 0 : 1;
}
