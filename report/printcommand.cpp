/*
 * Prepares and outputs the printed return. The print identifier joins six digits from the
 * processor's identification with a checksum of the taxpayer's name. selectPages decides from the
 * chosen methods and the sheets in the return which pages and X marks appear. prepareReport fills
 * each visible template's texts from the model and then tries to give each page its share of the
 * return as a QR code; an Error leaves an empty report with ok false. paintReport draws a page
 * range onto any paged device, and writePdf does so in memory, with metadata, before handing the
 * bytes to the atomic writer.
 */
#include "report/printcommand.h"

#include "model/choices.h"
#include "model/codepage.h"
#include "model/error.h"
#include "model/safefile.h"
#include "report/renderer.h"
#include "report/valueprovider.h"
#include "rules/sheetsinreturn.h"
#include "storage/papercodes.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

#if defined(__i386__) || defined(__x86_64__)
#include <cpuid.h>
#define VKT_HAVE_CPUID 1
#endif

namespace vkt::report {

// --- Print identifier ---------------------------------------------------

QString processorDigits()
{
#ifdef VKT_HAVE_CPUID
    // CPUID leaf 1 registers joined as decimals in the order ECX, EBX, EDX, EAX;
    // printIdentifierFor keeps the last six characters, so the end of EAX counts most.
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (__get_cpuid(1, &eax, &ebx, &ecx, &edx))
        return QString::number(ecx) + QString::number(ebx) + QString::number(edx) + QString::number(eax);
#endif
    // Without CPUID, the first core's identification register as sysfs shows it; base 0 reads a
    // "0x" prefix as hexadecimal.
    QFile midr(QStringLiteral("/sys/devices/system/cpu/cpu0/regs/identification/midr_el1"));
    if (midr.open(QIODevice::ReadOnly)) {
        bool ok = false;
        const qulonglong value = midr.readAll().trimmed().toULongLong(&ok, 0);
        if (ok)
            return QString::number(value);
    }
    // When neither source is available, six zeros fill the six places printIdentifierFor takes.
    return QStringLiteral("000000");
}

std::uint32_t nameChecksum(const QString &name)
{
    std::uint32_t sum = 0;
    bool first = true;
    for (char32_t c : name.toUcs4()) {
        // Its Windows-1250 code; a character the code page lacks counts as "?".
        const std::uint32_t code = codepage::byteOf(c).value_or('?');
        // For "ab": 'a' is 97 and counts twice, 194, and 'b' adds 98, so the sum is 292.
        sum += first ? 2 * code : code; // the first character counts twice
        first = false;
    }
    return sum;
}

QString printIdentifierFor(const QString &name, const QString &processor)
{
    // Processor digits ending in "123456" and the name "ab" (sum 292 = 0x124) give "123456124".
    return processor.right(6) + QString::number(nameChecksum(name), 16).toUpper();
}

void updatePrintIdentifier(const ReturnModel &model, QString &printIdentifier)
{
    const QString name = model.field(u"Edit1").text();
    // With no name, the identifier keeps its previous value.
    if (!name.isEmpty())
        printIdentifier = printIdentifierFor(name, processorDigits());
}

// --- Pages and X marks ----------------------------------------------------

const std::array<const char *, kReportPageCount> &reportPageNames()
{
    // The position in this array is the page index that pageVisible and the templates' index use;
    // indices 3 to 10 are the sheet pages selectPages turns on.
    static const std::array<const char *, kReportPageCount> names = {
        "Page1", "Page2", "Page2b", "Page5", "Page6", "Page7", "Page8", "Page4", "Page9", "Page11", "Page10"};
    return names;
}

// Names are matched without regard to case, so the templates' line names need not match the case
// used here.
bool PrintSelection::isLineShown(const QString &name) const { return shownLines.contains(name, Qt::CaseInsensitive); }

PrintSelection selectPages(const ReturnModel &model)
{
    // pageVisible is filled in the order of reportPageNames.
    PrintSelection s;
    // The main sheet's pages are always printed; the eight sheet pages and
    // every X mark start hidden.
    s.pageVisible = {true, true, true, false, false, false, false, false, false, false, false};

    const int method2009 = model.field(choices::method2009::group).itemIndex();
    const int method2010 = model.field(choices::method2010::group).itemIndex();
    // Each X mark is two diagonal lines; a page index, when given, also makes that page visible.
    auto show = [&](const char *a, const char *b, int page = -1) {
        s.shownLines << QLatin1String(a) << QLatin1String(b);
        if (page >= 0)
            s.pageVisible[page] = true;
    };

    using namespace choices::method;
    // The two years' methods are checked separately, so each year's choice crosses its own mark.
    if (method2009 == flatRateIncomeTax)
        show("Line78", "Line79"); // 6.1 a.
    if (method2010 == flatRateIncomeTax)
        show("Line82", "Line83"); // 6.2 a.
    if (method2009 == netRevenue)
        show("Line80", "Line81"); // 6.1 b.
    if (method2009 == simplifiedEntrepreneurialTax)
        show("Line56", "Line8"); // 6.3 a.
    if (method2010 == simplifiedEntrepreneurialTax)
        show("Line57", "Line58"); // 6.4 b.
    if (method2010 == netRevenue)
        show("Line84", "Line85"); // 6.2 b.
    if (model.field(u"LMDCheckBox1").isChecked())
        show("Line89", "Line90"); // 11.

    // The sheets in the return: their pages and their marks under
    // "Kiegészítő lapok", in the order of the form's marks.
    using rules::Sheet;
    const rules::SheetsInReturn sheets = rules::sheetsInReturn(model);
    if (sheets.contains(Sheet::A))
        show("Line138", "Line139", 3);
    if (sheets.contains(Sheet::B))
        show("Line64", "Line65", 4);
    if (sheets.contains(Sheet::C))
        show("Line66", "Line67", 5);
    if (sheets.contains(Sheet::D))
        show("Line68", "Line69", 6);
    if (sheets.contains(Sheet::F))
        show("Line72", "Line73", 8);
    if (sheets.contains(Sheet::H)) {
        show("Line76", "Line77", 10);
        // The statement's chosen option, crossed on page "H".
        static const char *const optionMarks[][2] = {{"Line140", "Line141"},
                                                     {"Line142", "Line143"},
                                                     {"Line144", "Line145"},
                                                     {"Line146", "Line147"},
                                                     {"Line148", "Line149"}};
        // The assertion fails the build if the overpayment group's item count and this table ever
        // differ.
        static_assert(std::size(optionMarks) == choices::overpayment::itemCount);
        // An index outside the table crosses no option; the sheet's page and mark are shown all
        // the same.
        const int option = model.field(choices::overpayment::group).itemIndex();
        if (option >= 0 && option < int(std::size(optionMarks)))
            show(optionMarks[option][0], optionMarks[option][1]);
    }
    if (sheets.contains(Sheet::G))
        show("Line74", "Line75", 9);
    if (sheets.contains(Sheet::E))
        show("Line70", "Line71", 7);
    return s;
}

// --- The prepared report --------------------------------------------------

const std::vector<PageTemplate> &reportTemplates()
{
    // Loaded once, on first use; PreparedPage keeps pointers into this vector, which stay valid
    // because it is never changed afterwards.
    static const std::vector<PageTemplate> templates = loadPageTemplates();
    return templates;
}

namespace {

QString tooLargeForCodes()
{
    return QStringLiteral("A bevallás túl sok adatot tartalmaz ahhoz, hogy a lapok gépi kódjai elbírják: "
                          "a lapok gépi kód nélkül nyomtatódnak, a bevallás papírról nem olvasható be.");
}

void addPaperCodes(PreparedReport &report, const ReturnModel &model, const storage::PrintStamp &stamp)
{
    std::vector<int> capacities;
    // Every visible page needs a code place, or no page gets a code. Each page's capacity is
    // measured from its own clear square.
    for (const PreparedPage &page : report.pages) {
        if (!page.page->code) {
            report.codesLeftOut = tooLargeForCodes();
            return;
        }
        capacities.push_back(codeCapacity(page.page->code->clearMm.width()));
    }
    QByteArray document;
    try {
        document = storage::paperCodeDocument(model);
    } catch (const Error &e) {
        report.codesLeftOut =
            QStringLiteral("A lapok gépi kód nélkül nyomtatódnak: %1").arg(e.message()); // a field that is no number
        return;
    }
    storage::PrintStamp exact = stamp;
    // Milliseconds are dropped from the stamp's time: 10:15:30.250 becomes 10:15:30.000.
    exact.printedAt = stamp.printedAt.addMSecs(-stamp.printedAt.time().msec());
    const std::optional<std::vector<QByteArray>> codes =
        storage::splitIntoPaperCodes(storage::paperCodeWhole(document, exact), capacities);
    // No result means the whole does not fit the pages' capacities; the pages are then printed
    // without codes.
    if (!codes) {
        report.codesLeftOut = tooLargeForCodes();
        return;
    }
    const int count = int(codes->size());
    // The k-th code goes on the k-th page, captioned k of the number of codes. An Error from
    // encodeCode is caught by prepareReport and fails the whole report.
    for (int k = 0; k < count; ++k) {
        PreparedPage &page = report.pages[std::size_t(k)];
        page.code = placeCode(encodeCode((*codes)[std::size_t(k)]), *page.page->code, k + 1, count);
    }
}

} // namespace

PreparedReport prepareReport(const ReturnModel &model, const QString &printIdentifier, const QDateTime &now)
{
    // barcodeText and taxpayerName are set before the try, so they stay even when preparation
    // fails.
    PreparedReport report;
    report.barcodeText = printIdentifier;
    report.taxpayerName = model.field(u"Edit1").text();
    try {
        const std::vector<PageTemplate> &templates = reportTemplates();
        // The shown marks are collected from every template, visible or not, in template order.
        const PrintSelection selection = selectPages(model);

        // The shown X mark lines in the order of the templates.
        for (const PageTemplate &page : templates)
            for (const Line &line : page.lines)
                if (!line.isRule() && selection.isLineShown(line.name))
                    report.shownMarks << line.name;

        for (const PageTemplate &page : templates) {
            // A template whose index lies outside the page table is skipped, as is a hidden page.
            if (page.index < 0 || page.index >= kReportPageCount || !selection.pageVisible[page.index])
                continue;
            PreparedPage prepared;
            prepared.page = &page;
            for (const Line &line : page.lines)
                if (!line.isRule() && selection.isLineShown(line.name))
                    prepared.shownLines << line.name;
            prepared.texts.reserve(page.texts.size());
            for (const TextBox &box : page.texts) {
                // The resolver records only the first name valueOf cannot supply. Expansion runs
                // to its end, and then one error names that name and fails the report.
                QString unknown;
                QString text = expandSlots(box.text, [&](const QString &name) -> std::optional<QString> {
                    std::optional<QString> value = valueOf(model, name, printIdentifier, now);
                    if (!value && unknown.isEmpty())
                        unknown = name;
                    return value;
                });
                if (!unknown.isEmpty())
                    throw Error(QStringLiteral("Ismeretlen mező vagy változó: %1").arg(unknown));
                prepared.texts.push_back(std::move(text));
            }
            report.pages.push_back(std::move(prepared));
        }
        // Codes are added last, once every page's texts are known.
        addPaperCodes(report, model, {printIdentifier, now});
        report.ok = true;
    } catch (const Error &e) {
        // The partial pages and marks are dropped, so a failed report has nothing to draw; errors
        // keeps the message for errorMessage.
        report.ok = false;
        report.errors << e.message();
        report.pages.clear();
        report.shownMarks.clear();
    }
    return report;
}

bool paintReport(QPagedPaintDevice &device, const PreparedReport &report, int from, int to)
{
    // A negative or too large `to` means the last page, and a negative `from` means the first.
    // With four pages, from 1 to -1 paints pages 1 to 3; an empty range, an empty report included,
    // paints nothing and succeeds.
    const int last = int(report.pages.size()) - 1;
    if (to < 0 || to > last)
        to = last;
    from = std::max(from, 0);
    if (from > to)
        return true;
    // The first page's layout is set before begin; later pages get theirs before newPage, so each
    // page takes its own template's size.
    device.setPageLayout(pageLayoutOf(*report.pages[from].page));
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    for (int i = from; i <= to; ++i) {
        if (i > from) {
            device.setPageLayout(pageLayoutOf(*report.pages[i].page));
            device.newPage();
        }
        // save and restore keep the scale from compounding from one page to the next.
        painter.save();
        // One unit is one pixel of 1/96 inch from the paper's corner.
        painter.scale(device.logicalDpiX() / 96.0, device.logicalDpiY() / 96.0);
        renderPage(painter, report.pages[i]);
        painter.restore();
    }
    return painter.end();
}

namespace {

QString xmlEscaped(const QString &text) { return text.toHtmlEscaped(); }

} // namespace

DocumentInfo documentInfo(const PreparedReport &report)
{
    DocumentInfo info;
    // simplified trims the name and joins its inner runs of white space into single spaces, in the
    // title and the author alike.
    info.title = QStringLiteral("Helyi iparűzési adóbevallás 2009 – %1").arg(report.taxpayerName.simplified());
    info.subject = QStringLiteral("VKT10002");
    info.author = report.taxpayerName.simplified();
    info.keywords = QStringList{QStringLiteral("VKT10002"), QStringLiteral("helyi iparűzési adó"),
                                QStringLiteral("adóbevallás"), QStringLiteral("2009"), QStringLiteral("Kerekvárda")};
    const QString version = QCoreApplication::applicationVersion();
    // Without an application version, only the program name is given.
    info.creator = version.isEmpty() ? QStringLiteral("vkt10002") : QStringLiteral("vkt10002 %1").arg(version);
    return info;
}

QByteArray xmpMetadata(const DocumentInfo &info)
{
    QString keywordItems;
    // Each keyword is escaped on its own for the subject list; the keywords also go, joined by
    // commas, into pdf:Keywords.
    for (const QString &k : info.keywords)
        keywordItems += QStringLiteral("<rdf:li>%1</rdf:li>").arg(xmlEscaped(k));
    const QString xmp =
        QStringLiteral(
            "<?xpacket begin=\"\uFEFF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
            "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
            "<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
            "xmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\" xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\">"
            "<dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">%1</rdf:li></rdf:Alt></dc:title>"
            "<dc:creator><rdf:Seq><rdf:li>%2</rdf:li></rdf:Seq></dc:creator>"
            "<dc:description><rdf:Alt><rdf:li xml:lang=\"x-default\">%3</rdf:li></rdf:Alt></dc:description>"
            "<dc:subject><rdf:Bag>%4</rdf:Bag></dc:subject>"
            "<pdf:Keywords>%5</pdf:Keywords><xmp:CreatorTool>%6</xmp:CreatorTool>"
            "</rdf:Description></rdf:RDF></x:xmpmeta>\n<?xpacket end=\"w\"?>")
            .arg(xmlEscaped(info.title), xmlEscaped(info.author), xmlEscaped(info.subject), keywordItems,
                 xmlEscaped(info.keywords.join(QStringLiteral(", "))), xmlEscaped(info.creator));
    // The metadata packet is returned as UTF-8, with every text escaped for XML.
    return xmp.toUtf8();
}

bool writePdf(const PreparedReport &report, const QString &fileName, QString *error)
{
    // Refused before anything is drawn: only a regular file is written.
    try {
        files::requireRegularFileOrNothing(fileName);
    } catch (const Error &e) {
        if (error)
            *error = e.message();
        return false;
    }
    // The PDF is built in memory, and only the finished bytes go to the file, so a failed paint
    // leaves any existing file untouched.
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    {
        // The writer lives only in this block, so it is done before the buffer's bytes are taken.
        QPdfWriter writer(&pdf);
        writer.setResolution(600);
        const DocumentInfo info = documentInfo(report);
        writer.setCreator(info.creator);
        writer.setTitle(info.title);
        writer.setDocumentXmpMetadata(xmpMetadata(info));
        if (!paintReport(writer, report)) {
            if (error)
                *error = QStringLiteral("A PDF nem írható: %1").arg(fileName);
            return false;
        }
    }
    try {
        // Default options: a new file gets mode 0600 and the old file is dropped. UnconfirmedWrite
        // derives from Error, so a file written but not confirmed is reported here as a failure
        // too.
        files::writeAtomically(fileName, pdf.data());
    } catch (const Error &e) {
        if (error)
            *error = e.message();
        return false;
    }
    return true;
}

} // namespace vkt::report
