#include "certificates/Form16Sources.h"

#include "certificates/AnnualForm16.h"

#include "platform/core/values.h"
#include "platform/db/connection.h"
#include "returns/salary/SalaryPartB.h"

namespace tds::certificates {

using tds::db::Value;

namespace {

// The employee's deduction rows of the year, in order: the filed ones, and
// with `corrected` that quarter's rows from the correction where it holds
// rows of the quarter.
tds::db::Recordset deductionRows(tds::db::Connection& db, int drCode, const QString& year, long long deCode,
                                 std::optional<CorrectedQuarter> corrected) {
    // The quarter under correction is read from the correction where it
    // holds rows of that quarter (of any employee: a correction that
    // removed all of an employee's rows removed them).
    bool fromCorrection = false;
    if (corrected)
        fromCorrection = !db.scalar(QStringLiteral("SELECT 1 FROM [24_Deductee_Trans_CORR] WHERE DrCode = ? AND "
                                                   "Prev_Year = ? AND FQUARTER = ? LIMIT 1"),
                                    {Value(drCode), Value(year), Value(corrected->quarter)})
                              .isNull();
    QString sql = QStringLiteral("SELECT * FROM [24_DEDUCTEE_TRANS] WHERE DrCode = ? AND Prev_Year = ? AND DeCode = ?");
    tds::db::Params params{Value(drCode), Value(year), Value(deCode)};
    if (fromCorrection) {
        sql = QStringLiteral(
            "SELECT * FROM (SELECT SRNO, FQuarter, ChSrNo, TDSITax, TDSSChg, EducationCess, TotTaxDep, DtDeposit, "
            "BSRCode, ChNo, AmtPayCredit, 0 AS Corr FROM [24_DEDUCTEE_TRANS] WHERE DrCode = ? AND Prev_Year = ? "
            "AND DeCode = ? AND FQuarter <> ? "
            "UNION ALL SELECT SRNO, FQuarter, ChSrNo, TDSITax, TDSSChg, EducationCess, TotTaxDep, DtDeposit, BSRCode, "
            "ChNo, AmtPayCredit, 1 AS Corr FROM [24_Deductee_Trans_CORR] WHERE DrCode = ? AND Prev_Year = ? AND DeCode = ? "
            "AND FQuarter = ? AND UPPER(TRIM(IFNULL(Updt_Code, ''))) <> 'DELETE') ORDER BY FQuarter, Corr, SRNO");
        params = {Value(drCode), Value(year), Value(deCode), Value(corrected->quarter),
                  Value(drCode), Value(year), Value(deCode), Value(corrected->quarter)};
    } else {
        sql += QStringLiteral(" ORDER BY SRNO");
    }
    return db.query(sql, params);
}

} // namespace

std::vector<StatementDeposit> StatementDeposits(tds::db::Connection& db, int drCode, const QString& year,
                                                long long deCode, std::optional<CorrectedQuarter> corrected) {
    std::vector<StatementDeposit> out;
    tds::db::Recordset r = deductionRows(db, drCode, year, deCode, corrected);
    for (; !r.eof(); r.moveNext()) {
        auto amount = [&r](const char* column) -> std::optional<Decimal> {
            const Value& v = r.field(QLatin1String(column));
            if (v.isNull()) return std::nullopt;
            return v.toDecimal();
        };
        StatementDeposit d;
        d.tax = amount("TDSITax");
        d.surcharge = amount("TDSSChg");
        d.cess = amount("EducationCess");
        d.total = amount("TotTaxDep");
        // A deposit of surcharge or cess alone is a deposit all the same.
        auto paid = [](const std::optional<Decimal>& a) { return a && !a->isZero(); };
        if (!paid(d.tax) && !paid(d.surcharge) && !paid(d.cess)) continue;
        d.date = r.text(QStringLiteral("DtDeposit"));
        d.bsrCode = r.text(QStringLiteral("BSRCode"));
        d.chalNo = r.text(QStringLiteral("ChNo"));
        const Value fq = r.field(QStringLiteral("FQuarter"));
        const Value chSrNo = r.field(QStringLiteral("ChSrNo"));
        d.quarter = fq.toInt64();
        if (!fq.isNull() && !chSrNo.isNull()) {
            const tds::db::Recordset ch = db.query(
                QStringLiteral("SELECT ChqNo, RecNo24G, DDOSeqNo FROM CHALLAN_TRANS WHERE DrCode = ? AND Prev_Year = ? "
                               "AND FQuarter = ? AND ChSrNo = ? AND FMNo = '24' LIMIT 1"),
                {Value(drCode), Value(year), fq, chSrNo});
            if (!ch.eof()) {
                d.chqNo = ch.text(QStringLiteral("ChqNo"));
                d.recNo24G = ch.text(QStringLiteral("RecNo24G"));
                d.ddoSeqNo = ch.text(QStringLiteral("DDOSeqNo"));
            }
        }
        out.push_back(d);
    }
    return out;
}

std::array<Decimal, 4> AmountsPaid(tds::db::Connection& db, int drCode, const QString& year, long long deCode,
                                   std::optional<CorrectedQuarter> corrected) {
    std::array<Decimal, 4> paid{};
    for (tds::db::Recordset r = deductionRows(db, drCode, year, deCode, corrected); !r.eof(); r.moveNext()) {
        const long long q = r.field(QStringLiteral("FQuarter")).toInt64();
        if (q >= 1 && q <= 4) paid[size_t(q - 1)] += r.field(QStringLiteral("AmtPayCredit")).toDecimal();
    }
    return paid;
}

std::vector<QStringList> QuarterlyDepositRows(const std::vector<StatementDeposit>& deposits) {
    std::vector<QStringList> rows;
    for (const StatementDeposit& d : deposits) {
        auto a = [](const std::optional<Decimal>& v) { return tds::values::formatAmount(v.value_or(Decimal())); };
        const Decimal sum = d.tax.value_or(Decimal()) + d.surcharge.value_or(Decimal()) + d.cess.value_or(Decimal());
        const QString dmy = tds::values::isoToDmy(d.date);
        rows.push_back({a(d.tax), a(d.surcharge), a(d.cess), tds::values::formatAmount(sum), d.chqNo, d.bsrCode,
                        dmy.isEmpty() ? d.date : dmy, d.chalNo});
    }
    return rows;
}

form16::EmployeeEntry SalaryRowEntry(tds::db::Connection& db, int drCode, const QString& year,
                                     const tds::salary::SalaryRow& row, const QString& chSrNo,
                                     std::optional<CorrectedQuarter> corrected) {
    namespace SD = tds::salary::SD;
    form16::EmployeeEntry e;
    e.deCode = qint64(tds::values::numericValueDouble(row.value(SD::HiddenDecode)));
    e.chSrNo = chSrNo;
    e.withoutChallan = chSrNo.trimmed().isEmpty();
    // Worked out for the employee chosen only: the list needs the code.
    tds::db::Connection* c = &db;
    e.complete = [c, drCode, year, row, corrected](form16::EmployeeEntry& e) {
        const int yearEnd = int(tds::values::numericValueDouble(year));
        const tds::salary::SalaryPartB b = tds::salary::PartBOf(row, yearEnd);
        e.cells = form16::quarterlyCells(b, yearEnd);
        e.boxes[form16::Box::Surcharge] = b.surcharge;
        e.boxes[form16::Box::EdCess] = b.cess;

        // The tax deducted is the year's, over every deduction of the employee.
        const std::vector<StatementDeposit> deposits = StatementDeposits(*c, drCode, year, e.deCode, corrected);
        Decimal tax, surcharge, cess;
        for (const StatementDeposit& d : deposits) {
            tax += d.tax.value_or(Decimal());
            surcharge += d.surcharge.value_or(Decimal());
            cess += d.cess.value_or(Decimal());
        }
        e.tds = tax;
        e.boxes[form16::Box::TDSSurcharge] = surcharge;
        e.boxes[form16::Box::TDSCess] = cess;
        e.deposits = QuarterlyDepositRows(deposits);
        e.fillCertificate = [c, drCode, year, row, corrected, deCode = e.deCode](const QString& circle) {
            annual::GivenCertificate g;
            g.drCode = drCode;
            g.year = year;
            g.deCode = deCode;
            g.circle = circle;
            for (const tds::salary::AnnualForm16Field& f : tds::salary::AnnualForm16Fields({drCode, year, 4}, row))
                g.columns.emplace_back(QString::fromLatin1(f.column), f.value);
            g.deposits = StatementDeposits(*c, drCode, year, deCode, corrected);
            g.paid = AmountsPaid(*c, drCode, year, deCode, corrected);
            annual::FillGivenWorkTable(*c, g);
            return c;
        };
    };
    return e;
}

} // namespace tds::certificates
