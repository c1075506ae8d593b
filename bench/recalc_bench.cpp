// Speed of the estimating engine: the full recalculation of all five tasks with the
// totals (without windows, as kalmir-cli and the sweeps run it, and with a display to tell),
// and the single-field path a window runs after one edit.

#include <benchmark/benchmark.h>

#include "estimate.h"
#include "recalc_plan.h"

namespace {

using kalmir::Estimate;

// A mid-sized Interchange Node: a few thousand LUs, APPN directory and topology.
Estimate RealisticEstimate() {
    Estimate e;
    e.config = kalmir::NodeType::InterchangeNode;
    e.InitializeValues();
    const std::pair<int, std::int32_t> values[] = {
        {2, 500},   {3, 441},    {5, 4},     {6, 16},    {7, 2},     {8, 4},     {9, 4},    {10, 8},
        {11, 6},    {12, 32},    {13, 32},   {14, 120},  {15, 120},  {16, 40},   {22, 30},  {45, 4000},
        {46, 300},  {48, 450},   {49, 400},  {50, 6000}, {51, 5200}, {52, 3600}, {55, 200}, {56, 900},
        {57, 12},   {58, 3000},  {59, 1500}, {62, 250},  {63, 800},  {64, 2000}, {65, 60},  {66, 20},
        {67, 40},   {68, 80},    {120, 2},   {121, 4},   {122, 4},   {123, 16},  {124, 16}, {125, 1},
        {126, 350}, {100, 9000}, {104, 20},  {107, 6},   {108, 24},  {109, 40},  {110, 300}, {144, 12},
        {145, 500}, {146, 800},  {148, 200}, {149, 150},
    };
    for (auto [n, v] : values) e.fieldlst[static_cast<std::size_t>(n)].Value = v;
    e.RecalculateAll();
    return e;
}

void FullRecalculation(benchmark::State& state, kalmir::Display* display) {
    Estimate e = RealisticEstimate();
    e.SetDisplay(display);
    for (auto _ : state) {
        e.RecalculateAll();
        benchmark::DoNotOptimize(e.totalcommon);
        benchmark::DoNotOptimize(e.totalprivate);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_FullRecalculation(benchmark::State& state) {
    FullRecalculation(state, nullptr);
}
BENCHMARK(BM_FullRecalculation);

// The same with windows to tell: a display that takes every call and shows nothing, so the
// menu states and lines are worked out as for the desktop program.
class UnseenDisplay : public kalmir::Display {};

void BM_FullRecalculationWithDisplay(benchmark::State& state) {
    UnseenDisplay display;
    FullRecalculation(state, &display);
}
BENCHMARK(BM_FullRecalculationWithDisplay);

// One edit of Defined PUs: its own figure, the dynamic definition figures and the totals
// after each calculation, as the window runs them.
void BM_SingleFieldEdit(benchmark::State& state) {
    Estimate e = RealisticEstimate();
    std::int32_t v = 450;
    for (auto _ : state) {
        v = v == 450 ? 451 : 450;
        e.fieldlst[48].Value = v;
        kalmir::RunRecalcPlan(e, 48);
        benchmark::DoNotOptimize(e.totalprivate);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SingleFieldEdit);

}  // namespace

BENCHMARK_MAIN();
