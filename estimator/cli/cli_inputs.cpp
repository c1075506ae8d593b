/*
 * Turns the text of command-line arguments into checked values, or throws a UsageError that quotes
 * the text. A setting is split at its equals sign and both halves pass through the same decimal
 * parser, which answers nullopt so that each caller can word its own message.
 */
#include "cli_inputs.h"

#include <charconv>

#include "capacity_texts.h"
#include "config_texts.h"
#include "field_ids.h"
#include "field_table.h"
#include "format.h"

namespace kalmir::cli {

std::optional<std::int64_t> ParseDecimal(std::string_view text, std::int64_t min, std::int64_t max) {
    std::string_view digits = text;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) digits.remove_prefix(1);
    // Must come before the plus is dropped: "+-5" leaves "-5" here and is refused for its minus,
    // which from_chars would accept.
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    // from_chars takes a minus sign but no plus.
    const std::string_view number = text.front() == '+' ? digits : text;
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    // Digits too long for 64 bits leave value at 0, which may lie within the limits, so ec has to
    // be tested too.
    if (ec != std::errc{} || end != number.data() + number.size() || value < min || value > max)
        return std::nullopt;
    return value;
}

void ThrowNotADecimalInteger(std::string_view option, const std::string& text, std::int64_t min,
                             std::int64_t max) {
    throw UsageError(Format(capacity_text::kNotADecimalInteger, option, text, min, max));
}

NodeType ParseConfig(const std::string& text) {
    for (const NodeType type : kNodeTypes) {
        const ConfigText* c = FindConfigText(type);
        // The code is compared as text, so "01" and "+1" match no type.
        if (text == c->shortName || text == std::to_string(CodeOf(type))) return type;
    }
    throw UsageError("--config " + text + ": unknown node type (use en, nn, subarea, icn, mdh or 1 to 5)");
}

FieldSetting ParseSetting(const std::string& text) {
    // The first equals sign splits, so "2=6=0" has the value "6=0", which is refused below.
    const auto eq = text.find('=');
    if (eq == std::string::npos)
        throw UsageError("--set " + text + ": expected FIELD=VALUE, for example --set 2=60");
    const std::string_view name = std::string_view(text).substr(0, eq);
    const std::string_view value = std::string_view(text).substr(eq + 1);
    // The limits keep the number within int before the cast.
    const auto field = ParseDecimal(name, 0, kFieldCount - 1);
    if (!field || !IsUsedField(static_cast<int>(*field)))
        throw UsageError("--set " + text + ": " + std::string(name) + " is not the number of an input field");
    const auto v = ParseDecimal(value, std::numeric_limits<std::int32_t>::min(),
                                std::numeric_limits<std::int32_t>::max());
    if (!v)
        throw UsageError("--set " + text + ": '" + std::string(value) +
                         "' is not an integer from -2147483648 to 2147483647");
    if (*field == kSessionManagerApplications && *v != 0 && *v != 1)
        throw UsageError("--set " + text +
                         ": field 125 (session manager applications) takes 0 for no or 1 for yes");
    return {static_cast<int>(*field), static_cast<std::int32_t>(*v)};
}

}  // namespace kalmir::cli
