#include <gtest/gtest.h>
#include "qtprint.h"
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QVBoxLayout>
#include "platform/ui/ribbon.h"
#include "support/window_keys.h"

using tds::ui::Ribbon;

namespace {
struct RibbonWindow {
    QWidget window;
    Ribbon* ribbon = new Ribbon;
    QLineEdit* field = new QLineEdit;
    QList<int> fired;
    QMenu* styles = nullptr;
    RibbonWindow() {
        auto* lay = new QVBoxLayout(&window);
        lay->addWidget(ribbon);
        lay->addWidget(field);
        const int forms = ribbon->addTab(QStringLiteral("&Forms"));
        const int salary = ribbon->addGroup(forms, QStringLiteral("Salary"));
        ribbon->addButton(forms, salary, QStringLiteral("Form No. 2&4Q"), 4009, {},
                          QStringLiteral("Quarter TDS Return for Employee"));
        ribbon->addButton(forms, salary, QStringLiteral("Form No. 12BA"), 5008);
        const int masters = ribbon->addTab(QStringLiteral("&Masters"));
        const int deductor = ribbon->addGroup(masters, QStringLiteral("Deductor"));
        ribbon->addButton(masters, deductor, QStringLiteral("&Group"), 4015);
        QMenu* style = ribbon->addRightMenu(QStringLiteral("Style"));
        styles = style->addMenu(QStringLiteral("Styles"));
        ribbon->addMenuItem(styles, QStringLiteral("Blue"), 3000);
        ribbon->addMenuItem(styles, QStringLiteral("Black"), 3001);
        ribbon->addRightButton(QStringLiteral("&About"), 4000);
        ribbon->addRightButton(QStringLiteral("E&xit"), 4001, QStringLiteral("Quit Velmar e-TDS"),
                               QStringLiteral("Exit the application"));
        ribbon->addMenuItem(ribbon->applicationMenu(), QStringLiteral("E&xit"), 4001);
        ribbon->bindKey(QKeySequence(Qt::Key_F5), 4014);
        QObject::connect(ribbon, &Ribbon::commandTriggered, [this](int id) { fired << id; });
    }
};
} // namespace

TEST(Ribbon, ButtonsMenusAndBoundKeysSendTheirNumbers) {
    RibbonWindow w;
    w.window.show();
    QApplication::setActiveWindow(&w.window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w.window));

    EXPECT_EQ(w.ribbon->tabCaptions(), (QStringList{"&Forms", "&Masters"}));
    EXPECT_EQ(w.ribbon->groupCaptions(0), (QStringList{"Salary"}));

    QTest::mouseClick(w.ribbon->button(5008), Qt::LeftButton);
    w.ribbon->setCurrentTab(1);
    QTest::mouseClick(w.ribbon->button(4015), Qt::LeftButton);
    tds::test::mousePress(w.ribbon->button(4000));
    w.styles->actions().at(1)->trigger();
    w.ribbon->applicationMenu()->actions().at(0)->trigger();
    w.field->setFocus();
    QTest::keyClick(w.field, Qt::Key_F5);
    EXPECT_EQ(w.fired, (QList<int>{5008, 4015, 4000, 3001, 4001, 4014}));
    EXPECT_TRUE(w.field->text().isEmpty());

    // Both carriers of 4001 go together; the tab-row one comes first.
    w.ribbon->setCommandVisible(4001, false);
    EXPECT_FALSE(w.ribbon->button(4001)->isVisible());
    EXPECT_FALSE(w.ribbon->applicationMenu()->actions().at(0)->isVisible());
    w.ribbon->setCommandVisible(4001, true);
    EXPECT_TRUE(w.ribbon->button(4001)->isVisible());
}

TEST(Ribbon, TooltipsShowTitleAboveDescription) {
    RibbonWindow w;
    const QString exitTip = w.ribbon->button(4001)->toolTip();
    EXPECT_LT(exitTip.indexOf(QStringLiteral("Quit Velmar e-TDS")), exitTip.indexOf(QStringLiteral("Exit the application")));
    EXPECT_GE(exitTip.indexOf(QStringLiteral("Quit")), 0);
    // Without a tooltip of its own the caption is the title.
    const QString formTip = w.ribbon->button(4009)->toolTip();
    EXPECT_TRUE(formTip.contains(QStringLiteral("Form No. 24Q"))) << formTip.toStdString();
    EXPECT_TRUE(formTip.contains(QStringLiteral("Quarter TDS Return for Employee")));
    EXPECT_TRUE(w.ribbon->button(5008)->toolTip().isEmpty());
    EXPECT_EQ(w.ribbon->button(9999), nullptr);
}
