#pragma once
// The frame the correction windows are built on: the tabs the user moves
// through with the window's buttons, the status line under them, the
// statement in hand (deductor, year and quarter), the deductor boxes'
// tags, and what Enter and Esc do in the window. Each window adds its own
// pages, grids and checks.
#include <span>
#include <vector>
#include <QDialog>
#include <QString>

#include "revised/CorrWindowParts.h"

class QKeyEvent;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;

namespace tds::revised {

class CorrWindowFrame : public QDialog {
    Q_OBJECT
public:
    // ---- the statement in hand
    int CurDrCode = 0;
    QString CurPrevYear;
    int CurFQuarter = 0;   // 1 to 4

    // ---- the tabs, the moves and the status line
    QTabWidget* SSTab = nullptr;
    QPushButton *CmdNext = nullptr, *CmdPrevious = nullptr, *CmdDone = nullptr;
    QLabel* lblStat = nullptr;
    QProgressBar* pbr = nullptr;

    void InitProgress(const QString& status, int maximum);
    void EndProgress();
    corrwin::ProgressLine progress() const { return {lblStat, pbr}; }

    // The tag a deductor box (Text1) keeps beside its text.
    QString Text1Tag(int index) const;
    void setText1Tag(int index, const QString& tag);

protected:
    // What Enter and Esc do with the keys the window's boxes let pass: left
    // to the dialog, or Enter on to the next box (outside the grids) and
    // Esc taken (it belongs to the cell editors, not to closing).
    enum class BoxKeys { Dialog, NextBox };
    // `text1` is the window's deductor boxes (a member array of the window,
    // filled when it builds its controls).
    CorrWindowFrame(QWidget* parent, std::span<QLineEdit* const> text1, BoxKeys keys);

    // The grids and their cell editors, where Enter belongs to the grid.
    virtual std::vector<const QWidget*> gridParts() const { return {}; }
    void keyPressEvent(QKeyEvent* e) override;

private:
    std::span<QLineEdit* const> text1_;
    BoxKeys keys_;
};

} // namespace tds::revised
