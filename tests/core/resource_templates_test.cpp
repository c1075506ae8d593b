/*
 * Checks the dialog, menu and accelerator tables against literal values, and against the field,
 * string and node type tables that refer to them by number. Each test looks its templates up by
 * identifier or walks the whole list, and only reads them, so the tests share no state and need no
 * order. Dlg, Where and ExpectControl serve the dialog tests, ExpectMenu the menu tests. A
 * deliberate change to a template has to be made in the expected values here as well, because most
 * of them are compared exactly, with order and count.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "config_texts.h"
#include "dialog_template.h"
#include "field_table.h"
#include "menu_template.h"
#include "string_table.h"

namespace kalmir {
namespace {

// Returns a reference so that tests can use the template without a null check. An unknown
// identifier is reported with ADD_FAILURE, since the ASSERT macros return without a value and so
// cannot be used in a function that returns one.
const DialogTemplate& Dlg(int id) {
    const DialogTemplate* t = FindDialogTemplate(id);
    if (t == nullptr) {
        ADD_FAILURE() << "no template " << id;
        // Static, because the returned reference must outlive the call. It has no controls, so a
        // caller's loop over them runs zero times after the failure has been recorded.
        static const DialogTemplate kEmpty{0, {}, 0, 0, 0, 0, false, {}};
        return kEmpty;
    }
    return *t;
}

std::string Where(const DialogTemplate& d, const ControlTemplate& c) {
    return "dialog " + std::to_string(d.id) + " control " + std::to_string(c.id);
}

TEST(DialogTemplates, AllTemplatesInIdentifierOrder) {
    std::vector<int> ids;
    for (const DialogTemplate* t : DialogTemplates()) ids.push_back(t->id);
    // Comparing whole vectors checks the count and the order along with the identifiers, so a new
    // dialog has to be added at its place in this list.
    EXPECT_EQ(ids, (std::vector<int>{11000, 12000, 13000, 14000, 15000, 16000, 17000, 18000, 19000, 20000}));
    for (int id : ids) {
        ASSERT_NE(FindDialogTemplate(id), nullptr);
        EXPECT_EQ(FindDialogTemplate(id)->id, id);
    }
    // One step past the last dialog, and zero: an identifier without a template gives null rather
    // than a neighbouring template.
    EXPECT_EQ(FindDialogTemplate(21000), nullptr);
    EXPECT_EQ(FindDialogTemplate(0), nullptr);
}

// Each window holds exactly the spin buttons of its fields, each with its label beside it.
TEST(DialogTemplates, EveryFieldHasItsSpinButtonAndLabel) {
    struct Case {
        int dialog;
        std::vector<int> fields;
    };
    // Generic, so that index lists of different container types can all be copied into the same
    // vector type.
    auto list = [](auto const& a) { return std::vector<int>(a.begin(), a.end()); };
    // Dialog 16000 holds the fields of both APPN lists, while 17000 holds those of the second list
    // alone. The controls of the second list therefore occur in two dialogs under the same
    // identifiers.
    std::vector<int> appnFields = list(APPNind);
    appnFields.insert(appnFields.end(), APPN2ind.begin(), APPN2ind.end());
    const Case cases[] = {
        {11000, list(MAJind)}, {12000, list(NETind)}, {13000, list(SESSind)},  {14000, list(SESS2ind)},
        {15000, list(DYNind)}, {16000, appnFields},   {17000, list(APPN2ind)},
    };
    for (const Case& tc : cases) {
        const DialogTemplate& d = Dlg(tc.dialog);
        std::set<int> expectedSpins;
        for (int n : tc.fields) {
            SCOPED_TRACE("dialog " + std::to_string(tc.dialog) + " field " + std::to_string(n));
            // Control identifiers are derived from the field number: 800 + n for the label and 500
            // + n for the spin button. Field 126 has label 926 and spin button 626.
            const ControlTemplate* label = FindControl(d, 800 + n);
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->kind, ControlKind::Static);
            // The template leaves the label empty; its wording is in the string table at
            // kLabelBase + n, which must have an entry for each field.
            EXPECT_TRUE(label->text.empty());
            EXPECT_TRUE(HasString(kLabelBase + n));
            // Field 125 has a label but is answered with the radio buttons 11025 and 11015.
            // Leaving before the insert keeps 625 out of the expected set, so a spin button with
            // that identifier would fail the comparison below.
            if (n == 125) continue;
            expectedSpins.insert(500 + n);
            const ControlTemplate* spin = FindControl(d, 500 + n);
            ASSERT_NE(spin, nullptr);
            EXPECT_EQ(spin->kind, ControlKind::SpinButton);
            EXPECT_TRUE(spin->text.empty());
            EXPECT_TRUE(spin->flags & CF_TABSTOP);
            const bool wide = n == 100 || n == 140;
            EXPECT_EQ(spin->cx, wide ? 68 : 53);
            EXPECT_EQ(spin->cy, 15);
            // The masked flag is turned into a bool before the comparison, because the bit itself
            // need not equal 1. The check works both ways: a field other than 100 and 140 must not
            // carry CF_WIDE.
            EXPECT_EQ((spin->flags & CF_WIDE) != 0, wide);
            // The label stands left of its spin button, on the same row.
            EXPECT_LE(label->x + label->cx, spin->x);
            // Two vertical spans overlap when each starts before the other ends. For field 126 the
            // label covers 281 to 291 and the spin button 283 to 298, so 281 < 298 and 283 < 291
            // both hold although their y values differ.
            EXPECT_LT(label->y, spin->y + spin->cy);
            EXPECT_LT(spin->y, label->y + label->cy);
        }
        // The loop above finds only missing spin buttons. Collecting those that the dialog really
        // has also catches one that belongs to no field of this dialog.
        std::set<int> spins;
        for (const ControlTemplate& c : d.controls) {
            if (c.kind == ControlKind::SpinButton) spins.insert(c.id);
        }
        EXPECT_EQ(spins, expectedSpins) << "dialog " << tc.dialog;
    }
}

// A control as its template must give it.
struct ControlCase {
    int id;
    ControlKind kind;
    std::string_view text;
    int x, y, cx, cy;
    std::uint32_t flags;
};

// Uses EXPECT throughout, so one run reports each member that differs. The rectangle is compared
// as one vector, which prints all four numbers together, and the flags are compared as a whole, so
// an additional flag fails too.
void ExpectControl(const ControlTemplate& c, const ControlCase& tc) {
    SCOPED_TRACE(tc.id);
    EXPECT_EQ(c.id, tc.id);
    EXPECT_EQ(c.kind, tc.kind);
    EXPECT_EQ(c.text, tc.text);
    EXPECT_EQ((std::vector<int>{c.x, c.y, c.cx, c.cy}), (std::vector<int>{tc.x, tc.y, tc.cx, tc.cy}));
    EXPECT_EQ(c.flags, tc.flags);
}

TEST(DialogTemplates, SessionManagerQuestion) {
    const DialogTemplate& d = Dlg(11000);
    // These controls are looked up by identifier, so their place in the template's list does not
    // matter here.
    const ControlCase cases[] = {
        {925, ControlKind::Static, "", 5, 295, 230, 10, CF_NONE},
        {11025, ControlKind::RadioButton, "No", 5, 280, 33, 15, CF_GROUP},
        {11015, ControlKind::RadioButton, "Yes", 40, 280, 33, 15, CF_NONE},
        {926, ControlKind::Static, "", 85, 281, 110, 10, CF_NONE},
        {999, ControlKind::Rectangle, "", 5, 274, 330, 1, CF_HALFTONE},
    };
    for (const ControlCase& tc : cases) {
        const ControlTemplate* c = FindControl(d, tc.id);
        ASSERT_NE(c, nullptr) << tc.id;
        ExpectControl(*c, tc);
    }
    const ControlTemplate* acb = FindControl(d, 626);
    ASSERT_NE(acb, nullptr);
    // The spin button of field 126 belongs to the same row as the question: its label 926 ends at
    // 85 + 110 = 195, left of 240.
    EXPECT_EQ((std::vector<int>{acb->x, acb->y}), (std::vector<int>{240, 283}));
}

TEST(DialogTemplates, IdentifiersUniqueWithinEachDialog) {
    for (const DialogTemplate* d : DialogTemplates()) {
        // A fresh set for each dialog: an identifier may return in another dialog, as those of the
        // second APPN list do, but within one dialog a lookup by identifier must have a single
        // answer.
        std::set<int> seen;
        for (const ControlTemplate& c : d->controls) {
            EXPECT_TRUE(seen.insert(c.id).second) << Where(*d, c) << " twice";
        }
    }
}

TEST(DialogTemplates, ControlsLieInsideTheirDialog) {
    for (const DialogTemplate* d : DialogTemplates()) {
        // Identifiers up to 17000 are the task dialogs, so a new dialog's number decides which of
        // the two sets of rules below it must meet.
        const bool task = d->id <= 17000;
        // Task dialogs are sized by their window; the two others carry their own size.
        EXPECT_EQ(d->cx == 0 && d->cy == 0, task) << d->id;
        EXPECT_EQ(d->border, !task) << d->id;
        for (const ControlTemplate& c : d->controls) {
            SCOPED_TRACE(Where(*d, c));
            EXPECT_GE(c.x, 0);
            EXPECT_GE(c.y, 0);
            EXPECT_GT(c.cx, 0);
            EXPECT_GT(c.cy, 0);
            // A task dialog has a size of 0 by 0 in its template, so the far edges can be compared
            // only for dialogs that carry a size.
            if (!task) {
                EXPECT_LE(c.x + c.cx, d->cx);
                EXPECT_LE(c.y + c.cy, d->cy);
            }
        }
    }
}

TEST(DialogTemplates, NoTwoControlsOverlap) {
    for (const DialogTemplate* d : DialogTemplates()) {
        const auto& cs = d->controls;
        for (std::size_t i = 0; i < cs.size(); ++i) {
            // Starting at i + 1 visits each pair once and never compares a control with itself.
            for (std::size_t j = i + 1; j < cs.size(); ++j) {
                const ControlTemplate& a = cs[i];
                const ControlTemplate& b = cs[j];
                // Two rectangles are apart if, on at least one axis, one ends no later than the
                // other begins. Touching edges are allowed: in dialog 11000 the No button covers y
                // from 280 to 295 and text 925 starts at 295. A control that encloses others, such
                // as a frame, would fail.
                const bool apart =
                    a.x + a.cx <= b.x || b.x + b.cx <= a.x || a.y + a.cy <= b.y || b.y + b.cy <= a.y;
                EXPECT_TRUE(apart) << Where(*d, a) << " overlaps " << b.id;
            }
        }
    }
}

TEST(DialogTemplates, ExtentOfTheMajorNodeDialog) {
    // The width is counted from 0, not from the leftmost control: controls that begin at x = 5
    // take nothing off the 350.
    const DialogExtent e = ControlsExtent(Dlg(11000));
    EXPECT_EQ(e.cx, 350);  // right spin buttons: 297 + 53
    EXPECT_EQ(e.cy, 305);  // the question: 295 + 10
}

TEST(DialogTemplates, ConfigurationDialog) {
    const DialogTemplate& d = Dlg(19000);
    EXPECT_EQ(d.title, "ZELKO Configuration");
    EXPECT_EQ((std::vector<int>{d.x, d.y, d.cx, d.cy}), (std::vector<int>{67, 54, 247, 126}));
    // The radio buttons are the ones the rest of the program knows each node type by.
    for (const NodeType code : kNodeTypes) {
        // The button's identifier and caption both come from the node type's text entry, so
        // changing either in only one of the two tables fails here.
        const ConfigText* t = FindConfigText(code);
        ASSERT_NE(t, nullptr);
        const ControlTemplate* c = FindControl(d, t->radioButton);
        ASSERT_NE(c, nullptr) << CodeOf(code);
        EXPECT_EQ(c->kind, ControlKind::RadioButton);
        EXPECT_EQ(c->text, t->radioText);
    }
    const ControlTemplate* first = FindControl(d, 19045);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->flags, CF_GROUP | CF_TABSTOP);
    const ControlTemplate* ok = FindControl(d, 19075);
    const ControlTemplate* help = FindControl(d, 19085);
    ASSERT_NE(ok, nullptr);
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(ok->text, "~OK");
    // An exact match: OK carries no CF_TABSTOP in this dialog, whereas the OK button of the Report
    // Type dialog does.
    EXPECT_EQ(ok->flags, CF_DEFAULT | CF_GROUP);
    EXPECT_EQ(help->flags, CF_HELP);
}

// Every control of the Report Type dialog, in tab order.
TEST(DialogTemplates, ReportTypeDialog) {
    const DialogTemplate& d = Dlg(20000);
    EXPECT_EQ(d.title, "Report Type");
    EXPECT_EQ((std::vector<int>{d.x, d.y, d.cx, d.cy}), (std::vector<int>{61, 187, 291, 159}));
    EXPECT_TRUE(d.border);
    using K = ControlKind;
    const ControlCase cases[] = {
        {20015, K::Static, "Select the type of report to print:", 29, 135, 153, 12, CF_NONE},
        {20025, K::CheckBox, "Storage breakdown (above and below 16MB)", 29, 120, 211, 13,
         CF_GROUP | CF_TABSTOP},
        {20035, K::CheckBox, "Storage summary (list of input fields with values)", 29, 105, 226, 13,
         CF_TABSTOP},
        {20085, K::Static, "Print to:", 29, 89, 47, 11, CF_NONE},
        {20045, K::CheckBox, "File", 29, 75, 44, 12, CF_TABSTOP},
        {20075, K::Static, "File name:", 77, 75, 51, 12, CF_NONE},
        {20065, K::EntryField, "", 139, 77, 129, 8, CF_MARGIN | CF_TABSTOP},
        {20055, K::CheckBox, "Printer", 29, 60, 84, 13, CF_TABSTOP},
        {20135, K::Static, "Report description (optional):", 27, 45, 140, 11, CF_NONE},
        {20125, K::EntryField, "", 29, 33, 245, 7, CF_MARGIN | CF_TABSTOP},
        {20095, K::PushButton, "~OK", 26, 8, 40, 15, CF_DEFAULT | CF_GROUP | CF_TABSTOP},
        {20115, K::PushButton, "Cancel", 90, 8, 40, 15, CF_TABSTOP},
        {20105, K::PushButton, "Help", 155, 8, 40, 15, CF_HELP | CF_TABSTOP},
    };
    // Must stop the test on a mismatch, because the loop below indexes both lists by position.
    // Matching by position is also what checks the tab order.
    ASSERT_EQ(d.controls.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) ExpectControl(d.controls[i], cases[i]);
}

// The figures the breakdown fills in, at their columns and rows.
TEST(DialogTemplates, BreakdownValueFields) {
    const DialogTemplate& d = Dlg(18000);
    EXPECT_EQ(d.title, "Storage Breakdown");
    EXPECT_EQ((std::vector<int>{d.cx, d.cy}), (std::vector<int>{315, 220}));
    struct Case {
        // A y of -1 means that the row is not fixed in this table; for those controls it is
        // compared with the row of the database name further down.
        int id, x, y, cx;
    };
    const Case cases[] = {
        {18045, 96, 172, 78}, {18085, 210, 172, 78}, {18025, 96, 160, 78}, {18065, 210, 160, 78},
        {18155, 96, 148, 78}, {18175, 210, 148, 78}, {18035, 96, 124, 78}, {18075, 210, 124, 78},
        {18015, 96, 112, 78}, {18055, 210, 112, 78}, {18165, 96, 100, 78}, {18185, 210, 100, 78},
        {18485, 96, 85, 78},  {18495, 210, 85, 78},  {18305, 255, -1, 50}, {18315, 255, -1, 50},
        {18435, 255, -1, 50},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.id);
        const ControlTemplate* c = FindControl(d, tc.id);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->kind, ControlKind::Static);
        EXPECT_TRUE(c->text.empty());
        // Tests a single bit, so these fields may carry other flags as well.
        EXPECT_TRUE(c->flags & CF_ALIGN_RIGHT);
        EXPECT_EQ(c->x, tc.x);
        EXPECT_EQ(c->cx, tc.cx);
        if (tc.y >= 0) {
            EXPECT_EQ(c->y, tc.y);
        }
    }
    // Each block count sits on the row of its database name.
    const std::pair<int, int> rows[] = {{18295, 18305}, {18325, 18315}, {18425, 18435}};
    // The pairs are spelled out because the identifiers follow no common offset: 18305 is 10 above
    // its name, 18315 is 10 below.
    for (auto [name, count] : rows) {
        const ControlTemplate* a = FindControl(d, name);
        const ControlTemplate* b = FindControl(d, count);
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(a->y, b->y) << name;
    }
    const ControlTemplate* ok = FindControl(d, 18455);
    const ControlTemplate* help = FindControl(d, 18465);
    ASSERT_NE(ok, nullptr);
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(ok->flags & CF_DEFAULT);
    EXPECT_TRUE(help->flags & CF_HELP);
}

// ---------------------------------------------------------------------------------------

struct Expected {
    // The entries form one flat list. Depth 0 is a heading such as ~File, and depth 1 an item
    // under the nearest heading before it.
    int depth;
    // Entries with identifier 0 and no text stand between groups of items, so 0 may occur several
    // times in one menu.
    int id;
    std::string_view text;
};

// A failed ASSERT leaves only this function, not the calling test, so a loop over several menus
// still checks the rest. The size has to match before the entries are compared by index.
void ExpectMenu(int id, const std::vector<Expected>& expected) {
    SCOPED_TRACE("menu " + std::to_string(id));
    const MenuTemplate* m = FindMenuTemplate(id);
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->entries.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const MenuEntry& e = m->entries[i];
        EXPECT_EQ(e.depth, expected[i].depth) << i;
        EXPECT_EQ(e.id, expected[i].id) << i;
        EXPECT_EQ(e.text, expected[i].text) << i;
        // Derived from the identifier instead of being listed per entry: only the two View items
        // 10031 and 10032 can be checked, and only 10017 opens a submenu. A new item of either
        // kind has to be added to these conditions.
        EXPECT_EQ(e.checkable, e.id == 10031 || e.id == 10032) << e.id;
        EXPECT_EQ(e.submenu, e.id == 10017) << e.id;
    }
}

TEST(MenuTemplates, MainMenu) {
    // The order is that of the menu, not of the identifiers: 10055 stands before 10054.
    ExpectMenu(10000, {
                          {0, 10010, "~File"},
                          {1, 10011, "~Open host data..."},
                          {1, 10012, "Open ~user data..."},
                          {1, 0, ""},
                          {1, 10013, "~Save"},
                          {1, 10014, "Save ~as..."},
                          {1, 0, ""},
                          {1, 10015, "~Print..."},
                          {1, 10016, "~Export PDF..."},
                          {1, 0, ""},
                          {1, 10017, "Recent ~files"},
                          {0, 10020, "~Edit"},
                          {1, 10021, "Set to ~defaults"},
                          {1, 10022, "~Undo changes"},
                          {0, 10030, "~View"},
                          {1, 10031, "~Storage totals"},
                          {1, 10032, "~Equation"},
                          {1, 0, ""},
                          {1, 10033, "Storage ~breakdown..."},
                          {1, 10034, "Storage ~chart..."},
                          {1, 10036, "~What if..."},
                          {0, 10040, "~Configuration"},
                          {1, 10041, "~Interchange node"},
                          {1, 10042, "~Migration data host"},
                          {1, 10043, "~Network node"},
                          {1, 10044, "~End node"},
                          {1, 10045, "~Subarea"},
                          {0, 10050, "~Help"},
                          {1, 10051, "Help ~index"},
                          {1, 10052, "~General help"},
                          {1, 10053, "~Using help"},
                          {1, 10055, "~Keys help"},
                          {1, 10054, "Getting ~started"},
                          {1, 0, ""},
                          {1, 10056, "~Product information"},
                      });
}

TEST(MenuTemplates, CapacityPlanningItemsClashWithNoOtherIdentifier) {
    // The two items at the end of the View menu take identifiers that no dialog control,
    // dialog, menu or other menu item has.
    for (int id : {10034, 10036}) {
        SCOPED_TRACE(id);
        for (const DialogTemplate* t : DialogTemplates()) {
            EXPECT_NE(t->id, id);
            for (const ControlTemplate& c : t->controls) {
                EXPECT_NE(c.id, id) << t->id;
            }
        }
        // Summed over the main menu and the seven task menus. A total of 1 means that the item
        // exists and that no second entry uses its number.
        int uses = 0;
        for (int menu = 10000; menu <= 17000; menu += 1000) {
            const MenuTemplate* m = FindMenuTemplate(menu);
            ASSERT_NE(m, nullptr);
            // A menu without an accelerator table is passed over, not counted as a failure.
            if (const AccelTable* a = FindAccelTable(menu)) {
                for (const AccelEntry& e : a->entries) {
                    EXPECT_NE(e.command, id) << menu;
                }
            }
            uses += static_cast<int>(std::count_if(m->entries.begin(), m->entries.end(),
                                                   [id](const MenuEntry& e) { return e.id == id; }));
        }
        EXPECT_EQ(uses, 1);
    }
}

TEST(MenuTemplates, EveryTaskWindowHasTheTaskMenu) {
    const std::vector<Expected> task = {
        {0, 10020, "~Edit"},       {1, 10021, "Set to ~defaults"}, {1, 10022, "~Undo changes"},
        {0, 10030, "~View"},       {1, 10031, "~Storage totals"},  {1, 10032, "~Equation"},
        {0, 10050, "~Help"},       {1, 10051, "Help ~index"},      {1, 10052, "~General help"},
        {1, 10053, "~Using help"}, {1, 10055, "~Keys help"},
    };
    // The seven task menus are compared with one list, so an item added to a single task window
    // fails here.
    for (int id = 11000; id <= 17000; id += 1000) ExpectMenu(id, task);
    EXPECT_EQ(FindMenuTemplate(18000), nullptr);
}

// The Configuration items are the ones each node type disables.
TEST(MenuTemplates, ConfigurationItemsMatchTheNodeTypes) {
    const MenuTemplate* m = FindMenuTemplate(10000);
    ASSERT_NE(m, nullptr);
    for (const NodeType code : kNodeTypes) {
        const ConfigText* t = FindConfigText(code);
        ASSERT_NE(t, nullptr);
        auto it = std::find_if(m->entries.begin(), m->entries.end(),
                               [t](const MenuEntry& e) { return e.id == t->menuItem; });
        // Stops before the iterator is dereferenced if the menu has no item with the node type's
        // identifier.
        ASSERT_NE(it, m->entries.end()) << CodeOf(code);
        EXPECT_EQ(it->text, t->menuText);
    }
}

TEST(AccelTables, MainAndTaskTables) {
    struct Key {
        std::string_view key;
        bool keypad;
        int command;
    };
    // Returns nothing, as the ASSERT macros inside require. A failure ends only this call, and the
    // remaining tables are still checked.
    auto expect = [](int id, const std::vector<Key>& keys) {
        SCOPED_TRACE("table " + std::to_string(id));
        const AccelTable* t = FindAccelTable(id);
        ASSERT_NE(t, nullptr);
        ASSERT_EQ(t->entries.size(), keys.size());
        for (std::size_t i = 0; i < keys.size(); ++i) {
            EXPECT_EQ(t->entries[i].key, keys[i].key);
            EXPECT_EQ(t->entries[i].keypad, keys[i].keypad);
            EXPECT_EQ(t->entries[i].command, keys[i].command);
        }
    };
    // The main table's single key is the keypad's Enter. Its command, 20095, is the number of the
    // OK button in the Report Type dialog.
    expect(10000, {{"Enter", true, 20095}});
    // Keys are compared by position, so their order in the table counts, and all seven task tables
    // must be identical.
    const std::vector<Key> task = {
        {"Ctrl+Up", false, 2222}, {"Ctrl+Down", false, 3333}, {"PgUp", false, 4444},
        {"PgDown", false, 5555},  {"Ctrl+Home", false, 6666}, {"Ctrl+End", false, 7777},
    };
    for (int id = 11000; id <= 17000; id += 1000) expect(id, task);
    EXPECT_EQ(FindAccelTable(19000), nullptr);
}

}  // namespace
}  // namespace kalmir
