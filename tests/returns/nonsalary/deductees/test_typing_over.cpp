// What is typed into a cell of the editor's challan and deductee grids is
// what the cell keeps, for every form: the first key replaces a filled
// cell's text, or the text of the row above that an empty cell offers,
// through real key events in the editor window.
#include <QPushButton>
#include <QTabWidget>

#include "returns/nonsalary/DeducteeGrid.h"
#include "returns/nonsalary/editor_fixture.h"
#include "support/window_keys.h"

using namespace nonsalary_test;
using namespace tds::nonsalary;

namespace {

struct TypingCase {
    int col;
    const char* above;   // row 1
    const char* cell;    // row 2, typed over
    const char* typed;
    const char* stored;
};

// Challan grid columns by the window's numbering.
const TypingCase kChallanCases[] = {
    {3, "", "100.00", "7", "7.00"},                             // tax
    {6, "100", "", "12", "12.00"},                              // interest, whole rupees
    {7, "100.25", "", "12.5", "12.50"},                         // fee, to the paisa
    {12, "", "15/06/2024", "31012025", "31/01/2025"},           // date of deposit
    {12, "", "15/06/2024", "31/01/2025", "31/01/2025"},
    {12, "15/06/2024", "", "31012025", "31/01/2025"},
    {12, "15/06/2024", "", "31/01/2025", "31/01/2025"},
    {20, "", "15/06/2024", "31012025", "31/01/2025"},           // cheque date
    {20, "", "15/06/2024", "31/01/2025", "31/01/2025"},
    {20, "15/06/2024", "", "31012025", "31/01/2025"},
    {20, "15/06/2024", "", "31/01/2025", "31/01/2025"},
    {11, "", "0510308", "6390009", "6390009"},                  // BSR code
};

const TypingCase kDeducteeCases[] = {
    {ColAmountPaid, "", "100.00", "7", "7.00"},
    {ColTds, "100.25", "", "12.5", "12.50"},
    {ColSurcharge, "", "100.00", "7", "7.00"},
    {ColPaymentDate, "", "15/06/2024", "31012025", "31/01/2025"},
    {ColPaymentDate, "", "15/06/2024", "31/01/2025", "31/01/2025"},
    {ColPaymentDate, "15/06/2024", "", "31012025", "31/01/2025"},
    {ColPaymentDate, "15/06/2024", "", "31/01/2025", "31/01/2025"},
    {ColDeductionDate, "", "15/06/2024", "31012025", "31/01/2025"},
    {ColDeductionDate, "", "15/06/2024", "31/01/2025", "31/01/2025"},
    {ColDeductionDate, "15/06/2024", "", "31012025", "31/01/2025"},
    {ColDeductionDate, "15/06/2024", "", "31/01/2025", "31/01/2025"},
    {ColTaxDepositedDate, "", "15/06/2024", "31012025", "31/01/2025"},
    {ColTaxDepositedDate, "", "15/06/2024", "31/01/2025", "31/01/2025"},
    {ColTaxDepositedDate, "15/06/2024", "", "31012025", "31/01/2025"},
    {ColTaxDepositedDate, "15/06/2024", "", "31/01/2025", "31/01/2025"},
};

class TypingOver : public EditorTest {};

std::string caseName(const char* grid, const TypingCase& c) {
    return QStringLiteral("%1 grid, column %2, typed %3 over \"%4\" under \"%5\"")
        .arg(QLatin1String(grid)).arg(c.col)
        .arg(QLatin1String(c.typed), QLatin1String(c.cell), QLatin1String(c.above))
        .toStdString();
}

// Types `text` into a cell: the first key to the grid opens the editor, the
// rest go to the editor, Enter stores.
void typeInto(tds::ui::FlexGrid* grid, tds::ui::CellEditor* editor, int row, int col, const QString& text) {
    grid->setFocus();
    grid->select(row, col);
    QTest::keyClicks(grid, text.left(1));
    ASSERT_TRUE(editor->isOpen());
    QTest::keyClicks(editor->lineEdit(), text.mid(1));
    QTest::keyClick(editor->lineEdit(), Qt::Key_Return);
}

} // namespace

TEST_F(TypingOver, TheTypedTextReplacesWhatTheCellHeldOrOffered) {
    DIZO_Main::TCSEnabled = true;
    const struct {
        int command;
        const char* tag;
        const char* secId;
    } forms[] = {{4010, "26", "14"}, {4012, "27", "42"}, {4013, "27E", "50"}};
    for (const auto& f : forms) {
        SCOPED_TRACE(f.tag);
        Frm2627_Q_NewLatest* w = open(f.command);
        ASSERT_NE(w, nullptr);
        pickDeductor(w, QStringLiteral("1"));
        answerLists(w);
        tds::test::mousePress(w->CmdPrevious);
        ASSERT_EQ(w->SSTab->currentIndex(), 2);
        for (const TypingCase& c : kChallanCases) {
            SCOPED_TRACE(caseName("challan", c));
            for (int row : {1, 2}) w->Flx1->setTextMatrix(row, w->ChlColSrNo, QString::number(row));
            w->Flx1->setTextMatrix(1, c.col, QLatin1String(c.above));
            w->Flx1->setTextMatrix(2, c.col, QLatin1String(c.cell));
            typeInto(w->Flx1, w->TxtGrd1, 2, c.col, QLatin1String(c.typed));
            EXPECT_FALSE(w->TxtGrd1->isOpen());
            EXPECT_EQ(w->Flx1->TextMatrix(2, c.col).toStdString(), c.stored);
            EXPECT_EQ(w->Flx1->TextMatrix(1, c.col).toStdString(), c.above);
        }
        DialogScript::answerMessage(MsgResult::No);   // the rows typed are left unsaved
        closeEditor(w);

        // The deductee page, behind one well-formed challan.
        w = open(f.command);
        ASSERT_NE(w, nullptr);
        pickDeductor(w, QStringLiteral("1"));
        answerLists(w);
        tds::test::mousePress(w->CmdPrevious);
        typeChallan(w, 1, QStringLiteral("1"), QLatin1String(f.secId), QStringLiteral("5000"));
        tds::test::mousePress(w->CmdNext);
        ASSERT_EQ(w->SSTab->currentIndex(), 1);
        for (const TypingCase& c : kDeducteeCases) {
            SCOPED_TRACE(caseName("deductee", c));
            for (int row : {1, 2}) w->flx->setTextMatrix(row, ColChallanSrNo, QStringLiteral("1"));
            w->flx->setTextMatrix(1, c.col, QLatin1String(c.above));
            w->flx->setTextMatrix(2, c.col, QLatin1String(c.cell));
            // A surcharge or cess on a 26Q row is told as not applying, and kept.
            if (qstrcmp(f.tag, "26") == 0 && (c.col == ColSurcharge || c.col == ColCess))
                DialogScript::answerMessage(MsgResult::OK);
            typeInto(w->flx, w->TxtGrd, 2, c.col, QLatin1String(c.typed));
            EXPECT_FALSE(w->TxtGrd->isOpen());
            EXPECT_EQ(w->flx->TextMatrix(2, c.col).toStdString(), c.stored);
            EXPECT_EQ(w->flx->TextMatrix(1, c.col).toStdString(), c.above);
        }
        DialogScript::answerMessage(MsgResult::No);   // the rows typed are left unsaved
        closeEditor(w);
    }
    DIZO_Main::TCSEnabled = false;
}
