// The older 24Q editor's "Export Excel": each grid written as a workbook in
// the layout of its own import, which the import takes back row for row.
#include <QFile>
#include <QMenu>
#include <QTest>

#include "older_fixture.h"
#include "platform/files/workbook.h"
#include "returns/salary/Grid24Older.h"
#include "support/grid_text.h"

using namespace oldertest;
namespace O = tds::salary::older;
using tds::files::Cell;

namespace {

class OlderExport : public OlderEditorTest {
protected:
    void SetUp() override {
        OlderEditorTest::SetUp();
        db().execute(QStringLiteral("INSERT INTO DEDUCTEE_MASTER (DECODE, DRCODE, GCODE, DNAME, PAN) VALUES "
                                    "(11, 1, 3, 'Asha Rao', 'ABCPR1234K')"));
    }
    QString path(const char* name) { return session_->dir().file(QString::fromLatin1(name)); }

    // The deductor page completed and the window shown on the challans.
    void showChallans() {
        openChallans();
        w().resize(1400, 800);
        w().show();
        QApplication::setActiveWindow(&w());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w()));
    }
    // The page's "&Import" offers the "&Download" menu, whose "from &Excel"
    // shows the tips and imports `book`.
    void importThrough(QPushButton* import, const QString& book) {
        QTest::mouseClick(import, Qt::LeftButton);
        ASSERT_TRUE(w().mun_Download->isVisible());
        w().mun_Download->hide();
        DialogScript::answerMessage(MsgResult::OK);   // the tips
        DialogScript::answerOpenFile(book);
        w().mum_Excel->trigger();
    }
    // The grid's rows 1 to `rows`, every column.
    static std::vector<QStringList> rowsOf(const tds::ui::FlexGrid* g, int rows) {
        std::vector<QStringList> all = tds::test::gridText(g);
        return std::vector<QStringList>(all.begin() + 1, all.begin() + 1 + rows);
    }
    static void empty(tds::ui::FlexGrid* g) {
        g->setRows(2);
        for (int c = 0; c < g->Cols(); ++c) g->setTextMatrix(1, c, QString());
    }
};

Cell t(const QString& s) { return Cell::text(s); }
Cell t(const char* s) { return Cell::text(QString::fromUtf8(s)); }
Cell n(double v) { return Cell::number(v); }
Cell d(int y, int m, int day) { return Cell::date(QDate(y, m, day)); }

} // namespace

// Three challans and six deduction rows of the first quarter, imported from
// workbooks, exported by each page's "Export Excel" and imported again: every
// row, every column, comes back as it was, names beginning with = + - or @
// as they were typed, and no employee is added twice. (The export was
// tab-separated text under .xls, which the import refused.)
TEST_F(OlderExport, EachGridsExportImportsBackRowForRow) {
    showChallans();
    const int masters = db().scalar(QStringLiteral("SELECT COUNT(*) FROM DEDUCTEE_MASTER")).toInt() + 5;
    // A page's rows, exported by its "Export Excel" as the user presses it,
    // then imported into the emptied grid through its "&Import".
    auto roundTrip = [&](QPushButton* import, QPushButton* exported, tds::ui::FlexGrid* g, int rows, const char* file) {
        const auto before = rowsOf(g, rows);
        DialogScript::answerSaveFile(path(file));
        QTest::mouseClick(exported, Qt::LeftButton);
        ASSERT_TRUE(QFile::exists(path(file))) << DialogScript::messages().join(u'\n').toStdString();
        empty(g);
        importThrough(import, path(file));
        EXPECT_TRUE(DialogScript::unexpected().isEmpty()) << DialogScript::unexpected().join(u'\n').toStdString();
        const auto after = rowsOf(g, rows);
        for (size_t r = 0; r < before.size(); ++r)
            for (qsizetype c = 0; c < before[r].size(); ++c)
                EXPECT_EQ(after[r].value(c), before[r].value(c)) << file << " row " << r + 1 << " column " << c;
    };

    tds::files::Sheet challans;
    challans.name = QStringLiteral("Challan");
    const char* chHeads[] = {"Sr. No.", "Section Code", "TDS Rs", "SurCharge Rs", "Education Cess", "Interest",
                             "Others", "Total Tax Deposit", "Cheque / DD No.", "BSR Code",
                             "Date on which Tax Deposited", "Challan No.", "TDS deposited by Book Entry"};
    std::vector<Cell> head;
    for (const char* h : chHeads) head.push_back(t(h));
    challans.rows.push_back(head);
    for (int r = 1; r <= 3; ++r)
        challans.rows.push_back({n(r), t("192"), n(10000 * r), n(0), n(300 * r), n(15), n(0), n(10300 * r + 15),
                                 t(QStringLiteral("CHQ-%1").arg(r)), t("0510032"), d(2023, 5, 7), t(QStringLiteral("0012%1").arg(r)),
                                 t("N")});
    tds::files::writeXlsx(path("challans.xlsx"), {challans});
    importThrough(w().cmdImportChallan, path("challans.xlsx"));
    ASSERT_EQ(w().Flx1->TextMatrix(3, O::Chl::ChallanNo), QStringLiteral("00123"));
    roundTrip(w().cmdImportChallan, w().cmdChallanExport, w().Flx1, 3, "out-challans.xlsx");

    QTest::mouseClick(w().CmdNext, Qt::LeftButton);
    ASSERT_EQ(w().currentPage(), 1);
    tds::files::Sheet deductions;
    deductions.name = QStringLiteral("DEDUCTEEDETAILS");
    const char* dedHeads[] = {"Challan Sr No", "Employee Ref No", "PAN of Employee", "Name of Employee",
                              "Date of Payment", "Amount Paid", "TDS", "Surcharge", "Education Cess",
                              "Total Tax Deducted", "Total Tax Deposited", "Date of Deduction",
                              "Reason for Lower Deduction"};
    head.clear();
    for (int i = 0; i < 44; ++i) head.push_back(i < 13 ? t(dedHeads[i]) : t(QStringLiteral("C%1").arg(i)));
    deductions.rows.push_back(head);
    const char* names[] = {"Asha Rao", "=Plus Two", "+Ninety", "-Minus One", "@Third Employee", "Sixth Person"};
    for (int e = 0; e < 6; ++e) {
        const QString pan = e == 0 ? QStringLiteral("ABCPR1234K") : QStringLiteral("AAAPE%1E").arg(e, 4, 10, QLatin1Char('0'));
        std::vector<Cell> r = {n(e % 3 + 1), t(QStringLiteral("E%1").arg(e)), t(pan), t(names[e]), d(2023, 4, 30),
                               n(50000 + e * 100 + 0.5), n(900 + e), n(0), n(18), n(918 + e), n(918 + e), d(2023, 4, 30),
                               t("")};
        r.push_back(d(2023, 4, 1));    // the employment's first and last day
        r.push_back(d(2024, 3, 31));
        // The year's salary, and nothing taken off it.
        for (int i = 15; i < 44; ++i) r.push_back(n(i == 15 ? 600000 + e : 0));
        deductions.rows.push_back(r);
    }
    tds::files::writeXlsx(path("deductions.xlsx"), {deductions});
    importThrough(w().cmdImport, path("deductions.xlsx"));
    ASSERT_EQ(w().flx->TextMatrix(6, O::Ded::Name), QStringLiteral("Sixth Person"));
    ASSERT_EQ(w().flx->TextMatrix(2, O::Ded::Name), QStringLiteral("=Plus Two"));
    roundTrip(w().cmdImport, w().cmdDeducteeExportExcel, w().flx, 6, "out-deductions.xlsx");
    // A name a spreadsheet would take for a formula is written as a text.
    const tds::files::Sheet out =
        tds::files::Workbook::read(path("out-deductions.xlsx")).requireSheet(QStringLiteral("DEDUCTEEDETAILS"));
    EXPECT_EQ(out.cell(2, 3).toText(), QStringLiteral("'=Plus Two"));
    EXPECT_EQ(out.cell(5, 3).toText(), QStringLiteral("'@Third Employee"));
    // The five new employees were added once.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM DEDUCTEE_MASTER")).toInt(), masters);
}
