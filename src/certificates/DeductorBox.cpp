#include "certificates/DeductorBox.h"

#include <algorithm>

#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

#include "masters/frmLister.h"
#include "platform/core/values.h"
#include "platform/db/connection.h"
#include "platform/ui/units.h"
#include "shell/DIZO_Main.h"

namespace tds::certificates {

DeductorList& deductorPickList() {
    static DeductorList list = [](int left, int top, bool byName) {
        return tds::masters::frmLister::ShowDeductors(left, top, byName);
    };
    return list;
}

DeductorPick pickDeductorInto(QLineEdit* box) {
    const auto [left, top] = tds::ui::twipsPointUnder(box);
    const QString answer = deductorPickList() ? deductorPickList()(left, top, true) : QString();
    if (answer.trimmed().isEmpty()) return DeductorPick::Unchanged;
    const tds::db::Recordset rs =
        DIZO_Main::Connection().query(QStringLiteral("SELECT DNAME, DRCODE FROM DEDUCTOR_MASTER WHERE DRCODE = ?"),
                                      {tds::db::Value(qint64(tds::values::numericValueDouble(answer)))});
    if (rs.eof()) {
        box->clear();
        box->setProperty("Tag", QString());
        return DeductorPick::Cleared;
    }
    box->setText(rs.text(QStringLiteral("DNAME")));
    box->setProperty("Tag", rs.text(QStringLiteral("DRCODE")));
    return DeductorPick::Chosen;
}

bool keyOpensDeductorList(const QKeyEvent* k, std::initializer_list<int> alsoOpening) {
    if (std::find(alsoOpening.begin(), alsoOpening.end(), k->key()) != alsoOpening.end()) return true;
    const bool moves = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || k->key() == Qt::Key_Tab ||
                       k->key() == Qt::Key_Backtab || k->key() == Qt::Key_Escape;
    return !moves && (k->key() == Qt::Key_F2 || !k->text().isEmpty() || k->key() == Qt::Key_Delete);
}

} // namespace tds::certificates
