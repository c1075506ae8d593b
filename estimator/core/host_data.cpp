#include "host_data.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <limits>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "field_ids.h"
#include "field_reset.h"
#include "field_table.h"
#include "file_io.h"
#include "file_start.h"
#include "file_texts.h"
#include "format.h"
#include "validation.h"

namespace kalmir {
namespace {

namespace ft = file_text;

// Format rule 1: a read takes at most 89 characters and stops after a line end.
constexpr std::size_t kReadLimit = 89;

// Capacities of the `msg` fields (their widths less the terminator).
constexpr std::size_t kModCapacity = 5, kIndexCapacity = 6, kValueCapacity = 10;

constexpr std::string_view kHeaderIds[4] = {"ISTS01I", "IST097I", "IST350I", "IST1345I"};
constexpr std::string_view kDataId = "IST1227I";
// Its eight bytes as one little-endian word.
constexpr std::uint64_t kDataIdWord = [] {
    std::uint64_t w = 0;
    for (std::size_t i = 8; i-- > 0;) w = w << 8 | static_cast<unsigned char>(kDataId[i]);
    return w;
}();

// What a character is to a read: part of a token, a blank between tokens, a NUL (which
// ends the text of the line) or the line end (which also ends the read).
enum : std::uint8_t { kTokenChar = 0, kBlankChar = 1, kNulChar = 2, kLineEnd = 3 };
constexpr std::array<std::uint8_t, 256> kCharClass = [] {
    std::array<std::uint8_t, 256> t{};
    for (unsigned char c : {' ', '\t', '\r', '\v', '\f'}) t[c] = kBlankChar;
    t['\n'] = kLineEnd;
    t[0] = kNulChar;
    return t;
}();

std::uint8_t ClassOf(char c) {
    return kCharClass[static_cast<unsigned char>(c)];
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The first four tokens of a read (fewer when the line has fewer).
struct LineTokens {
    std::array<std::string_view, 4> tok;
    std::size_t count = 0;
};

// One pass over the read that starts at p among the next `limit` bytes: its first tokens
// and its length (up to and with the first line end, else all `limit` bytes). False when
// the read is not complete yet: no line end, and fewer than 89 bytes to look at.
bool ScanRead(const char* p, std::size_t limit, LineTokens& t, std::size_t& length) {
    const char* q = p;
    const char* const end = p + limit;
    t.count = 0;
    while (t.count < t.tok.size()) {
        while (q < end && ClassOf(*q) == kBlankChar) ++q;
        if (q == end || ClassOf(*q) != kTokenChar) break;  // the end, a NUL or the line end
        const char* start = q;
        // Most lines are data lines: their identifier in one comparison.
        if (end - q > 8 && std::memcmp(q, kDataId.data(), 8) == 0 && ClassOf(q[8]) != kTokenChar)
            q += 8;
        else
            while (q < end && ClassOf(*q) == kTokenChar) ++q;
        t.tok[t.count++] = std::string_view(start, static_cast<std::size_t>(q - start));
    }
    if (q < end && *q == '\n') {
        length = static_cast<std::size_t>(q - p) + 1;
        return true;
    }
    if (const void* nl = std::memchr(q, '\n', static_cast<std::size_t>(end - q))) {
        length = static_cast<std::size_t>(static_cast<const char*>(nl) - p) + 1;
        return true;
    }
    length = limit;
    return limit == kReadLimit;
}

// The decimal number at the start of `s` (sign allowed, stops at the first non-digit; 0
// when there is none). Tokens are at most 10 characters, so 64 bits always hold it.
inline std::int64_t LeadingNumber(std::string_view s) {
    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    std::int64_t v = 0;
    for (; i < s.size() && IsDigit(s[i]); ++i) v = v * 10 + (s[i] - '0');
    return negative ? -v : v;
}

// Eight bytes at p as one little-endian word.
std::uint64_t Load8(const char* p) {
    std::uint64_t w = 0;
    std::memcpy(&w, p, sizeof w);
    return w;
}

#if !defined(__SSE2__)
// How many of the eight bytes of `w` (first byte lowest) are decimal digits before the
// first one that is not, 0 to 8.
unsigned LeadingDigits(std::uint64_t w) {
    // A digit's high nibble is 3 and stays 3 when 6 is added to it. A carry out of a
    // non-digit byte of 0xFA or more can only spoil the bytes after it, and they come
    // after the first non-digit anyway.
    const std::uint64_t t =
        (w & 0xF0F0F0F0F0F0F0F0u) | (((w + 0x0606060606060606u) & 0xF0F0F0F0F0F0F0F0u) >> 4);
    const std::uint64_t x = t ^ 0x3333333333333333u;  // zero bytes are digits
    const std::uint64_t nonDigit =
        (((x & 0x7F7F7F7F7F7F7F7Fu) + 0x7F7F7F7F7F7F7F7Fu) | x) & 0x8080808080808080u;
    return nonDigit == 0 ? 8u : static_cast<unsigned>(std::countr_zero(nonDigit)) / 8;
}
#endif

// The number written by the last `digits` bytes of `w` (1 to 8 decimal digits).
[[gnu::always_inline]] inline std::int64_t HighDigitsValue(std::uint64_t w, unsigned digits) {
    // The bytes before the digits cleared, as leading zeros; then pairs, fours and eights of
    // digits combined.
    std::uint64_t v = w & (~std::uint64_t{0} << (8 * (8 - digits))) & 0x0F0F0F0F0F0F0F0Fu;
    v = (v * 2561) >> 8;
    v = ((v & 0x00FF00FF00FF00FFu) * 6553601) >> 16;
    v = ((v & 0x0000FFFF0000FFFFu) * 42949672960001u) >> 32;
    return static_cast<std::int64_t>(v);
}

// The number written by the first `digits` bytes of `w` (1 to 8 decimal digits).
[[gnu::always_inline]] inline std::int64_t DigitsValue(std::uint64_t w, unsigned digits) {
    return HighDigitsValue(w << (8 * (8 - digits)), digits);
}

// The number written by the `digits` bytes at p (1 to 3 decimal digits; four bytes may be
// read).
[[gnu::always_inline]] inline std::int64_t SmallNumber(const char* p, unsigned digits) {
    std::uint32_t v = 0;
    std::memcpy(&v, p, sizeof v);
    v = (v << (8 * (4 - digits))) & 0x0F0F0F0Fu;
    v = (v * 10 + (v >> 8)) & 0x00FF00FFu;
    return static_cast<std::int64_t>((v * 100 + (v >> 16)) & 0xFFFFu);
}

std::int64_t SaturatingAdd(std::int64_t a, std::int64_t b) {
    std::int64_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum))
        return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    return sum;
}

std::int32_t To32(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

// A parse that has read nothing: every entry empty, with its field number.
void ResetParse(HostParse& out) {
    out = HostParse{};
    for (int n = 0; n < kFieldCount; ++n) out.cmdlst[static_cast<std::size_t>(n)].index = n;
}

class HostParser {
public:
    // `endless`: the input has no known end (a pipe or a device on standard input), so every
    // header line must be there; a file keeps the format's own rule.
    explicit HostParser(HostParse& out, bool endless = false) : out_(out), endless_(endless) {
        ResetParse(out_);
        for (const FieldDef& f : FieldDefs()) used_[static_cast<std::size_t>(f.n)] = true;
    }

    // Splits bytes into the reads of format rule 1; false once a header check failed.
    bool Feed(const char* p, std::size_t n) {
        LineTokens t;
        std::size_t len = 0;
        if (carryLen_ > 0) {
            // The rest of a read that began in the previous block.
            const std::size_t limit = std::min(n, kReadLimit - carryLen_);
            const void* nl = std::memchr(p, '\n', limit);
            const std::size_t take =
                nl ? static_cast<std::size_t>(static_cast<const char*>(nl) - p) + 1 : limit;
            std::memcpy(carry_ + carryLen_, p, take);
            carryLen_ += take;
            p += take;
            n -= take;
            if (!nl && carryLen_ < kReadLimit) return true;  // still open
            const std::size_t whole = carryLen_;
            carryLen_ = 0;
            ScanRead(carry_, whole, t, len);
            if (!Line(t)) return false;
        }
        while (n > 0) {
            // Past the header lines, most reads take a shortcut.
            if (n >= kShortcutRoom && Steady()) {
                if ((len = DataLine(p)) != 0 || (len = OtherMessage(p, n)) != 0) {
                    p += len;
                    n -= len;
                    continue;
                }
            }
            if (!ScanRead(p, std::min(n, kReadLimit), t, len)) {
                // A read that the next block completes.
                std::memcpy(carry_, p, n);
                carryLen_ = n;
                return true;
            }
            if (!Line(t)) return false;
            p += len;
            n -= len;
        }
        return true;
    }

    // The last read of a file that does not end with a line end, and the end of the input.
    bool End() {
        if (carryLen_ != 0) {
            LineTokens t;
            std::size_t len = 0;
            ScanRead(carry_, carryLen_, t, len);
            carryLen_ = 0;
            if (!Line(t)) return false;
        }
        // Nothing at all is no capture (a command that failed leaves an empty file). Input
        // with no known end has all four header lines even when it ends early: a cut-short
        // pipe is no capture either. A short file passes with the lines it has.
        if (out_.lines == 0) {
            out_.code = KMP_NOT_ISTS01I;
            return false;
        }
        if (endless_ && (out_.lines < 4 || blankHeader_ != 0)) {
            const long long missing = blankHeader_ != 0 ? blankHeader_ : out_.lines + 1;
            out_.code = static_cast<std::uint16_t>(KMP_NOT_ISTS01I + (missing - 1));
            return false;
        }
        return true;
    }

    // Whether a header line has been read that is the message expected in its place.
    bool HeaderSeen() const { return headerSeen_; }

    void Finish() {
        for (std::size_t n = 0; n < sums_.size(); ++n) out_.cmdlst[n].accu = To32(sums_[n]);
    }

private:
    // The bytes DataLine may look at from the start of a read.
    static constexpr std::size_t kShortcutRoom = 32;

    // Past the header lines.
    bool Steady() const { return out_.lines >= 4 && blankHeader_ == 0; }

    // The data reads of a three-token capture that are short and plain: "IST1227I", a blank,
    // a field number, a single blank, a value and the line end, within 25 bytes. The most
    // common, a number of up to eight digits for a field number of up to six, is taken in a
    // few word-wide steps; any other value (a text, a mixed value, a longer number) is split
    // into its three tokens in the same step and handed to Line. Returns the read's length
    // once it has been counted, or 0 for any other read (which then takes the general way,
    // with the same result). Needs kShortcutRoom bytes at p.
    [[gnu::always_inline]] std::size_t DataLine(const char* p) {
        if constexpr (std::endian::native != std::endian::little) return 0;
        if (fourTokens_ || Load8(p) != kDataIdWord || p[8] != ' ') return 0;
        const char* const rest = p + 9;  // the field number, a blank, the value, the line end
        unsigned indexDigits = 0, valueDigits = 0;
#if defined(__SSE2__)
        // The sixteen bytes after the identifier's blank in one step each: which are digits,
        // which blanks, where the line ends. The line must end among them.
        const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rest));
        const auto ends = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(w, _mm_set1_epi8('\n'))));
        if (ends == 0) return 0;
        const unsigned end = static_cast<unsigned>(std::countr_zero(ends));
        const unsigned before = (1u << end) - 1;  // the bytes before the line end
        const __m128i fromZero = _mm_sub_epi8(w, _mm_set1_epi8('0'));
        const auto digits = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(fromZero, _mm_set1_epi8(9)), fromZero)));
        const unsigned blank =
            static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(w, _mm_set1_epi8(' ')))) & before;
        if (blank == 0 || (blank & (blank - 1)) != 0 || ((digits | blank) & before) != before) {
            // Not digits around one blank. Three tokens all the same when nothing else before
            // the line end ends a token: a tab, a carriage return, a vertical tab, a form feed
            // (9 to 13 but the line end, which comes only at `end`) or a NUL.
            const __m128i fromTab = _mm_sub_epi8(w, _mm_set1_epi8('\t'));
            const __m128i stops = _mm_or_si128(
                _mm_or_si128(_mm_cmpeq_epi8(w, _mm_set1_epi8(' ')), _mm_cmpeq_epi8(w, _mm_setzero_si128())),
                _mm_cmpeq_epi8(_mm_min_epu8(fromTab, _mm_set1_epi8(4)), fromTab));
            if ((static_cast<unsigned>(_mm_movemask_epi8(stops)) & before) != blank || blank == 0 ||
                (blank & (blank - 1)) != 0)
                return 0;
            const auto at = static_cast<unsigned>(std::countr_zero(blank));
            if (at == 0 || at + 1 >= end) return 0;
            LineTokens t;
            t.tok = {std::string_view(p, kDataId.size()), std::string_view(rest, at),
                     std::string_view(rest + at + 1, end - at - 1)};
            t.count = 3;
            Line(t);  // counts the read; past the header lines a read is never refused
            return 9 + end + 1;
        }
        indexDigits = static_cast<unsigned>(std::countr_zero(blank));
        valueDigits = end - indexDigits - 1;
#else
        indexDigits = LeadingDigits(Load8(rest));
        if (indexDigits == 0 || indexDigits > kIndexCapacity || rest[indexDigits] != ' ') return 0;
        valueDigits = LeadingDigits(Load8(rest + indexDigits + 1));
        if (rest[indexDigits + 1 + valueDigits] != '\n') return 0;
#endif
        if (indexDigits - 1 >= kIndexCapacity || valueDigits - 1 >= 8) return 0;
        ++out_.lines;
        const char* const value = rest + indexDigits + 1;
        const std::int64_t field =
            indexDigits <= 3 ? SmallNumber(rest, indexDigits) : DigitsValue(Load8(rest), indexDigits);
        if (field >= kFieldCount)
            Ignore(IgnoredLine::FieldOutOfRange);
        else
            AddNumber(static_cast<std::size_t>(field),
                      HighDigitsValue(Load8(value + valueDigits - 8), valueDigits));
        return static_cast<std::size_t>(value + valueDigits + 1 - p);
    }

    // A read whose first token is plainly some other message than the data message, taken
    // without looking for more tokens: its length once it has been counted, else 0.
    std::size_t OtherMessage(const char* p, std::size_t n) {
        if (ClassOf(p[0]) != kTokenChar || (Load8(p) == kDataIdWord && ClassOf(p[8]) != kTokenChar)) return 0;
        const std::size_t limit = std::min(n, kReadLimit);
        const void* nl = std::memchr(p, '\n', limit);
        if (!nl && limit < kReadLimit) return 0;  // the next block completes the read
        ++out_.lines;
        Ignore(IgnoredLine::NotDataLine);
        return nl ? static_cast<std::size_t>(static_cast<const char*>(nl) - p) + 1 : limit;
    }

    // Rules 5 and 6 for a numeric value, and for a text value, of a field from 0 to 149.
    void AddNumber(std::size_t n, std::int64_t number) {
        if (!used_[n]) {
            Ignore(IgnoredLine::FieldNotUsed);
        } else if (n == kSessionManagerApplications) {
            Ignore(IgnoredLine::NumberForYesNo);
        } else {
            sums_[n] = SaturatingAdd(sums_[n], number);
            out_.cmdlst[n].flag = 1;
        }
    }
    void SetText(std::size_t n, std::string_view value) {
        // Entry 99 is no field: it carries the node type as text.
        if (!used_[n] && n != 99) {
            Ignore(IgnoredLine::FieldNotUsed);
            return;
        }
        cmd& c = out_.cmdlst[n];
        c.flag = 2;
        c.result.fill('\0');
        std::memcpy(c.result.data(), value.data(), value.size());
    }

    bool Line(const LineTokens& t);
    void Ignore(IgnoredLine why) {
        ++out_.ignored[static_cast<std::size_t>(why)];
    }

    HostParse& out_;
    char carry_[kReadLimit] = {};
    std::size_t carryLen_ = 0;
    bool fourTokens_ = false;
    bool endless_ = false;
    bool headerSeen_ = false;
    long long blankHeader_ = 0;             // the first of lines 1 to 4 without tokens, 0 while there is none
    std::array<bool, kFieldCount> used_{};  // the fields the program uses, by number
    std::array<std::int64_t, kFieldCount> sums_{};
};

// Format rules 2 to 6 on the tokens of one read.
bool HostParser::Line(const LineTokens& t) {
    const long long lineNo = ++out_.lines;
    // A header line without tokens is ignored wherever it stands, as in any file. Input with
    // no known end (a pipe, a device) must have all four header lines, so an endless stream
    // of blank lines or of NUL bytes (which end the text of a read) is refused by its fifth
    // line instead of being read to an end that never comes.
    if (lineNo == 5 && blankHeader_ != 0) [[unlikely]] {
        out_.code = static_cast<std::uint16_t>(KMP_NOT_ISTS01I + (blankHeader_ - 1));
        return false;
    }
    if (t.count == 0) {  // otherwise a line without tokens is ignored
        if (lineNo > 4)
            Ignore(IgnoredLine::NotDataLine);
        else if (endless_ && blankHeader_ == 0)
            blankHeader_ = lineNo;
        return true;
    }
    const std::string_view id = t.tok[0];
    if (lineNo <= 4) [[unlikely]] {
        if (id != kHeaderIds[lineNo - 1]) {
            out_.code = static_cast<std::uint16_t>(KMP_NOT_ISTS01I + (lineNo - 1));
            return false;
        }
        if (lineNo == 3) fourTokens_ = !(t.count > 1 && t.tok[1] == "DISPLAY");
        headerSeen_ = true;
        return true;
    }
    if (id != kDataId) {
        Ignore(IgnoredLine::NotDataLine);
        return true;
    }

    const std::size_t need = fourTokens_ ? 4 : 3;
    if (t.count < need) {
        Ignore(IgnoredLine::TooFewTokens);
        return true;
    }
    const std::string_view index = t.tok[need - 2], value = t.tok[need - 1];
    if ((fourTokens_ && t.tok[1].size() > kModCapacity) || index.size() > kIndexCapacity ||
        value.size() > kValueCapacity) {
        Ignore(IgnoredLine::TokenTooLong);
        return true;
    }
    const std::int64_t field = LeadingNumber(index);
    if (field < 0 || field >= kFieldCount) {
        Ignore(IgnoredLine::FieldOutOfRange);
        return true;
    }
    // Rule 6: the class is numeric when the value ends in a digit, text when it has none.
    const bool numeric = IsDigit(value.back());
    if (!numeric && std::any_of(value.begin(), value.end(), IsDigit)) {
        Ignore(IgnoredLine::MixedValue);
        return true;
    }
    const auto n = static_cast<std::size_t>(field);
    if (numeric)
        AddNumber(n, LeadingNumber(value));
    else
        SetText(n, value);
    return true;
}

// Reads `fd` to its end through the parser. With `refuseUserData`, a stream that begins
// as a user data file ("DATA") is not parsed: *userData is set instead.
std::uint16_t ReadStream(int fd, HostParse& out, std::size_t blockSize, bool refuseUserData, bool* userData,
                         const ReadProgress& progress = {}) {
    struct stat st {};
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    HostParser parser(out, !regular);
    std::uint64_t total = 0, done = 0;
    if (progress && regular) total = static_cast<std::uint64_t>(st.st_size);
    std::vector<char> block(std::max<std::size_t>(blockSize, 1));
    // The first bytes, until they tell whether the stream is a user data file.
    std::string head;
    bool decided = !refuseUserData;
    auto decide = [&]() {
        decided = true;
        if (HeadBeginsWith(head, "DATA")) {
            *userData = true;
            return false;
        }
        return parser.Feed(head.data(), head.size());
    };
    for (;;) {
        if (progress && !progress(done, total)) return out.code = KMP_CANCELLED;
        const ssize_t r = ::read(fd, block.data(), block.size());
        if (r < 0) {
            if (errno == EINTR) continue;
            out.error = errno;
            return out.code = KMP_READ_ERROR;
        }
        if (r == 0) break;
        const auto got = static_cast<std::size_t>(r);
        done += got;
        if (!decided) {
            head.append(block.data(), got);
            if (head.size() < 4 && head.find('\n') == std::string::npos) continue;
            if (!decide()) return out.code;
        } else if (!parser.Feed(block.data(), got)) {
            return out.code;  // a header check failed
        }
    }
    if (!decided && !decide()) return out.code;
    if (!parser.End()) return out.code;
    parser.Finish();
    return out.code = KMP_OK;
}

}  // namespace

std::string_view cmd::text() const {
    const void* nul = std::memchr(result.data(), '\0', result.size());
    return std::string_view(
        result.data(),
        nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - result.data()) : result.size());
}

std::uint16_t kmparser(const std::string& filename, HostParse& out, const ReadProgress& progress) {
    FileResult opened;
    int openError = 0;
    const int fd = OpenFileForReading(filename, opened, &openError);
    if (fd < 0) {
        ResetParse(out);
        out.error = openError;
        out.problem = opened.message;
        // A name that opens but is no regular file cannot be read as a capture.
        return out.code = openError != 0 ? KMP_CANNOT_OPEN : KMP_READ_ERROR;
    }
    const std::uint16_t code = ReadStream(fd, out, kHostReadBlock, false, nullptr, progress);
    ::close(fd);
    return code;
}

std::uint16_t kmparser(int fd, HostParse& out, std::size_t blockSize) {
    return ReadStream(fd, out, blockSize, false, nullptr);
}

HostParse ParseHostText(std::string_view text, bool endless) {
    HostParse out;
    HostParser parser(out, endless);
    if (parser.Feed(text.data(), text.size()) && parser.End()) {
        parser.Finish();
        out.code = KMP_OK;
    }
    return out;
}

bool IsHostDataFile(const std::string& path) {
    // The four header reads take at most this many bytes.
    constexpr std::size_t kHeaderBytes = 4 * kReadLimit;
    const std::optional<std::string> head = ReadFileHead(path, kHeaderBytes);
    if (!head) return false;
    HostParse out;
    HostParser parser(out);
    // A shorter head is the whole file: its last read ends there.
    if (parser.Feed(head->data(), head->size()) && head->size() < kHeaderBytes) parser.End();
    return parser.HeaderSeen();
}

std::optional<NodeType> HostNodeType(const CommandTable& cmdlst) {
    const std::string_view text = cmdlst[99].text();
    // The capture's names stand in configuration code order.
    for (std::size_t i = 0; i < ft::kHostNodeTypes.size(); ++i)
        if (text == ft::kHostNodeTypes[i]) return NodeTypeOfCode(static_cast<long long>(i + 1));
    return std::nullopt;
}

void TransferHostData(Estimate& e, CommandTable cmdlst, const HostTransferReport& report) {
    auto F = [&](int n) -> record& { return e.fieldlst[static_cast<std::size_t>(n)]; };

    // Step 8: the node type of the capture.
    if (auto type = HostNodeType(cmdlst); type && *type != e.config) {
        const NodeType old = e.config;
        SwitchConfiguration(e, *type);
        if (report.configSwitched) report.configSwitched(old, *type);
    }

    // Step 9: the values, with the buffer sizes in kilobytes and entries 13 and 124 in
    // units of 4096 (both rounded up).
    for (int n = 0; n < kFieldCount; ++n) {
        cmd& c = cmdlst[static_cast<std::size_t>(n)];
        if (n == kPIUTraceBuffSize || n == kSAWBuffersSize)
            c.accu = static_cast<std::int32_t>((std::int64_t{c.accu} + 1023) / 1024);
        if (n == kMaxbfruXCTCs || n == kWRITEBuffer)
            c.accu = static_cast<std::int32_t>((std::int64_t{c.accu} + 4095) / 4096);
        record& r = F(n);
        if (c.flag == 1) {
            r.Oldval = r.Value;
            r.Value = c.accu;
        } else {
            r.Value = c.text() == "YES" ? 1 : 0;
        }
    }

    // Step 10: the fields that the other session window shows under other numbers.
    F(kCrossNodeApplSess).Value = F(kCrossDomainApplSess).Value;
    F(kCrossNodeLUSess).Value = F(kCrossDomainLUSess).Value;
    F(kCrossNetworkApplSess2).Value = F(kCrossNetworkApplSess).Value;
    F(kCrossNetworkLUSess2).Value = F(kCrossNetworkLUSess).Value;
    F(kCrossNodeLU62Sess).Value = F(kCrossDomainLU62Sess).Value;

    // Step 11.
    e.hostrange();

    // Step 12. The range check covers the copies 145 to 149 too: they come from fields
    // with wider limits.
    for (int n = 0; n < kFieldCount; ++n) {
        record& r = F(n);
        r.hostdata = 1;
        if (n == kDeviceTypeLUsActivated || n == kMaximumLogons || n == kCrossDomainApplSess ||
            n == kDIRSIZE || n == kTreesInNetwork || n == kNetworkNodeTGs)
            r.Value = r.Default;
        // 99 (the node type's entry) and 101, 105, 106, 113 and 116 are no fields.
        const bool unchecked = n == 99 || n == 101 || n == 105 || n == 106 || n == 113 || n == 116 ||
                               n == kSessionManagerApplications || n == kDIRSIZE;
        if (!unchecked)
            if (auto c = ValidateInputNew(e, n); c && report.valueReplaced) report.valueReplaced(*c);
        if (n == kLUsWithAPPLs) r.Max = F(kActivatedLUs).Value;
        if (n == kDynamicallyDefinedLUs) r.Max = F(kDefinedPUs).Value;
    }

    // Step 13.
    e.RecalculateAtStartUp();
}

namespace {

FileResult ReadHostStream(int fd, const std::string& name, HostParse& parse, const ReadProgress& progress,
                          bool* userDataOut) {
    bool userData = false;
    const std::uint16_t code = ReadStream(fd, parse, kHostReadBlock, true, &userData, progress);
    if (userDataOut) *userDataOut = userData;
    switch (code) {
        case KMP_OK:
            if (userData) return {false, Format(ft::kHostIsUserData, name)};
            return {};
        case KMP_CANCELLED: return {false, {}};
        case KMP_READ_ERROR: return {false, Format(ft::kReadError, name, std::strerror(parse.error))};
        default:
            if (parse.lines == 0) return {false, Format(ft::kHostEmpty, name)};
            return {false, Format(ft::kHostWrongHeader[parse.code - KMP_NOT_ISTS01I], name)};
    }
}

}  // namespace

FileResult ReadHostData(const std::string& path, HostParse& parse) {
    return ReadHostData(path, parse, {}, nullptr);
}

FileResult ReadHostData(const std::string& path, HostParse& parse, const ReadProgress& progress,
                        bool* userData) {
    FileResult opened;
    const int fd = OpenFileForReading(path, opened);
    if (fd < 0) {
        ResetParse(parse);
        parse.code = KMP_CANNOT_OPEN;
        return opened;
    }
    FileResult r = ReadHostStream(fd, path, parse, progress, userData);
    ::close(fd);
    return r;
}

FileResult ReadHostData(int fd, const std::string& name, HostParse& parse) {
    return ReadHostStream(fd, name, parse, {}, nullptr);
}

bool TakeHostCapture(Estimate& e, const HostParse& parse, std::optional<NodeType> config,
                     const std::function<void(const std::string&)>& warn) {
    if (!config) config = HostNodeType(parse.cmdlst);
    if (!config) return false;
    e.config = *config;
    e.InitializeValues();
    HostTransferReport transfer;
    transfer.configSwitched = [&](NodeType, NodeType now) {
        warn(std::string(ft::kHostDataConfigNotice[CodeOf(now) - 1u]));
    };
    transfer.valueReplaced = [&](const RangeCorrection& c) { warn(RangeMessage(e, c)); };
    TransferHostData(e, parse.cmdlst, transfer);
    return true;
}

std::vector<std::string> IgnoredLineMessages(const std::string& path, const HostParse& parse) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < parse.ignored.size(); ++i) {
        const long long count = parse.ignored[i];
        if (count == 1)
            out.push_back(Format(ft::kHostIgnoredOne, path, ft::kIgnoredReasons[i]));
        else if (count > 1)
            out.push_back(Format(ft::kHostIgnored, path, count, ft::kIgnoredReasons[i]));
    }
    return out;
}

}  // namespace kalmir
