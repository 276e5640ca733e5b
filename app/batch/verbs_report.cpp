// The verbs of the printed return: a report variable's value, and the print
// command with the PDF file in place of the preview.
#include "batchtool.h"

#include "model/error.h"
#include "report/pagescanner.h"
#include "report/printcommand.h"
#include "report/valueprovider.h"
#include "storage/papercodes.h"

#include <QDateTime>

namespace vkt::batch {

void addReportVerbs(BatchTool &tool)
{
    // var NAME: the value provider's answer, letter case as written.
    tool.addVerb(QStringLiteral("var"), QStringLiteral("NAME: prints the value of report variable NAME"),
                 [](BatchTool &t, Args &args) {
        const QString name = args.word("NAME");
        args.end();
        try {
            const std::optional<QString> value =
                report::valueOf(t.model(), name, t.printIdentifier, QDateTime::currentDateTime());
            if (value)
                t.println(name + QLatin1Char('=') + *value);
            else
                t.println(name + QStringLiteral(": no value"));
        } catch (const Error &e) {
            t.printError(boxMessage(e.message()));
        }
    });

    // print FILE: the print command; the prepared pages go to FILE as PDF.
    tool.addVerb(QStringLiteral("print"),
                 QStringLiteral("FILE: prints the return as PDF into FILE, with its identifier, pages and marks"),
                 [](BatchTool &t, Args &args) {
        const QString file = args.word("FILE");
        args.end();
        report::updatePrintIdentifier(t.model(), t.printIdentifier);
        t.println(QStringLiteral("azon=") + t.printIdentifier);
        const report::PreparedReport prepared =
            report::prepareReport(t.model(), t.printIdentifier, QDateTime::currentDateTime());
        if (!prepared.ok) {
            t.printError(prepared.errorMessage());
            return;
        }
        QString error;
        if (!report::writePdf(prepared, file, &error)) {
            t.printError(boxMessage(error));
            return;
        }
        t.println(QStringLiteral("pages: ") + prepared.pageNames().join(QLatin1Char(' ')));
        t.println(QStringLiteral("marks: ") + prepared.shownMarks.join(QLatin1Char(' ')));
        if (!prepared.codesLeftOut.isEmpty())
            t.printNotice(prepared.codesLeftOut);
    });

    // scan FILE...: the return read back from the codes of scanned pages,
    // imported as "import" does.
    tool.addVerb(
        QStringLiteral("scan"),
        QStringLiteral("FILE...: reads the return back from the codes of scanned pages (PNG, JPEG, TIFF, PDF)"),
        [](BatchTool &t, Args &args) {
        QStringList files{args.word("FILE")};
        const QString more = args.rest();
        if (!more.isEmpty())
            files += more.split(QLatin1Char(' '));
        if (files.contains(QString()))
            throw ScriptError{QStringLiteral("empty FILE")};
        for (const QString &finding : storage::importScannedPages(t.model(), report::scanFiles(files)).findings)
            t.printNotice(finding);
        });
}

} // namespace vkt::batch
