// Memory a job on a kept thread allocated, and the program freed, goes
// back to the system: a window that closes gives back the rows its load
// made aside, however large a block was freed before.
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/keptthreads.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

using tds::KeptThreads;

namespace {

double residentMb() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

} // namespace

TEST(KeptThreads, WhatAJobAsideAllocatedGoesBackToTheSystemOnceFreed) {
#if !defined(__GLIBC__)
    GTEST_SKIP() << "the pools' thresholds are glibc's";
#else
    KeptThreads& threads = KeptThreads::instance();
    // A large block freed, as a large grid's row table is: with glibc's
    // thresholds left to grow, this raises the trim threshold to 64 MB.
    {
        void* large = std::malloc(30u << 20);
        ASSERT_NE(large, nullptr);
        static_cast<volatile char*>(large)[0] = 1;
        std::free(large);
    }
    malloc_trim(0);
    const double before = residentMb();

    // 48 MB of cells made on a kept thread, each of a size no fast list
    // keeps, then freed here as a closing window frees its rows.
    constexpr size_t kBlocks = 96 * 1024, kBlock = 512;
    std::vector<std::unique_ptr<char[]>> blocks(kBlocks);
    const int t = threads.tryRunAny([&] {
        for (auto& b : blocks) {
            b.reset(new char[kBlock]);
            for (size_t i = 0; i < kBlock; i += 64) b[i] = char(i);
        }
    });
    ASSERT_GE(t, 0) << "no kept thread was idle";
    threads.waitFor(t);
    const double made = residentMb();
    ASSERT_GT(made - before, 40.0) << "the cells were not made resident";
    blocks.clear();
    malloc_trim(0);
    EXPECT_LT(residentMb() - before, 8.0) << "resident: " << before << " MB before, " << made << " MB with the cells";
#endif
}
