// The adapters the LANBIOS stand-in offers, as its configuration file describes them.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace lanbios {

enum Resource : std::size_t { kSessions = 0, kCommands = 1, kNames = 2 };
inline constexpr std::size_t kResourceCount = 3;

struct ResourceCounts {
    std::uint8_t defined = 0;  // configured when the adapter's driver was loaded
    std::uint8_t pool = 0;     // what the adapter has now; the load-time count unless grown
    std::uint8_t used = 0;     // held by other applications, never more than the pool

    std::uint8_t available() const { return static_cast<std::uint8_t>(pool - used); }
};

struct AdapterConfig {
    std::array<ResourceCounts, kResourceCount> resources{};
};

using AdapterMap = std::map<std::uint8_t, AdapterConfig>;

// Parses the text of a configuration file. On a bad line returns nothing and sets
// `error` to "<origin>:<line>: <problem>".
std::optional<AdapterMap> parse_config(std::string_view text, std::string_view origin,
                                       std::string& error);

// Reads and parses the file at `path`; `error` names the file and the problem.
std::optional<AdapterMap> load_config_file(const std::string& path, std::string& error);

}  // namespace lanbios
