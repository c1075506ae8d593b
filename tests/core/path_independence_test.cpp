// A total must not depend on the path that led to it: after any sequence of single-field
// changes, each followed by the recalculations of its plan, every task total equals what
// the full calculation gives for the same values.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "estimate_fixture.h"
#include "recalc_plan.h"

namespace kalmir {
namespace {

struct Totals {
    double v[10];
};

Totals TotalsOf(const Estimate& e) {
    return {{e.majcommon, e.majprivate, e.netcommon, e.netprivate, e.sesscommon, e.sessprivate,
             e.dyncommon, e.dynprivate, e.appncommon, e.appnprivate}};
}

const char* const kTotalNames[10] = {"majcommon",  "majprivate",  "netcommon", "netprivate",
                                     "sesscommon", "sessprivate", "dyncommon", "dynprivate",
                                     "appncommon", "appnprivate"};

Totals FullCalculation(const Estimate& edited) {
    Estimate fresh;
    fresh.config = edited.config;
    fresh.InitializeValues();
    for (int n = 0; n < kFieldCount; ++n) fresh.fieldlst[n].Value = edited.fieldlst[n].Value;
    fresh.RecalculateAll();
    return TotalsOf(fresh);
}

// A running sum cannot be closer to the full sum than the spacing of doubles at the largest
// size it has held allows (a huge figure added and taken out again leaves its rounding
// behind), so on top of 1e-9 K it gets a few units in the last place of that size.
double Tolerance(double largestHeld) {
    return 1e-9 + 64 * std::numeric_limits<double>::epsilon() * largestHeld;
}

std::int32_t RandomValue(std::mt19937& rng, int n) {
    if (n == 125) return std::uniform_int_distribution<int>(0, 1)(rng);
    const Limits l = WidestLimits(n);
    const std::int32_t lo = l.min, hi = l.max;
    auto pick = [&](std::int64_t a, std::int64_t b) {
        return static_cast<std::int32_t>(std::uniform_int_distribution<std::int64_t>(a, std::min<std::int64_t>(b, hi))(rng));
    };
    switch (std::uniform_int_distribution<int>(0, 9)(rng)) {
        case 0: case 1: case 2: return lo;  // main fields at their lowest switch chains off
        case 3: case 4: case 5: return pick(lo, std::int64_t{lo} + 20);
        case 6: case 7: case 8: return pick(lo, 100000);
        default: return hi;
    }
}

TEST(PathIndependence, SingleFieldChangesMatchTheFullCalculation) {
    std::vector<int> fields;
    for (const FieldDef& f : FieldDefs()) fields.push_back(f.n);

    for (NodeType config : test::kAllConfigs) {
        for (unsigned seed = 1; seed <= 20; ++seed) {
            std::mt19937 rng(seed * 7919u + CodeOf(config));
            Estimate e = test::StartedEstimate(config);
            double largest[10] = {};
            for (int step = 0; step < 200; ++step) {
                const int n = fields[std::uniform_int_distribution<std::size_t>(0, fields.size() - 1)(rng)];
                const std::int32_t v = RandomValue(rng, n);
                e.fieldlst[n].Value = v;
                RunRecalcPlan(e, n);

                const Totals got = TotalsOf(e), want = FullCalculation(e);
                for (int t = 0; t < 10; ++t) {
                    largest[t] = std::max({largest[t], std::fabs(got.v[t]), std::fabs(want.v[t])});
                    ASSERT_NEAR(got.v[t], want.v[t], Tolerance(largest[t]))
                        << kTotalNames[t] << " after field " << n << " = " << v << " (config " << config
                        << ", seed " << seed << ", step " << step << ")";
                }
            }
        }
    }
}

// What a display was last told: every Edit menu item's state, every totals line, and the figures
// the breakdown was last refreshed with.
class LastShown : public Display {
public:
    std::map<std::pair<Frame, int>, bool> items;
    std::map<Frame, std::string> lines;
    double breakdownCommon = -1, breakdownPrivate = -1;

    // item 0 is Set to defaults, item 1 Undo, as a menu would take the edit states
    void EditStateChanged(Frame f, EditState state) override {
        if (state.defaultsChanged || state.everyField) items[{f, 0}] = state.defaultsChanged;
        if (state.undoAvailable) items[{f, 1}] = true;
    }
    bool TotalsLineWanted(Frame f) const override { return f != Frame::Network; }
    void SetStatusLine(Frame f, std::string_view text) override { lines[f] = text; }
    void SetMainTotalsLine(std::string_view text) override { lines[Frame::Main] = text; }
    void RefreshBreakdown(const Estimate& e) override {
        breakdownCommon = e.ctotal;
        breakdownPrivate = e.ptotalb + e.ptotal;
    }
};

std::vector<double> FiguresOf(const Estimate& e) {
    std::vector<double> out;
    for (const record& r : e.fieldlst) out.push_back(r.Storage);
    for (double v : {e.majcommon,     e.majprivate,
                     e.netcommon,     e.netprivate,
                     e.sesscommon,    e.sessprivate,
                     e.dyncommon,     e.dynprivate,
                     e.appncommon,    e.appnprivate,
                     e.priACBsK,      e.comACBsK,
                     e.RTDEtotal,     e.MPCmodulesK,
                     e.priBaseK,      e.comxnodesessK,
                     e.prixnodesessK, e.comxnetLUsK,
                     e.prixnetLUsK,   e.priadjENsK,
                     e.comadjENsK,    e.priadjNNsK,
                     e.comadjNNsK,    e.priCNsK,
                     e.comCNsK,       e.totalcommon,
                     e.totalprivate,  e.ctotal,
                     e.ctotalb,       e.ptotal,
                     e.ptotalb,       e.DSDBtotal,
                     e.TRSDBtotal,    static_cast<double>(e.UsingDefaults)})
        out.push_back(v);
    return out;
}

// The full recalculation shows its totals once, at the end. It leaves every figure, bit for
// bit, and everything a window shows as the task calculations run one after another, each
// refreshing the windows, leave them.
TEST(PathIndependence, TheFullRecalculationEndsAsTheTaskCalculationsInTurn) {
    for (NodeType config : test::kAllConfigs) {
        for (unsigned seed = 1; seed <= 12; ++seed) {
            std::mt19937 rng(seed * 104729u + CodeOf(config));
            Estimate start = test::StartedEstimate(config);
            for (const FieldDef& f : FieldDefs()) {
                record& r = start.fieldlst[f.n];
                if (seed > 1 && std::uniform_int_distribution<int>(0, 2)(rng) == 0)
                    r.Value = RandomValue(rng, f.n);
                if (seed > 2 && std::uniform_int_distribution<int>(0, 4)(rng) == 0)
                    r.Oldval = RandomValue(rng, f.n);
            }
            start.firstrun = seed % 4 == 0 ? 1 : 0;

            Estimate full = start, inTurn = start;
            LastShown fullShown, inTurnShown;
            full.SetDisplay(&fullShown);
            inTurn.SetDisplay(&inTurnShown);
            full.RecalculateAll();
            inTurn.InitCalcMajor();
            inTurn.InitCalcNet();
            inTurn.CalcDyn();
            inTurn.InitCalcSess();
            inTurn.CalcAPPN();
            inTurn.ShowAllTotals();

            SCOPED_TRACE(testing::Message() << "config " << config << ", seed " << seed);
            EXPECT_EQ(FiguresOf(full), FiguresOf(inTurn));
            EXPECT_EQ(fullShown.items, inTurnShown.items);
            EXPECT_EQ(fullShown.lines, inTurnShown.lines);
            EXPECT_EQ(fullShown.breakdownCommon, inTurnShown.breakdownCommon);
            EXPECT_EQ(fullShown.breakdownPrivate, inTurnShown.breakdownPrivate);
        }
    }
}

TEST(PathIndependence, EveryUsedFieldHasAPlan) {
    for (const FieldDef& f : FieldDefs()) EXPECT_FALSE(RecalcPlan(f.n).empty()) << f.n;
    EXPECT_TRUE(RecalcPlan(0).empty());
    EXPECT_TRUE(RecalcPlan(101).empty());
}

}  // namespace
}  // namespace kalmir
