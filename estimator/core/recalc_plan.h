#pragma once
// Which single-field calculations must follow a change of one field so that every task
// total ends as the full calculation would give it: the field's own task calculation and
// those of every figure that reads the field. The task windows run exactly this plan.

#include <cstdint>
#include <span>

namespace kalmir {

class Estimate;

enum class Calc : std::uint8_t {
    Major,       // CalcMajor(field)
    Net,         // CalcNet(field)
    Sess,        // CalcSess(field)
    Dyn,         // CalcDyn()
    APPN,        // CalcAPPN()
    NetPrivate,  // UpdateNetPrivate()
};

struct RecalcStep {
    Calc calc;
    std::int16_t field;  // for the single-field calculations
};

// The plan for a change of field n (empty for an unused slot).
std::span<const RecalcStep> RecalcPlan(int n);

// Runs the plan for field n on the estimate.
void RunRecalcPlan(Estimate& e, int n);

}  // namespace kalmir
