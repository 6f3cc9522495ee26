// The file chosen to restore or merge from is read and never changed: from
// a read-only disk it restores, and one with changes lying beside it (a
// write-ahead log, an unfinished change's journal) is refused naming them,
// the file, they and the folder byte for byte as they were. A merge that
// fails says its cause and that nothing has been changed.
#include <map>
#include <QDir>
#include <QPushButton>
#include <QTest>
#include "transfer_support.h"
#include "platform/db/schema.h"
#include "platform/ui/grid.h"
#include "support/full_disk.h"
#include "support/unwritable.h"
#include "transfer/Merge.h"
#include "transfer/frmUpdateDataBase.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

using namespace tds;
using namespace tds::transfer;

namespace {

class MergeSource : public transfer_test::TransferTest {
protected:
    void SetUp() override {
        TransferTest::SetUp();
        db::Connection src;
        source_ = makeDataFile(src, "source.mdb");
        addGroup(src, 3, "Head Office");
        addDeductor(src, 5, "Alpha Ltd", "AAAAA1111A", 3);
        addDeductee(src, 51, 5, 3, "Emp A", "PANEA1111A");
        addChallan(src, 9, 5, "2024", 1);
        src.close();
        addDeductor(db(), 1, "Other", "OOOOO0000O");
        addChallan(db(), 1, 1, "2022", 1);
    }
    // The chosen file in a folder of its own, as the user keeps it: the
    // source as it stands, or with a write-ahead log or a journal of an
    // unfinished change beside it (taken while another connection writes).
    // WalHeader: nothing beside it, but its header says it keeps a
    // write-ahead log (a tool switched it so), which SQLite would make
    // beside it to read it.
    enum class Beside { Nothing, Wal, Journal, WalHeader };
    QString chosen(const QString& name, Beside beside) {
        const QString folder = path(name);
        EXPECT_TRUE(QDir().mkpath(folder));
        const QString file = folder + "/backup.mdb";
        if (beside == Beside::Nothing || beside == Beside::WalHeader) {
            EXPECT_TRUE(QFile::copy(source_, file));
            if (beside == Beside::WalHeader) {
                db::Connection w;
                w.open(file, key_);
                EXPECT_EQ(w.scalar("PRAGMA journal_mode = WAL").toText(), "wal");
                w.close();
                EXPECT_FALSE(QFileInfo::exists(file + "-wal"));
            }
            return file;
        }
        const QString writing = path(name + "-writing.mdb");
        EXPECT_TRUE(QFile::copy(source_, writing));
        db::Connection w;
        w.open(writing, key_);
        const QString suffix = beside == Beside::Wal ? "-wal" : "-journal";
        if (beside == Beside::Wal) {
            w.query("PRAGMA journal_mode = WAL");
            w.query("PRAGMA wal_autocheckpoint = 0");
            addDeductor(w, 6, "Beta Ltd", "BBBBB2222B");
        } else {
            // Enough rows that the change's pages go to the file before it ends.
            w.execute("PRAGMA cache_size = 10");
            w.beginTrans();
            w.execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000) "
                      "INSERT INTO Deductee_Trans (SRNO, DRCODE, DECODE, AMTPAY, Pan) SELECT 100 + i, 5, 51, i, 'PANXX1234X' FROM n");
        }
        EXPECT_GT(QFileInfo(writing + suffix).size(), 0) << suffix.toStdString();
        EXPECT_TRUE(QFile::copy(writing, file));
        EXPECT_TRUE(QFile::copy(writing + suffix, file + suffix));
        if (beside == Beside::Journal) w.rollbackTrans();
        w.close();
        return file;
    }
    // Every file of the folder with its bytes.
    static std::map<QString, QByteArray> folder(const QString& file) {
        std::map<QString, QByteArray> out;
        const QDir d = QFileInfo(file).absoluteDir();
        for (const QString& f : d.entryList(QDir::Files | QDir::Hidden)) out[f] = bytes(d.filePath(f));
        return out;
    }
    QStringList deductors() {
        QStringList out;
        for (auto rs = db().query("SELECT DName FROM DEDUCTOR_MASTER ORDER BY DrCode"); !rs.eof(); rs.moveNext()) out << rs.text("DName");
        return out;
    }
    static void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }
    static void tickAll(tds::ui::FlexGrid* g) {
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->viewport()->mapFrom(g, g->cellRect(0, 0).center()));
    }
    // Shows the window and chooses `file` by its Open button.
    static void choose(frmUpdateDataBase& w, const QString& file) {
        w.show();
        tds::ui::DialogScript::answerOpenFile(file);
        click(w.cmdOpen);
    }
    // Ticks every new deductor by the list's heading and presses Update,
    // its question answered.
    static void mergeAllNew(frmUpdateDataBase& w) {
        tickAll(w.msNewData);
        tds::ui::DialogScript::answerMessage(tds::ui::MsgResult::OK);
        click(w.cmdUpdate);
    }
    QString source_;
};

// Through the window by the mouse and through the merge driver: a file
// with changes beside it is refused naming them, on a read-only disk as
// well; one on a read-only disk without them restores. Every table of the
// database, the file and everything beside it stay as they were.
TEST_F(MergeSource, TheChosenFileIsReadAndNeverChanged) {
    struct Case {
        const char* name;
        Beside beside;
        bool readOnlyDisk;
    } cases[] = {
        {"wal", Beside::Wal, false},
        {"journal", Beside::Journal, false},
        {"walHeader", Beside::WalHeader, false},
        {"walHeaderOnReadOnlyDisk", Beside::WalHeader, true},
        {"walOnReadOnlyDisk", Beside::Wal, true},
        {"journalOnReadOnlyDisk", Beside::Journal, true},
        {"readOnlyDisk", Beside::Nothing, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = chosen(c.name, c.beside);
        const auto files = folder(file);
        const QStringList before = dump(db());
        std::unique_ptr<test::Unwritable> folderLock, fileLock;
        if (c.readOnlyDisk) {
            fileLock = std::make_unique<test::Unwritable>(file);
            folderLock = std::make_unique<test::Unwritable>(QFileInfo(file).absolutePath());
            QFile probe(QFileInfo(file).absolutePath() + "/probe");
            if (!folderLock->ok() || !fileLock->ok() || probe.open(QIODevice::WriteOnly)) GTEST_SKIP() << "no read-only folder here";
        }
        const QString beside = QDir::toNativeSeparators(file + (c.beside == Beside::Wal ? "-wal" : "-journal"));
        transfer_test::Dialogs dialogs;
        const bool refused = c.beside == Beside::Wal || c.beside == Beside::Journal;
        if (refused) {
            const auto out = Merge(db(), file, key_).run({{"Alpha Ltd", "AAAAA1111A", false}});
            EXPECT_EQ(out.result, Merge::Outcome::Result::Failed);
            EXPECT_TRUE(out.error.contains("beside it lies " + beside)) << out.error.toStdString();
            EXPECT_TRUE(out.error.contains("nothing has been changed")) << out.error.toStdString();
            EXPECT_FALSE(db().isAttached("src"));
        }
        {
            frmUpdateDataBase w;
            w.show();
            tds::ui::DialogScript::answerOpenFile(file);
            if (refused) tds::ui::DialogScript::answerMessage(tds::ui::MsgResult::OK);
            click(w.cmdOpen);
            if (refused) {
                EXPECT_FALSE(w.SourceReady());
                ASSERT_EQ(dialogs.messages().size(), 1);
                EXPECT_TRUE(dialogs.messages().back().contains(QDir::toNativeSeparators(file) + " cannot be read as it stands"))
                    << dialogs.messages().back().toStdString();
                EXPECT_TRUE(dialogs.messages().back().contains("beside it lies " + beside)) << dialogs.messages().back().toStdString();
                click(w.cmdUpdate);   // starts nothing
                EXPECT_EQ(dump(db()), before);
            } else {
                ASSERT_TRUE(w.SourceReady());
                mergeAllNew(w);
                EXPECT_EQ(dialogs.messages(), QStringList{"The database has been updated successfully."});
                EXPECT_EQ(deductors(), (QStringList{"Other", "Alpha Ltd"}));
                db().execute("DELETE FROM DEDUCTOR_MASTER WHERE DName = 'Alpha Ltd'");
            }
        }
        EXPECT_TRUE(folder(file) == files) << "the chosen file or what lies beside it was changed";
    }
}

// A data file made with another page size (an installation set up so)
// opens with this installation's password: the window lists it and the
// merge brings it, with no question for a password; so does one of another
// page size whose header says it keeps a write-ahead log, and nothing is
// left beside it.
TEST_F(MergeSource, AFileOfAnotherPageSizeOpensWithThePassword) {
    struct Case {
        int pageSize;
        bool walHeader;
    } cases[] = {{4096, false}, {8192, false}, {65536, false}, {8192, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pageSize);
        const QString dir = path(QStringLiteral("size%1%2").arg(c.pageSize).arg(c.walHeader ? "wal" : ""));
        ASSERT_TRUE(QDir().mkpath(dir));
        const QString file = dir + "/backup.mdb";
        {
            db::Connection b;
            b.create(file, key_);
            b.execute(QStringLiteral("PRAGMA cipher_page_size = %1").arg(c.pageSize));
            db::schema::createTables(b, db::schema::Kind::Main);
            addDeductor(b, 5, "Alpha Ltd", "AAAAA1111A");
            addDeductee(b, 51, 5, 0, "Emp A", "PANEA1111A");
            addChallan(b, 9, 5, "2024", 1);
            if (c.walHeader) b.query("PRAGMA journal_mode = WAL");
        }
        ASSERT_EQ(QFileInfo(file).size() % c.pageSize, 0);
        const auto files = folder(file);
        transfer_test::Dialogs dialogs;
        frmUpdateDataBase w;
        choose(w, file);
        ASSERT_TRUE(w.SourceReady());
        ASSERT_EQ(w.msNewData->Rows(), 2);
        mergeAllNew(w);
        EXPECT_EQ(dialogs.messages(), QStringList{"The database has been updated successfully."});
        EXPECT_EQ(deductors(), (QStringList{"Other", "Alpha Ltd"}));
        EXPECT_EQ(db().scalar("SELECT count(*) FROM CHALLAN_TRANS c JOIN DEDUCTOR_MASTER m ON m.DrCode = c.DrCode "
                              "WHERE m.DName = 'Alpha Ltd'").toInt(), 1);
        db().execute("DELETE FROM DEDUCTOR_MASTER WHERE DName = 'Alpha Ltd'");
        EXPECT_TRUE(folder(file) == files) << "the chosen file or what lies beside it was changed";
    }
}

// The merge's failures as the editors tell a failed save: a full disk, a
// data file another program is saving, a Data folder on a read-only disk.
// Each says its cause and that nothing has been changed, calls no vendor,
// and leaves every table as it was.
TEST_F(MergeSource, AFailedMergeSaysItsCauseAndThatNothingHasBeenChanged) {
    const QString file = chosen("plain", Beside::Nothing);
    const QStringList before = dump(db());
    const std::vector<TickedDeductor> alpha = {{"Alpha Ltd", "AAAAA1111A", false}};
    auto check = [&](const QString& said, const QString& cause) {
        EXPECT_TRUE(said.contains(cause)) << said.toStdString();
        EXPECT_TRUE(said.contains("nothing has been changed", Qt::CaseInsensitive)) << said.toStdString();
        EXPECT_FALSE(said.contains("vendor")) << said.toStdString();
        EXPECT_EQ(dump(db()), before);
    };
    {
        SCOPED_TRACE("full disk");
        Merge::Outcome out;
        {
            tds::test::FullDisk disk("VDB.mdb-journal", 1024);
            DIZO_Main::OpenConnection(0);
            DIZO_Main::OpenConnection(1);
            out = Merge(db(), file, key_).run(alpha);
            EXPECT_GT(disk.refused, 0);
            DIZO_Main::OpenConnection(0);
        }
        DIZO_Main::OpenConnection(1);
        EXPECT_EQ(out.result, Merge::Outcome::Result::Failed);
        check(out.error, "The disk that holds the Data folder " + QDir::toNativeSeparators(QFileInfo(DIZO_Main::DatabasePath).absolutePath()) +
                             " is full");
        EXPECT_TRUE(out.error.contains("Free some space")) << out.error.toStdString();
    }
    {
        SCOPED_TRACE("another program saving");
        db::Connection other;
        other.open(DIZO_Main::DatabasePath, key_);
        other.execute("BEGIN IMMEDIATE");
        const auto out = Merge(db(), file, key_).run(alpha);
        other.rollbackTrans();
        other.close();
        EXPECT_EQ(out.result, Merge::Outcome::Result::Failed);
        check(out.error, "is in use by another program");
    }
    {
        SCOPED_TRACE("read-only Data folder");
        const QString data = QFileInfo(DIZO_Main::DatabasePath).absolutePath();
        transfer_test::Dialogs dialogs;
        frmUpdateDataBase w;
        choose(w, file);
        ASSERT_TRUE(w.SourceReady());
        tickAll(w.msNewData);
        test::Unwritable fileLock(DIZO_Main::DatabasePath), folderLock(data);
        QFile probe(data + "/probe");
        if (!fileLock.ok() || !folderLock.ok() || probe.open(QIODevice::WriteOnly)) GTEST_SKIP() << "no read-only folder here";
        tds::ui::DialogScript::answerMessage(tds::ui::MsgResult::OK);
        click(w.cmdUpdate);
        ASSERT_EQ(dialogs.messages().size(), 1);
        check(dialogs.messages().back(), "cannot be written");
    }
}

} // namespace
