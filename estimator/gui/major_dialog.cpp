#include "estimate.h"
#include "menu_ids.h"
#include "menus.h"
#include "program.h"
#include "recalc_plan.h"
#include "task_dialogs.h"
#include "task_window.h"

namespace kalmir::gui {
namespace {
constexpr int kYes = 11015, kNo = 11025;
constexpr int kSessionManagerField = 125, kACBField = 126;
}  // namespace

MajNodeDlgProc::MajNodeDlgProc(Program& program, TaskWindow& frame)
    : TaskDialog(program, frame, 11000, MAJind) {}

// Trace table size, IOBUF size and the buffer count are checked when the user leaves them.
TaskDialog::Check MajNodeDlgProc::CheckOf(int n) const {
    return (n == 2 || n == 3 || n == 47) ? Check::OnLeave : Check::Immediate;
}

int MajNodeDlgProc::FocusAtOpen() const {
    return kYes;
}

void MajNodeDlgProc::OnControl(int id, SpinButton::Notify code) {
    if (id == kYes || id == kNo) {
        SessionManagerAnswer(id == kYes);
        return;
    }
    TaskDialog::OnControl(id, code);
}

// The session manager question: "No" leaves no application control blocks to count.
void MajNodeDlgProc::SessionManagerAnswer(bool yes) {
    currentField_ = yes ? kYes : kNo;
    const bool showEquation = frame_.menus().IsChecked(IDM_EQUATION);
    Estimate& e = estimate();
    if (yes) {
        EnableInputField(kACBField, true);
    } else {
        if (SpinButton* spin = Spin(kACBField)) spin->setCurrentValue(e.fieldlst[kACBField].Min);
        EnableInputField(kACBField, false);
    }
    e.fieldlst[kSessionManagerField].Value = yes ? 1 : 0;
    RunRecalcPlan(e, kSessionManagerField);
    if (showEquation) ShowEquation(kSessionManagerField);
}

}  // namespace kalmir::gui
