// Counting and cutting UTF-8 text by characters.

#include "utf8_text.h"

#include <gtest/gtest.h>

#include <string>

namespace kalmir {
namespace {

TEST(Utf8Text, CountsAndCutsWholeCharacters) {
    struct Case {
        const char* name;
        std::string text;
        std::size_t length;
        std::size_t cutAt;   // characters kept
        std::string prefix;  // what they are
    };
    const std::string e = "\xc3\xa9";             // U+00E9, two bytes
    const std::string euro = "\xe2\x82\xac";      // U+20AC, three bytes
    const std::string clef = "\xf0\x9d\x84\x9e";  // U+1D11E, four bytes
    const Case cases[] = {
        {"empty", "", 0, 3, ""},
        {"ASCII", "abcdef", 6, 4, "abcd"},
        {"fewer characters than kept", "ab", 2, 60, "ab"},
        {"two-byte characters", e + e + e, 3, 2, e + e},
        {"three and four bytes", "a" + euro + clef + "b", 4, 3, "a" + euro + clef},
        {"nothing kept", e, 1, 0, ""},
        // A byte that begins no well-formed sequence is one character of its own.
        {"a Latin-1 byte", "caf\xe9!", 5, 4, "caf\xe9"},
        {"a sequence cut short",
         "\xe2\x82"
         "a",
         3, 1, "\xe2"},
        {"a stray continuation byte", "\x80" + e, 2, 1, "\x80"},
        {"an overlong form",
         "\xc0\xaf"
         "x",
         3, 2, "\xc0\xaf"},
        {"a surrogate", "\xed\xa0\x80", 3, 1, "\xed"},
        {"beyond U+10FFFF", "\xf4\x90\x80\x80", 4, 1, "\xf4"},
        {"the highest character",
         "\xf4\x8f\xbf\xbf"
         "z",
         2, 1, "\xf4\x8f\xbf\xbf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Utf8Length(c.text), c.length);
        EXPECT_EQ(Utf8Prefix(c.text, c.cutAt), c.prefix);
    }
}

}  // namespace
}  // namespace kalmir
