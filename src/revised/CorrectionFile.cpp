#include "revised/CorrectionFile.h"

#include "revised/CorrMarks.h"

#include <QApplication>
#include <QComboBox>
#include <functional>
#include <QFileInfo>
#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <span>
#include <thread>
#include <system_error>
#include "shell/modError.h"
#include <exception>
#include <unordered_map>
#include <type_traits>
#include <unordered_set>
#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>

#include "platform/core/settings.h"
#include "platform/core/values.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/grid.h"
#include "platform/files/workbook.h"
#include "returns/common/GridImport.h"
#include "returns/etds/forms.h"
#include "returns/etds/statementfile.h"
#include "returns/nonsalary/DeducteeMasterRows.h"
#include "returns/nonsalary/EFileCommand.h"
#include "returns/nonsalary/GenEFile26_27.h"
#include "revised/Frm2627CorrDeductees.h"
#include "revised/Frm2627CorrWindow.h"
#include "revised/Corr24Salary.h"
#include "revised/Frm24CorrPages.h"
#include "revised/Frm24CorrWindow.h"
#include "returns/salary/EFile24Command.h"
#include "returns/salary/GenEFile24.h"
#include "returns/salary/Frm24Columns.h"
#include "returns/salary/SalaryDetailsColumns.h"
#include "revised/RevisedServices.h"
#include "revised/RevisedState.h"
#include "returns/common/GridTransfer.h"
#include "shell/DIZO_Lookups.h"
#include "shell/ValidationUtility.h"
#include "shell/modError.h"
#include "shell/modetds.h"

using tds::ui::MsgButtons;
using tds::ui::MsgIcon;
using tds::ui::MsgResult;
using tds::ui::msgBox;

namespace tds::revised {

namespace {

const QString kQuestionTitle = QStringLiteral("Velmar dIZO");

double number(const QString& text) { return tds::values::numericValueDouble(text); }

} // namespace

namespace {

// A deductee row's mode, as the selection reads it: the cell upper-cased,
// untrimmed. Plain ASCII text is matched without a string made for it (the
// mode of every deductee row is read).
enum class RowMode { Other, Add, Update, Delete, PanUpdate };

RowMode rowModeOf(const QString& mode) {
    static constexpr std::pair<RowMode, QLatin1StringView> kModes[] = {
        {RowMode::Add, QLatin1StringView("ADD")},
        {RowMode::Update, QLatin1StringView("UPDATE")},
        {RowMode::Delete, QLatin1StringView("DELETE")},
        {RowMode::PanUpdate, QLatin1StringView("PAN UPDATE")}};
    const char16_t* u = reinterpret_cast<const char16_t*>(mode.constData());
    const qsizetype n = mode.size();
    for (qsizetype i = 0; i < n; ++i)
        if (u[i] >= 0x80) {
            const QString upper = mode.toUpper();
            for (const auto& [kind, name] : kModes)
                if (upper == name) return kind;
            return RowMode::Other;
        }
    for (const auto& [kind, name] : kModes) {
        if (n != name.size()) continue;
        qsizetype i = 0;
        while (i < n && (u[i] >= u'a' && u[i] <= u'z' ? char16_t(u[i] - 32) : u[i]) == name[i].unicode()) ++i;
        if (i == n) return kind;
    }
    return RowMode::Other;
}

bool changesDeductee(RowMode m) { return m == RowMode::Add || m == RowMode::Update || m == RowMode::Delete; }

// The number of a challan serial cell, remembering the last one: the rows
// of one challan stand together, so nearly every row repeats the serial of
// the row before it.
class SerialNumbers {
public:
    double of(const QString& text) {
        if (!known_ || text != last_) {
            last_ = text;
            value_ = number(text) + 0.0;
            known_ = true;
        }
        return value_;
    }

private:
    QString last_;
    double value_ = 0;
    bool known_ = false;
};


// Asks for the memory of what is read next: a statement's rows are large
// and far apart, and the processor does not guess the next one.
inline void prefetch(const void* p) {
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(p);
#else
    (void)p;
#endif
}
template <class T> void prefetchWhole(const T& t) {
    const char* p = reinterpret_cast<const char*>(&t);
    for (std::size_t k = 0; k < sizeof(T); k += 64) prefetch(p + k);
}
// How many rows ahead the loops over every row ask for theirs.
constexpr std::size_t kRowsAhead = 32;

// At most this many threads read the rows together.
constexpr std::size_t kMaxParts = 8;
// Runs fn(from, to, part) over the rows [0, n) cut into consecutive parts
// (0, 1, 2 ... in row order), on a few threads at once: a loop that reads
// every row of a long statement waits mostly for memory, and the threads
// wait together. Returns the number of parts. What fn throws is thrown
// again here once every part has ended; a thread the system refuses leaves
// its part to this one.
template <class Fn> std::size_t inParts(std::size_t n, const Fn& fn) {
    constexpr std::size_t kRowsAPart = 8192;
    const std::size_t threads = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, kMaxParts);
    const std::size_t parts = std::clamp<std::size_t>(n / kRowsAPart, 1, threads);
    const std::size_t per = (n + parts - 1) / parts;
    std::vector<std::exception_ptr> errors(parts);
    auto run = [&](std::size_t part) {
        try {
            fn(part * per, std::min(n, (part + 1) * per), part);
        } catch (...) {
            errors[part] = std::current_exception();
        }
    };
    std::vector<std::thread> started;
    started.reserve(parts);
    std::size_t part = 1;
    try {
        for (; part < parts; ++part) started.emplace_back(run, part);
    } catch (const std::system_error& e) {
        // The parts no thread could be had for are read on this one.
        modError::LogNote(QStringLiteral("The correction's rows are read on %1 thread(s) of %2: %3")
                              .arg(part).arg(parts).arg(QString::fromLocal8Bit(e.what())),
                          QStringLiteral("CorrectionFile.inParts"));
    }
    run(0);
    for (std::size_t rest = part; rest < parts; ++rest) run(rest);
    for (std::thread& t : started) t.join();
    for (const std::exception_ptr& e : errors)
        if (e) std::rethrow_exception(e);
    return parts;
}

CorrectionSelection selectRows(const CorrectionFileInput& in) {
    CorrectionSelection sel;
    // Each row's serial number and mode, read on a few threads at once;
    // then the rows grouped by serial as runs of rows (the rows of a
    // challan mostly stand together).
    const std::size_t rowCount = in.deductees.size();
    std::vector<double> serialOf(rowCount);
    std::vector<RowMode> modeOf(rowCount);
    inParts(rowCount, [&](std::size_t from, std::size_t to, std::size_t) {
        SerialNumbers serials;
        for (std::size_t i = from; i < to; ++i) {
            // The row, then (once it is at hand) its serial's text.
            if (i + kRowsAhead < to) prefetch(&in.deductees[i + kRowsAhead]);
            if (i + kRowsAhead / 2 < to) {
                prefetch(in.deductees[i + kRowsAhead / 2].challanSerial.constData());
                prefetch(in.deductees[i + kRowsAhead / 2].mode.constData());
            }
            const CorrectionDeducteeRow& d = in.deductees[i];
            serialOf[i] = serials.of(d.challanSerial);
            modeOf[i] = rowModeOf(d.mode);
        }
    });
    using Runs = std::vector<std::pair<std::size_t, std::size_t>>;
    std::unordered_map<double, Runs> bySerial;
    Runs* runsOfLast = nullptr;
    double last = 0;
    for (std::size_t i = 0; i < rowCount; ++i) {
        const double s = serialOf[i];
        if (!runsOfLast || s != last) {
            runsOfLast = &bySerial[s];
            runsOfLast->emplace_back(i, i);
            last = s;
        }
        runsOfLast->back().second = i + 1;
    }
    static const Runs none;
    std::unordered_map<double, int> taken;
    for (std::size_t k = 0; k < in.challans.size(); ++k) {
        const CorrectionChallanRow& ch = in.challans[k];
        if (ch.section.trimmed().isEmpty()) continue;
        const QString m = ch.mode.toUpper();
        const bool added = m == QLatin1String("ADD");
        const double s = number(ch.serial) + 0.0;
        auto found = bySerial.find(s);
        const Runs& runs = found == bySerial.end() ? none : found->second;
        std::vector<const CorrectionDeducteeRow*> changed, pans, adds;
        for (const auto& [from, to] : runs) {
            for (std::size_t k = from; k < to; ++k) {
                const CorrectionDeducteeRow* d = &in.deductees[k];
                const RowMode dm = modeOf[k];
                if (!added && changesDeductee(dm)) changed.push_back(d);
                if (dm == RowMode::PanUpdate) pans.push_back(d);
                if (added && dm == RowMode::Add) adds.push_back(d);
            }
        }
        bool takesPart = false;
        if (!changed.empty()) {
            sel.c3.emplace_back(&ch, std::move(changed));
            takesPart = true;
        } else if (m == QLatin1String("UPDATE")) {
            sel.c2.push_back(&ch);
            takesPart = true;
        }
        if (!pans.empty()) {
            sel.c5.emplace_back(&ch, std::move(pans));
            takesPart = true;
        }
        if (added) {
            sel.c9.emplace_back(&ch, std::move(adds));
            takesPart = true;
        }
        if (!takesPart) continue;
        if (s == 0 && !sel.unnamedRow) sel.unnamedRow = int(k) + 1;
        if (s != 0 && !taken.emplace(s, int(k)).second && !sel.duplicateRow) sel.duplicateRow = int(k) + 1;
    }
    // The salary rows of a 24Q. Their PAN updates go into the one C5 batch,
    // and only in the fourth quarter, the one whose statement carries salary
    // details (elsewhere they would make an empty batch).
    const bool fourthQuarter = in.header.quarterIndex == 3;
    for (const CorrectionSalaryRow& row : in.salaryRows) {
        const QString m = row.mode.toUpper();
        if (m == QLatin1String("ADD") || m == QLatin1String("DELETE")) sel.c4.push_back(&row);
        else if (m == QLatin1String("PAN UPDATE") && fourthQuarter) sel.c5Salary.push_back(&row);
    }
    return sel;
}

// A row of the correction's salary grid in the salary editor's layout (the
// columns both grids have, by the correction's one column map).
QStringList regularSalaryRow(const tds::ui::FlexGrid& g, int r) {
    namespace SD = tds::salary::SD;
    QStringList row;
    row.reserve(SD::Count);
    for (int c = 0; c < SD::Count; ++c) {
        const int from = Corr24SalColumnOf(c);
        row << (from >= 0 ? g.TextMatrix(r, from) : QString());
    }
    return row;
}

bool sameTan(const CorrectionFileInput& in) {
    return in.tan.trimmed().toUpper() == in.lastTan.trimmed().toUpper();
}

DueBatches dueOf(const CorrectionFileInput& in, const CorrectionSelection& sel) {
    DueBatches due;
    if (!sameTan(in)) {
        due.cancellation = true;
        return due;
    }
    due.c2 = !sel.c2.empty();
    due.c1 = in.detailsChanged && !due.c2;   // the C2 batch carries the details
    due.c3 = !sel.c3.empty();
    due.c4 = !sel.c4.empty();
    due.c5 = !sel.c5.empty() || !sel.c5Salary.empty();
    due.c9 = !sel.c9.empty();
    return due;
}

// The fields a correction batch header keeps when it does not carry the
// deductor's details: the batch, the statement and the deductor's name,
// state and type.
const std::vector<int>& identityFields() {
    static const std::vector<int> f = {1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 13, 16, 17, 18, 19, 26, 32, 47, 51};
    return f;
}

void keepOnly(tds::etds::Record& r, std::vector<int> keep) {
    std::sort(keep.begin(), keep.end());
    for (int f = 1; f <= r.fieldCount(); ++f)
        if (!std::binary_search(keep.begin(), keep.end(), f)) r.set(f, QString());
}

// One batch header. The batches differ only in the fields below.
struct BatchShape {
    QString code;
    bool counted = true;          // field 4 (challans) and, with `totalled`, 47
    bool totalled = true;
    bool changeFlag = false;      // field 7: 1 when the details changed, else 0
    bool details = false;         // the deductor's details are written
    bool responsiblePan = true;   // field 59 kept without the details
    bool lastTanTwice = true;     // field 13 (the last TAN again)
};

bool isSalary(const CorrectionFileInput& in) { return in.tag == QLatin1String("24"); }

tds::etds::Record correctionHeader(const CorrectionFileInput& in, const BatchShape& shape, int batchNo,
                                   std::size_t challans, const tds::Decimal& total) {
    const bool salary = isSalary(in);
    tds::etds::BatchHeaderStyle style = salary ? tds::etds::BatchHeaderStyle::salary() : tds::etds::BatchHeaderStyle{};
    style.mobileFromYear = 2011;
    tds::etds::BatchHeader bh = in.header;
    bh.batchNumber = QString::number(batchNo);
    bh.challanCount = shape.counted ? QString::number(challans) : QString();
    bh.depositTotal = shape.counted && shape.totalled ? tds::etds::amountField(total) : QString();
    bh.formNumber = in.tag + u'Q';
    tds::etds::CorrectionBatchFields c = in.correction;
    c.correctionType = shape.code;
    c.detailsChanged = shape.changeFlag ? (in.detailsChanged ? QStringLiteral("1") : QStringLiteral("0")) : QString();
    tds::etds::Record r = tds::etds::buildCorrectionBatchHeader(bh, c, style);
    if (shape.details) {
        // A non-salary batch of challans that carries changed details names
        // the master's e-mail as stored.
        if (!salary && shape.code != QLatin1String("C1"))
            r.set(28, in.header.master.email, QStringLiteral("e-Mail of the deductor master"));
    } else {
        std::vector<int> keep = identityFields();
        if (shape.responsiblePan) keep.push_back(59);
        if (!shape.lastTanTwice) keep.erase(std::find(keep.begin(), keep.end(), 13));
        keepOnly(r, keep);
    }
    // The deductor's telephone is not part of a non-salary C3.
    if (!salary && shape.code == QLatin1String("C3")) r.set(30, QString());
    return r;
}

// A challan's total deposit as its record carries it: the batch headers add it up.
tds::Decimal totalOf(const CorrectionChallanRow& ch, int yearEnd) { return tds::etds::depositTotal(ch.cells, yearEnd); }

CorrectionFileResult failedWith(const QString& message) {
    CorrectionFileResult r;
    r.outcome = CorrectionFileResult::Outcome::Failed;
    r.message = message;
    return r;
}

// The challans of the regular statement beside a cancellation are numbered
// 1, 2, 3 ... in file order, whatever serials the grid gave them, and each
// deduction row names its challan's number (the writers take a challan's
// rows by that number; a row of no challan is left without one). The
// challans are those the writer takes: every row with a serial, or with
// `stopAtEmpty` the rows down to the first without. A serial two of them
// share leaves the rows as they are, for the writer to refuse or repeat.
void numberInFileOrder(std::vector<QStringList>& challans, int srNoCol, std::vector<QStringList>& deductions,
                       int chSrNoCol, bool stopAtEmpty) {
    std::map<std::int64_t, QString> numberOfSerial;
    std::vector<std::pair<std::size_t, QString>> numbered;
    for (std::size_t i = 0; i < challans.size(); ++i) {
        const QString serialText = challans[i].value(srNoCol);
        if (serialText.trimmed().isEmpty()) {
            if (stopAtEmpty) break;
            continue;
        }
        const QString number = QString::number(numbered.size() + 1);
        numbered.emplace_back(i, number);
        const tds::Decimal serial = tds::values::numericValue(serialText);
        if (!serial.isZero() && !numberOfSerial.emplace(serial.units(), number).second) return;
    }
    for (const auto& [i, number] : numbered) challans[i][srNoCol] = number;
    for (QStringList& row : deductions) {
        const tds::Decimal serial = tds::values::numericValue(row.value(chSrNoCol));
        if (serial.isZero()) continue;
        const auto found = numberOfSerial.find(serial.units());
        row[chSrNoCol] = found == numberOfSerial.end() ? QString() : found->second;
    }
}

// What the regular writers' inputs (the statement editor's and the salary
// editor's) take alike from the correction: the deductor page, the grids'
// rows, the deductor's master under the TAN box's TAN (the statement under
// the new TAN), no earlier statement named.
template <class Input> Input companionCommon(const CorrectionFileInput& in) {
    Input s;
    s.yearEnd = QString::number(in.header.yearEnd);
    s.quarterIndex = in.header.quarterIndex;
    s.deductorName = in.header.deductorName;
    s.assessmentYear = in.header.assessmentYear;
    s.branch = in.header.branch;
    s.responsible = in.header.responsible;
    s.filedEarlierIndex = 1;
    s.typeCode = in.header.typeCode;
    s.isOtherDeductor = in.isOtherDeductor;
    s.master = in.header.master;
    s.master.tan = in.tan.trimmed();
    s.challanRows = in.companionChallanRows;
    s.deducteeRows = in.companionDeducteeRows;
    s.created = in.created;
    return s;
}

// The regular statement of the grids' rows under the new TAN, for the
// statement editor's writer.
tds::nonsalary::StatementFileInput companionInput(const CorrectionFileInput& in) {
    auto s = companionCommon<tds::nonsalary::StatementFileInput>(in);
    s.formTag = in.tag;
    s.deductorAddressChanged = in.header.deductorAddressChanged;
    s.returnTypeIndex = 0;     // a regular statement: upload type "R"
    numberInFileOrder(s.challanRows, tds::nonsalary::statementcols::ChSrNo, s.deducteeRows,
                      tds::nonsalary::statementcols::DdChallanSrNo, true);
    return s;
}

// The regular 24Q statement of the grids' rows under the new TAN, for the
// salary editor's writer: the rows' current values.
tds::salary::StatementFile24Input companionInput24(const CorrectionFileInput& in) {
    auto s = companionCommon<tds::salary::StatementFile24Input>(in);
    s.quarterNo = in.header.quarterIndex + 1;
    const QString changed = in.header.deductorAddressChanged.trimmed().toUpper();
    s.addressChangedIndex = changed.startsWith(u'Y') ? 0 : changed.startsWith(u'N') ? 1 : -1;
    numberInFileOrder(s.challanRows, tds::salary::ChlCol::SrNo, s.deducteeRows, tds::salary::DedCol::ChSrNo, false);
    // Salary details follow only in the fourth quarter, and only then does
    // the batch header count them.
    if (s.quarterNo == 4) s.salaryRows = in.companionSalaryRows;
    return s;
}

} // namespace

DueBatches DecideBatches(const CorrectionFileInput& in) { return dueOf(in, selectRows(in)); }

CorrectionSelection SelectCorrectionRows(const CorrectionFileInput& in) { return selectRows(in); }

int CountBatches(const DueBatches& due) {
    if (due.cancellation) return 1;
    return int(due.c1 || due.c2) + int(due.c3) + int(due.c4) + int(due.c5) + int(due.c9);
}

CorrectionFileResult WriteCorrectionFile(const CorrectionFileInput& in, const QString& path, const QString& hash,
                                         tds::db::Connection* db) {
    CorrectionFileResult result;
    auto refuse = [&result](const QString& why) {
        result.outcome = CorrectionFileResult::Outcome::Refused;
        result.message = why;
        return result;
    };
    if (in.lastTan.trimmed().isEmpty())
        return refuse(QStringLiteral("The Last TAN is empty: the TAN of the statement as filed is needed for its "
                                     "correction."));
    if (in.correction.lastDeductorType.trimmed().isEmpty())
        return refuse(QStringLiteral("Select the last status of the deductor (\"Last :\") before the file is generated."));
    const CorrectionSelection sel = selectRows(in);
    const DueBatches due = dueOf(in, sel);
    const int batches = CountBatches(due);
    if (batches == 0) {
        result.outcome = CorrectionFileResult::Outcome::NothingToWrite;
        result.message = QStringLiteral("No Correction Found in this File.");
        return result;
    }
    if (!due.cancellation && sel.unnamedRow)
        return refuse(QStringLiteral("Challan row %1 carries a correction but has no Sr. No.: save the challans "
                                     "before the file is generated.")
                          .arg(sel.unnamedRow));
    if (!due.cancellation && sel.duplicateRow)
        return refuse(QStringLiteral("Duplicate Serial Number Found.\nChallan row %1 carries the Sr. No. of an "
                                     "earlier challan, so their deductee rows would be written twice.")
                          .arg(sel.duplicateRow));
    static const QRegularExpression yearForm(QStringLiteral("^\\d{4}-\\d{2}$"));
    if (!yearForm.match(in.header.assessmentYear).hasMatch())
        return refuse(QStringLiteral("The assessment year \"%1\" is not of the form yyyy-yy: check the year on the "
                                     "deductor tab.")
                          .arg(in.header.assessmentYear));
    const bool salary = isSalary(in);
    // An added employee's salary details carry the category of a deductee
    // master row; without one the record would carry a wrong one.
    if (due.c4) {
        QStringList missing;
        for (const CorrectionSalaryRow* row : sel.c4)
            if (row->mode.toUpper() == QLatin1String("ADD") && !row->masterFound)
                missing << QStringLiteral("Salary row %1: \"%2\" (deductee code %3)")
                               .arg(int(row - in.salaryRows.data()) + 1)
                               .arg(row->cells.name.trimmed(), row->deducteeCode.trimmed());
        if (!missing.isEmpty()) return refuse(tds::salary::MissingEmployeesMessage(missing));
        // An added row states its figures anew: none its regime does not
        // count, as in the regular statement.
        for (const CorrectionSalaryRow* row : sel.c4) {
            if (row->mode.toUpper() != QLatin1String("ADD")) continue;
            const QString refusal =
                tds::salary::RegimeRefusal(row->entered, int(row - in.salaryRows.data()) + 1, in.header.yearEnd);
            if (!refusal.isEmpty()) return refuse(refusal);
        }
    }
    if (due.cancellation && !db)
        return failedWith(QStringLiteral("The statement under the new TAN cannot be written without the database."));

    tds::etds::StatementFile file(path);
    // A value the layout cannot hold is the user's to mend: told, not logged.
    auto failed = [&file] {
        CorrectionFileResult r = failedWith(file.errorText());
        if (file.refused())
            r.outcome = CorrectionFileResult::Outcome::Refused;
        return r;
    };
    if (!file.open()) return failed();
    tds::etds::FileHeader fh;
    fh.fileType = salary                                                          ? QStringLiteral("SL1")
                  : in.tag == QLatin1String("27E")                                   ? QStringLiteral("TC1")
                  : (in.tag == QLatin1String("26") || in.tag == QLatin1String("27")) ? QStringLiteral("NS1")
                                                                                      : QString();
    fh.uploadType = in.typeOfReturnIndex == 0 ? QStringLiteral("R") : QStringLiteral("C");
    fh.created = in.created;
    fh.tan = in.lastTan.toUpper();
    fh.batchCount = batches;
    fh.utility = tds::fileUtility();
    fh.consolidatedHash = hash;
    tds::etds::Record header = tds::etds::buildFileHeader(fh);
    if (!file.write(header)) return failed();

    if (due.cancellation) {
        BatchShape y;
        y.code = QStringLiteral("Y");
        y.counted = false;
        y.responsiblePan = !salary;
        State().CorrType = y.code;
        tds::etds::Record bh = correctionHeader(in, y, 1, 0, {});
        if (!file.write(bh)) return failed();
        // Both files are put in place or neither: the statement is written
        // under a name of its own first and takes its name last.
        const QString companion = DIZO_Main::CorrectionCompanionFile(path);
        const QString pending = companion + QStringLiteral(".new");
        CorrectionFileResult::Outcome outcome = CorrectionFileResult::Outcome::Written;
        QString message;
        // Either editor's writer: its refusal is the file's, any other
        // failure fails it.
        auto take = [&](const auto& s) {
            using Result = std::decay_t<decltype(s)>;
            if (s.written()) return;
            outcome = s.outcome == Result::Outcome::Refused ? CorrectionFileResult::Outcome::Refused
                                                            : CorrectionFileResult::Outcome::Failed;
            message = s.message;
        };
        if (salary)
            take(tds::salary::WriteStatementFile24(companionInput24(in), pending, *db));
        else
            take(tds::nonsalary::WriteStatementFile(companionInput(in), pending, *db));
        if (outcome != CorrectionFileResult::Outcome::Written) {
            file.abandon();
            QFile::remove(pending);
            CorrectionFileResult r;
            r.outcome = outcome;
            r.message = message;
            return r;
        }
        if (!file.commit()) {
            QFile::remove(pending);
            return failed();
        }
        std::error_code ec;
        std::filesystem::rename(std::filesystem::path(pending.toStdU16String()),
                                std::filesystem::path(companion.toStdU16String()), ec);
        if (ec) {
            QFile::remove(pending);
            QFile::remove(path);
            return failedWith(QStringLiteral("%1: %2").arg(companion, QString::fromLocal8Bit(ec.message().c_str())));
        }
        result.outcome = CorrectionFileResult::Outcome::Written;
        result.correctionType = y.code;
        result.companionPath = companion;
        result.lines = file.linesWritten();
        return result;
    }

    int batchNo = 0;
    tds::etds::DeducteeContext dctx;
    dctx.form = tds::etds::formOfTag(in.tag);
    dctx.yearEnd = in.header.yearEnd;
    const int yearEnd = in.header.yearEnd;
    const bool fourthQuarter = in.header.quarterIndex == 3;
    // The SD line of a salary row (with its sub-records when it is added).
    auto salaryLines = [&](const CorrectionSalaryRow& row, tds::etds::SalaryDetailKind kind, const QString& batch,
                           tds::etds::ItemLines& out) {
        tds::etds::SalaryContext sctx;
        sctx.batchNumber = batch;
        sctx.yearEnd = yearEnd;
        sctx.kind = kind;
        sctx.category = row.category;
        sctx.lastFieldFromYear = 2019;
        const QString source = tds::etds::originsKept() ? QStringLiteral("Salary row %1 (%2)")
                                                              .arg(int(&row - in.salaryRows.data()) + 1)
                                                              .arg(row.cells.name.trimmed())
                                                        : QString();
        std::vector<tds::etds::Record> subs;
        if (kind == tds::etds::SalaryDetailKind::Added) subs = tds::etds::buildSalarySubRecords(row.cells, sctx);
        tds::etds::Record sd = tds::etds::buildSalaryDetailRecord(row.cells, sctx, subs);
        sd.setSource(source);
        out.add(std::move(sd));
        for (tds::etds::Record& sub : subs) {
            sub.setSource(source);
            out.add(std::move(sub));
        }
    };
    // Writes a batch of challans, each followed by its rows, and then the
    // batch's salary rows (24Q); `fill` sets the header's own fields.
    auto writeBatch = [&](const BatchShape& shape, tds::etds::CorrectionBatchKind kind,
                          tds::etds::CorrectionDeducteeKind ddKind, const std::vector<ChallanRows>& selected,
                          const std::vector<const CorrectionSalaryRow*>& salaryRows = {},
                          tds::etds::SalaryDetailKind sdKind = tds::etds::SalaryDetailKind::PanUpdate,
                          const std::function<void(tds::etds::Record&)>& fill = {}) {
        tds::Decimal total;
        for (const auto& cr : selected) total += totalOf(*cr.first, yearEnd);
        State().CorrType = shape.code;
        // A 24Q batch of salary rows alone names no challan.
        const bool nil = selected.empty() && !salary;
        tds::etds::Record bh = correctionHeader(in, shape, ++batchNo, nil ? 1 : selected.size(), total);
        if (fill) fill(bh);
        if (!file.write(bh)) return false;
        const QString batch = QString::number(batchNo);
        if (nil) {
            tds::etds::Record line = tds::etds::buildNilCorrectionChallan(batch, in.created);
            return file.write(line);
        }
        struct Item {
            std::size_t challan;
            const CorrectionDeducteeRow* row;       // null: the challan's own line
            const CorrectionSalaryRow* salary = nullptr;
        };
        std::vector<Item> items;
        std::size_t itemCount = selected.size() + salaryRows.size();
        for (const auto& cr : selected) itemCount += cr.second.size();
        items.reserve(itemCount);
        for (std::size_t k = 0; k < selected.size(); ++k) {
            items.push_back({k, nullptr});
            for (const CorrectionDeducteeRow* d : selected[k].second) items.push_back({k, d});
        }
        for (const CorrectionSalaryRow* row : salaryRows) items.push_back({0, nullptr, row});
        tds::etds::DeducteeContext ctx = dctx;
        ctx.batchNumber = batch;
        // Only the filed challans' rows of a 27Q carry their masters'
        // contacts, and those of a 27EQ their buyers' country.
        const bool withMasters = ddKind == tds::etds::CorrectionDeducteeKind::DeducteeDetails &&
                                 tds::etds::deducteeMasterDetailsUsed(ctx.form, ctx.yearEnd);
        // The deduction rows' lines are written straight into the file's
        // bytes (a correction writes a line for each of its many rows).
        return file.writeItemLines(qint64(items.size()), [&](qint64 n, tds::etds::ItemLines& out) {
            // The items of a run are made one after the other: the row two
            // on is asked for while this one is made.
            if (std::size_t(n) + 2 < items.size())
                if (const CorrectionDeducteeRow* next = items[std::size_t(n) + 2].row) {
                    prefetchWhole(next->cells);
                    if (withMasters) prefetchWhole(next->master);
                }
            const Item& item = items[std::size_t(n)];
            if (item.salary) {
                tds::etds::SalaryDetailKind k = sdKind;
                if (k != tds::etds::SalaryDetailKind::PanUpdate)
                    k = item.salary->mode.toUpper() == QLatin1String("DELETE") ? tds::etds::SalaryDetailKind::Deleted
                                                                               : tds::etds::SalaryDetailKind::Added;
                salaryLines(*item.salary, k, batch, out);
                return;
            }
            const CorrectionChallanRow& ch = *selected[item.challan].first;
            if (!item.row) {
                tds::etds::CorrectionChallanContext cctx;
                cctx.kind = kind;
                cctx.batchNumber = batch;
                cctx.yearEnd = yearEnd;
                cctx.isOtherDeductor = in.isOtherDeductor;
                cctx.sectionCode = ch.sectionCode;
                cctx.deducteeCount = qint64(selected[item.challan].second.size());
                cctx.minorHeadFromYear = salary ? 2014 : 2013;
                out.add(tds::etds::buildCorrectionChallanRecord(ch.cells, cctx));
                return;
            }
            if (salary) {
                tds::etds::SalaryDeducteeContext sctx;
                sctx.batchNumber = batch;
                sctx.yearEnd = yearEnd;
                sctx.challanSerial = ch.serial;
                sctx.challanDepositDate = ch.cells.depositDate;
                out.add(tds::etds::buildSalaryCorrectionDeducteeRecord(item.row->salary, sctx, ddKind));
                return;
            }
            tds::etds::addCorrectionDeducteeLine(out, item.row->cells, ch.serial, item.row->master, ctx, ddKind);
        });
    };
    using K = tds::etds::CorrectionBatchKind;
    using D = tds::etds::CorrectionDeducteeKind;
    if (due.c1) {
        BatchShape s;
        s.code = QStringLiteral("C1");
        s.counted = false;
        s.details = true;
        State().CorrType = s.code;
        tds::etds::Record bh = correctionHeader(in, s, ++batchNo, 0, {});
        if (!file.write(bh)) return failed();
    }
    if (due.c2) {
        BatchShape s;
        s.code = QStringLiteral("C2");
        s.changeFlag = true;
        s.details = in.detailsChanged;
        s.responsiblePan = false;
        std::vector<ChallanRows> selected;
        for (const CorrectionChallanRow* ch : sel.c2) selected.emplace_back(ch, std::vector<const CorrectionDeducteeRow*>{});
        if (!writeBatch(s, K::ChallanDetails, D::DeducteeDetails, selected)) return failed();
    }
    if (due.c3) {
        BatchShape s;
        s.code = QStringLiteral("C3");
        s.changeFlag = true;
        s.details = in.detailsChanged;
        if (!writeBatch(s, K::DeducteeDetails, D::DeducteeDetails, sel.c3)) return failed();
    }
    if (due.c4) {
        // The salary details added or deleted: the header counts them and
        // adds up their gross total income.
        BatchShape s;
        s.code = QStringLiteral("C4");
        s.counted = false;
        tds::Decimal gross;
        for (const CorrectionSalaryRow* row : sel.c4) gross += tds::values::numericValue(row->cells.grossTotal);
        // Field 70 a count, field 71 an amount (two decimals).
        const bool seniorEmpty = yearEnd >= 2024 && fourthQuarter;
        auto fill = [&](tds::etds::Record& bh) {
            bh.set(49, QString::number(sel.c4.size()));
            bh.set(50, tds::etds::amountField(gross));
            bh.set(70, seniorEmpty ? QString() : QStringLiteral("0"));
            bh.set(71, seniorEmpty ? QString() : QStringLiteral("0.00"));
        };
        if (!writeBatch(s, K::AddedChallan, D::AddedChallan, {}, sel.c4, tds::etds::SalaryDetailKind::Added, fill))
            return failed();
    }
    if (due.c5) {
        BatchShape s;
        s.code = QStringLiteral("C5");
        s.totalled = false;
        s.lastTanTwice = false;
        std::function<void(tds::etds::Record&)> fill;
        if (salary)
            fill = [&](tds::etds::Record& bh) {
                bh.set(49, QString::number(sel.c5Salary.size()));
                if (yearEnd >= 2022 && fourthQuarter) bh.set(70, QStringLiteral("0"));
            };
        if (!writeBatch(s, K::PanUpdates, D::PanUpdate, sel.c5, sel.c5Salary, tds::etds::SalaryDetailKind::PanUpdate,
                        fill))
            return failed();
    }
    if (due.c9) {
        BatchShape s;
        s.code = QStringLiteral("C9");
        if (!writeBatch(s, K::AddedChallan, D::AddedChallan, sel.c9)) return failed();
    }
    if (!file.commit()) return failed();
    result.outcome = CorrectionFileResult::Outcome::Written;
    result.correctionType = State().CorrType;
    result.lines = file.linesWritten();
    return result;
}

void ReadCorrectionDeducteeMasters(CorrectionFileInput& in, tds::db::Connection& db) {
    if (isSalary(in)) {
        // The category of each added employee, each master row read once.
        std::vector<tds::Decimal> codes;
        for (const CorrectionSalaryRow& row : in.salaryRows)
            if (row.mode.toUpper() == QLatin1String("ADD")) codes.push_back(tds::values::numericValue(row.deducteeCode));
        if (codes.empty()) return;
        const std::map<std::int64_t, QString> found = tds::salary::ReadEmployeeCategories(db, codes);
        for (CorrectionSalaryRow& row : in.salaryRows) {
            if (row.mode.toUpper() != QLatin1String("ADD")) continue;
            auto it = found.find(tds::values::numericValue(row.deducteeCode).units());
            row.masterFound = it != found.end();
            row.category = row.masterFound ? tds::etds::employeeCategoryLetter(it->second) : QString();
        }
        return;
    }
    // Only the deductee records of a 27Q from the year end 2017 carry the
    // deductee's contacts, and only those of a filed challan (the C3 batch):
    // the rows of an added challan go into the C9 batch without them.
    if (tds::etds::formOfTag(in.tag) != tds::etds::Form::Q27 || in.header.yearEnd < 2017) return;
    std::unordered_set<double> filed;
    for (const CorrectionChallanRow& ch : in.challans)
        if (ch.mode.toUpper() != QLatin1String("ADD")) filed.insert(number(ch.serial) + 0.0);
    // The rows by their deductee's code; each master read goes straight into
    // its rows (a row whose master is not found keeps none).
    // Each part of the rows (read on a few threads at once) gives its rows
    // in row order.
    using CodedRow = std::pair<std::int64_t, CorrectionDeducteeRow*>;
    std::vector<std::vector<CodedRow>> partRows(kMaxParts);
    const std::size_t parts = inParts(in.deductees.size(), [&](std::size_t from, std::size_t to, std::size_t part) {
        std::vector<CodedRow>& found = partRows[part];
        SerialNumbers serials;
        // Whether a serial is a filed challan's, remembering the last one
        // (the rows of a challan stand together).
        double lastSerial = 0;
        bool lastFiled = false, known = false;
        auto isFiled = [&](double serial) {
            if (!known || serial != lastSerial) {
                lastSerial = serial;
                lastFiled = filed.count(serial) > 0;
                known = true;
            }
            return lastFiled;
        };
        for (std::size_t i = from; i < to; ++i) {
            if (i + kRowsAhead < to) {
                prefetch(&in.deductees[i + kRowsAhead]);
                prefetch(&in.deductees[i + kRowsAhead].master);
            }
            if (i + kRowsAhead / 2 < to) {
                const CorrectionDeducteeRow& next = in.deductees[i + kRowsAhead / 2];
                prefetch(next.challanSerial.constData());
                prefetch(next.mode.constData());
                prefetch(next.deducteeCode.constData());
            }
            CorrectionDeducteeRow& d = in.deductees[i];
            if (changesDeductee(rowModeOf(d.mode)) && !QStringView(d.deducteeCode).trimmed().isEmpty() &&
                isFiled(serials.of(d.challanSerial))) {
                if (d.master.found) d.master = {};
                found.emplace_back(tds::values::numericValue(d.deducteeCode).units(), &d);
            }
        }
    });
    std::vector<CodedRow> rows;
    for (std::size_t part = 0; part < parts; ++part) rows.insert(rows.end(), partRows[part].begin(), partRows[part].end());
    if (rows.empty()) return;
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::int64_t> codes;
    codes.reserve(rows.size());
    for (const auto& r : rows) codes.push_back(r.first);
    tds::nonsalary::DeducteeMasterRows::readEach(
        db, std::move(codes), true, false, [&rows](std::int64_t code, tds::etds::DeducteeMaster&& m) {
            auto [from, to] = std::equal_range(rows.begin(), rows.end(), std::make_pair(code, nullptr),
                                               [](const auto& a, const auto& b) { return a.first < b.first; });
            if (from == to) return;
            // The masters mostly come in the order of their codes: the rows
            // a few codes on are asked for now.
            const std::size_t ahead = std::size_t(to - rows.begin()) + 8;
            if (ahead < rows.size()) prefetchWhole(rows[ahead].second->master);
            for (auto it = from; it + 1 != to; ++it) it->second->master = m;
            (to - 1)->second->master = std::move(m);
        });
}

namespace {

// Where the two correction windows keep the deductor page's values they
// place differently: the Text1 boxes, and the Combo1 list of the state.
struct CorrectionPageBoxes {
    int tan, lastTan, branch;
    tds::etds::ResponsibleBoxes responsible;
    int stateList;
};
constexpr CorrectionPageBoxes kNonsalaryPage{15, 18, 17, {10, 11, {13, 4, 5, 6, 12}, 7, 16, 2, 19, 8, 25, 22, 23, 24}, 4};
constexpr CorrectionPageBoxes kSalaryPage{14, 17, 16, {10, 11, {2, 4, 5, 6, 12}, 7, 15, 21, 18, 8, 25, 22, 23, 24}, 2};

// The deductor and Form 27A pages of a correction window, with the
// deductor's master row; `quarter` is the window's list of quarters.
template <class W>
CorrectionFileInput pageInputOf(W& w, const CorrectionPageBoxes& at, const QComboBox& quarter) {
    CorrectionFileInput in;
    auto text = [&w](int i) { return w.Text1[std::size_t(i)]->text(); };
    in.tag = w.Tag();
    in.tan = text(at.tan);
    in.lastTan = text(at.lastTan);
    in.detailsChanged = w.Combo1[6]->currentIndex() == 0;
    in.typeOfReturnIndex = w.cmbTypeReturn->currentIndex();
    in.created = QDate::currentDate();
    in.isOtherDeductor = State().IsOtherDeductor;
    tds::etds::BatchHeader& h = in.header;
    h.deductorName = text(0);
    h.assessmentYear = text(1);
    h.branch = text(at.branch);
    h.deductorAddressChanged = w.Combo1[0]->currentText();
    h.quarterIndex = quarter.currentIndex();
    h.typeCode = State().DeductorTypeCode;
    h.yearEnd = int(number(w.CurPrevYear.isEmpty() ? text(3) : w.CurPrevYear));
    h.master = tds::nonsalary::ReadDeductorMaster(Connection(), qint64(number(w.Text1Tag(0))));
    // The correction pages' state list holds the code as a number.
    const QComboBox& states = *w.Combo1[std::size_t(at.stateList)];
    h.responsible = tds::etds::responsibleFromBoxes(
        text, at.responsible, states.currentIndex() >= 0 ? QString::number(states.currentData().toInt()) : QString(),
        w.Combo1[5]->currentText());
    in.correction.originalToken = w.txtF27[2]->text();
    in.correction.previousToken = w.txtF27[1]->text();
    in.correction.lastTan = text(at.lastTan);
    if (w.Combo1[7]->currentIndex() >= 0)
        in.correction.lastDeductorType = DIZO_Main::GetDedTypeCode(QString::number(w.Combo1[7]->currentData().toInt()));
    return in;
}

// The challan grids' cells: the column of each in the 26Q/27Q/27EQ window
// and in the 24Q window.
struct ChallanCellColumn {
    QString tds::etds::CorrectionChallanCells::*cell;
    int Frm2627_Q_NewLatest::*nonsalary;
    int Frm24_Q_NewLatest::*salary;
};
using CC = tds::etds::CorrectionChallanCells;
using NS = Frm2627_Q_NewLatest;
using SL = Frm24_Q_NewLatest;
const ChallanCellColumn kChallanCells[] = {
    {&CC::mode, &NS::ChColUpdtMode, &SL::Updt_Code},
    {&CC::serial, &NS::ChColSrNo, &SL::ChSrNo},
    {&CC::tax, &NS::ChColTDS, &SL::AmtDed},
    {&CC::surcharge, &NS::ChColSurcharge, &SL::SurChg},
    {&CC::cess, &NS::ChColCess, &SL::Cess},
    {&CC::interest, &NS::ChColInterest, &SL::Interest},
    {&CC::fee, &NS::ChColFee, &SL::Fee},
    {&CC::others, &NS::ChColOthers, &SL::Others},
    {&CC::total, &NS::ChColTotTaxDep, &SL::TotDeposit},
    {&CC::chequeNo, &NS::ChColChequeNo, &SL::ChqNo},
    {&CC::bsrCode, &NS::ChColBSRCode, &SL::BBC},
    {&CC::depositDate, &NS::ChColDtChallan, &SL::DtTrans},
    {&CC::challanNo, &NS::ChColChNo, &SL::ChNo},
    {&CC::bookEntry, &NS::ChColBookEntry, &SL::BookEntry},
    {&CC::receiptNo, &NS::ChColRecNo24G, &SL::RecNo24G},
    {&CC::ddoSeqNo, &NS::ChColDDOSeqNo, &SL::DDOSeqNo},
    {&CC::minorHeadCode, &NS::ChColMinorHeadCode, &SL::MinorHeadofChln},
    {&CC::lastTotal, &NS::ChColLastTotTaxDep, &SL::LastTotTaxDep},
    {&CC::lastBsrCode, &NS::ChColLastBSRCode, &SL::LastBSRCode},
    {&CC::lastDepositDate, &NS::ChColLastDtChallan, &SL::LastDateTaxDepo},
    {&CC::lastChallanNo, &NS::ChColLastChNo, &SL::LastTrChNo},
    {&CC::lastDdoSeqNo, &NS::ChColLastDDOSeqNo, &SL::LastDDOSeqNo},
    {&CC::lastReceiptNo, &NS::ChColLastRecNo24G, &SL::LastRecNo24G},
    {&CC::corrTotal, &NS::ChColCorrTotTaxDep, &SL::CorrTotTaxDepo},
    {&CC::corrTax, &NS::ChColCorrIncomeTax, &SL::CorrIncomeTax},
    {&CC::corrSurcharge, &NS::ChColCorrSurcharge, &SL::CorrSurcharge},
    {&CC::corrCess, &NS::ChColCorrCess, &SL::CorrCess},
};
int columnIn(const Frm2627_Q_NewLatest& w, const ChallanCellColumn& c) { return w.*c.nonsalary; }
int columnIn(const Frm24_Q_NewLatest& w, const ChallanCellColumn& c) { return w.*c.salary; }

// The rows of a correction window's challan grid (`sectionColumn` holds
// the section of each).
template <class W> std::vector<CorrectionChallanRow> challanRowsOf(const W& w, int W::*sectionColumn) {
    std::vector<CorrectionChallanRow> rows;
    for (int r = 1; r < w.Flx1->Rows(); ++r) {
        CorrectionChallanRow row;
        for (const ChallanCellColumn& c : kChallanCells) row.cells.*c.cell = w.Flx1->TextMatrix(r, columnIn(w, c));
        row.mode = row.cells.mode;
        row.serial = row.cells.serial;
        row.section = w.Flx1->TextMatrix(r, w.*sectionColumn);
        rows.push_back(std::move(row));
    }
    return rows;
}

// A grid's rows in another layout, `width` cells each: every (to, from)
// pair puts the grid's column `from` in the row's cell `to`, the other
// cells stay empty.
std::vector<QStringList> rowsInLayout(const tds::ui::FlexGrid& g, std::span<const std::pair<int, int>> cols,
                                      int width) {
    std::vector<QStringList> out;
    for (int r = 1; r < g.Rows(); ++r) {
        QStringList row;
        for (int c = 0; c < width; ++c) row << QString();
        for (const auto& [to, from] : cols) row[to] = g.TextMatrix(r, from);
        out.push_back(std::move(row));
    }
    return out;
}

// The non-salary correction's deductee grid: the page's column of each
// cell, and the cell's column in the regular writer's layout (the rows of
// the statement written beside a cancellation).
struct DeducteeCellColumn {
    QString tds::etds::DeducteeCells::*cell;
    int CorrectionDeducteePage::*column;
    int regular;
};
using DC = tds::etds::DeducteeCells;
using DP = CorrectionDeducteePage;
namespace sc = tds::nonsalary::statementcols;
const DeducteeCellColumn kDeducteeCells[] = {
    {&DC::challanSerial, &DP::ColChSrNo, sc::DdChallanSrNo},   {&DC::tdsCode, &DP::ColTdsCode, sc::DdTdsCode},
    {&DC::name, &DP::ColDeName, sc::DdName},                    {&DC::refNo, &DP::ColDeRefNo, sc::DdRefNo},
    {&DC::deducteeCode, &DP::ColDeducteeCode, sc::DdCode},      {&DC::purchases, &DP::ColPurchaseValue, sc::DdPurchases},
    {&DC::amountPaid, &DP::ColAmtPaid, sc::DdAmountPaid},       {&DC::paymentDate, &DP::ColDtPaid, sc::DdPaymentDate},
    {&DC::bookEntry, &DP::ColBookEntry, sc::DdBookEntry},       {&DC::rate, &DP::ColRate, sc::DdRate},
    {&DC::tds, &DP::ColTDS, sc::DdTds},                         {&DC::surcharge, &DP::ColSurcharge, sc::DdSurcharge},
    {&DC::cess, &DP::ColCess, sc::DdCess},                      {&DC::totalDeducted, &DP::ColTotTaxDed, sc::DdTotalDeducted},
    {&DC::totalDeposited, &DP::ColTotTaxDep, sc::DdTotalDeposited},
    {&DC::deductionDate, &DP::ColDtTaxDed, sc::DdDeductionDate},
    {&DC::grossingUp, &DP::ColGrossingUp, sc::DdGrossingUp},    {&DC::remark, &DP::ColRemark, sc::DdRemark},
    {&DC::certNo197, &DP::ColCert197No, sc::DdCert197},         {&DC::rateActOrDtaa, &DP::ColRateAct, sc::DdRateActOrDtaa},
    {&DC::ack15CA, &DP::ColAck15CA, sc::DdAck15CA},             {&DC::optOut115BAC, &DP::ColOpt115BAC, sc::DdOptOut},
    {&DC::ddRecNo, &DP::ColDDRecNo, sc::DdRecNo},               {&DC::remittanceCode, &DP::ColRemitCode, sc::DdRemittance},
    {&DC::countryCode, &DP::ColCountryCode, sc::DdCountry},     {&DC::nonResident, &DP::ColResident, sc::DdNonResident},
    {&DC::permanentEstablishment, &DP::ColPermEstablishment, sc::DdPermanentEstablishment},
};
// The filed values and the book entry of a corrected row.
using CDC = tds::etds::CorrectionDeducteeCells;
const std::pair<QString CDC::*, int DP::*> kCorrectionCells[] = {
    {&CDC::pan, &DP::ColPAN},
    {&CDC::lastPan, &DP::ColLastPAN},
    {&CDC::lastRefNo, &DP::ColLastDeRefNo},
    {&CDC::lastTotalDeducted, &DP::ColLastTotTaxDed},
    {&CDC::lastTotalDeposited, &DP::ColLastTotTaxDep},
    {&CDC::bookEntry, &DP::ColBookEntry},
};
// The six section 194N amounts, in the cells' order.
constexpr int CorrectionDeducteePage::*kCashColumns[] = {&DP::ColCash194N,      &DP::ColCash194N_a,
                                                         &DP::ColCash194N_b,    &DP::ColCash194N_Coop,
                                                         &DP::ColCash194N_Coop_a, &DP::ColCash194N_Coop_b};

} // namespace

CorrectionFileInput CorrectionFileInputFromWindow(Frm2627_Q_NewLatest& w) {
    CorrectionFileInput in = pageInputOf(w, kNonsalaryPage, *w.Combo1[3]);
    in.challans = challanRowsOf(w, &Frm2627_Q_NewLatest::ChColSecCode);
    for (std::size_t k = 0; k < in.challans.size(); ++k) {
        CorrectionChallanRow& row = in.challans[k];
        if (!row.section.trimmed().isEmpty())
            row.sectionCode = in.tag == QLatin1String("27E")
                                  ? w.Flx1->TextMatrix(int(k) + 1, w.ChColTdsCode)
                                  : w.GetNtrPayField(row.section, QStringLiteral("m_Section"), QStringLiteral("Tds_Code"));
    }
    if (auto* pg = dynamic_cast<CorrectionDeducteePage*>(&w.deductees())) {
        const CorrectionDeducteePage& p = *pg;
        for (int r = 1; r < w.Flx->Rows(); ++r) {
            auto t = [&w, r](int col) { return w.Flx->TextMatrix(r, col); };
            CorrectionDeducteeRow row;
            row.mode = t(p.ColUpdtMode);
            auto& cd = row.cells;
            cd.mode = row.mode;
            for (const auto& [cell, column] : kCorrectionCells) cd.*cell = t(p.*column);
            auto& c = cd.cells;
            for (const DeducteeCellColumn& e : kDeducteeCells) c.*e.cell = t(p.*e.column);
            for (std::size_t i = 0; i < c.cashWithdrawal.size(); ++i) c.cashWithdrawal[i] = t(p.*kCashColumns[i]);
            row.challanSerial = c.challanSerial;
            row.deducteeCode = t(p.ColDeCode);
            in.deductees.push_back(std::move(row));
        }
        if (!sameTan(in)) {
            // The rows for the statement written beside the cancellation,
            // in the regular writer's layout.
            namespace sc = tds::nonsalary::statementcols;
            const std::pair<int, int> challanCols[] = {
                {sc::ChSrNo, w.ChColSrNo}, {sc::ChSection, w.ChColSecCode}, {sc::ChSectionCode, w.ChColTdsCode},
                {sc::ChTax, w.ChColTDS}, {sc::ChSurcharge, w.ChColSurcharge}, {sc::ChCess, w.ChColCess},
                {sc::ChInterest, w.ChColInterest}, {sc::ChFee, w.ChColFee}, {sc::ChOthers, w.ChColOthers},
                {sc::ChTotal, w.ChColTotTaxDep}, {sc::ChCheque, w.ChColChequeNo}, {sc::ChBsr, w.ChColBSRCode},
                {sc::ChDate, w.ChColDtChallan}, {sc::ChChallanNo, w.ChColChNo}, {sc::ChBookEntry, w.ChColBookEntry},
                {sc::ChReceipt, w.ChColRecNo24G}, {sc::ChDdoSeq, w.ChColDDOSeqNo},
                {sc::ChMinorHead, w.ChColMinorHeadCode}, {sc::ChRemarks, w.ChColRemarks},
                {sc::ChDedTotal, w.ChColDedTotTaxDep}, {sc::ChDedTax, w.ChColDedIncomeTax},
                {sc::ChDedSurcharge, w.ChColDedSurcharge}, {sc::ChDedCess, w.ChColDedCess}};
            std::vector<std::pair<int, int>> deducteeCols = {{sc::DdDeCode, p.ColDeCode}};
            for (const DeducteeCellColumn& e : kDeducteeCells) deducteeCols.emplace_back(e.regular, p.*e.column);
            for (int i = 0; i < int(std::size(kCashColumns)); ++i)
                deducteeCols.emplace_back(sc::DdCashFirst + i, p.*kCashColumns[i]);
            in.companionChallanRows = rowsInLayout(*w.Flx1, challanCols, 30);
            in.companionDeducteeRows = rowsInLayout(*w.Flx, deducteeCols, 52);
        }
    }
    ReadCorrectionDeducteeMasters(in, Connection());
    return in;
}

namespace {

// "&Generate e-File..." of a correction window, whatever its form.
struct CorrectionEFile {
    QWidget* window = nullptr;
    int drCode = 0;
    QString yearEnd;
    QString formTag;         // the statement's form: the messages name its tax
    QString commandPlace;    // where a failure of the command is logged
    QString writerPlace;     // ... and of the file
    std::function<CorrectionFileInput()> input;
    std::function<void()> kept;   // after the file is written and kept
};

void runCorrectionEFile(const CorrectionEFile& c) {
    QWidget* w = c.window;
    try {
        SetDeductorCategory(c.drCode);
        if (msgBox(QStringLiteral("Do you have Downloaded Consolidated file from NSDL site?"), MsgButtons::YesNo,
                   MsgIcon::Question, kQuestionTitle, w) != MsgResult::Yes) {
            msgBox(QStringLiteral("Without Consolidated File you can not file Revised File."), MsgButtons::OK,
                   MsgIcon::Exclamation, kQuestionTitle, w);
            return;
        }
        const QString consolidated = tds::ui::openFileDialog(QStringLiteral("Select tds File"),
                                                       QStringLiteral("tds files (*.tds)|*.tds"), QString(), QString(), w);
        if (consolidated.trimmed().isEmpty()) return;
        if (!tds::nonsalary::ChallansVerified(w)) return;
        const QString challans = tds::nonsalary::PickChallanStatusFile(w, QStringLiteral("Select csi File"));
        if (challans.isEmpty()) return;
        const QString tan =
            Connection().scalar(QStringLiteral("SELECT TAN FROM DEDUCTOR_MASTER WHERE DRCODE = ?"), {c.drCode}).toText();
        const QString output = tds::nonsalary::PickStatementOutput(
            w, DIZO_Main::ProposedStatementName(tan, c.formTag, 0, c.yearEnd, true));
        if (output.isEmpty()) return;
        // The files are taken as chosen and must exist.
        for (const QString& input : {consolidated, challans})
            if (!QFileInfo(input).isFile()) {
                msgBox(QStringLiteral("The file %1 does not exist.").arg(input), MsgButtons::OK, MsgIcon::Exclamation,
                       kQuestionTitle, w);
                return;
            }
        QString error;
        const std::optional<QString> hash = modetds::GenTDSFileHashCode(consolidated, &error);
        if (!hash) {
            msgBox(error, MsgButtons::OK, MsgIcon::Exclamation, kQuestionTitle, w);
            return;
        }
        QApplication::processEvents();
        const CorrectionFileResult r = WriteCorrectionFile(c.input(), output, *hash, &Connection());
        switch (r.outcome) {
        case CorrectionFileResult::Outcome::NothingToWrite:
            msgBox(r.message, MsgButtons::OK, MsgIcon::None, QString(), w);
            return;
        case CorrectionFileResult::Outcome::Refused:
            msgBox(r.message, MsgButtons::OK, MsgIcon::Exclamation, QString(), w);
            return;
        case CorrectionFileResult::Outcome::Failed:
            modError::LogError(r.message, c.writerPlace);
            return;
        case CorrectionFileResult::Outcome::Written: break;
        }
        if (c.kept) c.kept();
        QApplication::processEvents();
        msgBox(QStringLiteral("File generated - ") + output, MsgButtons::OK, MsgIcon::Information, QString(), w);
        if (r.correctionType.toUpper() == QLatin1String("Y"))
            msgBox(QStringLiteral("File generated - ") + r.companionPath, MsgButtons::OK, MsgIcon::Information,
                   QString(), w);
        ValidateGeneratedEFile(output, challans, consolidated, r.correctionType, c.yearEnd, w, c.formTag);
    } catch (const std::exception& e) {
        modError::LogError(modError::ErrorText(e), c.commandPlace);
    }
}

// The command of a correction window: failures are logged under the
// window's name, `separator` and the command's (or the writer's) name.
template <class W>
void generateFor(W& w, const QString& separator, const QString& writer, std::function<void()> kept = {}) {
    CorrectionEFile c;
    c.window = &w;
    c.drCode = w.CurDrCode;
    c.yearEnd = w.CurPrevYear;
    c.formTag = w.Tag();
    c.commandPlace = W::kName + separator + QStringLiteral("cmdEFile_Click");
    c.writerPlace = W::kName + separator + writer;
    c.input = [&w] { return CorrectionFileInputFromWindow(w); };
    c.kept = std::move(kept);
    runCorrectionEFile(c);
}

} // namespace

void GenerateCorrectionFile(Frm2627_Q_NewLatest& w) {
    // The rows keep the marks the file carried; the next opening of the
    // quarter offers to take them in.
    // A note that cannot be stored is logged; the file kept stands.
    generateFor(w, QStringLiteral("- "), QStringLiteral("GenCorrEFile"), [&w] {
        try {
            NoteCorrectionFileWritten(Connection(), w.statementRowsKey(), QDate::currentDate());
        } catch (const std::exception& e) {
            modError::LogError(modError::ErrorText(e), Frm2627_Q_NewLatest::kName + QStringLiteral("- GenCorrEFile"));
        }
    });
}

void GenerateCorrectionFile(Frm24_Q_NewLatest& w) {
    generateFor(w, QStringLiteral(" - "), QStringLiteral("GenEFile24"), [&w] {
        try {
            NoteCorrectionFileWritten(Connection(),
                                      Salary24CorrMarks(w.CurDrCode, w.CurPrevYear, w.Tag(), w.CurFQuarter).header,
                                      QDate::currentDate());
        } catch (const std::exception& e) {
            modError::LogError(modError::ErrorText(e), Frm24_Q_NewLatest::kName + QStringLiteral(" - GenEFile24"));
        }
    });
}

CorrectionFileInput CorrectionFileInputFromWindow(Frm24_Q_NewLatest& w) {
    CorrectionFileInput in = pageInputOf(w, kSalaryPage, *w.cmbQuarter);
    in.challans = challanRowsOf(w, &Frm24_Q_NewLatest::SecCode);
    for (CorrectionChallanRow& row : in.challans) row.sectionCode = row.section;   // the 24Q challan holds the code itself
    namespace D = Corr24Ded;
    if (w.Flx->Cols() >= D::Count)
        for (int r = 1; r < w.Flx->Rows(); ++r) {
            auto t = [&w, r](int col) { return w.Flx->TextMatrix(r, col); };
            CorrectionDeducteeRow row;
            row.challanSerial = t(D::ChSrNo);
            row.mode = t(D::Updt_Code);
            auto& s = row.salary;
            s.mode = row.mode;
            s.panRefNo = t(D::DeRefNo);
            s.lastPan = t(D::LastPAN);
            s.lastPanRefNo = t(D::LastDeRefNo);
            s.lastTotalDeducted = t(D::LasttotDed);
            s.lastTotalDeposited = t(D::LasttotDep);
            auto& c = s.cells;
            c.ddRecNo = t(D::DDRecNo);
            c.refNo = t(D::EmpSrNo);
            c.pan = t(D::PAN);
            c.name = t(D::DNAME);
            c.tds = t(D::TDSITax);
            c.surcharge = t(D::TDSSChg);
            c.cess = t(D::EducationCess);
            c.totalDeducted = t(D::TotIncDed);
            c.totalDeposited = t(D::TotTaxDep);
            c.amountPaid = t(D::AmtPayCredit);
            c.paymentDate = t(D::DtPayCredit);
            c.deductionDate = t(D::DtDeduct);
            c.remarks = t(D::Remark);
            c.sectionCode = t(D::SecCode);
            c.certNo197 = t(D::CertNoIssuedAssngOffc);
            in.deductees.push_back(std::move(row));
        }
    namespace S = Corr24Sal;
    namespace SD = tds::salary::SD;
    const bool fourthQuarter = in.header.quarterIndex == 3;
    if (w.flxSal->Cols() >= S::Count)
        for (int r = 1; r < w.flxSal->Rows(); ++r) {
            // The row in the salary editor's layout, whose salary details the
            // record library takes.
            const QStringList regular = regularSalaryRow(*w.flxSal, r);
            CorrectionSalaryRow row;
            row.mode = w.flxSal->TextMatrix(r, S::Updt_Code);
            row.cells = tds::salary::SalaryCellsOfRow(regular, in.header.yearEnd);
            row.entered = regular;
            row.cells.lastGrossTotal = w.flxSal->TextMatrix(r, S::LastGrInc);
            row.deducteeCode = w.flxSal->TextMatrix(r, S::DeCode);
            in.salaryRows.push_back(std::move(row));
            if (!sameTan(in) && fourthQuarter) in.companionSalaryRows.push_back(regular);
        }
    if (!sameTan(in)) {
        // The rows for the statement written beside the cancellation, in the
        // salary editor's layout.
        namespace C = tds::salary::ChlCol;
        namespace DC = tds::salary::DedCol;
        const std::pair<int, int> challanCols[] = {
            {C::SrNo, w.ChSrNo}, {C::SecCode, w.SecCode}, {C::TDS, w.AmtDed}, {C::Surcharge, w.SurChg},
            {C::Cess, w.Cess}, {C::Interest, w.Interest}, {C::Fee, w.Fee}, {C::Others, w.Others},
            {C::TotDeposit, w.TotDeposit}, {C::ChqNo, w.ChqNo}, {C::BSRCode, w.BBC}, {C::DtDeposit, w.DtTrans},
            {C::ChallanNo, w.ChNo}, {C::BookEntry, w.BookEntry}, {C::RecNo24G, w.RecNo24G},
            {C::DDOSeqNo, w.DDOSeqNo}, {C::MinorHeadCode, w.MinorHeadofChln}, {C::Remarks, w.Remarks},
            {C::ChqDate, w.ChqDt}, {C::BankName, w.BankName}, {C::TaxAppl, w.TaxAppl},
            {C::TDSInterest, w.TDSINTERESTAMT}, {C::TDSOthers, w.TDSOTHERSAMT}, {C::DedTotTaxDep, w.TDSTotTaxDepo},
            {C::DedIncomeTax, w.TDSIncomeTax}, {C::DedSurcharge, w.TDSSurCharge}, {C::DedCess, w.TDSCess},
            {C::InternalSrNo, w.ChlSRNO}};
        const std::pair<int, int> deducteeCols[] = {
            {DC::ChSrNo, D::ChSrNo}, {DC::SecCode, D::SecCode}, {DC::Name, D::DNAME}, {DC::RefNo, D::EmpSrNo},
            {DC::PAN, D::PAN}, {DC::PanRefNo, D::DeRefNo}, {DC::DtPayCredit, D::DtPayCredit},
            {DC::AmtPaid, D::AmtPayCredit}, {DC::TDS, D::TDSITax}, {DC::Surcharge, D::TDSSChg},
            {DC::Cess, D::EducationCess}, {DC::TotTaxDeducted, D::TotIncDed}, {DC::TotTaxDeposited, D::TotTaxDep},
            {DC::DtDeduction, D::DtDeduct}, {DC::Remarks, D::Remark}, {DC::CertNo, D::CertNoIssuedAssngOffc},
            {DC::Category, D::Ded_Category}, {DC::HiddenDecode, D::DeCode}, {DC::InternalSrNo, D::SRNO},
            {DC::YearTDS, D::YearTDS}, {DC::DDRecNo, D::DDRecNo}};
        if (w.Flx1->Cols() >= Frm24_Q_NewLatest::kChallanCols)
            in.companionChallanRows = rowsInLayout(*w.Flx1, challanCols, C::Count);
        if (w.Flx->Cols() >= D::Count) in.companionDeducteeRows = rowsInLayout(*w.Flx, deducteeCols, DC::Count);
    }
    ReadCorrectionDeducteeMasters(in, Connection());
    return in;
}

namespace {

// A correction grid as a workbook of its own columns, which reads back cell
// for cell: the grid's headings, an amount as a number, a date as a date
// cell, any other text as a text (one a spreadsheet would take for a
// formula after an apostrophe). Column A is the column every row fills
// (`first`; a filed row not changed has no mode yet), the others follow in
// the grid's order; `leaveOut` is not written. A row without column A is
// refused naming its cells, and nothing is written.
void exportCorrectionGrid(Frm2627_Q_NewLatest& w, const tds::ui::FlexGrid& g, const QString& name, const QString& sheetName,
                          int first, const std::set<int>& leaveOut,
                          const std::function<tds::returns::CellRule(int col)>& kindOf) {
    tds::returns::SheetImport layout;
    layout.sheetName = sheetName;
    tds::returns::GridSheetPlan plan;
    std::vector<tds::returns::SheetColumn> columns;
    std::vector<int> order{first};
    for (int col = 0; col < g.Cols(); ++col)
        if (col != first) order.push_back(col);
    for (int col : order) {
        if (leaveOut.count(col)) continue;
        tds::returns::SheetColumn c;
        c.column = plan.width;
        c.heading = g.TextMatrix(0, col).simplified();
        c.rule = kindOf(col);
        columns.push_back(c);
        layout.keyColumns.push_back(col);
        plan.placed.push_back({plan.width++, col});
        plan.headings.push_back(c.heading);
    }
    layout.sheetColumns = [columns](const tds::files::Sheet&) { return columns; };
    tds::returns::exportSheet(&w, name, tds::returns::gridSheet(g, layout, plan), layout);
}

} // namespace

void ExportCorrectionChallans(Frm2627_Q_NewLatest& w) {
    try {
        // The rows' keys stay out of the workbook.
        const CorrChallanColumns c = w.corrChallanColumns();
        using R = tds::returns::CellRule;
        exportCorrectionGrid(w, *w.Flx1, QStringLiteral("Form26ChRevExport.xlsx"), QStringLiteral("challan"), c.srNo,
                             {w.ChColInternalSrNo}, [c](int col) {
                                 if (c.isAmount(col) || col == c.totDeposit) return R::SignedAmount;
                                 if (col == c.dtTrans || col == c.chqDt || col == c.lastDtTrans) return R::Date;
                                 return R::Text;
                             });
    } catch (const std::exception& e) {
        modError::LogError(modError::ErrorText(e), Frm2627_Q_NewLatest::kName + QStringLiteral("- cmdExportChallan_Click"));
    }
}

void ExportCorrectionDeductees(Frm2627_Q_NewLatest& w) {
    try {
        if (!w.deductees().CheckDupDDRecNo()) return;
        if (!w.deductees().SaveDeducteeDetails()) return;
        using R = tds::returns::CellRule;
        const auto* p = dynamic_cast<const CorrectionDeducteePage*>(&w.deductees());
        std::set<int> amounts, dates;
        int first = 0;
        if (p) {
            amounts = {p->ColAmtPaid, p->ColTDS,    p->ColSurcharge, p->ColCess,
                       p->ColTotTaxDed, p->ColTotTaxDep, p->ColPurchaseValue};
            dates = {p->ColDtPaid, p->ColDtTaxDed, p->ColDtTaxDep};
            first = p->ColDeName;
        }
        exportCorrectionGrid(w, *w.Flx, QStringLiteral("Form26DedRevExport.xlsx"), QStringLiteral("deductee"), first, {},
                             [amounts, dates](int col) {
                                 return amounts.count(col) ? R::SignedAmount : dates.count(col) ? R::Date : R::Text;
                             });
    } catch (const std::exception& e) {
        modError::LogError(modError::ErrorText(e), Frm2627_Q_NewLatest::kName + QStringLiteral("- cmdExportDeductee_Click"));
    }
}

} // namespace tds::revised
