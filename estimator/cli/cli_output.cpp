#include "cli_output.h"

#include <nlohmann/json.hpp>

#include "breakdown.h"
#include "config_texts.h"
#include "format.h"
#include "node_type.h"
#include "string_table.h"
#include "task_texts.h"

namespace kalmir::cli {
namespace {

using Json = nlohmann::ordered_json;

struct TaskTotals {
    const char* key;
    int task;
    double common, priv;
};

std::vector<TaskTotals> TasksOf(const Estimate& e) {
    return {{"major", TASK_MAJOR, e.majcommon, e.majprivate},
            {"network", TASK_NETWORK, e.netcommon, e.netprivate},
            {"session", TASK_SESSION, e.sesscommon, e.sessprivate},
            {"dynamic", TASK_DYNAMIC, e.dyncommon, e.dynprivate},
            {"appn", TASK_APPN, e.appncommon, e.appnprivate}};
}

double FigureOf(const Estimate& e, int id) {
    for (const auto& f : BreakdownFigures(e))
        if (f.id == id) return f.kilobytes;
    return 0;
}

std::string Pad(std::string_view s, std::size_t width) {
    std::string out(s);
    if (out.size() < width) out.append(width - out.size(), ' ');
    return out;
}

std::string PadLeft(std::string_view s, std::size_t width) {
    std::string out(s);
    if (out.size() < width) out.insert(0, width - out.size(), ' ');
    return out;
}

}  // namespace

std::string TotalsText(const Estimate& e) {
    namespace bt = breakdown_text;
    std::string out = e.OverallTotalsLine() + "\n";
    out += std::string(FindConfigText(e.config)->configLine) + "\n\n";
    for (const auto& t : TasksOf(e)) {
        // A Subarea node has no APPN task: its totals hold fixed amounts instead.
        if (t.task == TASK_APPN && !HasAPPNTask(e.config)) continue;
        out += Pad(kTaskNames[static_cast<std::size_t>(t.task)], 24) + Estimate::TaskTotalsLine(t.common, t.priv) + "\n";
    }

    out += "\n" + Pad(bt::kTitle, 26) + PadLeft(bt::kCommonStorage, 16) + PadLeft(bt::kPrivateStorage, 18) + "\n";
    struct Row {
        std::string_view group, line;
        int common, priv;
    };
    const Row rows[] = {
        {bt::kAbove16, bt::kConstant, 18045, 18085}, {"", bt::kDynamic, 18025, 18065},
        {"", bt::kTotal, 18155, 18175},              {bt::kBelow16, bt::kConstant, 18035, 18075},
        {"", bt::kDynamic, 18015, 18055},            {"", bt::kTotal, 18165, 18185},
        {bt::kGrandTotal, "", 18485, 18495},
    };
    for (const Row& r : rows) {
        out += Pad(r.group, 14) + Pad(r.line, 12) + PadLeft(BreakdownText(FigureOf(e, r.common)), 16) +
               PadLeft(BreakdownText(FigureOf(e, r.priv)), 18) + "\n";
    }

    out += "\n" + std::string(bt::kDasd) + "\n";
    out += Pad(bt::kDatabaseName, 15) + Pad(bt::kRecfm, 7) + Pad(bt::kLrecl, 7) + Pad(bt::kBlksize, 9) +
           std::string(bt::kBlocks) + "\n";
    const double blocks[3] = {e.DSDBtotal, e.DSDBtotal, e.TRSDBtotal};
    for (std::size_t i = 0; i < 3; ++i) {
        out += Pad(bt::kDatabases[i], 15) + Pad(bt::kRecfmValue, 7) + Pad(bt::kLreclValue, 7) +
               Pad(bt::kBlksizeValue, 9) + BlockText(blocks[i]) + "\n";
    }
    return out;
}

std::string TotalsJson(const Estimate& e) {
    Json j;
    j["config"] = e.config;
    j["node_type"] = FindConfigText(e.config)->nodeType;
    j["using_defaults"] = e.UsingDefaults == 1;
    j["totals_line"] = e.OverallTotalsLine();
    Json tasks = Json::object();
    for (const auto& t : TasksOf(e)) tasks[t.key] = {{"common", t.common}, {"private", t.priv}};
    j["tasks"] = tasks;
    j["total"] = {{"common", e.totalcommon}, {"private", e.totalprivate}};
    j["breakdown"] = {{"common_above", e.ctotal},        {"common_below", e.ctotalb},
                      {"private_above", e.ptotal},       {"private_below", e.ptotalb},
                      {"common_dynamic", e.dyncommon},   {"private_dynamic", e.dynprivate},
                      {"dsdb_blocks", static_cast<std::int64_t>(e.DSDBtotal)},
                      {"trsdb_blocks", static_cast<std::int64_t>(e.TRSDBtotal)}};
    return j.dump(2) + "\n";
}

std::vector<FieldRow> WindowFields(std::uint16_t config) {
    std::vector<FieldRow> rows;
    for (Frame f : TaskFrames(config))
        for (int n : FrameFields(f)) rows.push_back({n, TaskOfFrame(f)});
    return rows;
}

std::string FieldsText(const Estimate& e) {
    std::string out = PadLeft("Field", 5) + "  " + Pad("Task", 23) + Pad("Label", 50) + PadLeft("Value", 11) +
                      PadLeft("Min", 11) + PadLeft("Max", 11) + PadLeft("Default", 11) + PadLeft("Storage K", 14) + "\n";
    for (const FieldRow& row : WindowFields(e.config)) {
        const record& r = e.fieldlst[static_cast<std::size_t>(row.field)];
        const std::string storage = r.Storage == kNoStorage ? "-" : FixedHalfUp(r.Storage, 2);
        out += PadLeft(std::to_string(row.field), 5) + "  " + Pad(kTaskNames[static_cast<std::size_t>(row.task)], 23) +
               Pad(LoadString(kLabelBase + row.field), 50) + PadLeft(std::to_string(r.Value), 11) +
               PadLeft(std::to_string(r.Min), 11) + PadLeft(std::to_string(r.Max), 11) +
               PadLeft(std::to_string(r.Default), 11) + PadLeft(storage, 14) + "\n";
    }
    return out;
}

std::string FieldsJson(const Estimate& e) {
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
        f["storage"] = r.Storage == kNoStorage ? Json(nullptr) : Json(r.Storage);
        f["equation"] = e.EquationLine(row.field);
        list.push_back(std::move(f));
    }
    return list.dump(2) + "\n";
}

}  // namespace kalmir::cli
