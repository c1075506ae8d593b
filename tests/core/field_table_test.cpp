/*
 * Checks the field definitions both through the records an Estimate builds from them and through
 * direct lookups. The record tests share one order of calls: set config on a fresh Estimate, call
 * InitializeValues, then read fieldlst by field number. The first two repeat this for each
 * configuration, while the sample definitions use a network node alone. The last test builds no
 * estimate and looks up the fields in the windows' index lists to compare their dialogs.
 */
#include <gtest/gtest.h>

#include "estimate_fixture.h"
#include "field_table.h"
#include "string_table.h"

namespace kalmir {
namespace {

using test::kAllConfigs;

TEST(FieldTable, ConfigurationDependentDefaults) {
    for (NodeType config : kAllConfigs) {
        Estimate e;
        e.config = config;
        // The defaults depend on config, so it has to be set before this call.
        e.InitializeValues();
        const std::int32_t expected =
            (config == NodeType::Subarea || config == NodeType::InterchangeNode) ? 1 : 0;
        for (int n : {5, 6, 11, 12, 13, 22}) {
            EXPECT_EQ(e.fieldlst[n].Default, expected) << "config " << config << " field " << n;
            EXPECT_EQ(e.fieldlst[n].Value, expected);
        }
    }
}

TEST(FieldTable, EveryUsedFieldStartsAtItsDefaultWithinItsLimits) {
    for (NodeType config : kAllConfigs) {
        Estimate e;
        e.config = config;
        e.InitializeValues();
        int used = 0;
        for (int n = 0; n < kFieldCount; ++n) {
            const record& r = e.fieldlst[n];
            EXPECT_EQ(r.Value, r.Default);
            EXPECT_EQ(r.Oldval, r.Value);
            EXPECT_EQ(r.Storage, kNoStorage);
            EXPECT_EQ(r.hostdata, 0);
            // Numbers without a definition still have a slot in fieldlst; it must stay zero
            // throughout, so that indexing by field number is harmless there.
            if (!IsUsedField(n)) {
                EXPECT_EQ(r.Value, 0);
                EXPECT_EQ(r.Min, 0);
                EXPECT_EQ(r.Max, 0);
                EXPECT_EQ(r.ID, 0);
                EXPECT_EQ(r.Dlg, 0);
                EXPECT_EQ(r.Stype, 0);
                continue;
            }
            ++used;
            EXPECT_LE(r.Min, r.Default) << n;
            EXPECT_LE(r.Default, r.Max) << n;
            // Control identifiers follow from the field number, so field 141 has 641. Field 125 is
            // the exception, with no single control of its own.
            EXPECT_EQ(r.ID, n == 125 ? 0 : 500 + n);
            // Each used field needs two texts: its label at 200 + n and its note at n.
            EXPECT_FALSE(LoadString(200 + n).empty()) << n;
            EXPECT_FALSE(LoadString(n).empty()) << n;
        }
        // A definition added or dropped changes this count in every configuration, even if its
        // limits and texts are in order.
        EXPECT_EQ(used, 83);
    }
}

struct Definition {
    int n;
    std::int32_t min, max, def;
    std::uint16_t dlg, stype;
};

TEST(FieldTable, SampleDefinitions) {
    const Definition cases[] = {
        {141, 2, 10000, 100, 16000, 0}, {47, 255, 65535, 511, 11000, 3}, {3, 64, 4000, 256, 11000, 4},
        {125, 0, 0, 0, 11000, 4},       {65, 0, 999996, 1, 11000, 2},    {100, 0, 2147483647, 0, 16000, 0},
        {140, 0, 2147483647, 0, 16000, 0}, {145, 0, 99999, 0, 14000, 3}, {55, 0, 999999, 1, 13000, 1},
        {56, 0, 999999, 2, 13000, 1},   {48, 0, 999999, 1, 11000, 2},    {49, 0, 99999, 1, 12000, 0},
    };
    Estimate e;
    e.config = NodeType::NetworkNode;
    e.InitializeValues();
    for (const auto& c : cases) {
        const record& r = e.fieldlst[c.n];
        EXPECT_EQ(r.Min, c.min) << c.n;
        EXPECT_EQ(r.Max, c.max) << c.n;
        EXPECT_EQ(r.Default, c.def) << c.n;
        EXPECT_EQ(r.Dlg, c.dlg) << c.n;
        EXPECT_EQ(r.Stype, c.stype) << c.n;
    }
    EXPECT_EQ(LoadString(325), "Will you have any session manager applications?");
    EXPECT_EQ(LoadString(202), "Trace table size");
}

// Some windows share fields: the lists checked against two dialogs may hold fields defined for
// either one.
TEST(FieldTable, WindowListsHoldOnlyFieldsOfTheirTask) {
    auto check = [](auto const& list, std::initializer_list<std::uint16_t> dialogs) {
        for (int n : list) {
            const FieldDef* f = FindFieldDef(n);
            // Inside the lambda this leaves only the current list; the checks of the other lists
            // still run.
            ASSERT_NE(f, nullptr) << n;
            EXPECT_NE(std::find(dialogs.begin(), dialogs.end(), f->dlg), dialogs.end()) << n;
        }
    };
    check(MAJind, {11000});
    check(NETind, {12000});
    check(SESSind, {13000});
    check(SESS2ind, {13000, 14000});
    check(DYNind, {15000});
    check(APPNind, {16000, 17000});
    check(APPN2ind, {17000});
}

}  // namespace
}  // namespace kalmir
