// Preparing the printed return of a fully filled return (all eleven pages)
// and writing it as PDF, the pages' codes included; reading it back from
// scans of its pages; printing a return whose taxpayer's name, or whose
// every text, is very long (the time grows with the length only linearly).
#include "report/pagescanner.h"
#include "report/printcommand.h"
#include "report/renderer.h"
#include "reportfixture.h"
#include "storage/papercodes.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <poppler-qt6.h>

namespace {

struct Filled {
    std::unique_ptr<vkt::ReturnModel> model = vkt::test::newReturn();
    QString identifier;
    Filled()
    {
        vkt::test::fillCompletely(*model);
        vkt::report::updatePrintIdentifier(*model, identifier);
    }
};

Filled &filled()
{
    static Filled f;
    return f;
}

void BM_Prepare(benchmark::State &state)
{
    Filled &f = filled();
    for (auto _ : state) {
        auto report = vkt::report::prepareReport(*f.model, f.identifier, vkt::test::fixedNow());
        benchmark::DoNotOptimize(report.pages.data());
    }
}
BENCHMARK(BM_Prepare)->Unit(benchmark::kMillisecond);

// The whole print to PDF: preparation, drawing, font embedding, file.
void BM_PrepareAndWritePdf(benchmark::State &state)
{
    Filled &f = filled();
    const QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("report.pdf"));
    for (auto _ : state) {
        auto report = vkt::report::prepareReport(*f.model, f.identifier, vkt::test::fixedNow());
        if (report.pages.size() != 11 || !vkt::report::writePdf(report, file)) {
            state.SkipWithError("the report did not print eleven pages");
            break;
        }
    }
}
BENCHMARK(BM_PrepareAndWritePdf)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The print command's work, with the PDF written into memory: the
// identifier, the preparation and the drawing of every page.
bool printToMemory(const vkt::ReturnModel &model, QString &identifier, std::size_t pages)
{
    vkt::report::updatePrintIdentifier(model, identifier);
    const auto report = vkt::report::prepareReport(model, identifier, vkt::test::fixedNow());
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    return report.ok && report.pages.size() == pages && vkt::report::paintReport(writer, report);
}

// The print of the main sheet's three pages with a name of N characters in
// one word (the worst case for wrapping), written as PDF into memory.
void BM_PrintLongName(benchmark::State &state)
{
    auto model = vkt::test::newReturn();
    model->field(u"Edit1").setText(QString(state.range(0), QChar(0x00C1)));
    QString identifier;
    for (auto _ : state) {
        if (!printToMemory(*model, identifier, 3)) {
            state.SkipWithError("the report did not print three pages");
            break;
        }
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_PrintLongName)
    ->Unit(benchmark::kMillisecond)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(300000)
    ->Complexity(benchmark::oN);

// Every text field of section I and every text cell of both tables holding
// N characters, all eleven pages, written as PDF into memory.
void BM_PrintLongTexts(benchmark::State &state)
{
    auto model = vkt::test::newReturn();
    vkt::test::fillCompletely(*model);
    vkt::test::fillLongTexts(*model, int(state.range(0)));
    QString identifier;
    for (auto _ : state) {
        if (!printToMemory(*model, identifier, 11)) {
            state.SkipWithError("the report did not print eleven pages");
            break;
        }
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_PrintLongTexts)
    ->Unit(benchmark::kMillisecond)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Complexity(benchmark::oN);

// Reading the return back from the eleven pages of its print, scanned at
// 300 dpi and stored as PNG: the images read, the codes found and read, the
// return put together and imported.
void BM_ScanElevenPages(benchmark::State &state)
{
    Filled &f = filled();
    const QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("report.pdf"));
    const auto report = vkt::report::prepareReport(*f.model, f.identifier, vkt::test::fixedNow());
    if (!report.codesLeftOut.isEmpty() || !vkt::report::writePdf(report, pdf)) {
        state.SkipWithError("the return did not print with codes");
        return;
    }
    QStringList images;
    const std::unique_ptr<Poppler::Document> document = Poppler::Document::load(pdf);
    document->setRenderHint(Poppler::Document::Antialiasing, true);
    for (int i = 0; i < document->numPages(); ++i) {
        images << folder.filePath(QStringLiteral("lap%1.png").arg(i + 1));
        document->page(i)->renderToImage(300, 300).save(images.back());
    }
    auto target = vkt::test::newReturn();
    for (auto _ : state)
        vkt::storage::importScannedPages(*target, vkt::report::scanFiles(images));
}
BENCHMARK(BM_ScanElevenPages)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    vkt::report::registerReportFonts();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
