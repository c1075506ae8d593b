#pragma once
// Descriptor-level file work shared by the readers, the atomic writer and kalmir-cli:
// opening a data file to read it (once, without blocking, and only when it is a regular
// file: a FIFO, a device, a socket or a folder given as a data file is refused with the
// reason instead of hanging the program or feeding it endless bytes), and reads and writes
// that go on until they are done.

#include <sys/types.h>

#include <string>
#include <string_view>

#include "file_result.h"

namespace kalmir {

// Opens `path` read-only. The open itself never waits (O_NONBLOCK, cleared again once the
// descriptor is known to be a regular file) and never takes a terminal as the controlling
// one. Returns the descriptor, or -1 with `result` holding the message: "cannot be opened"
// with the system's reason, "read error: Is a directory" for a folder, "cannot be read: it
// is a FIFO (named pipe), not a regular file" and the like for the other kinds. *openError,
// when given, is the errno of a failed open, and 0 when the name opened but was refused.
int OpenFileForReading(const std::string& path, FileResult& result, int* openError = nullptr);

// "a folder", "a character device", "a block device", "a FIFO (named pipe)", "a socket" or
// "a special file", for a mode that is not a regular file's.
std::string_view FileKindText(mode_t mode);

// Reads until `size` bytes are in `buffer` or the end of the file; EINTR is retried.
// Returns the count read, or -1 with errno set.
ssize_t ReadFully(int fd, void* buffer, std::size_t size);

// Writes all `size` bytes; EINTR and short writes are retried. 0, or the errno of the
// failure.
int WriteFully(int fd, const void* data, std::size_t size);

}  // namespace kalmir
