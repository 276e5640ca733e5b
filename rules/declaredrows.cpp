/*
 * Derives two section V figures from the fields and the chosen 2009 method. The first rebuilds row
 * 911 from its sources, because the shown field may differ from the value that row 915 used. The
 * second tells whether the method greys a field. takenOutByMethod reads the method's own step list
 * from choicestates, so the set of taken-out fields follows that list without a copy.
 */
#include "rules/declaredrows.h"

#include "model/choices.h"
#include "model/rows.h"
#include "rules/choicestates.h"

#include <algorithm>
#include <array>

namespace vkt::rules {

namespace {

// The chosen simplified method of 2009, or -1 for none.
int simplifiedMethod(const ReturnModel &model)
{
    const int item = model.field(choices::method2009::group).itemIndex();
    return choices::method::isSimplified(item) ? item : -1;
}

} // namespace

Amount declaredRow911(const ReturnModel &model)
{
    if (simplifiedMethod(model) >= 0)
        return 0;

    // The five 911 sources in the fixed order of the 911 refresh.
    const std::array<const RowField *, 5> sources = {&rows::r911Work, &rows::sheetA::r911, &rows::sheetB::r911,
                                                     &rows::sheetC::r911, &rows::sheetD::r911};
    std::array<Amount, 5> values{};
    std::transform(sources.begin(), sources.end(), values.begin(),
                   [&](const RowField *row) { return model.field(*row).value(); });
    const Amount deductions =
        model.field(rows::r912).value() + model.field(rows::r913).value() + model.field(rows::r914).value();

    // The refresh writes each qualifying source in turn: the last one stays.
    for (auto v = values.rbegin(); v != values.rend(); ++v)
        if (*v > 0 && *v > deductions)
            return *v;
    // This is reached only when no source exceeds both 0 and the deductions.
    if (const Amount shown = model.field(rows::r911).value(); shown != 0)
        return shown;
    // For example, sources 0, 500, 0, 0, 0 with deductions of 600 pass no source; with 911 showing
    // 0, this loop returns 500.
    for (auto v = values.rbegin(); v != values.rend(); ++v)
        if (*v != 0)
            return *v;
    return 0;
}

bool takenOutByMethod(const ReturnModel &model, QAnyStringView field)
{
    const int method = simplifiedMethod(model);
    if (method < 0)
        return false;
    const std::span<const StateStep> steps = methodStates(method);
    // Only Enabled steps with on false count. A field that a method zeroes but never disables,
    // such as sheet "E" part II's base under item 0, is not reported.
    return std::any_of(steps.begin(), steps.end(), [&](const StateStep &step) {
        return step.kind == StateStep::Enabled && !step.on
            && QAnyStringView::compare(field, QLatin1String(step.name), Qt::CaseInsensitive) == 0;
    });
}

} // namespace vkt::rules
