#pragma once
// How a data file begins, to tell a user data file from a host data capture before either
// is read in full.

#include <optional>
#include <string>
#include <string_view>

namespace kalmir {

// Whether the first bytes of a file, `head`, begin with `prefix` as a read of at most
// prefix.size() characters that stops after a line end sees them: a line end within the
// first prefix.size() bytes ends the comparison there. `head` holds at least prefix.size()
// bytes unless the file is shorter.
bool HeadBeginsWith(std::string_view head, std::string_view prefix);

// The first `size` bytes of the file (all of it when it is shorter), read without waiting.
// Empty when the file cannot be opened or is no regular file (see OpenFileForReading); the
// message is then in *problem.
std::optional<std::string> ReadFileHead(const std::string& path, std::size_t size,
                                        std::string* problem = nullptr);

// The first `size` bytes of an open file (all of it when it is shorter), read in place so
// that a reader then takes the same descriptor from its start. Empty when the read fails; the
// message, naming `path`, is then in *problem.
std::optional<std::string> ReadHeadAt(int fd, const std::string& path, std::size_t size,
                                      std::string* problem);

// Whether the file's first line begins with `prefix` (never reading past the first line
// end). Empty when the file cannot be opened or is no regular file (see OpenFileForReading);
// the message is then in *problem.
std::optional<bool> FirstLineBeginsWith(const std::string& path, std::string_view prefix,
                                        std::string* problem = nullptr);

}  // namespace kalmir
