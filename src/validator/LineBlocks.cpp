#include "validator/LineBlocks.h"

#include <algorithm>
#include <cstring>
#include "validator/Integrity.h"

namespace tds::validator {

namespace {
constexpr std::size_t kBlockSize = 1 << 20;
} // namespace

LineBlocks::~LineBlocks() { stop(); }

void LineBlocks::start(std::FILE* file, std::string pending, PrepareSetup setup, int workers) {
    stop();
    file_ = file;
    setup_ = std::move(setup);
    carry_ = std::move(pending);
    readEnd_ = file_ == nullptr;
    nextRead_ = 0;
    stop_ = false;
    blockCount_ = UINT64_MAX;
    nextTaken_ = 0;
    const int n = std::max(1, workers);
    // Enough blocks that every worker has one while the run reads one and
    // the next are waiting.
    for (int i = 0; i < 2 * n + 2; ++i) free_.push_back(std::make_unique<PreparedBlock>());
    for (int i = 0; i < n; ++i) threads_.emplace_back([this] { work(); });
}

void LineBlocks::stop() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    changed_.notify_all();
    for (std::thread& t : threads_) t.join();
    threads_.clear();
    if (file_) std::fclose(file_);
    file_ = nullptr;
    done_.clear();
    free_.clear();
    taken_.reset();
}

void LineBlocks::work() {
    for (;;) {
        std::unique_ptr<PreparedBlock> b;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            changed_.wait(lock, [&] { return stop_ || !free_.empty(); });
            if (stop_) return;
            b = std::move(free_.front());
            free_.pop_front();
        }
        bool got = false;
        std::uint64_t number = 0;
        {
            std::lock_guard<std::mutex> reading(readMutex_);
            got = read(*b);
            number = nextRead_;
            if (got) ++nextRead_;
        }
        if (!got) {
            {
                std::lock_guard<std::mutex> lock(mutex_);
                blockCount_ = number;
                free_.push_back(std::move(b));
            }
            changed_.notify_all();
            return;
        }
        prepare(*b);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            done_.emplace(number, std::move(b));
        }
        changed_.notify_all();
    }
}

bool LineBlocks::read(PreparedBlock& b) {
    if (readEnd_ && carry_.empty()) return false;
    std::size_t capacity = std::max(kBlockSize, 2 * carry_.size());
    if (b.bytes.size() < capacity) b.bytes = Bytes(capacity);
    capacity = b.bytes.size();
    std::size_t size = carry_.size();
    if (size) std::memcpy(b.bytes.data(), carry_.data(), size);
    carry_.clear();
    while (!readEnd_) {
        const std::size_t n = std::fread(b.bytes.data() + size, 1, capacity - size, file_);
        if (n == 0) {
            readEnd_ = true;   // the block ends with the file (its last line may be unended)
            break;
        }
        // The block ends after its last line end; the rest starts the next.
        std::size_t end = size + n;
        const std::size_t scannedFrom = size;
        size = end;
        while (end > scannedFrom && b.bytes.data()[end - 1] != '\n') --end;
        if (end > scannedFrom) {
            carry_.assign(b.bytes.data() + end, size - end);
            size = end;
            break;
        }
        if (size == capacity) {
            // One line longer than the block: the block grows.
            Bytes wider(capacity * 2);
            std::memcpy(wider.data(), b.bytes.data(), size);
            b.bytes = std::move(wider);
            capacity = b.bytes.size();
        }
    }
    b.size = size;
    return size > 0;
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
        changed_.notify_all();
    }
    changed_.wait(lock, [&] { return done_.count(nextTaken_) != 0 || nextTaken_ >= blockCount_; });
    const auto it = done_.find(nextTaken_);
    if (it == done_.end()) return nullptr;
    taken_ = std::move(it->second);
    done_.erase(it);
    ++nextTaken_;
    return taken_.get();
}

} // namespace tds::validator
