// Text for the console: the box characters in the terminal's character set and the
// colours as ANSI escape sequences, or none at all.
#pragma once

#include <string>
#include <string_view>

namespace netprobe {

enum class Glyph {
    DoubleTopLeft,      // ╔
    DoubleHorizontal,   // ═
    DoubleTopRight,     // ╗
    DoubleVertical,     // ║
    DoubleTeeRight,     // ╠
    DoubleTeeLeft,      // ╣
    DoubleBottomLeft,   // ╚
    DoubleBottomRight,  // ╝
    SingleHorizontal,   // ─
    SingleTeeDown,      // ┬
    SingleBottomLeft,   // └
    SingleBottomRight,  // ┘
};

struct ConsoleStyle {
    bool utf8 = false;   // box characters in UTF-8 rather than code page 437
    bool colour = true;  // write the escape sequences
};

// UTF-8 when the locale's character set is UTF-8; no colour when NO_COLOR is set to
// anything but the empty string. Call after setlocale().
ConsoleStyle detect_style();

class Text {
public:
    explicit Text(ConsoleStyle style) : style_(style) {}

    Text& put(std::string_view text);
    Text& glyph(Glyph glyph, int count = 1);
    Text& blanks(int count);
    // ESC [ code m, left out when colour is off.
    Text& colour(std::string_view code);

    const std::string& str() const { return out_; }
    // Writes what was gathered to standard output and starts afresh. Answers 0, or the
    // error number when the output could not be written whole.
    int flush();

private:
    ConsoleStyle style_;
    std::string out_;
};

}  // namespace netprobe
