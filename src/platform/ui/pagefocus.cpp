#include "platform/ui/pagefocus.h"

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

namespace {

// Whether a key event is one the user typed into `window`: addressed by
// the window system to its window, or to one of its widgets. The keys the
// program sends its own widgets (an editor opened by a key gets that key)
// are none.
bool addressedTo(QObject* watched, QEvent* event, const QWidget* window) {
    const QEvent::Type t = event->type();
    if (t != QEvent::KeyPress && t != QEvent::KeyRelease && t != QEvent::ShortcutOverride) return false;
    if (!window) return false;
    if (auto* w = qobject_cast<QWindow*>(watched)) return w == window->windowHandle();
    if (auto* w = qobject_cast<QWidget*>(watched)) return event->spontaneous() && w->window() == window;
    return false;
}

std::unique_ptr<QKeyEvent> copyOf(const QKeyEvent& k) {
    return std::make_unique<QKeyEvent>(k.type(), k.key(), k.modifiers(), k.nativeScanCode(), k.nativeVirtualKey(),
                                       k.nativeModifiers(), k.text(), k.isAutoRepeat(), k.count());
}

// The held keys handed on as the window system would: one at a time to the
// window, whose focus widget takes it, or the list a key opened (the keys
// addressed to a window under a list go to the list). A key waits while
// the one before is still being handled, unless that one opened a window
// of its own (a list) that waits for keys; keys typed meanwhile join the
// queue, so that every key comes in the order typed.
class HeldKeys : public QObject {
public:
    HeldKeys(QWidget* window, std::vector<std::unique_ptr<QKeyEvent>> keys)
        : QObject(window), window_(window), keys_(std::move(keys)) {}
    ~HeldKeys() override { qApp->removeEventFilter(this); }

    void next() {
        // First among the filters, before those of a list opened since.
        qApp->installEventFilter(this);
        if (!window_ || !window_->windowHandle()) return drop();
        if (at_ >= keys_.size()) {
            if (depth_ == 0) drop();
            else later();
            return;
        }
        if (depth_ > 0 && !otherWindowShown()) return later();
        QKeyEvent* key = keys_[at_++].get();
        // The next one's turn first: a key that opens a list waits in the
        // list's own loop for the keys after it.
        later();
        ++depth_;
        sending_ = key;
        QCoreApplication::sendEvent(window_->windowHandle(), key);
        sending_ = nullptr;
        --depth_;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A window shown meanwhile (a list) may send the keys addressed to
        // this one on to itself through a filter of its own: this one stays
        // the first, so that a key typed now never passes one queued.
        if (event->type() == QEvent::Show && watched != window_ && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->isWindow())
            qApp->installEventFilter(this);
        // Queued while keys wait, and while one is being handled (a key
        // typed as a list closes would reach the grid still busy with it).
        if (event == sending_ || (at_ >= keys_.size() && depth_ == 0) || !addressedTo(watched, event, window_))
            return false;
        if (event->type() == QEvent::ShortcutOverride) {
            event->accept();
            return true;
        }
        keys_.push_back(copyOf(*static_cast<QKeyEvent*>(event)));
        return true;
    }

private:
    void later() { QTimer::singleShot(1, this, [this] { next(); }); }
    void drop() {
        qApp->removeEventFilter(this);
        deleteLater();
    }
    bool otherWindowShown() const {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != window_ && w->isVisible() && w->isWindow() && qobject_cast<QDialog*>(w)) return true;
        return false;
    }

    QPointer<QWidget> window_;
    std::vector<std::unique_ptr<QKeyEvent>> keys_;
    std::size_t at_ = 0;
    int depth_ = 0;
    QEvent* sending_ = nullptr;
};

} // namespace

int firstEmptyRow(const FlexGrid& grid) {
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        bool blank = true;
        for (int c = grid.FixedCols(); c < grid.Cols() && blank; ++c)
            blank = grid.ColHidden(c) || grid.TextMatrix(r, c).trimmed().isEmpty();
        if (blank) return r;
    }
    return grid.Rows() - 1;
}

PageOpening::PageOpening(QWidget* window) : window_(window ? window->window() : nullptr) {
    qApp->installEventFilter(this);
}

void PageOpening::startOn(FlexGrid* grid, int col) {
    grid_ = grid;
    col_ = col;
}

bool PageOpening::eventFilter(QObject* watched, QEvent* event) {
    // The window system addresses its keys to the window; a key sent to one
    // of its widgets is held too. A window the work opened (a message, a
    // list) takes its own keys.
    if (!addressedTo(watched, event, window_)) return false;
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept();   // no shortcut fires meanwhile: the key comes back as typed
        return true;
    }
    held_.push_back(copyOf(*static_cast<QKeyEvent*>(event)));
    return true;
}

PageOpening::~PageOpening() {
    qApp->removeEventFilter(this);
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
    if (!window_ || held_.empty()) return;
    (new HeldKeys(window_, std::move(held_)))->next();
}

} // namespace tds::ui
