#include "certgen/frm16_Annual_New.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "certgen/AnnualDeposits.h"
#include "certgen/frmDed16.h"
#include "certgen/frm_16_Generator.h"
#include "certificates/AnnualForm16.h"
#include "certificates/AnnualWorksheet.h"
#include "certificates/frm16AA_q.h"
#include "platform/core/values.h"
#include "platform/db/connection.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/grid.h"
#include "returns/salary/SalaryDetailsData.h"
#include "shell/DIZO_Main.h"
#include "shell/modError.h"

namespace tds::certgen {

using namespace tds::certificates::annual;
using f16::Cell;
using tds::db::Value;

namespace {

// The employee's serial beside the employee box, named.
QString employeeSerialText(const QString& serial) {
    return serial.trimmed().isEmpty() ? QString() : QStringLiteral("Employee Sr. No. ") + serial.trimmed();
}

tds::db::Connection& conn() { return DIZO_Main::Connection(); }
Decimal amountOf(const QString& t) { return tds::values::numericValue(t); }
QString fmt(Decimal v) { return tds::values::formatAmount(v); }

// Opens a line's list dialog and writes what it gives back.
void openDeductions(f16::Worksheet& w, bool section80C) {
    const int row = section80C ? RowSec80C : RowChapVIAOthers;
    const DetailListParams p = section80C ? ded80CParams() : dedOthersParams(w.yearEnd());
    const std::optional<QStringList> got =
        frmDed16::ShowForm(p, w.key().drCode, w.chosenEmployee(), w.key().prevYear, w.amountAt({row, ColAmount3}), &w);
    if (w.yearEnd() < 2019)
        w.setCell({row, ColCaption}, section80C ? QStringLiteral("(a) Section 80C")
                                                : QStringLiteral("(B) Other Sections (for e.g., 80E, 80G etc) under Chapter VIA"));
    if (!got || got->size() < 3) return;   // no change
    auto orEmpty = [](const QString& t) {
        const Decimal v = amountOf(t);
        return v.isZero() ? QString() : fmt(v);
    };
    if (section80C) {
        w.setCell({row, ColAmount2}, orEmpty(got->at(1)));
    } else {
        w.setCell({row, ColAmount1}, orEmpty(got->at(0)));
        w.setCell({row, ColAmount2}, orEmpty(got->at(1)));
    }
}

// The detail list of a line: its own cell gets the list's total.
void openDetails(f16::Worksheet& w, const QString& code) {
    const bool exemptions = code == QLatin1String("GRD2");
    const Cell own = exemptions ? Cell{RowSec10OtherExempt, ColAmount1} : Cell{RowHousePropertyIncome, ColAmount2};
    const std::optional<QStringList> got =
        frmDed16::ShowForm(gridOthersParams(code), w.key().drCode, w.chosenEmployee(), w.key().prevYear, w.amountAt(own), &w);
    if (w.yearEnd() < 2019) {
        if (exemptions) w.setCell({RowSec10OtherExempt, ColCaption}, QStringLiteral("2.  Less: Allowance to the extent exempt u/s 10"));
        else w.setCell({RowHousePropertyIncome, ColCaption}, QStringLiteral("7.  Add: Any other income reported by the employee"));
    }
    if (!got || got->isEmpty()) return;
    w.setCell(own, fmt(amountOf(got->front())));
}

} // namespace

// ---------------------------------------------------------------- seeding

void GetDetailsFromGrid(f16::Worksheet& w, long long deCode) {
    namespace SD = tds::salary::SD;
    const int year = w.yearEnd();
    const YearClass yc = yearClass(year);
    tds::salary::StatementKey k;
    k.drCode = w.key().drCode;
    k.prevYear = w.key().prevYear;
    k.quarter = 4;
    tds::salary::SalaryRows rows;
    if (tds::salary::LoadSalaryDetails(conn(), k, rows) != tds::salary::SalarySource::Stored) return;
    for (const tds::salary::SalaryRow& row : rows) {
        if (tds::salary::cellValue(row, SD::HiddenDecode) != Decimal(deCode) || deCode == 0) continue;
        if (tds::salary::cellValue(row, SD::Sal17_1).isZero()) continue;
        // A NULL amount reads as 0; the certificate states what the
        // employee's regime counts, as the salary page does.
        const tds::salary::SalaryRow counted = tds::salary::CountedCells(row, year);
        auto v = [&counted](int col) { return tds::salary::cellValue(counted, col); };
        auto put = [&w](int r, int c, Decimal d) { w.setCell({r, c}, fmt(d)); };
        w.Label2->setText(employeeSerialText(row.at(SD::EmpSrNo)));
        // The certificate number kept with the year's worksheet, else the year before.
        for (const QString& y : {w.key().prevYear, QString::number(year - 1)}) {
            if (!w.Text1[0]->text().trimmed().isEmpty()) break;
            const tds::db::Recordset c = conn().query(
                QStringLiteral("SELECT TDSCIRC FROM FORM_16_Annual WHERE PREV_YEAR = ? AND DRCODE = ? AND DECODE = ? "
                               "ORDER BY SRNO LIMIT 1"),
                {Value(y), Value(w.key().drCode), Value(deCode)});
            if (!c.eof()) w.Text1[0]->setText(c.text(QStringLiteral("TDSCIRC")));
        }
        const QString from = row.at(SD::EmpFrom), to = row.at(SD::EmpTo);
        w.Text1[1]->setText(from.isEmpty() ? QStringLiteral("01/04/%1").arg(year - 1) : from);
        w.Text1[2]->setText(to.isEmpty() ? QStringLiteral("31/03/%1").arg(year) : to);

        put(RowSec17_1, ColAmount2, v(SD::Sal17_1));
        put(RowSec17_2, ColAmount2, v(SD::Perq17_2));
        put(RowSec17_3, ColAmount2, v(SD::Profit17_3));
        put(RowSalaryTotal, ColAmount3, v(SD::Sal17_1) + v(SD::Perq17_2) + v(SD::Profit17_3));
        put(RowOtherEmployerSalary, ColAmount3, v(SD::PrevEmplrSal));
        put(RowSec10_5, ColAmount2, v(SD::Travel10_5));
        put(RowSec10_10, ColAmount2, v(SD::Gratuity10_10));
        put(RowSec10_10A, ColAmount2, v(SD::Pension10_10A));
        put(RowSec10_10AA, ColAmount2, v(SD::Leave10_10AA));
        put(RowSec10_13A, ColAmount2, v(SD::HRA10_13A));
        put(RowSec10OtherExempt, ColAmount1, v(SD::Other10));
        put(RowSec10OtherExemptTotal, ColAmount2, v(SD::Other10));
        put(RowSec10ExemptTotal, ColAmount3, v(SD::Sec10Total));
        put(RowSalaryBalance, ColAmount3, w.amountAt({RowSalaryTotal, ColAmount3}) - w.amountAt({RowSec10ExemptTotal, ColAmount3}));
        put(RowSec16_ia, ColAmount1, v(SD::Ded16_ia));
        put(RowSec16_ii, ColAmount1, v(SD::Ded16_2));
        put(RowSec16_iii, ColAmount1, v(SD::Ded16_3));
        put(RowSec16Total, ColAmount2, v(SD::Ded16Total));
        put(RowIncomeSalaries, ColTotal,
            w.amountAt({RowSalaryBalance, ColAmount3}) + w.amountAt({RowOtherEmployerSalary, ColAmount3}) -
                w.amountAt({RowSec16Total, ColAmount2}));
        put(RowHousePropertyIncome, ColAmount2, v(SD::IncomeOther));
        put(RowOtherSourcesIncome, ColAmount2, v(SD::IncomeOtherSrc));
        put(RowOtherIncomeTotal, ColTotal, v(SD::IncomeOther) + v(SD::IncomeOtherSrc));
        put(RowGrossTotalIncome, ColTotal, v(SD::GrossTotal));

        // The 80C family: gross as stored, deductible within the joint limit.
        const Decimal a = v(SD::C80), b = v(SD::CCC80), c = v(SD::CCD80);
        const std::array<Decimal, 3> ded = shareJointLimit(a, b, c);
        const int family[3] = {RowSec80C, RowSec80CCC, RowSec80CCD1};
        const Decimal gross[3] = {a, b, c};
        for (int i = 0; i < 3; ++i) {
            put(family[i], ColAmount2, gross[i]);
            put(family[i], ColAmount3, ded[size_t(i)]);
        }
        put(RowSec80CTotal, ColAmount2, a + b + c);
        put(RowSec80CTotal, ColAmount3, ded[0] + ded[1] + ded[2]);
        auto both = [&put](int r, Decimal d) {
            put(r, ColAmount2, d);
            put(r, ColAmount3, d);
        };
        both(RowSec80CCD1B, v(SD::CCD1B80));
        both(RowSec80CCD2, v(SD::CCD2_80));
        both(RowSec80CCG, v(SD::CCG80));
        both(RowSec80D, v(SD::D80));
        both(RowSec80E, v(SD::E80));
        const Decimal ccf = capped(v(SD::CCF80), limits().sec80CCF);
        both(RowSec80CCF, ccf);
        const Decimal g80 = v(SD::G80), tta = capped(v(SD::TTA80), limits().sec80TTA);
        for (int col : {ColAmount1, ColAmount2, ColAmount3}) {
            put(RowSec80G, col, g80);
            put(RowSec80TTA, col, tta);
        }
        const Decimal via = v(SD::VIA);
        if (yc == YearClass::From2019) {
            for (int col : {ColAmount1, ColAmount2, ColAmount3}) {
                put(RowChapVIAOthers, col, via);
                put(RowChapVIAOthersTotal, col, via);
            }
        } else {
            put(RowChapVIAOthers, ColAmount3, via + ccf + tta);
        }
        put(RowChapVIATotal, ColTotal, v(SD::VIATotal));
        put(RowTotalIncome, ColTotal, v(SD::TaxableIncome));
        // The tax lines are the salary row's (computed there by modTax).
        put(RowTaxOnIncome, ColTotal, v(SD::IncomeTax));
        put(RowRebate87A, ColTotal, v(SD::Rebate87A));
        if (yc == YearClass::From2011) w.setCell({RowSurcharge, ColTotal}, QStringLiteral("0"));
        else put(RowSurcharge, ColTotal, v(SD::Surcharge));
        put(RowEducationCess, ColTotal, v(SD::Cess));
        put(RowTaxPayable, ColTotal, v(SD::TaxPayable));
        put(RowRelief89, ColTotal, v(SD::Relief89));

        // The year's tax deducted, all quarters.
        const tds::db::Recordset t = conn().query(
            QStringLiteral("SELECT COALESCE(SUM(TDSITax), 0), COALESCE(SUM(TDSSChg), 0), COALESCE(SUM(EducationCess), 0) "
                           "FROM [24_DEDUCTEE_TRANS] WHERE PREV_YEAR = ? AND DRCODE = ? AND DECODE = ?"),
            {Value(w.key().prevYear), Value(w.key().drCode), Value(deCode)});
        w.txtTDS->setText(fmt(t.field(0).toDecimal()));
        w.txtTDSSChg->setText(fmt(t.field(1).toDecimal()));
        w.txtTDSCess->setText(fmt(t.field(2).toDecimal()));
        if (yc == YearClass::Before2011) {
            put(RowTDS192_1, ColAmount3, v(SD::TDSYear));
            put(RowBalanceTaxPayable, ColTotal, v(SD::Shortfall));
        }
    }
}

std::vector<QStringList> StatementDeposits(int drCode, const QString& year, long long deCode) {
    std::vector<QStringList> out;
    for (const StatementDeposit& d : tds::certgen::StatementDeposits(conn(), drCode, year, deCode)) {
        const QString dmy = tds::values::isoToDmy(d.date);
        // As stored: a NULL amount is an empty cell, the total what was deposited.
        auto shown = [](const std::optional<Decimal>& a) { return a ? fmt(*a) : QString(); };
        out.push_back({shown(d.tax), shown(d.surcharge), shown(d.cess), shown(d.total), d.chqNo, d.bsrCode,
                       dmy.isEmpty() ? d.date : dmy, d.chalNo, d.recNo24G, d.ddoSeqNo});
    }
    return out;
}

void LoadDeductRows(f16::Worksheet& w, long long deCode) {
    const int year = w.yearEnd();
    const tds::db::Params key = {Value(w.key().drCode), Value(deCode), Value(w.key().prevYear)};
    const QString where = QStringLiteral(" WHERE DrCode = ? AND DeCode = ? AND Prev_Year = ?");
    // The 80C list: its qualifying total (on every row) and, before 2019,
    // the sum of its gross amounts.
    const tds::db::Recordset d = conn().query(
        QStringLiteral("SELECT GrossAMT, QualAmt FROM Form_16_Deduct_Annual") + where + QStringLiteral(" ORDER BY RNO, Srno"), key);
    if (!d.eof()) {
        Decimal gross;
        QString qual;
        for (const auto& r : d.rows()) {
            gross += r[0].toDecimal();
            qual = fmt(r[1].toDecimal());
        }
        if (year < 2019) w.setCell({RowSec80C, ColAmount1}, fmt(gross));
        w.setCell({RowSec80C, ColAmount2}, qual);
    }
    // A detail line is the sum of its rows.
    for (const auto& [code, cell] : {std::pair{QStringLiteral("GRD2"), Cell{RowSec10OtherExempt, ColAmount1}},
                                     std::pair{QStringLiteral("GRD7"), Cell{RowHousePropertyIncome, ColAmount2}}}) {
        tds::db::Params p = key;
        p.push_back(Value(code));
        const tds::db::Recordset s = conn().query(
            QStringLiteral("SELECT COUNT(*), COALESCE(SUM(mAMT), 0) FROM Form_16_GridDet_Annual") + where +
                QStringLiteral(" AND UPPER(m_Code) = ?"),
            p);
        if (s.field(0).toInt64() > 0) w.setCell(cell, fmt(s.field(1).toDecimal()));
    }
    // Lines the load derives (rows the layouts before 2019 hide).
    w.setCell({RowSec10OtherExemptTotal, ColAmount2}, fmt(w.amountAt({RowSec10OtherExempt, ColAmount1})));
    w.setCell({RowOtherIncomeTotal, ColTotal},
              fmt(w.amountAt({RowHousePropertyIncome, ColAmount2}) + w.amountAt({RowOtherSourcesIncome, ColAmount2})));
    for (int c : {ColAmount1, ColAmount2, ColAmount3}) {
        w.setCell({RowSec80CTotal, c}, fmt(w.amountAt({RowSec80C, c}) + w.amountAt({RowSec80CCC, c}) +
                                            w.amountAt({RowSec80CCD1, c})));
        w.setCell({RowChapVIAOthersTotal, c}, fmt(w.amountAt({RowChapVIAOthers, c})));
    }
    const YearClass yc = yearClass(year);
    if (yc == YearClass::From2011) w.setCell({RowSurcharge, ColTotal}, QStringLiteral("0"));
    if (yc != YearClass::Before2011) w.setCell({RowTax192_1A, ColAmount3}, QString());
    // The employee's serial as the stored row carries it.
    const tds::db::Recordset e = conn().query(QStringLiteral("SELECT EmpSrNo FROM FORM_16_Annual WHERE SRNO = ?"),
                                              {Value(w.shownSrNo())});
    w.Label2->setText(e.eof() ? QString() : employeeSerialText(e.text(QStringLiteral("EmpSrNo"))));
}

void ApplyTypedLimits(f16::Worksheet& w, Cell at) {
    if (at.col != ColAmount3 || (at.row != RowSec80CCC && at.row != RowSec80CCD1)) return;
    Decimal typed = w.amountAt(at);
    if (at.row == RowSec80CCC) typed = capped(typed, limits().sec80CCC);
    Decimal others;
    for (int r : {int(RowSec80C), int(RowSec80CCC), int(RowSec80CCD1)})
        if (r != at.row) others += w.amountAt({r, ColAmount3});
    const Decimal limited = withinJointLimit(typed, others);
    if (limited != w.amountAt(at)) w.setCell(at, fmt(limited));
}

// ---------------------------------------------------------------- window

f16::WorksheetParams frm16_Annual_New::Params(const QString& formNo, int yearEnd, int quarter) {
    f16::WorksheetParams p;
    p.windowName = QStringLiteral("frm16_Annual_New");
    p.formNo = formNo;
    const bool aa = formNo == QLatin1String("16AA");
    p.title = aa ? QStringLiteral("Form No. 16AA Details") : QStringLiteral("Form No. 16 Details");
    p.captionPrefix = aa ? QStringLiteral("Form No 16AA     ") : QStringLiteral("Form No 16     ");
    p.modal = true;
    p.circleCaption = QStringLiteral("Certificate No");
    p.circleMaxLength = 50;
    p.layout = annualLayout(yearEnd);
    p.tables.worksheet = QStringLiteral("FORM_16_Annual");
    p.tables.rebates.clear();
    p.tables.deposits = QStringLiteral("F16_GRD1_ANNUAL");
    p.tables.keyedByQuarter = false;
    p.tables.replaceQuarters = {0, 4};
    p.tables.insertQuarter = 0;
    p.tables.depositQuarter = quarter;
    p.deposits = annualDeposits();
    p.showPrint = !aa;
    p.showNext = aa;
    p.loadExistingBox = true;
    p.ackBox = true;
    p.closeAfterSave = true;
    p.seed = [](f16::Worksheet& w, long long deCode) {
        w.Label2->clear();
        GetDetailsFromGrid(w, deCode);
    };
    p.seedDeposits = [](const f16::Key& k, long long deCode) { return StatementDeposits(k.drCode, k.prevYear, deCode); };
    p.afterLoad = [](f16::Worksheet& w, long long deCode) { LoadDeductRows(w, deCode); };
    p.afterCommit = [](f16::Worksheet& w, Cell at) { ApplyTypedLimits(w, at); };
    p.actions = {
        {{{RowSec10OtherExempt, 0}, {RowSec10OtherExempt, 1}, {RowSec10OtherExempt, 2}},
         [](f16::Worksheet& w, Cell) { openDetails(w, QStringLiteral("GRD2")); }},
        {{{RowHousePropertyIncome, 0}, {RowHousePropertyIncome, 2}},
         [](f16::Worksheet& w, Cell) { openDetails(w, QStringLiteral("GRD7")); }},
        {{{RowSec80C, 0}, {RowSec80C, 1}, {RowSec80C, 2}, {RowSec80C, 3}},
         [](f16::Worksheet& w, Cell) { openDeductions(w, true); }},
        {{{RowChapVIAOthers, 0}, {RowChapVIAOthers, 1}, {RowChapVIAOthers, 2}, {RowChapVIAOthers, 3}},
         [](f16::Worksheet& w, Cell) { openDeductions(w, false); }},
    };
    p.reportTitle = QStringLiteral("Form No. 16");
    p.print = [](f16::Worksheet& w, const f16::PrintFigures& f) {
        AnnualFill fill;
        fill.drCode = f.key.drCode;
        fill.year = f.key.prevYear;
        fill.deCodes = {f.deCode};
        FillAnnualWorkTable(conn(), fill);
        AnnualPrint print;
        print.drCode = f.key.drCode;
        print.year = f.key.prevYear;
        print.formName = w.params().formNo;
        print.showAck = !w.chkPrnAcknwoledge || w.chkPrnAcknwoledge->isChecked();
        print.deCode = f.deCode;
        print.total = TotalTaxDeposited(conn(), f.key.drCode, f.key.prevYear, f.deCode);
        PrintAnnualForm16(conn(), print, w.ReportTarget, &w);
        return true;
    };
    p.next = [](QWidget* parent, const f16::Key& k, long long deCode) {
        auto* w = qobject_cast<f16::Worksheet*>(parent);
        tds::certificates::Form16AAParams aa;
        aa.windowName = QStringLiteral("frm16AA_Annual");
        aa.worksheet = QStringLiteral("FORM_16_Annual");
        aa.banks = QStringLiteral("F16AA_Grd_Annual");
        aa.keyedByQuarter = false;
        aa.writeQuarter = true;
        aa.askDos = false;
        aa.report = QStringLiteral("\\Report\\f16AA_Q.rpt");
        aa.annualReport = QStringLiteral("\\Report\\f16AA_Q_Annual.rpt");
        // 18(a), else the total of 18(a) and 18(b).
        auto amount = [w] {
            if (!w) return Decimal();
            return f16::certifiedAmount(w->amountAt({RowTDS192_1, ColAmount3}), w->amountAt({RowTax192_1A, ColTotal}));
        };
        tds::certificates::frm16AA_q::ShowCertgenAA(k.prevYear, k.drCode, deCode, k.drName, k.quarter, amount, parent,
                                                    std::move(aa));
    };
    return p;
}

std::unique_ptr<f16::Worksheet> frm16_Annual_New::Create(const QString& e_PrYr, int e_DrCode, long long e_DeCode,
                                                         const QString& e_FrmNo, const QString& e_Drname, int e_FQuarter,
                                                         QWidget* frm) {
    f16::Key key;
    key.prevYear = e_PrYr;
    key.drCode = e_DrCode;
    key.drName = e_Drname;
    key.quarter = e_FQuarter;
    const long long deCode = e_DeCode;
    f16::EmployeeSource source = [deCode]() -> std::vector<f16::EmployeeEntry> {
        if (deCode == 0) return {};
        f16::EmployeeEntry e;
        e.deCode = deCode;
        e.chSrNo = QStringLiteral("-");
        return {e};
    };
    auto w = std::make_unique<f16::Worksheet>(Params(e_FrmNo, int(tds::values::numericValueDouble(e_PrYr)), e_FQuarter), key,
                                              source, frm);
    if (e_DeCode != 0 && w->cmbDeductee->count() > 0) {
        w->cmbDeductee->setCurrentIndex(0);   // loads the employee
        w->cmbDeductee->setEnabled(false);
    }
    return w;
}

void frm16_Annual_New::ShowForm(const QString& e_PrYr, int e_DrCode, long long e_DeCode, const QString& e_FrmNo,
                                const QString& e_Drname, int e_FQuarter, QWidget* frm) {
    try {
        std::unique_ptr<f16::Worksheet> w = Create(e_PrYr, e_DrCode, e_DeCode, e_FrmNo, e_Drname, e_FQuarter, frm);
        tds::ui::showModal(*w);
    } catch (const std::exception& e) {
        modError::LogError(modError::ErrorText(e), QStringLiteral("frm16_Annual_New - ShowForm"));
    }
}

void frm16_Annual_New::Register() {
    frm_16_Generator::worksheetOpener() = [](const QString& yearEnd, int drCode, long long deCode, const QString& formName,
                                             const QString& drName, int quarter, QWidget* parent) {
        frm16_Annual_New::ShowForm(yearEnd, drCode, deCode, formName, drName, quarter, parent);
    };
}

} // namespace tds::certgen
