#pragma once

#include "ui/fieldcontrol.h"

#include <QDateEdit>

namespace vkt::ui {

// TDateTimePicker: the short date format of the regional settings, a drop-down
// calendar, the field's limits.
class DatePicker : public QDateEdit, public FieldControl {
    Q_OBJECT
public:
    DatePicker(Field &field, QWidget *parent = nullptr);
    void showValue() override;

protected:
    bool event(QEvent *event) override;

private:
    void onDateChanged(const QDate &date);
};

} // namespace vkt::ui
