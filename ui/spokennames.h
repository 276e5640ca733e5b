#pragma once

// What a screen reader says of the fields of the form: a name that tells each
// field from every other on its sheet, and a description with the field's
// hint (what an amount takes, which rows a computed row is made of, the form
// and range of a date). Written once here, as data; the controls and the
// sheet builder take them from here.

#include "model/field.h"
#include "model/regional.h"

#include <QDate>
#include <QString>

namespace vkt::layout {
struct FieldLayout;
}

namespace vkt::ui {

// The spoken name of a field's control: the field's own name where its
// caption does not tell it (the date pickers behind a shared caption, the
// amounts inside the sentences of sheet "H", the choice groups without a
// frame caption, the tables, the focus holder), else its caption; "" when
// neither is known.
QString spokenName(const Field &field, const layout::FieldLayout *look);

// What a computed row is made of ("Számított sor, nem írható: …"); "" for a
// row that is typed.
QString computedRowHint(const Field &field);

// The hint of an amount: computed rows say what they are made of, the others
// what may be typed.
QString amountHint(const Field &field, const RegionalSettings &regional);

// The hint of a date picker: the form of a date in the regional settings,
// the range it takes, and the keys of the calendar.
QString dateHint(const RegionalSettings &regional, const QDate &lowest, const QDate &highest);

// The keys of a choice group, said by the group and each of its items: the
// arrows move between the items, Space chooses the one with the focus.
QString radioKeysHint();

// The spoken name of a table cell: its row number, its column caption and
// what it holds ("üres" when nothing).
QString cellName(int row, const QString &columnCaption, const QString &text);

} // namespace vkt::ui
