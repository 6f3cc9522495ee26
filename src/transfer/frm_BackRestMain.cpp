#include "transfer/frm_BackRestMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/core/settings.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/grid.h"
#include "shell/Color_Schemes.h"
#include "shell/DIZO_Main.h"
#include "shell/WindowHelpers.h"
#include "shell/modError.h"
#include "transfer/Backup.h"

namespace tds::transfer {

namespace {
QPointer<frm_BackRestMain>& theWindow() {
    static QPointer<frm_BackRestMain> w;
    return w;
}
const QString kTick = QStringLiteral("\u2714");
enum { ColSelect, ColSrNo, ColName, ColTan, ColPan, ColDrCode, ColGCode };
constexpr int kCompactTwips = 7395;
constexpr int kFullTwips = 9210;
}

frm_BackRestMain::frm_BackRestMain(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frm_BackRestMain"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* top = new QVBoxLayout(this);

    auto* head = new QFrame(this);
    auto* hl = new QVBoxLayout(head);
    lblHead = new QLabel(DIZO_Main::ProductName + QStringLiteral(" Data Security Center"), head);
    QFont f = lblHead->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 3);
    lblHead->setFont(f);
    lbl_Msg = new QLabel(QStringLiteral("Backs up your data and restores it safely."), head);
    hl->addWidget(lblHead);
    hl->addWidget(lbl_Msg);
    top->addWidget(head);

    auto* row = new QHBoxLayout;
    auto* frame1 = new QGroupBox(QStringLiteral(" Options "), this);
    frame1->setObjectName(QStringLiteral("Frame1"));
    auto* g1 = new QGridLayout(frame1);
    Option1 = new QRadioButton(QStringLiteral("W&hole Quarters"), frame1);
    Option2 = new QRadioButton(QStringLiteral("&Quarterly"), frame1);
    cmb_Qtrs = new QComboBox(frame1);
    cmb_Year = new QComboBox(frame1);
    g1->addWidget(Option1, 0, 0);
    g1->addWidget(Option2, 1, 0);
    g1->addWidget(cmb_Qtrs, 1, 1);
    g1->addWidget(new QLabel(QStringLiteral("Select Year:"), frame1), 2, 0);
    g1->addWidget(cmb_Year, 2, 1);
    auto* frame3 = new QGroupBox(QStringLiteral(" Deductors "), this);
    frame3->setObjectName(QStringLiteral("Frame3"));
    auto* g3 = new QVBoxLayout(frame3);
    Optn_AllDedct = new QRadioButton(QStringLiteral("&Whole Database"), frame3);
    Option3 = new QRadioButton(QStringLiteral("&Selected Deductor"), frame3);
    g3->addWidget(Optn_AllDedct);
    g3->addWidget(Option3);
    auto* frame2 = new QGroupBox(QStringLiteral(" File Location "), this);
    frame2->setObjectName(QStringLiteral("Frame2"));
    auto* g2 = new QGridLayout(frame2);
    // The folder is typed or chosen with Folder...; Start checks it.
    txtPath = new QLineEdit(frame2);
    cmdFolder = new QPushButton(QStringLiteral("&Folder..."), frame2);
    g2->addWidget(new QLabel(QStringLiteral("Path:"), frame2), 0, 0);
    g2->addWidget(txtPath, 0, 1);
    g2->addWidget(cmdFolder, 0, 2);
    row->addWidget(frame1);
    row->addWidget(frame3);
    top->addLayout(row);
    top->addWidget(frame2);

    VS_backUp = new tds::ui::FlexGrid(this);
    VS_backUp->setObjectName(QStringLiteral("VS_backUp"));
    top->addWidget(VS_backUp, 1);

    auto* prog = new QHBoxLayout;
    prog->addWidget(new QLabel(QStringLiteral("Process:"), this));
    PBar = new QProgressBar(this);
    prog->addWidget(PBar, 1);
    lbl_TotDed = new QLabel(this);
    prog->addWidget(lbl_TotDed);
    CMD_BackUp = new QPushButton(QStringLiteral("Start BackUp"), this);
    prog->addWidget(CMD_BackUp);
    top->addLayout(prog);

    auto* bottom = new QHBoxLayout;
    chkSilent = new QCheckBox(QStringLiteral("Show &Process Status/Details"), this);
    LblWarning = new QLabel(QStringLiteral("Warning : 0"), this);
    CMD_Close = new QPushButton(QStringLiteral("&Close"), this);
    bottom->addWidget(chkSilent);
    bottom->addWidget(LblWarning, 1);
    bottom->addWidget(CMD_Close);
    top->addLayout(bottom);

    Frame4 = new QFrame(this);
    auto* sl = new QVBoxLayout(Frame4);
    VS_Status = new tds::ui::FlexGrid(Frame4);
    VS_Status->setObjectName(QStringLiteral("VS_Status"));
    sl->addWidget(VS_Status);
    top->addWidget(Frame4);
    Frame4->setFixedHeight(DIZO_Main::TwipsToPixelsY(kFullTwips - kCompactTwips));
    Frame4->setVisible(false);

    // A firm keeps 30 deductors or more: the window takes the screen's
    // height, its list showing as many as fit, and the status details take
    // their room from the list.
    const int height = qMax(DIZO_Main::TwipsToPixelsY(kCompactTwips),
                            DIZO_Main::ScreenRoomHeight(DIZO_Main::TwipsToPixelsY(kFullTwips)));
    connect(chkSilent, &QCheckBox::toggled, this, [this](bool on) { Frame4->setVisible(on); });
    connect(Option1, &QRadioButton::toggled, this, [this] { cmb_Qtrs->setEnabled(Option2->isChecked()); });
    connect(Option2, &QRadioButton::toggled, this, [this] { cmb_Qtrs->setEnabled(Option2->isChecked()); });
    // "Whole Database" ticks every deductor; "Selected Deductor" gives back
    // the ticks chosen under it before (every deductor the first time), so
    // choosing it, again or after the other, never unticks a chosen one.
    connect(Optn_AllDedct, &QRadioButton::toggled, this, [this](bool on) {
        if (!on) return;
        if (VS_backUp->isEnabled()) {
            chosen_.clear();
            for (int r = 1; r < VS_backUp->Rows(); ++r) chosen_ << IsTicked(r);
        }
        for (int r = 1; r < VS_backUp->Rows(); ++r) VS_backUp->setTextMatrix(r, ColSelect, kTick);
        VS_backUp->setEnabled(false);
        UpdateBackUpButton();
    });
    connect(Option3, &QRadioButton::toggled, this, [this](bool on) {
        if (!on) return;
        if (chosen_.size() == VS_backUp->Rows() - 1)
            for (int r = 1; r < VS_backUp->Rows(); ++r) VS_backUp->setTextMatrix(r, ColSelect, chosen_[r - 1] ? kTick : QString());
        VS_backUp->setEnabled(true);
        UpdateBackUpButton();
    });
    connect(VS_backUp, &tds::ui::FlexGrid::mouseDown, this, [this](Qt::MouseButton b, int, int) {
        if (b == Qt::LeftButton && VS_backUp->MouseRow() >= 1) ToggleRow(VS_backUp->MouseRow());
    });
    connect(VS_backUp, &tds::ui::FlexGrid::keyPress, this, [this](QKeyEvent* e) {
        if (e->key() == Qt::Key_Space) {
            ToggleRow(VS_backUp->Row());
            VS_backUp->cancelKey();
        }
    });
    connect(cmdFolder, &QPushButton::clicked, this, &frm_BackRestMain::chooseFolder);
    connect(CMD_BackUp, &QPushButton::clicked, this, &frm_BackRestMain::StartBackUp);
    connect(CMD_Close, &QPushButton::clicked, this, &QDialog::close);

    setFixedHeight(height);
    resize(DIZO_Main::TwipsToPixelsX(10000), height);
    QDir().mkpath(settings::programPath(QStringLiteral("BackedUpData")));
    InitControls();
    DIZO_Main::SetFormFont(this, QString());
    Color_Schemes::ApplyColorScheme(this, false, false);
    DIZO_Main::ApplySkin(this);
}

frm_BackRestMain::~frm_BackRestMain() = default;

frm_BackRestMain* frm_BackRestMain::instance() { return theWindow().data(); }

frm_BackRestMain* frm_BackRestMain::ShowBackUpRestore(QWidget* owner) {
    auto& w = theWindow();
    if (!w) {
        w = new frm_BackRestMain(owner);
        w->setAttribute(Qt::WA_DeleteOnClose);
    }
    // A second Backup command never disturbs a running backup.
    if (!w->running_) w->LoadBackUpRestorForm();
    DIZO_Main::ShowInFront(w);
    DIZO_Main::CenterForm(w);
    return w;
}

void frm_BackRestMain::InitControls() {
    cmb_Qtrs->clear();
    const char* quarters[] = {"1st Quarter", "2nd Quarter", "3rd Quarter", "4th Quarter"};
    for (int q = 0; q < 4; ++q) cmb_Qtrs->addItem(QString::fromLatin1(quarters[q]), q + 1);
    cmb_Qtrs->setCurrentIndex(0);
    cmb_Year->clear();
    cmb_Year->addItem(QStringLiteral("All Years"), 0);
    const int last = DIZO_Main::PrevEnd.toInt();
    for (int y = 2006; y <= last; ++y) cmb_Year->addItem(QString::number(y), y);
    cmb_Year->setCurrentIndex(0);

    VS_backUp->clear();
    VS_backUp->setCols(7);
    VS_backUp->setRows(1);
    VS_backUp->setFixedRows(1);
    VS_backUp->setFixedCols(0);
    const char* heads[] = {"Select", "Sr. No.", "Name of The Deductor", "TAN of Deductor", "PAN of Deductor", "DRCode/H", "GCode/H"};
    const int widths[] = {700, 850, 2400, 1650, 1650, 0, 0};
    for (int c = 0; c < 7; ++c) {
        VS_backUp->setTextMatrix(0, c, QString::fromLatin1(heads[c]));
        VS_backUp->setColWidth(c, widths[c]);
    }
    VS_backUp->fitWidthToColumns();
    VS_Status->clear();
    VS_Status->setCols(3);
    VS_Status->setRows(1);
    VS_Status->setFixedRows(1);
    VS_Status->setFixedCols(0);
    const char* sheads[] = {"Action", "Written", "Details/Status"};
    const int swidths[] = {2500, 1500, 6500};
    for (int c = 0; c < 3; ++c) {
        VS_Status->setTextMatrix(0, c, QString::fromLatin1(sheads[c]));
        VS_Status->setColWidth(c, swidths[c]);
    }
}

void frm_BackRestMain::LoadBackUpRestorForm() {
    setWindowTitle(DIZO_Main::ProductName + QStringLiteral(" : Backup your data"));
    txtPath->setText(QDir::toNativeSeparators(settings::programPath(QStringLiteral("BackedUpData"))) + QDir::separator());
    InitControls();
    chosen_.clear();
    Option1->setChecked(true);
    Optn_AllDedct->setChecked(true);
    cmb_Qtrs->setEnabled(false);
    VS_backUp->setEnabled(false);
    PBar->setRange(0, 100);
    PBar->setValue(0);
    LoadDeductors();
}

void frm_BackRestMain::LoadDeductors() {
    std::vector<QStringList> rows;
    try {
        auto rs = DIZO_Main::Connection().query(QStringLiteral("SELECT DrCode, DName, TAN, PAN, GCode FROM Deductor_Master"));
        for (; !rs.eof(); rs.moveNext())
            rows.push_back({kTick, QString::number(rows.size() + 1), rs.text(QStringLiteral("DName")), rs.text(QStringLiteral("TAN")),
                            rs.text(QStringLiteral("PAN")), rs.text(QStringLiteral("DrCode")), rs.text(QStringLiteral("GCode"))});
    } catch (const std::exception& e) {
        modError::LogError(modError::ErrorText(e), QStringLiteral("frm_BackRestMain.LoadDeductors"));
    }
    const int n = int(rows.size());
    VS_backUp->setData(std::move(rows));
    for (int r = 1; r < VS_backUp->Rows(); ++r)
        for (int c : {ColSrNo, ColTan, ColPan}) VS_backUp->setTextMatrix(r, c, VS_backUp->TextMatrix(r, c));
    const bool any = n > 0;
    CMD_BackUp->setEnabled(any);
    findChild<QGroupBox*>(QStringLiteral("Frame1"))->setEnabled(any);
    findChild<QGroupBox*>(QStringLiteral("Frame3"))->setEnabled(any);
    lbl_TotDed->setText(QStringLiteral("Total Deductor(s) : %1").arg(n));
}

bool frm_BackRestMain::IsTicked(int row) const { return VS_backUp->TextMatrix(row, ColSelect) == kTick; }

void frm_BackRestMain::ToggleRow(int row) {
    if (row < 1 || row >= VS_backUp->Rows() || !VS_backUp->isEnabled()) return;
    VS_backUp->setTextMatrix(row, ColSelect, IsTicked(row) ? QString() : kTick);
    UpdateBackUpButton();
}

int frm_BackRestMain::CountSelectedDeductors() const {
    int n = 0;
    for (int r = 1; r < VS_backUp->Rows(); ++r) n += IsTicked(r) ? 1 : 0;
    return n;
}

void frm_BackRestMain::UpdateBackUpButton() { CMD_BackUp->setEnabled(!running_ && CountSelectedDeductors() > 0); }

BackupSelection frm_BackRestMain::Selection() const {
    BackupSelection s;
    for (int r = 1; r < VS_backUp->Rows(); ++r)
        if (IsTicked(r))
            s.deductors.push_back({VS_backUp->TextMatrix(r, ColDrCode).toInt(), VS_backUp->TextMatrix(r, ColGCode).toInt()});
    s.quarter = Option1->isChecked() ? 0 : cmb_Qtrs->currentData().toInt();
    s.yearEnd = cmb_Year->currentData().toInt();
    return s;
}

void frm_BackRestMain::chooseFolder() {
    const QString dir = tds::ui::folderDialog(QStringLiteral("Backup folder"), txtPath->text(), this);
    if (dir.isEmpty()) return;
    QString p = QDir::toNativeSeparators(dir);
    if (!p.endsWith(QDir::separator())) p += QDir::separator();
    txtPath->setText(p);
}

void frm_BackRestMain::addStatus(const QString& action, const QString& written, const QString& details, int colour) {
    VS_Status->addItem(action + u'\t' + written + u'\t' + details);
    const int r = VS_Status->Rows() - 1;
    if (colour != 0) {
        VS_Status->setCellForeColor(r, 0, r, 2, colour == 1 ? QColor(255, 0, 0) : QColor(0, 0, 255));
        VS_Status->setCellBackColor(r, 0, r, 2, QColor(224, 224, 224));
    }
    VS_Status->setTopRow(r);
    VS_Status->setRow(r);
}

void frm_BackRestMain::StartBackUp() {
    if (running_ || CountSelectedDeductors() == 0) return;
    // The folder as typed: one that exists and takes a new file.
    const QString folder = txtPath->text().trimmed();
    const QFileInfo where(folder);
    if (folder.isEmpty() || !where.isAbsolute() || !where.isDir() || !where.isWritable()) {
        tds::ui::msgBox(folder.isEmpty()
                            ? QStringLiteral("Type or choose the folder the backup is to be written into.")
                            : QStringLiteral("The folder %1 does not exist or cannot be written into: type or choose "
                                             "another folder for the backup.")
                                  .arg(QDir::toNativeSeparators(folder)),
                        tds::ui::MsgButtons::OK, tds::ui::MsgIcon::Exclamation, QString(), this);
        txtPath->setFocus();
        return;
    }
    const BackupSelection sel = Selection();
    running_ = true;
    CMD_BackUp->setEnabled(false);
    CMD_Close->setEnabled(false);
    PBar->setValue(0);
    VS_Status->setRows(1);
    warnings_ = 0;
    LblWarning->setText(QStringLiteral("Warning : 0"));

    BackupRun::Hooks hooks;
    hooks.status = [this](const StatusLine& l) {
        if (l.warning) LblWarning->setText(QStringLiteral("Warning : %1").arg(++warnings_));
        addStatus(l.action, l.written, l.details, l.colour == StatusLine::Colour::Red ? 1 : l.colour == StatusLine::Colour::Blue ? 2 : 0);
    };
    hooks.progress = [this](int done, int total) {
        PBar->setMaximum(total);
        PBar->setValue(std::min(done, total));
    };
    hooks.yield = [] { QApplication::processEvents(); };
    BackupRun run(DIZO_Main::DatabasePath, settings::databasePassword(), hooks);
    const BackupRun::Outcome out = run.run(sel, folder);

    running_ = false;
    CMD_Close->setEnabled(true);
    UpdateBackUpButton();
    if (!out.finished) {
        tds::ui::msgBox(out.error, tds::ui::MsgButtons::OK, tds::ui::MsgIcon::Critical, QString(), this);
        return;
    }
    const QString done = out.warnings == 0
        ? QStringLiteral("BackUp has been taken successfully.")
        : QStringLiteral("BackUp has been taken with %1 warning(s); see the status details.\n%2")
              .arg(out.warnings)
              .arg(QDir::toNativeSeparators(out.file));
    tds::ui::msgBox(done, tds::ui::MsgButtons::OK, out.warnings == 0 ? tds::ui::MsgIcon::Information : tds::ui::MsgIcon::Exclamation,
                    QString(), this);
}

void frm_BackRestMain::closeEvent(QCloseEvent* e) {
    if (running_) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

void frm_BackRestMain::keyPressEvent(QKeyEvent* e) {
    // No Esc closing while the window has no close box of its own.
    if (e->key() == Qt::Key_Escape) return;
    QDialog::keyPressEvent(e);
}

} // namespace tds::transfer
