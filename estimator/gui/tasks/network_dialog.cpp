// Dialogs 12000, Network Activation, and 15000, Dynamic Definition. The rules between the
// activated and the defined counts are the core's (field_entry.h).

#include "config_texts.h"
#include "estimate.h"
#include "field_ids.h"
#include "tasks/task_dialogs.h"

namespace kalmir::gui {
namespace {

constexpr int kMaxLogons = 500 + kMaximumLogons, kMaxLogonsPanel = 15015;

}  // namespace

NetActDlgProc::NetActDlgProc(Program& program, TaskWindow& frame)
    : TaskDialog(program, frame, 12000, NETind) {}

// While Activated LUs resets Activated dependent LUs, the line keeps Activated LUs' equation.
bool NetActDlgProc::ShowsLineWhenSet(int n) const {
    return n == kActivatedPUs || n == kActivatedLUs;
}

DynamicDlgProc::DynamicDlgProc(Program& program, TaskWindow& frame)
    : TaskDialog(program, frame, 15000, DYNind) {}

// Maximum number of logons has a panel of its own outside a Subarea node.
int DynamicDlgProc::SpecialHelpPanel(int control) const {
    return control == kMaxLogons && estimate().config != NodeType::Subarea ? kMaxLogonsPanel : 0;
}

}  // namespace kalmir::gui
