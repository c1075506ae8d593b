#pragma once
// The node types ZELKO can be configured as, and the texts and identifiers that belong to each.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace kalmir {

// The node type of an estimate. The numbers are the configuration codes that the user data
// file stores, that a host data capture and kalmir-cli's --config name and that the reports
// and the JSON output show; convert with CodeOf and NodeTypeOfCode, never by a cast.
enum class NodeType : std::uint16_t {
    None = 0,  // not chosen yet
    EndNode = 1,
    NetworkNode = 2,
    Subarea = 3,
    InterchangeNode = 4,
    MigrationDataHost = 5,
};

// Every node type that can be chosen, in code order.
inline constexpr std::array<NodeType, 5> kNodeTypes = {NodeType::EndNode, NodeType::NetworkNode,
                                                       NodeType::Subarea, NodeType::InterchangeNode,
                                                       NodeType::MigrationDataHost};

// The configuration code of a node type (0 for None).
constexpr std::uint16_t CodeOf(NodeType type) {
    return static_cast<std::uint16_t>(type);
}
// The node type of configuration code 1 to 5; none for any other code.
constexpr std::optional<NodeType> NodeTypeOfCode(long long code) {
    if (code < 1 || code > 5) return std::nullopt;
    return static_cast<NodeType>(code);
}

struct ConfigText {
    NodeType type;
    std::string_view nodeType;    // "Network Node"
    std::string_view shortName;   // "nn", as the command line takes it
    std::uint16_t radioButton;    // in the configuration dialog
    std::uint16_t menuItem;       // Configuration menu item
    std::string_view menuText;    // "~Network node"
    std::string_view radioText;   // "Network Node (NN)"
    std::string_view configLine;  // "ZELKO configured as:  Network Node"
    std::string_view titleSuffix; // " (Network Node)"
};

// Texts of a node type; nullptr for NodeType::None.
const ConfigText* FindConfigText(NodeType type);

}  // namespace kalmir
