#pragma once
// Edits a page holds that are not stored yet: what the page showed when it
// was last loaded or stored, to compare with what it shows now, and the one
// question every statement and correction window asks before they would be
// lost (closing the window, or moving off the page without storing it).
#include <QByteArray>
#include <QPointer>
#include <QStringList>
#include <QWidget>

namespace DIZO_Main {

// A digest of everything a user can change on a page, in the order of its
// controls: the text of its boxes, the choice of its lists and check boxes
// and every cell of its grids (with a grid's open cell editor, what it
// holds). A digest, not a copy: a page of a large statement is kept
// without holding its grid twice.
QByteArray PageDigest(const QWidget* page);

// What a page showed when it was last kept.
class KeptPage {
public:
    // Keeps what `page` shows now (just loaded or just stored).
    void keep(const QWidget* page);
    void forget();
    // True when the page kept last shows something else now; false when
    // nothing is kept or another page is asked about.
    bool changed(const QWidget* page) const;

private:
    QPointer<const QWidget> page_;
    QByteArray digest_;
};

enum class UnsavedAnswer { Save, Discard, Stay };

// "Do you want to save the changes made on <page>?" with Yes (save), No
// (leave them) and Cancel (stay); Esc or the box closed stays.
UnsavedAnswer AskToSaveChanges(QWidget* parent, const QString& pageName);

// What closing (or leaving) a page with edits comes to: true to go on. With
// no edits it goes on; Yes goes on only when `save` stored the page (a
// refused check or a failed store has told the user and keeps the page).
template <typename Save>
bool LeavePage(QWidget* parent, const KeptPage& kept, const QWidget* page, const QString& pageName, Save&& save) {
    if (!kept.changed(page)) return true;
    switch (AskToSaveChanges(parent, pageName)) {
    case UnsavedAnswer::Save: return save();
    case UnsavedAnswer::Discard: return true;
    case UnsavedAnswer::Stay: return false;
    }
    return false;
}

} // namespace DIZO_Main
