#pragma once
// Shared by the certificate generator's tests: a program folder with its
// databases and the annual layouts, a run of the component on its own
// connection (the program's closed), scripted dialogs that fail the test
// on any box that was not expected, and a fixture deductor with employees,
// salary rows, deductions, challans, statements and worksheets.
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <memory>
#include <optional>
#include "certgen/CertgenState.h"
#include "platform/core/settings.h"
#include "platform/ui/dialogs.h"
#include "support/testsupport.h"

namespace certgen_test {

inline QString pdfText(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

class CertgenTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::make_unique<tds::test::TempProgramDir>();
        dir_->makeDatabases();
        for (const char* f :
             {"f16_Q_Annual.html", "f16Q_Annual_New.html", "f16_Q_Annual_New.html", "f16_Q_Annual_2019_Onward.html",
              "f16AA_Q_Annual.html"})
            ASSERT_TRUE(dir_->copyLayout(QLatin1String(f))) << f;
        dialogs_ = std::make_unique<tds::ui::ScriptedDialogs>(
            [](const QString& t) { ADD_FAILURE() << "dialog: " << t.toStdString(); });
    }
    void TearDown() override {
        scope_.reset();
        run_.reset();
        dialogs_.reset();
        dir_.reset();
    }
    QString databasePath() const { return tds::settings::mainDatabasePath(); }

    // A run of the component on the program folder's database, its
    // services in the run's context.
    void startRun(const QString& year = QStringLiteral("2024"), const QString& formName = QStringLiteral("16")) {
        scope_.reset();
        run_ = std::make_unique<tds::certgen::Run>();
        run_->OpenDataPath(databasePath());
        run_->state.PrevEnd = year;
        run_->state.FormName = formName;
        run_->state.MainBgColor = QStringLiteral("15451044");
        scope_.emplace(*run_);
    }
    tds::db::Connection& db() { return run_->Connection(); }
    QString value(const QString& sql) { return db().scalar(sql).toText(); }
    QStringList column(const QString& sql) {
        QStringList out;
        for (tds::db::Recordset r = db().query(sql); !r.eof(); r.moveNext()) out << r.field(0).toText();
        return out;
    }

    // Deductor 1 of year end `year`: employees 201 (four deductions, a
    // worksheet), 202 (quarter 2 salary only, no worksheet), 203 (no master
    // row, a worksheet, a deduction whose challan is missing); deductor 2
    // has an employee of its own.
    void seedFixture(const QString& year = QStringLiteral("2024"));

    std::unique_ptr<tds::test::TempProgramDir> dir_;
    std::unique_ptr<tds::ui::ScriptedDialogs> dialogs_;
    std::unique_ptr<tds::certgen::Run> run_;
    std::optional<tds::certgen::RunScope> scope_;
};

} // namespace certgen_test
