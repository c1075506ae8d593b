/*
 * Renders an estimate as text or JSON, for its totals and for the input fields of its node type.
 * Each renderer takes the estimate as const and returns a finished string, leaving the writing to
 * the caller, so values must be set and calculated before the call. The text forms build their
 * columns with Pad and PadLeft. The JSON forms use an ordered JSON type, so keys come out in the
 * order they are assigned.
 */
#include "cli_output.h"

#include <nlohmann/json.hpp>

#include "breakdown.h"
#include "capacity_texts.h"
#include "config_texts.h"
#include "format.h"
#include "node_type.h"
#include "string_table.h"
#include "task_texts.h"

namespace kalmir::cli {
namespace {

namespace ct = capacity_text;
using Json = nlohmann::ordered_json;

}  // namespace

// Longer text is returned whole, never cut, so a long label pushes the later columns right instead
// of losing characters. The width counts bytes: Pad("ab", 5) gives ab and three blanks.
std::string Pad(std::string_view s, std::size_t width) {
    std::string out(s);
    if (out.size() < width) out.append(width - out.size(), ' ');
    return out;
}

// Blanks in front line numbers up at their last digit: PadLeft("42", 5) gives three blanks and 42.
std::string PadLeft(std::string_view s, std::size_t width) {
    std::string out(s);
    if (out.size() < width) out.insert(0, width - out.size(), ' ');
    return out;
}

std::string TotalsText(const Estimate& e) {
    namespace bt = breakdown_text;
    std::string out = e.OverallTotalsLine() + "\n";
    // The pointer is used without a check, so e.config must be a node type that FindConfigText has
    // an entry for.
    out += std::string(FindConfigText(e.config)->configLine) + "\n\n";
    // A Subarea node has no APPN task: its totals hold fixed amounts instead.
    for (const TaskStorage& t : TasksOfNodeType(e)) {
        out += Pad(kTaskNames[static_cast<std::size_t>(t.task)], 24) +
               Estimate::TaskTotalsLine(t.common, t.priv) + "\n";
    }

    // The title spans both name columns of the rows below: 26 is 14 for the group plus 12 for the
    // line, so these widths change together.
    out += "\n" + Pad(bt::kTitle, 26) + PadLeft(bt::kCommonStorage, 16) + PadLeft(bt::kPrivateStorage, 18) +
           "\n";
    // The pointer to member lets one row pick the same part out of the common and the private
    // split.
    struct Row {
        std::string_view group, line;
        double StorageSplit::*part;
    };
    // An empty group still pads to 14 blanks, so a group's name stands only on the first of its
    // three lines.
    const Row rows[] = {
        {bt::kAbove16, bt::kConstant, &StorageSplit::aboveConstant},
        {"", bt::kDynamic, &StorageSplit::aboveDynamic},
        {"", bt::kTotal, &StorageSplit::aboveTotal},
        {bt::kBelow16, bt::kConstant, &StorageSplit::belowConstant},
        {"", bt::kDynamic, &StorageSplit::belowDynamic},
        {"", bt::kTotal, &StorageSplit::belowTotal},
        {bt::kGrandTotal, "", &StorageSplit::total},
    };
    const StorageBreakdown b = BreakdownOf(e);
    for (const Row& r : rows) {
        out += Pad(r.group, 14) + Pad(r.line, 12) + PadLeft(BreakdownText(b.common.*r.part), 16) +
               PadLeft(BreakdownText(b.priv.*r.part), 18) + "\n";
    }

    out += "\n" + std::string(bt::kDasd) + "\n";
    out += Pad(bt::kDatabaseName, 15) + Pad(bt::kRecfm, 7) + Pad(bt::kLrecl, 7) + Pad(bt::kBlksize, 9) +
           std::string(bt::kBlocks) + "\n";
    // The first two databases share one block count. The order has to match bt::kDatabases.
    const double blocks[3] = {b.dsdbBlocks, b.dsdbBlocks, b.trsdbBlocks};
    for (std::size_t i = 0; i < 3; ++i) {
        out += Pad(bt::kDatabases[i], 15) + Pad(bt::kRecfmValue, 7) + Pad(bt::kLreclValue, 7) +
               Pad(bt::kBlksizeValue, 9) + BlockText(blocks[i]) + "\n";
    }
    return out;
}

std::string TotalsJson(const Estimate& e) {
    Json j;
    j["config"] = CodeOf(e.config);
    j["node_type"] = FindConfigText(e.config)->nodeType;
    j["using_defaults"] = e.UsingDefaults == 1;
    j["totals_line"] = e.OverallTotalsLine();
    Json tasks = Json::object();
    for (const TaskStorage& t : TasksOfNodeType(e))
        tasks[ct::kCsvTaskKey[static_cast<std::size_t>(t.task)]] = {{"common", t.common},
                                                                    {"private", t.priv}};
    j["tasks"] = tasks;
    if (IsSubareaNode(e.config)) {
        const FixedAmounts fixed = FixedAmountsOf(e);
        j[ct::kFixedKey] = {{"common", fixed.common}, {"private", fixed.priv}};
    }
    j["total"] = {{"common", e.totalcommon}, {"private", e.totalprivate}};
    const StorageBreakdown b = BreakdownOf(e);
    // The dynamic amounts are the above part alone; the below part appears only in the text table.
    // Block counts are held as double, and the cast makes them print as integers, 12 and not 12.0.
    j["breakdown"] = {{"common_above", b.common.aboveTotal},
                      {"common_below", b.common.belowTotal},
                      {"private_above", b.priv.aboveTotal},
                      {"private_below", b.priv.belowTotal},
                      {"common_dynamic", b.common.aboveDynamic},
                      {"private_dynamic", b.priv.aboveDynamic},
                      {"dsdb_blocks", static_cast<std::int64_t>(b.dsdbBlocks)},
                      {"trsdb_blocks", static_cast<std::int64_t>(b.trsdbBlocks)}};
    return j.dump(2) + "\n";
}

std::string FieldsText(const Estimate& e) {
    std::string out = PadLeft("Field", 5) + "  " + Pad("Task", 23) + Pad("Label", 50) + PadLeft("Value", 11) +
                      PadLeft("Min", 11) + PadLeft("Max", 11) + PadLeft("Default", 11) +
                      PadLeft("Storage K", 14) + "\n";
    for (const FieldRow& row : WindowFields(e.config)) {
        // The field number is both the index into fieldlst and the offset from kLabelBase to the
        // label.
        const record& r = e.fieldlst[static_cast<std::size_t>(row.field)];
        // kNoStorage is a marker, not an amount, so it is tested before any formatting.
        const std::string storage = r.Storage == kNoStorage ? "-" : FixedHalfUp(r.Storage, 2);
        out += PadLeft(std::to_string(row.field), 5) + "  " +
               Pad(kTaskNames[static_cast<std::size_t>(row.task)], 23) +
               Pad(LoadString(kLabelBase + row.field), 50) + PadLeft(std::to_string(r.Value), 11) +
               PadLeft(std::to_string(r.Min), 11) + PadLeft(std::to_string(r.Max), 11) +
               PadLeft(std::to_string(r.Default), 11) + PadLeft(storage, 14) + "\n";
    }
    return out;
}

std::string FieldsJson(const Estimate& e) {
    // Made an array at once, so that an empty list prints as [] and not as null.
    Json list = Json::array();
    for (const FieldRow& row : WindowFields(e.config)) {
        const record& r = e.fieldlst[static_cast<std::size_t>(row.field)];
        Json f;
        f["field"] = row.field;
        f["label"] = LoadString(kLabelBase + row.field);
        f["task"] = kTaskNames[static_cast<std::size_t>(row.task)];
        f["value"] = r.Value;
        f["min"] = r.Min;
        f["max"] = r.Max;
        f["default"] = r.Default;
        // JSON carries the unrounded storage, where the text form shows two decimals.
        f["storage"] = r.Storage == kNoStorage ? Json(nullptr) : Json(r.Storage);
        f["equation"] = e.EquationLine(row.field);
        list.push_back(std::move(f));
    }
    return list.dump(2) + "\n";
}

}  // namespace kalmir::cli
