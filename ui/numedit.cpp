#include "ui/numedit.h"

#include "model/numeric.h"
#include "model/returnmodel.h"
#include "ui/spokennames.h"
#include "ui/style.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <algorithm>

namespace vkt::ui {

namespace {

bool isSeparator(QChar c, const RegionalSettings &regional) { return c == regional.thousandsSeparator; }

// The number of characters other than thousands separators from pos to the end.
int charsRightOf(const QString &text, int pos, const RegionalSettings &regional)
{
    int n = 0;
    for (int i = std::clamp(pos, 0, int(text.size())); i < text.size(); ++i)
        if (!isSeparator(text[i], regional))
            ++n;
    return n;
}

// The caret position with n characters other than separators to its right.
int positionWithCharsRight(const QString &text, int n, const RegionalSettings &regional)
{
    int count = 0;
    int pos = int(text.size());
    while (pos > 0 && count < n) {
        --pos;
        if (!isSeparator(text[pos], regional))
            ++count;
    }
    // Stay in front of any separator that the caret reached.
    return pos;
}

// The thousands grouping of a text: the lengths of the digit groups of its
// integer part (the sign ignored).
QList<int> groupingOf(const QString &text, const RegionalSettings &regional)
{
    QList<int> groups;
    int i = text.startsWith(QLatin1Char('-')) ? 1 : 0;
    int run = 0;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (isSeparator(c, regional)) {
            groups.append(run);
            run = 0;
        } else if (c.isDigit()) {
            ++run;
        } else {
            break;
        }
    }
    groups.append(run);
    return groups;
}

// What a paste into an amount field leaves.
struct AmountPaste {
    QString text;          // the field's text with the paste in it
    int caret = 0;         // the caret after the pasted characters
    bool anyDigit = false; // the paste held a digit
    bool refused = false;  // characters other than blanks and grouping were dropped
};

// A paste into an amount as typing would take it: the digits, the sign and
// the decimal separator of the pasted text go in at the caret (a lone "0"
// replaced, nothing in front of the sign, each minus turning the sign over);
// blanks of any kind, the thousands separator and a closing "Ft." are
// dropped without a word; any other character, and a second decimal
// separator, is dropped as a refused key.
AmountPaste pasteIntoAmount(const QString &current, int at, int replaced, QString pasted,
                            const RegionalSettings &regional)
{
    AmountPaste out;
    static const QRegularExpression currency(QStringLiteral("\\s*Ft\\.?\\s*$"),
                                             QRegularExpression::CaseInsensitiveOption);
    pasted.remove(currency);
    out.text = current;
    out.text.remove(at, replaced);
    int caret = at;
    if (out.text == QLatin1String("0")) {
        out.text.clear();
        caret = 0;
    }
    if (caret == 0 && out.text.startsWith(QLatin1Char('-')))
        caret = 1;
    bool hasSeparator = out.text.contains(regional.decimalSeparator);
    bool negate = false;
    for (const QChar c : std::as_const(pasted)) {
        if (c.isSpace() || c == regional.thousandsSeparator)
            continue;
        if (c.isDigit() && c.unicode() < 0x80) {
            out.text.insert(caret++, c);
            out.anyDigit = true;
        } else if (c == QLatin1Char('-') || c == QChar(0x2212)) {
            negate = !negate;
        } else if (c == regional.decimalSeparator && !hasSeparator) {
            out.text.insert(caret++, c);
            hasSeparator = true;
        } else {
            out.refused = true;
        }
    }
    if (negate) {
        if (out.text.startsWith(QLatin1Char('-'))) {
            out.text.remove(0, 1);
            caret = std::max(0, caret - 1);
        } else {
            out.text.prepend(QLatin1Char('-'));
            ++caret;
        }
    }
    out.caret = caret;
    return out;
}

} // namespace

NumEdit::NumEdit(Field &field, QWidget *parent) : QLineEdit(parent), FieldControl(field, *this)
{
    setObjectName(field.name());
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // A disabled amount shows grey on the button face, like the derived rows.
    QPalette pal = palette();
    pal.setColor(QPalette::Disabled, QPalette::Base, buttonFace());
    pal.setColor(QPalette::Disabled, QPalette::Window, buttonFace());
    pal.setColor(QPalette::Disabled, QPalette::Text, QColor(0x6D, 0x6D, 0x6D));
    setPalette(pal);
    setAccessibleDescription(amountHint(field, field.model().regional()));
    refresh();
    connect(this, &QLineEdit::textChanged, this, &NumEdit::onTextChanged);
    followField();
}

QString NumEdit::lockNote() const
{
    const QString reason = FieldControl::lockNote();
    const QString computed = computedRowHint(m_field);
    if (reason.isEmpty() || computed.isEmpty())
        return reason.isEmpty() ? computed : reason;
    return reason + QLatin1Char(' ') + computed;
}

void NumEdit::showValue()
{
    if (text() != m_field.text())
        setTextKeepingCaret(m_field.text());
}

void NumEdit::setTextKeepingCaret(const QString &newText)
{
    const RegionalSettings &regional = m_field.model().regional();
    const int right = charsRightOf(text(), cursorPosition(), regional);
    setText(newText);
    setCursorPosition(positionWithCharsRight(newText, right, regional));
}

bool NumEdit::readsAsAmount(const QString &text) const
{
    try {
        numeric::read(text, m_field.model().regional());
        return true;
    } catch (const Error &) {
        return false;
    }
}

void NumEdit::onTextChanged(const QString &text)
{
    if (m_syncing)
        return;
    if (!readsAsAmount(text) && readsAsAmount(m_field.text())) {
        // An edit that leaves no amount (a cut or undo that keeps a lone
        // separator, text dropped in ...) is refused: the field keeps the
        // amount that the derived rows follow.
        beep();
        refresh();
        return;
    }
    // The edited text is regrouped before it is written, so that one
    // keystroke writes the field (and runs its rules) once.
    const QString shown = regrouped(text);
    if (shown != text) {
        const QScopedValueRollback syncing(m_syncing, true);
        setTextKeepingCaret(shown);
    }
    userWrite([&] { m_field.setText(shown); });
}

void NumEdit::keyPressEvent(QKeyEvent *event)
{
    if (isReadOnly() || !m_field.isEditable()) {
        // Navigation and copy only; nothing is typed.
        if (event->matches(QKeySequence::Copy) || event->text().isEmpty())
            QLineEdit::keyPressEvent(event);
        else
            event->accept();
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        event->accept();
        pasteFrom(QClipboard::Clipboard);
        return;
    }
    if (event->matches(QKeySequence::Copy) || event->matches(QKeySequence::Cut)
        || event->matches(QKeySequence::SelectAll) || event->matches(QKeySequence::Undo)
        || event->matches(QKeySequence::Redo)) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    const QString typed = event->text();
    const bool command = event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier | Qt::AltModifier);
    if (typed.isEmpty() || command || typed.at(0).unicode() < 0x20 || typed.at(0).unicode() == 0x7F) {
        // Editing and moving keys (Backspace, Delete, arrows, Home, End, Tab ...).
        QLineEdit::keyPressEvent(event);
        return;
    }
    const RegionalSettings &regional = m_field.model().regional();
    const QChar c = typed.at(0);
    event->accept();
    const bool digit = c.isDigit() && c.unicode() < 0x80;
    const bool separator = c == regional.decimalSeparator
        || ((event->modifiers() & Qt::KeypadModifier) && (c == QLatin1Char('.') || c == QLatin1Char(',')));
    if (c == QLatin1Char('-') || c == QChar(0x2212)) {
        toggleSign();
        return;
    }
    if (!digit && !separator) {
        beep(); // letters, blanks and the exponent key alike
        return;
    }
    if (digit && text() == QLatin1String("0")) {
        setText(QString(c)); // a digit replaces a lone 0
        return;
    }
    // Nothing goes in front of the sign.
    if (!hasSelectedText() && cursorPosition() == 0 && text().startsWith(QLatin1Char('-')))
        setCursorPosition(1);
    if (digit) {
        insert(QString(c));
        return;
    }
    const QString kept = hasSelectedText() ? QString(text()).remove(selectionStart(), selectedText().size()) : text();
    if (kept.contains(regional.decimalSeparator)) {
        beep(); // an amount has one decimal separator
        return;
    }
    // A separator typed into a field without digits begins with "0,".
    const bool anyDigit = std::any_of(kept.begin(), kept.end(), [](QChar k) { return k.isDigit(); });
    insert(anyDigit ? QString(regional.decimalSeparator) : QStringLiteral("0") + regional.decimalSeparator);
}

void NumEdit::pasteFrom(QClipboard::Mode mode) { pasteText(QGuiApplication::clipboard()->text(mode)); }

void NumEdit::pasteText(const QString &pasted)
{
    if (isReadOnly() || !m_field.isEditable())
        return;
    const RegionalSettings &regional = m_field.model().regional();
    const AmountPaste paste = pasteIntoAmount(text(), hasSelectedText() ? selectionStart() : cursorPosition(),
                                              hasSelectedText() ? int(selectedText().size()) : 0, pasted, regional);
    if (!paste.anyDigit || !readsAsAmount(paste.text)) {
        beep(); // nothing that reads as an amount: the field stays as it was
        return;
    }
    if (paste.refused)
        beep(); // some characters were dropped, as typing them would have been
    const QString shown = regrouped(paste.text);
    const int right = charsRightOf(paste.text, paste.caret, regional);
    setText(shown); // one write: the derived rows follow the amount shown
    setCursorPosition(positionWithCharsRight(shown, right, regional));
}

void NumEdit::contextMenuEvent(QContextMenuEvent *event)
{
    // The menu's "Paste" goes through the paste rule of the amount.
    QMenu *menu = createStandardContextMenu();
    for (QAction *action : menu->actions()) {
        if (disconnect(action, &QAction::triggered, this, &QLineEdit::paste)
            || disconnect(action, SIGNAL(triggered()), this, SLOT(paste())))
            connect(action, &QAction::triggered, this, [this] { pasteFrom(QClipboard::Clipboard); });
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void NumEdit::mouseReleaseEvent(QMouseEvent *event)
{
    // The middle button pastes the selection of the desktop, by the same rule.
    if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
        event->accept();
        deselect();
        pasteFrom(QClipboard::Selection);
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void NumEdit::dropEvent(QDropEvent *event)
{
    // A text dropped in is pasted where it is dropped; the field's own text
    // is not moved about.
    if (event->source() == this || !event->mimeData()->hasText() || isReadOnly() || !m_field.isEditable()) {
        event->ignore();
        return;
    }
    deselect();
    setCursorPosition(cursorPositionAt(event->position().toPoint()));
    event->acceptProposedAction();
    pasteText(event->mimeData()->text());
}

void NumEdit::toggleSign()
{
    QString t = text();
    int pos = cursorPosition();
    if (t.startsWith(QLatin1Char('-'))) {
        t.remove(0, 1);
        pos = std::max(0, pos - 1);
    } else {
        t.prepend(QLatin1Char('-'));
        pos += 1;
    }
    setText(t);
    setCursorPosition(std::min(pos, int(text().size())));
}

void NumEdit::keyReleaseEvent(QKeyEvent *event)
{
    QLineEdit::keyReleaseEvent(event);
    if (isEnabled() && !isReadOnly() && m_field.isEditable())
        regroup();
}

QString NumEdit::regrouped(const QString &current) const
{
    const RegionalSettings &regional = m_field.model().regional();
    QString display;
    try {
        display = numeric::displayForm(numeric::read(current, regional), regional);
    } catch (const Error &) {
        return current; // not a number: the field keeps what it holds
    }
    if (groupingOf(current, regional) == groupingOf(display, regional))
        return current;
    return display;
}

void NumEdit::regroup()
{
    // Edited text is regrouped as it is written; what is left is a text that
    // came from the field ungrouped (a loaded filling), regrouped by the next key.
    const QString shown = regrouped(text());
    if (shown != text())
        setTextKeepingCaret(shown);
}

void NumEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // Only a move of the focus to another control of the window leaves the
    // field; a menu, a dialog or another window taking over does not.
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
        return;
    userWrite([&] { m_field.leave(); });
}

} // namespace vkt::ui
