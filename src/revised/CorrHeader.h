#pragma once
// The header of a correction statement (its DEDUCTOR_TRANS_CORR row) as the
// correction windows' deductor and Form 27A pages show and store it. The
// 24Q and the 26Q/27Q/27EQ windows hold the same boxes (Text1, Combo1,
// txtF27 and the Form 27A lists), some of them at other places on the
// page; CorrHeaderLayout says where, and each form's other differences are
// the arguments below.
#include <array>
#include <functional>
#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>
#include <QString>

#include "platform/db/connection.h"

class QComboBox;
class QGridLayout;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QObject;
class QWidget;

namespace tds::revised {

// The Text1 boxes (and the Combo1 list of the state) of the header columns
// that stand at other places on the two forms' deductor pages. The other
// boxes are the same on both: 0 name, 1 assessment year, 3 year ended, 4 to
// 6 and 12 address, 7 pin, 8 telephone, 9 fax, 10 responsible person, 11
// designation, 20 PAN, 22 and 23 alternate telephone, 24 alternate e-mail,
// 25 responsible person's PAN; Combo1 0 change of address, 1 status, 5
// change of the responsible person's address, 6 changes in the details, 7
// last status.
struct CorrHeaderLayout {
    int respAdd1, fatherName, tan, email, branchDiv, lastTan, stdCode, lastPan, mobile;
    int stateList;
};
inline constexpr CorrHeaderLayout kCorr24HeaderLayout{2, 13, 14, 15, 16, 17, 18, 19, 21, 2};
inline constexpr CorrHeaderLayout kCorr2627HeaderLayout{13, 14, 15, 16, 17, 18, 19, 21, 2, 4};

// A window's header boxes.
struct CorrHeaderBoxes {
    const std::array<QLineEdit*, 26>& Text1;
    const std::array<QComboBox*, 8>& Combo1;
    const std::array<QLineEdit*, 13>& txtF27;
    QLineEdit* txtAckQtr;
    QComboBox* cmbMedia;
    QComboBox* cmbTDSAsse;
    QComboBox* cmbTypeReturn;
    CorrHeaderLayout at;
};

// The statement a header belongs to. QUARTER is part of the look-up only
// when `quarter` is given (the 24Q keys its header without it).
struct CorrHeaderKey {
    QString prevYear;
    int drCode = 0;
    QString formTag;
    std::optional<QString> quarter;
    int fQuarter = 0;
};

// The statement's header: its correction row when one was saved before
// (`corr`), else its filed DEDUCTOR_TRANS row; an empty recordset when
// there is neither.
struct CorrHeaderRow {
    tds::db::Recordset rs;
    bool corr = false;
};
CorrHeaderRow ReadCorrHeader(const CorrHeaderKey& key);

// How a form shows a header's Form 27A values.
struct Corr27ARules {
    // A list value (media, assessee) is matched trimmed; else as it stands.
    bool trimLists = true;
    // An empty NOMEDIA shows 0; else only a NULL one does.
    bool zeroForEmptyMedia = true;
    // A correction row's RetType (0 or 1) chooses the type of return; else
    // it is always "Revised" (1).
    bool typeFromRow = false;
};

// Fills the deductor page's boxes from a header row: names, addresses,
// contacts, the status lists (a correction row's LastDedType, a filed row's
// StDed), the Last TAN and Last PAN (the filed ACKNO and DrPan, the PAN box
// when empty), and the row's SRNO as the tag of Text1(3) ("0" for a filed
// row).
void FillCorrDeductorBoxes(const CorrHeaderBoxes& b, const tds::db::Recordset& rs, bool corr);
// Fills the Form 27A page's boxes from a header row: media, assessee, the
// dates, the token numbers (a correction row's RRRNum padded to 15 with its
// LastRRRNum and RecptNo, a filed row's RecptNo as the token), the quarter's
// acknowledgement and the CIT.
void FillCorr27ABoxes(const CorrHeaderBoxes& b, const tds::db::Recordset& rs, bool corr, const Corr27ARules& rules);

// How a form stores its header.
struct CorrHeaderSave {
    QString formTag;
    QString quarter;    // the QUARTER stored
    int fQuarter = 0;
    qint64 drCode = 0;  // DRCODE of a new row
    QString prevYear;   // PREV_YEAR of a new row
    // The update touches only the row of this statement (SRNO, DRCODE and
    // `keyYear`) and leaves its PREV_YEAR and LastDedType as first stored;
    // else it is found by SRNO alone and writes both again.
    bool keyedUpdate = false;
    QString keyYear{};
};

// Inserts the header from the boxes (a Text1(3) tag of 0: the tag becomes the
// new row's SRNO once stored) or updates its row, in one transaction. False
// when the status lists are not chosen, the row is no longer stored or the
// store failed (logged under `place`).
bool SaveCorrHeader(const CorrHeaderBoxes& b, const CorrHeaderSave& s, const QString& place);

// How a form stores its Form 27A page.
struct Corr27AStore {
    bool trimLists = false;     // the lists' texts stored trimmed
    bool withDIZOAss = false;   // DIZOAss written with ETDSASS
};

// Writes the Form 27A page's boxes into the header row of the Text1(3) tag
// (`key`'s keyedUpdate, drCode and keyYear limit the update as they do the
// header's), in one transaction; true without a write for a tag of 0 (the
// header's save writes them). False when the row is no longer stored or the
// write failed (logged under `place`).
bool UpdateCorr27A(const CorrHeaderBoxes& b, const CorrHeaderSave& key, const Corr27AStore& how, const QString& place);

// Fills the deductor page's lists from their masters: the states (Combo1
// at.stateList) and the deductor types of the status and the last status
// (Combo1 1 and 7, nothing chosen). Throws.
void FillCorrHeaderLists(const CorrHeaderBoxes& b);

// Locks the deductor page's boxes by its answers: the deductor's own (change
// of address, TAN, PAN, branch) open only when its details changed (Combo1
// 6 "Yes"), the responsible person's (name, father's name, designation,
// address, state, contacts, PAN) only when the person's address changed
// (Combo1 5 "Yes").
void LockCorrHeaderBoxes(const CorrHeaderBoxes& b);

// A key press in the deductor name box: Tab, Shift+Tab and the bare
// modifier keys (and, with `altPasses`, a key with Alt alone) pass on
// (false); any other goes to `keyDown` and is taken (true).
bool DeductorBoxKeyPress(const QKeyEvent* e, bool altPasses, const std::function<void(int key)>& keyDown);

// The deductor name box's key: Delete empties the box (the chosen deductor,
// its tag, stays; without `deleteClears` it does nothing); any other opens
// the deductor pick list at the box and hands the code picked, if any, to
// `choose`. A failure is logged under `place`.
void DeductorBoxKey(QWidget* window, QLineEdit* nameBox, int key, const std::function<void(const QString&)>& choose,
                    const QString& place, bool deleteClears = true);

// The boxes of a Form 27A page besides txtF27: the quarter's receipt number
// and the three lists.
enum Corr27ABox { kCorr27AAck = 100, kCorr27AMedia, kCorr27AAssessee, kCorr27AType };
// One row of a Form 27A page: its caption and box (a txtF27 index or a
// Corr27ABox). Without a caption the box stands alone in the second column;
// a hidden row keeps its label and box out of sight.
struct Corr27ARow {
    const char* caption;
    int box;
    bool hidden = false;
};
// Where a window keeps the Form 27A page's boxes.
struct Corr27APageBoxes {
    std::array<QLineEdit*, 13>& txtF27;
    QLineEdit*& txtAckQtr;
    QComboBox*& cmbMedia;
    QComboBox*& cmbTDSAsse;
    QComboBox*& cmbTypeReturn;
};
// Makes the Form 27A page's boxes on `page` (txtF27 with the typing limits,
// the receipt box and the lists "CD-ROM"/"Floppy"/"DVD", "Yes"/"No" and
// "Regular"/"Revised Return"; the text boxes named and watched by `filter`)
// and lays the rows out in `g` from `row`, left after the last. Returns the
// label of txtF27(2), the original token.
QLabel* BuildCorr27ABoxes(const Corr27APageBoxes& out, QWidget* page, QGridLayout* g, QObject* filter,
                          const std::array<int, 13>& limits, std::initializer_list<Corr27ARow> rows, int& row);

} // namespace tds::revised
