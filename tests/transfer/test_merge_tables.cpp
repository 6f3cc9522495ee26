// The merge's tables beyond the masters: certificate headers per deductor,
// and per deductee the deduction rows, salary details, perquisites, Form 16
// rows with their rebate and deduction lines, tax-deposit and bank rows and
// Form 12BA statements with their grid rows: under the new codes, with new
// serials in each table's source order, child rows under their parent's new
// serial, the value kinds of each table, files of an older layout, and the
// whole merge undone by a failure in its last copy.
#include <map>
#include "platform/db/schema.h"
#include "transfer_support.h"
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include "platform/ui/grid.h"
#include "transfer/Merge.h"
#include "platform/db/datafolder.h"
#include "transfer/frmUpdateDataBase.h"
#include "support/child_process.h"
#include "support/window_keys.h"

// Texts in failure messages as texts.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

using namespace tds;
using namespace tds::transfer;

namespace {

// A per-deductor or per-deductee table and the order its rows come in.
enum class Order { AsStored, BySrNo, ByEmployee };
struct Table {
    const char* name;
    bool perDeductee;
    Order order;
};
const Table kTables[] = {
    {"Form_16A", false, Order::AsStored},
    {"FORM_16A_CORR", false, Order::AsStored},
    {"FORM_16A_ANNUAL", false, Order::AsStored},
    {"F16_GRD1", true, Order::AsStored},
    {"F16_GRD1_CORR", true, Order::AsStored},
    {"F16_GRD1_ANNUAL", true, Order::AsStored},
    {"24_DEDUCTEE_TRANS", true, Order::ByEmployee},
    {"24_Deductee_Trans_CORR", true, Order::ByEmployee},
    {"24_Salary_Trans", true, Order::ByEmployee},
    {"24_Salary_Trans_CORR", true, Order::ByEmployee},
    {"Deductee_Trans", true, Order::BySrNo},
    {"Deductee_Trans_CORR", true, Order::BySrNo},
    {"FORM_16", true, Order::AsStored},
    {"FORM_16_CORR", true, Order::AsStored},
    {"FORM_16_Annual", true, Order::AsStored},
    {"Form_16_Deduct_Annual", true, Order::BySrNo},
    {"Form_16_Deduct_Others_Annual", true, Order::BySrNo},
    {"Form_16_GridDet_Annual", true, Order::BySrNo},
    {"F16AA_Grd", true, Order::AsStored},
    {"F16AA_GRD_CORR", true, Order::AsStored},
    {"F16AA_Grd_Annual", true, Order::AsStored},
    {"24_PERQ_TRANS", true, Order::ByEmployee},
    {"24_Perq_Trans_CORR", true, Order::ByEmployee},
    {"FORM_12BA", true, Order::AsStored},
};
// Parents and the lines that hang on their serial, with a text and a
// number column of the lines.
struct Lines {
    const char* parent;
    const char* table;
    const char* text;
    const char* number;
};
const Lines kChildren[] = {
    {"FORM_16", "FORM_16_REB", "Descr", "rno"}, {"FORM_16_CORR", "FORM_16_REB_CORR", "Descr", "rno"},
    {"FORM_16_Annual", "FORM_16_REB_Annual", "Descr", "rno"}, {"FORM_12BA", "F12BA_GRD", "fcol2", "fcol3"}};

// One source row: its serial, deductor, deductee and employee serial; the
// serial is also kept in Prev_Year ("Y7") to know the row again.
struct SourceRow {
    int srNo, dr, de;
    const char* emp;
};
// Deductee 51's rows are stored in the order 7, 3, 12: by serial 3, 7, 12;
// by the employee serial's number ("1 0" is 10, " 9x" is 9) 3, 12, 7.
const SourceRow kRows[] = {
    {7, 5, 51, "1 0"}, {3, 5, 51, "2"}, {12, 5, 51, " 9x"}, {20, 5, 52, "1"},
    {30, 6, 61, "1"}, {31, 6, 62, "1"},
    {25, 7, 51, "1"},   // the group's deductee under another deductor
};

class MergeTablesTest : public transfer_test::TransferTest {
protected:
    QStringList rows(const QString& sql, const db::Params& p = {}) {
        QStringList out;
        for (auto rs = db().query(sql, p); !rs.eof(); rs.moveNext()) {
            QStringList r;
            for (int i = 0; i < rs.fieldCount(); ++i) r << (rs.field(i).isNull() ? QStringLiteral("<null>") : rs.field(i).toText());
            out << r.join(u'|');
        }
        return out;
    }
    static QString q(const char* t) { return db::quoteName(QString::fromLatin1(t)); }
    static void addRow(db::Connection& c, const Table& t, const SourceRow& r) {
        const QStringList cols = c.columnNames(QString::fromLatin1(t.name));
        QStringList names = {"SrNo", "DrCode", "Prev_Year"};
        db::Params p = {r.srNo, r.dr, QStringLiteral("Y%1").arg(r.srNo)};
        if (t.perDeductee) {
            names << "DeCode";
            p.push_back(r.de);
        }
        if (cols.contains("EmpSrNo", Qt::CaseInsensitive)) {
            names << "EmpSrNo";
            p.push_back(r.emp);
        }
        c.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(q(t.name), names.join(u','), QString("?,").repeated(names.size()).chopped(1)), p);
    }
    // The source: Alpha (5, group 3) with the group's deductees 51, 52 and
    // 71; Beta (6) whose deductees 61 and 62 have one name and PAN; Gamma
    // (7, group 3) not merged. Rows of each in every table.
    QString makeSource() {
        db::Connection src;
        const QString p = makeDataFile(src, "other.mdb");
        addGroup(src, 3, "Head Office");
        addDeductor(src, 5, "Alpha Ltd", "AAAAA1111A", 3);
        addDeductor(src, 6, "Beta Ltd", "BBBBB2222B");
        addDeductor(src, 7, "Gamma Ltd", "GGGGG7777G", 3);
        addDeductee(src, 51, 5, 3, "Emp A", "PANEA1111A");
        addDeductee(src, 52, 5, 3, "Emp B", "PANEB1111B");
        addDeductee(src, 71, 7, 3, "Emp G", "PANEG1111G");
        addDeductee(src, 61, 6, 0, "Emp X", "PANEX1111X");
        addDeductee(src, 62, 6, 0, "emp x", "panex1111x");
        for (const Table& t : kTables)
            for (const SourceRow& r : kRows)
                if (t.perDeductee || (r.srNo != 20 && r.srNo != 31)) addRow(src, t, r);
        for (const Lines& l : kChildren) {
            // Lines of 3 and 12 (none of 7), of Beta's 30, and orphans under 0
            // and NULL that no parent brings.
            src.execute(QStringLiteral("INSERT INTO %1 (SrNo, %2, %3) VALUES (3, 1, 'a'), (3, 2, 'b'), (12, 1, 'c'), (30, 1, 'd'), "
                                       "(0, 1, 'orphan'), (NULL, 1, 'none'), (25, 1, 'gamma')")
                            .arg(q(l.table), l.number, l.text));
        }
        src.close();
        return p;
    }
    // The current database: "Other" (1) with a row of serial 40 in every
    // table, and a line left under 41 (a serial about to be given out).
    void fillCurrent() {
        addGroup(db(), 1, "Branch");
        addDeductor(db(), 1, "Other", "OOOOO0000O", 1);
        addDeductee(db(), 1, 1, 1, "Emp A", "PANEA1111A");
        for (const Table& t : kTables) addRow(db(), t, {40, 1, 1, "1"});
        for (const Lines& l : kChildren)
            db().execute(QStringLiteral("INSERT INTO %1 (SrNo, %2, %3) VALUES (40, 1, 'mine'), (41, 1, 'left')").arg(q(l.table), l.number, l.text));
    }
    Merge::Outcome mergeAlphaBeta(const QString& file) {
        return Merge(db(), file, key_).run({{"Alpha Ltd", "AAAAA1111A", false}, {"Beta Ltd", "BBBBB2222B", false}});
    }
    // A table whose serial is its row id stores its rows in serial order.
    bool storedBySerial(const char* table) {
        int keys = 0;
        for (auto rs = db().query(QStringLiteral("PRAGMA table_info(%1)").arg(q(table))); !rs.eof(); rs.moveNext())
            keys += rs.field("pk").toInt() > 0;
        return keys == 1;
    }
    // The rows a table should hold after the merge of Alpha (2) and Beta (3).
    QStringList expected(const Table& t) {
        QStringList out = {QStringLiteral("40|1|Y40") + (t.perDeductee ? "|1" : "")};
        std::vector<int> alpha;
        switch (t.order) {
        case Order::AsStored: alpha = storedBySerial(t.name) ? std::vector<int>{3, 7, 12} : std::vector<int>{7, 3, 12}; break;
        case Order::BySrNo: alpha = {3, 7, 12}; break;
        case Order::ByEmployee: alpha = {3, 12, 7}; break;
        }
        int serial = 41;
        for (int old : alpha) out << QStringLiteral("%1|2|Y%2").arg(serial++).arg(old) + (t.perDeductee ? "|2" : "");
        if (t.perDeductee) out << QStringLiteral("%1|2|Y20|3").arg(serial++);
        // Beta's two deductees settled on one: both keep their rows.
        out << QStringLiteral("%1|3|Y30").arg(serial++) + (t.perDeductee ? "|5" : "");
        if (t.perDeductee) out << QStringLiteral("%1|3|Y31|5").arg(serial++);
        return out;
    }
    QStringList readLines(const Lines& l) {
        return rows(QStringLiteral("SELECT SrNo, %1, %2 FROM %3 ORDER BY SrNo, %1").arg(l.number, l.text, q(l.table)));
    }
    QStringList read(const Table& t) {
        return rows(QStringLiteral("SELECT SrNo, DrCode, Prev_Year%1 FROM %2 ORDER BY SrNo").arg(t.perDeductee ? ", DeCode" : "", q(t.name)));
    }
};

TEST_F(MergeTablesTest, EveryTableComesUnderTheNewCodesInItsSourceOrder) {
    const QString file = makeSource();
    fillCurrent();
    const auto out = mergeAlphaBeta(file);
    ASSERT_EQ(out.result, Merge::Outcome::Result::Merged) << out.error.toStdString();
    EXPECT_EQ(rows("SELECT DeCode, DrCode, GCode, DName FROM DEDUCTEE_MASTER ORDER BY DeCode"),
              (QStringList{"1|1|1|Emp A", "2|2|2|Emp A", "3|2|2|Emp B", "4|2|2|Emp G", "5|3|0|emp x"}));
    for (const Table& t : kTables) EXPECT_EQ(read(t), expected(t)) << t.name;

    // Lines under their parent's new serial: 3 became 42 (41 where the
    // parents are stored by serial), 12 43, Beta's 30 45; the line left
    // under 41 is gone, orphans and Gamma's stay behind.
    for (const Lines& l : kChildren) {
        const QString three = storedBySerial(l.parent) ? "41" : "42";
        EXPECT_EQ(readLines(l), (QStringList{"40|1|mine", three + "|1|a", three + "|2|b", "43|1|c", "45|1|d"})) << l.table;
    }
}

// From the window: the file chosen, Alpha and Beta ticked, Update; every
// table holds their rows under the new codes.
TEST_F(MergeTablesTest, TheRestoreWindowBringsEveryTable) {
    const QString file = makeSource();
    fillCurrent();
    transfer_test::Dialogs dialogs;
    frmUpdateDataBase w;
    tds::ui::DialogScript::answerOpenFile(file);
    tds::test::mousePress(w.cmdOpen);
    ASSERT_TRUE(w.SourceReady());
    ASSERT_EQ(w.msNewData->Rows(), 4);
    for (int row = 1; row < w.msNewData->Rows(); ++row)
        if (w.msNewData->TextMatrix(row, 1) != "Gamma Ltd") w.ClickTick(w.msNewData, row);
    tds::ui::DialogScript::answerMessage(tds::ui::MsgResult::OK);
    tds::test::mousePress(w.cmdUpdate);
    EXPECT_EQ(dialogs.messages(), QStringList{"The database has been updated successfully."});
    for (const Table& t : kTables) EXPECT_EQ(read(t), expected(t)) << t.name;
    EXPECT_EQ(readLines(kChildren[0]).size(), 5);
}

// Each table's value kinds: trimmed texts, texts as stored, whole numbers a
// half to even, amounts exact, NULL as "" or 0 (dates stay NULL), and every
// column both layouts share.
TEST_F(MergeTablesTest, ValuesKeepTheKindsOfTheirTable) {
    struct Case {
        const char* table;
        const char* column;
        const char* stored;     // SQL literal in the source
        const char* expected;   // "<null>" for NULL
        db::Value::Type type;
    };
    using T = db::Value::Type;
    const Case cases[] = {
        {"Form_16A", "TDS_Circle", "' c '", "c", T::Text},
        {"Form_16A", "NTR_Pay", "NULL", "", T::Text},
        {"Form_16A", "From_Period", "NULL", "<null>", T::Null},
        {"Form_16A", "To_Period", "'2024-03-31'", "2024-03-31", T::Text},
        {"Form_16A", "FQuarter", "NULL", "0", T::Integer},
        {"Form_16A", "Quarter", "' Q1 '", " Q1 ", T::Text},
        {"F16_GRD1", "m_Amount", "NULL", "0", T::Integer},
        {"F16_GRD1", "BBC", "' 0510308 '", "0510308", T::Text},
        {"F16_GRD1", "ChqNo", "' 12 '", "12", T::Text},
        {"F16_GRD1", "Prev_Year", "' 2024 '", " 2024 ", T::Text},
        {"F16_GRD1", "SChg", "10.25", "10.25", T::Real},
        {"F16_GRD1_ANNUAL", "RecNo24G", "'R1'", "R1", T::Text},
        {"F16_GRD1_ANNUAL", "DDOSeqNo", "'D1'", "D1", T::Text},
        {"F16AA_Grd", "Bank_Name", "' SBI '", "SBI", T::Text},
        {"F16AA_Grd", "Acc_No", "' 001 '", "001", T::Text},
        {"24_DEDUCTEE_TRANS", "PAN", "' ABCDE1234F '", "ABCDE1234F", T::Text},
        {"24_DEDUCTEE_TRANS", "Remark", "' it''s '", " it's ", T::Text},
        {"24_DEDUCTEE_TRANS", "RowNo", "3.5", "4", T::Integer},
        {"24_DEDUCTEE_TRANS", "ChSrNo", "2.5", "2", T::Integer},
        {"24_DEDUCTEE_TRANS", "ChFee", "12.75", "12.75", T::Real},
        {"24_DEDUCTEE_TRANS", "DeRefNo", "'REF1'", "REF1", T::Text},
        {"24_DEDUCTEE_TRANS", "CertNoIssuedAssngOffc", "'C1'", "C1", T::Text},
        {"24_DEDUCTEE_TRANS", "AmtSal", "NULL", "0", T::Integer},
        {"24_DEDUCTEE_TRANS", "DtPayCredit", "NULL", "<null>", T::Null},
        {"24_Salary_Trans", "Ded_Category", "' W '", "W", T::Text},
        {"24_Salary_Trans", "SDRecNo", "NULL", "0", T::Integer},
        {"24_Salary_Trans", "Ded_80CCF", "150.75", "150.75", T::Real},
        {"24_Salary_Trans", "WhthrOptTx_1115BAC", "'Y'", "Y", T::Text},
        {"24_Salary_Trans", "NameOfLandLord1", "' L '", " L ", T::Text},
        {"24_Salary_Trans_CORR", "LastPAN", "' L '", " L ", T::Text},
        {"24_Salary_Trans_CORR", "LastGrInc", "NULL", "0", T::Integer},
        {"Deductee_Trans", "TotValPur", "12.5", "12.5", T::Real},
        {"Deductee_Trans", "Sec_Id", "2.5", "2", T::Integer},
        {"Deductee_Trans", "DedSrNo", "3.5", "4", T::Integer},
        {"Deductee_Trans", "Pan", "' P '", " P ", T::Text},
        {"Deductee_Trans", "DeductCode", "NULL", "", T::Text},
        {"Deductee_Trans", "ChTotTDS", "12.5", "12.5", T::Real},
        {"Deductee_Trans", "AmtCashWitdrwlExces1Cr", "100.5", "100.5", T::Real},
        {"Deductee_Trans", "CollCode", "'A'", "A", T::Text},
        {"Deductee_Trans_CORR", "Updt_Code", "' Add '", "Add", T::Text},
        {"Deductee_Trans_CORR", "LastPAN", "' L '", " L ", T::Text},
        {"Deductee_Trans_CORR", "LastDeRefNo", "'LR'", "LR", T::Text},
        {"Deductee_Trans_CORR", "TotValPur", "2501.5", "2501.5", T::Real},
        {"FORM_16", "TDSCirc", "' c '", "c", T::Text},
        {"FORM_16", "f80C", "' x '", "x", T::Text},
        {"FORM_16", "Tel", "' 1 '", " 1 ", T::Text},
        {"FORM_16", "f1a", "NULL", "0", T::Integer},
        {"FORM_16", "DOB", "NULL", "<null>", T::Null},
        {"FORM_16_Annual", "Ded_80D_Gross", "25000.5", "25000.5", T::Real},
        {"FORM_16_Annual", "f2Desc1", "' d '", "d", T::Text},
        {"FORM_16_REB", "rno", "2.5", "2", T::Integer},
        {"FORM_16_REB", "Descr", "' r '", "r", T::Text},
        {"FORM_16_REB", "Amt", "10.25", "10.25", T::Real},
        {"Form_16_Deduct_Annual", "Descr", "' 80C '", " 80C ", T::Text},
        {"Form_16_Deduct_Annual", "GrossAmt", "1.5", "1.5", T::Real},
        {"Form_16_GridDet_Annual", "m_Code", "'E'", "E", T::Text},
        {"24_PERQ_TRANS", "FQuarter", "2.5", "2", T::Integer},
        {"24_PERQ_TRANS", "ValFurn", "' v '", " v ", T::Text},
        {"24_PERQ_TRANS", "ChSrNo", "NULL", "0", T::Integer},
        {"FORM_12BA", "PerName", "' P '", "P", T::Text},
        {"FORM_12BA", "AstYr", "' 2024 '", " 2024 ", T::Text},
        {"FORM_12BA", "f6", "NULL", "0", T::Integer},
        {"F12BA_GRD", "fcol2", "' g '", " g ", T::Text},
        {"F12BA_GRD", "fcol3", "NULL", "0", T::Integer},
    };
    // One row per table under deductor 5 and deductee 51 (the lines under
    // their parent's serial 1), holding the cases' values.
    std::map<QString, std::pair<QStringList, QStringList>> inserts;
    for (const Case& c : cases) {
        auto& [names, literals] = inserts[QString::fromLatin1(c.table)];
        names << c.column;
        literals << c.stored;
    }
    db::Connection src;
    const QString p = makeDataFile(src, "kinds.mdb");
    addDeductor(src, 5, "Alpha Ltd", "AAAAA1111A");
    addDeductee(src, 51, 5, 0, "Emp A", "PANEA1111A");
    for (auto& [table, cl] : inserts) {
        auto [names, literals] = cl;
        const bool line = table == "FORM_16_REB" || table == "F12BA_GRD";
        names << "SrNo";
        literals << "1";
        if (!line) {
            names << "DrCode";
            literals << "5";
            if (table != "Form_16A") {
                names << "DeCode";
                literals << "51";
            }
        }
        src.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(db::quoteName(table), names.join(u','), literals.join(u',')));
    }
    src.close();
    const auto out = Merge(db(), p, key_).run({{"Alpha Ltd", "AAAAA1111A", false}});
    ASSERT_EQ(out.result, Merge::Outcome::Result::Merged) << out.error.toStdString();
    for (const Case& c : cases) {
        const QString table = QString::fromLatin1(c.table);
        const bool line = table == "FORM_16_REB" || table == "F12BA_GRD";
        auto rs = db().query(QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(c.column, db::quoteName(table),
                                                                               line ? QStringLiteral("SrNo = 1") : QStringLiteral("DrCode = 1")));
        ASSERT_FALSE(rs.eof()) << c.table;
        const db::Value v = rs.field(0);
        EXPECT_EQ(v.isNull() ? QStringLiteral("<null>") : v.toText(), QString::fromLatin1(c.expected)) << c.table << "." << c.column;
        EXPECT_EQ(v.type(), c.type) << c.table << "." << c.column;
    }
}

// A file of an older layout: tables and columns it lacks.
TEST_F(MergeTablesTest, AnOlderLayoutCopiesWhatItHas) {
    const QString file = makeSource();
    {
        db::Connection src;
        src.open(file, key_);
        for (const char* t : {"FORM_16A_ANNUAL", "F16_GRD1_ANNUAL", "FORM_16_REB_Annual", "Form_16_GridDet_Annual", "F12BA_GRD",
                              "24_Perq_Trans_CORR"})
            src.execute(QStringLiteral("DROP TABLE %1").arg(q(t)));
        src.execute("UPDATE [24_Salary_Trans] SET Ded_Category = 'A', Ded_80CCF = 5, DtDeposit = '2024-01-01'");
        src.execute("UPDATE Deductee_Trans SET CollCode = 'C'");
        // The tables as an older layout had them, without some columns.
        auto without = [&](const QString& table, const QStringList& gone) {
            QStringList keep = src.columnNames(table);
            for (const QString& g : gone) keep.removeIf([&](const QString& c) { return c.compare(g, Qt::CaseInsensitive) == 0; });
            src.execute(QStringLiteral("CREATE TABLE older AS SELECT %1 FROM %2").arg(keep.join(u','), db::quoteName(table)));
            src.execute(QStringLiteral("DROP TABLE %1").arg(db::quoteName(table)));
            src.execute(QStringLiteral("ALTER TABLE older RENAME TO %1").arg(db::quoteName(table)));
        };
        // (Columns the older layouts lacked; one they had is asked for.)
        without("24_Salary_Trans", {"Ded_Category", "Ded_80CCF", "DtDeposit"});
        without("Deductee_Trans", {"CollCode"});
        src.close();
    }
    fillCurrent();
    const auto out = mergeAlphaBeta(file);
    ASSERT_EQ(out.result, Merge::Outcome::Result::Merged) << out.error.toStdString();
    for (const Table& t : kTables) {
        const QString name = QString::fromLatin1(t.name);
        if (name == "FORM_16A_ANNUAL" || name == "F16_GRD1_ANNUAL" || name == "Form_16_GridDet_Annual" || name == "24_Perq_Trans_CORR")
            EXPECT_EQ(read(t), QStringList{expected(t).front()}) << t.name;   // the current rows alone
        else
            EXPECT_EQ(read(t), expected(t)) << t.name;
    }
    // A column the file lacks counts as NULL.
    EXPECT_EQ(rows("SELECT DISTINCT quote(Ded_Category), quote(Ded_80CCF), quote(DtDeposit) FROM [24_Salary_Trans] WHERE DrCode > 1"),
              QStringList{"''|0|NULL"});
    EXPECT_EQ(rows("SELECT DISTINCT quote(CollCode) FROM Deductee_Trans WHERE DrCode > 1"), QStringList{"''"});
    // The annual Form 16 rows come without lines; the others with theirs.
    // The current file's line under 41 is no line of the new row 41.
    EXPECT_EQ(readLines(kChildren[2]), QStringList{"40|1|mine"});
    EXPECT_EQ(readLines(kChildren[3]), QStringList{"40|1|mine"});
    EXPECT_EQ(readLines(kChildren[0]), (QStringList{"40|1|mine", "42|1|a", "42|2|b", "43|1|c", "45|1|d"}));
    EXPECT_EQ(readLines(kChildren[1]), (QStringList{"40|1|mine", "41|1|a", "41|2|b", "43|1|c", "45|1|d"}));
}

// A file of a newer layout (a table and a column this program does not
// know, its layout version raised) is refused by the merge and by the
// restore window, naming both versions, and nothing is changed. (Both took
// it silently, leaving its table and its column behind.)
TEST_F(MergeTablesTest, ANewerLayoutIsRefusedByTheMergeAndTheRestoreNamingBothVersions) {
    const QString file = makeSource();
    const int now = db::schema::layoutVersion();
    {
        db::Connection src;
        src.open(file, key_);
        src.executeScript(QStringLiteral("CREATE TABLE LaterTable (a); ALTER TABLE Deductee_Trans ADD COLUMN LaterColumn; "
                                         "PRAGMA user_version = %1;").arg(now + 1));
    }
    fillCurrent();
    const QStringList before = dump(db());
    const QString both = QStringLiteral("it is of layout version %1, newer than the layout version %2 this program knows")
                             .arg(now + 1).arg(now);
    const auto out = mergeAlphaBeta(file);
    EXPECT_EQ(out.result, Merge::Outcome::Result::Failed);
    EXPECT_TRUE(out.error.contains(file) && out.error.contains(both)) << out.error.toStdString();
    EXPECT_TRUE(dump(db()) == before);

    transfer_test::Dialogs dialogs;
    frmUpdateDataBase w;
    tds::ui::DialogScript::answerOpenFile(file);
    tds::ui::DialogScript::answerMessage(tds::ui::MsgResult::OK);
    tds::test::mousePress(w.cmdOpen);
    EXPECT_FALSE(w.SourceReady());
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages()[0].contains(file) && dialogs.messages()[0].contains(both))
        << dialogs.messages()[0].toStdString();
    EXPECT_TRUE(dump(db()) == before);
}

// A file of an older layout holding a line table without its parent (the
// Form 16 correction's lines without FORM_16_CORR, Form 12BA's grid without
// FORM_12BA): the parent is passed over, and with it its lines, which come
// only under a parent that was copied; every other table is merged.
TEST_F(MergeTablesTest, LinesWhoseParentTheFileLacksArePassedOver) {
    // The source and the current file, made once; each case merges a copy
    // of the source without the parent into a copy of the current file.
    const QString file = makeSource();
    fillCurrent();
    const QString current = settings::mainDatabasePath(), kept = path("current.kept");
    DIZO_Main::OpenConnection(0);
    ASSERT_TRUE(QFile::copy(current, kept));
    int n = 0;
    for (const char* parent : {"FORM_16_CORR", "FORM_12BA"}) {
        SCOPED_TRACE(parent);
        const QString older = path(QStringLiteral("older%1.mdb").arg(++n));
        ASSERT_TRUE(QFile::copy(file, older));
        {
            db::Connection src;
            src.open(older, key_);
            src.execute(QStringLiteral("DROP TABLE %1").arg(q(parent)));
        }
        DIZO_Main::OpenConnection(0);
        ASSERT_TRUE(QFile::remove(current) && QFile::copy(kept, current));
        DIZO_Main::OpenConnection(1);
        const auto out = mergeAlphaBeta(older);
        ASSERT_EQ(out.result, Merge::Outcome::Result::Merged) << out.error.toStdString();
        for (const Table& t : kTables)
            if (QString::fromLatin1(t.name) != QLatin1String(parent)) EXPECT_EQ(read(t), expected(t)) << t.name;
        for (const Lines& l : kChildren) {
            if (QString::fromLatin1(l.parent) == QLatin1String(parent)) {
                // The current file's own lines as they were: no new parent
                // took the serial 41 of the line left under it.
                EXPECT_EQ(readLines(l), (QStringList{"40|1|mine", "41|1|left"})) << l.table;
            } else {
                const QString three = storedBySerial(l.parent) ? "41" : "42";
                EXPECT_EQ(readLines(l), (QStringList{"40|1|mine", three + "|1|a", three + "|2|b", "43|1|c", "45|1|d"})) << l.table;
            }
        }
    }
}

// A file of an older layout lacking columns the later layouts added is
// taken when it has the columns its rows are kept by: the window names each
// table and column it lacks when Update is pressed and asks ("No" changes
// nothing); its rows come in with empty text and 0 where it has nothing,
// and the merge driver's outcome lists what it lacked.
TEST_F(MergeTablesTest, AnOlderLayoutLackingColumnsComesInWithWhatItHas) {
    const QString file = makeSource();
    {
        db::Connection src;
        src.open(file, key_);
        src.execute("INSERT INTO CHALLAN_TRANS_CORR (SrNo, DrCode, Prev_Year, FQuarter, SecCode, ChqNo) VALUES (1, 5, '2024', 1, '192', '77')");
        auto older = [&](const QString& table, const QStringList& kept) {
            src.execute(QStringLiteral("CREATE TABLE older AS SELECT %1 FROM %2").arg(kept.join(u','), db::quoteName(table)));
            src.execute(QStringLiteral("DROP TABLE %1").arg(db::quoteName(table)));
            src.execute(QStringLiteral("ALTER TABLE older RENAME TO %1").arg(db::quoteName(table)));
        };
        // The correction's challans without their section, amount and
        // challan number; the salary rows of a shorter layout, up to the
        // quarter.
        QStringList challans = src.columnNames("CHALLAN_TRANS_CORR");
        for (const char* gone : {"SECCODE", "AMTDED", "CHNO"}) challans.removeAll(gone);
        older("CHALLAN_TRANS_CORR", challans);
        const QStringList salary = src.columnNames("24_Salary_Trans");
        older("24_Salary_Trans", salary.mid(0, salary.indexOf("FQUARTER") + 1));
        src.close();
    }
    fillCurrent();
    const QStringList before = dump(db());
    transfer_test::Dialogs dialogs;
    frmUpdateDataBase w;
    w.show();
    tds::ui::DialogScript::answerOpenFile(file);
    QTest::mouseClick(w.cmdOpen, Qt::LeftButton);
    ASSERT_TRUE(w.SourceReady());
    for (int row = 1; row < w.msNewData->Rows(); ++row)
        if (w.msNewData->TextMatrix(row, 1) != "Gamma Ltd") w.ClickTick(w.msNewData, row);
    tds::ui::DialogScript::answerMessage(tds::ui::MsgResult::No);
    QTest::mouseClick(w.cmdUpdate, Qt::LeftButton);
    ASSERT_EQ(dialogs.messages().size(), 1);
    const QString asked = dialogs.messages().front();
    EXPECT_TRUE(asked.contains(QDir::toNativeSeparators(file) + " is of an older layout")) << asked.toStdString();
    EXPECT_TRUE(asked.contains("\nCHALLAN_TRANS_CORR: SECCODE, AMTDED, CHNO\n")) << asked.toStdString();
    EXPECT_TRUE(asked.contains("\n24_SALARY_TRANS: IncSChg, IncEdCess, IncTotal")) << asked.toStdString();
    EXPECT_EQ(dump(db()), before);

    tds::ui::DialogScript::answerMessage(tds::ui::MsgResult::Yes);
    tds::ui::DialogScript::answerMessage(tds::ui::MsgResult::OK);
    QTest::mouseClick(w.cmdUpdate, Qt::LeftButton);
    ASSERT_EQ(dialogs.messages().size(), 3);
    EXPECT_EQ(dialogs.messages().back(), "The database has been updated successfully.");
    for (const Table& t : kTables) EXPECT_EQ(read(t), expected(t)) << t.name;
    EXPECT_EQ(rows("SELECT quote(SECCODE), quote(AMTDED), quote(CHNO), ChqNo FROM CHALLAN_TRANS_CORR WHERE DrCode > 1"),
              QStringList{"''|0|''|77"});
    EXPECT_EQ(rows("SELECT DISTINCT quote(IncSChg), quote(TaxSal), quote(PAN) FROM [24_Salary_Trans] WHERE DrCode > 1"),
              QStringList{"0|0|''"});

    // The driver's outcome: the same lines (the deductors come in again as new ones).
    const auto out = mergeAlphaBeta(file);
    ASSERT_EQ(out.result, Merge::Outcome::Result::Merged) << out.error.toStdString();
    EXPECT_TRUE(out.lacking.contains("CHALLAN_TRANS_CORR: SECCODE, AMTDED, CHNO")) << out.lacking.join(u'\n').toStdString();
    EXPECT_EQ(out.lacking.filter(QRegularExpression("^24_SALARY_TRANS: IncSChg, IncEdCess, IncTotal, .*, PAN, ")).size(), 1)
        << out.lacking.join(u'\n').toStdString();
    EXPECT_EQ(out.lacking.size(), 2) << out.lacking.join(u'\n').toStdString();
}

// A corpus of older and damaged layouts built from one good file: every
// table the merge copies, once without its last column (an older layout:
// merged, the column listed as lacking) and once without the column its
// rows are kept by, its deductor code or its parent's serial (damaged:
// refused naming the table and the column, every table as it was).
TEST_F(MergeTablesTest, EveryCopiedTableWithoutOneColumn) {
    const QString good = makeSource();
    fillCurrent();
    std::vector<MergeMember> members = DeductorMembers();
    for (const MergeMember& m : DeducteeMembers()) members.push_back(m);
    int n = 0, merged = 0, refused = 0;
    for (const MergeMember& m : members) {
        const QStringList layout = db().columnNames(m.table);
        const QString key = layout.contains("DrCode", Qt::CaseInsensitive) ? QStringLiteral("DrCode") : m.parentColumn;
        const QString last = layout.back();
        for (const QString& gone : {last, key}) {
            SCOPED_TRACE((m.table + " without " + gone).toStdString());
            const QString file = path(QStringLiteral("corpus%1.mdb").arg(++n));
            ASSERT_TRUE(QFile::copy(good, file));
            {
                db::Connection src;
                src.open(file, key_);
                QStringList kept = src.columnNames(m.table);
                kept.removeIf([&](const QString& c) { return c.compare(gone, Qt::CaseInsensitive) == 0; });
                src.execute(QStringLiteral("CREATE TABLE older AS SELECT %1 FROM %2").arg(kept.join(u','), db::quoteName(m.table)));
                src.execute(QStringLiteral("DROP TABLE %1").arg(db::quoteName(m.table)));
                src.execute(QStringLiteral("ALTER TABLE older RENAME TO %1").arg(db::quoteName(m.table)));
            }
            const QStringList before = dump(db());
            const auto out = mergeAlphaBeta(file);
            if (gone == key) {
                ++refused;
                EXPECT_EQ(out.result, Merge::Outcome::Result::Failed);
                EXPECT_TRUE(out.error.contains(QStringLiteral("its table %1 has no column %2").arg(m.table.toUpper(), gone), Qt::CaseInsensitive))
                    << out.error.toStdString();
                EXPECT_TRUE(out.error.endsWith("Nothing has been changed.")) << out.error.toStdString();
                EXPECT_EQ(dump(db()), before);
            } else {
                ++merged;
                ASSERT_EQ(out.result, Merge::Outcome::Result::Merged) << out.error.toStdString();
                EXPECT_EQ(out.lacking, QStringList{m.table.toUpper() + ": " + gone});
            }
            QFile::remove(file);
        }
    }
    EXPECT_GE(merged, 30);
    EXPECT_EQ(refused, merged);
}

// A parent without a serial brings no lines; a ticked duplicate's lines go
// with its rows, so the serials given out again adopt none of them.
TEST_F(MergeTablesTest, LinesFollowOnlyTheirOwnParent) {
    db::Connection src;
    const QString p = makeDataFile(src, "lines.mdb");
    addDeductor(src, 5, "Beta Ltd", "BBBBB2222B");
    addDeductee(src, 51, 5, 0, "Emp A", "PANEA1111A");
    src.execute("INSERT INTO FORM_16 (SrNo, DrCode, DeCode, prev_year) VALUES (NULL, 5, 51, 'null'), (0, 5, 51, 'zero'), (8, 5, 51, 'eight')");
    src.execute("INSERT INTO FORM_16_REB VALUES (NULL, 1, 'none', 1), (0, 1, 'zero', 1), (8, 1, 'eight', 1)");
    src.close();
    // Beta is here already (code 2, the highest) with Form 16 serial 45
    // and its lines; "Other" (1) keeps serial 40 and its own lines.
    addDeductor(db(), 1, "Other", "OOOOO0000O");
    addDeductor(db(), 2, "Beta Ltd", "BBBBB2222B");
    db().execute("INSERT INTO FORM_16 (SrNo, DrCode, DeCode, prev_year) VALUES (40, 1, 1, 'other'), (45, 2, 1, 'old beta')");
    db().execute("INSERT INTO FORM_16_REB VALUES (40, 1, 'other', 1), (45, 1, 'old beta', 1)");
    db().execute("INSERT INTO FORM_12BA (SrNo, DrCode, DeCode) VALUES (7, 2, 1)");
    db().execute("INSERT INTO F12BA_GRD (SrNo, fcol2) VALUES (7, 'old beta')");
    const auto out = Merge(db(), p, key_).run({{"Beta Ltd", "BBBBB2222B", true}});
    ASSERT_EQ(out.result, Merge::Outcome::Result::Merged) << out.error.toStdString();
    EXPECT_EQ(rows("SELECT SrNo, DrCode, prev_year FROM FORM_16 ORDER BY SrNo"),
              (QStringList{"40|1|other", "41|2|null", "42|2|zero", "43|2|eight"}));
    EXPECT_EQ(rows("SELECT SrNo, Descr FROM FORM_16_REB ORDER BY SrNo"), (QStringList{"40|other", "43|eight"}));
    EXPECT_EQ(rows("SELECT count(*) FROM F12BA_GRD"), QStringList{"0"});
}

// A failure in the last copy undoes the whole merge, every table as before.
TEST_F(MergeTablesTest, AFailureInTheLastCopyLeavesEveryTableAsItWas) {
    const QString file = makeSource();
    fillCurrent();
    db().execute("CREATE TRIGGER refuse BEFORE INSERT ON F12BA_GRD WHEN NEW.fcol2 = 'd' BEGIN SELECT RAISE(ABORT, 'grid refused'); END");
    const QStringList before = dump(db());
    const auto out = mergeAlphaBeta(file);
    EXPECT_EQ(out.result, Merge::Outcome::Result::Failed);
    EXPECT_TRUE(out.error.contains("Beta Ltd")) << out.error.toStdString();
    EXPECT_TRUE(out.error.contains("F12BA_GRD"));
    EXPECT_TRUE(out.error.contains("grid refused"));
    EXPECT_EQ(dump(db()), before);
    EXPECT_FALSE(db().isAttached("src"));
}

// ------------------------------------------------------------ kill -9

const char* const kMergeChild = "MergeKillChild.MergesAlphaAndBetaAndIsKilledAtTheStepAsked";

// The child of the test below: this program started again on the program
// folder and the source file given in its environment; it merges Alpha and
// Beta and kills itself (SIGKILL, as kill -9) when the merge reports the
// step asked for (a status caption, counted from 1).
TEST(MergeKillChild, MergesAlphaAndBetaAndIsKilledAtTheStepAsked) {
    if (!transfer_test::openChildProgramFolder("TDS_MERGE_KILL_DIR")) GTEST_SKIP() << "started by the kill test only";
    const int killAt = test::childSetting("TDS_MERGE_KILL_AT").toInt();
    // -1: killed the moment the merge has committed, before it ends.
    if (killAt == -1) test::killAtCommitTo(settings::mainDatabasePath());
    int steps = 0;
    Merge::Hooks hooks;
    hooks.status = [&](const QString&) {
        if (++steps == killAt) test::killSelf();
    };
    const auto out = Merge(DIZO_Main::Connection(), test::childSetting("TDS_MERGE_KILL_FILE"), settings::databasePassword(), hooks)
                         .run({{"Alpha Ltd", "AAAAA1111A", false}, {"Beta Ltd", "BBBBB2222B", false}});
    ASSERT_EQ(out.result, Merge::Outcome::Result::Merged) << out.error.toStdString();
    DIZO_Main::OpenConnection(0);
}

// A merge killed at any step leaves every row of every table of the current
// database as it was; one that ends leaves the whole merge.
TEST_F(MergeTablesTest, AMergeKilledHalfWayLeavesEveryTableAsItWasAndACompleteOneTheWholeMerge) {
    const QString file = makeSource();
    fillCurrent();
    const QStringList before = dump(db());

    // The whole merge, once here with its steps counted, then undone by
    // putting the file back.
    const QString main = settings::mainDatabasePath(), kept = path("kept.mdb");
    DIZO_Main::OpenConnection(0);
    ASSERT_TRUE(QFile::copy(main, kept));
    DIZO_Main::OpenConnection(1);
    int steps = 0;
    Merge::Hooks hooks;
    hooks.status = [&](const QString&) { ++steps; };
    ASSERT_EQ(Merge(db(), file, key_, hooks).run({{"Alpha Ltd", "AAAAA1111A", false}, {"Beta Ltd", "BBBBB2222B", false}}).result,
              Merge::Outcome::Result::Merged);
    const QStringList merged = dump(db());
    ASSERT_NE(merged, before);
    ASSERT_GT(steps, 20);
    DIZO_Main::OpenConnection(0);
    ASSERT_TRUE(QFile::remove(main) && QFile::copy(kept, main));
    DIZO_Main::OpenConnection(1);
    ASSERT_EQ(dump(db()), before);

    auto child = [&](int killAt) {
        return test::runChild(QString::fromLatin1(kMergeChild), {{QStringLiteral("TDS_MERGE_KILL_DIR"), dir_->path()},
                                                                 {QStringLiteral("TDS_MERGE_KILL_FILE"), file},
                                                                 {QStringLiteral("TDS_MERGE_KILL_AT"), QString::number(killAt)}});
    };
    // The first step, Alpha's deductees, Beta's first tables, its last one.
    // Each killed run leaves the mark of its merge for the next start,
    // which tells it; one that ends leaves none.
    const QString data = settings::dataDir();
    // The file shows whether the killed merge was kept: never before its
    // commit, always after it.
    for (int killAt : {1, steps / 4, steps / 2, 3 * steps / 4, steps - 1}) {
        ASSERT_EQ(child(killAt), test::ChildEnd::Killed) << killAt;
        EXPECT_EQ(dump(db()), before) << "killed at step " << killAt << " of " << steps;
        EXPECT_EQ(db::interruptedJob(data), "merge") << killAt;
        EXPECT_FALSE(db::interruptedJobKept(data, db())) << killAt;
        db::clearInterruptedJob(data);
    }
    // Killed between its commit and the removal of its mark: all of it is
    // in the file, and the file shows it (it was told as undone).
    ASSERT_EQ(child(-1), test::ChildEnd::Killed);
    EXPECT_EQ(dump(db()), merged);
    EXPECT_EQ(db::interruptedJob(data), "merge");
    EXPECT_TRUE(db::interruptedJobKept(data, db()));
    db::clearInterruptedJob(data);
    DIZO_Main::OpenConnection(0);
    ASSERT_TRUE(QFile::remove(main) && QFile::copy(kept, main));
    DIZO_Main::OpenConnection(1);
    ASSERT_EQ(child(0), test::ChildEnd::Passed);
    EXPECT_EQ(db::interruptedJob(data), "");
    EXPECT_EQ(dump(db()), merged);
}

} // namespace

namespace {

// A file of sixteen deductors whose codes and serials clash with the current
// ones': Client 5 of a group; Client 9's rows also name Client 2's deductee;
// Client 8's two deductees have one name and PAN; every table holds rows of
// each, stored mixed (one row of each deductor in turn), and each parent row
// has lines, stored from the last parent back; Client 12's second deductee
// is stored after all the others.
constexpr int kClients = 16;
QString clientPan(int d) { return QStringLiteral("CCCCC%1C").arg(d, 4, 10, QLatin1Char('0')); }

class ManyDeductors : public MergeTablesTest {
protected:
    QString makeClients() {
        db::Connection src;
        const QString p = makeDataFile(src, "clients.mdb");
        addGroup(src, 3, "Head Office");
        for (int d = 1; d <= kClients; ++d) {
            const int group = d == 5 ? 3 : 0;
            addDeductor(src, d, QStringLiteral("Client %1").arg(d), clientPan(d), group);
            addDeductee(src, 10 * d + 1, d, group, QStringLiteral("Payee %1").arg(10 * d + 1), QStringLiteral("PANPA%1A").arg(10 * d + 1, 4, 10, QLatin1Char('0')));
            if (d != 12)
                addDeductee(src, 10 * d + 2, d, group, d == 8 ? QStringLiteral("PAYEE 81") : QStringLiteral("Payee %1").arg(10 * d + 2),
                            d == 8 ? QStringLiteral("panpa0081a") : QStringLiteral("PANPB%1B").arg(10 * d + 2, 4, 10, QLatin1Char('0')));
        }
        // (Client 12's second deductee stored after every other.)
        addDeductee(src, 999, 12, 0, "Payee 999", "PANPB0999B");
        const char* employees[] = {"1 0", "2", " 9x"};
        std::map<QString, std::vector<int>> parents;
        for (const Table& t : kTables) {
            int serial = 100;
            for (int k = 0; k < 3; ++k)
                for (int d = 1; d <= kClients; ++d) {
                    const int de = d == 9 && k == 2 ? 21 : d == 12 && k % 2 ? 999 : 10 * d + 1 + k % 2;
                    addRow(src, t, {serial--, d, de, employees[(k + d) % 3]});
                    parents[QString::fromLatin1(t.name)].push_back(serial + 1);
                }
        }
        for (const Lines& l : kChildren) {
            const std::vector<int>& of = parents[QString::fromLatin1(l.parent)];
            for (auto it = of.rbegin(); it != of.rend(); ++it)
                for (int n = 1; n <= 2; ++n)
                    src.execute(QStringLiteral("INSERT INTO %1 (SrNo, %2, %3) VALUES (?, ?, ?)").arg(q(l.table), l.number, l.text),
                                {*it, n, QStringLiteral("line %1.%2").arg(*it).arg(n)});
        }
        src.close();
        return p;
    }
    // The current database: "Other" (1) with its rows, Client 2 (2) and
    // Client 7 (3), ticked to be replaced, and a challan left under 4, a code
    // about to be given out.
    void fillClients() {
        fillCurrent();
        addDeductor(db(), 2, "Client 2", clientPan(2));
        addDeductor(db(), 3, "Client 7", clientPan(7));
        addDeductee(db(), 2, 3, 0, "Payee 71", "PANPA0071A");
        addChallan(db(), 50, 3, "2023", 2);
        addChallan(db(), 51, 4, "2023", 2);
    }
    std::vector<TickedDeductor> everyClient() {
        std::vector<TickedDeductor> out;
        for (int d = 1; d <= kClients; ++d) out.push_back({QStringLiteral("Client %1").arg(d), clientPan(d), d == 2 || d == 7});
        return out;
    }
    struct Result {
        Merge::Outcome out;
        QStringList rows;
        int statements = 0;
    };
    // The merge the one way or the other, the current file put back after it.
    Result mergeClients(const QString& file, bool eachAlone) {
        const QString main = settings::mainDatabasePath(), kept = path("kept.mdb");
        DIZO_Main::OpenConnection(0);
        QFile::remove(kept);
        EXPECT_TRUE(QFile::copy(main, kept));
        DIZO_Main::OpenConnection(1);
        Result r;
        {
            Merge merge(db(), file, key_);
            merge.bringEachAlone(eachAlone);
            transfer_test::Statements counted(db());
            r.out = merge.run(everyClient());
            r.statements = counted.count();
        }
        r.rows = dump(db());
        DIZO_Main::OpenConnection(0);
        EXPECT_TRUE(QFile::remove(main) && QFile::copy(kept, main));
        DIZO_Main::OpenConnection(1);
        return r;
    }
    static QStringList brought(const Merge::Outcome& out) {
        QStringList s;
        for (const Merge::Brought& d : out.deductors) s << QStringLiteral("%1>%2/%3 %4").arg(d.sourceCode).arg(d.newCode).arg(d.newGroup).arg(d.name);
        return s;
    }
};

TEST_F(ManyDeductors, BroughtTogetherTheyGiveTheRowsEachBringsAlone) {
    const QString file = makeClients();
    fillClients();
    const QStringList before = dump(db());
    const Result alone = mergeClients(file, true);
    ASSERT_EQ(alone.out.result, Merge::Outcome::Result::Merged) << alone.out.error.toStdString();
    const Result together = mergeClients(file, false);
    ASSERT_EQ(together.out.result, Merge::Outcome::Result::Merged) << together.out.error.toStdString();
    ASSERT_EQ(dump(db()), before);
    EXPECT_EQ(brought(together.out), brought(alone.out));
    ASSERT_EQ(together.rows.size(), alone.rows.size());
    for (int i = 0; i < alone.rows.size(); ++i) ASSERT_EQ(together.rows[i], alone.rows[i]) << "row " << i;
    // Codes 2 to 17 in turn.
    EXPECT_EQ(brought(alone.out).first(), "1>2/0 Client 1");
    EXPECT_EQ(brought(alone.out).last(), "16>17/0 Client 16");
    EXPECT_EQ(rows("SELECT count(*) FROM DEDUCTOR_MASTER"), QStringList{"3"});
    // Those that came together took fewer statements (more than one
    // deductor's fewer).
    EXPECT_LT(together.statements, alone.statements - alone.statements / kClients) << together.statements << " against " << alone.statements;
}

// A value refused in the rows of deductors brought together is told as it
// is when each comes alone, and nothing is changed.
TEST_F(ManyDeductors, ARefusalAmongThemIsToldAsForOneAndChangesNothing) {
    const QString file = makeClients();
    {
        db::Connection src;
        src.open(file, key_);
        src.execute("UPDATE Deductee_Trans SET AmtPay = 'twelve' WHERE DrCode = 11");
        src.execute("UPDATE Form_16A SET FQuarter = 'first' WHERE DrCode = 12");
    }
    fillClients();
    const QStringList before = dump(db());
    const Result alone = mergeClients(file, true);
    const Result together = mergeClients(file, false);
    ASSERT_EQ(alone.out.result, Merge::Outcome::Result::Failed);
    EXPECT_EQ(together.out.result, Merge::Outcome::Result::Failed);
    EXPECT_EQ(together.out.error, alone.out.error);
    // Client 11's rows are met first, as when each comes alone.
    EXPECT_TRUE(alone.out.error.contains("DEDUCTEE_TRANS")) << alone.out.error.toStdString();
    EXPECT_EQ(together.rows, before);
}

} // namespace
