#include "ui/style.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFontDatabase>
#include <QIconEngine>
#include <QPainter>
#include <QPalette>
#include <QPointer>
#include <QRadioButton>
#include <QStyleOption>
#include <QWidget>

#include <iterator>
#include <optional>

// The program's icon is a resource of the data library.
static void initIconResource() { Q_INIT_RESOURCE(icons); }

namespace vkt::ui {

namespace {

// An icon of the base style, fetched when it is first drawn or measured.
class DeferredIconEngine : public QIconEngine {
public:
    DeferredIconEngine(QPointer<QStyle> style, QStyle::StandardPixmap which) : m_style(std::move(style)), m_which(which)
    {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return icon().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }
    QIconEngine *clone() const override
    {
        auto *copy = new DeferredIconEngine(m_style, m_which);
        copy->m_icon = m_icon;
        return copy;
    }
    QString key() const override { return QStringLiteral("vkt-deferred"); }
    // Known not to be null without fetching it.
    bool isNull() override { return false; }

private:
    const QIcon &icon()
    {
        if (!m_icon)
            m_icon = m_style ? m_style->standardIcon(m_which) : QIcon();
        return *m_icon;
    }

    QPointer<QStyle> m_style;
    QStyle::StandardPixmap m_which;
    std::optional<QIcon> m_icon;
};

} // namespace

ProgramStyle::ProgramStyle() : QProxyStyle(nullptr) {}

QIcon ProgramStyle::standardIcon(StandardPixmap icon, const QStyleOption *option, const QWidget *widget) const
{
    if (icon == SP_ToolBarHorizontalExtensionButton || icon == SP_ToolBarVerticalExtensionButton)
        return QIcon(new DeferredIconEngine(baseStyle(), icon));
    return QProxyStyle::standardIcon(icon, option, widget);
}

namespace {

// The Tahoma-compatible face that the wine fonts carry, registered for this
// program on first use; "" when it is not installed. Only its regular file:
// the letters of the bold file are no heavier than the regular ones (only set
// wider apart), so bold text is drawn with the regular face emboldened.
const QString &tahomaFace()
{
    static const QString family = [] {
        const QString file = QStringLiteral("/usr/share/wine/fonts/tahoma.ttf");
        if (!QFile::exists(file))
            return QString();
        const int id = QFontDatabase::addApplicationFont(file);
        return id >= 0 ? QFontDatabase::applicationFontFamilies(id).value(0) : QString();
    }();
    return family;
}

bool isFamily(const QString &family, const char *name)
{
    return family.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

} // namespace

QFont toFont(const layout::FontSpec &def)
{
    QFont font;
    const QString family = def.family.trimmed();
    const QStringList arialFaces{QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"), QStringLiteral("Arial")};
    if (isFamily(family, "Tahoma") || isFamily(family, "MS Sans Serif") || family.isEmpty()) {
        // Tahoma and the dialog face of the form description: the face with
        // Tahoma's metrics, as the printed return uses it.
        QStringList faces = arialFaces;
        if (!tahomaFace().isEmpty())
            faces.prepend(tahomaFace());
        // Bold (the section headers, the group captions, the red warnings):
        // the emboldened Tahoma face draws the double acute of capital Ő and
        // Ű as two dots at these sizes, so they read as Ö and Ü; the
        // condensed bold DejaVu face draws it clearly in about the same width.
        if (def.bold)
            faces.prepend(QStringLiteral("DejaVu Sans Condensed"));
        font.setFamilies(faces);
    } else if (isFamily(family, "Arial") || isFamily(family, "Verdana")) {
        // The metric-compatible faces first: found without asking the font
        // configuration for substitutes, which is slow.
        font.setFamilies(arialFaces);
    } else {
        font.setFamily(family);
    }
    if (def.pixelSize > 0)
        font.setPixelSize(def.pixelSize);
    else if (def.pointSize > 0)
        font.setPixelSize((def.pointSize * 96 + 36) / 72); // points at 96 dpi
    font.setBold(def.bold);
    return font;
}

void ProgramStyle::polish(QPalette &palette)
{
    QProxyStyle::polish(palette);
    palette = withReadableDisabledText(palette);
}

void ProgramStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                                 const QWidget *widget) const
{
    if (element == PE_FrameFocusRect && qobject_cast<const QAbstractButton *>(widget)) {
        painter->save();
        painter->setBrush(Qt::NoBrush);
        painter->setPen(QPen(focusMarkColor(option->palette), 2));
        if (qobject_cast<const QRadioButton *>(widget)) {
            // A radio item stays round: a ring around its circle.
            painter->setRenderHint(QPainter::Antialiasing, true);
            // (The focus rectangle of an item without text is its circle, one pixel in.)
            const QRectF ring = QRectF(option->rect).adjusted(-1, -1, 1, 1);
            const qreal side = std::min(ring.width(), ring.height()) - 1;
            painter->drawEllipse(QRectF(ring.center().x() - side / 2, ring.center().y() - side / 2, side, side));
        } else {
            painter->setRenderHint(QPainter::Antialiasing, false);
            painter->drawRect(QRectF(option->rect).adjusted(1, 1, -1, -1));
        }
        painter->restore();
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

QColor focusMarkColor() { return QColor(0x1A, 0x4F, 0xA0); }

QColor focusMarkColor(const QPalette &palette)
{
    // On a dark scheme's background the dark blue would hardly show: a light blue there.
    return palette.color(QPalette::Window).lightness() < 128 ? QColor(0x8A, 0xB4, 0xF8) : focusMarkColor();
}

QColor disabledTextColor() { return QColor(0x5F, 0x5F, 0x5F); }

QPalette withReadableDisabledText(QPalette palette)
{
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, disabledTextColor());
    return palette;
}

QPalette formPalette()
{
    // Black on light backgrounds, as the form description's colours were
    // chosen for; the selection and the focus mark in one dark blue.
    struct RoleColours {
        QPalette::ColorRole role;
        QRgb normal;
        QRgb disabled;
    };
    static constexpr RoleColours table[] = {
        {QPalette::WindowText, 0x000000, 0x5F5F5F}, // disabled: disabledTextColor()
        {QPalette::Button, 0xEFEFEF, 0xEFEFEF},
        {QPalette::Light, 0xFFFFFF, 0xFFFFFF},
        {QPalette::Midlight, 0xCACACA, 0xCACACA},
        {QPalette::Dark, 0x9F9F9F, 0xBEBEBE},
        {QPalette::Mid, 0xB8B8B8, 0xB8B8B8},
        {QPalette::Text, 0x000000, 0x5F5F5F},
        {QPalette::BrightText, 0xFFFFFF, 0xFFFFFF},
        {QPalette::ButtonText, 0x000000, 0x5F5F5F},
        {QPalette::Base, 0xFFFFFF, 0xEFEFEF},
        {QPalette::Window, 0xEFEFEF, 0xEFEFEF},
        {QPalette::Shadow, 0x767676, 0xB1B1B1},
        {QPalette::Highlight, 0x1A4FA0, 0x919191},
        {QPalette::HighlightedText, 0xFFFFFF, 0xFFFFFF},
        {QPalette::Link, 0x0000EE, 0x5F5F5F},
        {QPalette::LinkVisited, 0x551A8B, 0x5F5F5F},
        {QPalette::AlternateBase, 0xF7F7F7, 0xF7F7F7},
        {QPalette::ToolTipBase, 0xFFFFDC, 0xFFFFDC},
        {QPalette::ToolTipText, 0x000000, 0x000000},
        {QPalette::PlaceholderText, 0x6D6D6D, 0x6D6D6D},
    };
    static_assert(std::size(table) == QPalette::NColorRoles - 1); // all but NoRole
    QPalette palette;
    for (const RoleColours &entry : table) {
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
            palette.setColor(group, entry.role, QColor::fromRgb(entry.normal));
        palette.setColor(QPalette::Disabled, entry.role, QColor::fromRgb(entry.disabled));
    }
    return withReadableDisabledText(palette);
}

QIcon programIcon()
{
    static const QIcon icon = [] {
        initIconResource();
        QIcon drawn;
        for (int size : {48, 64, 128, 256})
            drawn.addFile(QStringLiteral(":/icons/icons/%1x%1/hu.kerekvarda.vkt10002.png").arg(size),
                          QSize(size, size));
        return drawn;
    }();
    return icon;
}

QIcon printIcon()
{
    static const QIcon drawn = [] {
        QIcon icon;
        for (int size : {16, 22, 32}) {
            QPixmap pixmap(size, size);
            pixmap.fill(Qt::transparent);
            QPainter p(&pixmap);
            p.setRenderHint(QPainter::Antialiasing);
            const qreal u = size / 16.0;
            p.setPen(QPen(QColor(0x30, 0x30, 0x30), u));
            // The sheet going in, the body, the sheet coming out.
            p.setBrush(Qt::white);
            p.drawRect(QRectF(4 * u, 1.5 * u, 8 * u, 5 * u));
            p.setBrush(QColor(0x9A, 0x9A, 0x9A));
            p.drawRoundedRect(QRectF(1.5 * u, 6 * u, 13 * u, 6 * u), u, u);
            p.setBrush(Qt::white);
            p.drawRect(QRectF(4 * u, 10 * u, 8 * u, 4.5 * u));
            p.setPen(QPen(QColor(0x30, 0x30, 0x30), 0.8 * u));
            p.drawLine(QPointF(5.5 * u, 12 * u), QPointF(10.5 * u, 12 * u));
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0x2E, 0xA0, 0x3A));
            p.drawEllipse(QPointF(12.5 * u, 8 * u), 0.8 * u, 0.8 * u);
            p.end();
            icon.addPixmap(pixmap);
        }
        return icon;
    }();
    return QIcon::fromTheme(QStringLiteral("document-print"), drawn);
}

QColor buttonFace() { return QColor(0xF0, 0xF0, 0xF0); }

void setBackground(QWidget *widget, const QColor &color)
{
    QPalette pal = widget->palette();
    pal.setColor(QPalette::Window, color);
    widget->setPalette(pal);
    widget->setAutoFillBackground(true);
}

} // namespace vkt::ui
