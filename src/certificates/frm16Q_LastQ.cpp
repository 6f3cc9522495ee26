#include "certificates/frm16Q_LastQ.h"

#include <algorithm>
#include <QBoxLayout>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>

#include "certificates/AnnualForm16.h"
#include "certificates/Form16Sources.h"
#include "certificates/WindowSupport.h"
#include "platform/core/values.h"
#include "platform/db/connection.h"
#include "platform/ui/grid.h"
#include "returns/salary/Frm24_Q_NewLatest.h"
#include "returns/salary/Grid24Columns.h"
#include "returns/salary/SalaryDetailsData.h"
#include "shell/DIZO_Main.h"
#include "shell/WindowHelpers.h"
#include "shell/frmMain.h"
#include "shell/modError.h"

namespace tds::certificates {

using form16::EmployeeEntry;
using form16::Figure;

namespace {

// The editor grid's hidden salary columns, by role.
const std::pair<Figure, int> kGridFigures[] = {
    {Figure::Perquisites, 21}, {Figure::Allowances, 22}, {Figure::Deductions16, 27}, {Figure::OtherIncome, 30},
    {Figure::Ded80G, 37},      {Figure::Ded80GG, 38},    {Figure::DedOtherVIA, 39},  {Figure::TaxOnIncome, 42},
    {Figure::Rebate88, 43},    {Figure::Rebate88B, 44},  {Figure::Rebate88C, 45},    {Figure::Rebate88D, 46},
    {Figure::Relief89, 51},
};

// The stored salary details' columns, by the same roles.
void salaryFigures(const tds::salary::SalaryRow& row, std::map<Figure, Decimal>& out) {
    namespace SD = tds::salary::SD;
    auto v = [&](int col) { return tds::salary::cellValue(row, col); };
    out[Figure::Perquisites] = v(SD::Perq17_2);
    out[Figure::Allowances] = v(SD::Sec10Total);
    out[Figure::Deductions16] = v(SD::Ded16Total);
    out[Figure::OtherIncome] = v(SD::IncomeOther);
    out[Figure::Ded80G] = v(SD::G80);
    out[Figure::Ded80GG] = v(SD::GG80);
    out[Figure::DedOtherVIA] = v(SD::VIATotal) - v(SD::G80) - v(SD::GG80);
    out[Figure::TaxOnIncome] = v(SD::IncomeTax);
    out[Figure::Rebate88] = v(SD::Reb88);
    out[Figure::Rebate88B] = v(SD::Reb88B);
    out[Figure::Rebate88C] = v(SD::Reb88C);
    out[Figure::Rebate88D] = v(SD::Reb88D);
    out[Figure::Relief89] = v(SD::Relief89);
}

} // namespace

form16::WorksheetParams frm16Q_LastQ::params() {
    form16::WorksheetParams p;
    p.windowName = QStringLiteral("frm16Q_LastQ");
    p.formNo = QStringLiteral("16");
    p.layout = form16::quarterlyLayout();
    p.rebatePresets = {QStringLiteral("u/s 88B"), QStringLiteral("u/s 88C"), QStringLiteral("u/s 88D")};
    p.deposits = form16::quarterlyDeposits();
    p.reportFile = QStringLiteral("\\Report\\f16_Q.rpt");
    p.reportTitle = QStringLiteral("Form No. 16");
    p.formulas = form16::quarterlyFormulas;
    p.print = annual::PrintCurrentForm16;
    return p;
}

form16::Worksheet* frm16Q_LastQ::instance() { return openCopy<form16::Worksheet, frm16Q_LastQ>().data(); }

form16::Worksheet* frm16Q_LastQ::ShowForm(const QString& e_PrYr, int e_DrCode, long long, const QString& e_FrmNo,
                                           const QString& e_Drname, int e_FQuarter, form16::EmployeeSource source,
                                           QWidget* parent) {
    try {
        form16::WorksheetParams p = params();
        p.formNo = e_FrmNo;
        form16::Key key{e_PrYr, e_DrCode, e_Drname, e_FQuarter};
        auto* w = new form16::Worksheet(std::move(p), std::move(key), std::move(source), parent);
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->setWindowFlag(Qt::Window, true);
        openCopy<form16::Worksheet, frm16Q_LastQ>() = w;
        DIZO_Main::ShowInFront(w);
        return w;
    } catch (const std::exception& e) {
        modError::LogError(modError::ErrorText(e), QStringLiteral("frm16Q_LastQ - ShowForm"));
        return nullptr;
    }
}

form16::EmployeeSource frm16Q_LastQ::editorEmployees(QPointer<tds::salary::Frm24_Q_NewLatest> editor) {
    return [editor]() {
        std::vector<EmployeeEntry> out;
        if (!editor) return out;
        namespace Ded = tds::salary::grid24::Ded;
        namespace SD = tds::salary::SD;
        const tds::ui::FlexGrid* g = editor->flx;
        auto codeOf = [](const QString& t) { return qint64(tds::values::numericValueDouble(t)); };
        // In the last quarter the salary page gives the certificate: its
        // rows as the page shows them, else as stored.
        tds::salary::SalaryRows salary;
        if (editor->QuarterNo == 4) {
            try {
                if (const tds::ui::FlexGrid* s = editor->flxSal; s && s->Cols() >= SD::Count)
                    for (int r = 1; r < s->Rows(); ++r) {
                        tds::salary::SalaryRow row = tds::salary::emptySalaryRow();
                        for (int c = 0; c < SD::Count; ++c) row[c] = s->TextMatrix(r, c);
                        if (!row[SD::Name].trimmed().isEmpty() && codeOf(row[SD::HiddenDecode]) != 0)
                            salary.push_back(std::move(row));
                    }
                if (salary.empty()) {
                    tds::salary::SalaryRows rows = tds::salary::freshSalaryRows();
                    const tds::salary::StatementKey k{editor->DeductorCode, editor->PrevYear, 4};
                    if (tds::salary::LoadSalaryDetails(DIZO_Main::Connection(), k, rows) ==
                        tds::salary::SalarySource::Stored)
                        for (tds::salary::SalaryRow& row : rows)
                            if (!row.value(SD::Name).trimmed().isEmpty() && codeOf(row.value(SD::HiddenDecode)) != 0)
                                salary.push_back(std::move(row));
                }
            } catch (const std::exception& e) {
                modError::LogError(modError::ErrorText(e), QStringLiteral("frm16Q_LastQ - LoadDetailsFromDedGrid"));
            }
        }
        auto salaryRowOf = [&salary, &codeOf](long long deCode) -> const tds::salary::SalaryRow* {
            if (deCode == 0) return nullptr;
            for (const tds::salary::SalaryRow& s : salary)
                if (codeOf(s.value(SD::HiddenDecode)) == deCode) return &s;
            return nullptr;
        };
        // The deduction rows, up to the first without a challan serial.
        int last = 1;
        while (last < g->Rows() && !g->TextMatrix(last, Ded::ChSrNo).trimmed().isEmpty()) ++last;
        // Whether an employee's deduction rows carry salary figures (the
        // older layout's hidden columns); the current editor keeps them on
        // its salary page.
        auto gridHasFigures = [&](long long deCode) {
            for (int r = 1; r < last; ++r) {
                if (codeOf(g->TextMatrix(r, Ded::HiddenDecode)) != deCode) continue;
                for (const auto& [f, col] : kGridFigures)
                    if (col < g->Cols() && !tds::values::numericValue(g->TextMatrix(r, col)).isZero()) return true;
            }
            return false;
        };
        std::vector<long long> fromSalary;
        auto salaryEntry = [&](const tds::salary::SalaryRow& row, const QString& chSrNo) {
            return SalaryRowEntry(DIZO_Main::Connection(), editor->DeductorCode, editor->PrevYear, row, chSrNo);
        };
        for (int r = 1; r < last; ++r) {
            const long long deCode = codeOf(g->TextMatrix(r, Ded::HiddenDecode));
            if (std::find(fromSalary.begin(), fromSalary.end(), deCode) != fromSalary.end()) continue;
            const tds::salary::SalaryRow* s = salaryRowOf(deCode);
            if (s && !gridHasFigures(deCode)) {
                try {
                    out.push_back(salaryEntry(*s, g->TextMatrix(r, Ded::ChSrNo)));
                    fromSalary.push_back(deCode);
                    continue;
                } catch (const std::exception& e) {
                    modError::LogError(modError::ErrorText(e), QStringLiteral("frm16Q_LastQ - LoadDetailsFromDedGrid"));
                }
            }
            EmployeeEntry e;
            e.chSrNo = g->TextMatrix(r, Ded::ChSrNo);
            e.deCode = deCode;
            e.tds = tds::values::numericValue(g->TextMatrix(r, Ded::TDS));
            e.surcharge = tds::values::numericValue(g->TextMatrix(r, Ded::Surcharge));
            if (s) salaryFigures(*s, e.figures);
            for (const auto& [f, col] : kGridFigures)
                if (col < g->Cols() && !g->TextMatrix(r, col).trimmed().isEmpty())
                    e.figures[f] = tds::values::numericValue(g->TextMatrix(r, col));
            out.push_back(std::move(e));
        }
        // Every employee with a salary row has a certificate, also one the
        // quarter's rows do not name (a nil tax, or tax deducted earlier).
        for (const tds::salary::SalaryRow& s : salary) {
            const long long deCode = codeOf(s.value(SD::HiddenDecode));
            bool listed = false;
            for (const EmployeeEntry& e : out) listed = listed || e.deCode == deCode;
            if (listed) continue;
            try {
                out.push_back(salaryEntry(s, QString()));
            } catch (const std::exception& e) {
                modError::LogError(modError::ErrorText(e), QStringLiteral("frm16Q_LastQ - LoadDetailsFromDedGrid"));
            }
        }
        return out;
    };
}

void frm16Q_LastQ::InstallEditorButton() {
    tds::salary::Frm24_Q_NewLatest::addExtension([](tds::salary::Frm24_Q_NewLatest& w) {
        if (w.older()) return;   // the older editor has pages of its own
        QWidget* page = w.cmdPrint27A->parentWidget();
        if (page->findChild<QPushButton*>(QStringLiteral("cmdCertgen"))) return;   // installed twice
        auto* b = new QPushButton(QStringLiteral("Form No &16..."), page);
        b->setObjectName(QStringLiteral("cmdCertgen"));
        b->setAutoDefault(false);
        int index = -1;
        if (QBoxLayout* l = boxLayoutHolding(page->layout(), w.cmdPrint27A, &index)) l->insertWidget(index + 1, b);
        QPointer<tds::salary::Frm24_Q_NewLatest> editor(&w);
        QObject::connect(b, &QPushButton::clicked, &w, [editor] {
            if (!editor) return;
            try {
                // The Form 27A page is stored before the worksheet reads the quarter.
                if (!editor->Update27ADetails()) return;
                const tds::db::Recordset rs = DIZO_Main::Connection().query(
                    QStringLiteral("SELECT DNAME FROM DEDUCTOR_MASTER WHERE DRCODE = ?"),
                    {tds::db::Value(editor->DeductorCode)});
                const QString name = rs.eof() ? QString() : rs.text(QStringLiteral("DNAME"));
                ShowForm(editor->PrevYear, editor->DeductorCode, 0, QStringLiteral("16"), name, editor->QuarterNo,
                         editorEmployees(editor), frmMain::existing());
            } catch (const std::exception& e) {
                modError::LogError(modError::ErrorText(e), QStringLiteral("Frm24_Q_NewLatest - cmdCertgen_Click"));
            }
        });
    });
}

} // namespace tds::certificates
