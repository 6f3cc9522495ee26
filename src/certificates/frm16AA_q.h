#pragma once
// frm16AA_q: the Form 16AA particulars of one employee (phone, date of
// birth, sex, assessment year, ward, kind of return, kept in the employee's
// worksheet row) and the bank accounts for a refund, printed as Form 16AA.
// One window for the quarterly, correction and annual families: the tables
// and report names are parameters. Save and Print store the particulars and
// the bank rows in one transaction; a failure (or no worksheet row to hold
// the particulars) is told and stops the print.
#include <array>
#include <functional>
#include <QDialog>
#include <QStringList>
#include "platform/core/decimal.h"
#include "certificates/Form16AAYears.h"
#include "returns/common/StatementPrints.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QKeyEvent;
namespace tds::ui {
class FlexGrid;
class CellEditor;
} // namespace tds::ui

namespace tds::certificates {

struct Form16AAParams {
    QString windowName = QStringLiteral("frm16AA_q");
    QString worksheet = QStringLiteral("FORM_16");
    QString banks = QStringLiteral("F16AA_Grd");
    QString fallbackBanks;     // read when `banks` holds none of the employee
    bool keyedByQuarter = true;
    // Bank rows carry the window's quarter also when not keyed by it.
    bool writeQuarter = false;
    // "Do you want the plain-text (DOS) layout..." before a print (families with text-mode twins).
    bool askDos = true;
    QString report = QStringLiteral("\\Report\\f16AA_Q.rpt");
    QString dosReport = QStringLiteral("\\Report\\dos\\f16AA_Q.rpt");
    QString annualReport = QStringLiteral("\\Report\\f16AA.rpt");
    QString annualDosReport = QStringLiteral("\\Report\\dos\\f16AA.rpt");
    QStringList extraFormulas;   // set after the six (a correction's "Corr=1")
};

class frm16AA_q : public QDialog {
    Q_OBJECT
public:
    // `amount`: the certified amount of the worksheet behind.
    frm16AA_q(Form16AAParams params, QString prYr, int drCode, long long deCode, QString drName, int fQuarter,
              std::function<Decimal()> amount, QWidget* parent = nullptr);
    ~frm16AA_q() override;
    // Shows the window modally for the employee.
    static void ShowCertgenAA(const QString& e_PrYr, int e_DrCode, long long e_DeCode, const QString& e_Drname,
                              int e_FQuarter, std::function<Decimal()> amount, QWidget* parent,
                              Form16AAParams params = {});
    static frm16AA_q* instance();   // the window open now (tests)

    std::array<QLineEdit*, 8> Text1{};
    QComboBox* cmb_sex = nullptr;
    QComboBox* cmb_return = nullptr;
    tds::ui::FlexGrid* flx = nullptr;
    tds::ui::CellEditor* txtGrd = nullptr;
    QPushButton *Cmdsave = nullptr, *CmdDone = nullptr, *cmdClose = nullptr;
    tds::returns::ReportOutput ReportTarget;

    void SetGrdCols();
    bool SaveAll();
    bool ReportPrint();
    void CmdDone_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void load();
    void logFailure(const std::exception& e, const char* place) const;
    void flx_KeyPress(QKeyEvent* event);
    void flx_KeyDown(int key, Qt::KeyboardModifiers mods);
    void txtGrd_KeyPress(QKeyEvent* event);
    void commitEdit();

    Form16AAParams p_;
    QString prYr_;
    int drCode_ = 0;
    long long deCode_ = 0;
    QString drName_;
    int fQuarter_ = 0;
    std::function<Decimal()> amount_;
    std::array<QString, 5> copyBuffer_{};
    bool committing_ = false;
};

} // namespace tds::certificates
