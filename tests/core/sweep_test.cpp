// The values of a what-if sweep and the sweep of a copy of the estimate.

#include "sweep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>
#include <vector>

#include "estimate_fixture.h"

namespace kalmir {

void PrintTo(const RangeCorrection& c, std::ostream* os) {
    *os << c.field << ":" << c.entered << "->" << c.corrected << " cause " << static_cast<int>(c.cause)
        << " main " << c.mainField;
}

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
    Estimate e = test::StartedEstimate(NodeType::NetworkNode);
    e.SetDisplay(&display);
    const Estimate before = e;
    const FieldValue setting{49, 5};  // above Defined PUs (1) until the sweep raises them
    std::vector<std::int32_t> used;
    std::vector<std::vector<RangeCorrection>> moved;
    int named = 0;
    RunSweep(
        e, std::span(&setting, 1), 48, SweepValues::ByStep(0, 6, 1),
        [&](const Estimate&, const RangeCorrection&) { ++named; },
        [&](const SweepRow& row) {
            used.push_back(row.estimate.fieldlst[49].Value);
            moved.emplace_back(row.moved.begin(), row.moved.end());
        });
    EXPECT_EQ(display.refreshed, 0);
    EXPECT_EQ(used, (std::vector<std::int32_t>{0, 1, 2, 3, 4, 5, 5}));
    // Each row names the move of its own: at 1, the estimate's own Defined PUs, as well.
    for (std::int32_t i = 0; i < 7; ++i) {
        const std::vector<RangeCorrection> expected =
            i < 5 ? std::vector<RangeCorrection>{{49, 5, i, Correction::Limit, -1}}
                  : std::vector<RangeCorrection>{};
        EXPECT_EQ(moved[static_cast<std::size_t>(i)], expected) << i;
    }
    // The move follows the swept value, and at 5 and 6 there is none: nothing is named once.
    EXPECT_EQ(named, 0);
    for (int n = 0; n < kFieldCount; ++n) EXPECT_EQ(e.fieldlst[n].Value, before.fieldlst[n].Value);
    EXPECT_EQ(e.totalprivate, before.totalprivate);
}

// A value that the other values move with the estimate's own value of the swept field, and
// the same way in every row (same value given and used, same reason, same limits), is named
// once, after the rows; every row lists it all the same. The swept field's own moves are never
// named: the value column shows them.
TEST(Sweep, OnlyMovesAlikeInEveryRowAreNamedOnce) {
    struct Case {
        std::vector<FieldValue> settings;
        int field;
        SweepValues values;
        std::vector<int> named;  // the fields named once
    };
    const Case cases[] = {
        // Trace table size 10 is below its limits whatever Defined PUs are; Activated PUs 5
        // are moved only at 0 and 3.
        {{{2, 10}, {49, 5}}, 48, SweepValues::ByStep(0, 6, 3), {2}},
        // Activated PUs -3 end at 0 in every row, but the limits they are told of follow
        // Defined PUs.
        {{{49, -3}}, 48, SweepValues::ByStep(1, 3, 1), {}},
        // Activated PUs 5 are moved alike in every row of a sweep of one value: named only
        // when that value is the estimate's own Defined PUs (1), with which the setting is
        // moved the same way.
        {{{49, 5}}, 48, SweepValues::ByStep(1, 1, 1), {49}},
        {{{49, 5}}, 48, SweepValues::ByStep(2, 2, 1), {}},
        // The swept value alone moves the estimate's own Activated PUs (1).
        {{}, 48, SweepValues::ByStep(0, 0, 1), {}},
        {{{2, 10}}, 2, SweepValues::ByStep(10, 20, 5), {}},
    };
    const Estimate base = test::StartedEstimate(NodeType::NetworkNode);
    for (const Case& c : cases) {
        const std::string where = "field " + std::to_string(c.field) + " from " + std::to_string(c.values[0]);
        std::vector<RangeCorrection> named;
        std::vector<std::vector<RangeCorrection>> rows;
        RunSweep(
            base, c.settings, c.field, c.values,
            [&](const Estimate& e, const RangeCorrection& m) {
                EXPECT_FALSE(RangeMessage(e, m).empty());
                named.push_back(m);
            },
            [&](const SweepRow& row) { rows.emplace_back(row.moved.begin(), row.moved.end()); });
        std::vector<int> fields;
        for (const RangeCorrection& m : named) {
            fields.push_back(m.field);
            for (const auto& row : rows) EXPECT_TRUE(std::ranges::find(row, m) != row.end()) << where;
        }
        EXPECT_EQ(fields, c.named) << where;
    }
}

// A value given from outside that the estimate does not use as given is always reported, with
// the value it ends at; a value used as given never is.
TEST(Sweep, EveryValueNotUsedAsGivenIsReported) {
    for (NodeType config : test::kAllConfigs) {
        const Estimate base = test::StartedEstimate(config);
        for (const FieldRow& f : WindowFields(config)) {
            if (f.field == 125) continue;  // a yes/no answer, checked where it is given
            const Limits widest = WidestLimits(f.field);
            for (std::int32_t v :
                 {widest.min, std::int32_t{-1}, std::int32_t{1}, std::int32_t{7}, widest.max}) {
                Estimate e = base;
                const FieldValue given{f.field, v};
                std::vector<RangeCorrection> told;
                ApplyOutsideValues(e, std::span(&given, 1), [&](const RangeCorrection& c) {
                    if (c.field == f.field) told.push_back(c);
                });
                const std::int32_t used = e.fieldlst[static_cast<std::size_t>(f.field)].Value;
                const std::string where = "config " + std::to_string(CodeOf(config)) + " field " +
                                          std::to_string(f.field) + " value " + std::to_string(v);
                if (used == v) {
                    EXPECT_TRUE(told.empty()) << where;
                } else {
                    ASSERT_FALSE(told.empty()) << where << " used as " << used;
                    EXPECT_EQ(told.front().entered, v) << where;
                    EXPECT_EQ(told.back().corrected, used) << where;
                    EXPECT_FALSE(MovedReason(e, told.back()).empty()) << where;
                }
            }
        }
    }
}

// The fields a node type never costs are the ones the What If window leaves out: whatever
// value they are given, every total stays as it was.
TEST(Sweep, FieldsANodeTypeCannotCostChangeNoTotal) {
    for (NodeType config : test::kAllConfigs) {
        const Estimate base = test::StartedEstimate(config);
        int cannot = 0;
        for (const FieldRow& f : WindowFields(config)) {
            if (CanCostStorage(f.field, config)) continue;
            ++cannot;
            const Limits widest = WidestLimits(f.field);
            RunSweep(base, {}, f.field, SweepValues::BySteps(widest.min, widest.max, 4), nullptr,
                     [&](const SweepRow& row) {
                         EXPECT_EQ(row.value, 0) << config << " " << f.field;
                         EXPECT_EQ(row.estimate.totalcommon, base.totalcommon) << config << " " << f.field;
                         EXPECT_EQ(row.estimate.totalprivate, base.totalprivate) << config << " " << f.field;
                     });
        }
        EXPECT_EQ(cannot, LacksSubareaSupport(config) ? 11 : 0) << config;
    }
}

}  // namespace
}  // namespace kalmir
