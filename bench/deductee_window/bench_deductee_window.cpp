// The 26Q editor window over a statement of 100,000 deductee rows (300
// challans, 5,000 deductees), driven as a user drives it: clicks on its
// buttons and cells, keys sent to its window. Each command is timed from
// the click or key to the last paint that shows its end, with the longest
// time the window went without a repaint (window_paint.h), beside reading
// the statement's rows in the same run (one select of every column as
// text), alternated:
//   * the challan page opened from the deductor page (its challans and the
//     statement's rows, whose sums the challans show);
//   * the deductee page opened from the challan page;
//   * one amount typed into a row and committed with Enter;
//   * the page saved (its Save button) with that one row changed;
//   * PgDn ten times on the grid;
//   * the window closed, and the memory the process holds after it.
#include <cstdio>
#include <malloc.h>
#include <unistd.h>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include "common/bench_common.h"
#include "common/deductee_rows.h"
#include "common/window_paint.h"
#include "platform/core/settings.h"
#include "platform/db/connection.h"
#include "platform/db/schema.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/grid.h"
#include "returns/nonsalary/DeducteeRows.h"
#include "returns/nonsalary/EditorServices.h"
#include "returns/nonsalary/Frm2627_Q_NewLatest.h"
#include "returns/nonsalary/NonSalaryCommands.h"
#include "shell/DIZO_Main.h"
#include "shell/Dispatcher.h"

using namespace tds::nonsalary;
using tds::bench::PaintWatch;
using tds::bench::Series;
using tds::db::Value;
using tds::ui::FlexGrid;

namespace {

using tds::bench::residentMb;

const int kRows = tds::bench::benchSize(100000, 300);
const int kChallans = tds::bench::benchSize(300, 3);
const int kDeductees = tds::bench::benchSize(5000, 20);

QString unexpected;   // the first box no one expected

// The editor opened through its ribbon command, deductor 1 picked and the
// statement's lists answered: on its deductor page.
Frm2627_Q_NewLatest* openEditor() {
    tds::shell::Dispatcher::execute(4010);
    Frm2627_Q_NewLatest* w = Frm2627_Q_NewLatest::instance();
    if (!w) return nullptr;
    w->show();
    QApplication::setActiveWindow(w);
    (void)QTest::qWaitForWindowActive(w);
    w->Text1[0]->setFocus();
    QTest::keyClick(w->Text1[0], Qt::Key_A);
    w->Combo1[0]->setCurrentIndex(1);
    w->Combo1[5]->setCurrentIndex(0);
    QApplication::processEvents();
    return w;
}

void clickCell(FlexGrid& g, int row, int col) {
    g.showCell(row, col);
    QApplication::processEvents();
    const QRect cell = g.cellRect(row, col);
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, g.viewport()->mapFrom(&g, cell.center()));
}

void keyOnWindow(QWidget* w, Qt::Key key) {
    QTest::keyClick(w->window()->windowHandle(), key);
}

void typeOnWindow(QWidget* w, const QString& text) {
    for (const QChar ch : text) {
        QTest::keyClick(w->window()->windowHandle(), ch.toLatin1());
        QCoreApplication::sendPostedEvents();
    }
}

// The statement's challans (serials 1 to kChallans) in CHALLAN_TRANS.
void storeChallans(tds::db::Connection& c, const DeducteeStatement& st) {
    tds::db::Transaction tx(c);
    for (int ch = 1; ch <= kChallans; ++ch)
        c.execute(QStringLiteral("INSERT INTO CHALLAN_TRANS (SRNO, CHSRNO, SecCode, CollCode, FMNO, DRCODE, PREV_YEAR, "
                                 "QUARTER, FQUARTER, ChNo, DtTrans, BBC, AmtDed, SurChg, Cess, Interest, Others, Fee, "
                                 "TotDeposit, MinorHeadofChln) VALUES (?, ?, '194C', '94C', ?, ?, ?, ?, ?, ?, "
                                 "'2024-07-07', '0510001', 500000, 0, 0, 0, 0, 0, 500000, 200)"),
                  {Value(ch), Value(ch), Value(st.formTag), Value(st.drCode), Value(st.prevYear), Value(st.quarter),
                   Value(st.fQuarter), Value(QString::number(10000 + ch))});
    tx.commit();
}

struct Figures {
    Series challanPage, challanGap, deducteePage, deducteeGap, commit, commitGap, save, saveGap, pgDn, pgDnGap, close,
        closeGap, read;
    double openMb = 0, loadedMb = 0, closedMb = 0;
};

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString key = tds::bench::programFolderWithDatabase(dir.path());
    tds::db::schema::createDatabase(tds::settings::bankDatabasePath(), key, tds::db::schema::Kind::Bank);
    DIZO_Main::DatabasePath = tds::settings::mainDatabasePath();
    DIZO_Main::OpenConnection(1);
    DIZO_Main::PrevEnd = QStringLiteral("2024");
    tds::ui::ScriptedDialogs dialogs([](const QString& text) {
        if (unexpected.isEmpty()) unexpected = text;
    });
    RegisterNonSalaryCommands();
    editorServices().showDeductors = [](int, int, bool) { return QStringLiteral("1"); };
    tds::db::Connection& c = DIZO_Main::Connection();
    c.execute(QStringLiteral("INSERT INTO DEDUCTOR_MASTER (DRCODE, DNAME, TAN, PAN, ADD1, ADD2, ADD5, STATE, PIN, PHONE, "
                             "EMAIL, STDCode, DedType) VALUES (1, 'ACME TRADERS', 'MUMA01234B', 'AAACA1234F', "
                             "'12 MG Road', 'Fort', 'Mumbai', '27', '400001', '22001100', 'accounts@acme.in', '022', 9)"));
    {
        tds::db::Transaction tx(c);
        for (int d = 1; d <= kDeductees; ++d)
            c.execute(QStringLiteral("INSERT INTO DEDUCTEE_MASTER (DECODE, DNAME, PAN, DrCode, DeducteeType) "
                                     "VALUES (?, ?, ?, 1, '1')"),
                      {d, QStringLiteral("Deductee %1").arg(d), QStringLiteral("AAAPA%1A").arg(d, 4, 10, QLatin1Char('0'))});
        tx.commit();
    }

    // The statement the window opens on, then its rows stored under it.
    DeducteeStatement st;
    {
        Frm2627_Q_NewLatest* w = openEditor();
        if (!w) return tds::bench::failed("editor", QStringLiteral("the command opened no editor"));
        QTest::mouseClick(w->CmdPrevious, Qt::LeftButton);
        st = {w->CurDrCode, w->CurPrevYear, w->Tag(), w->CurQuarterCode, w->CurFQuarter};
        QTest::mouseClick(w->CmdDone, Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    storeChallans(c, st);
    {
        FlexGrid typed;
        tds::bench::fillDeducteeGrid(typed, kRows, kChallans, kDeductees);
        SaveDeducteeDetails(typed, c, st);
    }
    // The statement saved once through the window, as a statement typed and
    // saved in it stands: its rows as the window shows them (the challans'
    // details copied in).
    {
        Frm2627_Q_NewLatest* w = openEditor();
        if (!w) return tds::bench::failed("editor", QStringLiteral("the command opened no editor"));
        QTest::mouseClick(w->CmdPrevious, Qt::LeftButton);
        QTest::mouseClick(w->CmdNext, Qt::LeftButton);
        for (int r = 1; r < w->flx->Rows(); ++r) w->flx->unmarkRow(r);
        QTest::mouseClick(w->CmdSaveDed, Qt::LeftButton);
        QTest::mouseClick(w->CmdDone, Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    const QByteArray readSql = QStringLiteral("SELECT * FROM Deductee_Trans WHERE DRCODE = %1 AND PREV_YEAR = '%2' AND "
                                              "FMNo = '%3' AND QUARTER = '%4' AND FQUARTER = %5 ORDER BY CHSRNO, "
                                              "DDRecNo, RowNo")
                                   .arg(st.drCode).arg(st.prevYear, st.formTag, st.quarter).arg(st.fQuarter)
                                   .toUtf8();

    Figures f;
    int loaded = 0, edits = 0;
    QString stored, wanted, failure;
    const int row = 1 + kRows / 2;
    tds::bench::alternate({&f.challanPage, &f.challanGap, &f.deducteePage, &f.deducteeGap, &f.commit, &f.commitGap,
                           &f.save, &f.saveGap, &f.pgDn, &f.pgDnGap, &f.close, &f.closeGap, &f.read},
                          [&](int run) {
        tds::bench::inOrder(run,
            [&] {
                malloc_trim(0);
                f.openMb = residentMb();
                Frm2627_Q_NewLatest* w = openEditor();
                if (!w) {
                    failure = QStringLiteral("the command opened no editor");
                    return;
                }
                PaintWatch watch(w);
                const auto keep = [](Series& total, Series& gap, const PaintWatch::Times& t) {
                    total.keep(t.toLastPaint);
                    gap.keep(t.longestUnpainted);
                };
                keep(f.challanPage, f.challanGap,
                     watch.time([&] { QTest::mouseClick(w->CmdPrevious, Qt::LeftButton); },
                                [&] { return w->SSTab->currentIndex() == 2; }));
                keep(f.deducteePage, f.deducteeGap,
                     watch.time([&] { QTest::mouseClick(w->CmdNext, Qt::LeftButton); },
                                [&] { return w->SSTab->currentIndex() == 1; }));
                FlexGrid& g = *w->flx;
                loaded = g.Rows() - 1;
                f.loadedMb = residentMb();
                // One amount typed; Enter commits it.
                ++edits;
                wanted = QStringLiteral("%1.00").arg(20000 + edits);
                clickCell(g, row, ColAmountPaid);
                typeOnWindow(&g, QString::number(20000 + edits));
                keep(f.commit, f.commitGap,
                     watch.time([&] { keyOnWindow(&g, Qt::Key_Return); },
                                [&] { return g.TextMatrix(row, ColAmountPaid) == wanted && !w->TxtGrd->isOpen(); }));
                keep(f.save, f.saveGap, watch.time([&] { QTest::mouseClick(w->CmdSaveDed, Qt::LeftButton); }));
                stored = c.scalar(QStringLiteral("SELECT AMTPAY FROM Deductee_Trans WHERE SRNO = ?"),
                                  {g.TextMatrix(row, ColInternalSrNo)})
                             .toText();
                clickCell(g, 1, ColDeducteeName);
                const int top = g.TopRow();
                keep(f.pgDn, f.pgDnGap, watch.time([&] {
                    for (int k = 0; k < 10; ++k) keyOnWindow(&g, Qt::Key_PageDown);
                }, [&] { return g.TopRow() > top + 10; }));
                keep(f.close, f.closeGap, watch.time([&] {
                    QTest::mouseClick(w->CmdDone, Qt::LeftButton);
                    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                }, [&] { return Frm2627_Q_NewLatest::instance() == nullptr; }));
                QApplication::processEvents();
                f.closedMb = residentMb();
            },
            [&] { f.read.keep(tds::bench::plainSelectMs(c, readSql.constData(), kRows)); });
    });
    if (!failure.isEmpty()) return tds::bench::failed("editor", failure);
    std::printf("26Q editor window over %d deductee rows (%d shown) under %d challans, from the click or key to the "
                "last paint; reading the rows: %.1f ms\n",
                kRows, loaded, kChallans, f.read.ms());
    const auto line = [&](const char* what, const Series& total, const Series& gap, const char* target) {
        tds::bench::printBesideBaseline(44, what, total, 20, "reading the rows", f.read);
        std::printf("    longest time without a repaint: median %.0f ms, highest %.0f ms; %s\n", gap.ms(), gap.highest(),
                    target);
    };
    line("challan page opened", f.challanPage, f.challanGap, "target within 2 x the read, a repaint every 200 ms");
    line("deductee page opened", f.deducteePage, f.deducteeGap, "target within 2 x the read, a repaint every 200 ms");
    line("one amount committed (Enter)", f.commit, f.commitGap, "target within 20 ms");
    line("the page saved, one row changed", f.save, f.saveGap, "target within 300 ms, repainting");
    line("PgDn ten times", f.pgDn, f.pgDnGap, "target a repaint every 200 ms");
    line("the window closed", f.close, f.closeGap, "target a repaint every 200 ms");
    std::printf("  resident memory: %.0f MB before the window opened, %.0f MB with the page loaded, %.0f MB after it "
                "closed (target: the page's memory given back)\n",
                f.openMb, f.loadedMb, f.closedMb);
    c.close();
    if (!unexpected.isEmpty()) return tds::bench::failed("a box no one expected", unexpected);
    if (loaded < kRows) return tds::bench::failed("deductee page", QStringLiteral("%1 rows shown").arg(loaded));
    if (stored != wanted.left(wanted.size() - 3) && stored != wanted)
        return tds::bench::failed("save", QStringLiteral("row stored as ") + stored + QStringLiteral(", not ") + wanted);
    return 0;
}
