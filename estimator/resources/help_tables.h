#pragma once
// The help tables: help table 21000, which gives every window that asks for help its help
// subtable and its extended-help panel, and the subtables, which map a control or menu item
// of such a window to its help panel. Together with the panels the program names directly,
// they are every panel the program can ask the help library for.

#include <optional>
#include <span>
#include <vector>

namespace kalmir::help {

constexpr int kHelpTable = 21000;

// One window of help table 21000.
struct HelpWindow {
    int window;
    int subtable;
    int extendedPanel;
    // F1 on an item the subtable does not list shows the Help Error box; the configuration,
    // Storage Breakdown and Report Type dialogs show nothing instead.
    bool reportsUnlistedItems = true;
};

// One entry of a help subtable.
struct HelpItem {
    int item;
    int panel;
};

struct HelpSubtable {
    int id;
    std::span<const HelpItem> items;
};

// Panels the program names without going through the tables.
enum DirectPanel : int {
    kFileDialogPanel = 256,       // extended help of the file dialogs
    kKeysHelpPanel = 7003,        // Help > Keys help
    kGettingStartedPanel = 7004,  // Help > Getting started
    kSnaPUsEndNodePanel = 11035,  // SNA PUs on an End Node or Migration Data Host
    kXnetApplSessPanel = 14015,   // Cross-network APPL sess. outside Network Node and Interchange Node
    kXnodeApplSessPanel = 14025,  // Cross-node APPL sess. outside Network Node and Interchange Node
    kLu62SessionsPanel = 14035,   // LU 6.2 sessions in the other session window
    kNonQiraLUsPanel = 14045,     // Non-QIRA LUs in the other session window
    kMaxLogonsPanel = 15015,      // Maximum number of logons outside Subarea
};

std::span<const HelpWindow> HelpTable();
std::span<const HelpSubtable> Subtables();

// The window's entry in help table 21000, or nullptr when the window has no help.
const HelpWindow* FindHelpWindow(int window);
// The panel that subtable `subtable` gives `item`.
std::optional<int> SubtablePanel(int subtable, int item);
// F1 on `item` of `window`: the panel of the item in the window's subtable.
std::optional<int> ContextPanel(int window, int item);
// The extended-help panel of `window`.
std::optional<int> ExtendedPanel(int window);

// Every numbered panel the tables and the program can ask for, ascending, each once.
std::vector<int> AllPanels();

}  // namespace kalmir::help
