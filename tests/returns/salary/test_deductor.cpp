// The deductor and Form 27A pages: the deductor pick, a new statement seeded
// from the master and the quarter before, the stored DEDUCTOR_TRANS row, a
// store that fails, and the Form 27A boxes written and read back.
#include <QTest>
#include "salary_fixture.h"
#include "support/window_keys.h"

using namespace salarytest;
using namespace tds::salary;

namespace {

class Salary24DeductorPage : public SalaryEditorTest {
protected:
    tds::db::Recordset statement(int srno) {
        return db().query(QStringLiteral("SELECT * FROM DEDUCTOR_TRANS WHERE SRNO = ?"), {Value(srno)});
    }
    int rows() { return db().scalar(QStringLiteral("SELECT COUNT(*) FROM DEDUCTOR_TRANS")).toInt(); }
    // A stored statement of deductor 1.
    void storeStatement(int srno, const QString& year, int quarter, const QString& extra = QString()) {
        db().execute(QStringLiteral("INSERT INTO DEDUCTOR_TRANS (SRNO, DRCODE, prev_year, FMNo, quarter, FQUARTER, "
                                    "ChAddr, ChResAddr, PerName, Desig, FName, BranchDiv, ResMob, RespPerPAN, "
                                    "CITAddr, CITCity, CITPin, QtrAckNo, RecptNo, RESPADD1, RESPSTATE, STDCODE, "
                                    "NOMEDIA, RetType, DTPERIOD, RDATE, MEDIAUSED, ETDSASS, RetrnFiledEarlier, "
                                    "ToknNoFiledEarlier) VALUES (?, 1, ?, '24', 'Y', ?, 'N', 'Y', 'Sunita Rao', "
                                    "'Director', 'K Rao', 'North', '9810012345', 'ABCPR1234K', 'CIT(TDS) Delhi', "
                                    "'New Delhi', '110002', 'ACK123', '4567', 'Stored House', '10', '11', NULL, "
                                    "NULL, '', '2024-07-15', 'CD-ROM', 'Yes', ?, 'TK-7')"),
                     {Value(srno), Value(year), Value(quarter), extra.isNull() ? Value() : Value(extra)});
    }
};

} // namespace

TEST_F(Salary24DeductorPage, PickingADeductorFillsTheNameTanPanAndStatus) {
    pick(1);
    EXPECT_EQ(w().Text1[0]->text(), QStringLiteral("Acme Salaries Ltd"));
    EXPECT_EQ(w().Text1[0]->property("Tag").toString(), QStringLiteral("1"));
    EXPECT_EQ(w().DeductorCode, 1);
    EXPECT_EQ(w().GroupCode, 3);
    EXPECT_EQ(w().QuarterNo, 1);
    EXPECT_EQ(w().Text1[14]->text(), QStringLiteral("DELA12345B"));
    EXPECT_EQ(w().Text1[17]->text(), QStringLiteral("AAACA1234F"));
    EXPECT_EQ(w().Combo1[1]->currentText(), QStringLiteral("Company"));   // DedType 9
    EXPECT_FALSE(w().Combo1[1]->isEnabled());
    EXPECT_EQ(DIZO_Main::DeductorTypeCode, QStringLiteral("K"));

    // A deductor without a type leaves the status without a choice; a code
    // that is no longer there empties the boxes.
    pick(2);
    EXPECT_EQ(w().Combo1[1]->currentIndex(), -1);
    pick(99);
    EXPECT_TRUE(w().Text1[0]->text().isEmpty());
    EXPECT_TRUE(w().Text1[14]->text().isEmpty());
    EXPECT_EQ(w().DeductorCode, 0);
    EXPECT_EQ(w().GroupCode, 0);
    // A cancelled pick list changes nothing.
    pick(1);
    w().DeductorPicked(QString());
    EXPECT_EQ(w().DeductorCode, 1);
}

TEST_F(Salary24DeductorPage, ANewStatementTakesTheMastersAddressAndThePreviousQuartersPerson) {
    struct Case {
        int quarterIndex;
        QString prevYear;
        int prevQuarter;
    };
    for (const Case& c : {Case{0, QStringLiteral("2023"), 4}, Case{2, QStringLiteral("2024"), 2}}) {
        SCOPED_TRACE(c.quarterIndex);
        db().execute(QStringLiteral("DELETE FROM DEDUCTOR_TRANS"));
        storeStatement(50, c.prevYear, c.prevQuarter);
        // What the window showed of another statement before.
        w().txtFileAck->setText(QStringLiteral("OLDACK"));
        w().txtF27[11]->setText(QStringLiteral("999"));
        w().txtF27[6]->setText(QStringLiteral("01/01/2020"));
        w().cmbMedia->setCurrentIndex(2);
        pick(1, c.quarterIndex);
        EXPECT_EQ(w().Text1[3]->property("Tag").toString(), QStringLiteral("0"));
        EXPECT_EQ(w().Text1[2]->text(), QStringLiteral("12 Ring Road"));
        EXPECT_EQ(w().Text1[12]->text(), QStringLiteral("New Delhi"));
        EXPECT_EQ(w().Combo1[2]->currentText(), QStringLiteral("DELHI"));
        EXPECT_EQ(w().Text1[18]->text(), QStringLiteral("011"));
        EXPECT_EQ(w().Text1[22]->text(), QStringLiteral("alt@acme.example"));
        EXPECT_EQ(w().Text1[10]->text(), QStringLiteral("Sunita Rao"));
        EXPECT_EQ(w().Text1[23]->text(), QStringLiteral("ABCPR1234K"));
        EXPECT_EQ(w().Combo1[0]->currentText(), QStringLiteral("No"));
        EXPECT_EQ(w().Combo1[5]->currentText(), QStringLiteral("Yes"));
        EXPECT_EQ(w().txtF27[8]->text(), QStringLiteral("CIT(TDS) Delhi"));
        // Not the receipt and token numbers, nor anything else of the
        // statement shown before.
        EXPECT_TRUE(w().txtFileAck->text().isEmpty());
        EXPECT_TRUE(w().txtF27[11]->text().isEmpty());
        EXPECT_TRUE(w().txtF27[6]->text().isEmpty());
        EXPECT_EQ(w().cmbMedia->currentIndex(), -1);
        EXPECT_EQ(w().cmbTypeReturn->currentText(), QStringLiteral("Regular"));
    }
    // The fourth quarter after three: the last quarter naming the person
    // gives it, its answers with it; one stored without the person (a
    // header only) is passed over, and an older one is not taken.
    db().execute(QStringLiteral("DELETE FROM DEDUCTOR_TRANS"));
    storeStatement(60, QStringLiteral("2024"), 1);
    storeStatement(61, QStringLiteral("2024"), 2);
    storeStatement(62, QStringLiteral("2024"), 3);
    db().execute(QStringLiteral("UPDATE DEDUCTOR_TRANS SET PerName = 'Old Person', ResMob = '9000000000' WHERE SRNO = 60"));
    db().execute(QStringLiteral("UPDATE DEDUCTOR_TRANS SET PerName = NULL, Desig = NULL, FName = NULL, ResMob = NULL, "
                                "RespPerPAN = NULL, ChAddr = NULL, ChResAddr = NULL WHERE SRNO = 62"));
    pick(1, 3);
    EXPECT_EQ(w().Text1[3]->property("Tag").toString(), QStringLiteral("0"));
    EXPECT_EQ(w().Text1[10]->text(), QStringLiteral("Sunita Rao"));
    EXPECT_EQ(w().Text1[13]->text(), QStringLiteral("K Rao"));
    EXPECT_EQ(w().Text1[11]->text(), QStringLiteral("Director"));
    EXPECT_EQ(w().Text1[23]->text(), QStringLiteral("ABCPR1234K"));
    EXPECT_EQ(w().Text1[19]->text(), QStringLiteral("9810012345"));
    EXPECT_EQ(w().Combo1[0]->currentText(), QStringLiteral("No"));
    EXPECT_EQ(w().Combo1[5]->currentText(), QStringLiteral("Yes"));

    // Without a previous statement the person's boxes are emptied.
    db().execute(QStringLiteral("DELETE FROM DEDUCTOR_TRANS"));
    pick(1, 1);
    EXPECT_TRUE(w().Text1[10]->text().isEmpty());
    EXPECT_TRUE(w().txtF27[8]->text().isEmpty());
    EXPECT_EQ(w().Combo1[0]->currentIndex(), -1);
}

// No one chose a state for the responsible person of a deductor without
// one: the list shows none (never its first state), on a fresh window and
// after another deductor's state was shown.
TEST_F(Salary24DeductorPage, AStateNobodyChoseStaysUnchosen) {
    EXPECT_EQ(w().Combo1[2]->currentIndex(), -1) << w().Combo1[2]->currentText().toStdString();
    pick(2);
    EXPECT_EQ(w().Combo1[2]->currentIndex(), -1) << w().Combo1[2]->currentText().toStdString();
    pick(1);
    EXPECT_EQ(w().Combo1[2]->currentText(), QStringLiteral("DELHI"));
    pick(2, 1);
    EXPECT_EQ(w().Combo1[2]->currentIndex(), -1) << w().Combo1[2]->currentText().toStdString();
}

TEST_F(Salary24DeductorPage, AnExistingStatementIsShownWithItsRowNumber) {
    storeStatement(7, QStringLiteral("2024"), 2, QStringLiteral("Y"));
    pick(1, 1);
    EXPECT_EQ(w().Text1[3]->property("Tag").toString(), QStringLiteral("7"));
    EXPECT_EQ(w().Text1[2]->text(), QStringLiteral("Stored House"));
    EXPECT_EQ(w().Combo1[2]->currentText(), QStringLiteral("GOA"));
    EXPECT_EQ(w().txtFileAck->text(), QStringLiteral("ACK123"));
    EXPECT_EQ(w().txtF27[3]->text(), QStringLiteral("0"));   // NULL media count
    EXPECT_EQ(w().txtF27[6]->text(), QStringLiteral("15/07/2024"));
    EXPECT_EQ(w().cmbMedia->currentText(), QStringLiteral("CD-ROM"));
    EXPECT_EQ(w().cmbTypeReturn->currentIndex(), 0);   // NULL type: Regular
}

TEST_F(Salary24DeductorPage, LeavingThePageStoresTheStatementRowThenUpdatesIt) {
    db().execute(QStringLiteral("INSERT INTO DEDUCTOR_TRANS (SRNO, DRCODE, prev_year, FMNo) VALUES (41, 2, '2023', '26')"));
    pick(1);
    completeDeductorPage();
    w().Text1[2]->setText(QStringLiteral("  12 Ring Road  "));
    w().Text1[18]->setText(QStringLiteral("011"));
    w().Text1[20]->setText(QStringLiteral(" 0120 "));
    w().Text1[16]->setText(QStringLiteral("O'Brien Wing"));
    w().txtF27[3]->clear();
    press(w().CmdPrevious);
    ASSERT_EQ(w().currentPage(), 2);
    EXPECT_EQ(w().Text1[3]->property("Tag").toString(), QStringLiteral("42"));
    ASSERT_EQ(rows(), 2);
    tds::db::Recordset r = statement(42);
    ASSERT_FALSE(r.eof());
    const std::pair<const char*, QString> expected[] = {
        {"Prev_Year", "2024"},       {"DRCODE", "1"},          {"ChAddr", "N"},
        {"ChResAddr", "Y"},          {"StDed", "K"},           {"PerName", "Ravi Kumar"},
        {"Desig", "Accounts Head"},  {"FName", "Mohan Kumar"}, {"Quarter", "Y"},
        {"FMNo", "24"},              {"RESPADD1", "12 Ring Road"}, {"RESPSTATE", "9"},
        {"RESPPIN", "110024"},       {"RESPPH", "26431234"},   {"ASTYR", "2024-25"},
        {"NoMedia", "0"},            {"RRRNum", "0"},          {"RetType", "0"},
        {"FQuarter", "1"},           {"STDCODE", "11"},        {"RespPerAltrntSTDCODE", "0120"},
        {"ACKNO", "DELA12345B"},     {"DrPan", "AAACA1234F"},  {"BranchDiv", "O'Brien Wing"},
        {"EMAIL", "tax@acme.example"}, {"RespPerAltrntEMail", "alt@acme.example"}};
    for (const auto& [column, value] : expected)
        EXPECT_EQ(r.text(QLatin1String(column)), value) << column;
    EXPECT_TRUE(r.field(QStringLiteral("RetrnFiledEarlier")).isNull());

    // Back on the deductor page, a second leave rewrites the same row.
    press(w().cmdDeductorDet);
    w().Text1[10]->setText(QStringLiteral("Meera Iyer"));
    w().Combo1[0]->setCurrentIndex(0);
    EXPECT_TRUE(w().CmdNext->isEnabled());   // the deductor stays chosen, the way on with it
    press(w().CmdPrevious);
    EXPECT_EQ(w().currentPage(), 2);
    EXPECT_EQ(rows(), 2);
    r = statement(42);
    EXPECT_EQ(r.text(QStringLiteral("PerName")), QStringLiteral("Meera Iyer"));
    EXPECT_EQ(r.text(QStringLiteral("ChAddr")), QStringLiteral("Y"));
    EXPECT_EQ(r.text(QStringLiteral("Prev_Year")), QStringLiteral("2024"));
}

TEST_F(Salary24DeductorPage, AFailedFirstStoreKeepsThePageAndTheRowNumberUnset) {
    db().execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON DEDUCTOR_TRANS BEGIN "
                                "SELECT RAISE(ABORT, 'refused by test'); END"));
    pick(1);
    completeDeductorPage();
    DialogScript::answerMessage(MsgResult::OK);   // the logger's warning
    press(w().CmdPrevious);
    EXPECT_TRUE(DialogScript::messages().last().contains(QStringLiteral("refused by test")));
    EXPECT_EQ(w().currentPage(), 0);
    EXPECT_EQ(w().Text1[3]->property("Tag").toString(), QStringLiteral("0"));
    QFile log(session_->dir().file(QStringLiteral("errors.log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromLocal8Bit(log.readAll()).contains(QStringLiteral("Frm24_Q_NewLatest- SaveDeductorDetails")));

    db().execute(QStringLiteral("DROP TRIGGER refuse"));
    press(w().CmdPrevious);
    EXPECT_EQ(w().currentPage(), 2);
    EXPECT_EQ(w().Text1[3]->property("Tag").toString(), QStringLiteral("1"));
    EXPECT_EQ(rows(), 1);
}

TEST_F(Salary24DeductorPage, AStoreWhoseRowIsGoneIsAnErrorNotASuccess) {
    openChallans();
    db().execute(QStringLiteral("DELETE FROM DEDUCTOR_TRANS"));
    press(w().cmdDeductorDet);
    DialogScript::answerMessage(MsgResult::OK);
    press(w().CmdPrevious);
    EXPECT_TRUE(DialogScript::messages().last().contains(QStringLiteral("no longer in DEDUCTOR_TRANS")));
    EXPECT_EQ(w().currentPage(), 0);
    EXPECT_EQ(rows(), 0);   // nothing written in its place

    // The same for the Form 27A boxes.
    DialogScript::answerMessage(MsgResult::OK);
    EXPECT_FALSE(w().Update27ADetails());
}

TEST_F(Salary24DeductorPage, TheForm27ABoxesAreWrittenIntoTheRowAndReadBack) {
    openChallans(1, 3);
    w().EnableTab(3);
    w().cmbMedia->setCurrentIndex(0);
    w().txtF27[3]->setText(QStringLiteral("2"));
    w().cmbTDSAsse->setCurrentIndex(0);
    w().txtF27[4]->setText(QStringLiteral(" DEL-W-51 "));
    w().txtF27[5]->setText(QStringLiteral("New Delhi"));
    w().txtF27[6]->setText(QStringLiteral("15/05/2024"));
    w().txtF27[0]->setText(QStringLiteral("31/03/2024"));
    w().txtF27[1]->setText(QStringLiteral("123456789012345"));
    w().txtFileAck->setText(QStringLiteral("ABC99"));
    w().txtF27[11]->setText(QStringLiteral("555"));
    w().cmbRetrnFiledEarlier->setCurrentIndex(0);
    EXPECT_TRUE(w().txtF27[12]->isVisibleTo(&w()));
    w().txtF27[12]->setText(QStringLiteral("TOK-1"));
    w().txtF27[7]->setText(QStringLiteral("Nothing else"));
    w().txtF27[10]->setText(QStringLiteral("110002"));
    ASSERT_TRUE(w().Update27ADetails());
    const tds::db::Recordset r = statement(1);
    const std::pair<const char*, QString> expected[] = {
        {"MEDIAUSED", "CD-ROM"}, {"NOMEDIA", "2"},          {"ETDSASS", "Yes"},     {"ACODE", "DEL-W-51"},
        {"PLACE", "New Delhi"},  {"RDATE", "2024-05-15"},   {"DTPERIOD", "2024-03-31"},
        {"PrevYrRecNo", "123456789012345"},                 {"RetType", "0"},       {"QtrAckNo", "ABC99"},
        {"RecptNo", "555"},      {"RetrnFiledEarlier", "Y"}, {"ToknNoFiledEarlier", "TOK-1"},
        {"OTHINFO", "Nothing else"}, {"CITPin", "110002"}};
    for (const auto& [column, value] : expected) EXPECT_EQ(r.text(QLatin1String(column)), value) << column;

    // Read back into emptied boxes.
    for (QLineEdit* box : w().txtF27) box->clear();
    w().txtFileAck->clear();
    w().cmbRetrnFiledEarlier->setCurrentIndex(-1);
    w().Load27ADetails();
    EXPECT_EQ(w().txtF27[6]->text(), QStringLiteral("15/05/2024"));
    EXPECT_EQ(w().txtF27[0]->text(), QStringLiteral("31/03/2024"));
    EXPECT_EQ(w().txtFileAck->text(), QStringLiteral("ABC99"));
    EXPECT_EQ(w().cmbRetrnFiledEarlier->currentText(), QStringLiteral("Yes"));
    EXPECT_EQ(w().txtF27[12]->text(), QStringLiteral("TOK-1"));

    // An earlier-statement answer never given reads "No", and a missing
    // period ending date is the quarter's last day.
    db().execute(QStringLiteral("UPDATE DEDUCTOR_TRANS SET RetrnFiledEarlier = NULL, DTPERIOD = ''"));
    w().Load27ADetails();
    EXPECT_EQ(w().cmbRetrnFiledEarlier->currentText(), QStringLiteral("No"));
    EXPECT_FALSE(w().txtF27[12]->isVisibleTo(&w()));
    EXPECT_EQ(w().txtF27[0]->text(), QStringLiteral("31/03/2024"));

    // A statement without a row shows an empty page.
    w().Text1[3]->setProperty("Tag", QStringLiteral("0"));
    w().Load27ADetails();
    EXPECT_TRUE(w().txtFileAck->text().isEmpty());
    EXPECT_EQ(w().cmbTypeReturn->currentIndex(), -1);
    EXPECT_EQ(w().cmbRetrnFiledEarlier->currentIndex(), -1);
}

// Stored values longer than their boxes' typing limits are read whole and
// written back whole.
TEST_F(Salary24DeductorPage, Form27AValuesLongerThanTheirBoxesComeBackWhole) {
    openChallans(1, 3);
    w().EnableTab(3);
    w().cmbMedia->setCurrentIndex(0);
    w().cmbTDSAsse->setCurrentIndex(0);
    w().txtF27[6]->setText(QStringLiteral("15/05/2024"));
    w().txtF27[0]->setText(QStringLiteral("31/03/2024"));
    w().cmbRetrnFiledEarlier->setCurrentIndex(0);
    ASSERT_TRUE(w().Update27ADetails());
    const QString ack = QStringLiteral("ACK-2024-Q3-000123456");   // box of 15
    const QString token = QStringLiteral("TOKEN-2024-0000042");    // box of 15
    const QString pin = QStringLiteral("110002-A");                // box of 7
    db().execute(QStringLiteral("UPDATE DEDUCTOR_TRANS SET QtrAckNo = ?, ToknNoFiledEarlier = ?, CITPin = ?"),
                 {Value(ack), Value(token), Value(pin)});
    w().Load27ADetails();
    EXPECT_EQ(w().txtFileAck->text(), ack);
    EXPECT_EQ(w().txtF27[12]->text(), token);
    EXPECT_EQ(w().txtF27[10]->text(), pin);
    ASSERT_TRUE(w().Update27ADetails());
    const tds::db::Recordset r = statement(1);
    EXPECT_EQ(r.text(QStringLiteral("QtrAckNo")), ack);
    EXPECT_EQ(r.text(QStringLiteral("ToknNoFiledEarlier")), token);
    EXPECT_EQ(r.text(QStringLiteral("CITPin")), pin);
}

TEST_F(Salary24DeductorPage, Form27AWritesNothingBeforeTheDeductorPageWasLeft) {
    pick(1);
    EXPECT_TRUE(w().Update27ADetails());   // no year end kept yet
    EXPECT_EQ(rows(), 0);
}

TEST_F(Salary24DeductorPage, QuarterEndDatesFollowTheYearEnd) {
    const std::pair<int, QString> cases[] = {{0, "30/06/2023"}, {1, "30/09/2023"}, {2, "31/12/2023"},
                                             {3, "31/03/2024"}, {-1, ""},          {4, ""}};
    for (const auto& [index, date] : cases) EXPECT_EQ(Frm24_Q_NewLatest::GetQtrEndDate(index), date) << index;
}

TEST_F(Salary24DeductorPage, TheCaptionNamesDeductorYearAndQuarter) {
    pick(1, 3);
    w().UpdateCaption();
    EXPECT_EQ(w().windowTitle(),
              QStringLiteral("Form No 24Q     Acme Salaries Ltd           F.Y. - 2023-2024 [ Quarter Jan - Mar ]"));
}

TEST_F(Salary24DeductorPage, TheBoxesTakeTheirTypingRules) {
    w().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w()));
    struct Case {
        int page;
        QLineEdit* box;
        const char* typed;
        QString shown;
    };
    const Case cases[] = {
        {0, w().Text1[10], "ravi kumar", QStringLiteral("Ravi Kumar")},   // capitals at the start of words
        {0, w().Text1[23], "abcpk1234m", QStringLiteral("ABCPK1234M")},
        {0, w().Text1[15], "Tax@Acme.Example", QStringLiteral("tax@acme.example")},
        {0, w().Text1[7], "11a0-02", QStringLiteral("110-02")},           // digits and the minus only
        {0, w().Text1[7], "1234567", QStringLiteral("123456")},           // six characters at most
        {3, w().txtFileAck, "ab12c", QStringLiteral("AB12C")},
        {3, w().txtF27[11], "12x3", QStringLiteral("123")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        w().EnableTab(c.page);
        c.box->clear();
        QTest::keyClicks(c.box, QString::fromLatin1(c.typed));
        EXPECT_EQ(c.box->text(), c.shown);
    }
    w().hide();
}

TEST_F(Salary24DeductorPage, LeavingABoxChecksWhatItHolds) {
    // The responsible person's PAN: empty or of the right form passes.
    const std::pair<QString, bool> pans[] = {
        {QString(), true}, {QStringLiteral("ABCPK1234M"), true}, {QStringLiteral("ABCXK1234M"), false},
        {QStringLiteral("ABC"), false}};
    for (const auto& [pan, ok] : pans) {
        w().Text1[23]->setText(pan);
        if (!ok) DialogScript::answerMessage(MsgResult::OK);
        EXPECT_EQ(w().checkResponsiblePan(), ok) << pan.toStdString();
        if (!ok) EXPECT_EQ(DialogScript::messages().last(), QStringLiteral("Enter Valid PAN FORMAT XXXXX9999X"));
    }
    // The date boxes tell, and let the focus go on.
    w().txtF27[6]->setText(QStringLiteral("31/02/2024"));
    DialogScript::answerMessage(MsgResult::OK);
    w().checkDateBox(w().txtF27[6]);
    EXPECT_EQ(DialogScript::log().last().title, QStringLiteral("Invalid Date"));
    w().txtF27[6]->setText(QStringLiteral("29/02/2024"));
    w().checkDateBox(w().txtF27[6]);   // no message
    // A year end longer than four characters is refused.
    w().Text1[3]->setMaxLength(10);
    w().Text1[3]->setText(QStringLiteral("20245"));
    DialogScript::answerMessage(MsgResult::OK);
    EXPECT_FALSE(w().Text1_Validate());
    EXPECT_EQ(DialogScript::messages().last(), QStringLiteral("Invalid Previous Year Ending."));
    EXPECT_EQ(w().Text1[1]->text(), QStringLiteral("2024-25"));
}

TEST_F(Salary24DeductorPage, TheForm27ADateBoxesTakeDatesTypedWithOrWithoutSlashes) { typeTheForm27ADateBoxes(); }

// The keys typed on after a deductor is picked from its list reach the
// page's first answer (the TAN the pick shows takes none), at a typist's
// speed as slowly: "y" answers the change of address.
TEST_F(Salary24DeductorPage, KeysTypedAfterTheDeductorsPickReachThePagesFirstAnswer) {
    for (int ms : {tds::test::kSlowTypistMs, 12}) {
        SCOPED_TRACE(std::to_string(ms) + " ms a key");
        TearDown();
        SetUp();
        w().show();
        QApplication::setActiveWindow(&w());
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w()));
        ASSERT_EQ(w().Combo1[0]->currentIndex(), -1);
        tds::test::listsClosedByTheirKeys(1);
        tds::test::clickThenTypeKeys(w().Text1[0], tds::test::keysOf(QStringLiteral("acme\ry")), ms);
        EXPECT_EQ(DialogScript::pending(), 0);
        EXPECT_EQ(w().DeductorCode, 1);
        EXPECT_EQ(w().Text1[14]->text(), QStringLiteral("DELA12345B"));
        EXPECT_EQ(QApplication::focusWidget(), w().Combo1[0]);
        EXPECT_EQ(w().Combo1[0]->currentText(), QStringLiteral("Yes"));
    }
}
