// A fourth-quarter 24Q with salary details and their section 16 and
// chapter VI-A records, written by the salary editor's writer from rows made
// here, imported into an emptied database, loaded through the salary editor
// as a user opens its pages, and written again: the same bytes.
#include "fvu_fixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "returns/salary/Frm24Columns.h"
#include "returns/salary/Frm24_Q_NewLatest.h"
#include "returns/salary/GenEFile24.h"
#include "returns/salary/SalaryCommands.h"
#include "returns/salary/SalaryDetailsColumns.h"

namespace fvu_test {
namespace {

namespace SD = tds::salary::SD;
namespace ChlCol = tds::salary::ChlCol;
namespace DedCol = tds::salary::DedCol;
using tds::salary::StatementFile24Input;

QStringList cells(int width, const Fields& f) { return gridRow(width, f); }

// Deductor 1's statement of the year end 2024, fourth quarter: one challan
// in whole rupees, two employees' deductions, their salary details (the old
// regime with section 16 and chapter VI-A deductions, the new one with a
// landlord and a superannuation fund).
StatementFile24Input input24Q() {
    StatementFile24Input in;
    in.yearEnd = "2024";
    in.quarterNo = 4;
    in.quarterIndex = 3;
    in.deductorName = "ACME SALARIES LTD";
    in.assessmentYear = "2024-25";
    in.branch = "HEAD OFFICE";
    in.addressChangedIndex = 1;
    in.responsible = responsibleRavi("HEAD OF ACCOUNTS");   // the designation stored in capitals
    in.filedEarlierIndex = 1;
    in.typeCode = "K";
    in.isOtherDeductor = 1;
    in.master.found = true;
    in.master.tan = "DELA01234B";
    in.master.pan = "AAACA1234F";
    in.master.address = {"12 Ring Road", "Acme House", "Ring Road", "Lajpat Nagar", "New Delhi"};
    in.master.state = "07";
    in.master.pin = "110024";
    in.master.email = "tax@acme.example";
    in.master.stdCode = "011";
    in.master.phone = "26431234";
    in.master.altStdCode = "0120";
    in.master.altPhone = "4567890";
    in.master.altEmail = "alt@acme.example";
    in.master.gstn = "07AAACA1234F1Z5";
    in.created = QDate::currentDate();
    in.challanRows = {cells(ChlCol::Count, {{ChlCol::SrNo, "1"}, {ChlCol::SecCode, "92B"}, {ChlCol::TDS, "58000"},
                                            {ChlCol::Cess, "2320"}, {ChlCol::TotDeposit, "60320"},
                                            {ChlCol::BSRCode, "0510308"}, {ChlCol::DtDeposit, "07/04/2024"},
                                            {ChlCol::ChallanNo, "10001"}, {ChlCol::BookEntry, "N"},
                                            {ChlCol::MinorHeadCode, "200"}, {ChlCol::DedTotTaxDep, "60320"},
                                            {ChlCol::DedIncomeTax, "58000"}, {ChlCol::DedCess, "2320"}})};
    auto deduction = [](const char* rec, const char* name, const char* pan, const char* tds, const char* cess,
                        const char* total) {
        return cells(DedCol::Count, {{DedCol::ChSrNo, "1"}, {DedCol::SecCode, "92B"}, {DedCol::Name, name},
                                     {DedCol::PAN, pan}, {DedCol::DtPayCredit, "31/03/2024"},
                                     {DedCol::AmtPaid, "50000"}, {DedCol::TDS, tds}, {DedCol::Cess, cess},
                                     {DedCol::TotTaxDeducted, total}, {DedCol::TotTaxDeposited, total},
                                     {DedCol::DtDeduction, "31/03/2024"}, {DedCol::DDRecNo, rec}});
    };
    in.deducteeRows = {deduction("1", "ANIL SHARMA", "ABCPS1234A", "3875", "155", "4030"),
                       deduction("2", "BEENA RAO", "ABCPR5678B", "54125", "2165", "56290")};
    in.salaryRows = {
        cells(SD::Count,
              {{SD::SDRecNo, "1"}, {SD::Name, "ANIL SHARMA"}, {SD::PAN, "ABCPS1234A"}, {SD::Regime, "Yes"},
               {SD::EmpFrom, "01/04/2023"}, {SD::EmpTo, "31/03/2024"}, {SD::Sal17_1, "600000"},
               {SD::Perq17_2, "20000"}, {SD::CurrEmplrSal, "620000"}, {SD::TotalSalary, "620000"},
               {SD::HRA10_13A, "50000"}, {SD::Other10, "10000"}, {SD::Sec10Total, "60000"}, {SD::Ded16_3, "2500"},
               {SD::Ded16_ia, "50000"}, {SD::Ded16Total, "52500"}, {SD::IncomeSalary, "507500"},
               {SD::GrossTotal, "507500"}, {SD::C80Gross, "160000"}, {SD::C80, "150000"}, {SD::CCE80, "150000"},
               {SD::C80Family, "150000"}, {SD::D80Gross, "25000"}, {SD::D80, "25000"}, {SD::VIATotal, "175000"},
               {SD::TaxableIncome, "332500"}, {SD::IncomeTax, "3875"}, {SD::Cess, "155"}, {SD::NetTax, "4030"},
               {SD::TDSYear, "4030"}, {SD::TotalTDS, "4030"}, {SD::Shortfall, "0"}, {SD::HigherRate, "No"},
               {SD::RentAbove1Lac, "No"}, {SD::LenderInterest, "No"}, {SD::SAF, "No"}, {SD::HiddenDecode, "11"}}),
        cells(SD::Count,
              {{SD::SDRecNo, "2"}, {SD::Name, "BEENA RAO"}, {SD::PAN, "ABCPR5678B"}, {SD::Regime, "No"},
               {SD::EmpFrom, "01/04/2023"}, {SD::EmpTo, "31/03/2024"}, {SD::Sal17_1, "900000"},
               {SD::CurrEmplrSal, "900000"}, {SD::TotalSalary, "900000"}, {SD::Ded16_ia, "50000"},
               {SD::Ded16Total, "50000"}, {SD::IncomeSalary, "850000"}, {SD::GrossTotal, "850000"},
               {SD::TaxableIncome, "850000"}, {SD::IncomeTax, "54125"}, {SD::Cess, "2165"}, {SD::NetTax, "56290"},
               {SD::TDSYear, "55040"}, {SD::TotalTDS, "56290"}, {SD::Shortfall, "0"}, {SD::HigherRate, "No"},
               {SD::RentAbove1Lac, "Yes"}, {SD::LandlordCount, "1"}, {SD::LandlordPAN1, "AAAPL1234C"},
               {SD::LandlordPAN1 + 1, "LANDLORD ONE"}, {SD::LenderInterest, "No"}, {SD::SAF, "Yes"},
               {SD::SAFName, "Staff Superannuation Fund"}, {SD::SAFFrom, "01/04/2010"}, {SD::SAFTo, "31/03/2024"},
               {SD::SAFRepaid, "12500"}, {SD::SAFAvgRate, "10.25"}, {SD::SAFTax, "1250"},
               {SD::GrossInclSAF, "862500"}, {SD::HiddenDecode, "12"}})};
    return in;
}

} // namespace

class RoundTrip24Test : public FVUTest {
protected:
    void SetUp() override {
        FVUTest::SetUp();
        DIZO_Main::PrevEnd = QStringLiteral("2024");
        tds::salary::RegisterSalaryCommands();
    }
    void TearDown() override {
        tds::salary::Frm24_Q_NewLatest::clearExtensions();
        tds::shell::Dispatcher::unregisterEditor(tds::shell::Dispatcher::Editor::Salary);
        FVUTest::TearDown();
    }
    void addEmployee(int code, const QString& name, const QString& pan, const QString& category) {
        db().execute(QStringLiteral("INSERT INTO DEDUCTEE_MASTER (DECODE, DNAME, PAN, Ded_Category, DrCode, GCODE) "
                                    "VALUES (?, ?, ?, ?, 1, 0)"),
                     {code, name, pan, category});
    }
};

TEST_F(RoundTrip24Test, FourthQuarterWithSalaryDetailsComesBackByteForByte) {
    addEmployee(11, "ANIL SHARMA", "ABCPS1234A", "W");
    addEmployee(12, "BEENA RAO", "ABCPR5678B", "S");
    const QString first = out_ + QStringLiteral("/first24.txt");
    const auto written = tds::salary::WriteStatementFile24(input24Q(), first, db());
    ASSERT_TRUE(written.written()) << written.message.toStdString();

    emptyDatabase();
    const auto r = import(first);
    ASSERT_TRUE(r.imported()) << r.message.toStdString();
    EXPECT_EQ(r.stats.salaryRows, 2);
    EXPECT_EQ(r.stats.skippedSubRecords, 0);

    // The editor as a user opens the statement: year, quarter, deductor,
    // then the challans, the deductions and the salary details.
    auto* w = new tds::salary::Frm24_Q_NewLatest;
    w->cmbQuarter->setCurrentIndex(3);
    w->DeductorPicked(QStringLiteral("1"));
    w->CmdPrevious->click();
    ASSERT_EQ(w->currentPage(), 2);
    w->CmdNext->click();
    ASSERT_EQ(w->currentPage(), 1);
    w->CmdSalary->click();
    ASSERT_EQ(w->currentPage(), 6);
    StatementFile24Input in = tds::salary::StatementFile24InputFromWindow(*w);
    in.created = QDate::currentDate();
    const QString againPath = out_ + QStringLiteral("/again24.txt");
    const auto again = tds::salary::WriteStatementFile24(in, againPath, db());
    delete w;
    ASSERT_TRUE(again.written()) << again.message.toStdString();
    const QList<QByteArray> a = readAll(first).split('\n'), b = readAll(againPath).split('\n');
    ASSERT_EQ(a.size(), b.size());
    for (int i = 0; i < a.size(); ++i) EXPECT_EQ(QString::fromLatin1(a[i]), QString::fromLatin1(b[i])) << "line " << i + 1;
}

} // namespace fvu_test
