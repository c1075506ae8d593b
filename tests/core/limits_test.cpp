// Dependent limits after values come from outside, and the range checks that follow.

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "estimate_fixture.h"
#include "validation.h"

namespace kalmir {
namespace {

using test::SetValues;

// Recomputes the dependent limits first and then runs the range checks against them. The
// corrections come back in the order they were reported, which the dependent-limits test below
// compares exactly.
std::vector<RangeCorrection> CheckAll(Estimate& e) {
    std::vector<RangeCorrection> out;
    e.hostrange();
    ValidateOutsideValues(e, [&](const RangeCorrection& c) { out.push_back(c); });
    return out;
}

TEST(Limits, RangeMessagesWordForWord) {
    Estimate e = test::StartedEstimate(NodeType::NetworkNode);
    SetValues(e, {{2, 10}});
    auto c = ValidateInputNew(e, 2);
    // Stops the test here if there is no correction, because *c is dereferenced below.
    ASSERT_TRUE(c);
    EXPECT_EQ(e.fieldlst[2].Value, 50);
    EXPECT_EQ(RangeMessageTitle(), "Warning: Data out of Range");
    // The message quotes the entered 10 even though the field already holds 50.
    EXPECT_EQ(RangeMessage(e, *c),
              "The value you entered for Trace table size (10) is out of range.  It has been changed to the"
              " nearest valid number.  You can change the value to a number from 50 to 9999.");

    // Field 140 accepts 0 or anything from 1000 up. ValidateInputNew lets 999 through, and only
    // ValidateInput2 catches it, falling back to the default 0 rather than to the nearer 1000.
    SetValues(e, {{140, 999}});
    EXPECT_FALSE(ValidateInputNew(e, 140));
    c = ValidateInput2(e, 140);
    ASSERT_TRUE(c);
    EXPECT_EQ(e.fieldlst[140].Value, 0);
    EXPECT_EQ(RangeMessage(e, *c),
              "The value you entered for DIRSIZE (999) is out of range.  It has been changed to the"
              " default.  You can change the value to a number from 1000 to 2147483647.");
    // 0 passes although the message names only 1000 to 2147483647.
    for (std::int32_t ok : {0, 1000, 2147483647}) {
        SetValues(e, {{140, ok}});
        EXPECT_FALSE(ValidateInput2(e, 140)) << ok;
    }
}

TEST(Limits, ValuesAtALimitPassAndOthersTakeTheNearestLimit) {
    Estimate e = test::StartedEstimate(NodeType::NetworkNode);
    struct Case {
        int n;
        std::int32_t value, expected;
        bool corrected;
    };
    // Field 2 runs from 50 to 9999, so both ends pass unchanged, while 10000 drops to 9999 and -5
    // rises to 50.
    for (const Case c : {Case{2, 50, 50, false}, {2, 9999, 9999, false}, {2, 10000, 9999, true},
                         {2, -5, 50, true}, {141, 1, 2, true}, {65, 999999, 999996, true}}) {
        SetValues(e, {{c.n, c.value}});
        EXPECT_EQ(ValidateInputNew(e, c.n).has_value(), c.corrected) << c.n << "=" << c.value;
        EXPECT_EQ(e.fieldlst[c.n].Value, c.expected);
    }
}

TEST(Limits, DependentLimitsFollowTheMainFieldsAsTheyWillEnd) {
    Estimate e = test::StartedEstimate(NodeType::Subarea);
    SetValues(e, {{7, 2}, {8, 500}, {5, 3}, {11, 2}, {45, 40}, {50, 10}});
    const auto corrections = CheckAll(e);
    const record& r8 = e.fieldlst[8];
    EXPECT_EQ(r8.Min, 2);
    // Field 7 is 2 and each unit allows 99, so 2 * 99 = 198 and the entered 500 is cut to that.
    EXPECT_EQ(r8.Max, 198);
    EXPECT_EQ(r8.Default, 2);
    EXPECT_EQ(r8.Value, 198);
    EXPECT_EQ(e.fieldlst[9].Max, 4);
    // Q58 lines follow XCA major nodes as corrected, not the 500 of the input.
    EXPECT_EQ(e.fieldlst[10].Min, 198);
    EXPECT_EQ(e.fieldlst[10].Max, 198 * 9999);
    EXPECT_EQ(e.fieldlst[6].Min, 3);
    // 3 in field 5 gives field 6 a range from 3 to 3 * 255 = 765.
    EXPECT_EQ(e.fieldlst[6].Max, 765);
    EXPECT_EQ(e.fieldlst[12].Max, 32);
    EXPECT_EQ(e.fieldlst[50].Min, 40);
    EXPECT_EQ(e.fieldlst[50].Value, 40);
    // Follows field 50 as corrected to 40, not the 10 that was entered.
    EXPECT_EQ(e.fieldlst[51].Max, 40);

    std::vector<int> fields;
    for (const auto& c : corrections) fields.push_back(c.field);
    // Fields 6, 9, 10, 12 and 13 were not set above; they are reported because the new limits
    // exclude their starting values.
    EXPECT_EQ(fields, (std::vector<int>{6, 8, 9, 10, 12, 13, 50}));
}

TEST(Limits, AChainWhoseMainFieldEndsAtZeroEndsAtZero) {
    Estimate e = test::StartedEstimate(NodeType::InterchangeNode);
    SetValues(e, {{120, 0}, {121, 5}, {122, 6}, {123, 7}, {124, 8}, {17, 0}, {18, 9}, {66, -3}, {67, 4}});
    const auto corrections = CheckAll(e);
    // Field 67 ends at 0 because its main field 66 will end at 0, not at the -3 it holds on input.
    for (int n : {121, 122, 123, 124, 18, 67}) EXPECT_EQ(e.fieldlst[n].Value, 0) << n;
    EXPECT_EQ(e.fieldlst[123].Max, 0);
    // The dependants are zeroed without a correction being reported for them.
    ASSERT_EQ(corrections.size(), 1u);  // only Switched nodes itself, pulled up to 0
    EXPECT_EQ(corrections[0].field, 66);
}

// READ and WRITE addresses reach their own maximum whatever MPC major nodes' is, and
// whatever maximum the table held before the capture.
TEST(Limits, ReadAndWriteAddressesReachTheirOwnMaximum) {
    Estimate e = test::StartedEstimate(NodeType::InterchangeNode);
    for (int n : {121, 122}) e.fieldlst[static_cast<std::size_t>(n)].Max = 9999;
    SetValues(e, {{120, 5}, {121, 20000}, {122, 999999}, {123, 20000}, {124, 999999}});
    // The stale 9999 must be replaced before the check runs, or 20000 and 999999 would be cut down
    // to it.
    const auto corrections = CheckAll(e);
    EXPECT_TRUE(corrections.empty());
    for (int n : {121, 122}) EXPECT_EQ(e.fieldlst[static_cast<std::size_t>(n)].Max, 999999) << n;
    EXPECT_EQ(e.fieldlst[121].Value, 20000);
    EXPECT_EQ(e.fieldlst[122].Value, 999999);
}

TEST(Limits, NodesWithoutSubareaSupportHoldNoSubareaResources) {
    for (NodeType config : {NodeType::EndNode, NodeType::NetworkNode, NodeType::MigrationDataHost}) {
        Estimate e = test::StartedEstimate(config);
        // Field 6 depends on field 5, so its 9 has to go to 0 as well.
        SetValues(e, {{5, 4}, {11, 4}, {22, 4}, {120, 4}, {6, 9}});
        CheckAll(e);
        for (int n : {5, 6, 11, 22, 120}) EXPECT_EQ(e.fieldlst[n].Value, 0) << n << " config " << config;
    }
}

TEST(Limits, DerivedLimitsSaturateInsteadOfOverflowing) {
    Estimate e = test::StartedEstimate(NodeType::NetworkNode);
    // 9999 * 99 = 989901, so field 8 sits exactly at its maximum and stays. Field 10's maximum
    // would then be 989901 * 9999 = 9898020099, which does not fit in 32 bits and is held at
    // 2147483647.
    SetValues(e, {{7, 9999}, {8, 989901}});
    CheckAll(e);
    EXPECT_EQ(e.fieldlst[8].Value, 989901);
    EXPECT_EQ(e.fieldlst[10].Max, std::numeric_limits<std::int32_t>::max());
}

}  // namespace
}  // namespace kalmir
