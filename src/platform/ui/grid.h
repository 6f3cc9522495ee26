#pragma once
// The editors' grid: a table of text cells addressed by row and column, with
// fixed (header) rows and columns, per-column layout, per-cell colours and the
// events the editors hang their behaviour on.
//
// Numbering is the grid's own: row 0 is the first fixed row (the header row,
// shown as the table's header; TextMatrix(0, c) is its caption), data rows
// run from FixedRows() to Rows() - 1; fixed columns 0 to FixedCols() - 1 are
// drawn like headers and never become current.
//
// Events, in the order the editors rely on: when the current cell changes,
// by the user or because code sets Row/Col, leaveCell() is raised first while
// Row()/Col() still name the cell being left; then rowColChange() and
// enterCell() with Row()/Col() on the new cell. Changes of the grid's shape
// (setRows, addItem, removeItem, clear, setData) raise none of them.
//
// Keys: keyDown(key, modifiers) for every key, then keyPress(event) for a key
// that types something (text, Enter, Esc, Backspace). A handler swallows the
// key with cancelKey() (or by accepting the event in keyPress); otherwise
// the grid moves its cursor as usual, or, with its own editing switched on,
// starts editing the cell.
#include <functional>
#include <memory>
#include <vector>
#include <QColor>
#include <QFont>
#include <QPointer>
#include <QStringList>
#include <QTableView>

class QComboBox;
class QKeyEvent;
class QLineEdit;
class QWindow;

namespace tds::ui {

class FlexGridModel;

class FlexGrid : public QTableView {
    Q_OBJECT
public:
    explicit FlexGrid(QWidget* parent = nullptr);
    ~FlexGrid() override;

    // Shape.
    int Rows() const;
    void setRows(int rows);
    int Cols() const;
    void setCols(int cols);
    int FixedRows() const;
    void setFixedRows(int rows);
    int FixedCols() const;
    void setFixedCols(int cols);

    // Cells. Reading outside the grid gives ""; writing outside is ignored.
    QString TextMatrix(int row, int col) const;
    // The cell's text as the grid holds it, not copied: a pass over many
    // rows reads it without touching the count of a text shared by rows.
    // Valid until the cell is next written or the grid's shape changes.
    // Safe to read from several threads at once while nothing writes the
    // grid (readRowsAside).
    const QString& cellText(int row, int col) const;
    void setTextMatrix(int row, int col, const QString& text);
    // The cells of row `row` as the grid holds them, shared with the grid
    // rather than copied (a row may hold fewer cells than Cols(): the
    // cells past its end read ""); empty outside the grid.
    QStringList rowCells(int row) const;
    // Writes the cells of data row `row` that differ from `cells` (as
    // setTextMatrix of each would; cells past `cells` stay): the view told
    // once for the row, then cellChanged for each cell written, in column
    // order.
    void setRowCells(int row, const QStringList& cells);
    // A pass over rows first to last of a large grid, read in a few chunks
    // at once: read(chunkFirst, chunkLast) runs once for each chunk, on
    // worker threads and the calling one, which waits for them all. It may
    // only read the grid (cellText, the cells' looks; never a copy of a
    // text, whose count the chunks would fight over) and write what belongs
    // to its own chunk. The chunks' results come back in row order, so
    // that applied in that order they give what one pass over the rows
    // would. A few rows are read in one chunk on the calling thread. An
    // exception thrown by a chunk is thrown again here, the first in row
    // order, once every chunk has ended.
    template <class Result, class Read>
    std::vector<Result> readRowsAside(int first, int last, Read read) const {
        const std::vector<std::pair<int, int>> chunks = rowChunks(first, last);
        std::vector<Result> out(chunks.size());
        readChunks(chunks.size(), [&](size_t i) { out[i] = read(chunks[i].first, chunks[i].second); });
        return out;
    }
    // The number at the start of the cell's text, 0 when there is none.
    double ValueMatrix(int row, int col) const;
    QString Text() const;                 // of the current cell
    void setText(const QString& text);
    // Empties every cell, the header row included, and drops cell formatting.
    // A large grid's cells are freed after it, a slice at a time as the
    // event loop turns (freeClearedCells frees them sooner).
    void clear();
    // Frees the cells clear() left to free, for about `ms` milliseconds;
    // whether some are still left. A caller that lets the window paint
    // between the calls frees them all before it makes a grid's worth of
    // cells again (a load), so that the load reuses their memory.
    bool freeClearedCells(int ms);
    void clearStyles();
    // A row from tab-separated text, inserted before row `at` (appended when
    // at is -1 or past the end).
    void addItem(const QString& tabSeparated, int at = -1);
    void removeItem(int row);
    // F5 of every grid: a blank row inserted before `row`, and the cursor on
    // its cell `col` (-1: its first shown column after the fixed ones), the
    // new row's first entry cell, so that what is typed next fills it.
    void insertBlankRow(int row, int col = -1);
    // Replaces every data row at once (the fixed rows stay); Rows() becomes
    // FixedRows() + rows.size(). Cells past Cols() are dropped. Raises no
    // cellChanged.
    void setData(std::vector<QStringList>&& rows);

    // A mark of the data rows as they stand now, each row's cells shared with
    // the grid rather than copied, so that a save can pass over the rows no
    // one has written since it stored them. A row stays unchanged while it
    // stands at its place and no cell of it is given another text; a row
    // inserted or removed above it, a new load (setData) or clear() leaves
    // it changed. setData and clear drop the mark, and its memory with it.
    void markRowsUnchanged();
    // Whether data row `row` is unchanged since the last mark (false where
    // there is none).
    bool rowUnchangedSinceMark(int row) const;
    // Counts row `row` as changed until the next mark.
    void unmarkRow(int row);

    // Every cell the grid holds now (the header row's too), kept to tell
    // later whether it holds the same again: its rows shared with the grid,
    // not copied, so that keeping costs no second grid and holdsKept passes
    // over a row nobody has written since at the cost of comparing two
    // pointers. Only a row written since is compared cell by cell (a text
    // typed back as it was counts as the same).
    struct KeptCells {
        std::vector<QStringList> rows;
        int cols = -1;   // -1: nothing kept
    };
    KeptCells keptCells() const;
    bool holdsKept(const KeptCells& kept) const;

    // Current cell and selection. Row()/Col() are -1 when there is none.
    int Row() const;
    void setRow(int row);
    int Col() const;
    void setCol(int col);
    // The selection is the block from (Row, Col) to (RowSel, ColSel).
    int RowSel() const;
    void setRowSel(int row);
    int ColSel() const;
    void setColSel(int col);
    // Current cell (row, col) and a selection from it to (rowSel, colSel);
    // -1 for rowSel/colSel means the current cell alone.
    void select(int row, int col, int rowSel = -1, int colSel = -1);
    struct Range { int row1, col1, row2, col2; };   // top, left, bottom, right
    Range selectedRange() const;

    // Layout. Widths and heights are in twips at the screen's logical DPI.
    int ColWidth(int col) const;
    void setColWidth(int col, int twips);          // 0 hides the column
    bool ColHidden(int col) const;                 // hidden, or width 0
    void setColHidden(int col, bool hidden);
    int RowHeight(int row) const;
    void setRowHeight(int row, int twips);         // row 0: the header row's height
    Qt::Alignment ColAlignment(int col) const;
    void setColAlignment(int col, Qt::Alignment a);
    Qt::Alignment FixedAlignment(int col) const;   // of the header cells
    void setFixedAlignment(int col, Qt::Alignment a);
    void setHeaderWordWrap(bool wrap);
    // A grid of a few columns: it asks for the width that shows every
    // column whole (frame and vertical scroll bar included), so that its
    // window's layout makes room instead of cutting the last heading.
    void fitWidthToColumns();
    // The drop-down list of a column for the grid's own editing, entries
    // separated by "|" ("Y|N"); "" for none. `codes`, in the same order,
    // are the codes the entries may be typed by as well ("200|400").
    // Typing chooses: the typed characters select the first entry whose
    // text (or code) they begin, without regard to case, the first key
    // counting, and store it at once when it is the only one they begin (a
    // key that would make them begin none starts them afresh; one that
    // begins none on its own is refused with a note by the cell; the keys
    // typed next on the cell that go on spelling the stored entry, "o"
    // after "N" of "No", are part of that choice). Enter stores what is
    // selected, never an entry typing did not select.
    QString ColComboList(int col) const;
    void setColComboList(int col, const QString& list, const QString& codes = QString());
    // A check-box column (the "Select to Print" boxes): its data cells show a
    // box, ticked when the text is "True"; while the grid is editable a
    // click or Space toggles it, writing "True" or "False" (cellChanged).
    bool ColCheckBox(int col) const;
    void setColCheckBox(int col, bool on);
    // The grid's own editing: off, or on for keyboard and mouse (a column
    // with a drop-down list is edited through that list, others as text).
    bool editable() const;
    void setEditable(bool on);

    // Cell formatting, for one cell or a block (an invalid colour gives the
    // default back).
    void setCellBackColor(int row, int col, const QColor& c);
    void setCellBackColor(int row1, int col1, int row2, int col2, const QColor& c);
    QColor CellBackColor(int row, int col) const;
    void setCellForeColor(int row, int col, const QColor& c);
    void setCellForeColor(int row1, int col1, int row2, int col2, const QColor& c);
    QColor CellForeColor(int row, int col) const;
    void setCellFontBold(int row, int col, bool bold);
    void setCellFontBold(int row1, int col1, int row2, int col2, bool bold);
    bool CellFontBold(int row, int col) const;
    // What an empty cell shows (drawn, never its text: TextMatrix stays
    // ""); "" for nothing. A typed text shows instead.
    void setCellBlankText(int row, int col, const QString& text);
    QString CellBlankText(int row, int col) const;
    // Whether a cell of the row has a fore colour or a blank text set (a
    // load setting the looks of thousands of rows passes over a row that
    // has none and needs none).
    bool RowHasForeOrBlankText(int row) const;

    // Geometry and scrolling. cellRect is in this widget's pixels (row 0: its
    // header cell); empty when the cell is hidden or not laid out.
    QRect cellRect(int row, int col) const;
    int TopRow() const;
    void setTopRow(int row);
    int LeftCol() const;
    void setLeftCol(int col);
    bool ColIsVisible(int col) const;      // wholly inside the scrolled view
    bool RowIsVisible(int row) const;
    void showCell(int row, int col);
    // The cell under the mouse at the last press: row 0 on the header, -1
    // below the last row or right of the last column.
    int MouseRow() const;
    int MouseCol() const;
    // Grid row and column at a point in this widget's pixels (-1 when none).
    std::pair<int, int> cellAt(const QPoint& p) const;

    // In a keyDown/keyPress handler: the key goes no further.
    void cancelKey();

    // The grid's Enter order: the column Enter goes to from (row, col) in
    // the same row, -1 when it goes elsewhere. Shift+Tab, on a cell or in
    // its editor, goes back along it (columnBefore); without an order, to
    // the shown column before.
    void setEnterOrder(std::function<int(int row, int col)> next) { enterOrder_ = std::move(next); }
    // The column Shift+Tab goes back to from (row, col), in the same row:
    // the one Enter comes from (without an order, the shown column on the
    // left); `col` itself from the row's first.
    int columnBefore(int row, int col) const;

    // The cells the user types or picks into; the others are the
    // program's (a total it works out, a cell a look-up fills). Tab and
    // Shift+Tab, on a cell or in its editor, pass over the program's cells
    // on their way, so that what is typed next lands in a cell that takes
    // it. Without it every cell counts as typed.
    void setTypedCells(std::function<bool(int row, int col)> typed) { typedCells_ = std::move(typed); }
    bool cellTyped(int row, int col) const { return !typedCells_ || typedCells_(row, col); }

    // The character of the key press being handled, given once (the one
    // routine of platform/ui/openingkey.h, for boxes and grids alike).
    static QString takeTypedKey();

    // The list of the cell (row, col) was offered there: opened by Enter or
    // a Space, or found empty. It stays marked until the cursor leaves the
    // cell, so that the Enter after a list closed without a choice goes on
    // instead of opening the list again.
    void markListOffered(int row, int col) { listRow_ = row, listCol_ = col; }
    bool listOffered(int row, int col) const { return row == listRow_ && col == listCol_ && row >= 0; }

signals:
    void leaveCell();
    void rowColChange();
    void enterCell();
    void selChange();
    void keyDown(int key, Qt::KeyboardModifiers modifiers);
    void keyPress(QKeyEvent* event);
    void dblClick();
    // Any button, in this widget's pixels; on the header too (MouseRow 0).
    void mouseDown(Qt::MouseButton button, int x, int y);
    void scrolled();
    // A cell's text changed, through setTextMatrix/setText or the grid's own
    // editing.
    void cellChanged(int row, int col);
    // A data row inserted before `row` (addItem) or the row removed
    // (removeItem): the rows after it moved (a cell editor follows its row).
    void rowInserted(int row);
    void rowRemoved(int row);
    // Every cell may hold another text without a cellChanged of its own:
    // after setData, clear, or columns dropped by setCols.
    void cellsReplaced();
    void gotFocus();
    void lostFocus();

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
    // Tab and Shift+Tab move within the grid, Tab as Enter does (the
    // window's own Enter), Shift+Tab back along the Enter order (without
    // one, to the shown column before, from the first to the row above); only
    // Ctrl+Tab and Ctrl+Shift+Tab leave it for the window's next control.
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyboardSearch(const QString& search) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    // A right press is the grid's own: its window opens the grid's menu on
    // the press, so the context menu event that follows goes no further
    // (else a window holding the grid opens its menu over the grid's).
    void contextMenuEvent(QContextMenuEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    // A change of several cells repaints only the part of them in view (Qt
    // repaints the whole view for it): a row's shades or a column written
    // as a cell is committed leave the rest of the screen as it is.
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                     const QList<int>& roles = QList<int>()) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class FlexGridModel;
    friend class CellEditor;
    // readRowsAside's chunks of rows first to last (none when last < first).
    static std::vector<std::pair<int, int>> rowChunks(int first, int last);
    // Runs each(i) for every chunk i, at once, and waits for them.
    static void readChunks(size_t chunks, const std::function<void(size_t)>& each);
    // Tab's way on from a cell of the program's that Enter (Tab) came to:
    // Enter again, or where Enter stays, the next typed column shown.
    void tabOverProgramsCells();
    // Shift+Tab's column: columnBefore, over the program's cells.
    int typedColumnBefore(int row, int col) const;
    int headerRows() const;                 // model rows hidden in the header (0 or 1)
    QModelIndex indexOf(int row, int col) const;
    int gridRow(const QModelIndex& i) const;
    bool isFixed(int row, int col) const;
    void setCurrentSilently(int row, int col);
    void restoreCurrent(int row, int col);
    void applyColumnLayout(int col);
    void refreshHeader();
    // The header's height for its wrapped headings: over columns first to
    // last, or (-1) over all of them.
    void fitHeaderHeight(int first = -1, int last = -1);
    void repaintFocusLook();

    FlexGridModel* model_;
    bool silent_ = false;
    bool keyCancelled_ = false;
    bool inKeyPress_ = false;     // the grid's key handlers are running
    bool editable_ = false;
    bool reportingPrevious_ = false;
    int prevRow_ = -1, prevCol_ = -1;
    int mouseRow_ = -1, mouseCol_ = -1;
    int headerHeightTwips_ = -1;
    std::vector<int> colTwips_;       // as set; -1 when never set
    std::vector<char> colHidden_;     // hidden by setColHidden
    std::function<int(int, int)> enterOrder_;
    std::function<bool(int, int)> typedCells_;
    // The cells Enter (or Tab) came to along the order in the row
    // `trailRow_`: the column each came from, -1 for none.
    int trailRow_ = -1;
    std::vector<int> cameFrom_;
    int listRow_ = -1, listCol_ = -1;   // markListOffered
    // Each heading's wrapped height at the width and font it was measured
    // at: a heading coloured again (on every cell entered) is not laid out
    // again to fit the header.
    struct HeadingFit {
        QString text;
        int width = -1;
        int height = 0;
    };
    std::vector<HeadingFit> headingFits_;
    QFont headingFont_;
};

// A text box (or combo box) laid over one cell of a grid while the cell is
// typed into, with the editor's own key and focus events. The editor lives on
// the grid's viewport, so it moves with its cell when the grid scrolls.
class CellEditor : public QObject {
    Q_OBJECT
public:
    // Uses `editor` when given (a QLineEdit or QComboBox), else makes a
    // QLineEdit. The editor starts hidden.
    explicit CellEditor(FlexGrid* grid, QWidget* editor = nullptr);

    FlexGrid* grid() const { return grid_; }
    QWidget* widget() const { return editor_; }
    QLineEdit* lineEdit() const;
    QComboBox* comboBox() const;

    // Lays the editor over the cell, sets its text (for a combo box, the
    // entry with that text), alignment and back colour, shows it and gives
    // it the focus.
    void open(int row, int col, const QString& text, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter,
              const QColor& back = QColor());
    void place(int row, int col);
    // Sends a typed character to the editor as a key press, through its key
    // events, as if the user had typed it.
    void typeKey(const QString& ch);
    // The key that opened the editor, typed over its whole text (selected
    // first). A key the editor's filter refuses (swallowed, the text as it
    // was) leaves the cell as it was: the editor shows `cellText`, the
    // cell's own text, selected, so that Enter stores it back unchanged
    // and the next key typed replaces it.
    void typeOpeningKey(const QString& ch, const QString& cellText);
    // The text was refused (a box said why): the editor stays on its cell
    // with the focus and the text selected, so that what is typed next
    // replaces the refused text.
    void keepRefused();
    void hide();
    bool isOpen() const;
    // The cell it was opened on: the cell its text belongs to, however the
    // editor loses the focus (the grid's cursor may have moved on already,
    // as with Enter, or not yet, as with a click on another cell).
    int row() const { return row_; }
    int col() const { return col_; }
    QString text() const;
    void setText(const QString& text);

    // In a keyDown/keyPress handler: the key goes no further.
    void cancelKey();

    // The grid's Enter order, for Shift+Tab (FlexGrid::setEnterOrder).
    void setEnterOrder(std::function<int(int row, int col)> next) { grid_->setEnterOrder(std::move(next)); }

signals:
    // Tab, unless a keyDown handler takes it, is Enter: the window stores
    // the text and moves on by its Enter order. Shift+Tab stores the text
    // as Up and Down do and moves to the column before in the Enter order
    // (the one Enter comes from).
    //
    // Shift+Delete, unless a keyDown handler takes it, is the grid's, as
    // on the resting cell (the row's delete); a row deleted drops its
    // editor.
    //
    // Up and Down, unless a keyDown handler takes them, commit the text (the
    // grid gets the focus back, and with it its window's commit) and move
    // the cursor to the row above or below, as in a spreadsheet; a text the
    // commit refuses keeps the editor on its cell.
    //
    // lostFocus comes whenever the focus leaves the open editor, by any key
    // or click, also in a window that is not yet the active one again (just
    // after a box over it closed), where Qt alone would move the focus
    // without telling.
    void keyDown(int key, Qt::KeyboardModifiers modifiers);
    void keyPress(QKeyEvent* event);
    void gotFocus();
    void lostFocus();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    FlexGrid* grid_;
    QWidget* editor_;
    int row_ = -1, col_ = -1;
    bool cancelled_ = false;
    bool swallowed_ = false;     // the last key press went no further than the filter
    bool dropping_ = false;      // its row left the grid: closed, its text stored nowhere
    QPointer<QWindow> window_;   // the window whose keys and clicks are watched
    // The grid's window made the active one, when no window is, as the
    // editor opens and before a key or click reaches the window while it
    // is open (see the definition).
    void activateItsWindow();
    void watchWindow();
    void leaveToRow(int step);
    void leaveToCell(int row, int col);
    void rowInserted(int row);
    void rowRemoved(int row);
};

// Before F4 pastes a copied row over `row`: true when the row's cells `cols`
// hold no entry (each empty or a zero), or when the user answers Yes to
// replacing what they hold; No, the default, leaves the row as it is.
bool confirmRowPaste(const FlexGrid& grid, int row, const std::vector<int>& cols, QWidget* owner = nullptr);
// The columns first to last, for confirmRowPaste.
std::vector<int> columnRange(int first, int last);

} // namespace tds::ui
