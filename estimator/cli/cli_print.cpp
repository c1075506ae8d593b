#include "cli_print.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "file_texts.h"
#include "format.h"

namespace kalmir::cli {
namespace {

// Writes all of `text`; 0, or the errno of the failure.
int WriteAll(int fd, std::string_view text) {
    const char* p = text.data();
    std::size_t n = text.size();
    while (n > 0) {
        const ssize_t w = ::write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        p += w;
        n -= static_cast<std::size_t>(w);
    }
    return 0;
}

constexpr std::string_view kPrefix = "kalmir-cli: ";
constexpr std::string_view kWarning = "warning: ";

}  // namespace

void Printer::Out(std::string_view text) {
    if (outError_ == 0) outError_ = WriteAll(STDOUT_FILENO, text);
}

void Printer::Err(std::string_view text) {
    if (errError_ == 0) errError_ = WriteAll(STDERR_FILENO, text);
}

void Printer::Error(std::string_view message) {
    Err(std::string(kPrefix).append(message).append("\n"));
}

void Printer::Warning(std::string_view message) {
    Err(std::string(kPrefix).append(kWarning).append(message).append("\n"));
}

int Printer::Finish(int status) {
    if (outError_ != 0) {
        Error(Format(file_text::kWriteError, file_text::kStandardOutput, std::strerror(outError_)));
        if (status == 0) status = 1;
    }
    if (errError_ != 0 && status == 0) status = 1;
    return status;
}

}  // namespace kalmir::cli
