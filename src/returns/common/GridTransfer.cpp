#include "returns/common/GridTransfer.h"

#include <algorithm>

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

#include "platform/core/protect.h"
#include "platform/core/settings.h"
#include "platform/core/wholefile.h"
#include "platform/process/process.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/grid.h"
#include "returns/common/StatementRows.h"
#include "shell/WindowHelpers.h"

namespace tds::returns {

namespace {

// The first characters that make a spreadsheet read a cell as a formula,
// and the apostrophe that marks a text.
bool guardedStart(QChar c) { return QStringView(u"=+-@\t\r'").contains(c); }

// A plain number, as a spreadsheet reads it: a sign, digits, perhaps a
// point and decimals.
bool plainNumber(const QString& text) {
    static const QRegularExpression number(QStringLiteral("^[+-]?([0-9]+([.][0-9]*)?|[.][0-9]+)$"));
    return number.match(text).hasMatch();
}

} // namespace

QString exportedCell(const QString& text) {
    if (text.isEmpty() || !guardedStart(text.front()) || plainNumber(text)) return text;
    return QLatin1Char('\'') + text;
}

QString importedCell(const QString& text) {
    // What the export guards, and the blank a tab or line break became.
    if (text.size() >= 2 && text.front() == QLatin1Char('\'') && (guardedStart(text.at(1)) || text.at(1) == u' '))
        return text.mid(1);
    return text;
}

QString withEnding(const QString& path, const QString& ending) {
    const QFileInfo info(path);
    const QString name = info.fileName();
    // The endings of other spreadsheet and text formats give way; any
    // other name keeps what the user typed and gains the ending.
    static const QStringList replaced = {QStringLiteral("xls"), QStringLiteral("xlsx"), QStringLiteral("xlsm"),
                                         QStringLiteral("xlsb"), QStringLiteral("xlt"),  QStringLiteral("xltx"),
                                         QStringLiteral("ods"),  QStringLiteral("csv"),  QStringLiteral("tsv"),
                                         QStringLiteral("txt")};
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot > 0 && name.mid(dot + 1).compare(ending, Qt::CaseInsensitive) == 0) return path;
    QString stem = name;
    if (dot > 0 && replaced.contains(name.mid(dot + 1).toLower())) stem = name.left(dot);
    const QString out = stem + QLatin1Char('.') + ending;
    return path.left(path.size() - name.size()) + out;
}

void tellRowsSaved(const tds::ui::FlexGrid& grid, const std::function<bool(int)>& stored, const QString& called) {
    int n = 0;
    for (int r = 1; r < grid.Rows(); ++r) n += stored(r) ? 1 : 0;
    DIZO_Main::TellDone(QStringLiteral("%1 saved.").arg(rowsText(n, called)));
}

std::function<bool(int)> anyFilled(const tds::ui::FlexGrid& grid, std::vector<int> keyColumns) {
    return [&grid, cols = std::move(keyColumns)](int r) {
        return std::any_of(cols.begin(), cols.end(), [&](int c) { return !grid.TextMatrix(r, c).trimmed().isEmpty(); });
    };
}

bool pasteIntoGrid(tds::ui::FlexGrid* grid, const QString& text, bool acrossColumns,
                   const std::function<bool(int, int, const QString&)>& accept) {
    if (!grid) return false;
    // Spaces are trimmed at both ends, line breaks are not.
    qsizetype from = 0, to = text.size();
    while (from < to && text.at(from) == QLatin1Char(' ')) ++from;
    while (to > from && text.at(to - 1) == QLatin1Char(' ')) --to;
    const QString clip = text.mid(from, to - from);
    if (clip.isEmpty()) return false;
    const QStringList pieces = clip.split(QLatin1Char('\r'));

    const int top = grid->Row();
    const int left = grid->Col();
    if (top < grid->FixedRows() || left < 0) return false;

    std::vector<QStringList> lines;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        QString line = pieces.at(i);
        // Every line of a spreadsheet's copy after the first begins with the
        // line feed of the one before.
        if (line.startsWith(QLatin1Char('\n'))) line.remove(0, 1);
        // The copy ends with a line break: its empty remainder leaves the
        // row below the pasted lines as it was.
        if (line.isEmpty() && i == pieces.size() - 1 && i > 0) break;
        QStringList cells = line.split(QLatin1Char('\t'));
        if (!acrossColumns) cells = cells.mid(0, 1);
        lines.push_back(cells);
    }
    const int cols = grid->Cols();
    if (accept)
        for (size_t i = 0; i < lines.size(); ++i)
            for (qsizetype k = 0; k < lines[i].size() && left + k < cols; ++k)
                if (!accept(top + int(i), left + int(k), lines[i].at(k))) return false;

    for (qsizetype i = 1; i < pieces.size(); ++i) grid->addItem(QString());
    grid->select(top, left, top + int(pieces.size()) - 1, left);
    for (size_t i = 0; i < lines.size(); ++i)
        for (qsizetype k = 0; k < lines[i].size() && left + k < cols; ++k)
            grid->setTextMatrix(top + int(i), left + int(k), lines[i].at(k));
    return true;
}

} // namespace tds::returns
