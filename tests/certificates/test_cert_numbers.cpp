// The Print tab's certificate numbers: a deductor's certificates of a
// quarter or of the whole year, regular or revised, numbered and dated row
// by row, filled into Z_16A and printed with the marked receipt numbers.
#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QProgressDialog>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <functional>
#include <memory>
#include <ostream>

#include "certificates/CertificateCommands.h"
#include "certificates/CertificateFill.h"
#include "certificates/frmCertNo.h"
#include "masters/PickListWindow.h"
#include "masters/frmLister.h"
#include "platform/core/settings.h"
#include "platform/db/connection.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/grid.h"
#include "shell/DIZO_Main.h"
#include "shell/Dispatcher.h"
#include "shell/ModInWords.h"
#include "shell/frmMain.h"
#include "held_lock.h"
#include "support/program_session.h"
#include "support/testsupport.h"
#include "support/window_keys.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

using namespace tds::certificates;
using tds::db::Value;
using tds::ui::DialogScript;
using tds::ui::MsgResult;

namespace {

class CertNumbers : public ::testing::Test {
protected:
    void SetUp() override {
        session_ = std::make_unique<tds::test::ProgramSession>(QStringLiteral("2024"));
        db().execute(QStringLiteral("INSERT INTO DEDUCTOR_MASTER (DRCODE, DNAME, TAN, PAN) VALUES "
                                    "(1, 'ACME TRADERS', 'MUMA01234B', 'AAACA1234F')"));
        db().execute(QStringLiteral("INSERT INTO DEDUCTEE_MASTER (DECODE, DNAME, PAN, DrCode) VALUES "
                                    "(101, 'Arun Traders', 'AAAPA1234A', 1), (102, 'Bina Rao', 'AAAPB1234B', 1)"));
        db().execute(QStringLiteral("DELETE FROM NTR_PAY_Master WHERE m_Section IN ('194C', '194J')"));
        db().execute(QStringLiteral("INSERT INTO NTR_PAY_Master (Sec_Id, m_Section) VALUES (901, '194C')"));
        for (const char* t : {"DEDUCTOR_TRANS", "DEDUCTOR_TRANS_CORR"})
            db().execute(QStringLiteral("INSERT INTO %1 (SRNO, DrCode, Prev_Year, FMNo, Quarter, FQuarter, PerName, Place, "
                                        "CITCity, QtrAckNo) VALUES (1, 1, '2024', '26', 'Y', 1, 'Ravi', 'Pune', NULL, '%2Q1'), "
                                        "(2, 1, '2024', '26', 'Y', 3, 'Sita', 'Nagpur', 'Nagpur', '%2Q3')")
                             .arg(QLatin1String(t), QLatin1String(QByteArray(t).endsWith("CORR") ? "C" : "R")));
        // 101 has rows in quarters 1 and 3 under 194C with one date, and a
        // second certificate (another date) in quarter 1; 102 a 194J row
        // (no master section); 999 is no deductee; one row is another form.
        const struct { int srno, decode, fq; const char* sec; const char* date; const char* total; const char* form; } rows[] = {
            {1, 101, 1, "194C", "2024-07-15", "100", "26"}, {2, 101, 3, "194C", "2024-07-15", "62.5", "26"},
            {3, 101, 1, "194C", "2024-06-20", "40", "26"},  {4, 102, 1, "194J", "bad", "500", "26"},
            {5, 999, 1, "194C", "2024-07-20", "10", "26"},  {6, 101, 1, "194C", "2024-07-15", "888", "27"}};
        for (const char* t : {"Deductee_Trans", "Deductee_Trans_CORR"})
            for (const auto& r : rows)
                db().execute(QStringLiteral("INSERT INTO %1 (SRNO, DeCode, SecCode, DtTaxCert, DEDTOTTAXDEPO, AMTPAY, AmtDed, "
                                            "FMNo, DRCODE, PREV_YEAR, QUARTER, FQUARTER, CHSRNO, DEDSRNO, CertNo, GInd, "
                                            "ChTotTDS) VALUES (?, ?, ?, ?, ?, 1000, 10, ?, 1, '2024', 'Y', ?, 1, ?, 'old', "
                                            "' N ', '77')")
                                 .arg(QLatin1String(t)),
                             {r.srno, r.decode, QString::fromLatin1(r.sec), QString::fromLatin1(r.date),
                              QString::fromLatin1(r.total), QString::fromLatin1(r.form), r.fq, r.srno});
        ASSERT_TRUE(session_->dir().copyLayout(QStringLiteral("f16AQ_New.html")));
        frmCertNo::deductorList() = [](int, int, bool) { return QStringLiteral("1"); };
        frmCertNo::deducteeList() = [](int, int, bool, int) { return QStringLiteral("102"); };
    }
    void TearDown() override {
        delete frmCertNo::instance();
        session_.reset();
    }
    tds::db::Connection& db() { return DIZO_Main::Connection(); }
    QString value(const QString& sql, const tds::db::Params& p = {}) { return db().scalar(sql, p).toText(); }
    frmCertNo* show(int quarter, bool revised = false) {
        frmCertNo* w = frmCertNo::ShowWindow(nullptr);
        w->ReportTarget = {tds::report::Destination::PdfFile, pdf()};
        QTest::keyClick(w->txtDeductor, Qt::Key_A);   // opens the list; the key is not typed
        w->cmbQuarter->setCurrentIndex(quarter);
        w->chkRevised->setChecked(revised);
        tds::test::mousePress(w->CmdShow);
        return w;
    }
    QString pdf() { return session_->dir().file(QStringLiteral("certs.pdf")); }
    // The window, active, with the real deductor list of two deductors.
    frmCertNo* showWithTheRealList() {
        db().execute(QStringLiteral("INSERT INTO DEDUCTOR_MASTER (DRCODE, DNAME, TAN, PAN) VALUES "
                                    "(2, 'BETA WORKS', 'MUMB01234B', 'AAACB1234F')"));
        frmCertNo::deductorList() = [](int left, int top, bool byName) {
            return tds::masters::frmLister::ShowDeductors(left, top, byName);
        };
        frmCertNo* w = frmCertNo::ShowWindow(nullptr);
        w->activateWindow();
        return w;
    }
    static QStringList column(frmCertNo* w, int col) {
        QStringList out;
        for (int r = 1; r < w->flx->Rows(); ++r) out << w->flx->TextMatrix(r, col);
        return out;
    }
    std::unique_ptr<tds::test::ProgramSession> session_;
};

} // namespace

TEST_F(CertNumbers, ShowListsTheGroupsOfTheQuarterOrTheYearWithPeriodAndReceiptNumbers) {
    frmCertNo* w = show(0);
    EXPECT_EQ(w->txtDeductor->text(), QStringLiteral("ACME TRADERS"));
    // "All": every quarter; by real date, a text that is no date last; the
    // row of a deductee the master does not hold has no name or code.
    EXPECT_EQ(column(w, CertColName), (QStringList{"Arun Traders", "Arun Traders", "", "Bina Rao"}));
    EXPECT_EQ(column(w, CertColDate), (QStringList{"20/06/2024", "15/07/2024", "20/07/2024", "bad"}));
    EXPECT_EQ(column(w, CertColDeCode), (QStringList{"101", "101", "", "102"}));
    EXPECT_EQ(w->lstAckNo->count(), 2);
    EXPECT_EQ(w->lstAckNo->item(0)->text() + u'|' + w->lstAckNo->item(1)->text(),
              QStringLiteral("Apr - Jun RQ1|Oct - Dec RQ3"));

    // The period of each choice of quarter.
    const struct { int q; const char* from; const char* to; } periods[] = {
        {0, "01/04/2023", "31/03/2024"}, {1, "01/04/2023", "30/06/2023"}, {2, "01/07/2023", "30/09/2023"},
        {3, "01/10/2023", "31/12/2023"}, {4, "01/01/2024", "31/03/2024"}};
    for (const auto& p : periods) {
        w->cmbQuarter->setCurrentIndex(p.q);
        tds::test::mousePress(w->CmdShow);
        EXPECT_EQ(w->periodFrom() + u'-' + w->periodTo(), QString::fromLatin1(p.from) + u'-' + QLatin1String(p.to)) << p.q;
    }
    // Quarter 3 alone; then one deductee.
    w->cmbQuarter->setCurrentIndex(3);
    tds::test::mousePress(w->CmdShow);
    EXPECT_EQ(column(w, CertColDate), (QStringList{"15/07/2024"}));
    w->cmbQuarter->setCurrentIndex(1);
    QTest::keyClick(w->txtDeductee, Qt::Key_B);
    EXPECT_EQ(w->txtDeductee->text(), QStringLiteral("Bina Rao"));
    tds::test::mousePress(w->CmdShow);
    EXPECT_EQ(column(w, CertColName), (QStringList{"Bina Rao"}));

    // The receipt-number formulas follow the marks of the first entries.
    w->cmbQuarter->setCurrentIndex(0);
    tds::test::mousePress(w->CmdShow);
    w->lstAckNo->item(0)->setCheckState(Qt::Checked);
    EXPECT_EQ(w->AckFormulas(), (QStringList{"AQ1 = True", "AQ3 = False"}));
}

// A 27EQ's certificates are listed with the sub-sections of 206C their
// collection codes fall under, as the Form 27D selection window and the
// certificate name them; the number typed reaches every row of the
// certificate, found by its section as stored.
TEST_F(CertNumbers, CollectionCertificatesNameTheirSubSectionsAndAreNumberedByTheStoredSection) {
    db().executeScript(QStringLiteral(
        "INSERT INTO Deductee_Trans (SRNO, DeCode, SecCode, COLLCODE, DtTaxCert, DEDTOTTAXDEPO, AMTPAY, AmtDed, FMNo, "
        "DRCODE, PREV_YEAR, QUARTER, FQUARTER, CHSRNO, DEDSRNO, CertNo) VALUES "
        "(31, 102, '206C', '6CL', '2024-01-10', '12000', 1200000, 12000, '27E', 1, '2024', 'Y', 4, 1, 1, 'old'),"
        "(32, 102, '206C', '6CE', '2024-01-10', '800', 80000, 800, '27E', 1, '2024', 'Y', 4, 1, 2, 'old')"));
    frmCertNo* w = frmCertNo::ShowWindow(nullptr);
    QTest::keyClick(w->txtDeductor, Qt::Key_A);
    QTest::mouseClick(w->Opt2627Q[2], Qt::LeftButton, {}, QPoint(8, w->Opt2627Q[2]->height() / 2));
    ASSERT_TRUE(w->Opt2627Q[2]->isChecked());
    w->cmbQuarter->setCurrentIndex(0);
    QTest::mouseClick(w->CmdShow, Qt::LeftButton);
    EXPECT_EQ(column(w, CertColSection), (QStringList{QStringLiteral("206C(1) - 6CE, 206C(1F) - 6CL")}));
    EXPECT_EQ(column(w, CertColStoredSection), (QStringList{QStringLiteral("206C")}));
    w->flx->setTextMatrix(1, CertColCertNo, QStringLiteral("T-1"));
    w->flx->setTextMatrix(1, CertColSelect, QStringLiteral("True"));
    ASSERT_TRUE(session_->dir().copyLayout(QStringLiteral("f27DQ_New.html")));
    w->ReportTarget = {tds::report::Destination::PdfFile, pdf()};
    DialogScript::answerMessage(MsgResult::No);   // "Do you want the Detailed Report?"
    QTest::mouseClick(w->cmdPreview, Qt::LeftButton);
    EXPECT_EQ(value(QStringLiteral("SELECT GROUP_CONCAT(CertNo) FROM Deductee_Trans WHERE FMNo = '27E'")),
              QStringLiteral("T-1,T-1"));
    EXPECT_EQ(value(QStringLiteral("SELECT GROUP_CONCAT(Nature, '; ') FROM (SELECT Nature FROM Z_16A ORDER BY Srno)")),
              QStringLiteral("206C(1F) - 6CL; 206C(1) - 6CE"));
}

TEST_F(CertNumbers, PreviewNumbersExactlyEachCertificatesRowsFillsTheWorkTableAndPrints) {
    frmCertNo* w = show(0);
    tds::ui::FlexGrid* g = w->flx;
    // Row 1 (20/06) gets a number; row 2 (15/07, quarters 1 and 3) a
    // number and a new date; 102 stays unticked.
    g->setTextMatrix(1, CertColCertNo, QStringLiteral("a-1"));
    g->setTextMatrix(2, CertColCertNo, QStringLiteral("A-2"));
    g->setTextMatrix(2, CertColDate, QStringLiteral("01/08/2024"));
    g->setTextMatrix(1, CertColSelect, QStringLiteral("True"));
    g->setTextMatrix(2, CertColSelect, QStringLiteral("True"));
    w->lstAckNo->item(0)->setCheckState(Qt::Checked);
    w->chkRevised->setChecked(true);   // after Show: no effect until the next Show
    DialogScript::answerMessage(MsgResult::No);   // "Do you want the Detailed Report?"
    tds::test::mousePress(w->cmdPreview);

    auto row = [this](int srno) {
        return value(QStringLiteral("SELECT CertNo || '|' || DtTaxCert FROM Deductee_Trans WHERE SRNO = ?"), {srno});
    };
    EXPECT_EQ(row(3), QStringLiteral("A-1|2024-06-20"));
    EXPECT_EQ(row(1), QStringLiteral("A-2|2024-08-01"));
    EXPECT_EQ(row(2), QStringLiteral("A-2|2024-08-01"));
    EXPECT_EQ(row(4), QStringLiteral("old|bad"));
    EXPECT_EQ(row(6), QStringLiteral("old|2024-07-15"));
    EXPECT_EQ(value(QStringLiteral("SELECT GROUP_CONCAT(CertNo) FROM Deductee_Trans_CORR")),
              QStringLiteral("old,old,old,old,old,old"));

    // The work table against rows built from the columns: Srno running on,
    // the section id of the master, texts as read, no challan columns, the
    // quarter's own person, the year's receipt numbers, the period of the
    // year, each certificate's own words.
    const QString words40 = ModInWords::AmountInWords(QStringLiteral("40.00"));
    const QString words162 = ModInWords::AmountInWords(QStringLiteral("162.50"));
    const QStringList want = {
        "1|101|194C|A-1|2024-06-20|901| N ||40|Ravi|Pune||RQ1||RQ3||01/04/2023|31/03/2024|" + words40,
        "2|101|194C|A-2|2024-08-01|901| N ||100|Ravi|Pune||RQ1||RQ3||01/04/2023|31/03/2024|" + words162,
        "3|101|194C|A-2|2024-08-01|901| N ||62.5|Sita|Nagpur|Nagpur|RQ1||RQ3||01/04/2023|31/03/2024|" + words162};
    QStringList got;
    tds::db::Recordset z = db().query(QStringLiteral(
        "SELECT Srno || '|' || DeCode || '|' || SecCode || '|' || CertNo || '|' || DtTaxCert || '|' || Sec_Id || '|' || "
        "GInd || '|' || IFNULL(ChTotTDS, '') || '|' || DedTotTaxDepo || '|' || PerName || '|' || Place || '|' || "
        "IFNULL(CITCity, 'null') || '|' || AckQ1 || '|' || AckQ2 || '|' || AckQ3 || '|' || AckQ4 || '|' || From_Period || "
        "'|' || To_Period || '|' || AmtInwords AS r FROM Z_16A ORDER BY Srno"));
    for (; !z.eof(); z.moveNext()) got << z.text(QStringLiteral("r"));
    EXPECT_EQ(got, want);
    EXPECT_EQ(frmMain::instance()->crpt().request().formulas.value(QStringLiteral("AQ1")).toText(), QStringLiteral("True"));
    EXPECT_EQ(frmMain::instance()->crpt().request().formulas.value(QStringLiteral("AQ3")).toText(), QStringLiteral("False"));
    ASSERT_TRUE(QFile::exists(pdf()));
    if (const QString text = tds::test::pdfText(pdf()).simplified(); !text.isEmpty()) {
        // (the receipt number beside its quarter in the summary by quarter)
        for (const char* s : {"A-1", "A-2", "Arun Traders", "AAAPA1234A", "162.50", "Q1 RQ1"})
            EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << "\n" << text.toStdString();
        // The receipt number of a quarter whose flag is False is not printed.
        EXPECT_FALSE(text.contains(QStringLiteral("RQ3"))) << text.toStdString();
    }
    // The grid now holds the stored date: a second Preview finds the rows.
    QFile::remove(pdf());
    DialogScript::answerMessage(MsgResult::No);
    tds::test::mousePress(w->cmdPreview);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Z_16A")), QStringLiteral("3"));
}

TEST_F(CertNumbers, RevisedWorksOnTheCorrectionTablesAndAFailedFillPrintsNothing) {
    frmCertNo* w = show(1, true);
    EXPECT_EQ(w->lstAckNo->item(0)->text(), QStringLiteral("Apr - Jun CQ1"));
    w->chkSelAll->setChecked(true);
    // Select All ticks the named rows, also those below the unnamed row.
    EXPECT_EQ(column(w, CertColSelect), (QStringList{"True", "True", "False", "True"}));
    w->flx->setTextMatrix(2, CertColCertNo, QStringLiteral("R-2"));
    DialogScript::answerMessage(MsgResult::No);
    tds::test::mousePress(w->cmdPreview);
    EXPECT_EQ(value(QStringLiteral("SELECT CertNo FROM Deductee_Trans_CORR WHERE SRNO = 1")), QStringLiteral("R-2"));
    // Quarter 1 only: the quarter-3 row of the same certificate is untouched.
    EXPECT_EQ(value(QStringLiteral("SELECT CertNo FROM Deductee_Trans_CORR WHERE SRNO = 2")), QStringLiteral("old"));
    EXPECT_EQ(value(QStringLiteral("SELECT CertNo FROM Deductee_Trans WHERE SRNO = 1")), QStringLiteral("old"));
    EXPECT_EQ(value(QStringLiteral("SELECT GROUP_CONCAT(Sec_Id || ':' || AckQ1, ' ') FROM (SELECT * FROM Z_16A ORDER BY Srno)")),
              QStringLiteral("901:CQ1 901:CQ1 0:CQ1"));
    ASSERT_TRUE(QFile::exists(pdf()));

    // A fill refused half way: told, the earlier fill stays, nothing printed.
    QFile::remove(pdf());
    db().execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON Z_16A WHEN NEW.Srno = 2 "
                                "BEGIN SELECT RAISE(ABORT, 'work row refused'); END"));
    DialogScript::answerMessage(MsgResult::OK);
    tds::test::mousePress(w->cmdPreview);
    EXPECT_TRUE(DialogScript::messages().back().contains(QStringLiteral("work row refused")));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Z_16A")), QStringLiteral("3"));
    EXPECT_FALSE(QFile::exists(pdf()));
}

TEST_F(CertNumbers, TheCommandOpensTheOneWindow) {
    tds::certificates::RegisterCertificateCommands();
    tds::shell::Dispatcher::execute(kCertificateNumbersCommand);
    frmCertNo* w = frmCertNo::instance();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Certificate Number"));
    EXPECT_EQ(w->txtYrEnd->text(), QStringLiteral("2024"));
    tds::shell::Dispatcher::execute(kCertificateNumbersCommand);
    EXPECT_EQ(frmCertNo::instance(), w);
}

// In the deductor list, Return with no entry highlighted (the highlight
// taken off by Ctrl+Space or by a click beside the entries) chooses nothing and says nothing: the list stays open, from the
// find box as from the list, and a row clicked then is the one chosen.
TEST_F(CertNumbers, ReturnInTheDeductorListWithNothingHighlightedChoosesNothingAndSaysNothing) {
    frmCertNo* w = showWithTheRealList();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    using tds::masters::PickListWindow;
    auto rowAt = [](PickListWindow& l, int i) { return l.list()->visualItemRect(l.list()->topLevelItem(i)).center(); };
    const struct Way {
        const char* name;
        bool inFindBox;   // Return pressed with the find box holding the keys
        std::function<void(PickListWindow&)> unhighlight;
    } ways[] = {
        {"Ctrl+Space in the list", false,
         [](PickListWindow& l) {
             QTest::keyClick(l.windowHandle(), Qt::Key_Down);   // from the find box to the list
             QTest::keyClick(l.windowHandle(), Qt::Key_Space, Qt::ControlModifier);
         }},
        {"Ctrl+Space, then back to the find box", true,
         [](PickListWindow& l) {
             QTest::keyClick(l.windowHandle(), Qt::Key_Down);
             QTest::keyClick(l.windowHandle(), Qt::Key_Up);   // to the first entry
             QTest::keyClick(l.windowHandle(), Qt::Key_Space, Qt::ControlModifier);
             QTest::keyClick(l.windowHandle(), Qt::Key_Up);   // on the first entry: back to the find box
         }},
        {"click beside the entries", false,
         [](PickListWindow& l) {
             QTest::mouseClick(l.list()->viewport(), Qt::LeftButton, {}, QPoint(10, l.list()->viewport()->height() - 5));
         }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        w->txtDeductor->clear();
        w->txtDeductor->setFocus();
        const qsizetype told = DialogScript::log().size();
        bool stayed = false, unhighlighted = false;
        DialogScript::answerModal([&](QDialog& d) {
            auto* list = dynamic_cast<PickListWindow*>(&d);
            ASSERT_NE(list, nullptr);
            ASSERT_EQ(list->itemCount(), 2);
            way.unhighlight(*list);
            unhighlighted = !list->highlighted();
            EXPECT_EQ(QApplication::focusWidget() == list->findBox(), way.inFindBox);
            QTest::keyClick(list->windowHandle(), Qt::Key_Return);
            stayed = list->isVisible();
            // A row clicked now is the one Return takes.
            QTest::mouseClick(list->list()->viewport(), Qt::LeftButton, {}, rowAt(*list, 1));
            QTest::keyClick(list->windowHandle(), Qt::Key_Return);
            if (list->isVisible()) list->reject();
        });
        QTest::keyClick(w->windowHandle(), Qt::Key_B);   // opens the list
        EXPECT_TRUE(unhighlighted);
        EXPECT_TRUE(stayed);
        EXPECT_EQ(DialogScript::log().size(), told + 1) << "only the list itself was shown";
        EXPECT_EQ(w->txtDeductor->text(), QStringLiteral("BETA WORKS"));
        EXPECT_EQ(w->txtDeductor->property("Tag").toString(), QStringLiteral("2"));
    }
}

// F2 in the deductor box opens the deductor list, as in every box that
// takes its value from a list; Return opens it as before. In the list so
// opened, Return with nothing typed takes no entry (the list's own rule, in
// every window it serves): the list stays, and the entry moved to then is
// the one Return takes, the focus moving on from the box.
TEST_F(CertNumbers, F2InTheDeductorBoxOpensTheListAndReturnTakesTheEntryMovedTo) {
    frmCertNo* w = showWithTheRealList();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    using tds::masters::PickListWindow;
    const std::pair<const char*, Qt::Key> opening[] = {{"F2", Qt::Key_F2}, {"Return", Qt::Key_Return}};
    for (const auto& [name, key] : opening) {
        SCOPED_TRACE(name);
        w->txtDeductor->clear();
        w->txtDeductor->setProperty("Tag", QString());
        w->txtDeductor->setFocus();
        bool opened = false, stayed = false;
        DialogScript::answerModal([&](QDialog& d) {
            auto* list = dynamic_cast<PickListWindow*>(&d);
            ASSERT_NE(list, nullptr);
            opened = true;
            QTest::keyClick(list->windowHandle(), Qt::Key_Return);
            stayed = list->isVisible();
            QTest::keyClick(list->windowHandle(), Qt::Key_Down);   // the first entry
            QTest::keyClick(list->windowHandle(), Qt::Key_Return);
            if (list->isVisible()) list->reject();
        });
        tds::test::pressOnWindow(w->txtDeductor, key);
        EXPECT_TRUE(opened) << name << " did not open the list";
        ASSERT_EQ(DialogScript::pending(), 0);
        EXPECT_TRUE(stayed);
        EXPECT_EQ(w->txtDeductor->text(), QStringLiteral("ACME TRADERS"));
        EXPECT_EQ(w->txtDeductor->property("Tag").toString(), QStringLiteral("1"));
        EXPECT_NE(QApplication::focusWidget(), w->txtDeductor);
    }
}

TEST_F(CertNumbers, PreviewRepaintsWhileItNumbersAndCancelKeepsNothing) {
    const auto stored = [this] {
        return value(QStringLiteral("SELECT GROUP_CONCAT(CertNo || '|' || DtTaxCert, ' ') FROM (SELECT * FROM Deductee_Trans "
                                    "ORDER BY SRNO)")) +
               u'/' + value(QStringLiteral("SELECT COUNT(*) FROM Z_16A"));
    };
    db().execute(QStringLiteral("INSERT INTO Z_16A (Srno, DeCode) VALUES (1, 999)"));
    const QString before = stored();
    frmCertNo* w = show(0);
    w->flx->setTextMatrix(1, CertColCertNo, QStringLiteral("N-1"));
    w->flx->setTextMatrix(1, CertColDate, QStringLiteral("01/08/2024"));
    w->flx->setTextMatrix(1, CertColSelect, QStringLiteral("True"));
    // Cancel pressed on the box that shows while the work waits for
    // another connection's lock: nothing kept, nothing told or printed.
    {
        tds::test::HeldWriteLock lock;
        bool pressed = false;
        QTimer watch;
        watch.setInterval(5);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            QProgressDialog* box = pressed ? nullptr : tds::test::certificateWorkBox();
            if (!box) return;
            pressed = tds::test::pressCancel(box);
            lock.release();
        });
        watch.start();
        QTest::mouseClick(w->cmdPreview, Qt::LeftButton);
        EXPECT_TRUE(pressed) << "no box with a Cancel showed while the certificates were numbered";
    }
    EXPECT_EQ(stored(), before);
    EXPECT_TRUE(DialogScript::messages().isEmpty()) << DialogScript::messages().join(u'\n').toStdString();
    EXPECT_FALSE(QFile::exists(pdf()));
    // The timer's ticks run while the work waits; the tenth lets the lock
    // go and the work goes on to the print.
    {
        tds::test::HeldWriteLock lock;
        int ticks = 0;
        QTimer tick;
        tick.setInterval(5);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            if (++ticks == 10) lock.release();
        });
        tick.start();
        DialogScript::answerMessage(MsgResult::No);   // "Do you want the Detailed Report?"
        QTest::mouseClick(w->cmdPreview, Qt::LeftButton);
        EXPECT_GE(ticks, 10);
    }
    EXPECT_EQ(value(QStringLiteral("SELECT CertNo || '|' || DtTaxCert FROM Deductee_Trans WHERE SRNO = 3")),
              QStringLiteral("N-1|2024-08-01"));
    EXPECT_EQ(value(QStringLiteral("SELECT GROUP_CONCAT(DeCode) FROM Z_16A")), QStringLiteral("101"));
    EXPECT_TRUE(QFile::exists(pdf()));
}
