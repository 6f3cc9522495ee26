#pragma once
// What the employee deduction and challan pages of the salary statement
// editor do alike: a grid typed through a floating editor. The page gives
// its column rules, what a committed text does to its row, its own keys and
// the places its failures are logged at; this class runs the editor (Esc,
// Enter, losing the focus, the commit), the keys both grids take (Delete,
// Ctrl+C/V, F5, F12, Ctrl+F), and the frames of the load, the save, the
// duplicate check and the deletion of a stored row.
#include <functional>
#include <QStringList>
#include "returns/salary/Grid24EditKeys.h"
#include "returns/salary/Grid24Host.h"

class QKeyEvent;

namespace tds::salary::grid24 {

// What a column's editor takes.
struct EditRule {
    bool has = false;        // a column without a rule leaves the key alone and has no limit
    int maxLength = 0;       // 0: no limit of its own
    EditKeys keys = EditKeys::Free;
    int target = -1;         // where Enter goes on the same row; -1 nowhere
};

// The places a page's failures are logged at (after the window's name).
struct EditPagePlaces {
    const char* enterCell;
    const char* lostFocus;
    const char* dblClick;
    const char* keyDown;
    const char* commit;
    const char* editorKeyPress;   // null: the editor's key failures are passed over
};

class Grid24EditPage : public Grid24Page {
    Q_OBJECT
public:
    tds::ui::FlexGrid* grid() const { return grid_; }
    CellEditor* editor() const { return editor_; }

    // The typing handler for a character code (32 is what a double-click
    // sends).
    virtual void typed(int keyAscii) = 0;

protected:
    // `grid` and `editor` name the page's grid and editor among the
    // controls; an editor not given is made over the grid.
    Grid24EditPage(Grid24Host& host, const Grid24Controls& controls, tds::ui::FlexGrid* Grid24Controls::*grid,
                   CellEditor* Grid24Controls::*editor, const EditPagePlaces& places, QObject* parent);

    // ---- what the page gives
    virtual EditRule ruleOf(int col) const = 0;
    // Stores the committed text of the editor's cell; false (after
    // refuse()) when the text is refused and the editor stays open.
    virtual bool storeTyped(int row, int col, const QString& text) = 0;
    // The totals the page shows after a commit or a cleared cell.
    virtual void refreshTotals() = 0;
    // The tip of the current cell.
    virtual void showCellTip() = 0;
    // Shift+Delete.
    virtual void shiftDelete() = 0;
    // The page's own grid keys, before the shared ones; true when taken.
    virtual bool pageKey(int key, Qt::KeyboardModifiers modifiers) { return false; }
    // After Enter in the editor, whether or not it moved.
    virtual void afterEditorEnter() {}

    // ---- the frames
    // "Loading..." while `load` runs; a failure is logged at `place`.
    void loadRows(const char* place, const std::function<void()>& load);
    // "Saving..." with the progress over the grid's rows while `save` runs;
    // false (after the logger told the user) when it failed.
    bool saveRows(const char* place, const std::function<void()>& save);
    // True when `row` is 0 (no duplicate); else the message, the cursor on
    // the row's column and false.
    bool noDuplicate(int row, int col, const QString& message);
    // `run`'s answer; false after logging at `place` when it failed.
    bool logged(const char* place, const std::function<bool()>& run);
    // Deletes through `remove` for "Delete Rows"; false with the failure's
    // text in `error`.
    static bool deleteStored(const std::function<void()>& remove, QString* error);
    // Deletes through `remove` in a transaction of its own; false (logged
    // at `place`, rolled back) when it failed.
    bool deleteInTransaction(const char* place, const std::function<void(db::Connection&)>& remove);
    // Shift+Delete's question; the current row when answered Yes on a data
    // row, else -1.
    int askDeleteRow();
    // The grid row goes (an empty last row stays) and the cursor stays in
    // the column.
    void dropRow(int row, int col);

    // ---- the editor
    void openEditor(int keyAscii, bool rightAligned);
    // A refused text: the message, and back into the editor on its column.
    bool refuse(const QString& refusal, int col);
    void commit();

    // ---- handlers
    void gridEnterCell();
    void gridLostFocus();
    void gridDblClick();
    void gridKeyDown(int key, Qt::KeyboardModifiers modifiers);
    void editorKeyPress(QKeyEvent* event);
    void editorLostFocus();

    tds::ui::FlexGrid* grid_ = nullptr;
    CellEditor* editor_ = nullptr;
    QStringList rowBuffer_;
    bool editing_ = false;     // an opened editor not yet committed
    bool committing_ = false;
    bool commitRan_ = false;   // a commit ran since the editor last gave up the focus

private:
    // The focus back to the grid, and the commit unless the focus change
    // ran it.
    void commitOnFocus();

    EditPagePlaces places_;
};

} // namespace tds::salary::grid24
