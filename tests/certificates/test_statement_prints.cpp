// The statement print selection (Print > TDS Forms): which report, title
// and formulas one OK gives for each form, regime, quarter and summary
// choice, the window driven through its boxes, and every statement layout
// printed to PDF with the rows of the chosen deductor.
#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QAbstractButton>
#include <QComboBox>
#include <QTabBar>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <memory>
#include <ostream>

#include "masters/SectionNames.h"
#include "certificates/CertificateCommands.h"
#include "certificates/frmSelDed.h"
#include "returns/nonsalary/Frm2627_Q_NewLatest.h"
#include "platform/ui/ribbon.h"
#include "masters/SectionLists.h"
#include "platform/core/settings.h"
#include "platform/db/connection.h"
#include "platform/ui/dialogs.h"
#include "shell/DIZO_Main.h"
#include "shell/Dispatcher.h"
#include "shell/frmMain.h"
#include "support/program_session.h"
#include "support/testsupport.h"
#include "support/window_keys.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

using tds::certificates::frmSelDed;
using tds::certificates::StatementReport;
using tds::ui::DialogScript;
using tds::ui::MsgResult;

namespace {

class StatementPrints : public ::testing::Test {
protected:
    void SetUp() override {
        session_ = std::make_unique<tds::test::ProgramSession>(QStringLiteral("2010"));
        saved_ = frmSelDed::deductorList();
        frmSelDed::deductorList() = [this](int, int, bool) { return picks.isEmpty() ? QString() : picks.takeFirst(); };
        db().executeScript(QStringLiteral(
            "INSERT INTO DEDUCTOR_MASTER (DRCODE, DNAME, TAN, PAN, GCODE) VALUES (1, 'ACME TRADERS', 'MUMA01234B', "
            "'AAACA1234A', 0), (2, 'OTHER CO', 'MUMO01234B', 'AAACO1234A', 0);"
            "INSERT INTO DEDUCTEE_MASTER (DECODE, DNAME, PAN, DrCode, GCODE) VALUES (11, 'Ravi Kumar', 'ABCPK1234M', 1, 0),"
            " (12, 'Sita Rao', 'ABCPR1234S', 1, 0);"
            // Statement headers of 2010: 26Q quarters 1 and 3, 27Q quarter 2, 24Q quarter 2.
            "INSERT INTO DEDUCTOR_TRANS (DRCODE, FMNo, quarter, prev_year, FQUARTER, PerName, Desig, Place) VALUES "
            "(1, '26', 'Y', '2010', 1, 'Anil Shah', 'Director', 'Mumbai'), (1, '26', 'Y', '2010', 2, 'Anil Shah', 'Director', 'Mumbai'), (1, '26', 'Y', '2010', 3, 'Anil Shah', "
            "'Director', 'Mumbai'), (1, '27', 'Q2', '2010', 2, 'Anil Shah', 'Director', 'Pune'), "
            "(1, '24', 'Y', '2010', 2, 'Anil Shah', 'Director', 'Thane'), (1, '26', 'Y', '2005', 0, 'Old Hand', "
            "'Partner', 'Nagpur');"
            // Challans: 26Q quarter 2 with 194LBA, 194DA, 194IA and 194-I stored both ways; 26Q quarter 1
            // with 194C; 27Q quarter 2 with 196B and 196C; another deductor's 194J; the annual 2005 26.
            "INSERT INTO CHALLAN_TRANS (FMNo, DRCODE, PREV_YEAR, QUARTER, FQUARTER, CHSRNO, SecCode, AmtDed, "
            "TotDeposit, BBC, ChNo, DtTrans) VALUES "
            "('26', 1, '2010', 'Y', 2, 1, '194LBA', 100, 100, '0510001', '00011', '2009-08-07'),"
            "('26', 1, '2010', 'Y', 2, 2, '194DA', 200, 200, '0510001', '00012', '2009-08-07'),"
            "('26', 1, '2010', 'Y', 2, 3, '194IA', 300, 300, '0510001', '00013', '2009-08-07'),"
            "('26', 1, '2010', 'Y', 2, 4, '194-I', 400, 400, '0510001', '00014', '2009-08-07'),"
            "('26', 1, '2010', 'Y', 2, 5, '194I', 450, 450, '0510001', '00015', '2009-08-07'),"
            "('26', 1, '2010', 'Y', 1, 1, '194C', 500, 500, '0510001', '00016', '2009-05-07'),"
            "('27', 1, '2010', 'Q2', 2, 1, '196B', 600, 600, '0510001', '00017', '2009-08-07'),"
            "('27', 1, '2010', 'Q2', 2, 2, '196C', 700, 700, '0510001', '00018', '2009-08-07'),"
            "('26', 2, '2010', 'Y', 2, 1, '194J', 800, 800, '0510001', '00019', '2009-08-07'),"
            "('26', 1, '2005', 'Y', 0, 1, '194-I', 900, 900, '0510001', '00020', '2004-08-07'),"
            "('24', 1, '2010', 'Y', 2, 1, '192', 1234.5, 1234.5, '0510001', '00021', '2009-08-07');"
            "INSERT INTO Deductee_Trans (FMNo, DRCODE, PREV_YEAR, QUARTER, FQUARTER, CHSRNO, DEDSRNO, DECODE, SECCODE, "
            "AMTPAY, AmtDed, DEDTOTTAXDEPO, Pan, DtAmtPaid) VALUES "
            "('26', 1, '2010', 'Y', 2, 1, 1, 11, '194LBA', 10000, 100, 100, 'ABCPK1234M', '2009-07-15'),"
            "('26', 1, '2010', 'Y', 2, 4, 1, 12, '194-I', 4000, 400, 400, 'ABCPR1234S', '2009-07-20'),"
            "('27', 1, '2010', 'Q2', 2, 1, 1, 12, '196B', 6000, 600, 600, 'ABCPR1234S', '2009-07-21'),"
            "('26', 1, '2005', 'Y', 0, 1, 1, 11, '194-I', 9000, 900, 900, 'ABCPK1234M', '2004-07-21');"
            // 24Q quarter 2: one employee with two deduction rows, another with one; one row of quarter 3.
            "INSERT INTO [24_DEDUCTEE_TRANS] (DrCode, Prev_Year, FQUARTER, DeCode, EmpSrNo, PAN, SecCode, "
            "AmtPayCredit, TDSITax, TotIncDed, TotTaxDep, DtPayCredit) VALUES "
            "(1, '2010', 2, 11, '1', 'ABCPK1234M', '192', 50000, 500, 500, 500, '2009-07-31'),"
            "(1, '2010', 2, 11, '1', 'ABCPK1234M', '192', 50000, 500.5, 500.5, 500.5, '2009-08-31'),"
            "(1, '2010', 2, 12, '2', 'ABCPR1234S', '192', 40000, 233.5, 233.5, 233.5, '2009-08-31'),"
            "(1, '2010', 3, 12, '2', 'ABCPR1234S', '192', 40000, 100, 100, 100, '2009-10-31');"));
    }
    void TearDown() override {
        delete frmSelDed::instance();
        frmSelDed::deductorList() = saved_;
        session_.reset();
    }
    tds::db::Connection& db() { return DIZO_Main::Connection(); }
    frmSelDed& w(const QString& tag = QStringLiteral("26")) {
        frmSelDed* f = frmSelDed::ShowForm(tag);
        QApplication::setActiveWindow(f);
        EXPECT_TRUE(QTest::qWaitForWindowActive(f));
        return *f;
    }
    void chooseDeductor(frmSelDed& f, const QString& code) {
        picks << code;
        f.txtDeductor->setFocus();
        QTest::keyClick(f.txtDeductor, Qt::Key_A);
    }
    QString lastMessage() const {
        const QStringList m = DialogScript::messages();
        return m.isEmpty() ? QString() : m.back();
    }

    QStringList picks;
    frmSelDed::DeductorList saved_;
    std::unique_ptr<tds::test::ProgramSession> session_;
};

TEST_F(StatementPrints, EachChoiceGivesItsReportAndFormulas) {
    struct Case {
        const char* tag;
        const char* year;
        int quarter;       // list position, -1 for the hidden list
        bool summary;
        const char* file;
        const char* title;
        QStringList formulas;
    };
    const QString f26 = QStringLiteral("FMNO= '26'|DrCode= 1|Prev_Year= '2010'|Qtr= 'Y'|YrHead= '2010'");
    auto join = [](const QString& head, const char* rest) {
        return (head + QLatin1Char('|') + QString::fromUtf8(rest)).split(u'|');
    };
    // The heading's sections of Form 26Q in 2009-10 (held against the Act
    // in TheHeadingListsTheFormsSectionsOfItsYear...), after the flags.
    const QString see = QStringLiteral("SeeSections= '") +
                        tds::masters::actSectionsOfForm(db(), QStringLiteral("26"), QStringLiteral("2010"))
                            .join(QStringLiteral(", ")) +
                        u'\'';
    auto seeing = [&see](QStringList f, int at) {
        f.insert(at, see);
        return f;
    };
    const std::vector<Case> cases = {
        // A quarter: the sections of that quarter's challans, 194-I spelled without the dash.
        {"26", "2010", 1, false, "\\Report\\dos\\f26Q.rpt", "Form No. 26Q",
         seeing(join(f26, "194DA=1|194-I=1|194IA=1|194LBA=1|SectionMarks= ',194DA,194-I,194IA,194LBA,'|FQuarter = 2|FYear= '2009-10'|DtTo = '30/09/2009'"), 10)},
        {"26", "2010", 3, false, "\\Report\\dos\\f26Q.rpt", "Form No. 26Q",
         seeing(join(f26, "FQuarter = 4|FYear= '2009-10'|DtTo = '31/03/2010'"), 5)},
        // "All": every quarter's sections; the last header's quarter.
        {"26", "2010", 4, false, "\\Report\\dos\\f26_Annual.rpt", "Form No. 26",
         seeing(join(f26, "194C=1|194DA=1|194-I=1|194IA=1|194LBA=1|SectionMarks= ',194C,194DA,194-I,194IA,194LBA,'|FQuarter = 3"), 11)},
        // Summary: no section flags, for a quarter and for "All".
        {"26", "2010", 1, true, "\\Report\\dos\\f26QSummary.rpt", "Form No. 26Q",
         join(f26, "FQuarter = 2|FYear= '2009-10'")},
        {"26", "2010", 4, true, "\\Report\\dos\\f26QSummary.rpt", "Form No. 26Q",
         join(f26, "FQuarter = 3|FYear= '2009-10'")},
        // The annual regime: 194-I with its dash; the Summary tick counts for nothing.
        {"26", "2005", -1, true, "\\Report\\dos\\f26.rpt", "Form No. 26",
         QStringLiteral("FMNO= '26'|DrCode= 1|Prev_Year= '2005'|Qtr= 'Y'|YrHead= '2005'|194-I=1|SectionMarks= ',194-I,'|FQuarter =0").split(u'|')},
        {"27", "2010", 1, false, "\\Report\\dos\\f27Q.rpt", "Form No. 27Q",
         QStringLiteral("FMNO= '27'|DrCode= 1|Prev_Year= '2010'|Qtr= 'Q2'|YrHead= '2010'|196B=1|196C=1|SectionMarks= ',196B,196C,'|FQuarter = 2|"
                        "FYear= '2009-10'|DtTo = '30/09/2009'").split(u'|')},
        // Form 27 takes no summary: a tick left from Form 26 changes nothing.
        {"27", "2010", 4, true, "\\Report\\dos\\f27_Annual.rpt", "Form No. 27",
         QStringLiteral("FMNO= '27'|DrCode= 1|Prev_Year= '2010'|Qtr= 'Q2'|YrHead= '2010'|196B=1|196C=1|SectionMarks= ',196B,196C,'|FQuarter = 2")
             .split(u'|')},
        {"27", "2005", -1, false, "\\Report\\dos\\f27.rpt", "Form No. 27",
         QStringLiteral("FMNO= '27'|DrCode= 1|Prev_Year= '2005'|Qtr= 'Q0'|YrHead= '2005'|FQuarter =0").split(u'|')},
        // Form 27EQ, a quarter of the filed collection statement.
        {"27E", "2010", 1, false, "\\Report\\dos\\f27EQ.rpt", "Form No. 27EQ",
         QStringLiteral("FMNO= '27E'|DrCode= 1|Prev_Year= '2010'|Qtr= 'Y'|YrHead= '2010'|FYear= '2009-10'|FQuarter = 2|"
                        "DtTo = '30/09/2009'").split(u'|')},
        // Form 24 counts deduction rows, not employees.
        {"24", "2010", 1, false, "\\Report\\dos\\f24Q.rpt", "Form No 24Q",
         QStringLiteral("DrCode = 1|YrHead = '2010'|FMNO = '24'|M_NO_EMP = '3'|FYear= '2009-10'|QTR = 2").split(u'|')},
        {"24", "2010", 4, false, "\\Report\\dos\\f24_Annual.rpt", "Form No 24",
         QStringLiteral("DrCode = 1|YrHead = '2010'|FMNO = '24'|M_NO_EMP = '4'|FQuarter = 2").split(u'|')},
        {"24", "2005", -1, false, "\\Report\\dos\\f24.rpt", "Form No 24",
         QStringLiteral("DrCode = 1|YrHead = '2005'|FMNO = '24'|M_NO_EMP = '0'|FQuarter=0").split(u'|')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " " + c.year + " q" + std::to_string(c.quarter) + (c.summary ? " summary" : ""));
        // A tick given under Form 26 stays for the other forms.
        w(QStringLiteral("26")).ChkSummary->setChecked(c.summary);
        frmSelDed& f = w(QString::fromLatin1(c.tag));
        f.txtYrEnd->setText(QString());
        QTest::keyClicks(f.txtYrEnd, QString::fromLatin1(c.year));
        EXPECT_EQ(f.cmbQuarter->isHidden(), c.quarter < 0);
        if (c.quarter >= 0) f.cmbQuarter->setCurrentIndex(c.quarter);
        chooseDeductor(f, QStringLiteral("1"));
        const StatementReport r = f.BuildReport();
        EXPECT_EQ(r.reportFile, QString::fromUtf8(c.file));
        EXPECT_EQ(r.title, QString::fromUtf8(c.title));
        EXPECT_EQ(r.formulas, c.formulas);
    }
}

TEST_F(StatementPrints, WindowChecksItsBoxesAndKeepsItsEntries) {
    tds::certificates::RegisterCertificateCommands();
    tds::shell::Dispatcher::execute(tds::certificates::kStatementPrint26Command);
    frmSelDed* f = frmSelDed::instance();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Form No. 26"));
    EXPECT_FALSE(f->ChkSummary->isHidden());
    EXPECT_EQ(f->txtYrEnd->text(), QStringLiteral("2010"));
    EXPECT_EQ(f->cmbQuarter->currentText(), QStringLiteral("Apr - Jun"));

    // OK without a year, then without a deductor: told in turn, nothing printed.
    f->txtYrEnd->clear();
    DialogScript::answerMessage(MsgResult::OK);
    tds::test::mousePress(f->cmdOk);
    EXPECT_EQ(lastMessage(), QStringLiteral("Enter the Year ended."));
    QTest::keyClicks(f->txtYrEnd, QStringLiteral("20x1-0"));
    EXPECT_EQ(f->txtYrEnd->text(), QStringLiteral("201-"));   // letters refused, four characters at most
    f->txtYrEnd->setText(QStringLiteral("2010"));
    DialogScript::answerMessage(MsgResult::OK);
    tds::test::mousePress(f->cmdOk);
    EXPECT_EQ(lastMessage(), QStringLiteral("Select the Deductor."));

    // A year that is no year end the program keeps is refused too.
    chooseDeductor(*f, QStringLiteral("1"));
    EXPECT_EQ(f->txtDeductor->text(), QStringLiteral("ACME TRADERS"));
    f->txtYrEnd->setText(QStringLiteral("7"));
    const int before = int(DialogScript::messages().size());
    DialogScript::answerMessage(MsgResult::OK);
    tds::test::mousePress(f->cmdOk);
    EXPECT_EQ(int(DialogScript::messages().size()), before + 1);

    // The list follows the year typed: hidden for 2005, shown again for 2008.
    f->txtYrEnd->clear();
    QTest::keyClicks(f->txtYrEnd, QStringLiteral("2005"));
    EXPECT_TRUE(f->cmbQuarter->isHidden());
    f->txtYrEnd->clear();
    QTest::keyClicks(f->txtYrEnd, QStringLiteral("2008"));
    EXPECT_FALSE(f->cmbQuarter->isHidden());

    // A cancelled pick keeps the deductor; a code without a master row clears it.
    chooseDeductor(*f, QString());
    EXPECT_EQ(f->txtDeductor->property("Tag").toString(), QStringLiteral("1"));
    chooseDeductor(*f, QStringLiteral("99"));
    EXPECT_TRUE(f->txtDeductor->text().isEmpty());
    EXPECT_TRUE(f->txtDeductor->property("Tag").toString().isEmpty());

    // Switching forms keeps the entries and the hidden tick.
    chooseDeductor(*f, QStringLiteral("1"));
    f->ChkSummary->setChecked(true);
    tds::shell::Dispatcher::execute(tds::certificates::kStatementPrint27Command);
    EXPECT_EQ(frmSelDed::instance(), f);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Form No. 27"));
    EXPECT_TRUE(f->ChkSummary->isHidden());
    EXPECT_TRUE(f->ChkSummary->isChecked());
    EXPECT_EQ(f->txtDeductor->text(), QStringLiteral("ACME TRADERS"));
    tds::shell::Dispatcher::execute(tds::certificates::kStatementPrint24Command);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Form No. 24"));
    // Form 27EQ names its seller and prints a quarter at a time: "All" is told.
    tds::shell::Dispatcher::execute(tds::certificates::kStatementPrint27ECommand);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Form No. 27EQ"));
    EXPECT_EQ(f->lblDeductor->text(), QStringLiteral("Seller Name"));
    f->txtYrEnd->setText(QStringLiteral("2010"));
    f->cmbQuarter->setCurrentIndex(4);
    DialogScript::answerMessage(MsgResult::OK);
    QTest::mouseClick(f->cmdOk, Qt::LeftButton);
    EXPECT_EQ(lastMessage(), QStringLiteral("Select the quarter of the Form 27EQ statement to print."));
    tds::shell::Dispatcher::execute(tds::certificates::kStatementPrint26Command);
    EXPECT_EQ(f->lblDeductor->text(), QStringLiteral("Deductor Name"));
}

TEST_F(StatementPrints, EveryLayoutPrintsTheDeductorsRows) {
    struct Layout {
        const char* tag;
        const char* year;
        int quarter;
        bool summary;
        const char* layout;
        std::vector<const char*> wants;
    };
    const std::vector<Layout> layouts = {
        {"26", "2010", 1, false, "dos/f26Q.html",
         {"FORM No. 26Q", "ACME TRADERS", "MUMA01234B", "Ravi Kumar", "ABCPR1234S", "10000.00", "400.00", "2009-10",
          "30/09/2009", "Anil Shah", "[X]"}},
        {"26", "2010", 4, false, "dos/f26_Annual.rpt", {"FORM No. 26", "ACME TRADERS", "500.00", "10000.00"}},
        {"26", "2010", 1, true, "dos/f26QSummary.html", {"Summary", "194LBA", "10000.00", "4000.00", "14000.00"}},
        {"26", "2005", -1, false, "dos/f26.html", {"FORM No. 26", "Old Hand", "9000.00", "900.00"}},
        {"27", "2010", 1, false, "dos/f27Q.html", {"FORM No. 27", "Sita Rao", "6000.00", "700.00", "Pune"}},
        {"27", "2010", 4, false, "dos/f27_Annual.html", {"FORM No. 27", "6000.00", "1300.00"}},
        {"27", "2005", -1, false, "dos/f27.html", {"FORM No. 27", "ACME TRADERS", "Total of 0 challan(s)"}},
        {"24", "2010", 1, false, "dos/f24Q.html",
         {"FORM No. 24Q", "Ravi Kumar", "ABCPK1234M", "500.50", "140000.00", "1234.50", "Thane", "(3 row(s))"}},
        {"24", "2010", 4, false, "dos/f24_Annual.html", {"FORM No. 24", "Sita Rao", "(4 row(s))", "1334.00"}},
        {"24", "2005", -1, false, "dos/f24.html", {"FORM No. 24", "ACME TRADERS", "(0 row(s))"}},
        {"27E", "2010", 1, false, "dos/f27EQ.html", {"FORM No. 27EQ", "ACME TRADERS", "Sita Rao", "25000.00", "250.00", "Nagpur"}},
    };
    // A collection statement of quarter 2.
    db().executeScript(QStringLiteral(
        "INSERT INTO DEDUCTOR_TRANS (DRCODE, FMNo, quarter, prev_year, FQUARTER, PerName, Desig, Place) VALUES "
        "(1, '27E', 'Y', '2010', 2, 'Anil Shah', 'Director', 'Nagpur');"
        "INSERT INTO CHALLAN_TRANS (FMNo, DRCODE, PREV_YEAR, QUARTER, FQUARTER, CHSRNO, SecCode, AmtDed, TotDeposit, BBC, "
        "ChNo, DtTrans) VALUES ('27E', 1, '2010', 'Y', 2, 1, '206C', 250, 250, '0510001', '00031', '2009-08-07');"
        "INSERT INTO Deductee_Trans (FMNo, DRCODE, PREV_YEAR, QUARTER, FQUARTER, CHSRNO, DEDSRNO, DECODE, SECCODE, AMTPAY, "
        "AmtDed, DEDTOTTAXDEPO, Pan, DtAmtPaid) VALUES ('27E', 1, '2010', 'Y', 2, 1, 1, 12, '206C', 25000, 250, 250, "
        "'ABCPR1234S', '2009-07-21');"));
    for (const Layout& l : layouts) {
        SCOPED_TRACE(l.layout);
        QString layout = QString::fromLatin1(l.layout);
        layout.replace(QStringLiteral(".rpt"), QStringLiteral(".html"));
        ASSERT_TRUE(session_->dir().copyLayout(layout));
        // A tick given under Form 26 stays for the other forms.
        w(QStringLiteral("26")).ChkSummary->setChecked(l.summary);
        frmSelDed& f = w(QString::fromLatin1(l.tag));
        f.txtYrEnd->setText(QString::fromLatin1(l.year));
        f.txtYrEnd->setText(QString());
        QTest::keyClicks(f.txtYrEnd, QString::fromLatin1(l.year));
        if (l.quarter >= 0) f.cmbQuarter->setCurrentIndex(l.quarter);
        chooseDeductor(f, QStringLiteral("1"));
        const QString pdf = session_->dir().file(QStringLiteral("out.pdf"));
        QFile::remove(pdf);
        f.ReportTarget = {tds::report::Destination::PdfFile, pdf};
        tds::test::mousePress(f.cmdOk);
        ASSERT_TRUE(QFile::exists(pdf)) << DialogScript::messages().join(u'\n').toStdString();
        EXPECT_TRUE(f.isVisible());   // the window stays for the next report
        const QString text = tds::test::pdfText(pdf);
        if (text.isEmpty()) continue;   // no pdftotext here
        for (const char* want : l.wants) EXPECT_TRUE(text.contains(QString::fromUtf8(want))) << want << "\n" << text.toStdString();
        // The other deductor's challan never shows.
        EXPECT_FALSE(text.contains(QStringLiteral("00019")));
    }
}

TEST_F(StatementPrints, AFailedStepStopsThePrint) {
    ASSERT_TRUE(session_->dir().copyLayout(QStringLiteral("dos/f26Q.html")));
    frmSelDed& f = w(QStringLiteral("26"));
    f.cmbQuarter->setCurrentIndex(1);
    chooseDeductor(f, QStringLiteral("1"));
    const QString pdf = session_->dir().file(QStringLiteral("out.pdf"));
    f.ReportTarget = {tds::report::Destination::PdfFile, pdf};
    // The sections cannot be read: a report without its flags would look whole.
    db().execute(QStringLiteral("ALTER TABLE CHALLAN_TRANS RENAME TO CHALLAN_TRANS_AWAY"));
    DialogScript::answerMessage(MsgResult::OK);
    tds::test::mousePress(f.cmdOk);
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_TRUE(lastMessage().contains(QStringLiteral("CHALLAN_TRANS"), Qt::CaseInsensitive)) << lastMessage().toStdString();
    EXPECT_TRUE(f.isVisible());
}

} // namespace

TEST_F(StatementPrints, AQuartersPrintTicksEverySectionItsRowsHoldAndNamesTheirCountry) {
    // Quarter 3: one challan paid under 194C whose rows were deducted under
    // 194H, 194I and 194J, each in India (country code 113).
    db().executeScript(QStringLiteral(
        "INSERT INTO CHALLAN_TRANS (FMNo, DRCODE, PREV_YEAR, QUARTER, FQUARTER, CHSRNO, SecCode, AmtDed, TotDeposit, BBC, "
        "ChNo, DtTrans) VALUES ('26', 1, '2010', 'Y', 3, 1, '194C', 900, 900, '0510001', '00031', '2009-11-07');"
        "INSERT INTO Deductee_Trans (FMNo, DRCODE, PREV_YEAR, QUARTER, FQUARTER, CHSRNO, DEDSRNO, DECODE, SECCODE, AMTPAY, "
        "AmtDed, DEDTOTTAXDEPO, Pan, DtAmtPaid, Remit_CtryCode) VALUES "
        "('26', 1, '2010', 'Y', 3, 1, 1, 11, '194H', 5000, 250, 250, 'ABCPK1234M', '2009-10-15', '113'),"
        "('26', 1, '2010', 'Y', 3, 1, 2, 12, '194I', 20000, 400, 400, 'ABCPR1234S', '2009-10-20', '113'),"
        "('26', 1, '2010', 'Y', 3, 1, 3, 11, '194J', 2500, 250, 250, 'ABCPK1234M', '2009-10-25', '113');"));
    ASSERT_TRUE(session_->dir().copyLayout(QStringLiteral("dos/f26Q.html")));
    frmSelDed& f = w(QStringLiteral("26"));
    f.txtYrEnd->clear();
    QTest::keyClicks(f.txtYrEnd, QStringLiteral("2010"));
    f.cmbQuarter->setFocus();
    QTest::keyClick(f.cmbQuarter, Qt::Key_Down);
    QTest::keyClick(f.cmbQuarter, Qt::Key_Down);
    ASSERT_EQ(f.cmbQuarter->currentIndex(), 2);
    chooseDeductor(f, QStringLiteral("1"));
    const QString pdf = session_->dir().file(QStringLiteral("q3.pdf"));
    f.ReportTarget = {tds::report::Destination::PdfFile, pdf};
    QTest::mouseClick(f.cmdOk, Qt::LeftButton);
    const auto& formulas = frmMain::instance()->crpt().request().formulas;
    for (const char* section : {"194C", "194H", "194-I", "194J"})
        EXPECT_TRUE(formulas.contains(QLatin1String(section))) << section;
    const QString text = tds::test::pdfText(pdf);
    ASSERT_FALSE(text.isEmpty()) << "the printed PDF could not be read back as text";
    EXPECT_EQ(text.count(QStringLiteral("[X]")), 4) << text.toStdString();
    const QStringList words = text.simplified().split(u' ');
    EXPECT_EQ(words.count(QStringLiteral("INDIA")), 3) << text.toStdString();
    EXPECT_FALSE(words.contains(QStringLiteral("113"))) << text.toStdString();
}

TEST_F(StatementPrints, AStatementOfManyRowsPrintsThePagesItsOneDocumentPrinted) {
    // Quarter 3 of 600 rows, printed from the window: laid out in pieces
    // one after the other, its pages hold what the one document of every
    // row held on each, the heading of the rows on each, and the total
    // and the verification at the end.
    {
        tds::db::Transaction tx(db());
        db().execute(QStringLiteral("INSERT INTO CHALLAN_TRANS (FMNo, DRCODE, PREV_YEAR, QUARTER, FQUARTER, CHSRNO, SecCode, "
                                    "AmtDed, TotDeposit, BBC, ChNo, DtTrans) VALUES ('26', 1, '2010', 'Y', 3, 1, '194C', 60000, "
                                    "60000, '0510001', '00031', '2009-11-07')"));
        for (int i = 1; i <= 600; ++i)
            db().execute(QStringLiteral("INSERT INTO Deductee_Trans (FMNo, DRCODE, PREV_YEAR, QUARTER, FQUARTER, CHSRNO, DEDSRNO, "
                                        "DECODE, SECCODE, AMTPAY, AmtDed, DEDTOTTAXDEPO, Pan, DtAmtPaid) VALUES ('26', 1, '2010', "
                                        "'Y', 3, 1, ?, ?, '194C', ?, 100, 100, ?, '2009-10-15')"),
                         {i, i % 3 ? 11 : 12, 10000 + i, i % 3 ? QStringLiteral("ABCPK1234M") : QStringLiteral("ABCPR1234S")});
        tx.commit();
    }
    ASSERT_TRUE(session_->dir().copyLayout(QStringLiteral("dos/f26Q.html")));
    frmSelDed& f = w(QStringLiteral("26"));
    f.txtYrEnd->clear();
    QTest::keyClicks(f.txtYrEnd, QStringLiteral("2010"));
    f.cmbQuarter->setFocus();
    QTest::keyClick(f.cmbQuarter, Qt::Key_Down);
    QTest::keyClick(f.cmbQuarter, Qt::Key_Down);
    ASSERT_EQ(f.cmbQuarter->currentIndex(), 2);
    chooseDeductor(f, QStringLiteral("1"));
    const QString pdf = session_->dir().file(QStringLiteral("many.pdf"));
    f.ReportTarget = {tds::report::Destination::PdfFile, pdf};
    QTest::mouseClick(f.cmdOk, Qt::LeftButton);
    const QString text = tds::test::pdfText(pdf);
    ASSERT_FALSE(text.isEmpty()) << "the printed PDF could not be read back as text";
    const tds::report::ReportHost host(db(), session_->dir().path());
    const QString whole = session_->dir().file(QStringLiteral("whole.pdf"));
    tds::report::writeDocumentPdf(*host.renderDocument(frmMain::instance()->crpt().request()), whole);
    const QStringList printed = text.split(u'\f'), expected = tds::test::pdfText(whole).split(u'\f');
    ASSERT_GT(expected.size(), 8);
    ASSERT_EQ(printed.size(), expected.size());
    for (int i = 0; i < printed.size(); ++i) EXPECT_EQ(printed[i].simplified(), expected[i].simplified()) << "page " << i + 1;
    for (int n : {1, 300, 600}) EXPECT_TRUE(text.contains(QString::number(10000 + n) + QStringLiteral(".00"))) << n;
    EXPECT_TRUE(text.contains(QStringLiteral("Anil Shah")));
}

// The boxes of the sections of a Form 26Q print are the sections the
// section master holds for the form in force in the statement's year: a
// statement of 2022-23 with rows under 194Q, 194R and 194S has their boxes,
// ticked, beside 194C (not ticked); one of 2009-10 has none of them.
TEST_F(StatementPrints, APrintHasABoxForEverySectionOfTheFormInItsYear) {
    db().executeScript(QStringLiteral(
        "INSERT INTO DEDUCTOR_TRANS (DRCODE, FMNo, quarter, prev_year, FQUARTER, PerName, Desig, Place) VALUES "
        "(1, '26', 'Y', '2023', 2, 'Anil Shah', 'Director', 'Mumbai');"
        "INSERT INTO CHALLAN_TRANS (FMNo, DRCODE, PREV_YEAR, QUARTER, FQUARTER, CHSRNO, SecCode, AmtDed, TotDeposit, BBC, "
        "ChNo, DtTrans) VALUES ('26', 1, '2023', 'Y', 2, 1, '194Q', 900, 900, '0510001', '00031', '2022-08-07');"
        "INSERT INTO Deductee_Trans (FMNo, DRCODE, PREV_YEAR, QUARTER, FQUARTER, CHSRNO, DEDSRNO, DECODE, SECCODE, AMTPAY, "
        "AmtDed, DEDTOTTAXDEPO, Pan, DtAmtPaid) VALUES "
        "('26', 1, '2023', 'Y', 2, 1, 1, 11, '194Q', 500000, 500, 500, 'ABCPK1234M', '2022-07-15'),"
        "('26', 1, '2023', 'Y', 2, 1, 2, 12, '194R', 30000, 3000, 3000, 'ABCPR1234S', '2022-07-20'),"
        "('26', 1, '2023', 'Y', 2, 1, 3, 11, '194S', 60000, 600, 600, 'ABCPK1234M', '2022-07-25');"));
    ASSERT_TRUE(session_->dir().copyLayout(QStringLiteral("dos/f26Q.html")));
    frmSelDed& f = w(QStringLiteral("26"));
    struct Print { const char* year; int quarter; bool newSections; };
    for (const Print& p : {Print{"2023", 1, true}, Print{"2010", 1, false}}) {
        SCOPED_TRACE(p.year);
        f.txtYrEnd->clear();
        QTest::keyClicks(f.txtYrEnd, QString::fromLatin1(p.year));
        f.cmbQuarter->setCurrentIndex(p.quarter);
        chooseDeductor(f, QStringLiteral("1"));
        const QString pdf = session_->dir().file(QStringLiteral("boxes.pdf"));
        QFile::remove(pdf);
        f.ReportTarget = {tds::report::Destination::PdfFile, pdf};
        QTest::mouseClick(f.cmdOk, Qt::LeftButton);
        const auto& formulas = frmMain::instance()->crpt().request().formulas;
        for (const char* section : {"194Q", "194R", "194S"})
            EXPECT_EQ(formulas.contains(QLatin1String(section)), p.newSections) << section;
        const QString text = tds::test::pdfText(pdf);
        ASSERT_FALSE(text.isEmpty()) << "the printed PDF could not be read back as text";
        // One box for each section of the year's list, in its order; those
        // of the statement's rows ticked (2022-23: 194Q, 194R and 194S).
        const QStringList listed = tds::masters::sectionsListed(QStringLiteral("26"), QString::fromLatin1(p.year));
        EXPECT_EQ(listed.contains(QStringLiteral("194Q")), p.newSections);
        EXPECT_EQ(listed.contains(QStringLiteral("194SP")), p.newSections);
        const QString boxes = text.mid(text.indexOf(QStringLiteral("Payments under the sections")));
        QStringList printed;
        for (auto it = QRegularExpression(QStringLiteral("\\[X?\\]")).globalMatch(boxes); it.hasNext();) printed << it.next().captured();
        printed = printed.mid(0, listed.size());
        EXPECT_EQ(printed.size(), listed.size()) << text.toStdString();
        if (p.newSections) {
            QStringList expected;
            for (const QString& s : listed)
                expected << (s == QLatin1String("194Q") || s == QLatin1String("194R") || s == QLatin1String("194S")
                                 ? QStringLiteral("[X]") : QStringLiteral("[]"));
            EXPECT_EQ(printed, expected) << text.toStdString();
        }
    }
}

// The heading of a Form 26Q print lists the sections of the Act its rows
// are made under in the statement's year, from the section master: 194Q,
// 194R and 194S from 2022-23, not yet in 2009-10, each section once (194J,
// not its clauses 194JA and 194JB; 194B, not its proviso row). A row names
// its section as the Act does: 194J(b), not the list's 194JB.
TEST_F(StatementPrints, TheHeadingListsTheFormsSectionsOfItsYearAndARowItsSectionAsTheActNamesIt) {
    db().executeScript(QStringLiteral(
        "INSERT INTO DEDUCTOR_TRANS (DRCODE, FMNo, quarter, prev_year, FQUARTER, PerName, Desig, Place) VALUES "
        "(1, '26', 'Y', '2023', 2, 'Anil Shah', 'Director', 'Mumbai');"
        "INSERT INTO CHALLAN_TRANS (FMNo, DRCODE, PREV_YEAR, QUARTER, FQUARTER, CHSRNO, SecCode, AmtDed, TotDeposit, BBC, "
        "ChNo, DtTrans) VALUES ('26', 1, '2023', 'Y', 2, 1, '194Q', 900, 900, '0510001', '00031', '2022-08-07');"
        "INSERT INTO Deductee_Trans (FMNo, DRCODE, PREV_YEAR, QUARTER, FQUARTER, CHSRNO, DEDSRNO, DECODE, SECCODE, Sec_Id, "
        "AMTPAY, AmtDed, DEDTOTTAXDEPO, Pan, DtAmtPaid) VALUES "
        "('26', 1, '2023', 'Y', 2, 1, 1, 11, '194Q', 67, 500000, 500, 500, 'ABCPK1234M', '2022-07-15'),"
        "('26', 1, '2023', 'Y', 2, 1, 2, 12, '194JB', 28, 30000, 3000, 3000, 'ABCPR1234S', '2022-07-20');"));
    ASSERT_TRUE(session_->dir().copyLayout(QStringLiteral("dos/f26Q.html")));
    frmSelDed& f = w(QStringLiteral("26"));
    struct Print { const char* year; int quarter; };
    for (const Print& p : {Print{"2023", 1}, Print{"2010", 1}}) {
        SCOPED_TRACE(p.year);
        const bool newSections = QLatin1String(p.year) == QLatin1String("2023");
        f.txtYrEnd->clear();
        QTest::keyClicks(f.txtYrEnd, QString::fromLatin1(p.year));
        f.cmbQuarter->setCurrentIndex(p.quarter);
        chooseDeductor(f, QStringLiteral("1"));
        const QString pdf = session_->dir().file(QStringLiteral("heading.pdf"));
        QFile::remove(pdf);
        f.ReportTarget = {tds::report::Destination::PdfFile, pdf};
        QTest::mouseClick(f.cmdOk, Qt::LeftButton);
        const QString text = tds::test::pdfText(pdf).simplified();
        ASSERT_FALSE(text.isEmpty()) << "the printed PDF could not be read back as text";
        const qsizetype from = text.indexOf(QStringLiteral("[See sections "));
        const qsizetype to = text.indexOf(QStringLiteral(" and rule 31A]"), from);
        ASSERT_TRUE(from >= 0 && to > from) << text.toStdString();
        const QStringList listed = text.mid(from + 14, to - from - 14).split(QStringLiteral(", "));
        // By hand, from the Act as amended to the year: the sections of
        // 2009-10's form, and those inserted since, in the Act's order.
        if (newSections) {
            const QStringList expected{"192A", "193",  "194",  "194A", "194B",   "194BB",  "194C",   "194D",  "194DA",
                                       "194EE", "194F", "194G", "194H", "194-I",  "194IA",  "194IC",  "194J",  "194K",
                                       "194LA", "194LBA", "194LBB", "194LBC", "194N", "194O", "194Q", "194R", "194S"};
            EXPECT_EQ(listed, expected) << text.toStdString();
        } else {
            // The form of 2009-10: its fourteen sections in their order.
            QStringList old;
            for (const QString& s : listed)
                if (QStringList{"193", "194", "194A", "194B", "194BB", "194C", "194D", "194EE", "194F", "194G", "194H",
                                "194-I", "194J", "194LA"}.contains(s))
                    old << s;
            EXPECT_EQ(old, (QStringList{"193", "194", "194A", "194B", "194BB", "194C", "194D", "194EE", "194F", "194G",
                                        "194H", "194-I", "194J", "194LA"}));
            for (const char* later : {"192A", "194DA", "194IA", "194K", "194N", "194Q", "194R", "194S", "194T"})
                EXPECT_FALSE(listed.contains(QLatin1String(later))) << later;
        }
        if (newSections) {
            const QStringList words = text.split(u' ');
            EXPECT_TRUE(words.contains(QStringLiteral("194J(b)"))) << text.toStdString();
            EXPECT_FALSE(words.contains(QStringLiteral("194JB"))) << text.toStdString();
        }
    }
}

// The columns of the statement prints: every heading word stands whole on
// its line, every section and figure whole in its cell and clear of the
// cell's borders, with figures of twelve digits (crores of rupees and
// paise); a nil row of Form 24Q states its total tax deducted, 0.00; a
// challan paid by book entry (a government deductor's) prints its Form 24G
// receipt and DDO serial numbers.
TEST_F(StatementPrints, EveryColumnHoldsItsHeadingsWordsAndItsWidestFigure) {
    db().executeScript(QStringLiteral(
        "UPDATE CHALLAN_TRANS SET AmtDed = 123456789.50, SurChg = 12345678.25, Cess = 1234567.75, Interest = 1234567.00, "
        "Others = 1234567.00, Fee = 1234567.00, TotDeposit = 123456789.50 WHERE FMNo IN ('24', '26') AND FQUARTER = 2;"
        // The salary statement's challan a government deductor paid by book
        // entry, with its Form 24G receipt and DDO serial numbers.
        "UPDATE CHALLAN_TRANS SET BookEntry = 'Y', RecNo24G = '2400123', DDOSeqNo = '000045' WHERE FMNo = '24';"
        "UPDATE Deductee_Trans SET AMTPAY = 123456789.50, AmtDed = 12345678.25, DEDTOTTAXDEPO = 12345678.25, TaxDed = '10.25'"
        " WHERE FMNo = '26' AND FQUARTER = 2;"
        "UPDATE [24_DEDUCTEE_TRANS] SET AmtPayCredit = 123456789.50, TDSITax = 12345678.25, TDSSChg = 1234567.75, "
        "EducationCess = 123456.50, TotIncDed = 13703702.50, TotTaxDep = 13703702.50 WHERE FQUARTER = 2 AND DeCode = 11;"
        // A nil row: nothing deducted, the total left as the row was saved.
        "INSERT INTO [24_DEDUCTEE_TRANS] (DrCode, Prev_Year, FQUARTER, DeCode, EmpSrNo, PAN, SecCode, AmtPayCredit, "
        "TDSITax, TotIncDed, TotTaxDep, DtPayCredit) VALUES (1, '2010', 2, 12, '2', 'ABCPR1234S', '192', 20000, NULL, NULL, "
        "NULL, '2009-09-30');"));
    struct Print { const char* tag; const char* layout; std::vector<const char*> headings; std::vector<const char*> codes; };
    const Print prints[] = {
        {"26", "dos/f26Q.html",
         {"Sl.", "Section", "Surcharge", "Rate", "deposited", "Interest", "Others", "Challan", "payee", "Address",
          "Country", "deduction", "payment"},
         {"194LBA", "194-I", "194DA", "194IA", "10.25"}},
        {"24", "dos/f24Q.html",
         {"Sl.", "Section", "Surcharge", "Cess", "deposited", "deducted", "Employee", "Challan", "payment", "deduction"},
         {"192"}}};
    for (const Print& p : prints) {
        SCOPED_TRACE(p.layout);
        ASSERT_TRUE(session_->dir().copyLayout(QString::fromLatin1(p.layout)));
        frmSelDed& f = w(QString::fromLatin1(p.tag));
        f.txtYrEnd->setText(QString());
        QTest::keyClicks(f.txtYrEnd, QStringLiteral("2010"));
        f.cmbQuarter->setCurrentIndex(1);
        chooseDeductor(f, QStringLiteral("1"));
        const QString pdf = session_->dir().file(QStringLiteral("columns.pdf"));
        QFile::remove(pdf);
        f.ReportTarget = {tds::report::Destination::PdfFile, pdf};
        QTest::mouseClick(f.cmdOk, Qt::LeftButton);
        const QString text = tds::test::pdfText(pdf);
        ASSERT_FALSE(text.isEmpty()) << "the printed PDF could not be read back as text";
        const QStringList words = text.simplified().split(u' ');
        for (const char* h : p.headings) EXPECT_TRUE(words.contains(QLatin1String(h))) << h << "\n" << text.toStdString();
        for (const char* c : p.codes) EXPECT_TRUE(words.contains(QLatin1String(c))) << c << "\n" << text.toStdString();
        for (const char* figure : {"123456789.50", "12345678.25"})
            EXPECT_TRUE(words.contains(QLatin1String(figure))) << figure << "\n" << text.toStdString();
        const QStringList touching = tds::test::figuresAtBorders(pdf, 1.0);
        EXPECT_TRUE(touching.isEmpty()) << touching.join(u' ').toStdString();
        // The Form 24G columns of a book entry's print only.
        const bool books = QLatin1String(p.tag) == QLatin1String("24");
        EXPECT_EQ(words.contains(QStringLiteral("24G")) && words.contains(QStringLiteral("receipt")) &&
                      words.contains(QStringLiteral("serial")),
                  books)
            << text.toStdString();
        EXPECT_EQ(words.contains(QStringLiteral("2400123")) && words.contains(QStringLiteral("000045")), books)
            << text.toStdString();
        if (QLatin1String(p.tag) == QLatin1String("24")) {
            // The nil row: its amount paid, then 0.00 for each tax and the total.
            QString nil;
            for (const QString& line : text.split(u'\n'))
                if (line.contains(QStringLiteral("20000.00"))) nil = line.simplified();
            EXPECT_TRUE(nil.contains(QStringLiteral("20000.00 0.00 0.00 0.00 0.00 0.00"))) << nil.toStdString() << "\n"
                                                                                             << text.toStdString();
        }
    }
}

// The deductor box takes no typing: F2, as in every box that takes its
// value from a list, and the keys that type, Return and Esc, open the list;
// Tab moves on and opens none.
TEST_F(StatementPrints, F2AndTheTypingKeysOpenTheDeductorList) {
    frmSelDed& f = w();
    const std::pair<const char*, Qt::Key> keys[] = {
        {"F2", Qt::Key_F2}, {"a letter", Qt::Key_O}, {"Return", Qt::Key_Return}, {"Esc", Qt::Key_Escape}};
    for (const auto& [name, key] : keys) {
        SCOPED_TRACE(name);
        f.txtDeductor->clear();
        f.txtDeductor->setProperty("Tag", QString());
        f.txtDeductor->setFocus();
        picks = {QStringLiteral("2")};
        tds::test::pressOnWindow(f.txtDeductor, key);
        EXPECT_TRUE(picks.isEmpty()) << name << " did not open the list";
        EXPECT_EQ(f.txtDeductor->text(), QStringLiteral("OTHER CO"));
        EXPECT_EQ(f.txtDeductor->property("Tag").toString(), QStringLiteral("2"));
    }
    f.txtDeductor->setFocus();
    picks = {QStringLiteral("1")};
    tds::test::pressOnWindow(f.txtDeductor, Qt::Key_Tab);
    EXPECT_EQ(picks.size(), 1) << "Tab opened the list";
    EXPECT_NE(QApplication::focusWidget(), f.txtDeductor);
    picks.clear();
}

// Print > TDS Forms while a statement of the form is the editor in front:
// the dialog starts on that statement's year, quarter and deductor, not on
// April-June; another form's editor leaves it as it was.
TEST_F(StatementPrints, OpenedOverAStatementItStartsOnItsQuarter) {
    tds::certificates::RegisterCertificateCommands();
    frmMain* m = frmMain::instance();
    m->resize(1366, 768);
    m->show();
    QApplication::setActiveWindow(m);
    ASSERT_TRUE(QTest::qWaitForWindowActive(m));
    auto* editor = new Frm2627_Q_NewLatest;
    editor->setTag(QStringLiteral("26"));
    editor->CurDrCode = 1;
    editor->CurPrevYear = QStringLiteral("2010");
    editor->CurFQuarter = 3;
    m->showChild(editor);
    auto press = [m](int command) {
        tds::ui::Ribbon* ribbon = m->RibbonBar();
        auto* tabs = ribbon->findChild<QTabBar*>();
        for (int t = 0; tabs && t < tabs->count(); ++t)
            if (tabs->tabText(t).remove(u'&') == QLatin1String("Print"))
                QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(t).center());
        QAbstractButton* b = ribbon->button(command);
        ASSERT_NE(b, nullptr);
        ASSERT_TRUE(b->isVisible());
        QTest::mouseClick(b, Qt::LeftButton);
        QCoreApplication::processEvents();
    };
    press(5005);
    frmSelDed* f = frmSelDed::instance();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->txtYrEnd->text(), QStringLiteral("2010"));
    EXPECT_EQ(f->cmbQuarter->currentText(), QStringLiteral("Oct - Dec"));
    EXPECT_EQ(f->txtDeductor->text(), QStringLiteral("ACME TRADERS"));
    EXPECT_EQ(f->txtDeductor->property("Tag").toString(), QStringLiteral("1"));
    delete f;
    // A 24Q print over the 26Q statement: nothing of it is taken.
    press(5004);
    f = frmSelDed::instance();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->txtDeductor->text().isEmpty());
}
