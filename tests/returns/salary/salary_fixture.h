#pragma once
// A clean program folder with its databases and the shared connection open,
// the year end 2024, scripted dialogs, two deductors, and a salary editor
// window (not shown: the tests drive it through its procedures, buttons and
// grids).
#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <functional>
#include <memory>
#include <ostream>

#include "platform/core/settings.h"
#include "platform/db/connection.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/grid.h"
#include "platform/ui/tabdialog.h"
#include "returns/salary/Frm24Columns.h"
#include "returns/salary/Frm24_Q_NewLatest.h"
#include "shell/DIZO_Lookups.h"
#include "shell/DIZO_Main.h"
#include "shell/frmMain.h"
#include "support/program_session.h"
#include "support/testsupport.h"
#include "support/typing.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) {
    *os << '{';
    for (int i = 0; i < l.size(); ++i) *os << (i ? ", \"" : "\"") << l[i].toStdString() << '"';
    *os << '}';
}

namespace salarytest {

using tds::db::Value;
using tds::salary::Frm24_Q_NewLatest;
using tds::ui::DialogScript;
using tds::ui::MsgResult;

inline auto failOnUnexpected = [](const QString& t) { ADD_FAILURE() << "unexpected dialog: " << t.toStdString(); };

// What the tests of both editions of the 24Q editor share: the session of
// the year end 2024 whose dialogs fail the test unless scripted, the window
// and the walk over the deductor page. Each edition's fixture opens the
// session, adds its deductors and makes its window.
class EditorTestBase : public ::testing::Test {
protected:
    // The older edition's deductor page also asks the deductor's status.
    explicit EditorTestBase(tds::salary::Frm24Edition edition = tds::salary::Frm24Edition::Quarterly)
        : edition_(edition) {}
    Frm24_Q_NewLatest* newWindow() const { return new Frm24_Q_NewLatest(nullptr, edition_); }

    void openSession() {
        session_ = std::make_unique<tds::test::ProgramSession>(QStringLiteral("2024"), failOnUnexpected);
    }
    void TearDown() override {
        if (window_) delete window_.data();
        frmMain::destroyInstance();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        session_.reset();
    }

    static tds::db::Connection& db() { return DIZO_Main::Connection(); }
    Frm24_Q_NewLatest& w() { return *window_; }

    // Picks the deductor for the quarter showing in the quarter list.
    void pick(int drCode, int quarterIndex = 0) {
        w().cmbQuarter->setCurrentIndex(quarterIndex);
        w().DeductorPicked(QString::number(drCode));
    }

    // A deductor page that passes its check.
    void completeDeductorPage() {
        w().Combo1[0]->setCurrentIndex(1);   // No
        if (edition_ == tds::salary::Frm24Edition::Older) w().Combo1[1]->setCurrentIndex(1);   // Others
        w().Combo1[5]->setCurrentIndex(0);   // Yes
        w().Text1[10]->setText(QStringLiteral("Ravi Kumar"));
        w().Text1[11]->setText(QStringLiteral("Accounts Head"));
        w().Text1[13]->setText(QStringLiteral("Mohan Kumar"));
        // A deductor without a state in its master: the user chooses one.
        if (w().Combo1[2]->currentIndex() < 0) w().Combo1[2]->setCurrentIndex(w().Combo1[2]->findText(QStringLiteral("DELHI")));
    }

    // A deductor page left incomplete on a new window: deductor 1 picked and
    // the page completed (unless `pickNone`), then `prepare`; "Previous"
    // with OK to the message that follows.
    void leaveIncompleteDeductorPage(bool pickNone, const std::function<void(Frm24_Q_NewLatest&)>& prepare) {
        delete window_.data();
        window_ = newWindow();
        if (!pickNone) {
            pick(1);
            completeDeductorPage();
        }
        prepare(w());
        DialogScript::answerMessage(MsgResult::OK);
        w().CmdPrevious->click();
    }

    // The Form 27A page's date boxes ("Period Ending Date:", "Date:") typed
    // key by key over what they hold: with the slashes, without them, and
    // past the tenth character; leaving a box tells nothing, and the dates
    // typed last are what the statement row keeps.
    void typeTheForm27ADateBoxes() {
        openChallans();
        w().resize(1400, 800);
        w().show();
        QApplication::setActiveWindow(&w());
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w()));
        w().EnableTab(3);
        for (QLineEdit* box : {w().txtF27[6], w().txtF27[0]}) {
            tds::test::typeDatesIntoBox(box);
            QTest::mouseClick(w().txtF27[5], Qt::LeftButton);   // leaving it: no message
        }
        ASSERT_TRUE(w().Update27ADetails());
        const tds::db::Recordset r = db().query(QStringLiteral("SELECT RDATE, DTPERIOD FROM DEDUCTOR_TRANS"));
        EXPECT_EQ(r.text(QStringLiteral("RDATE")), QStringLiteral("2024-05-18"));
        EXPECT_EQ(r.text(QStringLiteral("DTPERIOD")), QStringLiteral("2024-05-18"));
    }

    // A press of `button` with the mouse as the user gives it: on the window
    // shown (and shown first where it is not yet), on the button showing.
    void press(QAbstractButton* button) {
        if (!w().isVisible()) {
            w().resize(1400, 800);
            w().show();
            QApplication::setActiveWindow(&w());
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&w()));
        }
        ASSERT_TRUE(button->isVisible()) << button->objectName().toStdString() << " is not showing";
        ASSERT_TRUE(button->isEnabled()) << button->objectName().toStdString() << " is not enabled";
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // The deductor page completed and left for the challans.
    void openChallans(int drCode = 1, int quarterIndex = 0) {
        pick(drCode, quarterIndex);
        completeDeductorPage();
        w().CmdPrevious->click();
        ASSERT_EQ(w().currentPage(), 2);
    }

    std::unique_ptr<tds::test::ProgramSession> session_;
    QPointer<Frm24_Q_NewLatest> window_;

private:
    tds::salary::Frm24Edition edition_;
};

class SalaryEditorTest : public EditorTestBase {
protected:
    void SetUp() override {
        openSession();
        DIZO_Main::DeductorTypeCode.clear();
        // The window alone, without pages another test may have plugged in.
        Frm24_Q_NewLatest::clearExtensions();
        // Deductor 1: a company (type 9) in Delhi (state 9), group 3; deductor 2: no
        // state, no type.
        db().execute(QStringLiteral(
            "INSERT INTO DEDUCTOR_MASTER (DRCODE, DNAME, TAN, PAN, ADD1, ADD2, ADD3, ADD4, ADD5, PIN, STATE, PHONE, "
            "FAX, EMAIL, STDCode, DedType, GCODE, AltrntSTDCode, AltrntTelPhone, AltrntEMail) VALUES "
            "(1, 'Acme Salaries Ltd', 'DELA12345B', 'AAACA1234F', '12 Ring Road', 'Acme House', 'Ring Road', "
            "'Lajpat Nagar', 'New Delhi', '110024', '9', '26431234', '26431235', 'tax@acme.example', '011', 9, 3, "
            "'0120', '4567890', 'alt@acme.example'), "
            "(2, 'Plain Traders', 'MUMP54321C', 'AAFFP4321K', 'Shop 4', '', '', '', 'Mumbai', '400001', NULL, "
            "'22001100', '', '', '022', NULL, NULL, '', '', '')"));
        window_ = newWindow();
    }

    void copyReport(const QString& name) {
        ASSERT_TRUE(session_->dir().copyLayout(name)) << name.toStdString();
    }

    // pdftotext's text of a PDF; empty when the tool cannot be run.
    static QString pdfText(const QString& pdf) { return tds::test::pdfText(pdf); }
};

} // namespace salarytest
