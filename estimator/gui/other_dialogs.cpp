// The dialog procedures of the task windows whose fields follow the shared protocol
// without a rule of their own in this module.

#include "field_table.h"
#include "program.h"
#include "task_dialogs.h"
#include "task_window.h"

namespace kalmir::gui {

NetActDlgProc::NetActDlgProc(Program& program, TaskWindow& frame)
    : TaskDialog(program, frame, 12000, NETind) {}

DynamicDlgProc::DynamicDlgProc(Program& program, TaskWindow& frame)
    : TaskDialog(program, frame, 15000, DYNind) {}

SessionDlgProc::SessionDlgProc(Program& program, TaskWindow& frame)
    : TaskDialog(program, frame, 13000, SESSind) {}

Session2DlgProc::Session2DlgProc(Program& program, TaskWindow& frame)
    : TaskDialog(program, frame, 14000, SESS2ind) {}

APPNDlgProc::APPNDlgProc(Program& program, TaskWindow& frame) : TaskDialog(program, frame, 16000, APPNind) {}

// DIRSIZE is either 0 or at least 1000; the check waits until the user leaves the field.
TaskDialog::Check APPNDlgProc::CheckOf(int n) const {
    return n == 140 ? Check::OnLeaveDirSize : Check::Immediate;
}

APPN2DlgProc::APPN2DlgProc(Program& program, TaskWindow& frame)
    : TaskDialog(program, frame, 17000, APPN2ind) {}

TaskDialog* MakeTaskDialog(Program& program, TaskWindow& frame) {
    switch (frame.frame()) {
        case Frame::Major: return new MajNodeDlgProc(program, frame);
        case Frame::Network: return new NetActDlgProc(program, frame);
        case Frame::Session: return new SessionDlgProc(program, frame);
        case Frame::Session2: return new Session2DlgProc(program, frame);
        case Frame::Dynamic: return new DynamicDlgProc(program, frame);
        case Frame::APPN: return new APPNDlgProc(program, frame);
        case Frame::APPN2: return new APPN2DlgProc(program, frame);
        case Frame::Main: break;
    }
    return nullptr;
}

}  // namespace kalmir::gui
