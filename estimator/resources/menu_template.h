#pragma once
// Menus and accelerator tables as data. Menus keep the program's identifiers; "~" marks
// the mnemonic (it becomes "&" in the toolkit).

#include <cstdint>
#include <span>
#include <string_view>

namespace kalmir {

struct MenuEntry {
    int depth;              // 0 for a pull-down of the menu bar, 1 for its items
    int id;                 // 0 for a separator
    std::string_view text;  // empty for a separator
    bool checkable;         // an item that carries a check mark (the View toggles)
    bool submenu;           // an item that opens a menu the program fills (Recent files)
};

struct MenuTemplate {
    int id;                              // 10000 (main window), 11000 ... 17000 (task windows)
    std::span<const MenuEntry> entries;  // in menu order: pull-down, its items, next pull-down ...
};

// A key that sends a command. `key` is written in the portable text form that toolkits
// parse ("Ctrl+Up", "PgUp", "Ctrl+Home", "Enter" for the numeric-keypad Enter).
struct AccelEntry {
    std::string_view key;
    bool keypad;  // the key of the numeric keypad
    int command;
};

struct AccelTable {
    int id;
    std::span<const AccelEntry> entries;
};

const MenuTemplate* FindMenuTemplate(int id);
const AccelTable* FindAccelTable(int id);

}  // namespace kalmir
