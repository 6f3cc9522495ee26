// The save of a loaded statement writes the rows changed since the load or
// the last save and passes over the others; the rows the load showed
// otherwise than the table holds them, and the rows moved from their place,
// count as changed.
#include <sqlite3.h>

#include "deductee_grid_fixture.h"

using namespace deductee_grid_test;

namespace {

// Counts the statements run on the connection that reach one stored row of
// Deductee_Trans: the comparison or update of a row by its serial, an insert.
class RowStatements {
public:
    explicit RowStatements(tds::db::Connection& c) : db_(c.handle()) {
        sqlite3_trace_v2(db_, SQLITE_TRACE_STMT, &RowStatements::traced, this);
    }
    ~RowStatements() { sqlite3_trace_v2(db_, 0, nullptr, nullptr); }
    int count() const { return count_; }

private:
    static int traced(unsigned, void* self, void*, void* sql) {
        const QString text = QString::fromUtf8(static_cast<const char*>(sql));
        if (text.contains(QLatin1String("Deductee_Trans"), Qt::CaseInsensitive) &&
            (text.contains(QLatin1String("SRNO = ?"), Qt::CaseInsensitive) ||
             text.startsWith(QLatin1String("INSERT"), Qt::CaseInsensitive)))
            ++static_cast<RowStatements*>(self)->count_;
        return 0;
    }
    sqlite3* db_;
    int count_ = 0;
};

class SaveChangedRows : public DeducteeDb {
protected:
    void SetUp() override {
        DeducteeDb::SetUp();
        addDeductee(101, QStringLiteral("Arun Traders"), QStringLiteral("AAAPA1234A"), QStringLiteral("9"));
        LayOutDeducteeGrid(typed, QStringLiteral("26"));
        chl.setCols(30);
        chl.setRows(3);
        chl.setTextMatrix(1, cc.srNo, QStringLiteral("1"));
        chl.setTextMatrix(1, cc.bankBranchCode, QStringLiteral("0510308"));
        chl.setTextMatrix(1, cc.depositDate, QStringLiteral("07/07/2024"));
        chl.setTextMatrix(1, cc.challanNo, QStringLiteral("00011"));
        chl.setTextMatrix(1, cc.tds, QStringLiteral("400.00"));
    }

    // kRows rows of challan 1 typed, linked to the challan and saved as new.
    void typeAndSave(const QString& secId) {
        typed.setRows(kRows + 2);
        for (int r = 1; r <= kRows; ++r)
            setRow(typed, r, {{ColChallanSrNo, "1"}, {ColSectionCode, "194C"}, {ColTdsCode, "94C"},
                              {ColDeducteeName, "Arun Traders"}, {ColDeCode, "101"}, {ColPan, "AAAPA1234A"},
                              {ColDeducteeCode, "02"}, {ColAmountPaid, QString::number(100 * r) + ".00"},
                              {ColPaymentDate, "15/06/2024"}, {ColRate, "10.00"}, {ColTds, "10.00"},
                              {ColSurcharge, "0.00"}, {ColCess, "0.00"}, {ColTotalTaxDeducted, "10.00"},
                              {ColTotalTaxDeposited, "10.00"}, {ColDeductionDate, "15/06/2024"},
                              {ColTaxDepositedDate, "07/07/2024"}, {ColSecId, secId}});
        SetDedChallanDetails(typed, chl, cc);
        SaveDeducteeDetails(typed, db(), statement());
    }

    void load() { LoadDeducteeDetails(back, chl, cc, db(), statement(), QStringLiteral("26")); }

    // The statements of a save of `back`.
    int save() {
        RowStatements counted(db());
        SaveDeducteeDetails(back, db(), statement());
        return counted.count();
    }

    QString stored(const char* column, int row) {
        return value(QStringLiteral("SELECT %1 FROM Deductee_Trans WHERE SRNO = ?").arg(QLatin1String(column)),
                     {back.TextMatrix(row, ColInternalSrNo)});
    }

    DeducteeStatement statement() const {
        return {1, QStringLiteral("2024"), QStringLiteral("26"), QStringLiteral("Y"), 1};
    }

    static constexpr int kRows = 40;
    FlexGrid typed, back, chl;
    ChallanGridColumns cc;
};

} // namespace

// Loaded rows stored as they are shown: a save without an edit reaches none
// of them, a save after one edit that row alone; what it stores, and the
// master's numbers, are what a save of every row would leave.
TEST_F(SaveChangedRows, ASaveAfterTheLoadReachesOnlyTheRowsEdited) {
    typeAndSave(QString::number(secIdOf(QStringLiteral("194C"))));
    load();
    ASSERT_EQ(back.TextMatrix(kRows, ColDeducteeName), QStringLiteral("Arun Traders"));

    EXPECT_EQ(save(), 0);

    back.setTextMatrix(7, ColAmountPaid, QStringLiteral("777.00"));
    back.setTextMatrix(9, ColDeducteeRefNo, QStringLiteral("REF9"));
    EXPECT_LE(save(), 4);
    EXPECT_EQ(stored("AMTPAY", 7), QStringLiteral("777"));
    EXPECT_EQ(stored("AMTPAY", 8), QStringLiteral("800"));
    EXPECT_EQ(stored("DeRefNo", 9), QStringLiteral("REF9"));
    // The master takes the numbers of the deductee's last row: row 40's.
    EXPECT_EQ(value(QStringLiteral("SELECT DEREFNO FROM DEDUCTEE_MASTER WHERE DECODE = 101")), QString());

    // Saved: the rows stand as stored again.
    EXPECT_EQ(save(), 0);
    back.setTextMatrix(kRows, ColDeducteeRefNo, QStringLiteral("LAST"));
    save();
    EXPECT_EQ(value(QStringLiteral("SELECT DEREFNO FROM DEDUCTEE_MASTER WHERE DECODE = 101")), QStringLiteral("LAST"));
}

// Rows the load shows otherwise than stored (a section id looked up for a
// row that stored none, a DD record number stored as NULL) are written by
// the first save as before; a row inserted above others moves them, and
// they are stored in their new places.
TEST_F(SaveChangedRows, RowsShownOtherwiseOrMovedAreWritten) {
    typeAndSave(QStringLiteral("0"));
    db().execute(QStringLiteral("UPDATE Deductee_Trans SET DDRecNo = NULL WHERE RowNo = 3"));
    load();
    EXPECT_GE(save(), kRows);
    const QString secId = QString::number(secIdOf(QStringLiteral("194C")));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Deductee_Trans WHERE Sec_Id = ?"), {secId}), kRows);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Deductee_Trans WHERE DDRecNo IS NULL")), 0);
    EXPECT_EQ(save(), 0);

    back.insertBlankRow(kRows - 1);
    EXPECT_LE(save(), 6);
    EXPECT_EQ(stored("RowNo", kRows), QString::number(kRows));
    EXPECT_EQ(stored("RowNo", kRows + 1), QString::number(kRows + 1));
    EXPECT_EQ(stored("RowNo", kRows - 2), QString::number(kRows - 2));
}

// A row deleted from the table behind the editor's back moves the rows below
// it up: the first save stores each in its new place, the next has nothing
// to write.
TEST_F(SaveChangedRows, RowsBelowOneDeletedFromTheTableAreStoredInTheirNewPlaces) {
    typeAndSave(QString::number(secIdOf(QStringLiteral("194C"))));
    db().execute(QStringLiteral("DELETE FROM Deductee_Trans WHERE RowNo = 3"));
    load();
    ASSERT_EQ(back.TextMatrix(kRows - 1, ColDeducteeName), QStringLiteral("Arun Traders"));
    ASSERT_TRUE(back.TextMatrix(kRows, ColDeducteeName).isEmpty());
    EXPECT_EQ(back.TextMatrix(2, ColAmountPaid), QStringLiteral("200.00"));
    EXPECT_EQ(back.TextMatrix(3, ColAmountPaid), QStringLiteral("400.00"));
    const int written = save();
    EXPECT_GE(written, kRows - 3);
    EXPECT_LE(written, 2 * (kRows - 3));
    EXPECT_EQ(stored("RowNo", 3), QStringLiteral("3"));
    EXPECT_EQ(stored("RowNo", kRows - 1), QString::number(kRows - 1));
    EXPECT_EQ(save(), 0);
}

// Rows deleted and stored by another hand once the load has counted the
// statement's rows: the rows read are shown, in their order (the new row
// after the stored one it ties with), however many the count said; the
// first save stores each in its place.
TEST_F(SaveChangedRows, RowsStoredOrDeletedAfterTheLoadCountedThemComeInTheirPlaces) {
    typeAndSave(QString::number(secIdOf(QStringLiteral("194C"))));
    DeducteeProgress meanwhile;
    int counted = 0;
    meanwhile.begin = [&](const QString&, int rows) {
        if (rows == 0) return;
        counted = rows;
        db().execute(QStringLiteral("DELETE FROM Deductee_Trans WHERE RowNo IN (2, 3)"));
        db().execute(QStringLiteral("INSERT INTO Deductee_Trans (SRNO, DRCODE, PREV_YEAR, FMNo, QUARTER, FQUARTER, CHSRNO, "
                                    "DDRecNo, RowNo, DECODE, AMTPAY) VALUES (1000, 1, '2024', '26', 'Y', 1, 1, 1, 1, 101, 9)"));
    };
    LoadDeducteeDetails(back, chl, cc, db(), statement(), QStringLiteral("26"), meanwhile);
    EXPECT_EQ(counted, kRows);
    EXPECT_EQ(back.TextMatrix(1, ColAmountPaid), QStringLiteral("100.00"));
    EXPECT_EQ(back.TextMatrix(2, ColInternalSrNo), QStringLiteral("1000"));
    EXPECT_EQ(back.TextMatrix(2, ColAmountPaid), QStringLiteral("9.00"));
    EXPECT_EQ(back.TextMatrix(3, ColAmountPaid), QStringLiteral("400.00"));
    EXPECT_EQ(back.TextMatrix(kRows - 1, ColAmountPaid), QString::number(100 * kRows) + QStringLiteral(".00"));
    EXPECT_TRUE(back.TextMatrix(kRows, ColDeducteeName).isEmpty());
    EXPECT_GE(save(), kRows - 2);
    EXPECT_EQ(stored("RowNo", 2), QStringLiteral("2"));
    EXPECT_EQ(stored("RowNo", kRows - 1), QString::number(kRows - 1));
    EXPECT_EQ(save(), 0);
}

// A failed save marks nothing: the rows it would have written are written
// by the next.
TEST_F(SaveChangedRows, AFailedSaveLeavesItsRowsToTheNext) {
    typeAndSave(QString::number(secIdOf(QStringLiteral("194C"))));
    load();
    back.setTextMatrix(5, ColAmountPaid, QStringLiteral("555.00"));
    back.setTextMatrix(6, ColDeCode, QStringLiteral("none"));
    EXPECT_THROW(SaveDeducteeDetails(back, db(), statement()), std::exception);
    EXPECT_EQ(stored("AMTPAY", 5), QStringLiteral("500"));
    back.setTextMatrix(6, ColDeCode, QStringLiteral("101"));
    SaveDeducteeDetails(back, db(), statement());
    EXPECT_EQ(stored("AMTPAY", 5), QStringLiteral("555"));
}
