// Work run in a child process: its answer comes back whole, and a crash or
// a hang of the child is told instead of ending this process. The .xls
// reader runs FreeXL this way, which a damaged workbook could make read
// past its buffer.
#include <gtest/gtest.h>
#include <csignal>
#include <cstring>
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
