// Paste from a spreadsheet into the grid of the page showing, and the
// grids' exports: a workbook in the layout of the page's import (of either
// edition), which the import reads back.
#include "returns/salary/Frm24_Q_NewLatest.h"

#include <QClipboard>
#include <QGuiApplication>

#include "platform/ui/grid.h"
#include "returns/common/GridImport.h"
#include "returns/common/GridTransfer.h"
#include "returns/salary/Frm24_Import.h"
#include "platform/files/workbook.h"
#include "platform/ui/dialogs.h"
#include "returns/salary/Frm24Columns.h"

namespace tds::salary {

void Frm24_Q_NewLatest::mnuPasteExcel_Click() {
    const QClipboard* cb = QGuiApplication::clipboard();
    tds::ui::FlexGrid* grid = gridOfPage(currentPage());
    // A challan's figure is pasted as it is typed: with paise only where
    // the challan's record carries them (nothing is pasted otherwise).
    std::function<bool(int, int, const QString&)> accept;
    if (!older() && grid == Flx1)
        accept = [this](int, int col, const QString& text) {
            const std::optional<tds::etds::ChallanPart> part = ChlCol::partOf(col);
            const QString refusal = part ? tds::etds::challanPartRefusal(*part, text) : QString();
            if (refusal.isEmpty()) return true;
            tds::ui::msgBox(refusal, tds::ui::MsgButtons::OK, tds::ui::MsgIcon::Information, QString(), this);
            return false;
        };
    tds::returns::pasteIntoGrid(grid, cb ? cb->text() : QString(), true, accept);
}

void Frm24_Q_NewLatest::exportGrid(int page) {
    tds::ui::FlexGrid* grid = gridOfPage(page);
    if (!grid) return;
    // A workbook in the layout of the page's import, which reads it back
    // (the challans' row keys stay out of it); the older edition's in its
    // own import's layout.
    const int kind = page == 1 ? 1 : page == 2 ? 2 : 3;
    const QString name = kind == 1   ? QStringLiteral("Form24DedExport.xlsx")
                         : kind == 2 ? (older() ? QStringLiteral("Form24ChalExport.xlsx") : QStringLiteral("Form24ChExport.xlsx"))
                                     : QStringLiteral("Form24DedSalExport.xlsx");
    try {
        tds::returns::exportSheet(this, name, ExportedSheet24(kind, *grid, older()), SheetImport24(kind, older()));
    } catch (const std::exception& e) {
        tds::ui::msgBox(QString::fromUtf8(e.what()), tds::ui::MsgButtons::OK, tds::ui::MsgIcon::Exclamation, QString(), this);
    }
}

} // namespace tds::salary
