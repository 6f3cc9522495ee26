#pragma once
// Message, input and file dialogs, and the one way the system's own modal
// windows are shown. Every window asks through these, never through Qt's
// dialogs directly, so that tests can script the answers.
//
// Scripted mode (tests): DialogScript::begin() switches it on; answers are
// queued in order and taken by the dialogs as they come. A dialog that finds
// no answer of its kind at the head of the queue is "unexpected": it is
// recorded with its text, the failure handler is called (tests make that an
// ADD_FAILURE) and a neutral answer is returned (Cancel / No / "").
#include <functional>
#include <optional>
#include <QString>
#include <QStringList>

class QDialog;
class QWidget;

namespace tds::ui {

enum class MsgButtons { OK, OKCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
enum class MsgIcon { None, Information, Exclamation, Critical, Question };
enum class MsgResult { OK, Cancel, Yes, No, Retry, Abort, Ignore };

// The title of boxes that give none: the product name, or the title of a
// component while it runs in process.
void setApplicationTitle(const QString& title);   // "" restores the product name
QString applicationTitle();

// Title defaults to the application title. The default button (the one Enter
// presses) is the first unless `defaultButton` names another of the box's
// buttons: questions that destroy rows make No the default.
// A message box ignores the keys that reach it in its first moments (this
// many milliseconds), so that keys typed before it showed answer nothing.
inline constexpr int kMessageKeyGuardMs = 400;

MsgResult msgBox(const QString& text, MsgButtons buttons = MsgButtons::OK, MsgIcon icon = MsgIcon::None,
                 const QString& title = QString(), QWidget* parent = nullptr,
                 std::optional<MsgResult> defaultButton = std::nullopt);

// The typed text, or nullopt when the user cancels.
// `secret`: the typed text is not shown (a password); it is never logged.
std::optional<QString> inputBox(const QString& prompt, const QString& title = QString(),
                                const QString& defaultText = QString(), QWidget* parent = nullptr,
                                bool secret = false);

// Filters in the old "Description|pattern|Description|pattern" form
// ("Text Files (*.txt)|*.txt|All Files (*.*)|*.*") or Qt's own form.
// Return the chosen path, or "" when cancelled.
QString openFileDialog(const QString& title, const QString& filter, const QString& defaultName = QString(),
                       const QString& dir = QString(), QWidget* parent = nullptr);
QString saveFileDialog(const QString& title, const QString& filter, const QString& defaultName = QString(),
                       const QString& dir = QString(), QWidget* parent = nullptr);
QString folderDialog(const QString& title, const QString& dir = QString(), QWidget* parent = nullptr);

// Shows one of the system's own modal windows (pick list, a master opened
// modally, find and series...) and returns QDialog::exec()'s result. In
// scripted mode the queued Modal answer's callback gets the dialog, already
// shown, drives it through its widgets and closes it (accept/reject/close).
int showModal(QDialog& dialog);

// Shows a pick list as showModal does, the list taking every key typed from
// the one that opened it until it closes. The window system addresses a key
// to the window that had the keyboard when it was pressed, so the keys typed
// while the list comes up still name the window below it: they are handed to
// the list's focused control in the order typed. Clicks on the windows below
// go nowhere, as under any modal window; a box the list opens in turn is
// modal as usual.
int showPickList(QDialog& list);

struct DialogRecord {
    enum class Kind { Message, Input, OpenFile, SaveFile, Folder, Modal } kind;
    QString text;     // message or prompt text; window title for Modal
    QString title;
    std::optional<MsgResult> defaultButton = std::nullopt;   // message boxes: the button Enter presses
    QString filter;   // file dialogs: the filters offered, in Qt's form ("Desc (*.xls);;...")
    QString proposed; // file dialogs: the file name offered
};

class DialogScript {
public:
    static void begin();                        // scripted mode on, queue and log cleared
    static void end();                          // scripted mode off
    static bool active();
    static void answerMessage(MsgResult r);
    static void answerInput(std::optional<QString> text);
    static void answerOpenFile(const QString& path);
    static void answerSaveFile(const QString& path);
    static void answerFolder(const QString& path);
    static void answerModal(std::function<void(QDialog&)> drive);
    static int pending();                       // answers not yet taken
    static const QList<DialogRecord>& log();    // every dialog asked, in order
    static QStringList messages();              // texts of the message boxes asked
    static QStringList unexpected();            // texts of dialogs that found no answer
    static void setFailureHandler(std::function<void(const QString&)> handler);
};

// Scoped scripted mode for a test: begins on construction; on destruction
// reports answers left unused through the failure handler and ends.
// The handler given (if any) is used while the object lives; the one before
// it is put back afterwards.
class ScriptedDialogs {
public:
    ScriptedDialogs();
    explicit ScriptedDialogs(std::function<void(const QString&)> failureHandler);
    ~ScriptedDialogs();
    ScriptedDialogs(const ScriptedDialogs&) = delete;
    ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;
private:
    std::function<void(const QString&)> previous_;
    bool restore_ = false;
};

// "Desc|pattern|Desc|pattern" turned into Qt's "Desc (pattern);;..." form;
// a filter already in Qt's form is returned as it is.
QString qtFileFilter(const QString& filter);

} // namespace tds::ui
