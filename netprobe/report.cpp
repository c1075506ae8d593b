/*
 * Draws netprobe's screens by chaining colour changes, glyphs and text into the caller's Text,
 * which the caller flushes afterwards. The boxes have fixed inner widths, so the pieces of a line
 * have to add up to 48 columns in the banner and 47 in the results. Colour carries over from one
 * call to the next: the public functions end with colour 0, and the helpers rely on the caller
 * having set the frame colour.
 */
#include "report.h"

#include <cstdio>
#include <string>

namespace netprobe {
namespace {

constexpr int kBannerInner = 48;  // columns between the two frame characters
constexpr int kResultInner = 47;

constexpr std::string_view kBrightBlue = "1;34";
constexpr std::string_view kWhite = "37";

// Finishes a line whose left frame character and text colour the caller has already written.
// Padding counts bytes, so the text has to take one column per byte and fit the width.
void banner_text_line(Text& out, std::string_view text, int width) {
    out.put(text).blanks(width - static_cast<int>(text.size()));
    out.colour(kBrightBlue).glyph(Glyph::DoubleVertical).put("\n");
}

// A line is 1 + 42 + 3 + 1 = 47 columns, so a new label has to be 42 characters long like the
// others.
void count_line(Text& out, std::string_view label, int value) {
    char number[16];
    std::snprintf(number, sizeof number, "%3d", value);
    out.glyph(Glyph::DoubleVertical).put(" ").colour("32").put(label);
    // Colour 0 drops the bold set by 1;33, which 34 alone would leave on for the frame.
    out.colour("1;33").put(number).colour("0").colour("34").put(" ");
    out.glyph(Glyph::DoubleVertical).put("\n");
}

void divider(Text& out, int inner) {
    out.glyph(Glyph::DoubleTeeRight).glyph(Glyph::DoubleHorizontal, inner);
    out.glyph(Glyph::DoubleTeeLeft).put("\n");
}

// Both operands are promoted to int before the subtraction, so 10 defined and 12 available give -2
// and not 254.
int used(std::uint8_t defined, std::uint8_t available) {
    return static_cast<std::int16_t>(defined - available);
}

}  // namespace

void write_banner(Text& out, std::string_view program) {
    out.colour(kBrightBlue).put("\n");
    out.glyph(Glyph::DoubleTopLeft).glyph(Glyph::DoubleHorizontal, kBannerInner);
    out.glyph(Glyph::DoubleTopRight).put("\n");

    // The three blocks are the green, white and red flag of the title line.
    out.glyph(Glyph::DoubleVertical).put("  ");
    out.colour("37;42").put(" ").colour("37;47").put(" ").colour("37;41").put(" ");
    out.colour("37;40").colour(kWhite).put(" ");
    // Two blanks, three flag blocks and one blank already take 6 of the 48 columns.
    banner_text_line(out, "NetBIOS resource tester", kBannerInner - 6);

    out.glyph(Glyph::DoubleVertical).colour(kWhite);
    banner_text_line(out, "  Sessions, commands and names of an adapter", kBannerInner);

    divider(out, kBannerInner);

    char title[64];
    // The name is padded or cut to 15 characters, giving a 42-column title. The string copy
    // supplies the terminating null that a string_view need not have.
    std::snprintf(title, sizeof title, "  The NETPROBE Tool v1.0 - %-15.15s",
                  std::string(program).c_str());
    out.glyph(Glyph::DoubleVertical).colour(kWhite);
    banner_text_line(out, title, kBannerInner);

    out.glyph(Glyph::DoubleVertical).colour(kWhite);
    banner_text_line(out, "  Free to use and to share; no warranty.", kBannerInner);

    out.glyph(Glyph::DoubleBottomLeft).glyph(Glyph::DoubleHorizontal, kBannerInner);
    out.glyph(Glyph::DoubleBottomRight).put("\n\n").colour("0");
}

void write_syntax(Text& out) {
    out.colour("32").put("Syntax: >");
    out.glyph(Glyph::SingleHorizontal, 3).put("NETPROBE").glyph(Glyph::SingleHorizontal, 2);
    out.glyph(Glyph::SingleTeeDown).glyph(Glyph::SingleHorizontal, 18);
    out.glyph(Glyph::SingleTeeDown).glyph(Glyph::SingleHorizontal, 2).put("><\n");
    // 22 blanks put the corner under the first tee (9 + 3 + 8 + 2), and 2 + 14 + 2 matches the 18
    // dashes between the tees.
    out.blanks(22).glyph(Glyph::SingleBottomLeft).glyph(Glyph::SingleHorizontal, 2);
    out.put("Adapter_Number").glyph(Glyph::SingleHorizontal, 2);
    out.glyph(Glyph::SingleBottomRight).colour("0");
}

void write_error(Text& out, std::string_view message) {
    out.colour("1;31").put(message).put("\n").colour("0");
}

void write_results(Text& out, int adapter, const ResetReply& reply) {
    out.colour("34").glyph(Glyph::DoubleTopLeft).glyph(Glyph::DoubleHorizontal, kResultInner);
    out.glyph(Glyph::DoubleTopRight).put("\n");

    char heading[64];
    std::snprintf(heading, sizeof heading, "Results of the test on adapter number %d.", adapter);
    out.glyph(Glyph::DoubleVertical).put(" ").colour("35").put(heading).colour("34");
    // 1 + 40 + 6 fills the 47 columns when the adapter number has one digit.
    out.blanks(6).glyph(Glyph::DoubleVertical).put("\n");
    divider(out, kResultInner);

    const ResourceCounts& defined = reply.defined;
    const ResourceCounts& available = reply.available;
    count_line(out, "NetBIOS load-time defined # of sessions = ", defined.sessions);
    count_line(out, "NetBIOS load-time defined # of commands = ", defined.commands);
    count_line(out, "NetBIOS load-time defined # of names    = ", defined.names);
    divider(out, kResultInner);
    count_line(out, "                     Used # of sessions = ",
               used(defined.sessions, available.sessions));
    count_line(out, "                     Used # of commands = ",
               used(defined.commands, available.commands));
    count_line(out, "                     Used # of names    = ",
               used(defined.names, available.names));
    divider(out, kResultInner);
    count_line(out, "                Available # of sessions = ", available.sessions);
    count_line(out, "                Available # of commands = ", available.commands);
    count_line(out, "                Available # of names    = ", available.names);

    out.glyph(Glyph::DoubleBottomLeft).glyph(Glyph::DoubleHorizontal, kResultInner);
    out.glyph(Glyph::DoubleBottomRight).put("\n").colour("0");
}

}  // namespace netprobe
