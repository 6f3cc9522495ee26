#include "certificates/frm16Q.h"

#include <QBoxLayout>
#include <QLayout>
#include <QPushButton>

#include "certificates/WindowSupport.h"
#include "certificates/frm16AA_q.h"
#include "platform/core/values.h"
#include "platform/db/connection.h"
#include "platform/ui/grid.h"
#include "returns/salary/Frm24_Q_NewLatest.h"
#include "shell/DIZO_Main.h"
#include "shell/WindowHelpers.h"
#include "shell/modError.h"

namespace tds::certificates {

using form16::Figure;

const EditorColumns& quarterlyEditorColumns() {
    // The quarterly editor keeps no salary figures in its deduction rows.
    static const EditorColumns c{0, 8, 9, 56, -1, {}};
    return c;
}

const EditorColumns& olderEditorColumns() {
    static const EditorColumns c{0, 6, 7, 46, 29,
                                 {{Figure::Perquisites, 17}, {Figure::Allowances, 18}, {Figure::Deductions16, 23},
                                  {Figure::OtherIncome, 26}, {Figure::Ded80G, 28}, {Figure::Ded80GG, 29},
                                  {Figure::DedOtherVIA, 30}, {Figure::TaxOnIncome, 33}, {Figure::Rebate88, 34},
                                  {Figure::Rebate88B, 35}, {Figure::Rebate88C, 36}, {Figure::Rebate88D, 37},
                                  {Figure::Relief89, 42}}};
    return c;
}

std::vector<form16::EmployeeEntry> gridEmployees(const tds::ui::FlexGrid& g, const EditorColumns& k,
                                                 const QString& formNo) {
    std::vector<form16::EmployeeEntry> out;
    auto text = [&](int r, int c) { return c >= 0 && c < g.Cols() ? g.TextMatrix(r, c) : QString(); };
    for (int r = 1; r < g.Rows(); ++r) {
        const QString ch = text(r, k.chSrNo);
        if (ch.trimmed().isEmpty()) break;
        if (formNo == QLatin1String("16AA") && k.ded80GG >= 0 &&
            tds::values::numericValue(text(r, k.ded80GG)) != Decimal())
            continue;
        form16::EmployeeEntry e;
        e.chSrNo = ch;
        e.deCode = qint64(tds::values::numericValueDouble(text(r, k.deCode)));
        e.tds = tds::values::numericValue(text(r, k.tds));
        e.surcharge = tds::values::numericValue(text(r, k.surcharge));
        for (const auto& [f, col] : k.figures)
            if (!text(r, col).trimmed().isEmpty()) e.figures[f] = tds::values::numericValue(text(r, col));
        out.push_back(std::move(e));
    }
    return out;
}

form16::WorksheetParams frm16Q::params(const QString& formNo) {
    form16::WorksheetParams p;
    p.windowName = QStringLiteral("frm16Q");
    p.formNo = formNo;
    p.layout = form16::quarterlyLayout();
    p.deposits = form16::quarterlyDeposits();
    p.reportFile = QStringLiteral("\\Report\\f16_Q.rpt");
    p.reportTitle = QStringLiteral("Form No. 16");
    p.formulas = form16::quarterlyFormulas;
    if (formNo != QLatin1String("16AA")) {
        p.rebatePresets = {QStringLiteral("u/s 88B"), QStringLiteral("u/s 88C"), QStringLiteral("u/s 88D")};
        return p;
    }
    p.title = QStringLiteral("Form No. 16AA Details");
    p.captionPrefix = QStringLiteral("Form No 16AA     ");
    p.rebatePresets = {QStringLiteral("u/s 88B"), QStringLiteral("u/s 88C")};
    p.showPrint = false;
    p.showNext = true;
    // Row 23 is the 80CCC line here: no 80GG figure reaches it.
    for (form16::Line& l : p.layout.lines)
        if (l.row == 23) l.caption = QStringLiteral(" u/s 80 CCC");
    std::erase_if(p.layout.takeOver, [](const form16::TakeOver& t) { return t.cell == form16::Cell{23, 3}; });
    p.layout.zeroAfterTakeOver = {{23, 3}};
    p.next = [](QWidget* parent, const form16::Key& key, long long deCode) {
        QPointer<form16::Worksheet> ws(qobject_cast<form16::Worksheet*>(parent));
        frm16AA_q::ShowCertgenAA(key.prevYear, key.drCode, deCode, key.drName, key.quarter, [ws]() {
            if (!ws) return Decimal();
            const form16::Layout& y = ws->params().layout;
            return form16::certifiedAmount(ws->amountAt(y.tdsCell), ws->amountAt(y.line18TotalCell));
        }, parent);
    };
    return p;
}

form16::Worksheet* frm16Q::instance() { return openCopy<form16::Worksheet, frm16Q>().data(); }

form16::Worksheet* frm16Q::ShowForm(const QString& e_PrYr, int e_DrCode, long long, const QString& e_FrmNo,
                                     const QString& e_Drname, int e_FQuarter, form16::EmployeeSource source) {
    if (e_FrmNo == QLatin1String("16AA") && !OfferForm16AA(e_PrYr)) return nullptr;
    try {
        form16::Worksheet* w = instance();
        const form16::Key key{e_PrYr, e_DrCode, e_Drname, e_FQuarter};
        if (w && (w->params().formNo != e_FrmNo || w->key().prevYear != key.prevYear || w->key().drCode != key.drCode ||
                  w->key().quarter != key.quarter || w->key().drName != key.drName)) {
            // Another statement or form: the window is made anew for it.
            delete w;
            w = nullptr;
        }
        if (w) {
            w->setEmployeeSource(std::move(source));
        } else {
            w = new form16::Worksheet(params(e_FrmNo), key, std::move(source), nullptr);
            w->setAttribute(Qt::WA_DeleteOnClose);
            openCopy<form16::Worksheet, frm16Q>() = w;
        }
        DIZO_Main::ShowInFront(w);
        return w;
    } catch (const std::exception& e) {
        modError::LogError(modError::ErrorText(e), QStringLiteral("frm16Q - ShowForm"));
        return nullptr;
    }
}

namespace {

// Stores the editor's Form 27A page and opens the worksheet of the form
// over the editor's deduction rows (read through its grid's column roles).
void openWorksheet(QPointer<tds::salary::Frm24_Q_NewLatest> editor, const QString& formNo) {
    if (!editor) return;
    try {
        if (!editor->Update27ADetails()) return;
        const tds::db::Recordset rs = DIZO_Main::Connection().query(
            QStringLiteral("SELECT DNAME FROM DEDUCTOR_MASTER WHERE DRCODE = ?"), {tds::db::Value(editor->DeductorCode)});
        const QString name = rs.eof() ? QString() : rs.text(QStringLiteral("DNAME"));
        const EditorColumns* columns = editor->older() ? &olderEditorColumns() : &quarterlyEditorColumns();
        frm16Q::ShowForm(editor->PrevYear, editor->DeductorCode, 0, formNo, name, editor->QuarterNo,
                         [editor, columns, formNo]() {
                             return editor ? gridEmployees(*editor->flx, *columns, formNo)
                                           : std::vector<form16::EmployeeEntry>{};
                         });
    } catch (const std::exception& e) {
        modError::LogError(modError::ErrorText(e), editor->windowName() +
                                                       (formNo == QLatin1String("16AA") ? QStringLiteral(" - cmdCertgenAA_Click")
                                                                                        : QStringLiteral(" - cmdCertgen_Click")));
    }
}

} // namespace

void frm16Q::InstallEditorButton() {
    tds::salary::Frm24_Q_NewLatest::addExtension([](tds::salary::Frm24_Q_NewLatest& w) {
        QWidget* page = w.cmdPrint27A->parentWidget();
        if (page->findChild<QPushButton*>(QStringLiteral("cmdCertgenAA"))) return;
        if (w.older()) {
            // The older editor's Form 16 is this worksheet too (the quarterly
            // editor's is frm16Q_LastQ).
            auto* f16 = new QPushButton(QStringLiteral("Form No &16..."), page);
            f16->setObjectName(QStringLiteral("cmdCertgen"));
            f16->setAutoDefault(false);
            int index = -1;
            if (QBoxLayout* l = boxLayoutHolding(page->layout(), w.cmdPrint27A, &index)) l->insertWidget(index + 1, f16);
            QPointer<tds::salary::Frm24_Q_NewLatest> editor(&w);
            QObject::connect(f16, &QPushButton::clicked, &w, [editor] { openWorksheet(editor, QStringLiteral("16")); });
        }
        auto* b = new QPushButton(QStringLiteral("Form No 16&AA"), page);
        b->setObjectName(QStringLiteral("cmdCertgenAA"));
        b->setAutoDefault(false);
        int index = -1;
        if (QBoxLayout* l = boxLayoutHolding(page->layout(), w.cmdPrint27A, &index)) {
            // After "Form No &16..." when it is there.
            QWidget* before = page->findChild<QPushButton*>(QStringLiteral("cmdCertgen"));
            int at = index + 1;
            if (before) boxLayoutHolding(page->layout(), before, &at), ++at;
            l->insertWidget(at, b);
        }
        QPointer<tds::salary::Frm24_Q_NewLatest> editor(&w);
        QObject::connect(b, &QPushButton::clicked, &w, [editor] { openWorksheet(editor, QStringLiteral("16AA")); });
    });
}

} // namespace tds::certificates
