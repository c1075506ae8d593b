// What netprobe shows: the banner, the syntax diagram, the red messages and the box
// with the counts of one adapter.
#pragma once

#include "console.h"

#include <cstdint>
#include <string_view>

namespace netprobe {

struct ResourceCounts {
    std::uint8_t sessions = 0;
    std::uint8_t commands = 0;
    std::uint8_t names = 0;
};

struct ResetReply {
    ResourceCounts defined;    // at load time
    ResourceCounts available;  // free at the time of the reset
};

// The banner box, 50 columns wide, with `program` in its title line.
void write_banner(Text& out, std::string_view program);

void write_syntax(Text& out);

// A message in bright red; a '\n' inside it breaks the line.
void write_error(Text& out, std::string_view message);

// The result box, 49 columns wide. Used counts are defined minus available as a signed
// 16-bit number: an adapter that has grown since load time shows negative ones.
void write_results(Text& out, int adapter, const ResetReply& reply);

}  // namespace netprobe
