// A small valid file of each type passes: its response file holds only the
// summary, the PAN report says no PAN is missing, and the upload file carries
// the integrity values of the documented functions.
#include <gtest/gtest.h>
#include "statements.h"

using namespace rc;

namespace {

struct ValidCase {
    const char* type;
    File (*file)();
    Summary summary;
    std::vector<std::pair<int, int>> fhOut, bhOut;
};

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
    for (const ValidCase& c : validCases()) {
        SCOPED_TRACE(c.type);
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
        EXPECT_EQ(o.messages, (QStringList{"Valid File", "Please Check " + resp + " for Response File details",
                                           "Please Check " + up + " for Upload File details",
                                           "The Number of Missing/Incorrect Pans is 0",
                                           "Please Check " + pan + " for Missing/Incorrect Pan Details"}));
    }
}

TEST(RetcheckValidFiles, SeveralBatchesGetTheirOwnValuesAndNoTotals) {
    // Two NS3 batches and two SL3 batches; the totals are not shown.
    File ns;
    ns.add(fileHeader("NS3", 2)).add(nsBatch()).add(nsChallan()).add(nsDeductee());
    ns.add(nsBatch(false, false, 2, 2, 0)).add(nsChallan().set(3, 2)).add(nsChallan(false, 2).set(3, 2));
    File sl;
    sl.add(fileHeader("SL3", 2)).add(slBatch()).add(slChallan()).add(slDeductee()).add(slPerk());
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
    const Outcome third = run(dir, f.text());
    ASSERT_EQ(third.result, 1);
    const std::string bh1 = first.upload.substr(first.upload.find("\r\n") + 2, 469 + 81);
    const std::string bh3 = third.upload.substr(third.upload.find("\r\n") + 2, 469 + 81);
    const std::size_t a = 469 + 16 + 2;
    EXPECT_EQ(bh1.substr(a, 20), bh3.substr(a, 20));
    EXPECT_NE(bh1.substr(a + 21, 20), bh3.substr(a + 21, 20));
}

} // namespace
