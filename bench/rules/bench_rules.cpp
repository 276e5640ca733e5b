// One keystroke on a full return: a change of row 912 with every sheet
// filled, through the whole re-entrant chain (911 carry-over sources on all
// sheets, the refresh, rows 915-929 and both instalments).
#include "bench/common/fullreturn.h"
#include "rules/rules.h"

#include <benchmark/benchmark.h>

#include <QString>

using namespace vkt;

namespace {

// One keystroke into an amount: its text alternates between two values that
// group alike, so every keystroke is a real change that runs the field's rule.
//  - row 912 runs recomputeRows;
//  - row 922 changes 923, 926 and both instalments, so recomputeRows is
//    re-entered from its writes of PBNumEdit22 and PBNumEdit73 (three runs deep);
//  - row 920 changes no derived row: the chain re-runs and finds every text current.
void BM_Keystroke(benchmark::State &state, const char *field, const char16_t *first, const char16_t *second)
{
    auto model = bench::fullReturn();
    Field &typedInto = model->field(field);
    long long writes = 0;
    QObject::connect(model.get(), &ReturnModel::fieldChanged, [&writes](Field *) { ++writes; });
    const QString texts[2] = {QString::fromUtf16(first), QString::fromUtf16(second)};
    int i = 0;
    for (auto _ : state) {
        typedInto.setText(texts[i]);
        i ^= 1;
    }
    state.counters["field_writes"] =
        benchmark::Counter(double(writes), benchmark::Counter::kAvgIterations);
}
BENCHMARK_CAPTURE(BM_Keystroke, row912, "PBNumEdit2", u"20\u00A0000\u00A0001", u"20\u00A0000\u00A0000")
    ->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_Keystroke, row922, "PBNumEdit14", u"150\u00A0010\u00A0000", u"150\u00A0000\u00A0000")
    ->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_Keystroke, row920NoDerivedChange, "PBNumEdit10", u"150\u00A0000\u00A0001",
                  u"150\u00A0000\u00A0000")
    ->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
