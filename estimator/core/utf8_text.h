#pragma once
// Characters of UTF-8 text, for the limits the program sets in characters (the report
// description holds 60): a well-formed UTF-8 sequence is one character, and so is every
// byte that does not begin one, so that text in another encoding is still counted and cut
// without loss of a byte it keeps.

#include <cstddef>
#include <optional>
#include <string_view>

namespace kalmir {

// The number of characters of `text`.
std::size_t Utf8Length(std::string_view text);

// The first `count` characters of `text` (all of it when it has fewer); never ends inside
// a character.
std::string_view Utf8Prefix(std::string_view text, std::size_t count);

// A control character of a text: a C0 control (U+0000 to U+001F, tab and line ends among
// them), DEL (U+007F) or a C1 control (U+0080 to U+009F, encoded in UTF-8).
struct ControlCharacter {
    std::size_t position = 0;  // in characters, from 1
    char32_t code = 0;
};

// The first control character of `text`, if it has one. A byte that begins no well-formed
// sequence is a character of its own but no control character.
std::optional<ControlCharacter> FirstControlCharacter(std::string_view text);

}  // namespace kalmir
