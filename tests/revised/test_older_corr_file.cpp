// The files of the older 24Q correction window: each correction type's
// file (C1, C2, C3, C5, C9, Y) for a government and an other deductor, and
// the regular statement beside a cancellation with its challans, deductee
// rows and salary blocks, byte for byte against lines built here from the
// records' field lists; the refusals and failures that leave no file.
#include <gtest/gtest.h>
#include <map>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include "platform/db/connection.h"
#include "platform/ui/grid.h"
#include "returns/nonsalary/EditorServices.h"
#include "revised/Frm24qWindow.h"
#include "revised/RevisedCommands.h"
#include "platform/process/process.h"
#include "revised/Frm24qColumns.h"
#include "revised/Frm24qFile.h"
#include "revised/RevisedState.h"
#include "revised_support.h"

using namespace tds::revised::frm24q;

namespace {

using Fields = std::map<int, QString>;

QString line(int n, const Fields& set) {
    QStringList f;
    for (int i = 0; i < n; ++i) f << QString();
    for (const auto& [k, v] : set) f[k - 1] = v;
    return f.join(u'^');
}
// The fields of `base` with `changes` laid over (an empty value clears).
Fields with(Fields base, const Fields& changes) {
    for (const auto& [k, v] : changes) base[k] = v;
    return base;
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

const QString kName = QStringLiteral("Acme Salaries Limited ").repeated(4);   // 88 characters
const QString kBranch = QStringLiteral("north zone ").repeated(8);              // 88 characters
const QString kPerson = QStringLiteral("Ravi Kumar ").repeated(8);              // 88 characters

FileInput headerInput(int status) {
    FileInput in;
    in.yearEnd = QStringLiteral("2006");
    in.tan = QStringLiteral("dela01234b");
    in.lastTan = QStringLiteral("dela09999z");
    in.typeOfReturnIndex = 1;
    in.originalToken = QStringLiteral("123456789012345");
    in.previousToken = QStringLiteral("000000000000001");
    auto& h = in.header;
    h.deductorName = kName;
    h.assessmentYear = QStringLiteral("2006-07");
    h.quarterIndex = 1;
    h.branch = kBranch;
    h.email = QStringLiteral("Ravi@Acme.Example");
    h.addressChangedIndex = 1;
    h.statusIndex = status;
    h.responsible.name = kPerson;
    h.responsible.designation = QStringLiteral("Accounts Head of the Northern Region");
    h.responsible.address = {QStringLiteral("Flat 9, Block C, Sector 15 Rohini"), QStringLiteral("Acme House"),
                             QStringLiteral("Ring Road"), QStringLiteral("Lajpat Nagar"), QStringLiteral("New Delhi")};
    h.responsible.stateCode = QStringLiteral("9");
    h.responsible.pin = QStringLiteral("1100245");
    h.responsible.email = h.email;
    h.responsible.stdCode = QStringLiteral("011");
    h.responsible.phone = QStringLiteral("98765");
    h.responsible.addressChanged = QStringLiteral("Yes");
    h.master.found = true;
    h.master.pan = QStringLiteral("AAACA1234F");
    h.master.address = {QStringLiteral("12 Ring Road"), QStringLiteral("Acme House"), QStringLiteral("Ring Road"),
                        QStringLiteral("Lajpat Nagar"), QStringLiteral("New Delhi")};
    h.master.state = QStringLiteral("DELHI");
    h.master.pin = QStringLiteral("110024");
    h.master.email = QStringLiteral("TDS@Acme.Example");
    h.master.stdCode = QStringLiteral("011");
    h.master.phone = QStringLiteral("23456789");
    in.created = QDate(2006, 11, 5);
    return in;
}

// The deductor's status list: 0 "Central / State Govt.", 1 "Others", -1 none chosen.
const char* statusLetter(int status) { return status == 0 ? "C" : status == 1 ? "O" : ""; }
Fields byStatus(int status, const Fields& government, const Fields& other, const Fields& none) {
    return status == 0 ? government : status == 1 ? other : none;
}

QString fileHeader(const char* tan = "DELA01234B", const char* upload = "C") {
    return line(16, {{1, "1"}, {2, "FH"}, {3, "SL1"}, {4, upload}, {5, "05112006"}, {6, "1"}, {7, "D"}, {8, tan}, {9, "1"}});
}

// BH of batch C1 as the field list gives it.
Fields c1Header(int status, const char* type) {
    return {{1, "2"},          {2, "BH"},           {3, "1"},            {5, "24Q"},
            {6, type},         {8, "123456789012345"}, {9, "000000000000001"}, {12, "DELA01234B"},
            {13, "DELA01234B"}, {15, "AAACA1234F"},  {16, "200607"},      {17, "200506"},
            {18, "Q2"},        {19, kName.left(75)}, {20, kBranch.toUpper().left(75)}, {21, "12 Ring Road"},
            {22, "Acme House"}, {23, "Ring Road"},   {24, "Lajpat Nagar"}, {25, "New Delhi"},
            {26, "DELHI"},     {27, "110024"},       {28, "tds@acme.example"}, {29, "11"},
            {30, "23456789"},  {31, "N"},            {32, statusLetter(status)}, {33, kPerson.left(75)},
            {34, "Accounts Head of the"}, {35, "Flat 9, Block C, Sector 1"}, {36, "Acme House"}, {37, "Ring Road"},
            {38, "Lajpat Nagar"}, {39, "New Delhi"}, {40, "09"},          {41, "110024"},
            {42, "ravi@acme.example"}, {44, "11"},  {45, "98765"},        {46, "Y"},
            {51, "N"}};
}
// The fields C5, C9 and Y leave empty.
Fields withoutDeductorDetails(Fields f) {
    f[15] = QString();
    for (int i = 20; i <= 31; ++i) f[i] = QString();
    for (int i = 33; i <= 46; ++i) f[i] = QString();
    return f;
}

namespace D = Ded;
namespace C = Chl;

// Challans: 1 updated, a blank row, 02 updated (mode with blanks), 3
// added, 4 without mode. Deductee rows in every mode, interleaved, with a
// row without a challan serial among them.
FileInput correctionInput(int status, const char* type) {
    FileInput in = headerInput(status);
    in.correctionType = QString::fromLatin1(type);
    in.challanRows = {
        row(C::Count, {{C::Mode, "Update"}, {C::SrNo, "1"}, {C::SecCode, "192"}, {C::TDS, "1000.75"},
                       {C::Cess, "20.50"}, {C::Interest, "5.25"}, {C::TotDeposit, "1026.50"}, {C::ChqNo, "000123"},
                       {C::BSR, "0510032"}, {C::DtTrans, "07/08/2006"}, {C::ChNo, "00101"}, {C::BookEntry, "N"},
                       {C::LastTotTaxDep, "1000.60"}, {C::LastBSR, "0510031"}, {C::LastDtTrans, "06/08/2006"},
                       {C::LastChNo, "00100"}, {C::CorrTotTaxDep, "1026.75"}, {C::CorrIncomeTax, "1000.75"},
                       {C::CorrCess, "20.50"}}),
        row(C::Count, {{C::Mode, "Update"}, {C::SrNo, "  "}, {C::TotDeposit, "99"}}),
        row(C::Count, {{C::Mode, " update "}, {C::SrNo, "02"}, {C::SecCode, "192"}, {C::TDS, "500"},
                       {C::TotDeposit, "500.60"}, {C::BSR, "0510032"}, {C::DtTrans, "07/09/2006"}, {C::ChNo, "00102"},
                       {C::BookEntry, "N"}, {C::LastTotTaxDep, "450.40"}, {C::LastBSR, "0510032"},
                       {C::LastDtTrans, "07/09/2006"}, {C::LastChNo, "00102"}, {C::CorrTotTaxDep, "500"},
                       {C::CorrIncomeTax, "500"}}),
        row(C::Count, {{C::Mode, "Add"}, {C::SrNo, "3"}, {C::SecCode, "192"}, {C::TDS, "300"}, {C::TotDeposit, "300"},
                       {C::ChqNo, "77"}, {C::BSR, "0004329"}, {C::DtTrans, "10/10/2006"}, {C::ChNo, "00301"},
                       {C::BookEntry, "N"}}),
        row(C::Count, {{C::SrNo, "4"}, {C::SecCode, "192"}, {C::TDS, "40"}, {C::TotDeposit, "40"},
                       {C::BSR, "0510032"}, {C::DtTrans, "05/10/2006"}, {C::ChNo, "00401"}, {C::BookEntry, "N"},
                       {C::LastTotTaxDep, "40"}, {C::LastBSR, "0510032"}, {C::LastDtTrans, "05/10/2006"},
                       {C::LastChNo, "00401"}, {C::CorrTotTaxDep, "45.90"}, {C::CorrIncomeTax, "45.90"}}),
    };
    in.deducteeRows = {
        row(D::Count, {{D::Mode, "Add"}, {D::ChSrNo, "1"}, {D::EmpSrNo, "E01"}, {D::PAN, "ABCPR1234K"},
                       {D::Name, "Asha Rao"}, {D::DtPayCredit, "31/07/2006"}, {D::AmtPaid, "60000"},
                       {D::TDS, "1000.75"}, {D::Cess, "20.5"}, {D::TotDeposited, "1021.25"},
                       {D::DtDeduct, "31/07/2006"}, {D::HiddenDecode, "11"}, {D::LastPAN, "ABCPR1234K"},
                       {D::LastTotDed, "900"}, {D::LastTotDep, "900"}}),
        row(D::Count, {{D::Mode, "PAN Update"}, {D::ChSrNo, "1"}, {D::EmpSrNo, "E02"}, {D::PAN, "AXDPD5678L"},
                       {D::Name, "Vikram Das"}, {D::TDS, "250.50"}, {D::HiddenDecode, "012"},
                       {D::LastPAN, "AXDPD5678M"}, {D::LastTotDed, "250.50"}, {D::LastTotDep, "250.55"}}),
        row(D::Count, {{D::Mode, "Update"}}),   // no challan serial
        row(D::Count, {{D::Mode, "update"}, {D::ChSrNo, "2"}, {D::EmpSrNo, "E03"}, {D::PAN, "AKLPM4321Q"},
                       {D::Name, "Meena Iyer"}, {D::DtPayCredit, "31/08/2006"}, {D::AmtPaid, "12000"},
                       {D::TDS, "234"}, {D::Cess, "4.70"}, {D::TotDeposited, "238.70"}, {D::DtDeduct, "31/08/2006"},
                       {D::Remark, "B"}, {D::HiddenDecode, "13"}, {D::LastPAN, "AKLPM4321P"},
                       {D::LastTotDed, "200"}, {D::LastTotDep, "200"}}),
        row(D::Count, {{D::Mode, "Delete"}, {D::ChSrNo, "01"}, {D::EmpSrNo, "E04"}, {D::PAN, "BBBPB2222B"},
                       {D::Name, "Old Hand"}, {D::DtPayCredit, "30/06/2006"}, {D::AmtPaid, "5000"}, {D::TDS, "50"},
                       {D::TotDeposited, "50"}, {D::DtDeduct, "30/06/2006"}, {D::HiddenDecode, "14"},
                       {D::LastPAN, "BBBPB2222B"}, {D::LastTotDed, "50"}, {D::LastTotDep, "50"}}),
        row(D::Count, {{D::Mode, "Update"}, {D::ChSrNo, "4"}, {D::EmpSrNo, "E05"}, {D::PAN, "CCCPC3333C"},
                       {D::Name, "Ira Sen"}, {D::DtPayCredit, "30/09/2006"}, {D::AmtPaid, "4000"}, {D::TDS, "45.90"},
                       {D::TotDeposited, "45.90"}, {D::DtDeduct, "30/09/2006"}, {D::HiddenDecode, "15"},
                       {D::LastPAN, "CCCPC3333C"}, {D::LastTotDed, "40"}, {D::LastTotDep, "40"}}),
        row(D::Count, {{D::Mode, "ADD"}, {D::ChSrNo, "2"}, {D::EmpSrNo, "E06"}, {D::PAN, "DDDPD4444D"},
                       {D::Name, "New Joiner"}, {D::DtPayCredit, "31/08/2006"}, {D::AmtPaid, "3000"},
                       {D::TDS, "30"}, {D::TotDeposited, "30"}, {D::DtDeduct, "31/08/2006"}, {D::HiddenDecode, "16"}}),
        row(D::Count, {{D::Mode, "pan update"}, {D::ChSrNo, "3"}, {D::EmpSrNo, "E07"}, {D::PAN, "EEEPE5555E"},
                       {D::Name, "Lost Master"}, {D::HiddenDecode, "99"}, {D::LastTotDed, "10"},
                       {D::LastTotDep, "10"}}),
        row(D::Count, {{D::Mode, "Add"}, {D::ChSrNo, "9"}, {D::Name, "No Such Challan"}, {D::TDS, "1"}}),
        row(D::Count, {{D::Mode, "PAN Update "}, {D::ChSrNo, "3"}, {D::Name, "Trailing Blank"}}),
    };
    tds::etds::DeducteeMaster m;
    m.found = true;
    m.pan = QStringLiteral("AXDPD5678Q");   // the PAN as the master holds it now
    in.deductees[12] = m;
    return in;
}

class OlderCorrFile : public ::testing::Test {
protected:
    QTemporaryDir tmp_;
    QString path(const char* name) { return tmp_.filePath(QString::fromLatin1(name)); }
    // Writes the file and compares it with the lines.
    void expectFile(const FileInput& in, const QStringList& lines) {
        const QString p = path("corr.txt");
        const FileResult r = WriteCorrectionFile(in, p);
        ASSERT_TRUE(r.written()) << r.message.toStdString();
        EXPECT_EQ(QString::fromUtf8(fileBytes(p)).toStdString(), QString::fromUtf8(joined(lines)).toStdString());
        EXPECT_EQ(r.lines, lines.size());
    }
};

} // namespace

TEST_F(OlderCorrFile, C1IsTheTwoHeaders) {
    for (int status : {0, 1, -1}) {
        SCOPED_TRACE(status);
        expectFile(correctionInput(status, "C1"), {fileHeader(), line(53, c1Header(status, "C1"))});
    }
    // A regular type of return, no master row, no quarter, lists or state:
    // a correction batch under upload type R, of no quarter, is no file the
    // format takes, and none is kept.
    FileInput in = correctionInput(1, "C1");
    in.typeOfReturnIndex = 0;
    in.header.master = {};
    in.header.quarterIndex = -1;
    in.header.addressChangedIndex = in.header.statusIndex = -1;
    in.header.responsible.stateCode.clear();
    in.header.responsible.addressChanged.clear();
    const FileResult r = WriteCorrectionFile(in, path("regular.txt"));
    EXPECT_FALSE(r.written());
    EXPECT_TRUE(r.message.contains(QStringLiteral("regular.txt: line 2 (BH record), field 4"))) << r.message.toStdString();
    EXPECT_FALSE(QFileInfo::exists(path("regular.txt")));
}

TEST_F(OlderCorrFile, C2CarriesTheUpdatedChallans) {
    for (int status : {0, 1, -1}) {
        SCOPED_TRACE(status);
        // Both updated challans are counted and written (the mode compared
        // trimmed alike); the blank serial and the added challan are not.
        const QStringList lines = {
            fileHeader(),
            line(53, with(c1Header(status, "C2"), {{4, "2"}, {7, "1"}, {47, "1525.00"}})),
            line(39, with({{1, "3"}, {2, "CD"}, {3, "1"}, {4, "1"}, {6, "N"}, {17, "06082006"}, {18, "07082006"},
                           {21, "192"}, {22, "1000.00"}, {23, "0.00"}, {24, "20.00"}, {25, "5.00"}, {26, "0.00"},
                           {27, "1025.00"}, {28, "1000.00"}, {34, "5.00"}, {35, "0.00"}, {37, "N"}},
                          byStatus(status, Fields{{13, "00100"}, {14, "00101"}},
                                   Fields{{11, "00100"}, {12, "00101"}, {15, "0510031"}, {16, "0510032"}, {36, "123"}},
                                   Fields{}))),
            line(39, with({{1, "4"}, {2, "CD"}, {3, "1"}, {4, "02"}, {6, "N"}, {17, "07092006"}, {18, "07092006"},
                           {21, "192"}, {22, "500.00"}, {23, "0.00"}, {24, "0.00"}, {25, "0.00"}, {26, "0.00"},
                           {27, "500.00"}, {28, "450.00"}, {34, "0.00"}, {35, "0.00"}, {37, "N"}},
                          byStatus(status, Fields{{13, "00102"}, {14, "00102"}},
                                   Fields{{11, "00102"}, {12, "00102"}, {15, "0510032"}, {16, "0510032"}, {36, "0"}},
                                   Fields{}))),
        };
        expectFile(correctionInput(status, "C2"), lines);
    }
}

TEST_F(OlderCorrFile, C3CarriesTheChangedDeducteeRowsUnderTheirChallans) {
    for (int status : {0, 1, -1}) {
        SCOPED_TRACE(status);
        const Fields cdOther1 = {{11, "00100"}, {12, "00101"}, {15, "0510031"}, {16, "0510032"}, {37, "N"}};
        const Fields cdGov1 = {{13, "00100"}, {14, "00101"}, {37, "Y"}};
        // Challan 1 (updated): the added and the deleted row ("01"); the
        // PAN update stays out.
        QStringList lines = {
            fileHeader(),
            line(53, with(c1Header(status, "C3"), {{4, "3"}, {7, "1"}, {47, "1565.00"}})),
            line(39, with({{1, "3"}, {2, "CD"}, {3, "1"}, {4, "1"}, {5, "2"}, {6, "N"}, {7, "1"}, {17, "06082006"},
                           {18, "07082006"}, {21, "192"}, {22, "1000.00"}, {23, "0.00"}, {24, "20.00"},
                           {25, "5.00"}, {26, "0.00"}, {27, "1025.00"}, {28, "1000.00"}, {29, "1026.75"},
                           {30, "1000.75"}, {31, "0.00"}, {32, "20.50"}, {33, "1021.25"}, {34, "5.00"},
                           {35, "0.00"}, {36, "000123"}},
                          byStatus(status, cdGov1, cdOther1, Fields{{37, "Y"}}))),
            line(33, {{1, "4"}, {2, "DD"}, {3, "1"}, {4, "1"}, {5, "1"}, {6, "A"}, {7, "E01"}, {10, "ABCPR1234K"},
                      {13, "Asha Rao"}, {14, "1000.75"}, {15, "0.00"}, {16, "20.50"}, {17, "1021.25"},
                      {19, "1021.25"}, {22, "60000.00"}, {23, "31072006"}, {24, "31072006"}, {25, "07082006"}}),
            line(33, {{1, "5"}, {2, "DD"}, {3, "1"}, {4, "1"}, {5, "2"}, {6, "D"}, {9, "BBBPB2222B"},
                      {10, "BBBPB2222B"}, {14, "50.00"}, {15, "0.00"}, {16, "0.00"}, {17, "50.00"}, {18, "50.00"},
                      {19, "50.00"}, {20, "50.00"}}),
            // Challan 02: the row typed in small letters ("U") and the added one.
            line(39, with({{1, "6"}, {2, "CD"}, {3, "1"}, {4, "02"}, {5, "2"}, {6, "N"}, {7, "1"}, {17, "07092006"},
                           {18, "07092006"}, {21, "192"}, {22, "500.00"}, {23, "0.00"}, {24, "0.00"}, {25, "0.00"},
                           {26, "0.00"}, {27, "500.00"}, {28, "450.00"}, {29, "500.00"}, {30, "500.00"},
                           {31, "0.00"}, {32, "0.00"}, {33, "500.00"}, {34, "0.00"}, {35, "0.00"}, {36, "0"}},
                          byStatus(status, Fields{{13, "00102"}, {14, "00102"}, {37, "Y"}},
                                   Fields{{11, "00102"}, {12, "00102"}, {15, "0510032"}, {16, "0510032"}, {37, "N"}},
                                   Fields{{37, "Y"}}))),
            line(33, {{1, "7"}, {2, "DD"}, {3, "1"}, {4, "2"}, {5, "1"}, {6, "U"}, {7, "E03"}, {9, "AKLPM4321P"},
                      {10, "AKLPM4321Q"}, {13, "Meena Iyer"}, {14, "234.00"}, {15, "0.00"}, {16, "4.70"},
                      {17, "238.70"}, {18, "200.00"}, {19, "238.70"}, {20, "200.00"}, {22, "12000.00"},
                      {23, "31082006"}, {24, "31082006"}, {25, "07092006"}, {30, "B"}}),
            line(33, {{1, "8"}, {2, "DD"}, {3, "1"}, {4, "2"}, {5, "2"}, {6, "A"}, {7, "E06"}, {10, "DDDPD4444D"},
                      {13, "New Joiner"}, {14, "30.00"}, {15, "0.00"}, {16, "0.00"}, {17, "30.00"}, {19, "30.00"},
                      {22, "3000.00"}, {23, "31082006"}, {24, "31082006"}, {25, "07092006"}}),
            // Challan 4 has no mode: no section, amounts or cheque.
            line(39, with({{1, "9"}, {2, "CD"}, {3, "1"}, {4, "4"}, {5, "1"}, {6, "N"}, {7, "0"}, {17, "05102006"},
                           {18, "05102006"}, {27, "40.00"}, {28, "40.00"}, {29, "45.90"}, {30, "45.90"},
                           {31, "0.00"}, {32, "0.00"}, {33, "45.90"}, {34, "0.00"}, {35, "0.00"}},
                          byStatus(status, Fields{{13, "00401"}, {14, "00401"}, {37, "Y"}},
                                   Fields{{11, "00401"}, {12, "00401"}, {15, "0510032"}, {16, "0510032"}, {37, "N"}},
                                   Fields{{37, "Y"}}))),
            line(33, {{1, "10"}, {2, "DD"}, {3, "1"}, {4, "4"}, {5, "1"}, {6, "U"}, {7, "E05"}, {9, "CCCPC3333C"},
                      {10, "CCCPC3333C"}, {13, "Ira Sen"}, {14, "45.90"}, {15, "0.00"}, {16, "0.00"},
                      {17, "45.90"}, {18, "40.00"}, {19, "45.90"}, {20, "40.00"}, {22, "4000.00"},
                      {23, "30092006"}, {24, "30092006"}, {25, "05102006"}}),
        };
        expectFile(correctionInput(status, "C3"), lines);
    }
}

TEST_F(OlderCorrFile, C5CarriesThePanUpdatesWithTheMastersPan) {
    for (int status : {0, 1, -1}) {
        SCOPED_TRACE(status);
        Fields bh = withoutDeductorDetails(c1Header(status, "C5"));
        bh[4] = "2";
        bh[13] = QString();
        bh[49] = "0";
        // The PAN of the master, not the grid's. A row whose master is
        // gone has none, which the format does not take: the file is
        // refused, naming the row; with a master holding the word for want
        // of a PAN, the row carries it. A mode with a trailing blank is no
        // PAN update.
        FileInput in = correctionInput(status, "C5");
        const FileResult refused = WriteCorrectionFile(in, path("corr.txt"));
        EXPECT_FALSE(refused.written());
        EXPECT_TRUE(refused.message.contains(QStringLiteral("line 6 (DD record), field 10 (PAN of the Deductee / Party): is empty")))
            << refused.message.toStdString();
        EXPECT_TRUE(refused.message.contains(QStringLiteral("Deductee Lost Master"))) << refused.message.toStdString();
        tds::etds::DeducteeMaster lost;
        lost.found = true;
        lost.pan = QStringLiteral("PANNOTAVBL");
        in.deductees[99] = lost;
        const QStringList lines = {
            fileHeader(),
            line(53, bh),
            line(39, with({{1, "3"}, {2, "CD"}, {3, "1"}, {4, "1"}, {5, "1"}, {6, "N"}, {17, "06082006"}, {28, "1000.00"}},
                          byStatus(status, Fields{{13, "00100"}}, Fields{{11, "00100"}, {15, "0510031"}}, Fields{}))),
            line(33, {{1, "4"}, {2, "DD"}, {3, "1"}, {4, "1"}, {5, "1"}, {10, "AXDPD5678Q"}, {18, "250.50"},
                      {20, "250.55"}}),
            line(39, {{1, "5"}, {2, "CD"}, {3, "1"}, {4, "3"}, {5, "1"}, {6, "N"}, {28, "0.00"}}),
            line(33, {{1, "6"}, {2, "DD"}, {3, "1"}, {4, "3"}, {5, "1"}, {10, "PANNOTAVBL"}, {18, "10.00"}, {20, "10.00"}}),
        };
        expectFile(in, lines);
    }
}

TEST_F(OlderCorrFile, C9CarriesTheChallansOfAddedRows) {
    for (int status : {0, 1, -1}) {
        SCOPED_TRACE(status);
        Fields bh = withoutDeductorDetails(c1Header(status, "C9"));
        bh[4] = "2";
        bh[47] = "1525.00";
        // The filed challans 1 and 02 with their added rows; challan 3,
        // added in the grid without an added row, and the row of no
        // challan are not written.
        const QStringList lines = {
            fileHeader(),
            line(53, bh),
            line(39, with({{1, "3"}, {2, "CD"}, {3, "1"}, {4, "1"}, {5, "1"}, {6, "N"}, {18, "07082006"}, {21, "192"},
                           {22, "1000.00"}, {23, "0.00"}, {24, "20.00"}, {25, "5.00"}, {26, "0.00"},
                           {27, "1025.00"}, {29, "1026.75"}, {30, "1000.75"}, {31, "0.00"}, {32, "20.50"},
                           {33, "1021.25"}, {34, "5.00"}, {35, "0.00"}, {37, "N"}},
                          byStatus(status, Fields{{14, "00101"}},
                                   Fields{{12, "00101"}, {16, "0510032"}, {36, "000123"}},
                                   Fields{}))),
            line(33, {{1, "4"}, {2, "DD"}, {3, "1"}, {4, "1"}, {5, "1"}, {6, "O"}, {7, "E01"}, {10, "ABCPR1234K"},
                      {13, "Asha Rao"}, {14, "1000.75"}, {15, "0.00"}, {16, "20.50"}, {17, "1021.25"},
                      {19, "1021.25"}, {22, "60000.00"}, {23, "31072006"}, {24, "31072006"}, {25, "07082006"}}),
            line(39, with({{1, "5"}, {2, "CD"}, {3, "1"}, {4, "02"}, {5, "1"}, {6, "N"}, {18, "07092006"}, {21, "192"},
                           {22, "500.00"}, {23, "0.00"}, {24, "0.00"}, {25, "0.00"}, {26, "0.00"}, {27, "500.00"},
                           {29, "500.00"}, {30, "500.00"}, {31, "0.00"}, {32, "0.00"}, {33, "500.00"},
                           {34, "0.00"}, {35, "0.00"}, {37, "N"}},
                          byStatus(status, Fields{{14, "00102"}},
                                   Fields{{12, "00102"}, {16, "0510032"}, {36, "0"}},
                                   Fields{}))),
            line(33, {{1, "6"}, {2, "DD"}, {3, "1"}, {4, "2"}, {5, "1"}, {6, "O"}, {7, "E06"}, {10, "DDDPD4444D"},
                      {13, "New Joiner"}, {14, "30.00"}, {15, "0.00"}, {16, "0.00"}, {17, "30.00"}, {19, "30.00"},
                      {22, "3000.00"}, {23, "31082006"}, {24, "31082006"}, {25, "07092006"}}),
        };
        expectFile(correctionInput(status, "C9"), lines);
    }
}

namespace {

// The regular statement: two challans (the second under "02"), three
// employees of whom one has no challan serial (no block), a perquisite row
// for the first employee only, and designations from the masters.
FileInput statementInput(int status) {
    FileInput in = headerInput(status);
    in.correctionType = QStringLiteral("Y");
    in.challanRows = {
        row(C::Count, {{C::Mode, "Update"}, {C::SrNo, "1"}, {C::SecCode, "192"}, {C::TDS, "1000.75"},
                       {C::Cess, "20.50"}, {C::Interest, "5.25"}, {C::TotDeposit, "1026.50"}, {C::ChqNo, "000123"},
                       {C::BSR, "0510032"}, {C::DtTrans, "07/08/2006"}, {C::ChNo, "00101"}, {C::BookEntry, "N"},
                       {C::DedTotTaxDep, "1021.25"}, {C::DedIncomeTax, "1000.75"}, {C::DedCess, "20.50"},
                       {C::LastChNo, "00100"}}),
        row(C::Count, {}),
        row(C::Count, {{C::SrNo, "02"}, {C::SecCode, "192"}, {C::TDS, "500"}, {C::TotDeposit, "500.60"},
                       {C::BSR, "0510032"}, {C::DtTrans, "07/09/2006"}, {C::ChNo, "00102"}, {C::BookEntry, "N"},
                       {C::DedTotTaxDep, "238.70"}, {C::DedIncomeTax, "234"}, {C::DedCess, "4.70"}}),
    };
    in.deducteeRows = {
        row(D::Count, {{D::Mode, "Update"}, {D::ChSrNo, "1"}, {D::EmpSrNo, "E01"}, {D::PAN, "ABCPR1234K"},
                       {D::Name, "Asha Rao"}, {D::DtPayCredit, "31/07/2006"}, {D::AmtPaid, "60000"},
                       {D::TDS, "1000.75"}, {D::Cess, "20.5"}, {D::TotDeposited, "1021.25"},
                       {D::DtDeduct, "31/07/2006"}, {D::HiddenDecode, "11"},
                       {D::EmpFrom, "01/04/2006"}, {D::EmpTo, "31/03/2007"}, {D::AmtSal, "240000"},
                       {D::AmtHRA, "60000"}, {D::ValPerq, "1500.5"}, {D::AmtAllow, "12000"}, {D::Tot, "289500.5"},
                       {D::Ded16_1, "15000"}, {D::Ded16_2, "0"}, {D::Ded16_3, "2500"}, {D::TotDed, "17500"},
                       {D::IncChg, "272000.5"}, {D::FlgOI, "O"}, {D::IncHP, "-10000"}, {D::GrInc, "262000.50"},
                       {D::AmtDed80G, "1000"}, {D::AmtDed80GG, "2000"}, {D::AmtDedVIA, "3000"},
                       {D::TotAmtDed, "6000"}, {D::TotTaxInc, "256000"}, {D::IncTaxonTot, "25600"},
                       {D::IncReb88, "1000"}, {D::IncReb88B, "200"}, {D::IncReb88C, "30"}, {D::IncReb88D, "4.5"},
                       {D::TotIncPay, "24365.5"}, {D::IncSChg, "0"}, {D::IncEdCess, "487.31"},
                       {D::IncTotal, "24852.81"}, {D::IncRel89, "100"}, {D::NetTax, "24752.81"},
                       {D::FlgTaxPay, "P"}, {D::TaxPayRef, "999"}}),
        row(D::Count, {{D::Name, "No Serial"}, {D::TDS, "5"}, {D::GrInc, "777"}}),
        // Half paise in two amounts: the total is the sum of the amounts as written.
        row(D::Count, {{D::ChSrNo, "2"}, {D::EmpSrNo, "E02"}, {D::PAN, "AKLPM4321Q"}, {D::Name, "Meena Iyer"},
                       {D::DtPayCredit, "31/08/2006"}, {D::AmtPaid, "12000"}, {D::TDS, "234"},
                       {D::Surcharge, "0.005"}, {D::Cess, "4.705"},
                       {D::TotDeposited, "238.70"}, {D::DtDeduct, "31/08/2006"}, {D::Remark, "B"},
                       {D::HiddenDecode, "13"}, {D::GrInc, "100000"}}),
    };
    in.perquisiteRows = {
        row(Perq::Count, {{Perq::ChSrNo, "2"}, {Perq::Name, "Asha Rao"}, {Perq::FirstValue, "99"}}),   // another challan
        row(Perq::Count, {{Perq::ChSrNo, "01"}, {Perq::Name, " asha rao "}, {Perq::FirstValue, "100"},
                          {Perq::FirstValue + 1, "200.5"}, {Perq::FirstValue + 12, "1300"},
                          {Perq::LastValue, "9999"}}),
    };
    tds::etds::DeducteeMaster m;
    m.found = true;
    m.designation = QStringLiteral("Senior Accountant, Tax");   // 23 characters
    in.deductees[11] = m;
    return in;
}

QStringList statementLines(int status) {
    Fields bh = {{1, "2"},           {2, "BH"},           {3, "1"},            {4, "2"},
                 {5, "24Q"},         {13, "DELA01234B"},  {15, "AAACA1234F"},  {16, "200607"},
                 {17, "200506"},     {18, "Q2"},          {19, kName.left(75)}, {20, kBranch.toUpper()},
                 {21, "12 Ring Road"}, {22, "Acme House"}, {23, "Ring Road"},   {24, "Lajpat Nagar"},
                 {25, "New Delhi"},  {26, "DELHI"},       {27, "110024"},      {28, "ravi@acme.example"},
                 {31, "N"},          {32, statusLetter(status)}, {33, kPerson.left(75)}, {34, "Accounts Head of the"},
                 {35, "Flat 9, Block C, Sector 1"}, {36, "Acme House"}, {37, "Ring Road"}, {38, "Lajpat Nagar"},
                 {39, "New Delhi"},  {40, "09"},          {41, "110024"},      {42, "ravi@acme.example"},
                 {46, "N"},          {47, "1525.00"},     {49, "2"},           {50, "362000.50"},
                 {51, "N"}};
    QStringList lines = {fileHeader("DELA01234B", "R"), line(53, bh)};
    // The challans numbered 1 and 2 in their CD and DD lines alike.
    lines << line(39, with({{1, "3"}, {2, "CD"}, {3, "1"}, {4, "1"}, {5, "1"}, {6, "N"}, {18, "07082006"},
                            {21, "192"}, {22, "1000.00"}, {23, "0.00"}, {24, "20.00"}, {25, "5.00"}, {26, "0.00"},
                            {27, "1025.00"}, {29, "1021.25"}, {30, "1000.75"}, {31, "0.00"}, {32, "20.50"},
                            {33, "1021.25"}, {34, "5.00"}, {35, "0.00"}, {36, "000123"}, {37, "N"}},
                           byStatus(status, Fields{{14, "00101"}},
                                    Fields{{12, "00101"}, {16, "0510032"}},
                                    Fields{{16, "0510032"}})))
          << line(33, {{1, "4"}, {2, "DD"}, {3, "1"}, {4, "1"}, {5, "1"}, {6, "O"}, {7, "E01"}, {10, "ABCPR1234K"},
                       {13, "Asha Rao"}, {14, "1000.75"}, {15, "0.00"}, {16, "20.50"}, {17, "1021.25"},
                       {19, "1021.25"}, {22, "60000.00"}, {23, "31072006"}, {24, "31072006"}, {25, "07082006"}})
          << line(39, with({{1, "5"}, {2, "CD"}, {3, "1"}, {4, "2"}, {5, "1"}, {6, "N"}, {18, "07092006"},
                            {21, "192"}, {22, "500.00"}, {23, "0.00"}, {24, "0.00"}, {25, "0.00"}, {26, "0.00"},
                            {27, "500.00"}, {29, "238.70"}, {30, "234.00"}, {31, "0.01"}, {32, "4.71"},
                            {33, "238.72"}, {34, "0.00"}, {35, "0.00"}, {37, "N"}},
                           byStatus(status, Fields{{14, "00102"}},
                                    Fields{{12, "00102"}, {16, "0510032"}},
                                    Fields{{16, "0510032"}})))
          << line(33, {{1, "6"}, {2, "DD"}, {3, "1"}, {4, "2"}, {5, "1"}, {6, "O"}, {7, "E02"}, {10, "AKLPM4321Q"},
                       {13, "Meena Iyer"}, {14, "234.00"}, {15, "0.01"}, {16, "4.71"}, {17, "238.72"},
                       {19, "238.70"}, {22, "12000.00"}, {23, "31082006"}, {24, "31082006"}, {25, "07092006"},
                       {30, "B"}});
    // Salary block 1: Asha Rao, with her perquisite row.
    Fields sd1 = {{1, "7"},         {2, "SD"},        {3, "1"},          {4, "1"},         {5, "A"},
                  {7, "ABCPR1234K"}, {9, "Asha Rao"}, {10, "Senior Accounta"}, {11, "01042006"}, {12, "31032007"},
                  {13, "240000.00"}, {14, "60000.00"}, {15, "1500.50"},  {17, "1"},        {18, "12000.00"},
                  {19, "289500.50"}, {20, "3"},        {21, "17500.00"},  {22, "272000.50"}, {23, "-10000.00"},
                  {24, "262000.50"}, {26, "3"},        {27, "6000.00"},   {28, "256000.00"}, {29, "25600.00"},
                  {30, "4"},         {31, "1234.50"},  {32, "24852.81"},  {33, "100.00"},   {34, "24752.81"}};
    for (int f = 35; f <= 47; ++f) sd1[f] = QStringLiteral("0.00");
    sd1[35] = "100.00";
    sd1[36] = "200.50";
    sd1[47] = "1300.00";
    auto sub = [](int ln, const char* type, int n, const char* no, std::initializer_list<std::pair<int, const char*>> rest) {
        Fields f = {{1, QString::number(ln)}, {2, type}, {3, "1"}, {4, no}};
        for (const auto& [k, v] : rest) f[k] = QString::fromLatin1(v);
        return line(n, f);
    };
    lines << line(52, sd1)
          << sub(8, "S16", 8, "1", {{5, "1"}, {6, "16(i)"}, {7, "15000.00"}})
          << sub(9, "S16", 8, "1", {{5, "2"}, {6, "16(ii)"}, {7, "0.00"}})
          << sub(10, "S16", 8, "1", {{5, "3"}, {6, "16(iii)"}, {7, "2500.00"}})
          << sub(11, "S10", 8, "1", {{5, "1"}, {6, "10OTHERS"}, {7, "12000.00"}})
          << sub(12, "C6A", 10, "1", {{5, "1"}, {6, "80G"}, {7, "289500.50"}, {8, "272000.50"}, {9, "1000.00"}})
          << sub(13, "C6A", 10, "1", {{5, "2"}, {6, "80GG"}, {7, "289500.50"}, {8, "272000.50"}, {9, "2000.00"}})
          << sub(14, "C6A", 10, "1", {{5, "3"}, {6, "80OTHERS"}, {7, "289500.50"}, {8, "272000.50"}, {9, "3000.00"}})
          << sub(15, "S88", 10, "1", {{5, "1"}, {6, "88"}, {7, "289500.50"}, {8, "272000.50"}, {9, "1000.00"}})
          << sub(16, "S88", 10, "1", {{5, "2"}, {6, "88B"}, {7, "289500.50"}, {8, "272000.50"}, {9, "200.00"}})
          << sub(17, "S88", 10, "1", {{5, "3"}, {6, "88C"}, {7, "289500.50"}, {8, "272000.50"}, {9, "30.00"}})
          << sub(18, "S88", 10, "1", {{5, "4"}, {6, "88D"}, {7, "289500.50"}, {8, "272000.50"}, {9, "4.50"}});
    // Salary block 2: Meena Iyer, numbered 2 (the row without a serial
    // between them has no block); no master, no perquisite row.
    Fields sd2 = {{1, "19"}, {2, "SD"}, {3, "1"}, {4, "2"}, {5, "A"}, {7, "AKLPM4321Q"}, {9, "Meena Iyer"},
                  {17, "1"}, {20, "3"}, {24, "100000.00"}, {26, "3"}, {30, "4"}};
    for (int f : {13, 14, 15, 18, 19, 21, 22, 23, 27, 28, 29, 31, 32, 33, 34}) sd2[f] = QStringLiteral("0.00");
    for (int f = 35; f <= 47; ++f) sd2[f] = QStringLiteral("0.00");
    lines << line(52, sd2)
          << sub(20, "S16", 8, "2", {{5, "1"}, {6, "16(i)"}, {7, "0.00"}})
          << sub(21, "S16", 8, "2", {{5, "2"}, {6, "16(ii)"}, {7, "0.00"}})
          << sub(22, "S16", 8, "2", {{5, "3"}, {6, "16(iii)"}, {7, "0.00"}})
          << sub(23, "S10", 8, "2", {{5, "1"}, {6, "10OTHERS"}, {7, "0.00"}})
          << sub(24, "C6A", 10, "2", {{5, "1"}, {6, "80G"}, {7, "0.00"}, {8, "0.00"}, {9, "0.00"}})
          << sub(25, "C6A", 10, "2", {{5, "2"}, {6, "80GG"}, {7, "0.00"}, {8, "0.00"}, {9, "0.00"}})
          << sub(26, "C6A", 10, "2", {{5, "3"}, {6, "80OTHERS"}, {7, "0.00"}, {8, "0.00"}, {9, "0.00"}})
          << sub(27, "S88", 10, "2", {{5, "1"}, {6, "88"}, {7, "0.00"}, {8, "0.00"}, {9, "0.00"}})
          << sub(28, "S88", 10, "2", {{5, "2"}, {6, "88B"}, {7, "0.00"}, {8, "0.00"}, {9, "0.00"}})
          << sub(29, "S88", 10, "2", {{5, "3"}, {6, "88C"}, {7, "0.00"}, {8, "0.00"}, {9, "0.00"}})
          << sub(30, "S88", 10, "2", {{5, "4"}, {6, "88D"}, {7, "0.00"}, {8, "0.00"}, {9, "0.00"}});
    return lines;
}

} // namespace

TEST_F(OlderCorrFile, YIsTheCancellationWithTheStatementBesideIt) {
    for (int status : {0, 1, -1}) {
        SCOPED_TRACE(status);
        Fields bh = withoutDeductorDetails(c1Header(status, "Y"));
        bh[12] = bh[13] = "DELA09999Z";   // the Last TAN
        const QString p = path("Q1.txt");
        const FileResult r = WriteCorrectionFile(statementInput(status), p);
        ASSERT_TRUE(r.written()) << r.message.toStdString();
        EXPECT_EQ(fileBytes(p), joined({fileHeader("DELA09999Z"), line(53, bh)}));
        EXPECT_EQ(r.companionPath, path("Q1R.txt"));
        EXPECT_EQ(QString::fromUtf8(fileBytes(path("Q1R.txt"))).toStdString(),
                  QString::fromUtf8(joined(statementLines(status))).toStdString());
        EXPECT_EQ(r.companionLines, 30);
    }
}

TEST_F(OlderCorrFile, TheRegularStatementWithoutChallans) {
    FileInput in = statementInput(1);
    in.challanRows.clear();
    const QString p = path("plain.txt");
    const FileResult r = WriteRegularStatement(in, p);
    ASSERT_TRUE(r.written()) << r.message.toStdString();
    const QList<QByteArray> lines = fileBytes(p).split('\n');
    ASSERT_EQ(lines.size(), 2 + 24 + 1);
    const QList<QByteArray> bh = lines[1].split('^');
    EXPECT_EQ(bh[3], "0");
    EXPECT_EQ(bh[46], "0.00");
    EXPECT_EQ(bh[48], "2");
    EXPECT_TRUE(lines[2].startsWith("3^SD^1^1^A^"));
}

TEST_F(OlderCorrFile, RefusalsAndFailuresLeaveNoFile) {
    const QString p = path("corr.txt");
    struct Case {
        const char* name;
        std::function<void(FileInput&)> change;
        FileResult::Outcome outcome;
        const char* says;
    } cases[] = {
        {"a type of no writer", [](FileInput& in) { in.correctionType = "C4"; }, FileResult::Outcome::Refused,
         "correction type \"C4\""},
        {"a type in small letters", [](FileInput& in) { in.correctionType = "y"; }, FileResult::Outcome::Refused,
         "correction type \"y\""},
        {"a cancellation without the Last TAN", [](FileInput& in) { in.lastTan = "  "; },
         FileResult::Outcome::Refused, "Last TAN Number"},
        {"two challans of one serial in C3",
         [](FileInput& in) {
             in.correctionType = "C3";
             in.challanRows[2][C::SrNo] = "1.0";
         },
         FileResult::Outcome::Refused, "Duplicate Serial Number Found."},
        {"two updated challans of one serial in C2",
         [](FileInput& in) {
             in.correctionType = "C2";
             in.challanRows[2][C::Mode] = "Update";
             in.challanRows[2][C::SrNo] = "01";
         },
         FileResult::Outcome::Refused, "the file would name one challan twice"},
        {"two challans of one serial in the statement beside a cancellation",
         [](FileInput& in) { in.challanRows[1][C::SrNo] = "2"; }, FileResult::Outcome::Refused,
         "Duplicate Serial Number Found."},
        {"a value holding a caret",
         [](FileInput& in) {
             in.correctionType = "C9";
             in.deducteeRows[0][D::Mode] = "Add";
             in.deducteeRows[0][D::Name] = "Asha^Rao";
         },
         FileResult::Outcome::Refused, "Asha^Rao"},
        {"a caret in the statement beside a cancellation",
         [](FileInput& in) { in.deducteeRows[2][D::Name] = "Meena^Iyer"; }, FileResult::Outcome::Refused,
         "Meena^Iyer"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        FileInput in = statementInput(1);
        k.change(in);
        const FileResult r = WriteCorrectionFile(in, p);
        EXPECT_EQ(r.outcome, k.outcome);
        EXPECT_TRUE(r.message.contains(QString::fromLatin1(k.says))) << r.message.toStdString();
        EXPECT_FALSE(QFile::exists(p));
        EXPECT_FALSE(QFile::exists(path("corrR.txt")));
    }
    // A folder that does not exist: a failure, named.
    const QString missing = path("no such folder/corr.txt");
    const FileResult r = WriteCorrectionFile(correctionInput(0, "C2"), missing);
    EXPECT_EQ(r.outcome, FileResult::Outcome::Failed);
    EXPECT_EQ(r.writer, QStringLiteral("GenEFile24_C2"));
    EXPECT_FALSE(QFile::exists(missing));
    // The statement beside a cancellation cannot take its name: neither
    // file is left, and an older cancellation of that name stays as it was.
    QFile old(p);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("as it was");
    old.close();
    ASSERT_TRUE(QDir().mkpath(path("corrR.txt")));
    const FileResult y = WriteCorrectionFile(statementInput(0), p);
    EXPECT_EQ(y.outcome, FileResult::Outcome::Failed);
    EXPECT_EQ(fileBytes(p), QByteArray("as it was"));
    EXPECT_TRUE(QFileInfo(path("corrR.txt")).isDir());
}

namespace {

// The command over a copy of the window: a run of the component, a Java
// run time and the utility's jar of the year (starts recorded).
class OlderCorrCommand : public revised_test::RevisedTest {
protected:
    void SetUp() override {
        RevisedTest::SetUp();
        run_ = std::make_unique<tds::revised::Run>();
        run_->OpenDataPath(databasePath());
        scope_ = std::make_unique<tds::revised::RunScope>(*run_);
        const QString bin = dir_->file(QStringLiteral("bin"));
        QDir().mkpath(bin);
        QFile java(bin + QStringLiteral("/java"));
        ASSERT_TRUE(java.open(QIODevice::WriteOnly));
        java.write("#!/bin/sh\n");
        java.close();
        java.setPermissions(java.permissions() | QFileDevice::ExeOwner);
        path_ = qgetenv("PATH");
        qputenv("PATH", bin.toLocal8Bit() + ':' + path_);
        QFile jar(dir_->file(QStringLiteral("TDS_STANDALONE_FVU_2.172.jar")));
        ASSERT_TRUE(jar.open(QIODevice::WriteOnly));
        out_ = dir_->file(QStringLiteral("Returns"));
        QDir().mkpath(out_);
    }
    void TearDown() override {
        qputenv("PATH", path_);
        scope_.reset();
        run_.reset();
        RevisedTest::TearDown();
    }
    std::unique_ptr<tds::revised::Run> run_;
    std::unique_ptr<tds::revised::RunScope> scope_;
    QByteArray path_;
    QString out_;
};

} // namespace

TEST_F(OlderCorrCommand, EmployeeMastersAreReadOnceWithTheirDesignation) {
    tds::revised::Connection().execute(QStringLiteral(
        "INSERT INTO DEDUCTEE_MASTER (DECODE, DRCODE, DNAME, PAN, DESIGNATION) VALUES "
        "(11, 7, 'Asha Rao', 'ABCPR1234K', 'Clerk'), (12, 7, 'Vikram Das', 'AXDPD5678Q', NULL)"));
    FileInput in = correctionInput(1, "C5");
    ReadEmployeeMasters(in, tds::revised::Connection());
    ASSERT_EQ(in.deductees.size(), 2u);   // 99 and the rows without a code have none
    EXPECT_EQ(in.deductees[11].designation, QStringLiteral("Clerk"));
    EXPECT_EQ(in.deductees[12].pan, QStringLiteral("AXDPD5678Q"));
    EXPECT_EQ(in.deductees[12].designation, QString());
}

TEST_F(OlderCorrCommand, ACancellationIsToldTwiceAndValidatedWithItsStatement) {
    revised_test::Dialogs d;
    tds::process::RecordingScope rec;
    tds::ui::DialogScript::answerSaveFile(out_ + QStringLiteral("/Q1.TXT"));
    d.ok();
    d.ok();
    int copies = 0;
    RunEFileCommand([&] { ++copies; return statementInput(0); }, nullptr);
    const QString p = out_ + QStringLiteral("/Q1.TXT");   // the extension kept, case ignored
    EXPECT_EQ(copies, 1);
    EXPECT_EQ(d.messages(), (QStringList{QStringLiteral("File generated - ") + p,
                                         QStringLiteral("File generated - ") + out_ + QStringLiteral("/Q1R.txt")}));
    EXPECT_TRUE(QFile::exists(out_ + QStringLiteral("/Q1R.txt")));
    const auto& asked = tds::ui::DialogScript::log();
    ASSERT_EQ(asked.size(), 3);
    EXPECT_EQ(asked[0].kind, tds::ui::DialogRecord::Kind::SaveFile);
    EXPECT_EQ(asked[0].title, QStringLiteral("Save e-TDS file"));
    EXPECT_EQ(asked[2].title, QStringLiteral("DIZO"));
    const auto starts = rec.requests();
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[0].args.value(2), p);
    EXPECT_EQ(starts[1].args.value(2), out_ + QStringLiteral("/Q1R.txt"));
    // Another type: one box, one start; a name without ".txt" gets it.
    tds::process::clearRecorded();
    tds::ui::DialogScript::answerSaveFile(out_ + QStringLiteral("/c3"));
    d.ok();
    RunEFileCommand([&] { return correctionInput(1, "C3"); }, nullptr);
    EXPECT_EQ(d.messages().back(), QStringLiteral("File generated - ") + out_ + QStringLiteral("/c3.txt"));
    ASSERT_EQ(rec.requests().size(), 1u);
    EXPECT_EQ(rec.requests()[0].args.value(2), out_ + QStringLiteral("/c3.txt"));
}

TEST_F(OlderCorrCommand, AFileNotWrittenIsNotReportedAndStartsNothing) {
    revised_test::Dialogs d;
    tds::process::RecordingScope rec;
    // No name chosen: nothing more.
    tds::ui::DialogScript::answerSaveFile(QString());
    int copies = 0;
    RunEFileCommand([&] { ++copies; return statementInput(0); }, nullptr);
    EXPECT_EQ(copies, 0);
    EXPECT_TRUE(d.messages().isEmpty());
    // A refusal: told why.
    tds::ui::DialogScript::answerSaveFile(out_ + QStringLiteral("/y.txt"));
    d.ok();
    RunEFileCommand([] {
        FileInput in = statementInput(0);
        in.lastTan.clear();
        return in;
    }, nullptr);
    ASSERT_EQ(d.messages().size(), 1);
    EXPECT_TRUE(d.messages()[0].contains(QStringLiteral("Last TAN Number")));
    // A failure: logged at the writer, not reported as generated.
    const QString missing = out_ + QStringLiteral("/none/c2.txt");
    tds::ui::DialogScript::answerSaveFile(missing);
    d.ok();
    RunEFileCommand([] { return correctionInput(0, "C2"); }, nullptr);
    ASSERT_EQ(d.messages().size(), 2);
    EXPECT_TRUE(d.messages()[1].startsWith(QStringLiteral(" Error: "))) << d.messages()[1].toStdString();
    QFile log(dir_->file(QStringLiteral("errors.log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("Frm24_q - GenEFile24_C2"));
    // A copy of the window that fails is logged at the command.
    tds::ui::DialogScript::answerSaveFile(out_ + QStringLiteral("/c1.txt"));
    d.ok();
    RunEFileCommand([]() -> FileInput { throw std::runtime_error("no such deductor"); }, nullptr);
    EXPECT_TRUE(d.messages().back().contains(QStringLiteral("no such deductor")));
    EXPECT_FALSE(QFile::exists(out_ + QStringLiteral("/y.txt")));
    EXPECT_FALSE(QFile::exists(out_ + QStringLiteral("/yR.txt")));
    EXPECT_FALSE(QFile::exists(missing));
    EXPECT_FALSE(QFile::exists(out_ + QStringLiteral("/c1.txt")));
    EXPECT_TRUE(rec.requests().empty());
}

namespace {

// The window itself on a filed statement of quarter 2 of 2007-08 (two
// challans, three employees), its e-TDS command registered as the program
// registers it.
class OlderCorrWindowEFile : public OlderCorrCommand {
protected:
    void SetUp() override {
        OlderCorrCommand::SetUp();
        tds::revised::RegisterRevisedCommands();
        auto& s = tds::nonsalary::editorServices();
        s = {};
        s.showDeductors = [](int, int, bool) { return QStringLiteral("70000"); };
        auto& db = tds::revised::Connection();
        db.execute(QStringLiteral("INSERT INTO DEDUCTOR_MASTER (DRCODE, DNAME, TAN, PAN, GCODE, DedType, ADD1) VALUES "
                                  "(70000, 'ACME TRADERS', 'MUMA01234B', 'AAACA1234F', 3, 9, NULL)"));
        db.execute(QStringLiteral("INSERT INTO DEDUCTEE_MASTER (DECODE, DNAME, PAN, DrCode, GCODE, DESIGNATION) "
                                  "VALUES (501, 'ASHA RAO', 'ABCPR1234K', 70000, 3, 'Clerk'), "
                                  "(502, 'VIJAY SHAH', 'ABCPS5678L', 70000, 3, NULL)"));
        db.execute(QStringLiteral(
            "INSERT INTO DEDUCTOR_TRANS (SRNO, DRCODE, prev_year, FMNo, FQUARTER, ACKNO, StDed, PerName, RESPSTATE, "
            "ChAddr) VALUES (5, 70000, '2008', '24', 2, 'MUMA01234B', 'O', 'R K SHAH', '27', 'N')"));
        db.execute(QStringLiteral(
            "INSERT INTO CHALLAN_TRANS (SRNO, DRCODE, PREV_YEAR, FMNO, FQUARTER, CHSRNO, SecCode, AmtDed, SurChg, Cess, "
            "Interest, Others, TotDeposit, BBC, DtTrans, ChNo, BookEntry) VALUES "
            "(11, 70000, '2008', '24', 2, 1, '92B', 1500, 0, 45, 10, 0, 1555, '0510032', '2007-07-07', '00123', 'N'), "
            "(12, 70000, '2008', '24', 2, 2, '92B', 900.5, NULL, 0, 0, 0, 900.5, '0510033', '2007-08-07', '00124', "
            "'N')"));
        db.execute(QStringLiteral(
            "INSERT INTO [24_DEDUCTEE_TRANS] (SRNO, DeCode, DrCode, Prev_Year, FQUARTER, ChSrNo, RowNo, EmpSrNo, "
            "DtPayCredit, AmtPayCredit, TDSITax, EducationCess, TotTaxDep, AmtSal, GrInc) VALUES "
            "(21, 501, 70000, '2008', 2, 1, 1, 'E1', '2007-07-01', 50000, 1000, 30, 1030, 120000, 120000), "
            "(22, 502, 70000, '2008', 2, 2, 1, 'E2', '2007-07-02', 30000, 500, 15, 515, NULL, 80000), "
            "(23, 501, 70000, '2008', 2, 1, 2, 'E3', '2007-07-03', 5000, 50, 0, 50, NULL, NULL)"));
    }
    void TearDown() override {
        w.reset();
        tds::nonsalary::editorServices() = {};
        OlderCorrCommand::TearDown();
    }
    // The window on its Form 27A tab, the statement's rows seeded.
    void toForm27A(bool visitChallans = true) {
        w = std::make_unique<tds::revised::Frm24_q>();
        w->show();
        QApplication::setActiveWindow(w.get());
        w->Text1[3]->setText(QStringLiteral("2008"));
        w->cmbQuarter->setCurrentIndex(1);
        w->Text1[0]->setFocus();
        QTest::keyClick(w->Text1[0], Qt::Key_A);
        w->Text1[1]->setText(QStringLiteral("2008-09"));
        tds::test::mousePress(w->CmdNext);
        ASSERT_EQ(w->SSTab->currentIndex(), 1);
        if (visitChallans) {
            // The challans shown too (Previous loads them, Next comes back).
            tds::test::mousePress(w->CmdPrevious);
            ASSERT_EQ(w->SSTab->currentIndex(), 2);
            tds::test::mousePress(w->CmdNext);
            ASSERT_EQ(w->SSTab->currentIndex(), 1);
        }
        tds::test::mousePress(w->cmd27ANew);
        ASSERT_EQ(w->SSTab->currentIndex(), 3);
    }
    // A cancellation under the Last TAN "muma05555c" written by the tab's
    // command to "<out>/q2", both "File generated" boxes answered.
    void writeCancellation(revised_test::Dialogs& d) {
        tds::revised::State().CorrType = QStringLiteral("Y");
        w->Text1[17]->setText(QStringLiteral("muma05555c"));
        tds::ui::DialogScript::answerSaveFile(out_ + QStringLiteral("/q2"));
        d.ok();
        d.ok();
        tds::test::mousePress(w->cmdEFile);
    }
    std::unique_ptr<tds::revised::Frm24_q> w;
};

QList<QByteArray> linesOf(const QString& path) {
    QList<QByteArray> l = fileBytes(path).split('\n');
    if (!l.isEmpty() && l.back().isEmpty()) l.removeLast();
    return l;
}

} // namespace

TEST_F(OlderCorrWindowEFile, TheFormTabsCommandWritesTheChosenTypesFileAndStartsTheUtility) {
    revised_test::Dialogs d;
    toForm27A();
    tds::process::RecordingScope rec;
    // A cancellation: the Last TAN, both files, both told, both validated.
    writeCancellation(d);
    const QString p = out_ + QStringLiteral("/q2.txt"), companion = out_ + QStringLiteral("/q2R.txt");
    EXPECT_EQ(d.messages(), (QStringList{QStringLiteral("File generated - ") + p,
                                         QStringLiteral("File generated - ") + companion}));
    const QList<QByteArray> y = linesOf(p);
    ASSERT_EQ(y.size(), 2);
    EXPECT_EQ(y[0], "1^FH^SL1^C^" + QDate::currentDate().toString(QStringLiteral("ddMMyyyy")).toLatin1() +
                        "^1^D^MUMA05555C^1^^^^^^^\r");
    const QList<QByteArray> bh = y[1].split('^');
    ASSERT_EQ(bh.size(), 53);
    EXPECT_EQ(bh[5], "Y");
    EXPECT_EQ(bh[11], "MUMA05555C");
    EXPECT_EQ(bh[17], "Q2");
    EXPECT_EQ(bh[18], "ACME TRADERS");
    EXPECT_EQ(bh[31], "O");
    // The statement: two challans with their three rows, three salary
    // blocks, the designation from the master.
    const QList<QByteArray> s = linesOf(companion);
    ASSERT_EQ(s.size(), 2 + 2 + 3 + 3 * 12);
    EXPECT_TRUE(s[0].startsWith("1^FH^SL1^R^"));
    EXPECT_EQ(s[1].split('^').value(3), "2");
    EXPECT_EQ(s[1].split('^').value(48), "3");
    EXPECT_TRUE(s[2].startsWith("3^CD^1^1^2^N^"));
    EXPECT_TRUE(s[5].startsWith("6^CD^1^2^1^N^"));
    const QList<QByteArray> sd = s[7].split('^');
    EXPECT_EQ(sd.mid(0, 10), (QList<QByteArray>{"8", "SD", "1", "1", "A", "", "ABCPR1234K", "", "ASHA RAO", "Clerk"}));
    const auto starts = rec.requests();
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[0].args.value(2), p);
    EXPECT_EQ(starts[1].args.value(2), companion);

    // Without the Last TAN: refused, nothing written or started.
    tds::process::clearRecorded();
    w->Text1[17]->clear();
    tds::ui::DialogScript::answerSaveFile(out_ + QStringLiteral("/none.txt"));
    d.ok();
    tds::test::mousePress(w->cmdEFile);
    EXPECT_TRUE(d.messages().back().contains(QStringLiteral("Last TAN Number")));
    EXPECT_FALSE(QFile::exists(out_ + QStringLiteral("/none.txt")));
    EXPECT_TRUE(rec.requests().empty());

    // C1: the two headers under the TAN box.
    tds::revised::State().CorrType = QStringLiteral("C1");
    w->Text1[14]->setText(QStringLiteral("muma01234b"));
    tds::ui::DialogScript::answerSaveFile(out_ + QStringLiteral("/c1.txt"));
    d.ok();
    tds::test::mousePress(w->cmdEFile);
    EXPECT_EQ(d.messages().back(), QStringLiteral("File generated - ") + out_ + QStringLiteral("/c1.txt"));
    const QList<QByteArray> c1 = linesOf(out_ + QStringLiteral("/c1.txt"));
    ASSERT_EQ(c1.size(), 2);
    EXPECT_EQ(c1[1].split('^').value(5), "C1");
    EXPECT_EQ(c1[1].split('^').value(12), "MUMA01234B");
    EXPECT_EQ(c1[1].split('^').value(14), "AAACA1234F");
    EXPECT_EQ(rec.requests().size(), 1u);

    // The other types from the same tab, over modes set in the grids:
    // challan 1 updated, its two rows added and updated, the row of
    // challan 2 a PAN update.
    w->Flx1->setTextMatrix(1, Chl::Mode, QStringLiteral("Update"));
    int underOne = 0;
    for (int r = 1; r < w->Flx->Rows(); ++r) {
        const QString serial = w->Flx->TextMatrix(r, Ded::ChSrNo).trimmed();
        if (serial == QLatin1String("1"))
            w->Flx->setTextMatrix(r, Ded::Mode, underOne++ == 0 ? QStringLiteral("Add") : QStringLiteral("Update"));
        else if (serial == QLatin1String("2"))
            w->Flx->setTextMatrix(r, Ded::Mode, QStringLiteral("PAN Update"));
    }
    ASSERT_EQ(underOne, 2);
    struct Case {
        const char* type;
        QList<QByteArray> recordTypes;
        int field;            // of the last line
        QByteArray value;
    } cases[] = {
        {"C2", {"FH", "BH", "CD"}, 4, "1"},
        {"C3", {"FH", "BH", "CD", "DD", "DD"}, 6, "U"},
        {"C5", {"FH", "BH", "CD", "DD"}, 10, "ABCPS5678L"},   // the master's PAN
        {"C9", {"FH", "BH", "CD", "DD"}, 6, "O"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.type);
        tds::process::clearRecorded();
        tds::revised::State().CorrType = QString::fromLatin1(k.type);
        const QString file = out_ + u'/' + QString::fromLatin1(k.type) + QStringLiteral(".txt");
        tds::ui::DialogScript::answerSaveFile(file);
        d.ok();
        tds::test::mousePress(w->cmdEFile);
        EXPECT_EQ(d.messages().back(), QStringLiteral("File generated - ") + file);
        const QList<QByteArray> l = linesOf(file);
        QList<QByteArray> types;
        for (const QByteArray& x : l) types << x.split('^').value(1);
        EXPECT_EQ(types, k.recordTypes);
        ASSERT_FALSE(l.isEmpty());
        EXPECT_EQ(l[1].split('^').value(5), k.type);
        EXPECT_EQ(l.back().split('^').value(k.field - 1), k.value);
        ASSERT_EQ(rec.requests().size(), 1u);
        EXPECT_EQ(rec.requests()[0].args.value(2), file);
    }
}

TEST_F(OlderCorrWindowEFile, AStatementWrittenWithoutVisitingTheChallanTabStillCarriesItsChallans) {
    revised_test::Dialogs d;
    toForm27A(false);
    ASSERT_EQ(w->SSTab->currentIndex(), 3);
    tds::process::RecordingScope rec;
    writeCancellation(d);
    const QList<QByteArray> s = linesOf(out_ + QStringLiteral("/q2R.txt"));
    ASSERT_EQ(s.size(), 2 + 2 + 3 + 3 * 12);
    EXPECT_EQ(s[1].split('^').value(3), "2");
    EXPECT_TRUE(s[2].startsWith("3^CD^1^1^2^N^"));
    EXPECT_TRUE(s[5].startsWith("6^CD^1^2^1^N^"));
    EXPECT_EQ(rec.requests().size(), 2u);
}
