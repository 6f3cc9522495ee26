#pragma once
// The caller's work on each item of a long read (making a row's cells, its
// totals and looks) done on a thread of its own while the read goes on with
// the items after it.
//
// An item is handed over by address once the read has put in what the work
// needs, and the read touches it no more until it has been worked: it waits
// for that before the item can move or be used again (waitForHanded, or
// waitForWorked for the first so many). Items are worked one after the other
// in the order handed. Items go over in batches: a wake of the thread for
// each item would cost the read more than the work it hands over.
//
// Below `threshold` items, and where no thread can be had, each item is
// worked as it is handed, on the caller's thread. The first failure of the
// work is rethrown by the next wait; the items taken with it and after it
// are left unworked, and the caller fails its read.
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace tds {

template <class Item>
class WorkAside {
public:
    using Work = std::function<void(int index, Item& item)>;

    WorkAside(Work work, size_t count, size_t threshold = 512) : work_(std::move(work)) {
        if (!work_ || count < threshold) return;
        try {
            worker_ = std::thread([this] { run(); });
        } catch (const std::system_error&) {
            // The caller's thread works each item itself.
        }
    }
    ~WorkAside() {
        {
            std::lock_guard lock(m_);
            stop_ = true;
        }
        handedCv_.notify_one();
        if (worker_.joinable()) worker_.join();
    }
    WorkAside(const WorkAside&) = delete;
    WorkAside& operator=(const WorkAside&) = delete;

    bool aside() const { return worker_.joinable(); }

    void hand(int index, Item& item) {
        if (!work_) return;
        ++handedByCaller_;
        if (!worker_.joinable()) {
            work_(index, item);
            return;
        }
        batch_.push_back({index, &item});
        if (batch_.size() >= kBatch) pass();
    }
    // Returns once every item handed has been worked, rethrowing the first
    // failure of the work.
    void waitForHanded() { waitForWorked(handedByCaller_); }
    // Returns once the first `n` items handed have been worked.
    void waitForWorked(size_t n) {
        if (!worker_.joinable()) return;
        if (n > handedByCaller_) n = handedByCaller_;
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
    void pass() {
        if (batch_.empty()) return;
        {
            std::lock_guard lock(m_);
            queue_.insert(queue_.end(), batch_.begin(), batch_.end());
        }
        batch_.clear();
        handedCv_.notify_one();
    }
    void run() {
        std::vector<Handed> items;
        std::exception_ptr failed;   // once the work fails, nothing more is worked
        for (;;) {
            {
                std::unique_lock lock(m_);
                handedCv_.wait(lock, [&] { return stop_ || !queue_.empty(); });
                if (stop_) return;   // the read is over or failing: what is left stays unworked
                items.swap(queue_);
            }
            // Counted as worked a batch at a time, so that a wait for the
            // first items returns while the later ones taken with them are
            // still being worked.
            size_t counted = 0;
            for (size_t i = 0; i < items.size(); ++i) {
                if (!failed) {
                    try {
                        work_(items[i].index, *items[i].item);
                    } catch (...) {
                        failed = std::current_exception();
                    }
                }
                if (i + 1 - counted == kBatch || i + 1 == items.size()) {
                    {
                        std::lock_guard lock(m_);
                        worked_ += i + 1 - counted;   // the items passed over after a failure count too
                        if (failed && !failure_ && !failureTold_) {
                            failure_ = failed;
                            failureTold_ = true;
                        }
                    }
                    counted = i + 1;
                    workedCv_.notify_one();
                }
            }
            items.clear();
        }
    }

    const Work work_;
    size_t handedByCaller_ = 0;   // the caller's count, batched or passed
    std::vector<Handed> batch_;   // the caller's, not yet passed
    std::mutex m_;
    std::condition_variable handedCv_, workedCv_;
    std::vector<Handed> queue_;   // under m_
    size_t worked_ = 0;           // under m_
    bool stop_ = false;           // under m_
    std::exception_ptr failure_;  // under m_
    bool failureTold_ = false;    // under m_
    std::thread worker_;
};

} // namespace tds
