#include <future>
#include <map>
#include <thread>
#include <vector>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include "platform/db/connection.h"
#include "platform/db/dbutil.h"
#include "platform/db/schema.h"
#include "support/child_process.h"
#include "support/testsupport.h"
#include "support/unwritable.h"

using namespace tds;
using namespace tds::db;

namespace {
struct DbFixture : ::testing::Test {
    QTemporaryDir dir;
    Connection c;
    QString path;
    void SetUp() override {
        path = dir.filePath("t.mdb");
        test::makeDatabase(c, path);
        c.executeScript("CREATE TABLE [24_T] (SrNo INTEGER, Name VARCHAR(20) COLLATE NOCASE, Amt NUMERIC, D DATE);"
                        "CREATE TABLE T2 (Code VARCHAR(10) COLLATE NOCASE);");
    }
};
}

TEST_F(DbFixture, FileCannotBeOpenedWithoutThePassword) {
    c.close();
    Connection other;
    for (const QString& key : {QString(), QStringLiteral("wrong-password-17")}) {
        try {
            other.open(path, key);
            FAIL() << "opened with a wrong key";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.message().contains(path));
            EXPECT_FALSE(e.message().contains(test::kTestKey));
        }
    }
    // And the file is not plain SQLite on disk.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_FALSE(f.read(16).startsWith("SQLite format 3"));
    other.open(path, test::kTestKey);
    EXPECT_TRUE(other.isOpen());
}

TEST(Connection, MissingFileAndNotADatabaseAreNamed) {
    QTemporaryDir dir;
    Connection c;
    try { c.open(dir.filePath("none.mdb"), test::kTestKey); FAIL(); }
    catch (const DbError& e) { EXPECT_TRUE(e.message().contains("none.mdb")); }
    QFile junk(dir.filePath("junk.mdb"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(4096, 'x'));
    junk.close();
    try { c.open(dir.filePath("junk.mdb"), test::kTestKey); FAIL(); }
    catch (const DbError& e) { EXPECT_TRUE(e.message().contains("junk.mdb")); }
    // An empty file would pass for a new database: it is refused and left empty.
    QFile empty(dir.filePath("empty.mdb"));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    try { c.open(dir.filePath("empty.mdb"), test::kTestKey); FAIL(); }
    catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains("empty.mdb"));
        EXPECT_TRUE(e.message().contains("is empty"));
    }
    EXPECT_EQ(QFileInfo(dir.filePath("empty.mdb")).size(), 0);
}

TEST_F(DbFixture, BoundParametersNeverBecomeSql) {
    const QString evil = "O'Brien'); DROP TABLE T2; --";
    c.execute("INSERT INTO [24_T] (SrNo, Name) VALUES (?, ?)", {1, evil});
    EXPECT_TRUE(c.hasTable("T2"));
    EXPECT_EQ(c.scalar("SELECT Name FROM [24_T] WHERE SrNo = ?", {1}).toText(), evil);
    EXPECT_THROW(c.execute("INSERT INTO T2 (Code) VALUES (?)", {}), DbError);   // count mismatch
}

TEST_F(DbFixture, NullIsNotEmptyAndFieldsIgnoreCase) {
    c.execute("INSERT INTO [24_T] (SrNo, Name) VALUES (1, NULL)");
    c.execute("INSERT INTO [24_T] (SrNo, Name) VALUES (2, '')");
    Recordset rs = c.query("SELECT SrNo, Name FROM [24_t] ORDER BY SrNo");
    ASSERT_EQ(rs.recordCount(), 2);
    EXPECT_TRUE(rs.bof() == false && rs.eof() == false);
    EXPECT_TRUE(rs.field("NAME").isNull());
    EXPECT_EQ(rs.text("name"), "");
    rs.moveNext();
    EXPECT_FALSE(rs["Name"].isNull());
    EXPECT_EQ(rs["srno"].toInt(), 2);
    rs.moveNext();
    EXPECT_TRUE(rs.eof());
    EXPECT_THROW(rs.field("Name"), DbError);
    rs.moveFirst();
    EXPECT_EQ(rs["SrNo"].toInt(), 1);
    EXPECT_THROW(rs.field("Nope"), DbError);
    EXPECT_TRUE(c.query("SELECT * FROM T2").eof());
}

// Texts of one run bound side by side, some beyond ASCII (a lone surrogate
// as Qt converts it), empty ones staying empty texts: each reads back as
// bound.
TEST_F(DbFixture, TextsOfOneRunReadBackAsBound) {
    const QStringList texts{QStringLiteral("Ram"), QString::fromUtf8("\u20B9 1,000 \u00E9"), QString(),
                            QString::fromUtf8("\U0001F600x"), QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b"),
                            QStringLiteral("tail")};
    Params p;
    for (const QString& t : texts) p.push_back(Value(t.isNull() ? QStringLiteral("") : t));
    const Recordset rs = c.query("SELECT ?, ?, ?, ?, ?, ?, typeof(?3)", p);
    for (int i = 0; i < int(texts.size()); ++i)
        EXPECT_EQ(rs.field(i).toText(), QString::fromUtf8(texts[i].toUtf8())) << i;
    EXPECT_EQ(rs.field(6).toText(), QStringLiteral("text"));
}

TEST_F(DbFixture, TextComparesWithoutCase) {
    c.execute("INSERT INTO T2 (Code) VALUES ('AbCdE1234F')");
    EXPECT_EQ(c.scalar("SELECT count(*) FROM T2 WHERE Code = ?", {"abcde1234f"}).toInt(), 1);
}

TEST_F(DbFixture, FailedSaveRollsBackWhole) {
    try {
        Transaction t(c);
        c.execute("INSERT INTO [24_T] (SrNo) VALUES (1)");
        c.execute("INSERT INTO [24_T] (SrNo) VALUES (2)");
        c.execute("INSERT INTO NoSuchTable VALUES (3)");
        t.commit();
    } catch (const DbError&) {}
    EXPECT_FALSE(c.inTransaction());
    EXPECT_EQ(c.scalar("SELECT count(*) FROM [24_T]").toInt(), 0);
    {
        Transaction t(c);
        c.execute("INSERT INTO [24_T] (SrNo) VALUES (1)");
        t.commit();
    }
    EXPECT_EQ(c.scalar("SELECT count(*) FROM [24_T]").toInt(), 1);
}

TEST_F(DbFixture, AmountsAndDatesRoundTripExactly) {
    const char* amounts[] = {"12.10", "0.01", "99999999999.99", "1234.50", "0.30", "-5.05"};
    int n = 0;
    for (const char* a : amounts)
        c.execute("INSERT INTO [24_T] (SrNo, Amt, D) VALUES (?, ?, ?)",
                  {++n, *Decimal::parse(a), QDate(2024, 3, 31)});
    Recordset rs = c.query("SELECT Amt, D FROM [24_T] ORDER BY SrNo");
    for (const char* a : amounts) {
        EXPECT_EQ(rs["Amt"].toDecimal().toString(2), QString(a));
        EXPECT_EQ(rs["D"].toText(), "2024-03-31");
        EXPECT_EQ(rs["D"].toDate(), QDate(2024, 3, 31));
        rs.moveNext();
    }
    Decimal sum = c.scalar("SELECT sum(Amt) FROM [24_T] WHERE SrNo IN (1,2,5)").toDecimal();
    EXPECT_EQ(sum.toString(2), "12.41");
    // A stored number beyond the decimals is no amount: never read as
    // another one, still shown as itself.
    c.execute("INSERT INTO [24_T] (SrNo, Amt) VALUES (10, 12345678901234567), (11, 1e308), (12, -922337203685478)");
    rs = c.query("SELECT Amt FROM [24_T] WHERE SrNo >= 10 ORDER BY SrNo");
    for (const char* shown : {"12345678901234567", "1e+308", "-922337203685478"}) {
        EXPECT_THROW(rs["Amt"].toDecimal(), DecimalOverflow) << shown;
        EXPECT_EQ(rs["Amt"].toText(), QString::fromLatin1(shown));
        rs.moveNext();
    }
}

// An amount with a fraction is stored as the real its shortest text reads
// as, whatever its size: every fraction of the unit, amounts of every
// order up to the largest the decimal holds, both signs, either side of
// the largest units a double holds whole.
TEST(ValueOfADecimal, IsTheRealItsShortestTextReadsAs) {
    std::vector<std::int64_t> units;
    for (std::int64_t f = 1; f < Decimal::kUnit; ++f) units.push_back(f);
    for (std::int64_t whole = 1; whole < Decimal::kMaxWhole / 10; whole = whole * 10 + 7)
        for (std::int64_t f : {1, 5, 10, 99, 1234, 5000, 9999}) units.push_back(whole * Decimal::kUnit + f);
    for (std::int64_t d = -40; d <= 40; ++d) units.push_back((std::int64_t(1) << 53) + d);
    for (std::int64_t d = -40; d <= 0; ++d) units.push_back(INT64_MAX + d);
    for (const std::int64_t u : units)
        for (const std::int64_t signedUnits : {u, -u}) {
            const Decimal d = Decimal::fromUnits(signedUnits);
            const Value v(d);
            if (signedUnits % Decimal::kUnit == 0) {
                EXPECT_EQ(v.type(), Value::Type::Integer) << signedUnits;
                continue;
            }
            ASSERT_EQ(v.type(), Value::Type::Real) << signedUnits;
            EXPECT_EQ(v.toDouble(), d.toShortString().toDouble()) << signedUnits;
            // Read back exactly where a double holds the units' fifteen digits.
            if (u < 1'000'000'000'000'000) {
                EXPECT_EQ(v.toDecimal(), d) << signedUnits;
            }
        }
}

TEST_F(DbFixture, NextNumberRules) {
    struct Case { std::vector<const char*> values; const char* expect; } cases[] = {
        {{}, "1"}, {{"41", "40"}, "42"}, {{"41", "7"}, "8"} /* text order */, {{"ABC"}, "1"}, {{"12A"}, "13"}, {{"2.5"}, "3.5"}, {{"10"}, "11"},
    };
    for (const auto& cs : cases) {
        c.execute("DELETE FROM T2");
        for (const char* v : cs.values) c.execute("INSERT INTO T2 (Code) VALUES (?)", {v});
        EXPECT_EQ(getNextNo(c, "Code", "T2"), QString(cs.expect));
    }
    c.execute("INSERT INTO [24_T] (SrNo, Name) VALUES (5, 'a'), (9, 'b')");
    EXPECT_EQ(getNextNo(c, "SrNo", "[24_T]"), "10");
    EXPECT_EQ(getNextNoWhere(c, "SrNo", "[24_T]", "Name = ?", {"A"}), "6");
    EXPECT_EQ(getNextNoWhere(c, "SrNo", "[24_T]", "Name = ?", {"zz"}), "1");
}

TEST(SqlQuote, TrimsAndDoublesQuotes) {
    EXPECT_EQ(sqlQuote("  O'Neil & Sons  "), "O''Neil & Sons");
    EXPECT_EQ(sqlQuote("   "), "");
    EXPECT_EQ(sqlQuote("''"), "''''");
}

TEST_F(DbFixture, SysparamSettings) {
    EXPECT_EQ(getParameter(c, "PTHEME"), "");
    setParameter(c, "PTHEME", "123", "Project Theme");
    setParameter(c, "PTHEME", " 15451044 ", "Project Theme");
    EXPECT_EQ(c.scalar("SELECT count(*) FROM SYSPARAM WHERE PR_CODE='PTHEME'").toInt(), 1);
    EXPECT_EQ(getParameter(c, "PTHEME"), "15451044");
    c.execute("INSERT INTO SYSPARAM (PR_CODE, PR_VALUE) VALUES ('NULLV', NULL)");
    EXPECT_EQ(getParameter(c, "NULLV"), "");
    setParameter(c, "QUOTE", "it's", "d");
    EXPECT_EQ(getParameter(c, "QUOTE"), "it's");
}

TEST_F(DbFixture, SetParameterFailureKeepsTheOldValue) {
    setParameter(c, "PTHEME", "1", "Project Theme");
    // A trigger makes the insert fail after the delete has run.
    c.executeScript("CREATE TRIGGER nope BEFORE INSERT ON SYSPARAM BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    EXPECT_THROW(setParameter(c, "PTHEME", "2", "Project Theme"), DbError);
    EXPECT_EQ(getParameter(c, "PTHEME"), "1");
    // Inside a caller's transaction too.
    {
        Transaction t(c);
        EXPECT_THROW(setParameter(c, "PTHEME", "3", "Project Theme"), DbError);
        EXPECT_TRUE(c.inTransaction());
        t.commit();
    }
    EXPECT_EQ(getParameter(c, "PTHEME"), "1");
}

TEST(Schema, UpgradeAddsMissingTablesAndColumnsKeepingRows) {
    QTemporaryDir dir;
    const QString path = dir.filePath("old.mdb");
    {
        Connection c;
        c.create(path, test::kTestKey);
        // An older layout: SYSPARAM without one of its columns, one row.
        c.execute("CREATE TABLE SYSPARAM (PR_CODE VARCHAR(50) COLLATE NOCASE, PR_VALUE VARCHAR(255) COLLATE NOCASE)");
        c.execute("INSERT INTO SYSPARAM VALUES ('PTHEME', '42')");
    }
    Connection c;
    c.open(path, test::kTestKey);
    QStringList added = schema::upgradeDatabase(c, schema::Kind::Main);
    EXPECT_TRUE(added.contains("column SYSPARAM.PR_DESCRIPTION"));
    EXPECT_EQ(getParameter(c, "ptheme"), "42");
    // Every table of the current layout is there now, and a second run adds nothing.
    Connection fresh;
    test::makeDatabase(fresh, dir.filePath("new.mdb"));
    for (const QString& t : fresh.tableNames()) EXPECT_TRUE(c.hasTable(t)) << t.toStdString();
    EXPECT_TRUE(schema::upgradeDatabase(c, schema::Kind::Main).isEmpty());
}

// A file made before the annual certificate's work table kept the TDS
// circle apart from the certificate number gets the column on the next
// build, empty, and its rows keep their certificate numbers as they were.
TEST(Schema, UpgradeGivesTheCertificateWorkTableItsCircleKeepingTheNumbers) {
    QTemporaryDir dir;
    Connection c;
    test::makeDatabase(c, dir.filePath("old.mdb"));
    // The older layout of the table: the same columns but the circle.
    QStringList older = c.columnNames("Z_16_Annual");
    ASSERT_TRUE(older.removeOne(QStringLiteral("TDSCircle")));
    c.execute(QStringLiteral("CREATE TABLE older AS SELECT %1 FROM Z_16_Annual").arg(older.join(u',')));
    c.execute("DROP TABLE Z_16_Annual");
    c.execute("ALTER TABLE older RENAME TO Z_16_Annual");
    c.execute("CREATE INDEX ix_Z_16_Annual_SRNO ON Z_16_Annual (SRNO)");
    c.execute("INSERT INTO Z_16_Annual (SRNO, prev_year, drcode, dEcode, TDSCIRC) VALUES (1, '2026', 1, 12, 'KXZPQ12')");
    EXPECT_EQ(schema::upgradeDatabase(c, schema::Kind::Main), QStringList{"column Z_16_Annual.TDSCircle"});
    EXPECT_EQ(c.scalar("SELECT TDSCIRC FROM Z_16_Annual WHERE SRNO = 1").toText(), "KXZPQ12");
    EXPECT_TRUE(c.scalar("SELECT TDSCircle FROM Z_16_Annual WHERE SRNO = 1").isNull());
    EXPECT_TRUE(schema::upgradeDatabase(c, schema::Kind::Main).isEmpty());
}

// A code shipped after a file was made (94T for 194T) reaches the file on
// the next build; rows the file holds, changed or not, stay as they are, and
// a table without a key is never filled twice.
TEST(Schema, UpgradeAddsShippedRowsByTheirKeyKeepingTheFilesOwn) {
    QTemporaryDir dir;
    Connection c;
    test::makeDatabase(c, dir.filePath("old.mdb"));
    const int shipped = c.scalar("SELECT count(*) FROM NTR_PAY_Master").toInt();
    const int reasons = c.scalar("SELECT count(*) FROM ReasonMaster_Low_High_No_Deduction").toInt();
    c.execute("DELETE FROM NTR_PAY_Master WHERE Tds_Code = '94T'");
    c.execute("UPDATE NTR_PAY_Master SET Short_Name = 'Mine' WHERE Tds_Code = '94C'");
    c.execute("DELETE FROM ReasonMaster_Low_High_No_Deduction WHERE ReasonCode = 'T'");
    EXPECT_EQ(schema::upgradeDatabase(c, schema::Kind::Main), QStringList{"rows of NTR_PAY_Master"});
    EXPECT_EQ(c.scalar("SELECT m_Section FROM NTR_PAY_Master WHERE Tds_Code = '94T'").toText(), "194T");
    EXPECT_EQ(c.scalar("SELECT Short_Name FROM NTR_PAY_Master WHERE Tds_Code = '94C'").toText(), "Mine");
    EXPECT_EQ(c.scalar("SELECT count(*) FROM NTR_PAY_Master").toInt(), shipped);
    EXPECT_EQ(c.scalar("SELECT count(*) FROM ReasonMaster_Low_High_No_Deduction").toInt(), reasons - 1);
    EXPECT_TRUE(schema::upgradeDatabase(c, schema::Kind::Main).isEmpty());
}

// A file made before the section master carried the years its rows are
// offered for gets the two columns on the next build, with the shipped
// years in the rows it holds as shipped (a name changed since does not
// matter), the rows shipped since, and keeps a row of its own.
TEST(Schema, UpgradeGivesTheSectionMasterItsYearsKeepingTheFilesOwnRows) {
    QTemporaryDir dir;
    Connection c;
    test::makeDatabase(c, dir.filePath("old.mdb"));
    const int shipped = c.scalar("SELECT count(*) FROM NTR_PAY_Master").toInt();
    // The older layout of the table, with its rows.
    c.execute("CREATE TABLE older (Sec_Id INTEGER PRIMARY KEY, m_Section TEXT COLLATE NOCASE, "
              "Tds_Code TEXT COLLATE NOCASE, NTPay TEXT COLLATE NOCASE, Short_Name TEXT COLLATE NOCASE)");
    c.execute("INSERT INTO older SELECT Sec_Id, m_Section, Tds_Code, NTPay, Short_Name FROM NTR_PAY_Master");
    c.execute("DROP TABLE NTR_PAY_Master");
    c.execute("ALTER TABLE older RENAME TO NTR_PAY_Master");
    c.execute("CREATE INDEX ix_NTR_PAY_Master_m_Section ON NTR_PAY_Master (m_Section)");
    c.execute("CREATE INDEX ix_NTR_PAY_Master_Tds_Code ON NTR_PAY_Master (Tds_Code)");
    c.execute("DELETE FROM NTR_PAY_Master WHERE Tds_Code = '94T'");
    c.execute("UPDATE NTR_PAY_Master SET Short_Name = 'Mine' WHERE Tds_Code = '9BA'");
    c.execute("UPDATE NTR_PAY_Master SET Tds_Code = '9IX' WHERE Tds_Code = '9IA'");
    c.execute("INSERT INTO NTR_PAY_Master (Sec_Id, m_Section, Tds_Code, NTPay, Short_Name) "
              "VALUES (900, '194Z', '94Z', 'Own section', 'Own')");
    EXPECT_EQ(schema::upgradeDatabase(c, schema::Kind::Main),
              QStringList({"column NTR_PAY_Master.First_Year", "column NTR_PAY_Master.Last_Year",
                           "column NTR_PAY_Master.Forms", "column NTR_PAY_Master.Former_Code",
                           "shipped values of First_Year, Last_Year, Forms, Former_Code in NTR_PAY_Master",
                           "rows of NTR_PAY_Master"}));
    const auto firstYear = [&c](const char* code) {
        return c.scalar("SELECT First_Year FROM NTR_PAY_Master WHERE Tds_Code = ?", {Value(QString::fromLatin1(code))});
    };
    EXPECT_EQ(firstYear("94T").toText(), "2026");   // shipped since
    EXPECT_EQ(firstYear("9BA").toText(), "2024");   // its name changed
    EXPECT_EQ(firstYear("94O").toText(), "2021");
    EXPECT_TRUE(firstYear("94C").isNull());          // offered in every year
    EXPECT_TRUE(firstYear("9IX").isNull());          // not the shipped row any more
    EXPECT_TRUE(firstYear("94Z").isNull());
    EXPECT_EQ(c.scalar("SELECT Short_Name FROM NTR_PAY_Master WHERE Tds_Code = '9BA'").toText(), "Mine");
    EXPECT_EQ(c.scalar("SELECT count(*) FROM NTR_PAY_Master").toInt(), shipped + 1);
    // 194F, 94I, the three codes of 206C(1D), 6CP and 206C(1H) came to an end.
    EXPECT_EQ(c.scalar("SELECT count(*) FROM NTR_PAY_Master WHERE Last_Year IS NOT NULL").toInt(), 7);
    EXPECT_TRUE(schema::upgradeDatabase(c, schema::Kind::Main).isEmpty());
}

// A file whose section master carries the years an older build shipped:
// the upgrade gives its shipped rows the years in force as shipped now (94I
// to 2013-14's split, 4IA and 4IB from it, 206C(1H) to 2024-25), and leaves
// the file's own rows and a row whose code it changed as they are.
TEST(Schema, UpgradeBringsTheYearsOfTheShippedSectionsUpToDate) {
    QTemporaryDir dir;
    Connection c;
    test::makeDatabase(c, dir.filePath("old.mdb"));
    c.execute("UPDATE NTR_PAY_Master SET First_Year = NULL, Last_Year = NULL WHERE Tds_Code IN ('94I', '4IA', '4IB', '6CR')");
    c.execute("UPDATE NTR_PAY_Master SET Tds_Code = '6CX', Last_Year = NULL WHERE Tds_Code = '6CK'");
    c.execute("INSERT INTO NTR_PAY_Master (Sec_Id, m_Section, Tds_Code, NTPay, Short_Name, First_Year, Last_Year) "
              "VALUES (900, '194Z', '94Z', 'Own section', 'Own', '2001', NULL)");
    EXPECT_EQ(schema::upgradeDatabase(c, schema::Kind::Main),
              QStringList({"shipped values of First_Year, Last_Year in NTR_PAY_Master"}));
    const auto years = [&c](const char* code) {
        const Recordset rs = c.query("SELECT First_Year, Last_Year FROM NTR_PAY_Master WHERE Tds_Code = ?",
                                     {Value(QString::fromLatin1(code))});
        return (rs.field(0).isNull() ? QString("open") : rs.field(0).toText()) + "-" +
               (rs.field(1).isNull() ? QString("open") : rs.field(1).toText());
    };
    EXPECT_EQ(years("94I"), "open-2013");
    EXPECT_EQ(years("4IA"), "2014-open");
    EXPECT_EQ(years("4IB"), "2014-open");
    EXPECT_EQ(years("6CR"), "2021-2025");
    EXPECT_EQ(years("6CX"), "2013-open");   // not the shipped row any more
    EXPECT_EQ(years("94Z"), "2001-open");
    EXPECT_TRUE(schema::upgradeDatabase(c, schema::Kind::Main).isEmpty());
}

// A file made before the section master named its forms, with the two
// codes written then for the proviso of 194BA (4AP) and 194N's co-operative
// non-filers (9FT): the next build gives those rows the department's codes
// (BAP, NFT) under their keys, so the rows of the statements that name them
// by key are untouched, and every shipped row its forms; the sections
// shipped since (194Q ...) come with their forms and years.
TEST(Schema, UpgradeGivesTheSectionMasterThePublishedCodesAndItsForms) {
    QTemporaryDir dir;
    Connection c;
    test::makeDatabase(c, dir.filePath("old.mdb"));
    c.execute("CREATE TABLE older (Sec_Id INTEGER PRIMARY KEY, m_Section TEXT COLLATE NOCASE, "
              "Tds_Code TEXT COLLATE NOCASE, NTPay TEXT COLLATE NOCASE, Short_Name TEXT COLLATE NOCASE, "
              "First_Year VARCHAR(4) COLLATE NOCASE, Last_Year VARCHAR(4) COLLATE NOCASE)");
    c.execute("INSERT INTO older SELECT Sec_Id, m_Section, Tds_Code, NTPay, Short_Name, First_Year, Last_Year "
              "FROM NTR_PAY_Master WHERE Sec_Id <= 66");
    c.execute("UPDATE older SET Tds_Code = '4AP' WHERE Tds_Code = 'BAP'");
    c.execute("UPDATE older SET Tds_Code = '9FT' WHERE Tds_Code = 'NFT'");
    c.execute("DROP TABLE NTR_PAY_Master");
    c.execute("ALTER TABLE older RENAME TO NTR_PAY_Master");
    c.execute("CREATE INDEX ix_NTR_PAY_Master_m_Section ON NTR_PAY_Master (m_Section)");
    c.execute("CREATE INDEX ix_NTR_PAY_Master_Tds_Code ON NTR_PAY_Master (Tds_Code)");
    c.execute("INSERT INTO Deductee_Trans (SRNO, DRCODE, PREV_YEAR, SECCODE, COLLCODE, Sec_Id) "
              "VALUES (1, 1, '2025', '194BA-P', '4AP', 12), (2, 1, '2025', '194N', '9FT', 39)");
    EXPECT_EQ(schema::upgradeDatabase(c, schema::Kind::Main),
              QStringList({"corrected codes in NTR_PAY_Master", "column NTR_PAY_Master.Forms",
                           "column NTR_PAY_Master.Former_Code", "shipped values of Forms, Former_Code in NTR_PAY_Master",
                           "rows of NTR_PAY_Master"}));
    const auto row = [&c](int id) {
        Recordset rs = c.query("SELECT Tds_Code, Forms, First_Year, Former_Code FROM NTR_PAY_Master WHERE Sec_Id = ?", {Value(id)});
        return rs.eof() ? QString() : rs.text("Tds_Code") + u'/' + rs.text("Forms") + u'/' + rs.text("First_Year") + u'/' +
                                          rs.text("Former_Code");
    };
    EXPECT_EQ(row(12), "BAP/26/2024/4AP");
    EXPECT_EQ(row(39), "NFT/26 27/2024/9FT");   // the co-operative proviso of 2023
    EXPECT_EQ(row(14), "94C/26//");
    EXPECT_EQ(row(1), "92A/24//");
    EXPECT_EQ(row(46), "6CA/27E//");
    EXPECT_EQ(row(67), "94Q/26/2022/");
    EXPECT_EQ(row(72), "6DA/27/2021/");
    EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM NTR_PAY_Master WHERE Forms IS NULL").toInt(), 0);
    // The statements' rows keep what they hold.
    EXPECT_EQ(c.scalar("SELECT group_concat(COLLCODE || ':' || Sec_Id, ' ') FROM Deductee_Trans").toText(), "4AP:12 9FT:39");
    EXPECT_TRUE(schema::upgradeDatabase(c, schema::Kind::Main).isEmpty());
}

// A file whose reasons for lower or no deduction already name their forms
// gets the collection statement's own list (27EQ) on the next build, once;
// a reason of that list taken away afterwards stays away.
TEST(Schema, UpgradeGivesTheCollectionStatementItsOwnReasons) {
    QTemporaryDir dir;
    Connection c;
    test::makeDatabase(c, dir.filePath("old.mdb"));
    c.execute("DELETE FROM ReasonMaster_Low_High_No_Deduction WHERE FMNo = '27E'");
    const int without = c.scalar("SELECT count(*) FROM ReasonMaster_Low_High_No_Deduction").toInt();
    EXPECT_EQ(schema::upgradeDatabase(c, schema::Kind::Main), QStringList{"rows of ReasonMaster_Low_High_No_Deduction"});
    EXPECT_EQ(c.scalar("SELECT group_concat(ReasonCode, '') FROM (SELECT ReasonCode FROM ReasonMaster_Low_High_No_Deduction "
                       "WHERE FMNo = '27E' ORDER BY ReasonCode)").toText(),
              "ABCD");
    EXPECT_EQ(c.scalar("SELECT count(*) FROM ReasonMaster_Low_High_No_Deduction").toInt(), without + 4);
    c.execute("DELETE FROM ReasonMaster_Low_High_No_Deduction WHERE FMNo = '27E' AND ReasonCode = 'D'");
    EXPECT_TRUE(schema::upgradeDatabase(c, schema::Kind::Main).isEmpty());
    EXPECT_EQ(c.scalar("SELECT count(*) FROM ReasonMaster_Low_High_No_Deduction WHERE FMNo = '27E'").toInt(), 3);
}

// A file made before the reasons for lower or no deduction named their
// form and years gets the three columns on the next build, with the
// shipped values in the rows it holds as shipped (P becomes the 26Q's), and
// the rows that came with them (the 27Q's P from 2024-25, and H, I and J
// where the file lacked them); a row the file had taken away stays away.
TEST(Schema, UpgradeGivesTheReasonsTheirFormsAndYearsKeepingTheFilesOwnRows) {
    QTemporaryDir dir;
    Connection c;
    test::makeDatabase(c, dir.filePath("old.mdb"));
    const int shipped = c.scalar("SELECT count(*) FROM ReasonMaster_Low_High_No_Deduction").toInt();
    // The older layout of the table, with the rows of a file made before
    // H, I, J and the 27Q's P were shipped, less B (a reason of every
    // deduction form and year, so none the new columns bring).
    c.execute("CREATE TABLE older (ReasonCode TEXT COLLATE NOCASE, ReasonDesc TEXT COLLATE NOCASE, "
              "PANMandatory TEXT COLLATE NOCASE)");
    c.execute("INSERT INTO older SELECT ReasonCode, ReasonDesc, PANMandatory FROM ReasonMaster_Low_High_No_Deduction "
              "WHERE FMNo IS NULL OR FMNo = '26'");
    c.execute("DELETE FROM older WHERE ReasonCode = 'B'");
    c.execute("DROP TABLE ReasonMaster_Low_High_No_Deduction");
    c.execute("ALTER TABLE older RENAME TO ReasonMaster_Low_High_No_Deduction");
    EXPECT_EQ(schema::upgradeDatabase(c, schema::Kind::Main),
              QStringList({"column ReasonMaster_Low_High_No_Deduction.FMNo",
                           "column ReasonMaster_Low_High_No_Deduction.First_Year",
                           "column ReasonMaster_Low_High_No_Deduction.Last_Year",
                           "shipped values of FMNo, First_Year, Last_Year in ReasonMaster_Low_High_No_Deduction",
                           "rows of ReasonMaster_Low_High_No_Deduction"}));
    const auto rows = [&c](const char* code) {
        QStringList out;
        for (Recordset rs = c.query("SELECT FMNo, First_Year FROM ReasonMaster_Low_High_No_Deduction "
                                    "WHERE ReasonCode = ? ORDER BY FMNo",
                                    {Value(QString::fromLatin1(code))});
             !rs.eof(); rs.moveNext())
            out << rs.text("FMNo") + u'/' + rs.text("First_Year");
        return out;
    };
    EXPECT_EQ(rows("P"), QStringList({"26/2022", "27/2025"}));
    EXPECT_EQ(rows("H"), QStringList({"27/2022"}));
    EXPECT_EQ(rows("A"), QStringList({"/", "27E/"}));   // the deduction reason and the collection one
    EXPECT_EQ(rows("D"), QStringList({"26/2021", "27E/2022"}));
    EXPECT_EQ(rows("B"), QStringList({"27E/"}));   // the deduction statements' B stays away
    EXPECT_EQ(c.scalar("SELECT count(*) FROM ReasonMaster_Low_High_No_Deduction").toInt(), shipped - 1);
    EXPECT_TRUE(schema::upgradeDatabase(c, schema::Kind::Main).isEmpty());
}

// A state's name shipped misspelt by older files is shown spelt right after
// the next build; the row keeps its code, and a name the user changed stays.
// A file whose reasons carry the forms and years an older build shipped
// (the 26Q letters offered on every deduction form, 206AB's J and 206CCA's
// D open-ended): the upgrade gives its shipped rows the forms and years as
// shipped now, and leaves the file's own row as it is.
TEST(Schema, UpgradeBringsTheFormsAndYearsOfTheShippedReasonsUpToDate) {
    QTemporaryDir dir;
    Connection c;
    test::makeDatabase(c, dir.filePath("old.mdb"));
    c.execute("UPDATE ReasonMaster_Low_High_No_Deduction SET FMNo = NULL, First_Year = NULL WHERE FMNo = '26' AND "
              "ReasonCode IN ('R', 'T', 'Y', 'D')");
    c.execute("UPDATE ReasonMaster_Low_High_No_Deduction SET Last_Year = NULL WHERE ReasonCode IN ('J', 'D')");
    c.execute("INSERT INTO ReasonMaster_Low_High_No_Deduction (ReasonCode, ReasonDesc, PANMandatory) "
              "VALUES ('Q', 'Own reason', 'No')");
    EXPECT_EQ(schema::upgradeDatabase(c, schema::Kind::Main),
              QStringList({"shipped values of FMNo, First_Year, Last_Year in ReasonMaster_Low_High_No_Deduction"}));
    const auto rows = [&c](const char* code) {
        QStringList out;
        for (Recordset rs = c.query("SELECT FMNo, First_Year, Last_Year FROM ReasonMaster_Low_High_No_Deduction "
                                    "WHERE ReasonCode = ? ORDER BY FMNo",
                                    {Value(QString::fromLatin1(code))});
             !rs.eof(); rs.moveNext())
            out << rs.text("FMNo") + u'/' + rs.text("First_Year") + u'-' + rs.text("Last_Year");
        return out;
    };
    EXPECT_EQ(rows("R"), QStringList({"26/-"}));
    EXPECT_EQ(rows("T"), QStringList({"26/-"}));
    EXPECT_EQ(rows("D"), QStringList({"26/2021-", "27E/2022-2025"}));
    EXPECT_EQ(rows("J"), QStringList({"27/2022-2025"}));
    EXPECT_EQ(rows("Q"), QStringList({"/-"}));
    EXPECT_TRUE(schema::upgradeDatabase(c, schema::Kind::Main).isEmpty());
}

TEST(Schema, UpgradeSpellsAShippedStateNameRight) {
    QTemporaryDir dir;
    Connection c;
    test::makeDatabase(c, dir.filePath("old.mdb"));
    EXPECT_EQ(c.scalar("SELECT STNAME FROM MASTER_STATE WHERE STCODE = '33'").toText(), "CHHATTISGARH");
    c.execute("UPDATE MASTER_STATE SET STNAME = 'CHHATISHGARH' WHERE STCODE = '33'");
    EXPECT_EQ(schema::upgradeDatabase(c, schema::Kind::Main), QStringList{"spelling of CHHATTISGARH in MASTER_STATE"});
    EXPECT_EQ(c.scalar("SELECT STNAME FROM MASTER_STATE WHERE STCODE = '33'").toText(), "CHHATTISGARH");
    EXPECT_EQ(c.scalar("SELECT count(*) FROM MASTER_STATE WHERE STCODE = '33'").toInt(), 1);
    c.execute("UPDATE MASTER_STATE SET STNAME = 'Chhattisgarh (own)' WHERE STCODE = '33'");
    EXPECT_TRUE(schema::upgradeDatabase(c, schema::Kind::Main).isEmpty());
    EXPECT_EQ(c.scalar("SELECT STNAME FROM MASTER_STATE WHERE STCODE = '33'").toText(), "Chhattisgarh (own)");
}

TEST_F(DbFixture, RepeatedStatementsStayCorrectAcrossErrorsAndSchemaChanges) {
    // The same statement text runs many times, with different values,
    // after a failure, and after the table it reads is changed.
    for (int i = 1; i <= 50; ++i) c.execute("INSERT INTO [24_T] (SrNo, Name) VALUES (?, ?)", {i, QString("n%1").arg(i)});
    EXPECT_EQ(c.scalar("SELECT count(*) FROM [24_T] WHERE SrNo > ?", {40}).toInt(), 10);
    EXPECT_EQ(c.scalar("SELECT count(*) FROM [24_T] WHERE SrNo > ?", {45}).toInt(), 5);
    EXPECT_THROW(c.execute("INSERT INTO [24_T] (SrNo, Name) VALUES (?, ?)", {1}), DbError);
    c.execute("INSERT INTO [24_T] (SrNo, Name) VALUES (?, ?)", {51, "x"});
    c.executeScript("CREATE TRIGGER t1 BEFORE INSERT ON T2 WHEN NEW.Code = 'bad' BEGIN SELECT RAISE(ABORT, 'no'); END;");
    EXPECT_THROW(c.execute("INSERT INTO T2 (Code) VALUES (?)", {"bad"}), DbError);
    c.execute("INSERT INTO T2 (Code) VALUES (?)", {"good"});
    EXPECT_EQ(c.scalar("SELECT count(*) FROM T2").toInt(), 1);
    c.executeScript("ALTER TABLE [24_T] ADD COLUMN Extra TEXT; UPDATE [24_T] SET Extra = 'e';");
    Recordset rs = c.query("SELECT * FROM [24_T] WHERE SrNo = ?", {51});
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs.text("Extra"), "e");
    c.executeScript("DROP TABLE T2; CREATE TABLE T2 (Code TEXT, Other TEXT);");
    c.execute("INSERT INTO T2 (Code) VALUES (?)", {"again"});
    EXPECT_EQ(c.scalar("SELECT count(*) FROM T2").toInt(), 1);
    // A query that runs inside the rows of the same text (a look-up per row).
    Recordset outer = c.query("SELECT SrNo FROM [24_T] WHERE SrNo <= ? ORDER BY SrNo", {3});
    int seen = 0;
    for (; !outer.eof(); outer.moveNext())
        seen += c.query("SELECT SrNo FROM [24_T] WHERE SrNo <= ? ORDER BY SrNo", {outer["SrNo"].toInt()}).recordCount();
    EXPECT_EQ(seen, 1 + 2 + 3);
}

// Statements run inside the rows of a read still under way (a look-up per
// row): they bind texts of their own and, being many, fill the kept
// statements, while the read goes on with its own bound text and statement.
TEST_F(DbFixture, RunsInsideAReadsRowsLeaveTheReadIntact) {
    {
        Transaction tx(c);
        for (int i = 1; i <= 40; ++i)
            c.execute("INSERT INTO [24_T] (SrNo, Name) VALUES (?, ?)", {i, i % 4 == 0 ? QString("skip") : QString("row %1").arg(i)});
        tx.commit();
    }
    // No ORDER BY: each step tests the next row against the bound text.
    const QString outer = "SELECT SrNo, Name FROM [24_T] WHERE Name <> ?";
    QList<int> seen;
    int inner = 0;
    c.forEachRow(outer, {QStringLiteral("skip")}, [&](const RowView& row) {
        seen << int(row.toInt64(0));
        EXPECT_EQ(row.text(1), QString("row %1").arg(row.toInt64(0)));
        // Ten statements of their own text a row: 300 in all, more than are kept.
        for (int k = 0; k < 10; ++k, ++inner)
            EXPECT_EQ(c.scalar(QString("SELECT ? || '-%1'").arg(inner), {QString("a long text that is bound %1").arg(k)})
                          .toText(),
                      QString("a long text that is bound %1-%2").arg(k).arg(inner));
    });
    QList<int> want;
    for (int i = 1; i <= 40; ++i)
        if (i % 4 != 0) want << i;
    EXPECT_EQ(seen, want);
}


// A data folder that cannot be written lets the file open and read, then
// fails every change with "unable to open database file" (the journal is
// made beside the file): the message says which folder cannot be written.
TEST(Connection, AnUnwritableDataFolderIsNamedOnTheFirstChange) {
    QTemporaryDir dir;
    const QString data = dir.filePath("Data");
    ASSERT_TRUE(QDir().mkpath(data));
    const QString path = data + "/VDB.mdb";
    Connection c;
    test::makeDatabase(c, path);
    c.close();
    test::Unwritable readOnly(data);
    QFile probe(data + "/probe");
    if (!readOnly.ok() || probe.open(QIODevice::WriteOnly)) GTEST_SKIP() << "the folder cannot be made read-only here";
    c.open(path, test::kTestKey);
    EXPECT_GT(c.tableNames().size(), 1);
    for (const char* sql : {"CREATE TABLE T9 (A INTEGER)", "INSERT INTO SYSPARAM (PR_CODE, PR_VALUE) VALUES ('X', 'Y')"}) {
        SCOPED_TRACE(sql);
        try {
            if (QByteArray(sql).startsWith("CREATE")) c.executeScript(sql);
            else c.execute(sql);
            ADD_FAILURE() << "written";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.message().startsWith("The data folder " + data + " cannot be written")) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(path));
        }
    }
    c.close();
}

// A row read in passing gives the texts and numbers a recordset gives.
TEST_F(DbFixture, RowsReadInPassingMatchTheRecordset) {
    c.execute("INSERT INTO [24_T] (SrNo, Name, Amt, D) VALUES (1, 'Asha', 1234.5, '2024-07-05')");
    c.execute("INSERT INTO [24_T] (SrNo, Name, Amt) VALUES (2, '', 7)");
    c.execute("INSERT INTO [24_T] (SrNo, Name, Amt) VALUES (3, NULL, ?)", {Value(Decimal::fromUnits(-1))});
    const QString sql = "SELECT SrNo, Name, Amt, D FROM [24_T] WHERE SrNo >= ? ORDER BY SrNo";
    const Recordset rs = c.query(sql, {1});
    std::size_t n = 0;
    c.forEachRow(sql, {1}, [&](const RowView& row) {
        ASSERT_LT(n, rs.rows().size());
        const auto& want = rs.rows()[n++];
        ASSERT_EQ(row.count(), 4);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(row.value(i), want[std::size_t(i)]) << n << " " << i;
            EXPECT_EQ(row.text(i), want[std::size_t(i)].toText()) << n << " " << i;
            EXPECT_EQ(row.isNull(i), want[std::size_t(i)].isNull()) << n << " " << i;
            EXPECT_EQ(row.toDecimal(i), want[std::size_t(i)].toDecimal()) << n << " " << i;
            EXPECT_EQ(row.toInt64(i), want[std::size_t(i)].toInt64()) << n << " " << i;
        }
    });
    EXPECT_EQ(n, 3u);
    EXPECT_THROW(c.forEachRow("SELECT Nope FROM [24_T]", {}, [](const RowView&) {}), DbError);
}

namespace {
// A value of every kind SQLite keeps, with the edges of each.
std::vector<Value> everyKindOfValue() {
    return {Value(),
            Value(0),
            Value(-9007199254740993LL),
            Value(1234.5),
            Value(-0.25),
            Value(1e300),
            Value("194C"),
            Value(""),
            Value(QStringLiteral("\u0928\u093e\u092e \u00e9")),
            Value::blob(QByteArray("\0\1\xff", 3)),
            Value::blob(QByteArray())};
}
} // namespace

// A column looked up once reads as the row reads it, for every kind of
// value SQLite keeps: the value, its text and its text's bytes.
TEST_F(DbFixture, AColumnLookedUpOnceReadsAsTheRowReadsIt) {
    c.execute("CREATE TABLE Kinds (n INTEGER, v)");   // each value keeps its own type
    const std::vector<Value> values = everyKindOfValue();
    for (std::size_t i = 0; i < values.size(); ++i)
        c.execute("INSERT INTO Kinds (n, v) VALUES (?, ?)", {Value(int(i)), values[i]});
    std::size_t n = 0;
    c.forEachRow("SELECT v FROM Kinds ORDER BY n", {}, [&](const RowView& row) {
        SCOPED_TRACE(n);
        const RowView::Field f = row.field(0);
        EXPECT_EQ(f.isNull(), row.isNull(0));
        EXPECT_EQ(f.value(), row.value(0));
        EXPECT_EQ(f.value().type(), values[n].type());
        EXPECT_EQ(f.text(), row.text(0));
        EXPECT_EQ(f.text().isNull(), row.text(0).isNull());
        QByteArray roomOfField, roomOfRow;
        const QByteArrayView fromField = f.textBytes(roomOfField), fromRow = row.textBytes(0, roomOfRow);
        EXPECT_EQ(fromField.isNull(), fromRow.isNull());
        EXPECT_EQ(fromField.toByteArray(), fromRow.toByteArray());
        ++n;
    });
    EXPECT_EQ(n, values.size());
}

// A row copied out of the read gives, once the read has moved on and on
// another thread, the values the row gave, for every kind of value SQLite
// keeps; a value made into the same one keeps its string where the text is
// the one it holds, as the row's own valueInto does.
TEST_F(DbFixture, ARowCopiedOutOfTheReadGivesTheValuesTheRowGave) {
    c.execute("CREATE TABLE Kinds (n INTEGER, v, w)");   // each value keeps its own type
    // Each value twice in a row, beside another kind of value.
    std::vector<Value> values;
    for (const Value& v : everyKindOfValue()) values.insert(values.end(), {v, v});
    for (std::size_t i = 0; i < values.size(); ++i)
        c.execute("INSERT INTO Kinds (n, v, w) VALUES (?, ?, ?)",
                  {Value(int(i)), values[i], values[(i + 5) % values.size()]});
    std::vector<StoredRow> copies;
    std::vector<std::vector<Value>> gave;
    c.forEachRow("SELECT n, v, w FROM Kinds ORDER BY n", {}, [&](const RowView& row) {
        copies.emplace_back();
        copies.back().copy(row, 3);
        gave.push_back({row.value(0), row.value(1), row.value(2)});
    });
    ASSERT_EQ(copies.size(), values.size());
    std::thread([&] {
        Value held;
        for (std::size_t n = 0; n < copies.size(); ++n) {
            SCOPED_TRACE(n);
            EXPECT_EQ(copies[n].count(), 3);
            for (int k = 0; k < 3; ++k) {
                Value v;
                copies[n].valueInto(k, v);
                EXPECT_EQ(v, gave[n][size_t(k)]);
                EXPECT_EQ(v.type(), gave[n][size_t(k)].type());
            }
            const QString before = held.textIf() ? *held.textIf() : QString();
            copies[n].valueInto(1, held);
            EXPECT_EQ(held, values[n]);
            // A text of ASCII met again keeps the string made for it; one of
            // other characters is made afresh.
            const QString* now = held.textIf();
            if (now && !now->isEmpty()) {
                const bool again = n % 2 == 1, ascii = now->toLatin1() == now->toUtf8();
                EXPECT_EQ(now->constData() == before.constData(), again && ascii) << now->toStdString();
            }
        }
    }).join();
}

// Reads in a read transaction see one state of the file: another
// connection's commit in between is not seen until it ends, and it writes
// nothing, its end included (the file's bytes stay as they were). Inside a
// transaction already open it neither begins nor ends one.
TEST_F(DbFixture, AReadTransactionSeesOneStateOfTheFileAndWritesNothing) {
    c.execute("INSERT INTO T2 (Code) VALUES ('A')");
    Connection other;
    other.open(path, test::kTestKey);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    {
        ReadTransaction snapshot(c);
        EXPECT_TRUE(c.inTransaction());
        EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM T2").toInt64(), 1);
        const QByteArray before = file.readAll();
        // The other connection waits for the read to end before its commit
        // can land; it is let go when the snapshot ends.
        std::future<void> write = std::async(std::launch::async, [&] {
            other.execute("INSERT INTO T2 (Code) VALUES ('B')");
        });
        EXPECT_EQ(write.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
        EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM T2").toInt64(), 1);
        file.seek(0);
        EXPECT_EQ(file.readAll(), before);
        snapshot.end();
        EXPECT_FALSE(c.inTransaction());
        write.get();
    }
    EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM T2").toInt64(), 2);
    {
        const QByteArray before = (file.seek(0), file.readAll());
        { ReadTransaction snapshot(c); EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM T2").toInt64(), 2); }
        file.seek(0);
        EXPECT_EQ(file.readAll(), before);
    }
    Transaction outer(c);
    c.execute("INSERT INTO T2 (Code) VALUES ('C')");
    {
        ReadTransaction inside(c);
        EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM T2").toInt64(), 3);
    }
    EXPECT_TRUE(c.inTransaction());   // the outer one is still open, its row in it
    outer.commit();
    EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM T2").toInt64(), 3);
}

// Each row read into the same values: every value is the row's own, and a
// text repeated from the row before keeps the string already held; a text
// of the same length that differs (in an ASCII letter, or as a character
// whose UTF-8 bytes number as many as the held text's letters), a number
// after its own digits as text, or NULL, each replace it.
TEST_F(DbFixture, ValuesReadIntoTheSameKeepOnlyTheTextRepeated) {
    const std::vector<Value> names = {Value("194C"), Value("194C"), Value("194D"), Value("ab"),
                                      Value(QStringLiteral("\u00e9")), Value("12"), Value(12), Value(),
                                      Value("")};
    c.execute("CREATE TABLE Typeless (n INTEGER, v)");   // each value keeps its own type
    for (std::size_t i = 0; i < names.size(); ++i)
        c.execute("INSERT INTO Typeless (n, v) VALUES (?, ?)", {Value(int(i)), names[i]});
    Value held;
    QString before;
    std::vector<bool> kept;
    std::size_t n = 0;
    c.forEachRow("SELECT v FROM Typeless ORDER BY n", {}, [&](const RowView& row) {
        before = held.textIf() ? *held.textIf() : QString();
        row.valueInto(0, held);
        EXPECT_EQ(held, row.value(0)) << n;
        EXPECT_EQ(held.type(), names[n].type()) << n;
        kept.push_back(held.textIf() && !before.isNull() && held.textIf()->constData() == before.constData());
        ++n;
    });
    ASSERT_EQ(n, names.size());
    EXPECT_EQ(kept, (std::vector<bool>{false, true, false, false, false, false, false, false, false}));
}

// Rows placed by an order of their keys alone: each row read goes to its
// place in that order, a row the order did not see after the ordered ones
// in the order asked, and a second order starts afresh.
TEST_F(DbFixture, RowsArePlacedByTheOrderOfTheirKeys) {
    c.executeScript("CREATE TABLE P (n INTEGER, k INTEGER);");
    for (int k : {30, 10, 20, 10}) c.execute("INSERT INTO P (k) VALUES (?)", {k});
    RowPlaces places;
    std::vector<std::int64_t> keys;
    places.read(c, "SELECT rowid, k FROM P ORDER BY k, rowid", {},
                [&](const RowView& r) { keys.push_back(r.toInt64(1)); });
    EXPECT_EQ(keys, (std::vector<std::int64_t>{10, 10, 20, 30}));
    ASSERT_EQ(places.count(), 4u);
    std::vector<size_t> at;
    c.forEachRow("SELECT rowid FROM P", {}, [&](const RowView& r) { at.push_back(places.placeOf(r.toInt64(0))); });
    EXPECT_EQ(at, (std::vector<size_t>{3, 0, 2, 1}));   // rowids 1 to 4 in the order of k
    EXPECT_EQ(places.placeOf(99), 4u);
    EXPECT_EQ(places.placeOf(98), 5u);
    places.read(c, "SELECT rowid FROM P WHERE k = 20", {});
    EXPECT_EQ(places.count(), 1u);
    EXPECT_EQ(places.placeOf(3), 0u);
    EXPECT_EQ(places.placeOf(1), 1u);
}

// Keys close together are read in one pass over their range, scattered keys
// in batches: either way every asked key's row is seen once.
TEST_F(DbFixture, RowsOfKeysAreFoundWhetherCloseOrScattered) {
    c.executeScript("CREATE TABLE K (Code INTEGER PRIMARY KEY, Name TEXT);");
    {
        Transaction t(c);
        for (int i = 1; i <= 3000; ++i) c.execute("INSERT INTO K (Code, Name) VALUES (?, ?)", {i * 3, QString::number(i)});
        t.commit();
    }
    struct Case { const char* name; std::vector<std::int64_t> keys; };
    std::vector<std::int64_t> close, scattered;
    for (int i = 30; i <= 2400; i += 3) close.push_back(i);        // every stored code of a range
    for (int i = 1; i <= 900; ++i) scattered.push_back(i * 9 + 1);  // one in nine, few stored
    for (int i = 1; i <= 900; ++i) scattered.push_back(i * 9);      // and these are stored
    close.push_back(31);   // not stored
    close.push_back(30);   // twice
    const Case cases[] = {{"close", close}, {"scattered", scattered}, {"none", {}}};
    for (const Case& k : cases) {
        std::map<std::int64_t, int> seen;
        forEachRowOfKeys(c, "SELECT Code, Name FROM K", "Code", k.keys, [&](const RowView& row) {
            EXPECT_EQ(row.text(1), QString::number(row.toInt64(0) / 3));
            ++seen[row.toInt64(0)];
        });
        for (std::int64_t key : k.keys) {
            const bool stored = key % 3 == 0 && key >= 3 && key <= 9000;
            EXPECT_EQ(seen.count(key) ? seen[key] : 0, stored ? 1 : 0) << k.name << " " << key;
        }
    }
}

// The child of the test below: another program that holds a write
// transaction on the file its parent names (an exclusive lock, as a large
// save holds it) for the time named, then lets go.
TEST(ConnectionLockChild, HoldsTheFileLocked) {
    const QString path = test::childSetting("TDS_LOCK_FILE");
    if (path.isEmpty()) GTEST_SKIP() << "started by the lock test only";
    Connection c;
    c.open(path, test::kTestKey);
    c.execute("BEGIN EXCLUSIVE");
    c.execute("INSERT INTO T (A) VALUES (2)");
    QFile held(path + ".held");
    ASSERT_TRUE(held.open(QIODevice::WriteOnly));
    held.close();
    std::this_thread::sleep_for(std::chrono::milliseconds(test::childSetting("TDS_LOCK_MS").toInt()));
    c.rollbackTrans();
}

// A file that another program holds locked is waited for as by any
// statement, and opens when the lock clears within the wait; a lock that
// does not clear is told as the file being in use, never as a wrong
// password (a user told that might restore a backup over good data). The
// same when the file is attached to another connection.
TEST(Connection, AFileLockedByAnotherProgramIsWaitedForThenToldInUse) {
    QTemporaryDir dir;
    const QString path = dir.filePath("VDB.mdb"), other = dir.filePath("other.mdb");
    for (const QString& p : {path, other}) {
        Connection c;
        c.create(p, test::kTestKey);
        c.executeScript("CREATE TABLE T (A INTEGER); INSERT INTO T VALUES (1);");
    }
    struct Case { int holdMs; bool opens; };
    for (const Case& k : {Case{1500, true}, Case{8000, false}}) {
        SCOPED_TRACE(k.holdMs);
        QFile::remove(path + ".held");
        test::ChildEnd end = test::ChildEnd::Hung;
        std::thread holder([&] {
            end = test::runChild("ConnectionLockChild.HoldsTheFileLocked",
                                 {{"TDS_LOCK_FILE", path}, {"TDS_LOCK_MS", QString::number(k.holdMs)}});
        });
        for (int i = 0; i < 3000 && !QFileInfo::exists(path + ".held"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_TRUE(QFileInfo::exists(path + ".held"));
        // Opened, and attached beside another file, both while it is held.
        auto attached = std::async(std::launch::async, [&]() -> QString {
            Connection c;
            c.open(other, test::kTestKey);
            try {
                c.attach(path, test::kTestKey, "held");
                return QString::number(c.scalar("SELECT count(*) FROM held.T").toInt());
            } catch (const DbError& e) {
                return e.message();
            }
        });
        QString opened;
        try {
            Connection c;
            c.open(path, test::kTestKey);
            opened = QString::number(c.scalar("SELECT count(*) FROM T").toInt());
        } catch (const DbError& e) {
            opened = e.message();
        }
        const QString viaAttach = attached.get();
        for (const QString& got : {opened, viaAttach}) {
            if (k.opens) {
                EXPECT_EQ(got.toStdString(), "1") << "the other program's row was rolled back";
            } else {
                EXPECT_TRUE(got.contains("in use by another program")) << got.toStdString();
                EXPECT_TRUE(got.contains(path)) << got.toStdString();
                EXPECT_FALSE(got.contains("password")) << got.toStdString();
            }
        }
        holder.join();
        EXPECT_EQ(end, test::ChildEnd::Passed);
    }
}
