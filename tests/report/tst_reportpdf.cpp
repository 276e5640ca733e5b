// The PDF of a fully filled return: eleven pages in report order, A4 portrait
// and landscape, and the fixed texts of every page where the templates put
// them, the filled slots too (read back with pdftotext -bbox, within 1 mm).
#include "report/printcommand.h"
#include "report/renderer.h"
#include "reportfixture.h"

#include <QFontMetricsF>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocumentFragment>

using namespace vkt;
using namespace vkt::report;

namespace {

// Points per millimetre: 72 points to the inch over 25.4 mm to the inch, about 2.835. Template
// millimetres are multiplied by it to compare with the point coordinates pdftotext reports.
constexpr double kPtPerMm = 72.0 / 25.4;

// One word of the pdftotext -bbox output, with the rectangle it reported for it.
struct Word {
    QRectF pt; // points from the page's top-left corner
    QString text;
};
// The size of one page in points and its words, in the order the output lists them.
struct PdfPage {
    QSizeF pt;
    std::vector<Word> words;
};

// Both patterns are searched from the same position at each turn, and the match that starts first
// is consumed. Each word therefore lands on the latest page tag before it. Output with no page tag
// gives an empty list.
std::vector<PdfPage> readBoxes(const QString &html)
{
    std::vector<PdfPage> pages;
    static const QRegularExpression page(QStringLiteral("<page width=\"([\\d.]+)\" height=\"([\\d.]+)\">"));
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    // The position moves past every match it takes, so each tag is read once and the loop ends.
    qsizetype pos = 0;
    for (;;) {
        const auto pm = page.match(html, pos);
        const auto wm = word.match(html, pos);
        if (!pm.hasMatch() && !wm.hasMatch())
            break;
        // A page tag is taken when it comes before the next word, or when no word is left.
        if (pm.hasMatch() && (!wm.hasMatch() || pm.capturedStart() < wm.capturedStart())) {
            pages.push_back({QSizeF(pm.captured(1).toDouble(), pm.captured(2).toDouble()), {}});
            pos = pm.capturedEnd();
            continue;
        }
        // A word found before any page tag has no page to go to and is dropped.
        if (!pages.empty()) {
            const QPointF a(wm.captured(1).toDouble(), wm.captured(2).toDouble());
            const QPointF b(wm.captured(3).toDouble(), wm.captured(4).toDouble());
            // Markup entities such as &amp; are decoded, so the word compares equal to the
            // report's plain text.
            pages.back().words.push_back({QRectF(a, b), QTextDocumentFragment::fromHtml(wm.captured(5)).toPlainText()});
        }
        pos = wm.capturedEnd();
    }
    return pages;
}

} // namespace

// initTestCase writes one PDF that both tests read. The temporary directory is a member, so the
// file lasts until the test object is destroyed.
class TestReportPdf : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    PreparedReport report;
    QString pdf;

private slots:
    // Fills a return completely, lets updatePrintIdentifier set the identifier, prepares the
    // report with the fixed clock and writes the PDF. writePdf's error text becomes the failure
    // message.
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        auto model = test::newReturn();
        test::fillCompletely(*model);
        QString identifier;
        updatePrintIdentifier(*model, identifier);
        report = prepareReport(*model, identifier, test::fixedNow());
        QVERIFY2(report.ok, qPrintable(report.errorMessage()));
        pdf = dir.filePath(QStringLiteral("bevallas.pdf"));
        QString error;
        QVERIFY2(writePdf(report, pdf, &error), qPrintable(error));
    }

    void allElevenPages()
    {
        QCOMPARE(report.pageNames(),
                 (QStringList{"Page1", "Page2", "Page2b", "Page5", "Page6", "Page7", "Page8", "Page4", "Page9",
                              "Page11", "Page10"}));
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY(bytes.startsWith("%PDF-"));
        // Every "/Type /Pages" object also matches "/Type /Page", so subtracting their count
        // leaves the page objects. For example, 11 pages and one page tree give 12 − 1 = 11.
        QCOMPARE(bytes.count("/Type /Page") - bytes.count("/Type /Pages"), qsizetype(11));
    }

    void fixedTextsAtTheirPlaces()
    {
        const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        // The placement check needs the tool on the PATH; without it this test is skipped rather
        // than failed.
        if (tool.isEmpty())
            QSKIP("pdftotext is not installed");
        QProcess run;
        // "-" sends the bounding-box output to standard output, where it is read back.
        run.start(tool, {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
        QVERIFY(run.waitForFinished(30000));
        QCOMPARE(run.exitCode(), 0);
        const std::vector<PdfPage> pages = readBoxes(QString::fromUtf8(run.readAllStandardOutput()));
        // Output page i is paired with report page i, so the counts must agree.
        QCOMPARE(pages.size(), report.pages.size());

        // 1 mm in points, about 2.83 pt. It is compared with the larger of the x and y distances.
        const double tolerance = 1.0 * kPtPerMm;
        QStringList misplaced;
        for (std::size_t i = 0; i < pages.size(); ++i) {
            const PageTemplate &page = *report.pages[i].page;
            const PdfPage &got = pages[i];
            // Paper size and orientation.
            const QSizeF paper = page.paperMm * kPtPerMm;
            // Width and height are compared separately, so a portrait page written as landscape
            // fails here.
            QVERIFY2(std::abs(got.pt.width() - paper.width()) < 1 && std::abs(got.pt.height() - paper.height()) < 1,
                     qPrintable(page.name));

            int checked = 0;
            for (std::size_t t = 0; t < page.texts.size(); ++t) {
                const TextBox &box = page.texts[t];
                const QString &text = report.pages[i].texts[t];
                // Multi-line, blank, hidden and justified texts are skipped: where their words
                // land depends on wrapping and word spacing.
                if (!box.visible || text.contains(QLatin1Char('\n')) || text.trimmed().isEmpty()
                    || box.hAlign == HAlign::Justify)
                    continue;
                const QFont font = reportFont(box.fontKey);
                const QFontMetricsF metrics(font);
                const double innerPx = (box.mm.width() - box.insetMm.left() - box.insetMm.right()) * kPixelsPerMm;
                // Texts that reach within 2% of the inner width may wrap when drawn, so they are
                // left out too.
                if (metrics.horizontalAdvance(text) > innerPx * 0.98)
                    continue; // wraps: only one-line texts are placed exactly
                // Splits on plain and no-break spaces, so an amount such as "1 000 Ft." with
                // U+00A0 separators gives three words.
                static const QRegularExpression blanks(QStringLiteral("[ \\x{00A0}]+"));
                const QStringList words = text.split(blanks, Qt::SkipEmptyParts);
                // For a centred line only the line's centre is known, so only one-word centred
                // texts are checked.
                if (box.hAlign == HAlign::Center && words.size() != 1)
                    continue;

                // Where the template puts the line (points on the paper).
                const double leftMm = page.marginsMm.left() + box.mm.left() + box.insetMm.left();
                // The margins are added because pdftotext measures from the paper's corner, while
                // the boxes are in millimetres of the printable area.
                const double rightMm = page.marginsMm.left() + box.mm.right() - box.insetMm.right();
                const double topMm = page.marginsMm.top() + box.mm.top() + box.insetMm.top();
                const double bottomMm = page.marginsMm.top() + box.mm.bottom() - box.insetMm.bottom();
                // The height of one line, used to place the line's centre in a top- or
                // bottom-aligned box.
                const double lineMm = metrics.height() / kPixelsPerMm;
                double centreY = 0;
                switch (box.vAlign) {
                case VAlign::Top:
                    centreY = topMm + lineMm / 2;
                    break;
                case VAlign::Middle:
                    centreY = (topMm + bottomMm) / 2;
                    break;
                case VAlign::Bottom:
                    centreY = bottomMm - lineMm / 2;
                    break;
                }
                QString wanted;
                double x = 0;
                switch (box.hAlign) {
                case HAlign::Left: {
                    // A left-aligned line is checked by its first word. The word's x is the inner
                    // left edge plus the advance of any blanks before it; "  ABC" adds two blanks'
                    // width.
                    wanted = words.first();
                    const qsizetype lead = text.indexOf(wanted);
                    x = leftMm + metrics.horizontalAdvance(text.left(lead)) / kPixelsPerMm;
                    break;
                }
                case HAlign::Right:
                    wanted = words.last();
                    x = rightMm;
                    break;
                case HAlign::Center:
                    wanted = words.first();
                    x = (leftMm + rightMm) / 2;
                    break;
                case HAlign::Justify:
                    break;
                }
                x *= kPtPerMm;
                centreY *= kPtPerMm;

                // The nearest word with the same text is taken. If no such word exists, best stays
                // at 1e9 and the text is reported as misplaced.
                double best = 1e9;
                for (const Word &w : got.words) {
                    if (w.text != wanted)
                        continue;
                    // The word's edge that is compared follows the box's alignment: left edge,
                    // right edge or centre.
                    const double wx = box.hAlign == HAlign::Left ? w.pt.left()
                        : box.hAlign == HAlign::Right            ? w.pt.right()
                                                                 : w.pt.center().x();
                    best = std::min(best, std::max(std::abs(wx - x), std::abs(w.pt.center().y() - centreY)));
                }
                ++checked;
                if (best > tolerance)
                    misplaced << QStringLiteral("%1 %2 \"%3\": %4 mm off")
                                     .arg(page.name, box.name, wanted)
                                     .arg(best / kPtPerMm, 0, 'f', 2);
            }
            // At least five texts must be checked on every page, so a page cannot pass just by
            // having all its texts skipped.
            QVERIFY2(checked >= 5, qPrintable(QStringLiteral("%1: only %2 texts checked").arg(page.name).arg(checked)));
        }
        // All misplaced texts are reported together, one per line.
        QVERIFY2(misplaced.isEmpty(), qPrintable(misplaced.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TestReportPdf)
#include "tst_reportpdf.moc"
