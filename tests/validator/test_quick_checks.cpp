// Records are checked 16 columns at a time and field by field only where
// something fails there. Both ways must give the same response file, PAN
// report, upload file and messages for any file: damaged copies of each
// type's valid file are run both ways and compared.
#include <random>
#include <unistd.h>
#include <gtest/gtest.h>
#include "statements.h"
#include "validator/Integrity.h"

using namespace rc;

namespace {

Outcome runWith(const QTemporaryDir& dir, const std::string& text, bool quick) {
    const QString in = dir.filePath("in.txt");
    writeAll(in, text);
    Outcome o;
    tds::validator::CValidationSession s(
        [&](const QString& m, tds::validator::CValidationSession::MessageKind) { o.messages << m; },
        [] { return QDate(2005, 4, 20); });
    s.setQuickChecks(quick);
    s.SetInputPath(in);
    s.SetResponsePath(dir.filePath("resp.txt"));
    s.SetUploadPath(dir.filePath("up.txt"));
    o.result = s.Run();
    o.response = readAll(dir.filePath("resp.txt"));
    o.pan = readAll(dir.filePath("resp_pan.txt"));
    o.upload = readAll(dir.filePath("up.txt"));
    o.messages.replaceInStrings(dir.path(), "<dir>");
    return o;
}

TEST(RetcheckQuickChecks, DamagedFilesGiveTheSameOutcomeBothWays) {
    const struct {
        const char* type;
        File file;
    } files[] = {{"NS3", ns3File()}, {"PN3", pn3File()}, {"NS1", ns1File()},
                 {"SL3", sl3File()}, {"PS3", ps3File()}, {"SL1", sl1File()}};
    // Bytes each kind of field treats differently.
    const std::string alphabet = std::string("0123456789 AZaz-#/().,@_~") + '\t' + '\x80' + '\xff' + '\x01';
    std::mt19937 random(20050420);
    int invalid = 0, total = 0;
    for (const auto& f : files) {
        for (int round = 0; round < 80; ++round) {
            File damaged = f.file;
            const int changes = 1 + int(random() % 3);
            for (int k = 0; k < changes; ++k) {
                // Any record but the file header's type code.
                std::string& line = damaged.lines[1 + random() % (damaged.lines.size() - 1)];
                const std::size_t at = random() % line.size();
                if (random() % 4 == 0) {
                    // A run of blanks or zeros over part of a field or more.
                    const std::size_t n = std::min<std::size_t>(1 + random() % 16, line.size() - at);
                    line.replace(at, n, std::string(n, random() % 2 ? ' ' : '0'));
                } else {
                    line[at] = alphabet[random() % alphabet.size()];
                }
            }
            SCOPED_TRACE(std::string(f.type) + " round " + std::to_string(round));
            QTemporaryDir quickDir, slowDir;
            const Outcome quick = runWith(quickDir, damaged.text(), true);
            const Outcome slow = runWith(slowDir, damaged.text(), false);
            EXPECT_EQ(quick.result, slow.result);
            EXPECT_EQ(quick.messages.join("\n").toStdString(), slow.messages.join("\n").toStdString());
            EXPECT_EQ(quick.response, slow.response);
            EXPECT_EQ(quick.pan, slow.pan);
            EXPECT_EQ(quick.upload, slow.upload);
            invalid += slow.messages.value(0) == "Invalid File";
            ++total;
        }
    }
    // The damage reaches the checks: most copies are refused, some pass.
    EXPECT_GT(invalid, total / 2);
    EXPECT_LT(invalid, total);
}

} // namespace

namespace {

TEST(RetcheckFiles, AWriterOnItsOwnThreadWritesEveryByteInOrderAndInPlace) {
    // Some megabytes in pieces of every size, a text far longer than a
    // buffer, and values written over bytes already handed to the thread.
    for (auto background : {tds::validator::TextWriter::Background::None, tds::validator::TextWriter::Background::Thread}) {
        QTemporaryDir dir;
        const QString path = dir.filePath("out.txt");
        tds::validator::TextWriter w;
        ASSERT_TRUE(w.create(path, background));
        std::string expected;
        std::mt19937 random(7);
        std::vector<std::int64_t> marks;
        while (expected.size() < 3'500'000) {
            if (random() % 50 == 0) marks.push_back(w.position());
            std::string piece(std::size_t(random() % 700), char('a' + random() % 26));
            if (random() % 400 == 0) piece.assign(1'300'000, 'L');
            w.writeLine(piece);
            expected += piece + "\r\n";
            EXPECT_EQ(w.position(), std::int64_t(expected.size()));
        }
        for (std::size_t i = 0; i < marks.size(); i += marks.size() / 7) {
            w.overwrite(marks[i], "#MARK#");
            expected.replace(std::size_t(marks[i]), 6, "#MARK#");
        }
        w.write("end");
        expected += "end";
        ASSERT_TRUE(w.close());
        EXPECT_TRUE(readAll(path) == expected);
    }
}

} // namespace

namespace {

TEST(RetcheckQuickChecks, NumbersReadEightDigitsAtATimeAsDigitByDigit) {
    // The digits read as a number, other characters as 0: the way the
    // field values have always been read.
    auto byDigit = [](std::string_view t) {
        std::int64_t v = 0;
        for (char c : t) v = v * 10 + (c >= '0' && c <= '9' ? c - '0' : 0);
        return v;
    };
    const std::string cases[] = {"", "7", "00000000", "12345678", "123456789", "00000005000001", "99999999999999",
                                 "1234567:", "/2345678", "12 45678", "0000000000000a", "1234\xff" "678",
                                 "12345678901234567", "        ", "ABCDEFGH12345678"};
    for (const std::string& t : cases) EXPECT_EQ(tds::validator::CRecordReader::GetFieldInt(t), byDigit(t)) << t;
    std::mt19937 random(9);
    const std::string alphabet = std::string("0123456789") + "09:/ A" + '\x80' + '\xf9' + '\xfa';
    for (int k = 0; k < 20000; ++k) {
        std::string t(std::size_t(random() % 18), '0');
        for (char& c : t) c = random() % 3 ? char('0' + random() % 10) : alphabet[random() % alphabet.size()];
        ASSERT_EQ(tds::validator::CRecordReader::GetFieldInt(t), byDigit(t)) << t;
    }
}

} // namespace

namespace {

TEST(RetcheckFiles, ALargeEarlierFileIsLetGoBesideTheNewOne) {
    QTemporaryDir dir;
    const QString big = dir.filePath("up.txt"), small = dir.filePath("small.txt"), linked = dir.filePath("linked.txt");
    const std::string bytes(5u << 20, 'x');
    writeAll(big, bytes);
    writeAll(small, "old");
    writeAll(linked, bytes);
    ASSERT_EQ(::link(QFile::encodeName(linked).constData(), QFile::encodeName(dir.filePath("second.txt")).constData()), 0);
    {
        tds::validator::FileRelease release;
        EXPECT_TRUE(release.start(big));
        // Its name is gone at once; a new file of that name is another.
        EXPECT_FALSE(QFile::exists(big));
        tds::validator::TextWriter w;
        ASSERT_TRUE(w.create(big));
        w.writeLine("new");
        ASSERT_TRUE(w.close());
        release.wait();
        EXPECT_EQ(readAll(big), "new\r\n");
        // Small files, files with a second name and missing ones are left
        // to the caller.
        EXPECT_FALSE(release.start(small));
        EXPECT_FALSE(release.start(linked));
        EXPECT_FALSE(release.start(dir.filePath("missing.txt")));
    }
    EXPECT_EQ(readAll(small), "old");
    EXPECT_TRUE(readAll(linked) == bytes);
}

} // namespace

namespace {

TEST(RetcheckQuickChecks, ValuesAreWrittenAsTheirDecimalTextPaddedWithZeros) {
    auto expected = [](std::int64_t v) {
        const std::string t = std::to_string(v);
        return std::string(t.size() < 20 ? 20 - t.size() : 0, '0') + t;
    };
    std::vector<std::int64_t> values = {0, 7, 9, 10, 99, 100, 101, -1, -10, -99, -100, -12345, 2147483647,
                                        -2147483648LL, INT64_MAX, INT64_MIN, 1000000000000000000LL};
    std::mt19937_64 random(3);
    for (int k = 0; k < 2000; ++k) values.push_back(std::int64_t(random()) >> (random() % 64));
    for (std::int64_t v : values) EXPECT_EQ(tds::validator::FormatHashValue(v), expected(v)) << v;
}

} // namespace
