// Dialogs 13000 (a Subarea node) and 14000 (the other node types), Session Establishment.

#include "config_texts.h"
#include "estimate.h"
#include "field_rules.h"
#include "program.h"
#include "recalc_plan.h"
#include "task_dialogs.h"

namespace kalmir::gui {
namespace {

constexpr int kLUsWithAPPLs = 71, kDynamicLUs = 81;

}  // namespace

SessionDlgProc::SessionDlgProc(Program& program, TaskWindow& frame)
    : SessionDlgProc(program, frame, 13000, SESSind) {}

SessionDlgProc::SessionDlgProc(Program& program, TaskWindow& frame, int templateId,
                               std::span<const std::int16_t> fields)
    : TaskDialog(program, frame, templateId, fields) {}

void SessionDlgProc::Control(int id, Notify code) {
    const int n = id - 500;
    if (std::find(fields_.begin(), fields_.end(), n) == fields_.end()) return;
    if (n == kLUsWithAPPLs || n == kDynamicLUs) {
        // LUs with applications may not exceed the activated LUs, dynamically defined LUs
        // the defined PUs; a value that no longer fits goes back to the default.
        record& r = F(n);
        const std::int32_t old = r.Value;
        Read(n);
        r.Max = F(UpperBoundOf(n)->bound).Value;
        if (SpinButton* spin = Spin(n)) spin->overrideLimits(r.Min, r.Max);
        if (r.Max < old) SetByProgram(n, ResetWithin(r.Default, r.Min, r.Max));
    } else {
        Read(n);
    }
    Check(n, code);
    Calc(n);
    // While the count that bounds the field resets it, the line keeps what the user edited.
    if (n == kLUsWithAPPLs || n == kDynamicLUs)
        EquationUnlessUpdate(n);
    else
        Equation(n);
}

void SessionDlgProc::BoundFollows(Program& program, int n) {
    Estimate& e = program.estimate();
    record& r = e.fieldlst[static_cast<std::size_t>(n)];
    r.Max = e.fieldlst[static_cast<std::size_t>(UpperBoundOf(n)->bound)].Value;
    TaskDialog* window = program.dialog(e.SessionFrame());
    SpinButton* spin = window ? window->Spin(n) : nullptr;
    if (spin) spin->overrideLimits(r.Min, r.Max);
    if (r.Value <= r.Max) return;
    r.Value = ResetWithin(r.Default, r.Min, r.Max);
    if (spin) {
        window->SetByProgram(n, r.Value);  // its notification runs the field's calculation
    } else {
        RunRecalcPlan(e, n);
    }
}

Session2DlgProc::Session2DlgProc(Program& program, TaskWindow& frame)
    : SessionDlgProc(program, frame, 14000, SESS2ind) {}

int Session2DlgProc::SpecialHelpPanel(int control) const {
    const std::uint16_t config = estimate().config;
    const bool networkNode = config == CONFIG_NN || config == CONFIG_ICN;
    switch (control) {
        case 648: return networkNode ? 0 : 14015;  // Cross-network APPL sess.
        case 645: return networkNode ? 0 : 14025;  // Cross-node APPL sess.
        case 556: return 14045;                    // Non-QIRA LUs
        case 558: return 14035;                    // LU 6.2 sessions
        default: return 0;
    }
}

}  // namespace kalmir::gui
