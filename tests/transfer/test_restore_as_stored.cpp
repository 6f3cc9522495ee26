// The restore of many deductors into empty tables: where each code and
// serial is the file's own, a table comes in as the file stores it (every
// value as the copy would write it) or row by row in its stored order (some
// value changed by the null rule, trimmed or rounded); anything else the
// usual way. Whichever way, the rows, their stored kinds, their row ids and
// the codes are those of the deductors brought one at a time, and a refused
// value is told as it is then.
#include <functional>
#include "transfer_support.h"
#include "transfer/Merge.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

using namespace tds;
using namespace tds::transfer;

namespace {

constexpr int kDeductors = 6;

// The tables filled, each row with a value in every column.
const char* const kFilled[] = {"DEDUCTOR_MASTER", "DEDUCTEE_MASTER", "CHALLAN_TRANS", "Deductee_Trans", "24_DEDUCTEE_TRANS", "24_PERQ_TRANS"};

// The way a table came in, from the statements the merge ran.
enum class Way { AsStored, InStoredOrder, Usual, None };
const char* wayName(Way w) {
    switch (w) {
    case Way::AsStored: return "as stored";
    case Way::InStoredOrder: return "in stored order";
    case Way::Usual: return "the usual way";
    default: return "not copied";
    }
}

class RestoreAsStored : public transfer_test::TransferTest {
protected:
    // A row of `table` with the values given and every other column filled
    // by its kind (numbers whole, texts without outer blanks, dates as
    // dates); the portal login left empty.
    static void fill(db::Connection& c, const QString& table, const std::map<QString, db::Value>& given) {
        QStringList names, marks;
        db::Params p;
        for (const auto& col : c.tableColumns(table)) {
            const QString name = col.name.toLower();
            names << db::quoteName(col.name);
            marks << QStringLiteral("?");
            const QString type = col.type.toUpper();
            if (const auto it = given.find(name); it != given.end()) p.push_back(it->second);
            else if (name == QLatin1String("uid") || name == QLatin1String("upass") || name == QLatin1String("gcode")) p.push_back(name == QLatin1String("gcode") ? db::Value(0) : db::Value());
            else if (type.contains(QLatin1String("DATE"))) p.push_back(QStringLiteral("2024-06-15"));
            else if (type.contains(QLatin1String("CHAR")) || type.contains(QLatin1String("TEXT"))) p.push_back(QStringLiteral("t %1").arg(name));
            else if (type.isEmpty() || type.contains(QLatin1String("BLOB"))) p.push_back(db::Value());
            else p.push_back(7);
        }
        c.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(db::quoteName(table), names.join(u','), marks.join(u',')), p);
    }
    // A backup of six deductors, codes 1 to 6, each with two deductees and
    // in turn a challan, two deduction rows a deductee and a salary row
    // and a perquisite row a deductee (serials from 1 in that order), and a
    // Form 16 with its lines.
    QString makeBackup() {
        db::Connection src;
        const QString p = makeDataFile(src, "backup.mdb");
        int deductee = 0, row = 0;
        for (int d = 1; d <= kDeductors; ++d) {
            fill(src, "DEDUCTOR_MASTER", {{"drcode", d}, {"dname", QStringLiteral("Client %1").arg(d)}, {"pan", pan(d)}});
            fill(src, "CHALLAN_TRANS", {{"srno", d}, {"drcode", d}});
            for (int e = 0; e < 2; ++e) {
                ++deductee;
                fill(src, "DEDUCTEE_MASTER", {{"decode", deductee}, {"drcode", d}, {"dname", QStringLiteral("Payee %1").arg(deductee)}});
                for (int k = 0; k < 2; ++k) {
                    ++row;
                    fill(src, "Deductee_Trans", {{"srno", row}, {"drcode", d}, {"decode", deductee}});
                }
                fill(src, "24_DEDUCTEE_TRANS", {{"srno", deductee}, {"drcode", d}, {"decode", deductee}, {"empsrno", QString::number(deductee)}});
                fill(src, "24_PERQ_TRANS", {{"srno", deductee}, {"drcode", d}, {"decode", deductee}, {"empsrno", QString::number(deductee)}});
            }
            src.execute("INSERT INTO FORM_16 (SrNo, DrCode, DeCode, Prev_Year) VALUES (?, ?, ?, '2024')", {d, d, 2 * d});
            src.execute("INSERT INTO FORM_16_REB (srno, rno, Descr) VALUES (?, 1, 'line')", {d});
        }
        src.close();
        return p;
    }
    static QString pan(int d) { return QStringLiteral("AAAAA%1A").arg(d, 4, 10, QLatin1Char('0')); }
    static std::vector<TickedDeductor> everyDeductor() {
        std::vector<TickedDeductor> out;
        for (int d = 1; d <= kDeductors; ++d) out.push_back({QStringLiteral("Client %1").arg(d), pan(d), false});
        return out;
    }
    // Every row of every table with its row id and each value's stored
    // kind (quote() tells a text from a number, a real from a whole one).
    static QStringList storedRows(db::Connection& c) {
        QStringList out;
        for (const QString& t : c.tableNames()) {
            QStringList cols = {QStringLiteral("rowid")};
            for (const auto& col : c.tableColumns(t)) cols << QStringLiteral("quote(%1)").arg(db::quoteName(col.name));
            for (auto rs = c.query(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid").arg(cols.join(u','), db::quoteName(t))); !rs.eof(); rs.moveNext()) {
                QStringList row;
                for (int i = 0; i < rs.fieldCount(); ++i) row << rs.field(i).toText();
                out << t + u':' + row.join(u'|');
            }
        }
        return out;
    }
    struct Result {
        Merge::Outcome out;
        QStringList rows;
        std::map<QString, Way> ways;   // table (lower case) -> way
    };
    // The restore the one way or the other, the current file put back after it.
    Result restore(const QString& file, bool eachAlone) {
        const QString main = settings::mainDatabasePath(), kept = path("kept.mdb");
        DIZO_Main::OpenConnection(0);
        QFile::remove(kept);
        EXPECT_TRUE(QFile::copy(main, kept));
        DIZO_Main::OpenConnection(1);
        Result r;
        QStringList sql;
        {
            Merge merge(db(), file, key_);
            merge.bringEachAlone(eachAlone);
            sqlite3_trace_v2(db().handle(), SQLITE_TRACE_STMT,
                             [](unsigned, void* list, void*, void* x) {
                                 static_cast<QStringList*>(list)->append(QString::fromUtf8(static_cast<const char*>(x)));
                                 return 0;
                             },
                             &sql);
            r.out = merge.run(everyDeductor());
            sqlite3_trace_v2(db().handle(), 0, nullptr, nullptr);
        }
        for (const char* table : kFilled) {
            const QString into = QStringLiteral("INSERT INTO main.%1 ").arg(db::quoteName(QString::fromLatin1(table)));
            Way way = Way::None;
            for (const QString& s : sql) {
                if (!s.startsWith(into)) continue;
                way = s.contains(QLatin1String(" SELECT * FROM src.")) ? Way::AsStored
                      : s.contains(QLatin1String(" NOT INDEXED"))     ? Way::InStoredOrder
                                                                       : Way::Usual;
            }
            r.ways[QString::fromLatin1(table).toLower()] = way;
        }
        r.rows = storedRows(db());
        DIZO_Main::OpenConnection(0);
        EXPECT_TRUE(QFile::remove(main) && QFile::copy(kept, main));
        DIZO_Main::OpenConnection(1);
        return r;
    }
};

struct Case {
    const char* name;
    // What is changed in the backup and in the current file before the restore.
    std::function<void(db::Connection& backup, db::Connection& current)> change;
    // The way of each filled table (kFilled's order).
    Way ways[6];
};

// Every table's rows the same whichever way it came in: as stored where
// nothing would change, in stored order where some value would, the usual
// way where a code or serial is not the file's own or the target holds rows.
TEST_F(RestoreAsStored, EachWayGivesTheRowsOfTheDeductorsBroughtOneAtATime) {
    using W = Way;
    const Case cases[] = {
        {"every value as the copy writes it", [](db::Connection&, db::Connection&) {},
         {W::AsStored, W::AsStored, W::AsStored, W::AsStored, W::AsStored, W::AsStored}},
        {"values the null rule, trimming, rounding and the group change",
         [](db::Connection& b, db::Connection&) {
             b.execute("UPDATE Deductee_Trans SET TaxDed = NULL, BBC = NULL WHERE SrNo = 3");
             b.execute("UPDATE DEDUCTEE_MASTER SET DName = '  Payee 5  ' WHERE DeCode = 5");
             b.execute("UPDATE CHALLAN_TRANS SET ChSrNo = 2.5 WHERE SrNo = 2");
             b.execute("UPDATE DEDUCTOR_MASTER SET UID = 'user', UPass = 'secret' WHERE DrCode = 4");
             b.execute("UPDATE [24_DEDUCTEE_TRANS] SET PAN = ' AAAAA1234A' WHERE SrNo = 7");
         },
         {W::InStoredOrder, W::InStoredOrder, W::InStoredOrder, W::InStoredOrder, W::InStoredOrder, W::AsStored}},
        {"an index the backup's table lacks",
         [](db::Connection& b, db::Connection&) { b.execute("DROP INDEX ix_Deductee_Trans_DECODE"); },
         {W::AsStored, W::AsStored, W::AsStored, W::InStoredOrder, W::AsStored, W::AsStored}},
        {"deductor codes with a gap",
         [](db::Connection& b, db::Connection&) {
             for (const char* t : {"DEDUCTOR_MASTER", "DEDUCTEE_MASTER", "CHALLAN_TRANS", "Deductee_Trans", "24_DEDUCTEE_TRANS", "24_PERQ_TRANS", "FORM_16"})
                 b.execute(QStringLiteral("UPDATE %1 SET DrCode = DrCode + 10 WHERE DrCode >= 4").arg(db::quoteName(QString::fromLatin1(t))));
         },
         {W::Usual, W::Usual, W::Usual, W::Usual, W::Usual, W::Usual}},
        {"deductees numbered across their deductors",
         [](db::Connection& b, db::Connection&) {
             // Client 1 has deductees 1 and 3, Client 2 deductees 2 and 4.
             for (const char* t : {"DEDUCTEE_MASTER", "Deductee_Trans", "24_DEDUCTEE_TRANS", "24_PERQ_TRANS", "FORM_16"})
                 b.execute(QStringLiteral("UPDATE %1 SET DrCode = CASE DeCode WHEN 2 THEN 2 WHEN 3 THEN 1 ELSE DrCode END").arg(db::quoteName(QString::fromLatin1(t))));
         },
         {W::AsStored, W::Usual, W::AsStored, W::Usual, W::Usual, W::Usual}},
        {"deduction rows numbered out of their deductees' order",
         [](db::Connection& b, db::Connection&) {
             // (Deductee 1's second row and deductee 2's first change places.)
             b.execute("UPDATE Deductee_Trans SET SrNo = 100 WHERE SrNo = 2");
             b.execute("UPDATE Deductee_Trans SET SrNo = 2 WHERE SrNo = 3");
             b.execute("UPDATE Deductee_Trans SET SrNo = 3 WHERE SrNo = 100");
         },
         {W::AsStored, W::AsStored, W::AsStored, W::Usual, W::AsStored, W::AsStored}},
        {"perquisite rows numbered with a gap",
         [](db::Connection& b, db::Connection&) { b.execute("UPDATE [24_PERQ_TRANS] SET SrNo = SrNo + 100 WHERE SrNo > 6"); },
         {W::AsStored, W::AsStored, W::AsStored, W::AsStored, W::AsStored, W::Usual}},
        {"a target table that holds a row",
         [](db::Connection&, db::Connection& c) {
             c.execute("INSERT INTO CHALLAN_TRANS (SrNo, DrCode, Prev_Year) VALUES (50, 0, '2023')");
         },
         {W::AsStored, W::AsStored, W::Usual, W::AsStored, W::AsStored, W::AsStored}},
        {"a deductor in the current file",
         [](db::Connection&, db::Connection& c) { addDeductor(c, 1, "Other", "OOOOO0000O"); },
         {W::Usual, W::Usual, W::Usual, W::Usual, W::Usual, W::Usual}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const QString file = makeBackup();
        {
            db::Connection b;
            b.open(file, key_);
            k.change(b, db());
        }
        const QStringList before = storedRows(db());
        const Result alone = restore(file, true);
        const Result together = restore(file, false);
        ASSERT_EQ(alone.out.result, Merge::Outcome::Result::Merged) << alone.out.error.toStdString();
        ASSERT_EQ(together.out.result, Merge::Outcome::Result::Merged) << together.out.error.toStdString();
        for (std::size_t i = 0; i < std::size(kFilled); ++i) {
            const QString t = QString::fromLatin1(kFilled[i]).toLower();
            EXPECT_EQ(wayName(together.ways.at(t)), std::string(wayName(k.ways[i]))) << kFilled[i];
            EXPECT_EQ(wayName(alone.ways.at(t)), std::string(wayName(Way::Usual))) << kFilled[i];
        }
        ASSERT_EQ(together.rows.size(), alone.rows.size());
        for (int i = 0; i < alone.rows.size(); ++i) ASSERT_EQ(together.rows[i], alone.rows[i]) << "row " << i;
        EXPECT_GT(alone.rows.size(), before.size() + 5 * kDeductors);
        // (The next case starts from the same current file.)
        db().execute("DELETE FROM CHALLAN_TRANS");
        db().execute("DELETE FROM DEDUCTOR_MASTER");
        QFile::remove(file);
    }
}

// A value refused in a table that would come in as stored, or in stored
// order, is told as when each deductor comes alone, and nothing is changed.
TEST_F(RestoreAsStored, ARefusedValueIsToldAsForOneDeductorAndChangesNothing) {
    for (const bool nulls : {false, true}) {
        SCOPED_TRACE(nulls ? "in stored order" : "as stored");
        const QString file = makeBackup();
        {
            db::Connection b;
            b.open(file, key_);
            b.execute("UPDATE Deductee_Trans SET AmtPay = 'twelve' WHERE SrNo = 9");
            b.execute("UPDATE Deductee_Trans SET AmtDed = 'ten' WHERE SrNo = 11");
            if (nulls) b.execute("UPDATE Deductee_Trans SET TaxDed = NULL");
        }
        const QStringList before = storedRows(db());
        const Result alone = restore(file, true);
        const Result together = restore(file, false);
        ASSERT_EQ(alone.out.result, Merge::Outcome::Result::Failed);
        EXPECT_EQ(together.out.result, Merge::Outcome::Result::Failed);
        EXPECT_EQ(together.out.error, alone.out.error);
        EXPECT_TRUE(alone.out.error.contains("DEDUCTEE_TRANS, row 9, column AMTPAY")) << alone.out.error.toStdString();
        EXPECT_EQ(together.rows, before);
        QFile::remove(file);
    }
}

} // namespace
