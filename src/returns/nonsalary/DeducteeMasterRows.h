#pragma once
// The DEDUCTEE_MASTER rows a statement file needs, read once for all its
// deductee lines: the codes' rows come in bounded batches of bound keys, and
// a line looks its deductee up by code. The regular writer and the
// correction file share it.
#include <cstdint>
#include <functional>
#include <vector>

#include "returns/etds/masters.h"

namespace tds::db { class Connection; }

namespace tds::nonsalary {

class DeducteeMasterRows {
public:
    // `codes` are the deductee codes' units (tds::Decimal::units()); a code
    // that is not a whole number names no master. Only the PAN is read
    // unless the records carry the deductee's contacts (`contacts`) or the
    // employee's designation (`designation`). Throws tds::db::DbError.
    void read(tds::db::Connection& db, std::vector<std::int64_t> codes, bool contacts, bool designation = false);
    // The master of a code; an empty one (not found) when it has none.
    const tds::etds::DeducteeMaster& of(std::int64_t code) const;

    // The same rows handed to `found` as they are read, (code's units,
    // master), none kept here: for a caller that keeps the masters in its
    // own map. A code's master comes at most once; codes without one do
    // not come.
    using Found = std::function<void(std::int64_t code, tds::etds::DeducteeMaster&& master)>;
    static void readEach(tds::db::Connection& db, std::vector<std::int64_t> codes, bool contacts, bool designation,
                         const Found& found);

private:
    const tds::etds::DeducteeMaster* find(std::int64_t code) const;
    std::vector<std::int64_t> keys_;
    std::vector<tds::etds::DeducteeMaster> masters_;
};

} // namespace tds::nonsalary
