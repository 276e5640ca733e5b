#pragma once

// A return with every sheet filled, as the keystroke benchmarks type into it:
// the filled return of the tests (tests/support/reportfixture.h), with method
// 3 (no simplified method), section V and the sheets "A" to "H" with amounts
// in every row that feeds rows 911 to 929.

#include "model/returnmodel.h"

#include <memory>

namespace vkt::bench {

std::unique_ptr<ReturnModel> fullReturn();

} // namespace vkt::bench
