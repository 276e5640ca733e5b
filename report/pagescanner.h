#pragma once

// Reading the codes of printed pages back from scans: images (PNG, JPEG,
// TIFF, every image of a multi-page TIFF) and PDF files, whose pages are
// rendered by Poppler. ZXing-C++ finds and reads the QR codes.

#include "storage/papercodes.h"

#include <QByteArray>
#include <QImage>
#include <QStringList>
#include <vector>

namespace vkt::report {

// The resolution PDF pages are rendered at for reading.
inline constexpr int kScanDpi = 300;

// The contents of the QR codes found on an image, in the order found.
std::vector<QByteArray> readCodes(const QImage &image);

// One scanned page for each image of an image file and for each page of a
// PDF file, each named by its file (and page, where the file has more than
// one) and holding the codes read from it. Throws vkt::Error naming a file
// that is missing or is neither an image nor a PDF.
std::vector<storage::ScannedPage> scanFiles(const QStringList &files);

} // namespace vkt::report
