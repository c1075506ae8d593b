// Speed of one edit in a task window of the desktop program, on the offscreen platform: an
// arrow step of Defined PUs in the Major Node Activation window, from the spin button's
// change to every line updated (the task totals of the Major Node Activation, Network
// Activation and Dynamic Definition windows, the main totals line and the open Storage
// Breakdown window). Defined PUs bound Activated PUs and count in the dynamic definition
// figures, so the edit runs the rules and calculations of three windows.
//
//   edit_bench --benchmark_repetitions=20 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTest>

#include "config_texts.h"
#include "gui_fixture.h"
#include "menu_ids.h"
#include "task_texts.h"
#include "tasks/task_dialog.h"
#include "tasks/task_window.h"

namespace {

using namespace kalmir;
using namespace kalmir::gui;

test::OpenedTask* g_task = nullptr;

void Prepare(test::OpenedTask& t) {
    t.Open(TASK_NETWORK);
    t.Open(TASK_DYNAMIC);
    t.program().commands().ProcessMenuItem(IDM_BREAKDOWN);  // the Storage Breakdown window
    t.window = t.Open(TASK_MAJOR);
    t.Spin(48)->setCurrentValue(450);
    t.Spin(48)->setFocus();
}

// What follows each step of Defined PUs in a timed loop.
enum class After {
    Nothing,       // the edit alone: rules, calculations and every line's text set
    UntimedFrame,  // the events of the edit handled, untimed (the follow-ups of open windows)
    Frame,         // the events of the edit handled: follow-ups and repaints
};

void StepDefinedPUs(benchmark::State& state, After after) {
    SpinButton* spin = g_task->Spin(48);
    int step = 1;
    for (auto _ : state) {
        spin->stepBy(step);
        step = -step;
        if (after == After::UntimedFrame) state.PauseTiming();
        if (after != After::Nothing) QCoreApplication::processEvents();
        if (after == After::UntimedFrame) state.ResumeTiming();
    }
}

// The edit alone.
void BM_ArrowStepOfDefinedPUs(benchmark::State& state) {
    StepDefinedPUs(state, After::Nothing);
}
BENCHMARK(BM_ArrowStepOfDefinedPUs)->Unit(benchmark::kMicrosecond);

// The edit and the repaint of the windows it changed.
void BM_ArrowStepOfDefinedPUsPainted(benchmark::State& state) {
    StepDefinedPUs(state, After::Frame);
}
BENCHMARK(BM_ArrowStepOfDefinedPUsPainted)->Unit(benchmark::kMicrosecond);

// Every window open besides: the other two task windows, the Storage chart, What if (which
// follows the edits of a short sweep) and the help window.
void OpenEveryWindow(test::OpenedTask& t) {
    t.Open(TASK_SESSION);
    t.Open(TASK_APPN);
    t.program().commands().ProcessMenuItem(IDM_STORAGE_CHART);  // View > Storage chart...
    t.program().commands().ProcessMenuItem(IDM_WHAT_IF);        // View > What if...
    t.program().commands().ProcessMenuItem(IDM_HELP_INDEX);     // Help > Help index
    t.window = t.Open(TASK_MAJOR);
    t.Spin(48)->setFocus();
    QCoreApplication::processEvents();
}

// The edit alone, every window open: the chart and What if follow after it, untimed.
void BM_ArrowStepEveryWindowOpen(benchmark::State& state) {
    OpenEveryWindow(*g_task);
    StepDefinedPUs(state, After::UntimedFrame);
}
BENCHMARK(BM_ArrowStepEveryWindowOpen)->Unit(benchmark::kMicrosecond);

// The same with what follows it: the Storage chart and What if, and the repaints.
void BM_ArrowStepEveryWindowOpenPainted(benchmark::State& state) {
    OpenEveryWindow(*g_task);
    StepDefinedPUs(state, After::Frame);
}
BENCHMARK(BM_ArrowStepEveryWindowOpenPainted)->Unit(benchmark::kMicrosecond);

// A burst of ten steps before the next frame: the chart and What if follow once.
void BM_TenArrowStepsEveryWindowOpenPainted(benchmark::State& state) {
    OpenEveryWindow(*g_task);
    SpinButton* spin = g_task->Spin(48);
    for (auto _ : state) {
        for (int i = 0; i < 10; ++i) spin->stepBy(i % 2 == 0 ? 1 : -1);
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_TenArrowStepsEveryWindowOpenPainted)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    test::PinFont();
    test::OpenedTask task(NodeType::InterchangeNode, TASK_MAJOR);
    if (!task.window) return 1;
    Prepare(task);
    g_task = &task;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return task.started->boxes.unexpected.isEmpty() ? 0 : 1;
}
