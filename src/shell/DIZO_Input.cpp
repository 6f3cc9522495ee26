#include "shell/DIZO_Input.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include "platform/core/values.h"
#include "shell/DIZO_Main.h"

namespace DIZO_Main {

namespace {

constexpr int kBackspace = 8;
constexpr int kEnter = 13;
constexpr int kEsc = 27;
constexpr int kMinus = 45;
constexpr int kPoint = 46;
constexpr int kSlash = 47;
constexpr int kDateLength = 10;   // dd/mm/yyyy

bool isDigitKey(int key) { return key >= '0' && key <= '9'; }

// The caret position, with any selection given up: the masks type at the
// caret, never over a part-selection.
int caretWithoutSelection(QLineEdit* box) {
    const int p = box->cursorPosition();
    box->deselect();
    box->setCursorPosition(p);
    return p;
}

void typeTwo(QLineEdit* box, int key, QChar separator) {
    box->insert(QString(QChar(key)));
    box->insert(QString(separator));
}

class KeyFilter : public QObject {
public:
    KeyFilter(QLineEdit* box, KeyRoutine routine) : QObject(box), box_(box), routine_(std::move(routine)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != box_ || event->type() != QEvent::KeyPress) return false;
        auto* ke = static_cast<QKeyEvent*>(event);
        const int code = KeyCodeOf(ke);
        if (code == 0) return false;
        int key = code;
        routine_(box_, key);
        if (key == code) return false;   // the box types it as usual
        if (key != 0) TypeKey(box_, key);
        return true;
    }

private:
    QLineEdit* box_;
    KeyRoutine routine_;
};

class FocusSelectFilter : public QObject {
public:
    explicit FocusSelectFilter(QLineEdit* box) : QObject(box), box_(box) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == box_ && event->type() == QEvent::FocusIn) {
            SelectText(box_->window(), box_);
            // A click that gave the focus moves the caret after this event;
            // select again once it has been handled.
            if (static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason) {
                QPointer<QLineEdit> box = box_;
                QTimer::singleShot(0, box_, [box] {
                    if (box) SelectText(box->window(), box);
                });
            }
        }
        return false;
    }

private:
    QLineEdit* box_;
};

} // namespace

void NumericKey(int& key, int amount, const QString& text, int noMinus) {
    if (isDigitKey(key) || key == kEsc || key == kEnter || key == kBackspace) return;
    if (key == kMinus) {
        if (amount != 0 && (noMinus != 0 || text.contains(u'-'))) key = 0;
        return;
    }
    if (key == kPoint) {
        if (amount == 0 || text.contains(u'.')) key = 0;
        return;
    }
    key = 0;
}

namespace {

// A typed "/" counts only where the mask puts one. On the separator's place
// the caret steps over the slash there (or the slash is typed, when it is
// missing); right after a slash the mask typed with the digit before, it is
// that slash and types nothing more. Anywhere else it is cancelled.
void dateSlashKey(QLineEdit* box, int& key) {
    const QString text = box->text();
    if (box->selectedText().size() == text.size()) {   // it would start the date
        key = 0;
        return;
    }
    const int p = caretWithoutSelection(box);
    const auto slashAt = [&text](int i) { return i >= 0 && i < text.size() && text.at(i) == u'/'; };
    if (p == 2 || p == 5) {
        if (slashAt(p)) {
            box->setCursorPosition(p + 1);
            key = 0;
        } else if (text.size() >= kDateLength) {
            key = 0;
        }
        return;
    }
    key = 0;
}

} // namespace

bool DateMaskKey(QLineEdit* box, int& key) {
    if (OSHigherXP) return true;
    const bool digit = isDigitKey(key);
    if (!(digit || key == kSlash || key == kPoint || key == kEsc || key == kEnter || key == kBackspace)) {
        key = 0;
        return true;
    }
    if (key == kSlash) {
        dateSlashKey(box, key);
        return true;
    }
    // Empty or wholly selected: the key simply replaces the text.
    if (box->selectedText().size() == box->text().size()) return true;
    if (!digit) return true;
    const int p = caretWithoutSelection(box);
    const int length = int(box->text().size());
    if (p >= kDateLength || p == 2 || p == 5) {
        // Typed as usual, so long as the date keeps its ten characters.
        if (length >= kDateLength) key = 0;
        return true;
    }
    if (p < length) box->del();   // overwrite
    if (p == 1 || p == 4) {
        if (box->text().mid(p, 1) == QLatin1String("/")) {
            // Typed over a date: its slash stays and the caret passes it.
            box->insert(QString(QChar(key)));
            box->setCursorPosition(p + 2);
        } else {
            typeTwo(box, key, u'/');
        }
        key = 0;
    }
    return true;
}

bool DateMaskKeyDash(QLineEdit* box, int& key) {
    const bool digit = isDigitKey(key);
    if (!(digit || key == kSlash || key == kPoint || key == kMinus || key == kEsc || key == kEnter ||
          key == kBackspace)) {
        key = 0;
        return true;
    }
    if (key == kMinus && box->text().contains(u'-')) {
        key = 0;
        return true;
    }
    if (!(digit || key == kSlash || key == kBackspace)) return true;
    const int p = caretWithoutSelection(box);
    const int len = int(box->text().size());
    if (key != kBackspace && p == 19) return true;
    if (digit && (p == 2 || p == 5)) return true;
    if (key == kBackspace && p < len) return true;
    if (p < len) box->del();   // overwrite
    if (key != kBackspace && (p == 3 || p == 8 || p == 13)) {
        typeTwo(box, key, u'-');
        key = 0;
        return true;
    }
    if (key == kBackspace && (p == 5 || p == 10 || p == 15)) {
        // The dash goes with the character before it; the Backspace itself
        // then removes that character.
        box->setCursorPosition(p - 1);
        box->del();
    }
    return true;
}

void ProperCaseKey(const QString& text, int& key) {
    if (text.isEmpty() || text.endsWith(u' ')) key = QChar(key).toUpper().unicode();
}

void SelectText(QWidget* window, QLineEdit* box) {
    if (OSHigherXP || !box) return;
    box->setSelection(0, int(box->text().size()));
}

void FormatAmountBox(QLineEdit* box) {
    if (box) box->setText(tds::values::formatAmount(box->text()));
}

void DropDownCombo(QComboBox* combo) {
    if (combo) combo->showPopup();
}

void ShadeGridRows(tds::ui::FlexGrid* grid) {}

void TypeKey(QLineEdit* box, int key) {
    if (key == kBackspace) box->backspace();
    else if (key == kEnter || key == kEsc || key == 0) return;
    else box->insert(QString(QChar(key)));
}

int KeyCodeOf(int qtKey, const QString& text, bool controlHeld) {
    switch (qtKey) {
    case Qt::Key_Backspace: return kBackspace;
    case Qt::Key_Return:
    case Qt::Key_Enter: return kEnter;
    case Qt::Key_Escape: return kEsc;
    default: break;
    }
    if (controlHeld || text.size() != 1 || !text.at(0).isPrint()) return 0;
    return text.at(0).unicode();
}

int KeyCodeOf(const QKeyEvent* event) {
    return KeyCodeOf(event->key(), event->text(), event->modifiers() & Qt::ControlModifier);
}

QObject* InstallKeyFilter(QLineEdit* box, KeyRoutine routine) {
    auto* f = new KeyFilter(box, std::move(routine));
    box->installEventFilter(f);
    return f;
}

QObject* InstallNumericKey(QLineEdit* box, int amount, int noMinus) {
    return InstallKeyFilter(box, [amount, noMinus](QLineEdit* b, int& key) { NumericKey(key, amount, b->text(), noMinus); });
}

QObject* InstallDateMask(QLineEdit* box) {
    return InstallKeyFilter(box, [](QLineEdit* b, int& key) { DateMaskKey(b, key); });
}

QObject* InstallDateMaskDash(QLineEdit* box) {
    return InstallKeyFilter(box, [](QLineEdit* b, int& key) { DateMaskKeyDash(b, key); });
}

QObject* InstallProperCase(QLineEdit* box) {
    return InstallKeyFilter(box, [](QLineEdit* b, int& key) { ProperCaseKey(b->text(), key); });
}

QObject* InstallSelectOnFocus(QLineEdit* box) {
    auto* f = new FocusSelectFilter(box);
    box->installEventFilter(f);
    return f;
}

} // namespace DIZO_Main
