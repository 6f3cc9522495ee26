#pragma once
// Form 16A (26Q, 27Q) and Form 27D (27EQ) of one statement: the deductee
// rows that carry a certificate furnishing date, one grid row per deductee,
// section and date, with their certificate numbers and a box to tick for
// printing. Preview writes the numbers into the rows of each certificate,
// stores the header (circle and period) in Form_16A and fills the work
// table Z_16A with the ticked certificates, all in one transaction run
// aside from the windows' thread (the window paints, its bar moves, a
// Cancel shows), then previews them. A work that fails is told, one that
// is cancelled is not; either keeps nothing of it and previews nothing.
//
// Reached only through Show_16A, which the non-salary editor's certificate
// button calls through the opener RegisterCertificateCommands() sets.
#include <QString>

#include <optional>
#include <vector>

#include "certificates/CertificateDialog.h"
#include "certificates/CertificateFill.h"
#include "certificates/CertificateWork.h"

#include "returns/common/StatementPrints.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace tds::ui { class FlexGrid; }

namespace tds::certificates {

class frm16A_Q : public CertificateDialog {
    Q_OBJECT
public:
    explicit frm16A_Q(QWidget* parent = nullptr);

    // Fills and shows the one window (modeless) for a statement.
    static frm16A_Q* Show_16A(int code, const QString& yearEnd, const QString& tag, const QString& quarter,
                              const QString& deductorName, int fQuarter);
    static frm16A_Q* instance();

    // Grid columns; column 6 (hidden) keeps the furnishing date as stored,
    // so every write reaches exactly its own certificate's rows.
    enum Col { ColDeCode = 0, ColName = 1, ColSection = 2, ColDate = 3, ColCertNo = 4, ColSelect = 5, ColStoredDate = 6 };

    QLabel* Title = nullptr;
    QLabel* CircleLabel = nullptr;
    QLineEdit* Circle = nullptr;        // Text1(0)
    QLineEdit* PeriodFrom = nullptr;    // Text1(1)
    QLineEdit* PeriodTo = nullptr;      // Text1(2)
    // The particulars the certificate prints beside the deductor's: the
    // CIT (TDS) or CIT (TCS) with its address, city and PIN, and the place
    // of the verification. Kept with the deductor's statements of the year
    // and form (DEDUCTOR_TRANS), whose Form 27A page shows the same.
    QLabel* CitLabel = nullptr;
    QLineEdit* CitAddr = nullptr;
    QLineEdit* CitCity = nullptr;
    QLineEdit* CitPin = nullptr;
    QLineEdit* Place = nullptr;
    tds::ui::FlexGrid* flx = nullptr;
    QCheckBox* chkSelAll = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdClose = nullptr;
    // Shown while Preview numbers the certificates and fills the work
    // table: one step per certificate for each.
    QProgressBar* pbr = nullptr;
    tds::returns::ReportOutput ReportTarget;

    bool LoadDetails();
    // The particulars' boxes from the statements (see CitAddr).
    void LoadParticulars();
    void Load16ADetails();
    bool ReportPrint();
    void cmdPrint_Click();
    void chkSelAll_Click();
    // The report file and title for the window's form and year end, and the
    // answer to "Do you want the Detailed Report?".
    static std::pair<QString, QString> reportFor(const QString& tag, int yearEnd, bool detailed);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setKey(int code, const QString& yearEnd, const QString& tag, const QString& quarter, int fQuarter);
    void setGridColumns();
    void followCell();
    // What Preview writes, taken from the window before the work runs
    // aside (CertificateWork.h): the statement's key, each grid row's
    // certificate (none for a row without a name), the details and the
    // ticked certificates. The work reads nothing of the window.
    struct Numbered {
        QString certNo, section, storedDate;
        long long deCode = 0;
    };
    struct PreviewWork {
        int drCode = 0;
        QString year, tag, quarter;
        int fQuarter = 0;
        std::vector<std::optional<Numbered>> rows;
        QString circle, citAddr, citCity, citPin, place;
        tds::db::Value periodFrom, periodTo;
        std::vector<CertificateGroup> ticked;
    };
    PreviewWork previewWork() const;
    // The work's parts, on the work's connection: each row's number into
    // its certificate's rows (a step a grid row), the header and
    // particulars, then the work table (a step a ticked certificate).
    static void UpdateDeducteeDetails(tds::db::Connection& db, const PreviewWork& w, const WorkStep& step);
    static void Save16ADetails(tds::db::Connection& db, const PreviewWork& w);
    static void SaveDetails(tds::db::Connection& db, const PreviewWork& w, const WorkStep& step);
    bool named(int row) const;
    bool ticked(int row) const;

    int drCode_ = 0;
    QString year_;
    QString tag_;
    QString quarter_;
    int fQuarter_ = 0;
    bool loading_ = false;
};

} // namespace tds::certificates
