#include "layout_check.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QStyle>
#include <QTableView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QProgressBar>
#include <QRadioButton>
#include <QRubberBand>
#include <QScreen>
#include <QScrollArea>
#include <QSizeGrip>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTextDocument>
#include <QWidget>

namespace layoutcheck {

namespace {

QString nameOf(const QWidget* w) {
    QString text;
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) text = b->text();
    else if (auto* l = qobject_cast<const QLabel*>(w)) text = l->text();
    text = text.left(30).replace(QLatin1Char('\n'), QLatin1Char(' '));
    QString name = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    if (!text.isEmpty()) name += QStringLiteral(" \"%1\"").arg(text);
    return name;
}

QString rectText(const QRect& r) {
    return QStringLiteral("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Controls that draw all of themselves: what lies inside them is their own.
bool isControl(const QWidget* w) {
    if (qobject_cast<const QScrollArea*>(w) || qobject_cast<const QMdiArea*>(w)) return false;
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w) ||
           qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
           qobject_cast<const QLabel*>(w) || qobject_cast<const QProgressBar*>(w) || qobject_cast<const QTabBar*>(w) ||
           qobject_cast<const QMenuBar*>(w) || qobject_cast<const QAbstractSlider*>(w) ||
           qobject_cast<const QAbstractScrollArea*>(w);
}

// Qt's own parts (scroll bar corners, grips, rubber bands) are not placed by
// the windows.
bool isQtPart(const QWidget* w) {
    return w->objectName().startsWith(QLatin1String("qt_scrollarea_")) || qobject_cast<const QSizeGrip*>(w) ||
           qobject_cast<const QRubberBand*>(w);
}

QString plainCaption(QString text) {
    text.replace(QLatin1String("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return text;
}

// An access key mark: an '&' before a letter or digit that is not doubled.
bool hasAccessMark(const QString& text) {
    for (int i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != QLatin1Char('&')) continue;
        if (text[i + 1] == QLatin1Char('&')) {
            ++i;
            continue;
        }
        if (text[i + 1].isLetterOrNumber()) return true;
    }
    return false;
}

class Checker {
public:
    explicit Checker(QWidget* top) : top_(top) {}

    QStringList run() {
        QScreen* screen = top_->screen() ? top_->screen() : QGuiApplication::primaryScreen();
        const QRect area = screen->availableGeometry();
        const QRect frame = top_->frameGeometry();
        if (!area.contains(frame))
            faults_ << QStringLiteral("%1 %2 is not wholly on the screen %3")
                           .arg(nameOf(top_), rectText(frame), rectText(area));
        container(top_);
        labelsAndBoxes();
        return faults_;
    }

private:
    void container(QWidget* c) {
        QList<QWidget*> shown;
        for (QWidget* w : c->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (w->isWindow() || !w->isVisible() || isQtPart(w)) continue;
            shown << w;
        }
        // Two controls of one frame over each other hide each other's parts.
        for (int i = 0; i < shown.size(); ++i)
            for (int j = i + 1; j < shown.size(); ++j) {
                const QRect a = shown[i]->geometry(), b = shown[j]->geometry();
                if (a.intersects(b))
                    faults_ << QStringLiteral("%1 %2 overlaps %3 %4 in %5")
                                   .arg(nameOf(shown[i]), rectText(a), nameOf(shown[j]), rectText(b), nameOf(c));
            }
        for (QWidget* w : shown) {
            if (!c->rect().contains(w->geometry()))
                faults_ << QStringLiteral("%1 %2 lies outside %3 %4")
                               .arg(nameOf(w), rectText(w->geometry()), nameOf(c), rectText(c->rect()));
            inside(w);
        }
    }

    void inside(QWidget* w) {
        if (auto* area = qobject_cast<QScrollArea*>(w)) {
            // The canvas may be larger than what shows: it scrolls.
            if (area->widget() && area->widget()->isVisible()) container(area->widget());
            return;
        }
        if (auto* mdi = qobject_cast<QMdiArea*>(w)) {
            for (QMdiSubWindow* sub : mdi->subWindowList())
                if (sub->isVisible() && sub->widget()) {
                    if (!mdi->viewport()->rect().contains(sub->geometry()))
                        faults_ << QStringLiteral("%1 %2 lies outside the workspace %3")
                                       .arg(nameOf(sub->widget()), rectText(sub->geometry()),
                                            rectText(mdi->viewport()->rect()));
                    container(sub->widget());
                }
            return;
        }
        if (isControl(w)) {
            captionFits(w);
            if (auto* table = qobject_cast<QTableView*>(w)) {
                headingsFit(table);
                cellsFit(table);
            }
            return;
        }
        container(w);
    }

    void captionFits(QWidget* w) {
        const QFontMetrics fm = w->fontMetrics();
        if (auto* label = qobject_cast<QLabel*>(w)) {
            const QString text = label->text();
            if (text.isEmpty() || !label->pixmap().isNull()) return;
            const bool rich = label->textFormat() == Qt::RichText ||
                              (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
            if (!rich && !label->buddy() && hasAccessMark(text))
                faults_ << QStringLiteral("%1 shows its '&' (no box to take the access key)").arg(nameOf(w));
            const QRect room = label->contentsRect();
            bool fits = true;
            QSize need;
            if (label->wordWrap()) {
                need = QSize(label->width(), label->heightForWidth(label->width()));
                fits = need.height() <= label->height() + 2;
            } else if (rich) {
                need = label->sizeHint();
                fits = need.width() <= label->width() && need.height() <= label->height() + 2;
            } else {
                need = fm.size(0, label->buddy() ? plainCaption(text) : text);
                fits = need.width() <= room.width() && need.height() <= room.height() + 2;
            }
            if (!fits)
                faults_ << QStringLiteral("%1 %2 cuts its text (needs %3x%4)")
                               .arg(nameOf(w), rectText(w->geometry()))
                               .arg(need.width())
                               .arg(need.height());
            return;
        }
        if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            const QString text = plainCaption(button->text());
            if (text.isEmpty()) return;
            int need = 0;
            if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) need = button->sizeHint().width();
            else need = fm.horizontalAdvance(text) + 8 + (button->icon().isNull() ? 0 : button->iconSize().width() + 4);
            if (need > button->width() || fm.height() > button->height())
                faults_ << QStringLiteral("%1 %2 cuts its caption (needs %3 across)")
                               .arg(nameOf(w), rectText(w->geometry()))
                               .arg(need);
            return;
        }
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w)) {
            if (w->height() < fm.height() + 2)
                faults_ << QStringLiteral("%1 %2 is too low for its text (%3)")
                               .arg(nameOf(w), rectText(w->geometry()))
                               .arg(fm.height());
        }
    }

    // Every column heading of a grid shows whole in its column (wrapped
    // where the grid wraps its headings), also one scrolled out of view.
    void headingsFit(QTableView* table) {
        QHeaderView* h = table->horizontalHeader();
        if (!h || h->isHidden() || !table->model()) return;
        // A grid of a few columns shows them all whole, without scrolling.
        int shown = 0, width = 0;
        for (int c = 0; c < h->count(); ++c)
            if (!h->isSectionHidden(c) && h->sectionSize(c) > 0) {
                ++shown;
                width += h->sectionSize(c);
            }
        if (shown > 0 && shown <= 8 && width > h->viewport()->width() + 1)
            faults_ << QStringLiteral("%1 does not show its %2 columns whole (%3 across in %4)")
                           .arg(nameOf(table))
                           .arg(shown)
                           .arg(width)
                           .arg(h->viewport()->width());
        const QFontMetrics fm = h->fontMetrics();
        const int margin = h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
        for (int c = 0; c < h->count(); ++c) {
            if (h->isSectionHidden(c) || h->sectionSize(c) <= 0) continue;
            const QString text = table->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
            if (text.trimmed().isEmpty()) continue;
            const int align = table->model()->headerData(c, Qt::Horizontal, Qt::TextAlignmentRole).toInt();
            const QRect room(0, 0, h->sectionSize(c) - 2 * margin, h->height() - 2);
            const QRect need = fm.boundingRect(QRect(0, 0, room.width(), 100000),
                                               (align & Qt::TextWordWrap) ? Qt::TextWordWrap : 0, text);
            if (need.width() > room.width() || need.height() > room.height())
                faults_ << QStringLiteral("%1 heading %2 \"%3\" is cut (%4x%5 for %6x%7)")
                               .arg(nameOf(table))
                               .arg(c)
                               .arg(text.left(40))
                               .arg(need.width())
                               .arg(need.height())
                               .arg(room.width())
                               .arg(room.height());
        }
    }

    // A grid's cell that holds one word (a date, a PAN, a code, an amount)
    // shows it whole in its column; texts of several words may wrap or end
    // at the column's edge.
    void cellsFit(QTableView* table) {
        QAbstractItemModel* m = table->model();
        QHeaderView* h = table->horizontalHeader();
        if (!m || !h) return;
        const QFontMetrics fm = table->fontMetrics();
        const int margin = table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1;
        const int rows = std::min(m->rowCount(), 500);
        for (int c = 0; c < m->columnCount(); ++c) {
            if (h->isSectionHidden(c) || h->sectionSize(c) <= 0) continue;
            for (int r = 0; r < rows; ++r) {
                const QString text = m->data(m->index(r, c), Qt::DisplayRole).toString().trimmed();
                if (text.isEmpty() || text.contains(u' ')) continue;
                const int need = fm.horizontalAdvance(text) + 2 * margin;
                if (need > h->sectionSize(c)) {
                    faults_ << QStringLiteral("%1 cell %2,%3 \"%4\" is cut (%5 across for %6)")
                                   .arg(nameOf(table))
                                   .arg(r)
                                   .arg(c)
                                   .arg(text.left(40))
                                   .arg(need)
                                   .arg(h->sectionSize(c));
                    break;
                }
            }
        }
    }

    // The shown controls of the window in its own coordinates, grids'
    // and scrolled canvases' insides left out.
    QList<QPair<QWidget*, QRect>> placedControls() const {
        QList<QPair<QWidget*, QRect>> out;
        for (QWidget* w : top_->findChildren<QWidget*>()) {
            if (w->isWindow() || !w->isVisible() || isQtPart(w) || !isControl(w)) continue;
            bool inControl = false;
            for (QWidget* p = w->parentWidget(); p && p != top_; p = p->parentWidget())
                if (isControl(p)) inControl = true;
            if (inControl) continue;
            out << qMakePair(w, QRect(w->mapTo(top_, QPoint(0, 0)), w->size()));
        }
        return out;
    }

    static bool isInput(const QWidget* w) {
        return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
               qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QAbstractScrollArea*>(w) ||
               qobject_cast<const QProgressBar*>(w);
    }
    // What may caption a box at its left: a label, or a check or option
    // box that switches it.
    static bool isCaption(const QWidget* w) {
        return qobject_cast<const QLabel*>(w) || qobject_cast<const QCheckBox*>(w) ||
               qobject_cast<const QRadioButton*>(w);
    }

    // A caption ending in ':' has its box to its right on its row, and every
    // drop-down list has its caption: the nearest control to its left on
    // its row is a label (or a box naming itself), or a label lies just
    // above it.
    void labelsAndBoxes() {
        const auto placed = placedControls();
        auto sameRow = [](const QRect& a, const QRect& b) {
            const int c = a.center().y();
            return c >= b.top() && c <= b.bottom();
        };
        auto nearest = [&](const QRect& r, bool right) -> QWidget* {
            QWidget* best = nullptr;
            int bestGap = 0;
            for (const auto& [w, g] : placed) {
                if (g == r || !sameRow(r, g) && !sameRow(g, r)) continue;
                const int gap = right ? g.left() - r.right() : r.left() - g.right();
                if (gap < 0) continue;
                if (!best || gap < bestGap) {
                    best = w;
                    bestGap = gap;
                }
            }
            return best;
        };
        for (const auto& [w, g] : placed) {
            if (auto* label = qobject_cast<QLabel*>(w)) {
                // (A label the window names carries a value it writes itself.)
                const QString text = label->text().trimmed();
                if (!text.endsWith(QLatin1Char(':')) || label->buddy() || !label->objectName().isEmpty()) continue;
                // Its box, or the value it names shown in a label; not
                // nothing, nor the next caption.
                QWidget* next = nearest(g, true);
                auto* nextLabel = qobject_cast<QLabel*>(next);
                if (!next || (nextLabel && nextLabel->text().trimmed().endsWith(QLatin1Char(':'))) ||
                    (!nextLabel && !isInput(next)))
                    faults_ << QStringLiteral("%1 has no box beside it").arg(nameOf(label));
            } else if (qobject_cast<QComboBox*>(w)) {
                QWidget* before = nearest(g, false);
                if (before && isCaption(before)) continue;
                bool above = false;
                for (const auto& [l, lg] : placed)
                    if (qobject_cast<QLabel*>(l) && lg.bottom() <= g.top() && g.top() - lg.bottom() <= 8 &&
                        lg.right() >= g.left() && lg.left() <= g.right())
                        above = true;
                if (!above) faults_ << QStringLiteral("%1 %2 has no caption").arg(nameOf(w), rectText(g));
            }
        }
    }

    QWidget* top_;
    QStringList faults_;
};

} // namespace

QStringList faultsOf(QWidget* window) {
    if (!window) return {QStringLiteral("no window")};
    return Checker(window->window()).run();
}

} // namespace layoutcheck
