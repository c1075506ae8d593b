#pragma once
// The inputs of kalmir-cli: the node type and the field values, checked where they enter.

#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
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

// The one rule for every integer on the command line: decimal digits with an optional sign
// ("+5", "-3"; "010" is ten), within `min` to `max`. Anything else ("0x10", "1e3", "5.0",
// " 5", a value beyond the limits) is nullopt.
std::optional<std::int64_t> ParseDecimal(std::string_view text, std::int64_t min, std::int64_t max);

// The value of the integer option `option` by that rule, within the limits of `Int`; a text
// the rule refuses is a UsageError that names the option, the text and the limits.
template <typename Int>
Int IntegerOption(std::string_view option, const std::string& text);

// "en", "nn", "subarea", "icn", "mdh" or "1" to "5".
NodeType ParseConfig(const std::string& text);

// "N=V" with N a used field and V a signed 32-bit integer (0 or 1 for field 125).
FieldSetting ParseSetting(const std::string& text);

// Applies the settings to an estimate at the defaults of its node type, treats them like
// values from outside the program (dependent limits, range check with a warning for each
// corrected value), and runs every calculation.
template <typename Warn>
void ApplySettings(Estimate& e, const std::vector<FieldSetting>& settings, Warn&& warn);

}  // namespace kalmir::cli

namespace kalmir::cli {

[[noreturn]] void ThrowNotADecimalInteger(std::string_view option, const std::string& text, std::int64_t min,
                                          std::int64_t max);

template <typename Int>
Int IntegerOption(std::string_view option, const std::string& text) {
    constexpr std::int64_t min = std::numeric_limits<Int>::min(), max = std::numeric_limits<Int>::max();
    const auto value = ParseDecimal(text, min, max);
    if (!value) ThrowNotADecimalInteger(option, text, min, max);
    return static_cast<Int>(*value);
}

template <typename Warn>
void ApplySettings(Estimate& e, const std::vector<FieldSetting>& settings, Warn&& warn) {
    ApplyOutsideValues(e, settings, [&](const RangeCorrection& c) { warn(RangeMessage(e, c)); });
}

}  // namespace kalmir::cli
