#pragma once
// Integer products of counts are formed in 64 bits: for every product that fits in 32 bits
// this is the same figure, and products that would not fit (large dependent limits, the
// directory size) stay exact instead of wrapping.

#include <cstdint>
#include <limits>

namespace kalmir {

inline std::int64_t I64(std::int32_t v) { return v; }

// Bytes to kilobytes.
inline double ToK(std::int64_t bytes) { return static_cast<double>(bytes) / 1024.0; }

// a * b limited to the signed 32-bit range (for limits derived from other fields).
inline std::int32_t SaturatingMul(std::int32_t a, std::int32_t b) {
    std::int64_t p = I64(a) * I64(b);
    if (p > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (p < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(p);
}

}  // namespace kalmir
