// The annual worksheet's list dialogs reached from their lines (the rows
// they store, what they give back to the line, Cancel and a failed Done
// changing nothing), and its prints: Form 16 to PDF from Print, Form 16AA
// through Next with the particulars and bank rows.
#include <gtest/gtest.h>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "certgen/frm16_Annual_New.h"
#include "certgen/frmDed16.h"
#include "certgen_support.h"
#include "certificates/AnnualWorksheet.h"
#include "certificates/frm16AA_q.h"
#include "platform/core/values.h"
#include "platform/ui/grid.h"
#include "support/window_keys.h"

using namespace tds::certgen;
using namespace tds::certificates::annual;
using certgen_test::CertgenTest;
using certgen_test::pdfText;
using tds::ui::DialogScript;
using tds::ui::MsgResult;

namespace {

class AnnualDialogs : public CertgenTest {
protected:
    void SetUp() override {
        CertgenTest::SetUp();
    }
    void TearDown() override {
        w_.reset();
        CertgenTest::TearDown();
    }
    f16::Worksheet& open(const QString& year = QStringLiteral("2024"), const QString& form = QStringLiteral("16")) {
        startRun(year, form);
        seedFixture(year);
        for (const char* t : {"Form_16_Deduct_Annual", "Form_16_Deduct_Others_Annual", "Form_16_GridDet_Annual",
                              "F16AA_Grd_Annual"})
            db().execute(QStringLiteral("DELETE FROM ") + QLatin1String(t));
        w_ = frm16_Annual_New::Create(year, 1, 201, form, QStringLiteral("ACME INDUSTRIES"), 0, nullptr);
        w_->ReportTarget.destination = tds::report::Destination::PdfFile;
        w_->ReportTarget.pdfPath = dir_->file(QStringLiteral("worksheet.pdf"));
        w_->show();
        return *w_;
    }
    // A key on a worksheet cell (opens its dialog, which `drive` answers).
    void keyOn(int row, int col, std::function<void(frmDed16&)> drive) {
        DialogScript::answerModal([drive](QDialog& d) { drive(static_cast<frmDed16&>(d)); });
        w_->flx->select(row, col);
        QTest::keyClick(w_->flx, Qt::Key_Space);
    }
    static void fill(frmDed16& d, int row, const QStringList& cells) {
        for (int i = 0; i < cells.size(); ++i) d.flxDeduct->setTextMatrix(row, 1 + i, cells.at(i));
        d.SetTotals();
    }
    std::unique_ptr<f16::Worksheet> w_;
};

TEST_F(AnnualDialogs, Section80CItemsAreStoredAndTheirTotalReachesTheLine) {
    f16::Worksheet& w = open();
    w.setCell({RowSec80C, 3}, QStringLiteral("120000.00"));
    keyOn(RowSec80C, 0, [](frmDed16& d) {
        EXPECT_EQ(d.flxDeduct->TextMatrix(1, 1), QStringLiteral("(a) Section 80C"));
        EXPECT_EQ(d.txtDedTot->text(), QStringLiteral("120000.00"));
        EXPECT_EQ(d.txtGrsTot->text(), QStringLiteral("120000.00"));   // no rows yet: the line's amount
        fill(d, 2, {QStringLiteral("LIC Premium"), QStringLiteral("100000.00")});
        fill(d, 4, {QStringLiteral("PPF"), QStringLiteral("50000.00")});   // a blank row between is skipped
        fill(d, 5, {QStringLiteral("Refund"), QStringLiteral("-5000.00")});
        EXPECT_EQ(d.txtGrsTot->text(), QStringLiteral("150000.00"));     // amounts above 0 only
        tds::test::mousePress(d.cmdDedDone);
    });
    EXPECT_EQ(w.cell(RowSec80C, 2), QStringLiteral("150000.00"));
    EXPECT_EQ(w.cell(RowSec80C, 3), QStringLiteral("120000.00"));   // the deductible amount stays
    EXPECT_EQ(column(QStringLiteral("SELECT RNO || '|' || DESCR || '|' || GrossAMT || '|' || QualAmt || '|' || DeductAmt "
                                    "FROM Form_16_Deduct_Annual WHERE Decode = 201 ORDER BY RNO")),
              (QStringList{QStringLiteral("1|LIC Premium|100000|150000|120000"), QStringLiteral("2|PPF|50000|150000|120000"),
                           QStringLiteral("3|Refund|-5000|150000|120000")}));

    // Reopened: clearing a description deletes its row; Cancel changes nothing.
    keyOn(RowSec80C, 2, [](frmDed16& d) {
        EXPECT_EQ(d.flxDeduct->TextMatrix(3, 1), QStringLiteral("PPF"));
        d.flxDeduct->setTextMatrix(4, 1, QString());
        tds::test::mousePress(d.cmdDedDone);
    });
    EXPECT_EQ(value(QStringLiteral("SELECT group_concat(DESCR) FROM Form_16_Deduct_Annual")), QStringLiteral("LIC Premium,PPF"));
    keyOn(RowSec80C, 2, [](frmDed16& d) {
        fill(d, 4, {QStringLiteral("NSC"), QStringLiteral("1.00")});
        tds::test::mousePress(d.cmdCancel);
    });
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Form_16_Deduct_Annual")), QStringLiteral("2"));
    EXPECT_EQ(w.cell(RowSec80C, 2), QStringLiteral("150000.00"));

    // A failed Done: the line keeps its amount and nothing is stored.
    db().execute(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON Form_16_Deduct_Annual BEGIN "
                                "SELECT RAISE(ABORT, 'refused'); END"));
    keyOn(RowSec80C, 2, [](frmDed16& d) {
        fill(d, 2, {QStringLiteral("LIC Premium"), QStringLiteral("10.00")});
        DialogScript::answerMessage(MsgResult::OK);
        tds::test::mousePress(d.cmdDedDone);
    });
    EXPECT_EQ(w.cell(RowSec80C, 2), QStringLiteral("150000.00"));
    EXPECT_EQ(value(QStringLiteral("SELECT GrossAMT FROM Form_16_Deduct_Annual WHERE RNO = 1")), QStringLiteral("100000"));
}

TEST_F(AnnualDialogs, OtherSectionsAndDetailAmountsGiveTheirTotalsBack) {
    f16::Worksheet& w = open(QStringLiteral("2018"));
    keyOn(RowChapVIAOthers, 1, [](frmDed16& d) {
        EXPECT_EQ(d.flxDeduct->TextMatrix(1, 1), QStringLiteral("B) Other Sections under Chapter VIA"));
        fill(d, 2, {QStringLiteral("80D Mediclaim"), QStringLiteral("12000.00"), QStringLiteral("10000.00"),
                    QStringLiteral("10000.00")});
        fill(d, 3, {QStringLiteral("80G Donation"), QStringLiteral("-500.00"), QStringLiteral("0"), QStringLiteral("0")});
        tds::test::mousePress(d.cmdDedDone);
    });
    EXPECT_EQ(w.cell(RowChapVIAOthers, 1), QStringLiteral("11500.00"));
    EXPECT_EQ(w.cell(RowChapVIAOthers, 2), QStringLiteral("10000.00"));
    EXPECT_EQ(w.cell(RowChapVIAOthers, 0), QStringLiteral("(B) Other Sections (for e.g., 80E, 80G etc) under Chapter VIA"));
    EXPECT_EQ(value(QStringLiteral("SELECT group_concat(GrossAmt || '/' || QualAmt || '/' || DeductAmt, ',') "
                                   "FROM Form_16_Deduct_Others_Annual")),
              QStringLiteral("12000/10000/10000,-500/0/0"));

    // Exemptions (GRD2) go to their own cell, column 1; other income (GRD7) to column 2.
    keyOn(RowSec10OtherExempt, 1, [](frmDed16& d) {
        fill(d, 1, {QStringLiteral("Children education"), QStringLiteral("1000")});
        fill(d, 2, {QStringLiteral("Hostel"), QStringLiteral("2500")});
        EXPECT_EQ(d.txtGrsTot->text(), QStringLiteral("3500.00"));
        tds::test::mousePress(d.cmdDedDone);
    });
    EXPECT_EQ(w.cell(RowSec10OtherExempt, 1), QStringLiteral("3500.00"));
    keyOn(RowHousePropertyIncome, 2, [](frmDed16& d) {
        fill(d, 1, {QStringLiteral("Let-out flat"), QStringLiteral("-20000")});
        tds::test::mousePress(d.cmdDedDone);
    });
    EXPECT_EQ(w.cell(RowHousePropertyIncome, 2), QStringLiteral("-20000.00"));
    EXPECT_EQ(w.cell(RowGrossTotalIncome, 4),
              tds::values::formatAmount(w.amountAt({RowIncomeSalaries, 4}) + tds::Decimal(-20000)));
    EXPECT_EQ(column(QStringLiteral("SELECT m_Code || '|' || RNO || '|' || DESCR || '|' || mAMT FROM Form_16_GridDet_Annual "
                                    "ORDER BY Srno")),
              (QStringList{QStringLiteral("GRD2|1|Children education|1000"), QStringLiteral("GRD2|2|Hostel|2500"),
                           QStringLiteral("GRD7|1|Let-out flat|-20000")}));
    // Stored and loaded again: the lines are the sums of their rows.
    ASSERT_TRUE(w.SaveAll());
    w_.reset();
    w_ = frm16_Annual_New::Create(QStringLiteral("2018"), 1, 201, QStringLiteral("16"), QStringLiteral("ACME"), 0, nullptr);
    tds::test::mousePress(w_->ChkExisting);
    EXPECT_EQ(w_->cell(RowSec10OtherExempt, 1), QStringLiteral("3500.00"));
    EXPECT_EQ(w_->cell(RowHousePropertyIncome, 2), QStringLiteral("-20000.00"));
    EXPECT_EQ(w_->cell(RowChapVIAOthers, 1), QStringLiteral("11500.00"));
}

TEST_F(AnnualDialogs, ShiftDeleteRemovesAtOnceAndF3OffersStoredDescriptions) {
    f16::Worksheet& w = open();
    db().execute(QStringLiteral("INSERT INTO Form_16_GridDet_Annual (Srno, DrCode, Decode, Prev_Year, RNO, DESCR, mAMT, m_Code) "
                                "VALUES (4, 1, 201, '2024', 1, 'Uniform', 700, 'GRD2'), (5, 1, 201, '2024', 2, 'Conveyance', 300, 'GRD2')"));
    keyOn(RowSec10OtherExempt, 1, [](frmDed16& d) {
        EXPECT_EQ(d.txtGrsTot->text(), QStringLiteral("1000.00"));
        d.flxDeduct->select(1, 1);
        DialogScript::answerMessage(MsgResult::Yes);
        QTest::keyClick(d.flxDeduct, Qt::Key_Delete, Qt::ShiftModifier);
        EXPECT_EQ(d.flxDeduct->TextMatrix(1, 1), QStringLiteral("Conveyance"));
        EXPECT_EQ(d.txtGrsTot->text(), QStringLiteral("300.00"));
        tds::test::mousePress(d.cmdCancel);
    });
    // Deleted at once, Cancel or not; the line keeps its amount after Cancel.
    EXPECT_EQ(value(QStringLiteral("SELECT group_concat(DESCR) FROM Form_16_GridDet_Annual")), QStringLiteral("Conveyance"));
    keyOn(RowHousePropertyIncome, 2, [](frmDed16& d) {
        d.flxDeduct->select(1, 1);
        DialogScript::answerMessage(MsgResult::OK);   // "No Entries found." under GRD7
        QTest::keyClick(d.flxDeduct, Qt::Key_F3);
        EXPECT_TRUE(d.flxDeduct->TextMatrix(1, 1).isEmpty());
        tds::test::mousePress(d.cmdCancel);
    });
    EXPECT_TRUE(DialogScript::messages().back().contains(QStringLiteral("No Entries found.")));
    EXPECT_EQ(w.cell(RowHousePropertyIncome, 2), QStringLiteral("0.00"));
}

TEST_F(AnnualDialogs, PrintsForm16AndForm16AAToPdf) {
    f16::Worksheet& w = open();
    tds::test::mousePress(w.cmdPrint);
    const QString text = pdfText(w.ReportTarget.pdfPath).simplified();
    EXPECT_TRUE(text.contains(QStringLiteral("FORM NO. 16"))) << text.left(300).toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Asha Menon")));
    EXPECT_TRUE(text.contains(QStringLiteral("625000.00")));
    EXPECT_TRUE(w.cmdPrint->isEnabled());
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Z_16_Annual")), QStringLiteral("1"));

    // Form 16AA: Next saves, then the particulars and banks are stored and printed.
    w_.reset();
    run_.reset();
    scope_.reset();
    // Of the last year end the rules have Form 16AA.
    f16::Worksheet& aa = open(QStringLiteral("2010"), QStringLiteral("16AA"));
    aa.txtTDS->setText(QStringLiteral("9000.50"));
    aa.SetTotals();
    const QString pdf = dir_->file(QStringLiteral("aa.pdf"));
    DialogScript::answerModal([pdf](QDialog& d) {
        auto& a = static_cast<tds::certificates::frm16AA_q&>(d);
        EXPECT_EQ(a.Text1[0]->text(), QStringLiteral("Asha Menon"));
        a.Text1[4]->setText(QStringLiteral("020-2444"));
        a.cmb_sex->setCurrentIndex(1);
        a.Text1[7]->setText(QStringLiteral("Ward 5(2)"));
        a.cmb_return->setCurrentIndex(0);
        a.flx->setTextMatrix(1, 0, QStringLiteral("State Bank"));
        a.flx->setTextMatrix(1, 1, QStringLiteral("411002003"));
        a.flx->setTextMatrix(1, 4, QStringLiteral("SB-778899"));
        a.ReportTarget = {tds::report::Destination::PdfFile, pdf};
        tds::test::mousePress(a.CmdDone);
        tds::test::mousePress(a.cmdClose);
    });
    tds::test::mousePress(aa.CmdNext);
    EXPECT_EQ(value(QStringLiteral("SELECT TEL || '|' || Sex || '|' || Ward || '|' || Retrn FROM FORM_16_Annual "
                                   "WHERE dEcode = 201 AND FQUARTER = 0")),
              QStringLiteral("020-2444|1|Ward 5(2)|0"));
    EXPECT_EQ(value(QStringLiteral("SELECT BANK_NAME || '|' || ACC_NO || '|' || FQUARTER FROM F16AA_Grd_Annual")),
              QStringLiteral("State Bank|SB-778899|0"));
    const QString t = pdfText(pdf).simplified();
    for (const char* s : {"FORM NO. 16AA", "Asha Menon", "ACME INDUSTRIES", "020-2444", "Ward 5(2)", "Original",
                          "State Bank", "SB-778899", "625000.00", "9410.50", "Ravi D'Souza", "2000.00"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s << "\n" << t.left(2000).toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Fifty Paise"))) << t.toStdString();
    // A seeded save keeps the particulars.
    ASSERT_TRUE(aa.SaveAll());
    EXPECT_EQ(value(QStringLiteral("SELECT TEL FROM FORM_16_Annual WHERE dEcode = 201 AND FQUARTER = 0")),
              QStringLiteral("020-2444"));
}

} // namespace
