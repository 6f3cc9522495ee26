#include "returns/common/GridTransfer.h"

#include <QSaveFile>
#include <QStringList>

#include "platform/core/settings.h"
#include "platform/process/process.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/grid.h"

namespace tds::returns {

namespace {

QString field(QString text) {
    for (QChar& ch : text)
        if (ch == QLatin1Char('\t') || ch == QLatin1Char('\r') || ch == QLatin1Char('\n')) ch = QLatin1Char(' ');
    return text;
}

} // namespace

QString gridExportText(const tds::ui::FlexGrid* grid, const std::set<int>& leaveOut) {
    QString out;
    for (int r = 0; r < grid->Rows(); ++r) {
        QStringList cells;
        for (int c = 0; c < grid->Cols(); ++c)
            if (!leaveOut.count(c)) cells << field(grid->TextMatrix(r, c));
        out += cells.join(QLatin1Char('\t')) + QStringLiteral("\r\n");
    }
    return out;
}

QString exportGrid(const tds::ui::FlexGrid* grid, const QString& defaultName, const std::set<int>& leaveOut,
                   QWidget* parent) {
    // The program folder may not be writable: the user says where.
    const QString dir = tds::settings::programDir();
    const QString path = tds::ui::saveFileDialog(QStringLiteral("Export Excel"),
                                                 QStringLiteral("Excel Files (*.xls)|*.xls|All Files (*.*)|*.*"),
                                                 dir + QLatin1Char('/') + defaultName, dir, parent);
    if (path.isEmpty()) return QString();
    const QString out = gridExportText(grid, leaveOut);
    QSaveFile file(path);
    QString error;
    if (!file.open(QIODevice::WriteOnly)) {
        error = file.errorString();
    } else {
        file.write(out.toUtf8());
        if (!file.commit()) error = file.errorString();
    }
    if (!error.isEmpty()) {
        tds::ui::msgBox(QStringLiteral("The grid could not be exported to %1.\n%2").arg(path, error),
                        tds::ui::MsgButtons::OK, tds::ui::MsgIcon::Exclamation, QString(), parent);
        return QString();
    }
    tds::process::openDocument(path);
    return path;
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
