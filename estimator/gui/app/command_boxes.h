#pragma once
// The message boxes of the menu commands. Unless a command says otherwise a box goes through
// DisplayMsgBox (error alarm, system modal) with the warning icon, moveable, owned by the
// main window; some boxes of the file commands sound no alarm.

#include <string>
#include <string_view>

#include "controls/message_box.h"
#include "controls/qt_text.h"

namespace kalmir::gui {

// A message made of two texts, one directly after the other.
inline std::string Joined(std::string_view a, std::string_view b) {
    std::string s(a);
    s += b;
    return s;
}

inline int CommandBox(QWidget* owner, std::string_view text, std::string_view title, int id,
                      std::uint32_t buttons) {
    return DisplayMsgBox(owner, owner, ToQString(text), ToQString(title), id,
                         buttons | MB_ICONEXCLAMATION | MB_MOVEABLE);
}

inline int QuietCommandBox(QWidget* owner, std::string_view text, std::string_view title, int id,
                           std::uint32_t buttons) {
    return MessageBox(owner, ToQString(text), ToQString(title), id,
                      buttons | MB_ICONEXCLAMATION | MB_MOVEABLE | MB_SYSTEMMODAL, false);
}

}  // namespace kalmir::gui
