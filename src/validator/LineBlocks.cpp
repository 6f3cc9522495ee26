#include "validator/LineBlocks.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include "validator/Integrity.h"

namespace tds::validator {

LineBlocks::~LineBlocks() { stop(); }

void LineBlocks::start(std::FILE* file, std::string pending, PrepareSetup setup, int workers) {
    stop();
    file_ = file;
    setup_ = std::move(setup);
    carry_ = std::move(pending);
    readEnd_ = file_ == nullptr;
    nextRead_ = 0;
    stop_ = false;
    failed_ = false;
    blockCount_ = UINT64_MAX;
    nextTaken_ = 0;
    const int n = std::max(1, workers);
    try {
        // Enough blocks that every worker has one while the run reads one
        // and the next are waiting.
        for (int i = 0; i < 2 * n + 2; ++i) free_.push_back(std::make_unique<PreparedBlock>());
        for (int i = 0; i < n; ++i) threads_.emplace_back([this] { work(); });
    } catch (...) {
        // Fewer threads than asked still read the whole file; none, or no
        // blocks to read into, and the lines cannot be read.
        if (threads_.empty() || free_.empty()) {
            std::lock_guard<std::mutex> lock(mutex_);
            failed_ = true;
            blockCount_ = 0;
        }
    }
}

void LineBlocks::stop() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    freed_.notify_all();
    ready_.notify_all();
    for (std::thread& t : threads_) t.join();
    threads_.clear();
    if (file_) std::fclose(file_);
    file_ = nullptr;
    done_.clear();
    free_.clear();
    taken_.reset();
}

bool LineBlocks::failed() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return failed_;
}

void LineBlocks::fail(std::uint64_t number) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        failed_ = true;
        blockCount_ = std::min(blockCount_, number);
    }
    freed_.notify_all();
    ready_.notify_all();
}

void LineBlocks::work() {
    // Nothing thrown here may leave the thread: memory that runs out or a
    // read that fails ends the blocks at the one it happened in, and the
    // run reports the lines from there on as unread.
    for (;;) {
        std::unique_ptr<PreparedBlock> b;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            freed_.wait(lock, [&] { return stop_ || failed_ || !free_.empty(); });
            if (stop_ || failed_) return;
            b = std::move(free_.front());
            free_.pop_front();
        }
        std::uint64_t number = 0;
        try {
            bool got = false;
            {
                std::lock_guard<std::mutex> reading(readMutex_);
                number = nextRead_;
                {
                    std::lock_guard<std::mutex> lock(mutex_);
                    if (failed_) return;
                }
                got = read(*b);
                if (got) ++nextRead_;
            }
            if (!got) {
                {
                    std::lock_guard<std::mutex> lock(mutex_);
                    blockCount_ = std::min(blockCount_, number);
                    free_.push_back(std::move(b));
                }
                // The run may wait for the end; the next worker finds it too
                // and passes the block on, until every one has ended.
                ready_.notify_one();
                freed_.notify_one();
                return;
            }
            prepare(*b);
            bool awaited = false;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                done_.emplace(number, std::move(b));
                awaited = number == nextTaken_;
            }
            // Only the block the run waits for wakes it.
            if (awaited) ready_.notify_one();
        } catch (...) {
            fail(number);
            return;
        }
    }
}

std::size_t LineBlocks::readSome(char* into, std::size_t size) {
    const std::size_t n = std::fread(into, 1, size, file_);
    if (n == 0 && std::ferror(file_)) throw std::runtime_error("the statement file could not be read");
    return n;
}

bool LineBlocks::read(PreparedBlock& b) {
    if (readEnd_ && carry_.empty()) return false;
    if (b.bytes.size() != kBlockSize) b.bytes = Bytes(kBlockSize);
    char* d = b.bytes.data();
    // What the last block left is less than a block.
    std::size_t size = carry_.size();
    if (size) std::memcpy(d, carry_.data(), size);
    carry_.clear();
    while (!readEnd_ && size < kBlockSize) {
        const std::size_t n = readSome(d + size, kBlockSize - size);
        if (n == 0) readEnd_ = true;   // the block ends with the file (its last line may be unended)
        size += n;
    }
    if (readEnd_) {
        b.size = size;
        return size > 0;
    }
    // The block ends after its last line end; the rest starts the next.
    std::size_t end = size;
    while (end > 0 && d[end - 1] != '\n') --end;
    if (end > 0) {
        carry_.assign(d + end, size - end);
        b.size = end;
        return true;
    }
    // No line end in a whole block: one line longer than any record. Its
    // start is kept, enough to name it and to tell it is too long even
    // without a carriage return at its end; the rest is skipped, read
    // through the block's own bytes after it.
    constexpr std::size_t kept = std::size_t(kMaxLineLength) + 2;
    char* scratch = d + kept + 1;
    const std::size_t room = kBlockSize - kept - 1;
    for (;;) {
        const std::size_t n = readSome(scratch, room);
        if (n == 0) {
            readEnd_ = true;
            b.size = kept;
            return true;
        }
        if (const char* nl = static_cast<const char*>(std::memchr(scratch, '\n', n))) {
            d[kept] = '\n';
            carry_.assign(nl + 1, std::size_t(scratch + n - (nl + 1)));
            b.size = kept + 1;
            return true;
        }
    }
}

void LineBlocks::prepare(PreparedBlock& b) const {
    b.lines.clear();
    b.out.clear();
    b.out.reserve(b.size + b.size / 8 + 1024);
    const char* d = b.bytes.data();
    std::size_t at = 0;
    while (at < b.size) {
        const char* nl = static_cast<const char*>(std::memchr(d + at, '\n', b.size - at));
        const std::size_t end = nl ? std::size_t(nl - d) : b.size;
        std::size_t length = end - at;
        // CR LF ends a line as LF does; so does a lone CR at the very end.
        if (length && d[at + length - 1] == '\r') --length;
        PreparedLine pl;
        pl.begin = at;
        pl.length = length;
        const std::string_view line(d + at, length);
        pl.outBegin = b.out.size();
        b.out.append(line);
        pl.batchHeader = length >= 11 && line[9] == 'B' && line[10] == 'H';
        if (pl.batchHeader) {
            pl.value = ComputeUploadLineHash(line, setup_.type);
            b.out.append(setup_.batchRoom, '0');
        } else {
            pl.value = ComputeLineHash(line);
            b.out += 'H';
            AppendHashValue(b.out, pl.value);
        }
        b.out += "\r\n";
        if (length >= 11)
            for (const auto& [type, plan] : setup_.plans)
                if (plan && type.size() == 2 && type[0] == line[9] && type[1] == line[10]) {
                    pl.precheck = CRecordReader::Prechecked(*plan, line);
                    break;
                }
        b.lines.push_back(pl);
        at = nl ? end + 1 : b.size;
    }
}

const PreparedBlock* LineBlocks::next() {
    if (threads_.empty()) return nullptr;
    std::unique_lock<std::mutex> lock(mutex_);
    if (taken_) {
        free_.push_back(std::move(taken_));
        freed_.notify_one();
    }
    ready_.wait(lock, [&] { return done_.count(nextTaken_) != 0 || nextTaken_ >= blockCount_; });
    const auto it = done_.find(nextTaken_);
    if (it == done_.end()) return nullptr;
    taken_ = std::move(it->second);
    done_.erase(it);
    ++nextTaken_;
    return taken_.get();
}

} // namespace tds::validator
