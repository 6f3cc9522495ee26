#include "platform/ui/dialogs.h"
#include "platform/ui/typedkeys.h"

#include <deque>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>
#include <QWindow>
#include "platform/core/product.h"

namespace tds::ui {

namespace {

using Kind = DialogRecord::Kind;

struct Answer {
    explicit Answer(Kind k) : kind(k) {}
    Kind kind;
    MsgResult message = MsgResult::OK;
    std::optional<QString> input;
    QString path;
    std::function<void(QDialog&)> drive;
};

struct ScriptState {
    bool active = false;
    std::deque<Answer> queue;
    QList<DialogRecord> log;
    QStringList unexpected;
    std::function<void(const QString&)> handler;
};

ScriptState& state() {
    static ScriptState s;
    return s;
}

QString kindName(Kind k) {
    switch (k) {
    case Kind::Message: return QStringLiteral("message box");
    case Kind::Input: return QStringLiteral("input box");
    case Kind::OpenFile: return QStringLiteral("open-file dialog");
    case Kind::SaveFile: return QStringLiteral("save-file dialog");
    case Kind::Folder: return QStringLiteral("folder dialog");
    case Kind::Modal: return QStringLiteral("modal window");
    }
    return {};
}

void reportFailure(const QString& what) {
    auto& s = state();
    if (s.handler) s.handler(what);
    else qWarning("Scripted dialogs: %s", qPrintable(what));
}

// Records the dialog and takes the answer at the head of the queue when it
// is of the same kind. Otherwise the dialog is unexpected: reported, and the
// caller gives its neutral answer.
std::optional<Answer> take(Kind kind, const QString& text, const QString& title) {
    auto& s = state();
    s.log.append(DialogRecord{kind, text, title});
    if (!s.queue.empty() && s.queue.front().kind == kind) {
        Answer a = std::move(s.queue.front());
        s.queue.pop_front();
        return a;
    }
    s.unexpected.append(text);
    QString why = s.queue.empty() ? QStringLiteral("no answer queued")
                                  : QStringLiteral("next answer is for a ") + kindName(s.queue.front().kind);
    reportFailure(QStringLiteral("Unexpected %1 (%2): \"%3\"").arg(kindName(kind), why, text));
    return std::nullopt;
}

QString& appTitle() {
    static QString t;
    return t;
}

QString titleOrProduct(const QString& title) {
    return title.isEmpty() ? applicationTitle() : title;
}

QList<MsgResult> resultsOf(MsgButtons b) {
    switch (b) {
    case MsgButtons::OK: return {MsgResult::OK};
    case MsgButtons::OKCancel: return {MsgResult::OK, MsgResult::Cancel};
    case MsgButtons::YesNo: return {MsgResult::Yes, MsgResult::No};
    case MsgButtons::YesNoCancel: return {MsgResult::Yes, MsgResult::No, MsgResult::Cancel};
    case MsgButtons::RetryCancel: return {MsgResult::Retry, MsgResult::Cancel};
    case MsgButtons::AbortRetryIgnore: return {MsgResult::Abort, MsgResult::Retry, MsgResult::Ignore};
    }
    return {MsgResult::OK};
}

// The answer that commits to nothing: what closing the box would give.
MsgResult neutralResult(MsgButtons b) {
    switch (b) {
    case MsgButtons::OK: return MsgResult::OK;
    case MsgButtons::YesNo: return MsgResult::No;
    case MsgButtons::AbortRetryIgnore: return MsgResult::Abort;
    default: return MsgResult::Cancel;
    }
}

QMessageBox::StandardButton standardOf(MsgResult r) {
    switch (r) {
    case MsgResult::OK: return QMessageBox::Ok;
    case MsgResult::Cancel: return QMessageBox::Cancel;
    case MsgResult::Yes: return QMessageBox::Yes;
    case MsgResult::No: return QMessageBox::No;
    case MsgResult::Retry: return QMessageBox::Retry;
    case MsgResult::Abort: return QMessageBox::Abort;
    case MsgResult::Ignore: return QMessageBox::Ignore;
    }
    return QMessageBox::Ok;
}

QMessageBox::Icon qtIcon(MsgIcon i) {
    switch (i) {
    case MsgIcon::None: return QMessageBox::NoIcon;
    case MsgIcon::Information: return QMessageBox::Information;
    case MsgIcon::Exclamation: return QMessageBox::Warning;
    case MsgIcon::Critical: return QMessageBox::Critical;
    case MsgIcon::Question: return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

QString resultName(MsgResult r) {
    static const char* names[] = {"OK", "Cancel", "Yes", "No", "Retry", "Abort", "Ignore"};
    return QString::fromLatin1(names[static_cast<int>(r)]);
}

void enqueue(Answer a) { state().queue.push_back(std::move(a)); }

QString startPath(const QString& dir, const QString& name) {
    if (dir.isEmpty()) return name;
    if (name.isEmpty()) return dir;
    return QDir(dir).filePath(name);
}

// While a pick list shows: the keys addressed to a window below it go to the
// list, the clicks and close requests to those windows nowhere. The window
// system's events are taken as they reach the window, before its widgets
// see them (a click would give a widget the focus first). A modal box
// shown over the list (a message it gives) takes its own keys as usual.
class KeysToList : public QObject {
public:
    explicit KeysToList(QDialog* list) : list_(list) { qApp->installEventFilter(this); }
    ~KeysToList() override { qApp->removeEventFilter(this); }
    KeysToList(const KeysToList&) = delete;
    KeysToList& operator=(const KeysToList&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        switch (e->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::Close:
            break;
        default:
            return false;
        }
        if (!list_ || !list_->isVisible() || boxAboveList() || !belowList(watched)) return false;
        switch (e->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            const auto* k = static_cast<const QKeyEvent*>(e);
            QWidget* target = list_->focusWidget() ? list_->focusWidget() : list_.data();
            QKeyEvent copy(k->type(), k->key(), k->modifiers(), k->nativeScanCode(), k->nativeVirtualKey(),
                           k->nativeModifiers(), k->text(), k->isAutoRepeat(), k->count());
            QCoreApplication::sendEvent(target, &copy);
            return true;
        }
        case QEvent::ShortcutOverride:
            e->accept();   // no shortcut of a window below fires; the key comes as a key press
            return true;
        case QEvent::Close:
            if (!e->spontaneous()) return false;
            e->ignore();
            return true;
        default:
            return true;
        }
    }

private:
    // An object of a window below the list: a window the window system
    // addresses, or a widget in one; not the list, nor a window it opened.
    bool belowList(QObject* watched) const {
        QWindow* listWindow = list_->windowHandle();
        if (auto* window = qobject_cast<QWindow*>(watched)) {
            for (QWindow* w = window; w; w = w->transientParent())
                if (w == listWindow) return false;
            return window->isTopLevel();
        }
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget) return false;
        QWidget* top = widget->window();
        if (top == list_ || list_->isAncestorOf(top)) return false;
        for (QWidget* p = top->parentWidget(); p; p = p->parentWidget())
            if (p->window() == list_) return false;   // a window the list opened
        return true;
    }

    // A modal box shown over the list (not a modal window the list was
    // opened from).
    bool boxAboveList() const {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == list_) return false;
        for (QWidget* p = list_->parentWidget(); p; p = p->parentWidget())
            if (p->window() == modal) return false;
        return true;
    }

    QPointer<QDialog> list_;
};

// The list shown and its own loop run until it is done; it is modal by the
// filter above, not by the window system, so that the keys addressed to the
// window below reach it.
int runPickList(QDialog& list) {
    QPointer<QDialog> guard(&list);
    KeysToList keys(&list);
    list.setWindowModality(Qt::NonModal);
    QEventLoop loop;
    QObject::connect(&list, &QDialog::finished, &loop, &QEventLoop::quit);
    QObject::connect(&list, &QObject::destroyed, &loop, &QEventLoop::quit);
    list.setResult(QDialog::Rejected);
    list.show();
    list.activateWindow();
    if (guard && guard->isVisible()) loop.exec(QEventLoop::DialogExec);
    takeKeysOfClosedWindow();
    return guard ? guard->result() : QDialog::Rejected;
}

// A box that must be answered takes no key for a moment after it shows:
// the keys of a typist who has not yet seen it were meant for the window
// below, and would otherwise answer it (Enter, Space) or vanish into it.
// Clicks on its buttons are taken at once.
class TypeAheadGuard : public QObject {
public:
    explicit TypeAheadGuard(QWidget* box) : box_(box) { qApp->installEventFilter(this); }
    ~TypeAheadGuard() override { qApp->removeEventFilter(this); }
    TypeAheadGuard(const TypeAheadGuard&) = delete;
    TypeAheadGuard& operator=(const TypeAheadGuard&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        const QEvent::Type t = e->type();
        if (t == QEvent::Show && watched == box_) shown_.start();
        if (t != QEvent::KeyPress && t != QEvent::KeyRelease && t != QEvent::ShortcutOverride) return false;
        if (!box_ || !box_->isVisible()) return false;
        if (shown_.isValid() && shown_.elapsed() >= kMessageKeyGuardMs) return false;
        QWidget* w = qobject_cast<QWidget*>(watched);
        auto* window = qobject_cast<QWindow*>(watched);
        const bool toBox = (w && (w == box_ || box_->isAncestorOf(w))) || (window && window == box_->windowHandle());
        if (!toBox) return false;
        e->accept();
        return true;
    }

private:
    QPointer<QWidget> box_;
    QElapsedTimer shown_;
};

} // namespace

QString qtFileFilter(const QString& filter) {
    if (!filter.contains(QLatin1Char('|'))) return filter;
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    static const QRegularExpression trailingParen(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
    for (int i = 0; i < parts.size(); i += 2) {
        QString desc = parts[i].trimmed();
        if (i + 1 >= parts.size()) {          // a description with no pattern
            if (!desc.isEmpty()) out << desc;
            break;
        }
        QStringList patterns;
        for (QString p : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            p = p.trimmed();
            // "*.*" means every file; on this side of the fence that's "*".
            if (p == QLatin1String("*.*")) p = QStringLiteral("*");
            if (!p.isEmpty()) patterns << p;
        }
        if (patterns.isEmpty()) patterns << QStringLiteral("*");
        desc.remove(trailingParen);
        if (desc.isEmpty()) desc = patterns.join(QLatin1Char(' '));
        out << QStringLiteral("%1 (%2)").arg(desc, patterns.join(QLatin1Char(' ')));
    }
    return out.join(QStringLiteral(";;"));
}

void setApplicationTitle(const QString& title) { appTitle() = title; }
QString applicationTitle() { return appTitle().isEmpty() ? tds::kProductName : appTitle(); }

MsgResult msgBox(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title, QWidget* parent,
                 std::optional<MsgResult> defaultButton) {
    const QString t = titleOrProduct(title);
    const auto results = resultsOf(buttons);
    const MsgResult def = defaultButton && results.contains(*defaultButton) ? *defaultButton : results.front();
    if (DialogScript::active()) {
        auto a = take(Kind::Message, text, t);
        state().log.last().defaultButton = def;
        if (!a) return neutralResult(buttons);
        if (!resultsOf(buttons).contains(a->message)) {
            reportFailure(QStringLiteral("Answer %1 is not a button of the message box: \"%2\"")
                              .arg(resultName(a->message), text));
            return neutralResult(buttons);
        }
        return a->message;
    }
    QMessageBox box(qtIcon(icon), t, text, QMessageBox::NoButton, parent);
    QMessageBox::StandardButtons std;
    for (MsgResult r : results) std |= standardOf(r);
    box.setStandardButtons(std);
    box.setDefaultButton(standardOf(def));
    box.setEscapeButton(standardOf(neutralResult(buttons)));
    TypeAheadGuard guard(&box);
    const int clicked = box.exec();
    takeKeysOfClosedWindow();
    for (MsgResult r : results)
        if (clicked == standardOf(r)) return r;
    return neutralResult(buttons);
}

std::optional<QString> inputBox(const QString& prompt, const QString& title, const QString& defaultText,
                                QWidget* parent, bool secret) {
    const QString t = titleOrProduct(title);
    if (DialogScript::active()) {
        auto a = take(Kind::Input, prompt, t);
        if (!a) return std::nullopt;
        return a->input;
    }
    bool ok = false;
    QString s = QInputDialog::getText(parent, t, prompt, secret ? QLineEdit::Password : QLineEdit::Normal, defaultText, &ok);
    if (!ok) return std::nullopt;
    return s;
}

QString openFileDialog(const QString& title, const QString& filter, const QString& defaultName, const QString& dir,
                       QWidget* parent) {
    if (DialogScript::active()) {
        auto a = take(Kind::OpenFile, title, title);
        state().log.last().filter = qtFileFilter(filter);
        return a ? a->path : QString();
    }
    return QFileDialog::getOpenFileName(parent, title, startPath(dir, defaultName), qtFileFilter(filter));
}

QString saveFileDialog(const QString& title, const QString& filter, const QString& defaultName, const QString& dir,
                       QWidget* parent) {
    if (DialogScript::active()) {
        auto a = take(Kind::SaveFile, title, title);
        state().log.last().filter = qtFileFilter(filter);
        state().log.last().proposed = defaultName;
        return a ? a->path : QString();
    }
    return QFileDialog::getSaveFileName(parent, title, startPath(dir, defaultName), qtFileFilter(filter));
}

QString folderDialog(const QString& title, const QString& dir, QWidget* parent) {
    if (DialogScript::active()) {
        auto a = take(Kind::Folder, title, title);
        return a ? a->path : QString();
    }
    return QFileDialog::getExistingDirectory(parent, title, dir);
}

namespace {

int runModal(QDialog& dialog, bool pickList) {
    if (!DialogScript::active()) return pickList ? runPickList(dialog) : dialog.exec();
    const QString title = dialog.windowTitle();
    auto a = take(Kind::Modal, title, title);
    if (!a) return QDialog::Rejected;
    // The driver runs from inside exec()'s own loop, with the window shown,
    // so that whatever it opens in turn is modal over this one as it would
    // be for a user.
    QPointer<QDialog> guard(&dialog);
    auto drive = std::move(a->drive);
    QTimer::singleShot(0, &dialog, [guard, drive, title] {
        if (drive) drive(*guard);
        if (guard && guard->isVisible()) {
            reportFailure(QStringLiteral("Modal window left open by its script: \"%1\"").arg(title));
            guard->reject();
        }
    });
    return pickList ? runPickList(dialog) : dialog.exec();
}

} // namespace

int showModal(QDialog& dialog) { return runModal(dialog, false); }
int showPickList(QDialog& list) { return runModal(list, true); }

void DialogScript::begin() {
    auto& s = state();
    s.active = true;
    s.queue.clear();
    s.log.clear();
    s.unexpected.clear();
}

void DialogScript::end() {
    auto& s = state();
    s.active = false;
    s.queue.clear();
}

bool DialogScript::active() { return state().active; }

void DialogScript::answerMessage(MsgResult r) {
    Answer a{Kind::Message};
    a.message = r;
    enqueue(std::move(a));
}

void DialogScript::answerInput(std::optional<QString> text) {
    Answer a{Kind::Input};
    a.input = std::move(text);
    enqueue(std::move(a));
}

void DialogScript::answerOpenFile(const QString& path) {
    Answer a{Kind::OpenFile};
    a.path = path;
    enqueue(std::move(a));
}

void DialogScript::answerSaveFile(const QString& path) {
    Answer a{Kind::SaveFile};
    a.path = path;
    enqueue(std::move(a));
}

void DialogScript::answerFolder(const QString& path) {
    Answer a{Kind::Folder};
    a.path = path;
    enqueue(std::move(a));
}

void DialogScript::answerModal(std::function<void(QDialog&)> drive) {
    Answer a{Kind::Modal};
    a.drive = std::move(drive);
    enqueue(std::move(a));
}

int DialogScript::pending() { return static_cast<int>(state().queue.size()); }

const QList<DialogRecord>& DialogScript::log() { return state().log; }

QStringList DialogScript::messages() {
    QStringList out;
    for (const auto& r : state().log)
        if (r.kind == Kind::Message) out << r.text;
    return out;
}

QStringList DialogScript::unexpected() { return state().unexpected; }

void DialogScript::setFailureHandler(std::function<void(const QString&)> handler) {
    state().handler = std::move(handler);
}

ScriptedDialogs::ScriptedDialogs() { DialogScript::begin(); }

ScriptedDialogs::ScriptedDialogs(std::function<void(const QString&)> failureHandler)
    : previous_(state().handler), restore_(true) {
    state().handler = std::move(failureHandler);
    DialogScript::begin();
}

ScriptedDialogs::~ScriptedDialogs() {
    auto& s = state();
    if (!s.queue.empty()) {
        QStringList kinds;
        for (const auto& a : s.queue) kinds << kindName(a.kind);
        reportFailure(QStringLiteral("%1 scripted answer(s) never asked for: %2")
                          .arg(s.queue.size())
                          .arg(kinds.join(QStringLiteral(", "))));
    }
    DialogScript::end();
    if (restore_) s.handler = std::move(previous_);
}

} // namespace tds::ui
