/*
 * Gathers all that the 24Q correction file needs from the open window into one FileInput and hooks
 * this up to the window's e-file command. Header boxes are read first, then the deductor master,
 * the three grids and the employee masters. Challans must be loaded before their grid is read, and
 * a failure there stops the file with an exception.
 */
#include "revised/Frm24qFile.h"

#include <stdexcept>

#include <QComboBox>
#include <QDate>
#include <QLineEdit>

#include "platform/core/values.h"
#include "platform/ui/grid.h"
#include "returns/common/GridRows.h"
#include "returns/nonsalary/GenEFile26_27.h"
#include "returns/salary/ResponsibleBoxes.h"
#include "revised/Frm24qWindow.h"
#include "revised/RevisedState.h"

namespace tds::revised::frm24q {

using tds::returns::gridDataRows;

FileInput FileInputFromWindow(Frm24_q& w) {
    FileInput in;
    auto text = [&w](int i) { return w.Text1[std::size_t(i)]->text(); };
    in.correctionType = State().CorrType;
    in.yearEnd = text(3);
    in.tan = text(14);
    in.lastTan = text(17);
    in.typeOfReturnIndex = w.cmbTypeReturn->currentIndex();
    in.originalToken = w.txtF27[2]->text();
    in.previousToken = w.txtF27[1]->text();
    tds::etds::older24::BatchHeader& h = in.header;
    h.deductorName = text(0);
    h.assessmentYear = text(1);
    h.quarterIndex = w.cmbQuarter->currentIndex();
    h.branch = text(16);
    h.email = text(15);
    h.addressChangedIndex = w.Combo1[0]->currentIndex();
    h.statusIndex = w.Combo1[1]->currentIndex();
    h.responsible = tds::salary::ResponsibleFromBoxes(text, w.Combo1[2], w.Combo1[5]);
    // The code is kept in the box's tag; dividing the units by kUnit leaves its whole number.
    const Decimal code = tds::values::numericValue(w.Text1Tag(0));
    h.master = tds::nonsalary::ReadDeductorMaster(Connection(), code.units() / Decimal::kUnit);
    // A file written from an unvisited challan tab would leave out every challan.
    if (!w.EnsureChallansLoaded())
        throw std::runtime_error("The challans of the statement could not be loaded; the file is not written.");
    in.challanRows = gridDataRows(*w.Flx1);
    in.deducteeRows = gridDataRows(*w.Flx);
    in.perquisiteRows = gridDataRows(*w.Flx2);
    ReadEmployeeMasters(in, Connection());
    in.created = QDate::currentDate();
    return in;
}

void RegisterEFileCommand() {
    // The input is gathered only when RunEFileCommand calls the function, so an exception from the
    // gathering arises inside that call.
    Frm24_q::SetCommandHandler(Frm24_q::Command::EFile, [](Frm24_q& w) {
        Frm24_q* window = &w;
        RunEFileCommand([window] { return FileInputFromWindow(*window); }, window);
    });
}

} // namespace tds::revised::frm24q
