#pragma once
// Form 12BA: the statement of an employee's perquisites for one employer
// (a deductor), one employee (a deductee of the deductor or of its group)
// and one year end. The header goes to Form_12BA, the nineteen rows of the
// valuation of perquisites to F12BA_GRD; "P&review" saves and prints it
// through "\Report\f12BA.rpt".
//
// A statement on the screen belongs to the year, deductor and employee it
// was loaded or first saved under. Choosing another deductor, or another
// year, makes it a new statement of those keys: its next save writes the
// statement of the new keys (the one stored for them, or a new one), never
// the one loaded before. A failed save keeps the window open with what was
// typed and prints nothing.
#include <array>
#include <functional>
#include <QDialog>
#include <QString>

#include "returns/common/StatementPrints.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tds::ui { class FlexGrid; }

namespace tds::certificates {

class frm12BA : public QDialog {
    Q_OBJECT
public:
    explicit frm12BA(QWidget* parent = nullptr);
    ~frm12BA() override;

    // The one window of the ribbon command "Form No. 12BA", modeless.
    static frm12BA* ShowF12BA(QWidget* owner);
    static frm12BA* instance();
    // The deductor pick list (frmLister.ShowDeductors unless replaced).
    using DeductorList = std::function<QString(int left, int top, bool byName)>;
    static DeductorList& deductorList();

    // Text1(0) deductor, (1) to (5) range, person, father's name,
    // designation, employee's designation, (7) (8) (9) amounts, (11) item
    // 9(c), the sum of (8) and (9), shown and never typed, (10) year end,
    // (12) date of payment, (13) place, (14) date. No (6).
    QLineEdit* Text1(int index) const { return text_[size_t(index)]; }
    QComboBox* cmbDeductee = nullptr;
    QComboBox* Combo1 = nullptr;          // item 5: "Yes", "No"
    tds::ui::FlexGrid* flx = nullptr;
    QPushButton *CmdPrint = nullptr, *CmdSave = nullptr, *CmdAdd = nullptr, *cmdDone = nullptr,
                *CmdNewD = nullptr;
    tds::returns::ReportOutput ReportTarget;

    // The natures of the items of the year end's form, in order: 19 up to
    // the year ending 2020, 22 from 2021; the last two the totals.
    static const QStringList& natures(int yearEnd);
    int lastItemRow() const;   // the grid row of the last item
    int totalRow() const;      // the grid row of "Total Value of Perquisites"

    void SetGrdCols();
    void Setflx_Totals(int row, int col);
    void ClearText();
    void LoadDeducteeToCombo();
    void cmddeductee_Click();
    bool LoadF12BA_Details();
    bool CheckDeductor();
    bool SaveDetails();
    bool ReportPrint();
    void ChooseDeductor();

    bool stored() const { return stored_; }
    QString srNo() const { return srNo_; }

    // The layout's size, as tall as the grid needs to show every item: the
    // window opens at it, cut down to the screen's work area.
    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void setCell(int row, int col, const QString& text);
    void cellChanged(int row, int col);
    void newKey();
    // The grid's items as the year's form has them (amounts typed stay with
    // their natures).
    void layOutItems();
    bool yearLeft();
    bool paymentDateLeft();

    std::array<QLineEdit*, 15> text_{};
    QString astYr_;
    QString srNo_;
    bool stored_ = false;
    bool settingCell_ = false;
    QString lastYear_;
    int items_ = 0;
};

} // namespace tds::certificates
