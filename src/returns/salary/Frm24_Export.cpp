// Paste from a spreadsheet into the grid of the page showing, and the
// grids' exports as tab-separated text that the spreadsheet program opens.
#include "returns/salary/Frm24_Q_NewLatest.h"

#include <QClipboard>
#include <QGuiApplication>

#include "platform/ui/grid.h"
#include "returns/common/GridTransfer.h"
#include "returns/salary/Frm24Columns.h"

namespace tds::salary {

void Frm24_Q_NewLatest::mnuPasteExcel_Click() {
    const QClipboard* cb = QGuiApplication::clipboard();
    tds::returns::pasteIntoGrid(gridOfPage(currentPage()), cb ? cb->text() : QString());
}

void Frm24_Q_NewLatest::exportGrid(int page) {
    tds::ui::FlexGrid* grid = gridOfPage(page);
    if (!grid) return;
    const QString name = page == 1   ? QStringLiteral("Form24DedExport.xls")
                         : page == 2 ? (older() ? QStringLiteral("Form24ChalExport.xls") : QStringLiteral("Form24ChExport.xls"))
                                     : QStringLiteral("Form24DedSalExport.xls");
    // The challan grid's row keys stay out of the file.
    std::set<int> leaveOut;
    if (page == 2) leaveOut.insert(cols().chlInternalSrNo);
    tds::returns::exportGrid(grid, name, leaveOut, this);
}

} // namespace tds::salary
