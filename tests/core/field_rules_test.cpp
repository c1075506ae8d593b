// The rules between fields, without windows: the limits a main field gives its dependants,
// the bounds that follow other counts, the trace-buffer coupling and the DIRSIZE gap.

#include "field_rules.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <vector>

#include "estimate_fixture.h"

namespace kalmir {
namespace {

using test::SetValues;

// Each case names a main field, one dependant and the field that enables it, then compares the
// limits RangeOf works out from the main field's current value. The lower limit is that value
// itself. The upper limit is a multiple of it, as with field 6, where 3 * 255 = 765, or a fixed
// ceiling, as with 121 and 122, where it is 999999 whatever field 120 holds.
TEST(FieldRules, DependantsTakeTheirLimitsFromTheMainField) {
    Estimate e = test::StartedEstimate(NodeType::Subarea);
    SetValues(e, {{5, 3}, {7, 2}, {8, 5}, {11, 4}, {14, 7}, {120, 2}, {121, 3}, {122, 0}});
    struct Case {
        // The enabler need not be the source: field 10 takes its limits from 8 but is enabled by
        // 7.
        int source, related, enabler;
        std::int32_t lower, upper;
    };
    // Field 122 is 0, so its dependant 124 gets the limits 0 to 0, which leave no other value. The
    // neighbouring 123 gets 3 to 3 * 16 = 48 from field 121.
    const Case cases[] = {
        {5, 6, 5, 3, 765},        {7, 8, 7, 2, 198},          {7, 9, 7, 2, 4},
        {8, 10, 7, 5, 5 * 9999},  {11, 13, 11, 4, 64},        {11, 12, 11, 4, 64},
        {14, 15, 14, 7, 7 * 255}, {120, 121, 120, 2, 999999}, {120, 122, 120, 2, 999999},
        {121, 123, 121, 3, 48},   {122, 124, 122, 0, 0},
    };
    std::vector<int> seen;
    for (const Case& c : cases) {
        const auto rules = DependantsOf(c.source);
        const DependentRange* rule = nullptr;
        for (const DependentRange& r : rules)
            if (r.related == c.related) rule = &r;
        // ASSERT ends the test here, since the lines below dereference the pointer.
        ASSERT_NE(rule, nullptr) << c.source << " -> " << c.related;
        EXPECT_EQ(rule->enabler, c.enabler) << c.related;
        const Limits l = RangeOf(e, *rule);
        EXPECT_EQ(l.min, c.lower) << c.related;
        EXPECT_EQ(l.max, c.upper) << c.related;
        seen.push_back(c.related);
    }
    // CTCs set MAXBFRU xCTCs before MAXBFRU CTCs, as the window does.
    ASSERT_EQ(DependantsOf(11).size(), 2u);
    EXPECT_EQ(DependantsOf(11)[0].related, 13);
    // Q58s and XCA major nodes give their dependants their default too; the others do not.
    EXPECT_TRUE(DependantsOf(7)[0].defaultFollows);
    EXPECT_TRUE(DependantsOf(7)[1].defaultFollows);
    EXPECT_TRUE(DependantsOf(8)[0].defaultFollows);
    EXPECT_FALSE(DependantsOf(5)[0].defaultFollows);
    EXPECT_FALSE(DependantsOf(120)[0].defaultFollows);
    // Field 6 is itself a dependant, of field 5, yet no field depends on it, so it belongs among
    // these empty results.
    for (int n : {2, 3, 6, 17, 48, 66}) EXPECT_TRUE(DependantsOf(n).empty()) << n;
}

// Host data applies the rules in table order and takes a main field's limits as they end:
// a dependant that is itself a main field must have its limits first.
TEST(FieldRules, AMainFieldsOwnLimitsComeBeforeItsDependants) {
    const auto rules = DependentRanges();
    for (std::size_t i = 0; i < rules.size(); ++i) {
        // Null when the source is not itself a dependant; such a main field puts no demand on the
        // order.
        const DependentRange* above = RangeRuleFor(rules[i].source);
        if (above) {
            // The subtraction gives the index of the source's own rule, which works only while
            // RangeRuleFor points into the same array that DependentRanges returns. For example,
            // the rule giving 121 its limits from 120 must stand before the one giving 123 its
            // limits from 121.
            EXPECT_LT(above - rules.data(), static_cast<std::ptrdiff_t>(i)) << rules[i].related;
        }
        // Comparing addresses also proves that no field is a dependant twice: the lookup could
        // return only one of two such rules, and the other would fail here.
        EXPECT_EQ(RangeRuleFor(rules[i].related), &rules[i]);
    }
    EXPECT_EQ(RangeRuleFor(10)->source, 8);
    EXPECT_EQ(RangeRuleFor(123)->source, 121);
    EXPECT_EQ(RangeRuleFor(7), nullptr);
}

TEST(FieldRules, AFactorLimitSaturatesInsteadOfWrapping) {
    Estimate e = test::StartedEstimate(NodeType::NetworkNode);
    // Half the 32-bit maximum is 1073741823; times the factor 9999 it is far beyond what an int32
    // holds, so the limit must stop at the maximum.
    SetValues(e, {{8, std::numeric_limits<std::int32_t>::max() / 2}});
    EXPECT_EQ(RangeOf(e, DependantsOf(8)[0]).max, std::numeric_limits<std::int32_t>::max());
}

TEST(FieldRules, FieldsZeroedWithoutSubareaSupport) {
    // begin() and end() come from two separate calls, so the result must be a view of storage that
    // both calls share, not a fresh container.
    EXPECT_EQ(std::vector<std::int16_t>(ZeroedWithoutSubarea(5).begin(), ZeroedWithoutSubarea(5).end()),
              (std::vector<std::int16_t>{6}));
    EXPECT_EQ(std::vector<std::int16_t>(ZeroedWithoutSubarea(11).begin(), ZeroedWithoutSubarea(11).end()),
              (std::vector<std::int16_t>{12, 13}));
    // Vectors compare in order, so this fixes the sequence too: 123 and 124, which depend on 121
    // and 122, come before them.
    EXPECT_EQ(std::vector<std::int16_t>(ZeroedWithoutSubarea(120).begin(), ZeroedWithoutSubarea(120).end()),
              (std::vector<std::int16_t>{123, 124, 121, 122}));
    EXPECT_TRUE(ZeroedWithoutSubarea(7).empty());
}

TEST(FieldRules, CountsBoundedByOtherCounts) {
    struct Case {
        int field, bound;
    };
    // Bounds can form a chain: 52 may not exceed 51, which in turn may not exceed 50.
    const Case cases[] = {{22, 47}, {49, 48}, {51, 50}, {52, 51}, {71, 51}, {81, 48}};
    for (const Case& c : cases) {
        const UpperBound* b = UpperBoundOf(c.field);
        ASSERT_NE(b, nullptr) << c.field;
        EXPECT_EQ(b->bound, c.bound) << c.field;
    }
    // With the six distinct lookups above, the equal size shows that the table holds no further
    // bound; a new one needs a case here.
    EXPECT_EQ(UpperBounds().size(), std::size(cases));
    EXPECT_EQ(UpperBoundOf(48), nullptr);
}

// The default is the number of dependent LUs, but never below 1, so 0 and 1 both give 1.
TEST(FieldRules, DefinedLUsDefaultFollowsTheDependentLUsAboveItsOwn) {
    EXPECT_EQ(DefinedLUsDefault(0), 1);
    EXPECT_EQ(DefinedLUsDefault(1), 1);
    EXPECT_EQ(DefinedLUsDefault(10), 10);
}

// What counts is whether the size is zero before and after, not how far it moves: 0 to 8 enables
// the number field, a new size of 0 zeroes it even if it was 0 already, and 4 to 16 changes
// nothing.
TEST(FieldRules, TraceBufferNumberFollowsItsSize) {
    struct Case {
        std::int32_t before, after;
        TraceBufferStep step;
    };
    const Case cases[] = {
        {0, 8, TraceBufferStep::Enable}, {8, 0, TraceBufferStep::Zero},  {0, 0, TraceBufferStep::Zero},
        {4, 16, TraceBufferStep::None},  {16, 4, TraceBufferStep::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TraceBufferCoupling(c.before, c.after), c.step) << c.before << "->" << c.after;
    EXPECT_EQ(TraceBufferNumberField(17), 18);
    EXPECT_EQ(TraceBufferNumberField(19), 20);
    // 18 is a number field, not a size field, so it has no partner and the lookup answers 0.
    EXPECT_EQ(TraceBufferNumberField(18), 0);
    EXPECT_EQ(kTraceBufferMinimum, 2);
}

TEST(FieldRules, DirSizeArrowsStepOverTheGap) {
    struct Case {
        std::int32_t before, after;
        Arrow arrow;
        // nullopt leaves the value the arrow produced, whereas 0 is a real replacement.
        std::optional<std::int32_t> result;
    };
    const Case cases[] = {
        {0, 1, Arrow::Up, 1000},   // up from 0 gives 1000 at once
        {1, 2, Arrow::Up, 1000},   // up from 1 too
        {500, 501, Arrow::Up, 0},  // up inside the gap gives 0
        {997, 998, Arrow::Up, 0},
        {998, 999, Arrow::Up, std::nullopt},  // 999 stays, for the check on leaving
        {999, 1000, Arrow::Up, std::nullopt},
        {1000, 1001, Arrow::Up, std::nullopt},
        {1000, 999, Arrow::Down, 0},  // down from 1000 gives 0
        {501, 500, Arrow::Down, 0},
        {2, 1, Arrow::Down, std::nullopt},
        {1, 0, Arrow::Down, std::nullopt},
        {1001, 1000, Arrow::Down, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DirSizeArrowStep(c.before, c.after, c.arrow), c.result)
            << c.before << (c.arrow == Arrow::Up ? " up to " : " down to ") << c.after;
    // Only 0 and values from 1000 up count as usable for the calculation; 999 does not, although
    // the arrows let it stand.
    for (std::int32_t v : {0, 1000, 5000}) EXPECT_TRUE(DirSizeCalculated(v)) << v;
    for (std::int32_t v : {1, 500, 999}) EXPECT_FALSE(DirSizeCalculated(v)) << v;
}

}  // namespace
}  // namespace kalmir
