#include "transfer/frmFVUImport.h"

#include <QApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/ui/dialogs.h"
#include "shell/DIZO_Main.h"
#include "shell/Dispatcher.h"
#include "shell/WindowHelpers.h"
#include "shell/frmMain.h"
#include "shell/PartyWords.h"
#include "shell/modError.h"

namespace tds::transfer {

using tds::ui::MsgButtons;
using tds::ui::MsgIcon;
using tds::ui::MsgResult;
using tds::ui::msgBox;

namespace {
const char* kStatCaptions[] = {"No. of Challans / Transfer Vouchers",
                               "Total Challan / Transfer Voucher Amount (Rs.)",
                               "No. of Deductee Records",
                               "Amount of Payment / Credit (Rs.)",
                               "Total Income Tax Deducted at Source (Rs.)",
                               "Total Tax Deposited as per Deductee Annexure (Rs.)",
                               "No. of Salary Detail Records:",
                               "Batch Total of - Gross Total Income as per Salary Detail (Rs.)"};
const char* kProgressTitles[] = {"Deductor Details :", "Challan Serial Nos. :", "Deductee Details :",
                                 "Salary Details :", "Others :"};
} // namespace

frmFVUImport::frmFVUImport(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmFVUImport"));
    setWindowTitle(QStringLiteral("Import data from FVU file"));
    setModal(true);
    auto* top = new QVBoxLayout(this);

    auto* facts = new QGridLayout;
    auto fact = [&](int row, int col, const char* caption) {
        facts->addWidget(new QLabel(QString::fromLatin1(caption)), row, col * 2);
        auto* l = new QLabel(QStringLiteral("Unknown"));
        facts->addWidget(l, row, col * 2 + 1);
        return l;
    };
    Lbl_FrmNo = fact(0, 0, "Form No. :");
    Lbl_Type = fact(0, 1, "Return Type :");
    Lbl_Qtr = fact(1, 0, "Quarter :");
    Lbl_FSize = fact(1, 1, "File Size :");
    Lbl_FCretd = fact(2, 0, "File Created on :");
    Lbl_FVUVrn = fact(2, 1, "FVU Version :");
    top->addLayout(facts);

    Grd_Statcs = new QTableWidget(0, 2, this);
    Grd_Statcs->setObjectName(QStringLiteral("Grd_Statcs"));
    Grd_Statcs->setHorizontalHeaderLabels({QStringLiteral("Particulars"), QStringLiteral("Value")});
    Grd_Statcs->horizontalHeader()->setStretchLastSection(true);
    Grd_Statcs->verticalHeader()->hide();
    Grd_Statcs->setEditTriggers(QAbstractItemView::NoEditTriggers);
    top->addWidget(Grd_Statcs, 1);

    // The statistics panel scrolls when the window is small.
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    auto* statsPanel = new QWidget;
    auto* stats = new QGridLayout(statsPanel);
    for (int i = 0; i < 8; ++i) {
        statCaptions_[std::size_t(i)] = new QLabel;
        stats->addWidget(statCaptions_[std::size_t(i)], i, 0);
        Lbl_FVUStat[std::size_t(i)] = new QLabel;
        Lbl_FVUStat[std::size_t(i)]->setObjectName(QStringLiteral("Lbl_FVUStat%1").arg(i));
        stats->addWidget(Lbl_FVUStat[std::size_t(i)], i, 1);
    }
    scroll->setWidget(statsPanel);
    top->addWidget(scroll);

    Frame3 = new QFrame(this);
    auto* bars = new QGridLayout(Frame3);
    std::array<QProgressBar**, 5> barPtrs = {&ProBarDeductor, &ProBarChalln, &ProBarDedutee, &ProBarSalary, &ProBarOthers};
    for (int i = 0; i < 5; ++i) {
        progressCaptions_[std::size_t(i)] = new QLabel;
        bars->addWidget(progressCaptions_[std::size_t(i)], i, 0);
        *barPtrs[std::size_t(i)] = new QProgressBar;
        (*barPtrs[std::size_t(i)])->setValue(0);
        bars->addWidget(*barPtrs[std::size_t(i)], i, 1);
        Lbl_ProCount[std::size_t(i)] = new QLabel;
        bars->addWidget(Lbl_ProCount[std::size_t(i)], i, 2);
    }
    Frame3->setVisible(false);
    top->addWidget(Frame3);

    FrmDisp = new QFrame(this);
    FrmDisp->setFixedHeight(8);
    FrmDisp->setFrameShape(QFrame::Box);
    mark_ = new QFrame(FrmDisp);
    mark_->setStyleSheet(QStringLiteral("background: red"));
    mark_->setGeometry(0, 1, 12, 6);
    FrmDisp->setVisible(false);
    top->addWidget(FrmDisp);
    TmrMotion = new QTimer(this);
    TmrMotion->setInterval(60);
    connect(TmrMotion, &QTimer::timeout, this, [this] { moveMark(); });

    Lbl_Importing = new QLabel(this);
    Lbl_Importing->setVisible(false);
    top->addWidget(Lbl_Importing);

    auto* buttons = new QHBoxLayout;
    CMD_Browse = new QPushButton(QStringLiteral("&Browse"));
    CMD_Import = new QPushButton(QStringLiteral("&Import"));
    CMD_Close = new QPushButton(QStringLiteral("&Close"));
    buttons->addStretch();
    for (QPushButton* b : {CMD_Browse, CMD_Import, CMD_Close}) buttons->addWidget(b);
    top->addLayout(buttons);
    CMD_Import->setEnabled(false);
    connect(CMD_Browse, &QPushButton::clicked, this, [this] { CMD_Browse_Click(); });
    connect(CMD_Import, &QPushButton::clicked, this, [this] { ImportFVUFile(); });
    connect(CMD_Close, &QPushButton::clicked, this, &QDialog::reject);
    nameParties(QString());
    // Low enough that, centred over the main window of a 768-line screen,
    // its title bar stays clear of the ribbon's tabs.
    resize(640, 520);
}

void frmFVUImport::ShowWindow(QWidget* owner) {
    frmFVUImport w(owner);
    tds::ui::showModal(w);
}

void frmFVUImport::moveMark() {
    const int width = std::max(1, FrmDisp->width() - mark_->width());
    markStep_ = (markStep_ + 6) % width;
    mark_->move(markStep_, 1);
}

void frmFVUImport::nameParties(const QString& formNo) {
    const tds::shell::PartyWords& words =
        formNo.isEmpty() ? tds::shell::sharedWords() : tds::shell::wordsOfForm(formNo);
    // A collection is received from the buyer or debited to him.
    const bool collection = formNo == QLatin1String("27E");
    for (std::size_t i = 0; i < statCaptions_.size(); ++i) {
        QString caption = QString::fromLatin1(kStatCaptions[i]);
        if (collection) caption.replace(QLatin1String("Amount of Payment / Credit"), QLatin1String("Amount Received / Debited"));
        statCaptions_[i]->setText(words.reword(caption));
    }
    for (std::size_t i = 0; i < progressCaptions_.size(); ++i)
        progressCaptions_[i]->setText(words.reword(QString::fromLatin1(kProgressTitles[i])));
}

void frmFVUImport::ClearFileInfo() {
    for (QLabel* l : {Lbl_FrmNo, Lbl_Qtr, Lbl_FSize, Lbl_FCretd}) l->setText(QStringLiteral("Unknown"));
    Grd_Statcs->setRowCount(0);
    CMD_Import->setEnabled(false);
    CMD_Browse->setEnabled(true);
    CMD_Close->setEnabled(true);
}

void frmFVUImport::CMD_Browse_Click() {
    const QString path = tds::ui::openFileDialog(QStringLiteral("Select FVU File"),
                                                 QStringLiteral("FVU and TDS Files (*.fvu; *.tds; *.txt)|*.fvu;*.tds;*.txt"),
                                                 QString(), QString(), this);
    if (!path.isEmpty()) ReadFVUNow(path);
}

void frmFVUImport::SetStatisticsGrid() {
    Grd_Statcs->setRowCount(0);
    const tds::shell::PartyWords& words = tds::shell::wordsOfForm(header_.formNo);
    for (const auto& [caption, value] : header_.rows) {
        const int r = Grd_Statcs->rowCount();
        Grd_Statcs->insertRow(r);
        Grd_Statcs->setItem(r, 0, new QTableWidgetItem(words.reword(caption)));
        auto* v = new QTableWidgetItem(value);
        const bool year = caption == QLatin1String("Assessment Year") || caption == QLatin1String("Financial Year ");
        if (year && header_.yearDiffers) {
            v->setForeground(QColor(255, 0, 0));
            QFont f = v->font();
            f.setBold(true);
            v->setFont(f);
        }
        Grd_Statcs->setItem(r, 1, v);
    }
}

void frmFVUImport::ReadFVUNow(const QString& path) {
    Lbl_Importing->setVisible(false);
    for (QLabel* l : Lbl_FVUStat) l->clear();
    for (QLabel* l : Lbl_ProCount) l->clear();
    for (QProgressBar* b : {ProBarDeductor, ProBarChalln, ProBarDedutee, ProBarSalary, ProBarOthers}) b->setValue(0);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    FVUReadResult r = tds::transfer::ReadFVUNow(path, DIZO_Main::Connection(), DIZO_Main::PrevEnd);
    QApplication::restoreOverrideCursor();
    header_ = r.header;
    Lbl_Type->setText(header_.typeCaption().isEmpty() ? QStringLiteral("Unknown") : header_.typeCaption());
    Lbl_FVUVrn->setText(header_.utilityVersion);
    if (!r.accepted()) {
        ClearFileInfo();
        const MsgIcon icon = r.verdict == FVUReadResult::Verdict::OlderFormat ? MsgIcon::Critical : MsgIcon::Information;
        msgBox(r.message, MsgButtons::OK, icon, kFVUTitle, this);
        header_ = FVUHeader();
        nameParties(QString());
        return;
    }
    Lbl_FrmNo->setText(header_.formLabel);
    nameParties(header_.formNo);
    Lbl_Qtr->setText(header_.quarterCaption());
    Lbl_FSize->setText(header_.sizeCaption());
    Lbl_FCretd->setText(header_.created);
    SetStatisticsGrid();
    // What the file holds is known once it is read: its records and their
    // sums are shown before the import, counted as the import counts them.
    const QStringList labels = header_.totals.labels();
    for (int i = 0; i < 8; ++i) Lbl_FVUStat[std::size_t(i)]->setText(labels[i]);
    CMD_Import->setEnabled(true);
    // Another file may be chosen in its place without closing the window.
    CMD_Browse->setEnabled(true);
}

void frmFVUImport::ImportFVUFile() {
    Lbl_Importing->setText(QStringLiteral("Importing data from FVU file.  Please wait...."));
    Lbl_Importing->setVisible(true);
    for (QPushButton* b : {CMD_Import, CMD_Browse, CMD_Close}) b->setEnabled(false);
    if (header_.fileYear != header_.loginYear || header_.loginYear != DIZO_Main::PrevEnd) {
        header_.loginYear = DIZO_Main::PrevEnd;
        const FVUImportResult refused = tds::transfer::ImportFVUFile(header_, DIZO_Main::Connection());
        if (!refused.imported()) {
            msgBox(refused.message, MsgButtons::OK, MsgIcon::Critical, kFVUTitle, this);
            Lbl_Importing->setVisible(false);
            // A file of the right year may be chosen instead.
            CMD_Browse->setEnabled(true);
            CMD_Close->setEnabled(true);
            return;
        }
    }
    // Rows of the quarter entered already go only when the user says so;
    // No leaves them, and the window ready to import, as it was.
    ReplacedRows replaced;
    try {
        replaced = RowsToReplace(header_, DIZO_Main::Connection());
    } catch (const std::exception& e) {
        // The data file held by another program is told as such.
        modError::ReportError(e, QStringLiteral("frmFVUImport - ImportFVUFile"), nullptr,
                              QStringLiteral("nothing has been imported."));
        Lbl_Importing->setVisible(false);
        CMD_Import->setEnabled(true);
        CMD_Browse->setEnabled(true);
        CMD_Close->setEnabled(true);
        return;
    }
    if (replaced.any() && msgBox(replaceQuestion(header_, replaced), MsgButtons::YesNo, MsgIcon::Question, kFVUTitle,
                                 this, MsgResult::No) != MsgResult::Yes) {
        Lbl_Importing->setVisible(false);
        CMD_Import->setEnabled(true);
        CMD_Browse->setEnabled(true);
        CMD_Close->setEnabled(true);
        return;
    }
    if (needsSalaryWarning(header_)) msgBox(kSalaryWarning, MsgButtons::OK, MsgIcon::Information, kFVUTitle, this);
    FrmDisp->setVisible(true);
    TmrMotion->start();
    std::array<QProgressBar*, 5> bars = {ProBarDeductor, ProBarChalln, ProBarDedutee, ProBarSalary, ProBarOthers};
    const qint64 maxima[] = {header_.bhCount, header_.cdCount, header_.ddCount, header_.sdCount, header_.otherCount};
    for (int i = 0; i < 5; ++i) {
        bars[std::size_t(i)]->setMaximum(int(std::max<qint64>(1, maxima[i])));
        bars[std::size_t(i)]->setValue(0);
        Lbl_ProCount[std::size_t(i)]->clear();
    }
    Frame3->setVisible(true);
    QApplication::processEvents();
    static const QStringList kinds = {"BH", "CD", "DD", "SD", "Others"};
    qint64 events = 0;
    const FVUImportResult r = tds::transfer::ImportFVUFile(
        header_, DIZO_Main::Connection(), [&](const QString& kind, qint64 done, qint64 shown) {
            const int i = int(kinds.indexOf(kind));
            if (i < 0) return;
            bars[std::size_t(i)]->setValue(int(std::min<qint64>(done, bars[std::size_t(i)]->maximum())));
            Lbl_ProCount[std::size_t(i)]->setText(QString::number(shown));
            if (++events % 64 == 0) QApplication::processEvents();
        });
    FrmDisp->setVisible(false);
    TmrMotion->stop();
    if (!r.imported()) {
        msgBox(r.message, MsgButtons::OK, MsgIcon::Critical, kFVUTitle, this);
        Lbl_Importing->setVisible(false);
        CMD_Close->setEnabled(true);
        CMD_Browse->setEnabled(true);
        return;
    }
    const QStringList labels = r.stats.labels();
    for (int i = 0; i < 8; ++i) Lbl_FVUStat[std::size_t(i)]->setText(labels[i]);
    // The work done is told where the user looks next, with no box to
    // answer: in the window, over its counts, and in the status line.
    Lbl_Importing->setText(r.message);
    CMD_Close->setEnabled(true);
    CMD_Browse->setEnabled(true);
    DIZO_Main::TellDone(r.message);
}

void RegisterFVUImportCommands() {
    tds::shell::Dispatcher::registerCommand(kFVUImportCommand, [] {
        frmFVUImport::ShowWindow(frmMain::existing());
    });
}

} // namespace tds::transfer
