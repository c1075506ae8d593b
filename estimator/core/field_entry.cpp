#include "field_entry.h"

#include <algorithm>
#include <span>

#include "estimate.h"
#include "field_ids.h"
#include "field_rules.h"
#include "node_type.h"
#include "recalc_plan.h"

namespace kalmir {
namespace {

// One entry of one field: the field, how its value came and the value it shows.
struct Entry {
    int n;
    EntryWay way;
    std::optional<std::int32_t> shown;
};

template <typename List, typename Item>
void Note(List& list, Item item) {
    for (Item& i : list) {
        if (i.field == item.field) {
            i = item;
            return;
        }
    }
    list.push_back(item);
}

// The rules of one entry. A value the rules put into another field is an entry of that field
// in its turn (a Set): its own rules and calculations run before those of the first field go
// on, whether or not a window shows it.
class EntryRun {
public:
    EntryRun(Estimate& e, EntryChanges& out, std::span<const FieldValue> typed = {})
        : e_(e), out_(out), typed_(typed.begin(), typed.end()) {}

    // The rules and calculations of one entry; false when the field's equation line does not
    // follow it.
    bool Field(const Entry& x) {
        const int n = x.n;
        if (std::find(MAJind.begin(), MAJind.end(), n) != MAJind.end()) return Major(x);
        switch (n) {
            case kActivatedPUs:
            case kActivatedLUs: return Activated(x);
            case kLUsWithAPPLs:
            case kDynamicallyDefinedLUs: return Bounded(x);
            case kDIRSIZE: return Dirsize(x);
            default: return Plain(x);
        }
    }

    // The check that waited until the focus had moved on.
    void AfterLeaving(int n) {
        if (n == kDIRSIZE)
            CorrectDirsize(n);
        else
            Correct(n);
        if (n == kMaxSubareaNumber) CommSubareasFollow(Entry{n, EntryWay::Set, std::nullopt});
    }

    // A value the rules put into field n: shown, then the field's entry, which finishes a
    // typed entry of the field that was still open.
    void Put(int n, std::int32_t v) {
        Note(out_.values, FieldValue{n, v});
        Field(Entry{n, EntryWay::Set, v});
        std::erase_if(typed_, [n](const FieldValue& t) { return t.field == n; });
    }
    // A value put into field n as its default too.
    void PutAsDefault(int n, std::int32_t v) {
        F(n).Default = F(n).Value = v;
        Put(n, v);
    }
    void Enable(int n, bool on) { Note(out_.enabled, FieldEnabled{n, on}); }
    void SetLimits(int n, Limits l) {
        F(n).Min = l.min;
        F(n).Max = l.max;
        Note(out_.limits, FieldLimits{n, l});
    }

private:
    record& F(int n) const { return e_.fieldlst[static_cast<std::size_t>(n)]; }
    std::int32_t V(int n) const { return F(n).Value; }
    void Calc(int n) { RunRecalcPlan(e_, n); }

    void Read(const Entry& x) {
        if (x.shown) F(x.n).Value = *x.shown;
    }
    // Reads unless the value has just come from a capture; returns the value before.
    std::int32_t GuardedRead(const Entry& x) {
        record& r = F(x.n);
        const std::int32_t old = r.Value;
        if (r.hostdata == 0) Read(x);
        r.hostdata = 0;
        return old;
    }
    // The entry is finished, so that the rules that change other fields may follow it: not
    // while the user types, nor when the user left a value below the limits (the correction
    // the check puts into the field once the focus has moved finishes it).
    bool Entered(const Entry& x) const {
        if (x.way == EntryWay::Typing) return false;
        return x.way != EntryWay::Left || V(x.n) >= F(x.n).Min;
    }
    // The value a count went down from, for the rules of a lowered count: none until the
    // entry is finished, then the value the field had when the typing began.
    std::optional<std::int32_t> CountBefore(const Entry& x, std::int32_t old) const {
        if (!Entered(x)) return std::nullopt;
        for (const FieldValue& t : typed_)
            if (t.field == x.n) return t.value;
        return old;
    }

    // The range check at once; a typed value below the minimum may be the first digits of a
    // valid one ("1" on the way to "10") and is checked once the user has left the field. A
    // value above the maximum cannot become valid by typing more.
    void Check(const Entry& x) {
        const record& r = F(x.n);
        const bool leaving = x.way == EntryWay::Left;
        if (r.Value < r.Min && (leaving || x.way == EntryWay::Typing)) {
            if (leaving) out_.checkAfterLeaving = out_.holdEntry = true;
            return;
        }
        Correct(x.n);
    }
    // The check of a field checked only when the user leaves it: typing may pass through
    // values outside the limits on the way to a valid one. A value entered whole from outside
    // has no leaving to wait for.
    void CheckOnLeaving(const Entry& x, bool dirsize) {
        if (x.way == EntryWay::Left) {
            out_.checkAfterLeaving = true;
        } else if (x.way == EntryWay::FromOutside) {
            if (dirsize)
                CorrectDirsize(x.n);
            else
                Correct(x.n);
        }
    }
    // A corrected value is put into the field, an entry of its own; its message follows the
    // rules that the corrected value ran.
    void Correct(int n) {
        if (const auto c = ValidateInputNew(e_, n)) Corrected(*c);
    }
    void CorrectDirsize(int n) {
        if (const auto c = ValidateInput2(e_, n)) Corrected(*c);
    }
    void Corrected(const RangeCorrection& c) {
        Put(c.field, c.corrected);
        out_.messages.push_back(c);
    }

    bool Plain(const Entry& x) {
        Read(x);
        Check(x);
        Calc(x.n);
        return true;
    }

    // Major Node Activation.
    bool Major(const Entry& x) {
        const int n = x.n;
        if (n == kSessionManagerApplications) {
            SessionManagerAnswer(x.shown.value_or(V(n)) != 0);
            return true;
        }
        if (ChecksLimitsOnLeaving(n)) {
            Read(x);
            CheckOnLeaving(x, false);
            Calc(n);
            if (n == kMaxSubareaNumber) CommSubareasFollow(x);
            return true;
        }
        const bool subarea = HasSubareaSupport(e_.config);
        switch (n) {
            case kTOLVs:
            case kCTCs:
            case kMPCMajorNodes:
                if (!subarea) {
                    // The node type holds the field at 0 (MPC major nodes at its default) and
                    // its dependants at 0.
                    if (n != kMPCMajorNodes) F(n).Value = 0;
                    for (int related : ZeroedWithoutSubarea(n)) ValidateRange(n, related, {0, 0}, true);
                    Calc(n);
                    return false;
                }
                return MainField(x);
            case kMaxbfruTOLVs:
            case kMaxbfruCTCs:
            case kMaxbfruXCTCs:
                if (!subarea) return false;
                return Plain(x);
            case kREADAddresses:
                if (!subarea) return false;
                return MainField(x);
            case kQ58s:
            case kXCAMajorNodes:
            case kSNAPUs:
            case kWRITEAddresses: return MainField(x);
            case kPIUTraceBuffSize:
            case kSAWBuffersSize: {
                const std::int32_t old = GuardedRead(x);
                Check(x);
                // While the size is typed, its number field opens and closes with the digits;
                // the number is set once the size is entered, by the step from the size before.
                const auto before = CountBefore(x, old);
                TraceBufferFollows(n, before.value_or(old), before.has_value());
                Calc(n);
                return true;
            }
            case kPIUTraceBuffNum:
            case kSAWBuffersNum:
                GuardedRead(x);
                Check(x);
                Calc(n);
                return true;
            case kCommSubareas:
                Read(x);
                SetLimits(n, LimitsOf(e_, n));
                Check(x);
                Calc(n);
                return true;
            case kDependentLUs:
                GuardedRead(x);
                Check(x);
                DefinedLUsFollow(x);
                Calc(n);
                return true;
            case kDefinedPUs:
            case kDefinedLUs: {
                const std::int32_t old = GuardedRead(x);
                ActivatedFollowDefined(n, CountBefore(x, old));
                if (n == kDefinedPUs && Entered(x)) BoundFollows(kDynamicallyDefinedLUs);
                Check(x);
                Calc(n);
                return true;
            }
            case kSwitchedNodes:
                Read(x);
                Check(x);
                SwitchedNodesFollow(x);
                Calc(n);
                return true;
            default: return Plain(x);
        }
    }

    // A main field of range rules: its check, its dependants, its calculations.
    bool MainField(const Entry& x) {
        GuardedRead(x);
        Check(x);
        ApplyDependants(x);
        Calc(x.n);
        return true;
    }

    // The range rules of a main field for its dependants, and the defaults that follow it. The
    // limits and the availability follow the digits as they are typed, so that Tab moves on to
    // a field the typed value opens; a dependant's value is pulled into its limits only once
    // the main field's entry is finished ("3" on the way to "300" pulls nothing).
    void ApplyDependants(const Entry& x) {
        const bool entered = Entered(x);
        for (const DependentRange& rule : DependantsOf(x.n))
            ValidateRange(rule.enabler, rule.related, RangeOf(e_, rule), entered);
        for (const DependentRange& rule : DependantsOf(x.n))
            if (rule.defaultFollows) F(rule.related).Default = V(x.n);
    }
    // The related field takes the limits and is available while the main field is above 0;
    // with `pull` its value goes into the limits (to the minimum while the main field is 0).
    void ValidateRange(int mainfield, int relatedfield, Limits limits, bool pull) {
        if (V(mainfield) > 0) Enable(relatedfield, true);
        SetLimits(relatedfield, limits);
        const record& related = F(relatedfield);
        if (V(mainfield) == 0) {
            if (pull) Put(relatedfield, related.Min);
            Enable(relatedfield, false);
        } else if (!pull) {
            return;
        } else if (related.Value < limits.min) {
            Put(relatedfield, related.Min);
        } else if (related.Value > limits.max) {
            Put(relatedfield, related.Max);
        }
    }

    // The number of trace buffers follows their size; its value only with `setValue`.
    void TraceBufferFollows(int size, std::int32_t oldSize, bool setValue) {
        const int n = TraceBufferNumberField(size);
        switch (TraceBufferCoupling(oldSize, V(size))) {
            case TraceBufferStep::Enable:
                SetLimits(n, LimitsOf(e_, n));
                Enable(n, true);
                if (setValue) Put(n, F(n).Default);
                break;
            case TraceBufferStep::Zero:
                SetLimits(n, LimitsOf(e_, n));
                if (setValue) Put(n, 0);
                Enable(n, false);
                break;
            case TraceBufferStep::None:
                // The size was already in the table (a file opened, Set to defaults, Undo
                // changes): the number is open with its limits, whatever closed it before.
                SetLimits(n, LimitsOf(e_, n));
                Enable(n, true);
                break;
        }
    }

    // Defined LUs may not be fewer than the dependent LUs, and their default follows. Their
    // value is raised only once the dependent LUs are entered.
    void DefinedLUsFollow(const Entry& x) {
        record& defined = F(kDefinedLUs);
        defined.Default = DefinedLUsDefault(V(kDependentLUs));
        SetLimits(kDefinedLUs, LimitsOf(e_, kDefinedLUs));
        if (Entered(x) && defined.Value < defined.Min) Put(kDefinedLUs, defined.Min);
    }

    // Defined PUs and LUs bound the activated ones; lowering the defined count puts the
    // activated one back to the defined count's default, held within the new limit.
    void ActivatedFollowDefined(int defined, std::optional<std::int32_t> oldval) {
        const int activated = defined == kDefinedPUs ? kActivatedPUs : kActivatedLUs;
        SetLimits(activated, LimitsOf(e_, activated));
        const record& a = F(activated);
        if (!oldval || a.Max >= *oldval) return;
        Put(activated, ResetWithin(F(defined).Default, a.Min, a.Max));
    }

    // LUs w/APPLs and Dynamically defined LUs follow the count that bounds them once that
    // count is entered: the limit moves, and a value above it goes back to the field's
    // default.
    void BoundFollows(int n) {
        SetLimits(n, LimitsOf(e_, n));
        record& r = F(n);
        if (r.Value <= r.Max) return;
        r.Value = ResetWithin(r.Default, r.Min, r.Max);
        Put(n, r.Value);
    }

    // Without switched nodes there are no switched PUs, dial numbers, group names or path
    // statements. The fields open and close with the digits; their values go to the minimum
    // once the switched nodes are entered.
    void SwitchedNodesFollow(const Entry& x) {
        for (int d : SwitchedNodeDependants()) {
            if (V(kSwitchedNodes) == 0) {
                if (Entered(x)) Put(d, F(d).Min);
                Enable(d, false);
            } else {
                Enable(d, true);
            }
        }
    }

    // Comm. subareas may not exceed Max subarea number. Once Max subarea number is entered and
    // within its own limits (a value outside them is corrected first, once the focus has
    // moved), a count above it is corrected as any other value out of range.
    void CommSubareasFollow(const Entry& x) {
        if (x.way == EntryWay::Typing || x.way == EntryWay::Left) return;
        const record& bound = F(kMaxSubareaNumber);
        if (bound.Value < bound.Min || bound.Value > bound.Max) return;
        SetLimits(kCommSubareas, LimitsOf(e_, kCommSubareas));
        Correct(kCommSubareas);
    }

    // The session manager question: "No" leaves no application control blocks to count.
    void SessionManagerAnswer(bool yes) {
        if (yes) {
            Enable(kApplicationControlBlocks, true);
        } else {
            Put(kApplicationControlBlocks, F(kApplicationControlBlocks).Min);
            Enable(kApplicationControlBlocks, false);
        }
        F(kSessionManagerApplications).Value = yes ? 1 : 0;
        Calc(kSessionManagerApplications);
    }

    // Network Activation: Activated PUs may not exceed the defined PUs, activated LUs the
    // defined LUs, and activated dependent LUs the activated LUs; when the activated LUs go
    // down, activated dependent LUs go back to their default. Activated LUs of 0 are not
    // checked, and activated dependent LUs keep their limit.
    bool Activated(const Entry& x) {
        const int n = x.n;
        const auto oldval = CountBefore(x, V(n));
        SetLimits(n, LimitsOf(e_, n));
        Read(x);
        if (n != kActivatedLUs) {
            Check(x);
            Calc(n);
            return true;
        }
        const record& dependent = F(kActivatedDependentLUs);
        if (V(n) != 0) {
            Check(x);
            // The checked count, even one the check put back to 0.
            SetLimits(kActivatedDependentLUs, {dependent.Min, V(n)});
        }
        if (Entered(x)) BoundFollows(kLUsWithAPPLs);
        if (oldval && dependent.Max < *oldval)
            Put(kActivatedDependentLUs, ResetWithin(dependent.Default, dependent.Min, dependent.Max));
        Calc(n);
        return true;
    }

    // Session Establishment: LUs with applications may not exceed the activated LUs,
    // dynamically defined LUs the defined PUs; a value that no longer fits goes back to the
    // default.
    bool Bounded(const Entry& x) {
        const int n = x.n;
        const record& r = F(n);
        const std::int32_t old = r.Value;
        Read(x);
        SetLimits(n, LimitsOf(e_, n));
        if (r.Max < old) Put(n, ResetWithin(r.Default, r.Min, r.Max));
        Check(x);
        Calc(n);
        return true;
    }

    // DIRSIZE is 0 or at least 1000: the arrows step over the gap, a typed value in the gap is
    // checked when the user leaves the field, and only 0 and values from 1000 up are
    // calculated.
    bool Dirsize(const Entry& x) {
        const int n = x.n;
        const std::int32_t before = V(n);
        Read(x);
        if (x.way == EntryWay::ArrowUp || x.way == EntryWay::ArrowDown) {
            const Arrow arrow = x.way == EntryWay::ArrowUp ? Arrow::Up : Arrow::Down;
            if (const auto stepped = DirSizeArrowStep(before, V(n), arrow)) {
                F(n).Value = *stepped;
                Put(n, *stepped);
            }
        }
        CheckOnLeaving(x, true);
        if (!DirSizeCalculated(V(n))) return false;
        Calc(n);
        return true;
    }

    Estimate& e_;
    EntryChanges& out_;
    std::vector<FieldValue> typed_;  // the typed entries still open, with their values before
};

}  // namespace

EntryChanges FinishEntry(Estimate& e, int n, EntryWay way, std::optional<std::int32_t> shown,
                         std::span<const FieldValue> typed) {
    const Estimate::RefreshBatch batch(e);
    EntryChanges out;
    EntryRun run(e, out, typed);
    if (way == EntryWay::AfterLeaving) {
        run.AfterLeaving(n);
        if (!out.messages.empty()) out.lineField = out.messages.back().field;
    } else if (run.Field(Entry{n, way, shown})) {
        out.lineField = n;
    }
    return out;
}

void HoldSubareaDefault(Estimate& e, int n) {
    if (HasSubareaSupport(e.config)) return;
    for (int held : {kTOLVs, kMaxbfruTOLVs, kCTCs, kMaxbfruCTCs, kMaxbfruXCTCs, kCommSubareas}) {
        if (n != held) continue;
        record& r = e.fieldlst[static_cast<std::size_t>(n)];
        r.Default = r.Value = 0;
    }
}

EntryChanges WindowShown(Estimate& e, Frame f) {
    const Estimate::RefreshBatch batch(e);
    EntryChanges out;
    EntryRun run(e, out);
    if (f == Frame::Major && !HasSubareaSupport(e.config)) {
        for (int n : {kTOLVs, kCTCs, kCommSubareas}) run.PutAsDefault(n, 0);
        record& mpc = e.fieldlst[kMPCMajorNodes];
        mpc.Value = mpc.Default;
        run.Put(kMPCMajorNodes, mpc.Value);
    }
    // The table holds these limits already: each field's rules gave them as it was shown.
    for (int n : FrameFields(f)) {
        if (n == kSessionManagerApplications) continue;  // an answer, not a count
        Note(out.limits, FieldLimits{n, LimitsOf(e, n)});
        run.Enable(n, IsEnabled(e, n));
    }
    return out;
}

EntryChanges SubareaSupportChanged(Estimate& e, bool subarea, bool shown) {
    const Estimate::RefreshBatch batch(e);
    EntryChanges out;
    if (!shown) {
        auto set = [&e](int n, std::int32_t v) {
            record& r = e.fieldlst[static_cast<std::size_t>(n)];
            r.Default = r.Value = v;
            RunRecalcPlan(e, n);
        };
        if (subarea) {
            for (int n : {kTOLVs, kCTCs, kCommSubareas}) set(n, 1);
        } else {
            for (int n : {kTOLVs, kMaxbfruTOLVs, kCTCs, kMaxbfruCTCs, kMaxbfruXCTCs, kCommSubareas})
                set(n, 0);
            record& mpc = e.fieldlst[kMPCMajorNodes];
            mpc.Value = mpc.Default;
            RunRecalcPlan(e, kMPCMajorNodes);
        }
        return out;
    }
    EntryRun run(e, out);
    if (subarea) {
        for (int n : {kTOLVs, kCTCs}) {
            run.Enable(n, true);
            run.PutAsDefault(n, 1);
        }
        run.Enable(kMPCMajorNodes, true);
        run.Enable(kCommSubareas, true);
        run.PutAsDefault(kCommSubareas, 1);
        return out;
    }
    for (int n : {kTOLVs, kMaxbfruTOLVs, kCTCs, kMaxbfruCTCs, kMaxbfruXCTCs}) {
        run.PutAsDefault(n, 0);
        run.Enable(n, false);
    }
    record& mpc = e.fieldlst[kMPCMajorNodes];
    mpc.Value = mpc.Default;
    run.Put(kMPCMajorNodes, mpc.Value);
    for (int n : {kMPCMajorNodes, kREADBuffer, kWRITEBuffer, kREADAddresses, kWRITEAddresses})
        run.Enable(n, false);
    run.PutAsDefault(kCommSubareas, 0);
    run.Enable(kCommSubareas, false);
    return out;
}

}  // namespace kalmir
