#pragma once
// The one seam between the estimating engine and the windows. The calculations tell it how
// a task's edits stand, fill the totals lines and refresh the breakdown through it, in the
// words of the estimate (tasks, fields, totals), never of menus or controls. The base class
// does nothing, which is what the command line and the core tests want; the desktop program
// implements it on its windows. A window that does not exist yet is simply a no-op.

#include <string_view>

namespace kalmir {

class Estimate;

// The frames that carry menus and totals lines. The numbers are those of the task frames
// (frame 1 is the network-node APPN window, 2 Major Node Activation, and so on).
enum class Frame : int {
    Main = 0,
    APPN = 1,
    Major = 2,
    Network = 3,
    Session = 4,
    Dynamic = 5,
    APPN2 = 6,
    Session2 = 7,
};

// How the edits of a task stand after a calculation. A changed field offers its task's Set to
// defaults (its value differs from its default) and Undo (its value differs from the one
// before the last change). A task's calculation looks only at the fields it recalculated, so
// it can say that an offer became available, never that it went; `everyField` says that every
// field was looked at, and `defaultsChanged` false then means every value is its default.
struct EditState {
    bool defaultsChanged = false;
    bool undoAvailable = false;
    bool everyField = false;
};

class Display {
public:
    virtual ~Display() = default;
    // Told only when there is something to say: an offer that became available, or the
    // state of every field (Frame::Main).
    virtual void EditStateChanged(Frame, EditState) {}
    // Whether the totals line of a frame is wanted (the user may switch it off).
    virtual bool TotalsLineWanted(Frame) const { return false; }
    virtual void SetStatusLine(Frame, std::string_view /*text*/) {}
    virtual void SetMainTotalsLine(std::string_view /*text*/) {}
    virtual void RefreshBreakdown(const Estimate&) {}
};

}  // namespace kalmir
