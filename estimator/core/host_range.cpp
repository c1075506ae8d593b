// Dependent limits recomputed from the current values, as after values arrived from
// outside the windows (a host data capture, the command line).

#include <algorithm>

#include "estimate.h"
#include "field_rules.h"
#include "validation.h"

namespace kalmir {

void Estimate::hostrange(const std::function<void(const RangeCorrection&)>& zeroed) {
    auto F = [&](int n) -> record& { return fieldlst[static_cast<std::size_t>(n)]; };
    // Sets a value to 0 whatever it was, and tells why when that changes it.
    auto zero = [&](int n, Correction cause, int mainField) {
        record& r = F(n);
        if (zeroed && r.Value != 0) zeroed(RangeCorrection{n, r.Value, 0, cause, mainField});
        r.Value = 0;
    };
    const bool subarealess = LacksSubareaSupport(config);
    // A dependent field's limits follow its main field as that value will end: pulled into
    // its own limits by the range check that follows, and 0 when the main field's own main
    // field ends at 0. Deriving them from the value as it stands would let a main field
    // that is about to be corrected (or zeroed) set limits the windows would never set.
    auto ending = [&](int n) {
        const record& r = F(n);
        return r.Min <= r.Max ? std::clamp(r.Value, r.Min, r.Max) : r.Value;
    };
    if (subarealess) {
        for (int n : kSubareaMainFields) {
            zero(n, Correction::NodeType, -1);
            F(n).Min = 0;
        }
    }

    // The windows' rules between a main field and its dependants, in their order, so that a
    // dependant that is itself a main field (XCA major nodes, READ and WRITE addresses) has
    // its limits before its own dependants follow it. Unlike the windows, host data gives
    // every dependant its main field's value as its default.
    for (const DependentRange& rule : DependentRanges()) {
        const DependentRange* above = RangeRuleFor(rule.source);
        const std::int32_t main = above && ending(above->source) == 0 ? 0 : ending(rule.source);
        record& r = F(rule.related);
        const Limits limits = RangeFrom(rule, main);
        r.Min = limits.min;
        r.Max = limits.max;
        r.Default = main;
    }
    F(kDefinedLUs).Min = ending(kDependentLUs);
    for (const UpperBound& b : UpperBounds()) F(b.field).Max = ending(b.bound);

    // The number of trace buffers is 0 without a size, and at least its minimum with one
    // (an earlier size of 0 may have left its minimum at 0).
    for (int size : {17, 19}) {
        const int number = TraceBufferNumberField(size);
        if (ending(size) != 0) {
            F(number).Min = kTraceBufferMinimum;
            continue;
        }
        zero(number, Correction::MainField, size);
        F(number).Min = 0;
    }
    if (ending(66) == 0)
        for (int n : SwitchedNodeDependants()) zero(n, Correction::MainField, 66);
    // The fields that follow MPC major nodes; without subarea support they are 0 because of
    // the node type.
    if (ending(120) == 0)
        for (int n : ZeroedWithoutSubarea(120))
            zero(n, subarealess ? Correction::NodeType : Correction::MainField, subarealess ? -1 : 120);
}

}  // namespace kalmir
