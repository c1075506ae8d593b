// Speed of what-if sweeps: the full calculation of 100,000 values of one field on copies of
// a realistic estimate, with and without the CSV line of each row.

#include <benchmark/benchmark.h>

#include "estimate.h"
#include "sweep.h"

namespace {

using namespace kalmir;

// A mid-sized Network Node with a few thousand LUs and an APPN directory and topology.
Estimate NetworkNode() {
    Estimate e;
    e.config = NodeType::NetworkNode;
    e.InitializeValues();
    const std::pair<int, std::int32_t> values[] = {
        {2, 500},  {3, 441},  {14, 120},  {15, 120},   {48, 450}, {49, 400}, {50, 6000}, {51, 5200},
        {62, 250}, {63, 800}, {64, 2000}, {100, 9000}, {104, 20}, {109, 40}, {110, 300}, {144, 12},
    };
    for (auto [n, v] : values) e.fieldlst[static_cast<std::size_t>(n)].Value = v;
    e.RecalculateAll();
    return e;
}

constexpr std::int32_t kValues = 100'000;

void BM_Sweep100000Values(benchmark::State& state) {
    const Estimate base = NetworkNode();
    const SweepValues values = SweepValues::ByStep(1, kValues, 1);
    for (auto _ : state) {
        double sum = 0;
        RunSweep(base, {}, 50, values, nullptr,
                 [&](const SweepRow& row) { sum += row.estimate.totalprivate; });
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kValues);
}

void BM_Sweep100000ValuesAsCsv(benchmark::State& state) {
    const Estimate base = NetworkNode();
    const SweepValues values = SweepValues::ByStep(1, kValues, 1);
    for (auto _ : state) {
        std::size_t bytes = SweepCsvHead(base).size();
        RunSweep(base, {}, 50, values, nullptr,
                 [&](const SweepRow& row) { bytes += SweepCsvLine(row).size(); });
        benchmark::DoNotOptimize(bytes);
    }
    state.SetItemsProcessed(state.iterations() * kValues);
}

}  // namespace

BENCHMARK(BM_Sweep100000Values)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sweep100000ValuesAsCsv)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
