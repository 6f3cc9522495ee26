#include "revised/Frm16QCorr.h"

#include <algorithm>
#include <QLineEdit>
#include <QPointer>

#include "certificates/AnnualForm16.h"
#include "certificates/Form16Sources.h"
#include "certificates/WindowSupport.h"
#include "certificates/Form16AAYears.h"
#include "certificates/frm16AA_q.h"
#include "certificates/frm16Q.h"
#include "platform/core/values.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/grid.h"
#include "revised/Corr24Salary.h"
#include "revised/Frm24CorrWindow.h"
#include "revised/RevisedState.h"
#include "returns/salary/SalaryDetailsColumns.h"
#include "shell/modError.h"

namespace tds::revised {

namespace f16 = tds::certificates::form16;
using f16::CaptionFill;
using f16::Cell;

namespace {

const QString kChallan = QStringLiteral("Challan Sr.No.");
const QString kOlderChallan = QStringLiteral("Challan SrNo");   // the older correction window's
const QString kDecode = QStringLiteral("Hidden Decode");

CaptionFill sum(Cell c, QStringList captions) { return {c, CaptionFill::Sum, std::move(captions), {}, {}}; }
CaptionFill text(Cell c, const QString& caption) { return {c, CaptionFill::Text, {caption}, {}, {}}; }
CaptionFill formatted(Cell c, const QString& caption) { return {c, CaptionFill::Formatted, {caption}, {}, {}}; }
CaptionFill cells(Cell c, std::vector<Cell> plus, std::vector<Cell> minus = {}) {
    return {c, CaptionFill::Cells, {}, std::move(plus), std::move(minus)};
}

// The worksheet's figures from the employee's statement row, in order
// (the salary-detail columns are captioned by their record field numbers).
std::vector<CaptionFill> statementFills() {
    return {sum({2, 2}, {"331", "332", "334"}),
            text({3, 2}, "333"),
            sum({5, 3}, {"334", "335"}),
            sum({7, 2}, {"334"}),
            sum({8, 3}, {"334"}),
            cells({9, 3}, {{5, 3}}, {{8, 3}}),
            sum({11, 1}, {"336"}),
            sum({14, 2}, {"336"}),
            text({15, 4}, "337"),
            text({17, 2}, "338"),
            text({18, 4}, "338"),
            sum({19, 4}, {"337", "338"}),
            text({22, 3}, "340"),
            text({23, 3}, "341"),
            text({24, 3}, "342"),
            text({26, 4}, "343"),
            text({27, 4}, "344"),
            text({28, 4}, "345"),
            text({32, 3}, "346"),
            text({37, 4}, "346"),
            sum({38, 4}, {"347", "348", "349"}),
            cells({40, 4}, {{37, 4}, {38, 4}, {39, 4}}),
            sum({41, 4}, {"350", "Surcharge"}),
            formatted({42, 4}, "351"),
            text({43, 4}, "350"),
            formatted({44, 3}, "TDS"),
            sum({45, 4}, {"TDS"}),
            formatted({46, 4}, "Net Tax Payable / Refundable")};
}

} // namespace

f16::WorksheetParams frm16QCorr::params(const QString& formNo) {
    f16::WorksheetParams p = tds::certificates::frm16Q::params(formNo);
    p.windowName = QStringLiteral("frm16Q");
    p.modal = true;
    p.messageTitle = QStringLiteral("DIZO");
    p.tables.worksheet = QStringLiteral("FORM_16_CORR");
    p.tables.rebates = QStringLiteral("FORM_16_REB_CORR");
    p.tables.deposits = QStringLiteral("F16_GRD1_CORR");
    p.tables.fallbackWorksheet = QStringLiteral("FORM_16");
    p.tables.fallbackRebates = QStringLiteral("FORM_16_REB");
    p.tables.fallbackDeposits = QStringLiteral("F16_GRD1");
    // The statement's row gives the figures, the stored worksheet (the
    // correction's, else the filed one) goes over them, and the row's
    // perquisites are taken again.
    p.layout.takeOver.clear();
    p.layout.zeroAfterTakeOver.clear();
    p.layout.captionFills = statementFills();
    p.layout.captionFillsAfterStored = {text({3, 2}, "333")};
    p.dosReportFile = QStringLiteral("\\Report\\dos\\f16_Q.rpt");
    if (formNo != QLatin1String("16AA")) p.print = tds::certificates::annual::PrintCurrentForm16;
    p.formulas = [](const f16::PrintFigures& f) {
        QStringList l = f16::quarterlyFormulas(f);
        l << QStringLiteral("Corr=1");
        return l;
    };
    if (formNo == QLatin1String("16AA")) {
        p.next = [](QWidget* parent, const f16::Key& key, long long deCode) {
            QPointer<f16::Worksheet> ws(qobject_cast<f16::Worksheet*>(parent));
            tds::certificates::Form16AAParams aa;
            aa.worksheet = QStringLiteral("FORM_16_CORR");
            aa.banks = QStringLiteral("F16AA_GRD_CORR");
            aa.fallbackBanks = QStringLiteral("F16AA_GRD");
            aa.extraFormulas = {QStringLiteral("Corr=1")};
            tds::certificates::frm16AA_q::ShowCertgenAA(
                key.prevYear, key.drCode, deCode, key.drName, key.quarter,
                [ws]() {
                    if (!ws) return Decimal();
                    const f16::Layout& y = ws->params().layout;
                    return f16::certifiedAmount(ws->amountAt(y.tdsCell), ws->amountAt(y.line18TotalCell));
                },
                parent, aa);
        };
    }
    return p;
}

std::vector<f16::EmployeeEntry> frm16QCorr::gridEmployees(const tds::ui::FlexGrid& g, const QString& formNo) {
    std::vector<f16::EmployeeEntry> out;
    QStringList captions;
    for (int c = 0; c < g.Cols(); ++c) captions << g.TextMatrix(0, c).trimmed();
    int chCol = int(captions.indexOf(kChallan));
    if (chCol < 0) chCol = int(captions.indexOf(kOlderChallan));
    if (chCol < 0) return out;
    for (int r = 1; r < g.Rows(); ++r) {
        if (g.TextMatrix(r, chCol).trimmed().isEmpty()) break;
        f16::EmployeeEntry e;
        for (int c = 0; c < g.Cols(); ++c)
            if (!captions[c].isEmpty() && !e.byCaption.count(captions[c])) e.byCaption[captions[c]] = g.TextMatrix(r, c);
        auto value = [&](const QString& caption) {
            const auto it = e.byCaption.find(caption);
            return it == e.byCaption.end() ? Decimal() : tds::values::numericValue(it->second);
        };
        if (formNo == QLatin1String("16AA") && value(QStringLiteral("341")) != Decimal()) continue;
        e.chSrNo = g.TextMatrix(r, chCol);
        e.deCode = qint64(tds::values::numericValueDouble(e.byCaption[kDecode]));
        e.tds = value(QStringLiteral("TDS"));
        e.surcharge = value(QStringLiteral("Surcharge"));
        out.push_back(std::move(e));
    }
    return out;
}

namespace {

// The deduction grid's captions of the salary figures an older statement
// row carries.
const char* const kSalaryCaptions[] = {"331", "332", "333", "334", "335", "336", "337", "338", "339",
                                       "340", "341", "342", "343", "344", "345", "346", "350", "351"};

bool carriesSalaryFigures(const f16::EmployeeEntry& e) {
    for (const char* c : kSalaryCaptions) {
        const auto it = e.byCaption.find(QString::fromLatin1(c));
        if (it != e.byCaption.end() && !tds::values::numericValue(it->second).isZero()) return true;
    }
    return false;
}

qint64 codeOf(const QString& t) { return qint64(tds::values::numericValueDouble(t)); }

} // namespace

std::vector<f16::EmployeeEntry> frm16QCorr::statementEmployees(const tds::ui::FlexGrid& grid,
                                                              const std::vector<QStringList>& salaryRows,
                                                              const f16::Key& key, const QString& formNo) {
    namespace SD = tds::salary::SD;
    const bool aa = formNo == QLatin1String("16AA");
    auto salaryRowOf = [&](long long deCode) -> const QStringList* {
        for (const QStringList& s : salaryRows)
            if (deCode != 0 && codeOf(s.value(SD::HiddenDecode)) == deCode) return &s;
        return nullptr;
    };
    // Form 16AA leaves out an employee with a deduction u/s 80GG.
    auto takes = [&](const QStringList& s) { return !aa || tds::values::numericValue(s.value(SD::GG80)).isZero(); };
    auto entryOf = [&](const QStringList& s, const QString& chSrNo) {
        return tds::certificates::SalaryRowEntry(Connection(), key.drCode, key.prevYear, s, chSrNo,
                                                 tds::certificates::CorrectedQuarter{key.quarter});
    };
    std::vector<f16::EmployeeEntry> out;
    std::vector<long long> fromSalary;
    for (f16::EmployeeEntry& e : gridEmployees(grid, formNo)) {
        if (std::find(fromSalary.begin(), fromSalary.end(), e.deCode) != fromSalary.end()) continue;
        const QStringList* s = salaryRowOf(e.deCode);
        if (s && takes(*s) && !carriesSalaryFigures(e)) {
            out.push_back(entryOf(*s, e.chSrNo));
            fromSalary.push_back(e.deCode);
            continue;
        }
        out.push_back(std::move(e));
    }
    for (const QStringList& s : salaryRows) {
        const long long deCode = codeOf(s.value(SD::HiddenDecode));
        bool listed = false;
        for (const f16::EmployeeEntry& e : out) listed = listed || e.deCode == deCode;
        if (!listed && takes(s)) out.push_back(entryOf(s, QString()));
    }
    return out;
}

std::vector<QStringList> frm16QCorr::windowSalaryRows(Frm24_Q_NewLatest& window) {
    namespace SD = tds::salary::SD;
    std::vector<QStringList> corrRows;
    if (const tds::ui::FlexGrid* g = window.flxSal; g && g->Cols() >= Corr24Sal::Count)
        for (int r = 1; r < g->Rows(); ++r) {
            QStringList row;
            for (int c = 0; c < Corr24Sal::Count; ++c) row << g->TextMatrix(r, c);
            corrRows.push_back(std::move(row));
        }
    auto named = [](const QStringList& r) {
        return !r.value(Corr24Sal::DNAME).trimmed().isEmpty() && codeOf(r.value(Corr24Sal::DeCode)) != 0;
    };
    if (std::none_of(corrRows.begin(), corrRows.end(), named))
        corrRows = ReadCorr24SalaryRows(Connection(), Corr24Key{window.CurDrCode, window.CurPrevYear, window.CurFQuarter})
                       .rows;
    std::vector<QStringList> out;
    for (const QStringList& r : corrRows) {
        if (!named(r)) continue;
        if (r.value(Corr24Sal::Updt_Code).trimmed().compare(QStringLiteral("Delete"), Qt::CaseInsensitive) == 0) continue;
        QStringList sd = tds::salary::emptySalaryRow();
        for (int c = 0; c < SD::Count; ++c)
            if (const int from = Corr24SalColumnOf(c); from >= 0) sd[c] = r.value(from);
        out.push_back(std::move(sd));
    }
    return out;
}

f16::Worksheet* frm16QCorr::instance() { return tds::certificates::openCopy<f16::Worksheet, frm16QCorr>().data(); }

void frm16QCorr::ShowForm(Frm24_Q_NewLatest& window, const QString& formNo) {
    QPointer<Frm24_Q_NewLatest> caller(&window);
    const f16::Key key{window.CurPrevYear, window.CurDrCode, window.Text1[0] ? window.Text1[0]->text() : QString(),
                       window.CurFQuarter};
    ShowForm(
        &window, key, [caller]() -> const tds::ui::FlexGrid* { return caller ? caller->Flx : nullptr; }, formNo,
        [caller]() { return caller ? windowSalaryRows(*caller) : std::vector<QStringList>{}; });
}

void frm16QCorr::ShowForm(QWidget* owner, const f16::Key& key, std::function<const tds::ui::FlexGrid*()> grid,
                          const QString& formNo, std::function<std::vector<QStringList>()> salaryRows) {
    if (formNo == QLatin1String("16AA") && !tds::certificates::OfferForm16AA(key.prevYear)) return;
    try {
        // The caller's rows are read afresh at every choice: the grid on
        // the caller's screen, never a copy.
        f16::Worksheet w(params(formNo), key,
                         [grid, formNo, salaryRows, key]() {
                             const tds::ui::FlexGrid* g = grid ? grid() : nullptr;
                             if (!g) return std::vector<f16::EmployeeEntry>{};
                             if (!salaryRows) return gridEmployees(*g, formNo);
                             try {
                                 return statementEmployees(*g, salaryRows(), key, formNo);
                             } catch (const std::exception& e) {
                                 modError::LogError(modError::ErrorText(e), QStringLiteral("frm16Q - GridData"));
                                 return gridEmployees(*g, formNo);
                             }
                         },
                         owner);
        tds::certificates::openCopy<f16::Worksheet, frm16QCorr>() = &w;
        tds::ui::showModal(w);
    } catch (const std::exception& e) {
        modError::LogError(modError::ErrorText(e), QStringLiteral("frm16Q - ShowForm"));
    }
}

void frm16QCorr::Register() {
    Frm24_Q_NewLatest::SetCommandHandler(Frm24_Q_NewLatest::Command::Form16,
                                         [](Frm24_Q_NewLatest& w) { ShowForm(w, QStringLiteral("16")); });
    Frm24_Q_NewLatest::SetCommandHandler(Frm24_Q_NewLatest::Command::Form16AA,
                                         [](Frm24_Q_NewLatest& w) { ShowForm(w, QStringLiteral("16AA")); });
}

} // namespace tds::revised
