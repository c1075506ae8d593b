#pragma once
// The shortest text that reads back as the same double, as std::to_chars writes it: the JSON
// figures and the cost texts of the help panels. Where the standard library has no
// floating-point to_chars (the browser edition's), the same text comes from printf and strtod
// alone, digit for digit.

#include <string>

namespace kalmir {

enum class FloatStyle {
    Shortest,  // std::to_chars(value): fixed or scientific, whichever is shorter (fixed on a tie)
    Fixed,     // std::to_chars(value, std::chars_format::fixed)
};

// std::to_chars where the library has it, else ShortestTextPortable.
std::string ShortestText(double value, FloatStyle style);

// The same text from printf and strtod only.
std::string ShortestTextPortable(double value, FloatStyle style);

// Whether ShortestText uses the library's to_chars.
bool HasFloatToChars();

}  // namespace kalmir
