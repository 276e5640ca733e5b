/*
 * Sends error messages and refusal sounds through process-wide hooks that fall back to a modal
 * QMessageBox and QApplication::beep, and strips from a line edit what codepage::canEncode
 * refuses. Each hook is a function-local static, empty until its setter stores a function.
 */
#include "ui/errorbox.h"

#include "model/codepage.h"
#include "model/field.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QSignalBlocker>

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

void setBeepPresenter(BeepPresenter b) { beeper() = std::move(b); }

void setErrorPresenter(ErrorPresenter p) { presenter() = std::move(p); }

bool dropUnencodable(QLineEdit *edit)
{
    QString text = edit->text();
    int caret = edit->cursorPosition();
    if (text.contains(u'\r') || text.contains(u'\n')) {
        // A pasted line break: one blank, as the line showed it.
        caret = int(singleLine(text.left(caret)).size());
        text = singleLine(text);
        {
            const QSignalBlocker quiet(edit);
            edit->setText(text);
        }
        edit->setCursorPosition(caret);
    }
    // Nothing dropped: false and no beep, even after a line-break rewrite.
    if (codepage::canEncode(text))
        return false;
    QString kept;
    kept.reserve(text.size());
    int keptCaret = 0;
    for (qsizetype i = 0; i < text.size();) {
        // One character: a surrogate pair is one.
        const qsizetype length =
            text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
        const QStringView character = QStringView(text).mid(i, length);
        if (codepage::canEncode(character)) {
            kept.append(character);
            // Only kept units before the old caret move it: "aXb" with the caret at 3 and X
            // refused gives "ab" with the caret at 2.
            if (i < caret)
                keptCaret += int(length);
        }
        i += length;
    }
    {
        const QSignalBlocker quiet(edit); // the edit is not over yet: no second change
        edit->setText(kept);
    }
    edit->setCursorPosition(keptCaret);
    beep();
    return true;
}

void keepEncodable(QLineEdit *edit)
{
    // textEdited is not emitted by setText, so only user edits are filtered; the edit as context
    // ends the connection with it.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit] { dropUnencodable(edit); });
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
