/*
 * Turns a count of seconds into UTC calendar fields and prints them as fixed-width text, giving
 * nullopt when either step cannot be done.
 */
#include "creation_date.h"

#include <cstdio>
#include <ctime>

namespace kalmir {
namespace {

constexpr long long kLastSecond = 253402300799LL;  // 9999-12-31 23:59:59: four digits of year

}  // namespace

std::optional<std::string> PdfMetadataDate(long long seconds) {
    // Zero passes and gives 1970-01-01T00:00:00Z.
    if (seconds < 0 || seconds > kLastSecond) return std::nullopt;
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    if (!::gmtime_r(&t, &tm)) return std::nullopt;
    char date[64];
    // tm_year counts from 1900 and tm_mon from 0, so 95 and 11 print as 1995-12.
    std::snprintf(date, sizeof date, "%04d-%02d-%02dT%02d:%02d:%02dZ", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
    return std::string(date);
}

}  // namespace kalmir
