#pragma once
// The frame shared by the pick lists (frmLister, frmBSR): a find box over a
// multi-column list, the incremental search with completion, the list keys
// and the way a modal show hands back the chosen entry.
//
// Every entry has a key, "J" followed by the value it stands for; choosing
// an entry hides the window with the key less its first character as the
// result. Esc anywhere, or the close box, ends with the empty text.
//
// Keys: Enter in the list (or a double click) chooses; Enter in the find box
// chooses the entry the typed text begins, and refuses with a message a text
// that begins none (never the first entry in its place). With no entry
// highlighted Enter chooses nothing and says nothing. A list opened by a
// key typed into a grid cell or a box takes that key as its first character
// (platform/ui/openingkey.h), and every key typed after it while the list
// shows (ui::showPickList). Down in the find box goes to the list, Up on
// the first entry back to the find box; typed
// letters become capitals; clicking an entry puts its text into the find
// box and keeps that entry chosen. Delete and Backspace never complete the text again.
#include <exception>
#include <QDialog>
#include <QMargins>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include "platform/db/connection.h"

class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace tds::masters {

// A failure of a window's own step (no entry to choose, a key used twice),
// numbered like the run time's errors so that the logger's text reads
// "number  description".
struct RunError : tds::db::DbError {
    RunError(int number, const char* text);
};

class PickListWindow : public QDialog {
    Q_OBJECT
public:
    // `windowName` is the name failures are logged under ("frmLister").
    PickListWindow(const QString& windowName, int widthTwips, int heightTwips, QWidget* parent = nullptr);

    QLineEdit* findBox() const { return txtFind_; }
    // Whether an entry stands highlighted (current and selected).
    bool highlighted() const;
    QTreeWidget* list() const { return lstList_; }
    const QString& windowName() const { return name_; }
    // The field the shown list was opened from (it opens at it); null
    // while it is hidden.
    QWidget* openedFrom() const { return opener_; }

    // The chosen value; emptied by every Show method before it fills the list.
    QString ReturnValue;
    // While true a change of the find text runs no search.
    bool SearchBusy = false;

    // Report view, whole-row selection; every column header removed.
    void resetColumns();
    // Appends a column header `twips` wide (0 hides the column).
    void addColumn(const QString& header, int twips);
    int listWidthTwips() const;
    void setListWidthTwips(int twips);
    void setWindowWidthTwips(int twips);

    void clearItems();
    QTreeWidgetItem* addItem(const QString& key, const QStringList& texts);
    void removeItem(QTreeWidgetItem* item);
    QString keyOf(const QTreeWidgetItem* item) const;
    int itemCount() const;

    // The window's left and top edges on the screen, in twips: where it
    // opens when no field had the keyboard. Opened from a field, it opens
    // at the field (DIZO_Main::PlaceAtField) when shown.
    void placeAt(int leftTwips, int topTwips);

    // The incremental search with completion, on the find box's text.
    void SetSelection();

    // A list with no entries opens no window; the user is told why
    // nothing was chosen (the key that opened it is dropped with it). Opened
    // from a grid's cell it is said in the main window's status line, once:
    // Enter there then goes on past the cell (the grid's list-cell rule),
    // and a box at each key would stop the typing. From anywhere else, in
    // a box.
    static void tellNothingToChoose(const QString& why);

    // Logs a failure of a procedure of the window ("frmLister - Name").
    void logFailure(const QString& procedure, const std::exception& e) const;
    void logFailure(const QString& procedure) const;

protected:
    // Takes the selected entry: ReturnValue := its result, the window hides.
    // Without a highlighted entry nothing is chosen and nothing is said.
    virtual void choose();

    // The value an entry gives when chosen: its key without the first
    // character.
    virtual QString resultOf(const QTreeWidgetItem* item) const;
    // Keys for the window as a whole (F5 of the group list, F2/F3 of the
    // branch list); true when handled.
    virtual bool windowKeyDown(int key, Qt::KeyboardModifiers mods) { return false; }
    // Keys of the list before the frame's own (Shift+Ctrl+Delete of the
    // branch list); true when handled.
    virtual bool listKeyDown(int key, Qt::KeyboardModifiers mods) { return false; }

    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // Once shown, placed at its field again whenever the frame the window
    // manager gave it differs from the one it was placed with (before the
    // first show that frame is only a guess).
    bool event(QEvent* event) override;
public:
    // A list opened by a key typed into a grid cell or a box starts its find
    // text with that key (once shown, so that the focus given then keeps it).
    void setVisible(bool visible) override;

protected:

private:
    // Enter in the find box: the entry the typed text selects, or, when the
    // text begins no entry, a message and the window stays.
    void chooseTyped();
    // Tab (or Shift+Tab) in the window, in the find box (`inList` false)
    // or the list: the list never keeps the keys. It takes the entry moved
    // to in the list, or the one the typed text (not the completion shown
    // after it) names whole, and the opener goes on as after any choice;
    // with none, it closes unchosen and the key goes on to the opener.
    void chooseByTab(const QKeyEvent& key, bool inList);
    // The first shown column of `item` whose text begins with `typed`, or -1.
    int beginningColumn(const QTreeWidgetItem* item, const QString& typed) const;
    void findTextChanged();
    void itemClicked(QTreeWidgetItem* item);

    QString name_;
    QLineEdit* txtFind_ = nullptr;
    QTreeWidget* lstList_ = nullptr;
    QSet<QString> keys_;
    QPointer<QWidget> opener_;   // had the focus when the list opened
    QMargins placedFrame_;       // the frame it was last placed at its field with
    bool placing_ = false;
};

} // namespace tds::masters
