#include "certificates/frmAckDetails.h"

#include "certificates/WindowSupport.h"

#include "certificates/DeductorBox.h"
#include "shell/PartyWords.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/core/values.h"
#include "platform/db/connection.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/units.h"
#include "shell/Color_Schemes.h"
#include "shell/DIZO_Input.h"
#include "shell/DIZO_Main.h"
#include "shell/DIZO_Validators.h"
#include "shell/WindowHelpers.h"
#include "shell/modError.h"

namespace tds::certificates {

namespace {

const QString kName = QStringLiteral("frmAckDetails");


QLineEdit* box(QWidget* parent, int maxLength) {
    auto* e = new QLineEdit(parent);
    e->setMaxLength(maxLength);
    return e;
}

// A typed date as stored, NULL when nothing is typed.
Value storedDate(const QString& typed) {
    return typed.trimmed().isEmpty() ? Value() : Value(storedDateText(typed));
}

QString yearText(const QString& box) { return QString::number(qint64(tds::values::numericValueDouble(box))); }

} // namespace

frmAckDetails::DeductorList& frmAckDetails::deductorList() { return deductorPickList(); }

void frmAckDetails::ShowWindow(QWidget* owner) {
    frmAckDetails window(owner);
    tds::ui::showModal(window);
}

frmAckDetails::frmAckDetails(QWidget* parent) : CertificateDialog(parent) {
    setObjectName(kName);
    setWindowTitle(QString());
    auto* outer = new QVBoxLayout(this);
    auto* top = new QGridLayout;
    outer->addLayout(top);
    txtYrEnd = box(this, 4);
    txtYrEnd->setReadOnly(true);
    cmbFrms = new QComboBox(this);
    cmbFrms->setEditable(false);
    txtDeductor = box(this, 75);
    CmdShow = new QPushButton(QStringLiteral("Sho&w"), this);
    top->addWidget(new QLabel(QStringLiteral("Year ended on 31/03/"), this), 0, 0);
    top->addWidget(txtYrEnd, 0, 1);
    top->addWidget(new QLabel(QStringLiteral("Form No"), this), 1, 0);
    top->addWidget(cmbFrms, 1, 1);
    top->addWidget(new QLabel(tds::shell::sharedWords().deductor + QStringLiteral(" Name"), this), 2, 0);
    top->addWidget(txtDeductor, 2, 1, 1, 2);
    top->addWidget(CmdShow, 2, 3);

    auto* quarters = new QGridLayout;
    outer->addLayout(quarters);
    quarters->addWidget(new QLabel(QStringLiteral("Receipt No."), this), 0, 1);
    quarters->addWidget(new QLabel(QStringLiteral("Token No"), this), 0, 2);
    quarters->addWidget(new QLabel(QStringLiteral("Certificate Date"), this), 0, 3);
    const QString rows[] = {QStringLiteral("Quarter 1"), QStringLiteral("Quarter 2"), QStringLiteral("Quarter 3"),
                            QStringLiteral("Quarter 4")};
    for (int q = 0; q < 4; ++q) {
        txtAckQtr[size_t(q)] = box(this, 15);
        txtRcptQtr[size_t(q)] = box(this, 15);
        txtAckDtQtr[size_t(q)] = box(this, 10);
        quarters->addWidget(new QLabel(rows[q], this), q + 1, 0);
        quarters->addWidget(txtAckQtr[size_t(q)], q + 1, 1);
        quarters->addWidget(txtRcptQtr[size_t(q)], q + 1, 2);
        quarters->addWidget(txtAckDtQtr[size_t(q)], q + 1, 3);
    }
    auto* foot = new QGridLayout;
    outer->addLayout(foot);
    txtPlace = box(this, 50);
    txtRepDate = box(this, 10);
    foot->addWidget(new QLabel(QStringLiteral("Place"), this), 0, 0);
    foot->addWidget(txtPlace, 0, 1);
    foot->addWidget(new QLabel(QStringLiteral("Date"), this), 1, 0);
    foot->addWidget(txtRepDate, 1, 1);
    auto* buttons = new QHBoxLayout;
    outer->addLayout(buttons);
    buttons->addStretch();
    cmdOk = new QPushButton(QStringLiteral("Save"), this);
    cmdCancel = new QPushButton(QStringLiteral("Close"), this);
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdCancel);
    for (QPushButton* b : {CmdShow, cmdOk, cmdCancel}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }

    QWidget* order[] = {txtYrEnd,       cmbFrms,        txtDeductor,    CmdShow,        txtAckQtr[0],
                        txtRcptQtr[0],  txtAckDtQtr[0], txtAckQtr[1],   txtRcptQtr[1],  txtAckDtQtr[1],
                        txtAckQtr[2],   txtRcptQtr[2],  txtAckDtQtr[2], txtAckQtr[3],   txtRcptQtr[3],
                        txtAckDtQtr[3], txtPlace,       txtRepDate,     cmdOk,          cmdCancel};
    for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);

    // Receipt numbers in capitals, token numbers digits and "-", dates
    // through the date mask.
    for (int q = 0; q < 4; ++q) {
        DIZO_Main::InstallSelectOnFocus(txtAckQtr[size_t(q)]);
        DIZO_Main::InstallKeyFilter(txtAckQtr[size_t(q)], [](QLineEdit*, int& key) {
            if (key > 32) key = QChar(key).toUpper().unicode();
        });
        DIZO_Main::InstallSelectOnFocus(txtRcptQtr[size_t(q)]);
        DIZO_Main::InstallNumericKey(txtRcptQtr[size_t(q)], 0);
        DIZO_Main::InstallSelectOnFocus(txtAckDtQtr[size_t(q)]);
        DIZO_Main::InstallDateMask(txtAckDtQtr[size_t(q)]);
        txtAckDtQtr[size_t(q)]->installEventFilter(this);
    }
    DIZO_Main::InstallDateMask(txtRepDate);
    txtRepDate->installEventFilter(this);
    txtDeductor->installEventFilter(this);

    connect(CmdShow, &QPushButton::clicked, this, [this] { LoadAckDetails(); });
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { reject(); });
    // The boxes belong to the key they were loaded from: another form
    // loads its own rows.
    connect(cmbFrms, &QComboBox::currentIndexChanged, this, [this](int) { reloadForNewKey(); });

    DIZO_Main::SetFormFont(this, QString());
    txtYrEnd->setText(DIZO_Main::PrevEnd);
    QStringList forms{QStringLiteral("24Q"), QStringLiteral("26Q"), QStringLiteral("27Q")};
    if (DIZO_Main::TCSEnabled) forms << QStringLiteral("27EQ");
    {
        const QSignalBlocker quiet(cmbFrms);
        cmbFrms->addItems(forms);
        // The program started for collectors opens on their own form.
        cmbFrms->setCurrentIndex(DIZO_Main::TCSEnabled ? int(forms.size()) - 1 : 0);
    }
    Color_Schemes::ApplyColorScheme(this, false, false);
    DIZO_Main::ApplySkin(this);
}

QString frmAckDetails::FormCode() const {
    const QString t = cmbFrms->currentText();
    return t.left(t.size() - 1);
}

int frmAckDetails::DeductorCode() const {
    return int(tds::values::numericValueDouble(txtDeductor->property("Tag").toString()));
}

bool frmAckDetails::CheckDetails() {
    auto refuse = [this](const QString& text, QWidget* focus) {
        tds::ui::msgBox(text, MsgButtons::OK, MsgIcon::Exclamation, QString(), this);
        focus->setFocus();
        return false;
    };
    if (txtYrEnd->text().trimmed().isEmpty()) return refuse(QStringLiteral("Enter the Year ended."), txtYrEnd);
    if (cmbFrms->currentIndex() < 0) return refuse(QStringLiteral("Select the Form."), cmbFrms);
    if (DeductorCode() == 0) return refuse(QStringLiteral("Select the Deductor."), txtDeductor);
    return true;
}

void frmAckDetails::ChooseDeductor() {
    try {
        const DeductorPick pick = pickDeductorInto(txtDeductor);
        if (pick == DeductorPick::Unchanged) return;
        if (pick == DeductorPick::Cleared) {
            // No deductor: the boxes belong to none either.
            ClearDetails(true);
            txtDeductor->setFocus();
            return;
        }
    } catch (const std::exception& e) {
        modError::LogError(modError::ErrorText(e), kName + QStringLiteral("- ChooseDeductor"));
        return;
    }
    focusNextChild();
    reloadForNewKey();
}

void frmAckDetails::reloadForNewKey() {
    if (DeductorCode() != 0) LoadAckDetails();
    else ClearDetails(false);
}

void frmAckDetails::ClearDetails(bool clearDeductor) {
    for (int q = 0; q < 4; ++q)
        for (QLineEdit* e : {txtAckQtr[size_t(q)], txtRcptQtr[size_t(q)], txtAckDtQtr[size_t(q)]}) e->clear();
    txtPlace->clear();
    txtRepDate->clear();
    loaded_ = {};
    loadedDates_ = {};
    if (clearDeductor) {
        txtDeductor->clear();
        txtDeductor->setProperty("Tag", QString());
    }
}

bool frmAckDetails::LoadAckDetails() {
    if (!CheckDetails()) return false;
    ClearDetails(false);
    const Key key{DeductorCode(), yearText(txtYrEnd->text()), FormCode()};
    const bool salary = key.form == QLatin1String("24");
    try {
        tds::db::Recordset rs = conn().query(
            QStringLiteral("SELECT FQuarter, QtrAckNo, RecptNo, RDate, Place FROM DEDUCTOR_TRANS WHERE DrCode = ? AND "
                           "Prev_Year = ? AND FMNo = ? ORDER BY SRNO"),
            {Value(key.drCode), Value(key.year), Value(key.form)});
        for (; !rs.eof(); rs.moveNext()) {
            const int q = rs.field(QStringLiteral("FQuarter")).toInt();
            if (q >= 1 && q <= 4) {
                txtAckQtr[size_t(q - 1)]->setText(rs.text(QStringLiteral("QtrAckNo")));
                txtRcptQtr[size_t(q - 1)]->setText(rs.text(QStringLiteral("RecptNo")));
                if (salary) txtAckDtQtr[size_t(q - 1)]->setText(shownDate(rs.field(QStringLiteral("RDate")).toText()));
                if (q == 4 && salary) txtRepDate->setText(shownDate(rs.field(QStringLiteral("RDate")).toText()));
            }
            if (txtPlace->text().isEmpty()) txtPlace->setText(rs.text(QStringLiteral("Place")));
        }
        if (!salary) {
            // What Save writes is what is shown: the quarter's stored
            // certificate date.
            const QString dated = QStringLiteral("SELECT DtTaxCert FROM Deductee_Trans WHERE DrCode = ? AND Prev_Year = ? "
                                                 "AND FMNo = ? AND DtTaxCert IS NOT NULL AND TRIM(DtTaxCert) <> ''");
            for (int q = 1; q <= 4; ++q) {
                const tds::db::Recordset d = conn().query(dated + QStringLiteral(" AND FQuarter = ? ORDER BY SRNO LIMIT 1"),
                                                          {Value(key.drCode), Value(key.year), Value(key.form), Value(q)});
                if (!d.eof()) txtAckDtQtr[size_t(q - 1)]->setText(shownDate(d.field(0).toText()));
            }
            const tds::db::Recordset first = conn().query(dated + QStringLiteral(" ORDER BY SRNO LIMIT 1"),
                                                          {Value(key.drCode), Value(key.year), Value(key.form)});
            if (!first.eof()) txtRepDate->setText(shownDate(first.field(0).toText()));
        }
        loaded_ = key;
        for (int q = 0; q < 4; ++q) loadedDates_[size_t(q)] = txtAckDtQtr[size_t(q)]->text();
        return true;
    } catch (const std::exception& e) {
        ClearDetails(false);
        modError::LogError(modError::ErrorText(e), kName + QStringLiteral("- LoadAckDetails"));
        return false;
    }
}

bool frmAckDetails::SaveAckDetails() {
    // Nothing loaded, nothing to write back.
    if (!loaded_.valid()) return false;
    const Key& key = loaded_;
    try {
        tds::db::Transaction t(conn());
        for (int q = 1; q <= 4; ++q)
            conn().execute(QStringLiteral("UPDATE DEDUCTOR_TRANS SET QtrAckNo = ?, RecptNo = ?, Place = ? WHERE DrCode = ? "
                                          "AND Prev_Year = ? AND FMNo = ? AND FQuarter = ?"),
                           {Value(txtAckQtr[size_t(q - 1)]->text()), Value(txtRcptQtr[size_t(q - 1)]->text()),
                            Value(txtPlace->text()), Value(key.drCode), Value(key.year), Value(key.form), Value(q)});
        if (key.form != QLatin1String("24")) {
            for (int q = 1; q <= 4; ++q) {
                const QString typed = txtAckDtQtr[size_t(q - 1)]->text().trimmed();
                if (typed == loadedDates_[size_t(q - 1)].trimmed()) continue;
                const QString iso = tds::values::dmyToIso(typed);
                if (iso.isEmpty()) continue;
                conn().execute(QStringLiteral("UPDATE Deductee_Trans SET DtTaxCert = ? WHERE DrCode = ? AND Prev_Year = ? "
                                              "AND FMNo = ? AND FQuarter = ?"),
                               {Value(iso), Value(key.drCode), Value(key.year), Value(key.form), Value(q)});
            }
        } else {
            conn().execute(QStringLiteral("UPDATE DEDUCTOR_TRANS SET RDate = ?, Place = ? WHERE DrCode = ? AND "
                                          "Prev_Year = ? AND FMNo = ? AND FQuarter = 4"),
                           {storedDate(txtRepDate->text()), Value(txtPlace->text()), Value(key.drCode),
                            Value(key.year), Value(key.form)});
        }
        t.commit();
        return true;
    } catch (const std::exception& e) {
        modError::LogError(modError::ErrorText(e), kName + QStringLiteral("- SaveAckDetails"));
        return false;
    }
}

void frmAckDetails::cmdOk_Click() {
    if (!CheckDetails()) return;
    // A failed save keeps the boxes, so nothing typed is lost.
    const QString told = QStringLiteral("The acknowledgement details of %1 (%2) saved.")
                             .arg(txtDeductor->text().trimmed(), cmbFrms->currentText());
    if (SaveAckDetails()) {
        ClearDetails(true);
        DIZO_Main::TellDone(told);
    }
    cmbFrms->setFocus();
}

bool frmAckDetails::certificateDateLeft(int q) {
    QLineEdit* e = txtAckDtQtr[size_t(q)];
    if (e->text().trimmed().isEmpty() || DIZO_Main::IsValidDate(e->text())) return true;
    e->setFocus();
    return false;
}

void frmAckDetails::repDateLeft() {
    const QString t = txtRepDate->text();
    if (!tds::values::parseDmy(t.trimmed()))
        tds::ui::msgBox(QStringLiteral("Invalid Date"), MsgButtons::OK, MsgIcon::Information,
                        QStringLiteral("Invalid Date"), this);
    else if (t.size() > 10)
        tds::ui::msgBox(QStringLiteral("Enter Date in dd/mm/yyyy format"), MsgButtons::OK, MsgIcon::Information,
                        QString(), this);
}

bool frmAckDetails::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtDeductor && event->type() == QEvent::KeyPress &&
        keyOpensDeductorList(static_cast<QKeyEvent*>(event))) {
        // Every key opens the pick list; none is typed.
        ChooseDeductor();
        return true;
    }
    if (event->type() == QEvent::FocusOut) {
        for (int q = 0; q < 4; ++q)
            if (watched == txtAckDtQtr[size_t(q)]) certificateDateLeft(q);
        if (watched == txtRepDate) repDateLeft();
    }
    return CertificateDialog::eventFilter(watched, event);
}

} // namespace tds::certificates
