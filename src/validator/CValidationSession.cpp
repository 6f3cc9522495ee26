#include "validator/CValidationSession.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <thread>
#include <QFile>
#include <QFileInfo>
#include "validator/Integrity.h"
#include "validator/LineBlocks.h"
#include "validator/NonSalaryValidators.h"
#include "validator/SalaryValidators.h"

namespace tds::validator {

namespace {

const char* const kResponseDashes =
    "|-----------------------|-----------|-------------|------------------------------------------";
const char* const kPanDashes = "|-----------|---------------------|--------------------------|";
const char* const kEndOfFileLine = "000000000FE123456789";
// The older types are accepted only before this day.
const QDate kOlderTypesEnd(2005, 5, 1);
// After a batch header's version stamp: "HR" A, "H" B, "HF" C.
constexpr std::size_t kBatchValuesLength = 2 + 20 + 1 + 20 + 2 + 20;

std::unique_ptr<CRecordReader> validatorFor(FileType t, QDate today) {
    switch (t) {
    case FileType::NS1: return std::make_unique<CValidatorNS1>(today);
    case FileType::PN3: return std::make_unique<CValidatorPN3>(today);
    case FileType::SL1: return std::make_unique<CValidatorSL1>(today);
    case FileType::PS3: return std::make_unique<CValidatorPS3>(today);
    case FileType::SL3: return std::make_unique<CValidatorSL3>(today);
    case FileType::NS3: return std::make_unique<CValidatorNS3>(today);
    }
    return nullptr;
}

int kindOf(FileType t) {
    switch (t) {
    case FileType::NS1: return 3;
    case FileType::SL1: return 4;
    case FileType::PN3: return 5;
    case FileType::PS3: return 6;
    case FileType::SL3: return 7;
    case FileType::NS3: return 8;
    }
    return 0;
}

// The refusal of a file type, with the types this run checks: a statement
// file of another layout (the current one, say) is told apart at once.
QString invalidFileTypeMessage(QDate today) {
    QString types = QStringLiteral("NS3, SL3, PN3 and PS3");
    if (today < kOlderTypesEnd) types = QStringLiteral("NS3, SL3, PN3, PS3, NS1 and SL1");
    return QStringLiteral("Invalid File Type\n\nRetcheck checks statement files of the older fixed-width layouts "
                          "only, of the file types ") +
           types +
           QStringLiteral(", named in columns 12 to 14 of the first line. A statement file of the current "
                          "layout is not checked here.");
}

std::string_view recordType(std::string_view line) { return line.size() >= 11 ? line.substr(9, 2) : std::string_view(); }

QString samePlace(const QString& path) { return QFileInfo(path).absoluteFilePath(); }

// Threads that prepare the lines beside the one that checks them in order:
// reading and preparing cost some three times the checks, so up to four,
// and no more than the file has blocks of lines to give them.
int workerCount(std::int64_t fileSize) {
    const unsigned cores = std::thread::hardware_concurrency();
    const std::int64_t blocks = std::max<std::int64_t>(0, fileSize) / LineBlocks::kBlockSize + 1;
    return int(std::min<std::int64_t>(blocks, std::clamp(cores > 1 ? cores - 1 : 1u, 1u, 4u)));
}

} // namespace

QString versionStamp(const QString& version) {
    return QStringLiteral("V") + version + QStringLiteral("00000") + QStringLiteral("00000");
}

QString derivedPath(const QString& path, const QString& suffix) {
    const qsizetype slash = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    const qsizetype dot = path.lastIndexOf(u'.');
    // Only a dot inside the file name (not its first character) starts the
    // extension; a dot in a folder's name is left alone.
    if (dot > slash + 1) return path.left(dot) + suffix;
    return path + suffix;
}

CValidationSession::CValidationSession(Messenger messenger, Clock today)
    : messenger_(std::move(messenger)), today_(std::move(today)),
      versionStamp_(versionStamp().toStdString()) {
    if (!today_) today_ = [] { return QDate::currentDate(); };
}

CValidationSession::~CValidationSession() = default;

void CValidationSession::SetUploadPath(const QString& path) {
    uploadPath_ = path;
    workPath_ = derivedPath(path, QStringLiteral("_t.txt"));
}

void CValidationSession::tell(const QString& text, MessageKind kind) {
    if (messenger_) messenger_(text, kind);
}

bool CValidationSession::openPanReport() {
    if (!pan_.create(panPath_)) return false;
    pan_.writeLine(kPanDashes);
    pan_.writeLine("|LINE NUMBER|DEDUCTEE RECORD NO.  |ERROR DESCRIPTION         |");
    pan_.writeLine(kPanDashes);
    panOpen_ = true;
    return true;
}

void CValidationSession::writePanLine(std::string_view row) {
    pan_.writeLine(row);
    pan_.writeLine(kPanDashes);
}

void CValidationSession::integrityHeader(std::string_view line) {
    ++lineCounter_;
    workLine_.assign(line);
    workLine_ += 'H';
    workLine_ += FormatHashValue(ComputeFileHeaderHash(line, fileType_));
    work_.writeLine(workLine_);
}

void CValidationSession::completeBatch(std::size_t i) {
    suffixText_ += "HR";
    suffixText_ += FormatHashValue(batchValueA_[i]);
    batchSuffixValueB_[i] = ComputeLineHash(suffixText_);
    batchFinalValueC_[i] = wrapAdd(wrapMul(batchSuffixValueB_[i], positionWeight(headerPosition_)), batchSum_);
}

void CValidationSession::integrityLine(std::string_view line, const PreparedLine& prepared,
                                       std::int64_t blockOffset) {
    if (prepared.batchHeader) {
        ++batchIndex_;
        if (batchIndex_ > 0) completeBatch(std::size_t(batchIndex_ - 1));
        batchValueA_.push_back(0);
        batchSuffixValueB_.push_back(0);
        batchFinalValueC_.push_back(0);
        batchSum_ = 0;
        headerPosition_ = lineCounter_;
        batchValueA_.back() = wrapMul(prepared.value, positionWeight(lineCounter_));
        // The header's values are known once the batch is complete: room was
        // kept for them and they are written in at the end.
        batchHeaderOffset_.push_back(blockOffset + std::int64_t(prepared.outBegin + line.size()));
        suffixText_.assign(line);
        suffixText_ += versionStamp_;
    } else {
        const std::int64_t weighted = wrapMul(prepared.value, positionWeight(lineCounter_));
        batchSum_ = wrapAdd(batchSum_, weighted);
        if (batchIndex_ >= 0) batchValueA_.back() = wrapAdd(batchValueA_.back(), weighted);
    }
    ++lineCounter_;
}

// The work file already holds every line with its value and room for the
// batch values: they are written in, and the work file becomes the upload
// file.
bool CValidationSession::writeUploadFile() {
    std::string values;
    for (std::size_t j = 0; j < batchHeaderOffset_.size(); ++j) {
        values = versionStamp_;
        values += "HR";
        values += FormatHashValue(batchValueA_[j]);
        values += 'H';
        values += FormatHashValue(batchSuffixValueB_[j]);
        values += "HF";
        values += FormatHashValue(batchFinalValueC_[j]);
        values.resize(versionStamp_.size() + kBatchValuesLength, ' ');
        work_.overwrite(batchHeaderOffset_[j], values);
    }
    if (!work_.close()) {
        uploadError_ = work_.errorText();
        return false;
    }
    removeFile(uploadPath_);
    errno = 0;
    if (std::rename(QFile::encodeName(workPath_).constData(), QFile::encodeName(uploadPath_).constData()) == 0) return true;
    uploadError_ = QString::fromLocal8Bit(std::strerror(errno));
    return false;
}

void CValidationSession::discardAll() {
    input_.close();
    upload_.close();
    work_.close();
    pan_.close();
    removeFile(workPath_);
    removeFile(uploadPath_);
    removeFile(panPath_);
}

// "Can Not Open Upload File" and the like, with the file, the system's
// reason and what was kept.
static QString cannotOpen(const char* what, const QString& path, const QString& why) {
    return QStringLiteral("%1\n\n%2: %3.\n\nNothing was kept: no upload, response or PAN file of this run is left.")
        .arg(QLatin1String(what), path, why);
}

int CValidationSession::Run() {
    failed_ = 0;
    discardOutputs_ = 0;
    panPath_ = panReportPath();

    // No output may overwrite the statement or another output.
    const QString paths[] = {inputPath_, responsePath_, uploadPath_, workPath_, panPath_};
    for (std::size_t i = 0; i < std::size(paths); ++i)
        for (std::size_t j = i + 1; j < std::size(paths); ++j)
            if (samePlace(paths[i]) == samePlace(paths[j])) {
                failed_ = 1;
                tell(QStringLiteral("Invalid Input or Error/Response or Upload file"), MessageKind::Error);
                return -1;
            }

    if (!input_.openRegular(inputPath_)) {
        failed_ = 1;
        tell(input_.notRegular() ? QStringLiteral("Can Not Open File\n\n%1: %2").arg(inputPath_, input_.openError())
                                 : QStringLiteral("Can Not Open File"),
             MessageKind::Error);
        return -1;
    }
    // A large upload file of an earlier run is let go beside this one.
    FileRelease earlierUpload;
    earlierUpload.start(uploadPath_);
    if (!upload_.create(uploadPath_)) {
        failed_ = 1;
        tell(cannotOpen("Can Not Open Upload File", uploadPath_, upload_.errorText()), MessageKind::Error);
        return -1;
    }
    if (!work_.create(workPath_, TextWriter::Background::Thread)) {
        // The work file sits beside the upload file: the same cause.
        failed_ = 1;
        upload_.close();
        removeFile(uploadPath_);
        tell(cannotOpen("Can Not Open Upload File", workPath_, work_.errorText()), MessageKind::Error);
        return -1;
    }
    // Every way out that does not end in a written upload file (a refusal,
    // a file that cannot be made, a failure thrown) takes the upload and
    // work files it made away again: none is left empty or half written.
    // They go before the user is told why: none is left while the message
    // is up.
    struct MadeOutputs {
        CValidationSession& s;
        bool kept = false;
        void drop() {
            if (kept) return;
            s.upload_.close();
            s.work_.close();
            removeFile(s.workPath_);
            removeFile(s.uploadPath_);
        }
        ~MadeOutputs() { drop(); }
    } made{*this};
    std::string_view line;
    bool ended = false;
    if (!input_.next(line, ended)) {
        made.drop();
        tell(QStringLiteral("Empty File"), MessageKind::Error);
        return -1;
    }
    // A last line without its line end is checked as it stands: a record
    // that is whole passes (nothing of it is cut off).
    std::string first(line);

    const QDate today = today_();
    reader_ = std::make_unique<CRecordReader>(today);
    bool accepted = reader_->ParseFileHeader(first) == 1 && reader_->fileTypeIndex >= int(FileType::NS1);
    if (accepted) {
        fileType_ = FileType(reader_->fileTypeIndex);
        if ((fileType_ == FileType::NS1 || fileType_ == FileType::SL1) && today >= kOlderTypesEnd) accepted = false;
    }
    if (accepted) {
        reader_ = validatorFor(fileType_, today);
        reader_->quickChecks = quickChecks_;
        fileKind_ = kindOf(fileType_);
        paperReturn_ = isPaper(fileType_) ? 1 : 0;
    } else {
        failed_ = 1;
        discardOutputs_ = 1;
        made.drop();
        tell(invalidFileTypeMessage(today), MessageKind::Error);
    }
    reader_->SetResponseFile(responsePath_);
    const QString panMessage = QStringLiteral("Please Check ") + panPath_ + QStringLiteral(" for Missing/Incorrect Pan Details");
    TextWriter& response = reader_->responseFile;
    if (!response.create(responsePath_)) {
        failed_ = 1;
        made.drop();
        tell(cannotOpen("Can Not Open Response File", responsePath_, response.errorText()), MessageKind::Error);
        return -1;
    }
    response.writeLine(kResponseDashes);
    response.writeLine("|    Record             |   Line    |   Error     |\tError Description\t\t\t");
    response.writeLine("|    Type               |   No      |   Code      |\t\t\t\t");
    response.writeLine(kResponseDashes);
    if (failed_) {
        response.writeLine("|" + std::string(96, ' '));
        response.writeLine("|" + std::string(18, ' ') + "Invalid File Type" + std::string(60, ' '));
        response.writeLine("|-----------------------|-----------|-----------------------------------------------------------");
        responseClosed();
        return -1;
    }

    auto validate = [&](std::string_view l) {
        if (l.size() > std::size_t(kMaxLineLength)) {
            reader_->RejectOverlongLine(l);
            return reader_->errorFlag;
        }
        return reader_->ValidateLine(l);
    };
    // The PAN report could not be made: the run ends here.
    auto panFailed = [&] {
        failed_ = 1;
        const QString why = pan_.errorText();
        discardAll();
        response.writeLine(kResponseDashes);
        response.close();
        tell(QStringLiteral("Pan File Open Filed\n\n%1: %2. No upload or PAN file was kept.").arg(panPath_, why),
             MessageKind::Error);
        return -1;
    };

    failed_ = validate(first);
    if (!failed_) integrityHeader(first);
    else discardOutputs_ = 1;

    // The lines after the first are read and prepared (line values, upload
    // bytes, the check of their fields against their kinds) on worker
    // threads; what depends on the lines before is done here, in order.
    PrepareSetup setup;
    setup.type = fileType_;
    setup.batchRoom = versionStamp_.size() + kBatchValuesLength;
    for (const char* type : {"CD", "DD", "PD"})
        if (CRecordReader::Plan plan = quickChecks_ ? reader_->PlanForRecordType(type) : nullptr)
            setup.plans.emplace_back(type, std::move(plan));
    std::string unread;
    std::FILE* rest = input_.detach(unread);
    LineBlocks blocks;
    blocks.start(rest, std::move(unread), std::move(setup), workerCount(QFileInfo(inputPath_).size()));

    std::string row, spareOut;
    while (const PreparedBlock* block = blocks.next()) {
        // The block's upload bytes go to the work file at once; a fault
        // further on discards the whole file.
        const std::int64_t blockOffset = work_.position();
        if (!failed_ && !discardOutputs_) {
            work_.writeOwned(blocks.takeOut());
            if (work_.takeSpareText(spareOut)) blocks.giveOut(std::move(spareOut));
        }
        const std::size_t count = block->lines.size();
        for (std::size_t i = 0; i < count; ++i) {
            const PreparedLine& prepared = block->lines[i];
            const std::string_view l = block->line(prepared);
            // The lines were read on another core: fetch the next ones while
            // this one is checked.
            if (i + 4 < count) {
                const PreparedLine& ahead = block->lines[i + 4];
                const char* p = block->bytes.data() + ahead.begin;
                for (std::size_t k = 0; k < ahead.length; k += 64) __builtin_prefetch(p + k);
            }
            if (recordType(l) == "DD") ++deducteeCounter_;
            reader_->missingPanFlag = 0;
            reader_->UsePrecheck(&prepared.precheck);
            failed_ = validate(l);
            reader_->UsePrecheck(nullptr);
            if (reader_->missingPanFlag) {
                row = "|";
                row += l.substr(0, std::min<std::size_t>(9, l.size()));
                row += "  |";
                row += std::to_string(deducteeCounter_);
                row += "                    |MISSING/INCORRECT PAN     |";
                if (!panOpen_ && !openPanReport()) return panFailed();
                writePanLine(row);
            }
            if (failed_ || discardOutputs_) {
                discardOutputs_ = 1;
                continue;
            }
            integrityLine(l, prepared, blockOffset);
        }
    }
    if (blocks.failed()) {
        reader_->RejectUnreadLines();
        discardOutputs_ = 1;
    }
    blocks.stop();
    failed_ = reader_->ValidateLine(kEndOfFileLine);
    if (failed_) discardOutputs_ = 1;

    const int missing = reader_->missingPanCount;
    const QString countMessage = QStringLiteral("The Number of Missing/Incorrect Pans is ") + QString::number(missing);
    if (missing == 0) {
        if (!panOpen_ && !openPanReport()) return panFailed();
        writePanLine("No Missing/Incorrect Pan Present in the file");
    }
    pan_.close();
    input_.close();

    // The upload file is made before the user is told where it is.
    if (!failed_ && !discardOutputs_ && batchIndex_ >= 0) completeBatch(std::size_t(batchIndex_));
    upload_.close();
    if (discardOutputs_) {
        work_.close();
        removeFile(workPath_);
        removeFile(uploadPath_);
        removeFile(panPath_);
    } else if (!failed_) {
        const bool written = writeUploadFile();
        removeFile(workPath_);
        made.kept = written;
        if (!written) {
            // Nothing of the run is kept: on a full disk the response file
            // would be as empty as the upload file.
            failed_ = 1;
            response.close();
            removeFile(uploadPath_);
            removeFile(panPath_);
            removeFile(responsePath_);
            tell(cannotOpen("Can Not Open Upload File", uploadPath_, uploadError_), MessageKind::Error);
            return -1;
        }
    }

    if (failed_) {
        tell(QStringLiteral("Invalid File"), MessageKind::Error);
        tell(QStringLiteral("Please Check ") + responsePath_ + QStringLiteral(" for Error file details"),
             MessageKind::Error);
    } else {
        tell(QStringLiteral("Valid File"));
        tell(QStringLiteral("Please Check ") + responsePath_ + QStringLiteral(" for Response File details"));
        tell(QStringLiteral("Please Check %1 for Upload File details").arg(uploadPath_));
        tell(countMessage);
        tell(panMessage);
    }

    response.writeLine(kResponseDashes);
    if (!failed_) {
        response.close();
        if (!response.create(responsePath_)) {
            failed_ = 1;
            tell(QStringLiteral("Can Not Open Response File\n\n%1: %2. The response file was not kept.")
                     .arg(responsePath_, response.errorText()),
                 MessageKind::Error);
            return -1;
        }
        if (reader_->singleBatch == 1) reader_->WriteSummary();
        else response.writeText("\n\n\t Control Totals For Multiple Batches Not Shown\n");
    }
    return responseClosed() ? 1 : -1;
}

bool CValidationSession::responseClosed() {
    TextWriter& response = reader_->responseFile;
    if (response.close()) return true;
    // A response file the disk took only in part tells nothing true.
    const QString why = response.errorText();
    removeFile(responsePath_);
    failed_ = 1;
    tell(QStringLiteral("Can Not Open Response File\n\n%1: %2. The response file was not kept.").arg(responsePath_, why),
         MessageKind::Error);
    return false;
}

} // namespace tds::validator
