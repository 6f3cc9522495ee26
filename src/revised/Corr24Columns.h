#pragma once
// Column numbers of the 24Q correction window's deductee grid `Flx` and
// salary grid `flxSal`, and the statement a correction belongs to. Row 0
// holds the captions; data rows start at row 1. The pages, the salary read
// and save, the correction file and the Form 16 of a correction all address
// the cells through these numbers, so they stand below every one of them.
#include <QString>
#include "revised/CorrChallanGrid.h"

namespace tds::revised {

// Columns of the deductee grid `Flx` (68; 17 to 59 hidden).
namespace Corr24Ded {
inline constexpr int Updt_Code = 0, ChSrNo = 1, SecCode = 2, DNAME = 3, EmpSrNo = 4, PAN = 5, DeRefNo = 6,
                     DtPayCredit = 7, AmtPayCredit = 8, TDSITax = 9, TDSSChg = 10, EducationCess = 11,
                     TotIncDed = 12, TotTaxDep = 13, DtDeduct = 14, Remark = 15, CertNoIssuedAssngOffc = 16,
                     Ded_Category = 17, DtEmpFrom = 18, DtEmpTo = 19, AmtSal = 20, AmtHRA = 21, ValPerq = 22,
                     AmtAllow = 23, Tot = 24, Ded16_1 = 25, Ded16_2 = 26, Ded16_3 = 27, TotDed = 28, IncChg = 29,
                     FlgOI = 30, IncHP = 31, GrInc = 32, Ded_80C = 33, Ded_80CCC = 34, Ded_80CCD = 35,
                     Ded_80CCE = 36, Ded80_Total = 37, AmtDed80G = 38, AmtDed80GG = 39, AmtDedVIA = 40,
                     TotAmtDed = 41, TotTaxInc = 42, IncTaxonTot = 43, IncReb88 = 44, IncReb88B = 45,
                     IncReb88C = 46, IncReb88D = 47, TotIncPay = 48, IncSChg = 49, IncEdCess = 50, IncTotal = 51,
                     IncRel89 = 52, NetTax = 53, TDS_WholeYear = 54, FlgTaxPay = 55, TaxPayRef = 56, DeCode = 57,
                     SRNO = 58, YearTDS = 59, LastPAN = 60, LastDeRefNo = 61, LasttotDed = 62, LasttotDep = 63,
                     LastTDSITax = 64, LastTDSSChg = 65, LastEducationCess = 66, DDRecNo = 67;
inline constexpr int Count = 68;
} // namespace Corr24Ded

// Columns of the salary grid `flxSal` (128), whose arithmetic the
// correction shares with the main editor's salary details.
namespace Corr24Sal {
inline constexpr int Updt_Code = 0, Stat313 = 1, EmpSrNo = 2, DNAME = 3, WhthrOptTx_1115BAC = 4, PAN = 5,
                     LastPAN = 6, Stat317 = 7, Stat318 = 8, Stat319 = 9, Stat320 = 10, Stat321 = 11, Stat322 = 12,
                     Stat323 = 13, Stat324 = 14, Stat326 = 15, Ded_Category = 16, DtEmpFrom = 17, DtEmpTo = 18,
                     AmtSal = 19, ValPerq = 20, ProftLieuSalSec17_3 = 21, TaxableCurrEmplr = 22,
                     PrevEmplyrAmtSal = 23, TaxSal = 24, TrvlConcSec10_5 = 25, GratuitySec10_10 = 26,
                     ComutdPensnSec10_10A = 27, LeaveSalEncashmntSec10_10AA = 28, AmtHRA = 29, Exemptus10 = 30,
                     Sec10_Total = 31, SalSpare32 = 32, SalSpare33 = 33, AmtAllow = 34, Tot = 35, Ded16_1 = 36,
                     Ded16_2 = 37, Ded16_3 = 38, Ded16_4 = 39, TotDed = 40, IncChg = 41, FlgOI = 42, IncHP = 43,
                     IncOtherSrcsSec192_2B = 44, GrInc = 45, LastGrInc = 46, Ded_80C_GrossAmt = 47, Ded_80C = 48,
                     Ded_80CCC_GrossAmt = 49, Ded_80CCC = 50, Ded_80CCD_GrossAmt = 51, Ded_80CCD = 52,
                     Ded_80CCE = 53, Ded80_Total = 54, Ded_80CCD_1B_GrossAmt = 55, Ded_80CCD_1B = 56,
                     Ded_80CCD_2_GrossAmt = 57, Ded_80CCD_2 = 58, Ded_80CCF = 59, Ded_80CCG = 60,
                     Ded_80D_GrossAmt = 61, Ded_80D = 62, Ded_80E_GrossAmt = 63, Ded_80E = 64,
                     AmtDed80G_GrossAmt = 65, AmtDed80G_QualAmt = 66, AmtDed80G = 67, Ded_80TTA_GrossAmt = 68,
                     Ded_80TTA_QualAmt = 69, Ded_80TTA = 70, SalSpare71 = 71, AmtDed80GG = 72,
                     AmtDedVIA_GrossAmt = 73, AmtDedVIA_QualAmt = 74, AmtDedVIA = 75, TotAmtDed = 76,
                     TotTaxInc = 77, IncTaxonTot = 78, IncReb88 = 79, IncReb88B = 80, IncReb88C = 81,
                     IncReb88D = 82, TotIncPay = 83, IncSChg = 84, IncEdCess = 85, IncTotal = 86,
                     RebateSec_87A = 87, IncRel89 = 88, NetTax = 89, TDS_WholeYear = 90,
                     PrevEmplyr_TDS_WholeYear = 91, TotTDSCurr_PrevEmplyr_WholeYear = 92, FlgTaxPay = 93,
                     TaxPayRef = 94, TDSDeductHighrRate = 95, DeCode = 96, SRNO = 97, HiddenYearTDS = 98,
                     WhthrAggrRentExcd_1Lac = 99, CntOfPANLanlord = 100, PANOfLandLord1 = 101,
                     NameOfLandLord1 = 102, PANOfLandLord2 = 103, NameOfLandLord2 = 104, PANOfLandLord3 = 105,
                     NameOfLandLord3 = 106, PANOfLandLord4 = 107, NameOfLandLord4 = 108,
                     WhthrIntrPaidLendrIncFrmHsPrpty = 109, CntOfPANLender = 110, PANOfLender1 = 111,
                     NameOfLender1 = 112, PANOfLender2 = 113, NameOfLender2 = 114, PANOfLender3 = 115,
                     NameOfLender3 = 116, PANOfLender4 = 117, NameOfLender4 = 118, WhthrContrPaidToTrustSAF = 119,
                     NameOfSAF = 120, DtFromSAF = 121, DtToSAF = 122, AmntRepdSAF = 123, AvrgRateSAFPrc3yrs = 124,
                     AmtTaxDedSAF = 125, GrsTotalInclSAF = 126, SDRecNo = 127;
inline constexpr int Count = 128;
} // namespace Corr24Sal

// The statement of the correction (24_Deductee_Trans_CORR has no form column).
struct Corr24Key {
    int drCode = 0;
    QString prevYear;
    int fQuarter = 0;
    CorrStatementKey challanKey() const { return {drCode, prevYear, QString(), QStringLiteral("24"), fQuarter}; }
};

} // namespace tds::revised
