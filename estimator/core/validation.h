#pragma once
// The range checks of a field's value and the texts that tell the user about a correction.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "estimate.h"

namespace kalmir {

// Why a value was not used as it was given.
enum class Correction : std::uint8_t {
    Limit,      // outside the field's limits: the nearest limit
    Dirsize,    // the DIRSIZE rule (0 or at least 1000): the field's default
    NodeType,   // a resource the node type does not have: 0
    MainField,  // its main field (`mainField`) ends at 0: 0
};

struct RangeCorrection {
    int field;
    std::int32_t entered;
    std::int32_t corrected;
    Correction cause;
    int mainField;  // for Correction::MainField; else -1
    friend bool operator==(const RangeCorrection&, const RangeCorrection&) = default;
};

// A value outside [Min, Max] becomes the nearest limit.
std::optional<RangeCorrection> ValidateInputNew(Estimate& e, int n);

// DIRSIZE: a value from 1 to 999 becomes the field's default.
std::optional<RangeCorrection> ValidateInput2(Estimate& e, int n);

// Title (string 180) and text (181 + 182, or 183 + 184 for DIRSIZE) of the message; a value
// that the node type or a main field at 0 sets to 0 gets a text of its own.
std::string RangeMessageTitle();
std::string RangeMessage(const Estimate& e, const RangeCorrection& c);

// The check of values that came from outside the windows: every used field in number
// order; field 125 (a yes/no answer) is not checked and DIRSIZE also gets its own rule.
template <typename Report>
void ValidateOutsideValues(Estimate& e, Report&& report) {
    for (const FieldDef& f : FieldDefs()) {
        if (f.n == 125) continue;
        // Nearly every value is within its limits: that test here, the correction out of line.
        const record& r = e.fieldlst[static_cast<std::size_t>(f.n)];
        if (r.Min <= r.Value && r.Value <= r.Max && f.n != 140) continue;
        if (auto c = ValidateInputNew(e, f.n)) report(*c);
        if (f.n == 140)
            if (auto c = ValidateInput2(e, f.n)) report(*c);
    }
}

// A value for a field given from outside the windows (a command line, a what-if sweep).
struct FieldValue {
    int field;
    std::int32_t value;
};

// Puts the values into an estimate and treats them like values from outside: dependent
// limits from the new values (each value they set to 0 reported), the range check of every
// field (each correction reported), then every calculation.
template <typename Report>
void ApplyOutsideValues(Estimate& e, std::span<const FieldValue> values, Report&& report) {
    for (const FieldValue& v : values) e.fieldlst[static_cast<std::size_t>(v.field)].Value = v.value;
    e.hostrange([&](const RangeCorrection& c) { report(c); });
    ValidateOutsideValues(e, report);
    e.RecalculateAll();
}

}  // namespace kalmir
