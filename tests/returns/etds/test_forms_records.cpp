// Value forms, records and the all-or-nothing statement file.
#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <sys/resource.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "etds_support.h"
#include "masters/NonResidentContacts.h"
#include "returns/etds/deductee.h"
#include "returns/etds/forms.h"
#include "returns/etds/statementfile.h"
#include "support/child_process.h"
#include "support/testsupport.h"

using namespace tds::etds;
using etdstest::line;

namespace {

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

Record small(const QString& type, const QString& value = QStringLiteral("x")) {
    Record r(type, 4);
    r.set(3, value);
    return r;
}

} // namespace

TEST(EtdsForms, CellValuesTakeTheirFieldForms) {
    struct Case { const char* form; QString got; const char* want; };
    const Case cases[] = {
        {"amount", amountField(QStringLiteral("1234.5")), "1234.50"},
        {"amount empty", amountField(QString()), "0.00"},
        {"amount leading number", amountField(QStringLiteral("12abc")), "12.00"},
        {"amount rounds half away", amountField(QStringLiteral("1.005")), "1.01"},
        {"amount negative", amountField(QStringLiteral("-3")), "-3.00"},
        {"amount negative rounded", amountField(QStringLiteral("-1234.567")), "-1234.57"},
        {"amount negative to zero", amountField(QStringLiteral("-0.004")), "0.00"},
        {"plain number negative", plainNumberField(QStringLiteral("-2.50")), "-2.5"},
        {"plain number small", plainNumberField(QStringLiteral("0.0001")), "0.0001"},
        {"plain number whole", plainNumberField(QStringLiteral("100")), "100"},
        {"rate rounded", rateField(QStringLiteral("12.34567")), "12.3457"},
        {"whole rupees large", wholeRupeeField(QStringLiteral("99999999.99")), "99999999.00"},
        {"whole rupees", wholeRupeeField(QStringLiteral("1234.56")), "1234.00"},
        {"whole rupees cut downwards", wholeRupeeField(QStringLiteral("-0.25")), "-1.00"},
        {"whole rupees empty", wholeRupeeField(QString()), "0.00"},
        {"plain number", plainNumberField(QStringLiteral("01")), "1"},
        {"plain number empty", plainNumberField(QString()), "0"},
        {"plain number decimals", plainNumberField(QStringLiteral("2.50")), "2.5"},
        {"cell date", cellDateField(QStringLiteral("05/06/2024")), "05062024"},
        {"cell date empty", cellDateField(QString()), ""},
        {"clock date", dateField(QDate(2024, 7, 5)), "05072024"},
        {"rate", rateField(QStringLiteral("10")), "10.0000"},
        {"rate decimals", rateField(QStringLiteral("7.5")), "7.5000"},
        {"rate empty", rateField(QString()), ""},
        {"rate not a number", rateField(QStringLiteral("ten")), "ten"},
        // Cells already in their field's form are written as they stand;
        // one digit, zero or decimal more or less is not.
        {"amount as written", amountField(QStringLiteral("1234.50")), "1234.50"},
        {"amount zero as written", amountField(QStringLiteral("0.00")), "0.00"},
        {"amount leading zero", amountField(QStringLiteral("01234.50")), "1234.50"},
        {"amount three decimals", amountField(QStringLiteral("12.345")), "12.35"},
        {"amount one decimal", amountField(QStringLiteral("12.3")), "12.30"},
        {"amount point alone", amountField(QStringLiteral("12.")), "12.00"},
        {"amount fifteen digits", amountField(QStringLiteral("123456789012345.00")), "123456789012345.00"},
        {"plain number zero", plainNumberField(QStringLiteral("0")), "0"},
        {"plain number zeros", plainNumberField(QStringLiteral("00")), "0"},
        {"plain number blank", plainNumberField(QStringLiteral(" 7")), "7"},
        {"rate as written", rateField(QStringLiteral("10.0000")), "10.0000"},
        {"rate leading zero", rateField(QStringLiteral("010")), "10.0000"},
        {"rate point alone", rateField(QStringLiteral("10.")), "10.0000"},
        {"rate five decimals", rateField(QStringLiteral("1.00005")), "1.0001"},
        {"rate blanks", rateField(QStringLiteral(" 2.5 ")), "2.5000"},
        {"rate trailing text", rateField(QStringLiteral("2.5x")), "2.5x"},
        {"two digits", twoDigitField(QStringLiteral("9")), "09"},
        {"two digits wide", twoDigitField(QStringLiteral("27")), "27"},
        {"two digits empty", twoDigitField(QString()), ""},
        {"two digits padded", twoDigitField(QStringLiteral(" 2")), "02"},
        {"capitals", upperField(QStringLiteral("Asha m. 7z")), "ASHA M. 7Z"},
        {"capitals kept", upperField(QStringLiteral("AB-12")), "AB-12"},
        {"capitals beyond ASCII", upperField(QString::fromUtf8("se\xc3\xb1or")), "SE\xc3\x91OR"},
        {"first letter", firstLetterField(QStringLiteral("Yes")), "Y"},
        {"first letter lower", firstLetterField(QStringLiteral("no")), "N"},
        {"first letter empty", firstLetterField(QString()), ""},
        {"quarter", quarterField(2), "Q3"},
        {"quarter none", quarterField(-1), "Q1"},
        {"quarter none, empty", quarterField(-1, true), ""},
        {"assessment year", assessmentYearField(QStringLiteral("2024-25")), "202425"},
        {"financial year", financialYearField(QStringLiteral("202425")), "202324"},
        {"padded", padRight(QStringLiteral("ABCD12345"), 10), "ABCD12345 "},
        {"padded cut", padRight(QStringLiteral("ABCD123456X"), 10), "ABCD123456"},
        {"cut", leftCut(QStringLiteral("abcdef"), 3), "abc"},
        {"not cut", leftCut(QStringLiteral("abcdef"), 0), "abcdef"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, QString::fromUtf8(c.want)) << c.form;
    // The fields' formatter agrees with the decimal type's own texts.
    for (std::int64_t u : {std::int64_t(0), std::int64_t(5), std::int64_t(-5), std::int64_t(49), std::int64_t(50),
                           std::int64_t(-50), std::int64_t(12345678), std::int64_t(-99995), std::int64_t(1) << 50}) {
        for (std::int64_t step = 0; step < 400; step += 13) {
            const tds::Decimal d = tds::Decimal::fromUnits(u + step);
            EXPECT_EQ(amountField(d), d.toString(2)) << d.units();
            EXPECT_EQ(plainNumberField(d.toString(4)), d.toShortString()) << d.units();
        }
    }
    EXPECT_EQ(yearNumber(QStringLiteral("2014")), 2014);
    EXPECT_EQ(yearNumber(QStringLiteral("year")), 0);
}

TEST(EtdsRecord, FieldsAreNumberedFromOneAndJoinedByCarets) {
    Record r(QStringLiteral("CD"), 41);
    r.set(4, QStringLiteral("01"));
    r.set(41, QStringLiteral("end"));
    EXPECT_EQ(r.text(), line(41, {{2, "CD"}, {4, "01"}, {41, "end"}}));
    EXPECT_EQ(r.text().count(u'^'), 40);
    EXPECT_THROW(r.set(0, QString()), std::out_of_range);
    EXPECT_THROW(r.set(42, QString()), std::out_of_range);
}

TEST(EtdsStatementFile, WritesNumberedLinesEachEndedByCrLfAndPutsTheFileInPlaceOnCommit) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.txt"));
    StatementFile file(path, StatementFile::Check::None);
    ASSERT_TRUE(file.open());
    Record fh(QStringLiteral("FH"), 18), bh(QStringLiteral("BH"), 72);
    Record cd = small(QStringLiteral("CD")), dd = small(QStringLiteral("DD"), QStringLiteral("José €"));
    for (Record* r : {&fh, &bh, &cd, &dd}) ASSERT_TRUE(file.write(*r));
    EXPECT_FALSE(QFile::exists(path)) << "nothing at the path before the file is complete";
    ASSERT_TRUE(file.commit());

    QByteArray want = (line(18, {{1, "1"}, {2, "FH"}}) + "\r\n" + line(72, {{1, "2"}, {2, "BH"}}) + "\r\n" +
                       line(4, {{1, "3"}, {2, "CD"}, {3, "x"}}) + "\r\n").toLatin1();
    // Windows-1252: é is E9, the euro sign 80.
    want += QByteArray("4^DD^Jos\xE9 \x80^\r\n");
    EXPECT_EQ(readAll(path), want);
    EXPECT_EQ(file.linesWritten(), 4);
    EXPECT_EQ(file.bytesWritten(), want.size());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("out.txt")});
}

// A statement file holds taxpayers' names, PANs and amounts: it is its
// owner's only under the usual umask, also where it replaces a file of the
// name that everyone could read.
TEST(EtdsStatementFile, IsReadableByItsOwnerOnly) {
    const tds::test::UsualUmask umask;
    QTemporaryDir dir;
    const QString fresh = dir.filePath(QStringLiteral("new.txt")), replaced = dir.filePath(QStringLiteral("old.txt"));
    {
        QFile earlier(replaced);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("an earlier statement");
    }
    ASSERT_EQ(tds::test::fileMode(replaced), 0644);
    for (const QString& path : {fresh, replaced}) {
        SCOPED_TRACE(path.toStdString());
        StatementFile file(path, StatementFile::Check::None);
        ASSERT_TRUE(file.open());
        Record fh(QStringLiteral("FH"), 18);
        ASSERT_TRUE(file.write(fh));
        ASSERT_TRUE(file.commit());
        EXPECT_EQ(tds::test::fileMode(path), 0600);
    }
}

TEST(EtdsStatementFile, CharactersOutsideTheCodePageBecomeQuestionMarks) {
    EXPECT_EQ(toAnsi(QString::fromUtf8("Rs \u20B9 \u0905")), QByteArray("Rs ? ?"));
}

TEST(EtdsStatementFile, CountsLinesBeyondSixteenBits) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.txt"));
    StatementFile file(path, StatementFile::Check::None);
    ASSERT_TRUE(file.open());
    for (int i = 0; i < 40000; ++i) {
        Record r = small(QStringLiteral("DD"));
        ASSERT_TRUE(file.write(r)) << i;
    }
    ASSERT_TRUE(file.commit());
    const QByteArray all = readAll(path);
    EXPECT_TRUE(all.endsWith("\r\n40000^DD^x^\r\n"));
    EXPECT_TRUE(all.contains("\r\n32767^DD^x^\r\n32768^DD^x^\r\n"));
}

TEST(EtdsStatementFile, RefusesAValueHoldingASeparatorOrLineBreakAndWritesNothing) {
    struct Case { QString value; QString what; };
    const Case cases[] = {{QStringLiteral("SHARMA^RAM"), QStringLiteral("a \"^\"")},
                          {QStringLiteral("SHARMA\rRAM"), QStringLiteral("a carriage return")},
                          {QStringLiteral("SHARMA\nRAM"), QStringLiteral("a line feed")}};
    for (const Case& c : cases) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("out.txt"));
        {
            QFile old(path);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("old statement\r\n");
        }
        StatementFile file(path, StatementFile::Check::None);
        ASSERT_TRUE(file.open());
        Record fine = small(QStringLiteral("CD"));
        ASSERT_TRUE(file.write(fine));
        Record dd(QStringLiteral("DD"), 54);
        dd.setSource(QStringLiteral("Deductee row 3"));
        dd.set(13, c.value, QStringLiteral("Deductee Name"));
        EXPECT_FALSE(file.write(dd));
        EXPECT_FALSE(file.commit());
        EXPECT_EQ(file.failure(), StatementFile::Failure::BadValue);
        ASSERT_TRUE(file.badValue());
        EXPECT_EQ(file.badValue()->field, 13);
        EXPECT_TRUE(file.errorText().startsWith(QStringLiteral("Deductee row 3: \"Deductee Name\" holds ") + c.what))
            << file.errorText().toStdString();
        EXPECT_EQ(readAll(path), QByteArray("old statement\r\n")) << "the earlier file is left alone";
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("out.txt")});
    }
}

TEST(EtdsStatementFile, ReadsEveryPositionOfAValueForBreaksAndCodePageCharacters) {
    // Values are copied several characters at a time: a break or a character
    // outside ASCII is found wherever it stands.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.txt"));
    StatementFile file(path, StatementFile::Check::None);
    ASSERT_TRUE(file.open());
    QByteArray want;
    int n = 0;
    for (int size = 1; size <= 11; ++size)
        for (int at = 0; at < size; ++at) {
            QString v(size, u'A');
            v[at] = QChar(0x20AC);   // the euro sign, 80 in Windows-1252
            Record r = small(QStringLiteral("DD"), v);
            ASSERT_TRUE(file.write(r));
            QByteArray b(size, 'A');
            b[at] = '\x80';
            want += QByteArray::number(++n) + "^DD^" + b + "^\r\n";
        }
    ASSERT_TRUE(file.commit());
    EXPECT_EQ(readAll(path), want);

    for (QChar c : {QChar(u'^'), QChar(u'\r'), QChar(u'\n')})
        for (int size = 1; size <= 11; ++size)
            for (int at = 0; at < size; ++at) {
                QString v(size, u'B');
                v[at] = c;
                StatementFile refused(dir.filePath(QStringLiteral("refused.txt")), StatementFile::Check::None);
                ASSERT_TRUE(refused.open());
                Record r = small(QStringLiteral("DD"), v);
                EXPECT_FALSE(refused.write(r)) << size << " " << at;
                EXPECT_EQ(refused.failure(), StatementFile::Failure::BadValue);
            }
}

TEST(EtdsStatementFile, AFolderThatCannotTakeTheFileIsAFailure) {
    QTemporaryDir dir;
    StatementFile file(dir.filePath(QStringLiteral("missing/out.txt")), StatementFile::Check::None);
    EXPECT_FALSE(file.open());
    EXPECT_EQ(file.failure(), StatementFile::Failure::Io);
    EXPECT_TRUE(file.errorText().contains(QStringLiteral("missing/out.txt")));
    Record r = small(QStringLiteral("CD"));
    EXPECT_FALSE(file.write(r));
    EXPECT_FALSE(file.commit());
}

TEST(EtdsStatementFile, AWriteThatFailsHalfWayLeavesNoFile) {
    // A file-size limit makes the disk refuse the rest of the file: while the
    // lines are written, and when only the last buffered lines are refused.
    struct Case { rlim_t limit; int lines; };
    const Case cases[] = {{4096, 2000}, {16384, 200}};
    std::signal(SIGXFSZ, SIG_IGN);
    for (const Case& c : cases) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("out.txt"));
        rlimit old{};
        getrlimit(RLIMIT_FSIZE, &old);
        rlimit limit = old;
        limit.rlim_cur = c.limit;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
        bool done = false;
        {
            StatementFile file(path, StatementFile::Check::None);
            ASSERT_TRUE(file.open());
            for (int i = 0; i < c.lines; ++i) {
                Record r = small(QStringLiteral("DD"), QString(80, u'x'));
                if (!file.write(r)) break;
            }
            done = file.commit();
            EXPECT_EQ(file.failure(), StatementFile::Failure::Io) << c.limit;
            // The system's reason, not "Unknown error", and that nothing was kept.
            EXPECT_TRUE(file.errorText().contains(QStringLiteral(": File too large (") + path +
                                                  QStringLiteral("). Nothing was kept.")))
                << c.limit << " " << file.errorText().toStdString();
        }
        setrlimit(RLIMIT_FSIZE, &old);
        EXPECT_FALSE(done) << c.limit;
        EXPECT_FALSE(QFile::exists(path)) << c.limit;
        EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty()) << c.limit;
    }
}

// The child: a statement written to a disk with no room left (a tmpfs of
// its own, filled).
TEST(EtdsStatementFileSmallDiskChild, WritesOnTheFullDisk) {
    const QString dir = tds::test::childSetting("TDS_ETDS_FULL_DIR");
    if (dir.isEmpty()) GTEST_SKIP() << "started by the full-disk test only";
    ASSERT_TRUE(tds::test::fillDisk(dir, 0, dir + QStringLiteral("/filler")));
    const QString path = dir + QStringLiteral("/q3.txt");
    StatementFile file(path, StatementFile::Check::None);
    ASSERT_TRUE(file.open());
    for (int i = 0; i < 2000; ++i) {
        Record r = small(QStringLiteral("DD"), QString(80, u'x'));
        if (!file.write(r)) break;
    }
    EXPECT_FALSE(file.commit());
    EXPECT_EQ(file.failure(), StatementFile::Failure::Io);
    EXPECT_TRUE(file.errorText().startsWith(QStringLiteral("The file cannot be written: No space left on device (") +
                                            path + QStringLiteral("). Nothing was kept.")))
        << file.errorText().toStdString();
    EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("filler")});
}

// A statement on a full disk names the cause ("No space left on device")
// and keeps nothing. (It said "The file cannot be written: Unknown error".)
TEST(EtdsStatementFile, AFullDiskIsToldByItsCause) {
    QTemporaryDir mountPoint;
    QString output;
    if (tds::test::runOnSmallDisk(QString(), mountPoint.path(), 256, {}, &output) != 0)
        GTEST_SKIP() << "no tmpfs can be mounted in a namespace of this test's own: " << output.toStdString();
    const int rc = tds::test::runOnSmallDisk(QStringLiteral("EtdsStatementFileSmallDiskChild.WritesOnTheFullDisk"),
                                             mountPoint.path(), 256,
                                             {{QStringLiteral("TDS_ETDS_FULL_DIR"), mountPoint.path()}}, &output);
    EXPECT_TRUE(rc == 0 && output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
}

// Items built on several threads come out in item order with consecutive
// numbers, after and before lines written one by one; an item may give no
// record or several.
TEST(EtdsStatementFile, ItemsBuiltTogetherAreWrittenInTheirOrder) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("items.txt"));
    StatementFile file(path, StatementFile::Check::None);
    ASSERT_TRUE(file.open());
    Record head = small(QStringLiteral("BH"));
    ASSERT_TRUE(file.write(head));
    constexpr int kItems = 9000;
    ASSERT_TRUE(file.writeItems(kItems, [](qint64 i, std::vector<Record>& out) {
        if (i % 7 == 3) return;
        out.push_back(small(QStringLiteral("SD"), QString::number(i)));
        if (i % 5 == 0) out.push_back(small(QStringLiteral("C6A"), QStringLiteral("é%1").arg(i)));
    }));
    Record tail = small(QStringLiteral("ZZ"));
    ASSERT_TRUE(file.write(tail));
    ASSERT_TRUE(file.commit());

    QByteArray want = "1^BH^x^\r\n";
    qint64 n = 1;
    for (int i = 0; i < kItems; ++i) {
        if (i % 7 == 3) continue;
        want += QByteArray::number(++n) + "^SD^" + QByteArray::number(i) + "^\r\n";
        if (i % 5 == 0) want += QByteArray::number(++n) + "^C6A^\xE9" + QByteArray::number(i) + "^\r\n";
    }
    want += QByteArray::number(++n) + "^ZZ^x^\r\n";
    EXPECT_EQ(readAll(path), want);
    EXPECT_EQ(file.linesWritten(), n);
    EXPECT_EQ(file.bytesWritten(), want.size());
}

// A refused value or a failure of the maker late in a long run leaves
// nothing at the path, and the refusal names the value and its row.
// Many items' records are built without the names of their fields and rows;
// the refused one is built again with them, so its message names both, and
// the lines written before it are those of the records without names.
TEST(EtdsStatementFile, ARefusedItemIsBuiltAgainWithItsNames) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("names.txt"));
    StatementFile file(path, StatementFile::Check::None);
    ASSERT_TRUE(file.open());
    std::atomic<int> named{0}, namedOther{0};
    auto make = [&](qint64 i, std::vector<Record>& out) {
        if (originsKept()) ++(i == 3000 ? named : namedOther);
        Record r = small(QStringLiteral("DD"), QString::number(i));
        r.setSource(QStringLiteral("Deductee row %1").arg(i + 1));
        r.set(3, i == 3000 ? QStringLiteral("A\nB") : QStringLiteral("AB"), QStringLiteral("Deductee Name"));
        out.push_back(small(QStringLiteral("CD"), QString::number(i)));
        out.push_back(std::move(r));
    };
    EXPECT_FALSE(file.writeItems(5000, make));
    ASSERT_TRUE(file.badValue());
    EXPECT_EQ(file.badValue()->source, QStringLiteral("Deductee row 3001"));
    EXPECT_EQ(file.badValue()->recordType, QStringLiteral("DD"));
    EXPECT_EQ(file.badValue()->field, 3);
    EXPECT_EQ(file.badValue()->origin, QStringLiteral("Deductee Name"));
    EXPECT_EQ(named.load(), 1);
    EXPECT_EQ(namedOther.load(), 0);
    // Outside the writer every record keeps what it is given.
    EXPECT_TRUE(originsKept());
    Record kept = small(QStringLiteral("DD"));
    kept.set(3, QStringLiteral("v"), QStringLiteral("Remark"));
    kept.setSource(QStringLiteral("Deductee row 1"));
    EXPECT_EQ(kept.origin(3), QStringLiteral("Remark"));
    EXPECT_EQ(kept.source(), QStringLiteral("Deductee row 1"));
    EXPECT_FALSE(QFile::exists(path));
}

TEST(EtdsStatementFile, ItemsStopAtTheFirstRefusedValueOrFailure) {
    for (const bool throws : {false, true}) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("items.txt"));
        StatementFile file(path, StatementFile::Check::None);
        ASSERT_TRUE(file.open());
        auto make = [throws](qint64 i, std::vector<Record>& out) {
            Record r = small(QStringLiteral("DD"), QString::number(i));
            r.setSource(QStringLiteral("Deductee row %1").arg(i + 1));
            if (i == 6000 || i == 7000) {
                if (throws) throw std::runtime_error("cannot build");
                r.set(3, QStringLiteral("A^B"), QStringLiteral("Deductee Name"));
            }
            out.push_back(std::move(r));
        };
        if (throws) {
            EXPECT_THROW(file.writeItems(8000, make), std::runtime_error);
        } else {
            EXPECT_FALSE(file.writeItems(8000, make));
            EXPECT_EQ(file.failure(), StatementFile::Failure::BadValue);
            ASSERT_TRUE(file.badValue());
            EXPECT_EQ(file.badValue()->source, QStringLiteral("Deductee row 6001"));
            EXPECT_EQ(file.badValue()->field, 3);
        }
        Record more = small(QStringLiteral("ZZ"));
        EXPECT_FALSE(file.write(more));
        EXPECT_FALSE(file.commit());
        EXPECT_FALSE(QFile::exists(path));
        EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    }
}

// A correction's deductee lines are written straight into the file's bytes;
// they must be the bytes the record of the same row gives, whatever the
// form, year, batch, mode and the values' forms (plain, odd, non-ASCII),
// and a refused one must name its row, field and origin.
namespace {

std::vector<CorrectionDeducteeCells> oddDeducteeRows() {
    std::vector<CorrectionDeducteeCells> rows;
    const char* modes[] = {"Add", "update", "Delete", "PAN Update", "", "x"};
    for (int v = 0; v < 4; ++v)
        for (const char* mode : modes) {
            CorrectionDeducteeCells cd;
            cd.mode = QString::fromUtf8(mode);
            cd.pan = QStringLiteral("ABCDE1234F");
            cd.lastPan = v == 1 ? QString() : QStringLiteral("ABCDE1234G");
            // (One far longer than a line's usual room.)
            cd.lastRefNo = v == 2 ? QString(3000, QChar(0xE9)) + u'R' : QStringLiteral("R%1").arg(v);
            cd.lastTotalDeducted = QStringList{"100", "1,234.5", "", "12.345"}[v];
            cd.lastTotalDeposited = QStringList{"100.5", "-3", "7.25", "abc"}[v];
            cd.bookEntry = QStringList{"", "Y", " ", "n"}[v];
            DeducteeCells& c = cd.cells;
            c.challanSerial = QStringList{"3", "03", "3.0", ""}[v];
            c.ddRecNo = QStringList{"7", "007", "7.50", ""}[v];
            c.deducteeCode = QStringList{"2", "02", "1.0", "x"}[v];
            c.name = QStringList{"ANIL", "anil kumar", QString::fromUtf8("Jos\u00e9 M\u00fcller"),
                                 QString::fromUtf8("stra\u00dfe \u20ac")}[v];
            c.refNo = QStringLiteral("REF%1").arg(v);
            c.tds = QStringList{"100", "10.5", "", "1.005"}[v];
            c.surcharge = QStringList{"0", "0.25", "5.", "-0.5"}[v];
            c.cess = QStringList{"4", "", "04", "1e3"}[v];
            c.totalDeducted = QStringList{"104", "10.75", "9", " 9"}[v];
            c.totalDeposited = QStringList{"104.00", "10.75", "123456789012345", "9 "}[v];
            c.purchases = QStringList{"5000", "", "50.1", "x"}[v];
            c.amountPaid = QStringList{"1000", "999.99", "0", ""}[v];
            c.paymentDate = QStringList{"15/12/2024", "", "1/2/2024", "15122024"}[v];
            c.deductionDate = QStringList{"16/12/2024", "/", "2024/12/16/", "a/b/c/d/e/f/g/h/i/j/k/l/m/n/o/p/q/r/s"}[v];
            c.rate = QStringList{"10", "7.5", " 10 ", "abc"}[v];
            c.grossingUp = QStringList{"Y", "", "N", "y"}[v];
            c.remark = QStringList{"C", "A", "B", ""}[v];
            c.tdsCode = QStringList{"95", "94N", "4NF", "NFT"}[v];
            c.certNo197 = QStringLiteral("CERT%1").arg(v);
            c.rateActOrDtaa = QStringList{"A", "B", "", "a"}[v];
            c.remittanceCode = QStringList{"16", "21", "", "49"}[v];
            c.ack15CA = QStringLiteral("ACK%1").arg(v);
            c.countryCode = QStringList{"1", "", "91", "X"}[v];
            c.optOut115BAC = QStringList{"Y", "N", "", "y"}[v];
            for (std::size_t i = 0; i < c.cashWithdrawal.size(); ++i)
                c.cashWithdrawal[i] = QStringList{"1000", "2.5", "", "x"}[(v + int(i)) % 4];
            rows.push_back(cd);
        }
    return rows;
}

DeducteeMaster contactsMaster(int v) {
    DeducteeMaster m;
    m.found = v != 3;
    m.pan = QStringLiteral("ABCDE1234F");
    m.address = {QStringLiteral("1 High Street"), QString(), QString::fromUtf8("Caf\u00e9"), QStringLiteral("x"), QString()};
    m.pin = v == 1 ? QString() : QStringLiteral("E1");
    m.email = QStringLiteral("d@example.in");
    m.phone = QStringLiteral("442012");
    m.taxId = QStringLiteral("UK%1").arg(v);
    return m;
}

} // namespace

TEST(EtdsStatementFile, CorrectionDeducteeLinesWrittenStraightAreTheRecordsBytes) {
    const std::vector<CorrectionDeducteeCells> rows = oddDeducteeRows();
    struct Batch { Form form; int yearEnd; CorrectionDeducteeKind kind; };
    std::vector<Batch> batches;
    for (Form form : {Form::Q26, Form::Q27, Form::Q27E})
        for (int yearEnd : {2013, 2016, 2020, 2024})
            for (CorrectionDeducteeKind kind : {CorrectionDeducteeKind::DeducteeDetails, CorrectionDeducteeKind::PanUpdate,
                                                CorrectionDeducteeKind::AddedChallan})
                batches.push_back({form, yearEnd, kind});
    const qint64 count = qint64(batches.size() * rows.size());
    auto args = [&](qint64 i, DeducteeContext& ctx) -> const CorrectionDeducteeCells& {
        const Batch& b = batches[std::size_t(i) / rows.size()];
        ctx.batchNumber = QString::number(i % 5 + 1);
        ctx.form = b.form;
        ctx.yearEnd = b.yearEnd;
        return rows[std::size_t(i) % rows.size()];
    };
    QTemporaryDir dir;
    const QString straight = dir.filePath(QStringLiteral("straight.txt")), records = dir.filePath(QStringLiteral("records.txt"));
    {
        StatementFile file(straight, StatementFile::Check::None);
        ASSERT_TRUE(file.open());
        ASSERT_TRUE(file.writeItemLines(count, [&](qint64 i, ItemLines& out) {
            DeducteeContext ctx;
            const CorrectionDeducteeCells& cd = args(i, ctx);
            addCorrectionDeducteeLine(out, cd, cd.cells.challanSerial, contactsMaster(int(i % 4)), ctx,
                                      batches[std::size_t(i) / rows.size()].kind);
        }));
        ASSERT_TRUE(file.commit());
    }
    {
        StatementFile file(records, StatementFile::Check::None);
        ASSERT_TRUE(file.open());
        for (qint64 i = 0; i < count; ++i) {
            DeducteeContext ctx;
            const CorrectionDeducteeCells& cd = args(i, ctx);
            Record r = buildCorrectionDeducteeRecord(cd, cd.cells.challanSerial, contactsMaster(int(i % 4)), ctx,
                                                     batches[std::size_t(i) / rows.size()].kind);
            ASSERT_TRUE(file.write(r));
        }
        ASSERT_TRUE(file.commit());
    }
    const QByteArray want = readAll(records);
    ASSERT_EQ(want.count("\r\n"), count);
    EXPECT_EQ(readAll(straight), want);

    // A value that breaks the layout, in a line written straight: the item
    // is built again as its record, which names the row and the field.
    StatementFile file(dir.filePath(QStringLiteral("refused.txt")), StatementFile::Check::None);
    ASSERT_TRUE(file.open());
    CorrectionDeducteeCells bad = rows.front();
    bad.cells.name = QStringLiteral("Anil\nKumar");
    DeducteeContext ctx;
    ctx.form = Form::Q27;
    ctx.yearEnd = 2024;
    EXPECT_FALSE(file.writeItemLines(3000, [&](qint64 i, ItemLines& out) {
        addCorrectionDeducteeLine(out, i == 2500 ? bad : rows.front(), QStringLiteral("12"), DeducteeMaster{}, ctx);
    }));
    ASSERT_TRUE(file.badValue());
    EXPECT_EQ(file.badValue()->source, QStringLiteral("Deductee Anil\nKumar of challan 12"));
    EXPECT_EQ(file.badValue()->field, 13);
    EXPECT_EQ(file.badValue()->origin, QStringLiteral("Deductee Name"));
    EXPECT_EQ(file.failure(), StatementFile::Failure::BadValue);
}

// A non-resident's address in the statement: the master's lines that are
// not empty, joined by ", ", without the PIN that stands for "outside
// India", within the field's 256 characters; the regular and the correction
// deductee records carry the same; the lines read back from it join to it.
TEST(EtdsDeducteeRecord, ANonResidentsAddressIsItsLinesJoinedWithoutTheOutsideIndiaPin) {
    const QString line25(25, u'W'), line60(60, u'L');
    struct Case {
        std::array<QString, 5> lines;
        QString pin, want;
    } cases[] = {
        {{"CALLE 85 NO 12", "EDIFICIO ANDINO", "", "", "BOGOTA"}, "999999", "CALLE 85 NO 12, EDIFICIO ANDINO, BOGOTA"},
        {{" 5 Rue Haute ", "", "", "Ixelles", "Bruxelles"}, "1050", "5 Rue Haute, Ixelles, Bruxelles, 1050"},
        {{"Hauptstrasse 5", "", "", "", ""}, "", "Hauptstrasse 5"},
        {{"", "", "", "", ""}, "999999", ""},
        {{line25, line25, line25, line25, line25}, "999999", QStringList(5, line25).join(", ")},
        {{line60, line60, line60, line60, line60}, "", QStringList(5, line60).join(", ").left(256)},
    };
    DeducteeContext ctx;
    ctx.form = Form::Q27;
    ctx.yearEnd = 2025;
    CorrectionDeducteeCells cd;
    cd.mode = QStringLiteral("Add");
    DeducteeCells& c = cd.cells;
    c.remark = QStringLiteral("C");
    c.rate = QStringLiteral("10");
    c.remittanceCode = QStringLiteral("27");
    for (const Case& k : cases) {
        SCOPED_TRACE(k.want.toStdString());
        DeducteeMaster m;
        m.found = true;
        m.pan = QStringLiteral("PANNOTAVBL");
        m.address = k.lines;
        m.pin = k.pin;
        const QString regular = buildDeducteeRecord(c, m, ctx).value(41);
        EXPECT_EQ(regular, k.want);
        EXPECT_LE(regular.size(), 256);
        EXPECT_EQ(buildCorrectionDeducteeRecord(cd, QStringLiteral("1"), m, ctx).value(41), k.want);
        DeducteeMaster back;
        back.address = tds::masters::nonResidentAddressLines(regular);
        EXPECT_EQ(back.joinedAddress(), regular);
    }
}
