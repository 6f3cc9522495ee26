// The tax of a salary row as the user types the row: the program's tax
// follows every entry, a tax typed by hand stays until Ctrl+F1 (from any
// column), and the tax cell's tip says which of the two it holds; a blank
// standard deduction or deductible amount counts what the law gives, and a
// deductible above its gross amount is refused. Keys and
// clicks reach the page as the window system delivers them.
#include "salary_details_support.h"

#include <algorithm>
#include <QComboBox>
#include <QLabel>
#include "support/salary_entry_orders.h"
#include "support/salary_tax_cases.h"
#include "support/window_keys.h"

using namespace salary_test;
using tds::test::pressOnWindow;
using tds::test::typeIntoCellOnWindow;
using tds::test::typeOnWindow;
using tds::ui::DialogScript;
using tds::ui::MsgResult;

namespace {

const StatementKey k2026{5, QStringLiteral("2026"), 4};

class SalaryTaxTest : public SalaryTest {
protected:
    void SetUp() override {
        SalaryTest::SetUp();
        DIZO_Main::PrevEnd = QStringLiteral("2026");
        deductor(5);
    }
};

// What the row shows of its tax.
struct Shown {
    std::string taxable, tax, rebate, surcharge, cess, net;
    bool operator==(const Shown&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Shown& s) {
    return os << "taxable " << s.taxable << ", tax " << s.tax << ", rebate " << s.rebate << ", surcharge "
              << s.surcharge << ", cess " << s.cess << ", net " << s.net;
}
Shown shown(const PageWindow& w, int row) {
    auto c = [&](int col) { return w.cell(row, col).toStdString(); };
    return {c(SD::TaxableIncome), c(SD::IncomeTax), c(SD::Rebate87A), c(SD::Surcharge), c(SD::Cess), c(SD::NetTax)};
}
Shown expected(const tds::test::SalaryTaxStep& s) {
    return {s.taxable, s.tax, s.rebate, s.surcharge, s.cess, s.net};
}

// The tip shown on entering the row's tax cell.
QString taxTip(PageWindow& w, int row) {
    tds::test::clickCell(*w.grid, row, SD::IncomeTax);
    return w.page->tipLabel() ? w.page->tipLabel()->text() : QString();
}

const QString kComputed = QStringLiteral("The tax shown is calculated");
const QString kTyped = QStringLiteral("The tax shown was entered by hand");
const QString kNotCounted = QStringLiteral("Not counted in the taxable income");
const QColor kNotCountedText(128, 128, 128);
// What a blank cell counts has a look of its own.
const QColor kCountedBlankText(0, 102, 153);

// The employee from the pick list (a letter typed on the name), the regime
// from the cell's own list.
void beginRow(PageWindow& w, int row, int deCode, const char* regime) {
    w.host.answers << QString::number(deCode);
    tds::test::clickCell(*w.grid, row, SD::Name);
    typeOnWindow(w.grid, QStringLiteral("A"));
    tds::test::clickCell(*w.grid, row, SD::Regime);
    typeOnWindow(w.grid, QString::fromLatin1(regime).left(1));
    pressOnWindow(w.grid, Qt::Key_Return);
    ASSERT_EQ(w.cell(row, SD::Regime), QString::fromLatin1(regime));
}

} // namespace

// The four employees and the new-regime ones who enter what their regime
// does not allow, typed entry by entry: after each, the hand-worked tax; an
// entry the regime does not count shows in grey, its tip says why.
TEST_F(SalaryTaxTest, TheTaxFollowsEveryEntryOfTheRow) {
    const auto employees = tds::test::employeesOf2026();
    for (size_t i = 0; i < employees.size(); ++i)
        employee(int(21 + i), 5, QString::fromLatin1(employees[i].name), QString::fromLatin1(employees[i].category),
                 QStringLiteral("ABCPE%1F").arg(1231 + int(i)));
    PageWindow w(db, k2026);
    for (size_t i = 0; i < employees.size(); ++i) {
        const auto& e = employees[i];
        const int row = int(i) + 1;
        SCOPED_TRACE(e.name);
        beginRow(w, row, int(21 + i), e.regime);
        ASSERT_EQ(w.cell(row, SD::Name), QString::fromLatin1(e.name));
        EXPECT_EQ(w.host.picks, int(i) + 1);
        for (const auto& step : e.steps) {
            SCOPED_TRACE(std::to_string(step.col) + " " + step.typed);
            typeIntoCellOnWindow(*w.grid, row, step.col, QString::fromLatin1(step.typed));
            EXPECT_EQ(w.cell(row, step.col), QString::fromLatin1(step.typed) + QStringLiteral(".00"));
            EXPECT_EQ(shown(w, row), expected(step));
        }
        for (const auto& step : e.steps) {
            SCOPED_TRACE(std::to_string(step.col) + " counted " + (step.counted ? "yes" : "no"));
            EXPECT_EQ(w.grid->CellForeColor(row, step.col) == kNotCountedText, !step.counted);
            tds::test::clickCell(*w.grid, row, step.col);
            const QString tip = w.page->tipLabel()->text();
            EXPECT_EQ(tip.contains(kNotCounted) && tip.contains(QStringLiteral("115BAC(1A)")) &&
                          w.page->tipBox()->isVisible(),
                      !step.counted)
                << tip.toStdString();
        }
        EXPECT_TRUE(taxTip(w, row).contains(kComputed)) << taxTip(w, row).toStdString();
    }
}

// A tax typed by hand stays through the entries after it; Ctrl+F1 from a
// column that is not the tax's computes it again, and from then on it
// follows the row. Delete on an entry and the regime's list are entries too.
TEST_F(SalaryTaxTest, ATypedTaxStaysUntilCtrlF1FromAnyColumn) {
    const auto e = tds::test::fourEmployeesOf2026()[2];   // old regime, HRA, 80C and 80D
    employee(31, 5, QString::fromLatin1(e.name), QString::fromLatin1(e.category), QStringLiteral("ABCPE1231F"));
    PageWindow w(db, k2026);
    beginRow(w, 1, 31, e.regime);
    for (const auto& step : e.steps) typeIntoCellOnWindow(*w.grid, 1, step.col, QString::fromLatin1(step.typed));
    ASSERT_EQ(shown(w, 1), expected(e.steps.back()));

    typeIntoCellOnWindow(*w.grid, 1, SD::IncomeTax, QStringLiteral("160000"));
    EXPECT_EQ(w.cell(1, SD::IncomeTax), QStringLiteral("160000.00"));
    EXPECT_TRUE(taxTip(w, 1).contains(kTyped)) << taxTip(w, 1).toStdString();
    // 80D of 30,000: 11,67,500; the typed tax stays.
    typeIntoCellOnWindow(*w.grid, 1, SD::D80, QStringLiteral("30000"));
    EXPECT_EQ(w.cell(1, SD::TaxableIncome), QStringLiteral("1167500.00"));
    EXPECT_EQ(w.cell(1, SD::IncomeTax), QStringLiteral("160000.00"));
    EXPECT_TRUE(taxTip(w, 1).contains(kTyped));

    // Ctrl+F1 on the 80C column: 1,12,500 + 30% of 1,67,500 = 1,62,750;
    // cess 6,510: 1,69,260.
    tds::test::clickCell(*w.grid, 1, SD::C80);
    pressOnWindow(w.grid, Qt::Key_F1, Qt::ControlModifier);
    EXPECT_EQ(shown(w, 1), (Shown{"1167500.00", "162750.00", "0.00", "0.00", "6510.00", "169260.00"}));
    EXPECT_TRUE(taxTip(w, 1).contains(kComputed));

    // Delete on the 80D: 11,97,500 as before it (1,78,620).
    tds::test::clickCell(*w.grid, 1, SD::D80);
    pressOnWindow(w.grid, Qt::Key_Delete);
    EXPECT_EQ(w.cell(1, SD::D80), QString());
    EXPECT_EQ(shown(w, 1), (Shown{"1197500.00", "171750.00", "0.00", "0.00", "6870.00", "178620.00"}));

    // The new regime counts neither the house rent, the tax on employment
    // nor the 80C: 15,00,000 less 50,000: 14,50,000: 60,000 + 15% of
    // 2,50,000 = 97,500; cess 3,900. Back to the old regime, 1,71,750 again.
    for (const char* regime : {"No", "Yes"}) {
        SCOPED_TRACE(regime);
        tds::test::clickCell(*w.grid, 1, SD::Regime);
        typeOnWindow(w.grid, QString::fromLatin1(regime).left(1));
        pressOnWindow(w.grid, Qt::Key_Return);
        ASSERT_EQ(w.cell(1, SD::Regime), QString::fromLatin1(regime));
        const Shown want = *regime == 'N' ? Shown{"1450000.00", "97500.00", "0.00", "0.00", "3900.00", "101400.00"}
                                          : Shown{"1197500.00", "171750.00", "0.00", "0.00", "6870.00", "178620.00"};
        EXPECT_EQ(shown(w, 1), want);
    }
}

// Behind a tax typed by hand the surcharge, with its marginal relief, and
// the cess follow the tax shown, each unless it was typed too; the row's
// totals add up, the cess rounded as the tax is. Ctrl+F1 works the three
// out again.
TEST_F(SalaryTaxTest, TheSurchargeAndCessFollowTheTaxShown) {
    const auto e = tds::test::fourEmployeesOf2026()[3];   // new regime, 50,50,000
    employee(41, 5, QString::fromLatin1(e.name), QString::fromLatin1(e.category), QStringLiteral("ABCPE1241F"));
    PageWindow w(db, k2026);
    beginRow(w, 1, 41, e.regime);
    for (const auto& step : e.steps) typeIntoCellOnWindow(*w.grid, 1, step.col, QString::fromLatin1(step.typed));
    ASSERT_EQ(shown(w, 1), expected(e.steps.back()));

    struct Step {
        int col;
        const char* typed;
        Shown want;
    };
    const Step steps[] = {
        // 60,000 typed: 10% of it (well within the relief's cap of
        // 10,80,000 + 50,000 - 60,000); cess 4% of 66,000.
        {SD::IncomeTax, "60000", {"5050000.00", "60000.00", "0.00", "6000.00", "2640.00", "68640.00"}},
        // A typed surcharge stays; the cess follows it: 4% of 65,000.
        {SD::Surcharge, "5000", {"5050000.00", "60000.00", "0.00", "5000.00", "2600.00", "67600.00"}},
        // Another tax: the typed surcharge stays, the cess follows.
        {SD::IncomeTax, "70000", {"5050000.00", "70000.00", "0.00", "5000.00", "3000.00", "78000.00"}},
        // 11,00,000 typed: the relief caps the surcharge at 11,30,000 -
        // 11,00,000 = 30,000 once it follows again (Ctrl+F1 first).
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::to_string(s.col) + " " + s.typed);
        typeIntoCellOnWindow(*w.grid, 1, s.col, QString::fromLatin1(s.typed));
        EXPECT_EQ(shown(w, 1), s.want);
        EXPECT_EQ(w.cell(1, SD::TaxPayable).toStdString(),
                  std::to_string(std::stoi(s.want.tax) + std::stoi(s.want.surcharge) + std::stoi(s.want.cess)) + ".00");
    }
    // An entry elsewhere keeps the typed figures and their followers.
    typeIntoCellOnWindow(*w.grid, 1, SD::Relief89, QStringLiteral("1000"));
    EXPECT_EQ(shown(w, 1), (Shown{"5050000.00", "70000.00", "0.00", "5000.00", "3000.00", "77000.00"}));

    tds::test::clickCell(*w.grid, 1, SD::Sal17_1);
    pressOnWindow(w.grid, Qt::Key_F1, Qt::ControlModifier);
    EXPECT_EQ(shown(w, 1), (Shown{"5050000.00", "1095000.00", "0.00", "35000.00", "45200.00", "1174200.00"}));
    typeIntoCellOnWindow(*w.grid, 1, SD::IncomeTax, QStringLiteral("1100000"));
    EXPECT_EQ(shown(w, 1), (Shown{"5050000.00", "1100000.00", "0.00", "30000.00", "45200.00", "1174200.00"}));
    // The cess is rounded as the tax is: 4% of 79,130 + 7,913 = 3,481.72
    // shows 3,480.
    typeIntoCellOnWindow(*w.grid, 1, SD::IncomeTax, QStringLiteral("79130"));
    EXPECT_EQ(shown(w, 1), (Shown{"5050000.00", "79130.00", "0.00", "7913.00", "3480.00", "89523.00"}));
}

namespace {

// One entry of an order, as the user makes it on the window: an amount
// typed, the regime from its list (Delete for a blank), Delete on a cell.
void enter(PageWindow& w, int row, const tds::test::RowEntry& e) {
    using E = tds::test::RowEntry;
    if (e.kind == E::Type) {
        typeIntoCellOnWindow(*w.grid, row, e.col, e.text);
        return;
    }
    tds::test::clickCell(*w.grid, row, e.col);
    if (e.kind == E::Regime && !e.text.isEmpty()) {
        typeOnWindow(w.grid, e.text.left(1));
        pressOnWindow(w.grid, Qt::Key_Return);
    } else {
        pressOnWindow(w.grid, Qt::Key_Delete);
    }
    ASSERT_EQ(w.cell(row, e.col), e.text);
}

QStringList rowOf(const PageWindow& w, int row) {
    QStringList cells;
    for (int c = 0; c < SD::Count; ++c) cells << w.cell(row, c);
    return cells;
}

} // namespace

// Every employee of the hand-worked cases, the regime left blank too, with
// the same cells entered in several orders, each order on a row of its own:
// every figure the page works out is the row's from scratch and the hand
// figure, whatever the order.
class SalaryEntryOrderTest : public SalaryTest, public ::testing::WithParamInterface<tds::test::EntryOrderCase> {};

TEST_P(SalaryEntryOrderTest, EveryFigureIsTheSameWhateverTheOrderOfEntry) {
    const auto& [yearEnd, e] = GetParam();
    const auto arithmetic = tds::salary::SalaryArithmetic::regular();
    const auto taxColumns = tds::salary::SalaryTaxColumns::regular();
    const QString year = QString::number(yearEnd);
    DIZO_Main::PrevEnd = year;
    deductor(5);
    const auto orders = tds::test::entryOrders(e);
    for (size_t i = 0; i < orders.size(); ++i)
        employee(int(101 + i), 5, QString::fromLatin1(e.name), QString::fromLatin1(e.category),
                 QStringLiteral("ABCPE%1F").arg(1101 + int(i)));
    PageWindow w(db, StatementKey{5, year, 4});
    for (size_t i = 0; i < orders.size(); ++i) {
        SCOPED_TRACE(orders[i].name);
        const int row = int(i) + 1;
        w.host.answers << QString::number(101 + i);
        tds::test::clickCell(*w.grid, row, SD::Name);
        typeOnWindow(w.grid, QStringLiteral("A"));
        ASSERT_EQ(w.cell(row, SD::Name), QString::fromLatin1(e.name));
        for (const auto& entry : orders[i].entries) enter(w, row, entry);
        EXPECT_EQ(shown(w, row), expected(e.steps.back()));
        const QStringList cells = rowOf(w, row);
        const QStringList scratch = tds::test::fromScratch(cells, yearEnd, arithmetic, taxColumns);
        for (int c : tds::test::workedOutCells(arithmetic, taxColumns, year))
            EXPECT_EQ(cells[c].toStdString(), scratch[c].toStdString()) << "column " << c;
    }
}

INSTANTIATE_TEST_SUITE_P(HandWorked, SalaryEntryOrderTest, ::testing::ValuesIn(tds::test::entryOrderCases()),
                         [](const auto& info) { return tds::test::entryOrderCaseName(info.param); });

namespace {

// What the blank cells of a hand-worked row count once every entry is made
// (SD:: column, figure shown grey; "" where nothing is counted), and the
// blank deductible cells whose tip says they count nothing.
struct BlankCounted {
    int yearEnd;
    const char* name;
    const char* regime;
    std::vector<std::pair<int, const char*>> counted;
    std::vector<int> countNothing;
};
const BlankCounted kBlankCounted[] = {
    {2018, "SITA RAM", "", {{SD::Ded16_ia, ""}, {SD::C80, "150000.00"}}, {}},
    {2019, "LATA IYER", "", {{SD::Ded16_ia, "40000.00"}, {SD::C80, "150000.00"}, {SD::TTA80, "10000.00"}}, {}},
    {2019, "MOHAN LAL", "", {{SD::Ded16_ia, "30000.00"}}, {}},
    {2024, "NEHA GUPTA", "No", {{SD::Ded16_ia, "50000.00"}, {SD::C80, ""}}, {}},
    {2024, "OM PRAKASH", "Yes", {{SD::Ded16_ia, "50000.00"}, {SD::C80, "150000.00"}, {SD::CCD1B80, "50000.00"}}, {}},
    {2025, "PRIYA DAS", "No", {{SD::Ded16_ia, "75000.00"}, {SD::D80, ""}}, {}},
    {2025, "RAJ MALHOTRA", "Yes", {{SD::Ded16_ia, "50000.00"}, {SD::C80, "150000.00"}, {SD::E80, "40000.00"}, {SD::D80, ""}},
     {SD::D80}},
    {2026, "AMIT SHARMA", "No", {{SD::Ded16_ia, "75000.00"}, {SD::C80, ""}}, {}},
    {2026, "AMIT SHARMA", "Yes", {{SD::Ded16_ia, "50000.00"}, {SD::C80, "150000.00"}}, {}},
    {2026, "SUNIL ROY", "No", {{SD::Ded16_ia, "50000.00"}}, {}},
};

QString tipOf(PageWindow& w, int row, int col) {
    tds::test::clickCell(*w.grid, row, col);
    return w.page->tipLabel() ? w.page->tipLabel()->text() : QString();
}

} // namespace

// A user who types the salary slip and leaves the standard deduction and
// the deductible amounts to the program, in year ends 2018 (no standard
// deduction yet), 2019, 2024, 2025 and 2026, each regime: after every entry the tax worked by hand under the
// year's law; the blank cells stay blank (on Tab and on Ctrl+F1 too) and
// show grey what they count, their tips say why.
TEST_F(SalaryTaxTest, BlankDeductionsCountWhatTheLawGivesEachYear) {
    int deCode = 200;
    for (int yearEnd : {2018, 2019, 2024, 2025, 2026}) {
        SCOPED_TRACE(yearEnd);
        const QString year = QString::number(yearEnd);
        DIZO_Main::PrevEnd = year;
        const auto employees = tds::test::blankDeductionsOf(yearEnd);
        for (size_t i = 0; i < employees.size(); ++i)
            employee(deCode + int(i), 5, QString::fromLatin1(employees[i].name),
                     QString::fromLatin1(employees[i].category), QStringLiteral("ABCPE%1F").arg(deCode + int(i)));
        PageWindow w(db, StatementKey{5, year, 4});
        for (size_t i = 0; i < employees.size(); ++i) {
            const auto& e = employees[i];
            const int row = int(i) + 1;
            SCOPED_TRACE(std::string(e.name) + " " + e.regime);
            w.host.answers << QString::number(deCode + int(i));
            tds::test::clickCell(*w.grid, row, SD::Name);
            typeOnWindow(w.grid, QStringLiteral("A"));
            ASSERT_EQ(w.cell(row, SD::Name), QString::fromLatin1(e.name));
            if (*e.regime) {
                tds::test::clickCell(*w.grid, row, SD::Regime);
                typeOnWindow(w.grid, QString::fromLatin1(e.regime).left(1));
                pressOnWindow(w.grid, Qt::Key_Return);
                ASSERT_EQ(w.cell(row, SD::Regime), QString::fromLatin1(e.regime));
            }
            for (const auto& step : e.steps) {
                SCOPED_TRACE(std::to_string(step.col) + " " + step.typed);
                typeIntoCellOnWindow(*w.grid, row, step.col, QString::fromLatin1(step.typed));
                EXPECT_EQ(shown(w, row), expected(step));
                EXPECT_EQ(w.grid->CellForeColor(row, step.col) == kNotCountedText, !step.counted);
            }
            const BlankCounted* b = nullptr;
            for (const BlankCounted& c : kBlankCounted)
                if (c.yearEnd == yearEnd && std::string(c.name) == e.name && std::string(c.regime) == e.regime) b = &c;
            ASSERT_NE(b, nullptr);
            // Tab through the standard deduction, Ctrl+F1 on it: it stays blank.
            tds::test::clickCell(*w.grid, row, SD::Ded16_3);
            pressOnWindow(w.grid, Qt::Key_Tab);
            pressOnWindow(w.grid, Qt::Key_Tab);
            tds::test::clickCell(*w.grid, row, SD::Ded16_ia);
            pressOnWindow(w.grid, Qt::Key_F1, Qt::ControlModifier);
            EXPECT_EQ(shown(w, row), expected(e.steps.back()));
            for (const auto& [col, counted] : b->counted) {
                SCOPED_TRACE("column " + std::to_string(col));
                EXPECT_EQ(w.cell(row, col), QString());
                EXPECT_EQ(w.grid->CellBlankText(row, col), QString::fromLatin1(counted));
                // Two looks: a blank that counts is never the grey of a typed
                // figure not counted.
                EXPECT_EQ(w.grid->CellForeColor(row, col) == kCountedBlankText, *counted != 0);
                EXPECT_NE(w.grid->CellForeColor(row, col), kNotCountedText);
                const QString tip = tipOf(w, row, col);
                EXPECT_EQ(tip.contains(QStringLiteral("Left blank, it counts")), *counted != 0) << tip.toStdString();
            }
            for (int col : b->countNothing) {
                const QString tip = tipOf(w, row, col);
                EXPECT_TRUE(tip.contains(QStringLiteral("counts nothing"))) << tip.toStdString();
            }
        }
        deCode += 10;
    }
}

// A deductible (or qualifying) amount above its gross amount is refused in
// its cell with both figures named, whichever of the two is typed second;
// the cells keep what they held, and the tax with them.
TEST_F(SalaryTaxTest, ADeductibleAboveItsGrossIsRefusedInEitherOrder) {
    employee(61, 5, QStringLiteral("AMIT SHARMA"), QStringLiteral("M"), QStringLiteral("ABCPE6161F"));
    employee(62, 5, QStringLiteral("ANITA SHARMA"), QStringLiteral("W"), QStringLiteral("ABCPE6262F"));
    PageWindow w(db, k2026);
    beginRow(w, 1, 61, "Yes");
    beginRow(w, 2, 62, "Yes");
    for (int row : {1, 2}) typeIntoCellOnWindow(*w.grid, row, SD::Sal17_1, QStringLiteral("1275000"));

    // The gross lowered below a deductible typed: refused in the gross cell.
    typeIntoCellOnWindow(*w.grid, 1, SD::C80Gross, QStringLiteral("150000"));
    typeIntoCellOnWindow(*w.grid, 1, SD::C80, QStringLiteral("150000"));
    const Shown before = shown(w, 1);
    EXPECT_EQ(before.taxable, "1075000.00");
    DialogScript::answerMessage(MsgResult::OK);
    typeIntoCellOnWindow(*w.grid, 1, SD::C80Gross, QStringLiteral("100000"));
    ASSERT_FALSE(DialogScript::messages().isEmpty());
    const QString refusal = DialogScript::messages().last();
    EXPECT_TRUE(refusal.contains(QStringLiteral("150000.00")) && refusal.contains(QStringLiteral("100000.00")) &&
                refusal.contains(QStringLiteral("80C")))
        << refusal.toStdString();
    pressOnWindow(w.grid, Qt::Key_Escape);
    EXPECT_EQ(w.cell(1, SD::C80Gross), QStringLiteral("150000.00"));
    EXPECT_EQ(w.cell(1, SD::C80), QStringLiteral("150000.00"));
    EXPECT_EQ(shown(w, 1), before);

    // A deductible typed above the gross: refused in its own cell, which
    // stays blank and counts the gross.
    typeIntoCellOnWindow(*w.grid, 2, SD::C80Gross, QStringLiteral("100000"));
    const Shown grossOnly = shown(w, 2);
    EXPECT_EQ(grossOnly.taxable, "1125000.00");
    const qsizetype asked = DialogScript::messages().size();
    DialogScript::answerMessage(MsgResult::OK);
    typeIntoCellOnWindow(*w.grid, 2, SD::C80, QStringLiteral("150000"));
    ASSERT_EQ(DialogScript::messages().size(), asked + 1);
    EXPECT_TRUE(DialogScript::messages().last().contains(QStringLiteral("150000.00")) &&
                DialogScript::messages().last().contains(QStringLiteral("100000.00")));
    pressOnWindow(w.grid, Qt::Key_Escape);
    EXPECT_EQ(w.cell(2, SD::C80), QString());
    EXPECT_EQ(w.grid->CellBlankText(2, SD::C80), QStringLiteral("100000.00"));
    EXPECT_EQ(shown(w, 2), grossOnly);

    // The qualifying amount of 80TTA above its gross, the same.
    typeIntoCellOnWindow(*w.grid, 2, SD::TTA80Gross, QStringLiteral("8000"));
    DialogScript::answerMessage(MsgResult::OK);
    typeIntoCellOnWindow(*w.grid, 2, SD::TTA80Qual, QStringLiteral("9000"));
    EXPECT_TRUE(DialogScript::messages().last().contains(QStringLiteral("qualifying amount under section 80TTA")))
        << DialogScript::messages().last().toStdString();
    pressOnWindow(w.grid, Qt::Key_Escape);
    EXPECT_EQ(w.cell(2, SD::TTA80Qual), QString());
    EXPECT_EQ(DialogScript::pending(), 0);
}

// The letters of an entry typed into the regime cell choose it together:
// "No" is the entry "No" (its "o" opens no second choice that knows no
// entry beginning with it), and Enter goes on from the cell.
TEST_F(SalaryTaxTest, TheLettersTypedIntoTheRegimeCellChooseItsEntryTogether) {
    employee(21, 5, QStringLiteral("Asha"), QStringLiteral("W"), QStringLiteral("ABCPE1231F"));
    PageWindow w(db, k2026);
    beginRow(w, 1, 21, "Yes");
    auto listOpen = [&] {
        const auto boxes = w.grid->findChildren<QComboBox*>();
        return std::any_of(boxes.begin(), boxes.end(), [](QComboBox* b) { return b->isVisible(); });
    };
    const std::pair<const char*, const char*> typed[] = {{"No", "No"}, {"Yes", "Yes"}, {"no", "No"}, {"ye", "Yes"}};
    for (const auto& [keys, entry] : typed) {
        SCOPED_TRACE(keys);
        tds::test::clickCell(*w.grid, 1, SD::Regime);
        typeOnWindow(w.grid, QString::fromLatin1(keys));
        EXPECT_EQ(w.cell(1, SD::Regime), QString::fromLatin1(entry));
        EXPECT_FALSE(listOpen());
        pressOnWindow(w.grid, Qt::Key_Return);
        EXPECT_NE(w.grid->Col(), SD::Regime);
        EXPECT_EQ(w.cell(1, SD::Regime), QString::fromLatin1(entry));
    }
}
