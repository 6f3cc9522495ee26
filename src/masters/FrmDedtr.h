#pragma once
// The deductor master: deductors created, changed and deleted. The
// captions of New, Edit and Close are the mode: idle ("&New", "&Edit",
// "&Close"), new ("&Save", "&Cancel") and edit ("&Update", "&Cancel").
// The record itself (its checks, the insert, the update with the group
// guard, the deletion) lives in DeductorRecord.h; this window shows a
// record and takes one from its fields.
//
// The window keeps the code of the deductor on display in the property
// "Tag" of its name box Text1(0), the chosen group's code in that of the
// group box Text1(12), and the chosen address state's code in the hidden
// box Text1(6).
#include <functional>
#include <span>
#include <QString>
#include <QWidget>
#include "masters/DeductorRecord.h"

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tds::masters {

// The program's full layout, or the short one of the revised returns:
// name, group, address, state, PIN, TAN (with the acknowledgement number of
// "TANAPPLIED"), PAN, phone, fax and e-mail; two checks (a name, a state);
// TAN, PAN and e-mail stored as typed; an update writes only those columns.
enum class DeductorLayout { Full, Short };

class FrmDedtr : public QWidget {
    Q_OBJECT
public:
    // The short layout is a plain widget, to be placed in a window.
    explicit FrmDedtr(QWidget* owner = nullptr, DeductorLayout layout = DeductorLayout::Full);

    // The short layout in a modal window captioned "Deductor/Seller
    // Master"; `prepare` runs on the window before it shows (colours).
    static int ShowShortModal(QWidget* owner, const std::function<void(QWidget&)>& prepare = {});
    DeductorLayout layout() const { return layout_; }

    // The one modeless window of the Deductor command: made once, brought
    // forward in whatever state it is when it is open already.
    static FrmDedtr* ShowWindow(QWidget* owner);

    // New/Save: public, so that other windows can start a new deductor.
    void cmdNew_Click();
    void cmdEdit_Click();
    void CmdDelete_Click();
    void cmdClose_Click();
    void cmdTanVerify_Click();
    void cmdPanVerify_Click();

    void SetControls(const QString& mode);
    void ButtonEnabled(const QString& mode);
    void ClearControls();
    void ControlsEnabled(bool enabled);
    void GovtFieldsEnabled(bool stateName, bool govtBoxes, bool ministry);
    void ShowDetails(const QString& code);
    void ShowDrDetails(const QString& groupCode);
    bool CheckDetails();
    // Inserts the new deductor; false (after telling the user, the entries
    // kept) when the insert failed twice.
    bool SaveDetails();

    // The record as the fields show it, and a record shown in the fields.
    DeductorRecord WindowRecord() const;

    QLineEdit* Text1(int index) const;
    QComboBox* Combo1() const { return combo1_; }
    QComboBox* cmbDedType() const { return cmbDedType_; }
    QComboBox* cmbStName() const { return cmbStName_; }
    QComboBox* cmbMinistryName() const { return cmbMinistryName_; }
    QPushButton* cmdNew() const { return cmdNew_; }
    QPushButton* cmdEdit() const { return cmdEdit_; }
    QPushButton* CmdDelete() const { return cmdDelete_; }
    QPushButton* CmdClose() const { return cmdClose_; }
    QPushButton* cmdTanVerify() const { return cmdTanVerify_; }
    QPushButton* cmdPanVerify() const { return cmdPanVerify_; }
    QLabel* ackLabel() const { return ackLabel_; }
    QLabel* groupTip() const { return picGrpTip_; }
    QLabel* tanTip() const { return picTAN_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void layoutFull();
    // `beside`: a wrapping tip narrows to the room right of the box, where
    // it covers no box of the column below.
    void floatTip(QLabel* tip, QWidget* box, bool beside = false);
    void layoutShort();
    // The two layouts' end: the acknowledgement number hidden, the buttons
    // under the boxes (after `spacing` and the separator when there is
    // one), the tab order and the window's key filter on every control.
    void finishLayout(QGridLayout* grid, int spacing, QWidget* separator, std::span<QWidget* const> order);
    void load();
    void typeRule();
    void ministryRule();
    void combo1Chosen();
    void groupKey();
    void groupTyped();
    void hideGroupTip();   // hidden, its text back to the F2 hint
    void lostFocus(int index);
    void logFailure(const QString& label, const std::exception& e) const;
    int tagNumber(int index) const;

    DeductorLayout layout_ = DeductorLayout::Full;
    QLineEdit* text_[30] = {};
    QComboBox* combo1_ = nullptr;
    QComboBox* cmbDedType_ = nullptr;
    QComboBox* cmbStName_ = nullptr;
    QComboBox* cmbMinistryName_ = nullptr;
    QPushButton* cmdNew_ = nullptr;
    QPushButton* cmdEdit_ = nullptr;
    QPushButton* cmdDelete_ = nullptr;
    QPushButton* cmdClose_ = nullptr;
    QPushButton* cmdTanVerify_ = nullptr;
    QPushButton* cmdPanVerify_ = nullptr;
    QLabel* ackLabel_ = nullptr;
    QLabel* picGrpTip_ = nullptr;
    QLabel* picTAN_ = nullptr;
};

} // namespace tds::masters
