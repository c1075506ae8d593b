/*
 * Maps each field to an ordered list of calculation steps and runs that list on an estimate. The
 * table is built once, on first use, and is only read afterwards. RunRecalcPlan looks up the list
 * for the changed field and calls the matching Estimate method for each step; a field with no
 * entry runs nothing.
 */
#include "recalc_plan.h"

#include <vector>

#include "estimate.h"

namespace kalmir {
namespace {

using C = Calc;

struct Plan {
    int n;
    std::vector<RecalcStep> steps;
};

RecalcStep M(int n) { return {C::Major, static_cast<std::int16_t>(n)}; }
RecalcStep S(int n) { return {C::Sess, static_cast<std::int16_t>(n)}; }
RecalcStep N(int n) { return {C::Net, static_cast<std::int16_t>(n)}; }
// These three recalculate as a whole and take no field, so the 0 is not passed on.
const RecalcStep kDyn{C::Dyn, 0};
const RecalcStep kAPPN{C::APPN, 0};
const RecalcStep kNetPrivate{C::NetPrivate, 0};

std::vector<Plan> BuildPlans() {
    // Each plan starts with the changed field and goes on to the figures that read it. For field
    // 14 that is its own storage, then field 15, which is 0 whenever field 14 is 0, then the
    // private network total.
    std::vector<Plan> p = {
        // Major Node Activation, with the figures of other fields and tasks that read them.
        {2, {M(2)}},
        {3, {M(3), M(6), M(15), M(16), S(55), kDyn}},  // IOBUF size
        {5, {M(5), M(6)}},
        {6, {M(6)}},
        {7, {M(7), M(8), M(9), M(10)}},
        {8, {M(8)}},
        {9, {M(9)}},
        {10, {M(10)}},
        {11, {M(11), M(12), M(13)}},
        {12, {M(12)}},
        {13, {M(13)}},
        {14, {M(14), M(15), kNetPrivate}},
        {15, {M(15)}},
        {16, {M(16), kNetPrivate}},
        {17, {M(17), M(18), kDyn}},
        {18, {M(18)}},
        {19, {M(19), M(20), kDyn}},
        {20, {M(20)}},
        {22, {M(22)}},
        {45, {M(45)}},
        {46, {M(46)}},
        {47, {M(47)}},
        {48, {M(48), kDyn}},
        {50, {M(50), kDyn}},
        {65, {M(65), kDyn}},
        {66, {M(66), M(67), M(68), M(69), M(70)}},
        {67, {M(67)}},
        {68, {M(68)}},
        {69, {M(69)}},
        {70, {M(70)}},
        {120, {M(120), M(121), M(122), M(123), M(124)}},
        {121, {M(121), M(123)}},
        {122, {M(122), M(124)}},
        {123, {M(123)}},
        {124, {M(124)}},
        {125, {M(125), M(126)}},
        {126, {M(126)}},
        // Network Activation: CalcNet ends with the dynamic definition figures.
        {49, {N(49)}},
        {51, {N(51)}},
        {52, {N(52)}},
        // Dynamic Definition.
        {62, {kDyn}},
        {63, {kDyn}},
        {64, {kDyn}},
    };
    for (int n : {53, 54, 55, 56, 57, 58, 59, 60, 61, 71, 73, 74, 76, 77, 78, 79, 80, 81, 112, 115,
                  119, 145, 146, 147, 148, 149})
        p.push_back({n, {S(n)}});
    // No APPN field has a step of its own: a change to any of these runs the whole APPN
    // calculation.
    for (int n : {100, 102, 103, 104, 107, 108, 109, 110, 111, 140, 141, 142, 143, 144})
        p.push_back({n, {kAPPN}});
    return p;
}

const std::vector<Plan>& Plans() {
    // Lives until the program ends and is never changed, which keeps the spans handed out by
    // RecalcPlan valid.
    static const std::vector<Plan> plans = BuildPlans();
    return plans;
}

}  // namespace

std::span<const RecalcStep> RecalcPlan(int n) {
    // The first match ends the search, so a second entry for the same field would never run.
    for (const Plan& p : Plans())
        if (p.n == n) return p.steps;
    return {};
}

// The new value must be in the field before this is called, as the steps read the estimate's
// current values.
void RunRecalcPlan(Estimate& e, int n) {
    for (const RecalcStep& s : RecalcPlan(n)) {
        switch (s.calc) {
            case C::Major: e.CalcMajor(s.field); break;
            case C::Net: e.CalcNet(s.field); break;
            case C::Sess: e.CalcSess(s.field); break;
            case C::Dyn: e.CalcDyn(); break;
            case C::APPN: e.CalcAPPN(); break;
            case C::NetPrivate: e.UpdateNetPrivate(); break;
        }
    }
}

}  // namespace kalmir
