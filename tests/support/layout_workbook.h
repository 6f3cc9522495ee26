#pragma once
// What the tests of "Empty Workbook" share: the command found as the user
// finds it (the button of that caption showing on the page, the item of a
// menu), and the workbook it wrote held against the layout the test spells.
#include <gtest/gtest.h>
#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QStringList>
#include <QWidget>

#include "platform/files/importbounds.h"
#include "platform/files/workbook.h"

namespace tds::test {

// The one button captioned `caption` showing within `within` (or that shows
// when its window does), or nullptr (none, or more than one).
inline QPushButton* shownButton(QWidget* within, const QString& caption) {
    QPushButton* found = nullptr;
    for (QPushButton* b : within->findChildren<QPushButton*>()) {
        if (b->text() != caption || !b->isVisibleTo(b->window())) continue;
        if (found) return nullptr;
        found = b;
    }
    return found;
}

// The item of `menu` captioned `caption`, or nullptr.
inline QAction* menuItem(QMenu* menu, const QString& caption) {
    for (QAction* a : menu->actions())
        if (a->text() == caption && a->isVisible()) return a;
    return nullptr;
}

// The workbook at `path` holds one sheet, `sheet`, whose row 1 is
// `headings` and which has one row below it; returns that sheet.
inline tds::files::Sheet layoutWritten(const QString& path, const QString& sheet, const QStringList& headings) {
    const tds::files::Workbook book = tds::files::Workbook::read(path);
    EXPECT_EQ(book.sheets().size(), 1u);
    const tds::files::Sheet& s = book.requireSheet(sheet);
    EXPECT_EQ(s.name, sheet);
    EXPECT_EQ(s.rowCount(), 2);
    EXPECT_EQ(s.columnCount(), headings.size());
    for (int c = 0; c < int(headings.size()); ++c)
        EXPECT_EQ(s.cell(0, c).toText(), headings[c]) << "the heading of column " << tds::files::columnLetters(c).toStdString();
    return s;
}

} // namespace tds::test
