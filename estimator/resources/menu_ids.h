#pragma once
// Menu item identifiers shared by the main window and the task windows.

namespace kalmir {

enum MenuItem : int {
    IDM_OPEN_HOST_DATA = 10011,  // File > ~Open host data...
    IDM_OPEN_USER_DATA = 10012,  // File > Open ~user data...
    IDM_SAVE = 10013,            // File > ~Save
    IDM_SAVE_AS = 10014,         // File > Save ~as...
    IDM_PRINT = 10015,           // File > ~Print...
    // File > Recent ~files, after Export PDF... (10016), and its entries, the most recent
    // first.
    IDM_RECENT_FILES = 10017,
    IDM_RECENT_FILE_FIRST = 10061,
    IDM_RECENT_FILE_LAST = 10068,
    IDM_SET_DEFAULTS = 10021,    // Edit > Set to ~defaults
    IDM_UNDO = 10022,            // Edit > ~Undo changes
    IDM_STORAGE_TOTALS = 10031,  // View > ~Storage totals
    IDM_EQUATION = 10032,        // View > ~Equation
    IDM_BREAKDOWN = 10033,       // View > Storage ~breakdown...
    IDM_CONFIG_FIRST = 10041,    // Configuration > ~Interchange node ... ~Subarea
    IDM_CONFIG_ICN = 10041,      // Configuration > ~Interchange node
    IDM_CONFIG_MDH = 10042,      // Configuration > ~Migration data host
    IDM_CONFIG_NN = 10043,       // Configuration > ~Network node
    IDM_CONFIG_EN = 10044,       // Configuration > ~End node
    IDM_CONFIG_SUBAREA = 10045,  // Configuration > ~Subarea
    IDM_CONFIG_LAST = 10045,
    // Capacity planning, at the end of the View menu. 10035 belongs to the main window's
    // help subtable, so it is left free.
    IDM_STORAGE_CHART = 10034,    // View > Storage ~chart...
    IDM_WHAT_IF = 10036,          // View > ~What if...
    IDM_HELP_INDEX = 10051,       // Help > Help ~index
    IDM_GENERAL_HELP = 10052,     // Help > ~General help
    IDM_USING_HELP = 10053,       // Help > ~Using help
    IDM_GETTING_STARTED = 10054,  // Help > Getting ~started (main menu only)
    IDM_KEYS_HELP = 10055,        // Help > ~Keys help
    IDM_PRODUCT_INFO = 10056,     // Help > ~Product information (main menu only)
};

}  // namespace kalmir
