// The copy engine between two keyed files: attaching with a bound key, set
// copies with new serials in source order, fixed codes, value kinds, kept
// serials for child rows, and values copied exactly as stored.
#include "transfer_support.h"
#include "transfer/CopyEngine.h"

using namespace tds;
using transfer::Condition;
using transfer::CopySession;
using transfer::CopySpec;

namespace {

class CopyEngineTest : public transfer_test::TransferTest {};

// Deductor 5's salary deduction rows under deductor 2, numbered, each under
// its deductee's pair kept as "deductees".
CopySpec deductionRowsOfPairs(const char* order) {
    CopySpec c;
    c.table = "24_DEDUCTEE_TRANS";
    c.where = {{"DrCode", 5}};
    c.fixed = {{"DrCode", 2}};
    c.parentColumn = "DeCode";
    c.parentSerials = "deductees";
    c.serial = "SrNo";
    c.order = order;
    return c;
}

TEST_F(CopyEngineTest, AttachTakesTheKeyBoundAndRefusesAnotherKey) {
    db::Connection other;
    const QString p = makeDataFile(other, "other's 'file.mdb", "another-key-0001");
    other.close();
    try {
        CopySession s(db(), p, key_);
        FAIL() << "attached with the wrong key";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.message().contains(p)) << e.message().toStdString();
        EXPECT_FALSE(e.message().contains(key_));
    }
    EXPECT_FALSE(db().isAttached("src"));
    CopySession s(db(), p, "another-key-0001");   // a quote in the path is no SQL text
    EXPECT_TRUE(s.sourceHasTable("CHALLAN_TRANS"));
}

TEST_F(CopyEngineTest, SerialsFollowTheSourceOrderAboveTheTargetsHighest) {
    db::Connection src;
    const QString p = makeDataFile(src, "src.mdb");
    for (int sr : {7, 3, 12}) addChallan(src, sr, 5, "2024", 1);
    addChallan(src, 9, 6, "2024", 1);      // another deductor
    addChallan(db(), 40, 1, "2024", 1);
    src.close();

    CopySession s(db(), p, key_);
    CopySpec c;
    c.table = "CHALLAN_TRANS";
    c.where = {{"DrCode", 5}};
    c.fixed = {{"DrCode", 2}};
    c.serial = "SrNo";
    c.order = "s.SrNo";
    c.trimmed = {"ChqNo"};
    c.keepSerialsAs = "challans";
    EXPECT_EQ(s.copy(c), 3);
    auto rs = db().query("SELECT SrNo, ChSrNo, ChqNo, BankName, TotDeposit, Fee FROM CHALLAN_TRANS WHERE DrCode = 2 ORDER BY SrNo");
    const int serials[] = {41, 42, 43}, from[] = {3, 7, 12};
    for (int i = 0; i < 3; ++i, rs.moveNext()) {
        ASSERT_FALSE(rs.eof());
        EXPECT_EQ(rs.field("SrNo").toInt(), serials[i]);
        EXPECT_EQ(rs.field("ChSrNo").toInt(), from[i] * 10);    // kept, not renumbered
        EXPECT_EQ(rs.text("ChqNo"), "77");                     // trimmed
        EXPECT_EQ(rs.text("BankName"), " Bank 'A' ");          // as stored
        EXPECT_EQ(rs.field("TotDeposit").toDecimal(), *Decimal::parse("100.25"));
        EXPECT_EQ(rs.field("Fee").toInt(), 5);                 // a column both share
    }
    // Child rows hang on the parents' new serials: pairs kept per copy.
    EXPECT_EQ(db().scalar("SELECT group_concat(old || '>' || new, ' ') FROM (SELECT * FROM temp.serials_challans ORDER BY new)").toText(),
              "3>41 7>42 12>43");
}

// One copy for several owners: the rows of the owners kept as pairs, each
// under its owner's new code, numbered owner after owner in the order the
// owners were kept and then the source's, each under its deductee's pair.
TEST_F(CopyEngineTest, RowsOfSeveralOwnersComeUnderTheirNewCodesInOneCopy) {
    db::Connection src;
    const QString p = makeDataFile(src, "src.mdb");
    struct Row { int srNo, dr, de; };
    // Stored mixed; owner 9 is not asked for.
    for (const Row& r : {Row{7, 6, 61}, Row{3, 5, 51}, Row{5, 9, 91}, Row{12, 5, 52}, Row{2, 6, 61}, Row{4, 5, 51}})
        src.execute("INSERT INTO [24_DEDUCTEE_TRANS] (SrNo, DrCode, DeCode, Prev_Year) VALUES (?, ?, ?, ?)",
                    {r.srNo, r.dr, r.de, QStringLiteral("Y%1").arg(r.srNo)});
    src.close();
    db().execute("INSERT INTO [24_DEDUCTEE_TRANS] (SrNo, DrCode, DeCode) VALUES (40, 1, 1)");

    CopySession s(db(), p, key_);
    s.startPairs("owners");
    s.keepPairs("owners", {{6, 3}, {5, 2}});   // 6 before 5
    s.startPairs("deductees");
    s.keepPairs("deductees", {{61, 13}, {52, 12}, {51, 11}, {91, 19}});
    CopySpec c;
    c.table = "24_DEDUCTEE_TRANS";
    c.ownerColumn = "DrCode";
    c.ownerPairs = "owners";
    c.parentColumn = "DeCode";
    c.parentSerials = "deductees";
    c.serial = "SrNo";
    c.order = "o.rowid, s.SrNo";
    EXPECT_EQ(s.copy(c), 5);
    EXPECT_EQ(db().scalar("SELECT group_concat(r, ' ') FROM (SELECT SrNo || ':' || DrCode || '/' || DeCode || '/' || Prev_Year AS r "
                          "FROM [24_DEDUCTEE_TRANS] WHERE SrNo > 40 ORDER BY SrNo)").toText(),
              "41:3/13/Y2 42:3/13/Y7 43:2/11/Y3 44:2/11/Y4 45:2/12/Y12");
    // Without a serial: the rows as they are, under the new codes.
    db().execute("DELETE FROM [24_DEDUCTEE_TRANS] WHERE SrNo > 40");
    c.serial.clear();
    c.order = "k.rowid";
    EXPECT_EQ(s.copy(c), 5);
    EXPECT_EQ(db().scalar("SELECT group_concat(r, ' ') FROM (SELECT SrNo || ':' || DrCode || '/' || DeCode AS r "
                          "FROM [24_DEDUCTEE_TRANS] WHERE SrNo <> 40 ORDER BY SrNo)").toText(),
              "2:3/13 3:2/11 4:2/11 7:3/13 12:2/12");
}

TEST_F(CopyEngineTest, ValueKindsAndValuesAsStored) {
    db::Connection src;
    const QString p = makeDataFile(src, "src.mdb");
    src.execute("INSERT INTO DEDUCTOR_TRANS (SrNo, DrCode, NoMedia, PerName, CITAddr, RDate) VALUES (1, 5, 2.5, NULL, NULL, NULL)");
    src.execute("INSERT INTO DEDUCTOR_TRANS (SrNo, DrCode, NoMedia, PerName, CITAddr, RDate) VALUES (2, 5, 3.5, ' x ', ' y ', '2024-03-31')");
    src.close();
    CopySession s(db(), p, key_);
    // With the kinds: NULL as "" or 0 by the column's type, a half to even.
    CopySpec c;
    c.table = "DEDUCTOR_TRANS";
    c.where = {{"DrCode", 5}};
    c.fixed = {{"DrCode", 8}};
    c.serial = "SrNo";
    c.rounded = {"NoMedia"};
    c.trimmed = {"PerName"};
    c.nullDefaults = true;
    ASSERT_EQ(s.copy(c), 2);
    auto rs = db().query("SELECT * FROM DEDUCTOR_TRANS WHERE DrCode = 8 ORDER BY SrNo");
    EXPECT_EQ(rs.field("NoMedia").toInt(), 2);
    EXPECT_EQ(rs.field("PerName").type(), db::Value::Type::Text);
    EXPECT_EQ(rs.text("PerName"), "");
    EXPECT_EQ(rs.field("RRRNum").type(), db::Value::Type::Integer);   // a numeric column: 0
    rs.moveNext();
    EXPECT_EQ(rs.field("NoMedia").toInt(), 4);
    EXPECT_EQ(rs.text("PerName"), "x");
    EXPECT_EQ(rs.text("CITAddr"), " y ");
    EXPECT_EQ(rs.text("RDate"), "2024-03-31");
    // Without them: every value exactly as stored, NULL included.
    db().execute("DELETE FROM DEDUCTOR_TRANS");
    CopySpec plain;
    plain.table = "DEDUCTOR_TRANS";
    plain.where = {{"DrCode", 5}, {"SrNo", 1}};
    plain.mode = CopySpec::Mode::Replace;
    ASSERT_EQ(s.copy(plain), 1);
    auto r1 = db().query("SELECT NoMedia, PerName, RDate FROM DEDUCTOR_TRANS WHERE DrCode = 5");
    EXPECT_DOUBLE_EQ(r1.field("NoMedia").toDouble(), 2.5);
    EXPECT_TRUE(r1.field("PerName").isNull());
    EXPECT_TRUE(r1.field("RDate").isNull());
}

TEST_F(CopyEngineTest, ModesAndMissingTables) {
    db::Connection src;
    const QString p = makeDataFile(src, "src.mdb");
    addDeductor(src, 1, "A", "P1");
    src.execute("DROP TABLE CHALLAN_TRANS_CORR");
    src.close();
    addDeductor(db(), 1, "OLD", "P0");
    CopySession s(db(), p, key_);
    CopySpec c;
    c.table = "DEDUCTOR_MASTER";
    c.where = {{"DrCode", 1}};
    c.mode = CopySpec::Mode::WhenAbsent;
    EXPECT_EQ(s.copy(c), 0);                   // the target holds a row already
    EXPECT_EQ(db().scalar("SELECT DName FROM DEDUCTOR_MASTER").toText(), "OLD");
    c.mode = CopySpec::Mode::Replace;
    EXPECT_EQ(s.copy(c), 1);
    EXPECT_EQ(db().scalar("SELECT DName FROM DEDUCTOR_MASTER").toText(), "A");
    CopySpec missing;
    missing.table = "CHALLAN_TRANS_CORR";
    EXPECT_EQ(s.copy(missing), 0);             // an older layout: nothing to copy
}

TEST_F(CopyEngineTest, ChildRowsTakeTheirParentsNewSerialAndOrphansStay) {
    db::Connection src;
    const QString p = makeDataFile(src, "src.mdb");
    src.execute("INSERT INTO FORM_16 (SrNo, DrCode, DeCode) VALUES (4, 5, 1), (6, 5, 1)");
    src.execute("INSERT INTO FORM_16_REB (srno, rno, Descr, Amt) VALUES (4, 1, 'a', 1), (6, 1, 'b', 2), (6, 2, 'c', 3), (0, 1, 'orphan', 9), (NULL, 1, 'none', 9)");
    src.close();
    db().execute("INSERT INTO FORM_16 (SrNo, DrCode, DeCode) VALUES (10, 1, 1)");
    CopySession s(db(), p, key_);
    CopySpec parent;
    parent.table = "FORM_16";
    parent.where = {{"DrCode", 5}, {"DeCode", 1}};
    parent.fixed = {{"DrCode", 2}, {"DeCode", 3}};
    parent.serial = "SrNo";
    parent.order = "s.SrNo";
    parent.keepSerialsAs = "form16";
    ASSERT_EQ(s.copy(parent), 2);
    CopySpec child;
    child.table = "FORM_16_REB";
    child.parentColumn = "srno";
    child.parentSerials = "form16";
    ASSERT_EQ(s.copy(child), 3);
    EXPECT_EQ(db().scalar("SELECT group_concat(srno || Descr, ' ') FROM (SELECT * FROM FORM_16_REB ORDER BY srno, rno)").toText(),
              "11a 12b 12c");
}

// A numbered copy of rows hanging on pairs the caller kept (the merge's
// deductees): the rows come in the order the pairs were kept, then in the
// copy's order, numbered above the target's highest, each under its pair's
// new code; an old code kept twice keeps its first new one, and rows of no
// pair (0 among them) stay behind.
TEST_F(CopyEngineTest, NumberedRowsOfKeptPairsFollowThePairsAndTakeTheirNewCodes) {
    db::Connection src;
    const QString p = makeDataFile(src, "src.mdb");
    src.execute("INSERT INTO [24_DEDUCTEE_TRANS] (SrNo, DrCode, DeCode, EmpSrNo) VALUES "
                "(1, 5, 7, '2'), (2, 5, 8, '1'), (3, 5, 7, '1'), (4, 5, 9, '1'), (5, 5, 0, '1'), (6, 5, 8, '10'), "
                "(7, 5, 8, '9'), (8, 6, 8, '1')");
    src.close();
    db().execute("INSERT INTO [24_DEDUCTEE_TRANS] (SrNo, DrCode, DeCode) VALUES (40, 1, 1)");
    CopySession s(db(), p, key_);
    s.startPairs("deductees");
    s.keepPair("deductees", 8, 30);
    s.keepPair("deductees", 7, 20);
    s.keepPair("deductees", 8, 99);
    ASSERT_EQ(s.copy(deductionRowsOfPairs("k.rowid, leading_number(s.EmpSrNo)")), 5);
    EXPECT_EQ(db().scalar("SELECT group_concat(SrNo || ':' || DeCode || ':' || EmpSrNo, ' ') FROM "
                          "(SELECT * FROM [24_DEDUCTEE_TRANS] WHERE DrCode = 2 ORDER BY rowid)")
                  .toText(),
              "41:30:1 42:30:9 43:30:10 44:20:1 45:20:2");
}

// A copy of most of the source (storedOrder) orders its rows in the program:
// every row, value, number and kept serial as the SQL order gives them, for
// pairs of odd kinds (none, 0, NULL, a fraction, a text, a pair to NULL) and
// employee serials of every kind; a text order key leaves it to SQL.
TEST_F(CopyEngineTest, StoredOrderGivesTheRowsTheSqlOrderGives) {
    db::Connection src;
    const QString p = makeDataFile(src, "src.mdb");
    src.execute("INSERT INTO [24_DEDUCTEE_TRANS] (SrNo, DrCode, DeCode, EmpSrNo, PAN) VALUES "
                "(1, 5, 7, '2', 'A'), (2, 5, 8, '10', 'B'), (3, 5, 7, ' 3', 'C'), (4, 5, 9, '1', 'D'), (5, 5, 0, '1', 'E'), "
                "(6, 5, NULL, '1', 'F'), (7, 5, 8.5, '1', 'G'), (8, 5, '8x', '1', 'H'), (9, 5, 8, '1 0', 'I'), "
                "(10, 5, 8, 'abc', 'J'), (11, 5, 8, NULL, 'K'), (12, 5, 8, '2.5', 'L'), (13, 5, 8, 2, 'M'), "
                "(14, 6, 8, '1', 'N'), (15, 5, 4, '7', 'O'), (16, 5, 8, '9', 'P'), (17, 5, 7, '2', 'Q')");
    for (int sr : {7, 3, 12}) addChallan(src, sr, 5, "2024", 1);
    addChallan(src, 9, 6, "2024", 1);
    src.close();
    db().execute("INSERT INTO [24_DEDUCTEE_TRANS] (SrNo, DrCode, DeCode) VALUES (40, 1, 1)");
    addChallan(db(), 40, 1, "2024", 1);

    CopySession s(db(), p, key_);
    s.startPairs("deductees");
    s.keepPair("deductees", 8, 30);
    s.keepPair("deductees", 7, 20);
    s.keepPair("deductees", 0, 50);
    s.keepPair("deductees", 4, db::Value());
    const QString rows = "SELECT group_concat(SrNo || ':' || quote(DeCode) || ':' || quote(EmpSrNo) || ':' || PAN, ' ') FROM "
                         "(SELECT * FROM [24_DEDUCTEE_TRANS] WHERE DrCode = 2 ORDER BY rowid)";
    const QString kept = "SELECT group_concat(quote(old) || '>' || new, ' ') FROM (SELECT * FROM temp.serials_lines ORDER BY rowid)";
    struct Case {
        const char* order;
        bool inProgram;
    };
    for (const Case& k : {Case{"k.rowid, leading_number(s.EmpSrNo)", true}, Case{"k.rowid", true},
                          Case{"leading_number(s.EmpSrNo)", true}, Case{"s.EmpSrNo", false}}) {
        SCOPED_TRACE(k.order);
        CopySpec c = deductionRowsOfPairs(k.order);
        c.keepSerialsAs = "lines";
        QString bySql[2], byStored[2];
        for (bool stored : {false, true}) {
            db().execute("SAVEPOINT each_way");
            c.storedOrder = stored;
            ASSERT_EQ(s.copy(c), 11);
            (stored ? byStored : bySql)[0] = db().scalar(rows).toText();
            (stored ? byStored : bySql)[1] = db().scalar(kept).toText();
            if (stored) {
                EXPECT_EQ(db().scalar("SELECT count(*) FROM temp.copy_order").toInt() == 0, k.inProgram);
            }
            db().execute("ROLLBACK TO each_way");
            db().execute("RELEASE each_way");
        }
        EXPECT_EQ(byStored[0], bySql[0]);
        EXPECT_EQ(byStored[1], bySql[1]);
    }
    // Rows without pairs, in the order of a column.
    CopySpec c;
    c.table = "CHALLAN_TRANS";
    c.where = {{"DrCode", 5}};
    c.fixed = {{"DrCode", 2}};
    c.serial = "SrNo";
    c.order = "s.SrNo";
    c.storedOrder = true;
    EXPECT_EQ(s.copy(c), 3);
    EXPECT_EQ(db().scalar("SELECT group_concat(SrNo || ':' || ChSrNo, ' ') FROM (SELECT * FROM CHALLAN_TRANS WHERE DrCode = 2 ORDER BY rowid)")
                  .toText(),
              "41:30 42:70 43:120");
}

// Pairs kept many at a time are kept as one at a time keeps them: in order,
// an old value kept already (a whole number and its real alike) keeping its
// first new value, NULLs each kept.
TEST_F(CopyEngineTest, PairsKeptTogetherAreKeptAsOneByOne) {
    db::Connection src;
    const QString p = makeDataFile(src, "src.mdb");
    src.close();
    CopySession s(db(), p, key_);
    std::vector<std::pair<db::Value, db::Value>> pairs = {{8, 30}, {7, 20}, {8, 99}, {8.0, 98}, {db::Value(), 1},
                                                          {db::Value(), 2}, {"8", 97}, {"8", 96}, {7.5, 95}};
    for (int i = 0; i < 450; ++i) pairs.emplace_back(100 + i % 300, i);   // more than one statement takes
    s.startPairs("together");
    s.keepPair("together", 7, 10);
    s.keepPairs("together", pairs);
    s.startPairs("alone");
    s.keepPair("alone", 7, 10);
    for (const auto& [old, now] : pairs) s.keepPair("alone", old, now);
    auto kept = [&](const char* name) {
        return db().scalar(QString("SELECT group_concat(quote(old) || '>' || new, ' ') FROM (SELECT * FROM temp.serials_%1 ORDER BY rowid)")
                               .arg(name))
            .toText();
    };
    EXPECT_EQ(kept("together"), kept("alone"));
    EXPECT_TRUE(kept("alone").startsWith("7>10 8>30 NULL>1 NULL>2 '8'>97 7.5>95 100>0 101>1")) << kept("alone").left(80).toStdString();
}

// A copy as one unit inside the caller's transaction: a refused row keeps
// nothing of that copy (the caller's earlier work stays) and is named by its
// place in source order; table names are found as each file spells them.
TEST_F(CopyEngineTest, CopyWholeKeepsNothingOfARefusedCopyAndNamesTheRow) {
    db::Connection src;
    const QString p = makeDataFile(src, "src.mdb");
    for (int sr : {7, 3, 12, 5}) addChallan(src, sr, 5, "2024", 1);
    src.close();
    db().execute("CREATE TRIGGER refuse BEFORE INSERT ON CHALLAN_TRANS WHEN NEW.SrNo = 7 "
                 "BEGIN SELECT RAISE(ABORT, 'refused here'); END");
    CopySession s(db(), p, key_);
    EXPECT_EQ(s.sourceTableName("challan_trans"), "CHALLAN_TRANS");
    EXPECT_EQ(s.targetTableName("Deductor_Master"), "DEDUCTOR_MASTER");
    EXPECT_EQ(s.sourceTableName("NO_SUCH_TABLE"), "");

    db::Transaction tx(db());
    addDeductor(db(), 9, "KEPT", "P9");
    CopySpec c;
    c.table = "CHALLAN_TRANS";
    c.order = "s.SrNo";
    try {
        s.copyWhole(c);
        FAIL() << "the refused row was copied";
    } catch (const transfer::RowRefused& e) {
        EXPECT_EQ(e.row, 3);     // 3, 5, then 7 (stored first)
        EXPECT_EQ(e.rows, 4);
        EXPECT_TRUE(e.why.contains("refused here")) << e.why.toStdString();
        EXPECT_TRUE(e.message().startsWith("CHALLAN_TRANS: row 3 of 4 was refused")) << e.message().toStdString();
    }
    EXPECT_EQ(db().scalar("SELECT count(*) FROM CHALLAN_TRANS").toInt(), 0);
    EXPECT_EQ(db().scalar("SELECT DName FROM DEDUCTOR_MASTER WHERE DrCode = 9").toText(), "KEPT");
    db().execute("DROP TRIGGER refuse");
    EXPECT_EQ(s.copyWhole(c), 4);
    tx.commit();
    EXPECT_EQ(db().scalar("SELECT count(*) FROM CHALLAN_TRANS").toInt(), 4);
}

} // namespace
