// Finishing an entry, without windows: each coupling between fields driven through
// FinishEntry as a window drives it (typed digits, leaving the field, arrows, values set or
// entered from outside, the check after leaving), and what it returns against the estimate.

#include "field_entry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "estimate_fixture.h"
#include "field_ids.h"
#include "field_rules.h"
#include "node_type.h"

namespace kalmir {
namespace {

using W = EntryWay;

// One call of FinishEntry. The last two members have defaults, so a step that involves no open
// typing is written with three values.
struct Step {
    int field;
    EntryWay way;
    // The value the window shows for the field. It is empty for the check after leaving, which
    // works on the value the estimate already holds.
    std::optional<std::int32_t> shown;
    // The count before typing began. By the time the field is left, the estimate may already hold
    // a half-typed number, which is no use for telling whether the count went up or down.
    std::optional<std::int32_t> typedFrom = std::nullopt;  // of the step's own field
    std::vector<FieldValue> held = {};                     // other fields' open typed entries
};

// A finished entry of a value, as a window's loading or a command puts it.
Step Put(int field, std::int32_t v) {
    // Leaves typedFrom and held empty, so nothing counts as being typed during the entry.
    return {field, W::Set, v};
}

struct Limit {
    int field;
    // Both ends are allowed values: a count corrected to its limit lands on exactly this number.
    std::int32_t min, max;
};

// One coupling: the steps of the entry, and what the last one leaves.
struct Case {
    // Takes what every case needs; the expectations are chained on afterwards. The name is kept as
    // a pointer, so it has to be a literal or something else that lives as long as the table.
    Case(const char* n, NodeType c, std::vector<Step> s) : name(n), config(c), steps(std::move(s)) {}
    // Like the setters below, it assigns and then returns the case itself through the comma
    // operator, so the calls can be chained inside the table. The finished case is copied into the
    // array before the temporary goes away.
    Case& Values(std::vector<FieldValue> v) { return values = std::move(v), *this; }
    Case& Limits(std::vector<Limit> l) { return limits = std::move(l), *this; }
    Case& Enabled(std::vector<FieldEnabled> e) { return enabled = std::move(e), *this; }
    Case& Messages(std::vector<int> m) { return messages = std::move(m), *this; }
    // The check waits until the focus has moved on; `held`: the entry stays open.
    Case& AfterLeaving(bool held) { return checkAfterLeaving = true, holdEntry = held, *this; }
    Case& Line(int field) { return lineField = field, *this; }

    const char* name;
    NodeType config;
    std::vector<Step> steps;  // what is checked is the last one's result
    // Values, limits and availability are checked just for the fields listed, so a case may leave
    // other effects of the entry unmentioned.
    std::vector<FieldValue> values;
    std::vector<Limit> limits;
    std::vector<FieldEnabled> enabled;  // as the last step reports it
    // Compared as a whole and in order. A case that lists none therefore asserts that the last
    // step corrected nothing with a message.
    std::vector<int> messages;          // the fields whose range message the last step returns
    // Also compared when not set: a case without AfterLeaving asserts that no later check is asked
    // for.
    bool checkAfterLeaving = false;
    // Tells two kinds of waiting apart. A trace buffer number left at 1, below its minimum of 2,
    // keeps its entry open, while Max subarea number left at 300 waits for the check with its
    // entry closed.
    bool holdEntry = false;
    // The field whose equation line is to be shown. A case sets -1 where the entry is expected to
    // name no field, as when TOLVs are held at 0, so the default needs another number.
    int lineField = -2;  // -2: the last step's own field
};

// Many cases come in pairs, typing against leaving: a digit typed moves the limits of dependent
// fields at once, but their values wait for the finished entry. So 3 TOLVs typed give MAXBFRU
// TOLVs the limits 3 to 3 * 255 = 765 and leave it at 1, and leaving the field pulls it up to 3.
// Lowering a count can reset a dependant that would still fit: Defined PUs from 10 to 8 put
// Activated PUs of 6 back to 1, while raising them to 20 keeps the 6.
const Case kCases[] = {
    Case("TOLVs give MAXBFRU TOLVs their limits and pull it in", NodeType::Subarea, {{kTOLVs, W::Left, 3}})
        .Values({{kMaxbfruTOLVs, 3}})
        .Limits({{kMaxbfruTOLVs, 3, 765}})
        .Enabled({{kMaxbfruTOLVs, true}}),
    Case("TOLVs being typed give the limits but pull nothing", NodeType::Subarea, {{kTOLVs, W::Typing, 3}})
        .Values({{kMaxbfruTOLVs, 1}})
        .Limits({{kMaxbfruTOLVs, 3, 765}})
        .Enabled({{kMaxbfruTOLVs, true}}),
    Case("TOLVs of 0 close MAXBFRU TOLVs at 0", NodeType::Subarea, {{kTOLVs, W::Left, 0}})
        .Values({{kMaxbfruTOLVs, 0}})
        .Limits({{kMaxbfruTOLVs, 0, 0}})
        .Enabled({{kMaxbfruTOLVs, false}}),
    Case("Q58s open their dependants, XCA major nodes give Q58 lines theirs", NodeType::NetworkNode,
         {{kQ58s, W::ArrowUp, 2}})
        .Values({{kXCAMajorNodes, 2}, {kQ58Adapters, 2}, {kQ58Lines, 2}})
        .Limits({{kXCAMajorNodes, 2, 198}, {kQ58Adapters, 2, 4}, {kQ58Lines, 2, 2 * 9999}})
        .Enabled({{kXCAMajorNodes, true}, {kQ58Adapters, true}, {kQ58Lines, true}}),
    Case("CTCs give both MAXBFRU fields their limits", NodeType::InterchangeNode, {{kCTCs, W::Left, 4}})
        .Values({{kMaxbfruCTCs, 4}, {kMaxbfruXCTCs, 4}})
        .Limits({{kMaxbfruCTCs, 4, 64}, {kMaxbfruXCTCs, 4, 64}}),
    Case("SNA PUs typed through a digit leave MAXBFRU PUs where it is", NodeType::NetworkNode,
         {Put(kSNAPUs, 100), Put(kMaxbfruPUs, 5000), {kSNAPUs, W::Typing, 3}})
        .Values({{kSNAPUs, 3}, {kMaxbfruPUs, 5000}})
        .Limits({{kMaxbfruPUs, 3, 765}}),
    Case("SNA PUs entered after the digits give the limits of the value entered", NodeType::NetworkNode,
         {Put(kSNAPUs, 100),
          Put(kMaxbfruPUs, 5000),
          {kSNAPUs, W::Typing, 3},
          {kSNAPUs, W::Typing, 30},
          {kSNAPUs, W::Left, 300, 100}})
        .Values({{kSNAPUs, 300}, {kMaxbfruPUs, 5000}})
        .Limits({{kMaxbfruPUs, 300, 300 * 255}}),
    Case("MPC major nodes give the addresses only their lower limit, the addresses the buffers",
         NodeType::Subarea, {{kMPCMajorNodes, W::Left, 2}})
        .Values({{kREADAddresses, 2}, {kWRITEAddresses, 2}, {kREADBuffer, 2}, {kWRITEBuffer, 2}})
        .Limits({{kREADAddresses, 2, 999999},
                 {kWRITEAddresses, 2, 999999},
                 {kREADBuffer, 2, 32},
                 {kWRITEBuffer, 2, 32}})
        .Enabled({{kREADAddresses, true}, {kREADBuffer, true}}),
    Case("a node type without subarea support holds TOLVs and their dependant at 0", NodeType::NetworkNode,
         {{kTOLVs, W::Set, 4}})
        .Values({{kTOLVs, 0}, {kMaxbfruTOLVs, 0}})
        .Limits({{kMaxbfruTOLVs, 0, 0}})
        .Enabled({{kMaxbfruTOLVs, false}})
        .Line(-1),
    Case("a trace buffer size of 0 closes its number at 0", NodeType::NetworkNode,
         {{kPIUTraceBuffSize, W::Left, 0}})
        .Values({{kPIUTraceBuffNum, 0}})
        .Limits({{kPIUTraceBuffNum, 0, 255}})
        .Enabled({{kPIUTraceBuffNum, false}}),
    Case("a size typed to 0 closes the number without setting it", NodeType::NetworkNode,
         {{kPIUTraceBuffSize, W::Typing, 0}})
        .Values({{kPIUTraceBuffNum, 4}})
        .Limits({{kPIUTraceBuffNum, 0, 255}})
        .Enabled({{kPIUTraceBuffNum, false}}),
    Case("a size again opens the number at its default", NodeType::NetworkNode,
         {Put(kSAWBuffersSize, 0), {kSAWBuffersSize, W::Left, 3}})
        .Values({{kSAWBuffersNum, 2}})
        .Limits({{kSAWBuffersNum, 2, 255}})
        .Enabled({{kSAWBuffersNum, true}}),
    Case("from one size to another the number stays", NodeType::NetworkNode,
         {Put(kPIUTraceBuffNum, 9), {kPIUTraceBuffSize, W::Left, 16}})
        .Values({{kPIUTraceBuffNum, 9}})
        .Limits({{kPIUTraceBuffNum, 2, 255}})
        .Enabled({{kPIUTraceBuffNum, true}}),
    Case("switched nodes of 0 close their fields at their minimum", NodeType::NetworkNode,
         {Put(kSwitchedNodes, 3), Put(kSwitchedPUs, 5), Put(kDialNumbers, 7), {kSwitchedNodes, W::Left, 0}})
        .Values({{kSwitchedPUs, 0}, {kDialNumbers, 0}})
        .Enabled(
            {{kSwitchedPUs, false}, {kDialNumbers, false}, {kGroupNames, false}, {kPathStatements, false}}),
    Case("switched nodes typed to 0 close the fields and keep their values", NodeType::NetworkNode,
         {Put(kSwitchedNodes, 3), Put(kSwitchedPUs, 5), {kSwitchedNodes, W::Typing, 0}})
        .Values({{kSwitchedPUs, 5}})
        .Enabled({{kSwitchedPUs, false}}),
    Case("dependent LUs raise Defined LUs and give them their default", NodeType::NetworkNode,
         {{kDependentLUs, W::Left, 10}})
        .Values({{kDefinedLUs, 10}})
        .Limits({{kDefinedLUs, 10, 999999}}),
    Case("dependent LUs being typed raise only the minimum", NodeType::NetworkNode,
         {{kDependentLUs, W::Typing, 100}})
        .Values({{kDefinedLUs, 1}})
        .Limits({{kDefinedLUs, 100, 999999}}),
    Case("lowering Defined PUs puts Activated PUs back to the defined count's default", NodeType::NetworkNode,
         {Put(kDefinedPUs, 10), Put(kActivatedPUs, 6), {kDefinedPUs, W::Left, 8, 10}})
        .Values({{kActivatedPUs, 1}})
        .Limits({{kActivatedPUs, 0, 8}}),
    Case("raising Defined PUs leaves Activated PUs", NodeType::NetworkNode,
         {Put(kDefinedPUs, 10), Put(kActivatedPUs, 6), {kDefinedPUs, W::Left, 20, 10}})
        .Values({{kActivatedPUs, 6}})
        .Limits({{kActivatedPUs, 0, 20}}),
    Case("a lowered count being typed waits for the entry", NodeType::NetworkNode,
         {Put(kDefinedPUs, 10), Put(kActivatedPUs, 6), {kDefinedPUs, W::Typing, 4, 10}})
        .Values({{kActivatedPUs, 6}})
        .Limits({{kActivatedPUs, 0, 4}}),
    Case("no defined LUs leave no activated LUs, whatever the default", NodeType::NetworkNode,
         {Put(kDefinedLUs, 10), Put(kActivatedLUs, 6), Put(kDefinedLUs, 0)})
        .Values({{kActivatedLUs, 0}})
        .Limits({{kActivatedLUs, 0, 0}}),
    Case("lowering Defined PUs puts Dynamically defined LUs above them back to their default",
         NodeType::Subarea, {Put(kDefinedPUs, 10), Put(kDynamicallyDefinedLUs, 4), Put(kDefinedPUs, 2)})
        .Values({{kDynamicallyDefinedLUs, 0}})
        .Limits({{kDynamicallyDefinedLUs, 0, 2}}),
    Case("lowering Activated LUs resets Activated dependent LUs although they fit", NodeType::NetworkNode,
         {Put(kDefinedLUs, 20),
          Put(kActivatedLUs, 10),
          Put(kActivatedDependentLUs, 5),
          {kActivatedLUs, W::Left, 8, 10}})
        .Values({{kActivatedDependentLUs, 0}})
        .Limits({{kActivatedDependentLUs, 0, 8}}),
    Case("raising Activated LUs keeps Activated dependent LUs", NodeType::NetworkNode,
         {Put(kDefinedLUs, 20),
          Put(kActivatedLUs, 8),
          Put(kActivatedDependentLUs, 5),
          {kActivatedLUs, W::Left, 12, 8}})
        .Values({{kActivatedDependentLUs, 5}})
        .Limits({{kActivatedDependentLUs, 0, 12}}),
    Case("Activated LUs of 0 are not checked and leave the dependent limit", NodeType::NetworkNode,
         {Put(kDefinedLUs, 20),
          Put(kActivatedLUs, 10),
          Put(kActivatedDependentLUs, 5),
          {kActivatedLUs, W::Left, 0, 10}})
        .Values({{kActivatedLUs, 0}, {kActivatedDependentLUs, 5}})
        .Limits({{kActivatedDependentLUs, 0, 10}}),
    Case(
        "lowering Activated LUs puts LUs w/APPLs above them back to their default", NodeType::NetworkNode,
        {Put(kDefinedLUs, 100), Put(kActivatedLUs, 5), Put(kLUsWithAPPLs, 4), {kActivatedLUs, W::Left, 2, 5}})
        .Values({{kLUsWithAPPLs, 1}})
        .Limits({{kLUsWithAPPLs, 0, 2}}),
    Case("an activated count above the defined one is corrected at once", NodeType::NetworkNode,
         {Put(kDefinedPUs, 10), {kActivatedPUs, W::Typing, 20}})
        .Values({{kActivatedPUs, 10}})
        .Limits({{kActivatedPUs, 0, 10}})
        .Messages({kActivatedPUs}),
    Case("LUs w/APPLs above a bound that did not go below the old value are corrected", NodeType::Subarea,
         {Put(kDefinedLUs, 100), Put(kActivatedLUs, 5), {kLUsWithAPPLs, W::Typing, 8}})
        .Values({{kLUsWithAPPLs, 5}})
        .Limits({{kLUsWithAPPLs, 0, 5}})
        .Messages({kLUsWithAPPLs}),
    Case("Max subarea number waits for the user to leave it", NodeType::Subarea,
         {Put(kCommSubareas, 400),
          {kMaxSubareaNumber, W::Typing, 3},
          {kMaxSubareaNumber, W::Typing, 30},
          {kMaxSubareaNumber, W::Typing, 300},
          {kMaxSubareaNumber, W::Left, 300}})
        .Values({{kMaxSubareaNumber, 300}, {kCommSubareas, 400}})
        .AfterLeaving(false),
    Case("after leaving, Comm. subareas above Max subarea number are corrected", NodeType::Subarea,
         {Put(kCommSubareas, 400),
          {kMaxSubareaNumber, W::Left, 300},
          {kMaxSubareaNumber, W::AfterLeaving, {}}})
        .Values({{kCommSubareas, 300}})
        .Limits({{kCommSubareas, 0, 300}})
        .Messages({kCommSubareas})
        .Line(kCommSubareas),
    Case("an arrow step of Max subarea number is an entry of its own", NodeType::Subarea,
         {Put(kCommSubareas, 300), Put(kMaxSubareaNumber, 300), {kMaxSubareaNumber, W::ArrowUp, 301}})
        .Values({{kCommSubareas, 300}})
        .Limits({{kCommSubareas, 0, 301}}),
    Case("a field checked on leaving takes a value from outside at once", NodeType::Subarea,
         {{kTraceTableSize, W::FromOutside, 10}})
        .Values({{kTraceTableSize, 50}})
        .Messages({kTraceTableSize}),
    Case("a value left below the minimum waits, the entry held", NodeType::NetworkNode,
         {{kPIUTraceBuffNum, W::Left, 1}})
        .Values({{kPIUTraceBuffNum, 1}})
        .AfterLeaving(true),
    Case("the check after leaving corrects it", NodeType::NetworkNode,
         {{kPIUTraceBuffNum, W::Left, 1}, {kPIUTraceBuffNum, W::AfterLeaving, {}}})
        .Values({{kPIUTraceBuffNum, 2}})
        .Messages({kPIUTraceBuffNum})
        .Line(kPIUTraceBuffNum),
    Case("a value above the maximum is corrected while typing", NodeType::NetworkNode,
         {{kPIUTraceBuffNum, W::Typing, 300}})
        .Values({{kPIUTraceBuffNum, 255}})
        .Messages({kPIUTraceBuffNum}),
    Case("a correction after leaving follows the count before the typing", NodeType::NetworkNode,
         {Put(kDependentLUs, 10),
          Put(kDefinedLUs, 40),
          Put(kActivatedLUs, 30),
          {kDefinedLUs, W::Left, 5, 40},
          {kDefinedLUs, W::AfterLeaving, {}, 40}})
        .Values({{kDefinedLUs, 10}, {kActivatedLUs, 10}})
        .Limits({{kActivatedLUs, 0, 10}})
        .Messages({kDefinedLUs})
        .Line(kDefinedLUs),
    Case("a count raised while its typed entry waits follows the count before the typing",
         NodeType::NetworkNode,
         {Put(kDependentLUs, 10),
          Put(kDefinedLUs, 40),
          Put(kActivatedLUs, 30),
          {kDefinedLUs, W::Left, 5, 40},
          {kDependentLUs, W::Set, 10, std::nullopt, {{kDefinedLUs, 40}}}})
        .Values({{kDefinedLUs, 10}, {kActivatedLUs, 10}})
        .Limits({{kActivatedLUs, 0, 10}}),
    Case("DIRSIZE up from 0 gives 1000", NodeType::NetworkNode, {{kDIRSIZE, W::ArrowUp, 1, 0}})
        .Values({{kDIRSIZE, 1000}}),
    Case("DIRSIZE up into the gap gives 0", NodeType::NetworkNode,
         {Put(kDIRSIZE, 500), {kDIRSIZE, W::ArrowUp, 501}})
        .Values({{kDIRSIZE, 0}}),
    Case("DIRSIZE up from 998 stays uncalculated at 999", NodeType::InterchangeNode,
         {Put(kDIRSIZE, 998), {kDIRSIZE, W::ArrowUp, 999}})
        .Values({{kDIRSIZE, 999}})
        .Line(-1),
    Case("DIRSIZE in the gap is put back to its default after leaving", NodeType::NetworkNode,
         {{kDIRSIZE, W::Typing, 999}, {kDIRSIZE, W::Left, 999}, {kDIRSIZE, W::AfterLeaving, {}}})
        .Values({{kDIRSIZE, 0}})
        .Messages({kDIRSIZE})
        .Line(kDIRSIZE),
    Case("No to the session manager question leaves no control blocks", NodeType::NetworkNode,
         {Put(kSessionManagerApplications, 1), Put(kApplicationControlBlocks, 40),
          Put(kSessionManagerApplications, 0)})
        .Values({{kSessionManagerApplications, 0}, {kApplicationControlBlocks, 0}})
        .Enabled({{kApplicationControlBlocks, false}}),
    Case("Yes opens the control blocks", NodeType::NetworkNode, {Put(kSessionManagerApplications, 1)})
        .Values({{kSessionManagerApplications, 1}})
        .Enabled({{kApplicationControlBlocks, true}}),
};

// Every task total as a full calculation of the same values gives it.
void ExpectFullCalculationsTotals(const Estimate& e) {
    // A second estimate with the same node type and fields, calculated from nothing, serves as the
    // reference. It needs no start-up call, as the copied table brings its values along.
    Estimate full;
    full.config = e.config;
    full.fieldlst = e.fieldlst;
    full.RecalculateAll();
    // Common and private storage for each task and for the sum. A new task total has to be added
    // here, or an entry that forgets to update it goes unnoticed.
    const double pairs[][2] = {
        {e.majcommon, full.majcommon},     {e.majprivate, full.majprivate},
        {e.netcommon, full.netcommon},     {e.netprivate, full.netprivate},
        {e.sesscommon, full.sesscommon},   {e.sessprivate, full.sessprivate},
        {e.dyncommon, full.dyncommon},     {e.dynprivate, full.dynprivate},
        {e.appncommon, full.appncommon},   {e.appnprivate, full.appnprivate},
        {e.totalcommon, full.totalcommon}, {e.totalprivate, full.totalprivate},
    };
    // The tolerance allows for totals whose floating point parts were added up in a different
    // order.
    for (const auto& p : pairs) EXPECT_NEAR(p[0], p[1], 1e-6);
}

// Gives text such as "5=3 6=3 " for a failure message, so the whole set of returned values can be
// seen when one of them is wrong.
std::string Named(const std::vector<FieldValue>& v) {
    std::string s;
    for (const FieldValue& f : v) s += std::to_string(f.field) + "=" + std::to_string(f.value) + " ";
    return s;
}

TEST(FieldEntry, EveryCouplingBetweenFields) {
    for (const Case& c : kCases) {
        // Puts the case's name into each failure inside the loop, where the messages otherwise
        // carry just field numbers.
        SCOPED_TRACE(c.name);
        // Each case gets its own estimate, so the order of the table does not matter.
        Estimate e = test::StartedEstimate(c.config);
        // Overwritten by every step, so what earlier steps return is not checked; their effect
        // shows through the estimate alone.
        EntryChanges last;
        for (const Step& s : c.steps) {
            std::vector<FieldValue> typed = s.held;
            // The step's own open entry joins the others in one list, which is how FinishEntry
            // learns the count before the typing. With Defined LUs typed from 40 to 5 and then
            // corrected to 10, the rules can compare 10 with 40 and see a lowered count, where
            // comparing it with 5 would look like a raise.
            if (s.typedFrom) typed.push_back({s.field, *s.typedFrom});
            last = FinishEntry(e, s.field, s.way, s.shown, typed);
        }
        for (const FieldValue& v : c.values)
            EXPECT_EQ(e.fieldlst[static_cast<std::size_t>(v.field)].Value, v.value) << "field " << v.field;
        for (const Limit& l : c.limits) {
            // The limits are checked twice, as stored in the table and as LimitsOf works them out
            // from the estimate, so the two sources cannot drift apart unnoticed.
            const record& r = e.fieldlst[static_cast<std::size_t>(l.field)];
            EXPECT_EQ(r.Min, l.min) << "field " << l.field;
            EXPECT_EQ(r.Max, l.max) << "field " << l.field;
            // The rules give the table the limits the core tells every face.
            const Limits now = LimitsOf(e, l.field);
            EXPECT_EQ(now.min, l.min) << "field " << l.field;
            EXPECT_EQ(now.max, l.max) << "field " << l.field;
        }
        // Availability is read from what the last step returned and not from the estimate, because
        // a window acts on the returned list.
        for (const FieldEnabled& en : c.enabled) {
            const auto it = std::ranges::find_if(last.enabled,
                                                 [&](const FieldEnabled& f) { return f.field == en.field; });
            // Has to be an ASSERT, since the iterator is dereferenced next. It ends the whole
            // test, so the cases after a failing one do not run.
            ASSERT_NE(it, last.enabled.end()) << "field " << en.field;
            EXPECT_EQ(it->enabled, en.enabled) << "field " << en.field;
        }
        std::vector<int> messages;
        for (const RangeCorrection& m : last.messages) messages.push_back(m.field);
        EXPECT_EQ(messages, c.messages);
        EXPECT_EQ(last.checkAfterLeaving, c.checkAfterLeaving);
        EXPECT_EQ(last.holdEntry, c.holdEntry);
        // Unless the case says otherwise, the line shown belongs to the field of the last step.
        // After a correction on leaving the expected field is named in the case, even when it is
        // that same field.
        EXPECT_EQ(last.lineField, c.lineField == -2 ? c.steps.back().field : c.lineField);
        // What the entry returns is what the estimate holds: every limit, every value shown.
        for (const FieldLimits& l : last.limits) {
            const record& r = e.fieldlst[static_cast<std::size_t>(l.field)];
            EXPECT_EQ(l.limits.min, r.Min) << "field " << l.field;
            EXPECT_EQ(l.limits.max, r.Max) << "field " << l.field;
        }
        // A returned value has to be the final one: a value that a later rule of the same entry
        // replaced would fail here.
        for (const FieldValue& v : last.values)
            EXPECT_EQ(e.fieldlst[static_cast<std::size_t>(v.field)].Value, v.value) << Named(last.values);
        // The calculations followed every value the entry changed.
        ExpectFullCalculationsTotals(e);
    }
}

// The range messages come in the order the corrections were made: a correction is an entry
// of its own, and the message of a value it moved comes before its own.
TEST(FieldEntry, AMessageFollowsTheRulesItsCorrectionRan) {
    Estimate e = test::StartedEstimate(NodeType::Subarea);
    // Has to come first, while Max subarea number still allows 400; the entry below then leaves it
    // above the new maximum.
    FinishEntry(e, kCommSubareas, W::Set, 400);
    // The 100 is below the minimum and becomes 255. That correction lowers the maximum of Comm.
    // subareas to 255, so its 400 is corrected as well, and its message is added before the outer
    // one. A value from outside does not wait for the field to be left, so one call does it all.
    const EntryChanges c = FinishEntry(e, kMaxSubareaNumber, W::FromOutside, 100);
    // An ASSERT, because the two elements are indexed below.
    ASSERT_EQ(c.messages.size(), 2u);
    EXPECT_EQ(c.messages[0].field, kCommSubareas);
    EXPECT_EQ(c.messages[0].corrected, 255);
    EXPECT_EQ(c.messages[1].field, kMaxSubareaNumber);
    EXPECT_EQ(c.messages[1].corrected, 255);
    EXPECT_EQ(e.fieldlst[kCommSubareas].Value, 255);
}

// A capture's value is the one the rules follow for one entry of the fields that always
// kept it, whatever the field shows.
TEST(FieldEntry, AValueFromACaptureIsNotReadBackOnce) {
    Estimate e = test::StartedEstimate(NodeType::NetworkNode);
    e.fieldlst[kQ58s].Value = 5;
    // Marks the 5 as coming from a capture. Both members are written directly, since an entry
    // through FinishEntry would run the rules already.
    e.fieldlst[kQ58s].hostdata = 1;
    // The field shows 3 but the captured 5 wins: it stays as the value, gives XCA major nodes
    // their minimum, and the mark is used up.
    const EntryChanges c = FinishEntry(e, kQ58s, W::Set, 3);
    EXPECT_EQ(e.fieldlst[kQ58s].Value, 5);
    EXPECT_EQ(e.fieldlst[kQ58s].hostdata, 0);
    EXPECT_EQ(e.fieldlst[kXCAMajorNodes].Min, 5);
    // The returned values leave the field out, so the window is not told that the estimate kept 5
    // while it shows 3.
    EXPECT_TRUE(std::ranges::none_of(c.values, [](const FieldValue& v) { return v.field == kQ58s; }));
    // The same entry again, now with the mark cleared, takes the 3 that is shown.
    FinishEntry(e, kQ58s, W::Set, 3);
    EXPECT_EQ(e.fieldlst[kQ58s].Value, 3);
}

// As a window has shown its fields, a node type without subarea support holds the
// subarea-only counts, and every field of the window is told whether it is available.
TEST(FieldEntry, AShownWindowTakesTheNodeTypesHolds) {
    for (NodeType config : test::kAllConfigs) {
        // Printing a node type here relies on the stream operator from the fixture header.
        SCOPED_TRACE(config);
        Estimate e = test::StartedEstimate(config);
        // Written past the rules, so that WindowShown meets values that a node type without
        // subarea support must not keep.
        for (int n : {kTOLVs, kCommSubareas}) e.fieldlst[static_cast<std::size_t>(n)].Value = 4;
        const EntryChanges c = WindowShown(e, Frame::Major);
        const bool subarea = HasSubareaSupport(config);
        for (int n : {kTOLVs, kCommSubareas})
            EXPECT_EQ(e.fieldlst[static_cast<std::size_t>(n)].Value, subarea ? 4 : 0);
        // Showing the window does not pull the dependant along as leaving TOLVs would: with TOLVs
        // at 4 it stays at its starting 1, and it drops to 0 where the node type holds both.
        EXPECT_EQ(e.fieldlst[kMaxbfruTOLVs].Value, subarea ? 1 : 0);
        EXPECT_EQ(c.enabled.size(), MAJind.size() - 1);  // every count; the answer has no field
    }
}

TEST(FieldEntry, AvailabilityFollowsTheMainFieldsAndTheNodeType) {
    struct Check {
        NodeType config;
        std::vector<FieldValue> values;
        int field;
        bool enabled;
    };
    // A dependant may need more than one condition. READ buffers stay closed with no MPC major
    // nodes even if READ addresses are 3, and also with one MPC major node and 0 addresses; they
    // open when both are at least 1. The node type comes before the value: 2 TOLVs open nothing on
    // an end node.
    const Check checks[] = {
        {NodeType::Subarea, {{kTOLVs, 2}}, kMaxbfruTOLVs, true},
        {NodeType::Subarea, {{kTOLVs, 0}}, kMaxbfruTOLVs, false},
        {NodeType::EndNode, {{kTOLVs, 2}}, kMaxbfruTOLVs, false},
        {NodeType::MigrationDataHost, {}, kCommSubareas, false},
        {NodeType::InterchangeNode, {}, kCommSubareas, true},
        {NodeType::NetworkNode, {{kQ58s, 1}, {kXCAMajorNodes, 0}}, kQ58Lines, true},  // Q58s open Q58 lines
        {NodeType::NetworkNode, {{kQ58s, 0}}, kQ58Lines, false},
        {NodeType::InterchangeNode,
         {{kMPCMajorNodes, 0}, {kREADAddresses, 3}},
         kREADBuffer,
         false},  // through READ addresses
        {NodeType::InterchangeNode, {{kMPCMajorNodes, 1}, {kREADAddresses, 0}}, kREADBuffer, false},
        {NodeType::InterchangeNode, {{kMPCMajorNodes, 1}, {kREADAddresses, 1}}, kREADBuffer, true},
        {NodeType::NetworkNode, {{kSAWBuffersSize, 0}}, kSAWBuffersNum, false},
        {NodeType::NetworkNode, {{kSwitchedNodes, 1}}, kPathStatements, true},
        {NodeType::NetworkNode, {{kSessionManagerApplications, 0}}, kApplicationControlBlocks, false},
        {NodeType::NetworkNode, {}, kActivatedPUs, true},
    };
    for (const Check& c : checks) {
        Estimate e = test::StartedEstimate(c.config);
        // No entry is run, so IsEnabled has to work from the values as they stand and not from the
        // outcome of an earlier entry.
        for (const FieldValue& v : c.values) e.fieldlst[static_cast<std::size_t>(v.field)].Value = v.value;
        EXPECT_EQ(IsEnabled(e, c.field), c.enabled) << "field " << c.field << " config " << c.config;
    }
}

// A switch of node type changes the subarea-only fields with their dependants, whether or
// not a window shows them, and the totals follow.
TEST(FieldEntry, ASwitchOfSubareaSupportOpensOrClosesTheSubareaFields) {
    Estimate e = test::StartedEstimate(NodeType::Subarea);
    // Starts from a value other than the default, so the closing has something to clear and the
    // reopening can be told from a restored value.
    FinishEntry(e, kTOLVs, W::Set, 3);
    e.config = NodeType::NetworkNode;
    // The node type is changed first and the fields are brought in line afterwards; the second
    // argument repeats whether the new type has subarea support.
    EntryChanges c = SubareaSupportChanged(e, false, true);
    // The three main counts together with their dependants, TOLVs with one and CTCs with two;
    // Comm. subareas have none in this list.
    for (int n : {kTOLVs, kMaxbfruTOLVs, kCTCs, kMaxbfruCTCs, kMaxbfruXCTCs, kCommSubareas}) {
        EXPECT_EQ(e.fieldlst[static_cast<std::size_t>(n)].Value, 0) << n;
        // The default goes to 0 too, so putting a closed field back to its default cannot bring a
        // count back.
        EXPECT_EQ(e.fieldlst[static_cast<std::size_t>(n)].Default, 0) << n;
        EXPECT_FALSE(IsEnabled(e, n)) << n;
    }
    // Looks at the returned list as well as the estimate: no field may be reported as open after
    // support was switched off.
    EXPECT_EQ(std::ranges::count_if(c.enabled, [](const FieldEnabled& f) { return f.enabled; }), 0);
    e.config = NodeType::InterchangeNode;
    c = SubareaSupportChanged(e, true, true);
    for (int n : {kTOLVs, kMaxbfruTOLVs, kCTCs, kMaxbfruCTCs, kMaxbfruXCTCs, kCommSubareas}) {
        // Reopened fields start again at 1. The 3 TOLVs entered before the first switch are not
        // remembered.
        EXPECT_EQ(e.fieldlst[static_cast<std::size_t>(n)].Value, 1) << n;
        EXPECT_TRUE(IsEnabled(e, n)) << n;
    }
    // The limits follow the reopening as well: 1 TOLV gives its dependant a minimum of 1, where
    // the closed field had 0.
    EXPECT_EQ(e.fieldlst[kMaxbfruTOLVs].Min, 1);
    // (The switch itself recalculates the tasks whose figures follow the node type.)
    Estimate full;
    full.config = e.config;
    full.fieldlst = e.fieldlst;
    // Just the major task is calculated on the copy, so just its two totals can be compared.
    full.InitCalcMajor();
    EXPECT_NEAR(e.majcommon, full.majcommon, 1e-6);
    EXPECT_NEAR(e.majprivate, full.majprivate, 1e-6);
}

}  // namespace
}  // namespace kalmir
