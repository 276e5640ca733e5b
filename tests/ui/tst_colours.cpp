// The colours of the program's windows under a dark system scheme: the form,
// its menus and the guide keep their own light colours, and every text stands
// out from what it stands on (at least 4.5:1, disabled texts 3:1), measured on
// the drawn pixels.

#include "uitest.h"

#include "ui/aboutdialog.h"
#include "ui/guidewindow.h"
#include "ui/headerbar.h"
#include "ui/mainwindow.h"
#include "ui/style.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScrollArea>
#include <QSet>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <functional>

using namespace vkt;
using namespace vkt::ui;
using uitest::contrast;

namespace {

// A dark scheme as desktops ship one: light texts on dark backgrounds.
QPalette darkPalette()
{
    QPalette p(QColor(0x31, 0x36, 0x3B), QColor(0x2A, 0x2E, 0x32));
    const struct {
        QPalette::ColorRole role;
        QRgb active;
        QRgb disabled;
    } roles[] = {
        {QPalette::Window, 0x2A2E32, 0x2A2E32},
        {QPalette::WindowText, 0xFCFCFC, 0x6E7173},
        {QPalette::Base, 0x1B1E20, 0x1B1E20},
        {QPalette::AlternateBase, 0x232629, 0x232629},
        {QPalette::Text, 0xFCFCFC, 0x656768},
        {QPalette::Button, 0x31363B, 0x2F3338},
        {QPalette::ButtonText, 0xFCFCFC, 0x727679},
        {QPalette::Highlight, 0x3DAEE9, 0x31363B},
        {QPalette::HighlightedText, 0xFCFCFC, 0x727679},
        {QPalette::ToolTipBase, 0x31363B, 0x31363B},
        {QPalette::ToolTipText, 0xFCFCFC, 0xFCFCFC},
        {QPalette::Light, 0x40464C, 0x40464C},
        {QPalette::Midlight, 0x363B40, 0x363B40},
        {QPalette::Mid, 0x24282B, 0x24282B},
        {QPalette::Dark, 0x1A1D1F, 0x1A1D1F},
        {QPalette::Shadow, 0x101112, 0x101112},
        {QPalette::BrightText, 0xFFFFFF, 0xFFFFFF},
        {QPalette::Link, 0x1D99F3, 0x1D99F3},
        {QPalette::LinkVisited, 0x9B59B6, 0x9B59B6},
        {QPalette::PlaceholderText, 0xA1A9B1, 0x6E7173},
    };
    for (const auto &r : roles) {
        p.setColor(QPalette::Active, r.role, QColor::fromRgb(r.active));
        p.setColor(QPalette::Inactive, r.role, QColor::fromRgb(r.active));
        p.setColor(QPalette::Disabled, r.role, QColor::fromRgb(r.disabled));
    }
    return p;
}

// Keeps the dark scheme as the application's while it lives.
struct DarkScheme {
    QPalette before = QApplication::palette();
    DarkScheme() { QApplication::setPalette(darkPalette()); }
    ~DarkScheme() { QApplication::setPalette(before); }
};

struct Measure {
    QStringList faults;
    QSet<const QWidget *> seen;
    int measured = 0;
};

bool carriesText(const QWidget *w)
{
    if (auto *label = qobject_cast<const QLabel *>(w))
        return !label->text().trimmed().isEmpty();
    if (auto *button = qobject_cast<const QAbstractButton *>(w))
        return !button->text().trimmed().isEmpty();
    if (auto *group = qobject_cast<const QGroupBox *>(w))
        return !group->title().trimmed().isEmpty();
    if (auto *edit = qobject_cast<const QLineEdit *>(w))
        return !edit->text().trimmed().isEmpty();
    return qobject_cast<const QAbstractItemView *>(w) || qobject_cast<const QTabBar *>(w)
        || qobject_cast<const QMenuBar *>(w) || qobject_cast<const QMenu *>(w) || qobject_cast<const QStatusBar *>(w);
}

// The ink of the texts of `w` as drawn on `canvas` (an ancestor that draws
// everything beneath it): the pixels that change when the widget's text
// colours are made transparent. Returns the highest contrast of an ink pixel
// against the same pixel without the text (the middle of a stroke carries
// the full text colour), 0 when nothing was drawn.
double inkContrast(QWidget *canvas, QWidget *w, QRect area)
{
    const QRect rect(w->mapTo(canvas, area.topLeft()), area.size());
    const QImage shown = canvas->grab(rect).toImage();
    const QPalette saved = w->palette();
    QPalette bare = saved;
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText,
                                         QPalette::HighlightedText, QPalette::BrightText, QPalette::PlaceholderText})
            bare.setColor(group, role, Qt::transparent);
    w->setPalette(bare);
    const QImage plain = canvas->grab(rect).toImage();
    w->setPalette(saved);
    double best = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (shown.pixel(x, y) != plain.pixel(x, y))
                best = std::max(best, contrast(shown.pixelColor(x, y), plain.pixelColor(x, y)));
    return best;
}

// Measures every text widget under `top` that is shown, once each. `canvasOf`
// names the widget that draws a widget with all beneath it.
void measureTexts(QWidget *top, Measure &m, const std::function<QWidget *(QWidget *)> &canvasOf)
{
    QList<QWidget *> widgets = top->findChildren<QWidget *>();
    widgets.prepend(top);
    for (QWidget *w : widgets) {
        if (m.seen.contains(w) || !w->isVisibleTo(top->window()) || w->width() <= 1 || w->height() <= 1
            || !carriesText(w) || w->objectName() == QLatin1String("Edit11")) // the focus holder shows nothing
            continue;
        m.seen.insert(w);
        QRect area = w->rect();
        // A group box: its title only (its items are measured themselves).
        if (auto *group = qobject_cast<QGroupBox *>(w))
            area.setHeight(std::min(area.height(), group->fontMetrics().height() + 4));
        const double ratio = inkContrast(canvasOf(w), w, area);
        const double wanted = w->isEnabled() ? 4.5 : 3.0;
        ++m.measured;
        if (ratio < wanted)
            m.faults << QStringLiteral("%1 %2 \"%3\": %4:1")
                            .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName(),
                                 w->property("text").toString().left(40))
                            .arg(ratio, 0, 'f', 2);
    }
}

QWidget *windowOf(QWidget *w) { return w->window(); }

} // namespace

class TestColours : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QApplication::setStyle(new ProgramStyle); }

    void formPaletteComplete()
    {
        // Every role of every group is the form's own: a scheme changed
        // under the window reaches none of them.
        const QPalette form = formPalette();
        const QPalette dark = darkPalette();
        const QPalette mixed = form.resolve(dark);
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            for (int role = 0; role < QPalette::NColorRoles; ++role)
                if (role != QPalette::NoRole)
                    QCOMPARE(mixed.color(group, QPalette::ColorRole(role)),
                             form.color(group, QPalette::ColorRole(role)));
        for (QPalette::ColorRole text : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            for (QPalette::ColorRole back : {QPalette::Window, QPalette::Base, QPalette::Button})
                QVERIFY(contrast(form.color(QPalette::Active, text), form.color(QPalette::Active, back)) >= 4.5);
        QVERIFY(contrast(form.color(QPalette::Active, QPalette::HighlightedText),
                         form.color(QPalette::Active, QPalette::Highlight))
                >= 4.5);
    }

    void everyTextOfTheFormReadable_data()
    {
        QTest::addColumn<bool>("darkAtStart");
        // clang-format off
        QTest::newRow("dark scheme at start") << true;
        QTest::newRow("dark scheme chosen while the program runs") << false;
        // clang-format on
    }
    void everyTextOfTheFormReadable()
    {
        QFETCH(bool, darkAtStart);
        std::optional<DarkScheme> scheme;
        if (darkAtStart)
            scheme.emplace();
        auto model = uitest::newReturn();
        MainWindow window(*model);
        window.resize(824, 717);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        if (!darkAtStart)
            scheme.emplace();
        // A derived amount that shows a number, and a status message.
        model->field(u"PBNumEdit30").setText(QStringLiteral("1000000"));
        window.statusBar()->showMessage(QStringLiteral("A kitöltés mentve."));

        QWidget *content = window.scrollArea()->widget();
        const auto canvasOf = [&](QWidget *w) { return content->isAncestorOf(w) ? content : w->window(); };
        Measure m;
        for (int i = 0; i < window.pageControl()->count(); ++i) {
            window.pageControl()->setCurrentIndex(i);
            QCoreApplication::processEvents();
            measureTexts(&window, m, canvasOf);
        }
        // The header bars draw their captions in colours of their own.
        for (HeaderBar *bar : window.findChildren<HeaderBar *>())
            for (const QColor &back : {bar->startColor(), bar->endColor()})
                if (contrast(bar->captionColor(), back) < 4.5)
                    m.faults << QStringLiteral("%1 \"%2\": %3 on %4")
                                    .arg(bar->objectName(), bar->caption(), bar->captionColor().name(), back.name());
        // The drop-down menus of the menu bar.
        for (QAction *item : window.menuBar()->actions()) {
            if (!item->menu())
                continue;
            QMenu *menu = item->menu();
            menu->popup(window.mapToGlobal(QPoint(40, 40)));
            QTRY_VERIFY(menu->isVisible());
            measureTexts(menu, m, windowOf);
            menu->close();
        }
        QVERIFY(m.measured > 200);
        QVERIFY2(m.faults.isEmpty(), qPrintable(m.faults.join(u'\n')));
    }

    void guideAndAboutReadable()
    {
        DarkScheme scheme;
        Measure m;
        GuideWindow guide;
        guide.show();
        QVERIFY(QTest::qWaitForWindowExposed(&guide));
        measureTexts(&guide, m, windowOf);
        // "Névjegy" follows the system's scheme as a whole.
        AboutDialog about;
        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        measureTexts(&about, m, windowOf);
        QVERIFY(m.measured >= 4);
        QVERIFY2(m.faults.isEmpty(), qPrintable(m.faults.join(u'\n')));
    }
};

QTEST_MAIN(TestColours)
#include "tst_colours.moc"
