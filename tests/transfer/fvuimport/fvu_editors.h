#pragma once
// The statement loaded by its editor as a user opens it, page by page with
// the mouse, and written again by the editor's writer.
#include "fvu_statements.h"

#include <QPushButton>
#include <QTest>

#include "returns/salary/Frm24_Q_NewLatest.h"
#include "support/window_keys.h"

namespace fvu_test {

// A page button of the non-salary editor pressed with the mouse; the press
// must turn the page, or the rows read after it are not the page's.
inline void turnPage(Frm2627_Q_NewLatest& w, QPushButton* button) {
    const int page = w.SSTab->currentIndex();
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_NE(w.SSTab->currentIndex(), page) << button->text().toStdString();
}

// The non-salary editor opened by `command`: year, quarter and deductor 1
// on the first page, then the challan page, then the deductee page; the
// statement as the editor then holds it.
inline tds::nonsalary::StatementFileInput statementInNonSalaryEditor(int command, const QString& yearEnd,
                                                                     int quarterIndex) {
    tds::shell::Dispatcher::execute(command);
    Frm2627_Q_NewLatest* w = Frm2627_Q_NewLatest::instance();
    if (!w) {
        ADD_FAILURE() << "no editor";
        return {};
    }
    w->Text1[3]->setText(yearEnd);
    w->Combo1[3]->setCurrentIndex(quarterIndex);
    w->ChooseDeductor(QStringLiteral("1"));
    turnPage(*w, w->CmdPrevious);
    turnPage(*w, w->CmdNext);
    tds::nonsalary::StatementFileInput in = tds::nonsalary::StatementFileInputFromWindow(*w);
    in.created = QDate::currentDate();
    return in;
}

// That statement written by the editor's writer.
inline QByteArray writtenByNonSalaryEditor(tds::db::Connection& db, int command, const QString& yearEnd,
                                           int quarterIndex, const QString& path) {
    const tds::nonsalary::StatementFileInput in = statementInNonSalaryEditor(command, yearEnd, quarterIndex);
    if (in.formTag.isEmpty()) return {};
    const auto r = tds::nonsalary::WriteStatementFile(in, path, db);
    EXPECT_TRUE(r.written()) << r.message.toStdString();
    return readAll(path);
}

// The salary editor as a user opens the statement: quarter, deductor 1,
// then the challans, the deductions and (fourth quarter) the salary
// details; the statement written again by its writer.
inline QByteArray writtenBySalaryEditor(tds::db::Connection& db, const StatementFile24Input& from, const QString& path) {
    auto* w = new tds::salary::Frm24_Q_NewLatest;
    w->cmbQuarter->setCurrentIndex(from.quarterIndex);
    w->DeductorPicked(QStringLiteral("1"));
    tds::test::mousePress(w->CmdPrevious);
    EXPECT_EQ(w->currentPage(), 2);
    tds::test::mousePress(w->CmdNext);
    EXPECT_EQ(w->currentPage(), 1);
    if (from.quarterNo == 4) {
        tds::test::mousePress(w->CmdSalary);
        EXPECT_EQ(w->currentPage(), 6);
    }
    StatementFile24Input in = tds::salary::StatementFile24InputFromWindow(*w);
    in.created = QDate::currentDate();
    const auto again = tds::salary::WriteStatementFile24(in, path, db);
    delete w;
    EXPECT_TRUE(again.written()) << again.message.toStdString();
    return readAll(path);
}

// Two files line by line: the same lines.
inline void expectSameLines(const QByteArray& first, const QByteArray& again) {
    const QList<QByteArray> a = first.split('\n'), b = again.split('\n');
    ASSERT_EQ(a.size(), b.size());
    for (int i = 0; i < a.size(); ++i) EXPECT_EQ(QString::fromLatin1(a[i]), QString::fromLatin1(b[i])) << "line " << i + 1;
}

} // namespace fvu_test
