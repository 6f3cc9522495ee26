#pragma once
// Work that a damaged outside file could make end its process (a reading
// library that trusts what it finds), run in a child of this process: the
// answer the work writes comes back, and a crash or a hang of the child is
// told to the caller instead of ending the program.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>
#include <QByteArray>
#include <QString>

namespace tds::files {

// The child's side: what the work writes goes to the parent.
class IsolatedOutput {
public:
    explicit IsolatedOutput(int fd) : fd_(fd) {}
    void bytes(const void* data, std::size_t n);
    void u8(std::uint8_t v) { bytes(&v, 1); }
    void u16(std::uint16_t v) { bytes(&v, 2); }
    void u32(std::uint32_t v) { bytes(&v, 4); }
    void f64(double v) { bytes(&v, 8); }
    // Sends what is buffered; false when the parent is gone.
    bool flush();

private:
    int fd_;
    std::vector<char> buffer_;
    bool broken_ = false;
};

struct IsolatedRun {
    enum class End {
        Finished,    // the work returned
        Crashed,     // the child ended by a signal or without finishing
        Hung,        // it wrote nothing for `quietMs` and was killed
        NotStarted,  // no child could be made
    };
    End end = End::NotStarted;
    int signal = 0;        // the signal that ended it (Crashed)
    int exitStatus = 0;    // its exit status when it ended without one (Crashed)
    int quietMs = 0;       // how long it was let write nothing (Hung)
    QByteArray output;     // what it wrote (in full when Finished)
    // Why a run did not finish, for the user: "ended by signal 9 (Killed)",
    // "ran out of time: it gave no answer for 60 seconds and was stopped".
    // "" when it finished.
    QString why() const;
};

// Runs `work` in a forked child and waits for it. The child does nothing
// but the work (no event loop, no Qt objects of the parent's; plain memory,
// files and the C library) and ends without running exit handlers.
IsolatedRun runIsolated(const std::function<void(IsolatedOutput&)>& work, int quietMs = 60000);

} // namespace tds::files
