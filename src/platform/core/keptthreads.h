#pragma once
// A few threads kept for work aside for the life of the program.
//
// A thread's allocations come from a pool of memory of its own, kept with
// the thread. The rows one load makes on a kept thread are freed into its
// pool, and the next load, made on the same thread, takes that memory
// again. Threads started afresh for each load would be given other pools,
// and the memory freed into the old ones would lie idle beside the new.
// What the pools free at their ends goes back to the system as it is freed
// (the first use of the threads fixes the allocator's trim threshold).
#include <functional>

namespace tds {

class KeptThreads {
public:
    static constexpr int kThreads = 4;
    static KeptThreads& instance();

    // Runs `job` on kept thread `t` (0 to kThreads - 1) when that thread is
    // idle, and says so; false when it is busy with another job (a job
    // started while another waits further up the stack) or cannot be had.
    bool tryRun(int t, std::function<void()> job);
    // The same on whichever kept thread is idle, the lowest first: the
    // thread it runs on, or -1 when none is.
    int tryRunAny(std::function<void()> job);
    // Returns once the job started on thread `t` has ended.
    void waitFor(int t);

    KeptThreads(const KeptThreads&) = delete;
    KeptThreads& operator=(const KeptThreads&) = delete;

private:
    KeptThreads();
    ~KeptThreads();
    struct Slot;
    Slot* slots_;
};

} // namespace tds
