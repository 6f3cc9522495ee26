// A statement of each form with every field the file can carry filled in
// (remarks, certificate numbers, the Form 15CA acknowledgement, the 194N
// amounts, a non-resident's contacts without PAN, the regime columns, a
// buyer's residence answers, party codes of either width; in a year whose
// file carries them, the grossing up and the cheque numbers; the
// designation as its box types it), written by its editor's writer,
// imported into an emptied database, loaded through its editor and
// written again: the same bytes.
#include "fvu_editors.h"

#include <array>
#include <functional>

#include "returns/salary/SalaryCommands.h"

namespace fvu_test {

namespace {

namespace C = tds::nonsalary::statementcols;

// A deductee master row with the contacts of a deductee abroad.
struct MasterRow {
    int code;
    const char *name, *pan;
    std::array<const char*, 5> address{};
    const char *pin = "", *email = "", *phone = "", *taxId = "";
};

// 26Q: challan remarks, interest, fee and others; a lower deduction under
// a certificate; the 194N amounts of codes 94N, 4NC and 9FT; deductees
// whose PAN field holds the words for a PAN applied for and a PAN not
// known to be right (two of them: two deductees still).
StatementFileInput every26Q() {
    StatementFileInput in = input26Q();
    in.challanRows.insert(in.challanRows.end() - 1,
                          gridRow(30, {{0, "3"}, {1, "194N"}, {2, "94N"}, {3, "2000"}, {6, "15"}, {7, "200"}, {8, "50"},
                                       {9, "2265"}, {11, "0510308"}, {12, "07/12/2024"}, {13, "00789"}, {14, "N"},
                                       {18, "200"}, {19, "Cash withdrawals"}, {25, "2000.00"}, {26, "2000.00"}}));
    QStringList& first = in.deducteeRows[0];
    first[C::DdRemark] = "A";
    first[C::DdCert197] = "CERT197AB1";
    auto cash = [](const char* code, const char* name, const char* deCode, const char* rec, const char* tds,
                   Fields amounts) {
        Fields f = {{0, "3"}, {5, code}, {12, name}, {13, deCode}, {16, "01"}, {18, "15000000"},
                    {19, "30/11/2024"}, {21, "2"}, {22, tds}, {25, tds}, {26, tds}, {27, "30/11/2024"}, {49, rec}};
        f.insert(amounts.begin(), amounts.end());
        return gridRow(52, f);
    };
    in.deducteeRows.insert(in.deducteeRows.end() - 1,
                           {cash("94N", "Metro Traders", "14", "1", "1000", {{C::DdCashFirst, "11000000"}}),
                            cash("4NC", "Gram Sahakari Samiti", "15", "2", "600", {{C::DdCashFirst + 3, "40000000"}}),
                            cash("9FT", "Nagar Sahakari Samiti", "16", "3", "400",
                                 {{C::DdCashFirst + 4, "2500000"}, {C::DdCashFirst + 5, "31000000"}})});
    return in;
}

// 27Q: the treaty rate, the nature of remittance, Form 15CA, the country,
// the opting out, a lower deduction under a certificate, a deductee
// without PAN at the treaty rate (remark "C") whose contacts the statement
// carries, and the 194N amounts of code 4NF.
StatementFileInput every27Q() {
    StatementFileInput in = input27Q();
    QStringList& marie = in.deducteeRows[0];
    marie[C::DdRemark] = "A";
    marie[C::DdCert197] = "CERT197MC2";
    marie[C::DdGrossingUp] = "Y";
    QStringList& hans = in.deducteeRows[1];
    hans[C::DdRemark] = "C";
    hans[C::DdRemittance] = "27";
    in.challanRows.insert(in.challanRows.end() - 1,
                          gridRow(30, {{0, "2"}, {1, "194NF"}, {2, "4NF"}, {3, "900"}, {9, "900"}, {11, "0004329"},
                                       {12, "07/06/2024"}, {13, "00992"}, {14, "N"}, {18, "200"},
                                       {19, "Non-filer withdrawals"}, {25, "900.00"}, {26, "900.00"}}));
    in.deducteeRows.insert(in.deducteeRows.end() - 1,
                           gridRow(52, {{0, "2"}, {5, "4NF"}, {12, "Global Exports"}, {13, "24"}, {16, "1"},
                                        {18, "6000000"}, {19, "25/05/2024"}, {21, "2"}, {22, "900"}, {25, "900"},
                                        {26, "900"}, {27, "25/05/2024"}, {38, "A"}, {48, "N"}, {49, "1"}, {50, "52"},
                                        {51, "1"}, {C::DdCashFirst + 1, "4000000"}, {C::DdCashFirst + 2, "2000000"}}));
    return in;
}

// 27EQ: challan remarks and fee, a lower collection under a certificate,
// a buyer without PAN who answers that he is no non-resident and has no
// permanent establishment in India, of a code of the list's later half.
StatementFileInput every27EQ() {
    StatementFileInput in = input27EQ();
    QStringList& challan = in.challanRows[0];
    challan[3] = "700";
    challan[7] = "100";
    challan[9] = "800";
    challan[19] = "Scrap sales";
    challan[25] = challan[26] = "700.00";
    QStringList& buyer = in.deducteeRows[0];
    buyer[C::DdRemark] = "A";
    buyer[C::DdCert197] = "CERT206C01";
    in.deducteeRows.insert(in.deducteeRows.end() - 1,
                           gridRow(52, {{0, "1"}, {5, "6CR"}, {12, "Sagar Exports"}, {13, "32"}, {16, "7"},
                                        {17, "200000"}, {18, "200000"}, {19, "20/12/2024"}, {21, "0.1"}, {22, "200"},
                                        {25, "200"}, {26, "200"}, {27, "20/12/2024"}, {C::DdNonResident, "N"},
                                        {C::DdPermanentEstablishment, "N"}, {48, "N"}, {49, "2"}}));
    return in;
}

// The statement moved to an earlier year: its year end, assessment year
// and every date of its rows `years` years back.
StatementFileInput yearsBack(StatementFileInput in, int years) {
    const int end = in.yearEnd.toInt() - years;
    in.yearEnd = QString::number(end);
    in.assessmentYear = QStringLiteral("%1-%2").arg(end).arg((end + 1) % 100, 2, 10, QChar(u'0'));
    for (auto* rows : {&in.challanRows, &in.deducteeRows})
        for (QStringList& row : *rows)
            for (QString& cell : row)
                if (const QDate d = QDate::fromString(cell, QStringLiteral("dd/MM/yyyy")); d.isValid())
                    cell = d.addYears(-years).toString(QStringLiteral("dd/MM/yyyy"));
    return in;
}

// A 27Q of the year end 2013, whose file carries the grossing up and the
// cheque number: one payee grossed up, one not.
StatementFileInput q27Of2013() {
    StatementFileInput in = yearsBack(input27Q(), 12);
    in.deducteeRows[0][C::DdGrossingUp] = "Y";
    in.deducteeRows[1][C::DdGrossingUp] = "N";
    return in;
}

// A 27EQ of the year end 2013: a cheque number "0", the designation as
// the editor's box types it.
StatementFileInput q27EOf2013() {
    StatementFileInput in = yearsBack(input27EQ(), 12);
    in.responsible.designation = "Manager";
    in.challanRows[0][10] = "0";
    return in;
}

// 24Q of the fourth quarter: a lower deduction under a certificate, the
// remarks, the regime of each employee, a lender of a house loan.
StatementFile24Input every24Q() {
    StatementFile24Input in = input24Q();
    in.deducteeRows[0][DedCol::Remarks] = "A";
    in.deducteeRows[0][DedCol::CertNo] = "CERT197EMP";
    QStringList& anil = in.salaryRows[0];
    anil[SD::LenderInterest] = "Yes";
    anil[SD::LenderCount] = "1";
    anil[SD::LenderPAN1] = "AAACH1234L";
    anil[SD::LenderPAN1 + 1] = "HOUSING FINANCE LTD";
    return in;
}

} // namespace

class RoundTripFieldsTest : public FVUTest {
protected:
    void TearDown() override {
        tds::salary::Frm24_Q_NewLatest::clearExtensions();
        tds::shell::Dispatcher::unregisterEditor(tds::shell::Dispatcher::Editor::Salary);
        FVUTest::TearDown();
    }
    void addMaster(const MasterRow& m) {
        db().execute(QStringLiteral("INSERT INTO DEDUCTEE_MASTER (DECODE, DNAME, PAN, DrCode, GCODE, ADD1, ADD2, ADD3, "
                                    "ADD4, ADD5, PIN, EmailID, PhoneNo, TaxIDNo, Ded_Category) "
                                    "VALUES (?, ?, ?, 1, 0, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'W')"),
                     {m.code, m.name, m.pan, m.address[0], m.address[1], m.address[2], m.address[3], m.address[4],
                      m.pin, m.email, m.phone, m.taxId});
    }
};

TEST_F(RoundTripFieldsTest, AStatementWithEveryFieldFilledComesBackByteForByte) {
    struct Case {
        const char* form;
        const char* yearEnd;
        std::vector<MasterRow> masters;
        std::function<bool(const QString&)> write;
        std::function<QByteArray(const QString&)> again;
    };
    auto nonSalary = [&](StatementFileInput in, int command) {
        return std::pair<std::function<bool(const QString&)>, std::function<QByteArray(const QString&)>>{
            [this, in](const QString& path) {
                const auto r = tds::nonsalary::WriteStatementFile(in, path, db());
                EXPECT_TRUE(r.written()) << r.message.toStdString();
                return r.written();
            },
            [this, in, command](const QString& path) {
                return writtenByNonSalaryEditor(db(), command, in.yearEnd, in.quarterIndex, path);
            }};
    };
    const auto q26 = nonSalary(every26Q(), 4010), q27 = nonSalary(every27Q(), 4012), q27e = nonSalary(every27EQ(), 4013);
    const auto q27_13 = nonSalary(q27Of2013(), 4012), q27e_13 = nonSalary(q27EOf2013(), 4013);
    const StatementFile24Input in24 = every24Q();
    const Case cases[] = {
        {"26Q", "2025",
         {{11, "Ravi Transport", "AAAPR1111A"}, {12, "Asha Consultants", "AAAPA2222B"}, {13, "Kiran Carriers", "PANAPPLIED"},
          {14, "Metro Traders", "PANINVALID"}, {15, "Gram Sahakari Samiti", "PANINVALID"},
          {16, "Nagar Sahakari Samiti", "AAAAN1616N"}},
         q26.first, q26.second},
        {"27Q", "2025",
         {{22, "Marie Curie", "AAAPC3333D"},
          {23, "Hans Weber", "PANNOTAVBL", {"CALLE 85 NO 12", "EDIFICIO ANDINO", "", "CHAPINERO", "BOGOTA"}, "999999",
           "hans.weber@example.co", "+5712345678", "CO-900123456"},
          {24, "Global Exports", "AAACG2424G"}},
         q27.first, q27.second},
        {"27EQ", "2025", {{31, "Bharat Motors", "AAAPB4444E"}, {32, "Sagar Exports", "PANNOTAVBL"}}, q27e.first,
         q27e.second},
        {"27Q of 2013", "2013", {{22, "Marie Curie", "AAAPC3333D"}, {23, "Hans Weber", "AAAPW5555W"}}, q27_13.first,
         q27_13.second},
        {"27EQ of 2013", "2013", {{31, "Bharat Motors", "AAAPB4444E"}}, q27e_13.first, q27e_13.second},
        {"24Q", "2024",
         {{11, "ANIL SHARMA", "ABCPS1234A"}, {12, "BEENA RAO", "ABCPR5678B"}},
         [&](const QString& path) {
             const auto r = tds::salary::WriteStatementFile24(in24, path, db());
             EXPECT_TRUE(r.written()) << r.message.toStdString();
             return r.written();
         },
         [&](const QString& path) { return writtenBySalaryEditor(db(), in24, path); }},
    };
    tds::salary::RegisterSalaryCommands();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        DIZO_Main::PrevEnd = QString::fromLatin1(c.yearEnd);
        emptyDatabase();
        for (const MasterRow& m : c.masters) addMaster(m);
        const QString first = out_ + QStringLiteral("/first.txt");
        ASSERT_TRUE(c.write(first));
        emptyDatabase();
        const auto r = import(first);
        ASSERT_TRUE(r.imported()) << r.message.toStdString();
        expectSameLines(readAll(first), c.again(out_ + QStringLiteral("/again.txt")));
    }
}

} // namespace fvu_test
