#pragma once
// Menu item identifiers shared by the main window and the task windows.

namespace kalmir {

enum MenuItem : int {
    IDM_SET_DEFAULTS = 10021,  // Edit > Set to ~defaults
    IDM_UNDO = 10022,          // Edit > ~Undo changes
    IDM_STORAGE_TOTALS = 10031,  // View > ~Storage totals
    IDM_EQUATION = 10032,        // View > ~Equation
};

}  // namespace kalmir
