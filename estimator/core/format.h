#pragma once
// printf-style formatting for the program's own format strings, with one difference from
// the C library: a fixed-point figure whose exact binary value lies exactly halfway between
// two printable figures rounds away from zero ("half up"), so 0.0625 with three decimals
// prints as 0.063. Arguments are typed; a conversion that gets the wrong kind of argument,
// or none, prints nothing for it, so a format can never read memory it was not given.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

namespace kalmir {

using FormatArg = std::variant<std::int64_t, double, std::string_view>;

std::string FormatV(std::string_view format, std::initializer_list<FormatArg> args);

inline FormatArg ToFormatArg(int v) {
    return std::int64_t{v};
}
inline FormatArg ToFormatArg(long v) {
    return std::int64_t{v};
}
inline FormatArg ToFormatArg(long long v) {
    return std::int64_t{v};
}
inline FormatArg ToFormatArg(unsigned v) {
    return std::int64_t{v};
}
inline FormatArg ToFormatArg(double v) {
    return v;
}
inline FormatArg ToFormatArg(std::string_view v) {
    return v;
}
inline FormatArg ToFormatArg(const std::string& v) {
    return std::string_view(v);
}
inline FormatArg ToFormatArg(const char* v) {
    return std::string_view(v);
}

template <typename... Args>
std::string Format(std::string_view format, const Args&... args) {
    return FormatV(format, {ToFormatArg(args)...});
}

// Fixed-point text of `value` with `precision` decimals, ties rounded away from zero.
std::string FixedHalfUp(double value, int precision);
// The same text appended to `out` (long listings build their lines in one buffer).
void AppendFixedHalfUp(std::string& out, double value, int precision);

// FixedHalfUp's text for a value that is not negative and below 2^52 once scaled, with at
// most six decimals, written so that it ends just before `end` (at most kSmallFixedMax
// characters): where it begins, or nullptr for any other value (FixedHalfUp gives its text).
// Long listings write their figures straight into a line this way.
inline constexpr std::size_t kSmallFixedMax = 24;
char* WriteSmallFixedBefore(char* end, double value, int precision);

// Shortest text that reads back to the same double (for JSON and logs).
std::string ShortestRoundTrip(double value);
void AppendShortestRoundTrip(std::string& out, double value);

}  // namespace kalmir
