#pragma once
// The older 24Q correction window (Frm24_q, quarters 1 to 3). StartDIZO
// opens it for "FORM24Q" (command 5001) after the correction type has been
// chosen in frmRetTypSel, modally, with tag "24" and caption
// " Form No 24Q". Four tabs: the deductor (the statement header in
// DEDUCTOR_TRANS_CORR, seeded from the filed DEDUCTOR_TRANS), the deductees
// (grid Flx with the employees' annual salary figures, and the perquisite
// grid Flx2 below it), the challans (Flx1) and Form 27A. The user moves
// only with Next and Previous: every move checks and stores the tab left
// and loads the tab entered; a failed check, save or load stops the move.
// The rows themselves are Frm24qData.h.
#include <array>
#include <vector>

#include "revised/CorrWindowFrame.h"
#include "revised/Frm24qData.h"

class QRadioButton;

namespace tds::revised {

// The commands other parts of the component plug in: the e-TDS file of the
// Form 27A tab and the Form 16 worksheet of the Done answer.
enum class Corr24qCommand { EFile, Form16 };

class Frm24_q : public CorrWindowFrame, public CorrCommandsOf<Frm24_q, Corr24qCommand> {
    Q_OBJECT
public:
    static inline const QString kName = QStringLiteral("Frm24_q");

    explicit Frm24_q(QWidget* parent = nullptr);
    ~Frm24_q() override;


    // ---- working state, set when the deductor tab is left
    // (CurDrCode, CurPrevYear and CurFQuarter, quarters 1 to 3)
    frm24q::Key key() const { return {CurDrCode, CurPrevYear, CurFQuarter}; }

    // ---- controls
    std::array<QWidget*, 4> Frame{};
    QLabel* lblHint = nullptr;
    // deductor tab: Text1(0) deductor (tag: DRCODE), (1) assessment year,
    // (3) year end (tag: SRNO of the header row, "0" for the filed one)...
    std::array<QLineEdit*, 19> Text1{};
    std::array<QComboBox*, 6> Combo1{};   // (0), (1), (2), (5); (3) and (4) do not exist
    QComboBox* cmbQuarter = nullptr;
    QPushButton* CmdAdd = nullptr;
    // deductee tab
    tds::ui::FlexGrid* Flx = nullptr;
    tds::ui::CellEditor* TxtGrd = nullptr;
    tds::ui::FlexGrid* Flx2 = nullptr;
    tds::ui::CellEditor* TxtGrd2 = nullptr;
    QLabel* lblTDSTot = nullptr;
    QPushButton* cmd27ANew = nullptr;
    // challan tab
    tds::ui::FlexGrid* Flx1 = nullptr;
    tds::ui::CellEditor* TxtGrd1 = nullptr;
    QLabel *lblChTDSTot = nullptr, *lblChTotDed = nullptr;
    QPushButton* CmdSaveChl = nullptr;
    // Form 27A tab
    std::array<QLineEdit*, 9> txtF27{};
    QComboBox *cmbMedia = nullptr, *cmbTDSAsse = nullptr, *cmbTypeReturn = nullptr;
    QPushButton *cmdEFile = nullptr, *cmdCertgen = nullptr;
    // grid menu
    QMenu* mnuShort = nullptr;
    QAction* mnuDelRows = nullptr;

    // ---- layouts and moves
    void SetGrdCols();
    void SetChlCols();
    void SetPerqCols();
    void EnableTab(int tab);
    bool CheckDeductor() override;
    void CmdNext_Click() override;
    void CmdPrevious_Click() override;
    void cmd27ANew_Click();
    void CmdSaveChl_Click();
    void CmdDone_Click() override;
    bool saveShownPage() override;
    void cmdCertgen_Click();
    void cmdEFile_Click();
    void CmdAdd_Click();
    void cmbQuarter_DropDown();

    // ---- deductor and Form 27A tabs (false when failed, told)
    bool LoadDeductorDetails() override;
    bool SaveDeductorDetails() override;
    bool Load27ADetails() override;
    bool Update27ADetails() override;
    QString GetQtrEndDate(int quarterIndex) const;

    // ---- grids (false when failed, told; the grid is then left as laid out)
    bool LoadDeducteeDetails();
    bool SaveDeducteeDetails();
    bool LoadChallanDetails();
    // Loads the challan grid when it does not yet hold this statement's
    // challans (the user may reach the Form 27A tab without visiting it);
    // false when the load failed.
    bool EnsureChallansLoaded();
    bool SaveChallanDetails();
    bool CheckDupChSrNo();
    void SetTotals();
    void SetTotals_Perq();
    void SetTotals_Challan();
    void SetChallanTotalsByMode();
    void SetGrdColor();
    // The stored rows behind the selected rows of the grid the menu was
    // opened over; a row whose delete failed keeps its cells.
    void mnuDelRows_Click();
    void setMenuGrid(tds::ui::FlexGrid* grid) { menuGrid_ = grid; }
    bool DeleteDeducteeCorr(int row);
    bool DeleteChallanCorr(int row);
    bool DeletePerqCorr(int row);
    void CancelOrClose();

private:
    QWidget* buildDeductorPage();
    QWidget* buildDeducteePage();
    QWidget* buildChallanPage();
    QWidget* buildForm27APage();
    void buildMenu();
    void wireDeducteeGrid();
    void wirePerqGrid();
    void wireTypedGrid(tds::ui::FlexGrid* g, tds::ui::CellEditor* e,
                       const std::function<bool(int col, int& key, QLineEdit* box)>& filter);
    void takeStatement() override;
    void leaveForm27A();
    void headerChanged();
    QString statementKey() const;
    bool deducteesLoaded() const;
    void showDeducteeTab();
    void deducteeKeyPress(tds::ui::FlexGrid* g, tds::ui::CellEditor* e, int keyAscii);
    void commitEditor(tds::ui::CellEditor* e);
    void afterEdit(tds::ui::FlexGrid* g);
    void gridKeyDown(tds::ui::FlexGrid* g, int key, Qt::KeyboardModifiers m);

    std::unique_ptr<tds::nonsalary::ChallanGridEditor> challans_;
    tds::ui::FlexGrid* menuGrid_ = nullptr;
    QString loadedKey_;
    QString challansKey_;   // the statement whose challans the grid holds
    QString cellClipboard_;
    QStringList rowClipboard_;
    int leftRow_ = 0, leftCol_ = 0;
};

extern template class CorrCommandsOf<Frm24_q, Corr24qCommand>;

// The correction type selection: the ten options of the correction types,
// "Correction in Deductor Details" chosen when it opens, closed only by its
// Done button; sets State().CorrType ("C1", "C2", "C3", "C5", "C9", "Y").
class frmRetTypSel : public QDialog {
    Q_OBJECT
public:
    explicit frmRetTypSel(QWidget* parent = nullptr);
    // The options' captions and codes, in their order.
    static const std::vector<std::pair<QString, QString>>& options();
    // The code of the option chosen now.
    QString chosenType() const;
    void choose(int option);
    void CmdDone_Click();
    // Shows the selection modally and sets the run's correction type.
    static void ShowSelection(QWidget* parent = nullptr);

protected:
    void reject() override {}   // only Done closes it

private:
    std::vector<QRadioButton*> buttons_;
};

// Registers the window for "FORM24Q".
void RegisterOlderSalaryCorrectionWindow();

} // namespace tds::revised
