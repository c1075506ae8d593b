// Dialogs 16000 and 17000, APPN Network Setup of a network node and of an end node. DIRSIZE's
// gap and arrows are the core's (field_entry.h).

#include "tasks/task_dialogs.h"

namespace kalmir::gui {

APPNDlgProc::APPNDlgProc(Program& program, TaskWindow& frame) : TaskDialog(program, frame, 16000, APPNind) {}

APPN2DlgProc::APPN2DlgProc(Program& program, TaskWindow& frame)
    : TaskDialog(program, frame, 17000, APPN2ind) {}

}  // namespace kalmir::gui
