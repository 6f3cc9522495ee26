// The run itself: refused file types and the date gate, the PAN report, the
// derived paths, and the cases where a file cannot be made.
#include <QDir>
#include <QFileInfo>
#include "support/nonregular_files.h"
#include "support/testsupport.h"
#include <gtest/gtest.h>
#include "statements.h"
#include "validator/CValidationSession.h"
#include "validator/ErrorCodeTable.h"
#include "validator/RecordLayout.h"

using namespace rc;
using tds::validator::derivedPath;

namespace {

// An NS3 file of upload type "C": its previous RRR number filled.
File fileHeaderCFile() {
    File f;
    f.add(fileHeader("NS3").set(4, "C")).add(nsBatch().set(30, 12345)).add(nsChallan()).add(nsDeductee());
    return f;
}

TEST(RetcheckRun, RefusedTypesAndTheDateGateOfTheOlderTypes) {
    const struct {
        const char* what;
        File file;
        QDate today;
        bool accepted;
    } cases[] = {
        {"TDS", [] { File f = ns3File(); f.lines[0].replace(11, 3, "TDS"); return f; }(), QDate(2005, 4, 20), false},
        {"XNS", [] { File f = ns3File(); f.lines[0].replace(11, 3, "XNS"); return f; }(), QDate(2005, 4, 20), false},
        {"not listed", [] { File f = ns3File(); f.lines[0].replace(11, 3, "AB1"); return f; }(), QDate(2005, 4, 20), false},
        {"ns3 in small letters", [] { File f = ns3File(); f.lines[0].replace(11, 3, "ns3"); return f; }(),
         QDate(2005, 4, 20), true},
        {"NS1 on 30 April 2005", ns1File(), QDate(2005, 4, 30), true},
        {"NS1 on 1 May 2005", ns1File(), QDate(2005, 5, 1), false},
        {"SL1 in a later year", sl1File(), QDate(2009, 2, 1), false},
        {"SL3 in a later year", sl3File(), QDate(2009, 2, 1), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const Outcome o = run(dir, c.file.text(), c.today);
        if (c.accepted) {
            EXPECT_EQ(o.result, 1);
            EXPECT_EQ(o.messages.value(0), "Valid File");
            EXPECT_TRUE(o.uploadExists);
        } else {
            EXPECT_EQ(o.result, -1);
            EXPECT_EQ(o.messages, QStringList{invalidTypeMessage(c.today)});
            EXPECT_EQ(o.response, invalidTypeResponse());
            EXPECT_FALSE(o.uploadExists);
            EXPECT_FALSE(o.workExists);
            EXPECT_FALSE(o.panExists);
        }
    }
}

TEST(RetcheckRun, DatesUpToTheLocalTodayPass) {
    // The run's date is the local one: a file made today passes, one dated
    // tomorrow does not.
    QTemporaryDir dir;
    File today = ns3File();
    today.lines[0].replace(15, 8, "20042005");
    EXPECT_EQ(run(dir, today.text(), QDate(2005, 4, 20)).messages.value(0), "Valid File");
    File tomorrow = ns3File();
    tomorrow.lines[0].replace(15, 8, "21042005");
    EXPECT_EQ(run(dir, tomorrow.text(), QDate(2005, 4, 20)).response,
              errorResponse(row(FH, lineNo(1), 2005, "Invalid File Creation Date")));
}

TEST(RetcheckRun, MissingPansGoToTheReportWithoutMakingTheFileInvalid) {
    File f;
    f.add(fileHeader("NS3")).add(nsBatch(false, false, 1, 1, 3)).add(nsChallan());
    f.add(nsDeductee().set(7, "1234567890")).add(nsDeductee(false, 2)).add(nsDeductee(false, 3).set(7, ""));
    QTemporaryDir dir;
    const Outcome o = run(dir, f.text());
    EXPECT_EQ(o.result, 1);
    EXPECT_EQ(o.pan, panReport({panRow(4, 1), panRow(6, 3)}));
    EXPECT_EQ(o.messages.value(3), "The Number of Missing/Incorrect Pans is 2");
    EXPECT_TRUE(o.uploadExists);
}

TEST(RetcheckRun, DerivedPathsReplaceOnlyTheFileNamesExtension) {
    const struct {
        const char* path;
        const char* pan;
    } cases[] = {
        {"up.txt", "up_pan.txt"},
        {"resp", "resp_pan.txt"},
        {"/data/x.y/resp", "/data/x.y/resp_pan.txt"},
        {"C:\\a.b\\resp", "C:\\a.b\\resp_pan.txt"},
        {"/data/resp.text", "/data/resp_pan.txt"},
        {"/data/a.b.txt", "/data/a.b_pan.txt"},
    };
    for (const auto& c : cases) EXPECT_EQ(derivedPath(c.path, "_pan.txt"), QString(c.pan)) << c.path;
}

TEST(RetcheckRun, OutputsInAFolderWithADotStayInThatFolder) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir("out.v2"));
    const QString folder = dir.filePath("out.v2");
    writeAll(dir.filePath("in.txt"), ns3File().text());
    QStringList messages;
    tds::validator::CValidationSession s([&](const QString& m, auto) { messages << m; },
                                         [] { return QDate(2005, 4, 20); });
    s.SetInputPath(dir.filePath("in.txt"));
    s.SetResponsePath(folder + "/resp");
    s.SetUploadPath(folder + "/up");
    EXPECT_EQ(s.Run(), 1);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), (QStringList{"resp", "resp_pan.txt", "up"}));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"in.txt"});
}

TEST(RetcheckRun, AnOutputNamingTheStatementIsRefused) {
    QTemporaryDir dir;
    const std::string text = ns3File().text();
    writeAll(dir.filePath("a_t.txt"), text);
    QStringList messages;
    tds::validator::CValidationSession s([&](const QString& m, auto) { messages << m; },
                                         [] { return QDate(2005, 4, 20); });
    s.SetInputPath(dir.filePath("a_t.txt"));
    s.SetResponsePath(dir.filePath("resp.txt"));
    s.SetUploadPath(dir.filePath("a.txt"));   // its work file would be the statement
    EXPECT_EQ(s.Run(), -1);
    EXPECT_EQ(messages, QStringList{"Invalid Input or Error/Response or Upload file"});
    EXPECT_EQ(readAll(dir.filePath("a_t.txt")), text);
}

TEST(RetcheckRun, UploadThatCannotBeWrittenAtTheEndIsToldAndNotPointedTo) {
    QTemporaryDir dir;
    const QString up = dir.filePath("up.txt");
    writeAll(dir.filePath("in.txt"), ns3File().text());
    QStringList messages;
    // The clock is read once the upload file has been made: replace it with
    // a folder so that it cannot be made again at the end.
    tds::validator::CValidationSession s([&](const QString& m, auto) { messages << m; }, [&] {
        QFile::remove(up);
        QDir(dir.path()).mkdir("up.txt");
        return QDate(2005, 4, 20);
    });
    s.SetInputPath(dir.filePath("in.txt"));
    s.SetResponsePath(dir.filePath("resp.txt"));
    s.SetUploadPath(up);
    EXPECT_EQ(s.Run(), -1);
    // The cause is named, and nothing of the run is kept.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], "Can Not Open Upload File\n\n" + up + ": Is a directory.\n\nNothing was kept: no upload, "
                                                                    "response or PAN file of this run is left.");
    EXPECT_FALSE(QFile::exists(dir.filePath("up_t.txt")));
    EXPECT_FALSE(QFile::exists(dir.filePath("resp.txt")));
    EXPECT_FALSE(QFile::exists(dir.filePath("resp_pan.txt")));
}

// A refusal is told once the upload and work files the run made are gone:
// none is there while the message is up. (An empty statement, one of
// another layout, a PAN report or a response file that could not be made
// were told with an empty upload and "_t.txt" file beside them.)
TEST(RetcheckRun, ARefusalIsToldOnceTheRunsFilesAreGone) {
    const struct {
        const char* what;
        std::string text;
        const char* folder;   // made where an output belongs, so it cannot be made
        const char* told;
    } cases[] = {
        {"an empty file", "", nullptr, "Empty File"},
        {"a file of another layout", "1^FH^NS1^R^19122026^1^D^DELA12345B^1^TDSDESK^^^^^^^^\r\n", nullptr,
         "Invalid File Type"},
        {"a PAN report that cannot be made", ns3File().text(), "resp_pan.txt", "Pan File Open Filed\n\n"},
        {"a response file that cannot be made", ns3File().text(), "resp.txt", "Can Not Open Response File\n\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        if (c.folder) {
            ASSERT_TRUE(QDir(dir.path()).mkdir(c.folder));
        }
        const Outcome o = run(dir, c.text);
        EXPECT_EQ(o.result, -1);
        ASSERT_FALSE(o.messages.isEmpty());
        EXPECT_TRUE(o.messages[0].startsWith(c.told)) << o.messages[0].toStdString();
        EXPECT_EQ(o.toldBesideFiles, QStringList());
        EXPECT_FALSE(o.uploadExists);
        EXPECT_FALSE(o.workExists);
    }
}

TEST(RetcheckRun, PanReportThatCannotBeMadeEndsTheRunOnly) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir("resp_pan.txt"));
    const Outcome o = run(dir, ns3File().text());
    EXPECT_EQ(o.result, -1);
    ASSERT_EQ(o.messages.size(), 1);
    EXPECT_TRUE(o.messages[0].startsWith("Pan File Open Filed\n\n" + dir.filePath("resp_pan.txt") + ": Is a directory."))
        << o.messages[0].toStdString();
    EXPECT_FALSE(o.uploadExists);
    EXPECT_FALSE(o.workExists);
}

TEST(RetcheckRun, OtherFilesThatCannotBeOpened) {
    QTemporaryDir dir;
    {
        QStringList messages;
        tds::validator::CValidationSession s([&](const QString& m, auto) { messages << m; });
        s.SetInputPath(dir.filePath("missing.txt"));
        s.SetResponsePath(dir.filePath("resp.txt"));
        s.SetUploadPath(dir.filePath("up.txt"));
        EXPECT_EQ(s.Run(), -1);
        EXPECT_EQ(messages, QStringList{"Can Not Open File"});
    }
    {
        writeAll(dir.filePath("empty.txt"), "");
        QStringList messages;
        tds::validator::CValidationSession s([&](const QString& m, auto) { messages << m; });
        s.SetInputPath(dir.filePath("empty.txt"));
        s.SetResponsePath(dir.filePath("resp.txt"));
        s.SetUploadPath(dir.filePath("up.txt"));
        EXPECT_EQ(s.Run(), -1);
        EXPECT_EQ(messages, QStringList{"Empty File"});
    }
    {
        writeAll(dir.filePath("in.txt"), ns3File().text());
        QStringList messages;
        tds::validator::CValidationSession s([&](const QString& m, auto) { messages << m; });
        s.SetInputPath(dir.filePath("in.txt"));
        s.SetResponsePath(dir.filePath("resp.txt"));
        s.SetUploadPath(dir.filePath("no/such/folder/up.txt"));
        EXPECT_EQ(s.Run(), -1);
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages[0].startsWith("Can Not Open Upload File\n\n" + dir.filePath("no/such/folder/up.txt") +
                                           ": No such file or directory."))
            << messages[0].toStdString();
    }
}

// A named pipe or a link to /dev/zero picked as the statement would hang
// the run (the open waits for a writer; the device never ends): it is
// refused at once, named, and no output file is made.
TEST(RetcheckRun, ANamedPipeOrADeviceIsRefusedAtOnceNamingIt) {
    QTemporaryDir dir;
    for (const auto& [what, path] : tds::test::specialFiles(dir)) {
        SCOPED_TRACE(what);
        QStringList messages;
        tds::validator::CValidationSession s([&](const QString& m, auto) { messages << m; });
        s.SetInputPath(path);
        s.SetResponsePath(dir.filePath("resp.txt"));
        s.SetUploadPath(dir.filePath("up.txt"));
        int result = 0;
        tds::test::mustReturnWithin(std::chrono::seconds(10), what, [&] { result = s.Run(); });
        EXPECT_EQ(result, -1);
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages[0].startsWith("Can Not Open File\n\n" + path + ": it is a ")) << messages[0].toStdString();
        EXPECT_TRUE(messages[0].endsWith(", not a regular file")) << messages[0].toStdString();
        for (const char* out : {"resp.txt", "up.txt", "up_t.txt", "resp_pan.txt"}) EXPECT_FALSE(QFile::exists(dir.filePath(out))) << out;
    }
}

TEST(RetcheckRun, ManyBatchesLongPathsAndOverlongLines) {
    // 150 batches: the batch tables grow.
    File many;
    many.add(fileHeader("NS3", 150));
    for (int b = 1; b <= 150; ++b) many.add(nsBatch(false, false, b, 1, 0)).add(nsChallan().set(3, b));
    QTemporaryDir dir;
    const QString deep = dir.filePath(QString(120, 'a') + "/" + QString(120, 'b'));
    ASSERT_TRUE(QDir().mkpath(deep));
    ASSERT_GT(deep.size(), 254);
    const Outcome o = run(dir, many.text(), QDate(2005, 4, 20), QString(120, 'a') + "/" + QString(120, 'b') + "/in.txt");
    EXPECT_EQ(o.result, 1);
    EXPECT_EQ(o.upload, uploadText(many.lines, {{33, 42}}, {{43, 60}, {418, 431}, {442, 469}}));

    File longLine = ns3File();
    longLine.addRaw(std::string(9, '0') + "DD" + std::string(5000, 'X'));
    EXPECT_EQ(run(dir, longLine.text()).response, errorResponse(row(DD, lineNo(5), 990, "ERROR_INVALID_RECORD_LENGTH")));
}

TEST(RetcheckRun, ALastLineWithoutItsLineEndIsCheckedWhole) {
    // The last record of a sound file passes whatever ends it (CR LF, LF, a
    // lone CR or nothing); the upload file ends every line with CR LF.
    for (const File& f : {ns3File(), sl3File()}) {
        QTemporaryDir dir;
        const std::string whole = f.text();
        const Outcome ended = run(dir, whole);
        ASSERT_EQ(ended.messages.value(0), "Valid File");
        const std::string body = whole.substr(0, whole.size() - 2);
        for (const std::string& end : {std::string(), std::string("\n"), std::string("\r")}) {
            SCOPED_TRACE(f.lines[0].substr(11, 3) + " ended by " + std::to_string(end.size()) + " byte(s)");
            const Outcome o = run(dir, body + end);
            EXPECT_EQ(o.result, 1);
            EXPECT_EQ(o.messages, ended.messages);
            EXPECT_EQ(o.response, ended.response);
            EXPECT_EQ(o.pan, ended.pan);
            EXPECT_EQ(o.upload, ended.upload);
        }
        // A last record one character short is still short.
        SCOPED_TRACE("short last line");
        const Outcome shortLine = run(dir, body.substr(0, body.size() - 1));
        EXPECT_EQ(shortLine.messages.value(0), "Invalid File");
        EXPECT_NE(shortLine.response.find("ERROR_INVALID_RECORD_LENGTH"), std::string::npos);
        EXPECT_FALSE(shortLine.uploadExists);
    }
}

TEST(RetcheckRun, EveryRunStartsFromTheLayoutsAsGiven) {
    // A run with upload type "C" makes the previous RRR number required and
    // relaxes the RRR date; a later run whose batch header comes before any
    // file header must see neither change.
    QTemporaryDir dir;
    const Outcome first = run(dir, fileHeaderCFile().text());
    ASSERT_EQ(first.result, 1);
    ASSERT_EQ(first.messages.value(0), "Valid File");

    File second;
    second.addRaw(std::string(9, '0') + "XXNS3" + std::string(46, ' '));
    second.add(nsBatch(false, false, 1, 0, 0));
    const Outcome o = run(dir, second.text());
    EXPECT_EQ(o.response,
              errorResponse(row(UR, lineNo(1), 998, "Unknown Record") +
                            row(BH, lineNo(2), 2074, "Batch Header Without File Header") +
                            row(BH, lineNo(2), 2060, "Invalid Filler1 (RRR Date)/Unprintable Character Present") +
                            row(BH, lineNo(2), 2059, "Invalid Filler2(RRR No)/Unprintable Character Present")));
}

TEST(RetcheckTables, ErrorTableAndLayoutsHoldTogether) {
    EXPECT_EQ(tds::validator::ErrorCodeCount, 454u);
    EXPECT_STREQ(tds::validator::errorMessage(3079), "Invalid Total Of Col.248 and Col.250 ");
    EXPECT_STREQ(tds::validator::errorMessage(2034), "ERROR_NONSAL_INVALID_MODE_PAYMENT\t\t");
    EXPECT_EQ(tds::validator::errorMessage(1234), nullptr);
    using tds::validator::FileType;
    const struct {
        FileType type;
        int fh, bh, cd, dd, pd;
    } sizes[] = {{FileType::NS3, 51, 469, 158, 365, 0}, {FileType::PN3, 51, 469, 158, 351, 0},
                 {FileType::NS1, 51, 455, 72, 350, 0},  {FileType::SL3, 51, 615, 152, 592, 309},
                 {FileType::PS3, 51, 615, 152, 592, 309}, {FileType::SL1, 51, 591, 67, 564, 309}};
    for (const auto& s : sizes) {
        const auto l = tds::validator::startingLayouts(s.type);
        EXPECT_EQ(l.fileHeader.recordLength, s.fh);
        EXPECT_EQ(l.batchHeader.recordLength, s.bh);
        EXPECT_EQ(l.challan.recordLength, s.cd);
        EXPECT_EQ(l.deductee.recordLength, s.dd);
        EXPECT_EQ(l.perk.recordLength, s.pd);
        // Every code a layout reports is in the table.
        for (const auto* r : {&l.fileHeader, &l.batchHeader, &l.challan, &l.deductee, &l.perk})
            for (const auto& d : r->fields) EXPECT_NE(tds::validator::errorMessage(d.errorCode), nullptr) << d.errorCode;
    }
}

} // namespace

namespace {

TEST(RetcheckRun, TheProgramIsBuiltBesideTdsdesk) {
    const QFileInfo program(tds::test::builtProgramDir() + "/Retcheck");
    EXPECT_TRUE(program.isFile());
    EXPECT_TRUE(program.isExecutable());
    EXPECT_TRUE(QFileInfo(tds::test::builtProgramDir() + "/Tdsdesk").isFile());
}

} // namespace

namespace {

TEST(RetcheckRun, LargeFilesAreReadInBlocksOfWholeLines) {
    // Some megabytes: the lines reach the checks in several blocks, read and
    // prepared on other threads.
    constexpr int kDeductees = 12000;
    File f;
    f.add(fileHeader("NS3")).add(nsBatch(false, false, 1, 1, kDeductees)).add(nsChallan());
    for (int d = 1; d <= kDeductees; ++d) f.add(nsDeductee(false, d));
    const std::vector<std::pair<int, int>> fhOut = {{33, 42}}, bhOut = {{43, 60}, {418, 431}, {442, 469}};
    QTemporaryDir dir;
    const std::string text = f.text();
    ASSERT_GT(text.size(), 4u << 20);
    const Outcome whole = run(dir, text);
    EXPECT_EQ(whole.messages.value(0), "Valid File");
    EXPECT_TRUE(whole.upload == uploadText(f.lines, fhOut, bhOut));
    // The last line without its line end.
    const Outcome unended = run(dir, text.substr(0, text.size() - 2));
    EXPECT_EQ(unended.messages.value(0), "Valid File");
    EXPECT_TRUE(unended.upload == whole.upload);

    // A line longer than a block in the middle: one 990 row for it, and
    // the lines after it are checked as before.
    File broken = f;
    broken.lines[6000] = lineNo(6001) + "DD" + std::string(3 << 20, 'X');
    const Outcome o = run(dir, broken.text());
    EXPECT_EQ(o.messages.value(0), "Invalid File");
    EXPECT_FALSE(o.uploadExists);
    const std::string rows = o.response.substr(responseHead().size());
    EXPECT_EQ(rows.substr(0, rows.find("\r\n") + 2), row(DD, lineNo(6001), 990, "ERROR_INVALID_RECORD_LENGTH"));
    EXPECT_NE(rows.find("|" + DD + "\t|  " + lineNo(6002) + "|"), std::string::npos);   // the next deductee's number
}

} // namespace
