#pragma once
#include <QString>

namespace tds {
// Title of the program's message boxes and the splash's edition label.
inline const QString kProductName = QStringLiteral("Velmar e-TDS");
// The program's version, and the preparation utility every statement and
// correction file names in its file header: one name and one version.
inline const QString kProductVersion = QStringLiteral("11.0.0");
inline const QString kFileUtility = QStringLiteral("VELMAR dIZO Ver") + kProductVersion;
}
