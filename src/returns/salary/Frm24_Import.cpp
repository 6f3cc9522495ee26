// The workbook import of the salary statement editor: the worksheet
// "deductee", "challan" or "salary" of a chosen workbook (.xls or .xlsx)
// becomes rows of the deductee, challan or salary grid. Employees named on
// the deductee and salary sheets are found by PAN among the deductor's
// employees, or added to DEDUCTEE_MASTER.
//
// The rows only reach the statement when their page is saved. The master
// rows the import writes are written in one transaction: an import that
// fails half way leaves neither master rows nor grid rows behind.
//
// Workbooks carry no stamp this import can read, and nothing gives one to
// them, so the table XLInfo (which converted data may still hold) takes no
// part here: it neither refuses a workbook nor records one. A row left in it
// by an older installation would otherwise refuse every later import.
#include "returns/salary/Frm24_Import.h"
#include "returns/salary/Grid24Older.h"

#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>

#include "returns/salary/Frm24_Q_NewLatest.h"

#include <QLineEdit>

#include "masters/DeducteeCategories.h"
#include "masters/deductee/DeducteeRecord.h"
#include "platform/core/values.h"
#include "platform/db/connection.h"
#include "platform/files/importbounds.h"
#include "platform/files/workbook.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/grid.h"
#include "returns/common/GridImport.h"
#include "returns/salary/Frm24Columns.h"
#include "returns/salary/SalaryDetailsColumns.h"
#include "shell/DIZO_Lookups.h"
#include "shell/DIZO_Main.h"

namespace tds::salary {

using tds::db::Value;

namespace {

tds::db::Connection& conn() { return DIZO_Main::Connection(); }

// An employee's deductee type: salary is paid to individuals.
const QString kEmployeeType = tds::masters::deductee::typeValue(1);

long long numberOf(const QString& text) {
    const Decimal v = tds::values::numericValue(text);
    return v.truncate().units() / Decimal::kUnit;
}

// A code read as a whole number for the code tables; one outside their
// range has no name.
int codeOf(const QString& text) {
    const long long v = numberOf(text);
    return v < -32768 || v > 32767 ? 0 : int(v);
}

QString cut(const QString& text, int length) { return text.trimmed().left(length); }

// The salary grid column that a salary sheet column fills, -1 for none.
// Sheet columns 0 to 2 are the employee's reference number, PAN and name,
// column 3 the category letter (shown as a text of its own); the amounts
// that follow take the grid's statutory columns in order, passing over the
// computed and internal columns.
int salaryColumn(int s) {
    if (s == 0) return SalCol::EmpRefNo;
    if (s == 1) return SalCol::PAN;
    if (s == 2) return SalCol::Name;
    if (s == 3) return -1;
    if (s <= 17) return s + 11;     // employment dates to the section 10 allowances: 15 to 28
    if (s == 18) return 29;
    if (s <= 22) return s + 16;     // 35 to 38
    if (s == 23) return 39;
    if (s <= 50) return s + 17;     // 41 to 67
    if (s <= 56) return s + 19;     // 70 to 75
    if (s <= 65) return s + 24;     // 81 to 89
    if (s <= 67) return s + 25;     // 91, 92
    const int c = s + 28;           // 96 and on
    if (c == SalCol::HiddenDecode || c == SalCol::InternalSrNo) return -1;
    return c < SalCol::Count ? c : -1;
}

// The deduction's eight columns from `first` on, as both editions' deductee
// sheets have them: dates, the amount paid and the tax.
void appendDeduction(std::vector<tds::returns::SheetColumn>& c, int first, const char* cess) {
    using tds::returns::sheetColumn;
    using R = tds::returns::CellRule;
    c.push_back(sheetColumn(first, "Date of Payment / credit", "DATE", R::Date));
    c.push_back(sheetColumn(first + 1, "Amount Paid / Credit", "AMOUNT|PAID|PAYMENT|CREDIT", R::Amount));
    c.push_back(sheetColumn(first + 2, "TDS", "TDS|TAX", R::Amount));
    c.push_back(sheetColumn(first + 3, "Surcharge", "SURCHARGE", R::Amount));
    c.push_back(sheetColumn(first + 4, cess, "CESS", R::Amount));
    c.push_back(sheetColumn(first + 5, "Total Tax Deducted (TDS + Surcharge +Ed. Cess)", "TOTAL|DEDUCTED", R::Amount));
    c.push_back(sheetColumn(first + 6, "Total Tax Deposited", "DEPOSIT", R::Amount));
    c.push_back(sheetColumn(first + 7, "Date of Deduction", "DATE", R::Date));
}

// The layout of each sheet, as the import holds the sheet's headings and
// cells against it.
std::vector<tds::returns::SheetColumn> sheetColumns(int kind, bool older) {
    using tds::returns::sheetColumn;
    using R = tds::returns::CellRule;
    if (older && kind == 1) {
        std::vector<tds::returns::SheetColumn> c = {sheetColumn(0, "Challan SrNo", "CHALLAN", R::Serial),
                                                    sheetColumn(1, "Employee Reference Number", "REF|EMPLOYEE|SR"),
                                                    sheetColumn(2, "Employee PAN Number", "PAN", R::Pan),
                                                    sheetColumn(3, "Employee Name", "NAME", R::Name)};
        appendDeduction(c, 4, "Education Cess");
        c.push_back(sheetColumn(12, "Reason for Non-Deduction / Lower Deduction", "REASON|REMARK", R::Code));
        return c;
    }
    if (older) {
        // The older challan sheet is the common one's first fourteen
        // columns without "Fee".
        std::vector<tds::returns::SheetColumn> c;
        for (tds::returns::SheetColumn col : tds::returns::challanSheetColumns()) {
            if (col.column == 6 || col.column > 13) continue;
            if (col.column > 6) --col.column;
            std::vector<int> parts;
            for (int p : col.sumOf)
                if (p != 6) parts.push_back(p > 6 ? p - 1 : p);
            col.sumOf = std::move(parts);
            c.push_back(std::move(col));
        }
        return c;
    }
    if (kind == 2) return tds::returns::challanSheetColumns();
    if (kind == 3)
        return {sheetColumn(0, "Employee Reference Number", "REF|EMPLOYEE|SR|SERIAL|SL"),
                sheetColumn(1, "Employee PAN", "PAN", R::Pan),
                sheetColumn(2, "Employee Name", "NAME", R::Name),
                sheetColumn(3, "Category", "CATEGORY|GENDER|SEX|WOMAN|SENIOR", R::Code)};
    std::vector<tds::returns::SheetColumn> c = {sheetColumn(0, "Challan Sr.No.", "CHALLAN", R::Serial),
            sheetColumn(1, "Section Code", "SECTION|CODE", R::Code),
            sheetColumn(2, "Employee Reference Number", "REF|EMPLOYEE|SR"),
            sheetColumn(3, "Employee PAN Number", "PAN", R::Pan),
            sheetColumn(4, "PAN Ref Number", "REF"),
            sheetColumn(5, "Employee Name", "NAME", R::Name),
            sheetColumn(11, "State Code", "STATE", R::Code),
            sheetColumn(12, "PIN Code", "PIN|POSTAL|ZIP", R::Pin)};
    appendDeduction(c, 13, "Health and Education Cess");
    c.push_back(sheetColumn(21, "Remarks", "REMARK|REASON", R::Code));
    c.push_back(sheetColumn(22, "Certificate No. issued by the Assessing Officer u/s 197", "CERTIFICATE|197", R::Code));
    for (tds::returns::SheetColumn& a : tds::returns::addressSheetColumns(6)) c.push_back(std::move(a));
    return c;
}

// The columns past a sheet's fixed layout, as wide as the sheet: each of the
// kind of the grid column it fills.
std::vector<tds::returns::SheetColumn> widthColumns(int kind, bool older, const tds::files::Sheet& sheet) {
    using R = tds::returns::CellRule;
    const int width = sheet.columnCount();
    if (older && kind == 1) {
        // Sheet positions fill the grid's columns in order past the two the
        // import leaves empty (as the row builder places them).
        std::vector<R> kinds(size_t(older::Ded::Count), R::Text);
        for (const older::DedField& f : older::DeducteeFields())
            kinds[size_t(f.col)] = f.kind == older::FieldKind::Amount ? R::Amount
                                   : f.kind == older::FieldKind::Date ? R::Date
                                                                      : R::Text;
        kinds[size_t(older::Ded::ChSrNo)] = R::Serial;
        kinds[size_t(older::Ded::PAN)] = R::Pan;
        kinds[size_t(older::Ded::Reason)] = R::Code;
        // An income of another head, the taxable income and the tax due or
        // refunded may be below zero.
        for (int c : {older::Ded::C338, older::Ded::C339, older::Ded::C344, older::Ded::NetTax}) kinds[size_t(c)] = R::SignedAmount;
        std::vector<tds::returns::SheetColumn> out;
        for (int s = 13, col = 13; s < width && col < older::Ded::DeCode; ++s, ++col) {
            if (col == older::Ded::FlagOI || col == older::Ded::NetTax) ++col;
            if (col < older::Ded::DeCode)
                for (auto& c : tds::returns::kindColumns(s, s + 1, [&](int) { return kinds[size_t(col)]; })) out.push_back(c);
        }
        return out;
    }
    if (older)   // the annexure sums past the book-entry flag
        return tds::returns::kindColumns(13, std::min(width, int(older::Chl::InternalSrNo)), [](int) { return R::Amount; });
    if (kind == 2)   // the hidden amounts past the tax type
        return tds::returns::kindColumns(21, std::min(width, 21 + ChlCol::InternalSrNo - ChlCol::TDSInterest),
                                         [](int) { return R::Amount; });
    if (kind == 3)
        return tds::returns::kindColumns(4, width, [](int s) {
            const int col = salaryColumn(s);
            return col < 0 ? R::Text : SalaryColumnKind(col);
        });
    // The deductee sheet's further columns fill hidden text columns.
    return {};
}

} // namespace

tds::returns::CellRule SalaryColumnKind(int col) {
    using R = tds::returns::CellRule;
    namespace S = SD;
    if (col == S::PAN) return R::Pan;
    if (col == S::EmpFrom || col == S::EmpTo || col == S::SAFFrom || col == S::SAFTo || col == S::PayDate ||
        col == S::DedDate)
        return R::Date;
    if (S::isYesNoColumn(col)) return R::Flag;
    if (col == S::LandlordCount || col == S::LenderCount) return R::Code;
    if (col == S::SAFAvgRate) return R::Rate;
    if ((col >= S::LandlordPAN1 && col <= S::LandlordName4) || (col >= S::LenderPAN1 && col <= S::LenderName4))
        return (col - S::LandlordPAN1) % 2 == 0 ? R::Pan : R::Text;   // PAN and name pairs
    // An income of another head (a loss from a house), the totals built on
    // it and the tax still due or refunded may be below zero.
    if (col == S::IncomeSalary || col == S::IncomeOther || col == S::IncomeOtherSrc || col == S::GrossTotal ||
        col == S::TaxableIncome || col == S::Shortfall || col == S::GrossInclSAF)
        return R::SignedAmount;
    if (col >= S::Sal17_1 && col <= S::GrossInclSAF && col != S::FlagOI && col != S::FlagTaxPay &&
        col != S::HiddenDecode && col != S::InternalSrNo && col != S::SAFName)
        return R::Amount;
    // Names, the category text, the hidden flags and keys.
    return R::Text;
}

// The deductee master's category code for a sheet letter ("W" woman, "S"
// senior citizen, "G" general). What the employee's stored code already says
// and the letter does not contradict is kept (a senior woman stays "WS").
QString ImportedCategoryCode(const QString& letter, const QString& existing) {
    const QString l = letter.trimmed().toUpper();
    const QString e = existing.trimmed().toUpper();
    if (l == QLatin1String("W")) return e == QLatin1String("WS") ? e : QStringLiteral("W");
    if (l == QLatin1String("S")) {
        if (e == QLatin1String("WS") || e == QLatin1String("MS") || e == QLatin1String("ABV80")) return e;
        return e == QLatin1String("W") ? QStringLiteral("WS") : QStringLiteral("MS");
    }
    return e == QLatin1String("M") || e == QLatin1String("MS") ? QStringLiteral("M") : QStringLiteral("G");
}

SalaryImportRows::SalaryImportRows(const SalaryImportContext& context) : ctx_(context) {}
SalaryImportRows::~SalaryImportRows() = default;

tds::returns::FoundDeductee SalaryImportRows::find(const QString& pan) {
    tds::returns::DeducteeMatch m;
    m.drCode = ctx_.drCode;
    m.pan = pan;
    return employees_->find(m);
}

QString SalaryImportRows::storedSalaryRow(long long code) const {
    auto it = salaryRows_.find(Decimal(code).units());
    return it == salaryRows_.end() ? QStringLiteral("0") : it->second;
}

QStringList SalaryImportRows::operator()(const tds::files::Sheet& sheet, int r) {
    // The deductor's employees and its stored salary rows are read once,
    // inside the import's transaction, at its first row.
    if (!employees_) {
        // The older editor's employees are the deductor's or its group's.
        employees_ = std::make_unique<tds::returns::DeducteeIndex>(conn(), ctx_.drCode, ctx_.groupCode, ctx_.older);
        if (ctx_.kind == 3)
            conn().forEachRow(QStringLiteral("SELECT DECODE, SRNO FROM [24_Salary_Trans] WHERE DRCODE = ? AND "
                                             "PREV_YEAR = ? AND FQUARTER = ? ORDER BY SRNO"),
                              {Value(ctx_.drCode), Value(ctx_.prevYear.trimmed()), Value(ctx_.quarterNo)},
                              [this](const tds::db::RowView& row) {
                                  if (row.isNull(0)) return;
                                  salaryRows_.emplace(row.toDecimal(0).units(), row.text(1));
                              });
    }
    const int cols = ctx_.gridCols;
    if (width_ < 0) width_ = sheet.columnCount();   // of the whole sheet, read once
    const int width = width_;
    auto c = [&sheet, r](int s) { return sheet.cell(r, s).toText(); };
    QStringList cells;
    for (int i = 0; i < cols; ++i) cells << QString();
    auto put = [&cells, cols](int col, const QString& text) {
        if (col >= 0 && col < cols) cells[col] = text;
    };
    if (ctx_.older && ctx_.kind == 1) {
        // Sheet positions fill the grid's columns in order, with "Flag O I"
        // (25) and "Net Tax Payable / Refundable" (45) passed over.
        for (int s = 0, col = 0; s < width && col < older::Ded::DeCode; ++s, ++col) {
            if (col == older::Ded::FlagOI || col == older::Ded::NetTax) ++col;
            if (col < older::Ded::DeCode) put(col, c(s));
        }
        const QString pan = tds::returns::sheetPan(sheet, r, 2);
        const QString name = cut(c(3), 75);
        put(older::Ded::PAN, pan);
        long long code = find(pan).code;
        if (code == 0) {
            code = tds::returns::addDeductee(conn(), {{QStringLiteral("DName"), Value(name)},
                                                      {QStringLiteral("PAN"), Value(pan)},
                                                      {QStringLiteral("State"), Value(QStringLiteral("11"))},
                                                      {QStringLiteral("DrCode"), Value(ctx_.drCode)},
                                                      {QStringLiteral("GCODE"), Value(ctx_.groupCode)},
                         {QStringLiteral("DeducteeType"), Value(kEmployeeType)}});
            employees_->added(code, pan, name, ctx_.drCode, ctx_.groupCode, QString());
        }
        put(older::Ded::DeCode, QString::number(code));
        put(older::Ded::SrNo, QString());
    } else if (ctx_.older) {
        for (int s = 0; s < width && s < older::Chl::InternalSrNo; ++s) put(s, c(s));
    } else if (ctx_.kind == 1) {
        // The master and the grid keep a PAN in capitals.
        const QString pan = tds::returns::sheetPan(sheet, r, 3);
        const QString name = cut(c(5), 75);
        const QString panRef = cut(c(4), 10);
        const QString certNo = cut(c(22), 20);
        put(DedCol::ChSrNo, c(0));
        put(DedCol::SecCode, c(1));
        put(DedCol::Name, name);
        put(DedCol::RefNo, cut(c(2), 9));
        put(DedCol::PAN, pan);
        put(DedCol::PanRefNo, panRef);
        for (int s = 13; s <= 21; ++s) put(DedCol::DtPayCredit + (s - 13), c(s));
        put(DedCol::CertNo, certNo);
        // Further sheet columns fill the hidden field columns, never
        // the row's keys.
        for (int s = 23; s < width && DedCol::FirstField + (s - 23) <= DedCol::LastField; ++s)
            put(DedCol::FirstField + (s - 23), c(s));
        long long code = find(pan).code;
        if (code == 0) {
            code = tds::returns::addDeductee(
                conn(), {{QStringLiteral("DName"), Value(name)},
                         {QStringLiteral("PAN"), Value(pan)},
                         {QStringLiteral("Add1"), Value(cut(c(6), 75))},
                         {QStringLiteral("Add2"), Value(cut(c(7), 75))},
                         {QStringLiteral("Add3"), Value(cut(c(8), 75))},
                         {QStringLiteral("Add4"), Value(cut(c(9), 75))},
                         {QStringLiteral("Add5"), Value(cut(c(10), 75))},
                         {QStringLiteral("Pin"), Value(cut(c(12), 6))},
                         {QStringLiteral("State"), Value(cut(c(11), 2))},
                         {QStringLiteral("DrCode"), Value(ctx_.drCode)},
                         {QStringLiteral("GCODE"), Value(ctx_.groupCode)},
                         {QStringLiteral("DeducteeType"), Value(kEmployeeType)},
                         {QStringLiteral("DeRefNo"), Value(panRef)},
                         {QStringLiteral("CertNoIssued"), Value(certNo)}});
            employees_->added(code, pan, name, ctx_.drCode, ctx_.groupCode, QString());
        }
        put(DedCol::HiddenDecode, QString::number(code));
    } else if (ctx_.kind == 2) {
        for (int s = 0; s <= 15; ++s) put(s, c(s));
        const QString minorHead = c(16);
        put(ChlCol::MinorHead, DIZO_Main::GetTypeOfPaymentName(codeOf(minorHead)));
        put(ChlCol::MinorHeadCode, minorHead);
        put(ChlCol::Remarks, c(17));
        put(ChlCol::ChqDate, c(18));
        put(ChlCol::BankName, c(19));
        put(ChlCol::TaxAppl, DIZO_Main::GetTaxApplicableName(codeOf(c(20))));
        // Columns after the tax type take the cells after it, up to
        // the row's key, which stays empty for a new row.
        for (int s = 21; s < width && ChlCol::TDSInterest + (s - 21) < ChlCol::InternalSrNo; ++s)
            put(ChlCol::TDSInterest + (s - 21), c(s));
    } else {
        const QString pan = tds::returns::sheetPan(sheet, r, 1);
        for (int s = 0; s < width; ++s) put(salaryColumn(s), c(s));
        put(SalCol::PAN, pan);
        const tds::returns::FoundDeductee found = find(pan);
        long long code = found.code;
        QString category;
        if (code != 0) {
            category = ImportedCategoryCode(c(3), found.category);
            conn().execute(QStringLiteral("UPDATE DEDUCTEE_MASTER SET Ded_Category = ? WHERE DeCode = ?"),
                           {Value(category), Value(code)});
            employees_->setCategory(code, category);
        } else {
            category = ImportedCategoryCode(c(3), QString());
            code = tds::returns::addDeductee(conn(), {{QStringLiteral("DName"), Value(cut(c(2), 75))},
                                                      {QStringLiteral("PAN"), Value(pan)},
                                                      {QStringLiteral("State"), Value(QStringLiteral("11"))},
                                                      {QStringLiteral("DrCode"), Value(ctx_.drCode)},
                                                      {QStringLiteral("GCODE"), Value(ctx_.groupCode)},
                         {QStringLiteral("DeducteeType"), Value(kEmployeeType)},
                                                      {QStringLiteral("Ded_Category"), Value(category)}});
            employees_->added(code, pan, cut(c(2), 75), ctx_.drCode, ctx_.groupCode, category);
        }
        put(SalCol::Category, tds::masters::categoryWords(category, tds::masters::CategoryWords::Salary));
        put(SalCol::HiddenDecode, QString::number(code));
        put(SalCol::InternalSrNo, storedSalaryRow(code));
    }
    return cells;
}

tds::returns::SheetImport SheetImport24(int kind, bool older) {
    tds::returns::SheetImport import;
    import.sheetName = kind == 1 ? QStringLiteral("deductee") : kind == 2 ? QStringLiteral("challan") : QStringLiteral("salary");
    import.keyColumns = kind == 2 ? std::vector<int>{0, 1} : std::vector<int>{0, 1, 2};
    import.columns = sheetColumns(kind, older);
    import.sheetColumns = [kind, older](const tds::files::Sheet& s) { return widthColumns(kind, older, s); };
    // A salary row is told by its employee's name (the reference number may
    // be left empty).
    if (kind == 3 && !older) import.rowKey = 2;
    if (older) import.sheetName = kind == 1 ? QStringLiteral("DEDUCTEEDETAILS") : QStringLiteral("Challan");
    return import;
}

tds::files::Sheet ExportedSheet24(int kind, const tds::ui::FlexGrid& grid, bool older) {
    const tds::returns::SheetImport import = SheetImport24(kind, older);
    using R = tds::returns::CellRule;
    tds::returns::GridSheetPlan plan;
    // The sheet column each grid column fills, as the import places it.
    std::vector<std::pair<int, int>>& placed = plan.placed;   // sheet column, grid column
    int& width = plan.width;
    if (older && kind == 1) {
        // By position over the grid's columns to the employee's code,
        // "Flag O I" and "Net Tax Payable / Refundable" passed over (the
        // totals work them out).
        for (int col = 0; col < older::Ded::DeCode; ++col)
            if (col != older::Ded::FlagOI && col != older::Ded::NetTax) placed.push_back({width++, col});
    } else if (older) {
        // By position to the row's key, which stays out.
        for (int col = 0; col < older::Chl::InternalSrNo; ++col) placed.push_back({width++, col});
    } else if (kind == 1) {
        const std::pair<int, int> fixed[] = {{0, DedCol::ChSrNo}, {1, DedCol::SecCode}, {2, DedCol::RefNo},
                                             {3, DedCol::PAN},    {4, DedCol::PanRefNo}, {5, DedCol::Name},
                                             {22, DedCol::CertNo}};
        placed.assign(std::begin(fixed), std::end(fixed));
        for (int s = 13; s <= 21; ++s) placed.push_back({s, DedCol::DtPayCredit + (s - 13)});
        width = 23;
        // The hidden field columns that hold anything, to the last of them.
        int last = -1;
        for (int r = 1; r < grid.Rows(); ++r)
            for (int c = DedCol::FirstField; c <= DedCol::LastField; ++c)
                if (!grid.TextMatrix(r, c).trimmed().isEmpty()) last = std::max(last, c);
        for (int c = DedCol::FirstField; c <= last; ++c) placed.push_back({23 + (c - DedCol::FirstField), c});
        width = std::max(width, 24 + last - DedCol::FirstField);
        // The deductee master's address, state and PIN of each employee.
        plan.more = [&grid](int r, const std::function<void(int, const QString&)>& put) {
            const tds::db::Recordset m = conn().query(
                QStringLiteral("SELECT Add1, Add2, Add3, Add4, Add5, State, Pin FROM DEDUCTEE_MASTER WHERE DeCode = ?"),
                {Value(numberOf(grid.TextMatrix(r, DedCol::HiddenDecode)))});
            if (!m.eof())
                for (int i = 0; i < 7; ++i) put(6 + i, m.field(i).toText().trimmed());
        };
    } else if (kind == 2) {
        for (int s = 0; s <= 15; ++s) placed.push_back({s, s});
        placed.push_back({16, ChlCol::MinorHeadCode});
        placed.push_back({17, ChlCol::Remarks});
        placed.push_back({18, ChlCol::ChqDate});
        placed.push_back({19, ChlCol::BankName});
        for (int c = ChlCol::TDSInterest; c < ChlCol::InternalSrNo; ++c) placed.push_back({21 + (c - ChlCol::TDSInterest), c});
        width = 21 + ChlCol::InternalSrNo - ChlCol::TDSInterest;
        plan.more = [&grid](int r, const std::function<void(int, const QString&)>& put) {
            const QString type = DIZO_Main::GetTaxApplicableCode(grid.TextMatrix(r, ChlCol::TaxAppl));
            put(20, type == QLatin1String("3") ? QString() : type);
        };
    } else {
        for (int s = 0;; ++s) {
            const int c = salaryColumn(s);
            if (s > 3 && s + 28 >= SalCol::Count) break;
            if (c >= 0) placed.push_back({s, c});
            width = s + 1;
        }
        plan.more = [&grid](int r, const std::function<void(int, const QString&)>& put) {
            put(3, tds::masters::categoryLetter(tds::masters::categoryCodeOfWords(grid.TextMatrix(r, SalCol::Category))));
        };
    }
    if (!older)
        plan.ruleAt = [&import, kind](int s) {
            if (kind == 2 && s >= 21) return R::Amount;
            if (kind == 3 && s >= 4) {
                const int c = salaryColumn(s);
                return c < 0 ? R::Text : SalaryColumnKind(c);
            }
            return tds::returns::ruleOf(import.columns, s);
        };
    return tds::returns::gridSheet(grid, import, plan);
}

void Frm24_Q_NewLatest::cmdImportOlder_Click(int kind) {
    importKind_ = kind;
    if (mun_Download) mun_Download->popup(QCursor::pos());
}

void Frm24_Q_NewLatest::mum_Excel_Click() {
    ShowImportTips(0);
    if (importKind_ == 1) ImportFromExcel(flx, 1);
    else ImportFromExcel(Flx1, 2);
}

void Frm24_Q_NewLatest::mun_DBF_Click() {
    tds::ui::msgBox(QStringLiteral("This facility will available with next updation."), tds::ui::MsgButtons::OK,
                    tds::ui::MsgIcon::Information, QString(), this);
}

void Frm24_Q_NewLatest::ShowImportTips(int kind) {
    if (kind != 0) return;
    const QStringList lines = {
        QStringLiteral("Tips for Importing from Excel file"),
        QString(),
        QStringLiteral("The workbook follows the layout of the e-TDS return preparation utility's Excel template."),
        QStringLiteral("When you are importing the data, we will import it into the software according the data "
                       "format specified by the NSDL. There are restrictions in the fields. Please refer the Excel "
                       "file given by VLR. We put the comments on every field that you have to enter the data."),
        QStringLiteral("If the entered data in excel cell is greater than the max length specified in the comment, "
                       "the software will import only upto the maximum length specified."),
        QString(),
        QStringLiteral("Example :"),
        QStringLiteral("The field length of the Name is 75 characters. If the entered value in the cell is more that "
                       "75 characters, then the software will accept starting 75 characters only."),
    };
    tds::ui::msgBox(lines.join(QChar(13)), tds::ui::MsgButtons::OK, tds::ui::MsgIcon::Information, QString(), this);
}

namespace {

// The empty workbook of a kind's layout (1 deductions, 2 challans, 3 salary
// details; the older edition's deductions and challans): the example values
// of the columns the portal checks or the import looks up (the section of
// salaries, a bank branch's BSR code, a challan number, the minor head of a
// regular payment, a category letter), a deduction whose figures agree, and
// the salary sheet's columns past its fourth headed as `grid` heads the
// columns they fill.
tds::returns::LayoutWorkbook layoutWorkbook24(int kind, bool older, const tds::ui::FlexGrid& grid, int yearEnd) {
    tds::returns::LayoutWorkbook book;
    const QString amountPaid = QStringLiteral("50000.00"), tds = QStringLiteral("1000.00"), cess = QStringLiteral("40.00"),
                  total = QStringLiteral("1040.00"), zero = QStringLiteral("0.00");
    if (older && kind == 1) {
        book.fileName = QStringLiteral("Form24Deductees.xlsx");
        book.width = older::Ded::C330;   // the columns the grid shows
        book.example = {{5, amountPaid}, {6, tds}, {7, zero}, {8, cess}, {9, total}, {10, total}, {12, QString()}};
    } else if (older) {
        book.fileName = QStringLiteral("Form24Challans.xlsx");
        book.width = older::Chl::TDSInterest;   // to the book-entry flag
        book.example = {{1, QStringLiteral("192")}, {8, QString()}, {9, QStringLiteral("0510308")},
                        {11, QStringLiteral("00123")}, {12, QStringLiteral("N")}};
    } else if (kind == 1) {
        book.fileName = QStringLiteral("Form24Deductees.xlsx");
        book.width = 23;
        book.example = {{1, QStringLiteral("92B")}, {4, QString()},     {11, QStringLiteral("19")}, {14, amountPaid},
                        {15, tds},                  {16, zero},         {17, cess},                 {18, total},
                        {19, total},                {21, QString()},    {22, QString()}};
    } else if (kind == 2) {
        book.fileName = QStringLiteral("Form24Challans.xlsx");
        book.width = 21;
        book.example = {
            {1, QStringLiteral("92B")}, {9, QString()}, {10, QStringLiteral("0510308")}, {12, QStringLiteral("00123")},
            {13, QStringLiteral("N")},  {14, QString()}, {15, QString()},                 {16, QStringLiteral("200")},
            {18, QString()},            {19, QStringLiteral("Example Bank")},             {20, QString()},
        };
    } else {
        book.fileName = QStringLiteral("Form24Salary.xlsx");
        for (int s = 0;; ++s) {
            if (s > 3 && s + 28 >= SalCol::Count) break;
            book.width = s + 1;
            if (s < 4) continue;
            // A column the import passes over, or one of a field the grid
            // heads by no caption (kept for no statement), says so.
            const int c = salaryColumn(s);
            const QString caption = c >= 0 && c < grid.Cols() ? grid.TextMatrix(0, c).simplified() : QString();
            if (caption.isEmpty()) {
                book.example[s] = QString();
                book.headings[s] = QStringLiteral("(not used)");
            } else {
                book.headings[s] = caption;
            }
        }
        book.example[3] = QStringLiteral("G");   // W woman, S senior citizen, G general
        // The salary sheet is the year's.
        book.date = QDate(yearEnd - 1, 4, 1);
    }
    return book;
}

} // namespace

tds::returns::SheetImport Frm24_Q_NewLatest::sheetImport(int kind) const {
    tds::returns::SheetImport import = SheetImport24(kind, older());
    // "Empty Workbook" beside each import; its refusals of a layout name it.
    import.layoutCommand = true;
    // The deduction's dates of payment and of deduction, the challan's of
    // deposit, against the statement's quarter; the salary sheet is the
    // year's.
    const int yearEnd = int(tds::values::numericValueDouble(PrevYear));
    if (kind == 1)
        import.period = tds::returns::statementPeriod(yearEnd, QuarterNo, older() ? std::vector<int>{4, 11} : std::vector<int>{13, 20},
                                                      false);
    else if (kind == 2)
        import.period = tds::returns::statementPeriod(yearEnd, QuarterNo, {older() ? 10 : 11}, true);
    return import;
}

void Frm24_Q_NewLatest::cmdLayout_Click(int kind) {
    try {
        tds::ui::FlexGrid* grid = kind == 1 ? flx : kind == 2 ? Flx1 : flxSal;
        tds::returns::writeLayoutWorkbook(
            this, sheetImport(kind),
            layoutWorkbook24(kind, older(), *grid, int(tds::values::numericValueDouble(PrevYear))));
    } catch (const std::exception& e) {
        tds::ui::msgBox(QString::fromUtf8(e.what()), tds::ui::MsgButtons::OK, tds::ui::MsgIcon::Exclamation, QString(), this);
    }
}

void Frm24_Q_NewLatest::mum_Layout_Click() { cmdLayout_Click(importKind_ == 1 ? 1 : 2); }

void Frm24_Q_NewLatest::ImportFromExcel(tds::ui::FlexGrid* grid, int kind) {
    tds::returns::SheetImport import = sheetImport(kind);
    import.rowsCalled = kind == 1 ? QStringLiteral("deduction") : kind == 2 ? QStringLiteral("challan")
                                                                            : QStringLiteral("salary detail");
    import.keepBlankRow = true;
    // "Importing..." with the bar over the sheet's rows.
    import.reading = [this] {
        lblStat->setText(QStringLiteral("Importing..."));
        lblStat->show();
        pbr->setRange(0, 0);
        pbr->show();
    };
    import.progress = [this](int done, int total) {
        if (pbr->maximum() != std::max(total, 1)) pbr->setRange(0, std::max(total, 1));
        pbr->setValue(std::min(done, pbr->maximum()));
    };
    struct EndProgress {
        Frm24_Q_NewLatest& w;
        ~EndProgress() {
            w.pbr->hide();
            w.lblStat->hide();
        }
    } end{*this};
    SalaryImportRows buildRow({kind, DeductorCode, GroupCode, PrevYear, QuarterNo, grid->Cols(), older()});
    try {
        import.statement = tds::returns::statementName(conn(), DeductorCode, QStringLiteral("24"), QuarterNo,
                                                       int(tds::values::numericValueDouble(PrevYear)));
        if (tds::returns::importSheetRows(this, grid, import, std::ref(buildRow)) < 0) return;
        call(hooks.SetTotals_Challan);
        call(hooks.SetChlDedTotals);
        call(hooks.SetTotals);
        if (hooks.SetTotals_Salary) hooks.SetTotals_Salary(-1);
        call(hooks.SetGrdColor);
    } catch (const std::exception& e) {
        tds::ui::msgBox(QString::fromUtf8(e.what()), tds::ui::MsgButtons::OK, tds::ui::MsgIcon::Critical,
                        QStringLiteral("Error"), this);
    }
}

} // namespace tds::salary
