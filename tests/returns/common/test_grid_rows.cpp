// A grid's columns widened to their texts: each shown column exactly as
// wide as its widest text measured whole, in fonts whose digits differ in
// width or kern beside letters as much as in fonts where they do not; no
// column narrowed, a hidden one left hidden.
#include <gtest/gtest.h>
#include <QFont>
#include "platform/ui/grid.h"
#include "platform/ui/units.h"
#include "returns/common/GridRows.h"

namespace {

using tds::returns::cellWidthFor;
using tds::returns::widenColumnsToTheirTexts;
using tds::ui::FlexGrid;

// Each column's texts, the narrower first: figures whose widest differs
// only by its digits,
// digits beside letters and signs that kern, texts without digits, and
// characters past ASCII.
const std::vector<QStringList> kColumns = {
    {QStringLiteral("777777.77"), QStringLiteral("222222.22"), QStringLiteral("444444.44"), QStringLiteral("7,77,777.77")},
    {QStringLiteral("T1"), QStringLiteral("1T"), QStringLiteral("V4"), QStringLiteral("4V"), QStringLiteral("L7"),
     QStringLiteral("Y1"), QStringLiteral("W8"), QStringLiteral("f1"), QStringLiteral("1f"), QStringLiteral("7/1"),
     QStringLiteral("1-1"), QStringLiteral("A7")},
    {QStringLiteral("Employee 1007"), QStringLiteral("Employee 2222"), QStringLiteral("Employee 1111")},
    {QStringLiteral("ABCPE7777F"), QStringLiteral("ABCPE2222F"), QStringLiteral("WWWPW0000W")},
    {QStringLiteral("31/03/2025"), QStringLiteral("01/11/2011"), QStringLiteral("Male"), QStringLiteral("Yes")},
    {QStringLiteral("\u20B9 1111"), QStringLiteral("\u20B9 8888"), QStringLiteral("\u00E91"), QStringLiteral("1\u0301")},
    {QStringLiteral("iiiiii"), QStringLiteral("WWW"), QStringLiteral("mmmm")},
};
constexpr int kNarrow = 15;      // twips: narrower than any text
constexpr int kWide = 20000;     // wider than any
constexpr int kRowsPerText = 3;  // each text on rows of its own, then shared with the row above

TEST(WidenColumnsToTheirTexts, EachColumnAsWideAsItsWidestTextMeasuredWhole) {
    struct Font {
        const char* family;
        int points;
    };
    // D050000L's digits are symbols of unlike widths.
    const Font fonts[] = {{"DejaVu Sans", 8}, {"DejaVu Serif", 11}, {"Z003", 14}, {"URW Gothic", 9},
                          {"Nimbus Roman", 12}, {"Nimbus Mono PS", 9}, {"D050000L", 12}};
    for (const Font& font : fonts) {
        SCOPED_TRACE(font.family);
        FlexGrid grid;
        grid.setFont(QFont(QString::fromLatin1(font.family), font.points));
        const int cols = int(kColumns.size()) + 2;   // and a hidden column and a wide one
        grid.setCols(cols);
        grid.setFixedRows(1);
        for (int c = 0; c < cols; ++c) grid.setColWidth(c, c == cols - 2 ? 0 : c == cols - 1 ? kWide : kNarrow);
        std::vector<QStringList> rows;
        size_t longest = 0;
        for (const QStringList& texts : kColumns) longest = std::max(longest, size_t(texts.size()));
        for (size_t t = 0; t < longest; ++t) {
            for (int k = 0; k < kRowsPerText; ++k) {
                QStringList r;
                for (const QStringList& texts : kColumns) {
                    const QString& text = texts[qsizetype(t % size_t(texts.size()))];
                    // The first row of a text its own copy, the others sharing the row above's.
                    r << (k == 0 || rows.empty() ? QString(text.constData(), text.size()) : rows.back()[r.size()]);
                }
                r << QStringLiteral("WWWWWWWWWWWWWWWWWWWW") << QStringLiteral("1");
                rows.push_back(std::move(r));
            }
        }
        rows.push_back(QStringList());   // the empty row a load adds
        grid.setData(std::move(rows));

        widenColumnsToTheirTexts(grid);

        for (int c = 0; c < int(kColumns.size()); ++c) {
            int need = 0;
            for (const QString& text : kColumns[size_t(c)]) need = std::max(need, cellWidthFor(grid, text));
            EXPECT_EQ(grid.ColWidth(c), tds::ui::twipsFromPixels(need, &grid) + 15) << "column " << c;
        }
        EXPECT_EQ(grid.ColWidth(cols - 2), 0);
        EXPECT_EQ(grid.ColWidth(cols - 1), kWide);
    }
}

} // namespace
