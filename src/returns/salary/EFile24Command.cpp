#include "returns/salary/EFile24Command.h"

#include <QComboBox>
#include <QDate>
#include <QFileInfo>
#include <QLineEdit>

#include "platform/core/product.h"
#include "platform/core/settings.h"
#include "platform/process/process.h"
#include "platform/ui/dialogs.h"
#include "returns/etds/forms.h"
#include "returns/nonsalary/EFileCommand.h"
#include "returns/nonsalary/FileLog.h"
#include "returns/salary/Frm24_Q_NewLatest.h"
#include "returns/salary/GenEFile24.h"
#include "shell/DIZO_Lookups.h"
#include "shell/DIZO_Main.h"
#include "shell/ValidationUtility.h"
#include "shell/modError.h"
#include "shell/modetds.h"

namespace tds::salary {

using tds::ui::MsgButtons;
using tds::ui::MsgIcon;
using tds::ui::MsgResult;

namespace {

const QString kTitle = QStringLiteral("Velmar dIZO");

QString place(const char* procedure) {
    return QString::fromLatin1(Frm24_Q_NewLatest::kName) + QString::fromLatin1(procedure);
}

MsgResult ask(Frm24_Q_NewLatest& w, const QString& text, MsgButtons buttons, MsgIcon icon) {
    return tds::ui::msgBox(text, buttons, icon, kTitle, &w);
}

void runEFile(Frm24_Q_NewLatest& w) {
    // The Form 27A page stays stored however the command ends; a failure to
    // store it has been logged and does not stop the file.
    w.Update27ADetails();
    DIZO_Main::SetDeductorCategory(w.DeductorCode);

    if (w.cmbRetrnFiledEarlier->currentIndex() < 0) {
        ask(w, QStringLiteral("Please Select 'Whether regular statement for Form") + w.FormTag +
                   QStringLiteral(" filed for earlier period"),
            MsgButtons::OK, MsgIcon::None);
        w.cmbRetrnFiledEarlier->setFocus();
        return;
    }

    if (!tds::nonsalary::ChallansVerified(&w)) return;
    const QString challanFile = tds::nonsalary::PickChallanStatusFile(&w, QStringLiteral("Open Challan Verified File"));
    if (challanFile.isEmpty()) return;
    const QString output = tds::nonsalary::PickStatementOutput(
        &w, DIZO_Main::ProposedStatementName(w.Text1[14]->text(), w.FormTag, w.QuarterNo, w.PrevYear));
    if (output.isEmpty()) return;

    // A file that was not written completely is neither logged nor handed
    // over: the writer has told the user why.
    if (!GenEFile24(w, output)) return;

    tds::nonsalary::FileLogEntry entry;
    entry.drCode = w.DeductorCode;
    entry.yearEnd = w.PrevYear;
    entry.formNo = w.FormTag;
    entry.quarter = w.QuarterNo;
    entry.folder = DIZO_Main::GetFolderPath(output);
    entry.fileName = DIZO_Main::GetFileName(output);
    entry.date = QDate::currentDate();
    tds::nonsalary::AddFileLogEntry(DIZO_Main::Connection(), entry);

    DIZO_Main::ValidateGeneratedEFile(output, challanFile, w.PrevYear, &w);
}

} // namespace

void cmdEFile24(Frm24_Q_NewLatest& w) {
    try {
        runEFile(w);
    } catch (const std::exception& e) {
        modError::LogError(modError::ErrorText(e), place(" - cmdEFile_Click"));
    }
}

void cmdValidate24(Frm24_Q_NewLatest& w) {
    try {
        DIZO_Main::StartValidationUtilityForEditor(w.PrevYear, &w, place("- cmdValidate_Click"));
    } catch (const std::exception& e) {
        modError::LogError(modError::ErrorText(e), place("- cmdValidate_Click"));
    }
}

void RegisterEFile24Commands() {
    Frm24_Q_NewLatest::addExtension([](Frm24_Q_NewLatest& w) {
        if (w.older()) return;   // the older editor has pages of its own
        Frm24_Q_NewLatest* window = &w;
        w.hooks.cmdEFile_Click = [window] { cmdEFile24(*window); };
        w.hooks.cmdValidate_Click = [window] { cmdValidate24(*window); };
    });
}

} // namespace tds::salary
