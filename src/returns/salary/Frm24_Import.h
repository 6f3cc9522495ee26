#pragma once
// The grid rows of one workbook import of the salary statement editor, built
// from its sheet row by row (Frm24_Q_NewLatest::ImportFromExcel): employees
// are found by PAN among the deductor's employees, or added to
// DEDUCTEE_MASTER, on the shared connection inside the import's transaction.
// The deductor's employees and stored salary rows are read once, at the
// first row, and kept up to date with what the import adds.
#include <memory>
#include <unordered_map>
#include <QString>
#include <QStringList>

#include "returns/common/GridImport.h"

namespace tds::files { struct Sheet; }
namespace tds::ui { class FlexGrid; }

namespace tds::salary {

struct SalaryImportContext {
    int kind = 1;          // 1 deductee sheet, 2 challan sheet, 3 salary sheet
    int drCode = 0;        // the statement's deductor and its group
    int groupCode = 0;
    QString prevYear;      // the statement's year end and quarter
    int quarterNo = 0;
    int gridCols = 0;      // columns of the grid the rows go to
    // The older editor's sheets: "DEDUCTEEDETAILS" by position into its 48
    // columns ("Flag O I" and "Net Tax Payable / Refundable" left empty), an
    // employee found by PAN among the deductor's (or its group's) or added;
    // "Challan" by position into its 20 columns.
    bool older = false;
};

// The deductee master's category code for a category letter of a salary
// sheet ("W" woman, "S" senior citizen, "G" general); what the employee's
// stored code already says and the letter does not contradict is kept (a
// senior woman stays "WS").
QString ImportedCategoryCode(const QString& letter, const QString& existing);

// The sheet of a kind (1 deductions, 2 challans, 3 salary details) of the
// current edition, or (`older`) of the older edition's deductions and
// challans, as its import reads it, and a grid's rows holding entries
// written in that layout (beside the current edition's deductions the
// deductee master's address, state and PIN of each employee), for the
// export the import reads back.
tds::returns::SheetImport SheetImport24(int kind, bool older = false);
tds::files::Sheet ExportedSheet24(int kind, const tds::ui::FlexGrid& grid, bool older = false);

// What a column of the salary details grid (SD::) takes from a workbook:
// dates, Yes/No flags, PANs, counts, a rate, amounts (those that may be a
// loss or a refund of either sign) and texts.
tds::returns::CellRule SalaryColumnKind(int sdCol);

class SalaryImportRows {
public:
    explicit SalaryImportRows(const SalaryImportContext& context);
    ~SalaryImportRows();
    SalaryImportRows(const SalaryImportRows&) = delete;
    SalaryImportRows& operator=(const SalaryImportRows&) = delete;
    // The grid row of sheet row `row` (one text per grid column).
    QStringList operator()(const tds::files::Sheet& sheet, int row);

private:
    tds::returns::FoundDeductee find(const QString& pan);
    QString storedSalaryRow(long long code) const;
    SalaryImportContext ctx_;
    std::unique_ptr<tds::returns::DeducteeIndex> employees_;
    std::unordered_map<std::int64_t, QString> salaryRows_;   // first SRNO of each DECODE (its units)
    int width_ = -1;                                         // the sheet's columns
};

} // namespace tds::salary
