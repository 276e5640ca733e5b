#pragma once

#include "ui/fieldcontrol.h"

#include <QDateEdit>

namespace vkt::ui {

// TDateTimePicker: the short date format of the regional settings, a drop-down
// calendar, the field's limits. Alt+Down and F4 drop the calendar down; only
// the arrow and page keys without a modifier step the marked part of the date.
//
// A date is typed as it is written: the first digit or separator typed starts
// a free text in place of the date from the marked part on (all of it when
// the year is marked, as after Tab), and Tab, Enter or leaving the picker
// reads it (readTypedDate). A text that is no date of the field's range is
// refused in place: the error box tells why and the range, the text and the
// focus stay (leaving by the mouse shows the date as it was). Esc drops the
// text typed.
class DatePicker : public QDateEdit, public FieldControl {
    Q_OBJECT
public:
    DatePicker(Field &field, QWidget *parent = nullptr);
    void showValue() override;
    // Drops the calendar down, the picker's date chosen in it.
    void openCalendar();

    // Whether a typed text waits to be read.
    bool isTyping() const { return m_typing; }
    QValidator::State validate(QString &input, int &pos) const override;
    void fixup(QString &input) const override;

protected:
    bool event(QEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void onDateChanged(const QDate &date);
    // Starts a typed text: what is shown before the marked part stays.
    void beginTyping();
    // Reads the typed text into the date; false (and the error box) when it
    // is refused.
    bool finishTyping();
    // Shows the date again in place of the typed text.
    void dropTyping();
    // A key while a text is typed; true when it was taken.
    bool typingKey(QKeyEvent *key);

    bool m_typing = false;
};

} // namespace vkt::ui
