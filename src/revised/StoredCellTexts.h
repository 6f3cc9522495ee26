#pragma once
// The texts a load of many stored rows puts into its grid cells, made once
// for their repeats: a statement's rows repeat their amounts (nil ones, one
// salary figure), dates and codes from row to row, and a repeat shares the
// string made before instead of being formatted and held again. What each
// cell shows is exactly what its conversion gives the value.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>
#include <QByteArray>
#include <QString>

#include "platform/core/decimal.h"
#include "platform/db/connection.h"

namespace tds::revised {

// formatAmount of each amount, kept for the amounts met last: a table of
// fixed size (nothing held per amount, so a load of every amount different
// costs no more than formatting each), each amount in one place of it.
class AmountTexts {
public:
    QString of(Decimal amount);
    // formatAmount(f.value().toDecimal()): a stored number beyond what an
    // amount holds throws as toDecimal does.
    QString of(const db::RowView::Field& f) { return of(f.value().toDecimal()); }

private:
    struct Kept {
        std::int64_t units = 0;
        QString text;   // null: none kept here yet
    };
    static constexpr int kBits = 10;
    std::vector<Kept> kept_ = std::vector<Kept>(std::size_t(1) << kBits);
};

// Each column's cell made again only when the column's stored value
// differs from the row before's (in kind and bytes, or number); else the
// row before's string.
class RepeatedCells {
public:
    explicit RepeatedCells(std::size_t columns) : last_(columns) {}

    template <class Convert>
    QString of(std::size_t column, const db::RowView::Field& f, Convert convert) {
        Last& l = last_[column];
        if (!l.known || !same(l, f)) {
            l.cell = convert(f);
            keep(l, f);
        }
        return l.cell;
    }

private:
    struct Last {
        bool known = false;
        db::Value::Type type = db::Value::Type::Null;
        std::int64_t integer = 0;
        double real = 0;
        QByteArray bytes;
        QString cell;
    };
    static bool same(const Last& l, const db::RowView::Field& f) {
        if (l.type != f.type) return false;
        switch (f.type) {
        case db::Value::Type::Integer: return l.integer == f.integer;
        case db::Value::Type::Real: return std::memcmp(&l.real, &f.real, sizeof f.real) == 0;
        case db::Value::Type::Text:
        case db::Value::Type::Blob: return QByteArrayView(l.bytes) == f.bytes;
        default: return true;
        }
    }
    static void keep(Last& l, const db::RowView::Field& f) {
        l.known = true;
        l.type = f.type;
        l.integer = f.integer;
        l.real = f.real;
        // Into the bytes kept before: no new buffer for a text of no greater length.
        l.bytes.resize(f.bytes.size());
        if (!f.bytes.isEmpty()) std::memcpy(l.bytes.data(), f.bytes.data(), size_t(f.bytes.size()));
    }
    std::vector<Last> last_;
};

} // namespace tds::revised
