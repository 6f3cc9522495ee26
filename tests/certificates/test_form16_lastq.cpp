// The last quarter's Form 16 worksheet (frm16Q_LastQ over the Form 16
// engine): driven offscreen through its cells and boxes, stored into
// FORM_16, FORM_16_REB and F16_GRD1 and read back, a failed save, the print.
#include <gtest/gtest.h>
#include <QRegularExpression>
#include <QApplication>
#include <QDate>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include "worksheet_moves.h"
#include <memory>
#include <ostream>

#include "certificates/CertificateCommands.h"
#include "certificates/frm16Q_LastQ.h"
#include "platform/core/settings.h"
#include "platform/core/values.h"
#include "platform/db/connection.h"
#include "platform/report/reporthost.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/grid.h"
#include "platform/ui/testing.h"
#include "returns/salary/Frm24_Q_NewLatest.h"
#include "returns/salary/Grid24Columns.h"
#include "shell/DIZO_Main.h"
#include "shell/frmMain.h"
#include "support/program_session.h"
#include "support/testsupport.h"
#include "support/window_keys.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

using tds::certificates::frm16Q_LastQ;
using tds::db::Value;
using tds::ui::DialogScript;
using tds::ui::MsgResult;
namespace f16 = tds::certificates::form16;

namespace {

tds::Decimal D(const char* t) { return *tds::Decimal::parse(QString::fromLatin1(t)); }

class Form16LastQ : public ::testing::Test {
protected:
    void SetUp() override {
        session_ = std::make_unique<tds::test::ProgramSession>(QStringLiteral("2024"));
        dir_ = &session_->dir();
        db().execute(QStringLiteral("INSERT INTO DEDUCTOR_MASTER (DRCODE, DNAME, TAN, PAN, ADD1, ADD5, PIN, GCODE) VALUES "
                                    "(1, 'ACME TRADERS', 'MUMA01234B', 'AAACA1234F', '12 Ring Road', 'Mumbai', '400001', 0)"));
        db().execute(QStringLiteral("INSERT INTO DEDUCTEE_MASTER (DECODE, DNAME, PAN, ADD1, DrCode, GCODE) VALUES "
                                    "(11, 'Ravi Kumar', 'ABCPK1234M', 'Flat 7', 1, 0), "
                                    "(12, 'Sita Rao', 'ABCPR1234S', '', 1, 0)"));
        rows = {entry(11, "1", "500"), entry(12, "2", "0")};
    }
    void TearDown() override {
        if (f16::Worksheet* w = frm16Q_LastQ::instance()) delete w;
        frmMain::destroyInstance();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        session_.reset();
    }
    static f16::EmployeeEntry entry(long long deCode, const char* chSrNo, const char* tds) {
        f16::EmployeeEntry e;
        e.deCode = deCode;
        e.chSrNo = QString::fromLatin1(chSrNo);
        e.tds = D(tds);
        return e;
    }
    tds::db::Connection& db() { return DIZO_Main::Connection(); }
    QString value(const QString& sql, const tds::db::Params& p = {}) { return db().scalar(sql, p).toText(); }
    f16::Worksheet& w() {
        f16::Worksheet* f = frm16Q_LastQ::instance();
        if (!f) {
            // The rows are read through the source at every choice.
            f = frm16Q_LastQ::ShowForm(QStringLiteral("2024"), 1, 0, QStringLiteral("16"), QStringLiteral("ACME TRADERS"), 2,
                                       [this] { return rows; }, nullptr);
            QApplication::setActiveWindow(f);
            EXPECT_TRUE(QTest::qWaitForWindowActive(f));
        }
        return *f;
    }
    void choose(const QString& name) {
        {
            const QSignalBlocker none(w().cmbDeductee);
            w().cmbDeductee->setCurrentIndex(-1);
        }
        w().cmbDeductee->setCurrentIndex(w().cmbDeductee->findText(name));
    }
    QString at(int r, int c) { return w().flx->TextMatrix(r, c); }
    // Types into a worksheet cell through the grid and its editor, ended by Enter.
    void type(int r, int c, const QString& text) {
        w().flx->select(r, c);
        w().flx->setFocus();
        QTest::keyClick(w().flx, text.at(0).toLatin1());
        QWidget* e = w().TxtGrd->widget();
        ASSERT_TRUE(e->isVisible()) << r << "," << c;
        QTest::keyClicks(e, text.mid(1));
        QTest::keyClick(e, Qt::Key_Return);
    }
    void typeDeposit(int r, int c, const QString& text) {
        w().Flx1->select(r, c);
        w().Flx1->setFocus();
        QTest::keyClick(w().Flx1, text.at(0).toLatin1());
        QWidget* e = w().TxtGrd1->widget();
        QTest::keyClicks(e, text.mid(1));
        QTest::keyClick(e, Qt::Key_Return);
    }
    void storeRow(long long deCode, const QString& extra = QString()) {
        db().execute(QStringLiteral(
                         "INSERT INTO FORM_16 (SRNO, prev_year, drcode, dEcode, fquarter, TDSCIRC, PERFROM, PERTO, f1a, f1b, "
                         "f1c, f2B, f2C, f2Desc1, f4a, f4B, f4C, f9a, f9a3, f12, f13a3, f132a, f16, f18a, f18b, Surchrg, "
                         "IncEdCess, IncSChg, TDSEdCess, IncTot, Sex, Retrn, f80C, f80C1, Tel%1) VALUES (7, '2024', 1, ?, 2, "
                         "'Circle 3', '', '30/09/2023', 50000, 600, 200, 1000, NULL, 'HRA', 0, NULL, 200, 'u/s 80 G', 300, "
                         "1250, 0, 100, 0, 400, 100, 10, 5, 0, 0, 77.5, '2', '1', '80C', 1500, '98200'%2)")
                         .arg(extra.isEmpty() ? QString() : QStringLiteral(", f9C"),
                              extra.isEmpty() ? QString() : QStringLiteral(", '") + extra + QStringLiteral("'")),
                     {Value(deCode)});
        db().execute(QStringLiteral("INSERT INTO FORM_16_REB (SRNO, RNO, DESCR, AMT) VALUES (7, 1, 'u/s 88B', 60), "
                                    "(7, 2, 'u/s 88C', 40)"));
        db().execute(QStringLiteral("INSERT INTO F16_GRD1 (SRNO, PREV_YEAR, DRCODE, DECODE, Fquarter, M_AMOUNT, M_DATE, BBC, "
                                    "SChg, EdCess, TotTaxDepo, ChqNo, ChalNo) VALUES (3, '2024', 1, ?, 2, 300, '2023-07-07', "
                                    "'SBI Fort', 0, 0, 300, '111', '9001')"),
                     {Value(deCode)});
    }
    QString lastMessage() const {
        const QStringList m = DialogScript::messages();
        return m.isEmpty() ? QString() : m.back();
    }

    std::vector<f16::EmployeeEntry> rows;
    std::unique_ptr<tds::test::ProgramSession> session_;
    tds::test::TempProgramDir* dir_ = nullptr;
};

} // namespace

TEST(Form16Rules, SplitCopyAndTheTdsBox) {
    struct Case { const char *s, *t, *c; const char* split; const char* copy; };
    // nullptr: the cell is left as it is.
    const Case cases[] = {
        {"800", "600", "200", nullptr, "800.00"},   // split kept
        {"900", "600", "200", "700.00", "900.00"},  // the cell takes the rest
        {"800", "0", "200", "800.00", "800.00"},    // an empty cell takes the whole figure
        {"400", "100", "50", "350.00", "400.00"},
        {"0", "600", "200", "0.00", "0.00"},        // a zero figure zeroes the line
        {"500", "500", "0", nullptr, nullptr},      // equal: left, text and all
    };
    for (const Case& k : cases) {
        const auto split = f16::splitRule(D(k.s), D(k.t), D(k.c));
        const auto copy = f16::copyRule(D(k.s), D(k.t));
        EXPECT_EQ(split.has_value(), k.split != nullptr) << k.s << " " << k.t;
        if (split && k.split) EXPECT_EQ(*split, QString::fromLatin1(k.split));
        EXPECT_EQ(copy.has_value(), k.copy != nullptr) << k.s << " " << k.t;
        if (copy && k.copy) EXPECT_EQ(*copy, QString::fromLatin1(k.copy));
    }
    // The TDS box never depends on its old text.
    const std::tuple<const char*, const char*, const char*> tds[] = {
        {"500", "100", "400.00"}, {"500", "0", "500.00"}, {"0", "0", "0.00"}, {"100", "250", "-150.00"}};
    for (const auto& [t, b, want] : tds) EXPECT_EQ(f16::tdsBox(D(t), D(b)), QString::fromLatin1(want));
    EXPECT_EQ(f16::certifiedAmount(D("1130"), D("1630")), D("1130"));
    EXPECT_EQ(f16::certifiedAmount(D("0"), D("500")), D("500"));
}

TEST_F(Form16LastQ, BlankStartAndAStoredRowLoaded) {
    EXPECT_EQ(w().windowTitle(), QStringLiteral("Form No 16     ACME TRADERS           P.Y. - 2023-2024"));
    ASSERT_EQ(w().cmbDeductee->count(), 2);
    EXPECT_EQ(w().cmbDeductee->itemText(1), QStringLiteral("Sita Rao"));

    choose(QStringLiteral("Ravi Kumar"));
    EXPECT_EQ(w().Label2->text(), QStringLiteral("Challan Sr. No. 1"));
    EXPECT_EQ(w().Text1[1]->text(), QStringLiteral("01/04/2023"));
    EXPECT_EQ(w().Text1[2]->text(), QStringLiteral("31/03/2024"));
    EXPECT_TRUE(w().Text1[0]->text().isEmpty());
    EXPECT_EQ(at(2, 2), QStringLiteral("Rs."));
    EXPECT_EQ(at(17, 2), QStringLiteral("Rs"));
    EXPECT_EQ(at(22, 0), QStringLiteral(" u/s 80 G"));
    EXPECT_EQ(w().flxReb->Rows(), 10);
    EXPECT_EQ(w().Flx1->Rows(), 10);
    EXPECT_EQ(w().txtTDS->text(), QStringLiteral("500.00"));   // the caller's TDS
    EXPECT_EQ(w().Text3->text(), QStringLiteral("0.00"));
    EXPECT_EQ(at(44, 3), QStringLiteral("500.00"));
    EXPECT_EQ(at(46, 4), QStringLiteral("-500.00"));
    EXPECT_EQ(w().flx->CellBackColor(2, 2), QColor(192, 255, 192));
    EXPECT_NE(w().flx->CellBackColor(5, 3), QColor(192, 255, 192));

    storeRow(12);
    choose(QStringLiteral("Sita Rao"));
    EXPECT_EQ(w().Text1[0]->text(), QStringLiteral("Circle 3"));
    EXPECT_EQ(w().Text1[1]->text(), QStringLiteral("01/04/2023"));   // stored empty: the default
    EXPECT_EQ(w().Text1[2]->text(), QStringLiteral("30/09/2023"));
    EXPECT_EQ(at(2, 2), QStringLiteral("50000.00"));
    EXPECT_EQ(at(3, 2), QStringLiteral("600.00"));   // loaded whatever editor was opened before
    EXPECT_EQ(at(8, 2), QStringLiteral("0.00"));     // a NULL amount
    EXPECT_EQ(at(7, 0), QStringLiteral("HRA"));
    EXPECT_EQ(at(22, 0), QStringLiteral("u/s 80 G"));
    EXPECT_EQ(at(28, 4), QStringLiteral("1250"));    // as stored
    EXPECT_EQ(at(5, 3), QStringLiteral("50800.00"));
    EXPECT_EQ(at(9, 3), QStringLiteral("49800.00"));
    EXPECT_EQ(at(15, 4), QStringLiteral("49600.00"));
    EXPECT_EQ(at(38, 4), QStringLiteral("100.00"));  // the rebate lines' sum
    EXPECT_EQ(at(41, 4), QStringLiteral("1165.00")); // 1250 - 100 + 10 + 5
    EXPECT_EQ(w().flxReb->TextMatrix(2, 0), QStringLiteral("u/s 88C"));
    EXPECT_EQ(w().Flx1->TextMatrix(1, 0), QStringLiteral("300.00"));
    EXPECT_EQ(w().Flx1->TextMatrix(1, 6), QStringLiteral("07/07/2023"));
    EXPECT_EQ(w().Flx1->TextMatrix(1, 5), QStringLiteral("SBI Fort"));
    // Rule T over the stored box: the caller's 0 less 18(b) 100.
    EXPECT_EQ(w().txtTDS->text(), QStringLiteral("-100.00"));
}

// An employee with three deduction rows is one entry of the list; what the
// user typed into the circle and period boxes stays when the next employee
// is picked from the list by the keys, unless that employee's stored
// worksheet has its own.
TEST_F(Form16LastQ, EachEmployeeIsListedOnceAndTypedBoxesStay) {
    rows = {entry(11, "1", "500"), entry(11, "2", "300"), entry(11, "3", "200"), entry(12, "4", "0")};
    ASSERT_EQ(w().cmbDeductee->count(), 2);
    EXPECT_EQ(w().cmbDeductee->itemText(0), QStringLiteral("Ravi Kumar"));
    EXPECT_EQ(w().cmbDeductee->itemText(1), QStringLiteral("Sita Rao"));
    auto next = [this] {
        w().cmbDeductee->setFocus();
        QTest::keyClick(w().cmbDeductee, Qt::Key_Down);
    };
    next();
    ASSERT_EQ(w().cmbDeductee->currentText(), QStringLiteral("Ravi Kumar"));
    EXPECT_EQ(w().txtTDS->text(), QStringLiteral("500.00"));   // the first row's
    w().Text1[0]->setFocus();
    QTest::keyClicks(w().Text1[0], QStringLiteral("Ward 2(1), Pune"));
    next();
    ASSERT_EQ(w().cmbDeductee->currentText(), QStringLiteral("Sita Rao"));
    EXPECT_EQ(w().Text1[0]->text(), QStringLiteral("Ward 2(1), Pune"));
    EXPECT_EQ(w().Text1[1]->text(), QStringLiteral("01/04/2023"));

    // A stored worksheet brings its own circle; the next employee without
    // one does not inherit it.
    storeRow(11);
    QTest::keyClick(w().cmbDeductee, Qt::Key_Up);
    ASSERT_EQ(w().cmbDeductee->currentText(), QStringLiteral("Ravi Kumar"));
    EXPECT_EQ(w().Text1[0]->text(), QStringLiteral("Circle 3"));
    EXPECT_EQ(w().Text1[2]->text(), QStringLiteral("30/09/2023"));
    next();
    EXPECT_EQ(w().Text1[0]->text(), QString());
    EXPECT_EQ(w().Text1[2]->text(), QStringLiteral("31/03/2024"));
}

TEST_F(Form16LastQ, TakeOverOnlyOfTheFiguresTheCallerGives) {
    storeRow(11);
    choose(QStringLiteral("Ravi Kumar"));
    // No figures given: every stored cell stays.
    EXPECT_EQ(at(3, 2), QStringLiteral("600.00"));
    EXPECT_EQ(at(11, 1), QStringLiteral("0.00"));
    EXPECT_EQ(at(28, 4), QStringLiteral("1250"));
    EXPECT_EQ(w().txtTDS->text(), QStringLiteral("400.00"));   // 500 - 18(b) 100

    rows[0].figures = {{f16::Figure::Perquisites, D("900")}, {f16::Figure::Deductions16, D("400")},
                       {f16::Figure::TaxOnIncome, D("1250")}, {f16::Figure::Rebate88B, D("100")},
                       {f16::Figure::Rebate88D, D("50.5")}, {f16::Figure::Relief89, D("0")}};
    choose(QStringLiteral("Ravi Kumar"));
    EXPECT_EQ(at(3, 2), QStringLiteral("700.00"));   // split: 900 less 1(c) 200
    EXPECT_EQ(at(4, 2), QStringLiteral("200.00"));
    EXPECT_EQ(at(11, 1), QStringLiteral("400.00"));  // an empty 4(a) takes the whole figure
    EXPECT_EQ(at(13, 1), QStringLiteral("200.00"));
    EXPECT_EQ(at(28, 4), QStringLiteral("1250"));    // equal: left as stored
    EXPECT_EQ(at(38, 4), QStringLiteral("150.50"));
    EXPECT_EQ(at(42, 4), QStringLiteral("0.00"));
    EXPECT_EQ(at(5, 3), QStringLiteral("50900.00"));  // derived lines follow
    EXPECT_EQ(at(14, 2), QStringLiteral("600.00"));
}

TEST_F(Form16LastQ, EnterInTheCellEditorFollowsTheMoveTable) {
    choose(QStringLiteral("Ravi Kumar"));
    worksheet_moves::checkEnterMoves(w());
}

// The period boxes and the deposit dates take a date typed with its slashes
// or without, over what they held, and never more than its ten characters.
TEST_F(Form16LastQ, PeriodBoxesAndDepositDatesTakeDatesWithOrWithoutSlashes) {
    choose(QStringLiteral("Ravi Kumar"));
    struct Case { const char* typed; const char* shown; };
    const Case cases[] = {
        {"31/01/2024", "31/01/2024"},
        {"31012024", "31/01/2024"},
        {"010420189", "01/04/2018"},     // the eleventh character is refused
        {"01/04/2018/9", "01/04/2018"},
    };
    for (QLineEdit* box : {w().Text1[1], w().Text1[2]}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.typed) + " into " + box->text().toStdString());
            QTest::mouseClick(box, Qt::LeftButton);
            QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);   // over what it holds
            QTest::keyClicks(box, QString::fromLatin1(c.typed));
            EXPECT_EQ(box->text(), QString::fromLatin1(c.shown));
        }
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " into the deposit date");
        typeDeposit(1, 6, QString::fromLatin1(c.typed));
        EXPECT_EQ(w().Flx1->TextMatrix(1, 6), QString::fromLatin1(c.shown));
    }
}

TEST_F(Form16LastQ, EditsThroughCellsAndPanelsRecomputeEveryLine) {
    choose(QStringLiteral("Ravi Kumar"));
    type(2, 2, QStringLiteral("1234.5"));
    EXPECT_EQ(at(2, 2), QStringLiteral("1234.50"));
    EXPECT_EQ(w().flx->Row(), 2);   // Enter goes on across the line
    EXPECT_EQ(w().flx->Col(), 3);
    EXPECT_EQ(at(5, 3), QStringLiteral("1234.50"));
    EXPECT_EQ(at(19, 4), QStringLiteral("1234.50"));
    type(7, 0, QStringLiteral("Conveyance"));
    EXPECT_EQ(w().flx->Col(), 1);
    type(7, 2, QStringLiteral("234.5"));
    EXPECT_EQ(at(9, 3), QStringLiteral("1000.00"));
    type(11, 1, QStringLiteral("200"));
    EXPECT_EQ(w().flx->Row(), 12);
    EXPECT_EQ(at(15, 4), QStringLiteral("800.00"));
    type(22, 1, QStringLiteral("x"));   // a text that is no number stays as typed
    EXPECT_EQ(at(22, 1), QStringLiteral("x"));

    // Line 12 comes from the caller or the stored row; line 15 through its panel.
    w().flx->setTextMatrix(28, 4, QStringLiteral("300"));
    w().flx->select(41, 4);
    w().flx->setFocus();
    QTest::keyClick(w().flx, '1');
    ASSERT_TRUE(w().Picschrg->isVisible());
    EXPECT_EQ(w().Text2->text(), QStringLiteral("300.00"));
    QTest::keyClicks(w().Text3, QStringLiteral("10"));
    QTest::keyClick(w().Text3, Qt::Key_Return);
    QTest::keyClicks(w().txtEdCess, QStringLiteral("9"));
    QTest::keyClick(w().txtEdCess, Qt::Key_Return);
    EXPECT_FALSE(w().Picschrg->isVisible());
    EXPECT_EQ(at(41, 4), QStringLiteral("319.00"));
    EXPECT_EQ(at(43, 4), QStringLiteral("319.00"));

    // The TDS panel: line 18(a) is its three boxes.
    w().flx->select(44, 3);
    w().flx->setFocus();
    QTest::keyClick(w().flx, '5');
    ASSERT_TRUE(w().picTDS->isVisible());
    w().txtTDS->selectAll();
    QTest::keyClicks(w().txtTDS, QStringLiteral("1000"));
    QTest::keyClick(w().txtTDS, Qt::Key_Return);
    w().txtTDSSChg->selectAll();
    QTest::keyClicks(w().txtTDSSChg, QStringLiteral("100"));
    QTest::keyClick(w().txtTDSSChg, Qt::Key_Return);
    w().txtTDSCess->selectAll();
    QTest::keyClicks(w().txtTDSCess, QStringLiteral("30"));
    QTest::keyClick(w().txtTDSCess, Qt::Key_Return);
    EXPECT_FALSE(w().picTDS->isVisible());
    EXPECT_EQ(w().txtTDSCess->text(), QStringLiteral("30.00"));
    EXPECT_EQ(at(44, 3), QStringLiteral("1130.00"));
    EXPECT_EQ(at(46, 4), QStringLiteral("-811.00"));
    EXPECT_EQ(w().flx->Row(), 45);

    // With no TDS the surcharge box refuses keys.
    w().txtTDS->setText(QStringLiteral("0.00"));
    DialogScript::answerMessage(MsgResult::OK);
    QTest::keyClick(w().txtTDSSChg, '5');
    EXPECT_EQ(lastMessage(), QStringLiteral("Surcharge Can't be entered since TDS is zero"));
    EXPECT_EQ(w().txtTDSSChg->text(), QStringLiteral("100"));
}

TEST_F(Form16LastQ, SavedRowsAreReadBackAndOtherWritersColumnsKept) {
    storeRow(12);
    db().execute(QStringLiteral("INSERT INTO FORM_16 (SRNO, prev_year, drcode, dEcode, fquarter, f1a) VALUES "
                                "(9, '2024', 1, 12, 3, 777)"));   // another quarter
    choose(QStringLiteral("Sita Rao"));
    w().Text1[0]->setText(QStringLiteral("Circle 9"));
    type(2, 2, QStringLiteral("60000"));
    type(24, 0, QStringLiteral("  u/s 80 D "));
    // Rebate lines 1, 2 and 4 filled, 3 empty.
    w().flx->select(38, 4);
    w().flx->setFocus();
    QTest::keyClick(w().flx, '1');
    ASSERT_TRUE(w().fraRebate->isVisible());
    EXPECT_EQ(w().flxReb->TextMatrix(3, 0), QStringLiteral("u/s 88D"));
    w().flxReb->setTextMatrix(3, 0, QString());
    w().flxReb->setTextMatrix(4, 0, QStringLiteral("u/s 80E"));
    w().flxReb->setTextMatrix(4, 1, QStringLiteral("25"));
    tds::test::mousePress(w().cmdRebDone);
    EXPECT_EQ(at(38, 4), QStringLiteral("125.00"));
    // Deposit rows 1 and 3, row 2 empty.
    typeDeposit(3, 0, QStringLiteral("150"));
    typeDeposit(3, 6, QStringLiteral("07102023"));
    typeDeposit(3, 5, QStringLiteral("O'Brien Bank"));
    EXPECT_EQ(w().Flx1->TextMatrix(3, 3), QStringLiteral("150.00"));

    tds::test::mousePress(w().cmdSave);
    EXPECT_EQ(w().cmbDeductee->currentIndex(), -1);
    EXPECT_TRUE(w().Text1[0]->text().isEmpty());
    const QString key = QStringLiteral(" FROM FORM_16 WHERE dEcode = 12 AND fquarter = 2");
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*)") + key), QStringLiteral("1"));
    EXPECT_EQ(value(QStringLiteral("SELECT TDSCIRC") + key), QStringLiteral("Circle 9"));   // the typed circle
    EXPECT_EQ(value(QStringLiteral("SELECT f1a") + key), QStringLiteral("60000"));
    EXPECT_EQ(value(QStringLiteral("SELECT f9C") + key), QStringLiteral("u/s 80 D"));
    EXPECT_EQ(value(QStringLiteral("SELECT f132a") + key), QStringLiteral("125"));
    EXPECT_EQ(value(QStringLiteral("SELECT f80C || '/' || f80C1 || '/' || Sex || '/' || Retrn || '/' || Tel || '/' || IncTot") + key),
              QStringLiteral("80C/1500/2/1/98200/77.5"));
    EXPECT_EQ(value(QStringLiteral("SELECT f1a FROM FORM_16 WHERE fquarter = 3")), QStringLiteral("777"));
    const QString srNo = value(QStringLiteral("SELECT SRNO") + key);
    EXPECT_EQ(value(QStringLiteral("SELECT group_concat(RNO || ':' || DESCR || ':' || AMT, ',') FROM "
                                   "(SELECT * FROM FORM_16_REB WHERE SRNO = ? ORDER BY RNO)"),
                    {Value(srNo.toLongLong())}),
              QStringLiteral("1:u/s 88B:60,2:u/s 88C:40,3:u/s 80E:25"));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM FORM_16_REB")), QStringLiteral("3"));
    EXPECT_EQ(value(QStringLiteral("SELECT group_concat(M_AMOUNT || ':' || IFNULL(M_DATE, '') || ':' || BBC, ',') FROM "
                                   "(SELECT * FROM F16_GRD1 WHERE DECODE = 12 AND Fquarter = 2 ORDER BY SRNO)")),
              QStringLiteral("300:2023-07-07:SBI Fort,150:2023-10-07:O'Brien Bank"));

    choose(QStringLiteral("Sita Rao"));
    EXPECT_EQ(at(2, 2), QStringLiteral("60000.00"));
    EXPECT_EQ(at(24, 0), QStringLiteral("u/s 80 D"));
    EXPECT_EQ(w().flxReb->TextMatrix(3, 0), QStringLiteral("u/s 80E"));
    EXPECT_EQ(w().Flx1->TextMatrix(2, 5), QStringLiteral("O'Brien Bank"));
    EXPECT_EQ(w().Flx1->TextMatrix(2, 6), QStringLiteral("07/10/2023"));

    // A first save of an employee: Sex and Retrn none chosen.
    choose(QStringLiteral("Ravi Kumar"));
    tds::test::mousePress(w().cmdSave);
    EXPECT_EQ(value(QStringLiteral("SELECT Sex || '/' || Retrn || '/' || IncTot FROM FORM_16 WHERE dEcode = 11")),
              QStringLiteral("-1/-1/0"));
}

TEST_F(Form16LastQ, AFailedSaveLeavesTablesAndWindowAsTheyWere) {
    storeRow(12);
    choose(QStringLiteral("Sita Rao"));
    type(2, 2, QStringLiteral("61000"));
    typeDeposit(2, 0, QStringLiteral("99"));
    db().execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON F16_GRD1 BEGIN "
                                "SELECT RAISE(ABORT, 'deposits refused'); END"));
    ASSERT_TRUE(dir_->copyLayout(QStringLiteral("f16_Q.html")));
    const QString pdf = dir_->file(QStringLiteral("f16.pdf"));
    w().ReportTarget = {tds::report::Destination::PdfFile, pdf};
    for (QPushButton* b : {w().cmdSave, w().cmdPrint}) {
        DialogScript::answerMessage(MsgResult::OK);
        tds::test::mousePress(b);
        EXPECT_TRUE(lastMessage().contains(QStringLiteral("deposits refused")));
    }
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_TRUE(w().cmdPrint->isEnabled());
    EXPECT_EQ(w().cmbDeductee->currentText(), QStringLiteral("Sita Rao"));
    EXPECT_EQ(at(2, 2), QStringLiteral("61000.00"));
    EXPECT_EQ(w().Flx1->TextMatrix(2, 0), QStringLiteral("99.00"));
    EXPECT_EQ(value(QStringLiteral("SELECT SRNO || '/' || f1a FROM FORM_16")), QStringLiteral("7/50000"));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM FORM_16_REB WHERE SRNO = 7")), QStringLiteral("2"));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) || '/' || MAX(SRNO) FROM F16_GRD1")), QStringLiteral("1/3"));
}

TEST_F(Form16LastQ, PrintsTheStoredCertificate) {
    storeRow(12);
    db().execute(QStringLiteral("INSERT INTO DEDUCTOR_TRANS (DRCODE, prev_year, FMNo, quarter, FQUARTER, PerName, Desig, Place) "
                                "VALUES (1, '2024', '24', 'Q2', 2, 'Anil Shah', 'Director', 'Pune')"));
    ASSERT_TRUE(dir_->copyLayout(QStringLiteral("f16_Q.html")));
    const QString pdf = dir_->file(QStringLiteral("f16.pdf"));
    choose(QStringLiteral("Sita Rao"));
    rows[1].tds = D("1234.5");
    choose(QStringLiteral("Sita Rao"));   // TDS 1234.50 less 18(b) 100
    w().ReportTarget = {tds::report::Destination::PdfFile, pdf};
    tds::test::mousePress(w().cmdPrint);
    const auto& req = frmMain::instance()->crpt().request();
    EXPECT_EQ(req.formulas.value(QStringLiteral("Amount")).toText(), QStringLiteral("1134.50"));
    EXPECT_EQ(req.formulas.value(QStringLiteral("DeCode")).toText(), QStringLiteral("12"));
    EXPECT_EQ(req.formulas.value(QStringLiteral("FQUARTER")).toText(), QStringLiteral("2"));
    const QString words = req.formulas.value(QStringLiteral("AmtInWords")).toText();
    EXPECT_TRUE(words.contains(QStringLiteral("Fifty"), Qt::CaseInsensitive)) << words.toStdString();
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_TRUE(w().cmdPrint->isEnabled());
    if (const QString text = tds::test::pdfText(pdf); !text.isEmpty()) {
        for (const QString& want : {QStringLiteral("FORM NO. 16"), QStringLiteral("ACME TRADERS"), QStringLiteral("MUMA01234B"),
                                    QStringLiteral("Sita Rao"), QStringLiteral("ABCPR1234S"), QStringLiteral("Circle 3"),
                                    QStringLiteral("30/09/2023"), QStringLiteral("50000.00"), QStringLiteral("u/s 88C"),
                                    QStringLiteral("SBI Fort"), QStringLiteral("07/07/2023"), QStringLiteral("1134.50"),
                                    QStringLiteral("Anil Shah"), QStringLiteral("Director"), QStringLiteral("Place: Pune"),
                                    QStringLiteral("Tax on total income"), words.left(20)})
            EXPECT_TRUE(text.simplified().contains(want.simplified())) << want.toStdString() << "\n" << text.toStdString();
    }
}

TEST_F(Form16LastQ, ReachedFromTheEditorsForm27APage) {
    tds::salary::Frm24_Q_NewLatest::clearExtensions();
    frm16Q_LastQ::InstallEditorButton();
    auto* editor = new tds::salary::Frm24_Q_NewLatest;
    QAbstractButton* b = tds::ui::uitest::findButton(editor, QStringLiteral("Form No 16..."));
    ASSERT_NE(b, nullptr);
    editor->DeductorCode = 1;
    editor->PrevYear = QStringLiteral("2024");
    editor->QuarterNo = 2;
    namespace Ded = tds::salary::grid24::Ded;
    editor->flx->setTextMatrix(1, Ded::ChSrNo, QStringLiteral("1"));
    editor->flx->setTextMatrix(1, Ded::HiddenDecode, QStringLiteral("12"));
    editor->flx->setTextMatrix(1, Ded::TDS, QStringLiteral("700"));
    editor->flx->setTextMatrix(1, 21, QStringLiteral("900"));   // perquisites given by the grid
    editor->FrameEnable(3);   // the Form 27A page showing
    ASSERT_TRUE(b->isEnabled());
    b->click();
    f16::Worksheet* ws = frm16Q_LastQ::instance();
    ASSERT_NE(ws, nullptr);
    ASSERT_EQ(ws->cmbDeductee->count(), 1);
    ws->cmbDeductee->setCurrentIndex(0);
    EXPECT_EQ(ws->txtTDS->text(), QStringLiteral("700.00"));
    EXPECT_EQ(ws->flx->TextMatrix(3, 2), QStringLiteral("900.00"));
    // The editor gone, the worksheet keeps working on what it shows.
    delete editor;
    ws->cmbDeductee->setCurrentIndex(-1);
    ws->cmbDeductee->setCurrentIndex(0);
    EXPECT_EQ(ws->flx->TextMatrix(3, 2), QStringLiteral("Rs."));
    tds::salary::Frm24_Q_NewLatest::clearExtensions();
}

TEST_F(Form16LastQ, DepositRowsWithoutAWorksheetRowLoadAndEveryTotalFollowsItsAmounts) {
    // A deposit row of 300 and no stored worksheet row.
    db().execute(QStringLiteral("INSERT INTO F16_GRD1 (SRNO, PREV_YEAR, DRCODE, DECODE, Fquarter, M_AMOUNT, M_DATE, BBC, "
                                "SChg, EdCess, TotTaxDepo, ChqNo, ChalNo) VALUES (3, '2024', 1, 12, 2, 300, '2023-07-07', "
                                "'0510308', 0, 0, 300, '', '9001')"));
    choose(QStringLiteral("Sita Rao"));
    EXPECT_EQ(w().shownSrNo(), 0);
    EXPECT_EQ(w().Flx1->TextMatrix(1, 0), QStringLiteral("300.00"));
    EXPECT_EQ(w().Flx1->TextMatrix(1, 3), QStringLiteral("300.00"));
    tds::test::mousePress(w().cmdSave);
    const QString stored = QStringLiteral(
        "SELECT group_concat(M_AMOUNT || ':' || TotTaxDepo || ':' || BBC || ':' || ChalNo, ',') FROM F16_GRD1 "
        "WHERE DECODE = 12 AND Fquarter = 2");
    EXPECT_EQ(value(stored), QStringLiteral("300:300:0510308:9001"));

    // The tax retyped 0: the row's total follows, on the grid and stored.
    choose(QStringLiteral("Sita Rao"));
    EXPECT_EQ(w().Flx1->TextMatrix(1, 3), QStringLiteral("300.00"));
    typeDeposit(1, 0, QStringLiteral("0"));
    EXPECT_EQ(w().Flx1->TextMatrix(1, 3), QStringLiteral("0.00"));
    EXPECT_TRUE(w().Flx1->TextMatrix(2, 3).isEmpty());   // the empty row stays empty
    tds::test::mousePress(w().cmdSave);
    EXPECT_EQ(value(stored), QStringLiteral("0:0:0510308:9001"));
}

TEST_F(Form16LastQ, QuarterlyCertificatesPrintWholeAmountsAndTheDepositTotal) {
    // A year's salary of 11,25,000 with nothing exempt or deducted, so that
    // lines 6, 8 and 11 carry 1125000.00 in the last column, and four
    // challans paid without a cheque; the employer's state in its own box.
    db().execute(QStringLiteral("UPDATE DEDUCTOR_MASTER SET STATE = '19' WHERE DRCODE = 1"));
    db().execute(QStringLiteral("INSERT INTO FORM_16 (SRNO, prev_year, drcode, dEcode, fquarter, TDSCIRC, PERFROM, PERTO, "
                                "f1a, f12, Sex, Retrn) VALUES (7, '2024', 1, 12, 4, 'Circle 3', '01/04/2023', '31/03/2024', "
                                "1125000, 150000, '2', '1')"));
    for (int q = 1; q <= 4; ++q)
        db().execute(QStringLiteral("INSERT INTO F16_GRD1 (SRNO, PREV_YEAR, DRCODE, DECODE, Fquarter, M_AMOUNT, M_DATE, BBC, "
                                    "SChg, EdCess, TotTaxDepo, ChqNo, ChalNo) VALUES (?, '2024', 1, 12, 4, 36057.69, ?, "
                                    "'0510308', 0, 1442.31, 37500, '0', ?)"),
                     {Value(q), Value(QStringList{"2023-07-07", "2023-10-07", "2024-01-07", "2024-04-30"}.at(q - 1)),
                      Value(QStringLiteral("2104%1").arg(q))});
    tds::report::ReportHost host(db());
    const QString pdf = dir_->file(QStringLiteral("q.pdf"));
    for (const char* layout : {"f16_Q", "f16AA_Q"}) {
        SCOPED_TRACE(layout);
        ASSERT_TRUE(dir_->copyLayout(QLatin1String(layout) + QStringLiteral(".html")));
        tds::report::ReportRequest r;
        r.reportFile = QStringLiteral("\\Report\\%1.rpt").arg(QLatin1String(layout));
        for (const QString& f : {QStringLiteral("DrCode=1"), QStringLiteral("Prev_Year='2024'"), QStringLiteral("DeCode=12"),
                                 QStringLiteral("FQUARTER=4"), QStringLiteral("Amount='150000.00'"),
                                 QStringLiteral("AmtInWords='Rupees One Lakh Fifty Thousand Only'")})
            r.setFormula(f);
        host.writePdf(r, pdf);
        const QString text = tds::test::pdfText(pdf);
        ASSERT_FALSE(text.isEmpty()) << "the printed PDF could not be read back as text";
        const QStringList words = text.simplified().split(u' ');
        // Lines 1(a), 1(d), 3, 6, 8 and 11: the amount whole, never a part of it.
        EXPECT_GE(words.count(QStringLiteral("1125000.00")), 6) << text.toStdString();
        EXPECT_FALSE(words.contains(QStringLiteral("1125000.0"))) << text.toStdString();
        // The deposit table: every row whole, no cheque "0", its total.
        for (const char* want : {"MAHARASHTRA", "07/07/2023", "07/10/2023", "07/01/2024", "0510308", "21044", "37500.00", "150000.00",
                                 "144230.76", "5769.24"})
            EXPECT_TRUE(words.contains(QString::fromUtf8(want))) << want << "\n" << text.toStdString();
        EXPECT_FALSE(words.contains(QStringLiteral("0"))) << text.toStdString();
        QString total;
        for (const QString& line : text.split(u'\n'))
            if (line.trimmed().startsWith(QStringLiteral("Total "))) total = line;
        EXPECT_TRUE(total.contains(QStringLiteral("150000.00"))) << total.toStdString() << "\n" << text.toStdString();
        // Seven-digit amounts too stand clear of their cells' borders.
        const QStringList touching = tds::test::figuresAtBorders(pdf, 1.5);
        EXPECT_TRUE(touching.isEmpty()) << touching.join(QStringLiteral(", ")).toStdString();
    }
}

TEST_F(Form16LastQ, PrintedLineFifteenShowsItsTaxSurchargeAndCessAndTheLinesHeadingTopsEveryPage) {
    // Tax on total income 1250, rebates 100 (13 II), surcharge 10 and cess
    // 5 typed in the tax panel: line 15 is 1165, and the certificate shows
    // the 1150 of tax, the surcharge and the cess it is made of.
    storeRow(12);
    ASSERT_TRUE(dir_->copyLayout(QStringLiteral("f16_Q.html")));
    const QString pdf = dir_->file(QStringLiteral("f16.pdf"));
    choose(QStringLiteral("Sita Rao"));
    w().ReportTarget = {tds::report::Destination::PdfFile, pdf};
    QTest::mouseClick(w().cmdPrint, Qt::LeftButton);
    const QString text = tds::test::pdfText(pdf);
    ASSERT_FALSE(text.isEmpty()) << "the printed PDF could not be read back as text";
    const auto line = [&text](const QString& starts) {
        for (const QString& l : text.split(u'\n'))
            if (l.simplified().startsWith(starts)) return l.simplified();
        return QString();
    };
    EXPECT_EQ(line(QStringLiteral("(a) Income tax (12-14)")), QStringLiteral("(a) Income tax (12-14) 1150.00")) << text.toStdString();
    EXPECT_EQ(line(QStringLiteral("(b) Surcharge")), QStringLiteral("(b) Surcharge 10.00"));
    // From the year end 2019 the cess is the health and education cess.
    EXPECT_EQ(line(QStringLiteral("(c) Health and Education Cess")), QStringLiteral("(c) Health and Education Cess 5.00 1165.00"));
    // The lines table runs onto a second page, under its heading there too.
    QStringList pages = text.split(u'\f');
    while (!pages.isEmpty() && pages.back().trimmed().isEmpty()) pages.removeLast();
    int withLines = 0;
    for (const QString& page : pages) {
        static const QRegularExpression aLine(QStringLiteral("(^|\\n)\\s*(1?[0-9])\\. "));
        if (!aLine.match(page).hasMatch()) continue;
        ++withLines;
        EXPECT_TRUE(page.contains(QStringLiteral("Particulars"))) << page.toStdString();
    }
    EXPECT_GE(withLines, 2) << text.toStdString();
}

TEST_F(Form16LastQ, TheVerificationIsDatedAsTheStatementAndPartBStatesTheRegimeAndTheRebate) {
    // The quarter's statement dated 15 May 2024, the employee's salary row
    // answering "Yes" on the regime, and 87A rebate of 300 on the stored
    // worksheet.
    storeRow(12);
    db().execute(QStringLiteral("UPDATE FORM_16 SET f132b = 300 WHERE SRNO = 7"));
    db().execute(QStringLiteral("INSERT INTO DEDUCTOR_TRANS (DRCODE, prev_year, FMNo, quarter, FQUARTER, PerName, Desig, Place, "
                                "RDate) VALUES (1, '2024', '24', 'Q2', 2, 'Anil Shah', 'Director', 'Pune', '2024-05-15')"));
    db().execute(QStringLiteral("INSERT INTO [24_Salary_Trans] (SRNO, DeCode, DrCode, Prev_Year, FQUARTER, WhthrOptTx_1115BAC) "
                                "VALUES (1, 12, 1, '2024', 4, 'yes')"));
    ASSERT_TRUE(dir_->copyLayout(QStringLiteral("f16_Q.html")));
    const QString pdf = dir_->file(QStringLiteral("f16.pdf"));
    choose(QStringLiteral("Sita Rao"));
    w().ReportTarget = {tds::report::Destination::PdfFile, pdf};
    QTest::mouseClick(w().cmdPrint, Qt::LeftButton);
    const QString text = tds::test::pdfText(pdf).simplified();
    ASSERT_FALSE(text.isEmpty()) << "the printed PDF could not be read back as text";
    EXPECT_TRUE(text.contains(QStringLiteral("Date: 15/05/2024"))) << text.toStdString();
    const QString today = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    if (today != QLatin1String("15/05/2024")) EXPECT_FALSE(text.contains(today)) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Whether opting out of taxation u/s 115BAC(1A)? Yes"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("III. Rebate under section 87A 300.00"))) << text.toStdString();
    // Line 14 takes the rebate with those of section 88 (0 + 100 + 300).
    EXPECT_TRUE(text.contains(QStringLiteral("14. Aggregate of tax rebates and relief at 13 above 400.00"))) << text.toStdString();
}
