#include "file_start.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace kalmir {

std::optional<bool> FirstLineBeginsWith(const std::string& path, std::string_view prefix, int* error) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (error) *error = errno;
        return std::nullopt;
    }
    std::string head;
    while (head.size() < prefix.size()) {
        char c = 0;
        if (::read(fd, &c, 1) != 1) break;
        head += c;
        if (c == '\n') break;
    }
    ::close(fd);
    return head == prefix;
}

}  // namespace kalmir
