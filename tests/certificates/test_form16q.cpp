// The quarterly Form 16 / 16AA worksheet frm16Q and the Form 16AA
// particulars window frm16AA_q: forms, the two editors' grid layouts, the
// 16AA road through Next, reloads, failed saves and the prints.
#include <gtest/gtest.h>
#include <QWindow>
#include <QPointer>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <memory>
#include <ostream>

#include "certificates/frm16AA_q.h"
#include "certificates/frm16Q.h"
#include "worksheet_moves.h"
#include "platform/core/settings.h"
#include "platform/db/connection.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/grid.h"
#include "platform/ui/testing.h"
#include "platform/ui/typinglimit.h"
#include "returns/salary/Frm24_Q_NewLatest.h"
#include "shell/DIZO_Main.h"
#include "shell/frmMain.h"
#include "support/program_session.h"
#include "support/testsupport.h"
#include "support/window_keys.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

using tds::certificates::frm16AA_q;
using tds::certificates::frm16Q;
using tds::db::Value;
using tds::ui::DialogScript;
using tds::ui::MsgResult;
namespace f16 = tds::certificates::form16;

namespace {

tds::Decimal D(const char* t) { return *tds::Decimal::parse(QString::fromLatin1(t)); }

QString pdfText(const QString& pdf) { return tds::test::pdfText(pdf).simplified(); }

class Form16Q : public ::testing::Test {
protected:
    void SetUp() override {
        // The worksheets are given their year: the program's year end stays as it is.
        session_ = std::make_unique<tds::test::ProgramSession>(DIZO_Main::PrevEnd);
        dir_ = &session_->dir();
        db().execute(QStringLiteral("INSERT INTO DEDUCTOR_MASTER (DRCODE, DNAME, TAN, PAN, GCODE) VALUES "
                                    "(1, 'ACME TRADERS', 'MUMA01234B', 'AAACA1234F', 0), (2, 'BETA WORKS', 'PNEB01234C', '', 0)"));
        db().execute(QStringLiteral("INSERT INTO DEDUCTEE_MASTER (DECODE, DNAME, PAN, ADD1, ADD4, PIN, DrCode, GCODE) VALUES "
                                    "(11, 'Ravi Kumar', 'ABCPK1234M', 'Flat 7', 'Thane', '400601', 1, 0), "
                                    "(21, 'Beta Staff', 'ABCPB1234B', NULL, NULL, NULL, 2, 0)"));
        for (const char* f : {"f16AA_Q.html", "dos/f16AA_Q.html", "f16_Q.html"})
            ASSERT_TRUE(dir_->copyLayout(QLatin1String(f))) << f;
        f16::EmployeeEntry e;
        e.deCode = 11;
        e.chSrNo = QStringLiteral("1");
        e.tds = D("800");
        rows = {e};
    }
    void TearDown() override {
        if (f16::Worksheet* w = frm16Q::instance()) delete w;
        frmMain::destroyInstance();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        session_.reset();
    }
    tds::db::Connection& db() { return DIZO_Main::Connection(); }
    QString value(const QString& sql) { return db().scalar(sql).toText(); }
    // Form 16 of the year end 2024; Form 16AA of 2010, the last year end the
    // rules have it.
    static QString yearOf(const char* form) {
        return QString::fromLatin1(form) == u"16AA" ? QStringLiteral("2010") : QStringLiteral("2024");
    }
    f16::Worksheet& open(const char* form, int drCode = 1, const char* name = "ACME TRADERS") {
        f16::Worksheet* w = frm16Q::ShowForm(yearOf(form), drCode, 0, QString::fromLatin1(form),
                                             QString::fromLatin1(name), 3, [this] { return rows; });
        QApplication::setActiveWindow(w);
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        return *w;
    }
    // A quarterly editor with the Form 16AA button of its Form 27A page, of
    // deductor 1, the year end and the quarter.
    tds::salary::Frm24_Q_NewLatest* editorWithForm16AA(const char* yearEnd, int quarter, QAbstractButton*& button) {
        tds::salary::Frm24_Q_NewLatest::clearExtensions();
        frm16Q::InstallEditorButton();
        auto* editor = new tds::salary::Frm24_Q_NewLatest;
        button = tds::ui::uitest::findButton(editor, QStringLiteral("Form No 16AA"));
        editor->DeductorCode = 1;
        editor->PrevYear = QString::fromLatin1(yearEnd);
        editor->QuarterNo = quarter;
        return editor;
    }
    void type(f16::Worksheet& w, int r, int c, const QString& text) {
        w.flx->select(r, c);
        w.flx->setFocus();
        QTest::keyClick(w.flx, text.at(0).toLatin1());
        QTest::keyClicks(w.TxtGrd->widget(), text.mid(1));
        QTest::keyClick(w.TxtGrd->widget(), Qt::Key_Return);
    }
    // Fills the particulars and two bank accounts in the modal window, then presses `button`.
    static void fillAA(QDialog& d, const char* button) {
        auto& a = static_cast<frm16AA_q&>(d);
        a.Text1[4]->setText(QStringLiteral("98200"));
        a.Text1[5]->setText(QStringLiteral("15/08/1980"));
        a.cmb_sex->setCurrentIndex(0);
        a.Text1[7]->setText(QStringLiteral("Ward 2(1)"));
        a.cmb_return->setCurrentIndex(1);
        const char* banks[2][5] = {{"State Bank", "400002001", "Fort, Mumbai", "Savings", "12345"},
                                   {"Canara Bank", "400015002", "Dadar", "Current", "99887766"}};
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 5; ++c) a.flx->setTextMatrix(r + 1, c, QString::fromLatin1(banks[r][c]));
        tds::ui::uitest::clickButton(&a, QString::fromLatin1(button));
        tds::test::mousePress(a.cmdClose);
    }

    std::vector<f16::EmployeeEntry> rows;
    std::unique_ptr<tds::test::ProgramSession> session_;
    tds::test::TempProgramDir* dir_ = nullptr;
};

} // namespace

TEST(Form16QGrids, BothEditorsLayoutsGiveTheSameRoles) {
    // The quarterly editor (60 columns) and the older one (48 columns).
    struct Layout { const tds::certificates::EditorColumns& cols; int width; };
    const Layout layouts[] = {{tds::certificates::quarterlyEditorColumns(), 60},
                              {tds::certificates::olderEditorColumns(), 48}};
    std::vector<std::vector<f16::EmployeeEntry>> got;
    for (const Layout& l : layouts) {
        tds::ui::FlexGrid g;
        g.setCols(l.width);
        g.setRows(5);
        const auto& k = l.cols;
        const char* rowsText[3][4] = {{"1", "11", "500", "10"}, {"2", "12", "0", "0"}, {"", "13", "9", "0"}};
        for (int r = 0; r < 3; ++r) {
            g.setTextMatrix(r + 1, k.chSrNo, QString::fromLatin1(rowsText[r][0]));
            g.setTextMatrix(r + 1, k.deCode, QString::fromLatin1(rowsText[r][1]));
            g.setTextMatrix(r + 1, k.tds, QString::fromLatin1(rowsText[r][2]));
            g.setTextMatrix(r + 1, k.surcharge, QString::fromLatin1(rowsText[r][3]));
        }
        got.push_back(tds::certificates::gridEmployees(g, k, QStringLiteral("16")));
    }
    ASSERT_EQ(got[0].size(), 2u);   // the row without a challan serial ends the rows
    ASSERT_EQ(got[1].size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(got[0][i].deCode, got[1][i].deCode);
        EXPECT_EQ(got[0][i].chSrNo, got[1][i].chSrNo);
        EXPECT_EQ(*got[0][i].tds, *got[1][i].tds);
        EXPECT_EQ(got[0][i].surcharge, got[1][i].surcharge);
        EXPECT_TRUE(got[0][i].figures.empty());   // no salary figures: nothing taken over
    }
    // The older grid's salary columns, and its 16AA list without 80GG rows.
    tds::ui::FlexGrid g;
    g.setCols(48);
    g.setRows(4);
    const auto& k = tds::certificates::olderEditorColumns();
    for (int r : {1, 2}) {
        g.setTextMatrix(r, 0, QString::number(r));
        g.setTextMatrix(r, k.deCode, QString::number(10 + r));
    }
    g.setTextMatrix(1, 17, QStringLiteral("900"));
    g.setTextMatrix(2, 29, QStringLiteral("50"));
    const auto all = tds::certificates::gridEmployees(g, k, QStringLiteral("16"));
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].figures.at(f16::Figure::Perquisites), D("900"));
    EXPECT_EQ(all[0].figures.count(f16::Figure::Allowances), 0u);   // blank: not given
    const auto aa = tds::certificates::gridEmployees(g, k, QStringLiteral("16AA"));
    ASSERT_EQ(aa.size(), 1u);
    EXPECT_EQ(aa[0].deCode, 11);
}

// Close asks to save only when the worksheet shows something it did not
// when it was loaded: a figure typed on the window's keys, not a look.
TEST_F(Form16Q, CloseAsksToSaveOnlyWhenSomethingChanged) {
    for (bool typed : {false, true}) {
        SCOPED_TRACE(typed);
        QPointer<f16::Worksheet> w = &open("16");
        w->cmbDeductee->setCurrentIndex(0);   // the employee's worksheet loaded
        const qsizetype asked = DialogScript::messages().size();
        const int row = w->flx->Row(), col = w->flx->Col();   // the cell the worksheet starts on
        const QString before = w->flx->TextMatrix(row, col);
        if (typed) {
            w->flx->setFocus();
            QWindow* keys = w->flx->window()->windowHandle();
            ASSERT_NE(keys, nullptr);
            for (Qt::Key k : {Qt::Key_5, Qt::Key_0, Qt::Key_0, Qt::Key_Return}) QTest::keyClick(keys, k);
            DialogScript::answerMessage(MsgResult::No);
        }
        if (typed) ASSERT_NE(w->flx->TextMatrix(row, col), before) << row << ", " << col;
        QTest::mouseClick(w->cmdClose, Qt::LeftButton);
        EXPECT_TRUE(!w || !w->isVisible());
        ASSERT_EQ(DialogScript::messages().size(), asked + (typed ? 1 : 0));
        if (typed) EXPECT_EQ(DialogScript::messages().last(), QStringLiteral("Do you want to save the details."));
        delete w.data();   // the next case opens the window afresh
    }
}

// Each Save of the certificate windows, pressed with the mouse, tells in
// the status line whose details it stored, and no box asks to be answered:
// the Form 16 and Form 16AA worksheets and the Form 16AA particulars.
TEST_F(Form16Q, EachSaveTellsWhoseDetailsItStored) {
    frmMain::instance()->show();
    QStatusBar* line = frmMain::instance()->statusBar();
    for (const char* form : {"16", "16AA"}) {
        SCOPED_TRACE(form);
        f16::Worksheet& w = open(form);
        w.cmbDeductee->setCurrentIndex(0);
        w.flx->setFocus();
        QWindow* keys = w.flx->window()->windowHandle();
        ASSERT_NE(keys, nullptr);
        for (Qt::Key k : {Qt::Key_5, Qt::Key_0, Qt::Key_0, Qt::Key_Return}) QTest::keyClick(keys, k);
        const qsizetype asked = DialogScript::messages().size();
        line->clearMessage();
        QTest::mouseClick(w.cmdSave, Qt::LeftButton);
        EXPECT_EQ(line->currentMessage(),
                  QStringLiteral("Form No. %1 Details of Ravi Kumar saved.").arg(QLatin1String(form)));
        EXPECT_EQ(DialogScript::messages().size(), asked);
    }
    f16::Worksheet& w = open("16AA");
    w.cmbDeductee->setCurrentIndex(0);
    QString told;
    DialogScript::answerModal([&](QDialog& d) {
        auto& a = static_cast<frm16AA_q&>(d);
        line->clearMessage();
        QTest::mouseClick(a.Cmdsave, Qt::LeftButton);
        told = line->currentMessage();
        tds::test::mousePress(a.cmdClose);
    });
    QTest::mouseClick(w.CmdNext, Qt::LeftButton);
    EXPECT_EQ(told, QStringLiteral("Form No. 16AA Details of Ravi Kumar saved."));
}

TEST_F(Form16Q, EnterInTheCellEditorFollowsTheMoveTable) {
    worksheet_moves::checkEnterMoves(open("16"));
}

TEST_F(Form16Q, FormsDecideCaptionsButtonsRow23AndRebates) {
    f16::Worksheet& w = open("16");
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Form No 16     ACME TRADERS           P.Y. - 2023-2024"));
    EXPECT_EQ(w.lblTitle->text(), QStringLiteral("Form No. 16 Details"));
    EXPECT_FALSE(w.CmdNext->isVisible());
    EXPECT_TRUE(w.cmdPrint->isVisible());
    EXPECT_EQ(w.flx->TextMatrix(23, 0), QStringLiteral(" u/s 80 GG"));
    w.OpenRebateList();
    EXPECT_EQ(w.flxReb->TextMatrix(3, 0), QStringLiteral("u/s 88D"));

    f16::Worksheet& aa = open("16AA");   // another form: made anew
    EXPECT_EQ(aa.windowTitle(), QStringLiteral("Form No 16AA     ACME TRADERS           P.Y. - 2009-2010"));
    EXPECT_EQ(aa.lblTitle->text(), QStringLiteral("Form No. 16AA Details"));
    EXPECT_TRUE(aa.CmdNext->isVisible());
    EXPECT_FALSE(aa.cmdPrint->isVisible());
    EXPECT_EQ(aa.flx->TextMatrix(23, 0), QStringLiteral(" u/s 80 CCC"));
    aa.OpenRebateList();
    EXPECT_EQ(aa.flxReb->TextMatrix(2, 0), QStringLiteral("u/s 88C"));
    EXPECT_TRUE(aa.flxReb->TextMatrix(3, 0).isEmpty());

    // Another deductor: the window is loaded again for it.
    rows[0].deCode = 21;
    f16::Worksheet& other = open("16AA", 2, "BETA WORKS");
    EXPECT_TRUE(other.windowTitle().contains(QStringLiteral("BETA WORKS")));
    ASSERT_EQ(other.cmbDeductee->count(), 1);
    EXPECT_EQ(other.cmbDeductee->itemText(0), QStringLiteral("Beta Staff"));
}

TEST_F(Form16Q, SixteenAAThroughNextIsStoredAndReadBack) {
    f16::Worksheet& w = open("16AA");
    w.cmbDeductee->setCurrentIndex(0);
    EXPECT_EQ(w.flx->TextMatrix(23, 3), QStringLiteral("0.00"));
    type(w, 2, 2, QStringLiteral("90000"));
    type(w, 23, 1, QStringLiteral("1500"));
    type(w, 23, 2, QStringLiteral("1200"));
    w.flx->setTextMatrix(45, 3, QStringLiteral("100"));   // 18(b)
    w.SetTotals();
    DialogScript::answerModal([](QDialog& d) {
        auto& a = static_cast<frm16AA_q&>(d);
        // The defaults of a first opening.
        EXPECT_EQ(a.Text1[0]->text(), QStringLiteral("Ravi Kumar"));
        EXPECT_EQ(a.Text1[1]->text(), QStringLiteral("Flat 7,,"));
        EXPECT_EQ(a.Text1[2]->text(), QStringLiteral("Thane,"));
        EXPECT_EQ(a.Text1[6]->text(), QStringLiteral("2010-11"));
        EXPECT_EQ(a.cmb_sex->currentIndex(), -1);
        EXPECT_EQ(tds::ui::typingLimit(a.Text1[5]), 10);
        EXPECT_EQ(tds::ui::typingLimit(a.Text1[6]), 7);
        fillAA(d, "Save");
    });
    tds::test::mousePress(w.CmdNext);
    const QString key = QStringLiteral(" FROM FORM_16 WHERE dEcode = 11 AND fquarter = 3");
    EXPECT_EQ(value(QStringLiteral("SELECT f1a || '/' || f9B || '/' || f9b1 || '/' || f9b2 || '/' || f9b3") + key),
              QStringLiteral("90000/u/s 80 CCC/1500/1200/0"));
    EXPECT_EQ(value(QStringLiteral("SELECT Tel || '/' || Sex || '/' || DOB || '/' || Ast_yr || '/' || Ward || '/' || Retrn") + key),
              QStringLiteral("98200/0/15/08/1980/2010-11/Ward 2(1)/1"));
    EXPECT_EQ(value(QStringLiteral("SELECT group_concat(BANK_NAME || ':' || ACC_NO, ',') FROM (SELECT * FROM F16AA_Grd "
                                   "WHERE DECODE = 11 AND FQUARTER = 3 ORDER BY SRNO)")),
              QStringLiteral("State Bank:12345,Canara Bank:99887766"));

    // The worksheet saved again keeps the particulars; both windows read back.
    tds::test::mousePress(w.cmdSave);
    EXPECT_EQ(value(QStringLiteral("SELECT Tel || '/' || Retrn") + key), QStringLiteral("98200/1"));
    w.cmbDeductee->setCurrentIndex(0);
    EXPECT_EQ(w.flx->TextMatrix(23, 0), QStringLiteral("u/s 80 CCC"));
    EXPECT_EQ(w.flx->TextMatrix(23, 1), QStringLiteral("1500.00"));
    EXPECT_EQ(w.flx->TextMatrix(2, 2), QStringLiteral("90000.00"));
    const QString pdf = dir_->file(QStringLiteral("aa.pdf"));
    DialogScript::answerModal([pdf](QDialog& d) {
        auto& a = static_cast<frm16AA_q&>(d);
        EXPECT_EQ(a.Text1[4]->text(), QStringLiteral("98200"));
        EXPECT_EQ(a.cmb_sex->currentIndex(), 0);
        EXPECT_EQ(a.cmb_return->currentIndex(), 1);
        EXPECT_EQ(a.flx->TextMatrix(2, 0), QStringLiteral("Canara Bank"));
        a.ReportTarget = {tds::report::Destination::PdfFile, pdf};
        DialogScript::answerMessage(MsgResult::No);   // not the text-mode look
        tds::test::mousePress(a.CmdDone);
        EXPECT_TRUE(a.CmdDone->isEnabled());
        tds::test::mousePress(a.cmdClose);
    });
    tds::test::mousePress(w.CmdNext);
    const auto& req = frmMain::instance()->crpt().request();
    EXPECT_TRUE(req.reportFile.endsWith(QStringLiteral("f16AA_Q.rpt")));
    EXPECT_EQ(req.formulas.value(QStringLiteral("Amount")).toText(), QStringLiteral("700.00"));   // 800 less 18(b)
    ASSERT_TRUE(QFile::exists(pdf));
    const QString text = pdfText(pdf);
    if (!text.isEmpty())
        for (const char* want : {"FORM NO. 16AA", "ACME TRADERS", "MUMA01234B", "Ravi Kumar", "ABCPK1234M", "98200",
                                 "15/08/1980", "Revised", "Ward 2(1)", "u/s 80 CCC", "90000.00", "State Bank", "99887766",
                                 "700.00", "Seven Hundred"})
            EXPECT_TRUE(text.contains(QString::fromLatin1(want), Qt::CaseInsensitive)) << want << "\n" << text.toStdString();

    // The text-mode layout.
    const QString dos = dir_->file(QStringLiteral("aa_dos.pdf"));
    DialogScript::answerModal([dos](QDialog& d) {
        auto& a = static_cast<frm16AA_q&>(d);
        a.ReportTarget = {tds::report::Destination::PdfFile, dos};
        DialogScript::answerMessage(MsgResult::Yes);
        tds::test::mousePress(a.CmdDone);
        tds::test::mousePress(a.cmdClose);
    });
    tds::test::mousePress(w.CmdNext);
    EXPECT_TRUE(frmMain::instance()->crpt().request().reportFile.contains(QStringLiteral("dos")));
    const QString dosText = pdfText(dos);
    if (!dosText.isEmpty()) EXPECT_TRUE(dosText.contains(QStringLiteral("Canara Bank"))) << dosText.toStdString();
}

TEST_F(Form16Q, FailedSixteenAASavesLeaveTablesAndWindowAsTheyWere) {
    // No worksheet row: the particulars are not stored, and the user is told.
    DialogScript::answerModal([](QDialog& d) {
        auto& a = static_cast<frm16AA_q&>(d);
        a.Text1[4]->setText(QStringLiteral("111"));
        DialogScript::answerMessage(MsgResult::OK);
        tds::test::mousePress(a.Cmdsave);
        EXPECT_TRUE(DialogScript::messages().back().contains(QStringLiteral("not saved")));
        // Date check on leaving the birth date.
        QApplication::setActiveWindow(&a);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&a));
        a.Text1[5]->clear();
        a.Text1[5]->setFocus();
        DialogScript::answerMessage(MsgResult::OK);
        a.Text1[7]->setFocus();
        EXPECT_EQ(DialogScript::messages().back(), QStringLiteral("Invalid Date"));
        a.Text1[5]->setText(QStringLiteral("01/01/1990"));
        tds::test::mousePress(a.cmdClose);
    });
    frm16AA_q::ShowCertgenAA(QStringLiteral("2010"), 1, 11, QStringLiteral("ACME TRADERS"), 3, [] { return D("1"); },
                             nullptr);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM FORM_16")), QStringLiteral("0"));
    db().execute(QStringLiteral("INSERT INTO FORM_16 (SRNO, prev_year, drcode, dEcode, fquarter, Tel) VALUES "
                                "(4, '2010', 1, 11, 3, '555')"));
    db().execute(QStringLiteral("INSERT INTO F16AA_Grd (SRNO, PREV_YEAR, DRCODE, DECODE, BANK_NAME, FQUARTER) VALUES "
                                "(1, '2010', 1, 11, 'Old Bank', 3)"));
    // A failing bank insert: nothing of the particulars or banks changes, nothing printed.
    db().execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON F16AA_Grd BEGIN "
                                "SELECT RAISE(ABORT, 'banks refused'); END"));
    const QString pdf = dir_->file(QStringLiteral("no.pdf"));
    DialogScript::answerModal([pdf](QDialog& d) {
        auto& a = static_cast<frm16AA_q&>(d);
        EXPECT_EQ(a.Text1[4]->text(), QStringLiteral("555"));
        EXPECT_EQ(a.flx->TextMatrix(1, 0), QStringLiteral("Old Bank"));
        a.Text1[4]->setText(QStringLiteral("777"));
        a.flx->setTextMatrix(2, 0, QStringLiteral("New Bank"));
        a.ReportTarget = {tds::report::Destination::PdfFile, pdf};
        DialogScript::answerMessage(MsgResult::OK);
        tds::test::mousePress(a.CmdDone);
        EXPECT_TRUE(DialogScript::messages().back().contains(QStringLiteral("banks refused")));
        EXPECT_TRUE(a.CmdDone->isEnabled());
        EXPECT_EQ(a.Text1[4]->text(), QStringLiteral("777"));   // as typed
        tds::test::mousePress(a.cmdClose);
    });
    frm16AA_q::ShowCertgenAA(QStringLiteral("2010"), 1, 11, QStringLiteral("ACME TRADERS"), 3, [] { return D("1"); },
                             nullptr);
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_EQ(value(QStringLiteral("SELECT Tel FROM FORM_16 WHERE dEcode = 11")), QStringLiteral("555"));
    EXPECT_EQ(value(QStringLiteral("SELECT group_concat(BANK_NAME) FROM F16AA_Grd")), QStringLiteral("Old Bank"));
}

TEST_F(Form16Q, ReachedFromTheEditorsForm27APage) {
    QAbstractButton* b = nullptr;
    auto* editor = editorWithForm16AA("2010", 3, b);   // a year the rules have Form 16AA
    ASSERT_NE(b, nullptr);
    editor->flx->setTextMatrix(1, 0, QStringLiteral("1"));
    editor->flx->setTextMatrix(1, 56, QStringLiteral("11"));
    editor->flx->setTextMatrix(1, 8, QStringLiteral("650"));
    editor->FrameEnable(3);
    b->click();
    f16::Worksheet* ws = frm16Q::instance();
    ASSERT_NE(ws, nullptr);
    EXPECT_TRUE(ws->CmdNext->isVisibleTo(ws));
    ASSERT_EQ(ws->cmbDeductee->count(), 1);
    ws->cmbDeductee->setCurrentIndex(0);
    EXPECT_EQ(ws->txtTDS->text(), QStringLiteral("650.00"));
    delete editor;
    tds::salary::Frm24_Q_NewLatest::clearExtensions();
}

// After 2010 the editor's Form 16AA button says the rules no longer have the
// form and opens no worksheet; the particulars window says so as well.
TEST_F(Form16Q, Form16AAIsNotOfferedForALaterYear) {
    QAbstractButton* b = nullptr;
    auto* editor = editorWithForm16AA("2011", 4, b);
    ASSERT_NE(b, nullptr);
    editor->FrameEnable(3);
    DialogScript::answerMessage(MsgResult::OK);
    b->click();
    EXPECT_EQ(frm16Q::instance(), nullptr);
    ASSERT_FALSE(DialogScript::messages().isEmpty());
    EXPECT_TRUE(DialogScript::messages().back().startsWith(
        QStringLiteral("Form No. 16AA is not printed for the year 2010-11: the form was omitted from the Income-tax Rules")))
        << DialogScript::messages().back().toStdString();
    delete editor;
    tds::salary::Frm24_Q_NewLatest::clearExtensions();
    DialogScript::answerMessage(MsgResult::OK);
    frm16AA_q::ShowCertgenAA(QStringLiteral("2026"), 1, 11, QStringLiteral("ACME TRADERS"), 4, [] { return D("1"); },
                             nullptr);
    EXPECT_TRUE(DialogScript::messages().back().startsWith(QStringLiteral("Form No. 16AA is not printed for the year 2025-26")));
}
