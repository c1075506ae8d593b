#pragma once
// Everything kalmir-cli writes to standard output and standard error goes through one
// Printer, so that output that cannot be written (a full disk, /dev/full, a closed
// terminal) ends the program with status 1 and a message instead of a silent success.

#include <array>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>

namespace kalmir::cli {

class Printer {
public:
    Printer();
    Printer(const Printer&) = delete;
    Printer& operator=(const Printer&) = delete;

    // Standard output: the result asked for, at once or as a command runs (Out()).
    void Print(std::string_view text) { out_ << text; }
    std::ostream& Out() { return out_; }
    // Standard error: "kalmir-cli: MESSAGE" and "kalmir-cli: warning: MESSAGE".
    void Error(std::string_view message);
    void Warning(std::string_view message);

    // Writes what standard output holds back; false once anything of it could not be
    // written.
    bool Flush();

    // The exit status: `status`, or 1 when it was 0 and anything could not be written. A
    // failure of standard output is said on standard error, when that still takes it.
    int Finish(int status);

private:
    // Standard output in blocks, keeping the reason of the first failed write.
    class Buffer : public std::streambuf {
    public:
        Buffer();
        int error = 0;

    protected:
        int_type overflow(int_type c) override;
        int sync() override;

    private:
        bool Drain();
        std::array<char, 64 * 1024> data_{};
    };

    void Err(std::string_view text);
    Buffer buffer_;
    std::ostream out_;
    int errError_ = 0;  // errno of the first failed write to standard error
};

}  // namespace kalmir::cli
