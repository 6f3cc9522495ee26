#pragma once
// The annual Form 16 (or Form 16AA) worksheet of one employee, opened by a
// double-click in the generator's list: the worksheet engine given the
// annual parameters (the 67 lines of the year class, FORM_16_Annual and
// F16_GRD1_ANNUAL, the ten tax-deposited columns), seeded from the
// employee's fourth-quarter salary details or, with "Load Existing Entry",
// loaded from the stored worksheet; its 80C, other chapter VI-A and detail
// lines open their list dialogs (frmDed16.h); Print saves, fills and prints
// through the one annual print (AnnualForm16.h); for Form 16AA Next saves
// and opens the Form 16AA particulars (frm16AA_q with the annual tables).
#include <memory>
#include <vector>
#include <QString>
#include <QStringList>

#include "certificates/Form16Worksheet.h"

class QWidget;

namespace tds::certgen {

namespace f16 = tds::certificates::form16;

class frm16_Annual_New {
public:
    // The engine's parameters of a form ("16" or "16AA") and year end.
    static f16::WorksheetParams Params(const QString& formNo, int yearEnd, int quarter = 0);
    // The window for one employee, its entry chosen (so seeded), not shown.
    static std::unique_ptr<f16::Worksheet> Create(const QString& e_PrYr, int e_DrCode, long long e_DeCode,
                                                  const QString& e_FrmNo, const QString& e_Drname, int e_FQuarter,
                                                  QWidget* frm);
    // Shows it modally; returns when it is closed.
    static void ShowForm(const QString& e_PrYr, int e_DrCode, long long e_DeCode, const QString& e_FrmNo,
                         const QString& e_Drname, int e_FQuarter, QWidget* frm);
    // The generator's double-click opens this window.
    static void Register();
};

// Seeds the worksheet from the employee's fourth-quarter salary row(s)
// (read through the salary details' loader), the certificate number of
// the year (else the year before) and the year's tax deducted.
void GetDetailsFromGrid(f16::Worksheet& w, long long deCode);
// After a stored worksheet is loaded: the detail lists' totals into their
// lines and the year rules.
void LoadDeductRows(f16::Worksheet& w, long long deCode);
// The employee's tax-deposited rows of the year from the statement's
// deduction rows, as the ten grid columns' texts.
std::vector<QStringList> StatementDeposits(int drCode, const QString& year, long long deCode);
// The limits applied after a deductible amount of the 80C family was typed.
void ApplyTypedLimits(f16::Worksheet& w, f16::Cell at);

} // namespace tds::certgen
