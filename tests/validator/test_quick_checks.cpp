// Records are checked 16 columns at a time and field by field only where
// something fails there. Both ways must give the same response file, PAN
// report, upload file and messages for any file: damaged copies of each
// type's valid file are run both ways and compared.
#include <random>
#include <thread>
#include <sys/stat.h>
#include <unistd.h>
#include <gtest/gtest.h>
#include "statements.h"
#include "validator/ByteScan.h"
#include "validator/Integrity.h"
#include "validator/LineBlocks.h"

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
                 {"SL3", sl3File()}, {"PS3", ps3File()}, {"SL1", sl1File()},
                 // Upload type "C" makes the batch header's RRR number required.
                 {"NS3 of upload type C", [] {
                      File f;
                      f.add(fileHeader("NS3").set(4, "C")).add(nsBatch().set(30, 12345)).add(nsChallan()).add(nsDeductee());
                      return f;
                  }()},
                 {"NS3 of upload type C without its RRR number", [] {
                      File f;
                      f.add(fileHeader("NS3").set(4, "C")).add(nsBatch().set(30, 0)).add(nsChallan()).add(nsDeductee());
                      return f;
                  }()}};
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

TEST(RetcheckFiles, BlocksHoldEveryLineOnceInOrderWhereverTheBlocksEnd) {
    // Lines of every length (empty ones, lines longer than any record, one
    // longer than a block), ended by CR LF, LF or nothing, over several
    // blocks: the blocks give the lines the plain reader gives, from a file
    // read at each block's place and from a pipe read in turn. In each file
    // a line starts a little before, at or after the end of the first and
    // of the second block.
    using tds::validator::LineBlocks;
    using tds::validator::kMaxLineLength;
    // What the plain reader gives, as the run keeps it: a line longer than
    // any record is told by its start.
    auto kept = [](std::string_view l) {
        std::string s(l.substr(0, std::size_t(kMaxLineLength) + 1));
        if (l.size() > std::size_t(kMaxLineLength)) s += "...";
        return s;
    };
    QTemporaryDir dir;
    const QString path = dir.filePath("lines.txt"), pipePath = dir.filePath("pipe");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipePath).constData(), 0600), 0);
    std::mt19937 random(11);
    for (int shift = -3; shift <= 3; ++shift) {
        SCOPED_TRACE("a line starts " + std::to_string(shift) + " bytes from the block ends");
        std::string text = "FIRST LINE\r\n";
        const std::size_t base = text.size();
        std::vector<std::size_t> starts;
        for (std::size_t k = 1; k <= 2; ++k) starts.push_back(base + k * LineBlocks::kBlockSize + std::size_t(shift));
        while (text.size() < base + 3 * LineBlocks::kBlockSize) {
            const std::size_t at = text.size();
            std::size_t length = random() % 500;
            if (random() % 300 == 0) length = kMaxLineLength - 2 + random() % 6;
            if (random() % 1000 == 0) length = 9000;
            std::string end = random() % 3 ? "\r\n" : "\n";
            for (std::size_t start : starts)
                if (at < start && at + 600 > start) {
                    const std::size_t gap = start - at;
                    end = gap >= 2 && random() % 2 ? "\r\n" : "\n";
                    length = gap - end.size();
                }
            std::string line(length, ' ');
            for (char& c : line) c = char('A' + random() % 26);
            text += line + end;
        }
        text += std::string(LineBlocks::kBlockSize + 100, 'L') + "\r\n" + "LAST";
        writeAll(path, text);
        std::vector<std::string> expected;
        {
            tds::validator::LineReader r{std::size_t(kMaxLineLength)};
            ASSERT_TRUE(r.open(path));
            std::string_view l;
            bool ended = false;
            while (r.next(l, ended)) expected.push_back(kept(l));
        }
        ASSERT_GT(expected.size(), 5000u);
        for (const bool pipe : {false, true}) {
            SCOPED_TRACE(pipe ? "a pipe" : "a regular file");
            std::thread feeder;
            if (pipe) feeder = std::thread([&] { writeAll(pipePath, text); });
            tds::validator::LineReader r{std::size_t(kMaxLineLength)};
            ASSERT_TRUE(r.open(pipe ? pipePath : path));
            std::string_view first;
            bool ended = false;
            ASSERT_TRUE(r.next(first, ended));
            std::vector<std::string> got{std::string(first)};
            std::string unread;
            std::FILE* rest = r.detach(unread);
            LineBlocks blocks;
            blocks.start(rest, std::move(unread), {}, 3);
            while (const tds::validator::PreparedBlock* b = blocks.next())
                for (const tds::validator::PreparedLine& l : b->lines) got.push_back(kept(b->line(l)));
            EXPECT_FALSE(blocks.failed());
            blocks.stop();
            if (feeder.joinable()) feeder.join();
            ASSERT_EQ(got.size(), expected.size());
            for (std::size_t i = 0; i < got.size(); ++i) ASSERT_EQ(got[i], expected[i]) << "line " << i + 1;
        }
    }
}

} // namespace

namespace {

TEST(RetcheckQuickChecks, ColumnsCheckedThirtyTwoAtATimeAsSixteenAtATime) {
    // Every byte in a column asked each class (or none), in a record of
    // 100 columns, so the last step reads past its end: the same outcome,
    // "0" and white-space bits as the checks 16 columns at a time.
    namespace scan = tds::validator::scan;
    if (!scan::haveColumnChecks()) GTEST_SKIP() << "the processor checks 16 columns at a time only";
    constexpr std::size_t kColumns = 100, kGroups = (kColumns + 15) / 16;
    unsigned char (scan::Wants::*const classes[])[16] = {nullptr, &scan::Wants::digit, &scan::Wants::text,
                                                          &scan::Wants::printable, &scan::Wants::space};
    const unsigned char asBits[] = {0, scan::bits::wantDigit, scan::bits::wantText, scan::bits::wantPrintable,
                                    scan::bits::wantSpace};
    std::mt19937 random(5);
    for (std::size_t k = 0; k < std::size(classes); ++k)
        for (int value = 0; value < 256; ++value) {
            const std::size_t at = random() % kColumns;
            std::vector<scan::Wants> groups(kGroups);
            std::vector<unsigned char> want((kGroups + 1) / 2 * 32, 0);
            std::memset(groups.data(), 0, groups.size() * sizeof(scan::Wants));
            if (classes[k]) (groups[at / 16].*classes[k])[at % 16] = 0xFF;
            want[at] = asBits[k];
            std::string text(kColumns, ' ');
            for (char& c : text) c = "0 9aZ\t"[random() % 6];
            text[at] = char(value);
            std::uint64_t zero16[4] = {}, space16[4] = {}, zero32[4] = {}, space32[4] = {};
            const bool passes16 = scan::checkGroups(text.data(), text.size(), groups.data(), kGroups, zero16, space16);
            const bool passes32 = scan::checkColumns(text.data(), text.size(), want.data(), want.size(), zero32, space32);
            SCOPED_TRACE("class " + std::to_string(k) + ", byte " + std::to_string(value));
            EXPECT_EQ(passes32, passes16);
            // The record's columns (past them the steps differ in length).
            for (std::size_t w = 0; w < 2; ++w) {
                const std::uint64_t mask = w == 0 ? ~std::uint64_t(0) : (std::uint64_t(1) << (kColumns - 64)) - 1;
                EXPECT_EQ(zero32[w] & mask, zero16[w] & mask);
                EXPECT_EQ(space32[w] & mask, space16[w] & mask);
            }
        }
}

TEST(RetcheckQuickChecks, LineValuesSummedManyColumnsAtATimeAsOneByOne) {
    // Any bytes (those above 127 count as negative), any length, from any
    // column: the sum the steps give is the one byte by byte.
    std::mt19937 random(3);
    for (int n = 0; n < 400; ++n) {
        std::string text(random() % 700, ' ');
        for (char& c : text) c = char(random() % 256);
        const std::uint32_t column = 1 + random() % 4000;
        std::uint32_t expected = 0;
        for (std::size_t i = 0; i < text.size(); ++i)
            expected += std::uint32_t(int(static_cast<signed char>(text[i]))) * std::uint32_t(column + i);
        EXPECT_EQ(tds::validator::scan::weightedSum(text.data(), text.size(), column), expected)
            << text.size() << " bytes from column " << column;
    }
}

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
