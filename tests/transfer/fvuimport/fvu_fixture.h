#pragma once
// A program folder with its databases and the shared connection, scripted
// dialogs, and statement files written by the landed writers.
#include <gtest/gtest.h>
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <map>
#include <memory>
#include <vector>
#include <ostream>

#include "platform/core/settings.h"
#include "platform/db/connection.h"
#include "platform/ui/dialogs.h"
#include "returns/nonsalary/Frm2627_Q_NewLatest.h"
#include "returns/nonsalary/GenEFile26_27.h"
#include "returns/nonsalary/NonSalaryCommands.h"
#include "shell/DIZO_Main.h"
#include "shell/Dispatcher.h"
#include "support/program_session.h"
#include "support/testsupport.h"
#include "transfer/FVUImport.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace fvu_test {

using Fields = std::map<int, QString>;

inline QStringList gridRow(int n, const Fields& f) {
    QStringList r;
    for (int i = 0; i < n; ++i) r << (f.count(i) ? f.at(i) : QString());
    return r;
}
inline QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
inline void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
// A record line: `count` fields, empty but for the ones given (those
// beyond the count are left out).
inline QString line(int count, const Fields& set) {
    QStringList f;
    for (int i = 0; i < count; ++i) f << QString();
    for (const auto& [k, v] : set)
        if (k <= count) f[k - 1] = v;
    return f.join(u'^');
}

// The statements' responsible person, Ravi Kumar of Mumbai, with his
// alternate telephone and e-mail; `designation` as the statement gives it.
inline tds::etds::ResponsiblePerson responsibleRavi(const char* designation) {
    tds::etds::ResponsiblePerson p;
    p.name = "Ravi Kumar";
    p.designation = designation;
    p.address = {"Flat 4", "Sea View", "Marine Drive", "Churchgate", "Mumbai"};
    p.stateCode = "27";
    p.pin = "400020";
    p.email = "ravi@acme.in";
    p.mobile = "9820012345";
    p.stdCode = "022";
    p.phone = "22334455";
    p.addressChanged = "Yes";
    p.pan = "ABCPK1234Q";
    p.altStdCode = "0221";
    p.altPhone = "22446688";
    p.altEmail = "ravi.alt@acme.in";
    return p;
}

class FVUTest : public ::testing::Test {
protected:
    void SetUp() override {
        session_ = std::make_unique<tds::test::ProgramSession>(QStringLiteral("2025"));
        dir_ = &session_->dir();
        DIZO_Main::FormNo.clear();
        RegisterNonSalaryCommands();
        out_ = dir_->file(QStringLiteral("out"));
        QDir().mkpath(out_);
    }
    void TearDown() override {
        delete Frm2627_Q_NewLatest::instance();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        tds::shell::Dispatcher::unregisterEditor(tds::shell::Dispatcher::Editor::NonSalary);
        session_.reset();
    }
    tds::db::Connection& db() { return DIZO_Main::Connection(); }
    int count(const QString& sql, const tds::db::Params& p = {}) { return db().scalar(sql, p).toInt(); }
    QString value(const QString& sql, const tds::db::Params& p = {}) { return db().scalar(sql, p).toText(); }

    void addDeductee(int code, const QString& name, const QString& pan, int drCode = 1, int gCode = 0) {
        db().execute(QStringLiteral("INSERT INTO DEDUCTEE_MASTER (DECODE, DNAME, PAN, DrCode, GCODE) VALUES (?, ?, ?, ?, ?)"),
                     {code, name, pan, drCode, gCode});
    }
    // The deductee masters of the statements of fvu_statements.h, each with
    // its PAN or the word for want of one (a statement names every deductee
    // by one of them).
    void addStatementDeductees() {
        addDeductee(11, "Ravi Transport", "AAAPR1111A");
        addDeductee(12, "Asha Consultants", "AAAPA2222B");
        addDeductee(13, "Kiran Carriers", "PANNOTAVBL");
        addDeductee(22, "Marie Curie", "AAAPC3333D");
        addDeductee(23, "Hans Weber", "PANNOTAVBL");
        addDeductee(31, "Bharat Motors", "AAAPB4444E");
    }
    // Every row the test made goes: the database is as shipped again.
    void emptyDatabase() {
        for (const char* t : {"DEDUCTOR_MASTER", "DEDUCTEE_MASTER", "DEDUCTOR_TRANS", "CHALLAN_TRANS", "Deductee_Trans",
                              "[24_DEDUCTEE_TRANS]", "[24_Salary_Trans]", "FILELOG"})
            db().execute(QStringLiteral("DELETE FROM ") + QString::fromLatin1(t));
    }

    // The rows of the tables named, each as its columns' names and values
    // (without the row numbers, which a re-import draws afresh), sorted.
    QStringList storedRows(const std::vector<const char*>& tables) {
        QStringList rows;
        for (const char* t : tables) {
            const auto rs = db().query(QStringLiteral("SELECT * FROM %1").arg(QString::fromLatin1(t)));
            QStringList these;
            for (const auto& row : rs.rows()) {
                QStringList cols;
                for (int c = 0; c < int(row.size()); ++c) {
                    const QString name = rs.fieldNames()[c].toUpper();
                    if (name == QLatin1String("SRNO") || name == QLatin1String("ROWNO")) continue;
                    cols << name + u'=' + (row[std::size_t(c)].isNull() ? QStringLiteral("NULL") : row[std::size_t(c)].toText());
                }
                these << QString::fromLatin1(t) + u' ' + cols.join(u' ');
            }
            these.sort();
            rows += these;
        }
        return rows;
    }

    tds::transfer::FVUImportResult import(const QString& path) {
        const auto read = tds::transfer::ReadFVUNow(path, db(), DIZO_Main::PrevEnd);
        EXPECT_TRUE(read.accepted()) << read.message.toStdString();
        return tds::transfer::ImportFVUFile(read.header, db());
    }

    QString out_;
    std::unique_ptr<tds::test::ProgramSession> session_;
    tds::test::TempProgramDir* dir_ = nullptr;
};

} // namespace fvu_test
