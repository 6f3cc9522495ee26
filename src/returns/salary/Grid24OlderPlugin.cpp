// The older 24Q editor's grids inside its window: Grid24Older's loads and
// saves on the shared connection with the window's status label, progress
// bar and totals labels, failures told through the logger.
#include "returns/salary/Grid24OlderPlugin.h"

#include <QColor>
#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include "platform/db/connection.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/grid.h"
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include "platform/core/values.h"
#include "platform/ui/typinglimit.h"
#include "platform/ui/units.h"
#include "returns/common/CorrectionModes.h"
#include "returns/salary/Frm24_Q_NewLatest.h"
#include "returns/salary/Grid24EditKeys.h"
#include "returns/salary/Grid24Host.h"
#include "returns/salary/Grid24Menu.h"
#include "returns/salary/Grid24Older.h"
#include "shell/DIZO_Input.h"
#include "shell/DIZO_Main.h"
#include "shell/frmFind.h"
#include "shell/modError.h"

namespace tds::salary {

namespace {

QString saveError(const std::exception& e) {
    if (const auto* d = dynamic_cast<const db::DbError*>(&e))
        return QString::number(d->code()) + QStringLiteral("-") + d->message();
    return QStringLiteral("0-") + QString::fromUtf8(e.what());
}

class OlderPages {
public:
    explicit OlderPages(Frm24_Q_NewLatest& w) : w_(w) {}

    older::Statement statement() const { return {w_.DeductorCode, w_.PrevYear, w_.QuarterNo, w_.FormTag}; }

    void status(const QString& caption) {
        w_.lblStat->setText(caption);
        w_.lblStat->setVisible(!caption.isEmpty());
        w_.pbr->setVisible(!caption.isEmpty());
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    older::Progress progress() {
        return [this](int value, int maximum) {
            w_.pbr->setRange(0, std::max(maximum, 0));
            w_.pbr->setValue(std::clamp(value, 0, std::max(maximum, 0)));
        };
    }
    void log(const QString& message, const char* place) {
        modError::LogError(message, w_.windowName() + QLatin1String(place), 0);
    }

    // A grid's load or save on the shared connection, with "Loading..." or
    // "Saving..." while it runs; a failure is logged at `place`, and a save
    // that failed answers false.
    using GridRun = void (*)(db::Connection&, const older::Statement&, tds::ui::FlexGrid&, const older::Progress&);
    void load(GridRun run, tds::ui::FlexGrid* grid, const char* place) {
        status(QStringLiteral("Loading..."));
        try {
            run(DIZO_Main::Connection(), statement(), *grid, progress());
        } catch (const std::exception& e) {
            log(modError::ErrorText(e), place);
        }
        status(QString());
    }
    bool save(GridRun run, tds::ui::FlexGrid* grid, const char* place) {
        status(QStringLiteral("Saving..."));
        try {
            run(DIZO_Main::Connection(), statement(), *grid, progress());
        } catch (const std::exception& e) {
            status(QString());
            log(saveError(e), place);
            return false;
        }
        status(QString());
        return true;
    }

    void LoadDeducteeDetails() { load(older::LoadDeducteeDetails, w_.flx, " - LoadDeducteeDetails"); }
    bool SaveDeducteeDetails() {
        if (!save(older::SaveDeducteeDetails, w_.flx, "- SaveDeducteeDetails")) return false;
        SetChlDedTotals();
        return true;
    }
    void LoadChallanDetails() { load(older::LoadChallanDetails, w_.Flx1, " - LoadChallanDetails"); }
    bool SaveChallanDetails() { return save(older::SaveChallanDetails, w_.Flx1, "- SaveChallanDetails"); }
    bool CheckDupChSrNo() {
        const int row = grid24::FindDuplicateChSrNo(*w_.Flx1, older::Chl::SrNo);
        if (row == 0) return true;
        tds::ui::msgBox(QStringLiteral("Duplicate Serial Number Found.\nPlease enter another Serial Number."),
                        tds::ui::MsgButtons::OK, tds::ui::MsgIcon::Information, QString(), &w_);
        w_.Flx1->setRow(row);
        w_.Flx1->setCol(older::Chl::SrNo);
        w_.Flx1->setFocus();
        return false;
    }
    void SetTotals() {
        try {
            const grid24::Totals t = older::SetTotals(*w_.flx, *w_.Flx1);
            w_.lblDedAmtPaid->setText(t.lblDedAmtPaid);
            w_.lblTotTDS->setText(t.lblTotTDS);
            w_.lblTotSurcharge->setText(t.lblTotSurcharge);
            w_.lblTotEdCess->setText(t.lblTotEdCess);
            w_.lblTDSTot->setText(t.lblTDSTot);
            w_.lblChTDSTot->setText(t.lblChTDSTot);
            w_.lblTotChallan->setText(t.lblTotChallan);
        } catch (const std::exception& e) {
            log(modError::ErrorText(e), " - SetTotals");
        }
    }
    void SetTotals_Challan() {
        try {
            w_.lblChTotDed->setText(older::SetTotals_Challan(*w_.Flx1));
        } catch (const std::exception& e) {
            log(modError::ErrorText(e), " - SetTotals_Challan");
        }
    }
    void SetChlDedTotals() { older::SetChlDedTotals(*w_.Flx1, *w_.flx); }

    // ---- editing

    // The program's pick lists and the window, as the quarterly editor's
    // pages and menu see them.
    class Lists : public grid24::Grid24Host {
    public:
        explicit Lists(OlderPages& p) : p_(p) {}
        grid24::Statement statement() const override { return p_.statement(); }
        int currentPage() const override { return p_.w_.currentPage(); }
        QWidget* window() const override { return &p_.w_; }
    private:
        OlderPages& p_;
    };

    // A grid with its cell editor and where an edit stands.
    struct Page {
        tds::ui::FlexGrid* g = nullptr;
        tds::ui::CellEditor* e = nullptr;
        bool deductees = false;
        bool editing = false;      // an opened editor not yet closed
        bool committing = false;
        bool commitRan = false;    // a close ran since the editor last gave up the focus
    };

    static bool blank(const QString& t) { return t.trimmed().isEmpty(); }
    static older::CellRule ruleOf(const Page& p, int col) {
        return p.deductees ? older::DedCellRule(col) : older::ChlCellRule(col);
    }

    void listAt(tds::ui::FlexGrid& g, int& left, int& top) {
        const QRect cell = g.cellRect(g.Row(), g.Col());
        const QPoint at = g.mapToGlobal(cell.bottomLeft());
        left = tds::ui::twipsFromPixels(at.x(), &w_);
        top = tds::ui::twipsFromPixels(at.y(), &w_, Qt::Vertical);
    }

    // Enter out of a grid: the focus goes on to the window's next control,
    // as Tab would take it.
    void tabOut(tds::ui::FlexGrid* g) {
        for (QWidget* n = g->nextInFocusChain(); n && n != g; n = n->nextInFocusChain()) {
            if (n->window() != g->window() || g->isAncestorOf(n)) continue;
            if ((n->focusPolicy() & Qt::TabFocus) && n->isEnabled() && n->isVisibleTo(&w_)) {
                n->setFocus(Qt::TabFocusReason);
                return;
            }
        }
    }

    // Enter on a grid: along the grid's entry order; after the order's last
    // column the next row's first.
    void enterMove(Page& p) {
        tds::ui::FlexGrid& g = *p.g;
        const int row = g.Row(), col = g.Col();
        if (p.deductees ? (col == older::Ded::ChSrNo && blank(g.TextMatrix(row, col)))
                        : (col == older::Chl::SrNo && blank(g.TextMatrix(row, older::Chl::ChallanNo)))) {
            tabOut(&g);
            return;
        }
        bool wrapped = false;
        const int next = p.deductees ? older::DedEnterNext(col, &wrapped) : older::ChlEnterNext(col, &wrapped);
        if (next < 0) return;
        if (wrapped && row < g.Rows() - 1) g.select(row + 1, next);
        else g.setCol(next);
    }

    // Whether Enter on the row's empty cell of `entry` opens its list: in a
    // row being entered (a deduction row with its challan or an entry, a
    // challan row with its serial) and where the list itself would open (the
    // challans are given from the top down). On a blank row Enter keeps its
    // move, which ends the grid at the row's start.
    bool listOpensOnEnter(const Page& p, int row, older::Entry entry) const {
        const tds::ui::FlexGrid& g = *p.g;
        if (!p.deductees) return entry == older::Entry::SectionList && !blank(g.TextMatrix(row, older::Chl::SrNo));
        if (entry != older::Entry::ChallanList && entry != older::Entry::EmployeeList) return false;
        if (entry == older::Entry::ChallanList && row > 1 && blank(g.TextMatrix(row - 1, older::Ded::ChSrNo)))
            return false;
        return tds::returns::RowHoldsEntry(g, row, [&g, row](int c) { return g.cellTyped(row, c); });
    }

    // A typed character on a grid (32 for a double click).
    void typed(Page& p, int code) {
        tds::ui::FlexGrid& g = *p.g;
        const int row = g.Row(), col = g.Col();
        if (row < 1 || code == 3 || code == 22 || code == 27) return;
        const older::CellRule rule = ruleOf(p, col);
        code = tds::returns::EnterOnListCell(code, g, listOpensOnEnter(p, row, rule.entry));
        if (code == 13) {
            enterMove(p);
            return;
        }
        if (p.deductees) {
            switch (rule.entry) {
            case older::Entry::ChallanList: challanPick(row); return;
            case older::Entry::EmployeeList: employeePick(row); return;
            case older::Entry::Editor: openEditor(p, code, rule); break;
            default: break;
            }
            SetTotals();
            return;
        }
        // A challan row starts in its serial, right under a row with one;
        // everything else of a row waits for its serial.
        namespace C = older::Chl;
        if (col == C::SrNo ? row > 1 && blank(g.TextMatrix(row - 1, C::SrNo)) : blank(g.TextMatrix(row, C::SrNo))) return;
        if (rule.entry == older::Entry::SectionList) {
            if (!sectionPick(row)) return;
        } else if (rule.entry != older::Entry::Editor) {
            return;
        }
        if (!g.ColIsVisible(col)) g.setLeftCol(col);
        if (rule.entry == older::Entry::Editor) openEditor(p, code, rule);
    }

    // The challan of the statement picked for a row; rows are given their
    // challans from the top down.
    void challanPick(int row) {
        tds::ui::FlexGrid& g = *w_.flx;
        if (row > 1 && blank(g.TextMatrix(row - 1, older::Ded::ChSrNo))) return;
        int left = 0, top = 0;
        listAt(g, left, top);
        const QString picked = host_.pickChallan(left, top).trimmed();
        if (picked.isEmpty()) return;
        try {
            const tds::db::Recordset rs = DIZO_Main::Connection().query(
                QStringLiteral("SELECT CHSRNO FROM CHALLAN_TRANS WHERE SRNO = ?"),
                {tds::db::Value(tds::values::numericValue(picked))});
            if (!rs.eof()) g.setTextMatrix(row, older::Ded::ChSrNo, rs.text(QStringLiteral("CHSRNO")));
        } catch (const std::exception& ex) {
            log(modError::ErrorText(ex), " - flx_KeyPress");
        }
        SetTotals();
    }

    // The employee picked for a row: name, PAN and code from the master.
    void employeePick(int row) {
        tds::ui::FlexGrid& g = *w_.flx;
        int left = 0, top = 0;
        listAt(g, left, top);
        const QString picked = host_.pickEmployee(left, top).trimmed();
        if (picked.isEmpty()) return;
        try {
            const tds::db::Recordset rs = DIZO_Main::Connection().query(
                QStringLiteral("SELECT DNAME, PAN, DeCode FROM DEDUCTEE_MASTER WHERE DECODE = ?"),
                {tds::db::Value(tds::values::numericValue(picked))});
            const bool found = !rs.eof();
            g.setTextMatrix(row, older::Ded::Name, found ? rs.text(QStringLiteral("DNAME")) : QString());
            g.setTextMatrix(row, older::Ded::PAN, found ? rs.text(QStringLiteral("PAN")) : QString());
            g.setTextMatrix(row, older::Ded::DeCode, found ? rs.text(QStringLiteral("DeCode")) : QString());
        } catch (const std::exception& ex) {
            log(modError::ErrorText(ex), " - flx_KeyPress");
        }
        SetTotals();
    }

    bool sectionPick(int row) {
        int left = 0, top = 0;
        listAt(*w_.Flx1, left, top);
        const QString picked = host_.pickSection(left, top).trimmed();
        if (picked.isEmpty()) return false;
        w_.Flx1->setTextMatrix(row, older::Chl::Section, picked);
        return true;
    }

    // The bank, then its branch: the branch's BSR code ("" when either
    // list is cancelled).
    QString pickBsr() {
        const QString bank = host_.pickBank(0, 0, false);
        if (bank.isEmpty()) return QString();
        return host_.pickBranch(0, 0, int(tds::values::numericValue(bank).units() / Decimal::kUnit));
    }

    void openEditor(Page& p, int code, const older::CellRule& rule) {
        p.editing = true;
        // The limit first: the first key then replaces the whole text, and
        // a longer stored text is shown whole.
        tds::ui::setTypingLimit(p.e->lineEdit(), rule.maxLength);
        w_.Set_Text(p.g, p.e, code, rule.right);
    }

    void editorGotFocus(Page& p) {
        namespace D = older::Ded;
        const int col = p.e->col();
        const bool date = p.deductees ? (col == D::PayDate || col == D::C330 || col == D::C330_1)
                                      : col == older::Chl::DepDate;
        if (!date) DIZO_Main::SelectText(&w_, p.e->lineEdit());
    }

    // A key typed in the cell editor: Esc gives up the edit, Enter moves
    // along the entry order (which closes the editor), any other key goes
    // through the column's filter.
    void editorKeyPress(Page& p, QKeyEvent* event) {
        try {
            const int code = DIZO_Main::KeyCodeOf(event->key(), event->text(), event->modifiers() & Qt::ControlModifier);
            if (code == 0) return;
            tds::ui::FlexGrid& g = *p.g;
            if (code == 27) {
                p.e->cancelKey();
                p.commitRan = false;
                p.e->hide();
                g.setFocus();
                if (p.editing && !p.commitRan) commit(p);   // when the focus change did not run it
                return;
            }
            const int col = p.e->col();
            if (code == 13) {
                p.e->cancelKey();
                const int next = p.deductees ? (col == older::Ded::Reason ? older::Ded::ChSrNo : older::DedEnterNext(col))
                                             : older::ChlEnterNext(col);
                if (next >= 0) g.setCol(next);
                p.commitRan = false;
                g.setFocus();
                if (p.editing && !p.commitRan) commit(p);
                if (!g.ColIsVisible(g.Col())) g.setLeftCol(g.Col());
                if (p.deductees) SetTotals();
                return;
            }
            const older::CellRule rule = ruleOf(p, col);
            tds::ui::setTypingLimit(p.e->lineEdit(), rule.maxLength);
            grid24::FilterEditorKey(*p.e, rule.keys, code);
        } catch (const std::exception& ex) {
            log(modError::ErrorText(ex), p.deductees ? " - TxtGrd_KeyPress" : " - TxtGrd1_KeyPress");
        }
    }

    void editorLostFocus(Page& p) {
        if (p.committing || !p.editing) return;
        // Still the window's active control (another window took the
        // focus): nothing to close yet.
        QWidget* box = p.e->widget();
        if (box->window()->focusWidget() == box && p.e->isOpen()) return;
        commit(p);
    }

    // The editor's text into the cell it was opened on, after the column's
    // check; a refused text keeps the editor open on it.
    void commit(Page& p) {
        if (p.committing) return;
        p.committing = true;
        p.commitRan = true;
        tds::ui::FlexGrid& g = *p.g;
        const int row = p.e->row(), col = p.e->col();
        try {
            if (p.e->isOpen() && row >= 1 && row < g.Rows()) {
                const QString text = p.e->text();
                const older::CellRule rule = ruleOf(p, col);
                QString refusal;
                if (rule.commit == older::Commit::PayDate || rule.commit == older::Commit::Date)
                    refusal = grid24::DateRefusal(text);
                else if (rule.commit == older::Commit::YesNo)
                    refusal = grid24::YesNoRefusal(text);
                if (!refusal.isEmpty()) {
                    tds::ui::msgBox(refusal, tds::ui::MsgButtons::OK, tds::ui::MsgIcon::Information, QString(), &w_);
                    g.setCol(col);
                    p.e->keepRefused();
                    p.committing = false;
                    return;
                }
                bool wrote = true;
                switch (rule.commit) {
                case older::Commit::None: wrote = false; break;
                case older::Commit::AsTyped:
                case older::Commit::Date: g.setTextMatrix(row, col, text); break;
                case older::Commit::YesNo: g.setTextMatrix(row, col, text.trimmed().toUpper()); break;
                case older::Commit::Amount: g.setTextMatrix(row, col, grid24::amountText(text.trimmed())); break;
                case older::Commit::PayDate:
                    g.setTextMatrix(row, col, text);
                    g.setTextMatrix(row, older::Ded::DedDate, text);
                    break;
                }
                if (wrote) {
                    if (g.Row() == g.Rows() - 1) g.addItem(QString());
                    // After the book entry, the next challan.
                    if (!p.deductees && col == older::Chl::BookEntry) g.setRow(std::min(g.Row() + 1, g.Rows() - 1));
                }
            }
            p.e->hide();
            tds::ui::setTypingLimit(p.e->lineEdit(), 0);
            p.editing = false;
            if (p.deductees) {
                SetTotals();
                SetChlDedTotals();
            } else {
                SetTotals_Challan();
            }
            older::SetGrdColor(w_.flx, w_.Flx1);
        } catch (const std::exception& ex) {
            log(modError::ErrorText(ex), p.deductees ? " - TxtGrd_LostFocus" : " - TxtGrd1_LostFocus");
        }
        p.committing = false;
    }

    void totals(tds::ui::FlexGrid* g) {
        if (g == w_.flx) {
            SetTotals();
        } else {
            SetTotals_Challan();
        }
        SetChlDedTotals();
        older::SetGrdColor(w_.flx, w_.Flx1);
    }

    // A row's stored row, for Shift+Delete and "Delete Rows": a deduction
    // row with the employee's Form 16 of the quarter when it was the last;
    // a challan only while no stored row names it (`refused` then). False
    // with the reason when the row stays.
    bool deleteStored(tds::ui::FlexGrid& g, int row, QString* why, bool* refused = nullptr) {
        try {
            if (&g == w_.flx) {
                const long long deCode =
                    tds::values::numericValue(g.TextMatrix(row, older::Ded::DeCode)).truncate().units() / Decimal::kUnit;
                older::DeleteDeducteeRow(DIZO_Main::Connection(), statement(), g.TextMatrix(row, older::Ded::SrNo), deCode);
                return true;
            }
            const Decimal serial = tds::values::numericValue(g.TextMatrix(row, older::Chl::SrNo));
            const Decimal stored = tds::values::numericValue(g.TextMatrix(row, older::Chl::InternalSrNo));
            if (!stored.isZero() && !serial.isZero() &&
                older::RowsOfChallan(DIZO_Main::Connection(), statement(), serial) > 0) {
                if (refused) *refused = true;
                if (why) *why = QStringLiteral("Deductee rows are entered against this challan. Delete them first.");
                return false;
            }
            grid24::DeleteChallan(DIZO_Main::Connection(), statement(), g.TextMatrix(row, older::Chl::InternalSrNo));
            return true;
        } catch (const std::exception& ex) {
            if (why) *why = saveError(ex);
            return false;
        }
    }

    // Shift+Delete: the row, from the table at once. A failure is told and
    // the row stays; a challan that stored rows name stays.
    void deleteRow(tds::ui::FlexGrid* g) {
        const int row = g->Row();
        if (row < 1) return;
        if (tds::ui::msgBox(QStringLiteral("Do you want to delete the row?"), tds::ui::MsgButtons::YesNo,
                            tds::ui::MsgIcon::Question, QString(), &w_, tds::ui::MsgResult::No) !=
            tds::ui::MsgResult::Yes)
            return;
        QString why;
        bool refused = false;
        if (!deleteStored(*g, row, &why, &refused)) {
            if (refused)
                tds::ui::msgBox(why, tds::ui::MsgButtons::OK, tds::ui::MsgIcon::Information, QString(), &w_);
            else
                log(why, g == w_.flx ? " - flx_KeyDown" : " - Flx1_KeyDown");
            return;
        }
        if (row == g->Rows() - 1) g->addItem(QString());   // an empty last row stays
        g->removeItem(row);
        totals(g);
    }

    // The grid keys: Shift+Delete, Delete, Ctrl+C / Ctrl+V (one cell, shared
    // by both grids), F2 on "BSR Code" (bank and branch lists), F3 / F4 (row
    // copy and paste, the row's key kept), F5 (a blank row inserted), F12
    // (the find window), Ctrl+F1 on "TDS" (tax from the challan's rates).
    void gridKey(Page& p, int key, Qt::KeyboardModifiers m) {
        tds::ui::FlexGrid* g = p.g;
        const int row = g->Row(), col = g->Col();
        if (key == Qt::Key_F12) {
            g->cancelKey();
            frmFind::ShowFindWindow(&w_, g);
            return;
        }
        if (row < 1) return;
        const bool deductees = p.deductees;
        const int copyCols = deductees ? older::Ded::SrNo : older::Chl::InternalSrNo;   // columns 0 .. key - 1
        QStringList& rowCopy = deductees ? dedRowCopy_ : chlRowCopy_;
        const Qt::KeyboardModifiers mods = m & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        if (key == Qt::Key_Delete && mods == Qt::ShiftModifier) {
            g->cancelKey();
            deleteRow(g);
        } else if (key == Qt::Key_Delete) {
            g->cancelKey();
            g->setTextMatrix(row, col, QString());
            totals(g);
        } else if (key == Qt::Key_C && mods == Qt::ControlModifier) {
            g->cancelKey();
            cellCopy_ = g->TextMatrix(row, col);
        } else if (key == Qt::Key_V && mods == Qt::ControlModifier) {
            g->cancelKey();
            g->setTextMatrix(row, col, cellCopy_);
        } else if (key == Qt::Key_F2 && !deductees) {
            g->cancelKey();
            if (col != older::Chl::BSR) return;
            const QString bsr = pickBsr();
            if (!bsr.isEmpty()) g->setTextMatrix(row, col, bsr);
        } else if (key == Qt::Key_F3) {
            g->cancelKey();
            rowCopy.clear();
            for (int c = 0; c < copyCols; ++c) rowCopy << g->TextMatrix(row, c);
        } else if (key == Qt::Key_F4) {
            g->cancelKey();
            if (!tds::ui::confirmRowPaste(*g, row, tds::ui::columnRange(0, copyCols - 1))) return;
            for (int c = 0; c < copyCols; ++c) g->setTextMatrix(row, c, c < rowCopy.size() ? rowCopy[c] : QString());
        } else if (key == Qt::Key_F5) {
            g->cancelKey();
            g->insertBlankRow(row);
        } else if (key == Qt::Key_F1 && mods == Qt::ControlModifier && deductees && col == older::Ded::TDS) {
            g->cancelKey();
            taxFromRates(row);
        }
    }

    void taxFromRates(int row) {
        auto& g = *w_.flx;
        try {
            const long long serial =
                tds::values::numericValue(g.TextMatrix(row, older::Ded::ChSrNo)).truncate().units() / Decimal::kUnit;
            const QString rates = grid24::GetTDSRates(DIZO_Main::Connection(), DIZO_Main::PrevEnd, *w_.Flx1,
                                                      older::Chl::SrNo, older::Chl::Section, serial);
            if (rates == QLatin1String("#")) {
                tds::ui::msgBox(QStringLiteral("Rate entry does not exist in Rate Master."), tds::ui::MsgButtons::OK,
                                tds::ui::MsgIcon::Information, DIZO_Main::ProductName, &w_);
                return;
            }
            const QStringList r = rates.split(u';');
            auto rate = [&](int i) { return tds::values::numericValue(i < r.size() ? r[i] : QString()); };
            auto cell = [&](int c) { return tds::values::numericValue(g.TextMatrix(row, c)); };
            const Decimal hundred(100);
            g.setTextMatrix(row, older::Ded::TDS, tds::values::formatAmount(cell(older::Ded::AmtPaid) * rate(0) / hundred));
            g.setTextMatrix(row, older::Ded::Surcharge, tds::values::formatAmount(cell(older::Ded::TDS) * rate(1) / hundred));
            g.setTextMatrix(row, older::Ded::EdCess,
                            tds::values::formatAmount((cell(older::Ded::TDS) + cell(older::Ded::Surcharge)) * rate(2) / hundred));
        } catch (const std::exception& ex) {
            log(modError::ErrorText(ex), " - flx_KeyDown");
        }
    }

    void wire() {
        ded_ = {w_.flx, w_.TxtGrd, true};
        chl_ = {w_.Flx1, w_.TxtGrd1, false};
        for (Page* page : {&ded_, &chl_}) {
            Page& p = *page;
            QObject::connect(p.g, &tds::ui::FlexGrid::keyPress, &w_, [this, &p](QKeyEvent* ev) {
                const int code = DIZO_Main::KeyCodeOf(ev->key(), ev->text(), ev->modifiers() & Qt::ControlModifier);
                if (code == 0) return;
                p.g->cancelKey();
                typed(p, code);
            });
            QObject::connect(p.g, &tds::ui::FlexGrid::dblClick, &w_, [this, &p] { typed(p, 32); });
            // The caption row in dark red while the grid has the cursor.
            const auto enterCell = [&p] {
                if (p.g->Cols() > 0) p.g->setCellForeColor(0, 0, 0, p.g->Cols() - 1, QColor(192, 0, 0));
            };
            QObject::connect(p.g, &tds::ui::FlexGrid::enterCell, &w_, enterCell);
            QObject::connect(p.g, &tds::ui::FlexGrid::gotFocus, &w_, enterCell);
            QObject::connect(p.g, &tds::ui::FlexGrid::keyDown, &w_,
                             [this, &p](int key, Qt::KeyboardModifiers m) { gridKey(p, key, m); });
            QObject::connect(p.e, &tds::ui::CellEditor::gotFocus, &w_, [this, &p] { editorGotFocus(p); });
            QObject::connect(p.e, &tds::ui::CellEditor::keyPress, &w_, [this, &p](QKeyEvent* ev) { editorKeyPress(p, ev); });
            QObject::connect(p.e, &tds::ui::CellEditor::lostFocus, &w_, [this, &p] { editorLostFocus(p); });
        }
        // F2 in the editor on "BSR Code": the bank and branch lists.
        QObject::connect(w_.TxtGrd1, &tds::ui::CellEditor::keyDown, &w_, [this](int key, Qt::KeyboardModifiers) {
            if (key != Qt::Key_F2 || w_.TxtGrd1->col() != older::Chl::BSR) return;
            w_.TxtGrd1->cancelKey();
            const QString bsr = pickBsr();
            if (!bsr.isEmpty()) w_.TxtGrd1->setText(bsr);
        });

        // The grids' pop-up menu, the quarterly editor's without its
        // functions and PAN check, deleting rows as Shift+Delete does.
        grid24::Grid24Controls c;
        c.flx = w_.flx;
        c.TxtGrd = w_.TxtGrd;
        c.Flx1 = w_.Flx1;
        c.TxtGrd1 = w_.TxtGrd1;
        grid24::Grid24MenuOptions options;
        options.functions = false;
        options.windowName = w_.windowName();
        options.deleteRow = [this](tds::ui::FlexGrid& g, int row, QString* why) { return deleteStored(g, row, why); };
        // A block over the hidden keys leaves them: a cleared key would part
        // the row from its stored row, a filled one tie rows to one.
        options.keptColumn = [this](const tds::ui::FlexGrid& g, int col) {
            return &g == w_.flx ? col == older::Ded::DeCode || col == older::Ded::SrNo : col == older::Chl::InternalSrNo;
        };
        menu_ = new grid24::Grid24Menu(host_, c, nullptr, nullptr, &w_, std::move(options));
        if (w_.mnuShort) menu_->attach(w_.mnuShort, w_.mnuPrintChallan, w_.mnuPasteExcel);
    }

    grid24::Grid24Menu* menu() const { return menu_; }

    // "New &Deductee...": the deductee master on a new employee of the
    // deductor; the grid stays as it is.
    void CmdNewD_Click() {
        try {
            host_.editEmployee(0);
        } catch (const std::exception& ex) {
            log(modError::ErrorText(ex), " - CmdNewD_Click");
        }
    }

private:
    Frm24_Q_NewLatest& w_;
    Lists host_{*this};
    Page ded_, chl_;
    grid24::Grid24Menu* menu_ = nullptr;
    QString cellCopy_;
    QStringList dedRowCopy_, chlRowCopy_;
};

} // namespace

void InstallOlderGridPages() {
    Frm24_Q_NewLatest::addExtension([](Frm24_Q_NewLatest& w) {
        if (!w.older()) return;
        auto pages = std::make_shared<OlderPages>(w);
        w.hooks.LoadDeducteeDetails = [pages] { pages->LoadDeducteeDetails(); };
        w.hooks.SaveDeducteeDetails = [pages] { return pages->SaveDeducteeDetails(); };
        w.hooks.LoadChallanDetails = [pages] { pages->LoadChallanDetails(); };
        w.hooks.SaveChallanDetails = [pages] { return pages->SaveChallanDetails(); };
        w.hooks.CheckDupChSrNo = [pages] { return pages->CheckDupChSrNo(); };
        w.hooks.SetTotals = [pages] { pages->SetTotals(); };
        w.hooks.SetTotals_Challan = [pages] { pages->SetTotals_Challan(); };
        w.hooks.SetChlDedTotals = [pages] { pages->SetChlDedTotals(); };
        w.hooks.CmdNewD_Click = [pages] { pages->CmdNewD_Click(); };
        // The hooks hold the pages for the window's life.
        pages->wire();
    });
}

} // namespace tds::salary
