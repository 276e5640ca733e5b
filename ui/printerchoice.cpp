#include "ui/printerchoice.h"

#include "model/error.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

namespace vkt::ui {

QString printerModulePath(const QString &programFolder)
{
    return QDir::cleanPath(programFolder + QStringLiteral("/" VKT_PRINTER_MODULE));
}

ChoosePrinterFunction loadPrinterModule(const QString &file)
{
    // Never unloaded: the printers it makes are deleted through it.
    QLibrary module(file);
    if (!module.load())
        throw Error(
            QStringLiteral("A nyomtatás modulja nem tölthető be: %1").arg(module.errorString())); // names the file
    const auto choose = reinterpret_cast<ChoosePrinterFunction>(module.resolve("vkt_choosePrinter"));
    if (!choose)
        throw Error(QStringLiteral("A nyomtatás modulja (%1) nem a program modulja.").arg(file));
    return choose;
}

std::optional<PrinterChoice> choosePrinter(QWidget *parent, int pageCount)
{
    // A failed load throws and leaves the static unset: the next print tries again.
    static const ChoosePrinterFunction choose =
        loadPrinterModule(printerModulePath(QCoreApplication::applicationDirPath()));
    PrinterChoice choice;
    QPagedPaintDevice *printer = choose(parent, pageCount, &choice.from, &choice.to);
    if (!printer)
        return std::nullopt;
    choice.printer.reset(printer);
    return choice;
}

} // namespace vkt::ui
