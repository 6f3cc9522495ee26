#pragma once
// The merge window ("Update DataBase"): Open chooses another data file of
// the system, checks it and lists its record counts beside the current
// database's, and its deductors as new and duplicate entries; the user
// ticks deductors and Update merges them (see Merge.h). Shown modally from
// the ribbon's Restore command; Close (or the title bar's box, or Esc)
// closes it.
#include <QDialog>
#include <QStringList>
#include "platform/db/connection.h"

class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace tds::ui { class FlexGrid; }

namespace tds::transfer {

class frmUpdateDataBase : public QDialog {
    Q_OBJECT
public:
    explicit frmUpdateDataBase(QWidget* parent = nullptr);
    ~frmUpdateDataBase() override;

    static void ShowWindow(QWidget* owner);

    void UpdateDataBase();        // the check of SourcePath with the counts
    void UpdateDeductor();        // the two lists
    void ConvertOldToNewDB();     // the merge of the ticked deductors
    // Ticks: row 0 is the heading row (ticks or clears every row).
    void ClickTick(tds::ui::FlexGrid* grid, int row);
    bool IsTicked(tds::ui::FlexGrid* grid, int row) const;
    bool SourceReady() const { return ready_; }
    const QString& SourcePath() const { return sourcePath_; }

    QLineEdit* txtPath = nullptr;
    QPushButton* cmdOpen = nullptr;
    QPushButton* cmdUpdate = nullptr;
    tds::ui::FlexGrid* msData = nullptr;
    tds::ui::FlexGrid* msNewData = nullptr;
    tds::ui::FlexGrid* msDuplicate = nullptr;
    QFrame* framUpdate = nullptr;
    QProgressBar* prgUpdate = nullptr;
    QLabel* lblStatus = nullptr;
    QLabel* lblPercentage = nullptr;
    QPushButton* CMD_Close = nullptr;   // "&Close": closes the window (not while a merge runs)

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void cmdOpenClick();
    void cmdUpdateClick();
    void resetList(tds::ui::FlexGrid* grid);
    void setTick(tds::ui::FlexGrid* grid, int row, bool on);
    // The source opened on sourcePath_; false with the refusal's words in
    // `refusal` ("" for a file that is no data file at all).
    bool openSource(QString* refusal);

    QString sourcePath_;
    // The key of the source file: the installation's, or the one the user
    // typed for another installation's file. Held in memory only.
    QString sourceKey_;
    tds::db::Connection source_;
    // The columns the checked file lacks (an older layout), asked about
    // before the merge.
    QStringList lacking_;
    bool ready_ = false;
    bool running_ = false;
};

} // namespace tds::transfer
