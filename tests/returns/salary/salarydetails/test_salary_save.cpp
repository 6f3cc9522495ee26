// Saving the salary grid: the stored 24_Salary_Trans row, the annual Form 16
// rows built from it, the transaction and its failure, loading the stored
// rows back, and deleting rows with their dependent rows.
#include "salary_details_support.h"

#include <sqlite3.h>
#include <algorithm>
#include <QFile>
#include "returns/salary/SalaryDetailsData.h"

using namespace salary_test;
using tds::Decimal;
using tds::ui::DialogScript;
using tds::ui::MsgResult;

namespace {

struct RoutineCase {
    const char* name;
    std::vector<std::pair<int, const char*>> cells;
};
// Rows of every look the page gives. The regime cell answers whether the
// row leaves the new regime, the year end 2025's default.
const std::vector<RoutineCase>& routineCases() {
    static const std::vector<RoutineCase> cases{
        // Old regime: an exemption, a blank standard deduction, 80C gross only.
        {"A Old", {{SD::Regime, "Yes"}, {SD::Sal17_1, "900000"}, {SD::HRA10_13A, "50000"}, {SD::C80Gross, "200000"}}},
        // New regime: an exemption it does not count, a standard deduction above its most.
        {"B New", {{SD::Regime, "No"}, {SD::Sal17_1, "1200000"}, {SD::HRA10_13A, "30000"}, {SD::Ded16_ia, "100000"}}},
        // A salary below the standard deduction, the regime left blank (the year's default).
        {"C Small", {{SD::Sal17_1, "40000"}}},
        // A row of a name and nothing else.
        {"D Nothing", {}},
        // Old regime: typed standard deduction, capped blanks of 80CCD(1B) and 80TTA, a previous employer.
        {"E Capped",
         {{SD::Regime, "Yes"}, {SD::Sal17_1, "500000"}, {SD::Ded16_ia, "50000"}, {SD::CCD1B80Gross, "60000"},
          {SD::TTA80Gross, "12000"}, {SD::PrevEmplrSal, "150000"}}},
        // New regime: perquisites and a chapter VI-A claim it refuses.
        {"F Perks", {{SD::Regime, "No"}, {SD::Sal17_1, "700000"}, {SD::Perq17_2, "80000"}, {SD::D80Gross, "25000"}}},
    };
    return cases;
}

const QColor kNotCounted(128, 128, 128), kCountedBlank(0, 102, 153);

class SalarySaveTest : public SalaryTest {
protected:
    // One stored row as name -> text.
    QString stored(const QString& column, const QString& where = QStringLiteral("1 = 1")) {
        return db.scalar(QStringLiteral("SELECT %1 FROM [24_Salary_Trans] WHERE %2").arg(column, where)).toText();
    }
    QString annual(const QString& column, int deCode) {
        return db.scalar(QStringLiteral("SELECT %1 FROM FORM_16_Annual WHERE dEcode = ?").arg(column), {Value(deCode)})
            .toText();
    }
    QString errorLog() {
        QFile f(programFile(QStringLiteral("errors.log")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    // A named employee row of the grid with its code and category.
    static void employeeRow(tds::ui::FlexGrid& g, int row, int deCode, const QString& name, const QString& category) {
        g.setTextMatrix(row, SD::Name, name);
        g.setTextMatrix(row, SD::HiddenDecode, QString::number(deCode));
        g.setTextMatrix(row, SD::Category, category);
    }
    // Stores a page of `copies` employees of each routine case (named "<case>"
    // or, past one copy, "<case> <n>"), typed into the seeded rows, worked,
    // taxed and saved; returns the names in the order of the page.
    QStringList storeRoutineCases(int copies) {
        const StatementKey k2025{5, QStringLiteral("2025"), 4};
        DIZO_Main::PrevEnd = QStringLiteral("2025");
        deductor(5);
        const auto& cases = routineCases();
        int code = 21;
        for (int n = 1; n <= copies; ++n)
            for (size_t i = 0; i < cases.size(); ++i, ++code)
                employee(code, 5,
                         copies == 1 ? QString::fromLatin1(cases[i].name)
                                     : QStringLiteral("%1 %2").arg(QString::fromLatin1(cases[i].name)).arg(n),
                         QStringLiteral("M"), QStringLiteral("AAAPZ%1Z").arg(1000 + code));
        PageWindow w(db, k2025);
        w.page->LoadSalaryPage();   // seeded in the order of the names
        QStringList names;
        const int rows = copies * int(cases.size());
        for (int r = 1; r <= rows; ++r) {
            names << w.cell(r, SD::Name);
            for (const RoutineCase& c : cases)
                if (names.last().startsWith(QString::fromLatin1(c.name)))
                    for (const auto& [col, text] : c.cells) w.grid->setTextMatrix(r, col, QString::fromLatin1(text));
        }
        w.page->SetTotals_Salary(-1);
        for (int r = 1; r <= rows; ++r) w.page->CalculateTax(r, false);
        w.page->SetTotals_Salary(-1);
        EXPECT_TRUE(w.page->SaveSalaryDetails());
        return names;
    }
};

const StatementKey k2018{5, QStringLiteral("2018"), 4};

} // namespace

TEST_F(SalarySaveTest, StoresTheRowAndBuildsTheAnnualForm16Row) {
    PageWindow w(db, StatementKey{5, QStringLiteral("2025"), 4});
    auto& g = *w.grid;
    employeeRow(g, 1, 13, QStringLiteral("Kamala"), QStringLiteral("Age Above 80 Years"));
    g.setTextMatrix(1, SD::EmpSrNo, QStringLiteral(" E13 "));
    g.setTextMatrix(1, SD::PAN, QStringLiteral(" AAAPK3333C "));
    g.setTextMatrix(1, SD::Regime, QStringLiteral("Yes"));
    g.setTextMatrix(1, SD::EmpFrom, QStringLiteral("01/04/2024"));
    g.setTextMatrix(1, SD::EmpTo, QStringLiteral("31/03/2025"));
    g.setTextMatrix(1, SD::Sal17_1, QStringLiteral("900000.00"));
    g.setTextMatrix(1, SD::Ded16_ia, QStringLiteral("50000.00"));
    g.setTextMatrix(1, SD::C80Gross, QStringLiteral("210000.00"));
    g.setTextMatrix(1, SD::C80, QStringLiteral("200000.00"));
    g.setTextMatrix(1, SD::CCC80, QStringLiteral("50000.00"));
    g.setTextMatrix(1, SD::CCD80, QStringLiteral("20000.00"));
    g.setTextMatrix(1, SD::TTA80, QStringLiteral("12000.00"));
    g.setTextMatrix(1, SD::IncomeTax, QStringLiteral("60000"));
    g.setTextMatrix(1, SD::Cess, QStringLiteral("2400"));
    g.setTextMatrix(1, SD::Rebate87A, QStringLiteral("100.456"));
    g.setTextMatrix(1, SD::Relief89, QStringLiteral("300.00"));
    g.setTextMatrix(1, SD::HigherRate, QStringLiteral(" No "));
    g.setTextMatrix(1, 104, QStringLiteral(" O'Brien "));
    w.page->SetTotals_Salary(1);

    ASSERT_TRUE(w.page->CmdSaveSalary_Click());
    EXPECT_EQ(w.cell(1, SD::InternalSrNo), QStringLiteral("1"));
    EXPECT_EQ(w.cell(1, SD::SDRecNo), QStringLiteral("1"));
    ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [24_Salary_Trans]")), 1);
    EXPECT_EQ(stored("SRNO"), QStringLiteral("1"));
    EXPECT_EQ(stored("DeCode"), QStringLiteral("13"));
    EXPECT_EQ(stored("DrCode"), QStringLiteral("5"));
    EXPECT_EQ(stored("Prev_Year"), QStringLiteral("2025"));
    EXPECT_EQ(stored("FQUARTER"), QStringLiteral("4"));
    EXPECT_EQ(stored("RowNo"), QStringLiteral("1"));
    EXPECT_EQ(stored("SDRecNo"), QStringLiteral("1"));
    EXPECT_EQ(stored("Ded_Category"), QStringLiteral("ABV80"));
    EXPECT_EQ(stored("PAN"), QStringLiteral("AAAPK3333C"));             // trimmed
    EXPECT_EQ(stored("EmpSrNo"), QStringLiteral(" E13 "));              // as the cell holds it
    EXPECT_EQ(stored("NameOfLandLord1"), QStringLiteral("O'Brien"));
    EXPECT_EQ(stored("TDSDeductHighrRate"), QStringLiteral("No"));
    EXPECT_EQ(stored("WhthrOptTx_1115BAC"), QStringLiteral("Yes"));
    EXPECT_EQ(stored("DtEmpFrom"), QStringLiteral("01/04/2024"));
    EXPECT_EQ(stored("AmtSal"), QStringLiteral("900000"));
    EXPECT_EQ(stored("Ded16_4"), QStringLiteral("50000"));
    EXPECT_EQ(stored("Ded80_Total"), QStringLiteral("150000"));
    EXPECT_EQ(stored("AmtHRA"), QString());          // an empty cell of a text column
    EXPECT_EQ(stored("Ded_80D"), QStringLiteral("0"));   // of a number column
    EXPECT_EQ(stored("FlgOI"), QString());

    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FORM_16_Annual")), 1);
    EXPECT_EQ(annual("f80C3", 13), QStringLiteral("150000"));   // within the 80CCE limit
    EXPECT_EQ(annual("f80CCC3", 13), QStringLiteral("0"));
    EXPECT_EQ(annual("f80CCD3", 13), QStringLiteral("0"));
    EXPECT_EQ(annual("f80C2", 13), QStringLiteral("210000"));
    EXPECT_EQ(annual("Ded_80TTA_Dedctble", 13), QStringLiteral("10000"));
    EXPECT_EQ(annual("Ded16_4_ia", 13), QStringLiteral("50000"));
    EXPECT_EQ(annual("f12", 13), QStringLiteral("60000"));
    EXPECT_EQ(annual("IncTot", 13), QStringLiteral("62400"));
    EXPECT_EQ(annual("TDSEDCESS", 13), QStringLiteral("2400"));   // the cess, on insert as on update
    EXPECT_EQ(annual("f16", 13), QStringLiteral("300"));          // written on insert too
    EXPECT_EQ(annual("RebateSec_87A", 13), QStringLiteral("100.46"));
    EXPECT_EQ(annual("SEX", 13), QStringLiteral("-1"));
    EXPECT_EQ(annual("RETRN", 13), QStringLiteral("-1"));
    EXPECT_EQ(annual("FQUARTER", 13), QStringLiteral("4"));
    EXPECT_EQ(annual("PERFROM", 13), QStringLiteral("01/04/2024"));
    EXPECT_EQ(annual("EmpSrNo", 13), QStringLiteral(" E13 "));

    // A second save updates both rows, to what the grid now holds.
    g.setTextMatrix(1, SD::EmpFrom, QStringLiteral("15/06/2024"));
    g.setTextMatrix(1, SD::Cess, QStringLiteral("2500"));
    g.setTextMatrix(1, SD::Rebate87A, QStringLiteral("100.454"));
    g.setTextMatrix(1, SD::Category, QStringLiteral("above 80"));
    ASSERT_TRUE(w.page->SaveSalaryDetails());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [24_Salary_Trans]")), 1);
    EXPECT_EQ(stored("DtEmpFrom"), QStringLiteral("15/06/2024"));
    EXPECT_EQ(stored("Ded_Category"), QStringLiteral("ABV80"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FORM_16_Annual")), 1);
    EXPECT_EQ(annual("SRNO", 13), QStringLiteral("1"));
    EXPECT_EQ(annual("PERFROM", 13), QStringLiteral("15/06/2024"));   // follows the salary row
    EXPECT_EQ(annual("TDSEDCESS", 13), QStringLiteral("2500"));
    EXPECT_EQ(annual("RebateSec_87A", 13), QStringLiteral("100.45"));
}

TEST_F(SalarySaveTest, StoredRowsLoadBackAsSaved) {
    deductor(5);
    employee(11, 5, QStringLiteral("Meena"), QStringLiteral("W"), QStringLiteral("AAAPM1111A"));
    employee(12, 5, QStringLiteral("Arun"), QStringLiteral("M"), QStringLiteral("AAAPA2222B"));
    PageWindow w(db, k2018);
    w.page->LoadSalaryPage();   // seeded: Arun, Meena
    auto& g = *w.grid;
    g.setTextMatrix(1, SD::Sal17_1, QStringLiteral("300000.00"));
    g.setTextMatrix(2, SD::Sal17_1, QStringLiteral("400000.00"));
    g.setTextMatrix(2, SD::SAFRepaid, QStringLiteral("0.00"));
    g.setTextMatrix(2, SD::LandlordCount, QStringLiteral("0"));
    g.setTextMatrix(2, SD::SDRecNo, QStringLiteral("7"));
    w.page->SetTotals_Salary(-1);
    ASSERT_TRUE(w.page->SaveSalaryDetails());
    EXPECT_EQ(w.cell(1, SD::SDRecNo), QStringLiteral("1"));   // the next of the statement
    EXPECT_EQ(w.cell(2, SD::SDRecNo), QStringLiteral("7"));
    EXPECT_EQ(w.cell(2, SD::InternalSrNo), QStringLiteral("2"));

    // Record numbers in another order than the rows': the stored rows come
    // back in the places the page stored them in.
    db.execute(QStringLiteral("UPDATE [24_Salary_Trans] SET SDRecNo = 9 WHERE DeCode = 12"));
    const tds::salary::SalaryRows before = w.page->rows();
    w.page->SetSal_GrdCols();
    w.page->LoadSalaryPage();
    w.page->SetTotals_Salary(-1);   // as the window does when the page opens
    EXPECT_EQ(w.cell(1, SD::Name), QStringLiteral("Arun"));
    EXPECT_EQ(w.cell(2, SD::Name), QStringLiteral("Meena"));
    EXPECT_EQ(w.cell(1, SD::SDRecNo), QStringLiteral("9"));
    for (int c : {SD::Name, SD::PAN, SD::Category, SD::EmpFrom, SD::EmpTo, SD::Sal17_1, SD::TotalSalary,
                  SD::GrossTotal, SD::TaxableIncome, SD::HiddenDecode, SD::InternalSrNo, SD::C80Family,
                  SD::EmpSrNo})
        EXPECT_EQ(w.cell(2, c), before[1][c]) << c;
    EXPECT_EQ(w.cell(2, SD::SDRecNo), QStringLiteral("7"));
    EXPECT_EQ(w.cell(2, SD::Sal17_1), QStringLiteral("400000.00"));
    EXPECT_EQ(w.cell(2, SD::Category), QStringLiteral("Woman"));
    EXPECT_EQ(w.cell(2, SD::SAFRepaid), QString());       // zero shows empty here
    EXPECT_EQ(w.cell(2, SD::LandlordCount), QString());
    EXPECT_EQ(w.cell(2, SD::Profit17_3), QString());      // a stored 0 nobody typed shows as the page left it
    EXPECT_EQ(w.cell(2, SD::Perq17_2), QString());        // a stored empty text
    EXPECT_EQ(w.cell(2, SD::CurrEmplrSal), QStringLiteral("400000.00"));   // from the recomputation
}

// The stored rows of many employees load with their names, PANs and
// categories from the master and their year's tax deducted over the four
// quarters (TDS, surcharge and cess; NULL counting 0), read in a few
// queries whatever the number of rows, not in two a row; an employee
// without a master row keeps no name, one of no deduction rows a tax of 0.
TEST_F(SalarySaveTest, ManyStoredRowsLoadInAFewReadsOfTheMastersAndTheYearsTax) {
    deductor(5);
    const int kEmployees = 30;
    int srno = 0;
    for (int e = 1; e <= kEmployees; ++e) {
        if (e != 7) employee(100 + e, 5, QStringLiteral("Employee %1").arg(e), e % 2 ? "W" : "M", QStringLiteral("AAAPE%1E").arg(1000 + e));
        db.execute(QStringLiteral("INSERT INTO [24_Salary_Trans] (SRNO, DrCode, Prev_Year, FQuarter, DECODE, EmpSrNo, RowNo, "
                                  "SDRecNo, AmtSal) VALUES (?, 5, '2025', 4, ?, ?, ?, ?, 600000)"),
                   {Value(e), Value(100 + e), Value(QString::number(e)), Value(e), Value(e)});
        if (e == 9) continue;   // no deduction rows
        for (int q = 1; q <= 4; ++q)
            db.execute(QStringLiteral("INSERT INTO [24_DEDUCTEE_TRANS] (SRNO, DrCode, Prev_Year, FQUARTER, DeCode, ChSrNo, "
                                      "TDSITax, TDSSChg, EducationCess) VALUES (?, 5, '2025', ?, ?, 1, ?, ?, 40)"),
                       {Value(++srno), Value(q), Value(100 + e), Value(1000 + e), q == 2 ? Value() : Value(10)});
    }
    // Another deductor's and another year's rows of the same employee count nothing.
    db.execute("INSERT INTO [24_DEDUCTEE_TRANS] (SRNO, DrCode, Prev_Year, FQUARTER, DeCode, TDSITax) VALUES "
               "(9001, 6, '2025', 1, 101, 5000), (9002, 5, '2024', 1, 101, 5000)");

    PageWindow w(db, StatementKey{5, QStringLiteral("2025"), 4});
    int reads = 0;
    sqlite3_trace_v2(
        db.handle(), SQLITE_TRACE_STMT,
        [](unsigned, void* n, void*, void* sql) {
            const QString text = QString::fromUtf8(static_cast<const char*>(sql));
            if (text.contains(QLatin1String("DEDUCTEE_MASTER"), Qt::CaseInsensitive) ||
                text.contains(QLatin1String("24_DEDUCTEE_TRANS"), Qt::CaseInsensitive))
                ++*static_cast<int*>(n);
            return 0;
        },
        &reads);
    w.page->LoadSalaryPage();
    sqlite3_trace_v2(db.handle(), 0, nullptr, nullptr);
    EXPECT_LE(reads, 4);

    for (int e = 1; e <= kEmployees; ++e) {
        SCOPED_TRACE(e);
        EXPECT_EQ(w.cell(e, SD::Name), e == 7 ? QString() : QStringLiteral("Employee %1").arg(e));
        EXPECT_EQ(w.cell(e, SD::PAN), e == 7 ? QString() : QStringLiteral("AAAPE%1E").arg(1000 + e));
        if (e != 7) EXPECT_EQ(w.cell(e, SD::Category), e % 2 ? QStringLiteral("Woman") : QStringLiteral("Male"));
        // Four quarters of 1000 + e, cess 40 and a surcharge of 10 in three of them.
        EXPECT_EQ(w.cell(e, SD::YearTDS), e == 9 ? QStringLiteral("0") : QString::number(4 * (1000 + e + 40) + 30));
    }
}

TEST_F(SalarySaveTest, OtherChapterVIARowsByYearEnd) {
    auto others = [&](const char* descr, const char* column) {
        return db.scalar(QStringLiteral("SELECT %1 FROM Form_16_Deduct_Others_Annual WHERE Descr = ?").arg(column),
                         {Value(QString::fromLatin1(descr))})
            .toText();
    };
    PageWindow w(db, k2018);
    auto& g = *w.grid;
    employeeRow(g, 1, 11, QStringLiteral("Meena"), QStringLiteral("Woman"));
    g.setTextMatrix(1, SD::CCF80, QStringLiteral("30000.00"));
    g.setTextMatrix(1, SD::TTA80Gross, QStringLiteral("15000.00"));
    g.setTextMatrix(1, SD::TTA80Qual, QStringLiteral("12000.00"));
    g.setTextMatrix(1, SD::TTA80, QStringLiteral("12000.00"));
    g.setTextMatrix(1, SD::G80, QStringLiteral("60000.00"));
    ASSERT_TRUE(w.page->SaveSalaryDetails());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Form_16_Deduct_Others_Annual")), 3);
    EXPECT_EQ(others("Section 80CCF", "GrossAmt"), QStringLiteral("30000"));
    EXPECT_EQ(others("Section 80CCF", "DeductAmt"), QStringLiteral("20000"));
    EXPECT_EQ(others("Section 80TTA", "QualAmt"), QStringLiteral("12000"));
    EXPECT_EQ(others("Section 80TTA", "DeductAmt"), QStringLiteral("10000"));
    EXPECT_EQ(others("Section 80G", "DeductAmt"), QStringLiteral("60000"));

    // A stored row in other letters is found; a zero deciding cell deletes.
    db.execute(QStringLiteral("UPDATE Form_16_Deduct_Others_Annual SET Descr = 'section 80g' WHERE Descr = 'Section 80G'"));
    g.setTextMatrix(1, SD::G80, QStringLiteral("45000.00"));
    g.setTextMatrix(1, SD::TTA80, QString());
    ASSERT_TRUE(w.page->SaveSalaryDetails());
    EXPECT_EQ(others("section 80g", "DeductAmt"), QStringLiteral("45000"));
    EXPECT_EQ(others("Section 80TTA", "DeductAmt"), QString());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Form_16_Deduct_Others_Annual")), 2);

    // 2019 removes 80CCF, 80TTA and 80CCG and keeps 80G; 2020 leaves the table.
    db.execute(QStringLiteral("UPDATE Form_16_Deduct_Others_Annual SET Prev_Year = '2019'"));
    w.host.key.prevYear = QStringLiteral("2019");
    ASSERT_TRUE(w.page->SaveSalaryDetails());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Form_16_Deduct_Others_Annual")), 1);
    EXPECT_EQ(others("section 80g", "DeductAmt"), QStringLiteral("45000"));
    w.host.key.prevYear = QStringLiteral("2020");
    ASSERT_TRUE(w.page->SaveSalaryDetails());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Form_16_Deduct_Others_Annual")), 1);
}

// The annual row carries the certificate's aggregate of chapter VI-A and its
// total taxable income, worked from the amounts the row stores as the
// certificate's lines of the year class add them, whatever the tax cells hold.
TEST_F(SalarySaveTest, TheAnnualRowCarriesTheChapterVIAAggregateAndTheTaxableIncome) {
    struct Case {
        const char* year;
        const char* salary, *c80, *d80, *aggregate, *taxable;
    };
    const Case cases[] = {
        // 9,00,000 - 50,000 (16(ia)) - 20,000 (section 10) + 10,000 other
        // income = 8,40,000; 80C + 80D + 5,000 other chapter VI-A.
        {"2025", "900000", "100000", "25000", "130000", "710000"},
        // Before 2019 the certificate's lines count 80C and the other
        // provisions only: 1,05,000.
        {"2018", "900000", "100000", "25000", "105000", "735000"},
        // Deductions above the gross total: no taxable income.
        {"2025", "100000", "150000", "0", "155000", "-115000"},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(std::string(t.year) + " " + t.salary);
        db.execute(QStringLiteral("DELETE FROM FORM_16_Annual"));
        PageWindow w(db, StatementKey{5, QString::fromLatin1(t.year), 4});
        auto& g = *w.grid;
        employeeRow(g, 1, 13, QStringLiteral("Kamala"), QStringLiteral("Woman"));
        g.setTextMatrix(1, SD::Regime, QStringLiteral("Yes"));   // the old regime, which counts chapter VI-A
        g.setTextMatrix(1, SD::Sal17_1, QString::fromLatin1(t.salary));
        g.setTextMatrix(1, SD::Ded16_ia, QStringLiteral("50000"));
        g.setTextMatrix(1, SD::Other10, QStringLiteral("20000"));
        g.setTextMatrix(1, SD::Sec10Total, QStringLiteral("20000"));
        g.setTextMatrix(1, SD::IncomeOther, QStringLiteral("10000"));
        g.setTextMatrix(1, SD::C80, QString::fromLatin1(t.c80));
        g.setTextMatrix(1, SD::D80, QString::fromLatin1(t.d80));
        g.setTextMatrix(1, SD::VIA, QStringLiteral("5000"));
        g.setTextMatrix(1, SD::IncomeTax, QStringLiteral("99999"));   // typed, plays no part
        ASSERT_TRUE(w.page->SaveSalaryDetails());
        EXPECT_EQ(annual("TotalDedChaptrVIA", 13), QString::fromLatin1(t.aggregate));
        const QString taxable = QString::fromLatin1(t.taxable);
        EXPECT_EQ(annual("TotalTaxableIncome", 13), taxable.startsWith(u'-') ? QStringLiteral("0") : taxable);
    }
}

TEST_F(SalarySaveTest, AFailedSaveStoresNothingAndGivesTheNumbersBack) {
    PageWindow w(db, k2018);
    auto& g = *w.grid;
    employeeRow(g, 1, 11, QStringLiteral("Meena"), QStringLiteral("Woman"));
    employeeRow(g, 2, 12, QStringLiteral("Arun"), QStringLiteral("Male"));
    db.execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON FORM_16_Annual WHEN NEW.dEcode = 12 "
                              "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    DialogScript::answerMessage(MsgResult::OK);   // the logger's box
    EXPECT_FALSE(w.page->CmdSaveSalary_Click());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [24_Salary_Trans]")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FORM_16_Annual")), 0);
    for (int r : {1, 2}) {
        EXPECT_EQ(w.cell(r, SD::InternalSrNo), QString()) << r;
        EXPECT_EQ(w.cell(r, SD::SDRecNo), QString()) << r;
    }
    EXPECT_TRUE(errorLog().contains(QStringLiteral("Frm24_Q_NewLatest- SaveSalaryDetails")));
    EXPECT_TRUE(errorLog().contains(QStringLiteral("refused")));
    EXPECT_FALSE(db.inTransaction());

    // The next save stores both rows.
    db.execute(QStringLiteral("DROP TRIGGER refuse"));
    ASSERT_TRUE(w.page->SaveSalaryDetails());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [24_Salary_Trans]")), 2);
    EXPECT_EQ(w.cell(2, SD::InternalSrNo), QStringLiteral("2"));
    EXPECT_EQ(w.cell(2, SD::SDRecNo), QStringLiteral("2"));
}

TEST_F(SalarySaveTest, ANamedRowWithoutEmployeeIsToldNotSkipped) {
    PageWindow w(db, k2018);
    auto& g = *w.grid;
    employeeRow(g, 1, 11, QStringLiteral("Meena"), QStringLiteral("Woman"));
    g.setTextMatrix(2, SD::Name, QStringLiteral("Typed Name"));
    DialogScript::answerMessage(MsgResult::OK);
    EXPECT_FALSE(w.page->SaveSalaryDetails());
    EXPECT_TRUE(DialogScript::messages().last().contains(QStringLiteral("Typed Name")));
    EXPECT_EQ(g.Row(), 2);
    EXPECT_EQ(g.Col(), SD::Name);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [24_Salary_Trans]")), 0);
    EXPECT_EQ(w.cell(1, SD::SDRecNo), QString());
}

TEST_F(SalarySaveTest, AStoredRowWhoseRowIsGoneIsStoredAgain) {
    PageWindow w(db, k2018);
    employeeRow(*w.grid, 1, 11, QStringLiteral("Meena"), QStringLiteral("Woman"));
    w.grid->setTextMatrix(1, SD::InternalSrNo, QStringLiteral("40"));   // no such stored row
    ASSERT_TRUE(w.page->SaveSalaryDetails());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [24_Salary_Trans] WHERE DeCode = 11")), 1);
    EXPECT_EQ(w.cell(1, SD::InternalSrNo), stored("SRNO"));
}

TEST_F(SalarySaveTest, DeletingARowTakesItsStoredRowsInOneTransaction) {
    PageWindow w(db, k2018);
    auto& g = *w.grid;
    employeeRow(g, 1, 11, QStringLiteral("Meena"), QStringLiteral("Woman"));
    employeeRow(g, 2, 12, QStringLiteral("Arun"), QStringLiteral("Male"));
    employeeRow(g, 3, 13, QStringLiteral("Kamala"), QStringLiteral("Woman"));
    g.setTextMatrix(1, SD::CCF80, QStringLiteral("100.00"));
    g.setTextMatrix(2, SD::CCF80, QStringLiteral("100.00"));
    ASSERT_TRUE(w.page->SaveSalaryDetails());
    for (const char* sql : {"INSERT INTO [24_PERQ_TRANS] (SrNo, DrCode, DeCode, Prev_Year, FQuarter) VALUES (1, 5, 12, '2018', 4)",
                            "INSERT INTO F16_GRD1 (SRNO, DRCODE, DECODE, PREV_YEAR, Fquarter) VALUES (1, 5, 12, '2018', 4)",
                            "INSERT INTO F16AA_Grd_Annual (SRNO, DRCODE, DECODE, PREV_YEAR) VALUES (1, 5, 12, '2018')",
                            "INSERT INTO FORM_16 (SRNO, drcode, dEcode, prev_year, fquarter) VALUES (9, 5, 12, '2018', 4)",
                            "INSERT INTO FORM_16_REB (SRNO) VALUES (9)"})
        db.execute(QString::fromLatin1(sql));
    auto rowsOf = [&](int deCode) {
        int n = 0;
        for (const char* t : {"[24_Salary_Trans]", "FORM_16_Annual", "Form_16_Deduct_Others_Annual", "[24_PERQ_TRANS]",
                              "F16_GRD1", "F16AA_Grd_Annual", "FORM_16"})
            n += count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE DeCode = ?").arg(QString::fromLatin1(t)),
                       {Value(deCode)});
        return n;
    };
    ASSERT_EQ(rowsOf(12), 7);

    // A failure half way keeps everything, the grid row included.
    db.execute(QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON F16_GRD1 BEGIN SELECT RAISE(ABORT, 'kept'); END"));
    DialogScript::answerMessage(MsgResult::Yes);
    DialogScript::answerMessage(MsgResult::OK);   // the logger's box
    w.key(2, SD::Name, Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_EQ(rowsOf(12), 7);
    EXPECT_EQ(w.cell(2, SD::Name), QStringLiteral("Arun"));
    EXPECT_TRUE(errorLog().contains(QStringLiteral("Frm24_Q_NewLatest - flxSal_KeyDown")));
    db.execute(QStringLiteral("DROP TRIGGER refuse"));

    DialogScript::answerMessage(MsgResult::No);
    w.key(2, SD::Name, Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_EQ(w.cell(2, SD::Name), QStringLiteral("Arun"));
    EXPECT_EQ(DialogScript::log().last().text, QStringLiteral("Do you want to delete the row?"));
    EXPECT_EQ(DialogScript::log().last().defaultButton, MsgResult::No);

    DialogScript::answerMessage(MsgResult::Yes);
    w.key(2, SD::Name, Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_EQ(rowsOf(12), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FORM_16_REB")), 0);
    EXPECT_EQ(rowsOf(11), 3);   // the stored, annual and 80CCF rows of the others stay
    EXPECT_EQ(w.cell(2, SD::Name), QStringLiteral("Kamala"));
    EXPECT_EQ(w.cell(2, SD::SDRecNo), QStringLiteral("2"));   // renumbered
    EXPECT_EQ(g.Rows(), 19);

    // A row never stored takes nothing from the database, even where its
    // employee has rows of the year.
    employeeRow(g, 3, 11, QStringLiteral("Meena again"), QStringLiteral("Woman"));
    DialogScript::answerMessage(MsgResult::Yes);
    w.key(3, SD::Name, Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_EQ(rowsOf(11), 3);
    EXPECT_EQ(w.cell(3, SD::Name), QString());

    // The last row leaves an empty row after it.
    const int last = g.Rows() - 1;
    employeeRow(g, last, 14, QStringLiteral("Last"), QStringLiteral("Male"));
    DialogScript::answerMessage(MsgResult::Yes);
    w.key(last, SD::Name, Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_EQ(g.Rows(), last + 1);
    EXPECT_EQ(w.cell(last, SD::Name), QString());
}

TEST(SalaryRowArithmetic, YearRulesOfTheRowTotals) {
    struct Case {
        int year;
        const char* taxable;   // column 79
        const char* incomeSalary;   // column 40
        const char* via;       // column 78
    };
    // Salary 600000, exemption 10(13A) 40000, 16(ia) 50000 (of which 2019
    // counts its 40000), other sources 10000, 80C 160000, 80CCF 25000, 80CCG
    // 30000, 80D 20000, 80TTA 12000.
    const Case cases[] = {
        {2011, "380000.00", "550000.00", "170000.00"},   // 80CCF counts, no exemption, no other sources
        {2013, "375000.00", "550000.00", "175000.00"},   // 80CCG from 2013
        {2018, "375000.00", "550000.00", "175000.00"},
        {2019, "325000.00", "520000.00", "205000.00"},   // exemptions, other sources, 80D, 80TTA capped
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.year);
        SalaryRow r = tds::salary::emptySalaryRow();
        r[SD::Sal17_1] = "600000.00";
        r[SD::HRA10_13A] = "40000.00";
        r[SD::Ded16_ia] = "50000.00";
        r[SD::IncomeOtherSrc] = "10000.00";
        r[SD::C80] = "160000.00";
        r[SD::CCF80] = "25000.00";
        r[SD::CCG80] = "30000.00";
        r[SD::D80] = "20000.00";
        r[SD::TTA80] = "12000.00";
        r[SD::IncomeTax] = "12345.50";
        tds::salary::SetTotal_SalaryDetails(r, t.year);
        EXPECT_EQ(r[SD::IncomeSalary], QString::fromLatin1(t.incomeSalary));
        EXPECT_EQ(r[SD::VIATotal], QString::fromLatin1(t.via));
        EXPECT_EQ(r[SD::TaxableIncome], QString::fromLatin1(t.taxable));
        EXPECT_EQ(r[SD::CCE80], QStringLiteral("160000.00"));
        EXPECT_EQ(r[SD::C80Family], QStringLiteral("150000.00"));
        EXPECT_EQ(r[SD::TaxPayable], QStringLiteral("12346.00"));
        EXPECT_EQ(r[SD::PrevEmplrSal], QString());
        EXPECT_EQ(r[SD::GrossInclSAF], QString());
    }
    // Empty rows stay empty; taxable income never goes below nothing, a
    // nil one worked shows 0.00.
    SalaryRow e = tds::salary::emptySalaryRow();
    tds::salary::SetTotal_SalaryDetails(e, 2024);
    for (int c : {SD::CurrEmplrSal, SD::TotalSalary, SD::GrossTotal, SD::VIATotal, SD::TaxableIncome, SD::TaxPayable,
                  SD::NetTax, SD::TotalTDS, SD::Shortfall})
        EXPECT_EQ(e[c], QString()) << c;
    EXPECT_EQ(e[SD::C80Family], QString());
    e[SD::Regime] = "Yes";   // the old regime, which counts the 80C
    e[SD::Sal17_1] = "100000";
    e[SD::C80] = "150000";
    e[SD::NetTax] = "";
    e[SD::TDSYear] = "500";
    tds::salary::SetTotal_SalaryDetails(e, 2024);
    EXPECT_EQ(e[SD::TaxableIncome], QStringLiteral("0.00"));   // worked: nil
    EXPECT_EQ(e[SD::Shortfall], QStringLiteral("-500.00"));
}

// The 80CCC deduction's own limit, the rule of both 24Q salary grids: 10000
// up to the year end 2005, none once the 80CCE aggregate holds it.
TEST(SalaryChapterVIA, The80CCCLimitOfTheYear) {
    struct Case { int yearEnd; int typed, allowed; } cases[] = {
        {2005, 12000, 10000}, {2005, 9000, 9000}, {2006, 12000, 12000}, {2024, 12000, 12000}, {2024, 150000, 150000}};
    for (const Case& k : cases)
        EXPECT_EQ(tds::salary::Deduction80CCC(Decimal(k.typed), k.yearEnd), Decimal(k.allowed)) << k.yearEnd << " " << k.typed;
}

TEST(SalaryChapterVIA, TheSection80CCELimitInItsOrder) {
    struct Case {
        const char *c80, *ccc80, *ccd80, *cch80;
        const char *e80, *eccc80, *eccd80;
    };
    const Case cases[] = {
        {"200000", "50000", "20000", "", "150000", "0", "0"},
        {"100000", "30000", "40000", "", "100000", "30000", "20000"},
        {"90000", "70000", "5000", "", "90000", "60000", "0"},
        {"100000", "20000", "10000", "50000", "100000", "20000", "10000"},
        {"100000.005", "49999.994", "", "", "100000.01", "49999.99", "0"},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.c80);
        SalaryRow r = tds::salary::emptySalaryRow();
        r[SD::C80] = t.c80;
        r[SD::CCC80] = t.ccc80;
        r[SD::CCD80] = t.ccd80;
        r[SD::CCH80] = t.cch80;
        r[SD::CCF80] = "20000.01";
        r[SD::TTA80] = "12000";
        r[SD::CCG80] = "30000";
        const auto v = tds::salary::PrepareChapterVIA(r);
        EXPECT_EQ(v.c80, *Decimal::parse(QString::fromLatin1(t.e80)));
        EXPECT_EQ(v.ccc80, *Decimal::parse(QString::fromLatin1(t.eccc80)));
        EXPECT_EQ(v.ccd80, *Decimal::parse(QString::fromLatin1(t.eccd80)));
        EXPECT_EQ(v.ccf80, Decimal(20000));
        EXPECT_EQ(v.tta80, Decimal(10000));
        EXPECT_EQ(v.ccg80, Decimal(25000));
    }
}

TEST_F(SalarySaveTest, YearEndsUpTo2009ClearTheDeductionRowsSalaryFirst) {
    deduction(5, 11, "2009", 4, 100, 0, 0, 1000, 120000, 3);   // of a challan: emptied
    deduction(5, 12, "2009", 4, 100, 0, 0, 1000, 120000, 0);   // of no challan: deleted
    deduction(5, 13, "2009", 4, 100, 0, 0, 1000, 0, 2);        // no salary, of a challan: kept
    deduction(7, 14, "2009", 4, 100, 0, 0, 1000, 0, 0);        // another deductor
    PageWindow w(db, StatementKey{5, QStringLiteral("2009"), 4});
    ASSERT_TRUE(w.page->SaveSalaryDetails());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [24_DEDUCTEE_TRANS]")), 3);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT AmtSal FROM [24_DEDUCTEE_TRANS] WHERE DeCode = 11")).toText(), QString());
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT TDSITax FROM [24_DEDUCTEE_TRANS] WHERE DeCode = 11")).toText(),
              QStringLiteral("100"));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT AmtSal FROM [24_DEDUCTEE_TRANS] WHERE DeCode = 13")).toText(),
              QStringLiteral("0"));
}

// Rows of both regimes stored and the page opened again as the window opens
// it (the load, then the totals of every row): each row shows what the one
// row routine works of it (its totals and tax), and each claimed cell the
// look and blank figure of what its regime counts of the worked row, whatever
// the rows around it.
namespace {


// Row r of the page shows what the row routines work of its own cells:
// every cell, and the looks of its claimed cells.
void expectRowAsItsRoutinesWorkIt(PageWindow& w, int r) {
    tds::salary::SalaryRow worked = w.page->rowAt(r);
    tds::salary::SetTotal_SalaryDetails(worked, 2025);
    tds::salary::CalculateTax(worked, QStringLiteral("2025"));
    tds::salary::SetTotal_SalaryDetails(worked, 2025);
    for (int c = 0; c < SD::Count; ++c) EXPECT_EQ(w.cell(r, c), worked.value(c)) << "column " << c;
    const std::vector<tds::salary::LimitedCell> limited = tds::salary::LimitedCells(worked, 2025);
    for (int col : tds::salary::ClaimedCells()) {
        auto it = std::find_if(limited.begin(), limited.end(),
                               [&](const tds::salary::LimitedCell& l) { return l.col == col; });
        const QColor look = it == limited.end() ? QColor() : it->blank ? kCountedBlank : kNotCounted;
        EXPECT_EQ(w.grid->CellForeColor(r, col), look) << "column " << col;
        EXPECT_EQ(w.grid->CellBlankText(r, col),
                  it != limited.end() && it->blank ? tds::salary::FigureText(it->counted) : QString())
            << "column " << col;
    }
}

} // namespace

TEST_F(SalarySaveTest, ThePageOpenedShowsWhatTheRowRoutinesWorkOfEachRow) {
    const QStringList names = storeRoutineCases(1);
    const auto& cases = routineCases();
    PageWindow w(db, StatementKey{5, QStringLiteral("2025"), 4});
    w.page->LoadSalaryPage();
    w.page->SetTotals_Salary(-1);   // as the window does when the page opens
    for (int r = 1; r <= int(cases.size()); ++r) {
        SCOPED_TRACE(cases[size_t(r - 1)].name);
        ASSERT_EQ(w.cell(r, SD::Name), QString::fromLatin1(cases[size_t(r - 1)].name));
        expectRowAsItsRoutinesWorkIt(w, r);
    }
    // The cases give the looks something to show: grey, counted blank, and plain.
    EXPECT_EQ(w.grid->CellForeColor(2, SD::HRA10_13A), kNotCounted);
    EXPECT_EQ(w.grid->CellBlankText(1, SD::Ded16_ia), tds::salary::FigureText(Decimal(50000)));
    EXPECT_EQ(w.grid->CellForeColor(1, SD::Ded16_ia), kCountedBlank);
    EXPECT_EQ(w.grid->CellForeColor(1, SD::Sal17_1), QColor());
}

// A page of more rows than a load fills and works by itself (the rows are
// worked on a thread beside the read), stored in an order of row numbers
// other than the order they were written in: each row shows in its place
// with what the row routines work of it, its looks included, and the year's
// tax deducted and master cells its own.
TEST_F(SalarySaveTest, ALargePageOpenedShowsEachRowInItsPlaceAsTheRowRoutinesWorkIt) {
    constexpr int kCopies = 120;
    const QStringList names = storeRoutineCases(kCopies);
    const int rows = int(names.size());
    ASSERT_EQ(rows, kCopies * int(routineCases().size()));
    // Each employee's deduction rows give a year's tax of its own.
    for (int e = 21; e < 21 + rows; ++e)
        for (int q = 1; q <= 4; ++q) deduction(5, e, QStringLiteral("2025"), q, Value(100 * e + q), Value(), Value(q), Value(50000));
    // Last written first: the reverse of the order of the page's rows.
    db.execute(QStringLiteral("UPDATE [24_Salary_Trans] SET RowNo = ? - RowNo"), {Value(rows + 1)});
    PageWindow w(db, StatementKey{5, QStringLiteral("2025"), 4});
    w.page->LoadSalaryPage();
    w.page->SetTotals_Salary(-1);
    ASSERT_EQ(w.cell(rows + 1, SD::Name), QString());
    for (int r = 1; r <= rows; ++r) {
        const QString name = names[rows - r];
        SCOPED_TRACE(name.toStdString());
        ASSERT_EQ(w.cell(r, SD::Name), name);
        const int e = int(db.scalar(QStringLiteral("SELECT DECODE FROM DEDUCTEE_MASTER WHERE DNAME = ?"), {Value(name)})
                              .toInt64());
        EXPECT_EQ(w.cell(r, SD::HiddenDecode), QString::number(e));
        EXPECT_EQ(w.cell(r, SD::PAN), QStringLiteral("AAAPZ%1Z").arg(1000 + e));
        EXPECT_EQ(w.cell(r, SD::YearTDS), QString::number(4 * 100 * e + 10 + 10));
        expectRowAsItsRoutinesWorkIt(w, r);
    }
}

// The totals of every row after a load work the rows written since it (a
// cell put in by an import, as by any writer) and pass over the others,
// which show what the load worked of them.
TEST_F(SalarySaveTest, TheTotalsOfEveryRowAfterALoadWorkEachRowWrittenSince) {
    const StatementKey k2025{5, QStringLiteral("2025"), 4};
    DIZO_Main::PrevEnd = QStringLiteral("2025");
    deductor(5);
    employee(21, 5, QStringLiteral("A Old"), QStringLiteral("M"), QStringLiteral("AAAPZ1000Z"));
    employee(22, 5, QStringLiteral("B New"), QStringLiteral("M"), QStringLiteral("AAAPZ1001Z"));
    {
        PageWindow w(db, k2025);
        w.page->LoadSalaryPage();
        w.grid->setTextMatrix(1, SD::Regime, QStringLiteral("Yes"));
        w.grid->setTextMatrix(1, SD::Sal17_1, QStringLiteral("600000.00"));
        w.grid->setTextMatrix(2, SD::Regime, QStringLiteral("No"));
        w.grid->setTextMatrix(2, SD::Sal17_1, QStringLiteral("700000.00"));
        w.page->SetTotals_Salary(-1);
        ASSERT_TRUE(w.page->SaveSalaryDetails());
    }
    PageWindow w(db, k2025);
    w.page->LoadSalaryPage();
    EXPECT_EQ(w.cell(1, SD::TotalSalary), QStringLiteral("600000.00"));   // worked by the load
    EXPECT_EQ(w.grid->CellBlankText(1, SD::Ded16_ia), QStringLiteral("50000.00"));
    w.grid->setTextMatrix(1, SD::Sal17_1, QStringLiteral("40000.00"));
    w.grid->setTextMatrix(2, SD::HRA10_13A, QStringLiteral("30000.00"));
    w.page->SetTotals_Salary(-1);
    EXPECT_EQ(w.cell(1, SD::CurrEmplrSal), QStringLiteral("40000.00"));
    EXPECT_EQ(w.cell(1, SD::TotalSalary), QStringLiteral("40000.00"));
    EXPECT_EQ(w.grid->CellBlankText(1, SD::Ded16_ia), QStringLiteral("40000.00"));   // the salary, below the most
    EXPECT_EQ(w.grid->CellForeColor(2, SD::HRA10_13A), QColor(128, 128, 128));        // the new regime's
    EXPECT_EQ(w.cell(2, SD::Sec10Total), QStringLiteral("0.00"));   // counted at nothing
    for (int r = 1; r <= 2; ++r) {
        SalaryRow worked = w.page->rowAt(r);
        tds::salary::SetTotal_SalaryDetails(worked, 2025);
        for (int c = 0; c < SD::Count; ++c) EXPECT_EQ(w.cell(r, c), worked.value(c)) << "row " << r << " column " << c;
    }
}
