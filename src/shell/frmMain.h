#pragma once
// The main window: the ribbon through which every editor, master, print
// selection, utility and web page is reached, the workspace in which the
// editors open as tabs, the status bar with the release date, the bottom
// panel in the theme colour, and the one report control of the program.
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include "platform/report/reporthost.h"

class QFrame;
class QLabel;
class QMdiArea;
class QMdiSubWindow;

namespace tds::ui { class Ribbon; }

// The shared report control: one request at a time, prepared by
// frmMain::Set_Report and started by its caller.
class ReportControl {
public:
    // Clears the settings of the previous report.
    void Reset();
    tds::report::ReportRequest& request() { return request_; }
    // A formula field as the windows write it ("Prev_Year='2024'").
    // Throws tds::report::ReportError for one it cannot read.
    void SetFormula(const QString& assignment);
    // Starts the report: the preview window (maximised), the printer, or
    // the PDF file of the request. Reads through the program's own
    // connection. Throws tds::report::ReportError.
    void PrintReport(QWidget* parent = nullptr);
private:
    tds::report::ReportRequest request_;
    QPointer<QWidget> preview_;
};

class frmMain : public QMainWindow {
    Q_OBJECT
public:
    // The one main window, made and loaded the first time it is touched.
    static frmMain* instance();
    static bool exists();
    // The main window when it is there, else null (never makes it): the
    // owner of the windows the commands open.
    static frmMain* existing();
    // Tests: throws the window away so that the next touch loads it afresh.
    static void destroyInstance();

    // The ribbon (its height places the editors under it).
    tds::ui::Ribbon* RibbonBar() const { return ribbon_; }
    int ribbonHeight() const;
    // The workspace; its child windows show as tabs.
    QMdiArea* workspace() const { return workspace_; }
    // Shows an editor as a child window of the workspace (owned by it), or
    // brings it forward when it is there already.
    QMdiSubWindow* showChild(QWidget* editor);
    // Closes every child window of the workspace, each asking about its
    // unsaved changes; false when one was kept open.
    bool closeEditors();
    QFrame* bottomPanel() const { return Picture1; }
    QLabel* statusLabel() const { return statusText_; }

    // The looks of the Style menu.
    enum class Look { Blue, Black, Silver, Aqua };
    void setRibbonLook(Look look);
    // The bottom panel's colour from a theme text (decimal Windows RGB).
    void setPanelColor(const QString& decimalRgb);
    // The look at start-up, from DIZO_Main::ThemeColor.
    void ApplySavedTheme();
    // Decimal Windows RGB text (red + 256 green + 65536 blue) as a colour;
    // invalid for a text that is no such number.
    static QColor colorOfTheme(const QString& decimalRgb);

    // Prepares the report control: title, selection formula (an empty one
    // leaves the control's), report file and destination (preview or
    // printer). The caller then sets the formula fields and starts it.
    void Set_Report(const QString& reportFile, const QString& title, bool preview, bool withSubReports,
                    const QString& selectionFormula);
    ReportControl& crpt() { return crpt_; }

    // The command of a ribbon control or key.
    void CommandBars_Execute(int commandId);

    // The workspace's right-click menu ("&New" opens the older 24Q editor).
    QMenu* workspaceMenu() const { return workspaceMenu_; }
    void mnuWorkspaceNew_Click();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    frmMain();
    ~frmMain() override;
    void InitCommandBars();
    void BuildRibbon();
    void ShowStatusText();
    // The status line for the focus in `focus`.
    void showStatusFor(const QWidget* focus);
    // The bottom panel shows only while the workspace holds no window.
    void ShowBottomPanel();
    // Not maximised, the window keeps its title bar and frame inside the
    // screen's work area (a window manager adds them around the window).
    void keepFrameOnScreen();
    bool framePlacing_ = false;

    tds::ui::Ribbon* ribbon_ = nullptr;
    QColor ownBlue_;
    QMdiArea* workspace_ = nullptr;
    QMenu* workspaceMenu_ = nullptr;
    QFrame* Picture1 = nullptr;
    QLabel* statusText_ = nullptr;
    QString releaseText_;   // the program and its release date
    QMetaObject::Connection focusFollowed_;   // the status line follows the focus
    ReportControl crpt_;
};
