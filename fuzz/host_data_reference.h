#pragma once
// The host data format rules written out plainly, read by read and rule by rule, without any
// of the parser's shortcuts: the oracle that the fuzz targets hold `kmparser` and
// `ParseHostText` to.

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string_view>
#include <vector>

#include "field_table.h"
#include "host_data.h"

namespace kalmir::fuzz {

// `endless`: the text comes from input with no known end (a pipe, a device), which must
// have all four header lines, also when it ends before them.
inline HostParse ReferenceHostParse(std::string_view text, bool endless = false) {
    HostParse out;
    for (int n = 0; n < kFieldCount; ++n) out.cmdlst[static_cast<std::size_t>(n)].index = n;
    auto ignore = [&](IgnoredLine why) { ++out.ignored[static_cast<std::size_t>(why)]; };
    auto isBlank = [](char c) { return std::string_view(" \t\n\r\v\f").find(c) != std::string_view::npos; };
    auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    auto leadingNumber = [&](std::string_view s) {
        std::size_t i = 0;
        bool negative = false;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
        std::int64_t v = 0;
        for (; i < s.size() && isDigit(s[i]); ++i) v = v * 10 + (s[i] - '0');
        return negative ? -v : v;
    };
    constexpr std::string_view kHeaders[4] = {"ISTS01I", "IST097I", "IST350I", "IST1345I"};

    std::vector<std::int64_t> sums(kFieldCount, 0);
    bool fourTokens = false;
    long long blankHeader = 0;  // the first header line without tokens
    std::size_t pos = 0;
    while (pos < text.size()) {
        // Rule 1: at most 89 characters, up to and with a line end.
        std::size_t len = 0;
        while (len < 89 && pos + len < text.size())
            if (text[pos + len++] == '\n') break;
        std::string_view line = text.substr(pos, len);
        pos += len;
        const long long lineNo = ++out.lines;
        line = line.substr(0, line.find('\0'));  // text ends at a NUL

        std::vector<std::string_view> tokens;
        for (std::size_t i = 0; i < line.size();) {
            if (isBlank(line[i])) {
                ++i;
                continue;
            }
            std::size_t j = i;
            while (j < line.size() && !isBlank(line[j])) ++j;
            tokens.push_back(line.substr(i, j - i));
            i = j;
        }
        // A blank header line is ignored in a file; endless input must have every header line.
        if (lineNo == 5 && blankHeader != 0) {
            out.code = static_cast<std::uint16_t>(KMP_NOT_ISTS01I + (blankHeader - 1));
            return out;
        }
        if (tokens.empty()) {  // rule 2
            if (lineNo > 4)
                ignore(IgnoredLine::NotDataLine);
            else if (endless && blankHeader == 0)
                blankHeader = lineNo;
            continue;
        }
        if (lineNo <= 4) {  // rule 3
            if (tokens[0] != kHeaders[lineNo - 1]) {
                out.code = static_cast<std::uint16_t>(KMP_NOT_ISTS01I + (lineNo - 1));
                return out;
            }
            if (lineNo == 3) fourTokens = !(tokens.size() > 1 && tokens[1] == "DISPLAY");
            continue;
        }
        if (tokens[0] != "IST1227I") {  // rule 4
            ignore(IgnoredLine::NotDataLine);
            continue;
        }
        const std::size_t need = fourTokens ? 4 : 3;
        if (tokens.size() < need) {
            ignore(IgnoredLine::TooFewTokens);
            continue;
        }
        const std::string_view mod = fourTokens ? tokens[1] : std::string_view{};
        const std::string_view index = tokens[need - 2], value = tokens[need - 1];
        if (mod.size() > 5 || index.size() > 6 || value.size() > 10) {
            ignore(IgnoredLine::TokenTooLong);
            continue;
        }
        const std::int64_t field = leadingNumber(index);  // rule 5
        if (field < 0 || field > 149) {
            ignore(IgnoredLine::FieldOutOfRange);
            continue;
        }
        // Rule 6, character by character as it is written.
        enum { None, Numeric, Text, Mixed } cls = None;
        for (char c : value) {
            if (isDigit(c))
                cls = Numeric;
            else
                cls = (cls == None || cls == Text) ? Text : Mixed;
        }
        if (cls == Mixed) {
            ignore(IgnoredLine::MixedValue);
            continue;
        }
        const int n = static_cast<int>(field);
        if (!(IsUsedField(n) || (n == 99 && cls == Text))) {
            ignore(IgnoredLine::FieldNotUsed);
            continue;
        }
        if (n == 125 && cls == Numeric) {
            ignore(IgnoredLine::NumberForYesNo);
            continue;
        }
        cmd& c = out.cmdlst[static_cast<std::size_t>(n)];
        if (cls == Numeric) {
            sums[static_cast<std::size_t>(n)] += leadingNumber(value);
            c.flag = 1;
        } else {
            c.flag = 2;
            c.result.fill('\0');
            std::copy(value.begin(), value.end(), c.result.begin());
        }
    }
    // Empty input is no capture, nor is endless input that ends before its four header lines.
    if (out.lines == 0) {
        out.code = KMP_NOT_ISTS01I;
        return out;
    }
    if (endless && (out.lines < 4 || blankHeader != 0)) {
        const long long missing = blankHeader != 0 ? blankHeader : out.lines + 1;
        out.code = static_cast<std::uint16_t>(KMP_NOT_ISTS01I + (missing - 1));
        return out;
    }
    for (int n = 0; n < kFieldCount; ++n)
        out.cmdlst[static_cast<std::size_t>(n)].accu = static_cast<std::int32_t>(std::clamp<std::int64_t>(
            sums[static_cast<std::size_t>(n)], std::numeric_limits<std::int32_t>::min(),
            std::numeric_limits<std::int32_t>::max()));
    out.code = KMP_OK;
    return out;
}

// Whether a file begins as a capture does: among its first four reads (rule 1), the first
// that has tokens begins with the message expected in its place.
inline bool ReferenceBeginsAsCapture(std::string_view text) {
    constexpr std::string_view kHeaders[4] = {"ISTS01I", "IST097I", "IST350I", "IST1345I"};
    std::size_t pos = 0;
    for (int lineNo = 0; lineNo < 4 && pos < text.size(); ++lineNo) {
        std::size_t len = 0;
        while (len < 89 && pos + len < text.size())
            if (text[pos + len++] == '\n') break;
        std::string_view line = text.substr(pos, len);
        pos += len;
        line = line.substr(0, line.find('\0'));
        const std::size_t start = line.find_first_not_of(" \t\n\r\v\f");
        if (start == std::string_view::npos) continue;
        const std::string_view token = line.substr(start, line.find_first_of(" \t\n\r\v\f", start) - start);
        return token == kHeaders[lineNo];
    }
    return false;
}

// Whether two parses found the same: result code, reads, ignored lines and, for a capture
// that was read, every entry.
inline bool SameParse(const HostParse& a, const HostParse& b) {
    if (a.code != b.code || a.lines != b.lines || a.ignored != b.ignored) return false;
    if (a.code != KMP_OK) return true;
    for (std::size_t n = 0; n < a.cmdlst.size(); ++n) {
        const cmd &x = a.cmdlst[n], &y = b.cmdlst[n];
        if (x.flag != y.flag || x.index != y.index || x.accu != y.accu || x.result != y.result) return false;
    }
    return true;
}

}  // namespace kalmir::fuzz
