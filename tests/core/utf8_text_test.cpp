// Counting and cutting UTF-8 text by characters.

#include "utf8_text.h"

#include <gtest/gtest.h>

#include <string>

namespace kalmir {
namespace {

// Runs two tables of byte strings through Utf8Length, Utf8Prefix and FirstControlCharacter and
// compares the results with figures written out by hand. The two tables share one unit, the
// character, and bytes that form no well-formed sequence still count, one character a byte. Rows
// do not depend on each other, and the trace puts the row's name into a failure.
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
    // Some literals are split in two because a hex escape takes in as many hex digits as follow
    // it: "\x82a" would be one escape, not a byte and a letter.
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
        // Length and cut must divide the text alike: E2 82 followed by "a" counts as 3, and
        // keeping 1 leaves E2 alone.
        EXPECT_EQ(Utf8Length(c.text), c.length);
        EXPECT_EQ(Utf8Prefix(c.text, c.cutAt), c.prefix);
    }
}

// Control characters are found where they stand, counted in characters; printable text,
// however encoded, has none.
TEST(Utf8Text, FindsTheFirstControlCharacter) {
    struct Case {
        const char* name;
        std::string text;
        // Counted from 1, which frees 0 to mean none: the line feed after a two-byte accent is at
        // 2, not 3.
        std::size_t position;  // 0: none
        char32_t code;
    };
    const Case cases[] = {
        {"printable ASCII", "Host A, 2 MPCs ~!", 0, 0},
        {"accents and symbols", "\xc3\xa9t\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80", 0, 0},
        {"a Latin-1 byte of a C1 code is no UTF-8 control", "a\x85", 0, 0},
        {"U+00A0 follows the C1 block", "a\xc2\xa0", 0, 0},
        {"a form feed", "Plan\f2", 5, 0x0C},
        {"a line feed after an accent", "\xc3\xa9\n", 2, 0x0A},
        {"a tab", "\tx", 1, 0x09},
        {"an escape", "x\x1b[2J", 2, 0x1B},
        {"a NUL inside", std::string("ab\0c", 4), 3, 0x00},
        {"DEL", "x\x7f", 2, 0x7F},
        {"NEL (U+0085)", "next\xc2\x85", 5, 0x85},
        {"U+009F, the last C1", "\xc2\x9f", 1, 0x9F},
        {"the first of two", "a\rb\n", 2, 0x0D},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<ControlCharacter> found = FirstControlCharacter(c.text);
        // The code cannot tell a miss from a NUL, as both rows hold 0, so presence is judged by
        // position. A mismatch ends the whole test before the optional is read.
        ASSERT_EQ(found.has_value(), c.position != 0);
        if (found) {
            EXPECT_EQ(found->position, c.position);
            EXPECT_EQ(found->code, c.code);
        }
    }
}

}  // namespace
}  // namespace kalmir
