// A start after damage to the program's own files: a save killed and its
// journal damaged, pages changed, the first page lost, installation.ini
// written each way, a layout version raised and lowered. Each is told as
// what it is, naming the file, before any window opens, and the files are
// left as they were.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <functional>

#include "platform/db/schema.h"
#include "platform/ui/testing.h"
#include "shell/frmYearSel.h"
#include "shellfixture.h"
#include "support/child_process.h"
#include "support/window_keys.h"

using namespace shelltest;
using tds::ui::DialogScript;
using tds::ui::MsgResult;

namespace {

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

quint32 be32(const QByteArray& b, qsizetype at) {
    const auto* u = reinterpret_cast<const unsigned char*>(b.constData() + at);
    return (quint32(u[0]) << 24) | (quint32(u[1]) << 16) | (quint32(u[2]) << 8) | quint32(u[3]);
}

constexpr int kRows = 1200;

// The start as a user runs it: true when the main window came up. The one
// message shown, if any, in `shown`.
class StartAfterDamage : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        DIZO_Main::OpenConnection(0);
        DIZO_Main::DatabasePath.clear();
        DIZO_Main::SetClock([] { return QDate(2025, 6, 1); });
        path = tds::settings::mainDatabasePath();
        key = tds::settings::databasePassword();
    }
    // Runs the start; the refusal expected is answered with OK.
    bool start(QString* shown, bool refusal = true) {
        const qsizetype before = DialogScript::messages().size();
        if (refusal) DialogScript::answerMessage(MsgResult::OK);
        const bool up = DIZO_Main::Main({QStringLiteral("/zel")});
        const QStringList all = DialogScript::messages();
        *shown = all.size() > before ? all.last() : QString();
        DIZO_Main::OpenConnection(0);
        SingleInstance::release();
        frmMain::destroyInstance();
        return up;
    }
    void expectYearWindow() {
        DialogScript::answerModal([](QDialog& d) { tds::test::mousePress(static_cast<frmYearSel&>(d).cmdDone); });
    }
    // The rows of the save's table, "id:amount" in order.
    QStringList savedRows() {
        tds::db::Connection c;
        c.open(path, key);
        QStringList out;
        for (auto rs = c.query(QStringLiteral("SELECT id, amount FROM KillTest ORDER BY id")); !rs.eof(); rs.moveNext())
            out << rs.text(QStringLiteral("id")) + u':' + rs.text(QStringLiteral("amount"));
        return out;
    }
    // The data file with a table of kRows amounts, and a save to it killed
    // after it wrote into the file: the file and the journal it left.
    void killASave(QByteArray* file, QByteArray* journal) {
        baseSize = QFileInfo(path).size();
        {
            tds::db::Connection c;
            c.open(path, key);
            c.executeScript(QStringLiteral(
                "CREATE TABLE KillTest (id INTEGER PRIMARY KEY, amount INTEGER, pad TEXT);"
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1200) "
                "INSERT INTO KillTest SELECT i, i * 100, printf('%0200d', i) FROM n;"));
        }
        before = savedRows();
        ASSERT_EQ(before.size(), kRows);
        unsaved = readAll(path);
        ASSERT_EQ(tds::test::runChild(QStringLiteral("DamageChild.SaveKilledAfterItWroteIntoTheFile"),
                                      {{QStringLiteral("TDS_DAMAGE_DB"), path}, {QStringLiteral("TDS_DAMAGE_KEY"), key}}),
                  tds::test::ChildEnd::Killed);
        *journal = readAll(path + QStringLiteral("-journal"));
        *file = readAll(path);
        ASSERT_GT(journal->size(), 2048);
    }
    QString path, key;
    QStringList before;
    QByteArray unsaved;   // the file before the save
    qint64 baseSize = 0;
};

} // namespace

// The child's side: a save that raises 525 amounts by 1,000,000 and deletes
// 57 rows, with a page cache so small that it writes into the data file
// before it is done, killed there.
TEST(DamageChild, SaveKilledAfterItWroteIntoTheFile) {
    const QString path = tds::test::childSetting("TDS_DAMAGE_DB");
    if (path.isEmpty()) GTEST_SKIP() << "run by StartAfterDamage";
    tds::db::Connection c;
    c.open(path, tds::test::childSetting("TDS_DAMAGE_KEY"));
    c.execute(QStringLiteral("PRAGMA cache_size = 4"));
    c.beginTrans();
    c.execute(QStringLiteral("UPDATE KillTest SET amount = amount + 1000000 WHERE id % 16 < 7 AND id <= 1200"));
    c.execute(QStringLiteral("DELETE FROM KillTest WHERE id % 21 = 0"));
    tds::test::killSelf();
}

TEST_F(StartAfterDamage, AJournalDamagedAfterAKilledSaveIsToldAndNothingIsOpened) {
    QByteArray file, journal;
    killASave(&file, &journal);
    const QString journalPath = path + QStringLiteral("-journal");
    // The fixture holds: without its journal the file holds half a save.
    {
        QFile::remove(journalPath);
        bool halfSaved = true;
        try {
            tds::db::Connection c;
            c.open(path, key);
            halfSaved = c.scalar(QStringLiteral("SELECT count(*) FROM KillTest WHERE amount >= 1000000")).toInt64() > 0 ||
                        c.scalar(QStringLiteral("SELECT count(*) FROM KillTest")).toInt64() != kRows;
        } catch (const tds::db::DbError&) {
        }
        writeAll(path, file);
        EXPECT_TRUE(halfSaved) << "the killed save never wrote into the file";
    }
    const quint32 sector = be32(journal, 20);
    struct Case {
        const char* name;
        std::function<QByteArray(QByteArray)> spoil;
    };
    const std::vector<Case> cases = {
        {"cut in half", [](QByteArray j) { return j.left(j.size() / 2); }},
        {"2 KB changed", [&](QByteArray j) {
             QRandomGenerator rng(88);
             for (qsizetype i = sector + 1500; i < sector + 1500 + 2048 && i < j.size(); ++i) j[i] = char(rng.bounded(256));
             return j;
         }},
        {"its header zeroed", [&](QByteArray j) {
             for (qsizetype i = 0; i < qsizetype(sector); ++i) j[i] = 0;
             return j;
         }},
        // SQLite's checksum of a page looks at one byte in 200: a page
        // changed elsewhere was played back into the file, and the start
        // then said "Nothing has been changed in it".
        {"a byte changed where its checksums do not look", [&](QByteArray j) {
             j[sector + 4 + 100] = char(j[sector + 4 + 100] ^ 0x01);
             return j;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeAll(path, file);
        const QByteArray spoilt = c.spoil(journal);
        writeAll(journalPath, spoilt);
        QString shown;
        EXPECT_FALSE(start(&shown));
        EXPECT_TRUE(shown.contains(QStringLiteral("The data file %1 is damaged").arg(path))) << shown.toStdString();
        EXPECT_TRUE(shown.contains(journalPath)) << shown.toStdString();
        EXPECT_TRUE(shown.contains(QStringLiteral("To restore it:"))) << shown.toStdString();
        EXPECT_FALSE(frmMain::exists());
        // Neither file was opened, let alone changed.
        EXPECT_TRUE(readAll(path) == file);
        EXPECT_TRUE(readAll(journalPath) == spoilt);
    }
    // The journal as the killed save left it undoes the save whole; one a
    // save killed before it wrote into the file left (its first twelve
    // bytes not yet written out) is not played back, and nothing is lost.
    struct Whole {
        const char* name;
        QByteArray file, journal;
    };
    const std::vector<Whole> whole = {
        {"as left", file, journal},
        {"before the save wrote", unsaved, QByteArray(12, '\0') + journal.mid(12)},
        // SQLite plays back no journal whose first byte is 0: beside a whole
        // file such a journal is no damage (it was told as damage, with the
        // advice to replace the file by the last backup).
        {"a journal of zeros", unsaved, QByteArray(journal.size(), '\0')},
        {"its first byte 0", unsaved, QByteArray(1, '\0') + journal.mid(1)},
        {"its header zeroed beside a whole file", unsaved, QByteArray(qsizetype(sector), '\0') + journal.mid(sector)},
    };
    for (const Whole& w : whole) {
        SCOPED_TRACE(w.name);
        writeAll(path, w.file);
        writeAll(journalPath, w.journal);
        expectYearWindow();
        QString shown;
        EXPECT_TRUE(start(&shown, false)) << shown.toStdString();
        EXPECT_TRUE(shown.isEmpty()) << shown.toStdString();
        EXPECT_EQ(savedRows(), before);
    }
}

// A start after an unclean end (a journal left) checks every page first: a
// page changed where the journal does not reach is found before any window.
TEST_F(StartAfterDamage, APageChangedIsFoundBeforeTheFirstWindowAfterAnUncleanEnd) {
    QByteArray file, journal;
    killASave(&file, &journal);
    const quint32 sector = be32(journal, 20), pageSize = be32(journal, 24);
    QSet<quint32> journalled;
    for (qsizetype at = sector; at + pageSize + 8 <= journal.size(); at += pageSize + 8) journalled << be32(journal, at);
    // A page of the rows the file held before the save's table was made,
    // which the save did not touch.
    quint32 page = quint32(baseSize / pageSize) - 1;
    while (journalled.contains(page)) --page;
    QByteArray changed = file;
    for (qsizetype i = 0; i < 64; ++i) changed[qsizetype(page - 1) * pageSize + 100 + i] ^= char(0x5a);
    writeAll(path, changed);
    QString shown;
    EXPECT_FALSE(start(&shown));
    EXPECT_TRUE(shown.contains(QStringLiteral("The data file %1 is damaged: the check of its pages found").arg(path)))
        << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("Nothing has been changed in it. To restore it:"))) << shown.toStdString();
    EXPECT_FALSE(frmMain::exists());
}

// A data file cut short or with its first page lost or changed, while the
// password opens the installation's other files, is damaged: its own bytes
// prove it. One whose salt is changed or whose first page is random bytes
// reads as a file keyed with another password, and is told as such, never
// with advice to replace it; with another password in installation.ini it
// is still a password that does not match.
TEST_F(StartAfterDamage, AFileWithoutItsFirstPageOrCutShortIsToldAsDamagedNotAsAPassword) {
    const QByteArray file = readAll(path);
    ASSERT_GT(file.size(), 8192);
    QRandomGenerator rng(2);
    auto random = [&](qsizetype n) {
        QByteArray b(n, '\0');
        for (char& c : b) c = char(rng.bounded(256));
        return b;
    };
    struct Case {
        const char* name;
        QByteArray bytes;
        bool proven;   // the bytes prove the damage
    };
    const std::vector<Case> cases = {
        {"first page zeroed", QByteArray(1024, '\0') + file.mid(1024), true},
        {"first page random", random(1024) + file.mid(1024), false},
        {"first page changed", [&] { QByteArray b = file; b[200] = char(b[200] ^ 0x01); return b; }(), true},
        {"salt changed", [&] { QByteArray b = file; b[3] = char(b[3] ^ 0x40); return b; }(), false},
        {"cut inside a page", file.left(file.size() / 2 + 300), true},
        {"cut at a page", file.left(file.size() / 2 / 1024 * 1024), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeAll(path, c.bytes);
        QString shown;
        EXPECT_FALSE(start(&shown));
        EXPECT_TRUE(shown.contains(path)) << shown.toStdString();
        EXPECT_FALSE(shown.contains(QStringLiteral("password does not match"))) << shown.toStdString();
        if (c.proven) {
            EXPECT_TRUE(shown.contains(QStringLiteral("damaged"))) << shown.toStdString();
            EXPECT_TRUE(shown.contains(QStringLiteral("Restore it from a backup")) || shown.contains(QStringLiteral("To restore it:")))
                << shown.toStdString();
        } else {
            EXPECT_TRUE(shown.contains(QStringLiteral("may be keyed with another installation's password"))) << shown.toStdString();
            EXPECT_FALSE(shown.contains(QStringLiteral("is damaged"))) << shown.toStdString();
            EXPECT_FALSE(shown.contains(QStringLiteral("To restore it:"))) << shown.toStdString();
        }
        EXPECT_TRUE(readAll(path) == c.bytes);
    }
    // Another installation's password: neither this file nor the others
    // open, which is a password that does not match.
    writeAll(path, file);
    const QString ini = tds::settings::installationFile();
    const QByteArray good = readAll(ini);
    writeAll(ini, "[Database]\nPassword=SomeOtherKey12345\n");
    QString shown;
    EXPECT_FALSE(start(&shown));
    EXPECT_TRUE(shown.contains(QStringLiteral("password does not match"))) << shown.toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("damaged"))) << shown.toStdString();
    writeAll(ini, good);
}

// A whole data file keyed with another installation's password (a
// reinstall, a new machine, a copied folder), while this installation's own
// files open: told as a password that may be another installation's,
// naming installation.ini and how to bring the right one back; never as
// damage, never with advice to replace the file. (It was told as damaged
// "although the installation's password is right".) With that
// installation's installation.ini put back, it opens.
TEST_F(StartAfterDamage, AWholeFileOfAnotherInstallationIsToldAsItsPasswordNotAsDamage) {
    const QString ini = tds::settings::installationFile();
    const QByteArray ours = readAll(ini);
    const QString theirs = QStringLiteral("AnotherInstall123");
    {
        tds::db::Connection c;
        c.open(path, key);
        c.execute(QStringLiteral("CREATE TABLE Typed (id INTEGER PRIMARY KEY, amount TEXT)"));
        c.execute(QStringLiteral("INSERT INTO Typed VALUES (1, '1234.50')"));
        c.rekey(theirs);
    }
    const QByteArray keyed = readAll(path);
    QString shown;
    EXPECT_FALSE(start(&shown));
    EXPECT_TRUE(shown.contains(QStringLiteral("The data file %1 cannot be opened with this installation's password").arg(path)))
        << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("may be keyed with another installation's password"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(ini)) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("do not replace it with a backup"))) << shown.toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("damaged"))) << shown.toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("To restore it:"))) << shown.toStdString();
    EXPECT_TRUE(readAll(path) == keyed);
    // The file is whole: with its installation's password it opens.
    tds::db::Connection c;
    c.open(path, theirs);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT amount FROM Typed WHERE id = 1")).toText(), QStringLiteral("1234.50"));
    c.close();
    writeAll(ini, ours);
}

// installation.ini written each way is named with what is wrong with it,
// never told as the data file's password not matching; with the password
// twice it is refused, not read by its last line.
TEST_F(StartAfterDamage, EachFaultOfInstallationIniIsNamed) {
    const QString ini = tds::settings::installationFile();
    const QByteArray good = readAll(ini);
    ASSERT_TRUE(good.contains("Password="));
    QRandomGenerator rng(3);
    QByteArray random(600, '\0');
    for (char& c : random) c = char(rng.bounded(256));
    struct Case {
        const char* name;
        std::function<void()> spoil;
        const char* why;
    };
    const std::vector<Case> cases = {
        {"missing", [&] { QFile::remove(ini); }, "is missing"},
        {"empty", [&] { writeAll(ini, QByteArray()); }, "is empty"},
        {"random bytes", [&] { writeAll(ini, random); }, "is damaged: it holds bytes that are not text"},
        {"a folder", [&] { QFile::remove(ini); QDir().mkpath(ini); }, "is a folder"},
        {"unreadable", [&] { writeAll(ini, good); QFile::setPermissions(ini, QFileDevice::WriteOwner); }, "cannot be read"},
        {"the password twice", [&] { writeAll(ini, good + "[Database]\nPassword=AnotherKey123456\n"); },
         "holds the password of the data files twice"},
        {"no password", [&] { writeAll(ini, "[Web]\nHome=https://example.org\n"); }, "holds no password"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(ini).removeRecursively();
        QFile::remove(ini);
        c.spoil();
        // A user who can read every file would not show the unreadable case.
        if (QByteArray(c.name) == "unreadable" && QFile(ini).open(QIODevice::ReadOnly)) continue;
        QString shown;
        EXPECT_FALSE(start(&shown));
        EXPECT_TRUE(shown.contains(QStringLiteral("The installation settings file %1 ").arg(ini) + QLatin1String(c.why)))
            << shown.toStdString();
        EXPECT_FALSE(shown.contains(QStringLiteral("password does not match"))) << shown.toStdString();
        QFile::setPermissions(ini, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    QDir(ini).removeRecursively();
    writeAll(ini, good);
}

// A file of a newer layout is refused naming both versions; one lacking a
// column or a table is refused naming it and the command that brings it up.
TEST_F(StartAfterDamage, ALayoutVersionRaisedOrLoweredIsToldBeforeTheFirstWindow) {
    const QByteArray file = readAll(path);
    const int now = tds::db::schema::layoutVersion();
    // The table without one of its columns, as an older layout had it.
    auto withoutColumn = [](tds::db::Connection& db, const QString& table, const QString& column) {
        QStringList keep = db.columnNames(table);
        keep.removeIf([&](const QString& c) { return c.compare(column, Qt::CaseInsensitive) == 0; });
        db.executeScript(QStringLiteral("CREATE TABLE Older AS SELECT %2 FROM %1; DROP TABLE %1; ALTER TABLE Older RENAME TO %1;")
                             .arg(table, keep.join(u',')));
    };
    struct Case {
        const char* name;
        std::function<void(tds::db::Connection&)> change;
        QString why;
    };
    const std::vector<Case> cases = {
        {"newer", [](tds::db::Connection& db) {
             db.executeScript(QStringLiteral("CREATE TABLE FutureTable (a); ALTER TABLE Deductee_Trans ADD COLUMN FutureColumn; "
                                             "PRAGMA user_version = 99;"));
         }, QStringLiteral("it is of layout version 99, newer than the layout version %1 this program knows").arg(now)},
        {"a column lost", [&](tds::db::Connection& db) {
             withoutColumn(db, QStringLiteral("Deductee_Trans"), QStringLiteral("AmtDed"));
             db.execute(QStringLiteral("PRAGMA user_version = 0"));
         }, QStringLiteral("lack the columns Deductee_Trans.AmtDed")},
        {"a table lost", [](tds::db::Connection& db) {
             db.executeScript(QStringLiteral("DROP TABLE Challan_Trans; PRAGMA user_version = 0;"));
         }, QStringLiteral("lacks the tables Challan_Trans")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeAll(path, file);
        {
            tds::db::Connection db;
            db.open(path, key);
            c.change(db);
        }
        const QByteArray spoilt = readAll(path);
        QString shown;
        EXPECT_FALSE(start(&shown));
        EXPECT_TRUE(shown.contains(path)) << shown.toStdString();
        EXPECT_TRUE(shown.contains(c.why, Qt::CaseInsensitive)) << shown.toStdString();
        if (QByteArray(c.name) != "newer") EXPECT_TRUE(shown.contains(QStringLiteral("run tdsinit"))) << shown.toStdString();
        EXPECT_TRUE(readAll(path) == spoilt);
    }
    writeAll(path, file);
}

// A garbled registry.ini is put aside and the start says the settings were
// reset, then goes on.
TEST_F(StartAfterDamage, AGarbledRegistryFileIsToldAsSettingsReset) {
    const QString registry = tds::settings::programPath(QStringLiteral("registry.ini"));
    QByteArray garbled(700, '\0');
    QRandomGenerator rng(7);
    for (char& c : garbled) c = char(rng.bounded(256));
    writeAll(registry, garbled);
    DialogScript::answerMessage(MsgResult::OK);
    expectYearWindow();
    QString shown;
    EXPECT_TRUE(start(&shown, false));
    const QStringList all = DialogScript::messages();
    const bool told = std::any_of(all.begin(), all.end(), [&](const QString& m) {
        return m.startsWith(QStringLiteral("The program's settings file %1 was damaged (it holds bytes that are not text)").arg(registry)) &&
               m.contains(QStringLiteral("are reset to their first values")) && m.contains(registry + QStringLiteral(".damaged"));
    });
    EXPECT_TRUE(told) << all.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(readAll(registry + QStringLiteral(".damaged")) == garbled);
    EXPECT_EQ(tds::settings::regRead(QStringLiteral("Version")), QStringLiteral("16.3.0"));
}
