// vkt10002-printer: the print dialog with Qt's print support, a module that
// the program loads at its first print (ui/printerchoice.h).

#include "ui/printerchoice.h"

#include <QPrintDialog>
#include <QPrinter>

extern "C" Q_DECL_EXPORT QPagedPaintDevice *vkt_choosePrinter(QWidget *parent, int pageCount, int *from, int *to)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setFullPage(true);
    printer->setCopyCount(1);
    printer->setCollateCopies(true);
    printer->setPageSize(QPageSize(QPageSize::A4));
    printer->setFromTo(1, pageCount);
    QPrintDialog dialog(printer.get(), parent);
    dialog.setMinMax(1, pageCount);
    if (dialog.exec() != QDialog::Accepted)
        return nullptr;
    *from = 0;
    *to = -1;
    if (printer->printRange() == QPrinter::PageRange && printer->fromPage() > 0) {
        *from = printer->fromPage() - 1;
        *to = printer->toPage() - 1;
    }
    return printer.release();
}

// The entry point has the loader's type.
static_assert(std::is_same_v<decltype(&vkt_choosePrinter), vkt::ui::ChoosePrinterFunction>);
