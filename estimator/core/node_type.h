#pragma once
// What the node type decides, written once: whether the subarea-only resources count, which
// task windows the node shows (a Subarea node has its own session window and no APPN task;
// network-node and end-node types have different APPN windows), the task list of the main
// window, the fields of each window, which window shows a field, and the window titles. The
// calculations, the desktop program, kalmir-cli and the reports all ask here.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "config_texts.h"
#include "display.h"
#include "field_table.h"
#include "task_texts.h"

namespace kalmir {

// Subarea and Interchange Node: TOLVs, CTCs, communication subareas and the MPC fields count.
constexpr bool HasSubareaSupport(NodeType config) {
    return config == NodeType::Subarea || config == NodeType::InterchangeNode;
}
// End Node, Network Node and Migration Data Host: the subarea-only fields hold 0.
constexpr bool LacksSubareaSupport(NodeType config) {
    return config == NodeType::EndNode || config == NodeType::NetworkNode ||
           config == NodeType::MigrationDataHost;
}
// The main fields of the subarea-only resources: TOLVs, CTCs, MPC major nodes and
// communication subareas. A node type without subarea support holds them at 0.
inline constexpr std::array<int, 4> kSubareaMainFields = {5, 11, 120, 22};
// Those and every field whose limits or value follow them (MAXBFRU of TOLVs and CTCs, the MPC
// addresses and buffers): on a node type without subarea support none can be more than 0,
// so none of them costs storage there.
bool IsSubareaOnlyField(int n);
// Whether field `n` can cost storage on the node type at all.
inline bool CanCostStorage(int n, NodeType config) {
    return !(LacksSubareaSupport(config) && IsSubareaOnlyField(n));
}

// A Subarea node: its own session window and no APPN task.
constexpr bool IsSubareaNode(NodeType config) {
    return config == NodeType::Subarea;
}
// Network Node and Interchange Node: APPN network node services, the network-node APPN window.
constexpr bool IsNetworkNodeType(NodeType config) {
    return config == NodeType::NetworkNode || config == NodeType::InterchangeNode;
}
// End Node and Migration Data Host: the end-node APPN window.
constexpr bool IsEndNodeType(NodeType config) {
    return config == NodeType::EndNode || config == NodeType::MigrationDataHost;
}
// Whether the node has an APPN task at all.
constexpr bool HasAPPNTask(NodeType config) {
    return IsNetworkNodeType(config) || IsEndNodeType(config);
}

// The entries of the main window's task list, in order: every task, less APPN Network
// Setup for a Subarea node (and for a node type not chosen yet).
std::span<const Task> TaskList(NodeType config);

// The frame whose window shows `task` for the node type; none when the node has no such task.
std::optional<Frame> TaskFrame(int task, NodeType config);

// The task a task frame shows (-1 for the main frame).
int TaskOfFrame(Frame f);

// The task frames the node type shows, in task-list order.
std::span<const Frame> TaskFrames(NodeType config);

// Every task frame, in frame number order.
std::span<const Frame> AllTaskFrames();

// The frame of the session window and of the APPN window of the node type. A Subarea node
// has no APPN window; its APPN totals are fixed amounts, kept in the end-node frame's place.
constexpr Frame SessionFrame(NodeType config) {
    return IsSubareaNode(config) ? Frame::Session : Frame::Session2;
}
constexpr Frame APPNFrame(NodeType config) {
    return IsNetworkNodeType(config) ? Frame::APPN : Frame::APPN2;
}

// The fields of the window shown in frame `f`, in walking order (empty for the main frame).
std::span<const std::int16_t> FrameFields(Frame f);

// The dialog template of a task frame (11000 to 17000; 0 for the main frame).
std::uint16_t FrameDialog(Frame f);

// SelectDlg: the task frame whose dialog shows a field, by the field's owning dialog;
// none for a field that no window of the node type shows.
std::optional<Frame> SelectDlg(const record& r, NodeType config);

// Whether field `r` belongs to the window of frame `f` (SelectDlg gives that frame).
inline bool BelongsTo(const record& r, Frame f, NodeType config) {
    const std::optional<Frame> g = SelectDlg(r, config);
    return g && *g == f;
}

// The title of a task window for a node type's display name ("KALMIR - Major Node
// Activation (Network Node)").
std::string TaskWindowTitle(int task, std::string_view nodeName);

}  // namespace kalmir
