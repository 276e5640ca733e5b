#pragma once

// The rows of section V as the return declares them, where the paper reads
// differently from the fields: the net revenue that row 915 was computed
// from, and the revenue rows that a simplified method takes out.

#include "model/returnmodel.h"

namespace vkt::rules {

// Row 911 as the return declares it: the net revenue that row 915 was
// computed from.
//   - Under a simplified method (LMDRadioGroup5 items 0-2): 0, the base
//     comes from sheet "E".
//   - Otherwise the 911 source that the refresh of 911 takes (the last of
//     the main rows' working value and sheets "A" to "D", in this order,
//     that is above 0 and above 912 + 913 + 914);
//   - else the 911 in the field when it is not 0 (typed under "Nem
//     választok...", or kept by the refresh);
//   - else the revenue itself although the window shows 0 for a revenue not
//     above the deductions: the last source in that order that is not 0;
//   - else 0.
// Throws vkt::Error when an amount it reads is no number.
Amount declaredRow911(const ReturnModel &model);

// Whether the chosen simplified method takes the field out of the return:
// the window greys it (rows 9111-9115, 911, 912, 913, 9131 and 914) and its
// kept value is not part of the return, so the paper prints 0.
bool takenOutByMethod(const ReturnModel &model, QAnyStringView field);

} // namespace vkt::rules
