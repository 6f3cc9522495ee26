// Statement files written by the editors' writers, imported into an empty
// database, loaded again through the editors and written again: the same
// bytes.
#include "fvu_editors.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QTest>

#include "platform/ui/grid.h"
#include "returns/etds/deductee.h"
#include "returns/nonsalary/DeducteeColumns.h"
#include "returns/nonsalary/DeducteeGrid.h"
#include "returns/nonsalary/DeducteeRows.h"
#include "shell/frmMain.h"
#include "transfer/frmFVUImport.h"

namespace fvu_test {

// The statistics labels of the import window, as they read.
QStringList statLabels(const tds::transfer::frmFVUImport& w) {
    QStringList s;
    for (QLabel* l : w.Lbl_FVUStat) s << l->text();
    return s;
}

class RoundTripTest : public FVUTest {
protected:
    QByteArray writtenByEditor(int command, const QString& yearEnd, int quarterIndex, const QString& path) {
        return writtenByNonSalaryEditor(db(), command, yearEnd, quarterIndex, path);
    }

    // Written from `in`, imported into an emptied database, loaded through
    // the editor (opened by `command`) and written again: the same lines.
    void roundTrip(const StatementFileInput& in, int command) {
        const QString first = out_ + QStringLiteral("/first.txt");
        const auto written = tds::nonsalary::WriteStatementFile(in, first, db());
        ASSERT_TRUE(written.written()) << written.message.toStdString();
        emptyDatabase();
        const auto r = import(first);
        ASSERT_TRUE(r.imported()) << r.message.toStdString();
        expectSameLines(readAll(first), writtenByEditor(command, in.yearEnd, in.quarterIndex, out_ + QStringLiteral("/again.txt")));
    }
};

TEST_F(RoundTripTest, Form27QOfANonResidentComesBackByteForByte) {
    addDeductee(22, "Marie Curie", "AAAPC3333D");
    addDeductee(23, "Hans Weber", "PANNOTAVBL");
    roundTrip(input27Q(), 4012);
    EXPECT_EQ(value("SELECT Natr_Remit_ID || '/' || Remit_CtryCode || '/' || TDSRatebyIT_DTAA || '/' || Ack_15CCA "
                    "FROM Deductee_Trans WHERE Pan = 'AAAPC3333D'"),
              "28/33/A/ACK15CA002");
    EXPECT_EQ(value("SELECT QUARTER FROM Deductee_Trans WHERE Pan = 'AAAPC3333D'"), "Q1");
    // Code 2 of the 27Q list is an individual: stored as the editor keeps it,
    // and the master keeps the type that gives code 2 again (type 1).
    EXPECT_EQ(value("SELECT DEDUCTCODE || '/' || m.DeducteeType FROM Deductee_Trans t JOIN DEDUCTEE_MASTER m "
                    "ON m.DECODE = t.DECODE WHERE t.Pan = 'AAAPC3333D'"),
              "2/1");
}

TEST_F(RoundTripTest, Form27EQOfACollectionComesBackByteForByte) {
    addDeductee(31, "Bharat Motors", "AAAPB4444E");
    roundTrip(input27EQ(), 4013);
    EXPECT_EQ(value("SELECT TOTVALPUR || '/' || CollctOptOutTaxReg115BAC1A FROM Deductee_Trans"), "5000000/Y");
}

TEST_F(RoundTripTest, Form26QWithTwoChallansAndThreeDeducteesComesBackByteForByte) {
    addDeductee(11, "Ravi Transport", "AAAPR1111A");
    addDeductee(12, "Asha Consultants", "AAAPA2222B");
    addDeductee(13, "Kiran Carriers", "PANNOTAVBL");
    const QString first = out_ + QStringLiteral("/first.txt");
    const auto written = tds::nonsalary::WriteStatementFile(input26Q(), first, db());
    ASSERT_TRUE(written.written()) << written.message.toStdString();

    emptyDatabase();
    const auto r = import(first);
    ASSERT_TRUE(r.imported()) << r.message.toStdString();
    EXPECT_EQ(r.stats.challans, 2);
    EXPECT_EQ(r.stats.deductionRows, 3);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DEDUCTEE_MASTER")), 3);

    expectSameLines(readAll(first), writtenByEditor(4010, QStringLiteral("2025"), 2, out_ + QStringLiteral("/again.txt")));
}

// A statement with paise in its deductee rows' tax (as files of other
// programs carry them): each row's "Total Tax Deducted" is the sum of its
// parts to the paisa when the editor writes the statement again (byte for
// byte), shows it, and saves the rows. (It showed 1.00, and our own check
// refused the file the editor wrote.)
TEST_F(RoundTripTest, PaiseOfAnImportedRowAreShownSavedAndWrittenWhole) {
    addDeductee(11, "Ravi Transport", "AAAPR1111A");
    addDeductee(12, "Asha Consultants", "AAAPA2222B");
    addDeductee(13, "Kiran Carriers", "PANNOTAVBL");
    StatementFileInput in = input26Q();
    namespace N = tds::nonsalary;
    // Kiran's row: 1.28 of tax and 0.05 of cess, 1.33 in all; the first
    // challan's rows sum to 1001.33 (1001.28 of tax, 0.05 of cess).
    QStringList& kiran = in.deducteeRows[2];
    kiran[N::ColTds] = "1.28";
    kiran[N::ColCess] = "0.05";
    kiran[N::ColTotalTaxDeducted] = kiran[N::ColTotalTaxDeposited] = "1.33";
    in.challanRows[0][25] = "1001.33";
    in.challanRows[0][26] = "1001.28";
    in.challanRows[0][28] = "0.05";
    const QString first = out_ + QStringLiteral("/first.txt");
    const auto written = tds::nonsalary::WriteStatementFile(in, first, db());
    ASSERT_TRUE(written.written()) << written.message.toStdString();
    emptyDatabase();
    ASSERT_TRUE(import(first).imported());

    // Written again from the editor as it shows the statement: the same
    // lines (the challan's sums agree with its rows, so our check passes it).
    expectSameLines(readAll(first), writtenByEditor(4010, in.yearEnd, in.quarterIndex, out_ + QStringLiteral("/again.txt")));
    Frm2627_Q_NewLatest* w = Frm2627_Q_NewLatest::instance();
    ASSERT_TRUE(w);
    int row = 0;
    for (int r = 1; r < w->flx->Rows(); ++r)
        if (w->flx->TextMatrix(r, N::ColDeducteeName).compare("Kiran Carriers", Qt::CaseInsensitive) == 0) row = r;
    ASSERT_GT(row, 0);
    EXPECT_EQ(w->flx->TextMatrix(row, N::ColTotalTaxDeducted), "1.33");
    EXPECT_EQ(w->flx->TextMatrix(row, N::ColTds), "1.28");
    // Saved through the editor, the parts stay as they were.
    QTest::mouseClick(w->CmdSaveDed, Qt::LeftButton);
    EXPECT_EQ(value("SELECT AmtDed || '/' || DEDCESS || '/' || DEDTOTTAXDEPO FROM Deductee_Trans WHERE DECODE = "
                    "(SELECT DECODE FROM DEDUCTEE_MASTER WHERE upper(DNAME) = 'KIRAN CARRIERS')"),
              "1.28/0.05/1.33");
    // The total the entry works out again is the same sum.
    tds::nonsalary::RecomputeTotalTaxDeducted(*w->flx, row);
    EXPECT_EQ(w->flx->TextMatrix(row, N::ColTotalTaxDeducted), "1.33");
    delete w;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace fvu_test

namespace fvu_test {

// The import's end is told over the window's counts and in the main
// window's status line, with no box to answer; `questions` is how many
// boxes the import asks on its way (each answered by the caller).
void importAndExpectItTold(tds::transfer::frmFVUImport& w, int questions = 0) {
    using tds::ui::DialogScript;
    QStatusBar* line = frmMain::instance()->statusBar();
    line->clearMessage();
    const qsizetype before = DialogScript::messages().size();
    const int pending = DialogScript::pending();
    QTest::mouseClick(w.CMD_Import, Qt::LeftButton);
    EXPECT_EQ(DialogScript::messages().size(), before + questions)
        << DialogScript::messages().mid(before).join(u'|').toStdString();
    EXPECT_EQ(DialogScript::pending(), pending - questions);
    EXPECT_TRUE(DialogScript::unexpected().isEmpty()) << DialogScript::unexpected().join(u'|').toStdString();
    EXPECT_EQ(line->currentMessage(), tds::transfer::kImportedMessage);
    EXPECT_FALSE(w.Lbl_Importing->isHidden());
    EXPECT_EQ(w.Lbl_Importing->text(), tds::transfer::kImportedMessage);
}

// Tools > "&Import FVU, TDS and Text File" as a user goes through it: the
// file chosen, its facts and header rows shown, the import with its
// statistics, and the statement then found in its editor.
TEST_F(RoundTripTest, TheImportWindowBringsInAFileThatTheEditorThenShows) {
    using tds::ui::DialogScript;
    using tds::ui::MsgResult;
    addDeductee(11, "Ravi Transport", "AAAPR1111A");
    addDeductee(12, "Asha Consultants", "AAAPA2222B");
    addDeductee(13, "Kiran Carriers", "PANNOTAVBL");
    const QString first = out_ + QStringLiteral("/first.txt");
    ASSERT_TRUE(tds::nonsalary::WriteStatementFile(input26Q(), first, db()).written());
    emptyDatabase();

    tds::transfer::RegisterFVUImportCommands();
    bool driven = false;
    DialogScript::answerModal([&](QDialog& d) {
        auto* w = qobject_cast<tds::transfer::frmFVUImport*>(&d);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->windowTitle(), "Import data from FVU file");
        EXPECT_FALSE(w->CMD_Import->isEnabled());
        DialogScript::answerOpenFile(first);
        QTest::mouseClick(w->CMD_Browse, Qt::LeftButton);
        EXPECT_EQ(w->Lbl_FrmNo->text(), "26Q");
        EXPECT_EQ(w->Lbl_Type->text(), "Regular");
        EXPECT_EQ(w->Lbl_Qtr->text(), "3rd Quarter");
        EXPECT_EQ(w->Lbl_FCretd->text(), QDate::currentDate().toString("dd/MM/yyyy"));
        std::map<QString, QString> rows;
        for (int r = 0; r < w->Grd_Statcs->rowCount(); ++r)
            rows[w->Grd_Statcs->item(r, 0)->text()] = w->Grd_Statcs->item(r, 1)->text();
        EXPECT_EQ(rows["TAN"], "MUMA01234B");
        EXPECT_EQ(rows["Name of Company/Person"], "ACME TRADERS");
        EXPECT_EQ(rows["Assessment Year"], "2025-26");
        EXPECT_EQ(rows["Branch/ Division"], "Fort Branch");
        ASSERT_TRUE(w->CMD_Import->isEnabled());
        EXPECT_TRUE(w->CMD_Browse->isEnabled());

        importAndExpectItTold(*w);
        EXPECT_EQ(statLabels(*w), (QStringList{"2", "1210.00", "3", "52500.00", "1205.00", "1205.00", "0", "0"}));
        EXPECT_EQ(w->ProBarDedutee->value(), 3);
        EXPECT_EQ(w->ProBarChalln->value(), 2);
        EXPECT_TRUE(w->CMD_Close->isEnabled());
        QTest::mouseClick(w->CMD_Close, Qt::LeftButton);
        driven = true;
    });
    tds::shell::Dispatcher::execute(tds::transfer::kFVUImportCommand);
    ASSERT_TRUE(driven);
    EXPECT_FALSE(db().inTransaction());

    // The editor shows the statement: written again, it is the same file.
    const QByteArray again = writtenByEditor(4010, QStringLiteral("2025"), 2, out_ + QStringLiteral("/again.txt"));
    EXPECT_EQ(again, readAll(first));
}

// The counts and sums of the file chosen show as soon as it is read,
// before the import, and are the ones the import then gives (they showed
// only after it, the sums blank before it), and Browse takes another file
// without closing the window (it was disabled after the first): the file
// chosen last is the one imported, and a third may follow the import.
TEST_F(RoundTripTest, TheImportWindowShowsTheCountsOfTheFileChosenAndTakesAnotherWithoutClosing) {
    using tds::ui::DialogScript;
    using tds::ui::MsgResult;
    const QString q26 = out_ + QStringLiteral("/q26.txt"), q27 = out_ + QStringLiteral("/q27.txt");
    addStatementDeductees();
    ASSERT_TRUE(tds::nonsalary::WriteStatementFile(input26Q(), q26, db()).written());
    ASSERT_TRUE(tds::nonsalary::WriteStatementFile(input27Q(), q27, db()).written());
    emptyDatabase();
    tds::transfer::RegisterFVUImportCommands();
    bool driven = false;
    DialogScript::answerModal([&](QDialog& d) {
        auto* w = qobject_cast<tds::transfer::frmFVUImport*>(&d);
        ASSERT_NE(w, nullptr);
        auto stats = [&] { return statLabels(*w); };
        struct Step { QString file, form; QStringList counts; } steps[] = {
            {q26, "26Q", {"2", "1210.00", "3", "52500.00", "1205.00", "1205.00", "0", "0"}},
            {q27, "27Q", {"1", "8000.00", "2", "63333.00", "8000.00", "8000.00", "0", "0"}},
        };
        for (const Step& s : steps) {
            SCOPED_TRACE(s.form.toStdString());
            ASSERT_TRUE(w->CMD_Browse->isEnabled());
            DialogScript::answerOpenFile(s.file);
            QTest::mouseClick(w->CMD_Browse, Qt::LeftButton);
            EXPECT_EQ(w->Lbl_FrmNo->text(), s.form);
            EXPECT_EQ(stats(), s.counts);
            EXPECT_TRUE(w->CMD_Import->isEnabled());
        }
        // The file chosen last is imported.
        importAndExpectItTold(*w);
        EXPECT_EQ(stats(), steps[1].counts);
        // And another after it, in the same window.
        ASSERT_TRUE(w->CMD_Browse->isEnabled());
        DialogScript::answerOpenFile(q26);
        QTest::mouseClick(w->CMD_Browse, Qt::LeftButton);
        EXPECT_EQ(stats(), steps[0].counts);
        importAndExpectItTold(*w);
        QTest::mouseClick(w->CMD_Close, Qt::LeftButton);
        driven = true;
    });
    tds::shell::Dispatcher::execute(tds::transfer::kFVUImportCommand);
    ASSERT_TRUE(driven);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Deductee_Trans WHERE FMNo = '27'"), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Deductee_Trans WHERE FMNo = '26'"), 3);
}

} // namespace fvu_test

namespace fvu_test {

// A deductee brought in by the import, picked on a new row of another
// quarter's statement, gets the code its records had in the file: the
// master keeps the type that the editor's look-up turns back into it.
TEST_F(RoundTripTest, AnImportedDeducteePickedOnTheNextQuarterKeepsTheCodeOfTheFile) {
    using namespace tds::nonsalary;
    const DeducteePickLists saved = deducteePickLists();
    QString pick;
    deducteePickLists().showDeductees = [&](int, int, bool, int) { return pick; };
    deducteePickLists().showChSrNos = [](int, int, int, const QString&, const QString&, const QString&,
                                         tds::masters::StatementTables) {
        return QStringLiteral("900");
    };
    StatementFileInput q27e = input27EQ();
    q27e.deducteeRows[0][16] = "02";   // an individual buyer: code 2
    struct Case { StatementFileInput in; int command; int nextQuarter; };
    const Case cases[] = {{input26Q(), 4010, 3}, {input27Q(), 4012, 1}, {q27e, 4013, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in.formTag.toStdString());
        emptyDatabase();
        addStatementDeductees();
        const QString path = out_ + QStringLiteral("/picked.txt");
        ASSERT_TRUE(tds::nonsalary::WriteStatementFile(c.in, path, db()).written());
        emptyDatabase();
        const auto r = import(path);
        ASSERT_TRUE(r.imported()) << r.message.toStdString();
        // A challan of the other quarter for the new row.
        db().execute("INSERT INTO CHALLAN_TRANS (SRNO, CHSRNO, DRCODE, PREV_YEAR, FMNo, FQUARTER, QUARTER, SecCode, "
                     "AmtDed, TotDeposit) VALUES (900, 1, 1, ?, ?, ?, ?, ?, 100, 100)",
                     {c.in.yearEnd, c.in.formTag, c.nextQuarter + 1,
                      c.in.formTag == "27" ? QStringLiteral("Q%1").arg(c.nextQuarter + 1) : QStringLiteral("Y"),
                      c.in.challanRows[0][1]});
        tds::etds::DeducteeContext ctx;
        ctx.form = tds::etds::formOfTag(c.in.formTag);
        int checked = 0;
        for (const QByteArray& l : readAll(path).split('\n')) {
            const QStringList f = QString::fromLatin1(l).split(u'^');
            if (f.size() < 13 || f[1] != "DD") continue;
            pick = value("SELECT DECODE FROM DEDUCTEE_MASTER WHERE DNAME = ?", {f[12]});
            ASSERT_FALSE(pick.isEmpty()) << f[12].toStdString();
            tds::shell::Dispatcher::execute(c.command);
            Frm2627_Q_NewLatest* w = Frm2627_Q_NewLatest::instance();
            ASSERT_NE(w, nullptr);
            w->Text1[3]->setText(c.in.yearEnd);
            w->Combo1[3]->setCurrentIndex(c.nextQuarter);
            w->ChooseDeductor(QStringLiteral("1"));
            w->Combo1[0]->setCurrentIndex(1);   // the statement's questions answered
            w->Combo1[5]->setCurrentIndex(0);
            turnPage(*w, w->CmdPrevious);
            turnPage(*w, w->CmdNext);
            w->flx->setFocus();
            w->flx->select(1, ColChallanSrNo);
            QTest::keyClick(w->flx, Qt::Key_C);
            ASSERT_EQ(w->flx->TextMatrix(1, ColChallanSrNo), "1");
            w->flx->select(1, ColDeducteeName);
            QTest::keyClick(w->flx, Qt::Key_A);
            EXPECT_EQ(w->flx->TextMatrix(1, ColDeducteeName).toUpper(), f[12]);
            EXPECT_EQ(tds::etds::deducteeCodeField(w->flx->TextMatrix(1, ColDeducteeCode), ctx), f[7])
                << f[12].toStdString();
            delete w;
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            ++checked;
        }
        EXPECT_GE(checked, 1);
    }
    deducteePickLists() = saved;
}

} // namespace fvu_test

namespace fvu_test {

// A statement imported over itself, from the file the program writes of
// it, comes back as it was: every row the editor stored (key numbers
// aside) and everything the editor shows; of each form, with what the
// editor keeps that the file does not carry (the responsible person's
// father's name, a cheque number, the grossing up, empty 194N cells) and
// the designation as its box types it.
TEST_F(RoundTripTest, AStatementImportedOverItselfComesBackUnchanged) {
    struct Case {
        const char* name;
        int command;
        StatementFileInput in;
        std::vector<std::pair<int, const char*>> masters;
    };
    auto named = [](StatementFileInput in) {
        in.responsible.designation = "Director (Finance)";
        return in;
    };
    const Case cases[] = {
        {"26Q", 4010, named(input26Q()), {{11, "AAAPR1111A"}, {12, "AAAPA2222B"}, {13, "PANNOTAVBL"}}},
        {"27Q", 4012, named(input27Q()), {{22, "AAAPC3333D"}, {23, "PANNOTAVBL"}}},
        {"27EQ", 4013, named(input27EQ()), {{31, "AAAPB4444E"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        emptyDatabase();
        const StatementFileInput& in = c.in;
        for (const auto& [code, pan] : c.masters) addDeductee(code, QStringLiteral("Party %1").arg(code), QString::fromLatin1(pan));
        const QString first = out_ + QStringLiteral("/first.txt");
        ASSERT_TRUE(tds::nonsalary::WriteStatementFile(in, first, db()).written());
        emptyDatabase();
        for (const auto& [code, pan] : c.masters) addDeductee(code, QStringLiteral("Party %1").arg(code), QString::fromLatin1(pan));
        ASSERT_TRUE(import(first).imported());
        // The editor's own rows: the statement saved through it, with the
        // challans' type of tax chosen and cheque number typed, the deductee
        // rows by book entry "N" and not grossed up, and the father's name.
        db().execute("UPDATE CHALLAN_TRANS SET TaxAppl = CASE CHSRNO WHEN 1 THEN 'Non Company Deductees' "
                     "ELSE 'Company Deductees' END");
        db().execute("UPDATE DEDUCTOR_TRANS SET FName = 'Mohan Kumar', Desig = 'Director (Finance)'");
        auto shown = [&](bool save) {
            tds::shell::Dispatcher::execute(c.command);
            Frm2627_Q_NewLatest* w = Frm2627_Q_NewLatest::instance();
            QStringList cells;
            if (!w) return cells;
            w->Text1[3]->setText(in.yearEnd);
            w->Combo1[3]->setCurrentIndex(in.quarterIndex);
            w->ChooseDeductor(QStringLiteral("1"));
            for (QLineEdit* t : w->Text1) cells << t->text();
            turnPage(*w, w->CmdPrevious);
            if (save)
                for (int r = 1; r < w->Flx1->Rows(); ++r)
                    if (!w->Flx1->TextMatrix(r, w->ChlColSrNo).isEmpty()) w->Flx1->setTextMatrix(r, w->ChlColChequeNo, QStringLiteral("0"));
            for (int r = 1; r < w->Flx1->Rows(); ++r)
                for (int col = 0; col < w->Flx1->Cols(); ++col)
                    if (col != w->ChlColRowId) cells << QStringLiteral("challan %1/%2: %3").arg(r).arg(col).arg(w->Flx1->TextMatrix(r, col));
            if (save) QTest::mouseClick(w->CmdSaveChl, Qt::LeftButton);
            turnPage(*w, w->CmdNext);
            for (int r = 1; r < w->flx->Rows(); ++r)
                for (int col = 0; col < w->flx->Cols(); ++col)
                    if (col != tds::nonsalary::ColInternalSrNo)
                        cells << QStringLiteral("deductee %1/%2: %3").arg(r).arg(col).arg(w->flx->TextMatrix(r, col));
            if (save) {
                for (int r = 1; r < w->flx->Rows(); ++r)
                    if (!w->flx->TextMatrix(r, tds::nonsalary::ColDeducteeName).isEmpty()) {
                        w->flx->setTextMatrix(r, tds::nonsalary::ColBookEntry, QStringLiteral("N"));
                        w->flx->setTextMatrix(r, tds::nonsalary::ColGrossingUp, QStringLiteral("N"));
                    }
                QTest::mouseClick(w->CmdSaveDed, Qt::LeftButton);
            }
            delete w;
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return cells;
        };
        shown(true);
        auto stored = [&]() {
            return storedRows({"DEDUCTOR_TRANS", "CHALLAN_TRANS", "Deductee_Trans", "DEDUCTEE_MASTER", "DEDUCTOR_MASTER"});
        };
        const QStringList before = stored();
        const QStringList seen = shown(false);
        const QString again = out_ + QStringLiteral("/again.txt");
        const QByteArray written = writtenByEditor(c.command, in.yearEnd, in.quarterIndex, again);
        const auto r = import(again);
        ASSERT_TRUE(r.imported()) << r.message.toStdString();
        const QStringList after = stored();
        ASSERT_EQ(before.size(), after.size());
        for (int i = 0; i < before.size(); ++i) EXPECT_EQ(before[i], after[i]);
        const QStringList seenAgain = shown(false);
        ASSERT_EQ(seen.size(), seenAgain.size());
        for (int i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i], seenAgain[i]);
        EXPECT_EQ(writtenByEditor(c.command, in.yearEnd, in.quarterIndex, out_ + QStringLiteral("/third.txt")), written);
    }
}

} // namespace fvu_test

namespace fvu_test {

// The import of a file over a quarter that holds rows already asks first,
// naming the deductor, form, quarter and the rows it replaces; No leaves
// every row as it was and the window ready to import; Yes replaces them.
TEST_F(RoundTripTest, TheImportWindowAsksBeforeItReplacesTheRowsOfTheQuarter) {
    using tds::ui::DialogScript;
    using tds::ui::MsgResult;
    addDeductee(22, "Marie Curie", "AAAPC3333D");
    addDeductee(23, "Hans Weber", "PANNOTAVBL");
    const QString first = out_ + QStringLiteral("/first.txt");
    ASSERT_TRUE(tds::nonsalary::WriteStatementFile(input27Q(), first, db()).written());
    ASSERT_TRUE(import(first).imported());
    // The rows a user typed since: one more deduction row under the challan.
    db().execute("INSERT INTO Deductee_Trans (SRNO, DRCODE, PREV_YEAR, FMNo, QUARTER, FQUARTER, DECODE, CHSRNO, AmtDed) "
                 "VALUES (900, 1, '2025', '27', 'Q1', 1, 22, 1, 77)");
    const QStringList before = tds::test::everyRow(db());

    tds::transfer::RegisterFVUImportCommands();
    bool driven = false;
    DialogScript::answerModal([&](QDialog& d) {
        auto* w = qobject_cast<tds::transfer::frmFVUImport*>(&d);
        ASSERT_NE(w, nullptr);
        DialogScript::answerOpenFile(first);
        QTest::mouseClick(w->CMD_Browse, Qt::LeftButton);
        ASSERT_TRUE(w->CMD_Import->isEnabled());

        DialogScript::answerMessage(MsgResult::No);
        QTest::mouseClick(w->CMD_Import, Qt::LeftButton);
        ASSERT_FALSE(DialogScript::log().isEmpty());
        const tds::ui::DialogRecord asked = DialogScript::log().last();
        EXPECT_EQ(asked.text, "ACME TRADERS already holds the 27Q statement of the 1st Quarter of 2024-25: 1 challan row "
                              "and 3 deduction rows.\r\nImporting this file replaces all of them with the rows of the "
                              "file.\r\n\r\nDo you want to replace them?");
        EXPECT_EQ(asked.defaultButton, MsgResult::No);
        EXPECT_EQ(tds::test::everyRow(db()), before);
        EXPECT_TRUE(w->CMD_Import->isEnabled());
        EXPECT_TRUE(w->CMD_Close->isEnabled());

        DialogScript::answerMessage(MsgResult::Yes);
        importAndExpectItTold(*w, 1);
        QTest::mouseClick(w->CMD_Close, Qt::LeftButton);
        driven = true;
    });
    tds::shell::Dispatcher::execute(tds::transfer::kFVUImportCommand);
    ASSERT_TRUE(driven);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Deductee_Trans"), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Deductee_Trans WHERE AmtDed = 77"), 0);
}

} // namespace fvu_test

namespace fvu_test {

// A challan without deduction rows (12000 + 10400 + 17120 deposited, the
// rows 12000 and 17120): the import window shows the file's sums before
// the import and the same after it; every challan comes in with a section,
// the one before it in the file when the statement held none for it, so the
// editor's total of the challans is 39520.00 (it was 29120.00, the
// row-less challan left out); imported again over a statement that gives
// that challan its own section, the challan keeps it.
TEST_F(RoundTripTest, EveryImportedChallanHasASectionAndTheTotalsOnScreenAreTheRows) {
    using tds::ui::DialogScript;
    using tds::ui::MsgResult;
    addDeductee(11, "Ravi Transport", "AAAPR1111A");
    addDeductee(12, "Asha Consultants", "AAAPA2222B");
    StatementFileInput in = input26Q();
    auto challan = [](const char* serial, const char* section, const char* code, const char* tax, const char* annex) {
        return gridRow(30, {{0, serial}, {1, section}, {2, code}, {3, tax}, {9, tax}, {11, "0510308"},
                            {12, "07/11/2024"}, {13, "00123"}, {14, "N"}, {18, "200"}, {25, annex}, {26, annex}});
    };
    in.challanRows = {challan("1", "194C", "94C", "12000", "12000.00"), challan("2", "194J", "94J", "10400", "0.00"),
                      challan("3", "194C", "94C", "17120", "17120.00"), gridRow(30, {})};
    auto row = [](const char* serial, const char* name, const char* deCode, const char* paid, const char* tax) {
        return gridRow(52, {{0, serial}, {5, "94C"}, {12, name}, {13, deCode}, {16, "02"}, {18, paid},
                            {19, "15/10/2024"}, {21, "2"}, {22, tax}, {25, tax}, {26, tax}, {27, "15/10/2024"}, {49, "1"}});
    };
    in.deducteeRows = {row("1", "Ravi Transport", "11", "600000", "12000"), row("3", "Asha Consultants", "12", "856000", "17120"),
                       gridRow(52, {})};
    const QString path = out_ + QStringLiteral("/sections.txt");
    ASSERT_TRUE(tds::nonsalary::WriteStatementFile(in, path, db()).written());
    emptyDatabase();

    const QStringList sums = {"3", "39520.00", "2", "1456000.00", "29120.00", "29120.00", "0", "0"};
    tds::transfer::RegisterFVUImportCommands();
    bool driven = false;
    DialogScript::answerModal([&](QDialog& d) {
        auto* w = qobject_cast<tds::transfer::frmFVUImport*>(&d);
        ASSERT_NE(w, nullptr);
        auto stats = [&] { return statLabels(*w); };
        DialogScript::answerOpenFile(path);
        QTest::mouseClick(w->CMD_Browse, Qt::LeftButton);
        EXPECT_EQ(stats(), sums);
        importAndExpectItTold(*w);
        EXPECT_EQ(stats(), sums);
        QTest::mouseClick(w->CMD_Close, Qt::LeftButton);
        driven = true;
    });
    tds::shell::Dispatcher::execute(tds::transfer::kFVUImportCommand);
    ASSERT_TRUE(driven);

    auto challanPage = [&](const QStringList& sections) {
        tds::shell::Dispatcher::execute(4010);
        Frm2627_Q_NewLatest* w = Frm2627_Q_NewLatest::instance();
        ASSERT_NE(w, nullptr);
        w->Text1[3]->setText(in.yearEnd);
        w->Combo1[3]->setCurrentIndex(in.quarterIndex);
        w->ChooseDeductor(QStringLiteral("1"));
        turnPage(*w, w->CmdPrevious);
        QStringList shown;
        for (int r = 1; r <= 3; ++r) shown << w->Flx1->TextMatrix(r, 1);
        EXPECT_EQ(shown, sections);
        EXPECT_EQ(w->lblChAmtDed->text(), "Total Amount Deducted as per Challan Details : 39520.00");
        EXPECT_EQ(w->lblChTotTaxDed->text(), "Total Tax Deducted as per Deductee Details : 29120.00");
        delete w;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    challanPage({"194C", "194C", "194C"});
    db().execute("UPDATE CHALLAN_TRANS SET SecCode = '194J', CollCode = '94J' WHERE CHSRNO = 2");
    ASSERT_TRUE(import(path).imported());
    challanPage({"194C", "194J", "194C"});
}

} // namespace fvu_test
