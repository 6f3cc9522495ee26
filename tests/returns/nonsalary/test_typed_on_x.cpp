// Rows typed at a typist's speed as a user meets the editor: an X server of
// the test's own without a window manager, the keys sent through it from the
// click on the Deductee button on, the pointer left over that button (where
// the lists the keys open come up).
#include <QPushButton>
#include <QTabWidget>

#include "editor_fixture.h"
#include "returns/nonsalary/DeducteeColumns.h"
#include "support/child_process.h"
#include "support/xserver.h"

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
