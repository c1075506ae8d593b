#pragma once
// The data files kalmir-cli starts an estimate from: a user data file or a host data
// capture, read, checked and applied with the warnings the user must see.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "estimate.h"

namespace kalmir::cli {

// A data file that cannot be used; the message names the file and the problem.
struct FileFailure {
    std::string message;
};

using WarnFunction = std::function<void(const std::string&)>;

// A user data file, in its binary or its JSON form (known by how it begins), which brings
// its own node type (a different --config is noted).
void LoadUserDataInput(Estimate& e, const std::string& path, std::optional<NodeType> config,
                       const WarnFunction& warn);

// A host data capture ("-": standard input); --config serves a capture without a node type
// and yields to one that has it. Ignored lines, values outside their limits and a node type
// switch are warned of.
void LoadHostDataInput(Estimate& e, const std::string& path, std::optional<NodeType> config,
                       const WarnFunction& warn);

enum class DataFileKind { UserData, HostData, EstimateJson };

// Any kind, told from how the file begins: "DATA" starts a user data file and an opening
// brace its JSON form, either of which brings its own node type (`config` is not looked
// at); anything else is read as a capture, so that
// a file of neither kind gets the host data reader's message ("-": a capture on standard
// input). The file is opened once, and its kind and its contents come from that one
// descriptor.
DataFileKind LoadDataFile(Estimate& e, const std::string& path, std::optional<NodeType> config,
                          const WarnFunction& warn);

}  // namespace kalmir::cli
