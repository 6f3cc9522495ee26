#include "transfer/PagesAside.h"

#include <atomic>
#include <chrono>
#include <exception>
#include <thread>

#include "shell/modError.h"

namespace tds::transfer {

std::optional<QString> pagesCheckedAside(const QString& path, const QString& key,
                                         const std::function<QString(db::Connection&)>& check,
                                         const std::function<void()>& yield) {
    std::optional<QString> found;
    QString notOpened;
    std::atomic<bool> done{false};
    std::thread worker([&] {
        try {
            db::Connection own;
            own.open(path, key, db::Connection::Access::ReadOnly);
            found = check(own);
        } catch (const std::exception& e) {
            // Checked on the caller's connection; why not here is logged.
            notOpened = modError::ErrorText(e);
        }
        done = true;
    });
    std::exception_ptr failed;
    try {
        do {
            yield();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        } while (!done.load());
    } catch (...) {
        failed = std::current_exception();
    }
    worker.join();
    if (!notOpened.isEmpty()) modError::LogNote(notOpened, QStringLiteral("pagesCheckedAside ") + path);
    if (failed) std::rethrow_exception(failed);
    return found;
}

} // namespace tds::transfer
