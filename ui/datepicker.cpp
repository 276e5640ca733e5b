#include "ui/datepicker.h"

#include "model/returnmodel.h"

#include <QKeyEvent>

namespace vkt::ui {

DatePicker::DatePicker(Field &field, QWidget *parent) : QDateEdit(parent), FieldControl(field, *this)
{
    setObjectName(field.name());
    setCalendarPopup(true);
    setDisplayFormat(field.model().regional().shortDateFormat);
    setButtonSymbols(QAbstractSpinBox::NoButtons);
    refresh();
    connect(this, &QDateEdit::dateChanged, this, &DatePicker::onDateChanged);
    followField();
}

bool DatePicker::event(QEvent *event)
{
    // Tab leaves the picker: it is one stop of the tab order. The arrow keys
    // and the date separator still move between its year, month and day.
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (!(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
            && (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)) {
            const bool forward = key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier);
            QWidget::focusNextPrevChild(forward);
            return true;
        }
    }
    return QDateEdit::event(event);
}

void DatePicker::showValue()
{
    const QDate lowest(1752, 9, 14);
    const QDate highest(9999, 12, 31);
    const QDate lo = m_field.minDate().isValid() ? m_field.minDate() : lowest;
    const QDate hi = m_field.maxDate().isValid() ? m_field.maxDate() : highest;
    if (minimumDate() != lo || maximumDate() != hi)
        setDateRange(lo, hi);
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
