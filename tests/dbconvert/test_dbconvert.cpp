// The conversion of an old data file: what kind of file it is, the copy by
// column name with the null rule, the backup and the swap, and every way the
// run refuses or stops with the old file as it was.
#include <gtest/gtest.h>

#include <limits>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include "dbconvert/Conversion.h"
#include "dbconvert/JetSource.h"
#include "dbconvert/SourceKind.h"
#include "dbconvert/frmUpdateData.h"
#include "platform/core/settings.h"
#include "platform/db/connection.h"
#include "platform/db/schema.h"
#include "platform/process/process.h"
#include "platform/ui/dialogs.h"
#include "support/testsupport.h"
#include "jet_fixture.h"
#include "dbconvert_files.h"

using namespace tds;
using dbconvertfiles::readAll;
using dbconvertfiles::writeAll;
using tds::dbconvert::SourceKind;
using tds::ui::DialogScript;
using tds::ui::MsgResult;

namespace {

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A first page of a Jet/ACE file: page type, the format's name, the version.
QByteArray jetHeader(const char* name, char version) {
    QByteArray b(4096, '\0');
    b[1] = 1;
    b.replace(4, 15, QByteArray(name, 15));
    b[0x14] = version;
    return b;
}

const QDate kDay(2026, 12, 19);

// A program folder whose Data/VDB.mdb holds an older layout: columns in
// another order and letter case, a column the current layout lacks, NULLs of
// every kind, and tables the current layout has that it lacks.
struct OldInstallation {
    test::TempProgramDir dir;
    QString key;
    OldInstallation() {
        settings::ensureInstallation();
        key = settings::databasePassword();
        db::Connection old;
        old.create(settings::mainDatabasePath(), key);
        old.executeScript(QStringLiteral(
            "CREATE TABLE groupmaster (gname VARCHAR(100), GCode INTEGER, gaddress TEXT, OldFax TEXT);"
            "INSERT INTO groupmaster VALUES ('Alpha', 1, NULL, '022-1');"
            "INSERT INTO groupmaster VALUES (NULL, 2, 'Addr', NULL);"
            "CREATE TABLE Deductor_Trans (SrNo INTEGER, drcode INTEGER, RDATE DATE, NoMedia INTEGER, Place TEXT);"
            "INSERT INTO Deductor_Trans VALUES (7, 1, '2008-03-31', NULL, NULL);"
            "INSERT INTO Deductor_Trans VALUES (8, 2, NULL, 3, 'Pune');"
            "CREATE TABLE SysParam (PR_CODE TEXT, PR_VALUE TEXT);"
            "INSERT INTO SysParam VALUES ('YEAR', '2008');"
            "CREATE TABLE Deductor_Master (DrCode INTEGER, DName TEXT);"
            "INSERT INTO Deductor_Master VALUES (1, 'Alpha Traders');"
            "CREATE TABLE Challan_Trans (SrNo INTEGER, DrCode INTEGER);"
            "CREATE TABLE Deductee_Trans (SrNo INTEGER, DeCode INTEGER);"
            "CREATE TABLE Unlisted (a INTEGER);"));
        old.close();
        db::schema::createDatabase(settings::newDatabasePath(), key, db::schema::Kind::Main);
    }
    QString data(const QString& name) const { return QDir(settings::dataDir()).filePath(name); }
};

// Runs the window as a user would: the tick, one message box, closed.
dbconvert::ConversionResult runWindow(QStringList* messages = nullptr, QStringList* titles = nullptr) {
    ui::ScriptedDialogs scripted([](const QString& t) { ADD_FAILURE() << t.toStdString(); });
    DialogScript::answerMessage(MsgResult::OK);
    dbconvert::frmUpdateData w;
    w.setToday(kDay);
    w.show();
    w.tmrUpd_Timer();
    if (messages) *messages = DialogScript::messages();
    if (titles)
        for (const auto& r : DialogScript::log()) *titles << r.title;
    return w.result();
}

} // namespace

TEST(DbconvertSourceKind, FirstPageTellsTheKind) {
    test::TempProgramDir dir;
    const QString key = test::kTestKey;
    const QString keyed = dir.file(QStringLiteral("keyed.mdb"));
    db::Connection c;
    c.create(keyed, key);
    c.execute(QStringLiteral("CREATE TABLE t (a)"));
    c.close();
    const QString plain = dir.file(QStringLiteral("plain.mdb"));
    c.create(plain, QString());   // no key: a plain SQLite file
    c.execute(QStringLiteral("CREATE TABLE t (a)"));
    c.close();
    writeBytes(dir.file(QStringLiteral("jet3.mdb")), jetHeader("Standard Jet DB", 0));
    writeBytes(dir.file(QStringLiteral("jet4.mdb")), jetHeader("Standard Jet DB", 1));
    writeBytes(dir.file(QStringLiteral("ace.accdb")), jetHeader("Standard ACE DB", 2));
    writeBytes(dir.file(QStringLiteral("garbage.mdb")), QByteArray(3000, 'x'));
    writeBytes(dir.file(QStringLiteral("empty.mdb")), QByteArray());
    writeBytes(dir.file(QStringLiteral("onebyte.mdb")), QByteArray(1, 'x'));

    struct Case { QString file; QString key; SourceKind kind; QString inMessage; };
    const Case cases[] = {
        {QStringLiteral("keyed.mdb"), key, SourceKind::Keyed, QString()},
        {QStringLiteral("keyed.mdb"), QStringLiteral("another-password"), SourceKind::Unreadable, QStringLiteral("password")},
        {QStringLiteral("plain.mdb"), key, SourceKind::PlainSqlite, QStringLiteral("without this installation's password")},
        {QStringLiteral("jet3.mdb"), key, SourceKind::Jet3, QStringLiteral("is a Jet (.mdb) data file (Jet 3)")},
        {QStringLiteral("jet4.mdb"), key, SourceKind::Jet4, QStringLiteral("is a Jet (.mdb) data file (Jet 4)")},
        {QStringLiteral("ace.accdb"), key, SourceKind::Ace, QStringLiteral("ACE")},
        {QStringLiteral("garbage.mdb"), key, SourceKind::Unreadable, QStringLiteral("not a data file")},
        {QStringLiteral("empty.mdb"), key, SourceKind::Unreadable, QStringLiteral("empty")},
        // SQLite reads a file shorter than a page as a database without tables.
        {QStringLiteral("onebyte.mdb"), key, SourceKind::Unreadable, QStringLiteral("holds only 1 bytes")},
        {QStringLiteral("absent.mdb"), key, SourceKind::Missing, QStringLiteral("not found")},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.file.toStdString() + " / " + k.key.toStdString());
        const auto r = dbconvert::detectSourceKind(dir.file(k.file), k.key);
        EXPECT_EQ(r.kind, k.kind);
        if (k.inMessage.isEmpty()) EXPECT_TRUE(r.message.isEmpty());
        else EXPECT_TRUE(r.message.contains(k.inMessage)) << r.message.toStdString();
        EXPECT_FALSE(!k.key.isEmpty() && r.message.contains(k.key)) << "the message shows the password";
        // The messages name the file's format, never another system.
        EXPECT_FALSE(r.message.contains(QStringLiteral("original"), Qt::CaseInsensitive)) << r.message.toStdString();
    }
}

TEST(DbconvertTables, FixedListInOrder) {
    const QStringList list = dbconvert::tableList();
    ASSERT_EQ(list.size(), 54);
    EXPECT_EQ(list.first(), "GroupMaster");
    EXPECT_EQ(list.at(27), "SysParam");
    EXPECT_EQ(list.last(), "XLInfo");
    EXPECT_EQ(dbconvert::GetTableName(55), QString());
    EXPECT_EQ(dbconvert::GetTableName(0), QString());
}

TEST(DbconvertRun, OldLayoutConvertedWithBackupAndSwap) {
    const test::UsualUmask umask;
    OldInstallation inst;
    const QByteArray oldBytes = readAll(settings::mainDatabasePath());
    int shippedCodes = 0;
    {
        db::Connection n;
        n.open(settings::newDatabasePath(), inst.key);
        shippedCodes = n.scalar(QStringLiteral("SELECT count(*) FROM Collection_Code")).toInt();
    }
    QStringList messages, titles;
    const auto r = runWindow(&messages, &titles);
    ASSERT_TRUE(r.ok) << r.message.toStdString();

    const QString backup = inst.data(QStringLiteral("UpdBKUP19-12-2026.MDB"));
    EXPECT_EQ(r.backupPath, backup);
    EXPECT_EQ(readAll(backup), oldBytes) << "the backup is the old file byte for byte";
    // A plain copy of the user's data: the owner's only, under the usual umask.
    EXPECT_EQ(test::fileMode(backup), 0600);
    EXPECT_FALSE(QFileInfo::exists(settings::newDatabasePath()));
    EXPECT_EQ(r.copy.tables, 6);
    EXPECT_EQ(r.copy.rows, 6);
    EXPECT_EQ(r.copy.addedColumns, QStringList{"GroupMaster.OldFax"});
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains("6 tables and 6 rows copied")) << messages[0].toStdString();
    EXPECT_TRUE(messages[0].contains("Rows copied: GROUPMASTER 2, DEDUCTOR_MASTER 1, DEDUCTOR_TRANS 2, CHALLAN_TRANS 0, "
                                     "DEDUCTEE_TRANS 0, SYSPARAM 1."))
        << messages[0].toStdString();
    EXPECT_TRUE(messages[0].contains("GroupMaster.OldFax"));
    EXPECT_TRUE(messages[0].contains(QDir::toNativeSeparators(backup)));

    db::Connection c;
    c.open(settings::mainDatabasePath(), inst.key);
    db::schema::requireLayout(c, db::schema::Kind::Main);   // Tdsdesk opens it
    // Matched by name, not position; NULL numbers 0, NULL text empty, NULL dates stay NULL.
    db::Recordset g = c.query(QStringLiteral("SELECT GCODE, GNAME, GADDRESS, GADDRESS1, OldFax FROM GroupMaster ORDER BY GCODE"));
    const std::vector<std::vector<db::Value>> groups = {
        {db::Value(1), db::Value("Alpha"), db::Value(""), db::Value(), db::Value("022-1")},
        {db::Value(2), db::Value(""), db::Value("Addr"), db::Value(), db::Value("")},
    };
    EXPECT_EQ(g.rows(), groups);
    db::Recordset d = c.query(QStringLiteral("SELECT SRNO, DRCODE, RDate, NoMedia, Place FROM DEDUCTOR_TRANS ORDER BY SRNO"));
    const std::vector<std::vector<db::Value>> headers = {
        {db::Value(7), db::Value(1), db::Value("2008-03-31"), db::Value(0), db::Value("")},
        {db::Value(8), db::Value(2), db::Value(), db::Value(3), db::Value("Pune")},
    };
    EXPECT_EQ(d.rows(), headers);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT PR_VALUE FROM SYSPARAM WHERE PR_CODE = 'YEAR'")).toText(), "2008");
    // A listed table the old file lacks keeps what the new file brought.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT count(*) FROM Collection_Code")).toInt(), shippedCodes);
    EXPECT_GT(shippedCodes, 0);
}

// A run killed before the swap left the rows it converted in
// Data/NewVDB.mdb (another old file's: a deductor and a table this old file
// lacks) and an old Jet file's staging file: the next run takes none of
// them, and leaves no staging file behind.
TEST(DbconvertRun, TheNextRunTakesNothingAKilledRunLeft) {
    const test::UsualUmask umask;
    OldInstallation inst;
    {
        db::Connection n;
        n.open(settings::newDatabasePath(), inst.key);
        n.execute("INSERT INTO DEDUCTOR_MASTER (DrCode, DName) VALUES (9, 'Left Behind')");
        n.execute("INSERT INTO FORM_16 (SrNo, DrCode, Prev_Year) VALUES (1, 9, '2007')");
    }
    const QString stage = inst.data(QStringLiteral("NewVDB.jet.tmp"));
    ASSERT_TRUE(QFile::copy(settings::newDatabasePath(), stage));
    const auto r = dbconvert::runConversion(kDay);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_FALSE(QFileInfo::exists(stage));
    db::Connection c;
    c.open(settings::mainDatabasePath(), inst.key);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT group_concat(DName) FROM DEDUCTOR_MASTER")).toText(), "Alpha Traders");
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT count(*) FROM FORM_16")).toInt(), 0);
    EXPECT_EQ(test::fileMode(settings::dataDir()), 0700);
    EXPECT_EQ(test::fileMode(settings::mainDatabasePath()), 0600);
}

TEST(DbconvertRun, FailingRowLeavesEveryFileAsItWas) {
    OldInstallation inst;
    {
        db::Connection n;
        n.open(settings::newDatabasePath(), inst.key);
        n.execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON DEDUCTOR_TRANS WHEN NEW.SRNO = 8 "
                                 "BEGIN SELECT RAISE(ABORT, 'refused by the test'); END"));
    }
    const QByteArray oldBytes = readAll(settings::mainDatabasePath());
    const QByteArray newBytes = readAll(settings::newDatabasePath());
    QStringList messages, titles;
    const auto r = runWindow(&messages, &titles);
    EXPECT_FALSE(r.ok);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith("Error : ")) << messages[0].toStdString();
    EXPECT_TRUE(messages[0].contains("DEDUCTOR_TRANS")) << messages[0].toStdString();
    EXPECT_TRUE(messages[0].contains("row 2 of 2")) << messages[0].toStdString();
    EXPECT_EQ(titles, QStringList{"Serious Error"});
    EXPECT_EQ(readAll(settings::mainDatabasePath()), oldBytes);
    EXPECT_EQ(readAll(settings::newDatabasePath()), newBytes);
    EXPECT_EQ(QDir(settings::dataDir()).entryList({"UpdBKUP*"}, QDir::Files), QStringList());
}

TEST(DbconvertRun, TakenBackupNameKeptAndNextFreeNameUsed) {
    OldInstallation inst;
    writeBytes(inst.data(QStringLiteral("updbkup19-12-2026.mdb")), "earlier backup");
    writeBytes(inst.data(QStringLiteral("UpdBKUP19-12-2026_2.MDB")), "second earlier backup");
    const QByteArray oldBytes = readAll(settings::mainDatabasePath());
    const auto r = runWindow();
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(r.backupPath, inst.data(QStringLiteral("UpdBKUP19-12-2026_3.MDB")));
    EXPECT_EQ(readAll(r.backupPath), oldBytes);
    EXPECT_EQ(readAll(inst.data(QStringLiteral("updbkup19-12-2026.mdb"))), "earlier backup");
    EXPECT_EQ(readAll(inst.data(QStringLiteral("UpdBKUP19-12-2026_2.MDB"))), "second earlier backup");
}

TEST(DbconvertRun, RefusedWhileTdsdeskRunsOrSourceUnfit) {
    struct Case { const char* what; std::function<void(OldInstallation&)> arrange; QString inMessage; };
    const Case cases[] = {
        {"Tdsdesk running", nullptr, QStringLiteral("Tdsdesk is running")},
        // A Jet first page and nothing behind it: libmdb cannot read it.
        {"damaged Jet file", [](OldInstallation& i) { writeBytes(settings::mainDatabasePath(), jetHeader("Standard Jet DB", 1)); },
         QStringLiteral("(Jet 4). It cannot be read")},
        {"plain SQLite", [](OldInstallation& i) {
             QFile::remove(settings::mainDatabasePath());
             db::Connection c;
             c.create(settings::mainDatabasePath(), QString());
             c.execute(QStringLiteral("CREATE TABLE t (a)"));
         }, QStringLiteral("without this installation's password")},
        {"no new file", [](OldInstallation&) { QFile::remove(settings::newDatabasePath()); },
         QStringLiteral("NewVDB.mdb was not found")},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        OldInstallation inst;
        std::unique_ptr<process::SingleInstance> desk;
        if (k.arrange) k.arrange(inst);
        else desk = std::make_unique<process::SingleInstance>(QStringLiteral("Tdsdesk"));
        const QByteArray oldBytes = readAll(settings::mainDatabasePath());
        const QByteArray newBytes = readAll(settings::newDatabasePath());
        QStringList messages;
        const auto r = runWindow(&messages);
        EXPECT_FALSE(r.ok);
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages[0].contains(k.inMessage)) << messages[0].toStdString();
        EXPECT_TRUE(messages[0].contains("No file has been changed") || messages[0].contains("is as it was"));
        EXPECT_EQ(readAll(settings::mainDatabasePath()), oldBytes);
        EXPECT_EQ(readAll(settings::newDatabasePath()), newBytes);
        EXPECT_EQ(QDir(settings::dataDir()).entryList({"UpdBKUP*"}, QDir::Files), QStringList());
    }
}

// A Jet (.mdb) data file (Jet 4), made by the fixture's generator: read
// back through libmdb first (which proves the fixture), then converted, its
// rows typed by the rule (currency exact, dates ISO, yes/no 0 and 1, NULL
// numbers 0 and NULL text empty, NULL dates NULL), with the backup and the
// swap of any conversion.
TEST(DbconvertRun, JetDataFileConverted) {
    test::TempProgramDir dir;
    settings::ensureInstallation();
    const QString key = settings::databasePassword();
    const QByteArray jet = jetfixture::jet4File(jetfixture::conversionTables());
    writeBytes(settings::mainDatabasePath(), jet);
    const QByteArray out = qgetenv("TDS_JET_FIXTURE_OUT");   // to keep a copy of the fixture
    if (!out.isEmpty()) writeBytes(QString::fromLocal8Bit(out), jet);
    db::schema::createDatabase(settings::newDatabasePath(), key, db::schema::Kind::Main);

    // The fixture as libmdb reads it; its password field is set.
    EXPECT_EQ(dbconvert::detectSourceKind(settings::mainDatabasePath(), key).kind, SourceKind::Jet4);
    QString why;
    const auto src = dbconvert::JetSource::open(settings::mainDatabasePath(), &why);
    ASSERT_TRUE(src) << why.toStdString();
    EXPECT_EQ(src->tables(), (QStringList{"GroupMaster", "Deductor_Master", "Deductor_Trans", "Challan_Trans",
                                          "Deductee_Trans"}));
    std::vector<std::vector<db::Value>> read;
    src->forEachRow(QStringLiteral("Challan_Trans"), [&](const std::vector<db::Value>& r) { read.push_back(r); });
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[0][2].toText(), "1234.56");
    EXPECT_EQ(read[0][3].toText(), "2008-03-31");
    EXPECT_TRUE(read[1][2].isNull());
    EXPECT_EQ(jetfixture::storedPassword(jet), "secret");

    QStringList messages;
    const auto r = runWindow(&messages);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    const QString backup = QDir(settings::dataDir()).filePath(QStringLiteral("UpdBKUP19-12-2026.MDB"));
    EXPECT_EQ(readAll(backup), jet) << "the backup is the Jet file byte for byte";
    EXPECT_FALSE(QFileInfo::exists(settings::newDatabasePath()));
    EXPECT_EQ(QDir(settings::dataDir()).entryList({"*.tmp"}, QDir::Files), QStringList());
    EXPECT_EQ(r.copy.tables, 5);
    EXPECT_EQ(r.copy.rows, 7);
    EXPECT_EQ(r.copy.addedColumns, (QStringList{"GroupMaster.Closed", "CHALLAN_TRANS.Rate", "CHALLAN_TRANS.ChqCount"}));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains("5 tables and 7 rows copied")) << messages[0].toStdString();
    EXPECT_TRUE(messages[0].contains("Rows copied: GROUPMASTER 2, DEDUCTOR_MASTER 1, DEDUCTOR_TRANS 1, CHALLAN_TRANS 3, "
                                     "DEDUCTEE_TRANS 0."))
        << messages[0].toStdString();

    db::Connection c;
    c.open(settings::mainDatabasePath(), key);
    db::schema::requireLayout(c, db::schema::Kind::Main);   // Tdsdesk opens it
    db::Recordset g = c.query(QStringLiteral("SELECT GCODE, GNAME, GADDRESS, Closed FROM GroupMaster ORDER BY GCODE"));
    const std::vector<std::vector<db::Value>> groups = {
        {db::Value(1), db::Value("Alpha Group"), db::Value("12 MG Road"), db::Value(1)},
        {db::Value(2), db::Value(""), db::Value(""), db::Value(0)},
    };
    EXPECT_EQ(g.rows(), groups);
    db::Recordset ch = c.query(QStringLiteral("SELECT SRNO, DRCODE, AmtDed, DtTrans, BBC, FQUARTER, Rate, ChqCount "
                                              "FROM CHALLAN_TRANS ORDER BY SRNO"));
    const std::vector<std::vector<db::Value>> challans = {
        {db::Value(1), db::Value(1), db::Value("1234.56"), db::Value("2008-03-31"),
         db::Value("0510308"), db::Value(4), db::Value(2.25), db::Value(3)},
        {db::Value(2), db::Value(1), db::Value(0), db::Value(), db::Value(""), db::Value(0), db::Value(0), db::Value(0)},
        {db::Value(3), db::Value(2), db::Value("10.01"), db::Value("2007-12-01"),
         db::Value("6390340"), db::Value(1), db::Value(0.5), db::Value(-2)},
    };
    ASSERT_EQ(ch.rows().size(), challans.size());
    for (std::size_t i = 0; i < challans.size(); ++i)
        for (std::size_t k = 0; k < challans[i].size(); ++k)
            EXPECT_EQ(ch.rows()[i][k].toText(), challans[i][k].toText()) << "row " << i + 1 << " column " << k;
}

// A Jet row the new file refuses stops the run: the Jet file, the new file
// and the folder are as they were, and the message names the table and row.
TEST(DbconvertRun, RefusedJetRowLeavesEveryFileAsItWas) {
    test::TempProgramDir dir;
    settings::ensureInstallation();
    const QString key = settings::databasePassword();
    const QByteArray jet = jetfixture::jet4File(jetfixture::conversionTables());
    writeBytes(settings::mainDatabasePath(), jet);
    db::schema::createDatabase(settings::newDatabasePath(), key, db::schema::Kind::Main);
    {
        db::Connection n;
        n.open(settings::newDatabasePath(), key);
        n.execute(QStringLiteral("CREATE TRIGGER no_three BEFORE INSERT ON CHALLAN_TRANS WHEN NEW.SRNO = 3 "
                                 "BEGIN SELECT RAISE(ABORT, 'refused by the test'); END"));
    }
    const QByteArray newBytes = readAll(settings::newDatabasePath());
    QStringList messages;
    const auto r = runWindow(&messages);
    EXPECT_FALSE(r.ok);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains("CHALLAN_TRANS")) << messages[0].toStdString();
    EXPECT_TRUE(messages[0].contains("row 3 of 3")) << messages[0].toStdString();
    EXPECT_EQ(readAll(settings::mainDatabasePath()), jet);
    EXPECT_EQ(readAll(settings::newDatabasePath()), newBytes);
    EXPECT_EQ(QDir(settings::dataDir()).entryList({"UpdBKUP*", "*.tmp"}, QDir::Files), QStringList());
}

// Damaged and foreign old files, each in a fresh installation: the Jet file
// cut at every page and inside one, its catalogue's and a table's row counts
// larger than the rows on their pages, a 1-byte file, keyed files without
// tables or without the statement's tables, keyed files whose pages do not
// hold together or whose rows hold values their columns cannot take. Each
// is refused before anything is copied or swapped, naming the file; VDB.mdb and NewVDB.mdb are as they
// were and no backup or staging file is left. (A 1-byte file once converted
// as "0 tables", a Jet file cut to 3 of its pages as 0 tables, one cut by its
// last page as fewer rows, and VDB.mdb became the empty or partial file.)
TEST(DbconvertRun, DamagedOrForeignSourcesAreRefusedAndNothingIsSwapped) {
    ASSERT_TRUE(test::limitAddressSpace(1ull << 30));
    const QByteArray jet = jetfixture::jet4File(jetfixture::conversionTables());
    const int pages = int(jet.size() / jetfixture::kPageSize);
    ASSERT_EQ(jet.size(), qsizetype(pages) * jetfixture::kPageSize);
    auto keyed = [](const QString& sql) {
        return [sql](const QString& path, const QString& key) {
            db::Connection c;
            c.create(path, key);
            c.executeScript(sql);
        };
    };
    auto bytes = [](const QByteArray& b) { return [b](const QString& path, const QString&) { writeBytes(path, b); }; };
    // The row count of a data page (at byte 12 of the page) lowered to one.
    auto rowsCut = [&](int page) {
        QByteArray b = jet;
        b[qsizetype(page) * jetfixture::kPageSize + 12] = 1;
        b[qsizetype(page) * jetfixture::kPageSize + 13] = 0;
        return b;
    };
    // One byte of a name in the file changed: the high byte of its last
    // character (a Jet file keeps names as UTF-16), "gAddress" read as
    // "gAddres" + U+E573. Names of data files are printable ASCII.
    auto nameDamaged = [&](const QString& name) {
        QByteArray b = jet, utf16;
        for (QChar c : name) utf16 += QByteArray(1, char(c.unicode() & 0xff)) + QByteArray(1, char(c.unicode() >> 8));
        const qsizetype at = b.indexOf(utf16);
        if (at < 0) ADD_FAILURE() << name.toStdString() << " is not in the fixture";
        else b[at + utf16.size() - 1] = char(0xe5);
        return b;
    };
    struct Case { std::string what; std::function<void(const QString&, const QString&)> make; QString inMessage; };
    std::vector<Case> cases;
    for (int k = 1; k < pages; ++k)
        cases.push_back({"Jet file cut to " + std::to_string(k) + " of " + std::to_string(pages) + " pages",
                         bytes(jet.left(qsizetype(k) * jetfixture::kPageSize)), QStringLiteral("cannot be read")});
    cases.push_back({"Jet file cut inside its last page", bytes(jet.left(jet.size() - 100)), QStringLiteral("cut off inside a page")});
    cases.push_back({"Jet catalogue short of its rows", bytes(rowsCut(jetfixture::kCataloguePage)),
                     QStringLiteral("its catalogue cannot be read: 1 of its 5 rows were read")});
    cases.push_back({"Jet table short of its rows", bytes(rowsCut(jetfixture::dataPageOf(3))),
                     QStringLiteral("The table Challan_Trans of the Jet file")});
    cases.push_back({"1-byte file", bytes(QByteArray(1, '\0')), QStringLiteral("holds only 1 bytes")});
    // A Jet file's amount below zero is read as it is and refused as the
    // keyed files' are.
    cases.push_back({"Jet file with an amount below zero", bytes(jetfixture::jet4File(jetfixture::conversionTables("-10.0100"))),
                     QStringLiteral("cannot be converted: table CHALLAN_TRANS, row 3, column AmtDed holds -10.01, an amount below zero")});
    // Values a Jet file holds that the program cannot: read as they are and
    // refused, never taken as 0. (The least currency and a NaN rate once
    // converted as 0 and 0.0.)
    cases.push_back({"Jet file with the least currency value",
                     bytes(jetfixture::jet4File(jetfixture::conversionTables("-922337203685477.5808"))),
                     QStringLiteral("cannot be converted: table CHALLAN_TRANS, row 3, column AmtDed holds "
                                    "-922337203685477.5808, a number beyond the largest amount")});
    cases.push_back({"Jet file with a rate that is not a number",
                     bytes(jetfixture::jet4File(jetfixture::conversionTables(
                         QStringLiteral("10.0100"), std::numeric_limits<double>::quiet_NaN()))),
                     QStringLiteral("cannot be converted: table CHALLAN_TRANS, row 3, column Rate holds no finite number")});
    cases.push_back({"keyed file without tables", keyed(QStringLiteral("PRAGMA user_version = 1;")),
                     QStringLiteral("lacks the tables DEDUCTOR_MASTER, DEDUCTOR_TRANS, CHALLAN_TRANS, DEDUCTEE_TRANS")});
    cases.push_back({"keyed file without the statement's tables",
                     keyed(QStringLiteral("CREATE TABLE Deductor_Master (DrCode INTEGER);"
                                          "INSERT INTO Deductor_Master VALUES (1);"
                                          "CREATE TABLE GroupMaster (GCode INTEGER);")),
                     QStringLiteral("lacks the tables DEDUCTOR_TRANS, CHALLAN_TRANS, DEDUCTEE_TRANS")});
    // (A damaged column name once converted "successfully": the column was
    // added to the new file under the damaged name and gAddress left empty.)
    cases.push_back({"Jet column name with a byte changed", bytes(nameDamaged(QStringLiteral("gAddress"))),
                     QStringLiteral("is damaged: its table GroupMaster holds a column named \"gAddres<U+E573>\"")});
    cases.push_back({"Jet table name with a byte changed", bytes(nameDamaged(QStringLiteral("GroupMaster"))),
                     QStringLiteral("is damaged: it holds a table named \"GroupMaste<U+E572>\"")});
    cases.push_back({"keyed file with a column name beyond ASCII",
                     keyed(QStringLiteral("CREATE TABLE Deductor_Master (DrCode INTEGER, [DNam\u00e9] TEXT);"
                                          "CREATE TABLE Deductor_Trans (SrNo INTEGER);"
                                          "CREATE TABLE Challan_Trans (SrNo INTEGER);"
                                          "CREATE TABLE Deductee_Trans (SrNo INTEGER);")),
                     QStringLiteral("its table Deductor_Master holds a column named \"DNam<U+00E9>\"")});
    cases.push_back({"keyed file with a control character in a table name",
                     keyed(QStringLiteral("CREATE TABLE Deductor_Master (DrCode INTEGER);"
                                          "CREATE TABLE Deductor_Trans (SrNo INTEGER);"
                                          "CREATE TABLE Challan_Trans (SrNo INTEGER);"
                                          "CREATE TABLE Deductee_Trans (SrNo INTEGER);"
                                          "CREATE TABLE [Group\u0001Master] (GCode INTEGER);")),
                     QStringLiteral("holds a table named \"Group<U+0001>Master\"")});
    // A keyed older file with a row of each table the copy checks; the
    // values are checked as the merge checks them, and the pages first.
    // (Such files once converted as they were.)
    const QString rowsOfEach = QStringLiteral(
        "CREATE TABLE Deductor_Master (DrCode INTEGER, DName TEXT);"
        "CREATE TABLE Deductor_Trans (SrNo INTEGER, DrCode INTEGER);"
        "CREATE TABLE Challan_Trans (SrNo INTEGER, DrCode INTEGER);"
        "CREATE TABLE Deductee_Master (DeCode INTEGER, DrCode INTEGER, DName TEXT);"
        "CREATE TABLE Deductee_Trans (SrNo INTEGER, DrCode INTEGER, DeCode INTEGER, AmtPay NUMERIC, AmtDed NUMERIC);"
        "INSERT INTO Deductor_Master VALUES (1, 'Alpha');"
        "INSERT INTO Deductee_Master VALUES (1, 1, 'Payee');"
        "INSERT INTO Deductee_Trans VALUES (1, 1, 1, 100, 10);");
    const struct { const char* what; const char* damage; const char* said; } values[] = {
        {"text in an amount", "UPDATE Deductee_Trans SET AmtPay = 'lots'",
         "cannot be converted: table DEDUCTEE_TRANS, row 1, column AMTPAY holds the text \"lots\" where a number belongs"},
        {"binary data in an amount", "UPDATE Deductee_Trans SET AmtDed = x'00'", "table DEDUCTEE_TRANS, row 1, column AmtDed holds binary data"},
        // (They once converted, shown as -567041950362119.13 and
        // -922337203685477.58.)
        {"a 17-digit amount", "UPDATE Deductee_Trans SET AmtPay = 12345678901234567",
         "table DEDUCTEE_TRANS, row 1, column AMTPAY holds 12345678901234567, a number beyond the largest amount"},
        {"1e308 in an amount", "UPDATE Deductee_Trans SET AmtDed = 1e308", "table DEDUCTEE_TRANS, row 1, column AmtDed holds 1.0e+308, a number beyond"},
        {"a negative amount", "UPDATE Deductee_Trans SET AmtPay = -100", "table DEDUCTEE_TRANS, row 1, column AMTPAY holds -100, an amount below zero"},
        {"an amount beyond the paise", "UPDATE Deductee_Trans SET AmtDed = '10.005'", "column AmtDed holds 10.005, an amount with more than two decimals"},
        {"a 17-digit deductor code", "UPDATE Deductor_Master SET DrCode = 12345678901234567",
         "table DEDUCTOR_MASTER, row 1, column DRCODE holds 12345678901234567"},
        {"NUL in a deductor's name", "UPDATE Deductor_Master SET DName = 'Al' || char(0) || 'pha'",
         "table DEDUCTOR_MASTER, row 1, column DNAME holds a control character"},
        {"DEL in a deductor's name", "UPDATE Deductor_Master SET DName = 'Alpha' || char(127)",
         "table DEDUCTOR_MASTER, row 1, column DNAME holds a control character"},
        {"line feed in a deductee's name", "INSERT INTO Deductee_Master VALUES (2, 1, 'Line' || char(10) || 'feed')",
         "table DEDUCTEE_MASTER, row 2, column DNAME holds a control character"},
        {"the deductor master on the deduction rows' pages",
         "PRAGMA writable_schema = ON; UPDATE sqlite_master SET rootpage = (SELECT rootpage FROM sqlite_master "
         "WHERE name = 'Deductee_Trans') WHERE name = 'Deductor_Master'",
         "is damaged and cannot be taken: the check of its pages found"},
    };
    for (const auto& v : values)
        cases.push_back({std::string("keyed file with ") + v.what, keyed(rowsOfEach + QString::fromUtf8(v.damage)), QString::fromUtf8(v.said)});
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        test::TempProgramDir dir;
        settings::ensureInstallation();
        const QString key = settings::databasePassword();
        QFile::remove(settings::mainDatabasePath());
        k.make(settings::mainDatabasePath(), key);
        db::schema::createDatabase(settings::newDatabasePath(), key, db::schema::Kind::Main);
        const QByteArray oldBytes = readAll(settings::mainDatabasePath());
        const QByteArray newBytes = readAll(settings::newDatabasePath());
        const auto r = dbconvert::runConversion(kDay);
        EXPECT_FALSE(r.ok) << r.message.toStdString();
        EXPECT_TRUE(r.message.contains(QDir::toNativeSeparators(settings::mainDatabasePath()))) << r.message.toStdString();
        EXPECT_TRUE(r.message.contains(k.inMessage)) << r.message.toStdString();
        EXPECT_TRUE(r.message.contains("No file has been changed") || r.message.contains("is as it was"))
            << r.message.toStdString();
        EXPECT_EQ(readAll(settings::mainDatabasePath()), oldBytes);
        EXPECT_EQ(readAll(settings::newDatabasePath()), newBytes);
        EXPECT_EQ(QDir(settings::dataDir()).entryList({"UpdBKUP*", "*.tmp"}, QDir::Files), QStringList());
    }
}

// The README tells what Dbconvert takes by its format and names no other
// system; it also lists the year ends the program does not take.
TEST(DbconvertReadme, NamesAJetDataFileAndTheYearEndsNotTaken) {
    const QString readme = QString::fromUtf8(readAll(tds::test::sourceDir() + QStringLiteral("/README.md"))).simplified();
    ASSERT_FALSE(readme.isEmpty());
    EXPECT_TRUE(readme.contains(QStringLiteral("Dbconvert converts an older data file of this program or a Jet (.mdb) "
                                               "data file")));
    EXPECT_FALSE(readme.contains(QStringLiteral("original"), Qt::CaseInsensitive));
    EXPECT_TRUE(readme.contains(QStringLiteral("Not yet built: statements of year ends after 2026")));
}
