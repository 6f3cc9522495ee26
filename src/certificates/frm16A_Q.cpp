#include "certificates/frm16A_Q.h"

#include <QCheckBox>
#include <QEvent>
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

using tds::db::Value;
using tds::ui::MsgButtons;
using tds::ui::MsgIcon;
using tds::ui::MsgResult;

namespace {

const QString kName = QStringLiteral("frm16A_Q");

tds::db::Connection& conn() { return DIZO_Main::Connection(); }

QPointer<frm16A_Q>& theInstance() {
    static QPointer<frm16A_Q> w;
    return w;
}

void logFailure(const std::exception& e, const char* place) {
    modError::LogError(modError::ErrorText(e), kName + QLatin1String(place));
}

// A stored date as shown.
QString shownDate(const QString& stored) {
    const QString dmy = tds::values::isoToDmy(stored);
    return dmy.isEmpty() ? stored : dmy;
}

// A typed date as stored: ISO when it is one, else as typed.
Value storedDate(const QString& typed) {
    const QString iso = tds::values::dmyToIso(typed.trimmed());
    return Value(iso.isEmpty() ? typed.trimmed() : iso);
}

} // namespace

frm16A_Q* frm16A_Q::instance() { return theInstance().data(); }

std::pair<QString, QString> frm16A_Q::reportFor(const QString& tag, int yearEnd, bool detailed) {
    const bool collection = tag == QLatin1String("27E");
    const QString form = collection ? QStringLiteral("27D") : QStringLiteral("16A");
    const QString title = QStringLiteral("Form No. ") + form;
    if (yearEnd > 2010) return {QStringLiteral("\\Report\\f%1Q_New.rpt").arg(form), title};
    return {QStringLiteral("\\Report\\f%1_Selected_Q%2.rpt").arg(form, detailed ? QString() : QStringLiteral("_Summary")),
            title};
}

frm16A_Q::frm16A_Q(QWidget* parent) : QDialog(parent) {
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
    flx = new tds::ui::FlexGrid(this);
    flx->setObjectName(QStringLiteral("flx"));
    outer->addWidget(flx, 1);
    auto* buttons = new QHBoxLayout;
    outer->addLayout(buttons);
    chkSelAll = new QCheckBox(QStringLiteral("Select &All"), this);
    buttons->addWidget(chkSelAll);
    buttons->addStretch();
    cmdPrint = new QPushButton(QStringLiteral("&Preview"), this);
    cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    for (QPushButton* b : {cmdPrint, cmdClose}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    DIZO_Main::InstallProperCase(Circle);
    for (QLineEdit* e : {Circle, PeriodFrom, PeriodTo}) DIZO_Main::InstallSelectOnFocus(e);
    for (QLineEdit* e : {PeriodFrom, PeriodTo}) {
        DIZO_Main::InstallDateMask(e);
        e->installEventFilter(this);
    }
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { close(); });
    connect(chkSelAll, &QCheckBox::toggled, this, [this](bool) { chkSelAll_Click(); });
    connect(flx, &tds::ui::FlexGrid::rowColChange, this, [this] { followCell(); });
    connect(flx, &tds::ui::FlexGrid::cellChanged, this, [this](int r, int c) {
        // Typed certificate numbers in capitals; loaded ones as stored.
        if (c == ColCertNo && r >= 1 && !loading_) {
            const QString up = flx->TextMatrix(r, c).toUpper();
            if (up != flx->TextMatrix(r, c)) flx->setTextMatrix(r, c, up);
        }
    });
    connect(flx, &tds::ui::FlexGrid::keyDown, this, [this](int key, Qt::KeyboardModifiers) {
        if ((key != Qt::Key_Return && key != Qt::Key_Enter) || flx->Col() != ColSelect) return;
        const int r = flx->Row() + 1 < flx->Rows() ? flx->Row() + 1 : flx->Row();
        flx->select(r, ColCertNo);
        flx->cancelKey();
    });
    setGridColumns();
}

void frm16A_Q::setGridColumns() {
    flx->clear();
    flx->setCols(7);
    flx->setRows(1);
    flx->setFixedRows(1);
    flx->setHeaderWordWrap(true);
    flx->setRowHeight(0, 700);
    const std::tuple<const char*, int, Qt::Alignment> cols[] = {
        {"", 0, Qt::AlignLeft},
        {"Deductee Name", 2800, Qt::AlignLeft | Qt::AlignVCenter},
        {"Section", 1500, Qt::AlignCenter},
        {"Tax Ded. Certificate Furnishing Date", 1500, Qt::AlignCenter},
        {"Certificate No.", 1500, Qt::AlignLeft | Qt::AlignVCenter},
        {"Select to Print", 1500, Qt::AlignCenter},
        {"", 0, Qt::AlignLeft}};
    for (int c = 0; c < 7; ++c) {
        flx->setTextMatrix(0, c, QString::fromUtf8(std::get<0>(cols[c])));
        flx->setColWidth(c, std::get<1>(cols[c]));
        flx->setColAlignment(c, std::get<2>(cols[c]));
    }
    flx->setColCheckBox(ColSelect, true);
}

void frm16A_Q::followCell() {
    // Only the number and the tick of a named row are edited.
    const int r = flx->Row();
    flx->setEditable(r >= 1 && named(r) && (flx->Col() == ColCertNo || flx->Col() == ColSelect));
}

bool frm16A_Q::named(int row) const { return !flx->TextMatrix(row, ColName).trimmed().isEmpty(); }
bool frm16A_Q::ticked(int row) const {
    return flx->TextMatrix(row, ColSelect).compare(u"True", Qt::CaseInsensitive) == 0;
}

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
            w = new frm16A_Q(frmMain::exists() ? frmMain::instance() : nullptr);
            w->setAttribute(Qt::WA_DeleteOnClose);
            theInstance() = w;
        }
        w->setKey(code, yearEnd, tag, quarter, fQuarter);
        w->setProperty("Tag", tag);
        const bool collection = tag == QLatin1String("27E");
        const int y = int(tds::values::numericValueDouble(yearEnd));
        w->setWindowTitle((collection ? QStringLiteral("Form No 27D     ") : QStringLiteral("Form No 16A     ")) +
                          deductorName + QStringLiteral("           P.Y. - ") + QString::number(y - 1) + u'-' + yearEnd);
        w->Title->setText(collection ? QStringLiteral("Form No. 27D Details") : QStringLiteral("Form No. 16A Details"));
        w->CircleLabel->setText((collection ? QStringLiteral("TCS") : QStringLiteral("TDS")) +
                                QStringLiteral(" Circle where annual return / state- ment u/s 206 is to be filed"));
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
        w->show();
        w->raise();
        w->activateWindow();
    } catch (const std::exception& e) {
        logFailure(e, " - Show_16A");
    }
    return w;
}

void frm16A_Q::Load16ADetails() {
    try {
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
            QStringLiteral("SELECT t.DeCode, m.DNAME, t.SecCode, t.DtTaxCert, MIN(t.CertNo) AS CertNo FROM Deductee_Trans t "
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
            flx->setTextMatrix(r, ColSection, rs.text(QStringLiteral("SecCode")));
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
    // Every named row, also below a row without a name.
    for (int r = 1; r < flx->Rows(); ++r)
        if (named(r)) flx->setTextMatrix(r, ColSelect, chkSelAll->isChecked() ? QStringLiteral("True") : QStringLiteral("False"));
}

bool frm16A_Q::UpdateDeducteeDetails() {
    try {
        tds::db::Transaction t(conn());
        for (int r = 1; r < flx->Rows(); ++r) {
            if (!named(r)) continue;
            conn().execute(QStringLiteral("UPDATE Deductee_Trans SET CertNo = ? WHERE DrCode = ? AND Prev_Year = ? AND "
                                          "SecCode = ? AND DeCode = ? AND FMNo = ? AND Quarter = ? AND FQuarter = ? AND "
                                          "DtTaxCert = ?"),
                           {Value(flx->TextMatrix(r, ColCertNo).trimmed()), Value(drCode_), Value(year_),
                            Value(flx->TextMatrix(r, ColSection)), Value(flx->TextMatrix(r, ColDeCode).toLongLong()),
                            Value(tag_), Value(quarter_), Value(fQuarter_), Value(flx->TextMatrix(r, ColStoredDate))});
        }
        t.commit();
        return true;
    } catch (const std::exception& e) {
        logFailure(e, "- UpdateDeducteeDetails");
        return false;
    }
}

bool frm16A_Q::Save16ADetails() {
    try {
        tds::db::Transaction t(conn());
        conn().execute(QStringLiteral("DELETE FROM Form_16A WHERE DRCODE = ? AND Prev_Year = ? AND FMNO = ? AND QUARTER = ? "
                                      "AND FQUARTER = ?"),
                       {Value(drCode_), Value(year_), Value(tag_), Value(quarter_), Value(fQuarter_)});
        const QString srno = DIZO_Main::GetNextNo(QStringLiteral("SRNO"), QStringLiteral("Form_16A"));
        conn().execute(QStringLiteral("INSERT INTO Form_16A (SRNO, DRCODE, Prev_Year, TDS_CIRCLE, NTR_PAY, FROM_PERIOD, "
                                      "TO_PERIOD, FMNO, QUARTER, FQUARTER) VALUES (?, ?, ?, ?, '', ?, ?, ?, ?, ?)"),
                       {Value(srno.toLongLong()), Value(drCode_), Value(year_), Value(Circle->text().trimmed()),
                        storedDate(PeriodFrom->text()), storedDate(PeriodTo->text()), Value(tag_), Value(quarter_),
                        Value(fQuarter_)});
        t.commit();
        return true;
    } catch (const std::exception& e) {
        logFailure(e, "- Save16ADetails");
        return false;
    }
}

bool frm16A_Q::SaveDetails() {
    if (!Save16ADetails()) return false;
    try {
        tds::db::Transaction t(conn());
        conn().execute(QStringLiteral("DELETE FROM Z_16A"));
        // The acknowledgement numbers of the year's four statements.
        QString ack[4];
        {
            tds::db::Recordset a = conn().query(
                QStringLiteral("SELECT FQuarter, QtrAckNo FROM DEDUCTOR_TRANS WHERE DrCode = ? AND Prev_Year = ? AND FMNo = ?"),
                {Value(drCode_), Value(year_), Value(tag_)});
            for (; !a.eof(); a.moveNext()) {
                const int q = a.field(QStringLiteral("FQuarter")).toInt();
                if (q >= 1 && q <= 4) ack[q - 1] = a.text(QStringLiteral("QtrAckNo"));
            }
        }
        long long srno = 0;
        for (int r = 1; r < flx->Rows(); ++r) {
            if (!named(r) || !ticked(r)) continue;
            tds::db::Recordset rows = conn().query(
                QStringLiteral("SELECT * FROM Deductee_Trans WHERE DrCode = ? AND Prev_Year = ? AND FMNo = ? AND SecCode = ? "
                               "AND DeCode = ? AND DtTaxCert = ? AND Quarter = ? AND FQuarter = ? ORDER BY DEDSRNO, SRNO"),
                {Value(drCode_), Value(year_), Value(tag_), Value(flx->TextMatrix(r, ColSection)),
                 Value(flx->TextMatrix(r, ColDeCode).toLongLong()), Value(flx->TextMatrix(r, ColStoredDate)),
                 Value(quarter_), Value(fQuarter_)});
            Decimal total;
            const long long first = srno + 1;
            for (; !rows.eof(); rows.moveNext()) {
                auto txt = [&rows](const char* f) { return Value(rows.text(QLatin1String(f))); };
                auto trimmedText = [&rows](const char* f) { return Value(rows.text(QLatin1String(f)).trimmed()); };
                auto num = [&rows](const char* f) { return Value(tds::values::numericValue(rows.text(QLatin1String(f)))); };
                total += tds::values::numericValue(rows.text(QStringLiteral("DEDTOTTAXDEPO")));
                ++srno;
                const tds::db::Recordset st = conn().query(
                    QStringLiteral("SELECT PerName, Desig, FName, Place, CITAddr, CITCity, CITPin FROM DEDUCTOR_TRANS WHERE "
                                   "DrCode = ? AND Prev_Year = ? AND FMNo = ? AND Quarter = ? AND FQuarter = ?"),
                    {Value(drCode_), Value(year_), txt("FMNo"), txt("Quarter"), rows.field(QStringLiteral("FQuarter"))});
                const tds::db::Recordset ch = conn().query(
                    QStringLiteral("SELECT ChqNo, RecNo24G, DDOSeqNo FROM CHALLAN_TRANS WHERE DrCode = ? AND Prev_Year = ? AND "
                                   "FMNo = ? AND Quarter = ? AND FQuarter = ? AND ChSrNo = ?"),
                    {Value(drCode_), Value(year_), txt("FMNo"), txt("Quarter"), rows.field(QStringLiteral("FQuarter")),
                     Value(tds::values::numericValue(rows.text(QStringLiteral("ChSrNo"))))});
                auto stv = [&st](const char* f) { return st.eof() ? Value() : Value(st.text(QLatin1String(f))); };
                auto chv = [&ch](const char* f) { return ch.eof() ? Value() : Value(ch.text(QLatin1String(f))); };
                conn().execute(
                    QStringLiteral("INSERT INTO Z_16A (Srno, DrCode, Prev_Year, Quarter, SecCode, DeductCode, DeCode, AmtPay, "
                                   "DtAmtPaid, TaxDed, GInd, AmtDed, DtTaxDed, DtTaxPaid, BBC, ChNo, DtTaxCert, NLDed, FMNo, "
                                   "Sec_Id, BookEntry, FQuarter, CertNo, TDS_Circle, From_Period, To_Period, ChDtTaxDepo, "
                                   "ChTotTDS, ChInterest, ChOthers, ChTotal, DedSrNo, DedSChg, DedCess, DedTotTaxDepo, "
                                   "PerName, Desig, Fname, Place, CITAddr, CITCity, CITPin, Dedchqno, RecNo24G, DDOSeqNo, "
                                   "AckQ1, AckQ2, AckQ3, AckQ4) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                   "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                   "?, ?)"),
                    {Value(srno), rows.field(QStringLiteral("DrCode")), txt("Prev_Year"), txt("Quarter"), txt("SecCode"),
                     txt("DeductCode"), rows.field(QStringLiteral("DeCode")), txt("AmtPay"), txt("DtAmtPaid"), txt("TaxDed"),
                     trimmedText("GInd"), txt("AmtDed"), txt("DtTaxDed"), txt("DtTaxPaid"), trimmedText("BBC"),
                     trimmedText("ChNo"), txt("DtTaxCert"), trimmedText("NLDed"), txt("FMNo"),
                     rows.field(QStringLiteral("Sec_Id")), txt("BookEntry"), rows.field(QStringLiteral("FQuarter")),
                     trimmedText("CertNo"), Value(Circle->text().trimmed()), storedDate(PeriodFrom->text()),
                     storedDate(PeriodTo->text()), txt("ChDtTaxDepo"), num("ChTotTDS"), num("ChInterest"), num("ChOthers"),
                     num("ChTotal"), num("DedSrNo"), num("DedSChg"), num("DedCess"), num("DedTotTaxDepo"), stv("PerName"),
                     stv("Desig"), stv("FName"), stv("Place"), stv("CITAddr"), stv("CITCity"), stv("CITPin"),
                     chv("ChqNo"), chv("RecNo24G"), chv("DDOSeqNo"), Value(ack[0]), Value(ack[1]), Value(ack[2]),
                     Value(ack[3])});
            }
            if (srno >= first)
                conn().execute(QStringLiteral("UPDATE Z_16A SET AmtInwords = ? WHERE Srno BETWEEN ? AND ?"),
                               {Value(ModInWords::AmountInWords(tds::values::formatAmount(total))), Value(first),
                                Value(srno)});
        }
        t.commit();
        return true;
    } catch (const std::exception& e) {
        logFailure(e, "- SaveDetails");
        return false;
    }
}

bool frm16A_Q::ReportPrint() {
    try {
        const bool detailed = tds::ui::msgBox(QStringLiteral("Do you want Detailed Report ?"), MsgButtons::YesNo,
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
    UpdateDeducteeDetails();
    // A fill that failed is told; the certificates of an earlier fill are
    // never previewed in its place.
    if (!SaveDetails()) return;
    for (int r = 1; r < flx->Rows(); ++r)
        if (named(r) && ticked(r)) {
            ReportPrint();
            return;
        }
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
    return QDialog::eventFilter(watched, event);
}

void frm16A_Q::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    if (event->key() == Qt::Key_Escape) return;
    QDialog::keyPressEvent(event);
}

} // namespace tds::certificates
