/*
 * Carries file names between raw bytes and QStrings so that a name which is not UTF-8 survives its
 * way through the interface. FileNameFromBytes and FileNameBytes are the two directions, built on
 * DecodeOne and AppendUtf8. The remaining public functions take or give names in that form, to
 * show them, make them absolute or exchange them with a file dialog. Each scan for byte characters
 * steps over whole surrogate pairs first, because the two ranges overlap.
 */
#include "files/file_name.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <cerrno>
#include <memory>
#include <vector>

namespace kalmir::gui {
namespace {

constexpr char16_t kByteBase = 0xDC00;  // a byte b (0x80 to 0xFF) that is not UTF-8: U+DC00 + b
constexpr char16_t kReplacement = 0xFFFD;

bool IsHighSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLowSurrogate(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}
// U+DC80 to U+DCFF lie inside the low surrogate range, so callers must rule out a surrogate pair
// first: U+1F480 is D83D DC80, and its second half alone would pass here.
bool IsByteCharacter(char16_t c) {
    return c >= kByteBase + 0x80 && c <= kByteBase + 0xFF;
}

// The code point of the UTF-8 sequence at `p` and its length, or length 0 where the bytes
// there are no well-formed sequence (a stray continuation byte, a sequence cut short, an
// overlong form, a surrogate, a code point past U+10FFFF).
struct Decoded {
    char32_t point = 0;
    std::size_t length = 0;
};
Decoded DecodeOne(std::string_view s, std::size_t p) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char b0 = byte(p);
    if (b0 < 0x80) return {b0, 1};
    std::size_t length = 0;
    char32_t point = 0, least = 0;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2, point = b0 & 0x1F, least = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3, point = b0 & 0x0F, least = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4, point = b0 & 0x07, least = 0x10000;
    } else {
        return {};
    }
    if (p + length > s.size()) return {};
    for (std::size_t i = 1; i < length; ++i) {
        const unsigned char b = byte(p + i);
        if ((b & 0xC0) != 0x80) return {};
        point = (point << 6) | (b & 0x3F);
    }
    // `least` catches overlong forms that the lead byte lets through: E0 80 80 decodes to 0, below
    // 0x800. ED A0 80 gives D800, a surrogate, and is refused too.
    if (point < least || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return {};
    return {point, length};
}

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Whether the name holds a byte that is not UTF-8.
bool HoldsBytes(const QString& name) {
    const char16_t* u = reinterpret_cast<const char16_t*>(name.utf16());
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (IsHighSurrogate(u[i]) && i + 1 < name.size() && IsLowSurrogate(u[i + 1]))
            ++i;
        else if (IsByteCharacter(u[i]))
            return true;
    }
    return false;
}

bool Exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// The one entry of `folder` that a file dialog shows as `shown`, or empty when none or
// several do.
std::string EntryShownAs(const std::string& folder, const QString& shown) {
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), &::closedir);
    if (!dir) return {};
    std::string found;
    int matches = 0;
    while (const dirent* e = ::readdir(dir.get())) {
        if (QFile::decodeName(e->d_name) == shown) {
            found = e->d_name;
            ++matches;
        }
    }
    // Two entries that differ only in a byte shown as U+FFFD look the same here, so several
    // matches give the same empty answer as none.
    return matches == 1 ? found : std::string();
}

}  // namespace

QString FileNameFromBytes(std::string_view bytes) {
    QString out;
    out.reserve(static_cast<qsizetype>(bytes.size()));
    for (std::size_t p = 0; p < bytes.size();) {
        const Decoded d = DecodeOne(bytes, p);
        if (d.length == 0) {
            // Just this one byte is consumed and decoding starts afresh at the next: E9 61 becomes
            // U+DCE9 and then a plain "a". DecodeOne accepts every ASCII byte, so the result stays
            // within U+DC80 to U+DCFF.
            out += QChar(static_cast<char16_t>(kByteBase + static_cast<unsigned char>(bytes[p])));
            ++p;
            continue;
        }
        out += QString::fromUcs4(&d.point, 1);
        p += d.length;
    }
    return out;
}

std::string FileNameBytes(const QString& name) {
    std::string out;
    out.reserve(static_cast<std::size_t>(name.size()));
    const char16_t* u = reinterpret_cast<const char16_t*>(name.utf16());
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = u[i];
        if (IsHighSurrogate(c) && i + 1 < name.size() && IsLowSurrogate(u[i + 1])) {
            AppendUtf8(out, 0x10000 + ((char32_t(c) - 0xD800) << 10) + (char32_t(u[i + 1]) - 0xDC00));
            ++i;
        } else if (IsByteCharacter(c)) {
            out += static_cast<char>(c - kByteBase);
        } else if (IsHighSurrogate(c) || IsLowSurrogate(c)) {
            AppendUtf8(out, kReplacement);  // half of a pair: no name of the system holds it
        } else {
            AppendUtf8(out, c);
        }
    }
    return out;
}

QString ShownFileName(const QString& name) {
    QString out = name;
    char16_t* u = reinterpret_cast<char16_t*>(out.data());
    for (qsizetype i = 0; i < out.size(); ++i) {
        if (IsHighSurrogate(u[i]) && i + 1 < out.size() && IsLowSurrogate(u[i + 1]))
            ++i;
        else if (IsByteCharacter(u[i]))
            u[i] = kReplacement;
    }
    return out;
}

QString AbsoluteFileName(std::string_view bytes) {
    std::string path(bytes);
    // An empty name becomes the working folder itself. getcwd reports ERANGE when the folder's
    // path does not fit, and the buffer then doubles, from 4096 to 8192 and on; another error ends
    // the loop.
    if (path.empty() || path[0] != '/') {
        std::vector<char> buffer(4096);
        while (!::getcwd(buffer.data(), buffer.size()) && errno == ERANGE) buffer.resize(buffer.size() * 2);
        // Without the working folder the name stays relative and the system resolves it.
        if (buffer[0] == '/') path = std::string(buffer.data()) + "/" + path;
    }
    return QDir::cleanPath(FileNameFromBytes(path));
}

QString FileNameFromDialog(const QString& chosen) {
    // Nothing needs matching back when the name holds no U+FFFD or exists as it stands. A relative
    // name is returned too, since the walk below starts at the root.
    if (!chosen.startsWith(QLatin1Char('/')) || !chosen.contains(QChar(kReplacement)) ||
        Exists(FileNameBytes(chosen)))
        return chosen;
    std::string path;
    for (const QString& part : chosen.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        const std::string folder = path.empty() ? std::string("/") : path;
        std::string entry = FileNameBytes(part);
        // A part is looked up only when it does not exist literally, since a real name may contain
        // U+FFFD. `path` already holds the bytes settled for the folders above, so a folder is
        // matched before its entries are searched.
        if (part.contains(QChar(kReplacement)) && !Exists(path + "/" + entry)) {
            if (std::string found = EntryShownAs(folder, part); !found.empty()) entry = std::move(found);
        }
        path += "/" + entry;
    }
    return FileNameFromBytes(path);
}

QString DialogFolder(const QString& folder) {
    QString f = folder;
    // With X a byte character, "/a/X/c" is cut to "/a/X" and then to "/a". The root holds no such
    // character, which ends the loop; a relative name with no slash left is returned as it is.
    while (HoldsBytes(f) && f.contains(QLatin1Char('/'))) {
        const qsizetype slash = f.lastIndexOf(QLatin1Char('/'));
        f = slash == 0 ? QStringLiteral("/") : f.left(slash);
    }
    return f;
}

}  // namespace kalmir::gui
