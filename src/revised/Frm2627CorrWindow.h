#pragma once
// The correction window of a filed 26Q, 27Q or 27EQ statement (form tags
// "26", "27", "27E"). StartDIZO opens it modally for "FORM26Q", "FORM27Q"
// and "FORM27EQ". The user picks the deductor and quarter of the filed
// statement on the deductor page; the window loads the statement from the
// correction tables (DEDUCTOR_TRANS_CORR, CHALLAN_TRANS_CORR,
// Deductee_Trans_CORR) when a correction of it was saved before, else from
// the filed tables, with the filed values kept in the "Last" columns. Every
// move between the pages checks the page left, saves it into the correction
// tables and loads the page entered.
//
// The deductee page plugs in through CorrectionDeducteeHooks (below), as the
// main editor's deductee tab does through DeducteeTabHooks: the window owns
// the grid `Flx` and its page, the hooks know the rows. The correction file
// and the page commands plug in through SetCommandHandler.
#include <array>
#include <initializer_list>
#include <vector>
#include <QStringList>

#include "returns/nonsalary/StatementChallanPage.h"
#include "revised/CorrWindowFrame.h"

namespace tds::revised {

class Frm2627_Q_NewLatest;
struct CorrChallanColumns;

// The deductee page's entry points as the window's moves call them. The
// defaults do nothing and let the checks pass.
class CorrectionDeducteeHooks {
public:
    virtual ~CorrectionDeducteeHooks() = default;
    // Once, after the window has built its controls.
    virtual void attach() {}
    // Lays `Flx` out for the window's tag (at load and before every load).
    virtual void SetGrdCols() {}
    // The statement's Deductee_Trans_CORR rows (or the filed rows) into Flx;
    // false when they could not be read (told; the grid is left empty).
    virtual bool LoadDeducteeDetails() { return true; }
    // Flx into Deductee_Trans_CORR in one transaction; false when it failed
    // (told).
    virtual bool SaveDeducteeDetails() { return true; }
    // Whether the save stores grid row `row` (the rows its Save counts).
    virtual bool StoredRow(int row) const { (void)row; return false; }
    // False (after its message, cursor on the repeated cell) when two rows
    // of one challan share a DD record number.
    virtual bool CheckDupDDRecNo() { return true; }
    virtual void CopyChallanToDeductees() {}
    virtual void SetTotals_Deductee() {}
    // The challan grid's per-challan deductee sums and their change by mode.
    virtual void SetChallanTotalsByMode() {}
    // Shades the deductee grid's computed columns.
    virtual void SetGrdColor() {}
    // The deductee rows that name a challan serial (Shift+Delete of a
    // challan is refused while any does).
    virtual int RowsOfChallan(const QString& challanSerial) const { (void)challanSerial; return 0; }
    // The grid menu's "&Delete Rows" on the deductee page: deletes the
    // stored rows of the given grid rows; returns how many of them, from the
    // first, are gone (their grid rows are then emptied).
    virtual int DeleteRows(const std::vector<int>& rows) { return int(rows.size()); }
    // The tip of a deductee column ("" for none).
    virtual QString ColumnTip(int col) const { (void)col; return QString(); }
};

// The first row, from the top, whose DD record number repeats that of an
// earlier row of the same challan serial; 0 when none. Rows whose serial or
// number reads 0 take no part. `chSrNoCol` and `ddRecNoCol` are the grid's
// own column numbers.
int FindDuplicateDDRecNo(const tds::ui::FlexGrid& grid, int chSrNoCol, int ddRecNoCol);

// The window's commands that other parts of the component plug in.
enum class Corr2627Command { EFile, PrintStatement, Print27A, ExportChallan, ExportDeductee };

class Frm2627_Q_NewLatest
    : public CorrStatementWindow<Frm2627_Q_NewLatest, Corr2627Command, CorrectionDeducteeHooks>,
      public tds::nonsalary::StatementChallanPage {
    Q_OBJECT
public:
    static inline const QString kName = QStringLiteral("Frm2627_Q_NewLatest");

    explicit Frm2627_Q_NewLatest(QWidget* parent = nullptr);

    CorrectionDeducteeHooks& deductees() { return *hooks_; }

    // ---- the statement in hand
    int CurGCode = 0;
    // (CurQtr: "Y" for 26, 27E; "Q1".."Q4" for 27)

    // ---- challan grid columns (SetChlCols)
    int ChColUpdtMode = 0, ChColSrNo = 1, ChColSecCode = 2, ChColTdsCode = 3, ChColTDS = 4, ChColSurcharge = 5,
        ChColCess = 6, ChColInterest = 7, ChColFee = 8, ChColOthers = 9, ChColTotTaxDep = 10, ChColChequeNo = 11,
        ChColBSRCode = 12, ChColDtChallan = 13, ChColChNo = 14, ChColBookEntry = 15, ChColRecNo24G = 16,
        ChColDDOSeqNo = 17, ChColMinorHead = 18, ChColMinorHeadCode = 19, ChColRemarks = 20, ChColChequeDate = 21,
        ChColBankName = 22, ChColTaxType = 23, ChColDedInterest = 24, ChColDedOthers = 25, ChColDedTotTaxDep = 26,
        ChColDedIncomeTax = 27, ChColDedSurcharge = 28, ChColDedCess = 29, ChColInternalSrNo = 30,
        ChColLastTotTaxDep = 31, ChColLastBSRCode = 32, ChColLastDtChallan = 33, ChColLastChNo = 34,
        ChColLastDDOSeqNo = 35, ChColLastRecNo24G = 36, ChColCorrTotTaxDep = 37, ChColCorrIncomeTax = 38,
        ChColCorrSurcharge = 39, ChColCorrCess = 40;
    static constexpr int kChallanCols = 41;
    QString CopiedCellText;    // Ctrl+C / Ctrl+V of both grids

    // ---- controls
    std::array<QWidget*, 5> Frame{};
    // deductee page
    tds::ui::FlexGrid* Flx = nullptr;
    tds::ui::CellEditor* TxtGrd = nullptr;
    QLabel *lblDedAmtPaid = nullptr, *lblDedTaxDed = nullptr;
    QPushButton *CmdNewD = nullptr, *CmdSaveDed = nullptr, *cmd27ANew = nullptr, *cmdExportDeductee = nullptr;
    // challan page
    tds::ui::FlexGrid* Flx1 = nullptr;
    tds::ui::CellEditor* TxtGrd1 = nullptr;
    QLabel *lblChAmtDed = nullptr, *lblChTotTaxDed = nullptr;
    QPushButton *CmdSaveChl = nullptr, *cmdExportChallan = nullptr;
    // Form 27A page
    QPushButton *CmdPrint26 = nullptr, *CmdPrint27 = nullptr, *CmdPrint27E = nullptr;
    // the clear boxes of the challan and deductee pages
    QCheckBox *ChkChallanClear = nullptr, *ChkDedClear = nullptr;
    // the tip panel of the grids' columns
    QFrame* picTip = nullptr;
    QLabel* lblTip = nullptr;
    // the pop-up menu of both grids
    QAction *mnuFill_Down = nullptr, *mnuFill_Series = nullptr;

    // ---- window and moves
    void Form_Load();
    bool CheckDeductor() override;
    void CmdPrevious_Click() override;
    void CmdNext_Click() override;
    void cmdDeductorDet_Click();
    void cmd27ANew_Click();
    void CmdDone_Click() override;
    bool saveShownPage() override;
    void SetGrdColor() override;

    // ---- deductor and Form 27A pages
    void SetChangeLocks();
    bool Text1_Validate(int index) override;
    void UpdateCaption();

    void ClearDeductorDetails();
    bool SaveDeductorDetails() override;
    bool Load27ADetails() override;
    bool Update27ADetails() override;

    // ---- challans
    void SetChlCols();
    bool LoadChallanDetails();
    bool SaveChallanDetails() override;
    void SetTotals_Challan() override;
    // Deletes a stored challan row (by its SRNO); throws on failure.
    void DeleteChallanCorr(const QString& srNo);
    void DeleteDeducteeCorr(const QString& srNo);
    QString GetNtrPayField(const QString& value, const QString& column, const QString& field);
    // The challan grid's columns as the shared correction routines take them.
    CorrChallanColumns corrChallanColumns() const;

    void Flx1_BeforeEdit(int row, int col);
    void Set_Text(tds::ui::FlexGrid* grid, tds::ui::CellEditor* editor, int keyAscii, bool rightAlign);
    void CmdSaveChl_Click();
    bool DeleteChallan(int row) override;

    // ---- clearing a page's correction rows back to the filed statement
    void ChkChallanClear_Click();
    void ChkDedClear_Click();
    void ChkDedrClear_Click();
    // Each deletes the statement's rows of one correction table in one
    // transaction; false (told, rolled back) when it failed.
    bool ClearChallanCorr();
    bool ClearDeducteeCorr();
    bool ClearDeductorCorr();

    // ---- the grid menu (on the grid of the page showing)
    tds::ui::FlexGrid* currentGrid() const;
    // The statement in hand, as its correction rows are keyed.
    corrwin::CorrRowsKey statementRowsKey() const { return {CurDrCode, CurPrevYear, tag_, CurQtr, CurFQuarter}; }
    void GridMouseDown(tds::ui::FlexGrid* grid, Qt::MouseButton button, int x, int y);
    // (its entries are StatementGridMenuEntries')

protected:
    std::vector<const QWidget*> gridParts() const override;
    void takeQuarter() override;
    void takeStatement() override;
    void deductorChosen(int groupCode) override { CurGCode = groupCode; }
    void lockHeaderBoxes() override { SetChangeLocks(); }
    void showCaption() override { UpdateCaption(); }
    void filterBoxKey(QLineEdit* box, int t1, int f27, int& k) override;
    void emptyHeaderBoxes(bool found) override;

private:
    void buildControls();
    QWidget* buildDeductorPage();
    // A grid page: the grid and its cell editor, its two totals under it,
    // then its buttons and its "Clear Entries" box, which runs `onClear`
    // (the buttons pushed to the left when `stretch`).
    QWidget* buildGridPage(tds::ui::FlexGrid*& grid, const QString& gridName, tds::ui::CellEditor*& editor,
                           std::array<QLabel**, 2> totals,
                           std::initializer_list<std::pair<QPushButton**, const char*>> buttons, QCheckBox*& clear,
                           const QString& clearName, void (Frm2627_Q_NewLatest::*onClear)(), bool stretch);
    QWidget* buildDeducteePage();
    QWidget* buildChallanPage();
    QWidget* buildForm27A();
    void connectChallanGrid();
    void buildMenu();
    // The grid menu's commands over this window's grids; the challans'
    // "&Delete Rows" deletes their correction rows in one transaction.
    tds::nonsalary::StatementGridMenu gridMenu() override;
    int deleteChallanRows(const std::vector<int>& rows);
    int linkedDeducteeRows(const QString& challanSerial);
    bool clearStatementRows(const QString& table, const QString& yearEnd, const char* place);
    // Rows still marked by a correction file already written: told, and
    // the marks taken in when the user agrees. False when that failed.
    bool offerToTakeInWrittenMarks();
    void refuseLinkedChallan(const QString& challanSerial);

};

extern template class CorrCommandsOf<Frm2627_Q_NewLatest, Corr2627Command>;
extern template class CorrPlugIns<Frm2627_Q_NewLatest, Corr2627Command, CorrectionDeducteeHooks>;

// Registers the window for "FORM26Q", "FORM27Q" and "FORM27EQ".
void RegisterNonSalaryCorrectionWindow();

} // namespace tds::revised
