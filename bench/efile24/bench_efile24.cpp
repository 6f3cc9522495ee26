// Writes a fourth-quarter 24Q statement file of 20,000 employees with their
// salary details (each with two section 16 and four chapter VI-A
// deductions) and their March deductions in 20 challans, from grid-shaped
// rows, beside the least the same job needs, measured in the same run:
// reading every stored row the file is made of (the challans, the
// deductions, the salary details with the rows of their other chapter VI-A
// amounts, and the employees' masters) and writing the same number of bytes
// to a file.
#include <chrono>
#include <cstdio>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include "platform/db/connection.h"
#include "platform/db/schema.h"
#include "returns/salary/Frm24Columns.h"
#include "returns/salary/GenEFile24.h"
#include "returns/salary/SalaryDetailsColumns.h"

namespace {

constexpr int kEmployees = 20000;
constexpr int kChallans = 20;
constexpr int kPerChallan = kEmployees / kChallans;

using Clock = std::chrono::steady_clock;
double msSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

// Stores `count` rows in every column of `table`: the key column numbered
// from 1, numbers in the numeric columns, short texts in the others.
void storeRows(tds::db::Connection& db, const QString& table, int count) {
    const tds::db::Recordset info = db.query(QStringLiteral("PRAGMA table_info(%1)").arg(tds::db::quoteName(table)));
    QStringList names, marks;
    std::vector<int> kinds;   // 0 key, 1 number, 2 text
    for (const auto& r : info.rows()) {
        names << r[1].toText();
        marks << QStringLiteral("?");
        const QString type = r[2].toText().toUpper();
        kinds.push_back(r[5].toInt() ? 0 : type.contains(QLatin1String("INT")) || type.contains(QLatin1String("NUM")) ? 1 : 2);
    }
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(tds::db::quoteName(table), names.join(QStringLiteral(", ")), marks.join(u','));
    tds::db::Params params(kinds.size());
    for (int i = 1; i <= count; ++i) {
        for (std::size_t c = 0; c < kinds.size(); ++c)
            params[c] = kinds[c] == 0   ? tds::db::Value(i)
                        : kinds[c] == 1 ? tds::db::Value(tds::Decimal::fromUnits((i * 37 + int(c)) % 900000 * 100))
                                        : tds::db::Value(QStringLiteral("Text %1").arg(c));
        db.execute(sql, params);
    }
}

QStringList row(int n, std::initializer_list<std::pair<int, QString>> cells) {
    QStringList r;
    r.reserve(n);
    for (int i = 0; i < n; ++i) r << QString();
    for (const auto& [c, v] : cells) r[c] = v;
    return r;
}

} // namespace

int main(int argc, char** argv) {
    namespace SD = tds::salary::SD;
    namespace ChlCol = tds::salary::ChlCol;
    namespace DedCol = tds::salary::DedCol;
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString dbPath = dir.filePath(QStringLiteral("bench.mdb"));
    const QString key = QStringLiteral("bench-key-0123456789");
    tds::db::schema::createDatabase(dbPath, key, tds::db::schema::Kind::Main);
    tds::db::Connection db;
    db.open(dbPath, key);

    static const char* const categories[] = {"W", "WS", "M", "MS", "ABV80", "G"};
    {
        tds::db::Transaction t(db);
        for (int i = 1; i <= kEmployees; ++i)
            db.execute(QStringLiteral("INSERT INTO DEDUCTEE_MASTER (DECODE, DNAME, PAN, Ded_Category, DrCode) "
                                      "VALUES (?, ?, ?, ?, 1)"),
                       {i, QStringLiteral("Employee %1").arg(i),
                        QStringLiteral("AAAPA%1A").arg(i % 10000, 4, 10, QLatin1Char('0')),
                        QString::fromLatin1(categories[i % 6])});
        // What the editor's grids were loaded from.
        storeRows(db, QStringLiteral("CHALLAN_TRANS"), kChallans);
        storeRows(db, QStringLiteral("24_DEDUCTEE_TRANS"), kEmployees);
        storeRows(db, QStringLiteral("24_Salary_Trans"), kEmployees);
        storeRows(db, QStringLiteral("Form_16_Deduct_Others_Annual"), kEmployees);
        t.commit();
    }

    tds::salary::StatementFile24Input in;
    in.yearEnd = QStringLiteral("2025");
    in.quarterNo = 4;
    in.quarterIndex = 3;
    in.deductorName = QStringLiteral("ACME SALARIES LTD");
    in.assessmentYear = QStringLiteral("2025-26");
    in.filedEarlierIndex = 1;
    in.typeCode = QStringLiteral("K");
    in.master.found = true;
    in.master.tan = QStringLiteral("DELA01234B");
    in.created = QDate(2025, 5, 15);
    for (int c = 1; c <= kChallans; ++c)
        in.challanRows.push_back(row(ChlCol::Count, {{ChlCol::SrNo, QString::number(c)}, {ChlCol::SecCode, "92B"},
                                                     {ChlCol::TDS, "500000"}, {ChlCol::TotDeposit, "500000"},
                                                     {ChlCol::BSRCode, "0510308"}, {ChlCol::DtDeposit, "07/04/2025"},
                                                     {ChlCol::ChallanNo, QString::number(10000 + c)},
                                                     {ChlCol::BookEntry, "N"}, {ChlCol::MinorHeadCode, "200"},
                                                     {ChlCol::DedTotTaxDep, "500000.00"},
                                                     {ChlCol::DedIncomeTax, "500000.00"}}));
    for (int i = 0; i < kEmployees; ++i) {
        const QString name = QStringLiteral("Employee %1").arg(i + 1);
        const QString pan = QStringLiteral("AAAPA%1A").arg((i + 1) % 10000, 4, 10, QLatin1Char('0'));
        in.deducteeRows.push_back(row(DedCol::Count, {{DedCol::ChSrNo, QString::number(i / kPerChallan + 1)},
                                                      {DedCol::SecCode, "92B"}, {DedCol::Name, name},
                                                      {DedCol::PAN, pan}, {DedCol::DtPayCredit, "31/03/2025"},
                                                      {DedCol::AmtPaid, "75000"}, {DedCol::TDS, "500"},
                                                      {DedCol::TotTaxDeducted, "500.00"},
                                                      {DedCol::TotTaxDeposited, "500.00"},
                                                      {DedCol::DtDeduction, "31/03/2025"},
                                                      {DedCol::DDRecNo, QString::number(i % kPerChallan + 1)}}));
        in.salaryRows.push_back(row(
            SD::Count,
            {{SD::SDRecNo, QString::number(i + 1)}, {SD::Name, name}, {SD::PAN, pan},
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
             {SD::SAF, "No"}, {SD::HiddenDecode, QString::number(i + 1)}}));
    }

    const QString statement = dir.filePath(QStringLiteral("24q.txt"));
    auto t0 = Clock::now();
    const auto result = tds::salary::WriteStatementFile24(in, statement, db);
    const double writerMs = msSince(t0);
    if (!result.written()) {
        std::fprintf(stderr, "writer failed: %s\n", qPrintable(result.message));
        return 1;
    }

    // The baseline: every stored row the file is made of read in one query
    // per table, and the same number of bytes written in lines of the
    // statement's average length.
    t0 = Clock::now();
    qint64 seen = 0, rowsRead = 0;
    for (const char* sql : {"SELECT * FROM CHALLAN_TRANS", "SELECT * FROM [24_DEDUCTEE_TRANS]",
                            "SELECT * FROM [24_Salary_Trans]", "SELECT * FROM Form_16_Deduct_Others_Annual",
                            "SELECT DECODE, PAN, DNAME, Ded_Category FROM DEDUCTEE_MASTER"}) {
        tds::db::Recordset rs = db.query(QString::fromLatin1(sql));
        for (; !rs.eof(); rs.moveNext()) seen += rs.field(1).toText().size();
        rowsRead += rs.recordCount();
    }
    const double readMs = msSince(t0);
    t0 = Clock::now();
    {
        QFile f(dir.filePath(QStringLiteral("plain.txt")));
        f.open(QIODevice::WriteOnly);
        const qint64 lineLen = result.bytes / result.lines;
        const QByteArray line = QByteArray(lineLen - 2, 'x') + "\r\n";
        for (qint64 left = result.bytes; left > 0; left -= line.size())
            f.write(line.constData(), std::min<qint64>(left, line.size()));
        f.close();
    }
    const double plainWriteMs = msSince(t0);

    std::printf("24Q statement file, quarter 4, %d employees with salary details, %d deductions in %d challans: "
                "%lld lines, %lld bytes\n",
                kEmployees, kEmployees, kChallans, (long long)result.lines, (long long)result.bytes);
    std::printf("  writer (category reads, records, checks, file)  %9.1f ms\n", writerMs);
    std::printf("  baseline: read the %lld stored rows            %9.1f ms\n", (long long)rowsRead, readMs);
    std::printf("  baseline: write the same bytes                  %9.1f ms\n", plainWriteMs);
    std::printf("  writer / baseline                               %9.2f x\n", writerMs / (readMs + plainWriteMs));
    return seen > 0 ? 0 : 1;
}
