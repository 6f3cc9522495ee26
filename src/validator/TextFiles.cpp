#include "validator/TextFiles.h"

#include <cstring>
#include <QFile>

namespace tds::validator {

namespace {
constexpr std::size_t kBufferSize = 1 << 20;

std::FILE* openFile(const QString& path, const char* mode) {
    if (path.isEmpty()) return nullptr;
    return std::fopen(QFile::encodeName(path).constData(), mode);
}
} // namespace

LineReader::~LineReader() { close(); }

bool LineReader::open(const QString& path) {
    close();
    file_ = openFile(path, "rb");
    if (!file_) return false;
    buffer_.resize(kBufferSize);
    begin_ = end_ = 0;
    eof_ = false;
    carry_.clear();
    return true;
}

void LineReader::close() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
}

bool LineReader::fill() {
    if (eof_ || !file_) return false;
    begin_ = 0;
    end_ = std::fread(buffer_.data(), 1, buffer_.size(), file_);
    if (end_ == 0) eof_ = true;
    return end_ > 0;
}

bool LineReader::next(std::string_view& line, bool& hadLineEnd) {
    carry_.clear();
    bool carrying = false;
    for (;;) {
        if (begin_ == end_ && !fill()) {
            if (!carrying) return false;
            hadLineEnd = false;
            // A file that ends in a lone carriage return ends its last line.
            if (!carry_.empty() && carry_.back() == '\r') carry_.pop_back();
            line = carry_;
            return true;
        }
        const char* start = buffer_.data() + begin_;
        const std::size_t avail = end_ - begin_;
        const char* nl = static_cast<const char*>(std::memchr(start, '\n', avail));
        if (!nl) {
            carry_.append(start, avail);
            carrying = true;
            begin_ = end_;
            continue;
        }
        const std::size_t n = std::size_t(nl - start);
        begin_ += n + 1;
        hadLineEnd = true;
        if (carrying) {
            carry_.append(start, n);
            if (!carry_.empty() && carry_.back() == '\r') carry_.pop_back();
            line = carry_;
        } else {
            line = std::string_view(start, n);
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        }
        return true;
    }
}

TextWriter::~TextWriter() { close(); }

bool TextWriter::create(const QString& path) {
    close();
    failed_ = false;
    position_ = 0;
    file_ = openFile(path, "wb");
    if (!file_) return false;
    buffer_.resize(kBufferSize);
    std::setvbuf(file_, buffer_.data(), _IOFBF, buffer_.size());
    return true;
}

bool TextWriter::close() {
    if (!file_) return !failed_;
    if (std::fflush(file_) != 0 || std::ferror(file_)) failed_ = true;
    if (std::fclose(file_) != 0) failed_ = true;
    file_ = nullptr;
    return !failed_;
}

void TextWriter::write(std::string_view text) {
    if (!file_ || text.empty()) return;
    if (std::fwrite(text.data(), 1, text.size(), file_) != text.size()) failed_ = true;
    position_ += std::int64_t(text.size());
}

void TextWriter::overwrite(std::int64_t offset, std::string_view text) {
    if (!file_) return;
    if (std::fflush(file_) != 0 || fseeko(file_, off_t(offset), SEEK_SET) != 0 ||
        std::fwrite(text.data(), 1, text.size(), file_) != text.size() || std::fflush(file_) != 0 ||
        fseeko(file_, 0, SEEK_END) != 0)
        failed_ = true;
}

void TextWriter::writeLine(std::string_view text) {
    write(text);
    write("\r\n");
}

void TextWriter::writeText(std::string_view text) {
    std::size_t from = 0;
    for (;;) {
        const std::size_t nl = text.find('\n', from);
        if (nl == std::string_view::npos) {
            write(text.substr(from));
            return;
        }
        write(text.substr(from, nl - from));
        write("\r\n");
        from = nl + 1;
    }
}

void removeFile(const QString& path) {
    if (!path.isEmpty()) QFile::remove(path);
}

} // namespace tds::validator
