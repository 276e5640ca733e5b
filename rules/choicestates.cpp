/*
 * Holds the step lists of the three choices as constant tables and the functions that hand them
 * out and carry them out. Each choice item maps to an array of StateStep. byItem picks the array
 * by index, and applySteps carries out only its enabled and visible steps, on a field or else on a
 * display element. The value steps (WriteZero, RowComputations, RevenueRule) sit in the same
 * arrays so that the rule can run them in order, but nothing here executes them. applyChoiceStates
 * resets every name that any table sets, then replays the current choices and writes the period
 * limits to both date pickers.
 */
#include "rules/choicestates.h"

#include "model/choices.h"
#include "model/rows.h"

#include <algorithm>
#include <vector>

namespace vkt::rules {

namespace {

// These are shorthand builders so that each table reads as a list of actions. The RowField
// overloads take the row's control name, and zero leaves `on` at its default false.
constexpr StateStep enable(const char *name) { return {StateStep::Enabled, name, true}; }
constexpr StateStep disable(const char *name) { return {StateStep::Enabled, name, false}; }
constexpr StateStep show(const char *name) { return {StateStep::Visible, name, true}; }
constexpr StateStep hide(const char *name) { return {StateStep::Visible, name, false}; }
constexpr StateStep enable(const RowField &row) { return enable(row.name); }
constexpr StateStep disable(const RowField &row) { return disable(row.name); }
constexpr StateStep zero(const RowField &row) { return {StateStep::WriteZero, row.name}; }
// These value steps carry no name, and applySteps skips them because setsState is false for their
// kinds.
constexpr StateStep rowComputations{StateStep::RowComputations, nullptr};
constexpr StateStep revenueRule{StateStep::RevenueRule, nullptr};

// The ten revenue rows 911, 912, 913, 9131, 914, 9111-9115.
#define VKT_REVENUE_ROWS(set) \
    set(rows::r911), set(rows::r912), set(rows::r913), set(rows::r9131), set(rows::r914), set(rows::r9111), \
        set(rows::r9112), set(rows::r9113), set(rows::r9114), set(rows::r9115)
// Only rows 911-914 and 9131 are zeroed here; rows 9111-9115 are disabled by VKT_REVENUE_ROWS but
// keep their values.
#define VKT_ZERO_ROWS_911_TO_914 \
    zero(rows::r911), zero(rows::r912), zero(rows::r913), zero(rows::r9131), zero(rows::r914)

// LMDRadioGroup5. Sheet "E": GroupBox1 holds part I (the flat-rate income
// tax base, its 20 % and the resulting base), GroupBox2 part II (net revenue
// and its 80 %), GroupBox3 part III (the simplified entrepreneurial tax base
// and its 50 %).
namespace E = rows::sheetE;
// Item 0 disables parts II and III and zeroes their inputs and derived rows. Every zero step comes
// before rowComputations, so the computations run on the cleared values.
constexpr StateStep flatRateIncomeTax[] = {
    VKT_REVENUE_ROWS(disable),
    enable("GroupBox1"),
    disable("GroupBox2"),
    disable("GroupBox3"),
    enable(E::flatRateIncome),
    disable(E::netRevenue),
    zero(E::netRevenue),
    zero(E::netRevenueBase),
    disable(E::simplifiedTaxBase),
    zero(E::simplifiedTaxBase),
    zero(E::simplifiedTaxHalf),
    VKT_ZERO_ROWS_911_TO_914,
    rowComputations,
    show("egyszvaluzenet"),
};
// Item 1 follows the same pattern with part II open, part I's income and both of its derived rows
// zeroed, and part III closed.
constexpr StateStep netRevenue[] = {
    VKT_REVENUE_ROWS(disable),     VKT_ZERO_ROWS_911_TO_914,
    disable("GroupBox1"),          enable("GroupBox2"),
    disable("GroupBox3"),          disable(E::flatRateIncome),
    zero(E::flatRateIncome),       zero(E::flatRateIncrease),
    zero(E::flatRateBase),         enable(E::netRevenue),
    disable(E::simplifiedTaxBase), zero(E::simplifiedTaxBase),
    zero(E::simplifiedTaxHalf),    rowComputations,
    show("egyszvaluzenet"),
};
constexpr StateStep simplifiedEntrepreneurialTax[] = {
    VKT_REVENUE_ROWS(disable),    VKT_ZERO_ROWS_911_TO_914,  disable("GroupBox1"),
    disable("GroupBox2"),         enable("GroupBox3"),       disable(E::flatRateIncome),
    zero(E::flatRateIncome),      zero(E::flatRateIncrease), zero(E::flatRateBase),
    disable(E::netRevenue),       zero(E::netRevenue),       zero(E::netRevenueBase),
    enable(E::simplifiedTaxBase), rowComputations,           show("egyszvaluzenet"),
};
// Sheet "E" stays exactly as the previous choice left it.
constexpr StateStep noSimplifiedMethod[] = {
    VKT_REVENUE_ROWS(enable),
    revenueRule,     // the method is now 3: computes 915 and refreshes 911
    rowComputations, // rows 915-929 follow the refreshed 911
    hide("egyszvaluzenet"),
};
#undef VKT_REVENUE_ROWS
#undef VKT_ZERO_ROWS_911_TO_914
// By item of LMDRadioGroup5, in the order of choices::method.
constexpr std::span<const StateStep> methods[] = {flatRateIncomeTax, netRevenue, simplifiedEntrepreneurialTax,
                                                  noSimplifiedMethod};
// The tables are indexed by item, so a change in the number of items fails to compile here rather
// than leaving an item without steps.
static_assert(std::size(methods) == choices::method2009::itemCount);

// LMDRadioGroup4: items 0-3 apportion the tax base, item 4 does not.
constexpr StateStep apportioned[] = {show("LMDRichLabel17")};
// This is the only step of item 4. noClosingReturn below likewise mirrors closingReturn name for
// name.
constexpr StateStep notApportioned[] = {hide("LMDRichLabel17")};
constexpr std::span<const StateStep> apportionments[] = {apportioned, apportioned, apportioned, apportioned,
                                                         notApportioned};
// Items 0-3 share one table, so all four set the same state.
static_assert(std::size(apportionments) == choices::apportionment::itemCount);

// LMDCheckGroup1 item 1. A closing return declares no advances: section
// VI's first advance is closed like the two computed ones, and the line
// under the advance period says why.
constexpr StateStep closingReturn[] = {enable(choices::closingReason::group), disable(rows::advance1),
                                       show("eloleguzenet")};
constexpr StateStep noClosingReturn[] = {disable(choices::closingReason::group), enable(rows::advance1),
                                         hide("eloleguzenet")};

// Returns an empty span for an index outside the table, for example -1 when no radio item is
// chosen, so applySteps then does nothing.
template <std::size_t N>
std::span<const StateStep> byItem(const std::span<const StateStep> (&table)[N], int item)
{
    // The check `item < 0` comes first, so the size_t conversion never turns a negative index into
    // a huge one.
    if (item < 0 || std::size_t(item) >= N)
        return {};
    return table[item];
}

} // namespace

std::span<const StateStep> methodStates(int item) { return byItem(methods, item); }

std::span<const StateStep> apportionmentStates(int item) { return byItem(apportionments, item); }

std::span<const StateStep> closingReturnStates(bool ticked)
{
    if (ticked)
        return closingReturn;
    return noClosingReturn;
}

// For another business year it returns two default-constructed (null) QDates; otherwise it returns
// the calendar year 2009, from 2009-01-01 to 2009-12-31.
PeriodLimits periodLimits(bool otherBusinessYear)
{
    if (otherBusinessYear)
        return {};
    return {QDate(2009, 1, 1), QDate(2009, 12, 31)};
}

// Value steps are skipped. A name that model.find resolves is set on that field, and any other
// name is looked up with model.element, so group boxes and labels need no field.
void applySteps(ReturnModel &model, std::span<const StateStep> steps)
{
    for (const StateStep &step : steps) {
        if (!step.setsState())
            continue;
        const QLatin1String name(step.name);
        const bool enabled = step.kind == StateStep::Enabled;
        if (Field *f = model.find(name)) {
            if (enabled)
                f->setEnabled(step.on);
            else
                f->setVisible(step.on);
        } else {
            DisplayElement &e = model.element(name);
            if (enabled)
                e.setEnabled(step.on);
            else
                e.setVisible(step.on);
        }
    }
}

void applyPeriodLimits(ReturnModel &model, const PeriodLimits &limits)
{
    for (const char *name : {"DateTimePicker2", "DateTimePicker3"}) {
        Field &picker = model.field(QLatin1String(name));
        picker.setMinDate(limits.minimum);
        picker.setMaxDate(limits.maximum);
    }
}

// The reset matters because a step list sets only what it names. Without it, GroupBox2, greyed by
// item 0, would stay greyed under item 3, whose list does not mention it.
void applyChoiceStates(ReturnModel &model)
{
    // Every name that a step sets goes back to its start state first.
    std::vector<const char *> named;
    // Each name is collected once, in the order first met; the names are compared as pointers, not
    // as texts.
    const auto collect = [&](std::span<const StateStep> steps) {
        for (const StateStep &step : steps)
            if (step.setsState() && std::find(named.begin(), named.end(), step.name) == named.end())
                named.push_back(step.name);
    };
    for (const auto &steps : methods)
        collect(steps);
    for (const auto &steps : apportionments)
        collect(steps);
    // Only closingReturn is collected, because noClosingReturn names the same three controls.
    collect(closingReturn);
    for (const char *name : named) {
        const QLatin1String n(name);
        if (Field *f = model.find(n))
            f->restoreStartState();
        else
            model.element(n).restoreStart();
    }

    // One declaration-type field answers both item 1 (closing return) and item 3 (other business
    // year).
    const Field &declarationType = model.field(choices::declarationType::group);
    applySteps(model, methodStates(model.field(choices::method2009::group).itemIndex()));
    applySteps(model, apportionmentStates(model.field(choices::apportionment::group).itemIndex()));
    applySteps(model, closingReturnStates(declarationType.isChecked(choices::declarationType::closingReturn)));
    // The limits come last, after all enabled and visible steps have run.
    applyPeriodLimits(model, periodLimits(declarationType.isChecked(choices::declarationType::otherBusinessYear)));
}

} // namespace vkt::rules
