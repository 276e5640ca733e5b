/*
 * Asks for a password twice in a modal dialog whose two masked entries may start filled with a
 * known password. m_offered records whether they still hold it: the event filter, and textEdited
 * as a second path, call forgetOffered before the first real edit, which empties both entries and
 * turns the show box back on. accept checks the length, then emptiness, then whether the entries
 * match. It keeps the dialog open with a message until all three pass. ask builds the dialog, runs
 * it modally, copies the result out and deletes it.
 */
#include "ui/passworddialog.h"

#include "ui/dialogs.h"
#include "ui/errorbox.h"

#include <QCheckBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>

namespace vkt::ui {

// CustomizeWindowHint with only the title, system menu and close hints leaves the frame without
// minimise, maximise or help buttons.
PasswordDialog::PasswordDialog(const QString &caption, const QString &prompt, const QString &known, QWidget *parent)
    : QDialog(parent,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                  | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("PasswordDialog"));
    setWindowTitle(caption);
    setFont(dialogFont());
    auto *column = new QVBoxLayout(this);

    m_prompt = new QLabel(prompt, this);
    m_prompt->setTextFormat(Qt::PlainText);
    column->addWidget(m_prompt);
    if (!known.isEmpty()) {
        m_known = new QLabel(QStringLiteral("A kitöltést ebben a futásban már ezzel a jelszóval töltötte be vagy "
                                            "mentette; az OK megtartja."),
                             this);
        m_known->setTextFormat(Qt::PlainText);
        m_known->setWordWrap(true);
        column->addWidget(m_known);
    }

    auto *form = new QFormLayout;
    // Called twice, so both entries get the same prefill, filter, edit hook and limits; it
    // captures form and known by reference and must run while they exist.
    const auto makeEntry = [&](const QString &label) {
        auto *entry = new QLineEdit(this);
        entry->setEchoMode(QLineEdit::Password);
        entry->setText(known);
        // The dialog's eventFilter sees keys, pastes and drops before the entry applies them, so
        // it can empty the entries first.
        entry->installEventFilter(this);
        // The offered password is never edited: the first edit starts anew.
        connect(entry, &QLineEdit::textEdited, this, [this] {
            if (m_offered)
                forgetOffered();
        });
        keepEncodable(entry); // the password is taken as Windows-1250 bytes
        refuseLongerThan(entry, kMaxLength);
        // Room for about 32 average characters regardless of the dialog font.
        entry->setMinimumWidth(fontMetrics().averageCharWidth() * 32);
        form->addRow(label, entry);
        return entry;
    };
    m_entry = makeEntry(QStringLiteral("&Jelszó:"));
    m_repeat = makeEntry(QStringLiteral("Jelszó &még egyszer:"));
    column->addLayout(form);

    m_show = new QCheckBox(QStringLiteral("Jelszó me&gjelenítése"), this);
    connect(m_show, &QCheckBox::toggled, this, [this](bool shown) {
        // While the offered password is held the mode stays Password even if the box were ticked.
        const auto mode = shown && !m_offered ? QLineEdit::Normal : QLineEdit::Password;
        m_entry->setEchoMode(mode);
        m_repeat->setEchoMode(mode);
    });
    column->addWidget(m_show);
    // A password the program offers again is the user's to know, not the
    // session's: it is never shown in clear.
    m_offered = !known.isEmpty();
    m_show->setEnabled(!m_offered);

    // Why "OK" did not take the password; empty until it did not.
    m_problem = new QLabel(this);
    m_problem->setObjectName(QStringLiteral("PasswordProblem"));
    m_problem->setTextFormat(Qt::PlainText);
    m_problem->setWordWrap(true);
    // Only WindowText changes, so the problem text shows in dark red on the normal background.
    QPalette warning = m_problem->palette();
    warning.setColor(QPalette::WindowText, QColor(0xB0, 0x00, 0x00));
    m_problem->setPalette(warning);
    column->addWidget(m_problem);
    // Any user edit of either entry hides the last message; it shows only until the user reacts.
    const auto clearProblem = [this] { m_problem->clear(); };
    connect(m_entry, &QLineEdit::textEdited, this, clearProblem);
    connect(m_repeat, &QLineEdit::textEdited, this, clearProblem);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("Mégsem"), this);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    buttons->addStretch();
    column->addLayout(buttons);
    // Goes to the overridden accept, so OK and Enter (OK is the default button) both pass the
    // checks.
    connect(m_ok, &QPushButton::clicked, this, &PasswordDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    // The dialog's size follows the layout's size hint, so hiding the known note or filling the
    // problem label resizes it.
    column->setSizeConstraint(QLayout::SetFixedSize);
    m_entry->selectAll();
    m_entry->setFocus();
}

QString PasswordDialog::password() const { return m_entry->text(); }

// clear() emits no textEdited, so this cannot re-enter itself through the textEdited hook.
void PasswordDialog::forgetOffered()
{
    m_offered = false;
    m_entry->clear();
    m_repeat->clear();
    // The box was disabled and unticked, so the entries stay masked until the user ticks it.
    m_show->setEnabled(true);
    if (m_known)
        m_known->hide();
}

bool PasswordDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Before a key or a paste changes an entry that holds the offered
    // password, both entries are emptied: what is typed is a new password,
    // and no part of the offered one can be shown with it.
    if (m_offered && (watched == m_entry || watched == m_repeat)) {
        bool edits = false;
        if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            static const QSet<int> keeping{Qt::Key_Tab,     Qt::Key_Backtab, Qt::Key_Return, Qt::Key_Enter,
                                           Qt::Key_Escape,  Qt::Key_Left,    Qt::Key_Right,  Qt::Key_Up,
                                           Qt::Key_Down,    Qt::Key_Home,    Qt::Key_End,    Qt::Key_Shift,
                                           Qt::Key_Control, Qt::Key_Alt,     Qt::Key_Meta,   Qt::Key_AltGr};
            // Navigation, modifier and Select All keys leave the text as it is; every other key
            // counts as an edit. Ctrl+V, Backspace and a letter all forget the offered password.
            edits = !keeping.contains(key->key()) && !key->matches(QKeySequence::SelectAll);
        } else if (event->type() == QEvent::MouseButtonRelease) {
            edits = static_cast<QMouseEvent *>(event)->button() == Qt::MiddleButton; // a paste of the selection
        } else if (event->type() == QEvent::Drop || event->type() == QEvent::InputMethod) {
            edits = true;
        }
        if (edits)
            forgetOffered();
    }
    // The event is not swallowed: the key still reaches the entry, which by then is empty.
    return QDialog::eventFilter(watched, event);
}

// The first failing check wins; length comes before emptiness. With "abc" and "abd" the third
// branch clears both entries and focus returns to the first.
void PasswordDialog::accept()
{
    QLineEdit *wrong = nullptr;
    if (m_entry->text().size() > kMaxLength) { // set from outside: typing cannot make it so
        m_problem->setText(QStringLiteral("A jelszó legfeljebb %1 karakter lehet.").arg(kMaxLength));
        wrong = m_entry;
    } else if (m_entry->text().isEmpty()) {
        m_problem->setText(QStringLiteral("Üres jelszóval a kitöltés nem menthető."));
        wrong = m_entry;
    } else if (m_entry->text() != m_repeat->text()) {
        m_problem->setText(QStringLiteral("A két jelszó nem egyezik. Írja be újra mindkettőt."));
        m_entry->clear();
        m_repeat->clear();
        wrong = m_entry;
    }
    if (wrong) {
        beep();
        wrong->setFocus(Qt::OtherFocusReason);
        // Returning before QDialog::accept keeps the dialog open.
        return;
    }
    QDialog::accept();
}

bool PasswordDialog::ask(const QString &caption, const QString &prompt, QString &password, QWidget *parent)
{
    // The QPointer turns null if the dialog is destroyed during exec, for example with its parent;
    // then password stays unchanged and nothing is deleted twice.
    QPointer<PasswordDialog> dialog = new PasswordDialog(caption, prompt, password, parent);
    const bool ok = dialog->exec() == QDialog::Accepted;
    if (dialog) {
        if (ok)
            password = dialog->password();
        // Deleted here rather than left to the parent, so each call frees its dialog at once.
        delete dialog;
    }
    return ok;
}

} // namespace vkt::ui
