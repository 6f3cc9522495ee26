// A validated 26Q statement file of 100,000 deductee rows (100 challans of
// 1,000 rows, 20,000 deductees) imported into an empty data file, as the
// import window does: header check, deductor, every record in one
// transaction. Beside it, in the same run, the least the same rows need: a
// plain bulk insert of them (the deductee masters, the challans and the
// deduction rows, the same columns, one prepared statement per table, one
// transaction) into a data file of its own.
#include <cstdio>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include "common/bench_common.h"
#include "platform/db/connection.h"
#include "platform/db/schema.h"
#include "returns/etds/fields.h"
#include "transfer/FVUImport.h"

namespace {

const int kChallans = tds::bench::benchSize(100, 4);
const int kPerChallan = tds::bench::benchSize(1000, 10);
const int kDeductees = tds::bench::benchSize(20000, 20);
const QString kKey = QStringLiteral("bench-key-0123456789");

using tds::bench::Clock;
using tds::bench::msSince;
namespace F = tds::etds::fields;

QString line(int count, const std::vector<std::pair<int, QString>>& set) {
    QStringList f;
    for (int i = 0; i < count; ++i) f << QString();
    for (const auto& [k, v] : set) f[k - 1] = v;
    return f.join(u'^');
}
// Ten characters, the fourth a P (a person): distinct for the deductees'
// numbers below 260,000 (a letter and four digits).
QString pan(int i) {
    return QStringLiteral("AAAP%1%2A").arg(QChar(u'A' + i % 26)).arg(i % 10000, 4, 10, QLatin1Char('0'));
}
QString amount(int i) { return QStringLiteral("%1.%2").arg(i / 100).arg(i % 100, 2, 10, QLatin1Char('0')); }

// The file, and the rows a bulk insert stores for it.
struct Rows {
    std::vector<tds::db::Params> masters, challans, deductions;
};

QByteArray makeFile(Rows& rows) {
    QStringList l;
    int n = 0;
    l << line(18, {{1, QString::number(++n)}, {2, "FH"}, {3, "NS1"}, {F::fh::UploadType, "R"},
                   {F::fh::Created, "31012025"}, {F::fh::Sequence, "1"}, {F::fh::Tan, "MUMA01234B"},
                   {F::fh::BatchCount, "1"}, {F::fh::UtilityB, "FVU 9.2"}});
    l << line(72, {{1, QString::number(++n)}, {2, "BH"}, {3, "1"}, {F::bh::ChallanCount, QString::number(kChallans)},
                   {F::bh::FormNumber, "26Q"}, {F::bh::Tan, "MUMA01234B"}, {F::bh::Pan, "AAACA1234F"},
                   {F::bh::AssessmentYear, "202526"}, {F::bh::FinancialYear, "202425"}, {F::bh::Period, "Q3"},
                   {F::bh::DeductorName, "ACME TRADERS"}, {F::bh::State, "27"}, {F::bh::AddressChanged, "N"},
                   {F::bh::TypeCode, "K"}, {F::bh::ResponsibleName, "Ravi Kumar"}, {F::bh::Designation, "Director"},
                   {F::bh::ResponsibleAddressChanged, "N"},
                   {F::bh::DepositTotal, QStringLiteral("%1.00").arg(qint64(kChallans) * 100000)}});
    for (int c = 1; c <= kChallans; ++c) {
        // The deductee records' tax under this challan, as its annexure
        // fields declare it: rows (c - 1) * kPerChallan + 1 .. c * kPerChallan
        // of i paise each.
        const qint64 first = qint64(c - 1) * kPerChallan + 1, last = qint64(c) * kPerChallan;
        const qint64 paise = (first + last) * kPerChallan / 2;
        const QString annexure = QStringLiteral("%1.%2").arg(paise / 100).arg(paise % 100, 2, 10, QLatin1Char('0'));
        l << line(41, {{1, QString::number(++n)}, {2, "CD"}, {3, "1"}, {F::cd::Serial, QString::number(c)},
                       {F::cd::DeducteeCount, QString::number(kPerChallan)}, {F::cd::Nil, "N"},
                       {F::cd::ChallanNo, "00123"}, {F::cd::BsrCode, "0510308"}, {F::cd::DepositDate, "07102024"},
                       {F::cd::Tax, "100000.00"}, {F::cd::Surcharge, "0.00"}, {F::cd::Cess, "0.00"},
                       {F::cd::Interest, "0.00"}, {F::cd::Others, "0.00"}, {F::cd::Total, "100000.00"},
                       {F::cd::AnnexTotal, annexure}, {F::cd::AnnexTax, annexure}, {F::cd::AnnexSurcharge, "0.00"},
                       {F::cd::AnnexCess, "0.00"}, {F::cd::AnnexSum, annexure}, {F::cd::AnnexInterest, "0.00"},
                       {F::cd::AnnexOthers, "0.00"}, {F::cd::BookEntry, "N"}});
        // The columns the import stores for a challan, in its order.
        rows.challans.push_back({c, c, 1, QStringLiteral("2025"), QStringLiteral("26"), 3, QStringLiteral("00123"),
                                 QStringLiteral("0510308"), QStringLiteral("2024-10-07"), QStringLiteral("194C"),
                                 100000, 0, 0, 0, 0, 100000, 0, 0, 0, 0, 0, 0, QString(), QStringLiteral("N"),
                                 QStringLiteral("Y"), QStringLiteral("94C"), QString(), QString(), QString(), 0,
                                 QString()});
        for (int d = 1; d <= kPerChallan; ++d) {
            const int i = (c - 1) * kPerChallan + d;
            const int who = i % kDeductees;
            l << line(54, {{1, QString::number(++n)}, {2, "DD"}, {3, "1"}, {F::dd::ChallanSerial, QString::number(c)},
                           {F::dd::RecordNo, QString::number(d)}, {6, "O"}, {F::dd::DeducteeCode, "02"},
                           {F::dd::Pan, pan(who)}, {F::dd::Name, QStringLiteral("DEDUCTEE %1").arg(who)},
                           {F::dd::Tds, amount(i)}, {F::dd::Surcharge, "0.00"}, {F::dd::Cess, "0.00"},
                           {F::dd::TotalDeducted, amount(i)},
                           {F::dd::TotalDeposited, amount(i)}, {F::dd::AmountPaid, amount(i * 100)},
                           {F::dd::PaymentDate, "15092024"}, {F::dd::DeductionDate, "15092024"},
                           {F::dd::Rate, "1.0000"}, {F::dd::SectionCode, "94C"}});
            if (i <= kDeductees)
                rows.masters.push_back({who + 1, 1, QStringLiteral("DEDUCTEE %1").arg(who), pan(who), 0,
                                        QStringLiteral("O")});
            // The columns the import stores for a deduction row, in its order.
            const QString none;
            rows.deductions.push_back({i, 1, QStringLiteral("2025"), QStringLiteral("Y"), who + 1, pan(who), none,
                                       amount(i), QStringLiteral("1"), QStringLiteral("2024-09-15"),
                                       QStringLiteral("2024-10-07"), QStringLiteral("26"), none, 3, c, 0, 0,
                                       amount(i), none, QStringLiteral("02"), amount(i * 100),
                                       QStringLiteral("2024-09-15"), d, d, 0, none, QStringLiteral("194C"),
                                       QStringLiteral("94C"), none, none, none, none, none, tds::db::Value(),
                                       tds::db::Value(), tds::db::Value(), tds::db::Value(), tds::db::Value(),
                                       tds::db::Value(), none});
        }
    }
    return (l.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1();
}

void bulkInsert(tds::db::Connection& db, const Rows& rows) {
    tds::db::Transaction t(db);
    db.execute(QStringLiteral("INSERT INTO DEDUCTOR_MASTER (DRCODE, DNAME, TAN, PAN, GCODE) VALUES "
                              "(1, 'ACME TRADERS', 'MUMA01234B', 'AAACA1234F', 0)"));
    for (const auto& p : rows.masters)
        db.execute(QStringLiteral("INSERT INTO DEDUCTEE_MASTER (DECODE, DrCode, DNAME, PAN, GCODE, DeducteeType) "
                                  "VALUES (?, ?, ?, ?, ?, ?)"),
                   p);
    for (const auto& p : rows.challans)
        db.execute(QStringLiteral("INSERT INTO CHALLAN_TRANS (SRNO, CHSRNO, DRCODE, PREV_YEAR, FMNo, FQUARTER, ChNo, "
                                  "BBC, DtTrans, SecCode, AmtDed, SurChg, Cess, Interest, Others, TotDeposit, "
                                  "TDSTOTTAXDEPO, TDSINCOMETAX, TDSSURCHARGE, TDSCESS, TDSINTERESTAMT, TDSOTHERSAMT, "
                                  "ChqNo, BookEntry, QUARTER, CollCode, RecNo24G, DDOSeqNo, Remarks, Fee, "
                                  "MinorHeadofChln) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                  "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   p);
    for (const auto& p : rows.deductions)
        db.execute(QStringLiteral("INSERT INTO Deductee_Trans (SRNO, DRCODE, PREV_YEAR, QUARTER, DECODE, Pan, DeRefNo, "
                                  "AmtDed, TaxDed, DtTaxDed, DtTaxPaid, FMNo, BookEntry, FQUARTER, CHSRNO, DEDSCHG, "
                                  "DEDCESS, DEDTOTTAXDEPO, NLDed, DEDUCTCODE, AMTPAY, DtAmtPaid, DDRecNo, RowNo, "
                                  "TOTVALPUR, GInd, SECCODE, COLLCODE, CertNoIssuedAssngOffc, TDSRatebyIT_DTAA, "
                                  "Natr_Remit_ID, Ack_15CCA, Remit_CtryCode, AmtCashWitdrwlExces1Cr, "
                                  "AmtCshWitdrwlExces20LkNotExd1CrSubClasAofClasii, "
                                  "AmtCshWitdrwlAcces1CrSubClasBofClasii, AmtCashWitdrwlExces3Cr, "
                                  "AmtCshWitdrwlExces20LkNotExd3CrSubClasAofClasii, "
                                  "AmtCshWitdrwlAcces3CrSubClasBofClasii, CollctOptOutTaxReg115BAC1A) VALUES (?, ?, ?, "
                                  "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                  "?, ?, ?, ?, ?, ?, ?, ?)"),
                   p);
    t.commit();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    Rows rows;
    const QString path = dir.filePath(QStringLiteral("26Q.txt"));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(makeFile(rows)) < 0) return 1;
    }

    // The import and its baseline alternated, each into a new database.
    tds::bench::Series baseline, import;
    tds::db::Connection db;
    int copy = 0;
    QString error;
    tds::bench::alternate({&baseline, &import}, [&](int run) {
        ++copy;
        tds::bench::inOrder(run,
            [&] {
                db.close();
                tds::bench::openBenchDatabase(dir, db, kKey, QStringLiteral("VDB%1.mdb").arg(copy));
                const auto t0 = Clock::now();
                const auto read = tds::transfer::ReadFVUNow(path, db, QStringLiteral("2025"));
                if (!read.accepted()) {
                    error = QStringLiteral("refused: ") + read.message;
                    return;
                }
                const auto r = tds::transfer::ImportFVUFile(read.header, db);
                import.keep(msSince(t0));
                if (!r.imported()) error = QStringLiteral("failed: ") + r.message;
            },
            [&] {
                tds::db::Connection base;
                tds::bench::openBenchDatabase(dir, base, kKey, QStringLiteral("baseline%1.mdb").arg(copy));
                baseline.time([&] { bulkInsert(base, rows); });
            });
    });
    if (!error.isEmpty()) return tds::bench::failed("import", error);
    const long long stored = db.scalar(QStringLiteral("SELECT COUNT(*) FROM Deductee_Trans")).toInt64();
    const long long masters = db.scalar(QStringLiteral("SELECT COUNT(*) FROM DEDUCTEE_MASTER")).toInt64();
    std::printf("import of a 26Q file of %lld deductee rows (%lld deductees, %d challans): %.0f ms; bulk insert of "
                "the same rows: %.0f ms; ratio %.2f (target <= 2)\n",
                stored, masters, kChallans, import.ms(), baseline.ms(), import.ms() / baseline.ms());
    tds::bench::printSpread("import / bulk insert", import, baseline);
    return stored == kChallans * kPerChallan && masters == kDeductees ? 0 : 1;
}
