#pragma once
// One validation of one statement file: opens the input, recognises the file
// type from its first line, feeds every line to the validator of that type,
// writes the response file (every fault, or the summary of a valid file),
// the PAN report and, for a valid file, the upload file with its integrity
// values. The outcome is told through the messenger, one text at a time.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include <QDate>
#include <QString>
#include "validator/CRecordReader.h"
#include "validator/TextFiles.h"

namespace tds::validator {

struct PreparedLine;

// The version text the run stamps into batch headers, and the one shown.
inline constexpr const char* kRunVersion = "2.049";
inline constexpr const char* kShownVersion = "2.052";
// "V" + the version + "00000" twice: 16 characters.
QString versionStamp(const QString& version = QString::fromLatin1(kRunVersion));

// `path` with its file name's extension (from the name's last ".") replaced
// by `suffix`, in the file's own folder; a name without one gets the suffix.
QString derivedPath(const QString& path, const QString& suffix);

class CValidationSession {
public:
    enum class MessageKind { Information, Error };
    using Messenger = std::function<void(const QString& text, MessageKind kind)>;
    using Clock = std::function<QDate()>;

    // `today` gives the local date of the run (the system's by default).
    explicit CValidationSession(Messenger messenger = {}, Clock today = {});
    ~CValidationSession();
    CValidationSession(const CValidationSession&) = delete;
    CValidationSession& operator=(const CValidationSession&) = delete;

    void SetInputPath(const QString& path) { inputPath_ = path; }
    void SetResponsePath(const QString& path) { responsePath_ = path; }
    // Also derives the work path.
    void SetUploadPath(const QString& path);
    void setVersionStamp(const QString& stamp) { versionStamp_ = stamp.toStdString(); }
    // Off: every record is checked field by field (see CRecordReader::quickChecks).
    void setQuickChecks(bool on) { quickChecks_ = on; }

    const QString& workPath() const { return workPath_; }
    QString panReportPath() const { return derivedPath(responsePath_, QStringLiteral("_pan.txt")); }

    // 1 when the file was read to its end (valid or not); -1 when the run
    // stopped early. Every outcome has been told through the messenger.
    int Run();

    int failed() const { return failed_; }

private:
    void tell(const QString& text, MessageKind kind = MessageKind::Information);
    bool openPanReport();
    void writePanLine(std::string_view row);
    // The integrity steps of one line of a file that is still valid.
    void integrityHeader(std::string_view line);
    void integrityLine(std::string_view line, const PreparedLine& prepared, std::int64_t blockOffset);
    void completeBatch(std::size_t index);
    bool writeUploadFile();
    // Closes the response file; one the disk did not take whole is removed
    // and told (false).
    bool responseClosed();
    void discardAll();

    Messenger messenger_;
    Clock today_;
    QString inputPath_, responsePath_, uploadPath_, workPath_, panPath_;
    QString uploadError_;   // why the upload file could not be put in place
    std::string versionStamp_;
    // A line longer than any record is kept only as far as it shows that.
    LineReader input_{std::size_t(kMaxLineLength)};
    TextWriter upload_, work_, pan_;
    std::unique_ptr<CRecordReader> reader_;
    FileType fileType_ = FileType::NS3;
    bool quickChecks_ = true;
    int failed_ = 0;
    int discardOutputs_ = 0;
    int fileKind_ = 0;
    int paperReturn_ = 0;
    bool panOpen_ = false;
    std::int64_t deducteeCounter_ = 0;

    // Integrity state; one entry per batch, as many batches as the file has.
    std::int64_t lineCounter_ = 1;
    std::int64_t batchIndex_ = -1;
    std::vector<std::int64_t> batchValueA_, batchSuffixValueB_, batchFinalValueC_;
    std::int64_t batchSum_ = 0;
    std::int64_t headerPosition_ = 0;
    std::vector<std::int64_t> batchHeaderOffset_;   // where each header's values go in the work file
    std::string suffixText_;
    std::string workLine_;
};

} // namespace tds::validator
