#pragma once
// A file written beside its target under a passing name and put in the
// target's place only once it is whole, so that a failed write leaves the
// target as it was.
#include <QFileInfo>
#include <QString>

namespace tds::files {

class PassingFile {
public:
    // Takes an unused name in the target's folder: "." + the target's
    // `stem` + ".XXXXXX" (the unique part) + `suffix`. Only the name is
    // taken; the writer makes the file itself. `error()` says why no name
    // could be taken.
    PassingFile(const QFileInfo& target, const QString& stem, const QString& suffix = QString());
    ~PassingFile();   // removes the passing file unless it was put in place
    PassingFile(const PassingFile&) = delete;
    PassingFile& operator=(const PassingFile&) = delete;

    const QString& name() const { return name_; }
    const QString& error() const { return error_; }
    // Puts the file in the target's place (replacing it); the system's
    // reason when it cannot, empty when done.
    QString replaceTarget();

private:
    QFileInfo target_;
    QString name_, error_;
    bool placed_ = false;
};

} // namespace tds::files
