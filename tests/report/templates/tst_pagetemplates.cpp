/*
 * Checks the page templates the report is drawn from. loadPageTemplates() is read once into a
 * static list, and each slot compares one aspect of it against values read off the form: page
 * order and layout, object counts, strips, slot names, X marks, text placement, fonts, pictures
 * and barcodes. The last slots exercise the template language directly through slotNames(),
 * expandSlots() and parsePageTemplate(), including the exact vkt::Error messages. Page, line, box
 * and barcode lookups are shown to ignore letter case, while font keys and report variable names
 * must match exactly.
 */
#include "model/error.h"
#include "report/templates/pagetemplate.h"
#include "report/templates/variables.h"

#include <QSet>
#include <QTest>

using namespace vkt::report;

namespace {

// Loaded on first use and kept for the whole run. Every slot reads the same list, and
// lookupIgnoresLetterCase copies it before changing anything.
const std::vector<PageTemplate> &pages()
{
    static const std::vector<PageTemplate> loaded = loadPageTemplates();
    return loaded;
}

// A missing page aborts the whole run through qFatal, so callers can use the returned reference
// without a null check.
const PageTemplate &page(const QString &name)
{
    const PageTemplate *p = findPage(pages(), name);
    if (!p)
        qFatal("page %s missing", qPrintable(name));
    return *p;
}

// Builds prefix + i + suffix for each i from from to to inclusive. For example ("h", 1, 3, "b")
// gives h1b, h2b, h3b, and from > to gives an empty list.
QStringList numbered(const QString &prefix, int from, int to, const QString &suffix = {})
{
    QStringList names;
    for (int i = from; i <= to; ++i)
        names << prefix + QString::number(i) + suffix;
    return names;
}

// Sorts and drops duplicates, the form slotNames() must return, so expected lists can be written
// in any order.
QStringList sorted(QStringList names)
{
    names.sort();
    names.removeDuplicates();
    return names;
}

// Counts only the plain rules among the page's lines; the two lines of each X mark are not rules.
int ruleCount(const PageTemplate &p)
{
    return int(std::count_if(p.lines.begin(), p.lines.end(), [](const Line &l) { return l.isRule(); }));
}

} // namespace

// Slots with a _data partner run once per row of that table; the others walk all pages themselves.
class TestPageTemplates : public QObject {
    Q_OBJECT
private slots:
    void pagesInReportOrder_data();
    void pagesInReportOrder();
    void objectCounts_data();
    void objectCounts();
    void strips_data();
    void strips();
    void slotsPerPage_data();
    void slotsPerPage();
    void everySlotIsAVariableAndEveryVariablePrinted();
    void printCommandXMarkLines_data();
    void printCommandXMarkLines();
    void objectsLieInsideThePrintableArea();
    void objectNamesAreUniquePerPage();
    void codePlacesCoverNothingOfTheForm();
    void verbatimTexts_data();
    void verbatimTexts();
    void boldParts();
    void titleBarsAreWhiteOnBlack();
    void fontKeys_data();
    void fontKeys();
    void logoAndBarcode();
    void lookupIgnoresLetterCase();
    void expandSlots_data();
    void expandSlots();
    void variableNamesAreExact();
    void parseErrors_data();
    void parseErrors();
    void parsesBlankRunsAndEscapes();
};

void TestPageTemplates::pagesInReportOrder_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<bool>("landscape");
    QTest::addColumn<QMarginsF>("margins"); // left, top, right, bottom
    QTest::addColumn<bool>("visible");
    QTest::addColumn<QSizeF>("printable");

    // clang-format off
    QTest::newRow("Page1") << 0 << "Page1" << "1. oldal" << false << QMarginsF(22, 10, 20, 25) << true << QSizeF(168, 262);
    QTest::newRow("Page2") << 1 << "Page2" << "1. oldal" << false << QMarginsF(22, 25, 20, 25) << true << QSizeF(168, 247);
    QTest::newRow("Page2b") << 2 << "Page2b" << "1. oldal" << false << QMarginsF(22, 25, 20, 25) << true << QSizeF(168, 247);
    // The supplementary sheets start hidden, unlike the three pages of the main sheet.
    QTest::newRow("Page5") << 3 << "Page5" << "A" << false << QMarginsF(22, 30, 20, 30) << false << QSizeF(168, 237);
    QTest::newRow("Page6") << 4 << "Page6" << "B" << false << QMarginsF(22, 30, 20, 30) << false << QSizeF(168, 237);
    QTest::newRow("Page7") << 5 << "Page7" << "C" << false << QMarginsF(22, 30, 20, 30) << false << QSizeF(168, 237);
    QTest::newRow("Page8") << 6 << "Page8" << "D" << false << QMarginsF(22, 30, 20, 30) << false << QSizeF(168, 237);
    QTest::newRow("Page4") << 7 << "Page4" << "E" << false << QMarginsF(22, 25, 20, 25) << false << QSizeF(168, 247);
    QTest::newRow("Page9") << 8 << "Page9" << "F" << false << QMarginsF(22, 30, 20, 30) << false << QSizeF(168, 237);
    // Landscape pages turn the paper to 297 x 210, which gives 297 - 20 - 20 = 257 by 210 - 20 -
    // 22 = 168.
    QTest::newRow("Page11") << 9 << "Page11" << "G" << true << QMarginsF(20, 20, 20, 22) << false << QSizeF(257, 168);
    QTest::newRow("Page10") << 10 << "Page10" << "H" << true << QMarginsF(22, 20, 20, 20) << false << QSizeF(255, 170);
    // clang-format on
}

void TestPageTemplates::pagesInReportOrder()
{
    QFETCH(int, index);
    QFETCH(QString, name);
    QFETCH(QString, sheet);
    QFETCH(bool, landscape);
    QFETCH(QMarginsF, margins);
    QFETCH(bool, visible);
    QFETCH(QSizeF, printable);

    // The list order is the report order, not the order of the numbers in the page names: Page4
    // (sheet "E") comes after Page8.
    QCOMPARE(pages().size(), size_t(11));
    const PageTemplate &p = pages().at(size_t(index));
    QCOMPARE(p.name, name);
    QCOMPARE(p.index, index);
    QCOMPARE(p.sheet, sheet);
    QCOMPARE(p.orientation, landscape ? Orientation::Landscape : Orientation::Portrait);
    QCOMPARE(p.paperMm, landscape ? QSizeF(297, 210) : QSizeF(210, 297));
    QCOMPARE(p.marginsMm, margins);
    QCOMPARE(p.visible, visible);
    // printableMm() and the QPageLayout from pageLayout() must both agree with the table, so the
    // template and the printer setup share one page geometry.
    QCOMPARE(p.printableMm(), printable);
    const QPageLayout layout = p.pageLayout();
    // Every page is A4; the landscape flag only turns the paper.
    QCOMPARE(layout.pageSize().id(), QPageSize::A4);
    QCOMPARE(layout.orientation(), landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    QCOMPARE(layout.margins(QPageLayout::Millimeter), margins);
    QCOMPARE(layout.paintRect(QPageLayout::Millimeter).size(), printable);
}

void TestPageTemplates::objectCounts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("texts"); // without the texts of the strips
    QTest::addColumn<int>("boxes");
    QTest::addColumn<int>("rules");
    QTest::addColumn<int>("xmarks");
    QTest::addColumn<int>("pictures");
    QTest::addColumn<int>("barcodes");

    // clang-format off
    QTest::newRow("Page1") << "Page1" << 79 << 22 << 23 << 14 << 1 << 1;
    QTest::newRow("Page2") << "Page2" << 55 << 0 << 35 << 0 << 0 << 0;
    QTest::newRow("Page2b") << "Page2b" << 28 << 4 << 17 << 1 << 0 << 0;
    QTest::newRow("Page5") << "Page5" << 29 << 2 << 15 << 0 << 0 << 0;
    QTest::newRow("Page6") << "Page6" << 29 << 2 << 15 << 0 << 0 << 0;
    QTest::newRow("Page7") << "Page7" << 25 << 2 << 13 << 0 << 0 << 0;
    QTest::newRow("Page8") << "Page8" << 25 << 2 << 13 << 0 << 0 << 0;
    QTest::newRow("Page4") << "Page4" << 31 << 2 << 15 << 0 << 0 << 0;
    QTest::newRow("Page9") << "Page9" << 29 << 2 << 15 << 0 << 0 << 0;
    QTest::newRow("Page11") << "Page11" << 63 << 3 << 6 << 0 << 0 << 0;
    // Page10: five boxes before the statement's options, each with its X mark.
    QTest::newRow("Page10") << "Page10" << 49 << 9 << 7 << 5 << 0 << 0;
    // clang-format on
}

void TestPageTemplates::objectCounts()
{
    QFETCH(QString, name);
    QFETCH(int, texts);
    QFETCH(int, boxes);
    QFETCH(int, rules);
    QFETCH(int, xmarks);
    QFETCH(int, pictures);
    QFETCH(int, barcodes);

    const PageTemplate &p = page(name);
    // Texts that belong to a strip carry the strip's index. A page's own texts have a negative
    // strip, and only those are counted here.
    const int own = int(std::count_if(p.texts.begin(), p.texts.end(), [](const TextBox &t) { return t.strip < 0; }));
    QCOMPARE(own, texts);
    QCOMPARE(int(p.boxes.size()), boxes);
    QCOMPARE(ruleCount(p), rules);
    QCOMPARE(int(p.xmarks.size()), xmarks);
    // Each X mark adds two lines besides the rules, so Page1 has 23 + 2 * 14 = 51 lines.
    QCOMPARE(int(p.lines.size()), rules + 2 * xmarks);
    QCOMPARE(int(p.pictures.size()), pictures);
    QCOMPARE(int(p.barcodes.size()), barcodes);
}

void TestPageTemplates::strips_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QList<double>>("ys");
    QTest::addColumn<QString>("pageNumber");

    // clang-format off
    QTest::newRow("Page1") << "Page1" << QList<double>{257.0} << "Oldal: 1/3";
    // On these pages the foot strip ends on the printable area's bottom: 243 + 4 = 247 on Page2,
    // and 233 + 4 = 237 on sheets "A" to "F".
    QTest::newRow("Page2") << "Page2" << QList<double>{0.0, 243.0} << "Oldal: 2/3";
    QTest::newRow("Page2b") << "Page2b" << QList<double>{0.0, 243.0} << "Oldal: 3/3";
    for (const char *n : {"Page5", "Page6", "Page7", "Page8", "Page4", "Page9"})
        QTest::newRow(n) << n << QList<double>{0.0, 233.0} << QString();
    // The landscape pages: at the top and at the foot of the printable area.
    QTest::newRow("Page11") << "Page11" << QList<double>{0.0, 164.0} << QString();
    QTest::newRow("Page10") << "Page10" << QList<double>{0.0, 166.0} << QString();
    // clang-format on
}

void TestPageTemplates::strips()
{
    QFETCH(QString, name);
    QFETCH(QList<double>, ys);
    QFETCH(QString, pageNumber);

    const PageTemplate &p = page(name);
    QCOMPARE(int(p.strips.size()), ys.size());
    // Texts are matched to strip s by their strip index, in the order they appear in texts.
    for (int s = 0; s < ys.size(); ++s) {
        QCOMPARE(p.strips[size_t(s)].y, ys[s]);
        QCOMPARE(p.strips[size_t(s)].pageNumber, pageNumber);
        QStringList texts;
        for (const TextBox &t : p.texts) {
            if (t.strip != s)
                continue;
            texts << t.text;
            QCOMPARE(t.mm.y(), ys[s]);
            QCOMPARE(t.mm.height(), 4.0);
        }
        // Every strip holds the same four texts, and the pages of the main sheet add the page
        // number as a fifth. The bracketed texts are slots.
        QStringList expected{"Nyomtatvány száma:", "VKT10002", "([azon])", "[datum]"};
        if (!pageNumber.isEmpty())
            expected << pageNumber;
        QCOMPARE(texts, expected);
    }
    // The printed date of the first strip: x 65.0, w 13.0, S6, L-B.
    const TextBox *datum = p.findText(QStringLiteral("Strip1Datum"));
    QVERIFY(datum);
    QCOMPARE(datum->mm, QRectF(65.0, ys[0], 13.0, 4.0));
    QCOMPARE(datum->fontKey, QStringLiteral("S6"));
    QCOMPARE(datum->qtAlignment(), Qt::AlignLeft | Qt::AlignBottom);
    // The strip's form text uses the bold heading font and is centred vertically, unlike the
    // date's bottom alignment.
    const TextBox *form = p.findText(QStringLiteral("Strip1Form"));
    QVERIFY(form);
    QCOMPARE(form->fontKey, QStringLiteral("G9B"));
    QCOMPARE(form->qtAlignment(), Qt::AlignLeft | Qt::AlignVCenter);
}

void TestPageTemplates::slotsPerPage_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("names");

    // Slot names are the bracketed names in a page's texts, so the strip adds azon and datum to
    // every page.
    const QStringList strip{"azon", "datum"};
    const QStringList portrait = strip + QStringList{"m1", "m5", "m7", "m901"};
    const QStringList landscape = strip + QStringList{"m1", "m57"}; // name; tax number and tax identifier

    // clang-format off
    QTest::newRow("Page1") << "Page1" << strip + numbered("m", 1, 15);
    // Page2 mixes fixed names with runs; numbered("m", 914, 929), for example, adds m914 to m929.
    QTest::newRow("Page2") << "Page2" << strip + numbered("a", 1, 6) + QStringList{"m912", "m913", "m9131", "m1000"} + numbered("m", 914, 929);
    QTest::newRow("Page2b") << "Page2b" << strip + QStringList{"m12a1", "m901"} + numbered("m12b", 1, 3) + numbered("m12c", 1, 3);
    QTest::newRow("Page5") << "Page5" << portrait + numbered("b", 1, 8);
    QTest::newRow("Page6") << "Page6" << portrait + numbered("c", 1, 8);
    QTest::newRow("Page7") << "Page7" << portrait + numbered("d", 1, 6);
    QTest::newRow("Page8") << "Page8" << portrait + numbered("e", 1, 6);
    QTest::newRow("Page4") << "Page4" << portrait + numbered("h2_", 1, 7);
    QTest::newRow("Page9") << "Page9" << portrait + numbered("f", 1, 8);
    // Sheet G's grid is printed through four columns of ten rows: h1 to h10, then the same names
    // with the suffixes b, c and d.
    QTest::newRow("Page11") << "Page11" << landscape + numbered("h", 1, 10) + numbered("h", 1, 10, "b") + numbered("h", 1, 10, "c") + numbered("h", 1, 10, "d");
    // Sheet H's five grid rows take four columns each, followed by g11 to g14.
    QTest::newRow("Page10") << "Page10" << landscape + numbered("g", 1, 5) + numbered("g", 1, 5, "b") + numbered("g", 1, 5, "c") + numbered("g", 1, 5, "d") + numbered("g", 11, 14);
    // clang-format on
}

void TestPageTemplates::slotsPerPage()
{
    QFETCH(QString, name);
    QFETCH(QStringList, names);
    // slotNames() must come back sorted, with each name once.
    QCOMPARE(page(name).slotNames(), sorted(names));
}

void TestPageTemplates::everySlotIsAVariableAndEveryVariablePrinted()
{
    // Collects the slot names of all pages. Sorting later drops the repeats, such as azon and
    // datum from every strip.
    QStringList printed;
    for (const PageTemplate &p : pages()) {
        for (const QString &slot : p.slotNames()) {
            QVERIFY2(isReportVariable(slot), qPrintable(p.name + QStringLiteral(": ") + slot));
            printed << slot;
        }
    }
    // Row 911 is printed through "a1"; "m911" stands on no page.
    printed << QStringLiteral("m911");
    // The lists must be equal in both directions: no page prints an unknown name, and no report
    // variable is left unprinted.
    QCOMPARE(sorted(printed), sorted(reportVariableNames()));
}

void TestPageTemplates::printCommandXMarkLines_data()
{
    QTest::addColumn<QString>("pageName");
    QTest::addColumn<QString>("line1");
    QTest::addColumn<QString>("line2");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QRectF>("boxMm");

    // Tick boxes for the sheets are 8 x 7 mm, and those for the statements 3 x 3 mm.
    const QSizeF sheetBox(8.0, 7.0), statementBox(3.0, 3.0);
    // clang-format off
    QTest::newRow("6.1 a.") << "Page1" << "Line78" << "Line79" << "Shape21" << QRectF(QPointF(148, 170), statementBox);
    QTest::newRow("6.2 a.") << "Page1" << "Line82" << "Line83" << "Shape23" << QRectF(QPointF(148, 189), statementBox);
    QTest::newRow("6.1 b.") << "Page1" << "Line80" << "Line81" << "Shape22" << QRectF(QPointF(148, 181), statementBox);
    QTest::newRow("6.3 a.") << "Page1" << "Line8" << "Line56" << "Shape5" << QRectF(QPointF(148, 206), statementBox);
    QTest::newRow("6.4 b.") << "Page1" << "Line57" << "Line58" << "Shape13" << QRectF(QPointF(148, 214), statementBox);
    QTest::newRow("6.2 b.") << "Page1" << "Line84" << "Line85" << "Shape24" << QRectF(QPointF(148, 198), statementBox);
    QTest::newRow("11") << "Page2b" << "Line89" << "Line90" << "Shape25" << QRectF(QPointF(140, 20), statementBox);
    // The sheet boxes stand in one row at y 148, 13 mm apart, from x 39 to x 130.
    QTest::newRow("A") << "Page1" << "Line138" << "Line139" << "Shape45" << QRectF(QPointF(39, 148), sheetBox);
    QTest::newRow("B") << "Page1" << "Line64" << "Line65" << "Shape14" << QRectF(QPointF(52, 148), sheetBox);
    QTest::newRow("C") << "Page1" << "Line66" << "Line67" << "Shape15" << QRectF(QPointF(65, 148), sheetBox);
    QTest::newRow("D") << "Page1" << "Line68" << "Line69" << "Shape16" << QRectF(QPointF(78, 148), sheetBox);
    QTest::newRow("F") << "Page1" << "Line72" << "Line73" << "Shape18" << QRectF(QPointF(104, 148), sheetBox);
    QTest::newRow("H") << "Page1" << "Line76" << "Line77" << "Shape20" << QRectF(QPointF(130, 148), sheetBox);
    QTest::newRow("G") << "Page1" << "Line74" << "Line75" << "Shape19" << QRectF(QPointF(117, 148), sheetBox);
    QTest::newRow("E") << "Page1" << "Line70" << "Line71" << "Shape17" << QRectF(QPointF(91, 148), sheetBox);
    // clang-format on
}

void TestPageTemplates::printCommandXMarkLines()
{
    QFETCH(QString, pageName);
    QFETCH(QString, line1);
    QFETCH(QString, line2);
    QFETCH(QString, box);
    QFETCH(QRectF, boxMm);

    const PageTemplate &p = page(pageName);
    const Box *b = p.findBox(box);
    QVERIFY(b);
    QCOMPARE(b->mm, boxMm);
    // A box that takes an X mark is not grey.
    QVERIFY(!b->grey);

    // The lookup is tried upper- and lower-cased, while name keeps the declared spelling.
    const Line *first = p.findLine(line1.toUpper()); // the print command ignores letter case
    const Line *second = p.findLine(line2.toLower());
    QVERIFY(first);
    QVERIFY(second);
    QCOMPARE(first->name, line1);
    QCOMPARE(second->name, line2);
    // Both lines start hidden, and the print command shows them to mark the box.
    QVERIFY(!first->visible);
    QVERIFY(!second->visible);
    QCOMPARE(first->xmarkBox, box);
    QCOMPARE(second->xmarkBox, box);
    // The first line runs from top-left to bottom-right and the second from top-right to
    // bottom-left, so together they cross the whole box.
    QCOMPARE(first->from, boxMm.topLeft());
    QCOMPARE(first->to, boxMm.bottomRight());
    QCOMPARE(second->from, boxMm.topRight());
    QCOMPARE(second->to, boxMm.bottomLeft());

    // Each mark is on one page only.
    for (const PageTemplate &other : pages())
        if (other.name != pageName)
            QVERIFY(!other.findLine(line1) && !other.findLine(line2));
}

// Every page has a place for its code, and the square with its caption
// lies on the paper clear of the edge (where printers print), overlapping no
// text, strip text, box, rule, X mark, picture or barcode of the form.
void TestPageTemplates::codePlacesCoverNothingOfTheForm()
{
    const double edge = 4.0; // mm of the paper's edge that printers leave white
    for (const PageTemplate &p : pages()) {
        QVERIFY2(p.code, qPrintable(p.name));
        // occupiedMm() covers the square with its caption. clearMm is the square alone, and its
        // width must equal its height.
        const QRectF occupied = p.code->occupiedMm();
        QCOMPARE(p.code->clearMm.width(), p.code->clearMm.height());
        QVERIFY2(p.code->clearMm.width() >= 20.0, qPrintable(p.name)); // room for a code worth its place
        // Coordinates are measured from the printable area's corner, so the paper starts at minus
        // the margins; on Page1 it starts at (-22, -10) and is 210 x 297.
        const QRectF paper(QPointF(-p.marginsMm.left(), -p.marginsMm.top()), p.paperMm);
        QVERIFY2(paper.adjusted(edge, edge, -edge, -edge).contains(occupied), qPrintable(p.name));
        // Objects touching the square's edge do not cover it.
        auto clear = [&](const QRectF &r, const QString &what) {
            // The square shrinks by 0.05 mm and each object grows by 0.01 mm. An object touching
            // the edge, or overlapping it by up to 0.04 mm, therefore passes, while any larger
            // overlap fails.
            const QRectF inner = occupied.adjusted(0.05, 0.05, -0.05, -0.05);
            // normalized() turns a line whose from lies right of or below its to into a valid
            // rectangle.
            const QRectF object = r.normalized().adjusted(-0.01, -0.01, 0.01, 0.01);
            QVERIFY2(!inner.intersects(object), qPrintable(QStringLiteral("%1: %2").arg(p.name, what)));
        };
        for (const TextBox &t : p.texts)
            clear(t.mm, t.name);
        for (const Box &b : p.boxes)
            clear(b.mm, b.name);
        for (const Line &l : p.lines)
            clear(QRectF(l.from, l.to), l.name.isEmpty() ? QStringLiteral("a rule") : l.name);
        for (const Picture &pic : p.pictures)
            clear(pic.mm, pic.name);
        for (const Barcode &b : p.barcodes)
            clear(b.mm, b.name);
    }
}

void TestPageTemplates::objectsLieInsideThePrintableArea()
{
    const double slack = 0.05; // positions are rounded to 0.1 mm
    for (const PageTemplate &p : pages()) {
        // The allowed area is the printable size grown by slack on every side, in the same
        // coordinates as the objects.
        const QRectF area = QRectF(QPointF(0, 0), p.printableMm()).adjusted(-slack, -slack, slack, slack);
        auto inside = [&](const QRectF &r, const QString &what) {
            // Negative sizes fail outright; lines are normalized before they reach this check.
            const bool ok = r.width() >= 0 && r.height() >= 0 && r.left() >= area.left() && r.top() >= area.top()
                && r.right() <= area.right() && r.bottom() <= area.bottom();
            QVERIFY2(ok,
                     qPrintable(QStringLiteral("%1: %2 at %3,%4 %5x%6")
                                    .arg(p.name, what)
                                    .arg(r.x())
                                    .arg(r.y())
                                    .arg(r.width())
                                    .arg(r.height())));
        };
        for (const TextBox &t : p.texts) {
            // Texts must have a positive size, which inside() alone would not demand.
            QVERIFY2(t.mm.width() > 0 && t.mm.height() > 0, qPrintable(t.name));
            if (p.name == QLatin1String("Page4")
                && (t.name == QLatin1String("Memo551") || t.name == QLatin1String("Memo552"))) {
                // The "Adatok Ft-ban" heads of blocks II and III of sheet "E" are drawn
                // 1 mm into the right margin (x 139 + w 30); they stay on the paper.
                QCOMPARE(t.mm.right(), 169.0);
                // The overshoot must still end before the paper's right edge, measured from the
                // printable origin: 169 < 210 - 22 = 188.
                QVERIFY(t.mm.right() < p.paperMm.width() - p.marginsMm.left());
                continue;
            }
            inside(t.mm, t.name);
        }
        for (const Box &b : p.boxes)
            inside(b.mm, b.name);
        for (const Line &l : p.lines)
            inside(QRectF(l.from, l.to).normalized(), l.name.isEmpty() ? QStringLiteral("rule") : l.name);
        for (const Picture &pic : p.pictures)
            inside(pic.mm, pic.name);
        for (const Barcode &bc : p.barcodes)
            inside(bc.mm, bc.name);
    }
}

void TestPageTemplates::objectNamesAreUniquePerPage()
{
    for (const PageTemplate &p : pages()) {
        QSet<QString> seen;
        // Names are compared lower-cased, so Memo1 and MEMO1 clash. Unnamed objects, such as plain
        // rules, are skipped.
        auto add = [&](const QString &n) {
            if (n.isEmpty())
                return;
            QVERIFY2(!seen.contains(n.toLower()), qPrintable(p.name + QStringLiteral(": ") + n));
            seen.insert(n.toLower());
        };
        for (const TextBox &t : p.texts)
            add(t.name);
        for (const Box &b : p.boxes)
            add(b.name);
        for (const Line &l : p.lines)
            add(l.name);
    }
}

void TestPageTemplates::verbatimTexts_data()
{
    QTest::addColumn<QString>("pageName");
    QTest::addColumn<QString>("object");
    QTest::addColumn<QRectF>("mm");
    QTest::addColumn<QString>("font");
    QTest::addColumn<int>("alignment");
    QTest::addColumn<QString>("text");

    // Left-aligned and vertically centred, the alignment most captions use.
    const int LM = Qt::AlignLeft | Qt::AlignVCenter;
    // The title bold, the sentence under it in three lines that the box holds.
    // clang-format off
    QTest::newRow("title, four lines") << "Page1" << "Memo1" << QRectF(44, 7, 80, 27) << "S10" << int(Qt::AlignHCenter | Qt::AlignTop) << "HELYI IPARŰZÉSI ADÓBEVALLÁS\n2009. adóévről Kerekvárda Önkormányzat\n" "illetékességi területén folytatott állandó jellegű\niparűzési tevékenység után adókötelezettségről";
    // Trailing and doubled blanks are part of the expected values, so the parser must neither trim
    // nor collapse them.
    QTest::newRow("caption keeps its trailing blank") << "Page1" << "Memo5" << QRectF(10, 53, 34, 5) << "S8" << LM << "Az adózó neve (cégneve): ";
    QTest::newRow("sheet letter box") << "Page1" << "Memo557" << QRectF(39, 138, 7.9, 7) << "A16" << int(Qt::AlignHCenter | Qt::AlignVCenter) << "A";
    QTest::newRow("formula in brackets") << "Page2" << "Memo100" << QRectF(2, 122, 93, 7) << "S8B" << LM << "919 Mentességekkel korrigált Htv. szerinti - vállalkozási szintű - adóalap [(915-916-917)+918]";
    QTest::newRow("two blanks kept") << "Page2" << "Memo178" << QRectF(2, 23, 90, 7) << "S8" << LM << "9112 A társasági adóról és az  osztalékadóról szóló törvény szerinti jogdíjbevétel";
    QTest::newRow("amount right-bottom") << "Page2" << "Memo105" << QRectF(97, 134, 37, 7) << "S10B" << int(Qt::AlignRight | Qt::AlignBottom) << "[m920]";
    QTest::newRow("place and date") << "Page2b" << "Memo153" << QRectF(2, 137, 69, 6) << "S10" << LM << "Kerekvárda, [m901]";
    // The text ends with a newline, which is an empty second line in the template.
    QTest::newRow("trailing empty line, ends before its tick box") << "Page2b" << "Memo108" << QRectF(1, 181, 137, 12) << "S10" << LM << "Jelölje X-szel, ha az adóhatósághoz  bejelentett , a bevallás aláírására jogosult állandó meghatalmazott " "\n";
    QTest::newRow("justified declaration") << "Page2b" << "Memo151" << QRectF(2, 125, 163, 9) << "S10" << int(Qt::AlignJustify | Qt::AlignVCenter) << "Felelősségem tudatában kijelentem, hogy a bevallásban közölt adatok a valóságnak megfelelnek.";
    QTest::newRow("quoted sheet letter") << "Page5" << "Memo216" << QRectF(3, 27, 163, 18) << "S8" << int(Qt::AlignHCenter | Qt::AlignVCenter) << "2009. adóévrol KEREKVÁRDA önkormányzat illetékességi területén folytatott állandó jellegű iparűzési " "tevékenység utáni adókötelezettségről szóló helyi iparűzési adóbevalláshoz kapcsolódó\n\n\"A\" jelű " "kiegészítő lap";
    QTest::newRow("sheet E subtitle") << "Page4" << "Memo190" << QRectF(3, 27, 163, 18) << "S8" << int(Qt::AlignHCenter | Qt::AlignVCenter) << "2009. adóévről Kerekvárda Város Önkormányzata illetékességi területén folytatott állandó jellegű iparűzési " "tevékenység utáni adókötelezettségről szóló helyi iparűzési adóbevalláshoz kapcsolódó\n\n\"E\" jelű " "kiegészítő lap";
    QTest::newRow("leading blank") << "Page6" << "Memo264" << QRectF(2, 121, 93, 5) << "S8" << LM << " 9112 Nettó müködési költségek";
    QTest::newRow("sheet G row 10 amount") << "Page11" << "Memo540" << QRectF(214, 112.6, 36.2, 4.1) << "S8" << int(Qt::AlignRight | Qt::AlignBottom) << "[h10d]";
    QTest::newRow("sheet H two blanks before jelű") << "Page10" << "Memo386" << QRectF(40, 16, 170, 16) << "S8" << int(Qt::AlignHCenter | Qt::AlignVCenter) << "2009. adóévrol KEREKVÁRDA önkormányzat illetékességi terültén folytatott állandó jellegű iparűzési " "tevékenység " "után adókötelezettségről szóló helyi iparűzési adóbevalláshoz kapcsolódó \"H\"  jelű kiegészítő lap";
    // The runs of 27 and 26 blanks must come through as exactly that many spaces.
    QTest::newRow("option 3 with two gaps") << "Page10" << "Memo131" << QRectF(8.5, 79, 241.5, 7) << "S8" << int(Qt::AlignLeft | Qt::AlignTop) << "3. A túlfizetés összegéből" + QString(27, u' ') + "forintot kérek visszatéríteni," + QString(27, u' ') + "forintot kérek más adónemben/hatóságnál nyilvántartott lejárt esedékességű köztartozásra átvezetni, " "a fennmaradó összeget később esedékes iparűzési adó fizetési kötelezettségre kívánom felhasználni\n";
    QTest::newRow("option 2 gap") << "Page10" << "Memo130" << QRectF(8.5, 72, 241.5, 7) << "S8" << int(Qt::AlignLeft | Qt::AlignBottom) << "2. A túlfizetés összegéből" + QString(26, u' ') + "forintot kérek visszatéríteni, a fennmaradó összeget később esedékes iparűzési adó fizetési " "kötelezettségre kívánom felhasználni, egyúttal nyilatkozom, hogy lejárt esedékességű köztartozásom " "nincs";
    // clang-format on
}

void TestPageTemplates::verbatimTexts()
{
    QFETCH(QString, pageName);
    QFETCH(QString, object);
    QFETCH(QRectF, mm);
    QFETCH(QString, font);
    QFETCH(int, alignment);
    QFETCH(QString, text);

    const TextBox *t = page(pageName).findText(object);
    QVERIFY(t);
    QCOMPARE(t->mm, mm);
    QCOMPARE(t->fontKey, font);
    // The table stores the alignment as an int, so the flags are compared as int.
    QCOMPARE(int(t->qtAlignment()), alignment);
    QCOMPARE(t->text, text);
    // Every text checked here wraps its words and is visible.
    QVERIFY(t->wordWrap);
    QVERIFY(t->visible);
}

void TestPageTemplates::boldParts()
{
    // Each case names a text and the one bold part it must have.
    struct Case {
        const char *page;
        const char *object;
        QString part;
    } cases[] = {
        {"Page1", "Memo1", QStringLiteral("HELYI IPARŰZÉSI ADÓBEVALLÁS")},
        {"Page2b", "Memo139", QStringLiteral("Első előlegrészlet")},
        {"Page2b", "Memo142", QStringLiteral("Második előlegrészlet")},
        {"Page2b", "Memo151",
         QStringLiteral(
             "Felelősségem tudatában kijelentem, hogy a bevallásban közölt adatok a valóságnak megfelelnek.")}};
    for (const Case &c : cases) {
        const TextBox *t = page(QLatin1String(c.page)).findText(QLatin1String(c.object));
        QVERIFY(t);
        QCOMPARE(t->bold.size(), 1);
        // bold[0] is a start and a length into the text, so mid() must give back exactly the part.
        QCOMPARE(t->text.mid(t->bold[0].start, t->bold[0].length), c.part);
        QVERIFY(slotNames(t->text).isEmpty()); // bold ranges index the template text
    }
    // Nowhere else is a regular font partly bold.
    int withBold = 0;
    for (const PageTemplate &page : pages())
        for (const TextBox &t : page.texts)
            withBold += t.bold.isEmpty() ? 0 : 1;
    // Across all pages, only the texts listed above may carry bold parts.
    QCOMPARE(withBold, int(std::size(cases)));
}

void TestPageTemplates::titleBarsAreWhiteOnBlack()
{
    QStringList bars;
    for (const PageTemplate &p : pages()) {
        for (const TextBox &t : p.texts) {
            // The S10W key alone marks a title bar, with black fill and white text. Every other
            // text has no fill and black text.
            if (t.fontKey == QLatin1String("S10W")) {
                bars << t.name;
                QCOMPARE(t.fillColor, QColor(Qt::black));
                QCOMPARE(t.textColor, QColor(Qt::white));
            } else {
                QVERIFY2(!t.fillColor.isValid(), qPrintable(t.name));
                QCOMPARE(t.textColor, QColor(Qt::black));
            }
        }
    }
    // Bars are collected in page order, then in each page's text order.
    QCOMPARE(bars, (QStringList{"Memo11", "Memo157", "Memo52", "Memo147", "Memo150", "Memo548", "Memo549", "Memo550"}));

    // Grey boxes: the subtitle and taxpayer boxes of the supplementary sheets.
    for (const PageTemplate &p : pages())
        for (const Box &b : p.boxes)
            QCOMPARE(b.fillColor().isValid(), b.grey);
    QVERIFY(page(QStringLiteral("Page11")).findBox(QStringLiteral("Shape41"))->grey);
    QVERIFY(!page(QStringLiteral("Page11")).findBox(QStringLiteral("Shape40"))->grey);
    // The grey fill is the light grey 240, 240, 240.
    QCOMPARE(page(QStringLiteral("Page5")).findBox(QStringLiteral("Shape27"))->fillColor(), QColor(240, 240, 240));
}

void TestPageTemplates::fontKeys_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("pixels");
    QTest::addColumn<double>("points");
    QTest::addColumn<bool>("bold");

    // clang-format off
    QTest::newRow("S6") << "S6" << "Tahoma" << 8 << 6.0 << false;
    QTest::newRow("S8") << "S8" << "Tahoma" << 11 << 8.25 << false;
    QTest::newRow("S8B") << "S8B" << "Tahoma" << 11 << 8.25 << true;
    QTest::newRow("S10") << "S10" << "Tahoma" << 13 << 9.75 << false;
    QTest::newRow("S10B") << "S10B" << "Tahoma" << 13 << 9.75 << true;
    QTest::newRow("S10W") << "S10W" << "Tahoma" << 13 << 9.75 << true;
    QTest::newRow("S11B") << "S11B" << "Tahoma" << 15 << 11.25 << true;
    QTest::newRow("S28B") << "S28B" << "Tahoma" << 37 << 27.75 << true;
    QTest::newRow("G9B") << "G9B" << "Franklin Gothic Medium" << 12 << 9.0 << true;
    QTest::newRow("G14B") << "G14B" << "Franklin Gothic Medium" << 19 << 14.25 << true;
    QTest::newRow("A16") << "A16" << "Arial" << 21 << 15.75 << false;
    // clang-format on
}

void TestPageTemplates::fontKeys()
{
    QFETCH(QString, key);
    QFETCH(QString, family);
    QFETCH(int, pixels);
    QFETCH(double, points);
    QFETCH(bool, bold);

    const FontSpec *f = findFont(key);
    QVERIFY(f);
    QCOMPARE(f->family, family);
    QCOMPARE(f->pixelSize, pixels);
    QCOMPARE(f->pointSize, points);
    QCOMPARE(f->bold, bold);
    // Only S10W is white on black.
    QCOMPARE(f->whiteOnBlack, key == QLatin1String("S10W"));
    // Pixels of 1/96 inch and points of 1/72 inch name the same size.
    QCOMPARE(f->pixelSize * 72.0 / 96.0, points);
    // makeFont() builds the QFont from the spec and must keep its family, point size and weight.
    const QFont font = makeFont(*f);
    QCOMPARE(font.family(), family);
    QCOMPARE(font.pointSizeF(), points);
    QCOMPARE(font.bold(), bold);
    // Font keys are case-sensitive. A lower-cased key finds the same spec only if the key was
    // already lower case, which none of these is.
    QCOMPARE(findFont(key.toLower()), key == key.toLower() ? f : nullptr);
}

void TestPageTemplates::logoAndBarcode()
{
    const PageTemplate &p1 = page(QStringLiteral("Page1"));
    // Page1 is the only page with a picture or a barcode, as the loop at the end also checks.
    QCOMPARE(p1.pictures.size(), size_t(1));
    const Picture &logo = p1.pictures.front();
    QCOMPARE(logo.name, QStringLiteral("Picture1"));
    QCOMPARE(logo.mm, QRectF(0.0, 0.0, 15.9, 16.4));
    QCOMPARE(logo.pixels, QSize(60, 62));
    QCOMPARE(logo.source, QStringLiteral("logo"));

    // The barcode is found by a lower-case name, yet keeps its declared name BarCode1.
    const Barcode *bc = p1.findBarcode(QStringLiteral("barcode1"));
    QVERIFY(bc);
    QCOMPARE(bc->name, QStringLiteral("BarCode1"));
    QCOMPARE(bc->mm, QRectF(129.0, 29.0, 33.9, 9.0));
    QCOMPARE(bc->type, QStringLiteral("Code39"));
    QCOMPARE(bc->text, QStringLiteral("12345678"));
    // The barcode starts hidden, with its showText option off.
    QVERIFY(!bc->visible);
    QVERIFY(!bc->showText);

    // X marks appear only on Page1, Page2b and Page10.
    for (const PageTemplate &p : pages())
        if (p.name != QLatin1String("Page1"))
            QVERIFY(p.pictures.empty() && p.barcodes.empty()
                    && (p.xmarks.empty() || p.name == QLatin1String("Page2b") || p.name == QLatin1String("Page10")));
}

void TestPageTemplates::lookupIgnoresLetterCase()
{
    // A full copy of the loaded pages, so the changes below stay in copy.
    std::vector<PageTemplate> copy = pages();
    PageTemplate *p = findPage(copy, QStringLiteral("PAGE2B"));
    QVERIFY(p);
    QCOMPARE(p->index, 2);
    // No page is named Page3, so findPage returns null.
    QVERIFY(!findPage(copy, QStringLiteral("Page3")));
    QVERIFY(p->hasObject(QStringLiteral("line89")));
    QVERIFY(p->hasObject(QStringLiteral("SHAPE25")));
    QVERIFY(p->hasObject(QStringLiteral("memo151")));
    // Line78 belongs to Page1, so Page2b does not have it.
    QVERIFY(!p->hasObject(QStringLiteral("Line78")));
    // An empty name matches no object.
    QVERIFY(!p->hasObject(QString()));

    // The print command works on a copy: showing a mark there leaves the loaded pages alone.
    p->findLine(QStringLiteral("LINE89"))->visible = true;
    p->visible = false;
    // The static list is unchanged: its Line89 is still hidden, and Page2b is still visible.
    QVERIFY(!page(QStringLiteral("Page2b")).findLine(QStringLiteral("Line89"))->visible);
    QVERIFY(page(QStringLiteral("Page2b")).visible);
}

void TestPageTemplates::expandSlots_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("expanded");

    // clang-format off
    QTest::newRow("one slot") << "[m1]" << QStringList{"m1"} << "<m1>";
    QTest::newRow("slot inside text") << "Kerekvárda, [m901]" << QStringList{"m901"} << "Kerekvárda, <m901>";
    QTest::newRow("strip identifier") << "([azon])" << QStringList{"azon"} << "(<azon>)";
    // Brackets around a formula are not a slot, so slotNames() finds nothing.
    QTest::newRow("formula is no slot") << "adóalap [(915-916-917)+918]" << QStringList{} << "adóalap [(915-916-917)+918]";
    // slotNames() lists every well-formed bracket name, known or not. expandSlots() replaces only
    // the names the provider answers, so [M1] and [x9] stay as written, because variable names are
    // case-sensitive.
    QTest::newRow("unanswered name stays") << "[M1] [x9] [m1]" << QStringList{"M1", "x9", "m1"} << "[M1] [x9] <m1>";
    QTest::newRow("underscore names") << "[h2_1][h10d]" << QStringList{"h2_1", "h10d"} << "<h2_1><h10d>";
    // A slot needs a name right after [ and a closing ]. Empty brackets, a leading blank or a
    // missing ] leave plain text.
    QTest::newRow("empty brackets and lone brackets") << "[] [ m1] [m1" << QStringList{} << "[] [ m1] [m1";
    // clang-format on
}

void TestPageTemplates::expandSlots()
{
    QFETCH(QString, text);
    QFETCH(QStringList, names);
    QFETCH(QString, expanded);

    QCOMPARE(slotNames(text), names);
    // Returning nullopt tells expandSlots() to keep the bracketed text unchanged.
    auto provider = [](const QString &name) -> std::optional<QString> {
        if (!isReportVariable(name))
            return std::nullopt;
        return QLatin1Char('<') + name + QLatin1Char('>');
    };
    QCOMPARE(vkt::report::expandSlots(text, provider), expanded);
}

void TestPageTemplates::variableNamesAreExact()
{
    const QStringList &names = reportVariableNames();
    // sorted() removes duplicates, so equal sizes mean that no name occurs twice.
    QCOMPARE(sorted(names).size(), names.size()); // no name twice
    // 3 + 15 + 1 + 6 + 21 + 7 + 28 + 7 + 8 + 40 + 20 + 4
    QCOMPARE(names.size(), 160);
    for (const char *n :
         {"datum", "m901", "azon", "m1", "m10",  "m15", "a1", "m911", "m9131", "m1000", "m12a1", "m12b3", "m12c3",
          "b8",    "c8",   "d6",   "e6", "h2_7", "f8",  "h1", "h10",  "h10b",  "h10d",  "g5c",   "g11",   "g14"})
        QVERIFY2(isReportVariable(QLatin1String(n)), n);
    // Wrong letter case and numbers past each range are not variables. h2 is exempted here because
    // it is one, as the next line checks.
    for (const char *n : {"M1", "Datum", "m16", "m930", "b9", "d7", "h2_8", "h11", "g6", "g15", "m12a2", "h2", ""})
        QVERIFY2(!isReportVariable(QLatin1String(n)) || QLatin1String(n) == QLatin1String("h2"), n);
    QVERIFY(isReportVariable(QStringLiteral("h2"))); // sheet "G", row 2 (not "h2_1")
}

void TestPageTemplates::parseErrors_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("message");

    const QString head = QStringLiteral("page P index=0 margins=1,2,3,4\n");
    // clang-format off
    QTest::newRow("no page") << "text M 0 0 1 1 S8 L-T\n\"a\"\n" << "t.page:1: the file must start with 'page'";
    QTest::newRow("empty file") << "" << "t.page:2: no 'page' directive";
    QTest::newRow("unknown directive") << head + "circle C 1 1 1" << "t.page:2: unknown directive 'circle'";
    QTest::newRow("unterminated quote") << head + "text M 0 0 1 1 S8 L-T\n\"abc" << "t.page:3: unterminated quoted text";
    QTest::newRow("unknown font") << head + "text M 0 0 1 1 S9 L-T\n\"a\"" << "t.page:2: unknown font key 'S9'";
    QTest::newRow("bad alignment") << head + "text M 0 0 1 1 S8 L-X\n\"a\"" << "t.page:2: vertical alignment is T, M or B";
    // A text followed by another directive before any quoted line has no lines. The error points
    // at the directive that ended it.
    QTest::newRow("text without lines") << head + "text M 0 0 1 1 S8 L-T\nbox B 0 0 1 1" << "t.page:3: text M has no lines";
    QTest::newRow("bold part missing") << head + "text M 0 0 1 1 S8 L-T\n\"abc\"\nbold \"x\"" << "t.page:4: bold part 'x' is not in text M";
    QTest::newRow("line outside text") << head + "\"abc\"" << "t.page:2: a text line outside a text";
    // Numbers use a dot; a comma is rejected.
    QTest::newRow("bad number") << head + "box B 0 0 1,5 1" << "t.page:2: '1,5' is not a number";
    // Object names must be unique whatever their case, so b clashes with B.
    QTest::newRow("duplicate name") << head + "box B 0 0 1 1\nbox b 1 1 1 1" << "t.page:3: object b declared twice";
    QTest::newRow("xmark without box") << head + "xmark L1 L2 in S" << "t.page:2: box S is not declared";
    // An xmark's line names share the page's object names, so naming a line after the box is a
    // duplicate.
    QTest::newRow("xmark line named twice") << head + "box S 0 0 1 1\nxmark L1 S in S" << "t.page:3: object S declared twice";
    // The count of a blank run must be a whole number.
    QTest::newRow("bad blank run") << head + "text M 0 0 1 1 S8 L-T\n\"a\" + x blanks + \"b\"" << "t.page:3: 'x' is not a whole number";
    QTest::newRow("missing margins") << "page P index=0" << "t.page:1: a page needs index= and margins=";
    // clang-format on
}

void TestPageTemplates::parseErrors()
{
    QFETCH(QString, source);
    QFETCH(QString, message);
    // parsePageTemplate() reports problems by throwing vkt::Error, so returning normally counts as
    // a failure.
    try {
        parsePageTemplate(source, QStringLiteral("t.page"));
        QFAIL("no error");
    } catch (const vkt::Error &e) {
        QCOMPARE(e.message(), message);
    }
}

void TestPageTemplates::parsesBlankRunsAndEscapes()
{
    // A source with comments, escapes, a blank run, a CRLF and every kind of directive.
    const QString source =
        QStringLiteral("# a comment\n"
                       "page P index=4 sheet=\"1. oldal\" orientation=landscape margins=22,20,10,25 visible=no\n"
                       "strip 2.5\n"
                       "text M 1.5 2 3 4 S10W J-B  # comment after the directive\n"
                       "    \"a\\\"b\" + 10 blanks + \"c\\\\d # not a comment\"\r\n"
                       "    \"\"\n"
                       "box G 0 0 10 10 grey\n"
                       "hrule from 1 to 9 at 2 3\n"
                       "vrule at 5 from 1 to 8\n"
                       "xmark X1 X2 in g\n");
    const PageTemplate p = parsePageTemplate(source, QStringLiteral("t.page"));
    QCOMPARE(p.index, 4);
    QCOMPARE(p.sheet, QStringLiteral("1. oldal"));
    QCOMPARE(p.orientation, Orientation::Landscape);
    // margins= is read as left, right, top, bottom, so 22,20,10,25 becomes left 22, top 10, right
    // 20, bottom 25.
    QCOMPARE(p.marginsMm, QMarginsF(22, 10, 20, 25));
    QVERIFY(!p.visible);
    QCOMPARE(p.strips.size(), size_t(1));
    QCOMPARE(p.texts.size(), size_t(5)); // four strip texts and M
    const TextBox *m = p.findText(QStringLiteral("M"));
    QVERIFY(m);
    // The escaped quote and backslash are unescaped and the 10 blanks become ten spaces. The #
    // inside quotes stays text, the \r of the CRLF is dropped, and the empty second line adds the
    // final \n.
    QCOMPARE(m->text, QStringLiteral("a\"b") + QString(10, u' ') + QStringLiteral("c\\d # not a comment\n"));
    QCOMPARE(m->mm, QRectF(1.5, 2, 3, 4));
    QCOMPARE(m->qtAlignment(), Qt::AlignJustify | Qt::AlignBottom);
    // The hrule with two y values makes two rules, the vrule one and the xmark two lines: five in
    // all.
    QCOMPARE(p.lines.size(), size_t(5));
    QCOMPARE(p.lines[0].from, QPointF(1, 2));
    QCOMPARE(p.lines[1].to, QPointF(9, 3));
    QCOMPARE(p.lines[2].from, QPointF(5, 1));
    QCOMPARE(p.lines[2].to, QPointF(5, 8));
    // The xmark names its box as g, yet the line records the declared name G.
    QCOMPARE(p.lines[3].xmarkBox, QStringLiteral("G"));
    QCOMPARE(p.xmarks.size(), size_t(1));
    QCOMPARE(p.xmarks[0].line1, QStringLiteral("X1"));
}

QTEST_MAIN(TestPageTemplates)
#include "tst_pagetemplates.moc"
