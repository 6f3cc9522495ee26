// Whole 24Q statement files, byte for byte, against the record layouts
// written out field by field, from the editor's pages and grids through the
// e-file command.
#include "efile24_fixture.h"
#include "support/statement_check.h"

namespace efile24 {
namespace {

Fields fileHeader() {
    return {{1, "1"}, {2, "FH"}, {3, "SL1"}, {4, "R"}, {5, today()}, {6, "1"}, {7, "D"}, {8, "DELA12345B"},
            {9, "1"}, {10, kUtility}};
}

// The batch header as fillPages() leaves the pages, for a deductor of type
// K; the year end 2014 on adds the alternate contacts and the GSTN.
Fields batchHeader(int yearEnd, const QString& quarter, const QString& challans, const QString& total,
                   const QString& employees) {
    Fields f = {{1, "2"},  {2, "BH"},   {3, "1"},    {4, challans}, {5, "24Q"},  {9, "123456789012345"},
                {13, "DELA12345B"},     {15, "AAACA1234F"},
                {16, QStringLiteral("%1%2").arg(yearEnd).arg((yearEnd + 1) % 100, 2, 10, QLatin1Char('0'))},
                {17, QStringLiteral("%1%2").arg(yearEnd - 1).arg(yearEnd % 100, 2, 10, QLatin1Char('0'))},
                {18, quarter}, {19, "Acme Salaries Ltd"}, {20, "HEAD OFFICE"}, {21, "12 Ring Road"},
                {22, "Acme House"}, {23, "Ring Road"}, {24, "Lajpat Nagar"}, {25, "New Delhi"}, {26, "09"},
                {27, "110024"}, {28, "tax@acme.example"}, {29, "11"}, {30, "26431234"}, {31, "N"}, {32, "K"},
                {33, "Ravi Kumar"}, {34, "Head of Accounts and"}, {35, "Flat 4"}, {36, "Sea View"},
                {37, "Marine Drive"}, {38, "Churchgate"}, {39, "Mumbai"}, {40, "09"}, {41, "400020"},
                {42, "ravi@acme.in"}, {43, "9820012345"}, {44, "22"}, {45, "22334455"}, {46, "Y"}, {47, total},
                {49, employees}, {51, "N"}, {52, "Y"}, {59, "ABCPK1234Q"}};
    if (yearEnd >= 2014)
        f = with(f, {{62, "0120"}, {63, "4567890"}, {64, "Alt@Acme.Example"}, {65, "0221"}, {66, "22446688"},
                     {67, "Ravi.Alt@Acme.IN"}, {69, "07AAACA1234F1Z5"}});
    return f;
}

const Cells kChallan1 = {{ChlCol::SrNo, "1"},          {ChlCol::SecCode, "92B"},       {ChlCol::TDS, "1000.60"},
                         {ChlCol::Surcharge, "0"},     {ChlCol::Cess, "40.40"},        {ChlCol::Interest, "10"},
                         {ChlCol::Fee, "200.50"},      {ChlCol::TotDeposit, "1251.50"}, {ChlCol::ChqNo, "123"},
                         {ChlCol::BSRCode, "0510308"}, {ChlCol::DtDeposit, "07/05/2024"},
                         {ChlCol::ChallanNo, "10001"}, {ChlCol::BookEntry, "n"},       {ChlCol::MinorHeadCode, "200"},
                         {ChlCol::DedTotTaxDep, "1040.99"}, {ChlCol::DedIncomeTax, "1000.60"},
                         {ChlCol::DedCess, "40.39"}};

const Cells kDeduction1 = {{DedCol::ChSrNo, "1"},           {DedCol::SecCode, "92B"},
                           {DedCol::Name, "Anil Sharma"},   {DedCol::RefNo, "E1"},
                           {DedCol::PAN, "ABCPS1234A"},     {DedCol::DtPayCredit, "30/04/2024"},
                           {DedCol::AmtPaid, "50000"},      {DedCol::TDS, "500.30"},
                           {DedCol::Cess, "20.01"},         {DedCol::TotTaxDeducted, "520.31"},
                           {DedCol::TotTaxDeposited, "520.31"}, {DedCol::DtDeduction, "30/04/2024"},
                           {DedCol::DDRecNo, "1"}};

// The CD record of kChallan1 for an other deductor, over kDeduction1 alone:
// the total is the parts as written (1000 + 40 + 10 whole rupees and the
// fee 200.50), not the grid's 1251.50; the annexure is the row's amounts
// to the paisa, not the grid's sums.
Fields challan1Record(int yearEnd, const QString& deductees) {
    Fields f = {{2, "CD"},       {3, "1"},        {4, "1"},        {5, deductees}, {6, "N"},       {12, "10001"},
                {16, "0510308"}, {18, "07052024"}, {22, "1000.00"}, {23, "0.00"},   {24, "40.00"},  {25, "10.00"},
                {26, "0.00"},    {27, "1250.50"},  {29, "520.31"}, {30, "500.30"}, {31, "0.00"},   {32, "20.01"},
                {33, "520.31"}, {34, "10.00"},    {35, "0.00"},    {37, "N"},       {39, "200.50"}, {40, "200"}};
    if (yearEnd < 2014) f = with(f, {{21, "92B"}, {36, "123"}});
    return f;
}

Fields deduction1Record(int yearEnd) {
    Fields f = {{2, "DD"},       {3, "1"},        {4, "1"},         {5, "1"},        {6, "O"},
                {7, "E1"},       {10, "ABCPS1234A"}, {13, "Anil Sharma"}, {14, "500.30"}, {15, "0.00"},
                {16, "20.01"},   {17, "520.31"},  {19, "520.31"},   {22, "50000.00"}, {23, "30042024"},
                {24, "30042024"}, {25, "07052024"}};
    if (yearEnd >= 2014) f[33] = "92B";
    return f;
}

// Two employees of the fourth quarter: Anil Sharma in the old regime with
// two section 16 deductions, 80C, 80D and other chapter VI-A deductions;
// Beena Rao in the new one with an 80CCH deduction, a landlord and a
// superannuation fund.
const Cells kEmployeeOld = {
    {SD::SDRecNo, "1"}, {SD::Name, "Anil Sharma"}, {SD::PAN, "abcps1234a"}, {SD::Regime, "Yes"},
    {SD::EmpFrom, "01/04/2023"}, {SD::EmpTo, "31/03/2024"}, {SD::Sal17_1, "600000"}, {SD::Perq17_2, "20000"},
    {SD::Profit17_3, "0"}, {SD::CurrEmplrSal, "620000"}, {SD::PrevEmplrSal, "0"}, {SD::TotalSalary, "620000"},
    {SD::HRA10_13A, "50000"}, {SD::Other10, "10000"}, {SD::Sec10Total, "60000"}, {SD::Ded16_3, "2500"},
    {SD::Ded16_ia, "50000"}, {SD::Ded16Total, "52500"}, {SD::IncomeSalary, "507500"}, {SD::IncomeOther, "0"},
    {SD::GrossTotal, "507500"}, {SD::C80Gross, "160000"}, {SD::C80, "150000"}, {SD::CCE80, "150000"},
    {SD::C80Family, "150000"}, {SD::D80Gross, "25000"}, {SD::D80, "25000"}, {SD::VIAGross, "5000"},
    {SD::VIAQual, "5000"}, {SD::VIA, "5000"}, {SD::VIATotal, "180000"}, {SD::TaxableIncome, "327500"},
    {SD::IncomeTax, "3875"}, {SD::Cess, "155"}, {SD::NetTax, "4030"}, {SD::TDSYear, "4030"},
    {SD::TotalTDS, "4030"}, {SD::Shortfall, "0"}, {SD::HigherRate, "No"}, {SD::RentAbove1Lac, "No"},
    {SD::LenderInterest, "No"}, {SD::SAF, "No"}, {SD::HiddenDecode, "11"}};
const Cells kEmployeeNew = {
    {SD::SDRecNo, "2"}, {SD::Name, "Beena Rao"}, {SD::PAN, "ABCPR5678B"}, {SD::Regime, "No"},
    {SD::EmpFrom, "01/04/2023"}, {SD::EmpTo, "31/03/2024"}, {SD::Sal17_1, "900000"}, {SD::CurrEmplrSal, "900000"},
    {SD::TotalSalary, "900000"}, {SD::Special10_14, "1200"}, {SD::Sec10Total, "1200"}, {SD::Ded16_ia, "50000"},
    {SD::Ded16Total, "50000"}, {SD::IncomeSalary, "848800"}, {SD::GrossTotal, "848800"},
    {SD::CCH80Gross, "2000"}, {SD::CCH80, "1000"}, {SD::CCE80, "1000"}, {SD::C80Family, "1000"},
    {SD::VIATotal, "1000"}, {SD::TaxableIncome, "847800"}, {SD::IncomeTax, "52340"}, {SD::Cess, "2093.60"},
    {SD::NetTax, "54433.60"}, {SD::TDSYear, "54433.60"}, {SD::TotalTDS, "54433.60"}, {SD::Shortfall, "0"},
    {SD::HigherRate, "No"}, {SD::RentAbove1Lac, "Yes"}, {SD::LandlordCount, "1"}, {SD::LandlordPAN1, "AAAPL1234C"},
    {SD::LandlordPAN1 + 1, "Landlord One"}, {SD::LenderInterest, "No"}, {SD::SAF, "Yes"},
    {SD::SAFName, "Staff Superannuation Fund"}, {SD::SAFFrom, "01/04/2010"}, {SD::SAFTo, "31/03/2024"},
    {SD::SAFRepaid, "12500.50"}, {SD::SAFAvgRate, "10.250"}, {SD::SAFTax, "1250"}, {SD::GrossInclSAF, "861300.50"},
    {SD::HiddenDecode, "12"}};

struct Lines {
    QStringList lines;
    int next = 1;
    void add(int count, Fields f) {
        f[1] = QString::number(next++);
        lines << line(count, f);
    }
};

void addSubRecord(Lines& l, const QString& type, const QString& sdRecNo, const QString& serial,
                  const QStringList& rest) {
    Fields f = {{2, type}, {3, "1"}, {4, sdRecNo}, {5, serial}};
    for (int i = 0; i < rest.size(); ++i) f[6 + i] = rest[i];
    const int count = type == "S16" ? 8 : rest.first() == "80CCE" ? 8 : 10;
    l.add(count, f);
}

// The SD records and sub-records of the two employees for a year end.
void addEmployees(Lines& l, int y) {
    // Anil Sharma
    const QStringList c6aOld = y < 2019 ? QStringList{"80CCE", "OTHERS"} : QStringList{"OTHERS", "80C", "80D"};
    Fields old = {{2, "SD"},        {3, "1"},         {4, "1"},         {5, "A"},          {7, "ABCPS1234A"},
                  {9, "Anil Sharma"}, {10, "W"},      {11, "01042023"}, {12, "31032024"},  {13, "620000.00"},
                  {15, "2"},        {16, "52500.00"}, {17, "507500.00"}, {18, "0.00"},     {19, "507500.00"},
                  {21, QString::number(c6aOld.size())}, {22, "180000.00"}, {23, "327500.00"}, {24, "3875.00"},
                  {25, "0.00"},     {26, "155.00"},   {27, "0.00"},     {28, "4030.00"},   {29, "4030.00"},
                  {30, "0.00"},     {81, "0.00"}};
    if (y >= 2014) old = with(old, {{35, "0.00"}, {36, "4030.00"}, {37, "0.00"}, {38, "N"}, {59, "N"}});
    if (y >= 2017) old = with(old, {{39, "N"}, {40, "0"}, {49, "N"}, {50, "0"}});
    if (y >= 2019)
        old = with(old, {{31, "150000.00"}, {34, "620000.00"}, {67, "600000.00"}, {68, "20000.00"}, {69, "0.00"},
                         {70, "0.00"}, {71, "0.00"}, {72, "0.00"}, {73, "0.00"}, {74, "50000.00"}, {75, "10000.00"},
                         {76, "60000.00"}, {77, "0.00"}, {78, "0.00"}});
    if (y >= 2020) old[79] = "Y";
    if (y >= 2024) old[80] = "0.00";
    l.add(88, old);
    addSubRecord(l, "S16", "1", "1", {"16(iii)", "2500.00", ""});
    addSubRecord(l, "S16", "1", "2", {"16(ia)", "50000.00", ""});
    if (y < 2019) {
        addSubRecord(l, "C6A", "1", "1", {"80CCE", "150000.00", ""});
        addSubRecord(l, "C6A", "1", "2", {"OTHERS", "5000.00", "", "", ""});
    } else {
        addSubRecord(l, "C6A", "1", "1", {"OTHERS", "5000.00", "5000.00", "5000.00", ""});
        addSubRecord(l, "C6A", "1", "2", {"80C", "150000.00", "160000.00", "", ""});
        addSubRecord(l, "C6A", "1", "3", {"80D", "25000.00", "25000.00", "", ""});
    }

    // Beena Rao
    const int c6aNew = y < 2019 || y >= 2024 ? 1 : 0;
    Fields nu = {{2, "SD"},       {3, "1"},          {4, "2"},          {5, "A"},         {7, "ABCPR5678B"},
                 {9, "Beena Rao"}, {10, "S"},        {11, "01042023"},  {12, "31032024"}, {13, "900000.00"},
                 {15, "1"},       {16, "50000.00"},  {17, "848800.00"}, {18, "0.00"},     {19, "848800.00"},
                 {21, QString::number(c6aNew)}, {22, "1000.00"}, {23, "847800.00"}, {24, "52340.00"},
                 {25, "0.00"},    {26, "2093.60"},   {27, "0.00"},      {28, "54433.60"}, {29, "54433.60"},
                 {30, "0.00"},    {81, "0.00"}};
    if (y >= 2014)
        nu = with(nu, {{35, "0.00"}, {36, "54433.60"}, {37, "0.00"}, {38, "N"}, {59, "Y"},
                       {60, "Staff Superannuation Fund"}, {61, "01042010"}, {62, "31032024"}, {63, "12500.50"},
                       {64, "10.25"}, {65, "1250.00"}, {66, "861300.50"}});
    if (y >= 2017) nu = with(nu, {{39, "Y"}, {40, "1"}, {41, "AAAPL1234C"}, {42, "Landlord One"}, {49, "N"}, {50, "0"}});
    if (y >= 2019)
        nu = with(nu, {{31, "1000.00"}, {34, "900000.00"}, {67, "900000.00"}, {68, "0.00"}, {69, "0.00"},
                       {70, "0.00"}, {71, "0.00"}, {72, "0.00"}, {73, "0.00"}, {74, "0.00"}, {75, "0.00"},
                       {76, "1200.00"}, {77, "0.00"}, {78, "0.00"}});
    if (y >= 2020) nu[79] = "N";
    // The new regime claims neither travel concession nor house rent
    // allowance: their zero amounts are left out.
    if (y >= 2024) nu = with(nu, {{70, ""}, {74, ""}, {80, "1200.00"}});
    l.add(88, nu);
    addSubRecord(l, "S16", "2", "1", {"16(ia)", "50000.00", ""});
    if (y < 2019) addSubRecord(l, "C6A", "2", "1", {"80CCE", "1000.00", ""});
    else if (y >= 2024) addSubRecord(l, "C6A", "2", "1", {"80CCH", "1000.00", "2000.00", "", ""});
}

// The whole file of the fourth quarter: kChallan1, kDeduction1 and the two
// employees.
Lines fourthQuarter(int year) {
    Lines expected;
    expected.add(18, fileHeader());
    Fields bh = batchHeader(year, "Q4", "1", "1250.50", "2");
    bh[50] = "1356300.00";
    if (year >= 2022) bh = with(bh, {{70, "0"}, {71, "0.00"}});
    expected.add(72, bh);
    expected.add(41, challan1Record(year, "1"));
    expected.add(54, deduction1Record(year));
    addEmployees(expected, year);
    return expected;
}

} // namespace

TEST_F(EFile24Test, FirstQuarterWithTwoChallansIsWrittenLoggedAndHandedOver) {
    addDeductor();
    fillPages("2024", 0);
    const Cells challan2 = {{ChlCol::SrNo, " 02"},         {ChlCol::SecCode, "92B"},         {ChlCol::TDS, "500"},
                            {ChlCol::TotDeposit, "500"},   {ChlCol::BSRCode, "0510309"},     {ChlCol::DtDeposit, "15/06/2024"},
                            {ChlCol::ChallanNo, "10002"},  {ChlCol::BookEntry, "N"},         {ChlCol::MinorHeadCode, "400"},
                            {ChlCol::Remarks, "R"},        {ChlCol::DedTotTaxDep, "500.00"}, {ChlCol::DedIncomeTax, "500.00"}};
    // A row without a serial is no challan, whatever it holds.
    fillGrid(w().Flx1, {kChallan1, {{ChlCol::SrNo, "  "}, {ChlCol::TDS, "999"}, {ChlCol::TotDeposit, "999"}}, challan2});
    fillGrid(w().flx,
             {kDeduction1,
              {{DedCol::ChSrNo, "2"}, {DedCol::SecCode, "92B"}, {DedCol::Name, "Beena Rao"}, {DedCol::RefNo, "E2"},
               {DedCol::PAN, "ABCPR5678B"}, {DedCol::DtPayCredit, "31/05/2024"}, {DedCol::AmtPaid, "60000"},
               {DedCol::TDS, "500"}, {DedCol::TotTaxDeducted, "500.00"}, {DedCol::TotTaxDeposited, "500.00"},
               {DedCol::DtDeduction, "31/05/2024"}, {DedCol::DDRecNo, "1"}},
              {{DedCol::ChSrNo, "01"}, {DedCol::SecCode, "92B"}, {DedCol::Name, "Chetan Das"},
               {DedCol::PAN, "PANNOTAVBL"}, {DedCol::DtPayCredit, "30/04/2024"}, {DedCol::AmtPaid, "45000"},
               {DedCol::TDS, "480.30"}, {DedCol::Cess, "20.38"}, {DedCol::TotTaxDeducted, "500.68"},
               {DedCol::TotTaxDeposited, "500.68"}, {DedCol::DtDeduction, "30/04/2024"}, {DedCol::Remarks, "B"},
               {DedCol::CertNo, "CERT197"}, {DedCol::DDRecNo, "2"}},
              {{DedCol::Name, "No challan"}, {DedCol::TDS, "5"}},
              {{DedCol::ChSrNo, "0"}, {DedCol::Name, "Challan zero"}, {DedCol::TDS, "5"}}});
    // The batch header counts the employees in every quarter; their salary
    // details are written in the fourth only.
    fillGrid(w().flxSal, {kEmployeeOld});

    const QString challanFile = out_ + QStringLiteral("/CHALLAN.CSI");
    answerThrough(out_ + QStringLiteral("/q1"), challanFile);
    clickEFile();

    const QString output = out_ + QStringLiteral("/q1.txt");
    ASSERT_EQ(messages().last(), QStringLiteral("File generated - ") + output);
    const Fields dd = {{2, "DD"}, {3, "1"}, {6, "O"}};
    EXPECT_EQ(readAll(output),
              fileOf({
                  line(18, fileHeader()),
                  line(72, batchHeader(2024, "Q1", "2", "1750.50", "1")),
                  // The annexure of Anil Sharma's and Chetan Das's rows.
                  line(41, with(challan1Record(2024, "2"),
                                {{1, "3"}, {29, "1020.99"}, {30, "980.60"}, {32, "40.39"}, {33, "1020.99"}})),
                  line(54, with(deduction1Record(2024), {{1, "4"}})),
                  line(54, with(dd, {{1, "5"}, {4, "1"}, {5, "2"}, {10, "PANNOTAVBL"}, {13, "Chetan Das"},
                                     {14, "480.30"}, {15, "0.00"}, {16, "20.38"}, {17, "500.68"}, {19, "500.68"},
                                     {22, "45000.00"}, {23, "30042024"}, {24, "30042024"}, {25, "07052024"},
                                     {30, "B"}, {33, "92B"}, {34, "CERT197"}})),
                  line(41, {{1, "6"},       {2, "CD"},       {3, "1"},        {4, "02"},      {5, "1"},
                            {6, "N"},       {12, "10002"},   {16, "0510309"}, {18, "15062024"}, {22, "500.00"},
                            {23, "0.00"},   {24, "0.00"},    {25, "0.00"},    {26, "0.00"},   {27, "500.00"},
                            {29, "500.00"}, {30, "500.00"},  {31, "0.00"},    {32, "0.00"},   {33, "500.00"},
                            {34, "0.00"},   {35, "0.00"},    {37, "N"},       {38, "R"},      {39, "0.00"},
                            {40, "400"}}),
                  line(54, with(dd, {{1, "7"}, {4, "2"}, {5, "1"}, {7, "E2"}, {10, "ABCPR5678B"}, {13, "Beena Rao"},
                                     {14, "500.00"}, {15, "0.00"}, {16, "0.00"}, {17, "500.00"}, {19, "500.00"},
                                     {22, "60000.00"}, {23, "31052024"}, {24, "31052024"}, {25, "15062024"},
                                     {33, "92B"}})),
              }));

    const tds::db::Recordset log = db().query(QStringLiteral("SELECT * FROM FILELOG"));
    ASSERT_EQ(log.recordCount(), 1);
    EXPECT_EQ(log.field(QStringLiteral("SRNO")).toInt(), 1);
    EXPECT_EQ(log.field(QStringLiteral("DRCODE")).toInt(), 1);
    EXPECT_EQ(log.text(QStringLiteral("PREV_YEAR")), "2024");
    EXPECT_EQ(log.text(QStringLiteral("FORMNO")), "24");
    EXPECT_EQ(log.field(QStringLiteral("FQUARTER")).toInt(), 1);
    EXPECT_EQ(log.text(QStringLiteral("GENPATH")), out_ + u'/');
    EXPECT_EQ(log.text(QStringLiteral("GENFILE")), "q1.txt");
    EXPECT_EQ(log.field(QStringLiteral("GENDATE")).toDate(), QDate::currentDate());

    // The utility is started on the file and the challan status file, whose
    // name already ended in ".CSI" and stayed as it was.
    const auto starts = utilityStarts();
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].args.mid(1, 8),
              (QStringList{tds::settings::programPath(QStringLiteral("TDS_STANDALONE_FVU.jar")), output,
                           out_ + QStringLiteral("/q1.err"), out_ + QStringLiteral("/q1.fvu"), "0", "9.2", "1",
                           challanFile}));

    // A name that ends in ".TXT" stays as it is; the second file adds a
    // second log row.
    answerThrough(out_ + QStringLiteral("/Q1B.TXT"));
    clickEFile();
    EXPECT_EQ(messages().last(), QStringLiteral("File generated - ") + out_ + QStringLiteral("/Q1B.TXT"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FILELOG WHERE SRNO = 2 AND GENFILE = 'Q1B.TXT'")), 1);
    EXPECT_EQ(readAll(out_ + QStringLiteral("/Q1B.TXT")), readAll(output));
}

TEST_F(EFile24Test, FourthQuarterCarriesTheSalaryDetailsOfTheYearEnd) {
    addDeductor();
    addEmployee(11, QStringLiteral("Anil Sharma"), QStringLiteral("W"));
    addEmployee(12, QStringLiteral("Beena Rao"), QStringLiteral("MS"));
    showWindow();
    for (int year : {2013, 2020, 2024}) {
        SCOPED_TRACE(year);
        fillPages(QString::number(year), 3);
        fillGrid(w().Flx1, {kChallan1});
        fillGrid(w().flx, {kDeduction1});
        // A row without a name between the employees is no employee.
        fillGrid(w().flxSal, {kEmployeeOld, {{SD::Name, "   "}, {SD::GrossTotal, "999"}}, kEmployeeNew});

        const QString output = out_ + QStringLiteral("/q4_%1.txt").arg(year);
        answerThrough(output);
        pressEFile();
        ASSERT_EQ(messages().last(), QStringLiteral("File generated - ") + output);
        // The file kept passes the whole-file check.
        EXPECT_EQ(tds::test::checkedFault(output), QString());

        EXPECT_EQ(readAll(output).toStdString(), fileOf(fourthQuarter(year).lines).toStdString());
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FILELOG WHERE FQUARTER = 4")), 3);
}

// The same employees with the standard deduction and the 80C deductible
// left blank: the law gives the old regime 50,000 and 80C its gross within
// 80CCE's 1,50,000, the new regime of 2024 50,000; the sub-records state
// those figures, the file is the one of the cells typed, byte for byte.
TEST_F(EFile24Test, BlankDeductionsStateWhatTheyCount) {
    addDeductor();
    addEmployee(11, QStringLiteral("Anil Sharma"), QStringLiteral("W"));
    addEmployee(12, QStringLiteral("Beena Rao"), QStringLiteral("MS"));
    showWindow();
    const int year = 2024;
    fillPages(QString::number(year), 3);
    fillGrid(w().Flx1, {kChallan1});
    fillGrid(w().flx, {kDeduction1});
    Cells oldBlank = kEmployeeOld, newBlank = kEmployeeNew;
    for (Cells* c : {&oldBlank, &newBlank}) {
        c->erase(SD::Ded16_ia);
        c->erase(SD::C80);
    }
    fillGrid(w().flxSal, {oldBlank, newBlank});

    const QString output = out_ + QStringLiteral("/q4_blank.txt");
    answerThrough(output);
    pressEFile();
    ASSERT_EQ(messages().last(), QStringLiteral("File generated - ") + output);
    EXPECT_EQ(tds::test::checkedFault(output), QString());

    EXPECT_EQ(readAll(output).toStdString(), fileOf(fourthQuarter(year).lines).toStdString());
}

TEST_F(EFile24Test, NilChallanOfAGovernmentAndOfAnOtherDeductor) {
    // All six amounts 0: nil, though the total deposit stored is not; the
    // record's total is its parts' sum, 0.
    const Cells nil = {{ChlCol::SrNo, "1"},           {ChlCol::SecCode, "92B"},        {ChlCol::TDS, "0"},
                       {ChlCol::Cess, "0.00"},        {ChlCol::Fee, "0"},              {ChlCol::TotDeposit, "100"},
                       {ChlCol::ChqNo, "ECS"},        {ChlCol::BSRCode, "0510308"},    {ChlCol::DtDeposit, "10/08/2012"},
                       {ChlCol::ChallanNo, "20001"},  {ChlCol::BookEntry, "y"},        {ChlCol::RecNo24G, "2400024"},
                       {ChlCol::DDOSeqNo, "D55"},     {ChlCol::MinorHeadCode, "200"}};
    const Cells paid = {{ChlCol::SrNo, "2"},          {ChlCol::SecCode, "92B"},        {ChlCol::TDS, "300"},
                        {ChlCol::TotDeposit, "300"},  {ChlCol::ChqNo, " ECS "},        {ChlCol::BSRCode, "0510309"},
                        {ChlCol::DtDeposit, "07/09/2012"}, {ChlCol::ChallanNo, "20002"}, {ChlCol::BookEntry, "N"},
                        {ChlCol::RecNo24G, "2400025"},    {ChlCol::DDOSeqNo, "D56"},       {ChlCol::MinorHeadCode, "200"},
                        {ChlCol::DedTotTaxDep, "300"}, {ChlCol::DedIncomeTax, "300"}};
    const Fields zero = {{22, "0.00"}, {23, "0.00"}, {24, "0.00"}, {25, "0.00"}, {26, "0.00"}, {29, "0.00"},
                         {30, "0.00"}, {31, "0.00"}, {32, "0.00"}, {33, "0.00"}, {34, "0.00"}, {35, "0.00"},
                         {39, "0.00"}};
    const Fields nilRecord = with(zero, {{1, "3"}, {2, "CD"}, {3, "1"}, {4, "1"}, {5, "0"}, {6, "Y"},
                                         {18, "10082012"}, {21, "92B"}, {27, "0.00"}, {37, "Y"}, {40, "200"}});
    // No deduction row names the paid challan: its annexure is 0, whatever the grid's sums.
    const Fields paidRecord = with(zero, {{1, "4"}, {2, "CD"}, {3, "1"}, {4, "2"}, {5, "0"}, {6, "N"}, {12, "20002"},
                                          {18, "07092012"}, {21, "92B"}, {22, "300.00"}, {27, "300.00"},
                                          {37, "N"}, {40, "200"}});
    struct Case {
        const char* name;
        int dedType;      // DeductorType_Master Srno: 1 "A", 9 "K"
        Fields header;    // BH fields of the type
        Fields nilCd, paidCd;
    };
    const Fields otherHeader = batchHeader(2013, "Q2", "2", "300.00", "0");
    const Case cases[] = {
        {"government", 1,
         with(otherHeader, {{32, "A"}, {55, "PAO77"}, {56, "DDO88"}, {57, "99"}, {58, "Dept of Lighthouses"},
                            {60, "PR123"}, {61, "DR456"}}),
         // The government's nil challan keeps its challan number.
         with(nilRecord, {{12, "20001"}}), with(paidRecord, {{14, "D56"}, {16, "2400025"}})},
        {"other", 9, otherHeader, nilRecord, with(paidRecord, {{16, "0510309"}, {36, "0"}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db().execute(QStringLiteral("DELETE FROM DEDUCTOR_MASTER"));
        addDeductor(c.dedType, 99);
        fillPages("2013", 1);
        fillGrid(w().Flx1, {nil, paid});
        fillGrid(w().flx, {});
        fillGrid(w().flxSal, {});
        const QString output = out_ + QStringLiteral("/%1.txt").arg(QLatin1String(c.name));
        answerThrough(output);
        clickEFile();
        ASSERT_EQ(messages().last(), QStringLiteral("File generated - ") + output);
        EXPECT_EQ(readAll(output),
                  fileOf({line(18, fileHeader()), line(72, c.header), line(41, c.nilCd), line(41, c.paidCd)}));
    }
}

} // namespace efile24
