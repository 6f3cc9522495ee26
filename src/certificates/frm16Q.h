#pragma once
// frm16Q: the quarterly Form 16 / Form 16AA worksheet of the salary
// editors, over the Form 16 engine with the 47-line quarterly layout. For
// "16" it prints Form 16; for "16AA" row 23 is the 80CCC line, the rebate
// list offers 88B and 88C, and Next leads to the Form 16AA particulars
// (frm16AA_q). One window: a later ShowForm for another statement makes it
// anew, so nothing of an earlier statement is saved under the new keys.
#include <QPointer>
#include "certificates/Form16Worksheet.h"

namespace tds::ui { class FlexGrid; }
namespace tds::salary { class Frm24_Q_NewLatest; }

namespace tds::certificates {

// Where a salary editor's deduction grid holds the worksheet's roles.
struct EditorColumns {
    int chSrNo = 0, tds = -1, surcharge = -1, deCode = -1;
    int ded80GG = -1;   // the 16AA list leaves out rows with an 80GG deduction
    std::vector<std::pair<form16::Figure, int>> figures;
};
// The quarterly editor (60 columns) and the older editor (48 columns).
const EditorColumns& quarterlyEditorColumns();
const EditorColumns& olderEditorColumns();
// The rows of a grid as the worksheet's employees, for the form.
std::vector<form16::EmployeeEntry> gridEmployees(const tds::ui::FlexGrid& grid, const EditorColumns& columns,
                                                 const QString& formNo);

class frm16Q {
public:
    static form16::WorksheetParams params(const QString& formNo);
    static form16::Worksheet* ShowForm(const QString& e_PrYr, int e_DrCode, long long e_DeCode, const QString& e_FrmNo,
                                       const QString& e_Drname, int e_FQuarter, form16::EmployeeSource source);
    static form16::Worksheet* instance();
    // Adds "Form No 16&AA" to every 24Q editor's Form 27A page.
    static void InstallEditorButton();
};

} // namespace tds::certificates
