/*
 * Gathers console output in memory and writes it to standard output in one go. detect_style
 * settles character set and colour from the locale and the environment; a Text built with that
 * style then picks the glyph bytes and keeps or drops colour sequences as it appends. Nothing is
 * written until flush, which empties the buffer even when the write failed.
 */
#include "console.h"

#include <langinfo.h>
#include <strings.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace netprobe {
namespace {

struct GlyphBytes {
    const char* cp437;
    const char* utf8;
};

// In the order of the Glyph enumeration.
constexpr GlyphBytes kGlyphs[] = {
    {"\xC9", "\u2554"}, {"\xCD", "\u2550"}, {"\xBB", "\u2557"}, {"\xBA", "\u2551"},
    {"\xCC", "\u2560"}, {"\xB9", "\u2563"}, {"\xC8", "\u255A"}, {"\xBC", "\u255D"},
    {"\xC4", "\u2500"}, {"\xC2", "\u252C"}, {"\xC0", "\u2514"}, {"\xD9", "\u2518"},
};

}  // namespace

ConsoleStyle detect_style() {
    ConsoleStyle style;
    const char* codeset = nl_langinfo(CODESET);
    style.utf8 =
        codeset != nullptr && (strcasecmp(codeset, "UTF-8") == 0 || strcasecmp(codeset, "UTF8") == 0);
    const char* no_colour = std::getenv("NO_COLOR");
    style.colour = no_colour == nullptr || *no_colour == '\0';
    return style;
}

Text& Text::put(std::string_view text) {
    out_ += text;
    return *this;
}

Text& Text::glyph(Glyph glyph, int count) {
    const GlyphBytes& bytes = kGlyphs[static_cast<int>(glyph)];
    for (int i = 0; i < count; ++i) {
        out_ += style_.utf8 ? bytes.utf8 : bytes.cp437;
    }
    return *this;
}

Text& Text::blanks(int count) {
    // Without this test a negative count would become a huge size in the cast.
    if (count > 0) {
        out_.append(static_cast<std::size_t>(count), ' ');
    }
    return *this;
}

Text& Text::colour(std::string_view code) {
    if (style_.colour) {
        out_ += "\x1b[";
        out_ += code;
        out_ += 'm';
    }
    return *this;
}

int Text::flush() {
    // Cleared first so that a stale value is not reported as the cause; if it is still zero after
    // a failure, EIO stands in.
    errno = 0;
    const bool written = std::fwrite(out_.data(), 1, out_.size(), stdout) == out_.size();
    const bool flushed = std::fflush(stdout) == 0;
    out_.clear();
    if (written && flushed) {
        return 0;
    }
    return errno != 0 ? errno : EIO;
}

}  // namespace netprobe
