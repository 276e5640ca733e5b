// The program's style: the platform's own style, whose overflow-button icons
// are fetched only when drawn, with readable disabled texts, clear focus
// marks on tick boxes and radio buttons, and a print icon.

#include "uitest.h"

#include "ui/style.h"

#include <QApplication>
#include <QCheckBox>
#include <QIcon>
#include <QImage>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QRadioButton>
#include <QStyleFactory>
#include <QTest>
#include <QToolButton>

#include <cmath>

#include <memory>

namespace {

using uitest::contrast;

// Renders the icon at a square size and device pixel ratio, then converts to 32-bit ARGB so that
// pixmaps from different icon engines compare pixel for pixel whatever format each engine
// produced.
QImage imageOf(const QIcon &icon, int size, qreal scale = 1)
{
    return icon.pixmap(QSize(size, size), scale).toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

class TestStyle : public QObject {
    Q_OBJECT

private slots:
    // Each row gives a standard pixmap, stored as int because the column is typed int, plus the
    // size and scale to draw at. The rows cover both overflow-button icons at 16 and 32 px and on
    // a 2x screen, and one icon the style passes through.
    void iconsAreTheBaseStylesIcons_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<int>("size");
        QTest::addColumn<qreal>("scale");
        const int menu = QStyle::SP_ToolBarHorizontalExtensionButton;
        // clang-format off
        QTest::newRow("menu overflow, 16") << menu << 16 << 1.0;
        QTest::newRow("menu overflow, 32") << menu << 32 << 1.0;
        QTest::newRow("menu overflow, 16 on a 2x screen") << menu << 16 << 2.0;
        QTest::newRow("vertical overflow") << int(QStyle::SP_ToolBarVerticalExtensionButton) << 16 << 1.0;
        QTest::newRow("other icons pass through") << int(QStyle::SP_MessageBoxCritical) << 32 << 1.0;
        // clang-format on
    }

    // Compares the program style's icon with that of a fresh style created by the base style's
    // name. Drawing through the fresh style keeps the proxy out of the expected image.
    void iconsAreTheBaseStylesIcons()
    {
        QFETCH(int, which);
        QFETCH(int, size);
        QFETCH(qreal, scale);
        const auto pixmap = QStyle::StandardPixmap(which);
        vkt::ui::ProgramStyle style;
        // The unique_ptr owns the factory-made style. QVERIFY stops the test if the factory knows
        // no style of that name.
        const std::unique_ptr<QStyle> base(QStyleFactory::create(style.baseStyle()->name()));
        QVERIFY(base);

        const QIcon icon = style.standardIcon(pixmap);
        QVERIFY(!icon.isNull());
        const QImage expected = imageOf(base->standardIcon(pixmap), size, scale);
        QVERIFY(!expected.isNull());
        QCOMPARE(imageOf(icon, size, scale), expected);
        // A copy of the icon (its engine cloned) draws the same.
        QIcon copy = icon;
        // detach() gives the copy its own icon data, so the second comparison draws through the
        // cloned engine rather than the shared one.
        copy.detach();
        QCOMPARE(imageOf(copy, size, scale), expected);
        // The size the icon reports must also match the base style's, not only its pixels.
        QCOMPARE(icon.actualSize(QSize(size, size)), base->standardIcon(pixmap).actualSize(QSize(size, size)));
    }

    // Installs the style for the whole application. At 140 px wide the five menu captions cannot
    // fit, so the menu bar shows its extension button, found by the object name Qt gives it.
    void menuThatDoesNotFitShowsTheOverflowButton()
    {
        QApplication::setStyle(new vkt::ui::ProgramStyle);
        // The cast assumes the application style is the proxy installed on the line above.
        const std::unique_ptr<QStyle> base(
            QStyleFactory::create(static_cast<QProxyStyle *>(QApplication::style())->baseStyle()->name()));
        QMainWindow window;
        for (const char *caption :
             {"Nyomtatás", "Űrlap mentése", "Kitöltött űrlap betöltése", "Kitöltési útmutató", "Kilépés"})
            window.menuBar()->addAction(QString::fromUtf8(caption));
        window.resize(140, 120);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        auto *overflow = window.menuBar()->findChild<QToolButton *>(QStringLiteral("qt_menubar_ext_button"));
        QVERIFY(overflow);
        // Polls, since the menu bar lays out and shows the button only once events are processed.
        QTRY_VERIFY(overflow->isVisible());
        const QImage expected = imageOf(base->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton), 16);
        QCOMPARE(imageOf(overflow->icon(), 16), expected);
        // Drawn, the button shows the icon: it looks different without it.
        const QImage drawn = overflow->grab().toImage();
        // With the icon cleared, a second grab must differ. If the button never painted its icon,
        // both grabs would be equal.
        overflow->setIcon(QIcon());
        QVERIFY(overflow->grab().toImage() != drawn);
    }

    // The style's polish() adjusts the standard palette. Each text role must then take the
    // disabled text colour in the disabled group, and that colour must reach 3:1 against each
    // background role of that group.
    void disabledTextsOfThePaletteReadable()
    {
        vkt::ui::ProgramStyle style;
        QPalette palette = style.standardPalette();
        style.polish(palette);
        for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            QCOMPARE(palette.color(QPalette::Disabled, role), vkt::ui::disabledTextColor());
        for (QPalette::ColorRole back : {QPalette::Window, QPalette::Base, QPalette::Button})
            QVERIFY(contrast(vkt::ui::disabledTextColor(), palette.color(QPalette::Disabled, back)) >= 3.0);
    }

    void focusMarkOfTickBoxesAndRadioButtonsClear_data()
    {
        QTest::addColumn<bool>("radio");
        // clang-format off
        QTest::newRow("tick box") << false;
        QTest::newRow("radio button") << true;
        // clang-format on
    }
    void focusMarkOfTickBoxesAndRadioButtonsClear()
    {
        // The items of the window's groups: a box without text on the panel
        // colour. With the focus it is ringed by a solid mark that stands out
        // from the panel at least 3:1, on all four sides.
        QFETCH(bool, radio);
        vkt::ui::ProgramStyle style;
        const QColor panel(0xEA, 0xE5, 0xCF);
        std::unique_ptr<QAbstractButton> button;
        if (radio)
            button = std::make_unique<QRadioButton>();
        else
            button = std::make_unique<QCheckBox>();
        button->setStyle(&style);
        QPalette pal = button->palette();
        pal.setColor(QPalette::Window, panel);
        button->setPalette(pal);
        button->setAutoFillBackground(true);
        // Four extra pixels give room in the grab for a mark drawn around the indicator.
        button->resize(button->sizeHint() + QSize(4, 4));
        // The unfocused grab is the reference that the focused one is compared against.
        const QImage plain = button->grab().toImage();
        // The style draws a focus rectangle as though the focus came from the keyboard.
        button->setAttribute(Qt::WA_KeyboardFocusChange);
        button->show();
        button->activateWindow();
        button->setFocus(Qt::TabFocusReason);
        // Polls, because focus arrives only after the window's activation has been processed.
        QTRY_VERIFY(button->hasFocus());
        const QImage focused = button->grab().toImage();
        QCOMPARE(focused.size(), plain.size());
        // The mark is the bounding rectangle of every pixel that changed with focus and reaches
        // 3:1 against the panel.
        QRect mark;
        for (int y = 0; y < focused.height(); ++y)
            for (int x = 0; x < focused.width(); ++x)
                if (focused.pixelColor(x, y) != plain.pixelColor(x, y)
                    && contrast(focused.pixelColor(x, y), panel) >= 3.0)
                    mark |= QRect(x, y, 1, 1);
        QVERIFY2(!mark.isEmpty(), "no clear focus mark");
        // The mark goes round the box: strong pixels on each side of its frame.
        auto strong = [&](int x, int y) { return contrast(focused.pixelColor(x, y), panel) >= 3.0; };
        // Counts strong pixels along each edge of the mark. Each edge needs at least half its
        // length, e.g. a 15 px wide mark needs 15 / 2 = 7 strong pixels on its top and bottom
        // rows.
        int top = 0, bottom = 0, left = 0, right = 0;
        for (int x = mark.left(); x <= mark.right(); ++x) {
            top += strong(x, mark.top());
            bottom += strong(x, mark.bottom());
        }
        for (int y = mark.top(); y <= mark.bottom(); ++y) {
            left += strong(mark.left(), y);
            right += strong(mark.right(), y);
        }
        QVERIFY(top >= mark.width() / 2 && bottom >= mark.width() / 2);
        QVERIFY(left >= mark.height() / 2 && right >= mark.height() / 2);
        // The mark colour must be fully opaque, so what is drawn is that colour itself, not a
        // blend with the panel.
        QCOMPARE(vkt::ui::focusMarkColor().alpha(), 255);
    }

    void printIconIsAPrinterNotTheSaveIcon()
    {
        const QIcon icon = vkt::ui::printIcon();
        QVERIFY(!icon.isNull());
        // A theme printer icon, where one exists, must be the one returned.
        if (QIcon::hasThemeIcon(QStringLiteral("document-print")))
            QCOMPARE(imageOf(icon, 16), imageOf(QIcon::fromTheme(QStringLiteral("document-print")), 16));
        const QImage save = imageOf(QApplication::style()->standardIcon(QStyle::SP_DialogSaveButton), 16);
        QVERIFY(imageOf(icon, 16) != save);
        // The drawn one, where the theme has none, shows on its own.
        const QImage drawn = imageOf(icon, 32);
        int ink = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                ink += qAlpha(drawn.pixel(x, y)) > 0;
        // More than 256 of the 1024 pixels at 32 px must carry some alpha.
        QVERIFY(ink > 32 * 32 / 4);
    }
};

// QTEST_MAIN creates the QApplication the widgets need and runs each private slot. The moc include
// is needed because the Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(TestStyle)
#include "tst_style.moc"
