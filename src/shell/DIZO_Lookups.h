#pragma once
// Look-ups of the small reference tables (states, deductor types,
// ministries, countries, remittance natures), the combo boxes filled from
// them, the fixed code tables, the category of the current deductor, and the
// deductee's reference number and certificate flag.
//
// The combo fillers read through the shared recordset (a caller walking it
// must reopen its own query afterwards); the look-ups read on their own and
// leave it alone.
#include <QString>

class QComboBox;
namespace tds::ui { class FlexGrid; }
namespace tds::shell { struct PartyWords; }

namespace DIZO_Main {

// ---- the current deductor's category, set by SetDeductorCategory and read by
// the statement and correction-file writers
extern QString DeductorTypeCode;   // dtypCode of the deductor's type
extern QString DeductorCategory;   // "C" government (type "S" or "A"), else "O"
extern int IsOtherDeductor;        // 0 government, else 1

// ---- combo fillers: the box is emptied, then one item per row whose data is
// the row's number
void FillStateCombo(QComboBox* combo, int skipCode99 = 0);   // by STNAME
void FillDeductorTypeCombo(QComboBox* combo);                // table order
void FillMinistryCombo(QComboBox* combo);                    // table order
// By name, names in proper case. Stops (and logs) at a row whose code is not
// a number; the items added so far stay.
void FillCountryCombo(QComboBox* combo);

// ---- look-ups ("" or 0 when there is no row, the value is null, or the
// read fails, which is logged)
QString GetDedTypeCode(const QString& srno);
QString GetDedMinistryCode(const QString& srno);
// The Srno (as text) of the deductor type with the letter code (exact
// comparison); "-1" when no type has it or the read fails (logged at
// "Funtn : GetDedTypeNo"), "0" when the row's Srno is null.
QString GetDedTypeNo(const QString& typeCode);
int GetDeductorDedType(int drCode);
QString GetCountryName(const QString& ctryCode);      // proper case
QString GetRemittanceName(const QString& remitCode);  // proper case
// True unless XLInfo has a row with the stamp whose imported flag of the
// part (1 deductees, other challans) is "1".
bool IsXLNotImported(const QString& stamp, int part);

// ---- fixed code tables (texts compared trimmed, without regard to case)
QString GetTypeOfPaymentCode(const QString& text);   // "200", "400" or ""
// The minor heads as a grid column's list, each typed by its name or its
// code ("200" chooses "TDS/TCS Payable by Taxpayer").
void SetMinorHeadList(tds::ui::FlexGrid& grid, int col);
// A challan row the user begins, its serial typed into a row that had none,
// takes the minor head of tax paid by the taxpayer ("200", the head of all
// but a regular assessment's challans) where it holds no minor head yet.
// Every challan grid calls it from the commit of a typed serial, and only
// there: a minor head typed or chosen, and the rows read from a file or the
// data file, are never changed by it. `codeCol` -1: a grid without a code.
void DefaultMinorHead(tds::ui::FlexGrid& grid, int row, int headCol, int codeCol);
QString GetTypeOfPaymentName(int code);              // "" for other codes
// The type of tax applicable is stored as the deductor's words have it
// ("Company Deductees"); a grid shows it in its form's words ("Company
// Buyers" in Form 27EQ). The code and the stored text are found from either.
QString GetTaxApplicableCode(const QString& text);   // "1", "2" or "3"
QString GetTaxApplicableName(int code);              // stored text; "" for other codes
QString TaxApplicableShown(const QString& stored, const tds::shell::PartyWords& words);
QString TaxApplicableStored(const QString& shown);   // other texts as they are
// The grid column's list of the shown texts, "|" between them.
QString TaxApplicableList(const tds::shell::PartyWords& words);
// The text of a correction type ("C1", "C2", "C3", "C5", "C9", "Y",
// compared exactly); "" for any other code, "C4" and "" included.
QString GetCorrTypeText(const QString& code);

// Sets the three category globals for a deductor. A deductor without a type
// (or none at all) gets the empty type code and "O" / 1.
void SetDeductorCategory(int drCode);

// Stores the reference number and certificate flag on the deductee master
// where they differ (trimmed, ignoring case) from the stored ones; the new
// values are stored as passed. Nothing is left half-written on failure.
void UpdateDeducteeReferenceNumberAndCertNoIssued(const QString& deCode, const QString& refNo,
                                                   const QString& certNoIssued);

// Opens the tax department's know-your-jurisdiction page (installation
// setting "JurisdictionURL") in the browser.
void OpenJurisdictionPage();

// First letter of each word upper case, the rest lower case.
QString ProperCase(const QString& text);

} // namespace DIZO_Main
