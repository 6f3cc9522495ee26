// A 26Q statement of 500 certificates (500 deductees, 3 rows each): the
// certificate fill of both certificate windows followed by the Form 16A
// print to PDF, printed beside the report host printing the same filled
// layout alone and beside the physical baseline (QPainter drawing as many
// pages, text runs and table cells straight into a PDF writer), in the
// same run.
#include <cstdio>
#include <QApplication>
#include <QTemporaryDir>

#include "certificates/CertificateFill.h"
#include "common/bench_common.h"
#include "common/physical_pages.h"
#include "platform/db/connection.h"
#include "platform/db/schema.h"
#include "platform/report/reporthost.h"
#include "shell/DIZO_Main.h"

using tds::db::Value;

namespace {

const int kCertificates = tds::bench::benchSize(500, 5);
constexpr int kRowsEach = 3;

using tds::bench::Clock;
using tds::bench::msSince;

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    tds::db::Connection& c = DIZO_Main::Connection();
    tds::bench::openBenchDatabase(dir, c, QStringLiteral("bench-key-0123456789"), QStringLiteral("VDB.mdb"));
    tds::bench::copyReportLayout(QStringLiteral(TDS_LAYOUT_DIR), dir.path(), QStringLiteral("f16AQ_New.html"));

    std::vector<tds::certificates::CertificateGroup> groups;
    {
        tds::db::Transaction tx(c);
        c.execute(QStringLiteral("INSERT INTO DEDUCTOR_MASTER (DRCODE, DNAME, TAN, PAN) VALUES (1, 'Bench Deductor', "
                                 "'MUMA01234B', 'AAACA1234F')"));
        c.execute(QStringLiteral("INSERT INTO DEDUCTOR_TRANS (SRNO, DrCode, Prev_Year, FMNo, Quarter, FQuarter, PerName, "
                                 "Place, QtrAckNo) VALUES (1, 1, '2024', '26', 'Y', 1, 'Ravi Kumar', 'Pune', 'ACK1')"));
        c.execute(QStringLiteral("INSERT INTO CHALLAN_TRANS (SRNO, DRCODE, PREV_YEAR, FMNo, QUARTER, FQUARTER, CHSRNO, ChqNo) "
                                 "VALUES (1, 1, '2024', '26', 'Y', 1, 1, '556677')"));
        int srno = 0;
        for (int d = 1; d <= kCertificates; ++d) {
            c.execute(QStringLiteral("INSERT INTO DEDUCTEE_MASTER (DECODE, DNAME, PAN, DrCode) VALUES (?, ?, ?, 1)"),
                      {d, QStringLiteral("Deductee %1").arg(d), QStringLiteral("AAAPA%1A").arg(d, 4, 10, QLatin1Char('0'))});
            for (int k = 0; k < kRowsEach; ++k) {
                ++srno;
                c.execute(QStringLiteral("INSERT INTO Deductee_Trans (SRNO, DeCode, SecCode, DtTaxCert, DEDTOTTAXDEPO, AMTPAY, "
                                         "AmtDed, FMNo, DRCODE, PREV_YEAR, QUARTER, FQUARTER, CHSRNO, DEDSRNO, CertNo, "
                                         "DtAmtPaid) VALUES (?, ?, '194C', '2024-07-15', ?, ?, ?, '26', 1, '2024', 'Y', 1, 1, ?, "
                                         "?, '2024-06-15')"),
                          {srno, d, QStringLiteral("%1.00").arg(100 + k), QStringLiteral("%1.00").arg(10000 + k),
                           QStringLiteral("%1.00").arg(100 + k), srno, QStringLiteral("CERT%1").arg(d)});
            }
            groups.push_back({d, QStringLiteral("194C"), QStringLiteral("2024-07-15")});
        }
        tx.commit();
    }

    tds::certificates::CertificateFill fill;
    fill.drCode = 1;
    fill.year = QStringLiteral("2024");
    fill.form = QStringLiteral("26");
    fill.fQuarter = 1;
    fill.byQuarterText = true;
    fill.quarterText = QStringLiteral("Y");
    fill.periodFrom = Value(QStringLiteral("2023-04-01"));
    fill.periodTo = Value(QStringLiteral("2023-06-30"));
    const tds::report::ReportHost host(c, dir.path());
    tds::report::ReportRequest request;
    request.reportFile = QStringLiteral("\\Report\\f16AQ_New.rpt");
    request.title = QStringLiteral("Form No. 16A");
    request.setFormula(QStringLiteral("AQ1"), Value(QStringLiteral("True")));

    // What the pages hold, from one fill and print before the timed runs.
    long long rows = tds::certificates::FillCertificateWorkTable(fill, groups);
    host.writePdf(request, dir.filePath(QStringLiteral("alone.pdf")));
    tds::bench::PageCounts counts;
    for (const auto& doc : host.renderDocuments(request)) counts += tds::bench::countDocument(*doc);
    counts.pages = tds::bench::pdfPageCount(dir.filePath(QStringLiteral("alone.pdf")));   // the printer lays the one document out afresh: the file's pages

    // Fill and print, the report host alone over the same filled table, and
    // the physical baseline, alternated.
    tds::bench::Series fillRuns, fillPrint, alone, physical;
    tds::bench::alternate({&fillRuns, &fillPrint, &alone, &physical}, [&](int run) {
        tds::bench::inOrder(run,
            [&] {
                const auto t0 = Clock::now();
                rows = tds::certificates::FillCertificateWorkTable(fill, groups);
                fillRuns.keep(msSince(t0));
                host.writePdf(request, dir.filePath(QStringLiteral("filled.pdf")));
                fillPrint.keep(msSince(t0));
            },
            [&] {
                alone.time([&] { host.writePdf(request, dir.filePath(QStringLiteral("alone.pdf"))); });
                physical.keep(tds::bench::physicalPagesMs(counts, dir.filePath(QStringLiteral("physical.pdf"))));
            });
    });
    const double fillMs = fillRuns.ms(), fillPrintMs = fillPrint.ms(), aloneMs = alone.ms(), physicalMs = physical.ms();

    std::printf("form16a: %lld work rows of %d certificates\n", rows, kCertificates);
    std::printf("  fill + print   %9.1f ms  (fill %.1f ms)\n", fillPrintMs, fillMs);
    std::printf("  print alone    %9.1f ms\n", aloneMs);
    std::printf("  ratio          %9.2f  (to the print alone)\n", fillPrintMs / aloneMs);
    std::printf("  physical       %9.1f ms  (%lld pages, %lld text runs of %lld characters, %lld table cells)\n", physicalMs,
                counts.pages, counts.textRuns, counts.chars, counts.cells);
    std::printf("  ratio          %9.2f  (to the physical baseline, target at most 1.50)\n", fillPrintMs / physicalMs);
    tds::bench::printSpread("to the print alone", fillPrint, alone);
    tds::bench::printSpread("to the physical baseline", fillPrint, physical);
    return rows == kCertificates * kRowsEach ? 0 : 1;
}
