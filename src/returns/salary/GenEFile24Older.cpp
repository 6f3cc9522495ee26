#include "returns/salary/GenEFile24Older.h"

#include <QComboBox>
#include <QLineEdit>
#include "platform/core/product.h"
#include "platform/core/values.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/grid.h"
#include "returns/etds/forms.h"
#include "returns/etds/older24.h"
#include "returns/etds/statementfile.h"
#include "returns/nonsalary/GenEFile26_27.h"
#include "returns/salary/EFile24Command.h"
#include "returns/salary/Frm24_Q_NewLatest.h"
#include "returns/salary/Grid24Older.h"
#include "shell/DIZO_Main.h"
#include "shell/ValidationUtility.h"
#include "shell/modError.h"

namespace tds::salary {

namespace E = tds::etds::older24;
namespace D = older::Ded;
namespace C = older::Chl;
using Result = StatementFile24Result;

namespace {

std::vector<QStringList> rowsOf(const tds::ui::FlexGrid& g) {
    std::vector<QStringList> out;
    for (int r = 1; r < g.Rows(); ++r) {
        QStringList row;
        for (int c = 0; c < g.Cols(); ++c) row << g.TextMatrix(r, c);
        out.push_back(std::move(row));
    }
    return out;
}

QString at(const QStringList& row, int col) { return col < row.size() ? row[col] : QString(); }
Decimal num(const QString& t) { return tds::values::numericValue(t); }

Result refused(const QString& why) {
    Result r;
    r.outcome = Result::Outcome::Refused;
    r.message = why;
    return r;
}

} // namespace

OlderStatementInput OlderStatementInputFromWindow(Frm24_Q_NewLatest& w) {
    OlderStatementInput in;
    auto text = [&](int i) { return w.Text1[size_t(i)]->text(); };
    in.yearEnd = DIZO_Main::PrevEnd;
    in.quarterIndex = w.cmbQuarter->currentIndex();
    in.deductorName = text(0);
    in.assessmentYear = text(1);
    in.branch = text(16);
    in.email = text(15);
    in.addressChangedIndex = w.Combo1[0]->currentIndex();
    in.statusIndex = w.Combo1[1]->currentIndex();
    tds::etds::ResponsiblePerson& p = in.responsible;
    p.name = text(10);
    p.designation = text(11);
    p.address = {text(2), text(4), text(5), text(6), text(12)};
    p.stateCode = w.Combo1[2]->currentIndex() >= 0 ? w.Combo1[2]->currentData().toString() : QString();
    p.pin = text(7);
    p.email = text(15);
    in.master = tds::nonsalary::ReadDeductorMaster(DIZO_Main::Connection(), w.DeductorCode);
    in.challanRows = rowsOf(*w.Flx1);
    in.deducteeRows = rowsOf(*w.flx);
    in.created = QDate::currentDate();
    return in;
}

StatementFile24Result WriteOlderStatementFile(const OlderStatementInput& in, const QString& path) {
    if (in.statusIndex != 0 && in.statusIndex != 1) return refused(QStringLiteral("Select Status of Deductor."));
    // The challan rows: those with a serial, in grid order.
    std::vector<const QStringList*> challans;
    for (const QStringList& r : in.challanRows)
        if (!at(r, C::SrNo).trimmed().isEmpty()) challans.push_back(&r);
    for (size_t i = 0; i < challans.size(); ++i)
        for (size_t j = 0; j < i; ++j)
            if (num(at(*challans[i], C::SrNo)) == num(at(*challans[j], C::SrNo)))
                return refused(QStringLiteral("Challan serial %1 is given to two challans. Give each challan its own "
                                              "serial number.")
                                   .arg(at(*challans[i], C::SrNo).trimmed()));
    // The master's TAN cut or filled with blanks on the left to ten
    // characters; none without a master row.
    const QString tan = in.master.found ? QStringLiteral("%1").arg(tds::etds::leftCut(in.master.tan, 10), 10) : QString();

    std::vector<tds::etds::Record> cds;
    std::vector<std::vector<tds::etds::Record>> dds;
    Decimal depositTotal;
    for (const QStringList* c : challans) {
        const QString serial = at(*c, C::SrNo).trimmed();
        std::vector<tds::etds::Record> lines;
        // The challan's annexure: the sums of its rows as their records carry them.
        tds::etds::AnnexureSums sums;
        int n = 0;
        for (const QStringList& d : in.deducteeRows) {
            if (num(at(d, D::ChSrNo)) != num(serial)) continue;
            sums.add(at(d, D::TDS), at(d, D::Surcharge), at(d, D::EdCess), at(d, D::TotTaxDep));
            E::Deductee e;
            e.challanSerial = serial;
            e.recordNo = ++n;
            e.refNo = at(d, D::EmpRefNo);
            e.pan = at(d, D::PAN);
            e.name = at(d, D::Name);
            e.tds = at(d, D::TDS);
            e.surcharge = at(d, D::Surcharge);
            e.cess = at(d, D::EdCess);
            e.deposited = at(d, D::TotTaxDep);
            e.amountPaid = at(d, D::AmtPaid);
            e.payDate = at(d, D::PayDate);
            e.deductionDate = at(d, D::DedDate);
            e.depositDate = at(*c, C::DepDate);
            e.reason = at(d, D::Reason);
            lines.push_back(E::buildDeductee(e));
        }
        E::Challan ch;
        ch.serial = serial;
        ch.deducteeCount = n;
        ch.challanNo = at(*c, C::ChallanNo);
        ch.bsrCode = at(*c, C::BSR);
        ch.depositDate = at(*c, C::DepDate);
        ch.section = at(*c, C::Section);
        ch.tds = at(*c, C::TDS);
        ch.surcharge = at(*c, C::Surcharge);
        ch.cess = at(*c, C::EdCess);
        ch.interest = at(*c, C::Interest);
        ch.others = at(*c, C::Others);
        ch.dedTotal = tds::etds::amountField(sums.deposited);
        ch.dedTds = tds::etds::amountField(sums.tax);
        ch.dedSurcharge = tds::etds::amountField(sums.surcharge);
        ch.dedCess = tds::etds::amountField(sums.cess);
        ch.chequeNo = at(*c, C::ChqNo);
        ch.bookEntry = at(*c, C::BookEntry);
        ch.statusIndex = in.statusIndex;
        tds::etds::Record cd = E::buildChallan(ch);
        // The header's total is the challans' totals as written.
        depositTotal += num(cd.value(27));
        cds.push_back(std::move(cd));
        dds.push_back(std::move(lines));
    }

    E::BatchHeader bh;
    bh.challanCount = challans.empty() ? QStringLiteral("1") : QString::number(challans.size());
    bh.tan = tan;
    bh.assessmentYear = in.assessmentYear;
    bh.quarterIndex = in.quarterIndex;
    bh.deductorName = in.deductorName;
    bh.branch = in.branch;
    bh.master = in.master;
    bh.email = in.email;
    bh.addressChangedIndex = in.addressChangedIndex;
    bh.statusIndex = in.statusIndex;
    bh.responsible = in.responsible;
    bh.depositTotal = tds::etds::amountField(depositTotal);

    tds::etds::StatementFile file(path);
    Result result;
    auto failed = [&] {
        result.outcome = file.refused() ? Result::Outcome::Refused
                                                                                        : Result::Outcome::Failed;
        result.message = file.errorText();
        file.abandon();
        return result;
    };
    if (!file.open()) return failed();
    tds::etds::Record fh = E::buildFileHeader(tan, in.created);
    tds::etds::Record b = E::buildBatchHeader(bh);
    if (!file.write(fh) || !file.write(b)) return failed();
    if (challans.empty()) {
        tds::etds::Record nil = E::buildNilChallan(in.quarterIndex, in.yearEnd);
        if (!file.write(nil)) return failed();
    }
    for (size_t i = 0; i < cds.size(); ++i) {
        if (!file.write(cds[i])) return failed();
        for (tds::etds::Record& d : dds[i])
            if (!file.write(d)) return failed();
    }
    result.lines = file.linesWritten();
    result.bytes = file.bytesWritten();
    if (!file.commit()) return failed();
    result.outcome = Result::Outcome::Written;
    return result;
}

bool GenEFile24Older(Frm24_Q_NewLatest& w, const QString& path) {
    Result result;
    try {
        result = WriteOlderStatementFile(OlderStatementInputFromWindow(w), path);
    } catch (const std::exception& e) {
        result.outcome = Result::Outcome::Failed;
        result.message = modError::ErrorText(e);
    }
    switch (result.outcome) {
    case Result::Outcome::Written:
        tds::ui::msgBox(QStringLiteral("File generated - ") + path, tds::ui::MsgButtons::OK,
                        tds::ui::MsgIcon::Information, tds::kProductName, &w);
        return true;
    case Result::Outcome::Refused:
        tds::ui::msgBox(result.message, tds::ui::MsgButtons::OK, tds::ui::MsgIcon::Exclamation, tds::kProductName, &w);
        return false;
    case Result::Outcome::Failed:
        modError::LogError(result.message, w.windowName() + QStringLiteral(" - GenEFile24"), 0);
        return false;
    }
    return false;
}

void cmdEFileOlder(Frm24_Q_NewLatest& w) {
    try {
        w.Update27ADetails();
        QString output = tds::ui::saveFileDialog(QStringLiteral("Save e-TDS file"),
                                                 QStringLiteral("Text files (*.txt)|*.txt"), QString(), QString(), &w);
        if (output.trimmed().isEmpty()) return;
        output = DIZO_Main::StatementFileName(output);
        // A file that is not in place is not handed to the utility.
        if (!GenEFile24Older(w, output)) return;
        DIZO_Main::StartFvu({DIZO_Main::OlderSalaryFvuStart(output)}, &w);
    } catch (const std::exception& e) {
        modError::LogError(modError::ErrorText(e), w.windowName() + QStringLiteral(" - cmdEFile_Click"), 0);
    }
}

void RegisterOlderEFileCommand() {
    Frm24_Q_NewLatest::addExtension([](Frm24_Q_NewLatest& w) {
        if (!w.older()) return;
        Frm24_Q_NewLatest* window = &w;
        w.hooks.cmdEFile_Click = [window] { cmdEFileOlder(*window); };
    });
}

} // namespace tds::salary
