#include "returns/salary/Grid24EditPage.h"

#include <algorithm>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include "platform/ui/dialogs.h"
#include "platform/ui/grid.h"
#include "platform/ui/typinglimit.h"
#include "shell/DIZO_Input.h"
#include "shell/frmFind.h"
#include "shell/modError.h"

namespace tds::salary::grid24 {

using tds::ui::FlexGrid;
using tds::ui::MsgButtons;
using tds::ui::MsgIcon;
using tds::ui::MsgResult;

namespace {

Qt::KeyboardModifiers shiftState(Qt::KeyboardModifiers m) {
    return m & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
}

} // namespace

Grid24EditPage::Grid24EditPage(Grid24Host& host, const Grid24Controls& controls, FlexGrid* Grid24Controls::*grid,
                               CellEditor* Grid24Controls::*editor, const EditPagePlaces& places, QObject* parent)
    : Grid24Page(host, controls, parent), places_(places) {
    grid_ = c_.*grid;
    editor_ = c_.*editor ? c_.*editor : new CellEditor(grid_);
    c_.*editor = editor_;
    connect(grid_, &FlexGrid::keyDown, this, &Grid24EditPage::gridKeyDown);
    connect(grid_, &FlexGrid::enterCell, this, &Grid24EditPage::gridEnterCell);
    connect(grid_, &FlexGrid::gotFocus, this, &Grid24EditPage::gridEnterCell);
    connect(grid_, &FlexGrid::lostFocus, this, &Grid24EditPage::gridLostFocus);
    connect(grid_, &FlexGrid::dblClick, this, &Grid24EditPage::gridDblClick);
    connect(editor_, &CellEditor::keyPress, this, &Grid24EditPage::editorKeyPress);
    connect(editor_, &CellEditor::lostFocus, this, &Grid24EditPage::editorLostFocus);
}

// ---------------------------------------------------------------- frames

void Grid24EditPage::loadRows(const char* place, const std::function<void()>& load) {
    host_.showStatus(QStringLiteral("Loading..."));
    host_.showProgress(0, 0);
    try {
        load();
    } catch (const std::exception& e) {
        logError(e, place);
    }
    host_.showStatus(QString());
}

bool Grid24EditPage::saveRows(const char* place, const std::function<void()>& save) {
    host_.showStatus(QStringLiteral("Saving..."));
    host_.showProgress(0, std::max(grid_->Rows() - 1, 0));
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    try {
        save();
    } catch (const std::exception& e) {
        host_.showStatus(QString());
        // A full disk or a data file held by another program is told as such.
        modError::ReportError(e, QLatin1String(kWindowName) + QLatin1String(place), &saveErrorText);
        return false;
    }
    host_.showStatus(QString());
    return true;
}

bool Grid24EditPage::noDuplicate(int row, int col, const QString& message) {
    if (row == 0) return true;
    tds::ui::msgBox(message, MsgButtons::OK, MsgIcon::Information, QString(), host_.window());
    grid_->select(row, col);
    grid_->setFocus();
    return false;
}

bool Grid24EditPage::logged(const char* place, const std::function<bool()>& run) {
    try {
        return run();
    } catch (const std::exception& e) {
        logError(e, place);
        return false;
    }
}

bool Grid24EditPage::deleteStored(const std::function<void()>& remove, QString* error) {
    try {
        remove();
        return true;
    } catch (const std::exception& e) {
        if (error) *error = QString::fromUtf8(e.what());
        return false;
    }
}

bool Grid24EditPage::deleteInTransaction(const char* place, const std::function<void(db::Connection&)>& remove) {
    db::Connection& c = host_.connection();
    try {
        db::Transaction t(c);
        remove(c);
        t.commit();
        return true;
    } catch (const std::exception& e) {
        // Rolled back when the transaction ended; the grid row stays.
        logError(e, place);
        return false;
    }
}

int Grid24EditPage::askDeleteRow() {
    if (tds::ui::msgBox(QStringLiteral("Do you want to delete the row?"), MsgButtons::YesNo, MsgIcon::Question,
                        QString(), host_.window(), MsgResult::No) != MsgResult::Yes)
        return -1;
    const int row = grid_->Row();
    return row < 1 ? -1 : row;
}

void Grid24EditPage::dropRow(int row, int col) {
    FlexGrid& g = *grid_;
    if (row == g.Rows() - 1) g.addItem(QString());
    g.removeItem(row);
    g.select(std::min(row, g.Rows() - 1), col);
}

// ---------------------------------------------------------------- the editor

void Grid24EditPage::openEditor(int keyAscii, bool rightAligned) {
    editing_ = true;
    // The column's limit, set before the editor takes the cell's text: the
    // first key then replaces the selected text, and a longer stored text
    // is shown whole.
    const EditRule rule = ruleOf(grid_->Col());
    tds::ui::setTypingLimit(editor_->lineEdit(), rule.has && rule.maxLength > 0 ? rule.maxLength : 0);
    host_.openEditor(*grid_, *editor_, keyAscii, rightAligned);
}

bool Grid24EditPage::refuse(const QString& refusal, int col) {
    tds::ui::msgBox(refusal, MsgButtons::OK, MsgIcon::Information, QString(), host_.window());
    grid_->setCol(col);
    editor_->keepRefused();
    return false;
}

void Grid24EditPage::commit() {
    if (committing_) return;
    committing_ = true;
    commitRan_ = true;
    try {
        if (editor_->isOpen() && !storeTyped(editor_->row(), editor_->col(), editor_->text())) {
            committing_ = false;
            return;
        }
        editor_->hide();
        tds::ui::setTypingLimit(editor_->lineEdit(), 0);
        editing_ = false;
        refreshTotals();
        SetGrdColor();
    } catch (const std::exception& e) {
        logError(e, places_.commit);
    }
    committing_ = false;
}

void Grid24EditPage::commitOnFocus() {
    grid_->setFocus();
    if (editing_ && !commitRan_) commit();   // when the focus change did not run it
}

void Grid24EditPage::editorKeyPress(QKeyEvent* event) {
    try {
        const int code = DIZO_Main::KeyCodeOf(event->key(), event->text(), event->modifiers() & Qt::ControlModifier);
        if (code == 0) return;
        if (code == 27) {
            // Nothing typed is kept: the commit finds the editor hidden.
            editor_->cancelKey();
            commitRan_ = false;
            editor_->hide();
            commitOnFocus();
            return;
        }
        const EditRule rule = ruleOf(editor_->col());
        if (code == 13) {
            editor_->cancelKey();
            if (rule.target >= 0) {
                // The column first, then the focus: the commit writes into the
                // editor's own cell either way.
                grid_->setCol(rule.target);
                commitRan_ = false;
                commitOnFocus();
            }
            afterEditorEnter();
            return;
        }
        if (!rule.has) return;
        FilterEditorKey(*editor_, rule.keys, code);
    } catch (const std::exception& e) {
        if (places_.editorKeyPress) logError(e, places_.editorKeyPress);
    } catch (...) {
        // The editor's keys go on past their own failures.
    }
}

void Grid24EditPage::editorLostFocus() {
    if (committing_ || !editing_) return;
    // Still the window's active control (the window itself lost the focus):
    // nothing to commit yet.
    QWidget* box = editor_->widget();
    if (box->window()->focusWidget() == box && editor_->isOpen()) return;
    commit();
}

// ---------------------------------------------------------------- grid events

void Grid24EditPage::gridEnterCell() {
    try {
        showCellTip();
        if (grid_->Cols() > 0) grid_->setCellForeColor(0, 0, 0, grid_->Cols() - 1, QColor(192, 0, 0));
    } catch (const std::exception& e) {
        logError(e, places_.enterCell);
    }
}

void Grid24EditPage::gridLostFocus() {
    try {
        if (!editor_->isOpen()) hideTip();
    } catch (const std::exception& e) {
        logError(e, places_.lostFocus);
    }
}

void Grid24EditPage::gridDblClick() {
    try {
        typed(32);
    } catch (const std::exception& e) {
        logError(e, places_.dblClick);
    }
}

void Grid24EditPage::gridKeyDown(int key, Qt::KeyboardModifiers modifiers) {
    FlexGrid& g = *grid_;
    const Qt::KeyboardModifiers m = shiftState(modifiers);
    try {
        if (pageKey(key, m)) return;
        if (key == Qt::Key_Delete) {
            g.cancelKey();
            if (m == Qt::ShiftModifier) {
                shiftDelete();
            } else {
                g.setText(QString());
                refreshTotals();
            }
            return;
        }
        if (key == Qt::Key_C && m == Qt::ControlModifier) {
            g.cancelKey();
            host_.copiedCellText() = g.Text();
            return;
        }
        if (key == Qt::Key_V && m == Qt::ControlModifier) {
            g.cancelKey();
            g.setText(host_.copiedCellText());
            return;
        }
        switch (key) {
        case Qt::Key_F5:
            g.cancelKey();
            if (g.Row() >= 1) g.insertBlankRow(g.Row());
            break;
        case Qt::Key_F12:
            g.cancelKey();
            frmFind::ShowFindWindow(host_.window() ? host_.window() : g.window(), &g);
            break;
        case Qt::Key_F:
            if (m == Qt::ControlModifier) {
                g.cancelKey();
                frmFind::ShowFindWindow(host_.window() ? host_.window() : g.window(), &g);
            }
            break;
        default: break;
        }
    } catch (const std::exception& e) {
        logError(e, places_.keyDown);
    }
}

} // namespace tds::salary::grid24
