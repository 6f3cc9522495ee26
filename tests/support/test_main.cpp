// Every test program runs with the programs' application object on Qt's
// offscreen platform (catching nothing until a test says how to tell).
#include <gtest/gtest.h>
#include "platform/ui/application.h"
#include "platform/ui/wheelrule.h"
#include "platform/ui/style.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    tds::ui::Application app(argc, argv);
    tds::ui::installComboWheelRule();
    tds::ui::installApplicationStyle();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
