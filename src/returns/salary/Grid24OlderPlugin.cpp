// The older 24Q editor's grids inside its window: Grid24Older's loads and
// saves on the shared connection with the window's status label, progress
// bar and totals labels, failures told through the logger.
#include "returns/salary/Grid24OlderPlugin.h"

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
#include "platform/ui/units.h"
#include "returns/salary/Frm24_Q_NewLatest.h"
#include "returns/salary/Grid24Host.h"
#include "returns/salary/Grid24Older.h"
#include "shell/DIZO_Main.h"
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

    void LoadDeducteeDetails() {
        status(QStringLiteral("Loading..."));
        try {
            older::LoadDeducteeDetails(DIZO_Main::Connection(), statement(), *w_.flx, progress());
        } catch (const std::exception& e) {
            log(modError::ErrorText(e), " - LoadDeducteeDetails");
        }
        status(QString());
    }
    bool SaveDeducteeDetails() {
        status(QStringLiteral("Saving..."));
        try {
            older::SaveDeducteeDetails(DIZO_Main::Connection(), statement(), *w_.flx, progress());
        } catch (const std::exception& e) {
            status(QString());
            log(saveError(e), "- SaveDeducteeDetails");
            return false;
        }
        status(QString());
        SetChlDedTotals();
        return true;
    }
    void LoadChallanDetails() {
        status(QStringLiteral("Loading..."));
        try {
            older::LoadChallanDetails(DIZO_Main::Connection(), statement(), *w_.Flx1, progress());
        } catch (const std::exception& e) {
            log(modError::ErrorText(e), " - LoadChallanDetails");
        }
        status(QString());
    }
    bool SaveChallanDetails() {
        status(QStringLiteral("Saving..."));
        try {
            older::SaveChallanDetails(DIZO_Main::Connection(), statement(), *w_.Flx1, progress());
        } catch (const std::exception& e) {
            status(QString());
            log(saveError(e), "- SaveChallanDetails");
            return false;
        }
        status(QString());
        return true;
    }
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

    // The program's pick lists, as the quarterly editor's pages use them.
    class Lists : public grid24::Grid24Host {
    public:
        explicit Lists(OlderPages& p) : p_(p) {}
        grid24::Statement statement() const override { return p_.statement(); }
    private:
        OlderPages& p_;
    };

    static bool amountColumn(tds::ui::FlexGrid* g, int col) {
        namespace D = older::Ded;
        namespace C = older::Chl;
        return g->objectName() == QLatin1String("flx")
                   ? (col == D::AmtPaid || col == D::TDS || col == D::Surcharge || col == D::EdCess || col == D::TotTaxDep)
                   : (col >= C::TDS && col <= C::TotDeposit);
    }
    static bool typedColumn(tds::ui::FlexGrid* g, int col) {
        namespace D = older::Ded;
        namespace C = older::Chl;
        if (g->objectName() == QLatin1String("flx"))
            return col == D::EmpRefNo || (col >= D::PayDate && col <= D::Reason && col != D::TotTaxDed);
        return col == C::SrNo || (col >= C::TDS && col <= C::BookEntry && col != C::TotDeposit);
    }

    void listAt(tds::ui::FlexGrid& g, int& left, int& top) {
        const QRect cell = g.cellRect(g.Row(), g.Col());
        const QPoint at = g.mapToGlobal(cell.bottomLeft());
        left = tds::ui::twipsFromPixels(at.x(), &w_);
        top = tds::ui::twipsFromPixels(at.y(), &w_, Qt::Vertical);
    }

    // A typed key on a grid: the pick list of a list column, else the cell editor.
    void typed(tds::ui::FlexGrid* g, tds::ui::CellEditor* e, int key) {
        const int col = g->Col(), row = g->Row();
        if (row < 1) return;
        Lists lists(*this);
        int left = 0, top = 0;
        if (g == w_.flx && col == older::Ded::ChSrNo) {
            listAt(*g, left, top);
            const QString picked = lists.pickChallan(left, top).trimmed();
            if (!picked.isEmpty()) g->setTextMatrix(row, col, picked);
        } else if (g == w_.flx && col == older::Ded::Name) {
            if (g->TextMatrix(row, older::Ded::ChSrNo).trimmed().isEmpty()) return;
            listAt(*g, left, top);
            const QString picked = lists.pickEmployee(left, top).trimmed();
            if (picked.isEmpty()) return;
            try {
                const tds::db::Recordset rs = DIZO_Main::Connection().query(
                    QStringLiteral("SELECT DNAME, PAN, DeCode FROM DEDUCTEE_MASTER WHERE DECODE = ?"),
                    {tds::db::Value(tds::values::numericValue(picked))});
                if (rs.eof()) return;
                g->setTextMatrix(row, older::Ded::Name, rs.text(QStringLiteral("DNAME")));
                g->setTextMatrix(row, older::Ded::PAN, rs.text(QStringLiteral("PAN")));
                g->setTextMatrix(row, older::Ded::DeCode, rs.text(QStringLiteral("DeCode")));
            } catch (const std::exception& ex) {
                log(modError::ErrorText(ex), " - flx_KeyPress");
            }
        } else if (g == w_.Flx1 && col == older::Chl::Section) {
            listAt(*g, left, top);
            const QString picked = lists.pickSection(left, top).trimmed();
            if (!picked.isEmpty()) g->setTextMatrix(row, col, picked);
        } else if (typedColumn(g, col)) {
            w_.Set_Text(g, e, key, amountColumn(g, col));
            return;
        } else {
            return;
        }
        appendRowWhenLast(*g, row);
        totals(g);
    }

    void appendRowWhenLast(tds::ui::FlexGrid& g, int row) {
        if (row == g.Rows() - 1) g.setRows(g.Rows() + 1);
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

    // The cell editor's text back into the cell it was opened on.
    void commit(tds::ui::CellEditor* e) {
        if (!e->isOpen()) return;
        tds::ui::FlexGrid* g = e->grid();
        const int row = e->row(), col = e->col();
        QString text = e->text();
        if (amountColumn(g, col)) text = grid24::amountText(text.trimmed());
        if (g == w_.Flx1 && col == older::Chl::BookEntry) text = text.trimmed().toUpper();
        e->hide();
        if (row < 1 || row >= g->Rows()) return;
        g->setTextMatrix(row, col, text);
        appendRowWhenLast(*g, row);
        totals(g);
    }

    // Shift+Delete: the row, from the table at once. A failure is told and
    // the row stays; a challan that stored rows name stays.
    void deleteRow(tds::ui::FlexGrid* g) {
        const int row = g->Row();
        if (row < 1) return;
        if (tds::ui::msgBox(QStringLiteral("Do you want to delete the row."), tds::ui::MsgButtons::YesNo,
                            tds::ui::MsgIcon::Question, QString(), &w_) != tds::ui::MsgResult::Yes)
            return;
        try {
            if (g == w_.flx) {
                const long long deCode =
                    tds::values::numericValue(g->TextMatrix(row, older::Ded::DeCode)).truncate().units() / Decimal::kUnit;
                older::DeleteDeducteeRow(DIZO_Main::Connection(), statement(), g->TextMatrix(row, older::Ded::SrNo), deCode);
            } else {
                const Decimal serial = tds::values::numericValue(g->TextMatrix(row, older::Chl::SrNo));
                if (!serial.isZero() && older::RowsOfChallan(DIZO_Main::Connection(), statement(), serial) > 0) {
                    tds::ui::msgBox(QStringLiteral("Deductee rows are entered against this challan. Delete them first."),
                                    tds::ui::MsgButtons::OK, tds::ui::MsgIcon::Information, QString(), &w_);
                    return;
                }
                grid24::DeleteChallan(DIZO_Main::Connection(), statement(), g->TextMatrix(row, older::Chl::InternalSrNo));
            }
        } catch (const std::exception& ex) {
            log(saveError(ex), g == w_.flx ? " - DeleteDeductee" : " - DeleteChallan");
            return;
        }
        g->removeItem(row);
        if (g->Rows() < 20) g->setRows(20);
        totals(g);
    }

    // The grid keys: Shift+Delete, Delete, Ctrl+C / Ctrl+V (one cell, shared
    // by both grids), F3 / F4 (row copy and paste, the row's key kept), F5
    // (a blank row inserted), Ctrl+F1 on "TDS" (tax from the challan's rates).
    void gridKey(tds::ui::FlexGrid* g, int key, Qt::KeyboardModifiers m) {
        const int row = g->Row(), col = g->Col();
        if (row < 1) return;
        const bool deductees = g == w_.flx;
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
        } else if (key == Qt::Key_F3) {
            g->cancelKey();
            rowCopy.clear();
            for (int c = 0; c < copyCols; ++c) rowCopy << g->TextMatrix(row, c);
        } else if (key == Qt::Key_F4) {
            g->cancelKey();
            for (int c = 0; c < copyCols; ++c) g->setTextMatrix(row, c, c < rowCopy.size() ? rowCopy[c] : QString());
        } else if (key == Qt::Key_F5) {
            g->cancelKey();
            g->addItem(QString(), row);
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
        for (auto [g, e] : {std::pair{w_.flx, w_.TxtGrd}, std::pair{w_.Flx1, w_.TxtGrd1}}) {
            tds::ui::FlexGrid* grid = g;
            tds::ui::CellEditor* editor = e;
            QObject::connect(grid, &tds::ui::FlexGrid::keyPress, &w_, [this, grid, editor](QKeyEvent* ev) {
                const QString t = ev->text();
                if (t.isEmpty() || t.at(0).unicode() < 32) return;
                grid->cancelKey();
                typed(grid, editor, t.at(0).unicode());
            });
            QObject::connect(grid, &tds::ui::FlexGrid::dblClick, &w_, [this, grid, editor] { typed(grid, editor, 32); });
            QObject::connect(grid, &tds::ui::FlexGrid::keyDown, &w_,
                             [this, grid](int key, Qt::KeyboardModifiers m) { gridKey(grid, key, m); });
            QObject::connect(editor, &tds::ui::CellEditor::lostFocus, &w_, [this, editor] { commit(editor); });
            QObject::connect(editor, &tds::ui::CellEditor::keyDown, &w_, [this, editor, grid](int key, Qt::KeyboardModifiers) {
                if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                    editor->cancelKey();
                    commit(editor);
                    grid->setFocus();
                    if (grid->Col() + 1 < grid->Cols()) grid->setCol(grid->Col() + 1);
                } else if (key == Qt::Key_Escape) {
                    editor->cancelKey();
                    editor->hide();
                    grid->setFocus();
                }
            });
        }
    }

private:
    Frm24_Q_NewLatest& w_;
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
        // The hooks hold the pages for the window's life.
        pages->wire();
    });
}

} // namespace tds::salary
