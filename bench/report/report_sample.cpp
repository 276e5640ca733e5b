// report_sample [FILE.pdf]: the printed return of a fully filled return.
#include "report/printcommand.h"
#include "reportfixture.h"

#include <QGuiApplication>
#include <QTextStream>

int main(int argc, char **argv)
{
    // Without a chosen platform the offscreen one runs, so no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream out(stdout);
    auto model = vkt::test::newReturn();
    vkt::test::fillCompletely(*model);
    QString identifier;
    // The identifier is filled in from the model before the report is prepared with it.
    vkt::report::updatePrintIdentifier(*model, identifier);
    const auto report = vkt::report::prepareReport(*model, identifier, vkt::test::fixedNow());
    // A failed preparation prints its message and ends with status 1 before any file is written.
    if (!report.ok) {
        out << report.errorMessage() << "\n";
        return 1;
    }
    out << "pages: " << report.pageNames().join(QLatin1Char(' ')) << "\n";
    out << "marks: " << report.shownMarks.join(QLatin1Char(' ')) << "\n";
    QString error;
    // The first argument names the PDF; without one it is report_sample.pdf in the working folder.
    const QString file = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("report_sample.pdf");
    if (!vkt::report::writePdf(report, file, &error)) {
        out << error << "\n";
        return 1;
    }
    return 0;
}
