#pragma once
// kalmir-cli rank, fit and table: where the storage goes, the most of a field that fits in a
// budget, and many estimates at once.

#include <CLI/CLI.hpp>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cli_inputs.h"
#include "cli_load.h"
#include "estimate.h"
#include "planning.h"

namespace kalmir::cli {

struct RankOptions {
    std::string byText = "total", topText;
    RankBy by = RankBy::Total;
    std::int64_t top = 0;  // 0: every field
    bool csv = false;
    CLI::App* command = nullptr;
};

struct FitOptions {
    std::string fieldText, commonText, privateText, below16Text, totalText;
    int field = 0;
    Budgets budgets;  // kilobytes
    CLI::App* command = nullptr;
};

struct TableOptions {
    std::vector<std::string> files;
    bool csv = false;
    CLI::App* command = nullptr;
};

CLI::App* AddRankCommand(CLI::App& app, RankOptions& options);
CLI::App* AddFitCommand(CLI::App& app, FitOptions& options);
CLI::App* AddTableCommand(CLI::App& app, TableOptions& options);

// The checks CLI11 cannot make; throw UsageError.
void CheckRankOptions(RankOptions& options, bool json);
void CheckFitOptions(FitOptions& options);
void CheckTableOptions(const TableOptions& options, bool json);

// `base` is the estimate before the --set values, `asIs` with them (as totals shows it).
void RunRankCommand(const Estimate& base, const std::vector<FieldSetting>& settings, const Estimate& asIs,
                    const RankOptions& options, bool json, std::ostream& out);
// 0 when a value fits, 1 when none does.
int RunFitCommand(const Estimate& base, const std::vector<FieldSetting>& settings, const Estimate& asIs,
                  const FitOptions& options, bool json, std::ostream& out);
// 0 when every file was used, 1 when any could not be.
int RunTableCommand(const TableOptions& options, std::optional<NodeType> config, bool json, std::ostream& out,
                    const WarnFunction& warn);

}  // namespace kalmir::cli
