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
#include "returns/salary/Frm24_Q_NewLatest.h"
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

private:
    Frm24_Q_NewLatest& w_;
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
    });
}

} // namespace tds::salary
