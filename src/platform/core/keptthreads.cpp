#include "platform/core/keptthreads.h"

#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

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

KeptThreads::KeptThreads() : slots_(new Slot[kThreads]) {}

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
