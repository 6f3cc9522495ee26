// The TDS rate editor driven through its widgets.
#include <gtest/gtest.h>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QStatusBar>
#include <QTest>
#include "deductee_support.h"
#include "masters/deductee/Rates.h"
#include "masters/deductee/frmNTRPY_Custom.h"
#include "shell/frmMain.h"
#include "support/window_keys.h"

using namespace tds::masters::deductee;
using tds::Decimal;
using tds::ui::MsgResult;

namespace {

class RateEditor : public deductee_test::DeducteeDb {
protected:
    void SetUp() override {
        DeducteeDb::SetUp();
        DIZO_Main::PrevEnd = QStringLiteral("2024");
        sections = readSections(db());
        ASSERT_GE(sections.size(), 3);
    }
    void TearDown() override {
        closeWindow();
        frmMain::destroyInstance();
        DIZO_Main::PrevEnd.clear();
        DeducteeDb::TearDown();
    }
    frmNTRPY_Custom* open() {
        frmNTRPY_Custom* w = frmNTRPY_Custom::instance();
        w->show();
        QApplication::setActiveWindow(w);
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        return w;
    }
    void closeWindow() {
        if (frmNTRPY_Custom::isLoaded()) delete frmNTRPY_Custom::instance();
    }
    void type(frmNTRPY_Custom* w, int box, const QString& text) {
        QLineEdit* b = w->rateBox(box);
        b->setFocus();
        b->selectAll();
        QTest::keyClicks(b, text);
    }
    QString first(frmNTRPY_Custom* w) { return w->firstButton()->text(); }
    QString second(frmNTRPY_Custom* w) { return w->secondButton()->text(); }

    QList<Section> sections;
    deductee_test::Dialogs dialogs;
};

} // namespace

TEST_F(RateEditor, OpensOnTheFirstSectionOfTheYear) {
    frmNTRPY_Custom* w = open();
    EXPECT_EQ(w->windowTitle(), DIZO_Main::ProductName + QStringLiteral(" : Tax Percentage Editor"));
    EXPECT_EQ(w->yearLabel()->text(), QStringLiteral("2024 - 2025"));
    EXPECT_EQ(w->sectionList()->count(), sections.size());
    EXPECT_EQ(w->sectionList()->currentIndex(), 0);
    EXPECT_EQ(first(w), QStringLiteral("&Add"));
    EXPECT_EQ(second(w), QStringLiteral("&Close"));
    for (int i = 0; i < kRateCount; ++i) {
        EXPECT_FALSE(w->rateBox(i)->isEnabled());
        EXPECT_TRUE(w->rateBox(i)->text().isEmpty());
    }
    EXPECT_EQ(w->rateBox(CessComp)->toolTip(),
              QStringLiteral(" Enter Rate, including 1% for Secondary & Higher Education Cess (Ex. 2 + 1) "));
    EXPECT_EQ(w->rateBox(CessOthers)->toolTip(),
              QStringLiteral(" Enter Rate, including 1% for Secondary & Higher Education Cess (Ex. 2 + 1)"));
    // Enter in the section list goes to the first button past the disabled boxes.
    w->sectionList()->setFocus();
    QTest::keyClick(w->sectionList(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w->firstButton());

    closeWindow();
    DIZO_Main::PrevEnd = QStringLiteral("2007");
    w = open();
    EXPECT_EQ(w->rateBox(CessComp)->toolTip(), QStringLiteral(" New Percentage value for Companies "));
    EXPECT_EQ(w->rateBox(CessOthers)->toolTip(), QStringLiteral(" New Percentage value for Others "));
}

TEST_F(RateEditor, RatesAreAddedAndChangedPerSectionAndYear) {
    // What was stored is told in the main window's status line, not in a box.
    frmMain::instance()->show();
    QStatusBar* line = frmMain::instance()->statusBar();
    frmNTRPY_Custom* w = open();
    const QString section = sections.at(0).section;
    tds::test::mousePress(w->firstButton());
    EXPECT_EQ(first(w), QStringLiteral("&Save"));
    EXPECT_EQ(second(w), QStringLiteral("&Cancel"));
    EXPECT_FALSE(w->sectionList()->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), w->rateBox(TaxComp));
    type(w, TaxComp, QStringLiteral("10"));
    type(w, SurComp, QStringLiteral("7.5"));
    type(w, TaxOthers, QStringLiteral("abc"));
    type(w, CessOthers, QStringLiteral("4"));
    QTest::keyClick(w->rateBox(CessOthers), Qt::Key_Return);   // formats the box, moves on
    EXPECT_EQ(QApplication::focusWidget(), w->firstButton());
    EXPECT_EQ(w->rateBox(SurComp)->text(), QStringLiteral("7.50"));
    EXPECT_EQ(w->rateBox(TaxOthers)->text(), QStringLiteral("0.00"));

    dialogs.answer(MsgResult::Yes);
    QTest::mouseClick(w->firstButton(), Qt::LeftButton);
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.messages().at(0),
              QStringLiteral("You are attempting to Add the Percentage value of Section ") + section +
                  QStringLiteral(" for the Year 2024.\nEnsure, the value you have given as per Income-tax Rules. "
                                 "Wrong value will lead to serious calculation problems.\nAre you sure you want to add it?"));
    EXPECT_EQ(tds::ui::DialogScript::log().at(0).title,
              DIZO_Main::ProductName + QStringLiteral(" - Addition of Percentage Value of Section ") + section);
    EXPECT_EQ(line->currentMessage(),
              QStringLiteral("Percentage value of Section ") + section + QStringLiteral(" has been added."));
    EXPECT_EQ(first(w), QStringLiteral("&Edit"));
    EXPECT_EQ(second(w), QStringLiteral("&Cancel"));
    auto r = readRates(db(), sections.at(0).secId, QStringLiteral("2024"));
    ASSERT_TRUE(r);
    EXPECT_EQ((*r)[TaxComp], Decimal(10));
    EXPECT_EQ((*r)[SurComp], Decimal::fromUnits(75000));
    EXPECT_EQ((*r)[CessOthers], Decimal(4));

    // Right after the add, Edit changes that row; no second row appears.
    tds::test::mousePress(w->firstButton());
    EXPECT_EQ(first(w), QStringLiteral("&Update"));
    type(w, TaxComp, QStringLiteral("2"));
    dialogs.answer(MsgResult::Yes);
    QTest::mouseClick(w->firstButton(), Qt::LeftButton);
    EXPECT_EQ(dialogs.messages().size(), 2);
    EXPECT_EQ(line->currentMessage(),
              QStringLiteral("Percentage value of Section ") + section + QStringLiteral(" has been updated."));
    EXPECT_EQ(first(w), QStringLiteral("&Edit"));
    EXPECT_EQ(second(w), QStringLiteral("&Close"));
    EXPECT_EQ(count(QStringLiteral("RATES_MASTER")), 1);
    EXPECT_EQ((*readRates(db(), sections.at(0).secId, QStringLiteral("2024")))[TaxComp], Decimal(2));

    // Another section and another year are rows of their own.
    w->sectionList()->setCurrentIndex(2);
    EXPECT_EQ(first(w), QStringLiteral("&Add"));
    w->sectionList()->setCurrentIndex(0);
    EXPECT_EQ(w->rateBox(TaxComp)->text(), QStringLiteral("2.00"));
    EXPECT_EQ(w->messageLine()->text(), QStringLiteral(" "));
    closeWindow();
    DIZO_Main::PrevEnd = QStringLiteral("2025");
    w = open();
    EXPECT_EQ(first(w), QStringLiteral("&Add"));
    EXPECT_TRUE(w->rateBox(TaxComp)->text().isEmpty());
}

TEST_F(RateEditor, ChecksRefuseValuesOutsideAPercentage) {
    addRates(db(), sections.at(0).secId, QStringLiteral("2024"), RateValues{});
    frmNTRPY_Custom* w = open();
    EXPECT_EQ(first(w), QStringLiteral("&Edit"));
    tds::test::mousePress(w->firstButton());
    struct Case {
        int box;
        const char* value;
        const char* message;
    } cases[] = {
        {SurComp, "100.5", "Invalid Surcharge Amount reference of Companies."},
        {TaxOthers, "-2", "Invalid TDS Amount reference of Others."},
        {CessOthers, "101", "Invalid Education Cess Amount reference of Others."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        for (int i = 0; i < kRateCount; ++i) type(w, i, QStringLiteral("1"));
        type(w, c.box, QString::fromLatin1(c.value));
        dialogs.answer();
        tds::test::mousePress(w->firstButton());
        EXPECT_EQ(dialogs.messages().last(), QString::fromLatin1(c.message));
        EXPECT_EQ(QApplication::focusWidget(), w->rateBox(c.box));
        EXPECT_EQ(first(w), QStringLiteral("&Update"));   // the change stays open
    }
    // Five characters at most are typed.
    type(w, SurOthers, QStringLiteral("123456"));
    EXPECT_EQ(w->rateBox(SurOthers)->text(), QStringLiteral("12345"));
    // With two bad values the first in order speaks.
    type(w, TaxComp, QStringLiteral("200"));
    type(w, CessComp, QStringLiteral("300"));
    dialogs.answer();
    tds::test::mousePress(w->firstButton());
    EXPECT_EQ(dialogs.messages().last(), QStringLiteral("Invalid TDS Amount reference of Companies."));
    EXPECT_EQ((*readRates(db(), sections.at(0).secId, QStringLiteral("2024")))[TaxComp], Decimal(0));

    // 100 passes; No writes nothing and leaves the typed values.
    for (int i = 0; i < kRateCount; ++i) type(w, i, QStringLiteral("100"));
    dialogs.answer(MsgResult::No);
    tds::test::mousePress(w->firstButton());
    EXPECT_EQ(first(w), QStringLiteral("&Edit"));
    EXPECT_EQ(second(w), QStringLiteral("&Close"));
    EXPECT_EQ(w->rateBox(TaxComp)->text(), QStringLiteral("100.00"));   // shown whole
    EXPECT_EQ((*readRates(db(), sections.at(0).secId, QStringLiteral("2024")))[TaxComp], Decimal(0));
}

TEST_F(RateEditor, CancelRestoresTheStoredValues) {
    RateValues v{};
    v[TaxComp] = Decimal(10);
    addRates(db(), sections.at(0).secId, QStringLiteral("2024"), v);
    db().execute(QStringLiteral("INSERT INTO RATES_MASTER (Sec_Id, Prev_Year) VALUES (?, '2024')"), {sections.at(1).secId});
    frmNTRPY_Custom* w = open();
    EXPECT_EQ(w->rateBox(TaxComp)->text(), QStringLiteral("10.00"));
    tds::test::mousePress(w->firstButton());
    type(w, TaxComp, QStringLiteral("55"));
    tds::test::mousePress(w->secondButton());
    EXPECT_EQ(w->rateBox(TaxComp)->text(), QStringLiteral("10.00"));
    EXPECT_EQ(first(w), QStringLiteral("&Edit"));
    EXPECT_EQ(second(w), QStringLiteral("&Close"));
    EXPECT_TRUE(w->sectionList()->isEnabled());

    // A row whose rates are all empty says so.
    w->sectionList()->setCurrentIndex(1);
    EXPECT_EQ(first(w), QStringLiteral("&Edit"));
    EXPECT_EQ(w->messageLine()->text(), QStringLiteral("There is no entry in the Year 2024 of Section ") +
                                            sections.at(1).section + QStringLiteral(" [") + sections.at(1).tdsCode +
                                            QStringLiteral("]"));

    // A declined add keeps the section without a row; Cancel shows "&Add" again.
    w->sectionList()->setCurrentIndex(2);
    tds::test::mousePress(w->firstButton());
    dialogs.answer(MsgResult::No);
    tds::test::mousePress(w->firstButton());
    EXPECT_EQ(first(w), QStringLiteral("&Edit"));
    EXPECT_EQ(second(w), QStringLiteral("&Cancel"));
    tds::test::mousePress(w->secondButton());
    EXPECT_EQ(first(w), QStringLiteral("&Add"));
    EXPECT_EQ(second(w), QStringLiteral("&Close"));
    EXPECT_EQ(count(QStringLiteral("RATES_MASTER")), 2);
    tds::test::mousePress(w->secondButton());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(frmNTRPY_Custom::isLoaded());
}

// The section list names every row apart: a section of several codes is
// listed once per code, each with its code, and a clause by its own name.
TEST_F(RateEditor, TheListNamesEachRowDistinctly) {
    frmNTRPY_Custom* w = open();
    QStringList items;
    for (int i = 0; i < w->sectionList()->count(); ++i) items << w->sectionList()->itemText(i);
    EXPECT_EQ(items.size(), sections.size());
    EXPECT_EQ(QSet<QString>(items.begin(), items.end()).size(), items.size());
    for (const char* item : {"192 92A", "192 92B", "192 92C", "194I 94I", "194I(a) 4IA", "194I(b) 4IB", "194C 94C",
                             "206C 6CE", "206C(1H) 6CR", "194LBA(a) BA1", "195 195"})
        EXPECT_TRUE(items.contains(QString::fromLatin1(item))) << item;
    // The row chosen is the row of its code, and its rates are shown.
    const int at = int(items.indexOf(QStringLiteral("194I(b) 4IB")));
    const long long id = findSection(db(), QStringLiteral("194I"), QStringLiteral("4IB"))->secId;
    db().execute(QStringLiteral("INSERT INTO RATES_MASTER (Sec_Id, TaxPerc_Comp, TaxPerc_Others, Prev_Year) "
                                "VALUES (?, 10, 10, '2024')"), {id});
    w->sectionList()->setCurrentIndex(at);
    EXPECT_EQ(w->secIdText(), QString::number(id));
    EXPECT_EQ(w->rateBox(TaxOthers)->text(), QStringLiteral("10.00"));
}
