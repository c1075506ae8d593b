#include "help_tables.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <set>

namespace kalmir::help {
namespace {

// Builds a subtable: most entries lead to the panel of the same number.
class Items {
public:
    Items& Same(std::initializer_list<int> ids) {
        for (int id : ids) items_.push_back({id, id});
        return *this;
    }
    Items& Range(int from, int to, int step = 1) {
        for (int id = from; id <= to; id += step) items_.push_back({id, id});
        return *this;
    }
    Items& Map(int item, int panel) {
        items_.push_back({item, panel});
        return *this;
    }
    Items& AllTo(int from, int to, int step, int panel) {
        for (int id = from; id <= to; id += step) items_.push_back({id, panel});
        return *this;
    }
    std::vector<HelpItem> Take() { return std::move(items_); }

private:
    std::vector<HelpItem> items_;
};

// The menu items and frame lines every task window shares.
Items& TaskMenu(Items& i) {
    return i.Range(10020, 10022).Range(10051, 10055).Same({7001, 7002});
}
// The View and Help pull-downs and the View toggles of a task window have panels of their own.
Items& TaskMenuPanels(Items& i) {
    return i.Map(10030, 11020).Map(10031, 11021).Map(10032, 11022).Map(10050, 11030);
}

// The boxes with a help identifier. The report dialog added 5014 (replace a data file);
// Export PDF and What If 5021 (replace a file they write), 5022 (the PDF not written), 5023
// (a sweep too long) and 5024 (the CSV not written); the file commands 5025 (a file that
// cannot be read), 5026 (host data lines not used) and 5027 (a file opened over unsaved
// values); the report dialogs 5030 (a control character in the description).
constexpr int kMessageBoxes[] = {5000, 5002, 5003, 5004, 5005, 5007, 5009, 5010, 5011, 5013,
                                 5014, 5015, 5021, 5022, 5023, 5024, 5025, 5026, 5027, 5030};
// File > Export PDF, View > Storage chart and View > What if: one panel for each window.
constexpr int kCommandWindows[] = {10016, 10034, 10036};

struct Tables {
    std::vector<HelpWindow> windows;
    std::vector<std::pair<int, std::vector<HelpItem>>> storage;
    std::vector<HelpSubtable> subtables;
};

const Tables& TheTables() {
    static const Tables tables = [] {
        Tables t;
        t.windows = {
            {10000, 10000, 10000},         // main window
            {11000, 11000, 11000},         // Major Node Activation
            {12000, 12000, 12000},         // Network Activation
            {13000, 13000, 13000},         // Session Establishment (Subarea)
            {14000, 13000, 13000},         // Session Establishment (the other node types)
            {15000, 15000, 15000},         // Dynamic Definition
            {16000, 16000, 16000},         // APPN Network Setup (Network Node)
            {17000, 16000, 16000},         // APPN Network Setup (End Node)
            {256, 256, 256},               // the file dialogs
            {18000, 18000, 18000, false},  // Storage Breakdown
            {19000, 19000, 19000, false},  // configuration dialog
            {20000, 20000, 20000, false},  // Report Type
        };
        // A message box asks for help under its own identifier.
        for (int box : kMessageBoxes) t.windows.push_back({box, box, box});
        // So do the windows of the commands whose controls have no identifiers.
        for (int window : kCommandWindows) t.windows.push_back({window, window, window});

        auto add = [&t](int id, Items& items) { t.storage.emplace_back(id, items.Take()); };
        {
            Items i;
            // The main menu, with the commands that came after the first ones: Export PDF
            // (10016), Recent files (10017, whose entries share its panel), Storage chart
            // (10034) and What if (10036).
            i.Range(10010, 10017).AllTo(10061, 10068, 1, 10017);
            i.Range(10020, 10022).Range(10030, 10034).Same({10036});
            i.Range(10040, 10045).Range(10050, 10056);
            i.Same({10025, 10035, 19000, 20000, 7002, 5000, 5001, 5002, 5003, 5004, 5007, 5013});
            add(10000, i);
        }
        {
            Items i;
            i.Same({502, 503}).Range(505, 520).Same({522}).Range(545, 548).Same({550}).Range(565, 570);
            i.Range(620, 624).Same({626, 11015}).Map(11025, 11015);
            TaskMenu(i);
            TaskMenuPanels(i);
            add(11000, i);
        }
        {
            Items i;
            i.Same({549, 551, 552});
            TaskMenu(i);
            TaskMenuPanels(i);
            add(12000, i);
        }
        {
            Items i;
            i.Range(553, 561).Same({571, 573, 574}).Range(576, 581).Same({612, 615, 619}).Range(645, 649);
            TaskMenu(i);
            TaskMenuPanels(i);
            add(13000, i);
        }
        {
            Items i;
            i.Same({562, 563, 564});
            TaskMenu(i);
            TaskMenuPanels(i);
            add(15000, i);
        }
        {
            // Both APPN windows: the spin buttons of dialog 16000, of which dialog 17000 has
            // six. Set to defaults and Undo changes have APPN panels of their own.
            Items i;
            i.Same({600, 602, 603, 604}).Range(607, 611).Range(640, 644);
            i.Same({10020}).Range(10051, 10055).Same({7001, 7002});
            i.Map(10021, 11011).Map(10022, 11012);
            TaskMenuPanels(i);
            add(16000, i);
        }
        {
            Items i;
            i.AllTo(18015, 18225, 10, 18000).Map(18455, 18000).Map(18465, 18000);
            add(18000, i);
        }
        {
            Items i;
            i.Same({19015, 19025, 19035, 19045, 19055}).Map(19085, 19000).Map(19075, 18455);
            add(19000, i);
        }
        {
            Items i;
            i.Same({20025, 20035, 20045, 20055, 20065, 20095, 20115, 20125}).Map(20105, 20000);
            add(20000, i);
        }
        {
            Items i;
            i.Same({1, 2, 258, 260, 262, 264, 266, 267});
            add(256, i);
        }
        for (int box : kMessageBoxes) {
            Items i;
            i.Same({box});
            add(box, i);
        }
        for (int window : kCommandWindows) {
            Items i;
            i.Same({window});
            add(window, i);
        }
        for (const auto& [id, items] : t.storage) t.subtables.push_back({id, items});
        return t;
    }();
    return tables;
}

constexpr std::array<int, 9> kDirectPanels = {kFileDialogPanel,    kKeysHelpPanel,     kGettingStartedPanel,
                                              kSnaPUsEndNodePanel, kXnetApplSessPanel, kXnodeApplSessPanel,
                                              kLu62SessionsPanel,  kNonQiraLUsPanel,   kMaxLogonsPanel};

}  // namespace

std::span<const HelpWindow> HelpTable() {
    return TheTables().windows;
}
std::span<const HelpSubtable> Subtables() {
    return TheTables().subtables;
}

const HelpWindow* FindHelpWindow(int window) {
    for (const HelpWindow& w : HelpTable())
        if (w.window == window) return &w;
    return nullptr;
}

std::optional<int> SubtablePanel(int subtable, int item) {
    for (const HelpSubtable& s : Subtables()) {
        if (s.id != subtable) continue;
        for (const HelpItem& i : s.items)
            if (i.item == item) return i.panel;
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<int> ContextPanel(int window, int item) {
    const HelpWindow* w = FindHelpWindow(window);
    if (!w) return std::nullopt;
    return SubtablePanel(w->subtable, item);
}

std::optional<int> ExtendedPanel(int window) {
    const HelpWindow* w = FindHelpWindow(window);
    if (!w) return std::nullopt;
    return w->extendedPanel;
}

std::vector<int> AllPanels() {
    std::set<int> panels(kDirectPanels.begin(), kDirectPanels.end());
    for (const HelpWindow& w : HelpTable()) panels.insert(w.extendedPanel);
    for (const HelpSubtable& s : Subtables())
        for (const HelpItem& i : s.items) panels.insert(i.panel);
    return {panels.begin(), panels.end()};
}

}  // namespace kalmir::help
