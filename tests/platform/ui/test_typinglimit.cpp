// The typing limit of text boxes: what the user types or pastes is held to
// it; what the program sets is kept whole.
#include <gtest/gtest.h>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>
#include "platform/ui/typinglimit.h"

using tds::ui::setTypingLimit;
using tds::ui::typingLimit;

namespace {

struct Box {
    explicit Box(int limit, const QString& stored) {
        setTypingLimit(&box, limit);
        box.setText(stored);
        box.show();
        box.activateWindow();
        box.setFocus();
    }
    QLineEdit box;
};

} // namespace

TEST(TypingLimit, HoldsTypingAndPastingButNeverATextSetByCode) {
    const struct {
        const char* name;
        int limit;
        const char* stored;
        int selectFrom, selectLength;   // -1: caret at the end
        const char* typed;              // "^V" pastes "pasted"
        const char* result;
    } cases[] = {
        {"a stored year longer than its box", 7, "2099-100", -1, 0, "", "2099-100"},
        {"typing into a full box", 4, "2024", -1, 0, "5", "2024"},
        {"typing up to the limit", 4, "20", -1, 0, "245", "2024"},
        {"typing over the selected text", 4, "2024", 0, 4, "2025", "2025"},
        {"typing over one selected character", 4, "2024", 3, 1, "5", "2025"},
        {"a long stored value grows no further", 7, "2099-100", -1, 0, "9", "2099-100"},
        {"a long stored value is shortened", 7, "2099-100", -1, 0, "\b", "2099-10"},
        {"a long stored value takes a character in place of another", 7, "2099-100", 7, 1, "5", "2099-105"},
        {"a long stored value shortened stays limited", 7, "2099-100", -1, 0, "\b\b12", "2099-11"},
        {"a paste is cut to the room left", 8, "ab", -1, 0, "^V", "abpasted"},
        {"a paste longer than the room", 5, "ab", 1, 0, "^V", "apasb"},
        {"no limit", 0, "2099-100", -1, 0, "77", "2099-10077"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QApplication::clipboard()->setText(QStringLiteral("pasted"));
        Box b(c.limit, QString::fromLatin1(c.stored));
        EXPECT_EQ(b.box.text().toStdString(), c.stored);
        if (c.selectFrom >= 0) b.box.setSelection(c.selectFrom, c.selectLength);
        else b.box.end(false);
        const QString typed = QString::fromLatin1(c.typed);
        if (typed == QLatin1String("^V")) QTest::keyClick(&b.box, Qt::Key_V, Qt::ControlModifier);
        else
            for (QChar ch : typed) {
                if (ch == u'\b') QTest::keyClick(&b.box, Qt::Key_Backspace);
                else QTest::keyClicks(&b.box, QString(ch));
            }
        EXPECT_EQ(b.box.text().toStdString(), c.result);
    }
}

TEST(TypingLimit, SettingItKeepsTheTextAndTheSelection) {
    Box b(15, QStringLiteral("100.00"));
    b.box.selectAll();
    setTypingLimit(&b.box, 10);
    EXPECT_EQ(typingLimit(&b.box), 10);
    EXPECT_EQ(b.box.selectedText(), QStringLiteral("100.00"));
    QTest::keyClicks(&b.box, QStringLiteral("7"));   // replaces the whole text
    EXPECT_EQ(b.box.text(), QStringLiteral("7"));
    setTypingLimit(&b.box, 3);
    b.box.setText(QStringLiteral("12345"));          // the program's text, whole
    EXPECT_EQ(b.box.text(), QStringLiteral("12345"));
    setTypingLimit(&b.box, 0);
    EXPECT_EQ(typingLimit(&b.box), 0);
    QTest::keyClicks(&b.box, QStringLiteral("6"));
    EXPECT_EQ(b.box.text(), QStringLiteral("123456"));
}
