#pragma once
// What the in-process components' ways in (the revised returns' clsDIZO and
// the certificate generator's clsCertgen) share: the DataPath whose failure
// is remembered, the one message when it could not be opened, and the
// OSHigherXP property's words.
#include <QString>

#include "platform/db/connection.h"

namespace tds::shell {

// Opens the run's data (`run.OpenDataPath(path)`); a failure's message
// (naming the file, never the password) is kept in `failure` and the
// failure thrown on.
template <class Run>
void OpenDataPathRemembering(Run& run, const QString& path, QString& failure) {
    failure.clear();
    try {
        run.OpenDataPath(path);
    } catch (const tds::db::DbError& e) {
        failure = e.message();
        throw;
    }
}

// Tells, once, why a component's window does not open: the failure kept by
// OpenDataPathRemembering, else that no database file was given; a critical
// box titled `title`.
void TellUnopenedData(const QString& failure, const QString& title);

// "True" or "False" (any case, blanks around dropped) or a number (0 is
// False); another word throws std::invalid_argument.
bool ParseOSHigherXP(const QString& text);

} // namespace tds::shell
