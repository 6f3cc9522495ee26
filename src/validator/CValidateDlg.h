#pragma once
// Retcheck's one window: the user names the statement file, the response
// file and the upload file, and presses Validate. Each press runs one
// validation (CValidationSession); the window stays for the next.
#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;

namespace tds::validator {

class CValidateDlg : public QDialog {
    Q_OBJECT
public:
    explicit CValidateDlg(QWidget* parent = nullptr);

    enum class Field { Input, Response, Upload };
    QLineEdit* edit(Field f) const;

    // The version text the run stamps into the upload file.
    void setVersionText(const QString& v) { versionText_ = v; }

    void OnBrowse(Field f);
    void OnValidate();

private:
    QLineEdit* input_;
    QLineEdit* response_;
    QLineEdit* upload_;
    QString versionText_;
};

} // namespace tds::validator
