// Validates a generated valid NS3 statement file of about 100 MB, upload file
// written, beside reading the same file line by line in the same run, and
// beside that read with the upload file's bytes written too (the least an
// upload needs: the same number of bytes in large blocks to a new file, the
// file of the round before removed untimed); all are run for some rounds
// (--rounds N, 5 by default) and their medians compared, also by processor
// time (every thread), which the machine's load sways less.
// --part checks|run repeats one part alone for a profiler.
#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <QStringList>
#include <QTemporaryDir>

#include "common/timing.h"
#include "validator/CValidationSession.h"
#include "validator/NonSalaryValidators.h"
#include "validator/TextFiles.h"

namespace {

using tds::bench::Clock;
using tds::bench::msSince;
// Processor time of the whole process (every thread), in ms.
double cpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

const int kBatches = tds::bench::benchSize(100, 2);
const int kDeducteesPerBatch = tds::bench::benchSize(2850, 20);

// A record of `length` blanks with values placed at their first columns.
struct Line {
    std::string s;
    explicit Line(int length) : s(std::size_t(length), ' ') {}
    Line& at(int column, const std::string& v) {
        s.replace(std::size_t(column - 1), v.size(), v);
        return *this;
    }
    Line& num(int column, int width, long long v) {
        char b[32];
        std::snprintf(b, sizeof b, "%0*lld", width, v);
        return at(column, b);
    }
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString in = dir.filePath("ns3.txt");
    long long lineNo = 0;
    {
        std::ofstream out(in.toStdString(), std::ios::binary);
        auto put = [&](Line& l) {
            l.num(1, 9, ++lineNo);
            out << l.s << "\r\n";
        };
        Line fh(51);
        fh.at(10, "FHNS3R15042005").num(24, 9, 1).num(43, 9, kBatches);
        put(fh);
        for (int b = 1; b <= kBatches; ++b) {
            Line bh(469);
            bh.at(10, "BH").num(12, 9, b).num(21, 9, 1).num(30, 9, kDeducteesPerBatch).at(39, "26  ");
            bh.at(51, "DELA12345BAAACA1234A200506200405ACME TRADERS").at(283, "07110001NCY RAM KUMAR");
            bh.at(370, "MANAGER").num(390, 14, 100000).num(404, 14, 0).num(442, 14, 0).num(456, 14, 0);
            put(bh);
            Line cd(158);
            cd.at(10, "CD").num(12, 9, b).num(21, 9, 1).at(30, "194C ").num(35, 14, 100000);
            for (int c = 49; c <= 119; c += 14) cd.num(c, 14, c == 105 ? 100000 : 0);
            cd.at(133, "05100010705200412345    N");
            put(cd);
            for (int d = 1; d <= kDeducteesPerBatch; ++d) {
                Line dd(365);
                dd.at(10, "DD").num(12, 9, b).num(21, 9, d).at(30, "194C 01ABCDE1234FSHYAM LAL");
                dd.at(247, "07110002").num(255, 14, 0).num(269, 14, 5000000 + d).at(283, "01052004B0200 ");
                dd.num(297, 14, 100000).at(311, "01052004051000107052004").at(334, "12345    01062004 ").num(352, 14, 0);
                put(dd);
            }
        }
    }
    const double mb = double(QFileInfo(in).size()) / (1024.0 * 1024.0);

    // Baseline: the same file read line by line.
    auto readLines = [&] {
        tds::validator::LineReader r;
        r.open(in);
        std::string_view l;
        bool ended;
        long long n = 0, bytes = 0;
        while (r.next(l, ended)) {
            ++n;
            bytes += static_cast<long long>(l.size());
        }
        return n + bytes;
    };
    readLines();   // the file in the cache for both
    // The second baseline: the read, and the upload file's bytes (known from
    // the first run) written in blocks of 1 MB to a new file (the one of the
    // round before is removed first, outside the time).
    qint64 uploadBytes = 0;
    const QString plainUpload = dir.filePath("plain-up.txt");
    auto readAndWrite = [&] {
        const long long n = readLines();
        std::FILE* f = std::fopen(plainUpload.toLocal8Bit().constData(), "wb");
        if (!f) return n;
        static const std::string block(std::size_t(1) << 20, 'x');
        for (qint64 left = uploadBytes; left > 0; left -= qint64(block.size()))
            std::fwrite(block.data(), 1, std::size_t(std::min<qint64>(left, qint64(block.size()))), f);
        std::fclose(f);
        return n;
    };
    // The field and record checks alone, no output files: where the time of
    // a run goes.
    auto checksOnly = [&] {
        tds::validator::CValidatorNS3 v(QDate::currentDate());
        tds::validator::LineReader r;
        r.open(in);
        std::string_view l;
        bool ended;
        while (r.next(l, ended)) v.ValidateLine(l);
    };
    // --part checks|run: that part alone, ten times, for a profiler.
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string(argv[i]) != "--part") continue;
        const std::string what = argv[i + 1];
        double best = 1e9;
        for (int k = 0; k < 10; ++k) {
            const auto t = Clock::now();
            if (what == "checks") {
                checksOnly();
            } else {
                tds::validator::CValidationSession s([&](const QString&, auto) {});
                s.SetInputPath(in);
                s.SetResponsePath(dir.filePath("resp.txt"));
                s.SetUploadPath(dir.filePath("up.txt"));
                s.Run();
            }
            best = std::min(best, msSince(t));
        }
        const auto t = Clock::now();
        for (int k = 0; k < 10; ++k) readLines();
        std::printf("%s: best of 10 %.1f ms; read line by line %.1f ms on average\n", what.c_str(), best,
                    msSince(t) / 10);
        return 0;
    }

    // The machine may be shared: the read, the checks and the run take turns
    // for some rounds after a warm-up round and the medians are compared.
    int rounds = tds::bench::benchRuns();
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--rounds") rounds = std::max(1, std::atoi(argv[i + 1]));
    std::vector<double> readTimes, writeTimes, checkTimes, runTimes, readCpu, runCpu;
    long long seen = 0;
    int result = 0;
    QStringList messages;
    for (int round = tds::bench::benchWarmUp() ? 0 : 1; round <= rounds; ++round) {
        if (round == 1)
            for (auto* times : {&readTimes, &writeTimes, &checkTimes, &runTimes, &readCpu, &runCpu}) times->clear();
        auto t0 = Clock::now();
        double c0 = cpuMs();
        seen = readLines();
        readTimes.push_back(msSince(t0));
        readCpu.push_back(cpuMs() - c0);

        checkTimes.push_back(tds::bench::timeMs(checksOnly));

        messages.clear();
        tds::validator::CValidationSession s([&](const QString& m, auto) { messages << m; });
        s.SetInputPath(in);
        s.SetResponsePath(dir.filePath("resp.txt"));
        s.SetUploadPath(dir.filePath("up.txt"));
        t0 = Clock::now();
        c0 = cpuMs();
        result = s.Run();
        runTimes.push_back(msSince(t0));
        runCpu.push_back(cpuMs() - c0);

        uploadBytes = QFileInfo(dir.filePath("up.txt")).size();
        QFile::remove(plainUpload);
        writeTimes.push_back(tds::bench::timeMs(readAndWrite));
    }
    const double readMs = median(readTimes), checkMs = median(checkTimes), runMs = median(runTimes);
    const double readWriteMs = median(writeTimes);
    tds::bench::Series runSeries, readSeries, writeSeries;
    for (size_t i = 0; i < runTimes.size(); ++i) {
        runSeries.keep(runTimes[i]);
        readSeries.keep(readTimes[i]);
        writeSeries.keep(writeTimes[i]);
    }

    // The same read through the standard library's getline.
    auto t0 = Clock::now();
    long long getlineLines = 0;
    {
        std::ifstream f(in.toStdString(), std::ios::binary);
        std::string l;
        while (std::getline(f, l)) ++getlineLines;
    }
    const double getlineMs = msSince(t0);

    // The same read as text lines (QTextStream, each line a QString).
    t0 = Clock::now();
    long long textLines = 0;
    {
        QFile f(in);
        f.open(QIODevice::ReadOnly);
        QTextStream ts(&f);
        QString l;
        while (ts.readLineInto(&l)) ++textLines;
    }
    const double textMs = msSince(t0);

    std::printf("retcheck: %lld lines, %.1f MB (%lld), medians of %d rounds\n", lineNo, mb, seen, rounds);
    std::printf("  read line by line (baseline, the run's own reader):\n                                %8.1f ms\n", readMs);
    std::printf("  read with std::getline:       %8.1f ms  (run %.2f x)\n", getlineMs, runMs / getlineMs);
    std::printf("  read with QTextStream:        %8.1f ms  (run %.2f x)\n", textMs, runMs / textMs);
    std::printf("  field and record checks only:  %8.1f ms\n", checkMs);
    std::printf("  read + write the upload bytes (second baseline):\n                                %8.1f ms\n",
                readWriteMs);
    // The target is against the second baseline: the run writes its upload
    // file, and writing those bytes alone takes more than the read.
    std::printf("  validate + upload file:       %8.1f ms  (%.2f x the second baseline, target at most 2 x; %.2f x the read)\n",
                runMs, runMs / readWriteMs, runMs / readMs);
    tds::bench::printSpread("validate + upload / read", runSeries, readSeries);
    tds::bench::printSpread("validate + upload / second baseline", runSeries, writeSeries);
    // Processor time (all threads): what the machine spends, whatever else runs on it.
    std::printf("  processor time, all threads:  read %.1f ms, validate + upload %.1f ms (%.2f x)\n", median(readCpu),
                median(runCpu), median(runCpu) / median(readCpu));
    std::printf("  result %d, %s, upload %.1f MB\n", result, qPrintable(messages.value(0)),
                double(QFileInfo(dir.filePath("up.txt")).size()) / (1024.0 * 1024.0));
    if (messages.value(0) != QStringLiteral("Valid File")) {
        std::ifstream resp(dir.filePath("resp.txt").toStdString());
        std::string l;
        for (int i = 0; i < 12 && std::getline(resp, l); ++i) std::printf("  %s\n", l.c_str());
    }
    return result == 1 && messages.value(0) == QStringLiteral("Valid File") ? 0 : 1;
}
