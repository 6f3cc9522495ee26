#pragma once
// The annual worksheet's list dialogs: one description-and-amount grid,
// given its table, amount columns and totals as parameters.
// - frmDed16: the section 80C items (Form_16_Deduct_Annual), one amount per
//   item; the gross total counts the amounts above 0; the qualifying and
//   deductible totals are stored on every row.
// - frmDed16_Others: the other chapter VI-A items
//   (Form_16_Deduct_Others_Annual), gross, qualifying and deductible amount
//   per item.
// - frm16Grid_Others: the detail amounts of an exemption ("GRD2") or of
//   other income ("GRD7") line (Form_16_GridDet_Annual), one total.
// Done stores every described row (a blank row between is skipped; a
// cleared description deletes its stored row) in one transaction; Shift+
// Delete removes a row at once; F3 offers the descriptions stored before.
// Cancel, or Done after a failed save, gives no change back.
#include <functional>
#include <optional>
#include <QDialog>
#include <QStringList>

#include "platform/core/decimal.h"

class QLabel;
class QLineEdit;
class QPushButton;
namespace tds::ui {
class FlexGrid;
class CellEditor;
} // namespace tds::ui

namespace tds::certgen {

struct DetailListParams {
    enum class Totals {
        Ded80C,   // gross = amounts above 0, qualifying = gross, deductible as passed
        Others,   // gross and qualifying = sums of their columns, deductible as passed
        Detail,   // one total: the sum of the amounts
    };
    QString windowName;
    QString table;
    QString code;                  // m_Code of a detail list ("GRD2", "GRD7"); "" for none
    QString lineCaption;           // the fixed row under the headings ("" for none)
    QStringList captions;          // the amount columns' headings
    QStringList columns;           // their stored columns (Ded80C: GrossAMT only)
    QString amountColumn = QStringLiteral("GrossAMT");
    Totals totals = Totals::Ded80C;
    // The description pick list (F3): the chosen text, "" for none.
    std::function<QString()> pickList;
};

DetailListParams ded80CParams();
DetailListParams dedOthersParams(int yearEnd);
DetailListParams gridOthersParams(const QString& code);

class frmDed16 : public QDialog {
    Q_OBJECT
public:
    frmDed16(DetailListParams params, int drCode, long long deCode, QString year, Decimal lineAmount,
             QWidget* parent = nullptr);
    ~frmDed16() override;

    // Shows the dialog modally; the totals (gross, qualifying, deductible;
    // for a detail list the total alone) after a successful Done, nullopt
    // for Cancel or a failed save.
    static std::optional<QStringList> ShowForm(DetailListParams params, int drCode, long long deCode, const QString& year,
                                               Decimal lineAmount, QWidget* parent = nullptr);

    const DetailListParams& params() const { return p_; }
    int firstDataRow() const;
    int amountCol(int i) const { return 2 + i; }   // column of the i-th amount

    tds::ui::FlexGrid* flxDeduct = nullptr;
    tds::ui::CellEditor* txtGrd = nullptr;
    QLineEdit *txtGrsTot = nullptr, *txtQlfTot = nullptr, *txtDedTot = nullptr;
    QLabel* lblStatus = nullptr;
    QPushButton *cmdDedDone = nullptr, *cmdCancel = nullptr;

    void SetGrdCols();
    void LoadDetails();
    void SetTotals();
    bool SaveDetails();
    void DeleteRow(int row);   // Shift+Delete after the question
    QStringList totals() const;
    const std::optional<QStringList>& result() const { return result_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void logFailure(const std::exception& e, const char* place) const;
    void flx_KeyDown(int key, Qt::KeyboardModifiers mods);
    void flx_KeyPress(QKeyEvent* event);
    void txtGrd_KeyPress(QKeyEvent* event);
    bool commitEdit();
    void moveAfterEnter(int row, int col);

    DetailListParams p_;
    int drCode_;
    long long deCode_;
    QString year_;
    Decimal lineAmount_;
    std::optional<QStringList> result_;
    bool committing_ = false;
};

} // namespace tds::certgen
