#include "revised/CorrectionFile.h"

#include <QComboBox>
#include <QFileInfo>
#include <map>
#include <QRegularExpression>
#include <QLineEdit>

#include "platform/core/settings.h"
#include "platform/core/values.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/grid.h"
#include "returns/etds/forms.h"
#include "returns/etds/statementfile.h"
#include "returns/nonsalary/EFileCommand.h"
#include "returns/nonsalary/GenEFile26_27.h"
#include "revised/Frm2627CorrDeductees.h"
#include "revised/Frm2627CorrWindow.h"
#include "revised/RevisedState.h"
#include "shell/DIZO_Lookups.h"
#include "shell/ValidationUtility.h"
#include "shell/modError.h"
#include "shell/modetds.h"

using tds::ui::MsgButtons;
using tds::ui::MsgIcon;
using tds::ui::MsgResult;
using tds::ui::msgBox;

namespace tds::revised {

namespace {

const QString kQuestionTitle = QStringLiteral("Velmar dIZO");

double number(const QString& text) { return tds::values::numericValueDouble(text); }

QString withExtension(const QString& name, const QString& ext) {
    return name.endsWith(ext, Qt::CaseInsensitive) ? name : name + ext;
}

} // namespace

namespace {

// The challans of batch C2: filed challans marked "UPDATE" whose own
// deductee rows are not added, updated or deleted (those go into C3).
std::vector<const CorrectionChallanRow*> challanDetailsChallans(const CorrectionFileInput& in) {
    std::vector<const CorrectionChallanRow*> out;
    for (const CorrectionChallanRow& ch : in.challans) {
        if (ch.section.trimmed().isEmpty()) continue;
        const QString m = ch.mode.toUpper();
        if (m != QLatin1String("UPDATE")) continue;
        const double s = number(ch.serial);
        bool changed = false;
        for (const CorrectionDeducteeRow& d : in.deductees) {
            const QString dm = d.mode.toUpper();
            if (number(d.challanSerial) == s &&
                (dm == QLatin1String("ADD") || dm == QLatin1String("UPDATE") || dm == QLatin1String("DELETE")))
                changed = true;
        }
        if (!changed) out.push_back(&ch);
    }
    return out;
}

bool changesDeductee(const QString& mode) {
    const QString m = mode.toUpper();
    return m == QLatin1String("ADD") || m == QLatin1String("UPDATE") || m == QLatin1String("DELETE");
}

// The challans of batch C3 with their changed deductee rows: filed
// challans (not "ADD") whose rows are added, updated or deleted.
std::vector<std::pair<const CorrectionChallanRow*, std::vector<const CorrectionDeducteeRow*>>>
deducteeDetailsChallans(const CorrectionFileInput& in) {
    std::vector<std::pair<const CorrectionChallanRow*, std::vector<const CorrectionDeducteeRow*>>> out;
    for (const CorrectionChallanRow& ch : in.challans) {
        if (ch.section.trimmed().isEmpty() || ch.mode.toUpper() == QLatin1String("ADD")) continue;
        const double s = number(ch.serial);
        std::vector<const CorrectionDeducteeRow*> rows;
        for (const CorrectionDeducteeRow& d : in.deductees)
            if (s != 0 && number(d.challanSerial) == s && changesDeductee(d.mode)) rows.push_back(&d);
        if (!rows.empty()) out.emplace_back(&ch, std::move(rows));
    }
    return out;
}

} // namespace

DueBatches DecideBatches(const CorrectionFileInput& in) {
    DueBatches due;
    if (in.tan.trimmed().toUpper() != in.lastTan.trimmed().toUpper()) {
        due.cancellation = true;
        return due;
    }
    due.c1 = in.detailsChanged;
    for (const CorrectionChallanRow& ch : in.challans) {
        if (ch.section.trimmed().isEmpty()) continue;
        const QString m = ch.mode.toUpper();
        if (m == QLatin1String("ADD")) due.c9 = true;
        bool changedDeductees = false;
        const double s = number(ch.serial);
        for (const CorrectionDeducteeRow& d : in.deductees) {
            if (number(d.challanSerial) != s) continue;
            const QString dm = d.mode.toUpper();
            if ((dm == QLatin1String("ADD") || dm == QLatin1String("UPDATE") || dm == QLatin1String("DELETE")) &&
                m != QLatin1String("ADD")) {
                due.c3 = true;
                changedDeductees = true;
            }
            if (dm == QLatin1String("PAN UPDATE")) due.c5 = true;
        }
        (void)changedDeductees;
    }
    due.c2 = !challanDetailsChallans(in).empty();
    if (due.c2 && due.c1) due.c1 = false;   // the C2 batch carries the details
    return due;
}

int CountBatches(const DueBatches& due) {
    if (due.cancellation) return 1;
    return int(due.c1) + int(due.c2) + int(due.c3) + int(due.c5) + int(due.c9);
}

CorrectionFileResult WriteCorrectionFile(const CorrectionFileInput& in, const QString& path, const QString& hash) {
    CorrectionFileResult result;
    auto refuse = [&result](const QString& why) {
        result.outcome = CorrectionFileResult::Outcome::Refused;
        result.message = why;
        return result;
    };
    if (in.lastTan.trimmed().isEmpty())
        return refuse(QStringLiteral("The Last TAN is empty: the TAN of the statement as filed is needed for its "
                                     "correction."));
    if (in.correction.lastDeductorType.trimmed().isEmpty())
        return refuse(QStringLiteral("Select the last status of the deductor (\"Last :\") before the file is generated."));
    const DueBatches due = DecideBatches(in);
    const int batches = CountBatches(due);
    if (batches == 0) {
        result.outcome = CorrectionFileResult::Outcome::NothingToWrite;
        result.message = QStringLiteral("No Correction Found in this File.");
        return result;
    }
    if (due.cancellation || due.c5 || due.c9)
        return refuse(QStringLiteral("This correction needs batches (%1) that this version does not write yet; no file "
                                     "was written.")
                          .arg(due.cancellation ? QStringLiteral("Y, the TAN changed")
                                                : QStringList{due.c5 ? QStringLiteral("C5") : QString(),
                                                              due.c9 ? QStringLiteral("C9") : QString()}
                                                      .filter(QRegularExpression(QStringLiteral(".")))
                                                      .join(QStringLiteral(", "))));

    tds::etds::StatementFile file(path);
    auto failed = [&file, &result] {
        result.outcome = CorrectionFileResult::Outcome::Failed;
        result.message = file.errorText();
        return result;
    };
    if (!file.open()) return failed();
    tds::etds::FileHeader fh;
    fh.fileType = in.tag == QLatin1String("27E")                                 ? QStringLiteral("TC1")
                  : (in.tag == QLatin1String("26") || in.tag == QLatin1String("27")) ? QStringLiteral("NS1")
                                                                                      : QString();
    fh.uploadType = in.typeOfReturnIndex == 0 ? QStringLiteral("R") : QStringLiteral("C");
    fh.created = in.created;
    fh.tan = in.lastTan.toUpper();
    fh.batchCount = batches;
    fh.utility = tds::etds::kCorrectionUtility;
    fh.consolidatedHash = hash;
    tds::etds::Record header = tds::etds::buildFileHeader(fh);
    if (!file.write(header)) return failed();

    int batchNo = 0;
    tds::etds::BatchHeaderStyle style;
    style.mobileFromYear = 2011;
    if (due.c1 && !due.c2) {
        tds::etds::BatchHeader bh = in.header;
        bh.batchNumber = QString::number(++batchNo);
        bh.challanCount.clear();
        bh.depositTotal.clear();
        bh.formNumber = in.tag + u'Q';
        tds::etds::CorrectionBatchFields c = in.correction;
        c.correctionType = QStringLiteral("C1");
        c.detailsChanged.clear();
        State().CorrType = c.correctionType;
        tds::etds::Record r = tds::etds::buildCorrectionBatchHeader(bh, c, style);
        if (!file.write(r)) return failed();
    }
    if (due.c2) {
        // One selection gives the records, and their count and total.
        const auto selected = challanDetailsChallans(in);
        tds::Decimal total;
        for (const CorrectionChallanRow* ch : selected) total += tds::values::numericValue(ch->cells.total);
        tds::etds::BatchHeader bh = in.header;
        bh.batchNumber = QString::number(++batchNo);
        bh.challanCount = QString::number(selected.empty() ? 1 : selected.size());
        bh.depositTotal = tds::etds::amountField(total);
        bh.formNumber = in.tag + u'Q';
        tds::etds::CorrectionBatchFields c = in.correction;
        c.correctionType = QStringLiteral("C2");
        c.detailsChanged = in.detailsChanged ? QStringLiteral("1") : QStringLiteral("0");
        State().CorrType = c.correctionType;
        tds::etds::Record r = tds::etds::buildCorrectionBatchHeader(bh, c, style);
        if (in.detailsChanged) {
            r.set(28, in.header.master.email, QStringLiteral("e-Mail of the deductor master"));
        } else {
            // Unchanged details are not repeated; the state and type stay.
            for (int f : {15, 20, 21, 22, 23, 24, 25, 27, 28, 29, 30, 31})
                r.set(f, QString());
            for (int f = 33; f <= 46; ++f) r.set(f, QString());
            for (int f = 53; f <= 69; ++f) r.set(f, QString());
        }
        if (!file.write(r)) return failed();
        if (selected.empty()) {
            tds::etds::Record nil = tds::etds::buildNilCorrectionChallan(bh.batchNumber, in.created);
            if (!file.write(nil)) return failed();
        }
        for (const CorrectionChallanRow* ch : selected) {
            tds::etds::CorrectionChallanContext ctx;
            ctx.kind = tds::etds::CorrectionBatchKind::ChallanDetails;
            ctx.batchNumber = bh.batchNumber;
            ctx.yearEnd = in.header.yearEnd;
            ctx.isOtherDeductor = in.isOtherDeductor;
            ctx.sectionCode = ch->sectionCode;
            tds::etds::Record cd = tds::etds::buildCorrectionChallanRecord(ch->cells, ctx);
            if (!file.write(cd)) return failed();
        }
    }
    if (due.c3) {
        const auto selected = deducteeDetailsChallans(in);
        tds::Decimal total;
        for (const auto& [ch, rows] : selected) total += tds::values::numericValue(ch->cells.total);
        tds::etds::BatchHeader bh = in.header;
        bh.batchNumber = QString::number(++batchNo);
        bh.challanCount = QString::number(selected.empty() ? 1 : selected.size());
        bh.depositTotal = tds::etds::amountField(total);
        bh.formNumber = in.tag + u'Q';
        tds::etds::CorrectionBatchFields c = in.correction;
        c.correctionType = QStringLiteral("C3");
        c.detailsChanged = in.detailsChanged ? QStringLiteral("1") : QStringLiteral("0");
        State().CorrType = c.correctionType;
        tds::etds::Record r = tds::etds::buildCorrectionBatchHeader(bh, c, style);
        r.set(30, QString());   // the deductor's telephone is not part of this batch
        if (in.detailsChanged) {
            r.set(28, in.header.master.email, QStringLiteral("e-Mail of the deductor master"));
        } else {
            for (int f : {15, 20, 21, 22, 23, 24, 25, 27, 28, 29, 31}) r.set(f, QString());
            for (int f = 33; f <= 46; ++f) r.set(f, QString());
            for (int f = 53; f <= 69; ++f)
                if (f != 59) r.set(f, QString());
        }
        if (!file.write(r)) return failed();
        if (selected.empty()) {
            tds::etds::Record nil = tds::etds::buildNilCorrectionChallan(bh.batchNumber, in.created);
            if (!file.write(nil)) return failed();
        }
        tds::etds::DeducteeContext dctx;
        dctx.batchNumber = bh.batchNumber;
        dctx.form = tds::etds::formOfTag(in.tag);
        dctx.yearEnd = in.header.yearEnd;
        for (const auto& [ch, rows] : selected) {
            tds::etds::CorrectionChallanContext ctx;
            ctx.kind = tds::etds::CorrectionBatchKind::DeducteeDetails;
            ctx.batchNumber = bh.batchNumber;
            ctx.yearEnd = in.header.yearEnd;
            ctx.isOtherDeductor = in.isOtherDeductor;
            ctx.sectionCode = ch->sectionCode;
            ctx.deducteeCount = qint64(rows.size());
            tds::etds::Record cd = tds::etds::buildCorrectionChallanRecord(ch->cells, ctx);
            if (!file.write(cd)) return failed();
            for (const CorrectionDeducteeRow* d : rows) {
                tds::etds::Record dd = tds::etds::buildCorrectionDeducteeRecord(d->cells, ch->serial, d->master, dctx);
                if (!file.write(dd)) return failed();
            }
        }
    }
    if (!file.commit()) return failed();
    result.outcome = CorrectionFileResult::Outcome::Written;
    return result;
}

CorrectionFileInput CorrectionFileInputFromWindow(Frm2627_Q_NewLatest& w) {
    CorrectionFileInput in;
    in.tag = w.Tag();
    in.tan = w.Text1[15]->text();
    in.lastTan = w.Text1[18]->text();
    in.detailsChanged = w.Combo1[6]->currentIndex() == 0;
    in.typeOfReturnIndex = w.cmbTypeReturn->currentIndex();
    in.created = QDate::currentDate();
    tds::etds::BatchHeader& h = in.header;
    h.deductorName = w.Text1[0]->text();
    h.assessmentYear = w.Text1[1]->text();
    h.branch = w.Text1[17]->text();
    h.deductorAddressChanged = w.Combo1[0]->currentText();
    h.quarterIndex = w.Combo1[3]->currentIndex();
    h.typeCode = State().DeductorTypeCode;
    h.yearEnd = int(number(w.CurPrevYear.isEmpty() ? w.Text1[3]->text() : w.CurPrevYear));
    h.master = tds::nonsalary::ReadDeductorMaster(Connection(), qint64(number(w.Text1Tag(0))));
    tds::etds::ResponsiblePerson& p = h.responsible;
    p.name = w.Text1[10]->text();
    p.designation = w.Text1[11]->text();
    p.address = {w.Text1[13]->text(), w.Text1[4]->text(), w.Text1[5]->text(), w.Text1[6]->text(), w.Text1[12]->text()};
    p.stateCode = w.Combo1[4]->currentIndex() >= 0 ? QString::number(w.Combo1[4]->currentData().toInt()) : QString();
    p.pin = w.Text1[7]->text();
    p.email = w.Text1[16]->text();
    p.mobile = w.Text1[2]->text();
    p.stdCode = w.Text1[19]->text();
    p.phone = w.Text1[8]->text();
    p.addressChanged = w.Combo1[5]->currentText();
    p.pan = w.Text1[25]->text();
    p.altStdCode = w.Text1[22]->text();
    p.altPhone = w.Text1[23]->text();
    p.altEmail = w.Text1[24]->text();
    in.correction.originalToken = w.txtF27[2]->text();
    in.correction.previousToken = w.txtF27[1]->text();
    in.correction.lastTan = w.Text1[18]->text();
    if (w.Combo1[7]->currentIndex() >= 0)
        in.correction.lastDeductorType = DIZO_Main::GetDedTypeCode(QString::number(w.Combo1[7]->currentData().toInt()));
    in.isOtherDeductor = State().IsOtherDeductor;
    for (int r = 1; r < w.Flx1->Rows(); ++r) {
        auto t = [&w, r](int col) { return w.Flx1->TextMatrix(r, col); };
        CorrectionChallanRow row;
        row.mode = t(w.ChColUpdtMode);
        row.serial = t(w.ChColSrNo);
        row.section = t(w.ChColSecCode);
        auto& c = row.cells;
        c.mode = row.mode;
        c.serial = row.serial;
        c.tax = t(w.ChColTDS);
        c.surcharge = t(w.ChColSurcharge);
        c.cess = t(w.ChColCess);
        c.interest = t(w.ChColInterest);
        c.fee = t(w.ChColFee);
        c.others = t(w.ChColOthers);
        c.total = t(w.ChColTotTaxDep);
        c.chequeNo = t(w.ChColChequeNo);
        c.bsrCode = t(w.ChColBSRCode);
        c.depositDate = t(w.ChColDtChallan);
        c.challanNo = t(w.ChColChNo);
        c.bookEntry = t(w.ChColBookEntry);
        c.receiptNo = t(w.ChColRecNo24G);
        c.ddoSeqNo = t(w.ChColDDOSeqNo);
        c.minorHeadCode = t(w.ChColMinorHeadCode);
        c.lastTotal = t(w.ChColLastTotTaxDep);
        c.lastBsrCode = t(w.ChColLastBSRCode);
        c.lastDepositDate = t(w.ChColLastDtChallan);
        c.lastChallanNo = t(w.ChColLastChNo);
        c.lastDdoSeqNo = t(w.ChColLastDDOSeqNo);
        c.lastReceiptNo = t(w.ChColLastRecNo24G);
        c.corrTotal = t(w.ChColCorrTotTaxDep);
        c.corrTax = t(w.ChColCorrIncomeTax);
        c.corrSurcharge = t(w.ChColCorrSurcharge);
        c.corrCess = t(w.ChColCorrCess);
        if (!row.section.trimmed().isEmpty())
            row.sectionCode = in.tag == QLatin1String("27E")
                                  ? t(w.ChColTdsCode)
                                  : w.GetNtrPayField(row.section, QStringLiteral("m_Section"), QStringLiteral("Tds_Code"));
        in.challans.push_back(std::move(row));
    }
    if (auto* pg = dynamic_cast<CorrectionDeducteePage*>(&w.deductees())) {
        const CorrectionDeducteePage& p = *pg;
        std::map<QString, tds::etds::DeducteeMaster> masters;
        for (int r = 1; r < w.Flx->Rows(); ++r) {
            auto t = [&w, r](int col) { return w.Flx->TextMatrix(r, col); };
            CorrectionDeducteeRow row;
            row.challanSerial = t(p.ColChSrNo);
            row.mode = t(p.ColUpdtMode);
            auto& cd = row.cells;
            cd.mode = row.mode;
            cd.pan = t(p.ColPAN);
            cd.lastPan = t(p.ColLastPAN);
            cd.lastRefNo = t(p.ColLastDeRefNo);
            cd.lastTotalDeducted = t(p.ColLastTotTaxDed);
            cd.lastTotalDeposited = t(p.ColLastTotTaxDep);
            cd.bookEntry = t(p.ColBookEntry);
            auto& c = cd.cells;
            c.challanSerial = row.challanSerial;
            c.tdsCode = t(p.ColTdsCode);
            c.name = t(p.ColDeName);
            c.refNo = t(p.ColDeRefNo);
            c.deducteeCode = t(p.ColDeducteeCode);
            c.purchases = t(p.ColPurchaseValue);
            c.amountPaid = t(p.ColAmtPaid);
            c.paymentDate = t(p.ColDtPaid);
            c.bookEntry = t(p.ColBookEntry);
            c.rate = t(p.ColRate);
            c.tds = t(p.ColTDS);
            c.surcharge = t(p.ColSurcharge);
            c.cess = t(p.ColCess);
            c.totalDeducted = t(p.ColTotTaxDed);
            c.totalDeposited = t(p.ColTotTaxDep);
            c.deductionDate = t(p.ColDtTaxDed);
            c.grossingUp = t(p.ColGrossingUp);
            c.remark = t(p.ColRemark);
            c.certNo197 = t(p.ColCert197No);
            c.rateActOrDtaa = t(p.ColRateAct);
            c.ack15CA = t(p.ColAck15CA);
            c.optOut115BAC = t(p.ColOpt115BAC);
            c.ddRecNo = t(p.ColDDRecNo);
            c.remittanceCode = t(p.ColRemitCode);
            c.countryCode = t(p.ColCountryCode);
            c.cashWithdrawal = {t(p.ColCash194N), t(p.ColCash194N_a), t(p.ColCash194N_b), t(p.ColCash194N_Coop),
                                t(p.ColCash194N_Coop_a), t(p.ColCash194N_Coop_b)};
            const QString deCode = t(p.ColDeCode).trimmed();
            if (changesDeductee(row.mode) && !deCode.isEmpty()) {
                auto it = masters.find(deCode);
                if (it == masters.end()) {
                    const tds::db::Recordset rs = Connection().query(
                        QStringLiteral("SELECT * FROM DEDUCTEE_MASTER WHERE DECODE = ?"), {tds::db::Value(qint64(number(deCode)))});
                    tds::etds::DeducteeMaster m;
                    if (!rs.eof())
                        m = tds::etds::DeducteeMaster::fromColumns([&rs](const QString& col) {
                            return rs.hasField(col) ? rs.text(col) : QString();
                        });
                    it = masters.emplace(deCode, m).first;
                }
                row.master = it->second;
            }
            in.deductees.push_back(std::move(row));
        }
    }
    return in;
}

void GenerateCorrectionFile(Frm2627_Q_NewLatest& w) {
    try {
        SetDeductorCategory(w.CurDrCode);
        if (msgBox(QStringLiteral("Do you have Downlaoded Consolidated file from NSDL site?"), MsgButtons::YesNo,
                   MsgIcon::Question, kQuestionTitle, &w) != MsgResult::Yes) {
            msgBox(QStringLiteral("Without Consolidated File you can not file Revised File."), MsgButtons::OK,
                   MsgIcon::Exclamation, kQuestionTitle, &w);
            return;
        }
        QString consolidated = tds::ui::openFileDialog(QStringLiteral("Select tds File"),
                                                       QStringLiteral("tds files (*.tds)|*.tds"), QString(), QString(), &w);
        if (consolidated.trimmed().isEmpty()) return;
        consolidated = withExtension(consolidated, QStringLiteral(".tds"));
        if (msgBox(QStringLiteral("Do you have Verified Challan Details from NSDL site?"), MsgButtons::YesNo,
                   MsgIcon::Question, kQuestionTitle, &w) != MsgResult::Yes) {
            if (msgBox(QStringLiteral("Do you want to Verify & Download Challan Details from NSDL site?"),
                       MsgButtons::YesNo, MsgIcon::Question, kQuestionTitle, &w) == MsgResult::Yes)
                modetds::ShellOpen(tds::settings::installationValue(tds::nonsalary::kChallanStatusPageSetting), 1);
            else
                msgBox(QStringLiteral("Challan Verification is mandatory for FVU Generation."), MsgButtons::OK,
                       MsgIcon::Exclamation, kQuestionTitle, &w);
            return;
        }
        QString challans = tds::ui::openFileDialog(QStringLiteral("Select csi File"),
                                                   QStringLiteral("csi files (*.csi)|*.csi"), QString(), QString(), &w);
        if (challans.trimmed().isEmpty()) return;
        challans = withExtension(challans, QStringLiteral(".csi"));
        QString output = tds::ui::saveFileDialog(QStringLiteral("Save e-TDS file"),
                                                 QStringLiteral("Text files (*.txt)|*.txt"), QString(), QString(), &w);
        if (output.trimmed().isEmpty()) return;
        output = withExtension(output, QStringLiteral(".txt"));
        for (const QString& input : {consolidated, challans})
            if (!QFileInfo(input).isFile()) {
                msgBox(QStringLiteral("The file %1 does not exist.").arg(input), MsgButtons::OK, MsgIcon::Exclamation,
                       kQuestionTitle, &w);
                return;
            }
        QString error;
        const std::optional<QString> hash = modetds::GenTDSFileHashCode(consolidated, &error);
        if (!hash) {
            msgBox(error, MsgButtons::OK, MsgIcon::Exclamation, kQuestionTitle, &w);
            return;
        }
        const CorrectionFileResult r = WriteCorrectionFile(CorrectionFileInputFromWindow(w), output, *hash);
        switch (r.outcome) {
        case CorrectionFileResult::Outcome::NothingToWrite:
            msgBox(r.message, MsgButtons::OK, MsgIcon::None, QString(), &w);
            return;
        case CorrectionFileResult::Outcome::Refused:
            msgBox(r.message, MsgButtons::OK, MsgIcon::Exclamation, QString(), &w);
            return;
        case CorrectionFileResult::Outcome::Failed:
            modError::LogError(r.message, Frm2627_Q_NewLatest::kName + QStringLiteral("- GenEFile26_27"));
            return;
        case CorrectionFileResult::Outcome::Written: break;
        }
        msgBox(QStringLiteral("File generated - ") + output, MsgButtons::OK, MsgIcon::Information, QString(), &w);
        DIZO_Main::ValidateGeneratedEFile(output, challans, w.CurPrevYear, &w);
    } catch (const std::exception& e) {
        modError::LogError(modError::ErrorText(e), Frm2627_Q_NewLatest::kName + QStringLiteral("- cmdEFile_Click"));
    }
}

} // namespace tds::revised
