#pragma once
// The one seam between the estimating engine and the windows. The calculations enable menu
// items, fill totals lines and refresh the breakdown through it. The base class does
// nothing, which is what the command line and the core tests want; the desktop program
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

class Display {
public:
    virtual ~Display() = default;
    virtual void EnableMenuItem(Frame, int /*item*/, bool /*enabled*/) {}
    virtual bool IsMenuItemChecked(Frame, int /*item*/) const { return false; }
    virtual void SetStatusLine(Frame, std::string_view /*text*/) {}
    virtual void SetMainTotalsLine(std::string_view /*text*/) {}
    virtual void RefreshBreakdown(const Estimate&) {}
};

}  // namespace kalmir
