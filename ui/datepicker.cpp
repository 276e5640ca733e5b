#include "ui/datepicker.h"

#include "model/returnmodel.h"
#include "ui/spokennames.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionComboBox>

namespace vkt::ui {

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
        const auto *key = static_cast<QKeyEvent *>(event);
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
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
