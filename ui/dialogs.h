#pragma once

#include "model/interaction.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QFont>
#include <QMessageBox>
#include <QString>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace vkt::ui {

// Dialog units of a font: a horizontal unit is a quarter of the average width
// of the letters A-Z and a-z, a vertical unit an eighth of the font height.
struct DialogUnits {
    int averageWidth = 0;
    int height = 0;
    static DialogUnits of(const QFont &font);
    int x(int units) const { return (units * averageWidth + 2) / 4; }
    int y(int units) const { return (units * height + 4) / 8; }
};

// The font of the dialogs: the system's message-box font.
QFont dialogFont();

// A key or a paste that would make a password entry longer than `longest`
// characters is refused whole, with a beep and "A jelszó legfeljebb N
// karakter lehet." beside the entry, instead of being cut without a word.
void refuseLongerThan(QLineEdit *entry, int longest);

// The password prompt: a caption, a prompt and one entry of at most 255
// characters that shows what is typed. "OK" (Enter) accepts; "Mégsem", Esc and
// the close box cancel. The entry starts with the given text, all selected.
// Characters outside Windows-1250 are dropped from what is typed or pasted,
// with a beep: the password is taken as Windows-1250 bytes.
//
// With a judge, "OK" first asks it: a text it refuses is said under the
// entry ("Hibás jelszó – még 2 próbálkozás"), the entry is emptied and the
// dialog stays, until `tries` texts were refused; then the dialog closes as
// refused.
class PromptDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kMaxLength = 255;
    using Judge = std::function<QString(const QString &)>;

    PromptDialog(const QString &caption, const QString &prompt, const QString &text, QWidget *parent = nullptr,
                 Judge judge = {}, int tries = 1);

    QString text() const;
    QLabel *promptLabel() const { return m_prompt; }
    QLineEdit *entry() const { return m_entry; }
    QPushButton *okButton() const { return m_ok; }
    QPushButton *cancelButton() const { return m_cancel; }
    QLabel *problemLabel() const { return m_problem; } // nullptr without a judge
    // Whether the dialog closed because the judge refused its last try.
    bool refused() const { return m_refused; }

    void accept() override;

    // Shows the dialog modally. Returns true after "OK" and sets text to the
    // entry's content; returns false otherwise and leaves text unchanged.
    static bool ask(const QString &caption, const QString &prompt, QString &text, QWidget *parent = nullptr);

private:
    QLabel *m_prompt;
    QLineEdit *m_entry;
    QPushButton *m_ok;
    QPushButton *m_cancel;
    QLabel *m_problem = nullptr;
    Judge m_judge;
    int m_triesLeft;
    bool m_refused = false;
};

// The information message: caption "Információ", the information icon, the
// message in bold Verdana and one "OK" button that Enter and Esc press too.
class NoticeDialog : public QDialog {
    Q_OBJECT
public:
    explicit NoticeDialog(const QString &message, QWidget *parent = nullptr);

    QLabel *iconLabel() const { return m_icon; }
    QLabel *messageLabel() const { return m_message; }
    QPushButton *okButton() const { return m_ok; }

    // Shows the message modally and returns when it is closed.
    static void inform(const QString &message, QWidget *parent = nullptr);

private:
    QLabel *m_icon;
    QLabel *m_message;
    QPushButton *m_ok;
};

// A question with "&Igen", "&Nem" and "&Mégse"; "Mégse" is the default
// and Esc and the close box press it too. Keys reach the question only
// once it has been shown for kKeyGuardMs: a key typed for the window just
// before the question came up (an Enter, a letter) answers nothing.
class QuestionDialog : public QMessageBox {
    Q_OBJECT
public:
    static constexpr int kKeyGuardMs = 300;

    QuestionDialog(const QString &caption, const QString &message, QWidget *parent = nullptr);

    // Shows the question modally and returns the answer.
    static vkt::Interaction::Answer ask(const QString &caption, const QString &message, QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QElapsedTimer m_shown;
};

// The dialogs of the desktop program for the commands.
class WidgetDialogs : public vkt::Interaction {
public:
    explicit WidgetDialogs(QWidget *parent = nullptr) : m_parent(parent) {}
    bool prompt(const QString &caption, const QString &label, QString &text) override;
    // The two-entry PasswordDialog.
    bool newPassword(const QString &caption, const QString &label, QString &text) override;
    void notice(const QString &message) override;
    bool printDespiteFindings(const std::vector<Finding> &findings) override;
    Answer question(const QString &caption, const QString &message) override;
    // The PromptDialog with the judge: a refused password is said in it.
    Judged judgedPrompt(const QString &caption, const QString &label, int tries,
                        const std::function<QString(const QString &)> &judge) override;
    // Qt's own file dialog, filter "Kitöltések (*.txt)", or "Bevallás
    // csereformátumban (*.json)" for the export and import; the folders of
    // the recent fillings are its history, and "Megnyitás…" starts in the
    // newest one's folder.
    QString chooseFile(FileChoice choice, const QString &caption, const QString &startPath,
                       const QStringList &recent) override;
    QStringList chooseScans(const QString &caption, const QString &startPath) override;

private:
    QWidget *m_parent;
};

} // namespace vkt::ui
