/*
 * Turns a task window's frame kind into its dialog procedure, which TaskWindow::CreateDialog calls
 * for once, before Initialise loads the fields.
 */
#include "tasks/task_dialogs.h"

#include "tasks/task_window.h"

namespace kalmir::gui {

// The new dialog belongs to the caller until QScrollArea::setWidget takes it over.
TaskDialog* MakeTaskDialog(Program& program, TaskWindow& frame) {
    switch (frame.frame()) {
        case Frame::Major: return new MajNodeDlgProc(program, frame);
        case Frame::Network: return new NetActDlgProc(program, frame);
        case Frame::Session: return new SessionDlgProc(program, frame);
        case Frame::Session2: return new Session2DlgProc(program, frame);
        case Frame::Dynamic: return new DynamicDlgProc(program, frame);
        case Frame::APPN: return new APPNDlgProc(program, frame);
        case Frame::APPN2: return new APPN2DlgProc(program, frame);
        // Has no task dialog, so it leaves the switch for the null return.
        case Frame::Main: break;
    }
    return nullptr;
}

}  // namespace kalmir::gui
