#include "format.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <random>

namespace kalmir {
namespace {

struct FormatCase {
    const char* format;
    double value;
    const char* expected;
};

// Exact binary ties round away from zero; everything else rounds to nearest as the C
// library does.
const FormatCase kFixedCases[] = {
    {"%1.3Lf", 0.0625, "0.063"},  // 64 K in MB: glibc prints 0.062
    {"%1.3f", -0.0625, "-0.063"},
    {"%1.2Lf", 0.125, "0.13"},
    {"%1.2Lf", 0.375, "0.38"},
    {"%1.2Lf", 1023.875, "1023.88"},
    {"%1.2Lf", 0.995, "0.99"},  // not a tie: 0.995 is stored just below
    {"%1.2Lf", 216.0, "216.00"},
    {"%1.0f", 0.5, "1"},
    {"%1.0f", 2.5, "3"},
    {"%1.0f", 9.5, "10"},
    {"%1.0f", -9.5, "-10"},
    {"%1.0f", 43000.0, "43000"},
    {"%1.3f", 9.9995, "9.999"},  // 9.9995 is stored just below
    {"%1.3f", 0.9995, "1.000"},  // stored just above
    {"%1.3f", 999.99951171875, "1000.000"},
    {"%1.3f", 99.9995, "99.999"},
    {"%14.2f", 1.125, "          1.13"},
    {"%-9.3f", 0.0625, "0.063    "},
    {"%6.0f", 2.5, "     3"},
    {"%6.0f", 1234567.0, "1234567"},
    {"%1.3f", 0.0, "0.000"},
    {"%.1f", 0.25, "0.3"},
    {"%.1f", 0.05, "0.1"},     // 0.05 is stored just above 0.05
    {"%1.2f", 5.005, "5.00"},  // stored just below
    {"%1.2f", 2.675, "2.67"},  // stored just below
    {"%1.2f", 1.0 / 8 + 1e-12, "0.13"},
    {"%1.2f", 8.0390625 + 0.005, "8.04"},
};

TEST(Format, FixedPointRoundsExactTiesAwayFromZero) {
    for (const auto& c : kFixedCases)
        EXPECT_EQ(FormatV(c.format, {c.value}), c.expected) << c.format << " " << c.value;
}

TEST(Format, TieDetectionAtEveryPrecision) {
    // k + 0.5 units of the last digit, exactly representable: always rounds up.
    EXPECT_EQ(FixedHalfUp(0.15625, 4), "0.1563");
    EXPECT_EQ(FixedHalfUp(0.15625, 3), "0.156");  // not a tie at 3 decimals
    EXPECT_EQ(FixedHalfUp(0.03125, 4), "0.0313");
    EXPECT_EQ(FixedHalfUp(1234.5, 0), "1235");
    EXPECT_EQ(FixedHalfUp(0.0009765625, 9), "0.000976563");
}

TEST(Format, FiguresThatAreNoTieRoundAsTheCLibraryDoes) {
    std::mt19937_64 random(13);
    std::uniform_real_distribution<double> mantissa(-1.0, 1.0);
    std::uniform_int_distribution<int> exponent(-20, 60);
    for (int i = 0; i < 20000; ++i) {
        const double v = std::ldexp(mantissa(random), exponent(random));
        const int precision = i % 7;
        char expected[512];
        std::snprintf(expected, sizeof expected, "%.*f", precision, v);
        const std::string got = FixedHalfUp(v, precision);
        // A tie differs from printf by design; every other figure must be printf's.
        if (got != expected) {
            char exact[512];
            std::snprintf(exact, sizeof exact, "%.*f", precision + 60, v);
            const std::string digits = std::strchr(exact, '.') + 1 + precision;
            EXPECT_EQ(digits, "5" + std::string(59, '0')) << exact << " " << precision;
        }
    }
    EXPECT_EQ(FixedHalfUp(1e300, 2).size(), 304u);
    EXPECT_EQ(FixedHalfUp(-1.0 / 0.0, 3), "-inf");
}

// The value's exact decimal expansion rounded by hand: up from a 5 onwards, in magnitude.
std::string ExactHalfUp(double v, int precision) {
    char exact[1200];
    std::snprintf(exact, sizeof exact, "%.1100f", v);  // glibc prints every digit exactly
    std::string s = exact;
    const std::size_t point = s.find('.');
    const bool up = s[point + 1 + static_cast<std::size_t>(precision)] >= '5';
    s.resize(precision == 0 ? point : point + 1 + static_cast<std::size_t>(precision));
    for (std::size_t i = s.size(); up && i-- > 0;) {
        if (s[i] == '.') continue;
        if (s[i] == '-') {
            s.insert(i + 1, "1");
            return s;
        }
        if (s[i] != '9') {
            ++s[i];
            return s;
        }
        s[i] = '0';
        if (i == 0 || s[i - 1] == '-') {
            s.insert(i, "1");
            return s;
        }
    }
    return s;
}

TEST(Format, BinaryFractionsRoundHalfUpAtEveryPrecision) {
    // Kilobytes and megabytes are whole numbers over powers of two: many are exact ties at
    // some precision, others lie within a rounding error of one.
    std::mt19937_64 random(7);
    std::uniform_int_distribution<std::int64_t> whole(0, std::int64_t{1} << 40);
    std::uniform_int_distribution<int> shift(0, 30);
    for (int i = 0; i < 50000; ++i) {
        const double v = std::ldexp(static_cast<double>(whole(random) >> shift(random)), -shift(random));
        const int precision = i % 7;
        ASSERT_EQ(FixedHalfUp(v, precision), ExactHalfUp(v, precision)) << v << " " << precision;
        ASSERT_EQ(FixedHalfUp(-v, precision), ExactHalfUp(-v, precision)) << -v << " " << precision;
        std::string appended = "x";
        AppendFixedHalfUp(appended, v, precision);
        ASSERT_EQ(appended, "x" + ExactHalfUp(v, precision));
    }
    for (const double v :
         {0.0, 0.0005, 0.9995, 4503599627370.4995, 4503599627.3704995, 1e15 / 1024, 2251799813685247.5})
        for (int precision = 0; precision <= 6; ++precision)
            EXPECT_EQ(FixedHalfUp(v, precision), ExactHalfUp(v, precision)) << v << " " << precision;
}

TEST(Format, IntegersStringsAndLiteralPercent) {
    EXPECT_EQ(Format("%d + (x * %d) = %1.2Lf K", 16, 4, 216.0), "16 + (x * 4) = 216.00 K");
    EXPECT_EQ(Format("%s (%ld) from %ld to %ld.", "Trace table size", 10, 50, 9999),
              "Trace table size (10) from 50 to 9999.");
    EXPECT_EQ(Format("100%% %5d|%-5d|", 42, 7), "100%    42|7    |");
    EXPECT_EQ(Format("%ld", -2147483647 - 1), "-2147483648");
}

TEST(Format, MissingOrMismatchedArgumentsPrintNothing) {
    EXPECT_EQ(Format("a %d b %s c"), "a  b  c");
    EXPECT_EQ(Format("%s|%d", 5, "x"), "|");
    EXPECT_EQ(Format("%n%p%x", 1, 2, 3), "");
}

TEST(Format, ShortestRoundTrip) {
    EXPECT_EQ(ShortestRoundTrip(242.0860234375), "242.0860234375");
    EXPECT_EQ(ShortestRoundTrip(0.1), "0.1");
    EXPECT_EQ(std::stod(ShortestRoundTrip(1.0 / 3)), 1.0 / 3);
}

}  // namespace
}  // namespace kalmir
