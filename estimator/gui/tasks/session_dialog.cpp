// Dialogs 13000 (a Subarea node) and 14000 (the other node types), Session Establishment.
// The bounds of LUs w/APPLs and Dynamically defined LUs are the core's (field_entry.h).

#include "config_texts.h"
#include "estimate.h"
#include "tasks/task_dialogs.h"

namespace kalmir::gui {

SessionDlgProc::SessionDlgProc(Program& program, TaskWindow& frame)
    : SessionDlgProc(program, frame, 13000, SESSind) {}

SessionDlgProc::SessionDlgProc(Program& program, TaskWindow& frame, int templateId,
                               std::span<const std::int16_t> fields)
    : TaskDialog(program, frame, templateId, fields) {}

Session2DlgProc::Session2DlgProc(Program& program, TaskWindow& frame)
    : SessionDlgProc(program, frame, 14000, SESS2ind) {}

int Session2DlgProc::SpecialHelpPanel(int control) const {
    const NodeType config = estimate().config;
    const bool networkNode = config == NodeType::NetworkNode || config == NodeType::InterchangeNode;
    switch (control) {
        case 648: return networkNode ? 0 : 14015;  // Cross-network APPL sess.
        case 645: return networkNode ? 0 : 14025;  // Cross-node APPL sess.
        case 556: return 14045;                    // Non-QIRA LUs
        case 558: return 14035;                    // LU 6.2 sessions
        default: return 0;
    }
}

}  // namespace kalmir::gui
