// Where Enter and the focus go in the annual worksheet, driven offscreen:
// Enter in the cell editor moves across a line's amounts and down to the
// next line by the worksheet's tables (passing over the lines a year class
// hides), the row moves however the editor loses the focus, Enter on the
// grid at the first salary amount moves on, and leaving "To" brings the
// user to that amount.
#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "certgen/frm16_Annual_New.h"
#include "certgen_support.h"
#include "certificates/AnnualWorksheet.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/grid.h"

using namespace tds::certgen;
using namespace tds::certificates::annual;
using certgen_test::CertgenTest;

namespace {

class AnnualEnter : public CertgenTest {
protected:
    void TearDown() override {
        w_.reset();
        CertgenTest::TearDown();
    }
    f16::Worksheet& open(const QString& year) {
        w_.reset();
        run_.reset();
        scope_.reset();
        startRun(year);
        seedFixture(year);
        w_ = frm16_Annual_New::Create(year, 1, 201, QStringLiteral("16"), QStringLiteral("ACME INDUSTRIES"), 0, nullptr);
        w_->show();
        QApplication::setActiveWindow(w_.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(w_.get()));
        return *w_;
    }
    // Types into the editor over (row, col) without finishing the entry.
    void startTyping(int row, int col, const QString& text) {
        w_->flx->select(row, col);
        w_->flx->setFocus();
        QTest::keyClicks(w_->flx, text.left(1));
        ASSERT_TRUE(w_->TxtGrd->isOpen()) << row << "," << col;
        QTest::keyClicks(w_->TxtGrd->widget(), text.mid(1));
    }
    std::unique_ptr<f16::Worksheet> w_;
};

TEST_F(AnnualEnter, EnterInTheEditorMovesByTheTablesOfEachYearClass) {
    struct Case {
        const char* year;
        int row, col;
        int toRow, toCol;
    };
    const Case cases[] = {
        // From 2019 every line of the tables is shown.
        {"2024", RowSec80CCC, ColAmount3, RowSec80CCD1, ColCaption},
        {"2024", RowSec17_3, ColAmount2, RowSec10_5, ColAmount3},
        {"2024", RowSec17_1, ColAmount2, RowSec17_1, ColAmount3},
        {"2024", RowSec80CCC, ColAmount2, RowSec80CCC, ColAmount3},
        {"2024", RowSec80D, ColAmount2, RowSec80D, ColAmount3},
        {"2024", RowOtherEmployerSalary, ColAmount3, RowSec10_5, ColAmount2},
        {"2024", RowSec10_5, ColAmount2, RowSec10_10, ColAmount3},
        {"2024", RowSec10_10, ColAmount2, RowSec10OtherExempt, ColAmount3},
        {"2024", RowSec10_13A, ColAmount2, RowSec10_13A, ColAmount3},
        {"2024", RowSec16_ii, ColAmount1, RowSec16_iii, ColAmount2},
        {"2024", RowSec16_iii, ColAmount1, RowOtherSourcesIncome, ColAmount2},
        {"2024", RowSec80CCD1, ColAmount3, RowChapVIAOthers, ColCaption},
        {"2024", RowTaxOnIncome, ColTotal, RowSurcharge, ColAmount3},
        {"2024", RowSurcharge, ColTotal, RowEducationCess, ColAmount3},
        {"2024", RowEducationCess, ColTotal, RowRelief89, ColAmount3},
        {"2024", RowTaxPayable, ColTotal, RowTaxPayable, ColTotal},
        // 18(a) is hidden from 2011 with nothing shown below it: the row stays.
        {"2024", RowRelief89, ColTotal, RowRelief89, ColAmount2},
        // 2011 to 2018: hidden targets pass on to the next shown line.
        {"2018", RowSec17_3, ColAmount2, RowSec10OtherExempt, ColAmount3},
        {"2018", RowSec16_iii, ColAmount1, RowGrossTotalIncome, ColAmount2},
        {"2018", RowTaxOnIncome, ColTotal, RowEducationCess, ColAmount3},
        {"2018", RowRelief89, ColTotal, RowRelief89, ColAmount2},
        // Before 2011 the surcharge and 18(a) are shown.
        {"2010", RowTaxOnIncome, ColTotal, RowSurcharge, ColAmount3},
        {"2010", RowRelief89, ColTotal, RowTDS192_1, ColAmount2},
    };
    QString year;
    for (const Case& k : cases) {
        if (year != QLatin1String(k.year)) open(year = QString::fromLatin1(k.year));
        f16::Worksheet& w = *w_;
        startTyping(k.row, k.col, QStringLiteral("7"));
        QTest::keyClick(w.TxtGrd->widget(), Qt::Key_Return);
        const QString where = year + QStringLiteral(" (%1,%2)").arg(k.row).arg(k.col);
        EXPECT_FALSE(w.TxtGrd->isOpen()) << where.toStdString();
        EXPECT_EQ(w.flx->Row(), k.toRow) << where.toStdString();
        EXPECT_EQ(w.flx->Col(), k.toCol) << where.toStdString();
        EXPECT_EQ(w.focusWidget(), w.flx) << where.toStdString();
        // The typed amount is written to the edited cell (the computed tax
        // payable keeps its figure).
        if (k.row != RowTaxPayable) EXPECT_EQ(w.cell(k.row, k.col), QStringLiteral("7.00")) << where.toStdString();
    }
}

TEST_F(AnnualEnter, EnterOnTheEmployerPaidTaxLeavesTheGrid) {
    f16::Worksheet& w = open(QStringLiteral("2010"));
    startTyping(RowTax192_1A, ColAmount3, QStringLiteral("250"));
    QTest::keyClick(w.TxtGrd->widget(), Qt::Key_Return);
    EXPECT_EQ(w.cell(RowTax192_1A, ColAmount3), QStringLiteral("250.00"));
    EXPECT_EQ(w.focusWidget(), w.Flx1);
    EXPECT_EQ(w.flx->Row(), int(RowTax192_1A));
    EXPECT_EQ(w.flx->Col(), int(ColAmount3));
    // 18(a) takes its figure from the TDS box: Enter in an editor opened
    // over it by a double-click moves to its caption and writes nothing.
    const QString tds = w.cell(RowTDS192_1, ColAmount3);
    w.flx->select(RowTDS192_1, ColAmount3);
    w.flx->setFocus();
    emit w.flx->dblClick();
    ASSERT_TRUE(w.TxtGrd->isOpen());
    QTest::keyClick(w.TxtGrd->widget(), Qt::Key_Return);
    EXPECT_FALSE(w.picTDS->isVisible());
    EXPECT_EQ(w.flx->Row(), int(RowTDS192_1));
    EXPECT_EQ(w.flx->Col(), int(ColCaption));
    EXPECT_EQ(w.cell(RowTDS192_1, ColAmount3), tds);
}

TEST_F(AnnualEnter, TheRowMovesHoweverTheEditorLosesTheFocus) {
    f16::Worksheet& w = open(QStringLiteral("2024"));
    // Focus taken by another control: the row moves on, the column stays.
    startTyping(RowSec80CCC, ColAmount3, QStringLiteral("4000"));
    w.Text1[0]->setFocus();
    EXPECT_FALSE(w.TxtGrd->isOpen());
    EXPECT_EQ(w.cell(RowSec80CCC, ColAmount3), QStringLiteral("4000.00"));
    EXPECT_EQ(w.flx->Row(), int(RowSec80CCD1));
    EXPECT_EQ(w.flx->Col(), int(ColAmount3));
    // Esc writes nothing and moves nothing.
    startTyping(RowSec17_3, ColAmount2, QStringLiteral("99"));
    QTest::keyClick(w.TxtGrd->widget(), Qt::Key_Escape);
    EXPECT_FALSE(w.TxtGrd->isOpen());
    EXPECT_EQ(w.flx->Row(), int(RowSec17_3));
    EXPECT_EQ(w.flx->Col(), int(ColAmount2));
    EXPECT_NE(w.cell(RowSec17_3, ColAmount2), QStringLiteral("99.00"));
}

TEST_F(AnnualEnter, LeavingToAndEnterOnTheFirstSalaryAmount) {
    for (const char* year : {"2024", "2018", "2010"}) {
        f16::Worksheet& w = open(QString::fromLatin1(year));
        // A valid "To" left with Enter lands on line 1(a)'s amount.
        w.flx->select(RowTaxOnIncome, ColTotal);
        w.Text1[2]->setFocus();
        QTest::keyClick(w.Text1[2], Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(w.focusWidget(), w.flx) << year;
        EXPECT_EQ(w.flx->Row(), int(RowSec17_1)) << year;
        EXPECT_EQ(w.flx->Col(), int(ColAmount2)) << year;
        // Enter on the grid there moves on to the next control; elsewhere it
        // leaves the focus on the grid.
        QTest::keyClick(w.flx, Qt::Key_Return);
        EXPECT_NE(w.focusWidget(), w.flx) << year;
        EXPECT_FALSE(w.TxtGrd->isOpen()) << year;
        w.flx->select(RowSec17_2, ColAmount2);
        w.flx->setFocus();
        QTest::keyClick(w.flx, Qt::Key_Return);
        EXPECT_EQ(w.focusWidget(), w.flx) << year;
    }
    // An invalid "To" keeps the focus in its box and the grid where it was.
    f16::Worksheet& w = open(QStringLiteral("2024"));
    w.flx->select(RowTaxOnIncome, ColTotal);
    w.Text1[2]->setText(QStringLiteral("31/02/2024"));
    w.Text1[2]->setFocus();
    tds::ui::DialogScript::answerMessage(tds::ui::MsgResult::OK);   // "Invalid Date"
    QTest::keyClick(w.Text1[2], Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(w.focusWidget(), w.Text1[2]);
    EXPECT_EQ(w.flx->Row(), int(RowTaxOnIncome));
}

} // namespace
