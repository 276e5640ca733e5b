#include "rules/choicestates.h"

#include <algorithm>
#include <vector>

namespace vkt::rules {

namespace {

constexpr StateStep enable(const char *name) { return {StateStep::Enabled, name, true}; }
constexpr StateStep disable(const char *name) { return {StateStep::Enabled, name, false}; }
constexpr StateStep show(const char *name) { return {StateStep::Visible, name, true}; }
constexpr StateStep hide(const char *name) { return {StateStep::Visible, name, false}; }
constexpr StateStep zero(const char *name) { return {StateStep::WriteZero, name}; }
constexpr StateStep rowComputations{StateStep::RowComputations, nullptr};
constexpr StateStep revenueRule{StateStep::RevenueRule, nullptr};

// The ten revenue rows 911, 912, 913, 9131, 914, 9111-9115.
#define VKT_REVENUE_ROWS(set)                                                                  \
    set("PBNumEdit1"), set("PBNumEdit2"), set("PBNumEdit3"), set("PBNumEdit4"),                \
        set("PBNumEdit5"), set("PBNumEdit30"), set("PBNumEdit31"), set("PBNumEdit32"),         \
        set("PBNumEdit33"), set("PBNumEdit34")
#define VKT_ZERO_ROWS_911_TO_914                                                               \
    zero("PBNumEdit1"), zero("PBNumEdit2"), zero("PBNumEdit3"), zero("PBNumEdit4"), zero("PBNumEdit5")

// LMDRadioGroup5. Sheet "E": GroupBox1 with PBNumEdit23 (flat-rate income
// tax base), its 20 % PBNumEdit13 and the base PBNumEdit24; GroupBox2 with
// PBNumEdit26 (net revenue) and its 80 % PBNumEdit25; GroupBox3 with
// PBNumEdit69 (simplified entrepreneurial tax base) and its 50 % PBNumEdit27.
constexpr StateStep flatRateIncomeTax[] = {
    VKT_REVENUE_ROWS(disable),
    enable("GroupBox1"), disable("GroupBox2"), disable("GroupBox3"),
    enable("PBNumEdit23"), disable("PBNumEdit26"), zero("PBNumEdit26"), zero("PBNumEdit25"),
    disable("PBNumEdit69"), zero("PBNumEdit69"), zero("PBNumEdit27"),
    VKT_ZERO_ROWS_911_TO_914,
    rowComputations,
    show("egyszvaluzenet"),
};
constexpr StateStep netRevenue[] = {
    VKT_REVENUE_ROWS(disable),
    VKT_ZERO_ROWS_911_TO_914,
    disable("GroupBox1"), enable("GroupBox2"), disable("GroupBox3"),
    disable("PBNumEdit23"), zero("PBNumEdit23"), zero("PBNumEdit13"), zero("PBNumEdit24"),
    enable("PBNumEdit26"),
    disable("PBNumEdit69"), zero("PBNumEdit69"), zero("PBNumEdit27"),
    rowComputations,
    show("egyszvaluzenet"),
};
constexpr StateStep simplifiedEntrepreneurialTax[] = {
    VKT_REVENUE_ROWS(disable),
    VKT_ZERO_ROWS_911_TO_914,
    disable("GroupBox1"), disable("GroupBox2"), enable("GroupBox3"),
    disable("PBNumEdit23"), zero("PBNumEdit23"), zero("PBNumEdit13"), zero("PBNumEdit24"),
    disable("PBNumEdit26"), zero("PBNumEdit26"), zero("PBNumEdit25"),
    enable("PBNumEdit69"),
    rowComputations,
    show("egyszvaluzenet"),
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
constexpr std::span<const StateStep> methods[] = {flatRateIncomeTax, netRevenue,
                                                  simplifiedEntrepreneurialTax, noSimplifiedMethod};

// LMDRadioGroup4: items 0-3 apportion the tax base, item 4 does not.
constexpr StateStep apportioned[] = {show("LMDRichLabel17")};
constexpr StateStep notApportioned[] = {hide("LMDRichLabel17")};
constexpr std::span<const StateStep> apportionments[] = {apportioned, apportioned, apportioned,
                                                         apportioned, notApportioned};

// LMDCheckGroup1 item 1.
constexpr StateStep closingReturn[] = {enable("LMDRadioGroup2")};
constexpr StateStep noClosingReturn[] = {disable("LMDRadioGroup2")};

template <std::size_t N>
std::span<const StateStep> byItem(const std::span<const StateStep> (&table)[N], int item)
{
    if (item < 0 || std::size_t(item) >= N)
        return {};
    return table[item];
}

// Items of LMDCheckGroup1 that the states follow.
constexpr int closingReturnItem = 1;   // "Záró bevallás"
constexpr int otherBusinessYearItem = 3; // business year other than the calendar year

} // namespace

std::span<const StateStep> methodStates(int item)
{
    return byItem(methods, item);
}

std::span<const StateStep> apportionmentStates(int item)
{
    return byItem(apportionments, item);
}

std::span<const StateStep> closingReturnStates(bool ticked)
{
    if (ticked)
        return closingReturn;
    return noClosingReturn;
}

PeriodLimits periodLimits(bool otherBusinessYear)
{
    if (otherBusinessYear)
        return {};
    return {QDate(2009, 1, 1), QDate(2009, 12, 31)};
}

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

void applyChoiceStates(ReturnModel &model)
{
    // Every name that a step sets goes back to its start state first.
    std::vector<const char *> named;
    const auto collect = [&](std::span<const StateStep> steps) {
        for (const StateStep &step : steps)
            if (step.setsState() && std::find(named.begin(), named.end(), step.name) == named.end())
                named.push_back(step.name);
    };
    for (const auto &steps : methods)
        collect(steps);
    for (const auto &steps : apportionments)
        collect(steps);
    collect(closingReturn);
    for (const char *name : named) {
        const QLatin1String n(name);
        if (Field *f = model.find(n))
            f->restoreStartState();
        else
            model.element(n).restoreStart();
    }

    const Field &declarationType = model.field(u"LMDCheckGroup1");
    applySteps(model, methodStates(model.field(u"LMDRadioGroup5").itemIndex()));
    applySteps(model, apportionmentStates(model.field(u"LMDRadioGroup4").itemIndex()));
    applySteps(model, closingReturnStates(declarationType.isChecked(closingReturnItem)));
    applyPeriodLimits(model, periodLimits(declarationType.isChecked(otherBusinessYearItem)));
}

} // namespace vkt::rules
