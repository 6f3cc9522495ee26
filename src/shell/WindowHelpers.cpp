#include "shell/WindowHelpers.h"

#include <algorithm>
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QScreen>
#include <QEvent>
#include <QTextEdit>
#include <QWidget>
#include <cmath>

#include "platform/ui/grid.h"
#include "shell/frmMain.h"

namespace DIZO_Main {

namespace {

bool takesFont(QWidget* w) {
    return qobject_cast<QLabel*>(w) || qobject_cast<QLineEdit*>(w) || qobject_cast<QTextEdit*>(w) ||
           qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w) ||
           qobject_cast<QGroupBox*>(w) || qobject_cast<QAbstractItemView*>(w);
}

// Widgets that are parts of another control (a combo box's line edit, a
// view's editors) follow their control.
bool insideControl(QWidget* w, QWidget* window) {
    for (QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (takesFont(p) && !qobject_cast<QGroupBox*>(p)) return true;
    return false;
}

double screenDpiX() {
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->logicalDotsPerInchX() : 96.0;
}

double screenDpiY() {
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->logicalDotsPerInchY() : 96.0;
}

// The frame the window system puts around the window; known only once the
// window is shown (none before).
QMargins frameMargins(const QWidget* window) {
    const QRect outer = window->frameGeometry(), inner = window->geometry();
    return QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                    outer.bottom() - inner.bottom());
}

void placeOnScreen(QWidget* window);

// Places its window again whenever it is shown: only then are its frame
// and its screen known for certain.
class OnScreenWatcher : public QObject {
public:
    explicit OnScreenWatcher(QWidget* window) : QObject(window) { window->installEventFilter(this); }
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched == parent()) placeOnScreen(static_cast<QWidget*>(watched));
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

int TwipsToPixelsX(int twips) { return int(std::lround(twips * screenDpiX() / 1440.0)); }
int TwipsToPixelsY(int twips) { return int(std::lround(twips * screenDpiY() / 1440.0)); }

void FormLoadHook(QWidget*) {}

void SetFormFont(QWidget* window, const QString& fontName) {
    if (!window) return;
    const auto children = window->findChildren<QWidget*>();
    for (QWidget* w : children) {
        if (!takesFont(w)) continue;
        if (insideControl(w, window)) continue;
        if (w->property("Tag").toString() == QLatin1String("N")) continue;
        if (w->property("keepFont").toBool()) continue;
        QString name = fontName;
        if (name.isEmpty()) {
            if (window->objectName() == QLatin1String("frm16A_Q") && w->objectName() == QLatin1String("flx")) {
                w->update();
                continue;
            }
            name = QStringLiteral("Tahoma");
        }
        QFont f = w->font();
        f.setFamily(name);
        w->setFont(f);
        if (fontName.isEmpty()) w->update();
    }
}

void PlaceUnderRibbon(QWidget* window) {
    if (!window || !frmMain::exists()) return;
    frmMain* main = frmMain::instance();
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget())) {
        // Inside the workspace, which begins under the ribbon: the child
        // takes the whole workspace.
        if (sub->mdiArea()) sub->setGeometry(sub->mdiArea()->viewport()->rect());
        window->update();
        return;
    }
    const int left = TwipsToPixelsX(160);
    const QRect frame = main->geometry();
    const int top = frame.top() + main->ribbonHeight() + TwipsToPixelsY(700);
    window->setGeometry(frame.left() + left, top, qMax(100, frame.width() - TwipsToPixelsX(400)),
                        qMax(100, frame.height() - TwipsToPixelsY(1200)));
    window->update();
}

void ShowInFront(QWidget* window) {
    window->show();
    window->raise();
    window->activateWindow();
}

bool CenterForm(QWidget* window) {
    if (!window) return false;
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen) return false;
    const QRect area = screen->availableGeometry();
    // Before its first show a window has Qt's default size, not the one its
    // layout gives it: it takes what its layout asks for (captions that wrap
    // included), up to the work area.
    if (!window->isVisible() && window->layout()) {
        QLayout* layout = window->layout();
        QSize size = window->sizeHint().expandedTo(window->minimumSizeHint());
        if (layout->hasHeightForWidth()) size.setHeight(qMax(size.height(), layout->totalHeightForWidth(size.width())));
        window->resize(size.boundedTo(area.size()).expandedTo(window->minimumSize()));
    }
    const QSize size = window->size().grownBy(frameMargins(window));
    // Halves go to the even neighbour.
    const int top = area.top() + int(std::nearbyint((area.height() - size.height()) / 2.0));
    const int left = area.left() + int(std::nearbyint((area.width() - size.width()) / 2.0));
    window->move(qMax(left, area.left()), qMax(top, area.top()));
    KeepOnScreen(window);
    return true;
}

int ScreenRoomHeight(int fallback) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry().height() - TwipsToPixelsY(900) : fallback;
}

QRect FieldOnScreen(const QWidget* field) {
    if (!field) return {};
    for (const QObject* o = field; o; o = o->parent()) {
        const auto* grid = qobject_cast<const tds::ui::FlexGrid*>(o);
        if (!grid) continue;
        const QRect cell = grid->cellRect(grid->Row(), grid->Col());
        if (cell.isEmpty()) break;
        return QRect(grid->mapToGlobal(cell.topLeft()), cell.size());
    }
    return QRect(field->mapToGlobal(QPoint(0, 0)), field->size());
}

void PlaceAtField(QWidget* window, const QWidget* field) {
    if (!window || !window->isWindow() || !field) return;
    const QRect at = FieldOnScreen(field);
    if (at.isEmpty()) return;
    QScreen* screen = QGuiApplication::screenAt(at.center());
    if (!screen) screen = field->screen() ? field->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    // Before its first show a window's frame is not known yet: the frame
    // the field's own window has is the one the window manager gives.
    QMargins frame = frameMargins(window);
    if (frame.isNull() && !window->isVisible() && field->window()) frame = frameMargins(field->window());
    const QSize outer = window->size().grownBy(frame);
    int top = at.bottom() + 1;
    if (top + outer.height() > area.bottom() + 1 && at.top() - outer.height() >= area.top()) top = at.top() - outer.height();
    const int left = qMax(area.left(), qMin(at.left(), area.right() + 1 - outer.width()));
    window->move(left, qMax(area.top(), qMin(top, area.bottom() + 1 - outer.height())));
}

void KeepOnScreen(QWidget* window) {
    if (!window || !window->isWindow()) return;
    static const char* const kWatched = "keptOnScreen";
    if (!window->property(kWatched).toBool()) {
        window->setProperty(kWatched, true);
        new OnScreenWatcher(window);
    }
    placeOnScreen(window);
}

namespace {

void placeOnScreen(QWidget* window) {
    if (!window->isWindow()) return;
    QScreen* screen = QGuiApplication::screenAt(window->geometry().center());
    if (!screen) screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    const QMargins frame = frameMargins(window);
    // The room the client part has once the frame is inside the area.
    const QRect room = area.marginsRemoved(frame);
    QSize size = window->size();
    if (size.width() > room.width() || size.height() > room.height()) {
        size = size.boundedTo(room.size()).expandedTo(window->minimumSize());
        window->resize(size);
    }
    // move() places the frame's top left corner.
    const QRect outer(window->pos(), size.grownBy(frame));
    int left = qMin(outer.left(), area.right() + 1 - outer.width());
    int top = qMin(outer.top(), area.bottom() + 1 - outer.height());
    window->move(qMax(left, area.left()), qMax(top, area.top()));
}

} // namespace

void ShowTip(QWidget* tip, const QString& text, const QRect& near) {
    QWidget* parent = tip ? tip->parentWidget() : nullptr;
    if (!parent) return;
    auto* label = tip->findChild<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
    // A place with nothing to tell shows no tip (an empty box is no help).
    const auto* bare = label ? nullptr : qobject_cast<const QLabel*>(tip);   // a label that is the tip
    if ((bare ? bare->text() : text).trimmed().isEmpty()) {
        tip->hide();
        return;
    }
    if (label) {
        label->setText(text);
        label->setWordWrap(true);
        // The panel keeps its width; its height is what the text takes.
        if (QLayout* layout = tip->layout()) {
            layout->activate();
            const int height = layout->hasHeightForWidth() ? layout->totalHeightForWidth(tip->width())
                                                           : layout->totalSizeHint().height();
            tip->resize(tip->width(), height);
        } else {
            // The label keeps its place in the panel, as far from the
            // bottom and right edges as from the top and left ones.
            const int width = tip->width() - 2 * label->x();
            const int height = qMax(label->fontMetrics().height(), label->heightForWidth(width));
            label->setGeometry(label->x(), label->y(), width, height);
            tip->resize(tip->width(), label->y() + height + label->y());
        }
    }
    const QRect room = parent->rect();
    QList<QRect> taken;
    for (QWidget* w : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w != tip && !w->isWindow() && w->isVisibleTo(parent)) taken << w->geometry();
    const QSize size = tip->size();
    // The tip shown already for the same rectangle among the same controls
    // (the cursor entering a cell again, or the grid taking the keyboard
    // back) stays where it is: neither looked for nor hidden and shown.
    QVariantList place;
    place << near << room << QVariant::fromValue(taken) << size << text;
    static const char* const kPlace = "tipPlaceFor";
    if (tip->isVisible() && tip->property(kPlace).toList() == QVariantList(place) << tip->pos()) return;
    // A free place keeps a small gap to the parent's edges and to every
    // other control, so that the panel never seems part of one.
    const int gap = qMax(3, TwipsToPixelsX(60));
    // Nearest free place: every position on a fine raster, by its distance
    // from the rectangle it is about.
    const int step = qMax(4, TwipsToPixelsX(60));
    QRect best;
    long long bestDistance = -1;
    for (int y = 0; y + size.height() <= room.height(); y += step)
        for (int x = 0; x + size.width() <= room.width(); x += step) {
            const QRect r(QPoint(x, y), size);
            const QRect around = r.adjusted(-gap, -gap, gap, gap);
            if (!room.contains(around)) continue;
            const auto met = std::find_if(taken.cbegin(), taken.cend(),
                                          [&](const QRect& t) { return t.intersects(around); });
            if (met != taken.cend()) {
                // Every place of the row up to the control's right edge
                // meets it as well: the search goes on past it.
                x += (met->right() + gap - x) / step * step;
                continue;
            }
            const int dx = r.left() > near.right() ? r.left() - near.right()
                                                   : (r.right() < near.left() ? near.left() - r.right() : 0);
            const int dy = r.top() > near.bottom() ? r.top() - near.bottom()
                                                   : (r.bottom() < near.top() ? near.top() - r.bottom() : 0);
            // Of places as near, the one that begins where the rectangle does.
            const long long d = (1LL * dx * dx + 1LL * dy * dy) * 4096 + qMin(4095, qAbs(r.left() - near.left()));
            if (bestDistance < 0 || d < bestDistance) {
                bestDistance = d;
                best = r;
            }
        }
    if (bestDistance < 0) {
        // No free place: under the rectangle, inside the parent.
        QPoint at(near.left(), near.bottom() + 4);
        at.setX(qBound(0, at.x(), qMax(0, room.width() - size.width())));
        at.setY(qBound(0, at.y(), qMax(0, room.height() - size.height())));
        best = QRect(at, size);
    }
    tip->move(best.topLeft());
    tip->raise();
    tip->show();
    tip->update();
    tip->setProperty(kPlace, place << tip->pos());
}

QString CaptionOf(const QWidget* box) {
    if (!box || !box->window()) return QString();
    const QWidget* top = box->window();
    const QLabel* best = nullptr;
    int bestRight = 0;
    const QRect at(box->mapTo(top, QPoint(0, 0)), box->size());
    for (const QLabel* l : top->findChildren<QLabel*>()) {
        if (l->buddy() == box) {
            best = l;
            break;
        }
        if (!l->isVisibleTo(top) || l->text().trimmed().isEmpty()) continue;
        const QRect r(l->mapTo(top, QPoint(0, 0)), l->size());
        const int middle = r.center().y();
        if (middle < at.top() || middle > at.bottom() || r.right() > at.left() + 2) continue;
        if (!best || r.right() > bestRight) {
            best = l;
            bestRight = r.right();
        }
    }
    if (!best) return QString();
    QString t = best->text();
    t.remove(u'&');
    t = t.simplified();
    while (t.endsWith(u':')) t = t.chopped(1).trimmed();
    return t;
}

QString SelectYesOrNo(const QWidget* box) {
    const QString caption = CaptionOf(box);
    return caption.isEmpty() ? QStringLiteral("Select Yes or No.")
                             : QStringLiteral("Select Yes or No for \"%1\".").arg(caption);
}

} // namespace DIZO_Main
