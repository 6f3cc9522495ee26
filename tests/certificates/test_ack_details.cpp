// The acknowledgement details window: the receipt and token numbers, the
// certificate dates and the place of a deductor's four statements of a
// form, shown from the stored rows and saved back to the rows they came
// from, in one transaction.
#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>
#include <ostream>

#include "certificates/CertificateCommands.h"
#include "certificates/frmAckDetails.h"
#include "platform/core/settings.h"
#include "platform/db/connection.h"
#include "platform/ui/dialogs.h"
#include "shell/DIZO_Main.h"
#include "shell/Dispatcher.h"
#include "support/program_session.h"
#include "support/testsupport.h"
#include "support/window_keys.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

using tds::certificates::frmAckDetails;
using tds::db::Value;
using tds::ui::DialogScript;
using tds::ui::MsgResult;

namespace {

class AckDetails : public ::testing::Test {
protected:
    void SetUp() override {
        session_ = std::make_unique<tds::test::ProgramSession>(QStringLiteral("2024"));
        dir_ = &session_->dir();
        DIZO_Main::TCSEnabled = false;
        saved_ = frmAckDetails::deductorList();
        frmAckDetails::deductorList() = [this](int, int, bool byName) {
            EXPECT_TRUE(byName);
            return picks.isEmpty() ? QString() : picks.takeFirst();
        };
        db().execute(QStringLiteral("INSERT INTO DEDUCTOR_MASTER (DRCODE, DNAME) VALUES (1, 'ACME TRADERS'), "
                                    "(2, 'OTHER LTD')"));
        // The statements of deductor 1 for 2024: 26Q and 27Q quarters 1 to 4,
        // 24Q quarters 1 and 4; one of deductor 2.
        int srno = 0;
        for (const char* form : {"26", "27"})
            for (int q = 1; q <= 4; ++q)
                statement(++srno, 1, form, q, QStringLiteral("R%1%2").arg(form).arg(q), QStringLiteral("%1").arg(q),
                          QStringLiteral("2024-0%1-15").arg(q + 4), q == 1 ? QString() : QStringLiteral("Mumbai"));
        statement(++srno, 1, "24", 1, "S1", "11", "2024-04-30", "Pune");
        statement(++srno, 1, "24", 4, "S4", "44", "2024-05-31", "Pune");
        statement(++srno, 2, "26", 1, "X1", "99", "2024-05-01", "Delhi");
        // Deductee rows of 26Q: quarter 1 with two certificates of their
        // own dates, quarter 2 without a date.
        deductee(1, "26", 1, "2024-06-10");
        deductee(2, "26", 1, "2024-06-20");
        deductee(3, "26", 2, QString());
        deductee(4, "27", 1, "2024-07-01");
    }
    void TearDown() override {
        delete window_;
        frmAckDetails::deductorList() = saved_;
        session_.reset();
    }

    tds::db::Connection& db() { return DIZO_Main::Connection(); }
    QString value(const QString& sql, const tds::db::Params& p = {}) { return db().scalar(sql, p).toText(); }
    void statement(int srno, int dr, const char* form, int q, const QString& ack, const QString& token,
                   const QString& rdate, const QString& place) {
        db().execute(QStringLiteral("INSERT INTO DEDUCTOR_TRANS (SRNO, DrCode, Prev_Year, FMNo, FQuarter, QtrAckNo, "
                                    "RecptNo, RDate, Place) VALUES (?, ?, '2024', ?, ?, ?, ?, ?, ?)"),
                     {srno, dr, QString::fromLatin1(form), q, ack, token, rdate,
                      place.isNull() ? Value() : Value(place)});
    }
    void deductee(int srno, const char* form, int q, const QString& date) {
        db().execute(QStringLiteral("INSERT INTO Deductee_Trans (SRNO, DRCODE, PREV_YEAR, FMNo, FQUARTER, DtTaxCert) "
                                    "VALUES (?, 1, '2024', ?, ?, ?)"),
                     {srno, QString::fromLatin1(form), q, date.isEmpty() ? Value() : Value(date)});
    }
    frmAckDetails& w() {
        if (!window_) {
            window_ = new frmAckDetails;
            window_->show();
            QApplication::setActiveWindow(window_);
            EXPECT_TRUE(QTest::qWaitForWindowActive(window_));
        }
        return *window_;
    }
    void choose(const QString& form, const QString& code) {
        w().cmbFrms->setCurrentText(form);
        picks << code;
        w().txtDeductor->setFocus();
        QTest::keyClick(w().txtDeductor, Qt::Key_A);
    }
    QString quarterText(int q) {
        return w().txtAckQtr[size_t(q)]->text() + u'|' + w().txtRcptQtr[size_t(q)]->text() + u'|' +
               w().txtAckDtQtr[size_t(q)]->text();
    }
    QString lastMessage() const {
        const QStringList m = DialogScript::messages();
        return m.isEmpty() ? QString() : m.back();
    }

    QStringList picks;
    frmAckDetails* window_ = nullptr;
    frmAckDetails::DeductorList saved_;
    std::unique_ptr<tds::test::ProgramSession> session_;
    tds::test::TempProgramDir* dir_ = nullptr;
};

} // namespace

TEST_F(AckDetails, OpensOnTheSelectedYearWithTheFormsOfTheInstallation) {
    for (bool tcs : {false, true}) {
        DIZO_Main::TCSEnabled = tcs;
        frmAckDetails window;
        QStringList forms;
        for (int i = 0; i < window.cmbFrms->count(); ++i) forms << window.cmbFrms->itemText(i);
        EXPECT_EQ(forms, tcs ? QStringList({"24Q", "26Q", "27Q", "27EQ"}) : QStringList({"24Q", "26Q", "27Q"}));
        EXPECT_EQ(window.cmbFrms->currentText(), tcs ? QStringLiteral("27EQ") : QStringLiteral("24Q"));
        EXPECT_EQ(window.txtYrEnd->text(), QStringLiteral("2024"));
        EXPECT_TRUE(window.txtYrEnd->isReadOnly());
    }
    // The ribbon's command opens it modally.
    tds::certificates::RegisterCertificateCommands();
    DialogScript::answerModal([](QDialog& d) {
        EXPECT_EQ(d.objectName(), QStringLiteral("frmAckDetails"));
        d.reject();
    });
    tds::shell::Dispatcher::execute(tds::certificates::kAcknowledgementCommand);
    EXPECT_EQ(DialogScript::log().size(), 1);
}

TEST_F(AckDetails, NonSalaryFormsShowAndStoreWhatTheRowsHold) {
    choose(QStringLiteral("26Q"), QStringLiteral("1"));
    EXPECT_EQ(w().txtDeductor->text(), QStringLiteral("ACME TRADERS"));
    // Choosing the deductor loads its rows; a certificate date shows the
    // quarter's stored one.
    EXPECT_EQ(quarterText(0), QStringLiteral("R261|1|10/06/2024"));
    EXPECT_EQ(quarterText(1), QStringLiteral("R262|2|"));
    EXPECT_EQ(quarterText(3), QStringLiteral("R264|4|"));
    EXPECT_EQ(w().txtPlace->text(), QStringLiteral("Mumbai"));
    EXPECT_EQ(w().txtRepDate->text(), QStringLiteral("10/06/2024"));

    w().txtAckQtr[0]->setText(QStringLiteral("NEW1"));
    w().txtRcptQtr[3]->clear();
    w().txtAckDtQtr[1]->setText(QStringLiteral("05/08/2024"));
    w().txtPlace->setText(QStringLiteral("Thane"));
    tds::test::mousePress(w().cmdOk);

    auto row = [this](int q) {
        return value(QStringLiteral("SELECT QtrAckNo || '|' || RecptNo || '|' || Place FROM DEDUCTOR_TRANS WHERE "
                                    "DrCode = 1 AND FMNo = '26' AND FQuarter = ?"),
                     {q});
    };
    EXPECT_EQ(row(1), QStringLiteral("NEW1|1|Thane"));
    EXPECT_EQ(row(2), QStringLiteral("R262|2|Thane"));
    EXPECT_EQ(row(4), QStringLiteral("R264||Thane"));
    // Quarter 2's rows take the date typed; quarter 1's certificates keep
    // their own dates, its box having been left alone.
    EXPECT_EQ(value(QStringLiteral("SELECT DtTaxCert FROM Deductee_Trans WHERE SRNO = 3")), QStringLiteral("2024-08-05"));
    EXPECT_EQ(value(QStringLiteral("SELECT DtTaxCert FROM Deductee_Trans WHERE SRNO = 2")), QStringLiteral("2024-06-20"));
    // Nothing of another form or deductor.
    EXPECT_EQ(value(QStringLiteral("SELECT Place FROM DEDUCTOR_TRANS WHERE DrCode = 2")), QStringLiteral("Delhi"));
    EXPECT_EQ(value(QStringLiteral("SELECT QtrAckNo FROM DEDUCTOR_TRANS WHERE FMNo = '27' AND FQuarter = 1")),
              QStringLiteral("R271"));
    EXPECT_EQ(value(QStringLiteral("SELECT DtTaxCert FROM Deductee_Trans WHERE SRNO = 4")), QStringLiteral("2024-07-01"));

    // Saved, the window has no deductor: Show and Save ask for one.
    EXPECT_TRUE(w().txtDeductor->text().isEmpty());
    EXPECT_TRUE(w().txtAckQtr[0]->text().isEmpty());
    EXPECT_EQ(w().cmbFrms->currentText(), QStringLiteral("26Q"));
    for (QPushButton* b : {w().CmdShow, w().cmdOk}) {
        DialogScript::answerMessage(MsgResult::OK);
        tds::test::mousePress(b);
        EXPECT_EQ(lastMessage(), QStringLiteral("Select the Deductor."));
    }
}

TEST_F(AckDetails, Form24QKeepsItsDateAndPlaceOnTheLastQuarter) {
    choose(QStringLiteral("24Q"), QStringLiteral("1"));
    EXPECT_EQ(quarterText(0), QStringLiteral("S1|11|30/04/2024"));
    EXPECT_EQ(quarterText(1), QStringLiteral("||"));
    EXPECT_EQ(quarterText(3), QStringLiteral("S4|44|31/05/2024"));
    EXPECT_EQ(w().txtRepDate->text(), QStringLiteral("31/05/2024"));
    EXPECT_EQ(w().txtPlace->text(), QStringLiteral("Pune"));
    w().txtRepDate->setText(QStringLiteral("15/06/2024"));
    w().txtAckDtQtr[0]->setText(QStringLiteral("01/01/2024"));
    w().txtPlace->setText(QStringLiteral("Nagpur"));
    tds::test::mousePress(w().cmdOk);
    EXPECT_EQ(value(QStringLiteral("SELECT RDate || Place FROM DEDUCTOR_TRANS WHERE FMNo = '24' AND FQuarter = 4")),
              QStringLiteral("2024-06-15Nagpur"));
    EXPECT_EQ(value(QStringLiteral("SELECT RDate || Place FROM DEDUCTOR_TRANS WHERE FMNo = '24' AND FQuarter = 1")),
              QStringLiteral("2024-04-30Nagpur"));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Deductee_Trans WHERE DtTaxCert = '2024-01-01'")),
              QStringLiteral("0"));
}

TEST_F(AckDetails, AnotherFormLoadsItsOwnRowsAndAFailedSaveKeepsEverything) {
    choose(QStringLiteral("26Q"), QStringLiteral("1"));
    w().txtAckQtr[0]->setText(QStringLiteral("TYPED FOR 26Q"));
    // The boxes follow the form: what was typed for 26Q never reaches 27Q.
    w().cmbFrms->setCurrentText(QStringLiteral("27Q"));
    EXPECT_EQ(quarterText(0), QStringLiteral("R271|1|01/07/2024"));

    db().execute(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON DEDUCTOR_TRANS WHEN NEW.FQuarter = 3 "
                                "BEGIN SELECT RAISE(ABORT, 'statement row refused'); END"));
    w().txtAckQtr[0]->setText(QStringLiteral("NEW 27Q"));
    w().txtAckDtQtr[0]->setText(QStringLiteral("02/07/2024"));
    DialogScript::answerMessage(MsgResult::OK);
    tds::test::mousePress(w().cmdOk);
    EXPECT_TRUE(lastMessage().contains(QStringLiteral("statement row refused")));
    EXPECT_EQ(value(QStringLiteral("SELECT QtrAckNo FROM DEDUCTOR_TRANS WHERE FMNo = '27' AND FQuarter = 1")),
              QStringLiteral("R271"));
    EXPECT_EQ(value(QStringLiteral("SELECT QtrAckNo FROM DEDUCTOR_TRANS WHERE FMNo = '26' AND FQuarter = 1")),
              QStringLiteral("R261"));
    EXPECT_EQ(value(QStringLiteral("SELECT DtTaxCert FROM Deductee_Trans WHERE SRNO = 4")), QStringLiteral("2024-07-01"));
    // The boxes and the deductor stay for another try.
    EXPECT_EQ(w().txtAckQtr[0]->text(), QStringLiteral("NEW 27Q"));
    EXPECT_EQ(w().txtDeductor->text(), QStringLiteral("ACME TRADERS"));
    QFile log(dir_->file(QStringLiteral("errors.log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromLocal8Bit(log.readAll()).contains(QStringLiteral("frmAckDetails- SaveAckDetails")));
}

TEST_F(AckDetails, BoxesFilterTheirKeysAndEnterMovesOn) {
    choose(QStringLiteral("26Q"), QStringLiteral("1"));
    // A deductor code the master does not have leaves no deductor.
    choose(QStringLiteral("26Q"), QStringLiteral("77"));
    EXPECT_TRUE(w().txtDeductor->text().isEmpty());
    EXPECT_TRUE(w().txtAckQtr[0]->text().isEmpty());
    choose(QStringLiteral("26Q"), QStringLiteral("1"));

    QLineEdit* receipt = w().txtAckQtr[1];
    receipt->setFocus();
    receipt->clear();
    QTest::keyClicks(receipt, QStringLiteral("ab-12"));
    EXPECT_EQ(receipt->text(), QStringLiteral("AB-12"));
    QTest::keyClick(receipt, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w().txtRcptQtr[1]);
    QLineEdit* token = w().txtRcptQtr[1];
    token->clear();
    QTest::keyClicks(token, QStringLiteral("12a.-3"));
    EXPECT_EQ(token->text(), QStringLiteral("12-3"));

    // An impossible certificate date keeps the focus in its box.
    QLineEdit* date = w().txtAckDtQtr[1];
    date->setFocus();
    date->setText(QStringLiteral("31/02/2024"));
    DialogScript::answerMessage(MsgResult::OK);
    w().txtPlace->setFocus();
    EXPECT_EQ(lastMessage(), QStringLiteral("Please Enter Valid Date"));
    EXPECT_EQ(QApplication::focusWidget(), date);
}
