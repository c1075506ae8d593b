// The shortest texts that the browser edition's standard library writes without floating-point
// to_chars must be those of to_chars, digit for digit: the JSON figures of kalmir-cli and of the
// page are compared byte for byte.

#include "float_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "format.h"

namespace kalmir {
namespace {

std::string LibraryText(double v, FloatStyle style) {
    char buf[400];
    const auto r = style == FloatStyle::Fixed
                       ? std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed)
                       : std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// Values of every kind: figures as the estimates make them (kilobytes of counts times costs,
// megabytes), whole numbers small and beyond 2^53, powers of two and of ten and their
// neighbours (where the decimals below lie closer than above), the extremes, and random bit
// patterns over the whole range.
std::vector<double> Values() {
    std::vector<double> v = {0.0,
                             -0.0,
                             0.1,
                             0.5,
                             1.0,
                             1.5e6,
                             123456.0,
                             9007199254740992.0,
                             9007199254740993.0,
                             1.8446744073709552e19,
                             123456789012345678901.0,
                             1e21,
                             1e22,
                             1e23,
                             std::numeric_limits<double>::max(),
                             std::numeric_limits<double>::min(),
                             std::numeric_limits<double>::denorm_min(),
                             std::numeric_limits<double>::epsilon()};
    for (int count = 0; count <= 200000; count += 97) {
        v.push_back(count / 1024.0);
        v.push_back(count * 0.37 / 1024.0);
        v.push_back(count * 4096.0 / 1024.0 / 1024.0);
    }
    for (int e = -1074; e <= 1023; ++e) {
        const double p = std::ldexp(1.0, e);
        v.push_back(p);
        v.push_back(std::nextafter(p, 0.0));
        v.push_back(std::nextafter(p, INFINITY));
    }
    for (int e = -323; e <= 308; ++e) {
        const double p = std::strtod(("1e" + std::to_string(e)).c_str(), nullptr);
        v.push_back(p);
        v.push_back(std::nextafter(p, 0.0));
        v.push_back(std::nextafter(p, INFINITY));
    }
    std::mt19937_64 random(20240601);
    for (int i = 0; i < 20000; ++i) {
        const double d = std::bit_cast<double>(random());
        if (std::isfinite(d)) v.push_back(d);
    }
    std::vector<double> withSigns;
    for (double d : v) {
        withSigns.push_back(d);
        withSigns.push_back(-d);
    }
    return withSigns;
}

TEST(FloatText, PortableTextIsTheLibrarysToChars) {
    int wrong = 0;
    for (double v : Values()) {
        for (FloatStyle style : {FloatStyle::Shortest, FloatStyle::Fixed}) {
            const std::string expected = LibraryText(v, style);
            const std::string got = ShortestTextPortable(v, style);
            if (got != expected && ++wrong <= 10) {
                ADD_FAILURE() << std::hexfloat << v << (style == FloatStyle::Fixed ? " fixed" : " shortest")
                              << ": " << got << " instead of " << expected;
            }
        }
    }
    EXPECT_EQ(wrong, 0);
}

// Without floating-point to_chars the figures of a fixed number of decimals come from printf,
// which must round as to_chars does.
TEST(FloatText, PrintfDecimalsAreThoseOfToChars) {
    int wrong = 0;
    for (double v : Values()) {
        if (std::fabs(v) > 1e30) continue;  // the figures shown are kilobytes and megabytes
        for (int precision : {0, 2, 3}) {
            char expected[400], got[400];
            const auto r =
                std::to_chars(expected, expected + sizeof expected, v, std::chars_format::fixed, precision);
            *r.ptr = '\0';
            std::snprintf(got, sizeof got, "%.*f", precision, v);
            if (std::string(got) != expected && ++wrong <= 10)
                ADD_FAILURE() << std::hexfloat << v << " with " << precision << ": " << got << " instead of "
                              << expected;
        }
    }
    EXPECT_EQ(wrong, 0);
}

TEST(FloatText, TheJsonAndCostTextsAreThoseOfToChars) {
    ASSERT_TRUE(HasFloatToChars()) << "this library has floating-point to_chars";
    for (double v : {0.0, 1.25, 4096.0 / 1024.0, 37.0 * 0.37 / 1024.0, 1e23, -2.5e-7}) {
        EXPECT_EQ(ShortestRoundTrip(v), LibraryText(v, FloatStyle::Shortest));
        EXPECT_EQ(ShortestText(v, FloatStyle::Fixed), LibraryText(v, FloatStyle::Fixed));
    }
}

}  // namespace
}  // namespace kalmir
