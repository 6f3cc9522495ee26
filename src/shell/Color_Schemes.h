#pragma once
// The installation's look on a window: the window and its controls take the
// colours of the look code (registry value "ProdctLook") and the theme
// colour (DIZO_Main::ThemeColor). A control whose dynamic property "Tag" is
// "N" is left out of part of the colouring.
//
// Qt counterparts of the controls: frame = QGroupBox, text box = QLineEdit /
// QPlainTextEdit / QTextEdit (locked = read-only), grid = tds::ui::FlexGrid,
// button = QPushButton, label = QLabel, picture box = a plain QFrame, check
// box = QCheckBox, option button = QRadioButton; combo boxes keep their
// colours.
#include <QColor>
#include <QString>

class QWidget;

namespace Color_Schemes {

struct Palette {
    QColor windowBack;
    QColor frameBack;
    QColor lockedTextBack;
    QColor gridBack;
    QColor buttonBack;   // also the button's hover colour
    int buttonType = 2;  // kept on the button as the property "ButtonType"
    QColor labelText;
    QColor pictureBack;
    QColor checkBack;
    QColor optionBack;
};

// The palette of a look code ("tav", "fol", "rax", "kop", "mib", "dun",
// "zel"; anything else, "ERROR" for a missing value included, gets the grey
// one) with the theme colour given as the decimal text of r + 256 g + 65536 b.
Palette PaletteFor(const QString& look, const QString& themeColor);

// A colour number r + 256 g + 65536 b as a colour.
QColor FromColorNumber(qint64 number);

// Colours the window and every control on it by the installation's look.
// `light` is accepted for the callers' sake (no window asks for the light
// look); `labelFlag` makes every label black whatever its Tag.
void ApplyColorScheme(QWidget* window, bool light, bool labelFlag);
// The same on another theme colour (the revised-returns component's
// MainBgColor).
void ApplyColorScheme(QWidget* window, bool light, bool labelFlag, const QString& themeColor);

} // namespace Color_Schemes

namespace DIZO_Main {

// The window frame's skin. The frame is drawn by the application's style,
// set once at start-up, so there is nothing left to load per window.
void ApplySkin(QWidget* window);

} // namespace DIZO_Main
