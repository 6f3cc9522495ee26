// Every test program runs with a QApplication on Qt's offscreen platform.
#include <gtest/gtest.h>
#include <QApplication>
#include "platform/ui/wheelrule.h"
#include "platform/ui/style.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    tds::ui::installComboWheelRule();
    tds::ui::installApplicationStyle();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
