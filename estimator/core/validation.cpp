/*
 * Corrects a field's value in place and words the message about it. Each check returns nothing for
 * a value it lets stand; otherwise it changes the record and returns the value before and after
 * with the cause, from which RangeMessage picks its text.
 */
#include "validation.h"

#include "config_texts.h"
#include "format.h"
#include "range_texts.h"
#include "string_table.h"

namespace kalmir {

std::optional<RangeCorrection> ValidateInputNew(Estimate& e, int n) {
    record& r = e.fieldlst[static_cast<std::size_t>(n)];
    if (r.Min <= r.Value && r.Value <= r.Max) return std::nullopt;
    RangeCorrection c{n, r.Value, 0, Correction::Limit, -1};
    r.Value = r.Value < r.Min ? r.Min : r.Max;
    c.corrected = r.Value;
    return c;
}

std::optional<RangeCorrection> ValidateInput2(Estimate& e, int n) {
    record& r = e.fieldlst[static_cast<std::size_t>(n)];
    // 0 stays, 1 and 999 are replaced, 1000 stays. ValidateOutsideValues runs this after the limit
    // check, so it sees the value that check left.
    if (!(0 < r.Value && r.Value < 1000)) return std::nullopt;
    RangeCorrection c{n, r.Value, r.Default, Correction::Dirsize, -1};
    r.Value = r.Default;
    return c;
}

std::string RangeMessageTitle() {
    return std::string(LoadString(IDS_RANGE_TITLE));
}

std::string RangeMessage(const Estimate& e, const RangeCorrection& c) {
    // The limits come from the record as it is now, so the message has to be made before they
    // change.
    const record& r = e.fieldlst[static_cast<std::size_t>(c.field)];
    const std::string_view label = LoadString(kLabelBase + c.field);
    if (c.cause == Correction::NodeType)
        return Format(range_text::kNodeTypeZero, label, c.entered, FindConfigText(e.config)->nodeType);
    if (c.cause == Correction::MainField)
        return Format(range_text::kMainFieldZero, label, c.entered, LoadString(kLabelBase + c.mainField));
    if (c.cause == Correction::Dirsize)
        return Format(LoadString(IDS_DIRSIZE_TEXT), label, c.entered) +
               Format(LoadString(IDS_DIRSIZE_LIMITS), r.Max);
    return Format(LoadString(IDS_RANGE_TEXT), label, c.entered) +
           Format(LoadString(IDS_RANGE_LIMITS), r.Min, r.Max);
}

}  // namespace kalmir
