#pragma once
// What-if sweeps: one field run through a range of values, each value put into a copy of
// the estimate as a value from outside (dependent limits, range check, every calculation),
// and the main totals of each result. The estimate swept is never changed.

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "estimate.h"
#include "validation.h"

namespace kalmir {

// The values of a sweep, computed on demand so that a long sweep needs no list.
class SweepValues {
public:
    // From `from` towards `to` in increments of `step` (at least 1); `to` is the last value
    // only when the increments reach it, as with seq(1).
    static SweepValues ByStep(std::int32_t from, std::int32_t to, std::int64_t step);
    // `steps` equal steps (at least 1, at most kMaxSteps) from `from` to `to`, both included,
    // each value rounded to the nearest whole number; more steps than whole numbers in the
    // range give every whole number once.
    static SweepValues BySteps(std::int32_t from, std::int32_t to, std::int64_t steps);
    static constexpr std::int64_t kMaxSteps = 100'000'000;

    std::int64_t size() const { return count_; }
    std::int32_t operator[](std::int64_t i) const;

private:
    std::int32_t from_ = 0;
    int direction_ = 1;
    std::int64_t span_ = 0;   // |to - from|
    std::int64_t step_ = 1;   // increment, when `steps_` is 0
    std::int64_t steps_ = 0;  // number of equal steps
    std::int64_t count_ = 1;
};

// The used fields of the node type's windows, task by task in window order.
struct FieldRow {
    int field;
    int task;
};
std::vector<FieldRow> WindowFields(NodeType config);

// One task's storage, kilobytes.
struct TaskStorage {
    int task;  // TASK_MAJOR ... TASK_APPN
    double common, priv;
};

// The tasks that the node type has, in task order (a Subarea node has no APPN task).
std::vector<TaskStorage> TasksOfNodeType(const Estimate& e);

// One result of a sweep. `moved` holds every correction of this value's range check (and
// the values set to 0 by the node type or a main field at 0), each against the value asked
// for (by the other given values, by the sweep or, for a field given neither way, the
// estimate's own). A row whose `value` differs from `requested` has one for the swept field.
struct SweepRow {
    std::int32_t requested;
    std::int32_t value;  // the swept field's value after the range check
    std::span<const RangeCorrection> moved;
    const Estimate& estimate;  // the full calculation for this value
};

// Runs the sweep. `base` is the estimate as it stands before `settings` (other given values;
// any for the swept field are replaced by the swept value). After the last row `movedAlike`
// hears, with the last row's estimate, each correction of another field that `settings` make
// with the estimate's own value of the swept field and that every row makes alike (the same
// value given and used, the same reason, the same limits): what is moved whatever the swept
// value. A move that differs between rows, that some rows do not make, or that comes with
// the swept value only, is heard only through the rows.
using MovedAlikeFunction = std::function<void(const Estimate&, const RangeCorrection&)>;
void RunSweep(const Estimate& base, std::span<const FieldValue> settings, int field,
              const SweepValues& values, const MovedAlikeFunction& movedAlike,
              const std::function<void(const SweepRow&)>& row);

// The amounts of a sweep row in column order, kilobytes: total common and private, each
// task's common and private, a Subarea node's fixed amounts (common, private), common and
// private above the 16 MB line, then below it.
template <typename Each>
void ForEachRowAmount(const Estimate& e, Each&& each);

// Why a value of a row was moved, in a few words: the limits it was moved into, the DIRSIZE
// rule, the node type, or the main field at 0.
std::string MovedReason(const Estimate& e, const RangeCorrection& c);

// The sweep as CSV (RFC 4180 lines with CRLF), amounts in kilobytes written exactly: the head
// for the node type of `e`, and the line of a row.
std::string SweepCsvHead(const Estimate& e);
std::string SweepCsvLine(const SweepRow& row);
void AppendSweepCsvLine(std::string& out, const SweepRow& row);

}  // namespace kalmir

#include "breakdown.h"
#include "node_type.h"

namespace kalmir {

template <typename Each>
void ForEachRowAmount(const Estimate& e, Each&& each) {
    // The tasks in the order of TasksOfNodeType, without building its list for every row.
    each(e.totalcommon);
    each(e.totalprivate);
    for (const double k : {e.majcommon, e.majprivate, e.netcommon, e.netprivate, e.sesscommon, e.sessprivate,
                           e.dyncommon, e.dynprivate})
        each(k);
    if (!IsSubareaNode(e.config)) {
        each(e.appncommon);
        each(e.appnprivate);
    }
    if (IsSubareaNode(e.config)) {
        const FixedAmounts fixed = FixedAmountsOf(e);
        each(fixed.common);
        each(fixed.priv);
    }
    const StorageBreakdown b = BreakdownOf(e);
    each(b.common.aboveTotal);
    each(b.priv.aboveTotal);
    each(b.common.belowTotal);
    each(b.priv.belowTotal);
}

}  // namespace kalmir
