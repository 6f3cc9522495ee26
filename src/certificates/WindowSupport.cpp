#include "certificates/WindowSupport.h"

#include <QKeyEvent>

#include <QBoxLayout>
#include <QLayout>

#include "certificates/CertificateDialog.h"
#include "platform/core/values.h"

namespace tds::certificates {

void CertificateDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    if (event->key() == Qt::Key_Escape) return;
    QDialog::keyPressEvent(event);
}

QString shownDate(const QString& stored) {
    const QString dmy = tds::values::isoToDmy(stored);
    return dmy.isEmpty() ? stored : dmy;
}

QString storedDateText(const QString& typed) {
    const QString iso = tds::values::dmyToIso(typed.trimmed());
    return iso.isEmpty() ? typed.trimmed() : iso;
}

QBoxLayout* boxLayoutHolding(QLayout* layout, QWidget* w, int* index) {
    if (!layout) return nullptr;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() == w) {
            *index = i;
            return qobject_cast<QBoxLayout*>(layout);
        }
        if (QBoxLayout* inner = boxLayoutHolding(item->layout(), w, index)) return inner;
    }
    return nullptr;
}

} // namespace tds::certificates
