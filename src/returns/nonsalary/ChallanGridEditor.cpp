#include "returns/nonsalary/ChallanGridEditor.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <algorithm>

#include "platform/core/values.h"
#include "platform/db/connection.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/grid.h"
#include "platform/ui/typinglimit.h"
#include "platform/ui/units.h"
#include "returns/common/CorrectionModes.h"
#include "returns/common/EditorNames.h"
#include "returns/etds/challan.h"
#include "returns/nonsalary/EditorServices.h"
#include "shell/DIZO_Input.h"
#include "shell/DIZO_Lookups.h"
#include "shell/DIZO_Main.h"
#include "shell/DIZO_Validators.h"
#include "shell/frmFind.h"
#include "shell/modError.h"

using tds::db::Recordset;

namespace tds::nonsalary {

using namespace tds::editornames;

namespace {
const QColor kHeaderText(192, 0, 0);
}

bool IsValidAmountText(const QString& text) {
    // Up to 15 characters of digits with an optional point and at most two
    // decimals ("12", "12.", "12.5", ".5"); read by hand, as saves check
    // every amount of thousands of rows.
    const QStringView t = QStringView(text).trimmed();
    if (t.isEmpty()) return true;
    if (t.size() > 15) return false;
    const auto digit = [](QChar ch) { return ch >= u'0' && ch <= u'9'; };
    qsizetype i = 0;
    while (i < t.size() && digit(t[i])) ++i;
    const qsizetype whole = i;
    if (i == t.size()) return true;
    if (t[i] != u'.') return false;
    const qsizetype point = ++i;
    while (i < t.size() && digit(t[i])) ++i;
    const qsizetype decimals = i - point;
    return i == t.size() && decimals <= 2 && (whole > 0 || decimals > 0);
}

QString InvalidAmountMessage() {
    return QStringLiteral("Enter a valid amount: a number not below zero, with at most two decimals.");
}

QString NtrPayField(tds::db::Connection& connection, const QString& value, const QString& column, const QString& field) {
    // Only the names the windows themselves pass: a name never comes from
    // input.
    static const QStringList known{QStringLiteral("m_Section"), QStringLiteral("Tds_Code"), QStringLiteral("Sec_Id")};
    auto ok = [](const QString& n) {
        return std::any_of(known.begin(), known.end(),
                           [&n](const QString& k) { return k.compare(n, Qt::CaseInsensitive) == 0; });
    };
    if (!ok(column) || !ok(field)) throw DbError(QStringLiteral("Unknown column of NTR_PAY_Master"));
    const Recordset rs = connection.query(QStringLiteral("SELECT %1 FROM NTR_PAY_Master WHERE %2 = ?").arg(field, column),
                                          {value.toUpper()});
    return rs.eof() ? QString() : rs.field(0).toText();
}

void ShowChallanTotals(FlexGrid& grid, const ChallanEntryColumns& c, const ChallanTotalsRule& rule, bool tcs,
                       QLabel* deposited, QLabel* deducted) {
    Decimal deposits, tax;
    for (int r = 1; r < grid.Rows(); ++r) {
        if (grid.TextMatrix(r, c.section).isEmpty()) {
            if (rule.stopAtEmptySection) break;
            continue;
        }
        // The total the challan's record carries, figured as the writer
        // figures it, so that the window and the file show one figure.
        const auto cell = [&](int col) { return col >= 0 ? grid.TextMatrix(r, col) : QString(); };
        const Decimal total = tds::etds::depositTotal(cell(c.tax), cell(c.surcharge), cell(c.cess), cell(c.interest),
                                                      cell(c.others), cell(c.fee));
        grid.setTextMatrix(r, c.total, formatAmount(total));
        deposits += total;
        for (int col : {rule.dedIncomeTax, rule.dedSurcharge, rule.dedCess}) tax += numericValue(grid.TextMatrix(r, col));
    }
    deposited->setText((tcs ? QStringLiteral("Total Amount Collected as per Challan Details : ")
                            : QStringLiteral("Total Amount Deducted as per Challan Details : ")) +
                       formatAmount(deposits));
    deducted->setText((tcs ? QStringLiteral("Total Tax Collected as per Buyer Details : ")
                           : QStringLiteral("Total Tax Deducted as per Deductee Details : ")) +
                      formatAmount(tax));
}

QString SerialFirstMessage(bool rowAbove) {
    return rowAbove ? QStringLiteral("Enter the Sr. No. of the challan above first.")
                    : QStringLiteral("Enter the Sr. No. of this challan first.");
}

void RefuseLinkedChallan(QWidget* owner, bool tcs, const QString& serial) {
    msgBox(QStringLiteral("This challan cannot be deleted: %1 entries are linked to its Sr. No. %2.\n"
                          "Delete those entries, or move them to another challan, first.")
               .arg(tcs ? QStringLiteral("buyer") : QStringLiteral("deductee"), serial),
           MsgButtons::OK, MsgIcon::Exclamation, QString(), owner);
}

ChallanGridEditor::ChallanGridEditor(ChallanGridSetup setup, QObject* parent) : QObject(parent), s_(std::move(setup)) {
    // Room for any column the F3 and F4 lists name.
    int room = 0;
    for (int c : s_.rowCopyColumns) room = qMax(room, c + 1);
    for (int c : s_.rowPasteColumns) room = qMax(room, c + 1);
    if (s_.rowClipboard && s_.rowClipboard->size() < room) *s_.rowClipboard = QStringList(room, QString());
}

void ChallanGridEditor::connectSignals() {
    FlexGrid* g = s_.grid;
    CellEditor* ed = s_.editor;
    connect(g, &FlexGrid::keyDown, this, [this](int key, Qt::KeyboardModifiers m) {
        bool swallowed = false;
        keyDown(key, m, &swallowed);
        if (swallowed) s_.grid->cancelKey();
    });
    ConnectGridTyping(g, this, [this](int& k) { keyPress(k); });
    connect(g, &FlexGrid::enterCell, this, [this] { enterCell(); });
    connect(g, &FlexGrid::gotFocus, this, [this] {
        try {
            enterCell();
        } catch (...) {
        }
    });
    connect(g, &FlexGrid::leaveCell, this, [this] { leaveCell(); });
    connect(g, &FlexGrid::lostFocus, this, [this] {
        if (s_.editor->isOpen()) return;
        if (s_.lostFocus) s_.lostFocus();
    });
    connect(g, &FlexGrid::cellChanged, this, [this](int r, int c) { afterEdit(r, c); });
    connect(g, &FlexGrid::mouseDown, this, [this](Qt::MouseButton b, int x, int y) {
        if (s_.mouseDown) s_.mouseDown(b, x, y);
    });
    connect(ed, &CellEditor::keyDown, this, [this](int key, Qt::KeyboardModifiers) {
        if (key != Qt::Key_F2) return;
        s_.editor->cancelKey();
        editorKeyDown(key);
    });
    connect(ed, &CellEditor::keyPress, this, [this](QKeyEvent* e) { editorKeyPress(e); });
    connect(ed, &CellEditor::gotFocus, this, [this] {
        if (auto* le = s_.editor->lineEdit()) {
            QPalette p = le->palette();
            p.setColor(QPalette::Text, Qt::black);
            le->setPalette(p);
        }
    });
    ConnectEditorLeave(ed, s_.window, this, &committing_, [this] { editorLostFocus(); });
    ed->setEnterOrder([this](int row, int col) { return enterTarget(row, col); });
}

QString ChallanGridEditor::rowMode(int row) const {
    if (!hasModes()) return QString();
    return s_.grid->TextMatrix(row, s_.cols.mode).trimmed();
}

bool ChallanGridEditor::isAmountColumn(int col) const {
    const ChallanEntryColumns& c = s_.cols;
    return col >= 0 && (col == c.tax || col == c.surcharge || col == c.cess || col == c.interest || col == c.fee ||
                        col == c.others);
}

bool ChallanGridEditor::checkAmount(const QString& text, int col) {
    QString refusal;
    if (!IsValidAmountText(text)) refusal = InvalidAmountMessage();
    else if (col >= 0 && isAmountColumn(col)) {
        using P = tds::etds::ChallanPart;
        const ChallanEntryColumns& c = s_.cols;
        const P part = col == c.tax ? P::Tax : col == c.surcharge ? P::Surcharge : col == c.cess ? P::Cess
                       : col == c.interest ? P::Interest : col == c.fee ? P::Fee : P::Others;
        refusal = tds::etds::challanPartRefusal(part, text);
    }
    if (refusal.isEmpty()) return true;
    msgBox(refusal, MsgButtons::OK, MsgIcon::Information, QString(), s_.window);
    return false;
}

bool ChallanGridEditor::checkDuplicateSerials() {
    FlexGrid* g = s_.grid;
    const int col = s_.cols.srNo;
    const int rows = g->Rows();
    for (int i = 1; i < rows; ++i) {
        const tds::Decimal v = numericValue(g->TextMatrix(i, col));
        if (v.isZero()) continue;
        for (int j = 1; j < rows; ++j) {
            if (j == i || numericValue(g->TextMatrix(j, col)) != v) continue;
            return RefuseAtCell(*g, j, col,
                                QStringLiteral("Duplicate Serial Number Found.\nPlease enter another Serial Number."),
                                s_.window);
        }
    }
    return true;
}

QPoint ChallanGridEditor::pickPlace(int row, int col) const {
    const QRect cell = s_.grid->cellRect(row, col);
    const QPoint at = s_.grid->mapToGlobal(cell.topLeft());
    return {tds::ui::twipsFromPixels(at.x(), s_.window, Qt::Horizontal),
            tds::ui::twipsFromPixels(at.y(), s_.window, Qt::Vertical)};
}

void ChallanGridEditor::keyDown(int key, Qt::KeyboardModifiers modifiers, bool* swallowed) {
    if (s_.logName.isEmpty()) return handleKeyDown(key, modifiers, swallowed);
    try {
        handleKeyDown(key, modifiers, swallowed);
    } catch (const std::exception& e) {
        modError::LogError(modError::ErrorText(e), s_.logName + QStringLiteral("- Flx1_KeyDown"));
    }
}

void ChallanGridEditor::handleKeyDown(int key, Qt::KeyboardModifiers modifiers, bool* swallowed) {
    auto swallow = [swallowed] {
        if (swallowed) *swallowed = true;
    };
    FlexGrid* g = s_.grid;
    const ChallanEntryColumns& c = s_.cols;
    const Qt::KeyboardModifiers m = modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const int row = g->Row();
    const int col = g->Col();
    // A correction's row left as filed takes no change but through its mode;
    // the columns after the type of tax are computed or filed values.
    const bool noMode = hasModes() && rowMode(row).isEmpty();
    const bool pastEntry = hasModes() && col > c.taxAppl;
    if (key == Qt::Key_Delete && m == Qt::ShiftModifier) {
        swallow();
        if (row < 1) return;
        if (msgBox(QStringLiteral("Do you want to delete the row?"), MsgButtons::YesNo, MsgIcon::Question, QString(),
                   s_.window, MsgResult::No) != MsgResult::Yes)
            return;
        if (s_.deleteRow && !s_.deleteRow(row)) return;   // refused or failed: the row stays
        if (row == g->Rows() - 1) g->addItem(QString());
        g->removeItem(row);
        if (s_.totals) s_.totals();
        return;
    }
    if (key == Qt::Key_F && m == Qt::ControlModifier) {
        swallow();
        if (s_.find) s_.find();
        else frmFind::ShowFindWindow(s_.window, g);
        return;
    }
    if (key == Qt::Key_F12) {
        swallow();
        frmFind::ShowFindWindow(s_.window, g);
        return;
    }
    if (key == Qt::Key_F3) {
        swallow();
        if (row < 1 || !s_.rowClipboard) return;
        for (int cc : s_.rowCopyColumns)
            if (cc >= 0 && cc < s_.rowClipboard->size()) (*s_.rowClipboard)[cc] = g->TextMatrix(row, cc);
        return;
    }
    if (key == Qt::Key_C && m == Qt::ControlModifier) {
        swallow();
        if (s_.cellClipboard) *s_.cellClipboard = g->Text();
        return;
    }
    if (key == Qt::Key_V && m == Qt::ControlModifier) {
        if (pastEntry) return;   // not taken
        swallow();
        const QString text = s_.cellClipboard ? *s_.cellClipboard : QString();
        if (isAmountColumn(col) && !checkAmount(text, col)) return;
        g->setText(text);
        return;
    }
    if (key == Qt::Key_Delete) {
        if (pastEntry) return;
        swallow();
        if (noMode) {
            if (s_.modeFirst) s_.modeFirst(row, col);
            return;
        }
        g->setText(QString());
        if (s_.totals) s_.totals();
        return;
    }
    if (noMode && (key == Qt::Key_F2 || key == Qt::Key_F4 || key == Qt::Key_F5)) {
        swallow();
        // F2 fills the bank or BSR cell from its list: a change too.
        const bool lists = col == c.bsrCode || col == c.bankName;
        if ((key != Qt::Key_F2 || lists) && row >= 1 && s_.modeFirst) s_.modeFirst(row, col);
        return;
    }
    if (key == Qt::Key_F2) {
        swallow();
        const QPoint at = pickPlace(row, col);
        if (col == c.bsrCode) {
            const QString bank = ShowBanks(0, 0, false);
            if (bank.isEmpty()) return;
            const QString bsr = ShowBranches(at.x(), at.y(), true, long(numericValue(bank).toDouble()));
            if (!bsr.isEmpty()) g->setTextMatrix(row, c.bsrCode, bsr);
        } else if (col == c.bankName) {
            const QString name = ShowBanks(at.x(), at.y(), true);
            if (!name.isEmpty()) g->setTextMatrix(row, c.bankName, name);
        }
        return;
    }
    if (key == Qt::Key_F4) {
        swallow();
        if (row < 1 || !s_.rowClipboard) return;
        if (hasModes() && rowMode(row).compare(QLatin1String("Add"), Qt::CaseInsensitive) != 0) return;
        for (int cc : s_.rowPasteColumns)
            if (isAmountColumn(cc) && !checkAmount(s_.rowClipboard->value(cc), cc)) return;
        if (!tds::ui::confirmRowPaste(*g, row, s_.rowPasteColumns)) return;
        for (int cc : s_.rowPasteColumns) g->setTextMatrix(row, cc, s_.rowClipboard->value(cc));
        if (row == g->Rows() - 1) {
            g->addItem(QString());
            if (s_.colours) s_.colours();
        }
        return;
    }
    if (key == Qt::Key_F5) {
        swallow();
        if (row < 1) return;
        g->insertBlankRow(row, hasModes() ? s_.cols.mode : -1);
        if (s_.colours) s_.colours();
        return;
    }
}

int ChallanGridEditor::enterTarget(int row, int col) const {
    FlexGrid* g = s_.grid;
    const ChallanEntryColumns& c = s_.cols;
    if (const int to = tds::returns::EnterFromModeColumn(*g, c.mode, col); to >= 0) return to;
    if (col == c.srNo) return c.section;
    if (col == c.section || col == c.sectionCode) return c.tax;
    if (col == c.tax) return c.surcharge;
    if (col == c.surcharge) return c.cess;
    if (col == c.cess) return c.interest;
    if (col == c.interest) return c.fee;
    if (col == c.fee) return c.others;
    if (col == c.others || col == c.total) return c.chequeNo;
    if (col == c.chequeNo) return c.bsrCode;
    if (col == c.bsrCode) return c.challanDate;
    if (col == c.challanDate) return c.challanNo;
    if (col == c.challanNo) return c.bookEntry;
    if (col == c.bookEntry)
        return g->TextMatrix(row, c.bookEntry).toUpper() == QLatin1String("Y") ? c.receipt24G : c.minorHead;
    if (col == c.receipt24G) return c.ddoSeqNo;
    if (col == c.ddoSeqNo) return c.minorHead;
    if (col == c.minorHead || col == c.minorHeadCode) return c.remarks;
    if (col == c.remarks) return c.chequeDate;
    if (col == c.chequeDate) return c.bankName;
    if (col == c.bankName) return c.taxAppl;
    return -1;   // the type of tax: the next row's first column
}

void ChallanGridEditor::moveAfterEnter(int col) {
    FlexGrid* g = s_.grid;
    const int row = g->Row();
    const int first = hasModes() ? s_.cols.mode : s_.cols.srNo;
    if (const int to = enterTarget(row, col); to >= 0) g->setCol(to);
    else if (col == s_.cols.taxAppl) {
        if (row < g->Rows() - 1) g->select(row + 1, first);
        else g->setCol(first);
    }
}

void ChallanGridEditor::keyPress(int& keyAscii) {
    FlexGrid* g = s_.grid;
    const ChallanEntryColumns& c = s_.cols;
    // Enter on an empty section cell opens the section list, as a Space
    // does, where the list would open; on a filled one it moves on.
    if (keyAscii == 13) {
        const int row = g->Row();
        const bool listOpens = row >= 1 && g->Col() == c.section && (!hasModes() || !rowMode(row).isEmpty()) &&
                               !g->TextMatrix(row, c.srNo).trimmed().isEmpty();
        keyAscii = tds::returns::EnterOnListCell(keyAscii, *g, listOpens);
    }
    if (keyAscii == 13) {
        keyAscii = 0;
        try {
            moveAfterEnter(g->Col());
        } catch (...) {
        }
        return;
    }
    if (keyAscii == 3 || keyAscii == 22 || keyAscii == 27) return;
    const int key = keyAscii;
    g->setEditable(false);
    const int row = g->Row();
    const int col = g->Col();
    if (row < 1 || col < 0) {
        keyAscii = 0;
        return;
    }
    if (hasModes() && col != c.mode && rowMode(row).isEmpty()) {
        keyAscii = 0;   // a row's mode comes first: the window says so
        if (s_.modeFirst) s_.modeFirst(row, col);
        return;
    }
    auto blank = [g](int r, int cc) { return g->TextMatrix(r, cc).trimmed().isEmpty(); };
    const bool noSerial = blank(row, c.srNo);
    bool acted = true;
    if (col == c.srNo) {
        if (row > 1 && blank(row - 1, c.srNo)) acted = false;
        else openEditor(key, true);
        keyAscii = 0;
    } else if (col == c.section) {
        keyAscii = 0;
        if (noSerial) {
            acted = false;
        } else {
            const QPoint at = pickPlace(row, col);
            const QString id = ShowSection(at.x(), at.y(), s_.yearEnd ? s_.yearEnd() : QString(),
                                           s_.formTag ? s_.formTag() : QString());
            if (id.isEmpty()) return;   // nothing chosen: nothing changes
            try {
                // The 24Q list gives the section's code ("92B"), the others
                // its number.
                const Recordset rs =
                    s_.sectionTakesCode
                        ? DIZO_Main::Connection().query(
                              QStringLiteral("SELECT m_Section, Tds_Code FROM NTR_PAY_Master WHERE Tds_Code = ?"), {Value(id)})
                        : DIZO_Main::Connection().query(
                              QStringLiteral("SELECT m_Section, Tds_Code FROM NTR_PAY_Master WHERE Sec_Id = ?"),
                              {Value(numericValue(id))});
                if (s_.sectionTakesCode) {
                    g->setTextMatrix(row, c.section, rs.eof() ? QString() : rs.text(QStringLiteral("Tds_Code")));
                } else {
                    g->setTextMatrix(row, c.section, rs.eof() ? QString() : rs.text(QStringLiteral("m_Section")));
                    if (c.sectionCode >= 0)
                        g->setTextMatrix(row, c.sectionCode, rs.eof() ? QString() : rs.text(QStringLiteral("Tds_Code")));
                }
            } catch (...) {
            }
            const bool government = s_.governmentDeductor ? s_.governmentDeductor() : false;
            g->setTextMatrix(row, c.bookEntry, government ? QStringLiteral("Y") : QStringLiteral("N"));
            // The choice ends the cell: the cursor goes on by the Enter
            // order, as in the deductee grids.
            if (g->Row() == row && g->Col() == col) moveAfterEnter(col);
        }
    } else if (isAmountColumn(col)) {
        if (noSerial) acted = false;
        else openEditor(key, true);
        keyAscii = 0;
    } else if (col == c.chequeNo || col == c.bsrCode || col == c.challanDate || col == c.challanNo ||
               col == c.remarks || col == c.chequeDate || col == c.bankName) {
        if (noSerial) acted = false;
        else openEditor(key, false);
        keyAscii = 0;
    } else if (col == c.receipt24G || col == c.ddoSeqNo) {
        if (noSerial || g->TextMatrix(row, c.bookEntry).toUpper() == QLatin1String("N")) acted = false;
        else openEditor(key, false);
        keyAscii = 0;
    } else if (col == c.bookEntry || col == c.taxAppl || col == c.minorHead || (hasModes() && col == c.mode)) {
        // The key starts the grid's own editing through the column's list.
        if (s_.beforeEdit) s_.beforeEdit(row, col);
        g->setEditable(true);
    } else {
        keyAscii = 0;   // computed and hidden columns take no typing
    }
    if (!acted) {
        // A key refused for want of a serial is told, never dropped unseen.
        if (col == c.srNo || (noSerial && (col == c.section || isAmountColumn(col) || col == c.chequeNo ||
                                           col == c.bsrCode || col == c.challanDate || col == c.challanNo ||
                                           col == c.remarks || col == c.chequeDate || col == c.bankName ||
                                           col == c.receipt24G || col == c.ddoSeqNo)))
            tds::ui::msgBox(SerialFirstMessage(col == c.srNo), tds::ui::MsgButtons::OK, tds::ui::MsgIcon::Information,
                            QString(), s_.window);
        return;
    }
    try {
        if (!g->ColIsVisible(col)) g->setLeftCol(col);
    } catch (...) {
    }
    try {
        if (s_.totals) s_.totals();
    } catch (...) {
    }
}

void ChallanGridEditor::enterCell() {
    if (s_.enterCell) s_.enterCell();
    if (s_.grid->Row() < 0) return;
    s_.grid->setCellForeColor(0, 0, 0, s_.grid->Cols() - 1, kHeaderText);
}

void ChallanGridEditor::leaveCell() {
    FlexGrid* g = s_.grid;
    const ChallanEntryColumns& c = s_.cols;
    if (s_.leftCol) *s_.leftCol = g->Col();
    if (s_.leftRow) *s_.leftRow = g->Row();
    const int col = g->Col();
    if (s_.listEditingEndsOnLeave || (col != c.taxAppl && col != c.bookEntry && col != c.minorHead))
        g->setEditable(false);
}

void ChallanGridEditor::afterEdit(int row, int col) {
    if (col != s_.cols.minorHead || row < 1) return;
    s_.grid->setTextMatrix(row, s_.cols.minorHeadCode, DIZO_Main::GetTypeOfPaymentCode(s_.grid->TextMatrix(row, col)));
    s_.grid->setEditable(false);
}

int ChallanGridEditor::editorLength(int col) const {
    const ChallanEntryColumns& c = s_.cols;
    if (isAmountColumn(col) || col == c.chequeNo) return 15;
    if (col == c.challanNo || col == c.ddoSeqNo) return 9;
    if (col == c.challanDate || col == c.chequeDate) return 10;
    if (col == c.bsrCode || col == c.receipt24G) return 7;
    if (col == c.remarks) return 14;
    if (col == c.bankName) return 100;
    return 0;
}

void ChallanGridEditor::openEditor(int keyAscii, bool rightAlign) {
    FlexGrid* g = s_.grid;
    const int row = g->Row();
    const int col = g->Col();
    QString text = g->TextMatrix(row, col);
    if (col == s_.cols.challanDate) {
        // The date of the row above is offered for an empty date.
        if (text.isEmpty() && row != 1) text = g->TextMatrix(row - 1, col);
    } else if (keyAscii != 32) {
        text.clear();   // the typed character starts the text
    }
    // The column's limit, set before the editor takes the text: the typed
    // key then replaces the selected text, so a date typed over the offered
    // one takes its place.
    tds::ui::setTypingLimit(s_.editor->lineEdit(), editorLength(col));
    // A Space or a double-click opens the editor on the cell's own value,
    // so that Enter stores it back unchanged.
    s_.editor->open(row, col, text, (rightAlign ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, s_.editorBack);
    if (auto* le = s_.editor->lineEdit()) {
        QPalette p = le->palette();
        p.setColor(QPalette::Text, Qt::black);
        le->setPalette(p);
        le->selectAll();
    }
    if (keyAscii != 32) s_.editor->typeOpeningKey(QString(QChar(keyAscii)), g->TextMatrix(row, col));
}

void ChallanGridEditor::hideEditor() { HideCellEditor(s_.editor, committing_); }

void ChallanGridEditor::editorKeyPress(QKeyEvent* e) {
    CellEditor* ed = s_.editor;
    const ChallanEntryColumns& c = s_.cols;
    QLineEdit* le = ed->lineEdit();
    if (!le) return;
    int k = KeyAsciiOf(e);
    if (k == 0) return;
    if (k == 27) {
        ed->cancelKey();
        hideEditor();   // abandoned: nothing is written
        s_.grid->setFocus();
        return;
    }
    const int col = ed->col();
    const QString text = le->text();
    if (col == c.srNo) {
        DIZO_Main::NumericKey(k, 1, text);
    } else if (isAmountColumn(col)) {
        // Amounts are never negative and carry at most two decimals.
        DIZO_Main::NumericKey(k, 1, text, 1);
        if (k >= '0' && k <= '9') {
            QString after = text;
            const int start = le->hasSelectedText() ? le->selectionStart() : le->cursorPosition();
            after.replace(start, le->selectedText().size(), QChar(k));
            const int point = int(after.indexOf(u'.'));
            if (point >= 0 && after.size() - point - 1 > 2) k = 0;
        }
    } else if (col == c.challanDate || col == c.chequeDate) {
        DIZO_Main::DateMaskKey(le, k);
    } else if (col == c.bsrCode || col == c.receipt24G) {
        if (k > 31) k = QChar(k).toUpper().unicode();
    } else if (col == c.ddoSeqNo) {
        DIZO_Main::NumericKey(k, 0, text);
    } else if (col == c.remarks || col == c.bankName) {
        DIZO_Main::ProperCaseKey(text, k);
    }
    const int typed = KeyAsciiOf(e);
    if (k == 13) {
        ed->cancelKey();
        // The cell moves on first, so that the cell left names the one edited.
        s_.grid->setRow(ed->row());
        moveAfterEnter(col);
        if (commitEditor()) s_.grid->setFocus();
        return;
    }
    TypeFilteredKey(ed, le, k, typed);
}

void ChallanGridEditor::editorKeyDown(int key) {
    if (key != Qt::Key_F2) return;
    CellEditor* ed = s_.editor;
    const int col = ed->col();
    const QPoint at = pickPlace(ed->row(), col);
    committing_ = true;   // the lists are windows of their own: the editor stays open
    if (col == s_.cols.bsrCode) {
        const QString bank = ShowBanks(0, 0, false);
        if (!bank.isEmpty()) {
            const QString bsr = ShowBranches(at.x(), at.y(), true, long(numericValue(bank).toDouble()));
            if (!bsr.isEmpty()) ed->setText(bsr);
        }
    } else if (col == s_.cols.bankName) {
        const QString name = ShowBanks(at.x(), at.y(), true);
        if (!name.isEmpty()) ed->setText(name);
    }
    committing_ = false;
}

bool ChallanGridEditor::editorLostFocus() {
    if (QApplication::focusWidget() == s_.editor->widget()) return true;
    if (QApplication::focusWidget() != s_.grid) leaveCell();
    return commitEditor();
}

bool ChallanGridEditor::commitEditor() {
    CellEditor* ed = s_.editor;
    FlexGrid* g = s_.grid;
    const ChallanEntryColumns& c = s_.cols;
    if (!ed->isOpen()) return true;
    QLineEdit* le = ed->lineEdit();
    const int row = ed->row();
    const int col = ed->col();
    if (s_.leftRow) *s_.leftRow = row;
    if (s_.leftCol) *s_.leftCol = col;
    const QString text = ed->text();
    auto keepEditing = [&] {
        if (col == c.chequeDate) le->clear();
        ReopenCellEditor(g, ed, col, committing_);
        QPointer<QWidget> editor = ed->widget();
        QTimer::singleShot(0, this, [editor] {
            if (editor && editor->isVisible()) editor->setFocus();
        });
        return false;
    };
    bool stored = false;
    // A serial typed into a row without one begins a challan.
    const bool begins = col == c.srNo && g->TextMatrix(row, col).trimmed().isEmpty() && !text.trimmed().isEmpty();
    if (col == c.srNo || col == c.challanNo || col == c.bsrCode || col == c.chequeNo || col == c.bankName ||
        col == c.receipt24G || col == c.ddoSeqNo || col == c.remarks) {
        g->setTextMatrix(row, col, text);
        if (begins) DIZO_Main::DefaultMinorHead(*g, row, c.minorHead, c.minorHeadCode);
        stored = true;
    } else if (isAmountColumn(col)) {
        // "12,500" is no amount: told, never stored as the 12 it begins with.
        if (!checkAmount(text, col)) return keepEditing();
        g->setTextMatrix(row, col, text.trimmed().isEmpty() ? QString() : formatAmount(text));
        stored = true;
    } else if (col == c.chequeDate && QString(text).remove(u'/').trimmed().isEmpty()) {
        // A cheque's date is asked only of a challan paid by cheque: left
        // blank, it is stored blank.
        g->setTextMatrix(row, col, QString());
        stored = true;
    } else if (col == c.challanDate || col == c.chequeDate) {
        if (text.size() < 10) {
            msgBox(QStringLiteral("Enter Date in dd/mm/yyyy format"), MsgButtons::OK, MsgIcon::Information, QString(),
                   s_.window);
            return keepEditing();
        }
        if (!DIZO_Main::IsValidDate(text, 1)) {
            msgBox(s_.invalidDateMessage, MsgButtons::OK, MsgIcon::Information, QString(), s_.window);
            return keepEditing();
        }
        g->setTextMatrix(row, col, text);
        stored = true;
    }
    if (stored && g->Row() == g->Rows() - 1) g->addItem(QString());
    hideEditor();
    if (s_.totals) s_.totals();
    if (s_.colours) s_.colours();
    return true;
}

} // namespace tds::nonsalary
