/*
 * Builds the window tests' shared set-up and their input helpers. showWindow makes a fresh return
 * with the Hungarian regional settings, fills it through writeEntries and opens a MainWindow over
 * it. ErrorRecorder and BeepCounter swap the error and beep presenters for lambdas that record
 * into their own members, and put an empty presenter back when they are destroyed. The remaining
 * functions type keys into whatever has focus, or answer modal dialogs from a timer that polls for
 * them. whenModal is called before the code that opens the dialog, so the poll is already running
 * while the dialog is up.
 */
#include "uitest.h"

#include "returnwrites.h"
#include "rules/rules.h"
#include "ui/dialogs.h"
#include "ui/errorbox.h"
#include "ui/mainwindow.h"
#include "ui/passworddialog.h"

#include <QApplication>
#include <QColor>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QSize>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace uitest {

// Each call makes an independent return in its start-up state, so no test sees another's writes.
std::unique_ptr<vkt::ReturnModel> newReturn() { return vkt::rules::createReturn(vkt::RegionalSettings::hungarian()); }

bool showWindow(std::unique_ptr<vkt::ReturnModel> &model, std::unique_ptr<vkt::ui::MainWindow> &window,
                const QStringList &entries, const QSize &size)
{
    model = newReturn();
    writeEntries(*model, entries);
    // The entries are written before the window is built, so the window opens over the filled
    // return rather than over the start-up one.
    window = std::make_unique<vkt::ui::MainWindow>(*model);
    if (size.isValid())
        window->resize(size);
    window->show();
    // False when the window did not become active before QTest's timeout; init() turns that into a
    // failed test.
    return QTest::qWaitForWindowActive(window.get());
}

ErrorRecorder::ErrorRecorder()
{
    // The lambda captures this, so only messages shown while this recorder lives reach its list.
    vkt::ui::setErrorPresenter([this](QWidget *, const QString &text) { messages.append(text); });
}

// Replaces the lambda that points at this object before the object goes away.
ErrorRecorder::~ErrorRecorder() { vkt::ui::setErrorPresenter({}); }

BeepCounter::BeepCounter()
{
    vkt::ui::setBeepPresenter([this] { ++count; });
}

BeepCounter::~BeepCounter() { vkt::ui::setBeepPresenter({}); }

QString spaced(const QString &text)
{
    QString t = text;
    return t.replace(QChar(0x00A0), QLatin1Char(' '));
}

QString grouped(const QString &text)
{
    QString t = text;
    return t.replace(QLatin1Char(' '), QChar(0x00A0));
}

void typeText(QWidget *widget, const QString &text)
{
    for (const QChar c : text) {
        // ASCII goes through keyClick; any other character, such as "Ж", comes as a key event that
        // carries only its text.
        if (c.unicode() < 128)
            QTest::keyClick(widget, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// The 50 ms beyond the dialog's own guard time is a margin so the first key is not swallowed.
void waitUntilQuestionTakesKeys() { QTest::qWait(vkt::ui::QuestionDialog::kKeyGuardMs + 50); }

void whenModal(const std::function<void(QDialog *)> &act)
{
    // Parented to the application so it outlives this call; it polls every 10 ms for at most 300
    // ticks, about three seconds.
    auto *timer = new QTimer(qApp);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, act, left = 300]() mutable {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        const bool up = dialog && dialog->isVisible();
        // The timer stops on the first tick that finds a visible dialog, so act runs at most once.
        if (up || --left <= 0) {
            timer->stop();
            timer->deleteLater();
        }
        if (up)
            act(dialog);
        else if (left <= 0)
            qWarning("no modal dialog came up");
    });
    timer->start();
}

double contrast(const QColor &a, const QColor &b)
{
    auto luminance = [](const QColor &c) {
        auto channel = [](double v) {
            v /= 255.0;
            // Turns a 0–255 channel into linear light: 255 gives 1.0 and 0 gives 0.
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
    };
    const double la = luminance(a), lb = luminance(b);
    // White on black gives (1 + 0.05) / (0 + 0.05) = 21; a colour against itself gives 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

void press(const QString &keys)
{
    for (const QString &token : keys.split(u' ', Qt::SkipEmptyParts)) {
        // Only the first key of each parsed token is used, so "Ctrl+S" is a single press.
        const QKeyCombination key = QKeySequence::fromString(token, QKeySequence::PortableText)[0];
        // An open drop-down menu takes the keys first.
        QWidget *focus =
            QApplication::activePopupWidget() ? QApplication::activePopupWidget() : QApplication::focusWidget();
        // On failure QVERIFY2 fails the test and returns from press, skipping the keys that are
        // left.
        QVERIFY2(focus, "no widget has the focus");
        // The Shift modifier is passed on together with the back-tab key.
        const bool backtab = key.key() == Qt::Key_Tab && (key.keyboardModifiers() & Qt::ShiftModifier);
        QTest::keyClick(focus, backtab ? Qt::Key_Backtab : key.key(), key.keyboardModifiers());
    }
}

} // namespace uitest

namespace uitest {

void typeFileName(QDialog *dialog, const QString &path)
{
    auto *files = qobject_cast<QFileDialog *>(dialog);
    QVERIFY2(files, "the file dialog did not come up");
    // Found by object name; only a file dialog that Qt draws itself has this field.
    auto *name = files->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    QVERIFY2(name, "the file dialog has no name field");
    name->setText(path);
    // The path is not typed key by key; it is set in one step and the dialog is accepted.
    dialog->accept(); // as Enter in the name field does
}

void typePassword(QDialog *dialog, const QString &password)
{
    QLineEdit *last = nullptr;
    // The single entry of PromptDialog gets the keys; PasswordDialog's two entries are cleared
    // first so earlier text is not kept.
    if (auto *prompt = qobject_cast<vkt::ui::PromptDialog *>(dialog)) {
        last = prompt->entry();
        QTest::keyClicks(last, password);
    } else if (auto *twice = qobject_cast<vkt::ui::PasswordDialog *>(dialog)) {
        for (QLineEdit *entry : {twice->entry(), twice->repeat()}) {
            entry->clear();
            QTest::keyClicks(entry, password);
        }
        last = twice->repeat();
    }
    QVERIFY2(last, "no password prompt came up");
    // Esc cancels the prompt when the password is empty; otherwise Return is pressed in the last
    // entry filled.
    QTest::keyClick(last, password.isEmpty() ? Qt::Key_Escape : Qt::Key_Return);
}

} // namespace uitest
