#pragma once
// The header of a correction statement (its DEDUCTOR_TRANS_CORR row) as the
// correction windows' deductor and Form 27A pages show and store it. The
// 24Q and the 26Q/27Q/27EQ windows hold the same boxes (Text1, Combo1,
// txtF27 and the Form 27A lists), some of them at other places on the
// page; CorrHeaderLayout says where, and each form's other differences are
// the arguments below.
#include <array>
#include <optional>
#include <utility>
#include <vector>
#include <QString>

#include "platform/db/connection.h"

class QComboBox;
class QLineEdit;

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

} // namespace tds::revised
