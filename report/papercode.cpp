/*
 * Builds, sizes and draws the QR codes of printed pages. encodeCode turns bytes into a CodeSymbol
 * matrix at level Q with no margin. moduleSizeMm picks the module size a symbol may have in a
 * clear square. codeCapacity finds by binary search how many bytes still fit such a square and
 * caches the answer. placeCode centres the symbol in a page's code place, and drawCodeSymbol
 * paints the dark modules as one filled path. The quiet zone is not in the matrix: it is kept by
 * sizing the modules so that kQuietModules blank modules fit around the symbol inside the square.
 */
#include "report/papercode.h"

#include "model/error.h"
#include "report/renderer.h"
#include "report/templates/pagetemplate.h"

#include <QHash>
#include <QMutex>
#include <QPainter>
#include <QPainterPath>

#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

namespace vkt::report {

namespace {

// MultiFormatWriter's levels 0 to 8 map onto L, M, Q and H; 5 is Q.
constexpr int kLevelQ = 5;

} // namespace

CodeSymbol encodeCode(const QByteArray &bytes)
{
    // Latin-1 is byte mode without an ECI: each character one byte.
    std::wstring content;
    // Each byte becomes a wide character of the same value, 0 to 255, which the Latin-1 encoding
    // writes back as that byte.
    content.reserve(std::size_t(bytes.size()));
    for (const char c : bytes)
        content.push_back(wchar_t(static_cast<unsigned char>(c)));
    ZXing::BitMatrix matrix;
    try {
        // With margin 0 the quiet zone is left to moduleSizeMm; width and height 0 keep one matrix
        // cell per module, which is why the matrix width is taken as the module count below.
        matrix = ZXing::MultiFormatWriter(ZXing::BarcodeFormat::QRCode)
                     .setEncoding(ZXing::CharacterSet::ISO8859_1)
                     .setEccLevel(kLevelQ)
                     .setMargin(0)
                     .encode(content, 0, 0);
    } catch (const std::exception &e) {
        // Content too long for any QR version makes ZXing throw; it becomes vkt::Error, the type
        // codeCapacity and the print path catch.
        throw Error(QStringLiteral("A gépi kód nem készíthető el: %1").arg(QString::fromUtf8(e.what())));
    }
    CodeSymbol symbol;
    symbol.size = matrix.width();
    // Row by row, the same layout that isDark reads.
    symbol.dark.resize(std::size_t(symbol.size) * std::size_t(symbol.size));
    for (int y = 0; y < symbol.size; ++y)
        for (int x = 0; x < symbol.size; ++x)
            symbol.dark[std::size_t(y) * std::size_t(symbol.size) + std::size_t(x)] = matrix.get(x, y);
    return symbol;
}

double moduleSizeMm(int modules, double clearSideMm)
{
    // For example, 29 modules in 30 mm give min(30/37 ≈ 0.81, 0.6, 25/29 ≈ 0.86) = 0.6; 57 modules
    // in 20 mm give 20/65 ≈ 0.31, below the smallest module, so 0.
    const double size =
        std::min({clearSideMm / (modules + 2 * kQuietModules), kLargestModuleMm, kLargestSymbolMm / modules});
    // The 1e-9 lets a size that rounding puts a hair under kSmallestModuleMm still count.
    return size + 1e-9 >= kSmallestModuleMm ? size : 0.0;
}

int codeCapacity(double clearSideMm)
{
    // The cache is shared by every caller; the lock is held through the search, so each side is
    // computed once even when several threads ask.
    static QMutex lock;
    static QHash<int, int> known; // by the side in hundredths of a millimetre
    // Sides are keyed to a hundredth of a millimetre: 30.004 mm and 30.0 mm share the key 3000.
    const int key = int(std::lround(clearSideMm * 100));
    const QMutexLocker locked(&lock);
    if (const auto it = known.constFind(key); it != known.constEnd())
        return it.value();
    // The largest count of bytes whose symbol still fits, found by encoding:
    // byte mode holds any bytes alike, so 0xFF stands for every content.
    int fits = 0, tooMany = 3000;
    // fits always fits and tooMany never does: 0 bytes trivially, and 3000 bytes are more than any
    // level-Q symbol holds. The search halves the gap until the two are neighbours.
    while (tooMany - fits > 1) {
        const int n = (fits + tooMany) / 2;
        bool ok = false;
        try {
            ok = moduleSizeMm(encodeCode(QByteArray(n, '\xff')).size, clearSideMm) > 0;
        } catch (const Error &) {
            ok = false;
        }
        (ok ? fits : tooMany) = n;
    }
    // The cache keeps the result, so later calls with the same key return it without encoding
    // again.
    known.insert(key, fits);
    return fits;
}

PageCode placeCode(const CodeSymbol &symbol, const CodePlace &place, int index, int count)
{
    PageCode code;
    code.symbol = symbol;
    // The clear area's width is taken as its side; a symbol too large for it gets module 0 and so
    // a zero-sized rectangle at the square's centre.
    const double module = moduleSizeMm(symbol.size, place.clearMm.width());
    const double side = module * symbol.size;
    code.symbolMm = QRectF(place.clearMm.center() - QPointF(side / 2, side / 2), QSizeF(side, side));
    code.caption = QStringLiteral("Gépi adatátvitel: %1/%2").arg(index).arg(count);
    return code;
}

void drawCodeSymbol(QPainter &painter, const PageCode &code)
{
    const int n = code.symbol.size;
    if (n == 0)
        return;
    // Module size and origin are converted from millimetres to the painter's 1/96-inch pixels.
    const double module = code.symbolMm.width() / n * kPixelsPerMm;
    const QPointF origin = code.symbolMm.topLeft() * kPixelsPerMm;
    // One path, so that neighbouring modules join without a seam.
    QPainterPath dark;
    // With winding fill, rectangles that overlap still fill instead of cancelling out as they
    // would under even-odd.
    dark.setFillRule(Qt::WindingFill);
    // Each run of dark modules in a row becomes one rectangle; a row dark at columns 2, 3, 4 and 7
    // gives two rectangles, three modules and one module wide.
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n;) {
            if (!code.symbol.isDark(x, y)) {
                ++x;
                continue;
            }
            int end = x;
            while (end < n && code.symbol.isDark(end, y))
                ++end;
            dark.addRect(QRectF(origin.x() + x * module, origin.y() + y * module, (end - x) * module, module));
            x = end;
        }
    }
    painter.fillPath(dark, Qt::black);
}

} // namespace vkt::report
