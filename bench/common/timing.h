#pragma once
// The clock every benchmark times with, and the least of a benchmark's
// runs. Apart from bench_common.h (which includes it) so that benchmarks
// without a database (the grid, the validator) can use it.
#include <algorithm>
#include <chrono>
#include <cstdlib>

namespace tds::bench {

using Clock = std::chrono::steady_clock;
inline double msSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

// The time f takes.
template <class F>
double timeMs(F&& f) {
    const auto t0 = Clock::now();
    f();
    return msSince(t0);
}

// The least time of a benchmark's runs (the machine is shared: the quickest
// run is the one least disturbed).
struct Best {
    double ms = 1e18;
    void keep(double t) { ms = std::min(ms, t); }
    template <class F>
    void time(F&& f) { keep(timeMs(f)); }
};

// A benchmark's size: `full` when it is timed, `small` when TDS_BENCH_SMOKE
// is set, where the test suite runs every benchmark's set-up and job once
// to see that they still run (the checks of the files grow, and a set-up
// they refuse would leave a job nobody times).
inline bool smokeRun() {
    static const bool smoke = std::getenv("TDS_BENCH_SMOKE") != nullptr;
    return smoke;
}
inline int benchSize(int full, int small) { return smokeRun() ? small : full; }

} // namespace tds::bench
