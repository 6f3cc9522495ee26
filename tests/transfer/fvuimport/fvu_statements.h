#pragma once
// Statements as a user keys them, for the writers of the program to write
// the valid files that the import tests start from.
#include "fvu_fixture.h"

#include "returns/salary/Frm24Columns.h"
#include "returns/salary/GenEFile24.h"
#include "returns/salary/SalaryDetailsColumns.h"

namespace fvu_test {

using tds::nonsalary::StatementFileInput;
using tds::salary::StatementFile24Input;

// The 26Q of deductor 1, third quarter of the year end 2025: two challans,
// three deductee rows (the third under the first challan).
inline StatementFileInput input26Q() {
    StatementFileInput in;
    in.formTag = "26";
    in.yearEnd = "2025";
    in.deductorName = "ACME TRADERS";
    in.assessmentYear = "2025-26";
    in.branch = "Fort Branch";
    in.deductorAddressChanged = "No";
    in.quarterIndex = 2;
    in.responsible = responsibleRavi("DIRECTOR");
    in.returnTypeIndex = 0;
    in.filedEarlierIndex = 0;
    in.previousToken = "123456789012345";
    in.typeCode = "K";
    in.isOtherDeductor = 1;
    in.master.found = true;
    in.master.tan = "MUMA01234B";
    in.master.pan = "AAACA1234F";
    in.master.address = {"12 MG Road", "Fort", "Near Museum", "Colaba", "Mumbai"};
    in.master.state = "27";
    in.master.pin = "400001";
    in.master.email = "accounts@acme.in";
    in.master.stdCode = "022";
    in.master.phone = "22001100";
    in.master.altStdCode = "0222";
    in.master.altPhone = "22003300";
    in.master.altEmail = "alt@acme.in";
    in.master.gstn = "27AAACA1234F1Z5";
    in.created = QDate::currentDate();
    in.challanRows = {gridRow(30, {{0, "1"}, {1, "194C"}, {2, "94C"}, {3, "1000"}, {6, "10"}, {9, "1010"},
                                   {11, "0510308"}, {12, "07/10/2024"}, {13, "00123"}, {14, "N"}, {18, "200"},
                                   {25, "1005.00"}, {26, "1005.00"}}),
                      gridRow(30, {{0, "2"}, {1, "194J"}, {2, "94J"}, {3, "200"}, {9, "200"}, {11, "6390340"},
                                   {12, "07/11/2024"}, {13, "00456"}, {14, "N"}, {18, "200"}, {19, "Q3 fees"},
                                   {25, "200.00"}, {26, "200.00"}}),
                      gridRow(30, {})};
    in.deducteeRows = {gridRow(52, {{0, "1"}, {5, "94C"}, {12, "Ravi Transport"}, {13, "11"}, {16, "02"},
                                    {18, "50000"}, {19, "15/09/2024"}, {21, "2"}, {22, "1000"}, {25, "1000"},
                                    {26, "1000"}, {27, "15/09/2024"}, {49, "1"}}),
                       gridRow(52, {{0, "2"}, {5, "94J"}, {12, "Asha Consultants"}, {13, "12"}, {16, "02"},
                                    {18, "2000"}, {19, "20/10/2024"}, {21, "10"}, {22, "200"}, {25, "200"},
                                    {26, "200"}, {27, "20/10/2024"}, {49, "1"}}),
                       gridRow(52, {{0, "1"}, {5, "94C"}, {12, "Kiran Carriers"}, {13, "13"}, {16, "01"},
                                    {18, "500"}, {19, "30/09/2024"}, {21, "1"}, {22, "5"}, {25, "5"},
                                    {26, "5"}, {27, "30/09/2024"}, {49, "2"}}),
                       gridRow(52, {})};
    return in;
}

// The 27Q of a non-resident payee (the first quarter): the rate of the
// treaty, the nature of remittance, the Form 15CA acknowledgement, the
// country, the opting out of the new regime; a second payee with a PAN.
inline StatementFileInput input27Q() {
    StatementFileInput in = input26Q();
    in.formTag = "27";
    in.quarterIndex = 0;
    in.challanRows = {gridRow(30, {{0, "1"}, {1, "195"}, {2, "195"}, {3, "8000"}, {9, "8000"}, {11, "0004329"},
                                   {12, "07/06/2024"}, {13, "00991"}, {14, "N"}, {18, "200"}, {25, "8000.00"},
                                   {26, "8000.00"}}),
                      gridRow(30, {})};
    in.deducteeRows = {gridRow(52, {{0, "1"}, {5, "195"}, {12, "Marie Curie"}, {13, "22"}, {16, "02"},
                                    {18, "33333"}, {19, "12/05/2024"}, {21, "15"}, {22, "5000"}, {25, "5000"},
                                    {26, "5000"}, {27, "12/05/2024"}, {38, "A"}, {40, "ACK15CA002"}, {48, "N"},
                                    {49, "1"}, {50, "28"}, {51, "33"}}),
                       gridRow(52, {{0, "1"}, {5, "195"}, {12, "Hans Weber"}, {13, "23"}, {16, "01"},
                                    {18, "30000"}, {19, "20/05/2024"}, {21, "10"}, {22, "3000"}, {25, "3000"},
                                    {26, "3000"}, {27, "20/05/2024"}, {38, "B"}, {48, "Y"}, {49, "2"},
                                    {50, "49"}, {51, "49"}}),
                       gridRow(52, {})};
    return in;
}

// The 27EQ of a seller: a collection with the buyer's purchases.
inline StatementFileInput input27EQ() {
    StatementFileInput in = input26Q();
    in.formTag = "27E";
    in.quarterIndex = 3;
    in.challanRows = {gridRow(30, {{0, "1"}, {1, "206C"}, {2, "6CR"}, {3, "500"}, {9, "500"}, {11, "0510308"},
                                   {12, "07/01/2025"}, {13, "00777"}, {14, "N"}, {18, "200"}, {25, "500.00"},
                                   {26, "500.00"}}),
                      gridRow(30, {})};
    in.deducteeRows = {gridRow(52, {{0, "1"}, {5, "6CR"}, {12, "Bharat Motors"}, {13, "31"}, {16, "01"},
                                    {17, "5000000"}, {18, "5000000"}, {19, "15/12/2024"}, {21, "0.1"}, {22, "500"},
                                    {25, "500"}, {26, "500"}, {27, "15/12/2024"}, {48, "Y"}, {49, "1"}}),
                       gridRow(52, {})};
    return in;
}


namespace SD = tds::salary::SD;
namespace ChlCol = tds::salary::ChlCol;
namespace DedCol = tds::salary::DedCol;

inline QStringList cells(int width, const Fields& f) { return gridRow(width, f); }

// Deductor 1's statement of the year end 2024, fourth quarter: one challan
// in whole rupees, two employees' deductions, their salary details (the old
// regime with section 16 and chapter VI-A deductions, the new one with a
// landlord and a superannuation fund).
inline StatementFile24Input input24Q() {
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

} // namespace fvu_test
