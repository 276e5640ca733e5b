// One keystroke on a full return: a change of row 912 with every sheet
// filled, through the whole re-entrant chain (911 carry-over sources on all
// sheets, the refresh, rows 915-929 and both instalments).
#include "bench/common/fullreturn.h"
#include "rules/checks.h"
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
    state.counters["field_writes"] = benchmark::Counter(double(writes), benchmark::Counter::kAvgIterations);
}
BENCHMARK_CAPTURE(BM_Keystroke, row912, "PBNumEdit2", u"20\u00A0000\u00A0001", u"20\u00A0000\u00A0000")
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_Keystroke, row922, "PBNumEdit14", u"150\u00A0010\u00A0000", u"150\u00A0000\u00A0000")
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_Keystroke, row920NoDerivedChange, "PBNumEdit10", u"150\u00A0000\u00A0001",
                  u"150\u00A0000\u00A0000")
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Every check of the return, as the list beside the form runs them after a
// keystroke: the full return above with section I and both tables filled.
void BM_ReviewReturn(benchmark::State &state)
{
    auto model = bench::fullReturn();
    const std::pair<const char *, const char16_t *> texts[] = {{"Edit1", u"Minta Kereskedelmi Kft."},
                                                               {"Edit2", u"9999 Kerekvárda, Fő utca 1."},
                                                               {"Edit5", u"10625790-4-44"},
                                                               {"Edit6", u"10625790-1920-114-01"},
                                                               {"Edit7", u"8123456786"},
                                                               {"Edit8", u"10032000-06056353-00000000"},
                                                               {"Edit10", u"10625790-4-44"},
                                                               {"Edit13", u"8123456786"}};
    for (const auto &[name, text] : texts)
        model->field(name).setText(QString::fromUtf16(text));
    Field &subcontractors = model->field(u"AdvStringGrid2");
    for (int row = 1; row < subcontractors.rowCount(); ++row)
        for (const auto &[column, text] :
             {std::pair{1, u"Alvállalkozó Bt."}, {2, u"Kerekvárda, Fő utca 2."}, {3, u"10537914-4-44"}, {4, u"100000"}})
            subcontractors.setCell(column, row, QString::fromUtf16(text));
    Field &debts = model->field(u"AdvStringGrid1");
    for (int row = 1; row < debts.rowCount(); ++row)
        for (const auto &[column, text] :
             {std::pair{1, u"Adóhatóság"}, {2, u"áfa"}, {3, u"5000"}, {4, u"10032000-01076019"}})
            debts.setCell(column, row, QString::fromUtf16(text));
    std::size_t findings = 0;
    for (auto _ : state) {
        const auto found = rules::reviewReturn(*model);
        findings = found.size();
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["findings"] = double(findings);
}
BENCHMARK(BM_ReviewReturn)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
