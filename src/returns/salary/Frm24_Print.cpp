// The prints of the salary statement editor: the Form 27A control chart of
// the statement, and the ITNS 281 challan of one challan row (its data put
// into the work table ITNS281_NON first).
#include "returns/salary/Frm24_Q_NewLatest.h"

#include <QLineEdit>
#include <QPushButton>

#include "platform/core/values.h"
#include "platform/db/connection.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/grid.h"
#include "returns/common/StatementPrints.h"
#include "returns/salary/Frm24Columns.h"
#include "shell/DIZO_Main.h"

namespace tds::salary {

using tds::db::Value;

namespace {

tds::db::Connection& conn() { return DIZO_Main::Connection(); }

Decimal cellValue(const tds::ui::FlexGrid* g, int row, int col) {
    return tds::values::numericValue(g->TextMatrix(row, col));
}

} // namespace

void Frm24_Q_NewLatest::runPrint(const QString& reportFile, const QString& title, const QStringList& formulas,
                                 bool reset) {
    tds::returns::runReport(reportFile, title, formulas, reset, {output_, pdfPath_}, this);
}

void Frm24_Q_NewLatest::cmdPrint27A_Click() {
    txtF27[3]->setFocus();
    cmdPrint27A->setEnabled(false);
    try {
        Update27ADetails();
        tds::returns::Form27AFigures f;
        f.formTag = FormTag;
        const Frm24WindowColumns& k = cols();
        for (int r = 1; r < flx->Rows(); ++r) {
            if (cellValue(flx, r, k.dedChSrNo) == Decimal()) continue;
            f.amountPaid += cellValue(flx, r, k.dedAmtPaid);
            f.taxDeducted += cellValue(flx, r, k.dedTotTaxDed);
            ++f.records;
        }
        for (int r = 1; r < Flx1->Rows(); ++r) f.challanTotal += cellValue(Flx1, r, k.chlTotDeposit);
        f.drCode = DeductorCode;
        f.statementYear = Text1[3]->text();
        f.quarterText = QStringLiteral("Y");
        f.yearEnd = int(tds::values::numericValueDouble(DIZO_Main::PrevEnd));
        f.quarterIndex = cmbQuarter->currentIndex();
        runPrint(QStringLiteral("\\Report\\f27A.rpt"), QStringLiteral("Form No. 27A "),
                 tds::returns::form27AFormulas(f), true);
    } catch (const std::exception& e) {
        logError(e, " - cmdPrint27A_Click");
    }
    cmdPrint27A->setEnabled(true);
}

void Frm24_Q_NewLatest::mnuPrintChallan_Click() {
    try {
        const int mouseRow = Flx1->MouseRow();
        if (mouseRow < Flx1->FixedRows() || mouseRow >= Flx1->Rows()) return;
        if (Flx1->TextMatrix(mouseRow, cols().chlSrNo).trimmed().isEmpty()) return;
        const QString serial = Flx1->TextMatrix(Flx1->Row(), cols().chlSrNo);
        if (tds::ui::msgBox(QStringLiteral("Do you want to Print the Challan Srno ") + serial, tds::ui::MsgButtons::YesNo,
                            tds::ui::MsgIcon::Question, QString(), this) != tds::ui::MsgResult::Yes)
            return;
        PrintChallan();
    } catch (const std::exception& e) {
        logError(e, " - mnuPrintChallan_Click");
    }
}

void Frm24_Q_NewLatest::PrintChallan() {
    try {
        if (DeductorCode == 0) return;
        const int row = Flx1->Row();
        if (row < Flx1->FixedRows()) return;
        // A column the edition's grid does not have reads as empty.
        auto cell = [this, row](int col) { return col < 0 ? QString() : Flx1->TextMatrix(row, col); };
        auto amount = [this, row](int col) { return col < 0 ? Decimal() : cellValue(Flx1, row, col); };
        const Frm24WindowColumns& k = cols();
        const QString year = DIZO_Main::PrevEnd;

        const tds::db::Recordset section = conn().query(
            QStringLiteral("SELECT Tds_Code FROM NTR_PAY_Master WHERE m_Section = ?"), {Value(cell(k.chlSecCode))});
        tds::returns::Itns281Challan c;
        c.srNo = amount(k.chlSrNo);
        c.typeOfPay = section.eof() ? cell(k.chlSecCode) : section.text(QStringLiteral("Tds_Code"));
        c.taxApplicable = cell(k.chlTaxAppl);
        c.tax = amount(k.chlTDS);
        c.surcharge = amount(k.chlSurcharge);
        c.cess = amount(k.chlCess);
        c.interest = amount(k.chlInterest);
        c.others = amount(k.chlOthers);
        c.fee = amount(k.chlFee);
        c.total = amount(k.chlTotDeposit);
        c.payMode = cell(k.chlChqNo) == QLatin1String("0") ? QStringLiteral("C") : QStringLiteral("Q");
        c.chequeNo = cell(k.chlChqNo);
        c.bankName = cell(k.chlBankName);
        c.chequeDate = cell(k.chlChqDate);
        c.depositDate = cell(k.chlDepDate);
        c.minorHeadCode = cell(k.chlMinorHeadCode);
        tds::returns::storeItns281(conn(), DeductorCode, year, c);
        // A fresh report: settings left by another print must not narrow this one.
        runPrint(QStringLiteral("\\Report\\fitns281N_data.rpt"), QStringLiteral("TDS - Challan"),
                 tds::returns::itns281Formulas(DeductorCode, year, c), true);
    } catch (const std::exception& e) {
        logError(e, " - PrintChallan");
    }
}

} // namespace tds::salary
