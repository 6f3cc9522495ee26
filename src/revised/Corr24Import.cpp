// The workbook import of the 24Q correction window's three grids.
#include "revised/Corr24Import.h"

#include <QLabel>
#include <QProgressBar>
#include <QRegularExpression>
#include <algorithm>
#include "masters/DeducteeCategories.h"
#include "platform/core/values.h"
#include "platform/files/workbook.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/grid.h"
#include "shell/DIZO_Lookups.h"
#include "returns/salary/Frm24_Import.h"
#include "returns/salary/SalaryDetailsColumns.h"
#include "revised/Corr24Salary.h"
#include "revised/Frm24CorrPages.h"
#include "revised/Frm24CorrWindow.h"
#include "revised/RevisedState.h"

namespace tds::revised {

using tds::db::Value;
namespace D = Corr24Ded;
namespace S = Corr24Sal;

namespace {

// Workbooks exported before the salary headings were spelt right say
// "Dedction"; they are read as they always were.
QString norm(const QString& t) {
    return t.simplified().toUpper().replace(QStringLiteral("DEDCTION"), QStringLiteral("DEDUCTION"));
}

// The caption of a grid heading and, for a salary column, its field number.
QStringList namesOf(const QString& heading) {
    QStringList out;
    for (const QString& line : heading.split(QRegularExpression(QStringLiteral("[\r\n]")), Qt::SkipEmptyParts)) {
        const QString n = norm(line);
        if (!n.isEmpty()) out << n;
        if (out.size() == 2) break;
    }
    return out;
}

// The columns an import never writes: the grids' keys and employee codes.
bool keyColumn(int kind, int col) {
    if (kind == 1) return col == D::DeCode || col == D::SRNO;
    if (kind == 2) return col == 29;
    return col == S::DeCode || col == S::SRNO;
}

// What a column of each grid takes from a workbook.
tds::returns::CellRule deducteeKind(int col) {
    using R = tds::returns::CellRule;
    switch (col) {
    case D::SecCode: case D::Remark: case D::CertNoIssuedAssngOffc: case D::DDRecNo: return R::Code;
    case D::ChSrNo: return R::Serial;
    case D::PAN: case D::LastPAN: return R::Pan;
    case D::DtPayCredit: case D::DtDeduct: case D::DtEmpFrom: case D::DtEmpTo: return R::Date;
    // An income of another head (a loss from a house), the totals built on
    // it and the tax still due or refunded may be below zero.
    case D::IncHP: case D::GrInc: case D::TotTaxInc: case D::TaxPayRef: return R::SignedAmount;
    // The update mode ("PAN Update") is a text.
    case D::Updt_Code: case D::DNAME: case D::EmpSrNo: case D::DeRefNo: case D::Ded_Category: case D::FlgOI: case D::FlgTaxPay:
    case D::DeCode: case D::SRNO: case D::LastDeRefNo: return R::Text;
    default: return R::Amount;
    }
}

tds::returns::CellRule salaryKind(int col) {
    using R = tds::returns::CellRule;
    if (col == S::Updt_Code) return R::Text;
    if (col == S::LastPAN) return R::Pan;
    if (col == S::LastGrInc) return R::SignedAmount;
    for (int sd = 0; sd < tds::salary::SD::Count; ++sd)
        if (Corr24SalColumnOf(sd) == col) return tds::salary::SalaryColumnKind(sd);
    return R::Text;
}

tds::returns::CellRule challanKind(int col) {
    using R = tds::returns::CellRule;
    const CorrChallanColumns c = Corr24ChallanColumns();
    if (col == c.srNo) return R::Serial;
    for (int k : {c.secCode, c.tdsCode, c.chqNo, c.bsr, c.chNo, c.recNo24G, c.ddoSeqNo, c.minorHeadCode,
                  c.lastBsr, c.lastChNo, c.lastRecNo24G, c.lastDdoSeqNo})
        if (col == k) return R::Code;
    for (int k : {c.dtTrans, c.chqDt, c.lastDtTrans})
        if (col == k) return R::Date;
    if (col == c.bookEntry) return R::Flag;
    for (int k : {c.mode, c.minorHead, c.remarks, c.bankName, c.taxAppl, c.internalSrNo})
        if (col == k) return R::Text;
    return R::Amount;
}

tds::returns::CellRule gridKind(int kind, int col) {
    return kind == 1 ? deducteeKind(col) : kind == 2 ? challanKind(col) : salaryKind(col);
}

long long groupOf(int drCode) {
    return Connection().scalar(QStringLiteral("SELECT GCODE FROM DEDUCTOR_MASTER WHERE DRCODE = ?"), {Value(drCode)}).toInt64();
}

} // namespace

QString Corr24ImportSheet(int kind) {
    return kind == 1 ? QStringLiteral("deductee") : kind == 2 ? QStringLiteral("challan") : QStringLiteral("salary");
}

std::vector<int> Corr24ImportKeyColumns(int kind) { return kind == 1 ? std::vector<int>{0, 1, 2} : std::vector<int>{0, 1}; }

Corr24ImportRows::Corr24ImportRows(Corr24ImportContext context) : ctx_(std::move(context)) {}
Corr24ImportRows::~Corr24ImportRows() = default;

std::vector<int> Corr24ImportColumns(const Corr24ImportContext& ctx, const tds::files::Sheet& sheet) {
    // Each heading names the first grid column of that caption (or field
    // number) not named before it.
    const int cols = int(ctx.headings.size());
    std::vector<QStringList> names;
    for (const QString& h : ctx.headings) names.push_back(namesOf(h));
    std::vector<bool> taken(size_t(cols), false);
    std::vector<int> out;
    for (int s = 0; s < sheet.columnCount(); ++s) {
        const QString h = norm(tds::returns::sheetText(sheet, 0, s));
        int found = -1;
        for (int col = 0; col < cols && found < 0 && !h.isEmpty(); ++col)
            if (!taken[size_t(col)] && !keyColumn(ctx.kind, col) && names[size_t(col)].contains(h)) found = col;
        if (found >= 0) taken[size_t(found)] = true;
        out.push_back(found);
    }
    return out;
}

std::vector<tds::returns::SheetColumn> Corr24ImportKinds(const Corr24ImportContext& ctx, const tds::files::Sheet& sheet) {
    const std::vector<int> columns = Corr24ImportColumns(ctx, sheet);
    std::vector<tds::returns::SheetColumn> out;
    for (int s = 0; s < int(columns.size()); ++s) {
        if (columns[size_t(s)] < 0) continue;
        tds::returns::SheetColumn c;
        c.column = s;
        c.heading = tds::returns::sheetText(sheet, 0, s);
        c.rule = gridKind(ctx.kind, columns[size_t(s)]);
        out.push_back(std::move(c));
    }
    return out;
}

QStringList Corr24ImportRows::operator()(const tds::files::Sheet& sheet, int r) {
    db::Connection& c = Connection();
    const int cols = int(ctx_.headings.size());
    if (columns_.empty()) {
        columns_ = Corr24ImportColumns(ctx_, sheet);
        if (ctx_.kind != 2)
            employees_ = std::make_unique<tds::returns::DeducteeIndex>(c, ctx_.drCode, int(ctx_.groupCode), false);
    }
    QStringList cells(cols, QString());
    for (int s = 0; s < int(columns_.size()); ++s)
        if (columns_[size_t(s)] >= 0) cells[columns_[size_t(s)]] = tds::returns::sheetText(sheet, r, s);
    if (ctx_.kind == 2) return cells;

    const int panCol = ctx_.kind == 1 ? D::PAN : S::PAN;
    const int nameCol = ctx_.kind == 1 ? D::DNAME : S::DNAME;
    const QString pan = cells[panCol].trimmed().left(10).toUpper();
    const QString name = cells[nameCol].trimmed().left(75);
    cells[panCol] = pan;
    cells[nameCol] = name;
    tds::returns::DeducteeMatch m;
    m.drCode = ctx_.drCode;
    m.pan = pan;
    const tds::returns::FoundDeductee found = employees_->find(m);
    long long code = found.code;
    QString category;
    if (ctx_.kind == 3) category = tds::salary::ImportedCategoryCode(cells[S::Ded_Category], found.category);
    if (code == 0) {
        std::vector<std::pair<QString, Value>> row{{QStringLiteral("DName"), Value(name)},
                                                   {QStringLiteral("PAN"), Value(pan)},
                                                   {QStringLiteral("State"), Value(QStringLiteral("11"))},
                                                   {QStringLiteral("DrCode"), Value(ctx_.drCode)},
                                                   {QStringLiteral("GCODE"), Value(ctx_.groupCode)}};
        if (ctx_.kind == 3) row.emplace_back(QStringLiteral("Ded_Category"), Value(category));
        code = tds::returns::addDeductee(c, row);
        employees_->added(code, pan, name, ctx_.drCode, ctx_.groupCode, category);
    }
    if (ctx_.kind == 1) {
        cells[D::DeCode] = QString::number(code);
    } else {
        cells[S::DeCode] = QString::number(code);
        cells[S::Ded_Category] = Corr24CategoryText(category);
    }
    return cells;
}

tds::returns::SheetImport Corr24SheetImport(const Corr24ImportContext& ctx) {
    tds::returns::SheetImport import;
    import.sheetName = Corr24ImportSheet(ctx.kind);
    import.keyColumns = Corr24ImportKeyColumns(ctx.kind);
    import.sheetColumns = [ctx](const tds::files::Sheet& sheet) { return Corr24ImportKinds(ctx, sheet); };
    return import;
}

tds::files::Sheet Corr24ExportedSheet(const Corr24ImportContext& ctx, const tds::ui::FlexGrid& grid) {
    // Each grid column under a heading that the import places back into
    // it: its caption, or the next line of its heading (a salary column's
    // field number) where a column of the same caption would take the
    // caption. The keys stay out.
    const int cols = int(ctx.headings.size());
    std::vector<QStringList> names;
    for (const QString& h : ctx.headings) names.push_back(namesOf(h));
    std::vector<bool> taken(size_t(cols), false);
    tds::returns::GridSheetPlan plan;
    std::vector<tds::returns::CellRule> rules;
    int categoryAt = -1;
    // Column A is the one the import finds filled in every row: a
    // challan's serial number, the employee's name (a filed row that was
    // not changed has no mode yet); the others follow in the grid's order.
    const int first = ctx.kind == 2 ? Corr24ChallanColumns().srNo : ctx.kind == 1 ? int(D::DNAME) : int(S::DNAME);
    std::vector<int> order;
    if (first < cols) order.push_back(first);
    for (int col = 0; col < cols; ++col)
        if (col != first) order.push_back(col);
    for (int col : order) {
        if (keyColumn(ctx.kind, col)) continue;
        QStringList lines;
        for (const QString& line : ctx.headings[col].split(QRegularExpression(QStringLiteral("[\r\n]")), Qt::SkipEmptyParts))
            if (!norm(line).isEmpty() && lines.size() < 2) lines << line.simplified();
        QString chosen;
        for (const QString& line : lines) {
            const QString h = norm(line);
            int found = -1;
            for (int c = 0; c < cols && found < 0; ++c)
                if (!taken[size_t(c)] && !keyColumn(ctx.kind, c) && names[size_t(c)].contains(h)) found = c;
            if (found == col) {
                chosen = line;
                break;
            }
        }
        if (chosen.isEmpty()) {
            // A column no heading brings back would come back empty: the
            // export is refused rather than lose what it holds.
            for (int r = 1; r < grid.Rows(); ++r)
                if (!grid.TextMatrix(r, col).trimmed().isEmpty())
                    throw std::runtime_error(QStringLiteral("The grid's column %1 (\"%2\") has no heading of its own that "
                                                            "the import reads back: no file has been written.")
                                                 .arg(col + 1)
                                                 .arg(ctx.headings[col].simplified())
                                                 .toStdString());
            continue;
        }
        taken[size_t(col)] = true;
        if (ctx.kind == 3 && col == S::Ded_Category) categoryAt = plan.width;
        plan.placed.push_back({plan.width++, col});
        plan.headings.push_back(chosen);
        rules.push_back(gridKind(ctx.kind, col));
    }
    plan.ruleAt = [rules](int s) { return s >= 0 && s < int(rules.size()) ? rules[size_t(s)] : tds::returns::CellRule::Text; };
    // A salary row's category goes out as the letter the import reads.
    if (categoryAt >= 0)
        plan.more = [&grid, categoryAt](int r, const std::function<void(int, const QString&)>& put) {
            const QString words = grid.TextMatrix(r, S::Ded_Category).trimmed();
            put(categoryAt, words.isEmpty() ? QString()
                                            : tds::masters::categoryLetter(tds::masters::categoryCodeOfWords(words)));
        };
    return tds::returns::gridSheet(grid, Corr24SheetImport(ctx), plan);
}

void ShowCorr24ImportTips(Frm24_Q_NewLatest&) {}

namespace {

tds::ui::FlexGrid* gridOf(Frm24_Q_NewLatest& w, int kind) { return kind == 1 ? w.Flx : kind == 2 ? w.Flx1 : w.flxSal; }

Corr24ImportContext contextOf(Frm24_Q_NewLatest& w, int kind) {
    Corr24ImportContext ctx;
    ctx.kind = kind;
    ctx.drCode = w.CurDrCode;
    const tds::ui::FlexGrid* grid = gridOf(w, kind);
    for (int col = 0; col < grid->Cols(); ++col) ctx.headings << grid->TextMatrix(0, col);
    return ctx;
}

// The sheet of a kind as the import reads it: each column placed by its
// heading.
tds::returns::SheetImport sheetImportOf(const Corr24ImportContext& ctx) {
    tds::returns::SheetImport import = Corr24SheetImport(ctx);
    import.keepBlankRow = true;
    // "Empty Workbook" beside each import; its refusals name it.
    import.layoutCommand = true;
    return import;
}

// The caption of a grid heading as a sheet heads the column: its first line.
QString captionOf(const QString& heading) {
    for (const QString& line : heading.split(QRegularExpression(QStringLiteral("[\r\n]")), Qt::SkipEmptyParts))
        if (!line.simplified().isEmpty()) return line.simplified();
    return QString();
}

} // namespace

tds::returns::LayoutWorkbook Corr24LayoutWorkbook(int kind, const tds::ui::FlexGrid& grid, const QDate& date) {
    tds::returns::LayoutWorkbook book;
    book.fileName = QStringLiteral("Form24%1Correction.xlsx")
                        .arg(kind == 1 ? QStringLiteral("Deductees") : kind == 2 ? QStringLiteral("Challans")
                                                                                 : QStringLiteral("Salary"));
    book.date = date;
    const CorrChallanColumns c = Corr24ChallanColumns();
    // The example of a grid column where its kind's own would mislead: a
    // row added by the correction, its figures agreeing; the columns of the
    // statement corrected ("Last ...") and the sums the window works out
    // left empty.
    std::map<int, QString> example;
    if (kind == 1) {
        example = {{D::Updt_Code, QStringLiteral("Add")}, {D::SecCode, QStringLiteral("92B")},
                   {D::DNAME, QStringLiteral("Example Name")}, {D::DeRefNo, QString()},
                   {D::AmtPayCredit, QStringLiteral("50000.00")}, {D::TDSITax, QStringLiteral("1000.00")},
                   {D::TDSSChg, QStringLiteral("0.00")}, {D::EducationCess, QStringLiteral("40.00")},
                   {D::TotIncDed, QStringLiteral("1040.00")}, {D::TotTaxDep, QStringLiteral("1040.00")},
                   {D::Remark, QString()}, {D::CertNoIssuedAssngOffc, QString()}, {D::DDRecNo, QString()}};
        for (int col = D::LastPAN; col <= D::LastEducationCess; ++col) example[col] = QString();
    } else if (kind == 2) {
        example = {{c.mode, QStringLiteral("Add")}, {c.secCode, QStringLiteral("92B")}, {c.totDeposit, QStringLiteral("6000.00")},
                   {c.chqNo, QString()}, {c.bsr, QStringLiteral("0510308")}, {c.chNo, QStringLiteral("00123")},
                   {c.bookEntry, QStringLiteral("N")}, {c.recNo24G, QString()}, {c.ddoSeqNo, QString()},
                   {c.minorHead, DIZO_Main::GetTypeOfPaymentName(200)}, {c.minorHeadCode, QStringLiteral("200")},
                   {c.remarks, QStringLiteral("Example")}, {c.chqDt, QString()}, {c.bankName, QStringLiteral("Example Bank")},
                   {c.taxAppl, QString()}};
        for (int col : {c.dedInterest, c.dedOthers, c.dedTotTaxDep, c.dedIncomeTax, c.dedSurcharge, c.dedCess,
                        c.lastTotTaxDep, c.lastBsr, c.lastDtTrans, c.lastChNo, c.lastRecNo24G, c.lastDdoSeqNo,
                        c.corrTotTaxDep, c.corrIncomeTax, c.corrSurcharge, c.corrCess})
            example[col] = QString();
    } else {
        example = {{S::Updt_Code, QStringLiteral("Add")}, {S::DNAME, QStringLiteral("Example Name")},
                   {S::LastPAN, QString()}, {S::LastGrInc, QString()},
                   {S::Ded_Category, QStringLiteral("G")}};   // W woman, S senior citizen, G general
    }
    // The columns the grid shows and the import fills, in the grid's order,
    // each headed by its caption.
    int s = 0;
    for (int col = 0; col < grid.Cols(); ++col) {
        if (keyColumn(kind, col) || grid.ColWidth(col) == 0) continue;
        const QString caption = captionOf(grid.TextMatrix(0, col));
        if (caption.isEmpty()) continue;
        book.headings[s] = caption;
        if (auto it = example.find(col); it != example.end()) book.example[s] = it->second;
        ++s;
    }
    book.width = s;
    return book;
}

void WriteCorr24LayoutWorkbook(Frm24_Q_NewLatest& w, int kind) {
    try {
        const int yearEnd = int(tds::values::numericValueDouble(w.CurPrevYear));
        // A deduction or challan of the statement's quarter; salary of its year.
        const QDate date = kind == 3 ? QDate(yearEnd - 1, 4, 1)
                                     : tds::returns::statementPeriod(yearEnd, w.CurFQuarter, {}, false).from;
        tds::returns::writeLayoutWorkbook(&w, sheetImportOf(contextOf(w, kind)),
                                          Corr24LayoutWorkbook(kind, *gridOf(w, kind), date));
    } catch (const std::exception& e) {
        tds::ui::msgBox(QString::fromUtf8(e.what()), tds::ui::MsgButtons::OK, tds::ui::MsgIcon::Exclamation, QString(), &w);
    }
}

bool ImportCorr24FromExcel(Frm24_Q_NewLatest& w, int kind) {
    tds::ui::FlexGrid* grid = gridOf(w, kind);
    Corr24ImportContext ctx = contextOf(w, kind);
    try {
        ctx.groupCode = int(groupOf(w.CurDrCode));
        tds::returns::SheetImport import = sheetImportOf(ctx);
        import.reading = [&w] {
            w.lblStat->setText(QStringLiteral("Importing..."));
            w.lblStat->show();
            w.pbr->setRange(0, 0);
            w.pbr->show();
        };
        import.progress = [&w](int done, int total) {
            if (w.pbr->maximum() != std::max(total, 1)) w.pbr->setRange(0, std::max(total, 1));
            w.pbr->setValue(std::min(done, w.pbr->maximum()));
        };
        import.statement = tds::returns::statementName(Connection(), w.CurDrCode, QStringLiteral("24"), w.CurFQuarter,
                                                       int(tds::values::numericValueDouble(w.CurPrevYear)));
        import.rowsCalled = kind == 1 ? QStringLiteral("deduction") : kind == 2 ? QStringLiteral("challan")
                                                                                : QStringLiteral("salary detail");
        Corr24ImportRows rows(ctx);
        const int n = tds::returns::importSheetRows(&w, grid, import, std::ref(rows));
        w.EndProgress();
        if (n < 0) return false;
        Corr24PageHooks& p = w.pages();
        p.SetTotals_Challan();
        p.SetChallanTotalsByMode();
        p.Settotals_Deductee();
        p.SetTotals_Salary(true);
        p.SetGrdColor();
        return n > 0;
    } catch (const std::exception& e) {
        w.EndProgress();
        tds::ui::msgBox(QString::fromUtf8(e.what()), tds::ui::MsgButtons::OK, tds::ui::MsgIcon::Critical,
                        QStringLiteral("Error"), &w);
        return false;
    }
}

void RegisterSalaryCorrectionImports() {
    using C = Frm24_Q_NewLatest::Command;
    Frm24_Q_NewLatest::SetCommandHandler(C::ImportDeductee, [](Frm24_Q_NewLatest& w) {
        ShowCorr24ImportTips(w);
        ImportCorr24FromExcel(w, 1);
    });
    Frm24_Q_NewLatest::SetCommandHandler(C::ImportChallan, [](Frm24_Q_NewLatest& w) {
        ShowCorr24ImportTips(w);
        ImportCorr24FromExcel(w, 2);
    });
    Frm24_Q_NewLatest::SetCommandHandler(C::ImportSalary, [](Frm24_Q_NewLatest& w) { ImportCorr24FromExcel(w, 3); });
}

} // namespace tds::revised
