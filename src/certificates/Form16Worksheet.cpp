/*
 * Runs one worksheet window for a salary certificate: an employee is chosen, the grid is filled,
 * the user edits it, and the result is saved and printed. The grid cells and edit boxes are
 * themselves the working data; loading, formulas, panels and saving all read and write their text
 * through the cell and box tables in p_.layout. Choosing an employee clears both grids, loads a
 * stored worksheet or seeds a new one, lays the caller's figures over it and runs the formulas.
 * Typing goes through one floating editor per grid, whose commit writes the cell and recomputes
 * the totals. Saving closes open editors first, then rewrites the worksheet, its rebate lines and
 * its deposit rows before one commit. The kept state taken after loading and after saving decides
 * whether Close asks.
 */
#include "certificates/Form16Worksheet.h"

#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/core/values.h"
#include "platform/db/connection.h"
#include "platform/db/dbutil.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/grid.h"
#include "platform/ui/units.h"
#include "shell/Color_Schemes.h"
#include "shell/DIZO_Input.h"
#include "shell/DIZO_Main.h"
#include "shell/ModInWords.h"
#include "shell/WindowHelpers.h"
#include "shell/modError.h"

namespace tds::certificates::form16 {

using tds::db::Value;
using tds::ui::MsgButtons;
using tds::ui::MsgIcon;
using tds::ui::MsgResult;

namespace {

const QColor kOpenCell(192, 255, 192);
const QColor kEditorBack(192, 192, 255);

tds::db::Connection& conn() { return DIZO_Main::Connection(); }
Decimal amountOf(const QString& text) { return tds::values::numericValue(text); }
QString fmt(Decimal v) { return tds::values::formatAmount(v); }
bool isEnter(int code) { return code == 13; }

// Turns a Qt key event into the character code the handlers below compare with: 13 for Enter, 27
// for Escape, 32 for Space. The grid and editor handlers return at once on 0 and leave such a key
// to the widget.
int keyCode(QKeyEvent* e) {
    return DIZO_Main::KeyCodeOf(e->key(), e->text(), e->modifiers() & Qt::ControlModifier);
}

// An amount typed into a cell: "#0.00" when it reads as a number, else as typed.
QString typedAmount(const QString& text) {
    // Text that does not parse stays as typed, so a cell can hold a remark instead of an amount;
    // "1500" becomes "1500.00" and "Nil" stays "Nil".
    if (const auto d = Decimal::parse(text.trimmed())) return fmt(*d);
    return text;
}

} // namespace

// ---------------------------------------------------------------- rules

std::optional<QString> splitRule(Decimal source, Decimal cell, Decimal subLines) {
    std::optional<QString> out;
    if (cell != Decimal()) {
        if (source != cell + subLines) out = fmt(source - subLines);
    } else {
        out = fmt(source);
    }
    if (source == Decimal()) out = QStringLiteral("0.00");
    return out;
}

// Gives the source's text unless the cell already holds the same nonzero amount: source 50 over
// cell 50 gives nullopt, over 40 gives 50.00. Zero on both sides still returns "0.00", so a blank
// cell ends up with a written figure.
std::optional<QString> copyRule(Decimal source, Decimal cell) {
    std::optional<QString> out;
    if (cell == Decimal() || cell != source) out = fmt(source);
    if (source == Decimal()) out = QStringLiteral("0.00");
    return out;
}

// Takes the part borne by the employer out of the tax: 1000 with 200 paid by the employer leaves
// 800.00. There is no floor, so a larger employer's part gives a negative figure.
QString tdsBox(Decimal tds, Decimal employerPaid) { return fmt(tds - employerPaid); }

// A zero in line18a counts as not filled in, and the total stands in for it: 0 and 900 certify
// 900, 700 and 900 certify 700.
Decimal certifiedAmount(Decimal line18a, Decimal line18Total) {
    return line18a != Decimal() ? line18a : line18Total;
}

// ---------------------------------------------------------------- window

Worksheet::Worksheet(WorksheetParams params, Key key, EmployeeSource source, QWidget* parent)
    : QDialog(parent), p_(std::move(params)), key_(std::move(key)), source_(std::move(source)) {
    setObjectName(p_.windowName);
    setModal(p_.modal);
    // The widgets must exist before the steps that follow, which set up the grids, fill the
    // employee list and write the period boxes. The colour scheme and skin come last, when the
    // window is complete.
    build();
    DIZO_Main::SetFormFont(this, QString());
    // key_.prevYear holds the year in which the period ends. For "2024" the caption reads "P.Y. -
    // 2023-2024" and the period boxes get 01/04/2023 and 31/03/2024.
    const int year = int(tds::values::numericValueDouble(key_.prevYear));
    setWindowTitle(p_.captionPrefix + key_.drName + QStringLiteral("           P.Y. - ") + QString::number(year - 1) +
                   QLatin1Char('-') + key_.prevYear);
    setProperty("Tag", p_.formNo);
    SetGrdCols();
    SetGrdCols1();
    LoadDeducteesFromGrid();
    setOwnBox(1, QStringLiteral("01/04/%1").arg(year - 1));
    setOwnBox(2, QStringLiteral("31/03/") + key_.prevYear);
    Color_Schemes::ApplyColorScheme(this, false, false);
    DIZO_Main::ApplySkin(this);
}

Worksheet::~Worksheet() = default;

void Worksheet::logFailure(const std::exception& e, const char* place) const {
    // The place logged is the window name followed by the caller's suffix, so several certificate
    // windows sharing this class can be told apart in the log.
    modError::LogError(modError::ErrorText(e), p_.windowName + QLatin1String(place));
}

// Creates the child widgets and wires their signals once. The grids are left without columns here;
// SetGrdCols and SetGrdCols1 give them their shape and are run again whenever the worksheet is
// emptied.
void Worksheet::build() {
    auto* outer = new QVBoxLayout(this);
    lblTitle = new QLabel(p_.title, this);
    lblTitle->setAlignment(Qt::AlignCenter);
    outer->addWidget(lblTitle);

    auto* head = new QGridLayout;
    outer->addLayout(head);
    for (auto& b : Text1) b = new QLineEdit(this);
    Text1[0]->setMaxLength(p_.circleMaxLength);
    auto* circle = new QLabel(p_.circleCaption, this);
    circle->setWordWrap(true);
    head->addWidget(circle, 0, 0);
    head->addWidget(Text1[0], 0, 1, 1, 3);
    head->addWidget(new QLabel(QStringLiteral("Period From"), this), 1, 0);
    head->addWidget(Text1[1], 1, 1);
    head->addWidget(new QLabel(QStringLiteral("To"), this), 1, 2);
    head->addWidget(Text1[2], 1, 3);
    head->addWidget(new QLabel(QStringLiteral("Select the Deductee / Person Name "), this), 2, 0);
    cmbDeductee = new QComboBox(this);
    head->addWidget(cmbDeductee, 2, 1, 1, 2);
    Label2 = new QLabel(this);
    head->addWidget(Label2, 2, 3);
    if (p_.loadExistingBox) {
        ChkExisting = new QCheckBox(QStringLiteral("Load Existing Entry"), this);
        ChkExisting->setToolTip(QStringLiteral("Load Existing data from Form No. ") + p_.formNo);
        head->addWidget(ChkExisting, 2, 4);
        // Ticking or unticking reloads the chosen employee, because the box decides between the
        // stored worksheet and a freshly seeded one. In a window made without this box,
        // cmbDeductee_Click goes to the stored worksheet.
        connect(ChkExisting, &QCheckBox::clicked, this, [this] { cmbDeductee_Click(); });
    }
    for (int i : {1, 2}) {
        DIZO_Main::InstallDateMask(Text1[size_t(i)]);
        Text1[size_t(i)]->installEventFilter(this);
    }

    flx = new tds::ui::FlexGrid(this);
    flx->setObjectName(QStringLiteral("flx"));
    outer->addWidget(flx, 3);
    TxtGrd = new tds::ui::CellEditor(flx);
    if (!p_.layout.numericColumns.empty()) {
        // Amounts take digits, one point and one minus sign, judged on the
        // text being typed.
        DIZO_Main::InstallKeyFilter(TxtGrd->lineEdit(), [this](QLineEdit* b, int& key) {
            const auto& cols = p_.layout.numericColumns;
            // One editor serves the whole grid, so the column is looked up at each key; columns
            // outside the list take free text.
            if (std::find(cols.begin(), cols.end(), TxtGrd->col()) == cols.end()) return;
            DIZO_Main::NumericKey(key, 1, b->text());
        });
    }

    // Tax panel of line 15, TDS panel of line 18(a), rebate list of 13 II:
    // hidden frames over the worksheet.
    auto panel = [this](QFrame*& frame, std::initializer_list<std::pair<const char*, QLineEdit**>> boxes) {
        // The frame is put in no layout, so it floats over the grid and is placed by panelPlace
        // when it is opened.
        frame = new QFrame(this);
        frame->setFrameShape(QFrame::Box);
        frame->setAutoFillBackground(true);
        auto* g = new QGridLayout(frame);
        int r = 0;
        for (const auto& [caption, boxPtr] : boxes) {
            *boxPtr = new QLineEdit(frame);
            (*boxPtr)->setAlignment(Qt::AlignRight);
            g->addWidget(new QLabel(QString::fromUtf8(caption), frame), r, 0);
            g->addWidget(*boxPtr, r, 1);
            ++r;
        }
        frame->hide();
    };
    panel(Picschrg, {{"Income Tax", &Text2}, {"Surcharge", &Text3}, {"Ed. Cess", &txtEdCess}});
    panel(picTDS, {{"TDS", &txtTDS}, {"Surcharge", &txtTDSSChg}, {"Education Cess", &txtTDSCess}});
    // The income tax here is worked out by OpenTaxPanel from the worksheet's own lines, so it
    // cannot be typed.
    Text2->setReadOnly(true);
    for (QLineEdit* b : {Text3, txtEdCess, txtTDS, txtTDSSChg, txtTDSCess}) {
        DIZO_Main::InstallNumericKey(b, 1);
        DIZO_Main::InstallSelectOnFocus(b);
        b->installEventFilter(this);   // after the key filter, so it sees keys first
        // textEdited fires for the user's typing and not for setText. Code that fills these boxes
        // therefore has to run SetTotals itself afterwards, as cmbDeductee_Click does.
        connect(b, &QLineEdit::textEdited, this, [this] { SetTotals(); });
    }
    Text2->installEventFilter(this);

    fraRebate = new QFrame(this);
    fraRebate->setFrameShape(QFrame::Box);
    fraRebate->setAutoFillBackground(true);
    {
        auto* v = new QVBoxLayout(fraRebate);
        flxReb = new tds::ui::FlexGrid(fraRebate);
        flxReb->setObjectName(QStringLiteral("flxReb"));
        v->addWidget(flxReb);
        auto* h = new QHBoxLayout;
        txtRebTot = new QLineEdit(fraRebate);
        txtRebTot->setReadOnly(true);
        txtRebTot->setAlignment(Qt::AlignRight);
        cmdRebDone = new QPushButton(QStringLiteral("D&one"), fraRebate);
        cmdRebDone->setAutoDefault(false);
        h->addWidget(txtRebTot);
        h->addWidget(cmdRebDone);
        v->addLayout(h);
    }
    fraRebate->resize(tds::ui::pixelsFromTwips(4200, this), tds::ui::pixelsFromTwips(3200, this, Qt::Vertical));
    fraRebate->hide();

    outer->addWidget(new QLabel(QStringLiteral("DETAILS OF TAX DEDUCTED AND DEPOSITED IN THE CENTRAL GOVERNMENT ACCOUNT"), this));
    Flx1 = new tds::ui::FlexGrid(this);
    Flx1->setObjectName(QStringLiteral("Flx1"));
    outer->addWidget(Flx1, 1);
    TxtGrd1 = new tds::ui::CellEditor(Flx1);
    // Amounts take digits, one point and a minus sign; dates the dd/mm/yyyy mask.
    DIZO_Main::InstallKeyFilter(TxtGrd1->lineEdit(), [this](QLineEdit* b, int& key) {
        const int col = TxtGrd1->col();
        if (col < 0 || col >= int(p_.deposits.size())) return;
        if (p_.deposits[size_t(col)].kind == DepositColumn::Amount) DIZO_Main::NumericKey(key, 1, b->text());
        else if (p_.deposits[size_t(col)].kind == DepositColumn::Date) DIZO_Main::DateMaskKey(b, key);
    });

    auto* buttons = new QHBoxLayout;
    outer->addLayout(buttons);
    if (p_.ackBox) {
        chkPrnAcknwoledge = new QCheckBox(QStringLiteral("Print &Acknowledgement"), this);
        chkPrnAcknwoledge->setChecked(true);
        buttons->addWidget(chkPrnAcknwoledge);
    }
    buttons->addStretch();
    cmdSave = new QPushButton(QStringLiteral("&Save"), this);
    cmdPrint = new QPushButton(QStringLiteral("&Print"), this);
    CmdNext = new QPushButton(QStringLiteral("&Next >>"), this);
    cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    for (QPushButton* b : {cmdSave, cmdPrint, CmdNext, cmdClose}) {
        // In a QDialog an auto-default button would be pressed by Enter. Enter here moves the
        // focus on instead (see keyPressEvent), so it must not save or print by accident.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    cmdPrint->setVisible(p_.showPrint);
    CmdNext->setVisible(p_.showNext);

    // Clearing the choice gives index -1, which loads nothing. The signal comes only when the
    // index changes, so picking the same employee again keeps what is on the screen.
    connect(cmbDeductee, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i >= 0) cmbDeductee_Click();
    });
    connect(cmdSave, &QPushButton::clicked, this, [this] { CmdSave_Click(); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(CmdNext, &QPushButton::clicked, this, [this] { CmdNext_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    connect(cmdRebDone, &QPushButton::clicked, this, [this] { CloseRebateList(); });

    connect(flx, &tds::ui::FlexGrid::keyPress, this, [this](QKeyEvent* e) { flx_KeyPress(e); });
    connect(flx, &tds::ui::FlexGrid::dblClick, this, [this] {
        // An action tied to the cell comes first, then the rebate list, then the editor. The code
        // 32 opens the editor on the existing text, as the space bar does, without typing a
        // character into it.
        if (runAction({flx->Row(), flx->Col()})) return;
        if (p_.layout.isOpen({flx->Row(), flx->Col()}) || Cell{flx->Row(), flx->Col()} == p_.layout.rebateCell) {
            if (Cell{flx->Row(), flx->Col()} == p_.layout.rebateCell) OpenRebateList();
            else openEditor(32);
        }
    });
    connect(TxtGrd, &tds::ui::CellEditor::keyPress, this, [this](QKeyEvent* e) { TxtGrd_KeyPress(e); });
    connect(TxtGrd, &tds::ui::CellEditor::lostFocus, this, [this] {
        QWidget* w = TxtGrd->widget();
        // When the window still names the editor as its focus widget, the window itself lost
        // activation, for example to another program. The edit then stays open instead of being
        // committed half typed.
        if (w->window()->focusWidget() == w && TxtGrd->isOpen()) return;
        commitEditor();
    });

    connect(Flx1, &tds::ui::FlexGrid::keyPress, this, [this](QKeyEvent* e) { Flx1_KeyPress(e); });
    connect(Flx1, &tds::ui::FlexGrid::keyDown, this,
            [this](int k, Qt::KeyboardModifiers m) { Flx1_KeyDown(k, m); });
    connect(Flx1, &tds::ui::FlexGrid::dblClick, this, [this] {
        // The total is worked out by SetGrd1Totals from the amounts of the row, so no editor opens
        // on it.
        if (p_.deposits.at(size_t(Flx1->Col())).kind == DepositColumn::Total) return;
        const int row = Flx1->Row(), col = Flx1->Col();
        QString text = Flx1->TextMatrix(row, col);
        // An empty cell offers the text of the row above, handy for deposits that share a date or
        // bank. Starting at row 2 keeps the heading in row 0 from being offered.
        if (text.isEmpty() && row >= 2) text = Flx1->TextMatrix(row - 1, col);
        TxtGrd1->open(row, col, text, p_.deposits.at(size_t(col)).align, kEditorBack);
    });
    connect(TxtGrd1, &tds::ui::CellEditor::keyPress, this, [this](QKeyEvent* e) { TxtGrd1_KeyPress(e); });
    connect(TxtGrd1, &tds::ui::CellEditor::lostFocus, this, [this] {
        QWidget* w = TxtGrd1->widget();
        if (w->window()->focusWidget() == w && TxtGrd1->isOpen()) return;
        commitDeposit();
    });

    connect(flxReb, &tds::ui::FlexGrid::keyDown, this,
            [this](int k, Qt::KeyboardModifiers m) { flxReb_KeyDown(k, m); });
    connect(flxReb, &tds::ui::FlexGrid::rowColChange, this, [this] {
        // A description only below a described row, an amount only beside one.
        const int r = flxReb->Row();
        const bool ok = flxReb->Col() == 0 ? (r == 1 || !flxReb->TextMatrix(r - 1, 0).trimmed().isEmpty())
                                           : !flxReb->TextMatrix(r, 0).trimmed().isEmpty();
        flxReb->setEditable(ok);
    });
    connect(flxReb, &tds::ui::FlexGrid::cellChanged, this, [this](int r, int c) {
        if (c == 1 && r > 0) {
            const QString t = typedAmount(flxReb->TextMatrix(r, 1));
            if (t != flxReb->TextMatrix(r, 1)) {
                // Writing the formatted text back would raise cellChanged again, so the signals
                // are held for this one write. The rebate total is still refreshed below.
                const QSignalBlocker quiet(flxReb);
                flxReb->setTextMatrix(r, 1, t);
            }
        }
        SetRebateTotal();
    });
}

QLineEdit* Worksheet::box(Box b) const {
    // The single map from a box's role to its widget; loading, saving and the formulas go through
    // it. The nullptr at the end is reached only by a value outside the enum, and the callers use
    // the result without testing it, so a new role needs a case here.
    switch (b) {
    case Box::Circle: return Text1[0];
    case Box::PeriodFrom: return Text1[1];
    case Box::PeriodTo: return Text1[2];
    case Box::IncomeTax: return Text2;
    case Box::Surcharge: return Text3;
    case Box::EdCess: return txtEdCess;
    case Box::TDS: return txtTDS;
    case Box::TDSSurcharge: return txtTDSSChg;
    case Box::TDSCess: return txtTDSCess;
    }
    return nullptr;
}

QString Worksheet::cell(int row, int col) const { return flx->TextMatrix(row, col); }
Decimal Worksheet::amountAt(Cell c) const { return amountOf(flx->TextMatrix(c.row, c.col)); }
void Worksheet::setCell(Cell c, const QString& text) { flx->setTextMatrix(c.row, c.col, text); }

long long Worksheet::chosenEmployee() const {
    // Returns 0 when nobody is chosen, and SaveAll takes 0 as nothing to save.
    return cmbDeductee->currentIndex() < 0 ? 0 : cmbDeductee->currentData().toLongLong();
}

// ---------------------------------------------------------------- layout

void Worksheet::SetGrdCols() {
    // Empties the worksheet and the rebate list and rebuilds them with captions and marks.
    // cmbDeductee_Click relies on this to drop the previous employee's figures before loading, and
    // CmdSave_Click to leave a blank form behind.
    try {
        const Layout& y = p_.layout;
        flx->clear();
        flx->setRows(0);
        flx->setFixedCols(0);
        flx->setCols(int(y.colWidths.size()));
        flx->setRows(y.rows);
        for (int c = 0; c < int(y.colWidths.size()); ++c) {
            flx->setColWidth(c, y.colWidths[size_t(c)]);
            flx->setColAlignment(c, c == 0 ? (Qt::AlignLeft | Qt::AlignVCenter) : (Qt::AlignRight | Qt::AlignVCenter));
        }
        if (y.headingRow) {
            flx->setTextMatrix(0, 0, QStringLiteral("Particulars"));
            for (int c = 1; c < flx->Cols(); ++c) flx->setTextMatrix(0, c, QStringLiteral("Rs."));
        }
        for (const Line& l : y.lines) {
            flx->setTextMatrix(l.row, 0, l.caption);
            for (int c = 1; c < 5 && c < flx->Cols(); ++c)
                if (!l.marks[size_t(c)].isEmpty()) flx->setTextMatrix(l.row, c, l.marks[size_t(c)]);
        }
        flx->fitWidthToColumns();
        for (int r = 0; r < y.rows; ++r) flx->setRowHeight(r, 240);
        // Lines that do not apply are hidden by a zero height and not removed, so the row numbers
        // in the layout's cells, formulas and saved columns keep their meaning.
        for (int r : y.hiddenRows) flx->setRowHeight(r, 0);
        flxReb->clear();
        flxReb->setFixedCols(0);
        flxReb->setCols(2);
        // A heading and nine lines to start with; loading, the presets and Enter on the last row
        // add more.
        flxReb->setRows(10);
        flxReb->setTextMatrix(0, 0, QStringLiteral("Description"));
        flxReb->setTextMatrix(0, 1, QStringLiteral("Amount"));
        flxReb->setColWidth(0, 2700);
        flxReb->setColWidth(1, 1000);
        flxReb->setColAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    } catch (const std::exception& e) {
        logFailure(e, " - SetGrdCols");
    }
}

void Worksheet::SetGrdCols1() {
    try {
        // The order of p_.deposits is the column order of this grid. Loading, saving and the
        // seeded rows all address the columns by that position, so the list and the callers' rows
        // must agree.
        Flx1->clear();
        Flx1->setRows(0);
        Flx1->setFixedCols(0);
        Flx1->setCols(int(p_.deposits.size()));
        Flx1->setRows(10);
        for (int c = 0; c < int(p_.deposits.size()); ++c) {
            const DepositColumn& d = p_.deposits[size_t(c)];
            Flx1->setTextMatrix(0, c, d.caption);
            Flx1->setColWidth(c, d.width);
            Flx1->setColAlignment(c, d.align | Qt::AlignVCenter);
        }
        Flx1->fitWidthToColumns();
    } catch (const std::exception& e) {
        logFailure(e, " - SetGrdCols1");
    }
}

void Worksheet::MarkCells() {
    try {
        // An explicit list of painted cells replaces the general rule. Otherwise the digits of a
        // line's `open` text name its columns: "13" paints columns 1 and 3, which limits the rule
        // to one-digit columns.
        if (!p_.layout.painted.empty()) {
            for (const Cell& c : p_.layout.painted) flx->setCellBackColor(c.row, c.col, kOpenCell);
            return;
        }
        for (const Line& l : p_.layout.lines)
            for (QChar ch : l.open) flx->setCellBackColor(l.row, ch.digitValue(), kOpenCell);
    } catch (const std::exception& e) {
        logFailure(e, " - MarkCells");
    }
}

// ---------------------------------------------------------------- employees

void Worksheet::LoadDeducteesFromGrid() {
    try {
        // The signals are held so that filling the list does not load a worksheet for an employee
        // nobody has chosen.
        const QSignalBlocker quiet(cmbDeductee);
        cmbDeductee->clear();
        listed_.clear();
        const std::vector<EmployeeEntry> rows = source_ ? source_() : std::vector<EmployeeEntry>{};
        for (const EmployeeEntry& r : rows) {
            // An entry with no challan serial, unless marked withoutChallan, ends the list and is
            // not merely skipped; entries after it are not offered. entryOf stops at the same
            // point, so both see the same employees.
            if (r.chSrNo.trimmed().isEmpty() && !r.withoutChallan) break;
            // An employee with several deduction rows is listed once: the
            // worksheet is filled from the employee's first row either way.
            if (std::find(listed_.begin(), listed_.end(), r.deCode) != listed_.end()) continue;
            const tds::db::Recordset rs = conn().query(
                QStringLiteral("SELECT DNAME, DECODE FROM DEDUCTEE_MASTER WHERE DECODE = ?"), {Value(r.deCode)});
            // An employee whose code is not in DEDUCTEE_MASTER has no name to show and is left
            // out.
            if (rs.eof()) continue;
            cmbDeductee->addItem(rs.text(QStringLiteral("DNAME")), QVariant(qlonglong(r.deCode)));
            listed_.push_back(r.deCode);
        }
        // QComboBox selects the first item added to an empty list; this puts it back to no choice,
        // which chooseRequired and ClearDetails treat as nobody chosen.
        cmbDeductee->setCurrentIndex(-1);
    } catch (const std::exception& e) {
        logFailure(e, " - LoadDeducteesFromGrid");
    }
}

void Worksheet::setOwnBox(int i, const QString& text) {
    Text1[size_t(i)]->setText(text);
    // Records the text as the box holds it after setText, since a box with a maximum length may
    // cut what it is given. Comparing with the uncut text would make typedIntoOwnBox report typing
    // that never happened.
    ownBoxSet_[size_t(i)] = Text1[size_t(i)]->text();
}

bool Worksheet::typedIntoOwnBox(int i) const { return Text1[size_t(i)]->text() != ownBoxSet_[size_t(i)]; }

std::optional<EmployeeEntry> Worksheet::entryOf(long long deCode) const {
    // Asks the source again instead of keeping the entries from the listing, and takes the
    // employee's first entry. The empty source and the unlisted employee both give nullopt, and
    // the worksheet then loads without figures to take over.
    if (!source_) return std::nullopt;
    for (const EmployeeEntry& r : source_()) {
        if (r.chSrNo.trimmed().isEmpty() && !r.withoutChallan) break;
        if (r.deCode != deCode) continue;
        // `complete` works on a copy and for the chosen employee alone, so listing many employees
        // does not cost the full computation for each of them.
        EmployeeEntry e = r;
        if (e.complete) e.complete(e);
        return e;
    }
    return std::nullopt;
}

void Worksheet::cmbDeductee_Click() {
    // Rebuilds the whole window for the chosen employee. The steps overwrite one another on
    // purpose: caption fills, then stored or seeded data, then the caller's figures, then the
    // fills meant to come after the stored data, then the totals. takeOver compares its figures
    // with what is in the cells, so it has to follow the loading.
    const long long deCode = chosenEmployee();
    if (deCode == 0 && cmbDeductee->currentIndex() < 0) return;
    try {
        // The editors and panels belong to the previous employee's cells, so they are closed
        // before the grids are emptied and refilled.
        TxtGrd->hide();
        TxtGrd1->hide();
        for (QFrame* f : {Picschrg, picTDS, fraRebate}) f->hide();
        SetGrdCols();
        SetGrdCols1();
        const std::optional<EmployeeEntry> entry = entryOf(deCode);
        // The challan the employee's deduction was paid under, named.
        Label2->setText(entry && !entry->chSrNo.trimmed().isEmpty()
                            ? QStringLiteral("Challan Sr. No. ") + entry->chSrNo.trimmed()
                            : QString());
        // A caller that gives figures by role, not by caption, fills
        // nothing by caption.
        const bool byCaption = entry && !entry->byCaption.empty();
        if (byCaption) fillByCaption(*entry, p_.layout.captionFills);
        if (ChkExisting && !ChkExisting->isChecked()) seedWorksheet(deCode);
        else loadStored(deCode);
        takeOver(entry ? &*entry : nullptr);
        if (byCaption) fillByCaption(*entry, p_.layout.captionFillsAfterStored);
        MarkCells();
        SetTotals();
        flx->select(p_.layout.firstCell.row, p_.layout.firstCell.col);
        shown_ = deCode;
        // Taken after the totals, so that figures computed during loading do not count as the
        // user's changes when Close compares.
        kept_.keep(this);
    } catch (const std::exception& e) {
        logFailure(e, " - cmbDeductee_Click");
    }
}

void Worksheet::loadStored(long long deCode) {
    // Reads the stored worksheet with its boxes, rebate lines and deposit rows into the window.
    // When no worksheet row is stored, the deposit rows are still loaded and the cells keep what
    // earlier steps put there.
    const Tables& t = p_.tables;
    const int year = int(tds::values::numericValueDouble(key_.prevYear));
    const QString from = QStringLiteral("01/04/%1").arg(year - 1);
    const QString to = QStringLiteral("31/03/") + key_.prevYear;
    // The placeholders stand in the order of keyParams: year, DRCODE, DECODE and, for tables keyed
    // by quarter, the quarter. A change to one needs the same change to the other.
    auto keyWhere = [&](const QString& yearCol, const QString& quarterCol) {
        QString w = yearCol + QStringLiteral(" = ? AND DRCODE = ? AND DECODE = ?");
        if (t.keyedByQuarter) w += QStringLiteral(" AND ") + quarterCol + QStringLiteral(" = ?");
        return w;
    };
    tds::db::Params keyParams = {Value(key_.prevYear), Value(key_.drCode), Value(deCode)};
    if (t.keyedByQuarter) keyParams.push_back(Value(key_.quarter));

    // The first family, else the fallback one (read only). An annual family
    // shows its own row first, then a replaced quarter's, then any other.
    QString ws = t.worksheet, reb = t.rebates, dep = t.deposits;
    QString order = QStringLiteral("SRNO");
    if (!t.replaceQuarters.empty()) {
        QStringList qs;
        for (int q : t.replaceQuarters) qs << QString::number(q);
        // For insertQuarter 5 and replaceQuarters 0 and 5, a row of quarter 5 ranks 0, one of
        // quarter 0 ranks 1 and one of quarter 2 ranks 2. The lowest rank is loaded, and the
        // smaller SRNO decides between equals.
        order = QStringLiteral("CASE WHEN FQUARTER = %1 THEN 0 WHEN FQUARTER IN (%2) THEN 1 ELSE 2 END, SRNO")
                    .arg(t.insertQuarter)
                    .arg(qs.join(QLatin1Char(',')));
    }
    tds::db::Recordset rs;
    try {
        rs = conn().query(QStringLiteral("SELECT * FROM [%1] WHERE %2 ORDER BY %3 LIMIT 1")
                              .arg(ws, keyWhere(QStringLiteral("PREV_YEAR"), QStringLiteral("FQUARTER")), order),
                          keyParams);
        if (rs.eof() && !t.fallbackWorksheet.isEmpty()) {
            // The three table names change together. The rebate lines are found by the worksheet's
            // SRNO, so reading them from the other family could bring in lines of a different
            // worksheet.
            ws = t.fallbackWorksheet;
            reb = t.fallbackRebates;
            dep = t.fallbackDeposits;
            rs = conn().query(QStringLiteral("SELECT * FROM [%1] WHERE %2 ORDER BY SRNO LIMIT 1")
                                  .arg(ws, keyWhere(QStringLiteral("PREV_YEAR"), QStringLiteral("FQUARTER"))),
                              keyParams);
        }
    } catch (const std::exception& e) {
        logFailure(e, " - Load16Details");
        return;
    }
    // The number of the row on the screen, or 0 when there is none. For annual worksheets SaveAll
    // uses it to rewrite exactly this row.
    shownSrNo_ = rs.eof() ? 0 : rs.field(QStringLiteral("SRNO")).toInt64();
    // Tax-deposited rows, in the order saved. They load whether or not a
    // worksheet row is stored, so that a save never drops them unseen.
    auto loadDeposits = [&](const QString& dep) {
        try {
            const tds::db::Recordset d = conn().query(
                QStringLiteral("SELECT * FROM [%1] WHERE %2 ORDER BY SRNO")
                    .arg(dep, keyWhere(QStringLiteral("PREV_YEAR"), QStringLiteral("Fquarter"))),
                keyParams);
            int row = 1;
            for (const auto& values : d.rows()) {
                (void)values;
                // Grows the grid so that one empty row follows the last deposit: the first ten
                // rows hold the heading, eight deposits and a blank, and a ninth deposit makes
                // eleven rows. The rows are made here before the second walk writes them.
                if (row + 1 >= Flx1->Rows()) Flx1->setRows(row + 2);
                ++row;
            }
            row = 1;
            tds::db::Recordset walk = d;
            for (walk.moveFirst(); !walk.eof(); walk.moveNext(), ++row) {
                for (int c = 0; c < int(p_.deposits.size()); ++c) {
                    const DepositColumn& dc = p_.deposits[size_t(c)];
                    // The deposit tables need not have all the columns of the grid; a column that
                    // is not there leaves its cells empty.
                    if (!walk.hasField(dc.column)) continue;
                    const Value& v = walk.field(dc.column);
                    QString text;
                    if (v.isNull()) text.clear();
                    else if (dc.kind == DepositColumn::Amount || dc.kind == DepositColumn::Total) text = fmt(v.toDecimal());
                    else if (dc.kind == DepositColumn::Date) {
                        const QString dmy = tds::values::isoToDmy(v.toText());
                        // A stored date that does not convert is shown as it stands, so it can be
                        // seen and corrected. SaveAll does the same in the other direction.
                        text = dmy.isEmpty() ? v.toText() : dmy;
                    } else text = v.toText();
                    Flx1->setTextMatrix(row, c, text);
                }
            }
        } catch (const std::exception& e) {
            logFailure(e, " - LoadDetailFrom16_Grd1");
        }
    };
    if (rs.eof() && !t.replaceQuarters.empty()) {
        // An annual worksheet without a stored row keeps its boxes.
        incTot_ = 0;
        loadDeposits(t.deposits);
        return;
    }
    for (Box b : {Box::Surcharge, Box::EdCess, Box::TDS, Box::TDSSurcharge, Box::TDSCess})
        box(b)->setText(QStringLiteral("0.00"));
    if (rs.eof()) {
        defaultOwnBox(0, QString());
        defaultOwnBox(1, from);
        defaultOwnBox(2, to);
        incTot_ = 0;
        loadDeposits(t.deposits);
        return;
    }
    try {
        for (const CellColumn& c : p_.layout.cells) {
            // Columns the layout marks as not loaded, and those the table lacks, leave their cells
            // as the earlier steps filled them.
            if (!c.loaded || !rs.hasField(c.column)) continue;
            const Value& v = rs.field(c.column);
            switch (c.kind) {
            // NULL shows as 0.00 in this kind and in AsStored; the difference is that AsStored
            // keeps a value's stored text and does not format it to two decimals.
            case Stored::Amount: setCell(c.cell, fmt(v.isNull() ? Decimal() : v.toDecimal())); break;
            case Stored::Text:
            case Stored::Untrimmed: setCell(c.cell, v.toText()); break;
            case Stored::AsStored: setCell(c.cell, v.isNull() ? QStringLiteral("0.00") : v.toText()); break;
            }
        }
        // The order matches Text1: circle, period from, period to. The position found below is
        // therefore used directly as the index of the box.
        const Box own[] = {Box::Circle, Box::PeriodFrom, Box::PeriodTo};
        for (const BoxColumn& b : p_.layout.boxes) {
            if (!rs.hasField(b.column)) continue;
            const Value& v = rs.field(b.column);
            const auto o = std::find(std::begin(own), std::end(own), b.box);
            if (o != std::end(own)) {
                // The stored worksheet's own text wins; without one, what
                // the user typed stays.
                const int i = int(o - std::begin(own));
                if (!v.toText().trimmed().isEmpty()) setOwnBox(i, v.toText());
                else defaultOwnBox(i, QString());
            } else if (b.kind == Stored::Amount) {
                box(b.box)->setText(fmt(v.isNull() ? Decimal() : v.toDecimal()));
            } else {
                box(b.box)->setText(v.toText());
            }
        }
        // A stored row without dates still gets the full year, from 1 April to 31 March.
        if (Text1[1]->text().trimmed().isEmpty()) setOwnBox(1, from);
        if (Text1[2]->text().trimmed().isEmpty()) setOwnBox(2, to);
        incTot_ = rs.hasField(QStringLiteral("IncTot")) ? tds::values::numericValueDouble(fmt(
                      rs.field(QStringLiteral("IncTot")).isNull() ? Decimal() : rs.field(QStringLiteral("IncTot")).toDecimal()))
                                                        : 0;
        // Rebate lines, in their order.
        const tds::db::Recordset r = reb.isEmpty() ? tds::db::Recordset() : conn().query(
            QStringLiteral("SELECT DESCR, AMT FROM [%1] WHERE SRNO = ? ORDER BY RNO").arg(reb),
            {rs.field(QStringLiteral("SRNO"))});
        Decimal total;
        int row = 1;
        for (const auto& line : r.rows()) {
            if (row >= flxReb->Rows()) flxReb->setRows(row + 1);
            // The grid has its heading in row 0, so the first stored line goes into row 1. The
            // amounts are added up on the way for the rebate cell.
            flxReb->setTextMatrix(row, 0, line[0].toText());
            const Decimal a = line[1].isNull() ? Decimal() : line[1].toDecimal();
            flxReb->setTextMatrix(row, 1, fmt(a));
            total += a;
            ++row;
        }
        if (row >= flxReb->Rows()) flxReb->setRows(row + 1);
        // The sum of the lines replaces the stored amount only when there are lines. A worksheet
        // saved with a rebate amount but no list keeps that amount.
        if (!r.rows().empty()) setCell(p_.layout.rebateCell, fmt(total));
    } catch (const std::exception& e) {
        logFailure(e, " - Load16Details");
    }
    // Outside the try block above, so the deposits are loaded even when a cell or rebate line
    // could not be read. `dep` names the family the worksheet row came from.
    loadDeposits(dep);
    if (p_.afterLoad) {
        // A failure in the caller's step is logged here and goes no further, so cmbDeductee_Click
        // still takes over the figures and runs the totals.
        try {
            p_.afterLoad(*this, deCode);
        } catch (const std::exception& e) {
            logFailure(e, " - Load16Details");
        }
    }
}

void Worksheet::seedWorksheet(long long deCode) {
    const int year = yearEnd();
    // No stored row is on the screen, so SaveAll must not rewrite one in place; it finds the rows
    // to replace by the key instead.
    shownSrNo_ = 0;
    defaultOwnBox(1, QStringLiteral("01/04/%1").arg(year - 1));
    defaultOwnBox(2, QStringLiteral("31/03/") + key_.prevYear);
    for (Box b : {Box::Surcharge, Box::EdCess, Box::TDS, Box::TDSSurcharge, Box::TDSCess})
        box(b)->setText(QStringLiteral("0.00"));
    if (p_.seed) {
        try {
            p_.seed(*this, deCode);
        } catch (const std::exception& e) {
            logFailure(e, " - GetDetailsFromGrid");
        }
    }
    if (!p_.seedDeposits) return;
    try {
        // The rows come with their cells in the grid's column order. Cells beyond the last column
        // are dropped, and the grid is grown to keep a heading above and one empty row below.
        const std::vector<QStringList> rows = p_.seedDeposits(key_, deCode);
        if (int(rows.size()) + 2 > Flx1->Rows()) Flx1->setRows(int(rows.size()) + 2);
        for (size_t r = 0; r < rows.size(); ++r)
            for (int c = 0; c < rows[r].size() && c < Flx1->Cols(); ++c) Flx1->setTextMatrix(int(r) + 1, c, rows[r].at(c));
    } catch (const std::exception& e) {
        logFailure(e, " - LoadDetailFrom16_Grd1");
    }
}

int Worksheet::yearEnd() const { return int(tds::values::numericValueDouble(key_.prevYear)); }

bool Worksheet::runAction(Cell at) {
    for (const CellAction& a : p_.actions) {
        // The first action that lists the cell is the one run. The result is true even when its
        // `open` is unset or fails, so that the caller does not open an editor on the same cell as
        // well.
        if (std::find(a.cells.begin(), a.cells.end(), at) == a.cells.end()) continue;
        try {
            if (a.open) a.open(*this, at);
        } catch (const std::exception& e) {
            logFailure(e, " - flx_KeyPress");
        }
        SetTotals();
        return true;
    }
    return false;
}

void Worksheet::fillByCaption(const EmployeeEntry& entry, const std::vector<CaptionFill>& fills) {
    auto text = [&](const QString& caption) {
        const auto it = entry.byCaption.find(caption);
        // A caption the entry does not carry reads as empty text, so a Text fill then blanks its
        // cell instead of leaving it.
        return it == entry.byCaption.end() ? QString() : it->second;
    };
    for (const CaptionFill& f : fills) {
        switch (f.kind) {
        case CaptionFill::Sum: {
            Decimal s;
            for (const QString& c : f.captions) s += amountOf(text(c));
            setCell(f.cell, fmt(s));
            break;
        }
        case CaptionFill::Text: setCell(f.cell, f.captions.isEmpty() ? QString() : text(f.captions.front())); break;
        case CaptionFill::Formatted:
            setCell(f.cell, f.captions.isEmpty() ? QString() : typedAmount(text(f.captions.front())));
            break;
        // Works on the cells and not on the captions: with 300 and 50 to add and 20 to take off it
        // writes 330.00. It sees what earlier fills have just written, so the order of the fills
        // in the layout matters.
        case CaptionFill::Cells: {
            Decimal s;
            for (const Cell& p : f.plus) s += amountAt(p);
            for (const Cell& m : f.minus) s -= amountAt(m);
            setCell(f.cell, fmt(s));
            break;
        }
        }
    }
}

void Worksheet::takeOver(const EmployeeEntry* entry) {
    if (!entry) return;
    try {
        for (const TakeOver& t : p_.layout.takeOver) {
            // Tells a figure given as 0 from one not given at all. A given 0 writes 0.00 through
            // the rules; without any of its figures the line keeps its loaded amount.
            bool given = false;
            Decimal s;
            for (Figure f : t.figures) {
                const auto it = entry->figures.find(f);
                if (it == entry->figures.end()) continue;
                given = true;
                s += it->second;
            }
            if (!given) continue;   // nobody gives it: the cell stays as loaded
            Decimal subs;
            for (const Cell& c : t.subLines) subs += amountAt(c);
            // Split lines leave room for what their sub-lines already show, the others take the
            // figure whole. nullopt means the cell agrees already and is left untouched.
            const std::optional<QString> out = t.split ? splitRule(s, amountAt(t.cell), subs) : copyRule(s, amountAt(t.cell));
            if (out) setCell(t.cell, *out);
        }
        for (const Cell& c : p_.layout.zeroAfterTakeOver) setCell(c, QStringLiteral("0.00"));
        // Reads the employer's part after the lines above have been taken over and cleared, so the
        // box is reduced by the figure now on the worksheet: tax 1000 and 200 in the cell give
        // 800.00.
        if (entry->tds) txtTDS->setText(tdsBox(*entry->tds, amountAt(p_.layout.employerPaidCell)));
        // Cells and boxes the caller gives outright come after the rules and win over them.
        for (const auto& [c, text] : entry->cells) setCell(c, text);
        for (const auto& [b, v] : entry->boxes) box(b)->setText(fmt(v));
        if (entry->deposits) {
            // The given deposits replace the loaded ones completely. Without emptying the grid
            // first, loaded rows below the last given one would remain, and an empty list would
            // change nothing.
            SetGrdCols1();
            const std::vector<QStringList>& rows = *entry->deposits;
            if (int(rows.size()) + 2 > Flx1->Rows()) Flx1->setRows(int(rows.size()) + 2);
            for (size_t r = 0; r < rows.size(); ++r)
                for (int c = 0; c < rows[r].size() && c < Flx1->Cols(); ++c)
                    Flx1->setTextMatrix(int(r) + 1, c, rows[r].at(c));
            SetGrd1Totals();
        }
    } catch (const std::exception& e) {
        logFailure(e, " - GridData");
    }
}

// ---------------------------------------------------------------- arithmetic

void Worksheet::SetTotals() {
    try {
        // The steps run in the layout's order and write their results into the grid, where later
        // steps can read them. A subtotal must therefore be listed before the lines built on it.
        for (const FormulaStep& s : p_.layout.formulas) {
            auto value = [this](const Term& t) {
                const Decimal v = t.isBox ? amountOf(box(t.box)->text()) : amountAt(t.cell);
                return t.sign < 0 ? Decimal() - v : v;
            };
            Decimal result;
            // The first `floored` terms are summed on their own. With two floored terms, 100 - 150
            // + 30 gives 0.00 and the 30 is not added; 200 - 150 + 30 gives 80.00.
            if (s.floored > 0) {
                Decimal d;
                for (int i = 0; i < s.floored && i < int(s.terms.size()); ++i) d += value(s.terms[size_t(i)]);
                if (d < Decimal()) {
                    setCell(s.target, QStringLiteral("0.00"));
                    continue;
                }
                result = d;
                for (size_t i = size_t(s.floored); i < s.terms.size(); ++i) result += value(s.terms[i]);
            } else {
                for (const Term& t : s.terms) result += value(t);
            }
            // Rounds the finished sum to whole rupees, not the single terms, so paise in the terms
            // still count towards the result.
            if (s.roundWhole) result = tds::values::roundRupees(result);
            setCell(s.target, fmt(result));
        }
    } catch (const std::exception& e) {
        logFailure(e, " - SetTotals");
    }
}

void Worksheet::SetGrd1Totals() {
    int totalCol = -1;
    for (int c = 0; c < int(p_.deposits.size()); ++c)
        if (p_.deposits[size_t(c)].kind == DepositColumn::Total) totalCol = c;
    // A grid without a total column has nothing to work out. Otherwise a row with 100, 10 and 3 in
    // its amount columns gets 113.00, written over what the total cell held.
    if (totalCol < 0) return;
    // Every row's total follows its amounts, a tax retyped 0 included; only
    // a row with no amount and no total (the empty rows) stays empty.
    for (int r = 1; r < Flx1->Rows(); ++r) {
        bool any = !Flx1->TextMatrix(r, totalCol).trimmed().isEmpty();
        Decimal t;
        for (int c = 0; c < int(p_.deposits.size()); ++c)
            if (p_.deposits[size_t(c)].kind == DepositColumn::Amount) {
                any = any || !Flx1->TextMatrix(r, c).trimmed().isEmpty();
                t += amountOf(Flx1->TextMatrix(r, c));
            }
        if (any) Flx1->setTextMatrix(r, totalCol, fmt(t));
    }
}

void Worksheet::SetRebateTotal() {
    Decimal t;
    for (int r = 0; r < flxReb->Rows(); ++r) t += amountOf(flxReb->TextMatrix(r, 1));
    txtRebTot->setText(fmt(t));
}

// ---------------------------------------------------------------- panels

namespace {
QPoint panelPlace(QWidget* window, tds::ui::FlexGrid* grid, Cell c) {
    const QRect r = grid->cellRect(c.row, c.col);
    QPoint p = grid->viewport()->mapTo(window, r.bottomLeft());
    p -= QPoint(tds::ui::pixelsFromTwips(2000, window), tds::ui::pixelsFromTwips(800, window, Qt::Vertical));
    // Keeps the panel's corner inside the window: in a window 800 wide, 750 becomes 600. The 0 is
    // applied last, so a window narrower than 200 gives 0 and not a negative place.
    p.setX(std::max(0, std::min(p.x(), window->width() - 200)));
    p.setY(std::max(0, std::min(p.y(), window->height() - 120)));
    return p;
}
} // namespace

void Worksheet::OpenRebateList() {
    try {
        SetRebateTotal();
        // The presets over the first rows; lines typed below them stay.
        if (flxReb->Rows() < p_.rebatePresets.size() + 2) flxReb->setRows(int(p_.rebatePresets.size()) + 2);
        // Only the descriptions are rewritten; amounts already loaded or typed beside them stay,
        // so reopening the list does not lose them.
        for (int i = 0; i < p_.rebatePresets.size(); ++i) flxReb->setTextMatrix(i + 1, 0, p_.rebatePresets.at(i));
        SetRebateTotal();
        fraRebate->move(panelPlace(this, flx, p_.layout.rebateCell));
        fraRebate->show();
        fraRebate->raise();
        flxReb->select(1, 0);
        flxReb->setEditable(true);
        flxReb->setFocus();
    } catch (const std::exception& e) {
        logFailure(e, " - OpenRebateList");
    }
}

void Worksheet::CloseRebateList() {
    fraRebate->hide();
    SetRebateTotal();
    // The rebate cell is not typed into directly; this is where the list's total reaches the
    // worksheet, and the formulas follow at once.
    setCell(p_.layout.rebateCell, fmt(amountOf(txtRebTot->text())));
    SetTotals();
    flx->select(p_.layout.rebateCell.row, p_.layout.rebateCell.col);
    flx->setFocus();
}

void Worksheet::flxReb_KeyDown(int key, Qt::KeyboardModifiers mods) {
    const int r = flxReb->Row();
    if (key == Qt::Key_Delete && (mods & Qt::ShiftModifier)) {
        if (r < 1 || flxReb->TextMatrix(r, 0).trimmed().isEmpty()) return;
        if (tds::ui::msgBox(QStringLiteral("Do you want to Delete the row."), MsgButtons::YesNo, MsgIcon::Question,
                            QStringLiteral("Delete"), this) == MsgResult::Yes) {
            // Deleting the last row first adds an empty one, so a line for further typing remains
            // below the others.
            if (r == flxReb->Rows() - 1) flxReb->addItem(QString());
            flxReb->removeItem(r);
            SetRebateTotal();
        }
        flxReb->cancelKey();
        return;
    }
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return;
    flxReb->cancelKey();
    // Enter walks from the description to its amount and on to the next row. An empty description
    // ends the list and leads to the Done button.
    if (flxReb->Col() == 0) {
        if (flxReb->TextMatrix(r, 0).trimmed().isEmpty()) {
            cmdRebDone->setFocus();
            return;
        }
        flxReb->setCol(1);
    } else {
        if (r == flxReb->Rows() - 1) flxReb->addItem(QString());
        flxReb->select(r + 1, 0);
    }
    SetRebateTotal();
}

void Worksheet::OpenTaxPanel() {
    // The tax left after rebates, not below zero: 5000 with rebates of 6000 shows 0.00. With a
    // zero here the event filter refuses keys typed into the surcharge and cess boxes.
    const Decimal d = amountAt(p_.layout.taxCell) - amountAt(p_.layout.rebatesTotalCell);
    Text2->setText(fmt(d < Decimal() ? Decimal() : d));
    Picschrg->adjustSize();
    Picschrg->move(panelPlace(this, flx, p_.layout.taxPanelCell));
    Picschrg->show();
    Picschrg->raise();
    Text3->setFocus();
}

void Worksheet::OpenTDSPanel() {
    picTDS->adjustSize();
    picTDS->move(panelPlace(this, flx, p_.layout.tdsCell));
    picTDS->show();
    picTDS->raise();
    txtTDS->setFocus();
}

void Worksheet::taxPanelEnter(QLineEdit* from) {
    // The three boxes reach the worksheet line when Enter is pressed, on the surcharge as well as
    // on the cess: 1000 + 100 + 33 writes 1133.00. Enter on the surcharge goes on to the cess; on
    // the cess it closes the panel.
    setCell(p_.layout.taxPanelCell,
            fmt(amountOf(Text2->text()) + amountOf(Text3->text()) + amountOf(txtEdCess->text())));
    SetTotals();
    if (from == Text3) {
        DIZO_Main::FormatAmountBox(Text3);
        txtEdCess->setFocus();
    } else {
        DIZO_Main::FormatAmountBox(txtEdCess);
        Picschrg->hide();
        SetTotals();
        flx->select(p_.layout.taxPanelCell.row, p_.layout.taxPanelCell.col);
        flx->setFocus();
    }
}

// ---------------------------------------------------------------- worksheet editor

bool Worksheet::isHidden(int row) const {
    const auto& h = p_.layout.hiddenRows;
    return std::find(h.begin(), h.end(), row) != h.end();
}

int Worksheet::rowAfterCommit(Cell edited) const {
    const auto it = p_.layout.nextRows.find(edited);
    // Without an entry in the next-row table the row stays as it is, and it also stays when the
    // remaining lines are all hidden.
    if (it == p_.layout.nextRows.end()) return edited.row;
    // The grid never stops on a line the year does not show.
    for (int r = it->second; r < p_.layout.rows; ++r)
        if (!isHidden(r)) return r;
    return edited.row;
}

Cell Worksheet::nextCell(Cell from) const {
    const Layout& y = p_.layout;
    // Looks to the right of the cell and then down, line by line, for the next open cell. The
    // rebate and tax panel cells are passed over because their amounts come from their own lists
    // and panels. With nothing further open it returns the starting cell, so the selection does
    // not move.
    for (int r = from.row; r < y.rows; ++r) {
        // A hidden line is never typed into.
        if (r != from.row && isHidden(r)) continue;
        for (int c = (r == from.row ? from.col + 1 : 0); c < int(y.colWidths.size()); ++c) {
            const Cell x{r, c};
            if (x == y.rebateCell || x == y.taxPanelCell) continue;
            if (y.isOpen(x)) return x;
        }
    }
    return from;
}

void Worksheet::flx_KeyPress(QKeyEvent* event) {
    const int code = keyCode(event);
    if (code == 0) return;
    // The key is taken from the grid here, before it is known whether the cell accepts it, so the
    // grid does not act on it a second time.
    flx->cancelKey();
    event->accept();
    const Cell at{flx->Row(), flx->Col()};
    if (isEnter(code) && p_.layout.gridEnterTab && at == *p_.layout.gridEnterTab) {
        SetTotals();
        focusNextChild();
        return;
    }
    // Enter and Escape open nothing on the grid itself; Enter moves on only at the layout's
    // gridEnterTab cell, handled above.
    if (isEnter(code) || code == 27) return;
    if (runAction(at)) return;
    if (at == p_.layout.rebateCell) {
        OpenRebateList();
        return;
    }
    if (!p_.layout.isOpen(at)) return;
    // Any key but the space bar opens the panel from which this figure is made. The space bar
    // shows the cell in the editor, and a key typed there leads to the panel too.
    if (code != 32 && at == p_.layout.tdsCell) {
        OpenTDSPanel();
        return;
    }
    if (code != 32 && at == p_.layout.taxPanelCell) {
        OpenTaxPanel();
        return;
    }
    openEditor(code);
    SetTotals();
}

void Worksheet::openEditor(int keyAscii) {
    const int row = flx->Row(), col = flx->Col();
    QString text = flx->TextMatrix(row, col);
    // An empty cell offers the text of the line above it; rows 0 and 1 are left out, so the
    // heading in row 0 is not offered as text.
    if (text.isEmpty() && row > 1) text = flx->TextMatrix(row - 1, col);
    const Qt::Alignment align = (col == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter;
    TxtGrd->open(row, col, text, align, kEditorBack);
    if (keyAscii != 32) {
        TxtGrd->typeOpeningKey(QString(QChar(keyAscii)), flx->TextMatrix(row, col));
    }
}

void Worksheet::TxtGrd_KeyPress(QKeyEvent* event) {
    const int code = keyCode(event);
    if (code == 0) return;
    const Cell at{TxtGrd->row(), TxtGrd->col()};
    // Escape hides the editor without writing its text into the cell, then puts the focus back on
    // the grid.
    if (code == 27) {
        TxtGrd->cancelKey();
        TxtGrd->hide();
        flx->setFocus();
        SetTotals();
        return;
    }
    // Layouts with an Enter table name the column to go to for each cell, and the next-row table
    // applied in commitEditor gives the row. A cell not in the column table keeps its column.
    if (p_.layout.enterByTable && isEnter(code)) {
        TxtGrd->cancelKey();
        if (at == p_.layout.tabOut) {
            // Leaves the worksheet for the tax-deposited grid, as a Tab would.
            commitEditor();
            Flx1->setFocus();
            return;
        }
        const auto it = p_.layout.enterColumns.find(at);
        const int col = it != p_.layout.enterColumns.end() ? it->second : at.col;
        if (col == kEnterStaysInEditor) return;
        commitEditor();   // moves the row by the next-row table
        flx->setCol(col);
        flx->setFocus();
        if (!flx->ColIsVisible(col)) flx->setLeftCol(col);
        if (p_.layout.enterOpensTdsPanel && Cell{flx->Row(), flx->Col()} == p_.layout.tdsCell) OpenTDSPanel();
        return;
    }
    if (at == p_.layout.tdsCell || at == p_.layout.taxPanelCell) {
        // These lines take their figure from their panels.
        TxtGrd->cancelKey();
        TxtGrd->hide();
        if (at == p_.layout.tdsCell) OpenTDSPanel();
        else OpenTaxPanel();
        return;
    }
    if (!isEnter(code)) return;
    TxtGrd->cancelKey();
    if (at == p_.layout.tabOut) {
        commitEditor();
        Flx1->setFocus();
        return;
    }
    // Worked out from the edited cell before the commit, because commitEditor may move the row by
    // its own table. The select below then sets both row and column and overrides that move.
    const Cell to = nextCell(at);
    commitEditor();
    flx->select(to.row, to.col);
    flx->setFocus();
    if (!flx->ColIsVisible(to.col)) flx->setLeftCol(to.col);
    if (to == p_.layout.tdsCell) OpenTDSPanel();
}

void Worksheet::commitEditor() {
    // Hiding the editor makes it lose the focus, and the lostFocus handler calls this method
    // again. The flag stops that second run, and with no editor open there is nothing to write.
    if (committing_ || !TxtGrd->isOpen()) return;
    committing_ = true;
    const Cell at{TxtGrd->row(), TxtGrd->col()};
    const QString text = TxtGrd->text();
    TxtGrd->hide();
    const auto listed = [&at](const std::vector<Cell>& v) { return std::find(v.begin(), v.end(), at) != v.end(); };
    // Cells fed by the tax panel or listed in keepOnCommit ignore what was typed. The cells in
    // amountOnCommit are forced to a number, the others keep text that does not read as one, and
    // column 0 is taken as text throughout.
    if (p_.layout.isOpen(at) && at != p_.layout.taxPanelCell && !listed(p_.layout.keepOnCommit)) {
        if (listed(p_.layout.amountOnCommit)) setCell(at, fmt(amountOf(text)));
        else setCell(at, at.col == 0 ? text : typedAmount(text));
        // The caller's step runs before SetTotals, so whatever it writes into other cells is
        // included in the totals.
        if (p_.afterCommit) p_.afterCommit(*this, at);
    }
    if (const int next = rowAfterCommit(at); next != at.row) flx->setRow(next);
    SetTotals();
    committing_ = false;
}

// ---------------------------------------------------------------- tax-deposited grid

void Worksheet::Flx1_KeyPress(QKeyEvent* event) {
    const int code = keyCode(event);
    if (code == 0) return;
    Flx1->cancelKey();
    event->accept();
    const int row = Flx1->Row(), col = Flx1->Col();
    const int last = int(p_.deposits.size()) - 1;
    if (code == 27) return;
    if (isEnter(code)) {
        // Enter walks through the row and then to the first cell of the next one. A row whose
        // first cell is empty is taken as the end of the list, and the focus goes to Save.
        if (col == 0) {
            if (Flx1->TextMatrix(row, 0).trimmed().isEmpty()) cmdSave->setFocus();
            else Flx1->setCol(1);
        } else if (col < last) {
            Flx1->setCol(col + 1);
        } else {
            Flx1->select(row < Flx1->Rows() - 1 ? row + 1 : row, 0);
        }
        return;
    }
    const DepositColumn& d = p_.deposits.at(size_t(col));
    if (d.kind == DepositColumn::Total) return;
    QString text = Flx1->TextMatrix(row, col);
    if (text.isEmpty() && row >= 2) text = Flx1->TextMatrix(row - 1, col);
    TxtGrd1->open(row, col, text, d.align | Qt::AlignVCenter, kEditorBack);
    if (code != 32) {
        TxtGrd1->typeOpeningKey(QString(QChar(code)), Flx1->TextMatrix(row, col));
    }
}

void Worksheet::Flx1_KeyDown(int key, Qt::KeyboardModifiers mods) {
    const int row = Flx1->Row();
    if (key == Qt::Key_Delete && (mods & Qt::ShiftModifier)) {
        Flx1->cancelKey();
        // The heading and rows with an empty first cell are not deleted.
        if (row < 1 || Flx1->TextMatrix(row, 0).trimmed().isEmpty()) return;
        if (tds::ui::msgBox(QStringLiteral("Do you want to delete the row?"), MsgButtons::YesNo, MsgIcon::Question,
                            p_.messageTitle, this, MsgResult::No) != MsgResult::Yes)
            return;
        if (row == Flx1->Rows() - 1) Flx1->addItem(QString());
        Flx1->removeItem(row);
        SetGrd1Totals();
        return;
    }
    int tdsCol = 0, dateCol = -1, bankCol = -1;
    for (int c = 0; c < int(p_.deposits.size()); ++c) {
        if (p_.deposits[size_t(c)].kind == DepositColumn::Date) dateCol = c;
        if (p_.deposits[size_t(c)].column.compare(QLatin1String("BBC"), Qt::CaseInsensitive) == 0) bankCol = c;
    }
    // F3 copies these three cells and F4 pastes them into the current row. The first column is
    // fixed, the date is found by its kind and the third by its column name; a grid lacking one of
    // the last two has -1 there, and that cell is skipped.
    const int cols[3] = {tdsCol, dateCol, bankCol};
    if (key == Qt::Key_F3) {
        for (int i = 0; i < 3; ++i) copyBuffer_[size_t(i)] = cols[i] >= 0 ? Flx1->TextMatrix(row, cols[i]) : QString();
    } else if (key == Qt::Key_F4) {
        std::vector<int> pasted;
        for (int c : cols)
            if (c >= 0) pasted.push_back(c);
        if (!tds::ui::confirmRowPaste(*Flx1, row, pasted)) return;
        for (int i = 0; i < 3; ++i)
            if (cols[i] >= 0) Flx1->setTextMatrix(row, cols[i], copyBuffer_[size_t(i)]);
    }
}

void Worksheet::TxtGrd1_KeyPress(QKeyEvent* event) {
    const int code = keyCode(event);
    if (code == 0) return;
    if (code == 27) {
        TxtGrd1->cancelKey();
        TxtGrd1->hide();
        Flx1->setFocus();
        return;
    }
    if (!isEnter(code)) return;
    TxtGrd1->cancelKey();
    // Read before the commit, which closes the editor. If the commit refuses a date, the editor
    // stays open and the selection does not move.
    const int col = TxtGrd1->col();
    if (!commitDeposit()) return;
    const int last = int(p_.deposits.size()) - 1;
    // After the last column only the column is reset here, since commitDeposit has already moved
    // to the next row.
    if (col < last) Flx1->setCol(col + 1);
    else Flx1->setCol(0);
    Flx1->setFocus();
    if (!Flx1->ColIsVisible(Flx1->Col())) Flx1->setLeftCol(Flx1->Col());
}

bool Worksheet::commitDeposit() {
    // Returns false only for a date it refuses, and SaveAll then stops. With no editor open, or
    // when called again from its own message box or hiding, it answers true and does nothing.
    if (committingDeposit_ || !TxtGrd1->isOpen()) return true;
    committingDeposit_ = true;
    const int row = TxtGrd1->row(), col = TxtGrd1->col();
    const DepositColumn& d = p_.deposits.at(size_t(col));
    const QString text = TxtGrd1->text();
    if (d.kind == DepositColumn::Date) {
        QString problem;
        if (!tds::values::parseDmy(text.trimmed())) problem = QStringLiteral("Invalid Date");
        else if (text.size() > 10) problem = QStringLiteral("Enter Date in dd/mm/yyyy format");
        if (!problem.isEmpty()) {
            tds::ui::msgBox(problem, MsgButtons::OK, MsgIcon::Information,
                            problem == QLatin1String("Invalid Date") ? problem : p_.messageTitle, this);
            Flx1->setCol(col);
            // The focus is still on its way to another widget, so taking it back must wait until
            // that move is finished. With the widget as the timer's context, the call is dropped
            // if the widget is gone by then.
            QTimer::singleShot(0, TxtGrd1->widget(), [w = TxtGrd1->widget()] { w->setFocus(); });
            committingDeposit_ = false;
            return false;
        }
    }
    TxtGrd1->hide();
    Flx1->setTextMatrix(row, col, d.kind == DepositColumn::Amount ? typedAmount(text) : text);
    // Typing in the last row adds an empty one below, so the list can go on without a separate
    // command.
    if (row == Flx1->Rows() - 1) Flx1->addItem(QString());
    if (col == int(p_.deposits.size()) - 1 && row < Flx1->Rows() - 1) Flx1->setRow(row + 1);
    SetGrd1Totals();
    committingDeposit_ = false;
    return true;
}

// ---------------------------------------------------------------- events

bool Worksheet::eventFilter(QObject* watched, QEvent* event) {
    // Returning true swallows the event, and the widget does not see it. Since this filter was
    // installed last on the panel boxes it runs first, so a refused key does not reach the numeric
    // key filter either.
    try {
        if (event->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(event);
            const int code = keyCode(k);
            if (watched == Text3 || watched == txtEdCess) {
                if (isEnter(code)) {
                    taxPanelEnter(static_cast<QLineEdit*>(watched));
                    return true;
                }
                // Surcharge and cess are worked on the tax, so with a tax of zero any character
                // key is refused with a message. Keys with code 0, such as the arrows, pass.
                if (code != 0 && amountOf(Text2->text()) == Decimal()) {
                    tds::ui::msgBox(watched == Text3 ? QStringLiteral("Surcharge Can't be entered since income tax is zero")
                                                     : QStringLiteral("Education Cess can't be entered since Income-tax is zero"),
                                    MsgButtons::OK, MsgIcon::None, p_.messageTitle, this);
                    return true;
                }
            }
            if (watched == txtTDS || watched == txtTDSSChg || watched == txtTDSCess) {
                if (isEnter(code)) {
                    SetTotals();
                    // Moving the focus to the grid is what closes the panel: the cess box then
                    // gets the FocusOut handled below, which hides it.
                    if (watched == txtTDSCess) flx->setFocus();
                    else static_cast<QLineEdit*>(watched == txtTDS ? txtTDSSChg : txtTDSCess)->setFocus();
                    return true;
                }
                if (watched != txtTDS && code != 0 && amountOf(txtTDS->text()) == Decimal()) {
                    tds::ui::msgBox(watched == txtTDSSChg ? QStringLiteral("Surcharge Can't be entered since TDS is zero")
                                                          : QStringLiteral("Education Cess can't be entered since TDS is zero"),
                                    MsgButtons::OK, MsgIcon::None, p_.messageTitle, this);
                    return true;
                }
            }
            if (watched == Text2 && isEnter(code)) return true;
        }
        if (event->type() == QEvent::FocusOut) {
            // Leaving the last box closes the panel, whether by Enter, Tab or mouse, and the grid
            // goes on at the employer-paid line. The visibility test keeps hiding the panel from
            // running this twice.
            if (watched == txtTDSCess && picTDS->isVisible()) {
                picTDS->hide();
                flx->select(p_.layout.employerPaidCell.row, p_.layout.employerPaidCell.col);
                flx->setFocus();
                DIZO_Main::FormatAmountBox(txtTDSCess);
                SetTotals();
            } else if (watched == txtEdCess) {
                DIZO_Main::FormatAmountBox(txtEdCess);
            } else if ((watched == Text1[1] || watched == Text1[2]) && isVisible()) {
                auto* b = static_cast<QLineEdit*>(watched);
                const QString t = b->text();
                QString problem;
                if (!tds::values::parseDmy(t.trimmed())) problem = QStringLiteral("Invalid Date");
                else if (t.size() > 10) problem = QStringLiteral("Enter Date in dd/mm/yyyy format");
                // A wrong date is reported only while an employee is chosen, so the blank boxes
                // left by ClearDetails do not hold the user back.
                if (!problem.isEmpty() && cmbDeductee->currentIndex() >= 0) {
                    tds::ui::msgBox(problem, MsgButtons::OK, MsgIcon::Information,
                                    problem == QLatin1String("Invalid Date") ? problem : p_.messageTitle, this);
                    QTimer::singleShot(0, b, [b] { b->setFocus(); });
                } else if (problem.isEmpty() && watched == Text1[2] && p_.layout.afterPeriodTo) {
                    // Another window taking the focus is no move of the user's.
                    const Qt::FocusReason why = static_cast<QFocusEvent*>(event)->reason();
                    if (why != Qt::ActiveWindowFocusReason && why != Qt::PopupFocusReason) {
                        const Cell c = *p_.layout.afterPeriodTo;
                        // Delayed until the present focus change is over; selecting at once would
                        // lose the focus again to the widget it was moving to.
                        QTimer::singleShot(0, flx, [this, c] {
                            flx->select(c.row, c.col);
                            flx->setFocus();
                        });
                    }
                }
            }
        }
    } catch (const std::exception& e) {
        logFailure(e, " - Form_KeyDown");
    }
    return QDialog::eventFilter(watched, event);
}

void Worksheet::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    // QDialog would close the window on Escape, past the question about saving that cmdClose_Click
    // asks.
    if (event->key() == Qt::Key_Escape) return;   // Close asks first
    QDialog::keyPressEvent(event);
}

void Worksheet::closeEvent(QCloseEvent* event) { QDialog::closeEvent(event); }

// ---------------------------------------------------------------- commands

bool Worksheet::chooseRequired() {
    if (cmbDeductee->currentIndex() >= 0) return true;
    tds::ui::msgBox(QStringLiteral("Select Deductee / Person Name "), MsgButtons::OK, MsgIcon::Information,
                    p_.messageTitle, this);
    cmbDeductee->setFocus();
    return false;
}

bool Worksheet::SaveAll() {
    const long long deCode = chosenEmployee();
    if (deCode == 0) return false;
    // Text still in an open editor is not in the grid yet, and everything below reads the grid. A
    // refused deposit date stops the save before the database is touched.
    commitEditor();
    if (TxtGrd1->isOpen() && !commitDeposit()) return false;
    const Tables& t = p_.tables;
    tds::db::Connection& c = conn();
    QString where = QStringLiteral("PREV_YEAR = ? AND DRCODE = ? AND DECODE = ?");
    tds::db::Params keyParams = {Value(key_.prevYear), Value(key_.drCode), Value(deCode)};
    if (t.keyedByQuarter) {
        where += QStringLiteral(" AND FQUARTER = ?");
        keyParams.push_back(Value(key_.quarter));
    }
    try {
        // The old rows are deleted and written anew under one transaction, with the commit after
        // the last insert. On a failure the method returns false and the callers leave the window
        // as it is.
        tds::db::Transaction tx(c);
        // The stored row with the worksheet's columns laid over it.
        QMap<QString, Value> row;   // lower-case column -> value
        // The new row starts from the stored one, so columns the worksheet does not show keep
        // their values through the delete and insert. The names are put in lower case so that the
        // layout's spelling and the table's meet in one entry.
        auto takeRow = [&row](const tds::db::Recordset& r) {
            for (int i = 0; i < r.fieldCount(); ++i) row.insert(r.fieldName(i).toLower(), r.field(i));
        };
        Value oldSrNo;
        bool rewriteShown = false;   // the shown row is rewritten in place
        qint64 srNo = 0;
        if (!t.replaceQuarters.empty()) {
            QStringList qs;
            for (int q : t.replaceQuarters) qs << QString::number(q);
            const QString replaced = where + QStringLiteral(" AND FQUARTER IN (%1)").arg(qs.join(QLatin1Char(',')));
            tds::db::Recordset base;
            // The row loaded on the screen is rewritten under its own SRNO and keeps its quarter.
            // If it no longer exists, or none was shown, the row is built as a new one and takes
            // the place of those in the replaced quarters.
            if (shownSrNo_ != 0) {
                base = c.query(QStringLiteral("SELECT * FROM [%1] WHERE SRNO = ?").arg(t.worksheet), {Value(shownSrNo_)});
                rewriteShown = !base.eof();
            }
            if (rewriteShown) {
                takeRow(base);
                srNo = shownSrNo_;
                c.execute(QStringLiteral("DELETE FROM [%1] WHERE SRNO = ?").arg(t.worksheet), {Value(shownSrNo_)});
            } else {
                // The replaced row's own columns (the Form 16AA particulars,
                // IncTot, the older lines) go into the new row.
                base = c.query(QStringLiteral("SELECT * FROM [%1] WHERE %2 ORDER BY SRNO LIMIT 1").arg(t.worksheet, replaced),
                               keyParams);
                if (!base.eof()) takeRow(base);
                else {
                    row.insert(QStringLiteral("sex"), Value(QStringLiteral("-1")));
                    row.insert(QStringLiteral("retrn"), Value(QStringLiteral("-1")));
                    row.insert(QStringLiteral("inctot"), Value(Decimal()));
                }
                QString empSrNo;
                // The table may lack this column. Its value is the first one filled among the
                // employee's rows of the year, including quarters that are not replaced, and it is
                // read before the delete below.
                if (c.columnNames(t.worksheet).contains(QStringLiteral("EmpSrNo"), Qt::CaseInsensitive)) {
                    const tds::db::Recordset all =
                        c.query(QStringLiteral("SELECT EmpSrNo FROM [%1] WHERE %2 ORDER BY SRNO").arg(t.worksheet, where),
                                keyParams);
                    for (const auto& r : all.rows())
                        if (empSrNo.isEmpty()) empSrNo = r[0].toText();
                    row.insert(QStringLiteral("empsrno"), Value(empSrNo));
                }
                c.execute(QStringLiteral("DELETE FROM [%1] WHERE %2").arg(t.worksheet, replaced), keyParams);
                srNo = tds::db::getNextNo(c, QStringLiteral("SRNO"), t.worksheet).toLongLong();
                row.insert(QStringLiteral("fquarter"), Value(t.insertQuarter));
            }
        } else {
            const tds::db::Recordset old = c.query(
                QStringLiteral("SELECT * FROM [%1] WHERE %2 ORDER BY SRNO LIMIT 1").arg(t.worksheet, where), keyParams);
            if (!old.eof()) {
                takeRow(old);
                oldSrNo = old.field(QStringLiteral("SRNO"));
            } else {
                row.insert(QStringLiteral("sex"), Value(QStringLiteral("-1")));
                row.insert(QStringLiteral("retrn"), Value(QStringLiteral("-1")));
                row.insert(QStringLiteral("inctot"), Value(Decimal()));
            }
            c.execute(QStringLiteral("DELETE FROM [%1] WHERE %2").arg(t.worksheet, where), keyParams);
            // The rebate lines hang on the old SRNO alone. They have to go while that number is
            // known, since the new row is given its own.
            if (!oldSrNo.isNull() && !t.rebates.isEmpty())
                c.execute(QStringLiteral("DELETE FROM [%1] WHERE SRNO = ?").arg(t.rebates), {oldSrNo});
            srNo = tds::db::getNextNo(c, QStringLiteral("SRNO"), t.worksheet).toLongLong();
        }
        row.insert(QStringLiteral("srno"), Value(srNo));
        // A row rewritten in place already carries its key columns from takeRow; a new one gets
        // them here.
        if (!rewriteShown) {
            row.insert(QStringLiteral("prev_year"), Value(key_.prevYear));
            row.insert(QStringLiteral("drcode"), Value(key_.drCode));
            row.insert(QStringLiteral("decode"), Value(deCode));
        }
        if (t.keyedByQuarter) row.insert(QStringLiteral("fquarter"), Value(key_.quarter));
        // The counterpart of the loading switch: Text is trimmed, Untrimmed is kept as typed, and
        // Amount and AsStored are both saved as numbers.
        auto stored = [](Stored kind, const QString& text) {
            switch (kind) {
            case Stored::Text: return Value(text.trimmed());
            case Stored::Untrimmed: return Value(text);
            default: return Value(amountOf(text));
            }
        };
        for (const CellColumn& cc : p_.layout.cells) {
            // Columns marked insertOnly get a value when a row is new; a row rewritten in place
            // keeps the one it had.
            if (cc.insertOnly && rewriteShown) continue;
            row.insert(cc.column.toLower(), stored(cc.kind, cell(cc.cell.row, cc.cell.col)));
        }
        for (const BoxColumn& bc : p_.layout.boxes) row.insert(bc.column.toLower(), stored(bc.kind, box(bc.box)->text()));
        const QStringList columns = c.columnNames(t.worksheet);
        QStringList marks;
        tds::db::Params values;
        // The insert follows the table's real columns, not the layout's. A layout column the table
        // lacks is dropped without an error, and a table column nobody filled gets a default
        // Value.
        for (const QString& col : columns) {
            marks << QStringLiteral("?");
            values.push_back(row.value(col.toLower()));
        }
        c.execute(QStringLiteral("INSERT INTO [%1] ([%2]) VALUES (%3)")
                      .arg(t.worksheet, columns.join(QStringLiteral("], [")), marks.join(QStringLiteral(", "))),
                  values);
        // Every described rebate line, numbered in order.
        int rno = 0;
        for (int r = 1; !t.rebates.isEmpty() && r < flxReb->Rows(); ++r) {
            const QString d = flxReb->TextMatrix(r, 0).trimmed();
            // A line without a description is not saved, and its amount goes with it. The
            // numbering counts the saved lines only, so it has no gaps.
            if (d.isEmpty()) continue;
            c.execute(QStringLiteral("INSERT INTO [%1] (SRNO, RNO, DESCR, AMT) VALUES (?, ?, ?, ?)").arg(t.rebates),
                      {Value(srNo), Value(++rno), Value(d), Value(amountOf(flxReb->TextMatrix(r, 1)))});
        }
        // Every filled tax-deposited line.
        c.execute(QStringLiteral("DELETE FROM [%1] WHERE %2").arg(t.deposits, where), keyParams);
        QStringList depCols = {QStringLiteral("SRNO"), QStringLiteral("PREV_YEAR"), QStringLiteral("DRCODE"),
                               QStringLiteral("DECODE")};
        // The values pushed for each row below must follow this order: SRNO, the three keys, the
        // quarter where there is one, then the grid's columns. The two quarter conditions have to
        // stay the same in both places.
        if (t.keyedByQuarter || t.depositQuarter) depCols << QStringLiteral("Fquarter");
        for (const DepositColumn& d : p_.deposits) depCols << d.column;
        QStringList depMarks;
        for (int i = 0; i < depCols.size(); ++i) depMarks << QStringLiteral("?");
        const QString insertDep = QStringLiteral("INSERT INTO [%1] ([%2]) VALUES (%3)")
                                      .arg(t.deposits, depCols.join(QStringLiteral("], [")), depMarks.join(QStringLiteral(", ")));
        for (int r = 1; r < Flx1->Rows(); ++r) {
            bool filled = false;
            for (int col = 0; col < Flx1->Cols(); ++col)
                if (!Flx1->TextMatrix(r, col).trimmed().isEmpty()) filled = true;
            if (!filled) continue;
            // The number is fetched anew for each row, after the previous one is inserted, so the
            // SRNOs follow the order of the grid, which loadStored sorts by.
            tds::db::Params p = {Value(tds::db::getNextNo(c, QStringLiteral("SRNO"), t.deposits).toLongLong()),
                                 Value(key_.prevYear), Value(key_.drCode), Value(deCode)};
            if (t.keyedByQuarter) p.push_back(Value(key_.quarter));
            else if (t.depositQuarter) p.push_back(Value(*t.depositQuarter));
            for (int col = 0; col < int(p_.deposits.size()); ++col) {
                const DepositColumn& d = p_.deposits[size_t(col)];
                const QString text = Flx1->TextMatrix(r, col);
                if (d.kind == DepositColumn::Amount || d.kind == DepositColumn::Total) p.push_back(Value(amountOf(text)));
                else if (d.kind == DepositColumn::Date) {
                    const QString iso = tds::values::dmyToIso(text.trimmed());
                    // A date that does not convert to ISO is stored as typed instead of being
                    // lost.
                    p.push_back(Value(iso.isEmpty() ? text : iso));
                } else p.push_back(Value(text));
            }
            c.execute(insertDep, p);
        }
        tx.commit();
    } catch (const std::exception& e) {
        logFailure(e, "- SaveDetails");
        return false;
    }
    // What is now on the screen becomes the saved state, so Close does not ask again until
    // something changes.
    kept_.keep(this);
    return true;
}

void Worksheet::ClearDetails() {
    try {
        // Set through setOwnBox so that the emptied boxes count as the window's own text and not
        // as something the user typed.
        for (int i = 0; i < int(Text1.size()); ++i) setOwnBox(i, QString());
        Text2->clear();
        Text3->setText(QStringLiteral("0.00"));
        const QSignalBlocker quiet(cmbDeductee);
        cmbDeductee->setCurrentIndex(-1);
        shown_ = 0;
        Label2->clear();
    } catch (const std::exception& e) {
        logFailure(e, "- ClearDetails");
    }
}

bool Worksheet::ReportPrint() {
    try {
        PrintFigures f;
        f.key = key_;
        f.deCode = chosenEmployee();
        f.amount = certifiedAmount(amountAt(p_.layout.tdsCell), amountAt(p_.layout.line18TotalCell));
        f.words = ModInWords::AmountInWords(fmt(f.amount));
        // The question about the plain-text layout comes only where such a report is named. After
        // a No the caller's own print routine goes first, and the standard report is used when
        // there is none.
        const bool dos = !p_.dosReportFile.isEmpty() &&
                         tds::ui::msgBox(QStringLiteral("Do you want the plain-text (DOS) layout, for a text-mode printer?\nNo gives the usual printed layout."), tds::ui::MsgButtons::YesNo,
                                         tds::ui::MsgIcon::Question, QStringLiteral("Report"), this) == tds::ui::MsgResult::Yes;
        if (dos) {
            const QStringList formulas = p_.formulas ? p_.formulas(f) : QStringList();
            tds::returns::runReport(p_.dosReportFile, p_.reportTitle, formulas, true, ReportTarget, this);
            return true;
        }
        if (p_.print) return p_.print(*this, f);
        PrintWorksheetLayout(f);
        return true;
    } catch (const std::exception& e) {
        logFailure(e, "- ReportPrint");
        return false;
    }
}

void Worksheet::PrintWorksheetLayout(const PrintFigures& f) {
    const QStringList formulas = p_.formulas ? p_.formulas(f) : QStringList();
    tds::returns::runReport(p_.reportFile, p_.reportTitle, formulas, true, ReportTarget, this);
}

void Worksheet::CmdSave_Click() {
    try {
        if (!chooseRequired()) return;
        // Moving the focus off the grids lets an open editor commit its text before the save
        // starts.
        cmbDeductee->setFocus();
        // Read before ClearDetails drops the choice. It runs after a successful save only, so a
        // failed one leaves the typed worksheet on the screen.
        const QString employee = cmbDeductee->currentText().trimmed();
        if (!SaveAll()) return;
        DIZO_Main::TellDone(QStringLiteral("%1 of %2 saved.").arg(p_.title, employee));
        ClearDetails();
        SetGrdCols();
        SetGrdCols1();
        if (p_.closeAfterSave) close();
    } catch (const std::exception& e) {
        logFailure(e, " - CmdSave_Click");
    }
}

void Worksheet::cmdPrint_Click() {
    try {
        if (!chooseRequired()) return;
        cmbDeductee->setFocus();
        cmdPrint->setEnabled(false);
        // Printing follows a successful save, so the certificate is not printed from figures that
        // were not stored. The button is disabled meanwhile against a second press, and is enabled
        // again on the failure path too.
        if (SaveAll()) ReportPrint();
        cmdPrint->setEnabled(true);
    } catch (const std::exception& e) {
        cmdPrint->setEnabled(true);
        logFailure(e, " - cmdPrint_Click");
    }
}

void Worksheet::CmdNext_Click() {
    try {
        if (!chooseRequired()) return;
        const long long deCode = chosenEmployee();
        // The next window opens for the same employee and only after the worksheet is saved, so it
        // can rely on the stored figures.
        if (SaveAll() && p_.next) p_.next(this, key_, deCode);
    } catch (const std::exception& e) {
        logFailure(e, " - CmdNext_Click");
    }
}

void Worksheet::cmdClose_Click() {
    try {
        // Asked only when the worksheet shows something it did not when
        // it was loaded or last saved.
        if (kept_.changed(this) &&
            tds::ui::msgBox(QStringLiteral("Do you want to save the details."), MsgButtons::YesNo, MsgIcon::Question,
                            p_.messageTitle, this) == MsgResult::Yes) {
            if (!chooseRequired()) return;
            cmbDeductee->setFocus();
            if (!SaveAll()) return;   // what was typed stays on the screen
        }
        // Lets pending events, such as delayed focus moves, run while the window still exists.
        QApplication::processEvents();
        close();
    } catch (const std::exception& e) {
        logFailure(e, " - cmdClose_Click");
    }
}

} // namespace tds::certificates::form16
