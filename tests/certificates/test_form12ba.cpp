// The Form 12BA window: an employee's perquisite statement typed, saved to
// Form_12BA and its nineteen F12BA_GRD rows, loaded again, and printed.
#include <gtest/gtest.h>
#include <QApplication>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <map>
#include <memory>
#include <ostream>

#include "certificates/CertificateCommands.h"
#include "certificates/frm12BA.h"
#include "platform/core/settings.h"
#include "platform/db/connection.h"
#include "platform/report/reporthost.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/grid.h"
#include "shell/DIZO_Main.h"
#include "shell/Dispatcher.h"
#include "shell/frmMain.h"
#include "support/program_session.h"
#include "support/testsupport.h"
#include "support/window_keys.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

using tds::certificates::frm12BA;
using tds::db::Value;
using tds::ui::DialogScript;
using tds::ui::MsgResult;

namespace {

class Form12BA : public ::testing::Test {
protected:
    void SetUp() override {
        session_ = std::make_unique<tds::test::ProgramSession>(QStringLiteral("2024"));
        saved_ = frm12BA::deductorList();
        frm12BA::deductorList() = [this](int, int, bool) { return picks.isEmpty() ? QString() : picks.takeFirst(); };
        db().execute(QStringLiteral("INSERT INTO DEDUCTOR_MASTER (DRCODE, DNAME, TAN, GCODE) VALUES "
                                    "(1, 'ACME TRADERS', 'MUMA01234B', 0), (2, 'GROUP ONE', 'MUMG01234B', 5), "
                                    "(3, 'GROUP TWO', 'MUMG04321B', 5)"));
        db().execute(QStringLiteral("INSERT INTO DEDUCTEE_MASTER (DECODE, DNAME, PAN, DrCode, GCODE) VALUES "
                                    "(11, 'Ravi Kumar', 'ABCPK1234M', 1, 0), (12, 'Sita Rao', 'ABCPR1234S', 1, 0), "
                                    "(21, 'Group Staff', 'ABCPG1234G', 3, 5), (22, 'Other Staff', 'ABCPO1234O', 9, 0)"));
    }
    void TearDown() override {
        delete frm12BA::instance();
        frmMain::destroyInstance();
        frm12BA::deductorList() = saved_;
        session_.reset();
    }
    tds::db::Connection& db() { return DIZO_Main::Connection(); }
    QString value(const QString& sql, const tds::db::Params& p = {}) { return db().scalar(sql, p).toText(); }
    frm12BA& w() {
        frm12BA* f = frm12BA::instance();
        if (!f) {
            f = frm12BA::ShowF12BA(nullptr);
            QApplication::setActiveWindow(f);
            EXPECT_TRUE(QTest::qWaitForWindowActive(f));
        }
        return *f;
    }
    void chooseDeductor(const QString& code) {
        picks << code;
        w().Text1(0)->setFocus();
        QTest::keyClick(w().Text1(0), Qt::Key_A);
    }
    QStringList employees() {
        w().LoadDeducteeToCombo();
        QStringList names;
        for (int i = 0; i < w().cmbDeductee->count(); ++i) names << w().cmbDeductee->itemText(i);
        return names;
    }
    void chooseEmployee(const QString& name) {
        w().LoadDeducteeToCombo();
        w().cmbDeductee->setCurrentIndex(w().cmbDeductee->findText(name));
    }
    // The layout in place, Ravi Kumar's statement of deductor 1 filled, the
    // print going to the PDF file returned.
    QString filledToPrint() {
        EXPECT_TRUE(session_->dir().copyLayout(QStringLiteral("f12BA.html")));
        const QString pdf = session_->dir().file(QStringLiteral("12ba.pdf"));
        w().ReportTarget = {tds::report::Destination::PdfFile, pdf};
        chooseDeductor(QStringLiteral("1"));
        chooseEmployee(QStringLiteral("Ravi Kumar"));
        fill();
        return pdf;
    }
    void fill() {
        const std::pair<int, const char*> boxes[] = {{1, "Range 4(1)"}, {2, "  Anil O'Brien  "}, {3, "Mohan"},
                                                     {4, "Director"},   {5, "Manager"},          {7, "600000"},
                                                     {8, "52000"},      {9, "0"},
                                                     {12, "07/04/2024"}, {13, "Mumbai"},         {14, "15/05/2024"}};
        for (const auto& [i, t] : boxes) w().Text1(i)->setText(QString::fromUtf8(t));
        w().Combo1->setCurrentText(QStringLiteral("No"));
        w().flx->setTextMatrix(2, 2, QStringLiteral("1000"));
        w().flx->setTextMatrix(2, 3, QStringLiteral("200"));
        w().flx->setTextMatrix(3, 2, QStringLiteral("150"));
    }
    QString lastMessage() const {
        const QStringList m = DialogScript::messages();
        return m.isEmpty() ? QString() : m.back();
    }

    QStringList picks;
    frm12BA::DeductorList saved_;
    std::unique_ptr<tds::test::ProgramSession> session_;
};

} // namespace

TEST_F(Form12BA, OpensEmptyOnTheSelectedYearAndListsTheEmployerGroupsEmployees) {
    tds::certificates::RegisterCertificateCommands();
    tds::shell::Dispatcher::execute(tds::certificates::kForm12BACommand);
    ASSERT_NE(frm12BA::instance(), nullptr);
    EXPECT_EQ(w().Text1(10)->text(), QStringLiteral("2024"));
    EXPECT_TRUE(w().Text1(0)->text().isEmpty());
    EXPECT_EQ(w().cmbDeductee->count(), 0);
    tds::ui::FlexGrid* g = w().flx;
    const QStringList& natures = frm12BA::natures(2024);
    EXPECT_EQ(g->Rows(), 2 + natures.size());
    EXPECT_EQ(g->TextMatrix(1, 2), QStringLiteral("(3)"));
    EXPECT_EQ(g->TextMatrix(2, 0), QStringLiteral("1."));
    EXPECT_EQ(g->TextMatrix(2, 1), QStringLiteral("Accommodation"));
    EXPECT_EQ(g->TextMatrix(w().lastItemRow(), 1), QStringLiteral("Total Value of Profits in Lieu of Salary as per section 17(3)"));
    for (int r = 2; r <= w().lastItemRow(); ++r) EXPECT_TRUE(g->TextMatrix(r, 4).isEmpty());

    chooseDeductor(QStringLiteral("1"));
    EXPECT_EQ(w().Text1(0)->text(), QStringLiteral("ACME TRADERS"));
    EXPECT_EQ(employees(), (QStringList{"Ravi Kumar", "Sita Rao"}));
    EXPECT_EQ(w().cmbDeductee->currentIndex(), -1);
    chooseDeductor(QStringLiteral("2"));
    EXPECT_EQ(employees(), (QStringList{"Group Staff"}));
}

TEST_F(Form12BA, TheChargeableColumnIsTheValueLessTheRecoveredAmount) {
    const struct { const char* value; const char* recovered; const char* chargeable; const char* shown; } cases[] = {
        {"1000", "200", "800.00", "1000.00"}, {"150", "", "150.00", "150.00"}, {"100", "300", "-200.00", "100.00"},
        {"abc", "", "0.00", "abc"}};
    tds::ui::FlexGrid* g = w().flx;
    int row = 2;
    for (const auto& c : cases) {
        g->setTextMatrix(row, 2, QString::fromLatin1(c.value));
        g->setTextMatrix(row, 3, QString::fromLatin1(c.recovered));
        EXPECT_EQ(g->TextMatrix(row, 4), QString::fromLatin1(c.chargeable)) << c.value;
        EXPECT_EQ(g->TextMatrix(row, 2), QString::fromLatin1(c.shown)) << c.value;
        ++row;
    }
    // The chargeable column is never typed into.
    g->select(2, 4);
    EXPECT_FALSE(g->editable());
    g->select(2, 3);
    EXPECT_TRUE(g->editable());
}

TEST_F(Form12BA, SavesTheStatementAndItsItemRowsAndLoadsThemAgain) {
    // The checks, in their order.
    w().Text1(10)->clear();
    DialogScript::answerMessage(MsgResult::OK);
    tds::test::mousePress(w().CmdSave);
    EXPECT_EQ(lastMessage(), QStringLiteral("Enter Previous year ended on."));
    w().Text1(10)->setText(QStringLiteral("2024"));
    DialogScript::answerMessage(MsgResult::OK);
    tds::test::mousePress(w().CmdSave);
    EXPECT_EQ(lastMessage(), QStringLiteral("Select the Deductor."));
    chooseDeductor(QStringLiteral("1"));
    DialogScript::answerMessage(MsgResult::OK);
    tds::test::mousePress(w().CmdSave);
    EXPECT_EQ(lastMessage(), QStringLiteral("Select Deductee From Combo box."));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Form_12BA")), QStringLiteral("0"));

    chooseEmployee(QStringLiteral("Ravi Kumar"));
    fill();
    // Stored, the Save says so in the status line; no box asks to be answered.
    frmMain::instance()->show();
    const qsizetype asked = DialogScript::messages().size();
    QTest::mouseClick(w().CmdSave, Qt::LeftButton);
    EXPECT_EQ(frmMain::instance()->statusBar()->currentMessage(),
              QStringLiteral("Form No. 12BA Details of Ravi Kumar saved."));
    EXPECT_EQ(DialogScript::messages().size(), asked);
    const tds::db::Recordset h = db().query(QStringLiteral("SELECT * FROM Form_12BA"));
    ASSERT_EQ(h.recordCount(), 1);
    const std::pair<const char*, QString> header[] = {
        {"SRNO", "1"},       {"Prev_Year", "2024"},        {"DrCode", "1"},       {"DeCode", "11"},
        {"AstYr", "2024-25"}, {"m_Range", "Range 4(1)"},   {"PerName", "Anil O'Brien"}, {"Fname", "Mohan"},
        {"Desig", "Director"}, {"Emp_Des", "Manager"},     {"f5", "No"},          {"f6", "600000"},
        {"f9_a", "52000"},   {"f9_b", "0"},                {"f9_c", "52000"},   {"f9_d", "2024-04-07"},
        {"r_Place", "Mumbai"}, {"R_DATE", "2024-05-15"}};
    for (const auto& [column, v] : header) EXPECT_EQ(h.text(QLatin1String(column)), v) << column;
    auto gridRows = [this] {
        QStringList out;
        tds::db::Recordset r = db().query(
            QStringLiteral("SELECT SRNO, fcol2, fcol3, fcol4, fcol5 FROM F12BA_GRD ORDER BY rowid"));
        for (; !r.eof(); r.moveNext())
            out << QStringLiteral("%1|%2|%3|%4|%5")
                       .arg(r.text(QStringLiteral("SRNO")), r.text(QStringLiteral("fcol2")), r.text(QStringLiteral("fcol3")),
                            r.text(QStringLiteral("fcol4")), r.text(QStringLiteral("fcol5")));
        return out;
    };
    // The year's items; the last but one is the total of the items above it.
    const QStringList& natures = frm12BA::natures(2024);
    const int total = int(natures.size()) - 2;
    QStringList expected;
    for (int i = 0; i < int(natures.size()); ++i)
        expected << QStringLiteral("1|%1|%2|%3|%4")
                        .arg(natures.at(i), i == 0 ? "1000" : i == 1 ? "150" : i == total ? "1150" : "0",
                             i == 0 || i == total ? "200" : "0", i == 0 ? "800" : i == 1 ? "150" : i == total ? "950" : "0");
    EXPECT_EQ(gridRows(), expected);

    // A second save updates the statement and replaces its rows.
    w().flx->setTextMatrix(3, 3, QStringLiteral("50"));
    tds::test::mousePress(w().CmdSave);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Form_12BA")), QStringLiteral("1"));
    expected[1] = QStringLiteral("1|%1|150|50|100").arg(natures.at(1));
    expected[total] = QStringLiteral("1|%1|1150|250|900").arg(natures.at(total));
    EXPECT_EQ(gridRows(), expected);

    // Another employee has no statement: the boxes empty; back to the first,
    // it loads with its chargeable amounts.
    chooseEmployee(QStringLiteral("Sita Rao"));
    EXPECT_FALSE(w().stored());
    EXPECT_TRUE(w().Text1(2)->text().isEmpty());
    EXPECT_EQ(w().flx->TextMatrix(2, 4), QStringLiteral("0.00"));
    chooseEmployee(QStringLiteral("Ravi Kumar"));
    EXPECT_TRUE(w().stored());
    EXPECT_EQ(w().Text1(2)->text(), QStringLiteral("Anil O'Brien"));
    EXPECT_EQ(w().Text1(7)->text(), QStringLiteral("600000.00"));
    EXPECT_EQ(w().Text1(12)->text(), QStringLiteral("07/04/2024"));
    EXPECT_EQ(w().flx->TextMatrix(3, 2), QStringLiteral("150.00"));
    EXPECT_EQ(w().flx->TextMatrix(3, 4), QStringLiteral("100.00"));
}

// Item 9(c) is (a)+(b), worked as they are typed: the box takes no key and
// the stored row holds the sum the print shows.
TEST_F(Form12BA, TotalTaxPaidIsTheTaxDeductedAndTheTaxPaidByTheEmployer) {
    chooseDeductor(QStringLiteral("1"));
    chooseEmployee(QStringLiteral("Ravi Kumar"));
    QLineEdit* total = w().Text1(11);
    w().Text1(12)->setText(QStringLiteral("07/04/2024"));
    const struct { const char* deducted; const char* paid; const char* shown; const char* stored; } cases[] = {
        {"52000", "", "52000.00", "52000"}, {"52000", "1500.5", "53500.50", "53500.5"}, {"", "700", "700.00", "700"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.paid);
        for (int i : {8, 9}) {
            w().Text1(i)->setFocus();
            w().Text1(i)->selectAll();
            tds::test::pressOnWindow(w().Text1(i), Qt::Key_Delete);
            tds::test::typeOnWindow(w().Text1(i), QString::fromLatin1(i == 8 ? c.deducted : c.paid));
        }
        // Enter from (b) passes (c) by and lands on the date of payment.
        tds::test::pressOnWindow(w().Text1(9), Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), w().Text1(12));
        EXPECT_EQ(total->text(), QString::fromLatin1(c.shown));
        QTest::mouseClick(w().CmdSave, Qt::LeftButton);
        EXPECT_EQ(value(QStringLiteral("SELECT f9_c FROM Form_12BA")), QString::fromLatin1(c.stored));
    }
    EXPECT_TRUE(total->isReadOnly());
    EXPECT_FALSE(total->focusPolicy() & Qt::TabFocus);
    // A stored row loads with its sum.
    chooseEmployee(QStringLiteral("Sita Rao"));
    EXPECT_TRUE(total->text().isEmpty() || total->text() == QStringLiteral("0.00")) << total->text().toStdString();
    chooseEmployee(QStringLiteral("Ravi Kumar"));
    EXPECT_EQ(total->text(), QStringLiteral("700.00"));
}

TEST_F(Form12BA, AnotherYearIsAnotherStatementAndAFailedSavePrintsNothing) {
    chooseDeductor(QStringLiteral("1"));
    chooseEmployee(QStringLiteral("Ravi Kumar"));
    fill();
    tds::test::mousePress(w().CmdSave);
    ASSERT_TRUE(w().stored());
    // The year changes after the load: the next save is 2025's statement,
    // and 2024's stays as it was.
    w().Text1(10)->setFocus();
    w().Text1(10)->setText(QStringLiteral("2025"));
    w().Text1(1)->setFocus();
    EXPECT_FALSE(w().stored());
    w().Text1(1)->setText(QStringLiteral("Range 9"));
    tds::test::mousePress(w().CmdSave);
    EXPECT_EQ(value(QStringLiteral("SELECT m_Range FROM Form_12BA WHERE Prev_Year = '2024'")), QStringLiteral("Range 4(1)"));
    EXPECT_EQ(value(QStringLiteral("SELECT m_Range || AstYr FROM Form_12BA WHERE Prev_Year = '2025'")),
              QStringLiteral("Range 92025-26"));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM F12BA_GRD")), QString::number(2 * frm12BA::natures(2024).size()));

    // A refused save: told, nothing printed, the window and its boxes stay.
    db().execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON F12BA_GRD BEGIN "
                                "SELECT RAISE(ABORT, 'perquisites refused'); END"));
    QDir().mkpath(session_->dir().file(QStringLiteral("Report")));
    QFile::copy(tds::test::sourceDir() + QStringLiteral("/resources/Report/f12BA.html"),
                session_->dir().file(QStringLiteral("Report/f12BA.html")));
    const QString pdf = session_->dir().file(QStringLiteral("12ba.pdf"));
    w().ReportTarget = {tds::report::Destination::PdfFile, pdf};
    w().Text1(1)->setText(QStringLiteral("Range 10"));
    DialogScript::answerMessage(MsgResult::OK);
    tds::test::mousePress(w().CmdPrint);
    EXPECT_TRUE(lastMessage().contains(QStringLiteral("perquisites refused")));
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_EQ(value(QStringLiteral("SELECT m_Range FROM Form_12BA WHERE Prev_Year = '2025'")), QStringLiteral("Range 9"));
    DialogScript::answerMessage(MsgResult::OK);
    tds::test::mousePress(w().cmdDone);
    EXPECT_TRUE(w().isVisible());
    EXPECT_EQ(w().Text1(1)->text(), QStringLiteral("Range 10"));

    // Saved, it prints.
    db().execute(QStringLiteral("DROP TRIGGER refuse"));
    tds::test::mousePress(w().CmdPrint);
    EXPECT_EQ(frmMain::instance()->crpt().request().formulas.value(QStringLiteral("SRNO")).toText(),
              QStringLiteral("2"));
    ASSERT_TRUE(QFile::exists(pdf));
    if (const QString text = tds::test::pdfText(pdf); !text.isEmpty()) {
        for (const char* want : {"FORM NO. 12BA", "ACME TRADERS", "MUMA01234B", "Ravi Kumar", "ABCPK1234M", "Range 10",
                                 "Accommodation", "1000.00", "800.00", "600000.00", "52000.00", "07/04/2024",
                                 "2024-2025", "Anil O'Brien", "Place: Mumbai"})
            EXPECT_TRUE(text.contains(QString::fromUtf8(want))) << want << "\n" << text.toStdString();
    }
}

TEST_F(Form12BA, PrintsTheItemsTotalTheFormsSpellingsAndTheEmployersState) {
    // The employer's address as the master labels it: the fifth line the
    // town, the state in its own box.
    db().execute(QStringLiteral("UPDATE DEDUCTOR_MASTER SET ADD1 = '12 Marine Lines', ADD5 = 'Mumbai', STATE = '19', "
                                "PIN = '400002' WHERE DRCODE = 1"));
    const QString pdf = filledToPrint();
    w().flx->setTextMatrix(2, 2, QString());
    w().flx->setTextMatrix(2, 3, QString());
    w().flx->setTextMatrix(3, 2, QStringLiteral("28800"));   // item 2, the car
    // Item 21 is the total; it is not typed.
    EXPECT_EQ(w().flx->TextMatrix(w().totalRow(), 2), QStringLiteral("28800.00"));
    EXPECT_EQ(w().flx->TextMatrix(w().totalRow(), 4), QStringLiteral("28800.00"));
    w().flx->select(w().totalRow(), 2);
    EXPECT_FALSE(w().flx->editable());
    tds::test::mousePress(w().CmdPrint);
    ASSERT_TRUE(QFile::exists(pdf));

    auto check = [](const QString& text) {
        ASSERT_FALSE(text.isEmpty()) << "the printed PDF could not be read back as text";
        // Item 21's line: its nature wraps, its figures stand on its first line.
        QString total;
        for (const QString& line : text.split(u'\n'))
            if (line.simplified().startsWith(QStringLiteral("21. Total Value of"))) total = line;
        EXPECT_EQ(total.split(u' ', Qt::SkipEmptyParts).count(QStringLiteral("28800.00")), 2)
            << total.toStdString() << "\n" << text.toStdString();
        const QStringList words = text.simplified().split(u' ');
        for (const char* want : {"Accommodation", "Assets", "Amenities", "Lieu", "MAHARASHTRA"})
            EXPECT_TRUE(words.contains(QString::fromUtf8(want))) << want << "\n" << text.toStdString();
        EXPECT_TRUE(text.simplified().contains(QStringLiteral("Service / Privilege"))) << text.toStdString();
        for (const char* wrong : {"Accomodation", "Asstes", "Amernities", "Liu", "?"})
            EXPECT_FALSE(words.contains(QString::fromUtf8(wrong))) << wrong;
    };
    check(tds::test::pdfText(pdf));

    // A statement saved before: the old spellings and an item 18 left at 0.
    db().executeScript(QStringLiteral(
        "UPDATE F12BA_GRD SET fcol2 = 'Accomodation' WHERE fcol2 = 'Accommodation';"
        "UPDATE F12BA_GRD SET fcol2 = 'Transfer of Asstes to employees' WHERE fcol2 LIKE 'Transfer of%';"
        "UPDATE F12BA_GRD SET fcol2 = 'Value of any Other Benefit / Amenity/ Service ? Privilege' WHERE fcol2 LIKE 'Value of any%';"
        "UPDATE F12BA_GRD SET fcol2 = 'Other benefits or Amernities' WHERE fcol2 LIKE 'Other benefits%';"
        "UPDATE F12BA_GRD SET fcol2 = 'Total Value of Profits in Liu of Salary as per section 17(3)' WHERE fcol2 LIKE '%17(3)';"
        "UPDATE F12BA_GRD SET fcol3 = 0, fcol4 = 0, fcol5 = 0 WHERE fcol2 = 'Total Value of Perquisites';"));
    QFile::remove(pdf);
    tds::report::ReportHost host(db());
    tds::report::ReportRequest r;
    r.reportFile = QStringLiteral("\\Report\\f12BA.rpt");
    r.setFormula(QStringLiteral("SRNO=") + w().srNo());
    host.writePdf(r, pdf);
    check(tds::test::pdfText(pdf));
    // Laid out and painted on a worker thread, the statement prints the
    // pages its one document printed.
    const QString one = session_->dir().file(QStringLiteral("one.pdf"));
    tds::report::writeDocumentPdf(*host.renderDocument(r), one);
    const QString apart = tds::test::firstWordApart(tds::test::pdfWords(pdf), tds::test::pdfWords(one));
    EXPECT_TRUE(apart.isEmpty()) << apart.toStdString();
}

// The items of the form by year: the nineteen up to the year ending 2020,
// from 2021 also the start-up's deferred specified security or sweat
// equity and the contribution above the limit of section 17(2)(vii) with
// its accretion under 17(2)(viia), the totals last. Each year's window
// shows, saves and prints its own, every amount clear of its cell's
// border, item 9(c) the sum of 9(a) and 9(b); a statement stored in the earlier form
// for a later year shows its items where the later form has them. The
// heading "[ Col. (3) - Col. (4) ]" keeps its bracket on one line.
TEST_F(Form12BA, EachYearHasTheItemsOfItsForm) {
    ASSERT_TRUE(session_->dir().copyLayout(QStringLiteral("f12BA.html")));
    const struct Year {
        const char* year;
        int items;
        const char* item16;     // as printed, the start of its line
        const char* item19;
        const char* total;
    } years[] = {
        {"2020", 19, "16. Stock Options (Non-Qualified", "19. Total Value of Profits in", "18. Total Value of Perquisites"},
        {"2021", 22, "16. Stock options allotted or", "19. Annual accretion by way of", "21. Total Value of Perquisites"},
    };
    chooseDeductor(QStringLiteral("1"));
    for (const Year& y : years) {
        SCOPED_TRACE(y.year);
        // The year typed into its box, left by Tab.
        w().Text1(10)->setFocus();
        w().Text1(10)->selectAll();
        QTest::keyClicks(w().Text1(10), QString::fromLatin1(y.year));
        QTest::keyClick(w().Text1(10), Qt::Key_Tab);
        ASSERT_EQ(w().flx->Rows(), 2 + y.items);
        chooseEmployee(QStringLiteral("Ravi Kumar"));
        fill();
        w().flx->setTextMatrix(w().lastItemRow() - 2, 2, QStringLiteral("700"));   // the item above the total
        w().Text1(9)->setText(QStringLiteral("1000"));   // 9(b), beside 9(a)'s 52000
        EXPECT_EQ(w().flx->TextMatrix(w().totalRow(), 2), QStringLiteral("1850.00"));
        const QString pdf = session_->dir().file(QStringLiteral("12ba_%1.pdf").arg(QLatin1String(y.year)));
        w().ReportTarget = {tds::report::Destination::PdfFile, pdf};
        QTest::mouseClick(w().CmdPrint, Qt::LeftButton);
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM F12BA_GRD g JOIN Form_12BA f ON f.SRNO = g.SRNO "
                                       "WHERE f.Prev_Year = ?"),
                        {Value(QString::fromLatin1(y.year))}),
                  QString::number(y.items));
        const QString text = tds::test::pdfText(pdf).normalized(QString::NormalizationForm_KC);
        ASSERT_FALSE(text.isEmpty()) << "the printed PDF could not be read back as text";
        QStringList lines;
        for (const QString& l : text.split(u'\n')) lines << l.simplified();
        auto startsAny = [&lines](const char* start) {
            for (const QString& l : lines)
                if (l.startsWith(QString::fromUtf8(start))) return l;
            return QString();
        };
        EXPECT_FALSE(startsAny(y.item16).isEmpty()) << y.item16 << "\n" << text.toStdString();
        EXPECT_FALSE(startsAny(y.item19).isEmpty()) << y.item19 << "\n" << text.toStdString();
        EXPECT_TRUE(startsAny(y.total).contains(QStringLiteral("1850.00"))) << y.total << "\n" << text.toStdString();
        EXPECT_TRUE(startsAny(QString::number(y.items + 1).toLatin1().append(". ").constData()).isEmpty())
            << text.toStdString();
        bool bracket = false;
        for (const QString& l : lines) bracket = bracket || l.contains(QStringLiteral("[ Col. (3) - Col. (4) ]"));
        EXPECT_TRUE(bracket) << text.toStdString();
        // Item 9(c) is the total of 9(a) and 9(b), as the form has it.
        EXPECT_EQ(startsAny("(c) Total tax paid"), QStringLiteral("(c) Total tax paid (a)+(b) 53000.00")) << text.toStdString();
        // No amount touches its cell's border, on either page.
        EXPECT_GE(text.count(u'\f'), 2) << text.toStdString();
        const QStringList touching = tds::test::figuresAtBorders(pdf, 1.5);
        EXPECT_TRUE(touching.isEmpty()) << touching.join(QStringLiteral(", ")).toStdString();
    }
    // The year ending 2021's statement stored in the earlier form: its
    // nineteen rows show as the later form's items.
    db().executeScript(QStringLiteral(
        "DELETE FROM F12BA_GRD WHERE rowid IN (SELECT g.rowid FROM F12BA_GRD g JOIN Form_12BA f ON f.SRNO = g.SRNO "
        "WHERE f.Prev_Year = '2021' ORDER BY g.rowid LIMIT 3);"
        "UPDATE F12BA_GRD SET fcol3 = 0, fcol4 = 0 WHERE SRNO = (SELECT SRNO FROM Form_12BA WHERE Prev_Year = '2021');"
        "UPDATE F12BA_GRD SET fcol3 = 99 WHERE rowid = (SELECT MAX(g.rowid) - 3 FROM F12BA_GRD g JOIN Form_12BA f ON "
        "f.SRNO = g.SRNO WHERE f.Prev_Year = '2021');"));
    chooseEmployee(QStringLiteral("Sita Rao"));
    chooseEmployee(QStringLiteral("Ravi Kumar"));
    EXPECT_TRUE(w().stored());
    // The earlier form's 16th row (its stock options) stands at item 17.
    EXPECT_EQ(w().flx->TextMatrix(2 + 16, 2), QStringLiteral("99.00"));
    EXPECT_EQ(w().flx->TextMatrix(2 + 15, 2), QStringLiteral("0.00"));
}

// The employee chosen with the mouse from the box's list stays chosen (the
// list is read again as the box takes the focus back), and a new statement
// starts from the employer's last 24Q statement of the year.
TEST_F(Form12BA, AnEmployeeClickedInTheListStaysChosenWithTheStatementsPerson) {
    db().execute(QStringLiteral("INSERT INTO DEDUCTOR_TRANS (SRNO, DRCODE, FMNo, quarter, prev_year, FQUARTER, PerName, "
                                "FName, Desig, Place) VALUES (1, 1, '24', 'Y', '2024', 2, 'Old Name', 'Old', 'Clerk', "
                                "'Thane'), (2, 1, '24', 'Y', '2024', 3, 'Anil Mehta', 'Suresh Mehta', 'Director', "
                                "'Mumbai'), (3, 1, '26', 'Y', '2024', 4, 'Other Form', '', '', '')"));
    chooseDeductor(QStringLiteral("1"));
    QComboBox* box = w().cmbDeductee;
    tds::test::clickOnWindow(w().Text1(1));
    tds::test::clickOnWindow(box);
    ASSERT_TRUE(QTest::qWaitFor([box] { return box->view()->isVisible(); }, 2000));
    QAbstractItemView* list = box->view();
    const QModelIndex sita = list->model()->index(box->findText(QStringLiteral("Sita Rao")), 0);
    ASSERT_TRUE(sita.isValid());
    QTest::qWait(QApplication::doubleClickInterval() + 50);   // a release sooner is the opening click's own
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(sita).center());
    ASSERT_TRUE(QTest::qWaitFor([list] { return !list->isVisible(); }, 2000));
    EXPECT_TRUE(QTest::qWaitFor([box] { return QApplication::focusWidget() == box; }, 2000));
    EXPECT_EQ(box->currentText(), QStringLiteral("Sita Rao"));
    EXPECT_EQ(w().Text1(2)->text(), QStringLiteral("Anil Mehta"));
    EXPECT_EQ(w().Text1(3)->text(), QStringLiteral("Suresh Mehta"));
    EXPECT_EQ(w().Text1(4)->text(), QStringLiteral("Director"));
    EXPECT_EQ(w().Text1(13)->text(), QStringLiteral("Mumbai"));
    // Leaving the box and coming back keeps the choice.
    tds::test::clickOnWindow(w().Text1(1));
    tds::test::clickOnWindow(box);
    QTest::keyClick(box->view()->window()->windowHandle(), Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([box] { return !box->view()->isVisible(); }, 2000));
    EXPECT_EQ(box->currentText(), QStringLiteral("Sita Rao"));
}

// Escape on the employee box with no employee chosen asks its one question
// (no "Select Deductee" box over it); No keeps the window.
TEST_F(Form12BA, EscapeOnTheEmployeeBoxAsksOnlyWhetherToQuit) {
    chooseDeductor(QStringLiteral("1"));
    QComboBox* box = w().cmbDeductee;
    tds::test::clickOnWindow(w().Text1(1));
    tds::test::clickOnWindow(box);
    ASSERT_TRUE(QTest::qWaitFor([box] { return box->view()->isVisible(); }, 2000));
    QTest::keyClick(box->view()->window()->windowHandle(), Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([box] { return !box->view()->isVisible(); }, 2000));
    ASSERT_EQ(box->currentIndex(), -1);
    ASSERT_TRUE(QTest::qWaitFor([box] { return QApplication::focusWidget() == box; }, 2000));
    QWindow* window = w().windowHandle();
    tds::test::answerShownBox([window] { QTest::keyClick(window, Qt::Key_Escape); }, QStringLiteral("No"));
    EXPECT_TRUE(w().isVisible());
    EXPECT_EQ(w().focusWidget(), box);
}

// However long the perquisites' particulars run, the declaration stands
// whole with its place, date and signature on one page, and the headings of
// items 8 and 9 stand on the page of their tables.
TEST_F(Form12BA, TheDeclarationAndTheHeadingsStayWithWhatTheyHead) {
    const QString pdf = filledToPrint();
    tds::test::mousePress(w().CmdPrint);
    ASSERT_TRUE(QFile::exists(pdf));
    tds::report::ReportHost host(db());
    tds::report::ReportRequest r;
    r.reportFile = QStringLiteral("\\Report\\f12BA.rpt");
    r.setFormula(QStringLiteral("SRNO=") + w().srNo());
    const QString longer = QStringLiteral(" and the furnishing of it").repeated(3);
    for (int k = 0; k < 24; ++k) {
        SCOPED_TRACE(k);
        // Each step makes one more item's particulars run over lines.
        db().execute(QStringLiteral("UPDATE F12BA_GRD SET fcol2 = fcol2 || ? WHERE SRNO = (SELECT SRNO FROM F12BA_GRD "
                                    "ORDER BY SRNO LIMIT 1 OFFSET ?)"),
                     {longer, k % 19});
        QFile::remove(pdf);
        host.writePdf(r, pdf);
        // page -> the words of the page, in reading order
        std::map<int, QStringList> pages;
        for (const QString& w : tds::test::pdfWords(pdf)) pages[w.section(u' ', 0, 0).toInt()] << w.section(u' ', 3);
        ASSERT_FALSE(pages.empty()) << "the printed PDF could not be read back";
        int declared = -1, signedOn = -1, item8 = -1, table8 = -1, item9 = -1, table9 = -1;
        for (const auto& [page, words] : pages) {
            const QString text = words.join(u' ');
            if (text.contains(QStringLiteral("DECLARATION BY EMPLOYER"))) declared = page;
            if (text.contains(QStringLiteral("Designation:"))) signedOn = page;
            if (text.contains(QStringLiteral("8. Valuation of Perquisites")) && item8 < 0) item8 = page;
            if (text.contains(QStringLiteral("S No.")) && table8 < 0) table8 = page;
            if (text.contains(QStringLiteral("9. Details of tax,")) && item9 < 0) item9 = page;
            if (text.contains(QStringLiteral("under section 192(1)")) && table9 < 0) table9 = page;
        }
        ASSERT_GE(declared, 0);
        EXPECT_EQ(signedOn, declared);
        EXPECT_EQ(item8, table8);
        EXPECT_EQ(item9, table9);
    }
}
