// The NetBIOS control block that netprobe hands to the NETBIOS entry, and the few
// command and return codes the program and the LANBIOS stand-in agree on.
//
// The block is 64 bytes with every multi-byte field little-endian. The address fields
// are four bytes wide, as the interface defines them; netprobe leaves them zero (no
// buffer, no post routine), so they never have to hold a native pointer.
#pragma once

#include <cstddef>
#include <cstdint>

namespace netbios {

struct ControlBlock {
    std::uint8_t command;
    std::uint8_t return_code;
    std::uint8_t local_session;
    std::uint8_t name_number;
    std::uint8_t buffer_address[4];
    std::uint8_t buffer_length[2];
    std::uint8_t call_name[16];
    std::uint8_t name[16];
    std::uint8_t receive_timeout;
    std::uint8_t send_timeout;
    std::uint8_t post_routine[4];
    std::uint8_t adapter;
    std::uint8_t completion_code;
    std::uint8_t reserved[14];
};

static_assert(sizeof(ControlBlock) == 64);
static_assert(offsetof(ControlBlock, call_name) == 10);
static_assert(offsetof(ControlBlock, name) == 26);
static_assert(offsetof(ControlBlock, post_routine) == 44);
static_assert(offsetof(ControlBlock, adapter) == 48);
static_assert(offsetof(ControlBlock, reserved) == 50);

inline constexpr std::uint8_t kCommandReset = 0x32;

// RESET: call_name bytes 0-2 carry the requested sessions, commands and names; the
// reply comes back in the name field.
inline constexpr std::size_t kRequestSessions = 0;
inline constexpr std::size_t kRequestCommands = 1;
inline constexpr std::size_t kRequestNames = 2;
inline constexpr std::size_t kReplyAvailableSessions = 0;
inline constexpr std::size_t kReplyAvailableCommands = 1;
inline constexpr std::size_t kReplyAvailableNames = 2;
inline constexpr std::size_t kReplyDefinedSessions = 8;
inline constexpr std::size_t kReplyDefinedCommands = 9;
inline constexpr std::size_t kReplyDefinedNames = 10;

inline constexpr std::uint16_t kOk = 0x00;
inline constexpr std::uint16_t kInvalidCommand = 0x03;
inline constexpr std::uint16_t kInvalidAdapter = 0x23;
inline constexpr std::uint16_t kResourcesNotAvailable = 0x38;
inline constexpr std::uint16_t kInvalidBlockAddress = 0x39;
inline constexpr std::uint16_t kDriverOpenError = 0x3F;

// The entry takes one control block and answers with a 16-bit return code.
using Entry = std::uint16_t (*)(ControlBlock* block);
inline constexpr const char* kEntryName = "NETBIOS";

}  // namespace netbios
