#include "estimate.h"
#include "menu_ids.h"
#include "menus.h"
#include "program.h"
#include "qt_text.h"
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

void EnableMajNodeFields(Program& program, bool flag) {
    Estimate& e = program.estimate();
    TaskWindow* w = program.taskWindow(Frame::Major);
    TaskDialog* d = w ? w->dialog() : nullptr;
    auto set = [&](int n, std::int32_t v, bool alsoDefault) {
        record& r = e.fieldlst[static_cast<std::size_t>(n)];
        if (alsoDefault) r.Default = v;
        r.Value = v;
        if (SpinButton* spin = d ? d->Spin(n) : nullptr) spin->setCurrentValue(v);
    };
    auto enable = [&](int n, bool on) {
        if (d) d->EnableInputField(n, on);
    };
    if (flag) {
        // The dependent fields 6, 12 and 13 follow through the handlers of their main fields.
        enable(5, true);
        set(5, 1, true);
        enable(11, true);
        set(11, 1, true);
        enable(120, true);
        enable(22, true);
        set(22, 1, true);
        program.newconfig = 0;
    } else {
        for (int n : {5, 6, 11, 12, 13}) {
            set(n, 0, true);
            enable(n, false);
        }
        set(120, e.fieldlst[120].Default, false);
        for (int n : {120, 123, 124, 121, 122}) enable(n, false);
        set(22, 0, true);
        enable(22, false);
        program.newconfig = 1;
    }
    if (w) {
        w->Scroll(TaskWindow::Top);
        if (SpinButton* spin = d->Spin(2)) spin->setCurrentValue(e.fieldlst[2].Value);
        // Field 2's equation completed with its figures, as its own handler shows it.
        if (w->menus().IsChecked(IDM_EQUATION)) w->SetInfoLine(ToQString(e.EquationLine(2)));
    }
    program.FocusTaskList();
}

}  // namespace kalmir::gui
