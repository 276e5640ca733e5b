#include "rules/snapshot.h"

#include "model/rows.h"
#include "rules/choicestates.h"
#include "rules/rules.h"

namespace vkt::rules {

namespace {

// Every value of `from` but the dates into `to`, field by field; amounts
// only where `amounts` says so.
void copyValues(const ReturnModel &from, ReturnModel &to, const std::function<bool(const Field &)> &amounts)
{
    for (const auto &target : to.fields()) {
        Field &f = *target;
        const Field &g = from.field(f.name());
        switch (f.kind()) {
        case FieldKind::NumEdit:
            if (!amounts(f))
                break;
            [[fallthrough]];
        case FieldKind::Edit:
            f.setText(g.text());
            break;
        case FieldKind::RadioGroup:
            f.setItemIndex(g.itemIndex());
            break;
        case FieldKind::CheckBox:
            f.setChecked(g.isChecked());
            break;
        case FieldKind::CheckGroup:
            for (int i = 0; i < f.itemCount(); ++i)
                f.setChecked(i, g.isChecked(i));
            break;
        case FieldKind::StringGrid:
            for (int col = 1; col < f.columnCount(); ++col)
                for (int row = 1; row < f.rowCount(); ++row)
                    f.setCell(col, row, g.cell(col, row));
            break;
        case FieldKind::DateTimePicker:
            break;
        }
    }
}

void copyDates(const ReturnModel &from, ReturnModel &to)
{
    for (const auto &target : to.fields())
        if (target->kind() == FieldKind::DateTimePicker)
            target->setDate(from.field(target->name()).date());
}

} // namespace

void restoreSnapshot(ReturnModel &model, const Snapshot &snapshot)
{
    const ReturnModel::HandlersPaused paused(model);
    model.restoreStart();
    if (snapshot.values)
        snapshot.values(model);
    applyChoiceStates(model);
    if (snapshot.dates)
        snapshot.dates(model);
}

Snapshot snapshotOf(const ReturnModel &source)
{
    return {[&source](ReturnModel &to) { copyValues(source, to, [](const Field &) { return true; }); },
            [&source](ReturnModel &to) { copyDates(source, to); }};
}

std::unique_ptr<ReturnModel> copyReturn(const ReturnModel &source)
{
    auto copy = createReturn(source.regional());
    restoreSnapshot(*copy, snapshotOf(source));
    return copy;
}

bool isComputed(const Field &field)
{
    for (const RowField *row : rows::all)
        if (row->derived && field.name().compare(QLatin1String(row->name), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void recomputeFromTyped(ReturnModel &model)
{
    const std::unique_ptr<ReturnModel> typed = copyReturn(model);
    Field &row911 = model.field(rows::r911);
    // Every value but the amounts, as it stands; row 911 first of the
    // amounts, as a person types it before the rows that carry into it.
    restoreSnapshot(model,
                    {[&](ReturnModel &to) { copyValues(*typed, to, [&](const Field &f) { return &f == &row911; }); },
                     [&](ReturnModel &to) { copyDates(*typed, to); }});
    // The typed amounts in form order, each running its rule where a person
    // could have typed it.
    for (const RowField *row : rows::all) {
        if (row->derived)
            continue;
        Field &f = model.field(*row);
        const QString &text = typed->field(*row).text();
        if (f.text() == text)
            continue;
        if (f.isEditable()) {
            f.setText(text);
        } else {
            const ReturnModel::HandlersPaused paused(model);
            f.setText(text);
        }
    }
    // The row computations once more over the whole return: a sheet "E"
    // value typed after section V, or a row the choices keep closed, leaves
    // rows 915-929 following the rows above them.
    Field &row922 = model.field(rows::r922);
    model.runHandler(row922.handlerName(), row922);
}

} // namespace vkt::rules
