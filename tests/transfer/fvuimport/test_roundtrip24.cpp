// A fourth-quarter 24Q with salary details and their section 16 and
// chapter VI-A records, written by the salary editor's writer from rows made
// here, imported into an emptied database, loaded through the salary editor
// as a user opens its pages, and written again: the same bytes.
#include "fvu_editors.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "returns/salary/Frm24Columns.h"
#include "returns/salary/Frm24_Q_NewLatest.h"
#include "returns/salary/GenEFile24.h"
#include "returns/salary/SalaryCommands.h"
#include "returns/salary/SalaryDetailsColumns.h"

namespace fvu_test {

class RoundTrip24Test : public FVUTest {
protected:
    void SetUp() override {
        FVUTest::SetUp();
        DIZO_Main::PrevEnd = QStringLiteral("2024");
        tds::salary::RegisterSalaryCommands();
    }
    void TearDown() override {
        tds::salary::Frm24_Q_NewLatest::clearExtensions();
        tds::shell::Dispatcher::unregisterEditor(tds::shell::Dispatcher::Editor::Salary);
        FVUTest::TearDown();
    }
    // The stored rows of the statement.
    QStringList stored(const std::vector<const char*>& tables = {"DEDUCTOR_TRANS", "CHALLAN_TRANS", "[24_DEDUCTEE_TRANS]",
                                                                 "[24_Salary_Trans]", "DEDUCTEE_MASTER", "DEDUCTOR_MASTER"}) {
        return storedRows(tables);
    }

    QByteArray writtenByEditor(const StatementFile24Input& from, const QString& path) {
        return writtenBySalaryEditor(db(), from, path);
    }

    // Written from `in`, imported into an emptied database, loaded through
    // the editor and written again: the same lines; imported over itself
    // from that file: the same stored rows.
    void roundTrip(const StatementFile24Input& in) {
        addEmployee(11, "ANIL SHARMA", "ABCPS1234A", "W");
        addEmployee(12, "BEENA RAO", "ABCPR5678B", "S");
        const QString first = out_ + QStringLiteral("/first24.txt");
        const auto written = tds::salary::WriteStatementFile24(in, first, db());
        ASSERT_TRUE(written.written()) << written.message.toStdString();

        emptyDatabase();
        const auto r = import(first);
        ASSERT_TRUE(r.imported()) << r.message.toStdString();
        EXPECT_EQ(r.stats.salaryRows, in.quarterNo == 4 ? 2 : 0);
        EXPECT_EQ(r.stats.skippedSubRecords, 0);
        const QStringList imported = stored();

        const QString againPath = out_ + QStringLiteral("/again24.txt");
        const QByteArray again = writtenByEditor(in, againPath);
        expectSameLines(readAll(first), again);

        // Imported over itself, the deduction and salary rows come back as
        // the editor left them.
        const std::vector<const char*> rowsTables = {"[24_DEDUCTEE_TRANS]", "[24_Salary_Trans]", "DEDUCTEE_MASTER"};
        const QStringList rows = stored(rowsTables);
        const auto over = import(againPath);
        ASSERT_TRUE(over.imported()) << over.message.toStdString();
        const QStringList rowsAgain = stored(rowsTables);
        ASSERT_EQ(rows.size(), rowsAgain.size());
        for (int i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i], rowsAgain[i]);
        // The file written again, imported into an emptied database: the
        // rows the first import stored.
        emptyDatabase();
        ASSERT_TRUE(import(againPath).imported());
        const QStringList importedAgain = stored();
        ASSERT_EQ(imported.size(), importedAgain.size());
        for (int i = 0; i < imported.size(); ++i) EXPECT_EQ(imported[i], importedAgain[i]);
        EXPECT_EQ(writtenByEditor(in, out_ + QStringLiteral("/third24.txt")), again);
    }

    void addEmployee(int code, const QString& name, const QString& pan, const QString& category) {
        db().execute(QStringLiteral("INSERT INTO DEDUCTEE_MASTER (DECODE, DNAME, PAN, Ded_Category, DrCode, GCODE) "
                                    "VALUES (?, ?, ?, ?, 1, 0)"),
                     {code, name, pan, category});
    }
};

TEST_F(RoundTrip24Test, FourthQuarterWithSalaryDetailsComesBackByteForByte) {
    roundTrip(input24Q());
}

// The first quarter: challans and deductions, no salary details.
TEST_F(RoundTrip24Test, FirstQuarterComesBackByteForByte) {
    StatementFile24Input in = input24Q();
    in.quarterNo = 1;
    in.quarterIndex = 0;
    in.salaryRows.clear();
    roundTrip(in);
}

} // namespace fvu_test
