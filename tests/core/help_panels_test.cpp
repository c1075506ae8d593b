// The help tables, and the help panels against the program: every panel the program can ask
// for is written, every page can be built, and every formula a panel quotes gives what the
// calculations give.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "estimate.h"
#include "field_rules.h"
#include "field_table.h"
#include "help_tables.h"
#include "panel_source.h"
#include "string_table.h"

namespace kalmir::help {
namespace {

namespace fs = std::filesystem;

// ---------------------------------------------------------------------------------------
// The tables

struct ContextCase {
    int window;
    int item;
    std::optional<int> panel;
};

TEST(HelpTables, ContextRequestsReachTheirPanels) {
    const ContextCase cases[] = {
        {16000, 640, 640},  // DIRSIZE in the network-node APPN window
        {17000, 644, 644},  // Network node TGs in the end-node window, through subtable 16000
        {14000, 645, 645},  // the other session window uses subtable 13000
        {13000, 553, 553},
        {11000, 11025, 11015},  // "No" shares the panel of the session manager question
        {11000, 10021, 10021},
        {16000, 10021, 11011},  // the APPN windows have their own Set to defaults and Undo panels
        {17000, 10022, 11012},
        {12000, 10030, 11020},
        {15000, 10050, 11030},
        {11000, 7001, 7001},
        {10000, 10025, 10025},
        {10000, 10056, 10056},
        {10000, 5013, 5013},
        {18000, 18225, 18000},  // every figure of the breakdown window has the window's panel
        {18000, 18465, 18000},
        {19000, 19015, 19015},
        {19000, 19085, 19000},
        {19000, 19075, 18455},
        {20000, 20105, 20000},
        {20000, 20125, 20125},
        {256, 266, 266},
        {5009, 5009, 5009},
        {5011, 5011, 5011},
        {5014, 5014, 5014},            // a report over a data file
        {11000, 640, std::nullopt},    // a control of another window
        {16000, 606, std::nullopt},    // no control of the window
        {12000, 10056, std::nullopt},  // Product information is the main window's
        {10000, 502, std::nullopt},
        {0, 0, std::nullopt},  // a message box without an identifier
        {4711, 4711, std::nullopt},
    };
    for (const ContextCase& c : cases)
        EXPECT_EQ(ContextPanel(c.window, c.item), c.panel) << "window " << c.window << " item " << c.item;
}

TEST(HelpTables, ExtendedHelpOfEachWindow) {
    const std::pair<int, std::optional<int>> cases[] = {
        {10000, 10000}, {11000, 11000}, {14000, 13000}, {17000, 16000}, {256, 256},
        {18000, 18000}, {19000, 19000}, {20000, 20000}, {5005, 5005},   {9999, std::nullopt},
    };
    for (const auto& [window, panel] : cases) EXPECT_EQ(ExtendedPanel(window), panel) << "window " << window;
}

TEST(HelpTables, EveryWindowHasItsSubtable) {
    std::set<int> subtables;
    for (const HelpSubtable& s : Subtables()) {
        EXPECT_TRUE(subtables.insert(s.id).second) << "subtable " << s.id << " twice";
        std::set<int> items;
        for (const HelpItem& i : s.items)
            EXPECT_TRUE(items.insert(i.item).second) << s.id << ": item " << i.item << " twice";
    }
    for (const HelpWindow& w : HelpTable()) EXPECT_TRUE(subtables.count(w.subtable)) << "window " << w.window;
}

// Every field a task window shows has a help entry in the subtable of that window.
TEST(HelpTables, EveryFieldOfATaskWindowHasHelpThere) {
    const std::pair<int, std::vector<std::int16_t>> windows[] = {
        {11000, {MAJind.begin(), MAJind.end()}},     {12000, {NETind.begin(), NETind.end()}},
        {13000, {SESSind.begin(), SESSind.end()}},   {14000, {SESS2ind.begin(), SESS2ind.end()}},
        {15000, {DYNind.begin(), DYNind.end()}},     {16000, {APPNind.begin(), APPNind.end()}},
        {17000, {APPN2ind.begin(), APPN2ind.end()}},
    };
    for (const auto& [window, fields] : windows) {
        for (int n : fields) {
            const int control = n == 125 ? 11015 : 500 + n;
            EXPECT_TRUE(ContextPanel(window, control)) << "window " << window << " field " << n;
        }
    }
}

// ---------------------------------------------------------------------------------------
// The panel sources

const fs::path kSources = KALMIR_HELP_SOURCES;

struct Library {
    std::vector<PanelSource> panels;
    std::vector<SourceError> errors;
    const PanelSource* Find(const std::string& name) const {
        for (const PanelSource& p : panels)
            if (p.name == name) return &p;
        return nullptr;
    }
};

const Library& Sources() {
    static const Library lib = [] {
        Library l;
        std::vector<fs::path> files;
        for (const auto& e : fs::directory_iterator(kSources / "panels"))
            if (e.path().extension() == ".html") files.push_back(e.path());
        std::sort(files.begin(), files.end());
        for (const fs::path& f : files) {
            std::ifstream in(f, std::ios::binary);
            std::ostringstream text;
            text << in.rdbuf();
            l.panels.push_back(ParsePanel(f.stem().string(), f.string(), text.str(), l.errors));
        }
        return l;
    }();
    return lib;
}

TEST(HelpPanels, EveryPanelTheProgramCanAskForIsWritten) {
    std::vector<int> missing;
    for (int id : AllPanels())
        if (!Sources().Find(std::to_string(id))) missing.push_back(id);
    EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
    EXPECT_TRUE(Sources().Find("using")) << "help on using help";
}

TEST(HelpPanels, EveryPageBuildsAndEveryLinkLeadsToAPanel) {
    std::vector<SourceError> errors = Sources().errors;
    std::set<std::string> names{"index"};
    for (const PanelSource& p : Sources().panels) names.insert(p.name);
    for (const PanelSource& p : Sources().panels) {
        RenderTitle(p, errors);
        const std::string body = RenderBody(p, errors);
        EXPECT_EQ(body.find("{{"), std::string::npos) << p.file;
        EXPECT_EQ(body.find("<formula"), std::string::npos) << p.file;
        for (const std::string& link : p.links) {
            const std::string target = link.substr(0, link.find('#'));
            const bool ok = target.size() > 5 && target.ends_with(".html") &&
                            names.count(target.substr(0, target.size() - 5));
            EXPECT_TRUE(ok) << p.file << ": link to " << link;
        }
    }
    for (const SourceError& e : errors) ADD_FAILURE() << e.file << ":" << e.line << ": " << e.message;
}

// ---------------------------------------------------------------------------------------
// The formulas against the calculations

// Estimates with values drawn across each field's limits, for every node type: zeros and
// minimums (which switch dependent figures off), small counts and large ones.
std::vector<Estimate> Scenarios() {
    std::vector<Estimate> out;
    std::mt19937 rng(20240611);
    for (NodeType config : kNodeTypes) {
        for (int round = 0; round < 60; ++round) {
            Estimate e;
            e.config = config;
            e.InitializeValues();
            for (const FieldDef& f : FieldDefs()) {
                const Limits l = WidestLimits(f.n);
                std::int32_t& v = e.fieldlst[static_cast<std::size_t>(f.n)].Value;
                const int pick = std::uniform_int_distribution<int>(0, 9)(rng);
                const double top = std::min<double>(l.max, 1e6);
                const double bottom = std::max<double>(l.min, 1);
                if (round == 0) {
                    v = f.def;  // the defaults of the node type
                } else if (pick < 3) {
                    v = l.min;
                } else if (top <= bottom) {
                    v = pick % 2 ? l.max : l.min;  // a yes/no field
                } else {
                    const double x = std::exp(
                        std::uniform_real_distribution<double>(std::log(bottom), std::log(top))(rng));
                    v = static_cast<std::int32_t>(std::clamp<double>(std::floor(x), l.min, l.max));
                }
                if (f.n == 140 && v > 0 && v < 1000) v += 1000;  // DIRSIZE is 0 or from 1000 up
            }
            e.RecalculateAll();
            out.push_back(e);
        }
    }
    return out;
}

const std::vector<Estimate>& TheScenarios() {
    static const std::vector<Estimate> s = Scenarios();
    return s;
}

double Measure(const Estimate& e, const Quantity& q) {
    if (q.kind == Quantity::Kind::Storage) return e.fieldlst[static_cast<std::size_t>(q.field)].Storage;
    return *TotalValue(e, q.total);
}

// The scenarios in which a formula disagrees with the calculations, described; and how many
// scenarios it applied to.
struct Check {
    int applied = 0;
    std::vector<std::string> mismatches;
    std::string error;
};

Check CheckFormula(const Formula& f) {
    Check c;
    std::string error;
    const auto q = ParseQuantity(f.quantity, &error);
    if (!q) {
        c.error = error;
        return c;
    }
    for (const Estimate& e : TheScenarios()) {
        if (!f.when.empty()) {
            const auto holds = EvaluateCondition(f.when, e, &error);
            if (!holds) {
                c.error = error;
                return c;
            }
            if (!*holds) continue;
        }
        auto value = EvaluateExpression(f.expression, e, &error);
        if (!value) {
            c.error = error;
            return c;
        }
        double expected = Measure(e, *q);
        if (q->kind == Quantity::Kind::PartOfTotal) {
            // The part of the total the field accounts for: the total with the field as it is,
            // less the total with the field at its minimum; the formula likewise.
            Estimate base = e;
            base.fieldlst[static_cast<std::size_t>(q->field)].Value = WidestLimits(q->field).min;
            base.RecalculateAll();
            expected -= Measure(base, *q);
            // Where the condition does not hold with the field at its minimum, the field
            // accounts for nothing there.
            if (f.when.empty() || *EvaluateCondition(f.when, base, &error))
                *value -= *EvaluateExpression(f.expression, base, &error);
        }
        ++c.applied;
        const double tolerance = 1e-9 * std::max({1.0, std::abs(expected), std::abs(*value)});
        if (std::abs(expected - *value) > tolerance && c.mismatches.size() < 3) {
            std::ostringstream s;
            s.precision(12);
            s << "node type " << CodeOf(e.config) << ": calculations " << expected << ", formula " << *value
              << " (";
            for (int n :
                 FieldsRead(f.expression + " + " + (q->field >= 0 ? "f" + std::to_string(q->field) : "0")))
                s << " f" << n << "=" << e.fieldlst[static_cast<std::size_t>(n)].Value;
            s << " )";
            c.mismatches.push_back(s.str());
        }
    }
    return c;
}

TEST(HelpPanels, EveryFormulaGivesWhatTheCalculationsGive) {
    int formulas = 0;
    for (const PanelSource& p : Sources().panels) {
        for (const Formula& f : p.formulas) {
            ++formulas;
            const Check c = CheckFormula(f);
            const std::string where =
                p.file + ":" + std::to_string(f.line) + ": " + f.quantity + " = " + f.expression;
            EXPECT_TRUE(c.error.empty()) << where << ": " << c.error;
            EXPECT_GT(c.applied, 0) << where << ": its condition never holds (" << f.when << ")";
            for (const std::string& m : c.mismatches) ADD_FAILURE() << where << ": " << m;
        }
    }
    EXPECT_GT(formulas, 0);
}

// The check itself: a formula with one constant wrong, a term left out or the wrong
// condition is caught.
TEST(HelpPanels, AWrongFormulaIsCaught) {
    struct Case {
        Formula f;
        bool right;
    };
    const Case cases[] = {
        {{"storage:48", "", "f48 * 288 / 1024", "", 0}, true},
        {{"storage:48", "", "f48 * 289 / 1024", "", 0}, false},
        {{"storage:14", "config in 1,5", "f14 * 2684 / 1024", "", 0}, true},
        {{"storage:14", "", "f14 * 2684 / 1024", "", 0}, false},
        {{"storage:54", "config = 3 and f54 > 0", "(int(f54 / 138) * 64 + 64 + f54 * 36) / 1024", "", 0},
         true},
        {{"storage:54", "config = 3 and f54 > 0", "(f54 / 138 * 64 + 64 + f54 * 36) / 1024", "", 0}, false},
        {{"majprivate:126", "f125 = 1", "f126 / 1024 * 606", "", 0}, true},
        {{"majprivate:126", "f125 = 1", "f126 / 1024 * 600", "", 0}, false},
        {{"dyncommon", "",
          "(f62 * 0.75 * (f3 + 94) + f17 * 1024 / f3 * (f3 + 94) + f19 * 1024 / f3 * (f3 + 94) + max(f63, "
          "f64) * 624) / 1024",
          "", 0},
         true},
        {{"dyncommon", "", "(f62 * 0.75 * (f3 + 94) + max(f63, f64) * 624) / 1024", "", 0}, false},
    };
    for (const Case& c : cases) {
        const Check check = CheckFormula(c.f);
        EXPECT_TRUE(check.error.empty()) << c.f.expression << ": " << check.error;
        EXPECT_GT(check.applied, 0) << c.f.expression;
        EXPECT_EQ(check.mismatches.empty(), c.right) << c.f.quantity << " = " << c.f.expression;
    }
}

// The fields whose info line sends the user to the help, and those that affect both common
// and private storage, have their whole formula in their panel.
TEST(HelpPanels, FieldsWithoutAnEquationLineHaveTheirFormulaInTheirPanel) {
    for (const FieldDef& d : FieldDefs()) {
        const std::string_view note = LoadString(d.n);
        const bool pointsToHelp = note.starts_with("Press F1");
        const bool both = note.find("affects both common and private storage") != std::string_view::npos;
        if (!pointsToHelp && !both) continue;
        const PanelSource* p = Sources().Find(std::to_string(d.n == 125 ? 11015 : 500 + d.n));
        ASSERT_TRUE(p) << "field " << d.n;
        const bool quoted = std::any_of(p->formulas.begin(), p->formulas.end(), [&](const Formula& f) {
            const auto q = ParseQuantity(f.quantity, nullptr);
            return q && q->field == d.n;
        });
        EXPECT_TRUE(quoted) << p->file << ": no formula for field " << d.n;
    }
}

// Every input field's panel shows how the field is costed: a formula of the field's own
// storage or part, or, for a field that only feeds other figures, one that reads it.
TEST(HelpPanels, EveryFieldPanelShowsHowTheFieldIsCosted) {
    for (const FieldDef& d : FieldDefs()) {
        const PanelSource* p = Sources().Find(std::to_string(d.n == 125 ? 11015 : 500 + d.n));
        if (!p) continue;  // reported by EveryPanelTheProgramCanAskForIsWritten
        const bool costed = std::any_of(p->formulas.begin(), p->formulas.end(), [&](const Formula& f) {
            const auto q = ParseQuantity(f.quantity, nullptr);
            const auto read = FieldsRead(f.expression);
            const auto cond = f.when.empty() ? std::vector<int>{} : FieldsRead(f.when);
            return (q && q->field == d.n) || std::find(read.begin(), read.end(), d.n) != read.end() ||
                   std::find(cond.begin(), cond.end(), d.n) != cond.end();
        });
        EXPECT_TRUE(costed) << p->file << ": no formula of field " << d.n;
    }
}

// The panels that tell about a field in a window of its own, with the field they are about.
constexpr std::pair<int, int> kFieldVariantPanels[] = {
    {kSnaPUsEndNodePanel, 14}, {kXnetApplSessPanel, 148}, {kXnodeApplSessPanel, 145},
    {kLu62SessionsPanel, 58},  {kNonQiraLUsPanel, 56},    {kMaxLogonsPanel, 64},
};

// Every panel about a field states the field's range and default in the words the field
// table and the rules between fields give them, so that no panel repeats a limit by hand.
TEST(HelpPanels, EveryFieldPanelStatesItsRangeAndDefault) {
    std::vector<std::pair<int, const PanelSource*>> panels;
    for (const FieldDef& d : FieldDefs())
        panels.emplace_back(d.n, Sources().Find(std::to_string(d.n == 125 ? 11015 : 500 + d.n)));
    for (const auto& [panel, field] : kFieldVariantPanels)
        panels.emplace_back(field, Sources().Find(std::to_string(panel)));
    for (const auto& [n, p] : panels) {
        if (!p) continue;  // reported by EveryPanelTheProgramCanAskForIsWritten
        std::vector<SourceError> errors;
        const std::string body = RenderBody(*p, errors);
        EXPECT_NE(body.find(EscapeHtml(RangeText(n))), std::string::npos)
            << p->file << ": the range of field " << n << ", " << RangeText(n);
        EXPECT_NE(body.find(EscapeHtml(DefaultText(n))), std::string::npos)
            << p->file << ": the default of field " << n << ", " << DefaultText(n);
    }
}

// ---------------------------------------------------------------------------------------
// The costs

// The costs and the figures worked out from them come from the program's cost table: by name
// in a formula, where they read as their numbers, and in the prose through {{cost:NAME}} and
// {{figure:DECIMALS[:NODE TYPE]:EXPRESSION}}, worked out at the defaults of the node type.
TEST(HelpPanels, CostsAndFiguresComeFromTheCostTable) {
    struct Case {
        const char* source;
        const char* page;
    };
    const Case cases[] = {
        {"{{cost:DefinedPU}} bytes", "288 bytes"},
        {"{{cost:LUTableEntry}} and {{cost:CosEntry}}", "0.088 and 345"},
        {"{{figure:2:100 * ActivatedDependentLU / 1024}} K", "16.41 K"},
        {"{{figure:0:int(1000 / PersistentSessionsPerBlock)}}", "7"},
        {"{{figure:1:LU62Appl / 1024}}", "55.6"},
        {"{{figure:2:3:sessprivate}} and {{figure:2:sessprivate}}", "2.89 and 0.34"},
        {"{{figure:0:1:appncommon}}, {{figure:2:4:appnprivate}}, {{figure:2:s2}}", "2404, 4481.47, 216.00"},
        {"<formula q=\"storage:48\">f48 * DefinedPU / 1024</formula>",
         "<p class=\"formula\">Storage of Defined PUs = Defined PUs \u00d7 288 / 1024 K</p>"},
    };
    for (const Case& c : cases) {
        std::vector<SourceError> errors;
        const PanelSource p = ParsePanel("1", "1.html", std::string("<title>T</title>") + c.source, errors);
        EXPECT_EQ(RenderBody(p, errors), c.page) << c.source;
        EXPECT_TRUE(errors.empty()) << c.source << ": " << (errors.empty() ? "" : errors[0].message);
    }
    for (const char* bad :
         {"{{cost:NoSuchCost}}", "{{cost:288}}", "{{figure:2}}", "{{figure:x:1}}", "{{figure:2:9:s2}}",
          "{{figure:2:f4}}", "{{figure:2:1:2:3}}", "{{label:12345678901}}",
          "<formula q=\"storage:48\">f48 * DefinedPus / 1024</formula>"}) {
        std::vector<SourceError> errors;
        const PanelSource p = ParsePanel("1", "1.html", std::string("<title>T</title>\n") + bad, errors);
        RenderBody(p, errors);
        EXPECT_EQ(errors.size(), 1u) << bad;
    }
    Estimate e;
    e.config = NodeType::NetworkNode;
    e.InitializeValues();
    EXPECT_EQ(EvaluateExpression("f141 * Tree / 1024", e, nullptr), 100 * 56 / 1024.0);
}

// No panel writes a cost by hand, where a change of the table would leave it behind: the
// formulas write no number but 1 (one more) and 1024 (bytes in a K), and the prose gives no
// amount of bytes or K but from a placeholder, or one of these, which are no costs.
TEST(HelpPanels, NoPanelWritesACostByHand) {
    const std::pair<const char*, const char*> kNoCosts[] = {
        {"1024 bytes", "a kilobyte"},
        {"1024 K", "a megabyte"},
        {"1000 bytes", "the record length of the APPN databases, as the breakdown window shows it"},
        {"4096 bytes", "the unit in which host data gives MAXBFRU and buffer counts"},
    };
    const std::regex number(R"(\b\d+(\.\d+)?\b)");
    const std::regex amount(R"((^|[^\w.])(\d[\d.]*) (bytes|K)\b)");
    const std::regex placeholder(R"(\{\{[^}]*\}\})");
    for (const PanelSource& p : Sources().panels) {
        for (const Formula& f : p.formulas) {
            for (auto it = std::sregex_iterator(f.expression.begin(), f.expression.end(), number);
                 it != std::sregex_iterator(); ++it) {
                const std::string n = it->str();
                EXPECT_TRUE(n == "1" || n == "1024")
                    << p.file << ":" << f.line << ": " << n << " in " << f.expression;
            }
        }
        std::string prose = std::regex_replace(p.body, std::regex(R"(<formula\b[\s\S]*?</formula>)"), "");
        prose = std::regex_replace(prose, placeholder, "");
        for (auto it = std::sregex_iterator(prose.begin(), prose.end(), amount); it != std::sregex_iterator();
             ++it) {
            const std::string text = (*it)[2].str() + " " + (*it)[3].str();
            const bool known = std::any_of(std::begin(kNoCosts), std::end(kNoCosts),
                                           [&](const auto& k) { return text == k.first; });
            EXPECT_TRUE(known) << p.file << ": \"" << text << "\" is written by hand";
        }
    }
}

// The range and default texts follow the rules between fields.
TEST(HelpPanels, RangeAndDefaultFollowTheRulesBetweenFields) {
    struct Case {
        int n;
        const char* range;
        const char* def;
    };
    const Case cases[] = {
        {2, "50 to 9999", "50"},
        {5, "0 to 9999", "1 for Subarea and Interchange Node, 0 for the other node types"},
        {6, "from TOLVs to 255 \u00d7 TOLVs; 0, and disabled, while TOLVs is 0",
         "1 for Subarea and Interchange Node, 0 for the other node types"},
        {10, "from XCA major nodes to 9999 \u00d7 XCA major nodes; 0, and disabled, while Q58s is 0",
         "the value of XCA major nodes"},
        {9, "from Q58s to 2 \u00d7 Q58s; 0, and disabled, while Q58s is 0", "the value of Q58s"},
        {121, "from MPC major nodes to 999999; 0, and disabled, while MPC major nodes is 0", "0"},
        {18, "2 to 255; 0, and disabled, while PIU trace buff (size) is 0", "4"},
        {22, "0 to Max subarea number", "1 for Subarea and Interchange Node, 0 for the other node types"},
        {52, "0 to Activated LUs", "0"},
        {81, "0 to Defined PUs", "0"},
        {50, "from Dependent LUs to 999999", "1, or Dependent LUs when that is more"},
        {140, "0, or from 1000 to 2147483647", "0"},
        {125, "Yes or No", "No"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RangeText(c.n), c.range) << "field " << c.n;
        EXPECT_EQ(DefaultText(c.n), c.def) << "field " << c.n;
    }
}

// The panels tell when a field's limits are checked from the table the window acts on: each
// field that checks both limits on leaving says so, the window's panel and the keys help name
// it, and no field panel says so of a field that checks its upper limit at once.
TEST(HelpPanels, PanelsSayWhenTheLimitsAreChecked) {
    ASSERT_FALSE(LimitsCheckedOnLeaving().empty());
    EXPECT_NE(CheckingText(LimitsCheckedOnLeaving()[0]), CheckingText(5));
    std::vector<SourceError> errors;
    std::map<std::string, std::string> naming;  // the window's panel and the keys help
    for (const char* name : {"11000", "7003"}) {
        const PanelSource* p = Sources().Find(name);
        ASSERT_TRUE(p) << name;
        naming[name] = RenderBody(*p, errors);
    }
    for (const FieldDef& d : FieldDefs()) {
        const PanelSource* p = Sources().Find(std::to_string(500 + d.n));
        if (!p) continue;  // reported by EveryPanelTheProgramCanAskForIsWritten
        const std::string body = RenderBody(*p, errors);
        const bool says =
            body.find(EscapeHtml(CheckingText(LimitsCheckedOnLeaving()[0]))) != std::string::npos;
        EXPECT_EQ(says, ChecksLimitsOnLeaving(d.n)) << p->file;
        if (!ChecksLimitsOnLeaving(d.n)) continue;
        for (const auto& [name, text] : naming)
            EXPECT_NE(text.find(EscapeHtml(std::string(LoadString(kLabelBase + d.n)))), std::string::npos)
                << name << " names field " << d.n;
    }
    EXPECT_TRUE(errors.empty());
}

// The index leads to a panel once under each wording: entries alike but for punctuation, case
// or the word "message" are refused, except the same words in another case, which the index
// lists once anyway.
TEST(HelpPanels, IndexEntriesOfAPanelReadDifferently) {
    using Alike = std::optional<std::pair<std::string, std::string>>;
    EXPECT_EQ(AlikeIndexEntries("Set to Default", {"Set to Default message"}),
              (Alike{{"Set to Default", "Set to Default message"}}));
    EXPECT_EQ(AlikeIndexEntries("OK (Report Type)", {"report", "OK: report type"}),
              (Alike{{"OK (Report Type)", "OK: report type"}}));
    EXPECT_EQ(AlikeIndexEntries("T", {"MAXBFRU PUs", "MAXBFRU, PUs"}),
              (Alike{{"MAXBFRU PUs", "MAXBFRU, PUs"}}));
    EXPECT_EQ(AlikeIndexEntries("Lines", {"lines", "line speed"}), std::nullopt);
    EXPECT_EQ(AlikeIndexEntries("Cancel (Report Type)", {"Cancel, report dialog", "messages"}), std::nullopt);
    for (const PanelSource& p : Sources().panels) {
        std::vector<SourceError> errors;
        const Alike alike = AlikeIndexEntries(RenderTitle(p, errors), p.indexTerms);
        EXPECT_FALSE(alike) << p.file << ": " << alike->first << " / " << alike->second;
    }
}

// The formula language: what an expression computes and how a page writes it.
TEST(HelpPanels, FormulaLanguage) {
    Estimate e;
    e.config = NodeType::NetworkNode;
    e.InitializeValues();
    e.fieldlst[54].Value = 300;
    e.fieldlst[140].Value = 1000;
    struct Eval {
        const char* text;
        double value;
    };
    const Eval evals[] = {
        {"1 + 2 * 3", 7},           {"(1 + 2) * 3", 9},   {"7 / 2", 3.5},   {"int(7 / 2)", 3},
        {"int(-7 / 2)", -3},        {"max(2, 5)", 5},     {"min(2, 5)", 2}, {"-f54 + 1", -299},
        {"f54 / 138", 300.0 / 138}, {"0.088 * 1000", 88}, {"f141", 100},
    };
    for (const Eval& c : evals) {
        std::string error;
        const auto v = EvaluateExpression(c.text, e, &error);
        ASSERT_TRUE(v) << c.text << ": " << error;
        EXPECT_DOUBLE_EQ(*v, c.value) << c.text;
    }
    const std::pair<const char*, bool> conds[] = {
        {"config = 2", true},
        {"config != 2", false},
        {"config in 1,5", false},
        {"config in 2,4", true},
        {"f140 >= 1000", true},
        {"f54 < 300", false},
        {"f54 <= 300 and config = 2", true},
        {"f54 > 0 and config = 3", false},
    };
    for (const auto& [text, expected] : conds) {
        std::string error;
        const auto v = EvaluateCondition(text, e, &error);
        ASSERT_TRUE(v) << text << ": " << error;
        EXPECT_EQ(*v, expected) << text;
    }
    for (const char* bad :
         {"f4 * 2", "f54 *", "(f54", "max(1)", "int(1, 2)", "foo + 1", "f54 = 1", "config"}) {
        std::string error;
        EXPECT_FALSE(EvaluateExpression(bad, e, &error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
    for (const char* bad : {"config = 7", "config in", "f54", "f54 + 1"}) {
        std::string error;
        EXPECT_FALSE(EvaluateCondition(bad, e, &error)) << bad;
    }
    EXPECT_EQ(RenderExpression("(f140 - f100) * 105 / 1024", nullptr),
              "(DIRSIZE \u2212 Unique destination resources) \u00d7 105 / 1024");
    EXPECT_EQ(RenderExpression("-f54 + int(f54 / 138)", nullptr),
              "\u2212Persistent sessions + int(Persistent sessions / 138)");
    EXPECT_EQ(RenderCondition("config in 1,5 and f140 >= 1000", nullptr),
              "the node type is End Node or Migration Data Host and DIRSIZE \u2265 1000");
    EXPECT_EQ(RenderCondition("config != 3", nullptr), "the node type is not Subarea");
    EXPECT_EQ(RenderCondition("f125 = 1 and f120 > 0", nullptr),
              "the session manager question is answered Yes and MPC major nodes > 0");
    EXPECT_EQ(RenderCondition("f125 != 1", nullptr), "the session manager question is answered No");
}

// What a page makes of a source: placeholders from the program's own tables, formulas in
// words, errors with their line.
TEST(HelpPanels, SourcesBecomePages) {
    std::vector<SourceError> errors;
    const PanelSource p =
        ParsePanel("640", "640.html",
                   "<title>{{label:140}}</title>\n<index>a; b ;;</index>\n"
                   "<p>{{limits:141}}, {{range:141}}, {{default:5}}, {{string:187}}</p>\n"
                   "<p>{{equation:14:1}} | {{equation:14:2}} | {{equation:3}}</p>\n"
                   "<formula q=\"storage:140\" when=\"f140 &gt; 0\">min(f100, f140) * 105 / 1024</formula>\n"
                   "<a href=\"600.html\">x</a>\n",
                   errors);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(RenderTitle(p, errors), "DIRSIZE");
    EXPECT_EQ(p.indexTerms, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(p.links, (std::vector<std::string>{"600.html"}));
    ASSERT_EQ(p.formulas.size(), 1u);
    EXPECT_EQ(p.formulas[0].line, 5);
    EXPECT_EQ(p.formulas[0].when, "f140 > 0");
    const std::string body = RenderBody(p, errors);
    EXPECT_TRUE(errors.empty());
    EXPECT_NE(
        body.find(
            "2 to 10000, 2 to 10000, 1 for Subarea and Interchange Node, 0 for the other node types, Cannot "
            "initialize help"),
        std::string::npos)
        << body;
    EXPECT_NE(
        body.find(
            "Equation: (SNA PUs * 2684) / 1024 = \u2026 K | Equation: (SNA PUs * 2610) / 1024 = \u2026 K | "
            "This value (IOBUF) is used in other equations"),
        std::string::npos)
        << body;
    EXPECT_NE(
        body.find("<i>When DIRSIZE &gt; 0:</i><br/>Storage of DIRSIZE = min(Unique destination resources, "
                  "DIRSIZE) \u00d7 105 / 1024 K"),
        std::string::npos)
        << body;

    const PanelSource menu =
        ParsePanel("10011", "10011.html", "<title>File &gt; Open &amp; {{label:3}}</title>\n", errors);
    EXPECT_EQ(RenderTitle(menu, errors), "File > Open & IOBUF size (bytes)");
    EXPECT_TRUE(errors.empty());

    const PanelSource bad = ParsePanel("1", "1.html",
                                       "<title>T</title>\n<p>{{label:4}} {{nothing:2}}</p>\n"
                                       "<formula q=\"storage:4\">1</formula>\n<formula>1 +</formula>\n",
                                       errors);
    RenderBody(bad, errors);
    std::vector<int> lines;
    for (const SourceError& e : errors) lines.push_back(e.line);
    EXPECT_EQ(errors.size(), 5u) << ::testing::PrintToString(lines);  // no q, two placeholders, two formulas
    errors.clear();
    ParsePanel("2", "2.html", "<p>no title</p>", errors);
    EXPECT_EQ(errors.size(), 2u);  // no <title> at the top, and so no title
}

}  // namespace
}  // namespace kalmir::help
