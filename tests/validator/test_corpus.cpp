// Damaged statement files, built from each type's valid file, read under a
// 1 GB address-space limit that the test sets itself: every input ends in
// the run's messages and a response row naming its line (and the field's
// error code), never in a crash or a runaway allocation. A line of 300 MB
// once doubled its buffer until the memory ran out on a worker thread,
// which ended the program; control characters in a text field passed.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <thread>
#include <gtest/gtest.h>
#include "statements.h"
#include "support/testsupport.h"
#include "validator/NonSalaryValidators.h"
#include "validator/RecordLayout.h"
#include "validator/SalaryValidators.h"

using namespace rc;
using namespace tds::validator;

namespace {

class RetcheckCorpus : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(tds::test::limitAddressSpace(1ull << 30)); }
};

struct TypeFile {
    FileType type;
    File file;
};

std::vector<TypeFile> validFiles() {
    return {{FileType::NS3, ns3File()}, {FileType::PN3, pn3File()}, {FileType::NS1, ns1File()},
            {FileType::SL3, sl3File()}, {FileType::PS3, ps3File()}, {FileType::SL1, sl1File()}};
}

// The layout of a line of the valid files, by its record type.
const RecordLayout* layoutOf(const LayoutSet& l, const std::string& line) {
    const std::string type = line.substr(9, 2);
    if (type == "FH") return &l.fileHeader;
    if (type == "BH") return &l.batchHeader;
    if (type == "CD") return &l.challan;
    if (type == "DD") return &l.deductee;
    if (type == "PD") return &l.perk;
    return nullptr;
}

// The layouts as a run of the valid file has them once it is read: the
// electronic types take a free text where the paper ones want a date.
LayoutSet runLayouts(const TypeFile& tf) {
    const QDate today(2005, 4, 20);
    std::unique_ptr<CStatementValidator> v;
    switch (tf.type) {
    case FileType::NS3: v = std::make_unique<CValidatorNS3>(today); break;
    case FileType::NS1: v = std::make_unique<CValidatorNS1>(today); break;
    case FileType::PN3: v = std::make_unique<CValidatorPN3>(today); break;
    case FileType::SL3: v = std::make_unique<CValidatorSL3>(today); break;
    case FileType::SL1: v = std::make_unique<CValidatorSL1>(today); break;
    case FileType::PS3: v = std::make_unique<CValidatorPS3>(today); break;
    }
    for (const std::string& l : tf.file.lines) EXPECT_EQ(v->ValidateLine(l), 0) << l;
    return v->layouts();
}

// Wrong values of a field's kind, each over the field as it stands; none
// for kinds whose rule passes anything (a bad PAN is reported apart).
std::vector<std::string> wrongValues(const FieldDescriptor& d, const std::string& now, bool older, bool paper) {
    auto over = [&](std::size_t at, char c) {
        std::string v = now;
        v[std::min(at, v.size() - 1)] = c;
        return v;
    };
    auto fitted = [&](std::string v) {
        v.resize(now.size(), ' ');
        return v;
    };
    switch (d.kind) {
    case FK_NUMBER:
    case FK_AMOUNT:
    case FK_PIN_CODE:
    case FK_STATE_CODE: return {over(0, 'A'), over(now.size() - 1, ' ')};
    case FK_TEXT:
    case FK_CODE:
    case FK_FREE_TEXT:
        // NUL and DEL, and the tab a careless edit leaves; the older
        // types' free text takes any other byte.
        return {over(0, '\0'), over(now.size() - 1, '\x7F'), over(now.size() / 2, '\t')};
    case FK_DATE: return {fitted("31022004"), fitted("ABCDEFGH")};
    case FK_TAN: return {fitted("XYZA12345B")};
    case FK_YEAR_PAIR: return {fitted("200507")};
    case FK_RRR_NUMBER: return paper ? std::vector<std::string>{over(0, 'A')} : std::vector<std::string>{};
    case FK_BLANK: return older ? std::vector<std::string>{} : std::vector<std::string>{over(0, 'X')};
    default: return {};
    }
}

struct Case {
    std::string what;
    std::string text;
    // The line and code a row must name; 0: any row.
    int line = 0, code = 0;
};

// Every damaged copy of `f`: cut at every record boundary, every record
// dropped and duplicated (the lines numbered anew), every declared count
// made impossible, every field replaced by wrong values of its kind.
std::vector<Case> corpus(const TypeFile& tf) {
    const File& f = tf.file;
    std::vector<Case> cases;
    auto renumbered = [](std::vector<std::string> lines) {
        File out;
        for (std::string& l : lines) out.addRaw(l);
        return out.text();
    };
    for (std::size_t k = 1; k < f.lines.size(); ++k) {
        cases.push_back({"cut after line " + std::to_string(k),
                         renumbered({f.lines.begin(), f.lines.begin() + std::ptrdiff_t(k)})});
        std::vector<std::string> dropped = f.lines, doubled = f.lines;
        dropped.erase(dropped.begin() + std::ptrdiff_t(k));
        doubled.insert(doubled.begin() + std::ptrdiff_t(k), f.lines[k]);
        cases.push_back({"line " + std::to_string(k + 1) + " dropped", renumbered(dropped)});
        cases.push_back({"line " + std::to_string(k + 1) + " twice", renumbered(doubled)});
    }
    // The counts of the file header (batches) and the batch header
    // (challans, deductees and, for salaries, perks), in the test's field
    // lists.
    const bool salary = isSalary(tf.type);
    const std::vector<std::pair<std::size_t, std::vector<int>>> counts = {
        {0, {8}}, {1, salary ? std::vector<int>{4, 5, 6} : std::vector<int>{4, 5}}};
    const LayoutSet layouts = runLayouts(tf);
    for (const auto& [index, fields] : counts)
        for (int n : fields) {
            const FieldDescriptor& d = layoutOf(layouts, f.lines[index])->field(n);
            for (const char* value : {"2", "0", "2147483648"}) {
                File changed = f;
                std::string v = value;
                if (v.size() > std::size_t(d.length)) continue;
                v.insert(0, std::size_t(d.length) - v.size(), '0');
                if (changed.lines[index].substr(std::size_t(d.position - 1), v.size()) == v) continue;
                changed.lines[index].replace(std::size_t(d.position - 1), v.size(), v);
                cases.push_back({"line " + std::to_string(index + 1) + " count " + std::to_string(n) + " = " + value,
                                 changed.text(), int(index) + 1});
            }
        }
    const bool older = tf.type == FileType::NS1 || tf.type == FileType::SL1;
    for (std::size_t i = 0; i < f.lines.size(); ++i) {
        const RecordLayout* layout = layoutOf(layouts, f.lines[i]);
        for (int n = 1; n <= int(layout->fields.size()); ++n) {
            const FieldDescriptor& d = layout->field(n);
            // The file type itself is checked by the run (its own test).
            if (i == 0 && n == 3) continue;
            // A damaged line number or record type is reported as such:
            // out of sequence (under the number as it stands), unknown.
            const int line = n == 1 ? 0 : int(i) + 1, code = n <= 2 ? 0 : d.errorCode;
            const std::string now = f.lines[i].substr(std::size_t(d.position - 1), std::size_t(d.length));
            // One wrong value a field, the kind's values taken in turn.
            const std::vector<std::string> values = wrongValues(d, now, older, isPaper(tf.type));
            if (values.empty()) continue;
            const std::size_t k = (i + std::size_t(n)) % values.size();
            File changed = f;
            changed.lines[i].replace(std::size_t(d.position - 1), values[k].size(), values[k]);
            cases.push_back({"line " + std::to_string(i + 1) + " field " + std::to_string(n) + " value " +
                                 std::to_string(k),
                             changed.text(), line, code});
        }
    }
    return cases;
}

// The response file's rows name `line`; with `code`, one of them that code.
bool rowNames(const std::string& response, int line, int code) {
    if (line == 0) return true;
    const std::string at = "|  " + lineNo(line) + "|";
    for (std::size_t p = response.find(at); p != std::string::npos; p = response.find(at, p + 1))
        if (code == 0 || response.compare(p + at.size(), 13, padLeft(std::to_string(code), 13)) == 0) return true;
    return false;
}

TEST_F(RetcheckCorpus, EveryDamagedFileEndsInARowNamingItsLineAndField) {
    const std::vector<TypeFile> files = validFiles();
    std::vector<int> runs(files.size(), 0);
    std::vector<std::vector<std::string>> missed(files.size());
    // One type a thread: the runs wait on their files more than they work.
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < files.size(); ++t)
        threads.emplace_back([&, t] {
            const TypeFile& tf = files[t];
            QTemporaryDir dir;
            if (run(dir, tf.file.text()).messages.value(0) != "Valid File")
                missed[t].push_back(std::string(fileTypeCode(tf.type)) + ": the valid file");
            for (const Case& c : corpus(tf)) {
                const Outcome o = run(dir, c.text);
                ++runs[t];
                const bool refused =
                    o.result == 1 && !o.uploadExists && !o.workExists && o.messages.size() == 2 &&
                    o.messages[0] == "Invalid File" &&
                    o.messages[1] == "Please Check " + dir.filePath("resp.txt") + " for Error file details" &&
                    o.response.size() > errorResponse("").size();
                if (!refused || !rowNames(o.response, c.line, c.code))
                    missed[t].push_back(std::string(fileTypeCode(tf.type)) + ": " + c.what + " (code " +
                                        std::to_string(c.code) + ", " +
                                        (refused ? "refused" : o.messages.value(0).toStdString()) + ")");
            }
        });
    for (std::thread& th : threads) th.join();
    int total = 0;
    std::string list;
    for (std::size_t t = 0; t < files.size(); ++t) {
        total += runs[t];
        for (const std::string& m : missed[t]) list += m + "\n";
    }
    EXPECT_GT(total, 500);
    EXPECT_TRUE(list.empty()) << "inputs not refused as they should be:\n" << list;
    // Six runs at once, each with its threads, stay well within the limit:
    // near it, an allocation of one run fails by chance, and its rows name
    // the lines it could not read.
    EXPECT_LT(tds::test::addressSpacePeak(), (1ull << 30) * 3 / 4);
}

TEST_F(RetcheckCorpus, APanOfTheWrongShapeIsReportedOnItsLine) {
    // A bad PAN does not make the file invalid: the PAN report names it.
    for (const TypeFile& tf : validFiles()) {
        const LayoutSet layouts = runLayouts(tf);
        for (std::size_t i = 0; i < tf.file.lines.size(); ++i)
            for (const FieldDescriptor& d : layoutOf(layouts, tf.file.lines[i])->fields) {
                if (d.kind != FK_PAN || !tf.file.lines[i].starts_with(lineNo(int(i) + 1))) continue;
                File changed = tf.file;
                changed.lines[i].replace(std::size_t(d.position - 1), 10, "1234567890");
                SCOPED_TRACE(std::string(fileTypeCode(tf.type)) + " line " + std::to_string(i + 1));
                QTemporaryDir dir;
                const Outcome o = run(dir, changed.text());
                EXPECT_EQ(o.messages.value(0), "Valid File");
                EXPECT_NE(o.pan.find("|" + lineNo(int(i) + 1) + "  |"), std::string::npos) << o.pan;
            }
    }
}

// A file of `head`, a line of `size` bytes that starts with `start`, and
// `tail`; the line's bytes after its start are a hole the system fills
// with NUL bytes when read, so the file takes no room and is made at once.
void writeWithLongLine(const QString& path, const std::string& head, const std::string& start, std::size_t size,
                       const std::string& tail) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    const std::string first = head + start;
    ASSERT_EQ(::write(fd, first.data(), first.size()), ssize_t(first.size()));
    ASSERT_EQ(::ftruncate(fd, off_t(head.size() + size)), 0);
    ASSERT_EQ(::lseek(fd, 0, SEEK_END), off_t(head.size() + size));
    ASSERT_EQ(::write(fd, tail.data(), tail.size()), ssize_t(tail.size()));
    ASSERT_EQ(::close(fd), 0);
}

TEST_F(RetcheckCorpus, ALineOf300MegabytesIsOneRowReadInBoundedMemory) {
    constexpr std::size_t kLong = std::size_t(300) << 20;
    const File f = ns3File();
    auto joined = [&](std::size_t from, std::size_t to) {
        std::string s;
        for (std::size_t i = from; i < to; ++i) s += f.lines[i] + "\r\n";
        return s;
    };
    struct Where {
        const char* what;
        std::size_t index;   // the line made long
        bool ended;
        std::string name;
    } places[] = {{"the file header", 0, true, FH}, {"a deductee in the middle", 3, true, DD},
                  {"the last line, unended", 3, false, DD}};
    QTemporaryDir dir;
    const QString in = dir.filePath("in.txt"), resp = dir.filePath("resp.txt"), up = dir.filePath("up.txt");
    for (const Where& w : places) {
        SCOPED_TRACE(w.what);
        std::string tail = "\r\n" + joined(w.index + 1, f.lines.size());
        // A later line, one character short, is checked after the long one.
        if (w.index == 3 && w.ended) tail += lineNo(5) + f.lines[3].substr(9, f.lines[3].size() - 10) + "\r\n";
        if (!w.ended) tail.clear();
        writeWithLongLine(in, joined(0, w.index), f.lines[w.index].substr(0, 14), kLong, tail);
        Outcome o;
        CValidationSession s([&](const QString& m, CValidationSession::MessageKind) { o.messages << m; },
                             [] { return QDate(2005, 4, 20); });
        s.SetInputPath(in);
        s.SetResponsePath(resp);
        s.SetUploadPath(up);
        o.result = s.Run();
        ASSERT_TRUE(QFile::remove(in));
        o.response = readAll(resp);
        EXPECT_EQ(o.result, 1);
        EXPECT_EQ(o.messages.value(0), "Invalid File");
        EXPECT_FALSE(QFile::exists(up));
        const std::string rows = o.response.substr(std::min(o.response.size(), responseHead().size()));
        EXPECT_EQ(rows.substr(0, rows.find("\r\n") + 2),
                  row(w.name, lineNo(int(w.index) + 1), 990, "ERROR_INVALID_RECORD_LENGTH"))
            << o.response.substr(0, 2000);
        EXPECT_LT(o.response.size(), 4096u);
        if (w.index == 3 && w.ended) {
            EXPECT_TRUE(rowNames(o.response, 5, 990)) << "the line after it is checked";
        }
    }
    // The long line was never held: far less than its size was ever in use.
    rusage use{};
    ASSERT_EQ(getrusage(RUSAGE_SELF, &use), 0);
    EXPECT_LT(use.ru_maxrss, 200L << 10) << "peak KB";
}

// The process's address space in use, in bytes.
rlim_t addressSpaceInUse() {
    std::ifstream statm("/proc/self/statm");
    unsigned long long pages = 0;
    statm >> pages;
    return rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE));
}

TEST_F(RetcheckCorpus, MemoryThatRunsOutFailsTheCheckInsteadOfEndingTheProgram) {
    // A file of several blocks run in child processes whose address space
    // leaves a little more room each time: wherever the memory runs out
    // (the threads, the blocks of lines, their upload bytes), the run ends
    // with a message or an exception the window catches, never a crash.
    constexpr int kDeductees = 12000;
    File f;
    f.add(fileHeader("NS3")).add(nsBatch(false, false, 1, 1, kDeductees)).add(nsChallan());
    for (int d = 1; d <= kDeductees; ++d) f.add(nsDeductee(false, d));
    QTemporaryDir dir;
    writeAll(dir.filePath("in.txt"), f.text());
    int failedChecks = 0, completed = 0;
    for (rlim_t room = 0; room <= (96u << 20); room += 3u << 20) {
        std::fflush(nullptr);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            rlimit lim{};
            getrlimit(RLIMIT_AS, &lim);
            lim.rlim_cur = addressSpaceInUse() + room;
            setrlimit(RLIMIT_AS, &lim);
            int status = 3;
            try {
                bool toldInvalid = false;
                CValidationSession s(
                    [&](const QString& m, CValidationSession::MessageKind) { toldInvalid |= m == "Invalid File"; },
                    [] { return QDate(2005, 4, 20); });
                s.SetInputPath(dir.filePath("in.txt"));
                s.SetResponsePath(dir.filePath("resp.txt"));
                s.SetUploadPath(dir.filePath("up.txt"));
                const int result = s.Run();
                status = result == 1 && !toldInvalid ? 0 : toldInvalid ? 1 : 2;
            } catch (const std::exception&) {
                status = 4;
            }
            _exit(status);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << "room " << (room >> 20) << " MB: ended by signal "
                                       << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
        failedChecks += WEXITSTATUS(status) == 1;
        completed += WEXITSTATUS(status) == 0;
    }
    // With room enough the file is valid.
    EXPECT_GT(completed, 0);
    RecordProperty("failed checks", failedChecks);
}

} // namespace
