#pragma once
// The conversion window: two lines of progress while the run works; the
// run starts at the first tick after the window has appeared, and the
// window closes when it ends, after its message.
#include <QDate>
#include <QDialog>
#include <functional>
#include "dbconvert/Conversion.h"

class QLabel;
class QTimer;

namespace tds::dbconvert {

class frmUpdateData : public QDialog {
    Q_OBJECT
public:
    explicit frmUpdateData(QWidget* parent = nullptr);
    QLabel* lblStatus() const { return lblStatus_; }
    QLabel* lblRow() const { return lblRow_; }
    // The day that names the backup (tests); today by default.
    void setToday(const QDate& day) { today_ = day; }
    const ConversionResult& result() const { return result_; }
    // The tick: the whole run, its message, then the window closes.
    void tmrUpd_Timer();

protected:
    void showEvent(QShowEvent* e) override;

private:
    QLabel* lblStatus_ = nullptr;
    QLabel* lblRow_ = nullptr;
    QTimer* tmrUpd_ = nullptr;
    QDate today_;
    ConversionResult result_;
    bool ran_ = false;
};

} // namespace tds::dbconvert
