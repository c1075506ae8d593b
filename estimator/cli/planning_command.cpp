/*
 * Ranks fields by storage, finds the largest value of a field that stays within given budgets, and
 * tabulates several estimates side by side. Each of the three subcommands goes through the same
 * stages: an Add function binds the options to a struct and stores the subcommand pointer in it, a
 * Check function turns the option texts into values or throws UsageError, and a Run function
 * computes and writes the result. The Check functions for rank and fit ask the stored pointer
 * which options were given, so they must run after the command line is parsed. Run relies on the
 * checked values and writes JSON or a text table, and for rank and table also CSV.
 */
#include "planning_command.h"

#include <charconv>
#include <nlohmann/json.hpp>

#include "breakdown.h"
#include "capacity_texts.h"
#include "cli_output.h"
#include "config_texts.h"
#include "field_table.h"
#include "format.h"
#include "planning_texts.h"
#include "string_table.h"
#include "task_texts.h"
#include "utf8_text.h"

namespace kalmir::cli {
namespace {

namespace pt = planning_text;
using Json = nlohmann::ordered_json;

// Used for the CSV figures, which are written unrounded; the text tables use FixedHalfUp instead.
std::string Exact(double v) {
    std::string s;
    AppendShortestRoundTrip(s, v);
    return s;
}

// A CSV field (RFC 4180): quoted when it holds a comma, a quote or a line end.
std::string CsvField(std::string_view s) {
    // A field with none of these characters goes out unchanged, which includes an empty one.
    if (s.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(s);
    std::string out = "\"";
    for (const char c : s) {
        // A quote inside the field is doubled, so a"b becomes "a""b".
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

// Field labels lie in the string table at kLabelBase plus the field number.
std::string_view Label(int n) {
    return LoadString(kLabelBase + n);
}

// Megabytes as the budgets take them: digits with an optional decimal point and fraction.
std::optional<double> BudgetOption(std::string_view option, const std::string& text) {
    // Without a point this is npos, and substr(0, npos) then takes the whole text: "12" gives
    // whole "12" and an empty fraction, "12.5" gives "12" and "5".
    const auto point = text.find('.');
    const std::string_view whole = std::string_view(text).substr(0, point);
    const std::string_view fraction =
        point == std::string::npos ? std::string_view() : std::string_view(text).substr(point + 1);
    // An empty view passes this test, so missing digits on either side of the point are tested
    // separately below.
    auto digits = [](std::string_view s) {
        return s.find_first_not_of("0123456789") == std::string_view::npos;
    };
    // from_chars alone would also take "-1", "1e3" or "inf", so the characters are checked first.
    // "12." and ".5" are refused for a missing part, and "1.2.3" because its fraction "2.3" holds
    // a point.
    if (whole.empty() || !digits(whole) || !digits(fraction) ||
        (point != std::string::npos && fraction.empty()))
        throw UsageError(Format(pt::kFitBadBudget, option, text));
    double mb = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), mb);
    // Digits alone can still fail here: a number of several hundred digits is beyond the range of
    // a double and sets ec.
    if (ec != std::errc{} || end != text.data() + text.size())
        throw UsageError(Format(pt::kFitBadBudget, option, text));
    // Budgets are kept in kilobytes, so "1.5" becomes 1536.
    return mb * 1024.0;
}

}  // namespace

// --- rank -------------------------------------------------------------------------------

CLI::App* AddRankCommand(CLI::App& app, RankOptions& o) {
    CLI::App* c = app.add_subcommand("rank", std::string(pt::kRankHelp));
    // CLI11 keeps a reference to the bound member and fills it during parsing, so the options
    // struct must outlive the parse.
    c->add_option("--by", o.byText, std::string(pt::kRankByHelp))
        ->check(CLI::IsMember({"common", "private", "total", "below16"}));
    // Bound as text so that CheckRankOptions can read it with IntegerOption.
    c->add_option("--top", o.topText, std::string(pt::kRankTopHelp))->type_name("N");
    c->add_flag("--csv", o.csv, std::string(pt::kRankCsvHelp));
    o.command = c;
    return c;
}

void CheckRankOptions(RankOptions& o, bool json) {
    // The position of a name in kRankByName is cast to RankBy, so the array and the enumeration
    // must keep the same order. When no name matches, o.by keeps its value.
    for (std::size_t i = 0; i < pt::kRankByName.size(); ++i)
        if (o.byText == pt::kRankByName[i]) o.by = static_cast<RankBy>(i);
    // The count is tested, not the value: without --top, o.top stays 0 and every row is shown,
    // while an explicit --top 0 is refused.
    if (o.command->count("--top") > 0) {
        o.top = IntegerOption<std::int64_t>("--top", o.topText);
        if (o.top < 1) throw UsageError(Format(pt::kRankBadTop, o.top));
    }
    if (o.csv && json) throw UsageError(std::string(pt::kCsvOrJson));
}

void RunRankCommand(const Estimate& base, const std::vector<FieldSetting>& settings, const Estimate& asIs,
                    const RankOptions& o, bool json, std::ostream& out) {
    std::vector<RankRow> rows = RankFields(base, settings, asIs, o.by);
    // The cut comes after the ranking, so the first rows in rank order remain. A top larger than
    // the number of rows changes nothing; the test for a positive value also makes the cast to an
    // unsigned type sound.
    if (o.top > 0 && static_cast<std::size_t>(o.top) < rows.size())
        rows.resize(static_cast<std::size_t>(o.top));
    const auto by = static_cast<std::size_t>(o.by);
    if (json) {
        // Json is ordered_json, so the keys are written in the order they are assigned here.
        Json j;
        j["config"] = CodeOf(asIs.config);
        // The pointer is used without a test, so the configuration must have an entry among the
        // config texts.
        j["node_type"] = FindConfigText(asIs.config)->nodeType;
        j["by"] = pt::kRankByName[by];
        Json list = Json::array();
        for (const RankRow& r : rows) {
            // A marginal that has no value is written as null, which keeps it distinct from a
            // marginal of 0.
            auto marginal = [](const std::optional<double>& m) { return m ? Json(*m) : Json(nullptr); };
            list.push_back(
                {{"field", r.field},
                 {"label", Label(r.field)},
                 {"task", capacity_text::kCsvTaskKey[static_cast<std::size_t>(r.task)]},
                 {"value", r.value},
                 {"min", r.min},
                 {"max", r.max},
                 {"common", r.common},
                 {"private", r.priv},
                 {"below16", r.below16},
                 {"task_share", r.taskShare},
                 {"whole_share", r.wholeShare},
                 {"marginal",
                  {{"common", marginal(r.marginalCommon)}, {"private", marginal(r.marginalPrivate)}}}});
        }
        j["fields"] = std::move(list);
        out << j.dump(2) << "\n";
        return;
    }
    // Lines end in CR LF, and a missing marginal leaves its field empty but keeps its comma, so
    // each row has the same number of columns.
    if (o.csv) {
        out << pt::kRankCsvHead << "\r\n";
        for (const RankRow& r : rows) {
            out << r.field << ',' << CsvField(Label(r.field)) << ','
                << capacity_text::kCsvTaskKey[static_cast<std::size_t>(r.task)] << ',' << r.value << ','
                << r.min << ',' << r.max << ',' << Exact(r.common) << ',' << Exact(r.priv) << ','
                << Exact(r.below16) << ',' << Exact(r.taskShare) << ',' << Exact(r.wholeShare) << ','
                << (r.marginalCommon ? Exact(*r.marginalCommon) : "") << ','
                << (r.marginalPrivate ? Exact(*r.marginalPrivate) : "") << "\r\n";
        }
        return;
    }
    out << Format(pt::kRankTitle, FindConfigText(asIs.config)->nodeType, pt::kRankByWords[by]) << "\n";
    // The widths here are repeated in the row loop below; a column changed in one place must be
    // changed in the other.
    out << PadLeft(pt::kRankField, 5) << "  " << Pad(pt::kRankLabel, 50) << Pad(pt::kRankTask, 12)
        << PadLeft(pt::kRankValue, 11) << PadLeft(pt::kRankCommon, 12) << PadLeft(pt::kRankPrivate, 12)
        << PadLeft(pt::kRankBelow16, 12) << PadLeft(pt::kRankTaskShare, 9) << PadLeft(pt::kRankWholeShare, 9)
        << PadLeft(pt::kRankPlusCommon, 12) << PadLeft(pt::kRankPlusPrivate, 12) << "\n";
    // The em dash is one column wide but three bytes long.
    auto marginal = [](const std::optional<double>& m) {
        // Eleven blanks and the one-column dash fill the same twelve columns as a figure.
        return m ? PadLeft(FixedHalfUp(*m, 2), 12) : std::string(11, ' ') + std::string(pt::kRankNoMarginal);
    };
    for (const RankRow& r : rows) {
        out << PadLeft(std::to_string(r.field), 5) << "  " << Pad(Label(r.field), 50)
            << Pad(capacity_text::kTaskShort[static_cast<std::size_t>(r.task)], 12)
            << PadLeft(std::to_string(r.value), 11) << PadLeft(FixedHalfUp(r.common, 2), 12)
            << PadLeft(FixedHalfUp(r.priv, 2), 12) << PadLeft(FixedHalfUp(r.below16, 2), 12)
            << PadLeft(FixedHalfUp(r.taskShare, 1), 9) << PadLeft(FixedHalfUp(r.wholeShare, 1), 9)
            << marginal(r.marginalCommon) << marginal(r.marginalPrivate) << "\n";
    }
}

// --- fit --------------------------------------------------------------------------------

CLI::App* AddFitCommand(CLI::App& app, FitOptions& o) {
    // Only --field is required by the parser. That at least one budget is present is tested in
    // CheckFitOptions, as any of the four will do.
    CLI::App* c = app.add_subcommand("fit", std::string(pt::kFitHelp));
    c->add_option("--field", o.fieldText, std::string(pt::kFitFieldHelp))->required()->type_name("N");
    c->add_option("--max-common", o.commonText, std::string(pt::kFitCommonHelp))->type_name("MB");
    c->add_option("--max-private", o.privateText, std::string(pt::kFitPrivateHelp))->type_name("MB");
    c->add_option("--max-below16", o.below16Text, std::string(pt::kFitBelow16Help))->type_name("MB");
    c->add_option("--max-total", o.totalText, std::string(pt::kFitTotalHelp))->type_name("MB");
    o.command = c;
    return c;
}

void CheckFitOptions(FitOptions& o) {
    o.field = IntegerOption<int>("--field", o.fieldText);
    if (!IsUsedField(o.field)) throw UsageError(Format(capacity_text::kSweepBadField, o.field));
    // Each entry ties an option name to its text and to the budget it fills. The members are
    // references, so assigning through the const table in the loop below writes into o.budgets.
    const struct {
        const char* option;
        const std::string& text;
        std::optional<double>& budget;
    } budgets[] = {{"--max-common", o.commonText, o.budgets.common},
                   {"--max-private", o.privateText, o.budgets.priv},
                   {"--max-below16", o.below16Text, o.budgets.below16},
                   {"--max-total", o.totalText, o.budgets.total}};
    // A budget that was not given stays without a value, which later means no line for it in the
    // output; a given budget of 0 is a real limit.
    for (const auto& b : budgets)
        if (o.command->count(b.option) > 0) b.budget = BudgetOption(b.option, b.text);
    if (!o.budgets.Any()) throw UsageError(std::string(pt::kFitNoBudget));
}

int RunFitCommand(const Estimate& base, const std::vector<FieldSetting>& settings, const Estimate& asIs,
                  const FitOptions& o, bool json, std::ostream& out) {
    // fit.value is empty when no value meets the budgets; fit.min and fit.max are reported in
    // either case.
    const FitResult fit = MostThatFits(base, settings, asIs, o.field, o.budgets);
    // The totals at the most that fits, or at the lowest value when none does.
    const Estimate at = WithValues(base, settings, FieldValue{o.field, fit.value ? *fit.value : fit.min});
    // Taken from the estimate at the reported value, so the amounts in the budget lines and the
    // totals describe the same state.
    const StorageAmounts a = AmountsOf(at);
    // This array, used, kFitBudgetKey and kFitBudgetName are read with one index, so all four must
    // keep the order common, private, below 16, total.
    const std::optional<double> budgets[] = {o.budgets.common, o.budgets.priv, o.budgets.below16,
                                             o.budgets.total};
    const double used[] = {a.common, a.priv, a.below16, a.total()};
    const std::string_view node = FindConfigText(asIs.config)->nodeType;
    if (json) {
        Json j;
        j["field"] = o.field;
        j["label"] = Label(o.field);
        j["config"] = CodeOf(asIs.config);
        j["node_type"] = node;
        j["min"] = fit.min;
        j["max"] = fit.max;
        j["fits"] = fit.value.has_value();
        j["value"] = fit.value ? Json(*fit.value) : Json(nullptr);
        Json b = Json::object();
        // Only the budgets that were given are listed. The figures stay in kilobytes here, whereas
        // the text output divides them by 1024.
        for (std::size_t i = 0; i < 4; ++i)
            if (budgets[i]) b[pt::kFitBudgetKey[i]] = {{"budget", *budgets[i]}, {"used", used[i]}};
        j["budgets"] = std::move(b);
        // TotalsJson returns text; parsing it nests the totals as an object instead of as one long
        // quoted string.
        j["totals"] = Json::parse(TotalsJson(at));
        out << j.dump(2) << "\n";
        return fit.value ? 0 : 1;
    }
    // The two messages take different arguments: when nothing fits, the minimum is passed a second
    // time in place of a found value, because the totals that follow are those at the minimum.
    out << (fit.value ? Format(pt::kFitFound, o.field, Label(o.field), node, *fit.value, fit.min, fit.max)
                      : Format(pt::kFitNone, o.field, Label(o.field), node, fit.min, fit.max, fit.min))
        << "\n";
    // A budget is marked as over only when the use exceeds it; a use exactly equal to the budget
    // fits.
    for (std::size_t i = 0; i < 4; ++i)
        if (budgets[i])
            out << Format(pt::kFitBudgetLine, pt::kFitBudgetName[i], used[i] / 1024, *budgets[i] / 1024,
                          used[i] > *budgets[i] ? pt::kFitOver : std::string_view())
                << "\n";
    out << "\n" << TotalsText(at);
    return fit.value ? 0 : 1;
}

// --- table ------------------------------------------------------------------------------

CLI::App* AddTableCommand(CLI::App& app, TableOptions& o) {
    CLI::App* c = app.add_subcommand("table", std::string(pt::kTableHelp));
    // The option is bound to a vector, so one or more files are taken.
    c->add_option("FILE", o.files, std::string(pt::kTableFilesHelp))->required();
    c->add_flag("--csv", o.csv, std::string(pt::kTableCsvHelp));
    o.command = c;
    return c;
}

void CheckTableOptions(const TableOptions& o, bool json) {
    if (o.csv && json) throw UsageError(std::string(pt::kCsvOrJson));
    // Only an argument that is exactly "-" is refused.
    for (const std::string& f : o.files)
        if (f == "-") throw UsageError(std::string(pt::kTableStandardInput));
}

int RunTableCommand(const TableOptions& o, std::optional<NodeType> config, bool json, std::ostream& out,
                    const WarnFunction& warn) {
    const std::vector<TableRow> rows = TableOfFiles(o.files, config);
    const TableRow sum = SumOfRows(rows);
    // A row with a problem stands for a file that could not be used; this count decides the return
    // value and appears in the output.
    const auto used = static_cast<int>(
        std::count_if(rows.begin(), rows.end(), [](const TableRow& r) { return !r.problem; }));
    auto kind = [](const TableRow& r) { return pt::kKindName[static_cast<std::size_t>(r.kind)]; };
    if (json) {
        // Shared by the file rows and the sum, so both have the same keys. The block counts are
        // cast so that they are written as integers.
        auto amounts = [](const TableRow& r) {
            return Json{{"common", r.common},
                        {"private", r.priv},
                        {"common_above", r.commonAbove},
                        {"common_below", r.commonBelow},
                        {"private_above", r.privateAbove},
                        {"private_below", r.privateBelow},
                        {"dsdb_blocks", static_cast<std::int64_t>(r.dsdbBlocks)},
                        {"trsdb_blocks", static_cast<std::int64_t>(r.trsdbBlocks)}};
        };
        Json list = Json::array();
        for (const TableRow& r : rows) {
            Json f = {{"file", r.path}, {"kind", kind(r)}};
            // A file that could not be used gets its problem in place of the configuration and the
            // amounts.
            if (r.problem) {
                f["problem"] = *r.problem;
            } else {
                f["config"] = CodeOf(r.config);
                f["node_type"] = FindConfigText(r.config)->nodeType;
                // update merges the amounts into the file's own object, so they stand beside
                // "file" and "kind" and not in a nested object.
                f.update(amounts(r));
            }
            list.push_back(std::move(f));
        }
        Json j;
        j["files"] = std::move(list);
        j["used"] = used;
        j["sum"] = amounts(sum);
        out << j.dump(2) << "\n";
    } else if (o.csv) {
        out << pt::kTableCsvHead << "\r\n";
        // Writes both file rows and the sum row. An empty problem selects the figures, so a file
        // row passes its problem text and the sum passes "".
        auto line = [&](std::string_view file, std::string_view k, std::string_view node, const TableRow& r,
                        std::string_view problem) {
            out << CsvField(file) << ',' << k << ',' << CsvField(node) << ',';
            if (problem.empty()) {
                out << Exact(r.common) << ',' << Exact(r.priv) << ',' << Exact(r.commonAbove) << ','
                    << Exact(r.commonBelow) << ',' << Exact(r.privateAbove) << ',' << Exact(r.privateBelow)
                    << ',' << Exact(r.dsdbBlocks) << ',' << Exact(r.trsdbBlocks) << ',';
            } else {
                // Eight commas stand for the eight figures, each of which is followed by a comma
                // above, so the problem stays in the twelfth column.
                out << ",,,,,,,,";
            }
            out << CsvField(problem) << "\r\n";
        };
        for (const TableRow& r : rows)
            line(r.path, kind(r), r.problem ? std::string_view() : FindConfigText(r.config)->nodeType, r,
                 r.problem ? std::string_view(*r.problem) : std::string_view());
        line(pt::kTableCsvSum, "", "", sum, "");
    } else {
        const std::string sumName = Format(pt::kTableSum, used, static_cast<int>(rows.size()));
        // The first column is as wide as the longest of its heading, the sum's name and the paths,
        // plus two blanks: a longest path of 30 characters gives 32. Lengths are counted in
        // characters, not bytes, so names outside ASCII stay aligned.
        std::size_t width = std::max(Utf8Length(pt::kTableFile), Utf8Length(sumName));
        for (const TableRow& r : rows) width = std::max(width, Utf8Length(r.path));
        width += 2;
        // The subtraction is unsigned, so any text passed here must have been counted in width
        // above.
        auto pad = [&](std::string_view s) {
            return std::string(s) + std::string(width - Utf8Length(s), ' ');
        };
        out << pad(pt::kTableFile) << Pad(pt::kTableNodeType, 24) << PadLeft(pt::kTableCommon, 12)
            << PadLeft(pt::kTablePrivate, 12) << PadLeft(pt::kTableAbove, 13) << PadLeft(pt::kTableBelow, 13)
            << PadLeft(pt::kTableDsdb, 13) << PadLeft(pt::kTableTrsdb, 14) << "\n";
        // Above and below each combine the common and private parts. Amounts are divided by 1024,
        // so 1536 is shown as 1.500; block counts are not scaled.
        auto figures = [&](const TableRow& r) {
            out << PadLeft(FixedHalfUp(r.common / 1024, 3), 12) << PadLeft(FixedHalfUp(r.priv / 1024, 3), 12)
                << PadLeft(FixedHalfUp((r.commonAbove + r.privateAbove) / 1024, 3), 13)
                << PadLeft(FixedHalfUp((r.commonBelow + r.privateBelow) / 1024, 3), 13)
                << PadLeft(BlockText(r.dsdbBlocks), 13) << PadLeft(BlockText(r.trsdbBlocks), 14) << "\n";
        };
        for (const TableRow& r : rows) {
            out << pad(r.path);
            if (r.problem) {
                // The reason names the file, which the row already shows.
                std::string_view reason = *r.problem;
                // The 2 covers the colon and the blank: for path a.txt, "a.txt: no data" is
                // shortened to "no data". A reason without that prefix is shown whole.
                if (reason.starts_with(r.path + ": ")) reason.remove_prefix(r.path.size() + 2);
                out << Format(pt::kTableCannotUse, reason) << "\n";
                continue;
            }
            out << Pad(FindConfigText(r.config)->nodeType, 24);
            figures(r);
        }
        // Blanks fill the node type column, which has no meaning for a sum over files.
        out << pad(sumName) << Pad("", 24);
        figures(sum);
    }
    // Warnings are passed on only after the whole table is written, so they do not break into its
    // rows.
    for (const TableRow& r : rows)
        for (const std::string& w : r.warnings) warn(w);
    return used == static_cast<int>(rows.size()) ? 0 : 1;
}

}  // namespace kalmir::cli
