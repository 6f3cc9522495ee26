// The salary tab of the 24Q correction: the three sources of its rows (which
// wins, what each fills), the category texts, the save of the 116 columns
// with the derived FORM_16_CORR row, failed saves leaving tables and keys as
// they were, and the column map shared with the main editor's salary details.
#include <gtest/gtest.h>
#include "returns/common/CorrectionModes.h"
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <algorithm>
#include <memory>
#include <optional>
#include <set>

#include "platform/core/values.h"
#include "platform/ui/grid.h"
#include "returns/salary/SalaryDetailsColumns.h"
#include "returns/salary/SalaryDetailsData.h"
#include "returns/nonsalary/EditorServices.h"
#include "revised/Corr24Salary.h"
#include "revised/Frm24CorrPages.h"
#include "revised/Frm24CorrWindow.h"
#include "revised_support.h"
#include "support/child_process.h"
#include "support/typing.h"
#include "support/salary_entry_orders.h"
#include "support/salary_tax_cases.h"
#include "support/window_keys.h"
#include "shell/DIZO_Main.h"
#include "shell/frmMain.h"
#include <QVBoxLayout>
#include <tuple>
#include <vector>

using namespace tds::revised;
using revised_test::Dialogs;
using tds::db::Value;
using tds::ui::FlexGrid;
namespace S = tds::revised::Corr24Sal;
namespace SD = tds::salary::SD;

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace {

class Corr24Salary : public revised_test::RunTest {
public:
    Corr24Salary() : RunTest("2024") {}
    void SetUp() override {
        RunTest::SetUp();
        addDeductor();
        db().execute(QStringLiteral("INSERT INTO DEDUCTEE_MASTER (DECODE, DNAME, PAN, DrCode, GCODE, Ded_Category) VALUES "
                                    "(501, 'ASHA RAO', 'ABCPR1234K', 70000, 3, 'W'), "
                                    "(502, 'VIJAY SHAH', 'ABCPS5678L', 70000, 3, 'ms'), "
                                    "(504, 'OLD MAN', 'ABCPO1111M', 70000, 3, 'ABV80')"));
        Frm24_Q_NewLatest::SetHooksFactory([](Frm24_Q_NewLatest& w) { return std::make_unique<Corr24Pages>(w); });
    }
    void TearDown() override {
        w.reset();
        tds::nonsalary::editorServices() = {};
        Frm24_Q_NewLatest::SetHooksFactory({});
        RunTest::TearDown();
    }
    int count(const QString& table) { return db().scalar(QStringLiteral("SELECT COUNT(*) FROM [%1]").arg(table)).toInt(); }
    Corr24Key key() const { return {70000, QStringLiteral("2024"), 4}; }

    // Quarter 4's filed deduction rows: two with a salary, one without.
    void fileDeductionRows() {
        db().execute(QStringLiteral(
            "INSERT INTO [24_DEDUCTEE_TRANS] (SRNO, DeCode, DrCode, Prev_Year, FQUARTER, ChSrNo, EmpSrNo, AmtSal, "
            "Ded16_4, GrInc, TotTaxInc, IncTaxonTot, TDS_WholeYear, DDRecNo, TDSITax, TDSSChg, EducationCess) VALUES "
            "(31, 503, 70000, '2024', 4, 2, 'E3', 100, 5, NULL, 0, 0, 0, NULL, 0, 0, 0), "
            "(32, 501, 70000, '2024', 4, 1, 'E1', 600000, 50000, 560000, 510000, 23400, 24336, 4, 1000, 100, 33), "
            "(33, 502, 70000, '2024', 4, 1, 'E2', 0, 0, 0, 0, 0, 0, 5, 0, 0, 0), "
            "(34, 501, 70000, '2024', 1, 1, 'E1', 0, 0, 0, 0, 0, 0, 1, 500, 0, 15)"));
    }
    void fileSalaryRow() {
        db().execute(QStringLiteral(
            "INSERT INTO [24_Salary_Trans] (SRNO, DeCode, DrCode, Prev_Year, FQUARTER, EmpSrNo, PAN, AmtSal, ValPerq, "
            "GrInc, Ded_80C_GrossAmt, Ded_80C, AmtDed80G_GrossAmt, AmtDed80G_QualAmt, AmtDed80G, CntOfPANLanlord, "
            "AmntRepdSAF, GrsTotalInclSAF, SDRecNo, RowNo, TDS_WholeYear, WhthrOptTx_1115BAC, DtEmpFrom, DtEmpTo) VALUES "
            "(41, 501, 70000, '2024', 4, 'E1', 'ABCPR0000K', 600000, NULL, 560000, 0, 150000, 0, 0, NULL, 0, 0, 0, NULL, 1, "
            "24336, 'Yes', '01/04/2023', '31/03/2024')"));
    }
    void open() { showWindow(w); }
    void fileHeader() {
        db().execute(QStringLiteral(
            "INSERT INTO DEDUCTOR_TRANS (SRNO, DRCODE, prev_year, FMNo, quarter, FQUARTER, ACKNO, DrPan, RetType, RESPSTATE, "
            "StDed) VALUES (5, 70000, '2024', '24', 'Y', 4, 'MUMA01234B', 'AAACA1234F', 'R', '27', 'K')"));
        db().execute(QStringLiteral(
            "INSERT INTO CHALLAN_TRANS (SRNO, DRCODE, PREV_YEAR, FMNO, FQUARTER, CHSRNO, SecCode, AmtDed, TotDeposit, BBC, "
            "DtTrans, ChNo) VALUES (11, 70000, '2024', '24', 4, 1, '92A', 1100, 1100, '0510032', '2024-01-07', '00123'), "
            "(12, 70000, '2024', '24', 4, 2, '92A', 0, 0, '0510032', '2024-01-07', '00124')"));
    }
    // The window on the deductee tab of quarter 4's statement, through the
    // challan tab as the user goes.
    void toDeducteeTab() {
        open();
        w->cmbQuarter->setCurrentIndex(3);
        auto& s = tds::nonsalary::editorServices();
        s.showDeductors = [](int, int, bool) { return QStringLiteral("70000"); };
        w->Text1[0]->setFocus();
        QTest::keyClick(w->Text1[0], Qt::Key_A);
        w->Combo1[0]->setCurrentIndex(1);
        w->Combo1[5]->setCurrentIndex(1);
        tds::test::mousePress(w->CmdPrevious);
        ASSERT_EQ(w->SSTab->currentIndex(), 2);
        tds::test::mousePress(w->CmdNext);
        ASSERT_EQ(w->SSTab->currentIndex(), 1);
    }
    // ... and on to its salary tab.
    void toSalary() {
        toDeducteeTab();
        ASSERT_EQ(w->SSTab->currentIndex(), 1);
        ASSERT_TRUE(w->CmdSalary->isEnabled());
        tds::test::mousePress(w->CmdSalary);
        ASSERT_EQ(w->SSTab->currentIndex(), 6);
    }

    std::unique_ptr<Frm24_Q_NewLatest> w;
};

// A laid-out salary grid holding `rows`.
void putRows(FlexGrid& g, std::vector<QStringList> rows) {
    SetCorr24SalaryCols(g, 2024);
    PutCorrRows(g, std::move(rows), S::Count);
}

} // namespace

TEST(Corr24SalaryColumns, TheCorrectionsColumnsAreTheSalaryDetailsLessItsOwn) {
    // The arithmetic's column map of the correction is the regular one moved
    // onto the correction's columns.
    const auto reg = tds::salary::SalaryArithmetic::regular();
    const auto corr = Corr24SalaryArithmetic();
    const int* r = &reg.sal17_1;
    const int* c = &corr.sal17_1;
    // Every column of the map, up to the regime answer (the last of them).
    const int n = int(&reg.regime - &reg.sal17_1) + 1;
    for (int i = 0; i < n; ++i) {
        if (c[i] < 0 && r[i] == SD::SAF) continue;   // the fund's answer is never read by the correction
        EXPECT_EQ(Corr24SalColumnOf(r[i]), c[i]) << "field " << i;
    }
    // The columns the correction adds have no salary-details column.
    std::set<int> hit;
    for (int sd = 0; sd < SD::Count; ++sd)
        if (const int col = Corr24SalColumnOf(sd); col >= 0) {
            EXPECT_TRUE(hit.insert(col).second) << sd;
        }
    for (int own : {S::Updt_Code, S::LastPAN, S::LastGrInc}) EXPECT_EQ(hit.count(own), 0u) << own;
    EXPECT_EQ(hit.size(), size_t(S::Count - 3));
    EXPECT_EQ(Corr24SalColumnOf(SD::Special10_14), -1);
    EXPECT_EQ(Corr24SalColumnOf(SD::CCH80), -1);
    EXPECT_EQ(Corr24SalColumnOf(SD::SDRecNo), S::SDRecNo);
    EXPECT_EQ(Corr24SalColumnOf(SD::HiddenDecode), S::DeCode);
}

TEST(Corr24SalaryColumns, CategoryTexts) {
    const std::pair<const char*, const char*> cases[] = {
        {"S", "Senior Citizen"}, {"w", "Woman"},        {"ws", "Woman Senior"}, {"M", "Male"},
        {"ms", "Male Senior"},   {"ABV80", "Above 80"}, {"G", "Others"},        {"", "Others"},
        {"S ", "Senior Citizen"},
    };
    for (const auto& [code, text] : cases)
        EXPECT_EQ(Corr24CategoryText(QString::fromLatin1(code)), QString::fromLatin1(text)) << code;
    // Stored back: the texts the correction shows give their codes.
    EXPECT_EQ(tds::salary::categoryCode(QStringLiteral("Above 80")), QStringLiteral("ABV80"));
    EXPECT_EQ(tds::salary::categoryCode(QStringLiteral("Woman Senior")), QStringLiteral("WS"));
    EXPECT_EQ(tds::salary::categoryCode(QStringLiteral("Others")), QStringLiteral("G"));
}

TEST_F(Corr24Salary, RowsComeFromTheCorrectionElseTheFiledRowsElseTheDeductionRows) {
    // Nothing anywhere.
    Corr24SalaryRows none = ReadCorr24SalaryRows(db(), key());
    EXPECT_EQ(none.source, Corr24SalarySource::None);
    EXPECT_TRUE(none.rows.empty());

    // Seeded: the rows with a salary in challan order, every category text.
    fileDeductionRows();
    Corr24SalaryRows seeded = ReadCorr24SalaryRows(db(), key());
    ASSERT_EQ(seeded.source, Corr24SalarySource::Seeded);
    ASSERT_EQ(seeded.rows.size(), 2u);
    const QStringList& a = seeded.rows[0];
    EXPECT_EQ(a[S::DNAME], QStringLiteral("ASHA RAO"));
    EXPECT_EQ(a[S::PAN], QStringLiteral("ABCPR1234K"));
    EXPECT_EQ(a[S::LastPAN], QStringLiteral("ABCPR1234K"));
    EXPECT_EQ(a[S::Ded_Category], QStringLiteral("Woman"));
    EXPECT_EQ(a[S::TaxableCurrEmplr], QStringLiteral("600000.00"));
    EXPECT_EQ(a[S::GrInc], QStringLiteral("560000.00"));
    EXPECT_EQ(a[S::LastGrInc], QStringLiteral("560000.00"));
    EXPECT_EQ(a[S::TDS_WholeYear], QStringLiteral("24336.00"));
    EXPECT_EQ(a[S::HiddenYearTDS], QStringLiteral("1648"));   // quarters 4 and 1
    EXPECT_EQ(a[S::SDRecNo], QStringLiteral("4"));
    EXPECT_EQ(a[S::EmpSrNo], QStringLiteral("E1"));
    EXPECT_EQ(a[S::Ded16_4], QString());                      // not seeded
    EXPECT_EQ(a[S::AmtSal], QString());
    EXPECT_EQ(a[S::Updt_Code], QString());
    EXPECT_EQ(a[S::SRNO], QString());
    const QStringList& b = seeded.rows[1];                      // no master row
    EXPECT_EQ(b[S::DeCode], QStringLiteral("503"));
    EXPECT_EQ(b[S::DNAME], QString());
    EXPECT_EQ(b[S::Ded_Category], QString());
    EXPECT_EQ(b[S::GrInc], QString());                          // NULL
    EXPECT_EQ(b[S::SDRecNo], QStringLiteral("0"));
    EXPECT_EQ(count(QStringLiteral("24_Salary_Trans_CORR")), 0);   // the seeding writes nothing

    // A filed salary row wins over the deduction rows.
    fileSalaryRow();
    Corr24SalaryRows filed = ReadCorr24SalaryRows(db(), key());
    ASSERT_EQ(filed.source, Corr24SalarySource::Filed);
    ASSERT_EQ(filed.rows.size(), 1u);
    const QStringList& f = filed.rows[0];
    EXPECT_EQ(f[S::PAN], QStringLiteral("ABCPR1234K"));        // the master's
    EXPECT_EQ(f[S::LastPAN], QStringLiteral("ABCPR0000K"));    // the filed row's
    EXPECT_EQ(f[S::AmtSal], QStringLiteral("600000.00"));
    EXPECT_EQ(f[S::ValPerq], QString());
    EXPECT_EQ(f[S::Ded_80C_GrossAmt], QStringLiteral("150000.00"));   // filled from the deduction
    EXPECT_EQ(f[S::AmtDed80G_GrossAmt], QString());                   // from an empty deduction
    EXPECT_EQ(f[S::AmtDed80G_QualAmt], QString());
    EXPECT_EQ(f[S::CntOfPANLanlord], QString());
    EXPECT_EQ(f[S::AmntRepdSAF], QString());
    EXPECT_EQ(f[S::GrsTotalInclSAF], QStringLiteral("0.00"));
    EXPECT_EQ(f[S::SDRecNo], QStringLiteral("0"));
    EXPECT_EQ(f[S::HiddenYearTDS], QStringLiteral("24336.00"));
    EXPECT_EQ(f[S::LastGrInc], QStringLiteral("560000.00"));
    EXPECT_EQ(f[S::WhthrOptTx_1115BAC], QStringLiteral("Yes"));
    EXPECT_EQ(f[S::DtEmpFrom], QStringLiteral("01/04/2023"));
    EXPECT_EQ(f[S::Updt_Code], QString());
    EXPECT_EQ(f[S::SRNO], QString());

    // A correction row wins over both; its gross amounts stay as stored.
    db().execute(QStringLiteral(
        "INSERT INTO [24_Salary_Trans_CORR] (SRNO, DeCode, DrCode, Prev_Year, FQUARTER, Updt_Code, LastPAN, LastGrInc, "
        "Ded_80C_GrossAmt, Ded_80C, SDRecNo, RowNo) VALUES "
        "(9, 504, 70000, '2024', 4, 'Delete', 'ABCPO0000M', 1000, 0, 150000, 2, 1), "
        "(8, 502, 70000, '2024', 4, 'PAN Update', 'ABCPS0000L', NULL, NULL, NULL, 1, 7)"));
    Corr24SalaryRows corr = ReadCorr24SalaryRows(db(), key());
    ASSERT_EQ(corr.source, Corr24SalarySource::Correction);
    ASSERT_EQ(corr.rows.size(), 2u);
    EXPECT_EQ(corr.rows[0][S::DNAME], QStringLiteral("VIJAY SHAH"));   // SD record number first
    EXPECT_EQ(corr.rows[0][S::Ded_Category], QStringLiteral("Male Senior"));
    EXPECT_EQ(corr.rows[0][S::Updt_Code], QStringLiteral("PAN Update"));
    EXPECT_EQ(corr.rows[0][S::SRNO], QStringLiteral("8"));
    EXPECT_EQ(corr.rows[0][S::LastGrInc], QString());
    EXPECT_EQ(corr.rows[1][S::Ded_Category], QStringLiteral("Above 80"));
    EXPECT_EQ(corr.rows[1][S::LastPAN], QStringLiteral("ABCPO0000M"));
    EXPECT_EQ(corr.rows[1][S::LastGrInc], QStringLiteral("1000.00"));
    EXPECT_EQ(corr.rows[1][S::Ded_80C_GrossAmt], QStringLiteral("0.00"));
}

// Every column of 24_Salary_Trans_CORR the save writes, with the grid
// column it takes and whether it is stored as a number.
struct StoredColumn {
    const char* column;
    int col;   // -1: a value of the statement
    bool number;
};
const StoredColumn kStoredColumns[] = {
    {"DeCode", 96, true}, {"EmpSrNo", 2, false}, {"DtEmpFrom", 17, false}, {"DtEmpTo", 18, false},
    {"AmtSal", 19, false}, {"AmtHRA", 29, false}, {"ValPerq", 20, false}, {"AmtAllow", 34, false},
    {"Tot", 35, false}, {"TotDed", 40, false}, {"IncChg", 41, false}, {"IncHP", 43, false}, {"GrInc", 45, false},
    {"AmtDed80G", 67, false}, {"AmtDed80GG", 72, false}, {"AmtDedVIA", 75, false}, {"TotAmtDed", 76, false},
    {"TotTaxInc", 77, false}, {"IncTaxonTot", 78, false}, {"IncReb88", 79, false}, {"IncReb88B", 80, false},
    {"IncReb88C", 81, false}, {"TotIncPay", 83, false}, {"IncRel89", 88, false}, {"NetTax", 89, false},
    {"TaxPayRef", 94, false}, {"IncReb88D", 82, false}, {"IncSChg", 84, true}, {"IncEdCess", 85, true},
    {"IncTotal", 86, true}, {"Ded16_1", 36, true}, {"Ded16_2", 37, true}, {"Ded16_3", 38, true},
    {"TDS_WholeYear", 90, true}, {"Ded_80C", 48, true}, {"Ded_80CCC", 50, true}, {"Ded_80CCD", 52, true},
    {"Ded_80CCE", 53, true}, {"Ded80_Total", 54, true}, {"Exemptus10", 30, true}, {"TaxSal", 24, true},
    {"PAN", 5, false}, {"LastPAN", 6, false}, {"LastGrInc", 46, true}, {"Updt_Code", 0, false},
    {"Ded_80CCF", 59, true}, {"Ded_80TTA", 70, true}, {"Ded_80CCG", 60, true}, {"PrevEmplyrAmtSal", 23, true},
    {"PrevEmplyr_TDS_WholeYear", 91, true}, {"TDSDeductHighrRate", 95, false},
    {"TotTDSCurr_PrevEmplyr_WholeYear", 92, true}, {"WhthrAggrRentExcd_1Lac", 99, false},
    {"CntOfPANLanlord", 100, true}, {"PANOfLandLord1", 101, false}, {"NameOfLandLord1", 102, false},
    {"PANOfLandLord2", 103, false}, {"NameOfLandLord2", 104, false}, {"PANOfLandLord3", 105, false},
    {"NameOfLandLord3", 106, false}, {"PANOfLandLord4", 107, false}, {"NameOfLandLord4", 108, false},
    {"WhthrIntrPaidLendrIncFrmHsPrpty", 109, false}, {"CntOfPANLender", 110, true}, {"PANOfLender1", 111, false},
    {"NameOfLender1", 112, false}, {"PANOfLender2", 113, false}, {"NameOfLender2", 114, false},
    {"PANOfLender3", 115, false}, {"NameOfLender3", 116, false}, {"PANOfLender4", 117, false},
    {"NameOfLender4", 118, false}, {"WhthrContrPaidToTrustSAF", 119, false}, {"NameOfSAF", 120, false},
    {"DtFromSAF", 121, false}, {"DtToSAF", 122, false}, {"AmntRepdSAF", 123, true},
    {"AvrgRateSAFPrc3yrs", 124, true}, {"AmtTaxDedSAF", 125, true}, {"GrsTotalInclSAF", 126, true},
    {"Ded16_4", 39, true}, {"ProftLieuSalSec17_3", 21, true}, {"TrvlConcSec10_5", 25, true},
    {"GratuitySec10_10", 26, true}, {"ComutdPensnSec10_10A", 27, true}, {"LeaveSalEncashmntSec10_10AA", 28, true},
    {"Sec10_Total", 31, true}, {"IncOtherSrcsSec192_2B", 44, true}, {"Ded_80CCD_1B", 56, true},
    {"Ded_80CCD_2", 58, true}, {"Ded_80D", 62, true}, {"Ded_80E", 64, true}, {"RebateSec_87A", 87, true},
    {"Ded_80C_GrossAmt", 47, true}, {"Ded_80CCC_GrossAmt", 49, true}, {"Ded_80CCD_GrossAmt", 51, true},
    {"Ded_80CCD_1B_GrossAmt", 55, true}, {"Ded_80CCD_2_GrossAmt", 57, true}, {"Ded_80D_GrossAmt", 61, true},
    {"Ded_80E_GrossAmt", 63, true}, {"AmtDed80G_GrossAmt", 65, true}, {"AmtDed80G_QualAmt", 66, true},
    {"Ded_80TTA_GrossAmt", 68, true}, {"Ded_80TTA_QualAmt", 69, true}, {"AmtDedVIA_GrossAmt", 73, true},
    {"AmtDedVIA_QualAmt", 74, true}, {"WhthrOptTx_1115BAC", 4, false},
};

// Rows stored in an order other than their record numbers' (and some
// sharing one, or with none): both the correction's and the filed rows come
// in record number then row number order, each row whole, rows alike in
// both in the order they were stored.
TEST_F(Corr24Salary, RowsComeInRecordOrderWhateverOrderTheyWereStoredIn) {
    constexpr int kRows = 300;
    struct Stored {
        int i;
        std::optional<int> sdRecNo;
        int rowNo;
    };
    std::vector<Stored> stored;
    for (int i = 0; i < kRows; ++i)
        stored.push_back({i, i % 50 == 7 ? std::nullopt : std::optional<int>((i * 7919) % kRows / 2),
                          i % 60 == 11 ? 0 : kRows - i});   // some alike in both: in the order stored
    std::vector<Stored> expected = stored;
    std::stable_sort(expected.begin(), expected.end(), [](const Stored& a, const Stored& b) {
        return std::tuple(a.sdRecNo.has_value(), a.sdRecNo.value_or(0), a.rowNo) <
               std::tuple(b.sdRecNo.has_value(), b.sdRecNo.value_or(0), b.rowNo);
    });
    for (const QString& table : {QStringLiteral("24_Salary_Trans"), QStringLiteral("24_Salary_Trans_CORR")}) {
        SCOPED_TRACE(table.toStdString());
        {
            tds::db::Transaction t(db());
            for (const Stored& r : stored)
                db().execute(QStringLiteral("INSERT INTO [%1] (SRNO, DeCode, DrCode, Prev_Year, FQUARTER, EmpSrNo, "
                                            "AmtSal, SDRecNo, RowNo) VALUES (?, ?, 70000, '2024', 4, ?, ?, ?, ?)")
                                 .arg(table),
                             {Value(100 + r.i), Value(900 + r.i), Value(QStringLiteral("E%1").arg(r.i)),
                              Value(1000 * (r.i + 1)), r.sdRecNo ? Value(*r.sdRecNo) : Value(), Value(r.rowNo)});
            t.commit();
        }
        const Corr24SalaryRows read = ReadCorr24SalaryRows(db(), key());
        ASSERT_EQ(read.rows.size(), size_t(kRows));
        for (size_t k = 0; k < expected.size(); ++k) {
            const Stored& e = expected[k];
            const QStringList& row = read.rows[k];
            ASSERT_EQ(row[S::EmpSrNo], QStringLiteral("E%1").arg(e.i)) << "row " << k;
            EXPECT_EQ(row[S::DeCode], QString::number(900 + e.i));
            EXPECT_EQ(row[S::AmtSal], QStringLiteral("%1.00").arg(1000 * (e.i + 1)));
            EXPECT_EQ(row[S::SDRecNo], e.sdRecNo ? QString::number(*e.sdRecNo) : QStringLiteral("0"));
        }
    }
}

TEST_F(Corr24Salary, TheSaveStoresEveryColumnAndTheFormSixteenRow) {
    // With the key, the statement's three, the row, the category, the SD
    // number and the two unused flags.
    EXPECT_EQ(std::size(kStoredColumns) + 9, 116u);
    EXPECT_EQ(tds::salary::StoredSalaryColumns(Corr24SalColumnOf).size() + 3, 116u);
    // One row whose every cell holds its own text.
    QStringList cells(S::Count, QString());
    for (int c = 0; c < S::Count; ++c) cells[c] = QStringLiteral("%1.25").arg(1000 + c);
    cells[S::DeCode] = QStringLiteral("501");
    cells[S::SRNO] = QString();
    cells[S::SDRecNo] = QString();
    cells[S::Ded_Category] = QStringLiteral("Above 80");
    cells[S::WhthrOptTx_1115BAC] = QStringLiteral("Yes");   // the old regime, which counts every deduction
    cells[S::TaxableCurrEmplr] = QStringLiteral("1234.567");
    cells[S::Stat321] = QString();   // hidden "321": no part of the Form 16 row
    FlexGrid g;
    putRows(g, {cells});
    db().execute(QStringLiteral("INSERT INTO [24_Salary_Trans_CORR] (SRNO, DrCode, Prev_Year, FQUARTER, SDRecNo) "
                                "VALUES (40, 70000, '2024', 4, 6), (90, 1, '2024', 4, 99)"));
    ASSERT_EQ(SaveCorr24SalaryRows(db(), key(), g), -1);
    EXPECT_EQ(g.TextMatrix(1, S::SRNO), QStringLiteral("91"));     // above the table's largest key
    EXPECT_EQ(g.TextMatrix(1, S::SDRecNo), QStringLiteral("7"));   // above the statement's largest number

    const tds::db::Recordset rs = db().query(QStringLiteral("SELECT * FROM [24_Salary_Trans_CORR] WHERE SRNO = 91"));
    ASSERT_FALSE(rs.eof());
    for (const StoredColumn& k : kStoredColumns) {
        SCOPED_TRACE(k.column);
        const Value& v = rs.field(QString::fromLatin1(k.column));
        if (k.number) {
            EXPECT_EQ(v.toDecimal(), tds::values::numericValue(cells[k.col]));
        } else {
            EXPECT_EQ(tds::values::numericValue(v.toText()), tds::values::numericValue(cells[k.col]));
        }
    }
    EXPECT_EQ(rs.text(QStringLiteral("Ded_Category")), QStringLiteral("ABV80"));
    EXPECT_EQ(rs.text(QStringLiteral("Prev_Year")), QStringLiteral("2024"));
    EXPECT_EQ(rs.field(QStringLiteral("DrCode")).toInt64(), 70000);
    EXPECT_EQ(rs.field(QStringLiteral("FQUARTER")).toInt64(), 4);
    EXPECT_EQ(rs.field(QStringLiteral("RowNo")).toInt64(), 1);
    EXPECT_EQ(rs.field(QStringLiteral("SDRecNo")).toInt64(), 7);
    EXPECT_EQ(rs.text(QStringLiteral("FlgOI")), QString());
    EXPECT_EQ(rs.text(QStringLiteral("FlgTaxPay")), QString());
    EXPECT_EQ(rs.text(QStringLiteral("Updt_Code")), QStringLiteral("1000.25"));

    // The Form 16 correction row, created.
    auto form16 = [this](const char* col) {
        return value(QStringLiteral("SELECT %1 FROM FORM_16_CORR WHERE DRCODE = 70000 AND DECODE = 501 AND "
                                    "PREV_YEAR = '2024' AND FQUARTER = 4").arg(QLatin1String(col)));
    };
    EXPECT_EQ(count(QStringLiteral("FORM_16_CORR")), 1);
    EXPECT_EQ(form16("f80C"), QStringLiteral("(a) Section 80C"));
    EXPECT_EQ(form16("f80CCC"), QStringLiteral("(b) Section 80CCC"));
    EXPECT_EQ(form16("f80CCD"), QStringLiteral("(c) Section 80CCD"));
    EXPECT_EQ(form16("SEX"), QStringLiteral("-1"));
    EXPECT_EQ(form16("RETRN"), QStringLiteral("-1"));
    EXPECT_EQ(form16("TDSCIRC"), QString());
    EXPECT_EQ(form16("PERFROM"), QStringLiteral("1017.25"));
    EXPECT_EQ(form16("f1a"), QStringLiteral("1234.57"));
    EXPECT_EQ(form16("f80C3"), QStringLiteral("1048.25"));
    EXPECT_EQ(form16("f80Other3"), QStringLiteral("1053.25"));
    EXPECT_EQ(form16("f12"), QStringLiteral("1078.25"));
    EXPECT_EQ(form16("Surchrg"), QStringLiteral("1084.25"));
    EXPECT_EQ(form16("IncEdCess"), QStringLiteral("1085.25"));
    EXPECT_EQ(form16("IncTot"), QStringLiteral("3247.75"));
    EXPECT_EQ(form16("TDSEDCESS"), QStringLiteral("1085.25"));   // the row's cess, not the empty "321"

    // Saved again after the worksheet filled the row: an update of the
    // figures only, under the same keys and numbers.
    db().execute(QStringLiteral("UPDATE FORM_16_CORR SET Ward = 'W-3', PERTO = 'kept'"));
    g.setTextMatrix(1, S::IncTaxonTot, QStringLiteral("2000"));
    g.setTextMatrix(1, S::Updt_Code, QStringLiteral("Delete"));
    ASSERT_EQ(SaveCorr24SalaryRows(db(), key(), g), -1);
    EXPECT_EQ(count(QStringLiteral("24_Salary_Trans_CORR")), 3);
    EXPECT_EQ(count(QStringLiteral("FORM_16_CORR")), 1);
    EXPECT_EQ(g.TextMatrix(1, S::SRNO), QStringLiteral("91"));
    EXPECT_EQ(value(QStringLiteral("SELECT Updt_Code FROM [24_Salary_Trans_CORR] WHERE SRNO = 91")), QStringLiteral("Delete"));
    EXPECT_EQ(form16("f12"), QStringLiteral("2000"));
    EXPECT_EQ(form16("IncTot"), QStringLiteral("4169.5"));
    EXPECT_EQ(form16("f1a"), QStringLiteral("1234.567"));
    EXPECT_EQ(form16("Ward"), QStringLiteral("W-3"));
    EXPECT_EQ(form16("PERTO"), QStringLiteral("kept"));
    EXPECT_EQ(form16("f80C"), QStringLiteral("(a) Section 80C"));
}

TEST_F(Corr24Salary, SavesThatFailOrCannotStartStoreNothingAndKeepTheKeys) {
    QStringList a(S::Count, QString()), b(S::Count, QString()), c(S::Count, QString()), blank(S::Count, QString());
    a[S::DNAME] = QStringLiteral("ASHA RAO");
    a[S::DeCode] = QStringLiteral("501");
    b[S::DNAME] = QStringLiteral("VIJAY SHAH");
    b[S::DeCode] = QStringLiteral("502");
    b[S::SDRecNo] = QStringLiteral("5.0");
    c[S::DNAME] = QStringLiteral("NOBODY");
    blank[S::AmtSal] = QStringLiteral("100");   // amounts but no name: never stored
    FlexGrid g;
    putRows(g, {a, blank, c, b});

    // A named row without an employee: refused before anything is written.
    EXPECT_EQ(SaveCorr24SalaryRows(db(), key(), g), 3);
    EXPECT_EQ(count(QStringLiteral("24_Salary_Trans_CORR")), 0);
    EXPECT_EQ(g.TextMatrix(1, S::SDRecNo), QString());

    // A failure half way: the first row is in, the second's Form 16 row fails.
    g.removeItem(3);
    db().execute(QStringLiteral("CREATE TRIGGER f16_fails BEFORE INSERT ON FORM_16_CORR WHEN NEW.DECODE = 502 "
                                "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    EXPECT_THROW(SaveCorr24SalaryRows(db(), key(), g), tds::db::DbError);
    EXPECT_EQ(count(QStringLiteral("24_Salary_Trans_CORR")), 0);
    EXPECT_EQ(count(QStringLiteral("FORM_16_CORR")), 0);
    for (int r : {1, 3}) {
        EXPECT_EQ(g.TextMatrix(r, S::SRNO), QString()) << r;
    }
    EXPECT_EQ(g.TextMatrix(1, S::SDRecNo), QString());
    EXPECT_EQ(g.TextMatrix(3, S::SDRecNo), QStringLiteral("5.0"));

    // Mended, both go in; the numbered row keeps 5, the other takes 6 (above
    // every number given before it in the grid order... and the statement).
    db().execute(QStringLiteral("DROP TRIGGER f16_fails"));
    ASSERT_EQ(SaveCorr24SalaryRows(db(), key(), g), -1);
    EXPECT_EQ(g.TextMatrix(1, S::SDRecNo), QStringLiteral("1"));
    EXPECT_EQ(g.TextMatrix(3, S::SDRecNo), QStringLiteral("5"));
    EXPECT_EQ(g.TextMatrix(1, S::SRNO), QStringLiteral("1"));
    EXPECT_EQ(g.TextMatrix(3, S::SRNO), QStringLiteral("2"));
    EXPECT_EQ(value(QStringLiteral("SELECT RowNo FROM [24_Salary_Trans_CORR] WHERE SRNO = 2")), QStringLiteral("3"));
    EXPECT_EQ(count(QStringLiteral("FORM_16_CORR")), 2);

    // A key whose row went is stored anew, not lost.
    db().execute(QStringLiteral("DELETE FROM [24_Salary_Trans_CORR] WHERE SRNO = 1"));
    ASSERT_EQ(SaveCorr24SalaryRows(db(), key(), g), -1);
    EXPECT_EQ(g.TextMatrix(1, S::SRNO), QStringLiteral("3"));
    EXPECT_EQ(count(QStringLiteral("24_Salary_Trans_CORR")), 2);
}

// Each grid tab's Save, pressed with the mouse, tells in the status line
// how many rows it stored: the quarter's challans and deduction rows, the
// named salary row and not the nameless one, nor the empty rows.
TEST_F(Corr24Salary, EachSaveTellsHowManyRowsItStored) {
    fileHeader();
    fileDeductionRows();
    Dialogs d;
    toSalary();
    const bool ownMain = !frmMain::exists();
    frmMain::instance()->show();
    QStatusBar* line = frmMain::instance()->statusBar();
    const struct {
        std::vector<QPushButton*> to;   // pressed in turn to reach the tab
        int page;
        QPushButton* save;
        const char* told;
        const char* table;
        int stored;
    } cases[] = {
        {{w->cmdDeductorDet, w->CmdPrevious}, 2, w->CmdSaveChl, "2 challan rows saved.", "CHALLAN_TRANS_CORR", 2},
        {{w->CmdNext}, 1, w->CmdSaveDed, "3 deductee rows saved.", "24_Deductee_Trans_CORR", 3},
        {{w->CmdSalary}, 6, w->cmdSaveSalary, "1 salary row saved.", "24_Salary_Trans_CORR", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.told);
        for (QPushButton* b : c.to) QTest::mouseClick(b, Qt::LeftButton);
        ASSERT_EQ(w->SSTab->currentIndex(), c.page);
        line->clearMessage();
        QTest::mouseClick(c.save, Qt::LeftButton);
        EXPECT_EQ(line->currentMessage(), QLatin1String(c.told));
        EXPECT_EQ(count(QString::fromLatin1(c.table)), c.stored);
    }
    w.reset();
    if (ownMain) frmMain::destroyInstance();
}

TEST_F(Corr24Salary, TheSalaryTabLoadsSavesAndFindsItsRowsAgain) {
    fileHeader();
    fileDeductionRows();
    Dialogs d;
    toSalary();
    FlexGrid* g = w->flxSal;
    EXPECT_EQ(g->Rows(), 20);
    EXPECT_EQ(g->TextMatrix(1, S::DNAME), QStringLiteral("ASHA RAO"));
    EXPECT_EQ(g->TextMatrix(1, S::Ded_Category), QStringLiteral("Woman"));
    EXPECT_EQ(g->TextMatrix(2, S::DeCode), QStringLiteral("503"));
    // The callers recompute: the taxable income of the current employer
    // follows the (empty) salary cells.
    EXPECT_EQ(g->TextMatrix(1, S::TaxableCurrEmplr), QString());

    g->setTextMatrix(1, S::Updt_Code, QStringLiteral("PAN Update"));
    g->setTextMatrix(1, S::AmtSal, QStringLiteral("700000.00"));
    tds::test::mousePress(w->cmdSaveSalary);
    EXPECT_EQ(count(QStringLiteral("24_Salary_Trans_CORR")), 1);   // the nameless row is not stored
    EXPECT_EQ(g->TextMatrix(1, S::SRNO), QStringLiteral("1"));
    EXPECT_EQ(g->TextMatrix(1, S::SDRecNo), QStringLiteral("4"));
    EXPECT_EQ(value(QStringLiteral("SELECT Updt_Code FROM [24_Salary_Trans_CORR]")), QStringLiteral("PAN Update"));
    EXPECT_EQ(count(QStringLiteral("FORM_16_CORR")), 1);

    tds::test::mousePress(w->CmdDone);
    w.reset();
    toSalary();
    EXPECT_EQ(w->flxSal->TextMatrix(1, S::Updt_Code), QStringLiteral("PAN Update"));
    EXPECT_EQ(w->flxSal->TextMatrix(1, S::AmtSal), QStringLiteral("700000.00"));
    EXPECT_EQ(w->flxSal->TextMatrix(1, S::SRNO), QStringLiteral("1"));
    EXPECT_EQ(w->flxSal->TextMatrix(1, S::LastPAN), QStringLiteral("ABCPR1234K"));
    EXPECT_EQ(w->flxSal->TextMatrix(2, S::DNAME), QString());
}

// The Salary button paints the loaded grid whole once: a layout of its
// rows still pending when it first paints would be done in that paint and
// have the whole grid painted again.
TEST_F(Corr24Salary, TheSalaryButtonPaintsTheWholeGridOnce) {
    fileHeader();
    fileDeductionRows();
    Dialogs d;
    toDeducteeTab();
    struct Paints : QObject {
        QWidget* viewport = nullptr;
        int whole = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Paint && static_cast<QPaintEvent*>(e)->rect().contains(viewport->rect())) ++whole;
            return false;
        }
    } paints;
    paints.viewport = w->flxSal->viewport();
    paints.viewport->installEventFilter(&paints);
    tds::test::mousePress(w->CmdSalary);
    ASSERT_EQ(w->SSTab->currentIndex(), 6);
    for (int i = 0; i < 5; ++i) QTest::qWait(20);
    EXPECT_EQ(paints.whole, 1);
}

// Correction rows of both regimes opened by the Salary button: each
// claimed cell shows, from the load on, the look and blank figure of what
// its row's regime counts, as an entry into the row shows them (a new-regime
// house rent exemption grey, an old-regime standard deduction left blank
// counting the year's 50,000).
TEST_F(Corr24Salary, TheOpenedTabShowsWhatEachRowsRegimeCounts) {
    fileHeader();
    db().execute(QStringLiteral(
        "INSERT INTO [24_Salary_Trans_CORR] (SRNO, DeCode, DrCode, Prev_Year, FQUARTER, Updt_Code, AmtSal, AmtHRA, "
        "Ded16_4, WhthrOptTx_1115BAC, SDRecNo, RowNo) VALUES "
        "(1, 501, 70000, '2024', 4, 'Add', 800000, 40000, NULL, 'No', 1, 1), "
        "(2, 502, 70000, '2024', 4, 'Add', 500000, NULL, NULL, 'Yes', 2, 2)"));
    Dialogs d;
    toSalary();
    FlexGrid* g = w->flxSal;
    ASSERT_EQ(g->TextMatrix(1, S::DNAME), QStringLiteral("ASHA RAO"));
    ASSERT_EQ(g->TextMatrix(2, S::DNAME), QStringLiteral("VIJAY SHAH"));
    const QColor notCounted(128, 128, 128), countedBlank(0, 102, 153);
    for (int r = 1; r <= 2; ++r) {
        SCOPED_TRACE(r);
        const QStringList cells = g->rowCells(r);
        const auto limited = tds::salary::LimitedCells(cells, 2024, Corr24SalColumnOf);
        for (int col : tds::salary::ClaimedCells(Corr24SalColumnOf)) {
            auto it = std::find_if(limited.begin(), limited.end(),
                                   [&](const tds::salary::LimitedCell& l) { return l.col == col; });
            EXPECT_EQ(g->CellForeColor(r, col), it == limited.end() ? QColor() : it->blank ? countedBlank : notCounted)
                << "column " << col;
            EXPECT_EQ(g->CellBlankText(r, col),
                      it != limited.end() && it->blank ? tds::salary::FigureText(it->counted) : QString())
                << "column " << col;
        }
    }
    EXPECT_EQ(g->CellForeColor(1, Corr24SalColumnOf(SD::HRA10_13A)), notCounted);
    EXPECT_EQ(g->CellForeColor(2, Corr24SalColumnOf(SD::Ded16_ia)), countedBlank);
    EXPECT_EQ(g->CellBlankText(2, Corr24SalColumnOf(SD::Ded16_ia)), QStringLiteral("50000.00"));
}

TEST_F(Corr24Salary, TheGridGrowsWithItsRowsAndAFailedLoadShowsNothing) {
    Dialogs d;
    open();
    w->CurDrCode = 70000;
    w->CurPrevYear = QStringLiteral("2024");
    w->CurFQuarter = 4;
    for (int n : {18, 19, 25}) {
        SCOPED_TRACE(n);
        db().execute(QStringLiteral("DELETE FROM [24_Salary_Trans]"));
        for (int i = 1; i <= n; ++i)
            db().execute(QStringLiteral("INSERT INTO [24_Salary_Trans] (SRNO, DeCode, DrCode, Prev_Year, FQUARTER, SDRecNo) "
                                        "VALUES (?, 501, 70000, '2024', 4, ?)"),
                         {Value(i), Value(i)});
        ASSERT_TRUE(w->pages().LoadDeducteeDetails_Salary());
        EXPECT_EQ(w->flxSal->Rows(), n < 19 ? 20 : n + 2);
        EXPECT_EQ(w->flxSal->TextMatrix(n, S::SDRecNo), QString::number(n));
    }
    // A load that fails leaves the laid-out grid empty and says so.
    db().execute(QStringLiteral("ALTER TABLE [24_Salary_Trans] RENAME TO gone"));
    d.ok();
    EXPECT_FALSE(w->pages().LoadDeducteeDetails_Salary());
    EXPECT_EQ(d.messages().size(), 1);
    EXPECT_EQ(w->flxSal->Rows(), 20);
    EXPECT_EQ(w->flxSal->TextMatrix(1, S::SDRecNo), QString());
}

namespace {

// The window with a laid-out salary grid for the statement of `year`.
struct SalaryTab {
    explicit SalaryTab(std::unique_ptr<Frm24_Q_NewLatest>& w, const QString& year = QStringLiteral("2024")) : w(w) {
        w = std::make_unique<Frm24_Q_NewLatest>();
        w->show();
        QApplication::setActiveWindow(w.get());
        w->CurDrCode = 70000;
        w->CurPrevYear = year;
        w->CurFQuarter = 4;
        State().PrevEnd = year;
        w->pages().SetSal_GrdCols();
        w->EnableTab(6);
        g = w->flxSal;
    }
    void type(int row, int col, const QString& text) {
        g->setFocus();
        g->select(row, col);
        QTest::keyClicks(g, text.left(1));
        if (!w->txtGrd3->isOpen()) return;
        w->txtGrd3->lineEdit()->setText(text);
        QTest::keyClick(w->txtGrd3->lineEdit(), Qt::Key_Return);
    }
    void key(int row, int col, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        g->setFocus();
        g->select(row, col);
        QTest::keyClick(g, k, m);
    }
    QString cell(int row, int col) const { return g->TextMatrix(row, col); }
    void employee(int row, const char* mode, const char* category, const char* regime = "No") {
        g->setTextMatrix(row, S::Updt_Code, QString::fromLatin1(mode));
        g->setTextMatrix(row, S::DNAME, QStringLiteral("Employee"));
        g->setTextMatrix(row, S::DeCode, QStringLiteral("501"));
        g->setTextMatrix(row, S::Ded_Category, QString::fromLatin1(category));
        g->setTextMatrix(row, S::WhthrOptTx_1115BAC, QString::fromLatin1(regime));
    }
    std::unique_ptr<Frm24_Q_NewLatest>& w;
    FlexGrid* g = nullptr;
};

} // namespace

TEST_F(Corr24Salary, TheTaxOfARowIsTheMainEditorsForBothRegimesAndYears) {
    // The main editor's cases: year, regime answer, category, salary, 16(ia),
    // 80C, 80D, and the taxable income, tax, surcharge, cess and total.
    struct Case {
        const char *year, *regime, *category, *salary, *stdDeduction, *c80, *d80;
        const char *taxable, *tax, *surcharge, *cess, *payable;
    };
    const Case cases[] = {
        {"2024", "No", "Male", "1000000", "50000", "", "", "950000.00", "52500.00", "0.00", "2100.00", "54600.00"},
        {"2024", "Yes", "Woman", "1000000", "50000", "150000", "", "800000.00", "72500.00", "0.00", "2900.00", "75400.00"},
        {"2025", "No", "Male Senior", "1300000", "75000", "", "", "1225000.00", "85000.00", "0.00", "3400.00", "88400.00"},
        {"2025", "Yes", "Male Senior", "800000", "50000", "100000", "25000", "625000.00", "35000.00", "0.00", "1400.00", "36400.00"},
        {"2025", "No", "Woman", "6075000", "75000", "", "", "6000000.00", "1490000.00", "149000.00", "65560.00", "1704560.00"},
        // 2026, new regime, 12,10,000: 61,500 less the rebate of 51,500 that
        // leaves the 10,000 above 12 lakh; cess 4% of it.
        {"2026", "No", "Male", "1285000", "75000", "", "", "1210000.00", "61500.00", "0.00", "400.00", "61900.00"},
    };
    Dialogs d;
    for (const Case& t : cases) {
        SCOPED_TRACE(std::string(t.year) + " " + t.regime + " " + t.category + " " + t.salary);
        SalaryTab tab(w, QString::fromLatin1(t.year));
        tab.employee(1, "Add", t.category, t.regime);
        tab.type(1, S::Ded16_4, QString::fromLatin1(t.stdDeduction));
        if (*t.c80) tab.type(1, S::Ded_80C, QString::fromLatin1(t.c80));
        if (*t.d80) tab.type(1, S::Ded_80D, QString::fromLatin1(t.d80));
        tab.type(1, S::AmtSal, QString::fromLatin1(t.salary));
        EXPECT_EQ(tab.cell(1, S::AmtSal), QString::fromLatin1(t.salary) + QStringLiteral(".00"));
        EXPECT_EQ(tab.cell(1, S::TotTaxInc), QString::fromLatin1(t.taxable));
        EXPECT_EQ(tab.cell(1, S::IncTaxonTot), QString::fromLatin1(t.tax));
        EXPECT_EQ(tab.cell(1, S::IncSChg), QString::fromLatin1(t.surcharge));
        EXPECT_EQ(tab.cell(1, S::IncEdCess), QString::fromLatin1(t.cess));
        EXPECT_EQ(tab.cell(1, S::IncTotal), QString::fromLatin1(t.payable));
        if (QLatin1String(t.year) == QLatin1String("2026")) EXPECT_EQ(tab.cell(1, S::RebateSec_87A), QStringLiteral("51500.00"));
        // Ctrl+F1 gives the same.
        tab.g->setTextMatrix(1, S::IncTaxonTot, QStringLiteral("1"));
        tab.key(1, S::IncEdCess, Qt::Key_F1, Qt::ControlModifier);
        EXPECT_EQ(tab.cell(1, S::IncTaxonTot), QString::fromLatin1(t.tax));
        w.reset();
    }

    // "Above 80" is taxed on demand only; a year without rates is told.
    SalaryTab tab(w);
    tab.employee(1, "Add", "Above 80", "Yes");
    tab.type(1, S::AmtSal, QStringLiteral("900000"));
    EXPECT_EQ(tab.cell(1, S::IncTaxonTot), QString());
    // 9,00,000 less the blank standard deduction's 50,000: 8,50,000; 20%
    // above 5 lakh: 70,000; cess 2,800.
    tab.key(1, S::IncTaxonTot, Qt::Key_F1, Qt::ControlModifier);
    EXPECT_EQ(tab.cell(1, S::IncTaxonTot), QStringLiteral("70000.00"));
    EXPECT_EQ(tab.cell(1, S::IncEdCess), QStringLiteral("2800.00"));
    State().PrevEnd = QStringLiteral("2027");
    d.ok();
    tab.key(1, S::IncTaxonTot, Qt::Key_F1, Qt::ControlModifier);
    ASSERT_EQ(d.messages().size(), 1);
    EXPECT_TRUE(d.messages().back().contains(QStringLiteral("2027")));
    EXPECT_EQ(tab.cell(1, S::IncTaxonTot), QStringLiteral("70000.00"));
}

namespace {

using tds::test::pressOnWindow;
using tds::test::typeIntoCellOnWindow;
using tds::test::typeOnWindow;

// A row's tax as the salary tab shows it.
std::vector<std::string> shownTax(const SalaryTab& tab, int row) {
    std::vector<std::string> out;
    for (int col : {S::TotTaxInc, S::IncTaxonTot, S::RebateSec_87A, S::IncSChg, S::IncEdCess, S::NetTax})
        out.push_back(tab.cell(row, col).toStdString());
    return out;
}
std::vector<std::string> expectedTax(const tds::test::SalaryTaxStep& s) {
    return {s.taxable, s.tax, s.rebate, s.surcharge, s.cess, s.net};
}

// The window active, its salary tab showing, for keys from the window
// system.
void activate(std::unique_ptr<Frm24_Q_NewLatest>& w) {
    w->resize(1400, 800);
    w->SSTab->setCurrentIndex(6);
    QApplication::setActiveWindow(w.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
}

// A cell's own list: a click on it, the first letter of the choice on the
// window, Enter.
void choose(FlexGrid& g, int row, int col, const char* choice) {
    tds::test::clickCell(g, row, col);
    typeOnWindow(&g, QString::fromLatin1(choice).left(1));
    pressOnWindow(&g, Qt::Key_Return);
    ASSERT_EQ(g.TextMatrix(row, col), QString::fromLatin1(choice));
}

// An added row of an employee: its mode and regime from their lists, the
// employee (as the pick list fills it) put in.
void addEmployee(SalaryTab& tab, int row, const tds::test::SalaryTaxEmployee& e) {
    choose(*tab.g, row, S::Updt_Code, "Add");
    tab.g->setTextMatrix(row, S::DNAME, QString::fromLatin1(e.name));
    tab.g->setTextMatrix(row, S::DeCode, QString::number(600 + row));
    tab.g->setTextMatrix(row, S::Ded_Category, Corr24CategoryText(QString::fromLatin1(e.category)));
    choose(*tab.g, row, S::WhthrOptTx_1115BAC, e.regime);
}

const QString kComputed = QStringLiteral("The tax shown is calculated");
const QString kTyped = QStringLiteral("The tax shown was entered by hand");

QString taxTip(SalaryTab& tab, int row) {
    tds::test::clickCell(*tab.g, row, S::IncTaxonTot);
    QLabel* tip = static_cast<Corr24Pages&>(tab.w->pages()).salary()->tipLabel();
    return tip ? tip->text() : QString();
}

} // namespace

// The four employees and the new-regime ones who enter what their regime
// does not allow, typed entry by entry on the salary tab: after each, the
// hand-worked tax, as on the statement editor's salary page; an entry the
// regime does not count shows in grey, and entering it shows why.
TEST_F(Corr24Salary, TheTaxFollowsEveryEntryOfTheRow) {
    Dialogs d;
    SalaryTab tab(w, QStringLiteral("2026"));
    activate(w);
    const auto employees = tds::test::employeesOf2026();
    for (size_t i = 0; i < employees.size(); ++i) {
        const auto& e = employees[i];
        const int row = int(i) + 1;
        SCOPED_TRACE(e.name);
        addEmployee(tab, row, e);
        for (const auto& step : e.steps) {
            const int col = Corr24SalColumnOf(step.col);
            SCOPED_TRACE(std::to_string(col) + " " + step.typed);
            typeIntoCellOnWindow(*tab.g, row, col, QString::fromLatin1(step.typed));
            EXPECT_EQ(tab.cell(row, col), QString::fromLatin1(step.typed) + QStringLiteral(".00"));
            EXPECT_EQ(shownTax(tab, row), expectedTax(step));
        }
        auto* page = static_cast<Corr24Pages&>(tab.w->pages()).salary();
        for (const auto& step : e.steps) {
            const int col = Corr24SalColumnOf(step.col);
            SCOPED_TRACE(std::to_string(col) + " counted " + (step.counted ? "yes" : "no"));
            EXPECT_EQ(tab.g->CellForeColor(row, col) == QColor(128, 128, 128), !step.counted);
            tds::test::clickCell(*tab.g, row, col);
            const QString tip = page->tipLabel() ? page->tipLabel()->text() : QString();
            EXPECT_EQ(page->tipBox()->isVisible() && tip.contains(QStringLiteral("Not counted in the taxable income")) &&
                          tip.contains(QStringLiteral("115BAC(1A)")),
                      !step.counted)
                << tip.toStdString();
        }
        EXPECT_TRUE(taxTip(tab, row).contains(kComputed)) << taxTip(tab, row).toStdString();
    }
}

// Employee A of the old regime leaves the standard deduction and the 80C
// deductible blank: the tab counts the law's 50,000 and the 1,50,000 of the
// gross, shows them grey in the blank cells, and the tax is the hand
// figure (1,07,140) as on the editor's page. A deductible typed above its
// gross is refused with both figures named, and a gross lowered below it.
TEST_F(Corr24Salary, BlankDeductionsCountAndADeductibleAboveItsGrossIsRefused) {
    Dialogs d;
    SalaryTab tab(w, QStringLiteral("2026"));
    activate(w);
    const auto employees = tds::test::blankDeductionsOf(2026);
    const auto& e = employees[1];   // AMIT SHARMA, old regime
    ASSERT_EQ(std::string(e.regime), "Yes");
    addEmployee(tab, 1, e);
    for (const auto& step : e.steps)
        typeIntoCellOnWindow(*tab.g, 1, Corr24SalColumnOf(step.col), QString::fromLatin1(step.typed));
    EXPECT_EQ(shownTax(tab, 1), expectedTax(e.steps.back()));
    const int standard = Corr24SalColumnOf(SD::Ded16_ia), c80 = Corr24SalColumnOf(SD::C80),
              c80Gross = Corr24SalColumnOf(SD::C80Gross);
    EXPECT_EQ(tab.cell(1, standard), QString());
    EXPECT_EQ(tab.g->CellBlankText(1, standard), QStringLiteral("50000.00"));
    // What a blank counts has its own look, not the grey of a figure not counted.
    EXPECT_EQ(tab.g->CellForeColor(1, standard), QColor(0, 102, 153));
    EXPECT_EQ(tab.cell(1, c80), QString());
    EXPECT_EQ(tab.g->CellBlankText(1, c80), QStringLiteral("150000.00"));

    d.ok();
    typeIntoCellOnWindow(*tab.g, 1, c80, QStringLiteral("200000"));
    ASSERT_FALSE(d.messages().isEmpty());
    EXPECT_TRUE(d.messages().last().contains(QStringLiteral("200000.00")) &&
                d.messages().last().contains(QStringLiteral("150000.00")))
        << d.messages().last().toStdString();
    pressOnWindow(tab.g, Qt::Key_Escape);
    EXPECT_EQ(tab.cell(1, c80), QString());
    typeIntoCellOnWindow(*tab.g, 1, c80, QStringLiteral("150000"));
    EXPECT_EQ(shownTax(tab, 1), expectedTax(e.steps.back()));
    d.ok();
    typeIntoCellOnWindow(*tab.g, 1, c80Gross, QStringLiteral("100000"));
    EXPECT_TRUE(d.messages().last().contains(QStringLiteral("100000.00"))) << d.messages().last().toStdString();
    pressOnWindow(tab.g, Qt::Key_Escape);
    EXPECT_EQ(tab.cell(1, c80Gross), QStringLiteral("150000.00"));
    EXPECT_EQ(shownTax(tab, 1), expectedTax(e.steps.back()));
}

// A tax typed by hand stays through the entries after it; Ctrl+F1 from a
// column other than the tax's computes it again, and it follows the row
// from then on, the regime's list among its entries.
TEST_F(Corr24Salary, ATypedTaxStaysUntilCtrlF1FromAnyColumn) {
    Dialogs d;
    SalaryTab tab(w, QStringLiteral("2026"));
    activate(w);
    const auto e = tds::test::fourEmployeesOf2026()[2];   // old regime, HRA, 80C and 80D
    addEmployee(tab, 1, e);
    for (const auto& step : e.steps)
        typeIntoCellOnWindow(*tab.g, 1, Corr24SalColumnOf(step.col), QString::fromLatin1(step.typed));
    ASSERT_EQ(shownTax(tab, 1), expectedTax(e.steps.back()));

    typeIntoCellOnWindow(*tab.g, 1, S::IncTaxonTot, QStringLiteral("160000"));
    EXPECT_EQ(tab.cell(1, S::IncTaxonTot), QStringLiteral("160000.00"));
    EXPECT_TRUE(taxTip(tab, 1).contains(kTyped)) << taxTip(tab, 1).toStdString();
    // 80D of 30,000: 11,67,500; the typed tax stays.
    typeIntoCellOnWindow(*tab.g, 1, S::Ded_80D, QStringLiteral("30000"));
    EXPECT_EQ(tab.cell(1, S::TotTaxInc), QStringLiteral("1167500.00"));
    EXPECT_EQ(tab.cell(1, S::IncTaxonTot), QStringLiteral("160000.00"));

    // Ctrl+F1 on the salary column: 1,12,500 + 30% of 1,67,500 = 1,62,750;
    // cess 6,510: 1,69,260.
    tds::test::clickCell(*tab.g, 1, S::AmtSal);
    pressOnWindow(tab.g, Qt::Key_F1, Qt::ControlModifier);
    EXPECT_EQ(shownTax(tab, 1), (std::vector<std::string>{"1167500.00", "162750.00", "0.00", "0.00", "6510.00", "169260.00"}));
    EXPECT_TRUE(taxTip(tab, 1).contains(kComputed));

    // The new regime counts neither the house rent, the tax on employment,
    // the 80C nor the 80D: 15,00,000 less 50,000: 14,50,000: 60,000 + 15%
    // of 2,50,000 = 97,500; cess 3,900. Back to the old regime, 1,62,750.
    choose(*tab.g, 1, S::WhthrOptTx_1115BAC, "No");
    EXPECT_EQ(shownTax(tab, 1), (std::vector<std::string>{"1450000.00", "97500.00", "0.00", "0.00", "3900.00", "101400.00"}));
    choose(*tab.g, 1, S::WhthrOptTx_1115BAC, "Yes");
    EXPECT_EQ(shownTax(tab, 1), (std::vector<std::string>{"1167500.00", "162750.00", "0.00", "0.00", "6510.00", "169260.00"}));
}

namespace {

// One entry of an order made on the salary tab as the user makes it (the
// salary details' columns placed by the correction's layout).
void enter(SalaryTab& tab, int row, const tds::test::RowEntry& e) {
    using E = tds::test::RowEntry;
    const int col = Corr24SalColumnOf(e.col);
    if (e.kind == E::Type) {
        typeIntoCellOnWindow(*tab.g, row, col, e.text);
        return;
    }
    tds::test::clickCell(*tab.g, row, col);
    if (e.kind == E::Regime && !e.text.isEmpty()) {
        typeOnWindow(tab.g, e.text.left(1));
        pressOnWindow(tab.g, Qt::Key_Return);
    } else {
        pressOnWindow(tab.g, Qt::Key_Delete);
    }
    ASSERT_EQ(tab.cell(row, col), e.text);
}

} // namespace

// The employees of the hand-worked cases, the regime left blank too, with
// the same cells entered in several orders on the salary tab, an order a
// row: every figure the tab works out is the row's from scratch and the
// hand figure, as on the statement editor's salary page.
class Corr24SalaryEntryOrder : public Corr24Salary,
                               public ::testing::WithParamInterface<tds::test::EntryOrderCase> {};

TEST_P(Corr24SalaryEntryOrder, EveryFigureIsTheSameWhateverTheOrderOfEntry) {
    const auto& [yearEnd, e] = GetParam();
    Dialogs d;
    const QString year = QString::number(yearEnd);
    const auto arithmetic = Corr24SalaryArithmetic();
    SalaryTab tab(w, year);
    activate(w);
    const auto orders = tds::test::entryOrders(e);
    for (size_t i = 0; i < orders.size(); ++i) {
        SCOPED_TRACE(orders[i].name);
        const int row = int(i) + 1;
        choose(*tab.g, row, S::Updt_Code, "Add");
        tab.g->setTextMatrix(row, S::DNAME, QString::fromLatin1(e.name));
        tab.g->setTextMatrix(row, S::DeCode, QString::number(600 + row));
        tab.g->setTextMatrix(row, S::Ded_Category, Corr24CategoryText(QString::fromLatin1(e.category)));
        for (const auto& entry : orders[i].entries) enter(tab, row, entry);
        EXPECT_EQ(shownTax(tab, row), expectedTax(e.steps.back()));
        QStringList cells;
        for (int c = 0; c < S::Count; ++c) cells << tab.cell(row, c);
        const QStringList scratch = tds::test::fromScratch(cells, yearEnd, arithmetic, Corr24TaxColumns());
        for (int c : tds::test::workedOutCells(arithmetic, Corr24TaxColumns(), year))
            if (c >= 0) EXPECT_EQ(cells[c].toStdString(), scratch[c].toStdString()) << "column " << c;
    }
}

INSTANTIATE_TEST_SUITE_P(HandWorked, Corr24SalaryEntryOrder, ::testing::ValuesIn(tds::test::entryOrderCases()),
                         [](const auto& info) { return tds::test::entryOrderCaseName(info.param); });

// F4 on a new row pastes the copied row whole: the employee, every entry
// and figure, but for the row's own mode, key, filed values and SD record
// number; and the pasted row is recomputed.
TEST_F(Corr24Salary, APastedRowCarriesEveryEntryOfTheCopiedRow) {
    Dialogs d;
    SalaryTab tab(w, QStringLiteral("2026"));
    activate(w);
    const auto e = tds::test::fourEmployeesOf2026()[2];
    addEmployee(tab, 1, e);
    tab.g->setTextMatrix(1, S::PAN, QStringLiteral("ABCPE1231F"));
    tab.g->setTextMatrix(1, S::LastPAN, QStringLiteral("ABCPE1231F"));
    tab.g->setTextMatrix(1, S::LastGrInc, QStringLiteral("1000.00"));
    tab.g->setTextMatrix(1, S::SRNO, QStringLiteral("7"));
    for (const auto& step : e.steps)
        typeIntoCellOnWindow(*tab.g, 1, Corr24SalColumnOf(step.col), QString::fromLatin1(step.typed));
    const std::pair<int, const char*> more[] = {{S::ValPerq, "20000"},     {S::PrevEmplyrAmtSal, "30000"},
                                                {S::TrvlConcSec10_5, "5000"}, {S::Ded_80C_GrossAmt, "160000"},
                                                {S::Ded_80D_GrossAmt, "25000"}, {S::Ded_80CCD_1B, "10000"},
                                                {S::TDS_WholeYear, "150000"}, {S::SDRecNo, "1"}};
    for (const auto& [col, typed] : more) typeIntoCellOnWindow(*tab.g, 1, col, QString::fromLatin1(typed));
    choose(*tab.g, 1, S::WhthrAggrRentExcd_1Lac, "Yes");
    typeIntoCellOnWindow(*tab.g, 1, S::PANOfLandLord1, QStringLiteral("ABCPL1234K"));
    // 15,00,000 + 20,000 + 30,000 less 5,000 + 1,00,000 and 52,500, less
    // 1,50,000 + 25,000 + 10,000 of chapter VI-A: 12,07,500; 1,12,500 + 30%
    // of 2,07,500 = 1,74,750; cess 6,990: 1,81,740.
    ASSERT_EQ(shownTax(tab, 1), (std::vector<std::string>{"1207500.00", "174750.00", "0.00", "0.00", "6990.00", "181740.00"}));
    const QStringList copied = [&] {
        QStringList r;
        for (int c = 0; c < S::Count; ++c) r << tab.cell(1, c);
        return r;
    }();

    tds::test::clickCell(*tab.g, 1, S::IncHP);
    pressOnWindow(tab.g, Qt::Key_F3);
    choose(*tab.g, 2, S::Updt_Code, "Add");
    tds::test::clickCell(*tab.g, 2, S::DNAME);
    pressOnWindow(tab.g, Qt::Key_F4);
    const std::set<int> ownCells{S::Updt_Code, S::LastPAN, S::LastGrInc, S::SRNO, S::SDRecNo};
    for (int c = 0; c < S::Count; ++c) {
        if (ownCells.count(c)) continue;
        EXPECT_EQ(tab.cell(2, c), copied[c]) << "column " << c;
    }
    EXPECT_EQ(tab.cell(2, S::Updt_Code), QStringLiteral("Add"));
    for (int c : {S::LastPAN, S::LastGrInc, S::SRNO, S::SDRecNo}) EXPECT_EQ(tab.cell(2, c), QString()) << c;
    EXPECT_EQ(shownTax(tab, 2), shownTax(tab, 1));

    // Pasted into a row that held other figures (asked first, and answered
    // Yes), the row is worked out from the pasted ones.
    choose(*tab.g, 3, S::Updt_Code, "Add");
    tab.g->setTextMatrix(3, S::TotTaxInc, QStringLiteral("5.00"));
    tab.g->setTextMatrix(3, S::IncTotal, QStringLiteral("99"));
    tds::test::clickCell(*tab.g, 3, S::AmtSal);
    const qsizetype asked = d.messages().size();
    d.yes();
    pressOnWindow(tab.g, Qt::Key_F4);
    EXPECT_EQ(d.messages().size(), asked + 1);
    EXPECT_EQ(tab.cell(3, S::TotTaxInc), QStringLiteral("1207500.00"));
    EXPECT_EQ(tab.cell(3, S::IncTotal), QStringLiteral("181740.00"));
}

// The regime column speaks the same words in the statement editor's salary
// page and in the correction's salary tab, year by year: its heading and
// the tip shown when its cell is entered.
TEST_F(Corr24Salary, TheRegimeColumnSaysTheSameInBothGridsEachYear) {
    Dialogs d;
    struct EditorHost : tds::salary::SalaryDetailsHost {
        tds::salary::StatementKey key;
        tds::salary::StatementKey statement() const override { return key; }
    };
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"2023", "Whether opting for taxation u/s 115BAC\rYes=New Tax Regime\rNo=Old Tax Regime",
         "Whether opting for taxation u/s 115BAC (Select Yes/No)"},
        {"2024", "Whether opting out of taxation u/s 115BAC(1A)\rYes=Old Tax Regime\rNo=New Tax Regime",
         "Whether opting out of taxation u/s 115BAC(1A) (Select Yes/No)"},
        {"2026", "Whether opting out of taxation u/s 115BAC(1A)\rYes=Old Tax Regime\rNo=New Tax Regime",
         "Whether opting out of taxation u/s 115BAC(1A) (Select Yes/No)"},
    };
    for (const auto& [year, words, tipStart] : cases) {
        SCOPED_TRACE(year);
        DIZO_Main::PrevEnd = QString::fromLatin1(year);
        // The statement editor's salary page.
        EditorHost host;
        host.key = {70000, QString::fromLatin1(year), 4};
        QWidget editor;
        auto* layout = new QVBoxLayout(&editor);
        auto* grid = new FlexGrid(&editor);
        layout->addWidget(grid);
        tds::salary::SalaryDetailsControls controls;
        controls.grid = grid;
        auto* page = new tds::salary::SalaryDetailsGrid(host, controls);
        page->SetSal_GrdCols();
        editor.resize(1400, 700);
        editor.show();
        QApplication::setActiveWindow(&editor);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
        grid->setTextMatrix(1, SD::Name, QStringLiteral("Employee"));
        tds::test::clickCell(*grid, 1, SD::Regime);
        const QString editorHeading = grid->TextMatrix(0, SD::Regime);
        const QString editorTip = page->tipLabel()->text();

        // The correction's salary tab.
        SalaryTab tab(w, QString::fromLatin1(year));
        activate(w);
        tab.g->setTextMatrix(1, S::Updt_Code, QStringLiteral("Add"));
        tds::test::clickCell(*tab.g, 1, S::WhthrOptTx_1115BAC);
        const QString corrHeading = tab.cell(0, S::WhthrOptTx_1115BAC);
        const QString corrTip = static_cast<Corr24Pages&>(w->pages()).salary()->tipLabel()->text();

        const QString heading = QString::fromLatin1(words) + QStringLiteral("\r332(B)\r\r2");
        EXPECT_EQ(editorHeading, heading);
        EXPECT_EQ(corrHeading, heading);
        EXPECT_TRUE(editorTip.startsWith(QString::fromLatin1(tipStart))) << editorTip.toStdString();
        EXPECT_EQ(corrTip, editorTip);
        w.reset();
    }
    DIZO_Main::PrevEnd.clear();
}

TEST_F(Corr24Salary, TheCellEditorsRulesAndMessages) {
    Dialogs d;
    SalaryTab tab(w);
    tab.employee(1, "Add", "Others", "Yes");   // the old regime, which counts the 80C family
    struct Case {
        int col;
        const char* typed;
        const char* message;   // null: accepted
        const char* stored;
    } cases[] = {
        {S::AmtSal, "1234.5", nullptr, "1234.50"},
        {S::AmtSal, "", nullptr, ""},
        {S::Ded_80CCG, "25000", nullptr, "25000.00"},
        {S::Ded_80CCG, "25000.01", "Deduction claimed under Section 80CCG should not be more than Rs. 25,000/-", nullptr},
        // 80CCC within the 80CCE aggregate since 2006, no limit of its own.
        {S::Ded_80CCC, "12000", nullptr, "12000.00"},
        {S::Ded_80CCC, "10000", nullptr, "10000.00"},
        {S::PAN, "abcde1234f", "Enter ValID PAN FORMAT XXXXX9999X", nullptr},
        {S::PAN, "ABCPE1234F", nullptr, "ABCPE1234F"},
        {S::PANOfLandLord1, "PANNOTAVBL", nullptr, "PANNOTAVBL"},
        {S::PANOfLandLord1, "", nullptr, ""},   // optional: left empty
        {S::PANOfLandLord1, "abc", "Invalid PAN Number.", nullptr},
        {S::DtFromSAF, "1/1/2024", "Enter Date in dd/mm/yyyy format", nullptr},
        {S::DtFromSAF, "31/02/2024", "Invalid Date ", nullptr},
        {S::DtFromSAF, "29/02/2024", nullptr, "29/02/2024"},
        {S::DtEmpFrom, "01/04/2023", nullptr, "01/04/2023"},
        {S::IncEdCess, "400", nullptr, "400.00"},
        {S::Stat317, "15/07/2023", nullptr, "15/07/2023"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.col) + " " + k.typed);
        const QString before = tab.cell(1, k.col);
        if (k.message) d.ok();
        tab.g->setFocus();
        tab.g->select(1, k.col);
        QTest::keyClick(tab.g, Qt::Key_Space);   // the editor on the cell's text
        ASSERT_TRUE(w->txtGrd3->isOpen());
        w->txtGrd3->lineEdit()->setText(QString::fromLatin1(k.typed));
        QTest::keyClick(w->txtGrd3->lineEdit(), Qt::Key_Return);
        if (k.message) {
            EXPECT_EQ(d.messages().back(), QString::fromLatin1(k.message));
            EXPECT_TRUE(w->txtGrd3->isOpen());
            QTest::keyClick(w->txtGrd3->lineEdit(), Qt::Key_Escape);
            EXPECT_EQ(tab.cell(1, k.col), before);
        } else {
            EXPECT_EQ(tab.cell(1, k.col), QString::fromLatin1(k.stored));
        }
    }
    EXPECT_EQ(tab.cell(1, S::Stat324), QStringLiteral("15/07/2023"));   // the date goes with it
    EXPECT_EQ(tab.cell(1, S::Ded_80CCE), QStringLiteral("10000.00"));    // 80C family at once
    tab.type(1, S::Ded_80CCC, QStringLiteral("12000"));
    EXPECT_EQ(tab.cell(1, S::Ded_80CCC), QStringLiteral("12000.00"));
    EXPECT_EQ(tab.cell(1, S::Ded_80CCE), QStringLiteral("12000.00"));

    // Enter walks: 52 to 55 past the computed columns, 91 to the list of 95,
    // 127 to the name of the next row.
    const std::pair<int, int> walks[] = {{52, 55}, {91, 95}, {30, 37}, {78, 79}};
    for (const auto& [from, to] : walks) {
        tab.type(1, from, QStringLiteral("1"));
        EXPECT_EQ(tab.g->Col(), to) << from;
    }
    tab.type(1, S::SDRecNo, QStringLiteral("3"));
    EXPECT_EQ(tab.g->Row(), 2);
    EXPECT_EQ(tab.g->Col(), S::DNAME);
    // Enter on an empty name leaves for "Form 27A Details".
    tab.key(3, S::DNAME, Qt::Key_Return);
    EXPECT_TRUE(w->cmd27ANew->hasFocus());
}

TEST_F(Corr24Salary, TheUpdateModeGatesTheRowsKeys) {
    Dialogs d;
    SalaryTab tab(w);
    tab.g->setTextMatrix(1, S::DNAME, QStringLiteral("Filed"));
    tab.g->setTextMatrix(1, S::LastPAN, QStringLiteral("ABCPR1234K"));
    tab.g->setTextMatrix(1, S::LastGrInc, QStringLiteral("500.00"));
    tab.g->setTextMatrix(1, S::AmtSal, QStringLiteral("100.00"));

    // Without a mode a row takes nothing but its mode.
    tab.key(1, S::AmtSal, Qt::Key_5);
    EXPECT_FALSE(w->txtGrd3->isOpen());
    tab.key(1, S::AmtSal, Qt::Key_Delete);
    EXPECT_EQ(tab.cell(1, S::AmtSal), QStringLiteral("100.00"));
    tab.key(1, S::AmtSal, Qt::Key_F5);
    EXPECT_EQ(tab.cell(1, S::DNAME), QStringLiteral("Filed"));
    // Ctrl+C and Ctrl+V still work, but never into the filed values.
    tab.key(1, S::AmtSal, Qt::Key_C, Qt::ControlModifier);
    tab.key(1, S::LastGrInc, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(tab.cell(1, S::LastGrInc), QStringLiteral("500.00"));
    tab.key(1, S::ValPerq, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(tab.cell(1, S::ValPerq), QStringLiteral("100.00"));

    // The mode list follows the row: a filed row is corrected or deleted,
    // a new row added.
    tab.key(1, S::Updt_Code, Qt::Key_P);
    EXPECT_EQ(tab.g->ColComboList(S::Updt_Code), QStringLiteral("PAN Update|Delete"));
    tab.key(2, S::Updt_Code, Qt::Key_A);
    EXPECT_EQ(tab.g->ColComboList(S::Updt_Code), QStringLiteral("Add"));
    tab.g->setTextMatrix(2, S::Updt_Code, QString());

    // With a mode, Delete empties a cell but the filed values.
    tab.g->setTextMatrix(1, S::Updt_Code, QStringLiteral("PAN Update"));
    tab.key(1, S::LastPAN, Qt::Key_Delete);
    EXPECT_EQ(tab.cell(1, S::LastPAN), QStringLiteral("ABCPR1234K"));
    tab.key(1, S::ValPerq, Qt::Key_Delete);
    EXPECT_EQ(tab.cell(1, S::ValPerq), QString());

    // F3 copies the row; F4 pastes only into an "Add" row and keeps an
    // empty row below the last one.
    tab.key(1, S::AmtSal, Qt::Key_F3);
    tab.key(2, S::AmtSal, Qt::Key_F4);
    EXPECT_EQ(tab.cell(2, S::DNAME), QString());
    const int last = tab.g->Rows() - 1;
    tab.g->setTextMatrix(last, S::Updt_Code, QStringLiteral("add"));
    tab.key(last, S::AmtSal, Qt::Key_F4);
    EXPECT_EQ(tab.cell(last, S::DNAME), QStringLiteral("Filed"));
    EXPECT_EQ(tab.cell(last, S::LastPAN), QString());   // never copied
    EXPECT_EQ(tab.g->Rows(), last + 2);

    // Shift+Delete takes the stored row out at once, a row of the statement
    // only.
    db().execute(QStringLiteral("INSERT INTO [24_Salary_Trans_CORR] (SRNO, DrCode, Prev_Year, FQUARTER) VALUES "
                                "(5, 70000, '2024', 4), (6, 70000, '2023', 4)"));
    tab.g->setTextMatrix(2, S::SRNO, QStringLiteral("6"));
    d.yes();
    tab.key(2, S::AmtSal, Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_EQ(count(QStringLiteral("24_Salary_Trans_CORR")), 2);
    tab.g->setTextMatrix(1, S::SRNO, QStringLiteral("5"));
    d.yes();
    tab.key(1, S::AmtSal, Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_EQ(count(QStringLiteral("24_Salary_Trans_CORR")), 1);
    EXPECT_EQ(tab.cell(1, S::DNAME), QString());
}

namespace {

// No key ends the program: Delete, Backspace and typing on every column of
// the 24Q correction's salary, deductee and challan grids, the keys sent as
// an X server sends them, in a child process so that a crash is reported.
TEST_F(Corr24Salary, EveryKeyOnEveryColumnChild) {
    if (tds::test::childSetting("TDS_EVERY_KEY_CHILD").isEmpty()) GTEST_SKIP() << "run by NoKeyOnAnyColumnEndsTheProgram";
    fileHeader();
    fileDeductionRows();
    fileSalaryRow();
    Dialogs d;
    toSalary();
    w->flxSal->setTextMatrix(1, S::Updt_Code, QStringLiteral("Update"));
    tds::test::pressKeysOnEveryColumn(*w->flxSal, 1);
    w->SSTab->setCurrentIndex(1);
    w->Flx->setTextMatrix(1, Corr24Ded::Updt_Code, QStringLiteral("Update"));
    tds::test::pressKeysOnEveryColumn(*w->Flx, 1);
    tds::test::pressKeysOnEveryColumn(*w->Flx, 2);
    w->SSTab->setCurrentIndex(2);
    tds::test::pressKeysOnEveryColumn(*w->Flx1, 1);
}

TEST(EveryKey, NoKeyOnAnyColumnOfThe24QCorrectionsGridsEndsTheProgram) {
    EXPECT_EQ(tds::test::runChild(QStringLiteral("Corr24Salary.EveryKeyOnEveryColumnChild"),
                                  {{QStringLiteral("TDS_EVERY_KEY_CHILD"), QStringLiteral("1")}}),
              tds::test::ChildEnd::Passed);
}

} // namespace
// "Total Salary :" and "Total Taxable Amount :" under the salary grid total
// its rows' total salary and total taxable income: when the tab opens,
// after each entry and when the tab opens again in a new window.
TEST_F(Corr24Salary, TheSalaryTabsTotalsFollowItsRows) {
    fileHeader();
    fileDeductionRows();
    Dialogs d;
    toSalary();
    FlexGrid* g = w->flxSal;
    auto totals = [this] { return (w->lbltotalsalary->text() + u'|' + w->lbltottax->text()).toStdString(); };
    auto type = [&](int row, int col, const QString& text) {
        g->setFocus();
        g->select(row, col);
        QTest::keyClicks(g, text.left(1));
        ASSERT_TRUE(w->txtGrd3->isOpen());
        QTest::keyClicks(w->txtGrd3->lineEdit(), text.mid(1));
        QTest::keyClick(w->txtGrd3->lineEdit(), Qt::Key_Return);
    };
    EXPECT_EQ(totals(), "Total Salary : 0.00|Total Taxable Amount : 0.00");
    tds::test::typeIntoDropDown(*g, 1, S::Updt_Code, QStringLiteral("P"));
    ASSERT_EQ(g->TextMatrix(1, S::Updt_Code), QStringLiteral("PAN Update"));
    // Less the standard deduction of 50,000, blank or typed.
    type(1, S::AmtSal, QStringLiteral("700000"));
    EXPECT_EQ(totals(), "Total Salary : 700000.00|Total Taxable Amount : 650000.00");
    type(1, S::Ded16_4, QStringLiteral("50000"));
    EXPECT_EQ(totals(), "Total Salary : 700000.00|Total Taxable Amount : 650000.00");
    tds::test::mousePress(w->cmdSaveSalary);
    tds::test::mousePress(w->CmdDone);
    w.reset();
    toSalary();
    EXPECT_EQ(totals(), "Total Salary : 700000.00|Total Taxable Amount : 650000.00");
}

// The salary tab of the correction: a PAN Update shows its new PAN, also
// when the correction is opened again (the master's PAN does not come back
// over it), and a row marked Delete counts in no total of the tab.
TEST_F(Corr24Salary, APanUpdateShowsItsPanAndADeletedRowCountsInNoTotal) {
    fileHeader();
    fileDeductionRows();
    Dialogs d;
    toSalary();
    FlexGrid* g = w->flxSal;
    auto totals = [this] { return (w->lbltotalsalary->text() + u'|' + w->lbltottax->text()).toStdString(); };
    auto type = [&](int row, int col, const QString& text) {
        g->setFocus();
        g->select(row, col);
        QTest::keyClicks(g, text.left(1));
        ASSERT_TRUE(w->txtGrd3->isOpen()) << col;
        QTest::keyClicks(w->txtGrd3->lineEdit(), text.mid(1));
        QTest::keyClick(w->txtGrd3->lineEdit(), Qt::Key_Return);
    };
    ASSERT_EQ(g->TextMatrix(1, S::DeCode), QStringLiteral("501"));
    ASSERT_EQ(g->TextMatrix(2, S::DeCode), QStringLiteral("503"));
    tds::test::typeIntoDropDown(*g, 1, S::Updt_Code, QStringLiteral("P"));
    ASSERT_EQ(g->TextMatrix(1, S::Updt_Code), QStringLiteral("PAN Update"));
    type(1, S::PAN, QStringLiteral("abcpr7777k"));
    EXPECT_EQ(g->TextMatrix(1, S::PAN), QStringLiteral("ABCPR7777K"));
    type(1, S::AmtSal, QStringLiteral("700000"));
    g->setTextMatrix(2, S::LastPAN, QStringLiteral("ABCPT0000Q"));   // a filed row: its modes are Update's
    tds::test::typeIntoDropDown(*g, 2, S::Updt_Code, QStringLiteral("P"));
    type(2, S::AmtSal, QStringLiteral("215000"));
    // Each salary less the blank standard deduction's 50,000: 6,50,000 and
    // 1,65,000.
    EXPECT_EQ(totals(), "Total Salary : 915000.00|Total Taxable Amount : 815000.00");
    tds::test::typeIntoDropDown(*g, 2, S::Updt_Code, QStringLiteral("D"));
    ASSERT_EQ(g->TextMatrix(2, S::Updt_Code), QStringLiteral("Delete"));
    EXPECT_EQ(totals(), "Total Salary : 700000.00|Total Taxable Amount : 650000.00");
    tds::test::mousePress(w->cmdSaveSalary);
    EXPECT_EQ(value(QStringLiteral("SELECT PAN FROM [24_Salary_Trans_CORR] WHERE DeCode = 501")),
              QStringLiteral("ABCPR7777K"));

    tds::test::mousePress(w->CmdDone);
    w.reset();
    toSalary();
    g = w->flxSal;
    EXPECT_EQ(g->TextMatrix(1, S::Updt_Code), QStringLiteral("PAN Update"));
    EXPECT_EQ(g->TextMatrix(1, S::PAN), QStringLiteral("ABCPR7777K"));
    EXPECT_EQ(g->TextMatrix(1, S::LastPAN), QStringLiteral("ABCPR1234K"));
    EXPECT_EQ(totals(), "Total Salary : 700000.00|Total Taxable Amount : 650000.00");
}

// A key typed into a row whose mode is still blank, F4 pasting a copied
// row over it, Delete or F5 changes nothing there and says in the tip that
// the mode comes first, naming the modes of a filed row.
TEST_F(Corr24Salary, AKeyIntoARowWithoutAModeSaysTheModeComesFirst) {
    Dialogs d;
    SalaryTab tab(w, QStringLiteral("2026"));
    activate(w);
    QLabel* tip = static_cast<Corr24Pages&>(tab.w->pages()).salary()->tipLabel();
    ASSERT_NE(tip, nullptr);
    tab.g->setTextMatrix(2, S::AmtSal, QStringLiteral("75000.00"));
    tds::test::clickCell(*tab.g, 2, S::AmtSal);
    pressOnWindow(tab.g, Qt::Key_F3);
    tab.g->setTextMatrix(1, S::IncTaxonTot, QStringLiteral("500.00"));
    for (int col : {S::AmtSal, S::IncTaxonTot})
        tds::test::keysWaitForTheRowsMode(*tab.g, 1, col, tip, tds::returns::ModeComesFirstTip(QStringLiteral("PAN Update|Delete")));
    EXPECT_EQ(d.messages().size(), 0);
}

// Enter on the empty employee cell of a row with its mode opens the
// employee list (nothing chosen); on a named one it moves on.
TEST_F(Corr24Salary, EnterOnAnEmptyEmployeeCellOpensTheList) {
    Dialogs d;
    SalaryTab tab(w);
    activate(w);
    tab.g->setTextMatrix(1, S::Updt_Code, QStringLiteral("Add"));
    tds::test::enterOnCells(*tab.g, 1, {{S::DNAME, "", true}, {S::DNAME, "ASHA RAO", false}});
    EXPECT_EQ(tds::ui::DialogScript::pending(), 0);
}

// Enter and Tab on a row's mode cell go on to the employee's name, the
// first entry shown after it, whichever way the mode was chosen.
TEST_F(Corr24Salary, EnterAndTabOnTheModeCellGoOnToTheEmployee) {
    fileHeader();
    fileDeductionRows();
    Dialogs d;
    toSalary();
    FlexGrid& g = *w->flxSal;
    ASSERT_FALSE(g.TextMatrix(1, S::LastPAN).isEmpty());
    tds::test::modeCellGoesOn(g, 1, S::Updt_Code, S::DNAME, QStringLiteral("PAN Update"), {"p", " p"});
    EXPECT_EQ(tds::ui::DialogScript::pending(), 0);
}

// A box shown over the salary tab and answered as the user does (F4's question
// over a filled row, a date refused, Shift+Delete's question answered No)
// leaves the window not yet the active one again: what is typed next is
// stored however the cell is left, the total following it.
TEST_F(Corr24Salary, ACellTypedAfterABoxIsStoredHoweverItIsLeft) {
    for (const auto& [box, leave] : tds::test::boxThenTypeCases()) {
        Dialogs d;
        SalaryTab tab(w);
        activate(w);
        FlexGrid& g = *tab.g;
        for (int r : {1, 2}) {
            choose(g, r, S::Updt_Code, "Add");
            g.setTextMatrix(r, S::DNAME, QStringLiteral("Employee %1").arg(r));
            g.setTextMatrix(r, S::DeCode, QString::number(600 + r));
        }
        typeIntoCellOnWindow(g, 1, S::AmtSal, QStringLiteral("75000"));
        typeIntoCellOnWindow(g, 2, S::AmtSal, QStringLiteral("50000"));
        tds::test::typeAfterABox({&g, w->txtGrd3, 1, 2, S::AmtSal, S::DtFromSAF, QStringLiteral("31022024"),
                                  QStringLiteral("28022024"), QStringLiteral("28/02/2024"),
                                  [&] { return w->lbltotalsalary->text().toStdString(); }, "Total Salary : 125000.00",
                                  "Total Salary : 76234.00", "Total Salary : 75000.00"},
                                 box, leave);
        w.reset();
    }
}

namespace {

// The rule of the grids in the 24Q correction's salary tab: the keys typed
// straight after the Salary button at 12 ms a key and slowly give the same
// grid, totals and stored rows, and they are the rows meant: the filed
// row marked "PAN Update" from its mode list by "P" (left by Tab) and its new PAN typed
// in small letters (shown and stored in capitals), the deduction row
// marked "Add" by "A". Then row 1 copied by F3; a row marked "Add" and
// given the salary 9999; a row marked "Add", row 1 pasted by F4 (F4 pastes
// only there), its salary typed and its tax calculated by Ctrl+F1 (the
// pasted tax is the filed one, kept until then); F5 on the 9999 row and,
// typed at once into the inserted row, "Add", an employee picked by the
// whole name and Tab, the old regime ("y") and the salary; Shift+Delete of the 9999 row, now
// between the inserted row and the pasted one (answered Yes); an
// employment date that does not exist (31/04/2023) refused ("Invalid
// Date", answered) and typed again on the pasted row.
TEST_F(Corr24Salary, EveryKindOfSalaryRowTypedAtTwelveMsIsTheRowTypedSlowly) {
    const QString toSalary = QStringLiteral("{Right}").repeated(8), toFrom = QStringLiteral("{Right}").repeated(6);
    // Enter on the mode cell goes on to the row's first entry, one cell on.
    const QString modeToSalary = QStringLiteral("{Right}").repeated(7);
    const QStringList keys = tds::test::keysOf(
        QStringLiteral("{Home}P{Tab}{Right}{Right}abcpr7777k\r{Down}{Home}A\r{Up}{F3}{Down}{Down}{Home}A\r") + modeToSalary +
        QStringLiteral("9999\r{Down}{Home}A\r{F4}{Home}") + toSalary +
        QStringLiteral("750000\r{C+F1}{Up}{F5}A\rvijay shah{Tab}{Home}{Right}{Right}y\r{Home}") + toSalary +
        QStringLiteral("800000\r{Down}{S+Del}{Down}{Home}") + toFrom + QStringLiteral("31042023\r\b\b\b\b\b\b\b\b\b\b01052023\r"));
    tds::test::sameRowsAtEverySpeed([&](int ms, tds::test::TypedRows& got) {
        TearDown();
        SetUp();
        fileHeader();
        fileDeductionRows();
        Dialogs d;
        toDeducteeTab();
        ASSERT_EQ(w->SSTab->currentIndex(), 1);
        tds::test::listsClosedByTheirKeys(1);                             // the inserted row's employee
        tds::ui::DialogScript::answerMessage(tds::ui::MsgResult::Yes);   // Shift+Delete's question
        tds::ui::DialogScript::answerMessage(tds::ui::MsgResult::OK);    // the refused date
        // The first key once the button's work is done: keys typed while it
        // still saves the page left and loads this one reach the page left
        // (a fault of the button's own, not of these rows); the others at
        // the pace of the run.
        tds::test::clickThenTypeKeys(w->CmdSalary, keys, ms, true);
        ASSERT_EQ(w->SSTab->currentIndex(), 6);
        EXPECT_EQ(tds::ui::DialogScript::pending(), 0);
        const FlexGrid& g = *w->flxSal;
        EXPECT_EQ(tds::test::filledRows(g, S::DeCode, {S::Updt_Code, S::DeCode, S::PAN, S::LastPAN}),
                  (QStringList{QStringLiteral("PAN Update 501 ABCPR7777K ABCPR1234K"), QStringLiteral("Add 503"),
                               QStringLiteral("Add 502 ABCPS5678L"), QStringLiteral("Add 501 ABCPR7777K")}));
        // The tax worked by hand for the year to 31 March 2024, the blank
        // standard deduction counting the year's 50000: the old regime of a
        // senior citizen, 800000 - 50000 = 750000 gives 10000 + 50000 =
        // 60000; the new regime, 750000 - 50000 = 700000 gives 15000 + 10000
        // = 25000 (the rebate of that year is typed, none here); each with
        // 4 % cess.
        EXPECT_EQ(tds::test::filledRows(g, S::Updt_Code, {S::Updt_Code, S::DNAME, S::WhthrOptTx_1115BAC, S::Ded_Category,
                                                          S::DtEmpFrom, S::DtEmpTo, S::AmtSal, S::TotTaxInc, S::IncTaxonTot,
                                                          S::IncEdCess, S::NetTax})
                      .mid(2),
                  (QStringList{QStringLiteral("Add VIJAY SHAH Yes Male Senior 01/04/2023 31/03/2024 800000.00 750000.00 60000.00 2400.00 62400.00"),
                               QStringLiteral("Add ASHA RAO  Woman 01/05/2023  750000.00 700000.00 25000.00 1000.00 26000.00")}));
        got.rows = tds::test::shownRows(g);
        got.totals << w->lbltotalsalary->text() << w->lbltottax->text();
        tds::test::mousePress(w->cmdSaveSalary);
        got.stored = value(QStringLiteral("SELECT group_concat(COALESCE(Updt_Code, '') || ':' || DeCode || ':' || PAN || ':' || "
                                          "IFNULL(AmtSal, ''), '|') FROM (SELECT * FROM [24_Salary_Trans_CORR] ORDER BY DeCode)"))
                         .split(u'|');
        EXPECT_EQ(got.stored, (QStringList{QStringLiteral("PAN Update:501:ABCPR7777K:"), QStringLiteral("Add:501:ABCPR7777K:750000"),
                                           QStringLiteral("Add:502:ABCPS5678L:800000")}));
    });
}

}  // namespace
