#pragma once
// A program folder with its databases, the shared connection open, scripted
// dialogs that fail the test on any box not expected, pick lists that answer
// from a queue, and the editor opened through the dispatcher's commands.
#include <gtest/gtest.h>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <memory>
#include <ostream>

#include "platform/core/settings.h"
#include "platform/db/connection.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/grid.h"
#include "platform/ui/testing.h"
#include "returns/nonsalary/EditorServices.h"
#include "returns/nonsalary/Frm2627_Q_NewLatest.h"
#include "returns/nonsalary/NonSalaryCommands.h"
#include "shell/DIZO_Lookups.h"
#include "shell/DIZO_Main.h"
#include "shell/Dispatcher.h"
#include "support/program_session.h"
#include "support/testsupport.h"
#include "support/window_keys.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace nonsalary_test {

using tds::db::Value;
using tds::ui::DialogScript;
using tds::ui::MsgResult;

class EditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        session_ = std::make_unique<tds::test::ProgramSession>(QStringLiteral("2024"));
        dir_ = &session_->dir();
        DIZO_Main::FormNo.clear();
        DIZO_Main::OSHigherXP = false;
        RegisterNonSalaryCommands();
        auto& s = tds::nonsalary::editorServices();
        s = {};
        s.showDeductors = [this](int, int, bool) { return deductorPicks.isEmpty() ? QString() : deductorPicks.takeFirst(); };
        s.showSection = [this](int, int, const QString&, const QString& form) {
            sectionForms << form;
            return sectionPicks.isEmpty() ? QString() : sectionPicks.takeFirst();
        };
        addDeductor(1, QStringLiteral("ACME TRADERS"), 9);
    }

    void TearDown() override {
        delete Frm2627_Q_NewLatest::instance();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        tds::nonsalary::editorServices() = {};
        Frm2627_Q_NewLatest::SetDeducteeTabFactory({});
        for (auto c : {Frm2627_Q_NewLatest::Command::EFile, Frm2627_Q_NewLatest::Command::Form27ADetails,
                       Frm2627_Q_NewLatest::Command::PrintChallan})
            Frm2627_Q_NewLatest::SetCommandHandler(c, {});
        tds::shell::Dispatcher::unregisterEditor(tds::shell::Dispatcher::Editor::NonSalary);
        session_.reset();
    }

    tds::db::Connection& db() { return DIZO_Main::Connection(); }
    int count(const QString& sql, const tds::db::Params& p = {}) { return db().scalar(sql, p).toInt(); }
    QString value(const QString& sql, const tds::db::Params& p = {}) { return db().scalar(sql, p).toText(); }

    void addDeductor(int code, const QString& name, int dedType) {
        db().execute(QStringLiteral("INSERT INTO DEDUCTOR_MASTER (DRCODE, DNAME, TAN, PAN, ADD1, ADD2, ADD5, STATE, PIN, "
                                    "PHONE, EMAIL, STDCode, DedType) VALUES (?, ?, ?, ?, ?, ?, ?, '27', ?, ?, ?, ?, ?)"),
                     {code, name, QStringLiteral("MUMA%1234B").arg(code, 1, 10, QLatin1Char('0')),
                      QStringLiteral("AAACA%1234F").arg(code), QStringLiteral("12 MG Road"), QStringLiteral("Fort"),
                      QStringLiteral("Mumbai"), QStringLiteral("400001"), QStringLiteral("22001100"),
                      QStringLiteral("accounts@acme.in"), QStringLiteral("022"), dedType});
    }

    // Opens the editor through its ribbon command, shown and active.
    Frm2627_Q_NewLatest* open(int command) {
        tds::shell::Dispatcher::execute(command);
        Frm2627_Q_NewLatest* w = Frm2627_Q_NewLatest::instance();
        if (!w) {
            ADD_FAILURE() << "command " << command << " opened no editor";
            return nullptr;
        }
        QApplication::setActiveWindow(w);
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        return w;
    }

    void closeEditor(Frm2627_Q_NewLatest* w) {
        tds::test::mousePress(w->CmdDone);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(Frm2627_Q_NewLatest::instance(), nullptr);
    }

    // The statement of deductor 1, first quarter, of the form the ribbon
    // command opens (26Q by default), on its challan page.
    Frm2627_Q_NewLatest* openChallans(int command = 4010) {
        Frm2627_Q_NewLatest* w = open(command);
        if (!w) return nullptr;
        pickDeductor(w, QStringLiteral("1"));
        answerLists(w);
        QTest::mouseClick(w->CmdPrevious, Qt::LeftButton);
        EXPECT_EQ(w->SSTab->currentIndex(), 2);
        return w;
    }

    // A key in the deductor box opens the pick list, which answers `code`.
    void pickDeductor(Frm2627_Q_NewLatest* w, const QString& code) {
        deductorPicks << code;
        w->Text1[0]->setFocus();
        QTest::keyClick(w->Text1[0], Qt::Key_A);
    }

    // The lists that CheckDeductor asks for, answered.
    void answerLists(Frm2627_Q_NewLatest* w) {
        w->Combo1[0]->setCurrentIndex(1);
        w->Combo1[5]->setCurrentIndex(0);
    }

    // Types a cell through the grid and its editor: the first character
    // opens the editor, the rest are typed into it, Enter stores.
    void typeCell(Frm2627_Q_NewLatest* w, int row, int col, const QString& text, bool enter = true) {
        w->Flx1->setFocus();
        w->Flx1->select(row, col);
        QTest::keyClicks(w->Flx1, text.left(1));
        if (!w->TxtGrd1->isOpen()) return;
        QTest::keyClicks(w->TxtGrd1->lineEdit(), text.mid(1));
        if (enter) QTest::keyClick(w->TxtGrd1->lineEdit(), Qt::Key_Return);
    }

    // A challan row typed the way a user does: serial, section from the
    // pick list, then the amounts.
    void typeChallan(Frm2627_Q_NewLatest* w, int row, const QString& serial, const QString& secId, const QString& tax) {
        typeCell(w, row, w->ChlColSrNo, serial);
        sectionPicks << secId;
        w->Flx1->select(row, w->ChlColSection);
        QTest::keyClicks(w->Flx1, QStringLiteral("s"));
        typeCell(w, row, w->ChlColTax, tax);
    }

    void ok() { DialogScript::answerMessage(MsgResult::OK); }
    void yes() { DialogScript::answerMessage(MsgResult::Yes); }
    QString lastMessage() const {
        const QStringList m = DialogScript::messages();
        return m.isEmpty() ? QString() : m.back();
    }

    QStringList deductorPicks;
    QStringList sectionPicks;
    QStringList sectionForms;
    std::unique_ptr<tds::test::ProgramSession> session_;
    tds::test::TempProgramDir* dir_ = nullptr;
};

} // namespace nonsalary_test
