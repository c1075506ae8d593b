#pragma once
// Sums of field figures for the full calculations, spelled out field by field at compile
// time (no loop over a list), in the order the fields are given: the order of a sum of
// doubles is part of its result.

#include <cstddef>
#include <utility>

#include "estimate.h"

namespace kalmir {

template <int... N>
using Fields = std::integer_sequence<int, N...>;

// `sum` plus the storage of each field, in the order given.
template <int... N>
[[gnu::always_inline]] inline double AddStorage(const Estimate& e, double sum, Fields<N...>) {
    ((sum += e.fieldlst[static_cast<std::size_t>(N)].Storage), ...);
    return sum;
}

}  // namespace kalmir
