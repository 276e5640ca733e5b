// The window opens and takes a person's first edit without libcrypto, which
// only the cipher of saving and loading needs: the library is loaded at its
// first use, and this process shows when it is.
#include "uitest.h"

#include "storage/cipher.h"
#include "ui/mainwindow.h"

#include <QApplication>
#include <QFile>
#include <QScrollArea>
#include <QTest>

using namespace vkt;

namespace {

// Whether a library whose file name holds `name` is mapped into this process.
bool mapped(const char *name)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        qFatal("no /proc/self/maps");
    return maps.readAll().contains(name);
}

// A click as a person makes it: the target scrolled into view first.
void click(ui::MainWindow *window, QWidget *target)
{
    QVERIFY2(target, "no such control");
    window->scrollArea()->ensureWidgetVisible(target, 0, 0);
    QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(std::min(8, target->width() / 2), target->height() / 2));
}

} // namespace

class TestStartLibraries : public QObject {
    Q_OBJECT

private slots:
    void windowAndFirstEditWithoutLibcrypto()
    {
        std::unique_ptr<ReturnModel> model;
        std::unique_ptr<ui::MainWindow> window;
        QVERIFY(uitest::showWindow(model, window));
        QVERIFY(mapped("/libQt6PrintSupport.so"));
        QVERIFY2(!mapped("/libcrypto.so"), "libcrypto is loaded with the window");

        // Edits as a person makes them: no simplified method chosen, then
        // the revenue row typed and left. The rules run.
        window->control(u"LMDRadioGroup5"); // its items are made when first asked for
        click(window.get(), window->findChild<QWidget *>(QStringLiteral("LMDRadioGroup5_3")));
        QWidget *revenue = window->control(u"PBNumEdit30");
        click(window.get(), revenue);
        QCOMPARE(QApplication::focusWidget(), revenue);
        uitest::typeText(revenue, QStringLiteral("1500000"));
        uitest::press(QStringLiteral("Tab"));
        QCOMPARE(uitest::spaced(model->field(u"PBNumEdit30").text()), QStringLiteral("1 500 000"));
        QCOMPARE(uitest::spaced(model->field(u"PBNumEdit1").text()), QStringLiteral("1 500 000")); // row 911
        QVERIFY2(!mapped("/libcrypto.so"), "libcrypto is loaded by the first edit");

        // The cipher's first use loads it, so the check above can see a load.
        QVERIFY(storage::cipher::libraryVersion().startsWith(QLatin1String("OpenSSL ")));
        QVERIFY(mapped("/libcrypto.so"));
    }
};

QTEST_MAIN(TestStartLibraries)
#include "tst_startlibraries.moc"
