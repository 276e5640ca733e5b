#pragma once

#include <QDialog>
#include <QStringList>

class QLabel;
class QPushButton;

namespace vkt::ui {

// "Névjegy": what the program is (its name, version and licence), which form
// it fills (code and tax year), who issues it, and the libraries it runs on
// with their versions. One "OK" button, which Enter and Esc press too.
class AboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit AboutDialog(QWidget *parent = nullptr);

    // The lines of the dialog's text, as plain text, in the order shown.
    static QStringList lines();

    QLabel *textLabel() const { return m_text; }
    QPushButton *okButton() const { return m_ok; }

    // Shows the dialog modally and returns when it is closed.
    static void present(QWidget *parent);

private:
    QLabel *m_text;
    QPushButton *m_ok;
};

} // namespace vkt::ui
