#include "shell/modError.h"

#include <QDateTime>
#include <QFile>
#include <functional>
#include "platform/core/product.h"
#include "platform/core/settings.h"
#include "platform/db/connection.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"

namespace modError {

namespace {
QString& title() {
    static QString t = tds::kProductName;
    return t;
}

std::function<QDateTime()>& nowFn() {
    static std::function<QDateTime()> f;
    return f;
}

QDateTime now() { return nowFn() ? nowFn()() : QDateTime::currentDateTime(); }

void showWarning(const QString& message) {
    tds::ui::msgBox(QStringLiteral(" Error: ") + message + QStringLiteral("\n\n") +
                        QStringLiteral("Please contact the program vendor to ") +
                        QStringLiteral("inform them of this error."),
                    tds::ui::MsgButtons::OK, tds::ui::MsgIcon::Exclamation, title());
}

// Appends the line; on failure tells the user and goes on.
void appendLine(const QString& message, const QString& place) {
    QFile f(tds::settings::programPath(QStringLiteral("errors.log")));
    bool ok = f.open(QIODevice::WriteOnly | QIODevice::Append);
    if (ok) {
        const QByteArray line = FormatLogLine(now(), message, place).toLocal8Bit() + "\r\n";
        ok = f.write(line) == line.size();
        ok = f.flush() && ok;
        f.close();
    }
    if (ok) return;
    // Ending the program here would throw away every open window's unsaved
    // rows: the user is told with the file error and the program goes on.
    try {
        tds::ui::msgBox(QStringLiteral("Fatal Error: Could not log error.\n"
                                       "Please contact the program vendor With the following "
                                       "error information:\n\n"
                                       "Err #%1\n%2")
                            .arg(int(f.error()))
                            .arg(f.errorString()),
                        tds::ui::MsgButtons::OK, tds::ui::MsgIcon::None);
    } catch (...) {
    }
}
} // namespace

void SetTitle(const QString& t) { title() = t; }
QString Title() { return title(); }

void SetNow(std::function<QDateTime()> f) { nowFn() = std::move(f); }

QString ErrorText(const std::exception& e) {
    if (const auto* db = dynamic_cast<const tds::db::DbError*>(&e))
        return QString::number(db->code()) + QStringLiteral("  ") + db->message();
    return QStringLiteral("0  ") + QString::fromUtf8(e.what());
}

QString FormatLogLine(const QDateTime& when, const QString& message, const QString& place) {
    return when.toString(QStringLiteral("dd/MM/yyyy")) + u' ' + when.toString(QStringLiteral("HH:mm:ss")) + u' ' +
           message + u' ' + place;
}

void LogError(const QString& message, const QString& place, int silent) {
    if (silent != 0) return;
    try {
        showWarning(message);
    } catch (const std::exception& e) {
        // The box itself failed: that failure is logged instead (without a
        // second box, which would fail the same way).
        appendLine(QStringLiteral("0  ") + QString::fromUtf8(e.what()), QStringLiteral("ModError"));
        return;
    } catch (...) {
        appendLine(QStringLiteral("0  Unknown failure"), QStringLiteral("ModError"));
        return;
    }
    appendLine(message, place);
}

void LogNote(const QString& message, const QString& place) { appendLine(message, place); }

void ReportError(const std::exception& e, const QString& place, QString (*wording)(const std::exception&),
                 const QString& consequence) {
    const QString text = wording ? wording(e) : ErrorText(e);
    const auto* db = dynamic_cast<const tds::db::DbError*>(&e);
    const QString plain = db ? db->plainText(consequence) : QString();
    if (plain.isEmpty()) {
        LogError(text, place);
        return;
    }
    try {
        tds::ui::msgBox(plain, tds::ui::MsgButtons::OK, tds::ui::MsgIcon::Exclamation, title());
    } catch (...) {
    }
    appendLine(text, place);
}

void CatchEscapedErrors() {
    tds::ui::Application::setEscapedErrorHandler([](const std::exception& e, const QObject* receiver) {
        const QString place = receiver ? QString::fromLatin1(receiver->metaObject()->className()) : QStringLiteral("Application");
        ReportError(e, place, nullptr, QStringLiteral("what it was doing was not finished; the open windows keep their work."));
    });
}

} // namespace modError
