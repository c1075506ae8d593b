#pragma once
// Texts of the desktop program's own windows that have no numbered string resource: the
// main window, the exit question, the product-information box and the start-up notice.

#include <array>
#include <string_view>

namespace kalmir::gui_text {

inline constexpr std::string_view kAppName = "KALMIR for ZELKO";
// The product-information box shows the name with its asterisk.
inline constexpr std::string_view kAppNameMarked = "KALMIR for ZELKO*";
inline constexpr std::string_view kVersion = "Version 4 Release 1";
inline constexpr std::array<std::string_view, 4> kNoticeLines = {
    "* ZELKO names the telecommunications access method of the host.",
    "Storage estimates are planning figures, not measurements.",
    "Check every estimate against the storage reports of the running host.",
    "This program comes with its source code and may be shared with it.",
};
inline constexpr std::string_view kProductInfoTitle = "Product Information";
inline constexpr std::string_view kProductInfoButton = "OK";

inline constexpr std::string_view kSelectTask = "Select a task from the list below:";

inline constexpr std::string_view kExitQuestion =
    "Do you really want to exit?  All unsaved data will be lost.";
inline constexpr std::string_view kExitTitle = "Exit";

// The accessible description of a spin button: the field's own limits.
inline constexpr std::string_view kSpinRange = "From %ld to %ld";

// Message-box buttons.
inline constexpr std::string_view kButtonOk = "OK";
inline constexpr std::string_view kButtonCancel = "Cancel";
inline constexpr std::string_view kButtonYes = "~Yes";
inline constexpr std::string_view kButtonNo = "~No";
inline constexpr std::string_view kButtonSave = "~Save";
inline constexpr std::string_view kButtonDiscard = "~Discard";
inline constexpr std::string_view kButtonHelp = "Help";

// Printed by `kalmir` when there is no display to open windows on.
inline constexpr std::string_view kNoDisplay =
    "kalmir: no display (DISPLAY and WAYLAND_DISPLAY are not set); use kalmir-cli for "
    "estimates without windows, or start kalmir under xvfb-run";

}  // namespace kalmir::gui_text
