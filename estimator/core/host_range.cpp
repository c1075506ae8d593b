// Dependent limits recomputed from the current values, as after values arrived from
// outside the windows (a host data capture, the command line).

#include <algorithm>

#include "arithmetic.h"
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
    auto follow = [&](int n, std::int32_t main, std::int32_t factor) {
        F(n).Max = SaturatingMul(main, factor);
        F(n).Min = main;
        F(n).Default = main;
    };

    if (subarealess) {
        for (int n : kSubareaMainFields) {
            zero(n, Correction::NodeType, -1);
            F(n).Min = 0;
        }
    }

    follow(6, ending(5), 255);
    follow(12, ending(11), 16);
    follow(13, ending(11), 16);
    follow(15, ending(14), 255);
    const std::int32_t q58s = ending(7);
    follow(8, q58s, 99);
    follow(9, q58s, 2);
    follow(10, q58s == 0 ? 0 : ending(8), 9999);
    F(50).Min = ending(45);
    const std::int32_t mpc = ending(120);
    F(121).Min = F(121).Default = mpc;
    F(122).Min = F(122).Default = mpc;
    follow(123, mpc == 0 ? 0 : ending(121), 16);
    follow(124, mpc == 0 ? 0 : ending(122), 16);
    for (const UpperBound& b : UpperBounds()) F(b.field).Max = ending(b.bound);

    if (ending(17) == 0) {
        zero(18, Correction::MainField, 17);
        F(18).Min = 0;
    }
    if (ending(19) == 0) {
        zero(20, Correction::MainField, 19);
        F(20).Min = 0;
    }
    if (ending(66) == 0)
        for (int n : {67, 69, 68, 70}) zero(n, Correction::MainField, 66);
    // Without subarea support the MPC major nodes are 0 because of the node type.
    if (mpc == 0)
        for (int n : {121, 122, 123, 124})
            zero(n, subarealess ? Correction::NodeType : Correction::MainField, subarealess ? -1 : 120);
}

}  // namespace kalmir
