// The correction windows' challan grid over CHALLAN_TRANS_CORR: reading,
// storing, totals and typing, with each window's columns and differences.
#include "revised/CorrChallanGrid.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <algorithm>
#include <map>

#include "dataaccess/CDataAccess.h"
#include "platform/core/values.h"
#include "platform/db/dbutil.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/grid.h"
#include "platform/ui/typinglimit.h"
#include "platform/ui/units.h"
#include "returns/nonsalary/EditorServices.h"
#include "returns/nonsalary/Frm2627_Q_NewLatest.h"
#include "returns/salary/Grid24Data.h"
#include "revised/RevisedState.h"
#include "shell/DIZO_Input.h"
#include "shell/DIZO_Lookups.h"
#include "shell/DIZO_Validators.h"
#include "shell/frmFind.h"
#include "shell/modError.h"

using tds::Decimal;
using tds::db::DbError;
using tds::db::Params;
using tds::db::Value;
using tds::ui::CellEditor;
using tds::ui::FlexGrid;
using tds::ui::MsgButtons;
using tds::ui::MsgIcon;
using tds::ui::MsgResult;
using tds::ui::msgBox;
using tds::values::formatAmount;
using tds::values::numericValue;

namespace tds::revised {

namespace {

const QColor kShade(201, 201, 228);          // 14993865
const QColor kEditorBack(0xC0, 0xFF, 0xC0);  // &HC0FFC0
constexpr int kFreshDataRows = 19;

qint64 whole(const QString& text) { return qint64(tds::values::numericValueDouble(text)); }

QString shownDate(const Value& v) {
    const QString t = v.toText().trimmed();
    const QString dmy = tds::values::isoToDmy(t);
    return dmy.isEmpty() ? t : dmy;
}
Value storedDate(const QString& typed) {
    const QString t = typed.trimmed();
    if (t.isEmpty()) return Value();
    const QString iso = tds::values::dmyToIso(t);
    return iso.isEmpty() ? Value(t) : Value(iso);
}
QString amountCell(const Value& v, bool emptyWhenZero = false) {
    if (v.isNull()) return QString();
    const Decimal d = v.toDecimal();
    if (emptyWhenZero && d.isZero()) return QString();
    return formatAmount(d);
}
QString serialCell(const Value& v) { return v.toDecimal().isZero() ? QString() : v.toText(); }

bool isAmountText(const QString& text) { return ::Frm2627_Q_NewLatest::IsValidAmountText(text); }

int keyAsciiOf(const QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Backspace: return 8;
    default: break;
    }
    const QString t = e->text();
    return t.isEmpty() ? 0 : t.at(0).unicode();
}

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
    out.rows.reserve(size_t(rs.recordCount()));
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        QStringList r(cols.count, QString());
        auto f = [&rs](const char* n) { return rs.field(QString::fromLatin1(n)); };
        auto t = [&rs](const char* n) { return rs.text(QString::fromLatin1(n)); };
        auto set = [&r](int col, const QString& v) {
            if (col >= 0) r[col] = v;
        };
        set(cols.mode, corr ? t("Updt_Code") : QString());
        set(cols.srNo, serialCell(f("CHSRNO")));
        set(cols.secCode, t("SecCode"));
        if (cols.tdsCode >= 0) set(cols.tdsCode, t("CollCode"));
        set(cols.tds, amountCell(f("AmtDed")));
        set(cols.surcharge, amountCell(f("SurChg")));
        set(cols.cess, amountCell(f("Cess")));
        set(cols.interest, amountCell(f("Interest")));
        set(cols.fee, amountCell(f("Fee")));
        set(cols.others, amountCell(f("Others")));
        set(cols.totDeposit, amountCell(f("TotDeposit")));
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
        set(cols.taxAppl, t("TaxAppl"));
        if (options.loadsDedInterestOthers) {
            set(cols.dedInterest, amountCell(f("TDSINTERESTAMT")));
            set(cols.dedOthers, amountCell(f("TDSOTHERSAMT")));
        }
        const bool inCorr = corr && options.storedSumsInCorrColumns;
        set(inCorr ? cols.corrTotTaxDep : cols.dedTotTaxDep, amountCell(f("TDSTotTaxDepo"), options.storedSumsInCorrColumns));
        set(inCorr ? cols.corrIncomeTax : cols.dedIncomeTax, amountCell(f("TDSIncomeTax"), options.storedSumsInCorrColumns));
        set(inCorr ? cols.corrSurcharge : cols.dedSurcharge, amountCell(f("TDSSurCharge"), options.storedSumsInCorrColumns));
        set(inCorr ? cols.corrCess : cols.dedCess, amountCell(f("TDSCess"), options.storedSumsInCorrColumns));
        if (corr) {
            set(cols.internalSrNo, t("SRNO"));
            set(cols.lastTotTaxDep, amountCell(f("LastTotTaxDep")));
            set(cols.lastBsr, t("LastBSRCode"));
            set(cols.lastDtTrans, shownDate(f("LastDateTaxDepo")));
            set(cols.lastChNo, t("LastTrChNo"));
            set(cols.lastRecNo24G, t("LastRecNo24G"));
            set(cols.lastDdoSeqNo, t("LastDDOSeqNo"));
        } else {
            auto copy = [&r](int to, int from) {
                if (to >= 0 && from >= 0) r[to] = r[from];
            };
            copy(cols.lastTotTaxDep, cols.totDeposit);
            copy(cols.lastBsr, cols.bsr);
            copy(cols.lastDtTrans, cols.dtTrans);
            copy(cols.lastChNo, cols.chNo);
            copy(cols.lastRecNo24G, cols.recNo24G);
            copy(cols.lastDdoSeqNo, cols.ddoSeqNo);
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
}

void SaveCorrChallanRows(db::Connection& c, const CorrStatementKey& key, const CorrChallanColumns& cols,
                         const CorrChallanOptions& options, FlexGrid& grid,
                         const std::function<void(int, int)>& progress) {
    const int rows = grid.Rows();
    if (progress) progress(0, std::max(0, rows - 1));
    std::vector<std::pair<int, QString>> assigned;   // rows inserted and their new SRNO
    db::Transaction t(c);

    // Column name and the cell it takes, in the insert's order.
    struct Out {
        const char* column;
        std::function<Value(int row)> value;
    };
    auto text = [&grid](int col) { return [&grid, col](int r) { return Value(col < 0 ? QString() : grid.TextMatrix(r, col).trimmed()); }; };
    auto number = [&grid](int col) { return [&grid, col](int r) { return Value(col < 0 ? Decimal() : numericValue(grid.TextMatrix(r, col))); }; };
    auto date = [&grid](int col) { return [&grid, col](int r) { return col < 0 ? Value() : storedDate(grid.TextMatrix(r, col)); }; };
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
        {"TaxAppl", text(cols.taxAppl)},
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
        grand += sum;
    }
    return grand;
}

void SetChallanTotalsByMode(const FlexGrid& g, const CorrModeColumns& d, FlexGrid& ch, const CorrChallanColumns& cc) {
    const int amounts[4] = {d.totTaxDep, d.tds, d.surcharge, d.cess};
    const int last[4] = {d.lastTotTaxDep, d.lastTds, d.lastSurcharge, d.lastCess};
    const int annex[4] = {cc.dedTotTaxDep, cc.dedIncomeTax, cc.dedSurcharge, cc.dedCess};
    const int corr[4] = {cc.corrTotTaxDep, cc.corrIncomeTax, cc.corrSurcharge, cc.corrCess};
    struct Sums {
        Decimal sum[4], change[4];
    };
    // One pass over the deductee rows, summed by challan serial.
    std::map<Decimal, Sums> bySerial;
    for (int j = 1; j < g.Rows(); ++j) {
        const Decimal s = numericValue(g.TextMatrix(j, d.chSrNo));
        if (s.isZero()) continue;
        Sums& x = bySerial[s];
        const QString m1 = g.TextMatrix(j, d.mode).left(1).toUpper();
        const QChar mode = m1.isEmpty() ? QChar() : m1.at(0);
        for (int k = 0; k < 4; ++k) {
            const Decimal a = numericValue(g.TextMatrix(j, amounts[k]));
            x.sum[k] += a;
            if (mode == u'U') x.change[k] += a - numericValue(g.TextMatrix(j, last[k]));
            else if (mode == u'D') x.change[k] -= a;
            else if (mode == u'A') x.change[k] += a;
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
            put(i, corr[k], x.change[k]);
        }
    }
}

void ShadeCorrColumns(FlexGrid& grid, std::initializer_list<int> columns) {
    const int last = grid.Rows() - 1;
    if (last < 1) return;
    for (int c : columns) {
        if (c < 0 || c >= grid.Cols()) continue;
        try {
            grid.setCellBackColor(1, c, last, c, kShade);
        } catch (...) {
        }
    }
}

int DeleteCorrRow(db::Connection& c, const QString& table, const QString& key, const QString& where,
                  const Params& whereParams) {
    const qint64 srno = whole(key);
    if (srno == 0) return 0;
    db::Transaction t(c);
    Params p{Value(srno)};
    p.insert(p.end(), whereParams.begin(), whereParams.end());
    const int n = c.execute(QStringLiteral("DELETE FROM %1 WHERE SRNO = ?%2")
                                .arg(table, where.isEmpty() ? QString() : QStringLiteral(" AND ") + where),
                            p);
    t.commit();
    return n;
}

// ---------------------------------------------------------------------------
// Typing

CorrChallanGrid::CorrChallanGrid(FlexGrid* grid, CellEditor* editor, const CorrChallanColumns& cols,
                                 const CorrChallanOptions& options, Services services, QObject* parent)
    : QObject(parent), grid_(grid), editor_(editor), c_(cols), o_(options), s_(std::move(services)) {
    rowBuffer_ = QStringList(c_.count, QString());
    if (!s_.copiedCell) s_.copiedCell = &ownCopy_;
    connect(grid_, &FlexGrid::keyDown, this, [this](int key, Qt::KeyboardModifiers m) {
        if (KeyDown(key, m)) grid_->cancelKey();
    });
    connect(grid_, &FlexGrid::keyPress, this, [this](QKeyEvent* e) {
        int k = keyAsciiOf(e);
        if (k == 0) return;
        KeyPress(k);
        if (k == 0) e->accept();
    });
    connect(grid_, &FlexGrid::dblClick, this, [this] {
        int k = 32;
        KeyPress(k);
    });
    connect(grid_, &FlexGrid::leaveCell, this, [this] { LeaveCell(); });
    connect(grid_, &FlexGrid::cellChanged, this, [this](int r, int col) { AfterEdit(r, col); });
    connect(editor_, &CellEditor::keyDown, this, [this](int key, Qt::KeyboardModifiers) {
        if (key != Qt::Key_F2) return;
        editor_->cancelKey();
        editorF2();
    });
    connect(editor_, &CellEditor::keyPress, this, [this](QKeyEvent* e) { editorKey(e); });
    connect(editor_, &CellEditor::lostFocus, this, [this] {
        if (committing_) return;
        QWidget* w = s_.window ? s_.window->window() : nullptr;
        if (QApplication::focusWidget() == editor_->widget() || !QApplication::activeWindow() ||
            (w && QApplication::activeWindow() != w))
            return;
        try {
            Commit();
        } catch (const std::exception& e) {
            log(e, " - TxtGrd1_LostFocus");
        }
    });
}

void CorrChallanGrid::log(const std::exception& e, const char* place) const {
    if (s_.logError) s_.logError(modError::ErrorText(e), QString::fromLatin1(place));
    else modError::LogError(modError::ErrorText(e), QString::fromLatin1(place));
}

void CorrChallanGrid::totals() const {
    if (s_.totalsChanged) s_.totalsChanged();
}

QString CorrChallanGrid::RowMode(int row) const { return grid_->TextMatrix(row, c_.mode).trimmed(); }

void CorrChallanGrid::BeforeEdit(int row, int col) {
    if (col != c_.mode) return;
    // A filed challan (it has a serial) can only be updated; a new one added.
    grid_->setColComboList(c_.mode, grid_->TextMatrix(row, c_.srNo).isEmpty() ? QStringLiteral("Add")
                                                                                : QStringLiteral("Update"));
}

QString CorrChallanGrid::pickBsr() {
    const QString bank = tds::nonsalary::ShowBanks(0, 0, false);
    if (bank.isEmpty()) return QString();
    return tds::nonsalary::ShowBranches(0, 0, true, long(whole(bank)));
}

void CorrChallanGrid::editorF2() {
    const int col = editor_->col();
    committing_ = true;   // the lists are windows of their own: the editor stays open
    if (col == c_.bsr) {
        const QString bsr = pickBsr();
        if (!bsr.isEmpty()) editor_->setText(bsr);
    } else if (col == c_.bankName) {
        const QString name = tds::nonsalary::ShowBanks(0, 0, true);
        if (!name.isEmpty()) editor_->setText(name);
    }
    committing_ = false;
}

bool CorrChallanGrid::KeyDown(int key, Qt::KeyboardModifiers modifiers) {
    const Qt::KeyboardModifiers m = modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    try {
        const int row = grid_->Row();
        const int col = grid_->Col();
        if (row < 1) return false;
        const bool noMode = RowMode(row).isEmpty();
        if (key == Qt::Key_Delete && m == Qt::ShiftModifier) {
            if (msgBox(QStringLiteral("Do you want to delete the row."), MsgButtons::YesNo, MsgIcon::Question, QString(),
                       s_.window, MsgResult::No) != MsgResult::Yes)
                return true;
            if (s_.mayDelete && !s_.mayDelete(row)) return true;
            try {
                if (s_.deleteStored) s_.deleteStored(row);
            } catch (const std::exception& e) {
                log(e, " - Flx1_KeyDown");
                return true;   // the row stays
            }
            if (row == grid_->Rows() - 1) grid_->addItem(QString());
            grid_->removeItem(row);
            totals();
            return true;
        }
        if ((key == Qt::Key_F && m == Qt::ControlModifier) || key == Qt::Key_F12) {
            frmFind::ShowFindWindow(s_.window, grid_);
            return true;
        }
        const int lastEntry = c_.lastEntryColumn();
        if (key == Qt::Key_F3) {
            for (int cc = c_.srNo; cc <= lastEntry; ++cc) rowBuffer_[cc] = grid_->TextMatrix(row, cc);
            return true;
        }
        if (key == Qt::Key_C && m == Qt::ControlModifier) {
            *s_.copiedCell = grid_->Text();
            return true;
        }
        if (key == Qt::Key_V && m == Qt::ControlModifier) {
            if (col > lastEntry) return false;
            // "12,500" is no amount: told, never stored as the 12 it begins with.
            if (c_.isAmount(col) && !isAmountText(*s_.copiedCell)) {
                msgBox(QStringLiteral("Enter a valid amount: a number not below zero, with at most two decimals."),
                       MsgButtons::OK, MsgIcon::Information, QString(), s_.window);
                return true;
            }
            grid_->setText(*s_.copiedCell);
            return true;
        }
        if (noMode) return key == Qt::Key_F2 || key == Qt::Key_F4 || key == Qt::Key_F5 || key == Qt::Key_Delete;
        if (key == Qt::Key_Delete) {
            if (col > lastEntry) return false;
            grid_->setText(QString());
            totals();
            return true;
        }
        if (key == Qt::Key_F2) {
            if (col == c_.bsr) {
                const QString bsr = pickBsr();
                if (!bsr.isEmpty()) grid_->setTextMatrix(row, c_.bsr, bsr);
            } else if (col == c_.bankName) {
                const QString name = tds::nonsalary::ShowBanks(0, 0, true);
                if (!name.isEmpty()) grid_->setTextMatrix(row, c_.bankName, name);
            }
            return true;
        }
        if (key == Qt::Key_F4) {
            if (RowMode(row).compare(QLatin1String("Add"), Qt::CaseInsensitive) != 0) return true;
            for (int cc = c_.secCode; cc <= lastEntry; ++cc)
                if (cc != c_.srNo) grid_->setTextMatrix(row, cc, rowBuffer_.value(cc));
            if (row == grid_->Rows() - 1) {
                grid_->addItem(QString());
                if (s_.shade) s_.shade();
            }
            return true;
        }
        if (key == Qt::Key_F5) {
            grid_->addItem(QString(), row);
            if (s_.shade) s_.shade();
            return true;
        }
    } catch (const std::exception& e) {
        log(e, " - Flx1_KeyDown");
        return true;
    }
    return false;
}

void CorrChallanGrid::EnterMove(int col) {
    const int row = grid_->Row();
    auto go = [this](int cc) { grid_->setCol(cc); };
    auto blank = [this, row](int cc) { return cc < 0 || grid_->TextMatrix(row, cc).trimmed().isEmpty(); };
    if (col == c_.mode) go(c_.srNo);
    else if (col == c_.srNo) {
        if (o_.enterLeavesOnMissingChallanNo && blank(c_.chNo)) {
            if (s_.leaveGrid) s_.leaveGrid();
        } else {
            go(c_.secCode);
        }
    } else if (col == c_.secCode) {
        if (!o_.enterLeavesOnMissingChallanNo && blank(c_.secCode)) {
            if (s_.leaveGrid) s_.leaveGrid();
        } else {
            go(c_.tds);
        }
    } else if (col == c_.tds) go(c_.surcharge);
    else if (col == c_.surcharge) go(c_.cess);
    else if (col == c_.cess) go(c_.interest);
    else if (col == c_.interest) go(c_.fee);
    else if (col == c_.fee) go(c_.others);
    else if (col == c_.others || col == c_.totDeposit) go(c_.chqNo);
    else if (col == c_.chqNo) go(c_.bsr);
    else if (col == c_.bsr) go(c_.dtTrans);
    else if (col == c_.dtTrans) go(c_.chNo);
    else if (col == c_.chNo) go(c_.bookEntry);
    else if (col == c_.bookEntry)
        go(grid_->TextMatrix(row, c_.bookEntry).toUpper() == QLatin1String("Y") ? c_.recNo24G : c_.minorHead);
    else if (col == c_.recNo24G) go(c_.ddoSeqNo);
    else if (col == c_.ddoSeqNo) go(c_.minorHead);
    else if (col == c_.minorHead || col == c_.minorHeadCode) go(c_.remarks);
    else if (col == c_.remarks) go(c_.chqDt);
    else if (col == c_.chqDt) go(c_.bankName);
    else if (col == c_.bankName) go(c_.taxAppl);
    else if (col == c_.taxAppl) {
        if (row < grid_->Rows() - 1) grid_->select(row + 1, c_.mode);
        else grid_->setCol(c_.mode);
    }
}

void CorrChallanGrid::sectionLookup(int row) {
    const QRect cell = grid_->cellRect(row, grid_->Col());
    const QPoint at = grid_->mapToGlobal(cell.topLeft());
    const int left = tds::ui::twipsFromPixels(at.x(), grid_, Qt::Horizontal);
    const int top = tds::ui::twipsFromPixels(at.y(), grid_, Qt::Vertical);
    const QString id = s_.pickSection ? s_.pickSection(left, top)
                                      : tds::nonsalary::ShowSection(left, top, QString(), QString());
    if (id.isEmpty()) return;
    try {
        const db::Recordset rs = Connection().query(
            QStringLiteral("SELECT m_section, Tds_Code FROM NTR_PAY_Master WHERE Sec_Id = ?"), {Value(whole(id))});
        if (o_.sectionIsTdsCode) {
            grid_->setTextMatrix(row, c_.secCode, rs.eof() ? QString() : rs.text(QStringLiteral("Tds_Code")));
        } else {
            grid_->setTextMatrix(row, c_.secCode, rs.eof() ? QString() : rs.text(QStringLiteral("m_section")));
            if (c_.tdsCode >= 0)
                grid_->setTextMatrix(row, c_.tdsCode, rs.eof() ? QString() : rs.text(QStringLiteral("Tds_Code")));
        }
    } catch (...) {
    }
    const bool government = s_.governmentDeductor ? s_.governmentDeductor() : State().IsOtherDeductor == 0;
    grid_->setTextMatrix(row, c_.bookEntry, government ? QStringLiteral("Y") : QStringLiteral("N"));
}

void CorrChallanGrid::KeyPress(int& keyAscii) {
    if (keyAscii == 3 || keyAscii == 22) return;
    if (keyAscii == 13) {
        keyAscii = 0;
        EnterMove(grid_->Col());
        return;
    }
    grid_->setEditable(false);
    if (keyAscii == 27) return;
    const int key = keyAscii;
    const int row = grid_->Row();
    const int col = grid_->Col();
    keyAscii = 0;
    if (row < 1 || col < 0) return;
    if (col != c_.mode && RowMode(row).isEmpty()) return;
    auto blank = [this](int r, int cc) { return grid_->TextMatrix(r, cc).trimmed().isEmpty(); };
    const bool noSerial = blank(row, c_.srNo);
    if (col == c_.mode || col == c_.bookEntry || col == c_.minorHead || col == c_.taxAppl) {
        BeforeEdit(row, col);
        grid_->setEditable(true);   // the key starts the grid's own list
        keyAscii = key;
        return;
    }
    if (col == c_.srNo) {
        if (row > 1 && blank(row - 1, c_.srNo)) return;
        openEditor(key, false);
    } else if (col == c_.secCode) {
        if (noSerial) return;
        sectionLookup(row);
    } else if (c_.isAmount(col)) {
        if (noSerial) return;
        openEditor(key, true);
    } else if (col == c_.chqNo || col == c_.bsr || col == c_.dtTrans || col == c_.chNo || col == c_.remarks ||
               col == c_.chqDt || col == c_.bankName) {
        if (noSerial) return;
        openEditor(key, false);
    } else if (col == c_.recNo24G || col == c_.ddoSeqNo) {
        if (noSerial || grid_->TextMatrix(row, c_.bookEntry).toUpper() == QLatin1String("N")) return;
        openEditor(key, false);
    } else {
        return;
    }
    if (!grid_->ColIsVisible(col)) grid_->setLeftCol(col);
}

void CorrChallanGrid::LeaveCell() { grid_->setEditable(false); }

void CorrChallanGrid::AfterEdit(int row, int col) {
    if (col != c_.minorHead || row < 1 || !grid_->editable()) return;
    grid_->setTextMatrix(row, c_.minorHeadCode, DIZO_Main::GetTypeOfPaymentCode(grid_->TextMatrix(row, col)));
    grid_->setEditable(false);
}

int CorrChallanGrid::editorLength(int col) const {
    if (c_.isAmount(col) || col == c_.chqNo) return 15;
    if (col == c_.chNo || col == c_.ddoSeqNo) return 9;
    if (col == c_.dtTrans || col == c_.chqDt) return 10;
    if (col == c_.bsr || col == c_.recNo24G) return 7;
    if (col == c_.remarks) return 14;
    if (col == c_.bankName) return 100;
    return 0;
}

void CorrChallanGrid::openEditor(int keyAscii, bool rightAlign) {
    try {
        tds::ui::setTypingLimit(editor_->lineEdit(), editorLength(grid_->Col()));
        const int row = grid_->Row();
        const int col = grid_->Col();
        QString text = grid_->TextMatrix(row, col);
        if (text.isEmpty() && row != 1) text = grid_->TextMatrix(row - 1, col);
        editor_->open(row, col, text, (rightAlign ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, kEditorBack);
        if (keyAscii != 32) {
            if (auto* le = editor_->lineEdit()) le->selectAll();
            editor_->typeKey(QString(QChar(keyAscii)));
        }
    } catch (const std::exception& e) {
        log(e, " - Set_Text");
    }
}

void CorrChallanGrid::editorKey(QKeyEvent* e) {
    QLineEdit* le = editor_->lineEdit();
    if (!le) return;
    int k = keyAsciiOf(e);
    if (k == 0) return;
    if (k == 27) {
        editor_->cancelKey();
        committing_ = true;   // abandoned: nothing is written
        editor_->hide();
        committing_ = false;
        tds::ui::setTypingLimit(le, 0);
        grid_->setFocus();
        totals();
        if (s_.shade) s_.shade();
        return;
    }
    const int col = editor_->col();
    const QString text = le->text();
    const int typed = k;
    if (col == c_.srNo || col == c_.ddoSeqNo) DIZO_Main::NumericKey(k, 0, text);
    else if (c_.isAmount(col)) DIZO_Main::NumericKey(k, 1, text);
    else if (col == c_.dtTrans || col == c_.chqDt) DIZO_Main::DateMaskKey(le, k);
    else if (col == c_.bsr || col == c_.recNo24G) k = k > 31 ? QChar(k).toUpper().unicode() : k;
    else if (col == c_.bankName) DIZO_Main::ProperCaseKey(text, k);
    if (k == 13) {
        editor_->cancelKey();
        grid_->setRow(editor_->row());
        EnterMove(col);
        if (Commit()) grid_->setFocus();
        return;
    }
    if (k == 0) {
        editor_->cancelKey();
        return;
    }
    if (k != typed) {
        editor_->cancelKey();
        DIZO_Main::TypeKey(le, k);
    }
}

bool CorrChallanGrid::Commit() {
    if (!editor_->isOpen()) return true;
    QLineEdit* le = editor_->lineEdit();
    const int row = editor_->row();
    const int col = editor_->col();
    const QString text = editor_->text();
    auto keepEditing = [&] {
        committing_ = true;
        grid_->setCol(col);
        editor_->widget()->show();
        editor_->widget()->setFocus();
        committing_ = false;
        return false;
    };
    if (c_.isAmount(col)) {
        // "12,500" is no amount: told, never stored as the 12 it begins with.
        if (!isAmountText(text)) {
            msgBox(QStringLiteral("Enter a valid amount: a number not below zero, with at most two decimals."),
                   MsgButtons::OK, MsgIcon::Information, QString(), s_.window);
            return keepEditing();
        }
        grid_->setTextMatrix(row, col, text.trimmed().isEmpty() ? QString() : formatAmount(numericValue(text)));
    } else if (col == c_.dtTrans || col == c_.chqDt) {
        if (text.size() < 10) {
            msgBox(QStringLiteral("Enter Date in dd/mm/yyyy format"), MsgButtons::OK, MsgIcon::Information, QString(),
                   s_.window);
            return keepEditing();
        }
        if (!DIZO_Main::IsValidDate(text, 1)) {
            msgBox(o_.invalidDateMessage, MsgButtons::OK, MsgIcon::Information, QString(), s_.window);
            return keepEditing();
        }
        grid_->setTextMatrix(row, col, text);
    } else {
        grid_->setTextMatrix(row, col, text);
    }
    if (grid_->Row() == grid_->Rows() - 1) grid_->addItem(QString());
    committing_ = true;
    editor_->hide();
    committing_ = false;
    tds::ui::setTypingLimit(le, 0);
    totals();
    if (s_.shade) s_.shade();
    return true;
}

} // namespace tds::revised
