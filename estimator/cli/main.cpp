// kalmir-cli: the estimating engine without windows.

#include <CLI/CLI.hpp>
#include <optional>

#include "capacity_texts.h"
#include "cli_inputs.h"
#include "cli_load.h"
#include "cli_output.h"
#include "cli_pdf.h"
#include "cli_print.h"
#include "diff_command.h"
#include "estimate_json.h"
#include "file_texts.h"
#include "format.h"
#include "host_data.h"
#include "pdf_texts.h"
#include "planning_command.h"
#include "planning_texts.h"
#include "report_texts.h"
#include "reports.h"
#include "sweep_command.h"
#include "user_data_file.h"
#include "utf8_text.h"
#include "version.h"
#include "version_texts.h"

namespace {

// The status is not final here: Printer::Finish turns kExitOk into 1 when output was lost.
constexpr int kExitOk = 0;
constexpr int kExitFile = 1;
constexpr int kExitUsage = 2;

// Shown by --help as it stands. The examples are plain text that nothing checks, so a renamed
// option or subcommand has to be changed here too.
constexpr const char* kDescription =
    "kalmir-cli - ZELKO storage estimates without windows.\n"
    "\n"
    "Sets up an estimate for a node type (or from a user data or host data file), applies\n"
    "field values, runs every storage calculation and prints the result, writes a report\n"
    "or saves the estimate as a user data file.\n"
    "\n"
    "Exit status: 0 done, 1 a file cannot be read or written, 2 incorrect arguments.\n"
    "\n"
    "Examples:\n"
    "  kalmir-cli totals --config nn\n"
    "  kalmir-cli totals --config subarea --set 48=200 --set 50=4000 --json\n"
    "  kalmir-cli fields --config en --set 125=1 --set 126=40\n"
    "  kalmir-cli report --host-data capture.txt --kind both -o report.txt\n"
    "  kalmir-cli report --user-data estimate.dat --pdf -o report.pdf\n"
    "  kalmir-cli save --config icn --set 2=60 -o estimate.dat\n"
    "  kalmir-cli totals --user-data estimate.dat\n"
    "  kalmir-cli sweep --config nn --field 48 --from 100 --to 2000 --step 100\n"
    "  kalmir-cli diff last-year.dat capture.txt\n"
    "  kalmir-cli rank --config nn --set 48=200 --top 10\n"
    "  kalmir-cli fit --config nn --field 48 --max-common 24 --max-private 16\n"
    "  kalmir-cli table nodes/*.dat captures/*.txt\n"
    "  kalmir-cli save --user-data estimate.dat --json -o estimate.json\n";

// Works in stages: declare the options, parse, check the arguments, load or initialize the
// estimate, apply the settings, then print or save. diff, table and fit return from inside the
// second try with a status of their own; the other commands reach the end. Errors are reported
// here through print and become a status, so a new early return must choose its exit code with
// care.
int Run(int argc, char** argv, kalmir::cli::Printer& print) {
    using namespace kalmir;

    CLI::App app{kDescription, "kalmir-cli"};
    // Exactly one subcommand is needed; the chains of parsed() tests further down rely on that.
    app.require_subcommand(1);
    // Lets the shared options stand after the subcommand, as in "totals --config nn". Subcommands
    // inherit this setting when they are created, so it must come before the first add_subcommand.
    app.fallthrough();
    app.set_version_flag("--version", Format(version_text::kCliVersion, kVersion),
                         std::string(version_text::kVersionHelp));

    // The parser holds references to these variables and writes to them in app.parse, so they must
    // stay alive until then. Whether an option was given is asked with count(), since an empty
    // string may also have been typed.
    std::string configText;
    std::vector<std::string> setTexts;
    std::string userDataPath, hostDataPath;
    bool json = false;
    auto* configOption =
        app.add_option("--config", configText,
                       "Node type: en (End Node), nn (Network Node), subarea, icn (Interchange Node),\n"
                       "mdh (Migration Data Host), or its code 1 to 5. Needed unless a user data file\n"
                       "or a host data capture names the node type. Example: --config nn");
    auto* userOption =
        app.add_option("--user-data", userDataPath,
                       "Starts from a user data file (as saved by 'save' or the desktop program), in\n"
                       "its binary or its JSON form (known by its contents); the file brings its own\n"
                       "node type. Example: --user-data estimate.dat");
    auto* hostOption =
        app.add_option("--host-data", hostDataPath,
                       "Starts from a host data capture (ISTS01I, IST097I, IST350I, IST1345I, then\n"
                       "IST1227I data lines); the capture's node type wins over --config. Values\n"
                       "outside their limits, ignored lines and a node type switch are reported on\n"
                       "standard error. '-' reads the capture from standard input (./- names a file\n"
                       "called -). Example: --host-data capture.txt");
    // Giving both is a parse error, so the later choice between the two files never drops one
    // unnoticed.
    userOption->excludes(hostOption);
    // The texts are only collected here, in the order given; ParseSetting takes them apart after
    // parsing.
    app.add_option("--set", setTexts,
                   "Sets field N to the integer V; may be repeated; applied after a data file. Values\n"
                   "outside the field's limits are pulled to the nearest limit with a warning. --set\n"
                   "125=1 answers the session manager question with yes. Example: --set 2=60 --set 48=120")
        ->type_name("N=V")
        ->take_all();
    app.add_flag("--json", json,
                 "Print JSON instead of text (totals, fields, sweep, diff, rank, fit and table);\n"
                 "with save, write the estimate as JSON text");

    // The returned pointers are kept because parsed() on them tells later which command was
    // chosen.
    auto* totals = app.add_subcommand("totals",
                                      "Print the overall totals, each task's totals, the storage\n"
                                      "breakdown and the database block counts");
    auto* fields = app.add_subcommand("fields",
                                      "List every input field of the node type's windows with its\n"
                                      "value, limits, default, storage and equation");
    auto* report = app.add_subcommand("report",
                                      "Write the storage breakdown report, the summary report or both,\n"
                                      "exactly as the desktop program writes its report file. The date\n"
                                      "line (and a PDF's creation date) uses SOURCE_DATE_EPOCH (seconds,\n"
                                      "UTC) when it is set, else the local time");
    // "summary" stands when --kind is not given, and the help text names the same default, so the
    // two change together.
    std::string kindText = "summary", description, reportPath;
    report->add_option("--kind", kindText, "breakdown, summary or both (default: summary)")
        ->check(CLI::IsMember({"breakdown", "summary", "both"}));
    report->add_option("--description", description,
                       "Report description, at most 60 characters, none of them a control character");
    report->add_option("-o,--output", reportPath, "File to write (default: standard output)");
    bool pdf = false;
    report->add_flag("--pdf", pdf, std::string(pdf_text::kPdfHelp));
    // The options structs live in Run and not in the Add functions, because parsing fills them
    // through references long after those functions have returned.
    cli::SweepOptions sweepOptions;
    auto* sweep = cli::AddSweepCommand(app, sweepOptions);
    cli::DiffOptions diffOptions;
    auto* diff = cli::AddDiffCommand(app, diffOptions);
    cli::RankOptions rankOptions;
    auto* rank = cli::AddRankCommand(app, rankOptions);
    cli::FitOptions fitOptions;
    auto* fit = cli::AddFitCommand(app, fitOptions);
    cli::TableOptions tableOptions;
    auto* table = cli::AddTableCommand(app, tableOptions);
    auto* save = app.add_subcommand("save",
                                    "Save the estimate as a user data file (18905 bytes), or with --json as\n"
                                    "JSON text that any --user-data takes as well");
    std::string savePath;
    // The parser only makes sure that -o is present; an empty name is refused separately below.
    save->add_option("-o,--output", savePath, "File to write; replaced only once complete")->required();

    // diff takes its two estimates from its files alone. --set takes every word that follows
    // it, so after diff it may have taken the file names too: that is the problem to name,
    // not a missing file or a --set value that is a file name.
    auto diffGivenInputs = [&] {
        return diff->parsed() && (userOption->count() > 0 || hostOption->count() > 0 || !setTexts.empty());
    };
    // Help and version requests arrive as exceptions derived from ParseError, so they must be
    // caught ahead of it; otherwise --help would end as incorrect arguments.
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        // help() passes on to a subcommand that has been parsed, so "diff --help" describes diff.
        print.Print(app.help());
        return kExitOk;
    } catch (const CLI::CallForVersion& v) {
        print.Print(v.what());
        return kExitOk;
    } catch (const CLI::ParseError& e) {
        print.Error(diffGivenInputs() ? std::string(capacity_text::kDiffNoInputs) : e.what());
        return kExitUsage;
    }

    // Declared outside the try because the printing and saving after it still need the estimate.
    Estimate estimate;
    try {
        std::optional<NodeType> config;
        // Stays empty without --config, which lets the loaders and the check further down tell
        // "not given" from a node type.
        if (configOption->count() > 0) config = cli::ParseConfig(configText);
        // Asked a second time because words taken by --set can also leave a command line that
        // parses without error.
        if (diffGivenInputs()) throw cli::UsageError(std::string(capacity_text::kDiffNoInputs));
        std::vector<cli::FieldSetting> settings;
        // All settings are parsed before any data file is opened.
        for (const auto& s : setTexts) settings.push_back(cli::ParseSetting(s));
        if (report->parsed()) {
            // A description of exactly the limit passes. The 60 in the message is written out, so
            // it has to follow kReportTitleMax.
            if (const std::size_t length = Utf8Length(description); length > kReportTitleMax)
                throw cli::UsageError("--description: " + std::to_string(length) +
                                      " characters; a report description has at most 60");
            // A returned text is the reason for refusing the description; no text means it is
            // accepted.
            if (auto refusal = DescriptionRefusal(description, report_text::kDescriptionControlOption))
                throw cli::UsageError(*refusal);
            // An empty name given with -o is told apart from no -o at all, which means standard
            // output. Without this test, -o "" would print the report instead of naming the
            // mistake.
            if (report->count("-o") > 0 && reportPath.empty())
                throw cli::UsageError("-o: the file name is empty");
            // After this check the PDF branch below can count on a file name.
            if (pdf && reportPath.empty()) throw cli::UsageError(std::string(pdf_text::kPdfNeedsFile));
        }
        if (save->parsed() && savePath.empty()) throw cli::UsageError("-o: the file name is empty");
        // Warnings go to standard error, so JSON on standard output stays readable for another
        // program.
        const cli::WarnFunction warn = [&](const std::string& message) { print.Warning(message); };

        // diff loads its own two files, so it leaves before the shared loading below, which would
        // ask for --config.
        if (diff->parsed()) {
            const int status = cli::RunDiffCommand(diffOptions, config, json, print.Out(), warn);
            // Output that cannot be written is trouble, not "different" (said by Finish).
            return print.Flush() ? status : kExitUsage;
        }
        // The options of sweep, rank and fit are checked before the estimate is loaded, so a
        // mistake in them is reported ahead of a problem with the data file.
        if (sweep->parsed()) cli::CheckSweepOptions(sweepOptions, json);
        if (rank->parsed()) cli::CheckRankOptions(rankOptions, json);
        if (fit->parsed()) cli::CheckFitOptions(fitOptions);
        // table takes its files as its own arguments, so the shared inputs are refused rather than
        // ignored. Output that cannot be written counts as a file failure here, unlike in diff and
        // fit.
        if (table->parsed()) {
            cli::CheckTableOptions(tableOptions, json);
            if (userOption->count() > 0 || hostOption->count() > 0 || !setTexts.empty())
                throw cli::UsageError(std::string(planning_text::kTableNoInputs));
            const int status = cli::RunTableCommand(tableOptions, config, json, print.Out(), warn);
            return print.Flush() ? status : kExitFile;
        }

        // Kept for the decision after loading, where values from a file are treated differently
        // from initialized ones.
        const bool fromFile = userOption->count() > 0 || hostOption->count() > 0;
        if (userOption->count() > 0) {
            cli::LoadUserDataInput(estimate, userDataPath, config, warn);
        } else if (hostOption->count() > 0) {
            cli::LoadHostDataInput(estimate, hostDataPath, config, warn);
        } else {
            // Only this branch insists on --config; the file branches pass it on, empty or not, to
            // the loader.
            if (!config)
                throw cli::UsageError(
                    "--config is required unless --user-data or --host-data names the node type");
            // Set first, so that InitializeValues sees the chosen node type.
            estimate.config = *config;
            estimate.InitializeValues();
        }
        // The range pass after a data file runs only for values given with --set; a sweep
        // applies the --set values itself, to each value anew.
        const Estimate base = estimate;
        // The copy in base is taken before any --set value is applied. Without a data file
        // ApplySettings runs even when there are no settings; with a file and no --set it is
        // skipped, and the estimate stays as loaded.
        if (sweep->parsed())
            cli::RunSweepCommand(estimate, settings, sweepOptions, json, print.Out(), warn);
        else if (!fromFile || !settings.empty())
            cli::ApplySettings(estimate, settings, warn);
        // rank and fit get both states: base without the settings, and estimate with them applied.
        if (rank->parsed()) cli::RunRankCommand(base, settings, estimate, rankOptions, json, print.Out());
        if (fit->parsed()) {
            // The status from fit is its answer, so it is returned at once. Flushing first makes
            // lost output show as 2 instead of passing for an answer.
            const int status = cli::RunFitCommand(base, settings, estimate, fitOptions, json, print.Out());
            return print.Flush() ? status : kExitUsage;
        }
    } catch (const cli::UsageError& e) {
        // Argument mistakes give 2 for every command; only file failures depend on the command.
        print.Error(e.what());
        return kExitUsage;
    } catch (const cli::FileFailure& f) {
        print.Error(f.message);
        // diff and fit, as diff(1) does, keep 1 for their answer ("different", "nothing
        // fits") and say 2 for trouble.
        return diff->parsed() || fit->parsed() ? kExitUsage : kExitFile;
    }

    if (sweep->parsed() || rank->parsed()) {
        // Written while it ran.
    } else if (totals->parsed()) {
        print.Print(json ? cli::TotalsJson(estimate) : cli::TotalsText(estimate));
    } else if (fields->parsed()) {
        print.Print(json ? cli::FieldsJson(estimate) : cli::FieldsText(estimate));
    } else if (report->parsed()) {
        std::string problem;
        // An empty result means that problem holds the reason. The time is settled before a report
        // file is created, and the same value serves whichever form of output follows.
        const auto time = ReportTimeNow(&problem);
        if (!time) {
            print.Error(problem);
            return kExitUsage;
        }
        // The parser accepts only three words for --kind, so the last case can only be "summary".
        const std::uint16_t kind = kindText == "breakdown" ? REPORT_BREAKDOWN
                                   : kindText == "both"    ? REPORT_BOTH
                                                           : REPORT_SUMMARY;
        // Tested before the plain file case, because a PDF always has a path too and would
        // otherwise be written as text.
        if (pdf) {
            const std::string text = ReportText(estimate, kind, description, *time);
            if (FileResult r = cli::WritePdfReport(reportPath, text, kind, description); !r) {
                print.Error(r.message);
                return kExitFile;
            }
        } else if (!reportPath.empty()) {
            if (ReportFileResult r = CreateFile(estimate, kind, PRINT_FILE, reportPath, description, *time);
                !r) {
                print.Error(r.message);
                return kExitFile;
            }
        } else {
            print.Print(ReportText(estimate, kind, description, *time));
        }
    } else if (save->parsed()) {
        // --json picks the file format here, not the form of printed output; a successful save
        // prints nothing.
        if (FileResult r =
                json ? WriteEstimateJsonFile(savePath, estimate) : WriteUserDataFile(savePath, estimate);
            !r) {
            print.Error(r.message);
            return kExitFile;
        }
    }
    // Reached by the commands whose status carries no answer. Print does not report a failed write
    // here; that is left to Finish.
    return kExitOk;
}

}  // namespace

// The printer is created outside Run so that it outlives every return in there. Finish must be the
// last step: it deals with output still held back and may raise the status.
int main(int argc, char** argv) {
    kalmir::cli::Printer print;
    const int status = Run(argc, argv, print);
    return print.Finish(status);
}
