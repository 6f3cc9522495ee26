// The 24Q statement file from a copy of the editor's values: the records and
// their order. The window side (taking the values, telling the user) is in
// GenEFile24Window.cpp.
#include "returns/salary/GenEFile24.h"

#include <map>

#include "platform/core/values.h"
#include "platform/db/connection.h"
#include "platform/db/dbutil.h"
#include "returns/etds/challan.h"
#include "returns/etds/forms.h"
#include "returns/etds/headers.h"
#include "returns/etds/salary.h"
#include "returns/etds/statementfile.h"
#include "returns/salary/Frm24Columns.h"
#include "returns/salary/SalaryDetailsColumns.h"
#include "returns/salary/SalaryDetailsData.h"
#include "shell/modTax.h"

namespace tds::salary {

using tds::db::Connection;
using tds::db::Params;
using tds::db::Value;
using tds::values::numericValue;
namespace etds = tds::etds;

namespace {

QString cell(const QStringList& row, int col) { return row.value(col); }

etds::ChallanCells challanCells(const QStringList& r) {
    using C = etds::ChallanCells;
    static const CellColumn<C> columns[] = {
        {&C::serial, ChlCol::SrNo},          {&C::tax, ChlCol::TDS},
        {&C::surcharge, ChlCol::Surcharge},  {&C::cess, ChlCol::Cess},
        {&C::interest, ChlCol::Interest},    {&C::fee, ChlCol::Fee},
        {&C::others, ChlCol::Others},        {&C::total, ChlCol::TotDeposit},
        {&C::chequeNo, ChlCol::ChqNo},       {&C::bsrCode, ChlCol::BSRCode},
        {&C::depositDate, ChlCol::DtDeposit}, {&C::challanNo, ChlCol::ChallanNo},
        {&C::bookEntry, ChlCol::BookEntry},  {&C::receiptNo, ChlCol::RecNo24G},
        {&C::ddoSeqNo, ChlCol::DDOSeqNo},    {&C::minorHead, ChlCol::MinorHeadCode},
        {&C::remarks, ChlCol::Remarks},      {&C::annexTotal, ChlCol::DedTotTaxDep},
        {&C::annexTax, ChlCol::DedIncomeTax}, {&C::annexSurcharge, ChlCol::DedSurcharge},
        {&C::annexCess, ChlCol::DedCess},
    };
    C c;
    TakeCells<C>(c, r, columns);
    return c;
}

etds::ChallanStyle challanStyle() {
    etds::ChallanStyle s;
    etds::ChallanCaptions& c = s.captions;
    c.section = QStringLiteral("Section Code");
    c.bsrCode = QStringLiteral("BSR Code");
    c.depositDate = QStringLiteral("Date on which Tax Deposited");
    c.challanNo = QStringLiteral("Challan No.");
    return s;
}

etds::SalaryDeducteeCells deducteeCells(const QStringList& r) {
    using C = etds::SalaryDeducteeCells;
    static const CellColumn<C> columns[] = {
        {&C::ddRecNo, DedCol::DDRecNo},          {&C::refNo, DedCol::RefNo},
        {&C::pan, DedCol::PAN},                  {&C::name, DedCol::Name},
        {&C::tds, DedCol::TDS},                  {&C::surcharge, DedCol::Surcharge},
        {&C::cess, DedCol::Cess},                {&C::totalDeducted, DedCol::TotTaxDeducted},
        {&C::totalDeposited, DedCol::TotTaxDeposited}, {&C::amountPaid, DedCol::AmtPaid},
        {&C::paymentDate, DedCol::DtPayCredit},  {&C::deductionDate, DedCol::DtDeduction},
        {&C::remarks, DedCol::Remarks},          {&C::sectionCode, DedCol::SecCode},
        {&C::certNo197, DedCol::CertNo},
    };
    C c;
    TakeCells<C>(c, r, columns);
    return c;
}

bool isEmployeeRow(const QStringList& r) { return !cell(r, SD::Name).trimmed().isEmpty(); }

StatementFile24Result outcomeOf(StatementFile24Result::Outcome o, const QString& message) {
    StatementFile24Result r;
    r.outcome = o;
    r.message = message;
    return r;
}

QString employeeName(const QStringList& row) { return cell(row, SD::Name).trimmed(); }

} // namespace

QString RegimeRefusal(const QStringList& row, int rowNumber, int yearEnd) {
    const std::vector<int> out = NotCountedCells(row, yearEnd);
    if (out.empty()) return {};
    const QString field = SD::heading(out.front(), yearEnd).section(u'\r', 0, 0);
    const bool onNew = modTax::OnNewRegime(QString::number(yearEnd), RegimeFlag(row, SD::Regime));
    return QStringLiteral("Salary row %1: \"%2\" is taxed under the %3 tax regime, and the field \"%4\" holds %5.\n%6\n"
                          "The file is not written. Please %7, or choose the %8 regime, and generate the file again.")
        .arg(rowNumber)
        .arg(employeeName(row), onNew ? QStringLiteral("new") : QStringLiteral("old"), field,
             cell(row, out.front()).trimmed(), NotCountedReason(row, out.front(), yearEnd),
             onNew ? QStringLiteral("clear the field") : QStringLiteral("correct the field"),
             onNew ? QStringLiteral("old") : QStringLiteral("new"));
}

etds::SalaryCells SalaryCellsOfRow(const QStringList& entered, int yearEnd) {
    const QStringList r = CountedCells(entered, yearEnd);
    auto t = [&](int col) { return cell(r, col); };
    etds::SalaryCells c;
    c.sdRecNo = t(SD::SDRecNo);
    c.name = t(SD::Name);
    c.pan = t(SD::PAN);
    // The regime every figure of the row was worked under: a blank answer
    // is "No", the year's default.
    c.regime = RegimeFlag(r, SD::Regime) ? QStringLiteral("Yes") : QStringLiteral("No");
    c.employedFrom = t(SD::EmpFrom);
    c.employedTo = t(SD::EmpTo);
    c.salary17_1 = t(SD::Sal17_1);
    c.perquisites17_2 = t(SD::Perq17_2);
    c.profits17_3 = t(SD::Profit17_3);
    c.currentEmployerTaxable = t(SD::CurrEmplrSal);
    c.previousEmployerTaxable = t(SD::PrevEmplrSal);
    c.totalSalary = t(SD::TotalSalary);
    c.travel10_5 = t(SD::Travel10_5);
    c.gratuity10_10 = t(SD::Gratuity10_10);
    c.pension10_10A = t(SD::Pension10_10A);
    c.leave10_10AA = t(SD::Leave10_10AA);
    c.hra10_13A = t(SD::HRA10_13A);
    c.special10_14 = t(SD::Special10_14);
    c.other10 = t(SD::Other10);
    c.total10 = t(SD::Sec10Total);
    c.section16Total = t(SD::Ded16Total);
    c.incomeSalaries = t(SD::IncomeSalary);
    c.incomeOtherHeads = t(SD::IncomeOther);
    c.incomeOtherSources = t(SD::IncomeOtherSrc);
    c.grossTotal = t(SD::GrossTotal);
    c.ded16_ii = t(SD::Ded16_2);
    c.ded16_iii = t(SD::Ded16_3);
    c.ded16_ia = t(SD::Ded16_ia);
    c.c80Gross = t(SD::C80Gross);
    c.c80 = t(SD::C80);
    c.ccc80Gross = t(SD::CCC80Gross);
    c.ccc80 = t(SD::CCC80);
    c.ccd1Gross = t(SD::CCD80Gross);
    c.ccd1 = t(SD::CCD80);
    c.cch80Gross = t(SD::CCH80Gross);
    c.cch80 = t(SD::CCH80);
    c.cch1Gross = t(SD::CCH1_80Gross);
    c.cch1 = t(SD::CCH1_80);
    c.cce80 = t(SD::CCE80);
    c.aggregate80C = t(SD::C80Family);
    c.ccd1bGross = t(SD::CCD1B80Gross);
    c.ccd1b = t(SD::CCD1B80);
    c.ccd2Gross = t(SD::CCD2_80Gross);
    c.ccd2 = t(SD::CCD2_80);
    c.ccf80 = t(SD::CCF80);
    c.ccg80 = t(SD::CCG80);
    c.d80Gross = t(SD::D80Gross);
    c.d80 = t(SD::D80);
    c.e80Gross = t(SD::E80Gross);
    c.e80 = t(SD::E80);
    c.g80Gross = t(SD::G80Gross);
    c.g80Qualifying = t(SD::G80Qual);
    c.g80 = t(SD::G80);
    c.tta80Gross = t(SD::TTA80Gross);
    c.tta80Qualifying = t(SD::TTA80Qual);
    c.tta80 = t(SD::TTA80);
    c.otherVIAGross = t(SD::VIAGross);
    c.otherVIAQualifying = t(SD::VIAQual);
    c.otherVIA = t(SD::VIA);
    c.totalVIA = t(SD::VIATotal);
    c.taxableIncome = t(SD::TaxableIncome);
    c.incomeTax = t(SD::IncomeTax);
    c.surcharge = t(SD::Surcharge);
    c.cess = t(SD::Cess);
    c.rebate87A = t(SD::Rebate87A);
    c.relief89 = t(SD::Relief89);
    c.netTax = t(SD::NetTax);
    c.tdsFourQuarters = t(SD::TDSYear);
    c.previousEmployerTds = t(SD::PrevEmplrTDS);
    c.totalTds = t(SD::TotalTDS);
    c.shortfall = t(SD::Shortfall);
    c.higherRate = t(SD::HigherRate);
    c.rentAboveLakh = t(SD::RentAbove1Lac);
    c.landlordCount = t(SD::LandlordCount);
    for (int i = 0; i < 8; ++i) c.landlords[std::size_t(i)] = t(SD::LandlordPAN1 + i);
    c.lenderInterest = t(SD::LenderInterest);
    c.lenderCount = t(SD::LenderCount);
    for (int i = 0; i < 8; ++i) c.lenders[std::size_t(i)] = t(SD::LenderPAN1 + i);
    c.superannuation = t(SD::SAF);
    c.fundName = t(SD::SAFName);
    c.fundFrom = t(SD::SAFFrom);
    c.fundTo = t(SD::SAFTo);
    c.fundRepaid = t(SD::SAFRepaid);
    c.fundAverageRate = t(SD::SAFAvgRate);
    c.fundTax = t(SD::SAFTax);
    c.grossWithRepayment = t(SD::GrossInclSAF);
    return c;
}

std::map<std::int64_t, QString> ReadEmployeeCategories(Connection& db, const std::vector<Decimal>& codes) {
    std::map<std::int64_t, QString> out;
    std::vector<std::int64_t> whole;
    whole.reserve(codes.size());
    for (const Decimal& d : codes)
        if (d.units() % Decimal::kUnit == 0) whole.push_back(d.units() / Decimal::kUnit);
    tds::db::forEachRowOfKeys(db, QStringLiteral("SELECT DECODE, Ded_Category FROM DEDUCTEE_MASTER"),
                              QStringLiteral("DECODE"), std::move(whole),
                              [&](const tds::db::RowView& row) { out.emplace(row.toDecimal(0).units(), row.text(1)); });
    return out;
}

QString MissingEmployeesMessage(const QStringList& missing) {
    const int shown = std::min<int>(int(missing.size()), 10);
    QString list = QStringList(missing.mid(0, shown)).join(u'\n');
    if (missing.size() > shown) list += QStringLiteral("\n... and %1 more").arg(missing.size() - shown);
    return QStringLiteral("No deductee master record was found for the following "
                          "employee(s), so their category cannot be written:\n%1\n"
                          "The file is not written. Please select the employee(s) from the "
                          "deductee master again and generate the file again.")
        .arg(list);
}

StatementFile24Result WriteStatementFile24(const StatementFile24Input& in, const QString& path, Connection& db) {
    using Outcome = StatementFile24Result::Outcome;
    const int yearEnd = etds::yearNumber(in.yearEnd);
    const bool salaryRecords = in.quarterNo == 4;

    // Challans: every row with a serial, wherever it stands in the grid.
    std::vector<std::size_t> challans;
    // The challan records' totals as they are written (the sums of their
    // parts): the batch total is their sum, to the paisa.
    Decimal depositTotal;
    for (std::size_t i = 0; i < in.challanRows.size(); ++i) {
        if (cell(in.challanRows[i], ChlCol::SrNo).trimmed().isEmpty()) continue;
        challans.push_back(i);
        depositTotal += etds::depositTotal(challanCells(in.challanRows[i]), yearEnd);
    }
    // The deduction rows of each serial, in grid order (serial 0: none).
    std::map<std::int64_t, std::vector<std::size_t>> rowsOfSerial;
    for (std::size_t i = 0; i < in.deducteeRows.size(); ++i) {
        const Decimal serial = numericValue(cell(in.deducteeRows[i], DedCol::ChSrNo));
        if (!serial.isZero()) rowsOfSerial[serial.units()].push_back(i);
    }
    // Employees: the salary rows with a name.
    std::vector<std::size_t> employees;
    Decimal grossTotal;
    for (std::size_t i = 0; i < in.salaryRows.size(); ++i) {
        if (!isEmployeeRow(in.salaryRows[i])) continue;
        employees.push_back(i);
        grossTotal += numericValue(cell(in.salaryRows[i], SD::GrossTotal));
    }

    // Every employee of a salary detail record needs the category of a
    // deductee master row; without one the record would carry a wrong one.
    std::vector<QString> categories(employees.size());
    if (salaryRecords && !employees.empty()) {
        std::vector<Decimal> codes;
        codes.reserve(employees.size());
        for (std::size_t i : employees) codes.push_back(numericValue(cell(in.salaryRows[i], SD::HiddenDecode)));
        std::map<std::int64_t, QString> found;
        try {
            found = ReadEmployeeCategories(db, codes);
        } catch (const std::exception& e) {
            return outcomeOf(Outcome::Failed, QString::fromUtf8(e.what()));
        }
        QStringList missing;
        for (std::size_t k = 0; k < employees.size(); ++k) {
            auto it = found.find(codes[k].units());
            if (it != found.end()) {
                categories[k] = etds::employeeCategoryLetter(it->second);
                continue;
            }
            missing << QStringLiteral("Salary row %1: \"%2\" (deductee code %3)")
                           .arg(employees[k] + 1)
                           .arg(employeeName(in.salaryRows[employees[k]]), codes[k].toShortString());
        }
        if (!missing.isEmpty()) return outcomeOf(Outcome::Refused, MissingEmployeesMessage(missing));
        // The file takes no value the employee's regime does not allow.
        for (std::size_t i : employees) {
            const QString refusal = RegimeRefusal(in.salaryRows[i], int(i) + 1, yearEnd);
            if (!refusal.isEmpty()) return outcomeOf(Outcome::Refused, refusal);
        }
    }

    const bool filedEarlier = in.filedEarlierIndex == 0;
    const QString tan = in.master.found ? etds::padRight(in.master.tan, 10) : QString();

    etds::FileHeader fh;
    fh.fileType = QStringLiteral("SL1");
    fh.uploadType = QStringLiteral("R");
    fh.created = in.created;
    fh.tan = tan;

    etds::BatchHeader bh;
    bh.challanCount = QString::number(challans.size());
    bh.formNumber = QStringLiteral("24Q");
    bh.filedEarlier = filedEarlier;
    bh.previousToken = in.previousToken;
    bh.tan = tan;
    bh.assessmentYear = in.assessmentYear;
    bh.quarterIndex = in.quarterIndex;
    bh.deductorName = in.deductorName;
    bh.branch = in.branch;
    bh.deductorAddressChanged = in.addressChangedIndex == 0   ? QStringLiteral("Y")
                                : in.addressChangedIndex == 1 ? QStringLiteral("N")
                                                              : QString();
    bh.typeCode = in.typeCode;
    bh.yearEnd = yearEnd;
    bh.depositTotal = etds::amountField(depositTotal);
    bh.master = in.master;
    bh.responsible = in.responsible;
    const etds::BatchHeaderStyle style = etds::BatchHeaderStyle::salary();

    etds::Record fhRecord = etds::buildFileHeader(fh);
    etds::Record bhRecord = etds::buildBatchHeader(bh, style);
    // The salary counts of the batch header.
    bhRecord.set(49, QString::number(employees.size()));
    if (in.quarterIndex == 3) bhRecord.set(50, etds::amountField(grossTotal));
    if (yearEnd >= 2022 && in.quarterNo == 4) {
        bhRecord.set(70, QStringLiteral("0"));
        bhRecord.set(71, QStringLiteral("0.00"));
    }

    etds::StatementFile file(path);
    auto failure = [&]() {
        return outcomeOf(file.refused() ? Outcome::Refused : Outcome::Failed,
                         file.errorText());
    };
    if (!file.open()) return failure();
    if (!file.write(fhRecord) || !file.write(bhRecord)) return failure();

    const etds::ChallanStyle cdStyle = challanStyle();
    static const std::vector<std::size_t> none;
    // The lines in file order: each challan, then its deduction rows; in
    // the last quarter each employee's salary details after them.
    struct Item {
        enum Kind { Challan, Deduction, Salary } kind;
        std::size_t index;       // challan row, deduction row, or employee (into `employees`)
        std::size_t challan = 0; // the challan row of a deduction
    };
    std::vector<Item> items;
    std::map<std::size_t, const std::vector<std::size_t>*> rowsOfChallan;
    for (std::size_t k : challans) {
        const Decimal serial = numericValue(cell(in.challanRows[k], ChlCol::SrNo));
        auto found = serial.isZero() ? rowsOfSerial.end() : rowsOfSerial.find(serial.units());
        const std::vector<std::size_t>& rows = found == rowsOfSerial.end() ? none : found->second;
        rowsOfChallan[k] = &rows;
        items.push_back({Item::Challan, k});
        for (std::size_t i : rows) items.push_back({Item::Deduction, i, k});
    }
    if (salaryRecords)
        for (std::size_t k = 0; k < employees.size(); ++k) items.push_back({Item::Salary, k});

    const bool written = file.writeItems(qint64(items.size()), [&](qint64 n, std::vector<etds::Record>& out) {
        const Item& item = items[std::size_t(n)];
        switch (item.kind) {
        case Item::Challan: {
            const QStringList& row = in.challanRows[item.index];
            etds::ChallanContext ctx;
            ctx.deducteeCount = qint64(rowsOfChallan.at(item.index)->size());
            ctx.yearEnd = yearEnd;
            ctx.isOtherDeductor = in.isOtherDeductor;
            ctx.sectionCode = cell(row, ChlCol::SecCode);
            // The annexure: the sums of the challan's rows as their records carry them.
            etds::ChallanCells cells = challanCells(row);
            etds::AnnexureSums sums;
            for (std::size_t i : *rowsOfChallan.at(item.index)) {
                const QStringList& d = in.deducteeRows[i];
                sums.add(cell(d, DedCol::TDS), cell(d, DedCol::Surcharge), cell(d, DedCol::Cess),
                         cell(d, DedCol::TotTaxDeposited));
            }
            sums.into(cells);
            etds::Record cd = etds::buildChallanRecord(cells, ctx, cdStyle);
            cd.setSource(QStringLiteral("Challan row %1").arg(item.index + 1));
            out.push_back(std::move(cd));
            return;
        }
        case Item::Deduction: {
            const QStringList& row = in.challanRows[item.challan];
            etds::SalaryDeducteeContext dctx;
            dctx.yearEnd = yearEnd;
            dctx.challanSerial = cell(row, ChlCol::SrNo);
            dctx.challanDepositDate = cell(row, ChlCol::DtDeposit);
            etds::Record dd = etds::buildSalaryDeducteeRecord(deducteeCells(in.deducteeRows[item.index]), dctx);
            if (etds::originsKept()) dd.setSource(QStringLiteral("Deductee row %1").arg(item.index + 1));
            out.push_back(std::move(dd));
            return;
        }
        case Item::Salary: {
            const QStringList& row = in.salaryRows[employees[item.index]];
            const QString source =
                etds::originsKept()
                    ? QStringLiteral("Salary row %1 (%2)").arg(employees[item.index] + 1).arg(employeeName(row))
                    : QString();
            etds::SalaryContext ctx;
            ctx.yearEnd = yearEnd;
            ctx.category = categories[item.index];
            const etds::SalaryCells cells = SalaryCellsOfRow(row, yearEnd);
            std::vector<etds::Record> subs = etds::buildSalarySubRecords(cells, ctx);
            etds::Record sd = etds::buildSalaryDetailRecord(cells, ctx, subs);
            sd.setSource(source);
            out.push_back(std::move(sd));
            for (etds::Record& sub : subs) {
                sub.setSource(source);
                out.push_back(std::move(sub));
            }
            return;
        }
        }
    });
    if (!written) return failure();

    if (!file.commit()) return failure();
    StatementFile24Result r;
    r.outcome = Outcome::Written;
    r.lines = file.linesWritten();
    r.bytes = file.bytesWritten();
    return r;
}

} // namespace tds::salary
