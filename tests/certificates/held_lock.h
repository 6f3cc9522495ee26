#pragma once
// Another connection's write lock on the program's data file (another copy
// of the program saving, say), held until released: a certificate window's
// work waits for it as any statement waits for a lock, so that a test sees
// what the window does meanwhile, whatever the machine's speed. And the
// box with the Cancel that the work shows meanwhile, pressed as the user
// presses it.
#include <QApplication>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>

#include "platform/core/settings.h"
#include "platform/db/connection.h"
#include "shell/DIZO_Main.h"

namespace tds::test {

class HeldWriteLock {
public:
    HeldWriteLock() {
        c_.open(DIZO_Main::Connection().path(), tds::settings::databasePassword());
        c_.execute(QStringLiteral("BEGIN IMMEDIATE"));
    }
    void release() {
        if (c_.inTransaction()) c_.execute(QStringLiteral("ROLLBACK"));
    }
    ~HeldWriteLock() { release(); }

private:
    tds::db::Connection c_;
};

// The work's box, when it shows; null before.
inline QProgressDialog* certificateWorkBox() {
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QProgressDialog*>(top);
            box && box->isVisible() && box->objectName() == QLatin1String("certificateProgress"))
            return box;
    return nullptr;
}

// Presses the box's Cancel with the mouse; false when it has none.
inline bool pressCancel(QProgressDialog* box) {
    auto* cancel = box->findChild<QPushButton*>();
    if (!cancel) return false;
    QTest::mouseClick(cancel, Qt::LeftButton);
    return true;
}

} // namespace tds::test
