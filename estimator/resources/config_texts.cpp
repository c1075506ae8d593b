/*
 * Keeps one row of texts and identifiers for each node type and hands out a pointer to the row of
 * a given code, or nullptr when the code is outside 1 to 5.
 */
#include "config_texts.h"

namespace kalmir {
namespace {

// The rows stand in code order without gaps, because FindConfigText takes row code - 1:
// CONFIG_SUBAREA is 3 and has to stay the third row.
constexpr ConfigText kConfigs[] = {
    {CONFIG_EN, "End Node", "en", 19015, 10044, "~End node", "End Node (EN)",
     "ZELKO configured as:  End Node", " (End Node)"},
    {CONFIG_NN, "Network Node", "nn", 19025, 10043, "~Network node", "Network Node (NN)",
     "ZELKO configured as:  Network Node", " (Network Node)"},
    {CONFIG_SUBAREA, "Subarea", "subarea", 19035, 10045, "~Subarea", "Subarea",
     "ZELKO configured as:  Subarea ", " (Subarea)"},
    {CONFIG_ICN, "Interchange Node", "icn", 19045, 10041, "~Interchange node",
     "Interchange Node (ICN)", "ZELKO configured as:  Interchange Node", " (Interchange Node)"},
    {CONFIG_MDH, "Migration Data Host", "mdh", 19055, 10042, "~Migration data host",
     "Migration Data Host (MDH)", "ZELKO configured as:  Migration Data Host",
     " (Migration Data Host)"},
};

}  // namespace

const ConfigText* FindConfigText(std::uint16_t code) {
    if (!IsValidConfig(code)) return nullptr;
    return &kConfigs[code - 1];
}

}  // namespace kalmir
