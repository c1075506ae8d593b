/*
 * Collects standard output in a block buffer and writes standard error at once, remembering the
 * first error of each. Text passes through the stream into Buffer, which drains when it is full or
 * flushed. Nothing drains it on destruction, so Flush or Finish must run before the program ends.
 */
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

Printer::Buffer::Buffer() {
    setp(data_.data(), data_.data() + data_.size());
}

bool Printer::Buffer::Drain() {
    const auto n = static_cast<std::size_t>(pptr() - pbase());
    // After a failure the rest is dropped: it could not follow what was lost anyway.
    if (error == 0 && n > 0) error = WriteFully(STDOUT_FILENO, pbase(), n);
    // The buffer is emptied even after a failure, so that it has room again.
    setp(data_.data(), data_.data() + data_.size());
    return error == 0;
}

Printer::Buffer::int_type Printer::Buffer::overflow(int_type c) {
    // Returning eof makes the stream set its bad state, so later output is refused early.
    if (!Drain()) return traits_type::eof();
    // The character that did not fit goes into the freshly emptied buffer; eof means there is none
    // to store.
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
    }
    return traits_type::not_eof(c);
}

int Printer::Buffer::sync() {
    return Drain() ? 0 : -1;
}

Printer::Printer() : out_(&buffer_) {}

void Printer::Err(std::string_view text) {
    if (errError_ == 0) errError_ = WriteFully(STDERR_FILENO, text.data(), text.size());
}

void Printer::Error(std::string_view message) {
    Err(std::string(kPrefix).append(message).append("\n"));
}

void Printer::Warning(std::string_view message) {
    // Standard output first, so that the two read in the order they were written.
    out_.flush();
    Err(std::string(kPrefix).append(kWarning).append(message).append("\n"));
}

bool Printer::Flush() {
    out_.flush();
    return buffer_.error == 0;
}

int Printer::Finish(int status) {
    if (!Flush()) {
        Error(Format(file_text::kWriteError, file_text::kStandardOutput, std::strerror(buffer_.error)));
        if (status == 0) status = 1;
    }
    // A status that is already nonzero is kept, so a more specific one such as 2 is not replaced
    // by 1.
    if (errError_ != 0 && status == 0) status = 1;
    return status;
}

}  // namespace kalmir::cli
