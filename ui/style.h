#pragma once

#include "ui/layout.h"

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QPalette>
#include <QProxyStyle>

class QWidget;

namespace vkt::ui {

// A font of the form description on this desktop: the Windows sans-serif
// families are shown in the metric-compatible sans-serif face when there is one.
QFont toFont(const layout::FontSpec &def);

inline QColor toColor(layout::Rgb rgb) { return QColor::fromRgb(QRgb(0xFF000000u | rgb)); }

// The system's button-face colour (background of disabled amounts and warnings).
QColor buttonFace();

// The colour of the focus mark of buttons, tick boxes and radio buttons on
// the form's light colours, and on the background of `palette` (a light blue
// on a dark scheme).
QColor focusMarkColor();
QColor focusMarkColor(const QPalette &palette);

// The colour of disabled texts: readable (at least 3:1) on every background
// of the window, from the window's own colour to the white of a field.
QColor disabledTextColor();

// The palette with disabled texts in disabledTextColor().
QPalette withReadableDisabledText(QPalette palette);

// The palette of the program's own windows (the form and the guide): a
// light one whatever the system's, every role of every colour group set.
// The form draws fixed colours of its own (the beige backgrounds, the header
// bars, the red warnings), so its texts and controls take fixed colours that
// stand out against them too, never a dark scheme's light texts.
QPalette formPalette();

// The print icon of the icon theme; a drawn printer where the theme has none.
QIcon printIcon();

// The program's icon (the emblem of Kerekvárda), at 48 to 256 pixels.
QIcon programIcon();

// Paints the widget's background in a fixed colour.
void setBackground(QWidget *widget, const QColor &color);

// The platform's own style, but with the icons of the tool and menu bar
// overflow buttons fetched only when one is first drawn. Every menu bar makes
// its overflow button at once, and fetching that icon from the style's image
// files looks up the image plugins, several milliseconds of the start, for a
// button that shows only when the menu does not fit its window.
class ProgramStyle : public QProxyStyle {
public:
    ProgramStyle();
    QIcon standardIcon(StandardPixmap icon, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;
    // Disabled texts that can be read.
    void polish(QPalette &palette) override;
    using QProxyStyle::polish;
    // The focus mark of a button, tick box or radio button: a solid frame in
    // the selection colour around it (a ring around a radio button's circle),
    // not the faint outline of the base style.
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
};

} // namespace vkt::ui
