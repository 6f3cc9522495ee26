// The prints: Form 27A of the statement and the ITNS 281 challan of one
// challan row, each written as a PDF whose text is checked.
#include <QMenu>
#include <QRegularExpression>
#include <QTest>
#include "salary_fixture.h"

using namespace salarytest;
using namespace tds::salary;

namespace {

class Salary24Print : public SalaryEditorTest {
protected:
    void SetUp() override {
        SalaryEditorTest::SetUp();
        copyReport(QStringLiteral("f27A.html"));
        copyReport(QStringLiteral("fitns281N_data.html"));
        pdf_ = session_->dir().file(QStringLiteral("out.pdf"));
        w().setReportOutput(tds::report::Destination::PdfFile, pdf_);
    }
    QString formula(const char* name) {
        return frmMain::instance()->crpt().request().formulas.value(QLatin1String(name)).toText();
    }
    void challanRow(int row, const QString& serial, const QString& minorHead, const QString& chequeNo) {
        tds::ui::FlexGrid* g = w().Flx1;
        const std::pair<int, QString> cells[] = {
            {ChlCol::SrNo, serial},       {ChlCol::SecCode, "92B"},     {ChlCol::TDS, "12000.00"},
            {ChlCol::Surcharge, "0.00"},  {ChlCol::Cess, "480.00"},     {ChlCol::Interest, "100.00"},
            {ChlCol::Fee, ""},            {ChlCol::Others, "20.00"},    {ChlCol::TotDeposit, "12600.00"},
            {ChlCol::ChqNo, chequeNo},    {ChlCol::DtDeposit, "07/06/2023"}, {ChlCol::MinorHeadCode, minorHead},
            {ChlCol::BankName, "State Bank"}, {ChlCol::TaxAppl, "Non Company Deductees"}};
        for (const auto& [col, text] : cells) g->setTextMatrix(row, col, text);
    }
    // A right click on a challan row, as the pop-up menu needs it.
    void rightClick(int row) {
        tds::ui::FlexGrid* g = w().Flx1;
        const QPoint at = g->viewport()->mapFrom(g, g->cellRect(row, ChlCol::SrNo).center());
        QTest::mouseClick(g->viewport(), Qt::RightButton, Qt::NoModifier, at);
        w().mnuShort->hide();
        g->setRow(row);
    }
    tds::db::Recordset printed() {
        return db().query(QStringLiteral("SELECT * FROM ITNS281_NON WHERE cid = 2 AND prev_year = '2024'"));
    }
    QString pdf_;
};

} // namespace

TEST_F(Salary24Print, Form27APrintsTheControlTotalsOfTheGridsOnScreen) {
    openChallans(1, 3);
    tds::ui::FlexGrid* d = w().flx;
    const struct { const char* serial; const char* paid; const char* tax; } rows[] = {
        {"1", "100000.00", "10400.00"}, {"1", "50000", "5200"}, {"", "999", "1"}, {"0", "888", "1"},
        {"abc", "777", "1"}};
    for (int i = 0; i < 5; ++i) {
        d->setTextMatrix(i + 1, DedCol::ChSrNo, QString::fromLatin1(rows[i].serial));
        d->setTextMatrix(i + 1, DedCol::AmtPaid, QString::fromLatin1(rows[i].paid));
        d->setTextMatrix(i + 1, DedCol::TotTaxDeducted, QString::fromLatin1(rows[i].tax));
    }
    w().Flx1->setTextMatrix(1, ChlCol::TotDeposit, QStringLiteral("10400.00"));
    w().Flx1->setTextMatrix(2, ChlCol::TotDeposit, QStringLiteral("5200.50"));
    w().EnableTab(3);
    w().txtF27[5]->setText(QStringLiteral("New Delhi"));
    w().txtF27[6]->setText(QStringLiteral("20/04/2024"));
    press(w().cmdPrint27A);

    EXPECT_TRUE(w().cmdPrint27A->isEnabled());
    EXPECT_EQ(formula("FMName"), QStringLiteral("24"));
    EXPECT_EQ(formula("NOP"), QStringLiteral("2"));
    EXPECT_EQ(formula("TotAmtPaid"), QStringLiteral("150000"));
    EXPECT_EQ(formula("TotTDS"), QStringLiteral("15600"));
    EXPECT_EQ(formula("FYear"), QStringLiteral("2023-24"));
    EXPECT_EQ(formula("DtFrom"), QStringLiteral("01/01/2024"));
    EXPECT_EQ(formula("DtTo"), QStringLiteral("31/03/2024"));
    EXPECT_EQ(formula("TotChlAmt"), QStringLiteral("15600.5"));
    EXPECT_EQ(formula("FQuarter"), QStringLiteral("4"));
    EXPECT_EQ(formula("FRMNAME"), QStringLiteral("24Q"));
    // The print stored the page first.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT PLACE FROM DEDUCTOR_TRANS WHERE SRNO = 1")).toText(),
              QStringLiteral("New Delhi"));
    ASSERT_TRUE(QFile::exists(pdf_));
    const QString text = pdfText(pdf_);
    if (text.isEmpty()) GTEST_SKIP() << "pdftotext not available";
    for (const char* want : {"Form No. 27A", "01/01/2024 to 31/03/2024", "DELA12345B", "AAACA1234F", "2023-24",
                             "2024-25", "Acme Salaries Ltd", "Company", "Ravi Kumar", "Place: New Delhi",
                             "Date: 20/04/2024"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(want))) << want;
    // The control totals' line: form, records, paid, deducted, deposited.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("24Q\\s+2\\s+150000\\.00\\s+15600\\.00\\s+15600\\.50"))))
        << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("999")));
}

TEST_F(Salary24Print, TheFirstQuarterPrintsItsOwnPeriod) {
    openChallans(1, 0);
    w().EnableTab(3);
    press(w().cmdPrint27A);
    EXPECT_EQ(formula("DtFrom"), QStringLiteral("01/04/2023"));
    EXPECT_EQ(formula("DtTo"), QStringLiteral("30/06/2023"));
    EXPECT_EQ(formula("FQuarter"), QStringLiteral("1"));
    EXPECT_EQ(formula("NOP"), QStringLiteral("0"));
}

TEST_F(Salary24Print, TheChallanOfTheRowIsStoredThenPrinted) {
    db().execute(QStringLiteral("UPDATE DEDUCTOR_MASTER SET DedType = 16 WHERE DRCODE = 2"));
    w().resize(1200, 800);
    w().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w()));
    openChallans(2, 0);
    challanRow(1, QStringLiteral("1"), QStringLiteral("200"), QStringLiteral("0"));
    challanRow(2, QStringLiteral("2"), QStringLiteral("999"), QString());

    rightClick(1);
    EXPECT_TRUE(w().mnuPrintChallan->isVisible());
    EXPECT_FALSE(w().mnuVerifyPAN->isVisible());
    DialogScript::answerMessage(MsgResult::Yes);
    w().mnuPrintChallan->trigger();
    EXPECT_EQ(DialogScript::messages().last(), QStringLiteral("Do you want to Print the Challan Srno 1"));

    tds::db::Recordset r = printed();
    ASSERT_EQ(r.recordCount(), 1);
    const std::pair<const char*, QString> expected[] = {
        {"srno", "1"},        {"optval", "2"},         {"typeofpay", "92B"},     {"AsstYear", "2024-25"},
        {"PayIncome", "12000"}, {"PaySChrg", "0"},     {"Interest", "100"},      {"Penalty", "0"},
        {"Othany", "20"},     {"Paymode", "C"},        {"ChqNo", "0"},           {"Bank", "State Bank"},
        {"ChallanDt", "2023-06-07"}, {"CrDate", "2023-06-07"}, {"Amount", "12600"}, {"Name", "Plain Traders"},
        {"add1", "Shop 4"},   {"add5", "Mumbai"},      {"ostate", ""},           {"TAN", "MUMP54321C"},
        {"status", "1"},      {"PAN", "AAFFP4321K"},   {"PayEdCess", "480"},     {"optpay_reg", "1"},
        {"monthval", "0"},    {"pin", "400001"},       {"phone", "22001100"},    {"Fee", "0"}};
    for (const auto& [column, value] : expected) EXPECT_EQ(r.text(QLatin1String(column)), value) << column;
    EXPECT_EQ(formula("totwords"), QStringLiteral("TWELVE THOUSAND SIX HUNDRED"));
    ASSERT_TRUE(QFile::exists(pdf_));
    const QString text = pdfText(pdf_);
    if (!text.isEmpty()) {
        for (const char* want : {"ITNS 281", "Plain Traders", "MUMP54321C", "2024-25", "12600.00", "12000.00",
                                 "TWELVE THOUSAND SIX HUNDRED", "NON-COMPANY DEDUCTEES [X]", "(200) [X]",
                                 "07/06/2023", "State Bank"})
            EXPECT_TRUE(text.contains(QString::fromUtf8(want))) << want;
    }

    // The next challan replaces the row; any other minor head and a cheque
    // number other than "0" read as such.
    rightClick(2);
    DialogScript::answerMessage(MsgResult::Yes);
    w().mnuPrintChallan->trigger();
    r = printed();
    ASSERT_EQ(r.recordCount(), 1);
    EXPECT_EQ(r.text(QStringLiteral("srno")), QStringLiteral("2"));
    EXPECT_EQ(r.text(QStringLiteral("optpay_reg")), QStringLiteral("3"));
    EXPECT_EQ(r.text(QStringLiteral("Paymode")), QStringLiteral("Q"));

    // No leaves the table as it is; a row without a serial asks nothing.
    rightClick(1);
    DialogScript::answerMessage(MsgResult::No);
    w().mnuPrintChallan->trigger();
    EXPECT_EQ(printed().text(QStringLiteral("srno")), QStringLiteral("2"));
    const qsizetype asked = DialogScript::messages().size();
    rightClick(5);
    w().mnuPrintChallan->trigger();
    EXPECT_EQ(DialogScript::messages().size(), asked);
    w().hide();
}

TEST_F(Salary24Print, AChallanThatCannotBeStoredIsLoggedAndKeepsTheRowPrintedBefore) {
    openChallans(1, 0);
    challanRow(1, QStringLiteral("1"), QStringLiteral("400"), QStringLiteral("123456"));
    w().Flx1->setRow(1);
    w().PrintChallan();
    ASSERT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM ITNS281_NON WHERE cid = 1")).toInt(), 1);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT ostate FROM ITNS281_NON")).toText(), QStringLiteral("DELHI"));

    db().execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON ITNS281_NON BEGIN "
                                "SELECT RAISE(ABORT, 'challan refused'); END"));
    w().Flx1->setTextMatrix(1, ChlCol::SrNo, QStringLiteral("3"));
    DialogScript::answerMessage(MsgResult::OK);   // the logger's warning
    w().PrintChallan();
    EXPECT_TRUE(DialogScript::messages().last().contains(QStringLiteral("challan refused")));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT srno FROM ITNS281_NON WHERE cid = 1")).toText(), QStringLiteral("1"));
    QFile log(session_->dir().file(QStringLiteral("errors.log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromLocal8Bit(log.readAll()).contains(QStringLiteral("Frm24_Q_NewLatest - PrintChallan")));
}
