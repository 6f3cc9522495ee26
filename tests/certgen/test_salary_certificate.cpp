// From the salary page to the certificate: an employee's salary details
// typed into the 24Q editor's salary page and saved with its Save button,
// then the annual Form 16 printed through the Form 16 certificate command
// and read back from the PDF. Part B's chapter VI-A aggregate and total
// taxable income are those its lines above give.
#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "certgen/CertgenCommands.h"
#include "certgen/frm_16_Generator.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/grid.h"
#include "returns/salary/Frm24_Q_NewLatest.h"
#include "returns/salary/SalaryDetailsColumns.h"
#include "returns/salary/SalaryDetailsPlugin.h"
#include "shell/DIZO_Main.h"
#include "shell/Dispatcher.h"
#include "support/program_session.h"
#include "support/testsupport.h"

namespace SD = tds::salary::SD;
using tds::certgen::frm_16_Generator;
using tds::salary::Frm24_Q_NewLatest;
using tds::ui::DialogScript;

namespace {

class SalaryToCertificate : public ::testing::Test {
protected:
    void SetUp() override {
        session_ = std::make_unique<tds::test::ProgramSession>(QStringLiteral("2026"));
        ASSERT_TRUE(session_->dir().copyLayout(QStringLiteral("f16_Q_Annual_2019_Onward.html")));
        Frm24_Q_NewLatest::clearExtensions();
        tds::salary::InstallSalaryDetails();
        tds::certgen::RegisterCertgenCommands();
        savedList_ = frm_16_Generator::deductorList();
        frm_16_Generator::deductorList() = [](int, int, bool) { return QStringLiteral("1"); };
    }
    void TearDown() override {
        frm_16_Generator::deductorList() = savedList_;
        tds::shell::Dispatcher::unregisterComponent(tds::shell::Dispatcher::kCertificateGenerator);
        Frm24_Q_NewLatest::clearExtensions();
        session_.reset();
    }
    tds::db::Connection& db() { return DIZO_Main::Connection(); }

    // Types into a cell of the salary grid through the window's cell editor
    // and leaves it with Enter, as a user does.
    static void type(Frm24_Q_NewLatest& w, int row, int col, const QString& text) {
        tds::ui::FlexGrid& g = *w.flxSal;
        g.setFocus();
        g.select(row, col);
        QTest::keyClick(&g, text.at(0).toLatin1());
        ASSERT_TRUE(w.txtGrd3->isOpen()) << "column " << col;
        if (text.size() > 1) QTest::keyClicks(w.txtGrd3->lineEdit(), text.mid(1));
        QTest::keyClick(w.txtGrd3->lineEdit(), Qt::Key_Return);
    }
    static void press(QWidget* button) {
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
    }

    std::unique_ptr<tds::test::ProgramSession> session_;
    frm_16_Generator::DeductorList savedList_;
};

// The text of the PDF between two of its lines' beginnings.
QString between(const QString& text, const QString& from, const QString& to) {
    const qsizetype a = text.indexOf(from);
    const qsizetype b = a < 0 ? -1 : text.indexOf(to, a + from.size());
    return a < 0 || b < 0 ? QString() : text.mid(a + from.size(), b - a - from.size());
}

} // namespace

TEST_F(SalaryToCertificate, PartBGivesTheChapterVIAAggregateAndTheTaxableIncomeOfTheSavedSalary) {
    db().execute(QStringLiteral("INSERT INTO DEDUCTOR_MASTER (DRCODE, DNAME, TAN, PAN, ADD1, ADD5, PIN, GCODE) VALUES "
                                "(1, 'ACME TRADERS', 'MUMA01234B', 'AAACA1234F', '12 Ring Road', 'Mumbai', '400001', 0)"));
    db().execute(QStringLiteral("INSERT INTO DEDUCTEE_MASTER (DECODE, DNAME, PAN, DrCode, GCODE, Ded_Category) "
                                "VALUES (11, 'Ravi Kumar', 'ABCPK1234M', 1, 0, 'M')"));

    // The fourth quarter of the year ending 31 March 2026, on its salary page.
    auto* w = new Frm24_Q_NewLatest;
    w->DeductorCode = 1;
    w->PrevYear = QStringLiteral("2026");
    w->QuarterNo = 4;
    w->hooks.SetSal_GrdCols();
    w->hooks.LoadSalaryPage();
    w->EnableTab(6);
    w->resize(1400, 800);
    w->show();
    QApplication::setActiveWindow(w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    tds::ui::FlexGrid& g = *w->flxSal;
    ASSERT_EQ(g.TextMatrix(1, SD::Name), QStringLiteral("Ravi Kumar"));

    // Old regime: gross 7,20,000, standard deduction 50,000, tax on
    // employment 2,500, 80C 1,00,000 and 80D 15,000; the salary last, so
    // that the tax follows the whole row.
    g.setTextMatrix(1, SD::Regime, QStringLiteral("Yes"));
    type(*w, 1, SD::Ded16_ia, QStringLiteral("50000"));
    type(*w, 1, SD::Ded16_3, QStringLiteral("2500"));
    type(*w, 1, SD::C80Gross, QStringLiteral("100000"));
    type(*w, 1, SD::C80, QStringLiteral("100000"));
    type(*w, 1, SD::D80Gross, QStringLiteral("15000"));
    type(*w, 1, SD::D80, QStringLiteral("15000"));
    type(*w, 1, SD::Sal17_1, QStringLiteral("720000"));
    // 7,20,000 - 52,500 - 1,15,000 = 5,52,500: 12,500 + 20% of 52,500.
    EXPECT_EQ(g.TextMatrix(1, SD::TaxableIncome), QStringLiteral("552500.00"));
    EXPECT_EQ(g.TextMatrix(1, SD::IncomeTax), QStringLiteral("23000.00"));
    press(w->cmdSaveSalary);
    ASSERT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM FORM_16_Annual WHERE dEcode = 11")).toInt(), 1);
    delete w;

    // Print -> Form 16 Certificate: the deductor, Select All, Form 16.
    const QString pdf = session_->dir().file(QStringLiteral("form16.pdf"));
    bool printed = false;
    DialogScript::answerModal([&](QDialog& d) {
        auto* gen = dynamic_cast<frm_16_Generator*>(&d);
        ASSERT_NE(gen, nullptr);
        gen->ReportTarget.destination = tds::report::Destination::PdfFile;
        gen->ReportTarget.pdfPath = pdf;
        QTest::keyClick(gen->txtDeductor, Qt::Key_A);
        ASSERT_EQ(gen->flxGrd->Rows(), 2);
        press(gen->chkSelAll);
        // No statement of the year is in the program yet: print as it stands.
        DialogScript::answerMessage(tds::ui::MsgResult::Yes);
        press(gen->cmdCertgen);
        printed = true;
        d.reject();
    });
    tds::shell::Dispatcher::execute(4019);
    ASSERT_TRUE(printed);

    const QString text = tds::test::pdfText(pdf).simplified();
    ASSERT_FALSE(text.isEmpty()) << "the printed PDF could not be read back as text";
    // Item 9: 7,20,000 - 52,500 = 6,67,500; item 11: 1,00,000 + 15,000;
    // item 12: 6,67,500 - 1,15,000.
    EXPECT_TRUE(between(text, QStringLiteral("9. Gross total income (6+8)"), QStringLiteral("10. Deductions"))
                    .contains(QStringLiteral("667500.00")))
        << text.toStdString();
    EXPECT_TRUE(between(text, QStringLiteral("11. Aggregate of deductible amount"),
                        QStringLiteral("12. Total taxable income"))
                    .contains(QStringLiteral("115000.00")))
        << text.toStdString();
    EXPECT_EQ(between(text, QStringLiteral("12. Total taxable income (9-11)"), QStringLiteral("13. Tax on total income"))
                  .trimmed(),
              QStringLiteral("552500.00"))
        << text.toStdString();
    EXPECT_EQ(between(text, QStringLiteral("13. Tax on total income"), QStringLiteral("14. Rebate")).trimmed(),
              QStringLiteral("23000.00"));
}
