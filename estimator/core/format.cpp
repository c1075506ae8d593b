#include "format.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "float_text.h"

namespace kalmir {
namespace {

// True when |value| * 10^precision has a fractional part of exactly one half. Writing a
// finite non-zero value as odd * 2^-s, the scaled value is odd * 5^p / 2^(s-p), whose
// numerator is odd: the fraction is exactly 1/2 only when s - p == 1.
bool IsExactTie(double value, int precision) {
    if (value == 0.0 || !std::isfinite(value)) return false;
    int exp = 0;
    double mant = std::frexp(std::fabs(value), &exp);  // value = mant * 2^exp, mant in [0.5,1)
    auto m = static_cast<std::uint64_t>(std::ldexp(mant, 53));
    int s = 53 - exp;
    // Ends because m is not 0 here. For 0.125 at precision 2, m starts as 2^52 and s as 55; 52
    // shifts leave m = 1 and s = 3, which is precision + 1, so it is a tie.
    while ((m & 1u) == 0) {
        m >>= 1;
        --s;
    }
    return s == precision + 1;
}

std::string CFormatFixed(double value, int precision) {
    char buf[512];
    // to_chars rounds exactly as printf does and is several times faster, which long
    // what-if sweeps notice; printf keeps the texts of values that are not finite, and serves
    // a library without floating-point to_chars.
#if defined(__cpp_lib_to_chars)
    if (std::isfinite(value)) {
        const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, precision);
        if (r.ec == std::errc{}) return std::string(buf, r.ptr);
    }
#endif
    int n = std::snprintf(buf, sizeof buf, "%.*f", precision, value);
    if (n >= 0 && static_cast<std::size_t>(n) < sizeof buf) return std::string(buf, n);
    std::vector<char> big(static_cast<std::size_t>(n) + 1);
    std::snprintf(big.data(), big.size(), "%.*f", precision, value);
    return std::string(big.data(), n);
}

}  // namespace

namespace {

// The digits of the scaled value `n`, from the last, with the point before the last
// `Precision` of them, two digits at a time (in 32 bits where they fit, which divides
// faster); where the text begins.
template <int Precision>
char* WriteScaled(char* at, std::uint64_t n) {
    static constexpr char kPairs[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
    auto pair = [&](auto twoDigits) {
        at -= 2;
        std::memcpy(at, kPairs + 2 * static_cast<std::size_t>(twoDigits), 2);
    };
    auto write = [&](auto v) {
        using T = decltype(v);
        if constexpr (Precision > 0) {
            constexpr T kPower = [] {
                T power = 1;
                for (int i = 0; i < Precision; ++i) power *= 10;
                return power;
            }();
            T fraction = v % kPower;
            v /= kPower;
            for (int i = 0; i < Precision / 2; ++i, fraction /= 100) pair(fraction % 100);
            if constexpr (Precision % 2 != 0) *--at = static_cast<char>('0' + fraction);
            *--at = '.';
        }
        for (; v >= 100; v /= 100) pair(v % 100);
        if (v >= 10)
            pair(v);
        else
            *--at = static_cast<char>('0' + v);
    };
    if (n <= 0xFFFFFFFFu)
        write(static_cast<std::uint32_t>(n));
    else
        write(n);
    return at;
}

}  // namespace

// The text of a value that is not negative and below 2^52 once scaled, with at most six
// decimals, written straight from the scaled value rounded as FixedHalfUp rounds: `value` x
// 10^precision is a double p plus the error e of that product (exact, by a fused
// multiply-add); the fraction of the exact product is compared with one half through p's
// own fraction and e, and a tie goes up.
char* WriteSmallFixedBefore(char* end, double value, int precision) {
    static constexpr double kScale[] = {1, 10, 100, 1000, 10000, 100000, 1000000};
    if (precision < 0 || precision > 6 || !(value >= 0) || std::signbit(value)) return nullptr;
    const double scale = kScale[precision];
    const double p = value * scale;
    if (!(p < 4503599627370496.0)) return nullptr;  // 2^52: whole numbers and halves stay exact
    const double e = std::fma(value, scale, -p);
    // Truncation is the floor here (p is not negative), and needs no call to the library.
    const auto n0 = static_cast<std::uint64_t>(p);
    const auto whole = static_cast<double>(n0);
    // The exact product less `whole` lies above -1/2 (p is the product rounded), and it is
    // at least one half exactly when this sum is not negative: a sum of two doubles is 0
    // only when it is exactly 0, and p - whole - 1/2 is exact wherever it is near 0.
    std::uint64_t n = n0;
    if ((p - whole - 0.5) + e >= 0) ++n;
    switch (precision) {
        case 0: return WriteScaled<0>(end, n);
        case 1: return WriteScaled<1>(end, n);
        case 2: return WriteScaled<2>(end, n);
        case 3: return WriteScaled<3>(end, n);
        case 4: return WriteScaled<4>(end, n);
        case 5: return WriteScaled<5>(end, n);
        default: return WriteScaled<6>(end, n);
    }
}

namespace {

// The same text appended to `out`; false when the value is not such a value.
bool AppendSmallFixed(std::string& out, double value, int precision) {
    char text[kSmallFixedMax];
    const char* begin = WriteSmallFixedBefore(text + sizeof text, value, precision);
    const char* end = text + sizeof text;
    if (begin == nullptr) return false;
    out.append(begin, end);
    return true;
}

}  // namespace

void AppendFixedHalfUp(std::string& out, double value, int precision) {
    if (precision < 0) precision = 6;
    if (!AppendSmallFixed(out, value, precision)) out += FixedHalfUp(value, precision);
}

std::string FixedHalfUp(double value, int precision) {
    if (precision < 0) precision = 6;
    if (std::string small; AppendSmallFixed(small, value, precision)) return small;
    if (!IsExactTie(value, precision)) return CFormatFixed(value, precision);
    // The value has exactly precision + 1 decimals, the last being 5: print it exactly, drop
    // that digit and carry one into the rest.
    std::string s = CFormatFixed(value, precision + 1);
    s.pop_back();
    if (precision == 0 && !s.empty() && s.back() == '.') s.pop_back();
    std::size_t i = s.size();
    bool carry = true;
    while (carry && i > 0) {
        --i;
        char& c = s[i];
        if (c == '.') continue;
        if (c == '-') {
            ++i;
            break;
        }
        if (c == '9') {
            c = '0';
        } else {
            ++c;
            carry = false;
        }
    }
    if (carry) {
        std::size_t pos = (!s.empty() && s[0] == '-') ? 1 : 0;
        s.insert(s.begin() + static_cast<std::ptrdiff_t>(pos), '1');
    }
    return s;
}

std::string ShortestRoundTrip(double value) {
    return ShortestText(value, FloatStyle::Shortest);
}

void AppendShortestRoundTrip(std::string& out, double value) {
#if defined(__cpp_lib_to_chars)
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, r.ptr);
#else
    out += ShortestTextPortable(value, FloatStyle::Shortest);
#endif
}

std::string FormatV(std::string_view format, std::initializer_list<FormatArg> args) {
    std::string out;
    out.reserve(format.size() + 16);
    auto next = args.begin();
    std::size_t i = 0;
    while (i < format.size()) {
        char c = format[i++];
        if (c != '%') {
            out += c;
            continue;
        }
        // "%%" prints one percent sign and takes no argument.
        if (i < format.size() && format[i] == '%') {
            out += '%';
            ++i;
            continue;
        }
        bool left = false, plus = false, space = false, zero = false;
        for (; i < format.size(); ++i) {
            char f = format[i];
            if (f == '-')
                left = true;
            else if (f == '+')
                plus = true;
            else if (f == ' ')
                space = true;
            else if (f == '0')
                zero = true;
            else if (f == '#') {
            } else
                break;
        }
        int width = 0;
        // The bound stops the number before it can overflow an int.
        while (i < format.size() && format[i] >= '0' && format[i] <= '9' && width < 1000)
            width = width * 10 + (format[i++] - '0');
        // -1 means that no precision was given, which differs from 0: "%f" prints six decimals,
        // "%.0f" or "%.f" none.
        int precision = -1;
        if (i < format.size() && format[i] == '.') {
            ++i;
            precision = 0;
            while (i < format.size() && format[i] >= '0' && format[i] <= '9' && precision < 1000)
                precision = precision * 10 + (format[i++] - '0');
        }
        while (i < format.size() && std::strchr("hlLqjzt", format[i]) != nullptr) ++i;
        if (i >= format.size()) break;
        char conv = format[i++];

        // Missing arguments become null and, like arguments of the wrong type, leave the body
        // empty; only the padding is then printed.
        const FormatArg* arg = next != args.end() ? &*next : nullptr;
        if (arg) ++next;
        std::string body;
        bool numeric = true;
        switch (conv) {
            case 'd':
            case 'i':
            case 'u':
                if (const auto* v = arg ? std::get_if<std::int64_t>(arg) : nullptr) {
                    body = std::to_string(*v);
                } else if (const auto* d = arg ? std::get_if<double>(arg) : nullptr) {
                    // The fraction is cut off, not rounded: 3.9 prints as 3.
                    body = std::to_string(static_cast<std::int64_t>(*d));
                }
                break;
            case 'f':
            case 'F':
                if (const auto* d = arg ? std::get_if<double>(arg) : nullptr) {
                    body = FixedHalfUp(*d, precision < 0 ? 6 : precision);
                } else if (const auto* v = arg ? std::get_if<std::int64_t>(arg) : nullptr) {
                    body = FixedHalfUp(static_cast<double>(*v), precision < 0 ? 6 : precision);
                }
                break;
            case 's':
                numeric = false;
                if (const auto* s = arg ? std::get_if<std::string_view>(arg) : nullptr) {
                    // For text, the precision is a maximum length in bytes: "%.3s" of "abcdef"
                    // gives "abc".
                    body = precision >= 0 ? std::string(s->substr(0, static_cast<std::size_t>(precision)))
                                          : std::string(*s);
                }
                break;
            default:
                // An unknown conversion consumes its argument and prints nothing.
                numeric = false;
                break;
        }
        // A plus flag wins over a space flag, and a negative number keeps just its own sign.
        if (numeric && !body.empty() && body[0] != '-') {
            if (plus)
                body.insert(body.begin(), '+');
            else if (space)
                body.insert(body.begin(), ' ');
        }
        // Width is a minimum counted in bytes, so longer text is never cut. Left alignment is
        // tested first and overrides zero padding.
        if (static_cast<int>(body.size()) < width) {
            std::size_t pad = static_cast<std::size_t>(width) - body.size();
            if (left) {
                body.append(pad, ' ');
            } else if (zero && numeric && !body.empty()) {
                // Zeros go between the sign and the digits: "%06d" of -42 gives "-00042".
                std::size_t at = (body[0] == '-' || body[0] == '+' || body[0] == ' ') ? 1 : 0;
                body.insert(at, pad, '0');
            } else {
                body.insert(0, pad, ' ');
            }
        }
        out += body;
    }
    return out;
}

}  // namespace kalmir
