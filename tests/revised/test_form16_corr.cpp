// The Form 16 worksheet of a 24Q correction: employees read by caption from
// the correction window's deduction grid, the worksheet loaded from the
// correction rows else the filed ones, saves that touch the correction
// tables only (all or nothing), the print of the corrected figures in both
// looks, and the window's Form 16 command opening it.
#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "platform/report/previewwindow.h"
#include "platform/ui/grid.h"
#include "returns/nonsalary/EditorServices.h"
#include "certificates/frm16AA_q.h"
#include "revised/Frm16QCorr.h"
#include "revised/Frm24CorrPages.h"
#include "revised/Frm24CorrWindow.h"
#include "returns/salary/SalaryDetailsColumns.h"
#include "returns/salary/SalaryDetailsData.h"
#include "revised_support.h"

using namespace tds::revised;
using revised_test::Dialogs;
using tds::ui::FlexGrid;
namespace f16 = tds::certificates::form16;

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace {

// The correction window's 68 deduction columns by caption, as the
// window's grid carries them (a blank caption where the grid has none).
QStringList correctionCaptions() {
    QStringList c(68);
    const std::pair<int, const char*> named[] = {
        {0, "Updation Mode for deductee (Add /Delete /Update /Pan Update)"}, {1, "Challan Sr.No."},
        {2, "Section  Code"}, {3, "Employee Name"}, {9, "TDS"}, {10, "Surcharge"}, {17, "330"}, {18, "331"},
        {19, "331(1)"}, {20, "332"}, {26, "333(1)"}, {27, "333(2)"}, {28, "333"}, {29, "334"}, {31, "335"},
        {32, "336"}, {37, "337"}, {40, "338"}, {41, "339"}, {42, "340"}, {43, "341"}, {49, "342"}, {50, "343"},
        {51, "343(1)"}, {52, "344"}, {53, "345"}, {54, "346"}, {56, "347"}, {57, "Hidden Decode"}};
    for (const auto& [col, text] : named) c[col] = QString::fromUtf8(text);
    return c;
}

class Form16Corr : public revised_test::RunTest {
public:
    Form16Corr() : RunTest("2024") {}
    void SetUp() override {
        RunTest::SetUp();
        db().execute(QStringLiteral("INSERT INTO DEDUCTOR_MASTER (DRCODE, DNAME, TAN, PAN) VALUES "
                                    "(70000, 'ACME TRADERS', 'MUMA01234B', 'AAACA1234F')"));
        db().execute(QStringLiteral("INSERT INTO DEDUCTEE_MASTER (DECODE, DNAME, PAN, DrCode) VALUES "
                                    "(501, 'ASHA RAO', 'ABCPR1234K', 70000), (502, 'VIJAY SHAH', 'ABCPS5678L', 70000), "
                                    "(503, 'LATE ROW', 'ABCPL5678L', 70000)"));
        grid.setCols(68);
        grid.setRows(6);
        const QStringList caps = correctionCaptions();
        for (int c = 0; c < 68; ++c) grid.setTextMatrix(0, c, caps[c]);
        // Asha: salary 331 40000, 332 5000, 334 2000, perquisites 333 3000; Vijay has 80GG (341).
        row(1, {{1, "1"}, {57, "501"}, {9, "1000"}, {10, "0"}, {18, "40000"}, {20, "5000"}, {29, "2000"}, {28, "3000"},
                {53, "12000"}});
        row(2, {{1, "1"}, {57, "502"}, {9, "500"}, {43, "150"}});
        row(4, {{1, "2"}, {57, "503"}});   // below a row without a challan serial
    }
    void TearDown() override {
        delete ws;
        RunTest::TearDown();
    }
    void row(int r, std::initializer_list<std::pair<int, const char*>> cells) {
        for (const auto& [c, t] : cells) grid.setTextMatrix(r, c, QString::fromUtf8(t));
    }
    QString dump(const QString& table) {
        QStringList out;
        tds::db::Recordset rs = db().query(QStringLiteral("SELECT * FROM [%1] ORDER BY SRNO").arg(table));
        for (; !rs.eof(); rs.moveNext()) {
            QStringList v;
            for (const QString& f : rs.fieldNames()) v << rs.text(f);
            out << v.join(u'|');
        }
        return out.join(u'\n');
    }
    f16::Worksheet& open(const QString& form = QStringLiteral("16"), const QString& year = QStringLiteral("2024")) {
        delete ws;
        ws = new f16::Worksheet(frm16QCorr::params(form), {year, 70000, QStringLiteral("ACME TRADERS"), 2},
                                [this, form] { return frm16QCorr::gridEmployees(grid, form); });
        ws->show();
        QApplication::setActiveWindow(ws);
        return *ws;
    }
    void choose(const QString& name) {
        ws->cmbDeductee->setCurrentIndex(ws->cmbDeductee->findText(name));
        ws->cmbDeductee_Click();
    }
    void fileForm16(const QString& year = QStringLiteral("2024")) {
        db().execute(QStringLiteral(
                         "INSERT INTO FORM_16 (SRNO, prev_year, drcode, dEcode, fquarter, TDSCIRC, PERFROM, PERTO, f1a, f1b, "
                         "f12, Sex, Retrn) VALUES (7, ?, 70000, 501, 2, 'Ward 1', '01/04/2023', '31/03/2024', 50000, 999, "
                         "1500, 0, 0)"),
                     {year});
        db().execute(QStringLiteral("INSERT INTO FORM_16_REB (SRNO, RNO, DESCR, AMT) VALUES (7, 1, 'u/s 88C', 250)"));
        db().execute(QStringLiteral("INSERT INTO F16_GRD1 (SRNO, DrCode, prev_year, decode, fquarter, m_Amount, SChg, "
                                    "EdCess, TotTaxDepo, BBC, m_Date, ChalNo) VALUES (3, 70000, ?, 501, 2, 1000, 0, 40, "
                                    "1040, '0510032', '2023-07-07', '00123')"),
                     {year});
    }

    Dialogs dialogs;
    FlexGrid grid;
    f16::Worksheet* ws = nullptr;
};

TEST_F(Form16Corr, TheStatementsRowsAreReadByCaption) {
    const auto all = frm16QCorr::gridEmployees(grid, QStringLiteral("16"));
    ASSERT_EQ(all.size(), 2u);   // row 4 lies below the row without a challan serial
    EXPECT_EQ(all[0].deCode, 501);
    EXPECT_EQ(all[0].tds, tds::Decimal::parse("1000"));
    EXPECT_EQ(all[0].byCaption.at(QStringLiteral("333")), QStringLiteral("3000"));
    EXPECT_EQ(all[1].deCode, 502);
    // Form 16AA leaves out the employees with an 80GG deduction.
    const auto aa = frm16QCorr::gridEmployees(grid, QStringLiteral("16AA"));
    ASSERT_EQ(aa.size(), 1u);
    EXPECT_EQ(aa[0].deCode, 501);

    // Without stored rows the worksheet takes the statement's figures.
    f16::Worksheet& w = open();
    EXPECT_EQ(w.cmbDeductee->count(), 2);
    choose(QStringLiteral("ASHA RAO"));
    EXPECT_EQ(w.cell(2, 2), QStringLiteral("47000.00"));   // 331 + 332 + 334
    EXPECT_EQ(w.cell(3, 2), QStringLiteral("3000"));       // 333 as it stands
    EXPECT_EQ(w.cell(28, 4), QStringLiteral("12000"));     // 345: tax on total income
    EXPECT_EQ(w.Text1[1]->text(), QStringLiteral("01/04/2023"));   // the period of the window's year end
}

TEST_F(Form16Corr, TheFiledCertificateIsCorrectedInTheCorrectionTablesOnly) {
    fileForm16();
    const QString filed = dump(QStringLiteral("FORM_16")) + dump(QStringLiteral("FORM_16_REB")) + dump(QStringLiteral("F16_GRD1"));
    f16::Worksheet& w = open();
    choose(QStringLiteral("ASHA RAO"));
    // The filed worksheet over the statement's figures; the row's 333 again.
    EXPECT_EQ(w.cell(2, 2), QStringLiteral("50000.00"));
    EXPECT_EQ(w.cell(3, 2), QStringLiteral("3000"));
    EXPECT_EQ(w.Text1[0]->text(), QStringLiteral("Ward 1"));
    EXPECT_EQ(w.flxReb->TextMatrix(1, 0), QStringLiteral("u/s 88C"));
    EXPECT_EQ(w.Flx1->TextMatrix(1, 0), QStringLiteral("1000.00"));

    w.flx->setTextMatrix(2, 2, QStringLiteral("61000.00"));
    tds::test::mousePress(w.cmdSave);
    EXPECT_EQ(value(QStringLiteral("SELECT f1a || '/' || TDSCIRC || '/' || dEcode || '/' || fquarter FROM FORM_16_CORR")),
              QStringLiteral("61000/Ward 1/501/2"));
    EXPECT_EQ(value(QStringLiteral("SELECT GROUP_CONCAT(DESCR) FROM FORM_16_REB_CORR")), QStringLiteral("u/s 88C"));
    EXPECT_EQ(value(QStringLiteral("SELECT GROUP_CONCAT(TotTaxDepo) FROM F16_GRD1_CORR")), QStringLiteral("1040"));
    EXPECT_EQ(dump(QStringLiteral("FORM_16")) + dump(QStringLiteral("FORM_16_REB")) + dump(QStringLiteral("F16_GRD1")), filed);

    // Chosen again, the correction wins over the filed row.
    choose(QStringLiteral("ASHA RAO"));
    EXPECT_EQ(w.cell(2, 2), QStringLiteral("61000.00"));

    // A save refused half way changes no table and keeps the window's figures.
    const QString corrected = dump(QStringLiteral("FORM_16_CORR")) + dump(QStringLiteral("F16_GRD1_CORR"));
    db().execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON F16_GRD1_CORR BEGIN "
                                "SELECT RAISE(ABORT, 'deposits refused'); END"));
    w.flx->setTextMatrix(2, 2, QStringLiteral("70000.00"));
    dialogs.ok();
    tds::test::mousePress(w.cmdSave);
    EXPECT_TRUE(dialogs.messages().back().contains(QStringLiteral("deposits refused")));
    EXPECT_EQ(dump(QStringLiteral("FORM_16_CORR")) + dump(QStringLiteral("F16_GRD1_CORR")), corrected);
    EXPECT_EQ(w.cell(2, 2), QStringLiteral("70000.00"));
    EXPECT_EQ(dump(QStringLiteral("FORM_16")) + dump(QStringLiteral("FORM_16_REB")) + dump(QStringLiteral("F16_GRD1")), filed);
}

TEST_F(Form16Corr, PrintsTheCorrectedFiguresInBothLooks) {
    fileForm16();
    for (const char* f : {"f16_Q.html", "dos/f16_Q.html"}) ASSERT_TRUE(dir_->copyLayout(QLatin1String(f))) << f;
    f16::Worksheet& w = open();
    choose(QStringLiteral("ASHA RAO"));
    w.flx->setTextMatrix(2, 2, QStringLiteral("61000.00"));
    const QString pdf = dir_->file(QStringLiteral("f16.pdf"));
    w.ReportTarget = {tds::report::Destination::PdfFile, pdf};
    for (bool dos : {false, true}) {
        SCOPED_TRACE(dos ? "text-mode look" : "normal look");
        QFile::remove(pdf);
        dos ? dialogs.yes() : dialogs.no();   // the plain-text layout question
        tds::test::mousePress(w.cmdPrint);
        ASSERT_TRUE(QFile::exists(pdf)) << dialogs.messages().join(u'\n').toStdString();
        EXPECT_EQ(dialogs.lastTitle(), QStringLiteral("Report"));
        const QString text = tds::test::pdfText(pdf);
        if (text.isEmpty()) continue;
        for (const char* want : {"FORM NO. 16", "ACME TRADERS", "ASHA RAO", "61000.00", "Ward 1", "u/s 88C", "1040.00"})
            EXPECT_TRUE(text.contains(QString::fromUtf8(want))) << want << "\n" << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("50000.00"))) << text.toStdString();
    }
    EXPECT_EQ(value(QStringLiteral("SELECT f1a FROM FORM_16")), QStringLiteral("50000"));
}

// Form 16AA of the year end 2010, the last the rules have it.
TEST_F(Form16Corr, Form16AAParticularsAndBankRowsGoToTheCorrection) {
    fileForm16(QStringLiteral("2010"));
    db().execute(QStringLiteral("INSERT INTO F16AA_GRD (SRNO, PREV_YEAR, DRCODE, DECODE, FQUARTER, BANK_NAME, MICR, ACC_NO) "
                                "VALUES (4, '2010', 70000, 501, 2, 'Filed Bank', '400002001', '111')"));
    const QString filed = dump(QStringLiteral("FORM_16")) + dump(QStringLiteral("F16AA_GRD"));
    for (const char* f : {"f16AA_Q.html", "dos/f16AA_Q.html"}) ASSERT_TRUE(dir_->copyLayout(QLatin1String(f))) << f;
    f16::Worksheet& w = open(QStringLiteral("16AA"), QStringLiteral("2010"));
    ASSERT_EQ(w.cmbDeductee->count(), 1);   // the 80GG row is not a Form 16AA employee
    choose(QStringLiteral("ASHA RAO"));
    const QString pdf = dir_->file(QStringLiteral("f16aa.pdf"));
    QString shownBank;
    dialogs.modal([&](QDialog& d) {
        auto* aa = qobject_cast<tds::certificates::frm16AA_q*>(&d);
        ASSERT_NE(aa, nullptr);
        shownBank = aa->flx->TextMatrix(1, 0);   // the filed bank row, as the correction has none
        aa->Text1[4]->setText(QStringLiteral("9820012345"));
        aa->flx->setTextMatrix(1, 0, QStringLiteral("Corrected Bank"));
        aa->ReportTarget = {tds::report::Destination::PdfFile, pdf};
        dialogs.no();   // the plain-text layout question
        tds::test::mousePress(aa->CmdDone);
        d.reject();
    });
    tds::test::mousePress(w.CmdNext);
    EXPECT_EQ(shownBank, QStringLiteral("Filed Bank"));
    EXPECT_EQ(value(QStringLiteral("SELECT Tel FROM FORM_16_CORR")), QStringLiteral("9820012345"));
    EXPECT_EQ(value(QStringLiteral("SELECT GROUP_CONCAT(BANK_NAME) FROM F16AA_GRD_CORR")), QStringLiteral("Corrected Bank"));
    EXPECT_EQ(dump(QStringLiteral("FORM_16")) + dump(QStringLiteral("F16AA_GRD")), filed);
    ASSERT_TRUE(QFile::exists(pdf)) << dialogs.messages().join(u'\n').toStdString();
    if (const QString text = tds::test::pdfText(pdf); !text.isEmpty()) {
        for (const char* want : {"FORM NO. 16AA", "ASHA RAO", "9820012345", "Corrected Bank"})
            EXPECT_TRUE(text.contains(QString::fromUtf8(want))) << want << "\n" << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("Filed Bank")));
    }
    // Every heading's words stand whole on the page: none broken inside (a
    // word cut across lines leaves its first letters as a word of their own).
    QStringList words;
    for (const QString& w : tds::test::pdfWords(pdf)) words << w.section(u' ', 3);
    ASSERT_FALSE(words.isEmpty());
    for (const char* heading : {"S. No.", "TDS Rs.", "Surcharge Rs.", "Education Cess Rs.",
                                "Total tax deposited Rs.", "Cheque / DD No.", "Bank and branch",
                                "Date on which tax deposited", "Challan No."})
        for (const QString& word : QString::fromLatin1(heading).split(u' ')) {
            EXPECT_TRUE(words.contains(word)) << word.toStdString() << " of \"" << heading << "\"";
            for (const QString& printed : words)
                EXPECT_FALSE(printed.size() >= 4 && printed.size() < word.size() && word.startsWith(printed))
                    << "\"" << printed.toStdString() << "\", cut from \"" << word.toStdString() << "\" of \"" << heading
                    << "\"";
        }
}

// Form 16AA in either look, previewed as the user sees it: the plain-text
// answer shows the same certificate in the fixed-width font.
TEST_F(Form16Corr, Form16AAPreviewsInBothLooks) {
    fileForm16(QStringLiteral("2010"));
    for (const char* f : {"f16AA_Q.html", "dos/f16AA_Q.html"}) ASSERT_TRUE(dir_->copyLayout(QLatin1String(f))) << f;
    f16::Worksheet& w = open(QStringLiteral("16AA"), QStringLiteral("2010"));
    choose(QStringLiteral("ASHA RAO"));
    const QString pdf = dir_->file(QStringLiteral("f16aa.pdf"));
    for (bool dos : {false, true}) {
        SCOPED_TRACE(dos ? "text-mode look" : "normal look");
        QFile::remove(pdf);
        int pages = -1;
        dialogs.modal([&](QDialog& d) {
            auto* aa = qobject_cast<tds::certificates::frm16AA_q*>(&d);
            ASSERT_NE(aa, nullptr);
            dos ? dialogs.yes() : dialogs.no();
            QTest::mouseClick(aa->CmdDone, Qt::LeftButton);
            QList<tds::report::PreviewWindow*> previews;
            for (QWidget* top : QApplication::topLevelWidgets())
                previews << top->findChildren<tds::report::PreviewWindow*>() << qobject_cast<tds::report::PreviewWindow*>(top);
            for (auto* p : previews)
                if (p && p->isVisible()) {
                    pages = p->pageCount();
                    p->exportPdf(pdf);
                    p->hide();
                }
            d.reject();
        });
        QTest::mouseClick(w.CmdNext, Qt::LeftButton);
        EXPECT_GT(pages, 0);
        ASSERT_TRUE(QFile::exists(pdf)) << dialogs.messages().join(u'\n').toStdString();
        const QString text = tds::test::pdfText(pdf);
        for (const char* want : {"FORM NO. 16AA", "ASHA RAO"})
            EXPECT_TRUE(text.contains(QString::fromUtf8(want))) << want << "\n" << text.toStdString();
    }
}

// An employee whose filed salary detail took the new regime, changed to the
// old one in the correction: the certificate printed by the worksheet's
// Print button states the correction's regime beside the correction's
// figures, both read from the one salary row (the answer the filed row
// gave is never printed with them). A blank answer is the year's default,
// which does not opt out.
TEST_F(Form16Corr, TheCertificateStatesTheRegimeOfTheRowItsFiguresComeFrom) {
    namespace SD = tds::salary::SD;
    ASSERT_TRUE(dir_->copyLayout(QStringLiteral("f16_Q_Annual_2019_Onward.html")));
    db().execute(QStringLiteral("INSERT INTO [24_Salary_Trans] (SRNO, DeCode, DrCode, Prev_Year, FQUARTER, AmtSal, "
                                "WhthrOptTx_1115BAC) VALUES (9, 503, 70000, '2024', 4, 1500000, 'N')"));
    // Old regime: 15,00,000 less the standard deduction of 50,000 is
    // 14,50,000: 1,12,500 + 30% of 4,50,000 = 2,47,500; cess 4%: 9,900.
    tds::salary::SalaryRow corrected = tds::salary::emptySalaryRow();
    const std::pair<int, const char*> cells[] = {
        {SD::Name, "LATE ROW"}, {SD::HiddenDecode, "503"}, {SD::Category, "Male"}, {SD::EmpFrom, "01/04/2023"},
        {SD::EmpTo, "31/03/2024"}, {SD::Sal17_1, "1500000"}, {SD::Ded16_ia, "50000"}, {SD::IncomeTax, "247500"},
        {SD::Cess, "9900"}};
    for (const auto& [col, text] : cells) corrected[col] = QString::fromUtf8(text);
    const struct Case {
        const char* answer;
        const char* printed;
    } cases[] = {{"Yes", "Yes"}, {"No", "No"}, {"", "No"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        corrected[SD::Regime] = QString::fromLatin1(c.answer);
        tds::salary::SetTotal_SalaryDetails(corrected, 2024);
        delete ws;
        const f16::Key key{QStringLiteral("2024"), 70000, QStringLiteral("ACME TRADERS"), 4};
        ws = new f16::Worksheet(frm16QCorr::params(QStringLiteral("16")), key, [this, key, corrected] {
            return frm16QCorr::statementEmployees(grid, {corrected}, key, QStringLiteral("16"));
        });
        ws->show();
        QApplication::setActiveWindow(ws);
        choose(QStringLiteral("LATE ROW"));
        const QString pdf = dir_->file(QStringLiteral("regime.pdf"));
        QFile::remove(pdf);
        ws->ReportTarget = {tds::report::Destination::PdfFile, pdf};
        dialogs.no();   // not the text-mode look
        QTest::mouseClick(ws->cmdPrint, Qt::LeftButton);
        ASSERT_TRUE(QFile::exists(pdf)) << dialogs.messages().join(u'\n').toStdString();
        const QString text = tds::test::pdfText(pdf).simplified();
        ASSERT_FALSE(text.isEmpty()) << "the printed PDF could not be read back as text";
        EXPECT_TRUE(text.contains(QStringLiteral("Whether opting out of taxation u/s 115BAC(1A)? ") +
                                  QString::fromLatin1(c.printed)))
            << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("13. Tax on total income 247500.00"))) << text.toStdString();
    }
}

// The commands open the worksheet of each form; Form 16AA only for a year
// end the rules have it.
TEST_F(Form16Corr, TheCorrectionWindowsCommandsOpenTheWorksheet) {
    auto& s = tds::nonsalary::editorServices();
    s = {};
    Frm24_Q_NewLatest::SetHooksFactory([](Frm24_Q_NewLatest& w) { return std::make_unique<Corr24Pages>(w); });
    frm16QCorr::Register();
    {
        Frm24_Q_NewLatest window;
        window.CurDrCode = 70000;
        window.CurPrevYear = QStringLiteral("2010");   // a year Form 16AA is printed for
        window.CurFQuarter = 2;
        window.Text1[0]->setText(QStringLiteral("ACME TRADERS"));
        window.Flx->setCols(68);
        window.Flx->setRows(5);
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 68; ++c) window.Flx->setTextMatrix(r, c, grid.TextMatrix(r, c));
        // On the Form 27A page, as the moves bring the user there.
        for (int tab = 0; tab < int(window.Frame.size()); ++tab)
            if (window.Frame[size_t(tab)]->isAncestorOf(window.cmdCertgen)) window.EnableTab(tab);
        for (const char* form : {"16", "16AA"}) {
            SCOPED_TRACE(form);
            QStringList listed;
            bool next = false;
            dialogs.modal([&](QDialog& d) {
                auto* w = qobject_cast<f16::Worksheet*>(&d);
                ASSERT_NE(w, nullptr);
                EXPECT_TRUE(w->isModal());
                for (int i = 0; i < w->cmbDeductee->count(); ++i) listed << w->cmbDeductee->itemText(i);
                next = !w->CmdNext->isHidden();
                EXPECT_EQ(w->key().quarter, 2);
                d.reject();
            });
            // The Form 27A page's buttons store the page, then open it.
            QPushButton* b = QString::fromLatin1(form) == u"16" ? window.cmdCertgen : window.cmdCertgenAA;
            ASSERT_TRUE(b->isEnabled());
            tds::test::mousePress(b);
            EXPECT_EQ(listed, QString::fromLatin1(form) == u"16" ? QStringList({"ASHA RAO", "VIJAY SHAH"})
                                                                  : QStringList({"ASHA RAO"}));
            EXPECT_EQ(next, QString::fromLatin1(form) == u"16AA");
        }
        // After 2010 Form 16AA says the rules no longer have the form and
        // opens nothing (a worksheet would be a modal not answered).
        window.CurPrevYear = QStringLiteral("2026");
        dialogs.ok();
        tds::test::mousePress(window.cmdCertgenAA);
        ASSERT_FALSE(dialogs.messages().isEmpty());
        EXPECT_TRUE(dialogs.messages().back().startsWith(
            QStringLiteral("Form No. 16AA is not printed for the year 2025-26: the form was omitted from the Income-tax Rules")))
            << dialogs.messages().back().toStdString();
    }
    Frm24_Q_NewLatest::SetHooksFactory({});
    s = {};
}

} // namespace
