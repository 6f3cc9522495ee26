#include "returns/common/GridRows.h"

#include <algorithm>

#include <QFontMetricsF>
#include <QHash>
#include <QStyle>

#include "platform/core/values.h"
#include "platform/ui/grid.h"
#include "platform/ui/units.h"

namespace tds::returns {

std::vector<QStringList> gridDataRows(const tds::ui::FlexGrid& grid) {
    std::vector<QStringList> out;
    out.reserve(std::size_t(std::max(0, grid.Rows() - 1)));
    for (int r = 1; r < grid.Rows(); ++r) {
        QStringList row;
        row.reserve(grid.Cols());
        for (int c = 0; c < grid.Cols(); ++c) row << grid.TextMatrix(r, c);
        out.push_back(std::move(row));
    }
    return out;
}

void freeRepeatedRecordNumber(tds::ui::FlexGrid& grid, int row, int serialCol, int recordCol) {
    const auto number = [&grid](int r, int c) { return tds::values::numericValue(grid.TextMatrix(r, c)); };
    const tds::Decimal serial = number(row, serialCol), record = number(row, recordCol);
    if (record.isZero()) return;
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r)
        if (r != row && number(r, serialCol) == serial && number(r, recordCol) == record) {
            grid.setTextMatrix(row, recordCol, QString());
            return;
        }
}

int cellWidthFor(const tds::ui::FlexGrid& grid, const QString& text) {
    const int margin = grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 1;
    return grid.fontMetrics().horizontalAdvance(text) + 2 * margin + 1;
}

namespace {

// The width cellWidthFor gives each text of one grid, each distinct text
// measured once. A figure's digits do not change its width where the
// grid's font gives every digit one advance and no digit a kerning of its
// own beside the characters around it (checked on this font, pair by pair,
// as those characters turn up): such texts then share one measure per
// pattern, "123.45" and "987.65" alike. Any other text is measured whole.
class TextWidths {
public:
    explicit TextWidths(const tds::ui::FlexGrid& grid)
        : metrics_(grid.fontMetrics()), exact_(grid.font()),
          margin_(grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 1) {
        std::fill(std::begin(besideDigits_), std::end(besideDigits_), Unknown);
    }
    TextWidths(const TextWidths&) = delete;
    TextWidths& operator=(const TextWidths&) = delete;

    int of(const QString& text) {
        const QString& key = patternOf(text);
        const auto known = widths_.constFind(key);
        if (known != widths_.cend()) return *known;
        const int width = metrics_.horizontalAdvance(text) + 2 * margin_ + 1;
        widths_.insert(key, width);
        return width;
    }

private:
    enum Neutral : signed char { Unknown = -1, No = 0, Yes = 1 };

    // The text with each digit as 0 where that keeps its width; else the
    // text itself.
    const QString& patternOf(const QString& text) {
        const QChar* s = text.constData();
        const qsizetype n = text.size();
        if (std::none_of(s, s + n, isDigit) || !digitsAlike()) return text;
        for (qsizetype i = 0; i < n; ++i)
            if (!isDigit(s[i]) && ((i > 0 && isDigit(s[i - 1])) || (i + 1 < n && isDigit(s[i + 1]))) &&
                !neutralBesideDigits(s[i]))
                return text;
        pattern_.resize(n);   // its own buffer again once a key took the last one
        QChar* p = pattern_.data();
        for (qsizetype i = 0; i < n; ++i) p[i] = isDigit(s[i]) ? QChar(u'0') : s[i];
        return pattern_;
    }

    static QString pair(QChar a, QChar b) { return QString(a) + b; }
    static bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

    // Whether every digit, alone and beside any digit, measures as 0 does
    // (worked out once, at the first text with a digit).
    bool digitsAlike() {
        if (digitsAlike_ == Unknown) {
            const qreal zero = exact_.horizontalAdvance(QStringLiteral("0"));
            bool alike = true;
            for (char16_t a = u'0'; a <= u'9' && alike; ++a) {
                alike = exact_.horizontalAdvance(QString(QChar(a))) == zero;
                for (char16_t b = u'0'; b <= u'9' && alike; ++b) alike = exact_.horizontalAdvance(pair(a, b)) == 2 * zero;
            }
            digitsAlike_ = alike ? Yes : No;
        }
        return digitsAlike_ == Yes;
    }

    // Whether `c` before or after any digit measures as before or after 0.
    bool neutralBesideDigits(QChar c) {
        if (c.unicode() >= std::size(besideDigits_)) return false;
        Neutral& known = besideDigits_[c.unicode()];
        if (known == Unknown) {
            const qreal before = exact_.horizontalAdvance(pair(c, u'0')),
                        after = exact_.horizontalAdvance(pair(u'0', c));
            bool same = true;
            for (char16_t d = u'1'; d <= u'9' && same; ++d)
                same = exact_.horizontalAdvance(pair(c, d)) == before &&
                       exact_.horizontalAdvance(pair(d, c)) == after;
            known = same ? Yes : No;
        }
        return known == Yes;
    }

    const QFontMetrics metrics_;
    const QFontMetricsF exact_;
    const int margin_;
    Neutral digitsAlike_ = Unknown;
    Neutral besideDigits_[128];
    QHash<QString, int> widths_;
    QString pattern_;
};

} // namespace

void widenColumnsToTheirTexts(tds::ui::FlexGrid& grid) {
    const int cols = grid.Cols();
    std::vector<bool> shown(size_t(std::max(0, cols)));
    for (int c = 0; c < cols; ++c) shown[size_t(c)] = grid.ColWidth(c) != 0;
    TextWidths widths(grid);
    std::vector<int> need(shown.size(), 0);
    // Row by row over the grid's own cells; a cell that shares its text
    // with the one above it (as a load leaves repeated cells) needs no
    // second look.
    QStringList above;
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        const QStringList cells = grid.rowCells(r);
        const qsizetype n = std::min<qsizetype>(cells.size(), cols);
        for (qsizetype c = 0; c < n; ++c) {
            const QString& text = cells[c];
            if (!shown[size_t(c)] || text.isEmpty()) continue;
            if (c < above.size() && text.isSharedWith(above[c])) continue;
            need[size_t(c)] = std::max(need[size_t(c)], widths.of(text));
        }
        above = cells;
    }
    for (int c = 0; c < cols; ++c) {
        // A twip over, so that the pixels the width comes back as hold it.
        if (need[size_t(c)] > 0 && tds::ui::pixelsFromTwips(grid.ColWidth(c), &grid) < need[size_t(c)])
            grid.setColWidth(c, tds::ui::twipsFromPixels(need[size_t(c)], &grid) + 15);
    }
}

} // namespace tds::returns
