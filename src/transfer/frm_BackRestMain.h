#pragma once
// The backup window: the whole database or chosen deductors, all years or
// one year end, all quarters or one, backed up into a new file in a chosen
// folder (see Backup.h). Opened modeless from the ribbon's Backup command;
// one window, brought forward when it is open already.
#include <QDialog>
#include <QList>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QFrame;

namespace tds::ui { class FlexGrid; }

namespace tds::transfer {

struct BackupSelection;

class frm_BackRestMain : public QDialog {
    Q_OBJECT
public:
    explicit frm_BackRestMain(QWidget* parent = nullptr);
    ~frm_BackRestMain() override;

    // The ribbon command: the one window, prepared for a backup (lists,
    // options, grids and deductors afresh) unless a backup is running.
    static frm_BackRestMain* ShowBackUpRestore(QWidget* owner);
    static frm_BackRestMain* instance();

    void LoadBackUpRestorForm();
    void LoadDeductors();
    // Ticks or unticks a deductor row (1 = first deductor).
    void ToggleRow(int row);
    bool IsTicked(int row) const;
    int CountSelectedDeductors() const;
    // What Start BackUp would back up now.
    BackupSelection Selection() const;
    void StartBackUp();
    bool Running() const { return running_; }

    QRadioButton* Option1 = nullptr;        // "W&hole Quarters"
    QRadioButton* Option2 = nullptr;        // "&Quarterly"
    QComboBox* cmb_Qtrs = nullptr;
    QComboBox* cmb_Year = nullptr;
    QRadioButton* Optn_AllDedct = nullptr;  // "&Whole Database"
    QRadioButton* Option3 = nullptr;        // "&Selected Deductor"
    QLineEdit* txtPath = nullptr;
    QPushButton* cmdFolder = nullptr;
    tds::ui::FlexGrid* VS_backUp = nullptr;
    QProgressBar* PBar = nullptr;
    QLabel* lbl_TotDed = nullptr;
    QPushButton* CMD_BackUp = nullptr;
    QCheckBox* chkSilent = nullptr;
    QLabel* LblWarning = nullptr;
    QPushButton* CMD_Close = nullptr;
    tds::ui::FlexGrid* VS_Status = nullptr;
    QLabel* lblHead = nullptr;
    QLabel* lbl_Msg = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void InitControls();
    void UpdateBackUpButton();
    void addStatus(const QString& action, const QString& written, const QString& details, int colour);
    void chooseFolder();

    QFrame* Frame4 = nullptr;
    QList<bool> chosen_;   // the ticks of "Selected Deductor" while "Whole Database" shows all
    int warnings_ = 0;
    bool running_ = false;
};

} // namespace tds::transfer
