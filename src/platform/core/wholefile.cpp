#include "platform/core/wholefile.h"

namespace tds {

qint64 WholeFile::writeData(const char* data, qint64 len) {
    if (short_) return -1;
    const qint64 written = QSaveFile::writeData(data, len);
    if (written != len) {
        short_ = true;
        return -1;
    }
    return written;
}

bool WholeFile::commit() {
    if (!short_ && !flush()) short_ = true;
    if (short_) {
        cancelWriting();
        QSaveFile::commit();   // removes what was written
        return false;
    }
    return QSaveFile::commit();
}

QString WholeFile::failure() const {
    return short_ ? QStringLiteral("the disk is full") : errorString();
}

} // namespace tds
