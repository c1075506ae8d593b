#include "float_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

// <charconv> tells whether it holds the floating-point overloads.
#if defined(__cpp_lib_to_chars)
#define KALMIR_FLOAT_TO_CHARS 1
#else
#define KALMIR_FLOAT_TO_CHARS 0
#endif

namespace kalmir {
namespace {

// A positive decimal of `digits` significant digits: d1.d2d3... x 10^exponent.
struct Decimal {
    std::string digits;
    int exponent = 0;
};

// The value rounded to `count` significant digits, as printf rounds: to the nearest.
Decimal Rounded(double value, int count) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*e", count - 1, value);
    Decimal d;
    const char* p = buf;
    for (; *p != '\0' && *p != 'e'; ++p)
        if (*p != '.') d.digits += *p;
    if (*p == 'e') d.exponent = std::atoi(p + 1);
    return d;
}

bool ReadsBack(const Decimal& d, double value) {
    const std::string text =
        d.digits + "e" + std::to_string(d.exponent - static_cast<int>(d.digits.size()) + 1);
    return std::strtod(text.c_str(), nullptr) == value;
}

// The decimal of as many digits one unit of its last digit above (`up`) or below.
Decimal Neighbour(Decimal d, bool up) {
    std::string& s = d.digits;
    std::size_t i = s.size();
    if (up) {
        while (i > 0 && s[i - 1] == '9') s[--i] = '0';
        if (i == 0) {
            // 99..9 + 1 = 100..0, one digit more: the same count of digits a power of ten up.
            s.insert(s.begin(), '1');
            s.pop_back();
            ++d.exponent;
        } else {
            ++s[i - 1];
        }
        return d;
    }
    while (i > 0 && s[i - 1] == '0') s[--i] = '9';
    if (i > 0) --s[i - 1];
    if (s[0] == '0') {
        // 10..0 - 1 = 9..9, a power of ten down.
        s.erase(s.begin());
        s.push_back('9');
        --d.exponent;
    }
    return d;
}

// The shortest decimal that reads back as `value` (positive, finite); of several with as few
// digits, the nearest.
Decimal ShortestDecimal(double value) {
    for (int count = 1; count < 17; ++count) {
        const Decimal nearest = Rounded(value, count);
        if (ReadsBack(nearest, value)) return nearest;
        // Just above a power of two the values below lie closer together than those above: a
        // decimal on the far side may read back where the nearest does not.
        for (bool up : {true, false}) {
            const Decimal other = Neighbour(nearest, up);
            if (ReadsBack(other, value)) return other;
        }
    }
    return Rounded(value, 17);  // seventeen digits always read back
}

std::string FixedText(double value, const Decimal& d) {
    const int k = static_cast<int>(d.digits.size());
    if (d.exponent >= k - 1) {
        // No fraction: every digit of the integer part is written, and the exact ones are
        // nearer than zeros after the shortest digits.
        char buf[400];
        std::snprintf(buf, sizeof buf, "%.0f", value);
        return buf;
    }
    if (d.exponent >= 0)
        return d.digits.substr(0, static_cast<std::size_t>(d.exponent) + 1) + "." +
               d.digits.substr(static_cast<std::size_t>(d.exponent) + 1);
    return "0." + std::string(static_cast<std::size_t>(-d.exponent - 1), '0') + d.digits;
}

std::string ScientificText(const Decimal& d) {
    std::string out(1, d.digits[0]);
    if (d.digits.size() > 1) out += "." + d.digits.substr(1);
    const int e = d.exponent < 0 ? -d.exponent : d.exponent;
    out += d.exponent < 0 ? "e-" : "e+";
    if (e < 10) out += '0';
    return out + std::to_string(e);
}

}  // namespace

std::string ShortestTextPortable(double value, FloatStyle style) {
    if (!std::isfinite(value)) {
        if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
        return value < 0 ? "-inf" : "inf";
    }
    const std::string sign = std::signbit(value) ? "-" : "";
    if (value == 0.0) return sign + "0";
    const double magnitude = std::fabs(value);
    const Decimal d = ShortestDecimal(magnitude);
    const std::string fixed = FixedText(magnitude, d);
    if (style == FloatStyle::Fixed) return sign + fixed;
    const std::string scientific = ScientificText(d);
    return sign + (fixed.size() <= scientific.size() ? fixed : scientific);
}

bool HasFloatToChars() {
    return KALMIR_FLOAT_TO_CHARS != 0;
}

std::string ShortestText(double value, FloatStyle style) {
#if KALMIR_FLOAT_TO_CHARS
    char buf[400];
    const auto r = style == FloatStyle::Fixed
                       ? std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed)
                       : std::to_chars(buf, buf + sizeof buf, value);
    if (r.ec == std::errc{}) return std::string(buf, r.ptr);
#endif
    return ShortestTextPortable(value, style);
}

}  // namespace kalmir
