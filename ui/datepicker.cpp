#include "ui/datepicker.h"

#include "model/datetext.h"
#include "model/returnmodel.h"
#include "ui/errorbox.h"
#include "ui/spokennames.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionComboBox>

namespace vkt::ui {

namespace {

// The characters of a typed date: digits and the separators that readTypedDate takes.
bool isDateCharacter(QChar c, bool first)
{
    if (c.unicode() >= '0' && c.unicode() <= '9')
        return true;
    if (c == QLatin1Char('.') || c == QLatin1Char('-') || c == QLatin1Char('/'))
        return true;
    return !first && c == QLatin1Char(' ');
}

} // namespace

DatePicker::DatePicker(Field &field, QWidget *parent) : QDateEdit(parent), FieldControl(field, *this)
{
    setObjectName(field.name());
    setCalendarPopup(true);
    setDisplayFormat(field.model().regional().shortDateFormat);
    setButtonSymbols(QAbstractSpinBox::NoButtons);
    // Entered by a click or the keys, not by the wheel scrolling the form past it.
    setFocusPolicy(Qt::StrongFocus);
    refresh();
    connect(this, &QDateEdit::dateChanged, this, &DatePicker::onDateChanged);
    followField();
}

bool DatePicker::event(QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        const bool plain = !(mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        if (!m_typing && plain && isEnabled() && !isReadOnly() && key->text().size() == 1
            && isDateCharacter(key->text().front(), true))
            beginTyping();
        if (m_typing && typingKey(key))
            return true;
        // Tab leaves the picker: it is one stop of the tab order. The arrow keys
        // and the date separator still move between its year, month and day.
        if (!(mods & (Qt::ControlModifier | Qt::AltModifier))
            && (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)) {
            const bool forward = key->key() == Qt::Key_Tab && !(mods & Qt::ShiftModifier);
            // The window's tab order, not the date edit's own moves between the parts.
            QWidget::focusNextPrevChild(forward); // NOLINT(bugprone-parent-virtual-call)
            return true;
        }
        // Alt+Down (Alt+Up) and F4 drop the calendar down, as in a list box.
        const bool upOrDown = key->key() == Qt::Key_Down || key->key() == Qt::Key_Up;
        if ((upOrDown && mods == Qt::AltModifier) || (key->key() == Qt::Key_F4 && mods == Qt::NoModifier)) {
            openCalendar();
            return true;
        }
        // The arrows and the page keys step the part of the date that is
        // marked; with a modifier they would step it too, unlooked for:
        // they do nothing.
        if ((upOrDown || key->key() == Qt::Key_PageUp || key->key() == Qt::Key_PageDown)
            && (mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
            event->accept();
            return true;
        }
    }
    return QDateEdit::event(event);
}

bool DatePicker::typingKey(QKeyEvent *key)
{
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    const bool plain = !(mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    switch (key->key()) {
    case Qt::Key_Escape:
        dropTyping();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        finishTyping();
        return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_F4:
        // The text is read first; the key then does what it does to a date.
        return !finishTyping();
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
        QApplication::sendEvent(lineEdit(), key);
        return true;
    default:
        break;
    }
    if (!plain)
        return false; // the window's keys (Ctrl+Tab, the menu's)
    if (key->text().isEmpty())
        return true;
    for (QChar c : key->text()) {
        if (!isDateCharacter(c, false)) {
            beep(); // a letter: no part of a date
            return true;
        }
    }
    lineEdit()->insert(key->text());
    return true;
}

void DatePicker::beginTyping()
{
    // What stands before the marked part stays: the day marked, "2009.07."
    // stays and the day is typed after it.
    QString kept;
    const int marked = currentSectionIndex();
    if (marked > 0) {
        const QString shown = lineEdit()->text();
        qsizetype at = 0;
        for (int i = 0; i < marked && at >= 0; ++i) {
            const QString part = sectionText(sectionAt(i));
            at = shown.indexOf(part, at);
            if (at >= 0)
                at += part.size();
        }
        const qsizetype start = at >= 0 ? shown.indexOf(sectionText(sectionAt(marked)), at) : -1;
        if (start > 0)
            kept = shown.left(start);
    }
    // The date edit's own reading of its text (part by part, a separator
    // moving on to the next part) stays out of the way while the text is
    // typed: its line sends it nothing.
    m_typing = true;
    lineEdit()->blockSignals(true);
    lineEdit()->setText(kept);
    lineEdit()->setCursorPosition(int(kept.size()));
}

bool DatePicker::finishTyping()
{
    if (!m_typing)
        return true;
    const TypedDate typed =
        readTypedDate(lineEdit()->text(), m_field.model().regional(), m_field.minDate(), m_field.maxDate());
    if (!typed.date.isValid()) {
        showErrorBox(this, typed.refusal);
        return false;
    }
    m_typing = false;
    lineEdit()->blockSignals(false);
    setDate(typed.date); // shows it in the regional form, also when it is the date shown before
    return true;
}

void DatePicker::dropTyping()
{
    if (!m_typing)
        return;
    m_typing = false;
    lineEdit()->blockSignals(false);
    setDate(date());
}

QValidator::State DatePicker::validate(QString &input, int &pos) const
{
    if (!m_typing)
        return QDateEdit::validate(input, pos);
    // Anything made of digits and separators may grow into a date; readTypedDate judges it.
    if (input.size() > 16)
        return QValidator::Invalid;
    for (QChar c : input)
        if (!isDateCharacter(c, false))
            return QValidator::Invalid;
    return QValidator::Intermediate;
}

void DatePicker::fixup(QString &input) const
{
    if (!m_typing)
        QDateEdit::fixup(input);
}

void DatePicker::focusOutEvent(QFocusEvent *event)
{
    // Leaving reads the typed text; a refused one gives way to the date as it
    // was. A dialog or another window taking the keyboard for a while is no
    // leaving.
    if (m_typing && event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason) {
        const TypedDate typed =
            readTypedDate(lineEdit()->text(), m_field.model().regional(), m_field.minDate(), m_field.maxDate());
        if (typed.date.isValid()) {
            m_typing = false;
            lineEdit()->blockSignals(false);
            setDate(typed.date);
        } else {
            dropTyping();
            showErrorBox(this, typed.refusal);
        }
    }
    QDateEdit::focusOutEvent(event);
}

void DatePicker::openCalendar()
{
    if (!isEnabled() || isReadOnly() || !calendarPopup())
        return;
    // The calendar drops down as a click on the picker's arrow opens it.
    QStyleOptionComboBox option;
    option.initFrom(this);
    option.editable = true;
    option.subControls = QStyle::SC_All;
    const QRect arrow = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, this);
    const QPoint at = arrow.isValid() ? arrow.center() : QPoint(width() - 2, height() / 2);
    QMouseEvent press(QEvent::MouseButtonPress, at, mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QDateEdit::mousePressEvent(&press);
}

void DatePicker::showValue()
{
    const QDate lowest(1752, 9, 14);
    const QDate highest(9999, 12, 31);
    const QDate lo = m_field.minDate().isValid() ? m_field.minDate() : lowest;
    const QDate hi = m_field.maxDate().isValid() ? m_field.maxDate() : highest;
    if (minimumDate() != lo || maximumDate() != hi || accessibleDescription().isEmpty()) {
        setDateRange(lo, hi);
        setAccessibleDescription(dateHint(m_field.model().regional(), m_field.minDate(), m_field.maxDate()));
    }
    if (date() != m_field.date())
        setDate(m_field.date());
}

void DatePicker::onDateChanged(const QDate &date)
{
    if (m_syncing)
        return;
    userWrite([&] { m_field.setDate(date); });
}

} // namespace vkt::ui
