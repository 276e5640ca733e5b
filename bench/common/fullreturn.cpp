/*
 * Builds a fresh test return and fills every sheet through the test fixture.
 */
#include "bench/common/fullreturn.h"

#include "reportfixture.h"

namespace vkt::bench {

std::unique_ptr<ReturnModel> fullReturn()
{
    auto model = test::newReturn();
    test::fillCompletely(*model);
    return model;
}

} // namespace vkt::bench
