#pragma once
// A file written whole or not at all. QSaveFile keeps the file from
// appearing half-written when a write fails outright, but a write the disk
// takes only part of (a full disk answers so) returns the part and no
// error: committed, the file would be cut short without a word. A
// WholeFile counts every write; one that falls short, or a flush that
// does, makes commit() remove the file and fail, and diskFull() tell why.
#include <QSaveFile>

namespace tds {

class WholeFile : public QSaveFile {
public:
    using QSaveFile::QSaveFile;
    // Writes the rest and puts the file in place; false (and no file) when
    // any byte did not reach the disk.
    bool commit();
    // A write or flush fell short: the disk (or the space the user may
    // take on it) is full.
    bool diskFull() const { return short_; }
    // "the disk is full" for a write that fell short, else the system's
    // reason.
    QString failure() const;

protected:
    qint64 writeData(const char* data, qint64 len) override;

private:
    bool short_ = false;
};

} // namespace tds
