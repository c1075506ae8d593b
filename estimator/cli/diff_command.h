#pragma once
// kalmir-cli diff A B: the differences between two estimates, each a user data file or a
// host data capture. Exit status as diff(1): 0 the same, 1 different, 2 trouble.

#include <CLI/CLI.hpp>
#include <optional>
#include <ostream>
#include <string>

#include "cli_load.h"

namespace kalmir::cli {

struct DiffOptions {
    std::string a, b;
    CLI::App* command = nullptr;
};

CLI::App* AddDiffCommand(CLI::App& app, DiffOptions& options);

// Reads both files and writes the comparison; 0 same, 1 different. Throws FileFailure or
// UsageError for a file that cannot be used.
int RunDiffCommand(const DiffOptions& options, std::optional<NodeType> config, bool json, std::ostream& out,
                   const WarnFunction& warn);

}  // namespace kalmir::cli
