// More than one filling: "Mentés másként…" and "Megnyitás…" with the file
// dialog and the password prompt answered as a person answers them, the file
// in use as the target of "Űrlap mentése" and "Kitöltött űrlap betöltése",
// the status line and the title naming it, the recent list and opening a
// file at start; the unsaved question before anything replaces the return,
// "Új kitöltés", the save's password typed twice.

#include "uitest.h"

#include "storage/exchange.h"
#include "storage/filling.h"
#include "storage/location.h"
#include "ui/dialogs.h"
#include "ui/fillingcommands.h"
#include "ui/heldpassword.h"
#include "ui/mainwindow.h"
#include "ui/passworddialog.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <deque>

using namespace vkt;
using namespace vkt::ui;

namespace {

using Answer = std::function<void(QDialog *)>;

// Answers the modal dialogs that come up next, one answer each, in order.
class Answers : public QObject {
public:
    explicit Answers(std::deque<Answer> answers) : m_answers(std::move(answers))
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            QPointer<QDialog> dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (dialog && dialog->isVisible() && dialog == m_last && ++m_waited > 300) {
                // An answer that did not close its dialog: closed, and the run fails.
                m_unexpected = true;
                dialog->reject();
                return;
            }
            if (!dialog || !dialog->isVisible() || dialog == m_last)
                return;
            m_waited = 0;
            m_last = dialog;
            if (m_answers.empty()) {
                // A dialog nobody expected: closed, and the run fails.
                qWarning("unexpected dialog: %s (%s)", qPrintable(dialog->windowTitle()),
                         qPrintable(dialog->metaObject()->className()));
                if (auto *box = qobject_cast<QMessageBox *>(dialog))
                    qWarning("  it says: %s", qPrintable(box->text()));
                m_unexpected = true;
                dialog->reject();
                return;
            }
            // The answer runs on its own turn of the event loop, so that a
            // dialog it brings up (a question of the file dialog) is seen
            // by the next tick of this timer instead of waiting under it.
            QTimer::singleShot(0, dialog, [dialog, answer = std::move(m_answers.front())] {
                answer(dialog);
                // An answer that failed leaves no dialog hanging.
                if (dialog && dialog->isVisible() && QTest::currentTestFailed())
                    dialog->reject();
            });
            m_answers.pop_front();
        });
        m_timer.start(10);
    }
    bool allGiven() const { return m_answers.empty() && !m_unexpected; }

private:
    std::deque<Answer> m_answers;
    bool m_unexpected = false;
    int m_waited = 0;
    QPointer<QDialog> m_last;
    QTimer m_timer;
};

Answer file(const QString &path)
{
    return [path](QDialog *d) {
        auto *dialog = qobject_cast<QFileDialog *>(d);
        QVERIFY2(dialog, "the file dialog did not come up");
        QCOMPARE(dialog->nameFilters().size(), 1);
        QVERIFY(dialog->nameFilters().front() == QStringLiteral("Kitöltések (*.txt)")
                || dialog->nameFilters().front() == QStringLiteral("Bevallás csereformátumban (*.json)"));
        uitest::typeFileName(d, path);
    };
}

// The load's prompt or the save's two entries.
Answer password(const QString &typed)
{
    return [typed](QDialog *d) { uitest::typePassword(d, typed); };
}

// The unsaved question: its text is kept, the button is clicked.
Answer question(const QString &button, QString *text = nullptr)
{
    return [button, text](QDialog *d) {
        auto *box = qobject_cast<QMessageBox *>(d);
        QVERIFY2(box, "the unsaved question did not come up");
        if (text)
            *text = box->text();
        for (QAbstractButton *b : box->buttons())
            if (b->text().remove(u'&') == button) {
                QTest::mouseClick(b, Qt::LeftButton);
                return;
            }
        QFAIL("no such button");
    };
}

QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

Answer notice(QString *shown)
{
    return [shown](QDialog *d) {
        auto *box = qobject_cast<NoticeDialog *>(d);
        QVERIFY2(box, "the notice did not come up");
        *shown = box->messageLabel()->text();
        box->okButton()->click();
    };
}

} // namespace

class TestFillings : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ReturnModel> m_model;
    std::unique_ptr<MainWindow> m_window;
    QTemporaryDir m_dir;

    QString name() const { return m_model->field(u"Edit1").text(); }
    void setName(const QString &text) { m_model->field(u"Edit1").setText(text); }

    // Runs a menu item with its dialogs answered.
    void run(const char *item, std::deque<Answer> answers)
    {
        Answers answering(std::move(answers));
        m_window->menuItem(QString::fromLatin1(item))->trigger();
        QVERIFY2(answering.allGiven(), item);
    }

    // Presses a shortcut on the window as a person does, the dialogs it
    // brings up answered.
    void pressKeys(const char *keys, std::deque<Answer> answers)
    {
        Answers answering(std::move(answers));
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        QTRY_VERIFY(QApplication::focusWidget());
        uitest::press(QString::fromLatin1(keys));
        QTRY_VERIFY2(answering.allGiven(), keys);
        QTRY_VERIFY(!QApplication::activeModalWidget());
    }

    QString shownFile() const { return m_window->fillings()->fileInUseLabel()->text(); }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QSettings(QStringLiteral("vkt10002"), QStringLiteral("vkt10002")).clear();
    }
    void init()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(uitest::showWindow(m_model, m_window));
    }
    void cleanup()
    {
        m_window.reset();
        m_model.reset();
    }

    void statusLineNamesTheProgramsPlaceAtStart()
    {
        const QString place = storage::fillingPathForSaving(storage::fillingPlaces());
        QCOMPARE(m_window->fillings()->fillingPathForSaving(), place);
        QVERIFY2(shownFile().endsWith(QDir::toNativeSeparators(place)), qPrintable(shownFile()));
    }

    void twoFillingsUnderTwoPasswords()
    {
        const QString first = m_dir.filePath(QStringLiteral("elso.txt"));
        const QString second = m_dir.filePath(QStringLiteral("masodik.txt"));

        setName(QStringLiteral("Első Kft."));
        run("Mentsmsknt1", {file(first), password(QStringLiteral("egy"))});
        QVERIFY(QFile::exists(first));
        QVERIFY(shownFile().endsWith(QDir::toNativeSeparators(first)));

        // The suffix is added when the name has none.
        setName(QStringLiteral("Második Bt."));
        run("Mentsmsknt1", {file(m_dir.filePath(QStringLiteral("masodik"))), password(QStringLiteral("masik"))});
        QVERIFY(QFile::exists(second));
        QVERIFY(shownFile().endsWith(QDir::toNativeSeparators(second)));

        setName(QStringLiteral("gépelt"));
        run("Megnyits1", {question(QStringLiteral("Nem")), file(first), password(QStringLiteral("egy"))});
        QCOMPARE(name(), QStringLiteral("Első Kft."));
        QVERIFY(shownFile().endsWith(QDir::toNativeSeparators(first)));

        // The other filling's password does not open it: said in the
        // prompt, which is then given up; nothing changes, the file in use
        // stays.
        QString shown;
        run("Megnyits1", {file(second), [&](QDialog *d) {
                              auto *prompt = qobject_cast<PromptDialog *>(d);
                              QVERIFY(prompt);
                              QTest::keyClicks(prompt->entry(), QStringLiteral("egy"));
                              QTest::keyClick(prompt->entry(), Qt::Key_Return);
                              shown = prompt->problemLabel()->text();
                              QTest::keyClick(prompt->entry(), Qt::Key_Escape);
                          }});
        QCOMPARE(shown, QStringLiteral("Hibás jelszó – még 2 próbálkozás"));
        QCOMPARE(name(), QStringLiteral("Első Kft."));
        QVERIFY(shownFile().endsWith(QDir::toNativeSeparators(first)));

        run("Megnyits1", {file(second), password(QStringLiteral("masik"))});
        QCOMPARE(name(), QStringLiteral("Második Bt."));
        QVERIFY(shownFile().endsWith(QDir::toNativeSeparators(second)));

        // The file in use is what "Űrlap mentése" writes and "Kitöltött
        // űrlap betöltése" reads; the first filling stays as it was.
        setName(QStringLiteral("Második Bt. új címmel"));
        run("Kitltsmentse1", {password(QStringLiteral("masik"))});
        setName(QStringLiteral("gépelt"));
        run("Kitltttrlapbetltse1", {question(QStringLiteral("Nem")), password(QStringLiteral("masik"))});
        QCOMPARE(name(), QStringLiteral("Második Bt. új címmel"));
        run("Megnyits1", {file(first), password(QStringLiteral("egy"))});
        QCOMPARE(name(), QStringLiteral("Első Kft."));

        // The recent list, newest first, each filling once.
        QCOMPARE(FillingCommands::recentFillings(), (QStringList{first, second}));
    }

    // A damaged filling is named, and its backup offered and loaded.
    void damagedFillingOffersTheBackup()
    {
        const QString path = m_dir.filePath(QStringLiteral("serult.txt"));
        setName(QStringLiteral("Előző Kft."));
        run("Mentsmsknt1", {file(path), password(QStringLiteral("egy"))});
        setName(QStringLiteral("Utolsó Kft."));
        run("Kitltsmentse1", {password(QStringLiteral("egy"))});
        QFile damaged(path);
        QVERIFY(damaged.open(QIODevice::ReadWrite));
        QByteArray text = damaged.readAll();
        text[text.size() / 2] = text[text.size() / 2] == 'Q' ? 'R' : 'Q';
        damaged.seek(0);
        damaged.write(text);
        damaged.close();

        setName(QStringLiteral("gépelt"));
        QString asked;
        const auto answer = [&asked](QMessageBox::StandardButton button) {
            return [&asked, button](QDialog *d) {
                auto *box = qobject_cast<QuestionDialog *>(d);
                QVERIFY2(box, "the offer of the backup did not come up");
                asked = box->text();
                box->button(button)->click();
            };
        };
        run("Kitltttrlapbetltse1",
            {question(QStringLiteral("Nem")), password(QStringLiteral("egy")), answer(QMessageBox::No)});
        QVERIFY2(asked.contains(QDir::toNativeSeparators(path)) && asked.contains(QStringLiteral("sérült"))
                     && asked.endsWith(QStringLiteral("Betölti a legutóbbi előtti mentést (serult.bak)?")),
                 qPrintable(asked));
        QCOMPARE(name(), QStringLiteral("gépelt"));
        run("Kitltttrlapbetltse1",
            {question(QStringLiteral("Nem")), password(QStringLiteral("egy")), answer(QMessageBox::Yes),
             password(QStringLiteral("egy"))});
        QCOMPARE(name(), QStringLiteral("Előző Kft."));
        QVERIFY(m_window->statusBar()->currentMessage().contains(QStringLiteral("serult.bak")));
        QVERIFY(shownFile().endsWith(QDir::toNativeSeparators(path))); // still the file in use
    }

    void cancelledDialogChangesNothing()
    {
        const QString before = shownFile();
        setName(QStringLiteral("Marad"));
        run("Megnyits1", {question(QStringLiteral("Nem")), [](QDialog *d) { d->reject(); }});
        run("Mentsmsknt1", {[](QDialog *d) { d->reject(); }});
        QCOMPARE(name(), QStringLiteral("Marad"));
        QCOMPARE(shownFile(), before);
    }

    void recentListKeepsTheLastFive()
    {
        QStringList saved;
        for (int i = 1; i <= 6; ++i) {
            const QString path = m_dir.filePath(QStringLiteral("ugyfel%1.txt").arg(i));
            run("Mentsmsknt1", {file(path), password(QStringLiteral("titok"))});
            saved.prepend(path);
        }
        QCOMPARE(FillingCommands::recentFillings(), saved.mid(0, 5));
        QCOMPARE(m_window->menuItem(u"Legutobbiak1")->menu()->actions().size(), 5);
        // "Megnyitás…" starts in the newest one's folder and offers the
        // folders of the last ones.
        QDir(m_dir.path()).mkpath(QStringLiteral("masik"));
        const QString elsewhere = m_dir.filePath(QStringLiteral("masik/ugyfel7.txt"));
        run("Mentsmsknt1", {file(elsewhere), password(QStringLiteral("titok"))});
        run("Megnyits1", {[&](QDialog *d) {
                auto *dialog = qobject_cast<QFileDialog *>(d);
                QVERIFY(dialog);
                QCOMPARE(QDir(dialog->directory()), QDir(m_dir.filePath(QStringLiteral("masik"))));
                QCOMPARE(dialog->history(),
                         (QStringList{QDir::toNativeSeparators(m_dir.filePath(QStringLiteral("masik"))),
                                      QDir::toNativeSeparators(m_dir.path())}));
                dialog->reject();
            }});
    }

    // "Legutóbbiak" lists the last fillings, newest first; Alt+L and an
    // item's number open one, asking its password.
    void recentMenuOpensAFilling()
    {
        QMenu *recent = m_window->menuItem(u"Legutobbiak1")->menu();
        QVERIFY(recent);
        const QString first = m_dir.filePath(QStringLiteral("korabbi.txt"));
        const QString second = m_dir.filePath(QStringLiteral("kesobbi.txt"));
        setName(QStringLiteral("Korábbi Kft."));
        run("Mentsmsknt1", {file(first), password(QStringLiteral("egy"))});
        setName(QStringLiteral("Későbbi Bt."));
        run("Mentsmsknt1", {file(second), password(QStringLiteral("ketto"))});

        QStringList shown;
        for (QAction *a : recent->actions())
            shown << a->text();
        QCOMPARE(shown.mid(0, 2),
                 (QStringList{QStringLiteral("&1 ") + QDir::toNativeSeparators(second),
                              QStringLiteral("&2 ") + QDir::toNativeSeparators(first)}));

        Answers answering({password(QStringLiteral("egy"))});
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        QTRY_VERIFY(QApplication::focusWidget());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_L, Qt::AltModifier);
        QTRY_VERIFY(recent->isVisible());
        QTest::keyClick(recent, Qt::Key_2);
        QTRY_COMPARE(name(), QStringLiteral("Korábbi Kft."));
        QVERIFY(answering.allGiven());
        QVERIFY(shownFile().endsWith(QDir::toNativeSeparators(first)));
        QCOMPARE(recent->actions().constFirst()->text(), QStringLiteral("&1 ") + QDir::toNativeSeparators(first));

        // From F10 the item's letter opens the list too; Esc closes it.
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        QTRY_VERIFY(QApplication::focusWidget());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10);
        QCOMPARE(QApplication::focusWidget(), m_window->menuBar());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_L);
        QTRY_VERIFY(recent->isVisible());
        QTest::keyClick(recent, Qt::Key_Escape);
        QTRY_VERIFY(!recent->isVisible());
    }

    // An "&" in a file's name is shown, not taken as the item's letter.
    void recentMenuShowsAnAmpersand()
    {
        const QString path = m_dir.filePath(QStringLiteral("Kiss & Fia.txt"));
        run("Mentsmsknt1", {file(path), password(QStringLiteral("titok"))});
        QAction *newest = m_window->menuItem(u"Legutobbiak1")->menu()->actions().constFirst();
        QCOMPARE(newest->text(),
                 QStringLiteral("&1 ") + QDir::toNativeSeparators(m_dir.path()) + QStringLiteral("/Kiss && Fia.txt"));
        QCOMPARE(QKeySequence::mnemonic(newest->text()), QKeySequence(Qt::ALT | Qt::Key_1));
    }

    // vkt10002 FILE: the window opens the filling at start, asking its password.
    void fileNamedAtStartIsOpened()
    {
        const QString path = m_dir.filePath(QStringLiteral("indulaskor.txt"));
        setName(QStringLiteral("Induló Kft."));
        run("Mentsmsknt1", {file(path), password(QStringLiteral("jelszo"))});

        auto model = uitest::newReturn();
        MainWindow started(*model);
        started.show();
        QVERIFY(QTest::qWaitForWindowActive(&started));
        Answers answering({password(QStringLiteral("jelszo"))});
        started.fillings()->openFilling(path);
        QVERIFY(answering.allGiven());
        QCOMPARE(model->field(u"Edit1").text(), QStringLiteral("Induló Kft."));
        QVERIFY(started.fillings()->fileInUseLabel()->text().endsWith(QDir::toNativeSeparators(path)));
    }

    // A file named at start or in the recent list that is gone: the error box
    // names it, no password is asked, the file in use stays.
    void missingFileIsNamedAndNothingAsked()
    {
        const QString before = shownFile();
        const QString gone = m_dir.filePath(QStringLiteral("nincs.txt"));
        uitest::ErrorRecorder errors;
        Answers answering({});
        m_window->fillings()->openFilling(gone);
        QVERIFY(answering.allGiven());
        QCOMPARE(errors.messages,
                 QStringList{QStringLiteral("A kitöltés nem található: %1.").arg(QDir::toNativeSeparators(gone))});
        QCOMPARE(shownFile(), before);
        // A folder is no filling either.
        errors.messages.clear();
        m_window->fillings()->openFilling(m_dir.path());
        QVERIFY(answering.allGiven());
        QCOMPARE(
            errors.messages,
            QStringList{QStringLiteral("A kitöltés nem található: %1.").arg(QDir::toNativeSeparators(m_dir.path()))});
    }

    // Typed work, then a command that replaces the return: the unsaved
    // question comes first and names the file "Igen" saves to; "Igen"
    // saves there first, "Nem" gives the typed work up, "Mégse" changes
    // nothing. A change that keeps the text's length ("A" to "B") is
    // unsaved work too.
    void unsavedQuestionBeforeReplacing_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("typed"); // the name typed over the saved "Ügyfél A Kft."
        for (const char *command : {"Ctrl+O", "Alt+L 1", "Ctrl+L", "Ctrl+N", "Ctrl+I"}) {
            for (const char *answer : {"Igen", "Nem", "Mégse"})
                QTest::addRow("%s, %s", command, answer)
                    << QString::fromUtf8(command) << QString::fromUtf8(answer) << QStringLiteral("gépelt");
            QTest::addRow("%s, one letter changed, Mégse", command)
                << QString::fromUtf8(command) << QStringLiteral("Mégse") << QStringLiteral("Ügyfél B Kft.");
        }
    }
    void unsavedQuestionBeforeReplacing()
    {
        QFETCH(QString, command);
        QFETCH(QString, answer);
        QFETCH(QString, typed);
        // A file of its own for each case (the file dialog would ask before replacing one).
        static int cases = 0;
        const QString client = m_dir.filePath(QStringLiteral("kerdezett%1.txt").arg(++cases));
        setName(QStringLiteral("Ügyfél A Kft."));
        run("Mentsmsknt1", {file(client), password(QStringLiteral("egy"))});
        const QString exported = m_dir.filePath(QStringLiteral("atvett.json"));
        {
            auto other = uitest::newReturn();
            other->field(u"Edit1").setText(QStringLiteral("Átvett Bt."));
            storage::exportToFile(*other, exported);
        }
        setName(typed);
        QTRY_VERIFY(m_window->isWindowModified());

        QString asked;
        std::deque<Answer> answers{question(answer, &asked)};
        if (answer == QLatin1String("Igen"))
            answers.push_back(password(QStringLiteral("egy"))); // the save into the file in use
        if (answer != QStringLiteral("Mégse")) {
            if (command == QLatin1String("Ctrl+O"))
                answers.push_back(file(client));
            if (command == QLatin1String("Ctrl+O") || command == QStringLiteral("Alt+L 1")
                || command == QLatin1String("Ctrl+L"))
                answers.push_back(password(QStringLiteral("egy")));
            if (command == QLatin1String("Ctrl+I"))
                answers.push_back(file(exported));
        }
        Answers answering(std::move(answers));
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        QTRY_VERIFY(QApplication::focusWidget());
        QWidget *focus = QApplication::focusWidget();
        if (command == QStringLiteral("Alt+L 1")) {
            QTest::keyClick(focus, Qt::Key_L, Qt::AltModifier);
            QMenu *recent = m_window->menuItem(u"Legutobbiak1")->menu();
            QTRY_VERIFY(recent->isVisible());
            QTest::keyClick(recent, Qt::Key_1);
        } else {
            QTest::keyClick(focus, QKeySequence(command)[0].key(), Qt::ControlModifier);
        }
        QTRY_VERIFY(answering.allGiven());
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QCOMPARE(asked,
                 QStringLiteral("A kitöltött adatok nincsenek mentve. Menti a kitöltést?\n\nMentés ide: ")
                     + QDir::toNativeSeparators(client));

        QString expected = typed;
        if (command == QLatin1String("Ctrl+N"))
            expected = answer == QStringLiteral("Mégse") ? expected : QString();
        else if (command == QLatin1String("Ctrl+I"))
            expected = answer == QStringLiteral("Mégse") ? expected : QStringLiteral("Átvett Bt.");
        else if (answer == QLatin1String("Nem"))
            expected = QStringLiteral("Ügyfél A Kft."); // "Igen" saved the typed name first, and it came back
        QCOMPARE(name(), expected);
        // Saved or given up, the window tells the truth about it.
        QTRY_COMPARE(m_window->isWindowModified(),
                     answer == QStringLiteral("Mégse") || command == QLatin1String("Ctrl+I"));
        if (command == QLatin1String("Ctrl+N") && answer != QStringLiteral("Mégse")) {
            // The start state of a fresh program, without a file of its own.
            auto fresh = uitest::newReturn();
            QCOMPARE(storage::writePlaintext(*m_model), storage::writePlaintext(*fresh));
            for (const auto &f : fresh->fields())
                QCOMPARE(m_model->field(f->name()).isEnabled(), f->isEnabled());
            QCOMPARE(shownFile(), QStringLiteral("Fájl: nincs, új kitöltés"));
            QCOMPARE(m_window->statusBar()->currentMessage(), QStringLiteral("Új kitöltés"));
        }
        // A return begun anew or read from outside has no file of its own.
        const bool replaced = (command == QLatin1String("Ctrl+N") || command == QLatin1String("Ctrl+I"))
            && answer != QStringLiteral("Mégse");
        QCOMPARE(m_window->windowTitle(),
                 replaced ? QStringLiteral("VKT10002 – új kitöltés[*]")
                          : QStringLiteral("VKT10002 – %1[*]").arg(QFileInfo(client).fileName()));
    }

    // The title names the file in use and carries the unsaved mark while the
    // return differs from what was saved; the status line says "Módosítva".
    void titleCarriesTheFileAndTheUnsavedMark()
    {
        QCOMPARE(m_window->windowTitle(), QStringLiteral("VKT10002 – VKT10002.txt[*]"));
        QVERIFY(!m_window->isWindowModified());
        QWidget *row916 = m_window->control(u"PBNumEdit7");
        row916->setFocus();
        QTest::keyClicks(row916, QStringLiteral("5"));
        QTRY_VERIFY(m_window->isWindowModified());
        QCOMPARE(m_window->statusBar()->currentMessage(), QStringLiteral("Módosítva"));

        const QString path = m_dir.filePath(QStringLiteral("kovacs_kft.txt"));
        run("Mentsmsknt1", {file(path), password(QStringLiteral("titok"))});
        QCOMPARE(m_window->windowTitle(), QStringLiteral("VKT10002 – kovacs_kft.txt[*]"));
        QVERIFY(!m_window->isWindowModified());
        QVERIFY(m_window->statusBar()->currentMessage().startsWith(QStringLiteral("Mentve: ")));

        // A change typed and taken back leaves the return as saved.
        row916->setFocus();
        QTest::keyClicks(row916, QStringLiteral("7"));
        QTRY_VERIFY(m_window->isWindowModified());
        QTest::keyClick(row916, Qt::Key_Backspace);
        QTRY_VERIFY(!m_window->isWindowModified());
    }

    // The save asks the password twice, masked; two different ones are
    // refused in the dialog. Saved once, the next save offers it again.
    void savePasswordIsTypedTwice()
    {
        const QString path = m_dir.filePath(QStringLiteral("jelszavas.txt"));
        setName(QStringLiteral("Jelszavas Kft."));
        QString problem;
        run("Mentsmsknt1", {file(path), [&](QDialog *d) {
                                auto *dialog = qobject_cast<PasswordDialog *>(d);
                                QVERIFY2(dialog, "the two-entry password dialog did not come up");
                                QCOMPARE(dialog->entry()->echoMode(), QLineEdit::Password);
                                QCOMPARE(dialog->repeat()->echoMode(), QLineEdit::Password);
                                QVERIFY(!dialog->knownLabel());
                                QTest::keyClicks(dialog->entry(), QStringLiteral("egy"));
                                QTest::keyClicks(dialog->repeat(), QStringLiteral("egi"));
                                QTest::keyClick(dialog->repeat(), Qt::Key_Return);
                                QVERIFY(dialog->isVisible()); // refused, the dialog stays
                                problem = dialog->problemLabel()->text();
                                QVERIFY(!QFile::exists(path));
                                // "Jelszó megjelenítése" shows both in clear.
                                QTest::mouseClick(dialog->showPassword(), Qt::LeftButton, {},
                                                  QPoint(4, dialog->showPassword()->height() / 2));
                                QCOMPARE(dialog->entry()->echoMode(), QLineEdit::Normal);
                                QCOMPARE(dialog->repeat()->echoMode(), QLineEdit::Normal);
                                QTest::keyClicks(dialog->entry(), QStringLiteral("egy"));
                                QTest::keyClicks(dialog->repeat(), QStringLiteral("egy"));
                                QTest::keyClick(dialog->repeat(), Qt::Key_Return);
                            }});
        QCOMPARE(problem, QStringLiteral("A két jelszó nem egyezik. Írja be újra mindkettőt."));
        QVERIFY(QFile::exists(path));

        setName(QStringLiteral("Jelszavas Kft. új címmel"));
        run("Kitltsmentse1", {[&](QDialog *d) {
                auto *dialog = qobject_cast<PasswordDialog *>(d);
                QVERIFY(dialog);
                QVERIFY(dialog->knownLabel());
                QCOMPARE(dialog->entry()->text(), QStringLiteral("egy"));
                QCOMPARE(dialog->repeat()->text(), QStringLiteral("egy"));
                QCOMPARE(dialog->entry()->echoMode(), QLineEdit::Password);
                QTest::keyClick(dialog->entry(), Qt::Key_Return);
            }});
        setName(QStringLiteral("gépelt"));
        run("Kitltttrlapbetltse1", {question(QStringLiteral("Nem")), password(QStringLiteral("egy"))});
        QCOMPARE(name(), QStringLiteral("Jelszavas Kft. új címmel"));
    }

    // The password offered again is the user's to know, not the session's:
    // it cannot be shown, typing starts a new one, the process cannot be
    // dumped while the program holds it, and "Új kitöltés" forgets it.
    void offeredPasswordIsNeverShown()
    {
        const QString path = m_dir.filePath(QStringLiteral("rejtett.txt"));
        setName(QStringLiteral("Rejtett Kft."));
        QVERIFY(!m_window->fillings()->holdsPassword());
        run("Mentsmsknt1", {file(path), password(QStringLiteral("titok"))});
        QVERIFY(m_window->fillings()->holdsPassword());
        QVERIFY(!HeldPassword::processDumpable());

        setName(QStringLiteral("Rejtett Kft. újra"));
        QString shownAfterTyping;
        run("Kitltsmentse1", {[&](QDialog *d) {
                auto *dialog = qobject_cast<PasswordDialog *>(d);
                QVERIFY(dialog);
                QVERIFY(dialog->holdsOffered());
                QCOMPARE(dialog->entry()->text(), QStringLiteral("titok")); // pre-filled, masked
                QVERIFY(!dialog->showPassword()->isEnabled());
                QVERIFY(!dialog->showPassword()->isChecked());
                // Neither a click nor a tick set from outside shows it.
                QTest::mouseClick(dialog->showPassword(), Qt::LeftButton, {},
                                  QPoint(4, dialog->showPassword()->height() / 2));
                dialog->showPassword()->setChecked(true);
                for (QLineEdit *entry : {dialog->entry(), dialog->repeat()})
                    QCOMPARE(entry->echoMode(), QLineEdit::Password);
                dialog->showPassword()->setChecked(false);
                // A key at the end of the repeated entry: both start anew,
                // and what is shown then is only what was typed.
                QTest::keyClick(dialog->repeat(), Qt::Key_End);
                QTest::keyClick(dialog->repeat(), Qt::Key_Backspace);
                QVERIFY(!dialog->holdsOffered());
                QCOMPARE(dialog->entry()->text(), QString());
                QCOMPARE(dialog->repeat()->text(), QString());
                QVERIFY(dialog->showPassword()->isEnabled());
                QTest::keyClicks(dialog->entry(), QStringLiteral("masik"));
                QTest::mouseClick(dialog->showPassword(), Qt::LeftButton, {},
                                  QPoint(4, dialog->showPassword()->height() / 2));
                QCOMPARE(dialog->entry()->echoMode(), QLineEdit::Normal);
                shownAfterTyping = dialog->entry()->displayText();
                QTest::keyClicks(dialog->repeat(), QStringLiteral("masik"));
                QTest::keyClick(dialog->repeat(), Qt::Key_Return);
            }});
        QCOMPARE(shownAfterTyping, QStringLiteral("masik"));

        // Too long a password is refused as the load prompt refuses it, not cut.
        setName(QStringLiteral("Rejtett Kft. harmadszor"));
        int kept = 0;
        run("Kitltsmentse1", {[&](QDialog *d) {
                auto *dialog = qobject_cast<PasswordDialog *>(d);
                QVERIFY(dialog);
                QTest::keyClick(dialog->entry(), Qt::Key_Backspace);
                QTest::keyClicks(dialog->entry(), QString(PasswordDialog::kMaxLength + 5, u'h'));
                kept = int(dialog->entry()->text().size());
                dialog->reject();
            }});
        QCOMPARE(kept, PasswordDialog::kMaxLength);

        // A new return: nothing is held, nothing offered.
        run("UjKitoltes1", {question(QStringLiteral("Nem"))});
        QVERIFY(!m_window->fillings()->holdsPassword());
        QVERIFY(HeldPassword::processDumpable());
        run("Mentsmsknt1", {file(m_dir.filePath(QStringLiteral("uj.txt"))), [&](QDialog *d) {
                                auto *dialog = qobject_cast<PasswordDialog *>(d);
                                QVERIFY(dialog);
                                QVERIFY(!dialog->knownLabel());
                                QVERIFY(!dialog->holdsOffered());
                                QCOMPARE(dialog->entry()->text(), QString());
                                dialog->reject();
                            }});
    }

    // "Mégsem" or Esc at the load prompt: nothing changes, nothing is said.
    void cancelAtTheLoadPromptSaysNothing()
    {
        const QString path = m_dir.filePath(QStringLiteral("megse.txt"));
        setName(QStringLiteral("Mentett"));
        run("Mentsmsknt1", {file(path), password(QStringLiteral("egy"))});
        setName(QStringLiteral("gépelt"));
        uitest::ErrorRecorder errors;
        const Answer byEsc = [](QDialog *d) {
            auto *prompt = qobject_cast<PromptDialog *>(d);
            QVERIFY(prompt);
            QTest::keyClick(prompt->entry(), Qt::Key_Escape);
        };
        const Answer byButton = [](QDialog *d) {
            auto *prompt = qobject_cast<PromptDialog *>(d);
            QVERIFY(prompt);
            QTest::mouseClick(prompt->cancelButton(), Qt::LeftButton);
        };
        for (const Answer &cancel : {byEsc, byButton}) {
            run("Kitltttrlapbetltse1", {question(QStringLiteral("Nem")), cancel}); // a notice would fail the run
            QCOMPARE(name(), QStringLiteral("gépelt"));
            QCOMPARE(errors.messages, QStringList());
            QTRY_VERIFY(m_window->isWindowModified());
        }
    }

    // Client 1 open, client 3's return imported: Ctrl+S asks where (in
    // client 1's folder, under client 3's name), no password is offered,
    // and client 1's filling stays byte for byte.
    void importedReturnIsSavedWhereTheUserSays()
    {
        const QString client1 = m_dir.filePath(QStringLiteral("elso_ugyfel.txt"));
        setName(QStringLiteral("Első Ügyfél Kft."));
        run("Mentsmsknt1", {file(client1), password(QStringLiteral("egy"))});
        const QByteArray before = readBytes(client1);
        const QString exported = m_dir.filePath(QStringLiteral("harmadik.json"));
        {
            auto other = uitest::newReturn();
            other->field(u"Edit1").setText(QStringLiteral("Harmadik Ügyfél Bt."));
            storage::exportToFile(*other, exported);
        }
        pressKeys("Ctrl+I", {file(exported)});
        QCOMPARE(name(), QStringLiteral("Harmadik Ügyfél Bt."));
        QCOMPARE(m_window->windowTitle(), QStringLiteral("VKT10002 – új kitöltés[*]"));

        const QString client3 = m_dir.filePath(QStringLiteral("harmadik_ugyfel_bt.txt"));
        QString proposed, prompt;
        pressKeys("Ctrl+S",
                  {[&](QDialog *d) {
            auto *dialog = qobject_cast<QFileDialog *>(d);
            QVERIFY2(dialog, "Ctrl+S did not ask where");
            proposed = QDir(dialog->directory())
                           .filePath(dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->text());
            uitest::typeFileName(d, client3);
                   },
                   [&](QDialog *d) {
            auto *dialog = qobject_cast<PasswordDialog *>(d);
            QVERIFY(dialog);
            prompt = dialog->promptLabel()->text();
            QVERIFY(!dialog->knownLabel()); // client 1's password is not offered
            QCOMPARE(dialog->entry()->text(), QString());
            uitest::typePassword(d, QStringLiteral("harom"));
                  }});
        QCOMPARE(proposed, client3);
        QCOMPARE(prompt,
                 QStringLiteral("Jelszó a(z) „harmadik_ugyfel_bt.txt” kitöltéshez (a későbbi "
                                "visszatöltésnél kell majd):"));
        QCOMPARE(readBytes(client1), before);
        QVERIFY(QFile::exists(client3));
        QCOMPARE(m_window->windowTitle(), QStringLiteral("VKT10002 – harmadik_ugyfel_bt.txt[*]"));
        QVERIFY(!m_window->isWindowModified());
    }

    // "Új kitöltés" after a filling was loaded: Ctrl+S asks where; given up
    // there, nothing is written.
    void newReturnIsSavedWhereTheUserSays()
    {
        const QString client1 = m_dir.filePath(QStringLiteral("betoltott.txt"));
        setName(QStringLiteral("Betöltött Kft."));
        run("Mentsmsknt1", {file(client1), password(QStringLiteral("egy"))});
        run("Megnyits1", {file(client1), password(QStringLiteral("egy"))});
        const QByteArray before = readBytes(client1);
        pressKeys("Ctrl+N", {});
        QCOMPARE(m_window->windowTitle(), QStringLiteral("VKT10002 – új kitöltés[*]"));
        setName(QStringLiteral("Új Ügyfél"));
        pressKeys("Ctrl+S", {[](QDialog *d) {
                      QVERIFY2(qobject_cast<QFileDialog *>(d), "Ctrl+S did not ask where");
                      d->reject();
                  }});
        QCOMPARE(readBytes(client1), before);
        QCOMPARE(m_window->windowTitle(), QStringLiteral("VKT10002 – új kitöltés[*]"));
    }

    // Saving over a filling that is not this return's own asks first; "Nem"
    // keeps it, "Igen" replaces it (with a password of its own).
    void savingOverAnotherFillingAsks()
    {
        const QString other = m_dir.filePath(QStringLiteral("masik_ugyfel.txt"));
        setName(QStringLiteral("Másik Ügyfél"));
        run("Mentsmsknt1", {file(other), password(QStringLiteral("egy"))});
        const QByteArray before = readBytes(other);
        pressKeys("Ctrl+N", {});
        setName(QStringLiteral("Új Ügyfél"));
        QString asked;
        pressKeys("Ctrl+S", {file(other), question(QStringLiteral("Nem"), &asked)});
        QCOMPARE(asked,
                 QStringLiteral("A(z) „masik_ugyfel.txt” már létezik. Lecseréli?\n\n")
                     + QDir::toNativeSeparators(other));
        QCOMPARE(readBytes(other), before);
        pressKeys("Ctrl+S", {file(other), question(QStringLiteral("Igen")), password(QStringLiteral("uj"))});
        QVERIFY(readBytes(other) != before);
        // Its own file now: saved again without a question.
        setName(QStringLiteral("Új Ügyfél Kft."));
        pressKeys("Ctrl+S", {password(QStringLiteral("uj"))});
    }

    // A wrong password is said in the prompt, which stays for the right one.
    void wrongPasswordThenTheRightOneLoads()
    {
        const QString path = m_dir.filePath(QStringLiteral("jelszo_probak.txt"));
        setName(QStringLiteral("Próbált Kft."));
        run("Mentsmsknt1", {file(path), password(QStringLiteral("egy"))});
        pressKeys("Ctrl+N", {});
        QString label, problem;
        pressKeys("Ctrl+O", {file(path), [&](QDialog *d) {
                                 auto *prompt = qobject_cast<PromptDialog *>(d);
                                 QVERIFY(prompt);
                                 label = prompt->promptLabel()->text();
                                 QTest::keyClicks(prompt->entry(), QStringLiteral("rossz"));
                                 QTest::keyClick(prompt->entry(), Qt::Key_Return);
                                 QVERIFY(prompt->isVisible()); // asked again in place
                                 problem = prompt->problemLabel()->text();
                                 QCOMPARE(prompt->entry()->text(), QString());
                                 QTest::keyClicks(prompt->entry(), QStringLiteral("egy"));
                                 QTest::keyClick(prompt->entry(), Qt::Key_Return);
                             }});
        QCOMPARE(label, QStringLiteral("Jelszó a(z) „jelszo_probak.txt” kitöltéshez:"));
        QCOMPARE(problem, QStringLiteral("Hibás jelszó – még 2 próbálkozás"));
        QCOMPARE(name(), QStringLiteral("Próbált Kft."));
        QCOMPARE(m_window->windowTitle(), QStringLiteral("VKT10002 – jelszo_probak.txt[*]"));
    }

    // Every try wrong: the notice ends the command, nothing changes.
    void wrongPasswordEveryTimeEndsTheLoad()
    {
        const QString path = m_dir.filePath(QStringLiteral("harom_proba.txt"));
        setName(QStringLiteral("Mentett"));
        run("Mentsmsknt1", {file(path), password(QStringLiteral("egy"))});
        setName(QStringLiteral("gépelt"));
        QString shown;
        run("Kitltttrlapbetltse1",
            {question(QStringLiteral("Nem")),
             [](QDialog *d) {
            auto *prompt = qobject_cast<PromptDialog *>(d);
            QVERIFY(prompt);
            for (int i = 0; i < storage::passwordTries; ++i) {
                QTest::keyClicks(prompt->entry(), QStringLiteral("rossz"));
                QTest::keyClick(prompt->entry(), Qt::Key_Return);
            }
             },
             notice(&shown)});
        QCOMPARE(shown, QStringLiteral("Hibás jelszó!           ."));
        QCOMPARE(name(), QStringLiteral("gépelt"));
    }

    // Enter typed just before the unsaved question came up answers nothing: the work is not saved, the command does not
    // go on; "Mégse" is the question's default.
    void keyTypedBeforeTheQuestionDoesNotAnswerIt()
    {
        const QString path = m_dir.filePath(QStringLiteral("elore_gepelt.txt"));
        setName(QStringLiteral("Mentett Kft."));
        run("Mentsmsknt1", {file(path), password(QStringLiteral("egy"))});
        const QByteArray before = readBytes(path);
        setName(QStringLiteral("gépelt"));
        QTRY_VERIFY(m_window->isWindowModified());
        QString defaultButton;
        pressKeys("Ctrl+N", {[&](QDialog *d) {
                      auto *box = qobject_cast<QMessageBox *>(d);
                      QVERIFY2(box, "the unsaved question did not come up");
                      defaultButton = box->defaultButton()->text();
                      // The key arrives as the question comes up: ignored, or
                      // on a machine slow enough, "Mégse".
                      QTest::keyClick(box, Qt::Key_Return);
                      if (box->isVisible()) {
                          uitest::waitUntilQuestionTakesKeys();
                          QTest::keyClick(box, Qt::Key_Escape);
                      }
                  }});
        QCOMPARE(defaultButton, QStringLiteral("&Mégse"));
        QCOMPARE(readBytes(path), before);
        QCOMPARE(name(), QStringLiteral("gépelt"));
        QVERIFY(m_window->isWindowModified());
        // Once up, its letters answer it: "N" gives the typed work up.
        pressKeys("Ctrl+N", {[](QDialog *d) {
                      uitest::waitUntilQuestionTakesKeys();
                      QTest::keyClick(d, Qt::Key_N);
                  }});
        QCOMPARE(name(), QString());
        QCOMPARE(readBytes(path), before);
    }
};

QTEST_MAIN(TestFillings)
#include "tst_fillings.moc"
