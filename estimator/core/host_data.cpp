#include "host_data.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <vector>

#include "field_reset.h"
#include "file_start.h"
#include "file_texts.h"
#include "format.h"

namespace kalmir {
namespace {

namespace ft = file_text;

// Format rule 1: a read takes at most 89 characters and stops after a line end.
constexpr std::size_t kReadLimit = 89;
constexpr std::size_t kBlockSize = 64 * 1024;

// Capacities of the `msg` fields (their widths less the terminator).
constexpr std::size_t kModCapacity = 5, kIndexCapacity = 6, kValueCapacity = 10;

constexpr std::string_view kHeaderIds[4] = {"ISTS01I", "IST097I", "IST350I", "IST1345I"};
constexpr std::string_view kDataId = "IST1227I";

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The decimal number at the start of `s` (sign allowed, stops at the first non-digit; 0
// when there is none). Tokens are at most 10 characters, so 64 bits always hold it.
std::int64_t LeadingNumber(std::string_view s) {
    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    std::int64_t v = 0;
    for (; i < s.size() && IsDigit(s[i]); ++i) v = v * 10 + (s[i] - '0');
    return negative ? -v : v;
}

std::int64_t SaturatingAdd(std::int64_t a, std::int64_t b) {
    constexpr std::int64_t hi = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t lo = std::numeric_limits<std::int64_t>::min();
    if (b > 0 && a > hi - b) return hi;
    if (b < 0 && a < lo - b) return lo;
    return a + b;
}

std::int32_t To32(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

class HostParser {
public:
    explicit HostParser(HostParse& out) : out_(out) {
        out_ = HostParse{};
        for (int n = 0; n < kFieldCount; ++n) out_.cmdlst[static_cast<std::size_t>(n)].index = n;
    }

    // Splits bytes into the reads of format rule 1; false once a header check failed.
    bool Feed(const char* p, std::size_t n) {
        while (n > 0) {
            std::size_t take = std::min(n, kReadLimit - carryLen_);
            const void* nl = std::memchr(p, '\n', take);
            if (nl) take = static_cast<std::size_t>(static_cast<const char*>(nl) - p) + 1;
            const bool ends = nl != nullptr || carryLen_ + take == kReadLimit;
            if (carryLen_ == 0 && ends) {
                if (!Line(p, take)) return false;
            } else {
                std::memcpy(carry_ + carryLen_, p, take);
                carryLen_ += take;
                if (ends) {
                    const std::size_t len = carryLen_;
                    carryLen_ = 0;
                    if (!Line(carry_, len)) return false;
                }
            }
            p += take;
            n -= take;
        }
        return true;
    }

    // The last read of a file that does not end with a line end.
    bool End() {
        if (carryLen_ == 0) return true;
        const std::size_t len = carryLen_;
        carryLen_ = 0;
        return Line(carry_, len);
    }

    void Finish() {
        for (std::size_t n = 0; n < sums_.size(); ++n) out_.cmdlst[n].accu = To32(sums_[n]);
    }

private:
    bool Line(const char* p, std::size_t len);
    void Ignore(IgnoredLine why) { ++out_.ignored[static_cast<std::size_t>(why)]; }

    HostParse& out_;
    char carry_[kReadLimit] = {};
    std::size_t carryLen_ = 0;
    bool fourTokens_ = false;
    std::array<std::int64_t, kFieldCount> sums_{};
};

bool HostParser::Line(const char* p, std::size_t len) {
    const long long lineNo = ++out_.lines;
    // A line is text: it ends at a NUL character.
    if (const void* nul = std::memchr(p, '\0', len))
        len = static_cast<std::size_t>(static_cast<const char*>(nul) - p);

    std::string_view tok[4];
    std::size_t count = 0;
    for (std::size_t i = 0; i < len && count < 4;) {
        while (i < len && IsBlank(p[i])) ++i;
        if (i >= len) break;
        const std::size_t start = i;
        while (i < len && !IsBlank(p[i])) ++i;
        tok[count++] = std::string_view(p + start, i - start);
    }
    if (count == 0) {  // a line without tokens is ignored wherever it stands
        if (lineNo > 4) Ignore(IgnoredLine::NotDataLine);
        return true;
    }

    if (lineNo <= 4) {
        if (tok[0] != kHeaderIds[lineNo - 1]) {
            out_.code = static_cast<std::uint16_t>(KMP_NOT_ISTS01I + (lineNo - 1));
            return false;
        }
        if (lineNo == 3) fourTokens_ = !(count > 1 && tok[1] == "DISPLAY");
        return true;
    }
    if (tok[0] != kDataId) {
        Ignore(IgnoredLine::NotDataLine);
        return true;
    }

    const std::size_t need = fourTokens_ ? 4 : 3;
    if (count < need) {
        Ignore(IgnoredLine::TooFewTokens);
        return true;
    }
    const std::string_view index = tok[need - 2], value = tok[need - 1];
    if ((fourTokens_ && tok[1].size() > kModCapacity) || index.size() > kIndexCapacity ||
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
    const bool hasDigit = std::any_of(value.begin(), value.end(), IsDigit);
    if (!numeric && hasDigit) {
        Ignore(IgnoredLine::MixedValue);
        return true;
    }
    const int n = static_cast<int>(field);
    // Entry 99 is no field: it carries the node type as text.
    if (!(IsUsedField(n) || (n == 99 && !numeric))) {
        Ignore(IgnoredLine::FieldNotUsed);
        return true;
    }
    if (n == 125 && numeric) {
        Ignore(IgnoredLine::NumberForYesNo);
        return true;
    }
    cmd& c = out_.cmdlst[static_cast<std::size_t>(n)];
    if (numeric) {
        sums_[static_cast<std::size_t>(n)] =
            SaturatingAdd(sums_[static_cast<std::size_t>(n)], LeadingNumber(value));
        c.flag = 1;
    } else {
        c.flag = 2;
        c.result.fill('\0');
        std::memcpy(c.result.data(), value.data(), value.size());
    }
    return true;
}

}  // namespace

std::string_view cmd::text() const {
    const void* nul = std::memchr(result.data(), '\0', result.size());
    return std::string_view(
        result.data(),
        nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - result.data()) : result.size());
}

std::uint16_t kmparser(const std::string& filename, HostParse& out, const ReadProgress& progress) {
    HostParser parser(out);
    const int fd = ::open(filename.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        out.error = errno;
        return out.code = KMP_CANNOT_OPEN;
    }
    std::uint64_t total = 0, done = 0;
    if (struct stat st{}; progress && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode))
        total = static_cast<std::uint64_t>(st.st_size);
    std::vector<char> block(kBlockSize);
    bool going = true;
    for (;;) {
        if (progress && !progress(done, total)) {
            ::close(fd);
            return out.code = KMP_CANCELLED;
        }
        const ssize_t r = ::read(fd, block.data(), block.size());
        if (r < 0) {
            if (errno == EINTR) continue;
            out.error = errno;
            ::close(fd);
            return out.code = KMP_READ_ERROR;
        }
        if (r == 0) break;
        done += static_cast<std::uint64_t>(r);
        if (!(going = parser.Feed(block.data(), static_cast<std::size_t>(r)))) break;
    }
    ::close(fd);
    if (going && !parser.End()) going = false;
    if (!going) return out.code;  // a header check failed
    parser.Finish();
    return out.code = KMP_OK;
}

HostParse ParseHostText(std::string_view text) {
    HostParse out;
    HostParser parser(out);
    if (parser.Feed(text.data(), text.size()) && parser.End()) {
        parser.Finish();
        out.code = KMP_OK;
    }
    return out;
}

std::optional<std::uint16_t> HostNodeType(const CommandTable& cmdlst) {
    const std::string_view text = cmdlst[99].text();
    for (std::size_t i = 0; i < ft::kHostNodeTypes.size(); ++i)
        if (text == ft::kHostNodeTypes[i]) return static_cast<std::uint16_t>(i + 1);
    return std::nullopt;
}

void TransferHostData(Estimate& e, CommandTable cmdlst, const HostTransferReport& report) {
    auto F = [&](int n) -> record& { return e.fieldlst[static_cast<std::size_t>(n)]; };

    // Step 8: the node type of the capture.
    if (auto type = HostNodeType(cmdlst); type && *type != e.config) {
        const std::uint16_t old = e.config;
        SwitchConfiguration(e, *type);
        if (report.configSwitched) report.configSwitched(old, *type);
    }

    // Step 9: the values, with the buffer sizes in kilobytes and entries 13 and 124 in
    // units of 4096 (both rounded up).
    for (int n = 0; n < kFieldCount; ++n) {
        cmd& c = cmdlst[static_cast<std::size_t>(n)];
        if (n == 17 || n == 19) c.accu = static_cast<std::int32_t>((std::int64_t{c.accu} + 1023) / 1024);
        if (n == 13 || n == 124) c.accu = static_cast<std::int32_t>((std::int64_t{c.accu} + 4095) / 4096);
        record& r = F(n);
        if (c.flag == 1) {
            r.Oldval = r.Value;
            r.Value = c.accu;
        } else {
            r.Value = c.text() == "YES" ? 1 : 0;
        }
    }

    // Step 10: the fields that the other session window shows under other numbers.
    F(145).Value = F(112).Value;
    F(146).Value = F(73).Value;
    F(148).Value = F(74).Value;
    F(149).Value = F(119).Value;
    F(147).Value = F(78).Value;

    // Step 11.
    e.hostrange();

    // Step 12. The range check covers the copies 145 to 149 too: they come from fields
    // with wider limits.
    for (int n = 0; n < kFieldCount; ++n) {
        record& r = F(n);
        r.hostdata = 1;
        if (n == 62 || n == 64 || n == 112 || n == 140 || n == 141 || n == 144) r.Value = r.Default;
        const bool unchecked =
            n == 99 || n == 101 || n == 105 || n == 106 || n == 113 || n == 116 || n == 125 || n == 140;
        if (!unchecked)
            if (auto c = ValidateInputNew(e, n); c && report.valueReplaced) report.valueReplaced(*c);
        if (n == 71) r.Max = F(51).Value;
        if (n == 81) r.Max = F(48).Value;
    }

    // Step 13.
    e.RecalculateAtStartUp();
}

FileResult ReadHostData(const std::string& path, HostParse& parse) {
    parse = HostParse{};
    int error = 0;
    const std::optional<bool> userData = FirstLineBeginsWith(path, "DATA", &error);
    if (!userData) return {false, Format(ft::kCannotOpen, path, std::strerror(error))};
    if (*userData) return {false, Format(ft::kHostIsUserData, path)};

    switch (kmparser(path, parse)) {
        case KMP_OK: return {};
        case KMP_CANNOT_OPEN: return {false, Format(ft::kCannotOpen, path, std::strerror(parse.error))};
        case KMP_READ_ERROR: return {false, Format(ft::kReadError, path, std::strerror(parse.error))};
        default: return {false, Format(ft::kHostWrongHeader[parse.code - KMP_NOT_ISTS01I], path)};
    }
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
