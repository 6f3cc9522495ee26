#include "certificates/CertificateWork.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QProgressBar>
#include <QProgressDialog>

#include "platform/core/settings.h"
#include "platform/db/connection.h"
#include "shell/modError.h"

namespace tds::certificates {

namespace {

// How often the windows repaint while the work runs, and how long it runs
// before its box with the Cancel shows (as a long report's does).
constexpr int kPaintMs = 20;
constexpr int kBoxAfterMs = 500;

// The window's side of a work: its bar, and the box with the Cancel once
// the work has run half a second. Until the box shows, the windows repaint
// but take no keys or clicks; once it shows, it is modal and only its
// Cancel takes a click.
class WorkShown {
public:
    WorkShown(QProgressBar* bar, int steps, const QString& title, QWidget* parent)
        : bar_(bar), steps_(steps), title_(title), parent_(parent) {
        if (bar_) {
            bar_->setRange(0, std::max(steps_, 1));
            bar_->setValue(0);
            bar_->setVisible(true);
        }
        since_.start();
        lastEvents_.start();
    }
    // The window's bar is hidden however the work ended.
    ~WorkShown() {
        if (bar_) bar_->setVisible(false);
    }
    WorkShown(const WorkShown&) = delete;
    WorkShown& operator=(const WorkShown&) = delete;
    // Shows step `done`, and handles the windows' events every kPaintMs.
    // True once Cancel was pressed.
    bool show(int done, bool now = false) {
        if (!now && lastEvents_.elapsed() < kPaintMs) return cancelled();
        lastEvents_.restart();
        if (bar_) bar_->setValue(std::min(done, steps_));
        if (!box_ && since_.elapsed() >= kBoxAfterMs && QApplication::instance()) {
            box_ = std::make_unique<QProgressDialog>(QStringLiteral("Preparing %1 ...").arg(title_), QStringLiteral("Cancel"),
                                                     0, std::max(steps_, 1), parent_);
            box_->setObjectName(QStringLiteral("certificateProgress"));
            box_->setWindowTitle(title_);
            box_->setMinimumDuration(0);
            box_->setAutoReset(false);
            box_->setAutoClose(false);
            box_->setWindowModality(Qt::ApplicationModal);
            box_->show();
        }
        // (A modal box's setValue handles the events itself.)
        if (box_) box_->setValue(std::min(done, std::max(steps_, 1)));
        QCoreApplication::processEvents(box_ ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
        return cancelled();
    }
    bool cancelled() const { return box_ && box_->wasCanceled(); }

private:
    QPointer<QProgressBar> bar_;
    int steps_;
    QString title_;
    QPointer<QWidget> parent_;
    QElapsedTimer since_, lastEvents_;
    std::unique_ptr<QProgressDialog> box_;
};

// The job on the window's own connection, here: one transaction, the
// windows repainting between its steps.
WorkEnd runHere(tds::db::Connection& shared, WorkShown& shown, const CertificateWorkJob& job) {
    const bool own = !shared.inTransaction();
    std::unique_ptr<tds::db::Transaction> t;
    if (own) t = std::make_unique<tds::db::Transaction>(shared);
    int last = 0;
    try {
        job(shared, [&shown, &last](int done) {
            last = done;
            if (shown.show(done)) throw CertificateWorkCancelled();
        });
        if (shown.show(last, true)) throw CertificateWorkCancelled();
    } catch (const CertificateWorkCancelled&) {
        return WorkEnd::Cancelled;   // rolled back with t (the caller's transaction is the caller's)
    }
    if (t) t->commit();
    return WorkEnd::Kept;
}

} // namespace

WorkEnd RunCertificateWork(tds::db::Connection& shared, QProgressBar* bar, int steps, const QString& title, QWidget* parent,
                        const CertificateWorkJob& job) {
    WorkShown shown(bar, steps, title, parent);
    // Inside the caller's transaction a second connection would wait for
    // the caller's own lock: the work joins that transaction here.
    if (shared.inTransaction() || shared.path().isEmpty()) return runHere(shared, shown, job);

    std::mutex m;
    std::condition_variable ended;
    bool finished = false;   // under m
    std::atomic<int> done{bar ? bar->value() : 0};
    std::atomic<bool> cancel{false};
    bool cancelled = false, opened = false;
    std::exception_ptr failed;
    QString notOpened;
    const QString path = shared.path(), key = tds::settings::databasePassword();
    // The steps of the work are the other thread's: it touches no window
    // and not the window's connection, which the windows' thread keeps.
    std::thread aside([&] {
        try {
            tds::db::Connection own;
            try {
                own.open(path, key);
                opened = true;
            } catch (const std::exception& e) {
                notOpened = modError::ErrorText(e);
            }
            if (opened) {
                tds::db::Transaction t(own);
                job(own, [&](int d) {
                    done = d;
                    if (cancel) throw CertificateWorkCancelled();
                });
                if (cancel) throw CertificateWorkCancelled();
                t.commit();
            }
        } catch (const CertificateWorkCancelled&) {
            cancelled = true;
        } catch (...) {
            failed = std::current_exception();
        }
        {
            const std::lock_guard<std::mutex> lock(m);
            finished = true;
        }
        ended.notify_all();
    });
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(m);
            if (ended.wait_for(lock, std::chrono::milliseconds(kPaintMs), [&] { return finished; })) break;
        }
        if (shown.show(done)) cancel = true;
    }
    aside.join();
    if (!opened && !failed) {
        modError::LogNote(notOpened, QStringLiteral("RunCertificateWork ") + path);
        return runHere(shared, shown, job);
    }
    if (failed) std::rethrow_exception(failed);
    // The bar shows where the work ended.
    shown.show(done, true);
    if (cancelled) return WorkEnd::Cancelled;
    // A Cancel pressed once the commit had begun came too late to undo it.
    return shown.cancelled() ? WorkEnd::KeptThoughCancelled : WorkEnd::Kept;
}

} // namespace tds::certificates
