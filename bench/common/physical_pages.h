#pragma once
// The physical baseline of a printed report: QPainter drawing, straight
// into a PDF writer on one thread, as many pages as the report prints with
// as many text runs (a line's run of one format) and table cells as its
// documents hold. What a report costs above it is the report host's.
#include <algorithm>
#include <QFile>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>

#include "common/timing.h"
#include "platform/report/reporthost.h"

namespace tds::bench {

struct PageCounts {
    long long pages = 0, textRuns = 0, cells = 0, chars = 0;
    PageCounts& operator+=(const PageCounts& o) {
        pages += o.pages;
        textRuns += o.textRuns;
        cells += o.cells;
        chars += o.chars;
        return *this;
    }
    PageCounts times(double k) const {
        return {qRound64(pages * k), qRound64(textRuns * k), qRound64(cells * k), qRound64(chars * k)};
    }
};

inline void countFrameCells(const QTextFrame* frame, PageCounts& c) {
    for (const QTextFrame* child : frame->childFrames()) {
        if (const auto* table = qobject_cast<const QTextTable*>(child)) c.cells += table->rows() * table->columns();
        countFrameCells(child, c);
    }
}

// What a laid-out document prints: its pages, its text runs (each line's
// pieces of one format) with their characters, and its table cells.
inline PageCounts countDocument(const QTextDocument& doc) {
    PageCounts c;
    c.pages = report::printedPageCount(doc);
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const QTextLayout* layout = b.layout();
        if (!layout) continue;
        for (int l = 0; l < layout->lineCount(); ++l) {
            const QTextLine line = layout->lineAt(l);
            const int from = line.textStart(), to = from + line.textLength();
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                const QTextFragment f = it.fragment();
                const int a = std::max(from, f.position() - b.position());
                const int z = std::min(to, f.position() - b.position() + f.length());
                if (z > a) {
                    ++c.textRuns;
                    c.chars += z - a;
                }
            }
        }
    }
    countFrameCells(doc.rootFrame(), c);
    return c;
}

// The pages of a PDF file, counted from its page objects.
inline long long pdfPageCount(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return 0;
    const QByteArray all = f.readAll();
    long long n = 0;
    for (qsizetype at = all.indexOf("/Type /Page"); at >= 0; at = all.indexOf("/Type /Page", at + 1))
        if (at + 11 >= all.size() || all[at + 11] != 's') ++n;
    return n;
}

// QPainter drawing `c` into an A4 PDF at 300 dpi: each page its share of
// text runs (of the average length, numbered so that no two are alike) in
// lines down the page, and of boxes for the cells.
inline double physicalPagesMs(const PageCounts& c, const QString& path) {
    const auto t0 = Clock::now();
    {
        QPdfWriter writer(path);
        writer.setResolution(300);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(12, 12, 12, 12),
                                         QPageLayout::Millimeter));
        QPainter p(&writer);
        QFont font;
        font.setPointSizeF(9.5);
        p.setFont(font);
        p.setPen(Qt::black);
        const long long pages = std::max(1LL, c.pages);
        const long long runs = (c.textRuns + pages - 1) / pages, cells = (c.cells + pages - 1) / pages;
        const int runChars = c.textRuns ? int(std::max(1LL, c.chars / c.textRuns)) : 1;
        const QString words = QStringLiteral("Amount of tax deducted and deposited in respect of the employee ");
        const qreal w = writer.width(), h = writer.height();
        const int lines = 60;
        const qreal lineHeight = h / lines;
        for (long long page = 0; page < pages; ++page) {
            if (page > 0) writer.newPage();
            for (long long k = 0; k < runs; ++k) {
                const QString run = (QString::number(page * runs + k) + u' ' + words.repeated(1 + runChars / int(words.size())))
                                        .left(runChars);
                const qreal x = (k / lines) % 4 * w / 4, y = (k % lines + 1) * lineHeight;
                p.drawText(QPointF(x, y), run);
            }
            for (long long k = 0; k < cells; ++k) {
                const qreal x = k % 8 * w / 8, y = (k / 8) % lines * lineHeight;
                p.drawRect(QRectF(x, y, w / 8, lineHeight));
            }
        }
    }
    return msSince(t0);
}

} // namespace tds::bench
