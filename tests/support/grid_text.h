#pragma once
// Every cell's text of a grid, row by row (the heading row included), to
// compare a grid before and after a command that must leave it as it was.
#include <vector>
#include <QStringList>
#include "platform/ui/grid.h"

namespace tds::test {

inline std::vector<QStringList> gridText(const tds::ui::FlexGrid* g) {
    std::vector<QStringList> out;
    for (int r = 0; r < g->Rows(); ++r) {
        QStringList row;
        for (int c = 0; c < g->Cols(); ++c) row << g->TextMatrix(r, c);
        out.push_back(row);
    }
    return out;
}

} // namespace tds::test
