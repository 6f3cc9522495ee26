#pragma once
// The pick lists and the deductor master as the non-salary editor reaches
// them. The masters' windows fill these in (RegisterNonSalaryCommands wires
// the ones the program has); tests put in their own. A service that is not
// set behaves as a cancelled list: it returns the empty text.
//
// Positions are screen positions in twips; every list returns the chosen
// row's key as text, or "" when nothing was chosen.
#include <functional>
#include <QString>

class QWidget;

namespace tds::nonsalary {

struct EditorServices {
    // frmLister.ShowDeductors: the deductor's DRCODE.
    std::function<QString(int left, int top, bool byName)> showDeductors;
    // frmLister.ShowSection: the section's Sec_Id for a form code, of the
    // sections in force in the year ending yearEnd (empty: any year).
    std::function<QString(int left, int top, const QString& yearEnd, const QString& formCode)> showSection;
    // frmBSR.ShowBanks: the bank's code, or its name when nameFlag is set.
    std::function<QString(int left, int top, bool nameFlag)> showBanks;
    // frmBSR.ShowBranches: the chosen branch's BSR code.
    std::function<QString(int left, int top, bool byName, long bankCode)> showBranches;
    // FrmDedtr shown modally over the owner.
    std::function<void(QWidget* owner)> showDeductorMaster;
};

EditorServices& editorServices();

// Calls that treat a missing service as a cancelled list.
QString ShowDeductors(int left, int top, bool byName);
QString ShowSection(int left, int top, const QString& yearEnd, const QString& formCode);
QString ShowBanks(int left, int top, bool nameFlag);
QString ShowBranches(int left, int top, bool byName, long bankCode);
void ShowDeductorMaster(QWidget* owner);

} // namespace tds::nonsalary
