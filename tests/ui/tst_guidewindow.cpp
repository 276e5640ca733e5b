// The guide window: it shows the guide text for reading, closes with Esc, and
// keeps where the reader was from one showing to the next while the program
// runs.

#include "ui/guidewindow.h"

#include "ui/layout.h"

#include "uitest.h"
#include <QApplication>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTextBlock>
#include <QTreeWidget>

#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>

using namespace vkt::ui;
using uitest::whenModal;

namespace {

// Every test reads the guide through these lines, split only on '\n', so a '\r' would stay at a
// line's end. opensAtAPlace compares these indices directly with the memo's top line and caret
// block, so they count the same lines only while the memo holds guideText() unchanged, which
// showsTheGuide checks.
QStringList guideLines() { return GuideWindow::guideText().split(QLatin1Char('\n')); }

// The whole guide as running text, lines joined by blanks.
QString runningText() { return guideLines().join(QLatin1Char(' ')).simplified(); }

// The part of the guide under a heading (up to the next heading of its kind).
QStringList part(const QString &heading, const QString &next)
{
    // indexOf matches the heading line exactly, untrimmed, unlike lineIndex below; the next
    // heading is searched only after it, so a copy of it further up is never taken.
    const QStringList lines = guideLines();
    const int from = int(lines.indexOf(heading));
    const int to = next.isEmpty() ? int(lines.size()) : int(lines.indexOf(next, from + 1));
    // A missing heading (from is -1) or a missing next heading (to is -1, below from) gives an
    // empty list, which the callers test for.
    return from < 0 || to < from ? QStringList() : lines.mid(from, to - from);
}

// The heading line above a line of the guide.
QString headingAbove(const QStringList &lines, int line)
{
    // guideContents is given the same lines, so its entries' line numbers index into them.
    const std::vector<GuideEntry> contents = guideContents(lines);
    QString heading;
    // The last level-0 entry in list order that starts at or before the line wins. That is the
    // nearest heading above only if the contents are listed by rising line; with none, the result
    // stays empty.
    for (const GuideEntry &e : contents)
        if (e.level == 0 && e.line <= line)
            heading = e.title;
    return heading;
}

// Lines are compared trimmed and exactly, from the given index on; -1 when no line matches. The
// callers pass the previous find plus one to require order.
int lineIndex(const QStringList &lines, const QString &line, int from = 0)
{
    for (int i = from; i < lines.size(); ++i)
        if (lines[i].trimmed() == line)
            return i;
    return -1;
}

} // namespace

// QtTest runs each private slot as a test, and a slot ending in _data supplies the rows that the
// slot of the same name fetches with QFETCH.
class TstGuideWindow : public QObject {
    Q_OBJECT
private slots:
    void showsTheGuide();
    void readOnlyClosesWithEscAndKeepsItsPlace();
    void guideTextHeadingsInOrder();
    void guideTextRows();
    void guideTellsTheTruth_data();
    void guideTellsTheTruth();
    void guideTypography();
    void sheetGuides();
    void everyFieldHasItsParagraph();
    void placeOfField_data();
    void placeOfField();
    void contentsNavigate_data();
    void contentsNavigate();
    void opensAtAPlace();
};

void TstGuideWindow::showsTheGuide()
{
    GuideWindow w;
    QCOMPARE(w.windowTitle(), QStringLiteral("Kitöltési útmutató"));
    QCOMPARE(w.memo()->toPlainText(), GuideWindow::guideText());
    QVERIFY(w.memo()->isReadOnly());
    // The memo sits 8 pixels inside the panel on every side: 657 - 2*8 = 641 wide and 417 - 2*8 =
    // 401 high.
    QCOMPARE(w.panel()->geometry(), QRect(16, 16, 657, 417));
    QCOMPARE(w.memo()->geometry(), QRect(8, 8, 641, 401));
    QCOMPARE(w.memo()->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    // Either the family name or fixed pitch will do, since the font found for Courier can differ
    // by platform.
    QVERIFY(w.memo()->font().family().contains(QStringLiteral("Courier")) || w.memo()->font().fixedPitch());
    QCOMPARE(w.memo()->font().pointSize(), 10);
    QVERIFY(!(w.windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(w.windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(w.windowFlags() & Qt::WindowCloseButtonHint);

    // Shown modally until closed; the text is there to read.
    QString shown;
    // The callback gets the shown dialog and must close it; only then does showModally return and
    // the checks after it run.
    whenModal([&](QDialog *d) {
        QCOMPARE(d, &w);
        shown = w.memo()->toPlainText();
        w.close();
    });
    w.showModally();
    QVERIFY(shown.startsWith(QStringLiteral("AZ IPARŰZÉSI ADÓBEVALLÁS BENYÚJTÁSÁRA KÖTELEZETTEK KÖRE")));
    QVERIFY(!w.isVisible());

    // Panel and memo keep their place when the window is resized.
    w.resize(900, 700);
    QCOMPARE(w.memo()->geometry(), QRect(8, 8, 641, 401));
}

void TstGuideWindow::readOnlyClosesWithEscAndKeepsItsPlace()
{
    GuideWindow w;
    // Kept to prove that nothing typed below reaches the text.
    const QString original = w.memo()->toPlainText();
    int place = -1;
    whenModal([&](QDialog *) {
        w.memo()->setFocus();
        // Typing, pasting and deleting change nothing; the keys still move
        // through the text.
        QTest::keyClicks(w.memo(), QStringLiteral("Sajat jegyzet: "));
        QTest::keyClick(w.memo(), Qt::Key_Return);
        QTest::keyClick(w.memo(), Qt::Key_Delete);
        QTest::keyClick(w.memo(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(w.memo()->toPlainText(), original);
        // Two lines down and to the line's end moves the caret off the start, so place > 0 shows
        // that the keys did move it.
        QTest::keyClick(w.memo(), Qt::Key_Down);
        QTest::keyClick(w.memo(), Qt::Key_Down);
        QTest::keyClick(w.memo(), Qt::Key_End);
        place = w.memo()->textCursor().position();
        // Esc is sent to the memo itself, so the window must close on it even when the focus is in
        // the text.
        QTest::keyClick(w.memo(), Qt::Key_Escape); // closes the guide
    });
    w.showModally();
    QVERIFY(!w.isVisible());
    QVERIFY(place > 0);

    // Opened again: where the reader left it.
    int again = -1;
    whenModal([&](QDialog *) {
        again = w.memo()->textCursor().position();
        QTest::keyClick(w.memo(), Qt::Key_Escape);
    });
    w.showModally();
    QVERIFY(!w.isVisible());
    QCOMPARE(again, place);
    QCOMPARE(w.memo()->toPlainText(), original);
}

void TstGuideWindow::guideTextHeadingsInOrder()
{
    const QStringList lines = guideLines();
    // The bounds guard against a truncated or doubled text; the count is printed on failure.
    QVERIFY2(lines.size() >= 700 && lines.size() <= 1000, qPrintable(QString::number(lines.size())));
    const QStringList headings = {
        "AZ IPARŰZÉSI ADÓBEVALLÁS BENYÚJTÁSÁRA KÖTELEZETTEK KÖRE",
        "BEVALLÁSI NYOMTATVÁNY EGYES SORAI",
        "1. AZONOSÍTÓ ADATOK",
        "2. A BEVALLÁS JELLEGE",
        "3. ZÁRÓ BEVALLÁS BENYÚJTÁSÁNAK OKA",
        "4. BEVALLÁSI IDŐSZAK",
        "5. CSATOLT KIEGÉSZÍTŐ LAPOK JELÖLÉSE",
        "6. A 2009. ÉS 2010. ÉVI ADÓALAP EGYSZERŰSÍTETT MEGHATÁROZÁSI MÓDJÁT VÁLASZTÓK",
        "NYILATKOZATA",
        "7. KÖNYVVEZETÉS MÓDJA",
        "8. ALKALMAZOTT ADÓALAP MEGOSZTÁS MÓDSZERE",
        "9. AZ ADÓ KISZÁMÍTÁSA",
        "KITÖLTÉSI ÚTMUTATÓ AZ \"A\" JELŰ KIEGÉSZÍTŐ LAPHOZ",
        "KITÖLTÉSI ÚTMUTATÓ A \"B\" JELŰ KIEGÉSZÍTŐ LAPHOZ",
        "KITÖLTÉSI ÚTMUTATÓ A \"C\" JELŰ KIEGÉSZÍTŐ LAPHOZ",
        "KITÖLTÉSI ÚTMUTATÓ A \"D\" JELŰ KIEGÉSZÍTŐ LAPHOZ",
        "KITÖLTÉSI ÚTMUTATÓ AZ \"E\" JELŰ KIEGÉSZÍTŐ LAPHOZ",
        "KITÖLTÉSI ÚTMUTATÓ AZ \"F\" JELŰ KIEGÉSZÍTŐ LAPHOZ",
        "KITÖLTÉSI ÚTMUTATÓ A \"G\" JELŰ KIEGÉSZÍTŐ LAPHOZ",
        "KITÖLTÉSI ÚTMUTATÓ A \"H\" JELŰ KIEGÉSZÍTŐ LAPHOZ",
        "Figyelem!",
    };
    QCOMPARE(lines.first(), headings.first());
    // Each heading is searched only after the line of the one before it. A missing or out-of-order
    // heading gives -1 or a line before at, and fails with that heading's text.
    int at = 0;
    for (const QString &h : headings) {
        const int found = lineIndex(lines, h, at);
        QVERIFY2(found >= at, qPrintable(h));
        at = found + 1;
    }
    // "NYILATKOZATA" continues heading 6 on the very next line.
    const int six = lineIndex(lines, headings[7]);
    QCOMPARE(lines.value(six + 1).trimmed(), QStringLiteral("NYILATKOZATA"));
    // Points 6.1 to 6.4 under heading 6, numbered as on the printed page.
    for (const char *point : {"6.1", "6.2", "6.3", "6.4"}) {
        bool seen = false;
        // The points are searched between heading 6 and heading 7 (headings[9]). They are found by
        // a line that begins with the number, not as a heading.
        for (int i = six; i < lineIndex(lines, headings[9]); ++i)
            seen = seen || lines[i].startsWith(QString::fromLatin1(point));
        QVERIFY2(seen, point);
    }
    // Looks for a '\r' left behind by a CRLF text, since guideLines splits on '\n' only.
    for (const QString &line : lines)
        QVERIFY2(!line.endsWith(QLatin1Char('\r')), "plain line ends");
    // One paragraph for each supplementary sheet under heading 5.
    const int five = lineIndex(lines, headings[6]);
    int from = five;
    // Each sheet is searched from the previous find, so "A" to "H" must come in that order between
    // heading 5 and heading 6. Because from is not advanced past the find, two sheets may share a
    // line.
    for (const char *sheet : {"„A”", "„B”", "„C”", "„D”", "„E”", "„F”", "„G”", "„H”"}) {
        int found = -1;
        for (int i = from; i < six && found < 0; ++i)
            if (lines[i].contains(QString::fromUtf8(sheet)))
                found = i;
        QVERIFY2(found > 0, sheet);
        from = found;
    }
    // The closing part: the deadline, the bank account, the signature, where to ask.
    const QString closing = lines.mid(lineIndex(lines, QStringLiteral("Figyelem!"))).join(QLatin1Char(' '));
    // Word stems, so that any inflected form matches.
    for (const char *word : {"határid", "számlá", "aláír", "telefon", "Kerekvárda"})
        QVERIFY2(closing.contains(QString::fromUtf8(word)), word);
}

void TstGuideWindow::guideTextRows()
{
    const QStringList lines = guideLines();
    const int from = lineIndex(lines, QStringLiteral("9. AZ ADÓ KISZÁMÍTÁSA"));
    const int to = lineIndex(lines, QStringLiteral("KITÖLTÉSI ÚTMUTATÓ AZ \"A\" JELŰ KIEGÉSZÍTŐ LAPHOZ"));
    QVERIFY(from > 0 && to > from);
    // Rows 911 to 929, then row 10, each a paragraph opening with its number and "sor".
    QStringList rows;
    // Rows 911 to 929, then row 10, in this order, each searched after the previous find; so row
    // 10's paragraph must follow row 929's.
    for (int r = 911; r <= 929; ++r)
        rows << QString::number(r);
    rows << QStringLiteral("10");
    int at = from;
    for (const QString &row : rows) {
        // The \. right after the number keeps "9111. sor" from counting as row 911.
        const QRegularExpression start(QStringLiteral("^%1\\. sor\\b").arg(row));
        int found = -1;
        for (int i = at; i < to && found < 0; ++i)
            if (start.match(lines[i]).hasMatch() && lines[i - 1].trimmed().isEmpty())
                found = i;
        QVERIFY2(found > 0, qPrintable(row));
        at = found + 1;
    }
}

void TstGuideWindow::guideTellsTheTruth_data()
{
    QTest::addColumn<QString>("phrase");
    QTest::addColumn<bool>("present");
    // Statements that misled a taxpayer are gone ...
    // clang-format off
    QTest::newRow("no row 930") << "930. sor" << false;
    QTest::newRow("top-up is not for every firm over 100 million") << "meghaladta a 100 millió forintot" << false;
    QTest::newRow("section III is not about 2008") << "A 2008. ÉVI ADÓALAP" << false;
    QTest::newRow("the municipality is a town") << "Kerekvárda község" << false;
    QTest::newRow("bold fields are not all locked") << "A vastag betűvel írt mezőket a program számolja" << false;
    QTest::newRow("no row is computed but the derived ones") << "a számított sorokat maga tölti ki" << false;
    QTest::newRow("keys are refused, no error message") << "összegmezőben hibaüzenetet vált ki" << false;
    QTest::newRow("no self-revision box") << "önellenőrzést ugyanezen a nyomtatványon" << false;
    QTest::newRow("instalments are not all paid to the town") << "és 2011. március 15-ig kell megfizetni, ugyanarra" << false;
    QTest::newRow("no unfinished account") << "11773999" << false;
    QTest::newRow("no unfinished post code") << "9999 Kerekvárda" << false;
    QTest::newRow("no unfinished telephone") << "(99) 555" << false;
    QTest::newRow("spelling: ten digits") << "tíz jegyű" << false;
    QTest::newRow("spelling: eleven digits") << "tizenegy jegyű" << false;
    // ... and what the form says instead is there.
    QTest::newRow("the printed name of the municipality") << "Kerekvárda Város Önkormányzat" << true;
    QTest::newRow("top-up for those obliged for corporate tax") << "Feltöltésre az iparűzési adóban is csak ő köteles" << true;
    // The two adjacent literals join into one phrase, which runs across a line break of the guide.
    QTest::newRow("row 920 typed") << "920. sor: a Kerekvárdára jutó települési szintű adóalap. Ezt a sort a program " "nem számolja, az adózónak kell beírnia." << true;
    QTest::newRow("rows 920 to 922 typed") << "köztük a 920., 921. és 922. sort is, az adózó maga írja be" << true;
    QTest::newRow("row 911 typeable without a simplified method") << "a 911. sorba írni is lehet" << true;
    QTest::newRow("a simplified choice locks the revenue rows") << "911., 912., 913., 9131. és 914. sort, valamint a 9111–9115. sorokat lezárja" << true;
    QTest::newRow("rows 916 to 918 left at 0 under a simplified base") << "ezeket a sorokat 0-n kell hagyni" << true;
    QTest::newRow("keys refused") << "betű vagy más jel leütésére a program hangjelzést ad, és a mező változatlan marad" << true;
    QTest::newRow("instalments to the payee of section VI") << "általános esetben az APEH felé kell megfizetni" << true;
    QTest::newRow("statements as printed: 6.1 b.") << "b. kis árbevételű vállalkozó: akinek a 2008. adóévben" << true;
    QTest::newRow("statements as printed: 6.4 b.") << "6.4 b. Az egyszerűsített vállalkozói adó alanya a 2010. adóévre" << true;
    QTest::newRow("choices start empty") << "A program induláskor egyik csoportban sem jelöl meg lehetőséget" << true;
    QTest::newRow("book-keeping starts empty") << "A program induláskor egyik lehetőséget sem jelöli meg" << true;
    QTest::newRow("signature page") << "A nyomtatott bevallás 3. oldala („Oldal: 3/3”)" << true;
    QTest::newRow("spelling: tízjegyű") << "tízjegyű" << true;
    // What the checks and the rules do, said the same way.
    QTest::newRow("911 is not the source changed last") << "mindig abból, amelyiket utoljára módosították" << false;
    QTest::newRow("911 follows the form's order") << "a nyomtatvány sorrendjében (9111–9115. sorok, „A”, „B”, „C”, „D” lap) utolsó kerül ide" << true;
    QTest::newRow("the screen's 911 depends on the typing") << "a képernyő 911. sora pedig a gépelés sorrendjétől függ" << true;
    QTest::newRow("no advances on a closing return") << "Záró bevallásban nincs előleg" << true;
    QTest::newRow("a closing return's difference") << "záró bevallásnál a záró bevallás határidejéig" << true;
    QTest::newRow("921 both ways") << "a 920. sor teljes összegét (nem egy részét), a 922. sorba pedig 0-t; 2 500 000 forintnál még jár" << true;
    QTest::newRow("H: an earlier overpayment warns") << "vagy nem negatív 929. sor mellett van választott pont, az „Ellenőrzés” figyelmeztet" << true;
    QTest::newRow("H: options 2 and 5 declare no debt") << "A 2. és az 5. pont egyben nyilatkozat arról, hogy az adózónak lejárt esedékességű köztartozása nincs" << true;
    QTest::newRow("H: no limit the checks do not apply") << "együtt legfeljebb annyi, mint a túlfizetés (a 929. sor mínuszjel nélkül)" << false;
    QTest::newRow("whole forints") << "Tört forintot (például 10,7) az „Ellenőrzés” hibának jelez" << true;
    QTest::newRow("a starter's pro-rata limit") << "a határ a 4 millió forintnak a bevallási időszak napjaival arányos része" << true;
    QTest::newRow("a starter's start date") << "a kezdés napja a bevallási időszakba esik" << true;
    QTest::newRow("EVA's VAT code") << "Az eva-alany adószámában az áfakód (a kilencedik számjegy) 3" << true;
    // clang-format on
}

void TstGuideWindow::guideTellsTheTruth()
{
    QFETCH(QString, phrase);
    QFETCH(bool, present);
    // runningText joins the lines by blanks and collapses whitespace, so a phrase may span line
    // breaks. A phrase broken with a hyphen at a line's end would not match.
    QCOMPARE(runningText().contains(phrase), present);
}

void TstGuideWindow::guideTypography()
{
    const QStringList lines = guideLines();
    // The text travels as Windows-1250, like every text of the program.
    QStringEncoder toCp1250("windows-1250");
    QStringDecoder fromCp1250("windows-1250");
    const QByteArray bytes = toCp1250.encode(GuideWindow::guideText());
    QVERIFY(!toCp1250.hasError());
    QCOMPARE(QString(fromCp1250.decode(bytes)), GuideWindow::guideText());
    // Matches number ranges written with a hyphen-minus, as in "9111-9115." or "911.-915."; the
    // guide writes them with the en dash, as in the rows of guideTellsTheTruth_data.
    static const QRegularExpression range(QStringLiteral("\\d\\.?-\\d+\\.")); // "9111-9115."
    // Runs of four or more nines or nine or more zeros; no line may hold either.
    static const QRegularExpression filler(QStringLiteral("9{4,}|0{9,}"));
    for (const QString &line : lines) {
        // Straight quotation marks only in the heading lines of the sheet guides.
        if (!line.startsWith(u"KITÖLTÉSI ÚTMUTATÓ"))
            QVERIFY2(!line.contains(QLatin1Char('"')), qPrintable(line));
        QVERIFY2(!range.match(line).hasMatch(), qPrintable(line));
        QVERIFY2(!filler.match(line).hasMatch(), qPrintable(line));
    }
}

void TstGuideWindow::sheetGuides()
{
    // Sheet "F": rows 101 to 108, and the unit of the quantities 107 and 108.
    const QStringList f = part(QStringLiteral("KITÖLTÉSI ÚTMUTATÓ AZ \"F\" JELŰ KIEGÉSZÍTŐ LAPHOZ"),
                               QStringLiteral("KITÖLTÉSI ÚTMUTATÓ A \"G\" JELŰ KIEGÉSZÍTŐ LAPHOZ"));
    QVERIFY(!f.isEmpty());
    int at = 0;
    for (int row = 101; row <= 108; ++row) {
        const QString opening = QStringLiteral("%1. sor: ").arg(row);
        // Rows are searched in order from the previous find. At 0 the heading line never starts
        // with a row opening, so the && stops before f[at - 1] is read.
        while (at < f.size() && !(f[at].startsWith(opening) && f[at - 1].isEmpty()))
            ++at;
        // Reaching the end of the part means that row's paragraph is missing or out of order.
        QVERIFY2(at < f.size(), qPrintable(opening));
    }
    const QString fText = f.join(QLatin1Char(' ')).simplified();
    QVERIFY(fText.contains(QStringLiteral("nem forintösszeg, hanem mennyiség")));
    QVERIFY(fText.contains(QStringLiteral("kilowattórában")));
    QVERIFY(fText.contains(QStringLiteral("a 107. sorral azonos mértékegységben")));

    // Sheet "G": each column of the table by the caption the window shows.
    const QStringList g = part(QStringLiteral("KITÖLTÉSI ÚTMUTATÓ A \"G\" JELŰ KIEGÉSZÍTŐ LAPHOZ"),
                               QStringLiteral("KITÖLTÉSI ÚTMUTATÓ A \"H\" JELŰ KIEGÉSZÍTŐ LAPHOZ"));
    const vkt::layout::GridLayout *grid = vkt::layout::gridLayout(u"AdvStringGrid2");
    QVERIFY(grid && !g.isEmpty());
    // The first caption is skipped. Every other column needs a bullet line "- caption: " in the
    // "G" part, so renaming a column in the layout requires the same change in the guide.
    for (const QString &caption : grid->columnCaptions.mid(1)) {
        const QString item = QStringLiteral("- %1: ").arg(caption);
        QVERIFY2(std::any_of(g.begin(), g.end(), [&](const QString &line) { return line.startsWith(item); }),
                 qPrintable(caption));
    }
}

void TstGuideWindow::everyFieldHasItsParagraph()
{
    // Every field that the window shows on a sheet leads to a place of the
    // guide; a field with a row number to that row's paragraph (a sub-row of
    // the main sheet to its main row's).
    const QStringList lines = guideLines();
    for (const vkt::layout::FieldLayout &look : vkt::layout::fieldLayouts()) {
        // Fields without a panel or not shown have no paragraph to check.
        if (look.panel.isEmpty() || !look.visible)
            continue;
        const GuidePlace place = guidePlaceOf(look.name);
        QVERIFY2(place.isValid(), qPrintable(look.name));
        const int line = guideLineOf(lines, place);
        QVERIFY2(line >= 0, qPrintable(look.name));
        if (const int row = rowOfField(look.name)) {
            // The first two blank-separated words, e.g. "922. sor:".
            const QString opening = lines[line].section(QLatin1Char(' '), 0, 1);
            // Integer division leads a four-digit sub-row to its main row: 9113 / 10 = 911, so
            // either "9113. sor:" or "911. sor:" is accepted.
            QVERIFY2(opening == QStringLiteral("%1. sor:").arg(row)
                         || opening == QStringLiteral("%1. sor:").arg(row / 10),
                     qPrintable(look.name + QLatin1Char(' ') + lines[line]));
        } else if (!place.paragraph.isEmpty()) {
            QVERIFY2(lines[line].startsWith(place.paragraph), qPrintable(look.name));
        }
    }
}

void TstGuideWindow::placeOfField_data()
{
    QTest::addColumn<QString>("field");
    // An empty opening means guidePlaceOf must give an invalid place; the heading is then not
    // read.
    QTest::addColumn<QString>("opening"); // "" for no place at all
    QTest::addColumn<QString>("heading"); // the heading above it contains this
    // clang-format off
    QTest::newRow("section I: tax number") << "Edit5" << "Adószáma:" << "1. AZONOSÍTÓ ADATOK";
    QTest::newRow("section I: date") << "DateTimePicker1" << "Iparűzési tevékenység megkezdésének időpontja:" << "1. AZONOSÍTÓ";
    QTest::newRow("section II: type") << "LMDCheckGroup1" << "2. A BEVALLÁS JELLEGE" << "2. A BEVALLÁS JELLEGE";
    QTest::newRow("section II: reason") << "LMDRadioGroup2" << "3. ZÁRÓ BEVALLÁS" << "3. ZÁRÓ";
    QTest::newRow("section II: period") << "DateTimePicker3" << "4. BEVALLÁSI IDŐSZAK" << "4. BEVALLÁSI";
    QTest::newRow("section III: 2009") << "LMDRadioGroup5" << "6.1 A 2009. adóévre" << "6. A 2009. ÉS 2010.";
    QTest::newRow("section III: 2010") << "LMDRadioGroup6" << "6.2 A 2010. adóévre" << "6. A 2009. ÉS 2010.";
    QTest::newRow("section IV: book-keeping") << "LMDRadioGroup3" << "7. KÖNYVVEZETÉS MÓDJA" << "7.";
    QTest::newRow("section IV: apportionment") << "LMDRadioGroup4" << "8. ALKALMAZOTT" << "8.";
    QTest::newRow("section V: row 922") << "PBNumEdit14" << "922. sor:" << "9. AZ ADÓ KISZÁMÍTÁSA";
    QTest::newRow("section V: row 9131") << "PBNumEdit4" << "9131. sor:" << "9. AZ ADÓ";
    QTest::newRow("section V: row 9113 in 911") << "PBNumEdit32" << "911. sor:" << "9. AZ ADÓ";
    QTest::newRow("section V: row 10") << "PBNumEdit28" << "10. sor:" << "9. AZ ADÓ";
    QTest::newRow("section VI") << "PBNumEdit73" << "A VI. rovatban" << "9. AZ ADÓ";
    QTest::newRow("section VII") << "LMDCheckBox1" << "A VII. rovatban" << "9. AZ ADÓ";
    QTest::newRow("sheet A: row 9113") << "PBNumEdit38" << "9113. sor:" << "\"A\" JELŰ";
    QTest::newRow("sheet D: row 9112") << "PBNumEdit62" << "9112. sor:" << "\"D\" JELŰ";
    QTest::newRow("sheet E: name") << "Edit12" << "KITÖLTÉSI ÚTMUTATÓ AZ \"E\"" << "\"E\" JELŰ";
    QTest::newRow("sheet E: part II") << "PBNumEdit26" << "II. rész:" << "\"E\" JELŰ";
    QTest::newRow("sheet F: row 107") << "PBNumEdit70" << "107. sor:" << "\"F\" JELŰ";
    QTest::newRow("sheet G: table") << "AdvStringGrid2" << "A lap egy táblázatból áll" << "\"G\" JELŰ";
    QTest::newRow("sheet H: amount") << "PBNumEdit76" << "A lap felső részén" << "\"H\" JELŰ";
    QTest::newRow("sheet H: table") << "AdvStringGrid1" << "A lap alsó részén" << "\"H\" JELŰ";
    // The focus holder, a hidden working value and an unknown name all have no place in the guide.
    QTest::newRow("focus holder") << "Edit11" << "" << "";
    QTest::newRow("hidden working value") << "PBNumEdit29" << "" << "";
    QTest::newRow("no such field") << "Edit99" << "" << "";
    // clang-format on
}

void TstGuideWindow::placeOfField()
{
    QFETCH(QString, field);
    QFETCH(QString, opening);
    QFETCH(QString, heading);
    const GuidePlace place = guidePlaceOf(field);
    // For these rows only the place's invalidity is checked, and no line is looked up.
    if (opening.isEmpty()) {
        QVERIFY(!place.isValid());
        return;
    }
    const QStringList lines = guideLines();
    const int line = guideLineOf(lines, place);
    QVERIFY(line >= 0);
    QVERIFY2(lines[line].startsWith(opening), qPrintable(lines[line]));
    // The expected heading is a substring, so a short value like "7." matches any heading that
    // contains it.
    QVERIFY2(headingAbove(lines, line).contains(heading), qPrintable(headingAbove(lines, line)));
}

void TstGuideWindow::contentsNavigate_data()
{
    // Entry titles are the tree's own wording, in sentence case and with Hungarian quotation
    // marks, not the capitalised headings of the text.
    QTest::addColumn<QString>("entry");   // a heading's title, or "heading/row"
    QTest::addColumn<bool>("byKey");      // Enter instead of a click
    QTest::addColumn<QString>("opening"); // the line that comes to the top
    // clang-format off
    QTest::newRow("heading by click") << "„G” jelű kiegészítő lap" << false << "KITÖLTÉSI ÚTMUTATÓ A \"G\" JELŰ KIEGÉSZÍTŐ LAPHOZ";
    QTest::newRow("heading by Enter") << "Figyelem!" << true << "Figyelem!";
    QTest::newRow("row by click") << "9. Az adó kiszámítása/922. sor" << false << "922. sor:";
    QTest::newRow("row by Enter") << "„F” jelű kiegészítő lap/107. sor" << true << "107. sor:";
    QTest::newRow("section VI") << "9. Az adó kiszámítása/VI. rovat" << false << "A VI. rovatban";
    // Adjacent literals joined into one title, split only to keep the source line short.
    QTest::newRow("point of section III") << "6. A 2009. és 2010. évi adóalap egyszerűsített meghatározási módját " "választók nyilatkozata/6.4 b." << false << "6.4 b.";
    // clang-format on
}

void TstGuideWindow::contentsNavigate()
{
    QFETCH(QString, entry);
    QFETCH(bool, byKey);
    QFETCH(QString, opening);
    GuideWindow w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTreeWidget *tree = w.contents();
    // A heading for every part of the guide, the sheets "F" and "G" among them.
    QCOMPARE(tree->topLevelItemCount(), 20);
    QTreeWidgetItem *item = nullptr;
    const QStringList path = entry.split(QLatin1Char('/'));
    // Titles are compared exactly in column 0, and the first match is taken.
    for (int i = 0; i < tree->topLevelItemCount() && !item; ++i)
        if (tree->topLevelItem(i)->text(0) == path[0])
            item = tree->topLevelItem(i);
    QVERIFY2(item, qPrintable(path[0]));
    if (path.size() > 1) {
        QTreeWidgetItem *child = nullptr;
        for (int i = 0; i < item->childCount() && !child; ++i)
            if (item->child(i)->text(0) == path[1])
                child = item->child(i);
        QVERIFY2(child, qPrintable(path[1]));
        // Expanded first, so that the child has a visual rect to scroll to and click.
        item->setExpanded(true);
        item = child;
    }
    // Scrolled into view so that the click at the rect's centre lands on the item and not outside
    // the viewport.
    tree->scrollToItem(item);
    if (byKey) {
        tree->setFocus();
        tree->setCurrentItem(item);
        // The item is made current first, because Enter acts on the current item.
        QTest::keyClick(tree, Qt::Key_Return);
    } else {
        // visualItemRect is in viewport coordinates, so the click goes to the viewport, not the
        // tree.
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
    }
    // The chosen line must be the memo's top line, and the caret must be on that same block.
    const int line = w.memo()->topLine();
    QVERIFY2(w.memo()->document()->findBlockByNumber(line).text().startsWith(opening),
             qPrintable(w.memo()->document()->findBlockByNumber(line).text()));
    QCOMPARE(w.memo()->textCursor().blockNumber(), line);
}

void TstGuideWindow::opensAtAPlace()
{
    GuideWindow w;
    const QStringList lines = guideLines();
    // The line the guide must open at, worked out the same way showModallyAt is given it.
    const int row922 = guideLineOf(lines, guidePlaceOf(u"PBNumEdit14"));
    int top = -1, caret = -1;
    QString marked;
    whenModal([&](QDialog *) {
        top = w.memo()->topLine();
        caret = w.memo()->textCursor().blockNumber();
        const auto marks = w.memo()->extraSelections();
        // Text is taken only when exactly one extra selection exists, so extra or missing marks
        // leave marked empty and fail below.
        if (marks.size() == 1)
            marked = marks.first().cursor.selectedText();
        w.close();
    });
    w.showModallyAt(guidePlaceOf(u"PBNumEdit14"));
    QCOMPARE(top, row922);
    QCOMPARE(caret, row922);
    // The whole paragraph is marked, and only it.
    QVERIFY2(marked.startsWith(QStringLiteral("922. sor:")), qPrintable(marked));
    QVERIFY(marked.contains(QStringLiteral("a 923. sort.")));
    QVERIFY(!marked.contains(QStringLiteral("923. sor:")));

    // An invalid place: the top of the guide.
    whenModal([&](QDialog *) {
        top = w.memo()->topLine();
        w.close();
    });
    // A default GuidePlace is invalid and opens the guide at its top. top is assigned again, but
    // caret and marked keep the earlier values.
    w.showModallyAt(GuidePlace{});
    QCOMPARE(top, 0);
}

// QTEST_MAIN builds the application that the shown windows and key events need, then runs every
// slot.
QTEST_MAIN(TstGuideWindow)
#include "tst_guidewindow.moc"
