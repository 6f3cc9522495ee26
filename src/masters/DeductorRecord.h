#pragma once
// One deductor of DEDUCTOR_MASTER: its fields as the deductor master shows
// them, the checks before a row is written, the insert, the update with the
// group-change guard, and the deletion with everything that belongs to the
// deductor. The window (FrmDedtr) is a thin layer over these; every value
// enters SQL as a bound parameter.
#include <functional>
#include <optional>
#include <QString>
#include <QStringList>
#include "platform/db/connection.h"

namespace tds::masters {

// The ministry entry that stands for a ministry or department not in the
// list, by its Srno in the shipped DeductorMinistry_Master ("99 Others").
inline constexpr int kOtherMinistrySrno = 99;

// The fields of one deductor as typed into the window (texts untrimmed;
// the value rules trim them when they are stored). `upass` is the plain
// portal password. The three list choices carry their codes, -1 (stCode
// "-1") when none is chosen; `state` is the code of the address state,
// empty when none is chosen.
struct DeductorRecord {
    int drCode = 0;
    QString dname, tan, pan;
    QString add1, add2, add3, add4, add5;
    QString pin, state, phone, fax;
    int gcode = 0;
    QString email, ackno, stdCode;
    int dedType = -1;
    QString stCode = QStringLiteral("-1");
    QString paoCd, ddoCd;
    int mnstryCd = -1;
    QString mnstryOther, paoReg, ddoReg, uid, upass, trNumber;
    QString altStdCode, altTelPhone, altEmail, ain, gstn;
};

// The 33 columns of DEDUCTOR_MASTER in the order of the insert.
QStringList DeductorColumns();

// The values stored for a record, in column order: texts trimmed, STDCode
// the number its text begins with (written as text, "011" -> "11", "" ->
// "0"), the portal password protected.
tds::db::Params StoredValues(const DeductorRecord& r);

// The type letter (dtypCode) of a deductor type, as stored; "" when the
// type has no row.
QString DeductorTypeLetter(tds::db::Connection& c, int dedTypeSrno);

// The field a failed check puts the focus on.
enum class DeductorField {
    Name, DedType, State, Tan, Pan, StateName, PaoCode, DdoCode, Ministry, OtherMinistry, Email
};
struct CheckFailure {
    QString message;
    DeductorField field;
};

// The checks before a row is written, in their order; the first that fails
// is returned. `typeLetter` is the chosen type's letter as stored.
std::optional<CheckFailure> CheckDeductor(const DeductorRecord& r, const QString& typeLetter);
// The same, looking the type letter up.
std::optional<CheckFailure> CheckDeductor(tds::db::Connection& c, const DeductorRecord& r);

// Reads a deductor; nullopt when there is no row. A deductor whose state is
// not in MASTER_STATE is read all the same. A stored password is given
// back plain (a plain value written earlier as it stands; one that does not
// decrypt as "", with `passwordOk` false).
std::optional<DeductorRecord> ReadDeductor(tds::db::Connection& c, int drCode, bool* passwordOk = nullptr);

// Inserts a new deductor under a freshly drawn code (largest + 1) and gives
// its group to the deductees that carry that code; both statements in one
// transaction. A failure rolls the transaction back, `waitBeforeRetry` runs
// (the window waits a second with the busy pointer) and the whole insert
// runs once more from the drawing of the code; a second failure is thrown.
// Returns the new code.
int InsertDeductor(tds::db::Connection& c, const DeductorRecord& r,
                   const std::function<void()>& waitBeforeRetry = {});

// The group-change guard: "" when the deductor may move from its stored
// group to `chosenGroup`, else the message of the first search that stands
// in the way. Writes nothing.
QString GroupChangeRefusal(tds::db::Connection& c, int drCode, int chosenGroup);

struct UpdateOutcome {
    bool written = false;   // the row and the group were written
    QString refusal;        // the guard's message when it refused
};
// Updates the deductor r.drCode: the guard runs first; when it refuses
// nothing is written. Otherwise one transaction writes every column but
// DRCODE and GCODE, then the chosen group (r.gcode) into the deductor's row
// and into every deductee of the deductor. Throws on a database failure
// (nothing written).
// With `only` given, just those columns (and the group) are written and the
// others keep what is stored: the short layout of the revised returns shows
// no type, ministry, portal or alternate fields.
UpdateOutcome UpdateDeductor(tds::db::Connection& c, const DeductorRecord& r, const QStringList& only = {});

// The columns of the short layout (DNAME, TAN, PAN, ADD1-ADD5, PIN, STATE,
// PHONE, FAX, EMAIL, ACKNO, STDCode).
QStringList ShortLayoutColumns();

// The tables whose rows belong to a deductor by their DRCODE column (the
// deductee master, the statements, challans, certificates, corrections,
// file log and work tables), found in the database; DEDUCTOR_MASTER itself
// and the shipped FORM_15I are not among them.
QStringList DeductorDependentTables(tds::db::Connection& c);

// Deletes the deductor and every row of the dependent tables carrying its
// code, in one transaction. Returns the deductor rows deleted: 0 when the
// deductor was not there, in which case nothing is deleted at all. The
// rebate lines of its Form 16 rows and the grid lines of its Form 12BA
// statements go with them.
int DeleteDeductor(tds::db::Connection& c, int drCode);
// The dependent tables' rows of the code alone (the deductor's own row
// stays), inside the caller's transaction: the merge clears what a removed
// deductor left under a code before the code is given out again. With
// `within`, only the tables it accepts are cleared (the merge clears only
// the tables it copies into).
void DeleteDeductorRows(tds::db::Connection& c, int drCode,
                        const std::function<bool(const QString& table)>& within = nullptr);

} // namespace tds::masters
