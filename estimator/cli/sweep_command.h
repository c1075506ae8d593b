#pragma once
// kalmir-cli sweep: one field run through a range of values, one row of the main totals for
// each value.

#include <CLI/CLI.hpp>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cli_inputs.h"
#include "cli_load.h"
#include "estimate.h"

namespace kalmir::cli {

struct SweepOptions {
    // The numbers as given; CheckSweepOptions reads them into the values below by the
    // command line's one rule for integers.
    std::string fieldText, fromText, toText, stepText, stepsText;
    int field = 0;
    std::int32_t from = 0, to = 0;
    std::int64_t step = 1, steps = 0;
    bool csv = false;
    CLI::App* command = nullptr;
};

// Registers the subcommand and its options.
CLI::App* AddSweepCommand(CLI::App& app, SweepOptions& options);

// Reads the numbers of the options and makes the checks that CLI11 cannot make; throws
// UsageError.
void CheckSweepOptions(SweepOptions& options, bool json);

// Runs the sweep on `base` (the estimate before the --set values) and writes the rows.
void RunSweepCommand(const Estimate& base, const std::vector<FieldSetting>& settings,
                     const SweepOptions& options, bool json, std::ostream& out, const WarnFunction& warn);

}  // namespace kalmir::cli
