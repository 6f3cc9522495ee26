#pragma once
// Files that are not files: a named pipe and a link to /dev/zero, as a user
// may pick them in an Open dialog, and a watch that ends the test process
// when a call that must return at once hangs on one of them.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <utility>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

namespace tds::test {

// A named pipe (FIFO) and a link to /dev/zero in `dir`, named as statement
// files: (description, path).
inline std::vector<std::pair<const char*, QString>> specialFiles(const QTemporaryDir& dir) {
    const QString fifo = dir.filePath(QStringLiteral("pipe.txt")), zero = dir.filePath(QStringLiteral("zero.txt"));
    EXPECT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
    return {{"a named pipe", fifo}, {"a link to /dev/zero", zero}};
}

// Runs `f`; a call still running after `limit` ends the process with a
// failure message (it cannot be stopped otherwise: it waits on a pipe or
// reads a device that never ends).
template <typename F>
void mustReturnWithin(std::chrono::seconds limit, const char* what, F&& f) {
    std::atomic<bool> done{false};
    std::thread watch([&done, limit, what] {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!done && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (!done) {
            std::fprintf(stderr, "FAILED: %s did not return within %lld s\n", what, static_cast<long long>(limit.count()));
            std::fflush(stderr);
            std::_Exit(1);
        }
    });
    std::forward<F>(f)();
    done = true;
    watch.join();
}

} // namespace tds::test
