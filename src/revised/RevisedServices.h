#pragma once
// The component's forms of the shared services, for the correction windows
// (each is the program's service with the component's difference passed
// in; call them while the run's scope holds, as inside a correction
// window):
//
//   IsValidPAN               six status words or AAAAA9999A, exact, any fourth letter
//   ApplyColorScheme         the installation's look code on the run's MainBgColor
//   ValidateGeneratedEFile   "rpu.bat" with the consolidated file, and for "Y"
//                            the companion's line; the utility started per line
//   ShowChSrNos,             the pick lists of the correction being prepared
//   Show24DeducteeEntries    (CHALLAN_TRANS_CORR, 24_Deductee_Trans_CORR)
//   ShowDeductorMaster       the deductor master in its short layout, modal
//
// The rest is used as it is: DIZO_Main::GetCorrTypeText, GetDedTypeNo,
// GetDedTypeCode, the combo fillers and look-ups (DIZO_Lookups.h), the
// input helpers (DIZO_Input.h: they follow the run's OSHigherXP),
// IsValidDate, WindowHelpers, frmFind / frmSeries, the other frmLister
// lists, FrmDedtee::ShowForm, frmBSR, UpdateDeducteeReferenceNumberAndCertNoIssued,
// and the report host given tds::revised::Connection(). Their boxes carry
// the title "DIZO".
#include <QString>

class QWidget;

namespace tds::revised {

bool IsValidPAN(const QString& text);

void ApplyColorScheme(QWidget* window);

void ValidateGeneratedEFile(const QString& statement, const QString& challanFile, const QString& consolidatedFile,
                            const QString& correctionType, const QString& yearEnd, QWidget* window,
                            const QString& formCode = QString());

QString ShowChSrNos(int left, int top, int drCode, const QString& prevYear, const QString& fQuarter,
                    const QString& formTag);
QString Show24DeducteeEntries(int left, int top, int drCode, const QString& prevYear, const QString& fQuarter,
                              const QString& formTag);

// Returns when the user closes it; the window writes DEDUCTOR_MASTER itself.
void ShowDeductorMaster(QWidget* owner);

} // namespace tds::revised
