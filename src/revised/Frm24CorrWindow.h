#pragma once
// The correction window of a filed 24Q statement (form tag "24").
// StartDIZO opens it modally for "FORM24Q4". The user picks the quarter and
// the deductor of the filed statement on the deductor tab; the header comes
// from DEDUCTOR_TRANS_CORR when a correction of the statement was saved
// before, else from the filed DEDUCTOR_TRANS row, the filed TAN, PAN and
// status kept in the "Last" boxes. The user moves between the tabs only with
// the window's buttons; every move checks and stores the tab left and loads
// the tab entered.
//
// The grid tabs plug in through Corr24PageHooks (below): the window owns the
// grids and their tabs, the hooks know their rows (layouts of the deductee
// and salary grids, loaders, saves, checks, totals, shading). The file,
// validation, print, import and Form 16 commands plug in through
// SetCommandHandler.
#include <array>
#include <set>
#include <utility>
#include <vector>
#include <QStringList>

#include "revised/CorrWindowFrame.h"

namespace tds::revised {

class Frm24_Q_NewLatest;

// The grid tabs' entry points as the window's moves call them. The defaults
// leave the grids as laid out, store nothing and let the checks pass. Loads
// and saves return false after telling the user; the move then stops.
class Corr24PageHooks {
public:
    virtual ~Corr24PageHooks() = default;
    virtual void attach() {}
    // Layouts of the deductee grid Flx and the salary grid flxSal.
    virtual void SetGrdCols() {}
    virtual void SetSal_GrdCols() {}
    virtual bool LoadDeducteeDetails() { return true; }
    virtual bool SaveDeducteeDetails() { return true; }
    virtual bool LoadChallanDetails() { return true; }
    virtual bool SaveChallanDetails() { return true; }
    virtual bool LoadDeducteeDetails_Salary() { return true; }
    virtual bool SaveSalaryDetails() { return true; }
    // Whether the save of `grid` (Flx, Flx1 or flxSal) stores its row `row`
    // (the rows its Save counts).
    virtual bool StoredRow(const tds::ui::FlexGrid& grid, int row) const { (void)grid; (void)row; return false; }
    virtual bool CheckDupChSrNo() { return true; }
    virtual bool CheckDupDDRecNo() { return true; }
    virtual bool CheckDupSDRecNo() { return true; }
    virtual void Settotals_Deductee() {}
    virtual void SetTotals_Challan() {}
    virtual void SetTotals_Salary(bool wholeGrid) { (void)wholeGrid; }
    virtual void SetChallanTotalsByMode() {}
    // Shades the grids' computed columns.
    virtual void SetGrdColor() {}
    // Deletes the stored row behind a grid row (the menu's "Delete Rows");
    // false after telling why. The default knows no stored rows.
    virtual bool DeleteStoredRow(tds::ui::FlexGrid& grid, int row) { (void)grid; (void)row; return true; }
};

// The window's commands that other parts of the component plug in.
enum class Corr24Command { EFile, Validate, Validation, PrintForm24, Print27A, ImportDeductee, ImportChallan,
                           ImportSalary, Form16, Form16AA };

class Frm24_Q_NewLatest : public CorrStatementWindow<Frm24_Q_NewLatest, Corr24Command, Corr24PageHooks> {
    Q_OBJECT
public:
    static inline const QString kName = QStringLiteral("Frm24_Q_NewLatest");

    explicit Frm24_Q_NewLatest(QWidget* parent = nullptr);

    Corr24PageHooks& pages() { return *hooks_; }

    // ---- challan grid columns (SetChlCols)
    int Updt_Code = 0, ChSrNo = 1, SecCode = 2, AmtDed = 3, SurChg = 4, Cess = 5, Interest = 6, Fee = 7, Others = 8,
        TotDeposit = 9, ChqNo = 10, BBC = 11, DtTrans = 12, ChNo = 13, BookEntry = 14, RecNo24G = 15, DDOSeqNo = 16,
        TypPay = 17, MinorHeadofChln = 18, Remarks = 19, ChqDt = 20, BankName = 21, TaxAppl = 22,
        TDSINTERESTAMT = 23, TDSOTHERSAMT = 24, TDSTotTaxDepo = 25, TDSIncomeTax = 26, TDSSurCharge = 27,
        TDSCess = 28, ChlSRNO = 29, LastTotTaxDep = 30, LastBSRCode = 31, LastDateTaxDepo = 32, LastTrChNo = 33,
        LastRecNo24G = 34, LastDDOSeqNo = 35, CorrTotTaxDepo = 36, CorrIncomeTax = 37, CorrSurcharge = 38,
        CorrCess = 39;
    static constexpr int kChallanCols = 40;

    // ---- controls
    std::array<QWidget*, 7> Frame{};
    QPushButton *CmdSalary = nullptr, *cmdValidation = nullptr;
    QLabel *lblMsgRevised = nullptr, *Label6_3 = nullptr;
    // deductor tab (there are no Combo1(3) and Combo1(4))
    QComboBox* cmbQuarter = nullptr;
    QPushButton* CmdAdd = nullptr;
    // deductee tab
    tds::ui::FlexGrid* Flx = nullptr;
    tds::ui::CellEditor* TxtGrd = nullptr;
    QLabel* lblTDSTot = nullptr;
    QCheckBox* ChkDedClear = nullptr;
    QPushButton *cmdImport = nullptr, *CmdNewD = nullptr, *CmdSaveDed = nullptr, *cmd27ADed = nullptr,
                *cmdEFileDed = nullptr, *cmdExportDeductee = nullptr;
    QPushButton* cmdDeducteeLayout = nullptr;   // "Empty Workbook" beside each tab's import
    // challan tab
    tds::ui::FlexGrid* Flx1 = nullptr;
    tds::ui::CellEditor* TxtGrd1 = nullptr;
    QLabel *lblChTDSTot = nullptr, *lblChTotDed = nullptr;
    QCheckBox* ChkChallanClear = nullptr;
    QPushButton *cmdImportChallan = nullptr, *CmdSaveChl = nullptr, *cmdExportChallan = nullptr,
                *cmdChallanLayout = nullptr;
    // Form 27A tab
    QPushButton *cmdCertgen = nullptr, *cmdCertgenAA = nullptr, *CmdPrintForm24 = nullptr, *cmdValidate = nullptr;
    // error tab
    QLabel* Label9 = nullptr;   // the error tab's heading
    // salary tab
    tds::ui::FlexGrid* flxSal = nullptr;
    tds::ui::CellEditor* txtGrd3 = nullptr;
    QLabel *lbltotalsalary = nullptr, *lbltottax = nullptr;
    QCheckBox* ChkSalaryClear = nullptr;
    QPushButton *cmdImportSalary = nullptr, *CmdNewSD = nullptr, *cmdSaveSalary = nullptr, *cmd27ANew = nullptr,
                *cmdGenFVU = nullptr, *cmdExportSalary = nullptr, *cmdSalaryLayout = nullptr;
    // grid menu
    QAction *mnuFillDown = nullptr, *mnuFillSeries = nullptr;

    // ---- window and moves
    void Form_Load();
    void LockDeductorFields();
    void ResetEntryFlags();
    bool CheckDeductor() override;
    void CmdNext_Click() override;
    void CmdPrevious_Click() override;
    void CmdSalary_Click();
    void cmdDeductorDet_Click();
    void CmdDone_Click() override;
    void CmdAdd_Click();
    void cmd27ADed_Click();
    void cmd27ANew_Click();
    // The grid of the tab showing (null on the other tabs).
    tds::ui::FlexGrid* currentGrid() const;
    // Rows typed into the tab's grid since its last load or save.
    bool GridChanged() const { return gridDirty_; }

    // ---- deductor and Form 27A tabs
    bool Text1_Validate(int index) override;
    void ClearDeductorDetails();
    bool SaveDeductorDetails() override;
    bool Load27ADetails() override;
    bool Update27ADetails() override;
    // "30/06/", "30/09/", "31/12/" with the year end minus one, "31/03/"
    // with the year end, by quarter list index.
    QString GetQtrEndDate(int quarterIndex) const;

    // ---- clear boxes (each in one transaction; false when it failed, told)
    void ChkDedrClear_Click();
    void ChkDedClear_Click();
    void ChkChallanClear_Click();
    void ChkSalaryClear_Click();
    bool ClearDeductorCorr();
    bool ClearDeducteeCorr();
    bool ClearChallanCorr();
    bool ClearSalaryCorr();

    // ---- challan grid
    void SetChlCols();

    // ---- exports
    QString cmdExportDeductee_Click();
    QString cmdExportChallan_Click();
    QString cmdExportSalary_Click();

    // ---- grid menu commands on the grid the menu was opened over
    void mnuFillDown_Click();
    void mnuFillSeries_Click();
    void mnuDelRows_Click();
    void mnuClear_Click();
    void mnuFind_Click();
    void mnuPasteExcel_Click();
    void setMenuGrid(tds::ui::FlexGrid* grid) { menuGrid_ = grid; }

protected:
    std::vector<const QWidget*> gridParts() const override;
    void lockHeaderBoxes() override { LockDeductorFields(); }
    void showCaption() override;
    void filterBoxKey(QLineEdit* box, int t1, int f27, int& k) override;
    void boxLeft(QWidget* box) override;
    void emptyHeaderBoxes(bool found) override;

private:
    void buildControls();
    QWidget* buildDeductorPage();
    QWidget* buildDeducteePage();
    QWidget* buildChallanPage();
    QWidget* buildSalaryPage();
    QWidget* buildForm27A();
    // What the deductee and the salary tabs' pages differ in.
    struct EntryPage {
        tds::ui::FlexGrid*& grid;
        const char* gridName;
        tds::ui::CellEditor*& editor;
        std::vector<std::pair<const char*, QLabel**>> totals;
        QCheckBox*& clear;
        QPushButton *&import, *&layout, *&newDeductee, *&save, *&form27A, *&eFile, *&exportRows;
        int deCodeCol;   // the deductee code, for "New &Deductee..."
        const char* newPlace;
        const char* savePlace;
        Command importCommand;
        std::function<void()> clearClick, form27AClick, exportClick;
    };
    QWidget* buildEntryPage(const EntryPage& p);
    bool storeGrid(tds::ui::FlexGrid* grid);
    void saveGrid(tds::ui::FlexGrid* grid, const char* place);
    bool reloadGrid(tds::ui::FlexGrid* grid);
    void runMove(const char* place, const std::function<void(bool& loaded)>& move);
    bool leaveSalaryTab(int to);
    void toForm27A(tds::ui::FlexGrid* grid, const char* place);
    void clearGridTab(QCheckBox* box, const std::function<bool()>& clear, tds::ui::FlexGrid* grid);
    QString exportRows(tds::ui::FlexGrid* grid, const char* file, const char* place);
    void buildMenu();
    bool askDiscard();
    bool clearRows(const QString& table, bool byForm, const char* place);
    void gridsLoaded() { gridDirty_ = false; }
    void watchGrid(tds::ui::FlexGrid* grid);

    tds::ui::FlexGrid* menuGrid_ = nullptr;
    bool gridDirty_ = false;
};

extern template class CorrCommandsOf<Frm24_Q_NewLatest, Corr24Command>;
extern template class CorrPlugIns<Frm24_Q_NewLatest, Corr24Command, Corr24PageHooks>;

// Registers the window for "FORM24Q4".
void RegisterSalaryCorrectionWindow();

} // namespace tds::revised
