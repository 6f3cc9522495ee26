#include "returns/nonsalary/DeducteeMasterRows.h"

#include <algorithm>
#include <QStringList>

#include "platform/core/values.h"
#include "platform/db/connection.h"
#include "platform/db/dbutil.h"

namespace tds::nonsalary {

void DeducteeMasterRows::read(tds::db::Connection& db, std::vector<std::int64_t> codes, bool contacts,
                              bool designation) {
    std::sort(codes.begin(), codes.end());
    codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
    keys_ = std::move(codes);
    masters_.assign(keys_.size(), tds::etds::DeducteeMaster{});
    std::vector<std::int64_t> whole;
    for (std::int64_t k : keys_)
        if (k % Decimal::kUnit == 0) whole.push_back(k / Decimal::kUnit);
    // Without the contacts only the PAN is read, straight into the master:
    // no list of values per row (a statement reads thousands of rows).
    const QStringList& all = tds::etds::DeducteeMaster::columns();
    const QString cols = contacts ? all.join(QStringLiteral(", ")) : all.first();
    const int designationColumn = contacts ? int(all.size()) + 1 : 2;
    const QString extra = designation ? QStringLiteral(", DESIGNATION") : QString();
    QStringList values;
    tds::db::forEachRowOfKeys(
        db, QStringLiteral("SELECT DECODE, %1%2 FROM DEDUCTEE_MASTER").arg(cols, extra), QStringLiteral("DECODE"),
        std::move(whole), [&](const tds::db::RowView& row) {
            auto* m = const_cast<tds::etds::DeducteeMaster*>(find(row.toDecimal(0).units()));
            if (!m) return;
            if (contacts) {
                values.clear();
                for (int c = 1; c <= all.size(); ++c) values << row.text(c);
                *m = tds::etds::DeducteeMaster::fromValues(values);
            } else {
                m->found = true;
                m->pan = row.text(1);
            }
            if (designation) m->designation = row.text(designationColumn);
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
