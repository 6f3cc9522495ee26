#pragma once
// The Form 16 and Form 16AA worksheets of a 24Q correction: the Form 16
// engine with the correction family. A worksheet is read from
// FORM_16_CORR (its rebates and deposits likewise), else from the filed
// FORM_16 family; a save writes the correction tables only, so the filed
// certificate is never changed. The employees are the correction window's
// deduction rows, read by their column captions; the print reads the
// correction rows through the same layouts as the filed certificate (the
// formula "Corr=1"), in the normal or the text-mode look.
#include <functional>
#include <vector>
#include <QString>

#include "certificates/Form16Worksheet.h"

class QWidget;
namespace tds::ui { class FlexGrid; }

namespace tds::revised {

class Frm24_Q_NewLatest;

class frm16QCorr {
public:
    static tds::certificates::form16::WorksheetParams params(const QString& formNo);
    // The rows of a grid whose row 0 holds the column captions, until the
    // first row without a challan serial ("Challan Sr.No.", in the older
    // correction window "Challan SrNo"); for "16AA" only the rows without an
    // 80GG figure ("341").
    static std::vector<tds::certificates::form16::EmployeeEntry> gridEmployees(const tds::ui::FlexGrid& grid,
                                                                               const QString& formNo);
    // The employees of a correction: its deduction rows by caption; where
    // an employee's rows carry no salary figure and the salary rows (SD::
    // columns) hold the employee, the certificate of that salary row (as
    // the 24Q editor's, Form16Sources.h), the tax deducted over the year's
    // deductions with this quarter's as corrected; then every employee of
    // a salary row the deduction rows do not name.
    static std::vector<tds::certificates::form16::EmployeeEntry> statementEmployees(
        const tds::ui::FlexGrid& grid, const std::vector<QStringList>& salaryRows,
        const tds::certificates::form16::Key& key, const QString& formNo);
    // The salary rows of a 24Q correction window's salary tab as SD::
    // rows (rows marked for deletion and rows without an employee left
    // out); the statement's stored ones while the tab holds none.
    static std::vector<QStringList> windowSalaryRows(Frm24_Q_NewLatest& window);
    // Opens the worksheet modally for the correction window's statement;
    // returns when it is closed.
    static void ShowForm(Frm24_Q_NewLatest& window, const QString& formNo);
    // The same for any correction window: its statement and its deduction
    // grid (asked afresh at every choice; null when the window is gone),
    // and its salary rows (SD:: columns) when it has them.
    static void ShowForm(QWidget* owner, const tds::certificates::form16::Key& key,
                         std::function<const tds::ui::FlexGrid*()> grid, const QString& formNo,
                         std::function<std::vector<QStringList>()> salaryRows = {});
    // Hooks "Form No &16..." and "Form No 16&AA" of the 24Q correction window.
    static void Register();
    // The worksheet open now (tests drive it while ShowForm waits).
    static tds::certificates::form16::Worksheet* instance();
};

} // namespace tds::revised
