#include "certificates/frm12BA.h"

#include <map>
#include <vector>

#include "certificates/WindowSupport.h"

#include "certificates/DeductorBox.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include "masters/FrmDedtr.h"
#include "masters/deductee/FrmDedtee.h"
#include "platform/core/values.h"
#include "platform/db/connection.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/grid.h"
#include "platform/ui/units.h"
#include "returns/common/StatementRows.h"
#include "shell/Color_Schemes.h"
#include "shell/DIZO_Input.h"
#include "shell/DIZO_Main.h"
#include "shell/WindowHelpers.h"
#include "shell/modError.h"

namespace tds::certificates {

namespace {

const QString kName = QStringLiteral("frm12BA");
constexpr int kFirstItemRow = 2;

Decimal numberOf(const QString& text) { return tds::values::numericValue(text); }

QString trimmed(const QLineEdit* e) { return e->text().trimmed(); }
// Item 9(c): the tax deducted u/s 192(1) and the tax paid by the employer
// u/s 192(1A) together.
Decimal totalTaxPaid(const QLineEdit* deducted, const QLineEdit* paidByEmployer) {
    return numberOf(deducted->text()) + numberOf(paidByEmployer->text());
}

Value dateOf(const QLineEdit* e) { return Value(storedDateText(e->text())); }

const WindowLog logFailure{kName};

} // namespace

const QStringList& frm12BA::natures(int yearEnd) {
    // Form No. 12BA of rule 26A(2)(b) up to the year ending 2020.
    static const QStringList before = {
        QStringLiteral("Accommodation"),
        QStringLiteral("Cars/Other automotive"),
        QStringLiteral("Sweeper, Gardener, Watchman or personal attendant"),
        QStringLiteral("Gas, Electricity, Water "),
        QStringLiteral("Interest free or Concessional loans"),
        QStringLiteral("Holiday Expenses"),
        QStringLiteral("Free or Concessional travel"),
        QStringLiteral("Free Meals"),
        QStringLiteral("Free Education"),
        QStringLiteral("Gifts Vouchers etc."),
        QStringLiteral("Credit Card Expenses"),
        QStringLiteral("Club Expenses"),
        QStringLiteral("Use of Movable Assets by Employees"),
        QStringLiteral("Transfer of Assets to employees"),
        QStringLiteral("Value of any Other Benefit / Amenity/ Service / Privilege"),
        QStringLiteral("Stock Options (Non-Qualified Options)"),
        QStringLiteral("Other benefits or Amenities"),
        QStringLiteral("Total Value of Perquisites"),
        QStringLiteral("Total Value of Profits in Lieu of Salary as per section 17(3)")};
    // From the year ending 2021 the form carries the perquisites the
    // Finance Act, 2020 brought in: the tax deferred on specified security
    // or sweat equity of an eligible start-up (sections 80-IAC and
    // 192(1C)), and the employer's contribution above the limit of section
    // 17(2)(vii) with its annual accretion under section 17(2)(viia); Form
    // No. 12BA as amended by the Income-tax Rules following that Act.
    static const QStringList from2021 = [] {
        QStringList l = before.mid(0, 15);
        l << QStringLiteral("Stock options allotted or transferred by employer being an eligible start-up referred to in "
                            "section 80-IAC (value of specified security or sweat equity shares, tax on which is deferred)")
          << QStringLiteral("Stock options (non-qualified options) other than ESOP in col 16 above")
          << QStringLiteral("Contribution by employer to fund and scheme taxable under section 17(2)(vii)")
          << QStringLiteral("Annual accretion by way of interest, dividend etc. to the balance at the credit of fund and "
                            "scheme referred to in section 17(2)(vii) and taxable under section 17(2)(viia)")
          << before.mid(16);
        return l;
    }();
    return yearEnd >= 2021 ? from2021 : before;
}

// Where the items of a statement stored in the form of before 2021 stand
// in the form from 2021.
static int itemFrom2021(int itemBefore) {
    static const int moved[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16, 19, 20, 21};
    return moved[itemBefore];
}

QSize frm12BA::sizeHint() const {
    QSize hint = QDialog::sizeHint();
    if (!flx) return hint;
    int rows = 2 * flx->frameWidth() + flx->horizontalScrollBar()->sizeHint().height();
    for (int r = 0; r < flx->Rows(); ++r) rows += tds::ui::pixelsFromTwips(flx->RowHeight(r), flx, Qt::Vertical);
    hint.rheight() += qMax(0, rows - flx->sizeHint().height());
    return hint;
}

int frm12BA::lastItemRow() const { return kFirstItemRow + items_ - 1; }

int frm12BA::totalRow() const { return lastItemRow() - 1; }

frm12BA::DeductorList& frm12BA::deductorList() { return deductorPickList(); }

frm12BA* frm12BA::instance() { return openCopy<frm12BA>().data(); }

frm12BA* frm12BA::ShowF12BA(QWidget* owner) {
    frm12BA* w = instance();
    try {
        if (!w) {
            w = new frm12BA(owner);
            w->setAttribute(Qt::WA_DeleteOnClose);
            openCopy<frm12BA>() = w;
        }
        w->SetGrdCols();
        // Opened at the size its layout asks for, in the middle of the screen.
        if (!w->isVisible()) DIZO_Main::CenterForm(w);
        DIZO_Main::ShowInFront(w);
    } catch (const std::exception& e) {
        logFailure(e, "- ShowForm");
    }
    return w;
}

frm12BA::frm12BA(QWidget* parent) : QDialog(parent) {
    setObjectName(kName);
    setWindowTitle(QStringLiteral("Form No 12BA"));
    auto* outer = new QVBoxLayout(this);
    auto* heading = new QLabel(QStringLiteral("FORM NO. 12BA"), this);
    heading->setAlignment(Qt::AlignCenter);
    outer->addWidget(heading);
    auto* form = new QGridLayout;
    outer->addLayout(form);
    // The particulars stand in two columns (caption, box, button beside),
    // so that the perquisite grid below has the height the screen leaves.
    int row = 0, column = 0;
    auto caption = [this](const QString& text) {
        auto* l = new QLabel(text, this);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setWordWrap(true);
        return l;
    };
    auto add = [&](const QString& text, QWidget* w, QWidget* beside = nullptr) {
        form->addWidget(caption(text), row, column);
        form->addWidget(w, row, column + 1);
        if (beside) form->addWidget(beside, row, column + 2);
        ++row;
    };
    for (int i : {0, 1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 13, 14}) text_[size_t(i)] = new QLineEdit(this);
    Text1(10)->setMaxLength(4);
    Text1(12)->setMaxLength(10);
    Text1(14)->setMaxLength(10);
    cmbDeductee = new QComboBox(this);
    Combo1 = new QComboBox(this);
    Combo1->addItems({QStringLiteral("Yes"), QStringLiteral("No")});
    Combo1->setCurrentIndex(-1);
    CmdAdd = new QPushButton(QStringLiteral("&Add New..."), this);
    CmdNewD = new QPushButton(QStringLiteral("&Add New Deductee..."), this);
    add(QStringLiteral("Previous Year Ended on 31-03- "), Text1(10));
    add(QStringLiteral("Name of Company / Person  "), Text1(0), CmdAdd);
    add(QStringLiteral("Select the Person / Deductee Name "), cmbDeductee, CmdNewD);
    add(QStringLiteral("TDS assessment Range of the Employer "), Text1(1));
    add(QStringLiteral("Person Responsible for Tax deduction at source "), Text1(2));
    add(QStringLiteral("Father's Name of the Person responsible for Deduction"), Text1(3));
    add(QStringLiteral("Designation of the Person Responsible for Deduction"), Text1(4));
    add(QStringLiteral("Designation of the employee"), Text1(5));
    row = 0;
    column = 3;
    add(QStringLiteral("Is the employee a director or a person with substantial interest in the  company (Where the "
                       "employer is a company)  "),
        Combo1);
    add(QStringLiteral("Income under the head \"Salaries\" of the employee  (Other than from perquisites) "), Text1(7));
    form->addWidget(new QLabel(QStringLiteral("Details of  tax :-"), this), row++, column);
    add(QStringLiteral("Tax Deducted from salary of the employee under section 192(1) "), Text1(8));
    add(QStringLiteral("Tax paid by employer on behalf of the employee under section 192(1A) "), Text1(9));
    add(QStringLiteral("Total tax paid  "), Text1(11));
    add(QStringLiteral("Date of payment into Government treasury "), Text1(12));
    outer->addWidget(new QLabel(QStringLiteral("Valuation of Perquisites "), this));
    flx = new tds::ui::FlexGrid(this);
    outer->addWidget(flx, 1);
    // The declaration's place and date on the buttons' line.
    auto* buttons = new QHBoxLayout;
    outer->addLayout(buttons);
    buttons->addWidget(caption(QStringLiteral("Place")));
    buttons->addWidget(Text1(13), 1);
    buttons->addWidget(caption(QStringLiteral("Date")));
    buttons->addWidget(Text1(14), 1);
    buttons->addStretch(1);
    CmdPrint = new QPushButton(QStringLiteral("P&review"), this);
    CmdSave = new QPushButton(QStringLiteral("&Save"), this);
    cmdDone = new QPushButton(QStringLiteral("&Done"), this);
    for (QPushButton* b : {CmdPrint, CmdSave, cmdDone}) buttons->addWidget(b);
    for (QPushButton* b : {CmdPrint, CmdSave, cmdDone, CmdAdd, CmdNewD}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    QWidget* order[] = {Text1(10), Text1(0), cmbDeductee, Text1(1), Text1(2),  Text1(3),  Text1(4),
                        Text1(5),  Combo1,   Text1(7),    Text1(8), Text1(9),  Text1(12), flx,
                        Text1(13), Text1(14), CmdPrint,   CmdSave,  cmdDone};
    for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);

    // The grid: captions, the form's column numbers, the natures of the year.
    flx->setCols(5);
    flx->setFixedRows(2);
    flx->setFixedCols(2);
    const QString heads[] = {QStringLiteral("S No."), QStringLiteral("Nature of perquisites (see rule 3)"),
                             QStringLiteral("Value of perquisite as per rules (Rs.)"),
                             QStringLiteral("Amount if any recovered from the employee (Rs.)"),
                             QStringLiteral("Amount of perquisite chargeable to tax [ Col. (3) - Col. (4) ] (Rs.)")};
    flx->setHeaderWordWrap(true);
    for (int c = 0; c < 5; ++c) {
        flx->setTextMatrix(0, c, heads[c]);
        flx->setTextMatrix(1, c, QStringLiteral("(%1)").arg(c + 1));
        flx->setFixedAlignment(c, Qt::AlignCenter);
    }
    flx->setColAlignment(0, Qt::AlignCenter);
    for (int c = 2; c <= 4; ++c) flx->setColAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    connect(flx, &tds::ui::FlexGrid::cellChanged, this, [this](int r, int c) { cellChanged(r, c); });
    // Only the value and recovered columns of the items are typed; the
    // total of item 18 is computed.
    auto follow = [this] {
        flx->setEditable(flx->Row() >= kFirstItemRow && flx->Row() != totalRow() && (flx->Col() == 2 || flx->Col() == 3));
    };
    connect(flx, &tds::ui::FlexGrid::rowColChange, this, follow);
    connect(flx, &tds::ui::FlexGrid::keyDown, this, [this](int key, Qt::KeyboardModifiers) {
        if (key != Qt::Key_Return && key != Qt::Key_Enter) return;
        const int r = flx->Row();
        if (flx->Col() == 2) flx->setCol(3);
        else if (flx->Col() == 3) {
            const int next = r + 1 == totalRow() ? r + 2 : r + 1;
            flx->select(next <= lastItemRow() ? next : r, 2);
        }
        flx->cancelKey();
    });

    // Key filters of the boxes.
    for (int i : {1, 2, 3, 4, 5, 13}) DIZO_Main::InstallProperCase(Text1(i));
    for (int i : {7, 8, 9}) {
        Text1(i)->setAlignment(Qt::AlignRight);
        DIZO_Main::InstallNumericKey(Text1(i), 1);
        Text1(i)->installEventFilter(this);
    }
    // Item 9(c) is the tax of (a) and (b) together, as the form has it: shown,
    // never typed, and stored as that sum so the stored row and the print agree.
    Text1(11)->setAlignment(Qt::AlignRight);
    Text1(11)->setReadOnly(true);
    Text1(11)->setFocusPolicy(Qt::NoFocus);
    for (int i : {8, 9})
        connect(Text1(i), &QLineEdit::textChanged, this,
                [this] { Text1(11)->setText(tds::values::formatAmount(totalTaxPaid(Text1(8), Text1(9)))); });
    DIZO_Main::InstallNumericKey(Text1(10), 0);
    DIZO_Main::InstallDateMask(Text1(12));
    DIZO_Main::InstallDateMask(Text1(14));
    for (int i : {0, 1, 2, 3, 4, 5, 7, 8, 9, 10, 12, 13, 14}) DIZO_Main::InstallSelectOnFocus(Text1(i));
    Text1(0)->installEventFilter(this);
    Text1(10)->installEventFilter(this);
    Text1(12)->installEventFilter(this);
    cmbDeductee->installEventFilter(this);

    connect(cmbDeductee, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i >= 0) cmddeductee_Click();
    });
    connect(CmdSave, &QPushButton::clicked, this, [this] {
        if (CheckDeductor() && SaveDetails())
            DIZO_Main::TellDone(
                QStringLiteral("Form No. 12BA Details of %1 saved.").arg(cmbDeductee->currentText().trimmed()));
    });
    connect(cmdDone, &QPushButton::clicked, this, [this] {
        // A failed save keeps the window and what was typed.
        if (CheckDeductor() && SaveDetails()) close();
    });
    connect(CmdPrint, &QPushButton::clicked, this, [this] {
        if (!CheckDeductor()) return;
        Text1(0)->setFocus();
        if (SaveDetails()) ReportPrint();
    });
    connect(CmdAdd, &QPushButton::clicked, this, [this] {
        try {
            tds::masters::FrmDedtr* m = tds::masters::FrmDedtr::ShowWindow(parentWidget());
            if (m) m->cmdNew_Click();
        } catch (const std::exception& e) {
            logFailure(e, "- CmdAdd_Click");
        }
    });
    connect(CmdNewD, &QPushButton::clicked, this, [] {
        try {
            FrmDedtee::ShowMain();
            FrmDedtee::instance()->cmdNew_Click();
        } catch (const std::exception& e) {
            logFailure(e, "- CmdNewD_Click");
        }
    });

    DIZO_Main::SetFormFont(this, QString());
    Text1(10)->setText(DIZO_Main::PrevEnd);
    lastYear_ = Text1(10)->text();
    layOutItems();
    Color_Schemes::ApplyColorScheme(this, false, false);
    DIZO_Main::ApplySkin(this);
    SetGrdCols();
}

frm12BA::~frm12BA() = default;

void frm12BA::layOutItems() {
    const QStringList& n = natures(int(tds::values::numericValueDouble(Text1(10)->text())));
    if (int(n.size()) == items_ && flx->Rows() == kFirstItemRow + items_) return;
    // The amounts typed stay with their natures.
    std::map<QString, std::pair<QString, QString>> typed;
    for (int r = kFirstItemRow; r < flx->Rows(); ++r)
        typed[flx->TextMatrix(r, 1)] = {flx->TextMatrix(r, 2), flx->TextMatrix(r, 3)};
    const bool was = settingCell_;
    settingCell_ = true;
    items_ = int(n.size());
    flx->setRows(kFirstItemRow + items_);
    for (int i = 0; i < items_; ++i) {
        const int r = kFirstItemRow + i;
        flx->setTextMatrix(r, 0, QStringLiteral("%1.").arg(i + 1));
        flx->setTextMatrix(r, 1, n.at(i));
        const auto it = typed.find(n.at(i));
        flx->setTextMatrix(r, 2, it == typed.end() ? QString() : it->second.first);
        flx->setTextMatrix(r, 3, it == typed.end() ? QString() : it->second.second);
        flx->setTextMatrix(r, 4, QString());
    }
    settingCell_ = was;
    for (int r = kFirstItemRow; r <= lastItemRow(); ++r)
        if (r != totalRow() && (!flx->TextMatrix(r, 2).isEmpty() || !flx->TextMatrix(r, 3).isEmpty())) Setflx_Totals(r, 2);
    SetGrdCols();
}

void frm12BA::SetGrdCols() {
    flx->setRowHeight(0, 700);
    flx->setRowHeight(1, 250);
    // A long nature takes two or three lines.
    for (int r = kFirstItemRow; r <= lastItemRow(); ++r) {
        const qsizetype len = flx->TextMatrix(r, 1).size();
        flx->setRowHeight(r, len > 90 ? 650 : len > 40 ? 450 : 250);
    }
    flx->setColWidth(0, 600);
    flx->setColWidth(1, 3500);
    for (int c = 2; c <= 4; ++c) flx->setColWidth(c, 2200);
    flx->fitWidthToColumns();
}

void frm12BA::setCell(int row, int col, const QString& text) { flx->setTextMatrix(row, col, text); }

void frm12BA::Setflx_Totals(int row, int) {
    const bool was = settingCell_;
    settingCell_ = true;
    if (row != totalRow())
        setCell(row, 4, tds::values::formatAmount(numberOf(flx->TextMatrix(row, 2)) - numberOf(flx->TextMatrix(row, 3))));
    // Item 18 follows every change of items 1 to 17, whatever it held.
    for (int c = 2; c <= 4; ++c) {
        Decimal total;
        for (int r = kFirstItemRow; r < totalRow(); ++r) total += numberOf(flx->TextMatrix(r, c));
        setCell(totalRow(), c, tds::values::formatAmount(total));
    }
    settingCell_ = was;
}

void frm12BA::cellChanged(int row, int col) {
    if (settingCell_ || row < kFirstItemRow || col < 2 || col > 3) return;
    Setflx_Totals(row, col);
    const QString t = flx->TextMatrix(row, col).trimmed();
    if (const auto d = Decimal::parse(t)) {
        settingCell_ = true;
        setCell(row, col, tds::values::formatAmount(*d));
        settingCell_ = false;
    }
}

void frm12BA::ClearText() {
    stored_ = false;
    srNo_.clear();
    for (int i : {1, 2, 3, 4, 5, 7, 8, 9, 11, 12, 13, 14}) Text1(i)->clear();
    for (int r = kFirstItemRow; r <= lastItemRow(); ++r)
        for (int c = 2; c <= 3; ++c)
            if (!flx->TextMatrix(r, c).isEmpty()) {
                setCell(r, c, QString());
                Setflx_Totals(r, c);
            }
}

void frm12BA::ChooseDeductor() {
    try {
        const QString before = Text1(0)->property("Tag").toString();
        const DeductorPick pick = pickDeductorInto(Text1(0));
        if (pick == DeductorPick::Unchanged) return;
        if (pick == DeductorPick::Cleared) Text1(0)->setFocus();
        else focusNextChild();
        if (Text1(0)->property("Tag").toString() != before) {
            // Another employer's employees: none is chosen until the list
            // is opened again, and what is shown is a new statement.
            const QSignalBlocker quiet(cmbDeductee);
            cmbDeductee->clear();
            newKey();
        }
    } catch (const std::exception& e) {
        logFailure(e, "-Text1_KeyDown");
    }
}

void frm12BA::newKey() {
    stored_ = false;
    srNo_.clear();
}

void frm12BA::LoadDeducteeToCombo() {
    try {
        const QSignalBlocker quiet(cmbDeductee);
        // Read again as the box takes the focus (a deductee added
        // meanwhile shows): the employee chosen stays chosen.
        const QVariant chosen = cmbDeductee->currentIndex() >= 0 ? cmbDeductee->currentData() : QVariant();
        cmbDeductee->clear();
        const int drCode = int(tds::values::numericValueDouble(Text1(0)->property("Tag").toString()));
        const tds::db::Recordset d =
            conn().query(QStringLiteral("SELECT GCODE FROM DEDUCTOR_MASTER WHERE DRCODE = ?"), {Value(drCode)});
        const int group = d.eof() ? 0 : d.field(QStringLiteral("GCODE")).toInt();
        tds::db::Recordset rs =
            group != 0 ? conn().query(QStringLiteral("SELECT DNAME, DECODE FROM DEDUCTEE_MASTER WHERE GCODE = ?"), {Value(group)})
                       : conn().query(QStringLiteral("SELECT DNAME, DECODE FROM DEDUCTEE_MASTER WHERE DRCODE = ?"),
                                      {Value(drCode)});
        for (; !rs.eof(); rs.moveNext())
            cmbDeductee->addItem(rs.text(QStringLiteral("DNAME")), QVariant(qlonglong(rs.field(QStringLiteral("DECODE")).toInt64())));
        cmbDeductee->setCurrentIndex(chosen.isValid() ? cmbDeductee->findData(chosen) : -1);
    } catch (const std::exception& e) {
        logFailure(e, "- LoadDeducteeToCombo");
    }
}

void frm12BA::cmddeductee_Click() {
    try {
        SetGrdCols();
        LoadF12BA_Details();
    } catch (const std::exception& e) {
        logFailure(e, "- cmddeductee_Click");
    }
}

bool frm12BA::LoadF12BA_Details() {
    try {
        const tds::db::Recordset rs = conn().query(
            QStringLiteral("SELECT * FROM Form_12BA WHERE Prev_Year = ? AND DrCode = ? AND DeCode = ? ORDER BY SRNO LIMIT 1"),
            {Value(Text1(10)->text()), Value(int(tds::values::numericValueDouble(Text1(0)->property("Tag").toString()))),
             Value(cmbDeductee->currentData().toLongLong())});
        if (rs.eof()) {
            ClearText();
            // A new statement starts from the employer's last 24Q statement
            // of the year: the person responsible who signs it and the
            // place, for the user to change.
            const tds::db::Recordset st = tds::returns::lastStatementBefore(
                conn(), int(tds::values::numericValueDouble(Text1(0)->property("Tag").toString())), QStringLiteral("24"), 5,
                Text1(10)->text().trimmed());
            if (!st.eof()) {
                const std::pair<int, const char*> person[] = {{2, "PerName"}, {3, "FName"}, {4, "Desig"}, {13, "Place"}};
                for (const auto& [i, f] : person) Text1(i)->setText(st.text(QLatin1String(f)).trimmed());
            }
            return true;
        }
        stored_ = true;
        srNo_ = rs.text(QStringLiteral("SRNO"));
        const std::pair<int, const char*> texts[] = {
            {1, "m_Range"}, {2, "PerName"}, {3, "Fname"}, {4, "Desig"}, {5, "Emp_Des"}, {13, "r_Place"}};
        for (const auto& [i, f] : texts) Text1(i)->setText(rs.text(QLatin1String(f)));
        Text1(12)->setText(shownDate(rs.text(QStringLiteral("f9_d"))));
        Text1(14)->setText(shownDate(rs.text(QStringLiteral("R_DATE"))));
        if (!rs.text(QStringLiteral("f5")).isEmpty()) Combo1->setCurrentText(rs.text(QStringLiteral("f5")));
        const std::pair<int, const char*> amounts[] = {{7, "f6"}, {8, "f9_a"}, {9, "f9_b"}};
        for (const auto& [i, f] : amounts)
            Text1(i)->setText(tds::values::formatAmount(rs.field(QLatin1String(f)).toDecimal()));
        std::vector<std::pair<Decimal, Decimal>> stored;
        for (tds::db::Recordset g = conn().query(
                 QStringLiteral("SELECT fcol3, fcol4 FROM F12BA_GRD WHERE SRNO = ? ORDER BY rowid"), {Value(srNo_.toLongLong())});
             !g.eof(); g.moveNext())
            stored.emplace_back(g.field(QStringLiteral("fcol3")).toDecimal(), g.field(QStringLiteral("fcol4")).toDecimal());
        const int before = int(natures(2020).size());
        // A statement stored in the form of before 2021 shows its items
        // where the later form has them.
        const bool moved = items_ > before && int(stored.size()) == before;
        if (!moved && int(stored.size()) < items_)
            throw tds::db::DbError(QStringLiteral("The statement has fewer than %1 perquisite rows.").arg(items_));
        for (int r = kFirstItemRow; r <= lastItemRow(); ++r) {
            setCell(r, 2, tds::values::formatAmount(Decimal()));
            setCell(r, 3, tds::values::formatAmount(Decimal()));
        }
        for (int i = 0; i < (moved ? before : items_); ++i) {
            const int r = kFirstItemRow + (moved ? itemFrom2021(i) : i);
            setCell(r, 2, tds::values::formatAmount(stored[size_t(i)].first));
            setCell(r, 3, tds::values::formatAmount(stored[size_t(i)].second));
        }
        return true;
    } catch (const std::exception& e) {
        logFailure(e, "- LoadF12BA_Details");
        return false;
    }
}

bool frm12BA::CheckDeductor() {
    auto refuse = [this](const QString& text, MsgIcon icon, QWidget* focus) {
        tds::ui::msgBox(text, MsgButtons::OK, icon, QString(), this);
        focus->setFocus();
        return false;
    };
    if (Text1(10)->text().trimmed().isEmpty())
        return refuse(QStringLiteral("Enter Previous year ended on."), MsgIcon::Exclamation, Text1(10));
    if (tds::values::numericValueDouble(Text1(0)->property("Tag").toString()) == 0)
        return refuse(QStringLiteral("Select the Deductor."), MsgIcon::Exclamation, Text1(0));
    if (cmbDeductee->currentIndex() < 0)
        return refuse(QStringLiteral("Select Deductee From Combo box."), MsgIcon::Information, cmbDeductee);
    return true;
}

bool frm12BA::SaveDetails() {
    const long long deCode = cmbDeductee->currentData().toLongLong();
    const QString year = QString::number(qint64(tds::values::numericValueDouble(Text1(10)->text())));
    const int drCode = int(tds::values::numericValueDouble(Text1(0)->property("Tag").toString()));
    QString astYr = astYr_;
    if (astYr.isEmpty())
        astYr = year + QLatin1Char('-') + QString::number(year.toLongLong() + 1).right(2);
    const tds::db::Params values = {Value(trimmed(Text1(1))), Value(trimmed(Text1(2))), Value(trimmed(Text1(3))),
                                    Value(trimmed(Text1(4))), Value(trimmed(Text1(5))), Value(Combo1->currentText().trimmed()),
                                    Value(numberOf(Text1(7)->text())), Value(numberOf(Text1(8)->text())),
                                    Value(numberOf(Text1(9)->text())), Value(totalTaxPaid(Text1(8), Text1(9))),
                                    dateOf(Text1(12)), Value(trimmed(Text1(13))), dateOf(Text1(14))};
    QString srNo = srNo_;
    try {
        tds::db::Transaction t(conn());
        if (!stored_) {
            // The statement of these keys when one is stored (a change of
            // year or employer leads here), else a new one.
            const tds::db::Recordset existing = conn().query(
                QStringLiteral("SELECT SRNO FROM Form_12BA WHERE Prev_Year = ? AND DrCode = ? AND DeCode = ? ORDER BY SRNO "
                               "LIMIT 1"),
                {Value(year), Value(drCode), Value(deCode)});
            srNo = existing.eof() ? QString() : existing.text(QStringLiteral("SRNO"));
        }
        if (srNo.isEmpty()) {
            srNo = DIZO_Main::GetNextNo(QStringLiteral("SRNO"), QStringLiteral("Form_12BA"));
            tds::db::Params p = {Value(srNo.toLongLong()), Value(year), Value(drCode), Value(deCode), Value(astYr)};
            p.insert(p.end(), values.begin(), values.end());
            conn().execute(QStringLiteral("INSERT INTO Form_12BA (SRNO, Prev_Year, DrCode, DeCode, AstYr, m_Range, PerName, "
                                          "Fname, Desig, Emp_Des, f5, f6, f9_a, f9_b, f9_c, f9_d, r_Place, R_DATE) VALUES "
                                          "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                           p);
        } else {
            tds::db::Params p = values;
            p.push_back(Value(srNo.toLongLong()));
            conn().execute(QStringLiteral("UPDATE Form_12BA SET m_Range = ?, PerName = ?, Fname = ?, Desig = ?, Emp_Des = ?, "
                                          "f5 = ?, f6 = ?, f9_a = ?, f9_b = ?, f9_c = ?, f9_d = ?, r_Place = ?, R_DATE = ? "
                                          "WHERE SRNO = ?"),
                           p);
            conn().execute(QStringLiteral("DELETE FROM F12BA_GRD WHERE SRNO = ?"), {Value(srNo.toLongLong())});
        }
        for (int r = kFirstItemRow; r <= lastItemRow(); ++r)
            conn().execute(QStringLiteral("INSERT INTO F12BA_GRD (SRNO, fcol2, fcol3, fcol4, fcol5) VALUES (?, ?, ?, ?, ?)"),
                           {Value(srNo.toLongLong()), Value(flx->TextMatrix(r, 1)), Value(numberOf(flx->TextMatrix(r, 2))),
                            Value(numberOf(flx->TextMatrix(r, 3))), Value(numberOf(flx->TextMatrix(r, 4)))});
        t.commit();
    } catch (const std::exception& e) {
        logFailure(e, "- SaveDetails");
        return false;
    }
    srNo_ = srNo;
    stored_ = true;
    astYr_ = astYr;
    return true;
}

bool frm12BA::ReportPrint() {
    try {
        tds::returns::runReport(QStringLiteral("\\Report\\f12BA.rpt"), QStringLiteral("Form No. 12BA"),
                                {QStringLiteral("SRNO=") + QString::number(srNo_.toLongLong())}, true, ReportTarget, this);
        return true;
    } catch (const std::exception& e) {
        logFailure(e, "- ReportPrint");
        return false;
    }
}

bool frm12BA::yearLeft() {
    const QString t = Text1(10)->text().trimmed();
    if (t.size() > 4) {
        tds::ui::msgBox(QStringLiteral("Invalid Previous Year Ending."), MsgButtons::OK, MsgIcon::Exclamation, QString(),
                        this);
        QTimer::singleShot(0, Text1(10), [e = Text1(10)] { e->setFocus(); });
        return false;
    }
    astYr_ = t + QLatin1Char('-') +
             QStringLiteral("%1").arg(qint64(tds::values::numericValueDouble(t.right(2))) + 1, 2, 10, QLatin1Char('0'))
                 .right(2);
    if (t != lastYear_) {
        // Another year: the statement shown is that year's new one.
        lastYear_ = t;
        newKey();
        layOutItems();
    }
    return true;
}

bool frm12BA::paymentDateLeft() {
    const QString t = Text1(12)->text();
    QString problem;
    if (!tds::values::parseDmy(t.trimmed())) problem = QStringLiteral("Invalid Date");
    else if (t.size() > 10) problem = QStringLiteral("Enter Date in dd/mm/yyyy format");
    if (problem.isEmpty()) return true;
    tds::ui::msgBox(problem, MsgButtons::OK, MsgIcon::Information,
                    problem == QLatin1String("Invalid Date") ? problem : QString(), this);
    QTimer::singleShot(0, Text1(12), [e = Text1(12)] { e->setFocus(); });
    return false;
}

bool frm12BA::eventFilter(QObject* watched, QEvent* event) {
    try {
        if (watched == Text1(0) && event->type() == QEvent::KeyPress &&
            keyOpensDeductorList(static_cast<QKeyEvent*>(event))) {
            ChooseDeductor();
            return true;
        }
        // The list is read again as the focus comes to the box, but not
        // from the box's own list (as it opens, takes the click and
        // closes): emptied then, the list would lose the entry clicked.
        if (watched == cmbDeductee && event->type() == QEvent::FocusIn &&
            static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason && !cmbDeductee->view()->isVisible())
            LoadDeducteeToCombo();
        // Only a move to another box of this window is held back: the focus
        // also leaves for a box this window asks in (Escape's question) or
        // for another window, and a second box over the first would stack.
        if (watched == cmbDeductee && event->type() == QEvent::FocusOut && cmbDeductee->count() > 0 &&
            cmbDeductee->currentIndex() < 0 && !cmbDeductee->view()->isVisible() &&
            static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason &&
            static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
            tds::ui::msgBox(QStringLiteral("Select Deductee/Person Name"), MsgButtons::OK, MsgIcon::Critical,
                            QStringLiteral("Select Deductee/Person Name"), this);
            QTimer::singleShot(0, cmbDeductee, [c = cmbDeductee] { c->setFocus(); });
        }
        if (event->type() == QEvent::FocusOut) {
            if (watched == Text1(10)) yearLeft();
            else if (watched == Text1(12)) paymentDateLeft();
            else
                for (int i : {7, 8, 9})
                    if (watched == Text1(i)) DIZO_Main::FormatAmountBox(Text1(i));
        }
    } catch (const std::exception& e) {
        logFailure(e, "- Text1_LostFocus");
    }
    return QDialog::eventFilter(watched, event);
}

void frm12BA::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        if (tds::ui::msgBox(QStringLiteral("Do you Want To Quit From Form 12BA?"), MsgButtons::YesNo, MsgIcon::Question,
                            QString(), this) == MsgResult::Yes)
            close();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace tds::certificates
