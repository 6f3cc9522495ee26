// The one work-table fill and print of the annual Form 16, as the
// generator and the worksheet call it: the formulas of each caller, the
// layout by year end, and each year class's layout printed to PDF with its
// own Part B lines and figures, the receipt numbers with and without
// showAck, and the total in words.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <QTextDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QTextDocument>

#include "certgen/AnnualDeposits.h"
#include "certgen_support.h"
#include "certificates/AnnualForm16.h"
#include "shell/ModInWords.h"

using namespace tds::certificates::annual;
using certgen_test::CertgenTest;
using certgen_test::pdfText;

TEST(AnnualPrintRules, LayoutByYearEndAndTheFormulasOfEachCaller) {
    const std::pair<int, const char*> layouts[] = {
        {2005, "\\Report\\f16_Q_Annual.rpt"},          {2010, "\\Report\\f16_Q_Annual.rpt"},
        {2011, "\\Report\\f16Q_Annual_New.rpt"},       {2018, "\\Report\\f16Q_Annual_New.rpt"},
        {2019, "\\Report\\f16_Q_Annual_2019_Onward.rpt"}, {2024, "\\Report\\f16_Q_Annual_2019_Onward.rpt"}};
    for (const auto& [year, file] : layouts) EXPECT_EQ(ReportFileFor(year), QString::fromLatin1(file)) << year;
    // The generator's own two: up to 2018 and from 2019.
    const std::pair<int, const char*> generator[] = {
        {2005, "\\Report\\f16_Q_Annual_New.rpt"}, {2010, "\\Report\\f16_Q_Annual_New.rpt"},
        {2018, "\\Report\\f16_Q_Annual_New.rpt"}, {2019, "\\Report\\f16_Q_Annual_2019_Onward.rpt"},
        {2024, "\\Report\\f16_Q_Annual_2019_Onward.rpt"}};
    for (const auto& [year, file] : generator)
        EXPECT_EQ(ReportFileFor(year, LayoutOwner::Generator), QString::fromLatin1(file)) << year;

    AnnualPrint g;
    g.drCode = 12;
    g.year = QStringLiteral("2024");
    g.formName = QStringLiteral("16AA");
    EXPECT_EQ(AnnualFormulas(g), (QStringList{QStringLiteral("DrCode=12"), QStringLiteral("Prev_Year='2024'"),
                                              QStringLiteral("FQUARTER=0"), QStringLiteral("showAck=1"),
                                              QStringLiteral("FrmName='16AA'")}));
    // The worksheet's one employee: the amount with two decimals and its
    // words (12345.5 is read as rupees and fifty paise).
    AnnualPrint ws = g;
    ws.formName = QStringLiteral("16");
    ws.showAck = false;
    ws.deCode = 77;
    ws.total = *tds::Decimal::parse(QStringLiteral("12345.5"));
    EXPECT_EQ(AnnualFormulas(ws),
              (QStringList{QStringLiteral("DrCode=12"), QStringLiteral("Prev_Year='2024'"), QStringLiteral("Amount='12345.50'"),
                           QStringLiteral("AmtInWords='") + ModInWords::AmountInWords(QStringLiteral("12345.50")) + u'\'',
                           QStringLiteral("DeCode=77"), QStringLiteral("FQUARTER=0"), QStringLiteral("showAck=0"),
                           QStringLiteral("FrmName='16'")}));
    EXPECT_TRUE(AnnualFormulas(ws)[3].contains(QStringLiteral("Paise")));
}

namespace {

class AnnualLayouts : public CertgenTest {
protected:
    QString printed(const QString& year, bool showAck, const QString& change = QString()) {
        return printedPages(year, showAck, change).simplified();
    }
    // The text as pdftotext lays it out, pages apart; `change` is run on
    // the fixture before the print.
    QString printedPages(const QString& year, bool showAck, const QString& change = QString()) {
        return pdfText(printedFile(year, showAck, change));
    }
    // The PDF file of that print.
    QString printedFile(const QString& year, bool showAck, const QString& change = QString(),
                        const QString& formName = QString()) {
        startRun(year);
        seedFixture(year);
        if (!change.isEmpty()) db().executeScript(change);
        tds::certgen::DepositSeeding s;
        s.drCode = 1;
        s.year = year;
        s.deCodes = {201};
        tds::certgen::SeedAnnualDeposits(db(), s);
        AnnualFill f;
        f.drCode = 1;
        f.year = year;
        f.deCodes = {201};
        int told = 0;
        f.progress = [&told](int done, int all) {
            ++told;
            EXPECT_EQ(all, 1);
            EXPECT_EQ(done, told);
        };
        EXPECT_EQ(FillAnnualWorkTable(db(), f), 1);
        EXPECT_EQ(told, 1);
        AnnualPrint p;
        p.drCode = 1;
        p.year = year;
        p.showAck = showAck;
        if (!formName.isEmpty()) p.formName = formName;
        const QString file = dir_->file(QStringLiteral("annual_%1_%2.pdf").arg(year).arg(showAck));
        tds::returns::ReportOutput out{tds::report::Destination::PdfFile, file};
        PrintAnnualForm16(db(), p, out, nullptr);
        return file;
    }
};

// The lines of a PDF file, page by page, top to bottom: the words that
// pdftotext -bbox places on one line (tops within two points), left to right.
struct PrintedLine {
    int page = 0;
    qreal y = 0;
    QStringList words;
    QString text() const { return words.join(u' '); }
};
std::vector<PrintedLine> printedLines(const QString& pdf) {
    struct Word {
        int page;
        qreal x, y;
        QString text;
    };
    std::vector<Word> words;
    for (const QString& w : tds::test::pdfWords(pdf)) {
        const QStringList f = w.split(u' ');
        if (f.size() >= 4) words.push_back({f[0].toInt(), f[1].toDouble(), f[2].toDouble(), f.mid(3).join(u' ')});
    }
    std::stable_sort(words.begin(), words.end(), [](const Word& a, const Word& b) {
        if (a.page != b.page) return a.page < b.page;
        if (std::abs(a.y - b.y) >= 2) return a.y < b.y;
        return a.x < b.x;
    });
    std::vector<PrintedLine> lines;
    for (const Word& w : words) {
        if (lines.empty() || lines.back().page != w.page || std::abs(lines.back().y - w.y) >= 2)
            lines.push_back({w.page, w.y, {}});
        lines.back().words << w.text;
    }
    return lines;
}

} // namespace

// Whatever the number of deposits moves the page breaks to, with figures
// of eight digits: no heading is the last line of a page (the page number
// aside), each verification stands whole with its signature on one page,
// and the regime question has its answer beside its last word.
TEST_F(AnnualLayouts, PageBreaksKeepHeadingsVerificationsAndAnswersWithWhatTheyBelongTo) {
    static const QRegularExpression pageNumber(QStringLiteral("^\\d+$"));
    const char* const headings[] = {"Summary of amount paid", "I. DETAILS OF TAX", "II. DETAILS OF TAX", "Verification",
                                    "PART B", "DETAILS OF SALARY PAID", "10. Deductions under Chapter VI-A"};
    const QStringList amountHeadings{"Gross", "Qualifying", "Deductible", "Amount"};
    // Each step adds a deposit row to Part A and a line of the employee's
    // address to the heading of Part B.
    for (int deposits = 0; deposits <= 40; ++deposits) {
        SCOPED_TRACE(deposits);
        const QString pdf = printedFile(
            QStringLiteral("2024"), true,
            QStringLiteral("UPDATE FORM_16_Annual SET f1a = 12345678, TotalTaxableIncome = 12345678, f12 = 3456789, "
                           "IncEdCess = 138272, WhthrOptTx_1115BAC = 'No' WHERE dEcode = 201;"
                           "UPDATE DEDUCTEE_MASTER SET DNAME = 'Asha Menon' || substr('%2', 1, %1 * 12) "
                           "WHERE DECODE = 201;"
                           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                           "INSERT INTO F16_GRD1_ANNUAL (SRNO, PREV_YEAR, DRCODE, DECODE, M_AMOUNT, SChg, EdCess, "
                           "TotTaxDepo, ChqNo, M_DATE, BBC, ChalNo, Fquarter) "
                           "SELECT 100 + i, '2024', 1, 201, 12345678, 0, 493827, 12839505, 'CHQ-' || i, '2023-07-07', "
                           "'0510308', 10000 + i, 1 FROM n WHERE %1 > 0;")
                .arg(deposits)
                .arg(QStringLiteral(" Lakshmi Devi").repeated(41)));
        const std::vector<PrintedLine> lines = printedLines(pdf);
        ASSERT_FALSE(lines.empty()) << "the printed PDF could not be read back";
        for (size_t i = 0; i < lines.size(); ++i) {
            const PrintedLine& l = lines[i];
            const bool pageNo = l.words.size() == 1 && pageNumber.match(l.words[0]).hasMatch();
            if (pageNo) continue;
            // The last line of its page: the next is on another page, or is
            // that page's number.
            const bool last = i + 1 == lines.size() || lines[i + 1].page != l.page ||
                              (lines[i + 1].words.size() == 1 && pageNumber.match(lines[i + 1].words[0]).hasMatch() &&
                               (i + 2 == lines.size() || lines[i + 2].page != l.page));
            if (!last) continue;
            for (const char* h : headings)
                EXPECT_FALSE(l.text().startsWith(QString::fromLatin1(h)))
                    << "page " << l.page << " ends with the heading \"" << l.text().toStdString() << "\"";
            bool onlyAmountHeadings = true;
            for (const QString& w : l.words) onlyAmountHeadings = onlyAmountHeadings && amountHeadings.contains(w);
            EXPECT_FALSE(onlyAmountHeadings) << "page " << l.page << " ends with \"" << l.text().toStdString() << "\"";
        }
        int verifications = 0;
        for (size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].words.value(0) != QLatin1String("Verification")) continue;
            ++verifications;
            size_t sign = i + 1;
            while (sign < lines.size() && !lines[sign].words.contains(QStringLiteral("Designation:"))) ++sign;
            ASSERT_LT(sign, lines.size());
            EXPECT_EQ(lines[sign].page, lines[i].page) << "the verification on page " << lines[i].page
                                                       << " is signed on page " << lines[sign].page;
        }
        EXPECT_EQ(verifications, 2);
        bool asked = false;
        for (const PrintedLine& l : lines) {
            const qsizetype q = l.words.indexOf(QStringLiteral("115BAC(1A)?"));
            if (q < 0) continue;
            asked = true;
            EXPECT_EQ(l.words.value(q + 1), QStringLiteral("No")) << l.text().toStdString();
            EXPECT_EQ(l.words.value(q - 1), QStringLiteral("u/s")) << l.text().toStdString();
        }
        EXPECT_TRUE(asked);
    }
}

namespace {

} // namespace

TEST_F(AnnualLayouts, EachYearClassPrintsItsOwnLinesAndFigures) {
    struct Case {
        const char* year;
        std::vector<const char*> present;
        std::vector<const char*> absent;
    } cases[] = {
        {"2024",
         {"Assessment Year: 2024-25", "(h) Total amount of exemption claimed", "(e) Deductions in respect of amount paid", "14. Rebate under section 87A",
          "16. Health and Education Cess", "[3+1(e)-5]", "19. Net tax payable (17-18)", "625000.00", "550000.00", "497500.00",
          "492500.00", "316500.00", "10890.52", "10891.00"},
         {"Education Cess @3%", "18. Less: (a)", "Balance (1-2)", "[(3+1(e)-5]", "Tax payable / refundable",
          "16. Health and education cess"}},
        {"2015",
         {"Assessment Year: 2015-16", "3. Balance (1-2)", "13. Education Cess @3%", "14. Tax payable (12+13)",
          "17. Tax payable / refundable (14 - 15)", "620000.00", "567500.00", "547500.00",
          "10790.52", "10791.00"},
         {"Rebate under section 87A", "13. Surcharge", "18. Less: (a)", "10890.52", "Health and Education Cess"}},
        {"2010",
         {"Assessment Year: 2010-11", "13. Surcharge (on tax computed at S.No. 12)", "15. Tax payable (12+13+14)",
          "18. Less: (a) Tax deducted at source u/s 192(1)", "19. Tax Payable / Refundable (17 - 18)", "10890.52", "10891.00",
          "9360.00", "9860.00", "1031.00"},
         {"Rebate under section 87A", "Education Cess @3%"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.year);
        const QString text = printed(QString::fromLatin1(c.year), true);
        ASSERT_FALSE(text.isEmpty());
        // Part A of every class: the parties, the quarters with their
        // receipt numbers, the deposits and the total in words.
        for (const char* s : {"FORM NO. 16", "PART A", "PART B (Annexure)", "ACME INDUSTRIES", "Plot 7 MIDC", "PNEA12345B",
                              "AAACA1234F", "Asha Menon", "Flat 4 Rose Court", "ABCPM1234A", "CERT-201",
                              "01/04/2023", "31/03/2024", "Aayakar Bhavan", "Q1 ACK-Q1", "Q2 ACK-Q2", "Q4 ACK-Q4",
                              "0510309", "07/01/2024", "33333", "2340.50", "9410.50", "Ravi D'Souza", "Mohan", "Director",
                              "Place: Pune", "Date: 31/05/2024"})
            EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s;
        EXPECT_TRUE(text.contains(ModInWords::AmountInWords(QStringLiteral("9410.50")).simplified()));
        EXPECT_FALSE(text.contains(QStringLiteral("ACK-Q2-OLD")));
        EXPECT_FALSE(text.contains(QStringLiteral("ACK-26Q3")));
        for (const char* s : c.present) EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s;
        for (const char* s : c.absent) EXPECT_FALSE(text.contains(QString::fromUtf8(s))) << s;
    }
}

// Part B's chapter VI-A lines and their letters are those of the form as
// notified in 2019, in every year of that form: no line of section 80CCG
// (its deduction ended with the year 2017-18), so an amount of it stands
// under the other provisions, which add up with the lines to item 11. Part
// A ends with the form's notes and the legend of the matching status.
TEST_F(AnnualLayouts, PartBHasTheChapterVIALinesOfTheFormOf2019AndPartAItsNotes) {
    const char* const lines[] = {
        "(a) Deduction in respect of life insurance premia, contributions to provident fund etc. under section 80C",
        "(b) Deduction in respect of contribution to certain pension funds under section 80CCC",
        "(c) Deduction in respect of contribution by taxpayer to pension scheme under sub-section (1) of section 80CCD",
        "(d) Total deduction under section 80C, 80CCC and 80CCD(1)",
        "(f) Deduction in respect of contribution by Employer to pension scheme under sub-section (2) of section 80CCD",
        "(g) Deduction in respect of health insurance premia under section 80D",
        "(h) Deduction in respect of interest on loan taken for higher education under section 80E",
        "(i) Total Deduction in respect of donations to certain funds, charitable institutions, etc. under section 80G",
        "(j) Deduction in respect of interest on deposits in savings account under section 80TTA",
        "(k) Amount deductible under any other provision(s) of Chapter VI-A",
        "(l) Total of amount deductible under any other provision(s) of Chapter VI-A",
        "11. Aggregate of deductible amount under Chapter VI-A [10(d)+10(e)+10(f)+10(g)+10(h)+10(i)+10(j)+10(l)]",
        "Notes: 1. Part B (Annexure) of the certificate in Form No. 16 shall be issued by the employer.",
        "apply for 'PAN change request' through NSDL or UTITSL.",
        "Legend used in Form 16 * Status of matching with OLTAS",
        "OLTAS*",
    };
    for (const char* year : {"2020", "2026"}) {
        SCOPED_TRACE(year);
        // 80CCG 25,000 and 8,000 under another provision: 33,000 there.
        const QString pages = printedPages(QString::fromLatin1(year), true,
                                           QStringLiteral("UPDATE FORM_16_Annual SET Ded_80CCG_Dedctble = 25000, "
                                                          "f80Other1 = 8000, f80Other2 = 8000, f80Other3 = 8000;"));
        ASSERT_FALSE(pages.isEmpty());
        // The words as the user reads them (the printed ligatures as their
        // letters), without the figures that stand beside a line's words
        // where its particulars take two lines.
        static const QRegularExpression figure(QStringLiteral("^-?\\d[\\d,]*\\.\\d\\d$"));
        QStringList words = pages.normalized(QString::NormalizationForm_KC).simplified().split(u' ');
        words.removeIf([](const QString& w) { return figure.match(w).hasMatch(); });
        // A line breaks after a slash or a hyphen, and before a plus.
        static const QRegularExpression broken(QStringLiteral("(?<=[/+-]) | (?=\\+)"));
        const QString text = words.join(u' ').replace(broken, QString());
        for (const char* l : lines) EXPECT_TRUE(text.contains(QString::fromUtf8(l))) << l << "\n" << text.toStdString();
        for (const char* gone : {"80CCG", "(m)", "10(m)"}) EXPECT_FALSE(text.contains(QString::fromLatin1(gone))) << gone;
        for (const char* legend : {"U Unmatched", "P Provisional", "F Final", "O Overbooked"})
            EXPECT_TRUE(text.contains(QString::fromLatin1(legend))) << legend;
        // The other provisions' lines, their three figures on their first line.
        for (const char* other : {"(k) Amount deductible", "(l) Total of amount deductible"}) {
            QString line;
            for (const QString& l : pages.split(u'\n'))
                if (l.simplified().startsWith(QString::fromLatin1(other))) line = l.simplified();
            EXPECT_EQ(line.count(QStringLiteral("33000.00")), 3) << other << "\n" << pages.toStdString();
        }
    }
}

TEST_F(AnnualLayouts, ReceiptNumbersOnlyWithShowAck) {
    const QString text = printed(QStringLiteral("2024"), false);
    ASSERT_FALSE(text.isEmpty());
    EXPECT_FALSE(text.contains(QStringLiteral("ACK-Q")));
    EXPECT_TRUE(text.contains(QStringLiteral("Q1")));
    EXPECT_TRUE(text.contains(QStringLiteral("2080.00")));
}

TEST_F(AnnualLayouts, ChallansWithoutAChequePartBOverItsPagesAndTheRegime) {
    // Every challan paid without a cheque (its number stored 0); the
    // employee chose the new regime in the statement's salary detail.
    const QString text = printedPages(QStringLiteral("2024"), true,
                                      QStringLiteral("UPDATE CHALLAN_TRANS SET ChqNo = '0';"
                                                     "UPDATE DEDUCTOR_MASTER SET ADD5 = 'Pune', STATE = '19';"
                                                     "UPDATE [24_Salary_Trans] SET WhthrOptTx_1115BAC = 'N' "
                                                     "WHERE DeCode = 201 AND FQUARTER = 4;"));
    ASSERT_FALSE(text.isEmpty());
    const QStringList pages = text.split(u'\f', Qt::SkipEmptyParts);
    int partA = -1, partB = -1;
    for (int i = 0; i < pages.size(); ++i) {
        if (partA < 0 && pages[i].contains(QStringLiteral("PART A"))) partA = i;
        if (partB < 0 && pages[i].contains(QStringLiteral("PART B (Annexure)"))) partB = i;
    }
    ASSERT_GE(partA, 0) << text.toStdString();
    ASSERT_GE(partB, 0) << text.toStdString();
    EXPECT_TRUE(pages[partA].contains(QStringLiteral("Plot 7 MIDC Pune MAHARASHTRA 411019"))) << pages[partA].toStdString();
    // Part A's challan rows: no "0" for a cheque.
    const QStringList partAWords = pages[partA].simplified().split(u' ');
    EXPECT_TRUE(partAWords.contains(QStringLiteral("11111"))) << pages[partA].toStdString();
    EXPECT_FALSE(partAWords.contains(QStringLiteral("0"))) << pages[partA].toStdString();
    // Part B runs onto further pages, each repeating its heading and the
    // employee's name and PAN, up to the one with line 19; the verification
    // follows whole, on that page or the next.
    qsizetype line19 = -1;
    for (qsizetype p = partB; p < pages.size(); ++p)
        if (pages[p].simplified().contains(QStringLiteral("19. Net tax payable (17-18)"))) line19 = p;
    ASSERT_GT(line19, partB) << text.toStdString();
    for (qsizetype p = partB + 1; p <= line19; ++p) {
        const QString next = pages[p].simplified();
        for (const char* want : {"Name of the Employee: Asha Menon", "PAN of the Employee: ABCPM1234A", "Particulars"})
            EXPECT_TRUE(next.contains(QString::fromUtf8(want))) << want << "\n" << next.toStdString();
    }
    const QString signedOn = pages.value(line19).simplified() + u' ' + pages.value(line19 + 1).simplified();
    EXPECT_TRUE(signedOn.contains(QStringLiteral("Designation: Director"))) << text.toStdString();
    // The regime on its line of Part B.
    const QString b = pages[partB].simplified();
    EXPECT_TRUE(b.contains(QStringLiteral("Whether opting out of taxation u/s 115BAC(1A)? No"))) << b.toStdString();

    // A year before the regime's time has no such line.
    EXPECT_FALSE(printed(QStringLiteral("2019"), true,
                         QStringLiteral("UPDATE [24_Salary_Trans] SET WhthrOptTx_1115BAC = 'N';"))
                     .contains(QStringLiteral("115BAC")));
}

TEST_F(AnnualLayouts, EachYearClassPrintsItsCertificatesOnTheWorkersAsOneDocumentPrintedThem) {
    // The certificate of the fixture and four more employees', with 0 to
    // 45 more deposits (their Part A runs on over the page): laid out one
    // by one on the worker threads, every page holds each word where the
    // one document of all the certificates printed it.
    for (const char* year : {"2024", "2015", "2010"}) {
        SCOPED_TRACE(year);
        ASSERT_FALSE(printedPages(QString::fromLatin1(year), true).isEmpty());
        for (int k = 1; k <= 4; ++k) {
            const int deCode = 900 + k;
            db().executeScript(QStringLiteral(
                "INSERT INTO DEDUCTEE_MASTER (DECODE, DNAME, PAN, DrCode) VALUES (%1, 'Employee %1', 'ABCPE%1E', 1);"
                "CREATE TEMP TABLE z AS SELECT * FROM Z_16_Annual WHERE dEcode = 201;"
                "UPDATE z SET dEcode = %1, SRNO = SRNO + %1; INSERT INTO Z_16_Annual SELECT * FROM z; DROP TABLE z;"
                "CREATE TEMP TABLE g AS SELECT * FROM F16_GRD1_ANNUAL WHERE DECODE = 201 ORDER BY SRNO LIMIT 1;"
                "UPDATE g SET DECODE = %1, SRNO = NULL;"
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %2) "
                "INSERT INTO F16_GRD1_ANNUAL SELECT g.* FROM n, g;"
                "DROP TABLE g;")
                                   .arg(deCode)
                                   .arg(k * 15 - 15 + 1));
        }
        AnnualPrint p;
        p.drCode = 1;
        p.year = QString::fromLatin1(year);
        tds::report::ReportRequest r;
        r.reportFile = ReportFileFor(p.year.toInt());
        r.title = QStringLiteral("Form No. 16");
        for (const QString& f : AnnualFormulas(p)) r.setFormula(f);
        const tds::report::ReportHost host(db(), dir_->path());
        const QString one = dir_->file(QStringLiteral("one.pdf")), paged = dir_->file(QStringLiteral("paged.pdf"));
        tds::report::writeDocumentPdf(*host.renderDocument(r), one);
        host.writePdf(r, paged);
        const QStringList before = tds::test::pdfWords(one);
        ASSERT_FALSE(before.isEmpty());
        const QString apart = tds::test::firstWordApart(tds::test::pdfWords(paged), before);
        EXPECT_TRUE(apart.isEmpty()) << apart.toStdString();
        EXPECT_EQ(before.filter(QRegularExpression(QStringLiteral(" PART$"))).size(), 2 * 5);
    }
}

namespace {

// Every word's box on each page as pdftotext -bbox gives it, with the
// page's width: (page, xMax, word) and widths by page.
struct WordBox {
    int page;
    qreal xMax;
    QString word;
};
std::vector<WordBox> wordBoxes(const QString& pdf, std::vector<qreal>& widths) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    std::vector<WordBox> out;
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return out;
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    static const QRegularExpression tag(
        QStringLiteral("<page width=\"([\\d.]+)\"|<word xMin=\"[\\d.]+\" yMin=\"[\\d.]+\" xMax=\"([\\d.]+)\"[^>]*>([^<]*)</word>"));
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (!m.captured(1).isEmpty()) widths.push_back(m.captured(1).toDouble());
        else out.push_back({int(widths.size()), m.captured(2).toDouble(), m.captured(3)});
    }
    return out;
}

} // namespace

// The form of the year: from 2021-22 Form 16's title names the pension and
// interest of a specified senior citizen under section 194P (Notification
// No. 99/2021); 2018-19's does not. Every word of Part A, its table II of
// challans among them (a bank named in words too), stands inside the
// page's right margin (12 mm).
TEST_F(AnnualLayouts, TheTitleOfTheYearAndPartAInsideTheMargins) {
    const QString senior = QStringLiteral("for tax deducted at source on salary paid to an employee under section 192 or "
                                          "pension/interest income of specified senior citizen under section 194P");
    for (const char* year : {"2019", "2026"}) {
        SCOPED_TRACE(year);
        // A deposit row of a worksheet that names its bank and branch in
        // words, as the worksheet's column asks, beside the BSR codes.
        const QString file = printedFile(QString::fromLatin1(year), true,
                                         QStringLiteral("INSERT INTO F16_GRD1_ANNUAL (SRNO, PREV_YEAR, DRCODE, DECODE, "
                                                        "M_AMOUNT, TotTaxDepo, M_DATE, BBC, ChalNo, Fquarter) VALUES "
                                                        "(91, '%1', 1, 201, 2500, 2600, '%2-07-07', 'STATE BANK OF INDIA "
                                                        "SHIVAJINAGAR BRANCH PUNE', '12345', 1), (92, '%1', 1, 201, "
                                                        "2500, 2600, '%2-10-07', '0510308', '23456', 2)")
                                             .arg(QLatin1String(year))
                                             .arg(QString::number(QString::fromLatin1(year).toInt() - 1)));
        const QString text = pdfText(file).simplified();
        ASSERT_FALSE(text.isEmpty());
        EXPECT_EQ(text.contains(senior), QLatin1String(year) == QLatin1String("2026")) << text.toStdString();
        std::vector<qreal> widths;
        const std::vector<WordBox> boxes = wordBoxes(file, widths);
        ASSERT_FALSE(boxes.empty());
        const qreal margin = 12 / 25.4 * 72;
        for (const WordBox& b : boxes)
            EXPECT_LE(b.xMax, widths[size_t(b.page - 1)] - margin + 0.5) << "page " << b.page << " \"" << b.word.toStdString()
                                                                         << "\"";
    }
}

// Form 16AA's table of tax deposited has eleven columns. With figures of
// eight digits, a seven-digit BSR code and a bank named in words, each
// heading's words and each cell's figure, date and code print whole (none
// broken across lines inside a word) and inside the page's right margin.
TEST_F(AnnualLayouts, Form16AAsDepositTableKeepsEachWordAndFigureWholeInsideTheMargins) {
    const QString file = printedFile(QStringLiteral("2010"), true,
                                     QStringLiteral("INSERT INTO F16_GRD1_ANNUAL (SRNO, PREV_YEAR, DRCODE, DECODE, "
                                                    "M_AMOUNT, SChg, EdCess, TotTaxDepo, ChqNo, M_DATE, BBC, ChalNo, "
                                                    "RecNo24G, DDOSeqNo, Fquarter) VALUES "
                                                    "(91, '2010', 1, 201, 12345678, 1234567, 407407, 13987652, "
                                                    "'456789', '2009-12-07', '0510308', '12345', '1234567', '54321', 3), "
                                                    "(92, '2010', 1, 201, 2500, 0, 75, 2575, 'CHQ-778', '2010-03-07', "
                                                    "'STATE BANK OF INDIA PUNE', '23456', '', '', 4)"),
                                     QStringLiteral("16AA"));
    std::vector<qreal> widths;
    const std::vector<WordBox> boxes = wordBoxes(file, widths);
    ASSERT_FALSE(boxes.empty());
    QStringList words;
    for (const WordBox& b : boxes) words << b.word;
    ASSERT_TRUE(words.contains(QStringLiteral("16AA"))) << words.join(u' ').toStdString();
    const QStringList headings{"S. No.", "TDS", "Surcharge", "Education Cess", "Total tax deposited", "Cheque / DD No.",
                               "BSR Code of Bank Branch", "Date on which tax deposited", "Challan No.",
                               "Receipt numbers of Form No. 24G", "DDO Sequence Number"};
    const QStringList cells{"12345678.00", "1234567.00", "407407.00", "13987652.00", "456789", "07/12/2009", "0510308",
                            "12345", "1234567", "54321", "2500.00", "75.00", "2575.00", "CHQ-778", "07/03/2010", "STATE",
                            "BANK", "INDIA", "PUNE", "23456"};
    for (const QString& h : headings)
        for (const QString& w : h.split(u' '))
            EXPECT_TRUE(words.contains(w)) << "the heading \"" << h.toStdString() << "\" breaks \"" << w.toStdString()
                                           << "\"";
    for (const QString& c : cells) EXPECT_TRUE(words.contains(c)) << "the cell \"" << c.toStdString() << "\" breaks";
    const qreal margin = 12 / 25.4 * 72;
    for (const WordBox& b : boxes)
        EXPECT_LE(b.xMax, widths[size_t(b.page - 1)] - margin + 0.5) << "page " << b.page << " \"" << b.word.toStdString()
                                                                     << "\"";
}

// Whatever the number of deposits moves the page breaks to, Form 16AA's
// two table headings each stand on the page their table begins on, never
// as the last line of a page (the page number aside).
TEST_F(AnnualLayouts, Form16AAsTableHeadingsStandWithTheirTables) {
    static const QRegularExpression pageNumber(QStringLiteral("^\\d+$"));
    const char* const headings[] = {"DETAILS OF TAX DEDUCTED AND DEPOSITED", "PARTICULARS OF BANK ACCOUNT"};
    for (int deposits = 0; deposits <= 40; deposits += 2) {
        SCOPED_TRACE(deposits);
        const QString pdf = printedFile(
            QStringLiteral("2010"), true,
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                           "INSERT INTO F16_GRD1_ANNUAL (SRNO, PREV_YEAR, DRCODE, DECODE, M_AMOUNT, SChg, EdCess, "
                           "TotTaxDepo, ChqNo, M_DATE, BBC, ChalNo, Fquarter) "
                           "SELECT 100 + i, '2010', 1, 201, 2500, 0, 75, 2575, 'CHQ-' || i, '2009-07-07', '0510308', "
                           "10000 + i, 1 FROM n WHERE %1 > 0;")
                .arg(deposits),
            QStringLiteral("16AA"));
        const std::vector<PrintedLine> lines = printedLines(pdf);
        ASSERT_FALSE(lines.empty()) << "the printed PDF could not be read back";
        int found = 0;
        for (size_t i = 0; i < lines.size(); ++i) {
            const PrintedLine& l = lines[i];
            bool heading = false;
            for (const char* h : headings) heading = heading || l.text().startsWith(QString::fromLatin1(h));
            if (!heading) continue;
            ++found;
            // The next line, past a page number, is the table's own on the
            // same page.
            size_t next = i + 1;
            while (next < lines.size() && lines[next].page == l.page && lines[next].words.size() == 1 &&
                   pageNumber.match(lines[next].words[0]).hasMatch())
                ++next;
            ASSERT_LT(next, lines.size());
            EXPECT_EQ(lines[next].page, l.page) << "page " << l.page << " ends with \"" << l.text().toStdString() << "\"";
        }
        EXPECT_EQ(found, 2);
    }
}
