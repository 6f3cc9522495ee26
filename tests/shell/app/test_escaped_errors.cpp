// A failure an event handler lets out is logged and told by the program's
// application object, and the program goes on with every window as it was.
#include <gtest/gtest.h>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include "platform/core/values.h"
#include "platform/ui/application.h"
#include "shell/modError.h"
#include "support/child_process.h"
#include "support/program_session.h"
#include "support/testsupport.h"
#include "support/window_keys.h"

namespace {

using tds::ui::DialogScript;

// The child: a window whose button shows a stored amount, read without a
// catch of its own, and another window holding typed, unsaved text. The
// amount is 1e308, which no decimal holds (a database restored before the
// row check refused such values).
TEST(EscapedErrorsChild, AnAmountNoDecimalHoldsIsToldAndTheProgramGoesOn) {
    if (tds::test::childSetting("TDS_ESCAPED_ERROR_CHILD").isEmpty()) GTEST_SKIP() << "run by its parent below";
    tds::test::ProgramSession session(QStringLiteral("2024"));
    tds::db::Connection& db = DIZO_Main::Connection();
    db.execute(QStringLiteral("INSERT INTO Deductee_Trans (SRNO, DRCODE, PREV_YEAR, FMNo, QUARTER, FQUARTER, AMTPAY) "
                              "VALUES (1, 1, '2024', '26', 'Y', 1, 1e308)"));
    modError::CatchEscapedErrors();

    QWidget other;
    auto* typed = new QLineEdit(&other);
    other.show();
    QTest::keyClicks(typed, QStringLiteral("unsaved 125000"));

    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* show = new QPushButton(QStringLiteral("Show"), &window);
    auto* amount = new QLabel(&window);
    layout->addWidget(show);
    layout->addWidget(amount);
    QObject::connect(show, &QPushButton::clicked, amount, [&db, amount] {
        amount->setText(tds::values::formatAmount(db.scalar(QStringLiteral("SELECT AMTPAY FROM Deductee_Trans")).toDecimal()));
    });
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    const QStringList rowsBefore = tds::test::everyRow(db);

    // Twice: the program takes the second click as it took the first.
    for (int click = 1; click <= 2; ++click) {
        SCOPED_TRACE(click);
        DialogScript::answerMessage(tds::ui::MsgResult::OK);
        QTest::mouseClick(show, Qt::LeftButton);
        EXPECT_EQ(DialogScript::pending(), 0) << "nothing told";
        ASSERT_EQ(DialogScript::messages().size(), click);
        EXPECT_TRUE(DialogScript::messages().last().contains(QStringLiteral("beyond what an amount can hold")))
            << DialogScript::messages().last().toStdString();
    }
    QFile log(tds::settings::programPath(QStringLiteral("errors.log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromLocal8Bit(log.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].contains(QStringLiteral("beyond what an amount can hold"))) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral(" QWidget"))) << lines[0].toStdString();   // the window's class

    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(amount->text().isEmpty());
    EXPECT_TRUE(other.isVisible());
    EXPECT_EQ(typed->text(), QStringLiteral("unsaved 125000"));
    EXPECT_EQ(tds::test::everyRow(db), rowsBefore);
    tds::ui::Application::setEscapedErrorHandler({});
}

TEST(EscapedErrors, AFailureNoWindowCatchesDoesNotEndTheProgram) {
    EXPECT_EQ(tds::test::runChild(QStringLiteral("EscapedErrorsChild.AnAmountNoDecimalHoldsIsToldAndTheProgramGoesOn"),
                                  {{QStringLiteral("TDS_ESCAPED_ERROR_CHILD"), QStringLiteral("1")}}),
              tds::test::ChildEnd::Passed);
}

} // namespace
