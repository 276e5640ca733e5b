#pragma once

#include "ui/fieldcontrol.h"

#include <QDateEdit>

namespace vkt::ui {

// TDateTimePicker: the short date format of the regional settings, a drop-down
// calendar, the field's limits. Alt+Down and F4 drop the calendar down; only
// the arrow and page keys without a modifier step the marked part of the date.
class DatePicker : public QDateEdit, public FieldControl {
    Q_OBJECT
public:
    DatePicker(Field &field, QWidget *parent = nullptr);
    void showValue() override;
    // Drops the calendar down, the picker's date chosen in it.
    void openCalendar();

protected:
    bool event(QEvent *event) override;

private:
    void onDateChanged(const QDate &date);
};

} // namespace vkt::ui
