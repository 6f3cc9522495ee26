#pragma once
// A certificate window's work on the data file (numbering thousands of
// certificates, filling the work table they print from) run aside from the
// windows' thread: on a thread of its own, over a connection of its own to
// the same file, in one transaction. Meanwhile the windows repaint every
// 20 ms at most and the window's bar moves; once the work has run half a
// second a box with a Cancel shows, modal, so that only its Cancel takes a
// click (until then keys and clicks wait in the window system). Cancelled,
// the work stops at its next step and its transaction is rolled back:
// nothing of it is kept.
#include <functional>
#include <stdexcept>
#include <QString>

class QProgressBar;
class QWidget;

namespace tds::db { class Connection; }

namespace tds::certificates {

// Thrown by a step of a work whose Cancel was pressed.
class CertificateWorkCancelled : public std::runtime_error {
public:
    CertificateWorkCancelled() : std::runtime_error("The certificates' work was cancelled; nothing of it was kept.") {}
};

// Told by the work after each of its steps: the bar's value. Throws
// CertificateWorkCancelled once Cancel has been pressed.
using WorkStep = std::function<void(int done)>;
using CertificateWorkJob = std::function<void(tds::db::Connection&, const WorkStep&)>;

// How a work ended: kept; cancelled, nothing kept; or kept though Cancel
// was pressed once its commit had begun (too late to undo it; what was to
// follow the work is not done).
enum class WorkEnd { Kept, Cancelled, KeptThoughCancelled };

// Runs `job` over a connection to the data file of `shared` (the window's)
// and commits it when it returns. A failure of the job is thrown here, its
// transaction rolled back. The job touches no window: it works from what the window
// gave it. `bar` (the window's, may be null) is shown while the work runs,
// running to `steps`, and hidden when it ends; `title` names the box ("Form No. 16A").
// Where no connection of its own can be opened (the window's is inside a
// transaction, or the file opens only with what the window's connection
// holds), the job runs on the window's connection here, the windows
// repainting between its steps, as one transaction all the same.
WorkEnd RunCertificateWork(tds::db::Connection& shared, QProgressBar* bar, int steps, const QString& title,
                        QWidget* parent, const CertificateWorkJob& job);

} // namespace tds::certificates
