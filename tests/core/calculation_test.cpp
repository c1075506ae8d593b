// Worked values of the five task calculations and of the totals.

#include <gtest/gtest.h>

#include "breakdown.h"
#include "estimate_fixture.h"

namespace kalmir {
namespace {

using test::SetValues;
using test::StartedEstimate;

// The tolerance is in K, the unit of the figures compared here. It absorbs rounding in sums added
// up in another order, yet stays far below one byte, which is about 0.001 K.
constexpr double kTol = 1e-9;

// Expected figures in K for one node type. The rows of kStartUp fill the members by position, so
// reordering them shifts numbers into the wrong check without a compile error, as nearly all are
// doubles. priBase is compared with the result of CalcPriBase(), not with a stored member.
struct StartUpCase {
    std::uint16_t config;
    double majcommon, majprivate, priBase;
    double sesscommon, sessprivate;
    double dyncommon, dynprivate;
    double appncommon, appnprivate;
};

// Rows 1 and 5 are alike, and rows 3 and 4 share their major node figures. Row 3 alone has the
// larger session private and the smaller dynamic private figure. Its two APPN figures are checked
// as members of the estimate but do not enter its totals.
const StartUpCase kStartUp[] = {
    {1, 242.0860234375, 299.640625, 298.875, 4651 / 1024.0, 346 / 1024.0, 11.546875, 25.412109375, 2404,
     4292},
    {2, 242.0860234375, 299.640625, 298.875, 4651 / 1024.0, 346 / 1024.0, 11.546875, 25.412109375, 2552,
     4481.46875},
    {3, 253.3301640625, 303.9765625, 301.2734375, 4651 / 1024.0, 2962 / 1024.0, 11.546875, 23.4921875, 2404,
     4292},
    {4, 253.3301640625, 303.9765625, 301.2734375, 4651 / 1024.0, 346 / 1024.0, 11.546875, 25.412109375, 2552,
     4481.46875},
    {5, 242.0860234375, 299.640625, 298.875, 4651 / 1024.0, 346 / 1024.0, 11.546875, 25.412109375, 2404,
     4292},
};

TEST(Calculation, StartUpDefaultsOfEveryNodeType) {
    for (const auto& c : kStartUp) {
        SCOPED_TRACE(c.config);
        Estimate e = StartedEstimate(c.config);
        EXPECT_NEAR(e.majcommon, c.majcommon, kTol);
        EXPECT_NEAR(e.majprivate, c.majprivate, kTol);
        EXPECT_NEAR(e.CalcPriBase(), c.priBase, kTol);
        // The network figures are the same for all five node types: 12 bytes common, and 976 bytes
        // private, which is 0.953125 K.
        EXPECT_NEAR(e.netcommon, 12 / 1024.0, kTol);
        EXPECT_NEAR(e.netprivate, 0.953125, kTol);
        EXPECT_NEAR(e.sesscommon, c.sesscommon, kTol);
        EXPECT_NEAR(e.sessprivate, c.sessprivate, kTol);
        EXPECT_NEAR(e.dyncommon, c.dyncommon, kTol);
        EXPECT_NEAR(e.dynprivate, c.dynprivate, kTol);
        EXPECT_NEAR(e.appncommon, c.appncommon, kTol);
        EXPECT_NEAR(e.appnprivate, c.appnprivate, kTol);
        // The trace table starts at 50, so its storage is 16 + 50 * 4 = 216 K. Whole numbers are
        // exact in a double, so no tolerance is needed.
        EXPECT_EQ(e.fieldlst[2].Storage, 216.0);
        EXPECT_EQ(e.UsingDefaults, 1);
        // Node type 3 adds the fixed amounts 2392 K and 3580 K where the other types add their
        // APPN common and private figures, and it has no directory or topology blocks.
        if (c.config == 3) {
            EXPECT_NEAR(e.totalcommon, e.majcommon + e.netcommon + e.sesscommon + e.dyncommon + 2392, kTol);
            EXPECT_NEAR(e.totalprivate, e.majprivate + e.netprivate + e.sessprivate + e.dynprivate + 3580,
                        kTol);
            EXPECT_EQ(e.DSDBtotal, 0);
            EXPECT_EQ(e.TRSDBtotal, 0);
        } else {
            EXPECT_NEAR(e.totalcommon, e.majcommon + e.netcommon + e.sesscommon + e.dyncommon + e.appncommon,
                        kTol);
            EXPECT_EQ(e.DSDBtotal, 1);
            EXPECT_EQ(e.TRSDBtotal, 1);
        }
    }
}

// SetValues stores the counts and calculates nothing, so a CalcMajor call has to follow before a
// storage figure or total can be read.
TEST(Calculation, MajorNodeSingleFields) {
    Estimate e = StartedEstimate(2);
    // SNA PUs cost 2610 bytes each outside End Node and Migration Data Host.
    SetValues(e, {{14, 10}});
    e.CalcMajor(14);
    // Ten PUs make 10 * 2610 = 26100 bytes, or about 25.49 K. Node type 5 uses 2684 bytes instead,
    // giving 26840.
    EXPECT_NEAR(e.fieldlst[14].Storage, 26100 / 1024.0, kTol);
    e = StartedEstimate(5);
    SetValues(e, {{14, 10}});
    e.CalcMajor(14);
    EXPECT_NEAR(e.fieldlst[14].Storage, 26840 / 1024.0, kTol);

    // IOBUF size changes no total by itself.
    e = StartedEstimate(3);
    // Both totals are taken before the change and compared exactly afterwards, so even a tiny
    // drift from removing and re-adding a term would show.
    const double common = e.majcommon, priv = e.majprivate;
    SetValues(e, {{3, 4000}});
    e.CalcMajor(3);
    EXPECT_EQ(e.majcommon, common);
    EXPECT_EQ(e.majprivate, priv);

    // No session managers: no ACB storage, whatever the number of ACBs.
    SetValues(e, {{125, 0}, {126, 5000}});
    e.CalcMajor(126);
    EXPECT_EQ(e.priACBsK, 0);
    EXPECT_EQ(e.comACBsK, 0);
    // Field 125 changes here, but the call names field 126: the ACB calculation reads both fields.
    // With one session manager, 5000 ACBs take 606 bytes private and 2728 bytes common apiece.
    SetValues(e, {{125, 1}});
    e.CalcMajor(126);
    EXPECT_NEAR(e.priACBsK, 5000 / 1024.0 * 606, kTol);
    EXPECT_NEAR(e.comACBsK, 5000 / 1024.0 * 2728, kTol);
}

// The module storage is a flat 16 K as soon as field 120 is above 0: going from 2 to 7 leaves it
// alone. The start-up totals kept here must come back exactly once field 120 returns to 0.
TEST(Calculation, MpcMajorNodes) {
    Estimate e = StartedEstimate(4);
    const double priv0 = e.majprivate, common0 = e.majcommon;
    SetValues(e, {{120, 2}, {121, 3}, {122, 4}, {123, 5}, {124, 6}});
    e.InitCalcMajor();
    EXPECT_EQ(e.MPCmodulesK, 16.0);
    SetValues(e, {{120, 7}});
    e.CalcMajor(120);
    EXPECT_EQ(e.MPCmodulesK, 16.0);
    // Back to 0: the address and buffer storage leaves common, the modules leave private.
    SetValues(e, {{120, 0}});
    e.CalcMajor(120);
    // Fields 121 to 124 still hold the values 3 to 6. Their storage is 0 because field 120 is 0,
    // and recalculating field 121 on its own must not bring it back.
    for (int n : {121, 122, 123, 124}) EXPECT_EQ(e.fieldlst[n].Storage, 0) << n;
    e.CalcMajor(121);
    EXPECT_EQ(e.fieldlst[121].Storage, 0);
    EXPECT_NEAR(e.majcommon, common0, kTol);
    EXPECT_NEAR(e.majprivate, priv0, kTol);
}

TEST(Calculation, FaultsThatMadeTotalsDependOnThePath) {
    // Comm. subareas are private storage in the single-field form too.
    Estimate e = StartedEstimate(3);
    double common = e.majcommon, priv = e.majprivate;
    SetValues(e, {{22, 9}});
    e.CalcMajor(22);
    EXPECT_NEAR(e.majcommon, common, kTol);
    // The field's storage and the private base both move.
    EXPECT_NEAR(e.majprivate, priv + 8 * 1984 / 1024.0 + 8 * 984 / 1024.0, kTol);

    // Defined LUs at 0 keep (0 + 1000) x 0.088 / 1024 in common storage.
    e = StartedEstimate(2);
    SetValues(e, {{50, 0}});
    e.CalcMajor(50);
    // 1000 * 0.088 = 88 bytes, and 88 / 1024 = 0.0859375, so a count of 0 does not give zero
    // storage here.
    EXPECT_NEAR(e.RTDEtotal, 0.0859375, kTol);

    // The private base follows TOLVs.
    e = StartedEstimate(4);
    priv = e.majprivate;
    SetValues(e, {{5, 3}});
    e.CalcMajor(5);
    // Three TOLVs are two more than at start-up, and 1024 bytes for each of the two raise the
    // private total by 2 K.
    EXPECT_NEAR(e.majprivate, priv + 2 * 1024 / 1024.0, kTol);

    // SNA PUs and Non-SNA terminals reach the network private storage.
    e = StartedEstimate(2);
    SetValues(e, {{14, 300}, {16, 40}});
    e.UpdateNetPrivate();
    // The two counts are added first: 300 + 40 = 340, at 48 bytes each. With the fixed 976 bytes
    // that makes 17296 bytes, or 16.890625 K. No major node calculation has to run before it.
    EXPECT_NEAR(e.netprivate, (488 + 488 + 340 * 48) / 1024.0, kTol);
}

TEST(Calculation, NetworkActivation) {
    Estimate e = StartedEstimate(2);
    SetValues(e, {{49, 1000}, {51, 5000}, {52, 200}, {14, 300}, {16, 40}});
    e.InitCalcNet();
    // The dynamic figures depend on activated PUs, so they are brought in line with the new counts
    // before dynprivate is taken as the baseline below.
    e.CalcDyn();
    EXPECT_NEAR(e.netcommon, 67.96875, kTol);
    EXPECT_NEAR(e.netprivate, 2875.3125, kTol);
    // Activated dependent LUs leave private storage and the dynamic figures alone.
    const double priv = e.netprivate, dyn = e.dynprivate;
    SetValues(e, {{52, 7}});
    e.CalcNet(52);
    EXPECT_EQ(e.netprivate, priv);
    EXPECT_EQ(e.dynprivate, dyn);
    // Activated PUs move the dynamic private figure through CalcNet.
    SetValues(e, {{49, 10}});
    e.CalcNet(49);
    // This checks that CalcNet passes the change on to the dynamic figure without a separate
    // CalcDyn call. The amount itself is checked in DynamicDefinition.
    EXPECT_NE(e.dynprivate, dyn);
}

// Which session fields count depends on the node type: field 54 has storage in type 3 and none in
// type 1, while fields 145, 148 and 149 are counted in type 1.
TEST(Calculation, SessionEstablishment) {
    Estimate e = StartedEstimate(3);
    SetValues(e, {{54, 1000}});
    e.CalcSess(54);
    EXPECT_NEAR(e.fieldlst[54].Storage, 35.65625, kTol);
    SetValues(e, {{54, 0}});
    e.CalcSess(54);
    EXPECT_EQ(e.fieldlst[54].Storage, 0);

    e = StartedEstimate(1);
    const double common = e.sesscommon, priv = e.sessprivate;
    SetValues(e, {{54, 1000}, {145, 100}, {148, 100}, {149, 10}});
    for (int n : {54, 145, 148, 149}) e.CalcSess(n);
    EXPECT_EQ(e.fieldlst[54].Storage, 0);
    // The three storages are 100 * 1326, 100 * 1524 and 10 * 1176 bytes, together 289.8046875 K.
    // The common and private increases below, 67.96875 and 221.8359375, add up to the same amount.
    EXPECT_NEAR(e.fieldlst[145].Storage, 129.4921875, kTol);
    EXPECT_NEAR(e.fieldlst[148].Storage, 148.828125, kTol);
    EXPECT_NEAR(e.fieldlst[149].Storage, 11.484375, kTol);
    EXPECT_NEAR(e.sesscommon - common, 67.96875, kTol);
    EXPECT_NEAR(e.sessprivate - priv, 221.8359375, kTol);
    // The full pass must land on the totals reached field by field. If it added to the existing
    // sums instead of starting afresh, the increases would double.
    e.InitCalcSess();
    EXPECT_NEAR(e.sesscommon - common, 67.96875, kTol);
    EXPECT_NEAR(e.sessprivate - priv, 221.8359375, kTol);

    // One QIRA LU with the largest IOBUF size.
    SetValues(e, {{3, 4000}, {55, 1}});
    e.CalcSess(55);
    // The buffer size is read straight from field 3 without recalculating that field: 3243 + 4000
    // + 94 = 7337 bytes for one LU.
    EXPECT_NEAR(e.fieldlst[55].Storage, 7.1650390625, kTol);

    // Fields of the other window count nothing in Subarea, whichever form computes them.
    e = StartedEstimate(3);
    SetValues(e, {{115, 50}, {146, 50}});
    e.CalcSess(115);
    e.CalcSess(146);
    EXPECT_EQ(e.fieldlst[115].Storage, 0);
    EXPECT_EQ(e.fieldlst[146].Storage, 0);
}

TEST(Calculation, DynamicDefinition) {
    Estimate e = StartedEstimate(2);
    // Recovered sessions above the maximum number of logons count for both parts.
    SetValues(e, {{63, 10}, {64, 3}});
    e.CalcDyn();
    // Here 10 recovered sessions stand against a maximum of 3 logons, so the larger count is used
    // in the 2710-byte and the 624-byte terms.
    EXPECT_NEAR(e.dynprivate, (10 * 2710 + 2 * 744 + 4 * 336) / 1024.0 + 20, kTol);
    // 350 is the start-up IOBUF size 256 plus 94. The 16 buffers equal 4096 / 256, just as the
    // 1.024 buffers further down equal 4096 / 4000.
    EXPECT_NEAR(e.dyncommon, (16 * 350.0 + 16 * 350.0 + 10 * 624) / 1024, kTol);
    // IOBUF size 4000: the buffer parts are 1.024 buffers each, not rounded.
    SetValues(e, {{63, 1}, {64, 1}, {3, 4000}, {62, 8}});
    e.CalcDyn();
    EXPECT_NEAR(e.dyncommon, (8 * 0.75 * 4094 + 2 * 1.024 * 4094 + 624) / 1024, kTol);
}

TEST(Calculation, AppnNetworkSetup) {
    Estimate e = StartedEstimate(2);
    SetValues(e, {{109, 10}, {110, 5}, {108, 12}});
    e.CalcAPPN();
    EXPECT_NEAR(e.fieldlst[108].Storage, 6.54296875, kTol);
    // temp2 is 1 up to a count of 11 and then grows by one for every ten more: 12 to 21 give 2,
    // and 22 gives 3. For 12 the storage is 3 * 2 * 32 + 12 * 345 = 4332 bytes.
    for (auto [v108, temp2] : {std::pair{0, 1}, {1, 1}, {11, 1}, {12, 2}, {21, 2}, {22, 3}}) {
        SetValues(e, {{109, 1}, {110, 0}, {108, v108}});
        e.CalcAPPN();
        EXPECT_NEAR(e.fieldlst[108].Storage, (3.0 * temp2 * 32 + v108 * 345) / 1024, kTol) << v108;
    }

    // counted is the number of entries that should be charged: unique when dirsize is 0, otherwise
    // the smaller of the two. It has 64 bits because 2147483647 * 105 does not fit in 32.
    struct Dir {
        std::int32_t unique, dirsize;
        std::int64_t counted;
    };
    for (const Dir d : {Dir{3000, 0, 3000}, Dir{3000, 2000, 2000}, Dir{3000, 5000, 3000},
                        Dir{2147483647, 0, 2147483647}, Dir{2147483647, 2147483647, 2147483647}}) {
        SetValues(e, {{100, d.unique}, {140, d.dirsize}});
        e.CalcAPPN();
        EXPECT_EQ(e.fieldlst[140].Storage, static_cast<double>(d.counted * 105) / 1024) << d.unique;
    }

    for (std::uint16_t config : {1, 2}) {
        e = StartedEstimate(config);
        const double common = e.appncommon, priv = e.appnprivate;
        SetValues(e, {{107, 1}});
        e.CalcAPPN();
        EXPECT_NEAR(e.fieldlst[107].Storage, 5546 / 1024.0, kTol);
        // The field's 5546 bytes are split between the two totals, 1780 common and 3766 private,
        // in the same way for both node types.
        EXPECT_NEAR(e.appncommon - common, 1780 / 1024.0, kTol);
        EXPECT_NEAR(e.appnprivate - priv, 3766 / 1024.0, kTol);
    }
}

// The first directory block is full at 144 and the second at 318, which is 174 more; one entry
// beyond either limit opens another block. ShowOverallTotals works out the counts, so it runs
// after each change.
TEST(Calculation, BlockCounts) {
    struct Blocks {
        std::int32_t unique;
        double dsdb;
    };
    Estimate e = StartedEstimate(2);
    for (const Blocks b : {Blocks{0, 1}, {144, 1}, {145, 2}, {318, 2}, {319, 3}}) {
        SetValues(e, {{100, b.unique}});
        e.ShowOverallTotals();
        EXPECT_EQ(e.DSDBtotal, b.dsdb) << b.unique;
    }
    SetValues(e, {{109, 124}});
    e.ShowOverallTotals();
    EXPECT_EQ(e.TRSDBtotal, 2);
    // Going back down must release the second block, so the count has to follow the present value
    // and not the highest one seen.
    SetValues(e, {{109, 123}});
    e.ShowOverallTotals();
    EXPECT_EQ(e.TRSDBtotal, 1);
}

TEST(Calculation, TotalsLinesAndBreakdownTexts) {
    Estimate e = StartedEstimate(2);
    // rfind with position 0 matches at the start of the line or not at all, so this tests the
    // opening words and leaves the figures open.
    EXPECT_EQ(e.OverallTotalsLine().rfind("Default Common Storage = ", 0), 0u);
    SetValues(e, {{2, 60}});
    e.CalcMajor(2);
    EXPECT_EQ(e.UsingDefaults, 0);
    EXPECT_EQ(e.OverallTotalsLine().rfind("Total Common Storage = ", 0), 0u);
    // The flag follows the present values, not whether a field was ever changed: putting 50 back
    // makes the estimate a default one again.
    SetValues(e, {{2, 50}});
    e.CalcMajor(2);
    EXPECT_EQ(e.UsingDefaults, 1);

    // The arguments are in K and the text is in MB. 64 / 1024 is 0.0625, exactly halfway between
    // two printed values, and must round up; rounding ties to even would print 0.062.
    EXPECT_EQ(Estimate::TaskTotalsLine(64, 1024 * 1.5),
              "Common Storage = 0.063 MB    Private Storage = 1.500 MB");
    const StorageBreakdown b = BreakdownOf(e);
    EXPECT_EQ(BreakdownText(b.priv.belowConstant), "0.063 MB");
    EXPECT_EQ(BreakdownText(b.priv.belowTotal), "0.063 MB");
    EXPECT_EQ(BreakdownText(b.common.belowDynamic), "0.000 MB");
    EXPECT_EQ(BreakdownText(b.priv.belowDynamic), "0.000 MB");
    EXPECT_EQ(BlockText(b.dsdbBlocks), "1");
}

TEST(Calculation, NamedBreakdownSplitsTheOverallTotals) {
    // Dynamic definitions (fields 62, 63, 64) give the dynamic parts something to hold.
    for (std::uint16_t config : {1, 2, 3, 4, 5}) {
        Estimate e = StartedEstimate(config);
        SetValues(e, {{62, 300}, {63, 40}, {64, 7}, {55, 12}, {5, 3}, {100, 145}});
        e.RecalculateAll();
        const StorageBreakdown b = BreakdownOf(e);
        // With a dynamic figure of 0 the equalities below could hold for a breakdown that drops
        // it, so the test first makes sure there is something to split.
        EXPECT_GT(e.dyncommon, 0) << config;
        EXPECT_EQ(b.common.aboveDynamic, e.dyncommon);
        EXPECT_EQ(b.priv.aboveDynamic, e.dynprivate);
        EXPECT_EQ(b.common.aboveConstant + b.common.aboveDynamic, b.common.aboveTotal);
        // The overall total is added up in another order than above plus below, so the last bits
        // may differ. Copied figures and fixed amounts are compared exactly.
        EXPECT_DOUBLE_EQ(b.common.aboveTotal + b.common.belowTotal, e.totalcommon);
        EXPECT_DOUBLE_EQ(b.priv.aboveTotal + b.priv.belowTotal, e.totalprivate);
        EXPECT_EQ(b.common.belowConstant, b.common.belowTotal);
        EXPECT_EQ(b.common.belowDynamic, 0.0);
        EXPECT_EQ(b.priv.belowTotal, 64.0);
        // Field 100 at 145 is one above what the first directory block holds, hence 2 blocks; node
        // type 3 has none.
        EXPECT_EQ(b.dsdbBlocks, config == 3 ? 0 : 2);
    }
}

}  // namespace
}  // namespace kalmir
