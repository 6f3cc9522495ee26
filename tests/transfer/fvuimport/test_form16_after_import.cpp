// A fourth-quarter 24Q statement file imported into an emptied database:
// each imported salary row has the employee's annual Form 16 row the salary
// page's save stores for the same row, so that the certificate generator
// prints every employee's Form 16 straight after the import; an employee
// whose row is missing is named, and no empty preview is shown.
#include "fvu_editors.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "certgen/CertgenState.h"
#include "certgen/frm_16_Generator.h"
#include "platform/ui/grid.h"
#include "returns/salary/GenEFile24.h"
#include "returns/salary/SalaryDetailsColumns.h"
#include "returns/salary/SalaryDetailsData.h"

namespace fvu_test {

using G = tds::certgen::frm_16_Generator;
using tds::ui::DialogScript;

class Form16AfterImport : public FVUTest {
protected:
    void SetUp() override {
        FVUTest::SetUp();
        DIZO_Main::PrevEnd = QStringLiteral("2024");
        ASSERT_TRUE(dir_->copyLayout(QStringLiteral("f16_Q_Annual_2019_Onward.html")));
        savedList_ = G::deductorList();
    }
    void TearDown() override {
        w_.reset();
        scope_.reset();
        run_.reset();
        G::deductorList() = savedList_;
        FVUTest::TearDown();
    }

    // The statement written by the salary editor's writer, imported into
    // an emptied database.
    void importStatement() {
        for (const auto& [code, name, pan] : {std::tuple{11, "ANIL SHARMA", "ABCPS1234A"},
                                              std::tuple{12, "BEENA RAO", "ABCPR5678B"}})
            db().execute(QStringLiteral("INSERT INTO DEDUCTEE_MASTER (DECODE, DNAME, PAN, Ded_Category, DrCode, GCODE) "
                                        "VALUES (?, ?, ?, 'W', 1, 0)"),
                         {code, QString::fromLatin1(name), QString::fromLatin1(pan)});
        const QString file = out_ + QStringLiteral("/q4.txt");
        const auto written = tds::salary::WriteStatementFile24(input24Q(), file, db());
        ASSERT_TRUE(written.written()) << written.message.toStdString();
        emptyDatabase();
        db().execute(QStringLiteral("DELETE FROM FORM_16_Annual"));
        const auto r = import(file);
        ASSERT_TRUE(r.imported()) << r.message.toStdString();
        ASSERT_EQ(r.stats.salaryRows, 2);
        drCode_ = r.drCode;
    }
    // The annual Form 16 rows, without their row numbers, by employee name.
    QStringList annualRows() { return storedRows({"FORM_16_Annual"}); }
    QString employeeCode(const char* name) {
        return value(QStringLiteral("SELECT DECODE FROM DEDUCTEE_MASTER WHERE DNAME = ?"), {QString::fromLatin1(name)});
    }

    // The generator of a run on the program's database, its deductor
    // chosen and every employee ticked, printing to `pdf()`.
    G& generator() {
        run_ = std::make_unique<tds::certgen::Run>();
        run_->OpenDataPath(tds::settings::mainDatabasePath());
        run_->state.PrevEnd = QStringLiteral("2024");
        run_->state.FormName = QStringLiteral("16");
        scope_.emplace(*run_);
        G::deductorList() = [this](int, int, bool) { return QString::number(drCode_); };
        w_ = std::make_unique<G>(QStringLiteral("16"));
        w_->ReportTarget.destination = tds::report::Destination::PdfFile;
        w_->ReportTarget.pdfPath = pdf();
        w_->show();
        QTest::keyClick(w_->txtDeductor, Qt::Key_A);   // opens the pick list
        QTest::mouseClick(w_->chkSelAll, Qt::LeftButton, {}, QPoint(8, w_->chkSelAll->height() / 2));
        return *w_;
    }
    QString pdf() const { return dir_->file(QStringLiteral("form16.pdf")); }

    qint64 drCode_ = 0;
    std::unique_ptr<tds::certgen::Run> run_;
    std::optional<tds::certgen::RunScope> scope_;
    std::unique_ptr<G> w_;
    G::DeductorList savedList_;
};

TEST_F(Form16AfterImport, EveryImportedSalaryRowPrintsItsForm16) {
    importStatement();
    const QStringList imported = annualRows();
    ASSERT_EQ(imported.size(), 2) << imported.join(u'\n').toStdString();

    G& w = generator();
    ASSERT_EQ(w.TickedEmployees().size(), 2u);
    QTest::mouseClick(w.cmdCertgen, Qt::LeftButton);
    ASSERT_TRUE(QFile::exists(pdf())) << DialogScript::messages().join(u'\n').toStdString();
    const QString text = tds::test::pdfText(pdf()).simplified();
    ASSERT_FALSE(text.isEmpty()) << "the printed PDF could not be read back as text";
    // Each employee's certificate with the figures of his imported row.
    for (const char* s : {"ANIL SHARMA", "ABCPS1234A", "BEENA RAO", "ABCPR5678B", "600000.00", "900000.00",
                          "ACME SALARIES LTD", "DELA01234B"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(s))) << s << "\n" << text.toStdString();
    EXPECT_EQ(text.count(QStringLiteral("FORM NO. 16")), 2) << text.toStdString();
    w_.reset();
    scope_.reset();
    run_.reset();

    // The rows the import stored are the ones the salary page's save stores
    // for the rows as the page loads them.
    db().execute(QStringLiteral("DELETE FROM FORM_16_Annual"));
    const tds::salary::StatementKey key{int(drCode_), QStringLiteral("2024"), 4};
    tds::salary::SalaryRows rows = tds::salary::freshSalaryRows();
    ASSERT_EQ(tds::salary::LoadSalaryDetails(db(), key, rows), tds::salary::SalarySource::Stored);
    tds::salary::ShowAsThePageWroteThem(rows, key.prevYear);
    ASSERT_EQ(tds::salary::SaveSalaryDetails(db(), key, rows), -1);
    EXPECT_EQ(annualRows(), imported);
}

// Fewer certificates than employees ticked: the missing ones are named
// with what is missing; with none at all nothing is printed.
TEST_F(Form16AfterImport, AnEmployeeWithoutHisAnnualRowIsNamed) {
    importStatement();
    db().execute(QStringLiteral("DELETE FROM FORM_16_Annual WHERE DECODE = ?"), {employeeCode("BEENA RAO")});
    G& w = generator();
    DialogScript::answerMessage(tds::ui::MsgResult::OK);
    QTest::mouseClick(w.cmdCertgen, Qt::LeftButton);
    ASSERT_FALSE(DialogScript::messages().isEmpty());
    const QString told = DialogScript::messages().back();
    EXPECT_TRUE(told.startsWith(QStringLiteral("Form No.16 is printed without these employees:"))) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("BEENA RAO (code %1)").arg(employeeCode("BEENA RAO")))) << told.toStdString();
    EXPECT_FALSE(told.contains(QStringLiteral("ANIL SHARMA"))) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("salary details of the quarter 4 statement of the year 2023-24")));
    const QString text = tds::test::pdfText(pdf()).simplified();
    EXPECT_TRUE(text.contains(QStringLiteral("ANIL SHARMA"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("BEENA RAO")));

    QFile::remove(pdf());
    db().execute(QStringLiteral("DELETE FROM FORM_16_Annual"));
    DialogScript::answerMessage(tds::ui::MsgResult::OK);
    QTest::mouseClick(w.cmdCertgen, Qt::LeftButton);
    const QString none = DialogScript::messages().back();
    EXPECT_TRUE(none.startsWith(QStringLiteral("No Form No.16 was printed"))) << none.toStdString();
    for (const char* name : {"ANIL SHARMA", "BEENA RAO"}) EXPECT_TRUE(none.contains(QString::fromLatin1(name))) << name;
    EXPECT_FALSE(QFile::exists(pdf()));
}

} // namespace fvu_test
