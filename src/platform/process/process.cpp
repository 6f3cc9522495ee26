#include "platform/process/process.h"

#include <mutex>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include "platform/core/settings.h"

namespace tds::process {

namespace {

struct Recorder {
    std::mutex m;
    bool on = false;
    std::vector<Request> requests;
    RunResult scripted{true, false, 0, {}, {}, {}};
};

Recorder& recorder() {
    static Recorder r;
    return r;
}

// True (and the request kept) when recording.
bool recorded(Request r) {
    Recorder& rec = recorder();
    std::lock_guard lock(rec.m);
    if (!rec.on) return false;
    rec.requests.push_back(std::move(r));
    return true;
}

// A folder or a document that is there, opened by the desktop.
bool openLocal(const QString& path, Request::Kind kind) {
    const QFileInfo fi(path);
    if (kind == Request::Kind::Folder ? !fi.isDir() : !fi.isFile()) return false;
    const QUrl url = QUrl::fromLocalFile(fi.absoluteFilePath());
    if (recorded({kind, {}, {}, {}, url})) return true;
    return QDesktopServices::openUrl(url);
}

} // namespace

bool startDetached(const QString& program, const QStringList& args, const QString& workingDir, QString* error) {
    if (recorded({Request::Kind::StartDetached, program, args, workingDir, {}})) return true;
    if (program.isEmpty()) {
        if (error) *error = QStringLiteral("No program was named.");
        return false;
    }
    QProcess p;
    p.setProgram(program);
    p.setArguments(args);
    if (!workingDir.isEmpty()) p.setWorkingDirectory(workingDir);
    qint64 pid = 0;
    if (!p.startDetached(&pid)) {
        if (error) *error = QStringLiteral("The program %1 cannot be started: %2").arg(program, p.errorString());
        return false;
    }
    return true;
}

RunResult run(const QString& program, const QStringList& args, const QString& workingDir, int timeoutMs) {
    {
        Recorder& rec = recorder();
        std::lock_guard lock(rec.m);
        if (rec.on) {
            rec.requests.push_back({Request::Kind::Run, program, args, workingDir, {}});
            return rec.scripted;
        }
    }
    RunResult r;
    if (program.isEmpty()) {
        r.error = QStringLiteral("No program was named.");
        return r;
    }
    QProcess p;
    if (!workingDir.isEmpty()) p.setWorkingDirectory(workingDir);
    p.start(program, args, QIODevice::ReadOnly);
    if (!p.waitForStarted(30000)) {
        r.error = QStringLiteral("The program %1 cannot be started: %2").arg(program, p.errorString());
        return r;
    }
    r.started = true;
    p.closeWriteChannel();
    if (!p.waitForFinished(timeoutMs)) {
        r.timedOut = true;
        r.error = QStringLiteral("The program %1 did not finish in time and was stopped.").arg(program);
        p.kill();
        p.waitForFinished(5000);
    } else if (p.exitStatus() == QProcess::CrashExit) {
        r.error = QStringLiteral("The program %1 ended abnormally.").arg(program);
    } else {
        r.exitCode = p.exitCode();
    }
    r.output = p.readAllStandardOutput();
    r.errorOutput = p.readAllStandardError();
    return r;
}

bool openUrl(const QUrl& url) {
    // Only web addresses: anything else would let a setting start a program.
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != u"http" && scheme != u"https")) return false;
    if (recorded({Request::Kind::Url, {}, {}, {}, url})) return true;
    return QDesktopServices::openUrl(url);
}

bool openFolder(const QString& path) { return openLocal(path, Request::Kind::Folder); }

bool openDocument(const QString& path) { return openLocal(path, Request::Kind::Document); }

void setRecording(bool on) {
    Recorder& rec = recorder();
    std::lock_guard lock(rec.m);
    rec.on = on;
}

bool isRecording() {
    Recorder& rec = recorder();
    std::lock_guard lock(rec.m);
    return rec.on;
}

std::vector<Request> recordedRequests() {
    Recorder& rec = recorder();
    std::lock_guard lock(rec.m);
    return rec.requests;
}

void clearRecorded() {
    Recorder& rec = recorder();
    std::lock_guard lock(rec.m);
    rec.requests.clear();
}

void setScriptedRunResult(const RunResult& r) {
    Recorder& rec = recorder();
    std::lock_guard lock(rec.m);
    rec.scripted = r;
}

RecordingScope::RecordingScope() : was_(isRecording()) {
    clearRecorded();
    setScriptedRunResult(RunResult{true, false, 0, {}, {}, {}});
    setRecording(true);
}

RecordingScope::~RecordingScope() {
    setRecording(was_);
    clearRecorded();
}

SingleInstance::SingleInstance(const QString& name, const QString& lockPath)
    : path_(lockPath.isEmpty() ? QDir(settings::programDir()).filePath(name + QStringLiteral(".lock")) : lockPath) {
    lock_ = new QLockFile(path_);
    // A lock whose owner is gone is found stale by its process id; no age
    // makes a live owner's lock stale.
    lock_->setStaleLockTime(0);
    if (lock_->tryLock(0)) {
        state_ = State::Acquired;
        return;
    }
    switch (lock_->error()) {
    case QLockFile::LockFailedError:
        state_ = State::HeldByOther;
        break;
    case QLockFile::PermissionError:
        state_ = State::Failed;
        error_ = QStringLiteral("The lock file %1 cannot be made: permission denied.").arg(path_);
        break;
    default:
        state_ = State::Failed;
        error_ = QStringLiteral("The lock file %1 cannot be made.").arg(path_);
        break;
    }
}

SingleInstance::~SingleInstance() {
    if (lock_ && state_ == State::Acquired) lock_->unlock();
    delete lock_;
}

} // namespace tds::process
