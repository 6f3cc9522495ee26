#pragma once
// The clock every benchmark times with, and how a job is set beside its
// baseline: both run alternately, after one warm-up run of each, several
// times; each side's median is kept, and the ratio printed is the ratio of
// the medians, with its spread (the lowest and highest ratio of one run's
// job to the same run's baseline). On a shared machine one run of each
// swings by half from run to run; medians of alternated runs do not, and the
// spread says how far one run could be trusted. Apart from bench_common.h
// (which includes it) so that benchmarks without a database (the grid, the
// validator) can use it.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <vector>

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

// A benchmark's size: `full` when it is timed, `small` when TDS_BENCH_SMOKE
// is set, where the test suite runs every benchmark's set-up and job once
// to see that they still run (the checks of the files grow, and a set-up
// they refuse would leave a job nobody times).
inline bool smokeRun() {
    static const bool smoke = std::getenv("TDS_BENCH_SMOKE") != nullptr;
    return smoke;
}
inline int benchSize(int full, int small) { return smokeRun() ? small : full; }

// The timed runs of each side after the warm-up: 5, or TDS_BENCH_RUNS when
// set; one in a smoke run. Fewer than 5 (a profiler's run) have no warm-up.
inline int benchRuns() {
    if (smokeRun()) return 1;
    const char* runs = std::getenv("TDS_BENCH_RUNS");
    return runs ? std::max(1, std::atoi(runs)) : 5;
}
inline bool benchWarmUp() { return benchRuns() >= 5; }

// The times of one job (or one baseline) over a benchmark's runs.
class Series {
public:
    void keep(double ms) { runs_.push_back(ms); }
    template <class F>
    void time(F&& f) { keep(timeMs(f)); }
    void clear() { runs_.clear(); }
    const std::vector<double>& runs() const { return runs_; }
    // The median of the runs (the mean of the middle two of an even count).
    double ms() const {
        if (runs_.empty()) return 0;
        std::vector<double> s = runs_;
        std::sort(s.begin(), s.end());
        const size_t n = s.size();
        return n % 2 ? s[n / 2] : (s[n / 2 - 1] + s[n / 2]) / 2;
    }
    double lowest() const { return runs_.empty() ? 0 : *std::min_element(runs_.begin(), runs_.end()); }
    double highest() const { return runs_.empty() ? 0 : *std::max_element(runs_.begin(), runs_.end()); }

private:
    std::vector<double> runs_;
};

// A job beside its baseline: the ratio of their medians, and the lowest and
// highest ratio of one run's job to the same run's baseline.
struct Ratio {
    double ofMedians = 0, lowest = 0, highest = 0;
    int runs = 0;
};
inline Ratio ratioOf(const Series& job, const Series& baseline) {
    Ratio r;
    r.ofMedians = baseline.ms() > 0 ? job.ms() / baseline.ms() : 0;
    const size_t n = std::min(job.runs().size(), baseline.runs().size());
    r.runs = int(n);
    for (size_t i = 0; i < n; ++i) {
        const double x = baseline.runs()[i] > 0 ? job.runs()[i] / baseline.runs()[i] : 0;
        r.lowest = i == 0 ? x : std::min(r.lowest, x);
        r.highest = i == 0 ? x : std::max(r.highest, x);
    }
    return r;
}

// Runs `run(i)` once as a warm-up (i = 0; what the series kept is then
// dropped) and then benchRuns() times (i = 1, 2, ...). Each run times every
// side once; inOrder below puts the sides in turn first.
template <class Run>
void alternate(std::initializer_list<Series*> series, Run&& run) {
    if (benchWarmUp()) {
        run(0);
        for (Series* s : series) s->clear();
    }
    for (int i = 1; i <= benchRuns(); ++i) run(i);
}

// a then b in an odd run, b then a in an even one, so that neither side
// always runs on the other's leavings (a warm cache, a dirty page cache).
template <class A, class B>
void inOrder(int run, A&& a, B&& b) {
    if (run % 2) {
        a();
        b();
    } else {
        b();
        a();
    }
}

// "  <label>: medians <job> ms / <baseline> ms, ratio lowest-highest over n
// runs" under a benchmark's ratio line.
inline void printSpread(const char* label, const Series& job, const Series& baseline) {
    const Ratio r = ratioOf(job, baseline);
    std::printf("  spread (%s): medians %.1f ms / %.1f ms, ratio %.2f-%.2f x over %d alternated runs\n", label,
                job.ms(), baseline.ms(), r.lowest, r.highest, r.runs);
}

} // namespace tds::bench
