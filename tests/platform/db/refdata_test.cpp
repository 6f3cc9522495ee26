// The reference tables the shipped database comes with: every file loads
// whole, the codes the statement writers and look-ups rely on are there, and
// each code has the form its readers expect.
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <memory>
#include "platform/db/connection.h"
#include "support/testsupport.h"

using namespace tds;
using namespace tds::db;

namespace {

class RefData : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = std::make_unique<QTemporaryDir>();
        conn_ = std::make_unique<Connection>();
        test::makeDatabase(*conn_, dir_->filePath("ref.mdb"));
    }
    static void TearDownTestSuite() {
        conn_.reset();
        dir_.reset();
    }
    static Connection& c() { return *conn_; }

    // The values of one column, in table order.
    static QStringList column(const QString& sql, const QString& name, const Params& p = {}) {
        QStringList out;
        for (Recordset rs = c().query(sql, p); !rs.eof(); rs.moveNext()) out << rs.text(name);
        return out;
    }

private:
    static inline std::unique_ptr<QTemporaryDir> dir_;
    static inline std::unique_ptr<Connection> conn_;
};

// Data lines of a reference file: not empty, not a comment, not the header.
int dataLines(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return -1;
    int n = 0;
    bool header = true;
    for (QString line : QString::fromUtf8(f.readAll()).split(u'\n')) {
        if (line.endsWith(u'\r')) line.chop(1);
        if (line.isEmpty() || line.startsWith(u'#')) continue;
        if (header) { header = false; continue; }
        ++n;
    }
    return n;
}

} // namespace

TEST_F(RefData, EveryFileLoadsWholeIntoItsTable) {
    // The loader passes over a file whose table the schema lacks; a shipped
    // database must never miss a list that way.
    const QStringList expected = {"MASTER_STATE", "Master_Country", "DeductorType_Master",
                                  "DeductorMinistry_Master", "NTR_REMITTANCES_Master", "NTR_PAY_Master",
                                  "ReasonMaster_Low_High_No_Deduction", "Collection_Code"};
    QDir d(QStringLiteral(":/refdata"));
    for (const QString& table : expected) {
        SCOPED_TRACE(table.toStdString());
        ASSERT_TRUE(c().hasTable(table));
        const int lines = dataLines(d.filePath(table + ".tsv"));
        EXPECT_GT(lines, 0);
        EXPECT_EQ(c().scalar("SELECT COUNT(*) FROM " + quoteName(table)).toInt(), lines);
    }
}

TEST_F(RefData, CodesTheSystemUsesAreThereWithTheirNames) {
    struct Case { const char* table; const char* code; const char* codeCol; const char* nameCol; const char* name; };
    const Case cases[] = {
        {"MASTER_STATE", "9", "STCODE", "STNAME", "DELHI"},
        {"MASTER_STATE", "11", "STCODE", "STNAME", "GUJARAT"},
        {"MASTER_STATE", "19", "STCODE", "STNAME", "MAHARASHTRA"},
        {"MASTER_STATE", "37", "STCODE", "STNAME", "LADAKH"},
        {"MASTER_STATE", "99", "STCODE", "STNAME", "Outside India"},
        {"Master_Country", "113", "ctryCode", "ctryName", "INDIA"},
        {"DeductorType_Master", "A", "dtypCode", "Desc", "Central Government"},
        {"DeductorType_Master", "S", "dtypCode", "Desc", "State Government"},
        {"DeductorType_Master", "K", "dtypCode", "Desc", "Company"},
        {"DeductorType_Master", "F", "dtypCode", "Desc", "Firm"},
        {"DeductorMinistry_Master", "11", "mnstCode", "Desc", "Finance"},
        {"DeductorMinistry_Master", "99", "mnstCode", "Desc", "Others"},
        {"NTR_REMITTANCES_Master", "27", "remitCode", "remitName", "INTEREST PAYMENT"},
        {"NTR_REMITTANCES_Master", "49", "remitCode", "remitName", "ROYALTY"},
        {"ReasonMaster_Low_High_No_Deduction", "A", "ReasonCode", "ReasonDesc", "section 197"},
        {"ReasonMaster_Low_High_No_Deduction", "C", "ReasonCode", "ReasonDesc", "PAN"},
        {"ReasonMaster_Low_High_No_Deduction", "T", "ReasonCode", "ReasonDesc", "transporter"},
        {"NTR_PAY_Master", "92B", "Tds_Code", "m_Section", "192"},
        {"NTR_PAY_Master", "94C", "Tds_Code", "m_Section", "194C"},
        {"NTR_PAY_Master", "4IB", "Tds_Code", "m_Section", "194I"},
        {"NTR_PAY_Master", "94N", "Tds_Code", "m_Section", "194N"},
        {"NTR_PAY_Master", "195", "Tds_Code", "m_Section", "195"},
        {"NTR_PAY_Master", "6CE", "Tds_Code", "m_Section", "206C"},
        {"Collection_Code", "6CA", "CODE", "DESCRIPTION", "Alcoholic liquor"},
        {"Collection_Code", "6CT", "CODE", "DESCRIPTION", "medical treatment"},
        {"NTR_PAY_Master", "6CT", "Tds_Code", "m_Section", "206C"},
        {"NTR_PAY_Master", "94T", "Tds_Code", "m_Section", "194T"},
        {"NTR_PAY_Master", "94T", "Tds_Code", "NTPay", "remuneration, commission, bonus or interest to a partner"},
        {"ReasonMaster_Low_High_No_Deduction", "H", "ReasonCode", "ReasonDesc", "196D(1A)"},
        {"ReasonMaster_Low_High_No_Deduction", "I", "ReasonCode", "ReasonDesc", "Foreign Institutional Investor"},
        {"ReasonMaster_Low_High_No_Deduction", "J", "ReasonCode", "ReasonDesc", "206AB"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.table) + " " + k.code);
        // The reasons of the deduction statements (the collection
        // statement's own list is below).
        const bool reasons = QLatin1String(k.table) == QLatin1String("ReasonMaster_Low_High_No_Deduction");
        const QStringList names = column(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?%4")
                                             .arg(quoteName(k.nameCol), quoteName(k.table), quoteName(k.codeCol),
                                                  reasons ? QStringLiteral(" AND COALESCE(FMNo, '') <> '27E'") : QString()),
                                         k.nameCol, {Value(QString::fromLatin1(k.code))});
        ASSERT_EQ(names.size(), 1);
        EXPECT_TRUE(names[0].contains(QString::fromLatin1(k.name), Qt::CaseInsensitive)) << names[0].toStdString();
    }
}

TEST_F(RefData, StateCodesMatchTheNumbersTheListsCarry) {
    // The state lists carry the code as a number and the masters store that
    // number's text, so a code must be found by 9 and by "9"; the files need
    // the two-digit form, which must give the published list.
    const QStringList codes = column("SELECT STCODE FROM MASTER_STATE", "STCODE");
    QSet<QString> twoDigit;
    for (const QString& code : codes) {
        bool ok = false;
        const int n = code.toInt(&ok);
        ASSERT_TRUE(ok && QString::number(n) == code) << code.toStdString();
        twoDigit << QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
    }
    for (int n = 1; n <= 37; ++n) EXPECT_TRUE(twoDigit.contains(QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')))) << n;
    EXPECT_TRUE(twoDigit.contains("99"));
    EXPECT_EQ(codes.size(), twoDigit.size());

    EXPECT_EQ(c().scalar("SELECT STNAME FROM MASTER_STATE WHERE STCODE = ?", {Value(9)}).toText(), "DELHI");
    EXPECT_EQ(c().scalar("SELECT STNAME FROM MASTER_STATE WHERE STCODE = ?", {Value(QStringLiteral("9"))}).toText(), "DELHI");
    // 99 is the one entry the deductor master leaves out: outside India.
    EXPECT_EQ(c().scalar("SELECT COUNT(*) FROM MASTER_STATE WHERE STCODE = ?", {Value(99)}).toInt(), 1);
    EXPECT_EQ(c().scalar("SELECT STCODE FROM MASTER_STATE WHERE lower(STNAME) = 'outside india'").toText(), "99");

    // Country codes are looked up by number the same way.
    EXPECT_EQ(c().scalar("SELECT ctryName FROM Master_Country WHERE ctryCode = ?", {Value(113)}).toText(), "INDIA");
}

TEST_F(RefData, DeductorTypesRunInListOrder) {
    // List entry i is Srno i + 1; an old statement's "C" lands on the first
    // entry and "O" (and a deductor without a type) on the ninth.
    Recordset rs = c().query("SELECT Srno, dtypCode FROM DeductorType_Master");
    ASSERT_GE(rs.recordCount(), 9);
    QStringList letters;
    for (int i = 1; !rs.eof(); rs.moveNext(), ++i) {
        EXPECT_EQ(rs.field("Srno").toInt(), i);
        const QString code = rs.text("dtypCode");
        EXPECT_TRUE(QRegularExpression("^[A-Z]$").match(code).hasMatch()) << code.toStdString();
        EXPECT_FALSE(letters.contains(code)) << code.toStdString();
        letters << code;
    }
    EXPECT_EQ(letters.value(0), "A");
    const QStringList government = {"A", "S", "D", "E", "G", "H", "L", "N"};
    for (const QString& g : government) EXPECT_TRUE(letters.contains(g)) << g.toStdString();
    EXPECT_FALSE(government.contains(letters.value(8))) << "ninth entry must be a non-government type";
}

TEST_F(RefData, CodeFormsOfTheOtherLists) {
    struct Case { const char* table; const char* col; const char* pattern; };
    const Case cases[] = {
        {"DeductorMinistry_Master", "mnstCode", "^[0-9]{2}$"},
        {"NTR_REMITTANCES_Master", "remitCode", "^[1-9][0-9]$"},
        {"ReasonMaster_Low_High_No_Deduction", "ReasonCode", "^[A-Z]$"},
        {"ReasonMaster_Low_High_No_Deduction", "PANMandatory", "^(Yes|No)$"},
        {"NTR_PAY_Master", "Tds_Code", "^[0-9A-Z]{3}$"},
        {"NTR_PAY_Master", "m_Section", "^(19[2-6]|206)[A-Z]*(-P)?$"},
        {"Collection_Code", "CODE", "^6C[A-Z]$"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.table) + "." + k.col);
        const QRegularExpression re(QString::fromLatin1(k.pattern));
        for (const QString& v : column(QStringLiteral("SELECT %1 FROM %2").arg(quoteName(k.col), quoteName(k.table)), k.col))
            EXPECT_TRUE(re.match(v).hasMatch()) << v.toStdString();
    }
    // Pick lists key their items on these codes: a repeat would break the list.
    const char* unique[][2] = {{"DeductorMinistry_Master", "mnstCode"}, {"DeductorMinistry_Master", "Srno"},
                               {"NTR_REMITTANCES_Master", "remitCode"}, {"NTR_PAY_Master", "Sec_Id"},
                               {"MASTER_STATE", "STNAME"}, {"Master_Country", "ctryCode"}};
    for (const auto& u : unique) {
        SCOPED_TRACE(std::string(u[0]) + "." + u[1]);
        const QStringList v = column(QStringLiteral("SELECT %1 FROM %2").arg(quoteName(u[1]), quoteName(u[0])), u[1]);
        EXPECT_EQ(QSet<QString>(v.begin(), v.end()).size(), v.size());
    }
    // A reason's letter is once in each form's list (P is on two forms, with
    // a meaning of each).
    for (const char* form : {"24", "26", "27", "27E"}) {
        SCOPED_TRACE(form);
        const bool collection = QLatin1String(form) == QLatin1String("27E");
        const QStringList v = column(QStringLiteral("SELECT ReasonCode FROM ReasonMaster_Low_High_No_Deduction WHERE %1")
                                         .arg(collection ? QStringLiteral("FMNo = ?") : QStringLiteral("FMNo IS NULL OR FMNo = ?")),
                                     "ReasonCode", {Value(QString::fromLatin1(form))});
        EXPECT_EQ(QSet<QString>(v.begin(), v.end()).size(), v.size());
    }
    // The collection statement's remarks name the sections of collection.
    for (const auto& [code, words] : {std::pair{"A", "206C(9)"}, std::pair{"B", "206C(1A)"}, std::pair{"C", "206CC"},
                                      std::pair{"D", "206CCA"}})
        EXPECT_TRUE(c().scalar("SELECT ReasonDesc FROM ReasonMaster_Low_High_No_Deduction WHERE FMNo = '27E' AND ReasonCode = ?",
                               {Value(QString::fromLatin1(code))}).toText().contains(QLatin1String(words))) << code;
    // The higher-rate remarks (C for want of PAN, J and the collection's D
    // for a non-filer) cannot demand a PAN.
    for (const auto& [code, form] : {std::pair{"C", ""}, std::pair{"J", "27"}, std::pair{"C", "27E"}, std::pair{"D", "27E"}})
        EXPECT_EQ(c().scalar("SELECT PANMandatory FROM ReasonMaster_Low_High_No_Deduction WHERE ReasonCode = ? "
                             "AND COALESCE(FMNo, '') = ?",
                             {Value(QString::fromLatin1(code)), Value(QString::fromLatin1(form))}).toText(), "No")
            << code << form;
    // The non-resident rule of 27Q names these natures of remittance.
    for (int code : {21, 27, 31, 49, 52})
        EXPECT_EQ(c().scalar("SELECT COUNT(*) FROM NTR_REMITTANCES_Master WHERE remitCode = ?", {Value(code)}).toInt(), 1) << code;
}

TEST_F(RefData, SectionListsOfEveryFormHaveTheirRows) {
    // Each form's section pick list selects its rows by section.
    const QStringList salary = column("SELECT Tds_Code FROM NTR_PAY_Master WHERE m_section = '192' ORDER BY tds_code", "Tds_Code");
    EXPECT_EQ(salary, QStringList({"92A", "92B", "92C"}));
    const QStringList nonResident = column(
        "SELECT Tds_Code FROM NTR_PAY_Master WHERE m_section IN ('194E','195','196A','196B','196C','196D',"
        "'194LB','194LC','194LBA','194N')", "Tds_Code");
    for (const char* code : {"94E", "195", "96B", "96C", "96D", "94N"}) EXPECT_TRUE(nonResident.contains(code)) << code;

    // Statements of the older years take the challan's section code from the
    // table, so every section a 26Q or 27EQ challan can name must have a row.
    const char* challanSections[] = {"193", "194", "194A", "194B", "194BB", "194C", "194D", "194EE", "194F", "194G",
                                     "194H", "194I", "194J", "194K", "194LA", "194LBA", "194DA", "194IA", "194LBC",
                                     "194N", "194O", "206C", "194E", "195", "196B", "196C", "196D"};
    for (const char* s : challanSections)
        EXPECT_GE(c().scalar("SELECT COUNT(*) FROM NTR_PAY_Master WHERE M_SECTION = ?", {Value(QString::fromLatin1(s))}).toInt(), 1) << s;
    // Before their splits 194I and 194J had one code each; the writer takes
    // the first row of the section, which must be that old code.
    EXPECT_EQ(c().scalar("SELECT TDS_CODE FROM NTR_PAY_Master WHERE M_SECTION = '194I'").toText(), "94I");
    EXPECT_EQ(c().scalar("SELECT TDS_CODE FROM NTR_PAY_Master WHERE M_SECTION = '194J'").toText(), "94J");

    // The collection codes of 27EQ are the same in both tables.
    const QStringList tcs = column("SELECT Tds_Code FROM NTR_PAY_Master WHERE m_section = '206C' ORDER BY tds_code", "Tds_Code");
    QStringList expected;
    for (char ch = 'A'; ch <= 'R'; ++ch) expected << QStringLiteral("6C") + QLatin1Char(ch);
    expected << QStringLiteral("6CT");
    EXPECT_EQ(tcs, expected);
    EXPECT_EQ(column("SELECT CODE FROM Collection_Code ORDER BY CODE", "CODE"), expected);
    // A section appears once per code.
    EXPECT_EQ(c().scalar("SELECT COUNT(*) FROM (SELECT m_Section, Tds_Code FROM NTR_PAY_Master GROUP BY m_Section, Tds_Code)").toInt(),
              c().scalar("SELECT COUNT(*) FROM NTR_PAY_Master").toInt());
}
