// Writes a 24Q correction file whose C3 batch holds 100,000 changed
// deduction rows under 1,000 challans, through the dispatch, beside the
// statement editor's 24Q writer writing the same rows as a regular
// statement and beside writing the same number of bytes, in the same run.
// Then a fourth-quarter C4 batch of 20,000 added employees with their
// sub-records, and the cancellation whose companion is the statement of the
// same employees, each beside the 24Q writer on the same salary rows.
#include <cstdio>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include "common/bench_common.h"
#include "common/correction_input.h"
#include "common/statement24_rows.h"
#include "platform/db/connection.h"
#include "platform/db/schema.h"
#include "returns/salary/GenEFile24.h"
#include "returns/salary/SalaryDetailsColumns.h"
#include "revised/CorrectionFile.h"

namespace {

const int kChallans = tds::bench::benchSize(1000, 4);
const int kPerChallan = tds::bench::benchSize(100, 10);
const int kRows = kChallans * kPerChallan;

using tds::bench::Clock;
using tds::bench::msSince;

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    tds::db::Connection db;
    tds::bench::openBenchDatabase(dir, db, QStringLiteral("bench-key-0123456789"));

    // The same rows for both writers.
    tds::revised::CorrectionFileInput in = tds::bench::correctionInput(QStringLiteral("24"), QStringLiteral("DELA01234B"), 1);
    tds::salary::StatementFile24Input regular =
        tds::bench::statementInput24(2, in.header.deductorName, in.tan, in.created);
    for (int c = 1; c <= kChallans; ++c) {
        in.challans.push_back(tds::bench::correctionChallan(c, QString(), QStringLiteral("92B"), QStringLiteral("92B"),
                                                            QStringLiteral("50000"), QStringLiteral("07/10/2024"),
                                                            QStringLiteral("100")));
        regular.challanRows.push_back(
            tds::bench::challanRow24(c, QString::number(500 * kPerChallan), QStringLiteral("07/10/2024")));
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
        regular.deducteeRows.push_back(tds::bench::deductionRow24(serial, name, pan, QStringLiteral("30/09/2024"), dd));
    }

    // The dispatch beside the 24Q writer of the same rows as a regular
    // file, alternated.
    const QString path = dir.filePath(QStringLiteral("corr24.txt"));
    tds::bench::Series dispatch, regularWriter, write;
    tds::revised::CorrectionFileResult result;
    tds::salary::StatementFile24Result reg;
    qint64 bytes = 0;
    tds::bench::alternate({&dispatch, &regularWriter, &write}, [&](int run) {
        tds::bench::inOrder(run,
            [&] {
                dispatch.time([&] { result = tds::revised::WriteCorrectionFile(in, path, QStringLiteral("HASH"), &db); });
                bytes = QFile(path).size();
                write.keep(tds::bench::writeSameBytesMs(dir.filePath(QStringLiteral("plain.txt")), bytes, result.lines));
            },
            [&] {
                regularWriter.time(
                    [&] { reg = tds::salary::WriteStatementFile24(regular, dir.filePath(QStringLiteral("regular.txt")), db); });
            });
    });
    if (result.outcome != tds::revised::CorrectionFileResult::Outcome::Written)
        return tds::bench::failed("dispatch failed", result.message);
    if (!reg.written()) return tds::bench::failed("regular writer failed", reg.message);
    const double dispatchMs = dispatch.ms(), regularMs = regularWriter.ms(), plainWriteMs = write.ms();

    std::printf("24Q correction file, C3 of %d deduction rows under %d challans: %lld lines, %lld bytes\n", kRows,
                kChallans, (long long)result.lines, (long long)bytes);
    std::printf("  dispatch (records, checks, file)              %9.1f ms\n", dispatchMs);
    std::printf("  the 24Q writer, same rows as a regular file    %9.1f ms  (%lld bytes)\n", regularMs,
                (long long)reg.bytes);
    std::printf("  write the same bytes                           %9.1f ms\n", plainWriteMs);
    std::printf("  dispatch / regular writer                      %9.2f x\n", dispatchMs / regularMs);
    tds::bench::printSpread("dispatch / regular writer", dispatch, regularWriter);

    // ---- C4 and the cancellation's companion over 20,000 employees
    const int kEmployees = tds::bench::benchSize(20000, 40);
    namespace SD = tds::salary::SD;
    {
        tds::db::Transaction t(db);
        tds::bench::insertEmployees(db, kEmployees, [](int i) { return QString::fromLatin1(i % 2 ? "W" : "MS"); });
        t.commit();
    }
    tds::salary::StatementFile24Input salaryRegular = regular;
    salaryRegular.quarterNo = 4;
    salaryRegular.quarterIndex = 3;
    salaryRegular.created = QDate(2025, 5, 15);   // after the year the salary details cover
    salaryRegular.challanRows.clear();
    salaryRegular.deducteeRows.clear();
    tds::revised::CorrectionFileInput c4 = in;
    c4.header.quarterIndex = 3;
    c4.created = QDate(2025, 5, 15);   // after the year the salary details cover
    c4.challans.clear();
    c4.deductees.clear();
    for (int i = 1; i <= kEmployees; ++i) {
        const QString name = QStringLiteral("Employee %1").arg(i);
        const QString pan = QStringLiteral("AAAPA%1A").arg(i % 10000, 4, 10, QLatin1Char('0'));
        QStringList r = tds::bench::salaryRow24(i, name, pan, i % 2 ? "Yes" : "No");
        tds::revised::CorrectionSalaryRow s;
        s.mode = QStringLiteral("Add");
        s.cells = tds::salary::SalaryCellsOfRow(r, 2025);
        s.deducteeCode = QString::number(i);
        c4.salaryRows.push_back(std::move(s));
        salaryRegular.salaryRows.push_back(std::move(r));
    }
    tds::revised::CorrectionFileInput cancel = c4;
    cancel.tan = QStringLiteral("DELN05555C");
    cancel.salaryRows.clear();
    cancel.companionSalaryRows = salaryRegular.salaryRows;

    // C4, the regular writer of the same salary rows and the cancellation,
    // alternated; C4 on a copy of its input as the window gives it.
    tds::bench::Series c4Runs, salaryRegularRuns, cancelRuns;
    tds::revised::CorrectionFileResult c4Result, cancelResult;
    tds::salary::StatementFile24Result salaryReg;
    tds::bench::alternate({&c4Runs, &salaryRegularRuns, &cancelRuns}, [&](int run) {
        tds::bench::inOrder(run,
            [&] {
                auto input = c4;
                c4Runs.time([&] {
                    tds::revised::ReadCorrectionDeducteeMasters(input, db);
                    c4Result = tds::revised::WriteCorrectionFile(input, dir.filePath(QStringLiteral("c4.txt")),
                                                                 QStringLiteral("HASH"), &db);
                });
                cancelRuns.time([&] {
                    cancelResult = tds::revised::WriteCorrectionFile(cancel, dir.filePath(QStringLiteral("cancel.txt")),
                                                                     QStringLiteral("HASH"), &db);
                });
            },
            [&] {
                salaryRegularRuns.time([&] {
                    salaryReg = tds::salary::WriteStatementFile24(salaryRegular, dir.filePath(QStringLiteral("salary.txt")), db);
                });
            });
    });
    const double c4Ms = c4Runs.ms(), salaryRegularMs = salaryRegularRuns.ms(), cancelMs = cancelRuns.ms();
    if (c4Result.outcome != tds::revised::CorrectionFileResult::Outcome::Written ||
        cancelResult.outcome != tds::revised::CorrectionFileResult::Outcome::Written || !salaryReg.written()) {
        std::fprintf(stderr, "salary files failed: %s %s %s\n", qPrintable(c4Result.message),
                     qPrintable(cancelResult.message), qPrintable(salaryReg.message));
        return 1;
    }
    std::printf("24Q correction, fourth quarter, %d employees with their sub-records\n", kEmployees);
    std::printf("  C4 (masters read, records, file): %lld lines  %9.1f ms\n", (long long)c4Result.lines, c4Ms);
    std::printf("  cancellation with its statement                %9.1f ms\n", cancelMs);
    std::printf("  the 24Q writer, same salary rows: %lld lines %9.1f ms\n", (long long)salaryReg.lines,
                salaryRegularMs);
    std::printf("  C4 / regular writer                            %9.2f x\n", c4Ms / salaryRegularMs);
    std::printf("  cancellation / regular writer                  %9.2f x\n", cancelMs / salaryRegularMs);
    tds::bench::printSpread("C4 / regular writer", c4Runs, salaryRegularRuns);
    tds::bench::printSpread("cancellation / regular writer", cancelRuns, salaryRegularRuns);
    return 0;
}
