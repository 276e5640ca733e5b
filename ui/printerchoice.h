#pragma once

// The printer the prepared pages go to, chosen in the print dialog. The
// dialog comes with Qt's print support in a module of the program's own
// (vkt10002-printer.so among its libraries), loaded at the first print:
// linked into the program, print support took about 1.3 ms of every start
// for a dialog that most starts never open.

#include <QPagedPaintDevice>
#include <QString>
#include <memory>
#include <optional>

class QWidget;

namespace vkt::ui {

struct PrinterChoice {
    std::unique_ptr<QPagedPaintDevice> printer; // A4, full page, one collated copy
    int from = 0;                               // the first page to print, counted from 0
    int to = -1;                                // the last one; -1: to the end
};

// Shows the print dialog for a report of pageCount pages; nothing when the
// user cancels it. Throws vkt::Error when the module cannot be loaded.
std::optional<PrinterChoice> choosePrinter(QWidget *parent, int pageCount);

// The module's entry point: the dialog, and the printer (a QPrinter, which
// the caller owns) or null when it was cancelled.
using ChoosePrinterFunction = QPagedPaintDevice *(*)(QWidget *parent, int pageCount, int *from, int *to);

// Where the program in programFolder finds the module: among its libraries,
// relative to the executable (/usr/lib/vkt10002/ for /usr/bin, and the same
// in the build folder).
QString printerModulePath(const QString &programFolder);

// The entry point from the module FILE. Throws vkt::Error naming the file.
ChoosePrinterFunction loadPrinterModule(const QString &file);

} // namespace vkt::ui
