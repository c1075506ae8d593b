/*
 * Turns a text description of adapters into a map from adapter number to session, command and name
 * counts. load_config_file opens the path, refuses anything but a regular file within the size
 * limit, and hands the text to parse_config, which goes line by line with one adapter open at a
 * time. An adapter enters the map only through close_adapter, when the next adapter line or the
 * end of the text closes it. The first problem stops the work: the result is empty and the error
 * string holds one message.
 */
#include "lanbios/adapter_config.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <vector>

namespace lanbios {
namespace {

// A configuration describes a handful of adapters; anything this big is the wrong file
// (LANBIOS_CONFIG=/dev/zero would otherwise be read until memory runs out).
constexpr std::size_t kMaxConfigBytes = 1024 * 1024;

// Indexed by Resource, so the order must match that enumeration: resource_named casts a position
// in this list straight to a Resource.
constexpr std::array<std::string_view, kResourceCount> kResourceNames = {"sessions", "commands", "names"};

// A word of the file is shown in a message with at most this many columns between its
// quotes, so that a runaway token (a whole file without a blank) stays one readable line.
constexpr std::size_t kShownColumns = 40;

// Outside bytes as a message shows them: printable ASCII as it is, the backslash and
// every other byte as \\ or \xHH, so that a stray byte can neither garble the terminal
// nor pass for another.
std::string escaped_byte(unsigned char c) {
    if (c == '\\') {
        return "\\\\";
    }
    if (c >= 0x20 && c < 0x7F) {
        return std::string(1, static_cast<char>(c));
    }
    static constexpr char kHex[] = "0123456789abcdef";
    return {'\\', 'x', kHex[c >> 4], kHex[c & 0xF]};
}

std::string escaped(std::string_view text) {
    std::string shown;
    for (char c : text) {
        shown += escaped_byte(static_cast<unsigned char>(c));
    }
    return shown;
}

// A word of the file in quotes; one too long to show is cut, and its length given.
std::string quoted(std::string_view word) {
    std::string shown;
    for (std::size_t i = 0; i < word.size(); ++i) {
        const std::string piece = escaped_byte(static_cast<unsigned char>(word[i]));
        // Tested before appending, so that an escape is never cut in half: with 38 columns shown,
        // a four-column \xHH would make 42, and the word ends there. The length given counts the
        // raw bytes, not the columns.
        if (shown.size() + piece.size() > kShownColumns) {
            return "\"" + shown + "\"... (" + std::to_string(word.size()) + " bytes)";
        }
        shown += piece;
    }
    return "\"" + shown + "\"";
}

// Only the origin is escaped here; unchecked words from the file must already have gone through
// quoted.
std::string located(std::string_view origin, std::size_t line, const std::string& problem) {
    return escaped(origin) + ":" + std::to_string(line) + ": " + problem;
}

const char* kind_of(mode_t mode) {
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "a file of another kind";
}

// Owns one file descriptor and closes it on every way out of load_config_file. Copying is deleted
// because two owners would close the same number twice. The negative value of a failed open is
// held but not closed.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    int get() const { return fd_; }

private:
    int fd_;
};

std::optional<std::uint8_t> parse_byte(std::string_view token) {
    if (token.empty()) {
        return std::nullopt;
    }
    for (char c : token) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
    }
    unsigned value = 0;
    auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), value);
    // A number too big for unsigned shows up in ec, and the last test catches the rest: "256"
    // gives nothing, while "007" gives 7.
    if (ec != std::errc() || end != token.data() + token.size() || value > 255) {
        return std::nullopt;
    }
    return static_cast<std::uint8_t>(value);
}

// The words are views into the line, and so into the text given to parse_config, which must
// outlive them.
std::vector<std::string_view> split_words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t pos = 0;
    while (pos < line.size()) {
        while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t')) {
            ++pos;
        }
        std::size_t start = pos;
        while (pos < line.size() && line[pos] != ' ' && line[pos] != '\t') {
            ++pos;
        }
        // Trailing blanks leave start at the end of the line; without this test they would add an
        // empty word.
        if (pos > start) {
            words.push_back(line.substr(start, pos - start));
        }
    }
    return words;
}

std::optional<Resource> resource_named(std::string_view word) {
    for (std::size_t i = 0; i < kResourceCount; ++i) {
        if (word == kResourceNames[i]) {
            return static_cast<Resource>(i);
        }
    }
    return std::nullopt;
}

// The adapter whose resource lines are still being read. The line is that of its adapter keyword,
// so a missing resource is reported there and not where the adapter was closed. The seen flags are
// needed because zero is a valid count and cannot mark a missing one.
struct OpenAdapter {
    std::uint8_t number = 0;
    std::size_t line = 0;
    AdapterConfig config;
    std::array<bool, kResourceCount> seen{};
};

// Every adapter has to state all three resources: a forgotten line must not quietly
// become an adapter without names.
bool close_adapter(const OpenAdapter& open, std::string_view origin, AdapterMap& adapters,
                   std::string& error) {
    for (std::size_t i = 0; i < kResourceCount; ++i) {
        if (!open.seen[i]) {
            error = located(origin, open.line,
                            "adapter " + std::to_string(open.number) + " has no " +
                                std::string(kResourceNames[i]) + " line");
            return false;
        }
    }
    adapters[open.number] = open.config;
    return true;
}

}  // namespace

std::optional<AdapterMap> parse_config(std::string_view text, std::string_view origin, std::string& error) {
    AdapterMap adapters;
    std::optional<OpenAdapter> open;
    std::size_t line_number = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view line = text.substr(pos, end - pos);
        // For a last line without a newline this lands one past the size, which ends the loop.
        pos = end + 1;
        ++line_number;
        // Lets files with CRLF line ends parse; it must come before the control character check,
        // which would refuse the carriage return.
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        // Cut before the check below, so control characters inside a comment are accepted.
        if (std::size_t hash = line.find('#'); hash != std::string_view::npos) {
            line = line.substr(0, hash);
        }
        // The cast matters where char is signed: bytes from 0x80 up would be negative there and be
        // refused as control characters.
        for (char c : line) {
            if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7F) {
                error = located(origin, line_number, "control character in line");
                return std::nullopt;
            }
        }
        const std::vector<std::string_view> words = split_words(line);
        if (words.empty()) {
            continue;
        }
        auto fail = [&](const std::string& problem) {
            error = located(origin, line_number, problem);
            return std::nullopt;
        };

        if (words[0] == "adapter") {
            if (words.size() != 2) {
                return fail("expected \"adapter NUMBER\"");
            }
            std::optional<std::uint8_t> number = parse_byte(words[1]);
            if (!number) {
                return fail("adapter number " + quoted(words[1]) + " is not a number from 0 to 255");
            }
            // The previous adapter is closed first, so its missing lines are reported ahead of a
            // repeated number on this line.
            if (open && !close_adapter(*open, origin, adapters, error)) {
                return std::nullopt;
            }
            if (adapters.count(*number) != 0 || (open && open->number == *number)) {
                return fail("adapter " + std::to_string(*number) + " is described twice");
            }
            open = OpenAdapter{*number, line_number, {}, {}};
            continue;
        }

        std::optional<Resource> resource = resource_named(words[0]);
        if (!resource) {
            return fail("unknown keyword " + quoted(words[0]));
        }
        const std::string name(kResourceNames[*resource]);
        if (!open) {
            return fail(name + " line before any adapter line");
        }
        if (open->seen[*resource]) {
            return fail(name + " given twice for adapter " + std::to_string(open->number));
        }
        if (words.size() < 2) {
            return fail("expected \"" + name + " DEFINED [used N] [pool N]\"");
        }
        std::optional<std::uint8_t> defined = parse_byte(words[1]);
        if (!defined) {
            return fail(name + " count " + quoted(words[1]) + " is not a number from 0 to 255");
        }
        std::optional<std::uint8_t> used;
        std::optional<std::uint8_t> pool;
        // Keyword and number pairs follow the defined count in either order; target picks the
        // optional to fill, which also reveals a repeat. For example "names 16 pool 32 used 4"
        // leaves 28 names available.
        for (std::size_t i = 2; i < words.size(); i += 2) {
            std::optional<std::uint8_t>* target = nullptr;
            if (words[i] == "used") {
                target = &used;
            } else if (words[i] == "pool") {
                target = &pool;
            } else {
                return fail("unknown keyword " + quoted(words[i]));
            }
            if (target->has_value()) {
                return fail("\"" + std::string(words[i]) + "\" given twice");
            }
            if (i + 1 >= words.size()) {
                return fail("\"" + std::string(words[i]) + "\" needs a number");
            }
            *target = parse_byte(words[i + 1]);
            if (!target->has_value()) {
                return fail(std::string(words[i]) + " count " + quoted(words[i + 1]) +
                            " is not a number from 0 to 255");
            }
        }
        ResourceCounts counts;
        counts.defined = *defined;
        // Without a pool the defined count applies, so "sessions 32 used 5" gives a pool of 32. A
        // pool below the defined count is accepted.
        counts.pool = pool.value_or(*defined);
        counts.used = used.value_or(0);
        // Keeps available() from wrapping: 5 used in a pool of 3 would come out as 254 in a byte.
        // Equal counts pass and leave none available.
        if (counts.used > counts.pool) {
            return fail(name + ": " + std::to_string(counts.used) + " used but only " +
                        std::to_string(counts.pool) + " in the pool");
        }
        open->config.resources[*resource] = counts;
        open->seen[*resource] = true;
    }
    // No adapter line follows the last adapter, so it is closed here. A text without any adapter
    // yields an empty map, not an error.
    if (open && !close_adapter(*open, origin, adapters, error)) {
        return std::nullopt;
    }
    return adapters;
}

std::optional<AdapterMap> load_config_file(const std::string& path, std::string& error) {
    const std::string shown_path = escaped(path);
    // Opened once and without blocking, so that a FIFO with no writer cannot hang the
    // caller; what was opened is then judged by its descriptor, never by a second look
    // at the name.
    Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.get() < 0) {
        error = shown_path + ": cannot open: " + std::strerror(errno);
        return std::nullopt;
    }
    struct stat status {};
    if (::fstat(file.get(), &status) != 0) {
        error = shown_path + ": cannot read: " + std::strerror(errno);
        return std::nullopt;
    }
    if (!S_ISREG(status.st_mode)) {
        error = shown_path + ": is " + kind_of(status.st_mode) + ", not a regular file";
        return std::nullopt;
    }
    const std::string too_large = shown_path + ": larger than " + std::to_string(kMaxConfigBytes) + " bytes";
    // A file of exactly 1048576 bytes is still accepted, here and in the read loop.
    if (static_cast<std::uintmax_t>(status.st_size) > kMaxConfigBytes) {
        error = too_large;
        return std::nullopt;
    }
    // The size is checked again while reading: the file may grow after the look.
    std::string text;
    char chunk[4096];
    for (;;) {
        const ssize_t got = ::read(file.get(), chunk, sizeof chunk);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            error = shown_path + ": cannot read: " + std::strerror(errno);
            return std::nullopt;
        }
        if (got == 0) {
            break;
        }
        text.append(chunk, static_cast<std::size_t>(got));
        // Tested after each chunk, so the text never outgrows the limit by more than one chunk.
        if (text.size() > kMaxConfigBytes) {
            error = too_large;
            return std::nullopt;
        }
    }
    // Passes the raw path, not shown_path: located escapes the origin itself, and a backslash
    // would otherwise be escaped twice.
    return parse_config(text, path, error);
}

}  // namespace lanbios
