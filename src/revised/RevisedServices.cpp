/*
 * Forwards the correction windows' calls to the shell and masters services, fixing the arguments
 * in which this component differs: the PAN rule, the theme colour and the correction tables. The
 * functions keep no state of their own. The colour is read from State() at each call, so it is the
 * current run's only while that run is current, and the deductor master takes its colours through
 * the same path.
 */
#include "revised/RevisedServices.h"

#include "masters/FrmDedtr.h"
#include "masters/frmLister.h"
#include "revised/RevisedState.h"
#include "shell/Color_Schemes.h"
#include "shell/DIZO_Validators.h"
#include "shell/ValidationUtility.h"

namespace tds::revised {

bool IsValidPAN(const QString& text) { return DIZO_Main::IsValidPAN(text, DIZO_Main::PanRule::Component); }

void ApplyColorScheme(QWidget* window) {
    Color_Schemes::ApplyColorScheme(window, false, false, State().MainBgColor);
}

void ValidateGeneratedEFile(const QString& statement, const QString& challanFile, const QString& consolidatedFile,
                            const QString& correctionType, const QString& yearEnd, QWidget* window,
                            const QString& formCode) {
    DIZO_Main::ValidateGeneratedEFile(statement, challanFile, consolidatedFile, correctionType, yearEnd, window,
                                      formCode);
}

QString ShowChSrNos(int left, int top, int drCode, const QString& prevYear, const QString& fQuarter,
                    const QString& formTag) {
    // The table set is fixed here, so callers cannot list the filed statement's challans through
    // this function by mistake.
    return tds::masters::frmLister::ShowChSrNos(left, top, drCode, prevYear, fQuarter, formTag,
                                                tds::masters::StatementTables::Correction);
}

QString Show24DeducteeEntries(int left, int top, int drCode, const QString& prevYear, const QString& fQuarter,
                              const QString& formTag) {
    return tds::masters::frmLister::Show24DeducteeEntries(left, top, drCode, prevYear, fQuarter, formTag,
                                                          tds::masters::StatementTables::Correction);
}

void ShowDeductorMaster(QWidget* owner) {
    // The colouring goes in as a callback because the window is made inside ShowShortModal, and
    // the caller has no pointer to it beforehand.
    tds::masters::FrmDedtr::ShowShortModal(owner, [](QWidget& w) { ApplyColorScheme(&w); });
}

} // namespace tds::revised
