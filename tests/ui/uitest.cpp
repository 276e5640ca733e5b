/*
 * Helpers shared by the UI tests. They build a return with Hungarian settings and redirect error
 * messages and beeps into a recorder while it lives. They also swap ordinary and no-break spaces,
 * type text as key events, and act on a modal dialog once it appears.
 */
#include "uitest.h"

#include "rules/rules.h"
#include "ui/errorbox.h"

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>

namespace uitest {

std::unique_ptr<vkt::ReturnModel> newReturn()
{
    return vkt::rules::createReturn(vkt::RegionalSettings::hungarian());
}

ErrorRecorder::ErrorRecorder()
{
    vkt::ui::setErrorPresenter([this](QWidget *, const QString &text) { messages.append(text); });
}

ErrorRecorder::~ErrorRecorder()
{
    // Clearing the presenter keeps the lambda, which captures this, from outliving the recorder.
    vkt::ui::setErrorPresenter({});
}

BeepCounter::BeepCounter()
{
    vkt::ui::setBeepPresenter([this] { ++count; });
}

BeepCounter::~BeepCounter()
{
    vkt::ui::setBeepPresenter({});
}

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
        // Non-ASCII characters go as text-only events with Key_unknown.
        if (c.unicode() < 128)
            QTest::keyClick(widget, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

void whenModal(std::function<void(QDialog *)> act)
{
    auto *timer = new QTimer(qApp);
    timer->setInterval(10);
    // Checks every 10 ms for 300 ticks, about 3 s. It must be armed before the dialog opens, since
    // the dialog's exec() blocks and this timer then runs inside that dialog's event loop.
    QObject::connect(timer, &QTimer::timeout, [timer, act, left = 300]() mutable {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        const bool up = dialog && dialog->isVisible();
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

} // namespace uitest
