#pragma once

// The enabled and visible states that the three choices of the return set:
// the simplified method (LMDRadioGroup5), the apportionment method
// (LMDRadioGroup4) and the declaration type (LMDCheckGroup1). The choice
// rules carry out these steps when a person moves a choice; loading a saved
// filling derives every state from the loaded choices with the same steps.

#include "model/returnmodel.h"

#include <QDate>
#include <span>

namespace vkt::rules {

// One step of a choice's list: a field's or display element's enabled or
// visible state, or a value step that only the rule carries out (writing 0
// into a numeric field, running the row computations, running the rule of
// rows 911-915).
struct StateStep {
    enum Kind { Enabled, Visible, WriteZero, RowComputations, RevenueRule };
    Kind kind;
    const char *name; // the field or element; nullptr for the last two kinds
    bool on = false;  // Enabled and Visible: the state set

    constexpr bool setsState() const { return kind == Enabled || kind == Visible; }
};

// The step list of LMDRadioGroup5's item, in the order the rule carries it
// out: items 0-2 disable the ten revenue rows, open their part of sheet "E",
// clear the other parts and show the warning; item 3 enables the revenue
// rows, hides the warning and leaves sheet "E" as it is. No steps for any
// other index.
std::span<const StateStep> methodStates(int item);

// LMDRadioGroup4: items 0-3 show the sheet "F" warning, item 4 hides it.
std::span<const StateStep> apportionmentStates(int item);

// LMDCheckGroup1 item 1, "Záró bevallás": the closing reason is open only
// while it is ticked; then the first advance of section VI is closed and
// the note "eloleguzenet" says that a closing return has no advances.
std::span<const StateStep> closingReturnStates(bool ticked);

// The limits of both period pickers: none for a business year other than
// the calendar year (item 3 ticked), the tax year 2009 otherwise.
struct PeriodLimits {
    QDate minimum;
    QDate maximum;
};
PeriodLimits periodLimits(bool otherBusinessYear);

// Carries out the state steps (enabled, visible) of the list on the model's
// fields and elements; value steps are left to the rule.
void applySteps(ReturnModel &model, std::span<const StateStep> steps);

// Sets the limits of DateTimePicker2 and DateTimePicker3, in this order:
// minimum and maximum of the first, then of the second.
void applyPeriodLimits(ReturnModel &model, const PeriodLimits &limits);

// The states that the current choices give, changing no value: every field
// and element that any step above names goes back to its start state, then
// the steps of each current choice run, and the period limits follow item 3
// of LMDCheckGroup1 (a date outside them moves onto them). With no choice
// (-1) a group's fields keep their start states.
//
// These are the states a person reaches by moving the choices, with one
// exception: LMDRadioGroup5 item 3 chosen after item 0, 1 or 2 leaves
// sheet "E" as that earlier item set it, whereas here sheet "E" is in its
// start state under item 3.
void applyChoiceStates(ReturnModel &model);

} // namespace vkt::rules
