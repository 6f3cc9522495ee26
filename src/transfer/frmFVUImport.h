#pragma once
// The modal window of the import of a validated statement file (command
// 4023, Tools > "&Import FVU, TDS and Text File"): Browse reads and checks
// the file's headers and shows them, Import brings the file into the
// database with its progress and closing statistics.
#include <array>
#include <QDialog>

#include "transfer/FVUImport.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QTimer;
class QFrame;

namespace tds::transfer {

inline constexpr int kFVUImportCommand = 4023;

class frmFVUImport : public QDialog {
    Q_OBJECT
public:
    explicit frmFVUImport(QWidget* parent = nullptr);

    static void ShowWindow(QWidget* owner);
    // The window's Browse with a path already chosen (the button asks for it).
    void ReadFVUNow(const QString& path);
    void ImportFVUFile();
    void ClearFileInfo();

    const FVUHeader& header() const { return header_; }

    QPushButton *CMD_Browse, *CMD_Import, *CMD_Close;
    QLabel *Lbl_FrmNo, *Lbl_Type, *Lbl_FSize, *Lbl_FVUVrn, *Lbl_Qtr, *Lbl_FCretd, *Lbl_Importing;
    QTableWidget* Grd_Statcs;
    std::array<QLabel*, 8> Lbl_FVUStat{};
    QProgressBar *ProBarDeductor, *ProBarChalln, *ProBarDedutee, *ProBarSalary, *ProBarOthers;
    std::array<QLabel*, 5> Lbl_ProCount{};   // the counts beside the bars
    QFrame *Frame3, *FrmDisp;
    QTimer* TmrMotion;

private:
    void CMD_Browse_Click();
    void SetStatisticsGrid();
    void moveMark();
    // The captions of the statistics and the progress bars in the words of
    // the statement read (a collection's buyers and tax collected), or of
    // the program's start while no file is read.
    void nameParties(const QString& formNo);
    std::array<QLabel*, 8> statCaptions_{};
    std::array<QLabel*, 5> progressCaptions_{};
    FVUHeader header_;
    QFrame* mark_ = nullptr;
    int markStep_ = 0;
};

void RegisterFVUImportCommands();

} // namespace tds::transfer
