#pragma once
// Shared by the tests of the salary statement editor's deduction, challan
// and perquisite grids: a database made from the schema with a deductor,
// employees and challans of one statement; scripted dialogs that fail the
// test on any box not expected; and the pages on a shown, active window
// with a host whose pick lists answer from queues.
#include <gtest/gtest.h>
#include <memory>
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include "platform/db/connection.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/grid.h"
#include "returns/salary/Grid24Columns.h"
#include "returns/salary/Grid24Data.h"
#include "returns/salary/Grid24Pages.h"
#include "shell/DIZO_Main.h"
#include "support/testsupport.h"

namespace grids_test {

using tds::db::Params;
using tds::db::Value;
using tds::ui::FlexGrid;
namespace g24 = tds::salary::grid24;
namespace Ded = tds::salary::grid24::Ded;
namespace Chl = tds::salary::grid24::Chl;

inline const g24::Statement kStatement{7, QStringLiteral("2025"), 2};

class TestHost : public g24::Grid24Host {
public:
    explicit TestHost(tds::db::Connection& c) : c_(c) {}
    g24::Statement statement() const override { return kStatement; }
    tds::db::Connection& connection() override { return c_; }
    QString ratesYear() const override { return QStringLiteral("2025"); }
    bool governmentDeductor() const override { return government; }
    QString pickChallan(int, int) override { return next(challans); }
    QString pickEmployee(int, int) override { return next(employees); }
    QString pickSection(int, int) override { return next(sections); }
    QString pickReason(int, int) override { return next(reasons); }
    void showStatus(const QString& caption) override { statuses << caption; }

    static QString next(QStringList& q) { return q.isEmpty() ? QString() : q.takeFirst(); }

    tds::db::Connection& c_;
    bool government = false;
    QStringList challans, employees, sections, reasons, statuses;
};

// The two grids (and the labels) on a window of their own, shown and
// active so that focus moves as it does for a user.
struct PagesWindow {
    explicit PagesWindow(tds::db::Connection& c) : host(c) {
        auto* layout = new QVBoxLayout(&window);
        c_.flx = new FlexGrid(&window);
        c_.Flx1 = new FlexGrid(&window);
        other = new QLineEdit(&window);
        layout->addWidget(c_.flx);
        layout->addWidget(c_.Flx1);
        layout->addWidget(other);
        c_.picTip = new QFrame(&window);
        c_.lblTip = new QLabel(c_.picTip);
        for (QLabel** l : {&c_.lblDedAmtPaid, &c_.lblTotTDS, &c_.lblTotSurcharge, &c_.lblTotEdCess, &c_.lblTDSTot,
                           &c_.lblTotChallan, &c_.lblChTDSTot, &c_.lblChTotDed}) {
            *l = new QLabel(&window);
            layout->addWidget(*l);
        }
        pages = new g24::Grid24Pages(host, c_, &window);
        pages->deductees()->SetGrdCols();
        pages->challans()->SetChlCols();
        window.resize(1400, 800);
        window.show();
        QApplication::setActiveWindow(&window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    FlexGrid& flx() { return *c_.flx; }
    FlexGrid& flx1() { return *c_.Flx1; }
    g24::Grid24Deductees& deductees() { return *pages->deductees(); }
    g24::Grid24Challans& challans() { return *pages->challans(); }
    const g24::Grid24Controls& controls() const { return c_; }

    // Types a value into a cell of a grid through its editor and leaves
    // the editor with Enter, as a user does.
    void type(FlexGrid& g, tds::ui::CellEditor& editor, int row, int col, const QString& text) {
        g.setFocus();
        g.select(row, col);
        QTest::keyClick(&g, text.at(0).toLatin1());
        ASSERT_TRUE(editor.isOpen()) << "column " << col;
        if (text.size() > 1) QTest::keyClicks(editor.lineEdit(), text.mid(1));
        QTest::keyClick(editor.lineEdit(), Qt::Key_Return);
    }
    void key(FlexGrid& g, int row, int col, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        g.setFocus();
        g.select(row, col);
        QTest::keyClick(&g, k, m);
    }

    TestHost host;   // outlives the window and the pages on it
    QWidget window;
    QLineEdit* other = nullptr;
    g24::Grid24Pages* pages = nullptr;

private:
    g24::Grid24Controls c_;
};

class GridsTest : public ::testing::Test {
protected:
    void SetUp() override {
        scripted_ = std::make_unique<tds::ui::ScriptedDialogs>(
            [](const QString& t) { ADD_FAILURE() << "unexpected dialog: " << t.toStdString(); });
        dir_ = std::make_unique<tds::test::TempProgramDir>();
        tds::test::makeDatabase(db, dir_->file(QStringLiteral("Data/grids.mdb")));
        db.execute(QStringLiteral("INSERT INTO DEDUCTOR_MASTER (DRCODE, DNAME) VALUES (?, ?)"),
                   {Value(kStatement.drCode), Value(QStringLiteral("Deductor"))});
    }
    void TearDown() override {
        scripted_.reset();
        db.close();
        dir_.reset();
    }

    int count(const QString& sql, const Params& p = {}) { return db.scalar(sql, p).toInt(); }
    int statementRows() {
        return count(QStringLiteral("SELECT COUNT(*) FROM [24_DEDUCTEE_TRANS] WHERE DrCode = ? AND Prev_Year = ? "
                                    "AND FQUARTER = ?"),
                     {Value(kStatement.drCode), Value(kStatement.prevYear), Value(kStatement.quarter)});
    }

    void employee(int deCode, const QString& name, const QString& category = QString(),
                  const QString& pan = QStringLiteral("ABCDE1234F")) {
        db.execute(QStringLiteral("INSERT INTO DEDUCTEE_MASTER (DECODE, DNAME, PAN, DrCode, Ded_Category) "
                                  "VALUES (?, ?, ?, ?, ?)"),
                   {Value(deCode), Value(name), Value(pan), Value(kStatement.drCode), Value(category)});
    }
    void challan(int srno, int serial, const QString& section = QStringLiteral("92B"),
                 const g24::Statement& s = kStatement) {
        db.execute(QStringLiteral("INSERT INTO CHALLAN_TRANS (SRNO, CHSRNO, SecCode, FMNO, DRCODE, PREV_YEAR, "
                                  "FQUARTER, ChNo, DtTrans, BBC, Interest, Others, Fee) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?, '2024-08-07', '0510308', 12, 3, 200)"),
                   {Value(srno), Value(serial), Value(section), Value(s.formTag), Value(s.drCode),
                    Value(s.prevYear), Value(s.quarter), Value(QStringLiteral("CH%1").arg(serial))});
    }
    // A stored deduction row of a statement.
    void stored(int srno, int deCode, int serial, int dd, const g24::Statement& s = kStatement) {
        db.execute(QStringLiteral("INSERT INTO [24_DEDUCTEE_TRANS] (SRNO, DrCode, Prev_Year, FQUARTER, DeCode, "
                                  "ChSrNo, DDRecNo, RowNo, TDSITax) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 10)"),
                   {Value(srno), Value(s.drCode), Value(s.prevYear), Value(s.quarter), Value(deCode),
                    Value(serial), Value(dd), Value(srno)});
    }

    // A deduction row in the grid: challan serial, employee, amounts.
    static void dedRow(FlexGrid& g, int row, const QString& serial, const QString& deCode, const QString& tds = {},
                       const QString& dd = {}) {
        g.setTextMatrix(row, Ded::ChSrNo, serial);
        g.setTextMatrix(row, Ded::HiddenDecode, deCode);
        g.setTextMatrix(row, Ded::TDS, tds);
        g.setTextMatrix(row, Ded::DDRecNo, dd);
    }

    tds::db::Connection db;
    std::unique_ptr<tds::test::TempProgramDir> dir_;

private:
    std::unique_ptr<tds::ui::ScriptedDialogs> scripted_;
};

// Dialog answers and what was shown.
inline void answer(tds::ui::MsgResult r) { tds::ui::DialogScript::answerMessage(r); }
inline QStringList messages() { return tds::ui::DialogScript::messages(); }

} // namespace grids_test
