/*
 * Holds the menu bars and key tables of the main window and the task windows as constant data,
 * found by identifier. The small constexpr builders fill in the flags of an entry, so a table
 * lists only identifiers and texts. Seven task identifiers share one menu and one key table, so an
 * edit to either shows in all seven. Both lookups go through FindById and hand out pointers into
 * these constants, which stay valid until the program ends.
 */
#include <algorithm>
#include <array>

#include "menu_template.h"

namespace kalmir {
namespace {

// An entry has no link to its parent: an item belongs to the nearest pull-down above it, so moving
// a line can move it to another menu.
constexpr MenuEntry Pull(int id, std::string_view text) {
    return {0, id, text, false, false};
}
constexpr MenuEntry Item(int id, std::string_view text) {
    return {1, id, text, false, false};
}
constexpr MenuEntry Check(int id, std::string_view text) {
    return {1, id, text, true, false};
}
// The entries of the opened menu are not in the table; only the flag tells the builder to leave
// room for them.
constexpr MenuEntry Submenu(int id, std::string_view text) {
    return {1, id, text, false, true};
}
constexpr MenuEntry Separator() {
    return {1, 0, {}, false, false};
}

constexpr MenuEntry kMainMenu[] = {
    Pull(10010, "~File"),
    Item(10011, "~Open host data..."),
    Item(10012, "Open ~user data..."),
    Separator(),
    Item(10013, "~Save"),
    Item(10014, "Save ~as..."),
    Separator(),
    Item(10015, "~Print..."),
    Item(10016, "~Export PDF..."),
    Separator(),
    Submenu(10017, "Recent ~files"),

    Pull(10020, "~Edit"),
    Item(10021, "Set to ~defaults"),
    Item(10022, "~Undo changes"),

    Pull(10030, "~View"),
    Check(10031, "~Storage totals"),
    Check(10032, "~Equation"),
    Separator(),
    Item(10033, "Storage ~breakdown..."),
    Item(10034, "Storage ~chart..."),
    Item(10036, "~What if..."),

    Pull(10040, "~Configuration"),
    Item(10041, "~Interchange node"),
    Item(10042, "~Migration data host"),
    Item(10043, "~Network node"),
    Item(10044, "~End node"),
    Item(10045, "~Subarea"),

    Pull(10050, "~Help"),
    Item(10051, "Help ~index"),
    Item(10052, "~General help"),
    Item(10053, "~Using help"),
    Item(10055, "~Keys help"),
    Item(10054, "Getting ~started"),
    Separator(),
    Item(10056, "~Product information"),
};

// Every task window carries the same menu and accelerators under its dialog's identifier.
// clang-format off
constexpr MenuEntry kTaskMenu[] = {
    Pull(10020, "~Edit"),
    Item(10021, "Set to ~defaults"),
    Item(10022, "~Undo changes"),

    Pull(10030, "~View"),
    Check(10031, "~Storage totals"),
    Check(10032, "~Equation"),

    Pull(10050, "~Help"),
    Item(10051, "Help ~index"),
    Item(10052, "~General help"),
    Item(10053, "~Using help"),
    Item(10055, "~Keys help"),
};
// clang-format on

// The main window binds the keypad Enter to a command that none of its handlers acts on.
constexpr AccelEntry kMainAccel[] = {
    {"Enter", true, 20095},
};

// Scrolling of the task dialogs.
constexpr AccelEntry kTaskAccel[] = {
    {"Ctrl+Up", false, 2222}, {"Ctrl+Down", false, 3333}, {"PgUp", false, 4444},
    {"PgDown", false, 5555},  {"Ctrl+Home", false, 6666}, {"Ctrl+End", false, 7777},
};

// The size must match the list: with fewer rows than 8 the rest would be zeroed, and a lookup of 0
// would then find an empty menu.
constexpr std::array<MenuTemplate, 8> kMenus = {{
    {10000, kMainMenu},
    {11000, kTaskMenu},
    {12000, kTaskMenu},
    {13000, kTaskMenu},
    {14000, kTaskMenu},
    {15000, kTaskMenu},
    {16000, kTaskMenu},
    {17000, kTaskMenu},
}};

constexpr std::array<AccelTable, 8> kAccels = {{
    {10000, kMainAccel},
    {11000, kTaskAccel},
    {12000, kTaskAccel},
    {13000, kTaskAccel},
    {14000, kTaskAccel},
    {15000, kTaskAccel},
    {16000, kTaskAccel},
    {17000, kTaskAccel},
}};

template <typename T, std::size_t N>
const T* FindById(const std::array<T, N>& table, int id) {
    // The first match wins, so a repeated identifier would hide the later row. 12000 gives the
    // second row, 12500 gives nullptr.
    auto it = std::find_if(table.begin(), table.end(), [id](const T& t) { return t.id == id; });
    return it == table.end() ? nullptr : &*it;
}

}  // namespace

const MenuTemplate* FindMenuTemplate(int id) {
    return FindById(kMenus, id);
}

const AccelTable* FindAccelTable(int id) {
    return FindById(kAccels, id);
}

}  // namespace kalmir
