#include "estimate.h"

#include "config_texts.h"
#include "field_ids.h"
#include "format.h"
#include "string_table.h"

namespace kalmir {
namespace {
Display g_nullDisplay;  // stateless: every member does nothing

// The one rule of the Edit menus: a changed field offers Set to defaults (its value differs
// from its default) and Undo (its value differs from the one before the last change).
void AddToEditState(EditState& state, const record& r) {
    state.defaultsChanged = state.defaultsChanged || r.Value != r.Default;
    state.undoAvailable = state.undoAvailable || r.Value != r.Oldval;
}
}  // namespace

Estimate::Estimate(Display* display)
    : display_(display ? display : &g_nullDisplay), shown_(display_ != &g_nullDisplay) {
    for (auto& r : fieldlst) r.Storage = kNoStorage;
}

void Estimate::SetDisplay(Display* display) {
    display_ = display ? display : &g_nullDisplay;
    shown_ = display_ != &g_nullDisplay;
}

void Estimate::InitializeValues() {
    for (const FieldDef& f : FieldDefs()) {
        record& r = fieldlst[static_cast<std::size_t>(f.n)];
        r.Min = f.min;
        r.Max = f.max;
        r.Default = DefaultOf(f, config);
        r.ID = f.n == kSessionManagerApplications ? 0 : static_cast<std::uint16_t>(500 + f.n);
        r.Dlg = f.dlg;
        if (f.stype != 0) r.Stype = f.stype;
    }
    for (auto& r : fieldlst) {
        r.hostdata = 0;
        r.Value = r.Default;
        r.Oldval = r.Default;
        r.Storage = kNoStorage;
    }
}

void Estimate::RecalculateAll() {
    // The whole-task calculations without their refresh: the totals lines, the overall
    // totals and the breakdown are shown once, from the final figures.
    InitCalcMajor();
    InitCalcNet();
    ComputeDyn();
    InitCalcSess();
    ComputeAPPN();
    RefreshEditState(Frame::Dynamic, DYNind);
    RefreshAPPNEditState();
    ShowAllTotals();
}

void Estimate::RecalculateAtStartUp() {
    InitCalcMajor();
    CalcDyn();
    InitCalcSess();
    InitCalcNet();
    CalcAPPN();
    ShowAllTotals();
}

bool Estimate::AnyValueDiffersFromDefault() const {
    return EditStateOfEveryField().defaultsChanged;
}

bool Estimate::AnyValueDiffersFromOldval() const {
    return EditStateOfEveryField().undoAvailable;
}

EditState Estimate::EditStateOfEveryField() const {
    EditState state{.defaultsChanged = false, .undoAvailable = false, .everyField = true};
    for (const auto& r : fieldlst) AddToEditState(state, r);
    return state;
}

void Estimate::TellEditState(Frame frame, EditState state) {
    if (state.defaultsChanged || state.undoAvailable || state.everyField)
        display_->EditStateChanged(frame, state);
}

void Estimate::RefreshEditState(Frame frame, int n) {
    if (firstrun != 0 || !shown_) return;
    EditState state;
    AddToEditState(state, fieldlst[static_cast<std::size_t>(n)]);
    TellEditState(frame, state);
}

void Estimate::RefreshEditState(Frame frame, std::span<const std::int16_t> fields) {
    if (firstrun != 0 || !shown_) return;
    EditState state;
    for (const std::int16_t n : fields) AddToEditState(state, fieldlst[static_cast<std::size_t>(n)]);
    TellEditState(frame, state);
}

}  // namespace kalmir
