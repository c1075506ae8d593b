// What the node type decides: the task list, the task windows, which window shows a field,
// the window titles; and the commands that reset many fields at once.

#include "node_type.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <vector>

#include "estimate_fixture.h"
#include "field_reset.h"
#include "field_rules.h"

namespace kalmir {
namespace {

using test::SetValues;
using test::StartedEstimate;

struct NodeTypeCase {
    NodeType config;
    std::vector<Frame> frames;  // in task-list order
    Frame session;
    std::optional<Frame> appn17000;  // the window of the fields owned by dialog 17000
};

// Written out from the task window table, independent of the rule's own tables.
const NodeTypeCase kNodeTypes[] = {
    {NodeType::EndNode,
     {Frame::Major, Frame::Network, Frame::Session2, Frame::Dynamic, Frame::APPN2},
     Frame::Session2,
     Frame::APPN2},
    {NodeType::NetworkNode,
     {Frame::Major, Frame::Network, Frame::Session2, Frame::Dynamic, Frame::APPN},
     Frame::Session2,
     Frame::APPN},
    {NodeType::Subarea,
     {Frame::Major, Frame::Network, Frame::Session, Frame::Dynamic},
     Frame::Session,
     std::nullopt},
    {NodeType::InterchangeNode,
     {Frame::Major, Frame::Network, Frame::Session2, Frame::Dynamic, Frame::APPN},
     Frame::Session2,
     Frame::APPN},
    {NodeType::MigrationDataHost,
     {Frame::Major, Frame::Network, Frame::Session2, Frame::Dynamic, Frame::APPN2},
     Frame::Session2,
     Frame::APPN2},
};

TEST(NodeType, DecidesTheTaskListTheWindowsAndWhichWindowShowsAField) {
    for (const NodeTypeCase& c : kNodeTypes) {
        SCOPED_TRACE(c.config);
        const auto tasks = TaskList(c.config);
        ASSERT_EQ(tasks.size(), c.frames.size());
        for (std::size_t i = 0; i < tasks.size(); ++i) {
            EXPECT_EQ(tasks[i], static_cast<Task>(i));
            EXPECT_EQ(TaskFrame(static_cast<int>(i), c.config), c.frames[i]);
            EXPECT_EQ(TaskOfFrame(c.frames[i]), static_cast<int>(i));
        }
        EXPECT_EQ(TaskFrame(static_cast<int>(tasks.size()), c.config), std::nullopt);
        EXPECT_EQ(SessionFrame(c.config), c.session);

        record r;
        const std::pair<std::uint16_t, std::optional<Frame>> owners[] = {
            {DLG_MAJOR, Frame::Major},     {DLG_NETWORK, Frame::Network},
            {DLG_SESSION, c.session},      {DLG_SESSION2, Frame::Session2},
            {DLG_DYNAMIC, Frame::Dynamic}, {DLG_APPN, Frame::APPN},
            {DLG_APPN2, c.appn17000},      {0, std::nullopt},
            {18000, std::nullopt}};
        for (auto [dlg, frame] : owners) {
            r.Dlg = dlg;
            EXPECT_EQ(SelectDlg(r, c.config), frame) << dlg;
        }

        // Every field a shown window lists is shown by that window.
        const Estimate e = StartedEstimate(c.config);
        for (Frame f : c.frames)
            for (int n : FrameFields(f))
                EXPECT_TRUE(BelongsTo(e.fieldlst[static_cast<std::size_t>(n)], f, c.config)) << n;
    }
    EXPECT_EQ(TaskWindowTitle(TASK_DYNAMIC, " End Node"), "KALMIR - Dynamic Definition ( End Node)");
}

TEST(FieldReset, SetDefaultHandsOverEveryFieldInOrderAndKeepsTheUndoPoint) {
    Estimate e = StartedEstimate(NodeType::NetworkNode);
    SetValues(e, {{2, 70}, {48, 30}, {107, 4}});
    for (auto& r : e.fieldlst) r.Oldval = r.Value;
    std::vector<int> order;
    SwitchConfiguration(e, NodeType::InterchangeNode, [&](int n) {
        order.push_back(n);
        // The field has its new value when it is handed over; the later ones not yet.
        EXPECT_EQ(e.fieldlst[static_cast<std::size_t>(n)].Value,
                  e.fieldlst[static_cast<std::size_t>(n)].Default);
        if (n == 2) {
            EXPECT_EQ(e.fieldlst[48].Value, 30);
        }
    });
    ASSERT_EQ(order.size(), std::size_t{kFieldCount});
    for (int n = 0; n < kFieldCount; ++n) EXPECT_EQ(order[static_cast<std::size_t>(n)], n);
    EXPECT_EQ(e.config, NodeType::InterchangeNode);
    for (int n : {5, 6, 11, 12, 13, 22}) EXPECT_EQ(e.fieldlst[static_cast<std::size_t>(n)].Value, 1) << n;
    EXPECT_EQ(e.fieldlst[48].Value, 1);
    EXPECT_EQ(e.fieldlst[48].Oldval, 30);
    UndoChanges(e);
    EXPECT_EQ(e.fieldlst[2].Value, 70);
    EXPECT_EQ(e.fieldlst[107].Value, 4);
}

TEST(FieldReset, WindowCommandsTouchOnlyTheirWindowsFields) {
    Estimate e = StartedEstimate(NodeType::EndNode);
    SetValues(e, {{2, 70}, {107, 4}, {109, 3}, {62, 5}});
    for (auto& r : e.fieldlst) r.Oldval = r.Value;
    SetValues(e, {{2, 80}, {107, 6}, {62, 7}});

    SetWindowDefaults(e, Frame::APPN2);
    EXPECT_EQ(e.fieldlst[107].Value, 0);
    EXPECT_EQ(e.fieldlst[109].Value, 0);
    EXPECT_EQ(e.fieldlst[2].Value, 80);  // another window's fields stay
    EXPECT_EQ(e.fieldlst[62].Value, 7);

    EXPECT_FALSE(UndoWindowChanges(e, Frame::APPN2));
    EXPECT_EQ(e.fieldlst[107].Value, 4);
    EXPECT_EQ(e.fieldlst[109].Value, 3);
    EXPECT_EQ(e.fieldlst[2].Value, 80);
    // Previous values that are the defaults leave the window at its defaults.
    for (int n : DYNind)
        e.fieldlst[static_cast<std::size_t>(n)].Oldval = e.fieldlst[static_cast<std::size_t>(n)].Default;
    EXPECT_TRUE(UndoWindowChanges(e, Frame::Dynamic));
}

TEST(FieldReset, MajorWindowDefaultsKeepTheSubareaFieldsAtZeroWithoutSubareaSupport) {
    for (NodeType config : test::kAllConfigs) {
        SCOPED_TRACE(config);
        Estimate e = StartedEstimate(config);
        for (int n : {5, 11, 22, 120, 121, 122}) e.fieldlst[static_cast<std::size_t>(n)].Default = 3;
        SetWindowDefaults(e, Frame::Major);
        const std::int32_t subareaMain = LacksSubareaSupport(config) ? 0 : 3;
        for (int n : {5, 11, 22}) EXPECT_EQ(e.fieldlst[static_cast<std::size_t>(n)].Value, subareaMain) << n;
        // The MPC address fields end at 0 with no room to move, their main field at 0.
        EXPECT_EQ(e.fieldlst[120].Value, 0);
        for (int n : {121, 122}) {
            const record& r = e.fieldlst[static_cast<std::size_t>(n)];
            EXPECT_EQ(r.Value, 0);
            EXPECT_EQ(r.Min, 0);
            EXPECT_EQ(r.Max, 0);
        }
    }
}

// After a command that replaces many values, every count bounded by another field keeps
// within the limit the new values give it (at its default held within that limit), in any
// window, and each value that moved is handed over so that the windows can show it.
TEST(FieldReset, CountsFollowTheLimitsTheNewValuesGive) {
    using Values = std::vector<std::pair<int, std::int32_t>>;
    using Command = std::function<void(Estimate&, const PutValue&)>;
    struct Case {
        const char* name;
        Values oldvals;  // the Undo point, over the defaults
        Values values;   // the values when the command comes
        Command command;
        Values expected;
    };
    const Case cases[] = {
        {"Set to defaults of the Major window",
         {},
         {{48, 77}, {50, 500}, {49, 20}, {51, 300}, {52, 100}, {71, 250}, {81, 50}},
         [](Estimate& e, const PutValue& put) { SetWindowDefaults(e, Frame::Major, put); },
         {{48, 1}, {50, 1}, {49, 1}, {51, 1}, {52, 0}, {71, 1}, {81, 0}}},
        {"Set to defaults of the Network window",
         {},
         {{50, 500}, {51, 300}, {52, 100}, {71, 250}},
         [](Estimate& e, const PutValue& put) { SetWindowDefaults(e, Frame::Network, put); },
         {{50, 500}, {51, 1}, {52, 0}, {71, 1}}},
        {"Set to defaults of the Session window without activated LUs",
         {},
         {{51, 0}, {71, 0}},
         [](Estimate& e, const PutValue& put) { SetWindowDefaults(e, Frame::Session2, put); },
         {{51, 0}, {71, 0}}},
        {"Undo changes of the Major window",
         {{48, 5}},
         {{48, 77}, {49, 20}, {81, 50}},
         [](Estimate& e, const PutValue& put) { UndoWindowChanges(e, Frame::Major, put); },
         {{48, 5}, {49, 1}, {81, 0}}},
        {"Undo changes of the Network window",
         {{50, 500}},
         {{50, 500}, {51, 300}, {71, 250}},
         [](Estimate& e, const PutValue& put) { UndoWindowChanges(e, Frame::Network, put); },
         {{51, 1}, {71, 1}}},
        {"Undo changes after a switch to a node type without subarea support",
         {{5, 3}, {6, 9}, {11, 2}, {13, 20}, {120, 2}, {121, 300}, {123, 600}, {48, 7}},
         {},
         [](Estimate& e, const PutValue& put) {
             SwitchConfiguration(e, NodeType::EndNode);
             UndoChanges(e, put);
         },
         {{5, 0}, {6, 0}, {11, 0}, {13, 0}, {120, 0}, {121, 0}, {123, 0}, {48, 7}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Estimate e = StartedEstimate(NodeType::InterchangeNode);
        for (auto [n, v] : c.oldvals) e.fieldlst[static_cast<std::size_t>(n)].Value = v;
        for (auto& r : e.fieldlst) r.Oldval = r.Value;
        for (auto [n, v] : c.values) e.fieldlst[static_cast<std::size_t>(n)].Value = v;
        std::vector<std::int32_t> before;
        for (const record& r : e.fieldlst) before.push_back(r.Value);
        std::set<int> handed;
        c.command(e, [&](int n) { handed.insert(n); });
        for (auto [n, v] : c.expected) EXPECT_EQ(e.fieldlst[static_cast<std::size_t>(n)].Value, v) << n;
        for (const UpperBound& b : UpperBounds())
            EXPECT_LE(e.fieldlst[static_cast<std::size_t>(b.field)].Value,
                      e.fieldlst[static_cast<std::size_t>(b.bound)].Value)
                << b.field;
        for (int n = 0; n < kFieldCount; ++n)
            if (e.fieldlst[static_cast<std::size_t>(n)].Value != before[static_cast<std::size_t>(n)]) {
                EXPECT_TRUE(handed.count(n)) << "field " << n << " moved without being handed over";
            }
    }
}

// Set to defaults gives exactly the values, defaults and dependent limits of a fresh
// estimate, also after a capture moved the defaults and limits of the dependants.
TEST(FieldReset, SetDefaultGivesAFreshEstimateAfterACapture) {
    for (NodeType config : test::kAllConfigs) {
        SCOPED_TRACE(config);
        Estimate e = StartedEstimate(config);
        SetValues(e, {{120, 5},
                      {121, 20000},
                      {122, 30000},
                      {123, 20000},
                      {7, 2},
                      {8, 2},
                      {45, 40},
                      {50, 40},
                      {17, 0},
                      {48, 9},
                      {49, 9}});
        e.hostrange();
        SetDefault(e);
        const Estimate fresh = StartedEstimate(config);
        for (int n = 0; n < kFieldCount; ++n) {
            const record& r = e.fieldlst[static_cast<std::size_t>(n)];
            const record& f = fresh.fieldlst[static_cast<std::size_t>(n)];
            EXPECT_EQ(r.Value, f.Value) << n;
            EXPECT_EQ(r.Default, f.Default) << n;
            if (RangeRuleFor(n)) {
                EXPECT_LE(r.Min, r.Value) << n;  // no range message waits for a dependant
            }
        }
    }
}

}  // namespace
}  // namespace kalmir
