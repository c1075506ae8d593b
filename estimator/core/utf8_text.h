#pragma once
// Characters of UTF-8 text, for the limits the program sets in characters (the report
// description holds 60): a well-formed UTF-8 sequence is one character, and so is every
// byte that does not begin one, so that text in another encoding is still counted and cut
// without loss of a byte it keeps.

#include <cstddef>
#include <string_view>

namespace kalmir {

// The number of characters of `text`.
std::size_t Utf8Length(std::string_view text);

// The first `count` characters of `text` (all of it when it has fewer); never ends inside
// a character.
std::string_view Utf8Prefix(std::string_view text, std::size_t count);

}  // namespace kalmir
