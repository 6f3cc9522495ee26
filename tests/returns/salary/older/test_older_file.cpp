// The older 24Q editor's statement file: a statement of two challans and
// three employees and a nil statement, byte for byte against lines built
// here from the record layout's fields, the refusals, and the e-file
// command's start of the validation utility (recording mode).
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include "older_fixture.h"
#include "platform/process/process.h"
#include "returns/salary/GenEFile24Older.h"
#include "returns/salary/Grid24Older.h"

using namespace oldertest;
using tds::salary::OlderStatementInput;
using tds::salary::WriteOlderStatementFile;
namespace O = tds::salary::older;

namespace {

// A line of `n` fields, those given set.
QString line(int n, std::initializer_list<std::pair<int, QString>> set) {
    QStringList f;
    for (int i = 0; i < n; ++i) f << QString();
    for (const auto& [k, v] : set) f[k - 1] = v;
    return f.join(u'^');
}

QStringList row(int cols, std::initializer_list<std::pair<int, const char*>> set) {
    QStringList r;
    for (int i = 0; i < cols; ++i) r << QString();
    for (const auto& [k, v] : set) r[k] = QString::fromLatin1(v);
    return r;
}

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray joined(const QStringList& lines) { return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8(); }

OlderStatementInput baseInput() {
    OlderStatementInput in;
    in.yearEnd = QStringLiteral("2006");
    in.quarterIndex = 1;
    in.deductorName = QStringLiteral("Acme Salaries Ltd");
    in.assessmentYear = QStringLiteral("2006-07");
    in.branch = QStringLiteral("north");
    in.email = QStringLiteral("Tax@Acme.example");
    in.addressChangedIndex = 1;
    in.statusIndex = 1;
    in.responsible.name = QStringLiteral("Ravi Kumar");
    in.responsible.designation = QStringLiteral("Accounts Head of the Northern Region");
    in.responsible.address = {QStringLiteral("Flat 9"), QStringLiteral("Acme House"), QStringLiteral("Ring Road"),
                              QStringLiteral("Lajpat Nagar"), QStringLiteral("New Delhi")};
    in.responsible.stateCode = QStringLiteral("9");
    in.responsible.pin = QStringLiteral("1100245");
    in.master.found = true;
    in.master.tan = QStringLiteral("DELA12345B");
    in.master.pan = QStringLiteral("AAACA1234F");
    in.master.address = {QStringLiteral("12 Ring Road"), QStringLiteral("Acme House"), QStringLiteral("Ring Road"),
                         QStringLiteral("Lajpat Nagar"), QStringLiteral("New Delhi")};
    in.master.state = QStringLiteral("9");
    in.master.pin = QStringLiteral("110024");
    in.created = QDate(2006, 11, 5);
    return in;
}

QStringList headerLines(const QString& count, const QString& total, const QString& quarter) {
    const QString tan = QStringLiteral("DELA12345B");
    return {line(16, {{1, "1"}, {2, "FH"}, {3, "SL1"}, {4, "R"}, {5, "05112006"}, {6, "1"}, {7, "D"}, {8, tan}, {9, "1"}}),
            line(53, {{1, "2"},           {2, "BH"},          {3, "1"},           {4, count},
                      {5, "24Q"},         {13, tan},          {15, "AAACA1234F"}, {16, "200607"},
                      {17, "200506"},     {18, quarter},      {19, "Acme Salaries Ltd"}, {20, "NORTH"},
                      {21, "12 Ring Road"}, {22, "Acme House"}, {23, "Ring Road"}, {24, "Lajpat Nagar"},
                      {25, "New Delhi"},  {26, "09"},         {27, "110024"},     {28, "tax@acme.example"},
                      {31, "N"},          {32, "O"},          {33, "Ravi Kumar"}, {34, "Accounts Head of the"},
                      {35, "Flat 9"},     {36, "Acme House"}, {37, "Ring Road"},  {38, "Lajpat Nagar"},
                      {39, "New Delhi"},  {40, "09"},         {41, "110024"},     {42, "tax@acme.example"},
                      {46, "N"},          {47, total},        {49, "0"},          {50, "0.00"},
                      {51, "N"}})};
}

class OlderFile : public OlderEditorTest {
protected:
    QTemporaryDir tmp_;
    QString path(const char* name) { return tmp_.filePath(QString::fromLatin1(name)); }
};

} // namespace

TEST_F(OlderFile, AStatementOfTwoChallansAndThreeEmployees) {
    OlderStatementInput in = baseInput();
    using namespace O;
    in.challanRows = {
        row(Chl::Count, {{Chl::SrNo, " 1"}, {Chl::Section, "192"}, {Chl::TDS, "1234.75"}, {Chl::EdCess, "24.70"},
                         {Chl::Interest, "10.50"}, {Chl::TotDeposit, "1269.95"}, {Chl::ChqNo, "445566"},
                         {Chl::BSR, "0510032"}, {Chl::DepDate, "07/08/2005"}, {Chl::ChallanNo, "00101"},
                         {Chl::BookEntry, "n"}, {Chl::DedTotDep, "1259.45"}, {Chl::DedIncomeTax, "1234.75"},
                         {Chl::DedCess, "24.70"}}),
        row(Chl::Count, {}),   // no serial: writes nothing
        row(Chl::Count, {{Chl::SrNo, "2"}, {Chl::Section, "192"}, {Chl::TDS, "500"}, {Chl::TotDeposit, "500.60"},
                         {Chl::BSR, "0510032"}, {Chl::DepDate, "07/09/2005"}, {Chl::ChallanNo, "00102"},
                         {Chl::BookEntry, "N"}, {Chl::DedTotDep, "500"}, {Chl::DedIncomeTax, "500"}}),
    };
    in.deducteeRows = {
        row(Ded::Count, {{Ded::ChSrNo, "1"}, {Ded::EmpRefNo, "E01"}, {Ded::PAN, "ABCPR1234K"}, {Ded::Name, "Asha Rao"},
                         {Ded::PayDate, "31/07/2005"}, {Ded::AmtPaid, "60000"}, {Ded::TDS, "1000.75"},
                         {Ded::EdCess, "20"}, {Ded::TotTaxDep, "1020.75"}, {Ded::DedDate, "31/07/2005"},
                         {Ded::C331, "99999"}}),
        row(Ded::Count, {{Ded::ChSrNo, "2.0"}, {Ded::EmpRefNo, "E02"}, {Ded::PAN, "AXDPD5678L"},
                         {Ded::Name, "Vikram Das"}, {Ded::PayDate, "31/08/2005"}, {Ded::AmtPaid, "30000"},
                         {Ded::TDS, "500"}, {Ded::TotTaxDep, "500"}, {Ded::DedDate, "31/08/2005"},
                         {Ded::Reason, "B"}}),
        row(Ded::Count, {{Ded::ChSrNo, "01"}, {Ded::EmpRefNo, "E03"}, {Ded::PAN, "AKLPM4321Q"}, {Ded::Name, "Meena Iyer"},
                         {Ded::PayDate, "31/07/2005"}, {Ded::AmtPaid, "12000"}, {Ded::TDS, "234"},
                         {Ded::EdCess, "4.70"}, {Ded::TotTaxDep, "238.70"}, {Ded::DedDate, "31/07/2005"}}),
        row(Ded::Count, {{Ded::Name, "Nobody"}, {Ded::TDS, "77"}}),   // no challan
    };
    const auto result = WriteOlderStatementFile(in, path("q2.txt"));
    ASSERT_TRUE(result.written()) << result.message.toStdString();

    // Each CD total is its parts as written (1234 + 24 + 10, not the grid's
    // 1269.95), its annexure the sums of its rows to the paisa; the BH total
    // is the CD totals as written: 1268.00 + 500.00.
    QStringList expected = headerLines(QStringLiteral("2"), QStringLiteral("1768.00"), QStringLiteral("Q2"));
    expected << line(39, {{1, "3"},          {2, "CD"},         {3, "1"},          {4, "1"},
                          {5, "2"},          {6, "N"},          {12, "00101"},     {16, "0510032"},    {18, "07082005"},
                          {21, "192"},       {22, "1234.00"},   {23, "0.00"},      {24, "24.00"},
                          {25, "10.00"},     {26, "0.00"},      {27, "1268.00"},   {29, "1259.45"},
                          {30, "1234.75"},   {31, "0.00"},      {32, "24.70"},     {33, "1259.45"},
                          {34, "10.00"},     {35, "0.00"},      {36, "445566"},    {37, "N"}})
             << line(33, {{1, "4"},          {2, "DD"},         {3, "1"},          {4, "1"},
                          {5, "1"},          {6, "O"},          {7, "E01"},        {10, "ABCPR1234K"},
                          {13, "Asha Rao"},  {14, "1000.75"},   {15, "0.00"},      {16, "20.00"},
                          {17, "1020.75"},   {19, "1020.75"},   {22, "60000.00"},  {23, "31072005"},
                          {24, "31072005"},  {25, "07082005"}})
             << line(33, {{1, "5"},          {2, "DD"},         {3, "1"},          {4, "1"},
                          {5, "2"},          {6, "O"},          {7, "E03"},        {10, "AKLPM4321Q"},
                          {13, "Meena Iyer"}, {14, "234.00"},   {15, "0.00"},      {16, "4.70"},
                          {17, "238.70"},    {19, "238.70"},    {22, "12000.00"},  {23, "31072005"},
                          {24, "31072005"},  {25, "07082005"}})
             << line(39, {{1, "6"},          {2, "CD"},         {3, "1"},          {4, "2"},
                          {5, "1"},          {6, "N"},          {12, "00102"},     {16, "0510032"},    {18, "07092005"},
                          {21, "192"},       {22, "500.00"},    {23, "0.00"},      {24, "0.00"},
                          {25, "0.00"},      {26, "0.00"},      {27, "500.00"},    {29, "500.00"},
                          {30, "500.00"},    {31, "0.00"},      {32, "0.00"},      {33, "500.00"},
                          {34, "0.00"},      {35, "0.00"},      {37, "N"}})
             << line(33, {{1, "7"},          {2, "DD"},         {3, "1"},          {4, "2"},
                          {5, "1"},          {6, "O"},          {7, "E02"},        {10, "AXDPD5678L"},
                          {13, "Vikram Das"}, {14, "500.00"},   {15, "0.00"},      {16, "0.00"},
                          {17, "500.00"},    {19, "500.00"},    {22, "30000.00"},  {23, "31082005"},
                          {24, "31082005"},  {25, "07092005"},  {30, "B"}});
    EXPECT_EQ(QString::fromUtf8(fileBytes(path("q2.txt"))), QString::fromUtf8(joined(expected)));
    EXPECT_EQ(result.lines, 7);

    // A government deductor: the challan number in field 14, no BSR code.
    in.statusIndex = 0;
    ASSERT_TRUE(WriteOlderStatementFile(in, path("gov.txt")).written());
    const QList<QByteArray> gov = fileBytes(path("gov.txt")).split('\n');
    const QList<QByteArray> cd = gov[2].trimmed().split('^');
    EXPECT_EQ(cd[11], QByteArray());
    EXPECT_EQ(cd[13], QByteArray("00101"));
    EXPECT_EQ(cd[15], QByteArray());
}

TEST_F(OlderFile, ANilStatementHasOneChallanLineOfTheQuarterEnd) {
    const std::pair<int, const char*> quarters[] = {{0, "30062005"}, {2, "31122005"}, {-1, ""}};
    for (const auto& [index, date] : quarters) {
        SCOPED_TRACE(index);
        OlderStatementInput in = baseInput();
        in.quarterIndex = index;
        in.deducteeRows = {row(O::Ded::Count, {{O::Ded::ChSrNo, "1"}, {O::Ded::TDS, "5"}})};
        const auto result = WriteOlderStatementFile(in, path("nil.txt"));
        if (index < 0) {
            // A statement of no quarter is no statement: not kept.
            EXPECT_FALSE(result.written());
            EXPECT_TRUE(result.message.contains(QStringLiteral("line 2 (BH record), field 18 (Period): is empty")))
                << result.message.toStdString();
            continue;
        }
        ASSERT_TRUE(result.written());
        QStringList expected = headerLines(QStringLiteral("1"), QStringLiteral("0.00"),
                                           index == 0 ? QStringLiteral("Q1") : index == 2 ? QStringLiteral("Q3") : QString());
        expected << QStringLiteral("3^CD^1^1^0^Y^^^^^^^^^^^^") + QString::fromLatin1(date) +
                        QStringLiteral("^^^92A^0.00^0.00^0.00^0.00^0.00^0.00^^0.00^0.00^0.00^0.00^0.00^0.00^0.00^^^^");
        EXPECT_EQ(QString::fromUtf8(fileBytes(path("nil.txt"))), QString::fromUtf8(joined(expected)));
    }
}

TEST_F(OlderFile, WhatWouldMakeAWrongFileIsRefusedAndNothingIsPutInPlace) {
    QFile old(path("keep.txt"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("earlier file\r\n");
    old.close();
    struct Case {
        const char* name;
        std::function<void(OlderStatementInput&)> change;
        QString message;
    };
    const Case cases[] = {
        {"no status", [](OlderStatementInput& in) { in.statusIndex = -1; }, QStringLiteral("Select Status of Deductor.")},
        {"one serial twice",
         [](OlderStatementInput& in) {
             in.challanRows = {row(O::Chl::Count, {{O::Chl::SrNo, "1"}, {O::Chl::TDS, "5"}}),
                               row(O::Chl::Count, {{O::Chl::SrNo, "1.0"}, {O::Chl::TDS, "6"}})};
         },
         QStringLiteral("Challan serial 1.0 is given to two challans.")},
        {"a caret in a name",
         [](OlderStatementInput& in) {
             in.challanRows = {row(O::Chl::Count, {{O::Chl::SrNo, "1"}, {O::Chl::TDS, "5"}})};
             in.deducteeRows = {row(O::Ded::Count, {{O::Ded::ChSrNo, "1"}, {O::Ded::Name, "Asha^Rao"}})};
         },
         QStringLiteral("Employee Name")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OlderStatementInput in = baseInput();
        c.change(in);
        const auto r = WriteOlderStatementFile(in, path("keep.txt"));
        EXPECT_FALSE(r.written());
        EXPECT_TRUE(r.message.contains(c.message)) << r.message.toStdString();
        EXPECT_EQ(fileBytes(path("keep.txt")), QByteArray("earlier file\r\n"));
    }
}

TEST_F(OlderFile, TheEFileCommandStartsTheUtilityOnlyOnAWrittenFile) {
    tds::process::RecordingScope recording;
    // The utility's jar in the program folder (its start is recorded, not run).
    QFile jar(tds::settings::programPath(QStringLiteral("TDS_FVU_STANDALONE.jar")));
    ASSERT_TRUE(jar.open(QIODevice::WriteOnly));
    jar.close();
    auto starts = [] {
        std::vector<tds::process::Request> out;
        for (const auto& r : tds::process::recordedRequests())
            if (r.kind == tds::process::Request::Kind::StartDetached) out.push_back(r);
        return out;
    };
    openChallans();
    // Status answered on the deductor page ("Others"); one challan.
    w().Flx1->setTextMatrix(1, O::Chl::SrNo, QStringLiteral("1"));
    w().Flx1->setTextMatrix(1, O::Chl::Section, QStringLiteral("192"));
    w().Flx1->setTextMatrix(1, O::Chl::TDS, QStringLiteral("100"));
    w().Flx1->setTextMatrix(1, O::Chl::DepDate, QStringLiteral("07/05/2023"));
    const QString statement = path("Q1");
    DialogScript::answerSaveFile(statement);
    DialogScript::answerMessage(MsgResult::OK);   // "File generated - "
    w().EnableTab(3);
    press(w().cmdEFile);
    EXPECT_EQ(DialogScript::messages().last(), QStringLiteral("File generated - ") + statement + QStringLiteral(".txt"));
    const auto s = starts();
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].args, (QStringList{QStringLiteral("-jar"), tds::settings::programPath(QStringLiteral("TDS_FVU_STANDALONE.jar")),
                                      statement + QStringLiteral(".txt"), statement + QStringLiteral(".err"),
                                      statement + QStringLiteral(".fvu"), QStringLiteral("0"), QStringLiteral("2.126"),
                                      QStringLiteral("1")}));
    // No status: the file is refused and nothing starts.
    tds::process::clearRecorded();
    w().Combo1[1]->setCurrentIndex(-1);
    DialogScript::answerSaveFile(path("Q2.txt"));
    DialogScript::answerMessage(MsgResult::OK);
    press(w().cmdEFile);
    EXPECT_EQ(DialogScript::messages().last(), QStringLiteral("Select Status of Deductor."));
    EXPECT_FALSE(QFile::exists(path("Q2.txt")));
    EXPECT_TRUE(starts().empty());
}
