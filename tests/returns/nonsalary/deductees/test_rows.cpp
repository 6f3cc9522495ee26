// Deductee rows between the grid and Deductee_Trans: the save with its new
// serials and DD record numbers, the load with its formats and look-ups,
// the failed save that leaves nothing behind, and the delete.
#include "deductee_grid_fixture.h"

using namespace deductee_grid_test;

namespace {

class DeducteeRows : public DeducteeDb {
protected:
    void SetUp() override {
        DeducteeDb::SetUp();
        addDeductee(101, QStringLiteral("Arun Traders"), QStringLiteral("AAAPA1234A"), QStringLiteral("9"));
        addDeductee(102, QStringLiteral("Bharat Steel Ltd"), QStringLiteral("AAACB1234B"), QStringLiteral("0"),
                    QStringLiteral("OLDREF"));
        // A row of another deductor: it holds the table's largest SRNO and a
        // DD record number of a challan with the same serial.
        db().execute(QStringLiteral("INSERT INTO Deductee_Trans (SRNO, DRCODE, PREV_YEAR, FMNo, QUARTER, FQUARTER, CHSRNO, "
                                    "DDRecNo, DECODE) VALUES (41, 2, '2024', '26', 'Y', 1, 1, 9, 101)"));
        LayOutDeducteeGrid(grid, QStringLiteral("26"));
        chl.setCols(30);
        chl.setRows(5);
    }

    // A deduction row as the look-ups and the editor leave it.
    void entry(int row, const char* challan, int deCode, const char* name, const char* amount, const char* tds) {
        setRow(grid, row, {{ColChallanSrNo, challan}, {ColSectionCode, "194C"}, {ColTdsCode, "94C"},
                           {ColDeducteeName, name}, {ColDeCode, QString::number(deCode)}, {ColPan, "AAAPA1234A"},
                           {ColDeducteeCode, "02"}, {ColAmountPaid, amount}, {ColPaymentDate, "15/06/2024"},
                           {ColRate, "10.00"}, {ColTds, tds}, {ColSurcharge, "0.00"}, {ColCess, "0.00"},
                           {ColTotalTaxDeducted, tds}, {ColTotalTaxDeposited, tds}, {ColDeductionDate, "15/06/2024"},
                           {ColTaxDepositedDate, "07/07/2024"}, {ColSecId, "0"}, {ColChallanDepositDate, "07/07/2024"}});
    }

    DeducteeStatement statement() const {
        return {1, QStringLiteral("2024"), QStringLiteral("26"), QStringLiteral("Y"), 1};
    }

    FlexGrid grid, chl;
    ChallanGridColumns cc;
};

} // namespace

// Rows of one deductee with other numbers: the master takes each row's in
// grid order, so the last row's stand, even where they are the master's own
// numbers from before the save.
TEST_F(DeducteeRows, TheMasterTakesEachRowsNumbersInGridOrder) {
    entry(1, "1", 102, "Bharat Steel Ltd", "100.00", "10.00");
    grid.setTextMatrix(1, ColDeducteeRefNo, QStringLiteral("R1"));
    entry(2, "1", 102, "Bharat Steel Ltd", "200.00", "20.00");
    grid.setTextMatrix(2, ColDeducteeRefNo, QStringLiteral("OLDREF"));
    entry(3, "1", 101, "Arun Traders", "300.00", "30.00");
    SaveDeducteeDetails(grid, db(), statement());
    EXPECT_EQ(value(QStringLiteral("SELECT DEREFNO FROM DEDUCTEE_MASTER WHERE DECODE = 102")), QStringLiteral("OLDREF"));
    EXPECT_EQ(value(QStringLiteral("SELECT DEREFNO FROM DEDUCTEE_MASTER WHERE DECODE = 101")), QString());

    // Saved again as they stand: the master keeps the last row's.
    grid.setTextMatrix(1, ColCertNoIssuedByAO, QStringLiteral("C1"));
    SaveDeducteeDetails(grid, db(), statement());
    EXPECT_EQ(value(QStringLiteral("SELECT DEREFNO FROM DEDUCTEE_MASTER WHERE DECODE = 102")), QStringLiteral("OLDREF"));
    EXPECT_EQ(value(QStringLiteral("SELECT CERTNOISSUED FROM DEDUCTEE_MASTER WHERE DECODE = 102")), QString());
}

TEST_F(DeducteeRows, SavedRowsGetSerialsAndRecordNumbersAndComeBack) {
    entry(1, "1", 101, "Arun Traders", "1234.5", "123.00");
    entry(2, "1", 102, "Bharat Steel Ltd", "20000.00", "2000.00");
    grid.setTextMatrix(2, ColDeducteeRefNo, QStringLiteral("NEWREF"));
    entry(3, "2", 101, "Arun Traders", "500.00", "50.00");
    grid.setTextMatrix(4, ColAmountPaid, QStringLiteral("99.00"));   // no name: not a row to keep

    SaveDeducteeDetails(grid, db(), statement());
    QStringList serials, numbers;
    for (int r = 1; r <= 4; ++r) {
        serials << grid.TextMatrix(r, ColInternalSrNo);
        numbers << grid.TextMatrix(r, ColDDRecNo);
    }
    EXPECT_EQ(serials, (QStringList{"42", "43", "44", ""}));
    EXPECT_EQ(numbers, (QStringList{"1", "2", "1", ""}));
    EXPECT_EQ(value(QStringLiteral("SELECT DEREFNO FROM DEDUCTEE_MASTER WHERE DECODE = 102")), QStringLiteral("NEWREF"));

    // How the values are stored.
    const auto stored = db().query(QStringLiteral("SELECT * FROM Deductee_Trans WHERE SRNO = 42"));
    EXPECT_EQ(stored.text(QStringLiteral("TaxDed")), QStringLiteral("10"));
    EXPECT_EQ(stored.text(QStringLiteral("AMTPAY")), QStringLiteral("1234.5"));
    EXPECT_EQ(stored.text(QStringLiteral("DtAmtPaid")), QStringLiteral("2024-06-15"));
    EXPECT_EQ(stored.text(QStringLiteral("FMNo")), QStringLiteral("26"));
    EXPECT_EQ(stored.text(QStringLiteral("QUARTER")), QStringLiteral("Y"));
    EXPECT_EQ(stored.text(QStringLiteral("RowNo")), QStringLiteral("1"));
    EXPECT_EQ(stored.text(QStringLiteral("DECODE")), QStringLiteral("101"));

    // A second save updates the stored rows and numbers a new row of
    // challan 1 after the stored ones.
    grid.setTextMatrix(1, ColAmountPaid, QStringLiteral("1500.00"));
    entry(5, "1", 101, "Arun Traders", "700.00", "70.00");
    SaveDeducteeDetails(grid, db(), statement());
    EXPECT_EQ(grid.TextMatrix(5, ColInternalSrNo), QStringLiteral("45"));
    EXPECT_EQ(grid.TextMatrix(5, ColDDRecNo), QStringLiteral("3"));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Deductee_Trans WHERE DRCODE = 1")), 4);
    EXPECT_EQ(value(QStringLiteral("SELECT AMTPAY FROM Deductee_Trans WHERE SRNO = 42")), QStringLiteral("1500"));

    // The load, in a grid of its own: by challan, then DD record number.
    TestHost host;
    FlexGrid& back = *host.flx;
    LoadDeducteeDetails(back, chl, cc, db(), statement(), QStringLiteral("26"), host.progress());
    EXPECT_EQ(host.progressLog, (QStringList{"Loading... 0", "Loading... 4", "end"}));
    EXPECT_EQ(host.steps, 4);
    EXPECT_EQ(back.Rows(), 15);
    QStringList order;
    for (int r = 1; r <= 5; ++r) order << back.TextMatrix(r, ColInternalSrNo);
    EXPECT_EQ(order, (QStringList{"42", "43", "45", "44", ""}));
    EXPECT_EQ(back.TextMatrix(1, ColDeducteeName), QStringLiteral("Arun Traders"));
    EXPECT_EQ(back.TextMatrix(1, ColAmountPaid), QStringLiteral("1500.00"));
    EXPECT_EQ(back.TextMatrix(1, ColRate), QStringLiteral("10"));
    EXPECT_EQ(back.TextMatrix(1, ColTds), QStringLiteral("123.00"));
    EXPECT_EQ(back.TextMatrix(1, ColSurcharge), QString());   // 0 shows empty
    EXPECT_EQ(back.TextMatrix(1, ColTotalTaxDeducted), QStringLiteral("123.00"));
    EXPECT_EQ(back.TextMatrix(1, ColPaymentDate), QStringLiteral("15/06/2024"));
    EXPECT_EQ(back.TextMatrix(1, ColChallanSrNo), QStringLiteral("1"));
    EXPECT_EQ(back.TextMatrix(1, ColDDRecNo), QStringLiteral("1"));
    EXPECT_EQ(back.TextMatrix(1, ColDeducteeCode), QStringLiteral("02"));
    // The section id comes from the section when none was stored.
    EXPECT_EQ(back.TextMatrix(1, ColSecId), QString::number(secIdOf(QStringLiteral("194C"))));
    // The reference number is the master's.
    EXPECT_EQ(back.TextMatrix(2, ColDeducteeRefNo), QStringLiteral("NEWREF"));
    EXPECT_EQ(back.CellBackColor(1, ColPan), QColor(224, 224, 224));
}

TEST_F(DeducteeRows, ALongStatementEndsWithOneEmptyRow) {
    for (int i = 1; i <= 14; ++i) {
        grid.setRows(std::max(grid.Rows(), i + 1));
        entry(i, "1", 101, "Arun Traders", "100.00", "10.00");
    }
    SaveDeducteeDetails(grid, db(), statement());
    FlexGrid back;
    LoadDeducteeDetails(back, chl, cc, db(), statement(), QStringLiteral("26"));
    EXPECT_EQ(back.Rows(), 16);
    EXPECT_FALSE(back.TextMatrix(14, ColDeducteeName).isEmpty());
    EXPECT_TRUE(back.TextMatrix(15, ColDeducteeName).isEmpty());
}

TEST_F(DeducteeRows, EveryStoredRowLoadsWithNullsAsEmpty) {
    db().execute(QStringLiteral("INSERT INTO DEDUCTEE_MASTER (DECODE, DNAME, PAN, DrCode) VALUES (103, NULL, 'AAAPC1234C', 1)"));
    const QString insert = QStringLiteral(
        "INSERT INTO Deductee_Trans (SRNO, DRCODE, PREV_YEAR, FMNo, QUARTER, FQUARTER, CHSRNO, DDRecNo, SECCODE, "
        "DEDUCTCODE, DECODE, AMTPAY) VALUES (?, 1, '2024', '26', 'Y', 1, 1, ?, ?, ?, ?, ?)");
    db().execute(insert, {50, 1, Value(), Value(), 101, Value()});                       // no section, no code
    db().execute(insert, {51, 2, QStringLiteral("194C"), QStringLiteral("01"), Value(), 10});   // no deductee
    db().execute(insert, {52, 3, QStringLiteral("194C"), QStringLiteral("01"), 103, 20});       // master without name
    db().execute(insert, {53, 4, QStringLiteral("194C"), QStringLiteral("02"), 102, 30});
    LoadDeducteeDetails(grid, chl, cc, db(), statement(), QStringLiteral("26"));
    QStringList serials;
    for (int r = 1; r <= 4; ++r) serials << grid.TextMatrix(r, ColInternalSrNo);
    EXPECT_EQ(serials, (QStringList{"50", "51", "52", "53"}));
    EXPECT_EQ(grid.TextMatrix(1, ColSectionCode), QString());
    EXPECT_EQ(grid.TextMatrix(1, ColAmountPaid), QString());
    EXPECT_EQ(grid.TextMatrix(1, ColDeducteeName), QStringLiteral("Arun Traders"));
    EXPECT_EQ(grid.TextMatrix(2, ColDeducteeName), QString());
    EXPECT_EQ(grid.TextMatrix(3, ColDeducteeName), QString());
    EXPECT_EQ(grid.TextMatrix(3, ColPan), QStringLiteral("AAAPC1234C"));
    EXPECT_EQ(grid.TextMatrix(4, ColDeducteeName), QStringLiteral("Bharat Steel Ltd"));
    EXPECT_EQ(grid.TextMatrix(4, ColAmountPaid), QStringLiteral("30.00"));
}

// Rows stored in another order than the grid's come in the grid's: by
// challan serial (NULL first), DD record number (numbers by value, a real
// among the whole ones, a text after them) and row, and by internal serial
// where all three are equal.
TEST_F(DeducteeRows, RowsComeByChallanRecordNumberAndRowWhateverTheirStoredOrder) {
    const QString insert = QStringLiteral(
        "INSERT INTO Deductee_Trans (SRNO, DRCODE, PREV_YEAR, FMNo, QUARTER, FQUARTER, CHSRNO, DDRecNo, RowNo, DECODE) "
        "VALUES (?, 1, '2024', '26', 'Y', 1, ?, ?, ?, 101)");
    db().execute(insert, {70, 2, 1, 1});
    db().execute(insert, {71, 1, 2, 5});
    db().execute(insert, {72, Value(), 1, 9});
    db().execute(insert, {73, 1, QStringLiteral("x"), 1});
    db().execute(insert, {65, 1, 2, 5});
    db().execute(insert, {75, 1, 1.5, 2});
    db().execute(insert, {76, 1, 1, 7});
    LoadDeducteeDetails(grid, chl, cc, db(), statement(), QStringLiteral("26"));
    QStringList serials;
    for (int r = 1; r < grid.Rows(); ++r)
        if (!grid.TextMatrix(r, ColInternalSrNo).isEmpty()) serials << grid.TextMatrix(r, ColInternalSrNo);
    EXPECT_EQ(serials, (QStringList{"72", "76", "75", "65", "71", "73", "70"}));
    for (int r = 1; r <= 7; ++r) EXPECT_EQ(grid.TextMatrix(r, ColDeducteeName), QStringLiteral("Arun Traders")) << r;
}

// The loaded rows' reference number cells: shaded where the row's PAN (its
// own, or its deductee's where it stores none) is one, open for entry where
// a deductee without one asks for it.
TEST_F(DeducteeRows, LoadedRowsWithoutPanOpenTheirReferenceCell) {
    db().execute(QStringLiteral("INSERT INTO DEDUCTEE_MASTER (DECODE, DNAME, PAN, DrCode) VALUES "
                                "(104, 'Hans Muller', 'PANNOTAVBL', 1), (105, 'Ana Silva', '', 1)"));
    const QString insert = QStringLiteral(
        "INSERT INTO Deductee_Trans (SRNO, DRCODE, PREV_YEAR, FMNo, QUARTER, FQUARTER, CHSRNO, DDRecNo, DECODE, Pan) "
        "VALUES (?, 1, '2024', '26', 'Y', 1, 1, ?, ?, ?)");
    struct Case {
        int deCode;
        const char* pan;
        bool asked;
    } const cases[] = {{101, "AAAPA1234A", false}, {104, nullptr, true}, {105, nullptr, true},
                       {999, nullptr, false},      {101, nullptr, false}};
    for (int i = 0; i < 5; ++i)
        db().execute(insert, {80 + i, i + 1, cases[i].deCode, cases[i].pan ? Value(cases[i].pan) : Value()});
    LoadDeducteeDetails(grid, chl, cc, db(), statement(), QStringLiteral("26"));
    for (int r = 1; r <= 5; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(grid.CellBackColor(r, ColDeducteeRefNo), cases[r - 1].asked ? QColor() : QColor(224, 224, 224));
        EXPECT_EQ(DeducteeRefNoAsked(grid, r), cases[r - 1].asked);
    }
}

// One stored number in columns of different formats, on two rows: each
// cell shows its own column's text however often the number comes again.
TEST_F(DeducteeRows, ANumberMetAgainShowsInEachColumnsFormat) {
    const QString insert = QStringLiteral(
        "INSERT INTO Deductee_Trans (SRNO, DRCODE, PREV_YEAR, FMNo, QUARTER, FQUARTER, CHSRNO, DDRecNo, DEDSRNO, DECODE, "
        "AMTPAY, TOTVALPUR, DEDSCHG, DEDCESS, DEDTOTTAXDEPO, AmtCashWitdrwlExces1Cr, DtAmtPaid, DtTaxDed) "
        "VALUES (?, 1, '2024', '26', 'Y', 1, 1, ?, 0, 101, 12.345, 12.345, 0, ?, 0, 1, '2024-06-15', '2024-06-15')");
    db().execute(insert, {60, 1, 0});
    db().execute(insert, {61, 2, 1});
    LoadDeducteeDetails(grid, chl, cc, db(), statement(), QStringLiteral("26"));
    for (int r = 1; r <= 2; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(grid.TextMatrix(r, ColAmountPaid), QStringLiteral("12.35"));
        EXPECT_EQ(grid.TextMatrix(r, ColTotalValuePurchases), QStringLiteral("12.35"));
        EXPECT_EQ(grid.TextMatrix(r, ColSurcharge), QString());
        EXPECT_EQ(grid.TextMatrix(r, ColTotalTaxDeposited), QStringLiteral("0.00"));
        EXPECT_EQ(grid.TextMatrix(r, ColCashOver1Cr), QStringLiteral("1.00"));
        EXPECT_EQ(grid.TextMatrix(r, ColChallanSrNo), QStringLiteral("1"));
        EXPECT_EQ(grid.TextMatrix(r, ColSrNo), QString());
        EXPECT_EQ(grid.TextMatrix(r, ColDeCode), QStringLiteral("101"));
        EXPECT_EQ(grid.TextMatrix(r, ColPaymentDate), QStringLiteral("15/06/2024"));
        EXPECT_EQ(grid.TextMatrix(r, ColDeductionDate), QStringLiteral("15/06/2024"));
    }
    EXPECT_EQ(grid.TextMatrix(1, ColDDRecNo), QStringLiteral("1"));
    EXPECT_EQ(grid.TextMatrix(1, ColCess), QString());
    EXPECT_EQ(grid.TextMatrix(2, ColDDRecNo), QStringLiteral("2"));
    EXPECT_EQ(grid.TextMatrix(2, ColCess), QStringLiteral("1.00"));
}

TEST_F(DeducteeRows, NonResidentFormsShowCodesAndNames) {
    const QString insert = QStringLiteral(
        "INSERT INTO Deductee_Trans (SRNO, DRCODE, PREV_YEAR, FMNo, QUARTER, FQUARTER, CHSRNO, DDRecNo, SECCODE, "
        "COLLCODE, DEDUCTCODE, DECODE, Natr_Remit_ID, Remit_CtryCode, Sec_Id) VALUES (?, 1, '2024', ?, ?, ?, 1, ?, ?, ?, ?, 101, ?, ?, 0)");
    db().execute(insert, {60, QStringLiteral("27"), QStringLiteral("Q2"), 2, 1, QStringLiteral("195"), Value(),
                          QStringLiteral("01"), Value(), Value()});
    db().execute(insert, {61, QStringLiteral("27"), QStringLiteral("Q2"), 2, 2, QStringLiteral("195"), Value(),
                          QStringLiteral("02"), 16, QStringLiteral("11")});
    db().execute(insert, {62, QStringLiteral("27E"), QStringLiteral("Y"), 1, 1, QString(), QStringLiteral("6CE"),
                          QStringLiteral("03"), Value(), Value()});

    FlexGrid q27;
    LoadDeducteeDetails(q27, chl, cc, db(), {1, QStringLiteral("2024"), QStringLiteral("27"), QStringLiteral("Q2"), 2},
                        QStringLiteral("27"));
    EXPECT_EQ(q27.TextMatrix(1, ColDeducteeCode), QStringLiteral("1"));
    EXPECT_EQ(q27.TextMatrix(2, ColDeducteeCode), QStringLiteral("10"));
    EXPECT_EQ(q27.TextMatrix(1, ColRemittanceCode), QStringLiteral("0"));
    EXPECT_EQ(q27.TextMatrix(2, ColRemittanceCode), QStringLiteral("16"));
    EXPECT_EQ(q27.TextMatrix(2, ColRemittanceName), DIZO_Main::GetRemittanceName(QStringLiteral("16")));
    EXPECT_FALSE(q27.TextMatrix(2, ColRemittanceName).isEmpty());
    EXPECT_EQ(q27.TextMatrix(2, ColCountryName), DIZO_Main::GetCountryName(QStringLiteral("11")));
    EXPECT_EQ(q27.TextMatrix(1, ColSecId), QString::number(secIdOf(QStringLiteral("195"))));

    FlexGrid q27e;
    LoadDeducteeDetails(q27e, chl, cc, db(), {1, QStringLiteral("2024"), QStringLiteral("27E"), QStringLiteral("Y"), 1},
                        QStringLiteral("27E"));
    EXPECT_EQ(q27e.TextMatrix(1, ColDeducteeCode), QStringLiteral("3"));
    // 27EQ finds its section by the collection code.
    EXPECT_EQ(q27e.TextMatrix(1, ColSecId),
              value(QStringLiteral("SELECT Sec_Id FROM NTR_PAY_Master WHERE Tds_Code = '6CE'")));
    EXPECT_FALSE(q27e.TextMatrix(1, ColSecId).isEmpty());
}

// A 27Q row shows its deductee's country from the master: a payee whose
// country was put right in the master after his row was stored (India's 113
// stored, Australia now) shows Australia, and the row is saved again with
// it; a master without a country leaves the row's own. The 26Q shows rows
// as stored.
TEST_F(DeducteeRows, A27QRowShowsItsDeducteesCountryFromTheMaster) {
    db().execute(QStringLiteral("UPDATE DEDUCTEE_MASTER SET CntryCode = '15' WHERE DECODE = 101"));
    const QString insert = QStringLiteral(
        "INSERT INTO Deductee_Trans (SRNO, DRCODE, PREV_YEAR, FMNo, QUARTER, FQUARTER, CHSRNO, DDRecNo, SECCODE, "
        "DEDUCTCODE, DECODE, Natr_Remit_ID, Remit_CtryCode, Sec_Id) VALUES (?, 1, '2024', ?, 'Q2', 2, 1, ?, '195', "
        "'02', ?, 49, '113', 0)");
    db().execute(insert, {70, QStringLiteral("27"), 1, 101});
    db().execute(insert, {71, QStringLiteral("27"), 2, 102});
    db().execute(QStringLiteral("UPDATE DEDUCTEE_MASTER SET CntryCode = NULL WHERE DECODE = 102"));
    FlexGrid q27;
    LoadDeducteeDetails(q27, chl, cc, db(), {1, QStringLiteral("2024"), QStringLiteral("27"), QStringLiteral("Q2"), 2},
                        QStringLiteral("27"));
    EXPECT_EQ(q27.TextMatrix(1, ColCountryCode), QStringLiteral("15"));
    EXPECT_EQ(q27.TextMatrix(1, ColCountryName), DIZO_Main::GetCountryName(QStringLiteral("15")));
    EXPECT_EQ(q27.TextMatrix(2, ColCountryCode), QStringLiteral("113"));
    // The row shown otherwise than stored is written by the next save.
    SaveDeducteeDetails(q27, db(), {1, QStringLiteral("2024"), QStringLiteral("27"), QStringLiteral("Q2"), 2});
    EXPECT_EQ(value(QStringLiteral("SELECT Remit_CtryCode FROM Deductee_Trans WHERE DECODE = 101 AND FMNo = '27'")),
              QStringLiteral("15"));
}

// A statement of many rows, more than are ever waiting to have their cells
// made while the read goes on, stored in the reverse of their grid order:
// each row shows its own values and the names and section its own codes
// look up, in its place. Codes repeat for runs of rows and change between
// them, some are NULL, and every fourth row stores no section id.
TEST_F(DeducteeRows, AStatementOfManyRowsShowsEachRowsOwnCellsAndLookUpsInItsPlace) {
    const QStringList remittances = [&] {
        QStringList codes;
        const auto rs = db().query(QStringLiteral("SELECT remitCode FROM NTR_REMITTANCES_Master ORDER BY remitCode"));
        for (const auto& r : rs.rows()) codes << r.front().toText();
        return codes.mid(0, 5);
    }();
    const QStringList countries = [&] {
        QStringList codes;
        const auto rs = db().query(QStringLiteral("SELECT ctryCode FROM Master_Country ORDER BY ctryCode"));
        for (const auto& r : rs.rows()) codes << r.front().toText();
        return codes.mid(0, 7);
    }();
    const QStringList sections{QStringLiteral("195"), QStringLiteral("194E"), QStringLiteral("196A")};
    ASSERT_EQ(remittances.size(), 5);
    ASSERT_EQ(countries.size(), 7);
    constexpr int kRows = 2600;
    const auto remittanceOf = [&](int i) { return i % 5 == 4 ? Value() : Value(remittances[(i / 3) % 5]); };
    const auto countryOf = [&](int i) { return i % 9 == 8 ? Value() : Value(countries[(i / 2) % 7]); };
    const auto sectionOf = [&](int i) { return sections[(i / 4) % 3]; };
    {
        tds::db::Transaction tx(db());
        const QString insert = QStringLiteral(
            "INSERT INTO Deductee_Trans (SRNO, DRCODE, PREV_YEAR, FMNo, QUARTER, FQUARTER, CHSRNO, DDRecNo, RowNo, "
            "SECCODE, DEDUCTCODE, DECODE, Pan, AMTPAY, DtAmtPaid, Natr_Remit_ID, Remit_CtryCode, Sec_Id) "
            "VALUES (?, 1, '2024', '27', 'Q2', 2, 1, ?, ?, ?, '02', ?, ?, ?, ?, ?, ?, ?)");
        for (int i = 0; i < kRows; ++i)
            db().execute(insert,
                         {1000 + i, kRows - i, kRows - i, sectionOf(i), 101 + i % 2,
                          QStringLiteral("AAAPB%1B").arg(i, 4, 10, QLatin1Char('0')),
                          i % 7 == 0 ? Value(QStringLiteral("%1.5").arg(i)) : Value(i + 0.5),
                          QStringLiteral("2024-07-%1").arg(1 + i % 28, 2, 10, QLatin1Char('0')), remittanceOf(i),
                          countryOf(i), i % 4 == 0 ? Value(0) : Value(500 + i % 3)});
        tx.commit();
    }
    FlexGrid q27;
    LoadDeducteeDetails(q27, chl, cc, db(), {1, QStringLiteral("2024"), QStringLiteral("27"), QStringLiteral("Q2"), 2},
                        QStringLiteral("27"));
    ASSERT_GE(q27.Rows(), kRows + 1);
    for (int i = 0; i < kRows; ++i) {
        const int r = kRows - i;
        SCOPED_TRACE(i);
        EXPECT_EQ(q27.TextMatrix(r, ColInternalSrNo), QString::number(1000 + i));
        EXPECT_EQ(q27.TextMatrix(r, ColPan), QStringLiteral("AAAPB%1B").arg(i, 4, 10, QLatin1Char('0')));
        EXPECT_EQ(q27.TextMatrix(r, ColDeducteeName), i % 2 == 0 ? QStringLiteral("Arun Traders") : QStringLiteral("Bharat Steel Ltd"));
        EXPECT_EQ(q27.TextMatrix(r, ColAmountPaid), QStringLiteral("%1.50").arg(i));
        EXPECT_EQ(q27.TextMatrix(r, ColPaymentDate), QStringLiteral("%1/07/2024").arg(1 + i % 28, 2, 10, QLatin1Char('0')));
        const QString remittance = remittanceOf(i).isNull() ? QStringLiteral("0") : remittanceOf(i).toText();
        EXPECT_EQ(q27.TextMatrix(r, ColRemittanceCode), remittance);
        EXPECT_EQ(q27.TextMatrix(r, ColRemittanceName), DIZO_Main::GetRemittanceName(remittance));
        EXPECT_EQ(q27.TextMatrix(r, ColCountryCode), countryOf(i).toText());
        EXPECT_EQ(q27.TextMatrix(r, ColCountryName), DIZO_Main::GetCountryName(countryOf(i).toText()));
        if (i % 4 == 0) {
            EXPECT_EQ(q27.TextMatrix(r, ColSecId), QString::number(secIdOf(sectionOf(i))));
            EXPECT_EQ(q27.TextMatrix(r, ColTdsCode),
                      value(QStringLiteral("SELECT TDS_Code FROM NTR_PAY_Master WHERE m_Section = ?"), {sectionOf(i)}));
        } else {
            EXPECT_EQ(q27.TextMatrix(r, ColSecId), QString::number(500 + i % 3));
        }
    }
    EXPECT_FALSE(q27.TextMatrix(kRows, ColRemittanceName).isEmpty());
    EXPECT_NE(q27.TextMatrix(kRows, ColCountryName), q27.TextMatrix(kRows - 2, ColCountryName));
}

TEST_F(DeducteeRows, AFailedSaveLeavesNothingAndTheGridAsItWas) {
    entry(1, "1", 101, "Arun Traders", "100.00", "10.00");
    SaveDeducteeDetails(grid, db(), statement());
    ASSERT_EQ(grid.TextMatrix(1, ColInternalSrNo), QStringLiteral("42"));

    // The database refuses the third row.
    db().execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON Deductee_Trans WHEN NEW.Pan = 'BADPAN' "
                                "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    grid.setTextMatrix(1, ColAmountPaid, QStringLiteral("900.00"));
    entry(2, "1", 102, "Bharat Steel Ltd", "200.00", "20.00");
    grid.setTextMatrix(2, ColDeducteeRefNo, QStringLiteral("CHANGED"));
    entry(3, "1", 101, "Arun Traders", "300.00", "30.00");
    grid.setTextMatrix(3, ColPan, QStringLiteral("BADPAN"));
    EXPECT_THROW(SaveDeducteeDetails(grid, db(), statement()), tds::db::DbError);

    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Deductee_Trans WHERE DRCODE = 1")), 1);
    EXPECT_EQ(value(QStringLiteral("SELECT AMTPAY FROM Deductee_Trans WHERE SRNO = 42")), QStringLiteral("100"));
    EXPECT_EQ(value(QStringLiteral("SELECT DEREFNO FROM DEDUCTEE_MASTER WHERE DECODE = 102")), QStringLiteral("OLDREF"));
    EXPECT_EQ(grid.TextMatrix(1, ColInternalSrNo), QStringLiteral("42"));
    EXPECT_EQ(grid.TextMatrix(2, ColInternalSrNo), QString());
    EXPECT_EQ(grid.TextMatrix(2, ColDDRecNo), QString());
    EXPECT_FALSE(db().inTransaction());

    // Mended, the next save stores the new rows once, as new rows.
    grid.setTextMatrix(3, ColPan, QStringLiteral("AAAPA1234A"));
    SaveDeducteeDetails(grid, db(), statement());
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Deductee_Trans WHERE DRCODE = 1")), 3);
    EXPECT_EQ(grid.TextMatrix(2, ColDDRecNo), QStringLiteral("2"));
    EXPECT_EQ(grid.TextMatrix(3, ColDDRecNo), QStringLiteral("3"));
}

// A new row's DD record number follows the stored rows of its challan as
// the save leaves them: a stored row moved to another challan counts there,
// no longer in the challan it left, and rows saved as they were count where
// they stand.
TEST_F(DeducteeRows, NewRowsAreNumberedAfterTheRowsOfTheirChallanAsSaved) {
    entry(1, "1", 101, "Arun Traders", "100.00", "10.00");
    entry(2, "1", 102, "Bharat Steel Ltd", "200.00", "20.00");
    entry(3, "2", 101, "Arun Traders", "300.00", "30.00");
    entry(4, "1", 101, "Arun Traders", "400.00", "40.00");
    SaveDeducteeDetails(grid, db(), statement());
    ASSERT_EQ(grid.TextMatrix(4, ColDDRecNo), QStringLiteral("3"));
    ASSERT_EQ(grid.TextMatrix(4, ColInternalSrNo), QStringLiteral("45"));

    // Row 4, challan 1's largest number, moves to challan 2; a new row
    // follows in each challan.
    grid.setTextMatrix(4, ColChallanSrNo, QStringLiteral("2"));
    entry(5, "1", 102, "Bharat Steel Ltd", "500.00", "50.00");
    entry(6, "2", 102, "Bharat Steel Ltd", "600.00", "60.00");
    SaveDeducteeDetails(grid, db(), statement());
    QStringList numbers;
    for (int r = 1; r <= 6; ++r) numbers << grid.TextMatrix(r, ColDDRecNo);
    EXPECT_EQ(numbers, (QStringList{"1", "2", "1", "3", "3", "4"}));
    EXPECT_EQ(value(QStringLiteral("SELECT CHSRNO || '/' || DDRecNo FROM Deductee_Trans WHERE SRNO = 45")),
              QStringLiteral("2/3"));

    // Saved again with every stored row as it stands: new rows come after
    // the largest numbers of their challans as stored.
    entry(7, "1", 101, "Arun Traders", "700.00", "70.00");
    entry(8, "2", 101, "Arun Traders", "800.00", "80.00");
    SaveDeducteeDetails(grid, db(), statement());
    EXPECT_EQ(grid.TextMatrix(7, ColDDRecNo), QStringLiteral("4"));
    EXPECT_EQ(grid.TextMatrix(8, ColDDRecNo), QStringLiteral("5"));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Deductee_Trans WHERE DRCODE = 1")), 8);
}

TEST_F(DeducteeRows, ARowWithoutDeducteeCodeFailsTheSaveThroughTheWindow) {
    TestHost host;
    DeducteeGrid dg(host);
    LayOutDeducteeGrid(*host.flx, QStringLiteral("26"));
    FlexGrid& g = *host.flx;
    setRow(g, 1, {{ColChallanSrNo, "1"}, {ColDeducteeName, "Typed name"}, {ColDeCode, ""}});
    ok();   // the logged failure
    EXPECT_FALSE(dg.SaveDeducteeDetails());
    ASSERT_FALSE(DialogScript::messages().isEmpty());
    EXPECT_TRUE(DialogScript::messages().back().contains(QStringLiteral("Row 1"))) << DialogScript::messages().back().toStdString();
    EXPECT_EQ(g.TextMatrix(1, ColDDRecNo), QString());
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Deductee_Trans WHERE DRCODE = 1")), 0);
}

TEST_F(DeducteeRows, DeletesByInternalSerial) {
    entry(1, "1", 101, "Arun Traders", "100.00", "10.00");
    entry(2, "1", 102, "Bharat Steel Ltd", "200.00", "20.00");
    SaveDeducteeDetails(grid, db(), statement());
    DeleteDeductee(db(), QString());   // never stored: nothing
    DeleteDeductee(db(), grid.TextMatrix(1, ColInternalSrNo));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Deductee_Trans WHERE DRCODE = 1")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Deductee_Trans WHERE SRNO = 41")), 1);
}
