/*
 * Paints a window in two walks over its tree of child widgets. ApplyColorScheme first builds a
 * Palette from the look code and the theme colour, then fixes the present colours of the controls
 * to be left alone, and only then recolours the window and what is on it. Qt hands a parent's
 * palette down to its children, so the first walk has to finish before any colour is set. Both
 * walks share descendInto and so stop at the same composite controls.
 */
#include "shell/Color_Schemes.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTextEdit>
#include "platform/core/settings.h"
#include "platform/ui/grid.h"
#include "shell/DIZO_Main.h"

namespace Color_Schemes {

namespace {

const QColor kWhite(255, 255, 255);
const QColor kBlack(0, 0, 0);

// A control without the property gives an empty text, so it counts as untagged. The two tests
// below differ in case: a check box tagged "n" is left out, a label tagged "n" is still coloured.
QString tagOf(const QWidget* w) { return w->property("Tag").toString(); }
bool tagN(const QWidget* w) { return tagOf(w) == QLatin1String("N"); }
bool tagNAnyCase(const QWidget* w) { return tagOf(w).compare(QLatin1String("N"), Qt::CaseInsensitive) == 0; }

void setBack(QWidget* w, const QColor& c) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, c);
    w->setPalette(p);
    // Without this a plain child widget does not paint its Window colour and the parent's shows
    // through.
    w->setAutoFillBackground(true);
}

void setRole(QWidget* w, QPalette::ColorRole role, const QColor& c) {
    QPalette p = w->palette();
    p.setColor(role, c);
    w->setPalette(p);
}

void colourTextBox(QWidget* w, bool locked, const Palette& pal) {
    setRole(w, QPalette::Base, locked ? pal.lockedTextBack : kWhite);
    // QLineEdit is no QFrame and has a frame switch of its own; the two multi-line edits are
    // QFrames and take the second branch.
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->setFrame(!locked);
    else if (auto* f = qobject_cast<QFrame*>(w)) f->setFrameShape(locked ? QFrame::NoFrame : QFrame::StyledPanel);
}

void colour(QWidget* w, const Palette& pal, bool labelFlag) {
    if (auto* g = qobject_cast<QGroupBox*>(w)) {
        // The Tag only saves the group box's border; the background is painted either way.
        if (!tagNAnyCase(g)) g->setFlat(true);
        setBack(g, pal.frameBack);
    } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
        colourTextBox(e, e->isReadOnly(), pal);
    } else if (auto* pe = qobject_cast<QPlainTextEdit*>(w)) {
        colourTextBox(pe, pe->isReadOnly(), pal);
    } else if (auto* te = qobject_cast<QTextEdit*>(w)) {
        colourTextBox(te, te->isReadOnly(), pal);
    } else if (auto* grid = qobject_cast<tds::ui::FlexGrid*>(w)) {
        if (!tagNAnyCase(grid)) {
            setRole(grid, QPalette::Base, pal.gridBack);
            setRole(grid, QPalette::Text, kBlack);
        }
    } else if (auto* b = qobject_cast<QPushButton*>(w)) {
        setRole(b, QPalette::Button, pal.buttonBack);
        b->setProperty("BackOver", pal.buttonBack);
        b->setProperty("ButtonType", pal.buttonType);
        b->setProperty("ShowFocusRect", true);
    } else if (auto* l = qobject_cast<QLabel*>(w)) {
        l->setAutoFillBackground(false);
        if (labelFlag) setRole(l, QPalette::WindowText, kBlack);
        else if (!tagN(l)) setRole(l, QPalette::WindowText, pal.labelText);
    } else if (qobject_cast<QComboBox*>(w)) {
        // keeps its colours
    } else if (auto* c = qobject_cast<QCheckBox*>(w)) {
        if (!tagNAnyCase(c)) setBack(c, pal.checkBack);
    } else if (auto* r = qobject_cast<QRadioButton*>(w)) {
        if (!tagNAnyCase(r)) setBack(r, pal.optionBack);
    } else if (w->metaObject() == &QFrame::staticMetaObject) {
        // The exact class is compared because QLabel, the scroll areas and other controls derive
        // from QFrame, and a cast would catch them too.
        if (!tagN(w)) setBack(w, pal.pictureBack);
    }
}

// Whether the colouring leaves the control as it is.
bool leftAlone(const QWidget* w) {
    // The Tag tests here repeat those in colour() for the same controls; change both together, or
    // a skipped control takes on its parent's new colours.
    if (qobject_cast<const QComboBox*>(w)) return true;
    if (qobject_cast<const tds::ui::FlexGrid*>(w) || qobject_cast<const QCheckBox*>(w) ||
        qobject_cast<const QRadioButton*>(w))
        return tagNAnyCase(w);
    if (w->metaObject() == &QFrame::staticMetaObject) return tagN(w);
    return false;
}

// Keeps every colour the control shows now, so that the new colours of the
// window and frames around it do not reach it.
void freeze(QWidget* w) {
    // Writing back the same brush is not idle: it marks the role as set on this widget, and Qt
    // passes down only roles the child has not set itself.
    QPalette p = w->palette();
    for (int g = 0; g < QPalette::NColorGroups; ++g)
        for (int r = 0; r < QPalette::NColorRoles; ++r) {
            const auto group = QPalette::ColorGroup(g);
            const auto role = QPalette::ColorRole(r);
            p.setBrush(group, role, p.brush(group, role));
        }
    w->setPalette(p);
}

// Controls made of inner widgets (a combo's edit, a grid's cell editor...)
// are coloured as one.
bool descendInto(const QWidget* w) {
    // Must come first: a QScrollArea is also a QAbstractScrollArea, and the test below would cut
    // off the controls inside it.
    if (qobject_cast<const QScrollArea*>(w)) return true;
    return !(qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
             qobject_cast<const QAbstractScrollArea*>(w) || qobject_cast<const QLineEdit*>(w) ||
             qobject_cast<const QAbstractButton*>(w));
}

void freezeLeftAlone(QWidget* parent) {
    for (QObject* o : parent->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        // children() also holds layouts and other non-widgets, and dialogs parented here, which
        // are windows of their own and keep their colours.
        if (!w || w->isWindow()) continue;
        if (leftAlone(w)) freeze(w);
        // A frame left alone is still entered, since its Tag speaks for itself and not for the
        // controls on it.
        if (descendInto(w)) freezeLeftAlone(w);
    }
}

void visit(QWidget* parent, const Palette& pal, bool labelFlag) {
    for (QObject* o : parent->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w->isWindow()) continue;
        colour(w, pal, labelFlag);
        if (descendInto(w)) visit(w, pal, labelFlag);
    }
}

QColor rgb(int r, int g, int b) { return QColor(r, g, b); }

} // namespace

QColor FromColorNumber(qint64 number) {
    // The lowest byte is red: 13434879 is 0xCCFFFF, giving red 255, green 255, blue 204. Bits
    // above the third byte are dropped.
    return QColor(int(number & 0xFF), int((number >> 8) & 0xFF), int((number >> 16) & 0xFF));
}

Palette PaletteFor(const QString& look, const QString& themeColor) {
    // Text that is not a whole decimal number converts to 0, which is black.
    const QColor theme = FromColorNumber(themeColor.trimmed().toLongLong());
    const QColor face = QApplication::palette().color(QPalette::Button);
    Palette p;
    if (look == QLatin1String("tav") || look == QLatin1String("fol") || look == QLatin1String("rax") ||
        look == QLatin1String("kop")) {
        // Filled by position, here and in the branches below, so the order of Palette's members
        // must not change without reordering these lists.
        p = {theme, theme, kWhite, kWhite, rgb(192, 192, 192), 3, kBlack, theme, theme, theme};
    } else if (look == QLatin1String("mib")) {
        p = {rgb(172, 253, 176), rgb(222, 254, 224), kWhite,           kWhite,           rgb(255, 217, 179),
             3,                  kBlack,             rgb(207, 254, 209), rgb(182, 188, 248), rgb(207, 254, 209)};
    } else if (look == QLatin1String("dun")) {
        p = {face, face, kWhite, kWhite, face, 14, kBlack, face, face, face};
    } else if (look == QLatin1String("zel")) {
        p = {rgb(182, 198, 243), rgb(213, 224, 242), rgb(213, 224, 242), rgb(228, 252, 226), rgb(182, 198, 243),
             14,                 kBlack,             rgb(182, 198, 243), rgb(182, 198, 243), rgb(213, 224, 242)};
    } else {
        p = {rgb(128, 128, 128), kBlack, kWhite,           kWhite,           rgb(192, 192, 192),
             2,                  kWhite, rgb(64, 64, 64), rgb(128, 128, 128), rgb(128, 128, 128)};
    }
    return p;
}

void ApplyColorScheme(QWidget* window, bool light, bool labelFlag) {
    ApplyColorScheme(window, light, labelFlag, DIZO_Main::ThemeColor);
}

void ApplyColorScheme(QWidget* window, bool light, bool labelFlag, const QString& themeColor) {
    if (!window) return;
    const Palette pal = PaletteFor(tds::settings::regRead(QStringLiteral("ProdctLook")), themeColor);
    freezeLeftAlone(window);
    // The main window keeps its own background, but its controls are still coloured.
    if (window->objectName() != QLatin1String("FrmMain")) setBack(window, pal.windowBack);
    visit(window, pal, labelFlag);
}

} // namespace Color_Schemes

namespace DIZO_Main {

void ApplySkin(QWidget* window) {}

} // namespace DIZO_Main
