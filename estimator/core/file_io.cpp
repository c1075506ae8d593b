/*
 * Opens data files and moves bytes through raw descriptors, hiding interrupted and partial
 * transfers from the callers. OpenFileForReading checks the descriptor it has opened, not the
 * path, so the file tested is the file read. On success the caller owns the descriptor and must
 * close it; on refusal it is already closed.
 */
#include "file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "file_texts.h"
#include "format.h"

namespace kalmir {

namespace ft = file_text;

std::string_view FileKindText(mode_t mode) {
    if (S_ISDIR(mode)) return ft::kKindFolder;
    if (S_ISCHR(mode)) return ft::kKindCharacterDevice;
    if (S_ISBLK(mode)) return ft::kKindBlockDevice;
    if (S_ISFIFO(mode)) return ft::kKindFifo;
    if (S_ISSOCK(mode)) return ft::kKindSocket;
    return ft::kKindUnknown;
}

int OpenFileForReading(const std::string& path, FileResult& result, int* openError) {
    // Without O_NONBLOCK, opening a FIFO waits for a writer that may never come.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    // Copied at once, before the calls that build the message can change errno.
    if (openError) *openError = fd < 0 ? errno : 0;
    if (fd < 0) {
        result = {false, Format(ft::kCannotOpen, path, std::strerror(errno))};
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        // The message is built before close, which may overwrite errno.
        result = {false, Format(ft::kReadError, path, std::strerror(errno))};
        ::close(fd);
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        // A folder in the system's own words, as reading one would say.
        result = {false, S_ISDIR(st.st_mode) ? Format(ft::kReadError, path, std::strerror(EISDIR))
                                             : Format(ft::kNotRegularRead, path, FileKindText(st.st_mode))};
        ::close(fd);
        return -1;
    }
    // The current flags are read first so that only O_NONBLOCK is cleared and the others survive.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        result = {false, Format(ft::kReadError, path, std::strerror(errno))};
        ::close(fd);
        return -1;
    }
    result = {};
    return fd;
}

ssize_t ReadFully(int fd, void* buffer, std::size_t size) {
    auto* p = static_cast<char*>(buffer);
    std::size_t got = 0;
    // A short read is not the end; only a read of 0 is. For 4096 bytes of a 100-byte file, the
    // loop gets 100, then 0, and returns 100.
    while (got < size) {
        const ssize_t r = ::read(fd, p + got, size - got);
        if (r < 0) {
            if (errno == EINTR) continue;
            return -1;
        }
        if (r == 0) break;
        got += static_cast<std::size_t>(r);
    }
    return static_cast<ssize_t>(got);
}

int WriteFully(int fd, const void* data, std::size_t size) {
    const auto* p = static_cast<const char*>(data);
    // On an error, bytes from earlier rounds may already be in the file.
    while (size > 0) {
        const ssize_t w = ::write(fd, p, size);
        if (w < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        p += w;
        size -= static_cast<std::size_t>(w);
    }
    return 0;
}

}  // namespace kalmir
