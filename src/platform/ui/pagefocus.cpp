#include "platform/ui/pagefocus.h"

#include <algorithm>
#include <vector>

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QWindow>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QTimer>

#include "platform/ui/grid.h"
#include "platform/ui/typedkeys.h"

namespace tds::ui {
namespace {

bool shownAndEnabled(const QWidget* w) { return w->isVisible() && w->isEnabled(); }

FlexGrid* entryGrid(QWidget* page) {
    for (FlexGrid* g : page->findChildren<FlexGrid*>())
        if (shownAndEnabled(g) && g->focusPolicy() != Qt::NoFocus) return g;
    return nullptr;
}

bool takesTyping(const QWidget* w) {
    if (!shownAndEnabled(w) || !(w->focusPolicy() & Qt::TabFocus)) return false;
    if (auto* e = qobject_cast<const QLineEdit*>(w)) return !e->isReadOnly();
    if (auto* e = qobject_cast<const QPlainTextEdit*>(w)) return !e->isReadOnly();
    if (auto* e = qobject_cast<const QTextEdit*>(w)) return !e->isReadOnly();
    return qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w);
}

QWidget* firstBox(QWidget* page) {
    // The focus chain runs in the tab order the window gave its controls.
    for (QWidget* w = page->nextInFocusChain(); w && w != page; w = w->nextInFocusChain())
        if (page->isAncestorOf(w) && takesTyping(w)) return w;
    return nullptr;
}

void onEntryCell(FlexGrid* g) {
    const int fixedRows = g->FixedRows(), fixedCols = g->FixedCols();
    if (g->Rows() <= fixedRows) return;
    const int row = g->Row(), col = g->Col();
    if (row >= fixedRows && row < g->Rows() && col >= fixedCols && col < g->Cols() && !g->ColHidden(col)) return;
    for (int c = fixedCols; c < g->Cols(); ++c)
        if (!g->ColHidden(c)) {
            g->select(fixedRows, c);
            return;
        }
}

// Whether the focus lies on one of the page's entry controls.
bool focusIsOnAnEntry(QWidget* page) {
    QWidget* f = QApplication::focusWidget();
    if (!f || (f != page && !page->isAncestorOf(f))) return false;
    for (QWidget* w = f; w && w != page; w = w->parentWidget())
        if (qobject_cast<FlexGrid*>(w) || takesTyping(w)) return true;
    return false;
}

bool focusNow(QWidget* page) {
    if (!page->isVisible()) return false;
    if (FlexGrid* g = entryGrid(page)) {
        g->setFocus(Qt::OtherFocusReason);
        onEntryCell(g);
        return true;
    }
    if (QWidget* box = firstBox(page)) {
        box->setFocus(Qt::TabFocusReason);
        return true;
    }
    return false;
}

} // namespace

void focusPageEntry(QWidget* page) {
    if (!page) return;
    focusNow(page);
    QPointer<QWidget> p(page);
    QTimer::singleShot(0, page, [p] {
        if (!p || !p->isVisible()) return;
        if (FlexGrid* g = entryGrid(p); g && g->hasFocus()) {
            onEntryCell(g);
            return;
        }
        if (!focusIsOnAnEntry(p)) focusNow(p);
    });
}

bool focusNextEntry(QWidget* from, bool textOnly) {
    if (!from) return false;
    QWidget* window = from->window();
    auto takesText = [](const QWidget* w) {
        auto* c = qobject_cast<const QComboBox*>(w);
        return !c || c->isEditable();
    };
    for (QWidget* w = from->nextInFocusChain(); w && w != from; w = w->nextInFocusChain())
        if (w->window() == window && takesTyping(w) && (!textOnly || takesText(w))) {
            w->setFocus(Qt::TabFocusReason);
            return true;
        }
    return false;
}

int firstEmptyRow(const FlexGrid& grid) {
    std::vector<int> shown;
    for (int c = grid.FixedCols(); c < grid.Cols(); ++c)
        if (!grid.ColHidden(c)) shown.push_back(c);
    // Each chunk's first blank row, the chunks read at once (a statement's
    // rows are many); the first chunk that has one holds the first.
    const std::vector<int> found = grid.readRowsAside<int>(grid.FixedRows(), grid.Rows() - 1, [&](int first, int last) {
        for (int r = first; r <= last; ++r)
            if (std::all_of(shown.begin(), shown.end(),
                            [&](int c) { return QStringView(grid.cellText(r, c)).trimmed().isEmpty(); }))
                return r;
        return -1;
    });
    for (const int r : found)
        if (r >= 0) return r;
    return grid.Rows() - 1;
}

PageOpening::PageOpening(QWidget* window) : window_(window ? window->window() : nullptr) {
    holdTypedKeys(window_);
}

void PageOpening::startOn(FlexGrid* grid, int col) {
    grid_ = grid;
    col_ = col;
}

PageOpening::~PageOpening() {
    if (grid_ && grid_->isVisible() && grid_->isEnabled() && grid_->Rows() > grid_->FixedRows()) {
        int col = col_;
        if (col < grid_->FixedCols() || col >= grid_->Cols() || grid_->ColHidden(col)) {
            col = -1;
            for (int c = grid_->FixedCols(); c < grid_->Cols() && col < 0; ++c)
                if (!grid_->ColHidden(c)) col = c;
        }
        grid_->setFocus(Qt::OtherFocusReason);
        if (col >= 0) {
            const int row = firstEmptyRow(*grid_);
            grid_->select(row, col);
            grid_->showCell(row, col);
        }
    }
    releaseTypedKeys(window_);
}

} // namespace tds::ui
