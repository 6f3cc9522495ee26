#include "certificates/frmCertNo.h"

#include "certificates/WindowSupport.h"

#include "certificates/DeductorBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "certificates/CertificateFill.h"
#include "certificates/CertificateWork.h"
#include "certificates/frm16A_Q.h"
#include "masters/frmLister.h"
#include "platform/core/values.h"
#include "platform/db/connection.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/grid.h"
#include "platform/ui/units.h"
#include "shell/Color_Schemes.h"
#include "shell/DIZO_Input.h"
#include "shell/DIZO_Main.h"
#include "shell/PartyWords.h"
#include "shell/WindowHelpers.h"
#include "shell/modError.h"

namespace tds::certificates {

namespace {

const QString kName = QStringLiteral("frmCertNo");


const WindowLog logFailure{kName};

const char* const kQuarters[] = {"All", "Apr - Jun", "Jul - Sep", "Oct - Dec", "Jan - Mar"};
const char* const kAckTexts[] = {"Apr - Jun ", "Jul - Sep ", "Oct - Dec ", "Jan - Mar "};

} // namespace

frmCertNo* frmCertNo::instance() { return openCopy<frmCertNo>().data(); }

frmCertNo::DeductorList& frmCertNo::deductorList() { return deductorPickList(); }

frmCertNo::DeducteeList& frmCertNo::deducteeList() {
    static DeducteeList list = [](int left, int top, bool byName, int drCode) {
        return tds::masters::frmLister::ShowDeductees(left, top, byName, drCode);
    };
    return list;
}

frmCertNo* frmCertNo::ShowWindow(QWidget* owner) {
    frmCertNo* w = instance();
    if (!w) {
        w = new frmCertNo(owner);
        w->setAttribute(Qt::WA_DeleteOnClose);
        openCopy<frmCertNo>() = w;
    }
    DIZO_Main::ShowInFront(w);
    return w;
}

frmCertNo::frmCertNo(QWidget* parent) : QDialog(parent) {
    setObjectName(kName);
    setWindowTitle(QStringLiteral("Certificate Number"));
    auto* outer = new QVBoxLayout(this);
    auto* top = new QGridLayout;
    outer->addLayout(top);
    txtYrEnd = new QLineEdit(this);
    txtYrEnd->setMaxLength(4);
    top->addWidget(new QLabel(QStringLiteral("Year ended on 31/03/"), this), 0, 0);
    top->addWidget(txtYrEnd, 0, 1);
    auto* forms = new QGroupBox(this);
    forms->setObjectName(QStringLiteral("frmforms"));
    auto* formRow = new QHBoxLayout(forms);
    const char* const formCaptions[] = {"26Q", "27Q", "27EQ"};
    for (int i = 0; i < 3; ++i) {
        Opt2627Q[i] = new QRadioButton(QString::fromLatin1(formCaptions[i]), forms);
        formRow->addWidget(Opt2627Q[i]);
    }
    // The program started for collectors opens on their statement.
    Opt2627Q[DIZO_Main::TCSEnabled ? 2 : 0]->setChecked(true);
    top->addWidget(forms, 0, 2);
    cmbQuarter = new QComboBox(this);
    for (const char* q : kQuarters) cmbQuarter->addItem(QString::fromLatin1(q));
    cmbQuarter->setCurrentIndex(-1);
    auto* quarter = new QHBoxLayout;
    quarter->setContentsMargins(0, 0, 0, 0);
    quarter->addWidget(new QLabel(QStringLiteral("Quarter"), this));
    quarter->addWidget(cmbQuarter, 1);
    top->addLayout(quarter, 0, 3);
    txtDeductor = new QLineEdit(this);
    chkRevised = new QCheckBox(QStringLiteral("&Revised"), this);
    // Every non-salary form's certificates are numbered here: the shared words.
    const tds::shell::PartyWords& words = tds::shell::sharedWords();
    top->addWidget(new QLabel(words.reword(QStringLiteral("Deductor Name ")), this), 1, 0);
    top->addWidget(txtDeductor, 1, 1, 1, 2);
    top->addWidget(chkRevised, 1, 3);
    txtDeductee = new QLineEdit(this);
    CmdShow = new QPushButton(QStringLiteral("&Show"), this);
    top->addWidget(new QLabel(words.reword(QStringLiteral("Deductee Name ")), this), 2, 0);
    top->addWidget(txtDeductee, 2, 1, 1, 2);
    top->addWidget(CmdShow, 2, 3);

    flx = new tds::ui::FlexGrid(this);
    flx->setObjectName(QStringLiteral("flx"));
    outer->addWidget(flx, 1);

    auto* bottom = new QHBoxLayout;
    outer->addLayout(bottom);
    auto* acks = new QVBoxLayout;
    bottom->addLayout(acks);
    chkPrintAcknowledgement = new QCheckBox(QStringLiteral("Print &Acknowledgement"), this);
    chkPrintAcknowledgement->setChecked(true);
    chkPrintAcknowledgement->setToolTip(QStringLiteral("Show / Hide Acknowledgement No in your Form 16 A Return"));
    lstAckNo = new QListWidget(this);
    lstAckNo->setMaximumHeight(90);
    acks->addWidget(chkPrintAcknowledgement);
    acks->addWidget(lstAckNo);
    auto* buttons = new QVBoxLayout;
    bottom->addLayout(buttons);
    chkSelAll = new QCheckBox(QStringLiteral("Select &All"), this);
    pbr = new QProgressBar(this);
    pbr->setVisible(false);
    cmdPreview = new QPushButton(QStringLiteral("&Preview"), this);
    CmdClose = new QPushButton(QStringLiteral("&Close"), this);
    buttons->addWidget(chkSelAll);
    buttons->addWidget(pbr);
    buttons->addWidget(cmdPreview);
    buttons->addWidget(CmdClose);
    for (QPushButton* b : {CmdShow, cmdPreview, CmdClose}) b->setAutoDefault(false);

    DIZO_Main::InstallNumericKey(txtYrEnd, 0);
    txtDeductor->installEventFilter(this);
    txtDeductee->installEventFilter(this);
    connect(CmdShow, &QPushButton::clicked, this, [this] { CmdShow_Click(); });
    connect(cmdPreview, &QPushButton::clicked, this, [this] { cmdPreview_Click(); });
    connect(CmdClose, &QPushButton::clicked, this, [this] { close(); });
    connect(chkSelAll, &QCheckBox::toggled, this, [this](bool on) { SelectAllCertificates(flx, on); });
    connect(flx, &tds::ui::FlexGrid::rowColChange, this, [this] { followCell(); });
    WireCertificateGridKeys(this, flx, [this] { return loading_; });
    connect(flx, &tds::ui::FlexGrid::keyDown, this, [this](int key, Qt::KeyboardModifiers) {
        // Enter goes from the date to the number, and from the number to
        // the next row's date.
        if (key != Qt::Key_Return && key != Qt::Key_Enter) return;
        const int r = flx->Row();
        if (flx->Col() == CertColDate) {
            flx->select(r, CertColCertNo);
            flx->cancelKey();
        } else if (flx->Col() == CertColCertNo) {
            flx->select(r + 1 < flx->Rows() ? r + 1 : r, CertColDate);
            flx->cancelKey();
        }
    });

    LayOutCertificateGrid(flx, chosenForm());
    // An empty grid takes the words of the form chosen; a shown one keeps
    // those of its rows until the next Show.
    for (QRadioButton* o : Opt2627Q)
        connect(o, &QRadioButton::toggled, this, [this](bool on) {
            if (on && flx->Rows() <= 1) LayOutCertificateGrid(flx, chosenForm());
        });
    txtYrEnd->setText(DIZO_Main::PrevEnd);
    Color_Schemes::ApplyColorScheme(this, false, false);
    DIZO_Main::ApplySkin(this);
}

void frmCertNo::followCell() {
    const int r = flx->Row();
    const int c = flx->Col();
    bool on = r >= 1 && c != CertColName && c != CertColDeCode && c != CertColStoredDate && c != CertColStoredSection;
    if ((c == CertColDate || c == CertColCertNo || c == CertColSelect) && !CertificateRowNamed(flx, r)) on = false;
    flx->setEditable(on);
}

int frmCertNo::deductorCode() const {
    return int(tds::values::numericValueDouble(txtDeductor->property("Tag").toString()));
}

bool frmCertNo::CheckEntry() {
    // What is missing is said, then the box it belongs in takes the focus.
    auto missing = [this](const QString& message, QWidget* box) {
        tds::ui::msgBox(message, tds::ui::MsgButtons::OK, tds::ui::MsgIcon::Exclamation, QString(), this);
        box->setFocus();
        return false;
    };
    if (txtDeductor->property("Tag").toString().isEmpty())
        return missing(QStringLiteral("Select the Deductor."), txtDeductor);
    if (txtYrEnd->text().trimmed().isEmpty()) return missing(QStringLiteral("Enter the Year End."), txtYrEnd);
    if (cmbQuarter->currentIndex() < 0) return missing(QStringLiteral("Select the Quarter."), cmbQuarter);
    return true;
}

void frmCertNo::CmdShow_Click() {
    LayOutCertificateGrid(flx, chosenForm());
    shown_ = false;
    if (!CheckEntry()) return;
    LoadDetails();
    SetPeriod();
}

QString frmCertNo::chosenForm() const {
    return Opt2627Q[0]->isChecked() ? QStringLiteral("26") : Opt2627Q[1]->isChecked() ? QStringLiteral("27") : QStringLiteral("27E");
}

bool frmCertNo::LoadDetails() {
    formNo_ = chosenForm();
    quarter_ = cmbQuarter->currentIndex();
    drCode_ = deductorCode();
    year_ = QString::number(qint64(tds::values::numericValueDouble(txtYrEnd->text())));
    revised_ = chkRevised->isChecked();
    shown_ = true;
    const qint64 deCode = qint64(tds::values::numericValueDouble(txtDeductee->property("Tag").toString()));
    const QString table = revised_ ? QStringLiteral("Deductee_Trans_CORR") : QStringLiteral("Deductee_Trans");
    loading_ = true;
    struct Done { bool& f; ~Done() { f = false; } } done{loading_};
    bool ok = true;
    try {
        // One row per deductee, section and furnishing date, by the real
        // date (a text that is no date, and no date, last); the number is
        // the first one stored for the group.
        QString sql = QStringLiteral("SELECT t.DeCode, m.DNAME, m.DECODE AS Known, t.SecCode, IFNULL(t.DtTaxCert, '') AS Dt, "
                                     "MIN(t.CertNo) AS CertNo, GROUP_CONCAT(DISTINCT TRIM(IFNULL(t.COLLCODE, ''))) AS Codes "
                                     "FROM %1 t LEFT JOIN DEDUCTEE_MASTER m ON m.DECODE = t.DeCode "
                                     "WHERE t.DrCode = ? AND t.Prev_Year = ? AND t.FMNo = ?")
                          .arg(table);
        tds::db::Params p{Value(drCode_), Value(year_), Value(formNo_)};
        if (deCode != 0) {
            sql += QStringLiteral(" AND t.DeCode = ?");
            p.push_back(Value(deCode));
        }
        if (quarter_ != 0) {
            sql += QStringLiteral(" AND t.FQuarter = ?");
            p.push_back(Value(quarter_));
        }
        sql += QStringLiteral(" GROUP BY t.DeCode, t.SecCode, IFNULL(t.DtTaxCert, '') ORDER BY "
                              "CASE WHEN date(Dt) IS NULL THEN 1 ELSE 0 END, date(Dt), Dt, t.SecCode, t.DeCode");
        tds::db::Recordset rs = conn().query(sql, p);
        for (; !rs.eof(); rs.moveNext()) {
            flx->addItem(QString());
            const int r = flx->Rows() - 1;
            if (!rs.field(QStringLiteral("Known")).isNull()) {
                flx->setTextMatrix(r, CertColDeCode, rs.text(QStringLiteral("DeCode")));
                flx->setTextMatrix(r, CertColName, rs.text(QStringLiteral("DNAME")));
            }
            SetCertificateSection(flx, r, formNo_, rs.text(QStringLiteral("SecCode")),
                                  rs.text(QStringLiteral("Codes")).split(u','));
            flx->setTextMatrix(r, CertColDate, shownDate(rs.text(QStringLiteral("Dt"))));
            flx->setTextMatrix(r, CertColStoredDate, rs.text(QStringLiteral("Dt")));
            flx->setTextMatrix(r, CertColCertNo, rs.text(QStringLiteral("CertNo")));
            flx->setTextMatrix(r, CertColSelect, QStringLiteral("False"));
        }
        LoadAckList();
    } catch (const std::exception& e) {
        logFailure(e, "- LoadDetails");
        ok = false;
    }
    return ok;
}

void frmCertNo::SetPeriod() {
    const int y = year_.toInt();
    switch (quarter_) {
    case 1: periodFrom_ = QStringLiteral("01/04/%1").arg(y - 1); periodTo_ = QStringLiteral("30/06/%1").arg(y - 1); break;
    case 2: periodFrom_ = QStringLiteral("01/07/%1").arg(y - 1); periodTo_ = QStringLiteral("30/09/%1").arg(y - 1); break;
    case 3: periodFrom_ = QStringLiteral("01/10/%1").arg(y - 1); periodTo_ = QStringLiteral("31/12/%1").arg(y - 1); break;
    case 4: periodFrom_ = QStringLiteral("01/01/%1").arg(y); periodTo_ = QStringLiteral("31/03/%1").arg(y); break;
    default: periodFrom_ = QStringLiteral("01/04/%1").arg(y - 1); periodTo_ = QStringLiteral("31/03/%1").arg(y); break;
    }
}

void frmCertNo::LoadAckList() {
    lstAckNo->clear();
    const QString sql = revised_ ? QStringLiteral("SELECT FQuarter, QtrAckNo FROM DEDUCTOR_TRANS_CORR WHERE DrCode = ? AND "
                                                  "Prev_Year = ? AND FMNo = ?")
                                 : QStringLiteral("SELECT DISTINCT FQuarter, QtrAckNo FROM DEDUCTOR_TRANS WHERE DrCode = ? "
                                                  "AND Prev_Year = ? AND FMNo = ?");
    tds::db::Recordset rs = conn().query(sql, {Value(drCode_), Value(year_), Value(formNo_)});
    for (; !rs.eof(); rs.moveNext()) {
        const int q = rs.field(QStringLiteral("FQuarter")).toInt();
        if (q < 1 || q > 4) continue;
        auto* item = new QListWidgetItem(QString::fromLatin1(kAckTexts[q - 1]) + rs.text(QStringLiteral("QtrAckNo")), lstAckNo);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
}

frmCertNo::PreviewWork frmCertNo::previewWork() const {
    PreviewWork w;
    w.drCode = drCode_;
    w.year = year_;
    w.formNo = formNo_;
    w.quarter = quarter_;
    w.revised = revised_;
    w.periodFrom = periodFrom_;
    w.periodTo = periodTo_;
    for (int r = 1; r < flx->Rows(); ++r) {
        if (!CertificateRowNamed(flx, r) || !CertificateRowTicked(flx, r)) continue;
        const QString date = storedDateText(flx->TextMatrix(r, CertColDate));
        w.rows.push_back({r, flx->TextMatrix(r, CertColCertNo), date, CertificateSection(flx, r),
                          flx->TextMatrix(r, CertColStoredDate), flx->TextMatrix(r, CertColDeCode).toLongLong()});
        // The fill finds the rows by the date they now carry.
        w.ticked.push_back({w.rows.back().deCode, w.rows.back().section, date});
    }
    return w;
}

void frmCertNo::UpdateDeducteeDetails(tds::db::Connection& db, const PreviewWork& w, const WorkStep& step) {
    const QString table = w.revised ? QStringLiteral("Deductee_Trans_CORR") : QStringLiteral("Deductee_Trans");
    // By the deductee's index, not the statement's (see frm16A_Q).
    QString sql = QStringLiteral("UPDATE %1 SET CertNo = ?, DtTaxCert = ? WHERE +DrCode = ? AND +Prev_Year = ? AND +FMNo = ? "
                                 "AND SecCode = ? AND DeCode = ? AND IFNULL(DtTaxCert, '') = ?")
                      .arg(table);
    if (w.quarter != 0) sql += QStringLiteral(" AND +FQuarter = ?");
    int done = 0;
    for (const Numbered& n : w.rows) {
        step(++done);
        tds::db::Params p{Value(n.certNo), n.date.isEmpty() ? Value() : Value(n.date), Value(w.drCode), Value(w.year),
                          Value(w.formNo), Value(n.section), Value(n.deCode), Value(n.storedDate)};
        if (w.quarter != 0) p.push_back(Value(w.quarter));
        db.execute(sql, p);
    }
}

void frmCertNo::SaveDetails(tds::db::Connection& db, const PreviewWork& w, const WorkStep& step) {
    CertificateFill fill;
    fill.drCode = w.drCode;
    fill.year = w.year;
    fill.form = w.formNo;
    fill.fQuarter = w.quarter;
    fill.revised = w.revised;
    fill.lookUpSectionId = true;
    fill.copyChallanColumns = false;
    fill.trimTexts = false;
    fill.periodFrom = Value(w.periodFrom);
    fill.periodTo = Value(w.periodTo);
    const int base = int(w.rows.size());
    fill.progress = [&step, base](int done, int) { step(base + done); };
    FillCertificateWorkTableIn(db, fill, w.ticked);
}

QStringList frmCertNo::AckFormulas() const {
    QStringList out;
    for (int i = 0; i < lstAckNo->count() && i < 4; ++i) {
        const QListWidgetItem* item = lstAckNo->item(i);
        const QString first = item->text().left(3).toUpper();
        const int q = first == u"APR" ? 1 : first == u"JUL" ? 2 : first == u"OCT" ? 3 : first == u"JAN" ? 4 : 0;
        if (q == 0) continue;
        out << QStringLiteral("AQ%1 = %2").arg(q).arg(item->checkState() == Qt::Checked ? QStringLiteral("True")
                                                                                         : QStringLiteral("False"));
    }
    return out;
}

bool frmCertNo::ReportPrint() {
    try {
        const bool detailed = tds::ui::msgBox(QStringLiteral("Do you want the Detailed Report?"), MsgButtons::YesNo,
                                              MsgIcon::Question, QStringLiteral("Report"), this) == MsgResult::Yes;
        const auto [file, title] = frm16A_Q::reportFor(formNo_, year_.toInt(), detailed);
        tds::returns::runReport(file, title, AckFormulas(), true, ReportTarget, this);
        return true;
    } catch (const std::exception& e) {
        logFailure(e, "- ReportPrint");
        return false;
    }
}

void frmCertNo::cmdPreview_Click() {
    if (!shown_) return;
    bool any = false;
    for (int r = 1; r < flx->Rows() && !any; ++r) any = CertificateRowTicked(flx, r);
    if (!any) return;
    const PreviewWork work = previewWork();
    // The numbers and dates of the ticked certificates and the fill, in one
    // transaction aside from the windows' thread, with the bar and a
    // Cancel: cancelled or failed, nothing of it is kept and nothing is
    // printed (an earlier fill is never printed in its place).
    const int steps = int(work.rows.size() + work.ticked.size());
    WorkEnd end = WorkEnd::Cancelled;
    try {
        end = RunCertificateWork(conn(), pbr, steps, frm16A_Q::reportFor(formNo_, year_.toInt(), true).second, this,
                                 [&work](tds::db::Connection& db, const WorkStep& step) {
                                     UpdateDeducteeDetails(db, work, step);
                                     SaveDetails(db, work, step);
                                 });
    } catch (const std::exception& e) {
        logFailure(e, "- SaveDetails");
        return;
    }
    if (end == WorkEnd::Cancelled) return;
    // The rows now carry the new date: later writes and the fill find
    // them by it.
    for (const Numbered& n : work.rows) flx->setTextMatrix(n.gridRow, CertColStoredDate, n.date);
    if (end == WorkEnd::Kept) ReportPrint();
}

void frmCertNo::chooseDeductor() {
    try {
        const DeductorPick pick = pickDeductorInto(txtDeductor);
        if (pick == DeductorPick::Cleared) txtDeductor->setFocus();
        else if (pick == DeductorPick::Chosen) focusNextChild();
    } catch (const std::exception& e) {
        logFailure(e, "- txtDeductor_KeyPress");
    }
}

void frmCertNo::chooseDeductee() {
    const int left = tds::ui::twipsFromPixels(x() + txtDeductee->x(), this);
    const int top = tds::ui::twipsFromPixels(txtDeductee->y(), this, Qt::Vertical);
    const QString answer = deducteeList() ? deducteeList()(left, top, true, deductorCode()) : QString();
    if (answer.trimmed().isEmpty()) return;
    try {
        const tds::db::Recordset rs = conn().query(QStringLiteral("SELECT DNAME, DECODE FROM DEDUCTEE_MASTER WHERE DECODE = ?"),
                                                   {Value(qint64(tds::values::numericValueDouble(answer)))});
        if (rs.eof()) {
            txtDeductee->clear();
            txtDeductee->setProperty("Tag", QString());
            txtDeductee->setFocus();
            return;
        }
        txtDeductee->setText(rs.text(QStringLiteral("DNAME")));
        txtDeductee->setProperty("Tag", rs.text(QStringLiteral("DECODE")));
        focusNextChild();
    } catch (const std::exception& e) {
        logFailure(e, "- txtDeductee_KeyPress");
    }
}

bool frmCertNo::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == txtDeductor || watched == txtDeductee) && event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        const bool moves = k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab || k->key() == Qt::Key_Escape;
        if (moves) return QDialog::eventFilter(watched, event);
        if (watched == txtDeductor && keyOpensDeductorList(k, {Qt::Key_Return, Qt::Key_Enter})) {
            chooseDeductor();   // every key opens the list; none is typed
            return true;
        }
        if (watched == txtDeductee) {
            if (enter) return true;
            if (!k->text().isEmpty()) chooseDeductee();
            return k->key() != Qt::Key_Backspace && k->key() != Qt::Key_Delete ? true
                                                                                 : QDialog::eventFilter(watched, event);
        }
    }
    if (watched == txtDeductee && event->type() == QEvent::FocusOut && txtDeductee->text().trimmed().isEmpty())
        txtDeductee->setProperty("Tag", QStringLiteral("0"));
    return QDialog::eventFilter(watched, event);
}

void frmCertNo::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (focusWidget() != flx) focusNextChild();
        return;
    }
    if (event->key() == Qt::Key_Escape) return;
    QDialog::keyPressEvent(event);
}

} // namespace tds::certificates
