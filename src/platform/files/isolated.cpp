#include "platform/files/isolated.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tds::files {

void IsolatedOutput::bytes(const void* data, std::size_t n) {
    const char* p = static_cast<const char*>(data);
    buffer_.insert(buffer_.end(), p, p + n);
    if (buffer_.size() >= 1 << 16) flush();
}

bool IsolatedOutput::flush() {
    std::size_t done = 0;
    while (!broken_ && done < buffer_.size()) {
        const ssize_t n = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) broken_ = true;
        else done += std::size_t(n);
    }
    buffer_.clear();
    return !broken_;
}

IsolatedRun runIsolated(const std::function<void(IsolatedOutput&)>& work, int quietMs) {
    IsolatedRun run;
    run.quietMs = quietMs;
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return run;
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return run;
    }
    if (pid == 0) {
        ::close(fds[0]);
        // A write to a parent that stopped reading ends the child quietly.
        std::signal(SIGPIPE, SIG_IGN);
        int code = 0;
        try {
            IsolatedOutput out(fds[1]);
            work(out);
            code = out.flush() ? 0 : 3;
        } catch (...) {
            code = 2;
        }
        ::_exit(code);
    }
    ::close(fds[1]);
    run.end = IsolatedRun::End::Finished;
    char chunk[1 << 16];
    for (;;) {
        pollfd p{fds[0], POLLIN, 0};
        const int ready = ::poll(&p, 1, quietMs);
        if (ready < 0 && errno == EINTR) continue;
        if (ready == 0) {
            run.end = IsolatedRun::End::Hung;
            ::kill(pid, SIGKILL);
            break;
        }
        const ssize_t n = ::read(fds[0], chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        run.output.append(chunk, qsizetype(n));
    }
    ::close(fds[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (run.end == IsolatedRun::End::Hung) return run;
    if (WIFSIGNALED(status)) {
        run.end = IsolatedRun::End::Crashed;
        run.signal = WTERMSIG(status);
    } else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        run.end = IsolatedRun::End::Crashed;
        run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return run;
}

QString IsolatedRun::why() const {
    switch (end) {
    case End::Finished: return QString();
    case End::Crashed:
        if (signal != 0) {
            const char* name = ::strsignal(signal);
            return QStringLiteral("ended by signal %1 (%2)").arg(signal).arg(QString::fromLocal8Bit(name ? name : "unknown"));
        }
        return QStringLiteral("stopped before it had finished (exit status %1)").arg(exitStatus);
    case End::Hung:
        return QStringLiteral("ran out of time: it gave no answer for %1 second%2 and was stopped")
            .arg(QString::number(quietMs / 1000.0), QLatin1String(quietMs == 1000 ? "" : "s"));
    case End::NotStarted: return QStringLiteral("could not be started");
    }
    return QString();
}

} // namespace tds::files
