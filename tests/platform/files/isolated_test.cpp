// Work run in a child process: its answer comes back whole, and a crash or
// a hang of the child is told instead of ending this process. The .xls
// reader runs FreeXL this way, which a damaged workbook could make read
// past its buffer.
#include <gtest/gtest.h>
#include <csignal>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <unistd.h>
#include "platform/files/isolated.h"

using tds::files::IsolatedOutput;
using tds::files::IsolatedRun;
using tds::files::runIsolated;

TEST(Isolated, TheAnswerComesBackAndACrashOrAHangEndsOnlyTheChild) {
    // An answer larger than a pipe holds, in order.
    const IsolatedRun whole = runIsolated([](IsolatedOutput& out) {
        for (std::uint32_t i = 0; i < 100000; ++i) out.u32(i);
    });
    ASSERT_EQ(whole.end, IsolatedRun::End::Finished);
    ASSERT_EQ(whole.output.size(), 400000);
    std::uint32_t last = 0;
    std::memcpy(&last, whole.output.constData() + 399996, 4);
    EXPECT_EQ(last, 99999u);

    const IsolatedRun crashed = runIsolated([](IsolatedOutput& out) {
        out.u8('x');
        out.flush();
        std::raise(SIGSEGV);
    });
    EXPECT_EQ(crashed.end, IsolatedRun::End::Crashed);
    EXPECT_EQ(crashed.signal, SIGSEGV);
    EXPECT_EQ(crashed.output, QByteArray("x"));

    const IsolatedRun thrown = runIsolated([](IsolatedOutput&) { throw std::runtime_error("no"); });
    EXPECT_EQ(thrown.end, IsolatedRun::End::Crashed);

    const IsolatedRun hung = runIsolated([](IsolatedOutput&) { for (;;) ::pause(); }, 300);
    EXPECT_EQ(hung.end, IsolatedRun::End::Hung);
}

// Why a child did not finish, as the user is told it: the signal by its
// number and name, the exit status, the time it was let stay silent.
TEST(Isolated, WhyAChildDidNotFinishIsToldInWords) {
    const struct {
        const char* what;
        std::function<void(IsolatedOutput&)> work;
        int quietMs;
        QString why;
    } cases[] = {
        {"killed", [](IsolatedOutput&) { std::raise(SIGKILL); }, 60000, QStringLiteral("ended by signal 9 (Killed)")},
        {"segfault", [](IsolatedOutput&) { std::raise(SIGSEGV); }, 60000,
         QStringLiteral("ended by signal 11 (Segmentation fault)")},
        {"thrown", [](IsolatedOutput&) { throw std::runtime_error("no"); }, 60000,
         QStringLiteral("stopped before it had finished (exit status 2)")},
        {"silent", [](IsolatedOutput&) { for (;;) ::pause(); }, 300,
         QStringLiteral("ran out of time: it gave no answer for 0.3 seconds and was stopped")},
        {"answered", [](IsolatedOutput& out) { out.u8(1); }, 60000, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(runIsolated(c.work, c.quietMs).why().toStdString(), c.why.toStdString());
    }
}
