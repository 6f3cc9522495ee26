// The client report window and the text of the report it prints.
#include <gtest/gtest.h>
#include <QCheckBox>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>
#include <QWindow>
#include "deductee_support.h"
#include "masters/deductee/PickLists.h"
#include "masters/deductee/frm_clntRep.h"
#include "platform/report/previewwindow.h"
#include "support/window_keys.h"

using namespace tds::masters::deductee;

namespace {

class ClientReport : public deductee_test::DeducteeDb {
protected:
    void SetUp() override {
        DeducteeDb::SetUp();
        // The layout as the program folder carries it.
        ASSERT_TRUE(QFile::copy(tds::test::sourceDir() + QStringLiteral("/resources/Report/Client_Detail.html"),
                                dir_->file(QStringLiteral("Report/Client_Detail.html"))));
        addDeductor(1, QStringLiteral("ACME LTD"));
        addDeductor(2, QStringLiteral("BETA TRADERS"));
        addDeductee(1, QStringLiteral("ZAHIR KHAN"), 1);
        addDeductee(2, QStringLiteral("O'BRIEN"), 2);
        addDeductee(3, QStringLiteral("ANITA RAO"), 2);
        db().execute(QStringLiteral("UPDATE DEDUCTEE_MASTER SET PAN = 'AAAPR5555K', ADD1 = '4 PARK ST', "
                                    "FHNAME = 'SURESH RAO', STATE = '29' WHERE DECODE = 3"));
        pickLists().clients = [this](QWidget*, QPoint at, bool byName, bool all) {
            listAt = at;
            EXPECT_TRUE(byName);
            EXPECT_TRUE(all);
            return nextClient;
        };
        pickLists().deductors = [this](QWidget*, QPoint at, bool) {
            listAt = at;
            return nextDeductor;
        };
    }
    void TearDown() override {
        resetPickLists();
        DeducteeDb::TearDown();
    }
    // Previews the window's choice and returns the report's text.
    QString previewText(frm_clntRep& w) {
        tds::test::mousePress(w.findChild<QPushButton*>(QStringLiteral("Cmdprev")));
        auto previews = w.findChildren<tds::report::PreviewWindow*>();
        if (previews.size() != 1) {
            ADD_FAILURE() << "previews: " << previews.size();
            return {};
        }
        const QString pdf = dir_->file(QStringLiteral("clients.pdf"));
        QFile::remove(pdf);
        previews.front()->exportPdf(pdf);
        delete previews.front();
        return tds::test::pdfText(pdf);
    }

    deductee_test::Dialogs dialogs;
    QString nextClient, nextDeductor;
    QPoint listAt;
};

} // namespace

TEST_F(ClientReport, OpensOnClientWiseWithAllColumnsTicked) {
    frm_clntRep w;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Client Reports"));
    EXPECT_TRUE(w.option(0)->isChecked());
    EXPECT_TRUE(w.nameBox()->text().isEmpty());
    QTreeWidget* list = w.columnList();
    ASSERT_EQ(list->topLevelItemCount(), 6);
    EXPECT_EQ(list->headerItem()->text(0), QStringLiteral("       Client Details"));
    EXPECT_EQ(list->topLevelItem(2)->text(0), QStringLiteral("  Addrees"));
    for (int i = 0; i < 6; ++i) EXPECT_EQ(list->topLevelItem(i)->checkState(0), Qt::Checked);

    // Preview with nothing chosen does nothing.
    tds::test::mousePress(w.findChild<QPushButton*>(QStringLiteral("Cmdprev")));
    EXPECT_TRUE(w.findChildren<tds::report::PreviewWindow*>().isEmpty());

    // ChkAll and the header click set every row; single rows leave ChkAll.
    w.allBox()->setChecked(false);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(list->topLevelItem(i)->checkState(0), Qt::Unchecked);
    list->header()->sectionClicked(0);
    EXPECT_TRUE(w.allBox()->isChecked());
    EXPECT_EQ(list->topLevelItem(5)->checkState(0), Qt::Checked);
    list->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
    EXPECT_TRUE(w.allBox()->isChecked());
    const auto c = w.choice();
    EXPECT_FALSE(c.columns[1]);
    EXPECT_TRUE(c.columns[0]);
}

TEST_F(ClientReport, RequestsOfTheChoices) {
    ClientReportChoice all;
    all.code = QStringLiteral("LL");
    all.name = QStringLiteral("All Clients");
    auto r = frm_clntRep::buildRequest(all);
    EXPECT_EQ(r.title, QStringLiteral("Client Wise Report (All Clients)"));
    EXPECT_TRUE(r.selectionFormula.isEmpty());
    EXPECT_EQ(r.formulas.value(QStringLiteral("Head")).toText(), QStringLiteral("Client Wise Report (All Clients)"));
    for (const QString& f : frm_clntRep::formulaNames()) EXPECT_EQ(r.formulas.value(f).toText(), QStringLiteral("Y"));

    ClientReportChoice one;
    one.code = QStringLiteral("12");
    one.name = QStringLiteral("O'BRIEN");
    one.columns[3] = false;
    r = frm_clntRep::buildRequest(one);
    EXPECT_EQ(r.selectionFormula, QStringLiteral("{Deductee_Master.Decode}=12"));
    EXPECT_EQ(r.formulas.value(QStringLiteral("Head")).toText(), QStringLiteral("Client Wise Report (O'BRIEN)"));
    EXPECT_EQ(r.formulas.value(QStringLiteral("State")).toText(), QStringLiteral("N"));

    ClientReportChoice byDeductor;
    byDeductor.option = 1;
    byDeductor.code = QStringLiteral("5");
    byDeductor.name = QStringLiteral("ACME LTD");
    r = frm_clntRep::buildRequest(byDeductor);
    EXPECT_EQ(r.selectionFormula, QStringLiteral("{Deductee_Master.Drcode}=5"));
    EXPECT_EQ(r.title, QStringLiteral("Deductor wise Client's Report (ACME LTD)"));
    EXPECT_EQ(r.reportFile, QStringLiteral("\\Report\\Client_Detail.rpt"));
}

TEST_F(ClientReport, PrintsEveryClientOrTheClientsOfADeductor) {
    frm_clntRep w;
    // Typing in the name box opens the list instead; cancelling changes nothing.
    nextClient.clear();
    QTest::keyClick(w.nameBox(), Qt::Key_X);
    EXPECT_TRUE(w.nameBox()->text().isEmpty());
    nextClient = QStringLiteral("LL");
    QTest::keyClick(w.nameBox(), Qt::Key_A);
    EXPECT_EQ(w.nameBox()->text(), QStringLiteral("All Clients"));

    QString text = previewText(w);
    EXPECT_TRUE(text.contains(QStringLiteral("Client Wise Report (All Clients)"))) << text.toStdString();
    for (const char* name : {"ZAHIR KHAN", "O'BRIEN", "ANITA RAO", "AAAPR5555K", "4 PARK ST, 600001", "TAMILNADU",
                             "SURESH RAO", "BETA TRADERS"})
        EXPECT_TRUE(text.contains(QLatin1String(name))) << name << "\n" << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Clients listed: 3")));
    // Names in order.
    EXPECT_LT(text.indexOf(QStringLiteral("ANITA RAO")), text.indexOf(QStringLiteral("ZAHIR KHAN")));

    // Deductor wise, without the PAN column.
    w.option(1)->setChecked(true);
    EXPECT_TRUE(w.nameBox()->text().isEmpty());
    tds::test::mousePress(w.findChild<QPushButton*>(QStringLiteral("Cmdprev")));   // nothing chosen: nothing runs
    EXPECT_TRUE(w.findChildren<tds::report::PreviewWindow*>().isEmpty());
    nextDeductor = QStringLiteral("2");
    QTest::keyClick(w.nameBox(), Qt::Key_B);
    EXPECT_EQ(w.nameBox()->text(), QStringLiteral("BETA TRADERS"));
    w.columnList()->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
    text = previewText(w);
    EXPECT_TRUE(text.contains(QStringLiteral("Deductor wise Client's Report (BETA TRADERS)"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("ANITA RAO")));
    EXPECT_TRUE(text.contains(QStringLiteral("O'BRIEN")));
    EXPECT_FALSE(text.contains(QStringLiteral("ZAHIR KHAN")));
    EXPECT_FALSE(text.contains(QStringLiteral("AAAPR5555K")));
    EXPECT_TRUE(text.contains(QStringLiteral("Clients listed: 2")));

    // One client, whose name holds an apostrophe.
    w.option(0)->setChecked(true);
    nextClient = QStringLiteral("2");
    QTest::keyClick(w.nameBox(), Qt::Key_O);
    text = previewText(w);
    EXPECT_TRUE(text.contains(QStringLiteral("Client Wise Report (O'BRIEN)"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Clients listed: 1")));
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join(u'|').toStdString();
}

// Either list, chosen by a click on its option and opened by a key typed
// into the name box, opens under that box.
TEST_F(ClientReport, BothListsOpenUnderTheNameBox) {
    frm_clntRep w;
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    nextClient = QStringLiteral("LL");
    nextDeductor = QStringLiteral("2");
    const struct {
        int option;
        const char* shown;
    } cases[] = {{1, "BETA TRADERS"}, {0, "All Clients"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        QTest::mouseClick(w.option(c.option), Qt::LeftButton, {}, QPoint(8, w.option(c.option)->height() / 2));
        ASSERT_TRUE(w.option(c.option)->isChecked());
        QTest::mouseClick(w.nameBox(), Qt::LeftButton);
        ASSERT_EQ(QApplication::focusWidget(), w.nameBox());
        listAt = {};
        QTest::keyClick(w.windowHandle(), Qt::Key_B);
        EXPECT_EQ(listAt, w.nameBox()->mapToGlobal(QPoint(0, w.nameBox()->height())));
        EXPECT_EQ(w.nameBox()->text(), QLatin1String(c.shown));
    }
}
