#pragma once
// The lines of a statement file after its first, read in blocks of whole
// lines and prepared on worker threads while the run checks the lines
// before them: where each line is, its line value and upload bytes, and the
// check of its fields against their kinds. The run takes the blocks in file
// order and does everything that depends on the lines before (sequences,
// counts, batch values, the response rows) itself.
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>
#include "validator/CRecordReader.h"
#include "validator/RecordLayout.h"
#include "validator/TextFiles.h"

namespace tds::validator {

struct PreparedLine {
    std::size_t begin = 0, length = 0;   // in the block's bytes, without the line end
    std::size_t outBegin = 0;            // its upload bytes in the block's `out`
    std::int64_t value = 0;              // line value; a batch header's own value
    bool batchHeader = false;
    CRecordReader::Precheck precheck;
};

struct PreparedBlock {
    Bytes bytes;
    std::size_t size = 0;
    std::vector<PreparedLine> lines;
    // Every line as the upload file has it: the line, "H" and its value, or
    // for a batch header the line and room for the batch values; CR LF.
    std::string out;
    std::string_view line(const PreparedLine& l) const { return {bytes.data() + l.begin, l.length}; }
};

struct PrepareSetup {
    FileType type = FileType::NS3;
    std::size_t batchRoom = 0;   // bytes kept after a batch header
    // The plans the validator checks records of each type with ("DD", ...).
    std::vector<std::pair<std::string, CRecordReader::Plan>> plans;
};

class LineBlocks {
public:
    // Bytes a block holds: its whole lines, or the start of one longer line.
    static constexpr std::size_t kBlockSize = 1 << 20;

    LineBlocks() = default;
    ~LineBlocks();
    LineBlocks(const LineBlocks&) = delete;
    LineBlocks& operator=(const LineBlocks&) = delete;

    // Reads `file` from where it stands, after the bytes of `pending`
    // (already read from it), on `workers` threads. Takes the file.
    void start(std::FILE* file, std::string pending, PrepareSetup setup, int workers);
    // The next block in file order; nullptr after the last. The block
    // returned before is given back (its views end).
    const PreparedBlock* next();
    // The upload bytes of the block `next` returned, taken from it.
    std::string takeOut() { return taken_ ? std::move(taken_->out) : std::string(); }
    // Room for the upload bytes of a later block in place of those taken.
    void giveOut(std::string&& room) {
        if (taken_) taken_->out = std::move(room);
    }
    // Ends the threads and closes the file (also done by the destructor).
    void stop();
    // True when the lines could not all be read (memory ran out, a read
    // failed): `next` ended before the end of the file.
    bool failed() const;

private:
    void work();
    // Reads the next block of whole lines into `b`; false at the end.
    // A line longer than a block is kept as its start and skipped to its
    // end, so that no line costs more than a block.
    bool read(PreparedBlock& b);
    std::size_t readSome(char* into, std::size_t size);
    void fail(std::uint64_t number);
    void prepare(PreparedBlock& b) const;

    std::FILE* file_ = nullptr;
    PrepareSetup setup_;
    std::vector<std::thread> threads_;

    std::mutex readMutex_;   // one reader at a time: blocks follow each other
    std::string carry_;      // the start of a line the last block ended in
    bool readEnd_ = false;
    std::uint64_t nextRead_ = 0;

    mutable std::mutex mutex_;
    std::condition_variable freed_;   // a block to read into, the end or a stop: the workers
    std::condition_variable ready_;   // the block the run waits for, the end or a failure: the run
    std::deque<std::unique_ptr<PreparedBlock>> free_;
    std::map<std::uint64_t, std::unique_ptr<PreparedBlock>> done_;
    std::uint64_t blockCount_ = UINT64_MAX;   // known once the end is read
    std::uint64_t nextTaken_ = 0;
    std::unique_ptr<PreparedBlock> taken_;
    bool stop_ = false;
    bool failed_ = false;
};

} // namespace tds::validator
