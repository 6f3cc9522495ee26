// The certificate generator's print: employees with four deductions each
// (one per quarter), their tax-deposit rows seeded, the work table filled
// and the year's layout printed to PDF, beside the report host printing
// the same filled table alone, for 200 employees and for 40, and beside
// the physical baseline: QPainter drawing as many pages, text runs and
// table cells as the 200 certificates print straight into a PDF writer,
// in the same run.
#include <algorithm>
#include <cstdio>
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include "certgen/AnnualDeposits.h"
#include "certificates/AnnualForm16.h"
#include "common/bench_common.h"
#include "common/physical_pages.h"
#include "platform/db/connection.h"
#include "platform/db/schema.h"
#include "platform/report/reporthost.h"

using tds::db::Value;
namespace annual = tds::certificates::annual;

namespace {

using tds::bench::Clock;
using tds::bench::msSince;

const QString kYear = QStringLiteral("2024");

struct Result {
    double fullMs = 0, seedMs = 0, fillMs = 0, aloneMs = 0;
    int certificates = 0;
    long long pdfPages = 0;
    tds::bench::PageCounts counts;   // what the certificates' documents hold, when counted
};

// A fresh database with `employees` employees of deductor 1, then the
// generator's three steps and (with `printAlone`) the print alone.
Result runOnce(const QString& dir, int employees, bool printAlone, bool count = false) {
    QDir().mkpath(dir);
    tds::bench::copyReportLayout(QStringLiteral(TDS_LAYOUT_DIR), dir, QStringLiteral("f16_Q_Annual_2019_Onward.html"));
    qputenv("TDS_PROGRAM_DIR", dir.toUtf8());
    tds::db::Connection c;
    tds::bench::openNewDatabase(dir + QStringLiteral("/VDB_%1.mdb").arg(employees), c,
                                QStringLiteral("bench-key-0123456789"));
    std::vector<long long> codes;
    {
        tds::db::Transaction tx(c);
        c.execute(QStringLiteral("INSERT INTO DEDUCTOR_MASTER (DRCODE, DNAME, TAN, PAN, ADD1, PIN) VALUES (1, 'Bench Employer', "
                                 "'PNEB01234B', 'AAACB1234F', 'Plot 1', '411001')"));
        for (int q = 1; q <= 4; ++q) {
            c.execute(QStringLiteral("INSERT INTO DEDUCTOR_TRANS (SRNO, DRCODE, prev_year, FMNo, quarter, FQUARTER, QtrAckNo, "
                                     "PerName, Desig, FName, Place, RDate, CITAddr, CITCity, CITPin) VALUES (?, 1, ?, '24', "
                                     "'Y', ?, ?, 'Ravi Kumar', 'Director', 'Mohan', 'Pune', '2024-05-31', 'Aayakar Bhavan', "
                                     "'Pune', '411001')"),
                      {q, kYear, q, QStringLiteral("ACKQ%1").arg(q)});
            c.execute(QStringLiteral("INSERT INTO CHALLAN_TRANS (SRNO, DRCODE, PREV_YEAR, FMNo, QUARTER, FQUARTER, CHSRNO, ChqNo) "
                                     "VALUES (?, 1, ?, '24', 'Y', ?, 1, ?)"),
                      {q, kYear, q, QStringLiteral("CHQ%1").arg(q)});
        }
        int srno = 0;
        for (int e = 1; e <= employees; ++e) {
            c.execute(QStringLiteral("INSERT INTO DEDUCTEE_MASTER (DECODE, DNAME, PAN, ADD1, DrCode) VALUES (?, ?, ?, 'Street', 1)"),
                      {e, QStringLiteral("Employee %1").arg(e, 4, 10, QLatin1Char('0')),
                       QStringLiteral("ABCPE%1A").arg(e, 4, 10, QLatin1Char('0'))});
            c.execute(QStringLiteral("INSERT INTO FORM_16_Annual (SRNO, prev_year, drcode, dEcode, TDSCIRC, PERFROM, PERTO, f1a, "
                                     "f2c, Ded16_4_ia, TotalDedChaptrVIA, TotalTaxableIncome, f12, IncEdCess, FQUARTER, EmpSrNo) "
                                     "VALUES (?, ?, 1, ?, ?, '01/04/2023', '31/03/2024', 900000, 50000, 50000, 150000, 650000, "
                                     "42500, 1700, 0, ?)"),
                      {e, kYear, e, QStringLiteral("CERT%1").arg(e), QString::number(e)});
            for (int q = 1; q <= 4; ++q)
                c.execute(QStringLiteral("INSERT INTO [24_DEDUCTEE_TRANS] (SRNO, DrCode, Prev_Year, FQUARTER, DeCode, ChSrNo, "
                                         "TDSITax, TDSSChg, EducationCess, TotTaxDep, DtDeposit, BSRCode, ChNo) VALUES "
                                         "(?, 1, ?, ?, ?, 1, 10625, 0, 425, 11050, '2023-07-07', '0510308', '12345')"),
                          {++srno, kYear, q, e});
            codes.push_back(e);
        }
        tx.commit();
    }

    annual::AnnualPrint print;
    print.drCode = 1;
    print.year = kYear;
    const tds::returns::ReportOutput full{tds::report::Destination::PdfFile, dir + QStringLiteral("/full_%1.pdf").arg(employees)};

    Result r;
    auto t0 = Clock::now();
    tds::certgen::DepositSeeding s{1, kYear, codes, {}};
    tds::certgen::SeedAnnualDeposits(c, s);
    r.seedMs = msSince(t0);
    annual::AnnualFill f{1, kYear, codes, {}};
    r.certificates = annual::FillAnnualWorkTable(c, f);
    r.fillMs = msSince(t0) - r.seedMs;
    annual::PrintAnnualForm16(c, print, full, nullptr);
    r.fullMs = msSince(t0);
    r.pdfPages = tds::bench::pdfPageCount(full.pdfPath);
    if (!printAlone && !count) return r;

    // The report host alone over the same filled table.
    tds::report::ReportRequest alone;
    alone.reportFile = annual::ReportFileFor(kYear.toInt());
    alone.title = QStringLiteral("Form No. 16");
    for (const QString& formula : annual::AnnualFormulas(print)) alone.setFormula(formula);
    const tds::report::ReportHost host(c, dir);
    if (printAlone) {
        t0 = Clock::now();
        host.writePdf(alone, dir + QStringLiteral("/alone_%1.pdf").arg(employees));
        r.aloneMs = msSince(t0);
    }
    if (count)
        for (const auto& doc : host.renderDocuments(alone)) r.counts += tds::bench::countDocument(*doc);
    return r;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;

    // Five times as many certificates in the larger print as in the smaller,
    // so that the time per certificate is seen to hold; sizes that keep the
    // benchmark's runs within about a minute.
    const int few = tds::bench::benchSize(40, 4), many = few * 5;
    // The smaller once first for what their pages hold: every certificate
    // prints alike, the larger hold five times what the smaller hold, as many
    // pages as the larger's file has. Then each size on a fresh database and the
    // physical baseline, alternated; the medians are compared.
    const tds::bench::PageCounts counts = runOnce(dir.path() + QStringLiteral("/counts"), few, false, true).counts.times(5.0);
    tds::bench::Series bigFull, bigAlone, physical, smallFull;
    Result small, big;
    int copy = 0;
    tds::bench::alternate({&bigFull, &bigAlone, &physical, &smallFull}, [&](int run) {
        ++copy;
        tds::bench::inOrder(run,
            [&] {
                big = runOnce(dir.path() + QStringLiteral("/%1_%2").arg(many).arg(copy), many, true);
                bigFull.keep(big.fullMs);
                bigAlone.keep(big.aloneMs);
                small = runOnce(dir.path() + QStringLiteral("/%1_%2").arg(few).arg(copy), few, false);
                smallFull.keep(small.fullMs);
            },
            [&] { physical.keep(tds::bench::physicalPagesMs(counts, dir.filePath(QStringLiteral("physical.pdf")))); });
    });
    big.fullMs = bigFull.ms();
    big.aloneMs = bigAlone.ms();
    small.fullMs = smallFull.ms();
    const double physicalMs = physical.ms();
    std::printf("certgen: %d certificates, 4 deposit lines each\n", big.certificates);
    std::printf("  seed + fill + print %9.1f ms  (seed %.1f ms, fill %.1f ms)\n", big.fullMs, big.seedMs, big.fillMs);
    std::printf("  print alone         %9.1f ms\n", big.aloneMs);
    std::printf("  ratio               %9.2f  (to the print alone)\n", big.fullMs / big.aloneMs);
    std::printf("  physical baseline   %9.1f ms  (%lld pages, %lld text runs of %lld characters, %lld table cells; "
                "the file has %lld pages)\n",
                physicalMs, counts.pages, counts.textRuns, counts.chars, counts.cells, big.pdfPages);
    std::printf("  ratio               %9.2f  (to the physical baseline, target at most 1.50)\n", big.fullMs / physicalMs);
    std::printf("  %-19s %9.1f ms\n", qPrintable(QStringLiteral("%1 certificates").arg(few)), small.fullMs);
    std::printf("  %-19s %9.2f  (target at most 5.50)\n", qPrintable(QStringLiteral("%1 / %2").arg(many).arg(few)),
                big.fullMs / small.fullMs);
    tds::bench::printSpread("to the print alone", bigFull, bigAlone);
    tds::bench::printSpread("to the physical baseline", bigFull, physical);
    tds::bench::printSpread("larger / smaller print", bigFull, smallFull);
    return big.certificates == many && small.certificates == few && big.pdfPages == counts.pages ? 0 : 1;
}
