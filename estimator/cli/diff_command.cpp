/*
 * Compares two estimates and writes their differences as text or JSON. RunDiffCommand loads one
 * Side for each file, collects the field values that differ, lets AmountChanges pair up the
 * storage amounts and hands both lists to Text or JsonText. The status follows from field values
 * and node types alone; the amounts are shown but do not decide it. Loading comes before any
 * output, so a file that cannot be used ends the command by exception with nothing written.
 */
#include "diff_command.h"

#include <nlohmann/json.hpp>

#include "breakdown.h"
#include "capacity_texts.h"
#include "cli_inputs.h"
#include "cli_output.h"
#include "config_texts.h"
#include "field_table.h"
#include "format.h"
#include "planning_texts.h"
#include "string_table.h"
#include "sweep.h"
#include "task_texts.h"

namespace kalmir::cli {
namespace {

namespace ct = capacity_text;
using Json = nlohmann::ordered_json;

// One input of the comparison. The path is kept as given, because it heads the output and marks
// the warnings.
struct Side {
    std::string path;
    DataFileKind kind;
    Estimate estimate;
};

struct FieldChange {
    int field;
    std::int32_t a, b;
};

// One amount of the comparison: a task's (or the fixed amounts', or the overall) common or
// private storage on both sides.
struct AmountChange {
    std::string_view name;  // the row's name
    std::string key;        // its JSON name
    bool common;
    double a, b;
};

// What each side's overall totals are made of: the node type's tasks and, for a Subarea
// node, the fixed amounts that take the place of the APPN task.
std::vector<AmountChange> AmountChanges(const Estimate& a, const Estimate& b) {
    std::vector<AmountChange> out;
    // A task that the side's node type does not have counts as 0, so a comparison across node
    // types still gets a row with both columns filled.
    auto task = [](const Estimate& e, int t, bool common) {
        for (const TaskStorage& s : TasksOfNodeType(e))
            if (s.task == t) return common ? s.common : s.priv;
        return 0.0;
    };
    // Two Subarea nodes give only the fixed amounts and two other nodes only the APPN task; a
    // mixed pair sets both flags and gets both kinds of row.
    const bool subarea = IsSubareaNode(a.config) || IsSubareaNode(b.config);
    const bool appn = !IsSubareaNode(a.config) || !IsSubareaNode(b.config);
    // Each task gives two rows, common and then private, under the same key; JsonText joins them
    // again by that key.
    for (int t = TASK_MAJOR; t <= TASK_APPN; ++t) {
        if (t == TASK_APPN && !appn) continue;
        const std::string key(ct::kCsvTaskKey[static_cast<std::size_t>(t)]);
        for (bool common : {true, false})
            out.push_back({kTaskNames[static_cast<std::size_t>(t)], key, common, task(a, t, common),
                           task(b, t, common)});
    }
    if (subarea) {
        auto fixed = [](const Estimate& e, bool common) {
            const FixedAmounts f = FixedAmountsOf(e);
            return common ? f.common : f.priv;
        };
        for (bool common : {true, false})
            out.push_back(
                {ct::kFixedAmounts, std::string(ct::kFixedKey), common, fixed(a, common), fixed(b, common)});
    }
    // The overall totals are taken from the estimates themselves, not summed from the rows above.
    out.push_back({ct::kTotal, "total", true, a.totalcommon, b.totalcommon});
    out.push_back({ct::kTotal, "total", false, a.totalprivate, b.totalprivate});
    return out;
}

// The change is measured against a, so there is no percentage when a is 0. From 200 to 250 it is
// 50 / 200 * 100 = 25; from 250 to 200 it is -20.
std::optional<double> Percent(double a, double b) {
    if (a == 0) return std::nullopt;
    return (b - a) / a * 100.0;
}

// The plus is decided on v before rounding, and zero gets no sign.
std::string Signed(double v, int decimals) {
    std::string s = FixedHalfUp(v, decimals);
    if (v > 0) s.insert(0, "+");
    return s;
}

// The switch has no default, so a compiler can warn when a new kind is added. HostData leaves the
// switch for the last return, which also gives the function a result on every path.
std::string_view KindName(DataFileKind k) {
    switch (k) {
        case DataFileKind::UserData: return ct::kKindUserData;
        case DataFileKind::EstimateJson: return planning_text::kKindName[1];
        case DataFileKind::HostData: break;
    }
    return ct::kKindHostData;
}

std::string Text(const Side& a, const Side& b, const std::vector<FieldChange>& fields,
                 const std::vector<AmountChange>& amounts, bool same) {
    std::string out;
    for (const Side* s : {&a, &b})
        out += std::string(s == &a ? ct::kDiffA : ct::kDiffB) + ": " + s->path + " (" +
               std::string(KindName(s->kind)) + ")\n";
    out += Format(ct::kDiffNodeTypes, FindConfigText(a.estimate.config)->nodeType,
                  FindConfigText(b.estimate.config)->nodeType) +
           "\n";
    // Text stops here for equal estimates, while JsonText writes its totals even then.
    if (same) return out + std::string(ct::kDiffSame) + "\n";

    out += "\n";
    if (fields.empty()) {
        out += std::string(ct::kDiffNoFields) + "\n";
    } else {
        out += std::string(ct::kDiffFieldsHead) + "\n";
        out += PadLeft(ct::kDiffField, 5) + "  " + Pad(ct::kDiffLabel, 50) + PadLeft(ct::kDiffA, 11) +
               PadLeft(ct::kDiffB, 11) + PadLeft(ct::kDiffChange, 12) + "\n";
        for (const FieldChange& f : fields) {
            // Widened to 64 bits before subtracting, because the difference of two 32-bit values
            // may not fit in 32: 2000000000 less -2000000000 is 4000000000.
            const std::int64_t change = std::int64_t{f.b} - f.a;
            out += PadLeft(std::to_string(f.field), 5) + "  " + Pad(LoadString(kLabelBase + f.field), 50) +
                   PadLeft(std::to_string(f.a), 11) + PadLeft(std::to_string(f.b), 11) +
                   PadLeft((change > 0 ? "+" : "") + std::to_string(change), 12) + "\n";
        }
    }

    out += "\n" + Pad(ct::kDiffTotalsHead, 32) + PadLeft(ct::kDiffA, 14) + PadLeft(ct::kDiffB, 14) +
           PadLeft(ct::kDiffChange, 14) + PadLeft(ct::kDiffPercent, 10) + "\n";
    for (const AmountChange& m : amounts) {
        const std::string name =
            std::string(m.name) + " " + std::string(m.common ? ct::kCommon : ct::kPrivate);
        const auto pct = Percent(m.a, m.b);
        out += Pad(name, 32) + PadLeft(FixedHalfUp(m.a, 2), 14) + PadLeft(FixedHalfUp(m.b, 2), 14) +
               PadLeft(Signed(m.b - m.a, 2), 14) +
               PadLeft(pct ? Signed(*pct, 2) : std::string(ct::kDiffNoPercent), 10) + "\n";
    }
    return out;
}

std::string JsonText(const Side& a, const Side& b, const std::vector<FieldChange>& fields,
                     const std::vector<AmountChange>& amounts, bool same) {
    Json j;
    for (const Side* s : {&a, &b}) {
        // The address tells which side this is, so the loop must go over pointers to a and b and
        // not over copies.
        j[s == &a ? "a" : "b"] = {{"file", s->path},
                                  {"kind", KindName(s->kind)},
                                  {"config", CodeOf(s->estimate.config)},
                                  {"node_type", FindConfigText(s->estimate.config)->nodeType}};
    }
    j["same"] = same;
    Json list = Json::array();
    for (const FieldChange& f : fields)
        list.push_back({{"field", f.field},
                        {"label", LoadString(kLabelBase + f.field)},
                        {"a", f.a},
                        {"b", f.b},
                        {"change", std::int64_t{f.b} - f.a}});
    j["fields"] = std::move(list);
    Json totals = Json::object();
    for (const AmountChange& m : amounts) {
        const auto pct = Percent(m.a, m.b);
        // The common and private rows share one key, so the second row adds to the object the
        // first one made and sets the same name again.
        totals[m.key]["name"] = m.name;
        totals[m.key][m.common ? "common" : "private"] = {
            {"a", m.a}, {"b", m.b}, {"change", m.b - m.a}, {"percent", pct ? Json(*pct) : Json(nullptr)}};
    }
    j["totals"] = std::move(totals);
    return j.dump(2) + "\n";
}

}  // namespace

// The parser keeps references to the members of o and fills them during parsing, so o has to
// outlive app.parse.
CLI::App* AddDiffCommand(CLI::App& app, DiffOptions& o) {
    CLI::App* c = app.add_subcommand("diff", std::string(ct::kDiffHelp));
    c->add_option("A", o.a, std::string(ct::kDiffAHelp))->required();
    c->add_option("B", o.b, std::string(ct::kDiffBHelp))->required();
    o.command = c;
    return c;
}

int RunDiffCommand(const DiffOptions& o, std::optional<NodeType> config, bool json, std::ostream& out,
                   const WarnFunction& warn) {
    // Standard input can be read once only: a second read would find it empty.
    if (o.a == "-" && o.b == "-") throw UsageError(std::string(ct::kDiffStandardInputTwice));
    // UserData is only a starting value; the load below replaces it with the kind found.
    Side a{o.a, DataFileKind::UserData, Estimate{}}, b{o.b, DataFileKind::UserData, Estimate{}};
    for (Side* s : {&a, &b}) {
        // With two files, every warning says which one it is about.
        const WarnFunction sideWarn = [&](const std::string& m) {
            // A message that already starts with the path and a colon goes through unchanged, so
            // the path is not doubled: for a.dat, "x" becomes "a.dat: x" and "a.dat: x" stays.
            warn(m.rfind(s->path + ":", 0) == 0 ? m : s->path + ": " + m);
        };
        // --config is there for a capture without a node type; a user data file has its own.
        s->kind = LoadDataFile(s->estimate, s->path, config, sideWarn);
    }

    std::vector<FieldChange> fields;
    // Only Value is compared; differing limits, defaults or storage do not make a field a change.
    // The list follows the order of FieldDefs.
    for (const FieldDef& f : FieldDefs()) {
        const auto i = static_cast<std::size_t>(f.n);
        if (a.estimate.fieldlst[i].Value != b.estimate.fieldlst[i].Value)
            fields.push_back({f.n, a.estimate.fieldlst[i].Value, b.estimate.fieldlst[i].Value});
    }
    // Two node types can hold equal field values, so an empty list alone does not mean the same
    // estimate.
    const bool same = fields.empty() && a.estimate.config == b.estimate.config;
    const std::vector<AmountChange> amounts = AmountChanges(a.estimate, b.estimate);
    out << (json ? JsonText(a, b, fields, amounts, same) : Text(a, b, fields, amounts, same));
    return same ? 0 : 1;
}

}  // namespace kalmir::cli
