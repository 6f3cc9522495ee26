#include "platform/core/keptthreads.h"

#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace tds {

struct KeptThreads::Slot {
    std::mutex m;
    std::condition_variable cv;
    std::function<void()> job;   // under m: the job to run or running
    bool busy = false;           // under m: from tryRun to the job's end
    bool stop = false;           // under m
    bool started = false;        // under m
    std::thread thread;

    void run() {
        std::unique_lock lock(m);
        for (;;) {
            cv.wait(lock, [&] { return stop || job; });
            if (stop) return;
            std::function<void()> j = std::move(job);
            lock.unlock();
            j();   // the job catches what it throws: it hands failures back itself
            lock.lock();
            job = nullptr;
            busy = false;
            cv.notify_all();
        }
    }
};

KeptThreads& KeptThreads::instance() {
    static KeptThreads threads;
    return threads;
}

namespace {

// The rows a load makes on a kept thread come from that thread's pool and
// are freed into it when the window closes. glibc gives a pool other than
// the main one back to the system only when the free space at its end
// passes the trim threshold, and that threshold grows (to 64 MB) with the
// largest block the program freed: after a large grid's rows were freed
// once, a pool kept a load's worth of freed rows resident, and malloc_trim
// gives back the main pool's end only. Fixing both thresholds at glibc's
// defaults keeps the pools giving their ends back as they are freed.
void givePoolsBackAsTheyAreFreed() {
#if defined(__GLIBC__)
    constexpr int kDefaultThreshold = 128 * 1024;
    mallopt(M_MMAP_THRESHOLD, kDefaultThreshold);
    mallopt(M_TRIM_THRESHOLD, kDefaultThreshold);
#endif
}

} // namespace

KeptThreads::KeptThreads() : slots_(new Slot[kThreads]) { givePoolsBackAsTheyAreFreed(); }

KeptThreads::~KeptThreads() {
    for (int t = 0; t < kThreads; ++t) {
        Slot& s = slots_[t];
        {
            std::lock_guard lock(s.m);
            s.stop = true;
        }
        s.cv.notify_all();
        if (s.thread.joinable()) s.thread.join();
    }
    delete[] slots_;
}

bool KeptThreads::tryRun(int t, std::function<void()> job) {
    if (t < 0 || t >= kThreads || !job) return false;
    Slot& s = slots_[t];
    std::lock_guard lock(s.m);
    if (s.busy || s.stop) return false;
    if (!s.started) {
        try {
            s.thread = std::thread([&s] { s.run(); });
        } catch (const std::system_error&) {
            return false;
        }
        s.started = true;
    }
    s.busy = true;
    s.job = std::move(job);
    s.cv.notify_all();
    return true;
}

int KeptThreads::tryRunAny(std::function<void()> job) {
    for (int t = 0; t < kThreads; ++t)
        if (tryRun(t, job)) return t;
    return -1;
}

void KeptThreads::waitFor(int t) {
    if (t < 0 || t >= kThreads) return;
    Slot& s = slots_[t];
    std::unique_lock lock(s.m);
    s.cv.wait(lock, [&] { return !s.busy; });
}

} // namespace tds
