// Work handed aside during a read: each item worked once, in the order
// handed; a wait returns only once the items it waits for are worked, and
// a failure of the work fails the next wait.
#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/workaside.h"

using tds::WorkAside;

namespace {

// Until `released`, the work holds at item `heldAt`.
struct Held {
    std::atomic<bool> released{false};
    std::atomic<int> worked{0};
};

} // namespace

TEST(WorkAside, AWaitReturnsOnceTheItemsItWaitsForAreWorkedAndNoSooner) {
    constexpr int kItems = 300, kHeldAt = 200;
    std::vector<int> items(kItems, 0);
    Held held;
    std::vector<int> order;   // written by the work's thread only
    WorkAside<int> work(
        [&](int index, int& item, int) {
            if (index == kHeldAt)
                while (!held.released) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            order.push_back(index);
            item = index + 1;
            ++held.worked;
        },
        kItems, 1);
    ASSERT_EQ(work.threads(), 1);
    for (int i = 0; i < kItems; ++i) work.hand(i, items[size_t(i)]);

    // The items before the held one are worked while it is held.
    work.waitForWorked(150);
    EXPECT_FALSE(held.released);
    for (int i = 0; i < 150; ++i) ASSERT_EQ(items[size_t(i)], i + 1) << i;
    EXPECT_LE(held.worked.load(), kHeldAt);

    // A wait past it returns only once it has been let go.
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        held.released = true;
    });
    work.waitForWorked(kHeldAt + 1);
    EXPECT_TRUE(held.released);
    for (int i = 0; i <= kHeldAt; ++i) ASSERT_EQ(items[size_t(i)], i + 1) << i;
    work.waitForHanded();
    release.join();
    ASSERT_EQ(int(order.size()), kItems);
    for (int i = 0; i < kItems; ++i) EXPECT_EQ(order[size_t(i)], i);
}

TEST(WorkAside, AFailureOfTheWorkFailsTheNextWaitOnceOnOrOffTheThread) {
    for (const size_t threshold : {size_t(1), size_t(100000)}) {
        SCOPED_TRACE(threshold);
        std::vector<int> items(700, 0);
        WorkAside<int> work(
            [&](int index, int& item, int) {
                if (index == 500) throw std::runtime_error("row 500");
                item = 1;
            },
            items.size(), threshold);
        EXPECT_EQ(work.threads(), threshold == 1 ? 1 : 0);
        bool failed = false;
        try {
            for (int i = 0; i < int(items.size()); ++i) work.hand(i, items[size_t(i)]);
            work.waitForHanded();
        } catch (const std::runtime_error& e) {
            failed = true;
            EXPECT_STREQ(e.what(), "row 500");
        }
        EXPECT_TRUE(failed);
        for (int i = 0; i < 500; ++i) ASSERT_EQ(items[size_t(i)], 1) << i;
        EXPECT_EQ(items[500], 0);
    }
}

// A read's work started while another read's work is alive further up the
// stack (a window's event handled during a long load): each is worked, the
// later on threads of its own where the kept ones are busy, and neither
// waits for the other.
TEST(WorkAside, WorkStartedWhileAnotherIsAliveIsWorkedBesideIt) {
    std::vector<int> outerItems(1000, 0), innerItems(1000, 0);
    const std::thread::id caller = std::this_thread::get_id();
    std::atomic<bool> outerOnCaller{false}, innerOnCaller{false};
    WorkAside<int> outer(
        [&](int, int& item, int) {
            if (std::this_thread::get_id() == caller) outerOnCaller = true;
            item = 1;
        },
        outerItems.size(), 1, 2);
    EXPECT_EQ(outer.threads(), 2);
    for (int i = 0; i < 500; ++i) outer.hand(i, outerItems[size_t(i)]);
    {
        WorkAside<int> inner(
            [&](int, int& item, int) {
                if (std::this_thread::get_id() == caller) innerOnCaller = true;
                item = 2;
            },
            innerItems.size(), 1, 1);
        EXPECT_EQ(inner.threads(), 1);
        for (int i = 0; i < int(innerItems.size()); ++i) inner.hand(i, innerItems[size_t(i)]);
        inner.waitForHanded();
    }
    for (int i = 500; i < int(outerItems.size()); ++i) outer.hand(i, outerItems[size_t(i)]);
    outer.waitForHanded();
    for (const int v : outerItems) ASSERT_EQ(v, 1);
    for (const int v : innerItems) ASSERT_EQ(v, 2);
    EXPECT_FALSE(outerOnCaller);
    EXPECT_FALSE(innerOnCaller);
}
