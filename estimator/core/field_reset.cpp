#include "field_reset.h"

#include <algorithm>

#include "field_ids.h"
#include "field_rules.h"
#include "node_type.h"

namespace kalmir {
namespace {

void Put(const PutValue& put, int n) {
    if (put) put(n);
}

// The value a command puts into field n: a node type without subarea support holds the
// subarea-only fields at 0 whatever the value was (an Undo point from another node type),
// before their window's handling sees it.
std::int32_t HeldByNodeType(const Estimate& e, int n, std::int32_t value) {
    return CanCostStorage(n, e.config) ? value : 0;
}

// A default that a main field moved (the dependants' defaults follow their main field, in
// the windows and in a capture; Defined LUs' follows the dependent LUs) goes back to the
// field table's; with `nodeType` the subarea-only defaults follow the node type too. The
// defaults are then those of a fresh estimate.
void TableDefault(Estimate& e, int n, bool nodeType) {
    const FieldDef* f = FindFieldDef(n);
    if (f && ((nodeType && f->configDefault) || RangeRuleFor(n) || n == kDefinedLUs))
        e.fieldlst[static_cast<std::size_t>(n)].Default = DefaultOf(*f, e.config);
}

// After many values were replaced at once, every field that follows another takes the
// limits (and, where the rule says so, the default) that the other field's value now gives
// it, and a value outside them goes back within them, silently, as the windows' rules put
// it: a dependant at its main field's limits, a count bounded by another field at its own
// default held within the new limit. Whether or not a window is open, the table ends as
// the windows would leave it. Main fields are settled before their dependants follow
// them; each field whose value moves is handed to `put`.
void FollowMainFields(Estimate& e, const PutValue& put) {
    auto F = [&e](int n) -> record& { return e.fieldlst[static_cast<std::size_t>(n)]; };
    auto set = [&](int n, std::int32_t value) {
        if (F(n).Value == value) return;
        F(n).Value = value;
        Put(put, n);
    };
    if (LacksSubareaSupport(e.config))
        for (int n : kSubareaMainFields) set(n, 0);
    for (const DependentRange& rule : DependentRanges()) {
        const Limits limits = RangeOf(e, rule);
        record& r = F(rule.related);
        r.Min = limits.min;
        r.Max = limits.max;
        if (rule.defaultFollows) r.Default = F(rule.source).Value;
        if (F(rule.enabler).Value == 0)
            set(rule.related, r.Min);
        else if (r.Min <= r.Max)
            set(rule.related, std::clamp(r.Value, r.Min, r.Max));
    }
    record& defined = F(kDefinedLUs);
    defined.Min = F(kDependentLUs).Value;
    defined.Default = DefinedLUsDefault(defined.Min);
    if (defined.Value < defined.Min) set(kDefinedLUs, defined.Min);
    for (int size : {17, 19}) {
        const int n = TraceBufferNumberField(size);
        record& number = F(n);
        if (F(size).Value == 0) {
            number.Min = 0;
            set(n, 0);
        } else {
            number.Min = kTraceBufferMinimum;
            if (number.Value < number.Min) set(n, ResetWithin(number.Default, number.Min, number.Max));
        }
    }
    if (F(kSwitchedNodes).Value == 0)
        for (int n : SwitchedNodeDependants()) set(n, F(n).Min);
    for (const UpperBound& b : UpperBounds()) {
        // Activated LUs of 0 leave Activated dependent LUs and their limit as they were.
        if (b.field == kActivatedDependentLUs && F(kActivatedLUs).Value == 0) continue;
        record& r = F(b.field);
        r.Max = F(b.bound).Value;
        if (r.Value > r.Max) set(b.field, ResetWithin(r.Default, r.Min, r.Max));
    }
}

}  // namespace

void SetDefault(Estimate& e, const PutValue& put) {
    for (int n = 0; n < kFieldCount; ++n) TableDefault(e, n, true);
    for (int n = 0; n < kFieldCount; ++n) {
        record& r = e.fieldlst[static_cast<std::size_t>(n)];
        r.Value = HeldByNodeType(e, n, r.Default);
        Put(put, n);
    }
    FollowMainFields(e, put);
}

void SwitchConfiguration(Estimate& e, NodeType newConfig, const PutValue& put) {
    e.config = newConfig;
    SetDefault(e, put);
}

void UndoChanges(Estimate& e, const PutValue& put) {
    for (int n = 0; n < kFieldCount; ++n) {
        record& r = e.fieldlst[static_cast<std::size_t>(n)];
        r.Value = HeldByNodeType(e, n, r.Oldval);
        Put(put, n);
    }
    FollowMainFields(e, put);
}

void SetWindowDefaults(Estimate& e, Frame f, const PutValue& put, const PutValue& closed) {
    const bool major = f == Frame::Major;
    for (int n = 0; n < kFieldCount; ++n) {
        record& r = e.fieldlst[static_cast<std::size_t>(n)];
        if (!BelongsTo(r, f, e.config)) continue;
        TableDefault(e, n, false);
        r.Value = HeldByNodeType(e, n, r.Default);
        if (major && (n == kREADAddresses || n == kWRITEAddresses)) {
            // The MPC address fields end with no room to move, their main field at 0.
            e.fieldlst[kMPCMajorNodes].Value = 0;
            r.Value = r.Min = r.Max = 0;
            Put(closed, n);
        }
        Put(put, n);
    }
    FollowMainFields(e, put);
    if (major)
        for (int n : {kREADAddresses, kWRITEAddresses})
            e.fieldlst[static_cast<std::size_t>(n)].Min = e.fieldlst[static_cast<std::size_t>(n)].Max = 0;
}

bool UndoWindowChanges(Estimate& e, Frame f, const PutValue& put) {
    for (int n = 0; n < kFieldCount; ++n) {
        record& r = e.fieldlst[static_cast<std::size_t>(n)];
        if (!BelongsTo(r, f, e.config)) continue;
        r.Value = HeldByNodeType(e, n, r.Oldval);
        Put(put, n);
    }
    FollowMainFields(e, put);
    for (const record& r : e.fieldlst)
        if (BelongsTo(r, f, e.config) && r.Value != r.Default) return false;
    return true;
}

}  // namespace kalmir
