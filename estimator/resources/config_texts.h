#pragma once
// Texts and identifiers that belong to each configuration code.

#include <cstdint>
#include <string_view>

namespace kalmir {

enum Config : std::uint16_t {
    CONFIG_NONE = 0,
    CONFIG_EN = 1,
    CONFIG_NN = 2,
    CONFIG_SUBAREA = 3,
    CONFIG_ICN = 4,
    CONFIG_MDH = 5,
};

struct ConfigText {
    std::uint16_t code;
    std::string_view nodeType;    // "Network Node"
    std::string_view shortName;   // "nn", as the command line takes it
    std::uint16_t radioButton;    // in the configuration dialog
    std::uint16_t menuItem;       // Configuration menu item
    std::string_view menuText;    // "~Network node"
    std::string_view radioText;   // "Network Node (NN)"
    std::string_view configLine;  // "ZELKO configured as:  Network Node"
    std::string_view titleSuffix; // " (Network Node)"
};

// Texts of codes 1 to 5; nullptr for any other code.
const ConfigText* FindConfigText(std::uint16_t code);

inline bool IsValidConfig(unsigned code) { return code >= 1 && code <= 5; }

}  // namespace kalmir
