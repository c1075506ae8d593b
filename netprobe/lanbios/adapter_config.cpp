#include "lanbios/adapter_config.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace lanbios {
namespace {

// A configuration describes a handful of adapters; anything this big is the wrong file
// (LANBIOS_CONFIG=/dev/zero would otherwise be read until memory runs out).
constexpr std::size_t kMaxConfigBytes = 1024 * 1024;

constexpr std::array<std::string_view, kResourceCount> kResourceNames = {"sessions", "commands",
                                                                         "names"};

std::string located(std::string_view origin, std::size_t line, const std::string& problem) {
    return std::string(origin) + ":" + std::to_string(line) + ": " + problem;
}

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
    if (ec != std::errc() || end != token.data() + token.size() || value > 255) {
        return std::nullopt;
    }
    return static_cast<std::uint8_t>(value);
}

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

std::optional<AdapterMap> parse_config(std::string_view text, std::string_view origin,
                                       std::string& error) {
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
        pos = end + 1;
        ++line_number;
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (std::size_t hash = line.find('#'); hash != std::string_view::npos) {
            line = line.substr(0, hash);
        }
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
                return fail("adapter number \"" + std::string(words[1]) +
                            "\" is not a number from 0 to 255");
            }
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
            return fail("unknown keyword \"" + std::string(words[0]) + "\"");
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
            return fail(name + " count \"" + std::string(words[1]) +
                        "\" is not a number from 0 to 255");
        }
        std::optional<std::uint8_t> used;
        std::optional<std::uint8_t> pool;
        for (std::size_t i = 2; i < words.size(); i += 2) {
            std::optional<std::uint8_t>* target = nullptr;
            if (words[i] == "used") {
                target = &used;
            } else if (words[i] == "pool") {
                target = &pool;
            } else {
                return fail("unknown keyword \"" + std::string(words[i]) + "\"");
            }
            if (target->has_value()) {
                return fail("\"" + std::string(words[i]) + "\" given twice");
            }
            if (i + 1 >= words.size()) {
                return fail("\"" + std::string(words[i]) + "\" needs a number");
            }
            *target = parse_byte(words[i + 1]);
            if (!target->has_value()) {
                return fail(std::string(words[i]) + " count \"" + std::string(words[i + 1]) +
                            "\" is not a number from 0 to 255");
            }
        }
        ResourceCounts counts;
        counts.defined = *defined;
        counts.pool = pool.value_or(*defined);
        counts.used = used.value_or(0);
        if (counts.used > counts.pool) {
            return fail(name + ": " + std::to_string(counts.used) + " used but only " +
                        std::to_string(counts.pool) + " in the pool");
        }
        open->config.resources[*resource] = counts;
        open->seen[*resource] = true;
    }
    if (open && !close_adapter(*open, origin, adapters, error)) {
        return std::nullopt;
    }
    return adapters;
}

std::optional<AdapterMap> load_config_file(const std::string& path, std::string& error) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                          &std::fclose);
    if (!file) {
        error = path + ": cannot open: " + std::strerror(errno);
        return std::nullopt;
    }
    std::string text;
    char chunk[4096];
    for (;;) {
        std::size_t got = std::fread(chunk, 1, sizeof chunk, file.get());
        text.append(chunk, got);
        if (text.size() > kMaxConfigBytes) {
            error = path + ": larger than " + std::to_string(kMaxConfigBytes) + " bytes";
            return std::nullopt;
        }
        if (got < sizeof chunk) {
            break;
        }
    }
    if (std::ferror(file.get())) {
        error = path + ": cannot read: " + std::strerror(errno);
        return std::nullopt;
    }
    return parse_config(text, path, error);
}

}  // namespace lanbios
