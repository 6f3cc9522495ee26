#include "revised/CorrWindowFrame.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QVariant>

namespace tds::revised {

CorrWindowFrame::CorrWindowFrame(QWidget* parent, std::span<QLineEdit* const> text1, BoxKeys keys)
    : QDialog(parent), text1_(text1), keys_(keys) {}

void CorrWindowFrame::InitProgress(const QString& status, int maximum) { progress().start(status, maximum); }

void CorrWindowFrame::EndProgress() { progress().end(); }

QString CorrWindowFrame::Text1Tag(int index) const { return text1_[size_t(index)]->property("Tag").toString(); }

void CorrWindowFrame::setText1Tag(int index, const QString& tag) { text1_[size_t(index)]->setProperty("Tag", tag); }

void CorrWindowFrame::keyPressEvent(QKeyEvent* e) {
    if (keys_ == BoxKeys::NextBox) {
        switch (corrwin::DialogKeyOf(e, gridParts())) {
        case corrwin::CorrDialogKey::NextBox: focusNextChild(); [[fallthrough]];
        case corrwin::CorrDialogKey::Taken: e->accept(); return;
        case corrwin::CorrDialogKey::Pass: break;
        }
    }
    QDialog::keyPressEvent(e);
}

} // namespace tds::revised
