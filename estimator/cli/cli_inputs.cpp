/*
 * Turns the text of --config and --set into a node type code and a field with its value, and
 * throws UsageError when the text has neither form. The limits of a field are not looked at here;
 * ApplySettings corrects values against them later, once all settings are known.
 */
#include "cli_inputs.h"

#include <charconv>

#include "config_texts.h"
#include "field_table.h"

namespace kalmir::cli {
namespace {

template <typename Int>
std::optional<Int> ParseInteger(std::string_view text) {
    // from_chars accepts a minus sign but no plus sign, so one leading plus is dropped first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    Int value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Text left over is a failure too: 60K stops at the K. 2147483648 fails as out of range for 32
    // bits.
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

std::uint16_t ParseConfig(const std::string& text) {
    for (std::uint16_t code = 1; code <= 5; ++code) {
        const ConfigText* c = FindConfigText(code);
        if (text == c->shortName || text == std::to_string(code)) return code;
    }
    throw UsageError("--config " + text + ": unknown node type (use en, nn, subarea, icn, mdh or 1 to 5)");
}

FieldSetting ParseSetting(const std::string& text) {
    const auto eq = text.find('=');
    if (eq == std::string::npos)
        throw UsageError("--set " + text + ": expected FIELD=VALUE, for example --set 2=60");
    // The first equals sign splits the text, so 2=6=0 gives the value 6=0, which is refused below.
    const std::string_view name = std::string_view(text).substr(0, eq);
    const std::string_view value = std::string_view(text).substr(eq + 1);
    const auto field = ParseInteger<int>(name);
    if (!field || !IsUsedField(*field))
        throw UsageError("--set " + text + ": " + std::string(name) + " is not the number of an input field");
    const auto v = ParseInteger<std::int32_t>(value);
    if (!v)
        throw UsageError("--set " + text + ": '" + std::string(value) +
                         "' is not an integer from -2147483648 to 2147483647");
    if (*field == 125 && *v != 0 && *v != 1)
        throw UsageError("--set " + text + ": field 125 (session manager applications) takes 0 for no or 1 for yes");
    return {*field, *v};
}

}  // namespace kalmir::cli
