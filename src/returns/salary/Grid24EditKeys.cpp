#include "returns/salary/Grid24EditKeys.h"

#include <QChar>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include "platform/ui/grid.h"
#include "returns/common/TipPanel.h"
#include "shell/DIZO_Input.h"
#include "shell/DIZO_Validators.h"

namespace tds::salary::grid24 {

void FilterEditorKey(tds::ui::CellEditor& editor, EditKeys keys, int code) {
    QLineEdit* box = editor.lineEdit();
    int key = code;
    switch (keys) {
    case EditKeys::Amount: DIZO_Main::NumericKey(key, 1, box ? box->text() : QString(), 0); break;
    case EditKeys::Whole: DIZO_Main::NumericKey(key, 0, box ? box->text() : QString(), 0); break;
    case EditKeys::Date:
        if (box) DIZO_Main::DateMaskKey(box, key);
        break;
    case EditKeys::Upper: key = QChar(key).toUpper().unicode(); break;
    case EditKeys::Proper: DIZO_Main::ProperCaseKey(box ? box->text() : QString(), key); break;
    case EditKeys::Free: break;
    }
    if (key == code) return;   // the box types it as usual
    editor.cancelKey();
    if (key != 0 && box) DIZO_Main::TypeKey(box, key);
}

QString DateRefusal(const QString& text) {
    if (text.size() < 10) return QStringLiteral("Enter Date in dd/mm/yyyy format");
    if (!DIZO_Main::IsValidDate(text, 1)) return QStringLiteral("Invalid Date ");
    return QString();
}

QString YesNoRefusal(const QString& text) {
    const QString yn = text.trimmed().toUpper();
    return yn == QLatin1String("Y") || yn == QLatin1String("N") ? QString() : QStringLiteral("Enter Y or N");
}

QFrame* MakeTipPanel(QWidget* owner, QLabel*& label) {
    QFrame* tip = tds::returns::MakeTipPanel(owner, label);
    auto* layout = new QVBoxLayout(tip);
    layout->addWidget(label);
    return tip;
}

} // namespace tds::salary::grid24
