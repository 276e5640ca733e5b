#pragma once

// The machine-readable code of a printed page: a QR code (ISO/IEC 18004,
// error correction level Q, byte mode) written by ZXing-C++, drawn as
// vector squares in the page's code place (pagetemplate.h, CodePlace) with
// its caption "Gépi adatátvitel: K/N". The codes of one print together hold
// the return (storage/papercodes.h).

#include <QByteArray>
#include <QRectF>
#include <QString>
#include <vector>

class QPainter;

namespace vkt::report {

struct CodePlace;

// A code's modules, row by row, dark true.
struct CodeSymbol {
    int size = 0; // modules on a side
    std::vector<bool> dark;
    bool isDark(int x, int y) const { return dark[std::size_t(y) * std::size_t(size) + std::size_t(x)]; }
};

// The smallest and the largest module, and the largest side of a symbol.
inline constexpr double kSmallestModuleMm = 0.33;
inline constexpr double kLargestModuleMm = 0.6;
inline constexpr double kLargestSymbolMm = 25.0;
// The quiet zone on every side, in modules.
inline constexpr int kQuietModules = 4;

// The code of these bytes, level Q. Throws vkt::Error when no QR code
// holds them.
CodeSymbol encodeCode(const QByteArray &bytes);

// The module size of a symbol of `modules` in a clear square of `clearSideMm`
// (its quiet zone inside the square): as large as fits, at most
// kLargestModuleMm and kLargestSymbolMm in all; 0 when even the smallest
// module does not fit.
double moduleSizeMm(int modules, double clearSideMm);

// The most bytes that a code in a clear square of this side holds.
int codeCapacity(double clearSideMm);

// A page's code, ready to draw.
struct PageCode {
    CodeSymbol symbol;
    QRectF symbolMm; // in the page's printable-area millimetres
    QString caption; // "Gépi adatátvitel: 2/5"
};

// The code laid out in its place: the symbol centred in the clear square.
PageCode placeCode(const CodeSymbol &symbol, const CodePlace &place, int index, int count);

// Draws the symbol's dark modules as filled squares (adjacent modules of a
// row joined into one rectangle). The painter's unit is one pixel of 1/96
// inch with the origin at the printable area's corner.
void drawCodeSymbol(QPainter &painter, const PageCode &code);

} // namespace vkt::report
