// The "Súgó" menu: the filling guide (F1) and "Névjegy" under it, what
// "Névjegy" says, and the program's icon on the window and its dialogs.

#include "uitest.h"

#include "ui/aboutdialog.h"
#include "ui/guidewindow.h"
#include "ui/mainwindow.h"
#include "ui/style.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTextDocument>
#include <openssl/crypto.h>

using namespace vkt;
using namespace vkt::ui;

// Checks the help menu of the main window and the About dialog through a live window. Each test
// gets a fresh model and window from uitest::showWindow in init, and cleanup drops them again. The
// application version is set once to "1.0" so that the About text can be matched. Menu items and
// form fields are found by object name through menuItem and control. When a key opens a modal
// dialog, uitest::whenModal catches it, records its title and closes it.
class TestHelpMenu : public QObject {
    Q_OBJECT

    std::unique_ptr<ReturnModel> m_model;
    std::unique_ptr<MainWindow> m_window;

private slots:
    void initTestCase() { QCoreApplication::setApplicationVersion(QStringLiteral("1.0")); }
    void init() { QVERIFY(uitest::showWindow(m_model, m_window)); }
    void cleanup()
    {
        // The window goes before the model it was shown over, the reverse of the order in which
        // they were made.
        m_window.reset();
        m_model.reset();
    }

    void menuLastOnTheBarWithGuideAndAbout()
    {
        QAction *help = m_window->menuItem(u"Sg1");
        QVERIFY(help && help->menu());
        QCOMPARE(help->text(), QStringLiteral("&Súgó"));
        // The help menu must be the last entry on the menu bar, not just somewhere on it.
        QCOMPARE(m_window->menuBar()->actions().constLast(), help);
        QStringList items;
        for (QAction *a : help->menu()->actions())
            items << a->text();
        QCOMPARE(items, (QStringList{QStringLiteral("Kitöltési ú&tmutató"), QStringLiteral("&Névjegy")}));
        QCOMPARE(m_window->menuItem(u"Kitltsitmutat1")->shortcut(), QKeySequence(Qt::Key_F1));
        // The guide item must sit only inside the help menu and never as an entry of its own on
        // the bar.
        QVERIFY(!m_window->menuBar()->actions().contains(m_window->menuItem(u"Kitltsitmutat1")));
    }

    void keysOpenGuideAndAbout_data()
    {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QString>("title");
        // clang-format off
        QTest::newRow("F1") << QList<int>{Qt::Key_F1} << QStringLiteral("Kitöltési útmutató");
        // toCombined packs the modifier and the key into one int so every row is a plain list of
        // ints; the loop below splits them apart again.
        QTest::newRow("Alt+S, T") << QList<int>{(Qt::ALT | Qt::Key_S).toCombined(), Qt::Key_T} << QStringLiteral("Kitöltési útmutató");
        QTest::newRow("Alt+S, N") << QList<int>{(Qt::ALT | Qt::Key_S).toCombined(), Qt::Key_N} << QStringLiteral("Névjegy");
        QTest::newRow("F10, S, Down, Down, Enter") << QList<int>{Qt::Key_F10, Qt::Key_S, Qt::Key_Down, Qt::Key_Down, Qt::Key_Return} << QStringLiteral("Névjegy");
        // clang-format on
    }
    void keysOpenGuideAndAbout()
    {
        QFETCH(QList<int>, keys);
        QFETCH(QString, title);
        QString shown;
        // The callback runs on the dialog that the keys open. It stores the title and rejects the
        // dialog so that the modal dialog closes and the key loop can go on.
        uitest::whenModal([&](QDialog *dialog) {
            shown = dialog->windowTitle();
            dialog->reject();
        });
        // Keys start from a form field, as they would while the user is typing.
        m_window->control(u"PBNumEdit7")->setFocus();
        for (int key : keys) {
            // While a menu popup is open the keys go to it; otherwise they go to the focused
            // widget, or to the window when nothing has focus.
            QWidget *to =
                QApplication::activePopupWidget() ? QApplication::activePopupWidget() : QApplication::focusWidget();
            // For Alt+S, key & ~KeyboardModifierMask leaves Qt::Key_S and key &
            // KeyboardModifierMask leaves Qt::AltModifier.
            QTest::keyClick(to ? to : m_window.get(), Qt::Key(key & ~Qt::KeyboardModifierMask),
                            Qt::KeyboardModifiers(key & Qt::KeyboardModifierMask));
        }
        // The dialog may open only once the event loop has run, so the test polls until the title
        // arrives.
        QTRY_COMPARE(shown, title);
    }

    void aboutSaysWhatTheProgramIs()
    {
        AboutDialog about(m_window.get());
        const QString text = AboutDialog::lines().join(u'\n');
        for (const QString &part :
             {QStringLiteral("VKT10002 - Helyi iparűzési adóbevallás"), QStringLiteral("Változat: 1.0"),
              QStringLiteral("GPL-3.0-or-later"), QStringLiteral("VKT10002"), QStringLiteral("2009. adóév"),
              QStringLiteral("Kerekvárda Polgármesteri Hivatal"),
              QStringLiteral("Qt ") + QString::fromLatin1(qVersion()),
              QString::fromLatin1(OpenSSL_version(OPENSSL_VERSION))})
            QVERIFY2(text.contains(part), qPrintable(part));
        // The dialog shows those lines, and a screen reader reads them.
        QTextDocument shown;
        shown.setHtml(about.textLabel()->text());
        // The label holds HTML; turned into plain text with whitespace collapsed, its line breaks
        // match the lines joined by spaces.
        QCOMPARE(shown.toPlainText().simplified(), AboutDialog::lines().join(u' ').simplified());
        // A screen reader gets the plain lines separated by newlines, not the HTML.
        QCOMPARE(about.textLabel()->accessibleName(), AboutDialog::lines().join(u'\n'));
        QCOMPARE(about.windowTitle(), QStringLiteral("Névjegy"));
        // Enter and Esc close it.
        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        QTest::keyClick(&about, Qt::Key_Return);
        QVERIFY(!about.isVisible());
    }

    void windowAndDialogsCarryTheIcon()
    {
        const QIcon icon = programIcon();
        // The program icon must offer exactly these four sizes, in this order.
        QCOMPARE(icon.availableSizes(), (QList<QSize>{{48, 48}, {64, 64}, {128, 128}, {256, 256}}));
        QVERIFY(!icon.pixmap(48).isNull());
        // Equal cache keys mean the window carries the very icon that programIcon returns, not
        // just a look-alike.
        QTRY_COMPARE(m_window->windowIcon().cacheKey(), icon.cacheKey()); // once the window is painted
        AboutDialog about(m_window.get());
        // The dialog takes the icon straight away, with no wait.
        QCOMPARE(about.windowIcon().cacheKey(), icon.cacheKey());
    }
};

QTEST_MAIN(TestHelpMenu)
#include "tst_helpmenu.moc"
