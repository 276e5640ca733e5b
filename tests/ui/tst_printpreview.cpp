// The print command of the main window: the "Hiba" box instead of the
// preview when the preparation fails, the identifier, and the preview window
// with its print button, "Mentés PDF-be…" and zoom; a PDF file is written
// by the program's safe writer, never by the print dialog's file output.
#include "uitest.h"

#include "rules/rules.h"
#include "ui/printpreview.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <sys/stat.h>
#include <unistd.h>

using namespace vkt;

class TestPrintPreview : public QObject {
    Q_OBJECT

    std::unique_ptr<ReturnModel> m;
    QStringList failures;
    QStringList previews; // page names of each preview shown
    QString identifier;

private slots:
    void init()
    {
        m = rules::createReturn(RegionalSettings::hungarian());
        failures.clear();
        previews.clear();
        identifier.clear();
        ui::setPrintFailurePresenter([this](QWidget *, const QString &text) { failures << text; });
        ui::setPreviewPresenter(
            [this](QWidget *, const report::PreparedReport &r) { previews << r.pageNames().join(QLatin1Char(' ')); });
    }
    void cleanup()
    {
        ui::setPrintFailurePresenter({});
        ui::setPreviewPresenter({});
    }

    void printWithoutName()
    {
        ui::runPrintCommand(nullptr, *m, identifier);
        QCOMPARE(failures, QStringList{});
        QCOMPARE(previews, QStringList{"Page1 Page2 Page2b"});
        QCOMPARE(identifier, QString()); // not computed without a name
    }

    void identifierAndSheetPage()
    {
        m->field(u"Edit1").setText(QStringLiteral("AB"));
        m->field(u"PBNumEdit44").setValue(1000); // sheet "B", row 9111, feeds its row 911
        ui::runPrintCommand(nullptr, *m, identifier);
        QCOMPARE(previews, QStringList{"Page1 Page2 Page2b Page6"});
        QCOMPARE(identifier.size(), 8);
        QVERIFY(identifier.endsWith(QLatin1String("C4")));
        // A later print with the name cleared keeps the identifier.
        m->field(u"Edit1").setText(QString());
        const QString kept = identifier;
        ui::runPrintCommand(nullptr, *m, identifier);
        QCOMPARE(identifier, kept);
    }

    void failureShowsTheErrorBoxAndNoPreview()
    {
        m->field(u"Edit1").setText(QStringLiteral("Á"));
        Field &grid = m->field(u"AdvStringGrid2");
        grid.setCell(1, 1, QStringLiteral("Építő Bt."));
        grid.setCell(4, 1, QString());
        const QString before = grid.cell(4, 1);
        ui::runPrintCommand(nullptr, *m, identifier);
        QCOMPARE(previews, QStringList{});
        QCOMPARE(failures, QStringList{"A következő hiba történt:\n\"G\" lap, 1. sor: '' nem összeg"});
        QVERIFY(identifier.endsWith(QLatin1String("182"))); // set before the preparation
        QCOMPARE(grid.cell(4, 1), before);
    }

    void previewKeyboardReachesEveryControl()
    {
        const report::PreparedReport r =
            report::prepareReport(*m, QStringLiteral("000000ABC"), QDateTime::currentDateTime());
        QVERIFY(r.ok);
        ui::PrintPreviewDialog dialog(r);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        // The print button first, then "Mentés PDF-be…", the zoom and the
        // pages, and round.
        QToolBar *bar = dialog.findChild<QToolBar *>();
        QWidget *print = bar->widgetForAction(dialog.printAction());
        QCOMPARE(QApplication::focusWidget(), print);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), bar->widgetForAction(dialog.savePdfAction()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), dialog.zoomBox());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(QApplication::focusWidget()->isAncestorOf(dialog.pagesWidget())
                || QApplication::focusWidget() == dialog.pagesWidget());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), print);
        // The focus mark shows from the start.
        QVERIFY(dialog.testAttribute(Qt::WA_KeyboardFocusChange));
    }

    // Enter presses "Nyomtatás", the preview's default button, from the
    // button itself and from the pages: the print dialog comes up, with the
    // proposed file's name as the document's name.
    void enterPressesPrint_data()
    {
        QTest::addColumn<int>("tabs"); // from the print button
        QTest::newRow("on the button") << 0;
        QTest::newRow("on the pages") << 2;
    }
    void enterPressesPrint()
    {
        QFETCH(int, tabs);
        const report::PreparedReport r =
            report::prepareReport(*m, QStringLiteral("000000ABC"), QDateTime::currentDateTime());
        ui::PrintPreviewDialog dialog(r);
        dialog.setProposedPdfFile(QStringLiteral("/tmp/ugyfel/Kovacs_Kft-VKT10002.pdf"));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        for (int i = 0; i < tabs; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QString documentName;
        bool asked = false;
        uitest::whenModal([&](QDialog *d) {
            if (auto *printDialog = qobject_cast<QPrintDialog *>(d)) {
                asked = true;
                documentName = printDialog->printer()->docName();
            }
            d->reject();
        });
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(asked);
        QCOMPARE(documentName, QStringLiteral("Kovacs_Kft-VKT10002"));
    }

    void previewWindow()
    {
        m->field(u"Edit1").setText(QStringLiteral("Próba Kft."));
        m->field(u"AdvStringGrid2").setCell(1, 1, QStringLiteral("Építő Bt.")); // landscape page "G"
        const report::PreparedReport r =
            report::prepareReport(*m, QStringLiteral("000000ABC"), QDateTime::currentDateTime());
        QVERIFY(r.ok);
        ui::PrintPreviewDialog dialog(r);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));

        // The tool bar holds the print button, "Mentés PDF-be…" and the
        // zoom, nothing else.
        const auto bars = dialog.findChildren<QToolBar *>();
        QCOMPARE(bars.size(), 1);
        int actions = 0;
        for (QAction *a : bars.first()->actions())
            if (!a->isSeparator())
                ++actions;
        QCOMPARE(actions, 3);
        QVERIFY(dialog.printAction()->isEnabled());
        QCOMPARE(dialog.savePdfAction()->text(), QStringLiteral("Mentés PDF-be…"));

        // 100 %: an A4 portrait page is 210 mm wide on the screen.
        QCOMPARE(dialog.zoomPercent(), 100);
        QWidget *pages = dialog.pagesWidget();
        const double a4 = 210.0 / 25.4 * pages->logicalDpiX();
        QVERIFY(pages->width() > a4 && pages->width() < 297.0 / 25.4 * pages->logicalDpiX() + 64);
        const int widthAt100 = pages->width();

        // Zooming in with the keyboard on the zoom box.
        dialog.zoomBox()->setFocus();
        QTest::keyClick(dialog.zoomBox(), Qt::Key_Down);
        QCOMPARE(dialog.zoomPercent(), 125);
        QVERIFY(pages->width() > widthAt100);
        dialog.setZoomPercent(50);
        QVERIFY(pages->width() < widthAt100);

        // The first page is drawn: black ink on white inside its area.
        dialog.setZoomPercent(100);
        const QImage shot = pages->grab(QRect(0, 0, pages->width(), 400)).toImage();
        int dark = 0;
        for (int y = 0; y < shot.height(); y += 2)
            for (int x = 0; x < shot.width(); x += 2)
                if (qGray(shot.pixel(x, y)) < 60)
                    ++dark;
        QVERIFY2(dark > 200, qPrintable(QString::number(dark)));
    }

    // The print button's path without its dialog: the printer gets every
    // page in its own orientation (a PDF printer stands in for the device).
    void printerGetsThePages()
    {
        m->field(u"AdvStringGrid2").setCell(1, 1, QStringLiteral("Építő Bt."));
        m->field(u"AdvStringGrid1").setCell(1, 1, QStringLiteral("NAV"));
        const report::PreparedReport r = report::prepareReport(*m, QString(), QDateTime::currentDateTime());
        QCOMPARE(r.pageNames(), (QStringList{"Page1", "Page2", "Page2b", "Page11", "Page10"}));
        QTemporaryDir dir;
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("p.pdf")));
        printer.setFullPage(true);
        QVERIFY(report::paintReport(printer, r, 1, 3)); // pages 2 to 4
        QFile file(dir.filePath(QStringLiteral("p.pdf")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray pdf = file.readAll();
        QCOMPARE(pdf.count("/Type /Page") - pdf.count("/Type /Pages"), qsizetype(3));
        QCOMPARE(pdf.count("/MediaBox [0 0 595.000000 842.000000]"), qsizetype(2));
        QCOMPARE(pdf.count("/MediaBox [0 0 842.000000 595.000000]"), qsizetype(1));
    }

    // The print button as a person uses it: the print dialog, its file
    // printer chosen and a file named, gives a PDF of every page.
    void printThroughTheDialog()
    {
        m->field(u"Edit1").setText(QStringLiteral("Próba Kft."));
        m->field(u"AdvStringGrid2").setCell(1, 1, QStringLiteral("Építő Bt."));
        const report::PreparedReport r = report::prepareReport(*m, QString(), QDateTime::currentDateTime());
        QCOMPARE(r.pageNames(), (QStringList{"Page1", "Page2", "Page2b", "Page11"}));
        ui::PrintPreviewDialog preview(r);
        preview.show();
        QVERIFY(QTest::qWaitForWindowExposed(&preview));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("nyomtatas.pdf"));
        bool answered = false;
        uitest::whenModal([&](QDialog *dialog) {
            QVERIFY(qobject_cast<QPrintDialog *>(dialog));
            auto *printers = dialog->findChild<QComboBox *>(QStringLiteral("printers"));
            auto *file = dialog->findChild<QLineEdit *>(QStringLiteral("filename"));
            QVERIFY(printers && file);
            printers->setCurrentIndex(printers->count() - 1); // the file printer comes last
            file->setText(path);
            dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
            answered = true;
        });
        preview.printAction()->trigger();
        QVERIFY(answered);
        QFile pdf(path);
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        const QByteArray bytes = pdf.readAll();
        QVERIFY(bytes.startsWith("%PDF-"));
        QCOMPARE(bytes.count("/Type /Page") - bytes.count("/Type /Pages"), qsizetype(4));
        QCOMPARE(bytes.count("/MediaBox [0 0 842.000000 595.000000]"), qsizetype(1));
        // Written by the program's safe writer: the user's alone.
        QCOMPARE(pdf.permissions() & ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser),
                 QFile::Permissions());
    }

    // Print to a file into a shared sticky folder where another user planted
    // the name as a link to the user's private file: the print dialog's file
    // printer and "Mentés PDF-be…" alike are refused in the error box, naming
    // the link, and the private file stays as it was.
    void printToFileRefusesAPlantedLink()
    {
        if (::geteuid() != 0)
            QSKIP("a link of another user can be made only by root here");
        const report::PreparedReport r = report::prepareReport(*m, QString(), QDateTime::currentDateTime());
        ui::PrintPreviewDialog preview(r);
        preview.show();
        QVERIFY(QTest::qWaitForWindowExposed(&preview));
        QTemporaryDir dir;
        const QString shared = dir.filePath(QStringLiteral("kozos"));
        QVERIFY(QDir().mkpath(shared));
        QCOMPARE(::chmod(QFile::encodeName(shared).constData(), 01777), 0);
        const QString secret = dir.filePath(QStringLiteral("titok.txt"));
        {
            QFile f(secret);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("az enyém\n");
        }
        const QString link = shared + QStringLiteral("/print.pdf");
        QCOMPARE(::symlink(QFile::encodeName(secret).constData(), QFile::encodeName(link).constData()), 0);
        QCOMPARE(::lchown(QFile::encodeName(link).constData(), 65534, 65534), 0);
        uitest::ErrorRecorder errors;
        // The print dialog's file printer, named as the dialog leaves it.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(link);
        preview.printOn(printer, 0, -1);
        ui::setPdfFileChooser([&](QWidget *, const QString &) { return link; });
        preview.savePdfAction()->trigger();
        ui::setPdfFileChooser({});
        QCOMPARE(errors.messages.size(), 2);
        for (const QString &message : errors.messages)
            QVERIFY2(message.contains(link) && message.contains(QStringLiteral("másik felhasználó hivatkozása")),
                     qPrintable(message));
        QFile f(secret);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("az enyém\n"));
    }
};

QTEST_MAIN(TestPrintPreview)
#include "tst_printpreview.moc"
