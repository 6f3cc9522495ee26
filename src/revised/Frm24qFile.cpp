/*
 * Turns a plain copy of the correction window into statement files and reports the result to the
 * user. A correction type selects a builder that fills a list of records, or gives a refusal text,
 * before a file is opened; the records are then written in order and committed. The regular
 * statement goes a different way: headers are written first, then numbered items are built on
 * demand by a callback. Records are made from pointers and references into the input's rows, so
 * the input must stay unchanged until the write returns. Failures travel as a FileResult, which
 * the window-level functions turn into boxes or log entries.
 */
#include "revised/Frm24qFile.h"

#include <QApplication>
#include <QFile>
#include <optional>
#include <unordered_map>

#include "platform/core/values.h"
#include "platform/db/connection.h"
#include "platform/ui/dialogs.h"
#include "returns/etds/forms.h"
#include "returns/etds/statementfile.h"
#include "returns/nonsalary/DeducteeMasterRows.h"
#include "returns/salary/EFile24Command.h"
#include "returns/salary/GenEFile24.h"
#include "revised/CorrWindowParts.h"
#include "revised/Frm24qColumns.h"
#include "revised/RevisedServices.h"
#include "shell/ValidationUtility.h"
#include "shell/modError.h"

namespace tds::revised::frm24q {

namespace {

namespace E = tds::etds::older24;
using tds::etds::Record;
using tds::etds::StatementFile;
using Outcome = FileResult::Outcome;

const QString kWindowName = QStringLiteral("Frm24_q");

// Grid rows may be shorter than the column list, so a column past the end reads as an empty cell.
// The result is a reference into the row or to the shared empty string: never pass a temporary row
// and keep the reference, and never pass a negative column.
const QString& at(const QStringList& row, int col) {
    static const QString none;
    return col < row.size() ? row[col] : none;
}
// Serials and amounts are compared and added through this value, so two spellings of one number,
// such as 01 and 1, are equal.
Decimal num(const QString& t) { return tds::values::numericValue(t); }
using corrwin::blank;

// The line counts and the companion path keep their empty defaults; a caller that succeeded fills
// them in afterwards.
FileResult outcome(Outcome o, const QString& writer, const QString& why) {
    FileResult r;
    r.outcome = o;
    r.writer = writer;
    r.message = why;
    return r;
}

// A refused value is the user's to mend (told); anything else is a failure
// (logged).
FileResult fileFailure(const StatementFile& file, const QString& writer) {
    // The file itself knows which case applies, so this must be asked of the same object whose
    // call failed.
    return outcome(file.refused() ? Outcome::Refused : Outcome::Failed, writer,
                   file.errorText());
}

// The whole-number key of a code cell; -1 for a cell that names none.
qint64 codeOf(const QString& cell) {
    // Decimal holds a whole number of units, kUnit of them to 1. A cell of 12 gives 12 * kUnit,
    // with remainder 0 and result 12; 12.5 leaves half a kUnit over and gives -1.
    const Decimal d = num(cell);
    if (d.units() % Decimal::kUnit != 0) return -1;
    return d.units() / Decimal::kUnit;
}

// The serial is only tested for being blank here. A challan numbered 0 therefore takes part,
// although no deductee row can belong to it.
bool takesPart(const QStringList& challan) { return !at(challan, Chl::SrNo).trimmed().isEmpty(); }

// A deductee row belongs to a challan of serial value `serial`: its own
// serial is not blank and has that value, which is not 0.
bool belongs(const QStringList& d, Decimal serial) {
    // The challan's serial arrives already parsed, because this runs for each pair of challan and
    // deductee row. The blank test comes before the numeric one, so an empty cell is settled
    // without being read as a number.
    const QString s = at(d, Ded::ChSrNo);
    return !serial.isZero() && !s.trimmed().isEmpty() && num(s) == serial;
}

// One challan with the deductee rows to be written under it. The pointers lead into the FileInput,
// so a group must not outlive it, and the input's row vectors must not grow or be reassigned
// meanwhile.
struct Group {
    int gridRow = 0;   // 1-based
    const QStringList* challan = nullptr;
    std::vector<const QStringList*> rows;
};

// The challans taking part that have deductee rows of a mode the test
// takes, each with those rows in grid order.
std::vector<Group> groupsOf(const FileInput& in, const std::function<bool(const QString&)>& modeTest) {
    // Each challan scans the whole deductee grid, which keeps its rows in grid order. Two challans
    // of equal serial would both collect the same rows, so callers check the groups with
    // duplicateSerial before building records.
    std::vector<Group> out;
    for (std::size_t i = 0; i < in.challanRows.size(); ++i) {
        const QStringList& c = in.challanRows[i];
        if (!takesPart(c)) continue;
        const Decimal serial = num(at(c, Chl::SrNo));
        Group g;
        g.gridRow = int(i) + 1;
        g.challan = &c;
        for (const QStringList& d : in.deducteeRows)
            if (belongs(d, serial) && modeTest(at(d, Ded::Mode))) g.rows.push_back(&d);
        // A challan without a matching row is dropped here, so it counts neither in the batch
        // header's challan count nor in its deposit total.
        if (!g.rows.empty()) out.push_back(std::move(g));
    }
    return out;
}

// The message refusing two challans of one serial; "" when there are none.
// A batch of challans alone (C2) would name one challan twice; the others
// would also write its deductee rows twice.
QString duplicateSerial(const std::vector<std::pair<int, const QStringList*>>& challans, bool withRows = true) {
    // Compares each challan with those before it and stops at the first pair of equal value. If
    // grid rows 2 and 5 carry 3 and 03, the text names row 5 as carrying the serial of row 2. The
    // numbers shown are grid rows, not positions in the list.
    for (std::size_t i = 0; i < challans.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (num(at(*challans[i].second, Chl::SrNo)) == num(at(*challans[j].second, Chl::SrNo)))
                return QStringLiteral("Duplicate Serial Number Found.\nChallan row %1 carries the Sr. No. of challan "
                                      "row %2, so %3.")
                    .arg(challans[i].first)
                    .arg(challans[j].first)
                    .arg(withRows ? QStringLiteral("their deductee rows would be written twice")
                                  : QStringLiteral("the file would name one challan twice"));
    return QString();
}
// Groups come with their deductee rows, so the default wording about rows written twice applies.
QString duplicateSerial(const std::vector<Group>& groups) {
    std::vector<std::pair<int, const QStringList*>> c;
    for (const Group& g : groups) c.push_back({g.gridRow, g.challan});
    return duplicateSerial(c);
}

tds::etds::CorrectionChallanCells challanCells(const QStringList& c) {
    using C = tds::etds::CorrectionChallanCells;
    // Pairs each record cell with the grid column that feeds it. The table is static and constant,
    // so it is set up once and shared by later calls; a new cell needs a pair here to be filled
    // from the grid.
    static const tds::salary::CellColumn<C> columns[] = {
        {&C::mode, Chl::Mode},                   {&C::serial, Chl::SrNo},
        {&C::tax, Chl::TDS},                     {&C::surcharge, Chl::Surcharge},
        {&C::cess, Chl::Cess},                   {&C::interest, Chl::Interest},
        {&C::others, Chl::Others},               {&C::total, Chl::TotDeposit},
        {&C::chequeNo, Chl::ChqNo},              {&C::bsrCode, Chl::BSR},
        {&C::depositDate, Chl::DtTrans},         {&C::challanNo, Chl::ChNo},
        {&C::bookEntry, Chl::BookEntry},         {&C::lastTotal, Chl::LastTotTaxDep},
        {&C::lastBsrCode, Chl::LastBSR},         {&C::lastDepositDate, Chl::LastDtTrans},
        {&C::lastChallanNo, Chl::LastChNo},      {&C::corrTotal, Chl::CorrTotTaxDep},
        {&C::corrTax, Chl::CorrIncomeTax},       {&C::corrSurcharge, Chl::CorrSurcharge},
        {&C::corrCess, Chl::CorrCess},
    };
    C x;
    tds::salary::TakeCells<C>(x, c, columns);
    return x;
}

tds::etds::SalaryCorrectionCells deducteeCells(const QStringList& d, int recordNo) {
    using C = tds::etds::SalaryDeducteeCells;
    using X = tds::etds::SalaryCorrectionCells;
    // The cells shared with an ordinary deductee and those found in corrections alone belong to
    // different structs, so two tables and two passes are needed to fill one result.
    static const tds::salary::CellColumn<C> cells[] = {
        {&C::refNo, Ded::EmpSrNo},               {&C::pan, Ded::PAN},
        {&C::name, Ded::Name},                   {&C::tds, Ded::TDS},
        {&C::surcharge, Ded::Surcharge},         {&C::cess, Ded::Cess},
        {&C::totalDeducted, Ded::TotDeducted},   {&C::totalDeposited, Ded::TotDeposited},
        {&C::amountPaid, Ded::AmtPaid},          {&C::paymentDate, Ded::DtPayCredit},
        {&C::deductionDate, Ded::DtDeduct},      {&C::remarks, Ded::Remark},
    };
    static const tds::salary::CellColumn<X> correction[] = {
        {&X::mode, Ded::Mode},                   {&X::lastPan, Ded::LastPAN},
        {&X::lastTotalDeducted, Ded::LastTotDed}, {&X::lastTotalDeposited, Ded::LastTotDep},
    };
    X x;
    // The record number is the row's place within its challan, given by the caller; it does not
    // come from the grid.
    x.cells.ddRecNo = QString::number(recordNo);
    tds::salary::TakeCells<C>(x.cells, d, cells);
    tds::salary::TakeCells<X>(x, d, correction);
    return x;
}

// Gives null both for a code with no entry and for an entry whose found flag is off, so callers
// need a single test. The pointer leads into the input's map and is valid while that map is
// unchanged.
const tds::etds::DeducteeMaster* masterOf(const FileInput& in, const QStringList& d) {
    const auto it = in.deductees.find(codeOf(at(d, Ded::HiddenDecode)));
    return it == in.deductees.end() || !it->second.found ? nullptr : &it->second;
}

// The header values that differ between batch types. Left as it is, it describes a batch without
// challans: blank count, flag and total, with the deductor's details included.
struct Shape {
    QString count, detailsFlag, total;
    bool deductorDetails = true;
};

Record correctionHeader(const FileInput& in, const QString& tan, const Shape& s) {
    // The header is copied because count and total belong to this batch alone. The input stays as
    // it was, and a cancellation uses the same header again for the regular statement.
    E::BatchHeader h = in.header;
    h.challanCount = s.count;
    h.depositTotal = s.total;
    tds::etds::CorrectionBatchFields c;
    c.correctionType = in.correctionType;
    c.detailsChanged = s.detailsFlag;
    c.originalToken = in.originalToken;
    c.previousToken = in.previousToken;
    // The caller chooses this TAN: a cancellation passes the input's lastTan, the other types pass
    // its tan. The file header is given the same one, so the two records agree.
    c.lastTan = tan;
    return E::buildCorrectionBatchHeader(h, c, s.deductorDetails);
}

Record correctionFileHeader(const FileInput& in, const QString& tan) {
    // Index 0 gives upload type R and any other value gives C, so the field's default of 1 means
    // C.
    return E::buildFileHeader(tan.toUpper(), in.created, 1,
                              in.typeOfReturnIndex == 0 ? QStringLiteral("R") : QStringLiteral("C"));
}

// Writes the records in order; the file's failure ends it.
bool writeAll(StatementFile& file, std::vector<Record>& records) {
    // Stops at the first record that fails, so the file then holds only part of the batch. The
    // caller must abandon it and not commit.
    for (Record& r : records)
        if (!file.write(r)) return false;
    return true;
}

FileResult commitOne(StatementFile& file, std::vector<Record>& records, const QString& writer) {
    // A failed open and a failed write end the same way. The error text is taken from the file
    // before abandon is called on it, so the message describes the first failure.
    if (!file.open() || !writeAll(file, records)) {
        FileResult r = fileFailure(file, writer);
        file.abandon();
        return r;
    }
    const qint64 lines = file.linesWritten();
    if (!file.commit()) return fileFailure(file, writer);
    FileResult r = outcome(Outcome::Written, writer, QString());
    r.lines = lines;
    return r;
}

// ---- the batches

std::vector<Record> batchC1(const FileInput& in) {
    // This batch has no challan records, so the untouched Shape supplies the header and the file
    // is just two records.
    Shape s;
    return {correctionFileHeader(in, in.tan), correctionHeader(in, in.tan, s)};
}

// Challans updated in the challan grid, without their rows.
std::optional<QString> batchC2(const FileInput& in, std::vector<Record>& out) {
    // Each selected challan keeps its grid row number, counted from 1, for the duplicate message.
    std::vector<std::pair<int, const QStringList*>> selected;
    for (std::size_t i = 0; i < in.challanRows.size(); ++i) {
        const QStringList& c = in.challanRows[i];
        if (takesPart(c) && at(c, Chl::Mode).trimmed().toUpper() == QLatin1String("UPDATE"))
            selected.push_back({int(i) + 1, &c});
    }
    if (const QString dup = duplicateSerial(selected, false); !dup.isEmpty()) return dup;
    Decimal total;
    // The total has to be known before the challans are written, because the batch header holding
    // it comes first. That is why the selection is walked twice.
    for (const auto& c : selected) total += tds::etds::depositTotal(challanCells(*c.second), 0);
    Shape s;
    // Count, total and challan records all come from the same selection and so agree. With nothing
    // selected the count is 0 and the two headers stand alone.
    s.count = QString::number(selected.size());
    s.detailsFlag = QStringLiteral("1");
    s.total = tds::etds::amountField(total);
    out.push_back(correctionFileHeader(in, in.tan));
    out.push_back(correctionHeader(in, in.tan, s));
    for (const auto& c : selected) {
        E::CorrectionChallan ctx;
        ctx.kind = tds::etds::CorrectionBatchKind::ChallanDetails;
        ctx.statusIndex = in.header.statusIndex;
        ctx.section = at(*c.second, Chl::SecCode);
        out.push_back(E::buildCorrectionChallan(challanCells(*c.second), ctx));
    }
    return std::nullopt;
}

// C3, C5, C9: each challan with its rows of the batch's modes.
std::optional<QString> batchOfRows(const FileInput& in, tds::etds::CorrectionBatchKind kind,
                                   tds::etds::CorrectionDeducteeKind ddKind,
                                   const std::function<bool(const QString&)>& modeTest, std::vector<Record>& out) {
    using K = tds::etds::CorrectionBatchKind;
    // The mode test receives the cell as it stands in the grid; folding its case is left to the
    // test.
    const std::vector<Group> groups = groupsOf(in, modeTest);
    if (const QString dup = duplicateSerial(groups); !dup.isEmpty()) return dup;
    Decimal total;
    for (const Group& g : groups) total += tds::etds::depositTotal(challanCells(*g.challan), 0);
    Shape s;
    s.count = QString::number(groups.size());
    // Only the DeducteeDetails batch sets this flag and, below, includes the deductor's details. A
    // PanUpdates batch leaves the total blank, while the other two kinds write it.
    s.detailsFlag = kind == K::DeducteeDetails ? QStringLiteral("1") : QString();
    s.total = kind == K::PanUpdates ? QString() : tds::etds::amountField(total);
    s.deductorDetails = kind == K::DeducteeDetails;
    out.push_back(correctionFileHeader(in, in.tan));
    Record bh = correctionHeader(in, in.tan, s);
    if (kind == K::PanUpdates) {
        // Shape has no entry for these two fields, so they are overwritten in the finished record.
        // This must come before the record is moved into the list.
        bh.set(13, QString());
        bh.set(49, QStringLiteral("0"));
    }
    out.push_back(std::move(bh));
    for (const Group& g : groups) {
        E::CorrectionChallan ctx;
        ctx.kind = kind;
        ctx.statusIndex = in.header.statusIndex;
        ctx.section = at(*g.challan, Chl::SecCode);
        ctx.deducteeCount = qint64(g.rows.size());
        out.push_back(E::buildCorrectionChallan(challanCells(*g.challan), ctx));
        tds::etds::SalaryDeducteeContext dctx;
        // The grid's own serial is written here, unlike the regular statement, which renumbers its
        // challans from 1.
        dctx.challanSerial = at(*g.challan, Chl::SrNo);
        dctx.challanDepositDate = at(*g.challan, Chl::DtTrans);
        // Numbering starts again for each challan: one with three rows gives 1, 2, 3 and the next
        // begins at 1. The challan record's deductee count is thus also the last number used.
        int n = 0;
        for (const QStringList* d : g.rows) {
            tds::etds::SalaryCorrectionCells cells = deducteeCells(*d, ++n);
            if (ddKind == tds::etds::CorrectionDeducteeKind::PanUpdate) {
                const tds::etds::DeducteeMaster* m = masterOf(in, *d);
                // The PAN written comes from the employee's master row and replaces the one copied
                // from the grid; without a master it is blank. The last PAN still comes from the
                // grid.
                cells.cells.pan = m ? m->pan : QString();
            }
            out.push_back(E::buildCorrectionDeductee(cells, dctx, ddKind));
        }
    }
    return std::nullopt;
}

std::vector<Record> batchY(const FileInput& in) {
    // Like the first type this needs no challans, but both headers carry the earlier TAN and the
    // deductor's details are switched off. The caller has already refused a blank lastTan.
    Shape s;
    s.deductorDetails = false;
    return {correctionFileHeader(in, in.lastTan), correctionHeader(in, in.lastTan, s)};
}

// ---- the regular statement

// Writes the statement's lines into an open file. The refusal's message or
// the file's failure in `result` when false.
bool writeRegular(const FileInput& in, StatementFile& file, FileResult& result) {
    // The file must already be open, and committing or abandoning it is left to the caller, since
    // a cancellation has a second file to settle with it. The result is set only when this returns
    // false.
    const QString writer = QStringLiteral("GenEFile24");
    std::vector<std::pair<int, const QStringList*>> challans;
    // The challan records' totals as they are written (the sums of their
    // parts): the batch total is their sum, to the paisa.
    Decimal depositTotal;
    for (std::size_t i = 0; i < in.challanRows.size(); ++i)
        if (takesPart(in.challanRows[i])) {
            const QStringList& c = in.challanRows[i];
            // Positions in this list, not grid rows, become the challan numbers in the file, so
            // its order must not change from here on.
            challans.push_back({int(i) + 1, &c});
            depositTotal += tds::etds::depositTotal(at(c, Chl::TDS), at(c, Chl::Surcharge), at(c, Chl::Cess),
                                                    at(c, Chl::Interest), at(c, Chl::Others), QString());
        }
    // The check comes before anything is written, and the serial map below relies on it: emplace
    // would silently keep just the first of two equal serials.
    if (const QString dup = duplicateSerial(challans); !dup.isEmpty()) {
        result = outcome(Outcome::Refused, writer, dup);
        return false;
    }
    // Each challan's rows, in grid order, and the salary rows, found in one
    // pass over the rows (the serials are distinct).
    std::map<Decimal, std::size_t> bySerial;
    for (std::size_t i = 0; i < challans.size(); ++i) {
        const Decimal v = num(at(*challans[i].second, Chl::SrNo));
        // A challan of serial 0 stays out of the map, which keeps the rule of belongs(). It is
        // still written, with no deductee lines.
        if (!v.isZero()) bySerial.emplace(v, i);
    }
    std::vector<std::vector<const QStringList*>> rowsOf(challans.size());
    std::vector<const QStringList*> salaryRows;
    salaryRows.reserve(in.deducteeRows.size());
    Decimal grossTotal;
    for (const QStringList& d : in.deducteeRows) {
        const QString& serial = at(d, Ded::ChSrNo);
        // A row without a challan serial is left out entirely: no deductee line, no salary block
        // and no share in the gross total.
        if (blank(serial)) continue;
        salaryRows.push_back(&d);
        grossTotal += num(at(d, Ded::GrInc));
        // The salary row is recorded before this lookup, so a serial that matches no challan still
        // gives a salary block but no deductee line.
        const auto it = bySerial.find(num(serial));
        if (it != bySerial.end()) rowsOf[it->second].push_back(&d);
    }
    // Each employee's perquisite row: the first of the same challan serial
    // and name (compared trimmed, without regard to case).
    using PerqKey = std::pair<std::int64_t, QString>;
    // The key is a pair, for which the standard library has no hash. The serial's units act as the
    // seed for hashing the name, so both parts count.
    struct PerqHash {
        std::size_t operator()(const PerqKey& k) const { return qHash(k.second, std::size_t(k.first)); }
    };
    // Builds both the stored and the searched key, so the two always follow the same rule. Serial
    // 01 with " Asha " and serial 1 with "ASHA" give one key.
    auto perqKey = [](const QString& serial, const QString& name) {
        return PerqKey(num(serial).units(), name.trimmed().toCaseFolded());
    };
    std::unordered_map<PerqKey, const QStringList*, PerqHash> perqs;
    // emplace leaves an existing entry alone, which is what makes the first row of a key win.
    for (const QStringList& p : in.perquisiteRows)
        if (!blank(at(p, Perq::ChSrNo))) perqs.emplace(perqKey(at(p, Perq::ChSrNo), at(p, Perq::Name)), &p);

    E::BatchHeader h = in.header;
    h.challanCount = QString::number(challans.size());
    h.tan = in.tan.toUpper();
    h.depositTotal = tds::etds::amountField(depositTotal);
    Record fh = E::buildFileHeader(in.tan.toUpper(), in.created);
    Record bh = E::buildBatchHeader(h);
    // Count and gross total come from the same pass that chose the salary rows, so they agree with
    // the blocks written later, which carry the same GrInc column.
    bh.set(49, QString::number(salaryRows.size()));
    bh.set(50, tds::etds::amountField(grossTotal));
    // The two headers are written directly, ahead of the items, because they must be the first
    // lines of the file.
    if (!file.write(fh) || !file.write(bh)) {
        result = fileFailure(file, writer);
        return false;
    }

    // One item per line of the challans' part (a CD, then each of its DD
    // lines), then one per salary block: items of about one size keep the
    // writer's threads evenly busy.
    struct ChallanItem {
        std::uint32_t challan;
        std::int32_t row;   // -1: the challan's CD
    };
    std::vector<ChallanItem> challanItems;
    // The serials are distinct, so a deductee row falls under one challan at most. Challans plus
    // deductee rows is therefore an upper limit and the list does not reallocate.
    challanItems.reserve(challans.size() + in.deducteeRows.size());
    for (std::size_t i = 0; i < challans.size(); ++i) {
        challanItems.push_back({std::uint32_t(i), -1});
        for (std::size_t r = 0; r < rowsOf[i].size(); ++r) challanItems.push_back({std::uint32_t(i), std::int32_t(r)});
    }
    // Items below this number are challan lines and the rest are salary blocks. Two challans with
    // 3 rows and none give items 0 to 4 (CD, three DD, CD), so item 5 is the first salary block.
    const qint64 nChallanItems = qint64(challanItems.size());
    const int status = in.header.statusIndex;
    // May run on several threads at once, so it must only read the captured data and add to its
    // own records. The lists and maps it uses are complete by now and must stay unchanged until
    // writeItems returns.
    auto make = [&](qint64 item, std::vector<Record>& records) {
        if (item < nChallanItems) {
            // Challans are numbered 1, 2, 3 as written, in their CD and DD lines alike.
            const ChallanItem ci = challanItems[std::size_t(item)];
            const QStringList& c = *challans[ci.challan].second;
            // The number is the position in the list and not the grid's serial: challans 3 and 7
            // are written as 1 and 2, and the deductee lines of 7 carry 2.
            const QString number = QString::number(ci.challan + 1);
            const std::vector<const QStringList*>& rows = rowsOf[ci.challan];
            if (ci.row < 0) {
                E::Challan ch;
                ch.serial = number;
                ch.deducteeCount = int(rows.size());
                ch.challanNo = at(c, Chl::ChNo);
                ch.bsrCode = at(c, Chl::BSR);
                ch.depositDate = at(c, Chl::DtTrans);
                ch.section = at(c, Chl::SecCode);
                ch.tds = at(c, Chl::TDS);
                ch.surcharge = at(c, Chl::Surcharge);
                ch.cess = at(c, Chl::Cess);
                ch.interest = at(c, Chl::Interest);
                ch.others = at(c, Chl::Others);
                // The annexure: the sums of the rows as their records carry them.
                tds::etds::AnnexureSums sums;
                // Sums are taken afresh from the linked rows, so the annexure does not depend on
                // any total kept in the challan grid. A challan without rows adds nothing to them.
                for (const QStringList* d : rows)
                    sums.add(at(*d, Ded::TDS), at(*d, Ded::Surcharge), at(*d, Ded::Cess), at(*d, Ded::TotDeposited));
                ch.dedTotal = tds::etds::amountField(sums.deposited);
                ch.dedTds = tds::etds::amountField(sums.tax);
                ch.dedSurcharge = tds::etds::amountField(sums.surcharge);
                ch.dedCess = tds::etds::amountField(sums.cess);
                ch.chequeNo = at(c, Chl::ChqNo);
                ch.bookEntry = at(c, Chl::BookEntry);
                ch.statusIndex = status;
                records.push_back(E::buildChallan(ch));
                return;
            }
            const QStringList* d = rows[std::size_t(ci.row)];
            E::Deductee e;
            e.challanSerial = number;
            e.recordNo = ci.row + 1;
            e.refNo = at(*d, Ded::EmpSrNo);
            e.pan = at(*d, Ded::PAN);
            e.name = at(*d, Ded::Name);
            e.tds = at(*d, Ded::TDS);
            e.surcharge = at(*d, Ded::Surcharge);
            e.cess = at(*d, Ded::Cess);
            e.deposited = at(*d, Ded::TotDeposited);
            e.amountPaid = at(*d, Ded::AmtPaid);
            e.payDate = at(*d, Ded::DtPayCredit);
            e.deductionDate = at(*d, Ded::DtDeduct);
            // The deposit date is the challan's, not the deductee row's, so the lines under one
            // challan share it.
            e.depositDate = at(c, Chl::DtTrans);
            e.reason = at(*d, Ded::Remark);
            records.push_back(E::buildDeductee(e));
            return;
        }
        // Salary blocks are numbered 1, 2, 3 as written.
        const qint64 k = item - nChallanItems;
        // Subtracting the challan items turns the item number into an index from 0; the record
        // number is one more.
        const QStringList& d = *salaryRows[std::size_t(k)];
        E::SalaryBlock s;
        s.recordNo = k + 1;
        s.pan = at(d, Ded::PAN);
        s.name = at(d, Ded::Name);
        // Only the designation comes from the master row. PAN and name are taken from the grid, so
        // a missing master leaves just the designation unset.
        if (const tds::etds::DeducteeMaster* m = masterOf(in, d)) s.designation = m->designation;
        s.l330 = at(d, Ded::EmpFrom);
        s.l330_1 = at(d, Ded::EmpTo);
        s.l331 = at(d, Ded::AmtSal);
        s.l332 = at(d, Ded::AmtHRA);
        s.l333 = at(d, Ded::ValPerq);
        s.l334 = at(d, Ded::AmtAllow);
        s.l335 = at(d, Ded::Tot);
        s.l336_1 = at(d, Ded::Ded16_1);
        s.l336_2 = at(d, Ded::Ded16_2);
        s.l336_3 = at(d, Ded::Ded16_3);
        s.l336 = at(d, Ded::TotDed);
        s.l337 = at(d, Ded::IncChg);
        s.l338 = at(d, Ded::IncHP);
        s.l339 = at(d, Ded::GrInc);
        s.l340 = at(d, Ded::AmtDed80G);
        s.l341 = at(d, Ded::AmtDed80GG);
        s.l342 = at(d, Ded::AmtDedVIA);
        s.l343 = at(d, Ded::TotAmtDed);
        s.l344 = at(d, Ded::TotTaxInc);
        s.l345 = at(d, Ded::IncTaxonTot);
        s.l346 = at(d, Ded::IncReb88);
        s.l347 = at(d, Ded::IncReb88B);
        s.l348 = at(d, Ded::IncReb88C);
        s.l349 = at(d, Ded::IncReb88D);
        s.l350_3 = at(d, Ded::IncTotal);
        s.l351 = at(d, Ded::IncRel89);
        s.l352 = at(d, Ded::NetTax);
        // Without perquisite rows there is nothing to find, so the cost of building a folded key
        // for each employee is saved.
        if (!perqs.empty()) {
            const auto p = perqs.find(perqKey(at(d, Ded::ChSrNo), at(d, Ded::Name)));
            if (p != perqs.end())
                for (int i = 0; i < 13; ++i) s.perquisites[std::size_t(i)] = at(*p->second, Perq::FirstValue + i);
        }
        // A block is several records. Adding them within one item keeps them together in the file.
        std::vector<Record> block = E::buildSalaryBlock(s);
        for (Record& r : block) records.push_back(std::move(r));
    };
    if (!file.writeItems(nChallanItems + qint64(salaryRows.size()), make)) {
        result = fileFailure(file, writer);
        return false;
    }
    return true;
}

FileResult refusedType(const FileInput& in) {
    return outcome(Outcome::Refused, QStringLiteral("GenEFile24"),
                   QStringLiteral("No correction file is written for the correction type \"%1\": the type is one of "
                                  "C1, C2, C3, C5, C9 and Y, chosen before the window opens.")
                       .arg(in.correctionType));
}

} // namespace

// Run this before a writer is called: without the masters the PAN update batch writes blank PANs
// and salary blocks get no designation. Rows with a blank code are passed over, and the codes
// handed on are in Decimal units.
void ReadEmployeeMasters(FileInput& in, tds::db::Connection& db) {
    std::vector<std::int64_t> codes;
    codes.reserve(in.deducteeRows.size());
    for (const QStringList& d : in.deducteeRows) {
        const QString& cell = at(d, Ded::HiddenDecode);
        if (!blank(cell)) codes.push_back(num(cell).units());
    }
    // PAN and designation only, each master moved into the map as it is
    // read (the rows come in code order: each goes in at the map's end).
    in.deductees.clear();
    tds::nonsalary::DeducteeMasterRows::readEach(
        db, std::move(codes), false, true, [&](std::int64_t units, tds::etds::DeducteeMaster&& m) {
            // Dividing by kUnit turns units back into the whole code, the form in which masterOf
            // looks it up through codeOf. The two must change together.
            in.deductees.emplace_hint(in.deductees.end(), units / Decimal::kUnit, std::move(m));
        });
}

FileResult WriteRegularStatement(const FileInput& in, const QString& path) {
    StatementFile file(path);
    FileResult result;
    // The file is opened before the rows are checked, so a refusal over duplicate serials also has
    // to abandon it.
    if (!file.open()) return fileFailure(file, QStringLiteral("GenEFile24"));
    if (!writeRegular(in, file, result)) {
        file.abandon();
        return result;
    }
    const qint64 lines = file.linesWritten();
    if (!file.commit()) return fileFailure(file, QStringLiteral("GenEFile24"));
    result = outcome(Outcome::Written, QStringLiteral("GenEFile24"), QString());
    result.lines = lines;
    return result;
}

FileResult WriteCorrectionFile(const FileInput& in, const QString& path) {
    using BK = tds::etds::CorrectionBatchKind;
    using DK = tds::etds::CorrectionDeducteeKind;
    // The type is compared exactly as given, so a lower-case code or one with spaces ends in the
    // refusal for unknown types.
    const QString& type = in.correctionType;
    const QString writer = QStringLiteral("GenEFile24_") + type;
    // The whole batch is gathered in memory first. A refusal therefore returns before a
    // StatementFile is made for the path.
    std::vector<Record> records;
    std::optional<QString> refusal;
    auto upper = [](const QString& m) { return m.toUpper(); };
    if (type == QLatin1String("C1")) {
        records = batchC1(in);
    } else if (type == QLatin1String("C2")) {
        refusal = batchC2(in, records);
    } else if (type == QLatin1String("C3")) {
        refusal = batchOfRows(in, BK::DeducteeDetails, DK::DeducteeDetails,
                              [&](const QString& m) {
                                  const QString u = upper(m);
                                  return u == QLatin1String("UPDATE") || u == QLatin1String("ADD") ||
                                         u == QLatin1String("DELETE");
                              },
                              records);
    } else if (type == QLatin1String("C5")) {
        // Besides choosing the rows, this pair of kinds blanks the batch total and takes each PAN
        // from the master row.
        refusal = batchOfRows(in, BK::PanUpdates, DK::PanUpdate,
                              [&](const QString& m) { return upper(m) == QLatin1String("PAN UPDATE"); }, records);
    } else if (type == QLatin1String("C9")) {
        refusal = batchOfRows(in, BK::AddedChallan, DK::AddedChallan,
                              [&](const QString& m) { return upper(m) == QLatin1String("ADD"); }, records);
    } else if (type == QLatin1String("Y")) {
        if (in.lastTan.trimmed().isEmpty())
            return outcome(Outcome::Refused, writer,
                           QStringLiteral("Enter the Last TAN Number: a statement is cancelled under the TAN it was "
                                          "filed with. No file was written."));
        records = batchY(in);
    } else {
        return refusedType(in);
    }
    if (refusal) return outcome(Outcome::Refused, writer, *refusal);
    if (type != QLatin1String("Y")) {
        StatementFile file(path);
        return commitOne(file, records, writer);
    }

    // A cancellation and the statement beside it: both are written in full
    // before either takes its name, and the statement goes again when the
    // cancellation cannot take its own.
    const QString companion = DIZO_Main::CorrectionCompanionFile(path);
    // The steps are: write the cancellation, write the statement, commit the statement, commit the
    // cancellation. Up to the first commit, any failure is undone by abandoning what was opened.
    StatementFile cancellation(path);
    if (!cancellation.open() || !writeAll(cancellation, records)) {
        FileResult r = fileFailure(cancellation, writer);
        cancellation.abandon();
        return r;
    }
    StatementFile statement(companion);
    FileResult r;
    if (!statement.open()) {
        r = fileFailure(statement, QStringLiteral("GenEFile24"));
        cancellation.abandon();
        return r;
    }
    // Duplicate serials in the challan grid are found only here, after the cancellation is
    // written. One refusal thus drops both files, and its reason is returned to the caller.
    if (!writeRegular(in, statement, r)) {
        statement.abandon();
        cancellation.abandon();
        return r;
    }
    const qint64 lines = cancellation.linesWritten(), companionLines = statement.linesWritten();
    if (!statement.commit()) {
        cancellation.abandon();
        return fileFailure(statement, QStringLiteral("GenEFile24"));
    }
    if (!cancellation.commit()) {
        // The statement is already committed under its own name, so abandoning it is no longer the
        // way back; it is removed by path.
        QFile::remove(companion);
        return fileFailure(cancellation, writer);
    }
    // Assigning a fresh outcome clears the result, so the companion path and both line counts have
    // to be set after it.
    r = outcome(Outcome::Written, writer, QString());
    r.companionPath = companion;
    r.lines = lines;
    r.companionLines = companionLines;
    return r;
}

bool GenCorrEFile(const FileInput& in, const QString& path, QWidget* window) {
    using tds::ui::MsgButtons;
    using tds::ui::MsgIcon;
    FileResult r;
    // An exception from building or writing becomes a Failed result, so it is logged in the same
    // place as a failure of the file.
    try {
        r = WriteCorrectionFile(in, path);
    } catch (const std::exception& e) {
        r = outcome(Outcome::Failed, QStringLiteral("GenEFile24"), modError::ErrorText(e));
    }
    switch (r.outcome) {
    case Outcome::Refused:
        // A refusal is something the user can put right, so it is shown and not logged.
        tds::ui::msgBox(r.message, MsgButtons::OK, MsgIcon::Exclamation, QString(), window);
        return false;
    case Outcome::Failed:
        modError::LogError(r.message, kWindowName + QStringLiteral(" - ") + r.writer, 0);
        return false;
    case Outcome::Written: break;
    }
    // Lets waiting events such as repaints run before the modal box opens. Other handlers can run
    // at this point too, so the result is held in a local variable.
    QApplication::processEvents();
    tds::ui::msgBox(QStringLiteral("File generated - ") + path, MsgButtons::OK, MsgIcon::Information, QString(), window);
    // The path is set only for a cancellation, so the other types show a single box.
    if (!r.companionPath.isEmpty())
        tds::ui::msgBox(QStringLiteral("File generated - ") + r.companionPath, MsgButtons::OK, MsgIcon::Information,
                        QString(), window);
    return true;
}

void RunEFileCommand(const std::function<FileInput()>& copy, QWidget* window) {
    // The window copy can throw a database error. It is caught here, together with errors from the
    // dialog and the validation start, so that none escapes into the caller's event handling.
    try {
        QString output = tds::ui::saveFileDialog(QStringLiteral("Save e-TDS file"),
                                                 QStringLiteral("Text files (*.txt)|*.txt"), QString(), QString(),
                                                 window);
        // A cancelled dialog leaves the name empty, and the command ends before the window is
        // copied or the database read.
        if (output.trimmed().isEmpty()) return;
        output = DIZO_Main::StatementFileName(output);
        // One copy serves both the writing and the validation start, so the type and year passed
        // on are those the file was made from, even if the window changes meanwhile.
        const FileInput in = copy();
        // Only a file in place goes to the utility.
        if (!GenCorrEFile(in, output, window)) return;
        ValidateGeneratedEFile(output, QString(), QString(), in.correctionType, in.yearEnd, window);
    } catch (const std::exception& e) {
        modError::LogError(modError::ErrorText(e), kWindowName + QStringLiteral(" - cmdEFile_Click"), 0);
    }
}

} // namespace tds::revised::frm24q
