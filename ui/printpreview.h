#pragma once

// The print command of the main window ("Nyomtatás") and its preview.

#include "model/interaction.h"
#include "model/returnmodel.h"
#include "report/printcommand.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QPrinter;
class QScrollArea;
class QAction;

namespace vkt::ui {

// printReturn: sets the print identifier from the taxpayer's name and the
// processor (an empty name keeps the last one), prepares the report and shows
// the preview, modal and maximised, until the user closes it. A preparation
// that fails shows the "Hiba" box with the collected errors and no preview.
// A return too large for the pages' codes is said first, in the question
// "Nyomtatás gépi kód nélkül" of `dialogs` (none: printed without asking);
// "Igen" prints the pages without codes, any other answer prints nothing.
// Changes no field; never throws.
void runPrintCommand(QWidget *parent, ReturnModel &model, QString &printIdentifier, Interaction *dialogs = nullptr);

// Test hooks: replace the "Hiba" box and the modal preview. An empty
// function restores the real ones. They are process-wide, like the error box,
// and not answers of the injected Interaction: the "Hiba" box of a failed
// preparation is the error box's counterpart (a failure shown, nothing
// asked), and the preview is a window, not a question: a test that replaces
// it looks at the prepared pages it receives.
using PrintFailurePresenter = std::function<void(QWidget *parent, const QString &text)>;
void setPrintFailurePresenter(PrintFailurePresenter presenter);
using PreviewPresenter = std::function<void(QWidget *parent, const report::PreparedReport &report)>;
void setPreviewPresenter(PreviewPresenter presenter);
// The file dialog of "Mentés PDF-be…": the chosen file, "" when cancelled.
using PdfFileChooser = std::function<QString(QWidget *parent, const QString &startPath)>;
void setPdfFileChooser(PdfFileChooser chooser);

class PreviewPages;

// The preview window: the prepared pages one under the other, a tool bar
// with the print button, "Mentés PDF-be…" and the zoom.
class PrintPreviewDialog : public QDialog {
    Q_OBJECT
public:
    explicit PrintPreviewDialog(const report::PreparedReport &report, QWidget *parent = nullptr);
    ~PrintPreviewDialog() override;

    int zoomPercent() const;
    void setZoomPercent(int percent);
    QAction *printAction() const { return m_print; }
    QAction *savePdfAction() const { return m_savePdf; }
    QComboBox *zoomBox() const { return m_zoom; }
    QWidget *pagesWidget() const;

    // The pages from `from` to `to` (0-based, -1: the last) on the printer
    // the print dialog set up: to a printer through the dialog's printing;
    // to a file (the dialog's "print to file") through the program's own
    // safe writer, like "Mentés PDF-be…", never through the dialog's own file
    // output, which would follow a link planted at the name.
    void printOn(QPrinter &printer, int from, int to);
    // Writes the pages as PDF into the file through the program's safe writer
    // (a new file 0600, links checked along the path); a failure is shown in
    // the error box, naming the file and the cause.
    bool savePdfTo(const QString &path, int from = 0, int to = -1);

public slots:
    // Opens the print dialog and prints the chosen pages (all by default,
    // one copy, collated).
    void print();
    // "Mentés PDF-be…": a file chosen in the file dialog, then savePdfTo.
    void savePdf();

private:
    const report::PreparedReport &m_report;
    QAction *m_print = nullptr;
    QAction *m_savePdf = nullptr;
    QComboBox *m_zoom = nullptr;
    QScrollArea *m_scroll = nullptr;
    PreviewPages *m_pages = nullptr;
};

} // namespace vkt::ui
