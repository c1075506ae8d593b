/*
 * Reads only the leading bytes of a file and compares them with a prefix. FirstLineBeginsWith
 * passes what ReadFileHead returns to HeadBeginsWith; ReadHeadAt serves a descriptor that is
 * already open and leaves it open.
 */
#include "file_start.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "file_io.h"
#include "file_texts.h"
#include "format.h"

namespace kalmir {

bool HeadBeginsWith(std::string_view head, std::string_view prefix) {
    head = head.substr(0, prefix.size());
    // The line end is kept, so a prefix may end in a newline and match, but one with text after a
    // newline never does.
    if (const auto nl = head.find('\n'); nl != std::string_view::npos) head = head.substr(0, nl + 1);
    return head == prefix;
}

std::optional<std::string> ReadFileHead(const std::string& path, std::size_t size, std::string* problem) {
    FileResult opened;
    const int fd = OpenFileForReading(path, opened);
    if (fd < 0) {
        if (problem) *problem = opened.message;
        return std::nullopt;
    }
    std::string head(size, '\0');
    const ssize_t got = ReadFully(fd, head.data(), head.size());
    ::close(fd);
    // The sign is tested before the cast, which would turn -1 into a huge size.
    head.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return head;
}

std::optional<std::string> ReadHeadAt(int fd, const std::string& path, std::size_t size,
                                      std::string* problem) {
    std::string head(size, '\0');
    ssize_t got = 0;
    do {
        // pread leaves the descriptor's own position unchanged, where a plain read would advance
        // it.
        got = ::pread(fd, head.data(), head.size(), 0);
    } while (got < 0 && errno == EINTR);
    if (got < 0) {
        if (problem) *problem = Format(file_text::kReadError, path, std::strerror(errno));
        return std::nullopt;
    }
    head.resize(static_cast<std::size_t>(got));
    return head;
}

std::optional<bool> FirstLineBeginsWith(const std::string& path, std::string_view prefix,
                                        std::string* problem) {
    const std::optional<std::string> head = ReadFileHead(path, prefix.size(), problem);
    if (!head) return std::nullopt;
    return HeadBeginsWith(*head, prefix);
}

}  // namespace kalmir
