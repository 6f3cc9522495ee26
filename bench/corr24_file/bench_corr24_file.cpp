// Writes a 24Q correction file whose C3 batch holds 100,000 changed
// deduction rows under 1,000 challans, through the dispatch, beside the
// statement editor's 24Q writer writing the same rows as a regular
// statement and beside writing the same number of bytes, in the same run.
// Then a fourth-quarter C4 batch of 20,000 added employees with their
// sub-records, and the cancellation whose companion is the statement of the
// same employees, each beside the 24Q writer on the same salary rows.
#include <chrono>
#include <cstdio>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include "common/bench_common.h"
#include "common/correction_input.h"
#include "platform/db/connection.h"
#include "platform/db/schema.h"
#include "returns/salary/Frm24Columns.h"
#include "returns/salary/SalaryDetailsColumns.h"
#include "returns/salary/GenEFile24.h"
#include "revised/CorrectionFile.h"

namespace {

constexpr int kChallans = 1000;
constexpr int kPerChallan = 100;
constexpr int kRows = kChallans * kPerChallan;

using tds::bench::Clock;
using tds::bench::msSince;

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
    tds::db::Connection db;
    tds::bench::openBenchDatabase(dir, db, QStringLiteral("bench-key-0123456789"));

    // The same rows for both writers.
    tds::revised::CorrectionFileInput in = tds::bench::correctionInput(QStringLiteral("24"), QStringLiteral("DELA01234B"), 1);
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

    const double plainWriteMs = tds::bench::writeSameBytesMs(dir.filePath(QStringLiteral("plain.txt")), bytes, result.lines);

    std::printf("24Q correction file, C3 of %d deduction rows under %d challans: %lld lines, %lld bytes\n", kRows,
                kChallans, (long long)result.lines, (long long)bytes);
    std::printf("  dispatch (records, checks, file)              %9.1f ms\n", dispatchMs);
    std::printf("  the 24Q writer, same rows as a regular file    %9.1f ms  (%lld bytes)\n", regularMs,
                (long long)reg.bytes);
    std::printf("  write the same bytes                           %9.1f ms\n", plainWriteMs);
    std::printf("  dispatch / regular writer                      %9.2f x\n", dispatchMs / regularMs);

    // ---- C4 and the cancellation's companion over 20,000 employees
    constexpr int kEmployees = 20000;
    namespace SD = tds::salary::SD;
    {
        tds::db::Transaction t(db);
        for (int i = 1; i <= kEmployees; ++i)
            db.execute(QStringLiteral("INSERT INTO DEDUCTEE_MASTER (DECODE, DNAME, PAN, Ded_Category, DrCode) "
                                      "VALUES (?, ?, ?, ?, 1)"),
                       {i, QStringLiteral("Employee %1").arg(i),
                        QStringLiteral("AAAPA%1A").arg(i % 10000, 4, 10, QLatin1Char('0')),
                        QString::fromLatin1(i % 2 ? "W" : "MS")});
        t.commit();
    }
    tds::salary::StatementFile24Input salaryRegular = regular;
    salaryRegular.quarterNo = 4;
    salaryRegular.quarterIndex = 3;
    salaryRegular.challanRows.clear();
    salaryRegular.deducteeRows.clear();
    tds::revised::CorrectionFileInput c4 = in;
    c4.header.quarterIndex = 3;
    c4.challans.clear();
    c4.deductees.clear();
    for (int i = 1; i <= kEmployees; ++i) {
        const QString name = QStringLiteral("Employee %1").arg(i);
        const QString pan = QStringLiteral("AAAPA%1A").arg(i % 10000, 4, 10, QLatin1Char('0'));
        QStringList r = row(SD::Count,
            {{SD::SDRecNo, QString::number(i)}, {SD::Name, name}, {SD::PAN, pan},
             {SD::Regime, i % 2 ? "Yes" : "No"}, {SD::EmpFrom, "01/04/2024"}, {SD::EmpTo, "31/03/2025"},
             {SD::Sal17_1, "900000"}, {SD::CurrEmplrSal, "900000"}, {SD::TotalSalary, "900000"},
             {SD::HRA10_13A, "60000"}, {SD::Sec10Total, "60000"}, {SD::Ded16_3, "2500"}, {SD::Ded16_ia, "50000"},
             {SD::Ded16Total, "52500"}, {SD::IncomeSalary, "787500"}, {SD::GrossTotal, "787500"},
             {SD::C80Gross, "160000"}, {SD::C80, "150000"}, {SD::CCE80, "150000"}, {SD::C80Family, "150000"},
             {SD::D80Gross, "25000"}, {SD::D80, "25000"}, {SD::TTA80Gross, "12000"}, {SD::TTA80Qual, "12000"},
             {SD::TTA80, "12000"}, {SD::VIAGross, "5000"}, {SD::VIAQual, "5000"}, {SD::VIA, "5000"},
             {SD::VIATotal, "190000"}, {SD::TaxableIncome, "597500"}, {SD::IncomeTax, "32000"},
             {SD::Cess, "1280"}, {SD::NetTax, "33280"}, {SD::TDSYear, "33280"}, {SD::TotalTDS, "33280"},
             {SD::Shortfall, "0"}, {SD::HigherRate, "No"}, {SD::RentAbove1Lac, "No"}, {SD::LenderInterest, "No"},
             {SD::SAF, "No"}, {SD::HiddenDecode, QString::number(i)}});
        tds::revised::CorrectionSalaryRow s;
        s.mode = QStringLiteral("Add");
        s.cells = tds::salary::SalaryCellsOfRow(r);
        s.deducteeCode = QString::number(i);
        c4.salaryRows.push_back(std::move(s));
        salaryRegular.salaryRows.push_back(std::move(r));
    }
    tds::revised::CorrectionFileInput cancel = c4;
    cancel.tan = QStringLiteral("DELN05555C");
    cancel.salaryRows.clear();
    cancel.companionSalaryRows = salaryRegular.salaryRows;

    t0 = Clock::now();
    tds::revised::ReadCorrectionDeducteeMasters(c4, db);
    const auto c4Result = tds::revised::WriteCorrectionFile(c4, dir.filePath(QStringLiteral("c4.txt")), QStringLiteral("HASH"), &db);
    const double c4Ms = msSince(t0);
    t0 = Clock::now();
    const auto salaryReg =
        tds::salary::WriteStatementFile24(salaryRegular, dir.filePath(QStringLiteral("salary.txt")), db);
    const double salaryRegularMs = msSince(t0);
    t0 = Clock::now();
    const auto cancelResult =
        tds::revised::WriteCorrectionFile(cancel, dir.filePath(QStringLiteral("cancel.txt")), QStringLiteral("HASH"), &db);
    const double cancelMs = msSince(t0);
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
    return 0;
}
