// What the estimate tells its display of the edits: a changed field offers its task's Set to
// defaults and Undo, the overall totals tell the state of every field.

#include "display.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "estimate.h"
#include "estimate_fixture.h"
#include "field_ids.h"

namespace kalmir {
namespace {

struct Told {
    Frame frame;
    EditState state;
};

class EditStates : public Display {
public:
    std::vector<Told> told;
    void EditStateChanged(Frame f, EditState s) override { told.push_back({f, s}); }
};

TEST(Display, AChangedFieldOffersSetToDefaultsAndUndo) {
    struct Case {
        const char* name;
        bool offDefault, offOldval;  // the field's value against its default and its last value
        int firstrun;
        std::optional<EditState> major;  // what the Major Node Activation window is told
        std::optional<EditState> main;   // what the main window is told
    };
    const Case cases[] = {
        {"off its default", true, false, 0, EditState{true, false, false}, EditState{true, false, true}},
        {"off its last value", false, true, 0, EditState{false, true, false}, EditState{false, true, true}},
        {"off both", true, true, 0, EditState{true, true, false}, EditState{true, true, true}},
        {"unchanged: the main window hears every field at its default", false, false, 0, std::nullopt,
         EditState{false, false, true}},
        {"during the first calculations nothing is told", true, true, 1, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Estimate e = test::StartedEstimate(NodeType::NetworkNode);
        record& r = e.fieldlst[kDefinedPUs];
        r.Value = c.offDefault ? r.Default + 5 : r.Default;
        r.Oldval = c.offOldval ? r.Value + 1 : r.Value;
        e.firstrun = static_cast<std::uint16_t>(c.firstrun);
        EditStates display;
        e.SetDisplay(&display);
        e.CalcMajor(kDefinedPUs);

        std::vector<Told> want;
        if (c.major) want.push_back({Frame::Major, *c.major});
        if (c.main) want.push_back({Frame::Main, *c.main});
        ASSERT_EQ(display.told.size(), want.size());
        for (std::size_t i = 0; i < want.size(); ++i) {
            EXPECT_EQ(display.told[i].frame, want[i].frame) << i;
            EXPECT_EQ(display.told[i].state.defaultsChanged, want[i].state.defaultsChanged) << i;
            EXPECT_EQ(display.told[i].state.undoAvailable, want[i].state.undoAvailable) << i;
            EXPECT_EQ(display.told[i].state.everyField, want[i].state.everyField) << i;
        }
    }
}

}  // namespace
}  // namespace kalmir
