// One employee, one certificate: the Form 16 of the 24Q editor's last
// quarter, the Form 16 of a 24Q correction that changes nothing and the
// annual Form 16 of the certificate generator, each printed through its own
// window's Print button and read back from the PDF, are the one official
// form of the year. Part A states the certificate number and its date, the
// amount paid, the tax deducted and deposited and the receipt number of
// each quarter, the book-adjustment and challan tables with their totals;
// Part B the same gross salary, exemptions, standard deduction, tax on
// employment, chapter VI-A aggregate, total taxable income, tax, rebate,
// surcharge, cess, relief and tax payable for every employee of a
// company's year, and the employee's regime. No figure touches the border
// of its cell on the rendered pages. A standard deduction or 80C
// deductible left blank states what the law counts, the same on all three.
#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <map>
#include <memory>

#include "certgen/CertgenCommands.h"
#include "certgen/frm_16_Generator.h"
#include "certificates/CertificateCommands.h"
#include "certificates/Form16Worksheet.h"
#include "certificates/frm16Q_LastQ.h"
#include "platform/core/values.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/grid.h"
#include "returns/nonsalary/EditorServices.h"
#include "returns/salary/Frm24_Q_NewLatest.h"
#include "returns/salary/Grid24Plugin.h"
#include "returns/salary/SalaryDetailsColumns.h"
#include "returns/salary/SalaryDetailsData.h"
#include "returns/salary/SalaryDetailsPlugin.h"
#include "revised/Frm16QCorr.h"
#include "revised/Frm24CorrPages.h"
#include "revised/Frm24CorrWindow.h"
#include "revised/RevisedState.h"
#include "shell/DIZO_Main.h"
#include "shell/Dispatcher.h"
#include "support/program_session.h"
#include "support/testsupport.h"
#include "support/window_keys.h"

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace SD = tds::salary::SD;
namespace f16 = tds::certificates::form16;
using tds::certgen::frm_16_Generator;
using tds::certificates::frm16Q_LastQ;
using tds::db::Value;
using tds::ui::DialogScript;

namespace {

// An employee of the year ending 31 March 2026, the salary row's entries
// and its tax as worked by hand (stored as the salary save stores them),
// the deductions of the year, and the certificate's Part B.
struct Employee {
    long long deCode;
    const char* name;
    const char* pan;
    const char* regime;   // "Yes": the old regime
    const char* salary, *hra, *standard, *taxOnEmployment, *ded80C, *ded80D;
    const char* tax, *rebate, *surcharge, *cess;
    std::vector<std::pair<int, const char*>> deductions;   // quarter, tax deducted
    // Part B, in the order of `kFigures`.
    std::vector<const char*> partB;
    // The 80C amount typed as the gross alone, its deductible left blank.
    bool grossOnly80C = false;
};

// The figures compared, with the caption the certificate prints them under.
struct Figure {
    const char* name;
    const char* caption;
};
const Figure kFigures[] = {
    {"gross salary", "(d) Total"},
    {"exemptions", "(h) Total amount of exemption claimed"},
    {"standard deduction", "(a) Standard deduction under section 16(ia)"},
    {"tax on employment", "(c) Tax on employment under section 16(iii)"},
    {"chapter VI-A", "11. Aggregate of deductible amount"},
    {"total taxable income", "12. Total taxable income (9-11)"},
    {"tax", "13. Tax on total income"},
    {"rebate", "14. Rebate under section 87A"},
    {"surcharge", "15. Surcharge"},
    {"cess", "16. Health and Education Cess"},
    {"relief", "18. Less: Relief under section 89"},
    {"tax payable", "19. Net tax payable (17-18)"},
};

// New regime 2025-26: nil to 4 lakh, then 5, 10, 15, 20, 25 % per 4 lakh,
// 30 % above 24 lakh; rebate u/s 87A up to 12 lakh with marginal relief;
// surcharge 10 % above 50 lakh with marginal relief; cess 4 %. Old regime:
// 5 % from 2.5 lakh, 20 % from 5 lakh, 30 % above 10 lakh.
const Employee kEmployees[] = {
    // 12,80,000 - 75,000 = 12,05,000: tax 60,750; the rebate leaves the
    // 5,000 above 12 lakh; cess 200.
    {11, "Asha Menon", "ABCPM1111A", "No", "1280000", "0", "75000", "0", "0", "0", "60750", "55750", "0", "200",
     {{3, "2600"}, {4, "2600"}},
     {"1280000.00", "0.00", "75000.00", "0.00", "0.00", "1205000.00", "60750.00", "55750.00", "0.00", "200.00", "0.00",
      "5200.00"}},
    // 15,00,000 - HRA 1,20,000 - 50,000 - 2,500 - 80C 1,50,000 - 80D
    // 25,000 = 11,52,500: 1,12,500 + 45,750; cess 6,330.
    {12, "Ravi Kumar", "ABCPK2222B", "Yes", "1500000", "120000", "50000", "2500", "150000", "25000", "158250", "0", "0",
     "6330",
     {{1, "41145"}, {2, "41145"}, {3, "41145"}, {4, "41145"}},
     {"1500000.00", "120000.00", "50000.00", "2500.00", "175000.00", "1152500.00", "158250.00", "0.00", "0.00",
      "6330.00", "0.00", "164580.00"}},
    // 51,25,000 - 75,000 = 50,50,000: tax 10,95,000; surcharge cut to the
    // 50,000 above 50 lakh over the tax at 50 lakh (10,80,000): 35,000;
    // cess 45,200.
    {13, "Meera Shah", "ABCPS3333C", "No", "5125000", "0", "75000", "0", "0", "0", "1095000", "0", "35000", "45200",
     {{1, "293800"}, {2, "293800"}, {3, "293800"}, {4, "293800"}},
     {"5125000.00", "0.00", "75000.00", "0.00", "0.00", "5050000.00", "1095000.00", "0.00", "35000.00", "45200.00",
      "0.00", "1175200.00"}},
    // 7,00,000 - 75,000 = 6,25,000: tax 11,250, all of it rebated; no
    // deduction row at all.
    {14, "Nil Tax", "ABCPN4444D", "No", "700000", "0", "75000", "0", "0", "0", "11250", "11250", "0", "0", {},
     {"700000.00", "0.00", "75000.00", "0.00", "0.00", "625000.00", "11250.00", "11250.00", "0.00", "0.00", "0.00",
      "0.00"}},
    // New regime with house rent, tax on employment, 80C and 80D entered,
    // none of which it allows: 13,00,000 - 75,000 = 12,25,000: tax 63,750
    // cut to the 25,000 above 12 lakh; cess 1,000.
    {15, "Kiran Rao", "ABCPR5555E", "No", "1300000", "100000", "75000", "2500", "50000", "25000", "63750", "38750", "0",
     "1000", {{4, "26000"}},
     {"1300000.00", "0.00", "75000.00", "0.00", "0.00", "1225000.00", "63750.00", "38750.00", "0.00", "1000.00", "0.00",
      "26000.00"}},
    // Old regime with the new regime's standard deduction entered: it allows
    // 50,000. 12,50,000 - 50,000 = 12,00,000: 1,12,500 + 60,000; cess 6,900.
    {16, "Arun Mehta", "ABCPM6666F", "Yes", "1250000", "0", "75000", "0", "0", "0", "172500", "0", "0", "6900",
     {{4, "179400"}},
     {"1250000.00", "0.00", "50000.00", "0.00", "0.00", "1200000.00", "172500.00", "0.00", "0.00", "6900.00", "0.00",
      "179400.00"}},
    // Employee A of each regime, who leaves the standard deduction and the
    // 80C deductible to the program: a gross salary of 12,75,000, house rent
    // exempt 1,20,000, tax on employment 2,400, 80C gross 1,50,000. New
    // regime: 12,75,000 - 75,000 = 12,00,000: 60,000, all rebated: nil.
    {17, "Amit Sharma", "ABCPS7777G", "No", "1275000", "120000", "", "2400", "150000", "0", "60000", "60000", "0", "0",
     {},
     {"1275000.00", "0.00", "75000.00", "0.00", "0.00", "1200000.00", "60000.00", "60000.00", "0.00", "0.00", "0.00",
      "0.00"},
     true},
    // Old regime: 12,75,000 - 1,20,000 - 50,000 - 2,400 - 1,50,000 =
    // 9,52,600: 12,500 + 90,520 = 1,03,020; cess 4,120: 1,07,140.
    {18, "Anita Sharma", "ABCPS8888H", "Yes", "1275000", "120000", "", "2400", "150000", "0", "103020", "0", "0", "4120",
     {{4, "107140"}},
     {"1275000.00", "120000.00", "50000.00", "2400.00", "150000.00", "952600.00", "103020.00", "0.00", "0.00",
      "4120.00", "0.00", "107140.00"},
     true},
};

QString yearTax(const Employee& e) {
    tds::Decimal t;
    for (const auto& [q, amount] : e.deductions) t += *tds::Decimal::parse(QString::fromLatin1(amount));
    return tds::values::formatAmount(t);
}

// The first amount printed after `caption` in a certificate's text.
QString amountAfter(const QString& text, const QString& caption) {
    const qsizetype at = text.indexOf(caption);
    if (at < 0) return QStringLiteral("(no \"%1\")").arg(caption);
    static const QRegularExpression amount(QStringLiteral("-?\\d+\\.\\d\\d"));
    const QRegularExpressionMatch m = amount.match(text, at + caption.size());
    return m.hasMatch() ? m.captured() : QStringLiteral("(no amount)");
}

// Each employee's part of a PDF holding several certificates, by name.
std::map<long long, QString> certificatesOf(const QString& text) {
    std::map<long long, QString> out;
    for (const Employee& e : kEmployees) {
        const QString name = QString::fromLatin1(e.name);
        // From the employee's Part A to the next employee's.
        qsizetype from = text.indexOf(QString::fromLatin1(e.pan));
        if (from < 0) continue;
        from = text.lastIndexOf(QStringLiteral("FORM NO. 16"), from);
        qsizetype to = text.size();
        for (const Employee& o : kEmployees) {
            qsizetype next = text.indexOf(QString::fromLatin1(o.pan));
            if (next > from) next = text.lastIndexOf(QStringLiteral("FORM NO. 16"), next);
            if (next > from && next < to) to = next;
        }
        out[e.deCode] = text.mid(from, to - from);
    }
    return out;
}

class Form16ThreeWays : public ::testing::Test {
protected:
    void SetUp() override {
        session_ = std::make_unique<tds::test::ProgramSession>(QStringLiteral("2026"));
        for (const char* layout : {"f16_Q_Annual_2019_Onward.html", "f16_Q.html"})
            ASSERT_TRUE(session_->dir().copyLayout(QString::fromLatin1(layout)));
        tds::salary::Frm24_Q_NewLatest::clearExtensions();
        tds::salary::InstallGrid24Pages();
        tds::salary::InstallSalaryDetails();
        tds::certificates::RegisterCertificateCommands();
        tds::certgen::RegisterCertgenCommands();
        savedList_ = frm_16_Generator::deductorList();
        frm_16_Generator::deductorList() = [](int, int, bool) { return QStringLiteral("1"); };
        fileTheYear();
    }
    void TearDown() override {
        frm_16_Generator::deductorList() = savedList_;
        tds::shell::Dispatcher::unregisterComponent(tds::shell::Dispatcher::kCertificateGenerator);
        tds::salary::Frm24_Q_NewLatest::clearExtensions();
        tds::revised::Frm24_Q_NewLatest::SetHooksFactory({});
        tds::nonsalary::editorServices() = {};
        if (f16::Worksheet* w = frm16Q_LastQ::instance()) delete w;
        session_.reset();
    }
    tds::db::Connection& db() { return DIZO_Main::Connection(); }
    static void press(QWidget* button) {
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isVisible());
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
    }

    // The deductor, its four employees, the year's four statements with a
    // challan each, the deductions, and the salary rows stored by the
    // salary save with their tax set.
    void fileTheYear() {
        db().execute(QStringLiteral("INSERT INTO DEDUCTOR_MASTER (DRCODE, DNAME, TAN, PAN, ADD1, ADD5, PIN, GCODE) VALUES "
                                    "(1, 'ACME TRADERS', 'MUMA01234B', 'AAACA1234F', '12 Ring Road', 'Mumbai', '400001', 0)"));
        for (const Employee& e : kEmployees)
            db().execute(QStringLiteral("INSERT INTO DEDUCTEE_MASTER (DECODE, DNAME, PAN, DrCode, GCODE, Ded_Category) "
                                        "VALUES (?, ?, ?, 1, 0, 'M')"),
                         {Value(e.deCode), Value(QString::fromLatin1(e.name)), Value(QString::fromLatin1(e.pan))});
        for (int q = 1; q <= 4; ++q) {
            db().execute(QStringLiteral(
                             "INSERT INTO DEDUCTOR_TRANS (SRNO, DRCODE, prev_year, FMNo, quarter, FQUARTER, PerName, Desig, "
                             "Fname, Place, RDate, RetType, StDed, ACKNO, DrPan, RESPSTATE, QtrAckNo, CITAddr, CITCity, "
                             "CITPin) VALUES (?, 1, '2026', '24', 'Y', ?, 'Anil Shah', 'Director', 'Mohan Shah', 'Pune', "
                             "'2026-05-20', 'R', 'K', 'MUMA01234B', 'AAACA1234F', '27', ?, 'Aayakar Bhavan', 'Mumbai', "
                             "'400020')"),
                         {Value(q), Value(q), Value(QStringLiteral("RCPT%1").arg(q))});
            db().execute(QStringLiteral("INSERT INTO CHALLAN_TRANS (SRNO, DRCODE, PREV_YEAR, FMNO, FQUARTER, CHSRNO, SecCode, "
                                        "BBC, DtTrans, ChNo, ChqNo) VALUES (?, 1, '2026', '24', ?, 1, '92B', '0510032', "
                                        "'2025-07-07', ?, '')"),
                         {Value(q), Value(q), Value(QStringLiteral("0000%1").arg(q))});
        }
        long long srNo = 1;
        for (const Employee& e : kEmployees)
            for (const auto& [q, amount] : e.deductions)
                db().execute(QStringLiteral(
                                 "INSERT INTO [24_DEDUCTEE_TRANS] (SRNO, DeCode, DrCode, Prev_Year, FQUARTER, ChSrNo, "
                                 "DDRecNo, AmtPayCredit, TDSITax, TDSSChg, EducationCess, TotIncDed, TotTaxDep, "
                                 "DtPayCredit, DtDeduct, DtDeposit, BSRCode, ChNo, SecCode) VALUES (?, ?, 1, '2026', ?, 1, ?, "
                                 "100000, ?, 0, 0, ?, ?, '2025-06-30', '2025-06-30', '2025-07-07', '0510032', ?, '92B')"),
                             {Value(srNo), Value(e.deCode), Value(q), Value(srNo), Value(QString::fromLatin1(amount)),
                              Value(QString::fromLatin1(amount)), Value(QString::fromLatin1(amount)),
                              Value(QStringLiteral("0000%1").arg(q))}),
                    ++srNo;
        tds::salary::SalaryRows rows;
        for (const Employee& e : kEmployees) {
            tds::salary::SalaryRow r = tds::salary::emptySalaryRow();
            auto set = [&r](int col, const char* v) { r[col] = QString::fromLatin1(v); };
            r[SD::Name] = QString::fromLatin1(e.name);
            r[SD::PAN] = QString::fromLatin1(e.pan);
            r[SD::HiddenDecode] = QString::number(e.deCode);
            set(SD::Regime, e.regime);
            set(SD::Category, "Male");
            set(SD::EmpFrom, "01/04/2025");
            set(SD::EmpTo, "31/03/2026");
            set(SD::Sal17_1, e.salary);
            set(SD::HRA10_13A, e.hra);
            set(SD::Ded16_ia, e.standard);
            set(SD::Ded16_3, e.taxOnEmployment);
            set(SD::C80Gross, e.ded80C);
            if (!e.grossOnly80C) set(SD::C80, e.ded80C);
            set(SD::D80Gross, e.ded80D);
            set(SD::D80, e.ded80D);
            set(SD::IncomeTax, e.tax);
            set(SD::Rebate87A, e.rebate);
            set(SD::Surcharge, e.surcharge);
            set(SD::Cess, e.cess);
            tds::salary::SetTotal_SalaryDetails(r, 2026);
            rows.push_back(std::move(r));
        }
        ASSERT_EQ(tds::salary::SaveSalaryDetails(db(), {1, QStringLiteral("2026"), 4}, rows), -1);
        // One employee's certificate number, as the annual worksheet keeps it.
        db().execute(QStringLiteral("UPDATE FORM_16_Annual SET TDSCIRC = 'KXZPQ12' WHERE dEcode = 12"));
    }

    // The 24Q editor of deductor 1's fourth quarter of the year end `year`,
    // its pages loaded, shown and active, on the Form 27A page (as the moves
    // bring the user there), and the Form 16 window its button opens.
    static f16::Worksheet* editorsForm16(tds::salary::Frm24_Q_NewLatest& w, const QString& year) {
        w.DeductorCode = 1;
        w.PrevYear = year;
        w.QuarterNo = 4;
        w.hooks.SetGrdCols();
        w.hooks.LoadDeducteeDetails();
        w.hooks.SetSal_GrdCols();
        w.hooks.LoadSalaryPage();
        w.resize(1400, 800);
        w.show();
        QApplication::setActiveWindow(&w);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        w.EnableTab(3);
        press(w.findChild<QPushButton*>(QStringLiteral("cmdCertgen")));
        return frm16Q_LastQ::instance();
    }

    // Prints every employee's certificate of a worksheet through its Print
    // button; the text of each, by employee.
    std::map<long long, QString> printEach(f16::Worksheet& w, const QString& tag) {
        std::map<long long, QString> out;
        for (const Employee& e : kEmployees) {
            SCOPED_TRACE(e.name);
            const int i = w.cmbDeductee->findText(QString::fromLatin1(e.name));
            EXPECT_GE(i, 0) << "not listed";
            if (i < 0) continue;
            w.cmbDeductee->setCurrentIndex(i);
            const QString pdf = session_->dir().file(QStringLiteral("%1_%2.pdf").arg(tag).arg(e.deCode));
            w.ReportTarget = {tds::report::Destination::PdfFile, pdf};
            press(w.cmdPrint);
            out[e.deCode] = tds::test::pdfText(pdf).normalized(QString::NormalizationForm_KC).simplified();
            EXPECT_FALSE(out[e.deCode].isEmpty()) << "nothing printed";
            const QStringList touching = tds::test::figuresAtBorders(pdf, 1.5);
            EXPECT_TRUE(touching.isEmpty()) << touching.join(QStringLiteral(", ")).toStdString();
        }
        return out;
    }

    std::unique_ptr<tds::test::ProgramSession> session_;
    frm_16_Generator::DeductorList savedList_;
};

} // namespace

TEST_F(Form16ThreeWays, TheEditorTheCorrectionAndTheGeneratorPrintOnePartB) {
    // ---- a correction of the fourth quarter that changes nothing, first,
    // so that no certificate the editor stored stands behind it
    std::map<long long, QString> correction;
    {
        tds::revised::Frm24_Q_NewLatest::SetHooksFactory(
            [](tds::revised::Frm24_Q_NewLatest& w) { return std::make_unique<tds::revised::Corr24Pages>(w); });
        tds::revised::frm16QCorr::Register();
        auto& s = tds::nonsalary::editorServices();
        s = {};
        s.showDeductors = [](int, int, bool) { return QStringLiteral("1"); };
        // The component's own run on the program's database, as the
        // program starts it.
        tds::revised::Run run;
        run.OpenDataPath(tds::settings::mainDatabasePath());
        run.state.PrevEnd = QStringLiteral("2026");
        tds::revised::RunScope scope(run);
        auto w = std::make_unique<tds::revised::Frm24_Q_NewLatest>();
        w->resize(1400, 800);
        w->show();
        QApplication::setActiveWindow(w.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        w->cmbQuarter->setCurrentIndex(3);
        w->Text1[0]->setFocus();
        QTest::keyClick(w->Text1[0], Qt::Key_A);
        w->Combo1[0]->setCurrentIndex(1);
        w->Combo1[5]->setCurrentIndex(1);
        tds::test::mousePress(w->CmdPrevious);
        tds::test::mousePress(w->CmdNext);
        ASSERT_TRUE(w->CmdSalary->isEnabled());
        tds::test::mousePress(w->CmdSalary);
        ASSERT_EQ(w->flxSal->TextMatrix(1, tds::revised::Corr24Sal::DNAME), QStringLiteral("Asha Menon"));
        for (int tab = 0; tab < int(w->Frame.size()); ++tab)
            if (w->Frame[size_t(tab)]->isAncestorOf(w->cmdCertgen)) w->EnableTab(tab);
        // The page's period and date, typed as the user does.
        for (int box : {0, 6}) {
            w->txtF27[size_t(box)]->setFocus();
            w->txtF27[size_t(box)]->selectAll();
            QTest::keyClicks(w->txtF27[size_t(box)], box == 0 ? QStringLiteral("31/03/2026") : QStringLiteral("20/05/2026"));
        }
        bool shown = false;
        DialogScript::answerModal([&](QDialog& d) {
            auto* ws = qobject_cast<f16::Worksheet*>(&d);
            ASSERT_NE(ws, nullptr);
            shown = true;
            EXPECT_EQ(ws->cmbDeductee->count(), int(std::size(kEmployees)));
            for (size_t i = 0; i < std::size(kEmployees); ++i) DialogScript::answerMessage(tds::ui::MsgResult::No);   // not the text-mode look
            correction = printEach(*ws, QStringLiteral("correction"));
            d.reject();
        });
        press(w->cmdCertgen);
        EXPECT_TRUE(shown);
        w.reset();
    }

    // ---- the 24Q editor's fourth quarter, its Form 16 from the Form 27A page
    std::map<long long, QString> editor;
    {
        auto* w = new tds::salary::Frm24_Q_NewLatest;
        f16::Worksheet* ws = editorsForm16(*w, QStringLiteral("2026"));
        ASSERT_NE(ws, nullptr);
        // Every employee with a salary row, the one without deductions too.
        EXPECT_EQ(ws->cmbDeductee->count(), int(std::size(kEmployees)));
        editor = printEach(*ws, QStringLiteral("editor"));
        delete ws;
        delete w;
    }

    // ---- the generator: Print -> Form 16 Certificate, Select All, Form 16
    std::map<long long, QString> generator;
    {
        const QString pdf = session_->dir().file(QStringLiteral("generator.pdf"));
        bool printed = false;
        DialogScript::answerModal([&](QDialog& d) {
            auto* gen = dynamic_cast<frm_16_Generator*>(&d);
            ASSERT_NE(gen, nullptr);
            gen->ReportTarget.destination = tds::report::Destination::PdfFile;
            gen->ReportTarget.pdfPath = pdf;
            QTest::keyClick(gen->txtDeductor, Qt::Key_A);
            ASSERT_EQ(gen->flxGrd->Rows(), int(std::size(kEmployees)) + 1);
            press(gen->chkSelAll);
            press(gen->cmdCertgen);
            printed = true;
            d.reject();
        });
        tds::shell::Dispatcher::execute(4019);
        ASSERT_TRUE(printed);
        generator = certificatesOf(tds::test::pdfText(pdf).normalized(QString::NormalizationForm_KC).simplified());
        const QStringList touching = tds::test::figuresAtBorders(pdf, 1.5);
        EXPECT_TRUE(touching.isEmpty()) << touching.join(QStringLiteral(", ")).toStdString();
    }

    for (const Employee& e : kEmployees) {
        SCOPED_TRACE(e.name);
        ASSERT_FALSE(generator[e.deCode].isEmpty()) << "no annual certificate";
        const std::pair<const char*, const QString*> printed[] = {
            {"generator", &generator[e.deCode]}, {"editor", &editor[e.deCode]}, {"correction", &correction[e.deCode]}};
        for (const auto& [window, text] : printed) {
            SCOPED_TRACE(window);
            const QString& t = *text;
            for (size_t i = 0; i < std::size(kFigures); ++i)
                EXPECT_EQ(amountAfter(t, QString::fromLatin1(kFigures[i].caption)), QString::fromLatin1(e.partB[i]))
                    << kFigures[i].name;
            // The regime, and Part A as the form has it.
            const QString regime = QStringLiteral("Whether opting out of taxation u/s 115BAC(1A)? ") +
                                   QString::fromLatin1(e.regime);
            const QString certNo = e.deCode == 12 ? QStringLiteral("KXZPQ12") : QString();
            QStringList want{regime, QStringLiteral("PART A"),
                             (QStringLiteral("Certificate No.: ") + certNo + QStringLiteral(" Last updated on 20/05/2026"))
                                 .simplified(),
                             QStringLiteral("DETAILS OF TAX DEDUCTED AND DEPOSITED IN THE CENTRAL GOVERNMENT ACCOUNT "
                                            "THROUGH BOOK ADJUSTMENT"),
                             QStringLiteral("Challan Identification Number (CIN)")};
            // Each quarter's receipt number, amount paid, tax deducted and
            // deposited; each deposit by its challan; the totals.
            std::map<int, tds::Decimal> byQuarter;
            for (const auto& [q, amount] : e.deductions) byQuarter[q] += *tds::Decimal::parse(QString::fromLatin1(amount));
            for (int q = 1; q <= 4; ++q) {
                const bool paid = byQuarter.count(q) > 0;
                const QString tax = tds::values::formatAmount(byQuarter[q]);
                want << QStringLiteral("Q%1 RCPT%1 %2 %3 %3").arg(q).arg(paid ? QStringLiteral("100000.00") : QStringLiteral("0.00"), tax);
            }
            const QString total = e.deductions.empty() ? QStringLiteral("0.00") : yearTax(e);
            want << QStringLiteral("Total (Rs.) %1 %2 %2")
                        .arg(tds::values::formatAmount(tds::Decimal(qint64(100000 * e.deductions.size()))), total);
            int n = 0;
            for (const auto& [q, amount] : e.deductions)
                want << QStringLiteral("%1 %2 0510032 07/07/2025 0000%3")
                            .arg(++n)
                            .arg(tds::values::formatAmount(*tds::Decimal::parse(QString::fromLatin1(amount))))
                            .arg(q);
            for (const QString& w : want) EXPECT_TRUE(t.contains(w)) << w.toStdString() << "\n" << t.toStdString();
            const QString challans = t.mid(t.indexOf(QStringLiteral("THROUGH CHALLAN")));
            EXPECT_TRUE(challans.contains(QStringLiteral("Total (Rs.) %1").arg(total))) << challans.toStdString();
            // The form of before 2010 no more.
            for (const char* gone : {"TDS Circle", "u/s 88", "Tax payable / refundable", "Cheque"})
                EXPECT_FALSE(t.contains(QString::fromLatin1(gone))) << gone;
        }
    }
}

// A year ending before 2010 keeps the form of its time: the 24Q editor's
// Form 16 of the year ending 31 March 2009, printed by the window's Print
// button, has the lines of section 88 and no Part A.
TEST_F(Form16ThreeWays, TheEditorsForm16OfAYearBefore2010IsTheOlderForm) {
    const Employee& e = kEmployees[0];
    db().execute(QStringLiteral("INSERT INTO DEDUCTOR_TRANS (SRNO, DRCODE, prev_year, FMNo, quarter, FQUARTER, PerName, "
                                "Desig, Place, RDate) VALUES (9, 1, '2009', '24', 'Y', 4, 'Anil Shah', 'Director', 'Pune', "
                                "'2009-05-15')"));
    db().execute(QStringLiteral("INSERT INTO CHALLAN_TRANS (SRNO, DRCODE, PREV_YEAR, FMNO, FQUARTER, CHSRNO, SecCode, BBC, "
                                "DtTrans, ChNo, ChqNo) VALUES (9, 1, '2009', '24', 4, 1, '92B', '0510032', '2009-01-07', "
                                "'00009', '')"));
    db().execute(QStringLiteral("INSERT INTO [24_DEDUCTEE_TRANS] (SRNO, DeCode, DrCode, Prev_Year, FQUARTER, ChSrNo, DDRecNo, "
                                "AmtPayCredit, TDSITax, TDSSChg, EducationCess, TotIncDed, TotTaxDep, DtPayCredit, DtDeduct, "
                                "DtDeposit, BSRCode, ChNo, SecCode) VALUES (90, ?, 1, '2009', 4, 1, 1, 300000, 12000, 0, 0, "
                                "12000, 12000, '2008-12-31', '2008-12-31', '2009-01-07', '0510032', '00009', '92B')"),
                 {Value(e.deCode)});
    tds::salary::SalaryRow r = tds::salary::emptySalaryRow();
    r[SD::Name] = QString::fromLatin1(e.name);
    r[SD::PAN] = QString::fromLatin1(e.pan);
    r[SD::HiddenDecode] = QString::number(e.deCode);
    r[SD::Category] = QStringLiteral("Male");
    r[SD::EmpFrom] = QStringLiteral("01/04/2008");
    r[SD::EmpTo] = QStringLiteral("31/03/2009");
    r[SD::Sal17_1] = QStringLiteral("300000");
    tds::salary::SetTotal_SalaryDetails(r, 2009);
    tds::salary::SalaryRows rows{r};
    ASSERT_EQ(tds::salary::SaveSalaryDetails(db(), {1, QStringLiteral("2009"), 4}, rows), -1);

    auto* w = new tds::salary::Frm24_Q_NewLatest;
    f16::Worksheet* ws = editorsForm16(*w, QStringLiteral("2009"));
    ASSERT_NE(ws, nullptr);
    const int i = ws->cmbDeductee->findText(QString::fromLatin1(e.name));
    ASSERT_GE(i, 0);
    ws->cmbDeductee->setCurrentIndex(i);
    const QString pdf = session_->dir().file(QStringLiteral("f16_2009.pdf"));
    ws->ReportTarget = {tds::report::Destination::PdfFile, pdf};
    press(ws->cmdPrint);
    const QString text = tds::test::pdfText(pdf).simplified();
    ASSERT_FALSE(text.isEmpty()) << "nothing printed";
    for (const char* line : {"FORM NO. 16", "13. Rebate and relief under Chapter VIII", "I. u/s 88",
                             "II. Rebate 88B / 88C / 88D", "17. Tax payable / refundable (15-16)", "300000.00"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(line))) << line << "\n" << text.toStdString();
    for (const char* line : {"Part A", "PART A", "Part B", "Certificate No.", "Last updated on"})
        EXPECT_FALSE(text.contains(QString::fromLatin1(line))) << line << "\n" << text.toStdString();
    delete ws;
    delete w;
}

// The TDS circle typed in the 24Q editor's Form 16 window and the
// certificate number typed in the generator's grid, both by keys: each
// prints in its own place on Part A, the circle with the CIT (TDS), the
// number as the certificate's, on the editor's certificate and, once the
// window has stored the circle, on the generator's.
TEST_F(Form16ThreeWays, TheCircleAndTheCertificateNumberTypedPrintEachInItsOwnPlace) {
    const QString circle = QStringLiteral("Ward 3(2) Pune");
    // The lines of a certificate's Part A from its certificate number down
    // to the CIT's address: where each stands.
    const auto partA = [](const QString& pdf) {
        const QStringList lines = tds::test::pdfText(pdf).split(u'\n');
        QStringList out;
        bool in = false;
        for (const QString& l : lines) {
            if (l.contains(QStringLiteral("Certificate No."))) in = true;
            if (in) out << l.simplified();
            if (in && l.contains(QStringLiteral("Address:"))) break;
        }
        return out;
    };
    const auto expectPlaces = [&](const QStringList& a, const QString& certNo) {
        ASSERT_GE(a.size(), 3) << a.join(u'\n').toStdString();
        EXPECT_TRUE(a.front().startsWith(QStringLiteral("Certificate No.: ") + certNo + QStringLiteral(" Last updated on")))
            << a.join(u'\n').toStdString();
        EXPECT_FALSE(a.front().contains(circle)) << a.front().toStdString();
        int cit = -1, at = -1;
        for (int i = 0; i < a.size(); ++i) {
            if (cit < 0 && a[i].startsWith(QStringLiteral("CIT (TDS)"))) cit = i;
            if (at < 0 && a[i].startsWith(QStringLiteral("Circle: ") + circle)) at = i;
        }
        EXPECT_GT(cit, 0) << a.join(u'\n').toStdString();
        EXPECT_EQ(at, cit + 1) << a.join(u'\n').toStdString();   // under the CIT (TDS), above its address
        EXPECT_TRUE(a.back().startsWith(QStringLiteral("Address: Aayakar Bhavan"))) << a.back().toStdString();
    };

    // ---- the editor's Form 16: the circle typed, printed, then stored
    auto* w = new tds::salary::Frm24_Q_NewLatest;
    f16::Worksheet* ws = editorsForm16(*w, QStringLiteral("2026"));
    ASSERT_NE(ws, nullptr);
    const int i = ws->cmbDeductee->findText(QStringLiteral("Ravi Kumar"));
    ASSERT_GE(i, 0);
    ws->cmbDeductee->setCurrentIndex(i);
    QApplication::setActiveWindow(ws);
    ASSERT_TRUE(QTest::qWaitForWindowActive(ws));
    tds::test::clickOnWindow(ws->Text1[0]);
    ASSERT_EQ(QApplication::focusWidget(), ws->Text1[0]);
    tds::test::typeOnWindow(ws->Text1[0], circle);
    ASSERT_EQ(ws->Text1[0]->text(), circle);
    const QString editorPdf = session_->dir().file(QStringLiteral("circle_editor.pdf"));
    ws->ReportTarget = {tds::report::Destination::PdfFile, editorPdf};
    press(ws->cmdPrint);
    expectPlaces(partA(editorPdf), QStringLiteral("KXZPQ12"));
    press(ws->cmdSave);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT TDSCIRC FROM FORM_16 WHERE dEcode = 12 AND fquarter = 4")).toText(), circle);
    delete ws;
    delete w;

    // ---- the generator: the certificate number typed into its grid
    const QString pdf = session_->dir().file(QStringLiteral("circle_generator.pdf"));
    bool printed = false;
    DialogScript::answerModal([&](QDialog& d) {
        auto* gen = dynamic_cast<frm_16_Generator*>(&d);
        ASSERT_NE(gen, nullptr);
        gen->ReportTarget.destination = tds::report::Destination::PdfFile;
        gen->ReportTarget.pdfPath = pdf;
        QTest::keyClick(gen->txtDeductor, Qt::Key_A);
        int row = -1;
        for (int r = 1; r < gen->flxGrd->Rows(); ++r)
            if (gen->flxGrd->TextMatrix(r, frm_16_Generator::ColDeCode) == QLatin1String("12")) row = r;
        ASSERT_GT(row, 0);
        QApplication::setActiveWindow(gen);
        ASSERT_TRUE(QTest::qWaitForWindowActive(gen));
        tds::test::typeIntoCellOnWindow(*gen->flxGrd, row, frm_16_Generator::ColCertNo, QStringLiteral("KX-12"));
        ASSERT_EQ(gen->flxGrd->TextMatrix(row, frm_16_Generator::ColCertNo), QStringLiteral("KX-12"));
        gen->flxGrd->setTextMatrix(row, frm_16_Generator::ColSelect, QStringLiteral("True"));
        press(gen->cmdCertgen);
        printed = true;
        d.reject();
    });
    tds::shell::Dispatcher::execute(4019);
    ASSERT_TRUE(printed);
    expectPlaces(partA(pdf), QStringLiteral("KX-12"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT TDSCIRC FROM FORM_16_Annual WHERE dEcode = 12")).toText(),
              QStringLiteral("KX-12"));
}
