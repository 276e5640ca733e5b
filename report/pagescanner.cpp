/*
 * Turns a list of scanned files into scanned pages holding the QR code contents read from each.
 * scanFiles checks that each path is a file and looks at its first five bytes for the PDF
 * signature. A PDF goes to scanPdf, which renders every page at kScanDpi; anything else goes to
 * scanImages, which reads each image of the file. Both append to one output vector in file order
 * and name each page through pagePlace. readCodes converts an image to 8-bit grey and lets ZXing
 * find every QR code on it.
 */
#include "report/pagescanner.h"

#include "model/error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <ZXing/ReadBarcode.h>

#include <poppler-qt6.h>

#include <memory>

namespace vkt::report {

namespace {

QString nativeName(const QString &file) { return QDir::toNativeSeparators(file); }

bool isPdf(const QString &file)
{
    // A file that cannot be opened or is shorter than five bytes counts as no PDF and goes to the
    // image reader, which then reports it.
    QFile f(file);
    return f.open(QIODevice::ReadOnly) && f.read(5) == "%PDF-";
}

QString pagePlace(const QString &file, int page, int pages)
{
    const QString name = QFileInfo(file).fileName();
    // A file with one page is named by its file name alone; page 2 of a three-page "scan.pdf"
    // becomes "scan.pdf 2. oldala".
    return pages > 1 ? QStringLiteral("%1 %2. oldala").arg(name).arg(page) : name;
}

void scanPdf(const QString &file, std::vector<storage::ScannedPage> &out)
{
    const std::unique_ptr<Poppler::Document> document = Poppler::Document::load(file);
    // A document that fails to load or needs a password throws instead of yielding pages with no
    // codes.
    if (!document || document->isLocked())
        throw Error(QStringLiteral("A PDF nem olvasható: %1").arg(nativeName(file)));
    document->setRenderHint(Poppler::Document::Antialiasing, true);
    const int pages = document->numPages();
    for (int i = 0; i < pages; ++i) {
        const std::unique_ptr<Poppler::Page> page = document->page(i);
        // A page that cannot be fetched or rendered still gets an entry, with no codes, so the
        // numbering stays in step with the PDF's pages.
        const QImage image = page ? page->renderToImage(kScanDpi, kScanDpi) : QImage();
        out.push_back({pagePlace(file, i + 1, pages), image.isNull() ? std::vector<QByteArray>{} : readCodes(image)});
    }
}

void scanImages(const QString &file, std::vector<storage::ScannedPage> &out)
{
    QImageReader reader(file);
    reader.setAutoTransform(true);
    // A reader that cannot tell its image count reports 0 or less; at least one image is then
    // tried.
    const int count = std::max(1, reader.imageCount());
    for (int i = 0; i < count; ++i) {
        // When the reader cannot move on, the file ends quietly with the images read so far.
        if (i > 0 && !reader.jumpToNextImage())
            break;
        QImage image;
        if (!reader.read(&image)) {
            // Only a failure on the first image means the file is no readable image; a later
            // failure ends the file and keeps what was read.
            if (i == 0)
                throw Error(QStringLiteral("A fájl nem kép (PNG, JPEG, TIFF) és nem PDF, vagy sérült: %1")
                                .arg(nativeName(file)));
            break;
        }
        out.push_back({pagePlace(file, i + 1, count), readCodes(image)});
    }
}

} // namespace

std::vector<QByteArray> readCodes(const QImage &image)
{
    // ZXing's luminance view needs one byte per pixel; bytesPerLine passes Qt's row stride, which
    // may be wider than the image because rows are padded.
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    const ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum,
                                int(grey.bytesPerLine()));
    // The thorough search (several binarizations, the image also scaled
    // down); a QR code reads turned any way, so no turned copies are tried.
    const ZXing::DecodeHints hints = ZXing::DecodeHints()
                                         .setFormats(ZXing::BarcodeFormat::QRCode)
                                         .setTryHarder(true)
                                         .setTryRotate(false)
                                         .setTryDownscale(true);
    std::vector<QByteArray> codes;
    for (const ZXing::Result &result : ZXing::ReadBarcodes(view, hints)) {
        // Codes that were found but could not be decoded are skipped.
        if (!result.isValid())
            continue;
        const ZXing::ByteArray &bytes = result.bytes();
        // The code's raw bytes rather than its text, so binary content comes back unchanged.
        codes.emplace_back(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size()));
    }
    return codes;
}

std::vector<storage::ScannedPage> scanFiles(const QStringList &files)
{
    std::vector<storage::ScannedPage> pages;
    for (const QString &file : files) {
        // isFile is false both for a missing path and for a folder, so both get this message.
        if (!QFileInfo(file).isFile())
            throw Error(QStringLiteral("A fájl nem található: %1").arg(nativeName(file)));
        if (isPdf(file))
            scanPdf(file, pages);
        else
            scanImages(file, pages);
    }
    return pages;
}

} // namespace vkt::report
