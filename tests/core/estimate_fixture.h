#pragma once

#include <initializer_list>
#include <ostream>
#include <utility>

#include "estimate.h"

namespace kalmir {

// Test messages name a node type by its configuration code.
inline std::ostream& operator<<(std::ostream& os, NodeType type) {
    return os << CodeOf(type);
}

}  // namespace kalmir

namespace kalmir::test {

// An estimate as the program has it right after start-up with the given node type.
inline Estimate StartedEstimate(NodeType config) {
    Estimate e;
    e.config = config;
    e.InitializeValues();
    e.RecalculateAtStartUp();
    return e;
}

inline void SetValues(Estimate& e, std::initializer_list<std::pair<int, std::int32_t>> values) {
    for (auto [n, v] : values) e.fieldlst[static_cast<std::size_t>(n)].Value = v;
}

inline constexpr auto kAllConfigs = kNodeTypes;

}  // namespace kalmir::test
