#pragma once
// The user data file: "DATA", the configuration byte and the 150 field records of 126
// bytes, little-endian, no padding: 18905 bytes. Written and read field by field.
//
// Reading checks the whole file before anything in memory changes; a file that is refused
// leaves the estimate (and its configuration) as it was. Writing goes through the atomic
// writer (atomic_file.h), so a failed or killed save leaves the old file as it was.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "atomic_file.h"
#include "estimate.h"
#include "file_result.h"

namespace kalmir {

constexpr std::size_t kUserDataSize = 18905;
constexpr std::size_t kUserRecordSize = 126;
using UserDataImage = std::array<std::uint8_t, kUserDataSize>;

// The contents of a user data file.
struct UserData {
    NodeType config = NodeType::None;
    std::array<record, kFieldCount> fieldlst{};
};

// The image of a configuration and a field table, as it stands. Each equation text is
// written up to its terminator, followed by zeros.
UserDataImage EncodeUserData(NodeType config, const std::array<record, kFieldCount>& fields);

// The image that Save writes: every record with `Oldval` = `Value` (the saved values become
// the Undo point); the estimate itself is not changed.
UserDataImage SaveImage(const Estimate& e);

// Decodes and checks an image; `name` is the file name used in the message.
std::optional<UserData> DecodeUserData(std::span<const std::uint8_t> bytes, const std::string& name,
                                       std::string* problem);

// Reads and checks a file without touching any estimate. Only a regular file is read (see
// OpenFileForReading), never more than one byte beyond the 18905 of a user data file.
FileResult ReadUserDataFile(const std::string& path, UserData& out);

// The same on an open regular file, read from where its offset stands; `name` is the file
// name used in the messages. The descriptor stays open.
FileResult ReadUserDataFile(int fd, const std::string& name, UserData& out);

// Replaces the configuration and every record of the estimate by those of the file and
// runs every calculation (major, network, dynamic, session, APPN, overall totals).
void ApplyUserData(Estimate& e, const UserData& data);

// Open user data: read, check and apply; on failure the estimate is untouched.
FileResult LoadUserData(const std::string& path, Estimate& e);

// Save: writes SaveImage(e) to `path` with WriteFileAtomically. On failure the old file is
// left as it was. The caller moves `Oldval` in memory after a successful write (MarkSaved).
FileResult WriteUserDataFile(const std::string& path, const Estimate& e);

// Copies `Value` into `Oldval` for all 150 fields, as after a successful save.
void MarkSaved(Estimate& e);

// True when the file exists, is a regular file, and begins with "DATA" (not past a line
// end), as Open user data tells a user data file before reading it, or is the same estimate
// as JSON text (an opening brace after blanks; see estimate_json.h).
bool IsUserDataFile(const std::string& path);

}  // namespace kalmir
