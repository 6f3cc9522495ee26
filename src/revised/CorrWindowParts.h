#pragma once
// Small pieces the correction windows and their pages share: how their
// boxes show and store values, the deductor type's serial, the key code of
// a key event, and the makers of their plain controls.
#include <QColor>
#include <array>
#include <exception>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <span>
#include <vector>
#include <QString>
#include <QStringList>

#include "platform/db/value.h"

class QAction;
class QBoxLayout;
class QComboBox;
class QGridLayout;
class QLabel;
class QObject;
class QKeyEvent;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QVBoxLayout;
class QWidget;

namespace tds::ui {
class CellEditor;
class FlexGrid;
enum class MsgIcon;
}

namespace tds::revised::corrwin {

// A database failure as "code-message", any other as its text.
QString errorText(const std::exception& e);
// The same, but any other failure as the logger words it ("0  text"): the
// older 24Q window's wording.
QString numberedErrorText(const std::exception& e);

// "Y" for the first item of a Yes/No list, "N" for the second, "" for none.
QString yesNo(const QComboBox* c);
// Exactly "Y" or "N" select; anything else leaves the list alone.
void selectYesNo(QComboBox* c, const QString& v);
// Selects the item of exactly that text; a value that is empty (blank too,
// when `trim`) or not in the list leaves the list alone.
void selectText(QComboBox* c, const QString& v, bool trim = true);

// A stored date as the boxes show it: dd/mm/yyyy for an ISO day, any other
// text trimmed as it stands.
QString shownDate(const tds::db::Value& v);
// A typed date as stored: ISO for a dd/mm/yyyy day, NULL when empty, any
// other text as it stands (the file checks report it).
tds::db::Value dateValue(const QString& typed);
// The whole part of a typed number (0 for no number).
qint64 whole(const QString& text);
// What trimmed().isEmpty() tells, without the trimmed copy.
bool blank(QStringView t);

// The deductor type's serial for its code: -1 for no such code, 0 when its
// serial is empty.
int dedTypeNo(const QString& code);

// The character code a key event types (13 Enter, 27 Esc, 8 Backspace), 0
// for none.
int keyAsciiOf(const QKeyEvent* e);

// A text box with a typing limit (none for 0; with `cutsSetText` the box's
// own maximum length, which cuts a text the program sets too), a list with
// the items and nothing chosen, a button that is never the default (unless
// `autoDefault`: Enter in a box of the window presses it).
QLineEdit* box(QWidget* parent, int maxLength, bool cutsSetText = false);
QComboBox* combo(QWidget* parent, const QStringList& items = {});
QPushButton* button(QWidget* parent, const QString& caption, bool autoDefault = false);

// A window's status line: the label and the progress bar below its tabs.
struct ProgressLine {
    QLabel* label;
    QProgressBar* bar;
    // Shows the status and the bar at 0 of `maximum`, and paints them.
    void start(const QString& status, int maximum) const;
    // The bar full at `count` (the rows read, before they are shown).
    void full(int count) const;
    void end() const;
};

// How a step's failure is worded in the log: errorText, numberedErrorText
// or modError::ErrorText.
using ErrorWording = QString (*)(const std::exception&);

// A window's step (a page's load or save, a stored row's delete, a
// command): runs `work` and ends `progress`, when given. A failure runs
// `undo` (a grid laid out again, so that no half grid is saved later), ends
// the progress, is logged, worded by `wording`, under `place`, and returns
// false; a full disk or a data file held by another program is told to the
// user in his words (modError::ReportError).
bool runStep(const QString& place, ErrorWording wording, const std::function<void()>& work,
             const ProgressLine* progress = nullptr, const std::function<void()>& undo = {});

// The statement whose correction rows a clear box deletes; FMNO and
// QUARTER are part of it only when given.
struct CorrRowsKey {
    int drCode = 0;
    QString prevYear;
    std::optional<QString> formTag;
    std::optional<QString> quarter;
    int fQuarter = 0;
};
// " WHERE DRCODE = ? AND PREV_YEAR = ? ..." selecting the statement's rows,
// its values appended to `params`.
QString CorrRowsWhere(const CorrRowsKey& key, std::vector<tds::db::Value>& params);
// Deletes the statement's rows of `table` in one transaction; false (rolled
// back, logged under `place`) when it failed.
bool ClearCorrRows(const QString& table, const CorrRowsKey& key, const QString& place);

// Where a window keeps its grid menu: "F&ill" ("&Down", "&Series..."),
// "&Delete Rows", "&Clear", "&Find..." and "Paste from Excel".
struct CorrGridMenu {
    QMenu*& menu;
    QAction*& fillDown;
    QAction*& fillSeries;
    QAction*& delRows;
    QAction*& clear;
    QAction*& find;
    QAction*& pasteExcel;
};
// What the grid menu's entries run, in the order of CorrGridMenu.
struct CorrGridMenuCommands {
    std::function<void()> fillDown, fillSeries, delRows, clear, find, pasteExcel;
};
// Makes the grid menu, titled `title`, on `parent`, each entry running its
// command.
void BuildCorrGridMenu(const CorrGridMenu& out, QWidget* parent, const QString& title,
                       const CorrGridMenuCommands& commands);
// A right click below the grid's headings pops the menu up there, "Paste
// from Excel" enabled only with text on the clipboard; true when it did.
bool PopupCorrGridMenu(QMenu* menu, QAction* pasteExcel, const tds::ui::FlexGrid& grid, Qt::MouseButton button, int x,
                       int y);

// What a correction window does with a key its boxes let pass: Enter moves
// on to the next box unless the focus is in one of `gridParts` (the grids
// and their cell editors), Esc is taken (it belongs to the cell editors,
// not to closing), any other key passes to the dialog.
enum class CorrDialogKey { Pass, NextBox, Taken };
CorrDialogKey DialogKeyOf(const QKeyEvent* e, std::span<const QWidget* const> gridParts);

// The deductor page's year ended (Text1(3)): with four characters or more
// it sets the assessment year (Text1(1), "2024-25", "2099-00"); shorter, it is told
// ("Invalid Previous Year Ending.") when the window shows, or with
// `tellTyped` when anything is typed, and false.
bool CheckCorrYearEnd(QWidget* window, const std::array<QLineEdit*, 26>& Text1, bool tellTyped);

// Makes a window's status line in `outer` (under its tabs): the status
// label and the progress bar, hidden, then `hint` when given.
ProgressLine AddStatusLine(QWidget* window, QBoxLayout* outer, QWidget* hint = nullptr);
// A page's grid, named `name`, with its cell editor.
tds::ui::FlexGrid* MakeGrid(QWidget* page, const QString& name, tds::ui::CellEditor*& editor);
// A grid page: a new page whose column `layout` starts with its grid
// (MakeGrid), stretched by `stretch`; returns the page.
QWidget* GridPage(QVBoxLayout*& layout, tds::ui::FlexGrid*& grid, const QString& name, tds::ui::CellEditor*& editor,
                  int stretch);
// The deductor page's boxes stand on a scrolled widget: `page` gets the
// scroll area; returns the widget, whose grid layout is `g`.
QWidget* ScrolledPage(QWidget* page, QGridLayout*& g);

// Enables only the tab `tab` of the tabs, shows it, and enables only its
// frame of `frames` (the tabs' pages).
void showOnlyTab(QTabWidget* tabs, std::span<QWidget* const> frames, int tab);
void enableOnlyFrame(std::span<QWidget* const> frames, int tab);

// Tells `text` in a message box of the window, puts the cursor on `focus`
// (when given) and returns false: the refusal of a page's checks.
bool refuse(QWidget* window, const QString& text, tds::ui::MsgIcon icon, QWidget* focus);
// The deductor page's first checks, the year ended (Text1(3)) and the
// assessment year (Text1(1)); false after the message.
bool CheckCorrYears(QWidget* window, const std::array<QLineEdit*, 26>& Text1);

// Adds a row to a page's grid layout: the caption's label, the box and a
// second box beside it (after its own caption when one is given); returns
// the label.
QLabel* addCaptionRow(QGridLayout* g, QWidget* parent, int& row, const QString& caption, QWidget* w,
                      QWidget* w2 = nullptr,
                      const QString& caption2 = QString());

// Makes the deductor page's Text1 boxes (with their typing limits, named
// "Text1_<i>" and watched by `filter`) and the Combo1 lists of `lists`
// (named "Combo1_<i>") on `parent`; the change lists 0, 5 and 6 get Yes/No.
void BuildCorrDeductorBoxes(std::array<QLineEdit*, 26>& Text1, std::array<QComboBox*, 8>& Combo1,
                            std::initializer_list<int> lists, const std::array<int, 26>& limits, QWidget* parent,
                            QObject* filter);

// The error page's grid: "Error Description" and "Field" over one empty row.
void SetCorrErrorGridCols(tds::ui::FlexGrid& grid);

// The command handlers a window class is given by the other parts of the
// component (its file, print and import commands), by command. A handler
// runs on a copy, so that it may replace itself.
template <class Window, class Command>
class CommandHandlers {
public:
    using Handler = std::function<void(Window&)>;
    // Sets the command's handler; an empty one removes it.
    void set(Command c, Handler h) {
        if (h) map_[int(c)] = std::move(h);
        else map_.erase(int(c));
    }
    bool has(Command c) const { return map_.count(int(c)) != 0; }
    // Runs the command's handler on the window; nothing without one.
    void run(Command c, Window& w) const {
        auto it = map_.find(int(c));
        if (it == map_.end()) return;
        Handler h = it->second;
        h(w);
    }

private:
    std::map<int, Handler> map_;
};

inline const QStringList kYesNo{QStringLiteral("Yes"), QStringLiteral("No")};

// The correction grids' colours: the cell editor's background and the
// headings' text.
inline const QColor kCorrEditorBack(0xC0, 0xFF, 0xC0);
inline const QColor kCorrHeaderText(192, 0, 0);

} // namespace tds::revised::corrwin
