#pragma once
// Certificate numbers of the Print tab: the certificates of a deductor's
// 26Q, 27Q or 27EQ statement of a quarter or of the whole year ("All"),
// from the regular or, with "&Revised", the correction tables, one grid row
// per deductee, section and furnishing date. Preview writes the typed
// numbers and dates into exactly the rows of each ticked certificate and
// fills Z_16A (the fill of the statement's own certificate window, with
// this window's settings), in one transaction aside from the windows'
// thread with a Cancel that keeps nothing (CertificateWork.h), then prints
// Form 16A or Form 27D with the receipt numbers of the quarters marked in
// the list.
//
// Preview works on what the last Show listed: deductor, year, form, quarter
// and "&Revised" are taken at Show, and a change of any of them needs a new
// Show before it is written anywhere.
#include <functional>
#include <QDialog>
#include <QString>

#include <vector>

#include "certificates/CertificateFill.h"
#include "certificates/CertificateWork.h"
#include "returns/common/StatementPrints.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace tds::ui { class FlexGrid; }

namespace tds::certificates {

class frmCertNo : public QDialog {
    Q_OBJECT
public:
    explicit frmCertNo(QWidget* parent = nullptr);

    // The one window of the command, modeless over the main window.
    static frmCertNo* ShowWindow(QWidget* owner);
    static frmCertNo* instance();
    // The pick lists (frmLister unless replaced, as tests do): the chosen
    // code, "" for none.
    using DeductorList = std::function<QString(int left, int top, bool byName)>;
    using DeducteeList = std::function<QString(int left, int top, bool byName, int drCode)>;
    static DeductorList& deductorList();
    static DeducteeList& deducteeList();

    QLineEdit* txtYrEnd = nullptr;
    QRadioButton* Opt2627Q[3] = {};
    QComboBox* cmbQuarter = nullptr;
    QLineEdit* txtDeductor = nullptr;
    QCheckBox* chkRevised = nullptr;
    QLineEdit* txtDeductee = nullptr;
    QPushButton* CmdShow = nullptr;
    tds::ui::FlexGrid* flx = nullptr;
    QCheckBox* chkPrintAcknowledgement = nullptr;
    QListWidget* lstAckNo = nullptr;
    QCheckBox* chkSelAll = nullptr;
    QProgressBar* pbr = nullptr;
    QPushButton* cmdPreview = nullptr;
    QPushButton* CmdClose = nullptr;
    tds::returns::ReportOutput ReportTarget;

    bool CheckEntry();
    bool LoadDetails();
    void SetPeriod();
    void LoadAckList();
    bool ReportPrint();
    void CmdShow_Click();
    void cmdPreview_Click();
    // The formulas AQ1 to AQ4 of the first four entries of the list.
    QStringList AckFormulas() const;

    QString periodFrom() const { return periodFrom_; }
    QString periodTo() const { return periodTo_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // What Preview writes, taken from the window before the work runs
    // aside (CertificateWork.h): the key of the last Show, each ticked
    // certificate's number and date (as typed, stored form) and the rows it
    // is found by. The work reads nothing of the window.
    struct Numbered {
        int gridRow = 0;
        QString certNo, date, section, storedDate;
        long long deCode = 0;
    };
    struct PreviewWork {
        int drCode = 0;
        QString year, formNo;
        int quarter = 0;
        bool revised = false;
        QString periodFrom, periodTo;
        std::vector<Numbered> rows;
        std::vector<CertificateGroup> ticked;   // by the new dates
    };
    PreviewWork previewWork() const;
    // The work's parts on its connection: the numbers and dates (a step a
    // certificate), then the work table (a step a certificate).
    static void UpdateDeducteeDetails(tds::db::Connection& db, const PreviewWork& w, const WorkStep& step);
    static void SaveDetails(tds::db::Connection& db, const PreviewWork& w, const WorkStep& step);

    // "26", "27" or "27E" by the form option chosen now.
    QString chosenForm() const;
    void chooseDeductor();
    void chooseDeductee();
    void followCell();
    int deductorCode() const;

    // The key of the last Show.
    bool shown_ = false;
    int drCode_ = 0;
    QString year_;
    QString formNo_;
    int quarter_ = 0;
    bool revised_ = false;
    QString periodFrom_;
    QString periodTo_;
    bool loading_ = false;
};

} // namespace tds::certificates
