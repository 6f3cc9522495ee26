#include "returns/nonsalary/DeducteeGridKeys.h"

#include <QApplication>
#include <QClipboard>

#include "platform/ui/dialogs.h"
#include "platform/ui/grid.h"
#include "returns/common/GridMenu.h"
#include "returns/common/GridRows.h"
#include "shell/frmFind.h"

using tds::ui::FlexGrid;
using tds::ui::MsgButtons;
using tds::ui::MsgIcon;
using tds::ui::MsgResult;

namespace tds::nonsalary {

namespace {

// The selection's cells as one text: tabs between cells, carriage returns
// between rows.
QString selectionText(const FlexGrid& g) {
    const FlexGrid::Range r = g.selectedRange();
    QStringList rows;
    for (int row = r.row1; row <= r.row2; ++row) {
        QStringList cells;
        for (int col = r.col1; col <= r.col2; ++col) cells << g.TextMatrix(row, col);
        rows << cells.join(QLatin1Char('\t'));
    }
    return rows.join(QLatin1Char('\r'));
}

} // namespace

int VirtualKeyOf(int qtKey) {
    if (qtKey == Qt::Key_Delete) return 46;
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) return 112 + (qtKey - Qt::Key_F1);
    return qtKey;   // letters 65..90 and digits 48..57 are their own codes
}

int ShiftMaskOf(Qt::KeyboardModifiers m) {
    int s = 0;
    if (m & Qt::ShiftModifier) s |= 1;
    if (m & Qt::ControlModifier) s |= 2;
    if (m & Qt::AltModifier) s |= 4;
    return s;
}

void DeducteeGridKeyDown(const DeducteeKeySetup& s, int& keyCode, int shift) {
    FlexGrid& g = *s.grid;
    const DeducteeKeyColumns& k = s.cols;
    const bool modes = k.mode >= 0;
    const int row = g.Row(), col = g.Col();
    auto totals = [&s] {
        if (s.totals) s.totals();
    };
    auto colours = [&s] {
        if (s.colours) s.colours();
    };
    auto keyEditable = [&] { return k.lastKeyEditable < 0 || col <= k.lastKeyEditable; };

    // Keys that act on any row.
    if (keyCode == 46 && shift == 1) {
        if (row < 1) return;
        if (tds::ui::msgBox(QStringLiteral("Do you want to delete the row?"), MsgButtons::YesNo, MsgIcon::Question,
                            QString(), s.window, MsgResult::No) != MsgResult::Yes)
            return;
        // A blank row stays at the foot of the grid.
        if (row == g.Rows() - 1) g.setRows(g.Rows() + 1);
        if (s.deleteStored && !s.deleteStored(row)) return;
        g.removeItem(row);
        if (s.afterRowRemoved) s.afterRowRemoved(g.Row());
        totals();
        colours();
        return;
    }
    if (keyCode == 70 && shift == 2) {
        int f12 = 123;
        DeducteeGridKeyDown(s, f12, 0);
        return;
    }
    if (keyCode == 123) {
        frmFind::ShowFindWindow(s.window, &g);
        return;
    }
    if (keyCode == 67 && shift == 2) {
        if (s.cellClipboard) *s.cellClipboard = g.Text();
        keyCode = 0;
        return;
    }
    if (keyCode == 86 && shift == 2) {
        if (!keyEditable()) return;   // the key goes on to the grid
        g.setText(s.cellClipboard ? *s.cellClipboard : QString());
        keyCode = 0;
        return;
    }
    if (row < 1) {
        if (s.totalsAfterEveryKey && keyCode != 46) totals();
        return;
    }
    if (keyCode == 114) {
        if (s.rowClipboard) {
            s.rowClipboard->clear();
            for (const int c : k.carried) *s.rowClipboard << g.TextMatrix(row, c);
        }
        if (s.totalsAfterEveryKey) totals();
        return;
    }
    if (keyCode == 112 && shift == 2) {
        if (col == k.rate && s.rateKey) s.rateKey(row);
        if (s.totalsAfterEveryKey) totals();
        return;
    }

    // The rest changes the row: a correction's row must have a mode first.
    if (modes && g.TextMatrix(row, k.mode).trimmed().isEmpty()) {
        // Delete (where it would empty the cell), F4, F5 and the block keys
        // F7 and F8 say so.
        const bool changes = (keyCode == 46 && keyEditable()) || keyCode == 115 || keyCode == 116 || keyCode == 118 ||
                             keyCode == 119;
        if (changes && s.modeFirst) s.modeFirst(row);
        return;
    }
    switch (keyCode) {
    case 118:   // F7
        if (!modes) return;
        if (QApplication::clipboard()) QApplication::clipboard()->setText(selectionText(g));
        return;
    case 119:   // F8
        if (!modes) return;
        tds::returns::menuPasteExcel(g);
        return;
    case 46:    // Delete
        if (!keyEditable()) return;
        g.setTextMatrix(row, col, QString());
        if (col == k.remittanceName && k.remittanceCode >= 0) g.setTextMatrix(row, k.remittanceCode, QString());
        if (col == k.countryName && k.countryCode >= 0) g.setTextMatrix(row, k.countryCode, QString());
        if (s.recomputeTotal) s.recomputeTotal(row);
        totals();
        return;
    case 115: {  // F4
        if (modes && g.TextMatrix(row, k.mode).toUpper() != QLatin1String("ADD")) return;
        if (!tds::ui::confirmRowPaste(g, row, k.carried, s.window)) return;
        for (size_t i = 0; i < k.carried.size(); ++i)
            g.setTextMatrix(row, k.carried[i], s.rowClipboard ? s.rowClipboard->value(int(i)) : QString());
        if (k.recordNumber >= 0) tds::returns::freeRepeatedRecordNumber(g, row, k.challanSerial, k.recordNumber);
        if (modes && row == g.Rows() - 1) {
            g.addItem(QString());
            colours();
        }
        if (s.totalsAfterEveryKey) totals();
        return;
    }
    case 116:   // F5
        g.insertBlankRow(row, modes ? k.mode : -1);
        colours();
        if (s.totalsAfterEveryKey) totals();
        return;
    default:
        if (s.totalsAfterEveryKey) totals();
        return;
    }
}

} // namespace tds::nonsalary
