// Paste from a spreadsheet into the page's grid, and the grid exports.
#include <QTest>
#include <QDir>
#include <QStatusBar>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include "salary_fixture.h"
#include "platform/process/process.h"
#include "platform/files/workbook.h"

using namespace salarytest;
using namespace tds::salary;

namespace {

class Salary24ExportPaste : public SalaryEditorTest {
protected:
    QString read(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
};

} // namespace

TEST_F(Salary24ExportPaste, PastedLinesFillRowsFromTheCurrentCell) {
    openChallans();
    tds::ui::FlexGrid* g = w().Flx1;
    g->setTextMatrix(4, ChlCol::TDS, QStringLiteral("keep me"));
    const int rowsBefore = g->Rows();
    // A spreadsheet's copy: every line ends with CR LF.
    QGuiApplication::clipboard()->setText(QStringLiteral("  100\t10\r\n200\t20\r\n"));
    g->setRow(2);
    g->setCol(ChlCol::TDS);
    w().mnuPasteExcel_Click();
    EXPECT_EQ(g->Rows(), rowsBefore + 2);
    EXPECT_EQ(g->TextMatrix(2, ChlCol::TDS), QStringLiteral("100"));
    EXPECT_EQ(g->TextMatrix(2, ChlCol::Surcharge), QStringLiteral("10"));
    EXPECT_EQ(g->TextMatrix(3, ChlCol::TDS), QStringLiteral("200"));
    EXPECT_EQ(g->TextMatrix(3, ChlCol::Surcharge), QStringLiteral("20"));
    EXPECT_EQ(g->TextMatrix(4, ChlCol::TDS), QStringLiteral("keep me"));

    // One value without a line break replaces the current cell alone.
    QGuiApplication::clipboard()->setText(QStringLiteral("5"));
    g->setRow(1);
    g->setCol(ChlCol::Fee);
    w().mnuPasteExcel_Click();
    EXPECT_EQ(g->Rows(), rowsBefore + 2);
    EXPECT_EQ(g->TextMatrix(1, ChlCol::Fee), QStringLiteral("5"));

    // The Form 27A page has no grid to paste into; an empty clipboard
    // pastes nothing.
    w().EnableTab(3);
    w().mnuPasteExcel_Click();
    w().EnableTab(2);
    QGuiApplication::clipboard()->clear();
    w().mnuPasteExcel_Click();
    EXPECT_EQ(g->Rows(), rowsBefore + 2);
}

TEST_F(Salary24ExportPaste, TheChallanExportIsTheImportsLayoutWithoutTheRowKeysAndOpensTheFile) {
    openChallans();
    tds::ui::FlexGrid* g = w().Flx1;
    g->setRows(3);
    g->setTextMatrix(1, ChlCol::SrNo, QStringLiteral("1"));
    g->setTextMatrix(1, ChlCol::TDS, QStringLiteral("12000.00"));
    g->setTextMatrix(1, ChlCol::Remarks, QStringLiteral("two\tparts"));
    g->setTextMatrix(1, ChlCol::InternalSrNo, QStringLiteral("77"));
    const int widthBefore = g->ColWidth(ChlCol::InternalSrNo);
    const QString out = session_->dir().file(QStringLiteral("chexport.xlsx"));
    tds::process::RecordingScope rec;
    DialogScript::answerSaveFile(out);
    frmMain* main = frmMain::instance();   // its status line tells the file written, no box
    QTest::mouseClick(w().cmdChallanExport, Qt::LeftButton);
    EXPECT_EQ(main->statusBar()->currentMessage(),
              QStringLiteral("The grid was written to %1.").arg(QDir::toNativeSeparators(out)));

    const tds::files::Workbook book = tds::files::Workbook::read(out);
    const tds::files::Sheet& s = book.requireSheet(QStringLiteral("challan"));
    ASSERT_EQ(s.rowCount(), 2);   // the heading row and the one row holding a challan
    EXPECT_EQ(s.cell(0, 0).toText(), QStringLiteral("Sr. No."));
    EXPECT_EQ(s.cell(0, 2).toText(), QStringLiteral("TDS"));
    EXPECT_EQ(s.cell(1, 0).toText(), QStringLiteral("1"));
    EXPECT_EQ(s.cell(1, 2).toNumber(), 12000);
    EXPECT_EQ(s.cell(1, 17).toText(), QStringLiteral("two parts"));
    for (int c = 0; c < s.columnCount(); ++c) EXPECT_NE(s.cell(1, c).toText(), QStringLiteral("77")) << c;
    EXPECT_EQ(g->ColWidth(ChlCol::InternalSrNo), widthBefore);
    const auto requests = rec.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].kind, tds::process::Request::Kind::Document);

    // The deductee export is the deductee sheet's layout.
    DialogScript::answerSaveFile(session_->dir().file(QStringLiteral("dedexport.xls")));
    w().exportGrid(1);
    const tds::files::Workbook ded = tds::files::Workbook::read(session_->dir().file(QStringLiteral("dedexport.xlsx")));
    EXPECT_EQ(ded.requireSheet(QStringLiteral("deductee")).cell(0, 3).toText(), QStringLiteral("Employee PAN Number"));
}

TEST_F(Salary24ExportPaste, AnExportThatCannotBeWrittenIsToldAndOpensNothing) {
    openChallans();
    tds::process::RecordingScope rec;
    DialogScript::answerSaveFile(session_->dir().file(QStringLiteral("no-such-folder/chexport.xlsx")));
    DialogScript::answerMessage(MsgResult::OK);
    press(w().cmdChallanExport);
    EXPECT_TRUE(DialogScript::messages().last().startsWith(QStringLiteral("The grid could not be exported to")));
    EXPECT_TRUE(rec.requests().empty());
    // Cancelling the Save dialog writes nothing and says nothing.
    DialogScript::answerSaveFile(QString());
    w().exportGrid(6);
    EXPECT_TRUE(rec.requests().empty());
}
