#pragma once
// The validator's text files: statement files read line by line, reports and
// upload files written with carriage return and line feed after every line.
// Both work on bytes (the statement formats are single-byte text) through
// large buffers, so a file of some hundred megabytes is read and written at
// the speed of the disk. A writer made with `Background::Thread` hands full
// buffers to a thread of its own that writes them while the caller goes on.
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>
#include <QString>

namespace tds::validator {

// A buffer whose bytes are left unset when it is made: its pages are touched
// only as far as they are used, so a small file costs no large buffer.
class Bytes {
public:
    Bytes() = default;
    explicit Bytes(std::size_t size) : data_(new char[size]), size_(size) {}
    Bytes(Bytes&& other) noexcept : data_(std::move(other.data_)), size_(std::exchange(other.size_, 0)) {}
    Bytes& operator=(Bytes&& other) noexcept {
        data_ = std::move(other.data_);
        size_ = std::exchange(other.size_, 0);
        return *this;
    }
    char* data() { return data_.get(); }
    const char* data() const { return data_.get(); }
    std::size_t size() const { return size_; }

private:
    std::unique_ptr<char[]> data_;
    std::size_t size_ = 0;
};

class LineReader {
public:
    // A line longer than `longest` bytes comes back as its first `longest`
    // + 1 bytes (enough to tell it is too long) and the rest of it is
    // skipped: a line of any length costs no more memory than that.
    explicit LineReader(std::size_t longest = SIZE_MAX) : longest_(longest) {}
    ~LineReader();
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    // Any file that can be read, a pipe too.
    bool open(const QString& path);
    // Only a regular file, as the run opens the statement a user picked: a
    // named pipe or a device (a link to /dev/zero) would hang it. False
    // otherwise, with the reason (openError, notRegular).
    bool openRegular(const QString& path);
    void close();
    bool isOpen() const { return file_ != nullptr; }
    // Why the last openRegular failed; `notRegular` when the path names
    // something other than a regular file.
    const QString& openError() const { return openError_; }
    bool notRegular() const { return notRegular_; }

    // The next line without its line end (LF, or CR LF); false at the end of
    // the file. `hadLineEnd` tells whether the line was ended (the last line
    // of a file may not be; a lone CR at the very end counts as its end).
    // Lines up to the longest given are returned whole; the view stays valid
    // until the next call.
    bool next(std::string_view& line, bool& hadLineEnd);
    // Gives up the file where it stands, with the bytes read from it but not
    // yet returned as lines; the reader is closed afterwards.
    std::FILE* detach(std::string& unread);

private:
    bool adopt(std::FILE* file);
    bool fill();
    // Appends to the carried line no more than the longest line and one byte.
    void carry(const char* data, std::size_t size);
    std::size_t longest_;
    std::FILE* file_ = nullptr;
    Bytes buffer_;
    std::size_t begin_ = 0, end_ = 0;
    bool eof_ = false;
    std::string carry_;
    bool cut_ = false;   // the carried line is longer than the bytes kept of it
    QString openError_;
    bool notRegular_ = false;
};

class TextWriter {
public:
    enum class Background { None, Thread };

    TextWriter() = default;
    ~TextWriter();
    TextWriter(const TextWriter&) = delete;
    TextWriter& operator=(const TextWriter&) = delete;

    // Creates the file anew (an existing one is emptied).
    bool create(const QString& path, Background background = Background::None);
    // false when any write failed or the file could not be closed.
    bool close();
    bool isOpen() const { return file_ != nullptr; }

    void write(std::string_view text) {
        if (text.size() <= buffer_.size() - used_) {
            std::char_traits<char>::copy(buffer_.data() + used_, text.data(), text.size());
            used_ += text.size();
            position_ += std::int64_t(text.size());
        } else {
            writeLong(text);
        }
    }
    // Writes `text`, taking it: a writer with a thread of its own writes a
    // long text from where it stands instead of copying it.
    void writeOwned(std::string&& text);
    // An empty text whose room a text taken earlier had, once the thread
    // has written it: a caller that fills texts of some megabytes again and
    // again reuses their memory instead of making (and faulting in) new.
    bool takeSpareText(std::string& into);
    // `text`, then CR LF.
    void writeLine(std::string_view text);
    // `text` with every "\n" written as CR LF.
    void writeText(std::string_view text);
    bool failed() const;
    // Why the create or a write failed, as the system says it ("No space
    // left on device", "Read-only file system").
    QString errorText() const;
    // Bytes written so far (the offset of the next byte).
    std::int64_t position() const { return position_; }
    // Writes `text` over bytes already written at `offset`; the file goes on
    // at its end afterwards.
    void overwrite(std::int64_t offset, std::string_view text);

private:
    void writeLong(std::string_view text);
    // Hands the buffer to the file (or the writing thread).
    void flushBuffer();
    // Waits until the thread has written everything handed to it.
    void drain();
    void writeBehind();
    void writeOut(const char* data, std::size_t size);
    // Marks the writer failed, keeping the first failure's errno.
    void fail(int err);

    std::FILE* file_ = nullptr;
    Bytes buffer_;
    std::size_t used_ = 0;
    bool failed_ = false;
    int error_ = 0;   // errno of the first failure
    std::int64_t position_ = 0;

    std::thread thread_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    // Handed to the thread: a full buffer, or a caller's text taken whole.
    struct Piece {
        Bytes bytes;
        std::string text;
        std::size_t size = 0;
        const char* data() const { return text.empty() ? bytes.data() : text.data(); }
    };
    void handOver(Piece piece);
    std::deque<Piece> pending_;
    std::deque<Bytes> spare_;
    std::deque<std::string> spareTexts_;
    std::size_t inFlight_ = 0;   // handed to the thread, not yet in the file
    bool stop_ = false;
    bool threadFailed_ = false;
    int threadError_ = 0;
};

// Lets go of a file that is about to be written anew. Emptying or removing
// a file of some hundred megabytes takes the system a while (its cached
// pages are dropped with it): a plain file with a single name that could be
// opened for writing is held open, its name removed, and let go on a thread
// of its own while the caller writes the new file. Anything else is left as
// it is, for the caller's create to empty (or to fail on) as before.
class FileRelease {
public:
    FileRelease() = default;
    ~FileRelease() { wait(); }
    FileRelease(const FileRelease&) = delete;
    FileRelease& operator=(const FileRelease&) = delete;

    // True when the file at `path` was taken (its name is gone).
    bool start(const QString& path);
    // Waits until the file taken is let go.
    void wait();

private:
    std::thread thread_;
};

// Removes the file; quiet when there is none.
void removeFile(const QString& path);

} // namespace tds::validator
