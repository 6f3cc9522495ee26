// The e-file command's stops and its refusals: nothing is written, logged
// or handed to the validation utility unless the whole file was written.
#include "efile24_fixture.h"

#include <QTextStream>
#include <algorithm>

#include "shell/ValidationUtility.h"
#include "support/window_keys.h"

namespace efile24 {
namespace {

const Cells kChallan = {{ChlCol::SrNo, "1"},          {ChlCol::SecCode, "92B"},        {ChlCol::TDS, "500"},
                        {ChlCol::TotDeposit, "500"},  {ChlCol::BSRCode, "0510308"},    {ChlCol::DtDeposit, "07/05/2024"},
                        {ChlCol::ChallanNo, "10001"}, {ChlCol::BookEntry, "N"},        {ChlCol::MinorHeadCode, "200"}};
const Cells kDeduction = {{DedCol::ChSrNo, "1"},        {DedCol::SecCode, "92B"},      {DedCol::Name, "Anil Sharma"}, {DedCol::PAN, "ABCPS1234A"},
                          {DedCol::DtPayCredit, "30/04/2024"}, {DedCol::TDS, "500"},  {DedCol::DDRecNo, "1"}};
const Cells kEmployee = {{SD::SDRecNo, "1"}, {SD::Name, "Anil Sharma"}, {SD::PAN, "ABCPS1234A"},
                         {SD::GrossTotal, "500000"}, {SD::HiddenDecode, "11"}};

QString errorLog() {
    QFile f(tds::settings::programPath(QStringLiteral("errors.log")));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace

// The names as chosen: the challan status file is taken as picked (no
// ".csi" after "challans.zip"), the output chosen as "third.doc" is written
// and handed over as "third.txt".
TEST_F(EFile24Test, APickedFileIsTakenAsPickedAndTheOutputEndsInTxt) {
    addDeductor();
    fillPages("2024", 0);
    fillGrid(w().Flx1, {kChallan});
    fillGrid(w().flx, {kDeduction});
    tds::process::clearRecorded();
    const QString challanFile = dir_->file(QStringLiteral("challans.zip"));
    answerThrough(out_ + QStringLiteral("/third.doc"), challanFile);
    clickEFile();
    const QString output = out_ + QStringLiteral("/third.txt");
    EXPECT_EQ(messages().last(), QStringLiteral("File generated - ") + output);
    EXPECT_EQ(QDir(out_).entryList(QDir::Files), QStringList{QStringLiteral("third.txt")});
    const auto starts = tds::test::utilityStarts();
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].args.value(2), output);
    EXPECT_EQ(starts[0].args.value(8), challanFile);
}

// The save box proposes the statement's usual name, as every e-file
// command's does.
TEST_F(EFile24Test, TheSaveBoxProposesTheStatementsName) {
    addDeductor();
    fillPages("2024", 3);
    w().Text1[14]->setText(QStringLiteral("MUMA01234B"));
    fillGrid(w().Flx1, {kChallan});
    fillGrid(w().flx, {kDeduction});
    answerThrough(out_ + QStringLiteral("/chosen.txt"));
    clickEFile();
    const auto& log = DialogScript::log();
    const auto save = std::find_if(log.begin(), log.end(), [](const tds::ui::DialogRecord& r) {
        return r.kind == tds::ui::DialogRecord::Kind::SaveFile;
    });
    ASSERT_NE(save, log.end());
    EXPECT_EQ(save->proposed, QStringLiteral("MUMA01234B_24Q_Q4_2023-24.txt"));
}

// Each way the command stops before the writer: nothing is written or logged.
TEST_F(EFile24Test, StopsBeforeWritingWriteAndLogNothing) {
    addDeductor();
    tds::settings::setInstallationValue(QStringLiteral("Web/ChallanStatus"), QStringLiteral("https://portal.example/csi"));
    struct Case {
        const char* name;
        bool answered;                    // the earlier-statement question
        std::vector<MsgResult> answers;   // to the verification questions
        const char* challanFile;          // nullptr: no Open dialog
        const char* output;               // nullptr: no Save dialog
        QString lastMessage;
        bool portalOpened;
    };
    const Case cases[] = {
        {"unanswered", false, {}, nullptr, nullptr,
         "Please Select 'Whether regular statement for Form24 filed for earlier period", false},
        {"verify now", true, {MsgResult::No, MsgResult::Yes}, nullptr, nullptr,
         "Do you want to Verify & Download Challan Details from NSDL site?", true},
        {"not verified", true, {MsgResult::No, MsgResult::No}, nullptr, nullptr,
         "Challan Verification is mandatory for FVU Generation.", false},
        {"no challan file", true, {MsgResult::Yes}, "  ", nullptr, "No challan status file (.csi) was chosen", false},
        {"no output", true, {MsgResult::Yes}, "status", "", "Do you have Verified Challan Details from NSDL site?",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tds::process::clearRecorded();
        fillPages("2024", 0);
        fillGrid(w().Flx1, {kChallan});
        fillGrid(w().flx, {kDeduction});
        if (!c.answered) w().cmbRetrnFiledEarlier->setCurrentIndex(-1);
        if (!c.answered) DialogScript::answerMessage(MsgResult::OK);
        for (MsgResult r : c.answers) DialogScript::answerMessage(r);
        if (c.answers.size() == 2 && c.answers[1] == MsgResult::No) DialogScript::answerMessage(MsgResult::OK);
        // "status": the fixture's challan status file.
        if (c.challanFile)
            DialogScript::answerOpenFile(QLatin1String(c.challanFile) == QLatin1String("status") ? csi_
                                                                                                 : QString::fromUtf8(c.challanFile));
        if (c.challanFile && QString::fromUtf8(c.challanFile).trimmed().isEmpty())
            DialogScript::answerMessage(MsgResult::OK);
        if (c.output) DialogScript::answerSaveFile(QString::fromUtf8(c.output));
        clickEFile();
        EXPECT_EQ(DialogScript::pending(), 0);
        EXPECT_TRUE(messages().last().startsWith(c.lastMessage)) << messages().last().toStdString();
        // A stop for want of the challan status file says where it comes from.
        if (c.lastMessage.startsWith(QStringLiteral("Challan")) || c.lastMessage.startsWith(QStringLiteral("No ")))
            EXPECT_TRUE(messages().last().contains(QStringLiteral("\"Challan Status Inquiry\" page")));
        EXPECT_TRUE(QDir(out_).entryList(QDir::Files).isEmpty());
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FILELOG")), 0);
        EXPECT_TRUE(utilityStarts().empty());
        const auto requests = tds::process::recordedRequests();
        const bool portal = std::any_of(requests.begin(), requests.end(), [](const tds::process::Request& r) {
            return r.kind == tds::process::Request::Kind::Url && r.url.toString() == "https://portal.example/csi";
        });
        EXPECT_EQ(portal, c.portalOpened);
    }
}

// A file that cannot be created is reported as a failure: no file, no log
// row, no utility.
TEST_F(EFile24Test, WriterFailureLeavesNoFileNoLogRowAndStartsNothing) {
    addDeductor();
    fillPages("2024", 0);
    fillGrid(w().Flx1, {kChallan});
    fillGrid(w().flx, {kDeduction});
    const QString output = out_ + QStringLiteral("/missing/q1.txt");
    answerThrough(output);
    clickEFile();

    ASSERT_FALSE(messages().isEmpty());
    EXPECT_TRUE(messages().last().startsWith(QStringLiteral(" Error: The file cannot be created"))) << messages().last().toStdString();
    EXPECT_FALSE(QFile::exists(output));
    EXPECT_FALSE(QDir(out_ + QStringLiteral("/missing")).exists());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FILELOG")), 0);
    EXPECT_TRUE(utilityStarts().empty());
    EXPECT_FALSE(QFile::exists(DIZO_Main::RpuBatPath()));
    EXPECT_TRUE(errorLog().contains(QStringLiteral("Frm24_Q_NewLatest - GenEFile24")));
}

// An employee whose deductee code has no master row would take some other
// employee's category: the file is refused with the employee named, and a
// file of the same name written before stays as it was.
TEST_F(EFile24Test, EmployeeWithoutMasterRowIsRefusedByName) {
    addDeductor();
    addEmployee(11, QStringLiteral("Anil Sharma"), QStringLiteral("W"));
    fillPages("2024", 3);
    fillGrid(w().Flx1, {kChallan});
    fillGrid(w().flx, {kDeduction});
    Cells stranger = kEmployee;
    stranger[SD::Name] = "Chetan Das";
    stranger[SD::SDRecNo] = "2";
    stranger[SD::HiddenDecode] = "13";
    fillGrid(w().flxSal, {kEmployee, {}, stranger});

    const QString output = out_ + QStringLiteral("/q4.txt");
    {
        QFile old(output);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("earlier statement\r\n");
    }
    answerThrough(output);
    clickEFile();

    const QString message = messages().last();
    EXPECT_TRUE(message.contains(QStringLiteral("Salary row 3: \"Chetan Das\" (deductee code 13)"))) << message.toStdString();
    EXPECT_FALSE(message.contains(QStringLiteral("Anil Sharma")));
    EXPECT_TRUE(message.contains(QStringLiteral("The file is not written.")));
    EXPECT_EQ(readAll(output), QByteArray("earlier statement\r\n"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FILELOG")), 0);
    EXPECT_TRUE(utilityStarts().empty());
}

// An employee whose row carries what the regime does not allow (on the new
// regime, a blank answer from 2024 among them, its exemptions and
// deductions; on either, a standard deduction above the regime's or above
// the salary): the file
// is refused, naming the employee, the regime and the field; what the
// regime allows, or the same value under the other regime, is written.
TEST_F(EFile24Test, ANewRegimeRowCarryingWhatTheRegimeDisallowsIsRefusedByEmployeeAndField) {
    addDeductor();
    addEmployee(11, QStringLiteral("Anil Sharma"), QStringLiteral("M"));
    struct Case {
        const char *year, *regime;
        int col;
        const char *value, *field;   // field: nullptr when the file is written
        const char* regimeTaxed = "new";
        const char* salary = "500000";   // section 17(1)
    };
    // Up to the year end 2023 "Yes" chose the new regime; from 2024 "No".
    const Case cases[] = {
        {"2026", "No", SD::HRA10_13A, "100000", "House rent allowance [section 10(13A)]"},
        {"2026", "No", SD::Travel10_5, "20000", "Travel concession or assistance [section 10(5)]"},
        {"2026", "No", SD::Ded16_3, "2500", "Deduction u/s 16(iii)"},
        {"2026", "No", SD::C80, "50000", "Deduction 80C (Deductible Amount)"},
        {"2026", "No", SD::D80Gross, "25000", "Deduction 80D (Gross Amount)"},
        {"2026", "No", SD::IncomeOther, "-20000", "Income (including loss from house property)"},
        {"2023", "Yes", SD::Ded16_ia, "50000", "Deduction u/s 16(ia)"},
        {"2026", "No", SD::Ded16_ia, "75000", nullptr},
        {"2026", "No", SD::CCD2_80, "50000", nullptr},
        {"2026", "No", SD::Gratuity10_10, "300000", nullptr},
        {"2026", "Yes", SD::HRA10_13A, "100000", nullptr},
        {"2023", "No", SD::C80, "50000", nullptr},
        // A blank answer is the year's default regime: the new one from 2024.
        {"2026", "", SD::HRA10_13A, "100000", "House rent allowance [section 10(13A)]"},
        {"2023", "", SD::C80, "50000", nullptr},
        // The old regime's standard deduction is 50,000.
        {"2026", "Yes", SD::Ded16_ia, "75000", "Deduction u/s 16(ia)", "old"},
        {"2026", "Yes", SD::Ded16_ia, "50000", nullptr},
        {"2020", "", SD::Ded16_ia, "50000", nullptr},
        // Never more than the salary, on either regime.
        {"2026", "No", SD::Ded16_ia, "75000", "Deduction u/s 16(ia)", "new", "60000"},
        {"2026", "Yes", SD::Ded16_ia, "50000", "Deduction u/s 16(ia)", "old", "30000"},
        {"2026", "No", SD::Ded16_ia, "60000", nullptr, "new", "60000"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.year) + " " + c.regime + " " + std::to_string(c.col));
        fillPages(QString::fromLatin1(c.year), 3);
        fillGrid(w().Flx1, {kChallan});
        fillGrid(w().flx, {kDeduction});
        Cells employee = kEmployee;
        employee[SD::Regime] = QString::fromLatin1(c.regime);
        const int year = QString::fromLatin1(c.year).toInt();
        employee[SD::EmpFrom] = QStringLiteral("01/04/%1").arg(year - 1);
        employee[SD::EmpTo] = QStringLiteral("31/03/%1").arg(year);
        employee[SD::Sal17_1] = QString::fromLatin1(c.salary);
        employee[c.col] = QString::fromLatin1(c.value);
        fillGrid(w().flxSal, {employee});
        const QString output = out_ + QStringLiteral("/q4_%1.txt").arg(++n);
        answerThrough(output);
        clickEFile();
        const QString message = messages().last();
        if (!c.field) {
            EXPECT_EQ(message, QStringLiteral("File generated - ") + output);
            // The file states the regime the figures were worked under, a
            // blank answer as "N".
            const QStringList lines = QString::fromLatin1(readAll(output)).split(QStringLiteral("\r\n"));
            const auto sd = std::find_if(lines.begin(), lines.end(),
                                         [](const QString& l) { return l.section(u'^', 1, 1) == QLatin1String("SD"); });
            ASSERT_NE(sd, lines.end());
            if (year >= 2020)
                EXPECT_EQ(sd->section(u'^', 78, 78), *c.regime ? QString::fromLatin1(c.regime).left(1) : QStringLiteral("N"));
            continue;
        }
        EXPECT_TRUE(message.startsWith(QStringLiteral("Salary row 1: \"Anil Sharma\" is taxed under the %1 tax regime")
                                           .arg(QString::fromLatin1(c.regimeTaxed))))
            << message.toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral("\"%1").arg(QString::fromLatin1(c.field)))) << message.toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral("The file is not written."))) << message.toStdString();
        EXPECT_FALSE(QFile::exists(output));
    }
}

// A value that holds the separator or a line break would shift the fields
// of its record: the file is refused, naming the value and its row.
TEST_F(EFile24Test, SeparatorOrLineBreakInAValueIsRefusedNamingValueAndRow) {
    addDeductor();
    addEmployee(11, QStringLiteral("Anil Sharma"), QStringLiteral("W"));
    struct Case {
        const char* name;
        int grid;   // 0 challans, 1 deductions, 2 salary details
        int column;
        QString value;
        QStringList named;
    };
    const Case cases[] = {
        {"caret", 0, ChlCol::Remarks, "A^B", {"Challan row 1", "\"Remarks\"", "a \"^\"", "A^B"}},
        {"line feed", 1, DedCol::Name, "Anil\nSharma", {"Deductee row 1", "\"Employee Name\"", "a line feed", "Anil<LF>Sharma"}},
        {"carriage return", 2, SD::LandlordPAN1 + 1, "Land\rlord",
         {"Salary row 1 (Anil Sharma)", "\"Name of landlord 1\"", "a carriage return", "Land<CR>lord"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fillPages("2024", 3);
        Cells challan = kChallan, deduction = kDeduction, employee = kEmployee;
        (c.grid == 0 ? challan : c.grid == 1 ? deduction : employee)[c.column] = c.value;
        fillGrid(w().Flx1, {challan});
        fillGrid(w().flx, {deduction});
        fillGrid(w().flxSal, {employee});
        const QString output = out_ + QStringLiteral("/bad.txt");
        answerThrough(output);
        clickEFile();
        const QString message = messages().last();
        for (const QString& part : c.named) EXPECT_TRUE(message.contains(part)) << message.toStdString() << " / " << part.toStdString();
        EXPECT_FALSE(QFile::exists(output));
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FILELOG")), 0);
        EXPECT_TRUE(utilityStarts().empty());
    }
}

TEST_F(EFile24Test, ValidateButtonStartsTheUtilityOfTheYearEnd) {
    struct Case {
        const char* year;
        const char* jar;
        const char* batch;
    };
    const Case cases[] = {{"2011", "TDS_FVU_STANDALONE.jar", "TDS_FVU.bat"},
                          {"2010", "TDS_FVU_STANDALONE_2.133.jar", "TDS_FVU_2.133.bat"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.year);
        tds::process::clearRecorded();
        w().PrevYear = c.year;
        const QString jar = tds::settings::programPath(QString::fromLatin1(c.jar));
        const QString batch = tds::settings::programPath(QString::fromLatin1(c.batch));
        // Without the batch file the utility is incomplete.
        QFile(jar).open(QIODevice::WriteOnly);
        DialogScript::answerMessage(MsgResult::OK);
        w().EnableTab(3);
        tds::test::mousePress(w().cmdValidate);
        EXPECT_TRUE(messages().last().startsWith("e-TDS file validation utility is not found.\n\n" +
                                                 QString::fromLatin1(c.batch) + " is not in the folder "))
            << messages().last().toStdString();
        EXPECT_TRUE(utilityStarts().empty());

        QFile(batch).open(QIODevice::WriteOnly);
        tds::test::mousePress(w().cmdValidate);
        const auto starts = utilityStarts();
        ASSERT_EQ(starts.size(), 1u);
        EXPECT_EQ(starts[0].args, (QStringList{"-jar", jar}));
        QFile::remove(jar);
        QFile::remove(batch);
    }
}

} // namespace efile24
