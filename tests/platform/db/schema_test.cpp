#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>
#include "platform/db/connection.h"
#include "platform/db/schema.h"
#include "support/testsupport.h"

using namespace tds;
using namespace tds::db;

namespace {

// Every table of the main database, spelled as the statements spell them.
const char* const kMainTables[] = {
    // shell
    "SYSPARAM", "MASTER_STATE", "Master_Country", "DeductorType_Master", "DeductorMinistry_Master",
    "NTR_REMITTANCES_Master",
    // deductor, group and reference masters
    "DEDUCTOR_MASTER", "GroupMaster", "ReasonMaster_Low_High_No_Deduction", "Collection_Code", "FORM_15I",
    "cl_master", "status_master",
    // deductees and rates
    "DEDUCTEE_MASTER", "RATES_MASTER", "NTR_PAY_Master",
    // quarterly statements
    "DEDUCTOR_TRANS", "CHALLAN_TRANS", "Deductee_Trans", "FILELOG", "ITNS281_NON", "XLInfo",
    "24_DEDUCTEE_TRANS", "24_PERQ_TRANS", "24_Salary_Trans", "Form_16_Deduct_Others_Annual",
    // corrections
    "DEDUCTOR_TRANS_CORR", "CHALLAN_TRANS_CORR", "24_Deductee_Trans_CORR", "24_Salary_Trans_CORR",
    "Deductee_Trans_CORR", "24_Perq_Trans_CORR", "FORM_16_CORR", "F16_GRD1_CORR", "F16AA_GRD_CORR",
    "FORM_16_REB_CORR", "FORM_16A_CORR",
    // certificates and their work tables
    "FORM_16", "FORM_16_REB", "F16_GRD1", "Form_12BA", "F12BA_GRD", "Form_16A", "Z_16A", "MYTESTTABLE",
    "F16_GRD1_ANNUAL", "Z_16_Annual", "Z_16_Annual_Dep", "Z_26Details", "F16AA_Grd", "Form_16_Deduct_Annual",
    "Form_16_GridDet_Annual", "F16AA_Grd_Annual", "FORM_16_Annual", "FORM_16A_ANNUAL", "FORM_16_REB_Annual",
    // annual headers and the tables only the conversion carries
    "DEDUCTOR_TRANS_ANNUAL", "16AA_Manul_Dedun_Trans", "16AA_Manul_Empr_Master", "16AA_Manul_Emyee_Master",
    "16AA_Manul_Rebate_Trans", "16AA_Manul_TaxDeposit_Trans", "16AA_Manul_Trans", "26QA", "ChallanDets",
    "ChalMan", "ChalMan1", "ITNS281", "SalaryDet", "transaction_26QA",
};

QStringList upper(QStringList l) {
    for (QString& s : l) s = s.toUpper();
    return l;
}

QString readResource(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return QString();
    return QString::fromUtf8(f.readAll());
}

struct SchemaFixture : ::testing::Test {
    QTemporaryDir dir;
    Connection c;
    void SetUp() override { test::makeDatabase(c, dir.filePath("VDB.mdb")); }
};

} // namespace

TEST_F(SchemaFixture, MainDatabaseHoldsEveryTableAndNoForeignOne) {
    const QStringList have = upper(c.tableNames());
    for (const char* t : kMainTables) EXPECT_TRUE(have.contains(QString::fromUtf8(t).toUpper())) << t;
    // The bank tables live in the bank database, the marker table only in backup files.
    for (const char* t : {"BANKMASTER", "BSR", "eBackUp"}) EXPECT_FALSE(have.contains(QString::fromUtf8(t).toUpper())) << t;
}

// The conversion copies rows by column position, so these layouts are checked
// in full and in order.
TEST_F(SchemaFixture, KeyTablesKeepTheirColumnsInOrder) {
    struct Case { const char* table; QStringList columns; };
    const Case cases[] = {
        {"DEDUCTOR_MASTER",
         {"DRCODE", "DNAME", "TAN", "PAN", "ADD1", "ADD2", "ADD3", "ADD4", "ADD5", "PIN", "STATE", "PHONE", "FAX",
          "GCODE", "EMAIL", "ACKNO", "STDCode", "DedType", "stCode", "PAOCD", "DDOCD", "MnstryCD", "MnstryOther",
          "PAOReg", "DDOReg", "UID", "UPass", "TRNumber", "AltrntSTDCode", "AltrntTelPhone", "AltrntEMail", "AIN",
          "GSTN"}},
        {"DEDUCTEE_MASTER",
         {"DECODE", "DNAME", "PAN", "ADD1", "ADD2", "ADD3", "ADD4", "ADD5", "PIN", "STATE", "FHNAME", "DrCode",
          "GCODE", "Designation", "DeducteeType", "Ded_Category", "PANHolderName", "DeRefNo", "CertNoIssued",
          "CntryCode", "EmailID", "PhoneNo", "TaxIDNo"}},
        {"CHALLAN_TRANS",
         {"SRNO", "SecCode", "AmtDed", "ChNo", "DtTrans", "BBC", "FMNo", "DRCODE", "PREV_YEAR", "QUARTER", "SurChg",
          "Cess", "Interest", "Others", "TotDeposit", "ChqNo", "BookEntry", "FQUARTER", "CHSRNO", "TDSINTERESTAMT",
          "TDSOTHERSAMT", "TDSTOTTAXDEPO", "TDSINCOMETAX", "TDSSURCHARGE", "TDSCESS", "CollCode", "RecNo24G",
          "DDOSeqNo", "ChqDt", "BankName", "TaxAppl", "TypPay", "Fee", "MinorHeadofChln", "Remarks"}},
        {"RATES_MASTER",
         {"Sec_Id", "TaxPerc_Comp", "SurPerc_Comp", "EdCessPerc_Comp", "TaxPerc_Others", "SurPerc_Others",
          "EdCessrPerc_Others", "Prev_Year"}},
        {"Form_16A",
         {"SRNO", "DRCODE", "Prev_Year", "TDS_CIRCLE", "NTR_PAY", "FROM_PERIOD", "TO_PERIOD", "FMNO", "QUARTER",
          "FQUARTER"}},
    };
    for (const Case& k : cases) EXPECT_EQ(c.columnNames(k.table), k.columns) << k.table;
}

TEST_F(SchemaFixture, KeyTablesCarryTheColumnsTheirUsersName) {
    struct Case { const char* table; QStringList columns; int count; };
    const Case cases[] = {
        {"24_DEDUCTEE_TRANS", {"SRNO", "DrCode", "Prev_Year", "FQUARTER", "DeCode", "ChSrNo", "DDRecNo", "RowNo",
                               "TDSITax", "TDSSChg", "EducationCess", "TotIncDed", "ChFee", "Ded16_4", "TaxSal"}, 70},
        // Both spellings of the assessee answer are written by different screens.
        {"DEDUCTOR_TRANS", {"SRNO", "DIZOAss", "ETDSASS", "RetrnFiledEarlier", "ToknNoFiledEarlier", "ToknNoDt",
                            "RespPerPAN"}, 52},
        {"DEDUCTOR_TRANS_CORR", {"DIZOAss", "ETDSASS", "LastTan", "LastRRRNum", "LastDedType", "ChDedrResDet",
                                 "ToknNoDt", "CorrFileDate"}, 56},
        {"24_Salary_Trans", {"CntOfPANLanlord", "WhthrOptTx_1115BAC", "AvrgRateSAFPrc3yrs", "Ded_80CCH_1_DedAmt",
                             "SDRecNo", "AmtPayCredit"}, 134},
        {"24_Salary_Trans_CORR", {"LastGrInc", "Updt_Code", "LastEducationCess", "WhthrOptTx_1115BAC"}, 137},
        {"Deductee_Trans", {"CollctOptOutTaxReg115BAC1A", "RecNo24G", "DDOSeqNo"}, 55},
        {"Deductee_Trans_CORR", {"LastAmtDed", "LastDeRefNo", "Updt_Code", "DDOSeqNo"}, 63},
        {"FORM_16", {"f80Other3", "TDSEdCess", "fquarter"}, 89},
        {"FORM_16_CORR", {"f80Other3", "TDSEdCess", "FQUARTER"}, 89},
        {"FORM_16_Annual", {"PrevEmplyrReprtdTaxAmtSal", "IncTot", "TEL", "f132b", "EmpSrNo", "WhthrOptTx_1115BAC"}, 122},
        {"DeductorType_Master", {"Srno", "dtypCode", "Desc"}, 3},
        {"ITNS281_NON", {"add1", "add2", "add3", "add4", "add5", "Fee"}, 36},
    };
    for (const Case& k : cases) {
        const QStringList have = upper(c.columnNames(k.table));
        EXPECT_EQ(have.size(), k.count) << k.table;
        for (const QString& col : k.columns) EXPECT_TRUE(have.contains(col.toUpper())) << k.table << "." << col.toStdString();
    }
}

TEST_F(SchemaFixture, DigitLeadingTableIsWrittenAndReadWithItsValueKinds) {
    c.execute("INSERT INTO [24_DEDUCTEE_TRANS] (SRNO, DrCode, Prev_Year, FQUARTER, DeCode, EmpSrNo, TDSITax, "
              "DtPayCredit, AmtPayCredit) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
              {1, 7, "2024", 4, 12, "007", "1500.00", QDate(2024, 3, 31), Decimal::parse("25000.50").value()});
    // The name is found whatever its case.
    Recordset rs = c.query("SELECT * FROM [24_deductee_trans] WHERE drcode = ? AND prev_year = ? AND fquarter = ?",
                           {7, "2024", 4});
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs.text("EmpSrNo"), "007");                      // text keeps its leading zeros
    EXPECT_EQ(rs.field("TDSITax").toDecimal(), Decimal(1500));  // an amount typed as text reads as a number
    EXPECT_EQ(rs.field("DtPayCredit").toDate(), QDate(2024, 3, 31));
    EXPECT_EQ(rs.field("AmtPayCredit").toDecimal(), Decimal::parse("25000.50").value());
    EXPECT_EQ(c.scalar("SELECT typeof(TDSITax) FROM [24_DEDUCTEE_TRANS]").toText(), "integer");
}

TEST_F(SchemaFixture, CodesHeldAsTextKeepTheirDigits) {
    struct Case { const char* table; const char* column; };
    const Case cases[] = {{"DEDUCTOR_MASTER", "PIN"}, {"DEDUCTOR_MASTER", "STATE"}, {"CHALLAN_TRANS", "BBC"},
                          {"CHALLAN_TRANS", "MinorHeadofChln"}, {"DEDUCTEE_MASTER", "CntryCode"},
                          {"24_Salary_Trans", "EmpSrNo"}, {"DEDUCTOR_TRANS", "STDCODE"}};
    for (const Case& k : cases) {
        const QString table = quoteName(k.table);
        c.execute(QString("INSERT INTO %1 (%2) VALUES (?)").arg(table, k.column), {"0510308"});
        const Value v = c.scalar(QString("SELECT %1 FROM %2 WHERE rowid = last_insert_rowid()").arg(k.column, table));
        EXPECT_EQ(v.type(), Value::Type::Text) << k.table << "." << k.column;
        EXPECT_EQ(v.toText(), "0510308") << k.table << "." << k.column;
    }
}

TEST_F(SchemaFixture, TextComparesWithoutCase) {
    c.execute("INSERT INTO DEDUCTEE_MASTER (DECODE, DNAME, PAN, DrCode) VALUES (?, ?, ?, ?)",
              {1, "Asha Rao", "abcde1234f", 3});
    c.execute("INSERT INTO GroupMaster (GCODE, GNAME) VALUES (?, ?)", {1, "Head Office"});
    EXPECT_EQ(c.scalar("SELECT DECODE FROM deductee_master WHERE PAN = ?", {"ABCDE1234F"}).toInt(), 1);
    EXPECT_EQ(c.scalar("SELECT count(*) FROM GroupMaster WHERE GNAME = ?", {"HEAD OFFICE"}).toInt(), 1);
}

TEST_F(SchemaFixture, RowIdentitiesAreUniqueButStatementKeysMayRepeat) {
    // A row number stated unique over the table refuses a second row.
    struct Dup { const char* insert; };
    const Dup unique[] = {
        {"INSERT INTO CHALLAN_TRANS (SRNO, DRCODE) VALUES (5, 1)"},
        {"INSERT INTO DEDUCTOR_MASTER (DRCODE, DNAME) VALUES (5, 'A')"},
        {"INSERT INTO [24_Salary_Trans] (SRNO, DrCode) VALUES (5, 1)"},
        {"INSERT INTO RATES_MASTER (Sec_Id, Prev_Year) VALUES (99901, '2024')"},
    };
    for (const Dup& d : unique) {
        c.execute(d.insert);
        EXPECT_THROW(c.execute(d.insert), DbError) << d.insert;
    }
    // Keys that only the screens keep apart are not enforced by the table.
    const Dup repeat[] = {
        {"INSERT INTO CHALLAN_TRANS (DRCODE, PREV_YEAR, FMNo, QUARTER, FQUARTER, CHSRNO) VALUES (1, '2024', '26', 'Y', 1, 1)"},
        {"INSERT INTO FORM_16 (SRNO, prev_year, drcode, dEcode, fquarter) VALUES (1, '2024', 1, 1, 4)"},
        {"INSERT INTO F12BA_GRD (SRNO, fcol2) VALUES (1, 'Accommodation')"},
        {"INSERT INTO Form_12BA (SRNO, Prev_Year, DrCode, DeCode) VALUES (1, '2024', 1, 1)"},
    };
    for (const Dup& d : repeat) {
        c.execute(d.insert);
        EXPECT_NO_THROW(c.execute(d.insert)) << d.insert;
    }
}

TEST(Schema, BankDatabaseHoldsBanksAndBranches) {
    QTemporaryDir dir;
    const QString path = dir.filePath("bsrcode.mdb");
    schema::createDatabase(path, test::kTestKey, schema::Kind::Bank);
    Connection c;
    c.open(path, test::kTestKey);
    EXPECT_TRUE(c.hasTable("BANKMASTER"));
    EXPECT_TRUE(c.hasTable("bsr"));
    EXPECT_FALSE(c.hasTable("DEDUCTOR_MASTER"));
    EXPECT_EQ(upper(c.columnNames("BSR")), QStringList({"BCODE", "BSRCODE", "BRADD"}));
    c.execute("INSERT INTO BANKMASTER (BCODE, BANKNAME) VALUES (?, ?)", {990001, "Test Bank"});
    c.execute("INSERT INTO BSR (BCODE, BSRCODE, BRADD) VALUES (?, ?, ?)", {990001, "ZZ99901", "MAIN BRANCH"});
    // A BSR code is stored once, whatever its case.
    EXPECT_THROW(c.execute("INSERT INTO BSR (BCODE, BSRCODE, BRADD) VALUES (?, ?, ?)", {990001, "zz99901", "OTHER"}),
                 DbError);
    EXPECT_EQ(c.scalar("SELECT BANKNAME FROM bankmaster b JOIN bsr s ON s.BCODE = b.BCODE WHERE s.BSRCODE = ?",
                       {"zz99901"}).toText(), "Test Bank");
}

TEST(Schema, BackupMarkerTableIsMadeOnlyInBackupFiles) {
    for (const QString& f : schema::schemaFiles(schema::Kind::Main)) EXPECT_FALSE(f.contains("/backup_")) << f.toStdString();
    const QString script = readResource(":/schema/backup_01.sql");
    ASSERT_FALSE(script.isEmpty());
    QTemporaryDir dir;
    Connection c;
    c.create(dir.filePath("BlankVDB.mdb"), test::kTestKey);
    c.executeScript(script);
    EXPECT_EQ(c.columnNames("eBackUp"), QStringList({"BDate", "BTime", "BQrt", "BYear", "BProperty", "Version"}));
}
