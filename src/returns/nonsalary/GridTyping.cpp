#include "returns/nonsalary/GridTyping.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include "platform/ui/dialogs.h"
#include "platform/ui/grid.h"
#include "platform/ui/typinglimit.h"
#include "shell/DIZO_Input.h"

using tds::ui::CellEditor;
using tds::ui::FlexGrid;

namespace tds::nonsalary {

int KeyAsciiOf(const QKeyEvent* e) {
    // Ctrl+A selects a cell editor's whole text, so that what is typed next
    // replaces it (a date refused, typed again): it types nothing, and no
    // typing filter may swallow it.
    if (e->key() == Qt::Key_A && (e->modifiers() & Qt::ControlModifier)) return 0;
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Delete: return 0;   // its "\x7f" types nothing
    default: break;
    }
    const QString t = e->text();
    return t.isEmpty() ? 0 : t.at(0).unicode();
}

void OpenCellEditor(FlexGrid* grid, CellEditor* editor, int keyAscii, bool rightAlign, const QColor& back) {
    const int row = grid->Row();
    const int col = grid->Col();
    QString text = grid->TextMatrix(row, col);
    if (text.isEmpty() && row != 1) text = grid->TextMatrix(row - 1, col);
    editor->open(row, col, text, (rightAlign ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, back);
    if (keyAscii != 32) editor->typeOpeningKey(QString(QChar(keyAscii)), grid->TextMatrix(row, col));
}

void ConnectGridTyping(FlexGrid* grid, QObject* context, std::function<void(int&)> keyPress, bool controlLetters) {
    QObject::connect(grid, &FlexGrid::keyPress, context, [keyPress, controlLetters](QKeyEvent* e) {
        int k = KeyAsciiOf(e);
        if (controlLetters && (e->modifiers() & Qt::ControlModifier) && e->key() >= Qt::Key_A && e->key() <= Qt::Key_Z)
            k = e->key() - Qt::Key_A + 1;
        if (k == 0) return;
        keyPress(k);
        if (k == 0) e->accept();
    });
    QObject::connect(grid, &FlexGrid::dblClick, context, [keyPress] {
        int k = 32;
        keyPress(k);
    });
}

void ConnectEditorLeave(CellEditor* editor, QWidget* window, QObject* context, const bool* busy,
                        std::function<void()> commit) {
    QObject::connect(editor, &CellEditor::lostFocus, context, [editor, window, busy, commit] {
        if (busy && *busy) return;
        if (QApplication::focusWidget() == editor->widget() || !QApplication::activeWindow() ||
            QApplication::activeWindow() != window->window())
            return;
        commit();
    });
}

void HideCellEditor(CellEditor* editor, bool& busy, bool clearLimit) {
    busy = true;
    editor->hide();
    busy = false;
    if (clearLimit) tds::ui::setTypingLimit(editor->lineEdit(), 0);
}

bool ReopenCellEditor(FlexGrid* grid, CellEditor* editor, int col, bool& busy) {
    busy = true;
    grid->setCol(col);
    editor->keepRefused();
    busy = false;
    return false;
}

void TypeFilteredKey(CellEditor* editor, QLineEdit* box, int key, int typed) {
    if (key == 0) {
        editor->cancelKey();
        return;
    }
    if (key != typed) {
        editor->cancelKey();
        DIZO_Main::TypeKey(box, key);
    }
}

bool RefuseAtCell(FlexGrid& grid, int row, int col, const QString& message, QWidget* owner) {
    tds::ui::msgBox(message, tds::ui::MsgButtons::OK, tds::ui::MsgIcon::Information, QString(), owner);
    grid.select(row, col);
    grid.setFocus();
    return false;
}

} // namespace tds::nonsalary
