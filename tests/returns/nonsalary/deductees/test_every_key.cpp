// No key ends the program: Delete, Backspace and typing on every column of
// the editor's challan and deductee grids of each form, the keys sent as an
// X server sends them. The keys run in a child process, so that a key that
// ends the program fails the test instead of the suite.
#include <QPushButton>
#include <QTabWidget>

#include "returns/nonsalary/DeducteeGrid.h"
#include "returns/nonsalary/editor_fixture.h"
#include "support/child_process.h"
#include "support/typing.h"
#include "support/window_keys.h"

using namespace nonsalary_test;
using namespace tds::nonsalary;

namespace {
constexpr char kChildSetting[] = "TDS_EVERY_KEY_CHILD";
}

TEST_F(EditorTest, EveryKeyOnEveryColumnChild) {
    if (tds::test::childSetting(kChildSetting).isEmpty()) GTEST_SKIP() << "run by NoKeyOnAnyColumnEndsTheProgram";
    DIZO_Main::TCSEnabled = true;
    for (int command : {4010, 4012, 4013}) {
        SCOPED_TRACE(command);
        Frm2627_Q_NewLatest* w = open(command);
        ASSERT_NE(w, nullptr);
        pickDeductor(w, QStringLiteral("1"));
        answerLists(w);
        tds::test::mousePress(w->CmdPrevious);
        ASSERT_EQ(w->SSTab->currentIndex(), 2);
        typeChallan(w, 1, QStringLiteral("1"), QStringLiteral("14"), QStringLiteral("5000"));
        w->Flx1->setTextMatrix(2, w->ChlColSrNo, QStringLiteral("2"));
        tds::test::pressKeysOnEveryColumn(*w->Flx1, 2);
        w->Flx1->setTextMatrix(2, w->ChlColSrNo, QString());
        tds::test::mousePress(w->CmdNext);
        ASSERT_EQ(w->SSTab->currentIndex(), 1);
        // A filled row: its challan, then a text in every cell.
        for (int c = 0; c < kDeducteeGridCols; ++c) w->flx->setTextMatrix(1, c, QStringLiteral("12"));
        w->flx->setTextMatrix(1, ColChallanSrNo, QStringLiteral("1"));
        w->flx->setTextMatrix(1, ColCertNoIssuedByAO, QStringLiteral("ABC1234567"));
        tds::test::pressKeysOnEveryColumn(*w->flx, 1, QStringLiteral("12"), [w](int col) {
            // Delete empties the cell (the total tax deducted is computed
            // again) and opens no editor.
            if (col != ColTotalTaxDeducted) EXPECT_EQ(w->flx->TextMatrix(1, col), QString());
            EXPECT_FALSE(w->TxtGrd->isOpen());
        });
        delete Frm2627_Q_NewLatest::instance();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    DIZO_Main::TCSEnabled = false;
}

TEST(EveryKey, NoKeyOnAnyColumnOfTheEditorsGridsEndsTheProgram) {
    EXPECT_EQ(tds::test::runChild(QStringLiteral("EditorTest.EveryKeyOnEveryColumnChild"),
                                  {{QString::fromLatin1(kChildSetting), QStringLiteral("1")}}),
              tds::test::ChildEnd::Passed);
}
