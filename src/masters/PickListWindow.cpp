#include "masters/PickListWindow.h"

#include <QToolTip>

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTreeWidget>
#include "platform/ui/dialogs.h"
#include "platform/ui/grid.h"
#include "platform/ui/openingkey.h"
#include "platform/ui/typedkeys.h"
#include "platform/ui/units.h"
#include "shell/Color_Schemes.h"
#include "shell/WindowHelpers.h"
#include "shell/modError.h"

namespace tds::masters {

namespace {
int px(int twips) { return tds::ui::pixelsFromTwips(twips, nullptr, Qt::Horizontal); }
int py(int twips) { return tds::ui::pixelsFromTwips(twips, nullptr, Qt::Vertical); }
constexpr int kKeyRole = Qt::UserRole + 1;
// The frame the window manager put around a shown window (none known: 0).
QMargins frameOf(const QWidget* w) {
    const QRect inner = w->geometry(), outer = w->frameGeometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}
}

RunError::RunError(int number, const char* text) : tds::db::DbError(QString::fromUtf8(text), number) {}

PickListWindow::PickListWindow(const QString& windowName, int widthTwips, int heightTwips, QWidget* parent)
    : QDialog(parent), name_(windowName) {
    setObjectName(windowName);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(px(widthTwips), py(heightTwips));

    txtFind_ = new QLineEdit(this);
    txtFind_->setObjectName(QStringLiteral("txtFind"));
    txtFind_->setGeometry(px(45), py(75), width() - px(105), py(330));
    lstList_ = new QTreeWidget(this);
    lstList_->setObjectName(QStringLiteral("lstList"));
    lstList_->setGeometry(px(30), py(465), width() - px(75), py(3945));
    lstList_->setRootIsDecorated(false);
    lstList_->setUniformRowHeights(true);
    lstList_->setSelectionMode(QAbstractItemView::SingleSelection);
    lstList_->setSelectionBehavior(QAbstractItemView::SelectRows);
    lstList_->setAllColumnsShowFocus(true);
    lstList_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lstList_->header()->setStretchLastSection(false);
    lstList_->header()->setSectionsMovable(false);
    lstList_->setColumnCount(0);
    setTabOrder(txtFind_, lstList_);

    txtFind_->installEventFilter(this);
    lstList_->installEventFilter(this);
    connect(txtFind_, &QLineEdit::textChanged, this, [this] { findTextChanged(); });
    connect(lstList_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { itemClicked(item); });
    connect(lstList_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem*) {
        try {
            choose();
        } catch (const std::exception& e) {
            logFailure(QStringLiteral("lstList_DblClick"), e);
        }
    });

    // Form_Load: the window's font and colours.
    try {
        DIZO_Main::SetFormFont(this, QString());
        Color_Schemes::ApplyColorScheme(this, false, false);
    } catch (const std::exception& e) {
        logFailure(QStringLiteral("Form_Load"), e);
    }
    txtFind_->setFocus();
}

void PickListWindow::resetColumns() {
    clearItems();
    lstList_->setColumnCount(0);
    lstList_->setHeaderLabels({});
}

void PickListWindow::addColumn(const QString& header, int twips) {
    const int n = lstList_->columnCount();
    lstList_->setColumnCount(n + 1);
    QTreeWidgetItem* h = lstList_->headerItem();
    h->setText(n, header);
    lstList_->setColumnWidth(n, px(twips));
    lstList_->setColumnHidden(n, twips <= 0);
}

int PickListWindow::listWidthTwips() const { return tds::ui::twipsFromPixels(lstList_->width(), nullptr, Qt::Horizontal); }

void PickListWindow::setListWidthTwips(int twips) { lstList_->resize(px(twips), lstList_->height()); }

void PickListWindow::setWindowWidthTwips(int twips) {
    setFixedSize(px(twips), height());
    txtFind_->resize(width() - px(105), txtFind_->height());
}

void PickListWindow::clearItems() {
    lstList_->clear();
    keys_.clear();
}

QTreeWidgetItem* PickListWindow::addItem(const QString& key, const QStringList& texts) {
    if (keys_.contains(key)) throw RunError(35602, "Key is not unique in collection");
    keys_.insert(key);
    auto* item = new QTreeWidgetItem(lstList_, texts);
    item->setData(0, kKeyRole, key);
    // The first entry stands selected until the search or the user moves on.
    if (lstList_->topLevelItemCount() == 1) lstList_->setCurrentItem(item);
    return item;
}

void PickListWindow::removeItem(QTreeWidgetItem* item) {
    keys_.remove(keyOf(item));
    delete item;
}

QString PickListWindow::keyOf(const QTreeWidgetItem* item) const {
    return item ? item->data(0, kKeyRole).toString() : QString();
}

int PickListWindow::itemCount() const { return lstList_->topLevelItemCount(); }

void PickListWindow::placeAt(int leftTwips, int topTwips) {
    move(px(leftTwips), py(topTwips));
    // Asked for beside a box or cell near the screen's edge, the list still
    // opens whole on the screen.
    DIZO_Main::KeepOnScreen(this);
}

namespace {
// A text without the brackets of a clause and without spaces, in capitals:
// "194I(b)" and "194IB" are one name typed two ways.
QString bareName(QString t) { return t.remove(u'(').remove(u')').remove(u' ').toUpper().trimmed(); }
} // namespace

int PickListWindow::beginningColumn(const QTreeWidgetItem* item, const QString& typed) const {
    const QString f = typed.toUpper().trimmed();
    for (int c = 0; c < lstList_->columnCount(); ++c) {
        if (c > 0 && lstList_->isColumnHidden(c)) continue;
        if (item->text(c).toUpper().trimmed().startsWith(f)) return c;
    }
    const QString b = bareName(typed);
    if (b.isEmpty()) return -1;
    for (int c = 0; c < lstList_->columnCount(); ++c) {
        if (c > 0 && lstList_->isColumnHidden(c)) continue;
        if (bareName(item->text(c)).startsWith(b)) return c;
    }
    return -1;
}

void PickListWindow::SetSelection() {
    // The entries are found by each column the list shows: the first
    // column's texts first (its entry completes the typed text), then the
    // next column's, and so on, so that a code, a section or a name finds
    // its entry whichever column holds it.
    const QString typed = txtFind_->text();
    const QString f = typed.toUpper().trimmed();
    const int n = int(f.size());
    const int columns = qMax(1, lstList_->columnCount());
    for (int c = 0; c < columns; ++c) {
        if (c > 0 && lstList_->isColumnHidden(c)) continue;
        for (int i = 0; i < lstList_->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = lstList_->topLevelItem(i);
            const QString itemText = item->text(c);
            if (itemText.toUpper().trimmed().left(n) != f) continue;
            lstList_->setCurrentItem(item);
            lstList_->scrollToItem(item);
            const int d = int(itemText.size()) - int(typed.size());
            if (d > 0) {
                SearchBusy = true;
                const int oldLength = int(txtFind_->text().size());
                txtFind_->insert(itemText.right(d));
                txtFind_->setSelection(oldLength, d);
                SearchBusy = false;
            }
            return;
        }
    }
    // A name with a clause in brackets is found typed without them too:
    // "194IB" finds "194I(b)".
    const QString b = bareName(typed);
    if (b.isEmpty()) return;
    for (int c = 0; c < columns; ++c) {
        if (c > 0 && lstList_->isColumnHidden(c)) continue;
        for (int i = 0; i < lstList_->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = lstList_->topLevelItem(i);
            if (!bareName(item->text(c)).startsWith(b)) continue;
            lstList_->setCurrentItem(item);
            lstList_->scrollToItem(item);
            return;
        }
    }
}

void PickListWindow::findTextChanged() {
    if (SearchBusy) return;
    try {
        SetSelection();
    } catch (const std::exception& e) {
        logFailure(QStringLiteral("txtFind_Change"), e);
    }
    SearchBusy = false;
}

void PickListWindow::itemClicked(QTreeWidgetItem* item) {
    try {
        if (!item) return;
        // The text shown runs no search: rows may share their first column
        // (the collection codes of one section), and the row clicked is the
        // one chosen, not the first that the text begins.
        const bool was = SearchBusy;
        SearchBusy = true;
        txtFind_->setText(item->text(0));
        SearchBusy = was;
        lstList_->setCurrentItem(item);
    } catch (const std::exception& e) {
        logFailure(QStringLiteral("lstList_ItemClick"), e);
    }
}

QString PickListWindow::resultOf(const QTreeWidgetItem* item) const { return keyOf(item).mid(1); }

bool PickListWindow::highlighted() const {
    const QTreeWidgetItem* item = lstList_->currentItem();
    return item && item->isSelected();
}

void PickListWindow::choose() {
    // With no entry highlighted (an empty list, a click beside the entries,
    // Ctrl+Space on the highlighted one) there is nothing to take: the list
    // stays open, says nothing and changes nothing.
    if (!highlighted()) return;
    QTreeWidgetItem* item = lstList_->currentItem();
    ReturnValue = resultOf(item);
    accept();   // hidden: the Show method reads the value, then closes the window
}

void PickListWindow::chooseTyped() {
    if (!highlighted()) return;
    const QString typed = txtFind_->text().toUpper().trimmed();
    // With nothing typed the first row only shows where the list starts:
    // Enter takes no entry until one is typed or moved to (a list of one
    // entry can mean nothing else).
    if (typed.isEmpty() && lstList_->topLevelItemCount() > 1) {
        QToolTip::showText(txtFind_->mapToGlobal(QPoint(0, txtFind_->height())),
                           QStringLiteral("Type the beginning of an entry, or choose one from the list."), txtFind_);
        return;
    }
    const bool matched = beginningColumn(lstList_->currentItem(), typed) >= 0;
    if (!typed.isEmpty() && !matched) {
        tds::ui::msgBox(QStringLiteral("No entry of the list begins with \"%1\". Type the beginning of an entry, or "
                                       "choose one from the list.")
                            .arg(txtFind_->text().trimmed()),
                        tds::ui::MsgButtons::OK, tds::ui::MsgIcon::Information, QString(), this);
        txtFind_->setFocus();
        txtFind_->selectAll();
        return;
    }
    choose();
}

void PickListWindow::chooseByTab(const QKeyEvent& key, bool inList) {
    QTreeWidgetItem* named = inList && highlighted() ? lstList_->currentItem() : nullptr;
    if (!inList) {
        QString typed = txtFind_->text();
        const int from = txtFind_->selectionStart();
        if (from >= 0 && from + txtFind_->selectedText().size() == typed.size()) typed.truncate(from);
        typed = typed.toUpper().trimmed();
        for (int i = 0; i < lstList_->topLevelItemCount() && !named && !typed.isEmpty(); ++i) {
            QTreeWidgetItem* item = lstList_->topLevelItem(i);
            for (int c = 0; c < lstList_->columnCount() && !named; ++c)
                if ((c == 0 || !lstList_->isColumnHidden(c)) && item->text(c).toUpper().trimmed() == typed) named = item;
        }
    }
    if (named) {
        lstList_->setCurrentItem(named);
        named->setSelected(true);
        choose();
        return;
    }
    const QPointer<QWidget> back = opener_;
    reject();
    // The key goes on as typed, before the keys typed after it.
    if (back) tds::ui::typeLater(back, key);
}

void PickListWindow::setVisible(bool visible) {
    if (visible && !isVisible()) {
        opener_ = QApplication::focusWidget();
        if (opener_ && opener_->window() == this) opener_.clear();
        // At the field it was opened from, wherever its caller reckoned.
        if (opener_) DIZO_Main::PlaceAtField(this, opener_);
        // The frame that placing reckoned with: the list's own once shown
        // before, else the one its field's window has.
        placedFrame_ = !frameOf(this).isNull() ? frameOf(this) : opener_ ? frameOf(opener_->window()) : QMargins();
    }
    QDialog::setVisible(visible);
    if (!visible) {
        // The control the list was opened from takes the keys again at once
        // (its window made active again), so that the Enter or the digits
        // typed right after a choice reach it, not a window between.
        if (QWidget* back = opener_.data(); back && back->isVisible()) {
            back->activateWindow();
            back->setFocus(Qt::OtherFocusReason);
        }
        opener_.clear();
        return;
    }
    const QString key = tds::ui::takeOpeningKey();
    if (!key.trimmed().isEmpty()) {
        txtFind_->setFocus();
        txtFind_->insert(key.toUpper());
    }
}

bool PickListWindow::event(QEvent* e) {
    const bool handled = QDialog::event(e);
    // Activated, the list has the frame the window manager gave it: placed
    // with another (the guess before the first show), it is placed again.
    if (e->type() == QEvent::WindowActivate && isVisible() && opener_ && !placing_) {
        const QMargins frame = frameOf(this);
        if (!frame.isNull() && frame != placedFrame_) {
            placedFrame_ = frame;
            placing_ = true;
            DIZO_Main::PlaceAtField(this, opener_);
            placing_ = false;
        }
    }
    return handled;
}

void PickListWindow::tellNothingToChoose(const QString& why) {
    tds::ui::takeOpeningKey();
    bool fromGrid = false;
    for (QObject* o = QApplication::focusWidget(); o && !fromGrid; o = o->parent())
        fromGrid = qobject_cast<tds::ui::FlexGrid*>(o) != nullptr;
    if (fromGrid) DIZO_Main::TellDone(why);
    else tds::ui::msgBox(why, tds::ui::MsgButtons::OK, tds::ui::MsgIcon::Information, QString(), QApplication::activeWindow());
}

void PickListWindow::logFailure(const QString& procedure, const std::exception& e) const {
    modError::LogError(modError::ErrorText(e), name_ + QStringLiteral(" - ") + procedure, 0);
}

void PickListWindow::logFailure(const QString& procedure) const {
    modError::LogError(QStringLiteral("0  Unknown failure"), name_ + QStringLiteral(" - ") + procedure, 0);
}

void PickListWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    if (windowKeyDown(event->key(), event->modifiers())) return;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) return;   // no default button
    QDialog::keyPressEvent(event);
}

bool PickListWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    const int k = key->key();
    // The window sees every key before its controls.
    if (k == Qt::Key_Escape) {
        reject();
        return true;
    }
    if (windowKeyDown(k, key->modifiers())) return true;
    const bool enter = k == Qt::Key_Return || k == Qt::Key_Enter;
    if ((k == Qt::Key_Tab || k == Qt::Key_Backtab) && (watched == txtFind_ || watched == lstList_) &&
        !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        try {
            chooseByTab(*key, watched == lstList_);
        } catch (const std::exception& e) {
            logFailure(QStringLiteral("Tab"), e);
        }
        return true;
    }

    if (watched == txtFind_) {
        if (k == Qt::Key_Down) {
            // The keyboard goes to the list and the highlight moves on, as
            // the key shows it should: a Down that seemed to do nothing
            // was pressed again and chose the entry after the one meant.
            // (With nothing typed the list shows where it starts: Down
            // takes that first entry.)
            QTreeWidgetItem* current = lstList_->currentItem();
            const int at = current ? lstList_->indexOfTopLevelItem(current) : -1;
            const int next = !txtFind_->text().isEmpty() && highlighted() ? at + 1 : std::max(at, 0);
            lstList_->setFocus();
            if (next < lstList_->topLevelItemCount()) lstList_->setCurrentItem(lstList_->topLevelItem(next));
            return true;
        }
        SearchBusy = k == Qt::Key_Delete || k == Qt::Key_Backspace;
        if (enter) {
            try {
                chooseTyped();
            } catch (const std::exception& e) {
                logFailure(QStringLiteral("txtFind_KeyPress"), e);
            }
            return true;
        }
        const QString text = key->text();
        if (text.size() == 1 && text.at(0).isPrint() && !(key->modifiers() & Qt::ControlModifier) &&
            text.toUpper() != text) {
            txtFind_->insert(text.toUpper());
            return true;
        }
        return false;
    }
    if (watched == lstList_) {
        if (listKeyDown(k, key->modifiers())) return true;
        if (k == Qt::Key_Up) {
            QTreeWidgetItem* current = lstList_->currentItem();
            if (!current || lstList_->indexOfTopLevelItem(current) == 0) {
                txtFind_->setFocus();
                return true;
            }
            return false;
        }
        if (enter) {
            try {
                choose();
            } catch (const std::exception& e) {
                logFailure(QStringLiteral("lstList_KeyPress"), e);
            }
            return true;
        }
    }
    return false;
}

} // namespace tds::masters
