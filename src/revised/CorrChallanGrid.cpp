// The correction windows' challan grid over CHALLAN_TRANS_CORR: reading,
// storing, totals and deletes, with each window's columns and differences.
#include "revised/CorrChallanGrid.h"

#include <algorithm>
#include <map>

#include "dataaccess/CDataAccess.h"
#include "platform/core/values.h"
#include "platform/db/dbutil.h"
#include "platform/ui/grid.h"
#include "returns/common/EditorNames.h"
#include "returns/common/GridRows.h"
#include "returns/nonsalary/CellValues.h"
#include "returns/nonsalary/ChallanGridEditor.h"
#include "revised/CorrWindowParts.h"
#include "revised/RevisedState.h"
#include "shell/DIZO_Lookups.h"
#include "shell/PartyWords.h"
#include "shell/modError.h"
#include "platform/db/datafolder.h"


namespace tds::revised {

using namespace tds::editornames;

using corrwin::dateValue;
using corrwin::shownDate;
using corrwin::whole;

namespace {

const QColor kShade(201, 201, 228);          // 14993865
constexpr int kFreshDataRows = 19;

bool isAmountText(const QString& text) { return tds::nonsalary::IsValidAmountText(text); }

QString keyWhere(const CorrStatementKey& k, Params& p) {
    QString w = QStringLiteral("DRCODE = ? AND PREV_YEAR = ? AND FMNO = ? AND FQUARTER = ?");
    p.insert(p.end(), {Value(k.drCode), Value(k.prevYear), Value(k.formTag), Value(k.fQuarter)});
    if (!k.quarter.isEmpty()) {
        w += QStringLiteral(" AND QUARTER = ?");
        p.push_back(Value(k.quarter));
    }
    return w;
}

} // namespace

// ---------------------------------------------------------------------------
// Reading and storing

CorrChallanRows ReadCorrChallanRows(db::Connection& c, const CorrStatementKey& key, const CorrChallanColumns& cols,
                                    const CorrChallanOptions& options, const std::function<void(QStringList&)>& complete) {
    Params p;
    const QString where = QStringLiteral(" WHERE ") + keyWhere(key, p) + QStringLiteral(" ORDER BY CHSRNO");
    db::Recordset rs = c.query(QStringLiteral("SELECT * FROM CHALLAN_TRANS_CORR") + where, p);
    CorrChallanRows out;
    out.fromCorrection = !rs.eof();
    if (!out.fromCorrection) {
        const QString sql = QStringLiteral("SELECT * FROM CHALLAN_TRANS") + where;
        if (Run::current()) {
            DatagateLib::RecordsetRef filed;
            DataAccess().GetRecordset(QString(), sql, filed, p);
            rs = filed ? filed->rows() : db::Recordset();
        } else {
            rs = c.query(sql, p);
        }
    }
    const bool corr = out.fromCorrection;
    // The filed values a correction row keeps beside its own: stored with
    // it, or the filed row's own values while it has none.
    struct LastValue {
        int last, filed;
        const char* stored;
        enum { Text, Amount, Date } kind;
    };
    const LastValue lasts[] = {
        {cols.lastTotTaxDep, cols.totDeposit, "LastTotTaxDep", LastValue::Amount},
        {cols.lastBsr, cols.bsr, "LastBSRCode", LastValue::Text},
        {cols.lastDtTrans, cols.dtTrans, "LastDateTaxDepo", LastValue::Date},
        {cols.lastChNo, cols.chNo, "LastTrChNo", LastValue::Text},
        {cols.lastRecNo24G, cols.recNo24G, "LastRecNo24G", LastValue::Text},
        {cols.lastDdoSeqNo, cols.ddoSeqNo, "LastDDOSeqNo", LastValue::Text},
    };
    out.rows.reserve(size_t(rs.recordCount()));
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        QStringList r(cols.count, QString());
        auto f = [&rs](const char* n) { return rs.field(QString::fromLatin1(n)); };
        auto t = [&rs](const char* n) { return rs.text(QString::fromLatin1(n)); };
        auto set = [&r](int col, const QString& v) {
            if (col >= 0) r[col] = v;
        };
        set(cols.mode, corr ? t("Updt_Code") : QString());
        set(cols.srNo, tds::nonsalary::SerialCell(f("CHSRNO")));
        set(cols.secCode, t("SecCode"));
        if (cols.tdsCode >= 0) set(cols.tdsCode, t("CollCode"));
        set(cols.tds, tds::nonsalary::AmountCell(f("AmtDed")));
        set(cols.surcharge, tds::nonsalary::AmountCell(f("SurChg")));
        set(cols.cess, tds::nonsalary::AmountCell(f("Cess")));
        set(cols.interest, tds::nonsalary::AmountCell(f("Interest")));
        set(cols.fee, tds::nonsalary::AmountCell(f("Fee")));
        set(cols.others, tds::nonsalary::AmountCell(f("Others")));
        set(cols.totDeposit, tds::nonsalary::AmountCell(f("TotDeposit")));
        set(cols.chqNo, t("ChqNo"));
        set(cols.bsr, t("BBC"));
        set(cols.dtTrans, shownDate(f("DtTrans")));
        set(cols.chNo, t("ChNo"));
        set(cols.bookEntry, t("BookEntry"));
        set(cols.recNo24G, t("RecNo24G"));
        set(cols.ddoSeqNo, t("DDOSeqNo"));
        set(cols.remarks, t("Remarks"));
        set(cols.chqDt, shownDate(f("ChqDt")));
        set(cols.bankName, t("BankName"));
        set(cols.taxAppl, DIZO_Main::TaxApplicableShown(t("TaxAppl"), tds::shell::wordsOfForm(key.formTag)));
        if (options.loadsDedInterestOthers) {
            set(cols.dedInterest, tds::nonsalary::AmountCell(f("TDSINTERESTAMT")));
            set(cols.dedOthers, tds::nonsalary::AmountCell(f("TDSOTHERSAMT")));
        }
        const bool inCorr = corr && options.storedSumsInCorrColumns;
        set(inCorr ? cols.corrTotTaxDep : cols.dedTotTaxDep, tds::nonsalary::AmountCell(f("TDSTotTaxDepo"), options.storedSumsInCorrColumns));
        set(inCorr ? cols.corrIncomeTax : cols.dedIncomeTax, tds::nonsalary::AmountCell(f("TDSIncomeTax"), options.storedSumsInCorrColumns));
        set(inCorr ? cols.corrSurcharge : cols.dedSurcharge, tds::nonsalary::AmountCell(f("TDSSurCharge"), options.storedSumsInCorrColumns));
        set(inCorr ? cols.corrCess : cols.dedCess, tds::nonsalary::AmountCell(f("TDSCess"), options.storedSumsInCorrColumns));
        if (corr) set(cols.internalSrNo, t("SRNO"));
        for (const LastValue& l : lasts) {
            if (corr)
                set(l.last, l.kind == LastValue::Amount ? tds::nonsalary::AmountCell(f(l.stored))
                            : l.kind == LastValue::Date ? shownDate(f(l.stored))
                                                        : t(l.stored));
            else if (l.last >= 0 && l.filed >= 0)
                r[l.last] = r[l.filed];
        }
        // The name always belongs to the code; a code other than 200 or 400
        // leaves both empty.
        const QString head =
            DIZO_Main::GetTypeOfPaymentName(int(qRound(tds::values::numericValueDouble(t("MinorHeadofChln")))));
        set(cols.minorHead, head);
        set(cols.minorHeadCode, DIZO_Main::GetTypeOfPaymentCode(head));
        if (complete) complete(r);
        out.rows.push_back(std::move(r));
    }
    return out;
}

void PutCorrRows(FlexGrid& grid, std::vector<QStringList>&& rows, int cols) {
    const size_t wanted = std::max<size_t>(kFreshDataRows, rows.size() + 1);
    while (rows.size() < wanted) rows.push_back(QStringList(cols, QString()));
    grid.setData(std::move(rows));
    tds::returns::widenColumnsToTheirTexts(grid);
}

void SaveCorrChallanRows(db::Connection& c, const CorrStatementKey& key, const CorrChallanColumns& cols,
                         const CorrChallanOptions& options, FlexGrid& grid,
                         const std::function<void(int, int)>& progress) {
    const int rows = grid.Rows();
    if (progress) progress(0, std::max(0, rows - 1));
    std::vector<std::pair<int, QString>> assigned;   // rows inserted and their new SRNO
    const tds::db::JobMark jobMark(QStringLiteral("correction save"));
    db::Transaction t(c);

    // Column name and the cell it takes, in the insert's order.
    struct Out {
        const char* column;
        std::function<Value(int row)> value;
    };
    auto text = [&grid](int col) { return [&grid, col](int r) { return Value(col < 0 ? QString() : grid.TextMatrix(r, col).trimmed()); }; };
    auto number = [&grid](int col) { return [&grid, col](int r) { return Value(col < 0 ? Decimal() : numericValue(grid.TextMatrix(r, col))); }; };
    auto date = [&grid](int col) { return [&grid, col](int r) { return col < 0 ? Value() : dateValue(grid.TextMatrix(r, col)); }; };
    std::vector<Out> outs = {
        {"SecCode", [&grid, &cols](int r) { return Value(grid.TextMatrix(r, cols.secCode)); }},
        {"AmtDed", [&grid, &cols](int r) {
             const QString v = grid.TextMatrix(r, cols.tds).trimmed();
             return v.isEmpty() ? Value() : Value(numericValue(v));
         }},
        {"ChNo", text(cols.chNo)},
        {"DtTrans", date(cols.dtTrans)},
        {"BBC", text(cols.bsr)},
        {"FMNo", [&key](int) { return Value(key.formTag); }},
        {"DRCODE", [&key](int) { return Value(key.drCode); }},
        {"PREV_YEAR", [&key](int) { return Value(key.prevYear); }},
        {"SurChg", number(cols.surcharge)},
        {"Cess", number(cols.cess)},
        {"Interest", number(cols.interest)},
        {"Others", number(cols.others)},
        {"TotDeposit", number(cols.totDeposit)},
        {"ChqNo", text(cols.chqNo)},
        {"BookEntry", text(cols.bookEntry)},
        {"FQUARTER", [&key](int) { return Value(key.fQuarter); }},
        {"CHSRNO", number(cols.srNo)},
        {"TDSINTERESTAMT", number(cols.dedInterest)},
        {"TDSOTHERSAMT", number(cols.dedOthers)},
        {"TDSTOTTAXDEPO", number(cols.dedTotTaxDep)},
        {"TDSINCOMETAX", number(cols.dedIncomeTax)},
        {"TDSSURCHARGE", number(cols.dedSurcharge)},
        {"TDSCESS", number(cols.dedCess)},
        {"Updt_Code", text(cols.mode)},
        {"LastTotTaxDep", number(cols.lastTotTaxDep)},
        {"LastBSRCode", text(cols.lastBsr)},
        {"LastDateTaxDepo", date(cols.lastDtTrans)},
        {"LastTrChNo", text(cols.lastChNo)},
        {"RecNo24G", text(cols.recNo24G)},
        {"DDOSeqNo", text(cols.ddoSeqNo)},
        {"ChqDt", date(cols.chqDt)},
        {"BankName", text(cols.bankName)},
        {"TaxAppl", [&grid, &cols](int r) {
             return Value(cols.taxAppl < 0 ? QString() : DIZO_Main::TaxApplicableStored(grid.TextMatrix(r, cols.taxAppl).trimmed()));
         }},
        {"TypPay", text(cols.minorHead)},
        {"LastRecNo24G", text(cols.lastRecNo24G)},
        {"LastDDOSeqNo", text(cols.lastDdoSeqNo)},
        {"Fee", number(cols.fee)},
        {"MinorHeadofChln", text(cols.minorHeadCode)},
        {"Remarks", text(cols.remarks)},
    };
    if (options.storesQuarterAndCollCode) {
        outs.push_back({"QUARTER", [&key](int) { return Value(key.quarter); }});
        outs.push_back({"CollCode", text(cols.tdsCode)});
    }
    QStringList names, sets;
    for (const Out& o : outs) {
        names << QString::fromLatin1(o.column);
        sets << QString::fromLatin1(o.column) + QStringLiteral(" = ?");
    }
    const QString insertSql = QStringLiteral("INSERT INTO CHALLAN_TRANS_CORR (SRNO, %1) VALUES (?%2)")
                                  .arg(names.join(QStringLiteral(", ")), QStringLiteral(", ?").repeated(int(outs.size())));
    Params whereParams;
    const QString where = keyWhere(key, whereParams);
    const QString updateSql =
        QStringLiteral("UPDATE CHALLAN_TRANS_CORR SET %1 WHERE SRNO = ? AND %2").arg(sets.join(QStringLiteral(", ")), where);

    qint64 next = 0;
    int done = 0;
    for (int r = 1; r < rows; ++r) {
        if (grid.TextMatrix(r, options.storedWhenFilled).trimmed().isEmpty()) continue;
        if (progress) progress(++done, rows - 1);
        for (int col : {cols.tds, cols.surcharge, cols.cess, cols.interest, cols.fee, cols.others})
            if (col >= 0 && !isAmountText(grid.TextMatrix(r, col)))
                throw DbError(QStringLiteral("Row %1, \"%2\": \"%3\" is not an amount.")
                                  .arg(r)
                                  .arg(grid.TextMatrix(0, col), grid.TextMatrix(r, col)));
        Params values;
        values.reserve(outs.size() + 1 + whereParams.size());
        for (const Out& o : outs) values.push_back(o.value(r));
        const qint64 srno = whole(grid.TextMatrix(r, cols.internalSrNo));
        if (srno == 0) {
            // Numbered on from the stored maximum and this save's own rows.
            if (next == 0) next = db::getNextNo(c, QStringLiteral("SRNO"), QStringLiteral("CHALLAN_TRANS_CORR")).toLongLong();
            else ++next;
            values.insert(values.begin(), Value(next));
            c.execute(insertSql, values);
            assigned.emplace_back(r, QString::number(next));
        } else {
            values.push_back(Value(srno));
            values.insert(values.end(), whereParams.begin(), whereParams.end());
            if (c.execute(updateSql, values) != 1)
                throw DbError(QStringLiteral("The challan of row %1 (row %2 of CHALLAN_TRANS_CORR) is not one of this "
                                             "statement's stored challans; reload the statement.")
                                  .arg(r)
                                  .arg(srno));
        }
    }
    t.commit();
    for (const auto& [r, s] : assigned) grid.setTextMatrix(r, cols.internalSrNo, s);
}

Decimal SetChallanDepositTotals(FlexGrid& grid, const CorrChallanColumns& cols, const CorrChallanOptions& options) {
    Decimal grand;
    for (int r = 1; r < grid.Rows(); ++r) {
        const QString stop = grid.TextMatrix(r, options.totalsStopColumn);
        if (options.totalsStopExact ? stop.isEmpty() : stop.trimmed().isEmpty()) break;
        Decimal sum;
        for (int col : {cols.tds, cols.surcharge, cols.cess, cols.interest, cols.others, cols.fee})
            if (col >= 0) sum += numericValue(grid.TextMatrix(r, col));
        const QString shown = formatAmount(sum);
        if (grid.TextMatrix(r, cols.totDeposit) != shown) grid.setTextMatrix(r, cols.totDeposit, shown);
        grand += numericValue(shown);   // the total as written, to two decimals
    }
    return grand;
}

void SetChallanTotalsByMode(const FlexGrid& g, const CorrModeColumns& d, FlexGrid& ch, const CorrChallanColumns& cc) {
    const int amounts[4] = {d.totTaxDep, d.tds, d.surcharge, d.cess};
    const int annex[4] = {cc.dedTotTaxDep, cc.dedIncomeTax, cc.dedSurcharge, cc.dedCess};
    const int corr[4] = {cc.corrTotTaxDep, cc.corrIncomeTax, cc.corrSurcharge, cc.corrCess};
    struct Sums {
        Decimal sum[4], carried[4];
    };
    // One pass over the deductee rows, summed by challan serial.
    std::map<Decimal, Sums> bySerial;
    for (int j = 1; j < g.Rows(); ++j) {
        const Decimal s = numericValue(g.TextMatrix(j, d.chSrNo));
        if (s.isZero()) continue;
        Sums& x = bySerial[s];
        const QString m1 = g.TextMatrix(j, d.mode).left(1).toUpper();
        const QChar mode = m1.isEmpty() ? QChar() : m1.at(0);
        // The deductee records a correction batch writes under the challan
        // (added, updated and deleted rows) carry these amounts; the
        // challan record's totals in correction are their sums, never a
        // net change, which would go below zero where rows are deleted.
        const bool carried = mode == u'A' || mode == u'U' || mode == u'D';
        for (int k = 0; k < 4; ++k) {
            const Decimal a = numericValue(g.TextMatrix(j, amounts[k]));
            if (mode != u'D') x.sum[k] += a;
            if (carried) x.carried[k] += a;
        }
    }
    auto put = [&ch](int r, int col, const Decimal& v) {
        const QString t = v.isZero() ? QString() : formatAmount(v);
        if (col >= 0 && ch.TextMatrix(r, col) != t) ch.setTextMatrix(r, col, t);
    };
    for (int i = 1; i < ch.Rows(); ++i) {
        const Decimal serial = numericValue(ch.TextMatrix(i, cc.srNo));
        Sums x;
        if (!serial.isZero()) {
            const auto it = bySerial.find(serial);
            if (it != bySerial.end()) x = it->second;
        }
        for (int k = 0; k < 4; ++k) {
            put(i, annex[k], x.sum[k]);
            put(i, corr[k], x.carried[k]);
        }
    }
}

void ShadeCorrColumns(FlexGrid& grid, std::initializer_list<int> columns) {
    const int last = grid.Rows() - 1;
    if (last < 1) return;
    for (int c : columns)
        if (c >= 0 && c < grid.Cols()) grid.setCellBackColor(1, c, last, c, kShade);
}

int DeleteCorrRow(db::Connection& c, const QString& table, const QString& key, const QString& where,
                  const Params& whereParams) {
    const qint64 srno = whole(key);
    if (srno == 0) return 0;
    const tds::db::JobMark jobMark(QStringLiteral("correction save"));
    db::Transaction t(c);
    Params p{Value(srno)};
    p.insert(p.end(), whereParams.begin(), whereParams.end());
    const int n = c.execute(QStringLiteral("DELETE FROM %1 WHERE SRNO = ?%2")
                                .arg(table, where.isEmpty() ? QString() : QStringLiteral(" AND ") + where),
                            p);
    t.commit();
    return n;
}

tds::nonsalary::ChallanEntryColumns EntryColumnsOf(const CorrChallanColumns& c) {
    tds::nonsalary::ChallanEntryColumns e;
    e.mode = c.mode; e.srNo = c.srNo; e.section = c.secCode; e.sectionCode = c.tdsCode; e.tax = c.tds;
    e.surcharge = c.surcharge; e.cess = c.cess; e.interest = c.interest; e.fee = c.fee; e.others = c.others;
    e.total = c.totDeposit; e.chequeNo = c.chqNo; e.bsrCode = c.bsr; e.challanDate = c.dtTrans; e.challanNo = c.chNo;
    e.bookEntry = c.bookEntry; e.receipt24G = c.recNo24G; e.ddoSeqNo = c.ddoSeqNo; e.minorHead = c.minorHead;
    e.minorHeadCode = c.minorHeadCode; e.remarks = c.remarks; e.chequeDate = c.chqDt; e.bankName = c.bankName;
    e.taxAppl = c.taxAppl;
    return e;
}

} // namespace tds::revised
