// The e-file command's questions and refusals, and what a refused or failed
// file leaves behind: no file, no log row, no hand-over.
#include "efile_fixture.h"

#include <csignal>
#include <sys/resource.h>

#include "returns/nonsalary/GenEFile26_27.h"
#include "support/window_keys.h"

namespace efile_test {
namespace {

// A statement of one challan with one deductee row.
void fillSmall(Frm2627_Q_NewLatest* w) {
    fillGrid(w->Flx1, {{{0, "1"}, {1, "194C"}, {3, "100"}, {9, "100"}, {11, "0510308"}, {12, "07/10/2024"},
                        {13, "00123"}, {14, "N"}, {18, "200"}, {25, "100"}, {26, "100"}}});
    fillGrid(w->flx, {{{0, "1"}, {5, "94C"}, {12, "Ravi Transport"}, {13, "11"}, {16, "02"}, {18, "5000"},
                       {19, "15/09/2024"}, {21, "2"}, {22, "100"}, {25, "100"}, {26, "100"}, {27, "15/09/2024"},
                       {49, "1"}}});
}

class EFileCommand : public EFileTest {
protected:
    void SetUp() override {
        EFileTest::SetUp();
        addDeductor();
        addDeductee(11, QStringLiteral("AAAPR1111A"));
        w_ = open(4010);
        ASSERT_TRUE(w_);
        fillPages(w_);
        fillSmall(w_);
    }
    // Nothing of a statement file anywhere.
    void expectNothingWritten() {
        EXPECT_TRUE(QDir(out_).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty())
            << QDir(out_).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot).join(' ').toStdString();
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FILELOG")), 0);
        EXPECT_TRUE(utilityStarts().empty());
        EXPECT_FALSE(QFile::exists(tds::settings::programPath(QStringLiteral("rpu.bat"))));
        EXPECT_TRUE(w_->LastGenPath.isEmpty());
    }
    Frm2627_Q_NewLatest* w_ = nullptr;
};

} // namespace

TEST_F(EFileCommand, WithoutTheEarlierStatementAnswerNothingIsAsked) {
    w_->cmbRetrnFiledEarlier->setCurrentIndex(-1);
    DialogScript::answerMessage(MsgResult::OK);
    clickEFile(w_);
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Please Select 'Whether regular statement for Form26 filed for earlier period")});
    EXPECT_EQ(DialogScript::log().back().title, QStringLiteral("Velmar dIZO"));
    expectNothingWritten();
}

TEST_F(EFileCommand, UnverifiedChallansStopTheCommand) {
    tds::settings::setInstallationValue(tds::nonsalary::kChallanStatusPageSetting,
                                        QStringLiteral("https://portal.example/challan-status"));
    // No, then Yes: the portal's download page is opened.
    DialogScript::answerMessage(MsgResult::No);
    DialogScript::answerMessage(MsgResult::Yes);
    clickEFile(w_);
    EXPECT_EQ(messages(), (QStringList{QStringLiteral("Do you have Verified Challan Details from NSDL site?"),
                                       QStringLiteral("Do you want to Verify & Download Challan Details from NSDL site?")}));
    const auto opened = tds::process::recordedRequests();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].url.toString(), QStringLiteral("https://portal.example/challan-status"));
    expectNothingWritten();

    // No and No: verification is mandatory.
    tds::process::clearRecorded();
    DialogScript::answerMessage(MsgResult::No);
    DialogScript::answerMessage(MsgResult::No);
    DialogScript::answerMessage(MsgResult::OK);
    clickEFile(w_);
    EXPECT_TRUE(messages().last().startsWith(QStringLiteral("Challan Verification is mandatory for FVU Generation.")));
    // It says where the file comes from.
    EXPECT_TRUE(messages().last().contains(QStringLiteral("portal's \"Challan Status Inquiry\" page")))
        << messages().last().toStdString();
    EXPECT_TRUE(tds::process::recordedRequests().empty());
    expectNothingWritten();
}

// A cancelled challan status file says why nothing was made and where the
// file comes from; a cancelled save box ends the command silently.
TEST_F(EFileCommand, CancelledDialogsEndTheCommand) {
    DialogScript::answerMessage(MsgResult::Yes);
    DialogScript::answerOpenFile(QString());
    DialogScript::answerMessage(MsgResult::OK);
    clickEFile(w_);
    ASSERT_EQ(messages().size(), 2);
    EXPECT_TRUE(messages().last().startsWith(QStringLiteral("No challan status file (.csi) was chosen")));
    EXPECT_TRUE(messages().last().contains(QStringLiteral("portal's \"Challan Status Inquiry\" page")));
    DialogScript::answerMessage(MsgResult::Yes);
    DialogScript::answerOpenFile(csi_);
    DialogScript::answerSaveFile(QStringLiteral("   "));
    clickEFile(w_);
    EXPECT_EQ(messages().size(), 3);
    EXPECT_EQ(DialogScript::pending(), 0);
    expectNothingWritten();
}

// The save box proposes the statement's usual name: the TAN, the form, the
// quarter and the financial year.
TEST_F(EFileCommand, TheSaveBoxProposesTheStatementsName) {
    w_->Text1[15]->setText(QStringLiteral("MUMA01234B"));
    answerThrough(out_ + QStringLiteral("/chosen.txt"));
    clickEFile(w_);
    const auto& log = DialogScript::log();
    const auto save = std::find_if(log.begin(), log.end(), [](const tds::ui::DialogRecord& r) {
        return r.kind == tds::ui::DialogRecord::Kind::SaveFile;
    });
    ASSERT_NE(save, log.end());
    EXPECT_EQ(save->proposed, QStringLiteral("MUMA01234B_26Q_Q3_2024-25.txt"));
    EXPECT_TRUE(QFile::exists(out_ + QStringLiteral("/chosen.txt")));
}

// The output ends in ".txt" (kept in any case, added, or in place of another
// extension); the challan status file is taken as picked.
TEST_F(EFileCommand, FileNamesGetTheirExtensions) {
    struct Case { QString chosen, written; QString csi, csiUsed; };
    const Case cases[] = {
        {out_ + "/plain", out_ + "/plain.txt", out_ + "/status", out_ + "/status"},
        {out_ + "/done.txt", out_ + "/done.txt", out_ + "/STATUS.CSI", out_ + "/STATUS.CSI"},
        {out_ + "/LOUD.TXT", out_ + "/LOUD.TXT", out_ + "/s.Csi", out_ + "/s.Csi"},
        {out_ + "/third.doc", out_ + "/third.txt", out_ + "/x.zip", out_ + "/x.zip"},
    };
    for (const Case& c : cases) {
        tds::process::clearRecorded();
        answerThrough(c.chosen, c.csi);
        clickEFile(w_);
        EXPECT_TRUE(QFile::exists(c.written)) << c.written.toStdString();
        const auto starts = utilityStarts();
        ASSERT_EQ(starts.size(), 1u);
        EXPECT_EQ(starts[0].args.value(2), c.written);
        EXPECT_EQ(starts[0].args.value(8), c.csiUsed);
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FILELOG")), 4);
}

TEST_F(EFileCommand, AValueThatWouldBreakItsRecordIsRefusedByRowAndName) {
    struct Case { int col; QString value; QString named; };
    const Case cases[] = {{12, QStringLiteral("Ravi^Transport"), QStringLiteral("\"Deductee Name\"")},
                          {15, QStringLiteral("REF\r1"), QStringLiteral("\"Deductee Reference Number\"")},
                          {33, QStringLiteral("A\nB"), QStringLiteral("\"Remark\"")}};
    for (const Case& c : cases) {
        fillSmall(w_);
        w_->flx->setTextMatrix(1, c.col, c.value);
        answerThrough(out_ + QStringLiteral("/bad.txt"));
        clickEFile(w_);
        const QString shown = messages().last();
        EXPECT_TRUE(shown.startsWith(QStringLiteral("Deductee row 1: ") + c.named)) << shown.toStdString();
        EXPECT_EQ(DialogScript::log().back().title, QStringLiteral("Velmar e-TDS"));
        expectNothingWritten();
    }
    // A box of the deductor page is named as well.
    fillSmall(w_);
    w_->Text1[17]->setText(QStringLiteral("Fort^Branch"));
    answerThrough(out_ + QStringLiteral("/bad.txt"));
    clickEFile(w_);
    EXPECT_TRUE(messages().last().contains(QStringLiteral("\"Branch / Division\" holds a \"^\"")));
    expectNothingWritten();
}

TEST_F(EFileCommand, ChallansWithTheSameSerialAreRefused) {
    fillGrid(w_->Flx1, {{{0, "1"}, {1, "194C"}, {3, "100"}, {9, "100"}},
                        {{0, "01"}, {1, "194C"}, {3, "100"}, {9, "100"}}});
    expectRefusedFirst(w_, QStringLiteral("Duplicate Serial Number Found.\nChallan rows 1 and 2"));
    expectNothingWritten();
}

TEST_F(EFileCommand, AFileThatCannotBeWrittenLeavesNoFileNoLogRowAndNoHandOver) {
    // A folder that is not there.
    answerThrough(out_ + QStringLiteral("/missing/q3.txt"));
    clickEFile(w_);
    EXPECT_TRUE(messages().last().contains(QStringLiteral("missing/q3.txt"))) << messages().last().toStdString();
    EXPECT_TRUE(messages().last().startsWith(QStringLiteral(" Error: ")));
    expectNothingWritten();

    // A disk that refuses the rest of the file half way.
    std::vector<Fields> rows;
    for (int i = 0; i < 300; ++i)
        rows.push_back({{0, "1"}, {5, "94C"}, {12, QStringLiteral("Deductee %1").arg(i)}, {13, "11"}, {16, "02"}, {22, "10"},
                        {25, "10"}, {26, "10"}, {49, QString::number(i + 1)}});
    fillGrid(w_->flx, rows);
    // The challan's annexure as the editor fills it from those rows.
    w_->Flx1->setTextMatrix(1, 25, QStringLiteral("3000"));
    w_->Flx1->setTextMatrix(1, 26, QStringLiteral("3000"));
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit limit = old;
    limit.rlim_cur = 16 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    answerThrough(out_ + QStringLiteral("/big.txt"));
    clickEFile(w_);
    setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_TRUE(messages().last().startsWith(QStringLiteral(" Error: "))) << messages().last().toStdString();
    expectNothingWritten();
}

TEST_F(EFileCommand, Form27ADetailsChecksPansBeforeGoingOn) {
    // Column 1 ends the check's walk; column 14 holds the PAN.
    fillGrid(w_->flx, {{{1, "0510308"}, {14, "ABCDE1234F"}}, {{1, "0510308"}, {14, "NOTAPAN"}}});
    w_->EnableTab(1);
    const QString question = QStringLiteral("Invalid date reference(s) found. Please check Red Coloured Date "
                                            "reference(s).\r\nPAN is not valid.\r\nDo yo want Correct it now?");
    DialogScript::answerMessage(MsgResult::Yes);
    tds::test::mousePress(w_->cmd27ANew);
    EXPECT_EQ(messages(), QStringList{question});
    EXPECT_EQ(DialogScript::log().back().title, QStringLiteral("Velmar e-TDS : Validator"));
    EXPECT_EQ(w_->SSTab->currentIndex(), 1);

    DialogScript::answerMessage(MsgResult::No);
    tds::test::mousePress(w_->cmd27ANew);
    EXPECT_EQ(w_->SSTab->currentIndex(), 3);
    EXPECT_TRUE(w_->SSTab->isTabEnabled(3));
}

TEST_F(EFileCommand, ValidateStartsTheUtilityOnlyWhenItIsComplete) {
    const QString jar = tds::settings::programPath(QStringLiteral("TDS_FVU_STANDALONE.jar"));
    const QString bat = tds::settings::programPath(QStringLiteral("TDS_FVU.bat"));
    QFile(jar).open(QIODevice::WriteOnly);
    w_->EnableTab(3);
    DialogScript::answerMessage(MsgResult::OK);
    tds::test::mousePress(w_->cmdValidate);
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages()[0].startsWith("e-TDS file validation utility is not found.\n\nTDS_FVU.bat is not in the folder "))
        << messages()[0].toStdString();
    EXPECT_TRUE(utilityStarts().empty());

    QFile(bat).open(QIODevice::WriteOnly);
    tds::test::mousePress(w_->cmdValidate);
    const auto starts = utilityStarts();
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].args, (QStringList{QStringLiteral("-jar"), jar}));
}

// A challan status file that is empty, holds no challan status line, or
// cannot be read is refused naming it, and no statement file is written.
// (An empty .csi was taken without a word and the file written.)
TEST_F(EFileCommand, AChallanStatusFileWithoutAChallanIsRefused) {
    const struct { const char* name; QByteArray content; const char* why; } cases[] = {
        {"empty.csi", "", "is empty"},
        {"blank.csi", " \r\n\r\n", "is empty"},
        {"words.csi", "This is not the file\r\nfrom the TIN site 12345\r\n",
         "holds no challan status line (a challan's BSR code and date of deposit)"},
        {"no-date.csi", "0510308^99999999^00123\r\n", "holds no challan status line"},
        {"missing.csi", QByteArray(), "cannot be read"},
    };
    const QString inputs = dir_->file(QStringLiteral("inputs"));
    QDir().mkpath(inputs);
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        const QString file = inputs + QLatin1Char('/') + QLatin1String(k.name);
        if (QLatin1String(k.name) != QLatin1String("missing.csi")) {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(k.content);
        }
        DialogScript::answerMessage(MsgResult::Yes);
        DialogScript::answerOpenFile(file);
        DialogScript::answerMessage(MsgResult::OK);
        clickEFile(w_);
        EXPECT_EQ(DialogScript::pending(), 0);
        const QString shown = messages().last();
        EXPECT_TRUE(shown.startsWith(QStringLiteral("The challan status file %1 ").arg(QDir::toNativeSeparators(file))))
            << shown.toStdString();
        EXPECT_TRUE(shown.contains(QLatin1String(k.why))) << shown.toStdString();
        EXPECT_TRUE(shown.contains(QStringLiteral("No e-TDS file was generated."))) << shown.toStdString();
        expectNothingWritten();
    }
    // A file of the TIN site's kind goes through.
    answerThrough(out_ + QStringLiteral("/good.txt"));
    clickEFile(w_);
    EXPECT_TRUE(QFile::exists(out_ + QStringLiteral("/good.txt")));
}

} // namespace efile_test

namespace efile_test {

// A challan's tax typed with paise is told and not taken: the window, its
// label and the file's challan record and batch total then carry the one
// figure typed in whole rupees (117152 + 0 + 0 + 0 + 0 + fee 0 = 117152.00).
TEST_F(EFileCommand, AChallanTypedWithPaiseIsToldAndTheFileWritesTheWindowsFigure) {
    auto type = [&](int col, const QString& text) {
        w_->Flx1->setFocus();
        w_->Flx1->select(1, col);
        QTest::keyClicks(w_->Flx1, text.left(1));
        ASSERT_TRUE(w_->TxtGrd1->isOpen());
        QTest::keyClicks(w_->TxtGrd1->lineEdit(), text.mid(1));
        QTest::keyClick(w_->TxtGrd1->lineEdit(), Qt::Key_Return);
    };
    w_->EnableTab(2);   // the challan page
    ASSERT_EQ(w_->SSTab->currentIndex(), 2);
    const int tax = w_->ChlColTax;
    const qsizetype before = messages().size();
    DialogScript::answerMessage(MsgResult::OK);
    type(tax, QStringLiteral("117152.86"));
    ASSERT_EQ(messages().size(), before + 1);
    EXPECT_EQ(messages().last(), tds::etds::challanRupeesRefusal(QStringLiteral("117152.86")));
    EXPECT_TRUE(messages().last().startsWith(QStringLiteral("117152.86 has paise"))) << messages().last().toStdString();
    ASSERT_TRUE(w_->TxtGrd1->isOpen());
    EXPECT_EQ(w_->TxtGrd1->lineEdit()->text(), QStringLiteral("117152.86"));   // kept for mending
    QTest::keyClick(w_->TxtGrd1->lineEdit(), Qt::Key_Escape);
    EXPECT_EQ(w_->Flx1->TextMatrix(1, tax), QStringLiteral("100"));

    type(tax, QStringLiteral("117152"));
    EXPECT_EQ(w_->Flx1->TextMatrix(1, tax), QStringLiteral("117152.00"));
    EXPECT_EQ(w_->Flx1->TextMatrix(1, w_->ChlColTotal), QStringLiteral("117152.00"));
    EXPECT_TRUE(w_->lblChAmtDed->text().endsWith(QStringLiteral(" : 117152.00"))) << w_->lblChAmtDed->text().toStdString();

    const QString file = out_ + QStringLiteral("/paise.txt");
    answerThrough(file);
    clickEFile(w_);
    const QStringList lines = QString::fromLatin1(tds::test::readAll(file)).split(QStringLiteral("\r\n"));
    ASSERT_GE(lines.size(), 3) << messages().join(QStringLiteral(" | ")).toStdString();
    const QStringList bh = lines[1].split(u'^'), cd = lines[2].split(u'^');
    ASSERT_EQ(cd.value(1), QStringLiteral("CD"));
    EXPECT_EQ(cd.value(21), QStringLiteral("117152.00"));   // field 22, income tax
    EXPECT_EQ(cd.value(26), QStringLiteral("117152.00"));   // field 27, total of deposit
    EXPECT_EQ(bh.value(46), QStringLiteral("117152.00"));   // field 47, the batch's challan total
}

} // namespace efile_test
