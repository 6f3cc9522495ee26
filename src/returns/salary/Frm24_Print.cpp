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
        for (int r = 1; r < flx->Rows(); ++r) {
            if (cellValue(flx, r, DedCol::ChSrNo) == Decimal()) continue;
            f.amountPaid += cellValue(flx, r, DedCol::AmtPaid);
            f.taxDeducted += cellValue(flx, r, DedCol::TotTaxDeducted);
            ++f.records;
        }
        for (int r = 1; r < Flx1->Rows(); ++r) f.challanTotal += cellValue(Flx1, r, ChlCol::TotDeposit);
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
        if (Flx1->TextMatrix(mouseRow, ChlCol::SrNo).trimmed().isEmpty()) return;
        const QString serial = Flx1->TextMatrix(Flx1->Row(), ChlCol::SrNo);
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
        auto cell = [this, row](int col) { return Flx1->TextMatrix(row, col); };
        auto amount = [this, row](int col) { return cellValue(Flx1, row, col); };
        const QString year = DIZO_Main::PrevEnd;

        const tds::db::Recordset section = conn().query(
            QStringLiteral("SELECT Tds_Code FROM NTR_PAY_Master WHERE m_Section = ?"), {Value(cell(ChlCol::SecCode))});
        tds::returns::Itns281Challan c;
        c.srNo = amount(ChlCol::SrNo);
        c.typeOfPay = section.eof() ? cell(ChlCol::SecCode) : section.text(QStringLiteral("Tds_Code"));
        c.taxApplicable = cell(ChlCol::TaxAppl);
        c.tax = amount(ChlCol::TDS);
        c.surcharge = amount(ChlCol::Surcharge);
        c.cess = amount(ChlCol::Cess);
        c.interest = amount(ChlCol::Interest);
        c.others = amount(ChlCol::Others);
        c.fee = amount(ChlCol::Fee);
        c.total = amount(ChlCol::TotDeposit);
        c.payMode = cell(ChlCol::ChqNo) == QLatin1String("0") ? QStringLiteral("C") : QStringLiteral("Q");
        c.chequeNo = cell(ChlCol::ChqNo);
        c.bankName = cell(ChlCol::BankName);
        c.chequeDate = cell(ChlCol::ChqDate);
        c.depositDate = cell(ChlCol::DtDeposit);
        c.minorHeadCode = cell(ChlCol::MinorHeadCode);
        tds::returns::storeItns281(conn(), DeductorCode, year, c);
        // A fresh report: settings left by another print must not narrow this one.
        runPrint(QStringLiteral("\\Report\\fitns281N_data.rpt"), QStringLiteral("TDS - Challan"),
                 tds::returns::itns281Formulas(DeductorCode, year, c), true);
    } catch (const std::exception& e) {
        logError(e, " - PrintChallan");
    }
}

} // namespace tds::salary
