#pragma once
// The inputs of kalmir-cli: the node type and the field values, checked where they enter.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "estimate.h"
#include "validation.h"

namespace kalmir::cli {

// A command-line argument that cannot be used; the message names the argument.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

using FieldSetting = FieldValue;

// "en", "nn", "subarea", "icn", "mdh" or "1" to "5".
std::uint16_t ParseConfig(const std::string& text);

// "N=V" with N a used field and V a signed 32-bit integer (0 or 1 for field 125).
FieldSetting ParseSetting(const std::string& text);

// Applies the settings to an estimate at the defaults of its node type, treats them like
// values from outside the program (dependent limits, range check with a warning for each
// corrected value), and runs every calculation.
template <typename Warn>
void ApplySettings(Estimate& e, const std::vector<FieldSetting>& settings, Warn&& warn);

}  // namespace kalmir::cli

namespace kalmir::cli {

template <typename Warn>
void ApplySettings(Estimate& e, const std::vector<FieldSetting>& settings, Warn&& warn) {
    ApplyOutsideValues(e, settings, [&](const RangeCorrection& c) { warn(RangeMessage(e, c)); });
}

}  // namespace kalmir::cli
