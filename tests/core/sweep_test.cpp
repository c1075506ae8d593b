// The values of a what-if sweep and the sweep of a copy of the estimate.

#include "sweep.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "estimate_fixture.h"

namespace kalmir {
namespace {

std::vector<std::int32_t> All(const SweepValues& v) {
    std::vector<std::int32_t> out;
    for (std::int64_t i = 0; i < v.size(); ++i) out.push_back(v[i]);
    return out;
}

constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

TEST(SweepValues, StepsAndEqualStepsCoverTheRange) {
    struct Case {
        SweepValues values;
        std::vector<std::int32_t> expected;
    };
    const Case cases[] = {
        {SweepValues::ByStep(0, 10, 5), {0, 5, 10}},
        {SweepValues::ByStep(0, 10, 4), {0, 4, 8}},  // the end is left out when the steps miss it
        {SweepValues::ByStep(10, 0, 4), {10, 6, 2}},
        {SweepValues::ByStep(7, 7, 3), {7}},
        {SweepValues::ByStep(kMax - 2, kMax, 1), {kMax - 2, kMax - 1, kMax}},
        {SweepValues::ByStep(kMin, kMax, std::int64_t{1} << 32), {kMin}},
        {SweepValues::ByStep(kMin, kMax, kMax), {kMin, -1, kMax - 1}},
        {SweepValues::BySteps(0, 10, 4), {0, 3, 5, 8, 10}},  // 2.5 and 7.5 round up
        {SweepValues::BySteps(10, 0, 4), {10, 7, 5, 2, 0}},
        {SweepValues::BySteps(0, 3, 10), {0, 1, 2, 3}},  // more steps than whole numbers
        {SweepValues::BySteps(kMin, kMax, 2), {kMin, 0, kMax}},
        {SweepValues::BySteps(kMax, kMin, 1), {kMax, kMin}},
    };
    for (const Case& c : cases) EXPECT_EQ(All(c.values), c.expected);

    const SweepValues many = SweepValues::BySteps(kMin, kMax, SweepValues::kMaxSteps);
    EXPECT_EQ(many.size(), SweepValues::kMaxSteps + 1);
    EXPECT_EQ(many[SweepValues::kMaxSteps], kMax);
    for (std::int64_t i : {std::int64_t{1}, SweepValues::kMaxSteps / 2, SweepValues::kMaxSteps - 1}) {
        const double exact = kMin + static_cast<double>(i) * (double{kMax} - kMin) / SweepValues::kMaxSteps;
        EXPECT_LE(std::abs(many[i] - exact), 0.5) << i;
    }
}

TEST(Sweep, RowsComeFromCopiesThatReachNoWindow) {
    struct CountingDisplay : Display {
        int refreshed = 0;
        void RefreshBreakdown(const Estimate&) override { ++refreshed; }
    } display;
    Estimate e = test::StartedEstimate(2);
    e.SetDisplay(&display);
    const Estimate before = e;
    const FieldValue setting{49, 5};  // above Defined PUs (1) until the sweep raises them
    std::vector<std::int32_t> used;
    std::vector<std::size_t> moved;
    int settingMoved = 0;
    RunSweep(
        e, std::span(&setting, 1), 48, SweepValues::ByStep(0, 10, 5),
        [&](const Estimate&, const RangeCorrection& c) {
            ++settingMoved;
            EXPECT_EQ(c.field, 49);
        },
        [&](const SweepRow& row) {
            used.push_back(row.estimate.fieldlst[49].Value);
            moved.push_back(row.moved.size());
        });
    EXPECT_EQ(display.refreshed, 0);
    EXPECT_EQ(settingMoved, 1);
    EXPECT_EQ(used, (std::vector<std::int32_t>{0, 5, 5}));
    // At 0 the setting is moved further than the settings alone move it; at 5 and 10 it holds.
    EXPECT_EQ(moved, (std::vector<std::size_t>{1, 0, 0}));
    for (int n = 0; n < kFieldCount; ++n) EXPECT_EQ(e.fieldlst[n].Value, before.fieldlst[n].Value);
    EXPECT_EQ(e.totalprivate, before.totalprivate);
}

}  // namespace
}  // namespace kalmir
