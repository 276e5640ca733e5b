#include "ui/errorbox.h"

#include <QApplication>
#include <QMessageBox>

namespace vkt::ui {

namespace {
ErrorPresenter &presenter()
{
    static ErrorPresenter p;
    return p;
}
BeepPresenter &beeper()
{
    static BeepPresenter b;
    return b;
}
} // namespace

void beep()
{
    if (beeper())
        beeper()();
    else
        QApplication::beep();
}

void setBeepPresenter(BeepPresenter b)
{
    beeper() = std::move(b);
}

void setErrorPresenter(ErrorPresenter p)
{
    presenter() = std::move(p);
}

void showErrorBox(QWidget *parent, const QString &message)
{
    const QString text = boxMessage(message);
    try {
        if (presenter()) {
            presenter()(parent, text);
            return;
        }
        QMessageBox box(QMessageBox::Critical, applicationTitle(), text, QMessageBox::Ok, parent);
        box.exec();
    } catch (...) {
        // Showing the failure must not fail in turn.
    }
}

} // namespace vkt::ui
