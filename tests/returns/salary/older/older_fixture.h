#pragma once
// A clean program folder with its databases, year end 2024, scripted
// dialogs, two deductors and the older 24Q editor (Frm24_Q) with the pages
// the program installs.
#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <memory>
#include <ostream>

#include "platform/core/settings.h"
#include "platform/db/connection.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/grid.h"
#include "platform/ui/tabdialog.h"
#include "returns/salary/Frm24_Q_NewLatest.h"
#include "shell/DIZO_Main.h"
#include "shell/frmMain.h"
#include "support/program_session.h"
#include "support/testsupport.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace oldertest {

using tds::db::Value;
using tds::salary::Frm24_Q_NewLatest;
using tds::salary::Frm24Edition;
using tds::ui::DialogScript;
using tds::ui::MsgResult;

inline auto failOnUnexpected = [](const QString& t) { ADD_FAILURE() << "unexpected dialog: " << t.toStdString(); };

class OlderEditorTest : public ::testing::Test {
protected:
    // The pages the program plugs in (installed once per test binary).
    static void installPages();

    void SetUp() override {
        session_ = std::make_unique<tds::test::ProgramSession>(QStringLiteral("2024"), failOnUnexpected);
        DIZO_Main::FromSalaryReturn = false;
        installPages();
        db().execute(QStringLiteral(
            "INSERT INTO DEDUCTOR_MASTER (DRCODE, DNAME, TAN, PAN, ADD1, ADD2, ADD3, ADD4, ADD5, PIN, STATE, PHONE, "
            "FAX, EMAIL, STDCode, DedType, GCODE, ACKNO) VALUES "
            "(1, 'Acme Salaries Ltd', 'DELA12345B', 'AAACA1234F', '12 Ring Road', 'Acme House', 'Ring Road', "
            "'Lajpat Nagar', 'New Delhi', '110024', '9', '26431234', '26431235', 'tax@acme.example', '011', 9, 3, "
            "NULL), "
            "(2, 'Plain Traders', 'TANAPPLIED', 'AAFFP4321K', 'Shop 4', '', '', '', 'Mumbai', '400001', NULL, "
            "'22001100', '', '', '022', NULL, NULL, 'ACK778899')"));
        window_ = new Frm24_Q_NewLatest(nullptr, Frm24Edition::Older);
    }

    void TearDown() override {
        if (window_) delete window_.data();
        frmMain::destroyInstance();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        session_.reset();
    }

    static tds::db::Connection& db() { return DIZO_Main::Connection(); }
    Frm24_Q_NewLatest& w() { return *window_; }

    void pick(int drCode, int quarterIndex = 0) {
        w().cmbQuarter->setCurrentIndex(quarterIndex);
        w().DeductorPicked(QString::number(drCode));
    }

    void completeDeductorPage() {
        w().Combo1[0]->setCurrentIndex(1);   // No
        w().Combo1[1]->setCurrentIndex(1);   // Others
        w().Combo1[5]->setCurrentIndex(0);   // Yes
        w().Text1[10]->setText(QStringLiteral("Ravi Kumar"));
        w().Text1[11]->setText(QStringLiteral("Accounts Head"));
        w().Text1[13]->setText(QStringLiteral("Mohan Kumar"));
    }

    void openChallans(int drCode = 1, int quarterIndex = 0) {
        pick(drCode, quarterIndex);
        completeDeductorPage();
        w().CmdPrevious->click();
        ASSERT_EQ(w().currentPage(), 2);
    }

    std::unique_ptr<tds::test::ProgramSession> session_;
    QPointer<Frm24_Q_NewLatest> window_;
};

} // namespace oldertest
