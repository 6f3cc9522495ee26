#pragma once
// The stored values of a save's repeating cell texts, each text converted
// once a save: a statement's rows carry few distinct dates (pay and deposit
// dates repeat row after row), and turning a typed date into its stored one
// costs more than looking it up.
#include <QString>
#include <unordered_map>
#include <utility>
#include "platform/db/value.h"

namespace tds::returns {

template <class Convert>
class CellValueMemo {
public:
    explicit CellValueMemo(Convert convert) : convert_(std::move(convert)) {}

    // What `convert(text)` gives; valid until the memo goes.
    const db::Value& operator()(const QString& text) {
        auto it = memo_.find(text);
        if (it == memo_.end()) it = memo_.emplace(text, convert_(text)).first;
        return it->second;
    }

private:
    Convert convert_;
    std::unordered_map<QString, db::Value> memo_;
};

} // namespace tds::returns
