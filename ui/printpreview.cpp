/*
 * Runs the main window's print command: prepares the report, asks about missing codes, then shows
 * a preview or a failure box. Those two boxes and the PDF file chooser are std::function hooks in
 * function-local statics; an empty hook falls back to the real widget. PreviewPages stacks the
 * pages at a zoom and paints the visible ones through report::renderPage. PrintPreviewDialog adds
 * a tool bar whose print action goes through QPrintDialog to printOn. Printing to a PDF file and
 * "Mentés PDF-be…" both end in savePdfTo and report::writePdf. The dialog and its pages hold
 * references to the prepared report, which must outlive them.
 */
#include "ui/printpreview.h"

#include "report/renderer.h"
#include "ui/errorbox.h"
#include "ui/style.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPaintEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace vkt::ui {

namespace {

// Function-local statics are built on first use, one per process, with no dependency on static
// initialisation order.
PrintFailurePresenter &failurePresenter()
{
    static PrintFailurePresenter presenter;
    return presenter;
}

PdfFileChooser &pdfFileChooser()
{
    static PdfFileChooser chooser;
    return chooser;
}

PreviewPresenter &previewPresenter()
{
    static PreviewPresenter presenter;
    return presenter;
}

void showFailure(QWidget *parent, const QString &text)
{
    // An empty std::function converts to false, which selects the real message box.
    if (failurePresenter()) {
        failurePresenter()(parent, text);
        return;
    }
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Hiba"), text, QMessageBox::Ok, parent);
    box.exec();
}

void showPreview(QWidget *parent, const report::PreparedReport &report)
{
    if (previewPresenter()) {
        previewPresenter()(parent, report);
        return;
    }
    PrintPreviewDialog dialog(report, parent);
    // The dialog is maximised before exec, so its resize(1000, 800) is only the size it restores
    // to.
    dialog.setWindowState(dialog.windowState() | Qt::WindowMaximized);
    dialog.exec();
}

constexpr int kPageGap = 16; // pixels between and around the pages

} // namespace

void setPrintFailurePresenter(PrintFailurePresenter presenter) { failurePresenter() = std::move(presenter); }

void setPreviewPresenter(PreviewPresenter presenter) { previewPresenter() = std::move(presenter); }

void setPdfFileChooser(PdfFileChooser chooser) { pdfFileChooser() = std::move(chooser); }

// The print identifier is updated before preparing, so the change stays even when preparation
// fails. Every exception becomes a failure box, so nothing escapes to the caller.
void runPrintCommand(QWidget *parent, ReturnModel &model, QString &printIdentifier, Interaction *dialogs)
{
    try {
        report::updatePrintIdentifier(model, printIdentifier);
        const report::PreparedReport prepared =
            report::prepareReport(model, printIdentifier, QDateTime::currentDateTime());
        if (!prepared.ok) {
            showFailure(parent, prepared.errorMessage());
            return;
        }
        // With no dialogs, the report is previewed without asking; any answer other than Yes ends
        // the command.
        if (!prepared.codesLeftOut.isEmpty() && dialogs
            && dialogs->question(QStringLiteral("Nyomtatás gépi kód nélkül"),
                                 prepared.codesLeftOut + QStringLiteral("\n\nKinyomtatja így?"))
                != Interaction::Answer::Yes)
            return;
        showPreview(parent, prepared);
    } catch (const std::exception &e) {
        report::PreparedReport failed;
        failed.errors << QString::fromLocal8Bit(e.what());
        showFailure(parent, failed.errorMessage());
    } catch (...) {
        report::PreparedReport failed;
        failed.errors << QStringLiteral("Ismeretlen hiba");
        showFailure(parent, failed.errorMessage());
    }
}

// --- The pages of the preview ------------------------------------------

class PreviewPages : public QWidget {
public:
    PreviewPages(const report::PreparedReport &report, QWidget *parent) : QWidget(parent), m_report(report)
    {
        // paintEvent fills its whole dirty rectangle itself, so Qt can skip erasing the
        // background.
        setAttribute(Qt::WA_OpaquePaintEvent);
        relayout();
    }

    int zoom() const { return m_zoom; }
    void setZoom(int percent)
    {
        // Out-of-range values are clamped: 500 becomes 400 and 5 becomes 10. The layout is redone
        // before repainting because page rectangles depend on the scale.
        m_zoom = std::clamp(percent, 10, 400);
        relayout();
        update();
    }

    // Screen pixels per pixel of 1/96 inch at the current zoom.
    double scale() const { return m_zoom / 100.0 * logicalDpiX() / 96.0; }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(this);
        painter.fillRect(event->rect(), QColor(128, 128, 128));
        // m_rects has one rectangle per page, rebuilt by relayout after every zoom change.
        for (std::size_t i = 0; i < m_report.pages.size(); ++i) {
            const QRectF r = m_rects[i];
            // Only pages that meet the dirty rectangle are rendered, which keeps scrolling cheap
            // on long reports.
            if (!r.intersects(event->rect()))
                continue;
            // A dark rectangle 3 pixels down and right, drawn before the white page, gives each
            // page a shadow.
            painter.fillRect(r.translated(3, 3), QColor(64, 64, 64));
            painter.fillRect(r, Qt::white);
            painter.save();
            // The clip keeps renderPage inside the page. The translation and scale let it draw in
            // 1/96-inch units from the page corner; save/restore undoes both for the next page.
            painter.setClipRect(r);
            painter.translate(r.topLeft());
            painter.scale(scale(), scale());
            report::renderPage(painter, m_report.pages[i]);
            painter.restore();
        }
    }

private:
    // Pages are stacked with kPageGap above each and below the last, then centred on the widest.
    // Example: widest 800 px, total 832; a 600 px page gets left (832−600)/2 = 116.
    void relayout()
    {
        m_rects.clear();
        double y = kPageGap, width = 0;
        for (const report::PreparedPage &page : m_report.pages) {
            const QSizeF mm = page.page->paperMm;
            const QSizeF size(mm.width() * report::kPixelsPerMm * scale(),
                              mm.height() * report::kPixelsPerMm * scale());
            m_rects.emplace_back(QPointF(0, y), size);
            y += size.height() + kPageGap;
            width = std::max(width, size.width());
        }
        const double total = width + 2 * kPageGap;
        for (QRectF &r : m_rects)
            r.moveLeft((total - r.width()) / 2);
        // Rounding up keeps the last fraction of a page inside the widget. The fixed size is what
        // lets the scroll area show scroll bars.
        setFixedSize(int(std::ceil(total)), int(std::ceil(y)));
    }

    const report::PreparedReport &m_report;
    int m_zoom = 100;
    std::vector<QRectF> m_rects;
};

PrintPreviewDialog::PrintPreviewDialog(const report::PreparedReport &report, QWidget *parent)
    : QDialog(parent), m_report(report)
{
    setWindowTitle(QStringLiteral("Előnézet"));
    setModal(true);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_print = bar->addAction(printIcon(), QStringLiteral("Nyomtatás"));
    m_print->setObjectName(QStringLiteral("printAction"));
    m_print->setShortcut(QKeySequence::Print);
    connect(m_print, &QAction::triggered, this, &PrintPreviewDialog::print);
    m_savePdf = bar->addAction(QStringLiteral("Mentés PDF-be…"));
    m_savePdf->setObjectName(QStringLiteral("savePdfAction"));
    m_savePdf->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    connect(m_savePdf, &QAction::triggered, this, &PrintPreviewDialog::savePdf);
    bar->addSeparator();
    m_zoom = new QComboBox(bar);
    m_zoom->setObjectName(QStringLiteral("zoomBox"));
    m_zoom->setToolTip(QStringLiteral("Nagyítás"));
    for (int percent : {25, 50, 75, 100, 125, 150, 200, 300, 400})
        m_zoom->addItem(QStringLiteral("%1%").arg(percent), percent);
    bar->addWidget(m_zoom);
    layout->addWidget(bar);

    m_scroll = new QScrollArea(this);
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_pages = new PreviewPages(report, m_scroll);
    m_scroll->setWidget(m_pages);
    layout->addWidget(m_scroll, 1);

    // Connected after the items are added, so the index-0 (25%) default never zooms. The
    // setCurrentIndex below then selects 100%.
    connect(m_zoom, &QComboBox::currentIndexChanged, this,
            [this](int index) { m_pages->setZoom(m_zoom->itemData(index).toInt()); });
    m_zoom->setCurrentIndex(m_zoom->findData(100));
    resize(1000, 800);

    // The keyboard reaches every control: the print button (a tool bar's
    // buttons take no focus of their own), the zoom and the pages, which
    // scroll with the arrow and page keys.
    QWidget *printButton = bar->widgetForAction(m_print);
    printButton->setFocusPolicy(Qt::TabFocus);
    printButton->setAccessibleName(QStringLiteral("Nyomtatás"));
    m_zoom->setAccessibleName(QStringLiteral("Nagyítás"));
    // StrongFocus lets the scroll area take focus and scroll with the arrow and page keys.
    m_scroll->setFocusPolicy(Qt::StrongFocus);
    m_scroll->setAccessibleName(QStringLiteral("Oldalak"));
    QWidget *pdfButton = bar->widgetForAction(m_savePdf);
    pdfButton->setFocusPolicy(Qt::TabFocus);
    pdfButton->setAccessibleName(QStringLiteral("Mentés PDF-be"));
    QWidget::setTabOrder(printButton, pdfButton);
    QWidget::setTabOrder(pdfButton, m_zoom);
    QWidget::setTabOrder(m_zoom, m_scroll);
    printButton->setFocus(Qt::OtherFocusReason);
}

PrintPreviewDialog::~PrintPreviewDialog() = default;

int PrintPreviewDialog::zoomPercent() const { return m_pages->zoom(); }

// A listed percent goes through the combo box, keeping it in step. Other values such as 60 go
// straight to the pages (clamped to 10–400), and the box keeps its old entry.
void PrintPreviewDialog::setZoomPercent(int percent)
{
    const int index = m_zoom->findData(percent);
    if (index >= 0)
        m_zoom->setCurrentIndex(index);
    else
        m_pages->setZoom(percent);
}

QWidget *PrintPreviewDialog::pagesWidget() const { return m_pages; }

void PrintPreviewDialog::print()
{
    const int pageCount = int(m_report.pages.size());
    QPrinter printer(QPrinter::HighResolution);
    printer.setFullPage(true);
    printer.setCopyCount(1);
    printer.setCollateCopies(true);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setFromTo(1, pageCount);
    QPrintDialog dialog(&printer, this);
    dialog.setMinMax(1, pageCount);
    if (dialog.exec() != QDialog::Accepted)
        return;
    int from = 0;
    int to = -1;
    // The dialog counts pages from 1; a chosen range 2–3 becomes from 1, to 2. Without a range,
    // from 0 and to −1 mean all pages.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        from = printer.fromPage() - 1;
        to = printer.toPage() - 1;
    }
    printOn(printer, from, to);
}

void PrintPreviewDialog::printOn(QPrinter &printer, int from, int to)
{
    // PDF output is handed to savePdfTo with the same range, not to the printer's own file
    // writing; an empty file name prints nothing.
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        const QString file = printer.outputFileName();
        if (!file.isEmpty())
            savePdfTo(file, from, to);
        return;
    }
    guarded(this, [&] {
        if (!report::paintReport(printer, m_report, from, to))
            QMessageBox::critical(this, QStringLiteral("Hiba"), QStringLiteral("A nyomtatás nem sikerült."));
    });
}

bool PrintPreviewDialog::savePdfTo(const QString &path, int from, int to)
{
    bool written = false;
    guarded(this, [&] {
        // The pages asked for, as a report of their own.
        report::PreparedReport pages = m_report;
        // The last index is capped at the final page and from is clamped into range. With 5 pages,
        // from 1 and to 9, pages 1 to 4 are written.
        const int last = to < 0 ? int(m_report.pages.size()) - 1 : std::min(to, int(m_report.pages.size()) - 1);
        pages.pages.assign(m_report.pages.begin() + std::clamp(from, 0, last), m_report.pages.begin() + last + 1);
        QString error;
        written = report::writePdf(pages, path, &error);
        if (!written)
            showErrorBox(this, error);
    });
    return written;
}

void PrintPreviewDialog::savePdf()
{
    const QString start = QDir::home().filePath(QStringLiteral("VKT10002.pdf"));
    // The hook, when set, replaces the file dialog; an empty path means cancelled and writes
    // nothing.
    const QString path = pdfFileChooser() ? pdfFileChooser()(this, start)
                                          : QFileDialog::getSaveFileName(this, QStringLiteral("Mentés PDF-be"), start,
                                                                         QStringLiteral("PDF-dokumentum (*.pdf)"));
    if (!path.isEmpty())
        savePdfTo(path);
}

} // namespace vkt::ui
