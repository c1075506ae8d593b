/*
 * Holds one fixed row of texts and identifiers per node type and hands out pointers into that
 * table, which stay valid for the whole run.
 */
#include "config_texts.h"

#include "menu_ids.h"

namespace kalmir {
namespace {

// Rows must stay in configuration code order 1 to 5 without gaps, because the lookup indexes by
// code and never compares the type member.
constexpr ConfigText kConfigs[] = {
    {NodeType::EndNode, "End Node", "en", 19015, IDM_CONFIG_EN, "~End node", "End Node (EN)",
     "ZELKO configured as:  End Node", " (End Node)"},
    {NodeType::NetworkNode, "Network Node", "nn", 19025, IDM_CONFIG_NN, "~Network node", "Network Node (NN)",
     "ZELKO configured as:  Network Node", " (Network Node)"},
    {NodeType::Subarea, "Subarea", "subarea", 19035, IDM_CONFIG_SUBAREA, "~Subarea", "Subarea",
     "ZELKO configured as:  Subarea ", " (Subarea)"},
    {NodeType::InterchangeNode, "Interchange Node", "icn", 19045, IDM_CONFIG_ICN, "~Interchange node",
     "Interchange Node (ICN)", "ZELKO configured as:  Interchange Node", " (Interchange Node)"},
    {NodeType::MigrationDataHost, "Migration Data Host", "mdh", 19055, IDM_CONFIG_MDH, "~Migration data host",
     "Migration Data Host (MDH)", "ZELKO configured as:  Migration Data Host", " (Migration Data Host)"},
};

}  // namespace

const ConfigText* FindConfigText(NodeType type) {
    // Stops code 0 (None), which would otherwise index row -1.
    if (!NodeTypeOfCode(CodeOf(type))) return nullptr;
    // Subarea, code 3, gives kConfigs[2].
    return &kConfigs[CodeOf(type) - 1];
}

}  // namespace kalmir
