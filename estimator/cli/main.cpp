// kalmir-cli: the estimating engine without windows.

#include <CLI/CLI.hpp>

#include <cstdio>
#include <iostream>

#include "cli_inputs.h"
#include "cli_output.h"

namespace {

constexpr int kExitOk = 0;
constexpr int kExitUsage = 2;

constexpr const char* kDescription =
    "kalmir-cli - ZELKO storage estimates without windows.\n"
    "\n"
    "Sets up an estimate for a node type, applies field values, runs every storage\n"
    "calculation and prints the result.\n"
    "\n"
    "Examples:\n"
    "  kalmir-cli totals --config nn\n"
    "  kalmir-cli totals --config subarea --set 48=200 --set 50=4000 --json\n"
    "  kalmir-cli fields --config en --set 125=1 --set 126=40\n";

void PrintUsageError(const std::string& message) {
    std::cerr << "kalmir-cli: " << message << "\n";
}

}  // namespace

int main(int argc, char** argv) {
    using namespace kalmir;

    CLI::App app{kDescription, "kalmir-cli"};
    app.require_subcommand(1);
    app.fallthrough();

    std::string configText;
    std::vector<std::string> setTexts;
    bool json = false;
    app.add_option("--config", configText,
                   "Node type: en (End Node), nn (Network Node), subarea, icn (Interchange Node),\n"
                   "mdh (Migration Data Host), or its code 1 to 5. Example: --config nn")
        ->required();
    app.add_option("--set", setTexts,
                   "Sets field N to the integer V; may be repeated. Values outside the field's\n"
                   "limits are pulled to the nearest limit with a warning. --set 125=1 answers\n"
                   "the session manager question with yes. Example: --set 2=60 --set 48=120")
        ->type_name("N=V")
        ->take_all();
    app.add_flag("--json", json, "Print JSON instead of text");

    auto* totals = app.add_subcommand("totals", "Print the overall totals, each task's totals, the storage\n"
                                                "breakdown and the database block counts");
    auto* fields = app.add_subcommand("fields", "List every input field of the node type's windows with its\n"
                                                "value, limits, default, storage and equation");

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::cout << app.help();
        return kExitOk;
    } catch (const CLI::ParseError& e) {
        PrintUsageError(e.what());
        return kExitUsage;
    }

    Estimate estimate;
    try {
        estimate.config = cli::ParseConfig(configText);
        std::vector<cli::FieldSetting> settings;
        for (const auto& s : setTexts) settings.push_back(cli::ParseSetting(s));
        estimate.InitializeValues();
        cli::ApplySettings(estimate, settings,
                           [](const std::string& message) { std::cerr << "kalmir-cli: warning: " << message << "\n"; });
    } catch (const cli::UsageError& e) {
        PrintUsageError(e.what());
        return kExitUsage;
    }

    if (totals->parsed()) std::cout << (json ? cli::TotalsJson(estimate) : cli::TotalsText(estimate));
    else if (fields->parsed()) std::cout << (json ? cli::FieldsJson(estimate) : cli::FieldsText(estimate));
    std::cout.flush();
    if (!std::cout) {
        std::perror("kalmir-cli: writing standard output");
        return 1;
    }
    return kExitOk;
}
