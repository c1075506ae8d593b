// Dialogs 16000 and 17000, APPN Network Setup of a network node and of an end node.

#include "estimate.h"
#include "field_rules.h"
#include "program.h"
#include "task_dialogs.h"

namespace kalmir::gui {
namespace {

constexpr int kDirSize = 140;

}  // namespace

APPNDlgProc::APPNDlgProc(Program& program, TaskWindow& frame) : TaskDialog(program, frame, 16000, APPNind) {}

void APPNDlgProc::Control(int id, Notify code) {
    const int n = id - 500;
    if (n != kDirSize) {
        TaskDialog::Control(id, code);
        return;
    }
    // DIRSIZE is 0 or at least 1000: the arrows step over the gap, a typed value in the gap
    // is checked when the user leaves the field, and only 0 and values from 1000 up are
    // calculated.
    const std::int32_t before = F(n).Value;
    Read(n);
    if (code == Notify::UpArrow || code == Notify::DownArrow) {
        const Arrow arrow = code == Notify::UpArrow ? Arrow::Up : Arrow::Down;
        if (const auto stepped = DirSizeArrowStep(before, F(n).Value, arrow)) {
            F(n).Value = *stepped;
            if (SpinButton* spin = Spin(n)) spin->setCurrentValue(*stepped);
        }
    }
    CheckOnLeaving(n, code, true);
    if (DirSizeCalculated(F(n).Value)) {
        Calc(n);
        Equation(n);
    }
}

APPN2DlgProc::APPN2DlgProc(Program& program, TaskWindow& frame)
    : TaskDialog(program, frame, 17000, APPN2ind) {}

}  // namespace kalmir::gui
