#pragma once
// The validator's text files: statement files read line by line, reports and
// upload files written with carriage return and line feed after every line.
// Both work on bytes (the statement formats are single-byte text) through
// large buffers, so a file of some hundred megabytes is read and written at
// the speed of the disk.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>
#include <QString>

namespace tds::validator {

class LineReader {
public:
    LineReader() = default;
    ~LineReader();
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    bool open(const QString& path);
    void close();
    bool isOpen() const { return file_ != nullptr; }

    // The next line without its line end (LF, or CR LF); false at the end of
    // the file. `hadLineEnd` tells whether the line was ended (the last line
    // of a file may not be; a lone CR at the very end counts as its end).
    // Lines of any length are returned whole; the view stays valid until the
    // next call.
    bool next(std::string_view& line, bool& hadLineEnd);

private:
    bool fill();
    std::FILE* file_ = nullptr;
    std::vector<char> buffer_;
    std::size_t begin_ = 0, end_ = 0;
    bool eof_ = false;
    std::string carry_;
};

class TextWriter {
public:
    TextWriter() = default;
    ~TextWriter();
    TextWriter(const TextWriter&) = delete;
    TextWriter& operator=(const TextWriter&) = delete;

    // Creates the file anew (an existing one is emptied).
    bool create(const QString& path);
    // false when any write failed or the file could not be closed.
    bool close();
    bool isOpen() const { return file_ != nullptr; }

    void write(std::string_view text);
    // `text`, then CR LF.
    void writeLine(std::string_view text);
    // `text` with every "\n" written as CR LF.
    void writeText(std::string_view text);
    bool failed() const { return failed_; }
    // Bytes written so far (the offset of the next byte).
    std::int64_t position() const { return position_; }
    // Writes `text` over bytes already written at `offset`; the file goes on
    // at its end afterwards.
    void overwrite(std::int64_t offset, std::string_view text);

private:
    std::FILE* file_ = nullptr;
    std::vector<char> buffer_;
    bool failed_ = false;
    std::int64_t position_ = 0;
};

// Removes the file; quiet when there is none.
void removeFile(const QString& path);

} // namespace tds::validator
