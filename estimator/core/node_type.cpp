/*
 * Answers node type questions from constant tables and switches, without any state of its own. A
 * task number is used as a position in the frame list of the node type, and the frame then leads
 * to its fields and its dialog. SelectDlg goes the other way, from a field's owning dialog to the
 * frame that shows it. The returned spans point into constant arrays, so callers may keep them.
 */
#include "node_type.h"

#include <algorithm>
#include <array>

#include "field_rules.h"
#include "format.h"

namespace kalmir {
namespace {

// TASK_APPN must stay last, because TaskList drops it by taking the first four entries.
constexpr std::array<Task, 5> kTasks = {TASK_MAJOR, TASK_NETWORK, TASK_SESSION, TASK_DYNAMIC, TASK_APPN};

constexpr std::array<Frame, 7> kAllFrames = {Frame::APPN,    Frame::Major, Frame::Network, Frame::Session,
                                             Frame::Dynamic, Frame::APPN2, Frame::Session2};

// The frames of each node type in task-list order.
constexpr std::array<Frame, 4> kSubareaFrames = {Frame::Major, Frame::Network, Frame::Session,
                                                 Frame::Dynamic};
// TaskFrame indexes these lists by task number, so each must keep the order of kTasks. Only the
// session and APPN places differ between node types.
constexpr std::array<Frame, 5> kNetworkNodeFrames = {Frame::Major, Frame::Network, Frame::Session2,
                                                     Frame::Dynamic, Frame::APPN};
constexpr std::array<Frame, 5> kEndNodeFrames = {Frame::Major, Frame::Network, Frame::Session2,
                                                 Frame::Dynamic, Frame::APPN2};
// A node type not chosen yet shows the windows every node type has, the session one of the
// non-Subarea types included, as the task list's session entry opens it.
constexpr std::array<Frame, 4> kNoTypeFrames = {Frame::Major, Frame::Network, Frame::Session2,
                                                Frame::Dynamic};

}  // namespace

// A field counts if it is one of the four main fields or in the list that ZeroedWithoutSubarea
// gives for one of them. A dependant added to that list is therefore recognised here without a
// change.
bool IsSubareaOnlyField(int n) {
    for (int main : kSubareaMainFields) {
        const std::span<const std::int16_t> following = ZeroedWithoutSubarea(main);
        if (n == main || std::find(following.begin(), following.end(), n) != following.end()) return true;
    }
    return false;
}

std::span<const Task> TaskList(NodeType config) {
    return HasAPPNTask(config) ? std::span<const Task>(kTasks) : std::span<const Task>(kTasks).first(4);
}

std::span<const Frame> TaskFrames(NodeType config) {
    // The three tests exclude one another: an Interchange Node counts as a network node and a
    // Migration Data Host as an end node. What passes all three is a type not chosen yet.
    if (IsSubareaNode(config)) return kSubareaFrames;
    if (IsNetworkNodeType(config)) return kNetworkNodeFrames;
    if (IsEndNodeType(config)) return kEndNodeFrames;
    return kNoTypeFrames;
}

std::span<const Frame> AllTaskFrames() {
    return kAllFrames;
}

std::optional<Frame> TaskFrame(int task, NodeType config) {
    const std::span<const Frame> frames = TaskFrames(config);
    // The list's length decides whether a task exists. Position 4 gives Frame::APPN on a Network
    // Node but nothing on a Subarea node, whose list has four frames. The negative test comes
    // before the cast to an unsigned type.
    if (task < 0 || static_cast<std::size_t>(task) >= frames.size()) return std::nullopt;
    return frames[static_cast<std::size_t>(task)];
}

int TaskOfFrame(Frame f) {
    switch (f) {
        case Frame::Major: return TASK_MAJOR;
        case Frame::Network: return TASK_NETWORK;
        case Frame::Session:
        case Frame::Session2: return TASK_SESSION;
        case Frame::Dynamic: return TASK_DYNAMIC;
        case Frame::APPN:
        case Frame::APPN2: return TASK_APPN;
        case Frame::Main: break;
    }
    return -1;
}

std::span<const std::int16_t> FrameFields(Frame f) {
    switch (f) {
        case Frame::Major: return MAJind;
        case Frame::Network: return NETind;
        case Frame::Session: return SESSind;
        case Frame::Session2: return SESS2ind;
        case Frame::Dynamic: return DYNind;
        case Frame::APPN: return APPNind;
        case Frame::APPN2: return APPN2ind;
        case Frame::Main: break;
    }
    return {};
}

std::uint16_t FrameDialog(Frame f) {
    switch (f) {
        case Frame::APPN: return DLG_APPN;
        case Frame::Major: return DLG_MAJOR;
        case Frame::Network: return DLG_NETWORK;
        case Frame::Session: return DLG_SESSION;
        case Frame::Dynamic: return DLG_DYNAMIC;
        case Frame::APPN2: return DLG_APPN2;
        case Frame::Session2: return DLG_SESSION2;
        case Frame::Main: break;
    }
    return 0;
}

std::optional<Frame> SelectDlg(const record& r, NodeType config) {
    switch (r.Dlg) {
        case DLG_MAJOR: return Frame::Major;
        case DLG_NETWORK: return Frame::Network;
        // Outside a Subarea node the other session window shows the session fields that
        // both windows have.
        case DLG_SESSION: return SessionFrame(config);
        case DLG_SESSION2: return Frame::Session2;
        case DLG_DYNAMIC: return Frame::Dynamic;
        case DLG_APPN: return Frame::APPN;
        // Network nodes show these fields in their own APPN window: the same record gives APPN2 on
        // an End Node, APPN on an Interchange Node and none on a Subarea node.
        case DLG_APPN2:
            if (IsEndNodeType(config)) return Frame::APPN2;
            if (IsNetworkNodeType(config)) return Frame::APPN;
            return std::nullopt;
        default: return std::nullopt;
    }
}

std::string TaskWindowTitle(int task, std::string_view nodeName) {
    // A task outside the table, such as the -1 that TaskOfFrame returns for the main frame, gives
    // a title with an empty task name instead of reading past the table.
    const std::string_view name = task >= 0 && static_cast<std::size_t>(task) < kTaskNames.size()
                                      ? kTaskNames[static_cast<std::size_t>(task)]
                                      : std::string_view{};
    return Format(kTaskWindowTitle, name, nodeName);
}

}  // namespace kalmir
