// A fourth-quarter 24Q with salary details and their section 16 and
// chapter VI-A records, written by the salary editor's writer from rows made
// here, imported into an emptied database, loaded through the salary editor
// as a user opens its pages, and written again: the same bytes.
#include "fvu_statements.h"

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
    void addEmployee(int code, const QString& name, const QString& pan, const QString& category) {
        db().execute(QStringLiteral("INSERT INTO DEDUCTEE_MASTER (DECODE, DNAME, PAN, Ded_Category, DrCode, GCODE) "
                                    "VALUES (?, ?, ?, ?, 1, 0)"),
                     {code, name, pan, category});
    }
};

TEST_F(RoundTrip24Test, FourthQuarterWithSalaryDetailsComesBackByteForByte) {
    addEmployee(11, "ANIL SHARMA", "ABCPS1234A", "W");
    addEmployee(12, "BEENA RAO", "ABCPR5678B", "S");
    const QString first = out_ + QStringLiteral("/first24.txt");
    const auto written = tds::salary::WriteStatementFile24(input24Q(), first, db());
    ASSERT_TRUE(written.written()) << written.message.toStdString();

    emptyDatabase();
    const auto r = import(first);
    ASSERT_TRUE(r.imported()) << r.message.toStdString();
    EXPECT_EQ(r.stats.salaryRows, 2);
    EXPECT_EQ(r.stats.skippedSubRecords, 0);

    // The editor as a user opens the statement: year, quarter, deductor,
    // then the challans, the deductions and the salary details.
    auto* w = new tds::salary::Frm24_Q_NewLatest;
    w->cmbQuarter->setCurrentIndex(3);
    w->DeductorPicked(QStringLiteral("1"));
    w->CmdPrevious->click();
    ASSERT_EQ(w->currentPage(), 2);
    w->CmdNext->click();
    ASSERT_EQ(w->currentPage(), 1);
    w->CmdSalary->click();
    ASSERT_EQ(w->currentPage(), 6);
    StatementFile24Input in = tds::salary::StatementFile24InputFromWindow(*w);
    in.created = QDate::currentDate();
    const QString againPath = out_ + QStringLiteral("/again24.txt");
    const auto again = tds::salary::WriteStatementFile24(in, againPath, db());
    delete w;
    ASSERT_TRUE(again.written()) << again.message.toStdString();
    const QList<QByteArray> a = readAll(first).split('\n'), b = readAll(againPath).split('\n');
    ASSERT_EQ(a.size(), b.size());
    for (int i = 0; i < a.size(); ++i) EXPECT_EQ(QString::fromLatin1(a[i]), QString::fromLatin1(b[i])) << "line " << i + 1;
}

} // namespace fvu_test
