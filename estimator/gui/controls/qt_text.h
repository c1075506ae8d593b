#pragma once
// The program's texts are UTF-8 byte strings; this is the one way they become QStrings.

#include <QString>
#include <string_view>

namespace kalmir::gui {

inline QString ToQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace kalmir::gui
