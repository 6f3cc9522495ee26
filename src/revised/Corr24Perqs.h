#pragma once
// The perquisite rows of a 24Q correction (grid Flx2 over 24_Perq_Trans_CORR):
// each row one perquisite entry of an employee deduction row of the
// statement, found by its challan serial and employee serial. The window
// never shows the tab; the grid, its typing and its save are here for the
// rows the merge and the older editors carry.
#include <functional>
#include <vector>
#include <QObject>
#include <QString>
#include <QStringList>
#include "platform/db/connection.h"
#include "revised/Frm24CorrPages.h"

class QKeyEvent;
class QPushButton;
class QWidget;

namespace tds::ui {
class CellEditor;
class FlexGrid;
}

namespace tds::revised {

namespace Corr24Perq {
inline constexpr int ChSrNo = 0, EmpSrNo = 1, DNAME = 2, ValFurn = 3, ValUnFurn = 4, CostFurn = 5, PerqFurn = 6,
                     Tot239 = 7, RentPaid = 8, ValPerq = 9, ConvProv = 10, DomPer = 11, ValFree = 12, EstVal = 13,
                     EmpContr = 14, IntCr = 15, TotCol = 16, DeCode = 17, SRNO = 18;
inline constexpr int Count = 19;
} // namespace Corr24Perq

// Empties and lays out Flx2: 19 columns, 20 rows.
void SetCorr24PerqCols(tds::ui::FlexGrid& flx2);
// Each row's derived columns (7, 8, 10; 5 and 6 "0.00" while 4 holds text)
// down to the first row without a name.
void SetCorr24PerqTotals(tds::ui::FlexGrid& flx2);
// The statement's rows of 24_Perq_Trans_CORR, else its filed 24_PERQ_TRANS
// rows without key; each with the employee's name. Throws on failure.
std::vector<QStringList> ReadCorr24PerqRows(db::Connection& c, const Corr24Key& key);
// Stores every row with a challan serial in one transaction: inserted under
// the next SRNO when it has no key (or its key names no row of the
// statement), else updated. A row with a challan serial and no employee
// refuses the save before anything is written: returns its grid row. Keys
// reach the grid after the commit; returns -1 when saved. Throws on failure
// with the table and the grid as they were.
int SaveCorr24PerqRows(db::Connection& c, const Corr24Key& key, tds::ui::FlexGrid& flx2);

// The tab's grid, its editor TxtGrd2 and its save button CmdSavePer, built
// into the page given; the keys, look-up and editor of the grid.
class Corr24PerqPage : public QObject {
    Q_OBJECT
public:
    struct Host {
        std::function<Corr24Key()> key;
        std::function<QString&()> cellClipboard;
        std::function<void()> showFind;
    };
    Corr24PerqPage(QWidget* page, Host host, QObject* parent = nullptr);

    tds::ui::FlexGrid* Flx2 = nullptr;
    tds::ui::CellEditor* TxtGrd2 = nullptr;
    QPushButton* CmdSavePer = nullptr;

    bool LoadPerqDetails();
    // False after telling why (the failure logged, or the row without an
    // employee shown).
    bool SavePerqDetails();

    void Flx2_KeyPress(int keyAscii);
    bool Flx2_KeyDown(int key, Qt::KeyboardModifiers modifiers);
    void Flx2_LeaveCell();
    int PerqEditRow = 0, PerqEditCol = 0;

private:
    void enterMove();
    void employeeLookup(int row);
    void openEditor(int keyAscii);
    void editorKey(QKeyEvent* e);
    void commit();
    void deleteRow(int row);

    Host host_;
    QStringList rowBuffer_;
    bool committing_ = false;
};

} // namespace tds::revised
