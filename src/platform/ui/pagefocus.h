#pragma once
// Where the typing goes on a page of a window just shown: a user who moves
// to a page types at once, so the keyboard focus is put there, never left on
// the button that moved or on no control at all.
#include <QObject>
#include <QPointer>
#include <memory>
#include <vector>

class QEvent;
class QKeyEvent;
class QWidget;

namespace tds::ui {

class FlexGrid;

// Puts the focus on the page's first entry control: its first grid (shown,
// enabled, taking the focus), whose current cell becomes the first entry
// cell (the first row under the headings, the first column shown after the
// fixed ones) unless it already stands on an entry cell; else the first
// control of the page, in the tab order, that takes typing (shown, enabled,
// a box not read-only). Once the move's own loads are done (the next turn of
// the event loop) it looks again, and acts only if the focus has left the
// page or lies on none of its entry controls, so a control the move chose on
// purpose keeps it.
void focusPageEntry(QWidget* page);

// Moves the focus on from `from`, as Tab does, to the next control of its
// window in the tab order that takes typing (shown, enabled, a box not
// read-only, a list): a box that only shows what a choice filled in (the
// TAN of a deductor just picked) is passed over, so that the keys typed on
// reach an entry as they would reach it typed later. With `textOnly` the
// lists whose entries are only chosen (a Yes/No answer) are passed over too,
// so that a name typed on reaches a box that takes text. Returns whether one
// took the focus.
bool focusNextEntry(QWidget* from, bool textOnly = false);

// A page opened for a statement by a button of its window (its rows loaded
// for the quarter chosen). The keys the user types from the click on are
// held while the button's work runs (its loads let the window handle its
// events, and a key would land on the page being left, or on the rows of
// the quarter before) and handed to the window, in the order typed, once
// the page is open: they arrive as typed keys, through the window's focus
// widget (or a list a key opens). A grid named by startOn() then starts
// on its first empty row's first entry column (the first row's when it
// holds no rows), with the focus, whatever cell it stood on before.
class PageOpening {
public:
    explicit PageOpening(QWidget* window);
    ~PageOpening();
    PageOpening(const PageOpening&) = delete;
    PageOpening& operator=(const PageOpening&) = delete;

    // The grid the page's typing starts in, and its first entry column
    // (-1: the first column shown after the fixed ones).
    void startOn(FlexGrid* grid, int col = -1);

private:
    QPointer<QWidget> window_;
    QPointer<FlexGrid> grid_;
    int col_ = -1;
};

// The first data row of `grid` whose shown cells are all blank; the last
// row when every row holds something.
int firstEmptyRow(const FlexGrid& grid);

} // namespace tds::ui
