#include "certificates/frm16A_Q.h"

#include "certificates/WindowSupport.h"

#include "certificates/CertificateFill.h"
#include "certificates/CertificateWork.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <optional>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/core/values.h"
#include "platform/db/connection.h"
#include "platform/db/dbutil.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/grid.h"
#include "shell/Color_Schemes.h"
#include "shell/DIZO_Input.h"
#include "shell/DIZO_Main.h"
#include "shell/DIZO_Validators.h"
#include "shell/ModInWords.h"
#include "shell/WindowHelpers.h"
#include "shell/frmMain.h"
#include "shell/modError.h"

namespace tds::certificates {

namespace {

const QString kName = QStringLiteral("frm16A_Q");
const WindowLog logFailure{kName};

Value storedDate(const QString& typed) { return Value(storedDateText(typed)); }

} // namespace

frm16A_Q* frm16A_Q::instance() { return openCopy<frm16A_Q>().data(); }

std::pair<QString, QString> frm16A_Q::reportFor(const QString& tag, int yearEnd, bool detailed) {
    const bool collection = tag == QLatin1String("27E");
    const QString form = collection ? QStringLiteral("27D") : QStringLiteral("16A");
    const QString title = QStringLiteral("Form No. ") + form;
    if (yearEnd > 2010) return {QStringLiteral("\\Report\\f%1Q_New.rpt").arg(form), title};
    return {QStringLiteral("\\Report\\f%1_Selected_Q%2.rpt").arg(form, detailed ? QString() : QStringLiteral("_Summary")),
            title};
}

frm16A_Q::frm16A_Q(QWidget* parent) : CertificateDialog(parent) {
    setObjectName(kName);
    auto* outer = new QVBoxLayout(this);
    Title = new QLabel(QStringLiteral("Form No. 16A Details"), this);
    QFont f = Title->font();
    f.setBold(true);
    f.setPointSize(12);
    Title->setFont(f);
    Title->setAlignment(Qt::AlignCenter);
    outer->addWidget(Title);
    auto* boxes = new QGridLayout;
    outer->addLayout(boxes);
    CircleLabel = new QLabel(this);
    CircleLabel->setWordWrap(true);
    Circle = new QLineEdit(this);
    PeriodFrom = new QLineEdit(this);
    PeriodTo = new QLineEdit(this);
    PeriodFrom->setMaxLength(10);
    PeriodTo->setMaxLength(10);
    boxes->addWidget(CircleLabel, 0, 0);
    boxes->addWidget(Circle, 0, 1, 1, 3);
    boxes->addWidget(new QLabel(QStringLiteral("Period From"), this), 1, 0);
    boxes->addWidget(PeriodFrom, 1, 1);
    boxes->addWidget(new QLabel(QStringLiteral("To"), this), 1, 2);
    boxes->addWidget(PeriodTo, 1, 3);
    CitLabel = new QLabel(QStringLiteral("CIT (TDS) Address"), this);
    CitAddr = new QLineEdit(this);
    CitCity = new QLineEdit(this);
    CitPin = new QLineEdit(this);
    Place = new QLineEdit(this);
    CitAddr->setObjectName(QStringLiteral("CitAddr"));
    CitCity->setObjectName(QStringLiteral("CitCity"));
    CitPin->setObjectName(QStringLiteral("CitPin"));
    Place->setObjectName(QStringLiteral("Place"));
    // The lengths of the statement's columns.
    CitAddr->setMaxLength(200);
    CitCity->setMaxLength(100);
    CitPin->setMaxLength(6);
    Place->setMaxLength(50);
    boxes->addWidget(CitLabel, 2, 0);
    boxes->addWidget(CitAddr, 2, 1, 1, 3);
    boxes->addWidget(new QLabel(QStringLiteral("City"), this), 3, 0);
    boxes->addWidget(CitCity, 3, 1);
    boxes->addWidget(new QLabel(QStringLiteral("Pin code"), this), 3, 2);
    boxes->addWidget(CitPin, 3, 3);
    boxes->addWidget(new QLabel(QStringLiteral("Place"), this), 4, 0);
    boxes->addWidget(Place, 4, 1, 1, 3);
    flx = new tds::ui::FlexGrid(this);
    flx->setObjectName(QStringLiteral("flx"));
    outer->addWidget(flx, 1);
    auto* buttons = new QHBoxLayout;
    outer->addLayout(buttons);
    chkSelAll = new QCheckBox(QStringLiteral("Select &All"), this);
    buttons->addWidget(chkSelAll);
    buttons->addStretch();
    pbr = new QProgressBar(this);
    pbr->setObjectName(QStringLiteral("pbr"));
    pbr->setVisible(false);
    buttons->addWidget(pbr, 1);
    cmdPrint = new QPushButton(QStringLiteral("&Preview"), this);
    cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    for (QPushButton* b : {cmdPrint, cmdClose}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    DIZO_Main::InstallProperCase(Circle);
    DIZO_Main::InstallNumericKey(CitPin, 0, 1);
    for (QLineEdit* e : {Circle, PeriodFrom, PeriodTo, CitAddr, CitCity, CitPin, Place}) DIZO_Main::InstallSelectOnFocus(e);
    for (QLineEdit* e : {PeriodFrom, PeriodTo}) {
        DIZO_Main::InstallDateMask(e);
        e->installEventFilter(this);
    }
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { close(); });
    connect(chkSelAll, &QCheckBox::toggled, this, [this](bool) { chkSelAll_Click(); });
    connect(flx, &tds::ui::FlexGrid::rowColChange, this, [this] { followCell(); });
    WireCertificateGridKeys(this, flx, [this] { return loading_; });
    setGridColumns();
}

void frm16A_Q::setGridColumns() { LayOutCertificateGrid(flx, tag_); }

void frm16A_Q::followCell() {
    // Only the number and the tick of a named row are edited.
    const int r = flx->Row();
    flx->setEditable(r >= 1 && named(r) && (flx->Col() == ColCertNo || flx->Col() == ColSelect));
}

bool frm16A_Q::named(int row) const { return CertificateRowNamed(flx, row); }
bool frm16A_Q::ticked(int row) const { return CertificateRowTicked(flx, row); }

void frm16A_Q::setKey(int code, const QString& yearEnd, const QString& tag, const QString& quarter, int fQuarter) {
    drCode_ = code;
    year_ = QString::number(qint64(tds::values::numericValueDouble(yearEnd)));
    tag_ = tag;
    quarter_ = quarter;
    fQuarter_ = fQuarter;
}

frm16A_Q* frm16A_Q::Show_16A(int code, const QString& yearEnd, const QString& tag, const QString& quarter,
                             const QString& deductorName, int fQuarter) {
    frm16A_Q* w = instance();
    try {
        if (!w) {
            w = new frm16A_Q(frmMain::existing());
            w->setAttribute(Qt::WA_DeleteOnClose);
            openCopy<frm16A_Q>() = w;
        }
        w->setKey(code, yearEnd, tag, quarter, fQuarter);
        w->setProperty("Tag", tag);
        const bool collection = tag == QLatin1String("27E");
        const int y = int(tds::values::numericValueDouble(yearEnd));
        w->setWindowTitle((collection ? QStringLiteral("Form No 27D     ") : QStringLiteral("Form No 16A     ")) +
                          deductorName + QStringLiteral("           P.Y. - ") + QString::number(y - 1) + u'-' + yearEnd);
        w->Title->setText(collection ? QStringLiteral("Form No. 27D Details") : QStringLiteral("Form No. 16A Details"));
        w->CircleLabel->setText((collection ? QStringLiteral("TCS") : QStringLiteral("TDS")) +
                                QStringLiteral(" Circle where annual return / statement u/s 206 is to be filed"));
        w->CitLabel->setText(collection ? QStringLiteral("CIT (TCS) Address") : QStringLiteral("CIT (TDS) Address"));
        // The load steps: fonts, grid, period of the quarter, colours.
        DIZO_Main::SetFormFont(w, QString());
        w->setGridColumns();
        const tds::returns::QuarterPeriod p = fQuarter == 0
                                                  ? tds::returns::QuarterPeriod{QStringLiteral("01/04/%1").arg(y - 1),
                                                                                QStringLiteral("31/03/%1").arg(y), 0}
                                                  : tds::returns::quarterPeriod(y, fQuarter - 1);
        if (fQuarter >= 0 && fQuarter <= 4) {
            w->PeriodFrom->setText(p.from);
            w->PeriodTo->setText(p.to);
        }
        w->chkSelAll->setChecked(false);
        Color_Schemes::ApplyColorScheme(w, false, false);
        DIZO_Main::ApplySkin(w);
        w->LoadDetails();
        DIZO_Main::ShowInFront(w);
    } catch (const std::exception& e) {
        logFailure(e, " - Show_16A");
    }
    return w;
}

void frm16A_Q::LoadParticulars() {
    for (QLineEdit* e : {CitAddr, CitCity, CitPin, Place}) e->clear();
    // The statement's own, else the deductor's latest statement that has
    // them: the commissioner and the place rarely change from year to year.
    const tds::db::Recordset rs = conn().query(
        QStringLiteral("SELECT CITAddr, CITCity, CITPin, Place FROM DEDUCTOR_TRANS WHERE DrCode = ? AND "
                       "(TRIM(IFNULL(CITAddr, '')) <> '' OR TRIM(IFNULL(Place, '')) <> '') ORDER BY "
                       "CASE WHEN Prev_Year = ? AND FMNo = ? AND FQuarter = ? THEN 0 WHEN Prev_Year = ? AND FMNo = ? "
                       "THEN 1 ELSE 2 END, CAST(Prev_Year AS INTEGER) DESC, FQuarter DESC, SRNO DESC LIMIT 1"),
        {Value(drCode_), Value(year_), Value(tag_), Value(fQuarter_), Value(year_), Value(tag_)});
    if (rs.eof()) return;
    CitAddr->setText(rs.text(QStringLiteral("CITAddr")));
    CitCity->setText(rs.text(QStringLiteral("CITCity")));
    CitPin->setText(rs.text(QStringLiteral("CITPin")));
    Place->setText(rs.text(QStringLiteral("Place")));
}

void frm16A_Q::Load16ADetails() {
    try {
        LoadParticulars();
        const tds::db::Recordset rs = conn().query(
            QStringLiteral("SELECT TDS_Circle, From_Period, To_Period FROM Form_16A WHERE DRCODE = ? AND Prev_Year = ? AND "
                           "FMNO = ? AND QUARTER = ? AND FQUARTER = ?"),
            {Value(drCode_), Value(year_), Value(tag_), Value(quarter_), Value(fQuarter_)});
        if (rs.eof()) return;
        Circle->setText(rs.text(QStringLiteral("TDS_Circle")));
        if (fQuarter_ == 0) {
            const QString from = shownDate(rs.text(QStringLiteral("From_Period")));
            const QString to = shownDate(rs.text(QStringLiteral("To_Period")));
            if (!from.isEmpty()) PeriodFrom->setText(from);
            if (!to.isEmpty()) PeriodTo->setText(to);
        }
    } catch (const std::exception& e) {
        logFailure(e, " - LoadDetails");
    }
}

bool frm16A_Q::LoadDetails() {
    Load16ADetails();
    loading_ = true;
    struct Done { bool& f; ~Done() { f = false; } } done{loading_};
    try {
        setGridColumns();
        // One row per deductee, section and furnishing date, by the real
        // date (a text that is no date last), then name and section. The
        // certificate number is the first one stored for the group.
        tds::db::Recordset rs = conn().query(
            QStringLiteral("SELECT t.DeCode, m.DNAME, t.SecCode, t.DtTaxCert, MIN(t.CertNo) AS CertNo, "
                           "GROUP_CONCAT(DISTINCT TRIM(IFNULL(t.COLLCODE, ''))) AS Codes FROM Deductee_Trans t "
                           "LEFT JOIN DEDUCTEE_MASTER m ON m.DECODE = t.DeCode WHERE t.DrCode = ? AND t.Prev_Year = ? AND "
                           "t.FMNo = ? AND t.Quarter = ? AND t.FQuarter = ? AND t.DtTaxCert IS NOT NULL AND "
                           "TRIM(t.DtTaxCert) <> '' GROUP BY t.DeCode, m.DNAME, t.SecCode, t.DtTaxCert "
                           "ORDER BY CASE WHEN date(t.DtTaxCert) IS NULL THEN 1 ELSE 0 END, date(t.DtTaxCert), m.DNAME, "
                           "t.SecCode"),
            {Value(drCode_), Value(year_), Value(tag_), Value(quarter_), Value(fQuarter_)});
        for (; !rs.eof(); rs.moveNext()) {
            flx->addItem(QString());
            const int r = flx->Rows() - 1;
            flx->setTextMatrix(r, ColDeCode, rs.text(QStringLiteral("DeCode")));
            flx->setTextMatrix(r, ColName, rs.text(QStringLiteral("DNAME")));
            SetCertificateSection(flx, r, tag_, rs.text(QStringLiteral("SecCode")),
                                  rs.text(QStringLiteral("Codes")).split(u','));
            flx->setTextMatrix(r, ColDate, shownDate(rs.text(QStringLiteral("DtTaxCert"))));
            flx->setTextMatrix(r, ColStoredDate, rs.text(QStringLiteral("DtTaxCert")));
            flx->setTextMatrix(r, ColCertNo, rs.text(QStringLiteral("CertNo")));
            flx->setTextMatrix(r, ColSelect, QStringLiteral("False"));
        }
        return true;
    } catch (const std::exception& e) {
        logFailure(e, "- LoadDetails");
        return false;
    }
}

void frm16A_Q::chkSelAll_Click() {
    SelectAllCertificates(flx, chkSelAll->isChecked());
}

frm16A_Q::PreviewWork frm16A_Q::previewWork() const {
    PreviewWork w;
    w.drCode = drCode_;
    w.year = year_;
    w.tag = tag_;
    w.quarter = quarter_;
    w.fQuarter = fQuarter_;
    for (int r = 1; r < flx->Rows(); ++r) {
        std::optional<Numbered> n;
        if (named(r))
            n = Numbered{flx->TextMatrix(r, ColCertNo).trimmed(), CertificateSection(flx, r),
                         flx->TextMatrix(r, ColStoredDate), flx->TextMatrix(r, ColDeCode).toLongLong()};
        w.rows.push_back(std::move(n));
    }
    w.circle = Circle->text().trimmed();
    w.periodFrom = storedDate(PeriodFrom->text());
    w.periodTo = storedDate(PeriodTo->text());
    w.citAddr = CitAddr->text().trimmed();
    w.citCity = CitCity->text().trimmed();
    w.citPin = CitPin->text().trimmed();
    w.place = Place->text().trimmed();
    w.ticked = TickedCertificates(flx);
    return w;
}

void frm16A_Q::UpdateDeducteeDetails(tds::db::Connection& db, const PreviewWork& w, const WorkStep& step) {
    for (size_t i = 0; i < w.rows.size(); ++i) {
        step(int(i) + 1);
        if (!w.rows[i]) continue;
        const Numbered& n = *w.rows[i];
        // Found by the deductee's index: the statement's key (the unary +
        // keeps it from the statement's index, which holds every row of
        // the statement) would make each certificate a walk over the whole
        // statement.
        db.execute(QStringLiteral("UPDATE Deductee_Trans SET CertNo = ? WHERE +DrCode = ? AND +Prev_Year = ? AND "
                                  "SecCode = ? AND DeCode = ? AND +FMNo = ? AND +Quarter = ? AND +FQuarter = ? AND "
                                  "DtTaxCert = ?"),
                   {Value(n.certNo), Value(w.drCode), Value(w.year), Value(n.section), Value(n.deCode), Value(w.tag),
                    Value(w.quarter), Value(w.fQuarter), Value(n.storedDate)});
    }
}

void frm16A_Q::Save16ADetails(tds::db::Connection& db, const PreviewWork& w) {
    db.execute(QStringLiteral("DELETE FROM Form_16A WHERE DRCODE = ? AND Prev_Year = ? AND FMNO = ? AND QUARTER = ? "
                              "AND FQUARTER = ?"),
               {Value(w.drCode), Value(w.year), Value(w.tag), Value(w.quarter), Value(w.fQuarter)});
    const QString srno = tds::db::getNextNo(db, QStringLiteral("SRNO"), QStringLiteral("Form_16A"));
    db.execute(QStringLiteral("INSERT INTO Form_16A (SRNO, DRCODE, Prev_Year, TDS_CIRCLE, NTR_PAY, FROM_PERIOD, "
                              "TO_PERIOD, FMNO, QUARTER, FQUARTER) VALUES (?, ?, ?, ?, '', ?, ?, ?, ?, ?)"),
               {Value(srno.toLongLong()), Value(w.drCode), Value(w.year), Value(w.circle), w.periodFrom, w.periodTo,
                Value(w.tag), Value(w.quarter), Value(w.fQuarter)});
    // The particulars go with every statement of the year and form, as
    // the acknowledgement window keeps the place, so that each quarter's
    // certificates print them.
    db.execute(QStringLiteral("UPDATE DEDUCTOR_TRANS SET CITAddr = ?, CITCity = ?, CITPin = ?, Place = ? WHERE "
                              "DrCode = ? AND Prev_Year = ? AND FMNo = ?"),
               {Value(w.citAddr), Value(w.citCity), Value(w.citPin), Value(w.place), Value(w.drCode), Value(w.year),
                Value(w.tag)});
}

void frm16A_Q::SaveDetails(tds::db::Connection& db, const PreviewWork& w, const WorkStep& step) {
    Save16ADetails(db, w);
    CertificateFill fill;
    fill.drCode = w.drCode;
    fill.year = w.year;
    fill.form = w.tag;
    fill.fQuarter = w.fQuarter;
    fill.byQuarterText = true;
    fill.quarterText = w.quarter;
    fill.circle = w.circle;
    fill.periodFrom = w.periodFrom;
    fill.periodTo = w.periodTo;
    const int base = int(w.rows.size());
    fill.progress = [&step, base](int done, int) { step(base + done); };
    FillCertificateWorkTableIn(db, fill, w.ticked);
}

bool frm16A_Q::ReportPrint() {
    try {
        const bool detailed = tds::ui::msgBox(QStringLiteral("Do you want the Detailed Report?"), MsgButtons::YesNo,
                                              MsgIcon::Question, QStringLiteral("Report"), this) == MsgResult::Yes;
        const auto [file, title] = reportFor(tag_, year_.toInt(), detailed);
        QStringList formulas;
        if (fQuarter_ >= 1 && fQuarter_ <= 4) formulas << QStringLiteral("AQ%1 = True").arg(fQuarter_);
        tds::returns::runReport(file, title, formulas, true, ReportTarget, this);
        return true;
    } catch (const std::exception& e) {
        logFailure(e, "- cmdPreview_Click");
        return false;
    }
}

void frm16A_Q::cmdPrint_Click() {
    // Numbering (every row), the details and the fill (the ticked), in one
    // transaction aside from the windows' thread, with the bar and a
    // Cancel: cancelled or failed, nothing of it is kept.
    const PreviewWork work = previewWork();
    const int steps = int(work.rows.size() + work.ticked.size());
    WorkEnd end = WorkEnd::Cancelled;
    try {
        end = RunCertificateWork(conn(), pbr, steps, reportFor(tag_, year_.toInt(), true).second, this,
                                 [&work](tds::db::Connection& db, const WorkStep& step) {
                                     UpdateDeducteeDetails(db, work, step);
                                     SaveDetails(db, work, step);
                                 });
    } catch (const std::exception& e) {
        // A fill that failed is told; the certificates of an earlier
        // fill are never previewed in its place.
        logFailure(e, "- SaveDetails");
        return;
    }
    if (end != WorkEnd::Kept || work.ticked.empty()) return;
    ReportPrint();
}

bool frm16A_Q::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut && (watched == PeriodFrom || watched == PeriodTo)) {
        auto* e = static_cast<QLineEdit*>(watched);
        if (!DIZO_Main::IsValidDate(e->text())) {
            tds::ui::msgBox(QStringLiteral("Invalid Date"), MsgButtons::OK, MsgIcon::Information, QStringLiteral("Invalid Date"),
                            this);
            QTimer::singleShot(0, e, [e] { e->setFocus(); });
        }
    }
    return CertificateDialog::eventFilter(watched, event);
}

} // namespace tds::certificates
