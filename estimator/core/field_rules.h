#pragma once
// The rules between fields: the limits and defaults a main field gives the fields that
// depend on it, the limits that follow a count in another field, the trace-buffer coupling,
// the DIRSIZE gap and which fields are available. They are field-table logic only:
// FinishEntry (field_entry.h) applies them to an entry, the windows show what it returns.

#include <cstdint>
#include <optional>
#include <span>

#include "field_ids.h"
#include "field_table.h"

namespace kalmir {

class Estimate;

// A dependent field's limits follow a main field: from the source field's value up to
// `factor` times it (factor 0: up to the related field's own maximum in the field table, so
// that the main field gives only the lower limit). The related field is disabled while
// `enabler` holds 0.
struct DependentRange {
    std::int16_t source;   // the field whose change applies the rule
    std::int16_t related;  // the field whose limits follow
    std::int16_t enabler;  // the main field that enables the related one
    std::int32_t factor;
    bool defaultFollows;  // the related field's default becomes the source's value
};

// Every rule, grouped by source, a rule for a field always after the rule that gives that
// field its own limits.
std::span<const DependentRange> DependentRanges();
// The rules a change of `source` applies, in the order the Major Node Activation window
// applies them; empty for a field without dependants.
std::span<const DependentRange> DependantsOf(int source);
// The rule that gives `related` its limits, if any.
const DependentRange* RangeRuleFor(int related);

// The limits the rule gives its related field for the value `main` of its source field.
Limits RangeFrom(const DependentRange& rule, std::int32_t main);
// The limits the rule gives its related field from the current values.
Limits RangeOf(const Estimate& e, const DependentRange& rule);

// In a configuration without subarea support TOLVs, CTCs and MPC major nodes hold 0, and the
// fields that depend on them are set to 0 and disabled, in this order.
std::span<const std::int16_t> ZeroedWithoutSubarea(int source);

// A count whose upper limit is the current value of another field: Comm. subareas by Max
// subarea number, activated PUs and LUs by the defined ones, activated dependent LUs and LUs
// with applications by the activated LUs, dynamically defined LUs by the defined PUs.
struct UpperBound {
    std::int16_t field;
    std::int16_t bound;
};
std::span<const UpperBound> UpperBounds();
const UpperBound* UpperBoundOf(int field);
// The value a bounded count goes back to when its bound went down: the default it is given,
// held within the limits the bound has just set, so that the program's own reset is never
// out of range.
std::int32_t ResetWithin(std::int32_t def, std::int32_t min, std::int32_t max);

// Defined LUs may not be fewer than the dependent LUs, and their default follows the
// dependent LUs above the field's own default (so that no dependent LUs leave the default
// of one defined LU as it is).
std::int32_t DefinedLUsDefault(std::int32_t dependentLUs);

// The fields that switched nodes of 0 close: switched PUs, dial numbers, group names and
// PATH statements.
std::span<const std::int16_t> SwitchedNodeDependants();

// The trace-buffer coupling: the number of buffers (18, 20) follows their size (17, 19).
enum class TraceBufferStep {
    None,    // a change from one non-zero size to another leaves the number alone
    Enable,  // the size became non-zero: the number field is enabled, minimum 2, at its default
    Zero,    // the size is 0: the number field holds 0 (minimum 0) and is disabled
};
inline constexpr std::int32_t kTraceBufferMinimum = 2;
TraceBufferStep TraceBufferCoupling(std::int32_t oldSize, std::int32_t newSize);
// The number field of a trace-buffer size field (17 -> 18, 19 -> 20), 0 for other fields.
int TraceBufferNumberField(int sizeField);

// Trace table size, IOBUF size and Max subarea number check both of their limits only when
// the user leaves the field (or enters a value whole from outside); every other field checks
// its upper limit at once. The Major Node Activation window and the help panels both take
// the fields from here.
std::span<const std::int16_t> LimitsCheckedOnLeaving();
bool ChecksLimitsOnLeaving(int field);

// DIRSIZE is 0 or at least 1000; the arrows step over the gap. The value an arrow step from
// `before` to `after` turns into, if the rule changes it: up to or from 1 gives 1000 (so up
// from 0 gives 1000), up into 2 to 998 gives 0, up to 999 stays; down into 2 to 999 gives 0.
enum class Arrow { Up, Down };
std::optional<std::int32_t> DirSizeArrowStep(std::int32_t before, std::int32_t after, Arrow arrow);
// Only 0 and values above 999 are calculated; 1 to 999 wait for the check on leaving.
inline bool DirSizeCalculated(std::int32_t value) {
    return value == 0 || value > 999;
}

// A field's limits as the rules between fields give them from the values as they stand: a
// dependant's from its main field, a bounded count's upper limit from its bound, the
// minimum of Defined LUs and of the number of trace buffers; the field's own limits in the
// table where no rule sets them (Activated dependent LUs keep theirs while Activated LUs
// hold 0). Every window shows these, and the rules give them to the table as they apply.
Limits LimitsOf(const Estimate& e, int n);

// Whether field n is available (its window enables it and its label): not a subarea-only
// field on a node type without subarea support, and not a field whose main field holds 0
// (nor one whose main field is itself unavailable). The reports leave out the rows of the
// unavailable fields.
bool IsEnabled(const Estimate& e, int n);
// The field whose 0 makes field n unavailable, -1 for none.
int MainFieldOf(int n);

}  // namespace kalmir
