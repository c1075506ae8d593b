#include "sweep.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <type_traits>
#include <utility>

#include "breakdown.h"
#include "capacity_texts.h"
#include "config_texts.h"
#include "format.h"
#include "node_type.h"
#include "task_texts.h"

namespace kalmir {
namespace ct = capacity_text;

SweepValues SweepValues::ByStep(std::int32_t from, std::int32_t to, std::int64_t step) {
    SweepValues v;
    v.from_ = from;
    v.direction_ = to < from ? -1 : 1;
    // The difference is taken in 64 bits, as two 32-bit ends can lie further apart than 32 bits
    // hold.
    v.span_ = std::llabs(std::int64_t{to} - from);
    v.step_ = std::max<std::int64_t>(step, 1);
    // From 1 to 10 by 4 the span is 9, which gives 9 / 4 + 1 = 3 values: 1, 5, 9. Equal ends give
    // one value, so a sweep is never empty.
    v.count_ = v.span_ / v.step_ + 1;
    return v;
}

SweepValues SweepValues::BySteps(std::int32_t from, std::int32_t to, std::int64_t steps) {
    SweepValues v = ByStep(from, to, 1);
    steps = std::clamp<std::int64_t>(steps, 1, kMaxSteps);
    // With at least as many steps as the span, the step-by-1 series from ByStep stays and steps_
    // remains 0, which operator[] takes as the sign to use step_.
    if (steps < v.span_) {
        v.steps_ = steps;
        v.count_ = steps + 1;
    }
    return v;
}

// The index is not checked: it must be from 0 to size() - 1, or the value runs past the end of the
// range.
std::int32_t SweepValues::operator[](std::int64_t i) const {
    std::int64_t offset = i * step_;
    if (steps_ > 0) {
        // i × span / steps rounded half up, without forming i × span (which can exceed 64
        // bits): whole steps and the rest separately; rest × i stays below steps².
        const std::int64_t whole = span_ / steps_, rest = span_ % steps_;
        // From 0 to 10 in 4 steps, whole and rest are both 2, and the offsets are 0, 3, 5, 8, 10.
        // The offset is what gets rounded, so a falling sweep from 10 gives 10, 7, 5, 2, 0.
        offset = i * whole + (2 * rest * i + steps_) / (2 * steps_);
    }
    return static_cast<std::int32_t>(from_ + direction_ * offset);
}

std::vector<FieldRow> WindowFields(NodeType config) {
    std::vector<FieldRow> rows;
    for (Frame f : TaskFrames(config))
        for (int n : FrameFields(f)) rows.push_back({n, TaskOfFrame(f)});
    return rows;
}

std::vector<TaskStorage> TasksOfNodeType(const Estimate& e) {
    std::vector<TaskStorage> tasks = {{TASK_MAJOR, e.majcommon, e.majprivate},
                                      {TASK_NETWORK, e.netcommon, e.netprivate},
                                      {TASK_SESSION, e.sesscommon, e.sessprivate},
                                      {TASK_DYNAMIC, e.dyncommon, e.dynprivate}};
    if (!IsSubareaNode(e.config)) tasks.push_back({TASK_APPN, e.appncommon, e.appnprivate});
    return tasks;
}

namespace {

// `work = base` without the fields' equation notes, which neither the range check nor the
// calculations touch and which are most of the estimate's bytes: a long sweep spent much of
// its time copying them. `work` must already hold base's notes (a copy of base).
void CopyValues(Estimate& work, const Estimate& base) {
    static_assert(std::is_trivially_copyable_v<Estimate> && std::is_standard_layout_v<record>);
    auto* to = reinterpret_cast<unsigned char*>(&work);
    const auto* from = reinterpret_cast<const unsigned char*>(&base);
    const auto fieldsAt =
        static_cast<std::size_t>(reinterpret_cast<const unsigned char*>(base.fieldlst.data()) - from);
    const std::size_t fieldsEnd = fieldsAt + sizeof base.fieldlst;
    std::memcpy(to, from, fieldsAt);
    std::memcpy(to + fieldsEnd, from + fieldsEnd, sizeof(Estimate) - fieldsEnd);
    for (std::size_t n = 0; n < base.fieldlst.size(); ++n)
        std::memcpy(reinterpret_cast<unsigned char*>(&work.fieldlst[n]),
                    reinterpret_cast<const unsigned char*>(&base.fieldlst[n]), offsetof(record, Equation));
}

}  // namespace

void RunSweep(const Estimate& base, std::span<const FieldValue> settings, int field,
              const SweepValues& values, const MovedAlikeFunction& movedAlike,
              const std::function<void(const SweepRow&)>& row) {
    std::vector<FieldValue> given;
    for (const FieldValue& s : settings)
        if (s.field != field) given.push_back(s);

    // Copies that reach no window: the sweep must not show in the estimate's windows.
    Estimate work = base;
    work.SetDisplay(nullptr);
    // What the other values move with the estimate's own value of the swept field, and of
    // those the moves that every row so far has made alike, with the limits their message
    // names. Only these are moved whatever the swept value; any other depends on it.
    std::vector<RangeCorrection> own;
    if (movedAlike)
        ApplyOutsideValues(work, given, [&](const RangeCorrection& c) {
            if (c.field != field) own.push_back(c);
        });
    struct Alike {
        RangeCorrection c;
        std::int32_t min, max;
    };
    std::vector<Alike> alike;
    auto limits = [](const Estimate& e, const RangeCorrection& c) {
        const record& r = e.fieldlst[static_cast<std::size_t>(c.field)];
        return std::pair(r.Min, r.Max);
    };

    given.push_back({field, 0});
    std::vector<RangeCorrection> moved;
    Estimate clean = base;  // base's values without its display, copied in for each value
    clean.SetDisplay(nullptr);
    for (std::int64_t i = 0; i < values.size(); ++i) {
        CopyValues(work, clean);
        given.back().value = values[i];
        moved.clear();
        ApplyOutsideValues(work, given, [&](const RangeCorrection& c) { moved.push_back(c); });
        if (i == 0) {
            for (const RangeCorrection& c : moved)
                if (std::find(own.begin(), own.end(), c) != own.end()) {
                    const auto [min, max] = limits(work, c);
                    alike.push_back({c, min, max});
                }
        } else {
            std::erase_if(alike, [&](const Alike& a) {
                return std::find(moved.begin(), moved.end(), a.c) == moved.end() ||
                       limits(work, a.c) != std::pair(a.min, a.max);
            });
        }
        row(SweepRow{values[i], work.fieldlst[static_cast<std::size_t>(field)].Value, moved, work});
    }
    if (movedAlike)
        for (const Alike& a : alike) movedAlike(work, a.c);
}

// The columns must keep the order of SweepCsvLine: requested, value, moved, then the amounts of
// ForEachRowAmount. Either node type gets 19 columns, as the fixed amounts of a Subarea node take
// the place of the APPN pair.
std::string SweepCsvHead(const Estimate& e) {
    std::string out;
    auto add = [&](std::string_view name) {
        if (!out.empty()) out += ',';
        out += name;
    };
    add(ct::kCsvRequested);
    add(ct::kCsvValue);
    add(ct::kCsvMoved);
    add(ct::kCsvTotalCommon);
    add(ct::kCsvTotalPrivate);
    for (const TaskStorage& t : TasksOfNodeType(e)) {
        const std::string_view key = ct::kCsvTaskKey[static_cast<std::size_t>(t.task)];
        add(std::string(key) + std::string(ct::kCsvCommonSuffix));
        add(std::string(key) + std::string(ct::kCsvPrivateSuffix));
    }
    if (IsSubareaNode(e.config)) {
        add(std::string(ct::kFixedKey) + std::string(ct::kCsvCommonSuffix));
        add(std::string(ct::kFixedKey) + std::string(ct::kCsvPrivateSuffix));
    }
    add(ct::kCsvCommonAbove);
    add(ct::kCsvPrivateAbove);
    add(ct::kCsvCommonBelow);
    add(ct::kCsvPrivateBelow);
    return out + "\r\n";
}

// The limits are read from `e`, so it must be the estimate in which the correction was made;
// another row can have other limits.
std::string MovedReason(const Estimate& e, const RangeCorrection& c) {
    switch (c.cause) {
        case Correction::Limit: {
            const record& r = e.fieldlst[static_cast<std::size_t>(c.field)];
            return Format(ct::kReasonLimits, r.Min, r.Max);
        }
        case Correction::Dirsize: return std::string(ct::kReasonDirsize);
        case Correction::NodeType: return Format(ct::kReasonNodeType, FindConfigText(e.config)->nodeType);
        case Correction::MainField: return Format(ct::kReasonMainField, c.mainField);
    }
    return {};
}

std::string SweepCsvLine(const SweepRow& row) {
    std::string out;
    AppendSweepCsvLine(out, row);
    return out;
}

void AppendSweepCsvLine(std::string& out, const SweepRow& row) {
    const Estimate& e = row.estimate;
    char number[16];
    out.append(number, std::to_chars(number, number + sizeof number, row.requested).ptr);
    out += ',';
    out.append(number, std::to_chars(number, number + sizeof number, row.value).ptr);
    out += ',';
    // Entries are digits, signs, colons, arrows, letters, underscores and blanks: the field
    // needs no quotes.
    for (std::size_t i = 0; i < row.moved.size(); ++i) {
        const RangeCorrection& c = row.moved[i];
        if (i > 0) out += ' ';
        out += Format(ct::kMovedEntry, c.field, c.entered, c.corrected,
                      ct::kWhyKey[static_cast<std::size_t>(c.cause)]);
        if (c.cause == Correction::MainField) out += Format(ct::kMovedMainField, c.mainField);
    }
    ForEachRowAmount(e, [&](double k) {
        out += ',';
        AppendShortestRoundTrip(out, k);
    });
    out += "\r\n";
}

}  // namespace kalmir
