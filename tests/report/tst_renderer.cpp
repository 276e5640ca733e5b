// What the renderer draws, read back from pixels: shown and hidden X marks,
// grey boxes under the texts, the black title bars, the emblem, and the
// faces that stand in for the form's fonts.
#include "report/printcommand.h"
#include "report/renderer.h"
#include "reportfixture.h"

#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QSet>
#include <QTest>

using namespace vkt;
using namespace vkt::report;

namespace {

constexpr double kDotsPerMm = 8; // about 200 dpi

QImage draw(const PreparedPage &page)
{
    const QSizeF mm = page.page->paperMm;
    QImage image(QSize(int(mm.width() * kDotsPerMm), int(mm.height() * kDotsPerMm)), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(kDotsPerMm / kPixelsPerMm, kDotsPerMm / kPixelsPerMm);
    renderPage(painter, page);
    return image;
}

// The pixel at a point given in millimetres of the printable area.
QRgb at(const QImage &image, const PageTemplate &page, QPointF mm)
{
    mm += QPointF(page.marginsMm.left(), page.marginsMm.top());
    return image.pixel(int(mm.x() * kDotsPerMm), int(mm.y() * kDotsPerMm));
}

// Darkest pixel within r mm around a point.
int darkest(const QImage &image, const PageTemplate &page, QPointF mm, double r = 0.3)
{
    int best = 255;
    for (double dx = -r; dx <= r; dx += 1 / kDotsPerMm)
        for (double dy = -r; dy <= r; dy += 1 / kDotsPerMm)
            best = std::min(best, qGray(at(image, page, mm + QPointF(dx, dy))));
    return best;
}

} // namespace

class TestRenderer : public QObject {
    Q_OBJECT

private slots:
    void xMarksInsideTheirBoxes()
    {
        auto m = test::bareReturn();
        m->field(u"LMDRadioGroup5").setItemIndex(1);           // 6.1 b. crossed, 6.1 a. not
        m->field(u"LMDRadioGroup6").setItemIndex(0);           // 6.2 a.
        m->field(u"PBNumEdit43").setText(QStringLiteral("1")); // sheet "B"
        const PreparedReport r = prepareReport(*m, QString(), test::fixedNow());
        QVERIFY(r.ok);
        const PreparedPage &first = r.pages.front();
        const PageTemplate &page = *first.page;
        const QImage image = draw(first);
        int shown = 0, hidden = 0;
        for (const XMark &x : page.xmarks) {
            const Box *box = page.findBox(x.box);
            QVERIFY(box);
            const bool on = first.shownLines.contains(x.line1) && first.shownLines.contains(x.line2);
            // The diagonals cross at the box's centre; a quarter of the way
            // along the first diagonal lies inside the box, off its outline.
            const QPointF c = box->mm.center();
            const QPointF q = box->mm.topLeft() + (box->mm.bottomRight() - box->mm.topLeft()) / 4;
            const QPointF q2 = box->mm.topRight() + (box->mm.bottomLeft() - box->mm.topRight()) / 4;
            if (on) {
                ++shown;
                QVERIFY2(darkest(image, page, c) < 100, qPrintable(x.box));
                QVERIFY2(darkest(image, page, q) < 100, qPrintable(x.line1));
                QVERIFY2(darkest(image, page, q2) < 100, qPrintable(x.line2));
            } else {
                ++hidden;
                QVERIFY2(darkest(image, page, c, 0.1) > 200, qPrintable(x.box));
            }
            // The outline is drawn either way.
            QVERIFY2(darkest(image, page, QPointF(c.x(), box->mm.top())) < 100, qPrintable(x.box));
        }
        QCOMPARE(shown, 3); // 6.1 b., 6.2 a. and the box under "B"
        QCOMPARE(hidden, 11);
    }

    void greyBoxesTitleBarsAndEmblem()
    {
        auto m = test::bareReturn();
        m->field(u"PBNumEdit35").setText(QStringLiteral("1")); // sheet "A"
        const PreparedReport r = prepareReport(*m, QString(), test::fixedNow());
        QVERIFY(r.ok);
        // Page1: the title bar "Azonosító adatok" is black to its corner,
        // and the emblem is in colour.
        {
            const PreparedPage &p = r.pages[0];
            const QImage image = draw(p);
            const TextBox *bar = p.page->findText(QStringLiteral("Memo11"));
            QVERIFY(bar);
            QCOMPARE(qGray(at(image, *p.page, bar->mm.bottomRight() - QPointF(0.3, 0.3))), 0);
            QCOMPARE(qGray(at(image, *p.page, bar->mm.topLeft() + QPointF(0.3, 0.3))), 0);
            QVERIFY(!logoImage().isNull());
            QCOMPARE(logoImage().size(), QSize(60, 62));
            int coloured = 0;
            for (double x = 1; x < 15; x += 0.5)
                for (double y = 1; y < 15; y += 0.5) {
                    const QColor c = QColor::fromRgb(at(image, *p.page, QPointF(x, y)));
                    if (c.saturation() > 100)
                        ++coloured;
                }
            QVERIFY2(coloured > 100, qPrintable(QString::number(coloured)));
        }
        // Page5: the grey boxes lie under their texts; the page's own text is
        // still drawn over them.
        {
            const PreparedPage &p = r.pages[3];
            QCOMPARE(p.page->name, QStringLiteral("Page5"));
            const QImage image = draw(p);
            for (const Box &box : p.page->boxes) {
                if (!box.grey)
                    continue;
                QCOMPARE(QColor::fromRgb(at(image, *p.page, box.mm.bottomRight() - QPointF(1, 1))),
                         QColor(240, 240, 240));
                QVERIFY(darkest(image, *p.page, QPointF(box.mm.center().x(), box.mm.bottom())) < 100);
            }
            int ink = 0; // the subtitle inside the first grey box
            const Box &subtitle = p.page->boxes.front();
            for (double x = subtitle.mm.left() + 1; x < subtitle.mm.right() - 1; x += 0.25)
                for (double y = subtitle.mm.top() + 1; y < subtitle.mm.bottom() - 1; y += 0.25)
                    if (qGray(at(image, *p.page, QPointF(x, y))) < 120)
                        ++ink;
            QVERIFY2(ink > 100, qPrintable(QString::number(ink)));
        }
    }

    // The longest texts a slot can get from the choices of the form stay
    // inside their boxes: drawn smaller rather than over the rows around them.
    void longChoiceTextsStayInTheirBoxes_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QList<int>>("ticked");
        QTest::addColumn<int>("closingReason");
        // clang-format off
        QTest::newRow("m11 all eight types") << "Memo19" << QList<int>{0, 1, 2, 3, 4, 5, 6, 7} << -1;
        QTest::newRow("m11 the four longest") << "Memo19" << QList<int>{3, 5, 6, 7} << -1;
        QTest::newRow("m12 longest reason") << "Memo22" << QList<int>{} << 5;
        // clang-format on
    }
    void longChoiceTextsStayInTheirBoxes()
    {
        QFETCH(QString, box);
        QFETCH(QList<int>, ticked);
        QFETCH(int, closingReason);
        auto m = test::bareReturn();
        Field &group = m->field(u"LMDCheckGroup1");
        for (int i = 0; i < group.itemCount(); ++i)
            group.setChecked(i, false);
        m->field(u"LMDRadioGroup2").setItemIndex(-1);
        const PreparedReport empty = prepareReport(*m, QString(), test::fixedNow());
        QVERIFY(empty.ok);
        for (int i : ticked)
            group.setChecked(i, true);
        m->field(u"LMDRadioGroup2").setItemIndex(closingReason);
        const PreparedReport full = prepareReport(*m, QString(), test::fixedNow());
        QVERIFY(full.ok);
        const PageTemplate &page = *full.pages.front().page;
        const TextBox *text = page.findText(box);
        QVERIFY(text);
        const QImage before = draw(empty.pages.front());
        const QImage after = draw(full.pages.front());
        // Accents may reach into the half millimetre around the box, where
        // no neighbouring text is.
        const QRectF allowed = text->mm.adjusted(-0.5, -0.5, 0.5, 0.5);
        // The page's code carries the return, so it changes with the ticks.
        const QRectF code = page.code ? page.code->occupiedMm() : QRectF();
        int inside = 0, outside = 0;
        for (int y = 0; y < after.height(); ++y)
            for (int x = 0; x < after.width(); ++x) {
                if (qAbs(qGray(after.pixel(x, y)) - qGray(before.pixel(x, y))) < 64)
                    continue;
                const QPointF mm = QPointF((x + 0.5) / kDotsPerMm, (y + 0.5) / kDotsPerMm)
                    - QPointF(page.marginsMm.left(), page.marginsMm.top());
                if (code.contains(mm))
                    continue;
                ++(allowed.contains(mm) ? inside : outside);
            }
        QVERIFY2(inside > 500, qPrintable(QString::number(inside)));
        QCOMPARE(outside, 0);
    }

    // Every text of every page, drawn alone: its ink stays inside its own
    // rectangle, and a box either holds a text whole (the sheet letters, the
    // frames of the tables) or none of its ink, so no text runs under a tick
    // box or over the rows below it, however long it is.
    void inkStaysInItsRectangleAndOutOfOtherBoxes_data()
    {
        QTest::addColumn<int>("length"); // of the long texts; 0: none
        // clang-format off
        QTest::newRow("complete return") << 0;
        QTest::newRow("1 000-character texts") << 1000;
        QTest::newRow("20 000-character texts") << 20000;
        // clang-format on
    }
    void inkStaysInItsRectangleAndOutOfOtherBoxes()
    {
        QFETCH(int, length);
        auto m = test::bareReturn();
        test::fillCompletely(*m);
        m->field(u"LMDRadioGroup5").setItemIndex(0); // every statement mark shows
        if (length > 0)
            test::fillLongTexts(*m, length);
        const PreparedReport r = prepareReport(*m, QStringLiteral("123456ABC"), test::fixedNow());
        QVERIFY2(r.ok, qPrintable(r.errorMessage()));
        QCOMPARE(r.pages.size(), std::size_t(kReportPageCount));

        constexpr double dots = 10; // per mm
        constexpr double aa = 0.1;  // antialiasing reaches a pixel beyond an edge
        QStringList faults;
        for (const PreparedPage &prepared : r.pages) {
            const PageTemplate &page = *prepared.page;
            for (std::size_t i = 0; i < page.texts.size(); ++i) {
                const TextBox &box = page.texts[i];
                const QString &text = prepared.texts[i];
                if (!box.visible || text.isEmpty())
                    continue;
                PageTemplate alone = page; // the text without anything else
                alone.boxes.clear();
                alone.lines.clear();
                alone.pictures.clear();
                alone.texts = {box};
                const PreparedPage solo{&alone, {text}, {}};
                const QRectF region = box.mm.adjusted(-2, -2, 2, 2);
                QImage image(int(region.width() * dots), int(region.height() * dots), QImage::Format_RGB32);
                image.fill(Qt::white);
                {
                    QPainter painter(&image);
                    painter.scale(dots / kPixelsPerMm, dots / kPixelsPerMm);
                    painter.translate(-(page.marginsMm.left() + region.left()) * kPixelsPerMm,
                                      -(page.marginsMm.top() + region.top()) * kPixelsPerMm);
                    renderPage(painter, solo);
                }
                const QRectF own = box.mm.adjusted(-aa, -aa, aa, aa);
                int ink = 0;
                QSet<QString> crossed;
                for (int y = 0; y < image.height(); ++y)
                    for (int x = 0; x < image.width(); ++x) {
                        if (qGray(image.pixel(x, y)) >= 160)
                            continue;
                        ++ink;
                        const QPointF mm = region.topLeft() + QPointF(x + 0.5, y + 0.5) / dots;
                        if (!own.contains(mm))
                            crossed << QStringLiteral("its rectangle");
                        for (const Box &other : page.boxes) {
                            const QRectF outline = other.mm.adjusted(-aa - 0.15, -aa - 0.15, aa + 0.15, aa + 0.15);
                            if (!outline.contains(mm))
                                continue;
                            const bool holdsText = other.mm.adjusted(-0.05, -0.05, 0.05, 0.05).contains(box.mm);
                            const QRectF inside = other.mm.adjusted(aa + 0.15, aa + 0.15, -aa - 0.15, -aa - 0.15);
                            if (!holdsText || !inside.contains(mm))
                                crossed << other.name;
                        }
                    }
                if (!crossed.isEmpty()) {
                    QStringList names = crossed.values();
                    names.sort();
                    faults
                        << QStringLiteral("%1 %2 crosses %3").arg(page.name, box.name, names.join(QLatin1String(", ")));
                }
                if (ink == 0 && !text.trimmed().isEmpty())
                    faults << QStringLiteral("%1 %2 draws nothing").arg(page.name, box.name);
            }
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // A text too long for its box even at the smallest size shows its
    // beginning: the first characters stand in the box's top-left corner,
    // whatever the box's alignment. Two texts differing only in their first
    // digit (digits are all as wide) differ only there.
    void overlongTextShowsItsBeginning_data()
    {
        QTest::addColumn<QString>("pageName");
        QTest::addColumn<QString>("box");
        // clang-format off
        QTest::newRow("name, middle") << "Page1" << "Memo47";
        QTest::newRow("subcontractor, bottom") << "Page11" << "Memo495";
        QTest::newRow("sheet name, top") << "Page5" << "Memo206";
        // clang-format on
    }
    void overlongTextShowsItsBeginning()
    {
        QFETCH(QString, pageName);
        QFETCH(QString, box);
        const PageTemplate *page = findPage(reportTemplates(), pageName);
        QVERIFY(page);
        const TextBox *text = page->findText(box);
        QVERIFY(text);
        QString rest;
        while (rest.size() < 5000)
            rest += QStringLiteral("Fűszer és gyarmatáru ");
        PageTemplate alone = *page;
        alone.boxes.clear();
        alone.lines.clear();
        alone.pictures.clear();
        alone.texts = {*text};
        auto drawn = [&](const QString &first) {
            const PreparedPage solo{&alone, {first + rest}, {}};
            return draw(solo);
        };
        const QImage one = drawn(QStringLiteral("1"));
        const QImage seven = drawn(QStringLiteral("7"));
        const QRectF corner(text->mm.left(), text->mm.top(), 3, text->mm.height() / 2);
        int inCorner = 0, elsewhere = 0;
        for (int y = 0; y < one.height(); ++y)
            for (int x = 0; x < one.width(); ++x) {
                if (qAbs(qGray(one.pixel(x, y)) - qGray(seven.pixel(x, y))) < 64)
                    continue;
                const QPointF mm = QPointF((x + 0.5) / kDotsPerMm, (y + 0.5) / kDotsPerMm)
                    - QPointF(page->marginsMm.left(), page->marginsMm.top());
                ++(corner.contains(mm) ? inCorner : elsewhere);
            }
        QVERIFY(inCorner > 0);
        QCOMPARE(elsewhere, 0);
    }

    // The heading of the first page ("HELYI IPARŰZÉSI ADÓBEVALLÁS" and the
    // sentence under it) keeps the four lines its box is laid out for: no
    // line wraps, and the text is drawn at its full size (as it is drawn in
    // a box three times as tall).
    void page1HeadingInItsFourLines()
    {
        const PageTemplate *page = findPage(reportTemplates(), QStringLiteral("Page1"));
        QVERIFY(page);
        const TextBox *heading = page->findText(QStringLiteral("Memo1"));
        QVERIFY(heading);
        const QStringList lines = heading->text.split(u'\n');
        QCOMPARE(lines.size(), 4);
        QFont font = reportFont(heading->fontKey);
        const double inner = (heading->mm.width() - heading->insetMm.left() - heading->insetMm.right()) * kPixelsPerMm;
        for (const QString &line : lines) {
            QFont face = font;
            face.setBold(line == QLatin1String("HELYI IPARŰZÉSI ADÓBEVALLÁS")); // its bold part
            QVERIFY2(QFontMetricsF(face).horizontalAdvance(line) <= inner, qPrintable(line));
        }
        PageTemplate alone = *page;
        alone.boxes.clear();
        alone.lines.clear();
        alone.pictures.clear();
        alone.texts = {*heading};
        const QImage inBox = draw(PreparedPage{&alone, {heading->text}, {}});
        alone.texts.front().mm.setHeight(3 * heading->mm.height());
        const QImage tall = draw(PreparedPage{&alone, {heading->text}, {}});
        QVERIFY(inBox == tall);
    }

    // The marks over the capitals of a first line are drawn whole, inside
    // the box, also in a face whose ascent does not hold them: in the page 1
    // heading's box "ŰŐÉ" as the first line stands as tall as after an empty
    // line.
    void marksOverTheFirstLineDrawnWhole()
    {
        const PageTemplate *page = findPage(reportTemplates(), QStringLiteral("Page1"));
        QVERIFY(page);
        const TextBox *heading = page->findText(QStringLiteral("Memo1"));
        QVERIFY(heading);
        PageTemplate alone = *page;
        alone.boxes.clear();
        alone.lines.clear();
        alone.pictures.clear();
        alone.texts = {*heading};
        // The first and the last pixel row with ink.
        const auto inkRows = [&](const QString &text) {
            const QImage image = draw(PreparedPage{&alone, {text}, {}});
            int first = -1, last = -1;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    if (qGray(image.pixel(x, y)) < 160) {
                        first = first < 0 ? y : first;
                        last = y;
                        break;
                    }
            return std::pair{first, last};
        };
        const auto [top, bottom] = inkRows(QStringLiteral("ŰŐÉ"));
        const auto [secondTop, secondBottom] = inkRows(QStringLiteral("\nŰŐÉ"));
        QVERIFY(top >= 0 && secondTop >= 0);
        QCOMPARE(bottom - top, secondBottom - secondTop);
        const double topMm = top / kDotsPerMm - page->marginsMm.top();
        QVERIFY2(topMm >= heading->mm.top() - 0.1, qPrintable(QString::number(topMm)));
    }

    void standInFaces()
    {
        registerReportFonts();
        if (QFile::exists(QStringLiteral("/usr/share/wine/fonts/tahoma.ttf")))
            QCOMPARE(resolvedFamily(QStringLiteral("Tahoma")), QStringLiteral("Tahoma"));
        if (QFile::exists(QStringLiteral("/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf"))) {
            QCOMPARE(resolvedFamily(QStringLiteral("Arial")), QStringLiteral("Liberation Sans"));
            QCOMPARE(resolvedFamily(QStringLiteral("Franklin Gothic Medium")), QStringLiteral("Liberation Sans"));
        }
        const QFont s8b = reportFont(QStringLiteral("S8B"));
        QCOMPARE(s8b.pixelSize(), 11);
        QVERIFY(s8b.bold());
        QCOMPARE(reportFont(QStringLiteral("S28B")).pixelSize(), 37);
        QCOMPARE(reportFont(QStringLiteral("A16")).pixelSize(), 21);
        QVERIFY(!reportFont(QStringLiteral("A16")).bold());
        QCOMPARE(reportFont(QStringLiteral("G14B")).pixelSize(), 19);
    }
};

QTEST_MAIN(TestRenderer)
#include "tst_renderer.moc"
