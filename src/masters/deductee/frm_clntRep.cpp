#include "masters/deductee/frm_clntRep.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include "masters/deductee/DeducteeRecord.h"
#include "masters/deductee/PickLists.h"
#include "platform/core/settings.h"
#include "platform/core/values.h"
#include "platform/report/selection.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/units.h"
#include "shell/Color_Schemes.h"
#include "shell/DIZO_Main.h"
#include "shell/WindowHelpers.h"
#include "shell/frmMain.h"
#include "shell/modError.h"

namespace {

const char* const kTag = "Tag";

const char* const kRowTexts[6] = {"  Name", "  PAN", "  Addrees", "  State", "  Father Name", "  PAN Holder Name"};

QString descriptionOf(const std::exception& e) {
    if (const auto* db = dynamic_cast<const tds::db::DbError*>(&e))
        return db->message() + u' ' + QString::number(db->code());
    if (const auto* r = dynamic_cast<const tds::report::ReportError*>(&e)) return r->message() + QStringLiteral(" 0");
    return QString::fromUtf8(e.what()) + QStringLiteral(" 0");
}

long long codeOf(const QString& text) {
    return tds::values::numericValue(text).truncate().units() / tds::Decimal::kUnit;
}

// The report control of the program: the main window's when it is up.
ReportControl& reportControl() {
    if (frmMain::exists()) return frmMain::instance()->crpt();
    static ReportControl own;
    return own;
}

} // namespace

frm_clntRep::frm_clntRep(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frm_clntRep"));
    setWindowTitle(QStringLiteral("Client Reports"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    auto* fragrp = new QGroupBox(this);
    fragrp->setObjectName(QStringLiteral("fragrp"));
    Optgrp[0] = new QRadioButton(QStringLiteral("Client Wise"), fragrp);
    Optgrp[1] = new QRadioButton(QStringLiteral("Deductor Wise"), fragrp);
    Optgrp[0]->setObjectName(QStringLiteral("Optgrp_0"));
    Optgrp[1]->setObjectName(QStringLiteral("Optgrp_1"));
    auto* optLay = new QHBoxLayout(fragrp);
    optLay->addWidget(Optgrp[0]);
    optLay->addWidget(Optgrp[1]);
    Optgrp[0]->setChecked(true);

    auto* findLabel = new QLabel(QStringLiteral("Select Name"), this);
    txtfind = new QLineEdit(this);
    txtfind->setObjectName(QStringLiteral("txtfind"));
    // Its text comes from the pick lists only.
    txtfind->setReadOnly(true);
    txtfind->setContextMenuPolicy(Qt::NoContextMenu);
    txtfind->setAcceptDrops(false);
    txtfind->installEventFilter(this);

    ChkAll = new QCheckBox(this);
    ChkAll->setObjectName(QStringLiteral("ChkAll"));
    LstGrp = new QTreeWidget(this);
    LstGrp->setObjectName(QStringLiteral("LstGrp"));
    LstGrp->setRootIsDecorated(false);

    Cmdprev = new QPushButton(QStringLiteral("P&review"), this);
    Cmdprev->setObjectName(QStringLiteral("Cmdprev"));
    Cmdclose = new QPushButton(QStringLiteral("&Close"), this);
    Cmdclose->setObjectName(QStringLiteral("Cmdclose"));
    for (QPushButton* b : {Cmdprev, Cmdclose}) b->setAutoDefault(false);

    auto* lay = new QVBoxLayout(this);
    lay->addWidget(fragrp);
    lay->addWidget(findLabel);
    lay->addWidget(txtfind);
    lay->addWidget(ChkAll);
    lay->addWidget(LstGrp);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Cmdprev);
    buttons->addWidget(Cmdclose);
    lay->addLayout(buttons);

    for (int i = 0; i < 2; ++i)
        connect(Optgrp[i], &QRadioButton::toggled, this, [this](bool on) {
            if (!on) return;
            try {
                txtfind->clear();
                txtfind->setProperty(kTag, QString());
            } catch (const std::exception& e) {
                logFailure(e, "- Optgrp");
            }
        });
    connect(ChkAll, &QCheckBox::stateChanged, this, [this] {
        try {
            CheckAll(ChkAll->isChecked());
        } catch (const std::exception& e) {
            logFailure(e, "- ChkAll_Click");
        }
    });
    connect(LstGrp->header(), &QHeaderView::sectionClicked, this,
            [this] { ChkAll->setChecked(!ChkAll->isChecked()); });
    connect(Cmdprev, &QPushButton::clicked, this, [this] { Cmdprev_Click(); });
    connect(Cmdclose, &QPushButton::clicked, this, [this] { close(); });

    Form_Load();
}

void frm_clntRep::ShowModal() {
    frm_clntRep w(nullptr);
    DIZO_Main::CenterForm(&w);
    tds::ui::showModal(w);
}

void frm_clntRep::logFailure(const std::exception& e, const char* label) const {
    modError::LogError(descriptionOf(e), QStringLiteral("frm_clntRep") + QLatin1String(label), 0);
}

void frm_clntRep::Form_Load() {
    try {
        DIZO_Main::SetFormFont(this, QString());
        Load_Lister();
        ChkAll->setChecked(true);
        Color_Schemes::ApplyColorScheme(this, false, false);
        DIZO_Main::ApplySkin(this);
    } catch (const std::exception& e) {
        logFailure(e, "- Form_Load");
    }
}

void frm_clntRep::Load_Lister() {
    try {
        LstGrp->clear();
        LstGrp->setColumnCount(1);
        LstGrp->setHeaderLabels({QStringLiteral("       Client Details")});
        LstGrp->header()->setSectionsClickable(true);
        for (const char* text : kRowTexts) {
            auto* item = new QTreeWidgetItem(LstGrp, {QString::fromLatin1(text)});
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(0, Qt::Unchecked);
        }
    } catch (const std::exception& e) {
        logFailure(e, "- Load_Lister");
    }
}

void frm_clntRep::CheckAll(bool flag) {
    try {
        for (int i = 0; i < LstGrp->topLevelItemCount(); ++i)
            LstGrp->topLevelItem(i)->setCheckState(0, flag ? Qt::Checked : Qt::Unchecked);
    } catch (const std::exception& e) {
        logFailure(e, "- CheckAll");
    }
}

int frm_clntRep::chosenOption() const { return Optgrp[1]->isChecked() ? 1 : 0; }

void frm_clntRep::Showlister(int option) {
    try {
        using tds::masters::deductee::pickLists;
        // Both lists open under the box they fill.
        const QPoint at = tds::ui::screenPointUnder(txtfind);
        if (option == 0) {
            const QString code = pickLists().clients(this, at, true, true);
            if (code.isEmpty()) return;
            if (code == u"LL") {
                txtfind->setText(QStringLiteral("All Clients"));
                txtfind->setProperty(kTag, QStringLiteral("LL"));
                return;
            }
            if (auto d = tds::masters::deductee::loadDeductee(DIZO_Main::Connection(), codeOf(code))) {
                txtfind->setText(d->name);
                txtfind->setProperty(kTag, QString::number(d->code));
            }
            return;
        }
        const QString code = pickLists().deductors(this, at, true);
        if (code.isEmpty()) return;
        if (auto dr = tds::masters::deductee::loadDeductor(DIZO_Main::Connection(), codeOf(code))) {
            txtfind->setText(dr->name);
            txtfind->setProperty(kTag, QString::number(dr->drCode));
        }
    } catch (const std::exception& e) {
        logFailure(e, "- Showlister");
    }
}

ClientReportChoice frm_clntRep::choice() const {
    ClientReportChoice c;
    c.option = chosenOption();
    c.code = txtfind->property(kTag).toString();
    c.name = txtfind->text();
    for (int i = 0; i < 6 && i < LstGrp->topLevelItemCount(); ++i)
        c.columns[i] = LstGrp->topLevelItem(i)->checkState(0) == Qt::Checked;
    return c;
}

void frm_clntRep::Cmdprev_Click() {
    try {
        if (txtfind->property(kTag).toString().isEmpty()) return;
        Show_Report(chosenOption());
    } catch (const std::exception& e) {
        logFailure(e, "- Cmdprev");
    }
}

QString frm_clntRep::reportFile() { return QStringLiteral("\\Report\\Client_Detail.rpt"); }

QStringList frm_clntRep::formulaNames() {
    return QStringLiteral("DName,PAN,Add1,State,FHName,PANHolderName").split(u',');
}

QString frm_clntRep::frm_Caption(int option, const QString& name) {
    if (option == 0) return QStringLiteral("Client Wise Report (") + name + u')';
    return QStringLiteral("Deductor wise Client's Report (") + name + u')';
}

tds::report::ReportRequest frm_clntRep::buildRequest(const ClientReportChoice& c) {
    tds::report::ReportRequest r;
    const QString caption = frm_Caption(c.option, c.name).trimmed();
    r.reportFile = reportFile();
    // The window title is the caption as the user reads it; the formula
    // carries it quoted, apostrophes doubled.
    r.title = caption;
    r.destination = tds::report::Destination::Preview;
    r.setFormula(QStringLiteral("Head ='") + DIZO_Main::SqlQuote(caption) + u'\'');
    const QStringList names = formulaNames();
    for (int i = 0; i < names.size(); ++i)
        r.setFormula(names[i] + QStringLiteral(" ='") + (c.columns[i] ? u'Y' : u'N') + u'\'');
    if (c.option == 0 && c.code != u"LL")
        r.selectionFormula = QStringLiteral("{Deductee_Master.Decode}=") + QString::number(codeOf(c.code));
    else if (c.option == 1)
        r.selectionFormula = QStringLiteral("{Deductee_Master.Drcode}=") + QString::number(codeOf(c.code));
    return r;
}

void frm_clntRep::Show_Report(int option) {
    try {
        ClientReportChoice c = choice();
        c.option = option;
        ReportControl& control = reportControl();
        control.Reset();
        control.request() = buildRequest(c);
        // The preview belongs to this window, so that it can be used while
        // this modal window is open.
        control.PrintReport(this);
    } catch (const std::exception& e) {
        logFailure(e, "- Set_Formulas");
    }
}

bool frm_clntRep::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtfind && event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        switch (k->key()) {
        case Qt::Key_Tab: case Qt::Key_Backtab: case Qt::Key_Return: case Qt::Key_Enter: case Qt::Key_Escape:
            return false;   // the window's own keys
        default:
            break;
        }
        // Every typed key opens the list instead of reaching the box.
        if (!k->text().isEmpty() || k->key() == Qt::Key_Backspace || k->key() == Qt::Key_Delete) {
            try {
                Showlister(chosenOption());
            } catch (const std::exception& e) {
                logFailure(e, "- txtfind_KeyPress");
            }
        }
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frm_clntRep::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        focusNextChild();
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        close();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
