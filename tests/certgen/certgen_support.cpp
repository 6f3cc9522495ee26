#include "certgen_support.h"

namespace certgen_test {

void CertgenTest::seedFixture(const QString& y) {
    auto& c = db();
    // Each call starts from the shipped empty tables (a test may seed one
    // year after another).
    for (const char* t : {"DEDUCTOR_MASTER", "DEDUCTEE_MASTER", "[24_Salary_Trans]", "FORM_16_Annual", "[24_DEDUCTEE_TRANS]",
                          "CHALLAN_TRANS", "DEDUCTOR_TRANS", "F16_GRD1_ANNUAL", "Z_16_Annual"})
        c.execute(QStringLiteral("DELETE FROM ") + QLatin1String(t));
    c.execute(QStringLiteral("INSERT INTO DEDUCTOR_MASTER (DRCODE, DNAME, TAN, PAN, ADD1, PIN) VALUES "
                             "(1, 'ACME INDUSTRIES', 'PNEA12345B', 'AAACA1234F', 'Plot 7 MIDC', '411019'), "
                             "(2, 'OTHER CO', 'PNEO12345B', 'AAACO1234F', '', '')"));
    c.execute(QStringLiteral("INSERT INTO DEDUCTEE_MASTER (DECODE, DNAME, PAN, ADD1, PIN, DrCode) VALUES "
                             "(201, 'Asha Menon', 'ABCPM1234A', 'Flat 4 Rose Court', '411001', 1), "
                             "(202, 'Bala Iyer', 'ABCPI2345B', '', '', 1), (301, 'Other Person', 'ABCPO3456C', '', '', 2)"));
    // Salary rows: 202 only in quarter 2; 203 has no master row.
    c.execute(QStringLiteral("INSERT INTO [24_Salary_Trans] (SRNO, DeCode, Prev_Year, DrCode, FQUARTER, AmtSal) VALUES "
                             "(1, 201, ?1, 1, 4, 625000), (2, 202, ?1, 1, 2, 90000), (3, 203, ?1, 1, 4, 120000), "
                             "(4, 301, ?1, 2, 4, 50000), (5, 201, ?1, 1, 2, 300000)"),
              {y});
    // Worksheets: 201 filled; 203 saved with most columns empty.
    c.execute(QStringLiteral(
                  "INSERT INTO FORM_16_Annual (SRNO, prev_year, drcode, dEcode, TDSCIRC, PERFROM, PERTO, f1a, f1b, f1c, "
                  "PrevEmplyrReprtdTaxAmtSal, TrvlConcSec10_5, HouseRentAllowSec10_13A, AnyOthrExemptAllowance, f2c, "
                  "Ded16_4_ia, f4b, f4c, f7a, f7b, f7c, f80C, f80C1, f80C2, f80C3, Ded_80D_Gross, Ded_80D_Dedctble, "
                  "f80Other, f80Other1, f80Other2, f80Other3, TotalDedChaptrVIA, TotalTaxableIncome, f12, RebateSec_87A, f16, "
                  "f18a, f18b, Surchrg, f2Desc2, f7Desc2, IncSChg, IncEdCess, TDSEdCess, FQUARTER, EmpSrNo) VALUES "
                  "(5, ?1, 1, 201, 'CERT-201', '01/04/2023', '31/03/2024', 600000, 25000, 0, 0, 10000, 60000, 5000, 75000, "
                  "50000, 0, 2500, -20000, 15000, -5000, '(a) Section 80C', 0, 150000, 150000, 25000, 25000, "
                  "'Other sections', 1000, 1000, 1000, 176000, 316500, 10375.5, 0, 0, 9000, 500, 100, 'Other exemption', "
                  "'House property', 0, 415.02, 360, 0, '7'), "
                  "(7, ?1, 1, 203, NULL, NULL, NULL, 120000, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, "
                  "NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, "
                  "NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 4, NULL)"),
              {y});
    // Deductions: 201 four quarters with tax, one with surcharge only, one
    // with a NULL tax; 203 one whose challan is missing; deductor 2's own.
    c.execute(QStringLiteral(
                  "INSERT INTO [24_DEDUCTEE_TRANS] (SRNO, DrCode, Prev_Year, FQUARTER, DeCode, ChSrNo, TDSITax, TDSSChg, "
                  "EducationCess, TotTaxDep, DtDeposit, BSRCode, ChNo) VALUES "
                  "(11, 1, ?1, 1, 201, 1, 2000, 0, 80, 2080, '2023-07-07', '0510308', '11111'), "
                  "(12, 1, ?1, 2, 201, 1, 2250, 0, 90, 2340, '2023-10-07', '0510308', '22222'), "
                  "(13, 1, ?1, 3, 201, 2, 2250, 0, 90, 2340.5, '2024-01-07', '0510309', '33333'), "
                  "(14, 1, ?1, 4, 201, 1, 2500, NULL, 100, 2600, '2024-04-30', '0510308', '44444'), "
                  "(15, 1, ?1, 4, 201, 1, 0, 50, 0, 50, '2024-04-30', '0510308', '55555'), "
                  "(16, 1, ?1, 4, 201, 1, NULL, 0, 0, 0, NULL, NULL, NULL), "
                  "(21, 1, ?1, 2, 202, 1, 1000, 0, 40, 1040, '2023-10-07', '0510308', '22222'), "
                  "(31, 1, ?1, 1, 203, 9, 500, 0, 20, 520, '2023-07-08', '0510310', '66666'), "
                  "(32, 1, ?1, 2, 203, 1, 700, 0, 28, 728, '2023-10-07', '0510308', '22222'), "
                  "(41, 2, ?1, 4, 301, 1, 900, 0, 36, 936, '2024-04-30', '0510399', '77777')"),
              {y});
    c.execute(QStringLiteral(
                  "INSERT INTO CHALLAN_TRANS (SRNO, DRCODE, PREV_YEAR, FMNo, QUARTER, FQUARTER, CHSRNO, ChqNo, RecNo24G, DDOSeqNo) "
                  "VALUES (1, 1, ?1, '24', 'Y', 1, 1, 'CHQ-Q1', NULL, NULL), (2, 1, ?1, '24', 'Y', 2, 1, 'CHQ-Q2', 'R24G-2', 'DDO-2'), "
                  "(3, 1, ?1, '24', 'Y', 3, 2, 'CHQ-Q3', '', ''), (4, 1, ?1, '26', 'Y', 4, 1, 'WRONG-FORM', 'X', 'X')"),
              {y});
    // The statements: quarter 2 twice (the later one counts), no quarter 3,
    // the fourth with the person responsible; a 26Q statement of quarter 3.
    c.execute(QStringLiteral(
                  "INSERT INTO DEDUCTOR_TRANS (SRNO, DRCODE, prev_year, FMNo, quarter, FQUARTER, QtrAckNo, PerName, Desig, "
                  "FName, Place, RDate, ASTYR, CITAddr, CITCity, CITPin) VALUES "
                  "(1, 1, ?1, '24', 'Y', 1, 'ACK-Q1', 'Q1 Person', '', '', '', NULL, '', '', '', ''), "
                  "(2, 1, ?1, '24', 'Y', 2, 'ACK-Q2-OLD', '', '', '', '', NULL, '', '', '', ''), "
                  "(3, 1, ?1, '24', 'Y', 2, 'ACK-Q2', '', '', '', '', NULL, '', '', '', ''), "
                  "(4, 1, ?1, '24', 'Y', 4, 'ACK-Q4', 'Ravi D''Souza', 'Director', 'Mohan', 'Pune', '2024-05-31', '2024-25', "
                  "'Aayakar Bhavan', 'Pune', '411001'), "
                  "(5, 1, ?1, '26', 'Y', 3, 'ACK-26Q3', 'Nobody', '', '', '', NULL, '', '', '', '')"),
              {y});
}

} // namespace certgen_test
