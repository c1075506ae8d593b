#pragma once
// Every request for help goes through one router, the program's help instance. The router
// keeps the window that help is asked from (the active window and the control it is about)
// and hands each request to the help system installed on it. With no help system installed
// a request is recorded and has no other effect, as when help could not be created.

#include <functional>
#include <optional>

namespace kalmir::gui {

struct HelpRequest {
    enum class Kind {
        Context,    // F1: the panel that the active window's help subtable gives for `item`
        Panel,      // a panel named directly by its identifier (`item`)
        Extended,   // the extended help panel of the active window
        Index,      // the help index
        UsingHelp,  // help on using help
        Dismiss,    // close the help window
    };
    Kind kind = Kind::Context;
    int window = 0;  // help table window identifier of the active window (10000, 11000, ... 256, 5000 ...)
    int item = 0;    // Context: control or menu item identifier; Panel: panel identifier
    bool operator==(const HelpRequest&) const = default;
};

class HelpRouter {
public:
    using Handler = std::function<void(const HelpRequest&)>;

    // Installs the help system; an empty handler leaves requests without effect.
    void SetHandler(Handler handler) { handler_ = std::move(handler); }
    bool available() const { return static_cast<bool>(handler_); }

    // HM_SET_ACTIVE_WINDOW: the window help is now asked from, and the control it is about.
    void SetActiveWindow(int window, int relative) {
        activeWindow_ = window;
        relative_ = relative;
    }
    int activeWindow() const { return activeWindow_; }
    int relativeItem() const { return relative_; }

    // F1 on `item` of the active window.
    void Context(int item) { Post({HelpRequest::Kind::Context, activeWindow_, item}); }
    // F1 on the relative control of the active window.
    void Context() { Context(relative_); }
    void Panel(int panel) { Post({HelpRequest::Kind::Panel, activeWindow_, panel}); }
    void Extended() { Post({HelpRequest::Kind::Extended, activeWindow_, 0}); }
    void Index() { Post({HelpRequest::Kind::Index, activeWindow_, 0}); }
    void UsingHelp() { Post({HelpRequest::Kind::UsingHelp, activeWindow_, 0}); }
    void Dismiss() { Post({HelpRequest::Kind::Dismiss, activeWindow_, 0}); }

    // The last request, for tests and for the help system's error reports.
    const std::optional<HelpRequest>& last() const { return last_; }
    void ClearLast() { last_.reset(); }

private:
    void Post(const HelpRequest& r) {
        last_ = r;
        if (handler_) handler_(r);
    }

    Handler handler_;
    int activeWindow_ = 10000;
    int relative_ = 0;
    std::optional<HelpRequest> last_;
};

}  // namespace kalmir::gui
