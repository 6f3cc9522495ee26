// The salary page driven through its grid and cell editor: layout, seeding
// and loading, a row's arithmetic and tax, the editor's rules, the keys and
// the deletion of rows.
#include "salary_details_support.h"

#include <QComboBox>
#include <QLabel>
#include <QWindow>
#include <optional>
#include <tuple>
#include <utility>
#include "platform/ui/dialogs.h"
#include "support/window_keys.h"

using namespace salary_test;
using tds::ui::DialogScript;
using tds::ui::MsgResult;

namespace {

const StatementKey k2024{5, QStringLiteral("2024"), 4};

class SalaryGridTest : public SalaryTest {};

} // namespace

TEST_F(SalaryGridTest, LayoutGivesTheAnnexureColumns) {
    PageWindow w(db, k2024);
    auto& g = *w.grid;
    g.setTextMatrix(3, SD::Name, QStringLiteral("left over"));
    w.page->SetSal_GrdCols();   // a second layout discards every row

    EXPECT_EQ(g.Cols(), 130);
    EXPECT_EQ(g.Rows(), 20);
    EXPECT_EQ(g.TextMatrix(3, SD::Name), QString());
    EXPECT_EQ(g.TextMatrix(0, SD::PAN), QStringLiteral("PAN\r331\r\r3"));
    EXPECT_EQ(g.TextMatrix(0, SD::TotalSalary), QStringLiteral("Total Amount of Salary (10+11)\r\r12"));
    EXPECT_EQ(g.TextMatrix(0, SD::Regime), QStringLiteral("Whether opting out of taxation u/s 115BAC(1A)\rYes=Old "
                                                          "Tax Regime\rNo=New Tax Regime\r332(B)\r\r2"));
    EXPECT_EQ(g.TextMatrix(0, SD::FlagOI), QStringLiteral("Flag O I"));
    EXPECT_EQ(g.TextMatrix(0, 116), QStringLiteral("Name of lender 2\r353(6)\r\r89"));
    EXPECT_EQ(g.TextMatrix(0, 31), QString());
    for (int c : {0, 1, 5, 13, 31, 35, 41, 73, 74, 81, 85, 95, 98, 99, 100}) EXPECT_TRUE(g.ColHidden(c)) << c;
    for (int c : {2, 3, 4, 14, 17, 80, 96, 129}) EXPECT_FALSE(g.ColHidden(c)) << c;
    for (int c = 0; c < 130; ++c)
        EXPECT_EQ(g.ColComboList(c), SD::isYesNoColumn(c) ? QStringLiteral("Yes|No") : QString()) << c;
    auto horizontal = [&](int c) { return int(g.ColAlignment(c) & Qt::AlignHorizontal_Mask); };
    EXPECT_EQ(horizontal(SD::Name), int(Qt::AlignLeft));
    EXPECT_EQ(horizontal(SD::Category), int(Qt::AlignHCenter));
    EXPECT_EQ(horizontal(SD::Sal17_1), int(Qt::AlignRight));
}

TEST_F(SalaryGridTest, SeedsTheEmployeesOfTheDeductorOrItsGroup) {
    deductor(5, 3);
    deductor(6, 3);
    deductor(7);
    employee(11, 5, QStringLiteral("Meena"), QStringLiteral("WS"), QStringLiteral("AAAPM1111A"), 3);
    employee(12, 5, QStringLiteral("Arun"), QStringLiteral("MS"), QString(), 3);
    employee(13, 6, QStringLiteral("Kamala"), QStringLiteral("abv80"), QStringLiteral("AAAPK3333C"), 3);
    employee(14, 5, QStringLiteral("Firm"), QStringLiteral("G"), QStringLiteral("AAAFF4444D"), 3);
    employee(15, 7, QStringLiteral("Other deductor"), QStringLiteral("M"), QString());
    // Whole-year sums: quarters 1 and 4 of this deductor count; quarter 0,
    // another deductor's and another year's rows do not; NULL counts 0.
    deduction(5, 11, "2024", 1, 1000, 0, 40, 20000);
    deduction(5, 11, "2024", 4, 2000, Value(), Value(), 30000);
    deduction(5, 11, "2024", 0, 9999, 0, 0, 9999);
    deduction(6, 11, "2024", 2, 7777, 0, 0, 7777);
    deduction(5, 11, "2023", 2, 5555, 0, 0, 5555);

    PageWindow w(db, k2024);
    w.page->LoadSalaryPage();

    const QStringList names{QStringLiteral("Arun"), QStringLiteral("Kamala"), QStringLiteral("Meena")};
    for (int r = 1; r <= 3; ++r) EXPECT_EQ(w.cell(r, SD::Name), names[r - 1]);
    EXPECT_EQ(w.cell(4, SD::Name), QString());
    EXPECT_EQ(w.cell(1, SD::Category), QStringLiteral("Male Senior"));
    EXPECT_EQ(w.cell(2, SD::Category), QStringLiteral("Age Above 80 Years"));
    EXPECT_EQ(w.cell(3, SD::Category), QStringLiteral("Woman Senior"));
    EXPECT_EQ(w.cell(3, SD::PAN), QStringLiteral("AAAPM1111A"));
    EXPECT_EQ(w.cell(3, SD::HiddenDecode), QStringLiteral("11"));
    EXPECT_EQ(w.cell(3, SD::EmpFrom), QStringLiteral("01/04/2023"));
    EXPECT_EQ(w.cell(3, SD::EmpTo), QStringLiteral("31/03/2024"));
    EXPECT_EQ(w.cell(3, SD::TDSYear), QStringLiteral("3040.00"));
    EXPECT_EQ(w.cell(3, SD::YearTDS), QStringLiteral("3040"));
    EXPECT_EQ(w.cell(3, SD::CurrEmplrSal), QStringLiteral("50000.00"));
    EXPECT_EQ(w.cell(1, SD::TDSYear), QStringLiteral("0.00"));
    EXPECT_EQ(w.grid->Rows(), 20);

    // Without a group only the deductor's own employees.
    w.host.key = StatementKey{7, QStringLiteral("2024"), 4};
    w.page->SetSal_GrdCols();
    w.page->LoadSalaryPage();
    EXPECT_EQ(w.cell(1, SD::Name), QStringLiteral("Other deductor"));
    EXPECT_EQ(w.cell(2, SD::Name), QString());
}

TEST_F(SalaryGridTest, DeductionRowsWithASalaryReplaceTheSeededRows) {
    deductor(5);
    employee(11, 5, QStringLiteral("Meena"), QStringLiteral("WS"), QStringLiteral("AAAPM1111A"));
    employee(12, 5, QStringLiteral("Arun"), QStringLiteral("M"), QString());
    deduction(5, 12, "2024", 4, 100, 0, 4, 1000, 0, 1);           // no salary: left out
    deduction(5, 11, "2024", 4, 500, 0, 20, 5000, 480000, 2);     // carries the salary

    PageWindow w(db, k2024);
    w.page->LoadSalaryPage();
    EXPECT_EQ(w.cell(1, SD::Name), QStringLiteral("Meena"));
    EXPECT_EQ(w.cell(1, SD::Category), QStringLiteral("Woman Senior"));   // the same words as every loader
    EXPECT_EQ(w.cell(1, SD::CurrEmplrSal), QStringLiteral("480000.00"));
    EXPECT_EQ(w.cell(1, SD::EmpSrNo), QStringLiteral("E11"));
    EXPECT_EQ(w.cell(1, SD::YearTDS), QStringLiteral("520"));
    EXPECT_EQ(w.cell(2, SD::Name), QString());
}

// A row's arithmetic and tax for old- and new-regime employees, the salary
// typed last so that the tax follows the row's taxable income.
TEST_F(SalaryGridTest, RowArithmeticAndTaxByRegimeAndYear) {
    struct Case {
        const char* year;
        const char* regime;
        const char* category;
        const char* salary;
        const char* stdDeduction;   // 16(ia)
        const char* c80;
        const char* d80;
        const char* taxable;
        const char* tax, *surcharge, *cess, *payable;
    };
    const Case cases[] = {
        {"2024", "No", "Male", "1000000", "50000", "", "", "950000.00", "52500.00", "0.00", "2100.00", "54600.00"},
        {"2024", "Yes", "Woman", "1000000", "50000", "150000", "", "800000.00", "72500.00", "0.00", "2900.00", "75400.00"},
        {"2025", "No", "Male Senior", "1300000", "75000", "", "", "1225000.00", "85000.00", "0.00", "3400.00", "88400.00"},
        {"2025", "Yes", "Male Senior", "800000", "50000", "100000", "25000", "625000.00", "35000.00", "0.00", "1400.00",
         "36400.00"},
        {"2025", "No", "Woman", "6075000", "75000", "", "", "6000000.00", "1490000.00", "149000.00", "65560.00", "1704560.00"},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(std::string(t.year) + " " + t.regime + " " + t.category + " " + t.salary);
        DIZO_Main::PrevEnd = QString::fromLatin1(t.year);
        PageWindow w(db, StatementKey{5, QString::fromLatin1(t.year), 4});
        auto& g = *w.grid;
        g.setTextMatrix(1, SD::Name, QStringLiteral("Employee"));
        g.setTextMatrix(1, SD::HiddenDecode, QStringLiteral("11"));
        g.setTextMatrix(1, SD::Category, QString::fromLatin1(t.category));
        g.setTextMatrix(1, SD::Regime, QString::fromLatin1(t.regime));
        g.setTextMatrix(1, SD::TDSYear, QStringLiteral("10000"));
        g.setTextMatrix(1, SD::Rebate87A, QStringLiteral("500"));
        w.type(1, SD::Ded16_ia, QString::fromLatin1(t.stdDeduction));
        if (*t.c80) w.type(1, SD::C80, QString::fromLatin1(t.c80));
        if (*t.d80) w.type(1, SD::D80, QString::fromLatin1(t.d80));
        // Until the salary is in, the taxable income is 0 and so is the tax.
        EXPECT_EQ(w.cell(1, SD::IncomeTax), QStringLiteral("0.00"));
        w.type(1, SD::Sal17_1, QString::fromLatin1(t.salary));

        EXPECT_EQ(w.cell(1, SD::Sal17_1), QString::fromLatin1(t.salary) + QStringLiteral(".00"));
        EXPECT_EQ(w.cell(1, SD::CurrEmplrSal), w.cell(1, SD::Sal17_1));
        EXPECT_EQ(w.cell(1, SD::TotalSalary), w.cell(1, SD::Sal17_1));
        EXPECT_EQ(w.cell(1, SD::TaxableIncome), QString::fromLatin1(t.taxable));
        EXPECT_EQ(w.cell(1, SD::IncomeTax), QString::fromLatin1(t.tax));
        EXPECT_EQ(w.cell(1, SD::Surcharge), QString::fromLatin1(t.surcharge));
        EXPECT_EQ(w.cell(1, SD::Cess), QString::fromLatin1(t.cess));
        EXPECT_EQ(w.cell(1, SD::TaxPayable), QString::fromLatin1(t.payable));
        const double payable = QString::fromLatin1(t.payable).toDouble();
        EXPECT_EQ(w.cell(1, SD::NetTax), QString::number(payable - 500, 'f', 2));
        EXPECT_EQ(w.cell(1, SD::TotalTDS), QStringLiteral("10000.00"));
        EXPECT_EQ(w.cell(1, SD::Shortfall), QString::number(payable - 500 - 10000, 'f', 2));
        EXPECT_EQ(w.cell(1, SD::C80Family), *t.c80 ? QString::fromLatin1(t.c80) + ".00" : QString());
    }
}

TEST_F(SalaryGridTest, CtrlF1ComputesTheTaxOfAnyCategoryAndTellsAYearWithoutRates) {
    PageWindow w(db, k2024);
    auto& g = *w.grid;
    g.setTextMatrix(1, SD::Name, QStringLiteral("Kamala"));
    g.setTextMatrix(1, SD::Category, QStringLiteral("Age Above 80 Years"));
    g.setTextMatrix(1, SD::Regime, QStringLiteral("Yes"));
    w.type(1, SD::Sal17_1, QStringLiteral("900000"));
    // Above-80 rows are not taxed by an entry.
    EXPECT_EQ(w.cell(1, SD::IncomeTax), QString());
    // The old regime above 80: 9,00,000 less the blank standard deduction's
    // 50,000 = 8,50,000; 20% above 5 lakh: 70,000; cess 2,800.
    w.key(1, SD::Sal17_1, Qt::Key_F1, Qt::ControlModifier);   // from any column of the row
    EXPECT_EQ(w.cell(1, SD::IncomeTax), QStringLiteral("70000.00"));
    g.setTextMatrix(1, SD::IncomeTax, QString());
    w.key(1, SD::Cess, Qt::Key_F1, Qt::ControlModifier);
    EXPECT_EQ(w.cell(1, SD::IncomeTax), QStringLiteral("70000.00"));
    EXPECT_EQ(w.cell(1, SD::Cess), QStringLiteral("2800.00"));
    EXPECT_EQ(w.cell(1, SD::TaxPayable), QStringLiteral("72800.00"));

    // A year end the tax module has no rates for: told, nothing written.
    DIZO_Main::PrevEnd = QStringLiteral("2027");
    DialogScript::answerMessage(MsgResult::OK);
    w.key(1, SD::IncomeTax, Qt::Key_F1, Qt::ControlModifier);
    ASSERT_EQ(DialogScript::messages().size(), 1);
    EXPECT_TRUE(DialogScript::messages().last().contains(QStringLiteral("2027")));
    EXPECT_EQ(w.cell(1, SD::IncomeTax), QStringLiteral("70000.00"));

    // After an entry it is told once, not at every commit.
    g.setTextMatrix(2, SD::Name, QStringLiteral("Arun"));
    g.setTextMatrix(2, SD::Category, QStringLiteral("Male"));
    w.type(2, SD::Sal17_1, QStringLiteral("500000"));
    w.type(2, SD::Perq17_2, QStringLiteral("1000"));
    EXPECT_EQ(DialogScript::messages().size(), 1);
    EXPECT_EQ(w.cell(2, SD::IncomeTax), QString());
}

// The year end 2026 (the year the year window proposes from April 2025) is
// taxed as typed, in both regimes, with no word of missing rates (any box
// would fail the test): the rebate under section 87A and its marginal
// relief go into the rebate column, the cess is on the tax less it.
TEST_F(SalaryGridTest, TheYearEnd2026IsTaxedInBothRegimes) {
    struct Case {
        const char* regime;
        const char* salary;
        const char* stdDeduction;
        const char* taxable;
        const char* tax, *rebate, *cess, *payable, *net;
    };
    const Case cases[] = {
        // New regime: 12,75,000 - 75,000 = 12 lakh: 60,000, all rebated.
        {"No", "1275000", "75000", "1200000.00", "60000.00", "60000.00", "0.00", "60000.00", "0.00"},   // nil stated
        // 12,10,000: 61,500, of which only the 10,000 above 12 lakh is paid;
        // cess 4% of 10,000.
        {"No", "1285000", "75000", "1210000.00", "61500.00", "51500.00", "400.00", "61900.00", "10400.00"},
        // Old regime: 7,20,000 - 50,000 = 6,70,000: 12,500 + 20% of 1,70,000.
        {"Yes", "720000", "50000", "670000.00", "46500.00", "0.00", "1860.00", "48360.00", "48360.00"},
        // 5 lakh: 12,500, all rebated.
        {"Yes", "550000", "50000", "500000.00", "12500.00", "12500.00", "0.00", "12500.00", "0.00"},
    };
    DIZO_Main::PrevEnd = QStringLiteral("2026");
    for (const Case& t : cases) {
        SCOPED_TRACE(std::string(t.regime) + " " + t.salary);
        PageWindow w(db, StatementKey{5, QStringLiteral("2026"), 4});
        auto& g = *w.grid;
        g.setTextMatrix(1, SD::Name, QStringLiteral("Employee"));
        g.setTextMatrix(1, SD::HiddenDecode, QStringLiteral("11"));
        g.setTextMatrix(1, SD::Category, QStringLiteral("Male"));
        g.setTextMatrix(1, SD::Regime, QString::fromLatin1(t.regime));
        w.type(1, SD::Ded16_ia, QString::fromLatin1(t.stdDeduction));
        w.type(1, SD::Sal17_1, QString::fromLatin1(t.salary));
        EXPECT_EQ(w.cell(1, SD::TaxableIncome), QString::fromLatin1(t.taxable));
        EXPECT_EQ(w.cell(1, SD::IncomeTax), QString::fromLatin1(t.tax));
        EXPECT_EQ(w.cell(1, SD::Rebate87A), QString::fromLatin1(t.rebate));
        EXPECT_EQ(w.cell(1, SD::Surcharge), QStringLiteral("0.00"));
        EXPECT_EQ(w.cell(1, SD::Cess), QString::fromLatin1(t.cess));
        EXPECT_EQ(w.cell(1, SD::TaxPayable), QString::fromLatin1(t.payable));
        EXPECT_EQ(w.cell(1, SD::NetTax), QString::fromLatin1(t.net));
    }
}

// The regime column's tip, shown when the cell is entered: from 2024 "Yes"
// opts out of the new regime, before it "Yes" opted for it; and which
// regime a blank cell is taken as, where the year has the new one.
TEST_F(SalaryGridTest, TheRegimeTipSaysWhatYesMeansInTheYear) {
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"2020", "Whether opting for taxation u/s 115BAC (Select Yes/No)", nullptr},
        {"2023", "Whether opting for taxation u/s 115BAC (Select Yes/No)",
         "A blank cell is taken as 'No': the Old Tax Regime"},
        {"2024", "Whether opting out of taxation u/s 115BAC(1A) (Select Yes/No)",
         "A blank cell is taken as 'No': the New Tax Regime, the default"},
        {"2026", "Whether opting out of taxation u/s 115BAC(1A) (Select Yes/No)",
         "A blank cell is taken as 'No': the New Tax Regime, the default"},
    };
    for (const auto& [year, tip, blank] : cases) {
        SCOPED_TRACE(year);
        DIZO_Main::PrevEnd = QString::fromLatin1(year);
        PageWindow w(db, StatementKey{5, QString::fromLatin1(year), 4});
        w.grid->setTextMatrix(1, SD::Name, QStringLiteral("Employee"));
        w.key(1, SD::Name, Qt::Key_Right);
        ASSERT_EQ(w.grid->Col(), SD::Regime);
        ASSERT_NE(w.page->tipLabel(), nullptr);
        const QString shown = w.page->tipLabel()->text();
        EXPECT_TRUE(shown.startsWith(QString::fromLatin1(tip))) << shown.toStdString();
        EXPECT_EQ(shown.contains(QStringLiteral("Yes = opting out: Old Tax Regime")),
                  QLatin1String(year) >= QLatin1String("2024"))
            << shown.toStdString();
        EXPECT_EQ(shown.contains(QStringLiteral("A blank cell")), blank != nullptr) << shown.toStdString();
        if (blank) EXPECT_TRUE(shown.contains(QString::fromLatin1(blank))) << shown.toStdString();
        // The fields the new regime takes no value in: travel concession,
        // house rent, 16(ii), 16(iii) (16(ia) before 2024) and chapter VI-A.
        EXPECT_TRUE(shown.contains(QLatin1String(year) >= QLatin1String("2024")
                                       ? QStringLiteral("No value should be specified in field 340,344,348,349 and "
                                                        "Chapter VI-A (but 80CCD(2), 80CCH) If selected 'No'")
                                       : QStringLiteral("No value should be specified in field 340,342,348,349,350")))
            << shown.toStdString();
    }
}

TEST_F(SalaryGridTest, CellEditorRules) {
    PageWindow w(db, k2024);
    auto& g = *w.grid;
    g.setTextMatrix(1, SD::Name, QStringLiteral("Arun"));
    g.setTextMatrix(1, SD::Regime, QStringLiteral("Yes"));   // the old regime, which counts the 80C family

    w.type(1, SD::Sal17_1, QStringLiteral("1234.5"));
    EXPECT_EQ(w.cell(1, SD::Sal17_1), QStringLiteral("1234.50"));
    EXPECT_EQ(g.Col(), SD::Perq17_2);

    // Letters never reach an amount, the tax columns included.
    for (int col : {SD::Perq17_2, SD::Surcharge, SD::Cess, SD::TDSYear}) {
        w.type(1, col, QStringLiteral("7a5b"));
        EXPECT_EQ(w.cell(1, col), QStringLiteral("75.00")) << col;
    }

    w.type(1, SD::CCG80, QStringLiteral("25000"));
    EXPECT_EQ(w.cell(1, SD::CCG80), QStringLiteral("25000.00"));
    DialogScript::answerMessage(MsgResult::OK);
    w.type(1, SD::CCG80, QStringLiteral("25000.01"));
    EXPECT_EQ(DialogScript::messages().last(),
              QStringLiteral("Deduction claimed under Section 80CCG should not be more than Rs. 25,000/-"));
    EXPECT_TRUE(w.page->editor()->isOpen());
    EXPECT_EQ(w.page->editor()->text(), QStringLiteral("25000.01"));
    QTest::keyClick(w.page->editor()->lineEdit(), Qt::Key_Escape);   // leaves the cell as it was
    EXPECT_FALSE(w.page->editor()->isOpen());
    EXPECT_EQ(w.cell(1, SD::CCG80), QStringLiteral("25000.00"));

    DialogScript::answerMessage(MsgResult::OK);
    w.type(1, 103, QStringLiteral("abcpe1234"));
    EXPECT_EQ(DialogScript::messages().last(), QStringLiteral("Invalid PAN Number."));
    QTest::keyClicks(w.page->editor()->lineEdit(), QStringLiteral("a"));
    EXPECT_EQ(w.page->editor()->text(), QStringLiteral("ABCPE1234A"));   // capitals, ten at most
    QTest::keyClick(w.page->editor()->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(w.cell(1, 103), QStringLiteral("ABCPE1234A"));

    DialogScript::answerMessage(MsgResult::OK);
    w.type(1, SD::SAFFrom, QStringLiteral("31022024"));
    EXPECT_EQ(DialogScript::messages().last(), QStringLiteral("Invalid Date "));
    QTest::keyClick(w.page->editor()->lineEdit(), Qt::Key_Escape);

    // The 80C family is totalled and limited as it is typed.
    w.type(1, SD::C80, QStringLiteral("120000"));
    w.type(1, SD::CCC80, QStringLiteral("50000"));
    EXPECT_EQ(w.cell(1, SD::CCE80), QStringLiteral("170000.00"));
    EXPECT_EQ(w.cell(1, SD::C80Family), QStringLiteral("150000.00"));

    // An entry on the last row adds a blank row after it.
    const int last = g.Rows() - 1;
    g.setTextMatrix(last, SD::Name, QStringLiteral("Last"));
    w.type(last, SD::Sal17_1, QStringLiteral("1"));
    EXPECT_EQ(g.Rows(), last + 2);
}

TEST_F(SalaryGridTest, KeysCopyPasteInsertAndWalk) {
    PageWindow w(db, k2024);
    auto& g = *w.grid;
    g.setTextMatrix(1, SD::Name, QStringLiteral("Arun"));
    g.setTextMatrix(1, SD::Regime, QStringLiteral("Yes"));
    g.setTextMatrix(1, SD::Sal17_1, QStringLiteral("900.00"));
    g.setTextMatrix(1, SD::PrevEmplrSal, QStringLiteral("100.00"));

    w.key(1, SD::Regime, Qt::Key_F3);
    w.key(2, SD::Name, Qt::Key_F4);
    EXPECT_EQ(w.cell(2, SD::Regime), QStringLiteral("Yes"));
    EXPECT_EQ(w.cell(2, SD::PrevEmplrSal), QStringLiteral("100.00"));
    EXPECT_EQ(w.cell(2, SD::Sal17_1), QString());   // not among the copied columns

    w.key(1, SD::Sal17_1, Qt::Key_C, Qt::ControlModifier);
    w.key(3, SD::Sal17_1, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(w.cell(3, SD::Sal17_1), QStringLiteral("900.00"));

    w.key(2, SD::Name, Qt::Key_F5);
    EXPECT_EQ(w.cell(2, SD::Name), QString());
    EXPECT_EQ(w.cell(3, SD::Regime), QStringLiteral("Yes"));

    // Delete clears the cell and the row is recomputed.
    w.key(1, SD::PrevEmplrSal, Qt::Key_Delete);
    EXPECT_EQ(w.cell(1, SD::PrevEmplrSal), QString());
    EXPECT_EQ(w.cell(1, SD::TotalSalary), QStringLiteral("900.00"));

    // Enter walks the entry columns.
    const std::pair<int, int> walks[] = {{3, 15}, {19, 21}, {30, 36}, {40, 42}, {72, 75}, {80, 86}, {97, 101}};
    for (auto [from, to] : walks) {
        w.key(1, from, Qt::Key_Return);
        EXPECT_EQ(g.Col(), to) << from;
    }
    w.key(1, SD::SDRecNo, Qt::Key_Return);
    EXPECT_EQ(g.Row(), 2);
    EXPECT_EQ(g.Col(), SD::Name);
    w.key(2, SD::Name, Qt::Key_Return);   // an empty name goes on to Form 27A
    EXPECT_EQ(w.host.form27A, 1);

    // Typing in a computed or program column enters nothing.
    w.key(1, SD::Category, Qt::Key_A);
    EXPECT_FALSE(w.page->editor()->isOpen());
    EXPECT_EQ(w.cell(1, SD::Category), QString());
}

// Enter on the empty employee of a row being entered (its figures typed,
// its employee not yet chosen or cleared) opens the employee list, as a
// Space does; on a blank row, where the entries end, Enter goes on to Form
// 27A. Keys as the window system sends them.
TEST_F(SalaryGridTest, EnterOnTheEmptyEmployeeOfARowBeingEnteredOpensTheList) {
    PageWindow w(db, k2024);
    auto& g = *w.grid;
    w.type(1, SD::Sal17_1, QStringLiteral("900"));
    ASSERT_EQ(w.cell(1, SD::Sal17_1), QStringLiteral("900.00"));
    g.setFocus();
    g.select(1, SD::Name);
    tds::test::pressOnWindow(&g, Qt::Key_Return);
    EXPECT_EQ(w.host.picks, 1);
    EXPECT_EQ(w.host.form27A, 0);
    EXPECT_EQ(g.Row(), 1);
    EXPECT_EQ(g.Col(), SD::Name);   // cancelled: the cell waits for its employee

    g.select(2, SD::Name);
    tds::test::pressOnWindow(&g, Qt::Key_Return);
    EXPECT_EQ(w.host.picks, 1);
    EXPECT_EQ(w.host.form27A, 1);
}

TEST_F(SalaryGridTest, PickingAnEmployeeFillsTheRow) {
    deductor(5);
    employee(11, 5, QStringLiteral("Meena"), QStringLiteral("ws"), QStringLiteral("AAAPM1111A"));
    deduction(5, 11, "2024", 2, 1000, 0, 40, 250000);
    PageWindow w(db, k2024);

    w.key(1, SD::Name, Qt::Key_M);   // cancelled: nothing changes
    EXPECT_EQ(w.host.picks, 1);
    EXPECT_EQ(w.cell(1, SD::Name), QString());

    w.host.answers << QStringLiteral("11");
    w.key(1, SD::Name, Qt::Key_M);
    EXPECT_EQ(w.cell(1, SD::Name), QStringLiteral("Meena"));
    EXPECT_EQ(w.cell(1, SD::HiddenDecode), QStringLiteral("11"));
    EXPECT_EQ(w.cell(1, SD::Category), QStringLiteral("Woman Senior"));
    EXPECT_EQ(w.cell(1, SD::EmpSrNo), QStringLiteral("E11"));
    EXPECT_EQ(w.cell(1, SD::EmpFrom), QStringLiteral("01/04/2023"));
    EXPECT_EQ(w.cell(1, SD::Sal17_1), QStringLiteral("250000.00"));
    EXPECT_EQ(w.cell(1, SD::TDSYear), QStringLiteral("1040.00"));
    EXPECT_EQ(w.cell(1, SD::CurrEmplrSal), QStringLiteral("250000.00"));   // recomputed
}

TEST_F(SalaryGridTest, ClearEntriesRefillsTheWholeYearFigures) {
    deductor(5);
    employee(11, 5, QStringLiteral("Meena"), QStringLiteral("W"), QString());
    PageWindow w(db, k2024);
    w.page->LoadSalaryPage();
    w.grid->setTextMatrix(1, SD::Sal17_1, QStringLiteral("5000.00"));
    deduction(5, 11, "2024", 3, 700, Value(), Value(), Value());   // NULL amounts count 0

    // The question shown as the user meets it, its No pressed with the
    // mouse while the press on the box is still being handled.
    const QString question = QStringLiteral("Do you really want to clear all Entries?");
    tds::test::answerShownBox([&] { tds::test::mousePress(w.clear); }, QStringLiteral("No"));
    EXPECT_TRUE(w.clear->isChecked());   // answered No: nothing changes and the box stays ticked
    EXPECT_EQ(w.cell(1, SD::TDSYear), QStringLiteral("0.00"));
    tds::test::mousePress(w.clear);   // unticks without a question
    EXPECT_FALSE(w.clear->isChecked());
    EXPECT_EQ(DialogScript::messages(), QStringList());

    DialogScript::answerMessage(MsgResult::Yes);
    tds::test::mousePress(w.clear);
    EXPECT_EQ(DialogScript::messages(), QStringList{question});
    EXPECT_FALSE(w.clear->isChecked());
    EXPECT_EQ(w.cell(1, SD::TDSYear), QStringLiteral("700.00"));
    EXPECT_EQ(w.cell(1, SD::YearTDS), QStringLiteral("700"));
    EXPECT_EQ(w.cell(1, SD::CurrEmplrSal), QStringLiteral("0.00"));
    EXPECT_EQ(w.cell(5, SD::TDSYear), QStringLiteral("0.00"));      // empty rows too
    EXPECT_EQ(w.cell(1, SD::Sal17_1), QStringLiteral("5000.00"));  // typed values stay
}

TEST_F(SalaryGridTest, DuplicateSDRecordNumbersAreRefused) {
    PageWindow w(db, k2024);
    auto& g = *w.grid;
    g.setTextMatrix(1, SD::Name, QStringLiteral("A"));
    g.setTextMatrix(1, SD::SDRecNo, QStringLiteral("3"));
    g.setTextMatrix(4, SD::SDRecNo, QStringLiteral("3.0"));   // no name, still reported
    DialogScript::answerMessage(MsgResult::OK);
    EXPECT_FALSE(w.page->CheckDupSDRecNo());
    EXPECT_EQ(DialogScript::messages().last(),
              QStringLiteral("Duplicate SD Record Number Found: rows 1 and 4 both hold 3.0 in the column "
                             "\"SD Record No\" (102).\nPlease enter another SD Record Number."));
    EXPECT_EQ(g.Row(), 4);
    EXPECT_EQ(g.Col(), SD::SDRecNo);
    g.setTextMatrix(4, SD::SDRecNo, QStringLiteral("4"));
    EXPECT_TRUE(w.page->CheckDupSDRecNo());
}

// Employees picked into rows by keys on the window: each row filled gets
// an SD record number no other row holds, whatever number the employee's
// deduction row has within its own challan (the first of each, here), and
// one also for an employee with no deduction row; Save is not refused.
TEST_F(SalaryGridTest, TheRowsFilledFromEmployeesAreNumberedUniquely) {
    deductor(5);
    const char* names[] = {"Meena", "Kavya", "Shreya", "Ravi"};
    for (int i = 0; i < 4; ++i) {
        employee(11 + i, 5, QString::fromLatin1(names[i]), QStringLiteral("W"), QString());
        if (i < 3) deduction(5, 11 + i, "2024", 2, 1000, 0, 40, 250000, Value(), i + 1);
    }
    db.execute(QStringLiteral("UPDATE [24_DEDUCTEE_TRANS] SET DDRecNo = 1"));
    PageWindow w(db, k2024);
    QWindow* keys = w.window.windowHandle();
    for (int row = 1; row <= 4; ++row) {
        w.host.answers << QString::number(10 + row);
        w.grid->setFocus();
        w.grid->select(row, SD::Name);
        QTest::keyClick(keys, Qt::Key_M);
        ASSERT_EQ(w.cell(row, SD::Name), QString::fromLatin1(names[row - 1]));
    }
    // An empty number cell opened with Space offers the next free number,
    // not the row above's.
    w.grid->setTextMatrix(3, SD::SDRecNo, QString());
    w.grid->setFocus();
    w.grid->select(3, SD::SDRecNo);
    QTest::keyClick(keys, Qt::Key_Space);
    ASSERT_TRUE(w.page->editor()->isOpen());
    QTest::keyClick(keys, Qt::Key_Return);
    QStringList numbers;
    for (int row = 1; row <= 4; ++row) numbers << w.cell(row, SD::SDRecNo);
    EXPECT_EQ(numbers, (QStringList{"1", "2", "5", "4"}));
    EXPECT_TRUE(w.page->CheckDupSDRecNo());
}

TEST_F(SalaryGridTest, TheTypedTextReplacesWhatTheCellHeldOrOffered) {
    struct Case {
        int col;
        const char* above;   // row 1
        const char* cell;    // row 2, typed over
        const char* typed;
        const char* stored;
    } cases[] = {
        {SD::Sal17_1, "", "100.00", "7", "7.00"},
        {SD::Perq17_2, "100.25", "", "12.5", "12.50"},
        {SD::EmpFrom, "", "15/06/2024", "31012025", "31/01/2025"},
        {SD::EmpFrom, "", "15/06/2024", "31/01/2025", "31/01/2025"},
        {SD::EmpTo, "15/06/2024", "", "31012025", "31/01/2025"},
        {SD::EmpTo, "15/06/2024", "", "31/01/2025", "31/01/2025"},
        {SD::SAFFrom, "", "15/06/2024", "31012025", "31/01/2025"},
        {SD::SAFFrom, "", "15/06/2024", "31/01/2025", "31/01/2025"},
        {SD::SAFFrom, "15/06/2024", "", "31012025", "31/01/2025"},
        {SD::SAFFrom, "15/06/2024", "", "31/01/2025", "31/01/2025"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("column %1, typed %2 over \"%3\" under \"%4\"")
                         .arg(c.col).arg(QLatin1String(c.typed), QLatin1String(c.cell), QLatin1String(c.above))
                         .toStdString());
        PageWindow w(db, k2024);
        for (int row : {1, 2}) w.grid->setTextMatrix(row, SD::Name, QStringLiteral("Arun"));
        w.grid->setTextMatrix(1, c.col, QLatin1String(c.above));
        w.grid->setTextMatrix(2, c.col, QLatin1String(c.cell));
        w.type(2, c.col, QLatin1String(c.typed));
        EXPECT_FALSE(w.page->editor()->isOpen());
        EXPECT_EQ(w.cell(2, c.col).toStdString(), c.stored);
        EXPECT_EQ(w.cell(1, c.col).toStdString(), c.above);
    }
}

// F4 over an employee's filled row asks first (No keeps the row as it was,
// its name and regime both); a new row takes the paste without a question.
TEST_F(SalaryGridTest, PastingOverAFilledRowAsksFirst) {
    PageWindow w(db, k2024);
    auto& g = *w.grid;
    while (g.Rows() < 5) g.setRows(g.Rows() + 1);
    g.setTextMatrix(1, SD::Name, QStringLiteral("Arun"));
    g.setTextMatrix(1, SD::Regime, QStringLiteral("Yes"));
    g.setTextMatrix(2, SD::Name, QStringLiteral("Bina"));
    g.setTextMatrix(2, SD::Regime, QStringLiteral("No"));
    w.key(1, SD::Regime, Qt::Key_F3);
    const struct {
        int row;
        std::optional<MsgResult> answer;
        const char* regime;
    } cases[] = {{2, MsgResult::No, "No"}, {3, std::nullopt, "Yes"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        const qsizetype asked = DialogScript::messages().size();
        if (c.answer) DialogScript::answerMessage(*c.answer);
        w.grid->setFocus();
        w.grid->select(c.row, SD::Regime);
        QTest::keyClick(w.window.windowHandle(), Qt::Key_F4);
        EXPECT_EQ(DialogScript::messages().size(), asked + (c.answer ? 1 : 0));
        EXPECT_EQ(w.cell(c.row, SD::Regime), QString::fromLatin1(c.regime));
        EXPECT_EQ(DialogScript::pending(), 0);
    }
    EXPECT_EQ(w.cell(2, SD::Name), QStringLiteral("Bina"));
}

// A landlord's or lender's PAN may be left out: after a refusal, the cell
// emptied by the keys is left empty with Enter; the employee's own PAN is
// checked as before.
TEST_F(SalaryGridTest, AnEmptiedLandlordPanCellIsLeftEmpty) {
    PageWindow w(db, k2024);
    for (int col : {103, 113}) {
        SCOPED_TRACE(col);
        tds::test::clickCell(*w.grid, 1, col);
        tds::test::typeOnWindow(w.grid, QStringLiteral("abc"));
        DialogScript::answerMessage(MsgResult::OK);
        tds::test::pressOnWindow(w.grid, Qt::Key_Return);
        EXPECT_EQ(DialogScript::messages().last(), QStringLiteral("Invalid PAN Number."));
        ASSERT_TRUE(w.page->editor()->isOpen());
        for (int i = 0; i < 3; ++i) tds::test::pressOnWindow(w.grid, Qt::Key_Backspace);
        const int shown = int(DialogScript::messages().size());
        tds::test::pressOnWindow(w.grid, Qt::Key_Return);
        EXPECT_EQ(DialogScript::messages().size(), shown) << DialogScript::messages().last().toStdString();
        EXPECT_FALSE(w.page->editor()->isOpen());
        EXPECT_EQ(w.cell(1, col), QString());
        EXPECT_NE(w.grid->Col(), col);
    }
}
