#pragma once
// The dialog of the certificate windows that take Enter as Tab: Enter moves
// on to the next control, and Esc does not close the window (it closes
// through its own Close button).
#include <QDialog>

class QKeyEvent;

namespace tds::certificates {

class CertificateDialog : public QDialog {
public:
    using QDialog::QDialog;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace tds::certificates
