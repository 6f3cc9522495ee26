// A small valid file of each type passes: its response file holds only the
// summary, the PAN report says no PAN is missing, and the upload file carries
// the integrity values of the documented functions.
#include <gtest/gtest.h>
#include "statements.h"
#include "support/testsupport.h"

using namespace rc;

namespace {

// One row per file type. The builder is kept as a function pointer, so the file is made only when
// the loop reaches its row. The two range lists name the columns left out when the integrity
// values of the file header and the batch header are computed.
struct ValidCase {
    const char* type;
    File (*file)();
    Summary summary;
    std::vector<std::pair<int, int>> fhOut, bhOut;
};

// The text must not be longer than the width: the subtraction is unsigned and would wrap to a huge
// count. For example, the 12 characters of ACME TRADERS padded to 75 gain 63 spaces.
std::string pad(const std::string& s, std::size_t w) { return s + std::string(w - s.size(), ' '); }

std::vector<ValidCase> validCases() {
    const Summary ns{pad("ACME TRADERS", 75), "DELA12345B", "AAACA1234A", "200405", "200506", "26  ",
                     5000000, 100000, 100000, 1, 1};
    Summary pn = ns;
    pn.tan = "DELA12345E";
    const Summary sl{pad("ACME TRADERS", 75), "DELA12345B", "AAACA1234A", "200405", "200506", "24",
                     30000000, 2000000, 2000000, 1, 1};
    Summary ps = sl;
    ps.tan = "DELA12345E";
    // The PN3 and PS3 rows leave nothing out of the file header, so their first list is empty, and
    // they have one batch header range fewer than NS3 and SL3.
    return {
        {"NS3", ns3File, ns, {{33, 42}}, {{43, 60}, {418, 431}, {442, 469}}},
        {"PN3", pn3File, pn, {}, {{43, 60}, {442, 455}}},
        {"NS1", ns1File, ns, {{33, 42}}, {{43, 60}, {418, 431}, {442, 455}}},
        {"SL3", sl3File, sl, {{33, 42}}, {{48, 65}, {564, 577}, {588, 615}}},
        {"PS3", ps3File, ps, {}, {{48, 65}, {588, 601}}},
        {"SL1", sl1File, sl, {{33, 42}}, {{48, 65}, {554, 567}, {578, 591}}},
    };
}

TEST(RetcheckValidFiles, EachTypePassesWithSummaryPanReportAndUpload) {
    // Named so that it lives until the test ends; an unnamed temporary would be gone before the
    // file modes are checked.
    const tds::test::UsualUmask umask;
    for (const ValidCase& c : validCases()) {
        SCOPED_TRACE(c.type);
        // A fresh directory per type, so output of an earlier type cannot satisfy the checks of a
        // later one.
        QTemporaryDir dir;
        const File f = c.file();
        const Outcome o = run(dir, f.text());
        EXPECT_EQ(o.result, 1);
        EXPECT_EQ(o.response, summaryText(c.summary));
        EXPECT_EQ(o.pan, panReport({kNoPan}));
        EXPECT_EQ(o.upload, uploadText(f.lines, c.fhOut, c.bhOut));
        EXPECT_FALSE(o.workExists);
        const QString resp = dir.filePath("resp.txt"), up = dir.filePath("up.txt"),
                      pan = dir.filePath("resp_pan.txt");
        // The whole list is compared, so an extra, absent or reordered message fails too. The
        // outer parentheses keep the macro from splitting the braced list at its commas.
        EXPECT_EQ(o.messages, (QStringList{"Valid File", "Please Check " + resp + " for Response File details",
                                           "Please Check " + up + " for Upload File details",
                                           "The Number of Missing/Incorrect Pans is 0",
                                           "Please Check " + pan + " for Missing/Incorrect Pan Details"}));
        // They hold the deductees' names, PANs and amounts: their owner's only.
        for (const QString& written : {resp, up, pan}) EXPECT_EQ(tds::test::fileMode(written), 0600) << written.toStdString();
    }
}

TEST(RetcheckValidFiles, SeveralBatchesGetTheirOwnValuesAndNoTotals) {
    // Two NS3 batches and two SL3 batches; the totals are not shown.
    File ns;
    ns.add(fileHeader("NS3", 2)).add(nsBatch()).add(nsChallan()).add(nsDeductee());
    // The second batch has two challans and no deductees. Field 3 of each record below the batch
    // header is set to 2 to tie it to that batch.
    ns.add(nsBatch(false, false, 2, 2, 0)).add(nsChallan().set(3, 2)).add(nsChallan(false, 2).set(3, 2));
    File sl;
    sl.add(fileHeader("SL3", 2)).add(slBatch()).add(slChallan()).add(slDeductee()).add(slPerk());
    // Batch 2 with one challan, two deductees and no perquisite records; the counts passed here
    // must match the records added after it.
    sl.add(slBatch(false, false, 2, 1, 2, 0)).add(slChallan().set(3, 2)).add(slDeductee().set(3, 2));
    sl.add(slDeductee(false, 2).set(3, 2));
    const struct {
        File f;
        std::vector<std::pair<int, int>> bhOut;
    } cases[] = {{ns, {{43, 60}, {418, 431}, {442, 469}}}, {sl, {{48, 65}, {564, 577}, {588, 615}}}};
    for (const auto& c : cases) {
        QTemporaryDir dir;
        const Outcome o = run(dir, c.f.text());
        EXPECT_EQ(o.result, 1);
        EXPECT_EQ(o.response, "\r\n\r\n\t Control Totals For Multiple Batches Not Shown\r\n");
        EXPECT_EQ(o.upload, uploadText(c.f.lines, {{33, 42}}, c.bhOut));
    }
}

TEST(RetcheckValidFiles, TwoRunsGiveTheSameUploadAndLeftOutColumnsDoNotChangeTheHeaderValue) {
    QTemporaryDir dir;
    File f = ns3File();
    const Outcome first = run(dir, f.text());
    const Outcome second = run(dir, f.text());
    EXPECT_EQ(first.upload, second.upload);
    // Another TAN in the batch header: its own value and so A stay, B and C change.
    f.lines[1].replace(50, 10, "MUMA12345B");
    // The new TAN fills offsets 50 to 59, which lie inside the left-out range 43 to 60. It has the
    // same ten characters as the old one, so no later column moves.
    const Outcome third = run(dir, f.text());
    // Stops the test here on a failure, because the slicing below needs a complete upload file.
    ASSERT_EQ(third.result, 1);
    // Skips the file header line and its line end, then takes the 469 characters of the batch
    // header record and the 81 appended to it.
    const std::string bh1 = first.upload.substr(first.upload.find("\r\n") + 2, 469 + 81);
    const std::string bh3 = third.upload.substr(third.upload.find("\r\n") + 2, 469 + 81);
    // The first 20-character value starts at 469 + 16 + 2 = 487. One separator follows it, so the
    // second starts 21 further on, at 508.
    const std::size_t a = 469 + 16 + 2;
    EXPECT_EQ(bh1.substr(a, 20), bh3.substr(a, 20));
    EXPECT_NE(bh1.substr(a + 21, 20), bh3.substr(a + 21, 20));
}

} // namespace

namespace {

// Variants at the edge of a rule that must still pass.
TEST(RetcheckValidFiles, EdgesThatStillPass) {
    // Each lambda is called on the spot, so the array holds finished files.
    const struct {
        const char* what;
        File file;
    } cases[] = {
        {"SL3 total salary exactly 1000 paise off",
         [] {
             File f;
             f.add(fileHeader("SL3")).add(slBatch()).add(slChallan());
             // The four amounts move together to 30001000, which is 1000 above the 30000000 of the
             // usual SL3 summary and so right on the limit.
             f.add(slDeductee().set(14, 30001000).set(16, 30001000).set(19, 30001000).set(24, 30001000)).add(slPerk());
             return f;
         }()},
        {"SL3 refund of 500 rupees with flag N",
         [] {
             File f;
             // The batch total must follow the deductee's 2050000. That is 50000 paise, or 500
             // rupees, above the usual 2000000, and field 38 carries the same 50000.
             f.add(fileHeader("SL3")).add(slBatch().set(33, 2050000)).add(slChallan());
             f.add(slDeductee().set(33, 2050000).set(36, 2050000).set(37, "N").set(38, 50000)).add(slPerk());
             return f;
         }()},
        {"SL1 total salary 1000 off and a perquisite total 1000 off",
         [] {
             File f;
             f.add(fileHeader("SL1")).add(slBatch(false, true)).add(slChallan(true));
             f.add(slDeductee(true).set(14, 30001000).set(16, 30001000).set(19, 30001000).set(24, 30001000));
             f.add(slPerk().set(20, 601000));
             return f;
         }()},
        {"NS1 name above 127 and filler 3 with content",
         [] {
             File f;
             f.add(fileHeader("NS1")).add(nsBatch(false, true).set(28, "ANYTHING")).add(ns1Challan());
             // The escape ends the string, so it gives exactly one byte, 0xC9.
             f.add(ns1Deductee().set(8, "JOS\xC9"));
             return f;
         }()},
        {"PN3 TAN check letter in small letters",
         [] {
             File f;
             f.add(fileHeader("PN3", 1, "AGENT01")).add(nsBatch(true).set(8, "DELA12345e")).add(nsChallan(true));
             f.add(nsDeductee(true));
             return f;
         }()},
        {"section code in small letters, no tax deducted and no dates",
         [] {
             File f;
             f.add(fileHeader("NS3")).add(nsBatch()).add(nsChallan().set(5, "194c"));
             // The dates in fields 23 and 27 are blank together with a zero in field 22, since the
             // case is about a deductee without tax.
             f.add(nsDeductee().set(5, "194c").set(22, 0).set(23, "").set(27, ""));
             return f;
         }()},
        {"a batch without challans may have a zero challan total",
         [] {
             File f;
             f.add(fileHeader("NS3")).add(nsBatch(false, false, 1, 0, 0).set(25, 0));
             return f;
         }()},
        {"upload type C with a previous RRR number",
         [] {
             File f;
             f.add(fileHeader("SL3").set(4, "C")).add(slBatch().set(37, 42)).add(slChallan()).add(slDeductee());
             f.add(slPerk());
             return f;
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const Outcome o = run(dir, c.file.text());
        // On an empty list value(0) gives an empty string, so the check fails instead of reading
        // out of bounds, and the response text then shows the reason.
        EXPECT_EQ(o.messages.value(0), "Valid File") << o.response;
    }
}

} // namespace
