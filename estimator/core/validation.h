#pragma once
// The range checks of a field's value and the texts that tell the user about a correction.

#include <cstdint>
#include <optional>
#include <string>

#include "estimate.h"

namespace kalmir {

struct RangeCorrection {
    int field;
    std::int32_t entered;
    std::int32_t corrected;
    bool dirsize;  // the DIRSIZE rule (0 or at least 1000) replaced the value
};

// A value outside [Min, Max] becomes the nearest limit.
std::optional<RangeCorrection> ValidateInputNew(Estimate& e, int n);

// DIRSIZE: a value from 1 to 999 becomes the field's default.
std::optional<RangeCorrection> ValidateInput2(Estimate& e, int n);

// Title (string 180) and text (181 + 182, or 183 + 184 for DIRSIZE) of the message.
std::string RangeMessageTitle();
std::string RangeMessage(const Estimate& e, const RangeCorrection& c);

// The check of values that came from outside the windows: every used field in number
// order; field 125 (a yes/no answer) is not checked and DIRSIZE also gets its own rule.
template <typename Report>
void ValidateOutsideValues(Estimate& e, Report&& report) {
    for (const FieldDef& f : FieldDefs()) {
        if (f.n == 125) continue;
        if (auto c = ValidateInputNew(e, f.n)) report(*c);
        if (f.n == 140)
            if (auto c = ValidateInput2(e, f.n)) report(*c);
    }
}

}  // namespace kalmir
