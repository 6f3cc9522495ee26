#pragma once
// Acknowledgement details: for one deductor, year end and form (24Q, 26Q,
// 27Q, 27EQ), the receipt number and token number of each quarter's filed
// statement, the certificate dates, the place of the certificates and, for
// 24Q, the date of the annual Form 16. It only updates rows the statement
// editors made: the statements' DEDUCTOR_TRANS rows and, for 26Q, 27Q and
// 27EQ, the quarters' Deductee_Trans rows (their certificate date
// DtTaxCert).
//
// The boxes always belong to the statement rows they were loaded from:
// choosing a deductor, or another form while a deductor is chosen, loads
// that key's rows, and Save writes to the key loaded. A certificate date is
// written to a quarter's deductee rows only when the user changed its box to
// a date, so the dates the certificate windows gave are never overwritten
// by a box left alone or emptied. A failed save keeps the boxes.
#include <array>
#include <functional>
#include <QString>

#include "certificates/CertificateDialog.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace tds::certificates {

class frmAckDetails : public CertificateDialog {
    Q_OBJECT
public:
    explicit frmAckDetails(QWidget* parent = nullptr);

    // The window of the ribbon command, shown modally.
    static void ShowWindow(QWidget* owner);
    // The deductor pick list (frmLister.ShowDeductors unless replaced, as
    // tests do): the chosen DRCODE, "" for none.
    using DeductorList = std::function<QString(int left, int top, bool byName)>;
    static DeductorList& deductorList();

    QLineEdit* txtYrEnd = nullptr;
    QComboBox* cmbFrms = nullptr;
    QLineEdit* txtDeductor = nullptr;
    QPushButton* CmdShow = nullptr;
    std::array<QLineEdit*, 4> txtAckQtr{};    // "Receipt No." (QtrAckNo)
    std::array<QLineEdit*, 4> txtRcptQtr{};   // "Token No" (RecptNo)
    std::array<QLineEdit*, 4> txtAckDtQtr{};  // "Certificate Date"
    QLineEdit* txtPlace = nullptr;
    QLineEdit* txtRepDate = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;

    // The form code of the list's text: "24", "26", "27", "27E".
    QString FormCode() const;
    // The chosen deductor's code (the deductor box's tag), 0 for none.
    int DeductorCode() const;

    bool CheckDetails();
    void ChooseDeductor();
    bool LoadAckDetails();
    bool SaveAckDetails();
    void ClearDetails(bool clearDeductor);
    void cmdOk_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Key {
        int drCode = 0;
        QString year;
        QString form;
        bool valid() const { return drCode != 0; }
    };
    void reloadForNewKey();
    bool certificateDateLeft(int quarter);
    void repDateLeft();

    Key loaded_;
    std::array<QString, 4> loadedDates_;   // the certificate dates as shown by the load
};

} // namespace tds::certificates
