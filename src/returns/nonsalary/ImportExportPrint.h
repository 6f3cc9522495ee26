#pragma once
// The non-salary editor's workbook imports, grid exports and prints, plugged
// into the window's command slots by RegisterImportExportPrintCommands():
//
//  - "&Import" on the deductee and challan pages: the sheet
//    "DEDUCTEEDETAILS" (one column layout per form) or "CHALLAN" of a
//    workbook becomes grid rows below the rows typed; deductees not yet in
//    the master are added to it;
//  - "Export to E&xcel" on both pages: the grid as the grid export file;
//  - "P&rint Form 27A": the Form 27A control chart (Form 27B for 27EQ);
//  - the pop-up menu's "Print Challan": the ITNS 281 challan of a row;
//  - "Print Form 2&7" (Form No 27 of year ends up to 2005): the stored
//    statement with its section flags;
//  - "Print &Form 16A" / "Print &Form 27D": the certificate window of the
//    statement, through the opener the certificates library registers.
//
// Every print and the certificate command store the Form 27A page first.
// All of them work on the statement the window holds (its deductor, year
// end, form and quarter), never on the year selected in the main window.
#include <functional>
#include <vector>
#include <QString>

class Frm2627_Q_NewLatest;

namespace tds::nonsalary {

void RegisterImportExportPrintCommands();

// Where the sheet "DEDUCTEEDETAILS" keeps a form's columns from O on
// (positions counted from 0 for column A). `amountPaid` starts the run of
// fifteen columns that every form has, in this order: amount paid, date of
// payment, book entry, rate, grossing up, tax, surcharge, cess, tax
// deducted, tax deposited, date of deduction, date of deposit, date of the
// certificate, remark, certificate number of the assessing officer.
struct DeducteeSheetLayout {
    QString tag;
    int totalValuePurchases = -1;     // -1: the form has none
    int amountPaid = 14;
    bool grossingUpFirstCharacter = true;
    bool remittance = false;          // 27Q: rate basis, remittance, 15CA, country
};
const std::vector<DeducteeSheetLayout>& deducteeSheetLayouts();
const DeducteeSheetLayout& deducteeSheetLayout(const QString& tag);

// The grid columns that the fifteen columns of the run fill, in order.
const std::vector<int>& deducteeRunColumns();

// The workbook import into the deductee grid (kind 1) or the challan grid
// (kind 2).
void ImportFromExcel(Frm2627_Q_NewLatest& w, int kind);
void cmdDeducteeImport(Frm2627_Q_NewLatest& w);
void cmdChallanImport(Frm2627_Q_NewLatest& w);
// "Empty Workbook" beside the deductee import (kind 1) or the challan
// import (kind 2): an empty workbook of the import's layout, with its example
// row, which the import takes back.
void WriteLayoutWorkbook(Frm2627_Q_NewLatest& w, int kind);
void cmdDeducteeLayout(Frm2627_Q_NewLatest& w);
void cmdChallanLayout(Frm2627_Q_NewLatest& w);
void cmdExportDeductee(Frm2627_Q_NewLatest& w);
void cmdExportChallan(Frm2627_Q_NewLatest& w);
void cmdPrint27A(Frm2627_Q_NewLatest& w);
void PrintChallan(Frm2627_Q_NewLatest& w);
// The statement print of the form the editor shows: "Print Form 2&6Q"
// prints the quarter as the Print tab's "Form No. 26Q" does.
void CmdPrint26(Frm2627_Q_NewLatest& w);
void CmdPrint27(Frm2627_Q_NewLatest& w);
void cmdPrint16A(Frm2627_Q_NewLatest& w);

// The certificate window of a statement: deductor code, year end, form tag,
// quarter text, deductor name, quarter number.
using CertificateOpener = std::function<void(int drCode, const QString& yearEnd, const QString& formTag,
                                             const QString& quarter, const QString& deductorName, int fQuarter)>;
void SetCertificateOpener(CertificateOpener opener);
// The opener registered (empty when none).
const CertificateOpener& RegisteredCertificateOpener();

} // namespace tds::nonsalary
