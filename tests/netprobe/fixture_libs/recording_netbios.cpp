// A NETBIOS entry that writes every control block it is handed, as it arrives, to the
// file named by NETBIOS_RECORD (one line of hex per call), then answers with the
// return code in NETBIOS_RC (default 0) and a fixed reply in the name field.
#include "control_block.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" __attribute__((visibility("default"))) std::uint16_t NETBIOS(
    netbios::ControlBlock* block) {
    if (const char* path = std::getenv("NETBIOS_RECORD")) {
        if (std::FILE* file = std::fopen(path, "a")) {
            const auto* bytes = reinterpret_cast<const unsigned char*>(block);
            for (std::size_t i = 0; i < sizeof *block; ++i) {
                std::fprintf(file, "%02x", bytes[i]);
            }
            std::fputc('\n', file);
            std::fclose(file);
        }
    }
    const char* rc_text = std::getenv("NETBIOS_RC");
    const auto rc = static_cast<std::uint16_t>(rc_text != nullptr ? std::atoi(rc_text) : 0);
    // Available 1, 2, 3 and defined 50, 60, 70, with filler the reader must skip.
    static const unsigned char kReply[16] = {1,    2,    3,    0xEE, 0xEE, 0xEE, 0xEE, 0xEE,
                                             50,   60,   70,   0xEE, 0xEE, 0xEE, 0xEE, 0xEE};
    std::memcpy(block->name, kReply, sizeof kReply);
    block->return_code = static_cast<std::uint8_t>(rc);
    block->completion_code = static_cast<std::uint8_t>(rc);
    return rc;
}
