// Dialogs 12000, Network Activation, and 15000, Dynamic Definition.

#include "config_texts.h"
#include "estimate.h"
#include "field_rules.h"
#include "program.h"
#include "recalc_plan.h"
#include "task_dialogs.h"
#include "validation.h"

namespace kalmir::gui {
namespace {

constexpr int kLUsWithAPPLs = 71;
constexpr int kDefinedPUs = 48, kActivatedPUs = 49, kDefinedLUs = 50, kActivatedLUs = 51,
              kActivatedDependentLUs = 52;
constexpr int kMaxLogons = 564, kMaxLogonsPanel = 15015;

}  // namespace

NetActDlgProc::NetActDlgProc(Program& program, TaskWindow& frame)
    : TaskDialog(program, frame, 12000, NETind) {}

void NetActDlgProc::Control(int id, Notify code) {
    const int n = id - 500;
    switch (n) {
        case kActivatedPUs:
        case kActivatedLUs: Follow(program_, this, n, code, CountBefore(n, code, F(n).Value)); break;
        case kActivatedDependentLUs:
            Read(n);
            Check(n, code);
            Calc(n);
            // While Activated LUs resets this field, the line keeps Activated LUs' equation.
            EquationUnlessUpdate(n);
            break;
        default: break;
    }
}

// The spin buttons tell the limits the check applies: the defined counts bound the activated
// ones from the start, not only once they have been edited.
void NetActDlgProc::AfterFieldsLoaded() {
    for (auto [activated, defined] : {std::pair{kActivatedPUs, kDefinedPUs}, std::pair{kActivatedLUs, kDefinedLUs}})
        if (SpinButton* spin = Spin(activated)) spin->overrideLimits(F(activated).Min, F(defined).Value);
}

void NetActDlgProc::FollowWithoutWindow(Program& program, int n, std::int32_t oldval) {
    Follow(program, nullptr, n, Notify::Change, oldval);
}

// Activated PUs may not exceed the defined PUs, activated LUs the defined LUs, and activated
// dependent LUs the activated LUs; when the activated LUs go down, activated dependent LUs go
// back to their default. `window` is null while the window does not exist: the field table
// follows all the same.
void NetActDlgProc::Follow(Program& program, NetActDlgProc* window, int n, Notify code,
                           std::optional<std::int32_t> oldval) {
    Estimate& e = program.estimate();
    auto F = [&e](int i) -> record& { return e.fieldlst[static_cast<std::size_t>(i)]; };
    auto check = [&](int i) {
        if (window) {
            window->Check(i, code);
        } else if (const auto c = kalmir::ValidateInputNew(e, i)) {
            ShowRangeMessage(e, *c);
        }
    };
    F(n).Max = F(n == kActivatedPUs ? kDefinedPUs : kDefinedLUs).Value;
    if (SpinButton* spin = window ? window->Spin(n) : nullptr) spin->overrideLimits(F(n).Min, F(n).Max);
    if (window) window->Read(n);
    if (n == kActivatedLUs) {
        record& dependent = F(kActivatedDependentLUs);
        // Activated LUs of 0 are not checked, and activated dependent LUs keep their maximum.
        if (F(n).Value != 0) {
            check(n);
            dependent.Max = F(n).Value;
            if (SpinButton* spin = window ? window->Spin(kActivatedDependentLUs) : nullptr)
                spin->overrideLimits(dependent.Min, dependent.Max);
        }
        // LUs w/APPLs follow the activated LUs once they are entered.
        if (!window || window->Entered(n, code)) SessionDlgProc::BoundFollows(program, kLUsWithAPPLs);
        if (oldval && dependent.Max < *oldval) {
            const std::int32_t reset = ResetWithin(dependent.Default, dependent.Min, dependent.Max);
            if (window) {
                window->SetByProgram(kActivatedDependentLUs, reset);
            } else {
                dependent.Value = reset;
                check(kActivatedDependentLUs);
                RunRecalcPlan(e, kActivatedDependentLUs);
            }
        }
    } else {
        check(n);
    }
    RunRecalcPlan(e, n);
    if (window) window->Equation(n);
}

DynamicDlgProc::DynamicDlgProc(Program& program, TaskWindow& frame)
    : TaskDialog(program, frame, 15000, DYNind) {}

// Maximum number of logons has a panel of its own outside a Subarea node.
int DynamicDlgProc::SpecialHelpPanel(int control) const {
    return control == kMaxLogons && estimate().config != CONFIG_SUBAREA ? kMaxLogonsPanel : 0;
}

}  // namespace kalmir::gui
