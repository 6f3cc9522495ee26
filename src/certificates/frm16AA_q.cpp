#include "certificates/frm16AA_q.h"

#include "certificates/WindowSupport.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/core/values.h"
#include "platform/db/connection.h"
#include "platform/db/dbutil.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/grid.h"
#include "platform/ui/typinglimit.h"
#include "shell/Color_Schemes.h"
#include "shell/DIZO_Input.h"
#include "shell/DIZO_Main.h"
#include "shell/ModInWords.h"
#include "shell/WindowHelpers.h"
#include "shell/modError.h"

namespace tds::certificates {

namespace {
const char* const kBankCaptions[5] = {"Name of the Bank", "MICR Code", "Addrress of Bank Baranch", "Account Type",
                                      "Account No."};
const char* const kBankColumns[5] = {"BANK_NAME", "MICR", "B_ADD", "ACC_TYPE", "ACC_NO"};
const int kBankWidths[5] = {1800, 1200, 3000, 1500, 1200};
} // namespace

frm16AA_q* frm16AA_q::instance() { return openCopy<frm16AA_q>().data(); }

void frm16AA_q::ShowCertgenAA(const QString& e_PrYr, int e_DrCode, long long e_DeCode, const QString& e_Drname,
                              int e_FQuarter, std::function<Decimal()> amount, QWidget* parent, Form16AAParams params) {
    if (!OfferForm16AA(e_PrYr)) return;
    try {
        frm16AA_q w(std::move(params), e_PrYr, e_DrCode, e_DeCode, e_Drname, e_FQuarter, std::move(amount), parent);
        openCopy<frm16AA_q>() = &w;
        tds::ui::showModal(w);
    } catch (const std::exception& e) {
        modError::LogError(modError::ErrorText(e), QStringLiteral("frm16AA_q - ShowCertgenAA"));
    }
}

frm16AA_q::frm16AA_q(Form16AAParams params, QString prYr, int drCode, long long deCode, QString drName, int fQuarter,
                     std::function<Decimal()> amount, QWidget* parent)
    : QDialog(parent), p_(std::move(params)), prYr_(std::move(prYr)), drCode_(drCode), deCode_(deCode),
      drName_(std::move(drName)), fQuarter_(fQuarter), amount_(std::move(amount)) {
    setObjectName(p_.windowName);
    setModal(true);
    auto* outer = new QVBoxLayout(this);
    auto* head = new QLabel(QStringLiteral("Form No. 16AA Details"), this);
    head->setAlignment(Qt::AlignCenter);
    outer->addWidget(head);
    auto* g = new QGridLayout;
    outer->addLayout(g);
    for (auto& b : Text1) b = new QLineEdit(this);
    cmb_sex = new QComboBox(this);
    cmb_sex->addItems({QStringLiteral("M"), QStringLiteral("F")});
    cmb_return = new QComboBox(this);
    cmb_return->addItems({QStringLiteral("Original"), QStringLiteral("Revised")});
    int row = 0;
    auto add = [&](const char* caption, QWidget* w) {
        g->addWidget(new QLabel(QString::fromUtf8(caption), this), row, 0);
        g->addWidget(w, row++, 1);
    };
    add("Name of the assessee ", Text1[0]);
    add("Address ", Text1[1]);
    add("", Text1[2]);
    add("Pin ", Text1[3]);
    add("Phone No. ", Text1[4]);
    add("Date of Birth ", Text1[5]);
    add("Sex M / F ", cmb_sex);
    add("Assessment Year ", Text1[6]);
    add("Ward / Circle / Special Range ", Text1[7]);
    add("Return : Original or revised ", cmb_return);
    tds::ui::setTypingLimit(Text1[5], 10);
    tds::ui::setTypingLimit(Text1[6], 7);
    for (int i : {0, 1, 2, 7}) DIZO_Main::InstallProperCase(Text1[size_t(i)]);
    DIZO_Main::InstallNumericKey(Text1[3], 0);
    DIZO_Main::InstallDateMask(Text1[5]);
    DIZO_Main::InstallDateMaskDash(Text1[6]);
    for (QLineEdit* b : Text1) DIZO_Main::InstallSelectOnFocus(b);
    Text1[5]->installEventFilter(this);
    outer->addWidget(new QLabel(QStringLiteral("Particular of Bank Account ( for payment of refund)"), this));
    flx = new tds::ui::FlexGrid(this);
    flx->setObjectName(QStringLiteral("flx"));
    outer->addWidget(flx, 1);
    txtGrd = new tds::ui::CellEditor(flx);
    auto* buttons = new QHBoxLayout;
    outer->addLayout(buttons);
    Cmdsave = new QPushButton(QStringLiteral("&Save"), this);
    cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    CmdDone = new QPushButton(QStringLiteral("&Print"), this);
    for (QPushButton* b : {Cmdsave, cmdClose, CmdDone}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    setTabOrder(Cmdsave, CmdDone);
    setTabOrder(CmdDone, cmdClose);
    connect(Cmdsave, &QPushButton::clicked, this, [this] {
        if (SaveAll())
            DIZO_Main::TellDone(QStringLiteral("Form No. 16AA Details of %1 saved.").arg(Text1[0]->text().trimmed()));
    });
    connect(CmdDone, &QPushButton::clicked, this, [this] { CmdDone_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { close(); });
    connect(flx, &tds::ui::FlexGrid::keyPress, this, [this](QKeyEvent* e) { flx_KeyPress(e); });
    connect(flx, &tds::ui::FlexGrid::keyDown, this, [this](int k, Qt::KeyboardModifiers m) { flx_KeyDown(k, m); });
    connect(txtGrd, &tds::ui::CellEditor::keyPress, this, [this](QKeyEvent* e) { txtGrd_KeyPress(e); });
    connect(txtGrd, &tds::ui::CellEditor::lostFocus, this, [this] {
        QWidget* w = txtGrd->widget();
        if (w->window()->focusWidget() == w && txtGrd->isOpen()) return;
        commitEdit();
    });
    DIZO_Main::InstallKeyFilter(txtGrd->lineEdit(), [this](QLineEdit* b, int& key) {
        const int col = txtGrd->col();
        if (col == 1 || col == 4) key = QChar(key).toUpper().unicode();
        else DIZO_Main::ProperCaseKey(b->text().left(b->cursorPosition()), key);
    });

    DIZO_Main::SetFormFont(this, QString());
    const int year = int(tds::values::numericValueDouble(prYr_));
    setWindowTitle(QStringLiteral("Form No 16AA     ") + drName_ + QStringLiteral("           P.Y. - ") +
                   QString::number(year - 1) + QLatin1Char('-') + prYr_);
    load();
    Color_Schemes::ApplyColorScheme(this, false, false);
    DIZO_Main::ApplySkin(this);
}

frm16AA_q::~frm16AA_q() = default;

void frm16AA_q::logFailure(const std::exception& e, const char* place) const {
    modError::LogError(modError::ErrorText(e), p_.windowName + QLatin1String(place));
}

void frm16AA_q::SetGrdCols() {
    flx->clear();
    flx->setRows(0);
    flx->setFixedCols(0);
    flx->setCols(5);
    flx->setRows(10);
    for (int c = 0; c < 5; ++c) {
        flx->setTextMatrix(0, c, QString::fromLatin1(kBankCaptions[c]));
        flx->setColWidth(c, kBankWidths[c]);
        flx->setColAlignment(c, (c == 1 ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter);
    }
    flx->fitWidthToColumns();
}

void frm16AA_q::load() {
    SetGrdCols();
    try {
        const tds::db::Recordset m =
            conn().query(QStringLiteral("SELECT * FROM DEDUCTEE_MASTER WHERE DECODE = ?"), {Value(deCode_)});
        if (!m.eof()) {
            auto t = [&](const char* f) { return m.text(QLatin1String(f)); };
            Text1[0]->setText(t("DNAME"));
            Text1[1]->setText(t("ADD1") + QLatin1Char(',') + t("ADD2") + QLatin1Char(',') + t("ADD3"));
            Text1[2]->setText(t("ADD4") + QLatin1Char(',') + t("ADD5"));
            Text1[3]->setText(t("PIN"));
        }
    } catch (const std::exception& e) {
        logFailure(e, " - LoadDeducteeDetails");
    }
    QString where = QStringLiteral("PREV_YEAR = ? AND DRCODE = ? AND DECODE = ?");
    tds::db::Params key = {Value(prYr_), Value(drCode_), Value(deCode_)};
    if (p_.keyedByQuarter) {
        where += QStringLiteral(" AND FQUARTER = ?");
        key.push_back(Value(fQuarter_));
    }
    cmb_sex->setCurrentIndex(-1);
    cmb_return->setCurrentIndex(-1);
    try {
        const tds::db::Recordset r = conn().query(
            QStringLiteral("SELECT Tel, Sex, Ast_yr, DOB, Ward, Retrn FROM [%1] WHERE %2 ORDER BY SRNO LIMIT 1")
                .arg(p_.worksheet, where),
            key);
        if (!r.eof()) {
            auto index = [&](const char* f) {
                const Value& v = r.field(QLatin1String(f));
                const int i = v.isNull() || v.toText().trimmed().isEmpty() ? -1 : int(tds::values::numericValueDouble(v.toText()));
                return i == 0 || i == 1 ? i : -1;
            };
            Text1[4]->setText(r.text(QStringLiteral("Tel")));
            cmb_sex->setCurrentIndex(index("Sex"));
            Text1[6]->setText(r.text(QStringLiteral("Ast_yr")));
            const QString dob = r.text(QStringLiteral("DOB"));
            const QString dmy = tds::values::isoToDmy(dob);
            Text1[5]->setText(dmy.isEmpty() ? dob : dmy);
            Text1[7]->setText(r.text(QStringLiteral("Ward")));
            cmb_return->setCurrentIndex(index("Retrn"));
        }
    } catch (const std::exception& e) {
        logFailure(e, " - LoadPersonalDetails");
    }
    try {
        auto rowsOf = [&](const QString& table) {
            return conn().query(QStringLiteral("SELECT * FROM [%1] WHERE %2 ORDER BY SRNO").arg(table, where), key);
        };
        tds::db::Recordset b = rowsOf(p_.banks);
        if (b.eof() && !p_.fallbackBanks.isEmpty()) b = rowsOf(p_.fallbackBanks);
        int n = 1;
        for (; !b.eof(); b.moveNext(), ++n) {
            if (flx->Rows() == n + 1) flx->setRows(n + 2);
            for (int c = 0; c < 5; ++c) flx->setTextMatrix(n, c, b.text(QLatin1String(kBankColumns[c])));
        }
    } catch (const std::exception& e) {
        logFailure(e, " - LoadF16AA_GrdDetails");
    }
    if (Text1[6]->text().isEmpty()) {
        const int yy = int(tds::values::numericValueDouble(prYr_.right(2))) + 1;
        Text1[6]->setText(prYr_ + QLatin1Char('-') + QStringLiteral("%1").arg(yy, 2, 10, QLatin1Char('0')).right(2));
    }
}

bool frm16AA_q::SaveAll() {
    commitEdit();
    QString where = QStringLiteral("PREV_YEAR = ? AND DRCODE = ? AND DECODE = ?");
    tds::db::Params key = {Value(prYr_), Value(drCode_), Value(deCode_)};
    if (p_.keyedByQuarter) {
        where += QStringLiteral(" AND FQUARTER = ?");
        key.push_back(Value(fQuarter_));
    }
    try {
        tds::db::Transaction t(conn());
        tds::db::Params p = {Value(Text1[4]->text()), Value(QString::number(cmb_sex->currentIndex())),
                             Value(Text1[6]->text()), Value(Text1[5]->text()), Value(Text1[7]->text().trimmed()),
                             Value(QString::number(cmb_return->currentIndex()))};
        p.insert(p.end(), key.begin(), key.end());
        const int changed = conn().execute(
            QStringLiteral("UPDATE [%1] SET Tel = ?, Sex = ?, Ast_yr = ?, DOB = ?, Ward = ?, Retrn = ? WHERE %2")
                .arg(p_.worksheet, where),
            p);
        if (changed == 0) {
            // The worksheet's save did not store the row: say so, store nothing.
            t.rollback();
            tds::ui::msgBox(QStringLiteral("The Form 16 of this employee for the quarter is not stored, so the Form 16AA "
                                           "particulars were not saved. Save the worksheet first."),
                            MsgButtons::OK, MsgIcon::Exclamation, QString(), this);
            return false;
        }
        conn().execute(QStringLiteral("DELETE FROM [%1] WHERE %2").arg(p_.banks, where), key);
        for (int r = 1; r < flx->Rows(); ++r) {
            if (flx->TextMatrix(r, 0).trimmed().isEmpty()) continue;   // a blank line between is skipped
            tds::db::Params b = {Value(tds::db::getNextNo(conn(), QStringLiteral("SRNO"), p_.banks).toLongLong()),
                                 Value(prYr_), Value(drCode_), Value(deCode_)};
            for (int c = 0; c < 5; ++c) b.push_back(Value(flx->TextMatrix(r, c)));
            QString cols = QStringLiteral("SRNO, PREV_YEAR, DRCODE, DECODE, BANK_NAME, MICR, B_ADD, ACC_TYPE, ACC_NO");
            QString marks = QStringLiteral("?, ?, ?, ?, ?, ?, ?, ?, ?");
            if (p_.keyedByQuarter || p_.writeQuarter) {
                cols += QStringLiteral(", FQUARTER");
                marks += QStringLiteral(", ?");
                b.push_back(Value(fQuarter_));
            }
            conn().execute(QStringLiteral("INSERT INTO [%1] (%2) VALUES (%3)").arg(p_.banks, cols, marks), b);
        }
        t.commit();
        return true;
    } catch (const std::exception& e) {
        logFailure(e, "- SaveDetails");
        return false;
    }
}

bool frm16AA_q::ReportPrint() {
    try {
        const Decimal amount = amount_ ? amount_() : Decimal();
        const bool dos = p_.askDos && tds::ui::msgBox(QStringLiteral("Do you want the plain-text (DOS) layout, for a text-mode printer?\nNo gives the usual printed layout."), MsgButtons::YesNo,
                                                      MsgIcon::Question, QStringLiteral("Report"), this) == MsgResult::Yes;
        const bool annual = fQuarter_ == 0;
        const QString file = dos ? (annual ? p_.annualDosReport : p_.dosReport) : (annual ? p_.annualReport : p_.report);
        const QString text = tds::values::formatAmount(amount);
        auto quoted = [](QString t) { return QLatin1Char('\'') + t.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\''); };
        QStringList formulas = {QStringLiteral("DrCode=%1").arg(drCode_), QStringLiteral("Prev_Year=") + quoted(prYr_),
                                QStringLiteral("Amount=") + quoted(text),
                                QStringLiteral("AmtInWords=") + quoted(ModInWords::AmountInWords(text)),
                                QStringLiteral("DeCode=%1").arg(deCode_), QStringLiteral("FQUARTER=%1").arg(fQuarter_)};
        formulas << p_.extraFormulas;
        tds::returns::runReport(file, QStringLiteral("Form No. 16AA"), formulas, true, ReportTarget, this);
        return true;
    } catch (const std::exception& e) {
        logFailure(e, "- ReportPrint");
        return false;
    }
}

void frm16AA_q::CmdDone_Click() {
    CmdDone->setEnabled(false);
    Text1[0]->setFocus();
    if (SaveAll()) ReportPrint();
    CmdDone->setEnabled(true);
}

void frm16AA_q::flx_KeyPress(QKeyEvent* event) {
    const int code = DIZO_Main::KeyCodeOf(event->key(), event->text(), event->modifiers() & Qt::ControlModifier);
    if (code == 0) return;
    flx->cancelKey();
    event->accept();
    const int r = flx->Row(), c = flx->Col();
    if (code == 27) return;
    if (code == 13) {
        if (c == 0 && flx->TextMatrix(r, 0).trimmed().isEmpty()) Cmdsave->setFocus();
        else if (c < 4) flx->setCol(c + 1);
        else flx->select(r < flx->Rows() - 1 ? r + 1 : r, 0);
        return;
    }
    if (r > 1 && flx->TextMatrix(r - 1, 0).trimmed().isEmpty()) return;
    QString text = flx->TextMatrix(r, c);
    if (text.isEmpty() && r > 1) text = flx->TextMatrix(r - 1, c);   // only into an empty cell
    tds::ui::setTypingLimit(txtGrd->lineEdit(), c == 4 ? 15 : 0);
    txtGrd->open(r, c, text, Qt::AlignLeft | Qt::AlignVCenter, QColor(192, 255, 192));
    if (code != 32) {
        txtGrd->typeOpeningKey(QString(QChar(code)), flx->TextMatrix(r, c));
    }
}

void frm16AA_q::flx_KeyDown(int key, Qt::KeyboardModifiers mods) {
    const int r = flx->Row();
    if (key == Qt::Key_Delete && mods == Qt::ShiftModifier) {
        flx->cancelKey();
        if (r < 1 || flx->TextMatrix(r, 0).trimmed().isEmpty()) return;
        if (tds::ui::msgBox(QStringLiteral("Do you want to delete the row?"), MsgButtons::YesNo, MsgIcon::Question,
                            QString(), this, MsgResult::No) != MsgResult::Yes)
            return;
        if (r == flx->Rows() - 1) flx->addItem(QString());
        flx->removeItem(r);
    } else if (key == Qt::Key_F3) {
        for (int c = 0; c < 5; ++c) copyBuffer_[size_t(c)] = flx->TextMatrix(r, c);
    } else if (key == Qt::Key_F4) {
        if (!tds::ui::confirmRowPaste(*flx, r, tds::ui::columnRange(0, 4), this)) return;
        for (int c = 0; c < 5; ++c) flx->setTextMatrix(r, c, copyBuffer_[size_t(c)]);
    }
}

void frm16AA_q::txtGrd_KeyPress(QKeyEvent* event) {
    const int code = DIZO_Main::KeyCodeOf(event->key(), event->text(), event->modifiers() & Qt::ControlModifier);
    if (code == 27) {
        txtGrd->cancelKey();
        txtGrd->hide();
        tds::ui::setTypingLimit(txtGrd->lineEdit(), 0);
        flx->setFocus();
        return;
    }
    if (code != 13) return;
    txtGrd->cancelKey();
    const int c = txtGrd->col();
    commitEdit();
    if (c < 4) flx->setCol(c + 1);
    else flx->setCol(0);
    flx->setFocus();
}

void frm16AA_q::commitEdit() {
    if (committing_ || !txtGrd->isOpen()) return;
    committing_ = true;
    const int r = txtGrd->row(), c = txtGrd->col();
    flx->setTextMatrix(r, c, txtGrd->text());
    txtGrd->hide();
    tds::ui::setTypingLimit(txtGrd->lineEdit(), 0);
    if (r == flx->Rows() - 1) flx->addItem(QString());
    if (c == 4) flx->setRow(r + 1);
    committing_ = false;
}

bool frm16AA_q::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Text1[5] && event->type() == QEvent::FocusOut && isVisible()) {
        const QString t = Text1[5]->text();
        QString problem;
        if (!tds::values::parseDmy(t.trimmed())) problem = QStringLiteral("Invalid Date");
        else if (t.size() > 10) problem = QStringLiteral("Enter Date in dd/mm/yyyy format");
        if (!problem.isEmpty()) {
            tds::ui::msgBox(problem, MsgButtons::OK, MsgIcon::Information,
                            problem == QLatin1String("Invalid Date") ? problem : QString(), this);
            QTimer::singleShot(0, Text1[5], [b = Text1[5]] { b->setFocus(); });
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frm16AA_q::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace tds::certificates
