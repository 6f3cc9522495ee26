#include "returns/common/GridMenu.h"

#include <QApplication>
#include <QClipboard>

#include "platform/ui/dialogs.h"
#include "platform/ui/grid.h"
#include "returns/common/GridTransfer.h"

using tds::ui::FlexGrid;
using tds::ui::MsgButtons;
using tds::ui::MsgIcon;
using tds::ui::MsgResult;
using tds::ui::msgBox;

namespace tds::returns {

bool menuClearSelection(QWidget* owner, FlexGrid& grid, const KeptColumn& kept) {
    if (msgBox(QStringLiteral("Sure to Clear the details"), MsgButtons::YesNo, MsgIcon::Question, QString(), owner) !=
        MsgResult::Yes)
        return false;
    const FlexGrid::Range r = grid.selectedRange();
    for (int row = qMax(1, r.row1); row <= r.row2; ++row)
        for (int col = r.col1; col <= r.col2; ++col)
            if (!kept || !kept(col)) grid.setTextMatrix(row, col, QString());
    return true;
}

int menuDeleteRows(QWidget* owner, FlexGrid& grid, const std::function<int(const std::vector<int>& rows)>& deleteStored) {
    if (msgBox(QStringLiteral("Are you sure you want to Delete the contents in selected row(s)."), MsgButtons::YesNo,
               MsgIcon::Question, QString(), owner) != MsgResult::Yes)
        return 0;
    const FlexGrid::Range r = grid.selectedRange();
    std::vector<int> rows;
    for (int row = qMax(1, r.row1); row <= r.row2 && row < grid.Rows(); ++row) rows.push_back(row);
    const int gone = deleteStored ? deleteStored(rows) : int(rows.size());
    for (int i = 0; i < gone && i < int(rows.size()); ++i)
        for (int col = 0; col < grid.Cols(); ++col) grid.setTextMatrix(rows[size_t(i)], col, QString());
    return gone;
}

int menuDeleteRowsEach(QWidget* owner, FlexGrid& grid, const std::function<bool(int row)>& deleteStored) {
    if (msgBox(QStringLiteral("Are you sure you want to Delete the contents in selected row(s)."), MsgButtons::YesNo,
               MsgIcon::Question, QString(), owner) != MsgResult::Yes)
        return 0;
    const FlexGrid::Range r = grid.selectedRange();
    int emptied = 0;
    for (int row = qMax(1, r.row1); row <= r.row2 && row < grid.Rows(); ++row) {
        if (deleteStored && !deleteStored(row)) continue;   // its stored row is still there: the row stays
        for (int col = 0; col < grid.Cols(); ++col) grid.setTextMatrix(row, col, QString());
        ++emptied;
    }
    return emptied;
}

bool menuFillDown(FlexGrid& grid, const CellAccept& accept, const KeptColumn& kept) {
    const FlexGrid::Range r = grid.selectedRange();
    if (r.row1 < 1) return false;
    const QString text = grid.TextMatrix(r.row1, r.col1);
    if (accept)
        for (int col = r.col1; col <= r.col2; ++col)
            if ((!kept || !kept(col)) && !accept(r.row1, col, text)) return false;
    for (int row = r.row1; row <= r.row2; ++row)
        for (int col = r.col1; col <= r.col2; ++col)
            if (!kept || !kept(col)) grid.setTextMatrix(row, col, text);
    return true;
}

bool menuPasteExcel(FlexGrid& grid, const CellAccept& accept) {
    if (!QApplication::clipboard()) return false;
    return pasteIntoGrid(&grid, QApplication::clipboard()->text(), false, accept);
}

} // namespace tds::returns
