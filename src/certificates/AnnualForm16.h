#pragma once
// The annual Form 16 (and Form 16AA) print: the work table Z_16_Annual that
// the three annual layouts read, filled from the employees' FORM_16_Annual
// rows, their tax-deposited rows (F16_GRD1_ANNUAL) and the deductor's 24Q
// statement rows of the year, and the print of that table through the
// report host.
//
// One fill and one print for both callers: the certificate generator fills
// the table for every ticked employee and prints them as one report; the
// annual worksheet fills it for its one employee and prints with three
// formulas more (the employee, the amount and its words). The layout is
// chosen by the year end among the caller's own: the worksheet's three
// (before 2011, 2011 to 2018, 2019 on), the generator's two (up to 2018,
// 2019 on).
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <vector>
#include <QString>
#include <QStringList>

#include "certificates/Form16Sources.h"
#include "platform/core/decimal.h"
#include "platform/db/value.h"
#include "returns/common/StatementPrints.h"

class QWidget;
namespace tds::db { class Connection; }

namespace tds::certificates::annual {

struct AnnualFill {
    int drCode = 0;
    QString year;                      // year end, four digits
    std::vector<long long> deCodes;    // in print order; 0 is passed over
    // Told after each employee: employees done, employees in all.
    std::function<void(int, int)> progress;
    // Certificate numbers given for the print (the generator's grid), by
    // employee: printed, and stored as the annual row's (TDSCIRC).
    std::map<long long, QString> certNos = {};
};

// The employee's total tax deposited: the sum of TotTaxDepo of its
// F16_GRD1_ANNUAL rows of the deductor and year (a NULL counts 0).
Decimal TotalTaxDeposited(tds::db::Connection& db, int drCode, const QString& year, long long deCode);

// Empties Z_16_Annual and Z_16_Annual_Dep and writes one row per employee
// that has a FORM_16_Annual row of the deductor and year, with its
// tax-deposited rows (F16_GRD1_ANNUAL) and the amounts paid in each
// quarter, in one transaction. A failure throws and leaves the tables as
// they were. Returns the rows written.
int FillAnnualWorkTable(tds::db::Connection& db, const AnnualFill& fill);

// What Part A of a filled certificate cannot state: the quarters of the
// year without a 24Q statement of the deductor (not imported or entered, so
// Part A shows nothing paid, deducted or deposited in them), and the
// particulars of the quarter 4 statement left blank, in the words the
// message names them by ("the responsible person's father's name").
struct PartAGap {
    long long deCode = 0;
    std::vector<int> missingQuarters;
    QStringList blankParticulars;
    bool empty() const { return missingQuarters.empty() && blankParticulars.isEmpty(); }
};
// The gaps of every certificate of the work table Z_16_Annual of the
// deductor and year, in the table's order; certificates without a gap are
// left out.
std::vector<PartAGap> PartAGaps(tds::db::Connection& db, int drCode, const QString& year);

// One employee's certificate given whole by its caller (the 24Q editor's and
// a correction's Form 16): the annual row's columns and values
// (tds::salary::AnnualForm16Fields), the tax-deposited rows and the amounts
// paid by quarter. The certificate number is the employee's annual row's.
struct GivenCertificate {
    int drCode = 0;
    QString year;
    long long deCode = 0;
    std::vector<std::pair<QString, tds::db::Value>> columns;
    std::vector<StatementDeposit> deposits;
    std::array<Decimal, 4> paid{};
    // The TDS circle Part A prints; none: as the employee's Form 16
    // worksheet of the year stored it.
    std::optional<QString> circle;
};
// Empties the work tables and writes the one certificate, as
// FillAnnualWorkTable writes a stored one; one transaction. Returns 1.
int FillGivenWorkTable(tds::db::Connection& db, const GivenCertificate& certificate);

// Whose layouts a print takes.
enum class LayoutOwner { Worksheet, Generator };

// The layout of a year end. The worksheet's: "\Report\f16_Q_Annual.rpt"
// before 2011, "\Report\f16Q_Annual_New.rpt" 2011 to 2018; the
// generator's: "\Report\f16_Q_Annual_New.rpt" up to 2018; both
// "\Report\f16_Q_Annual_2019_Onward.rpt" from 2019.
QString ReportFileFor(int yearEnd, LayoutOwner layouts = LayoutOwner::Worksheet);

struct AnnualPrint {
    int drCode = 0;
    QString year;
    QString formName = QStringLiteral("16");   // "16" or "16AA": the FrmName formula
    bool showAck = true;                       // the receipt numbers of the four statements
    // The worksheet's one employee: its code and certified total give the
    // formulas DeCode, Amount and AmtInWords.
    std::optional<long long> deCode;
    Decimal total;
    LayoutOwner layouts = LayoutOwner::Worksheet;
};

// The formulas in their order: the generator's five (DrCode, Prev_Year,
// FQUARTER, showAck, FrmName), the worksheet's eight (DrCode, Prev_Year,
// Amount, AmtInWords, DeCode, FQUARTER, showAck, FrmName).
QStringList AnnualFormulas(const AnnualPrint& print);

// Prints the filled work table with the year's layout (Form 16AA: its own,
// "\Report\f16AA_Q_Annual.rpt", whatever the year): a preview window
// owned by `parent` (returned), or the PDF file of `output`. Throws
// tds::report::ReportError (and database errors).
// `progress` is told after each certificate is laid out.
QWidget* PrintAnnualForm16(tds::db::Connection& db, const AnnualPrint& print, const tds::returns::ReportOutput& output,
                           QWidget* parent, std::function<void(int, int)> progress = {});

// The Form 16 of a quarterly worksheet (the 24Q editor's, a correction's):
// for year ends from 2010 the employee's certificate on the official form
// of the year, Part A and Part B, printed by the generator's layout from
// the chosen entry's `fillCertificate`; before 2010, or for an entry
// without one, the worksheet's own layout. False when it failed (thrown
// errors are the caller's).
bool PrintCurrentForm16(form16::Worksheet& w, const form16::PrintFigures& f);

} // namespace tds::certificates::annual
