#include "returns/nonsalary/DeducteeMasterRows.h"

#include <algorithm>
#include <QStringList>

#include "platform/core/values.h"
#include "platform/db/connection.h"
#include "platform/db/dbutil.h"

namespace tds::nonsalary {

namespace {
// Sorted, without repeats.
void sortCodes(std::vector<std::int64_t>& codes) {
    std::sort(codes.begin(), codes.end());
    codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
}
} // namespace

void DeducteeMasterRows::readEach(tds::db::Connection& db, std::vector<std::int64_t> codes, bool contacts,
                                  bool designation, const Found& found) {
    sortCodes(codes);
    std::vector<std::int64_t> whole;
    whole.reserve(codes.size());
    for (std::int64_t k : codes)
        if (k % Decimal::kUnit == 0) whole.push_back(k / Decimal::kUnit);
    // Without the contacts only the PAN is read, straight into the master:
    // no list of values per row (a statement reads thousands of rows).
    const QStringList& all = tds::etds::DeducteeMaster::columns();
    const QString cols = contacts ? all.join(QStringLiteral(", ")) : all.first();
    const int designationColumn = contacts ? int(all.size()) + 1 : 2;
    const QString extra = designation ? QStringLiteral(", DESIGNATION") : QString();
    // A range of codes is read as one range: its rows that are no code
    // asked for are passed over. DECODE is the table's integer key.
    const std::vector<std::int64_t> asked = whole;
    tds::db::forEachRowOfKeys(
        db, QStringLiteral("SELECT DECODE, %1%2 FROM DEDUCTEE_MASTER").arg(cols, extra), QStringLiteral("DECODE"),
        std::move(whole), [&](const tds::db::RowView& row) {
            const std::int64_t code = row.toInt64(0);
            if (!std::binary_search(asked.begin(), asked.end(), code)) return;
            const std::int64_t units = code * Decimal::kUnit;
            tds::etds::DeducteeMaster m;
            if (contacts) {
                // Each column's text straight into the master.
                m = tds::etds::DeducteeMaster::fromEach([&row](int i) { return row.text(i + 1); });
            } else {
                m.found = true;
                m.pan = row.text(1);
            }
            if (designation) m.designation = row.text(designationColumn);
            found(units, std::move(m));
        });
}

void DeducteeMasterRows::read(tds::db::Connection& db, std::vector<std::int64_t> codes, bool contacts,
                              bool designation) {
    sortCodes(codes);
    keys_ = codes;
    masters_.assign(keys_.size(), tds::etds::DeducteeMaster{});
    readEach(db, std::move(codes), contacts, designation,
             [&](std::int64_t code, tds::etds::DeducteeMaster&& m) {
                 if (auto* slot = const_cast<tds::etds::DeducteeMaster*>(find(code))) *slot = std::move(m);
             });
}

const tds::etds::DeducteeMaster& DeducteeMasterRows::of(std::int64_t code) const {
    static const tds::etds::DeducteeMaster none;
    const tds::etds::DeducteeMaster* m = find(code);
    return m ? *m : none;
}

const tds::etds::DeducteeMaster* DeducteeMasterRows::find(std::int64_t code) const {
    auto it = std::lower_bound(keys_.begin(), keys_.end(), code);
    return it != keys_.end() && *it == code ? &masters_[std::size_t(it - keys_.begin())] : nullptr;
}

} // namespace tds::nonsalary
