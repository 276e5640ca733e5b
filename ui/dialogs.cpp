/*
 * Builds the program's own dialogs, laid out at fixed pixel positions computed from dialog units
 * of the message-box font and centred on the parent's screen. PromptDialog asks for one line of
 * text and can pass each try to a judge for a limited number of tries. NoticeDialog shows a
 * wrapped bold message beside an icon. QuestionDialog swallows keys for a moment after it appears.
 * WidgetDialogs answers the Interaction requests by running these dialogs, or QFileDialog, over
 * its parent widget; the heap-created ones are watched through QPointer because a parent may
 * destroy them while exec() runs.
 */
#include "ui/dialogs.h"

#include "ui/errorbox.h"
#include "ui/passworddialog.h"
#include "ui/reviewlist.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QToolTip>
#include <algorithm>

namespace vkt::ui {

namespace {

// CustomizeWindowHint shows only the hints listed: a title, the system menu and a close box, with
// no minimise or maximise; the last flag marks the dialog as fixed-size on Windows.
constexpr Qt::WindowFlags kDialogFrame = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
    | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;

QScreen *screenOf(QWidget *parent)
{
    // Falls back to the primary screen, which can itself be null; callers check the result.
    if (parent && parent->screen())
        return parent->screen();
    return QGuiApplication::primaryScreen();
}

// Fixed client size, centred on the screen.
void placeCentered(QDialog *dialog, int width, int height, QWidget *parent)
{
    dialog->setFixedSize(width, height);
    if (QScreen *screen = screenOf(parent)) {
        const QRect area = screen->geometry();
        // Centres on the whole screen, not on the parent: a 400 px dialog on a 1920 px screen
        // starts at x = 760.
        dialog->move(area.x() + (area.width() - width) / 2, area.y() + (area.height() - height) / 2);
    }
}

} // namespace

DialogUnits DialogUnits::of(const QFont &font)
{
    const QFontMetrics fm(font);
    // The advance of all 52 letters; /26 gives twice the average, and (+1)/2 halves it, rounding
    // up: 364 px gives (14+1)/2 = 7.
    const int letters = fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    DialogUnits u;
    // At least 1, so that u.x() and u.y() never collapse to zero.
    u.averageWidth = std::max(1, (letters / 26 + 1) / 2);
    u.height = std::max(1, fm.height());
    return u;
}

// The font that Qt's application font table gives for the class name "QMessageBox".
QFont dialogFont() { return QApplication::font("QMessageBox"); }

// ---------------------------------------------------------------------------

void refuseLongerThan(QLineEdit *entry, int longest)
{
    // The lambda keeps the last accepted text and caret in mutable captures, which start from the
    // entry's content at the moment of connecting, so call this after setting the text. textEdited
    // fires only for user edits, so the setText below does not re-enter the lambda.
    QObject::connect(entry, &QLineEdit::textEdited, entry,
                     [entry, longest, kept = entry->text(), caret = entry->cursorPosition()]() mutable {
        if (entry->text().size() <= longest) {
            kept = entry->text();
            caret = entry->cursorPosition();
            return;
        }
        // The whole previous text comes back, so a paste that would overflow is refused entirely
        // rather than truncated.
        entry->setText(kept);
        entry->setCursorPosition(caret);
        beep();
        // The hint appears just under the entry's lower left corner.
        QToolTip::showText(entry->mapToGlobal(QPoint(0, entry->height())),
                           QStringLiteral("A jelszó legfeljebb %1 karakter lehet.").arg(longest), entry);
    });
}

PromptDialog::PromptDialog(const QString &caption, const QString &prompt, const QString &text, QWidget *parent,
                           Judge judge, int tries)
    : QDialog(parent, kDialogFrame), m_judge(std::move(judge)), m_triesLeft(tries)
{
    setWindowTitle(caption);
    setFont(dialogFont());
    setSizeGripEnabled(false);
    const DialogUnits u = DialogUnits::of(font());
    const QFontMetrics fm(font());

    // 180 x 63 units; wider when the prompt would not fit, so that it is
    // never cut off.
    const int promptWidth = fm.horizontalAdvance(prompt);
    // The larger of 180 units or the prompt plus two 8-unit margins: with a 7 px average, x(180) =
    // 315, while a 400 px prompt needs 14 + 400 + 14 = 428.
    const int width = std::max(u.x(180), u.x(8) + promptWidth + u.x(8));
    const int height = u.y(63);

    m_prompt = new QLabel(prompt, this);
    m_prompt->setTextFormat(Qt::PlainText);
    m_prompt->move(u.x(8), u.y(8));
    // Two extra pixels so that the prompt's last glyph is not clipped.
    m_prompt->resize(promptWidth + 2, fm.height());

    m_entry = new QLineEdit(this);
    m_entry->setEchoMode(QLineEdit::Normal); // what is typed stays readable
    // refuseLongerThan checks only edits, so the starting text is cut to the same limit here.
    m_entry->setText(text.left(kMaxLength));
    keepEncodable(m_entry); // the password is taken as Windows-1250 bytes
    refuseLongerThan(m_entry, kMaxLength);
    m_entry->selectAll();
    // At least the font height plus 8 px, whatever the style's size hint says.
    const int entryHeight = std::max(m_entry->sizeHint().height(), fm.height() + 8);
    m_entry->setGeometry(u.x(8), u.y(19), width - u.x(16), entryHeight);
    m_prompt->setBuddy(m_entry);

    // With a judge, a line under the entry says why a text was refused.
    int below = m_entry->geometry().bottom() + 1;
    // The problem label exists only with a judge; accept() writes to it only in that case.
    if (m_judge) {
        m_problem = new QLabel(this);
        m_problem->setObjectName(QStringLiteral("PromptProblem"));
        m_problem->setTextFormat(Qt::PlainText);
        QPalette warning = m_problem->palette();
        warning.setColor(QPalette::WindowText, QColor(0xB0, 0x00, 0x00));
        m_problem->setPalette(warning);
        m_problem->setGeometry(u.x(8), below + u.y(3), width - u.x(16), fm.height());
        below = m_problem->geometry().bottom() + 1;
    }

    // The two buttons stand side by side, 4 units apart, centred.
    const int buttonY = std::max(u.y(41), below + u.y(6));
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    // OK spans from the centre minus 52 units to the centre minus 2 units, and Mégsem from plus 2
    // to plus 52, which leaves a 4-unit gap.
    m_ok->setGeometry(width / 2 - u.x(52), buttonY, u.x(50), u.y(14));
    m_ok->setDefault(true);
    m_ok->setAutoDefault(true);
    m_cancel = new QPushButton(QStringLiteral("Mégsem"), this);
    m_cancel->setGeometry(width / 2 + u.x(2), buttonY, u.x(50), u.y(14));
    m_cancel->setAutoDefault(true); // Enter presses it while it has the focus
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    // The height is 63 units unless the buttons were pushed lower; an 8-unit margin stays under
    // them.
    placeCentered(this, width, std::max(height, buttonY + u.y(14) + u.y(8)), parent);
    // The entry's text is all selected, so the first key typed replaces it.
    m_entry->setFocus();
}

QString PromptDialog::text() const { return m_entry->text(); }

void PromptDialog::accept()
{
    if (!m_judge) {
        QDialog::accept();
        return;
    }
    const QString why = m_judge(m_entry->text());
    // An empty answer from the judge means the text is taken.
    if (why.isEmpty()) {
        QDialog::accept();
        return;
    }
    // Pre-decrement: with tries = 3, the first refusal leaves 2 ("még 2"), the second leaves 1
    // ("még egy"), and the third closes the dialog. With the default of 1, the first refusal
    // closes it. The dialog closes through reject(), so m_refused is what tells this apart from a
    // cancel.
    if (--m_triesLeft <= 0) {
        m_refused = true;
        QDialog::reject();
        return;
    }
    m_problem->setText(m_triesLeft == 1 ? QStringLiteral("%1 – még egy próbálkozás").arg(why)
                                        : QStringLiteral("%1 – még %2 próbálkozás").arg(why).arg(m_triesLeft));
    m_entry->clear();
    m_entry->setFocus(Qt::OtherFocusReason);
    beep();
}

bool PromptDialog::ask(const QString &caption, const QString &prompt, QString &text, QWidget *parent)
{
    // WA_DeleteOnClose is switched off so that the dialog outlives exec() and its text can be
    // read; if the parent destroyed it during exec(), the QPointer is null and text stays
    // unchanged.
    QPointer<PromptDialog> dialog = new PromptDialog(caption, prompt, text, parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    const bool ok = dialog->exec() == QDialog::Accepted;
    if (dialog) {
        if (ok)
            text = dialog->text();
        delete dialog;
    }
    return ok;
}

// ---------------------------------------------------------------------------

NoticeDialog::NoticeDialog(const QString &message, QWidget *parent) : QDialog(parent, kDialogFrame)
{
    setWindowTitle(QStringLiteral("Információ"));
    setFont(dialogFont());
    setSizeGripEnabled(false);
    const DialogUnits u = DialogUnits::of(font());

    m_icon = new QLabel(this);
    m_icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    m_icon->setGeometry(u.x(8), u.y(8), 32, 32);

    QFont messageFont(QStringLiteral("Verdana"));
    messageFont.setPointSize(10);
    messageFont.setBold(true);
    m_message = new QLabel(this);
    m_message->setTextFormat(Qt::PlainText);
    m_message->setFont(messageFont);
    m_message->setWordWrap(true);
    m_message->setText(message);
    m_message->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // Wrapped at half the screen width; trailing blanks count, as shown.
    const QScreen *screen = screenOf(parent);
    // Half the screen width, at least 200 px; with no screen, 1024 is assumed, which gives 512.
    const int wrapWidth = std::max(200, (screen ? screen->geometry().width() : 1024) / 2);
    const QFontMetrics fm(messageFont);
    // The very tall rectangle lets the height follow the wrapped line count.
    QRect textRect = fm.boundingRect(QRect(0, 0, wrapWidth, 100000), Qt::TextWordWrap, message);
    // The unwrapped advance counts trailing blanks that the bounding box drops; it is capped at
    // wrapWidth. For example, a 300 px message gives at least 302 px.
    textRect.setWidth(std::max(textRect.width(), std::min(wrapWidth, fm.horizontalAdvance(message))) + 2);
    // 8-unit margin, the 32 px icon, then a 10-unit gap.
    const int messageX = u.x(8) + 32 + u.x(10);
    m_message->setGeometry(messageX, u.y(8), textRect.width(), std::max(textRect.height(), fm.height()));

    // At least 50 units, the OK button's width, so that the button fits.
    const int contentWidth = std::max(32 + u.x(10) + textRect.width(), u.x(50));
    const int width = u.x(8) + contentWidth + u.x(8);
    // Below whichever is taller, the icon or the message, plus a 10-unit gap.
    const int buttonY = u.y(8) + std::max(32, m_message->height()) + u.y(10);

    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setGeometry((width - u.x(50)) / 2, buttonY, u.x(50), u.y(14));
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);

    placeCentered(this, width, buttonY + u.y(14) + u.y(8), parent);
    m_ok->setFocus();
}

void NoticeDialog::inform(const QString &message, QWidget *parent)
{
    QPointer<NoticeDialog> dialog = new NoticeDialog(message, parent);
    dialog->exec();
    // Deleting a QPointer whose dialog is already gone deletes null, which does nothing.
    delete dialog;
}

// ---------------------------------------------------------------------------

QuestionDialog::QuestionDialog(const QString &caption, const QString &message, QWidget *parent)
    : QMessageBox(QMessageBox::Question, caption, message, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                  parent)
{
    setFont(dialogFont());
    setTextFormat(Qt::PlainText);
    button(QMessageBox::Yes)->setText(QStringLiteral("&Igen"));
    button(QMessageBox::No)->setText(QStringLiteral("&Nem"));
    button(QMessageBox::Cancel)->setText(QStringLiteral("&Mégse"));
    // Enter on the box and Esc both give Cancel unless another button is chosen.
    setDefaultButton(QMessageBox::Cancel);
    setEscapeButton(QMessageBox::Cancel);
    // Keys go to the focused button, then to the box (a letter of a button,
    // Enter, Esc); shortcuts to the buttons.
    installEventFilter(this);
    // Keys reach the focused button first, so every button needs the filter as well as the box.
    for (QAbstractButton *b : buttons())
        b->installEventFilter(this);
}

void QuestionDialog::showEvent(QShowEvent *event)
{
    // Until the first show the timer is invalid, and the filter swallows every key.
    m_shown.start();
    QMessageBox::showEvent(event);
}

bool QuestionDialog::eventFilter(QObject *watched, QEvent *event)
{
    const bool key = event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease
        || event->type() == QEvent::Shortcut || event->type() == QEvent::ShortcutOverride;
    // An Enter that arrives 120 ms after showing is accepted and dropped; from 300 ms on, it
    // passes through.
    if (key && (!m_shown.isValid() || m_shown.elapsed() < kKeyGuardMs)) {
        event->accept();
        return true; // typed before the question could be read
    }
    return QMessageBox::eventFilter(watched, event);
}

vkt::Interaction::Answer QuestionDialog::ask(const QString &caption, const QString &message, QWidget *parent)
{
    QPointer<QuestionDialog> dialog = new QuestionDialog(caption, message, parent);
    dialog->exec();
    // Destroyed with its parent during exec(): treated as Cancel.
    if (!dialog)
        return vkt::Interaction::Answer::Cancel;
    // Any button other than Yes or No, or none at all, falls to the default branch below and gives
    // Cancel.
    const auto pressed = dialog->standardButton(dialog->clickedButton());
    delete dialog;
    switch (pressed) {
    case QMessageBox::Yes:
        return vkt::Interaction::Answer::Yes;
    case QMessageBox::No:
        return vkt::Interaction::Answer::No;
    default:
        return vkt::Interaction::Answer::Cancel;
    }
}

// ---------------------------------------------------------------------------

bool WidgetDialogs::prompt(const QString &caption, const QString &label, QString &text)
{
    return PromptDialog::ask(caption, label, text, m_parent);
}

bool WidgetDialogs::newPassword(const QString &caption, const QString &label, QString &text)
{
    return PasswordDialog::ask(caption, label, text, m_parent);
}

void WidgetDialogs::notice(const QString &message) { NoticeDialog::inform(message, m_parent); }

bool WidgetDialogs::printDespiteFindings(const std::vector<Finding> &findings)
{
    PrintQuestionDialog question(findings, m_parent);
    return question.exec() == QDialog::Accepted;
}

vkt::Interaction::Answer WidgetDialogs::question(const QString &caption, const QString &message)
{
    return QuestionDialog::ask(caption, message, m_parent);
}

vkt::Interaction::Judged WidgetDialogs::judgedPrompt(const QString &caption, const QString &label, int tries,
                                                     const std::function<QString(const QString &)> &judge)
{
    // The judged prompt always starts with an empty entry.
    QPointer<PromptDialog> dialog = new PromptDialog(caption, label, QString(), m_parent, judge, tries);
    const bool taken = dialog->exec() == QDialog::Accepted;
    if (!dialog)
        return Judged::Cancelled;
    const bool refused = dialog->refused();
    delete dialog;
    // A rejected dialog is Refused only when the judge used up the tries; otherwise it was
    // cancelled.
    if (taken)
        return Judged::Taken;
    return refused ? Judged::Refused : Judged::Cancelled;
}

QString WidgetDialogs::chooseFile(FileChoice choice, const QString &caption, const QString &startPath,
                                  const QStringList &recent)
{
    const QFileInfo start(startPath);
    // Export and import use the JSON filter; open and save use the text fillings.
    const bool exchange = choice == FileChoice::Export || choice == FileChoice::Import;
    QFileDialog dialog(m_parent, caption, start.absolutePath(),
                       exchange ? QStringLiteral("Bevallás csereformátumban (*.json)")
                                : QStringLiteral("Kitöltések (*.txt)"));
    dialog.setObjectName(QStringLiteral("FileDialog"));
    if (choice == FileChoice::Save || choice == FileChoice::Export) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // Appended when a name is typed without an extension.
        dialog.setDefaultSuffix(exchange ? QStringLiteral("json") : QStringLiteral("txt"));
        // Replacing another filling is asked by the save itself, which
        // knows whether the file is this return's own.
        if (choice == FileChoice::Save)
            dialog.setOption(QFileDialog::DontConfirmOverwrite);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    // The folders of the last fillings are offered in the dialog's history;
    // "Megnyitás…" starts in the newest one's folder.
    QStringList folders;
    for (const QString &file : recent)
        folders.append(QDir::toNativeSeparators(QFileInfo(file).absolutePath()));
    // Several fillings in one folder give one history entry; the first occurrence keeps its place.
    folders.removeDuplicates();
    dialog.setHistory(folders);
    // Open starts in the folder of the first recent file; Save and Export preselect startPath
    // itself. Otherwise the dialog starts in startPath's folder.
    if (choice == FileChoice::Open && !recent.isEmpty())
        dialog.setDirectory(QFileInfo(recent.front()).absolutePath());
    else if ((choice == FileChoice::Save || choice == FileChoice::Export) && !startPath.isEmpty())
        dialog.selectFile(startPath);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    // value(0) gives an empty string if nothing was selected.
    return dialog.selectedFiles().value(0);
}

QStringList WidgetDialogs::chooseScans(const QString &caption, const QString &startPath)
{
    QFileDialog dialog(m_parent, caption, QFileInfo(startPath).absolutePath(),
                       QStringLiteral("Beolvasott lapok (*.png *.jpg *.jpeg *.tif *.tiff *.pdf);;Minden fájl (*)"));
    dialog.setObjectName(QStringLiteral("ScanDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // Several existing files may be chosen at once; a cancel gives an empty list.
    dialog.setFileMode(QFileDialog::ExistingFiles);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles();
}

} // namespace vkt::ui
