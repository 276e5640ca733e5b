#pragma once

#include <QDialog>
#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vkt::ui {

// The password of a save: typed twice, masked, in one dialog, with the tick
// box "Jelszó megjelenítése" that shows both entries in clear. "OK" (Enter)
// takes the password only when the two entries are the same and not empty;
// otherwise the dialog says why and stays. "Mégsem", Esc and the close box
// cancel. When the filling already has a password from this run (it was
// loaded or saved under it), the dialog says so and both entries start
// with it, masked: "Jelszó megjelenítése" stays off and disabled for it,
// and the first key, paste or drop into either entry empties both, so that
// what is then typed (and may be shown) is a new password. Characters
// outside Windows-1250 are dropped from what is typed, as in the other
// password prompts; a key or paste beyond 255 characters is refused with
// the load prompt's message.
class PasswordDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kMaxLength = 255;

    PasswordDialog(const QString &caption, const QString &prompt, const QString &known, QWidget *parent = nullptr);

    QString password() const;
    QLineEdit *entry() const { return m_entry; }
    QLineEdit *repeat() const { return m_repeat; }
    QCheckBox *showPassword() const { return m_show; }
    QLabel *promptLabel() const { return m_prompt; }
    QLabel *knownLabel() const { return m_known; } // nullptr when nothing is known
    QLabel *problemLabel() const { return m_problem; }
    QPushButton *okButton() const { return m_ok; }
    QPushButton *cancelButton() const { return m_cancel; }

    void accept() override;
    // Whether the entries still hold the offered password.
    bool holdsOffered() const { return m_offered; }

    // Shows the dialog modally; true after a password was taken, which is
    // then in `password` (it starts with the known one, "" for none).
    static bool ask(const QString &caption, const QString &prompt, QString &password, QWidget *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void forgetOffered();

    bool m_offered = false;
    QLabel *m_prompt;
    QLabel *m_known = nullptr;
    QLineEdit *m_entry;
    QLineEdit *m_repeat;
    QCheckBox *m_show;
    QLabel *m_problem;
    QPushButton *m_ok;
    QPushButton *m_cancel;
};

} // namespace vkt::ui
