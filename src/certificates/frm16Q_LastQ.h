#pragma once
// frm16Q_LastQ: the Form 16 worksheet of the 24Q editor's quarter, reached
// by the editor's "Form No &16..." button on its Form 27A page (which stores
// the page first). A thin window over the Form 16 engine (Form16Worksheet.h):
// the 47-line quarterly layout over FORM_16, FORM_16_REB and F16_GRD1, the
// editor's employees read afresh at every choice, printed as
// "\Report\f16_Q.rpt".
#include <QPointer>
#include "certificates/Form16Worksheet.h"

namespace tds::salary { class Frm24_Q_NewLatest; }

namespace tds::certificates {

class frm16Q_LastQ {
public:
    static form16::WorksheetParams params();
    // Opens the worksheet (modeless) for the year end, deductor and quarter;
    // e_DeCode is 0, e_FrmNo "16".
    static form16::Worksheet* ShowForm(const QString& e_PrYr, int e_DrCode, long long e_DeCode, const QString& e_FrmNo,
                                       const QString& e_Drname, int e_FQuarter, form16::EmployeeSource source,
                                       QWidget* parent);
    // The employees of an open 24Q editor: its deduction rows (employee,
    // challan serial, TDS, surcharge, the salary figures its hidden columns
    // hold) and, in quarter 4, the figures of the employee's stored salary
    // details. Empty once the editor is gone.
    static form16::EmployeeSource editorEmployees(QPointer<tds::salary::Frm24_Q_NewLatest> editor);
    // The window last opened (tests).
    static form16::Worksheet* instance();
    // Adds "Form No &16..." to every 24Q editor's Form 27A page (one button
    // however often it is called).
    static void InstallEditorButton();
};

} // namespace tds::certificates
