#include "cost_table.h"

#include "float_text.h"

namespace kalmir {
namespace {

// A name starts with a capital letter and holds letters and digits only, so that the formulas
// of the help panels never take it for a field (f48, s48), a total or a word of their own.
consteval bool NamesAreWellFormedAndUnique() {
    auto wellFormed = [](std::string_view name) {
        if (name.empty() || name[0] < 'A' || name[0] > 'Z') return false;
        for (const char c : name)
            if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
        return true;
    };
    auto count = [](std::string_view name) {
        int n = 0;
        for (const CostEntry& c : kCostTable) n += c.name == name;
        for (const CostEntry& c : kDerivedCosts) n += c.name == name;
        return n;
    };
    for (const CostEntry& c : kCostTable)
        if (!wellFormed(c.name) || count(c.name) != 1) return false;
    for (const CostEntry& c : kDerivedCosts)
        if (!wellFormed(c.name) || count(c.name) != 1) return false;
    return true;
}
static_assert(NamesAreWellFormedAndUnique(),
              "every cost has a name of its own, a capital and letters or digits");

}  // namespace

std::optional<double> FindCost(std::string_view name) {
    for (const CostEntry& c : kCostTable)
        if (c.name == name) return c.value;
    for (const CostEntry& c : kDerivedCosts)
        if (c.name == name) return c.value;
    return std::nullopt;
}

std::string CostText(double value) {
    return ShortestText(value, FloatStyle::Fixed);
}

}  // namespace kalmir
