#pragma once
// The salary details (Annexure II) of a 24Q correction without the window:
// the rows of flxSal loaded from 24_Salary_Trans_CORR, else from the filed
// 24_Salary_Trans, else seeded from the filed 24_DEDUCTEE_TRANS rows; their
// save with each employee's FORM_16_CORR row; the tax of a row.
//
// The correction's 128 columns (Corr24Sal::) are the main editor's salary
// details (SD::) less a few, plus the mode and the filed values: its stored
// rows load and save through the salary details' own load and store maps,
// given Corr24SalColumnOf.
#include <functional>
#include <map>
#include <vector>
#include <QString>
#include <QStringList>
#include "platform/db/connection.h"
#include "returns/salary/SalaryDetailsData.h"
#include "returns/salary/SalaryDetailsGrid.h"
#include "revised/Corr24Columns.h"

namespace tds::ui {
class FlexGrid;
}

namespace tds::revised {

// The flxSal column of a salary details column (-1 where the correction has
// none: the special allowance of section 10(14) and the 80CCH columns).
int Corr24SalColumnOf(int sdCol);

// The employee masters of a list of codes, read in a few queries.
struct EmployeeMaster {
    QString name, pan, category, refNo;
};
std::map<qint64, EmployeeMaster> ReadEmployeeMasters(db::Connection& c, std::vector<qint64> codes);

// The texts the correction shows for a master's category code ("Above 80"
// for "ABV80").
QString Corr24CategoryText(const QString& code);

enum class Corr24SalarySource { None, Correction, Filed, Seeded };
struct Corr24SalaryRows {
    std::vector<QStringList> rows;   // Corr24Sal::Count cells each
    Corr24SalarySource source = Corr24SalarySource::None;
};
// The statement's salary rows from the first source that has any (see the
// header comment). Every row is read before any is returned; NULLs give
// empty cells. Correction rows keep their mode, key and filed values; filed
// rows come without mode and key, their PAN and gross total income in the
// "Last" columns and their gross 80C-family cells filled from the deduction
// cells where 0; seeded rows are the deduction rows with a salary, each with
// the employee's whole-year TDS. Throws on failure.
Corr24SalaryRows ReadCorr24SalaryRows(db::Connection& c, const Corr24Key& key,
                                      const std::function<void(int, int)>& progress = {});

// Stores every named row of flxSal in one transaction (see the source):
// inserted under the next SRNO when it has no key, else updated within the
// statement; each employee's FORM_16_CORR row created or refreshed. A named
// row without an employee code refuses the save before anything is written:
// returns its grid row. Keys and SD record numbers reach the grid after the
// commit only; returns -1 when saved. Throws on failure with tables and grid
// as they were.
int SaveCorr24SalaryRows(db::Connection& c, const Corr24Key& key, tds::ui::FlexGrid& flxSal,
                         const std::function<void(int, int)>& progress = {});

// The row arithmetic of the salary details over the correction's salary
// grid: no 80CCH columns, the gross total including the superannuation
// repayment without the fund's answer.
tds::salary::SalaryArithmetic Corr24SalaryArithmetic();

// The cells the tax of a row reads and writes.
tds::salary::SalaryTaxColumns Corr24TaxColumns();
// Income tax, surcharge and cess of a grid row (78, 84, 85) from its
// taxable income; false, with nothing written, for a year end without a
// slab table.
bool CalculateCorr24Tax(tds::ui::FlexGrid& flxSal, int row, const QString& yearEnd);

// The employee chosen in a row by the name's look-up: serial number (from
// the statement's correction or filed salary rows, else its deduction rows,
// else any deduction row of the deductor), code, PAN, name and category from
// the master when it has the employee, the period of the year and the
// whole-year TDS (columns 90 and 98).
bool FillCorr24Employee(db::Connection& c, const Corr24Key& key, QStringList& row, long long deCode);

// The salary page's keys and editor over flxSal: what a key opens, the
// Enter walks, the editor's keys, lengths, checks and follow-ups, the update
// mode's rules, the columns kept from Ctrl+V and Delete, the row copy, the
// look-up and the stored-row delete of the correction.
tds::salary::SalaryEntryLayout Corr24SalaryEntryLayout();

} // namespace tds::revised
