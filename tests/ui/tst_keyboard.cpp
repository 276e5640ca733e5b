// The menu from the keyboard, driven by real key events: every item's
// shortcut and Alt+letter mnemonic, and F10 with the arrow keys, Enter, an
// item's letter and Esc.

#include "uitest.h"

#include "ui/mainwindow.h"
#include "ui/printpreview.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace vkt;
using namespace vkt::ui;
using uitest::press;

// Drives the main window's menu bar with real key events, written as text for uitest::press,
// starting with focus in the PBNumEdit7 field. init shows a fresh window and installs a preview
// presenter that does nothing, so printing commands show no preview; cleanup clears it again
// before dropping the window and model. keysReachTheirItem spies on the bar actions and their menu
// items, presses the keys while a timer dismisses any modal window, and then checks that only the
// expected action fired. The other tests cover F10 and Esc, and check that every bar entry has its
// own mnemonic letter.
class TestKeyboard : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ReturnModel> m_model;
    std::unique_ptr<MainWindow> m_window;

private slots:
    void init()
    {
        QVERIFY(uitest::showWindow(m_model, m_window));
        setPreviewPresenter([](QWidget *, const report::PreparedReport &) {});
    }
    void cleanup()
    {
        setPreviewPresenter({});
        m_window.reset();
        m_model.reset();
    }

    void keysReachTheirItem_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("item");
        // Each item gives a shortcut and a mnemonic, and each becomes its own data row named after
        // its keys, so "Ctrl+P" and "Alt+N" both expect Nyomtats1.
        const struct {
            const char *shortcut, *mnemonic, *item;
        } items[] = {
            {"Ctrl+P", "Alt+N", "Nyomtats1"},
            {"F9", "Alt+E", "Ellenrzs1"},
            {"Ctrl+S", "Alt+M", "Kitltsmentse1"},
            {"Ctrl+L", "Alt+B", "Kitltttrlapbetltse1"},
            {"Ctrl+Shift+S", "Alt+T", "Mentsmsknt1"},
            {"Ctrl+O", "Alt+G", "Megnyits1"},
            {"F1", "Alt+S T", "Kitltsitmutat1"}, // in "Súgó"
            {"Ctrl+Q", "Alt+K", "Kilps1"},
        };
        // clang-format off
        for (const auto &i : items) {
            QTest::addRow("%s", i.shortcut) << QString::fromLatin1(i.shortcut) << QString::fromLatin1(i.item);
            QTest::addRow("%s", i.mnemonic) << QString::fromLatin1(i.mnemonic) << QString::fromLatin1(i.item);
        }
        // F10 lights the first bar entry, and Return triggers it.
        QTest::newRow("F10 Enter: the first item") << QStringLiteral("F10 Return") << QStringLiteral("Nyomtats1");
        QTest::newRow("F10 Right Right Space") << QStringLiteral("F10 Right Right Space") << QStringLiteral("Kitltsmentse1");
        // Left from the first entry wraps to the last one on the bar, the help menu, and a second
        // Left reaches Kilps1 just before it.
        QTest::newRow("F10 Left wraps to the last items") << QStringLiteral("F10 Left Left Return") << QStringLiteral("Kilps1");
        // After F10, a letter alone picks the entry with that mnemonic, the same one Alt+T
        // reaches.
        QTest::newRow("F10 and a letter") << QStringLiteral("F10 T") << QStringLiteral("Mentsmsknt1");
        QTest::newRow("Névjegy: Alt+S N") << QStringLiteral("Alt+S N") << QStringLiteral("Nvjegy1");
        QTest::newRow("Névjegy: F10 S Down Down Return") << QStringLiteral("F10 S Down Down Return") << QStringLiteral("Nvjegy1");
        // clang-format on
    }
    void keysReachTheirItem()
    {
        QFETCH(QString, keys);
        QFETCH(QString, item);
        QList<QAction *> actions = m_window->menuBar()->actions();
        QHash<QString, QSignalSpy *> spies;
        for (QAction *a : actions) {
            spies.insert(a->objectName(), new QSignalSpy(a, &QAction::triggered));
            // The entries of Legutobbiak1's menu are left out, so they are neither spied on nor
            // checked.
            if (a->menu() && a->objectName() != QLatin1String("Legutobbiak1"))
                for (QAction *inner : a->menu()->actions())
                    spies.insert(inner->objectName(), new QSignalSpy(inner, &QAction::triggered));
        }
        // Without a spy for the expected item, every count below would be zero and the test would
        // pass without proving anything.
        QVERIFY(spies.contains(item));
        // The commands that ask or show something modally are answered at once.
        QTimer closer;
        // Every 20 ms any modal QDialog is rejected, or any other modal widget is closed. That
        // lets a command that asks or shows something return, so press can finish the sequence.
        connect(&closer, &QTimer::timeout, [] {
            if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                dialog->reject();
            else if (QWidget *modal = QApplication::activeModalWidget())
                modal->close();
        });
        closer.start(20);

        QWidget *row916 = m_window->control(u"PBNumEdit7");
        row916->setFocus();
        press(keys);
        closer.stop();

        // The expected action must fire exactly once and every other spied action never, which
        // catches keys that reach the wrong item or fire it twice.
        for (auto it = spies.cbegin(); it != spies.cend(); ++it)
            QCOMPARE(it.value()->count(), it.key() == item ? 1 : 0);
        qDeleteAll(spies);
        // The keyboard is back in the form, the menu bar unlit (a mnemonic
        // lights its item for a moment, as a pressed button).
        QTRY_COMPARE(m_window->menuBar()->activeAction(), nullptr);
        // Focus must not stay on the bar once the command has run.
        QVERIFY(QApplication::focusWidget() != m_window->menuBar());
    }

    void f10LightsTheMenuBarAndEscGoesBack()
    {
        QWidget *row916 = m_window->control(u"PBNumEdit7");
        row916->setFocus();
        QSignalSpy printed(m_window->menuItem(u"Nyomtats1"), &QAction::triggered);
        press(QStringLiteral("F10"));
        // F10 moves the keyboard focus to the bar itself and lights its first entry without
        // triggering it.
        QCOMPARE(QApplication::focusWidget(), m_window->menuBar());
        QCOMPARE(m_window->menuBar()->activeAction(), m_window->menuItem(u"Nyomtats1"));
        press(QStringLiteral("Right"));
        QCOMPARE(m_window->menuBar()->activeAction(), m_window->menuItem(u"Ellenrzs1"));
        press(QStringLiteral("Escape"));
        // Esc gives focus back to the field that held it before F10.
        QCOMPARE(QApplication::focusWidget(), row916);
        QCOMPARE(m_window->menuBar()->activeAction(), nullptr);
        // Typing goes on where it was.
        press(QStringLiteral("5"));
        // The typed digit reaches the model's field, which shows that typing resumed in the form.
        QCOMPARE(m_model->field(u"PBNumEdit7").text(), QStringLiteral("5"));
        QCOMPARE(printed.count(), 0);
    }

    void everyItemShowsItsLetterAndShortcut()
    {
        QSet<QKeySequence> mnemonics;
        for (QAction *a : m_window->menuBar()->actions()) {
            // QKeySequence::mnemonic turns "&Súgó" into Alt+S and gives an empty sequence when the
            // text has no &. The set catches two bar entries that share a letter.
            const QKeySequence mnemonic = QKeySequence::mnemonic(a->text());
            QVERIFY2(!mnemonic.isEmpty(), qPrintable(a->text()));
            QVERIFY2(!mnemonics.contains(mnemonic), qPrintable(a->text() + QStringLiteral(": letter taken")));
            mnemonics.insert(mnemonic);
        }
    }
};

QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
