// Worked values of the five task calculations and of the totals.

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "breakdown.h"
#include "estimate_fixture.h"

namespace kalmir {
namespace {

using test::SetValues;
using test::StartedEstimate;

// Checks the storage arithmetic of Estimate, in KB, against figures worked out by hand or
// recorded. Most tests take a StartedEstimate for a node type, write inputs with SetValues, and
// then call a calculation, because the expected storage is tied to that call. The single-field
// forms (CalcMajor, CalcNet, CalcSess) and the whole-task forms (InitCalcMajor, InitCalcNet,
// InitCalcSess, RecalculateAll) work on the same task totals, so several tests compare the two
// routes. Inputs stay in the Estimate between steps, and a test assigns a new StartedEstimate
// where it needs a clean start. The last test compares doubles exactly, where the hand-worked ones
// mostly allow kTol.
constexpr double kTol = 1e-9;

// One row of expected start-up figures in KB; entries written as n / 1024.0 show the byte count.
// The network figures have no column because they are the same for the five node types.
struct StartUpCase {
    NodeType config;
    double majcommon, majprivate, priBase;
    double sesscommon, sessprivate;
    double dyncommon, dynprivate;
    // The Subarea row fills these too, although the overall totals of that node type use other
    // amounts in their place.
    double appncommon, appnprivate;
};

const StartUpCase kStartUp[] = {
    {NodeType::EndNode, 242.0860234375, 299.640625, 298.875, 4651 / 1024.0, 346 / 1024.0, 11.546875,
     25.412109375, 2404, 4292},
    {NodeType::NetworkNode, 242.0860234375, 299.640625, 298.875, 4651 / 1024.0, 346 / 1024.0, 11.546875,
     25.412109375, 2552, 4481.46875},
    {NodeType::Subarea, 253.3301640625, 303.9765625, 301.2734375, 4651 / 1024.0, 2962 / 1024.0, 11.546875,
     23.4921875, 2404, 4292},
    {NodeType::InterchangeNode, 253.3301640625, 303.9765625, 301.2734375, 4651 / 1024.0, 346 / 1024.0,
     11.546875, 25.412109375, 2552, 4481.46875},
    {NodeType::MigrationDataHost, 242.0860234375, 299.640625, 298.875, 4651 / 1024.0, 346 / 1024.0, 11.546875,
     25.412109375, 2404, 4292},
};

// Start-up figures must already be complete without a further calculation call. Only the private
// base is asked for separately, through CalcPriBase.
TEST(Calculation, StartUpDefaultsOfEveryNodeType) {
    for (const auto& c : kStartUp) {
        SCOPED_TRACE(c.config);
        Estimate e = StartedEstimate(c.config);
        EXPECT_NEAR(e.majcommon, c.majcommon, kTol);
        EXPECT_NEAR(e.majprivate, c.majprivate, kTol);
        // The base is the larger part of majprivate: for End Node 299.640625 - 298.875 leaves
        // 0.765625 KB, or 784 bytes, beyond it.
        EXPECT_NEAR(e.CalcPriBase(), c.priBase, kTol);
        EXPECT_NEAR(e.netcommon, 12 / 1024.0, kTol);
        // 0.953125 KB is 976 bytes, the 488 + 488 that the UpdateNetPrivate check further down
        // starts from.
        EXPECT_NEAR(e.netprivate, 0.953125, kTol);
        EXPECT_NEAR(e.sesscommon, c.sesscommon, kTol);
        EXPECT_NEAR(e.sessprivate, c.sessprivate, kTol);
        EXPECT_NEAR(e.dyncommon, c.dyncommon, kTol);
        EXPECT_NEAR(e.dynprivate, c.dynprivate, kTol);
        EXPECT_NEAR(e.appncommon, c.appncommon, kTol);
        EXPECT_NEAR(e.appnprivate, c.appnprivate, kTol);
        EXPECT_EQ(e.fieldlst[2].Storage, 216.0);
        EXPECT_EQ(e.UsingDefaults, 1);
        if (c.config == NodeType::Subarea) {
            // Subarea adds the fixed 2392 KB common and 3580 KB private instead of appncommon and
            // appnprivate, which still read 2404 and 4292. Adding the APPN totals here would count
            // 12 KB and 712 KB too much.
            EXPECT_NEAR(e.totalcommon, e.majcommon + e.netcommon + e.sesscommon + e.dyncommon + 2392, kTol);
            EXPECT_NEAR(e.totalprivate, e.majprivate + e.netprivate + e.sessprivate + e.dynprivate + 3580,
                        kTol);
            // Both block counts are 0 in Subarea, while the other node types have one block of
            // each even at their defaults.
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

TEST(Calculation, MajorNodeSingleFields) {
    Estimate e = StartedEstimate(NodeType::NetworkNode);
    // SNA PUs cost 2610 bytes each outside End Node and Migration Data Host.
    SetValues(e, {{14, 10}});
    e.CalcMajor(14);
    EXPECT_NEAR(e.fieldlst[14].Storage, 26100 / 1024.0, kTol);
    e = StartedEstimate(NodeType::MigrationDataHost);
    SetValues(e, {{14, 10}});
    e.CalcMajor(14);
    // 10 PUs at 2684 bytes each give 26840 bytes, against 2610 each for the Network Node above.
    EXPECT_NEAR(e.fieldlst[14].Storage, 26840 / 1024.0, kTol);

    // IOBUF size changes no total by itself.
    e = StartedEstimate(NodeType::Subarea);
    const double common = e.majcommon, priv = e.majprivate;
    SetValues(e, {{3, 4000}});
    e.CalcMajor(3);
    // Exact comparison is meant: the totals must come back unchanged to the last bit. The size
    // takes effect only through fields that use buffers, as the checks of field 55 and of CalcDyn
    // show.
    EXPECT_EQ(e.majcommon, common);
    EXPECT_EQ(e.majprivate, priv);

    // No session managers: no ACB storage, whatever the number of ACBs.
    SetValues(e, {{125, 0}, {126, 5000}});
    e.CalcMajor(126);
    EXPECT_EQ(e.priACBsK, 0);
    EXPECT_EQ(e.comACBsK, 0);
    // Field 126 still holds 5000, so recalculating it must read field 125 again. Each ACB then
    // costs 606 bytes private and 2728 common: 3,030,000 / 1024 = 2958.984375 KB and 13,640,000 /
    // 1024 = 13320.3125 KB.
    SetValues(e, {{125, 1}});
    e.CalcMajor(126);
    EXPECT_NEAR(e.priACBsK, 5000 / 1024.0 * 606, kTol);
    EXPECT_NEAR(e.comACBsK, 5000 / 1024.0 * 2728, kTol);
}

// Field 120 switches the storage of fields 121 to 124 on and off. The totals taken first are the
// ones that must return once it is 0 again.
TEST(Calculation, MpcMajorNodes) {
    Estimate e = StartedEstimate(NodeType::InterchangeNode);
    const double priv0 = e.majprivate, common0 = e.majcommon;
    SetValues(e, {{120, 2}, {121, 3}, {122, 4}, {123, 5}, {124, 6}});
    e.InitCalcMajor();
    // The modules are a single 16 KB charge as soon as field 120 is above 0, so going from 2 to 7
    // must neither scale it nor add it a second time.
    EXPECT_EQ(e.MPCmodulesK, 16.0);
    SetValues(e, {{120, 7}});
    e.CalcMajor(120);
    EXPECT_EQ(e.MPCmodulesK, 16.0);
    // Back to 0: the address and buffer storage leaves common, the modules leave private.
    SetValues(e, {{120, 0}});
    e.CalcMajor(120);
    // The fields keep their values 3 to 6; only their storage is cleared by the calculation of
    // field 120.
    for (int n : {121, 122, 123, 124}) EXPECT_EQ(e.fieldlst[n].Storage, 0) << n;
    // Calculating a dependent field directly must also respect the 0 in field 120, or its value of
    // 3 would bring the storage back.
    e.CalcMajor(121);
    EXPECT_EQ(e.fieldlst[121].Storage, 0);
    EXPECT_NEAR(e.majcommon, common0, kTol);
    EXPECT_NEAR(e.majprivate, priv0, kTol);
}

// Each block changes an input whose effect goes beyond the field's own storage, or is easily
// booked to the wrong total, and runs only the narrow calculation for it.
TEST(Calculation, FaultsThatMadeTotalsDependOnThePath) {
    // Comm. subareas are private storage in the single-field form too.
    Estimate e = StartedEstimate(NodeType::Subarea);
    double common = e.majcommon, priv = e.majprivate;
    SetValues(e, {{22, 9}});
    e.CalcMajor(22);
    EXPECT_NEAR(e.majcommon, common, kTol);
    // The field's storage and the private base both move.
    EXPECT_NEAR(e.majprivate, priv + 8 * 1984 / 1024.0 + 8 * 984 / 1024.0, kTol);

    // Defined LUs at 0 keep (0 + 1000) x 0.088 / 1024 in common storage.
    e = StartedEstimate(NodeType::NetworkNode);
    SetValues(e, {{50, 0}});
    e.CalcMajor(50);
    // Treating 0 as "no storage" would lose this part, since 1000 is added before multiplying: 88
    // / 1024 = 0.0859375.
    EXPECT_NEAR(e.RTDEtotal, 0.0859375, kTol);

    // The private base follows TOLVs.
    e = StartedEstimate(NodeType::InterchangeNode);
    priv = e.majprivate;
    SetValues(e, {{5, 3}});
    e.CalcMajor(5);
    // From 1 to 3 TOLVs the base grows by 1 KB for each added one, so by 2 KB.
    EXPECT_NEAR(e.majprivate, priv + 2 * 1024 / 1024.0, kTol);

    // SNA PUs and Non-SNA terminals reach the network private storage.
    e = StartedEstimate(NodeType::NetworkNode);
    SetValues(e, {{14, 300}, {16, 40}});
    e.UpdateNetPrivate();
    // The two fields share one rate of 48 bytes: 300 + 40 = 340, and 976 + 16320 = 17296 bytes, or
    // 16.890625 KB.
    EXPECT_NEAR(e.netprivate, (488 + 488 + 340 * 48) / 1024.0, kTol);
}

TEST(Calculation, NetworkActivation) {
    Estimate e = StartedEstimate(NodeType::NetworkNode);
    SetValues(e, {{49, 1000}, {51, 5000}, {52, 200}, {14, 300}, {16, 40}});
    e.InitCalcNet();
    e.CalcDyn();
    EXPECT_NEAR(e.netcommon, 67.96875, kTol);
    // In bytes this is (1000 + 5000) x 488 + 340 x 48 = 2,944,320. Field 52 has no share in it, as
    // the next step confirms.
    EXPECT_NEAR(e.netprivate, 2875.3125, kTol);
    // Activated dependent LUs leave private storage and the dynamic figures alone.
    const double priv = e.netprivate, dyn = e.dynprivate;
    SetValues(e, {{52, 7}});
    e.CalcNet(52);
    EXPECT_EQ(e.netprivate, priv);
    EXPECT_EQ(e.dynprivate, dyn);
    // Activated PUs move the dynamic private figure through CalcNet.
    SetValues(e, {{49, 10}});
    // CalcDyn is not called here, so the change in dynprivate shows that CalcNet passes the new PU
    // count on itself.
    e.CalcNet(49);
    EXPECT_NE(e.dynprivate, dyn);
}

// Which fields count depends on the node type: field 54 takes storage in Subarea but none in End
// Node, where fields 145, 148 and 149 do.
TEST(Calculation, SessionEstablishment) {
    Estimate e = StartedEstimate(NodeType::Subarea);
    SetValues(e, {{54, 1000}});
    e.CalcSess(54);
    EXPECT_NEAR(e.fieldlst[54].Storage, 35.65625, kTol);
    SetValues(e, {{54, 0}});
    e.CalcSess(54);
    EXPECT_EQ(e.fieldlst[54].Storage, 0);

    e = StartedEstimate(NodeType::EndNode);
    const double common = e.sesscommon, priv = e.sessprivate;
    SetValues(e, {{54, 1000}, {145, 100}, {148, 100}, {149, 10}});
    // Field by field, each call has to move the task totals by its own share. The storages are 100
    // x 1326, 100 x 1524 and 10 x 1176 bytes, together 289.8046875 KB, which is the 67.96875
    // common plus 221.8359375 private expected below.
    for (int n : {54, 145, 148, 149}) e.CalcSess(n);
    EXPECT_EQ(e.fieldlst[54].Storage, 0);
    EXPECT_NEAR(e.fieldlst[145].Storage, 129.4921875, kTol);
    EXPECT_NEAR(e.fieldlst[148].Storage, 148.828125, kTol);
    EXPECT_NEAR(e.fieldlst[149].Storage, 11.484375, kTol);
    EXPECT_NEAR(e.sesscommon - common, 67.96875, kTol);
    EXPECT_NEAR(e.sessprivate - priv, 221.8359375, kTol);
    // Rebuilding the whole task must land on the same totals as the separate calls; a share added
    // twice or left out on either route would show here.
    e.InitCalcSess();
    EXPECT_NEAR(e.sesscommon - common, 67.96875, kTol);
    EXPECT_NEAR(e.sessprivate - priv, 221.8359375, kTol);

    // One QIRA LU with the largest IOBUF size.
    SetValues(e, {{3, 4000}, {55, 1}});
    e.CalcSess(55);
    EXPECT_NEAR(e.fieldlst[55].Storage, 7.1650390625, kTol);

    // Fields of the other window count nothing in Subarea, whichever form computes them.
    e = StartedEstimate(NodeType::Subarea);
    SetValues(e, {{115, 50}, {146, 50}});
    e.CalcSess(115);
    e.CalcSess(146);
    EXPECT_EQ(e.fieldlst[115].Storage, 0);
    EXPECT_EQ(e.fieldlst[146].Storage, 0);
}

TEST(Calculation, DynamicDefinition) {
    Estimate e = StartedEstimate(NodeType::NetworkNode);
    // Recovered sessions above the maximum number of logons count for both parts.
    SetValues(e, {{63, 10}, {64, 3}});
    e.CalcDyn();
    // The larger of 10 and 3 sets the count of 10, while the 744 and 336 parts and the 20 KB stay
    // fixed. With a count of 1 the formula gives 5542 / 1024 + 20 = 25.412109375, the start-up
    // figure of the Network Node.
    EXPECT_NEAR(e.dynprivate, (10 * 2710 + 2 * 744 + 4 * 336) / 1024.0 + 20, kTol);
    EXPECT_NEAR(e.dyncommon, (16 * 350.0 + 16 * 350.0 + 10 * 624) / 1024, kTol);
    // IOBUF size 4000: the buffer parts are 1.024 buffers each, not rounded.
    SetValues(e, {{63, 1}, {64, 1}, {3, 4000}, {62, 8}});
    e.CalcDyn();
    // At size 4000 a buffer takes 4094 bytes. Field 62 gives 8 x 0.75 = 6 buffers, and the other
    // two parts 4096 / 4000 = 1.024 buffers each. Rounding those up to 2 whole buffers would
    // nearly double them.
    EXPECT_NEAR(e.dyncommon, (8 * 0.75 * 4094 + 2 * 1.024 * 4094 + 624) / 1024, kTol);
}

TEST(Calculation, AppnNetworkSetup) {
    Estimate e = StartedEstimate(NodeType::NetworkNode);
    SetValues(e, {{109, 10}, {110, 5}, {108, 12}});
    e.CalcAPPN();
    // 6.54296875 KB is 6700 bytes: 12 x 345 = 4140 plus 2560 that follows fields 109 and 110. In
    // the loop below, with 1 and 0 in those fields, that second part shrinks to 192 for the same
    // 12.
    EXPECT_NEAR(e.fieldlst[108].Storage, 6.54296875, kTol);
    // The pairs sit on both sides of each step: the multiplier stays 1 up to 11, is 2 from 12 to
    // 21 and becomes 3 at 22. At 0 it is still 1, so 3 x 32 = 96 bytes remain.
    for (auto [v108, temp2] : {std::pair{0, 1}, {1, 1}, {11, 1}, {12, 2}, {21, 2}, {22, 3}}) {
        SetValues(e, {{109, 1}, {110, 0}, {108, v108}});
        e.CalcAPPN();
        EXPECT_NEAR(e.fieldlst[108].Storage, (3.0 * temp2 * 32 + v108 * 345) / 1024, kTol) << v108;
    }

    // Directory cases: a dirsize of 0 sets no limit, otherwise the smaller of the two numbers is
    // counted, so 3000 with a limit of 2000 counts 2000 and with 5000 counts 3000.
    struct Dir {
        std::int32_t unique, dirsize;
        // 64 bits are needed for the product with 105: 2147483647 x 105 = 225,485,782,935 does not
        // fit 32 bits. A double still holds it exactly, which is why the comparison needs no
        // tolerance.
        std::int64_t counted;
    };
    for (const Dir d : {Dir{3000, 0, 3000}, Dir{3000, 2000, 2000}, Dir{3000, 5000, 3000},
                        Dir{2147483647, 0, 2147483647}, Dir{2147483647, 2147483647, 2147483647}}) {
        SetValues(e, {{100, d.unique}, {140, d.dirsize}});
        e.CalcAPPN();
        EXPECT_EQ(e.fieldlst[140].Storage, static_cast<double>(d.counted * 105) / 1024) << d.unique;
    }

    for (NodeType config : {NodeType::EndNode, NodeType::NetworkNode}) {
        e = StartedEstimate(config);
        const double common = e.appncommon, priv = e.appnprivate;
        SetValues(e, {{107, 1}});
        e.CalcAPPN();
        EXPECT_NEAR(e.fieldlst[107].Storage, 5546 / 1024.0, kTol);
        // The field's 5546 bytes are split between the two totals, 1780 common and 3766 private,
        // and the split is the same for both node types.
        EXPECT_NEAR(e.appncommon - common, 1780 / 1024.0, kTol);
        EXPECT_NEAR(e.appnprivate - priv, 3766 / 1024.0, kTol);
    }
}

TEST(Calculation, BlockCounts) {
    struct Blocks {
        std::int32_t unique;
        double dsdb;
    };
    Estimate e = StartedEstimate(NodeType::NetworkNode);
    // The values straddle each boundary: the first block holds up to 144, and the second takes 174
    // more, up to 318.
    for (const Blocks b : {Blocks{0, 1}, {144, 1}, {145, 2}, {318, 2}, {319, 3}}) {
        SetValues(e, {{100, b.unique}});
        // The counts are brought up to date by ShowOverallTotals alone; no CalcAPPN call comes
        // before it.
        e.ShowOverallTotals();
        EXPECT_EQ(e.DSDBtotal, b.dsdb) << b.unique;
    }
    SetValues(e, {{109, 124}});
    e.ShowOverallTotals();
    EXPECT_EQ(e.TRSDBtotal, 2);
    // Stepping down from 124 to 123 checks that the count is worked out afresh and can fall again.
    SetValues(e, {{109, 123}});
    e.ShowOverallTotals();
    EXPECT_EQ(e.TRSDBtotal, 1);
}

TEST(Calculation, TotalsLinesAndBreakdownTexts) {
    Estimate e = StartedEstimate(NodeType::NetworkNode);
    // rfind with position 0 can match only at the very start, so this tests the opening words of
    // the line.
    EXPECT_EQ(e.OverallTotalsLine().rfind("Default Common Storage = ", 0), 0u);
    SetValues(e, {{2, 60}});
    e.CalcMajor(2);
    EXPECT_EQ(e.UsingDefaults, 0);
    EXPECT_EQ(e.OverallTotalsLine().rfind("Total Common Storage = ", 0), 0u);
    // Restoring the default of 50 must set the flag again: it follows the current values and does
    // not remember that an edit was made.
    SetValues(e, {{2, 50}});
    e.CalcMajor(2);
    EXPECT_EQ(e.UsingDefaults, 1);

    // 64 KB is 0.0625 MB, an exact tie at three decimals. The text must round it up to 0.063,
    // where rounding ties to even would print 0.062.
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
    for (NodeType config : kNodeTypes) {
        Estimate e = StartedEstimate(config);
        SetValues(e, {{62, 300}, {63, 40}, {64, 7}, {55, 12}, {5, 3}, {100, 145}});
        e.RecalculateAll();
        const StorageBreakdown b = BreakdownOf(e);
        EXPECT_GT(e.dyncommon, 0) << config;
        EXPECT_EQ(b.common.aboveDynamic, e.dyncommon);
        EXPECT_EQ(b.priv.aboveDynamic, e.dynprivate);
        EXPECT_EQ(b.common.aboveConstant + b.common.aboveDynamic, b.common.aboveTotal);
        // This sum may add its terms in another order than totalcommon did, so the last bits may
        // differ, and EXPECT_DOUBLE_EQ allows for that. The comparisons with EXPECT_EQ around it
        // demand identical values.
        EXPECT_DOUBLE_EQ(b.common.aboveTotal + b.common.belowTotal, e.totalcommon);
        EXPECT_DOUBLE_EQ(b.priv.aboveTotal + b.priv.belowTotal, e.totalprivate);
        EXPECT_EQ(b.common.belowConstant, b.common.belowTotal);
        EXPECT_EQ(b.common.belowDynamic, 0.0);
        EXPECT_EQ(b.priv.belowTotal, 64.0);
        // Field 100 is set to 145, the first value that needs a second block; Subarea has no
        // blocks whatever the field holds.
        EXPECT_EQ(b.dsdbBlocks, config == NodeType::Subarea ? 0 : 2);
    }
}

// The totals are sums and products of doubles, whose last bits depend on the order of the
// operations: the calculations keep the order they have always had, so the totals stay bit
// for bit those of every earlier version (these were computed by it), for values spread
// across each field's limits by a multiplier.
struct BitCase {
    NodeType config;
    std::uint64_t multiplier;
    // Entries are matched by position with the got array in TotalsStayBitForBit, so a change of
    // order has to be made in both places.
    double totals[16];  // the task and overall totals, the trees' figure, the defined-LU part
};
// Three multipliers for each of the five node types. Hexadecimal floating-point literals give the
// exact bits of each double, with no decimal rounding in between.
const BitCase kBitForBit[] = {
    {NodeType::EndNode,
     2654435761u,
     {0x1.d793331cfdf3bp+19, 0x1.223576p+16, 0x1.d26c8p+9, 0x1.252aa4p+16, 0x1.ec3e47d6p+21, 0x1.7932c82p+18,
      0x1.02c1ce2e6986dp+15, 0x1.e4cd2ecp+17, 0x1.09ca64p+17, 0x1.c92f27d48p+24, 0x1.3b73f46efc918p+22,
      0x1.d524ed6c8p+24, 0x1.3a7ab8d6fc918p+22, 0x1.d524ad6c8p+24, -0x1.3878p+13, 0x1.9d3f7ced91687p-3}},
    {NodeType::EndNode,
     40503u,
     {0x1.ba8ae39da1cacp+19, 0x1.dc3dd64p+16, 0x1.e9e6dp+12, 0x1.e9ce2p+13, 0x1.7bf5ebbp+21, 0x1.86a8a02p+18,
      0x1.4ad084ee21688p+16, 0x1.6379f3ap+18, 0x1.7c651ap+17, 0x1.035f9e4bp+24, 0x1.06d536e36cbfp+22,
      0x1.1121a0344p+24, 0x1.0577c9136cbfp+22, 0x1.112160344p+24, -0x1.3878p+13, 0x1.6e7b439581062p+2}},
    {NodeType::EndNode,
     97u,
     {0x1.5872283083127p+19, 0x1.526a51p+17, 0x1.f4409p+12, 0x1.532548p+15, 0x1.6157e3cp+21, 0x1.9900dap+18,
      0x1.41ce8038c6319p+16, 0x1.e834414p+17, 0x1.5f8274p+17, 0x1.39eec6c68p+25, 0x1.d8752955e6f62p+21,
      0x1.40b0305ecp+25, 0x1.d6a951f5e6f62p+21, 0x1.40b0105ecp+25, -0x1.3878p+13, 0x1.fde20c49ba5e3p+1}},
    {NodeType::NetworkNode,
     2654435761u,
     {0x1.9e90c41f1a9fcp+19, 0x1.83cf6f8p+17, 0x1.ae0a4p+12, 0x1.1f56ep+14, 0x1.e518ea98p+19, 0x1.c57e4e2p+18,
      0x1.267c9999a4332p+17, 0x1.1a84edp+18, 0x1.9472b8p+16, 0x1.e7d934dfc7ae1p+25, 0x1.00ccd02760eb2p+21,
      0x1.ef40f5a187ae1p+25, 0x1.faa792cec1d64p+20, 0x1.ef40d5a187ae1p+25, 0x1.abc2f47ae147bp+13,
      0x1.d75c6a7ef9db2p+1}},
    {NodeType::NetworkNode,
     40503u,
     {0x1.ab3aa61f0a3d7p+19, 0x1.833fc22p+17, 0x1.d370cp+13, 0x1.a86abp+15, 0x1.3a03650dp+22, 0x1.b1626f6p+18,
      0x1.4fdac41db6db7p+17, 0x1.1f99a88p+18, 0x1.623e6dp+18, 0x1.e00f4137d0a3dp+25, 0x1.90f72f21cefe9p+22,
      0x1.e79e93d5b0a3dp+25, 0x1.90b28dc1cefe9p+22, 0x1.e79e73d5b0a3dp+25, 0x1.b85d370a3d70ap+13,
      0x1.39f0a3d70a3d7p-1}},
    {NodeType::NetworkNode,
     97u,
     {0x1.2ad3743d4fdf4p+20, 0x1.1524d94p+17, 0x1.d89dap+13, 0x1.408e38p+16, 0x1.51ad87c4p+22,
      0x1.6c56bd6p+19, 0x1.b9db822e48dd2p+17, 0x1.ca2bcb4p+18, 0x1.f8e16ep+18, 0x1.f7e241c2a3d71p+26,
      0x1.caaba694c63ecp+22, 0x1.fd5fd10343d71p+26, 0x1.c902731cc63ecp+22, 0x1.fd5fc10343d71p+26,
      0x1.f49af47ae147bp+13, 0x1.ddb53f7ced916p+2}},
    {NodeType::Subarea,
     2654435761u,
     {0x1.88ecc919374bcp+19, 0x1.cd6d0b8p+16, 0x1.b58278p+13, 0x1.bda298p+15, 0x1.62a64e78p+21,
      0x1.cf0ae2cp+17, 0x1.0c3ebb7dec85fp+18, 0x1.3164dcp+17, 0x1.dc538ap+17, 0x1.219db64e8p+23,
      0x1.e8699aa60b63bp+21, 0x1.17633aap+19, 0x1.e73a96c60b63bp+21, 0x1.175b3aap+19, -0x1.3878p+13,
      0x1.ca726e978d4fdp+2}},
    {NodeType::Subarea,
     40503u,
     {0x1.a59b4bb926e98p+19, 0x1.2775b66p+17, 0x1.3dd93p+12, 0x1.621158p+15, 0x1.015e829ep+21,
      0x1.47ed97ap+18, 0x1.c86391db0716dp+16, 0x1.79b0fcp+17, 0x1.f6d86p+16, 0x1.2d459b9bp+26,
      0x1.79f21eb321f32p+21, 0x1.64210de8p+19, 0x1.77e24c6321f32p+21, 0x1.64190de8p+19, -0x1.3878p+13,
      0x1.06024dd2f1a9fp+2}},
    {NodeType::Subarea,
     97u,
     {0x1.21936a6c08312p+19, 0x1.89f6ab4p+17, 0x1.2393fp+12, 0x1.8ce53p+14, 0x1.a977664cp+20, 0x1.6147a8cp+17,
      0x1.711a26899d872p+16, 0x1.6efa64p+16, 0x1.bd1314p+16, 0x1.f24fb63f8p+23, 0x1.2985e8ed4ef88p+21,
      0x1.edab16p+18, 0x1.28651add4ef88p+21, 0x1.ed9b16p+18, -0x1.3878p+13, 0x1.2cf020c49ba5ep+1}},
    {NodeType::InterchangeNode,
     2654435761u,
     {0x1.29f24e514fdf4p+20, 0x1.b069136p+17, 0x1.01fcap+12, 0x1.77494p+15, 0x1.444334cbp+22, 0x1.bea112cp+18,
      0x1.cf3d45ba2e8bap+15, 0x1.fa2931cp+17, 0x1.78a5718p+18, 0x1.0159a0e4ed70ap+26, 0x1.aa29192ac854ep+22,
      0x1.051c74423d70ap+26, 0x1.a8ce4f72c854ep+22, 0x1.051c64423d70ap+26, 0x1.4749d7ae147aep+13,
      0x1.066a7ef9db22dp+1}},
    {NodeType::InterchangeNode,
     40503u,
     {0x1.04f201b1a1cacp+20, 0x1.4bd052p+16, 0x1.6b1a7p+13, 0x1.180e8p+15, 0x1.0703a385p+22, 0x1.8b9f116p+18,
      0x1.5c666251745d2p+15, 0x1.1b56e36p+18, 0x1.a396988p+18, 0x1.d8646c0087ae1p+24, 0x1.65e7e7760b5b7p+22,
      0x1.e4d81b6587ae1p+24, 0x1.641cb6860b5b7p+22, 0x1.e4d7db6587ae1p+24, 0x1.53e41a3d70a3ep+13,
      0x1.e4c6872b020c4p+2}},
    {NodeType::InterchangeNode,
     97u,
     {0x1.02bad47b126e9p+20, 0x1.4cb1338p+17, 0x1.70475p+13, 0x1.f469cp+15, 0x1.00e9e918p+22, 0x1.216171ap+19,
      0x1.6dac89aec0f17p+16, 0x1.65c7672p+18, 0x1.9078918p+18, 0x1.3d2dc7c45d70ap+26, 0x1.610efd1d7f9f6p+22,
      0x1.41bb37e07d70ap+26, 0x1.5fbb4e4d7f9f6p+22, 0x1.41bb27e07d70ap+26, 0x1.9021d7ae147aep+13,
      0x1.753c49ba5e354p+2}},
    {NodeType::MigrationDataHost,
     2654435761u,
     {0x1.24be2f6cbc6a8p+19, 0x1.1e42ep+17, 0x1.4d2c28p+13, 0x1.30efe8p+15, 0x1.a5913dd8p+20, 0x1.8af0b6ap+18,
      0x1.5d4b43dbd40dbp+17, 0x1.4c1bc98p+18, 0x1.5b5aap+17, 0x1.5f65fa184p+24, 0x1.48cfb52cec5b8p+21,
      0x1.6d9729cccp+24, 0x1.484bba9cec5b8p+21, 0x1.6d96e9cccp+24, -0x1.3878p+13, 0x1.61f978d4fdf3bp+2}},
    {NodeType::MigrationDataHost,
     40503u,
     {0x1.eeb7687cac083p+19, 0x1.5c0859ap+17, 0x1.23972p+11, 0x1.2302d4p+16, 0x1.c4fe5898p+19,
      0x1.cbe6486p+18, 0x1.1635d40e160c4p+16, 0x1.9146efp+18, 0x1.cdf556p+17, 0x1.3750326f6p+25,
      0x1.12c75a0d9bb27p+21, 0x1.3ff816a1cp+25, 0x1.1162910d9bb27p+21, 0x1.3ff7f6a1cp+25, -0x1.3878p+13,
      0x1.3b12b020c49bap+1}},
    {NodeType::MigrationDataHost,
     97u,
     {0x1.adc624bf1a9fcp+18, 0x1.380e14p+15, 0x1.4b9d4p+10, 0x1.cdff4p+12, 0x1.f67096ap+18, 0x1.b4aeacp+16,
      0x1.2842b557d7b06p+14, 0x1.5a8ac3p+15, 0x1.76428p+15, 0x1.53436c14p+21, 0x1.f36769fa4c0d6p+19,
      0x1.6c1a447p+21, 0x1.f19056fa4c0d6p+19, 0x1.6c18447p+21, -0x1.3878p+13, 0x1.6ff8d4fdf3b64p-1}},
};

TEST(Calculation, TotalsStayBitForBit) {
    for (const BitCase& c : kBitForBit) {
        Estimate e;
        // The node type is set before InitializeValues, and the field values are written after it
        // so that initialising cannot replace them.
        e.config = c.config;
        e.InitializeValues();
        for (const FieldDef& f : FieldDefs()) {
            // Fields with a very high maximum are capped at 100000, which keeps the test values
            // moderate; smaller limits apply as they are.
            const std::int64_t top = std::min<std::int64_t>(f.max, 100000);
            const auto span = static_cast<std::uint64_t>(top - f.min + 1);
            // The mix is fixed arithmetic, so each run gives the same inputs. With limits 0 to 9
            // the span is 10, and a mix of 194 would give 0 + 194 % 10 = 4. The widening to 64
            // bits matters: field 148 times 2654435761 is 392,856,492,628, and cutting it to 32
            // bits would select other values than the recorded totals belong to.
            const std::uint64_t mix =
                static_cast<std::uint64_t>(f.n) * c.multiplier + CodeOf(c.config) * 40503u;
            e.fieldlst[static_cast<std::size_t>(f.n)].Value = static_cast<std::int32_t>(f.min + mix % span);
        }
        // The values were written straight into the fields, so one full recalculation has to bring
        // every total in line with them.
        e.RecalculateAll();
        const double got[] = {e.majcommon,   e.majprivate,   e.netcommon,  e.netprivate, e.sesscommon,
                              e.sessprivate, e.dyncommon,    e.dynprivate, e.appncommon, e.appnprivate,
                              e.totalcommon, e.totalprivate, e.ctotal,     e.ptotal};
        // Comparison is exact, without kTol. Regrouping a sum, or letting the compiler fuse or
        // reorder floating-point operations, can fail here even though the totals look the same
        // when printed.
        for (std::size_t i = 0; i < std::size(got); ++i)
            EXPECT_EQ(got[i], c.totals[i])
                << "node type " << c.config << ", multiplier " << c.multiplier << ", total " << i;
    }
}

}  // namespace
}  // namespace kalmir
