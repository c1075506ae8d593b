#include "estimate.h"

#include "config_texts.h"
#include "format.h"
#include "menu_ids.h"
#include "string_table.h"

namespace kalmir {
namespace {
Display g_nullDisplay;  // stateless: every member does nothing
}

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
        r.ID = f.n == 125 ? 0 : static_cast<std::uint16_t>(500 + f.n);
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
    RefreshTaskMenu(Frame::Dynamic, DYNind);
    RefreshAPPNMenu();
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
    for (const auto& r : fieldlst)
        if (r.Value != r.Default) return true;
    return false;
}

bool Estimate::AnyValueDiffersFromOldval() const {
    for (const auto& r : fieldlst)
        if (r.Oldval != r.Value) return true;
    return false;
}

void Estimate::RefreshTaskMenu(Frame frame, int n) {
    if (firstrun != 0 || !shown_) return;
    const record& r = fieldlst[static_cast<std::size_t>(n)];
    if (r.Value != r.Default) display_->EnableMenuItem(frame, IDM_SET_DEFAULTS, true);
    if (r.Value != r.Oldval) display_->EnableMenuItem(frame, IDM_UNDO, true);
}

void Estimate::RefreshTaskMenu(Frame frame, std::span<const std::int16_t> fields) {
    if (firstrun != 0 || !shown_) return;
    for (const std::int16_t n : fields) {
        const record& r = fieldlst[static_cast<std::size_t>(n)];
        if (r.Value != r.Default) {
            display_->EnableMenuItem(frame, IDM_SET_DEFAULTS, true);
            break;
        }
    }
    for (const std::int16_t n : fields) {
        const record& r = fieldlst[static_cast<std::size_t>(n)];
        if (r.Value != r.Oldval) {
            display_->EnableMenuItem(frame, IDM_UNDO, true);
            break;
        }
    }
}

}  // namespace kalmir
