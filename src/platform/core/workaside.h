#pragma once
// The caller's work on each item of a long read (making a row's cells, its
// totals and looks) done on threads of their own while the read goes on
// with the items after it.
//
// An item is handed over by address once the read has put in what the work
// needs, and the read touches it no more until it has been worked: it waits
// for that before the item can move or be used again (waitForHanded, or
// waitForWorked for the first so many handed). Items go over in batches: a
// wake of a thread for each item would cost the read more than the work it
// hands over. With one thread the items are worked in the order handed;
// with more, each thread works whole batches, and the work is told which
// thread it runs on (0 to threads - 1), for what it keeps of its own.
//
// The threads are the program's kept ones (KeptThreads), so that the memory
// one read's work takes is taken again by the next; one busy with another
// read's work further up the stack is stood in for by a thread of this
// read's own. Below `threshold` items, and where no thread can be had, each
// item is worked as it is handed, on the caller's thread (as thread 0). The first
// failure of the work is rethrown by the next wait; nothing more is worked
// after it, and the caller fails its read.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "platform/core/keptthreads.h"

namespace tds {

template <class Item>
class WorkAside {
public:
    using Work = std::function<void(int index, Item& item, int thread)>;

    WorkAside(Work work, size_t count, size_t threshold = 512, int threads = 1) : work_(std::move(work)) {
        if (!work_ || count < threshold) return;
        for (int t = 0; t < threads; ++t) {
            if (KeptThreads::instance().tryRun(t, [this, t] { run(t); })) {
                kept_.push_back(t);
                continue;
            }
            try {
                workers_.emplace_back([this, t] { run(t); });
            } catch (const std::system_error&) {
                break;   // the threads there are do the work
            }
        }
    }
    ~WorkAside() {
        {
            std::lock_guard lock(m_);
            stop_ = true;
        }
        handedCv_.notify_all();
        for (const int t : kept_) KeptThreads::instance().waitFor(t);
        for (std::thread& t : workers_) t.join();
    }
    WorkAside(const WorkAside&) = delete;
    WorkAside& operator=(const WorkAside&) = delete;

    // How many threads work aside (0: the caller's thread works each item).
    int threads() const { return int(kept_.size() + workers_.size()); }

    void hand(int index, Item& item) {
        if (!work_) return;
        ++handed_;
        if (threads() == 0) {
            work_(index, item, 0);
            return;
        }
        batch_.push_back({index, &item});
        if (batch_.size() >= kBatch) pass();
    }
    // Returns once every item handed has been worked, rethrowing the first
    // failure of the work.
    void waitForHanded() { waitForWorked(handed_); }
    // Returns once the first `n` items handed have been worked.
    void waitForWorked(size_t n) {
        if (threads() == 0) return;
        if (n > handed_) n = handed_;
        std::unique_lock lock(m_);
        if (worked_ < n) {
            lock.unlock();
            pass();
            lock.lock();
            workedCv_.wait(lock, [&] { return worked_ >= n || failure_; });
        }
        if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
    }

private:
    static constexpr size_t kBatch = 64;
    struct Handed {
        int index;
        Item* item;
    };
    struct Batch {
        size_t first = 0;   // the place among the items handed of its first
        std::vector<Handed> items;
    };
    void pass() {
        if (batch_.empty()) return;
        {
            std::lock_guard lock(m_);
            queue_.push_back({passed_, std::move(batch_)});
            passed_ += queue_.back().items.size();
        }
        batch_.clear();
        handedCv_.notify_one();
    }
    void run(int thread) {
        for (;;) {
            Batch b;
            {
                std::unique_lock lock(m_);
                handedCv_.wait(lock, [&] { return stop_ || !queue_.empty(); });
                if (stop_) return;   // the read is over or failing: what is left stays unworked
                b = std::move(queue_.front());
                queue_.pop_front();
            }
            std::exception_ptr failed;
            for (const Handed& h : b.items) {
                if (failedOnce_) break;   // nothing is worked after a failure
                try {
                    work_(h.index, *h.item, thread);
                } catch (...) {
                    failed = std::current_exception();
                    break;
                }
            }
            {
                std::lock_guard lock(m_);
                if (failed && !failedOnce_) {
                    failure_ = failed;
                    failedOnce_ = true;
                }
                // The items are worked up to the first batch not yet done.
                done_[b.first] = b.items.size();
                for (auto it = done_.begin(); it != done_.end() && it->first == worked_; it = done_.erase(it))
                    worked_ += it->second;
            }
            workedCv_.notify_all();
        }
    }

    const Work work_;
    size_t handed_ = 0;           // the caller's count, batched or passed
    std::vector<Handed> batch_;   // the caller's, not yet passed
    std::mutex m_;
    std::condition_variable handedCv_, workedCv_;
    std::deque<Batch> queue_;          // under m_
    size_t passed_ = 0;                // under m_
    std::map<size_t, size_t> done_;    // under m_: batches done after one not yet done
    size_t worked_ = 0;                // under m_: the first so many handed are worked
    bool stop_ = false;                // under m_
    std::exception_ptr failure_;       // under m_
    std::atomic<bool> failedOnce_{false};   // set once, under m_
    std::vector<int> kept_;              // the kept threads working for it
    std::vector<std::thread> workers_;   // its own, standing in for busy kept ones
};

} // namespace tds
