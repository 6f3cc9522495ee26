// Writes a 24Q correction file whose C3 batch holds 100,000 changed
// deduction rows under 1,000 challans, through the dispatch, beside the
// statement editor's 24Q writer writing the same rows as a regular
// statement and beside writing the same number of bytes, in the same run.
#include <chrono>
#include <cstdio>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include "platform/db/connection.h"
#include "platform/db/schema.h"
#include "returns/salary/Frm24Columns.h"
#include "returns/salary/GenEFile24.h"
#include "revised/CorrectionFile.h"

namespace {

constexpr int kChallans = 1000;
constexpr int kPerChallan = 100;
constexpr int kRows = kChallans * kPerChallan;

using Clock = std::chrono::steady_clock;
double msSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

QStringList row(int n, std::initializer_list<std::pair<int, QString>> cells) {
    QStringList r;
    r.reserve(n);
    for (int i = 0; i < n; ++i) r << QString();
    for (const auto& [c, v] : cells) r[c] = v;
    return r;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString dbPath = dir.filePath(QStringLiteral("bench.mdb"));
    const QString key = QStringLiteral("bench-key-0123456789");
    tds::db::schema::createDatabase(dbPath, key, tds::db::schema::Kind::Main);
    tds::db::Connection db;
    db.open(dbPath, key);

    // The same rows for both writers.
    tds::revised::CorrectionFileInput in;
    in.tag = QStringLiteral("24");
    in.tan = in.lastTan = QStringLiteral("DELA01234B");
    in.typeOfReturnIndex = 1;
    in.created = QDate(2025, 1, 15);
    in.header.deductorName = QStringLiteral("ACME TRADERS");
    in.header.assessmentYear = QStringLiteral("2025-26");
    in.header.quarterIndex = 1;
    in.header.typeCode = QStringLiteral("K");
    in.header.yearEnd = 2025;
    in.header.master.found = true;
    in.correction.originalToken = QStringLiteral("123456789012345");
    in.correction.lastTan = in.lastTan;
    in.correction.lastDeductorType = QStringLiteral("K");
    tds::salary::StatementFile24Input regular;
    regular.yearEnd = QStringLiteral("2025");
    regular.quarterNo = 2;
    regular.quarterIndex = 1;
    regular.deductorName = in.header.deductorName;
    regular.assessmentYear = in.header.assessmentYear;
    regular.filedEarlierIndex = 1;
    regular.typeCode = QStringLiteral("K");
    regular.master.found = true;
    regular.master.tan = in.tan;
    regular.created = in.created;
    namespace ChlCol = tds::salary::ChlCol;
    namespace DedCol = tds::salary::DedCol;
    for (int c = 1; c <= kChallans; ++c) {
        tds::revised::CorrectionChallanRow ch;
        ch.serial = QString::number(c);
        ch.section = ch.sectionCode = QStringLiteral("92B");
        auto& x = ch.cells;
        x.serial = ch.serial;
        x.tax = x.total = x.lastTotal = QStringLiteral("50000");
        x.bsrCode = x.lastBsrCode = QStringLiteral("0510308");
        x.depositDate = x.lastDepositDate = QStringLiteral("07/10/2024");
        x.challanNo = x.lastChallanNo = QString::number(10000 + c);
        x.bookEntry = QStringLiteral("N");
        x.minorHeadCode = QStringLiteral("200");
        x.corrTotal = x.corrTax = QStringLiteral("100");
        in.challans.push_back(std::move(ch));
        regular.challanRows.push_back(row(ChlCol::Count, {{ChlCol::SrNo, QString::number(c)}, {ChlCol::SecCode, "92B"},
                                                          {ChlCol::TDS, "50000"}, {ChlCol::TotDeposit, "50000"},
                                                          {ChlCol::BSRCode, "0510308"}, {ChlCol::DtDeposit, "07/10/2024"},
                                                          {ChlCol::ChallanNo, QString::number(10000 + c)},
                                                          {ChlCol::BookEntry, "N"}, {ChlCol::MinorHeadCode, "200"},
                                                          {ChlCol::DedTotTaxDep, "50000.00"},
                                                          {ChlCol::DedIncomeTax, "50000.00"}}));
    }
    for (int i = 0; i < kRows; ++i) {
        const QString serial = QString::number(i / kPerChallan + 1);
        const QString name = QStringLiteral("Employee %1").arg(i + 1);
        const QString pan = QStringLiteral("AAAPA%1A").arg((i + 1) % 10000, 4, 10, QLatin1Char('0'));
        const QString dd = QString::number(i % kPerChallan + 1);
        tds::revised::CorrectionDeducteeRow d;
        d.challanSerial = serial;
        d.mode = QStringLiteral("Update");
        auto& s = d.salary;
        s.mode = d.mode;
        s.lastPan = pan;
        s.lastTotalDeducted = s.lastTotalDeposited = QStringLiteral("400");
        auto& c = s.cells;
        c.ddRecNo = dd;
        c.pan = pan;
        c.name = name;
        c.tds = c.totalDeducted = c.totalDeposited = QStringLiteral("500");
        c.amountPaid = QStringLiteral("75000");
        c.paymentDate = c.deductionDate = QStringLiteral("30/09/2024");
        c.sectionCode = QStringLiteral("92B");
        in.deductees.push_back(std::move(d));
        regular.deducteeRows.push_back(row(DedCol::Count, {{DedCol::ChSrNo, serial}, {DedCol::SecCode, "92B"},
                                                           {DedCol::Name, name}, {DedCol::PAN, pan},
                                                           {DedCol::DtPayCredit, "30/09/2024"}, {DedCol::AmtPaid, "75000"},
                                                           {DedCol::TDS, "500"}, {DedCol::TotTaxDeducted, "500.00"},
                                                           {DedCol::TotTaxDeposited, "500.00"},
                                                           {DedCol::DtDeduction, "30/09/2024"}, {DedCol::DDRecNo, dd}}));
    }

    const QString path = dir.filePath(QStringLiteral("corr24.txt"));
    auto t0 = Clock::now();
    const auto result = tds::revised::WriteCorrectionFile(in, path, QStringLiteral("HASH"), &db);
    const double dispatchMs = msSince(t0);
    if (result.outcome != tds::revised::CorrectionFileResult::Outcome::Written) {
        std::fprintf(stderr, "dispatch failed: %s\n", qPrintable(result.message));
        return 1;
    }
    const qint64 bytes = QFile(path).size();

    t0 = Clock::now();
    const auto reg = tds::salary::WriteStatementFile24(regular, dir.filePath(QStringLiteral("regular.txt")), db);
    const double regularMs = msSince(t0);
    if (!reg.written()) {
        std::fprintf(stderr, "regular writer failed: %s\n", qPrintable(reg.message));
        return 1;
    }

    t0 = Clock::now();
    {
        QFile f(dir.filePath(QStringLiteral("plain.txt")));
        f.open(QIODevice::WriteOnly);
        const qint64 lineLen = bytes / result.lines;
        const QByteArray line = QByteArray(lineLen - 2, 'x') + "\r\n";
        for (qint64 left = bytes; left > 0; left -= line.size())
            f.write(line.constData(), std::min<qint64>(left, line.size()));
        f.close();
    }
    const double plainWriteMs = msSince(t0);

    std::printf("24Q correction file, C3 of %d deduction rows under %d challans: %lld lines, %lld bytes\n", kRows,
                kChallans, (long long)result.lines, (long long)bytes);
    std::printf("  dispatch (records, checks, file)              %9.1f ms\n", dispatchMs);
    std::printf("  the 24Q writer, same rows as a regular file    %9.1f ms  (%lld bytes)\n", regularMs,
                (long long)reg.bytes);
    std::printf("  write the same bytes                           %9.1f ms\n", plainWriteMs);
    std::printf("  dispatch / regular writer                      %9.2f x\n", dispatchMs / regularMs);
    return 0;
}
