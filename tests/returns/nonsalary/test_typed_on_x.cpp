// Rows typed at a typist's speed as a user meets the editor: an X server of
// the test's own without a window manager, the keys sent through it from the
// click on the Deductee button on, the pointer left over that button (where
// the lists the keys open come up).
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

#include "editor_fixture.h"
#include "returns/nonsalary/DeducteeColumns.h"
#include "support/child_process.h"
#include "support/xserver.h"
#include "masters/PickListWindow.h"

using namespace nonsalary_test;

namespace {

const char kOnX[] = "TDS_TYPED_ON_X";

// Three rows of the same challan, the second for a payee without PAN (the
// higher rate), each deductee picked from the list by the first letters of
// the name, typed as one sequence: the challan list ("1",
// Enter), the section it gives (Enter), the name ("arun", Enter), the
// reference and the code left, the amount paid; Down and Home to the next
// row's challan.
QStringList threeRows() {
    using tds::test::xKeysOf;
    const QStringList nextRow{QStringLiteral("Down"), QStringLiteral("Home")};
    return xKeysOf(QStringLiteral("1\r\rarun\r\r\r50000\r")) + nextRow +
           xKeysOf(QStringLiteral("1\r\rnirmal\r\r\r10000\r")) + nextRow +
           xKeysOf(QStringLiteral("1\r\rmohan\r\r\r30000\r"));
}

} // namespace

TEST_F(EditorTest, RowsTypedAtTwelveMsOnAnXServerAreTheRowsTypedSlowly) {
    if (tds::test::childSetting(kOnX).isEmpty()) GTEST_SKIP() << "run by TypedOnX.RowsTypedAtTwelveMs";
    db().execute(QStringLiteral("INSERT INTO DEDUCTEE_MASTER (DECODE, DNAME, PAN, DrCode, DeducteeType) VALUES "
                                "(101, 'Arun Traders', 'AAAPA1234A', 1, '9'), (102, 'Mohan Lal', 'AAAPM1234A', 1, '9'), "
                                "(103, 'Nirmal Kumar', 'PANNOTAVBL', 1, '9')"));
    db().execute(QStringLiteral("INSERT INTO CHALLAN_TRANS (SRNO, DRCODE, PREV_YEAR, FMNo, QUARTER, FQUARTER, CHSRNO, "
                                "SecCode, CollCode, BBC, DtTrans, ChNo, AmtDed, BookEntry) VALUES (1, 1, '2024', '26', "
                                "'Y', 1, 1, '194C', '94C', '0510001', '2024-07-07', '00011', 9000, 'N')"));
    for (int ms : {12, 12, 12, 12, 12, 300}) {
        SCOPED_TRACE(std::to_string(ms) + " ms a key");
        Frm2627_Q_NewLatest* w = open(4010);
        ASSERT_NE(w, nullptr);
        pickDeductor(w, QStringLiteral("1"));
        answerLists(w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        QTest::mouseClick(w->CmdPrevious, Qt::LeftButton);
        ASSERT_EQ(w->SSTab->currentIndex(), 2);
        // Each list the keys open is the user's: it closes by their keys.
        for (int list = 0; list < 6; ++list)
            DialogScript::answerModal([](QDialog& d) { QTest::qWaitFor([&d] { return !d.isVisible(); }, 20000); });
        tds::test::clickAndTypeOnX(w->CmdNext, threeRows(), ms);
        const tds::ui::FlexGrid& flx = *w->flx;
        using namespace tds::nonsalary;
        // On a loaded machine the window may still be at the last keys.
        QTest::qWaitFor([&] { return flx.TextMatrix(3, ColAmountPaid) == QStringLiteral("30000.00"); }, 5000);
        EXPECT_EQ(DialogScript::pending(), 0);
        ASSERT_EQ(w->SSTab->currentIndex(), 1);
        for (const auto& [row, name, amount] : {std::tuple{1, "Arun Traders", "50000.00"},
                                                std::tuple{2, "Nirmal Kumar", "10000.00"},
                                                std::tuple{3, "Mohan Lal", "30000.00"}, std::tuple{4, "", ""}}) {
            SCOPED_TRACE("row " + std::to_string(row));
            EXPECT_EQ(flx.TextMatrix(row, ColChallanSrNo), QString::fromLatin1(*name ? "1" : ""));
            EXPECT_EQ(flx.TextMatrix(row, ColSectionCode), QString::fromLatin1(*name ? "194C" : ""));
            EXPECT_EQ(flx.TextMatrix(row, ColDeducteeName), QString::fromLatin1(name));
            EXPECT_EQ(flx.TextMatrix(row, ColAmountPaid), QString::fromLatin1(amount));
        }
        EXPECT_FALSE(w->TxtGrd->isOpen());
        delete w;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (HasFailure()) return;
    }
}

// The child above, run in an X server of its own.
TEST(TypedOnX, RowsTypedAtTwelveMs) {
    const auto end = tds::test::runChildOnX(QStringLiteral("EditorTest.RowsTypedAtTwelveMsOnAnXServerAreTheRowsTypedSlowly"), kOnX);
    if (!end) GTEST_SKIP() << "no Xvfb or xdotool";
    EXPECT_EQ(*end, tds::test::ChildEnd::Passed);
}

// A real double-click on a row of the reason list, on an X server: the list
// opened by Space in a deductee row's remark cell, the pointer moved onto
// the second row's code, then two clicks as a mouse gives them (press,
// release, press the server's client marks as the double-click, release):
// the row is the remark and the list is gone.
TEST_F(EditorTest, OnX_ADoubleClickOnAReasonChoosesIt) {
    if (tds::test::childSetting(kOnX).isEmpty()) GTEST_SKIP() << "run by TypedOnX.ADoubleClickOnAReasonChoosesIt";
    db().execute(QStringLiteral("INSERT INTO CHALLAN_TRANS (SRNO, DRCODE, PREV_YEAR, FMNo, QUARTER, FQUARTER, CHSRNO, "
                                "SecCode, CollCode, BBC, DtTrans, ChNo, AmtDed, BookEntry) VALUES (1, 1, '2024', '26', "
                                "'Y', 1, 1, '194C', '94C', '0510001', '2024-07-07', '00011', 9000, 'N')"));
    Frm2627_Q_NewLatest* w = open(4010);
    ASSERT_NE(w, nullptr);
    pickDeductor(w, QStringLiteral("1"));
    answerLists(w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    QTest::mouseClick(w->CmdPrevious, Qt::LeftButton);
    QTest::mouseClick(w->CmdNext, Qt::LeftButton);
    ASSERT_EQ(w->SSTab->currentIndex(), 1);
    tds::ui::FlexGrid& flx = *w->flx;
    using namespace tds::nonsalary;
    flx.setTextMatrix(1, ColChallanSrNo, QStringLiteral("1"));
    QString meant, left;
    bool shown = false;
    DialogScript::answerModal([&](QDialog& d) {
        shown = true;
        auto* list = dynamic_cast<tds::masters::PickListWindow*>(&d);
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(list->windowHandle()));
        QTest::qWait(300);
        ASSERT_GE(list->itemCount(), 2);
        QTreeWidgetItem* item = list->list()->topLevelItem(1);
        meant = item->text(0);
        QWidget* rows = list->list()->viewport();
        const QPoint at = rows->mapToGlobal(
            QPoint(list->list()->columnWidth(0) / 2, list->list()->visualItemRect(item).center().y()));
        tds::test::xdotoolOnX({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                               QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"),
                               QStringLiteral("--delay"), QStringLiteral("80"), QStringLiteral("1")});
        if (d.isVisible()) {
            left = list->findBox()->text();
            QTest::keyClick(list->windowHandle(), Qt::Key_Escape);
        }
    });
    flx.showCell(1, ColRemark);
    tds::test::clickAndTypeOnX(&flx, flx.cellRect(1, ColRemark).center(),
                               {QStringLiteral("space")}, 12);
    (void)QTest::qWaitFor([&] { return !flx.TextMatrix(1, ColRemark).isEmpty(); }, 3000);
    EXPECT_TRUE(shown) << "Space opened no list";
    EXPECT_TRUE(left.isNull()) << "the list stayed open, its find box holding \"" << left.toStdString() << "\"";
    EXPECT_EQ(flx.TextMatrix(1, ColRemark).toStdString(), meant.toStdString());
    DialogScript::answerMessage(MsgResult::No);   // the row typed is left unsaved
    closeEditor(w);
}

// The child above, in an X server of its own, without a window manager and
// under one.
TEST(TypedOnX, ADoubleClickOnAReasonChoosesIt) {
    const QString child = QStringLiteral("EditorTest.OnX_ADoubleClickOnAReasonChoosesIt");
    const auto bare = tds::test::runChildOnX(child, kOnX);
    if (!bare) GTEST_SKIP() << "no Xvfb or xdotool";
    EXPECT_EQ(*bare, tds::test::ChildEnd::Passed);
    const auto managed = tds::test::runChildOnXWithWindowManager(child, kOnX);
    if (!managed) GTEST_SKIP() << "no openbox";
    EXPECT_EQ(*managed, tds::test::ChildEnd::Passed);
}
