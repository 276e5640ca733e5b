// The printed return read back from its pages: printed to PDF, every page
// rendered as a scanner would see it, read in any order, the return comes
// back field for field; scanner damage still reads or is refused by page.

#include "filling_fixture.h"
#include "reportfixture.h"

#include "model/codepage.h"
#include "model/error.h"
#include "model/numeric.h"
#include "model/returnmodel.h"
#include "report/pagescanner.h"
#include "report/papercode.h"
#include "report/printcommand.h"
#include "report/renderer.h"
#include "rules/rules.h"
#include "rules/snapshot.h"
#include "storage/exchange.h"
#include "storage/filling.h"
#include "storage/papercodes.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPainter>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <poppler-qt6.h>

#include <algorithm>
#include <map>
#include <memory>
#include <random>

using namespace vkt;
using namespace vkt::report;

namespace {

const RegionalSettings hu = RegionalSettings::hungarian();

QStringList dump(const ReturnModel &m) { return storage::test::fieldValues(m, storage::test::Dates::Included); }

// Every character that Windows-1250 has, but the controls.
const QString &codePageCharacters()
{
    static const QString all = [] {
        QByteArray bytes;
        for (int b = 0x20; b <= 0xff; ++b)
            if (b != 0x7f)
                bytes += char(b);
        QString text = codepage::decode(bytes);
        text.remove(QChar::ReplacementCharacter);
        return text;
    }();
    return all;
}

QString randomText(QRandomGenerator &random, int length)
{
    const QString &chars = codePageCharacters();
    QString text;
    for (int i = 0; i < length; ++i)
        text += chars[int(random.bounded(int(chars.size())))];
    return text;
}

const char *const kTextFields[] = {"Edit1", "Edit2", "Edit3", "Edit4", "Edit5", "Edit6", "Edit7", "Edit8", "Edit9"};

// A return as a person fills one: a method for each year, the rows and
// sheets that are open typed in random order, texts of every character
// of the code page, and table rows whose amounts read.
std::unique_ptr<ReturnModel> generatedReturn(quint32 seed)
{
    QRandomGenerator random(seed);
    auto m = rules::createReturn(hu);
    m->field(u"LMDRadioGroup5").choose(int(random.bounded(4)));
    m->field(u"LMDRadioGroup6").choose(int(random.bounded(4)));
    const auto amount = [&] {
        const qint64 magnitude = std::array<qint64, 4>{1000, 1000000, 1000000000, 100000000000}[random.bounded(4)];
        Amount a = Amount(random.bounded(magnitude));
        if (random.bounded(8) == 0)
            a = -a;
        return a;
    };
    const int steps = 20 + int(random.bounded(120));
    for (int step = 0; step < steps; ++step) {
        Field &f = *m->fields()[std::size_t(random.bounded(int(m->fields().size())))];
        if (!f.isEditable() || f.isFocusHolder())
            continue;
        switch (f.kind()) {
        case FieldKind::Edit:
            f.setText(randomText(random, int(random.bounded(60))));
            break;
        case FieldKind::NumEdit:
            f.setValue(amount());
            break;
        case FieldKind::RadioGroup:
            f.choose(int(random.bounded(f.itemCount())));
            break;
        case FieldKind::CheckBox:
            f.setChecked(!f.isChecked());
            break;
        case FieldKind::CheckGroup: {
            const int item = int(random.bounded(f.itemCount()));
            f.setChecked(item, !f.isChecked(item));
            break;
        }
        case FieldKind::StringGrid: {
            // Rows from the first, so that the sheet prints.
            const int row = 1 + int(random.bounded(std::min(3, f.rowCount() - 1)));
            const int amountColumn = f.name() == QLatin1String("AdvStringGrid1") ? 3 : 4;
            for (int col = 1; col < f.columnCount(); ++col)
                f.setCell(col, row,
                          col == amountColumn ? numeric::displayForm(amount(), hu)
                                              : randomText(random, int(random.bounded(40))));
            break;
        }
        case FieldKind::DateTimePicker: {
            const QDate from = f.minDate().isValid() ? f.minDate() : QDate(2000, 1, 1);
            const QDate to = f.maxDate().isValid() ? f.maxDate() : QDate(2020, 12, 31);
            f.setDate(from.addDays(random.bounded(int(from.daysTo(to)) + 1)));
            break;
        }
        }
    }
    // The return as the rules compute it from what was typed: row 911
    // follows the source typed last, which the rules settle in form order.
    rules::recomputeFromTyped(*m);
    return m;
}

// How full the codes of the print would be, 1.0 being the last byte.
double codeFill(const ReturnModel &m, const PreparedReport &prepared, const storage::PrintStamp &stamp)
{
    qsizetype room = 0;
    for (const PreparedPage &page : prepared.pages)
        room += codeCapacity(page.page->code->clearMm.width()) - storage::kPaperCodeHeaderSize;
    return double(storage::paperCodeWhole(storage::paperCodeDocument(m), stamp).size()) / double(room);
}

// Makes one text as long as the codes still hold: the return then fills
// its codes nearly to the last byte.
void growTextToTheLimit(ReturnModel &m, QRandomGenerator &random, const storage::PrintStamp &stamp)
{
    Field &f = m.field(QLatin1String(kTextFields[random.bounded(int(std::size(kTextFields)))]));
    const QString extra = randomText(random, 3000);
    const QString base = f.text();
    const PreparedReport prepared = prepareReport(m, stamp.printIdentifier, stamp.printedAt);
    int fits = 0, tooLong = int(extra.size());
    while (tooLong - fits > 1) {
        const int n = (fits + tooLong) / 2;
        f.setText(base + extra.left(n));
        (codeFill(m, prepared, stamp) <= 1.0 ? fits : tooLong) = n;
    }
    f.setText(base + extra.left(fits));
}

struct Printed {
    PreparedReport prepared;
    QByteArray pdf;
};

Printed print(const ReturnModel &m, const storage::PrintStamp &stamp)
{
    Printed out;
    out.prepared = prepareReport(m, stamp.printIdentifier, stamp.printedAt);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("bevallas.pdf"));
    QString error;
    if (!out.prepared.ok || !writePdf(out.prepared, file, &error))
        qFatal("print failed: %s %s", qPrintable(out.prepared.errorMessage()), qPrintable(error));
    QFile f(file);
    f.open(QIODevice::ReadOnly);
    out.pdf = f.readAll();
    return out;
}

std::vector<QImage> renderPages(const QByteArray &pdf, int dpi)
{
    const std::unique_ptr<Poppler::Document> document = Poppler::Document::loadFromData(pdf);
    document->setRenderHint(Poppler::Document::Antialiasing, true);
    std::vector<QImage> images;
    for (int i = 0; i < document->numPages(); ++i)
        images.push_back(document->page(i)->renderToImage(dpi, dpi));
    return images;
}

// The part of each page around its code, a square of 70 mm placed at
// random so that the code stands anywhere in it, with the form's texts and
// rules beside it, as Poppler renders the page. (The whole pages take ten
// times as long; the scanner damage below reads whole pages.)
std::vector<QImage> renderAroundCodes(const Printed &printed, int dpi, QRandomGenerator &random)
{
    const std::unique_ptr<Poppler::Document> document = Poppler::Document::loadFromData(printed.pdf);
    document->setRenderHint(Poppler::Document::Antialiasing, true);
    std::vector<QImage> images;
    const double pxPerMm = dpi / 25.4;
    for (int i = 0; i < document->numPages(); ++i) {
        const PreparedPage &page = printed.prepared.pages[std::size_t(i)];
        const QRectF code = page.code->symbolMm.translated(page.page->marginsMm.left(), page.page->marginsMm.top());
        const double side = 70;
        const double quiet = 8; // the code's quiet zone and some paper beside it stay in the image
        const QPointF corner(code.left() - quiet - random.bounded(side - code.width() - 2 * quiet),
                             code.top() - quiet - random.bounded(side - code.height() - 2 * quiet));
        const QRectF paper(QPointF(0, 0), page.page->paperMm);
        const QRect area = QRectF(corner, QSizeF(side, side)).intersected(paper).toRect();
        images.push_back(document->page(i)->renderToImage(dpi, dpi, int(area.x() * pxPerMm), int(area.y() * pxPerMm),
                                                          int(area.width() * pxPerMm), int(area.height() * pxPerMm)));
    }
    return images;
}

std::vector<storage::ScannedPage> scanned(const std::vector<QImage> &images, const QString &what)
{
    std::vector<storage::ScannedPage> pages;
    for (std::size_t i = 0; i < images.size(); ++i)
        pages.push_back({QStringLiteral("%1 %2. oldala").arg(what).arg(i + 1), readCodes(images[i])});
    return pages;
}

// The return read back into a return that held another one.
std::unique_ptr<ReturnModel> readBack(const std::vector<storage::ScannedPage> &pages)
{
    auto target = rules::createReturn(hu);
    target->field(u"Edit1").setText(u"előző ügyfél"_qs);
    const storage::ImportResult result = storage::importScannedPages(*target, pages);
    if (!result.findings.isEmpty())
        qFatal("findings: %s", qPrintable(result.findings.join(u'\n')));
    return target;
}

storage::PrintStamp stampOf(quint32 seed)
{
    return {u"538209"_qs + QString::number(seed, 16).toUpper(), test::fixedNow().addSecs(seed)};
}

} // namespace

class TestPaperScan : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { registerReportFonts(); }

    // The property: print, render each page at 200 and at 300 dpi (the part
    // around its code), read the pages in a shuffled order, and the return is the printed one, field
    // for field. The returns cover every method and every sheet, every
    // character of the code page, and texts that fill the codes to their
    // last bytes.
    void everyPrintedReturnReadsBack()
    {
        std::mt19937 shuffle(2009);
        QSet<QString> pageKinds, methods;
        QSet<QChar> characters;
        int nearTheLimit = 0;
        const int returns = 200;
        for (quint32 seed = 1; seed <= quint32(returns); ++seed) {
            QRandomGenerator random(seed * 7919);
            auto source = generatedReturn(seed);
            const storage::PrintStamp stamp = stampOf(seed);
            if (seed % 4 == 0)
                growTextToTheLimit(*source, random, stamp);
            const Printed printed = print(*source, stamp);
            if (!printed.prepared.codesLeftOut.isEmpty()) {
                // Only texts past what the codes hold may go without codes.
                QVERIFY(codeFill(*source, printed.prepared, stamp) > 1.0);
                continue;
            }
            if (codeFill(*source, printed.prepared, stamp) > 0.95)
                ++nearTheLimit;
            for (const QString &name : printed.prepared.pageNames())
                pageKinds.insert(name);
            methods.insert(QStringLiteral("%1/%2")
                               .arg(source->field(u"LMDRadioGroup5").itemIndex())
                               .arg(source->field(u"LMDRadioGroup6").itemIndex()));
            for (const char *name : kTextFields)
                for (const QChar c : source->field(QLatin1String(name)).text())
                    characters.insert(c);

            for (const int dpi : {200, 300}) {
                std::vector<storage::ScannedPage> pages =
                    scanned(renderAroundCodes(printed, dpi, random), QStringLiteral("%1 dpi").arg(dpi));
                std::shuffle(pages.begin(), pages.end(), shuffle);
                std::unique_ptr<ReturnModel> target;
                try {
                    target = readBack(pages);
                } catch (const Error &e) {
                    QFAIL(qPrintable(QStringLiteral("seed %1, %2 dpi: %3").arg(seed).arg(dpi).arg(e.message())));
                }
                QCOMPARE(dump(*target), dump(*source));
                QCOMPARE(storage::writePlaintext(*target), storage::writePlaintext(*source));
            }
        }
        QCOMPARE(pageKinds.size(), 11);
        QCOMPARE(methods.size(), 16);
        QVERIFY2(nearTheLimit >= returns / 8, qPrintable(QString::number(nearTheLimit)));
        for (const QChar c : codePageCharacters())
            QVERIFY2(characters.contains(c), qPrintable(QString(c)));
    }

    // What a real scanner does to the pages of a return of eleven pages:
    // each case reads the whole return, or is refused naming the code that
    // did not read.
    void scannerDamage_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<bool>("reads");
        QTest::newRow("rotated +2°") << u"rotate+2"_qs << true;
        QTest::newRow("rotated -2°") << u"rotate-2"_qs << true;
        QTest::newRow("scaled to 95 %") << u"scale95"_qs << true;
        QTest::newRow("grey, low contrast") << u"grey"_qs << true;
        QTest::newRow("JPEG quality 40") << u"jpeg40"_qs << true;
        QTest::newRow("a 2 mm pen stroke across the code") << u"pen"_qs << true;
        QTest::newRow("600 dpi print scanned at 150 dpi") << u"150dpi"_qs << true;
        QTest::newRow("all of it at once") << u"all"_qs << true;
        QTest::newRow("the code torn off page 2") << u"torn"_qs << false;
    }
    void scannerDamage()
    {
        QFETCH(QString, damage);
        QFETCH(bool, reads);
        // The filled return printed once, its pages rendered once.
        static const auto source = [] {
            auto m = test::newReturn();
            test::fillCompletely(*m);
            // Amount cells in the form an import gives them ("1 250 000").
            storage::importReturn(*m, storage::exportReturn(*m));
            return m;
        }();
        static const Printed printed = print(*source, stampOf(1));
        static std::map<int, std::vector<QImage>> rendered;
        QCOMPARE(printed.prepared.pages.size(), std::size_t(11));
        const bool lowResolution = damage == u"150dpi"_qs;
        const int dpi = lowResolution ? 600 : 300;
        if (!rendered.count(dpi))
            rendered[dpi] = renderPages(printed.pdf, dpi);
        std::vector<QImage> pages = rendered[dpi];
        for (std::size_t i = 0; i < pages.size(); ++i) {
            QImage &image = pages[i];
            const PreparedPage &page = printed.prepared.pages[i];
            const double pxPerMm = dpi / 25.4;
            const QRectF code = page.code->symbolMm.translated(page.page->marginsMm.left(), page.page->marginsMm.top());
            const bool all = damage == u"all"_qs;
            if (damage == u"pen"_qs || all) {
                QPainter p(&image);
                p.setPen(QPen(QColor(20, 20, 90), 2.0 * pxPerMm, Qt::SolidLine, Qt::RoundCap));
                p.drawLine(QPointF(code.left() - 3, code.center().y() - 4) * pxPerMm,
                           QPointF(code.right() + 3, code.center().y() + 4) * pxPerMm);
            }
            if (damage == u"torn"_qs && i == 1) {
                QPainter p(&image);
                p.fillRect(QRectF(code.topLeft() * pxPerMm, code.size() * pxPerMm), Qt::white);
            }
            if (damage == u"grey"_qs || all) {
                image = image.convertToFormat(QImage::Format_Grayscale8);
                for (int y = 0; y < image.height(); ++y) {
                    uchar *line = image.scanLine(y);
                    for (int x = 0; x < image.width(); ++x)
                        line[x] = uchar(70 + line[x] * 130 / 255); // black is dark grey, white light grey
                }
            }
            if (damage.startsWith(u"rotate"_qs) || all) {
                const double angle = damage == u"rotate-2"_qs ? -2.0 : 2.0;
                const QImage turned = image.convertToFormat(QImage::Format_ARGB32)
                                          .transformed(QTransform().rotate(angle), Qt::SmoothTransformation);
                image = QImage(turned.size(), QImage::Format_RGB32);
                image.fill(Qt::white); // the scanner's lid around the turned page
                QPainter(&image).drawImage(0, 0, turned);
            }
            if (damage == u"scale95"_qs || all)
                image = image.scaled(image.size() * 0.95, Qt::KeepAspectRatio, Qt::SmoothTransformation);
            if (lowResolution)
                image = image.scaled(image.size() / 4, Qt::KeepAspectRatio, Qt::SmoothTransformation);
            if (damage == u"jpeg40"_qs || all) {
                QBuffer jpeg;
                jpeg.open(QIODevice::WriteOnly);
                image.save(&jpeg, "JPEG", 40);
                image = QImage::fromData(jpeg.data(), "JPEG");
            }
        }
        std::vector<storage::ScannedPage> scans = scanned(pages, u"lap"_qs);
        std::reverse(scans.begin(), scans.end());
        if (reads) {
            QCOMPARE(dump(*readBack(scans)), dump(*source));
        } else {
            auto target = test::newReturn();
            const QByteArray before = storage::writePlaintext(*target);
            const QString error = storage::test::errorOf([&] { storage::importScannedPages(*target, scans); });
            QVERIFY2(error.contains(u"lap 2. oldala: nincs rajta olvasható gépi kód"_qs), qPrintable(error));
            QCOMPARE(storage::writePlaintext(*target), before);
        }
    }

    // The PDF names itself: title with the taxpayer's name, the program as
    // creator; author, subject and keywords in its XMP metadata.
    void pdfSaysWhatItIs()
    {
        auto m = test::newReturn();
        m->field(u"Edit1").setText(u"Kovács & Társa Kft."_qs);
        const Printed printed = print(*m, stampOf(3));
        const std::unique_ptr<Poppler::Document> document = Poppler::Document::loadFromData(printed.pdf);
        QCOMPARE(document->info(u"Title"_qs), u"Helyi iparűzési adóbevallás 2009 – Kovács & Társa Kft."_qs);
        QVERIFY(document->info(u"Creator"_qs).startsWith(u"vkt10002"_qs));
        // Poppler gives the packet's UTF-8 bytes one character each.
        const QString xmp = QString::fromUtf8(document->metadata().toLatin1());
        QVERIFY2(xmp.contains(u"<dc:creator><rdf:Seq><rdf:li>Kovács &amp; Társa Kft.</rdf:li>"_qs), qPrintable(xmp));
        QVERIFY(xmp.contains(u">VKT10002</rdf:li></rdf:Alt></dc:description>"_qs));
        QVERIFY(xmp.contains(
            u"<pdf:Keywords>VKT10002, helyi iparűzési adó, adóbevallás, 2009, Kerekvárda</pdf:Keywords>"_qs));
    }

    // Every page's code: level Q, at least 0.33 mm a module, at most 25 mm
    // a side, centred in its place, even when the page holds all it can.
    void codesKeepTheirSizeLimits()
    {
        for (const PageTemplate &page : reportTemplates()) {
            const int capacity = codeCapacity(page.code->clearMm.width());
            QVERIFY2(capacity >= 100, qPrintable(page.name));
            const CodeSymbol symbol = encodeCode(QByteArray(capacity, '\xa5'));
            const PageCode code = placeCode(symbol, *page.code, 1, 1);
            QVERIFY(code.symbolMm.width() <= kLargestSymbolMm + 1e-9);
            QVERIFY(code.symbolMm.width() / symbol.size >= kSmallestModuleMm - 1e-9);
            const double quiet = kQuietModules * code.symbolMm.width() / symbol.size;
            QVERIFY2(page.code->clearMm.contains(
                         code.symbolMm.adjusted(-quiet, -quiet, quiet, quiet).adjusted(0.001, 0.001, -0.001, -0.001)),
                     qPrintable(page.name));
            QVERIFY_THROWS_EXCEPTION(Error, encodeCode(QByteArray(4000, 'x')));
        }
        QImage image(400, 400, QImage::Format_Grayscale8);
        image.fill(Qt::white);
        QVERIFY(readCodes(image).empty());
    }
};

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    TestPaperScan test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_paperscan.moc"
