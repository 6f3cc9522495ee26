// The plain layouts the window's grids start with: each grid gets its
// columns and captions at the places of Frm24Columns.h (the deduction and
// challan captions are the grid pages' own), a caption row and 19 empty
// rows. The grid pages replace these hooks with their full layouts
// (widths, alignments, lists, tips).
#include "returns/salary/Frm24_Q_NewLatest.h"

#include "platform/ui/grid.h"
#include "returns/salary/Frm24Columns.h"
#include "returns/salary/Grid24Data.h"
#include "returns/salary/Grid24Older.h"

namespace tds::salary {

namespace {

void reset(tds::ui::FlexGrid* g, int cols) {
    g->clear();
    g->setFixedRows(1);
    g->setFixedCols(0);
    g->setCols(cols);
    g->setRows(20);
}

void captions(tds::ui::FlexGrid* g, std::initializer_list<std::pair<int, const char*>> list) {
    for (const auto& [col, text] : list) g->setTextMatrix(0, col, QString::fromUtf8(text));
}

void hideColumns(tds::ui::FlexGrid* g, int from, int to) {
    for (int c = from; c <= to; ++c) g->setColWidth(c, 0);
}

} // namespace

void Frm24_Q_NewLatest::installDefaultLayouts() {
    if (older()) {
        // The older grids' layouts are whole already.
        hooks.SetGrdCols = [this] { older::SetGrdCols(*flx); };
        hooks.SetChlCols = [this] { older::SetChlCols(*Flx1); };
        hooks.SetGrdColor = [this] { older::SetGrdColor(flx, Flx1); };
        return;
    }
    hooks.SetGrdCols = [this] {
        reset(flx, DedCol::Count);
        for (const auto& [col, text] : grid24::DeducteeCaptions()) flx->setTextMatrix(0, col, QString::fromUtf8(text));
        hideColumns(flx, 16, 58);
    };
    hooks.SetChlCols = [this] {
        reset(Flx1, ChlCol::Count);
        for (int c = 0; c < ChlCol::Count; ++c)
            Flx1->setTextMatrix(0, c, QString::fromUtf8(grid24::ChallanColumns()[c].caption));
        hideColumns(Flx1, ChlCol::TDSInterest, ChlCol::TDSOthers);
        hideColumns(Flx1, ChlCol::InternalSrNo, ChlCol::InternalSrNo);
    };
    hooks.SetPerqCols = [this] { reset(Flx2, 20); };
    hooks.SetSal_GrdCols = [this] {
        reset(flxSal, SalCol::Count);
        captions(flxSal, {{0, "313"},
                          {SalCol::EmpRefNo, "314"},
                          {SalCol::Name, "Name of Employee"},
                          {SalCol::Regime, "332(B)"},
                          {SalCol::PAN, "PAN"},
                          {5, "317"},
                          {6, "318"},
                          {7, "319"},
                          {8, "320"},
                          {9, "321"},
                          {10, "322"},
                          {11, "323"},
                          {12, "324"},
                          {13, "326"},
                          {SalCol::Category, "Deductee Category"},
                          {SalCol::EmpFrom, "Employment From Date"},
                          {SalCol::EmpTo, "Employment To Date"},
                          {41, "Flag O I"},
                          {95, "Flag Tax Pay/Refund"},
                          {SalCol::HiddenDecode, "Hidden Decode"},
                          {SalCol::InternalSrNo, "InternalSrNo"},
                          {SalCol::SDRecNo, "SD Record No"}});
        hideColumns(flxSal, 0, 1);
        hideColumns(flxSal, 5, 13);
        hideColumns(flxSal, SalCol::HiddenDecode, SalCol::InternalSrNo);
    };
}

} // namespace tds::salary
