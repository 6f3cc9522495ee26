// The generator window driven through its widgets: the deductor's
// employees with their certificate numbers and flags, Select All, the
// print (tax-deposit rows seeded, the work table filled, one report), the
// double-click, and a seeding or fill that fails printing nothing.
#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include "certgen/frm_16_Generator.h"
#include "certgen_support.h"
#include "platform/ui/grid.h"
#include "shell/ModInWords.h"
#include "support/testsupport.h"
#include "support/window_keys.h"

using namespace tds::certgen;
using certgen_test::CertgenTest;
using certgen_test::pdfText;
using tds::ui::DialogScript;
using G = frm_16_Generator;

namespace {

class Generator : public CertgenTest {
protected:
    void SetUp() override {
        CertgenTest::SetUp();
        savedList_ = G::deductorList();
        savedOpener_ = G::worksheetOpener();
    }
    void TearDown() override {
        w_.reset();
        G::deductorList() = savedList_;
        G::worksheetOpener() = savedOpener_;
        CertgenTest::TearDown();
    }
    // The window of a run, the pick list answering `code`.
    G& open(const QString& formName = QStringLiteral("16"), const QString& year = QStringLiteral("2024")) {
        startRun(year, formName);
        seedFixture(year);
        G::deductorList() = [this](int, int, bool byName) {
            ++listCalls_;
            EXPECT_TRUE(byName);
            return answer_;
        };
        w_ = std::make_unique<G>(formName);
        w_->ReportTarget.destination = tds::report::Destination::PdfFile;
        w_->ReportTarget.pdfPath = pdf();
        w_->show();
        return *w_;
    }
    void choose(const QString& code) {
        answer_ = code;
        QTest::keyClick(w_->txtDeductor, Qt::Key_A);
    }
    QString pdf() const { return dir_->file(QStringLiteral("generator.pdf")); }
    QStringList gridRows() const {
        QStringList out;
        const auto* g = w_->flxGrd;
        for (int r = 1; r < g->Rows(); ++r)
            out << QStringList{g->TextMatrix(r, G::ColSrNo), g->TextMatrix(r, G::ColDrCode), g->TextMatrix(r, G::ColDeCode),
                               g->TextMatrix(r, G::ColCertNo), g->TextMatrix(r, G::ColName), g->TextMatrix(r, G::ColSalary),
                               g->TextMatrix(r, G::ColGenerated)}
                       .join(u'|');
        return out;
    }
    void tick(int row) { w_->flxGrd->setTextMatrix(row, G::ColSelect, QStringLiteral("True")); }

    std::unique_ptr<G> w_;
    QString answer_;
    int listCalls_ = 0;
    G::DeductorList savedList_;
    G::WorksheetOpener savedOpener_;
};

const QString kDeposits = QStringLiteral(
    "SELECT SRNO || '|' || PREV_YEAR || '|' || DRCODE || '|' || DECODE || '|' || M_AMOUNT || '|' || M_DATE || '|' || BBC || "
    "'|' || SChg || '|' || EdCess || '|' || TotTaxDepo || '|' || ChqNo || '|' || ChalNo || '|' || Fquarter || '|' || "
    "RecNo24G || '|' || DDOSeqNo FROM F16_GRD1_ANNUAL ORDER BY SRNO");

} // namespace

TEST_F(Generator, ListsTheDeductorsEmployeesWithTheirFlags) {
    G& w = open();
    QTest::keyClick(w.txtDeductor, Qt::Key_Escape);   // dropped: no list
    EXPECT_EQ(listCalls_, 0);
    choose(QString());                                // cancelled: nothing changes
    EXPECT_EQ(listCalls_, 1);
    EXPECT_EQ(w.flxGrd->Rows(), 1);
    choose(QStringLiteral("1"));
    EXPECT_EQ(w.txtDeductor->text(), QStringLiteral("ACME INDUSTRIES"));
    EXPECT_EQ(w.txtDeductor->property("Tag").toString(), QStringLiteral("1"));
    // By name, the employee without a master row first; salary details
    // count in quarter 4 only; 202 has no worksheet.
    EXPECT_EQ(gridRows(), (QStringList{QStringLiteral("1|1|203|||Yes|Yes"), QStringLiteral("2|1|201|CERT-201|Asha Menon|Yes|Yes"),
                                       QStringLiteral("3|1|202||Bala Iyer|No|No")}));
    // A deductor without salary rows is told; a code that is gone empties.
    DialogScript::answerMessage(tds::ui::MsgResult::OK);
    db().execute(QStringLiteral("INSERT INTO DEDUCTOR_MASTER (DRCODE, DNAME) VALUES (3, 'NEW CO')"));
    choose(QStringLiteral("3"));
    EXPECT_EQ(DialogScript::messages().back(),
              QStringLiteral("Could not find any Deductee Entries.\n\nLooked for the salary details (Annexure II) of the "
                             "24Q statements of NEW CO (code 3) for the year 2023-24."));
    EXPECT_EQ(w.flxGrd->Rows(), 1);
    // One whose employee has only deduction rows of the first quarter is told
    // what the list is made from and what is missing.
    DialogScript::answerMessage(tds::ui::MsgResult::OK);
    db().execute(QStringLiteral("INSERT INTO [24_DEDUCTEE_TRANS] (SRNO, DrCode, Prev_Year, FQUARTER, DeCode, TDSITax) "
                                "VALUES (91, 3, '2024', 1, 401, 500), (92, 3, '2024', 1, 402, 700)"));
    choose(QStringLiteral("3"));
    EXPECT_EQ(DialogScript::messages().back(),
              QStringLiteral("Could not find any Deductee Entries.\n\nLooked for the salary details (Annexure II) of the "
                             "24Q statements of NEW CO (code 3) for the year 2023-24.\n2 employee(s) have only deduction "
                             "rows (Annexure I) of quarter 1: enter their salary details on the salary tab of the quarter "
                             "4 statement."));
    EXPECT_EQ(w.flxGrd->Rows(), 1);
    choose(QStringLiteral("99"));
    EXPECT_EQ(w.txtDeductor->text(), QString());
    EXPECT_EQ(w.txtDeductor->property("Tag").toString(), QString());
}

TEST_F(Generator, SelectAllAndPrintSeedsFillsAndPrintsOneReport) {
    G& w = open();
    choose(QStringLiteral("1"));
    tds::test::mousePress(w.chkSelAll);
    // Every row, the one without a master row too.
    EXPECT_EQ(w.TickedEmployees(), (std::vector<long long>{203, 201, 202}));
    // The bar goes over the three employees' seeding and fill, then the
    // two certificates laid out.
    std::vector<int> bar;
    QObject::connect(w.pbr, &QProgressBar::valueChanged, &w, [&bar](int v) { bar.push_back(v); });
    // 202 has no worksheet: named, and the others printed.
    DialogScript::answerMessage(tds::ui::MsgResult::OK);
    DialogScript::answerMessage(tds::ui::MsgResult::Yes);   // no statement of quarter 3: print as it stands
    tds::test::mousePress(w.cmdCertgen);
    ASSERT_GE(DialogScript::messages().size(), 2);
    const QString missing = DialogScript::messages()[DialogScript::messages().size() - 2];
    EXPECT_TRUE(missing.startsWith(
        QStringLiteral("Form No.16 is printed without these employees:\n\n    Bala Iyer (code 202)\n\n")))
        << missing.toStdString();
    // Part A of the two printed lacks the third quarter: asked first.
    const QString asked = DialogScript::messages().back();
    EXPECT_TRUE(asked.contains(QStringLiteral("Asha Menon (code 201): no 24Q statement of quarter 3 of 2023-24")))
        << asked.toStdString();
    EXPECT_TRUE(asked.contains(QStringLiteral("employee (code 203): no 24Q statement of quarter 3")));
    EXPECT_FALSE(asked.contains(QStringLiteral("blank")) && asked.contains(QStringLiteral("father")));
    EXPECT_EQ(bar, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(w.pbr->maximum(), 9);

    // Deposit rows in grid order, numbered on: a line for a surcharge or
    // cess deposited without tax, none for a deduction of nothing, the
    // challan of form 24 only (none found: empty texts).
    const QStringList deposits = {
        "1|2024|1|203|500|2023-07-08|0510310|0|20|520||66666|1||",
        "2|2024|1|203|700|2023-10-07|0510308|0|28|728|CHQ-Q2|22222|2|R24G-2|DDO-2",
        "3|2024|1|201|2000|2023-07-07|0510308|0|80|2080|CHQ-Q1|11111|1||",
        "4|2024|1|201|2250|2023-10-07|0510308|0|90|2340|CHQ-Q2|22222|2|R24G-2|DDO-2",
        "5|2024|1|201|2250|2024-01-07|0510309|0|90|2340.5|CHQ-Q3|33333|3||",
        "6|2024|1|201|2500|2024-04-30|0510308|0|100|2600||44444|4||",
        "7|2024|1|201|0|2024-04-30|0510308|50|0|50||55555|4||",
        "8|2024|1|202|1000|2023-10-07|0510308|0|40|1040|CHQ-Q2|22222|2|R24G-2|DDO-2"};
    EXPECT_EQ(column(kDeposits), deposits);

    // The work table: one row per employee with a worksheet, keyed by its
    // row; text columns "" for NULL, the twelve defaulted amounts 0, the
    // others as stored; the total as text and its words with two decimals;
    // the fourth quarter's person and the year's receipt numbers.
    const QString row = QStringLiteral(
        "SELECT SRNO || '|' || prev_year || '|' || drcode || '|' || dEcode || '|' || TDSCIRC || '|' || PERFROM || '|' || "
        "IFNULL(f1a, 'null') || '|' || IFNULL(f1b, 'null') || '|' || IFNULL(f2C, 'null') || '|' || f80C || '|' || "
        "IFNULL(f80C1, 'null') || '|' || Ded_80CCD_1B_Gross || '|' || IFNULL(Ded_80CCD_1B_Dedctble, 'null') || '|' || "
        "Ded_80G_Qualfy || '|' || TotalDedChaptrVIA || '|' || IFNULL(f12, 'null') || '|' || IFNULL(IncEdCess, 'null') || "
        "'|' || FQUARTER || '|' || RecNo24G || '|' || AmtInwords || '|' || EmpSrNo || '|' || PerName || '|' || PLACE || '|' || "
        "RDate || '|' || CITPin || '|' || AckQ1 || '|' || AckQ2 || '|' || AckQ3 || '|' || AckQ4 FROM Z_16_Annual ORDER BY SRNO");
    const QString statement = QStringLiteral("Ravi D'Souza|Pune|2024-05-31|411001|ACK-Q1|ACK-Q2||ACK-Q4");
    const QStringList work = {
        "5|2024|1|201|CERT-201|01/04/2023|600000|25000|75000|(a) Section 80C|0|0|null|0|176000|10375.5|415.02|0|9410.5|" +
            ModInWords::AmountInWords(QStringLiteral("9410.50")) + "|7|" + statement,
        "7|2024|1|203|||120000|null|null||null|0|null|0|0|null|null|4|1248|" +
            ModInWords::AmountInWords(QStringLiteral("1248.00")) + "||" + statement};
    EXPECT_EQ(column(row), work);

    // One report, a certificate per employee.
    const QString text = pdfText(pdf()).simplified();
    ASSERT_FALSE(text.isEmpty());
    for (const char* s : {"FORM NO. 16", "PART A", "PART B (Annexure)", "Asha Menon", "CERT-201", "ABCPM1234A",
                          "ACME INDUSTRIES", "PNEA12345B", "Aayakar Bhavan", "ACK-Q1", "ACK-Q4", "9410.50", "1248.00"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s;
    EXPECT_FALSE(text.contains(QStringLiteral("Bala Iyer")));   // no worksheet
    EXPECT_FALSE(text.contains(QStringLiteral("16AA")));
    EXPECT_FALSE(w.pbr->isVisible());
    EXPECT_TRUE(w.cmdCertgen->isEnabled());

    // A second print adds no deposit row: each employee has its lines.
    QFile::remove(pdf());
    DialogScript::answerMessage(tds::ui::MsgResult::OK);
    DialogScript::answerMessage(tds::ui::MsgResult::Yes);   // no statement of quarter 3: print as it stands
    tds::test::mousePress(w.cmdCertgen);
    EXPECT_EQ(column(kDeposits), deposits);
    EXPECT_TRUE(QFile::exists(pdf()));
}

// The generator prints from its own two layouts: up to the year end 2018
// f16_Q_Annual_New (for now the lines of the worksheet's 2011 to 2018
// layout, also for 2010, without the worksheet's layout of the years
// before 2011), from 2019 f16_Q_Annual_2019_Onward.
TEST_F(Generator, PrintsFromItsOwnTwoLayouts) {
    ASSERT_TRUE(QFile::remove(dir_->file(QStringLiteral("Report/f16_Q_Annual.html"))));
    struct Case { const char* year; const char* line; } cases[] = {
        {"2010", "13. Education Cess @3%"}, {"2018", "13. Education Cess @3%"}, {"2019", "Rebate under section 87A"}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.year);
        G& w = open(QStringLiteral("16"), QString::fromLatin1(k.year));
        choose(QStringLiteral("1"));
        tds::test::mousePress(w.chkSelAll);
        QFile::remove(pdf());
        DialogScript::answerMessage(tds::ui::MsgResult::OK);   // Bala Iyer has no worksheet
        DialogScript::answerMessage(tds::ui::MsgResult::Yes);   // no statement of quarter 3: print as it stands
        tds::test::mousePress(w.cmdCertgen);
        const QString text = pdfText(pdf()).simplified();
        ASSERT_FALSE(text.isEmpty());
        EXPECT_TRUE(text.contains(QStringLiteral("Asha Menon")));
        EXPECT_TRUE(text.contains(QString::fromLatin1(k.line)));
        w_.reset();
    }
}

// Form 16AA for the last year end the rules have it, on its own layout:
// the form's heading and its particulars of the return, never Form 16's
// Part A retitled.
TEST_F(Generator, Form16AAPrintsUnderItsOwnNameAndKeepsExistingLines) {
    G& w = open(QStringLiteral("16AA"), QStringLiteral("2010"));
    // Lines from the worksheet are kept, whoever wrote them.
    db().execute(QStringLiteral("INSERT INTO F16_GRD1_ANNUAL (SRNO, PREV_YEAR, DRCODE, DECODE, M_AMOUNT, TotTaxDepo, Fquarter) "
                                "VALUES (50, '2010', 1, 201, 1000, 1000, 0)"));
    db().execute(QStringLiteral("UPDATE FORM_16_Annual SET TEL = '020-2444', Ward = 'Ward 5(2)' WHERE dEcode = 201"));
    choose(QStringLiteral("1"));
    tick(2);   // Asha Menon
    DialogScript::answerMessage(tds::ui::MsgResult::Yes);   // no statement of quarter 3: print as it stands
    tds::test::mousePress(w.cmdCertgen);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM F16_GRD1_ANNUAL")), QStringLiteral("1"));
    EXPECT_EQ(value(QStringLiteral("SELECT RecNo24G FROM Z_16_Annual")), QStringLiteral("1000"));
    const QString text = pdfText(pdf()).simplified();
    ASSERT_FALSE(text.isEmpty());
    for (const char* s : {"FORM NO. 16AA", "[See third proviso to rule 12(1)(b) and rule 31(1)(a)]", "-cum-Return of income",
                          "Asha Menon", "020-2444", "Ward 5(2)", "PARTICULARS OF BANK ACCOUNT",
                          "Certified that a sum of Rs. 1000.00", "4. Deductions under section 16: (a) Standard deduction 50000.00",
                          "5. Aggregate of 4(a) to (c) 52500.00"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(s))) << s << "\n" << text.left(1500).toStdString();
    // The worksheet's line of no quarter is printed among the deposits.
    EXPECT_TRUE(text.contains(QStringLiteral("Total 1000.00"))) << text.toStdString();
    for (const char* s : {"PART A", "Form No. 16 shall", "Legend used in Form 16"})
        EXPECT_FALSE(text.contains(QString::fromLatin1(s))) << s;
}

// After 2010 the rules have no Form 16AA (the Income-tax (6th Amendment)
// Rules, 2010 substituted rule 31 without it): the generator says so for
// the year asked, seeds and prints nothing, and is not offered from the
// menu either.
TEST_F(Generator, Form16AAIsNotPrintedForALaterYear) {
    struct Case { const char* year; const char* shown; } cases[] = {{"2011", "2010-11"}, {"2019", "2018-19"}, {"2025", "2024-25"}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.year);
        G& w = open(QStringLiteral("16AA"), QString::fromLatin1(k.year));
        choose(QStringLiteral("1"));
        tick(2);
        DialogScript::answerMessage(tds::ui::MsgResult::OK);
        QTest::mouseClick(w.cmdCertgen, Qt::LeftButton);
        ASSERT_FALSE(DialogScript::messages().isEmpty());
        EXPECT_EQ(DialogScript::messages().back(),
                  QStringLiteral("Form No. 16AA is not printed for the year %1: the form was omitted from the Income-tax "
                                 "Rules from 1 April 2010, when rule 31 was substituted to name Form No. 16 alone for "
                                 "salaries (the year ending 31/03/2010 is the last it is printed for).\n\nPlease print "
                                 "Form No. 16 for this year.")
                      .arg(QLatin1String(k.shown)));
        EXPECT_FALSE(QFile::exists(pdf()));
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM F16_GRD1_ANNUAL")), QStringLiteral("0"));
        w_.reset();
        const int before = int(DialogScript::messages().size());
        DialogScript::answerMessage(tds::ui::MsgResult::OK);
        G::ShowGenerator(QStringLiteral("16AA"));   // told, no window
        EXPECT_EQ(int(DialogScript::messages().size()), before + 1);
        EXPECT_TRUE(DialogScript::messages().back().startsWith(
            QStringLiteral("Form No. 16AA is not printed for the year %1").arg(QLatin1String(k.shown))));
    }
}

// The last item of Part B leads into the verification under it: item 19
// never stands on a page apart from the verification's first line. The
// employee's Part B of the year ending 2019 puts item 19 at the foot of a
// page, with room for it but not for the verification; printed with a
// short and with a long verification (the designation of the responsible
// person running on for lines), the words read back by their places.
TEST_F(Generator, Item19StandsOnThePageOfTheVerification) {
    int carried = 0;
    for (int words : {0, 40}) {
        SCOPED_TRACE(words);
        G& w = open(QStringLiteral("16"), QStringLiteral("2019"));
        QStringList more;
        for (int i = 0; i < words; ++i) more << QStringLiteral("Designation%1").arg(i);
        db().execute(QStringLiteral("UPDATE DEDUCTOR_TRANS SET Desig = ? WHERE FQUARTER = 4"),
                     {tds::db::Value((QStringLiteral("Director ") + more.join(u' ')).trimmed())});
        choose(QStringLiteral("1"));
        tick(2);   // Asha Menon
        QFile::remove(pdf());
        DialogScript::answerMessage(tds::ui::MsgResult::Yes);   // no statement of quarter 3: print as it stands
        QTest::mouseClick(w.cmdCertgen, Qt::LeftButton);
        const QStringList printed = tds::test::pdfWords(pdf());
        if (printed.isEmpty()) GTEST_SKIP() << "no pdftotext";
        // Part B's items 18 and 19 ("19. Net tax payable") and the first
        // line of the verification after them.
        int item18 = 0, item19 = 0, verification = 0;
        for (int i = 0; i + 1 < printed.size(); ++i) {
            const QStringList f = printed[i].split(u' '), g = printed[i + 1].split(u' ');
            if (f[3] == u"18." && g[3] == u"Less:") item18 = f[0].toInt();
            if (f[3] == u"19." && g[3] == u"Net") item19 = f[0].toInt();
            if (item19 > 0 && verification == 0 && f[3] == u"Verification") verification = f[0].toInt();
        }
        ASSERT_GT(item18, 0);
        ASSERT_GT(item19, 0);
        ASSERT_GT(verification, 0);
        EXPECT_EQ(item19, verification) << "item 19 on page " << item19 << ", the verification on page " << verification;
        if (item18 < item19) ++carried;   // the page's foot fell between the items
        w_.reset();
    }
    // Item 19 fell at a page's foot, and the verification took it along.
    EXPECT_GT(carried, 0);
}

TEST_F(Generator, NothingTickedFillsAnEmptyTableAndPrintsNothing) {
    G& w = open();
    db().execute(QStringLiteral("INSERT INTO Z_16_Annual (SRNO, drcode, prev_year) VALUES (999, 1, '2024')"));
    choose(QStringLiteral("1"));
    tds::test::mousePress(w.cmdCertgen);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Z_16_Annual")), QStringLiteral("0"));
    EXPECT_FALSE(QFile::exists(pdf()));
}

TEST_F(Generator, AFailingSeedingOrFillRollsBackAndPrintsNothing) {
    G& w = open();
    db().execute(QStringLiteral("INSERT INTO Z_16_Annual (SRNO, drcode, prev_year, dEcode) VALUES (999, 1, '2024', 201)"));
    choose(QStringLiteral("1"));
    tds::test::mousePress(w.chkSelAll);
    // The third employee's first line is refused: the lines of the two
    // before it go too, the earlier work table stays, nothing is printed.
    db().execute(QStringLiteral("CREATE TRIGGER refuse_seed BEFORE INSERT ON F16_GRD1_ANNUAL WHEN NEW.DECODE = 202 "
                                "BEGIN SELECT RAISE(ABORT, 'refused by the test'); END"));
    DialogScript::answerMessage(tds::ui::MsgResult::OK);
    tds::test::mousePress(w.cmdCertgen);
    EXPECT_TRUE(DialogScript::messages().back().contains(QStringLiteral("refused by the test")));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM F16_GRD1_ANNUAL")), QStringLiteral("0"));
    EXPECT_EQ(column(QStringLiteral("SELECT SRNO FROM Z_16_Annual")), QStringList{QStringLiteral("999")});
    EXPECT_FALSE(QFile::exists(pdf()));
    EXPECT_TRUE(w.cmdCertgen->isEnabled());

    // The fill refused at its second employee: the table as it was.
    db().execute(QStringLiteral("DROP TRIGGER refuse_seed"));
    db().execute(QStringLiteral("CREATE TRIGGER refuse_fill BEFORE INSERT ON Z_16_Annual WHEN NEW.dEcode = 201 "
                                "BEGIN SELECT RAISE(ABORT, 'fill refused'); END"));
    DialogScript::answerMessage(tds::ui::MsgResult::OK);
    tds::test::mousePress(w.cmdCertgen);
    EXPECT_TRUE(DialogScript::messages().back().contains(QStringLiteral("fill refused")));
    EXPECT_EQ(column(QStringLiteral("SELECT SRNO FROM Z_16_Annual")), QStringList{QStringLiteral("999")});
    EXPECT_FALSE(QFile::exists(pdf()));
}

TEST_F(Generator, DoubleClickOpensTheEmployeesWorksheet) {
    struct Opened {
        QString year, form, drName;
        int drCode = -1, quarter = -1;
        long long deCode = -1;
        QWidget* parent = nullptr;
    };
    std::vector<Opened> opened;
    G::worksheetOpener() = [&](const QString& y, int d, long long e, const QString& f, const QString& n, int q, QWidget* p) {
        opened.push_back({y, f, n, d, q, e, p});
    };
    G& w = open();
    w.flxGrd_DblClick();   // before a deductor: nothing
    EXPECT_TRUE(opened.empty());
    choose(QStringLiteral("1"));
    w.flxGrd->select(2, G::ColName);
    w.flxGrd_DblClick();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].year, QStringLiteral("2024"));
    EXPECT_EQ(opened[0].drCode, 1);
    EXPECT_EQ(opened[0].deCode, 201);
    EXPECT_EQ(opened[0].form, QStringLiteral("16"));
    EXPECT_EQ(opened[0].drName, QStringLiteral("ACME INDUSTRIES"));
    EXPECT_EQ(opened[0].quarter, 0);
    EXPECT_EQ(opened[0].parent, &w);
}

// A certificate number typed into the grid is the one printed, and is the
// employee's from then on.
TEST_F(Generator, TheCertificateNumberTypedIsPrintedAndKept) {
    G& w = open();
    choose(QStringLiteral("1"));
    int row = -1;
    for (int r = 1; r < w.flxGrd->Rows(); ++r)
        if (w.flxGrd->TextMatrix(r, G::ColDeCode) == QLatin1String("201")) row = r;
    ASSERT_GT(row, 0);
    EXPECT_EQ(w.flxGrd->TextMatrix(row, G::ColCertNo), QStringLiteral("CERT-201"));
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.flxGrd->setFocus();
    w.flxGrd->select(row, G::ColCertNo);
    QTest::keyClick(w.flxGrd, 'K');
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QStringLiteral("X-77"));
    QTest::keyClick(editor, Qt::Key_Return);
    tick(row);
    DialogScript::answerMessage(tds::ui::MsgResult::Yes);   // no statement of quarter 3: print as it stands
    QTest::mouseClick(w.cmdCertgen, Qt::LeftButton);
    const QString text = pdfText(pdf()).normalized(QString::NormalizationForm_KC).simplified();
    EXPECT_TRUE(text.contains(QStringLiteral("Certificate No.: KX-77"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("CERT-201")));
    EXPECT_EQ(column(QStringLiteral("SELECT TDSCIRC FROM FORM_16_Annual WHERE dEcode = 201")), QStringList{"KX-77"});
}
