#include "cli_print.h"

#include <unistd.h>

#include <cstring>

#include "file_io.h"
#include "file_texts.h"
#include "format.h"

namespace kalmir::cli {
namespace {

constexpr std::string_view kPrefix = "kalmir-cli: ";
constexpr std::string_view kWarning = "warning: ";

}  // namespace

void Printer::Out(std::string_view text) {
    if (outError_ == 0) outError_ = WriteFully(STDOUT_FILENO, text.data(), text.size());
}

void Printer::Err(std::string_view text) {
    if (errError_ == 0) errError_ = WriteFully(STDERR_FILENO, text.data(), text.size());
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
