#include "utf8_text.h"

namespace kalmir {
namespace {

bool Continuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// The length of the character that begins text[at]: the well-formed sequence there (no
// overlong form, no surrogate, nothing above U+10FFFF), else 1.
std::size_t CharacterAt(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // the allowed range of the second byte
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;   // overlong below U+0800
        if (lead == 0xED) high = 0x9F;  // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;   // overlong below U+10000
        if (lead == 0xF4) high = 0x8F;  // above U+10FFFF
    } else {
        return 1;
    }
    if (text.size() - at < length) return 1;
    if (byte(1) < low || byte(1) > high) return 1;
    for (std::size_t i = 2; i < length; ++i)
        if (!Continuation(byte(i))) return 1;
    return length;
}

}  // namespace

std::size_t Utf8Length(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t at = 0; at < text.size(); at += CharacterAt(text, at)) ++count;
    return count;
}

std::optional<ControlCharacter> FirstControlCharacter(std::string_view text) {
    std::size_t position = 1;
    for (std::size_t at = 0; at < text.size(); ++position) {
        const std::size_t length = CharacterAt(text, at);
        const auto lead = static_cast<unsigned char>(text[at]);
        if (length == 1 && (lead < 0x20 || lead == 0x7F)) return ControlCharacter{position, lead};
        if (length == 2 && lead == 0xC2) {
            const auto second = static_cast<unsigned char>(text[at + 1]);
            if (second <= 0x9F) return ControlCharacter{position, second};  // U+0080 to U+009F
        }
        at += length;
    }
    return std::nullopt;
}

std::string_view Utf8Prefix(std::string_view text, std::size_t count) {
    std::size_t at = 0;
    for (; at < text.size() && count > 0; --count) at += CharacterAt(text, at);
    return text.substr(0, at);
}

}  // namespace kalmir
