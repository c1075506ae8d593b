#include "field_rules.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "arithmetic.h"
#include "estimate.h"
#include "node_type.h"

namespace kalmir {
namespace {

// Grouped by source, in the order the window applies them (CTCs set MAXBFRU xCTCs first).
constexpr DependentRange kDependentRanges[] = {
    {5, 6, 5, 255, false},       // TOLVs -> MAXBFRU TOLVs
    {7, 8, 7, 99, true},         // Q58s -> XCA major nodes
    {7, 9, 7, 2, true},          // Q58s -> Q58 adapters
    {8, 10, 7, 9999, true},      // XCA major nodes -> Q58 lines, enabled by Q58s
    {11, 13, 11, 16, false},     // CTCs -> MAXBFRU xCTCs
    {11, 12, 11, 16, false},     // CTCs -> MAXBFRU CTCs
    {14, 15, 14, 255, false},    // SNA PUs -> MAXBFRU PUs
    {120, 121, 120, 0, false},   // MPC major nodes -> READ addresses, up to their own maximum
    {120, 122, 120, 0, false},   // MPC major nodes -> WRITE addresses, up to their own maximum
    {121, 123, 121, 16, false},  // READ addresses -> READ buffer
    {122, 124, 122, 16, false},  // WRITE addresses -> WRITE buffer
};

constexpr std::int16_t kZeroedTOLVs[] = {6};
constexpr std::int16_t kZeroedCTCs[] = {12, 13};
// The buffer fields 123 and 124 take their limits from 121 and 122, so they stand before them
// here.
constexpr std::int16_t kZeroedMPC[] = {123, 124, 121, 122};

constexpr std::int16_t kSwitchedNodeDependants[] = {67, 68, 69, 70};

constexpr std::int16_t kLimitsCheckedOnLeaving[] = {2, 3, 47};

// Bounds chain: 50 caps 51, and 51 in turn caps 52 and 71. Each field has one row at most, which
// lets UpperBoundOf stop at the first match.
constexpr UpperBound kUpperBounds[] = {
    {22, 47}, {49, 48}, {51, 50}, {52, 51}, {71, 51}, {81, 48},
};

// Fields unavailable while another field holds 0, beside the dependants of the range rules
// (whose enabler says it): the number of trace buffers without their size, the switched
// node fields without switched nodes, the application control blocks without session
// manager applications.
struct OpenedBy {
    std::int16_t field;
    std::int16_t main;
};
constexpr OpenedBy kOpenedBy[] = {
    {kPIUTraceBuffNum, kPIUTraceBuffSize},
    {kSAWBuffersNum, kSAWBuffersSize},
    {kSwitchedPUs, kSwitchedNodes},
    {kDialNumbers, kSwitchedNodes},
    {kGroupNames, kSwitchedNodes},
    {kPathStatements, kSwitchedNodes},
    {kApplicationControlBlocks, kSessionManagerApplications},
};

}  // namespace

std::span<const DependentRange> DependentRanges() {
    return kDependentRanges;
}

// The rule of each related field, by field number (-1 for none): the capture's transfer and
// every sweep value look rules up for every dependant.
constexpr auto kRuleOfField = [] {
    std::array<std::int8_t, kFieldCount> index{};
    index.fill(-1);
    for (std::size_t i = 0; i < std::size(kDependentRanges); ++i)
        index[static_cast<std::size_t>(kDependentRanges[i].related)] = static_cast<std::int8_t>(i);
    return index;
}();

const DependentRange* RangeRuleFor(int related) {
    if (related < 0 || related >= kFieldCount) return nullptr;
    const int i = kRuleOfField[static_cast<std::size_t>(related)];
    return i < 0 ? nullptr : &kDependentRanges[i];
}

std::span<const DependentRange> DependantsOf(int source) {
    // The span runs from the first row of `source` to the next row of another source, so rows of
    // one source must stay adjacent or the later ones are lost. An unknown source gives an empty
    // span.
    const auto first = std::find_if(std::begin(kDependentRanges), std::end(kDependentRanges),
                                    [source](const DependentRange& r) { return r.source == source; });
    const auto last = std::find_if(first, std::end(kDependentRanges),
                                   [source](const DependentRange& r) { return r.source != source; });
    return {first, last};
}

Limits RangeFrom(const DependentRange& rule, std::int32_t main) {
    const std::int32_t upper =
        rule.factor == 0 ? FindFieldDef(rule.related)->max : SaturatingMul(main, rule.factor);
    return {main, upper};
}

Limits RangeOf(const Estimate& e, const DependentRange& rule) {
    return RangeFrom(rule, e.fieldlst[static_cast<std::size_t>(rule.source)].Value);
}

std::span<const std::int16_t> ZeroedWithoutSubarea(int source) {
    switch (source) {
        case 5: return kZeroedTOLVs;
        case 11: return kZeroedCTCs;
        case 120: return kZeroedMPC;
        default: return {};
    }
}

std::span<const std::int16_t> SwitchedNodeDependants() {
    return kSwitchedNodeDependants;
}

std::span<const UpperBound> UpperBounds() {
    return kUpperBounds;
}

const UpperBound* UpperBoundOf(int field) {
    for (const UpperBound& b : kUpperBounds)
        if (b.field == field) return &b;
    return nullptr;
}

std::span<const std::int16_t> LimitsCheckedOnLeaving() {
    return kLimitsCheckedOnLeaving;
}

bool ChecksLimitsOnLeaving(int field) {
    return std::find(std::begin(kLimitsCheckedOnLeaving), std::end(kLimitsCheckedOnLeaving), field) !=
           std::end(kLimitsCheckedOnLeaving);
}

std::int32_t ResetWithin(std::int32_t def, std::int32_t min, std::int32_t max) {
    // The minimum is applied last and so wins if the limits cross, a case std::clamp does not
    // allow. Default 1 within 0 to 0 gives 0.
    return std::max(min, std::min(def, max));
}

std::int32_t DefinedLUsDefault(std::int32_t dependentLUs) {
    return std::max(FindFieldDef(kDefinedLUs)->def, dependentLUs);
}

TraceBufferStep TraceBufferCoupling(std::int32_t oldSize, std::int32_t newSize) {
    // Tested first, so 0 to 0 also gives Zero; 0 to 4 gives Enable and 4 to 8 None.
    if (newSize == 0) return TraceBufferStep::Zero;
    if (oldSize == 0) return TraceBufferStep::Enable;
    return TraceBufferStep::None;
}

int TraceBufferNumberField(int sizeField) {
    switch (sizeField) {
        case 17: return 18;
        case 19: return 20;
        default: return 0;
    }
}

std::optional<std::int32_t> DirSizeArrowStep(std::int32_t before, std::int32_t after, Arrow arrow) {
    if (arrow == Arrow::Up) {
        // Must precede the next test: a step from 1 to 2 would otherwise fall into the gap rule
        // and give 0 instead of 1000.
        if (after == 1 || before == 1) return 1000;
        if (1 < after && after < 999) return 0;
        return std::nullopt;
    }
    if (1 < after && after <= 999) return 0;
    return std::nullopt;
}

Limits LimitsOf(const Estimate& e, int n) {
    auto V = [&e](int i) { return e.fieldlst[static_cast<std::size_t>(i)].Value; };
    const record& r = e.fieldlst[static_cast<std::size_t>(n)];
    if (LacksSubareaSupport(e.config)) {
        for (int main : kSubareaMainFields) {
            const std::span<const std::int16_t> zeroed = ZeroedWithoutSubarea(main);
            if (std::find(zeroed.begin(), zeroed.end(), n) != zeroed.end()) return {0, 0};
        }
    }
    if (const DependentRange* rule = RangeRuleFor(n)) return RangeOf(e, *rule);
    if (const UpperBound* b = UpperBoundOf(n)) {
        // Activated LUs of 0 leave Activated dependent LUs and their limit as they were.
        if (n == kActivatedDependentLUs && V(kActivatedLUs) == 0) return {r.Min, r.Max};
        return {r.Min, V(b->bound)};
    }
    if (n == kDefinedLUs) return {V(kDependentLUs), r.Max};
    for (int size : {kPIUTraceBuffSize, kSAWBuffersSize})
        if (n == TraceBufferNumberField(size)) return {V(size) == 0 ? 0 : kTraceBufferMinimum, r.Max};
    return {r.Min, r.Max};
}

int MainFieldOf(int n) {
    if (const DependentRange* rule = RangeRuleFor(n)) return rule->enabler;
    for (const OpenedBy& o : kOpenedBy)
        if (o.field == n) return o.main;
    return -1;
}

bool IsEnabled(const Estimate& e, int n) {
    if (LacksSubareaSupport(e.config) && IsSubareaOnlyField(n)) return false;
    const int main = MainFieldOf(n);
    return main < 0 || (e.fieldlst[static_cast<std::size_t>(main)].Value > 0 && IsEnabled(e, main));
}

}  // namespace kalmir
