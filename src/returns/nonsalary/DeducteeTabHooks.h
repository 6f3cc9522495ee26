#pragma once
// The deductee (buyer) tab's entry points, as the non-salary editor calls
// them. The editor owns the tab's page and its controls (the grid `flx` with
// 52 columns and 15 rows, its cell editor `TxtGrd`, the totals labels and the
// buttons); everything that knows what a deductee row means lives behind
// this interface.
//
// A deductee tab plugs in once, before the editor is opened:
//
//   Frm2627_Q_NewLatest::SetDeducteeTabFactory([](Frm2627_Q_NewLatest& w) {
//       return std::make_unique<MyDeducteeTab>(w);
//   });
//
// Every editor window then makes one object from the factory while it is
// built and keeps it for its life. The defaults below do nothing (and let
// the checks pass), so the editor works, with an empty deductee tab, when
// nothing is registered.
#include <QString>

class Frm2627_Q_NewLatest;

class DeducteeTabHooks {
public:
    virtual ~DeducteeTabHooks() = default;

    // Called once, after the window has built all its controls and before
    // its first load: connect the grid's and the buttons' signals here
    // (CmdNewD, cmdDeducteeImport, cmdExportDeductee are the tab's own;
    // CmdSaveDed, cmd27ANew and cmdGenFVU are run by the window, which
    // calls CheckDupDDRecNo and SaveDeducteeDetails for its Save).
    virtual void attach() {}

    // Lays `flx` out for the form code in DIZO_Main::FormNo (the window
    // calls it while it loads, after it has given the grid its default
    // 52 columns and 15 rows).
    virtual void SetGrdCols() {}
    // The statement's Deductee_Trans rows into `flx` (the window's key:
    // CurDrCode, CurPrevYear, Tag(), CurQuarterCode, CurFQuarter).
    virtual void LoadDeducteeDetails() {}
    // The grid into Deductee_Trans in one transaction; false when it failed
    // (the failure has been told).
    virtual bool SaveDeducteeDetails() { return true; }
    // False when two rows of one challan share a DD record number (after its
    // message, with the cursor on the repeated cell).
    virtual bool CheckDupDDRecNo() { return true; }
    virtual void SetDedChallanDetails() {}
    virtual void SetTotals_Deductee() {}
    // Writes the per-challan deductee sums into the challan grid's
    // ChlColDedTotal .. ChlColDedCess cells ("#0.00", empty when zero).
    virtual void SetChlDedTotals() {}
    // Shades the deductee grid's computed columns; the window shades the
    // challan grid's itself and then calls this.
    virtual void SetGrdColor() {}

    // "&Delete Rows" of the pop-up menu on the deductee tab, once per
    // selected row after the window has asked for confirmation: delete the
    // row's stored entry and empty the grid row. False stops the loop (the
    // failure has been told).
    virtual bool DeleteRow(int row) { (void)row; return true; }
    // The deductee tab's tip panel is hidden when the window leaves the tab.
    virtual void HideTip() {}
};
