// The merge of another data file: the two lists, new codes and serials for
// the groups, masters, statement headers and challans of the ticked
// deductors, the removal of ticked duplicates, one transaction for all of
// it, and the window's checks of the chosen file.
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include "transfer_support.h"
#include "platform/ui/grid.h"
#include "transfer/Backup.h"
#include "transfer/Merge.h"
#include "transfer/frmUpdateDataBase.h"
#include "transfer/TransferCommands.h"
#include "shell/Dispatcher.h"
#include "support/testsupport.h"
#include "support/window_keys.h"

// Texts in failure messages as texts.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

using namespace tds;
using namespace tds::transfer;

namespace {

class MergeTest : public transfer_test::TransferTest {
protected:
    QStringList rows(const QString& sql, const db::Params& p = {}) {
        QStringList out;
        for (auto rs = db().query(sql, p); !rs.eof(); rs.moveNext()) {
            QStringList r;
            for (int i = 0; i < rs.fieldCount(); ++i) r << rs.field(i).toText();
            out << r.join(u'|');
        }
        return out;
    }
    Merge::Outcome merge(const QString& file, const std::vector<TickedDeductor>& ticked) {
        return Merge(db(), file, key_).run(ticked);
    }
};

TEST_F(MergeTest, EverySourceDeductorIsInOneList) {
    addDeductor(db(), 1, "Alpha Ltd", "AAAAA1111A");
    addDeductor(db(), 2, "Beta Ltd", "BBBBB2222B");
    db::Connection src;
    makeDataFile(src, "src.mdb");
    struct Case { const char* name; const char* pan; bool duplicate; } cases[] = {
        {"Alpha Ltd", "AAAAA1111A", true},     // both on one current deductor
        {"ALPHA LTD", "aaaaa1111a", true},     // case ignored
        {"Alpha Ltd", "BBBBB2222B", false},    // name of one, PAN of another
        {"Alpha Ltd", "CCCCC3333C", false},    // name alone
        {"Gamma", "AAAAA1111A", false},        // PAN alone
        {"Alpha Ltd ", "AAAAA1111A", false},   // no trimming
        {"Delta", "", false},                  // no PAN
    };
    int code = 1;
    for (const Case& c : cases) addDeductor(src, code++, c.name, c.pan);
    const DeductorLists lists = BuildDeductorLists(db(), src);
    ASSERT_EQ(lists.duplicates.size() + lists.fresh.size(), std::size(cases));
    for (const SourceDeductor& d : lists.duplicates) EXPECT_TRUE(cases[d.drCode - 1].duplicate) << d.name.toStdString();
    for (const SourceDeductor& d : lists.fresh) EXPECT_FALSE(cases[d.drCode - 1].duplicate) << d.name.toStdString();
}

// A backup of two deductors (one in a group) merged into a database that
// holds one of them and rows of others.
class MergeOfBackup : public MergeTest {
protected:
    void SetUp() override {
        MergeTest::SetUp();
        // The source database, backed up whole.
        {
            db::Connection src;
            const QString p = makeDataFile(src, "other.mdb");
            addGroup(src, 3, "Head Office");
            addDeductor(src, 5, "Alpha Ltd", "AAAAA1111A", 3);
            addDeductor(src, 6, "Beta Ltd", "BBBBB2222B");
            addDeductee(src, 51, 5, 3, "Emp A", "PANEA1111A");
            addDeductee(src, 52, 5, 3, "Emp B", "PANEB1111B");
            addDeductee(src, 61, 6, 0, "Emp A", "PANEA1111A");
            for (int sr : {9, 4}) addChallan(src, sr, 5, "2024", 1);
            addChallan(src, 2, 6, "2023", 4);
            addHeader(src, 3, 5, "2024", 1);
            addHeader(src, 1, 6, "2023", 4);
            src.execute("INSERT INTO DEDUCTOR_TRANS_CORR (SrNo, DrCode, Prev_Year, LastTan) VALUES (1, 5, '2024', '  TANL  ')");
            src.execute("INSERT INTO DEDUCTOR_TRANS_ANNUAL (SrNo, DrCode, Prev_Year, FQuarter, Quarter) VALUES (1, 6, '2024', 0, 'Y')");
            src.execute("INSERT INTO CHALLAN_TRANS_CORR (SrNo, DrCode, LastTrChNo) VALUES (1, 6, ' 55 ')");
            src.close();
            // Back it up through the backup itself.
            DIZO_Main::OpenConnection(0);
            QDir().mkpath(path("out"));
            BackupSelection sel;
            sel.deductors = {{5, 3}, {6, 0}};
            const auto out = BackupRun(p, key_, {}).run(sel, path("out"));
            ASSERT_TRUE(out.finished) << out.error.toStdString();
            backup_ = out.file;
            DIZO_Main::OpenConnection(1);
        }
        // The current database: Beta under code 1 with rows, others' rows.
        addGroup(db(), 1, "Branch");
        addDeductor(db(), 1, "Beta Ltd", "BBBBB2222B");
        addDeductor(db(), 2, "Other", "OOOOO0000O", 1);
        addDeductee(db(), 1, 1, 0, "Old Emp", "PANOLD111A");
        addDeductee(db(), 2, 2, 1, "Emp A", "PANEA1111A");     // another deductor's, same name and PAN
        addChallan(db(), 1, 1, "2022", 1);
        addChallan(db(), 7, 2, "2022", 1);
        addHeader(db(), 1, 1, "2022", 1);
        addHeader(db(), 5, 2, "2022", 1);
    }
    QString backup_;
};

TEST_F(MergeOfBackup, TwoDeductorsComeUnderNewCodesAndSerials) {
    const auto out = merge(backup_, {{"Alpha Ltd", "AAAAA1111A", false}, {"BETA LTD", "BBBBB2222B", true}});
    ASSERT_EQ(out.result, Merge::Outcome::Result::Merged) << out.error.toStdString();
    // Beta (code 1) went with its rows; the two come in as 2+1 and 2+2.
    EXPECT_EQ(rows("SELECT DrCode, DName, GCode, TRNumber, UID IS NULL, Add1 FROM DEDUCTOR_MASTER ORDER BY DrCode"),
              (QStringList{"2|Other|1|TR1|0|  road 2  ", "3|Alpha Ltd|2|TR1|1|road 5", "4|Beta Ltd|0|TR1|1|road 6"}));
    EXPECT_EQ(rows("SELECT GCode, GName, GAddress FROM GroupMaster ORDER BY GCode"),
              (QStringList{"1|Branch|Addr Branch", "2|Head Office|Addr Head Office"}));
    // Deductees: the group's for Alpha, matched only within the deductor.
    EXPECT_EQ(rows("SELECT DeCode, DrCode, GCode, DName FROM DEDUCTEE_MASTER ORDER BY DeCode"),
              (QStringList{"2|2|1|Emp A", "3|3|2|Emp A", "4|3|2|Emp B", "5|4|0|Emp A"}));
    // Challans: new serials above the highest, in the source's SrNo order;
    // the removed duplicate's challan is gone with it.
    EXPECT_EQ(rows("SELECT SrNo, DrCode, Prev_Year, ChSrNo, ChqNo, Fee FROM CHALLAN_TRANS ORDER BY SrNo"),
              (QStringList{"7|2|2022|70|  77  |5", "8|3|2024|40|77|5", "9|3|2024|90|77|5", "10|4|2023|20|77|5"}));
    EXPECT_EQ(rows("SELECT SrNo, DrCode, LastTrChNo FROM CHALLAN_TRANS_CORR"), QStringList{"1|4|55"});
    // Headers: trimmed and as-read columns, a half to even, every column shared.
    EXPECT_EQ(rows("SELECT SrNo, DrCode, Prev_Year, PerName, CITAddr, NoMedia, RRRNum, RespPerPAN FROM DEDUCTOR_TRANS ORDER BY SrNo"),
              (QStringList{"5|2|2022|  Ravi  |  cit  |2.5|123456789012345|ABCDE1234F",
                           "6|3|2024|Ravi|  cit  |2|123456789012345|ABCDE1234F",
                           "7|4|2023|Ravi|  cit  |2|123456789012345|ABCDE1234F"}));
    EXPECT_EQ(rows("SELECT SrNo, DrCode, LastTan, PerName FROM DEDUCTOR_TRANS_CORR"), QStringList{"1|3|TANL|"});
    EXPECT_EQ(rows("SELECT SrNo, DrCode, Quarter FROM DEDUCTOR_TRANS_ANNUAL"), QStringList{"1|4|Y"});
    ASSERT_EQ(out.deductors.size(), 2u);
    EXPECT_EQ(out.deductors[0].newCode, 3);
    EXPECT_EQ(out.deductors[0].newGroup, 2);
}

TEST_F(MergeOfBackup, AFailingInsertLeavesTheTargetExactlyAsBefore) {
    db().execute("CREATE TRIGGER refuse BEFORE INSERT ON DEDUCTOR_TRANS_ANNUAL BEGIN SELECT RAISE(ABORT, 'annual refused'); END");
    const QStringList before = dump(db());
    const auto out = merge(backup_, {{"Alpha Ltd", "AAAAA1111A", false}, {"Beta Ltd", "BBBBB2222B", true}});
    EXPECT_EQ(out.result, Merge::Outcome::Result::Failed);
    EXPECT_TRUE(out.error.contains("Beta Ltd")) << out.error.toStdString();
    EXPECT_TRUE(out.error.contains("DEDUCTOR_TRANS_ANNUAL"));
    EXPECT_TRUE(out.error.contains("annual refused"));
    EXPECT_EQ(dump(db()), before);
    EXPECT_FALSE(db().isAttached("src"));
}

TEST_F(MergeOfBackup, NothingTickedChangesNothing) {
    const QStringList before = dump(db());
    EXPECT_EQ(merge(backup_, {}).result, Merge::Outcome::Result::NothingFound);
    EXPECT_EQ(merge(backup_, {{"Nobody", "NNNNN0000N", false}}).result, Merge::Outcome::Result::NothingFound);
    EXPECT_EQ(dump(db()), before);
}

TEST_F(MergeOfBackup, WindowListsTicksAndMerges) {
    transfer_test::Dialogs dialogs;
    frmUpdateDataBase w;
    tds::ui::DialogScript::answerOpenFile(backup_);
    tds::test::mousePress(w.cmdOpen);
    ASSERT_TRUE(w.SourceReady());
    EXPECT_TRUE(w.cmdUpdate->isVisibleTo(&w));
    EXPECT_EQ(w.msData->Rows(), 16);
    EXPECT_EQ(w.msData->TextMatrix(2, 0), "Deductor");
    EXPECT_EQ(w.msData->TextMatrix(2, 1), "2");
    EXPECT_EQ(w.msData->TextMatrix(2, 2), "2");
    ASSERT_EQ(w.msNewData->Rows(), 2);
    ASSERT_EQ(w.msDuplicate->Rows(), 2);
    EXPECT_EQ(w.msDuplicate->TextMatrix(1, 1), "Beta Ltd");
    w.ClickTick(w.msNewData, 0);                 // the heading ticks all
    EXPECT_TRUE(w.IsTicked(w.msNewData, 1));
    tds::ui::DialogScript::answerMessage(tds::ui::MsgResult::OK);
    tds::test::mousePress(w.cmdUpdate);
    EXPECT_EQ(dialogs.messages(), QStringList{"The database has been updated successfully."});
    EXPECT_FALSE(w.SourceReady());
    EXPECT_EQ(rows("SELECT DName FROM DEDUCTOR_MASTER ORDER BY DrCode"), (QStringList{"Beta Ltd", "Other", "Alpha Ltd"}));
    tds::test::mousePress(w.cmdUpdate);                        // no second merge
    EXPECT_EQ(dialogs.messages().size(), 1);
}

// A backup that is damaged, or lacks a table every data file has, is
// refused whole before the first row is deleted or written: the message
// names the file, the table, and for a value the row and the column; every
// table of the current database is as it was. Alpha's row 1 of the
// deduction rows is added to the backup with the damage.
TEST_F(MergeOfBackup, ADamagedBackupIsRefusedWithNothingChanged) {
    const char* const row = "INSERT INTO Deductee_Trans (SRNO, DRCODE, DECODE, AMTPAY, DtAmtPaid, Pan) VALUES ";
    // The table made again without the column.
    auto without = [&](const QString& table, const QString& column) {
        db::Connection b;
        b.open(backup_, key_);
        QStringList keep = b.columnNames(table);
        keep.removeAll(column);
        const QString t = db::quoteName(table);
        return QStringLiteral("CREATE TABLE t AS SELECT %1 FROM %2; DROP TABLE %2; ALTER TABLE t RENAME TO %2").arg(keep.join(u','), t);
    };
    struct Case { QString damage; const char* said; } cases[] = {
        {"DROP TABLE Deductee_Trans", "it has no table DEDUCTEE_TRANS, which every data file has"},
        {"DROP TABLE Deductee_Trans; CREATE VIEW Deductee_Trans AS SELECT * FROM CHALLAN_TRANS",
         "it has no table DEDUCTEE_TRANS, which every data file has"},
        {"DROP TABLE CHALLAN_TRANS_CORR", "it has no table CHALLAN_TRANS_CORR"},
        {"CREATE TABLE t AS SELECT SrNo, Prev_Year FROM DEDUCTOR_TRANS; DROP TABLE DEDUCTOR_TRANS; ALTER TABLE t RENAME TO DEDUCTOR_TRANS",
         "its table DEDUCTOR_TRANS has no column DrCode"},
        {QString(row) + "(1, 5, 51, 'lots', NULL, 'P')", "table DEDUCTEE_TRANS, row 1, column AMTPAY holds the text \"lots\" where a number belongs"},
        {QString(row) + "(1, 5, 51, x'00ff', NULL, 'P')", "table DEDUCTEE_TRANS, row 1, column AMTPAY holds binary data"},
        {QString(row) + "(1, 5, 51, '1,000.00', NULL, 'P')", "column AMTPAY holds the text \"1,000.00\""},
        {QString(row) + "(1, 5, 51, 10, 'soon', 'P')", "column DtAmtPaid holds \"soon\", which is no date"},
        {QString(row) + "(1, 5, 51, 10, '2024-02-30', 'P')", "column DtAmtPaid holds \"2024-02-30\", which is no date"},
        {QString(row) + "(1, 5, 51, 10, NULL, 'P' || char(0) || 'Q')", "column Pan holds a control character"},
        // Amounts the program's decimals cannot hold, beyond the paise,
        // below zero (they once came in, shown as -567041950362119.13,
        // -922337203685477.58 and -5000.00).
        {QString(row) + "(1, 5, 51, 12345678901234567, NULL, 'P')",
         "table DEDUCTEE_TRANS, row 1, column AMTPAY holds 12345678901234567, a number beyond the largest amount the program holds"},
        {QString(row) + "(1, 5, 51, 1e308, NULL, 'P')", "column AMTPAY holds 1.0e+308, a number beyond the largest amount"},
        {QString(row) + "(1, 5, 51, '99999999999999999', NULL, 'P')", "column AMTPAY holds 99999999999999999, a number beyond"},
        {QString(row) + "(1, 5, 51, -5000, NULL, 'P')", "table DEDUCTEE_TRANS, row 1, column AMTPAY holds -5000, an amount below zero"},
        {QString(row) + "(1, 5, 51, '-0.5', NULL, 'P')", "column AMTPAY holds -0.5, an amount below zero"},
        {QString(row) + "(1, 5, 51, 100.125, NULL, 'P')", "column AMTPAY holds 100.125, an amount with more than two decimals"},
        {"UPDATE CHALLAN_TRANS SET Interest = -1 WHERE DrCode = 6", "table CHALLAN_TRANS, row 1, column Interest holds -1, an amount below zero"},
        {"INSERT INTO [24_Salary_Trans] (SRNO, DeCode, DrCode, Prev_Year, EmpSrNo, AmtSal) VALUES (1, 51, 5, '2024', '1', -100)",
         "table 24_SALARY_TRANS, row 1, column AmtSal holds -100, an amount below zero"},
        {"UPDATE DEDUCTEE_MASTER SET DName = 'Emp' || char(10) || 'B' WHERE DeCode = 52", "table DEDUCTEE_MASTER, row 2, column DNAME holds a control character"},
        {"UPDATE DEDUCTOR_MASTER SET Add1 = 'road' || char(127) WHERE DrCode = 6", "table DEDUCTOR_MASTER, row 2, column ADD1 holds a control character"},
        {"UPDATE DEDUCTOR_MASTER SET Add1 = 'road ' || char(133) WHERE DrCode = 6", "column ADD1 holds a control character"},
        // The deductor master's pages are the deduction rows' (it once came
        // in as six nameless deductors).
        {"PRAGMA writable_schema = ON; UPDATE sqlite_master SET rootpage = (SELECT rootpage FROM sqlite_master WHERE "
         "name = 'Deductee_Trans') WHERE name = 'DEDUCTOR_MASTER'",
         "is damaged and cannot be taken: the check of its pages found"},
        // Deduction rows without year and quarter, and salary rows without
        // their deductee, a table's rows without their parent's serial: the
        // columns the rows are kept by (a file of an older layout lacking
        // others is copied).
        {"CREATE TABLE t AS SELECT SRNO, DRCODE, DECODE FROM Deductee_Trans; DROP TABLE Deductee_Trans; "
         "ALTER TABLE t RENAME TO Deductee_Trans",
         "its table DEDUCTEE_TRANS has no column PREV_YEAR, which the rows it gives need: the table is damaged"},
        {without("24_Salary_Trans", "DeCode"), "its table 24_SALARY_TRANS has no column DeCode"},
        // A column every layout has had (the amount paid, its date): never
        // taken for an older layout's, whose rows would come in with 0.
        {without("Deductee_Trans", "AMTPAY"),
         "its table DEDUCTEE_TRANS has no column AMTPAY, which every layout of this program has had: the table is damaged"},
        {without("Deductee_Trans", "DtAmtPaid"), "its table DEDUCTEE_TRANS has no column DtAmtPaid, which every layout"},
        {without("CHALLAN_TRANS", "AmtDed"), "its table CHALLAN_TRANS has no column AmtDed, which every layout"},
        {without("FORM_16_REB", "SRNO"), "its table FORM_16_REB has no column SRNO"},
        // Refused half way through the copy, the duplicate removed and
        // Alpha's rows written by then: a line of Beta's Form 12BA, and a
        // second deductee of Beta's that takes the first one's row.
        {"INSERT INTO FORM_12BA (SrNo, DrCode, DeCode) VALUES (1, 6, 61); "
         "INSERT INTO F12BA_GRD (SrNo, fcol2) VALUES (1, 'a' || char(10) || 'b')",
         "table F12BA_GRD, row 1, column fcol2 holds a control character"},
        {"INSERT INTO DEDUCTEE_MASTER (DeCode, DrCode, GCode, DName, PAN, Add1) VALUES (62, 6, 0, 'Emp A', 'PANEA1111A', 'x' || char(9))",
         "table DEDUCTEE_MASTER, row 4, column ADD1 holds a control character"},
    };
    const QStringList before = dump(db());
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damage.toStdString());
        const QString file = path(QStringLiteral("damaged%1.mdb").arg(++n));
        ASSERT_TRUE(QFile::copy(backup_, file));
        {
            db::Connection b;
            b.open(file, key_);
            b.executeScript(c.damage);
        }
        const auto out = merge(file, {{"Alpha Ltd", "AAAAA1111A", false}, {"Beta Ltd", "BBBBB2222B", true}});
        EXPECT_EQ(out.result, Merge::Outcome::Result::Failed);
        EXPECT_TRUE(out.error.contains(QDir::toNativeSeparators(file))) << out.error.toStdString();
        EXPECT_TRUE(out.error.contains(c.said)) << out.error.toStdString();
        EXPECT_TRUE(out.error.endsWith("Nothing has been changed.")) << out.error.toStdString();
        EXPECT_EQ(dump(db()), before);
    }
}

// As the restore window runs it (its events handled at each yield): the
// window is let paint while the file's pages are checked, before the first
// step is told; a file whose pages do not hold together is refused as
// without the window, and a sound one merged.
TEST_F(MergeOfBackup, TheWindowPaintsWhileTheFilesPagesAreChecked) {
    QStringList events;
    Merge::Hooks hooks;
    hooks.status = [&](const QString&) { events << "S"; };
    hooks.yield = [&] { events << "Y"; };
    const QString damaged = path("pages.mdb");
    ASSERT_TRUE(QFile::copy(backup_, damaged));
    {
        db::Connection b;
        b.open(damaged, key_);
        b.executeScript("PRAGMA writable_schema = ON; UPDATE sqlite_master SET rootpage = (SELECT rootpage FROM "
                        "sqlite_master WHERE name = 'Deductee_Trans') WHERE name = 'DEDUCTOR_MASTER'");
    }
    const QStringList before = dump(db());
    const auto refused = Merge(db(), damaged, key_, hooks).run({{"Alpha Ltd", "AAAAA1111A", false}});
    EXPECT_EQ(refused.result, Merge::Outcome::Result::Failed);
    EXPECT_TRUE(refused.error.contains("is damaged and cannot be taken: the check of its pages found")) << refused.error.toStdString();
    EXPECT_EQ(dump(db()), before);
    ASSERT_FALSE(events.isEmpty());
    EXPECT_EQ(events.first(), "Y");

    events.clear();
    const auto out = Merge(db(), backup_, key_, hooks).run({{"Alpha Ltd", "AAAAA1111A", false}});
    ASSERT_EQ(out.result, Merge::Outcome::Result::Merged) << out.error.toStdString();
    ASSERT_FALSE(events.isEmpty());
    EXPECT_EQ(events.first(), "Y");
    EXPECT_TRUE(events.contains("S"));
}

// The same through the window, by the mouse: a backup without its
// deduction rows, or whose pages do not hold together, is refused when it
// is opened; one with text in an amount when Update is pressed. The
// database stays as it was.
TEST_F(MergeOfBackup, TheRestoreWindowRefusesADamagedBackup) {
    transfer_test::Dialogs dialogs;
    const QStringList before = dump(db());
    auto damaged = [&](const QString& name, const QString& damage) {
        const QString file = path(name);
        EXPECT_TRUE(QFile::copy(backup_, file));
        db::Connection b;
        b.open(file, key_);
        b.executeScript(damage);
        return file;
    };
    auto tickAll = [](tds::ui::FlexGrid* g) {
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->viewport()->mapFrom(g, g->cellRect(0, 0).center()));
    };
    {
        frmUpdateDataBase w;
        w.show();
        const QString file = damaged("nodeductions.mdb", "DROP TABLE Deductee_Trans");
        tds::ui::DialogScript::answerOpenFile(file);
        tds::ui::DialogScript::answerMessage(tds::ui::MsgResult::OK);
        QTest::mouseClick(w.cmdOpen, Qt::LeftButton);
        EXPECT_FALSE(w.SourceReady());
        ASSERT_FALSE(dialogs.messages().isEmpty());
        EXPECT_TRUE(dialogs.messages().back().contains("has no table DEDUCTEE_TRANS")) << dialogs.messages().back().toStdString();
        EXPECT_EQ(w.msDuplicate->Rows(), 1);
        QTest::mouseClick(w.cmdUpdate, Qt::LeftButton);   // starts nothing
        EXPECT_EQ(dump(db()), before);
    }
    {
        // A file whose pages do not hold together: nothing is read from it,
        // not even the counts.
        frmUpdateDataBase w;
        w.show();
        const QString file = damaged("swapped.mdb", "PRAGMA writable_schema = ON; UPDATE sqlite_master SET rootpage = "
                                                    "(SELECT rootpage FROM sqlite_master WHERE name = 'Deductee_Trans') "
                                                    "WHERE name = 'DEDUCTOR_MASTER'");
        tds::ui::DialogScript::answerOpenFile(file);
        tds::ui::DialogScript::answerMessage(tds::ui::MsgResult::OK);
        QTest::mouseClick(w.cmdOpen, Qt::LeftButton);
        EXPECT_FALSE(w.SourceReady());
        ASSERT_FALSE(dialogs.messages().isEmpty());
        EXPECT_TRUE(dialogs.messages().back().contains(QDir::toNativeSeparators(file) + " is damaged and cannot be taken"))
            << dialogs.messages().back().toStdString();
        EXPECT_EQ(w.msNewData->Rows(), 1);
        EXPECT_NE(w.msData->TextMatrix(1, 0), "Group");
        QTest::mouseClick(w.cmdUpdate, Qt::LeftButton);   // starts nothing
        EXPECT_EQ(dump(db()), before);
    }
    frmUpdateDataBase w;
    w.show();
    const QString file = damaged("lots.mdb", "INSERT INTO Deductee_Trans (SRNO, DRCODE, DECODE, AMTPAY) VALUES (1, 6, 61, 'lots')");
    tds::ui::DialogScript::answerOpenFile(file);
    QTest::mouseClick(w.cmdOpen, Qt::LeftButton);
    ASSERT_TRUE(w.SourceReady());
    tickAll(w.msNewData);
    tickAll(w.msDuplicate);
    ASSERT_TRUE(w.IsTicked(w.msDuplicate, 1));
    tds::ui::DialogScript::answerMessage(tds::ui::MsgResult::OK);
    QTest::mouseClick(w.cmdUpdate, Qt::LeftButton);
    ASSERT_FALSE(dialogs.messages().isEmpty());
    EXPECT_TRUE(dialogs.messages().back().contains("table DEDUCTEE_TRANS, row 1, column AMTPAY holds the text \"lots\""))
        << dialogs.messages().back().toStdString();
    EXPECT_EQ(dump(db()), before);
}

// The incomes and taxes that may honestly be below zero come in as they
// are: a loss from a house, the totals built on it, the tax refunded.
TEST_F(MergeOfBackup, IncomesAndTaxesBelowZeroComeInAsTheyAre) {
    {
        db::Connection b;
        b.open(backup_, key_);
        b.execute("INSERT INTO [24_Salary_Trans] (SRNO, DeCode, DrCode, Prev_Year, EmpSrNo, AmtSal, IncChg, IncHP, GrInc, "
                  "TotTaxInc, NetTax, TaxPayRef) VALUES (1, 51, 5, '2024', '1', 150000.5, 100000, -200000, -100000, -100000, "
                  "0, -1500.25)");
    }
    const auto out = merge(backup_, {{"Alpha Ltd", "AAAAA1111A", false}, {"Beta Ltd", "BBBBB2222B", true}});
    ASSERT_EQ(out.result, Merge::Outcome::Result::Merged) << out.error.toStdString();
    EXPECT_EQ(rows("SELECT AmtSal, IncChg, IncHP, GrInc, TotTaxInc, NetTax, TaxPayRef FROM [24_Salary_Trans]"),
              QStringList{"150000.5|100000|-200000|-100000|-100000|0|-1500.25"});
}

// A table an older backup lacks keeps the current rows: the replaced
// deductor's rows of it stay with the deductor that comes in its place,
// and tables the merge never fills lose nothing either.
TEST_F(MergeOfBackup, ATableTheBackupLacksKeepsItsRows) {
    {
        db::Connection b;
        b.open(backup_, key_);
        b.execute("DROP TABLE FORM_16A_ANNUAL");
    }
    db().execute("INSERT INTO FORM_16A_ANNUAL (SrNo, DrCode, Prev_Year) VALUES (1, 1, 'beta'), (2, 2, 'other')");
    db().execute("INSERT INTO FILELOG (DrCode, Prev_Year, FQuarter) VALUES (1, 'beta', 1), (2, 'other', 1)");
    const auto out = merge(backup_, {{"Alpha Ltd", "AAAAA1111A", false}, {"Beta Ltd", "BBBBB2222B", true}});
    ASSERT_EQ(out.result, Merge::Outcome::Result::Merged) << out.error.toStdString();
    const QString beta = QString::number(out.deductors.at(1).newCode);
    for (const char* t : {"FORM_16A_ANNUAL", "FILELOG"})
        EXPECT_EQ(rows(QStringLiteral("SELECT m.DName, f.Prev_Year FROM %1 f JOIN DEDUCTOR_MASTER m ON m.DrCode = f.DrCode ORDER BY f.Prev_Year").arg(t)),
                  (QStringList{"Beta Ltd|beta", "Other|other"})) << t;
}

// Every row of a chosen deductor comes in with the deductee it names, or
// the merge is refused naming the rows. The smallest backup that shows it:
// Alpha (5) with its deductee 51, and Beta (6) whose deduction rows name
// Alpha's deductee; only Beta is merged. Rows that name no deductee of the
// file refuse it; and rows the current database drops without a word (a
// trigger here) are counted against the file's and undo the merge.
TEST_F(MergeTest, EveryRowOfAChosenDeductorComesInOrTheMergeIsRefused) {
    struct Case {
        const char* name;
        const char* rows;      // Beta's deduction rows: (SRNO, DECODE, AMTPAY)
        const char* current;   // done to the current database first
        const char* said;      // "" when the merge goes through
    } cases[] = {
        {"another deductor's deductee", "(1, 51, 100), (2, 51, 200)", "", ""},
        {"and one of its own", "(1, 51, 100), (2, 61, 200), (3, 51, 300)", "", ""},
        {"a deductee the file lacks", "(1, 51, 100), (2, 99, 200), (3, NULL, 300)", "",
         "the deductor \"Beta Ltd\" has 2 row(s) in its table DEDUCTEE_TRANS that name no deductee the file holds: "
         "row 2 (deductee code 99), row 3 (no deductee code)"},
        {"rows dropped on the way", "(1, 51, 100), (2, 51, 200)",
         "CREATE TRIGGER drop_rows BEFORE INSERT ON Deductee_Trans BEGIN SELECT RAISE(IGNORE); END",
         "Table: Deductee_Trans\nThe file holds 2 row(s) of the deductor in this table, but 0 came in."},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db::Connection src;
        const QString file = makeDataFile(src, QStringLiteral("backup%1.mdb").arg(++n));
        addDeductor(src, 5, "Alpha Ltd", "AAAAA1111A");
        addDeductor(src, 6, "Beta Ltd", "BBBBB2222B");
        addDeductee(src, 51, 5, 0, "Emp A", "PANEA1111A");
        addDeductee(src, 61, 6, 0, "Emp B", "PANEB1111B");
        src.execute(QStringLiteral("INSERT INTO Deductee_Trans (SRNO, DECODE, AMTPAY, DRCODE, Prev_Year, FQuarter) VALUES %1")
                        .arg(QString(c.rows).replace(")", ", 6, '2024', 1)")));
        src.close();
        db().execute("DROP TRIGGER IF EXISTS drop_rows");
        db().execute("DELETE FROM DEDUCTOR_MASTER");
        db().execute("DELETE FROM DEDUCTEE_MASTER");
        db().execute("DELETE FROM Deductee_Trans");
        if (*c.current) db().execute(c.current);
        const QStringList before = dump(db());
        const auto out = merge(file, {{"Beta Ltd", "BBBBB2222B", false}});
        if (!*c.said) {
            ASSERT_EQ(out.result, Merge::Outcome::Result::Merged) << out.error.toStdString();
            // Each row under Beta's new code, with a deductee of Beta's of
            // the name and PAN it named: Beta's own first, then Alpha's it
            // names.
            QStringList expected;
            for (const QString& row : QString(c.rows).split("), (")) {
                const QStringList v = QString(row).remove('(').remove(')').split(", ");
                expected << QStringLiteral("Beta Ltd|%1|%2").arg(v[1] == "51" ? "Emp A" : "Emp B", v[2]);
            }
            EXPECT_EQ(rows("SELECT m.DName, e.DName, t.AmtPay FROM Deductee_Trans t JOIN DEDUCTOR_MASTER m ON m.DrCode = t.DrCode "
                           "JOIN DEDUCTEE_MASTER e ON e.DeCode = t.DeCode AND e.DrCode = t.DrCode ORDER BY t.AmtPay"),
                      expected);
            EXPECT_EQ(rows("SELECT DName FROM DEDUCTEE_MASTER ORDER BY DeCode"), (QStringList{"Emp B", "Emp A"}));
            continue;
        }
        EXPECT_EQ(out.result, Merge::Outcome::Result::Failed);
        EXPECT_TRUE(out.error.contains(c.said)) << out.error.toStdString();
        EXPECT_TRUE(out.error.contains("nothing has been changed", Qt::CaseInsensitive)) << out.error.toStdString();
        EXPECT_EQ(dump(db()), before);
    }
}

// A file whose deductor master (of a layout without its key) holds two
// deductors under one code: the rows of the one cannot be told from the
// other's, so the merge is refused saying so, whichever of them is ticked,
// and nothing is changed (it once said "UNIQUE constraint failed").
TEST_F(MergeTest, TwoDeductorsUnderOneCodeAreRefusedInTheUsersWords) {
    db::Connection src;
    const QString file = makeDataFile(src, "twins.mdb");
    addDeductor(src, 5, "Alpha Ltd", "AAAAA1111A");
    addDeductor(src, 6, "Beta Ltd", "BBBBB2222B");
    src.executeScript("CREATE TABLE t AS SELECT * FROM DEDUCTOR_MASTER; DROP TABLE DEDUCTOR_MASTER; "
                      "ALTER TABLE t RENAME TO DEDUCTOR_MASTER; UPDATE DEDUCTOR_MASTER SET DrCode = 6");
    addChallan(src, 9, 6, "2024", 1);
    src.close();
    addDeductor(db(), 1, "Other", "OOOOO0000O");
    const QStringList before = dump(db());
    for (const char* ticked : {"Alpha Ltd", "Beta Ltd"}) {
        SCOPED_TRACE(ticked);
        const auto out = merge(file, {{ticked, ticked[0] == 'A' ? "AAAAA1111A" : "BBBBB2222B", false}});
        EXPECT_EQ(out.result, Merge::Outcome::Result::Failed);
        EXPECT_EQ(out.error, QStringLiteral("The file %1 cannot be taken: it holds 2 deductors under the one deductor code 6 "
                                            "(\"Alpha Ltd\", \"Beta Ltd\"), and the rows of the one cannot be told from those "
                                            "of the other. Nothing has been changed.").arg(QDir::toNativeSeparators(file)));
        EXPECT_EQ(dump(db()), before);
    }
}

// A backup whose deductee master holds one code twice under two PANs (a
// master without its key): the merge is refused naming the code and both
// deductees, as two deductors under one code are, and nothing is changed
// (it once said "UNIQUE constraint failed: DEDUCTEE_MASTER.DECODE").
TEST_F(MergeOfBackup, TwoDeducteesUnderOneCodeAreRefusedInTheUsersWords) {
    const QString file = path("twin_deductees.mdb");
    ASSERT_TRUE(QFile::copy(backup_, file));
    {
        db::Connection b;
        b.open(file, key_);
        b.executeScript("CREATE TABLE t AS SELECT * FROM DEDUCTEE_MASTER; DROP TABLE DEDUCTEE_MASTER; "
                        "ALTER TABLE t RENAME TO DEDUCTEE_MASTER");
        addDeductee(b, 52, 5, 3, "Emp C", "PANEC1111C");
    }
    const QStringList before = dump(db());
    const auto out = merge(file, {{"Alpha Ltd", "AAAAA1111A", false}, {"Beta Ltd", "BBBBB2222B", true}});
    EXPECT_EQ(out.result, Merge::Outcome::Result::Failed);
    EXPECT_EQ(out.error, QStringLiteral("The file %1 cannot be taken: it holds 2 deductees under the one deductee code 52 "
                                        "(\"Emp B\" (PAN PANEB1111B), \"Emp C\" (PAN PANEC1111C)), and the rows of the one "
                                        "cannot be told from those of the other. Nothing has been changed.")
                             .arg(QDir::toNativeSeparators(file)));
    EXPECT_EQ(dump(db()), before);
}

// A practice of 5,000 clients backs them all up and restores them in one
// go: no statement binds a value for each deductor chosen (the backup's
// deductors, the merge's). Half of them in groups of two; each with a
// deductee, a challan and a deduction row. The restore by the window: the
// new list's heading ticks all, then Update.
TEST_F(MergeTest, FiveThousandDeductorsAreBackedUpAndRestoredInOneGo) {
    constexpr int kDeductors = 5000;
    db::Connection src;
    const QString p = makeDataFile(src, "practice.mdb");
    {
        db::Transaction t(src);
        const QString numbers = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ").arg(kDeductors);
        src.execute(numbers + "INSERT INTO GroupMaster (GCode, GName) SELECT i, 'Group ' || i FROM n WHERE i <= 1250");
        src.execute(numbers + "INSERT INTO DEDUCTOR_MASTER (DrCode, DName, PAN, GCode) "
                              "SELECT i, 'Client ' || i, printf('AAAAA%04dA', i), CASE WHEN i <= 2500 THEN (i + 1) / 2 ELSE 0 END FROM n");
        src.execute(numbers + "INSERT INTO DEDUCTEE_MASTER (DeCode, DrCode, GCode, DName, PAN) "
                              "SELECT i, i, CASE WHEN i <= 2500 THEN (i + 1) / 2 ELSE 0 END, 'Payee ' || i, printf('BBBBB%04dB', i) FROM n");
        src.execute(numbers + "INSERT INTO CHALLAN_TRANS (SrNo, DrCode, Prev_Year, FQuarter, ChSrNo, TotDeposit) "
                              "SELECT i, i, '2024', 1, 1, i FROM n");
        src.execute(numbers + "INSERT INTO Deductee_Trans (SrNo, DrCode, DeCode, Prev_Year, FQuarter, ChSrNo, AmtPay, AmtDed) "
                              "SELECT i, i, i, '2024', 1, 1, 1000 * i, 10 * i FROM n");
        t.commit();
    }
    BackupSelection sel;
    for (auto rs = src.query("SELECT DrCode, GCode FROM DEDUCTOR_MASTER ORDER BY DrCode"); !rs.eof(); rs.moveNext())
        sel.deductors.push_back({rs.field(0).toInt(), rs.field(1).toInt()});
    src.close();
    DIZO_Main::OpenConnection(0);
    QDir().mkpath(path("out"));
    const auto backup = BackupRun(p, key_, {}).run(sel, path("out"));
    DIZO_Main::OpenConnection(1);
    ASSERT_TRUE(backup.finished) << backup.error.toStdString();

    transfer_test::Dialogs dialogs;
    frmUpdateDataBase w;
    w.show();
    tds::ui::DialogScript::answerOpenFile(backup.file);
    QTest::mouseClick(w.cmdOpen, Qt::LeftButton);
    ASSERT_TRUE(w.SourceReady());
    ASSERT_EQ(w.msNewData->Rows(), kDeductors + 1);
    QTest::mouseClick(w.msNewData->viewport(), Qt::LeftButton, {},
                      w.msNewData->viewport()->mapFrom(w.msNewData, w.msNewData->cellRect(0, 0).center()));
    ASSERT_TRUE(w.IsTicked(w.msNewData, kDeductors));
    tds::ui::DialogScript::answerMessage(tds::ui::MsgResult::OK);
    QTest::mouseClick(w.cmdUpdate, Qt::LeftButton);
    EXPECT_EQ(dialogs.messages(), QStringList{"The database has been updated successfully."});
    EXPECT_EQ(rows("SELECT count(*), count(DISTINCT GCode) FROM DEDUCTOR_MASTER"), QStringList{"5000|1251"});
    EXPECT_EQ(rows("SELECT count(*) FROM GroupMaster"), QStringList{"1250"});
    // Each client's payee, challan and deduction row under its new codes.
    EXPECT_EQ(rows("SELECT count(*), sum(t.AmtPay = 1000 * CAST(substr(m.DName, 8) AS INTEGER)) FROM Deductee_Trans t "
                   "JOIN DEDUCTOR_MASTER m ON m.DrCode = t.DrCode JOIN DEDUCTEE_MASTER e ON e.DeCode = t.DeCode "
                   "AND substr(e.DName, 7) = substr(m.DName, 8)"),
              QStringList{"5000|5000"});
    EXPECT_EQ(rows("SELECT count(*) FROM CHALLAN_TRANS c JOIN DEDUCTOR_MASTER m ON m.DrCode = c.DrCode "
                   "WHERE c.TotDeposit = CAST(substr(m.DName, 8) AS INTEGER)"),
              QStringList{"5000"});
}

TEST_F(MergeTest, TheMainDatabaseUnderAnotherPathIsRefused) {
    transfer_test::Dialogs dialogs;
    const QString link = path("link.mdb");
    ASSERT_TRUE(QFile::link(DIZO_Main::DatabasePath, link));
    const QString spelled = path("Data/../Data/VDB.mdb");
    for (const QString& p : {link, spelled}) {
        frmUpdateDataBase w;
        tds::ui::DialogScript::answerOpenFile(p);
        tds::ui::DialogScript::answerMessage(tds::ui::MsgResult::OK);
        tds::test::mousePress(w.cmdOpen);
        EXPECT_FALSE(w.SourceReady());
        EXPECT_EQ(tds::ui::DialogScript::log().back().title, "Data Base Same");
    }
}

TEST_F(MergeTest, AnotherInstallationsFileAsksForItsPassword) {
    transfer_test::Dialogs dialogs;
    db::Connection other;
    const QString p = makeDataFile(other, "theirs.mdb", "their-key-000001");
    addDeductor(other, 1, "Theirs", "TTTTT1111T");
    other.close();
    {
        frmUpdateDataBase w;
        tds::ui::DialogScript::answerOpenFile(p);
        tds::ui::DialogScript::answerInput(QString("their-key-000001"));
        tds::test::mousePress(w.cmdOpen);
        ASSERT_TRUE(w.SourceReady());
        const QString prompt = tds::ui::DialogScript::log().at(1).text;   // after the Open dialog
        EXPECT_TRUE(prompt.contains(QDir::toNativeSeparators(p))) << prompt.toStdString();
        EXPECT_TRUE(prompt.contains("does not open with this installation's password"));
        ASSERT_EQ(w.msNewData->Rows(), 2);
        w.ClickTick(w.msNewData, 1);
        tds::ui::DialogScript::answerMessage(tds::ui::MsgResult::OK);
        tds::test::mousePress(w.cmdUpdate);
        EXPECT_EQ(rows("SELECT DName FROM DEDUCTOR_MASTER"), QStringList{"Theirs"});
    }
}

// A file of an installation with another password, its password not known
// (the box left empty) or typed wrong: the window says that the file was
// made by an installation with another password and what to do, not a bare
// "Invalid DataBase"; nothing is ready to merge and nothing changes.
TEST_F(MergeTest, AnotherInstallationsFileWithoutItsPasswordSaysWhatToDo) {
    transfer_test::Dialogs dialogs;
    db::Connection other;
    const QString p = makeDataFile(other, "theirs.mdb", "their-key-000001");
    addDeductor(other, 1, "Theirs", "TTTTT1111T");
    other.close();
    const QStringList before = tds::test::everyRow(db());
    for (const QString& typed : {QString(), QString("wrong"), QString("their-key-00000")}) {
        SCOPED_TRACE(typed.toStdString());
        frmUpdateDataBase w;
        w.show();
        tds::ui::DialogScript::answerOpenFile(p);
        tds::ui::DialogScript::answerInput(typed);
        tds::ui::DialogScript::answerMessage(tds::ui::MsgResult::OK);
        QTest::mouseClick(w.cmdOpen, Qt::LeftButton);
        EXPECT_FALSE(w.SourceReady());
        const QString shown = dialogs.messages().back();
        EXPECT_TRUE(shown.startsWith(QStringLiteral("The file %1 was made by an installation with another password")
                                         .arg(QDir::toNativeSeparators(p))))
            << shown.toStdString();
        EXPECT_TRUE(shown.contains("copy installation.ini from one program folder to the other (keep it owner-only, chmod 600)"))
            << shown.toStdString();
        EXPECT_EQ(shown.contains("nor with the password typed"), !typed.isEmpty()) << shown.toStdString();
        EXPECT_FALSE(shown.contains("their-key")) << "the typed password is shown";
        EXPECT_EQ(w.msNewData->Rows(), 1);
    }
    EXPECT_EQ(tds::test::everyRow(db()), before);
}

} // namespace

namespace {

// The restore window, opened by the ribbon's Restore command, closes by a
// click on its own Close button (it had none: only Esc closed it), and by
// Esc; the command then returns. A merge running keeps it open.
TEST_F(MergeTest, TheRestoreWindowClosesByItsCloseButtonAndByEsc) {
    transfer_test::Dialogs dialogs;
    tds::transfer::RegisterTransferCommands();
    for (const char* way : {"Close", "Esc"}) {
        SCOPED_TRACE(way);
        bool driven = false;
        tds::ui::DialogScript::answerModal([&](QDialog& d) {
            auto* w = qobject_cast<frmUpdateDataBase*>(&d);
            ASSERT_NE(w, nullptr);
            QPushButton* close = nullptr;
            for (QPushButton* b : w->findChildren<QPushButton*>())
                if (b->text() == QLatin1String("&Close") && b->isVisible()) close = b;
            ASSERT_NE(close, nullptr) << "no Close button";
            EXPECT_TRUE(w->rect().contains(close->mapTo(w, close->rect().bottomRight())));
            if (QLatin1String(way) == QLatin1String("Close")) QTest::mouseClick(close, Qt::LeftButton);
            else QTest::keyClick(w->windowHandle(), Qt::Key_Escape);
            EXPECT_FALSE(w->isVisible());
            driven = true;
        });
        tds::shell::Dispatcher::execute(tds::transfer::kRestoreCommand);
        EXPECT_TRUE(driven);
    }
}

} // namespace

// A merge into a data file with a page changed is refused before anything
// is read or written, naming that data file (not the file merged from) and
// how to restore it; the file is left as it was.
TEST_F(MergeTest, AMergeIntoADamagedDataFileIsRefusedNamingIt) {
    {
        db::Connection src;
        makeDataFile(src, "src.mdb");
        addDeductor(src, 1, "Alpha Ltd", "AAAAA1111A");
    }
    const QString main = db().path();
    db().close();
    QByteArray spoilt;
    {
        QFile f(main);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        spoilt = f.readAll();
        const qsizetype at = (spoilt.size() / 1024 - 2) * 1024 + 400;   // a page of rows
        for (int i = 0; i < 16; ++i) spoilt[at + i] = char(spoilt[at + i] ^ 0x42);
        f.seek(0);
        f.write(spoilt);
    }
    db().open(main, key_);
    // Alone and as the window runs it (the pages checked aside while it
    // paints): the same refusal.
    Merge::Hooks window;
    window.yield = [] {};
    window.progress = [](int, int) {};
    for (const Merge::Outcome& out : {merge(dir_->file("src.mdb"), {{"Alpha Ltd", "AAAAA1111A", false}}),
                                      Merge(db(), dir_->file("src.mdb"), key_, window).run({{"Alpha Ltd", "AAAAA1111A", false}})}) {
        EXPECT_EQ(out.result, Merge::Outcome::Result::Failed);
        EXPECT_TRUE(out.error.startsWith("The data file " + main + " is damaged: the check of its pages found"))
            << out.error.toStdString();
        EXPECT_TRUE(out.error.contains("To restore it:")) << out.error.toStdString();
    }
    db().close();
    QFile f(main);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll() == spoilt);
    f.close();
    db().open(main, key_);
}

namespace {

// A restore of many deductors copies each table once for all of them: the
// statements it runs grow by a few a deductor, not by a copy of every
// table for each.
TEST_F(MergeTest, ManyDeductorsComeInWithEachTableCopiedOnceForAll) {
    auto restore = [&](const QString& name, int deductors) {
        db::Connection src;
        const QString p = makeDataFile(src, name + ".mdb");
        const QString numbers = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ").arg(deductors);
        src.execute(numbers + "INSERT INTO DEDUCTOR_MASTER (DrCode, DName, PAN, GCode) SELECT i, '" + name + " ' || i, printf('AAAAA%04dA', i), 0 FROM n");
        src.execute(numbers + "INSERT INTO DEDUCTEE_MASTER (DeCode, DrCode, GCode, DName, PAN) SELECT i, i, 0, 'Payee ' || i, printf('BBBBB%04dB', i) FROM n");
        src.execute(numbers + "INSERT INTO CHALLAN_TRANS (SrNo, DrCode, Prev_Year, FQuarter, ChSrNo, TotDeposit) SELECT i, i, '2024', 1, 1, i FROM n");
        src.execute(numbers + "INSERT INTO Deductee_Trans (SrNo, DrCode, DeCode, Prev_Year, FQuarter, ChSrNo, AmtPay, AmtDed) "
                              "SELECT i, i, i, '2024', 1, 1, 1000 * i, 10 * i FROM n");
        src.close();
        std::vector<TickedDeductor> ticked;
        for (int d = 1; d <= deductors; ++d) ticked.push_back({QStringLiteral("%1 %2").arg(name).arg(d), QStringLiteral("AAAAA%1A").arg(d, 4, 10, QLatin1Char('0')), false});
        transfer_test::Statements counted(db());
        const auto out = merge(p, ticked);
        EXPECT_EQ(out.result, Merge::Outcome::Result::Merged) << out.error.toStdString();
        return counted.count();
    };
    const int ten = restore("Few", 10), forty = restore("Many", 40);
    EXPECT_EQ(rows("SELECT count(*), count(DISTINCT DrCode) FROM Deductee_Trans"), QStringList{"50|50"});
    // Each deductor alone copies some forty tables: over a hundred statements.
    EXPECT_LT(forty - ten, 5 * 30) << ten << " for 10 deductors, " << forty << " for 40";
}

} // namespace
