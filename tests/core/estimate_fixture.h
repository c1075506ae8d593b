#pragma once

#include <initializer_list>
#include <utility>

#include "estimate.h"

namespace kalmir::test {

// An estimate as the program has it right after start-up with the given node type.
inline Estimate StartedEstimate(std::uint16_t config) {
    Estimate e;
    e.config = config;
    e.InitializeValues();
    e.RecalculateAtStartUp();
    return e;
}

inline void SetValues(Estimate& e, std::initializer_list<std::pair<int, std::int32_t>> values) {
    for (auto [n, v] : values) e.fieldlst[static_cast<std::size_t>(n)].Value = v;
}

inline constexpr std::uint16_t kAllConfigs[] = {1, 2, 3, 4, 5};

}  // namespace kalmir::test
