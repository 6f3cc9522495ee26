#include <gtest/gtest.h>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include "shell/DIZO_Input.h"
#include "shell/DIZO_Main.h"

namespace {

using namespace DIZO_Main;

// Keeps OSHigherXP as a test found it.
struct XpSwitch {
    bool saved = OSHigherXP;
    explicit XpSwitch(bool on) { OSHigherXP = on; }
    ~XpSwitch() { OSHigherXP = saved; }
};

using Routine = void (*)(QLineEdit*, int&);
void dateMask(QLineEdit* b, int& k) { DateMaskKey(b, k); }
void dashMask(QLineEdit* b, int& k) { DateMaskKeyDash(b, k); }

// Types `keys` one by one through a routine the way a key-press handler
// does; '\b' stands for Backspace.
void typeThrough(QLineEdit& box, Routine routine, const QString& keys) {
    for (QChar ch : keys) {
        int key = ch.unicode();
        routine(&box, key);
        TypeKey(&box, key);
    }
}

TEST(InputKeys, NumericKey) {
    struct Case {
        int key, amount;
        const char* text;
        int noMinus;
        int result;
    };
    const Case cases[] = {
        {'0', 0, "", 0, '0'},   {'9', 1, "", 1, '9'},   {8, 0, "", 0, 8},       {13, 1, "", 0, 13},
        {27, 0, "", 0, 27},     {'a', 0, "", 0, 0},     {'a', 1, "", 0, 0},     {'+', 1, "", 0, 0},
        {' ', 0, "", 0, 0},
        {'-', 0, "12-", 0, '-'},   // plain mode: any number of minus signs
        {'-', 0, "", 1, '-'},      // the no-minus flag only counts for amounts
        {'.', 0, "", 0, 0},
        {'.', 1, "12", 0, '.'},    {'.', 1, "12.5", 0, 0},   {'-', 1, "12", 0, '-'},
        {'-', 1, "-12", 0, 0},     {'-', 1, "12", 1, 0},     {'-', 1, "", 1, 0},
    };
    for (const Case& c : cases) {
        int key = c.key;
        NumericKey(key, c.amount, QString::fromLatin1(c.text), c.noMinus);
        EXPECT_EQ(key, c.result) << "key " << c.key << " amount " << c.amount << " text " << c.text;
    }
}

struct MaskCase {
    const char* start;   // initial text
    int caret;           // -1: all selected
    const char* keys;
    const char* text;    // resulting text
    int caretAfter;
};

void runMaskCases(Routine routine, const std::vector<MaskCase>& cases) {
    for (const MaskCase& c : cases) {
        QLineEdit box;
        box.setText(QString::fromLatin1(c.start));
        if (c.caret < 0) box.selectAll();
        else box.setCursorPosition(c.caret);
        typeThrough(box, routine, QString::fromLatin1(c.keys));
        EXPECT_EQ(box.text(), QString::fromLatin1(c.text)) << c.start << " + " << c.keys;
        EXPECT_EQ(box.cursorPosition(), c.caretAfter) << c.start << " + " << c.keys;
    }
}

TEST(InputKeys, DateMask) {
    XpSwitch xp(false);
    runMaskCases(dateMask, {
        {"", 0, "12052024", "12/05/2024", 10},
        {"12/05/2024", -1, "3", "3", 1},              // a whole selection is replaced, no separator
        {"12/0", 4, "5", "12/05/", 6},
        {"12/05/2024", 0, "3", "32/05/2024", 1},      // overwrite
        {"12/05/2024", 3, "1", "12/15/2024", 4},
        {"12/05/2024", 6, "1999", "12/05/1999", 10},
        {"12/05/2024", 10, "1", "12/05/2024", 10},    // the date is full: nothing more
        {"12/05/2024", 2, "3", "12/05/2024", 2},
        {"12", 2, "3", "123", 3},                     // caret at 2: as usual
        {"1", 1, "a", "1", 1},                        // letters cancelled
        {"12/", 3, "\b", "12", 2},
        {"01/04/2018", -1, "010420189", "01/04/2018", 10},   // ten characters at most
    });
}

// Dates typed with their slashes: a "/" where the mask puts one is that
// slash; anywhere else it is cancelled.
TEST(InputKeys, DateMaskTakesTypedSlashesWhereTheMaskPutsThem) {
    XpSwitch xp(false);
    runMaskCases(dateMask, {
        {"", 0, "07/05/2025", "07/05/2025", 10},
        {"", 0, "07052025", "07/05/2025", 10},
        {"01/01/2024", -1, "07/05/2025", "07/05/2025", 10},   // over a filled cell
        {"01/01/2024", -1, "07052025", "07/05/2025", 10},
        {"01/01/2024", 0, "07/05/2025", "07/05/2025", 10},    // overwriting from the start
        {"01/01/2024", 0, "07052025", "07/05/2025", 10},
        {"07", 2, "/", "07/", 3},                              // a missing separator is typed
        {"07/05/2025", 2, "/1", "07/15/2025", 4},              // the caret steps over it
        {"", 0, "/", "", 0},                                   // nowhere else
        {"1", 1, "/", "1", 1},
        {"12/05/2024", -1, "/", "12/05/2024", 10},
        {"07/05/2025", 10, "/", "07/05/2025", 10},
        {"", 0, "1/1", "11/", 3},
        {"", 0, "07//05", "07/05/", 6},
    });
}

TEST(InputKeys, DateMaskSwitchedOffUnderXp) {
    XpSwitch xp(true);
    runMaskCases(dateMask, {
        {"", 0, "ab12", "ab12", 4},
        {"", 0, "12052024", "12052024", 8},
    });
}

TEST(InputKeys, DashMask) {
    XpSwitch xp(true);   // the dash mask does not look at the switch
    runMaskCases(dashMask, {
        {"", 0, "202425", "2024-25", 7},
        {"2024-25", 7, "-", "2024-25", 7},            // a second dash is cancelled
        {"2024", 4, "-", "2024-", 5},                 // the first one passes
        {"2024-", 5, "\b", "202", 3},                 // dash and digit go together
        {"2024-25", 3, "\b", "204-25", 2},            // inside the text: as usual
        {"2024-25", 0, "1", "1024-25", 1},            // overwrite
        // A digit at 2 is inserted, not overwritten; the fourth brings a dash.
        {"2024-25", 0, "1999", "1999-4-25", 5},
        {"", 0, "a.", ".", 1},                        // letters cancelled, "." typed as usual
        {"", 0, "1234567890123", "1234-5678-9012-3", 16},
        {"1234567890123456789", 19, "1", "12345678901234567891", 20},
    });
}

TEST(InputKeys, ProperCase) {
    struct Case {
        const char* text;
        char key;
        char result;
    };
    for (const Case& c : {Case{"", 'a', 'A'}, Case{"Ravi ", 'b', 'B'}, Case{"Ravi", 'c', 'c'},
                          Case{"", '1', '1'}, Case{"a b", 'k', 'k'}}) {
        int key = c.key;
        ProperCaseKey(QString::fromLatin1(c.text), key);
        EXPECT_EQ(key, c.result) << c.text << " + " << c.key;
    }
}

TEST(InputKeys, FormatAmountBox) {
    const std::pair<const char*, const char*> cases[] = {
        {"1500", "1500.00"}, {"abc", "0.00"}, {"1,234.50", "1.00"}, {"-7.5", "-7.50"},
        {"", "0.00"},        {"  12.345", "12.35"}, {".5", "0.50"}, {"12abc", "12.00"},
    };
    for (auto [in, out] : cases) {
        QLineEdit box(QString::fromLatin1(in));
        FormatAmountBox(&box);
        EXPECT_EQ(box.text(), QString::fromLatin1(out)) << in;
    }
}

TEST(InputKeys, SelectText) {
    QLineEdit box(QStringLiteral("12/05/2024"));
    {
        XpSwitch xp(false);
        SelectText(nullptr, &box);
        EXPECT_EQ(box.selectedText(), box.text());
    }
    box.deselect();
    XpSwitch xp(true);
    SelectText(nullptr, &box);
    EXPECT_TRUE(box.selectedText().isEmpty());
}

// The ready filters give the same result as the routines when real key
// events reach the box.
TEST(InputKeys, FiltersOnRealKeyEvents) {
    XpSwitch xp(false);
    QWidget window;
    auto* date = new QLineEdit(&window);
    auto* dash = new QLineEdit(&window);
    auto* amount = new QLineEdit(&window);
    auto* name = new QLineEdit(&window);
    InstallDateMask(date);
    InstallDateMaskDash(dash);
    InstallNumericKey(amount, 1, 1);
    InstallProperCase(name);
    InstallSelectOnFocus(amount);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    QTest::keyClicks(date, QStringLiteral("12x052024"));
    EXPECT_EQ(date->text(), QStringLiteral("12/05/2024"));
    date->selectAll();
    QTest::keyClicks(date, QStringLiteral("07/05/2025"));
    EXPECT_EQ(date->text(), QStringLiteral("07/05/2025"));
    QTest::keyClicks(dash, QStringLiteral("2024-25"));
    EXPECT_EQ(dash->text(), QStringLiteral("2024-25"));
    QTest::keyClick(dash, Qt::Key_Backspace);
    QTest::keyClick(dash, Qt::Key_Backspace);
    EXPECT_EQ(dash->text(), QStringLiteral("2024-"));
    QTest::keyClick(dash, Qt::Key_Backspace);
    EXPECT_EQ(dash->text(), QStringLiteral("202"));
    QTest::keyClicks(amount, QStringLiteral("-12.5.0a"));
    EXPECT_EQ(amount->text(), QStringLiteral("12.50"));
    QTest::keyClicks(name, QStringLiteral("ravi kumar"));
    EXPECT_EQ(name->text(), QStringLiteral("Ravi Kumar"));
    // Cursor keys and shortcuts are not characters: they reach the box.
    QTest::keyClick(name, Qt::Key_Home);
    EXPECT_EQ(name->cursorPosition(), 0);

    name->setFocus();
    amount->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(amount->selectedText(), amount->text());
}

TEST(InputKeys, DropDownComboOpensTheList) {
    QComboBox combo;
    combo.addItems({QStringLiteral("A"), QStringLiteral("B")});
    combo.show();
    DropDownCombo(&combo);
    ASSERT_NE(combo.view(), nullptr);
    EXPECT_TRUE(combo.view()->isVisible());
    combo.hidePopup();
}

} // namespace
