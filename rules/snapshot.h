#pragma once

// The two ways a whole return is put into a model at once: a snapshot of
// values restored exactly (a loaded filling, a copy), and a return computed
// from its typed values alone (an import). Loading, importing and the window
// use these; nothing outside the rules knows the order in which a return is
// restored or which rule computes which row.

#include "model/returnmodel.h"

#include <functional>
#include <memory>

namespace vkt::rules {

// Values to restore: `values` sets every value but the dates (no change
// rule runs while it does), `dates` sets the dates. Either may throw
// vkt::Error; the model is then somewhere in between, so callers restore
// into a return of their own first when the window must stay as it was.
struct Snapshot {
    std::function<void(ReturnModel &)> values;
    std::function<void(ReturnModel &)> dates;
};

// Restores a snapshot: the start state, the values with no change rule
// running, then the enabled and visible states and period limits that the
// restored choices give (applyChoiceStates), then the dates, onto those
// limits. No rule runs at any point: the return is exactly the snapshot.
void restoreSnapshot(ReturnModel &model, const Snapshot &snapshot);

// The snapshot of every value of `source` (which must outlive it): restored
// into another return, it makes that return a copy of this one.
Snapshot snapshotOf(const ReturnModel &source);

// A return of its own, rules installed, holding a copy of `source`.
std::unique_ptr<ReturnModel> copyReturn(const ReturnModel &source);

// Whether a rule writes the field: the computed rows (911 and its working
// value, 915, 919, 923, 926, 929, advances 2 and 3, the results of sheets
// "A" to "E"). Row 911 is also typed while no simplified method is chosen.
bool isComputed(const Field &field);

// Recomputes every computed row from the typed values, as if a person had
// typed the return in form order: every value but the amounts is restored
// as it stands (the choices included, with the states they give), then the
// typed amounts are typed one by one in form order, each running its
// change rule where a person could type it (a value in a field the choices
// keep closed is kept, running no rule), and last the row computations run
// once more over the whole return. Row 911 keeps its value only where no
// 911 source holds an amount; otherwise the carry-over and the refresh of
// its sources decide it, as in the window.
void recomputeFromTyped(ReturnModel &model);

} // namespace vkt::rules
