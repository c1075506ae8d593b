/*
 * Runs one field through a range of values and writes a row of totals for each, as a text table,
 * CSV or JSON. CheckSweepOptions must run after parsing and before RunSweepCommand, since it turns
 * the option texts into the numbers that the sweep uses. RunSweep hands over the rows one at a
 * time; each is formatted into a string buffer that is written out in large pieces. The heading
 * waits for the first row, because it depends on the configuration of that row's estimate.
 */
#include "sweep_command.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <nlohmann/json.hpp>

#include "breakdown.h"
#include "capacity_texts.h"
#include "cli_output.h"
#include "config_texts.h"
#include "field_ids.h"
#include "field_table.h"
#include "format.h"
#include "node_type.h"
#include "string_table.h"
#include "sweep.h"
#include "validation.h"

namespace kalmir::cli {
namespace {

namespace ct = capacity_text;
using Json = nlohmann::ordered_json;

// Width of a figure column, shared by the headings and the rows so that they line up.
constexpr std::size_t kColumn = 11;

// Builds the title, a line of group names and a line of column headings. The groups must follow
// the order in which ForEachRowAmount visits the amounts, two amounts to a group.
std::string TableHead(const Estimate& e, int field) {
    std::string out =
        Format(ct::kTableTitle, field, LoadString(kLabelBase + field), FindConfigText(e.config)->nodeType) +
        "\n";
    // Blank space above the requested and used value columns, which belong to no group.
    std::string groups(2 * kColumn, ' ');
    // A group spans two columns, 22 characters: two blanks, the name, and blanks up to the end. A
    // name of 5 gets 15 blanks after it. The min keeps the unsigned subtraction from wrapping when
    // a name is longer than 20.
    auto group = [&](std::string_view name) {
        groups += "  ";
        groups += name;
        groups.append(2 * kColumn - 2 - std::min(name.size(), 2 * kColumn - 2), ' ');
    };
    group(ct::kTotal);
    for (const TaskStorage& t : TasksOfNodeType(e)) group(ct::kTaskShort[static_cast<std::size_t>(t.task)]);
    if (IsSubareaNode(e.config)) group(ct::kFixedAmounts);
    group(ct::kAbove16);
    group(ct::kBelow16);
    while (!groups.empty() && groups.back() == ' ') groups.pop_back();
    out += groups + "\n";

    std::string heads;
    heads += PadLeft(ct::kTableValue, kColumn);
    heads += PadLeft(ct::kTableUsed, kColumn);
    // The amounts themselves are ignored; the walk only yields as many headings as a row has
    // figures. Even positions are common, odd ones private.
    ForEachRowAmount(e, [&, i = 0](double) mutable {
        heads += PadLeft(i++ % 2 == 0 ? ct::kCommon : ct::kPrivate, kColumn);
    });
    heads += "  ";
    heads += ct::kTableMoved;
    return out + heads + "\n";
}

// Appends `text` right-aligned in `width` columns.
void AppendPadded(std::string& out, std::string_view text, std::size_t width) {
    // Text that is already as wide as the column or wider is appended whole, never cut.
    if (text.size() < width) out.append(width - text.size(), ' ');
    out += text;
}

void AppendInteger(std::string& out, std::int64_t v) {
    // The longest 64-bit value, -9223372036854775808, has 20 characters, so to_chars cannot run
    // out of room.
    char number[24];
    out.append(number, std::to_chars(number, number + sizeof number, v).ptr);
}

void AppendTableLine(std::string& out, const SweepRow& row, int field) {
    // The figures of a row are written into one line buffer and appended at once: a long
    // sweep spends much of its time on the text of its figures otherwise. A cell is never
    // wider than kCell; a figure too large for a cell takes the general path.
    constexpr std::size_t kCell = std::max<std::size_t>(kColumn, kSmallFixedMax);
    // Room for 20 cells. The headings in TableHead give 18: two values and eight groups of two
    // amounts. cell does not test for the end, so added columns must be counted against this size.
    char line[20 * kCell];
    char* at = line;
    // Blanks are laid over the full column first, then the figure over its right end: for a length
    // of 5, eleven blanks are written, at moves on by 6, and the figure covers the last 5. A
    // figure of 11 or more characters gets no blanks.
    auto cell = [&](const char* begin, const char* end) {
        const auto length = static_cast<std::size_t>(end - begin);
        if (length < kColumn) {
            std::memset(at, ' ', kColumn);
            at += kColumn - length;
        }
        std::memcpy(at, begin, length);
        at += length;
    };
    // kCell is at least 11, the length of -2147483648, the longest 32-bit value.
    char number[kCell];
    cell(number, std::to_chars(number, number + sizeof number, row.requested).ptr);
    cell(number, std::to_chars(number, number + sizeof number, row.value).ptr);
    ForEachRowAmount(row.estimate, [&](double k) {
        const double megabytes = k / 1024;
        // The figure is written backwards from the end of number, and the result points to its
        // first character. A null result sends the figure down the general path.
        if (const char* begin = WriteSmallFixedBefore(number + sizeof number, megabytes, 3)) {
            cell(begin, number + sizeof number);
            return;
        }
        // The cells gathered so far must go out before the wide figure, or the columns would
        // change order; the line buffer then starts again from empty.
        out.append(line, at);
        at = line;
        AppendPadded(out, FixedHalfUp(megabytes, 3), kColumn);
    });
    out.append(line, at);
    if (row.moved.empty()) {
        out += '\n';
        return;
    }
    std::string notes;
    for (const RangeCorrection& c : row.moved) {
        if (!notes.empty()) notes += "; ";
        const std::string why = MovedReason(row.estimate, c);
        // For the swept field itself the note leaves out the field number and the entered value,
        // as the row already begins with the requested value.
        notes += c.field == field ? Format(ct::kMovedSelf, c.corrected, why)
                                  : Format(ct::kMovedOther, c.field, c.entered, c.corrected, why);
    }
    out += "  " + notes;
    out += '\n';
}

// One row as a JSON object on one line. Written directly rather than through a JSON tree:
// a long sweep spends most of its time here otherwise. Only the messages need escaping.
void AppendJsonRow(std::string& out, const SweepRow& row) {
    const Estimate& e = row.estimate;
    // The key is written without escaping, so it must be plain text that needs none in JSON.
    auto pair = [&](std::string_view key, double common, double priv) {
        out += '"';
        out += key;
        out += "\":{\"common\":";
        AppendShortestRoundTrip(out, common);
        out += ",\"private\":";
        AppendShortestRoundTrip(out, priv);
        out += '}';
    };
    out += "{\"requested\":";
    AppendInteger(out, row.requested);
    out += ",\"value\":";
    AppendInteger(out, row.value);
    out += ",\"moved\":[";
    for (std::size_t i = 0; i < row.moved.size(); ++i) {
        const RangeCorrection& c = row.moved[i];
        if (i > 0) out += ',';
        out += "{\"field\":" + std::to_string(c.field) + ",\"entered\":" + std::to_string(c.entered) +
               ",\"corrected\":" + std::to_string(c.corrected) + ",\"why\":\"" +
               std::string(ct::kWhyKey[static_cast<std::size_t>(c.cause)]) + "\"";
        // Only a correction caused by a main field names one, so the key is absent for other
        // causes.
        if (c.cause == Correction::MainField) out += ",\"main_field\":" + std::to_string(c.mainField);
        // dump supplies the surrounding quotes as well as the escapes, so none are added here.
        out += ",\"message\":" + Json(RangeMessage(e, c)).dump() + "}";
    }
    out += "],";
    pair("total", e.totalcommon, e.totalprivate);
    out += ",\"tasks\":{";
    // The pairs must follow the task enumeration from TASK_MAJOR onward, because the key below is
    // found by adding the index to TASK_MAJOR.
    const std::pair<double, double> tasks[] = {{e.majcommon, e.majprivate},
                                               {e.netcommon, e.netprivate},
                                               {e.sesscommon, e.sessprivate},
                                               {e.dyncommon, e.dynprivate},
                                               {e.appncommon, e.appnprivate}};
    // In the order of TasksOfNodeType; a Subarea node has no APPN task.
    const std::size_t taskCount = IsSubareaNode(e.config) ? 4 : 5;
    for (std::size_t t = 0; t < taskCount; ++t) {
        if (t > 0) out += ',';
        pair(ct::kCsvTaskKey[TASK_MAJOR + t], tasks[t].first, tasks[t].second);
    }
    out += '}';
    // Fixed amounts are written only for a Subarea node, matching the extra group in TableHead.
    if (IsSubareaNode(e.config)) {
        const FixedAmounts fixed = FixedAmountsOf(e);
        out += ',';
        pair(ct::kFixedKey, fixed.common, fixed.priv);
    }
    const StorageBreakdown b = BreakdownOf(e);
    out += ",\"breakdown\":{\"common_above\":";
    AppendShortestRoundTrip(out, b.common.aboveTotal);
    out += ",\"common_below\":";
    AppendShortestRoundTrip(out, b.common.belowTotal);
    out += ",\"private_above\":";
    AppendShortestRoundTrip(out, b.priv.aboveTotal);
    out += ",\"private_below\":";
    AppendShortestRoundTrip(out, b.priv.belowTotal);
    // Closes the breakdown and the row. No line end is added, as the caller puts the separator
    // between rows.
    out += "}}";
}

}  // namespace

CLI::App* AddSweepCommand(CLI::App& app, SweepOptions& o) {
    CLI::App* c = app.add_subcommand("sweep", std::string(ct::kSweepHelp));
    // Taken as text: CLI11 would also take 0x10, 010 as eight, and wrap or clip a number
    // beyond the type's range.
    c->add_option("--field", o.fieldText, std::string(ct::kSweepFieldHelp))->required()->type_name("INT");
    c->add_option("--from", o.fromText, std::string(ct::kSweepFromHelp))->required()->type_name("INT");
    c->add_option("--to", o.toText, std::string(ct::kSweepToHelp))->required()->type_name("INT");
    auto* step = c->add_option("--step", o.stepText, std::string(ct::kSweepStepHelp))->type_name("INT");
    auto* steps = c->add_option("--steps", o.stepsText, std::string(ct::kSweepStepsHelp))->type_name("INT");
    // CLI11 refuses the two together, so RunSweepCommand needs to look only for --steps to choose
    // between them.
    step->excludes(steps);
    c->add_flag("--csv", o.csv, std::string(ct::kSweepCsvHelp));
    o.command = c;
    return c;
}

void CheckSweepOptions(SweepOptions& o, bool json) {
    o.field = IntegerOption<int>("--field", o.fieldText);
    o.from = IntegerOption<std::int32_t>("--from", o.fromText);
    o.to = IntegerOption<std::int32_t>("--to", o.toText);
    // Without --step the default of 1 stays in place. All numbers are read before any range is
    // checked.
    if (o.command->count("--step") > 0) o.step = IntegerOption<std::int64_t>("--step", o.stepText);
    if (o.command->count("--steps") > 0) o.steps = IntegerOption<std::int64_t>("--steps", o.stepsText);
    if (!IsUsedField(o.field)) throw UsageError(Format(ct::kSweepBadField, o.field));
    if (o.command->count("--step") > 0 && o.step < 1) throw UsageError(Format(ct::kSweepBadStep, o.step));
    // The default of 0 lies outside this range, so the check applies only when --steps was given.
    if (o.command->count("--steps") > 0 && (o.steps < 1 || o.steps > SweepValues::kMaxSteps))
        throw UsageError(Format(ct::kSweepBadSteps, o.steps, SweepValues::kMaxSteps));
    // This field takes only 0 or 1, so both ends of the sweep must be one of these.
    if (o.field == kSessionManagerApplications && (o.from < 0 || o.from > 1 || o.to < 0 || o.to > 1))
        throw UsageError(std::string(ct::kSweepBadAnswer));
    if (o.csv && json) throw UsageError(std::string(ct::kSweepCsvOrJson));
}

void RunSweepCommand(const Estimate& base, const std::vector<FieldSetting>& settings, const SweepOptions& o,
                     bool json, std::ostream& out, const WarnFunction& warn) {
    const SweepValues values = o.command->count("--steps") > 0 ? SweepValues::BySteps(o.from, o.to, o.steps)
                                                               : SweepValues::ByStep(o.from, o.to, o.step);
    bool first = true;
    // Written straight to out while the row buffer is still empty, so it comes before all rows.
    auto head = [&](const Estimate& e) {
        if (json) {
            Json h;
            h["field"] = o.field;
            h["label"] = LoadString(kLabelBase + o.field);
            h["config"] = CodeOf(e.config);
            h["node_type"] = FindConfigText(e.config)->nodeType;
            std::string text = h.dump();
            text.pop_back();  // the rows follow inside the same object
            out << text << ",\"rows\":[\n";
        } else if (o.csv) {
            out << SweepCsvHead(e);
        } else {
            out << TableHead(e, o.field);
        }
    };
    // The rows are written in large pieces, each row built straight into the buffer.
    constexpr std::size_t kPiece = 64 * 1024;
    std::string rows;
    auto flush = [&] {
        out << rows;
        rows.clear();
    };
    // A value moved alike in every row is also told once, as --set tells of it elsewhere,
    // after the rows.
    auto movedAlike = [&](const Estimate& e, const RangeCorrection& c) {
        // Fewer than 64 KiB of rows may still be waiting in the buffer; without this they would be
        // written after the warning.
        flush();
        warn(RangeMessage(e, c));
    };
    RunSweep(base, settings, o.field, values, movedAlike, [&](const SweepRow& row) {
        if (first) head(row.estimate);
        if (json) {
            // The comma goes before each row but the first, since the callback cannot tell which
            // row is the last.
            if (!first) rows += ",\n";
            AppendJsonRow(rows, row);
        } else if (o.csv) {
            AppendSweepCsvLine(rows, row);
        } else {
            AppendTableLine(rows, row, o.field);
        }
        first = false;
        // The size is tested after a whole row, so a piece may exceed kPiece by part of a row but
        // never splits one.
        if (rows.size() >= kPiece) flush();
    });
    flush();
    // Closes the rows array and the object that head left open.
    if (json) out << "\n]}\n";
}

}  // namespace kalmir::cli
