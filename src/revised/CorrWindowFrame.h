#pragma once
// The frame the correction windows are built on: the tabs the user moves
// through with the window's buttons, the status line under them, the
// statement in hand (deductor, year and quarter), the deductor boxes'
// tags, and what Enter and Esc do in the window. Each window adds its own
// pages, grids and checks.
#include <functional>
#include <initializer_list>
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
class QVBoxLayout;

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

    // ---- the deductor's name box (Text1(0))
    // A key in the name box: Delete empties it (unless the window keeps the
    // name, `NameKeys`), any other opens the deductor pick list, whose pick
    // goes to ChooseDeductor.
    void Text1_KeyDown(int index, int key);
    // Shows the deductor of the master code `code` (none for an unknown one).
    virtual void ChooseDeductor(const QString& code) = 0;

    // ---- the moves of the buttons under the tabs
    virtual void CmdPrevious_Click() = 0;
    virtual void CmdNext_Click() = 0;
    virtual void CmdDone_Click() = 0;

protected:
    // What Enter and Esc do with the keys the window's boxes let pass: left
    // to the dialog, or Enter on to the next box (outside the grids) and
    // Esc taken (it belongs to the cell editors, not to closing).
    enum class BoxKeys { Dialog, NextBox };
    // What Delete does in the name box: empties it, or leaves the chosen
    // deductor's name in it.
    enum class NameKeys { DeleteEmpties, DeleteKeepsName };
    // `text1` is the window's deductor boxes (a member array of the window,
    // filled when it builds its controls).
    CorrWindowFrame(QWidget* parent, std::span<QLineEdit* const> text1, BoxKeys keys,
                    NameKeys nameKeys = NameKeys::DeleteEmpties);

    // The window's size and its outer layout, to which the parts below are
    // added from the top.
    QVBoxLayout* startFrame();
    // The tabs (SSTab, its bar hidden: the tabs change only through the
    // buttons) of the pages `buildPages` makes, in order, each named
    // "Frame<i>", kept in `frames` and titled by its heading; with
    // `headedPages` the heading also stands above the page, and the headings'
    // labels are returned.
    std::vector<QLabel*> addTabs(QVBoxLayout* outer, std::span<QWidget*> frames,
                                 std::initializer_list<const char*> headings, bool headedPages,
                                 const std::function<std::vector<QWidget*>()>& buildPages);
    // The status line (lblStat, pbr), then `hint` when given.
    void addStatusLine(QVBoxLayout* outer, QWidget* hint = nullptr);
    // One of the window's own buttons in the row of moves.
    struct FrameButton {
        QPushButton** slot;
        QString caption;
        std::function<void()> click;
    };
    // The row of buttons, on the right: `leading`, Previous and Next (by
    // their captions), `trailing`, then "&Close"; with `autoDefault` Enter
    // in a box of the window presses them.
    void addMoveButtons(QVBoxLayout* outer, const QString& previous, const QString& next, bool autoDefault,
                        std::initializer_list<FrameButton> leading, std::initializer_list<FrameButton> trailing);

    // The grids and their cell editors, where Enter belongs to the grid.
    virtual std::vector<const QWidget*> gridParts() const { return {}; }
    void keyPressEvent(QKeyEvent* e) override;

private:
    std::span<QLineEdit* const> text1_;
    BoxKeys keys_;
    NameKeys nameKeys_;
};

} // namespace tds::revised
