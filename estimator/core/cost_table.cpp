#include "cost_table.h"

#include <charconv>

namespace kalmir {

std::optional<double> FindCost(std::string_view name) {
    for (const CostEntry& c : kCostTable)
        if (c.name == name) return c.value;
    for (const CostEntry& c : kDerivedCosts)
        if (c.name == name) return c.value;
    return std::nullopt;
}

std::string CostText(double value) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    return std::string(buf, r.ptr);
}

}  // namespace kalmir
